#include "platform/profile/ProgramFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace kestrel::profile;

namespace {

// Sets or clears an environment variable for one test and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old) ::setenv(m_name, m_old->c_str(), 1);
        else ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("kestrel-folder-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        ResetProgramFolder();
    }
    void TearDown() override {
        ResetProgramFolder();
        fs::remove_all(m_dir);
    }
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }

    fs::path m_dir;
};

TEST_F(ProgramFolderTest, ResolutionOrder) {
    {
        const ScopedEnv home("KESTREL_HOME", m_dir.c_str());
        EXPECT_EQ(ProgramFolder(), m_dir);
        // Kept for the run: a later change of the variable counts only after a reset.
        const ScopedEnv other("KESTREL_HOME", "/somewhere/else");
        EXPECT_EQ(ProgramFolder(), m_dir);
        ResetProgramFolder();
        EXPECT_EQ(ProgramFolder(), fs::path("/somewhere/else"));
    }
    ResetProgramFolder();
    {
        // The test program's folder holds no profile, so the user's data folder follows.
        const ScopedEnv home("KESTREL_HOME", nullptr);
        const ScopedEnv data("XDG_DATA_HOME", (m_dir / "data").c_str());
        EXPECT_EQ(ProgramFolder(), m_dir / "data" / "kestrel");
        ResetProgramFolder();
        const ScopedEnv relative("XDG_DATA_HOME", "relative/data");  // ignored, as XDG says
        const ScopedEnv user("HOME", m_dir.c_str());
        EXPECT_EQ(ProgramFolder(), m_dir / ".local" / "share" / "kestrel");
    }
    ResetProgramFolder();
    {
        const ScopedEnv home("KESTREL_HOME", "relative/home");
        EXPECT_TRUE(ProgramFolder().is_absolute());
        EXPECT_EQ(ProgramFolder(), fs::current_path() / "relative" / "home");
        SetProgramFolder(m_dir);
        EXPECT_EQ(ProgramFolder(), m_dir);
    }
}

// Run by the test below in a copy of this program: writes the program folder
// it resolves into the file named by KESTREL_PROBE_OUT.
TEST(ProgramFolderProbe, Print) {
    const char* out = std::getenv("KESTREL_PROBE_OUT");
    if (!out) GTEST_SKIP() << "only run as a probe";
    std::ofstream(out) << ProgramFolder().string();
}

TEST_F(ProgramFolderTest, ExecutableFolderCountsWhenItHoldsTheProfile) {
    // A copy of this program in a folder of its own, so that no other test sees the profile.
    const fs::path bin = m_dir / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::read_symlink("/proc/self/exe"), bin / "probe");
    const fs::path out = m_dir / "out.txt";
    const auto probe = [&] {
        fs::remove(out);
        const std::string cmd = "env -u KESTREL_HOME XDG_DATA_HOME='" + (m_dir / "xdg").string() +
                                "' KESTREL_PROBE_OUT='" + out.string() + "' '" + (bin / "probe").string() +
                                "' --gtest_filter=ProgramFolderProbe.Print >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        std::ifstream in(out);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(probe(), (m_dir / "xdg" / "kestrel").string());
    touch(bin / "brx6130k.ini");  // found in any case
    EXPECT_EQ(probe(), bin.string());
}

TEST_F(ProgramFolderTest, ResolvesWindowsNamesInAnyCase) {
    SetProgramFolder(m_dir);
    touch(m_dir / "Daten" / "Tabellen" / "INNENTAB.INI");
    touch(m_dir / "anwender.dat");

    struct Case {
        const char* given;
        fs::path expected;
    };
    const Case cases[] = {
        {"anwender.dat", m_dir / "anwender.dat"},
        {"Anwender.DAT", m_dir / "anwender.dat"},
        {"daten\\tabellen\\innentab.ini", m_dir / "Daten" / "Tabellen" / "INNENTAB.INI"},
        {"DATEN/Tabellen\\InnenTab.ini", m_dir / "Daten" / "Tabellen" / "INNENTAB.INI"},
        // Missing files keep the name as given below the folders that exist.
        {"daten\\Neu\\Datei.ini", m_dir / "Daten" / "Neu" / "Datei.ini"},
        {"Neu.ini", m_dir / "Neu.ini"},
        {"C:\\Kestrel\\Daten", fs::path("C:/Kestrel/Daten")},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveFileName(c.given), c.expected) << c.given;

    // Absolute names, with either separator.
    const std::string windowsForm = "\\" + (m_dir.relative_path() / "DATEN" / "tabellen" / "innentab.ini").string();
    EXPECT_EQ(ResolveFileName(windowsForm), m_dir / "Daten" / "Tabellen" / "INNENTAB.INI");
    EXPECT_EQ(ResolveFileName(""), fs::path());
}

TEST_F(ProgramFolderTest, FindNoCaseIsDeterministic) {
    touch(m_dir / "b.INI");
    touch(m_dir / "B.ini");
    touch(m_dir / "Äpfel.txt");
    EXPECT_EQ(FindNoCase(m_dir, "b.ini"), m_dir / "B.ini");  // the first in name order
    EXPECT_EQ(FindNoCase(m_dir, "b.INI"), m_dir / "b.INI");  // the exact name first
    EXPECT_EQ(FindNoCase(m_dir, "äPFEL.TXT"), m_dir / "Äpfel.txt");
    EXPECT_EQ(FindNoCase(m_dir, "none"), m_dir / "none");
    EXPECT_EQ(FindNoCase(m_dir / "missing", "x"), m_dir / "missing" / "x");
}

}  // namespace
