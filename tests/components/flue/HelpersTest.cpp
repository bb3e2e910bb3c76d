// Cross-section geometry, the shape keywords, the secant step and the secant
// iteration of the modules.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/CalcExeption.h"
#include "components/flue/Querschnitt.h"
#include "tests/components/flue/FlueTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::test {
namespace {

// The first three measures are diameter and two sides, the fourth is the wall thickness. The wall
// counts twice in the outer dimensions: a diameter of 0.2 with a wall of 0.01 gives 0.22 outside.
// The hydraulic diameter is four times the area over the perimeter, so 0.2 x 0.3 gives 4 * 0.06 /
// 1.0 = 0.24.
TEST(QuerschnittTest, GeometryOfTheFourShapes) {
    struct Case {
        const char* what;
        double a, b, c, d;
        int shape;
        QuerschnittWerte expected;
    };
    // The oval's perimeter is taken as pi times the mean of its two sides, pi * 0.25 for 0.2 x
    // 0.3, not as an exact ellipse perimeter.
    const double pi = 3.141592654;
    const Case cases[] = {
        {"round 0.2, wall 0.01", 0.2, 0, 0, 0.01, QForm::kRund, {0.0314159265, 0.6283185308, 0.2, 0.6911503839, 0.22}},
        {"square 0.2, wall 0.02", 0, 0.2, 0, 0.02, QForm::kQuadrat, {0.04, 0.8, 0.2, 0.96, 0.24}},
        {"rectangle 0.2 x 0.3", 0, 0.2, 0.3, 0.0, QForm::kRechteck, {0.06, 1.0, 0.24, 1.0, 0.24}},
        {"rectangle 0.2 x 0.3, wall 0.05", 0, 0.2, 0.3, 0.05, QForm::kRechteck,
         {0.06, 1.0, 0.24, 1.4, 4 * 0.3 * 0.4 / 1.4}},
        {"oval 0.2 x 0.3, wall 0.05", 0, 0.2, 0.3, 0.05, QForm::kOval,
         {pi * 0.06 / 4, pi * 0.25, 4 * (pi * 0.06 / 4) / (pi * 0.25), pi * 0.35, pi * 0.3 * 0.4 / (pi * 0.35)}},
    };
    for (const Case& c : cases) {
        QuerschnittWerte w;
        CrossSectionGeometry(c.a, c.b, c.c, c.d, c.shape, w);
        EXPECT_NEAR(w.flaeche, c.expected.flaeche, 1e-9) << c.what;
        EXPECT_NEAR(w.umfang, c.expected.umfang, 1e-9) << c.what;
        EXPECT_NEAR(w.dh, c.expected.dh, 1e-9) << c.what;
        EXPECT_NEAR(w.umfangAussen, c.expected.umfangAussen, 1e-9) << c.what;
        EXPECT_NEAR(w.dhAussen, c.expected.dhAussen, 1e-9) << c.what;
    }

    // A zero side of a rectangle or oval, or an unknown shape, leaves the values alone.
    const QuerschnittWerte before{1, 2, 3, 4, 5};
    // The third measure is 0 here, which stops the rectangle and the oval before a division; 4 and
    // -1 are shapes outside the known ones.
    for (int shape : {QForm::kRechteck, QForm::kOval, 4, -1}) {
        QuerschnittWerte w = before;
        CrossSectionGeometry(0.2, 0.2, 0.0, 0.01, shape, w);
        EXPECT_EQ(w.flaeche, 1.0) << shape;
        EXPECT_EQ(w.dhAussen, 5.0) << shape;
    }

    double area = -1, umfang = -1, dh = -1;
    // The valid call fills dh with 0.24 first, so the second call, with a zero side, shows that
    // the outputs keep their earlier contents.
    CalcQuerschnitt(0, 0.2, 0.3, QForm::kRechteck, area, umfang, dh);
    EXPECT_NEAR(dh, 0.24, 1e-12);
    CalcQuerschnitt(0, 0.2, 0.0, QForm::kRechteck, area, umfang, dh);
    EXPECT_NEAR(dh, 0.24, 1e-12) << "unchanged";
}

TEST(QuerschnittTest, ShapeKeywords) {
    // The order of these calls matters: the function remembers its last keyword between calls. The
    // empty result holds only until a known shape has been asked for, and the unknown code 9 at
    // the end repeats the OVAL of the call before it.
    EXPECT_EQ(GetQFormName(5), "") << "nothing before the first keyword";
    EXPECT_EQ(GetQFormName(QForm::kRund), "RUND");
    EXPECT_EQ(GetQFormName(QForm::kQuadrat), "QUADRAT");
    EXPECT_EQ(GetQFormName(QForm::kRechteck), "RECHTECK");
    EXPECT_EQ(GetQFormName(QForm::kOval), "OVAL");
    EXPECT_EQ(GetQFormName(9), "OVAL") << "an unknown code keeps the last keyword";
}

// A round section compares its diameter, a square its side, the others both
// sides; the measures a shape does not use do not count.
TEST(QuerschnittTest, GleicheGroesseNachForm) {
    // The reference size is diameter 0.2 and sides 0.3 and 0.4. The first row is equal although
    // its sides are 0.5 and 0.6, because a round section looks at the diameter alone; the
    // rectangle with 0.45 fails on its second side.
    const struct {
        int shape;
        double d, w1, w2;
        bool gleich;
    } faelle[] = {
        {QForm::kRund, 0.2, 0.5, 0.6, true},     {QForm::kRund, 0.25, 0.3, 0.4, false},
        {QForm::kQuadrat, 0.9, 0.3, 0.9, true},  {QForm::kQuadrat, 0.2, 0.35, 0.4, false},
        {QForm::kRechteck, 0.9, 0.3, 0.4, true}, {QForm::kRechteck, 0.2, 0.3, 0.45, false},
        {QForm::kOval, 0.2, 0.35, 0.4, false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GleicheGroesse(f.shape, f.d, f.w1, f.w2, 0.2, 0.3, 0.4), f.gleich) << f.shape << " " << f.d;
}

TEST(SecantStepTest, SlopeDampingAndTheGuardedCases) {
    // Starts as true so that the first call has to clear it for the check to pass.
    bool below = true;
    // Slope (0 - 10) / (0 - 1) = 10: x - r / slope.
    EXPECT_DOUBLE_EQ(SecantStep(10.0, 1.0, 0.0, 0.0, 0.01, 1, &below, false), 0.0);
    EXPECT_FALSE(below);
    // Damping by the slope: 600 -> 0.5, 1200 -> 0.3, below 500 -> 1.
    EXPECT_DOUBLE_EQ(SecantStep(600.0, 1.0, 0.0, 0.0, 0.01, 1, &below, true), 0.5);
    // The factor scales the correction r / slope, which is 1 here: 1 - 0.3 * 1 = 0.7. With slope
    // 100 the factor is 1 and the step goes all the way to 0.
    EXPECT_DOUBLE_EQ(SecantStep(1200.0, 1.0, 0.0, 0.0, 0.01, 1, &below, true), 0.7);
    EXPECT_DOUBLE_EQ(SecantStep(100.0, 1.0, 0.0, 0.0, 0.01, 1, &below, true), 0.0);
    // Equal abscissae or residuals: a plain step against the residual's sign.
    EXPECT_DOUBLE_EQ(SecantStep(2.0, 5.0, 5.0, 3.0, 0.5, 1, &below, false), 4.5);
    // The residual did not change, so the slope would be zero and the division is avoided. The
    // residual is negative, so x goes up by the step width: 5 + 0.5 = 5.5.
    EXPECT_DOUBLE_EQ(SecantStep(-2.0, 5.0, 4.0, -2.0, 0.5, 1, &below, false), 5.5);
    // Both differences and the residual are zero, where an unguarded quotient would be 0 / 0.
    EXPECT_TRUE(std::isfinite(SecantStep(0.0, 5.0, 5.0, 0.0, 0.5, 1, &below, true)));
    // Below absolute zero.
    SecantStep(5000.0, 0.0, -10.0, 4900.0, 0.01, 1, &below, false);
    // The slope is (5000 - 4900) / (0 + 10) = 10, so the step leads to 0 - 500 = -500, and the
    // flag reports it to the caller.
    EXPECT_TRUE(below);
}

// The result is 2 only when the structure runs wet and the temperature is strictly above the
// limit; equality, a dry structure and a null structure all give 1.
TEST(IsAboveTest, WetOnlyAboveTheLimitOfAWetStructure) {
    struct Structure : IAufBauEWerte {
        bool IsFeuchtbetrieb() const override { return wet; }
        bool HatNebenluft() const override { return false; }
        int GetAnordnung() const override { return 0; }
        bool wet = true;
    } structure;
    EXPECT_EQ(IsAbove(&structure, 50.0, 50.1), 2);
    EXPECT_EQ(IsAbove(&structure, 50.0, 50.0), 1);
    structure.wet = false;
    EXPECT_EQ(IsAbove(&structure, 50.0, 80.0), 1);
    EXPECT_EQ(IsAbove(nullptr, 50.0, 80.0), 1);
}

// The iteration keeps its state in two places: the SecantState of the caller and m_IterHistory in
// the module. Each test gets a fresh module and so starts with an empty history, but several
// searches inside one test share it.
class SecantTest : public FlueTest {
protected:
    CFakeSchorn module;
};

TEST_F(SecantTest, AcceptsWithinTheTolerance) {
    SecantState s;
    s.x = 40.0;
    s.r = 0.1;
    s.accept = true;
    // False means that the iteration is finished, true that the caller has to calculate again with
    // the new s.x.
    EXPECT_FALSE(module.IterateSecant(s)) << "|r| equal to the tolerance is converged";
    EXPECT_EQ(s.x, 40.0);
    s.accept = false;
    EXPECT_TRUE(module.IterateSecant(s)) << "not without the success flag";
}

// With accept left unset the residual is not used for a step. 100 becomes 100 * 1.05 = 105; the
// other starts leave that pattern: -100 gives a positive 105, -300 gives 15, and 990 gives 0
// instead of 1039.5. The counter falls back to 0, so the next successful pass begins a new search.
TEST_F(SecantTest, WithoutSuccessTheValueGrowsByFivePerCent) {
    struct Case {
        double x, expected;
    };
    for (const Case& c : {Case{100.0, 105.0}, Case{-300.0, 15.0}, Case{-100.0, 105.0}, Case{990.0, 0.0}}) {
        SecantState s;
        s.x = c.x;
        s.r = 50.0;
        s.counter = 3;
        EXPECT_TRUE(module.IterateSecant(s));
        EXPECT_DOUBLE_EQ(s.x, c.expected) << c.x;
        EXPECT_EQ(s.counter, 0);
    }
}

TEST_F(SecantTest, FirstStepIsPlainThenSecant) {
    SecantState s;
    s.x = 40.0;
    s.r = 11.0;
    s.accept = true;
    EXPECT_TRUE(module.IterateSecant(s));
    // There is no earlier point yet, so x moves by the step width alone: 40 - 0.01. The point just
    // left is kept for the next slope.
    EXPECT_DOUBLE_EQ(s.x, 39.99);
    EXPECT_EQ(s.counter, 1);
    EXPECT_EQ(s.rPrev, 11.0);
    EXPECT_EQ(s.xPrev, 40.0);
    // r = x - 30: the secant lands on the root.
    s.r = s.x - 30.0;
    // Replaces the arbitrary 11 by the residual at x = 40, so that both points lie on r = x - 30.
    // The slope is then (9.99 - 10) / (39.99 - 40) = 1 and the step is 39.99 - 9.99 = 30.
    s.rPrev = 40.0 - 30.0;
    EXPECT_TRUE(module.IterateSecant(s));
    EXPECT_NEAR(s.x, 30.0, 1e-9);
    s.r = s.x - 30.0;
    EXPECT_FALSE(module.IterateSecant(s));

    // An unchanged residual takes one step of the step width and starts again.
    SecantState same;
    same.x = 10.0;
    same.r = 5.0;
    same.rPrev = 5.0;
    same.counter = 2;
    same.accept = true;
    // The module still holds the values of the search above, which would otherwise count towards
    // this one.
    module.m_IterHistory.clear();
    EXPECT_TRUE(module.IterateSecant(same));
    // The value goes up although the residual is positive, unlike the plain first step, which goes
    // down for a positive residual.
    EXPECT_DOUBLE_EQ(same.x, 10.01);
    EXPECT_EQ(same.counter, 0);
}

TEST_F(SecantTest, After25ValuesItRestartsFromTheBestWithAWiderTolerance) {
    SecantState s;
    s.x = 40.0;
    s.accept = true;
    double bestR = 1e300, bestX = 0.0;
    for (int call = 1; call <= 25; ++call) {
        // The residual is at least 1 everywhere, while the starting tolerance is 0.1, so each pass
        // has to ask for another one.
        s.r = std::fabs(s.x - 50.0) + 1.0;  // no root: never within the tolerance
        if (s.r < bestR) {
            bestR = s.r;
            bestX = s.x;
        }
        ASSERT_TRUE(module.IterateSecant(s)) << call;
        ASSERT_EQ(module.m_IterHistory.size(), static_cast<std::size_t>(call));
    }
    s.r = std::fabs(s.x - 50.0) + 1.0;
    EXPECT_TRUE(module.IterateSecant(s));
    EXPECT_EQ(s.x, bestX);
    // The new tolerance lies just above the best residual, so coming back to bestX with the
    // success flag set is enough to finish.
    EXPECT_DOUBLE_EQ(s.tolerance, bestR + 0.01);
    EXPECT_EQ(s.counter, 0);
    EXPECT_TRUE(module.m_IterHistory.empty());
}

// The slope is (5000 - 4900) / (0 + 10) = 10, which sends x from 0 to -500. The counter and the
// history start non-empty to show that both are reset even though the call leaves by an exception.
TEST_F(SecantTest, ThrowsBelowAbsoluteZero) {
    module.m_nNummer = 3;
    module.m_nSubNummer = 1;
    SecantState s;
    s.x = 0.0;
    s.xPrev = -10.0;
    s.r = 5000.0;
    s.rPrev = 4900.0;
    s.counter = 1;
    s.accept = true;
    module.m_IterHistory = {1.0};
    try {
        module.IterateSecant(s);
        FAIL() << "no exception";
    } catch (const CCalcExeption& e) {
        EXPECT_DOUBLE_EQ(e.m_dWert1, -500.0);
        EXPECT_EQ(e.m_bFlag3, 1);
        EXPECT_EQ(e.m_bFlag1, 0);
        // The message names the run-time class with number and sub-number, which is how the
        // failing module is found in a tree.
        EXPECT_EQ(e.m_strMessage, "CFakeSchorn(3.1)");
        EXPECT_STREQ(e.what(), "CFakeSchorn(3.1)");
    }
    EXPECT_EQ(s.counter, 0);
    EXPECT_TRUE(module.m_IterHistory.empty());
}

// From 1000 the step is 60 / 0.1 = 600 upwards. The result of 1600 is dropped and the search goes
// on 15 below the previous abscissa, 900 - 15 = 885.
TEST_F(SecantTest, AboveFifteenHundredItStepsBackAndKeepsTheResidual) {
    SecantState s;
    s.x = 1000.0;
    s.xPrev = 900.0;
    s.r = -60.0;
    s.rPrev = -70.0;  // slope 0.1: the secant goes to 1600
    s.counter = 2;
    s.accept = true;
    module.m_IterHistory = {900.0};
    EXPECT_TRUE(module.IterateSecant(s));
    EXPECT_DOUBLE_EQ(s.x, 885.0) << "xPrev - 15";
    EXPECT_EQ(s.counter, -1) << "plain steps follow";
    EXPECT_EQ(s.rPrev, -60.0) << "the residual, not the new value";
    EXPECT_EQ(s.xPrev, 1000.0);

    // The plain step that follows moves against the residual.
    s.r = -20.0;
    // The stored points would allow a secant step, but the counter of -1 forces a plain one, 885 +
    // 0.01, and rises to 0.
    EXPECT_TRUE(module.IterateSecant(s));
    EXPECT_DOUBLE_EQ(s.x, 885.01);
    EXPECT_EQ(s.counter, 0);
}

}  // namespace
}  // namespace kestrel::test
