// The heat generator's values, class-wide limits, classification, copy and comparison.

#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class WaermeTest : public HeatTest {};

// The limits are shared by the whole class, so they must still be unread when this test starts;
// otherwise the first heat generator would not see the 2.5 written here.
TEST_F(WaermeTest, ReadsTheLimitsOncePerRun) {
    // The unit key is the control number in hexadecimal: 0x0070 is 112. The value is decimal, and
    // the text from the # onwards does not count towards it.
    WriteMainProfile("[WRZ]\nQnmin=2.5\nCO2max=20\n0x0070=513 # 0x0201\n");
    CWaerme first;
    EXPECT_DOUBLE_EQ(first.m_dQnVL.GetMin(), 2.5);
    EXPECT_DOUBLE_EQ(first.m_dCO2VL.GetMax(), 20.0);
    EXPECT_EQ(first.m_dTwVL.GetUnit(), 513);  // the shown temperature unit of control 112
    EXPECT_EQ(first.m_dTwVL.GetBaseUnit(), 512);

    // The new profile has another minimum and no unit key at all. The second heat generator must
    // still show 2.5 and unit 513, which proves that neither is read again or reset.
    WriteMainProfile("[WRZ]\nQnmin=7\n");
    CWaerme second;
    EXPECT_DOUBLE_EQ(second.m_dQnVL.GetMin(), 2.5) << "the section is read only by the first heat generator";
    EXPECT_EQ(second.m_dTwVL.GetUnit(), 513);
}

TEST_F(WaermeTest, DefaultLimitsAndAttributes) {
    CWaerme w;
    // Fetched after the constructor has run, since constructing a heat generator is what reads the
    // limits.
    const WaermeGrenzen& g = CWaerme::GetGrenzen();
    EXPECT_DOUBLE_EQ(g.Mmin, 0.00001);
    EXPECT_DOUBLE_EQ(g.Pwumax, 9999999.0);
    EXPECT_DOUBLE_EQ(w.m_dO2VL.GetMin(), 1.0);
    EXPECT_DOUBLE_EQ(w.m_dO2VL.GetMax(), 21.0);
    EXPECT_EQ(w.m_dO2VL.GetID(), 101);
    EXPECT_EQ(w.m_dMVL.GetCapabilities(), 0x0D);
    EXPECT_EQ(w.m_dMVL.GetState(), 2);
    EXPECT_EQ(w.m_dTwVL.GetState(), 0);
    EXPECT_EQ(w.m_dMaxUnterdruckVL.GetValueKind(), 4);
    EXPECT_EQ(w.m_Hersteller.GetCapabilities(), 0x3A);
    EXPECT_EQ(w.m_dDHA.GetRangeTextID(), 10602);
    EXPECT_DOUBLE_EQ(w.m_dDHA.GetMin(), 0.04);
    // The class key is also the name of the profile section that the limits come from.
    EXPECT_EQ(w.GetClassKey(), "WRZ");
    // -1 means that no calculation step has been recorded yet; 0 is already a valid index.
    EXPECT_EQ(w.GetLetzterSchritt(), -1);
    EXPECT_EQ(w.m_nInBetrieb, 1);
    EXPECT_EQ(w.m_nInDatenbank, 1);
    EXPECT_EQ(w.m_nUeberdruckEingabe, 0);
    EXPECT_DOUBLE_EQ(w.m_Iteration.untereGrenze, -99999999.0);
    EXPECT_DOUBLE_EQ(w.m_Iteration.daempfung, 5.0);
    EXPECT_EQ(w.m_NebenLuft.m_nArt, CNebenLuft::kStroemungssicherung);
}

// Profile and structure are prepared before each construction because the outlet shape and the
// overpressure flag are taken over in the constructor. The flag comes from the settings passed in,
// else from the active document's structure, and is 0 if there is neither.
TEST_F(WaermeTest, OutletShapeFromTheProfileAndOverpressureFromTheStructure) {
    WriteMainProfile("[WRZ]\nQFORM=2\n");
    structure->ueberdruck = true;
    CWaerme w(structure.get());
    EXPECT_EQ(w.m_QForm.GetValue(), 2);
    EXPECT_EQ(w.m_nUeberdruckEingabe, 1);
    // The secondary air part must point to the very same settings object, not to an equal one.
    EXPECT_EQ(w.m_NebenLuft.GetSettings(), structure.get());
    CWaerme plain;
    EXPECT_EQ(plain.m_nUeberdruckEingabe, 1) << "without settings the active document's structure counts";
    document.structure = nullptr;
    CWaerme alone;
    EXPECT_EQ(alone.m_nUeberdruckEingabe, 0);
}

// A range whose two ends are equal counts as no range, so even -5 passes.
TEST_F(WaermeTest, EqualMinimumAndMaximumAreNeverChecked) {
    CWaerme w;
    w.m_dFeuBr.SetValue(-5.0);  // fire opening: no limits
    w.m_dQfE.SetValue(-5.0);    // the set-value column is not validated
    EXPECT_TRUE(w.m_dFeuBr.Check(nullptr, nullptr).empty());
    EXPECT_TRUE(w.m_dQfE.Check(nullptr, nullptr).empty());
    // The counterpart: oxygen has a real range from 1 to 21, so 22 is reported through the second
    // argument of Check.
    w.m_dO2VL.SetValue(22.0);
    int failed = 0;
    w.m_dO2VL.Check(nullptr, &failed);
    EXPECT_EQ(failed, 1);
}

// One case: the fuel number written into the given cache row and the kind chosen, with the code
// and name expected from the two together.
struct ArtFall {
    int row;  // fuel cache row: 0 fuel 0, 1 fuel 6, 2 fuel 11
    int brstnr;
    int art;
    int code;
    const char* text;
};

// HeatTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second testing::Test base.
class WaermeArt : public HeatTest, public ::testing::WithParamInterface<ArtFall> {};

TEST_P(WaermeArt, KindCodeAndName) {
    const ArtFall& c = GetParam();
    // Overwrites the fuel number in the cache, so that one row can stand for several fuels. The
    // heat generator selects a fuel by row index, not by this number.
    BrennstoffDaten().rows[static_cast<std::size_t>(c.row)].BRSTNR = c.brstnr;
    CWaerme w;
    w.m_Brennstoff.SetValue(c.row);
    w.m_Art.SetValue(c.art);
    EXPECT_EQ(w.GetArtCode(), c.code);
    EXPECT_EQ(w.GetArtText(), c.text);
}

// Code 99 does not fix the name: it comes with "unbekannt", with "automatisch beschickt" for fuel
// 12 and with an empty text for fuel 17. With fuel number 5 the kind decides, 3 giving code 7 and
// 4 giving code 8.
INSTANTIATE_TEST_SUITE_P(Brennstoffe, WaermeArt,
                         ::testing::Values(ArtFall{0, 0, 0, 10, "Spezialkessel"}, ArtFall{0, 4, 1, 99, "unbekannt"},
                                           ArtFall{0, 1, 0, 4, "Raumheizer"}, ArtFall{0, 3, 1, 5, "Vorratsheizer"},
                                           ArtFall{0, 5, 3, 7, "Umlaufwasserheizer"},
                                           ArtFall{0, 5, 4, 8, "Durchlaufwasserheizer"},
                                           ArtFall{0, 1, 5, 9, "Gasheizkessel"}, ArtFall{0, 1, 6, 99, "unbekannt"},
                                           ArtFall{1, 6, 0, 3, "Ölofen"}, ArtFall{1, 10, 2, 99, "unbekannt"},
                                           ArtFall{2, 11, 0, 1, "Kohleofen"}, ArtFall{2, 16, 1, 2, "Kaminofen"},
                                           ArtFall{2, 12, 2, 99, "automatisch beschickt"},
                                           ArtFall{2, 17, 0, 99, ""}));

TEST_F(WaermeTest, FuelClassesAndLoadMassFlow) {
    CWaerme w;
    w.m_Brennstoff.SetValue(0);  // fuel 0
    EXPECT_TRUE(w.IsBrennstoffGruppeA());
    EXPECT_EQ(w.TestBrennstoffTyp(), 0);
    EXPECT_EQ(w.GetAtmo(), 7);
    w.m_Brennstoff.SetValue(1);  // fuel 6
    EXPECT_FALSE(w.IsBrennstoffGruppeA());
    EXPECT_EQ(w.TestBrennstoffTyp(), 1);
    // The fuel is unchanged here; the kind alone turns the type from 1 to 0.
    w.m_Art.SetValue(1);
    EXPECT_EQ(w.TestBrennstoffTyp(), 0);
    w.m_Brennstoff.SetValue(2);  // fuel 11
    EXPECT_TRUE(w.IsBrennstoffGruppeA());

    w.m_dMVL.SetValue(0.03);
    w.m_dMTL.SetValue(0.01);
    w.m_dME.SetValue(0.02);
    // The argument selects the load: 1 reads m_dMVL, 3 reads m_dMTL, and 0x80 matches neither and
    // gives 0.
    EXPECT_DOUBLE_EQ(w.GetLastWert(1), 0.03);
    EXPECT_DOUBLE_EQ(w.GetLastWert(3), 0.01);
    EXPECT_DOUBLE_EQ(w.GetLastWert(0x80), 0.0);
    // Once the set value is active, load 1 returns m_dME, 0.02, in place of the full load's 0.03.
    w.m_EinstellwertAktiv.SetValue(1);
    EXPECT_DOUBLE_EQ(w.GetLastWert(1), 0.02);
}

// The result is 1 as soon as a load that counts has a draught that is not negative. Full load
// counts in each case, part load only when it is allowed, which is why the 2.0 has no effect at
// first.
TEST_F(WaermeTest, NegativePressureOperation) {
    CWaerme w;
    w.m_dPwVL.SetValue(-5.0);
    w.m_dPwTL.SetValue(2.0);
    EXPECT_EQ(w.IsUnterdruck(), 0);
    w.m_TeillastErlaubt.SetValue(1);
    EXPECT_EQ(w.IsUnterdruck(), 1);
    w.m_dPwTL.SetValue(-1.0);
    EXPECT_EQ(w.IsUnterdruck(), 0);
    // Part load is at -1 and cannot cause the result, so this shows that a full load draught of
    // exactly 0 already gives 1.
    w.m_dPwVL.SetValue(0.0);
    EXPECT_EQ(w.IsUnterdruck(), 1);
}

// The source gets values that differ from the defaults throughout. Otherwise a field that CopyFrom
// leaves out would look the same as one it copies.
TEST_F(WaermeTest, CopyTakesEverythingButTheCalculationLinks) {
    CWaerme a(structure.get());
    a.m_Hersteller.SetValue("Firma");
    a.m_dQnVL.SetValue(24.0);
    a.m_dQnVL.SetState(2);
    a.m_dQnVL.SetUnit(Unit::Ps);
    a.m_Brennstoff.SetValue(2);
    a.m_nFeuerungEingabe = 1;
    a.m_nInDatenbank = 0;
    a.m_nReserviert = 9;
    a.m_strWeiterText1 = "eins";
    a.m_dWert107 = 1.5;
    a.m_Zeta.m_Entries[0].m_Count.SetValue(2);
    a.m_Kennlinie.GetSatz(1).m_dFaktor[6].SetValue(11.0);
    a.m_CalcMassenstrom.m_dDampfmenge.SetValue(800.0);
    a.SetStatus(1);
    a.m_nNummer = 2;
    a.m_nSubNummer = 3;
    // This flag, m_dWeiterWert and the set pressure below are changed only to show that the copy
    // keeps its own defaults of 1, 0 and 10.
    a.m_nInBetrieb = 0;
    a.m_dWeiterWert.SetValue(4.0);
    a.m_NebenLuft.m_dEinstelldruck.SetValue(33.0);
    for (int set = 0; set < 2; ++set) {
        for (int i = 0; i < 2; ++i) {
            auto record = std::make_unique<CRechnen>(structure->GetGrunddaten());
            // Gives each record a value of its own: the second record of the second list holds
            // 0.01 * 2 + 1 = 1.02, so swapped lists or records would be noticed.
            record->m_dMassenstrom = 0.01 * (i + 1) + set;
            a.GetSchritte(set).push_back(std::move(record));
        }
    }
    a.SetLetzterSchritt(1);

    CWaerme b;
    b.CopyFrom(a);
    EXPECT_EQ(b.m_Hersteller.GetValue(), "Firma");
    EXPECT_DOUBLE_EQ(b.m_dQnVL.GetValue(), 24.0);
    EXPECT_EQ(b.m_dQnVL.GetState(), 2);
    EXPECT_EQ(b.m_dQnVL.GetUnit(), Unit::Ps);
    EXPECT_EQ(b.m_Brennstoff.GetValue(), 2);
    EXPECT_EQ(b.m_nFeuerungEingabe, 1);
    EXPECT_EQ(b.m_nInDatenbank, 0);
    EXPECT_EQ(b.m_nReserviert, 9);
    EXPECT_EQ(b.m_strWeiterText1, "eins");
    EXPECT_DOUBLE_EQ(b.m_dWert107, 1.5);
    EXPECT_EQ(b.m_Zeta.m_Entries[0].m_Count.GetValue(), 2);
    EXPECT_DOUBLE_EQ(b.m_Kennlinie.GetSatz(1).m_dFaktor[6].GetValue(), 11.0);
    EXPECT_DOUBLE_EQ(b.m_CalcMassenstrom.m_dDampfmenge.GetValue(), 800.0);
    EXPECT_EQ(b.GetStatus(), 1);
    EXPECT_EQ(b.GetSettings(), structure.get());
    EXPECT_EQ(b.m_nNummer, 2);
    EXPECT_EQ(b.m_nSubNummer, 3);
    EXPECT_EQ(b.GetLetzterSchritt(), 1);
    // Not copied.
    EXPECT_EQ(b.m_nInBetrieb, 1);
    EXPECT_DOUBLE_EQ(b.m_dWeiterWert.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(b.m_NebenLuft.m_dEinstelldruck.GetValue(), 10.0);
    // Equal although three fields were left out of the copy, so IsEqual does not look at those
    // either.
    EXPECT_TRUE(b.IsEqual(a));

    // The step records are copies of their own.
    ASSERT_EQ(b.GetSchritte(0).size(), 2u);
    // Fatal if it fails, because the next line indexes the second record of this list.
    ASSERT_EQ(b.GetSchritte(1).size(), 2u);
    EXPECT_DOUBLE_EQ(b.GetSchritte(1)[1]->m_dMassenstrom, 1.02);
    EXPECT_NE(b.GetSchritte(0)[0].get(), a.GetSchritte(0)[0].get());
    // The records are duplicated, but the base data they point to stays shared with the structure.
    EXPECT_EQ(b.GetSchritte(0)[0]->GetGrunddaten(), structure->GetGrunddaten());
    // Changing a record and shortening a list in the copy must leave the source untouched; this
    // would fail if records or lists were shared.
    b.GetSchritte(0)[0]->m_dMassenstrom = 5.0;
    b.GetSchritte(1).pop_back();
    EXPECT_DOUBLE_EQ(a.GetSchritte(0)[0]->m_dMassenstrom, 0.01);
    EXPECT_EQ(a.GetSchritte(1).size(), 2u);
}

TEST_F(WaermeTest, EqualityLooksAtValuesFlagsAndParts) {
    CWaerme a;
    CWaerme b;
    EXPECT_TRUE(a.IsEqual(b));
    // Applies one change to a fresh copy and tells whether IsEqual notices it. Starting anew each
    // time keeps changes from adding up, so each line below tests a single field.
    auto differs = [&](auto change) {
        CWaerme c;
        c.CopyFrom(a);
        change(c);
        return !c.IsEqual(a);
    };
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_dTwTL.SetValue(1.0); }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_Typ.SetValue("X"); }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_StandardKessel.SetValue(1); }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_nO2Eingabe = 1; }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_nWeiterInt = 3; }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_strWeiterText1 = "x"; }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.SetStatus(2); }));
    // 0 differs from the initial -1, so having a first step is not the same as having none.
    EXPECT_TRUE(differs([](CWaerme& c) { c.SetLetzterSchritt(0); }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_Zeta.m_Entries[1].m_Count.SetValue(1); }));
    EXPECT_TRUE(differs([](CWaerme& c) { c.m_CalcMassenstrom.m_dHeizwert.SetValue(3.0); }));
    // State and unit are no part of equality; neither are the texts kept aside.
    EXPECT_FALSE(differs([](CWaerme& c) { c.m_dQnVL.SetState(2); }));
    EXPECT_FALSE(differs([](CWaerme& c) { c.m_strWeiterText2 = "x"; }));
    // This flag is copied by CopyFrom but not compared, so the two do not cover the same fields.
    EXPECT_FALSE(differs([](CWaerme& c) { c.m_nInDatenbank = 0; }));
}

}  // namespace
}  // namespace kestrel::test
