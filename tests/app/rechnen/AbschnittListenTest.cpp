// The listings of the pipe sections of the calculated standard system: the
// value listing (both condition sets), the intermediate results ("%.4f")
// and the printed data. The numbers come from reference/referenz.py
// (function listing), worked out from the standard's formulas without any
// code of the program.

#include "tests/app/rechnen/RechnenTestEnv.h"

#include "foundation/app/KestrelApp.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// Full load (code 1), per section: set 1 (t_m, t_o, rho, w, alpha_i, k),
// set 0 (the same), set 0 (p_r, p_g, p_h).
struct Liste {
    int section;
    double v[15];
};
constexpr Liste kCode1[] = {
    {0, {134.2513, 128.6816, 0.7728, 1.0402, 5.2340, 2.7460, 132.5309, 125.3654, 0.7761, 1.0358, 5.2322, 3.6013, 0.1446,
         -0.0150, 1.7105}},
    {2, {100.6561, 92.5505, 0.8423, 0.9544, 4.4066, 1.4058, 86.6863, 76.5650, 0.8750, 0.9188, 4.3960, 2.1291, 0.5042,
         -0.0219, 9.8037}},
};

double Zahl(const std::string& text) {
    std::string t = text;
    for (char& c : t)
        if (c == ',') c = '.';
    return std::strtod(t.c_str(), nullptr);
}

// The first line from `from` on with that label.
const CAusgabeZeile* Zeile(const AusgabeZeilen& lines, const std::string& label, std::size_t from = 0) {
    for (std::size_t i = from; i < lines.size(); ++i)
        if (lines[i]->m_Spalte[CAusgabeZeile::kBezeichnung] == label) return lines[i].get();
    return nullptr;
}

std::string Spalte(const CAusgabeZeile* line, int column) {
    return line ? line->m_Spalte[static_cast<std::size_t>(column)] : std::string("<keine Zeile>");
}

class AbschnittListen : public RechnenTest {
protected:
    void SetUp() override {
        RechnenTest::SetUp();
        if (HasFatalFailure()) return;
        Baue();
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
    }
    CRohr& Abschnitt(int nr) {
        return nr == 0 ? static_cast<CRohr&>(*doc->GetVerbAt(0)) : static_cast<CRohr&>(*doc->GetSchornAt(nr - 1));
    }
};

// Under positive pressure a chimney section is listed as the vertical
// section of the flue-gas system; the connecting piece keeps its title.
TEST_F(AbschnittListen, UeberdruckNenntDenSenkrechtenAbschnitt) {
    doc->m_AufBau.m_Ueberdruck.SetValue(1);
    for (const auto& [nr, titel] : {std::pair{1, "Senkrechter Abschnitt Abgasanlage"}, std::pair{0, "Verbindungsstück"}}) {
        AusgabeZeilen lines;
        int counter = 0;
        Abschnitt(nr).AusgabeWerte(lines, counter);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], titel);
    }
}

TEST_F(AbschnittListen, WerteBeiderSaetzeNachReferenz) {
    for (const Liste& ref : kCode1) {
        SCOPED_TRACE(ref.section);
        CRohr& r = Abschnitt(ref.section);
        AusgabeZeilen lines;
        int counter = 4;
        r.AusgabeWerte(lines, counter);
        EXPECT_EQ(counter, 5);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kInfoZeile);
        EXPECT_EQ(lines[0]->m_Spalte[0], ref.section == 0 ? "Verbindungsstück" : "Schornstein");
        EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kNummer].substr(0, 3), "05.");
        // Two headings, 25 flue-gas rows and 7 pressure lines per step.
        const std::size_t steps = r.Zustaende1().size();
        ASSERT_EQ(steps, 4u);
        EXPECT_EQ(lines.size(), 1 + 34 * steps);
        EXPECT_NE(lines[1]->m_Spalte[0].find("Temperatur bei Beharrung/fehlende Beharrung  ("), std::string::npos);

        // Temperatures are shown to 1/10 K, the other values to their unit's decimals.
        const struct {
            const char* label;
            int index;
            double tolerance;
        } rows[] = {
            {"mittlere Abgastemperatur", 0, 0.06}, {"Austrittstemperatur", 1, 0.06},
            {"mittlere Dichte", 2, 0.002},         {"mittlere Abgasgeschwindigkeit", 3, 0.002},
            {"Wärmeübergangskoeffizient, innen", 4, 0.01}, {"Wärmedurchgangskoeffizient", 5, 0.01},
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.label);
            const CAusgabeZeile* line = Zeile(lines, row.label);
            EXPECT_NEAR(Zahl(Spalte(line, CAusgabeZeile::kWert1)), ref.v[row.index], row.tolerance);
            EXPECT_NEAR(Zahl(Spalte(line, CAusgabeZeile::kWert1 + 1)), ref.v[row.index + 6], row.tolerance);
        }
        const struct {
            const char* label;
            double value;
        } druecke[] = {
            {"Widerstandsdruck Reibung u. Form.", ref.v[12]},
            {"Druckänd. durch Geschwind.änderung", ref.v[13]},
            {"Ruhedruck", ref.v[14]},
        };
        for (const auto& d : druecke) {
            SCOPED_TRACE(d.label);
            const CAusgabeZeile* line = Zeile(lines, d.label);
            EXPECT_NEAR(Zahl(Spalte(line, CAusgabeZeile::kWert1)), d.value, 0.006);
            EXPECT_EQ(Spalte(line, CAusgabeZeile::kWert1 + 1), "");
            EXPECT_EQ(Spalte(line, CAusgabeZeile::kEinheit), "Pa");
        }
        // The computed draught: static draught less resistance pressure, each as listed.
        const double ph = Zahl(Spalte(Zeile(lines, "Ruhedruck"), CAusgabeZeile::kWert1));
        const double pr = Zahl(Spalte(Zeile(lines, "Widerstandsdruck"), CAusgabeZeile::kWert1));
        EXPECT_NEAR(Zahl(Spalte(Zeile(lines, "notwendiger Förderdruck"), CAusgabeZeile::kWert1)), ph - pr, 0.011);
        EXPECT_EQ(Spalte(Zeile(lines, "dynamische Viskosität"), CAusgabeZeile::kEinheit), "* 1E-6 * Ns/m²");
        // Set 0 of the standard system sees the outside air of 15 degC.
        EXPECT_NEAR(Zahl(Spalte(Zeile(lines, "Umgebungslufttemperatur"), CAusgabeZeile::kWert1 + 1)), 15.0, 1e-9);
    }
}

TEST_F(AbschnittListen, FehlenderSchrittBeendetDieListe) {
    CRohr& r = Abschnitt(2);
    // Set 0 one step short: the last step's block is not listed, the others stay.
    r.Zustaende0().pop_back();
    AusgabeZeilen lines;
    int counter = 0;
    r.AusgabeWerte(lines, counter);
    EXPECT_EQ(lines.size(), 1 + 34 * 3u);

    // A step whose set-0 state has no mass flow needs set 1; without it the
    // intermediate results end in the first row, after the steps before it.
    r.Zustaende0()[1]->m_dMassenstrom = -0.0;
    r.Zustaende1()[1].reset();
    AusgabeZeilen zwischen;
    r.AusgabeZwischenergebnisse(0, 3, counter, zwischen);
    ASSERT_FALSE(zwischen.empty());
    const CAusgabeZeile& last = *zwischen.back();
    EXPECT_EQ(last.m_Spalte[0], "Abgasmassenstrom im Abschnitt");
    EXPECT_FALSE(last.m_Spalte[CAusgabeZeile::kWert1].empty());
    EXPECT_TRUE(last.m_Spalte[CAusgabeZeile::kWert1 + 1].empty());
}

TEST_F(AbschnittListen, ZwischenergebnisseMitPunktUndVierStellen) {
    SetDecimalSeparator(",");
    AusgabeZeilen lines;
    int counter = 7;
    doc->GetKopf()->AddZwischenergebnisse(lines, counter, 0, 6);
    SetDecimalSeparator(".");
    EXPECT_EQ(counter, 7);
    // The connecting piece's block comes before the chimney sections'.
    std::size_t verb = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i]->m_nArt == CAusgabeZeile::kUnterUeberschrift && lines[i]->m_Spalte[0] == "VERBINDUNGSSTÜCK") {
            verb = i;
            break;
        }
    ASSERT_LT(verb, lines.size());
    const CAusgabeZeile* tm = Zeile(lines, "mittlere Abgastemperatur", verb);
    // Step 0 is full load; set 0 carries the mass flow. Four steps: Wert5 stays empty.
    const std::string text = Spalte(tm, CAusgabeZeile::kWert1);
    EXPECT_EQ(text.find(','), std::string::npos);
    EXPECT_EQ(text.size() - text.find('.'), 5u);
    EXPECT_NEAR(Zahl(text), kCode1[0].v[6], 0.002);
    EXPECT_EQ(Spalte(tm, CAusgabeZeile::kWert1 + 4), "");
    const CAusgabeZeile* m = Zeile(lines, "Abgasmassenstrom im Abschnitt", verb);
    EXPECT_EQ(Spalte(m, CAusgabeZeile::kWert1), "0.0107");
    // Section values repeat in every step column.
    const CAusgabeZeile* wdw = Zeile(lines, "Wärmedurchlaßwiderstand", verb);
    EXPECT_EQ(Spalte(wdw, CAusgabeZeile::kWert1), "0.0500");
    EXPECT_EQ(Spalte(wdw, CAusgabeZeile::kWert1 + 3), "0.0500");
}

TEST_F(AbschnittListen, DruckdatenUndHerstellerSchalter) {
    CRohr& verb = Abschnitt(0);
    CRohr& schorn = Abschnitt(1);
    verb.m_nHerstellerSystem = 1;
    schorn.m_nHerstellerSystem = 1;
    const auto hersteller = [](CRohr& r) {
        AusgabeZeilen lines;
        int counter = 0;
        r.Print(lines, counter, 0);
        EXPECT_EQ(counter, 1);
        return Zeile(lines, "Hersteller") != nullptr;
    };
    AusgabeZeilen lines;
    int counter = 0;
    verb.Print(lines, counter, 0);
    std::string titel;
    verb.GetSectionTitle(&titel);
    EXPECT_EQ(lines[0]->m_Spalte[0], titel);
    EXPECT_EQ(Spalte(Zeile(lines, "gestreckte Länge"), CAusgabeZeile::kWert1), "1     ");
    EXPECT_EQ(Spalte(Zeile(lines, "wirksame Höhe"), CAusgabeZeile::kWert1), "0.5   ");
    EXPECT_EQ(Spalte(Zeile(lines, "- Durchmesser"), CAusgabeZeile::kWert1), "0.13  ");
    EXPECT_EQ(Spalte(Zeile(lines, "Summe Einzelwiderstandszahlen"), CAusgabeZeile::kEinheit), "");
    EXPECT_EQ(Zeile(lines, "ABLUFTVENTILE"), nullptr);

    EXPECT_TRUE(hersteller(verb));
    EXPECT_TRUE(hersteller(schorn));
    CKestrelApp::WriteProfileInt("LuL", "PrintHrstSchorn", 0);
    EXPECT_TRUE(hersteller(verb));
    EXPECT_FALSE(hersteller(schorn));
    CKestrelApp::WriteProfileInt("LuL", "PrintHrstSchorn", 1);
    CKestrelApp::WriteProfileInt("LuL", "PrintHrstVerb", 0);
    EXPECT_FALSE(hersteller(verb));
    EXPECT_TRUE(hersteller(schorn));
    CKestrelApp::WriteProfileInt("LuL", "PrintHrstVerb", 1);
    schorn.m_nHerstellerSystem = 0;
    EXPECT_FALSE(hersteller(schorn));
}

}  // namespace
}  // namespace kestrel::test
