// The exhaust-air valves of a floor: presets, mixing into the flue gas,
// records per step, copies, validation and the archive.

#include "components/flue/abluftventil/AbluftVentil.h"

#include "calc/zeta/Zeta.h"
#include "tests/components/flue/verbluft/LuftTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kestrel::test {
namespace {

// Sends a known flue gas past one or two exhaust-air valves and compares the mixture and the
// pressure losses with formulas written out in the test. Calc changes the gas state in place, in
// the set chosen by its selector, and files its results under valve, set and step. Each new run
// therefore starts from a fresh Abgas(), while the records stay in the valve between runs. The
// remaining tests cover what happens to these records and to the inputs on removal, copying,
// validation and storing.
class AbluftVentilTest : public LuftTest {
protected:
    // A flue gas of 0.05 kg/s at 150 degC in both sets.
    static AbgasZustand Abgas() {
        AbgasZustand s;
        s.m_dMassenstrom = 0.05;
        // Both sets start out equal, so any difference between them afterwards comes from Calc.
        for (AbgasGas* g : {&s.m_Satz0, &s.m_Satz1}) {
            g->m_dCO2 = 8.0;
            g->m_dH2O = 10.0;
            g->m_dR = 300.0;
            g->m_dT = 150.0;
            g->m_dCp = 1100.0;
            g->m_dKoeff = {0.2, 0.1, 0.05, 0.02};
        }
        return s;
    }
    // The second valve's data are filled in even when it is switched off, so a result that wrongly
    // included it would be noticed.
    static void Ventile(CAbluftVentil& v, bool second) {
        v.m_dD1 = 0.125;
        v.m_dD2 = 0.1;
        v.m_Zeta1.SetValue(100.0);
        v.m_Zeta2.SetValue(200.0);
        v.m_nZweitesVentil = second ? 1 : 0;
    }
    // Ideal gas density from pressure, gas constant and absolute temperature, taken from the same
    // base data that Calc works with.
    double RhoL(double tL) const { return grunddaten->GetPlAktuell() / grunddaten->GetRl() / (tL + 273.15); }
};

TEST_F(AbluftVentilTest, NewValvesReadTheirPresets) {
    CAbluftVentil v;
    EXPECT_DOUBLE_EQ(v.m_Volumenstrom.GetValue(), 40.0);
    EXPECT_DOUBLE_EQ(v.m_Temperatur.GetValue(), 15.0);
    EXPECT_EQ(v.m_nAuswahl1, 1);
    EXPECT_EQ(v.m_nZweitesVentil, 0);
    EXPECT_EQ(v.GetClassKey(), "ABLVTL");

    // Presets are read in the constructor, so only w, created after this write, sees the new
    // numbers.
    WriteMainProfile("[ABLVTL]\nVol=55.5\nTL=12\n");
    CAbluftVentil w;
    EXPECT_DOUBLE_EQ(w.m_Volumenstrom.GetValue(), 55.5);
    EXPECT_DOUBLE_EQ(w.m_Temperatur.GetValue(), 12.0);
    w.m_Zeta2.SetValue(500.0);
    w.SetDefault(w.m_Zeta2);
    EXPECT_DOUBLE_EQ(w.m_Zeta2.GetValue(), 10.0);  // the least coefficient
    EXPECT_EQ(w.m_Zeta2.GetState(), kStatePreset);
    // The default for the volume flow is the profile's 55.5 and not the built-in 40, unlike the
    // coefficient above, which goes to its lower limit.
    w.m_Volumenstrom.SetValue(1.0);
    w.SetDefault(w.m_Volumenstrom);
    EXPECT_DOUBLE_EQ(w.m_Volumenstrom.GetValue(), 55.5);

    EXPECT_TRUE(w.OnValueChanged(w.m_Volumenstrom));
    EXPECT_EQ(w.m_Volumenstrom.GetState(), kStateUser);
    EXPECT_FALSE(w.OnValueChanged(w.m_Typ1));
}

TEST_F(AbluftVentilTest, TwoValvesEachBringTheFullVolumeFlow) {
    for (const bool second : {false, true}) {
        CAbluftVentil v;
        Ventile(v, second);
        AbgasZustand s = Abgas();
        v.Calc(s, 0.04, 1, -1);
        // The flow is given per hour, hence the 3600. At a density of 1.2 kg/m³, 40 m³/h would be
        // 0.0133 kg/s, and a second valve adds the same amount again.
        const double mL = RhoL(15.0) * 40.0 / 3600.0;
        EXPECT_NEAR(s.m_dMassenstrom, 0.05 + (second ? 2.0 : 1.0) * mL, 1e-15) << second;
        // A record for the second valve exists even when it is off, with a mass flow of zero.
        EXPECT_EQ(v.Records(1, 0)[0].m_dMassenstromL, second ? mL : 0.0);
    }
}

TEST_F(AbluftVentilTest, MixingOfOneValve) {
    CAbluftVentil v;
    Ventile(v, false);
    AbgasZustand s = Abgas();
    const AbgasGas before = s.m_Satz0;
    v.Calc(s, 0.04, 1, -1);

    const double tL = 15.0, pL = grunddaten->GetPlAktuell(), rL = grunddaten->GetRl(), sE = grunddaten->GetSe();
    const double rhoL = RhoL(tL);
    const double mL = rhoL * 40.0 / 3600.0, mG = 0.05;
    // Velocity in the valve's own cross-section: 40 m³/h is 0.0111 m³/s, and through 0.01227 m²
    // that makes about 0.91 m/s.
    const double wL = mL / (0.125 * 0.125 * 3.141592654 / 4.0) / rhoL;
    const double cpL = 1011.0 + 0.05 * tL + 0.0003 * tL * tL;
    // The mixed temperature is the mean of both absolute temperatures, weighted by mass flow times
    // heat capacity.
    const double tM = ((tL + 273.15) * cpL * mL + mG * 1100.0 * 423.15) / (cpL * mL + mG * 1100.0) - 273.15;
    // Mass flow times gas constant stands for volume here, so water vapour is averaged by volume,
    // with 1.1 percent in the air. CO2 refers to dry gas, which is why the flue gas enters with
    // 100 - 10 = 90 and the result with 100 - h2o.
    const double h2o = (rL * mL * 1.1 + mG * 300.0 * 10.0) / (mG * 300.0 + rL * mL);
    const double co2 = mG * 300.0 * 90.0 * 8.0 / (rL * mL * (100.0 - h2o) + mG * 300.0 * 90.0);
    const double rM = (mL * 288.0 + mG * 300.0) / (mG + mL);
    const double rhoM = pL / rM / (tM + 273.15);
    const double wM = (mG + mL) / 0.04 / rhoM;
    CZeta z;
    // The branch coefficient comes from the same class the program uses, so this test covers how
    // it is applied and not its value.
    const double zetaB = z.CalcBranchZeta(-1, 1.0, 1.0, mL, mG + mL, 90.0);
    double pB = (zetaB + 1.0) * 0.5 * rhoM * wM * wM;
    // The factor enlarges only a loss. A negative branch value, which is a gain, stays as it is.
    if (pB > 0.0) pB *= sE;

    const CNebWerte& e = v.Records(0, 0)[0];
    EXPECT_NEAR(e.m_dWert9, 100.0 * 0.5 * rhoL * wL * wL * sE, 1e-9);  // the valve's own loss
    EXPECT_NEAR(e.m_dWert10, pB, 1e-12);                               // the branch loss
    EXPECT_NEAR(e.m_dTM, tM, 1e-9);
    EXPECT_NEAR(e.m_dRhoM, rhoM, 1e-12);
    EXPECT_NEAR(v.GetErsterWert(false), e.m_dWert9 + e.m_dWert10, 1e-12);
    EXPECT_EQ(v.GetErsterWert(true), 0.0);

    // Set 0 (the walk's selector) takes the mixture; set 1 stays.
    EXPECT_NEAR(s.m_Satz0.m_dT, tM, 1e-9);
    EXPECT_NEAR(s.m_Satz0.m_dH2O, h2o, 1e-12);
    EXPECT_NEAR(s.m_Satz0.m_dCO2, co2, 1e-12);
    EXPECT_NEAR(s.m_Satz0.m_dR, rM, 1e-12);
    EXPECT_DOUBLE_EQ(s.m_Satz0.m_dCp, cpL);
    // The coefficient is used as a product with CO2. Here c = 0.02 * 8 + 1 = 1.16, and the old
    // product 0.1 * 8 = 0.8 is thinned by the gas share (mG / c) / n. Dividing by the new CO2
    // content turns it back into a coefficient.
    const double c = 0.02 * 8.0 + 1.0;
    const double n = mG / c + mL;
    EXPECT_NEAR(s.m_Satz0.m_dKoeff[1], mG * 0.1 * 8.0 / c / n / co2, 1e-12);
    EXPECT_EQ(s.m_Satz1.m_dT, before.m_dT);

    // A walk of set 1 mixes into set 1 and fills the set-1 records.
    AbgasZustand s1 = Abgas();
    s1.m_bSatz1 = 1;
    v.Calc(s1, 0.04, 1, 0);
    EXPECT_NEAR(s1.m_Satz1.m_dT, tM, 1e-9);
    EXPECT_EQ(s1.m_Satz0.m_dT, 150.0);
    EXPECT_NEAR(v.Records(0, 1)[0].m_dTM, tM, 1e-9);
}

TEST_F(AbluftVentilTest, RecordsPerStep) {
    CAbluftVentil v;
    Ventile(v, true);
    AbgasZustand s = Abgas();
    // Step -1 starts over: it drops all earlier steps and leaves one record at index 0 for each
    // valve and set.
    v.Calc(s, 0.04, 1, -1);
    EXPECT_EQ(v.GetLetzterSchritt(), 0);
    for (int valve = 0; valve < 2; ++valve)
        for (int set = 0; set < 2; ++set) EXPECT_EQ(v.Records(valve, set).size(), 1u);
    s = Abgas();
    // Going straight to step 3 extends the lists to four entries, since the step number is also
    // the index.
    v.Calc(s, 0.04, 1, 3);  // a step may skip numbers
    EXPECT_EQ(v.GetLetzterSchritt(), 3);
    EXPECT_EQ(v.Records(1, 1).size(), 4u);
    EXPECT_GT(v.Records(1, 0)[3].m_dMassenstromL, 0.0);
    s = Abgas();
    v.Calc(s, 0.04, 1, -1);
    EXPECT_EQ(v.Records(0, 0).size(), 1u);
}

TEST_F(AbluftVentilTest, RemovingAStepMovesTheLaterStepsDown) {
    CAbluftVentil v;
    Ventile(v, true);
    AbgasZustand s = Abgas();
    v.Calc(s, 0.04, 1, -1);
    for (int step = 1; step <= 2; ++step) {
        s = Abgas();
        // Steps 1 and 2 run at 35 and 55 °C. Warmer air is thinner and brings less mass, so each
        // step can be recognised by its mass flow after the move.
        v.m_Temperatur.SetValue(15.0 + 20.0 * step);  // each step its own air density
        v.Calc(s, 0.04, 1, step);
    }
    const double third = v.Records(1, 0)[2].m_dMassenstromL;
    ASSERT_NE(third, v.Records(1, 0)[1].m_dMassenstromL);
    v.RemoveStep(1);
    EXPECT_EQ(v.GetLetzterSchritt(), 1);
    for (int valve = 0; valve < 2; ++valve)
        for (int set = 0; set < 2; ++set) EXPECT_EQ(v.Records(valve, set).size(), 2u);
    EXPECT_DOUBLE_EQ(v.Records(1, 0)[1].m_dMassenstromL, third);
    // A number beyond the last step is ignored and does not shorten the lists.
    v.RemoveStep(5);  // no such step
    EXPECT_EQ(v.GetLetzterSchritt(), 1);
}

TEST_F(AbluftVentilTest, TheSecondCoefficientIsCheckedOnlyForASecondValve) {
    CAbluftVentil v;
    v.m_Zeta1.SetValue(50.0);
    // Zero lies below the least coefficient, yet it does no harm as long as the second valve is
    // off. Validate returns true on a fault.
    v.m_Zeta2.SetValue(0.0);
    std::string text;
    std::vector<int> ids;
    EXPECT_FALSE(v.Validate(&text, &ids));
    EXPECT_EQ(v.GetStatus(), kStatusValid);
    v.m_nZweitesVentil = 1;
    EXPECT_TRUE(v.Validate(&text, &ids));
    EXPECT_EQ(v.GetStatus(), kStatusFaulty);
    EXPECT_EQ(ids, std::vector<int>{CAbluftVentil::kIdZeta2});
    EXPECT_EQ(text.rfind("Widerstandbeiwert:", 0), 0u) << text;
}

TEST_F(AbluftVentilTest, CopyLeavesTheRecordsAndComparisonTakesTheInputs) {
    CAbluftVentil a;
    Ventile(a, true);
    a.m_Typ1.SetValue("ALD 125");
    a.SetSettings(&structure);
    a.SetStatus(kStatusValid);
    AbgasZustand s = Abgas();
    a.Calc(s, 0.04, 1, -1);

    CAbluftVentil b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.GetStatus(), kStatusValid);
    // The copy points to the same settings object as its source, so that object has to outlive
    // both.
    EXPECT_EQ(b.GetSettings(), &structure);
    EXPECT_DOUBLE_EQ(b.m_dD2, 0.1);
    EXPECT_TRUE(b.Records(0, 0).empty());
    EXPECT_EQ(b.GetLetzterSchritt(), -1);

    const std::vector<std::function<void(CAbluftVentil&)>> edits = {
        [](CAbluftVentil& v) { v.m_Volumenstrom.SetValue(41.0); },
        [](CAbluftVentil& v) { v.m_Temperatur.SetValue(16.0); },
        [](CAbluftVentil& v) { v.m_Zeta1.SetValue(101.0); },
        [](CAbluftVentil& v) { v.m_Zeta2.SetValue(201.0); },
        [](CAbluftVentil& v) { v.m_Typ1.SetValue("ALD 100"); },
        [](CAbluftVentil& v) { v.m_Typ2.SetValue("x"); },
        [](CAbluftVentil& v) { v.m_nAuswahl1 = 0; },
        [](CAbluftVentil& v) { v.m_nAuswahl2 = 0; },
        [](CAbluftVentil& v) { v.m_nZweitesVentil = 0; },
    };
    // Every edit gets its own fresh copy, so each input must be noticed by IsEqual without help
    // from another. The index names the edit that failed.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CAbluftVentil c;
        c.CopyFrom(a);
        edits[i](c);
        EXPECT_FALSE(c.IsEqual(a)) << i;
    }
}

TEST_F(AbluftVentilTest, RoundTripIsByteExact) {
    CAbluftVentil v;
    Ventile(v, true);
    v.m_Typ2.SetValue("Tellerventil Ø 100");
    v.SetStatus(kStatusValid);
    AbgasZustand s = Abgas();
    v.Calc(s, 0.04, 1, -1);
    s = Abgas();
    v.Calc(s, 0.04, 1, 1);
    const auto bytes = Store(v);

    CAbluftVentil loaded;
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.IsEqual(v));
    EXPECT_EQ(loaded.GetStatus(), kStatusValid);
    EXPECT_EQ(loaded.GetLetzterSchritt(), 1);
    EXPECT_EQ(loaded.Records(1, 1).size(), 2u);
    EXPECT_DOUBLE_EQ(loaded.GetErsterWert(true), v.GetErsterWert(true));
    // Comparing the bytes also covers what IsEqual leaves out, such as the records of both steps.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST_F(AbluftVentilTest, OlderFilesLoad) {
    CAbluftVentil v58;
    // The status is set to valid beforehand to show that loading a version 58 file takes it back.
    // From version 59 on, the status comes out valid, as the second file shows.
    v58.SetStatus(kStatusValid);
    LoadFixture(v58, "abluftventil/valve_v58.bin", 58);
    EXPECT_EQ(v58.GetStatus(), kStatusNotValidated);
    EXPECT_DOUBLE_EQ(v58.m_Volumenstrom.GetValue(), 60.0);
    EXPECT_EQ(v58.m_Typ2.GetValue(), "ALD 100");
    EXPECT_EQ(v58.m_nAuswahl1, 0);
    EXPECT_EQ(v58.m_nZweitesVentil, 1);
    EXPECT_DOUBLE_EQ(v58.m_dD1, 0.125);
    ASSERT_EQ(v58.Records(1, 0).size(), 1u);
    const CNebWerte& e = v58.Records(1, 0)[0];  // third record: valve 2, set 0
    EXPECT_DOUBLE_EQ(e.m_dTM, 152.0);
    EXPECT_EQ(e.m_strBetriebsfall, "(VL)");
    EXPECT_DOUBLE_EQ(e.m_dMassenstromL, 2.013);
    EXPECT_EQ(e.m_nBetriebsfall, 1);
    EXPECT_DOUBLE_EQ(v58.GetErsterWert(true), 3.5 + 4.5);

    CAbluftVentil v59;
    LoadFixture(v59, "abluftventil/valve_v59.bin", 59);
    EXPECT_EQ(v59.GetStatus(), kStatusValid);
}

}  // namespace
}  // namespace kestrel::test
