/*
 * Tests the process-wide string table: lookup by id, replacement by a language file, writing and
 * reading back, and the formatter that fills in its texts. Loading a file exchanges the table as a
 * whole, and RestoreBuiltInStrings brings back the built-in texts, so a test must restore them
 * itself before it compares with them again.
 */
#include "FoundationTestEnv.h"

#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"

namespace kestrel::test {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(KESTREL_FIXTURES) / "foundation";

class StringTableTest : public FoundationTest {};

TEST_F(StringTableTest, BuiltInTextsByIdAndEmptyForAMissingId) {
    EXPECT_EQ(LoadString(63), "Durchmesser:\t\t\tWert von %.3f bis %.3f");
    EXPECT_EQ(LoadString(186), "Eingabe fehlerhaft oder unvollständig.");
    EXPECT_EQ(LoadString(252), "ja");
    EXPECT_EQ(LoadString(253), "nein");
    EXPECT_EQ(LoadString(0), "");
    EXPECT_EQ(LoadString(65535), "");
    EXPECT_EQ(LoadString(99999), "");
}

TEST_F(StringTableTest, LanguageFileReplacesTheWholeTable) {
    LoadStringTableFile(kFixtures / "language-en.txt");
    EXPECT_EQ(LoadString(40), "F1 = Help");
    EXPECT_EQ(LoadString(63), "Diameter:\t\t\tvalue from %.3f to %.3f");
    EXPECT_EQ(LoadString(9000), "Two lines:\nsecond \\ end");
    // Nothing is merged: an id the language file lacks gives an empty text, not the built-in "ja".
    EXPECT_EQ(LoadString(252), "");  // not in the language file
    RestoreBuiltInStrings();
    EXPECT_EQ(LoadString(40), "F1 = Hilfe");
}

TEST_F(StringTableTest, FaultyLanguageFileLeavesTheTableAsItWas) {
    const struct {
        const char* file;
        int line;
    } cases[] = {{"language-bad-escape.txt", 2}, {"language-duplicate.txt", 2}, {"missing.txt", 0}};
    for (const auto& c : cases) {
        try {
            LoadStringTableFile(kFixtures / c.file);
            ADD_FAILURE() << c.file << " was accepted";
        } catch (const StringTableFileError& e) {
            // The error carries the number of the faulty line, counted from 1, and 0 when the file
            // as a whole could not be read.
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
        }
        EXPECT_EQ(LoadString(40), "F1 = Hilfe");
    }
}

TEST_F(StringTableTest, ParserRejectsWhatItCannotRead) {
    // In order: an id that is no number, no tab after the id, an id above 65535, no id, a
    // backslash with nothing behind it, and a byte that is not valid UTF-8.
    for (const char* bad : {"abc\tText\n", "40 Text\n", "70000\tText\n", "\tText\n", "40\tText\\\n", "40\t\xFF\n"})
        EXPECT_THROW(ParseStringTableText(bad), StringTableFileError) << bad;
    // The byte order mark and the comment line yield no entry, and the carriage return is cut off,
    // but blanks around a text belong to it. An id with nothing after its tab is an entry with an
    // empty text.
    const auto entries = ParseStringTableText("\xEF\xBB\xBF# Kommentar\n7\t  Leerzeichen bleiben  \r\n8\t\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].second, "  Leerzeichen bleiben  ");
    EXPECT_EQ(entries[1].second, "");
}

TEST_F(StringTableTest, WrittenTableReadsBackUnchanged) {
    ReplaceStringTable({{5, "Zeile 1\nZeile 2\t\\"}, {3, "drei"}, {5, "fünf"}});  // a later duplicate wins
    const auto file = dir() / "strings.txt";
    WriteStringTableFile(file);
    // Puts other texts in place first, so the ones checked below can only have come from the file.
    RestoreBuiltInStrings();
    LoadStringTableFile(file);
    EXPECT_EQ(LoadString(3), "drei");
    EXPECT_EQ(LoadString(5), "fünf");

    RestoreBuiltInStrings();
    WriteStringTableFile(file);
    LoadStringTableFile(file);
    for (const StringEntry& e : BuiltInStrings()) EXPECT_EQ(LoadString(e.id), e.text) << e.id;
}

TEST(FormatText, FormatsFromTheTableNeverThrow) {
    EXPECT_EQ(FormatText("Wert von %.3f bis %.3f", 1.0, 2.5), "Wert von 1.000 bis 2.500");
    EXPECT_EQ(FormatText("Wert ab %.1f", 1.0, 2.5), "Wert ab 1.0");  // surplus arguments ignored
    EXPECT_EQ(FormatText("von %.1f bis %.1f", 1.0), "von 1.0 bis %.1f");  // missing one kept
    EXPECT_EQ(FormatText("Name %s", 3.0), "Name %s");  // unfitting argument kept
    // The conversion here is %0x, and the d after it is plain text: 255 gives "ff" followed by
    // "d".
    EXPECT_EQ(FormatText("100 %% und %0xd", 255), "100 % und ffd");
    // The star takes its width from the arguments, so 3 is the width and 9 the value. 2.25 is an
    // exact half and prints as 2.2, the even digit.
    EXPECT_EQ(FormatText("%5.1f|%-4d|%*d", 2.25, 7, 3, 9), "  2.2|7   |  9");
    EXPECT_EQ(FormatText("Ende %"), "Ende %");
    EXPECT_EQ(FormatText("%q"), "%q");
}

}  // namespace
}  // namespace kestrel::test
