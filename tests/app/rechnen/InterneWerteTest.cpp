// The table of internal values of a multiple-occupancy calculation: the
// legend of the step columns, the blocks of five steps, and the operating
// states the pressure-conditions dialog lists.

#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include "platform/text/Cp1252.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

class InterneWerte : public RechnenTest {
protected:
    void Berechne(const std::function<void(CKestrelDoc&)>& setze = {}) {
        doc = std::make_unique<CKestrelDoc>();
        StandardAnlageMFWerte w;
        w.waerme.maxUnterdruck = true;
        BaueStandardAnlageMF(*doc, w);
        doc->m_nMaxIteration = 2;  // few rounds keep it short
        if (setze) setze(*doc);
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
    }
    void TearDown() override {
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        RechnenTest::TearDown();
    }
    std::vector<std::pair<std::string, int>> Zustaende() const {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& z : doc->GetBetriebszustaendeMF()) out.emplace_back(z.text, z.schritt);
        return out;
    }
    static const std::string& S(const CAusgabeZeile& l, int c) { return l.m_Spalte[static_cast<std::size_t>(c)]; }
};

TEST_F(InterneWerte, LegendAndBlocksOfFiveSteps) {
    Berechne();
    // Two floors of two: 2 all-cases, 4 + 4 single cases in array order (the
    // highest floor first), 2 pressure cases, 1 temperature case.
    const std::vector<std::pair<std::string, int>> erwartet = {
        {"Alle Feuerstätten bei max. Leistung", 0}, {"Alle Feuerstätten bei min. Leistung", 1},
        {"Feuerstätte 2.2 bei max. Leistung", 2},   {"Feuerstätte 2.1 bei max. Leistung", 3},
        {"Feuerstätte 1.2 bei max. Leistung", 4},   {"Feuerstätte 1.1 bei max. Leistung", 5},
        {"Feuerstätte 2.2 bei min. Leistung", 6},   {"Feuerstätte 2.1 bei min. Leistung", 7},
        {"Feuerstätte 1.2 bei min. Leistung", 8},   {"Feuerstätte 1.1 bei min. Leistung", 9},
        {"Druckbedingung : max. Unterdruck, Volllast", 10}, {"Druckbedingung : max. Unterdruck, Teillast", 11},
        {"Betrieb für Temperaturbedingung", 12}};
    EXPECT_EQ(Zustaende(), erwartet);

    AusgabeZeilen lines;
    int counter = 3;
    doc->AddInterneWerte(lines, counter);
    EXPECT_EQ(counter, 4);
    ASSERT_GT(lines.size(), 14u);
    for (const auto& l : lines) EXPECT_EQ(S(*l, CAusgabeZeile::kNummer).substr(0, 2), "04");
    EXPECT_EQ(S(*lines[0], CAusgabeZeile::kBezeichnung), "Interne Werte der Berechnung");
    for (std::size_t i = 0; i < erwartet.size(); ++i) {
        const CAusgabeZeile& l = *lines[i + 1];
        EXPECT_EQ(l.m_nArt, CAusgabeZeile::kInfoZeile);
        EXPECT_EQ(S(l, CAusgabeZeile::kBezeichnung), "Spalte " + std::to_string(i + 1));
        EXPECT_EQ(S(l, CAusgabeZeile::kWert1), erwartet[i].first);
    }
    // Three blocks: columns 1-5, 6-10, 11-13, each under its head line.
    std::vector<std::size_t> koepfe;
    for (std::size_t i = erwartet.size() + 1; i < lines.size(); ++i)
        if (S(*lines[i], CAusgabeZeile::kWert1).starts_with("Spalte ")) koepfe.push_back(i);
    ASSERT_EQ(koepfe.size(), 3u);
    EXPECT_EQ(koepfe[0], erwartet.size() + 1);
    EXPECT_EQ(S(*lines[koepfe[1]], CAusgabeZeile::kWert1), "Spalte 6");
    EXPECT_EQ(S(*lines[koepfe[1]], CAusgabeZeile::kWert1 + 4), "Spalte 10");
    EXPECT_EQ(S(*lines[koepfe[2]], CAusgabeZeile::kWert1 + 2), "Spalte 13");
    EXPECT_EQ(S(*lines[koepfe[2]], CAusgabeZeile::kWert1 + 3), "");
    // The top section's flue-gas mass flow in the second block is that of steps 5 to 9.
    CRohr* oben = doc->GetSchorn(0);
    std::string titel;
    oben->GetSectionTitle(&titel);
    bool gefunden = false;
    for (std::size_t i = koepfe[1]; i < koepfe[2] && !gefunden; ++i) {
        if (S(*lines[i], CAusgabeZeile::kBezeichnung) != text::ToUpper(titel)) continue;
        for (std::size_t j = i; j < koepfe[2]; ++j) {
            if (S(*lines[j], CAusgabeZeile::kBezeichnung) != "Abgasmassenstrom im Abschnitt") continue;
            for (int c = 0; c < 5; ++c) {
                const CRechnen* r = oben->Zustand(5 + c, false);
                ASSERT_NE(r, nullptr);
                char text[32];
                std::snprintf(text, sizeof text, "%.4f", r->m_dMassenstrom);
                EXPECT_EQ(S(*lines[j], CAusgabeZeile::kWert1 + c), text);
            }
            gefunden = true;
            break;
        }
    }
    EXPECT_TRUE(gefunden);
}

// With a fan only the first column carries values; the legend stays whole.
TEST_F(InterneWerte, WithAFanOneColumn) {
    Berechne();
    doc->m_Sauger.m_nAus = 0;
    AusgabeZeilen lines;
    int counter = 0;
    doc->AddInterneWerte(lines, counter);
    int koepfe = 0;
    for (std::size_t i = 14; i < lines.size(); ++i) {
        if (S(*lines[i], CAusgabeZeile::kWert1) == "Spalte 1") ++koepfe;
        EXPECT_EQ(S(*lines[i], CAusgabeZeile::kWert1 + 1), "");
    }
    EXPECT_EQ(koepfe, 1);
    EXPECT_EQ(S(*lines[13], CAusgabeZeile::kBezeichnung), "Spalte 13");
}

// A single case the structure's grid keeps out takes no step: the states
// after it move up, and the listing follows the calculation.
TEST_F(InterneWerte, ExcludedSingleCaseTakesNoStep) {
    Berechne([](CKestrelDoc& d) {
        d.m_AufBau.m_VolllastEinzel.At(1, 0).SetValue(1);  // heat generator 2.1
        for (int i = 0; i < d.GetWaermeAnzahl(); ++i)      // 1.2 without part load
            if (CWaerme* w = d.GetWaermeAt(i); w->m_nNummer == 1 && w->m_nSubNummer == 2) w->m_TeillastErlaubt.SetValue(0);
    });
    EXPECT_EQ(doc->GetKopf()->GetAuswahl(KopfFall::kTeillastEinzel), 5);
    const auto z = Zustaende();
    ASSERT_EQ(z.size(), 11u);
    EXPECT_EQ(z[3], (std::pair<std::string, int>{"Feuerstätte 1.2 bei max. Leistung", 3}));
    EXPECT_EQ(z[5], (std::pair<std::string, int>{"Feuerstätte 2.2 bei min. Leistung", 5}));
    EXPECT_EQ(z[7], (std::pair<std::string, int>{"Feuerstätte 1.1 bei min. Leistung", 7}));
    EXPECT_EQ(z[8].second, doc->GetKopf()->GetAuswahl(KopfFall::kMaxUnterdruckVL));
    EXPECT_EQ(z[10].second, doc->GetKopf()->GetAuswahl(KopfFall::kTemperatur));
}

}  // namespace
}  // namespace kestrel::test
