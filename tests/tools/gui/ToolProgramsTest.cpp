// pramtolin and ramsovik started as child processes without a display: the
// automatic runs work without one, every failure names its cause and ends
// with status 1, and an interactive start says that it needs a display.
#include "tests/tools/converter/ConverterFixture.h"
#include "tools/remarks/RemarksTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using dbase::testing::TempDir;

// -1 stands for a program that did not end by itself, which matches none of the expected statuses.
struct Lauf {
    int status = -1;
    std::string out, err;
};

// The program in folder `in`, its configuration under `dir`/cfg, no display.
Lauf Starte(const TempDir& dir, const std::string& in, const char* program, const std::string& args) {
    // The shell changes the folder, clears the display variables for this one command and sends
    // both outputs to files. Paths are in single quotes; args go in as they are, so callers quote
    // what the shell must not touch.
    const std::string cmd = "cd '" + in + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME='" +
                            dir.path() + "' XDG_CONFIG_HOME='" + (dir / "cfg") + "' " + program + " " + args +
                            " >'" + (dir / "out.txt") + "' 2>'" + (dir / "err.txt") + "'";
    // std::system returns a wait status, not the exit code, so it has to be taken apart; after a
    // signal there is no exit code.
    const int rc = std::system(cmd.c_str());
    Lauf lauf;
    lauf.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const auto lies = [](const std::string& path) {
        std::ifstream file(path);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    };
    lauf.out = lies(dir / "out.txt");
    lauf.err = lies(dir / "err.txt");
    return lauf;
}

void SchreibeProfil(const TempDir& dir, const std::string& text) {
    fs::create_directories(dir / "cfg");
    // The temporary stream closes at the end of the statement, so the profile is complete before a
    // program starts.
    std::ofstream(dir / "cfg/TamoHANDEL.ini") << text;
}

// Each case gets a new folder and goes one step further than the one before: no profile, no root,
// no folder, no table, a broken table, a real one.
TEST(ToolPrograms, PramtolinAutomaticRunNamesEveryCause) {
    struct Fall {
        const char* was;
        std::string ini;  // empty: no profile
        bool ordner;
        const char* tabelle;  // "" none, "alt" old layout, "kaputt" not a table
        int status;
        const char* text;
    };
    // The @ stands for the temporary folder, whose path is known only inside the loop.
    const Fall faelle[] = {
        {"no profile", "", false, "", 1, "TamoHANDEL.ini ist nicht vorhanden"},
        {"no root", "[Datenbank]\nX=1\n", false, "", 1, "fehlt der Datenbankordner"},
        {"no folder", "[Datenbank]\nRoot=@/fehlt\n", false, "", 1, "fehlt ist nicht vorhanden"},
        {"no table", "[Datenbank]\nRoot=@/db\n", true, "", 1, "fehlt die Adresstabelle ADRESSE.DBF"},
        {"garbage", "[Datenbank]\nRoot=@/db\n", true, "kaputt", 1, "keine dBase-Tabelle oder beschädigt"},
        {"old layout", "[Datenbank]\nRoot=@/db\n", true, "alt", 0, "wird konvertiert"},
    };
    for (const Fall& f : faelle) {
        TempDir dir;
        std::string ini = f.ini;
        // Root=@/db becomes the full path of db below the temporary folder; a text without @ stays
        // as it is.
        if (const auto at = ini.find('@'); at != std::string::npos) ini.replace(at, 1, dir.path());
        if (!ini.empty()) SchreibeProfil(dir, ini);
        if (f.ordner) fs::create_directories(dir / "db");
        // Has the right name but no dBase header, so the run must tell a damaged table from a
        // missing one.
        if (std::string(f.tabelle) == "kaputt") std::ofstream(dir / "db/ADRESSE.DBF") << "kein dBase\n";
        if (std::string(f.tabelle) == "alt") pramtolin::testing::WriteOldTable(dir / "db", {{"1", "Eins", "", "", 0}});
        const Lauf lauf = Starte(dir, dir.path(), KESTREL_PRAMTOLIN, "AUTO");
        EXPECT_EQ(lauf.status, f.status) << f.was << "\n" << lauf.err;
        // The text may come on either output, since the successful case is in the same list as the
        // failures.
        EXPECT_NE((lauf.out + lauf.err).find(f.text), std::string::npos) << f.was << "\n" << lauf.out << lauf.err;
        if (f.status != 0) {
            EXPECT_TRUE(lauf.err.starts_with("pramtolin: ")) << f.was;
            // A failure must not also claim that the table is up to date.
            EXPECT_EQ(lauf.out.find("auf dem neusten Stand"), std::string::npos) << f.was;
        }
    }
    // After the conversion the table is up to date.
    TempDir dir;
    // The slash is evaluated before the plus, so this joins the text, the path of db and a line
    // end.
    SchreibeProfil(dir, "[Datenbank]\nRoot=" + dir / "db" + "\n");
    fs::create_directories(dir / "db");
    pramtolin::testing::WriteOldTable(dir / "db", {{"1", "Eins", "", "", 0}});
    // The first run converts the table; without its success the second would say nothing about an
    // up-to-date one.
    ASSERT_EQ(Starte(dir, dir.path(), KESTREL_PRAMTOLIN, "AUTO").status, 0);
    // Names the profile on the command line, with quotes around the path for the shell, instead of
    // leaving it to the search.
    const Lauf zweiter = Starte(dir, dir.path(), KESTREL_PRAMTOLIN, "--ini '" + dir / "cfg/TamoHANDEL.ini" + "' AUTO");
    EXPECT_EQ(zweiter.status, 0) << zweiter.err;
    EXPECT_NE(zweiter.out.find("auf dem neusten Stand"), std::string::npos) << zweiter.out;
}

TEST(ToolPrograms, RamsovikAutomaticRunNeedsItsSource) {
    // Writes a remarks table with one record. An ASSERT that fails in here ends only the lambda,
    // not the test.
    const auto schreibe = [](const std::string& path) {
        dbase::DbEnvironment env;
        auto table = dbase::DbTable::Create(env, path, ramsovik::RemarksLayout());
        ASSERT_TRUE(table);
        ASSERT_EQ(table->startAppend(), 0);
        table->field("MATCH")->assign("kamin");
        table->field("BEMERKUNG")->assign("neu");
        ASSERT_EQ(table->append(), dbase::DbStatus::Ok);
    };
    {  // No source and no remarks table: the setup message, and no empty table made.
        TempDir dir;
        const Lauf lauf = Starte(dir, dir.path(), KESTREL_RAMSOVIK, "AUTO");
        EXPECT_EQ(lauf.status, 1);
        EXPECT_NE(lauf.err.find("Installation kann nicht durchgeführt werden."), std::string::npos) << lauf.err;
        // Looking for the table must not create it, or the next start would find an empty one.
        EXPECT_FALSE(fs::exists(dir / "BEMERKUN.DBF"));
    }
    {  // A source that is not there.
        TempDir dir;
        // The single quotes keep the whole text one argument. Without them the shell would take
        // the > as a redirection and remove the double quotes.
        const Lauf lauf = Starte(dir, dir.path(), KESTREL_RAMSOVIK, "'AUTO >S\"fehlt\"'");
        EXPECT_EQ(lauf.status, 1);
        EXPECT_NE(lauf.err.find("Datenbank konnte nicht eingespielt werden !"), std::string::npos) << lauf.err;
        // The missing source has to be named as well, not just the failure.
        EXPECT_NE(lauf.err.find("fehlt"), std::string::npos);
    }
    {  // A source: installed, without a box to click.
        TempDir dir;
        schreibe(dir / "QUELLE");
        // QUELLE has no path and is found because the program starts in the folder where the table
        // was written.
        const Lauf lauf = Starte(dir, dir.path(), KESTREL_RAMSOVIK, "'AUTO >S\"QUELLE\"'");
        EXPECT_EQ(lauf.status, 0) << lauf.err;
        EXPECT_NE(lauf.out.find("Datenbank wurde erfolgreich eingespielt !"), std::string::npos) << lauf.out;
        EXPECT_TRUE(fs::exists(dir / "BEMERKUN.DBF"));
    }
}

// Both programs share this behaviour: the hint goes to the error output, yet the status is 0,
// unlike the failures of the automatic runs.
TEST(ToolPrograms, InteractiveStartWithoutDisplaySaysSo) {
    TempDir dir;
    for (const char* program : {KESTREL_PRAMTOLIN, KESTREL_RAMSOVIK}) {
        const Lauf lauf = Starte(dir, dir.path(), program, "");
        EXPECT_EQ(lauf.status, 0) << program << lauf.err;
        EXPECT_NE(lauf.err.find("Ohne Bildschirm (DISPLAY)"), std::string::npos) << program << lauf.err;
    }
}

}  // namespace
}  // namespace kestrel::test
