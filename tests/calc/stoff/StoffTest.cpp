/*
 * Checks the gas property formulas step by step against numbers worked out by hand, then the
 * profile switch, copying and the archive layouts. A calculation takes its inputs from value items
 * of a CStoff and stores its result in another item, so most tests set those items directly
 * instead of running a whole chain. Where steps do follow each other the order counts: velocity
 * needs the density, and Prandtl needs viscosity, heat capacity and conductivity. Fuel
 * coefficients come from a shared cache by row index, the pressure from the basic data, and the
 * occupancy mode from the fake document.
 */
#include "calc/stoff/Stoff.h"

#include "calc/grunddaten/Grunddaten.h"
#include "foundation/util/Numeric.h"
#include "tests/calc/support/PhysikTestEnv.h"

#include <cmath>
#include <numbers>

namespace kestrel::test::physik {
namespace {

class StoffTest : public PhysikTest {
protected:
    // The base SetUp clears the fuel cache, so it has to run before AddFuel; the other way round
    // the row would be lost and `gas` would point at nothing useful.
    void SetUp() override {
        PhysikTest::SetUp();
        grunddaten = std::make_unique<CGrunddaten>();
        grunddaten->m_dGeoHoehe.SetValue(0.0);
        grunddaten->CalcLuftdruck();  // p_L 97 000 Pa
        BrennstoffZeile fuel;
        // With 10 % CO2 the two coefficients give the factors 1 + 0.0032 * 10 = 1.032 and 1 +
        // 0.0002 * 10 = 1.002, which the gas constant tests build on.
        fuel.FR_OK = 0.0032;
        fuel.FR_MK = 0.0002;
        fuel.FW = 57.0;
        fuel.FS1 = 5.0;
        fuel.FS2 = 2.0;
        fuel.GRUPPE = 1;
        gas = AddFuel(fuel);
    }

    std::unique_ptr<CGrunddaten> grunddaten;
    // Index of the test row in the fuel cache, as returned by AddFuel.
    int gas = 0;
};

// R = R_L * (1 + coefficient * CO2): the dry state takes FR_OK, the condensing state FR_MK. Row
// two is 288 * 1.002 = 288.576, and without CO2 the bare R_L remains.
TEST_F(StoffTest, GasConstantFromTheFuelCoefficientOfTheState) {
    struct Case {
        int state;
        double co2;
        double rl;
        double expected;
    };
    const Case cases[] = {
        {kZustandTrocken, 10.0, 288.0, 297.216},       // 288 * 1.032
        {kZustandKondensierend, 10.0, 288.0, 288.576},  // FR_MK
        {kZustandTrocken, 0.0, 288.0, 288.0},
        {kZustandTrocken, 10.0, 287.0, 287.0 * 1.032},  // R_L of the basic data
    };
    for (const Case& c : cases) {
        grunddaten->m_dRl.SetValue(c.rl);
        CStoff s(grunddaten.get());
        s.m_nZustand = c.state;
        s.CalcGasConstant(gas, c.co2);
        EXPECT_NEAR(s.m_dR.GetValue(), c.expected, 1e-9) << c.state << " " << c.co2 << " " << c.rl;
    }
}

// The limit length divides the section into a dry part before it and a wet part after it, weighted
// by length. For limit 2 in a section of 5 that is (3 * 288.576 + 2 * 297.216) / 5 = 292.032. The
// state turns to dry only once the limit reaches the section length.
TEST_F(StoffTest, MixedGasConstantInterpolatesOverTheLimitLength) {
    const double rDry = 297.216;
    const double rWet = 288.576;
    struct Case {
        double limit;
        int state;
        double expected;
    };
    const Case cases[] = {
        {-1.0, kZustandKondensierend, rWet},  // not known yet
        {0.0, kZustandKondensierend, rWet},
        {2.0, kZustandKondensierend, (3 * rWet + 2 * rDry) / 5},
        {5.0, kZustandTrocken, rDry},  // the whole section stays above the limit
        {7.5, kZustandTrocken, rDry},
    };
    for (const Case& c : cases) {
        CStoff s(grunddaten.get());
        s.m_dGrenzLaenge.SetValue(c.limit);
        s.CalcMixedGasConstant(5.0, gas, 10.0);
        EXPECT_EQ(s.m_nZustand, c.state) << c.limit;
        EXPECT_NEAR(s.m_dR.GetValue(), c.expected, 1e-9) << c.limit;
    }
}

TEST_F(StoffTest, WaterVapourDewPointAndFuelTerm) {
    CStoff s(grunddaten.get());
    s.CalcWaterVapour(gas, 0.0);
    // Without CO2 only the constant share 1.1 is left. With 10 % the other share is 100 / (1 + 57
    // / 10) = 14.925, 57 being FW of the test row.
    EXPECT_EQ(s.m_dH2O.GetValue(), 1.1);
    s.CalcWaterVapour(gas, 10.0);
    EXPECT_NEAR(s.m_dH2O.GetValue(), 100.0 / 6.7 + 1.1, 1e-12);

    // 10 % vapour of 97 000 Pa gives the partial pressure 9700 Pa, from which the dew point
    // follows.
    s.m_dH2O.SetValue(10.0);
    s.CalcDewPoint();
    EXPECT_NEAR(s.m_dPd.GetValue(), 9700.0, 1e-9);
    EXPECT_NEAR(s.m_dTaupunkt.GetValue(), 4077.9 / (23.6448 - std::log(9700.0)) - 236.67, 1e-12);
    EXPECT_NEAR(s.m_dTaupunkt.GetValue(), 45.25, 0.01);

    // No water vapour: dew point 0 and the partial pressure as it was.
    s.m_dH2O.SetValue(0.0);
    // A marker value: had the early exit written a partial pressure, 123 would be gone.
    s.m_dPd.SetValue(123.0);
    s.CalcDewPoint();
    EXPECT_EQ(s.m_dTaupunkt.GetValue(), 0.0);
    EXPECT_EQ(s.m_dPd.GetValue(), 123.0);

    // FS1 + FS2 * ln 2 = 5 + 1.386294 = 6.386294.
    s.CalcFuelTerm(gas);
    EXPECT_NEAR(s.m_dTaupunktZuschlag.GetValue(), 5.0 + 2.0 * std::numbers::ln2, 1e-12);
    // The revision is a setting outside the object, and `s` picks it up on its next call.
    SetEN13384A3(true);  // the 2012 revision: no addition for fuel group 1
    s.CalcFuelTerm(gas);
    EXPECT_EQ(s.m_dTaupunktZuschlag.GetValue(), 0.0);
    // Edits the cached row in place. The term returns although the 2012 revision is still on,
    // which shows that the group is looked up in the cache on each call and that the revision
    // drops the term by group.
    BrennstoffDaten().rows[static_cast<std::size_t>(gas)].GRUPPE = 0;
    s.CalcFuelTerm(gas);
    EXPECT_NEAR(s.m_dTaupunktZuschlag.GetValue(), 6.386294, 1e-6);
}

TEST_F(StoffTest, PropertyFormulasAtAGivenTemperature) {
    grunddaten->m_dRl.SetValue(280.0);  // the air density keeps 288
    CStoff s(grunddaten.get());
    // Differs from both 280 and 288, so each density shows which gas constant it was divided by.
    s.m_dR.SetValue(300.0);
    s.CalcDensity(100.0);
    EXPECT_NEAR(s.m_dRho.GetValue(), 97000.0 / 300.0 / 373.15, 1e-12);
    // The air density goes into its own item. The gas density at 100 degC must survive, because
    // the velocity below divides by it: 97000 / 300 / 373.15 = 0.866497.
    s.CalcAirDensity(20.0);
    EXPECT_NEAR(s.m_dRhoLuft.GetValue(), 97000.0 / 288.0 / 293.15, 1e-12);
    // w = 0.02 / 0.0314 / 0.866497 = 0.735078 m/s, returned and stored.
    EXPECT_NEAR(s.CalcVelocity(0.02, 0.0314), 0.7350778, 1e-7);
    EXPECT_NEAR(s.m_dW.GetValue(), 0.7350778, 1e-7);
    s.CalcViscosity(100.0);
    EXPECT_NEAR(s.m_dEta.GetValue(), 15e-6 + 4.7e-6 - 2e-7, 1e-15);
    s.CalcConductivity(100.0);
    EXPECT_NEAR(s.m_dLambda.GetValue(), 0.0288, 1e-15);
    // At 100 degC and 10 % CO2: 1011 + 5 + 3 = 1019, plus (23 + 0.015 * 100 - 7e-6 * 100²) * 10 =
    // 244.3, divided by 1 + 0.0142 * 10, gives 1106.217.
    s.CalcSpecificHeat(100.0, 10.0, 23.0, 0.015, -7e-6, 0.0142);
    EXPECT_NEAR(s.m_dCp.GetValue(), (1011 + 5 + 3 + (23 + 1.5 - 0.07) * 10) / 1.142, 1e-9);
    // Comes last because it combines the viscosity, heat capacity and conductivity stored by the
    // three calls above.
    s.CalcPrandtl();
    // 1.95e-5 * 1106.217 / 0.0288
    EXPECT_NEAR(s.m_dPrandtl.GetValue(), 0.7490012, 1e-7);
}

// With the correction on, two floors apply: the velocity in the formula and the Reynolds number
// itself. Only the second one sets m_bReMin; row one gives 0.5 * 0.1 / 1e-5 = 5000 with the flag
// at 0.
TEST_F(StoffTest, ReynoldsMinimumRulesFollowDinKorrektur) {
    struct Case {
        bool din;
        double w;
        double eta;
        double expectedRe;
        int expectedFlag;
    };
    // Re = w * 0.1 * 1.0 / eta
    const Case cases[] = {
        {true, 0.2, 1e-5, 0.5 * 0.1 / 1e-5, 0},   // at least 0.5 m/s for the formula
        {false, 0.2, 1e-5, 0.2 * 0.1 / 1e-5, 0},
        {true, 1.0, 0.1 / 1500.0, 2300.0, 1},      // raised to the minimum
        {false, 1.0, 0.1 / 1500.0, 1500.0, 0},
        {true, 1.0, 0.1 / 2300.0, 2300.0, 0},      // at the minimum: not raised
    };
    for (const Case& c : cases) {
        CStoff s(grunddaten.get());
        s.m_bDinKorrektur = c.din;
        // Starts from the opposite of the expected flag, so the call has to write it in both
        // directions, 0 included.
        s.m_bReMin = 1 - c.expectedFlag;
        s.m_dW.SetValue(c.w);
        s.m_dRho.SetValue(1.0);
        s.m_dEta.SetValue(c.eta);
        s.CalcReynolds(0.1);
        EXPECT_NEAR(s.m_dRe.GetValue(), c.expectedRe, 1e-6) << c.din << " " << c.w << " " << c.eta;
        EXPECT_EQ(s.m_bReMin, c.expectedFlag) << c.din << " " << c.w << " " << c.eta;
        // The 0.5 m/s floor stays inside the formula; the stored velocity is left as it was.
        EXPECT_EQ(s.m_dW.GetValue(), c.w);
    }
    // The minimum of the basic data.
    grunddaten->m_dReMin.SetValue(3000.0);
    // Re = 0.1 / (0.1 / 2500) = 2500 would pass the usual 2300 but lies below the 3000 set in the
    // basic data, so it is raised to that.
    CStoff s(grunddaten.get());
    s.m_dW.SetValue(1.0);
    s.m_dRho.SetValue(1.0);
    s.m_dEta.SetValue(0.1 / 2500.0);
    s.CalcReynolds(0.1);
    EXPECT_EQ(s.m_dRe.GetValue(), 3000.0);
}

TEST_F(StoffTest, DinKorrekturComesFromTheProfile) {
    // Without a profile entry the correction is on.
    EXPECT_TRUE(CStoff().m_bDinKorrektur);
    WriteMainProfile("[Global]\nDinKorrektur=0\n");
    EXPECT_FALSE(CStoff().m_bDinKorrektur);
    // Values other than 1 also count as on; the test needs 0 to switch it off.
    WriteMainProfile("[Global]\nDinKorrektur=2\n");
    EXPECT_TRUE(CStoff().m_bDinKorrektur);
}

TEST_F(StoffTest, EinLaufLiestDinKorrekturEinmal) {
    WriteMainProfile("[Global]\nDinKorrektur=0\n");
    {
        // While this object lives, new CStoff objects get the setting read at its construction, so
        // a profile edited in the middle of a run cannot mix two settings.
        const CDinKorrekturLauf lauf;
        WriteMainProfile("[Global]\nDinKorrektur=1\n");
        EXPECT_FALSE(CStoff().m_bDinKorrektur);  // the value the run read
        {
            // An inner run reads the profile afresh and sees 1; when it ends, the outer run's 0
            // applies again.
            const CDinKorrekturLauf innen;
            EXPECT_TRUE(CStoff().m_bDinKorrektur);
        }
        EXPECT_FALSE(CStoff().m_bDinKorrektur);
    }
    EXPECT_TRUE(CStoff().m_bDinKorrektur);  // after the run the profile again
}

// Colebrook solved to full precision, for comparison.
double colebrook(double re, double r, double dh) {
    double psi = 0.02;
    // Fixed-point iteration: x is 1 / sqrt(psi) from the previous psi. A fixed number of passes
    // needs no stopping test, and r = 0 gives the smooth wall.
    for (int i = 0; i < 200; ++i) {
        const double x = -2.0 * std::log10(2.51 / (re * std::sqrt(psi)) + r / (3.71 * dh));
        psi = 1.0 / (x * x);
    }
    return psi;
}

TEST_F(StoffTest, FrictionCoefficientOfRoughAndSmoothWalls) {
    struct Case {
        double re;
        double roughness;
        double dh;
    };
    // Roughness 0 selects the smooth-wall item m_dPsiGlatt; other values go to m_dPsi.
    const Case cases[] = {{1e5, 0.0, 0.2}, {1e5, 0.001, 0.2}, {8000, 0.0015, 0.15}, {5e4, 0.0, 0.1}};
    for (const Case& c : cases) {
        CStoff s(grunddaten.get());
        s.m_dRe.SetValue(c.re);
        // No friction coefficient is negative, so -1 reveals a write to the wrong item.
        s.m_dPsi.SetValue(-1.0);
        s.m_dPsiGlatt.SetValue(-1.0);
        s.CalcFrictionCoefficient(c.dh, c.roughness);
        const CZustandsWert& written = c.roughness == 0.0 ? s.m_dPsiGlatt : s.m_dPsi;
        const CZustandsWert& untouched = c.roughness == 0.0 ? s.m_dPsi : s.m_dPsiGlatt;
        EXPECT_NEAR(written.GetValue(), colebrook(c.re, c.roughness, c.dh), 2e-5) << c.re << " " << c.roughness;
        EXPECT_EQ(untouched.GetValue(), -1.0) << c.re << " " << c.roughness;
        // Both of a wall at once are, to the bit, the two worked out one by one.
        if (c.roughness == 0.0) continue;
        CStoff beide(grunddaten.get());
        beide.m_dRe.SetValue(c.re);
        beide.CalcFrictionCoefficients(c.dh, c.roughness);
        // Adds the smooth value to `s`, which still holds the rough one from above; the pair can
        // then be compared exactly.
        s.CalcFrictionCoefficient(c.dh, 0.0);
        EXPECT_EQ(beide.m_dPsi.GetValue(), s.m_dPsi.GetValue()) << c.re;
        EXPECT_EQ(beide.m_dPsiGlatt.GetValue(), s.m_dPsiGlatt.GetValue()) << c.re;
        // Asked again, the pair comes as it was kept, and another Reynolds
        // number with the same roughness has its own pair.
        CStoff wieder(grunddaten.get());
        wieder.m_dRe.SetValue(c.re);
        wieder.CalcFrictionCoefficients(c.dh, c.roughness);
        EXPECT_EQ(wieder.m_dPsi.GetValue(), s.m_dPsi.GetValue()) << c.re;
        EXPECT_EQ(wieder.m_dPsiGlatt.GetValue(), s.m_dPsiGlatt.GetValue()) << c.re;
        // Same wall, different Reynolds number: a pair kept by roughness and diameter alone would
        // wrongly be reused here.
        wieder.m_dRe.SetValue(2.0 * c.re);
        wieder.CalcFrictionCoefficients(c.dh, c.roughness);
        EXPECT_NEAR(wieder.m_dPsi.GetValue(), colebrook(2.0 * c.re, c.roughness, c.dh), 2e-5) << c.re;
        EXPECT_NEAR(wieder.m_dPsiGlatt.GetValue(), colebrook(2.0 * c.re, 0.0, c.dh), 2e-5) << c.re;
    }
    // Below 2300 the formula takes 2300, whatever the correction setting.
    CStoff low(grunddaten.get());
    // With the correction off, the floor can only come from the friction formula itself: 800 has
    // to give exactly what 2300 gives.
    low.m_bDinKorrektur = false;
    low.m_dRe.SetValue(800.0);
    low.CalcFrictionCoefficient(0.2, 0.001);
    CStoff at(grunddaten.get());
    at.m_dRe.SetValue(2300.0);
    at.CalcFrictionCoefficient(0.2, 0.001);
    EXPECT_EQ(low.m_dPsi.GetValue(), at.m_dPsi.GetValue());
}

TEST_F(StoffTest, NusseltAndInnerHeatTransferWithTheMinimumInMultipleOccupancy) {
    CStoff s(grunddaten.get());
    s.m_dPsi.SetValue(0.03);
    s.m_dPsiGlatt.SetValue(0.02);
    s.m_dRe.SetValue(10000.0);
    s.m_dPrandtl.SetValue(0.7);
    s.CalcNusselt(0.2, 4.0);
    // The first factor is (psi / psiGlatt)^0.67 = 1.5^0.67, the last one takes D_h / L = 0.2 / 4 =
    // 0.05.
    const double nu = std::pow(1.5, 0.67) * 0.0214 * (std::pow(10000.0, 0.8) - 100.0) * std::pow(0.7, 0.4) *
                      (1.0 + std::pow(0.05, 0.67));
    EXPECT_NEAR(s.m_dNu.GetValue(), nu, 1e-9);

    struct Case {
        int occupancy;
        bool din;
        double expected;
    };
    // The minimum of 4 needs both multiple occupancy and the correction; with either one missing
    // the computed 3.2 stands.
    const Case cases[] = {{0, true, 3.2}, {1, true, 4.0}, {1, false, 3.2}, {0, false, 3.2}};
    for (const Case& c : cases) {
        // Read through the document query during the call, so changing it between passes is
        // enough.
        document.occupancyMode = c.occupancy;
        s.m_bDinKorrektur = c.din;
        s.m_dNu.SetValue(3.2 * 0.2 / 0.03);  // alpha = Nu * lambda / D_h = 3.2
        s.m_dLambda.SetValue(0.03);
        s.CalcInnerHeatTransfer(0.2);
        EXPECT_NEAR(s.m_dAlphaI.GetValue(), c.expected, 1e-12) << c.occupancy << " " << c.din;
    }
}

TEST_F(StoffTest, CopyTakesTheGasItemsWholeAndTheAirItemsByValue) {
    CStoff a(grunddaten.get());
    for (int i = 0; i < CStoff::kAllItems; ++i) {
        a.Item(i).SetState(kStateResult);
        // A different number per item, so that swapped or skipped items show up.
        a.Item(i).SetValue(i + 0.5);
    }
    a.m_nZustand = kZustandKondensierend;
    a.m_bReMin = 1;
    a.m_nBetriebsfall = 9;
    a.m_bDinKorrektur = false;
    CStoff b;
    b.CopyFrom(a);
    for (int i = 0; i < CStoff::kAllItems; ++i) {
        EXPECT_EQ(b.Item(i).GetValue(), i + 0.5) << i;
        // Items from kGasItems on receive only the number, and their state ends as kStateUser
        // instead of the source's kStateResult.
        const bool whole = i < CStoff::kGasItems;
        EXPECT_EQ(b.Item(i).GetState(), whole ? kStateResult : kStateUser) << i;
    }
    EXPECT_EQ(b.m_nZustand, kZustandKondensierend);
    EXPECT_EQ(b.m_bReMin, 1);
    EXPECT_EQ(b.m_nBetriebsfall, 9);
    EXPECT_EQ(b.GetGrunddaten(), grunddaten.get());
    EXPECT_TRUE(b.m_bDinKorrektur);  // keeps its own setting
}

// Without basic data the density and dew point fall back to 97 000 Pa.
TEST_F(StoffTest, OneFullEvaluationWithoutBasicDataUsesTheSeaLevelDefaults) {
    CStoff s;
    s.m_dR.SetValue(288.0);
    s.CalcDensity(15.0);
    EXPECT_NEAR(s.m_dRho.GetValue(), 97000.0 / 288.0 / 288.15, 1e-12);
    s.m_dH2O.SetValue(10.0);
    s.CalcDewPoint();
    EXPECT_NEAR(s.m_dPd.GetValue(), 9700.0, 1e-9);
}

// Field values of the fixtures: item i holds 100 + i.
void ExpectStoffFixture(const CStoff& s, int v) {
    // Item 5 is in files from version 40, item 6 from 53 and the air items from 79. An item the
    // file lacks must read 0.
    for (int i = 0; i < CStoff::kAllItems; ++i) {
        bool present = true;
        if (i == 5) present = v >= 40;
        if (i == 6) present = v >= 53;
        if (i >= CStoff::kGasItems) present = v >= 79;
        EXPECT_EQ(s.Item(i).GetValue(), present ? 100.0 + i : 0.0) << "version " << v << ", item " << i;
    }
    EXPECT_EQ(s.m_nZustand, 2) << v;
    EXPECT_EQ(s.m_bReMin, v >= 2 ? 1 : 0) << v;
    EXPECT_EQ(s.m_nBetriebsfall, v >= 77 ? 7 : 0) << v;
}

// Each version but the last sits just below a threshold (2, 40, 53, 77, 79); 118 has all fields.
TEST_F(StoffTest, ArchivesOfEveryVersionThreshold) {
    for (int v : {1, 39, 52, 76, 78, 118}) {
        CStoff s;
        LoadFixture(s, "stoff-v" + std::to_string(v) + ".bin", v);
        ExpectStoffFixture(s, v);
    }
    // Writing always gives the newest layout.
    CStoff s;
    LoadFixture(s, "stoff-v39.bin", 39);
    CStoff t;
    // LoadFixture has already set the current file version again, so the old object is stored and
    // read back in the newest layout.
    auto ar = archive::CArchive::ForLoading(Store(s));
    t.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(Store(t), Store(s));
    CStoff current;
    LoadFixture(current, "stoff-v118.bin", 118);
    EXPECT_EQ(Store(current), ReadFixture("stoff-v118.bin"));
}

}  // namespace
}  // namespace kestrel::test::physik
