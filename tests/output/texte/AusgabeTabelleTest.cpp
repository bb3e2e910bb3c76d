// The table loop against a job that records its calls and answers "page
// full" where told: headings, fields by kind, the page break and the
// room-air and fan tables.

#include "output/texte/AusgabeTabelle.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// The field map is never cleared, so a field keeps its last content until it is defined again;
// PrintFields copies the whole map as the printed row. This is how the tests see which fields the
// table loop sets for a row and which it leaves alone. Field definitions do not enter the log,
// only variables, rows, pages and ends do.
class RecordingJob : public IDruckJob {
public:
    void DefineVariable(std::string_view name, std::string_view content, unsigned type) override {
        variables[std::string(name)] = std::string(content);
        log.push_back("V " + std::string(name) + "=" + std::string(content) + (type == DruckTyp::kBoolean ? " b" : ""));
    }
    void DefineField(std::string_view name, std::string_view content, unsigned type) override {
        fields[std::string(name)] = std::string(content);
        if (name == "InfoFlag") {
            EXPECT_EQ(type, DruckTyp::kNumerisch);
        }
    }
    int PrintFields() override {
        const int call = printCalls++;
        rows.push_back(fields);
        log.push_back("row");
        // Calls count from 0 and include repeated tries of the same row, so {0, 1} refuses the
        // first row and its retry.
        return voll.count(call) ? kSeiteVoll : 0;
    }
    int Print() override {
        log.push_back("page");
        return 0;
    }
    int PrintFieldsEnd() override {
        log.push_back("end");
        // Counts down past zero: with 1 the first call answers "page full" and the later ones 0.
        return endVoll-- > 0 ? kSeiteVoll : 0;
    }
    std::map<std::string, std::string> fields;
    std::map<std::string, std::string> variables;
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> log;
    std::set<int> voll;  // calls of PrintFields answered "page full"
    int printCalls = 0;
    int endVoll = 0;
};

// Texts fill the columns from 0 upwards; unit and number are set afterwards and would win over a
// text in the same column.
CAusgabeZeile& Zeile(AusgabeZeilen& lines, std::string nummer, int kind, std::vector<std::string> texts, std::string unit = {}) {
    auto line = std::make_unique<CAusgabeZeile>();
    line->m_nArt = kind;
    for (std::size_t i = 0; i < texts.size(); ++i) line->m_Spalte[i] = texts[i];
    line->m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
    line->m_Spalte[CAusgabeZeile::kNummer] = std::move(nummer);
    lines.push_back(std::move(line));
    return *lines.back();
}

// A group's first line becomes its heading and is no row. The second heading replaces the first in
// the same two fields, and comparing the whole map shows that no other field was defined. The
// table end is still printed once.
TEST(AusgabeTabelleTest, HeadingsOnlyPrintNoRows) {
    RecordingJob job;
    AusgabeZeilen lines;
    Zeile(lines, "01.1.0", 0, {"Kopf 1"});
    Zeile(lines, "02.1.0", 0, {"Kopf 2"});
    PrintTabelle(job, lines, DruckTabelle::kHaupt);
    EXPECT_TRUE(job.rows.empty());
    EXPECT_EQ(job.fields, (std::map<std::string, std::string>{{"Header", "Kopf 2"}, {"LineNummer", "02.1.0"}}));
    EXPECT_EQ(job.log, (std::vector<std::string>{"end"}));
}

// Seven lines with two group headings leave five rows, in the order the lines were added.
TEST(AusgabeTabelleTest, FieldsByKind) {
    RecordingJob job;
    AusgabeZeilen lines;
    Zeile(lines, "01.4.1", 0, {"Schornstein"});
    Zeile(lines, "01.4.1", 0, {"Höhe", "1", "2", "3", "4", "5"}, "m");
    Zeile(lines, "01.4.1", 1, {"Info", "zwei"});
    Zeile(lines, "01.4.1", 3, {"drei", "nicht"});
    Zeile(lines, "01.4.1", 4, {"vier", "zweiter"});
    Zeile(lines, "01.4.1", 2, {"Unter", "x"});
    Zeile(lines, "1", 0, {"Kurz"});  // a one-character key heads a group of its own
    PrintTabelle(job, lines, DruckTabelle::kHaupt);
    ASSERT_EQ(job.rows.size(), 5u);
    EXPECT_EQ(job.rows[0].at("Bezeichnung"), "Höhe");
    EXPECT_EQ(job.rows[0].at("Wert5"), "5");
    EXPECT_EQ(job.rows[0].at("Einheit"), "m");
    EXPECT_EQ(job.rows[0].at("InfoFlag"), "0");
    EXPECT_EQ(job.rows[0].at("Header"), "Schornstein");
    // An information row keeps the value row's texts.
    EXPECT_EQ(job.rows[1].at("Info1"), "Info");
    EXPECT_EQ(job.rows[1].at("Info2"), "zwei");
    EXPECT_EQ(job.rows[1].at("InfoFlag"), "1");
    // These fields are not defined anew for the information row; they are still there from the row
    // before.
    for (const char* f : {"Bezeichnung", "Einheit", "Wert1", "Wert2", "Wert3", "Wert4", "Wert5"})
        EXPECT_EQ(job.rows[1].at(f), job.rows[0].at(f)) << f;
    EXPECT_EQ(job.rows[2].at("Info2"), "");
    EXPECT_EQ(job.rows[2].at("InfoFlag"), "3");
    // Kind 4 is an information row of two texts in the main table.
    EXPECT_EQ(job.rows[3].at("InfoFlag"), "1");
    EXPECT_EQ(job.rows[3].at("Info2"), "zweiter");
    EXPECT_EQ(job.rows[4].at("InfoFlag"), "2");
    EXPECT_EQ(job.rows[4].at("Info2"), "");
    // Read from the job, not from a row: the last group has a heading only, so no row ever carried
    // it.
    EXPECT_EQ(job.fields.at("Header"), "Kurz");
    EXPECT_EQ(job.fields.at("LineNummer"), "1");
}

// A value row's numbers are rounded as the result pane rounds their unit,
// and keep the listing's compact form; other texts and units stay.
TEST(AusgabeTabelleTest, NumbersByTheirUnitAsInThePane) {
    struct Fall {
        std::string wert, einheit, erwartet;
    };
    // The trailing blanks are part of the result. The numbers fit a form of four decimals whose
    // closing zeros are blanked: 0.91875 m/s rounds to 0.919, which is 0.9190 and ends in one
    // blank, while 0.0107 kg/s fills all four decimals. "9.52*" is not a plain number and stays as
    // it is.
    const Fall faelle[] = {
        {"93344.0756", "Pa", "93344.08  "}, {" 0.0114   ", "Pa", "0.01  "}, {"134.3049", "°C", "134.3   "},
        {"0.91875", "m/s", "0.919 "},       {"2.8149", "g/s", "2.81  "},  {"0.0107", "kg/s", "0.0107"},
        {"rund", "Pa", "rund"},            {"9.52*", "Pa", "9.52*"},         {"", "Pa", ""},
    };
    // A fresh job for each case, since rows and fields pile up in it.
    for (const Fall& f : faelle) {
        RecordingJob job;
        AusgabeZeilen lines;
        Zeile(lines, "08.0.0", 0, {"Grunddaten"});
        Zeile(lines, "08.0.0", 0, {"Wert", f.wert}, f.einheit);
        PrintTabelle(job, lines, DruckTabelle::kHaupt);
        ASSERT_EQ(job.rows.size(), 1u);
        EXPECT_EQ(job.rows[0].at("Wert1"), f.erwartet) << f.wert << " " << f.einheit;
        EXPECT_EQ(job.rows[0].at("Einheit"), f.einheit);
    }
}

// In the main table, row a is refused (call 0), the page is printed, a is tried again (call 1) and
// refused again, then b follows (call 2). The fan table also sets RaumLuftSeite1 before the page
// goes out; the "b" in the log marks a boolean variable.
TEST(AusgabeTabelleTest, PageBreaks) {
    struct Fall {
        DruckTabelle table;
        std::vector<std::string> log;
    } const faelle[] = {
        {DruckTabelle::kHaupt, {"row", "page", "row", "row", "end", "end"}},
        {DruckTabelle::kSauger, {"row", "V RaumLuftSeite1=1 b", "page", "row", "row", "end", "end"}},
    };
    for (const Fall& f : faelle) {
        RecordingJob job;
        job.voll = {0, 1};  // the row does not fit even after the break: not tried a third time
        // A refused table end is simply repeated: the log has two ends and no page between them.
        job.endVoll = 1;
        AusgabeZeilen lines;
        Zeile(lines, "01.1.0", 0, {"Kopf"});
        Zeile(lines, "01.1.0", 0, {"a"});
        Zeile(lines, "01.1.0", 0, {"b"});
        PrintTabelle(job, lines, f.table);
        EXPECT_EQ(job.log, f.log);
    }
}

TEST(AusgabeTabelleTest, RoomAirAndFanTables) {
    RecordingJob job;
    AusgabeZeilen lines;
    Zeile(lines, "07.0.0", 0, {"alt"});
    // The callback gets emptied lines and a counter at 0, and its lines are what is printed.
    PrintRaumLuft(job, lines, [](AusgabeZeilen& l, int& counter) {
        EXPECT_EQ(counter, 0);
        ++counter;
        Zeile(l, "01.0.0", 0, {"Räume"});
        Zeile(l, "01.0.0", 4, {"leer", "nicht"});
        Zeile(l, "01.0.0", 2, {"Unter"});
    });
    EXPECT_EQ(job.variables.at("RaumLuft"), "1");
    // Stays 0 because no row was refused and so no page break came.
    EXPECT_EQ(job.variables.at("RaumLuftSeite1"), "0");
    ASSERT_EQ(job.rows.size(), 2u);
    // Kind 4 keeps its own flag here, while the main table turns it into 1, and its second text is
    // dropped.
    EXPECT_EQ(job.rows[0].at("InfoFlag"), "4");
    EXPECT_EQ(job.rows[0].at("Info1"), "leer");
    EXPECT_EQ(job.rows[0].count("Info2"), 0u);
    EXPECT_EQ(job.rows[1].count("Info2"), 0u);  // the room-air table leaves Info2 as it was
    EXPECT_EQ(lines.size(), 3u);                 // the old lines are gone
    // The same job goes on, so its field map still lacks Info2; finding it empty below proves that
    // the fan table defined it.
    PrintSauger(job, lines, [](AusgabeZeilen& l, int&) {
        Zeile(l, "01.0.0", 0, {"Sauger"});
        Zeile(l, "01.0.0", 2, {"Unter"});
    });
    EXPECT_EQ(job.variables.at("Sauger"), "1");
    EXPECT_EQ(job.rows.back().at("Info2"), "");  // the fan table sets it as the main table
}

// The twelve are Header, LineNummer, Bezeichnung, Einheit, Wert1 to Wert5, Info1, Info2 and
// InfoFlag. A text field such as Wert3 is declared with its own name as content, the numeric
// InfoFlag with a number.
TEST(AusgabeTabelleTest, FieldDeclarations) {
    RecordingJob job;
    DefineTabellenFelder(job, false);
    EXPECT_EQ(job.fields.size(), 12u);
    EXPECT_EQ(job.fields.at("InfoFlag"), "1");
    EXPECT_EQ(job.fields.at("Wert3"), "Wert3");
}

}  // namespace
}  // namespace kestrel::test
