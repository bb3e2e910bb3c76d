// The whole single-occupancy chain against reference numbers: for each case
// the draught, the required draught, the room term, the inner-wall
// temperatures, the limit temperature, the outlet temperature, the mean
// velocity and the verdict. The numbers come from reference/referenz.py, which
// works them out from the standard's formulas without any code of the
// program; its rows are pasted below.

#include "tests/app/rechnen/RechnenTestEnv.h"
#include "tests/app/LasAnlage.h"

#include <initializer_list>
#include <utility>
#include <array>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

struct Referenz {
    int code;
    double m, pz, pze, pb, tiob, tirb, tg, tob, wm;
    bool erfuellt;
};

// Pressures to 1/100 Pa as the proof rounds them, temperatures to 1/100 K.
constexpr double kPa = 0.005;
constexpr double kK = 0.005;
constexpr double kW = 5e-5;

class Referenzkette : public RechnenTest {
protected:
    // Efficiency, CO2 and draught as entered, not the fuel's proposals.
    void Eingeben(std::initializer_list<std::pair<CWDouble CWaerme::*, double>> eingaben) {
        CWaerme& wrz = *doc->GetWaermeAt(0);
        for (const auto& [item, value] : eingaben) {
            (wrz.*item).SetValue(value);
            (wrz.*item).SetState(kStateUser);
        }
        wrz.CalcBrennstoffWerte();
    }
    // The gas constant of set 0 that each section (connecting piece, then the
    // chimney sections from below) ended the case with.
    void PruefeGaskonstanten(int code, const std::vector<double>& erwartet) {
        SCOPED_TRACE(code);
        const int schritt = Ergebnisse().FindErgebnis(code);
        ASSERT_GE(schritt, 0);
        std::vector<const CRohr*> abschnitte{doc->GetVerbAt(0), doc->GetSchornAt(0), doc->GetSchornAt(1)};
        ASSERT_EQ(abschnitte.size(), erwartet.size());
        for (std::size_t i = 0; i < abschnitte.size(); ++i) {
            const CRechnen* st = abschnitte[i]->Zustand(schritt, false);
            ASSERT_NE(st, nullptr);
            EXPECT_NEAR(st->m_dR.GetValue(), erwartet[i], 5e-5) << i;
        }
    }
    // Wet operation with "Kondensationswärme berücksichtigen" and the heat
    // generator of the reference's condensing systems (96 / 97 %, 9 / 8.5 %
    // CO2, 10 / 5 Pa entered).
    void BaueKondensation(const StandardAnlageWerte& w) {
        Baue(w);
        Eingeben({{&CWaerme::m_dEtaVL, 96.0}, {&CWaerme::m_dEtaTL, 97.0}, {&CWaerme::m_dCO2VL, 9.0},
                  {&CWaerme::m_dCO2TL, 8.5}, {&CWaerme::m_dPwVL, 10.0}, {&CWaerme::m_dPwTL, 5.0}});
        doc->m_AufBau.m_Feucht.SetValue(1);
        doc->m_AufBau.ApplyBetriebsweise();
        doc->DocValue(41, 1, 0);
    }
    // A wall of the shipped materials' layers: stainless steel 0.6 mm, a
    // mineral-wool shell of 30 mm, stainless steel 0.6 mm.
    static void Schichten(CSchorn& s) {
        for (int l = 0; l < CWdw::kSchichten; ++l) s.m_Wdw.Schicht(l).Reset();
        ASSERT_EQ(s.m_Wdw.SetLayerMaterial(0, 1, 0.0006), 0);
        ASSERT_EQ(s.m_Wdw.SetLayerMaterial(1, 43, 0.03), 0);
        ASSERT_EQ(s.m_Wdw.SetLayerMaterial(2, 1, 0.0006), 0);
        s.m_nWdwGruppe.SetValue(6);
    }
    void Pruefe(const std::vector<Referenz>& zeilen) {
        ASSERT_EQ(doc->m_nBerechnet, 1);
        const CWaerme& w = *doc->GetWaermeAt(0);
        for (const Referenz& z : zeilen) {
            SCOPED_TRACE(z.code);
            const CErgebnis* e = Fall(z.code);
            ASSERT_NE(e, nullptr);
            EXPECT_NEAR((z.code & 2) ? w.m_dMTL.GetValue() : w.m_dMVL.GetValue(), z.m, 1e-9);
            EXPECT_NEAR(e->m_dPz, z.pz, kPa);
            EXPECT_NEAR(e->m_dPze, z.pze, kPa);
            EXPECT_NEAR(e->m_dPB, z.pb, kPa);
            EXPECT_NEAR(e->m_dTiob, z.tiob, kK);
            EXPECT_NEAR(e->m_dTirb, z.tirb, kK);
            EXPECT_NEAR(e->m_dTg, z.tg, kK);
            EXPECT_NEAR(e->m_dTob, z.tob, kK);
            EXPECT_NEAR(e->m_dWm, z.wm, kW);
            if (z.code & 128)
                EXPECT_EQ(e->m_bBedingung[CErgebnis::kBedingungKalt] != 0, z.erfuellt);
            else
                EXPECT_EQ(e->m_bGesamt != 0, z.erfuellt);
        }
    }
};

TEST_F(Referenzkette, Standardanlage) {
    Baue();
    Rechne();
    Pruefe({
        {1, 0.01067, 20.2558, 18.0114, 0.0000, 61.0765, 80.5703, 52.5827, 92.5505, 0.91875, true},
        {129, 0.01067, 28.5677, 47.8737, 0.0000, 61.0765, 80.5703, 52.4911, 92.5505, 0.88996, true},
        {2, 0.00339, 11.6178, 10.4294, 0.0000, 21.8760, 39.0688, 51.6314, 40.2971, 0.25248, false},
        {130, 0.00339, 17.1391, 48.1672, 0.0000, 21.8664, 39.0593, 51.5404, 40.3651, 0.23515, true},
    });
}

TEST_F(Referenzkette, StandardanlageFeucht) {
    // Wet operation, neither the condensation heat nor the interpolated gas
    // constant: where the inner wall falls below the dew point the section
    // takes the condensing gas constant (set 0 the one set 1 ended with);
    // outlet and open air at -15 degC, the limit temperature 0 degC.
    Baue();
    doc->m_AufBau.m_Feucht.SetValue(1);
    doc->m_AufBau.ApplyBetriebsweise();
    ASSERT_EQ(doc->DocValue(DocKey::kInterpolateDryWet, 0, 0), 0);
    Rechne();
    Pruefe({
        {1, 0.01067, 20.2558, 18.0114, 0.0000, 55.9754, 80.5703, 0.0000, 92.5505, 0.91875, true},
        {129, 0.01067, 28.5677, 47.8737, 0.0000, 55.9754, 80.5703, 0.0000, 92.5505, 0.88996, true},
        {2, 0.00339, 9.5111, 10.5418, 0.0000, 15.1724, 39.1203, 0.0000, 39.9108, 0.24568, false},
        {130, 0.00339, 14.8567, 48.2810, 0.0000, 15.1458, 39.1117, 0.0000, 39.9775, 0.22865, true},
    });
    // "interpolieren zwischen trocknen und feuchten Bereich": set 1 still
    // decides whether a section condenses, and set 0 behind a condensing set
    // 1 takes a gas constant between the dry and the wet one by its dry
    // length (where its inner wall reaches the dew point). In part load set 0
    // condenses from the inlet of every section: the wet constant, and part
    // load fails as without the setting.
    doc->DocValue(60, 1, 0);
    ASSERT_NE(doc->DocValue(DocKey::kInterpolateDryWet, 0, 0), 0);
    Rechne();
    Pruefe({
        {1, 0.01067, 20.2558, 18.0114, 0.0000, 55.9754, 80.5703, 0.0000, 92.5505, 0.91875, true},
        {129, 0.01067, 28.5677, 47.8737, 0.0000, 55.9754, 80.5703, 0.0000, 92.5505, 0.88996, true},
        {2, 0.00339, 9.5112, 10.5418, 0.0000, 15.1724, 39.1203, 0.0000, 39.9108, 0.24568, false},
        {130, 0.00339, 14.8567, 48.2810, 0.0000, 15.1458, 39.1117, 0.0000, 39.9775, 0.22865, true},
    });
    PruefeGaskonstanten(2, {288.5000, 288.5000, 288.5000});
    PruefeGaskonstanten(1, {296.4787, 296.4787, 296.4787});
}

TEST_F(Referenzkette, StandardanlageFeuchtInterpoliertTeilweiseTrocken) {
    // Part load at 140 degC: the lower chimney section of set 0 is dry over a
    // part of its length, and its gas constant lies between the two.
    StandardAnlageWerte w;
    w.twTL = 140.0;
    Baue(w);
    doc->m_AufBau.m_Feucht.SetValue(1);
    doc->m_AufBau.ApplyBetriebsweise();
    doc->DocValue(60, 1, 0);
    Rechne();
    Pruefe({
        {1, 0.01067, 20.2558, 18.0114, 0.0000, 55.9754, 80.5703, 0.0000, 92.5505, 0.91875, true},
        {129, 0.01067, 28.5677, 47.8737, 0.0000, 55.9754, 80.5703, 0.0000, 92.5505, 0.88996, true},
        {2, 0.00339, 13.8106, 10.1460, 0.0000, 21.6946, 50.4678, 0.0000, 53.3667, 0.25596, true},
        {130, 0.00339, 19.6237, 47.8769, 0.0000, 21.6698, 50.4509, 0.0000, 53.4721, 0.23911, true},
    });
    PruefeGaskonstanten(2, {288.5000, 289.0500, 288.5000});
}

TEST_F(Referenzkette, KondensationswaermeImFeuchtbetrieb) {
    // Wet, a cool flue gas and the upper section fully outdoors: its inner
    // wall falls below 0 degC, and with "Kondensationswärme berücksichtigen"
    // its passes from then on march the section with the latent heat of the
    // condensing wall. Efficiency, CO2 and draught entered.
    BaueKondensation(KuehleAnlageImFreien());
    Rechne();
    Pruefe({
        {1, 0.00978, 3.9437, 9.6324, 0.0000, -8.9927, 21.4320, 0.0000, 14.5050, 0.68469, false},
        {129, 0.00978, 10.3507, 49.0224, 0.0000, -8.9911, 21.4320, 0.0000, 14.5060, 0.64765, true},
        {2, 0.00306, 1.6317, 4.6957, 0.0000, -13.4261, 16.5526, 0.0000, -5.5164, 0.20694, false},
        {130, 0.00306, 4.5847, 49.1347, 0.0000, -13.4232, 16.5540, 0.0000, -5.4635, 0.18842, true},
    });
    // The sections' own inner walls at their outlets (set 1): the upper one
    // condenses, its coefficient counts with alpha_i.
    const std::pair<int, std::array<double, 2>> tiob[] = {{1, {21.4320, -8.9927}}, {2, {16.5526, -13.4261}}};
    for (const auto& [code, werte] : tiob) {
        SCOPED_TRACE(code);
        const int step = Ergebnisse().FindErgebnis(code);
        ASSERT_GE(step, 0);
        for (int i = 0; i < 2; ++i)
            EXPECT_NEAR(doc->GetSchornAt(i)->Zustand(step, true)->m_dTiob.GetValue(), werte[static_cast<std::size_t>(i)], kK);
    }
}

TEST_F(Referenzkette, KondensationswaermeAuchImUnterenAbschnitt) {
    // The same with both chimney sections outdoors and a warmer gas (75 /
    // 80 degC): the lower section, entered at 60 to 80 degC, condenses too,
    // and the upper one marches the flue gas it leaves.
    StandardAnlageWerte w = KuehleAnlageImFreien();
    w.tw = 75.0;
    w.twTL = 80.0;
    BaueKondensation(w);
    CSchorn& unten = *doc->GetSchornAt(0);
    unten.m_dAnteilFreien.SetValue(100.0);
    unten.m_dLaengeFreien.SetValue(4.0);
    Rechne();
    Pruefe({
        {1, 0.00978, 7.8407, 9.2332, 0.0000, -8.5677, -4.5023, 0.0000, 16.5402, 0.70959, false},
        {129, 0.00978, 14.3743, 48.6204, 0.0000, -8.5660, -4.5001, 0.0000, 16.5419, 0.67086, true},
        {2, 0.00306, 4.9566, 4.1053, 0.0000, -13.9458, -11.3033, 0.0000, -8.7619, 0.21056, false},
        {130, 0.00306, 8.2115, 48.5256, 0.0000, -13.9386, -11.2982, 0.0000, -8.6954, 0.19159, true},
    });
}

TEST_F(Referenzkette, OelMitUnteremAbschnittImFreien) {
    StandardAnlageWerte w;
    w.brstnr = 6;  // "Heizöl EL"
    w.tw = 160.0;
    w.twTL = 110.0;
    Baue(w);
    Eingeben({{&CWaerme::m_dEtaVL, 92.0}, {&CWaerme::m_dEtaTL, 92.0}, {&CWaerme::m_dCO2VL, 12.0},
              {&CWaerme::m_dCO2TL, 11.0}, {&CWaerme::m_dPwVL, 10.0}, {&CWaerme::m_dPwTL, 5.0}});
    CSchorn& unten = *doc->GetSchornAt(0);
    unten.m_dAnteilFreien.SetValue(50.0);
    unten.m_dLaengeFreien.SetValue(2.0);
    Rechne();
    Pruefe({
        {1, 0.00995, 20.1357, 8.4196, 0.0000, 63.9279, 76.7197, 61.1013, 99.5060, 0.84768, true},
        {129, 0.00995, 28.3537, 47.8023, 0.0000, 63.9279, 76.7197, 61.0138, 99.5060, 0.81982, true},
        {2, 0.00323, 9.5323, 3.7894, 0.0000, 20.7506, 29.2487, 59.7243, 37.7783, 0.23303, false},
        {130, 0.00323, 14.6053, 48.1994, 0.0000, 20.7487, 29.2309, 59.6376, 37.8543, 0.21606, true},
    });
}

TEST_F(Referenzkette, WandAusSchichtenDerMitgeliefertenStoffe) {
    // The chimney walls from layers of the shipped materials: stainless
    // steel 0.6 mm, a mineral-wool shell of 30 mm (its conductivity follows
    // the temperature) and stainless steel 0.6 mm.
    Baue();
    for (int i = 0; i < 2; ++i) Schichten(*doc->GetSchornAt(i));
    Rechne();
    Pruefe({
        {1, 0.01067, 20.9798, 18.0114, 0.0000, 74.4307, 89.4358, 52.5827, 99.4823, 0.93375, true},
        {129, 0.01067, 29.5184, 47.8737, 0.0000, 74.4307, 89.4358, 52.4911, 99.4823, 0.90864, true},
        {2, 0.00339, 12.3382, 10.4294, 0.0000, 29.4798, 45.1640, 51.6314, 45.9616, 0.25561, false},
        {130, 0.00339, 18.2803, 48.1672, 0.0000, 29.4697, 45.1534, 51.5404, 46.0223, 0.23957, true},
    });
    // Resistance and the outer temperature of each layer, set 1, per section
    // and step (referenz.py prints them as comments).
    struct Wand {
        int schritt, abschnitt;
        double wdw1, wdw0;
        std::array<double, 3> schichten;
    };
    const Wand waende[] = {
        {0, 0, 0.6277, 0.6442, {95.2119, 24.5131, 24.5104}},
        {0, 1, 0.6442, 0.6442, {83.9488, 21.0009, 20.9986}},
        {2, 0, 0.6442, 0.6442, {51.9338, 19.2802, 19.2790}},
        {2, 1, 0.6442, 0.6442, {39.9484, 17.1701, 17.1692}},
    };
    for (const Wand& w : waende) {
        SCOPED_TRACE(testing::Message() << w.schritt << " " << w.abschnitt);
        const CRohr& r = *doc->GetSchorn(w.abschnitt);
        const CRechnen& s1 = *r.Zustand(w.schritt, true);
        const CRechnen& s0 = *r.Zustand(w.schritt, false);
        EXPECT_NEAR(s1.m_dRWand.GetValue(), w.wdw1, 5e-5);
        EXPECT_NEAR(s0.m_dRWand.GetValue(), w.wdw0, 5e-5);
        for (std::size_t l = 0; l < 3; ++l) EXPECT_NEAR(s1.m_dTSchichtMittel[l].GetValue(), w.schichten[l], kK);
    }
    EXPECT_NEAR(doc->GetSchorn(1)->m_dWandstaerke.GetValue(), 0.0312, 1e-12);
}

TEST_F(Referenzkette, WandAusSchichtenEinAbschnitt) {
    // The same wall as one chimney section of 8 m: at full load its warm
    // set 1 has another 1/Lambda (0.6277) than its set 0 (0.6442), and the
    // head's k takes the first case's set 1.
    doc = std::make_unique<CKestrelDoc>();
    BaueAufbau(*doc, {.absSchorn = 0});
    SetzeWaermeWerte(*doc->GetWaermeAt(0), {});
    CVerb& verb = *doc->GetVerbAt(0);
    Rund(verb, 0.13, 0.001, 1.0, 0.5, 0.05, 0.001);
    verb.SetStatus(kStatusValid);
    ASSERT_EQ(doc->GetSchornAnzahl(), 1);
    CSchorn& s = *doc->GetSchornAt(0);
    Rund(s, 0.13, 0.005, 8.0, 8.0, 0.40, 0.001);
    s.m_dAnteilFreien.SetValue(20.0);
    s.m_dLaengeFreien.SetValue(1.6);
    Schichten(s);
    s.SetStatus(kStatusValid);
    doc->GetKopf()->m_dQuerschnitt = 3.141592654 * 0.13 * 0.13 / 4.0;
    doc->GetKopf()->SetStatus(kStatusValid);
    doc->m_AufRaum.SetStatus(kStatusValid);
    Rechne();
    Pruefe({
        {1, 0.01067, 20.9787, 18.0114, 0.0000, 73.5853, 9999.0000, 52.5827, 98.9416, 0.95952, true},
        {129, 0.01067, 29.5339, 47.8737, 0.0000, 73.5853, 9999.0000, 52.4911, 98.9416, 0.94076, true},
        {2, 0.00339, 12.3237, 10.4294, 0.0000, 28.7654, 9999.0000, 51.6314, 45.6997, 0.26441, false},
        {130, 0.00339, 18.2868, 48.1672, 0.0000, 28.7543, 9999.0000, 51.5404, 45.7607, 0.25157, true},
    });
    EXPECT_NEAR(s.m_dWdw.GetValue(), 0.6277, 5e-5);
}

TEST_F(Referenzkette, LuftAbgasSystemMitKonzentrischenSpalten) {
    // The combustion air comes down the gaps of the connecting piece and of
    // the one chimney section, which stands 0.3 m above its shaft; both gaps
    // are computed segment by segment. The air leaving the gap at the heat
    // generator is sought until the air entering at the top is at the
    // ambient temperature there (0 degC for set 1, the outside air for set 0).
    doc = std::make_unique<CKestrelDoc>();
    BaueLasAnlage(*doc);
    Rechne();
    const CRohr& verb = *doc->GetVerb(0);
    const CRohr& schorn = *doc->GetSchorn(0);
    ASSERT_TRUE(verb.m_bRingspaltIsoliert);
    ASSERT_TRUE(schorn.m_bRingspaltIsoliert);
    Pruefe({
        {1, 0.01067, 18.5298, 14.0847, 5.6700, 43.6105, 9999.0, 52.5827, 92.3668, 0.99400, false},
        {129, 0.01067, 25.7359, 55.6569, 7.8678, 43.6145, 9999.0, 52.4911, 92.3752, 0.98317, true},
        {2, 0.00339, 12.5250, 7.3226, 3.6321, 13.7255, 9999.0, 51.6314, 40.0649, 0.27744, false},
        {130, 0.00339, 18.5743, 53.9624, 5.8885, 13.7197, 9999.0, 51.5404, 40.1710, 0.26944, true},
    });
    // The pressure and room conditions hold, the outlet is too cold; the air
    // at the upper end of each gap, set 1 and set 0, per step.
    struct Luft {
        int code;
        std::array<double, 4> oben;  // connecting piece set 1, chimney set 1, connecting piece set 0, chimney set 0
    };
    const Luft luft[] = {
        {1, {37.0291, 0.0001, 47.9634, 15.0037}},
        {129, {37.0243, 0.0000, 26.1663, -14.9992}},
        {2, {28.9443, 0.0001, 39.4666, 14.9959}},
        {130, {28.9083, 0.0010, 18.1664, -15.0000}},
    };
    for (std::size_t schritt = 0; schritt < std::size(luft); ++schritt) {
        const Luft& l = luft[schritt];
        SCOPED_TRACE(l.code);
        const CErgebnis* e = Fall(l.code);
        ASSERT_NE(e, nullptr);
        if ((l.code & 128) == 0) {
            EXPECT_EQ(e->m_bBedingung[CErgebnis::kBedingungDruck], 1);
            EXPECT_EQ(e->m_bBedingung[CErgebnis::kBedingungTemperatur], 0);
            EXPECT_EQ(e->m_bBedingung[CErgebnis::kBedingungAufstellraum], 1);
        }
        const int i = static_cast<int>(schritt);
        const double oben[] = {verb.Zustand(i, true)->m_dToLuft.GetValue(), schorn.Zustand(i, true)->m_dToLuft.GetValue(),
                               verb.Zustand(i, false)->m_dToLuft.GetValue(),
                               schorn.Zustand(i, false)->m_dToLuft.GetValue()};
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(oben[k], l.oben[k], kK);
    }
}

TEST_F(Referenzkette, LuftAbgasSystemMitZweiAbschnitten) {
    // The same shaft in two chimney sections of 3 m, each with its own gap:
    // the lower hands its air on to the connecting piece and its inner wall
    // at the outlet counts for the proof (Tirb).
    doc = std::make_unique<CKestrelDoc>();
    LasAnlageWerte w;
    w.abschnitte = 2;
    BaueLasAnlage(*doc, w);
    Rechne();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(doc->GetSchorn(i)->m_bRingspaltIsoliert) << i;
    EXPECT_TRUE(Meldungen().empty());
    Pruefe({
        {1, 0.01067, 18.4976, 14.1226, 5.7079, 43.5374, 61.7903, 52.5827, 92.3008, 0.97136, false},
        {129, 0.01067, 25.6845, 55.6873, 7.8981, 43.5414, 61.7893, 52.4911, 92.3094, 0.95463, true},
        {2, 0.00339, 12.4656, 7.3540, 3.6635, 14.0262, 25.9011, 51.6314, 40.0063, 0.26931, false},
        {130, 0.00339, 18.4523, 53.9956, 5.9217, 14.0204, 25.8857, 51.5404, 40.1125, 0.25810, true},
    });
    // The air at the upper end of each gap from the bottom, set 1 then set 0, in full load.
    const double oben[] = {37.0515, 21.6693, 0.0001, 47.9844, 34.2429, 15.0040};
    const CRohr* rohre[] = {doc->GetVerb(0), doc->GetSchorn(0), doc->GetSchorn(1)};
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(rohre[k % 3]->Zustand(0, k < 3)->m_dToLuft.GetValue(), oben[k], kK) << k;
}

}  // namespace
}  // namespace kestrel::test
