// The secondary-air device and the draught diverter: mixing, steps, size
// class, presets, archive, listing and info lines.

#include "components/flue/rohr/Rohr.h"
#include "components/heat/aufraum/AufRaumZugriff.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
#include "platform/text/Format.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// Stands in for the installation room. It returns a fixed pressure and records its arguments, so a
// test can tell what the device passed in from what the device itself did with the result.
class FakeRaum : public IAufRaumZuluft {
public:
    int GetZuluftArt() const override { return art; }
    double CalcPl(const AbgasZustand& state, const IAufBauEWerte* s) override {
        ++calls;
        lastMassFlow = state.m_dMassenstrom;
        lastStructure = s;
        return pl;
    }
    int art = 0;
    double pl = 4.0;
    int calls = 0;
    double lastMassFlow = 0.0;
    const IAufBauEWerte* lastStructure = nullptr;
};

// A pipe section with nothing but its cross-section and thermal-resistance group.
class TestRohr : public CRohr {
public:
    // Calc returns null, so this section cannot take part in a walk. It only carries the area and
    // the group from which the size class is found.
    AbgasZustand* Calc(AbgasZustand*, int, int, AbgasZustand*, int) override { return nullptr; }
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "TestRohr"; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }
};

class NebenLuftTest : public HeatTest {
protected:
    void SetUp() override {
        HeatTest::SetUp();
        // The base SetUp has to run first, because it provides the structure whose air pressure is
        // set here. The expected densities depend on this 97000 Pa.
        structure->grunddaten->m_dPlAktuell = 97000.0;  // R_L 288 and S_E 1.5 by construction
    }

    // Flue gas of 0.02 kg/s from natural gas, dry: set 0 at 150 degC, set 1 at 180 degC.
    static AbgasZustand Rauchgas() {
        AbgasZustand s;
        s.m_Satz0 = AbgasGas{};
        s.m_Satz0.m_dCO2 = 8.0;
        s.m_Satz0.m_dH2O = 16.0;
        s.m_Satz0.m_dR = 300.0;
        s.m_Satz0.m_dT = 150.0;
        s.m_Satz0.m_dCp = 1100.0;
        // Set 1 is copied before its own temperature and heat capacity are set, so the two sets
        // share composition and gas constant and differ in those two values only.
        s.m_Satz1 = s.m_Satz0;
        s.m_Satz1.m_dT = 180.0;
        s.m_Satz1.m_dCp = 1110.0;
        s.m_dMassenstrom = 0.02;
        s.m_nBrennstoff = 0;
        s.m_nKondensation = 1;
        s.m_dFlaeche = 0.01;
        s.m_dPzeSumme = 10.0;
        return s;
    }

    // A device of group 4 (a1 97, a2 5000) mixing 1 g/s into a 0.0314 m2 section.
    std::unique_ptr<CNebenLuft> Device(int art) {
        // The tests that call CalcMischung directly depend on the air flow and previous pressure
        // set here. Calc sets both itself: it starts the air flow at 1 % and takes the pressure
        // from the inlet.
        auto d = std::make_unique<CNebenLuft>();
        d->m_nArt = art;
        d->SetSettings(structure.get());
        d->SetAufRaum(&raum);
        d->m_Gruppe.SetValue(3);
        // SetValue alone changes only the group. The call to OnValueChanged is what copies a1 and
        // a2 from the group table, here for index 3, which is shown as group 4.
        d->OnValueChanged(d->m_Gruppe);
        d->m_dEinstelldruck.SetValue(12.0);
        d->m_dTL.SetValue(15.0);
        d->SetQuerschnittNach(0.0314);
        d->m_dMassenstromL.SetValue(0.001);
        d->m_dPVorher = 10.0;
        return d;
    }

    FakeRaum raum;
};

// --- Mixing -------------------------------------------------------------------------------

// Worked out by hand from the mixing formulas with m_G 0.02, m_L 0.001, t_L 15,
// R_L 288, p_L 97000, f_R -0.0032, A 0.0314.
TEST_F(NebenLuftTest, MixingOfASecondaryAirDevice) {
    // The temperature is weighted by mass flow and heat capacity. For set 0 that is (0.02 * 1100 *
    // 150 + 0.001 * 1011.8175 * 15) / (0.02 * 1100 + 0.001 * 1011.8175) = 3315.177 / 23.0118 =
    // 144.064. Set 1 uses 1110 and 180 and gives 172.808.
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    const AbgasZustand s = Rauchgas();
    CNebWerte e0;
    CNebWerte e1;
    d->CalcMischung(e0, s, 0);
    d->CalcMischung(e1, s, 1);

    EXPECT_NEAR(e0.m_dCpL, 1011.8175, 1e-9);
    EXPECT_NEAR(e0.m_dTM, 144.0641211, 1e-6);
    EXPECT_NEAR(e1.m_dTM, 172.8075478, 1e-6);
    EXPECT_NEAR(e0.m_dH2O, 15.31755725, 1e-7);
    EXPECT_NEAR(e0.m_dCO2, 7.630748338, 1e-8);
    EXPECT_NEAR(e0.m_dRM, 280.9675023, 1e-6);
    // Density is the air pressure over gas constant and absolute temperature: 97000 / (280.9675 *
    // 417.214) = 0.82748. The velocity follows from the total flow of 0.021 kg/s: 0.021 / (0.82748
    // * 0.0314) = 0.808.
    EXPECT_NEAR(e0.m_dRhoM, 0.8274783585, 1e-9);
    EXPECT_NEAR(e0.m_dWM, 0.8082263446, 1e-9);
    EXPECT_NEAR(e1.m_dRhoM, 0.7741446641, 1e-9);
    EXPECT_DOUBLE_EQ(d->m_dH2O.GetValue(), 1.1);
    // The 90-degree branch: zeta = c(1 - c) + 1.2 c^2 - 0.92 (1 - c)^2 with c = 1/21.
    EXPECT_NEAR(d->m_dZeta.GetValue(), -0.7863945578, 1e-9);
    // The room requirement grows with the secondary air: 4 * (0.001 / 0.9 / 0.02 + 1)^1.5.
    EXPECT_NEAR(e0.m_dPl, 4.337920965, 1e-8);
    EXPECT_EQ(raum.lastStructure, structure.get());
    // The setting pressure is the larger of P_min 12 and P_prev 10.
    EXPECT_DOUBLE_EQ(e0.m_dWert9, 12.0);
    EXPECT_NEAR(e0.m_dWert10, 12.18859568, 1e-7);

    // P_prev above P_min sets the pressure.
    d->m_dPVorher = 20.0;
    d->CalcMischung(e0, s, 0);
    EXPECT_DOUBLE_EQ(e0.m_dWert9, 20.0);
}

TEST_F(NebenLuftTest, MixingOfADraughtDiverter) {
    auto d = Device(CNebenLuft::kStroemungssicherung);
    const AbgasZustand s = Rauchgas();
    CNebWerte e0;
    d->CalcMischung(e0, s, 0);
    // Temperature and CO2 match the secondary-air device exactly, because the mixing does not
    // depend on the kind. Only the pressures differ: here (0.021 / 0.02)^2 * 10 = 11.025.
    EXPECT_NEAR(e0.m_dTM, 144.0641211, 1e-6);
    EXPECT_NEAR(e0.m_dCO2, 7.630748338, 1e-8);
    // ((m_G + m_L) / m_G)^2 * P_prev; no setting pressure, no zeta.
    EXPECT_NEAR(e0.m_dWert10, 11.025, 1e-12);
    EXPECT_DOUBLE_EQ(e0.m_dWert9, 0.0);
    EXPECT_DOUBLE_EQ(d->m_dZeta.GetValue(), 0.0);
}

TEST_F(NebenLuftTest, PositionBelowTheConnectingPieceUsesTheJunctionCoefficient) {
    // The position is read from the structure when the device mixes. With the same gas and air
    // flow the branch formula of the first mixing test gave about -0.79, so the value below shows
    // that another formula was chosen.
    structure->nebenluftOrt = 3;
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    CNebWerte e0;
    d->CalcMischung(e0, Rauchgas(), 0);
    // Junction of the flue gas (upstream area 0.01) with the air into 0.0314 m2, angle 0.
    EXPECT_NEAR(d->m_dZeta.GetValue(), -3.74, 1e-12);
}

TEST_F(NebenLuftTest, RoomPressureOfACombustionAirDuctDoesNotGrow) {
    // Supply kind 3 switches off the growth with the secondary air, so the room's 4 Pa are taken
    // as they are instead of 4.34. Without a room the requirement is 0 and the mixing still runs.
    raum.art = 3;
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    CNebWerte e0;
    d->CalcMischung(e0, Rauchgas(), 0);
    EXPECT_DOUBLE_EQ(e0.m_dPl, 4.0);
    d->SetAufRaum(nullptr);
    d->CalcMischung(e0, Rauchgas(), 0);
    EXPECT_DOUBLE_EQ(e0.m_dPl, 0.0);
}

// --- One step of the walk -------------------------------------------------------------

TEST_F(NebenLuftTest, CalcStartsAtOnePercentAndKeepsTheInletOfTheStep) {
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    AbgasZustand in = Rauchgas();
    // Step -1 means that no step exists yet and creates record 0. The air flow starts at 1 % of
    // the flue gas, 0.01 * 0.02 = 0.0002.
    const AbgasZustand* out = d->Calc(&in, 9, -1, nullptr, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_DOUBLE_EQ(d->m_dMassenstromL.GetValue(), 0.0002);
    EXPECT_EQ(d->GetLetzterSchritt(), 0);
    ASSERT_EQ(d->Werte(0).size(), 1u);
    ASSERT_EQ(d->Werte(1).size(), 1u);

    // The document's search changes m_L and walks the same step again with another inlet.
    d->m_dMassenstromL.SetValue(0.001);
    // This inlet differs strongly on purpose. A repeated walk of step 0 must mix the inlet kept
    // from the first walk, and it must also keep the air flow set by the search instead of going
    // back to 1 %.
    AbgasZustand other = Rauchgas();
    other.m_dPzeSumme = 99.0;
    other.m_Satz0.m_dT = 300.0;
    out = d->Calc(&other, 9, 0, nullptr, 0);
    const CNebWerte& e0 = *d->Werte(0)[0];
    const CNebWerte& e1 = *d->Werte(1)[0];
    EXPECT_NEAR(e0.m_dTM, 144.0641211, 1e-6) << "the snapshot of the first walk is mixed";
    EXPECT_NEAR(e0.m_dWert10, 12.18859568, 1e-7);
    EXPECT_DOUBLE_EQ(e0.m_dMassenstromL, 0.001);
    EXPECT_EQ(e0.m_nBetriebsfall, 9);
    EXPECT_EQ(e0.m_strBetriebsfall, " (VL/Einstellwert, NL aktiv)");
    EXPECT_EQ(e1.m_strBetriebsfall, e0.m_strBetriebsfall);

    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dCO2, e0.m_dCO2);
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dH2O, e0.m_dH2O);
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dR, e0.m_dRM);
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, e0.m_dTM);
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dCp, e0.m_dCpL);
    EXPECT_DOUBLE_EQ(out->m_Satz1.m_dT, e1.m_dTM);
    // The flue-gas flow stays at 0.02 and the added air is passed on separately in
    // m_dMassenstrom2. A user of the outlet has to add the two to get the total flow.
    EXPECT_DOUBLE_EQ(out->m_dMassenstrom, 0.02);
    EXPECT_DOUBLE_EQ(out->m_dMassenstrom2, 0.001);
    // The outlet's requirement is the device's own pressure plus the pressure for the supply air.
    // The inlet's 10 Pa are not added again, because the device pressure already takes them into
    // account.
    EXPECT_DOUBLE_EQ(out->m_dPzeSumme, e0.m_dWert10 + e0.m_dPl);
    EXPECT_DOUBLE_EQ(out->m_dPLuftSumme2, e0.m_dPl);
    EXPECT_DOUBLE_EQ(out->m_dPzSumme, 0.0);
    EXPECT_DOUBLE_EQ(out->m_dPSumme2, 0.0);
    EXPECT_DOUBLE_EQ(out->m_dFlaeche, 0.01);

    // The next step takes a new inlet and starts again at 1 %.
    other.m_dMassenstrom = 0.05;
    d->Calc(&other, 10, 1, nullptr, 0);
    EXPECT_DOUBLE_EQ(d->m_dMassenstromL.GetValue(), 0.0005);
    EXPECT_DOUBLE_EQ(d->m_dPVorher, 99.0);
    EXPECT_EQ(d->Werte(0).size(), 2u);
    EXPECT_EQ(d->Werte(0)[1]->m_strBetriebsfall, " (TL, NL aktiv)");
}

// Above a chimney section the inlet already carries that section's draught;
// the flue gas needs only the rest at the device: 30 - 22 = 8 Pa, below the
// setting pressure of 12 Pa, which therefore holds.
TEST_F(NebenLuftTest, TheDraughtBelowTheDeviceIsCredited) {
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    AbgasZustand in = Rauchgas();
    // If the 22 Pa were not credited, the device would see 30 Pa, more than its minimum of 12, and
    // would set 30 instead. The credited amount is added back at the outlet, so that later
    // sections can subtract it in the same way.
    in.m_dPzeSumme = 30.0;
    in.m_dPzSumme = 22.0;
    const AbgasZustand* out = d->Calc(&in, 9, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(d->m_dPVorher, 8.0);
    const CNebWerte& e = *d->Werte(0)[0];
    EXPECT_DOUBLE_EQ(e.m_dWert9, 12.0);
    // Downstream both sums still count from the flue-gas inlet.
    EXPECT_DOUBLE_EQ(out->m_dPzSumme, 22.0);
    EXPECT_DOUBLE_EQ(out->m_dPzeSumme, e.m_dWert10 + e.m_dPl + 22.0);
}

TEST_F(NebenLuftTest, WithoutTheMixingCaseTheDeviceIsTransparent) {
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    AbgasZustand in = Rauchgas();
    // Case 1 does not mix, so the inlet passes through with its temperature and pressure sum and
    // no snapshot is kept. A record is written all the same, which keeps the record index equal to
    // the step.
    const AbgasZustand* out = d->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, 150.0);
    EXPECT_DOUBLE_EQ(out->m_dPzeSumme, 10.0);
    EXPECT_DOUBLE_EQ(out->m_dMassenstrom2, 0.0);
    EXPECT_EQ(d->GetSnapshot(), nullptr);
    EXPECT_EQ(d->Werte(0).size(), 1u);
}

TEST_F(NebenLuftTest, CaseTextOfADraughtDiverterWithCondensation) {
    auto d = Device(CNebenLuft::kStroemungssicherung);
    AbgasZustand in = Rauchgas();
    // Condensation value 2 changes the second part of the case text, where the other tests have 1
    // and read "NL aktiv". Both calls name the case first, 9 and then 8.
    in.m_nKondensation = 2;
    d->Calc(&in, 9, -1, nullptr, 0);
    EXPECT_EQ(d->Werte(0)[0]->m_strBetriebsfall, " (VL/Einstellwert, mit Kondensation)");
    d->Calc(&in, 8, 1, nullptr, 0);
    EXPECT_EQ(d->Werte(0)[1]->m_strBetriebsfall, " (Wrz. aus, mit Kondensation)");
}

TEST_F(NebenLuftTest, RemovingSteps) {
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    AbgasZustand in = Rauchgas();
    // The calls with -1 and 0 both belong to record 0, so five calls leave four records. The
    // second call keeps the first inlet, and the air flows are 0.0001, 0.0003, 0.0004 and 0.0005.
    // Being distinct, they identify the records after a removal.
    for (int step = -1; step < 4; ++step) {
        in.m_dMassenstrom = 0.01 * (step + 2);
        d->Calc(&in, 9, step, nullptr, 0);
    }
    ASSERT_EQ(d->GetLetzterSchritt(), 3);
    auto massFlows = [&] {
        std::vector<double> v;
        for (const auto& e : d->Werte(1)) v.push_back(e->m_dMassenstromL);
        return v;
    };
    const std::vector<double> before = massFlows();
    d->RemoveStep(1);  // the later steps move down
    EXPECT_EQ(d->GetLetzterSchritt(), 2);
    EXPECT_EQ(massFlows(), (std::vector<double>{before[0], before[2], before[3]}));
    // An index past the last step changes nothing.
    d->RemoveStep(5);
    EXPECT_EQ(d->GetLetzterSchritt(), 2);
    d->RemoveLastStep();
    EXPECT_EQ(massFlows(), (std::vector<double>{before[0], before[2]}));
    EXPECT_EQ(d->Werte(0).size(), 2u);
    // Two records are left for three calls, so the third meets an empty list. The last step then
    // stays at -1, the value that means no steps.
    d->RemoveLastStep();
    d->RemoveLastStep();
    d->RemoveLastStep();
    EXPECT_EQ(d->GetLetzterSchritt(), -1);
    EXPECT_TRUE(d->Werte(0).empty());
}

// --- Size class and presets ---------------------------------------------------------------

TEST_F(NebenLuftTest, SizeClassByAreaAndThermalResistanceGroup) {
    struct Fall {
        double area;
        int gruppe;
        int klasse;
    };
    // The upper area limits belong to the smaller class: 0.016 is still class 0 and 0.0161 is
    // class 1. From resistance group 3 on, the same area falls one class lower: 0.03 gives 2 in
    // group 2 but 1 in group 3.
    for (const Fall& f : {Fall{0.016, 1, 0}, Fall{0.0161, 1, 1}, Fall{0.022, 2, 1}, Fall{0.03, 2, 2},
                          Fall{0.04, 2, 3}, Fall{0.05, 2, 4}, Fall{0.0501, 2, 5}, Fall{0.022, 3, 0},
                          Fall{0.03, 3, 1}, Fall{0.04, 3, 2}, Fall{0.05, 4, 3}, Fall{0.2, 3, 4}})
        EXPECT_EQ(CNebenLuft::Groessenklasse(f.area, f.gruppe), f.klasse) << f.area << " " << f.gruppe;
}

TEST_F(NebenLuftTest, SizeClassOfARoundPipeOfTwentyCentimetres) {
    TestRohr rohr;
    // The area is about 0.0314, between the limits 0.03 and 0.04. That makes class 3 in resistance
    // group 2 and, further down, class 2 in group 3.
    rohr.m_dFlaeche.SetValue(3.141592654 * 0.2 * 0.2 / 4.0);
    rohr.m_nWdwGruppe.SetValue(2);
    document.pipes[3] = &rohr;
    // The position has to match the index under which the section was entered in the document,
    // because SetDefault looks the section up by it.
    structure->nebenluftOrt = 3;

    CNebenLuft d;
    d.SetSettings(structure.get());
    d.SetDefault(d.m_Gruppe);
    EXPECT_EQ(d.m_Gruppe.GetValue(), 3);  // shown as group "4"
    EXPECT_EQ(d.GetRohr(), &rohr);
    EXPECT_DOUBLE_EQ(d.m_dA1.GetValue(), 97.0);
    EXPECT_DOUBLE_EQ(d.m_dA2.GetValue(), 5000.0);
    EXPECT_EQ(d.m_dA1.GetState(), 2);

    rohr.m_nWdwGruppe.SetValue(3);
    EXPECT_EQ(d.CalcGroessenklasse(3), 2);

    // No section at the position: -1, the factors stay.
    EXPECT_EQ(d.CalcGroessenklasse(6), -1);
    EXPECT_EQ(d.GetRohr(), nullptr);
    structure->nebenluftOrt = 6;
    // Works on the structure's current position, where CalcGroessenklasse takes the position as an
    // argument. With no section there the group becomes -1, and a1 keeps its earlier 97.
    d.UpdateGroessenklasse();
    EXPECT_EQ(d.m_Gruppe.GetValue(), -1);
    EXPECT_DOUBLE_EQ(d.m_dA1.GetValue(), 97.0);
}

TEST_F(NebenLuftTest, GroupTableAndFreeInput) {
    CNebenLuft d;
    for (int g = 0; g < 6; ++g) {
        d.m_Gruppe.SetValue(g);
        EXPECT_TRUE(d.OnValueChanged(d.m_Gruppe));
        EXPECT_DOUBLE_EQ(d.m_dA1.GetValue(), CNebenLuft::kGruppeA1[static_cast<std::size_t>(g)]);
        EXPECT_DOUBLE_EQ(d.m_dA2.GetValue(), CNebenLuft::kGruppeA2[static_cast<std::size_t>(g)]);
    }
    EXPECT_DOUBLE_EQ(d.m_dA2.GetValue(), 1260.0);
    // Free input leaves the numbers of the last group, index 5, in place as a starting point and
    // only changes their state from preset to entered. Editing a1 afterwards does not need any
    // follow-up, so OnValueChanged returns false.
    d.m_Gruppe.SetValue(CNebenLuft::kGruppeEingabe);
    d.OnValueChanged(d.m_Gruppe);
    EXPECT_EQ(d.m_dA1.GetState(), 0);
    EXPECT_EQ(d.m_dA2.GetState(), 0);
    EXPECT_DOUBLE_EQ(d.m_dA1.GetValue(), 48.0);
    EXPECT_FALSE(d.OnValueChanged(d.m_dA1));
}

TEST_F(NebenLuftTest, PresetsFromTheProfile) {
    // The profile must be written before the device is constructed, since the constructor reads
    // its presets. RelFeuchte_max changes only the upper limit, so the humidity itself stays at
    // 60. Exponent and group are not in the profile and keep their built-in values.
    WriteMainProfile("[Nebenluft]\nA0_vor=7.5\nTlein_vor=12\nRelFeuchte_max=90\n");
    CNebenLuft d;
    EXPECT_DOUBLE_EQ(d.m_dEinstelldruck.GetValue(), 7.5);
    EXPECT_DOUBLE_EQ(d.m_dTL.GetValue(), 12.0);
    EXPECT_DOUBLE_EQ(d.m_dFeuchte.GetValue(), 60.0);
    EXPECT_DOUBLE_EQ(d.m_dFeuchte.GetMax(), 90.0);
    EXPECT_DOUBLE_EQ(d.m_dExponent.GetValue(), 1.5);
    EXPECT_EQ(d.m_Gruppe.GetValue(), -1);
    EXPECT_EQ(d.m_nArt, CNebenLuft::kNebenluftvorrichtung);
    EXPECT_EQ(d.GetClassKey(), "Nebenluft");
    EXPECT_EQ(d.GetBezeichnung(), "Nebenluftvorrichtung");

    // An edited value equal to its preset is a proposal again; another one is entered.
    d.m_dEinstelldruck.SetValue(9.0);
    EXPECT_TRUE(d.OnValueChanged(d.m_dEinstelldruck));
    EXPECT_EQ(d.m_dEinstelldruck.GetState(), 0);
    d.m_dEinstelldruck.SetValue(7.5);
    d.OnValueChanged(d.m_dEinstelldruck);
    EXPECT_EQ(d.m_dEinstelldruck.GetState(), 2);
    d.m_dTL.SetValue(-3.0);
    d.OnValueChanged(d.m_dTL);
    EXPECT_EQ(d.m_dTL.GetState(), 0);
    // SetDefault brings back both the profile's value and the preset state, so the -3 entered
    // above is gone.
    d.SetDefault(d.m_dTL);
    EXPECT_DOUBLE_EQ(d.m_dTL.GetValue(), 12.0);
    EXPECT_EQ(d.m_dTL.GetState(), 2);
}

TEST_F(NebenLuftTest, ValidationJoinsTheRangeMessages) {
    CNebenLuft d;
    d.m_Gruppe.SetValue(2);
    d.OnValueChanged(d.m_Gruppe);
    std::string text;
    std::vector<int> failed;
    // False means that no fault was found. Besides filling the two lists, Validate also sets the
    // status, which the checks below follow from valid to faulty.
    EXPECT_FALSE(d.Validate(&text, &failed));
    EXPECT_EQ(d.GetStatus(), kStatusValid);
    d.m_dEinstelldruck.SetValue(150.0);
    d.m_dExponent.SetValue(2.5);
    // 150 exceeds the limit of 100 and 2.5 the limit of 2.0. The two messages are joined in the
    // order of their fields, and the ids are listed in the same order.
    EXPECT_TRUE(d.Validate(&text, &failed));
    EXPECT_EQ(failed, (std::vector<int>{1101, 1108}));
    EXPECT_EQ(text,
              "min. Einstelldruck:\t\tWert von 0.0 bis 100.0 Pa\r\nExponent für pl-Erhöhung:\tWert von 1.0 bis 2.0 "
              "\r\n");
    EXPECT_EQ(d.GetStatus(), kStatusFaulty);
}

// --- Copy and compare ---------------------------------------------------------------------

TEST_F(NebenLuftTest, CopyIsDeepAndLeavesTheResults) {
    auto d = Device(CNebenLuft::kStroemungssicherung);
    AbgasZustand in = Rauchgas();
    d->Calc(&in, 9, -1, nullptr, 0);
    d->m_Hersteller.SetValue("Firma");
    d->m_nGruppeMin = 2;
    CNebenLuft copy;
    copy.CopyFrom(*d);
    // The devices count as equal although the source has an air flow of 0.0002 and the copy 0.
    // Result items and the snapshot are left out of both the copy and the comparison.
    EXPECT_TRUE(copy.IsEqual(*d));
    EXPECT_EQ(copy.m_nArt, CNebenLuft::kStroemungssicherung);
    EXPECT_EQ(copy.GetAufRaum(), &raum);
    EXPECT_EQ(copy.GetLetzterSchritt(), 0);
    ASSERT_EQ(copy.Werte(0).size(), 1u);
    // The step records are duplicated, so removing or repeating a step in one device does not
    // reach the other. The room, in contrast, is shared by pointer.
    EXPECT_NE(copy.Werte(0)[0].get(), d->Werte(0)[0].get());
    EXPECT_DOUBLE_EQ(copy.Werte(0)[0]->m_dWert10, d->Werte(0)[0]->m_dWert10);
    EXPECT_DOUBLE_EQ(copy.m_dMassenstromL.GetValue(), 0.0) << "the result items are not copied";
    EXPECT_EQ(copy.GetSnapshot(), nullptr);

    copy.m_dA2.SetValue(1.0);
    EXPECT_TRUE(copy.IsDifferent(*d));
}

// --- Archive ------------------------------------------------------------------------------

struct NlFall {
    // The last four fields are the values that differ between the layouts. What a layout does not
    // store must come out as the default of a new device.
    const char* fixture;
    int version;
    const char* hersteller;
    int gruppeMin;
    int gruppeMax;
    int art;
};

class NebenLuftArchiv : public NebenLuftTest, public ::testing::WithParamInterface<NlFall> {};

TEST_P(NebenLuftArchiv, ReadsTheLayoutOfItsVersion) {
    const NlFall& c = GetParam();
    // The version is not taken from the fixture, so it must be set before reading. With the wrong
    // one the fields would shift, which AtEnd or the values below would show.
    SetFileVersion(c.version);
    auto ar = archive::CArchive::ForLoading(ReadFixture(c.fixture));
    CNebenLuft d;
    d.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(d.m_Typ.GetValue(), "NL-Typ");
    EXPECT_EQ(d.m_Gruppe.GetValue(), 3);
    EXPECT_DOUBLE_EQ(d.m_dEinstelldruck.GetValue(), 12.5);
    EXPECT_EQ(d.m_dEinstelldruck.GetState(), 0);
    EXPECT_DOUBLE_EQ(d.m_dA2.GetValue(), 5000.0);
    EXPECT_DOUBLE_EQ(d.m_dFeuchte.GetValue(), 61.0);
    EXPECT_DOUBLE_EQ(d.m_dZeta.GetValue(), 0.75);
    EXPECT_DOUBLE_EQ(d.m_dExponent.GetValue(), 1.6);
    EXPECT_DOUBLE_EQ(d.GetQuerschnitt(), 0.0314);
    EXPECT_DOUBLE_EQ(d.GetLaenge(), 2.5);
    EXPECT_DOUBLE_EQ(d.m_dPVorher, 8.25);
    EXPECT_EQ(d.GetStatus(), 1);
    ASSERT_EQ(d.GetLetzterSchritt(), 1);
    ASSERT_EQ(d.Werte(0).size(), 2u);
    ASSERT_EQ(d.Werte(1).size(), 2u);
    const CNebWerte& e = *d.Werte(1)[1];  // step 1, set 1: 10 + k + 0.5
    EXPECT_DOUBLE_EQ(e.m_dCpL, 11.5);
    EXPECT_DOUBLE_EQ(e.m_dWert10, 20.5);
    EXPECT_EQ(e.m_strBetriebsfall, " (VL/Einstellwert, NL aktiv)");
    EXPECT_DOUBLE_EQ(e.m_dMassenstromL, 0.0014);
    EXPECT_DOUBLE_EQ(e.m_dZeta, 0.75);
    EXPECT_EQ(e.m_nBetriebsfall, 9);
    // The records follow the same pattern as above, with step 0 and set 0 adding nothing. What
    // remains is the field number k, which is 2 for the mixed temperature and 1 for the heat
    // capacity checked before.
    EXPECT_DOUBLE_EQ(d.Werte(0)[0]->m_dTM, 2.0);
    EXPECT_EQ(d.m_Hersteller.GetValue(), c.hersteller);
    EXPECT_EQ(d.m_nGruppeMin, c.gruppeMin);
    EXPECT_EQ(d.m_nGruppeMax, c.gruppeMax);
    EXPECT_EQ(d.m_nArt, c.art);
}

// Version 47 has no maker and no group limits, so it gives an empty name and the range 1 to 6.
// Version 48 brings both, and the device kind is read from the file only in the version 58 case.
INSTANTIATE_TEST_SUITE_P(Versionen, NebenLuftArchiv,
                         ::testing::Values(NlFall{"nebenluft-v47.bin", 47, "", 1, 6, 1},
                                           NlFall{"nebenluft-v48.bin", 48, "NL-Firma", 2, 5, 1},
                                           NlFall{"nebenluft-v58.bin", 58, "NL-Firma", 2, 5, 0}));

TEST_F(NebenLuftTest, ArchiveIsWrittenBackByteForByte) {
    SetFileVersion(58);
    const auto bytes = ReadFixture("nebenluft-v58.bin");
    auto ar = archive::CArchive::ForLoading(bytes);
    CNebenLuft d;
    d.Serialize(ar);
    // The version is still 58, so the store uses the layout that was read. Any field that is
    // skipped, reordered or altered on the way would change the bytes.
    auto out = archive::CArchive::ForStoring();
    d.Serialize(out);
    EXPECT_EQ(out.TakeBytes(), bytes);
}

TEST_F(NebenLuftTest, DamagedArchivesAreErrors) {
    SetFileVersion(58);
    auto bad = archive::CArchive::ForLoading(ReadFixture("nebenluft-v58-bad-count.bin"));
    CNebenLuft d;
    EXPECT_THROW(d.Serialize(bad), archive::ArchiveError);
    const auto bytes = ReadFixture("nebenluft-v58.bin");
    // The cuts fall near the start, in the middle and just before the end, so the error must also
    // be noticed while the step records are being read. Each cut gets a new device, because a
    // failed load may leave one half filled.
    for (std::size_t cut : {std::size_t{3}, bytes.size() / 2, bytes.size() - 2}) {
        auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
        CNebenLuft e;
        EXPECT_THROW(e.Serialize(ar), archive::ArchiveError) << cut;
    }
}

// --- Listing, info lines, load values ------------------------------------------------------

std::vector<std::string> Labels(const AusgabeZeilen& lines) {
    // The labels are kept in output order, and spacer lines appear as empty strings, so one
    // comparison covers content, order and gaps.
    std::vector<std::string> v;
    for (const auto& l : lines) v.push_back(l->m_Spalte[CAusgabeZeile::kBezeichnung]);
    return v;
}

TEST_F(NebenLuftTest, ListingOfADeviceWithoutRecords) {
    CNebenLuft d;
    d.m_nNummer = 1;
    AusgabeZeilen lines;
    // The counter is raised to 5 before it is printed, and the device's own number follows:
    // "05.1.0". A device that was not walked still gets its section, with one line saying that it
    // is not active.
    int counter = 4;
    d.AddAusgabe(lines, counter);
    EXPECT_EQ(counter, 5);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kInfoZeile);
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], "Nebenluftvorrichtung (nicht aktiv !)");
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kNummer], "05.1.0");
}

TEST_F(NebenLuftTest, ListingOfTheMixedSteps) {
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    AbgasZustand in = Rauchgas();
    d->Calc(&in, 9, -1, nullptr, 0);
    AusgabeZeilen lines;
    int counter = 0;
    d->AddAusgabe(lines, counter);
    EXPECT_EQ(Labels(lines),
              (std::vector<std::string>{"Nebenluftvorrichtung", "Mischungsgrößen  (VL/Einstellwert, NL aktiv)",
                                        "Nebenluftmassenstrom :", "Volumenkonzentration H2O :",
                                        "Volumenkonzentration CO2 :", "Gaskonstante :",
                                        "Temperaturen bei Beharrung/fehlende Beharrung nach Nebenluftbeimischung", "",
                                        "Abgastemperatur", "mittlere Dichte", "mittlere Abgasgeschwindigkeit",
                                        "Drücke nach Nebenluftbeimischung", "", "Einstelldruck", "Förderdruck Zuluft",
                                        "ZETA-Wert", "Förderdruck Nebenluftvorrichtung"}));
    const CNebWerte& e0 = *d->Werte(0)[0];
    const CNebWerte& e1 = *d->Werte(1)[0];
    const CAusgabeZeile& temp = *lines[8];
    // The first column shows set 1 and the second set 0, the reverse of their storage order. The
    // pressure line further down takes its value from set 0.
    EXPECT_EQ(temp.m_Spalte[CAusgabeZeile::kWert1], text::Format("%.4f", e1.m_dTM));
    EXPECT_EQ(temp.m_Spalte[CAusgabeZeile::kWert1 + 1], text::Format("%.4f", e0.m_dTM));
    EXPECT_EQ(temp.m_Spalte[CAusgabeZeile::kEinheit], "°C");
    EXPECT_EQ(lines[7]->m_nArt, CAusgabeZeile::kLeerZeile);
    EXPECT_EQ(lines[16]->m_Spalte[CAusgabeZeile::kWert1], text::Format("%.4f", e0.m_dWert10));
    EXPECT_EQ(lines[16]->m_nArt, CAusgabeZeile::kWertZeile);

    // The draught diverter lists neither setting pressure nor zeta.
    auto s = Device(CNebenLuft::kStroemungssicherung);
    s->Calc(&in, 9, -1, nullptr, 0);
    AusgabeZeilen diverter;
    s->AddAusgabe(diverter, counter);
    const auto labels = Labels(diverter);
    EXPECT_EQ(labels.front(), "Strömungssicherung");
    EXPECT_EQ(labels.back(), "Förderdruck Strömungssicherung");
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "Einstelldruck"), 0);
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "ZETA-Wert"), 0);
    // The secondary-air device gives 17 lines. Leaving out the setting pressure and the zeta line
    // makes 15.
    EXPECT_EQ(labels.size(), 15u);
}

TEST_F(NebenLuftTest, InfoLines) {
    SetDecimalSeparator(",");
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    d->m_Typ.SetValue("NLV 150");
    AbgasZustand in = Rauchgas();
    d->Calc(&in, 9, -1, nullptr, 0);
    std::vector<ValueLine> lines;
    // GetValueLine moves the cursor on with each line and returns 0 when there is nothing more, so
    // the cursor has to start at 0 for every new listing.
    int cursor = 0;
    ValueLine line;
    while (d->GetValueLine(cursor, line, 0, 0)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].label, "NLV 150");
    EXPECT_EQ(lines[1].label, "Gruppe");
    EXPECT_EQ(lines[1].value, "4");
    EXPECT_EQ(lines[2].label, "Einstellwert");
    EXPECT_EQ(lines[2].value, "12,00");
    EXPECT_EQ(lines[2].unit, "Pa");
    EXPECT_EQ(lines[3].label, "mNL");
    // The air flow is 0.0002 kg/s and is shown in g/s, hence 0,20. The group line works similarly:
    // index 3 is shown as 4.
    EXPECT_EQ(lines[3].value, "0,20");
    EXPECT_EQ(lines[3].unit, "g/s");
    EXPECT_EQ(lines[4].label, "Tmb");
    EXPECT_EQ(lines[4].unit, "°C");
    EXPECT_EQ(lines[5].label, "Pnl");

    // Without records of the step only the first three lines; nothing with the flag set.
    cursor = 0;
    int count = 0;
    while (d->GetValueLine(cursor, line, 5, 0)) ++count;
    EXPECT_EQ(count, 3);
    cursor = 0;
    EXPECT_EQ(d->GetValueLine(cursor, line, 0, 1), 0);
    d->m_Gruppe.SetValue(CNebenLuft::kGruppeEingabe);
    // Starting at cursor 1 fetches the group line directly. Free input has no group number to
    // show, so dashes stand in its place.
    cursor = 1;
    d->GetValueLine(cursor, line, 0, 0);
    EXPECT_EQ(line.value, "--");
}

TEST_F(NebenLuftTest, LoadValuesForThePrint) {
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    AbgasZustand in = Rauchgas();
    d->Calc(&in, 9, -1, nullptr, 0);
    in.m_dMassenstrom = 0.01;
    // The second record has an air flow of 1 % of 0.01, which is 0.0001, against 0.0002 in the
    // first. The different flows show which record the flag picks: false takes the second and true
    // the first.
    d->Calc(&in, 10, 1, nullptr, 0);
    CWDouble setting, massFlow, t0, t1;
    d->GetLastfallWerte(false, setting, massFlow, t0, t1);
    EXPECT_DOUBLE_EQ(massFlow.GetValue(), 0.0001);
    EXPECT_DOUBLE_EQ(t0.GetValue(), d->Werte(0)[1]->m_dTM);
    EXPECT_DOUBLE_EQ(t1.GetValue(), d->Werte(1)[1]->m_dTM);
    d->GetLastfallWerte(true, setting, massFlow, t0, t1);
    EXPECT_DOUBLE_EQ(massFlow.GetValue(), 0.0002);
    EXPECT_DOUBLE_EQ(setting.GetValue(), 12.0);

    CNebenLuft empty;
    // The old value of 5 shows that a device without records clears the output items instead of
    // leaving what the caller had in them.
    massFlow.SetValue(5.0);
    empty.GetLastfallWerte(true, setting, massFlow, t0, t1);
    EXPECT_DOUBLE_EQ(massFlow.GetValue(), 0.0);
}

TEST_F(NebenLuftTest, PagesOnACopy) {
    // The factory records page requests in place of building dialogs, and the guard installs it
    // for this test only. It must be in place before CreatePages is called.
    RecordingPageFactory factory;
    ScopedPageFactory guard(factory);
    auto d = Device(CNebenLuft::kNebenluftvorrichtung);
    PageList pages;
    d->CreatePages(pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->Request().pageClass, "CDlgNLV");
    EXPECT_EQ(pages[0]->Request().templateId, 157);
    EXPECT_EQ(pages[1]->Request().pageClass, "CDlgSplittRohr");
    EXPECT_EQ(pages[1]->Request().templateId, 450);
    // The owner named in the request is a copy with equal contents, so edits on a page do not
    // touch the device itself until they are taken over.
    auto* copy = dynamic_cast<CNebenLuft*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, d.get());
    EXPECT_TRUE(copy->IsEqual(*d));
}

}  // namespace
}  // namespace kestrel::test
