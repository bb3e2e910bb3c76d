// The rules of efficiency, CO2 and required draught by rule group, at the
// boundaries of their ranges.

#include "components/heat/waerme/WaermeRegeln.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::test {
namespace {

enum class Regel { Wirkungsgrad, CO2, Foerderdruck };

// One table row: a rule, its group and output, and the result expected for them. The rows with
// group 0, group 5 or an output of 0 have no rule to apply and expect the value 0 with the state
// -1.
struct RegelFall {
    const char* name;
    Regel regel;
    int gruppe;
    double q;
    double wert;
    short zustand;
};

// The CO2 rule of group 3 is the one whose expected values show these coefficients at work: above
// 100 it gives FX3 itself, 13.5. At 100 it gives -10, so a negative result is passed on and not
// clamped to 0.
BrennstoffZeile fuel() {
    BrennstoffZeile f;
    f.FX1 = 10.0;
    f.FX2 = 1.0;
    f.FX3 = 13.5;
    return f;
}

// Only the CO2 rule needs the fuel. The draught rule sits under default so that each path returns
// a value; a new enumerator without a case of its own would silently be evaluated as draught.
RegelWert evaluate(const RegelFall& c) {
    switch (c.regel) {
        case Regel::Wirkungsgrad: return RegelWirkungsgrad(c.gruppe, c.q);
        case Regel::CO2: return RegelCO2(c.gruppe, c.q, fuel());
        default: return RegelFoerderdruck(c.gruppe, c.q);
    }
}

class RegelTabelle : public ::testing::TestWithParam<RegelFall> {};

// Value and state are checked separately because one alone can hide a wrong range. Group 1 gives
// an efficiency of 76.8 at both 1000 and 1000.5, and only the state, 2 against 1, tells which side
// of the boundary was taken.
TEST_P(RegelTabelle, GivesValueAndState) {
    const RegelFall& c = GetParam();
    const RegelWert r = evaluate(c);
    // The tolerance is far finer than the last digit of the table, so 25.48 at an output of 50
    // must be met to the digit; 25.4846 would fail.
    EXPECT_NEAR(r.wert, c.wert, 1e-9) << c.name;
    EXPECT_EQ(r.zustand, c.zustand) << c.name;
}

// Expected values worked out by hand: log10 of 1000 is 3, of 100.01 is
// 2.0000434, of 2000 is 3.30103, of 50 is 1.69897, of 10 is 1.
INSTANTIATE_TEST_SUITE_P(
    Gruppen, RegelTabelle,
    ::testing::Values(
        // Group 1: efficiency 8.4 log Q + 51.6 up to 1000, then 76.8 at the upper end.
        RegelFall{"g1 eta 1000", Regel::Wirkungsgrad, 1, 1000.0, 76.8, 2},
        RegelFall{"g1 eta 1000.5", Regel::Wirkungsgrad, 1, 1000.5, 76.8, 1},
        RegelFall{"g1 eta 10", Regel::Wirkungsgrad, 1, 10.0, 60.0, 2},
        RegelFall{"g1 co2 10", Regel::CO2, 1, 10.0, 8.0, 2},
        RegelFall{"g1 co2 1000", Regel::CO2, 1, 1000.0, 13.0, 2},
        RegelFall{"g1 co2 1001", Regel::CO2, 1, 1001.0, 12.0, 1},
        RegelFall{"g1 pw 50", Regel::Foerderdruck, 1, 50.0, 25.48, 2},
        RegelFall{"g1 pw 50.1", Regel::Foerderdruck, 1, 50.1, 25.5, 1},
        // Group 2.
        RegelFall{"g2 eta 2000", Regel::Wirkungsgrad, 2, 2000.0, 83.01, 2},
        RegelFall{"g2 eta 2001", Regel::Wirkungsgrad, 2, 2001.0, 83.0, 1},
        RegelFall{"g2 co2 100", Regel::CO2, 2, 100.0, 9.5, 2},
        RegelFall{"g2 co2 100.01", Regel::CO2, 2, 100.01, 12.0, 2},
        RegelFall{"g2 co2 2001", Regel::CO2, 2, 2001.0, 13.0, 1},
        RegelFall{"g2 pw 100", Regel::Foerderdruck, 2, 100.0, 30.0, 2},
        RegelFall{"g2 pw 1000", Regel::Foerderdruck, 2, 1000.0, 80.0, 2},
        RegelFall{"g2 pw 1001", Regel::Foerderdruck, 2, 1001.0, 80.0, 2},
        // Groups 3 and 4.
        RegelFall{"g3 eta 1000", Regel::Wirkungsgrad, 3, 1000.0, 88.0, 2},
        RegelFall{"g3 eta 1001", Regel::Wirkungsgrad, 3, 1001.0, 88.0, 2},
        RegelFall{"g3 co2 100", Regel::CO2, 3, 100.0, -10.0, 2},
        RegelFall{"g3 co2 101", Regel::CO2, 3, 101.0, 13.5, 2},
        RegelFall{"g3 pw 10", Regel::Foerderdruck, 3, 10.0, 15.0, 2},
        RegelFall{"g3 pw 100", Regel::Foerderdruck, 3, 100.0, 30.0, 2},
        RegelFall{"g3 pw 1000", Regel::Foerderdruck, 3, 1000.0, 68.5, 2},
        RegelFall{"g4 pw 1000", Regel::Foerderdruck, 4, 1000.0, 68.5, 2},
        // Outside the groups: 0, the state is left.
        RegelFall{"g0 eta", Regel::Wirkungsgrad, 0, 100.0, 0.0, -1},
        RegelFall{"g5 co2", Regel::CO2, 5, 100.0, 0.0, -1},
        RegelFall{"no output", Regel::Foerderdruck, 3, 0.0, 0.0, -1}));

// The rules as the heat generator applies them: its proposal of the
// efficiency takes the rule's value and state.
class WaermeRegelAnwendung : public HeatTest {};

// Fuel and output have to be set before SetDefault, because the proposal is worked out from them
// at the time of the call.
TEST_F(WaermeRegelAnwendung, EfficiencyProposalAtTheUpperEndOfGroupOne) {
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(2);  // wood, rule group 1
    w.m_dQnVL.SetValue(1000.0);
    w.SetDefault(w.m_dEtaVL);
    EXPECT_DOUBLE_EQ(w.m_dEtaVL.GetValue(), 76.8);
    EXPECT_EQ(w.m_dEtaVL.GetState(), 2);

    // The same object is proposed again just past the boundary. The value stays 76.8, but the
    // state must fall from 2 to 1, so an earlier proposal may not leave its state behind.
    w.m_dQnVL.SetValue(1000.5);
    w.SetDefault(w.m_dEtaVL);
    EXPECT_DOUBLE_EQ(w.m_dEtaVL.GetValue(), 76.8);
    EXPECT_EQ(w.m_dEtaVL.GetState(), 1);
}

TEST_F(WaermeRegelAnwendung, DraughtProposalOfGroupThree) {
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(0);  // natural gas, rule group 3
    // The same pairs as the group 3 rows of the table, here reached through the heat generator.
    for (auto [q, pw] : {std::pair{10.0, 15.0}, std::pair{1000.0, 68.5}}) {
        w.m_dQnVL.SetValue(q);
        w.SetDefault(w.m_dPwVL);
        EXPECT_DOUBLE_EQ(w.m_dPwVL.GetValue(), pw) << q;
        // One SetDefault on m_dPwVL also fills m_dPwoVL with the opposite sign, for example 68.5
        // and -68.5.
        EXPECT_DOUBLE_EQ(w.m_dPwoVL.GetValue(), -pw) << q;
    }
}

TEST_F(WaermeRegelAnwendung, MultipleOccupancyTakesTheDraughtFromTheCurves) {
    document.multiple = true;
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(0);
    w.m_dQnVL.SetValue(1000.0);
    // Read before SetDefault, so that the expected value cannot be influenced by the proposal
    // under test. For the same fuel and output the group rule alone would give 68.5.
    const double curve = w.m_Kennlinie.CalcByType(KennlinienArt::kFoerderdruckVollast);
    w.SetDefault(w.m_dPwVL);
    EXPECT_DOUBLE_EQ(w.m_dPwVL.GetValue(), curve);
    EXPECT_EQ(w.m_dPwVL.GetState(), 2);
}

}  // namespace
}  // namespace kestrel::test
