// The combustion-air duct: friction, the pressure loss of a flow state, the
// sizing of a composite room's duct, validation, copies and the archive.

#include "components/flue/verbluft/VerbLuft.h"

#include "foundation/util/Numeric.h"
#include "tests/components/flue/verbluft/LuftTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kestrel::test {
namespace {

constexpr double kPi = 3.141592654;

// The Colebrook equation solved by bisection on 1/sqrt(lambda).
double colebrook(double re, double r, double d) {
    // The bracket of 1 to 30 covers lambda from 1 down to 1/900, about 0.0011. A root outside it
    // would not be found, and the loop would end at one of the borders without notice.
    double lo = 1.0, hi = 30.0;  // x = 1/sqrt(lambda)
    // 200 halvings are far more than a double can resolve, so no stopping rule is needed.
    for (int i = 0; i < 200; ++i) {
        const double x = 0.5 * (lo + hi);
        // f grows with x, so a positive value means that x is too large and the upper border moves
        // down. With r = 0 the roughness term drops out and the smooth pipe remains.
        const double f = x + 2.0 * std::log10(2.51 * x / re + r / (3.71 * d));
        (f > 0.0 ? hi : lo) = x;
    }
    const double x = 0.5 * (lo + hi);
    return 1.0 / (x * x);
}

class VerbLuftTest : public LuftTest {
protected:
    // A round duct of 0.1 m, 5 m long, roughness 1 mm, 15 degC.
    void MakeRound(CVerbLuft& duct, double d = 0.1) {
        duct.m_QForm.SetValue(0);
        duct.m_Durchmesser.SetValue(d);
        duct.m_Laenge.SetValue(5.0);
        duct.m_Rauigkeit.SetValue(0.001);
        // Area and diameter used by the calculation are derived from the entries, so this has to
        // follow the SetValue calls.
        duct.UpdateGeometrie();
    }
    // Gas law with the air pressure that the fixture's SetUp computed from the basic data. At 15
    // degrees the pressure is divided by 288 * 288.15 = 82987.2.
    double Rho(double t) const { return grunddaten->GetPlAktuell() / (288.0 * (t + 273.15)); }
};

TEST_F(VerbLuftTest, FrictionFollowsColebrookAndRaisesLowReynoldsNumbers) {
    CVerbLuft duct(&structure);
    MakeRound(duct, 0.2);
    struct Case {
        double re, r;
    };
    for (const Case c : {Case{2300.0, 0.001}, Case{5.0e4, 0.001}, Case{1.0e5, 0.0}, Case{2300.0, 0.0}}) {
        const double lambda = duct.CalcRohrreibungszahl(c.re, c.r, 0.2);
        // The tolerance leaves room for an approximate solution in the duct. The comparisons below
        // use EXPECT_EQ because there both sides come from the same method and must agree to the
        // last bit.
        EXPECT_NEAR(lambda, colebrook(c.re, c.r, 0.2), 2e-5) << c.re << " " << c.r;
    }
    // Below 2300 the flow counts as 2300, so a duct without flow still has a lambda.
    EXPECT_EQ(duct.CalcRohrreibungszahl(500.0, 0.001, 0.2), duct.CalcRohrreibungszahl(2300.0, 0.001, 0.2));
    EXPECT_EQ(duct.CalcRohrreibungszahl(0.0, 0.0, 0.2), duct.CalcRohrreibungszahl(2300.0, 0.0, 0.2));
    // r = 0 is the smooth pipe; dh 0 takes the duct's own diameter.
    EXPECT_NEAR(duct.CalcRohrreibungszahl(1000.0, 0.0, 0.2), colebrook(2300.0, 0.0, 0.2), 2e-5);
    EXPECT_EQ(duct.CalcRohrreibungszahl(8000.0, 0.002, 0.0), duct.CalcRohrreibungszahl(8000.0, 0.002, 0.2));
    // A duct without a diameter has no friction instead of a division by zero.
    CVerbLuft empty(&structure);
    EXPECT_EQ(empty.CalcRohrreibungszahl(5000.0, 0.001, 0.0), 0.0);
}

TEST_F(VerbLuftTest, PressureLossOfAFlowState) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    AbgasZustand s;
    s.m_dMassenstromLuft = 0.015;
    s.m_dMassenstrom2 = 0.005;  // air that the duct carries besides (mixed in downstream)
    // Step -1 is the call for the first state, whose results are then found in record 0.
    const double dp = duct.CalcZustand(s, 1, -1);

    // Both flows of the state count: 0.015 + 0.005 = 0.02.
    const double m = 0.02, t = 15.0;
    const double rho = Rho(t);
    const double area = kPi / 4.0 * 0.01;
    const double w = m / area / rho;
    const double eta = 1.5e-5 + 4.7e-8 * t - 2e-11 * t * t;
    const double re = w * 0.1 * rho / eta;
    const double lambda = colebrook(re, 0.001, 0.1);
    // Friction alone remains, as no fittings are entered: the safety factor 1.2 times lambda * L /
    // d times the dynamic pressure.
    const double expected = 1.2 * (lambda * 5.0 / 0.1) * rho / 2.0 * w * w;
    // The loss is rounded to hundredths, which can shift it by 0.005. The rest of the tolerance
    // covers the difference between the two solutions for lambda.
    EXPECT_NEAR(dp, expected, 0.011);
    EXPECT_EQ(dp, RoundTo(dp, 100.0));

    const CVerbLuftWerte* rec = duct.GetWerte(0);
    ASSERT_NE(rec, nullptr);
    EXPECT_DOUBLE_EQ(rec->m_dMassenstrom, m);
    // From kg/s to m3/h, rounded to one decimal. The density and the mass flow in the record are
    // not rounded.
    EXPECT_DOUBLE_EQ(rec->m_dVolumenstrom, RoundTo(m / rho * 3600.0, 10.0));
    EXPECT_NEAR(rec->m_dRe, re, 1e-6 * re);
    EXPECT_DOUBLE_EQ(rec->m_dRho, rho);
    EXPECT_DOUBLE_EQ(rec->m_dTemperatur, 15.0);
    EXPECT_DOUBLE_EQ(duct.m_Sicherheit.GetValue(), 1.2);
    EXPECT_DOUBLE_EQ(duct.m_ZetaSumme.GetValue(), 0.0);

    // With a trouser piece the combustion air passes twice.
    structure.hosenstueck = 1;
    // Calling with -1 again writes record 0 anew. The combustion air is doubled and the additional
    // air is not: 2 * 0.015 + 0.005 = 0.035.
    duct.CalcZustand(s, 1, -1);
    EXPECT_DOUBLE_EQ(duct.GetWerte(0)->m_dMassenstrom, 2 * 0.015 + 0.005);
}

TEST_F(VerbLuftTest, JunctionTermsAndZeroFlow) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    AbgasZustand s;  // no air at all: no loss but the junction's
    // Without flow the velocity is 0, and so is the loss, although lambda itself is not 0 at that
    // point.
    EXPECT_EQ(duct.CalcZustand(s, 1, -1), 0.0);
    EXPECT_EQ(duct.GetWerte(0)->m_dW, 0.0);

    // Flows join (kind 1): a positive term with the safety factor.
    s.m_nAbzweigArt = 1;
    s.m_dEintrittsMassenstromLuft = 0.02;
    s.m_dMassenstromLuftZweig = 0.01;
    s.m_dWLuftVor = 2.0;
    s.m_dRhoLuftVor = 1.2;
    // With 0.01 of 0.02 in the branch the flow factor is 0.25, and p1 = 0.35 * 0.25 * 0.6 * 4 =
    // 0.21. Times the safety factor this is 0.252, returned as 0.25.
    const double p1 = 0.35 * 0.25 * 1.2 / 2.0 * 4.0;
    EXPECT_DOUBLE_EQ(duct.CalcZustand(s, 1, -1), RoundTo(1.2 * p1, 100.0));
    // The record keeps the bare term of 0.21, without safety factor and rounding.
    EXPECT_DOUBLE_EQ(duct.GetWerte(0)->m_PZusammen.GetValue(), p1);

    // A branch (kind 2) whose coefficient turns negative counts without it.
    s.m_nAbzweigArt = 2;
    s.m_dEintrittsSpaltFlaeche = 1.0;
    s.m_dSpaltFlaecheZweig = 0.01;  // a = 100
    s.m_dEintrittsMassenstromLuft = 0.01;
    s.m_dMassenstromLuftZweig = 0.1;  // q = 10
    s.m_dEintrittsWinkel = 90.0;
    const double qa = 1000.0;
    // With a = 100 and q = 10 the second bracket is about 1 - 0.3 * 3.47 * 1.29 = -0.34, while the
    // first is about one million. The cosine of 90 degrees removes the middle term, so the sign
    // comes from the second bracket.
    const double zeta2 = (1.0 - 2.0 * qa * std::cos(90.0 * kPi / 180.0) + qa * qa) *
                         (1.0 - 0.3 * std::pow(100.0, 0.27) * std::pow(10.0, 0.11));
    // Guards the test's own input: with a positive coefficient the case without the safety factor
    // would not be reached.
    ASSERT_LT(zeta2, 0.0);
    const double p2 = zeta2 * 1.2 / 2.0 * 4.0;
    EXPECT_NEAR(duct.CalcZustand(s, 1, -1), RoundTo(p2, 100.0), 1e-6);
    EXPECT_DOUBLE_EQ(duct.GetWerte(0)->m_ZetaAbzweig.GetValue(), zeta2);

    // Without an area the duct is not computable: 0, not a division by zero.
    CVerbLuft empty(&structure);
    s.m_dMassenstromLuft = 0.02;
    EXPECT_EQ(empty.CalcZustand(s, 1, -1), 0.0);
}

TEST_F(VerbLuftTest, OneRecordPerStep) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    AbgasZustand s;
    s.m_dMassenstromLuft = 0.01;
    duct.CalcZustand(s, 1, -1);
    EXPECT_EQ(duct.Werte().size(), 1u);
    EXPECT_EQ(duct.GetAktuellerSchritt(), 0);
    // Record 0 is the last one so far. Going to step 2 also creates the skipped record 1, which
    // makes three.
    duct.CalcZustand(s, 1, 2);  // a step may skip numbers
    EXPECT_EQ(duct.Werte().size(), 3u);
    EXPECT_EQ(duct.GetAktuellerSchritt(), 2);
    s.m_dMassenstromLuft = 0.03;
    // Step 1 lies before the current step 2. No record is added and record 1 is left alone: the
    // new flow of 0.03 is found in record 2.
    duct.CalcZustand(s, 1, 1);  // an earlier step writes the current record
    EXPECT_DOUBLE_EQ(duct.GetWerte(2)->m_dMassenstrom, 0.03);
    EXPECT_EQ(duct.Werte().size(), 3u);
    duct.ResetWerte();
    EXPECT_TRUE(duct.Werte().empty());
    // After a reset the current step is -1, as on a duct that was never calculated, and step 0 can
    // start the list again.
    EXPECT_EQ(duct.GetAktuellerSchritt(), -1);
    EXPECT_EQ(duct.GetWerte(0), nullptr);
    duct.CalcZustand(s, 1, 0);
    EXPECT_EQ(duct.Werte().size(), 1u);
}

TEST_F(VerbLuftTest, RemovingAStepMovesTheLaterStepsDown) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    AbgasZustand s;
    for (int step = 0; step < 3; ++step) {
        // The flows 0.01, 0.02 and 0.03 mark the records, so that after the removal it is visible
        // which one stands where.
        s.m_dMassenstromLuft = 0.01 * (step + 1);
        duct.CalcZustand(s, 1, step == 0 ? -1 : step);
    }
    duct.RemoveStep(1);
    ASSERT_EQ(duct.Werte().size(), 2u);
    // The current step moves from 2 to 1 with the list, so it still points at the last record, the
    // one with 0.03.
    EXPECT_EQ(duct.GetAktuellerSchritt(), 1);
    EXPECT_DOUBLE_EQ(duct.GetWerte(1)->m_dMassenstrom, 0.03);
    duct.RemoveStep(4);  // no such step
    EXPECT_EQ(duct.Werte().size(), 2u);
}

TEST_F(VerbLuftTest, SettingsComeFromTheDocumentWhenNoneAreSet) {
    CVerbLuft duct;  // the installation room's duct is made without settings
    MakeRound(duct);
    // The fixture stores the structure in the fake document during SetUp, and the duct finds its
    // basic data by that route.
    EXPECT_EQ(duct.GetGrunddaten(), grunddaten.get());
    AbgasZustand s;
    s.m_dMassenstromLuft = 0.01;
    EXPECT_GT(duct.CalcZustand(s, 1, -1), 0.0);
}

TEST_F(VerbLuftTest, RuleOfTrgiZvshkSizesByHeatOutput) {
    WriteMainProfile("[Luftverbund]\nTrgiZvshk=1\n");
    CVerbLuftTRGI duct(&structure);
    duct.m_Laenge.SetValue(0.0);
    duct.m_dLeistung = 30.0;
    duct.CalcQuerschnittZvshk();
    // Areas are in m2: 0.015 is 150 cm2 for an output of 30, and the 0.017 below is 170 cm2 for
    // 60. With neither length nor fittings the output alone decides.
    EXPECT_DOUBLE_EQ(duct.m_MinQuerschnitt.GetValue(), 0.015);
    EXPECT_DOUBLE_EQ(duct.m_AequivalenteLaenge.GetValue(), 0.0);
    duct.m_dLeistung = 60.0;
    duct.CalcQuerschnittZvshk();
    EXPECT_DOUBLE_EQ(duct.m_MinQuerschnitt.GetValue(), 0.017);

    // Length and fittings make the equivalent length; the area solves the rule.
    duct.m_Laenge.SetValue(5.0);
    ZetaEntry& bend = duct.m_Zeta.m_Entries[0];
    bend.m_nType = 1;
    bend.m_Count.SetValue(2);
    bend.m_Angle.SetValue(90.0);
    ZetaEntry& grid = duct.m_Zeta.m_Entries[1];
    grid.m_nType = 26;
    grid.m_Count.SetValue(1);
    duct.CalcQuerschnittZvshk();
    // 5.0 m of duct, 3.0 m for each of the two bends and 0.5 m for the grid make 11.5 m.
    EXPECT_DOUBLE_EQ(duct.m_AequivalenteLaenge.GetValue(), 5.0 + 6.0 + 0.5);
    const double a = duct.m_MinQuerschnitt.GetValue() * 10000.0;
    // The area, here in cm2, stands on both sides of the rule, so the check puts the result back
    // into the formula. It settles near 342. The tolerance of 1 is due to the rounding to whole
    // cm2 checked below.
    EXPECT_NEAR(a, 170.0 * std::sqrt(15.8 * 11.5 / std::pow(a, 0.7) + 1.0), 1.0);
    EXPECT_DOUBLE_EQ(a, RoundTo(a, 1.0));

    // An entered equivalent length wins.
    duct.m_AequivalenteLaenge.SetValue(0.0);
    // The user state is what protects the value. Otherwise the 11.5 m would be worked out again,
    // whereas the entered 0 leads back to the 170 cm2 for the output alone.
    duct.m_AequivalenteLaenge.SetState(kStateUser);
    duct.CalcQuerschnittZvshk();
    EXPECT_DOUBLE_EQ(duct.m_MinQuerschnitt.GetValue(), 0.017);
}

TEST_F(VerbLuftTest, SizingByPressureLoss) {
    CVerbLuftTRGI duct(&structure);
    duct.m_Laenge.SetValue(4.0);
    duct.m_dVolumenstrom = 100.0;
    duct.m_DeltaP.SetValue(4.0);
    duct.m_AequivalenteLaenge.SetValue(1.5);  // entered below the least sum
    duct.m_AequivalenteLaenge.SetState(kStateUser);
    duct.CalcQuerschnittZvshk();  // without "TrgiZvshk" the pressure loss sizes
    // The entered 1.5 is raised to 2.0, the smallest sum that this way of sizing accepts, even
    // though it has the user state.
    EXPECT_DOUBLE_EQ(duct.m_AequivalenteLaenge.GetValue(), 2.0);

    const double a = duct.m_MinQuerschnitt.GetValue();
    ASSERT_GT(a, 0.0);
    // The area carries V at dp with the friction of its own diameter.
    const double d = std::sqrt(4.0 * a / kPi);
    const double rho = Rho(15.0);
    const double eta = 1.5e-5 + 4.7e-8 * 15.0 - 2e-11 * 225.0;
    // The friction depends on the diameter and the diameter on the area being sought. The test
    // therefore takes the finished area, derives lambda and velocity from it and expects the same
    // area again.
    const double lambda = duct.CalcRohrreibungszahl(100.0 / 3600.0 / a * d * rho / eta, 0.001, d);
    // Pressure balance solved for w: 4.0 of available pressure, the safety factor 1.2, friction
    // over 4.0 m and the resistance sum of 2.0.
    const double w = std::sqrt(2.0 * 4.0 / (rho * 1.2 * (lambda * 4.0 / d + 2.0)));
    EXPECT_NEAR(a, 100.0 / (3600.0 * w), 1e-4);

    // With "TrgiZvshk" set the first estimate stands.
    WriteMainProfile("[Luftverbund]\nTrgiZvshk=1\n");
    // The setting is changed after the duct was made and still takes effect, so it is read when
    // the calculation runs.
    duct.CalcQuerschnittDruckverlust();
    // sqrt(2.0 / 4.0) * 100 * 2.1517 is about 152 cm2, or 0.0152 m2. The resistance sum of 2.0 and
    // the pressure of 4.0 come from the first half of the test.
    EXPECT_DOUBLE_EQ(duct.m_MinQuerschnitt.GetValue(), std::sqrt(2.0 / 4.0) * 100.0 * 2.1517 / 10000.0);
}

TEST_F(VerbLuftTest, DimensionsFromTheRequiredArea) {
    CVerbLuftTRGI duct(&structure);
    struct Case {
        int shape, index;
        double area, first, second;
    };
    // A rectangle keeps the first side and derives the second: 0.017 / 0.1 = 0.17 and 0.02 / 0.1 =
    // 0.2. The circle of 0.0314 m2 has a diameter of 0.2, and the square of 0.04 m2 a side of 0.2.
    for (const Case c : {Case{2, 6, 0.0170, 0.1, 0.17}, Case{0, 0, kPi / 4.0 * 0.04, 0.2, -1.0},
                         Case{1, 0, 0.04, 0.2, -1.0}, Case{2, 9, 0.02, 0.1, 0.2}}) {
        // The -1 is a marker. Round and square ducts have one dimension, and the marker must
        // survive to show that the second was not written.
        duct.m_Abmessung2.SetValue(-1.0);
        duct.m_nAuslegungsForm = c.shape;
        duct.m_nSeitenIndex = c.index;
        duct.m_MinQuerschnitt.SetValue(c.area);
        duct.CalcAbmessungen();
        EXPECT_DOUBLE_EQ(duct.m_Abmessung1.GetValue(), c.first) << c.shape << " " << c.index;
        EXPECT_DOUBLE_EQ(duct.m_Abmessung2.GetValue(), c.second) << c.shape << " " << c.index;
    }
}

TEST_F(VerbLuftTest, LargestVolumeFlowAtTheAvailablePressure) {
    CVerbLuftTRGI duct(&structure);
    MakeRound(duct, 0.15);
    duct.m_DeltaP.SetValue(3.0);
    // This marker is still there after the call with length 0, so an input out of range leaves the
    // old result in place instead of writing 0.
    duct.m_MaxVolumenstrom.SetValue(-1.0);
    duct.m_Laenge.SetValue(0.0);  // out of range: nothing is computed
    duct.CalcMaxVolumenstrom();
    EXPECT_EQ(duct.m_MaxVolumenstrom.GetValue(), -1.0);

    duct.m_Laenge.SetValue(5.0);
    duct.CalcMaxVolumenstrom();
    const double v = duct.m_MaxVolumenstrom.GetValue();
    ASSERT_GT(v, 0.0);
    EXPECT_EQ(v, RoundTo(v, 10.0));
    // Fixed point of V = sqrt(2 dp / rho / 1.2 / (lambda L / d)) A 3600.
    const double rho = Rho(15.0);
    const double area = duct.m_Flaeche.GetValue();
    const double eta = 1.5e-5 + 4.7e-8 * 15.0 - 2e-11 * 225.0;
    // Lambda depends on the Reynolds number and thus on the flow itself. The test puts the result
    // back in and expects the same flow, within the 0.1 to which it is rounded.
    const double lambda = colebrook(rho * (v / 3600.0 / area * 0.15) / eta, 0.001, 0.15);
    EXPECT_NEAR(v, std::sqrt(2.0 * 3.0 / rho / 1.2 / (lambda * 5.0 / 0.15)) * area * 3600.0, 0.1);
}

TEST_F(VerbLuftTest, EditsOfTheCompositeDuctResize) {
    WriteMainProfile("[Luftverbund]\nTrgiZvshk=1\n");
    CVerbLuftTRGI duct(&structure);
    MakeRound(duct, 0.15);
    duct.m_DeltaP.SetValue(3.0);
    duct.m_nAuslegen = 1;
    duct.m_dLeistung = 60.0;
    duct.m_nAuslegungsForm = 2;
    duct.m_nSeitenIndex = 6;
    duct.m_Laenge.SetValue(0.0);
    EXPECT_TRUE(duct.OnValueChanged(duct.m_Laenge));
    // Announcing the length is enough to size the duct anew: an output of 60 and no length give
    // 170 cm2.
    EXPECT_DOUBLE_EQ(duct.m_MinQuerschnitt.GetValue(), 0.017);
    duct.m_AequivalenteLaenge.SetValue(0.0);
    EXPECT_TRUE(duct.OnValueChanged(duct.m_AequivalenteLaenge));
    // Announcing the equivalent length turns it into a user entry, which later sizing respects
    // until SetDefault makes it a preset again.
    EXPECT_EQ(duct.m_AequivalenteLaenge.GetState(), kStateUser);
    EXPECT_DOUBLE_EQ(duct.m_Abmessung1.GetValue(), 0.1);
    // The edit reaches the dimensions too: 0.017 m2 with a first side of 0.1 leaves 0.17.
    EXPECT_DOUBLE_EQ(duct.m_Abmessung2.GetValue(), 0.17);
    duct.SetDefault(duct.m_AequivalenteLaenge);
    EXPECT_EQ(duct.m_AequivalenteLaenge.GetState(), kStatePreset);
    // The temperature is the duct's own; other items go to its resistances.
    EXPECT_TRUE(duct.OnValueChanged(duct.m_Temperatur));
    EXPECT_EQ(duct.m_Temperatur.GetState(), kStateUser);
}

TEST_F(VerbLuftTest, ValidationByShapeAppendsToTheCallersText) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    duct.m_Weite1.SetValue(0.0);  // not used by a round duct
    std::string text = "Raum\r\n";
    std::vector<int> ids;
    // False means no fault. The caller's text stays untouched, and the status changes to valid
    // even so.
    EXPECT_FALSE(duct.Validate(&text, &ids));
    EXPECT_EQ(text, "Raum\r\n");
    EXPECT_EQ(duct.GetStatus(), kStatusValid);

    duct.m_QForm.SetValue(2);
    duct.m_Weite1.SetValue(0.2);
    duct.m_Weite2.SetValue(3.0);
    EXPECT_TRUE(duct.Validate(&text, &ids));
    EXPECT_EQ(duct.GetStatus(), kStatusFaulty);
    // rfind with position 0 tests for a prefix: the message follows the caller's text instead of
    // replacing it.
    EXPECT_EQ(text.rfind("Raum\r\nlichte Weite:", 0), 0u) << text;
    EXPECT_EQ(ids, std::vector<int>{CVerbLuft::kIdWeite2});

    // The width of 3.0 is still entered, but a square uses the first width alone. The one id
    // reported is therefore that of the length.
    duct.m_QForm.SetValue(1);
    duct.m_Laenge.SetValue(60.0);
    text.clear();
    ids.clear();
    EXPECT_TRUE(duct.Validate(&text, &ids));
    EXPECT_EQ(ids, std::vector<int>{CVerbLuft::kIdLaenge});
}

TEST_F(VerbLuftTest, DimensionsShareOneUnit) {
    CVerbLuft duct(&structure);
    duct.m_Weite2.SetUnit(1281);
    // Passes the new unit on to the other dimensions and stores it in the profile, from which the
    // next duct takes it.
    duct.OnUnitChanged(duct.m_Weite2);
    EXPECT_EQ(duct.m_Durchmesser.GetUnit(), 1281);
    EXPECT_EQ(duct.m_Weite1.GetUnit(), 1281);
    // The profile holds the decimal number followed by the same value in hexadecimal, 1281 =
    // 0x0501.
    EXPECT_EQ(CKestrelApp::GetProfileString("VerbLuft", "0x04E3"), "1281 # 0x0501");
    EXPECT_EQ(CKestrelApp::GetProfileString("VerbLuft", "0x04E6"), "1281 # 0x0501");
    // A new duct shows its dimensions in the unit chosen last.
    CVerbLuft next(&structure);
    EXPECT_EQ(next.m_Weite2.GetUnit(), 1281);
    // The length is not one of the linked dimensions and keeps its own unit.
    EXPECT_EQ(next.m_Laenge.GetUnit(), 1280);
}

TEST_F(VerbLuftTest, CopiesAndComparisons) {
    CVerbLuft a(&structure);
    MakeRound(a);
    a.m_nBildNummer = 64;
    AbgasZustand s;
    s.m_dMassenstromLuft = 0.01;
    a.CalcZustand(s, 1, -1);
    CVerbLuft b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsEqual(a));
    // The settings pointer is copied along with the values, so both ducts refer to the same
    // structure, which neither of them owns here.
    EXPECT_EQ(b.GetSettings(), &structure);
    EXPECT_EQ(b.m_nBildNummer, 64);
    ASSERT_EQ(b.Werte().size(), 1u);
    EXPECT_DOUBLE_EQ(b.GetWerte(0)->m_dDruckverlust, a.GetWerte(0)->m_dDruckverlust);

    const auto edits = std::vector<std::function<void(CVerbLuft&)>>{
        [](CVerbLuft& d) { d.m_Temperatur.SetValue(20.0); },
        [](CVerbLuft& d) { d.m_Rauigkeit.SetValue(0.002); },
        [](CVerbLuft& d) { d.m_Weite2.SetValue(0.3); },
        [](CVerbLuft& d) { d.m_QForm.SetValue(1); },
        [](CVerbLuft& d) { d.m_Zeta.m_Entries[0].m_Count.SetValue(1); },
        [](CVerbLuft& d) { d.SetStatus(kStatusFaulty); },
    };
    // Every edit is made on a fresh copy, so a failure points to the one field that the comparison
    // misses. The index printed with it names the edit.
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CVerbLuft c;
        c.CopyFrom(a);
        edits[i](c);
        EXPECT_FALSE(c.IsEqual(a)) << i;
    }

    CVerbLuftTRGI t(&structure);
    t.m_dVolumenstrom = 80.0;
    t.m_nSeitenIndex = 4;
    t.m_DeltaP.SetValue(5.0);
    const std::unique_ptr<CVerbLuft> clone = t.Clone();
    auto* tc = dynamic_cast<CVerbLuftTRGI*>(clone.get());
    ASSERT_NE(tc, nullptr);
    CVerbLuftTRGI u;
    // The source is passed as the base type, yet the fields of the derived duct arrive. CopyFrom
    // must look at the real type of its source, or they would be lost.
    u.CopyFrom(*clone);
    EXPECT_EQ(u.m_dVolumenstrom, 80.0);
    EXPECT_EQ(u.m_nSeitenIndex, 4);
    EXPECT_EQ(u.m_DeltaP.GetValue(), 5.0);
    EXPECT_TRUE(CVerbLuft::IsClassName("CVerbLuft"));
    // Archives create objects by class name, so the derived class has to be registered under
    // exactly this string.
    EXPECT_NE(dynamic_cast<CVerbLuftTRGI*>(archive::CRuntimeClass::CreateObject("CVerbLuftTRGI").get()), nullptr);
    EXPECT_EQ(u.GetClassKey(), "VerbLuftTRGI");
}

TEST_F(VerbLuftTest, ValueLinesOnlyOfAValidDuct) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    int cursor = 0;
    ValueLine line;
    // The duct has not been checked yet and yields no lines. The cursor does not move either,
    // since the loop below starts with the first label without a reset.
    EXPECT_EQ(duct.GetValueLine(cursor, line, 0, 0), 0);
    duct.Validate(nullptr, nullptr);
    std::vector<std::string> labels;
    while (duct.GetValueLine(cursor, line, 0, 0)) labels.push_back(line.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"L", "Dh", "", "r", "Tl", "Zeta"}));
    cursor = 0;
    duct.GetValueLine(cursor, line, 0, 0);
    EXPECT_EQ(line.value, "5");
    EXPECT_EQ(line.unit, "m");
}

TEST_F(VerbLuftTest, ListingLinesStandAtTheCurrentRow) {
    CVerbLuft duct(&structure);
    MakeRound(duct);
    AusgabeZeilen lines;
    int counter = 7;
    duct.AddAusgabe(lines, counter);
    // The counter supplies the row number and is left unchanged, so advancing it is up to the
    // caller.
    EXPECT_EQ(counter, 7);
    ASSERT_EQ(lines.size(), 7u);  // heading, length, shape, diameter, roughness, temperature, safety
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], "Verbrennungsluftleitung");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kWert1], "rund");
    for (const auto& l : lines) EXPECT_EQ(l->m_Spalte[CAusgabeZeile::kNummer], "07.0.0");

    AbgasZustand s;
    s.m_dMassenstromLuft = 0.01;
    duct.CalcZustand(s, 1, -1);
    lines.clear();
    duct.AddAusgabe(lines, counter);
    // A calculated state adds two lines. The mass flow takes index 6, which was the last line of
    // the shorter list.
    EXPECT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[6]->m_Spalte[CAusgabeZeile::kBezeichnung], "Zuluftmassenstrom");
    EXPECT_EQ(lines[6]->m_Spalte[CAusgabeZeile::kWert1], "0.01");
}

// --- Archive -------------------------------------------------------------------------

TEST_F(VerbLuftTest, RoundTripIsByteExact) {
    CVerbLuftTRGI duct(&structure);
    MakeRound(duct);
    duct.m_dVolumenstrom = 75.0;
    duct.m_dLeistung = 28.0;
    duct.m_nSeitenIndex = 3;
    duct.m_Zeta.m_Entries[0].m_Count.SetValue(1);
    // The degree sign is not ASCII, so the name also tests that text keeps its bytes when stored
    // and loaded.
    duct.m_Zeta.m_Entries[0].m_Name.SetValue("Bogen 90°");
    AbgasZustand s;
    s.m_dMassenstromLuft = 0.01;
    duct.CalcZustand(s, 1, -1);
    duct.CalcZustand(s, 1, 1);
    duct.Validate(nullptr, nullptr);
    const std::vector<std::uint8_t> bytes = Store(duct);

    CVerbLuftTRGI loaded;
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.IsEqual(duct));
    EXPECT_EQ(loaded.GetStatus(), kStatusValid);
    EXPECT_EQ(loaded.Werte().size(), 2u);
    EXPECT_EQ(loaded.m_dVolumenstrom, 75.0);
    EXPECT_EQ(loaded.m_nSeitenIndex, 3);
    // Storing the loaded duct again also reveals fields that IsEqual does not compare, because a
    // lost value would change the bytes.
    EXPECT_EQ(Store(loaded), bytes);

    CVerbLuft plain(&structure);
    MakeRound(plain);
    const auto plainBytes = Store(plain);
    CVerbLuft plainLoaded;
    Load(plainLoaded, plainBytes);
    // A duct without records must come back with the current step at -1, not 0, or the step would
    // point at a record that does not exist.
    EXPECT_EQ(plainLoaded.GetAktuellerSchritt(), -1);
    EXPECT_EQ(Store(plainLoaded), plainBytes);
}

TEST_F(VerbLuftTest, OlderFilesLoad) {
    CVerbLuft v17;
    // Set to valid beforehand, so that the expected "not validated" proves that loading resets the
    // status and does not keep the old one.
    v17.SetStatus(kStatusValid);
    LoadFixture(v17, "verbluft/duct_v17.bin", 17);
    EXPECT_EQ(v17.GetStatus(), kStatusNotValidated);  // no status before version 18
    EXPECT_DOUBLE_EQ(v17.m_Laenge.GetValue(), 3.5);
    EXPECT_DOUBLE_EQ(v17.m_Temperatur.GetValue(), 12.0);
    EXPECT_EQ(v17.m_Zeta.m_Entries[0].m_Name.GetValue(), "Bogen 90°");
    ASSERT_EQ(v17.Werte().size(), 2u);
    // Two records were loaded, so the current step is the index of the last one.
    EXPECT_EQ(v17.GetAktuellerSchritt(), 1);
    EXPECT_DOUBLE_EQ(v17.GetWerte(1)->m_dDruckverlust, 4.25);
    EXPECT_EQ(v17.GetWerte(1)->m_dMassenstrom, 0.0);

    CVerbLuft v90;
    LoadFixture(v90, "verbluft/duct_v90.bin", 90);
    EXPECT_EQ(v90.GetStatus(), kStatusValid);
    EXPECT_DOUBLE_EQ(v90.GetWerte(0)->m_dW, 2.5);
    // The velocity is there at version 90 while the mass flow is 0. At version 109 the mass flow
    // is filled and the temperature is still 0.
    EXPECT_EQ(v90.GetWerte(0)->m_dMassenstrom, 0.0);

    CVerbLuft v109;
    LoadFixture(v109, "verbluft/duct_v109.bin", 109);
    EXPECT_DOUBLE_EQ(v109.GetWerte(0)->m_dMassenstrom, 0.05);
    EXPECT_DOUBLE_EQ(v109.GetWerte(0)->m_dVolumenstrom, 146.9);
    EXPECT_EQ(v109.GetWerte(0)->m_dTemperatur, 0.0);

    CVerbLuftTRGI t27;
    LoadFixture(t27, "verbluft/trgi_v27.bin", 27);
    EXPECT_EQ(t27.m_nAuslegen, 1);
    EXPECT_EQ(t27.m_nRegel, 0);
    EXPECT_EQ(t27.m_nAuslegungsForm, 2);
    EXPECT_EQ(t27.m_nSeitenIndex, 0);
    EXPECT_EQ(t27.m_dVolumenstrom, 0.0);
    EXPECT_DOUBLE_EQ(t27.m_Abmessung2.GetValue(), 0.17);

    CVerbLuftTRGI t91;
    LoadFixture(t91, "verbluft/trgi_v91.bin", 91);
    // The side index has a value at version 91, whereas the older file above gives 0. The output
    // is still 0 here.
    EXPECT_EQ(t91.m_nSeitenIndex, 6);
    EXPECT_EQ(t91.m_dLeistung, 0.0);
    EXPECT_DOUBLE_EQ(t91.m_MaxVolumenstrom.GetValue(), 123.4);
}

TEST_F(VerbLuftTest, ADamagedArchiveIsReportedNotRead) {
    std::vector<std::uint8_t> bytes = Fixture("verbluft/duct_v109.bin");
    // The next line steps back 20 bytes from the end, which would be undefined on a shorter file.
    ASSERT_GT(bytes.size(), 20u);
    bytes.erase(bytes.end() - 20, bytes.end());
    // LoadFixture is not used here, so the version has to be set by hand. TearDown restores the
    // current one.
    SetFileVersion(109);
    CVerbLuft duct;
    auto ar = archive::CArchive::ForLoading(bytes, "projekt.qv3");
    // The bytes end in the middle of the object. Serialize has to throw there instead of leaving a
    // half-filled duct that looks loaded.
    EXPECT_THROW(duct.Serialize(ar), archive::ArchiveError);
}

}  // namespace
}  // namespace kestrel::test
