/*
 * Checks how the program folder, the main profile and a process-wide flag decide where a database
 * table is looked for. A test writes profile entries and then asks for the folder of a group or
 * the path of a table. The base folder is remembered after its first read, so the tests rely on
 * the fixture to clear that cache between them.
 */
#include "FoundationTestEnv.h"

#include "foundation/util/Paths.h"

namespace kestrel::test {
namespace {

class PathsTest : public FoundationTest {};

TEST_F(PathsTest, ProgramDirHasNoTrailingSlash) {
    EXPECT_EQ(GetProgramDir(), dir().generic_string());
    EXPECT_NE(GetProgramDir().back(), '/');
}

TEST_F(PathsTest, AppendBackslashGivesTheMissingSeparator) {
    // The result is only the separator still to be added, not the joined path. A backslash at the
    // end counts as a separator too.
    EXPECT_EQ(AppendBackslash("/daten"), "/");
    EXPECT_EQ(AppendBackslash("/daten/"), "");
    EXPECT_EQ(AppendBackslash("C:\\DATEN\\"), "");
    EXPECT_EQ(AppendBackslash(""), "/");
}

TEST_F(PathsTest, WithoutEntriesEveryGroupUsesTheProgramFolder) {
    EXPECT_EQ(GetDatabasePath("B"), GetProgramDir());
    EXPECT_EQ(GetDatabasePath(), GetProgramDir());
    EXPECT_EQ(GetTablePath("BAUART", "B"), GetProgramDir() + "/BAUART");
}

TEST_F(PathsTest, GroupEntriesRedirectAndBackslashesAreAccepted) {
    std::filesystem::create_directories(dir() / "Daten" / "Waerme");
    std::filesystem::create_directories(dir() / "basis");
    // Pfad_W is relative, uses backslashes and differs in case from the folder on disk. The result
    // is absolute and spelled as the folder really is, which is why the folders are created first.
    WriteMainProfile("[Datenbank]\nPfad=" + dir().generic_string() + "/basis/\nPfad_W=Daten\\WAERME\\\n");
    EXPECT_EQ(GetDatabasePath("W"), (dir() / "Daten" / "Waerme").generic_string());
    EXPECT_EQ(GetDatabasePath("B"), (dir() / "basis").generic_string());
    EXPECT_EQ(GetTablePath("WAERMEDB", "W"), (dir() / "Daten" / "Waerme" / "WAERMEDB").generic_string());
}

TEST_F(PathsTest, BaseFolderIsReadOncePerRunGroupEntriesEveryTime) {
    WriteMainProfile("[Datenbank]\nPfad=/erst\n");
    EXPECT_EQ(GetDatabasePath("A"), "/erst");
    WriteMainProfile("[Datenbank]\nPfad=/zweit\nPfad_A=/gruppe\n");
    EXPECT_EQ(GetDatabasePath("A"), "/gruppe");
    // M has no entry of its own and falls back to the base folder, which is still the /erst read
    // first although the file now says /zweit.
    EXPECT_EQ(GetDatabasePath("M"), "/erst");
}

TEST_F(PathsTest, ProgramFolderModeOverridesTheProfile) {
    WriteMainProfile("[Datenbank]\nPfad=/anderswo\nPfad_H=/hier\n");
    // With this flag set, neither the base entry nor the group entry counts.
    SetProgramFolderMode(true);
    EXPECT_EQ(GetDatabasePath("H"), GetProgramDir());
    EXPECT_EQ(GetDatabasePath(), GetProgramDir());
}

TEST_F(PathsTest, WithDBPfadOffGivesTheBareName) {
    WriteMainProfile("[Global]\nWithDBPfad=0\n");
    EXPECT_EQ(GetTablePath("ORTE", "P"), "ORTE");
}

TEST_F(PathsTest, GlobalDatabasePathFallsBackToTheGroupFolder) {
    WriteMainProfile("[Datenbank]\nPfad_A=/adressen\n");
    EXPECT_EQ(GetGlobalDatabasePath("A"), "/adressen");
    // A relative global path is placed under the program folder and loses its trailing backslash.
    WriteMainProfile("[Datenbank]\nPfad_A=/adressen\n[Global]\nGlobalDBPfad=Gemeinsam\\\n");
    EXPECT_EQ(GetGlobalDatabasePath("A"), (dir() / "Gemeinsam").generic_string());
}

}  // namespace
}  // namespace kestrel::test
