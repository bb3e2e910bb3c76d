/*
 * Checks the calculation of a section's state: heat transmission, cooling, pressures, dew point
 * length, condensation, texts, copying and archives. Most numeric tests put inputs straight into a
 * state, call one method and compare with the formula written out; the condensation march is
 * compared with numbers worked out separately. Methods hand results on through members, so order
 * counts: the cooling number needs k and c_p, and the temperatures need the cooling number. Many
 * states point to the fixture's base data, whose air pressure enters the density. In the archive
 * fixtures a field's number gives its value.
 */
#include "calc/rechnen/Rechnen.h"

#include "calc/grunddaten/Grunddaten.h"
#include "calc/rechnen/RechenAbbruch.h"
#include "foundation/util/Numeric.h"
#include "tests/calc/support/PhysikTestEnv.h"

#include <cmath>

namespace kestrel::test::physik {
namespace {

class RechnenTest : public PhysikTest {
protected:
    void SetUp() override {
        PhysikTest::SetUp();
        grunddaten = std::make_unique<CGrunddaten>();
        // The height is set before CalcLuftdruck so that the pressure belongs to it. The density
        // check of the march relies on the resulting 97000 Pa.
        grunddaten->m_dGeoHoehe.SetValue(0.0);
        grunddaten->CalcLuftdruck();
    }

    // A condensing gas-fired section: 0.02 kg/s in a 0.15 m pipe.
    CRechnen CondensingState() const {
        // The state keeps a pointer to the base data, so the fixture's object has to outlive it.
        // k, alpha_K and the temperatures are left unset, because the march works them out from
        // its arguments.
        CRechnen r(grunddaten.get());
        r.m_dR.SetValue(288.576);
        r.m_dCp.SetValue(1080.0);
        r.m_dAlphaI.SetValue(8.0);
        r.m_nZustand = kZustandKondensierend;
        return r;
    }

    std::unique_ptr<CGrunddaten> grunddaten;
};

TEST_F(RechnenTest, HeatTransmissionCoefficientsWithCondensationAndTheCappedOuterValue) {
    CRechnen r(grunddaten.get());
    r.m_dAlphaI.SetValue(10.0);
    r.m_dAlphaKond = 2.0;
    // alpha_K joins alpha_i before the reciprocal is taken, giving 1/12. The factor 0.5 acts on
    // the wall and the outer side but not on the inner one: 1/12 + (0.1 + 0.1) * 0.5 = 0.1833, so
    // k = 5.45.
    r.CalcKValue(0.1, 8.0, 0.2, 0.25, 0.5);
    EXPECT_NEAR(r.m_dK.GetValue(), 1.0 / (1.0 / 12.0 + (0.1 + 0.2 / (0.25 * 8.0)) * 0.5), 1e-12);

    struct Case {
        double alphaA;
        double used;
    };
    // The cap is a jump and not a minimum: up to 8 the outer coefficient is used as given, above
    // it 23 stands in, for 8.01 as well as for 30. The last argument, 0.05, is added to the wall
    // resistance of 0.1. The result goes to m_dKWand, not to m_dK.
    for (const Case& c : {Case{8.0, 8.0}, Case{8.01, 23.0}, Case{5.0, 5.0}, Case{30.0, 23.0}}) {
        r.CalcKValueCapped(0.1, c.alphaA, 0.2, 0.25, 0.5, 0.05);
        EXPECT_NEAR(r.m_dKWand.GetValue(), 1.0 / (1.0 / 12.0 + (0.15 + 0.2 / (0.25 * c.used)) * 0.5), 1e-12)
            << c.alphaA;
    }
}

TEST_F(RechnenTest, CoolingAndTemperatures) {
    CRechnen r(grunddaten.get());
    r.m_dK.SetValue(2.0);
    r.m_dCp.SetValue(1100.0);
    // Has to run before the two temperature calls, which take their exponent from the cooling
    // number, here 4 / 22 = 0.182.
    r.CalcAbkuehlzahl(0.5, 4.0, 0.02);
    const double k = 2.0 * 0.5 * 4.0 / (0.02 * 1100.0);
    EXPECT_NEAR(r.m_dAbkuehlzahl.GetValue(), k, 1e-12);
    // The gas cools exponentially towards 10, so the mean over the length, 138.0, lies above the
    // outlet's 126.7.
    r.CalcMittlereTemperatur(10.0, 150.0);
    EXPECT_NEAR(r.m_dTm.GetValue(), 10.0 + 140.0 * (1.0 - std::exp(-k)) / k, 1e-12);
    r.CalcAustrittsTemperatur(10.0, 150.0);
    EXPECT_NEAR(r.m_dTo.GetValue(), 10.0 + 140.0 * std::exp(-k), 1e-12);
    EXPECT_GT(r.m_dTm.GetValue(), r.m_dTo.GetValue());
}

// P_R takes the factor 1.5 in each case, the other three terms only when they are positive. A
// negative term lowers the total by its plain amount: -1, -2 and 3 give 15 - 1 - 2 + 4.5 = 16.5.
TEST_F(RechnenTest, ResistancePressureCountsOnlyIncreasingTermsWithTheSafetyCoefficient) {
    struct Case {
        double pg, p13, p23;
        double expected;
    };
    // S_E 1.5, P_R 10
    const Case cases[] = {
        {4.0, 0.0, 0.0, 15.0 + 6.0},
        {-4.0, 0.0, 0.0, 15.0 - 4.0},
        {0.0, 2.0, -1.0, 15.0 + 3.0 - 1.0},
        {-1.0, -2.0, 3.0, 15.0 - 1.0 - 2.0 + 4.5},
    };
    for (const Case& c : cases) {
        CRechnen r(grunddaten.get());
        r.m_dPR.SetValue(10.0);
        r.m_dPG.SetValue(c.pg);
        r.m_dP13.SetValue(c.p13);
        r.m_dP23.SetValue(c.p23);
        r.CalcGesamtdruck();
        EXPECT_NEAR(r.m_dPRges.GetValue(), c.expected, 1e-12) << c.pg << " " << c.p13 << " " << c.p23;
    }
}

TEST_F(RechnenTest, PressureTerms) {
    CRechnen r(grunddaten.get());
    r.m_dPsi.SetValue(0.03);
    r.m_dRho.SetValue(0.9);
    r.m_dW.SetValue(3.0);
    // Friction plus single resistances, times the dynamic pressure of the mean state: (0.9 + 1.5)
    // * 4.05 = 9.72.
    r.CalcDruckverlust(6.0, 0.2, 1.5);
    EXPECT_NEAR(r.m_dPR.GetValue(), (0.03 * 6.0 / 0.2 + 1.5) * 0.9 / 2.0 * 9.0, 1e-12);
    // The difference is taken as outer density minus gas density, 1.2 - 0.9, so lighter gas gives
    // a positive P_H.
    r.CalcAuftrieb(6.0, 1.2);
    EXPECT_NEAR(r.m_dPH.GetValue(), 6.0 * 9.81 * 0.3, 1e-12);

    r.m_dRhoEin.SetValue(1.0);
    r.m_dWEin.SetValue(2.0);
    r.m_dRhoAus.SetValue(0.8);
    r.m_dWAus.SetValue(4.0);
    // Outlet minus inlet, 6.4 - 2 = 4.4; the mean density and speed set above play no part.
    r.CalcGeschwindigkeitsdruck();
    EXPECT_NEAR(r.m_dPG.GetValue(), 0.8 * 16.0 / 2.0 - 2.0, 1e-12);
    // Compares the given state with the section's own mean one: 13.75 - 4.05 = 9.7.
    r.CalcGeschwindigkeitsdruckAt(1.1, 5.0);
    EXPECT_NEAR(r.m_dPG.GetValue(), 1.1 * 25.0 / 2.0 - 0.9 * 9.0 / 2.0, 1e-12);
    r.CalcGeschwindigkeitsdruckAt(0.0, 5.0);  // no state to compare with
    EXPECT_EQ(r.m_dPG.GetValue(), 0.0);
}

TEST_F(RechnenTest, DewPointLengthLimitsAndWetOperation) {
    // k / alpha_i = 0.5, so X = 2 T_s - T_u2.
    auto state = [&](double te, double dewPoint) {
        CRechnen r(grunddaten.get());
        r.m_dK.SetValue(4.0);
        r.m_dAlphaI.SetValue(8.0);
        r.m_dCp.SetValue(1100.0);
        r.m_dTaupunkt.SetValue(dewPoint);
        r.m_dTe.SetValue(te);
        return r;
    };
    // c_p m / (U k) = 22 / 2 = 11 m is the length over which the gas loses all but 1/e of its
    // excess temperature. The first case gives ln(1.5) * 11 = 4.46 m.
    const double factor = 1100.0 * 0.02 / (0.5 * 4.0);
    struct Case {
        double te, dewPoint;
        bool wet;
        double length;
        double expected;
    };
    const Case cases[] = {
        {150.0, 50.0, false, 100.0, std::log((150.0 - 0.0) / (100.0 - 0.0)) * factor},  // X = 100
        {150.0, 50.0, false, 2.0, 2.0},  // longer than the section: cut to L
        {100.0, 50.0, false, 10.0, 0.0},  // the inlet already at X
        {80.0, 50.0, false, 10.0, 0.0},   // below X: the wall is below the limit from the start
        {-5.0, 50.0, false, 10.0, 10.0},  // q <= 0 gives L
    };
    for (const Case& c : cases) {
        CRechnen r = state(c.te, c.dewPoint);
        // The result stays between 0 and the section's length. In the last case the ratio is -5 /
        // 100, which has no logarithm, so the full length is returned instead.
        r.CalcDewPointLength(0.5, 0.0, 0.0, 0.02, c.length, c.wet);
        EXPECT_NEAR(r.m_dGrenzLaenge.GetValue(), c.expected, 1e-9) << c.te << " " << c.length;
    }
    // Wet operation uses 0 degC however high the dew point is: X = 2 * 0 - (-10) = 10.
    CRechnen r = state(150.0, 50.0);
    // The two surrounding temperatures do different jobs: 0 drives the cooling along the section,
    // while -10 enters the wall temperature and so X. That makes ln(15) * 11 = 29.8 m.
    r.CalcDewPointLength(0.5, 0.0, -10.0, 0.02, 100.0, true);
    EXPECT_NEAR(r.m_dGrenzLaenge.GetValue(), std::log(150.0 / 10.0) * factor, 1e-9);
    // alpha_K enters the inner coefficient: k / (alpha_i + alpha_K) = 0.25, X = (50 - 0) / 0.75.
    CRechnen k = state(150.0, 50.0);
    // Better transfer on the inside brings the wall closer to the gas, so the gas may cool to 66.7
    // instead of 100 before the limit is met. The length doubles from 4.46 to 8.92 m.
    k.m_dAlphaKond = 8.0;
    k.CalcDewPointLength(0.5, 0.0, 0.0, 0.02, 100.0, false);
    EXPECT_NEAR(k.m_dGrenzLaenge.GetValue(), std::log(150.0 / (50.0 / 0.75)) * 1100.0 * 0.02 / (0.5 * 4.0), 1e-9);
}

TEST_F(RechnenTest, InnerWallTemperatureAtADistanceAndHeatContents) {
    CRechnen r(grunddaten.get());
    r.m_dK.SetValue(3.0);
    r.m_dAlphaI.SetValue(6.0);
    r.m_dAlphaKond = 100.0;  // not used here: alpha_i alone
    r.m_dCp.SetValue(1100.0);
    // The gas cools against 0 and reaches T_x = 104.7 after 2 m; the wall is then placed between
    // that gas and the second surrounding temperature, 5: 104.7 - 0.5 * 99.7 = 54.85.
    r.CalcInnenwandTemperatur(0.5, 0.02, 2.0, 0.0, 5.0, 120.0);
    const double tx = 120.0 * std::exp(-0.5 * 3.0 * 2.0 / (0.02 * 1100.0));
    EXPECT_NEAR(r.m_dTx.GetValue(), tx, 1e-12);
    EXPECT_NEAR(r.m_dTiwX.GetValue(), tx - 0.5 * (tx - 5.0), 1e-12);

    r.m_dCO2 = 9.0;
    r.m_dC0 = 23.0;
    r.m_dC1 = 0.015;
    r.m_dC2 = -7e-6;
    r.m_dC3 = 0.0142;
    r.m_dTe.SetValue(150.0);
    r.m_dTo.SetValue(90.0);
    r.m_dTm.SetValue(118.0);
    // The inlet and outlet heat contents each use c_p at their own temperature, while the mean one
    // uses the state's 1100. m_dCp must therefore hold its old value again when the call returns.
    r.CalcWaermeinhalt(0.02);
    // A second state supplies the reference values, so that r's own c_p can still be checked
    // afterwards.
    CRechnen cp(grunddaten.get());
    cp.CalcSpecificHeat(150.0, 9.0, 23.0, 0.015, -7e-6, 0.0142);
    EXPECT_NEAR(r.m_dQEin.GetValue(), cp.m_dCp.GetValue() * 423.15 * 0.02, 1e-9);
    cp.CalcSpecificHeat(90.0, 9.0, 23.0, 0.015, -7e-6, 0.0142);
    EXPECT_NEAR(r.m_dQAus.GetValue(), cp.m_dCp.GetValue() * 363.15 * 0.02, 1e-9);
    EXPECT_EQ(r.m_dCp.GetValue(), 1100.0);  // restored
    EXPECT_NEAR(r.m_dQMittel.GetValue(), 1100.0 * 391.15 * 0.02, 1e-9);
}

TEST_F(RechnenTest, CondensationSegmentsAndShare) {
    struct Segments {
        double length;
        int count;
        double segment;
    };
    // The length is halved until a segment is at most 0.05 m, so the count is a power of two: 0.3
    // m takes 8 segments although 6 would do, and 0.1 m stops at 2 because 0.05 itself is allowed.
    // 6 m needs 128, since 64 would leave 0.094 m each.
    for (const Segments& c : {Segments{0.3, 8, 0.0375}, Segments{0.05, 1, 0.05}, Segments{0.04, 1, 0.04},
                              Segments{0.1, 2, 0.05}, Segments{0.051, 2, 0.0255}, Segments{6.0, 128, 6.0 / 128}}) {
        double dx = 0.0;
        EXPECT_EQ(CRechnen::KondensationSegmente(c.length, dx), c.count) << c.length;
        EXPECT_DOUBLE_EQ(dx, c.segment) << c.length;
    }
    struct Share {
        double t;
        int variante;
        double expected;
    };
    // Variant 0 follows 132.7 - 2.6 t + 0.0133 t^2 in percent, held between 10 and 80. At 60
    // degrees that is 24.58 percent; at 20 it would be 86.02 and at 100 only 5.7, so the limits
    // take over.
    for (const Share& c : {Share{20, 0, 0.8},  // 0.8602 limited
                           Share{60, 0, (132.7 - 156.0 + 47.88) / 100.0}, Share{100, 0, 0.1},  // 0.057 limited
                           Share{20, 1, 0.8}, Share{60, 1, 0.41}, Share{90, 1, 0.1}}) {
        EXPECT_NEAR(CRechnen::KondensationsAnteil(c.t, c.variante), c.expected, 1e-12) << c.t << " " << c.variante;
    }
}

// The members get recognisable values first, because at this inlet temperature the calculation has
// to leave them alone. Only the limit length is written: -1 cannot be mistaken for a position and
// replaces the old 2.0.
TEST_F(RechnenTest, NoCondensationFromAnInletOfEightyDegrees) {
    CRechnen r = CondensingState();
    r.m_dTo.SetValue(77.0);
    r.m_dTm.SetValue(78.0);
    r.m_dK.SetValue(3.0);
    r.m_dAlphaKond = 0.5;
    r.m_dGrenzLaenge.SetValue(2.0);
    r.CalcKondensation(0.3, 0.0, 0.02, 0.02, 80.0, 0.1, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5);
    EXPECT_EQ(r.m_dGrenzLaenge.GetValue(), -1.0);
    EXPECT_EQ(r.m_dTo.GetValue(), 77.0);
    EXPECT_EQ(r.m_dTm.GetValue(), 78.0);
    EXPECT_EQ(r.m_dK.GetValue(), 3.0);
    EXPECT_EQ(r.m_dAlphaKond, 0.5);
}

TEST_F(RechnenTest, CondensationMarchesTheSectionAndReleasesHeat) {
    // A cold section: the gas cools and water condenses on the wall.
    CRechnen r = CondensingState();
    // 0.471 and 0.01767 are perimeter and area of the 0.15 m pipe, pi * 0.15 and pi / 4 * 0.15^2.
    // They are separate arguments, so a test with another diameter has to change them too.
    r.CalcKondensation(0.3, -10.0, 0.02, 0.02, 55.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5);
    // The march worked out by kondensation.py beside this test.
    EXPECT_NEAR(r.m_dTo.GetValue(), 53.7411, 1e-4);
    EXPECT_NEAR(r.m_dTm.GetValue(), 53.82644, 1e-5);
    EXPECT_NEAR(r.m_dK.GetValue(), 5.593849, 1e-6);
    EXPECT_NEAR(r.m_dAbkuehlzahl.GetValue(), 0.0365507, 1e-7);
    EXPECT_NEAR(r.m_dAlphaKond, 2.140287, 1e-6);
    EXPECT_NEAR(r.m_dMassenstromRest, 0.01999038, 1e-8);
    EXPECT_NEAR(r.m_dW.GetValue(), 1.101028, 1e-6);
    const double to = r.m_dTo.GetValue();
    EXPECT_LT(to, 55.0);
    EXPECT_GT(to, -10.0);
    EXPECT_GT(r.m_dTm.GetValue(), to);
    EXPECT_LT(r.m_dTm.GetValue(), 55.0);
    EXPECT_GT(r.m_dAlphaKond, 0.0);                  // heat set free by condensation
    EXPECT_LT(r.m_dMassenstromRest, 0.02);           // the condensed water leaves the gas
    EXPECT_GT(r.m_dAbkuehlzahl.GetValue(), 0.0);
    EXPECT_NEAR(r.m_dRho.GetValue(), 97000.0 / 288.576 / CelsiusToKelvin(r.m_dTm.GetValue()), 1e-12);
    // The speed is formed with the full 0.02 kg/s, not with the reduced m_dMassenstromRest; the
    // tolerance is tight enough to tell them apart.
    EXPECT_NEAR(r.m_dW.GetValue(), 0.02 / 0.01767 / r.m_dRho.GetValue(), 1e-12);

    // The march has eight segments of 0.0375 m: the section's cooling number
    // is the sum of eight segment values, each below the whole.
    CRechnen one = CondensingState();
    // 0.0375 m is below the segment limit, so this runs as a single segment. Values vary a little
    // along the section, hence a band of 7 to 9 times instead of exactly 8.
    one.CalcKondensation(0.0375, -10.0, 0.02, 0.02, 55.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5);
    EXPECT_GT(r.m_dAbkuehlzahl.GetValue(), 7.0 * one.m_dAbkuehlzahl.GetValue());
    EXPECT_LT(r.m_dAbkuehlzahl.GetValue(), 9.0 * one.m_dAbkuehlzahl.GetValue());

    // The other share variant condenses more at these temperatures.
    WriteMainProfile("[Kondensation]\nVariante=1\n");
    CRechnen v = CondensingState();
    v.CalcKondensation(0.3, -10.0, 0.02, 0.02, 55.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5);
    EXPECT_NEAR(v.m_dTo.GetValue(), 53.94031, 1e-4);
    EXPECT_NEAR(v.m_dAlphaKond, 5.096123, 1e-6);
    EXPECT_NEAR(v.m_dMassenstromRest, 0.0199883, 1e-8);
}

TEST_F(RechnenTest, CondensationRecordsWhereTheWallFallsBelowZero) {
    CRechnen r = CondensingState();
    r.CalcKondensation(0.3, -25.0, 0.02, 0.02, 34.0, 0.05, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5);
    const double limit = r.m_dGrenzLaenge.GetValue();
    // Two segments of 0.0375 m: the place is known only to the length of a segment.
    EXPECT_NEAR(limit, 0.075, 1e-12);  // kondensation.py
    EXPECT_NEAR(r.m_dTo.GetValue(), 32.77584, 1e-4);
    ASSERT_GT(limit, 0.0);
    EXPECT_LT(limit, 0.3);
    // A segment start: a multiple of 0.0375 m.
    EXPECT_NEAR(std::fmod(limit + 1e-9, 0.0375), 0.0, 1e-6);
}

TEST_F(RechnenTest, CondensationThatCannotConvergeAbortsWithCodeOne) {
    CRechnen r = CondensingState();
    r.m_dCp.SetValue(0.0);  // a broken state: the balance is not finite
    // FAIL is reached only when the call returns normally. An exception of another type is not
    // caught here and fails the test too, so both the type and the code are fixed.
    try {
        r.CalcKondensation(0.3, 0.0, 0.02, 0.02, 50.0, 0.1, 8.0, 0.15, 0.17, 0.471, 0.01767, 0.5);
        FAIL() << "no abort";
    } catch (const CRechenAbbruch& abort) {
        EXPECT_EQ(abort.GetCode(), 1);
    }
}

TEST_F(RechnenTest, OperatingCaseTexts) {
    struct Case {
        int flags;
        int state;
        bool nebenluft;
        const char* expected;
    };
    const Case cases[] = {
        {3, kZustandTrocken, false, " (VL/Einstellwert)"},  // bit 1 wins over bit 2
        {2, kZustandTrocken, false, " (TL)"},
        {0, kZustandTrocken, false, " (Wrz. aus)"},
        {8, kZustandKondensierend, false, " (Wrz. aus, mit Kondensation)"},  // the option is off
        {9, kZustandKondensierend, true, " (VL/Einstellwert, mit Kondensation, NL aktiv)"},
        {10, kZustandTrocken, true, " (TL, NL aktiv)"},
        {2, kZustandTrocken, true, " (TL)"},
    };
    // The first part of the text comes from the flag values 1 and 2, the condensation part from
    // the state. "NL aktiv" needs both the flag value 8 and the document's option, which is why
    // flags 2 with the option on stay at " (TL)".
    for (const Case& c : cases) {
        document.structure.nebenluft = c.nebenluft;
        CRechnen r(grunddaten.get());
        r.m_nZustand = c.state;
        r.SetBetriebsfallText(c.flags);
        EXPECT_EQ(r.m_strBetriebsfall, c.expected) << c.flags;
        EXPECT_EQ(r.m_nBetriebsfall, c.flags);
    }
}

TEST_F(RechnenTest, CopyTakesTheNamedMembers) {
    CRechnen a(grunddaten.get());
    a.m_dPR.SetValue(12.0);
    a.m_dPRges.SetValue(18.0);
    a.m_dTSchichtAus[4].SetValue(33.0);
    a.m_dTSchichtAus[4].SetState(kStateResult);
    a.m_dKLuft.SetValue(4.0);
    a.m_dKLuft.SetState(kStateResult);
    a.m_dLuftZusatz[3].SetValue(7.0);
    a.m_nSchrittErledigt = 5;
    a.m_dMassenstromLuft = 0.03;
    a.m_dAlphaKond = 1.5;
    a.m_dGross = 4.0;
    a.m_strBetriebsfall = " (TL)";
    a.m_dR.SetValue(290.0);
    CRechnen b;
    CRechnen& result = b.CopyFrom(a);
    EXPECT_EQ(&result, &b);
    EXPECT_EQ(b.m_dPR.GetValue(), 12.0);  // P_R, not P_Rges
    EXPECT_EQ(b.m_dPRges.GetValue(), 18.0);
    EXPECT_EQ(b.m_dTSchichtAus[4].GetValue(), 33.0);
    EXPECT_EQ(b.m_dTSchichtAus[4].GetState(), kStateResult);
    EXPECT_EQ(b.m_dKLuft.GetValue(), 4.0);
    EXPECT_EQ(b.m_dKLuft.GetState(), kStateUser);  // the air side by value only
    // The extra air values and the finished step are left out of the copy: b keeps 0 where a had 7
    // and 5.
    EXPECT_EQ(b.m_dLuftZusatz[3].GetValue(), 0.0);
    EXPECT_EQ(b.m_nSchrittErledigt, 0);
    EXPECT_EQ(b.m_dMassenstromLuft, 0.03);
    EXPECT_EQ(b.m_dAlphaKond, 1.5);
    EXPECT_EQ(b.m_dGross, 4.0);
    EXPECT_EQ(b.m_strBetriebsfall, " (TL)");
    EXPECT_EQ(b.m_dR.GetValue(), 290.0);
    // The pointer is taken over, so both states then depend on the same base data object.
    EXPECT_EQ(b.GetGrunddaten(), grunddaten.get());
}

TEST_F(RechnenTest, DefaultsAfterConstruction) {
    CRechnen r;
    // The archive test counts on this 1, which stays in place when a file older than version 5
    // lacks the field.
    EXPECT_EQ(r.m_nWrzWert, 1);
    EXPECT_EQ(r.m_dGross, 1e18);
    EXPECT_EQ(r.m_dK.GetValue(), 0.0);
    EXPECT_TRUE(r.m_strBetriebsfall.empty());
    EXPECT_EQ(r.m_nZustand, kZustandTrocken);
}

// Field n of the newest layout holds 1000 + n in the fixtures.
struct Feld {
    int n;
    int since;  // first version that holds it
    double (*get)(const CRechnen&);
};

// ITEM reads members through GetValue, PLAIN reads bare numbers and flags. Both yield a double,
// and as the lambdas capture nothing they fit the plain function pointer in Feld.
#define ITEM(name) [](const CRechnen& r) { return r.name.GetValue(); }
#define PLAIN(name) [](const CRechnen& r) { return static_cast<double>(r.name); }

// The number is a place in the newest layout and says nothing about age: 27 and 28 came with
// version 117 but sit between older fields. Layer temperatures are stored in threes, mean, inlet,
// outlet, so the fifth layer's mean is 32 + 3 * 4 = 44. Of the extra air values, indices 0 and 1
// come last, at 80 and 81.
const Feld kFelder[] = {
    {1, 0, ITEM(m_dK)}, {2, 0, ITEM(m_dAbkuehlzahl)}, {3, 0, ITEM(m_dTm)}, {4, 0, ITEM(m_dTo)},
    {5, 0, ITEM(m_dPR)}, {6, 0, ITEM(m_dPRges)}, {7, 0, ITEM(m_dPH)}, {8, 0, ITEM(m_dPG)},
    {9, 2, ITEM(m_dTiob)}, {10, 5, ITEM(m_dKWand)},
    {12, 5, PLAIN(m_dMassenstrom)},  // the second of its two slots stands
    {13, 5, PLAIN(m_dCO2Ist)}, {14, 5, PLAIN(m_dTgIst)}, {15, 5, PLAIN(m_dPwIst)}, {16, 5, PLAIN(m_dPwLuft)},
    {18, 5, PLAIN(m_dPze)}, {19, 5, PLAIN(m_dPz)}, {20, 5, PLAIN(m_dPzWert)},
    {21, 12, PLAIN(m_dMassenstromNenn)}, {22, 12, PLAIN(m_dCO2)}, {23, 12, PLAIN(m_dTg)}, {24, 12, PLAIN(m_dPw)},
    {25, 5, ITEM(m_dP13)}, {26, 5, ITEM(m_dP23)}, {27, 117, ITEM(m_dZeta23)}, {28, 117, ITEM(m_dZeta13)},
    {29, 12, ITEM(m_dTe)}, {30, 34, ITEM(m_dTiwEin)}, {31, 34, ITEM(m_dTiwAus)},
    {32, 34, ITEM(m_dTSchichtMittel[0])}, {33, 34, ITEM(m_dTSchichtEin[0])}, {34, 34, ITEM(m_dTSchichtAus[0])},
    {46, 34, ITEM(m_dTSchichtAus[4])}, {44, 34, ITEM(m_dTSchichtMittel[4])},
    {47, 53, ITEM(m_dTx)}, {48, 53, ITEM(m_dTiwX)},
    {49, 61, PLAIN(m_dC0)}, {52, 61, PLAIN(m_dC3)}, {53, 64, ITEM(m_dRWand)},
    {54, 79, ITEM(m_dKLuft)}, {60, 79, ITEM(m_dLuftWert)}, {61, 79, ITEM(m_dZeta23Luft)},
    {68, 79, ITEM(m_dPRgesLuft)}, {69, 79, PLAIN(m_dMassenstromLuft)}, {70, 80, PLAIN(m_bSchrittFlag)},
    {71, 84, ITEM(m_dQEin)}, {73, 84, ITEM(m_dQMittel)},
    {74, 115, ITEM(m_dLuftZusatz[2])}, {79, 115, ITEM(m_dLuftZusatz[7])}, {80, 115, ITEM(m_dLuftZusatz[0])},
    {81, 115, ITEM(m_dLuftZusatz[1])},
};

#undef ITEM
#undef PLAIN

TEST_F(RechnenTest, ArchivesOfEveryVersionThreshold) {
    // Except for 118, each version is the last one before a threshold: 78 still lacks field 54,
    // while 79 has it but lacks field 70. A comparison that is off by one therefore shows. A new
    // threshold needs the version before it in this list.
    for (int v : {1, 4, 11, 33, 52, 60, 63, 78, 79, 83, 114, 116, 118}) {
        CRechnen r;
        LoadFixture(r, "rechnen-v" + std::to_string(v) + ".bin", v);
        for (const Feld& f : kFelder)
            EXPECT_EQ(f.get(r), v >= f.since ? 1000.0 + f.n : 0.0) << "version " << v << ", field " << f.n;
        EXPECT_EQ(r.m_nWrzWert, v >= 5 ? 1017 : 1) << v;
        EXPECT_EQ(r.m_strBetriebsfall, "(x)") << v;
        // The gas-property part follows.
        EXPECT_EQ(r.m_dCp.GetValue(), 101.0) << v;
        EXPECT_EQ(r.m_dReserve2.GetValue(), 122.0) << v;
        EXPECT_EQ(r.m_dWLuftAus.GetValue(), v >= 79 ? 141.0 : 0.0) << v;
    }
    CRechnen current;
    LoadFixture(current, "rechnen-v118.bin", 118);
    auto bytes = ReadFixture("rechnen-v118.bin");
    // The first mass-flow slot is written from the second one's value.
    CRechnen again;
    // Slot 11 comes back with the value of slot 12, so the output is not compared with the file
    // byte for byte. Instead a second load and store has to reproduce the first, and the length
    // has to match the file.
    auto ar = archive::CArchive::ForLoading(Store(current));
    again.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(Store(again), Store(current));
    EXPECT_EQ(Store(current).size(), bytes.size());
}

}  // namespace
}  // namespace kestrel::test::physik
