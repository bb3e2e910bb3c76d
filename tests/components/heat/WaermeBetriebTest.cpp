// Operating values of the heat generator: mass flows, the open fireplace,
// recomputation with value states, edit reactions, proposals, the set-value
// column, unit groups, current limits, validation and the curves.

#include "components/heat/waerme/Sekante.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kestrel::test {
namespace {

// Checks the operating values of CWaerme by storing inputs in its fields, triggering a reaction or
// calling a calculation directly, and comparing the fields it leaves behind with hand-worked
// numbers. Storing a value and reporting it are separate steps, so the tests fill several fields
// silently and report the last one. Within a test the steps build on each other, because entered
// values and their states persist. Results rounded by the calculation are compared exactly, while
// unrounded ones use this tolerance or one stated beside the check.
constexpr double kEps = 1e-6;

// Supplies the two ways of driving a heat generator that most tests here share, on top of the
// structure held by the base fixture. Both go through WertGeaendert, the entry point for an edited
// value.
class WaermeBetrieb : public HeatTest {
protected:
    // A gas heat generator (fuel row 0, rule group 3) of a conventional installation.
    std::unique_ptr<CWaerme> Gas(double qn) {
        // The generator gets a plain pointer to the structure of the fixture, so it must not
        // outlive the test that asked for it.
        auto w = std::make_unique<CWaerme>(structure.get());
        w->m_Brennstoff.SetValue(0);
        w->m_dQnVL.SetValue(qn);
        // The fuel has to be stored before this call, since efficiency, CO2 and draught are
        // proposed from the fuel's rule group as well as from the heat output.
        w->WertGeaendert(w->m_dQnVL);
        return w;
    }
    // The item must be a field of the same generator, because WertGeaendert takes it by reference
    // and runs the reaction belonging to it. A return value other than 1 fails the test but does
    // not stop it.
    static void Edit(CWaerme& w, CWDouble& item, double value) {
        item.SetValue(value);
        EXPECT_EQ(w.WertGeaendert(item), 1);
    }
};

// --- Mass flows ---------------------------------------------------------------------

TEST_F(WaermeBetrieb, MassFlowFromHeatInputAndItsInverse) {
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(0);
    // (3.75 / 9.1 + 0.053) * 26.1 / 1000 = 0.0121388, to 1/100000.
    EXPECT_DOUBLE_EQ(w.CalcMassenstrom(26.1, 9.1), 0.01214);
    // The inverse rounds to 1/100 kW: 12.14 / 0.465088 = 26.1026 becomes 26.10. The rounded mass
    // flow therefore leads back to the original heat input.
    EXPECT_DOUBLE_EQ(w.CalcFeuerungsleistung(0.01214, 9.1), 26.10);
    // CO2 is a divisor in the formula, so a content of zero yields a mass flow of zero instead of
    // a division by zero.
    EXPECT_DOUBLE_EQ(w.CalcMassenstrom(26.1, 0.0), 0.0);
}

TEST_F(WaermeBetrieb, MassFlowFromNormAndOperatingVolumeFlow) {
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(0);
    // The input kind decides how the same 50 m3/h are read. As a norm volume they need no
    // conversion, and the 140 degC do not enter the formula below.
    w.m_nVolumenEingabe = VolumenEingabe::kNormvolumen;
    // 101320 * 50 / 983340 / ((1 - 0.0032 * 9.1) * 288) = 0.0184248.
    EXPECT_DOUBLE_EQ(w.CalcMassenstromAusVolumen(50.0, 9.1, 140.0), 0.01842);
    // At 140 degC and the air pressure of the basic data: 50 m3/h are 33.057 norm m3/h.
    w.m_nVolumenEingabe = VolumenEingabe::kBetriebsvolumen;
    // The temperature alone turns 50 into 50 * 273.15 / 413.15 = 33.057. The pressure set here
    // then takes the place of 101320: 97000 * 33.057 / 983340 / 279.61 = 0.011662, where the
    // standard pressure would give 0.01218.
    structure->grunddaten->m_dPlAktuell = 97000.0;
    EXPECT_DOUBLE_EQ(w.CalcMassenstromAusVolumen(50.0, 9.1, 140.0), 0.01166);
}

TEST_F(WaermeBetrieb, OpenFireplace) {
    structure->artWrz = ArtWrz::kOffenerKamin;
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(2);
    w.m_dFeuBr.SetValue(0.5);
    // Only the height is reported. The width is already stored by then, so this one reaction has
    // both sides for 0.5 * 0.8 = 0.4 m2.
    Edit(w, w.m_dFeuH, 0.8);
    EXPECT_DOUBLE_EQ(w.m_dFeuFlaeche.GetValue(), 0.4);
    // The mass flow is not rounded on this path, unlike the one from a heat input. The wide
    // tolerance only allows for the short literal: the draught checked below comes from 0.0666667,
    // while 0.0667 would give 3.6917.
    EXPECT_NEAR(w.m_dMVL.GetValue(), 0.0667, 5e-5);  // 0.4 * 0.6 / 3.6, narrower than high
    EXPECT_DOUBLE_EQ(w.m_dCO2VL.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(w.m_dTwVL.GetValue(), 80.0);
    // The draught is the outlet loss with 0.0314 m2 and 0.9167 kg/m3 in place of missing data.
    EXPECT_NEAR(w.m_dPwVL.GetValue(), 3.68801, 1e-5);
    EXPECT_DOUBLE_EQ(w.m_dLuftVerhaeltnis.GetValue(), 0.72);  // 0.4 * 360 * 1.2 / 3600 / m

    // Wider than high: half a cubic metre per 3.6.
    w.m_dFeuBr.SetValue(0.8);
    Edit(w, w.m_dFeuH, 0.5);
    EXPECT_NEAR(w.m_dMVL.GetValue(), 0.4 * 0.5 / 3.6, kEps);
    // An entered temperature stays.
    w.m_dTwVL.SetValue(120.0);
    // Storing 120 triggers nothing, so it takes this width edit to show that a recompute keeps the
    // entered temperature and does not return to 80.
    Edit(w, w.m_dFeuBr, 0.9);
    EXPECT_DOUBLE_EQ(w.m_dTwVL.GetValue(), 120.0);
}

TEST_F(WaermeBetrieb, OutletLossUsesTheDensityOfTheFirstStep) {
    CWaerme w(structure.get());
    w.m_dStutzenFlaeche.SetValue(0.0132732);
    w.m_dMVL.SetValue(0.0123);
    auto record = std::make_unique<CRechnen>();
    record->m_dRho.SetValue(0.8);
    // The list of steps takes over ownership of the record. Its density of 0.8 is what the loss is
    // divided by, in place of the substitute used when there is no step.
    w.GetSchritte(0).push_back(std::move(record));
    // An argument of zero means the stored full-load mass flow: (0.0123 / 0.0132732)^2 / 0.8 *
    // 0.75 = 0.80506.
    EXPECT_NEAR(w.CalcStutzenverlust(0.0), 0.805064, 1e-6);
    // The loss grows with the square of the mass flow, so twice the flow passed in explicitly
    // gives four times the loss.
    EXPECT_NEAR(w.CalcStutzenverlust(0.0123 * 2), 4 * 0.805064, 1e-5);
}

TEST_F(WaermeBetrieb, CombustionAirCrossSection) {
    CWaerme w(structure.get());
    w.m_dDHW.SetValue(0.13);
    w.m_dDHA.SetValue(0.2);
    // Connection 1 leads the air around the outlet, so the outlet with 2 mm added to its diameter
    // is taken off: 0.0314159 - 0.0136848 = 0.0177311.
    w.m_LuftAnschluss.SetValue(1);
    // pi/4 * 0.2^2 minus the outlet enlarged to 0.132 m.
    EXPECT_NEAR(w.CalcVerbrennungsluftFlaeche(), 0.0177311, 1e-6);
    // Connection 2 leaves the full circle of 0.2 m, with nothing deducted for the outlet.
    w.m_LuftAnschluss.SetValue(2);
    EXPECT_NEAR(w.CalcVerbrennungsluftFlaeche(), 0.0314159, 1e-6);
    w.m_LuftAnschluss.SetValue(0);
    EXPECT_DOUBLE_EQ(w.CalcVerbrennungsluftFlaeche(), 0.0);
    EXPECT_DOUBLE_EQ(w.m_dLuftFlaeche.GetValue(), 0.0);
}

TEST_F(WaermeBetrieb, OutletGeometryFromTheShape) {
    CWaerme w(structure.get());
    // The diameter is the input for the round shape, and one edit of it yields both area and
    // circumference.
    Edit(w, w.m_dDHW, 0.13);
    EXPECT_NEAR(w.m_dStutzenFlaeche.GetValue(), 0.0132732, 1e-6);
    EXPECT_NEAR(w.m_dStutzenUmfang.GetValue(), 0.408407, 1e-6);
    // The first side is stored silently and the second one reported, so the reaction sees the
    // complete rectangle of 0.2 by 0.1 m. It overwrites the 0.13 entered before, because for this
    // shape the diameter is a result.
    w.m_QForm.SetValue(2);
    w.m_dL1.SetValue(0.2);
    Edit(w, w.m_dL2, 0.1);
    EXPECT_NEAR(w.m_dStutzenFlaeche.GetValue(), 0.02, kEps);
    EXPECT_NEAR(w.m_dDHW.GetValue(), 4 * 0.02 / 0.6, kEps);  // the hydraulic diameter
    // A square's side is its first dimension, the field the page shows it in.
    w.m_QForm.SetValue(1);
    w.m_dDHW.SetValue(0.0);
    // The second side still holds 0.1 from the rectangle and must not count: it would give 0.015
    // m2 instead of 0.15 * 0.15 = 0.0225. The hydraulic diameter of a square equals its side, 4 *
    // 0.0225 / 0.6 = 0.15.
    Edit(w, w.m_dL1, 0.15);
    EXPECT_NEAR(w.m_dStutzenFlaeche.GetValue(), 0.0225, kEps);
    EXPECT_NEAR(w.m_dDHW.GetValue(), 0.15, kEps);
    w.m_LuftAnschluss.SetValue(1);
    w.m_dDHA.SetValue(0.2);
    // pi/4 * 0.2^2 minus the square enlarged to 0.152 m.
    EXPECT_NEAR(w.CalcVerbrennungsluftFlaeche(), 0.0314159265 - 0.152 * 0.152, 1e-6);
}

TEST_F(WaermeBetrieb, CO2AtTheCurrentMassFlow) {
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(1);  // heating oil, cache row 1
    w.m_dME.SetValue(0.02);
    w.m_dCO2E.SetValue(12.0);
    // The current flow is half the set-value flow to which the 12 % belong. For heating oil the
    // CO2 then comes out slightly above twice that value, not at exactly 24.
    w.m_dMAktuell.SetValue(0.01);
    EXPECT_NEAR(w.CalcCO2BeiMassenstrom(1), 27.019143, 1e-5);
    // With fuel row 0 the set-value CO2 is returned as it is, whatever the ratio of the two mass
    // flows.
    w.m_Brennstoff.SetValue(0);
    EXPECT_DOUBLE_EQ(w.CalcCO2BeiMassenstrom(1), 12.0);
    // Being out of operation takes precedence over fuel and mass flow, since the same inputs gave
    // 12 just before.
    w.m_nInBetrieb = 0;
    EXPECT_DOUBLE_EQ(w.CalcCO2BeiMassenstrom(1), 0.0);
}

// --- Recompute and the value states ---------------------------------------------

TEST_F(WaermeBetrieb, RecomputeFromFuelAndHeatOutput) {
    auto w = Gas(24.0);
    // Group 3: efficiency 85 + log10 24, CO2 9 / (1 - 0.1 log10 24), draught 15 log10 24.
    EXPECT_DOUBLE_EQ(w->m_dEtaVL.GetValue(), 86.38);
    // State 2 marks a proposal, which a later recompute may replace. The edit tests below depend
    // on this difference from state 0.
    EXPECT_EQ(w->m_dEtaVL.GetState(), 2);
    // The heat input is kept unrounded but is worked out from the rounded efficiency, 24 / 0.8638
    // = 27.784 kW.
    EXPECT_NEAR(w->m_dQfVL.GetValue(), 2400.0 / 86.38, kEps);
    EXPECT_DOUBLE_EQ(w->m_dCO2VL.GetValue(), 10.44);
    EXPECT_DOUBLE_EQ(w->m_dMVL.GetValue(), 0.01145);
    EXPECT_EQ(w->m_dMVL.GetState(), 2);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 20.70);
    // The two draught fields hold the same quantity with opposite signs. Whichever is changed, the
    // other has to follow.
    EXPECT_DOUBLE_EQ(w->m_dPwoVL.GetValue(), -20.70);
    EXPECT_DOUBLE_EQ(w->m_dLuftVerhaeltnis.GetValue(), 0.9);
    EXPECT_DOUBLE_EQ(w->m_CalcMassenstrom.m_dHeizwert.GetValue(), 10.03);
}

// The reactions in the order of their table: an entered value (state 0) is
// never overwritten by a later recompute, a proposed one (state 2) is.
TEST_F(WaermeBetrieb, EditReactionsKeepEnteredValuesAndRecomputeProposals) {
    auto w = Gas(24.0);

    // With log10 30 = 1.47712 the rules give 85 + 1.477 = 86.48, 9 / 0.85229 = 10.56 and 15 *
    // 1.47712 = 22.16.
    Edit(*w, w->m_dQnVL, 30.0);  // Qn VL: every proposal follows
    EXPECT_DOUBLE_EQ(w->m_dEtaVL.GetValue(), 86.48);
    EXPECT_DOUBLE_EQ(w->m_dCO2VL.GetValue(), 10.56);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 22.16);

    Edit(*w, w->m_dEtaVL, 95.0);  // Eta VL: entered, the heat input follows it
    EXPECT_EQ(w->m_dEtaVL.GetState(), 0);
    // The heat input takes over the state of the efficiency it was derived from, although nobody
    // typed it.
    EXPECT_EQ(w->m_dQfVL.GetState(), 0);
    EXPECT_DOUBLE_EQ(w->m_dEtaVL.GetValue(), 95.0);
    EXPECT_NEAR(w->m_dQfVL.GetValue(), 3000.0 / 95.0, kEps);
    // The mass flow is still a proposal and uses the new heat input: (3.75 / 10.56 + 0.053) *
    // 31.579 / 1000 = 0.012888.
    EXPECT_DOUBLE_EQ(w->m_dMVL.GetValue(), 0.01289);
    EXPECT_DOUBLE_EQ(w->m_CalcMassenstrom.m_dWirkungsgrad.GetValue(), 95.0);

    Edit(*w, w->m_dCO2VL, 9.0);  // CO2 VL
    EXPECT_EQ(w->m_dCO2VL.GetState(), 0);
    // Each entry is followed by another heat output, because only a recompute can show whether the
    // entry holds. The values entered so far stay in force for the rest of the test.
    Edit(*w, w->m_dQnVL, 40.0);
    EXPECT_DOUBLE_EQ(w->m_dEtaVL.GetValue(), 95.0);
    EXPECT_DOUBLE_EQ(w->m_dCO2VL.GetValue(), 9.0);
    // State 0 does not freeze the heat input here: it keeps following heat output and efficiency.
    // The draught, not yet entered, also moves on to 15 * log10 40 = 24.03.
    EXPECT_NEAR(w->m_dQfVL.GetValue(), 4000.0 / 95.0, kEps);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 24.03);

    Edit(*w, w->m_dMVL, 0.02);  // m VL
    EXPECT_EQ(w->m_dMVL.GetState(), 0);
    Edit(*w, w->m_dQnVL, 45.0);
    EXPECT_DOUBLE_EQ(w->m_dMVL.GetValue(), 0.02);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 24.80);

    Edit(*w, w->m_dPwVL, 18.0);  // Pw VL
    EXPECT_EQ(w->m_dPwVL.GetState(), 0);
    EXPECT_DOUBLE_EQ(w->m_dPwoVL.GetValue(), -18.0);
    // The draught rule would propose 25.48 at 50 kW, so an unchanged 18 proves that the entry was
    // kept.
    Edit(*w, w->m_dQnVL, 50.0);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 18.0);

    // The mirroring also works from this side, and both fields then count as entered.
    Edit(*w, w->m_dPwoVL, 5.0);  // Pwo VL
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), -5.0);
    EXPECT_EQ(w->m_dPwVL.GetState(), 0);
    EXPECT_EQ(w->m_dPwoVL.GetState(), 0);

    Edit(*w, w->m_dLuftVerhaeltnis, 1.4);  // air/flue-gas ratio
    EXPECT_EQ(w->m_dLuftVerhaeltnis.GetState(), 0);
    Edit(*w, w->m_dQnVL, 55.0);
    EXPECT_DOUBLE_EQ(w->m_dLuftVerhaeltnis.GetValue(), 1.4);
}

TEST_F(WaermeBetrieb, EnteredHeatInputGivesTheEfficiency) {
    auto w = Gas(24.0);
    // This switch reverses the dependency: the heat input is now given and the efficiency becomes
    // the result, 24 / 30 = 80 %.
    w->m_nFeuerungEingabe = 1;
    Edit(*w, w->m_dQfVL, 30.0);
    EXPECT_DOUBLE_EQ(w->m_dQfVL.GetValue(), 30.0);
    EXPECT_DOUBLE_EQ(w->m_dEtaVL.GetValue(), 80.0);
    EXPECT_EQ(w->m_dEtaVL.GetState(), 0);
    // Without the heat-input input the heat input follows the efficiency again.
    w->m_nFeuerungEingabe = 0;
    // The efficiency of 80 still counts as entered, so the rule does not replace it and the heat
    // input becomes 20 / 0.8 = 25.
    Edit(*w, w->m_dQnVL, 20.0);
    EXPECT_NEAR(w->m_dQfVL.GetValue(), 25.0, kEps);
}

TEST_F(WaermeBetrieb, PartLoadColumnEditReactions) {
    auto w = Gas(24.0);
    // The part-load column uses the same rules with its own heat output: log10 8 = 0.90309 gives
    // 85.90, 9 / 0.90969 = 9.89 and 13.55.
    Edit(*w, w->m_dQnTL, 8.0);
    EXPECT_DOUBLE_EQ(w->m_dEtaTL.GetValue(), 85.90);
    EXPECT_DOUBLE_EQ(w->m_dCO2TL.GetValue(), 9.89);
    EXPECT_DOUBLE_EQ(w->m_dPwTL.GetValue(), 13.55);
    EXPECT_DOUBLE_EQ(w->m_dPwoTL.GetValue(), -13.55);

    Edit(*w, w->m_dEtaTL, 90.0);
    Edit(*w, w->m_dCO2TL, 8.5);
    Edit(*w, w->m_dPwTL, 7.0);
    // At 10 kW the rules would propose 86, 10 and 15, values that clearly differ from the three
    // entries that have to survive.
    Edit(*w, w->m_dQnTL, 10.0);
    EXPECT_DOUBLE_EQ(w->m_dEtaTL.GetValue(), 90.0);
    EXPECT_DOUBLE_EQ(w->m_dCO2TL.GetValue(), 8.5);
    EXPECT_DOUBLE_EQ(w->m_dPwTL.GetValue(), 7.0);
    EXPECT_DOUBLE_EQ(w->m_dPwoTL.GetValue(), -7.0);
    EXPECT_NEAR(w->m_dQfTL.GetValue(), 1000.0 / 90.0, kEps);

    Edit(*w, w->m_dPwoTL, 3.0);
    EXPECT_DOUBLE_EQ(w->m_dPwTL.GetValue(), -3.0);
    EXPECT_EQ(w->m_dPwTL.GetState(), 0);

    Edit(*w, w->m_dMTL, 0.004);
    EXPECT_EQ(w->m_dMTL.GetState(), 0);
    Edit(*w, w->m_dQnTL, 12.0);
    EXPECT_DOUBLE_EQ(w->m_dMTL.GetValue(), 0.004);
}

TEST_F(WaermeBetrieb, AnEnteredVolumeFlowFreezesCO2AndDraught) {
    auto w = Gas(24.0);
    Edit(*w, w->m_dQnTL, 8.0);
    w->m_nVolumenEingabe = VolumenEingabe::kNormvolumen;
    Edit(*w, w->m_dVolVL, 50.0);
    // A single volume flow at full load marks CO2 and draught of both columns as entered, part
    // load included.
    for (const CWDouble* v : {&w->m_dCO2VL, &w->m_dCO2TL, &w->m_dPwVL, &w->m_dPwTL}) EXPECT_EQ(v->GetState(), 0);
    // The mass flow follows the volume flow at the unchanged CO2.
    EXPECT_DOUBLE_EQ(w->m_dMVL.GetValue(), w->CalcMassenstromAusVolumen(50.0, 10.44, w->m_dTwVL.GetValue()));

    // A later heat output recomputes the efficiency but no longer CO2 and draught.
    w->m_nVolumenEingabe = VolumenEingabe::kLeistung;
    // Back on the heat output input, 60 kW would propose a CO2 of 10.95 and a draught of 26.67.
    // The states set by the volume flow outlast the change of input kind and prevent that.
    Edit(*w, w->m_dQnVL, 60.0);
    Edit(*w, w->m_dQnTL, 20.0);
    EXPECT_DOUBLE_EQ(w->m_dCO2VL.GetValue(), 10.44);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 20.70);
    EXPECT_DOUBLE_EQ(w->m_dCO2TL.GetValue(), 9.89);
    EXPECT_DOUBLE_EQ(w->m_dPwTL.GetValue(), 13.55);
    EXPECT_NE(w->m_dEtaVL.GetValue(), 86.38);
}

TEST_F(WaermeBetrieb, StandardBoilerForcesTheProposals) {
    auto w = Gas(24.0);
    Edit(*w, w->m_dCO2VL, 9.0);
    // For a standard boiler the rules win over state 0: the entered 9.0 gives way to the proposal
    // for 30 kW.
    w->m_StandardKessel.SetValue(1);
    Edit(*w, w->m_dQnVL, 30.0);
    EXPECT_DOUBLE_EQ(w->m_dCO2VL.GetValue(), 10.56);
}

TEST_F(WaermeBetrieb, HeatOutputFromAnEnteredMassFlowOfAStandardBoiler) {
    auto w = Gas(24.0);
    w->m_StandardKessel.SetValue(1);
    // For a standard boiler an entered mass flow makes the heat output the unknown. Efficiency and
    // CO2 depend on that output themselves, so it is found by iteration. It settles near 43.15 kW,
    // where CO2 10.76 and efficiency 86.63 give a heat input of 49.81.
    Edit(*w, w->m_dMVL, 0.02);
    EXPECT_DOUBLE_EQ(w->m_dMVL.GetValue(), 0.02);
    // The entered mass flow remains a proposal here, whereas without the standard boiler the same
    // edit leaves state 0.
    EXPECT_EQ(w->m_dMVL.GetState(), 2);
    const double qn = w->m_dQnVL.GetValue();
    const double qf = w->m_dQfVL.GetValue();
    EXPECT_GT(qn, 24.0);
    // The iteration stops once the output moves by less than 1/100 kW.
    EXPECT_NEAR(qf, w->CalcFeuerungsleistung(0.02, w->m_dCO2VL.GetValue()), 0.05);
    EXPECT_NEAR(qn, qf * w->m_dEtaVL.GetValue() / 100.0, 0.05);
    EXPECT_NEAR(w->m_dEtaVL.GetValue(), 85.0 + std::log10(qn), 0.01);
    EXPECT_NEAR(w->m_dPwVL.GetValue(), 15.0 * std::log10(qn), 0.01);
}

// --- Set-value column and proposals ---------------------------------------------------

TEST_F(WaermeBetrieb, SetValueColumnBetweenPartAndFullLoad) {
    auto w = Gas(24.0);
    Edit(*w, w->m_dQnTL, 8.0);
    w->m_dTwVL.SetValue(150.0);
    w->m_dTwTL.SetValue(100.0);
    // 16 kW lies halfway between 8 and 24, so each interpolated value must be the mean of its two
    // columns. The temperatures are stored first because this edit starts the interpolation.
    Edit(*w, w->m_dQnE, 16.0);
    EXPECT_NEAR(w->m_dTwE.GetValue(), 125.0, kEps);
    EXPECT_NEAR(w->m_dME.GetValue(), (w->m_dMVL.GetValue() + w->m_dMTL.GetValue()) / 2, kEps);
    EXPECT_NEAR(w->m_dPwoE.GetValue(), (w->m_dPwoVL.GetValue() + w->m_dPwoTL.GetValue()) / 2, kEps);

    // With equal heat outputs every set value is the part-load value.
    w->m_dQnTL.SetValue(24.0);
    // The span between the loads is now zero and cannot serve as a divisor. Calling the
    // interpolation directly leaves the part-load column as it was, where a reported edit would
    // recompute it for 24 kW.
    w->InterpoliereEinstellwerte();
    const std::pair<const CWDouble*, const CWDouble*> pairs[] = {
        {&w->m_dQfE, &w->m_dQfTL}, {&w->m_dEtaE, &w->m_dEtaTL}, {&w->m_dVolE, &w->m_dVolTL},
        {&w->m_dO2E, &w->m_dO2TL}, {&w->m_dME, &w->m_dMTL},     {&w->m_dCO2E, &w->m_dCO2TL},
        {&w->m_dTwE, &w->m_dTwTL}, {&w->m_dPwE, &w->m_dPwTL},   {&w->m_dPwoE, &w->m_dPwoTL}};
    for (auto [e, t] : pairs) EXPECT_DOUBLE_EQ(e->GetValue(), t->GetValue());
}

TEST_F(WaermeBetrieb, PartLoadProposalFromFullLoad) {
    auto w = Gas(24.0);
    w->m_dTwVL.SetValue(150.0);
    // The proposal starts from a third of the full-load mass flow and looks for the heat output
    // that fits it, as with the entered mass flow of a standard boiler. The result is near 7.6 kW,
    // below a third of 24, as CO2 and efficiency are lower at small loads.
    w->SetDefault(w->m_dQnTL);
    EXPECT_NEAR(w->m_dMTL.GetValue(), 0.01145 / 3, kEps);
    EXPECT_DOUBLE_EQ(w->m_dTwTL.GetValue(), 100.0);
    const double qn = w->m_dQnTL.GetValue();
    EXPECT_GT(qn, 0.0);
    EXPECT_LT(qn, 24.0);
    EXPECT_NEAR(qn, w->m_dQfTL.GetValue() * w->m_dEtaTL.GetValue() / 100.0, 0.05);
    EXPECT_NEAR(w->m_dEtaTL.GetValue(), 85.0 + std::log10(qn), 0.01);
    EXPECT_NEAR(w->m_dPwTL.GetValue(), 15.0 * std::log10(qn), 0.01);

    // Not with the O2 input.
    auto o2 = Gas(24.0);
    // A fresh generator is used so that the part-load output is still zero, and zero afterwards
    // means that no proposal was made.
    o2->m_nO2Eingabe = 1;
    o2->SetDefault(o2->m_dQnTL);
    EXPECT_DOUBLE_EQ(o2->m_dQnTL.GetValue(), 0.0);
}

TEST_F(WaermeBetrieb, ProposalsOfSingleValues) {
    auto w = Gas(24.0);
    w->m_dTwVL.SetValue(150.0);
    w->SetDefault(w->m_dTwTL);
    EXPECT_DOUBLE_EQ(w->m_dTwTL.GetValue(), 100.0);
    EXPECT_EQ(w->m_dTwTL.GetState(), 2);

    // The part-load draught never exceeds the full-load draught; when capped it counts as entered.
    Edit(*w, w->m_dPwVL, 10.0);
    w->m_dQnTL.SetValue(24.0);
    // At 24 kW the rule gives 20.70 for part load, more than the 10 entered for full load, so the
    // cap applies.
    w->SetDefault(w->m_dPwTL);
    EXPECT_DOUBLE_EQ(w->m_dPwTL.GetValue(), 10.0);
    EXPECT_EQ(w->m_dPwTL.GetState(), 0);
    EXPECT_DOUBLE_EQ(w->m_dPwoTL.GetValue(), -10.0);

    // Heat input by the efficiency rule.
    w->m_dQfVL.SetValue(1.0);
    // The wrong 1.0 stored beforehand shows that a requested proposal replaces the present value
    // and sets its state back to 2.
    w->SetDefault(w->m_dQfVL);
    EXPECT_NEAR(w->m_dQfVL.GetValue(), 2400.0 / 86.38, kEps);
    EXPECT_EQ(w->m_dQfVL.GetState(), 2);

    // An open fireplace without heat output gets the outlet loss as its draught.
    structure->artWrz = ArtWrz::kOffenerKamin;
    CWaerme k(structure.get());
    k.m_dMVL.SetValue(0.0667);
    // The draught rule takes the logarithm of the heat output and has nothing to work on when that
    // is zero.
    k.SetDefault(k.m_dPwVL);
    EXPECT_NEAR(k.m_dPwVL.GetValue(), 0.0667 * 0.0667 / 0.0314 / 0.0314 / 0.9167 * 0.75, kEps);
    EXPECT_DOUBLE_EQ(k.m_dPwoVL.GetValue(), -k.m_dPwVL.GetValue());
}

// --- Units ----------------------------------------------------------------------------

TEST_F(WaermeBetrieb, AChangedUnitHoldsForTheWholeGroup) {
    CWaerme w;
    w.m_dQfVL.SetUnit(Unit::kcal_h);
    // The unit is set on one field first, and this call passes it on to the fields of the same
    // quantity. The volume flow belongs to another group and keeps its unit.
    w.OnUnitChanged(w.m_dQfVL);
    for (const CWDouble* v : {&w.m_dQnVL, &w.m_dQnTL, &w.m_dQfTL, &w.m_dQnE, &w.m_dQfE})
        EXPECT_EQ(v->GetUnit(), Unit::kcal_h);
    EXPECT_EQ(w.m_dVolVL.GetUnit(), Unit::m3_h);
    // The key 0x040B is decimal 1035, the control number under which validation reports Qn VL. The
    // entry gives one number in both notations, 259 being 0x0103.
    EXPECT_EQ(CKestrelApp::GetProfileString("WRZ", "0x040B"), "259 # 0x0103");
    EXPECT_EQ(CKestrelApp::GetProfileString("WRZ", "0x0067"), "259 # 0x0103");
    // A generator created afterwards starts with the chosen unit, so the choice is carried by the
    // profile and not just by the object.
    CWaerme next;
    EXPECT_EQ(next.m_dQnTL.GetUnit(), Unit::kcal_h);

    w.m_dMaxUnterdruckTL.SetUnit(Unit::mbar);
    // The draught group includes the pressure limits as well as the draught fields of the columns.
    w.OnUnitChanged(w.m_dMaxUnterdruckTL);
    EXPECT_EQ(w.m_dPwoE.GetUnit(), Unit::mbar);
    EXPECT_EQ(w.m_dPwVL.GetUnit(), Unit::mbar);
}

// --- Limits and validation -------------------------------------------------------------

TEST_F(WaermeBetrieb, CurrentLimits) {
    auto w = Gas(24.0);
    w->m_TeillastErlaubt.SetValue(1);
    Edit(*w, w->m_dQnTL, 8.0);
    w->m_dTwVL.SetValue(150.0);
    w->m_EinstellwertAktiv.SetValue(1);
    w->m_LuftAnschluss.SetValue(1);
    w->m_dDHW.SetValue(0.13);
    // The limits are derived from the values present at this moment, so everything they depend on
    // has to be stored before. The two columns bound each other: part load may not exceed 24 kW
    // and full load may not fall below 8 kW.
    w->SetProposal();
    EXPECT_DOUBLE_EQ(w->m_dCO2VL.GetMax(), 12.0);  // CO2MAX of the fuel
    EXPECT_DOUBLE_EQ(w->m_dQnTL.GetMax(), 24.0);
    EXPECT_DOUBLE_EQ(w->m_dQnVL.GetMin(), 8.0);
    EXPECT_DOUBLE_EQ(w->m_dTwTL.GetMax(), 150.0);
    EXPECT_DOUBLE_EQ(w->m_dTwVL.GetMin(), 20.0);  // Tw TL is 0: Twmin
    EXPECT_DOUBLE_EQ(w->m_dPwTL.GetMax(), 20.70);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetMin(), 13.55);
    EXPECT_DOUBLE_EQ(w->m_dPwoTL.GetMax(), -20.70);  // Pwo VL, being below Pwumax
    EXPECT_DOUBLE_EQ(w->m_dPwoVL.GetMin(), -13.55);
    EXPECT_DOUBLE_EQ(w->m_dQnE.GetMin(), 8.0);
    EXPECT_DOUBLE_EQ(w->m_dQnE.GetMax(), 24.0);
    // With connection 1 the outlet lies inside the air duct, which must be 0.02 m wider than the
    // 0.13 m outlet.
    EXPECT_NEAR(w->m_dDHA.GetMin(), 0.15, kEps);
    w->m_LuftAnschluss.SetValue(2);
    // The limit changes only with a new call. With connection 2 the outlet diameter no longer
    // matters and the fixed minimum applies.
    w->SetProposal();
    EXPECT_DOUBLE_EQ(w->m_dDHA.GetMin(), 0.04);
}

TEST_F(WaermeBetrieb, ValidationOrderAndStatus) {
    CWaerme w(structure.get());
    std::string text;
    std::vector<int> failed;
    // The result 1 reports at least one fault. The list receives control numbers in the order of
    // checking, which is not their numerical order.
    EXPECT_EQ(w.CheckWerte(&text, &failed), 1);
    EXPECT_EQ(w.GetStatus(), kStatusFaulty);
    // Qn VL, Eta VL, CO2 VL, m VL, Tw VL, the air ratio and DHW are out of range.
    EXPECT_EQ(failed, (std::vector<int>{1035, 103, 101, 111, 112, 1070, 120}));
    EXPECT_NE(text.find("Nennwärmeleistung:\t\t0.5 <= Qn <=99999.0 kW\r\n"), std::string::npos) << text;

    auto ok = Gas(24.0);
    // The heat output alone settles five of the seven faulty values through the recompute. Flue
    // gas temperature and outlet diameter have no proposal there and must be given.
    ok->m_dTwVL.SetValue(140.0);
    ok->m_dDHW.SetValue(0.13);
    text.clear();
    EXPECT_EQ(ok->CheckWerte(&text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(ok->GetStatus(), kStatusValid);
}

// Every checked value of the heat generator names itself and its limits
// when it lies beyond them, never its unit alone: the new heat generator's
// faults, each line with its name before the limits.
TEST_F(WaermeBetrieb, EveryCheckedValueHasItsRangeText) {
    CWaerme w(structure.get());
    // Values with a range text number of zero have no text and are skipped. The others need
    // exactly two percent signs, one placeholder each for the lower and the upper limit.
    for (const CWerte* item : w.AlleWerte())
        if (const unsigned id = item->GetRangeTextID(); id != 0) {
            const std::string text = LoadString(id);
            EXPECT_NE(text.find(':'), std::string::npos) << "range text " << id << " of control " << item->GetID();
            EXPECT_EQ(std::count(text.begin(), text.end(), '%'), 2) << "range text " << id << ": " << text;
        }
    std::string text;
    w.CheckWerte(&text);
    std::size_t zeilen = 0;
    // Splits the text at each line end and steps over its two characters. A last piece without a
    // line end would not be counted.
    for (std::size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2, ++zeilen) {
        const std::string zeile = text.substr(at, next - at);
        const std::size_t doppelpunkt = zeile.find(':');
        // The colon must follow at least four characters, so that a line starting with a mere unit
        // fails.
        EXPECT_TRUE(doppelpunkt != std::string::npos && doppelpunkt > 3) << zeile;
        EXPECT_NE(zeile.find_first_of("0123456789", doppelpunkt), std::string::npos) << zeile;
    }
    EXPECT_EQ(zeilen, 7u);  // the seven values of ValidationOrderAndStatus
}

TEST_F(WaermeBetrieb, ValidationWithTheVolumeFlowInput) {
    CWaerme w(structure.get());
    w.m_dVolVL.SetValue(100.0);  // Qn VL and Eta VL stay 0, out of range
    w.m_nVolumenEingabe = VolumenEingabe::kNormvolumen;
    std::vector<int> failed;
    // The text pointer may be null when only the list of failures is wanted. With a volume flow as
    // input, heat output and efficiency are not demanded.
    w.CheckWerte(nullptr, &failed);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 1035), 0);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 103), 0);
    w.m_nVolumenEingabe = VolumenEingabe::kLeistung;
    failed.clear();
    w.CheckWerte(nullptr, &failed);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 1035), 1);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 103), 1);
}

TEST_F(WaermeBetrieb, ValidationOfTheCombustionAirDiameterAndTheFireOpening) {
    CWaerme w(structure.get());
    w.m_LuftAnschluss.SetValue(2);
    // The value lies below the 0.04 m minimum of connection 2, yet it is reported only once the
    // structure has room-independent air.
    w.m_dDHA.SetValue(0.01);
    std::vector<int> failed;
    w.CheckWerte(nullptr, &failed);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 136), 0) << "only with room-independent air";
    structure->zuluft = true;
    failed.clear();
    w.CheckWerte(nullptr, &failed);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 136), 1);

    // An exhaust-air system checks the fire opening (never failing) and neither CO2 nor O2.
    structure->artWrz = ArtWrz::kAbluftanlage;
    failed.clear();
    w.CheckWerte(nullptr, &failed);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 1035), 0);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), 101), 0);
}

TEST_F(WaermeBetrieb, PlausibilityWarningsOfTheRestrictiveCalculation) {
    auto w = Gas(24.0);
    // The states are set by hand while the values stay within their limits, so the warnings can
    // come only from the states.
    w->m_dEtaVL.SetState(kStateObergrenze);
    w->m_dCO2VL.SetState(kStateObergrenze);
    w->m_dPwVL.SetState(kStateObergrenze);
    w->CheckWerte(nullptr);
    EXPECT_TRUE(prompter.Requests().empty()) << "only the restrictive calculation warns";

    SetRestrictiveCalcFlag(1);
    w->CheckWerte(nullptr);
    // The test has to stop here on a wrong count, since the indexed accesses below would otherwise
    // read past the end.
    ASSERT_EQ(prompter.Requests().size(), 3u);
    EXPECT_EQ(prompter.Requests()[0].textId, 27u);
    EXPECT_EQ(prompter.Requests()[1].textId, 30u);
    EXPECT_EQ(prompter.Requests()[2].textId, 35u);
    EXPECT_EQ(prompter.Requests()[1].text,
              "Volumenkonzentration CO2 konnte nicht mehr nach EN 13384/1 berechnet werden. Es wird der max. Wert "
              "angenommen !");

    prompter.Clear();
    // With the O2 input the CO2 warning, number 30, is dropped, and the draught warning moves up
    // to second place.
    w->m_nO2Eingabe = 1;
    w->CheckWerte(nullptr);
    ASSERT_EQ(prompter.Requests().size(), 2u);
    EXPECT_EQ(prompter.Requests()[1].textId, 35u);
}

// --- Curves --------------------------------------------------------------------------------

class WaermeKennlinie : public WaermeBetrieb {
protected:
    // Writes b0 to b4 of one curve set. The draught is their polynomial in the load ratio x, with
    // b2 at the square and b4 at the fourth power.
    void SetDraught(CWaerme& w, int satz, std::array<double, 5> b) {
        for (std::size_t i = 0; i < b.size(); ++i)
            w.m_Kennlinie.GetSatz(satz).m_dFaktor[CWRZKennlinieFaktoren::kB0 + i].SetValue(b[i]);
    }
};

TEST_F(WaermeKennlinie, DraughtOverTheLoadRatio) {
    CWaerme w(structure.get());
    w.m_dMVL.SetValue(0.02);
    w.m_dMTL.SetValue(0.01);
    SetDraught(w, CWRZKennlinie::kVollast, {2.0, 4.0, 8.0, 0.0, 1.0});
    SetDraught(w, CWRZKennlinie::kTeillast, {1.0, 0.0, 0.0, 0.0, 0.0});
    std::array<double, 5> b{};
    // The return value is the mass flow that counts as load 1, and the coefficients are delivered
    // through the array.
    EXPECT_DOUBLE_EQ(w.GetKennlinienFaktoren(1, b), 0.02);
    EXPECT_DOUBLE_EQ(b[2], 8.0);
    // The nominal point means x = 1 whatever mass flow is passed, so the result is the plain sum 2
    // + 4 + 8 + 0 + 1.
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(1, true, 0.0), 15.0);
    // x = 0.03 / 0.02 = 1.5: 2 + 6 + 18 + 5.0625.
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(1, false, 0.03), 31.0625);
    w.m_dMAktuell.SetValue(0.01);
    // A mass flow of zero stands for the current one, here x = 0.01 / 0.02 = 0.5.
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(1, false, 0.0), 2.0 + 2.0 + 2.0 + 0.0625);
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(2, false, 0.03), 1.0);

    // At the nominal point with the overpressure input: the entered draughts.
    w.m_nUeberdruckEingabe = 1;
    w.m_dPwVL.SetValue(-30.0);
    w.m_dPwTL.SetValue(-12.0);
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(1, true, 0.0), -30.0);
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(2, true, 0.0), -12.0);
    // An active set value takes precedence at the nominal point even when full load is asked for.
    w.m_EinstellwertAktiv.SetValue(1);
    w.m_dPwE.SetValue(-20.0);
    EXPECT_DOUBLE_EQ(w.CalcFoerderdruckKennlinie(1, true, 0.0), -20.0);

    // Out of operation: set 0 with m E.
    w.m_nInBetrieb = 0;
    w.m_dME.SetValue(0.05);
    EXPECT_DOUBLE_EQ(w.GetKennlinienFaktoren(1, b), 0.05);
}

TEST_F(WaermeKennlinie, InverseOfTheDraughtCurve) {
    CWaerme w(structure.get());
    w.m_dMVL.SetValue(0.02);
    double m = 0.02;

    SetDraught(w, CWRZKennlinie::kVollast, {0.0, 0.0, 0.0, 0.0, 0.0});
    EXPECT_FALSE(w.InvertFoerderdruckKennlinie(1, 10.0, m)) << "a curve of zeros has no solution";
    // The last argument is written only on success, so a caller keeps its previous mass flow after
    // a failure.
    EXPECT_DOUBLE_EQ(m, 0.02);

    SetDraught(w, CWRZKennlinie::kVollast, {0.0, 0.0, 8.0, 0.0, 0.0});
    // With the square term alone 8 x^2 = 18 gives x = 1.5 exactly, hence the strict comparison.
    ASSERT_TRUE(w.InvertFoerderdruckKennlinie(1, 18.0, m));
    EXPECT_DOUBLE_EQ(m, 0.03);  // sqrt(18 / 8) * 0.02

    SetDraught(w, CWRZKennlinie::kVollast, {2.0, 4.0, 8.0, 0.0, 0.0});
    m = 0.02;
    // The positive root is x = (-4 + sqrt(592)) / 16 = 1.27069, times 0.02. Putting the result
    // back into the curve confirms it to within 0.01.
    ASSERT_TRUE(w.InvertFoerderdruckKennlinie(1, 20.0, m));
    EXPECT_NEAR(m, 0.0254138, 1e-5);  // 8 x^2 + 4 x - 18 = 0
    EXPECT_LT(std::fabs(w.CalcFoerderdruckKennlinie(1, false, m) - 20.0), 0.01);

    // A target below the curve's minimum: the search does not converge.
    SetDraught(w, CWRZKennlinie::kVollast, {10.0, 0.0, 1.0, 0.0, 0.0});
    m = 0.02;
    // The curve 10 + x^2 never falls below 10, so a draught of 5 cannot be reached.
    EXPECT_FALSE(w.InvertFoerderdruckKennlinie(1, 5.0, m));
    EXPECT_DOUBLE_EQ(m, 0.02);

    // A root at a negative mass flow is no solution.
    SetDraught(w, CWRZKennlinie::kVollast, {0.0, 1.0, 0.0, 0.0, 0.0});
    m = 0.02;
    // The equation x = -1 does have a root, but it would mean a mass flow of -0.02.
    EXPECT_FALSE(w.InvertFoerderdruckKennlinie(1, -1.0, m));
}

TEST(SekantenSuche, StopsAfterAHundredSteps) {
    int calls = 0;
    const auto none = SekantenSuche(
        [&calls](double x) {
            ++calls;
            return x * x + 1.0;
        },
        0.0, 0.1, 100, 0.01);
    // The function never falls below 1, far above the tolerance, so the step limit alone ends the
    // search and the result is empty.
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(calls, 101);  // the start value and one per step

    // A root the steps do reach.
    calls = 0;
    const auto root = SekantenSuche(
        [&calls](double x) {
            ++calls;
            return x * x * x - 8.0;
        },
        1.0, 1.1, 100, 1e-9);
    ASSERT_TRUE(root.has_value());
    EXPECT_NEAR(*root, 2.0, 1e-9);
    EXPECT_LT(calls, 101);

    // The same root is refused with too few steps.
    EXPECT_FALSE(SekantenSuche([](double x) { return x * x * x - 8.0; }, 1.0, 1.1, 3, 1e-9).has_value());
}

TEST_F(WaermeKennlinie, FlueGasTemperatureCurvePoint) {
    CWaerme w(structure.get());
    auto& set = w.m_Kennlinie.GetSatz(CWRZKennlinie::kVollast).m_dFaktor;
    set[0].SetValue(20.0);  // with thermal equilibrium
    set[1].SetValue(100.0);
    set[2].SetValue(0.5);
    set[3].SetValue(10.0);  // without
    set[4].SetValue(50.0);
    set[5].SetValue(1.0);
    // The second argument selects the coefficient triple and the last two form the load ratio: 20
    // + 100 * (4 / 1)^0.5 = 220. The next line gives 10 + 50 * (4 / 2)^1 = 110.
    EXPECT_DOUBLE_EQ(w.CalcKennlinienWert(1, 1, 4.0, 1.0), 220.0);
    EXPECT_DOUBLE_EQ(w.CalcKennlinienWert(1, 0, 4.0, 2.0), 110.0);
    // The formula would give 100020 here, so the result is capped at 1500.
    EXPECT_DOUBLE_EQ(w.CalcKennlinienWert(1, 1, 1.0e6, 1.0), 1500.0);
    EXPECT_DOUBLE_EQ(w.EvalKennlinie(KennlinienArt::kAbgastempVollast, 1.0, 1.0),
                     w.m_Kennlinie.Evaluate(KennlinienArt::kAbgastempVollast, 1.0, 1.0));
}

// Curves taken over from the curves page give the values at load 1 (y0 + y1
// of the curve without steady state, b0 + ... + b4), typed (state 0), for
// full load always and for part load and set value only with their flags.
TEST_F(WaermeKennlinie, TakenOverCurvesGiveTheValuesAtLoadOne) {
    struct Fall {
        bool teillast, einstellwert;
    };
    for (const Fall f : {Fall{false, false}, Fall{true, false}, Fall{false, true}}) {
        SCOPED_TRACE(testing::Message() << f.teillast << f.einstellwert);
        CWaerme w(structure.get());
        w.m_TeillastErlaubt.SetValue(f.teillast ? 1 : 0);
        w.m_EinstellwertAktiv.SetValue(f.einstellwert ? 1 : 0);
        for (CWDouble* item : {&w.m_dTwVL, &w.m_dPwVL, &w.m_dTwTL, &w.m_dPwTL, &w.m_dTwE, &w.m_dPwE}) {
            // The value 1.0 with the preset state serves as a marker: a column whose flag is off
            // must still show both afterwards.
            item->SetValue(1.0);
            item->SetState(kStatePreset);
        }
        CWRZKennlinie kurven;
        const auto setze = [&kurven](int satz, std::array<double, 3> y, std::array<double, 5> b) {
            auto& k = kurven.GetSatz(satz).m_dFaktor;
            // The third coefficient is an exponent and has no effect at load 1, so the values
            // below follow from the first two alone.
            for (std::size_t i = 0; i < 3; ++i) k[CWRZKennlinieFaktoren::kY0Ohne + i].SetValue(y[i]);
            k[CWRZKennlinieFaktoren::kY0Mit].SetValue(999.0);  // the curve with steady state does not count
            for (std::size_t i = 0; i < 5; ++i) k[CWRZKennlinieFaktoren::kB0 + i].SetValue(b[i]);
        };
        setze(CWRZKennlinie::kVollast, {40.0, 95.5, 2.0}, {10.0, 5.0, 2.0, 0.5, 0.0});
        setze(CWRZKennlinie::kTeillast, {30.0, 50.0, 0.8}, {3.0, 1.0, 0.0, 0.0, 0.0});
        setze(CWRZKennlinie::kEinstellwert, {20.0, 70.0, 1.0}, {6.0, 0.0, 0.0, 0.0, 0.0});
        kurven.SetModusWort(0x30002);
        w.UebernimmKennlinien(kurven);
        // The curves are taken over completely in all three cases. The flags only decide which
        // operating values are derived from them.
        EXPECT_TRUE(w.m_Kennlinie.IsEqual(kurven));
        EXPECT_DOUBLE_EQ(w.m_dTwVL.GetValue(), 135.5);
        EXPECT_DOUBLE_EQ(w.m_dPwVL.GetValue(), 17.5);
        EXPECT_EQ(w.m_dTwVL.GetState(), kStateUser);
        EXPECT_EQ(w.m_dPwVL.GetState(), kStateUser);
        EXPECT_DOUBLE_EQ(w.m_dTwTL.GetValue(), f.teillast ? 80.0 : 1.0);
        EXPECT_DOUBLE_EQ(w.m_dPwTL.GetValue(), f.teillast ? 4.0 : 1.0);
        EXPECT_EQ(w.m_dPwTL.GetState(), f.teillast ? kStateUser : kStatePreset);
        EXPECT_DOUBLE_EQ(w.m_dTwE.GetValue(), f.einstellwert ? 90.0 : 1.0);
        EXPECT_DOUBLE_EQ(w.m_dPwE.GetValue(), f.einstellwert ? 6.0 : 1.0);
    }
}

TEST_F(WaermeKennlinie, MultipleOccupancyStoresEnteredValuesInTheCurves) {
    document.multiple = true;
    auto w = Gas(24.0);
    // A copy is needed for the comparison. It is taken after the first recompute, so any
    // difference comes from the temperature edit alone.
    const CWRZKennlinie before = w->m_Kennlinie;
    Edit(*w, w->m_dTwVL, 160.0);
    EXPECT_EQ(w->m_dTwVL.GetState(), 0);
    EXPECT_FALSE(w->m_Kennlinie.IsEqual(before));
    EXPECT_DOUBLE_EQ(w->m_CalcMassenstrom.m_dTAbgasKessel.GetValue(), 160.0);
}

}  // namespace
}  // namespace kestrel::test
