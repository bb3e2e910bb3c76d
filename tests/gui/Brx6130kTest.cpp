// brx6130k started as a child process without a display: a new program
// folder, an automatic run, a damaged profile, a missing table.

#include "platform/profile/Profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct ChildRun {
    int status = -1;
    std::string err, out;
    double ms = 0.0;
};

class Brx6130kTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrel-brx-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        fs::create_directories(m_dir / "run");
        fs::permissions(m_dir / "run", fs::perms::owner_all);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // env: further "NAME=value" words; the display and the platform choice are removed.
    ChildRun Start(const std::string& env, const std::string& args, const fs::path& cwd = {}) {
        const fs::path err = m_dir / "stderr.txt";
        const std::string cd = cwd.empty() ? std::string() : "cd '" + cwd.string() + "' && ";
        const std::string cmd = cd + "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KESTREL_HOME HOME=" +
                                (m_dir / "home").string() + " XDG_RUNTIME_DIR=" + (m_dir / "run").string() +
                                " TMPDIR=" + (m_dir / "run").string() + " " + env + " " KESTREL_BRX6130K " " +
                                args + " 2>" + err.string() + " >" + (m_dir / "stdout.txt").string();
        const auto begin = std::chrono::steady_clock::now();
        const int rc = std::system(cmd.c_str());
        ChildRun run;
        run.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
        run.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::ifstream in(err);
        run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::ifstream out(m_dir / "stdout.txt");
        run.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        return run;
    }
    std::string Home() const { return "KESTREL_HOME=" + (m_dir / "prog").string(); }
    fs::path Prog() const { return m_dir / "prog"; }
    // A program folder made by a first start.
    void FirstStart() { ASSERT_EQ(Start(Home(), "AUTO").status, 0); }

    fs::path m_dir;
};

// An empty program folder is filled from the shipped data, never replacing a
// file that is there, and the automatic run opens the tables and ends with 0.
TEST_F(Brx6130kTest, EmptyHomeIsFilledAndTheAutomaticRunEnds) {
    fs::create_directories(Prog());
    std::ofstream(Prog() / "INNENTAB.INI") << "; mine\n";
    const ChildRun run = Start(Home(), "AUTO");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    for (const char* file : {"BRX6130K.INI", "BRST.DBF", "SONST.DBT", "MATERIAL.MDX"})
        EXPECT_TRUE(fs::exists(Prog() / file)) << file;
    std::ifstream in(Prog() / "INNENTAB.INI");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "; mine\n");
    // Nobody was asked for the address: the first start at the window still asks.
    EXPECT_EQ(kestrel::profile::ReadInt((Prog() / "BRX6130K.INI").string(), "Global", "1stemal", 1), 1);
    std::cout << "automatic run of the program: " << run.ms << " ms\n";
}

TEST_F(Brx6130kTest, WithoutHomeTheUserDataFolderIsUsed) {
    const ChildRun run = Start("XDG_DATA_HOME=" + (m_dir / "xdg").string(), "AUTO");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(m_dir / "xdg" / "kestrel" / "BRST.DBF"));
}

TEST_F(Brx6130kTest, DamagedProfileOrMissingTableEndsWithAStatus) {
    FirstStart();
    std::ofstream(Prog() / "BRX6130K.INI", std::ios::app) << std::string("\0\x01\x02 binary", 10) << "\n";
    ChildRun run = Start(Home(), "AUTO");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("BRX6130K.INI ist beschädigt"), std::string::npos) << run.err;

    fs::remove(Prog() / "BRX6130K.INI");
    FirstStart();
    fs::remove(Prog() / "MATERIAL.DBF");
    run = Start(Home(), "AUTO");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("MATERIAL"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(Prog() / "MATERIAL.DBF"));
}

// An interactive start without a display says that the window needs one.
TEST_F(Brx6130kTest, InteractiveStartWithoutWindowEndsCleanly) {
    FirstStart();
    const ChildRun run = Start(Home(), "");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("Ohne Bildschirm (DISPLAY) kann das Programmfenster nicht"), std::string::npos) << run.err;
    std::cout << "start to the window's place: " << run.ms << " ms\n";
    EXPECT_LT(run.ms, 500.0);
}

// With a display the automatic run shows no window and ends on its own.
TEST_F(Brx6130kTest, AutomaticRunWithDisplayEndsWithoutWindow) {
    FirstStart();
    const ChildRun run = Start(Home() + " DISPLAY=:99 QT_QPA_PLATFORM=offscreen", "AUTO");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.ms, 5000.0);
}

// The file-in/file-out job through the program: the result lines appended to
// the IN file, status 0; an IN file that is not there: no OUT file, status not 0.
TEST_F(Brx6130kTest, FileInFileOutRunWithoutDisplay) {
    const fs::path in = m_dir / "Brennwert.IN", out = m_dir / "Brennwert.OUT";
    fs::copy_file(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Brennwert.IN", in);
    const auto size = fs::file_size(in);
    const auto job = [&](const fs::path& file) {
        return "'<HARKEMO IN=\"" + file.string() + "\" OUT=\"" + out.string() + "\">'";
    };
    ChildRun run = Start(Home(), job(in));
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream result(in, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>{});
    ASSERT_GT(text.size(), size);
    EXPECT_TRUE(text.substr(size).starts_with("R\tVERB_Temp\t")) << text.substr(size);
    EXPECT_NE(text.find("R\tsH\t8.000\r\n"), std::string::npos);

    fs::remove(out);
    run = Start(Home(), job(m_dir / "fehlt.IN"));
    EXPECT_NE(run.status, 0);
    EXPECT_FALSE(fs::exists(out));
}

// Every way a file-in/file-out run cannot start says why on stderr, names
// the file and ends with 1 before any OUT file is begun; relative names count
// from the caller's folder.
TEST_F(Brx6130kTest, FileInFileOutFailuresSayWhy) {
    FirstStart();
    const fs::path beispiel = fs::path(KESTREL_SOURCE_DIR) / "data/examples/Brennwert.IN";
    fs::copy_file(beispiel, m_dir / "gut.IN");
    std::ofstream(m_dir / "leer.IN");
    fs::create_directories(m_dir / "ordner.IN");
    fs::create_directories(m_dir / "out-ordner.OUT");
    struct Fall {
        const char *in, *out, *cause;
    };
    for (const Fall f : {Fall{"fehlt.IN", "a.OUT", "ist nicht vorhanden"}, Fall{"leer.IN", "a.OUT", "ist leer"},
                         Fall{"ordner.IN", "a.OUT", "ist ein Ordner"},
                         Fall{"gut.IN", "kein-ordner/a.OUT", "der Ordner"},
                         Fall{"gut.IN", "out-ordner.OUT", "es ist ein Ordner"}}) {
        const ChildRun run = Start(Home(), "'<HARKEMO IN=\"" + std::string(f.in) + "\" OUT=\"" + f.out + "\">'", m_dir);
        EXPECT_EQ(run.status, 1) << f.in << " " << f.out << "\n" << run.err;
        EXPECT_NE(run.err.find(f.cause), std::string::npos) << f.in << " " << f.out << "\n" << run.err;
        // The file is named by its full path, the caller's folder before it.
        EXPECT_NE(run.err.find(m_dir.string() + "/"), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(m_dir / "a.OUT"));
    }
    EXPECT_EQ(fs::file_size(m_dir / "gut.IN"), fs::file_size(beispiel));
    // An unreadable IN file: only a user without the right to read it finds out.
    if (::geteuid() != 0) {
        fs::permissions(m_dir / "gut.IN", fs::perms::none);
        const ChildRun run = Start(Home(), "'<HARKEMO IN=\"gut.IN\" OUT=\"a.OUT\">'", m_dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("keine Leseberechtigung"), std::string::npos) << run.err;
        fs::permissions(m_dir / "gut.IN", fs::perms::owner_read | fs::perms::owner_write);
    }
    // Relative names, from the caller's folder: the results land in its IN file.
    const ChildRun run = Start(Home(), "'<HARKEMO IN=\"gut.IN\" OUT=\"a.OUT\">'", m_dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(fs::file_size(m_dir / "gut.IN"), fs::file_size(beispiel));
}

// A project on the command line: the shell's print makes the proof (without
// any printer into a PDF beside it); a folder, a text file or a missing file
// is refused with its reason and status 5; without a display the window's
// start says that it needs one.
TEST_F(Brx6130kTest, ProjectOnTheCommandLine) {
    FirstStart();
    const fs::path projekt = m_dir / "Haus.qv1";
    fs::copy_file(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Beispiel-Einfach.qv1", projekt);
    ChildRun run = Start(Home(), "/p " + projekt.string());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GT(fs::file_size(m_dir / "Haus.pdf"), 1000u);
    EXPECT_NE(run.out.find("Haus.pdf"), std::string::npos) << run.out;

    run = Start(Home(), "/pt " + projekt.string() + " 'Drucker im Keller'");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("Der Drucker \"Drucker im Keller\" ist nicht eingerichtet."), std::string::npos) << run.err;

    std::ofstream(m_dir / "Notiz.qv1") << "Einkaufsliste\n";
    fs::create_directories(m_dir / "Ordner.qv1");
    for (const char* name : {"Notiz.qv1", "Ordner.qv1"}) {
        run = Start(Home(), "/p " + (m_dir / name).string());
        EXPECT_EQ(run.status, 5) << name;
        EXPECT_NE(run.err.find("ist keine Projektdatei"), std::string::npos) << name << "\n" << run.err;
    }
    run = Start(Home(), "/p " + (m_dir / "fehlt.qv1").string());
    EXPECT_EQ(run.status, 5);
    EXPECT_NE(run.err.find("kann nicht geöffnet werden"), std::string::npos) << run.err;

    run = Start(Home(), projekt.string());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("Ohne Bildschirm (DISPLAY) kann das Programmfenster nicht"), std::string::npos) << run.err;
}

// The print job of the command line writes the proof into its file.
TEST_F(Brx6130kTest, PrintJobIntoAFile) {
    fs::create_directories(Prog());
    fs::copy_file(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Beispiel-Einfach.qv1", Prog() / "Beispiel-Einfach.qv1");
    const ChildRun run = Start(Home(), "'<PRINT PROJEKT=\"Beispiel-Einfach\" DATEI=\"nachweis.pdf\" FORMAT=\"PDF\">'", m_dir);
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream pdf(m_dir / "nachweis.pdf", std::ios::binary);
    std::string head(5, '\0');
    pdf.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
}

// Under a German locale the exchanged numbers keep their point (the result
// lines of the file-in/file-out job), and the printout's table holds the same
// numbers as under the C locale, rounded alike, only with the user's comma.
// The locale is built for the test; without the tool or its sources there is
// nothing to see.
TEST_F(Brx6130kTest, UnderAGermanLocaleFilesKeepThePointAndThePrintoutTheComma) {
    const fs::path loc = m_dir / "loc";
    fs::create_directories(loc);
    if (std::system(("localedef -i de_DE -f UTF-8 " + (loc / "de_DE.UTF-8").string() + " >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "no German locale can be made here (localedef and its sources)";
    const std::string deutsch = Home() + " LOCPATH=" + loc.string() + " LC_ALL= LANG=de_DE.UTF-8";
    const std::string neutral = Home() + " LC_ALL= LANG=C.UTF-8";
    const fs::path in = m_dir / "Brennwert.IN";
    fs::copy_file(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Brennwert.IN", in);
    ChildRun run = Start(deutsch, "'<HARKEMO IN=\"" + in.string() + "\" OUT=\"" + (m_dir / "a.OUT").string() + "\">'");
    EXPECT_EQ(run.status, 0) << run.err;
    std::ifstream result(in, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(result), std::istreambuf_iterator<char>{});
    EXPECT_NE(text.find("R\tsH\t8.000\r\n"), std::string::npos) << text;

    fs::create_directories(Prog());
    fs::copy_file(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Beispiel-Mehrfach.qv3", Prog() / "Beispiel-Mehrfach.qv3",
                  fs::copy_options::overwrite_existing);
    // The two lines of the first fireplace: its mass flows and its pressures.
    const auto ersteFeuerstaette = [&](const std::string& env) {
        const ChildRun druck = Start(env, "'<PRINT PROJEKT=\"Beispiel-Mehrfach\" DATEI=\"n.pdf\" FORMAT=\"PDF\">'", m_dir);
        EXPECT_EQ(druck.status, 0) << druck.err;
        const fs::path txt = m_dir / "n.txt";
        EXPECT_EQ(std::system(("pdftotext -layout " + (m_dir / "n.pdf").string() + " " + txt.string()).c_str()), 0);
        std::ifstream f(txt);
        const std::string proof(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>{});
        const std::string label = "Feuerstätte 1.1";
        const auto at = proof.find(label);
        if (at == std::string::npos) return proof;
        return proof.substr(at + label.size(), proof.find('\n', proof.find('\n', at) + 1) - at - label.size());
    };
    std::string erwartet = ersteFeuerstaette(neutral);
    ASSERT_NE(erwartet.find("g/s"), std::string::npos) << erwartet;
    ASSERT_NE(erwartet.find('.'), std::string::npos) << erwartet;
    for (char& c : erwartet)
        if (c == '.') c = ',';
    EXPECT_EQ(ersteFeuerstaette(deutsch), erwartet);
}

}  // namespace
