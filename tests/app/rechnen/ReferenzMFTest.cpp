// The multiple-occupancy balance against reference numbers: two floors with
// one heat generator each, both at full load. The numbers come from
// reference/referenz_mf.py, which solves the balance of every heat
// generator's inlet from the standard's formulas by its own method, without
// any code of the program; its rows are pasted below. The program stops its
// iteration within a tenth of a pascal of the balance, so the mass flows
// agree to what 0.1 Pa moves them (the fan curve's slope is about
// 12 000 Pa per kg/s) and the pressures and temperatures to what that moves.

#include "tests/app/StandardAnlageMF.h"
#include "tests/app/rechnen/RechnenTestEnv.h"

#include <cmath>
#include <vector>

namespace kestrel::test {
namespace {

struct WaermeZeile {
    int etage;
    double m, pz, pw, z, verb;  // mass flow; draught at the inlet; curve; room; connecting piece
};

struct AbschnittZeile {
    double te, tm, to;
};

// referenz_mf.py: floor, m, Pz, Pw, Z, connecting piece.
const WaermeZeile kWaerme[] = {
    {1, 0.01362090, 35.3208, 31.4803, 5.7693, -1.9288},
    {2, 0.01290284, 26.6655, 23.1159, 5.3191, -1.7696},
};
// referenz_mf.py: the chimney sections bottom up, Te, Tm, To.
const AbschnittZeile kAbschnitte[] = {
    {126.5303, 111.0071, 96.9956},
    {111.2651, 104.0371, 97.1803},
    {97.1803, 81.2004, 67.4396},
};

constexpr double kM = 2e-5;     // kg/s
constexpr double kPa = 0.05;    // draught and room, Pa
constexpr double kPw = 0.25;    // the curve, Pa
constexpr double kK = 0.05;     // K

class ReferenzMF : public RechnenTest {};

TEST_F(ReferenzMF, ZweiEtagenVolllast) {
    StandardAnlageMFWerte w;
    w.etagen = {1, 1};
    if (doc && doc->m_pKopf) doc->m_pKopf->CutLinks();
    doc = std::make_unique<CKestrelDoc>();
    BaueStandardAnlageMF(*doc, w);
    Rechne();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const int step = doc->GetKopf()->GetAuswahl(KopfFall::kVolllastAlle);
    ASSERT_EQ(step, 0);

    ASSERT_EQ(doc->GetWaermeAnzahl(), 2);
    for (int i = 0; i < 2; ++i) {
        const CWaerme& wrz = *doc->GetWaermeAt(i);
        SCOPED_TRACE(wrz.m_nNummer);
        // What the script takes as given.
        EXPECT_DOUBLE_EQ(wrz.m_dMVL.GetValue(), 0.01067);
        EXPECT_DOUBLE_EQ(wrz.m_dCO2VL.GetValue(), 9.2);
        ASSERT_NE(wrz.m_pAufRaum, nullptr);
        EXPECT_DOUBLE_EQ(wrz.m_pAufRaum->m_Pl.GetValue(), 4.0);
        EXPECT_DOUBLE_EQ(wrz.m_pAufRaum->m_dExponent.GetValue(), 1.5);

        const WaermeZeile& z = kWaerme[wrz.m_nNummer - 1];
        const CRechnen* r = wrz.Schritt(0, step);
        ASSERT_NE(r, nullptr);
        EXPECT_NEAR(r->m_dMassenstrom, z.m, kM);
        EXPECT_NEAR(r->m_dPz, z.pz, kPa);
        EXPECT_NEAR(r->m_dPwIst, z.pw, kPw);
        EXPECT_NEAR(r->m_dPwLuft, z.z, kPa);
        EXPECT_NEAR(r->m_dPze - r->m_dPwIst - r->m_dPwLuft, z.verb, kPa);
    }

    // The chimney sections from the top: the script's rows bottom up.
    ASSERT_EQ(doc->GetSchornAnzahl(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CRechnen* r = doc->GetSchorn(i)->Zustand(step, false);
        ASSERT_NE(r, nullptr);
        const AbschnittZeile& z = kAbschnitte[2 - i];
        EXPECT_NEAR(r->m_dTe.GetValue(), z.te, kK);
        EXPECT_NEAR(r->m_dTm.GetValue(), z.tm, kK);
        EXPECT_NEAR(r->m_dTo.GetValue(), z.to, kK);
    }
    EXPECT_NEAR(doc->GetSchorn(0)->Zustand(step, false)->m_dMassenstrom, kWaerme[0].m + kWaerme[1].m, 2.0 * kM);
    doc->m_pKopf->CutLinks();
}

}  // namespace
}  // namespace kestrel::test
