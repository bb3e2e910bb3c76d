/*
 * Checks reading and writing of INI profiles on real files: a test calls the library, then
 * compares the values returned or the raw bytes left on disk. The fixture gives a test its own
 * scratch folder with copies of the sample profiles and makes it the program folder, where
 * relative names are looked up. The program folder and the cache of files already read outlast a
 * single test, so both are reset before and after it. Many expectations rest on the exact content
 * of main.ini and cp1252.ini, so a change to those samples must be matched here.
 */
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/text/Cp1252.h"

#include <chrono>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using namespace kestrel;
using namespace kestrel::profile;

namespace {

// Returns the bytes without converting line ends or encoding, so a test can tell \r\n from \n and
// Windows-1252 from UTF-8. A file that cannot be opened gives an empty string, not an error.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the content behind the library's back. The temporary stream is closed at the end of the
// statement, so the bytes are complete on disk before the next read.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// A fresh copy of the fixtures as the program folder.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep the folders apart when several test programs run
        // at the same time.
        m_dir = fs::temp_directory_path() /
                ("kestrel-profile-" + std::to_string(::getpid()) + "-" + info->name());
        // Clears what an aborted run with the same process id may have left; copy_file below fails
        // if its target already exists.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        for (const auto& e : fs::directory_iterator(fs::path(KESTREL_FIXTURES) / "profile"))
            fs::copy_file(e.path(), m_dir / e.path().filename());
        // Set once the copies exist; the cache is then dropped so that nothing remembered from an
        // earlier test answers for these files.
        SetProgramFolder(m_dir);
        ForgetCachedFiles();
    }
    // The program folder is reset before the directory goes, so later code does not resolve names
    // inside a deleted folder.
    void TearDown() override {
        ResetProgramFolder();
        ForgetCachedFiles();
        fs::remove_all(m_dir);
    }
    // Full path of a file in the scratch folder, so tests using it do not depend on the lookup in
    // the program folder.
    std::string file(const char* name) const { return (m_dir / name).string(); }

    // Set in SetUp and deleted with everything in it by TearDown; tests may create and change
    // files here freely.
    fs::path m_dir;
};

TEST_F(ProfileTest, ReadsStringsAsWindowsDoes) {
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Global", "UndoSize", "20"},
        {"global", "UNDOSIZE", "20"},                 // names ignore case; the first section wins
        {"Global", "MaxDistance", ".3"},               // blanks around key and value
        {"Global", "Hilfe", "0"},                      // one pair of double quotes
        {"Global", "Quoted", "  mit Blanks  "},        // single quotes keep the blanks inside
        {"Global", "HalfQuoted", "\"abc"},             // an unpaired quote stays
        {"Global", "Empty", ""},                       // present but empty: not the default
        {"Global", "DuplicateKey", "first"},           // the first entry wins
        {"Global", "Later", "only in the second Global"},  // a later section of the same name is searched too
        {"Datenbank", "Pfad", "C:\\Kestrel\\Daten"},
        {"Datenbank", "Pfad_B", "D:\\Tabellen\\"},
        {"größen", "HÖHE", "12,5"},                    // umlauts ignore case as well
        {"Global", ";Commented", "<default>"},         // comments are no entries
        {"Global", "BareWord", "<default>"},           // a line without "=" is no entry
        {"Global", "Missing", "<default>"},
        {"NoSection", "UndoSize", "<default>"},
    };
    // The default is a text that occurs nowhere as an expected value of an existing key, so a
    // missing entry cannot be confused with an empty one.
    for (const Case& c : cases)
        EXPECT_EQ(ReadString(file("main.ini"), c.section, c.key, "<default>"), c.expected)
            << c.section << "/" << c.key;
}

TEST_F(ProfileTest, ReadsNumbers) {
    const std::string ini = file("main.ini");
    EXPECT_EQ(ReadInt(ini, "Global", "UndoSize", 5), 20);
    EXPECT_EQ(ReadInt(ini, "Global", "Hilfe", 1), 0);          // quotes removed first
    EXPECT_EQ(ReadInt(ini, "Global", "Negative", 5), -42);     // leading digits only
    EXPECT_EQ(ReadInt(ini, "Global", "Plus", 5), 7);
    // Text without digits is a present value that converts to 0; the default 5 is not used.
    EXPECT_EQ(ReadInt(ini, "Global", "NoNumber", 5), 0);
    EXPECT_EQ(ReadInt(ini, "Global", "Empty", 5), 5);          // empty counts as missing
    EXPECT_EQ(ReadInt(ini, "Global", "Missing", -3), -3);
    // The integer parse stops at the comma, so 3,75 gives 3 without rounding.
    EXPECT_EQ(ReadInt(ini, "Global", "Dezimal", 0), 3);

    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Global", "Dezimal", 0.0), 3.75);  // comma decimal
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Global", "DezimalPunkt", 0.0), 25.0);
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Global", "MaxDistance", 9.0), 0.3);
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Größen", "Höhe", 0.0), 12.5);
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Global", "NoNumber", 9.0), 0.0);
    // Differs from ReadInt: an empty value gives 0.0 here, while ReadInt returns its default for
    // the same key.
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Global", "Empty", 9.0), 0.0);
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "Global", "Missing", 1.25), 1.25);
}

TEST_F(ProfileTest, CutsValuesAtTheBufferOfWindows) {
    const std::string ini = file("main.ini");
    const std::string text = ReadString(ini, "Lang", "Text");
    ASSERT_EQ(text.size(), kMaxValueLength);
    EXPECT_EQ(text.substr(0, 3), "abc");
    // The last index is 1021, so 1022 characters are kept. The text repeats the alphabet: 1021 %
    // 26 is 7, which makes the last letter 'h'.
    EXPECT_EQ(text.back(), 'a' + (1021 % 26));
    // The limit counts the characters kept, without the terminating null: 49 for a buffer of 50.
    EXPECT_EQ(ReadString(ini, "Lang", "Text", {}, 49).size(), 49u);  // a buffer of 50
    // The limit applies to the default as well; 2000 letters are cut like a value from the file.
    EXPECT_EQ(ReadString(ini, "Lang", "Missing", std::string(2000, 'd')).size(), kMaxValueLength);

    // The cut counts characters and never splits one.
    ASSERT_TRUE(WriteString(ini, "Lang", "Umlaute", std::string(1021, 'a') + "äöü"));
    // 1021 letters and one "ä" are 1022 characters but 1023 bytes in UTF-8, so size() of a result
    // may exceed the limit.
    EXPECT_EQ(ReadString(ini, "Lang", "Umlaute"), std::string(1021, 'a') + "ä");
}

TEST_F(ProfileTest, GivesTheDefaultWithoutAFile) {
    const std::string none = file("none.ini");
    EXPECT_EQ(ReadString(none, "Global", "Key", "Vorgabe"), "Vorgabe");
    EXPECT_EQ(ReadString(none, "Global", "Key", "Vorgabe   "), "Vorgabe");  // Windows drops trailing blanks
    EXPECT_EQ(ReadInt(none, "Global", "Key", 17), 17);
    EXPECT_DOUBLE_EQ(ReadDouble(none, "Global", "Key", .3), .3);
    EXPECT_TRUE(SectionNames(none).empty());
    EXPECT_TRUE(KeyNames(none, "Global").empty());
    // An empty file name is answered with the default, just like a file that does not exist.
    EXPECT_EQ(ReadString("", "Global", "Key", "x"), "x");
    EXPECT_EQ(ReadString(m_dir.string(), "Global", "Key", "dir"), "dir");  // a folder is no profile
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    const std::string ini = file("main.ini");
    // Names come in file order and without the blanks inside the brackets. Global occurs twice in
    // the file but is listed once, at its first place.
    EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"Global", "Datenbank", "Größen", "Lang"}));
    EXPECT_EQ(KeyNames(ini, "datenbank"), (std::vector<std::string>{"Pfad", "Pfad_B"}));
    // Keys of both Global sections are merged: "Later" from the second one comes last.
    // DuplicateKey appears once, in its first spelling, and comments and lines without "=" are
    // left out.
    const auto keys = KeyNames(ini, "Global");
    const std::vector<std::string> expected = {"UndoSize", "MaxDistance", "DinKorrektur", "Hilfe",
                                               "Quoted", "HalfQuoted", "Empty", "Negative",
                                               "NoNumber", "Plus", "Dezimal", "DezimalPunkt",
                                               "DuplicateKey", "Later"};
    EXPECT_EQ(keys, expected);
}

TEST_F(ProfileTest, WriteKeepsEveryOtherLine) {
    const std::string ini = file("main.ini");
    std::string expected = readBytes(ini);
    // Replays a write on the expected text, changing the first match only. ASSERT_NE leaves just
    // the lambda, so after a failed search the test runs on with the text unchanged.
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };

    // Section and key are matched without regard to case. Indentation and the blanks around "="
    // survive, but the blanks after the old value go.
    ASSERT_TRUE(WriteString(ini, "GLOBAL", "maxdistance", "0,5"));  // key kept as written, blanks kept
    replace("  MaxDistance = .3  \r\n", "  MaxDistance = 0,5\r\n");
    ASSERT_TRUE(WriteString(ini, "Global", "Empty", "voll"));
    replace("Empty=\r\n", "Empty=voll\r\n");
    ASSERT_TRUE(WriteString(ini, "Global", "Neu", "1"));  // end of the first Global, before the blank line
    replace("duplicatekey=second\r\n\r\n", "duplicatekey=second\r\nNeu=1\r\n\r\n");
    ASSERT_TRUE(WriteInt(ini, "Datenbank", "WDBNeu", -2));
    replace("Pfad_B=D:\\Tabellen\\ \r\n", "Pfad_B=D:\\Tabellen\\ \r\nWDBNeu=-2\r\n");
    ASSERT_TRUE(WriteString(ini, "Global", "Plus", std::nullopt));  // deletes the line
    replace("Plus=+7\r\n", "");
    // The new section is set off by a blank line, and its lines take the \r\n used in the rest of
    // the file.
    ASSERT_TRUE(WriteString(ini, "Projekt", "Name", "Haus Müller"));  // a new section at the end
    expected += "\r\n[Projekt]\r\nName=Haus Müller\r\n";
    // Deleting a key that does not exist counts as success and must leave the bytes alone, which
    // the comparison below confirms.
    ASSERT_TRUE(WriteString(ini, "Global", "Missing", std::nullopt));  // nothing to delete

    EXPECT_EQ(readBytes(ini), expected);
    // Without this the reads below could be answered from memory instead of from the file just
    // written.
    ForgetCachedFiles();
    EXPECT_EQ(ReadString(ini, "Global", "MaxDistance"), "0,5");
    EXPECT_EQ(ReadString(ini, "Projekt", "Name"), "Haus Müller");
    EXPECT_EQ(ReadString(ini, "Global", "Plus", "weg"), "weg");
    EXPECT_EQ(ReadString(ini, "Global", "Later"), "only in the second Global");
}

// A list of entries is written in one replacement: all of them, in their
// order (an emptied key keeps its place and reads as missing), or none.
TEST_F(ProfileTest, WritesSeveralEntriesAtOnceOrNone) {
    const std::string ini = file("liste.ini");
    writeBytes(ini, "; Liste\n[INNENTAB]\nO1=0,1x0,2\nO2=0,2x0,3\nO3=0,3x0,4\nR1=0,1\n");
    // Entries apply in list order: all three keys are emptied, then O1 and O2 get new values. O3
    // stays empty, and the lines keep their places ahead of R1.
    ASSERT_TRUE(WriteStrings(ini, "INNENTAB", {{"O1", ""}, {"O2", ""}, {"O3", ""}, {"O1", "0,1x0,2"}, {"O2", "0,3x0,4"}}));
    EXPECT_EQ(readBytes(ini), "; Liste\n[INNENTAB]\nO1=0,1x0,2\nO2=0,3x0,4\nO3=\nR1=0,1\n");
    // The emptied key is still an entry, so ReadString gives its empty value and not the default.
    EXPECT_EQ(ReadString(ini, "INNENTAB", "O3", "fehlt"), "");
    // The last entry for a key decides: A is set to 1 and then deleted within the same call, while
    // B remains in the new section.
    ASSERT_TRUE(WriteStrings(ini, "Neu", {{"A", "1"}, {"B", "2"}, {"A", std::nullopt}}));
    EXPECT_EQ(ReadString(ini, "Neu", "B"), "2");
    EXPECT_EQ(ReadString(ini, "Neu", "A", "weg"), "weg");

    // One bad key refuses the whole list.
    const std::string before = readBytes(ini);
    // The first entry is valid, but "=" inside the second key refuses the call, so O1 must keep
    // its old value too.
    EXPECT_FALSE(WriteStrings(ini, "INNENTAB", {{"O1", "neu"}, {"O=2", "x"}}));
    EXPECT_EQ(readBytes(ini), before);
}

// A file without write permission is read-only, as the attribute is on
// Windows: nothing is written, also by a user who could replace it.
TEST_F(ProfileTest, ReadOnlyFileIsNotWritten) {
    const std::string ini = file("schreibgeschuetzt.ini");
    writeBytes(ini, "[INNENTAB]\nR1=0,1\nR2=0,2\n");
    fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(WriteString(ini, "INNENTAB", "R1", "0,3"));
    EXPECT_FALSE(WriteStrings(ini, "INNENTAB", {{"R1", ""}, {"R2", ""}, {"R1", "0,3"}}));
    EXPECT_EQ(readBytes(ini), "[INNENTAB]\nR1=0,1\nR2=0,2\n");
    // Giving back the owner's write permission is enough for the same write to succeed.
    fs::permissions(ini, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(WriteString(ini, "INNENTAB", "R1", "0,3"));
}

TEST_F(ProfileTest, DeletesSections) {
    const std::string ini = file("cp1252.ini");
    // Removes the header and its entries; the comment line above the section stays, and the name
    // matches although "ü" is written as "Ü".
    ASSERT_TRUE(DeleteSection(ini, "VERBINDUNGSSTÜCK-1"));
    EXPECT_EQ(readBytes(ini), text::Utf8ToCp1252("; Vorgaben für das Verbindungsstück\r\n[Maße]\r\nBreite=30\r\n"));
    EXPECT_TRUE(DeleteSection(ini, "Fehlt"));
    EXPECT_TRUE(DeleteSection(file("none.ini"), "Global"));
    EXPECT_FALSE(fs::exists(m_dir / "none.ini"));  // nothing to delete creates no file
}

TEST_F(ProfileTest, Windows1252FileWithUmlautKeys) {
    const std::string ini = file("cp1252.ini");
    const std::string original = readBytes(ini);
    // Guards the premise of the test: the bytes must not be valid UTF-8, or the file would not be
    // read as Windows-1252.
    ASSERT_FALSE(text::IsValidUtf8(original));

    EXPECT_EQ(ReadString(ini, "Verbindungsstück-1", "Höhe"), "2,5");
    EXPECT_EQ(ReadString(ini, "VERBINDUNGSSTÜCK-1", "HÖHE"), "2,5");
    EXPECT_DOUBLE_EQ(ReadDouble(ini, "verbindungsstück-1", "länge", 0.0), 1.2);
    EXPECT_EQ(ReadString(ini, "Verbindungsstück-1", "Bezeichnung"), "Rauchrohr Ø 150 – verzinkt");
    EXPECT_EQ(SectionNames(ini), (std::vector<std::string>{"Verbindungsstück-1", "Maße"}));

    // Written back in Windows-1252; the untouched lines keep their bytes.
    ASSERT_TRUE(WriteString(ini, "Verbindungsstück-1", "Höhe", "3,5 €"));
    ASSERT_TRUE(WriteString(ini, "Maße", "Öffnung", "ja"));
    std::string expected = original;
    const std::string oldLine = "H\xF6he=2,5\r\n";
    // In Windows-1252 "ö" is the single byte F6 and "€" is 80, so the new value shows that
    // characters are converted on writing.
    expected.replace(expected.find(oldLine), oldLine.size(), "H\xF6he=3,5 \x80\r\n");
    // The literal is split because a hex escape takes every hex digit that follows; the two
    // letters "f" would otherwise become part of the number.
    expected += "\xD6" "ffnung=ja\r\n";
    EXPECT_EQ(readBytes(ini), expected);

    // A character Windows-1252 cannot hold is refused; the file stays as it was.
    EXPECT_FALSE(WriteString(ini, "Maße", "Name", "Ő"));
    EXPECT_FALSE(WriteString(ini, "Maße", "Kő", "1"));
    EXPECT_EQ(readBytes(ini), expected);

    ForgetCachedFiles();
    EXPECT_EQ(ReadString(ini, "verbindungsstück-1", "höhe"), "3,5 €");
    // Case is ignored letter by letter, so "ß" does not match "SS": MASSE names a section that
    // does not exist, and the default comes back.
    EXPECT_EQ(ReadString(ini, "MASSE", "Öffnung", "ß has no capital here"), "ß has no capital here");
    EXPECT_EQ(ReadString(ini, "maße", "öffnung"), "ja");
}

TEST_F(ProfileTest, Utf8FilesStayUtf8AndNewFilesAreUtf8WithLf) {
    const std::string ini = file("main.ini");
    ASSERT_TRUE(WriteString(ini, "Größen", "Länge", "Ő-Rohr"));  // UTF-8 holds what Windows-1252 cannot
    const std::string bytes = readBytes(ini);
    EXPECT_TRUE(text::IsValidUtf8(bytes));
    // The new entry goes directly after the last one, ahead of the blank line, and takes the
    // file's \r\n. The header keeps its inner blanks.
    EXPECT_NE(bytes.find("[ Größen ]\r\nHöhe=12,5\r\nLänge=Ő-Rohr\r\n\r\n"), std::string::npos);

    const std::string fresh = file("neu.ini");
    ASSERT_TRUE(WriteString(fresh, "Verbindungsstück-1", "Höhe", "1"));
    ASSERT_TRUE(WriteInt(fresh, "Verbindungsstück-1", "Anzahl", 2));
    // A new file starts with the header, without a blank line before it; the second write appends
    // to the existing section.
    EXPECT_EQ(readBytes(fresh), "[Verbindungsstück-1]\nHöhe=1\nAnzahl=2\n");

    // A byte-order mark stays in front.
    writeBytes(m_dir / "bom.ini", "\xEF\xBB\xBF[Global]\nA=1");
    // The last line has no line end, so one must be added before B or both entries would run
    // together.
    ASSERT_TRUE(WriteString(file("bom.ini"), "Global", "B", "ä"));
    EXPECT_EQ(readBytes(m_dir / "bom.ini"), "\xEF\xBB\xBF[Global]\nA=1\nB=ä\n");
}

TEST_F(ProfileTest, AWindows1252FileNeverBecomesOneThatReadsAsUtf8) {
    // "Ã¤" in Windows-1252 has the bytes of "ä" in UTF-8; only the "ü" of A
    // keeps the file from being valid UTF-8.
    const std::string bytes = "[S]\r\nA=\xFC\r\nB=\xC3\xA4\r\n";
    writeBytes(m_dir / "w.ini", bytes);
    const std::string ini = file("w.ini");
    ASSERT_EQ(ReadString(ini, "S", "B"), "Ã¤");
    // Replacing byte FC by "u" would leave C3 A4 as the only bytes above ASCII. The file would
    // then be valid UTF-8 and B would read as "ä", so the write is refused.
    EXPECT_FALSE(WriteString(ini, "S", "A", "u"));
    // Deleting A would remove the same byte FC, so it is refused for the same reason.
    EXPECT_FALSE(WriteString(ini, "S", "A", std::nullopt));
    EXPECT_EQ(readBytes(m_dir / "w.ini"), bytes);
    // "ö" is written as the single byte F6, which keeps the file invalid as UTF-8, so B still
    // reads as before.
    EXPECT_TRUE(WriteString(ini, "S", "A", "ö"));
    ForgetCachedFiles();
    EXPECT_EQ(ReadString(ini, "S", "B"), "Ã¤");
    EXPECT_EQ(ReadString(ini, "S", "A"), "ö");
}

TEST_F(ProfileTest, RefusesTextsThatWouldChangeTheFileStructure) {
    const std::string ini = file("cp1252.ini");
    const std::string original = readBytes(ini);
    // Line breaks in a value would add a section and a key of their own to the file.
    EXPECT_FALSE(WriteString(ini, "Maße", "Name", "a\r\n[Global]\r\nUndoSize=0"));
    EXPECT_FALSE(WriteString(ini, "Maße", "A=B", "1"));
    EXPECT_FALSE(WriteString(ini, "Maße", ";Kommentar", "1"));
    EXPECT_FALSE(WriteString(ini, "Maße", "[X]", "1"));
    EXPECT_FALSE(WriteString(ini, "Maße", " ", "1"));
    EXPECT_FALSE(WriteString(ini, "A]B", "Key", "1"));
    EXPECT_FALSE(WriteString(ini, "", "Key", "1"));
    // The length 3 is given because a plain literal would end at the null character and the value
    // would be just "a".
    EXPECT_FALSE(WriteString(ini, "Maße", "Key", std::string("a\0b", 3)));
    EXPECT_FALSE(WriteString(ini, "Maße", "Key", "\xFF"));  // not UTF-8
    // The write fails when the folder is missing.
    EXPECT_FALSE(WriteString(file("no-such-folder/x.ini"), "A", "B", "1"));
    EXPECT_EQ(readBytes(ini), original);
}

TEST_F(ProfileTest, NoticesFilesChangedBehindTheCache) {
    const fs::path p = m_dir / "change.ini";
    writeBytes(p, "[A]\nKey=1\n");
    EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 1);
    const auto stamp = fs::last_write_time(p);
    // Same size and the old time stamp: still seen as changed.
    writeBytes(p, "[A]\nKey=2\n");
    // Both versions are 10 bytes long and now carry the same modification time, so size and time
    // alone cannot reveal the change.
    fs::last_write_time(p, stamp);
    EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 2);
    fs::remove(p);
    // Once the file is gone the remembered content no longer counts, and the default 0 is
    // returned.
    EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 0);
    writeBytes(p, "[A]\nKey=3");
    EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 3);
    ASSERT_TRUE(WriteString(p.string(), "A", "Next", "4"));  // the last line gets its line end
    EXPECT_EQ(readBytes(p), "[A]\nKey=3\nNext=4\n");
    EXPECT_EQ(ReadInt(p.string(), "A", "Next", 0), 4);
}

// While a snapshot lives a file read once is not checked again; a write
// checks it (and keeps another writer's change) and is read back; after the
// snapshot the file is checked again.
TEST_F(ProfileTest, ASnapshotReadsAFileOnce) {
    const fs::path p = m_dir / "snap.ini";
    writeBytes(p, "[A]\nKey=1\n");
    {
        // Holds for the lifetime of this object, so the braces decide when it ends.
        const Momentaufnahme lauf;
        EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 1);
        writeBytes(p, "[A]\nKey=22\nOther=5\n");
        // The disk already says 22, but the file was read once within this snapshot, so the first
        // content still answers.
        EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 1);
        EXPECT_EQ(ReadInt(p.string(), "A", "Other", 0), 0);
        {
            // Snapshots nest: the end of the inner one must not end the outer one.
            const Momentaufnahme innen;
            EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 1);
        }
        EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 1) << "the outer snapshot still lives";
        ASSERT_TRUE(WriteString(p.string(), "A", "Next", "4"));
        // The new entry is added to the content now on disk. Building on the remembered copy would
        // have restored Key=1 and lost Other.
        EXPECT_EQ(readBytes(p), "[A]\nKey=22\nOther=5\nNext=4\n");
        EXPECT_EQ(ReadInt(p.string(), "A", "Next", 0), 4);
        // The write also renewed the remembered copy, so 22 is visible from here on; the outside
        // change to 333 below is hidden again until the snapshot ends.
        EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 22);
        writeBytes(p, "[A]\nKey=333\n");
        EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 22);
    }
    EXPECT_EQ(ReadInt(p.string(), "A", "Key", 0), 333);
}

TEST_F(ProfileTest, MissingFileIsFoundOnceItAppears) {
    // A miss in a folder unchanged for a while is remembered; a file that then
    // appears changes the folder and is read.
    const fs::path old = m_dir / "old";
    fs::create_directories(old);
    // Dates the folder back a minute so that it counts as unchanged for a while; only then is a
    // miss remembered.
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::seconds(60));
    EXPECT_EQ(ReadString("old\\Later.ini", "A", "Key", "none"), "none");
    // Asked twice so that the second call meets the remembered miss.
    EXPECT_EQ(ReadString("old\\Later.ini", "A", "Key", "none"), "none");
    // Creating the file gives the folder a new modification time, which ends the remembered miss;
    // the upper-case name is found as well.
    writeBytes(old / "LATER.INI", "[A]\nKey=here\n");
    EXPECT_EQ(ReadString("old\\Later.ini", "A", "Key", "none"), "here");
}

TEST_F(ProfileTest, RelativeNamesAreFoundInTheProgramFolderInAnyCase) {
    fs::create_directories(m_dir / "Daten");
    writeBytes(m_dir / "Daten" / "ANWENDER.DAT", "[Anwender]\nName1=Schornsteinbau Beispiel\n");
    EXPECT_EQ(ReadString("daten\\Anwender.dat", "ANWENDER", "name1"), "Schornsteinbau Beispiel");
    EXPECT_EQ(ReadString("MAIN.INI", "Global", "UndoSize"), "20");
    // A write must reach the existing ANWENDER.DAT by the same lookup as a read, not create a
    // second folder or file in the given spelling.
    ASSERT_TRUE(WriteString("daten\\anwender.dat", "Anwender", "Name2", "x"));
    EXPECT_FALSE(fs::exists(m_dir / "daten"));
    EXPECT_EQ(ReadString((m_dir / "Daten" / "ANWENDER.DAT").string(), "Anwender", "Name2"), "x");
}

TEST_F(ProfileTest, SymlinkedProfileIsWrittenThrough) {
    fs::create_symlink(m_dir / "cp1252.ini", m_dir / "link.ini");
    ASSERT_TRUE(WriteString(file("link.ini"), "Maße", "Tiefe", "5"));
    // The link must survive: putting a new file in its place would leave cp1252.ini without the
    // entry.
    EXPECT_TRUE(fs::is_symlink(m_dir / "link.ini"));
    EXPECT_EQ(ReadInt(file("cp1252.ini"), "Maße", "Tiefe", 0), 5);
}

TEST_F(ProfileTest, TwoProcessesWritingLoseNothing) {
    const std::string ini = file("main.ini");
    constexpr int kKeys = 40;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        // The child leaves through _exit, so it never reaches TearDown, which would delete the
        // folder while the other processes still use it.
        if (children[c] == 0) {
            bool ok = true;
            // The write stands before "&& ok", so the remaining keys are written even after one
            // has failed.
            for (int k = 0; k < kKeys; ++k)
                ok = WriteInt(ini, "Parallel", "P" + std::to_string(c) + "_" + std::to_string(k), k) && ok;
            ::_exit(ok ? 0 : 1);
        }
    }
    // Both children must have ended before the file is examined.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Each process writes 40 keys of its own, P0_0 to P0_39 and P1_0 to P1_39. Fewer than 80 would
    // mean that one overwrote the other's change with an older copy.
    EXPECT_EQ(KeyNames(ini, "Parallel").size(), 2u * kKeys);
    EXPECT_EQ(ReadString(ini, "Global", "MaxDistance"), ".3");
    // Temporary files must not stay behind in the folder after the writes.
    for (const auto& e : fs::directory_iterator(m_dir))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

}  // namespace
