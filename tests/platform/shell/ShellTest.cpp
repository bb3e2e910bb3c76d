// Outside programs by path and argument vector; libraries from the program
// folder only; the web-interface library's buffer contract on a stub.

#include "platform/shell/Help.h"
#include "platform/shell/Library.h"
#include "platform/shell/Mail.h"
#include "platform/shell/PelvanetBibliothek.h"
#include "platform/shell/Process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrel::shell {
namespace {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kestrel-shell-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_dir = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    fs::path m_dir;
};

TEST_F(ShellTest, ArgumenteBleibenWoerterOhneShell) {
    const fs::path out = m_dir / "out.txt";
    const std::vector<std::string> words = {"a b", "$(touch pwned)", "; rm -rf x", "\"q\"", "*"};
    ProcessStart start{KESTREL_ARGS_ECHO, {out.string(), "3"}, m_dir};
    start.arguments.insert(start.arguments.end(), words.begin(), words.end());
    EXPECT_EQ(RunAndWait(start), 3);  // waited for, its status
    std::vector<std::string> expected{fs::canonical(m_dir).string()};
    expected.insert(expected.end(), words.begin(), words.end());
    EXPECT_EQ(Lines(out), expected);
    EXPECT_FALSE(fs::exists(m_dir / "pwned"));

    int error = 0;
    EXPECT_EQ(RunAndWait({m_dir / "missing", {}, {}}, &error), std::nullopt);
    EXPECT_EQ(error, ENOENT);
    // No search path: a bare name is refused.
    EXPECT_EQ(RunAndWait({"args_echo", {}, {}}, &error), std::nullopt);
    EXPECT_EQ(error, EINVAL);
}

TEST(Bibliotheksname, DllWirdSoUndNurEinfacheNamen) {
    struct Fall {
        const char* name;
        const char* mapped;
        bool plain;
    };
    const Fall faelle[] = {
        {"_Pelvanet.dll", "_Pelvanet.so", true}, {"MUSCRL32.DLL", "MUSCRL32.so", true},
        {"x.so", "x.so", true},                  {"../x.dll", "../x.so", false},
        {"a/b.dll", "a/b.so", false},            {"a\\b.dll", "a\\b.so", false},
        {"..", "..", false},                     {"", "", false},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(MapLibraryName(f.name), f.mapped) << f.name;
        EXPECT_EQ(IsPlainFileName(MapLibraryName(f.name)), f.plain) << f.name;
    }
}

TEST_F(ShellTest, NurAusDemProgrammordner) {
    std::string error;
    EXPECT_FALSE(CLibrary::Load(m_dir, "_Pelvanet.dll", &error));  // not there: no search elsewhere
    fs::create_directory(m_dir / "sub");
    fs::copy_file(KESTREL_PELVANET_STUB, m_dir / "sub" / "_Pelvanet.so");
    EXPECT_FALSE(CLibrary::Load(m_dir, "sub/_Pelvanet.dll", &error));
    EXPECT_FALSE(CLibrary::Load(m_dir / "other", "../sub/_Pelvanet.dll", &error));
    const auto lib = CLibrary::Load(m_dir / "sub", "_Pelvanet.dll", &error);
    ASSERT_TRUE(lib) << error;
    EXPECT_NE(lib->Symbol("GetProjektDaten"), nullptr);
    EXPECT_EQ(lib->Symbol("NoSuchEntry"), nullptr);
}

TEST_F(ShellTest, PufferVertragDerWebBibliothek) {
    fs::copy_file(KESTREL_PELVANET_STUB, m_dir / "_Pelvanet.so");
    auto web = CPelvanetBibliothek::Load(m_dir);
    ASSERT_TRUE(web);
    // The test reaches the stub's own entries through the same loaded library.
    const auto probe = CLibrary::Load(m_dir, "_Pelvanet.so");
    ASSERT_TRUE(probe);
    auto* set = probe->Function<void(const char*, int, int)>("StubSetAntwort");
    auto* protokoll = probe->Function<const char*()>("StubProtokoll");
    ASSERT_TRUE(set && protokoll);

    set("<PELVANET NAME=\"M\xFCller\"></PELVANET>", 0, -1);
    EXPECT_EQ(web->GetProjektDaten("P-1"), "<PELVANET NAME=\"Müller\"></PELVANET>");
    EXPECT_EQ(web->WriteErgebnis("P-1", "00", "Volllast", "", "Straße", 1), 1);
    web->WriteBerechnug("P-1", {1, 0, 2});
    EXPECT_EQ(std::string(protokoll()),
              "GetProjektDaten|P-1\nWriteErgebnis|P-1|00|Volllast||Stra\xDF" "e|1\nWriteBerechnug|P-1|3\n");
    set("", 1, 1);
    EXPECT_EQ(web->GetProjektDaten("P-1"), std::nullopt);  // no block
    EXPECT_EQ(web->WriteErgebnis("P-1", "00", "", "", "", 0), 0);
    web.reset();
    EXPECT_EQ(std::string(protokoll()), "GetProjektDaten|P-1\nWriteErgebnis|P-1|00||||0\nStoppDAO\n");
}

}  // namespace
}  // namespace kestrel::shell

namespace kestrel::shell {
namespace {

TEST(HelpTest, TopicAddressAndMissingFile) {
    EXPECT_EQ(HelpTopicUrl("/opt/kestrel prog/BRX6130K.HTM", 52), "file:///opt/kestrel%20prog/BRX6130K.HTM#t52");
    EXPECT_EQ(HelpTopicUrl("/a/#b", 1), "file:///a/%23b#t1");  // a "#" of the name does not become the anchor
    EXPECT_EQ(ShowHelpTopic("/nonexistent/BRX6130K.HTM", 1), HelpResult::FileMissing);
}

// A mail is a set of arguments for the desktop's mail program; an address
// that could be read as an option, as more than one word or as more than an
// address in the mailto URL the program makes is left out; the
// program is found on PATH by its absolute folders only.
TEST_F(ShellTest, MailArgumentsAndTheMailProgram) {
    for (const char* gut : {"a@b.de", "info.service@example.org"}) EXPECT_TRUE(MailAddressOk(gut)) << gut;
    for (const char* schlecht : {"", "ohne-at", "-x@b.de", "a b@c.de", "a@b.de\n", "\"a\"@b", "<a@b>", "a\\@b",
                                     "mailto:a@b.de", "a@b.de?attach=/etc/passwd", "a@b.de,c@d.de",
                                     "a@b.de&cc=c@d.de", "a%40b@c.de", "a@b.de#x", "a@b.de;c@d.de"})
        EXPECT_FALSE(MailAddressOk(schlecht)) << schlecht;
    const MailMessage m{.subject = "Betreff; $(rm -rf)", .body = "Zeile 1\nZeile 2", .attachments = {"/tmp/a.pdf"},
                        .to = "x@y.de"};
    EXPECT_EQ(MailArguments(m), (std::vector<std::string>{"--utf8", "--subject", "Betreff; $(rm -rf)", "--body",
                                                          "Zeile 1\nZeile 2", "--attach", "/tmp/a.pdf", "x@y.de"}));
    EXPECT_EQ(MailArguments({.to = "--help"}), std::vector<std::string>{"--utf8"});

    const char* alt = std::getenv("PATH");
    const std::string alterPfad = alt ? alt : "";
    fs::create_directories(m_dir / "bin");
    std::ofstream(m_dir / "xdg-email") << "#!/bin/sh\n";
    fs::permissions(m_dir / "xdg-email", fs::perms::owner_all);
    // Not in a folder of PATH, and "." (the current folder) is not searched.
    ::setenv("PATH", ("::.:" + (m_dir / "bin").string()).c_str(), 1);
    const fs::path vorher = fs::current_path();
    fs::current_path(m_dir);
    EXPECT_EQ(FindMailProgram(), std::nullopt);
    fs::current_path(vorher);
    fs::rename(m_dir / "xdg-email", m_dir / "bin" / "xdg-email");
    EXPECT_EQ(FindMailProgram(), m_dir / "bin" / "xdg-email");
    ::setenv("PATH", alterPfad.c_str(), 1);
}

}  // namespace
}  // namespace kestrel::shell
