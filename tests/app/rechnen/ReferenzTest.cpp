// The whole single-occupancy chain against reference numbers: for each case
// the draught, the required draught, the room term, the inner-wall
// temperatures, the limit temperature, the outlet temperature, the mean
// velocity and the verdict. The numbers come from reference/referenz.py, which
// works them out from the standard's formulas without any code of the
// program; its rows are pasted below.

#include "tests/app/rechnen/RechnenTestEnv.h"

#include <utility>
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

TEST_F(Referenzkette, OelMitUnteremAbschnittImFreien) {
    StandardAnlageWerte w;
    w.brstnr = 6;  // "Heizöl EL"
    w.tw = 160.0;
    w.twTL = 110.0;
    Baue(w);
    // Efficiency, CO2 and draught as entered, not the fuel's proposals.
    CWaerme& wrz = *doc->GetWaermeAt(0);
    const std::pair<CWDouble*, double> eingaben[] = {{&wrz.m_dEtaVL, 92.0}, {&wrz.m_dEtaTL, 92.0},
                                                     {&wrz.m_dCO2VL, 12.0}, {&wrz.m_dCO2TL, 11.0},
                                                     {&wrz.m_dPwVL, 10.0},  {&wrz.m_dPwTL, 5.0}};
    for (const auto& [item, value] : eingaben) {
        item->SetValue(value);
        item->SetState(kStateUser);
    }
    wrz.CalcBrennstoffWerte();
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

}  // namespace
}  // namespace kestrel::test
