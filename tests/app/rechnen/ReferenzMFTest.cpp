// The multiple-occupancy balance against reference numbers: two floors with
// one heat generator each, both at full and both at part load. The numbers
// come from reference/referenz_mf.py, which solves the balance of every heat
// generator's inlet from the standard's formulas by its own method, without
// any code of the program; its rows are pasted below. The program stops its
// iteration within a tenth of a pascal of the balance, so the mass flows
// agree to what 0.1 Pa moves them (the fan curve's slope is 12 000 Pa per
// kg/s at full load, 34 000 at part load) and the pressures and temperatures
// to what that moves.

#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

namespace kestrel::test {
namespace {

struct WaermeZeile {
    int etage;
    double m, pz, pw, z, verb;  // mass flow; draught at the inlet; curve; room; connecting piece
};

struct AbschnittZeile {
    double te, tm, to;
};

struct Last {
    int fall;
    double mRef, co2, tw;
    WaermeZeile waerme[2];     // referenz_mf.py: floor, m, Pz, Pw, Z, connecting piece
    AbschnittZeile schorn[3];  // referenz_mf.py: the chimney sections bottom up, Te, Tm, To
};

const Last kLasten[] = {
    {KopfFall::kVolllastAlle, 0.01067, 9.2, 140.0,
     {{1, 0.01362090, 35.3208, 31.4803, 5.7693, -1.9288}, {2, 0.01290284, 26.6655, 23.1159, 5.3191, -1.7696}},
     {{126.5303, 111.0071, 96.9956}, {111.2651, 104.0371, 97.1803}, {97.1803, 81.2004, 67.4396}}},
    {KopfFall::kTeillastAlle, 0.00339, 8.68, 100.0,
     {{1, 0.00386415, 14.5800, 14.9647, 0.8718, -1.2565}, {2, 0.00372322, 9.8954, 10.3127, 0.8245, -1.2419}},
     {{78.7854, 53.6899, 36.2391}, {56.8419, 47.0284, 38.8843}, {38.8843, 26.9551, 19.8672}}},
};

constexpr double kM = 0.002;    // of the mass flow
constexpr double kPa = 0.05;    // draught and room, Pa
constexpr double kPw = 0.25;    // the curve, Pa
constexpr double kK = 0.05;     // K

class ReferenzMF : public RechnenTest {};

// Both the whole secant step and the step divided by the number of heat
// generators, as the iteration went before, end at the reference balance.
TEST_F(ReferenzMF, ZweiEtagenVollUndTeillast) {
    for (const bool gedaempft : {false, true}) {
        SCOPED_TRACE(gedaempft ? "divided step" : "whole step");
        StandardAnlageMFWerte w;
        w.etagen = {1, 1};
        if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlageMF(*doc, w);
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) doc->GetWaermeAt(i)->m_Iteration.gedaempft = gedaempft;
        Rechne();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        ASSERT_EQ(doc->GetWaermeAnzahl(), 2);
        ASSERT_EQ(doc->GetSchornAnzahl(), 3);
        for (const Last& last : kLasten) {
            SCOPED_TRACE(last.fall);
            const int step = doc->GetKopf()->GetAuswahl(last.fall);
            ASSERT_GE(step, 0);
            const bool teillast = last.fall == KopfFall::kTeillastAlle;
            for (int i = 0; i < 2; ++i) {
                const CWaerme& wrz = *doc->GetWaermeAt(i);
                SCOPED_TRACE(wrz.m_nNummer);
                // What the script takes as given.
                EXPECT_DOUBLE_EQ(teillast ? wrz.m_dMTL.GetValue() : wrz.m_dMVL.GetValue(), last.mRef);
                EXPECT_DOUBLE_EQ(teillast ? wrz.m_dCO2TL.GetValue() : wrz.m_dCO2VL.GetValue(), last.co2);
                EXPECT_DOUBLE_EQ(teillast ? wrz.m_dTwTL.GetValue() : wrz.m_dTwVL.GetValue(), last.tw);
                ASSERT_NE(wrz.m_pAufRaum, nullptr);
                EXPECT_DOUBLE_EQ(wrz.m_pAufRaum->m_Pl.GetValue(), 4.0);
                EXPECT_DOUBLE_EQ(wrz.m_pAufRaum->m_dExponent.GetValue(), 1.5);

                const WaermeZeile& z = last.waerme[wrz.m_nNummer - 1];
                const CRechnen* r = wrz.Schritt(0, step);
                ASSERT_NE(r, nullptr);
                EXPECT_NEAR(r->m_dMassenstrom, z.m, kM * z.m);
                EXPECT_NEAR(r->m_dPz, z.pz, kPa);
                EXPECT_NEAR(r->m_dPwIst, z.pw, kPw);
                EXPECT_NEAR(r->m_dPwLuft, z.z, kPa);
                EXPECT_NEAR(r->m_dPze - r->m_dPwIst - r->m_dPwLuft, z.verb, kPa);
            }
            // The chimney sections from the top: the script's rows bottom up.
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const CRechnen* r = doc->GetSchorn(i)->Zustand(step, false);
                ASSERT_NE(r, nullptr);
                const AbschnittZeile& z = last.schorn[2 - i];
                EXPECT_NEAR(r->m_dTe.GetValue(), z.te, kK);
                EXPECT_NEAR(r->m_dTm.GetValue(), z.tm, kK);
                EXPECT_NEAR(r->m_dTo.GetValue(), z.to, kK);
            }
            const double summe = last.waerme[0].m + last.waerme[1].m;
            EXPECT_NEAR(doc->GetSchorn(0)->Zustand(step, false)->m_dMassenstrom, summe, kM * summe);
        }
        doc->m_pKopf->CutLinks();
    }
}

}  // namespace
}  // namespace kestrel::test
