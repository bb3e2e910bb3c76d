// The junction: mixing two inflow chains, the air-temperature iteration of a
// concentric first chain, the pressure walk over both chains, inflow values
// and its tag-description elements.

#include "components/flue/Abzweige.h"
#include "tests/components/flue/FlueTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class AbzweigeTest : public FlueTest {
protected:
    // A flue gas of one set with the given flow and temperature.
    static AbgasZustand Gas(double massFlow, double t, double cp = 1100.0) {
        // Both sets get the same values, so a difference between them in a result comes from the
        // junction or from what a test changes afterwards. The coefficients keep their defaults.
        // The air flow is 0.9 of the gas flow: two inflows of 0.01 carry 0.009 each, which gives
        // the 0.018 checked after mixing.
        AbgasZustand s;
        s.m_dMassenstrom = massFlow;
        s.m_dMassenstromLuft = massFlow * 0.9;
        for (AbgasGas* g : {&s.m_Satz1, &s.m_Satz0}) {
            g->m_dT = t;
            g->m_dCp = cp;
            g->m_dR = 290.0;
            g->m_dCO2 = 9.0;
            g->m_dH2O = 10.0;
        }
        return s;
    }

    CAbzweige junction;
};

TEST_F(AbzweigeTest, MixesTwoFlowsByHeatCapacity) {
    // Mixing depends on this switch; with it off, Calc passes on the first chain alone.
    SetMultipleOccupancy(true);
    AbgasZustand first = Gas(0.01, 200.0);
    AbgasZustand second = Gas(0.01, 100.0);
    first.m_bSatz1 = 1;
    first.m_Satz1.m_dX = 0.004;  // its own condensation flow; the second chain contributes its mass flow

    const AbgasZustand* r = junction.Calc(&first, 1, 0, &second, 0);
    ASSERT_EQ(r, &junction.Zustand());
    // Flow and heat capacity are equal, so both temperatures weigh the same: (200 + 100) / 2 =
    // 150.
    EXPECT_DOUBLE_EQ(r->m_Satz1.m_dT, 150.0);
    EXPECT_DOUBLE_EQ(r->m_Satz0.m_dT, 200.0) << "only the selected set is mixed";
    EXPECT_DOUBLE_EQ(r->m_dMassenstrom, 0.02);
    EXPECT_DOUBLE_EQ(r->m_dMassenstromLuft, 0.018);
    EXPECT_EQ(r->m_bWaermeInBetrieb, 1);
    // Unlike the temperature, m_dX is summed in both sets. Set 1 gives 0.004 + 0.01 = 0.014. In
    // set 0 the first chain has no m_dX of its own, so its mass flow stands in: 0.01 + 0.01 =
    // 0.02.
    EXPECT_DOUBLE_EQ(r->m_Satz1.m_dX, 0.014);
    EXPECT_DOUBLE_EQ(r->m_Satz0.m_dX, 0.02);
    EXPECT_DOUBLE_EQ(r->m_Satz1.m_dH2O, 10.0) << "equal R and H2O: unchanged";
    EXPECT_DOUBLE_EQ(r->m_Satz1.m_dCO2, 9.0);
}

TEST_F(AbzweigeTest, MixingRule) {
    AbgasGas a, b, r;
    a.m_dT = 200.0;
    a.m_dCp = 1000.0;
    a.m_dR = 300.0;
    a.m_dH2O = 10.0;
    a.m_dCO2 = 10.0;
    a.m_dKoeff = {1.0, 2.0, 3.0, 0.01};
    b.m_dT = 100.0;
    b.m_dCp = 2000.0;
    b.m_dR = 300.0;
    b.m_dH2O = 10.0;
    b.m_dCO2 = 4.0;
    b.m_dKoeff = {5.0, 6.0, 7.0, 0.02};
    r.m_dCp = 1234.0;
    const double mA = 0.03, mB = 0.01;
    CAbzweige::MischeZustaende(&r, &a, &b, mA, mB);
    // The weights are c_p times mass flow, 30 and 20, so the result is (6000 + 2000) / 50 = 160.
    // Weighting by mass alone would give 175.
    EXPECT_DOUBLE_EQ(r.m_dT, (1000 * mA * 200 + 2000 * mB * 100) / (1000 * mA + 2000 * mB));
    EXPECT_DOUBLE_EQ(r.m_dCO2, (mA * 10 + mB * 4) / (mA + mB)) << "mass-weighted with equal R and H2O";
    EXPECT_DOUBLE_EQ(r.m_dH2O, 10.0);
    EXPECT_DOUBLE_EQ(r.m_dR, 300.0);
    EXPECT_EQ(r.m_dCp, 1234.0) << "c_p keeps R's value";
    // Each gas has a divisor built from its CO2 and its fourth coefficient, here 1.1 and 1.08. It
    // scales down the mass flow with which that gas enters the coefficient rule.
    const double uA = 1 + 10 * 0.01, uB = 1 + 4 * 0.02;
    const double co2 = r.m_dCO2;
    for (std::size_t i = 0; i < 4; ++i) {
        // Coefficients are weighted by CO2 and scaled flow, then divided by the mixed CO2 (8.5
        // here). That last division makes the rule consistent: two identical gases give back their
        // own coefficients.
        const double expected =
            ((10 * mA * a.m_dKoeff[i] / uA) + (4 * mB * b.m_dKoeff[i] / uB)) / ((mA / uA) + (mB / uB)) / co2;
        EXPECT_DOUBLE_EQ(r.m_dKoeff[i], expected) << i;
    }

    // Plain air (no CO2) leaves the coefficients; a missing block does nothing.
    AbgasGas air1, air2, mixed;
    // With CO2 at zero in both gases, the division by the mixed CO2 has no usable result, so the
    // nines set below must survive. The temperature is still mixed, to (10 + 30) / 2 = 20.
    air1.m_dCp = air2.m_dCp = 1005.0;
    air1.m_dT = 10.0;
    air2.m_dT = 30.0;
    mixed.m_dKoeff = {9, 9, 9, 9};
    CAbzweige::MischeZustaende(&mixed, &air1, &air2, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(mixed.m_dT, 20.0);
    EXPECT_EQ(mixed.m_dKoeff[0], 9.0);
    // The 20.0 is left from the call before. Falling back to the one gas present would give 30.
    CAbzweige::MischeZustaende(&mixed, nullptr, &air2, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(mixed.m_dT, 20.0);
}

TEST_F(AbzweigeTest, AnEmptyChainGivesTheOtherChainsState) {
    SetMultipleOccupancy(true);
    AbgasZustand first = Gas(0.01, 200.0);
    // Only the flow is zero; the temperature is filled in, so emptiness has to be judged by the
    // mass flow. m_dFrei1 serves as a marker that shows which chain's record was passed on.
    AbgasZustand empty = Gas(0.0, 100.0);
    first.m_dFrei1 = 1.0;
    empty.m_dFrei1 = 2.0;
    EXPECT_EQ(junction.Calc(&first, 1, 0, &empty, 0)->m_Satz1.m_dT, 200.0);
    EXPECT_EQ(junction.Zustand().m_dFrei1, 1.0) << "the first chain's state unchanged";
    EXPECT_EQ(junction.Zustand().m_dMassenstrom, 0.01);

    AbgasZustand firstEmpty = Gas(0.0, 200.0);
    firstEmpty.m_dFrei1 = 1.0;
    AbgasZustand second = Gas(0.02, 90.0);
    second.m_dFrei1 = 2.0;
    EXPECT_EQ(junction.Calc(&firstEmpty, 1, 0, &second, 0)->m_dFrei1, 2.0) << "a copy of the second chain's state";
    EXPECT_EQ(junction.Zustand().m_dMassenstrom, 0.02);
}

TEST_F(AbzweigeTest, SingleOccupancyOnlyCopiesTheFirstChain) {
    SetMultipleOccupancy(false);
    AbgasZustand first = Gas(0.01, 200.0);
    AbgasZustand second = Gas(0.01, 100.0);
    // The second chain has a flow too, yet it is ignored: mixing would give 150 and 0.02.
    EXPECT_EQ(junction.Calc(&first, 1, 0, &second, 0)->m_Satz1.m_dT, 200.0);
    EXPECT_EQ(junction.Zustand().m_dMassenstrom, 0.01);
}

TEST_F(AbzweigeTest, ConcentricFirstChainIsWalkedUntilItsGapAirMatches) {
    SetMultipleOccupancy(true);
    CFakeVerb upstream, other;
    upstream.Setup("concentric", &log, 1);
    other.Setup("second", &log, 2);
    upstream.m_nLuftFuehrung = 3;
    upstream.m_bLuftAusAnnahme = true;  // air leaving the gap = 0.5 x assumed + 30
    upstream.m_dSchrittB = 80.0;        // start: half of it
    upstream.m_dMassenstrom = 0.01;
    // The set is selected both here and in the state passed to Calc, so the gap air is stored for
    // set 1 and gapAir0 stays at zero.
    upstream.m_Out.m_bSatz1 = 1;
    junction.m_pVor = &upstream;
    junction.m_pZweig = &other;

    AbgasZustand first = Gas(0.01, 200.0);
    AbgasZustand second = Gas(0.01, 100.0);
    first.m_bSatz1 = 1;
    // This is the target of the iteration. From the start value of 40 the gap air leaves at 0.5 x
    // 40 + 30 = 50, which is 10 short, so one pass cannot be enough.
    second.m_Satz1.m_dTLuftAus = 60.0;
    const AbgasZustand* r = junction.Calc(&first, 1, 0, &second, 0);

    // 0.5 a + 30 = 60 at a = 60.
    EXPECT_NEAR(document.gapAir1, 60.0, 0.2);
    EXPECT_GT(document.gapAirStores, 2);
    EXPECT_EQ(document.gapAir0, 0.0) << "only the set of the first chain's selector";
    // The factor 0.5 halves an error in the assumed temperature, so the 0.2 allowed for the stored
    // value becomes 0.1 here.
    EXPECT_NEAR(upstream.m_Out.m_Satz1.m_dTLuftAus, 60.0, 0.1);
    EXPECT_EQ(r->m_Satz1.m_dTLuftAus, 60.0) << "both sets take the second chain's air";
    EXPECT_EQ(r->m_Satz0.m_dTLuftAus, 60.0);
    EXPECT_GT(progress.pumps, 1) << "each pass walks the first chain";
    EXPECT_EQ(other.m_nCalls, 0) << "the second chain is not walked again";
}

TEST_F(AbzweigeTest, PressureWalkRunsBothChains) {
    CFakeVerb first, second;
    first.Setup("first", &log, 1);
    second.Setup("second", &log, 2);
    first.m_dErgebnis[0] = 0.015;
    // The two required pressures lie far apart so that the sum shows its origin: 10.0 rules out
    // both chains added (110) and the incoming 3.0 carried along (13).
    first.m_dPze = 10.0;
    second.m_dPze = 100.0;
    // One failing chain is enough to clear m_nAllesOk, although it comes in as 1 and the first
    // chain does not fail.
    second.m_nOk = 0;
    junction.m_pVor = &first;
    junction.m_pZweig = &second;

    AbgasZustand in;
    in.m_dPzSumme = 5.0;
    in.m_dPzeSumme = 3.0;
    in.m_dWVor = 4.5;
    in.m_nAllesOk = 1;
    AbgasZustand* r = junction.CalcDrueckeTeilbaum(&in, 0);
    ASSERT_EQ(r, &junction.Zustand());
    EXPECT_EQ(log, (std::vector<std::string>{"druck first", "druck second"}));
    // The junction changes m_nAbzweigArt between the two walks, so each chain has to record what
    // it saw while it ran. The value of the second walk is the one left in the result.
    EXPECT_EQ(first.m_nSeenAbzweigArt, 2) << "branch while the first chain is walked";
    EXPECT_EQ(second.m_nSeenAbzweigArt, 1) << "joining while the second is walked";
    EXPECT_EQ(r->m_nAbzweigArt, 1);
    EXPECT_EQ(first.m_dSeenMassenstromZweig, 0.015);
    EXPECT_EQ(second.m_dSeenMassenstromZweig, 0.015);
    EXPECT_EQ(first.m_dSeenPz, 5.0);
    EXPECT_EQ(second.m_dSeenPz, 5.0) << "the draught saved at the junction";
    EXPECT_EQ(second.m_dSeenWVor, 4.5) << "the second chain sees the upstream velocity again";
    EXPECT_EQ(r->m_dPzeSumme, 10.0) << "required pressure of the first chain";
    EXPECT_EQ(r->m_nAllesOk, 0u);
    EXPECT_EQ(progress.pumps, 3);

    // The junction's own pressure step.
    CAbzweige j;
    AbgasZustand s;
    s.m_dPzSumme = 7.0;
    s.m_dPzeSumme = 8.0;
    s.m_dPLuftSumme2 = 9.0;
    AbgasZustand* own = j.CalcDruecke(&s, 1, 0, 0);
    // The draught sum passes through the junction, while the sums of required pressure and air
    // pressure start again from zero.
    EXPECT_EQ(own->m_dPzSumme, 7.0);
    EXPECT_EQ(own->m_dPzeSumme, 0.0);
    EXPECT_EQ(own->m_dPLuftSumme2, 0.0);
}

TEST_F(AbzweigeTest, InflowValuesAndTagElements) {
    CFakeVerb first;
    CFakeVerb second;
    first.m_dZufluss = 3.0;
    first.m_nZuflussCount = 2;
    second.m_dZufluss = 4.0;
    second.m_nZuflussCount = 2;
    junction.m_pVor = &first;
    junction.m_pZweig = &second;
    double value = 0.0;
    int count = 0;
    junction.GetZuflussWert(&value, &count, 0);
    EXPECT_EQ(value, 3.0) << "equal counts: the first chain's value only";
    EXPECT_EQ(count, 2);
    second.m_nZuflussCount = 1;
    // The counts now differ, 2 against 1, so the values are added, 3 + 4 = 7, and the count
    // becomes -1. The variables still hold 3.0 and 2 from the first call; 7.0 shows that they are
    // overwritten, not added to.
    junction.GetZuflussWert(&value, &count, 0);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(count, -1);

    EXPECT_TRUE(junction.IsVerbVor());
    CWaerme w;
    // The answer follows the kind of element linked as m_pVor at the time of the call, so
    // relinking alone changes it.
    junction.m_pVor = &w;
    EXPECT_FALSE(junction.IsVerbVor());

    // The section element is closed for a second chain that is no connecting piece.
    SetMultipleOccupancy(true);
    std::string text;
    // The second chain is still the connecting piece linked above, so nothing is written even with
    // multiple occupancy on.
    junction.WriteXml(text, 1);
    EXPECT_EQ(text, "");
    CFakeSchorn chimney;
    junction.m_pZweig = &chimney;
    junction.WriteXml(text, 1);
    EXPECT_EQ(text, "</ABSCHNITT>");
    // Text left from the call before would hide that a second argument of 0 writes nothing, even
    // with the chimney linked.
    text.clear();
    junction.WriteXml(text, 0);
    EXPECT_EQ(text, "");

    // Lengths, status and the junction flag.
    junction.SetLaenge(5.0);
    // A junction has no length of its own, so the 5.0 is dropped.
    EXPECT_EQ(junction.GetLaenge(), 0.0);
    EXPECT_EQ(junction.GetStatus(), 0);
    junction.m_nAbzweigIndex = 1;
    EXPECT_EQ(junction.FindAbzweigZeta(), 1);
    junction.SetQuerschnittNach(0.07);
    EXPECT_EQ(junction.GetQuerschnitt(), 0.07) << "the downstream area passes through";
}

}  // namespace
}  // namespace kestrel::test
