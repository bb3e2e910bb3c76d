// The flue-gas state record: a fresh state and copies.

#include "components/flue/AbgasZustand.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(AbgasZustandTest, FreshStateConvergedInBothSetsWithoutFlow) {
    AbgasZustand s;
    EXPECT_EQ(s.m_dMassenstrom, 0.0);
    EXPECT_EQ(s.m_bOk0, 1);
    EXPECT_EQ(s.m_bOk1, 1);
    EXPECT_EQ(s.m_bSegmentiert, 0);
    EXPECT_EQ(s.m_nAllesOk, 0u);
    EXPECT_EQ(s.m_nKondensation, 0);
    EXPECT_EQ(s.m_pKopf, nullptr);
    EXPECT_EQ(s.m_Eintritt.m_nType, 0);

    // Three kinds of field are dirtied: a plain number, a value inside set 1 and a flag whose
    // fresh value is 1. Init must therefore write ones as well as zeros; clearing the whole record
    // to zero would fail on m_bOk1.
    s.m_dMassenstrom = 0.2;
    s.m_Satz1.m_dT = 180.0;
    s.m_bOk1 = 0;
    s.Init();
    EXPECT_EQ(s.m_dMassenstrom, 0.0);
    EXPECT_EQ(s.m_Satz1.m_dT, 0.0);
    EXPECT_EQ(s.m_bOk1, 1);
}

TEST(AbgasZustandTest, CopyTakesEveryFieldAndNothingOfTheTargetSurvives) {
    AbgasZustand source;
    source.m_bOk0 = 0;
    source.m_bOk1 = 0;
    source.m_bSegmentiert = 1;
    source.m_Satz0.m_dKoeff[3] = 0.05;
    source.m_dTUmgebungLuft = 12.0;
    source.m_Eintritt.m_nType = 12;
    source.m_Eintritt.m_Zeta.SetValue(1.2);
    source.m_Eintritt.m_Zeta.SetState(kStatePreset);
    source.m_Eintritt.m_Name.SetValue("Abzweig / T-Stück");

    AbgasZustand target;
    // These fields are left at their defaults in the source. A copy that skipped default values,
    // or merged the two records, would leave 3.0, 2 or 4 behind.
    target.m_dMassenstrom = 3.0;
    target.m_nAbzweigArt = 2;
    target.m_Eintritt.m_Count.SetValue(4);
    EXPECT_EQ(&target.CopyFrom(source), &target);
    EXPECT_EQ(target.m_bOk0, 0);
    EXPECT_EQ(target.m_bOk1, 0);
    EXPECT_EQ(target.m_bSegmentiert, 1);
    EXPECT_EQ(target.m_Satz0.m_dKoeff[3], 0.05);
    EXPECT_EQ(target.m_dTUmgebungLuft, 12.0);
    EXPECT_EQ(target.m_dMassenstrom, 0.0);
    EXPECT_EQ(target.m_nAbzweigArt, 0);
    EXPECT_EQ(target.m_Eintritt.m_Count.GetValue(), 0);
    EXPECT_EQ(target.m_Eintritt.m_Zeta.GetState(), kStatePreset);
    EXPECT_EQ(target.m_Eintritt.m_Name.GetValue(), "Abzweig / T-Stück");

    // The copy shares nothing with its source.
    source.m_Eintritt.m_Name.SetValue("x");
    EXPECT_EQ(target.m_Eintritt.m_Name.GetValue(), "Abzweig / T-Stück");
    // Addresses are compared because both accessors must return the set inside the record itself,
    // not a copy of it. Satz takes the choice as an argument, while GewaehlterSatz follows
    // m_bSatz1, so 0 leads to m_Satz0.
    EXPECT_EQ(&target.Satz(true), &target.m_Satz1);
    target.m_bSatz1 = 0;
    EXPECT_EQ(&target.GewaehlterSatz(), &target.m_Satz0);
}

}  // namespace
}  // namespace kestrel
