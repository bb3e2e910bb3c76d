// The build tool: strict reading of the CSV sources, values that must fit
// their fields exactly, and a program folder that a faulty source leaves as
// it was.

#include "tests/data/DataTestEnv.h"

#include "platform/dbase/DbTable.h"
#include "tools/mktables/MasterTableWriter.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <iterator>

namespace kestrel::test::data {
namespace {

using mktables::CsvTable;
using mktables::MkTablesError;
using mktables::ParseCsv;

// Reads in binary mode so that line ends are compared as stored. A file that cannot be opened
// gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content. The temporary stream closes at the end of the statement, so the
// bytes are written out before the tool is started.
void Write(const fs::path& file, std::string_view bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Covers a comma and a line break inside quotes, a doubled quote that stands for one, empty
// fields, and a last record without a line end.
TEST(MkTablesCsv, ReadsQuotingAndLineBreaksAsWritten) {
    const CsvTable t = ParseCsv("A,B,C\n"
                                "1,\"x, y\",\"he said \"\"no\"\"\"\n"
                                "2,\"two\nlines\",\n"
                                "3,,last",
                                "T.csv");
    EXPECT_EQ(t.header, (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_EQ(t.records.size(), 3u);
    EXPECT_EQ(t.records[0].values, (std::vector<std::string>{"1", "x, y", "he said \"no\""}));
    EXPECT_EQ(t.records[1].values, (std::vector<std::string>{"2", "two\nlines", ""}));
    EXPECT_EQ(t.records[2].values, (std::vector<std::string>{"3", "", "last"}));
    EXPECT_EQ(t.records[0].line, 2u);
    EXPECT_EQ(t.records[1].line, 3u);
    EXPECT_EQ(t.records[2].line, 5u);  // after the record of two lines
    // A header without records is accepted, unlike the empty file refused in the next test.
    EXPECT_EQ(ParseCsv("A\n", "T.csv").records.size(), 0u);
}

TEST(MkTablesCsv, RefusesDamagedSources) {
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"\xEF\xBB\xBF" "A\n1\n", "line 1: byte-order mark"},
        {"A\r\n1\r\n", "line 1: carriage return"},
        {"A\n\"1\n", "line 2: quoted field without its closing quote"},
        {"A,B\n\"1\"x,2\n", "line 2: text after the closing quote"},
        {"A\n1\"2\n", "line 2: quote inside an unquoted field"},
        {"A\n\xFF\n", "line 1: not valid UTF-8"},
        {"", "line 1: empty file"},
    };
    for (const auto& c : cases) {
        try {
            ParseCsv(c.bytes, "T.csv");
            // Reached only when ParseCsv throws nothing.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const MkTablesError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("T.csv ") + c.message), std::string::npos) << e.what();
        }
    }
}

// A value is stored only when it fits its field exactly.
TEST(MkTablesValues, OnlyValuesThatFitTheirField) {
    // The definitions give name, type, length and decimals. The length of a number includes its
    // sign and point: with 6 and 3, "-0.5" fits as the six characters -0.500, whereas 100.000
    // needs seven.
    const dbase::DbFieldDef c5{"NAME", 'C', 5, 0}, n63{"WERT", 'N', 6, 3}, n61{"ZAHL", 'N', 6, 1},
        n20{"NR", 'N', 2, 0}, l{"FLAG", 'L', 1, 0}, m{"TEXT", 'M', 10, 0};
    // An empty value fits number and logical fields. Numbers need digits on both sides of a point,
    // and exponents, decimal commas and blanks are refused, so a value is never quietly
    // reinterpreted.
    const struct {
        const dbase::DbFieldDef* field;
        std::string value;
        bool fits;
    } cases[] = {
        {&c5, "ÄÖÜäö", true},     // five bytes in Windows-1252
        {&c5, "€", true},          // Windows-1252 has it
        {&c5, "ÄÖÜäöß", false},   // six bytes
        {&c5, "Ω", false},         // no Windows-1252 character
        {&c5, "a\tb", false},      // control character
        {&n63, "1.234", true},     {&n63, "-0.5", true},  {&n63, "", true},
        {&n63, "1.2345", false},  // more decimals than the field
        {&n63, "99.000", true},    {&n63, "100.000", false},  // 7 characters
        {&n61, "1e3", false},      {&n61, ".5", false},   {&n61, "5.", false},
        {&n61, "1,5", false},      {&n61, " 1.5", false},
        {&n20, "99", true},        {&n20, "-9", true},    {&n20, "100", false}, {&n20, "1.0", false},
        {&l, "T", true},           {&l, "F", true},       {&l, "", true},
        {&l, "t", false},          {&l, "Y", false},
        {&m, "eins\nzwei", true},  {&m, "Ω", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->name + " '" + c.value + "'");
        if (c.fits) {
            EXPECT_NO_THROW(mktables::FieldText(*c.field, c.value));
        } else {
            EXPECT_THROW(mktables::FieldText(*c.field, c.value), MkTablesError);
        }
    }
    // Memo text is stored with CR LF, while the sources use a plain LF.
    EXPECT_EQ(mktables::FieldText(m, "eins\nzwei\n"), "eins\r\nzwei\r\n");
}

// The tool on a copy of the sources.
class MkTablesRun : public FoundationTest {
protected:
    // The tests damage their sources, so they work on a private copy of the CSV files. The out
    // folder is only named here; the first run of the tool has to create it.
    void SetUp() override {
        FoundationTest::SetUp();
        m_tables = dir() / "tables";
        m_out = dir() / "programdir";
        fs::create_directories(m_tables);
        for (const auto& entry : fs::directory_iterator(kTablesDir))
            if (entry.path().extension() == ".csv") fs::copy_file(entry.path(), m_tables / entry.path().filename());
    }
    // Returns the tool's exit code and replaces *output with its combined output. The text in
    // extra is appended as it is, so it must begin with a blank.
    int RunTool(std::string* output, const std::string& extra = {}) const {
        return RunCommand(Quote(KESTREL_MKTABLES) + " --tables " + Quote(m_tables) + " --out " + Quote(m_out) + " --copy " +
                       Quote(kDataDir / "INNENTAB.INI") + extra,
                   output);
    }
    // Changes the first match only. When the text is missing, the ASSERT records a failure and
    // leaves this helper, but the calling test goes on with an unchanged source.
    void Replace(const std::string& table, const std::string& from, const std::string& to) const {
        std::string text = Bytes(m_tables / (table + ".csv"));
        const auto p = text.find(from);
        ASSERT_NE(p, std::string::npos) << from;
        text.replace(p, from.size(), to);
        Write(m_tables / (table + ".csv"), text);
    }
    // The out folder holds only what the successful run left there.
    std::map<std::string, std::string> OutFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_out)) files[entry.path().filename().string()] = Bytes(entry.path());
        return files;
    }
    // Searches the folder that contains the out folder, not the out folder itself, for working
    // entries of the tool that should be gone after a run.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir()))
            if (entry.path().filename().string().find(".mktables-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path m_tables;
    fs::path m_out;
};

TEST_F(MkTablesRun, WritesAFolderAndReplacesItsFilesOnTheNextRun) {
    std::string out;
    ASSERT_EQ(RunTool(&out), 0) << out;
    EXPECT_NE(out.find("mktables: 17 tables, "), std::string::npos) << out;
    // The changed height tells the files of the second run from those of the first.
    Replace("PLZORT", "01067,Dresden,Deutschland,113", "01067,Dresden,Deutschland,114");
    ASSERT_EQ(RunTool(&out), 0) << out;

    // Declared before the table that is opened in it, so it is destroyed after the table.
    dbase::DbEnvironment env;
    auto table = dbase::DbTable::Open(env, (m_out / "PLZORT").string());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->recordCount(), 76u);
    ASSERT_EQ(table->go(1), dbase::DbStatus::Ok);
    EXPECT_EQ(table->field("GEOH")->asLong(), 114);
    // Compares only the seven characters of the name, so whatever follows it in the field does not
    // matter.
    EXPECT_EQ(table->field("ORT")->text().substr(0, 7), "Dresden");
    EXPECT_TRUE(Leftovers().empty());
}

// A fault anywhere in the sources: exit code 1, a message naming the file,
// the line and the field, and the folder as the last good run left it.
TEST_F(MkTablesRun, AFaultySourceLeavesTheFolderAsItWas) {
    std::string out;
    ASSERT_EQ(RunTool(&out), 0) << out;
    // The state after a good run; each faulty run below must leave exactly these names and bytes.
    const auto before = OutFiles();

    // Each change makes one fault: a sixth digit in RESID, a fifth decimal in WLZ, a place name
    // that is too long, an extra comma that turns 43 values into 44, a wrong column name, and a
    // quote that is opened but not closed.
    const struct {
        const char* table;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"BRST", "Erdgas H Gebläse,0,20001", "Erdgas H Gebläse,0,200011", "BRST.csv line 2: RESID '200011'"},
        {"MATKENNW", "43,0.0000,0.0380", "43,0.0000,0.03805", "MATKENNW.csv line 33: WLZ '0.03805'"},
        {"PLZORT", "01067,Dresden", "01067,Dresden mit einem Namen der länger ist als die fünfzig Zeichen des Feldes",
         "PLZORT.csv line 2: ORT"},
        {"BAUART", "Edelstahlrohr,0.0010", "Edelstahlrohr,0.0010,", "BAUART.csv line 2: 44 values"},
        {"MATERIAL", "BEZ,MATNR", "BEZ,MATNUMMER", "MATERIAL.csv line 1: the header"},
        {"QUERSCHN", "0,51722,0.060", "0,51722,\"0.060", "QUERSCHN.csv line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Kept so that the source can be restored at the end of the round; otherwise the next case
        // would meet two faults.
        const std::string good = Bytes(m_tables / (std::string(c.table) + ".csv"));
        Replace(c.table, c.from, c.to);
        EXPECT_EQ(RunTool(&out), 1) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_EQ(OutFiles(), before);
        EXPECT_TRUE(Leftovers().empty());
        Write(m_tables / (std::string(c.table) + ".csv"), good);
    }

    // The set of sources must match exactly: a missing table is refused, and so is a CSV file that
    // belongs to no table. Each step is undone before the next, so that only one fault is present
    // at a time.
    fs::rename(m_tables / "SAUGER.csv", dir() / "SAUGER.csv");
    EXPECT_EQ(RunTool(&out), 1);
    EXPECT_NE(out.find("SAUGER.csv: missing"), std::string::npos) << out;
    fs::rename(dir() / "SAUGER.csv", m_tables / "SAUGER.csv");
    Write(m_tables / "EXTRA.csv", "A\n");
    EXPECT_EQ(RunTool(&out), 1);
    EXPECT_NE(out.find("EXTRA.csv: no master table"), std::string::npos) << out;
    fs::remove(m_tables / "EXTRA.csv");
    // This adds a second --copy to the one RunTool already passes, naming a file that does not
    // exist.
    EXPECT_EQ(RunTool(&out, " --copy " + Quote(dir() / "NONE.INI")), 1);
    EXPECT_EQ(OutFiles(), before);

    // Faults in the command line, here an option without its value and an unknown option, give
    // exit code 2, while faults in the sources give 1.
    EXPECT_EQ(RunCommand(Quote(KESTREL_MKTABLES) + " --tables", &out), 2);
    EXPECT_EQ(RunCommand(Quote(KESTREL_MKTABLES) + " --bogus x", &out), 2);
}

// A file that cannot be replaced (a folder stands where the last table goes):
// the run fails and every old file is back in place, none replaced.
TEST_F(MkTablesRun, AFailedMoveIntoPlaceRollsEveryFileBack) {
    std::string out;
    ASSERT_EQ(RunTool(&out), 0) << out;
    fs::remove(m_out / "ZETAZUB.MDX");
    // The inner folder keeps the obstacle non-empty, so a plain remove cannot clear it out of the
    // way.
    fs::create_directories(m_out / "ZETAZUB.MDX" / "inhalt");
    // Records the inode number as well as the content. A file moved aside and back keeps its
    // inode, while one written anew with equal bytes would normally get another, which a
    // comparison of bytes would miss.
    auto snapshot = [this] {
        std::map<std::string, std::pair<std::uintmax_t, std::string>> files;
        for (const auto& entry : fs::directory_iterator(m_out)) {
            struct stat st {};
            ::stat(entry.path().c_str(), &st);
            // Folders get a fixed marker, since Bytes reads files only.
            files[entry.path().filename().string()] = {st.st_ino,
                                                       entry.is_regular_file() ? Bytes(entry.path()) : "(Ordner)"};
        }
        return files;
    };
    const auto before = snapshot();
    // Makes the new PLZORT differ from the old one, so a file left replaced would also show in its
    // bytes.
    Replace("PLZORT", "01067,Dresden,Deutschland,113", "01067,Dresden,Deutschland,114");
    EXPECT_EQ(RunTool(&out), 1) << out;
    EXPECT_NE(out.find("ZETAZUB.MDX"), std::string::npos) << out;
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(Leftovers().empty());
}

}  // namespace
}  // namespace kestrel::test::data
