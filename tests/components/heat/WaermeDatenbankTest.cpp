// The heat generator and the heat-generator database: every column of a
// record into its member, the match by manufacturer, type, fuel and output
// with its messages, and the import of a transfer file's appliance section.
// The table is a small WAERMEDB written here in the program folder.

#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Cp1252.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace kestrel::test {
namespace {

using Record = std::map<std::string, std::string>;

class WaermeDatenbank : public HeatTest {
protected:
    void TearDown() override {
        SetDatenbank(nullptr);
        m_db.reset();
        HeatTest::TearDown();
    }

    // Thirty filler records of other makers, then the given ones; the
    // columns named in "ohne" left out (an older table).
    void WriteWaermeDb(const std::vector<Record>& records, const std::vector<std::string>& ohne = {}) {
        const TableSchema& s = GetTableSchema(TableId::WaermeDB);
        auto fields = s.fields;
        std::erase_if(fields, [&](const auto& f) { return std::find(ohne.begin(), ohne.end(), f.name) != ohne.end(); });
        const std::filesystem::path path = TablePath(TableId::WaermeDB);
        std::filesystem::create_directories(path.parent_path());
        dbase::DbEnvironment env;
        env.settings().safety = false;
        auto table = dbase::DbTable::Create(env, path.string(), fields, s.tags);
        ASSERT_TRUE(table);
        auto append = [&](const Record& r) {
            ASSERT_EQ(table->appendBlank(), dbase::DbStatus::Ok);
            for (const auto& [name, value] : r) {
                dbase::DbField* f = table->field(name);
                ASSERT_NE(f, nullptr) << name;
                ASSERT_EQ(f->assign(value), 0) << name;
            }
        };
        for (int i = 0; i < 30; ++i)
            append({{"HERSTELLER", "Füller " + std::to_string(i % 7)}, {"TYP", "T" + std::to_string(i)},
                    {"BRST", std::to_string(i % 2 ? 6 : 0)}, {"QN", std::to_string(10 + i)}, {"BAUJAHR", "1999"}});
        for (const Record& r : records) append(r);
        ASSERT_EQ(table->close(), 0);
        // Only the heat-generator table, opened on demand.
        WriteMainProfile("[Global]\nWDBPreOpen=0\n");
        m_db = std::make_unique<CDatenbank>();
        m_db->SetWaermeDbOpen(true);
        SetDatenbank(m_db.get());
    }

    // A gas heat generator (fuel row 0, number 0) of that maker, type, output and year.
    std::unique_ptr<CWaerme> Gesucht(const std::string& hersteller, const std::string& typ, double qn,
                                     const std::string& jahr) {
        auto w = std::make_unique<CWaerme>(structure.get());
        w->m_Hersteller.SetValue(hersteller);
        w->m_Typ.SetValue(typ);
        w->m_Brennstoff.SetValue(0);
        w->m_dQnVL.SetValue(qn);
        w->m_Baujahr.SetValue(jahr);
        return w;
    }

    static Record Kessel(const std::string& hersteller, const std::string& typ, const std::string& jahr,
                         const std::string& tw) {
        return {{"HERSTELLER", hersteller}, {"TYP", typ}, {"BRST", "0"}, {"QN", "24"}, {"BAUJAHR", jahr},
                {"TW", tw}, {"M", "0.0123"}, {"CO2", "9"}, {"ETA", "92"}, {"QF", "26"}, {"PW", "5"}};
    }

    std::vector<std::string> Meldungen() const {
        std::vector<std::string> texts;
        for (const PromptRequest& r : prompter.Requests()) texts.push_back(r.text);
        return texts;
    }

    std::unique_ptr<CDatenbank> m_db;
};

TEST_F(WaermeDatenbank, TheYearOfTheMatch) {
    const std::pair<const char*, const char*> cases[] = {{"98", "1998"}, {"07", "2007"}, {"5", "2005"},
                                                         {"", ""},       {"2005", "2005"}, {"49", "2049"},
                                                         {"50", "1950"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(CWaerme::BaujahrText(in), out) << in;
}

TEST_F(WaermeDatenbank, EveryColumnLandsInItsMember) {
    WriteWaermeDb({{{"HERSTELLER", "Voll"}, {"TYP", "Alles 1"}, {"BAUJAHR", "2011"}, {"BRST", "6"},
                    {"QN", "31.5"}, {"QF", "33.5"}, {"QF_F", "2"}, {"ETA", "94.1"}, {"ETA_F", "0"},
                    {"CO2", "13.1"}, {"CO2_F", "2"}, {"M", "0.0141"}, {"M_F", "0"}, {"TW", "151"},
                    {"PW", "7.5"}, {"PW_F", "2"}, {"PWU", "11"}, {"TLFLAG", "1"}, {"QN_TL", "12.5"},
                    {"QF_TL", "13.4"}, {"QF_F_TL", "0"}, {"ETA_TL", "93.2"}, {"ETA_F_TL", "2"},
                    {"CO2_TL", "10.2"}, {"CO2_F_TL", "0"}, {"M_TL", "0.0061"}, {"M_F_TL", "2"},
                    {"TW_TL", "101"}, {"PW_TL", "3.5"}, {"PW_F_TL", "0"}, {"PWU_TL", "9"}, {"QFORM", "2"},
                    {"DHW", "0.5"}, {"L1", "0.2"}, {"L2", "0.3"}, {"DHA", "0.15"}, {"FEU_BR", "0.8"},
                    {"FEU_H", "0.5"}, {"VOLFLAG", "1"}, {"VOLO2", "1"}, {"PWUFLAG", "1"}, {"BETA", "1.25"},
                    {"KONZ", "2"}, {"CENR", "CE-0085"}, {"PFMAX", "-40"}, {"BRENNSTOFF", "3"}, {"O2", "4"},
                    {"VOL", "55"}}});
    auto w = std::make_unique<CWaerme>(structure.get());
    w->m_dO2VL.SetValue(3.3);
    w->m_dVolVL.SetValue(44.0);
    w->m_StandardKessel.SetValue(1);
    CWaermeDBTable& t = *m_db->WaermeDB();
    ASSERT_EQ(t.SetQuery("TYP = 'Alles 1'"), 0);
    ASSERT_EQ(t.QueryTop(), dbase::DbStatus::Ok);
    w->ReadWaermeDb(t);

    EXPECT_EQ(w->m_Brennstoff.GetValue(), 1);  // fuel number 6 is row 1
    EXPECT_EQ(w->m_Hersteller.GetValue(), "Voll");
    EXPECT_EQ(w->m_Typ.GetValue(), "Alles 1");
    EXPECT_EQ(w->m_Baujahr.GetValue(), "2011");
    EXPECT_EQ(w->m_CENR.GetValue(), "CE-0085");
    struct Wert {
        const CWDouble& item;
        double value;
        short state;
    };
    const Wert werte[] = {
        {w->m_dQnVL, 31.5, 0},   {w->m_dQfVL, 33.5, 2},     {w->m_dEtaVL, 94.1, 0},   {w->m_dCO2VL, 13.1, 2},
        {w->m_dMVL, 0.0141, 0},  {w->m_dTwVL, 151, 0},      {w->m_dPwVL, 7.5, 2},     {w->m_dPwoVL, 11, 0},
        {w->m_dQnTL, 12.5, 0},   {w->m_dQfTL, 13.4, 0},     {w->m_dEtaTL, 93.2, 2},   {w->m_dCO2TL, 10.2, 0},
        {w->m_dMTL, 0.0061, 2},  {w->m_dTwTL, 101, 0},      {w->m_dPwTL, 3.5, 0},     {w->m_dPwoTL, 9, 0},
        {w->m_dL1, 0.2, 0},      {w->m_dL2, 0.3, 0},        {w->m_dDHA, 0.15, 0},     {w->m_dFeuBr, 0.8, 0},
        {w->m_dFeuH, 0.5, 0},    {w->m_dFeuFlaeche, 0.4, 0}, {w->m_dLuftVerhaeltnis, 1.25, 0},
        {w->m_dMaxUnterdruckVL, -40, 0}, {w->m_dMaxUnterdruckTL, -40, 0},
        // Columns the heat generator does not read.
        {w->m_dO2VL, 3.3, 0},    {w->m_dVolVL, 44.0, 0},
    };
    for (const Wert& v : werte) {
        EXPECT_NEAR(v.item.GetValue(), v.value, 1e-12) << v.item.GetID() << " " << v.value;
        EXPECT_EQ(v.item.GetState(), v.state) << v.item.GetID() << " " << v.value;
    }
    EXPECT_EQ(w->m_TeillastErlaubt.GetValue(), 1);
    EXPECT_EQ(w->m_QForm.GetValue(), 2);
    EXPECT_EQ(w->m_LuftAnschluss.GetValue(), 2);
    EXPECT_EQ(w->m_MaxUnterdruckAngabe.GetValue(), 1);
    EXPECT_EQ(w->m_nVolumenEingabe, 1);
    EXPECT_EQ(w->m_nO2Eingabe, 1);
    EXPECT_EQ(w->m_nUeberdruckEingabe, 1);
    EXPECT_EQ(w->m_StandardKessel.GetValue(), 0);
    // The rectangle 0.2 x 0.3: area, circumference and dh = 4 A / U.
    EXPECT_NEAR(w->m_dStutzenFlaeche.GetValue(), 0.06, 1e-12);
    EXPECT_NEAR(w->m_dStutzenUmfang.GetValue(), 1.0, 1e-12);
    EXPECT_NEAR(w->m_dDHW.GetValue(), 0.24, 1e-12);
}

// A table of an older layout, without DHA and PFMAX: those values become 0
// and no maximum underpressure is given, whatever the heat generator held.
TEST_F(WaermeDatenbank, ATableWithoutDhaAndPfmax) {
    WriteWaermeDb({{{"HERSTELLER", "Alt"}, {"TYP", "Ohne"}, {"BRST", "0"}, {"QN", "18"}, {"DHW", "0.13"}}},
                  {"DHA", "PFMAX"});
    auto w = std::make_unique<CWaerme>(structure.get());
    w->m_dDHA.SetValue(0.2);
    w->m_dMaxUnterdruckVL.SetValue(30.0);
    w->m_dMaxUnterdruckTL.SetValue(25.0);
    w->m_MaxUnterdruckAngabe.SetValue(1);
    CWaermeDBTable& t = *m_db->WaermeDB();
    ASSERT_TRUE(t.IsOpen());
    ASSERT_EQ(t.SetQuery("TYP = 'Ohne'"), 0);
    ASSERT_EQ(t.QueryTop(), dbase::DbStatus::Ok);
    w->ReadWaermeDb(t);
    EXPECT_EQ(w->m_dQnVL.GetValue(), 18.0);
    EXPECT_EQ(w->m_dDHA.GetValue(), 0.0);
    EXPECT_EQ(w->m_dMaxUnterdruckVL.GetValue(), 0.0);
    EXPECT_EQ(w->m_dMaxUnterdruckTL.GetValue(), 0.0);
    EXPECT_EQ(w->m_MaxUnterdruckAngabe.GetValue(), 0);
}

// A damaged WAERMEDB is a table error, reported by the table layer, not a
// heat generator "not found": the values stay, the flag goes to 0 and the
// status to 2, as nothing was looked up.
TEST_F(WaermeDatenbank, ATableErrorIsNoUnknownHeatGenerator) {
    const std::filesystem::path dbf = TablePath(TableId::WaermeDB) + ".DBF";
    std::filesystem::create_directories(dbf.parent_path());
    WriteFile(dbf, "not a table");
    WriteMainProfile("[Global]\nWDBPreOpen=0\n");
    m_db = std::make_unique<CDatenbank>();
    SetDatenbank(m_db.get());
    auto w = Gesucht("Kessel", "Gas 24", 24.0, "2003");
    w->m_dTwVL.SetValue(99.0);
    w->FindInWaermeDb();
    ASSERT_FALSE(prompter.Requests().empty());
    for (const PromptRequest& r : prompter.Requests()) {
        EXPECT_EQ(r.caption, "CODEBASE FEHLER") << r.text;
        EXPECT_EQ(r.text.find("nicht gefunden"), std::string::npos) << r.text;
    }
    EXPECT_EQ(w->m_dTwVL.GetValue(), 99.0);
    EXPECT_EQ(w->m_nInDatenbank, 0);
    EXPECT_EQ(w->GetStatus(), kStatusFaulty);
}

TEST_F(WaermeDatenbank, MatchMessagesAndTheFoundFlag) {
    WriteWaermeDb({Kessel("Kessel & Söhne", "Gas 24", "2003", "110"),
                   Kessel("Mehrfach", "Gas 24", "2005", "120"), Kessel("Mehrfach", "Gas 24", "2006", "121"),
                   Kessel("Mehrfach", "Gas 24", "2007", "122"), Kessel("L'Atelier \"Or\"", "Typ 'A' [1]", "2010", "130")});
    // One record with another year: taken without a message.
    auto w = Gesucht("Kessel & Söhne", "Gas 24", 24.0, "05");
    w->FindInWaermeDb();
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(w->m_dTwVL.GetValue(), 110.0);
    EXPECT_EQ(w->m_Baujahr.GetValue(), "2003");
    EXPECT_EQ(w->m_nInDatenbank, 1);

    // Three records: the message on several records, the first is taken.
    w = Gesucht("Mehrfach", "Gas 24", 24.0, "");
    w->FindInWaermeDb();
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_EQ(Meldungen()[0], "In der Datenbank kommt folgender Wärmeerzeuger:\nMehrfach\nGas 24\n\n \nmehrfach vor.\n"
                              "Überprüfen Sie bitte, ob die richtige Feuerstätte gesetzt wurde.");
    EXPECT_EQ(w->m_dTwVL.GetValue(), 120.0);
    // A one-digit year is the first record's year: no message.
    prompter.Clear();
    w = Gesucht("Mehrfach", "Gas 24", 24.0, "5");
    w->FindInWaermeDb();
    EXPECT_TRUE(Meldungen().empty());

    // No record: the message; texts, fuel and output stay, flag 0, status 2.
    w = Gesucht("Mehrfach", "Gas 24", 25.0, "98");
    w->m_dTwVL.SetValue(99.0);
    w->FindInWaermeDb();
    ASSERT_EQ(Meldungen().size(), 1u);
    EXPECT_EQ(Meldungen()[0], "Folgende Feuerstätte wurde in der Datenbank nicht gefunden:\nMehrfach\nGas 24\n1998\n \n"
                              "Überprüfen Sie bitte, die Schreibweise der Feuerstätte.");
    EXPECT_EQ(w->m_nInDatenbank, 0);
    EXPECT_EQ(w->GetStatus(), kStatusFaulty);
    EXPECT_EQ(w->m_Hersteller.GetValue(), "Mehrfach");
    EXPECT_EQ(w->m_Brennstoff.GetValue(), 0);
    EXPECT_EQ(w->m_dQnVL.GetValue(), 25.0);
    EXPECT_EQ(w->m_dTwVL.GetValue(), 99.0);
    // A later match that succeeds sets the flag again.
    w->m_dQnVL.SetValue(24.0);
    w->FindInWaermeDb();
    EXPECT_EQ(w->m_nInDatenbank, 1);

    // Apostrophes, quotes and brackets in the names stay names.
    prompter.Clear();
    w = Gesucht("L'Atelier \"Or\"", "Typ 'A' [1]", 24.0, "2010");
    w->FindInWaermeDb();
    EXPECT_TRUE(Meldungen().empty());
    EXPECT_EQ(w->m_dTwVL.GetValue(), 130.0);

    // The transfer loader's copy takes the other's keys.
    auto copy = std::make_unique<CWaerme>(structure.get());
    copy->CopyTypeAndFind(*Gesucht("Kessel & Söhne", "Gas 24", 24.0, "2003"));
    EXPECT_EQ(copy->m_dTwVL.GetValue(), 110.0);
    EXPECT_EQ(copy->m_Hersteller.GetValue(), "Kessel & Söhne");
}

TEST_F(WaermeDatenbank, TransferImportOfTheApplianceSection) {
    WriteWaermeDb({Kessel("Kessel & Söhne", "Gas 24", "2003", "110")});
    struct Case {
        std::string brennstoff, brenner;
        int nummer;
    };
    const Case cases[] = {{"Erdgas", "ohne Gebläse", 1},       {"Erdgas", "mit Gebläse", 0},
                          {"Stadtgas", "ohne Gebläse", 1},     {"Flüssiggas/-Luftgemisch", "ohne Gebläse", 5},
                          {"Flüssiggas/-Luftgemisch", "", 4},  {"Heizöl", "ohne Gebläse", 6},
                          {"Holz", "", 11},                    {"holz", "", 0},
                          {"Kohle", "ohne Gebläse", 0}};
    // Fuel numbers 1, 4 and 5 are in the cache too.
    BrennstoffCache& cache = BrennstoffDaten();
    for (const auto& [index, number] : {std::pair{4, 1}, std::pair{5, 4}, std::pair{6, 5}}) {
        cache.rows[index] = cache.rows[0];
        cache.rows[index].BRSTNR = number;
        cache.nLastIndex = static_cast<std::int16_t>(std::max<int>(cache.nLastIndex, index));
    }
    const std::filesystem::path file = dir() / "transfer.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brennstoff + "/" + c.brenner);
        // The file is Windows-1252, as other programs write it.
        WriteFile(file, text::Utf8ToCp1252("[Feuerstätte-1]\nHersteller=Fremd\nTyp=X\nBaujahr=99\nQNMAX=25\n"
                                           "QNMIN=8,5\nBrennstoff=" + c.brennstoff + "\nBrennerArt=" + c.brenner +
                                           "\n"));
        auto w = std::make_unique<CWaerme>(structure.get());
        w->m_nNummer = 2;
        w->m_dTwVL.SetValue(333.0);
        w->ReadSchnittstelle(file);
        EXPECT_EQ(w->GetBrennstoffNummer(), c.nummer);
        EXPECT_EQ(w->m_dQnVL.GetValue(), 25.0);
        EXPECT_EQ(w->m_dQnTL.GetValue(), 8.5);
        EXPECT_EQ(w->m_Hersteller.GetValue(), "Fremd");
        EXPECT_EQ(w->m_Baujahr.GetValue(), "99");
        EXPECT_NE(w->m_dTwVL.GetValue(), 333.0);  // the heat generator was reset first
        EXPECT_EQ(w->m_nNummer, 2);  // its place in the system stays
        EXPECT_EQ(w->m_nInDatenbank, 0);  // not in the table
    }
    // "QN" wins over "QNMAX"; a match fills the rest.
    WriteFile(file, text::Utf8ToCp1252("[Feuerstätte-1]\nHersteller=Kessel & Söhne\nTyp=Gas 24\nQN=24\nQNMAX=30\n"
                                       "Brennstoff=Erdgas\n"));
    prompter.Clear();
    auto w = std::make_unique<CWaerme>(structure.get());
    w->ReadSchnittstelle(file);
    EXPECT_EQ(w->m_dQnVL.GetValue(), 24.0);
    EXPECT_EQ(w->m_dTwVL.GetValue(), 110.0);
    EXPECT_EQ(w->m_nInDatenbank, 1);
    EXPECT_TRUE(Meldungen().empty());
}

}  // namespace
}  // namespace kestrel::test
