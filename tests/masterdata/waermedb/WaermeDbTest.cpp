// The heat-generator database's search, its maintenance runs and its info
// texts on the small tables of the page's tests: the filter of the criteria,
// the search dialog driven as a user does, duplicates, the plausibility
// check, the export, the info panel and the manufacturer's address.
#include "tests/dialogs/waerme/WaermeTabellen.h"

#include "masterdata/waermedb/DlgHrstInfo.h"
#include "masterdata/waermedb/DlgWrzSuche.h"
#include "masterdata/waermedb/WrzInfo.h"
#include "masterdata/waermedb/WrzSuche.h"
#include "foundation/util/Paths.h"
#include "platform/text/Cp1252.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <fstream>
#include <sstream>

namespace kestrel::test {
namespace {

class WaermeDbTest : public WaermeDatenbankTest {
protected:
    CWaermeDBTable& W() { return *tabellen->WaermeDB(); }
    // Appends a record to the open table.
    std::uint32_t Neu(const Satz& satz) {
        dbase::DbTable* t = W().Table();
        EXPECT_EQ(t->appendBlank(), dbase::DbStatus::Ok);
        for (const auto& [name, value] : satz) EXPECT_EQ(t->field(name)->assign(value), 0) << name;
        EXPECT_EQ(t->flush(), 0);
        return t->recordNumber();
    }
    bool Geloescht(std::uint32_t r) { return W().Go(r) == dbase::DbStatus::Ok && W().Table()->deleted(); }
    static std::string Lies(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static Satz Kessel(const char* hersteller, const char* typ, const char* wrznr) {
        return {{"HERSTELLER", hersteller}, {"TYP", typ}, {"BRST", "1"}, {"QN", "20"}, {"M", "0.01"},
                {"TW", "150"},         {"PW", "5"},  {"WRZNR", wrznr}, {"CO2", "9"}, {"ETA", "92"}, {"BETA", "0.95"}};
    }
};

// The criteria as dBase filter: output put in order, the default output
// clauses, the open fireplace, the sound key of a type, names quoted.
TEST_F(WaermeDbTest, FilterOfTheCriteria) {
    struct Fall {
        WrzSuchKriterien k;
        std::string filter;
        double von, bis;
    };
    WrzSuchKriterien umgekehrt;
    umgekehrt.von = 10;
    umgekehrt.bis = 5;
    WrzSuchKriterien nurVon;
    nurVon.von = 10;
    WrzSuchKriterien kamin;
    kamin.offenerKamin = true;
    kamin.von = 10;
    WrzSuchKriterien typ;
    typ.typ = "Kessel";
    WrzSuchKriterien teil = typ;
    teil.typModus = 1;
    WrzSuchKriterien alles;
    alles.hersteller = "O'Brien";
    alles.brst = 5;
    alles.baujahr = "2020";
    alles.brennwert = true;
    for (Fall& f : std::vector<Fall>{
             {umgekehrt, "DELETED()=.F. .and. Qn >= 5.000000 .and. Qn <= 10.000000", 5, 10},
             {nurVon, "DELETED()=.F. .and. Qn >= 10.000000 .and. Qn <= 10.000000", 10, 10},
             {{}, "DELETED()=.F. .and. Qn > 0", 0, 0},
             {kamin, "DELETED()=.F. .and. Qn = 0", 10, 0},
             {typ, "DELETED()=.F. .and. Qn > 0 .and. (TYP='Kessel' .or. (TYPSOUND>='K740' .and. TYPSOUND<='K749'))", 0, 0},
             {teil, "DELETED()=.F. .and. Qn > 0", 0, 0},
             {alles, "DELETED()=.F. .and. Hersteller = \"O'Brien\" .and. Brst = 5 .and. Qn > 0 .and. Baujahr = '2020'"
                     " .and. PwuFlag = 1", 0, 0}}) {
        SCOPED_TRACE(f.filter);
        EXPECT_EQ(WrzSuchFilter(f.k), f.filter);
        EXPECT_EQ(f.k.von, f.von);
        EXPECT_EQ(f.k.bis, f.bis);
    }
    EXPECT_TRUE(OhneKriterien({}));
    EXPECT_TRUE(OhneKriterien(kamin) == false);
    EXPECT_FALSE(OhneKriterien(typ));
}

// The user's search: output from 30 to 20 is put in order and finds the
// one boiler in that range; no criteria asks 10824 first; a row deleted in
// the dialog is taken over as no record.
TEST_F(WaermeDbTest, SearchDialogAsAUserDrivesIt) {
    CdlgWrzSuche d;
    ShowActive(d);
    EXPECT_EQ(d.Brennstoffe()->currentText(), QString::fromStdString(LoadString(10780)));
    EXPECT_EQ(d.Hersteller()->itemText(0), "----- " + QString::fromStdString(LoadString(10780)));
    prompter.Answer(MsgAnswer::No);
    Klick(&d, 1239);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10824u);
    EXPECT_EQ(d.Liste()->topLevelItemCount(), 0);

    prompter.Clear();
    for (const auto& [id, text] : {std::pair{1138, "30"}, {1139, "20"}}) {
        d.Feld(id)->setFocus();
        QTest::keyClicks(d.Feld(id), text);
    }
    Klick(&d, 1239);
    EXPECT_TRUE(prompter.Requests().empty());
    EXPECT_EQ(d.Feld(1138)->text(), "20");
    EXPECT_EQ(d.Feld(1139)->text(), "30");
    QTreeWidget* liste = d.Liste();
    ASSERT_EQ(liste->topLevelItemCount(), 2);
    EXPECT_EQ(liste->topLevelItem(0)->text(1), "Turbo 30");
    EXPECT_EQ(liste->topLevelItem(1)->text(1), "Kessel 24");
    EXPECT_EQ(d.Feld(1041)->text(), "2");

    // A record users entered can be deleted here; the deleted row yields 0.
    ASSERT_EQ(W().Go(liste->topLevelItem(1)->data(0, Qt::UserRole).toUInt()), dbase::DbStatus::Ok);
    ASSERT_EQ(W().HAND.AssignBool(true), 0);
    ASSERT_EQ(W().Flush(), 0);
    liste->setCurrentItem(liste->topLevelItem(1));
    ASSERT_TRUE(ui::FindControl(&d, 3)->isVisible());
    SaveScreenshot(d, "CdlgWrzSuche_487_Panel");
    prompter.Answer(MsgAnswer::Yes);
    Klick(&d, 3);
    EXPECT_EQ(prompter.Requests().back().textId, 10011u);
    EXPECT_EQ(liste->topLevelItem(1)->text(1), "*");
    EXPECT_TRUE(d.Geloescht());
    Klick(&d, 1);
    EXPECT_EQ(d.m_nResult, 0);
}

// The maintenance buttons, clicked as a template that shows them would let
// a user: "Export" writes the listed rows into wdbexport.csv of the data
// folder, "Duplikate..." names the twin in wdb_duplikate.txt of the current
// folder and reports the count, "Check..." writes its findings into
// wdbcheck.txt of the data folder.
TEST_F(WaermeDbTest, MaintenanceButtonsWriteTheirFiles) {
    const std::uint32_t zwilling = Neu(Kessel("Zwilling AG", "Z 20", "101"));
    const std::uint32_t behalten = Neu(Kessel("Zwilling AG", "Z 20", "102"));
    CdlgWrzSuche d;
    ShowActive(d);
    for (int id : {1438, 1730, 1778}) EXPECT_FALSE(ui::FindControl(&d, id)->isVisible()) << id;
    for (const auto& [id, text] : {std::pair{1138, "20"}, {1139, "30"}}) {
        d.Feld(id)->setFocus();
        QTest::keyClicks(d.Feld(id), text);
    }
    Klick(&d, 1239);
    QTreeWidget* liste = d.Liste();
    ASSERT_EQ(liste->topLevelItemCount(), 4);
    SaveScreenshot(d, "CdlgWrzSuche_487_Wartung");

    const std::filesystem::path daten = GetDatabasePath("W");
    Klick(&d, 1730);
    const std::string csv = Lies(daten / "wdbexport.csv");
    std::vector<std::string> zeilen;
    for (std::size_t at = 0, next; (next = csv.find("\r\n", at)) != std::string::npos; at = next + 2)
        zeilen.push_back(csv.substr(at, next - at));
    ASSERT_EQ(zeilen.size(), 1u + 4u + 3u);  // header, the listed rows, the footer's three line ends
    EXPECT_EQ(zeilen[0].rfind("Hersteller;Typ;", 0), 0u);
    for (int i = 0; i < 4; ++i) {
        const QTreeWidgetItem* row = liste->topLevelItem(i);
        const std::string anfang = text::Utf8ToCp1252((row->text(0) + ";" + row->text(1) + ";").toStdString());
        EXPECT_EQ(zeilen[static_cast<std::size_t>(i) + 1].rfind(anfang, 0), 0u) << zeilen[static_cast<std::size_t>(i) + 1];
    }

    const std::filesystem::path vorher = std::filesystem::current_path();
    std::filesystem::current_path(dir());
    Klick(&d, 1778);
    std::filesystem::current_path(vorher);
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().back().text, "Anzahl Duplikate: 1");
    EXPECT_TRUE(Geloescht(zwilling));
    EXPECT_FALSE(Geloescht(behalten));
    EXPECT_NE(Lies(dir() / "wdb_duplikate.txt").find("HERSTELLER='Zwilling AG' TYP='Z 20' "), std::string::npos);

    // The fixture's record without any values fails the value check on its output of 0 kW.
    Klick(&d, 1438);
    const std::string befunde = Lies(daten / "wdbcheck.txt");
    EXPECT_EQ(befunde.rfind(std::string(70, '=') + "\r\n", 0), 0u) << befunde.substr(0, 200);
    const std::size_t leer = befunde.find("Brennwert AG, Leer, ");
    ASSERT_NE(leer, std::string::npos) << befunde;
    const std::size_t detail = befunde.find("\r\n", leer) + 2;
    EXPECT_EQ(befunde.compare(detail, 18, text::Utf8ToCp1252("Nennwärmeleistung:")), 0) << befunde.substr(leer, 200);
}

// Duplicates: equal records of other numbers go, the higher record stays
// and names them; one number, or a manufacturer that is only a prefix of
// another, makes none; a deleted record never keeps its live twin out.
TEST_F(WaermeDbTest, DuplicatesOfTheHigherRecord) {
    const std::uint32_t a = Neu(Kessel("ABC", "Zwilling", "101"));
    const std::uint32_t b = Neu(Kessel("ABC", "Zwilling", "102"));
    const std::uint32_t c = Neu(Kessel("ABCD", "Zwilling", "103"));
    const std::uint32_t d1 = Neu(Kessel("ABC", "Gleich", "104"));
    const std::uint32_t d2 = Neu(Kessel("ABC", "Gleich", "104"));
    const std::uint32_t lebend = Neu(Kessel("ABC", "Geist", "105"));
    const std::uint32_t tot = Neu(Kessel("ABC", "Geist", "106"));
    ASSERT_EQ(W().Go(tot), dbase::DbStatus::Ok);
    ASSERT_EQ(W().Table()->deleteRecord(), 0);
    ASSERT_EQ(W().Flush(), 0);
    const std::filesystem::path file = dir() / "wdb_duplikate.txt";
    const std::optional<long> gesamt = WrzDuplikate(W(), file);
    ASSERT_TRUE(gesamt);
    EXPECT_EQ(*gesamt, 1);
    EXPECT_TRUE(Geloescht(a));
    for (std::uint32_t r : {b, c, d1, d2, lebend}) EXPECT_FALSE(Geloescht(r)) << r;
    EXPECT_EQ(Lies(file), "BRST=1 HERSTELLER='ABC' TYP='Zwilling' QN=20.000000 M=0.010000 TW=150.000000 PW=5.000000 "
                          "WRZNR=102 / 101 Duplikate=1\r\n");
}

// The check: a fuel at cache position 1 with CO2 9.0 passes, 9.01 is a
// finding with its CO2 value.
TEST_F(WaermeDbTest, CheckFindsTooMuchCo2) {
    const int brst = BrennstoffDaten().Row(1).BRSTNR;
    for (const auto& [co2, befund] : {std::pair{"9.00", false}, {"9.01", true}}) {
        SCOPED_TRACE(co2);
        Satz s = Kessel("Check GmbH", "Probe", "7");
        s["BRST"] = std::to_string(brst);
        s["CO2"] = co2;
        s["QF"] = "21.7";
        s["DHW"] = "0.13";
        s["BAUJAHR"] = "2020";
        const std::uint32_t r = Neu(s);
        // Only this record: the fixture's are taken out of the run.
        for (std::uint32_t i = 1; i < r; ++i)
            if (W().Go(i) == dbase::DbStatus::Ok && !W().Table()->deleted()) W().Table()->deleteRecord();
        W().Flush();
        const std::filesystem::path file = dir() / "wdbcheck.txt";
        const std::string name = BrennstoffName(brst);
        ASSERT_FALSE(name.empty());
        std::optional<int> n = WrzCheck(W(), file);
        ASSERT_TRUE(n);
        const std::string text = Lies(file);
        // Deleted records are checked as well: only the value findings of
        // the fixture's may show; this record's CO2 finding decides.
        const bool co2Befund = text.find("CO2-Gehalt : 9.01\r\n") != std::string::npos;
        EXPECT_EQ(co2Befund, befund) << text.substr(text.size() > 600 ? text.size() - 600 : 0);
        if (befund) {
            EXPECT_NE(text.find(std::string(70, '=') + "\r\nCheck GmbH, Probe, " + text::Utf8ToCp1252(name) +
                                " (Datensatz:7, Fehler:"),
                      std::string::npos)
                << text;
        }
        ASSERT_EQ(W().Go(r), dbase::DbStatus::Ok);
        W().Table()->deleteRecord();
        W().Flush();
    }
}

// The export of the listed rows: a row deleted in the dialog (number 0) is
// left out; a name with the separator is quoted; the footer closes it.
TEST_F(WaermeDbTest, ExportOfTheListedRows) {
    const std::uint32_t r = Neu(Kessel("Semi;Kolon", "T1", "1"));
    const std::filesystem::path file = dir() / "wdbexport.csv";
    ASSERT_TRUE(WrzExport(W(), {1, 0, r}, file));
    const std::string text = Lies(file);
    std::vector<std::string> zeilen;
    for (std::size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
        zeilen.push_back(text.substr(at, next - at));
    ASSERT_GE(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[0].substr(0, 42), "Hersteller;Typ;Bau/Erfassungsjahr;Brennsto");
    EXPECT_EQ(std::count(zeilen[0].begin(), zeilen[0].end(), ';'), 19);
    EXPECT_EQ(zeilen[1].substr(0, 23), "Brennwert AG;Kessel 24;");
    EXPECT_EQ(zeilen[2].substr(0, 16), "\"Semi;Kolon\";T1;");
    const std::string fuss = text::Utf8ToCp1252("\r\nUnterdruck < 0 Pa bedeuted Überdruck\r\nWerte mit * keine Herstellerangaben\r\n");
    ASSERT_EQ(fuss.size(), 77u);
    EXPECT_EQ(text.substr(text.size() - 77), fuss);
    EXPECT_EQ(zeilen.size(), 3u + 3u);  // header, two rows, the footer's three line ends
}

// The info panel: without part load the part-load texts are empty; a record
// in overpressure mode shows "Pwo" and its overpressure; own records say so.
TEST_F(WaermeDbTest, InfoPanelTexts) {
    Satz druck = Kessel("Brennwert AG", "Druck", "3");
    druck["PWUFLAG"] = "1";
    druck["PW"] = "-40";
    druck["PWU"] = "40";
    druck["DHA"] = "0.2";
    druck["HAND"] = "T";
    const std::uint32_t r = Neu(druck);
    ASSERT_EQ(W().Go(r), dbase::DbStatus::Ok);
    const WrzInfoTexte x = LiesWrzInfo(W());
    EXPECT_EQ(x.druckName, "Pwo");
    EXPECT_EQ(x.voll[5], "40");
    EXPECT_EQ(x.voll[0], "20");
    EXPECT_EQ(x.voll[3], "10");
    for (const std::string& t : x.teil) EXPECT_EQ(t, "");
    EXPECT_TRUE(x.vonHand);
    EXPECT_EQ(x.durchmesser.substr(x.durchmesser.size() - 6), " / 0.2");

    ASSERT_EQ(W().Go(1), dbase::DbStatus::Ok);  // Kessel 24, part load
    const WrzInfoTexte k = LiesWrzInfo(W());
    EXPECT_EQ(k.druckName, "Pw");
    EXPECT_EQ(k.teil[0], "8");
    EXPECT_EQ(k.teil[3], "5");
    EXPECT_FALSE(k.vonHand);
}

// The manufacturer's address: NAME before HERSTELLER, the place line always,
// no lines for empty numbers and addresses.
TEST_F(WaermeDbTest, ManufacturerAddress) {
    CHerstellTable& h = *tabellen->Herstell();
    struct Fall {
        Satz satz;
        std::string text;
    };
    for (const Fall& f : std::vector<Fall>{
             {{{"HERSTELLER", "Ohne Alles"}}, "Ohne Alles\n "},
             {{{"HERSTELLER", "Kurz"}, {"ORT", "Ulm"}}, "Kurz\n Ulm"},
             {{{"HERSTELLER", "Voll"}, {"NAME", "Voll Heiztechnik GmbH"}, {"STRASSE", "Weg 1"}, {"PLZ", "89073"},
               {"ORT", "Ulm"}, {"TEL", "0731 1"}, {"FAX", "0731 2"}, {"EMAIL", "a@b.de"}, {"WWW", "www.b.de"}},
              "Voll Heiztechnik GmbH\nWeg 1\n89073 Ulm\nTel. 0731 1\nFax 0731 2\nEmail a@b.de\nwww.b.de"}}) {
        SCOPED_TRACE(f.text);
        dbase::DbTable* t = h.Table();
        ASSERT_EQ(t->appendBlank(), dbase::DbStatus::Ok);
        for (const auto& [name, value] : f.satz) ASSERT_EQ(t->field(name)->assign(value), 0) << name;
        ASSERT_EQ(t->flush(), 0);
        EXPECT_EQ(HerstellerAdresse(h), f.text);
    }
    CDlgHrstInfo d;
    d.m_nRecord = h.RecordCount();
    ShowActive(d);
    d.Bemerkung()->setPlainText("Liefert auch Pellets.");
    Klick(&d, 1);
    ASSERT_EQ(h.Go(h.RecordCount()), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(h.INFO), "Liefert auch Pellets.");
}

}  // namespace
}  // namespace kestrel::test
