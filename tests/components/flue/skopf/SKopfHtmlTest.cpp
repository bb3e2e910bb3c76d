// The head's result page: the summary, the value rows and their numbers, the
// blocks of single occupancy and of multiple occupancy. Expected texts are
// written out from the page's formats; the numbers are worked by hand.

#include "components/flue/skopf/SKopf.h"
#include "foundation/app/ProcessValues.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

#include <cctype>

namespace kestrel::test {
namespace {

// The structure as the page reads it: secondary-air device and the
// multiple-occupancy grids.
class HtmlAufbau : public FakeAbschnittAufbau, public IAufBauEMehrfach {
public:
    bool HatNebenluft() const override { return nebenluft; }
    bool IsUeberdruck() const override { return ueberdruck; }
    // Occupancies below belegungen are in use and report waermeAnzahl places; the others report 0.
    // The tests use this to provide five occupancies while one is occupied.
    int GetWaermeerzeugerAnzahl(int belegung) const override { return belegung < belegungen ? waermeAnzahl : 0; }
    // Excludes the first place of the first occupancy in a single grid. The preset of -1 for the
    // grid matches none of the indices used, so nothing is excluded until a test asks for it.
    bool IsAusgeschlossen(int raster, int belegung, int platz) const override {
        return raster == ausgeschlossenRaster && belegung == 0 && platz == 0;
    }
    bool nebenluft = false;
    int ausgeschlossenRaster = -1;
};

// Counts occurrences that do not overlap, because the search goes on behind the whole match. The
// searched part must not be empty: the position would then stop advancing.
std::size_t Anzahl(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++n;
    return n;
}

const std::string kSummeLeer =
    "<table cellspacing=\"1\" cellpadding=\"0\" border=\"0\" ><tr><td colspan=\"2\" class=\"kopfzeile\">"
    "Funktionsnachweis</td></tr><tr><td>Druckbedingung</td><td class=\"erfuellt\"></td></tr><tr><td>"
    "Temperaturbedingung</td><td class=\"erfuellt\"></td></tr></table>";

class SKopfHtmlTest : public AbschnittTest {
protected:
    void SetUp() override {
        AbschnittTest::SetUp();
        // The page and the lines of single occupancy are expected with a decimal comma, so the
        // separator is fixed here for every test.
        SetDecimalSeparator(",");
        kopf.SetAufBau(&aufbau);
        kopf.SetDokument(&doc);
    }
    void TearDown() override {
        // The calculated flag is set through a free function and not through the head, so it would
        // outlast the test object if it were not reset.
        SetCalculatedFlag(0);
        AbschnittTest::TearDown();
    }
    CErgebnis& Fall(int code, double pz, double pze) {
        auto r = std::make_unique<CErgebnis>();
        r->m_nBetriebsfall = code;
        r->m_dPz = pz;
        r->m_dPze = pze;
        // Marks the result as having no Tirb. Rows for that temperature then stay out unless a
        // test enters a value.
        r->m_dTirb = CErgebnis::kKeineTirb;
        // The tests hold on to the returned reference while adding further results and write
        // through it afterwards, so a stored result has to keep its place.
        return kopf.GetErgebnisse().Add(std::move(r));
    }
    // One occupancy in use with `places` fireplaces, five provided.
    CErgebnis_MF& Mehrfach(int places) {
        // The counts and the structure are set up before the result is created and Aufbauen is
        // called. Afterwards the tests can address a place p of the first occupancy as At(0, p).
        SetOccupancyCount(5);
        SetHeatGeneratorsPerOccupancy(places);
        aufbau.belegungen = 1;
        aufbau.waermeAnzahl = places;
        SetMultipleOccupancy(true);
        CErgebnis_MF& mf = kopf.GetErgebnisse().CreateErgebnisMF();
        mf.Aufbauen();
        return mf;
    }
    std::string Seite() {
        std::string html;
        kopf.GetErgebnisHtml(html);
        return html;
    }
    HtmlAufbau aufbau;
    CSKopf kopf;
};

TEST_F(SKopfHtmlTest, ValueRows) {
    // Builds the expected row for label 13004 with an empty first cell, so the cases below vary in
    // the class and the text alone.
    const auto zeile = [](const char* cls, const char* text) {
        return std::string("<tr><td></td><td style=\"width:70px\">P<sub>Z</sub> - P<sub>Ze</sub></td><td class=\"") +
               cls + "\">" + text + "</td></tr>";
    };
    struct Fall {
        double value;
        int verdict;
        const char* unit;
        const char* cls;
        const char* text;
    } const faelle[] = {
        {3.14159, 1, " Pa", "OK", "3,14 Pa"},  {0.004, 0, " Pa", "NOK", "0 Pa"},  {-0.004, -1, " Pa", "std", "0 Pa"},
        {-32.54, 1, " °C", "OK", "-32,5 °C"},  {5.0, 1, " Pa", "OK", "5 Pa"},     {1.23456, 1, " m/s", "OK", "1,235 m/s"},
        {12.3456, -1, " m", "std", "12,3456 m"},
    };
    // The unit decides the decimals: two for Pa, one for °C, three for m/s, while 12.3456 m keeps
    // its four. Trailing zeros go, and a rounded -0.004 shows no minus sign. The verdict is
    // separate from the number: 1, 0 and -1 give OK, NOK and std.
    for (const Fall& f : faelle)
        EXPECT_EQ(CSKopf::HtmlWertZeile("", 13004, f.value, f.verdict, f.unit), zeile(f.cls, f.text)) << f.value;
    // A label by id loses its trailing ":" and nothing else; id 0 is empty.
    EXPECT_NE(CSKopf::HtmlWertZeileById(10279, 13012, 1.0, -1, " °C").find("<td>Grenztemperatur </td>"),
              std::string::npos);
    EXPECT_EQ(CSKopf::HtmlWertZeileById(0, 13004, 5.0, 1, " Pa"), zeile("OK", "5 Pa"));
}

TEST_F(SKopfHtmlTest, CaseTitles) {
    struct Fall {
        int code;
        int einstellwert;
        const char* title;
    } const faelle[] = {
        {1, 0, "Volllast"},          {1, 1, "Einstellwert"}, {2, 0, "Teillast"},
        {9, 0, "Volllast (NL aktiv)"}, {10, 0, "Teillast (NL aktiv)"}, {65, 0, ""},
        {129, 0, "Größter zulässiger Unterdruck"}, {138, 0, "Größter zulässiger Unterdruck"},
    };
    for (const Fall& f : faelle) {
        // The value under key 83 switches the title of code 1 between two texts. It is written for
        // each row, so the 1 of the second row does not carry over.
        document.values[83] = f.einstellwert;
        // In the table 9 = 8 + 1 and 10 = 8 + 2 keep the titles of 1 and 2 with an addition. 129
        // and 138, both above 128, share one title, and 65 has none.
        EXPECT_EQ(CSKopf::BetriebsfallText(f.code), f.title) << f.code;
    }
}

TEST_F(SKopfHtmlTest, BeforeCalculationOnlyTheSummary) {
    // A result is present on purpose: with the calculated flag at 0 its values must not reach the
    // page, and the verdict cells stay empty.
    Fall(1, 20.0, 10.0);
    SetCalculatedFlag(0);
    EXPECT_EQ(Seite(), kSummeLeer);
    SetMultipleOccupancy(true);
    EXPECT_EQ(Seite(), "");  // no multiple-occupancy result yet
    // The created result is enough to turn the empty page into the summary; it needs no tables for
    // that.
    kopf.GetErgebnisse().CreateErgebnisMF();
    EXPECT_EQ(Seite(), kSummeLeer);
}

TEST_F(SKopfHtmlTest, SingleOccupancyBlocks) {
    CErgebnis& voll = Fall(1, 20.004, 10.0);
    voll.m_dPB = 4.0;
    voll.m_dTiob = 60.04;
    voll.m_dTg = 45.0;
    // Code 129 is the partner of the full-load case. It gets no block but supplies the difference
    // 8.5 - 3.0 = 5.5 Pa to the block of code 1.
    CErgebnis& kalt = Fall(129, 3.0, 8.5);
    CErgebnis& teil = Fall(2, 12.0, 9.0);
    teil.m_dTirb = 40.0;
    teil.m_dTg = 45.0;
    // One failed condition in one result is enough: the summary must show the temperature as not
    // fulfilled although the full-load case passes.
    teil.m_bBedingung[CErgebnis::kBedingungTemperatur] = 0;
    (void)kalt;
    SetCalculatedFlag(1);

    std::string html = Seite();
    // Pressure fulfilled by both, temperature failed by the part-load case.
    EXPECT_NE(html.find("<td>Druckbedingung</td><td class=\"erfuellt\">erfüllt</td>"), std::string::npos);
    EXPECT_NE(html.find("<td>Temperaturbedingung</td><td class=\"nichterfuellt\">nicht erfüllt</td>"),
              std::string::npos);
    EXPECT_NE(html.find("<table width=\"100%\" cellspacing=\"1\" cellpadding=\"2\" border=\"0\" >"), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 8), "</table>");
    // Two blocks: the partner has none of its own, it feeds the full-load block.
    EXPECT_EQ(Anzahl(html, "<tr><td colspan=\"3\" class=\"kopfzeile\">Ergebnis</td></tr>"), 2u);
    EXPECT_EQ(Anzahl(html, "class=\"kopfzeile\">Größter"), 0u);
    // 20.00 - 10.00; 20.00 - 4.00; partner 8.50 - 3.00; 60.0 - 45.0; part-load Tirb 40.0 - 45.0.
    EXPECT_NE(html.find("P<sub>Z</sub> - P<sub>Ze</sub></td><td class=\"OK\">10 Pa"), std::string::npos);
    EXPECT_NE(html.find("P<sub>Z</sub> - P<sub>B</sub></td><td class=\"OK\">16 Pa"), std::string::npos);
    // The count of one matters more than the number, since the partner's row must not turn up
    // again in the part-load block.
    EXPECT_EQ(Anzahl(html, "P<sub>Zemax</sub> - P<sub>Zmax</sub></td><td class=\"OK\">5,5 Pa"), 1u);
    EXPECT_NE(html.find("T<sub>iob</sub> - T<sub>g</sub></td><td class=\"OK\">15 °C"), std::string::npos);
    EXPECT_NE(html.find("T<sub>irb</sub> - T<sub>g</sub></td><td class=\"NOK\">-5 °C"), std::string::npos);
    EXPECT_EQ(Anzahl(html, "T<sub>irb</sub>"), 2u);  // difference and value row of the part-load case only
    EXPECT_LT(html.find(">Volllast<"), html.find(">Teillast<"));
    EXPECT_EQ(Anzahl(html, "Iterationen"), 0u);

    // A secondary-air device reverses the blocks; "Statistik" adds three rows each.
    aufbau.nebenluft = true;
    // The profile is changed between two calls of Seite on the same results, so the page has to
    // read the switch when it is built.
    WriteMainProfile("[Global]\nStatistik=1\n");
    html = Seite();
    EXPECT_GT(html.find(">Volllast<"), html.find(">Teillast<"));
    EXPECT_EQ(Anzahl(html, "Iterationen"), 2u);
    EXPECT_EQ(Anzahl(html, "DIN-Flag"), 2u);

    // Overpressure: the symbols of overpressure and the negated pressures.
    aufbau.ueberdruck = true;
    html = Seite();
    // The sign change keeps the verdict: -10 - (-20) is again 10 Pa, while the single value is
    // shown as -20 Pa. The row with PB disappears under overpressure.
    EXPECT_NE(html.find("P<sub>ZOe</sub> - P<sub>ZO</sub></td><td class=\"OK\">10 Pa"), std::string::npos);
    EXPECT_NE(html.find("<td>vorhand. Überdruck Abgaseinführung </td><td style=\"width:70px\">P<sub>ZO</sub></td>"
                        "<td class=\"std\">-20 Pa"),
              std::string::npos);
    EXPECT_EQ(Anzahl(html, "P<sub>Z</sub> - P<sub>B</sub>"), 0u);
}

TEST_F(SKopfHtmlTest, MultipleOccupancy) {
    CErgebnis_MF& mf = Mehrfach(2);
    // Place 1: mWc short by 1 mg/s; place 2: no solution in the full-load table.
    CErgebnisZelle& a = mf.Tabelle(0).At(0, 0);
    // The page takes the second value less the first as the mass flow difference: 0.010000 -
    // 0.010001 kg/s = -0.001 g/s. The pressure difference is the third less the fifth, 12 - 2 = 10
    // Pa.
    a.m_dWert = {0.010001, 0.010000, 12.0, 0.0, 2.0};
    // An invalid cell gets one line with the note in place of its value rows, so the place's label
    // is expected once.
    mf.Tabelle(0).At(0, 1).m_bGueltig = 0;
    mf.m_Temperatur[0].m_dWert[0] = 50.0;
    mf.m_Temperatur[0].m_dWert[1] = 45.04;
    // -999 stands for a temperature that was not determined; the second row is then left out and a
    // single occupancy line remains.
    mf.m_Temperatur[1].m_dWert[0] = -999.0;
    // The selection names the table index to show. The blocks whose index is not set are omitted,
    // which the check for single operation relies on.
    kopf.SetAuswahl(0, 0);
    SetCalculatedFlag(1);

    const std::string html = Seite();
    EXPECT_NE(html.find("<td>Druckbedingung</td><td class=\"nichterfuellt\">nicht erfüllt</td>"), std::string::npos);
    EXPECT_NE(html.find("class=\"kopfzeile\">Druckbedingung : alle Wrz. Volllast</td>"), std::string::npos);
    // -0.001 g/s rounds to 0, the verdict is not rounded.
    EXPECT_NE(html.find("<tr><td>Feuerstätte 1.1</td><td style=\"width:70px\">m<sub>Wc</sub> - m<sub>W</sub></td>"
                        "<td class=\"NOK\">0 g/s</td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("P<sub>Z</sub> - P<sub>B</sub></td><td class=\"OK\">10 Pa"), std::string::npos);
    EXPECT_NE(html.find("<tr><td>Feuerstätte 1.2</td><td colspan=\"2\" class=\"NOKINFO\">keine rechnerische "
                        "Lösung!</td></tr>"),
              std::string::npos);
    EXPECT_EQ(Anzahl(html, "Feuerstätte 1.2"), 1u);
    EXPECT_EQ(Anzahl(html, "Einzelbetrieb"), 0u);  // blocks without an index are left out
    // One valid temperature row: 50.0 - 45.0.
    EXPECT_EQ(Anzahl(html, "Belegung "), 1u);
    EXPECT_NE(html.find("<td>Belegung 1</td><td style=\"width:70px\">T<sub>iob</sub> - T<sub>g</sub></td>"
                        "<td class=\"OK\">5 °C</td>"),
              std::string::npos);

    // An excluded fireplace is left out of its block.
    aufbau.ausgeschlossenRaster = 0;
    // The page is built anew from the same results. The exclusion is asked from the structure at
    // that moment, and the failing first place disappears.
    EXPECT_EQ(Anzahl(Seite(), "Feuerstätte 1.1"), 0u);
}

TEST_F(SKopfHtmlTest, SingleOperationStatisticsCountDown) {
    WriteMainProfile("[Global]\nStatistik=1\n");
    CErgebnis_MF& mf = Mehrfach(2);
    // The round counts serve as marks: each number tells which statistics entry was printed.
    for (int rounds : {11, 22, 33}) {
        mf.m_Statistik.push_back(std::make_unique<CErgebnisStat>());
        mf.m_Statistik.back()->m_nRunden = rounds;
    }
    kopf.SetAuswahl(2, 2);
    SetCalculatedFlag(1);
    // Reports which marks are on the page, joined in the order of this loop. The result says
    // nothing about the order in which the page prints them.
    const auto runden = [](const std::string& html) {
        std::string found;
        for (const char* n : {"11", "22", "33"})
            if (html.find("Iterationen</td><td class=\"std\">" + std::string(n) + "</td>") != std::string::npos)
                found += n;
        return found;
    };
    // Selection 2 gives the first place entry 2 and the second place entry 1, so 33 and 22 appear.
    // If the first place is excluded, the second one takes entry 2 and 33 alone is left.
    EXPECT_EQ(runden(Seite()), "2233");  // index 2 then 1
    aufbau.ausgeschlossenRaster = 2;     // the excluded fireplace takes no index
    EXPECT_EQ(runden(Seite()), "33");
    WriteMainProfile("[Global]\nStatistik=0\n");
    EXPECT_EQ(runden(Seite()), "");
}

// --- Value lines ---------------------------------------------------------------------------------

std::vector<ValueLine> Zeilen(CSKopf& kopf, int start, int selector, std::string first = {}) {
    std::vector<ValueLine> lines;
    int cursor = start;
    ValueLine line;
    line.label = std::move(first);
    // GetValueLine moves the cursor itself and ends the listing by returning false. The cap of 200
    // lines keeps a listing that does not end from hanging the test.
    while (kopf.GetValueLine(cursor, line, selector, 0) && lines.size() < 200) {
        lines.push_back(line);
        // Every further line starts empty, so text left over from the previous line cannot pass
        // for a new one. The caller's first label applies to the first call alone.
        line = ValueLine{};
    }
    return lines;
}

std::vector<std::string> Texte(const std::vector<ValueLine>& lines) {
    std::vector<std::string> texts;
    // Lines without a label are spacers inside a group. They count in the raw listing but are
    // dropped here.
    for (const ValueLine& l : lines)
        if (!l.label.empty()) texts.push_back(l.label + "|" + l.value + "|" + l.unit);
    return texts;
}

TEST_F(SKopfHtmlTest, SetValueTitleUnderTheFanRule) {
    Fall(9, 20.0, 18.0);
    SetCalculatedFlag(1);
    const auto titel = [&] {
        // The prefix up to and including the @ has nine characters, so the title is what stands
        // between it and the first bar.
        for (const std::string& t : Texte(Zeilen(kopf, 0, 0)))
            if (t.rfind("Pz - Pze@", 0) == 0) return t.substr(9, t.find('|') - 9);
        return std::string();
    };
    EXPECT_EQ(titel(), "Volllast/Einstellwert/NLV");
    struct DinSauger : FakeSauger {
        bool IsDin18160() const override { return true; }
    } sauger;
    doc.sauger = &sauger;
    EXPECT_EQ(titel(), "Volllast/Einstellwert/NLV");  // the fan is not in use
    // The fan's own property is not sufficient: the title changes once the document also says that
    // the fan is in use.
    document.values[DocKey::kFanInUse] = 1;
    EXPECT_EQ(titel(), "DIN18160-1 (S.47,A.11.2)/NLV");
    // The fan is a local object and ends with this test, while the document belongs to the
    // fixture, so the pointer is taken back.
    doc.sauger = nullptr;
}

TEST_F(SKopfHtmlTest, SingleOccupancyValueLines) {
    // Pze is above Pz to make the difference negative: 20.00 - 25 = -5.00 Pa.
    CErgebnis& voll = Fall(1, 20.004, 25.0);
    voll.m_dTiob = 60.04;
    voll.m_dTg = 45.0;
    voll.m_dPB = 4.0;
    CErgebnis& teil = Fall(2, 12.0, 9.0);
    teil.m_dTiob = 40.0;
    teil.m_dTg = 45.04;
    teil.m_dTirb = 50.0;
    EXPECT_TRUE(Zeilen(kopf, 0, 0).empty());  // no current calculation
    SetCalculatedFlag(1);

    const std::vector<ValueLine> lines = Zeilen(kopf, 0, 0);
    // Groups 0 and 1 of seven lines each, group 2 one empty line, group 3 ends.
    EXPECT_EQ(lines.size(), 15u);
    const std::vector<std::string> expected = {
        "Pz - Pze|-5,00|Pa",         "Pz - PB |16,00|Pa", "Tiob - Tg|15,00|°C",
        "Pz - Pze@Teillast|3,00|Pa", "Pz - PB |12,00|Pa", "Tiob - Tg|-5,00|°C", "Tirb - Tg|5,00|°C",
    };
    EXPECT_EQ(Texte(lines), expected);
    // Negative differences wrote the verdict texts the export reads.
    EXPECT_EQ(voll.m_strErfuellt[CErgebnis::kTextDruck], "nein");
    EXPECT_NE(voll.m_strErfuellt[CErgebnis::kTextTemperatur], "nein");
    EXPECT_EQ(teil.m_strErfuellt[CErgebnis::kTextTemperatur], "nein");
    EXPECT_NE(teil.m_strErfuellt[CErgebnis::kTextDruck], "nein");

    // Cursor -1: lines 100 to 109 of the selector's result, then the end.
    teil.m_dPzmin = 1.5;
    // With the start at -1 the selector picks the result, here the second one added. Tg shows that
    // the value is rounded before it is formatted: 45.04 becomes 45.0 and is printed as 45,00.
    const std::vector<std::string> werte = Texte(Zeilen(kopf, -1, 1));
    ASSERT_EQ(werte.size(), 10u);
    EXPECT_EQ(werte[0], "Tiob|40,00|°C");
    EXPECT_EQ(werte[2], "Tg|45,00|°C");
    EXPECT_EQ(werte[3], "Pz|12,00|Pa");
    EXPECT_EQ(werte[6], "Pzmin|1,50|Pa");
    EXPECT_EQ(werte[9].substr(0, 5), "RhoL|");
    EXPECT_TRUE(Zeilen(kopf, -1, 7).empty());  // no result 7

    // Two listings interleaved keep their own places.
    int a = 0;
    int b = -1;
    ValueLine la;
    ValueLine lb;
    ASSERT_TRUE(kopf.GetValueLine(a, la, 0, 0));
    ASSERT_TRUE(kopf.GetValueLine(b, lb, 0, 0));
    ASSERT_TRUE(kopf.GetValueLine(a, la, 0, 0));
    ASSERT_TRUE(kopf.GetValueLine(b, lb, 0, 0));
    EXPECT_EQ(la.label, "Pz - PB ");
    EXPECT_EQ(lb.label, "Tob");
}

TEST_F(SKopfHtmlTest, MultipleOccupancyValueLines) {
    CErgebnis_MF& mf = Mehrfach(2);
    // Mass flow: 0.012 - 0.010 kg/s = 2.00 g/s, listed by selector 0. Pressure: 15.0 - 2.5 = 12.50
    // Pa, listed by selector 12 from the same cell.
    mf.Tabelle(0).At(0, 0).m_dWert = {0.010, 0.012, 15.0, 0.0, 2.5};
    mf.Tabelle(0).At(0, 1).m_bGueltig = 0;
    mf.m_Temperatur[0].m_dWert = {50.0, 45.04, 0, 0, 0, 0};
    mf.m_Temperatur[1].m_dWert = {40.0, 45.0, 0, 0, 0, 0};
    SetCalculatedFlag(1);

    const std::vector<std::string> masse = Texte(Zeilen(kopf, 0, 0));
    // These lines put the number into the label, with a decimal point despite the comma set in
    // SetUp. A trailing minus in the unit field marks a line that fails, including a cell without
    // a solution.
    EXPECT_EQ(masse, (std::vector<std::string>{"B1.1 : 2.00 ||", "B1.2 :   *  ||-"}));
    // The verdict belongs to the listing walked last, so it has to be asked directly after it and
    // before the next one begins.
    EXPECT_FALSE(kopf.IsNachweisErfuellt());
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 12))[0], "B1.1 : 12.50 ||");
    EXPECT_TRUE(Zeilen(kopf, 0, 1).empty());  // a block that was not calculated
    // 50.0 - 45.04 and 40.0 - 45.0, one call per row (5 + 3 rows).
    const std::vector<ValueLine> t = Zeilen(kopf, 0, 5);
    EXPECT_EQ(t.size(), 8u);
    EXPECT_EQ(Texte(t), (std::vector<std::string>{"B1 : 5.0 ||", "B2 : -5.0 ||-"}));
    EXPECT_FALSE(kopf.IsNachweisErfuellt());
    mf.m_Temperatur[1].m_dWert[0] = 46.0;
    // The listing is run for its verdict alone. With 46.0 against 45.0 the second row turns
    // positive, and the earlier failure must not stick.
    Texte(Zeilen(kopf, 0, 5));
    EXPECT_TRUE(kopf.IsNachweisErfuellt());
    // Wet operation inside: only the last row of the unbroken run from row 0.
    aufbau.feucht = true;
    // The row for B2 shows 46.0 - 45.0 = 1.0. The 5.0 of the first row is met but no longer
    // listed.
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 5)), (std::vector<std::string>{"B2 : 1.0 ||"}));
    // The slenderness reserve: the second value less the first, one line.
    mf.m_dWertA = 20.0;
    mf.m_dWertB = 25.3;
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 7)), (std::vector<std::string>{"S : 5.3 ||"}));
    mf.m_dWertB = 19.0;
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 7)), (std::vector<std::string>{"S : -1.0 ||-"}));
    EXPECT_FALSE(kopf.IsNachweisErfuellt());
}

// One valid cell below its requirement fails the verdict by itself: the
// mass flow short of its nominal one, the draught short of the room's need.
TEST_F(SKopfHtmlTest, MultipleOccupancyOneNegativeCellFails) {
    CErgebnis_MF& mf = Mehrfach(2);
    mf.Tabelle(0).At(0, 0).m_dWert = {0.012, 0.010, 15.0, 0.0, 2.5};
    mf.Tabelle(0).At(0, 1).m_dWert = {0.010, 0.012, 15.0, 0.0, 2.5};
    SetCalculatedFlag(1);
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 0)), (std::vector<std::string>{"B1.1 : -2.00 ||-", "B1.2 : 2.00 ||"}));
    EXPECT_FALSE(kopf.IsNachweisErfuellt());
    // Now the mass flow is met with 2.00 g/s while the draught is short: 2.0 - 2.5 = -0.50 Pa. The
    // verdict therefore changes between selector 0 and selector 12 on unchanged data.
    mf.Tabelle(0).At(0, 0).m_dWert = {0.010, 0.012, 2.0, 0.0, 2.5};
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 0)), (std::vector<std::string>{"B1.1 : 2.00 ||", "B1.2 : 2.00 ||"}));
    EXPECT_TRUE(kopf.IsNachweisErfuellt());
    EXPECT_EQ(Texte(Zeilen(kopf, 0, 12))[0], "B1.1 : -0.50 ||-");
    EXPECT_FALSE(kopf.IsNachweisErfuellt());
}

// --- Printed proof ---------------------------------------------------------------------------------

std::vector<std::string> Gedruckt(const AusgabeZeilen& lines) {
    std::vector<std::string> texts;
    for (const auto& l : lines) {
        // The line's kind comes first, followed by its first seven columns. The running number is
        // kept in another column and is checked separately.
        std::string t = std::to_string(l->m_nArt);
        for (int c = 0; c < 7; ++c) {
            std::string v = l->m_Spalte[static_cast<std::size_t>(c)];
            // Numbers come as compact texts padded to their width; the padding is not at issue here.
            const bool zahl = !v.empty() && (std::isdigit(static_cast<unsigned char>(v[0])) ||
                                             (v[0] == '-' && v.size() > 1 && std::isdigit(static_cast<unsigned char>(v[1]))));
            // Padding is cut from numbers alone. Text columns keep theirs, which is why the
            // expected headings contain trailing blanks.
            if (zahl) v.erase(v.find_last_not_of(' ') + 1);
            t += "|" + v;
        }
        texts.push_back(t);
    }
    return texts;
}

TEST_F(SKopfHtmlTest, PrintedProof) {
    AusgabeZeilen lines;
    int counter = 3;
    Fall(1, 20.0, 10.0);
    // For single occupancy the call must leave both the list and the counter as they were.
    kopf.Print(lines, counter, 0);
    EXPECT_TRUE(lines.empty());  // single occupancy prints no proof lines
    EXPECT_EQ(counter, 3);

    CErgebnis_MF& mf = Mehrfach(3);
    mf.Tabelle(0).At(0, 0).m_dWert = {0.010, 0.0125, 15.0, 0.0, 2.5};
    // A negative first value takes the place out of the block altogether, so the full-load block
    // goes from fireplace 1.1 straight to 1.3.
    mf.Tabelle(0).At(0, 1).m_dWert = {-1.0, 0.0, 0.0, 0.0, 0.0};  // left out
    mf.Tabelle(0).At(0, 2).m_dWert = {0.004, 0.0, 0.0, 0.0, 0.0};
    // An invalid cell is still printed. Its first value appears as 4 g/s, the computed columns get
    // dashes, and the star points to the note at the end.
    mf.Tabelle(0).At(0, 2).m_bGueltig = 0;
    mf.Tabelle(1).At(0, 2).m_bGueltig = 0;
    mf.m_Temperatur[2].m_dWert[0] = -999.0;
    // Both tables are selected, which gives the proof its two blocks, maximum output first and
    // minimum output second.
    kopf.SetAuswahl(0, 0);
    kopf.SetAuswahl(1, 1);
    kopf.PrintNachweis(counter, 0, lines);
    // The proof takes one number: the counter goes from 3 to 4, and its lines carry that number as
    // 04.
    EXPECT_EQ(counter, 4);
    const std::vector<std::string> t = Gedruckt(lines);
    const std::vector<std::string> expected = {
        "0|Funktionsnachweis||||||",
        "0|Druckbedingung|mtat  |m    |mtat-m |erfüllt||",
        "0|Unterdruck gegenüber Aufstellraum|Pz    |PB    |Pz - PB |||",
        "1| |Alle Feuerstätten bei max. Leistung|||||",
        "0|Feuerstätte 1.1|12,5|10|2,5|ja||g/s",
        "0||15|2,5|12,5|ja||Pa",
        "0|Feuerstätte 1.3|-|4|-|*||g/s",
        "0||-|-|-|*||Pa",
        "1| |Alle Feuerstätten bei min. Leistung|||||",
        "0|Feuerstätte 1.1|0|0|0|ja||g/s",
        "0||0|0|0|ja||Pa",
        "0|Feuerstätte 1.2|0|0|0|ja||g/s",
        "0||0|0|0|ja||Pa",
        "0|Feuerstätte 1.3|-|0|-|*||g/s",
        "0||-|-|-|*||Pa",
        "0| ||||||",
        "1| |Funktionstechnische Bewertung|||||",
        "0|Druckbedingung|nein|||||erfüllt",
        "0|Temperaturbedingung|entfällt|||||erfüllt",
        "0| ||||||",
        "3|Die Bedingungen nach EN 13384 Teil 2 sind NICHT erfüllt !||||||",
        "0| ||||||",
        "2|*) Für diese Betriebszustände ist eine Berechnung nach EN 13384 Teil 2 nicht möglich !||||||",
        "0| ||||||",
    };
    EXPECT_EQ(t, expected);
    for (const auto& l : lines) EXPECT_EQ(l->m_Spalte[CAusgabeZeile::kNummer].substr(0, 2), "04");
}

// The printed proof with every pressure cell met and one section's inner
// wall below its limit: the temperature condition and the whole proof fail.
TEST_F(SKopfHtmlTest, PrintedProofFailsOnOneColdSection) {
    CErgebnis_MF& mf = Mehrfach(2);
    for (int c = 0; c < 2; ++c) {
        mf.Tabelle(0).At(0, c).m_dWert = {0.010, 0.0125, 15.0, 0.0, 2.5};
        mf.Tabelle(1).At(0, c).m_dWert = {0.004, 0.005, 8.0, 0.0, 1.0};
    }
    mf.m_Temperatur[0].m_dWert = {50.0, 45.0, 0, 0, 0, 0};
    // 44.9 - 45.0 is short by 0.1 and is the one condition not met. The first row passes with 5.0,
    // so an evaluation that stopped there would miss it.
    mf.m_Temperatur[1].m_dWert = {44.9, 45.0, 0, 0, 0, 0};
    kopf.SetAuswahl(0, 0);
    kopf.SetAuswahl(1, 1);
    // Mehrfach has set the structure to one occupancy in use, so this has to come after it. With
    // two in use, the row with the low temperature belongs to an occupied one.
    aufbau.belegungen = 2;
    AusgabeZeilen lines;
    int counter = 0;
    kopf.PrintNachweis(counter, 0, lines);
    std::string druck, temperatur, satz;
    for (const auto& l : lines) {
        // The heading of the pressure table starts with the same word but has text in the third
        // column. Requiring that column to be empty selects the line of the final evaluation.
        if (l->m_Spalte[0] == "Druckbedingung" && l->m_Spalte[2].empty()) druck = l->m_Spalte[1];
        if (l->m_Spalte[0] == "Temperaturbedingung" && l->m_Spalte[2].empty()) temperatur = l->m_Spalte[1];
        if (l->m_Spalte[0].find("Die Bedingungen") == 0) satz = l->m_Spalte[0];
    }
    // The pressure condition must stay fulfilled, which shows that the negative closing sentence
    // comes from the temperature alone.
    EXPECT_EQ(druck, "ja");
    EXPECT_EQ(temperatur, "nein");
    EXPECT_EQ(satz, "Die Bedingungen nach EN 13384 Teil 2 sind NICHT erfüllt !");
}

}  // namespace
}  // namespace kestrel::test
