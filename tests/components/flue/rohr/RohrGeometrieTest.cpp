// Geometry, ring gap and air layer, the ambient temperature, the presets and
// the state access of the pipe section.

#include "components/flue/Querschnitt.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/strings/StringTable.h"
#include "tests/components/flue/rohr/RohrTestEnv.h"

#include <cmath>
#include <stdexcept>

namespace kestrel::test {
namespace {

// Adds a helper to RohrTest that builds a pipe inside a shaft with a single call.
class RohrGeometrieTest : public RohrTest {
protected:
    // Takes the outer shape with its diameter and two widths, then the same for the inner pipe,
    // then t for m_dDicke1. The insulation m_dDicke2 and the air routing stay as NewRohr leaves
    // them, so tests that need them set them afterwards.
    std::unique_ptr<CTestRohr> Ring(int outerShape, double D, double W1, double W2, int innerShape, double d, double w1,
                                   double w2, double t) {
        auto r = NewRohr();
        r->m_nQFormAussen.SetValue(outerShape);
        r->m_dDurchmesserAussen.SetValue(D);
        r->m_dWeite1Aussen.SetValue(W1);
        r->m_dWeite2Aussen.SetValue(W2);
        r->m_nQForm.SetValue(innerShape);
        r->m_dDurchmesser.SetValue(d);
        r->m_dWeite1.SetValue(w1);
        r->m_dWeite2.SetValue(w2);
        r->m_dDicke1.SetValue(t);
        return r;
    }
};

// The gap is half of what remains of the outer size after the inner size and twice Dicke1. In a
// round shaft a square or rectangle counts with its diagonal and an oval with its longer width.
TEST_F(RohrGeometrieTest, RingGapByOuterAndInnerShape) {
    using namespace QForm;
    // Sizes that a shape does not use are mostly 0. In a rectangular shaft the widths pair by
    // position, not by size: 0.30 and 0.25 around an oval of 0.1 and 0.2 leave 0.20 and 0.05, and
    // the smaller one counts. The shape numbers 7 and 9 check that an unknown shape, inside or
    // outside, gives 0.
    const struct {
        int outer;
        double D, W1, W2;
        int inner;
        double d, w1, w2, gap;
    } cases[] = {
        {kRund, 0.20, 0, 0, kRund, 0.13, 0, 0, 0.034},  // the round shaft of 0.20 m with a pipe of 0.13 m
        {kRund, 0.30, 0, 0, kQuadrat, 0.1, 0.1, 0, (0.30 - std::sqrt(0.02) - 0.002) / 2},
        {kRund, 0.30, 0, 0, kRechteck, 0, 0.1, 0.2, (0.30 - std::sqrt(0.05) - 0.002) / 2},
        {kRund, 0.30, 0, 0, kOval, 0, 0.1, 0.2, (0.30 - 0.2 - 0.002) / 2},
        {kQuadrat, 0, 0.25, 0, kRund, 0.13, 0, 0, (0.25 - 0.13 - 0.002) / 2},
        {kQuadrat, 0, 0.25, 0, kQuadrat, 0.12, 0.12, 0, (0.25 - 0.12 - 0.002) / 2},
        {kQuadrat, 0, 0.25, 0, kRechteck, 0, 0.1, 0.15, (0.25 - 0.15 - 0.002) / 2},
        {kRechteck, 0, 0.30, 0.25, kRund, 0.13, 0, 0, (0.25 - 0.13 - 0.002) / 2},
        {kOval, 0, 0.30, 0.25, kQuadrat, 0.12, 0.12, 0, (0.25 - 0.12 - 0.002) / 2},
        {kRechteck, 0, 0.30, 0.25, kRechteck, 0, 0.2, 0.1, (0.10 - 0.002) / 2},
        {kRechteck, 0, 0.30, 0.25, kOval, 0, 0.1, 0.2, (0.05 - 0.002) / 2},
        {kRund, 0.30, 0, 0, 7, 0.1, 0, 0, 0.0},
        {9, 0.30, 0, 0, kRund, 0.1, 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        // Dicke1 is 0.001 on both sides, hence the 0.002 in the expected values: (0.20 - 0.13 -
        // 0.002) / 2 = 0.034.
        auto r = Ring(c.outer, c.D, c.W1, c.W2, c.inner, c.d, c.w1, c.w2, 0.001);
        EXPECT_NEAR(r->CalcRingspalt(), c.gap, 1e-12) << c.outer << "/" << c.inner;
    }
}

TEST_F(RohrGeometrieTest, ATrouserPieceCountsTheInnerSizeTwiceInAChimney) {
    // With this value the inner size of 0.13 enters as 0.26, so the gap is 0.069 instead of 0.134.
    aufbau.hosenstueck = 2;
    auto r = Ring(QForm::kRund, 0.40, 0, 0, QForm::kRund, 0.13, 0, 0, 0.001);
    EXPECT_NEAR(r->CalcRingspalt(), (0.40 - 0.26 - 0.002) / 2, 1e-12);
    // Not with the structure's ring-gap item set, and never in a connecting piece.
    aufbau.ringspalt = 1;
    EXPECT_NEAR(r->CalcRingspalt(), (0.40 - 0.13 - 0.002) / 2, 1e-12);
    // The item goes back to 0 before the section becomes a connecting piece, so that the flag
    // alone explains the larger gap.
    aufbau.ringspalt = 0;
    r->m_bIstVerbindung = 1;
    EXPECT_NEAR(r->CalcRingspalt(), (0.40 - 0.13 - 0.002) / 2, 1e-12);
}

// All sizes here are exact in binary, so the gap is exactly 0.125 and the boundary can be tested
// with equality.
TEST_F(RohrGeometrieTest, TheInnerPipeFitsUpToAGapOfExactlyTheInsulation) {
    auto r = Ring(QForm::kRund, 0.5, 0, 0, QForm::kRund, 0.25, 0, 0, 0.0);  // gap 0.125
    // The first attribute, 1100 here and 1101 below, is the number by which the check reports the
    // item at fault.
    r->m_dDurchmesser.SetAttributes(1100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    r->m_dWeite1.SetAttributes(1101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    std::string text = "vorher\r\n";
    std::vector<int> ids;
    int flag = 0;
    // Insulation equal to the gap still fits: the text stays, and neither the flag nor the list is
    // touched.
    r->m_dDicke2.SetValue(0.125);
    EXPECT_EQ(r->CheckInnenrohrInSchacht(text, &ids, &flag), "vorher\r\n");
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(ids.empty());
    // One thousandth more than the gap is too much: the message is appended to the text passed in,
    // the flag is set and the diameter is reported.
    r->m_dDicke2.SetValue(0.126);
    EXPECT_EQ(r->CheckInnenrohrInSchacht(text, &ids, &flag), "vorher\r\nInnenrohr paßt nicht in den Schacht !!\r\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(ids, std::vector<int>{1100});
    // With a square pipe the check reports the width instead of the diameter. The diagonal of 0.25
    // is about 0.354, which leaves a gap of about 0.073, less than the 0.126 of insulation.
    r->m_nQForm.SetValue(QForm::kQuadrat);
    r->m_dWeite1.SetValue(0.25);
    // The flag pointer may be null, and the list is extended rather than replaced: 1100 from the
    // call before stays in front.
    r->CheckInnenrohrInSchacht(text, &ids, nullptr);
    EXPECT_EQ(ids, (std::vector<int>{1100, 1101}));
}

TEST_F(RohrGeometrieTest, AirGeometryLayerFourAndWallThickness) {
    // Has to be declared before the guard that refers to it, so that it is destroyed after the
    // guard.
    FakeWdwQuelle quelle;
    quelle.materialien[40] = {"Luftschicht", true};
    ScopedWdwMaterialSource guard(quelle);

    auto r = Ring(QForm::kRund, 0.20, 0, 0, QForm::kRund, 0.13, 0, 0, 0.001);
    // A return of 1 does not mean that something was computed; the empty layer name in the next
    // check shows that the wall was left alone.
    EXPECT_EQ(r->UpdateLuftGeometrie(), 1) << "without air routing nothing to do";
    EXPECT_EQ(r->m_Wdw.Schicht(3).m_strName.GetValue(), "");

    r->m_nLuftFuehrung = 3;
    // The gap of 0.034 less 0.014 of insulation leaves an air layer of 0.020.
    r->m_dDicke2.SetValue(0.014);
    EXPECT_EQ(r->UpdateLuftGeometrie(), 1);
    // Index 3 is the fourth layer. The reference is kept, so the later checks see what further
    // calls do to the same layer.
    const SCHICHT& luft = r->m_Wdw.Schicht(3);
    EXPECT_EQ(luft.m_strName.GetValue(), "Luftschicht");
    EXPECT_NEAR(luft.m_dDicke.GetValue(), 0.020, 1e-12);
    EXPECT_EQ(luft.m_bLuft, 1);
    EXPECT_NEAR(r->m_dWandstaerke.GetValue(), (0.20 - 0.13) / 2, 1e-12) << "shaft wall 0";
    // With routing 2 the thickness is 0.001 + 0.014 = 0.015; the shaft wall of 0.05 is set to show
    // that it does not enter.
    r->m_nLuftFuehrung = 2;
    r->m_dWandstaerkeAussen.SetValue(0.05);
    r->UpdateLuftGeometrie();
    EXPECT_NEAR(r->m_dWandstaerke.GetValue(), 0.015, 1e-12) << "Dicke1 + Dicke2";
    // Group 6 marks a wall described by its layers. The 0.3 fits none of the sums above, so an
    // overwrite would be noticed.
    r->m_nWdwGruppe.SetValue(6);
    r->m_dWandstaerke.SetValue(0.3);
    r->UpdateLuftGeometrie();
    EXPECT_EQ(r->m_dWandstaerke.GetValue(), 0.3) << "a wall from its layers keeps its thickness";

    // The pipe with its insulation does not fit: 0, and the air layer is left alone.
    r->m_dDicke2.SetValue(0.05);
    // The insulation of 0.05 exceeds the gap of 0.034, so the call reports failure before it
    // writes the layer.
    EXPECT_EQ(r->UpdateLuftGeometrie(), 0);
    EXPECT_NEAR(luft.m_dDicke.GetValue(), 0.020, 1e-12);
    // Called directly, the layer is written even without room: 0.034 - 0.05 is negative, and the
    // thickness becomes 0 instead of -0.016.
    r->SetLuftschicht();
    EXPECT_EQ(luft.m_dDicke.GetValue(), 0.0);
}

TEST_F(RohrGeometrieTest, SetGeometrieComputesTheInnerValuesAndTakesTheOuterWithAnAirRouting) {
    auto r = NewRohr();
    // The wall thickness has to be there before SetGeometrie, which is not given it but needs it
    // for the outer hydraulic diameter.
    r->m_dWandstaerke.SetValue(0.01);
    EXPECT_TRUE(r->SetGeometrie(0.2, 0, 0, QForm::kRund, 0.3, 0.1, 0.1, QForm::kQuadrat));
    QuerschnittWerte q;
    // The expected values come from the shared cross-section function with the same thickness, so
    // exact equality can be asked for.
    CrossSectionGeometry(0.2, 0, 0, 0.01, QForm::kRund, q);
    EXPECT_EQ(r->m_dFlaeche.GetValue(), q.flaeche);
    EXPECT_EQ(r->m_dUmfang.GetValue(), q.umfang);
    EXPECT_EQ(r->m_dDhAussen.GetValue(), q.dhAussen);
    // Without an air routing the outer sizes handed in are dropped.
    EXPECT_EQ(r->m_dDurchmesserAussen.GetValue(), 0.0);
    // The same call with a routing now stores the outer shape and sizes.
    r->m_nLuftFuehrung = 1;
    r->SetGeometrie(0.2, 0, 0, QForm::kRund, 0.3, 0.1, 0.1, QForm::kQuadrat);
    EXPECT_EQ(r->m_dDurchmesserAussen.GetValue(), 0.3);
    EXPECT_EQ(r->m_nQFormAussen.GetValue(), QForm::kQuadrat);
    EXPECT_EQ(r->m_dWeite2Aussen.GetValue(), 0.1);
}

TEST_F(RohrGeometrieTest, TheDuctGetsTheAnnularGap) {
    auto r = Ring(QForm::kRund, 0.20, 0, 0, QForm::kRund, 0.13, 0, 0, 0.001);
    // Without a duct there is nothing to update, and the call returns null instead of creating
    // one.
    EXPECT_EQ(r->UpdateLuftKanal(), nullptr);
    r->CreateVerbLuft(&aufbau);
    r->m_dDicke2.SetValue(0.004);
    r->m_dLaenge.SetValue(6.0);
    r->m_dFlaecheAussen.SetValue(0.0314);
    r->m_dUmfangAussenrohr.SetValue(0.628);
    r->m_dRauigkeitAussen.SetValue(0.001);
    // Differs from the 0.001 of the other roughness so that the check on the duct shows which of
    // the two it took.
    r->m_dRauigkeitSchacht.SetValue(0.003);
    CVerbLuft* duct = r->UpdateLuftKanal();
    ASSERT_EQ(duct, r->GetVerbLuft());
    double ai = 0, ui = 0, dh = 0;
    // The pipe with its layers: 0.13 + 2 x (0.001 + 0.004) = 0.14. The widths of 0 grow by the
    // same 0.01.
    CalcQuerschnitt(0.14, 0.01, 0.01, QForm::kRund, ai, ui, dh);
    EXPECT_EQ(duct->m_Laenge.GetValue(), 6.0);
    EXPECT_EQ(duct->m_Rauigkeit.GetValue(), 0.003);
    // The duct's area is the shaft area less that of the insulated pipe.
    EXPECT_DOUBLE_EQ(duct->m_Flaeche.GetValue(), 0.0314 - ai);
    // The perimeters are added, not subtracted, because air in the gap touches both the shaft and
    // the pipe. The hydraulic diameter below is then four times the area over this sum.
    EXPECT_DOUBLE_EQ(duct->m_Umfang.GetValue(), 0.628 + ui);
    EXPECT_DOUBLE_EQ(duct->m_Durchmesser.GetValue(), 4 * (0.0314 - ai) / (0.628 + ui));
    // Only a concentric section refreshes the duct before it hands its value on.
    duct->m_Flaeche.SetValue(1.0);
    EXPECT_EQ(r->GetLuftWert(), 1.0);
    r->m_nLuftFuehrung = 3;
    EXPECT_DOUBLE_EQ(r->GetLuftWert(), 0.0314 - ai);
}

// Starts without a profile, so the first check has to come before the file is written. The second
// check then turns true and the last one changes nothing but the routing.
TEST_F(RohrGeometrieTest, GapSegmentsOnlyWithTheSwitchOffAndAThickWall) {
    auto r = NewRohr();
    r->m_nLuftFuehrung = 3;
    EXPECT_FALSE(r->CheckRingspaltWdw()) << "\"Global\"/\"RingSpalt\" is 1 by default";
    WriteMainProfile("[Global]\nRingSpalt=0\n[WDW]\nGrenzWDW=0.1\n");
    r->m_dDurchmesser.SetValue(0.2);
    r->m_Wdw.Schicht(0).m_dDicke.SetValue(0.05);
    // Both flags are cleared and the resistance is entered directly. Its 0.5 lies above the 0.1
    // that the profile sets as the limit.
    r->m_Wdw.Schicht(0).m_bLambda = 0;
    r->m_Wdw.Schicht(0).m_bNeuBerechnen = 0;
    r->m_Wdw.Schicht(0).m_dWdw.SetValue(0.5);
    EXPECT_TRUE(r->CheckRingspaltWdw());
    // Everything else still qualifies; the routing alone now refuses the gap segments.
    r->m_nLuftFuehrung = 2;
    EXPECT_FALSE(r->CheckRingspaltWdw());
}

// Fixture with one section of 10 m and a different temperature for each zone, so that a result
// shows which zones went into it and with what weight.
class UmgebungTest : public RohrTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the lines below use aufbau and its plant data.
        RohrTest::SetUp();
        CGrunddaten& g = *aufbau.grunddaten;
        // All three entries get the same values, so a result does not depend on which one is read.
        for (std::size_t c = 0; c < 3; ++c) {
            g.m_dTuh[c].SetValue(20.0);   // warm
            g.m_dTub[c].SetValue(18.0);   // installation room, the rest
            g.m_dTuu[c].SetValue(5.0);    // cold
            g.m_dTuuF[c].SetValue(5.0);   // cold of a long gap-ventilated part
            g.m_dTuo[c].SetValue(-5.0);   // outlet, the open air
            g.m_dTul[c].SetValue(-10.0);  // open air of a short gap-ventilated part
        }
        r = NewRohr();
        r->m_dLaenge.SetValue(10.0);
        // Open, cold and warm shares make 60 per cent; the remaining 40 fall to the installation
        // room.
        r->m_dAnteilFreien.SetValue(20.0);
        r->m_dAnteilKalt.SetValue(30.0);
        r->m_dAnteilWarm.SetValue(10.0);
    }
    // Sets the lengths only. They decide whether a lower limit applies, while the weights still
    // come from the shares set in SetUp.
    void Laengen(double kalt, double frei, double ueber) {
        r->m_dLaengeKalt.SetValue(kalt);
        r->m_dLaengeFreien.SetValue(frei);
        r->m_dLaengeUeberSchacht.SetValue(ueber);
    }
    std::unique_ptr<CTestRohr> r;
};

// Worked out: (720 + 150 + 200 - 100) / 100 = 9.7.
TEST_F(UmgebungTest, SharesWeighTheZonesAndTheRestTakesFortyPerCent) {
    Laengen(2.0, 1.0, 0.0);  // 3 m of 10: no floor
    const double expected = (40 * 18.0 + 30 * 5.0 + 10 * 20.0 + 20 * -5.0) / 100;
    EXPECT_DOUBLE_EQ(r->CalcUmgebungstemperatur(), expected);
    EXPECT_DOUBLE_EQ(r->m_dUmgebungstemperatur.GetValue(), expected);
    // With the flag set the call answers -1 even though 9.7 has just been stored.
    EXPECT_EQ(r->GetUmgebungsTemperatur(1), -1.0);
    // A stored 0 counts as not yet computed: with the flag the call leaves it alone, and with 0 as
    // the argument it computes the value on demand.
    r->m_dUmgebungstemperatur.SetValue(0.0);
    EXPECT_EQ(r->GetUmgebungsTemperatur(1), -1.0);
    EXPECT_EQ(r->m_dUmgebungstemperatur.GetValue(), 0.0) << "the flag computes nothing";
    EXPECT_DOUBLE_EQ(r->GetUmgebungsTemperatur(0), expected);
}

// The sum of the cold, open and above-shaft lengths is held against the total of 10 m. A short
// exposed part raises the result to a lower limit; a longer one leaves the weighted mean.
TEST_F(UmgebungTest, FloorsByAirRouting) {
    const double weighted = (40 * 18.0 + 30 * 5.0 + 10 * 20.0 + 20 * -5.0) / 100;     // 9.7
    // Same weights, but the open air counts with the -10 of a short gap-ventilated part instead of
    // -5, which lowers the mean by 1.
    const double gapOpen = (40 * 18.0 + 30 * 5.0 + 10 * 20.0 + 20 * -10.0) / 100;     // 8.7
    // The rows sit on both sides of each limit: 2.5 m against 3 m without a routing, 5 m against
    // 5.5 m with routing 2.
    const struct {
        int routing;
        double kalt, frei, ueber, expected;
    } cases[] = {
        {0, 1.5, 1.0, 0.0, 15.0},     // 2.5 m of 10 m: at least 15
        {0, 2.0, 1.0, 0.0, weighted},
        {1, 1.0, 0.5, 1.0, 15.0},     // the length above the shaft counts
        {2, 3.0, 2.0, 0.0, 15.0},     // 5 m: at least 15
        {2, 3.0, 2.5, 0.0, weighted},
        {3, 3.0, 2.0, 0.0, gapOpen},  // at least 0 only
    };
    for (const auto& c : cases) {
        r->m_nLuftFuehrung = c.routing;
        Laengen(c.kalt, c.frei, c.ueber);
        EXPECT_DOUBLE_EQ(r->CalcUmgebungstemperatur(), c.expected) << c.routing << " " << c.kalt + c.frei + c.ueber;
    }
    // A concentric section in a cold place: 0 at least.
    for (std::size_t c = 0; c < 3; ++c) aufbau.grunddaten->m_dTub[c].SetValue(-30.0);
    // The colder room gives (-1200 + 150 + 200 - 200) / 100 = -10.5, which the lower limit turns
    // into 0. This comes after the loop because the changed plant data would upset its expected
    // values.
    r->m_nLuftFuehrung = 3;
    Laengen(3.0, 2.0, 0.0);
    EXPECT_EQ(r->CalcUmgebungstemperatur(), 0.0);
    // Above 5 m no limit applies with routing 2, so the mean of -9.5 stays negative.
    r->m_nLuftFuehrung = 2;
    Laengen(3.0, 2.5, 0.0);
    EXPECT_LT(r->CalcUmgebungstemperatur(), 0.0);
}

// SetDefault is handed one of the section's own items and finds the source of its preset by which
// item it is.
TEST_F(RohrTest, PresetsFromTheConstructionListsAndTheStructure) {
    auto r = NewRohr();
    r->m_dLaenge.SetValue(8.0);
    // The effective height takes the section's length, and the state marks it as a preset rather
    // than an entry.
    r->SetDefault(r->m_dWirksameHoehe);
    EXPECT_EQ(r->m_dWirksameHoehe.GetValue(), 8.0);
    EXPECT_EQ(r->m_dWirksameHoehe.GetState(), kStatePreset);
    r->m_dDurchmesserVorgabe = 0.15;
    r->SetDefault(r->m_dDurchmesser);
    EXPECT_EQ(r->m_dDurchmesser.GetValue(), 0.15);

    // An entered value has to survive when no construction entry is selected.
    r->m_dRauigkeit.SetValue(0.002);
    r->SetDefault(r->m_dRauigkeit);
    EXPECT_EQ(r->m_dRauigkeit.GetValue(), 0.002) << "no entry selected";
    // The second list's values are larger by 1, so each result below shows which list it came
    // from: 0.001 is the first, 1.001 the second.
    for (std::size_t list : {0u, 1u}) {
        auto b = std::make_unique<CBauart>();
        b->m_dWert1 = 0.04 + static_cast<double>(list);
        b->m_dWert3 = 0.001 + static_cast<double>(list);
        r->m_Bauarten[list].push_back(std::move(b));
        // Index 0 selects the entry just added; without a valid index the presets above would
        // leave the items alone.
        r->m_nSchichtIndex[list] = 0;
    }
    r->SetDefault(r->m_dRauigkeit);
    EXPECT_EQ(r->m_dRauigkeit.GetValue(), 0.001);
    // The outer roughness reads the first list, while the outer wall thickness and the shaft
    // roughness read the second.
    r->SetDefault(r->m_dRauigkeitAussen);
    EXPECT_EQ(r->m_dRauigkeitAussen.GetValue(), 0.001);
    r->SetDefault(r->m_dWandstaerkeAussen);
    EXPECT_EQ(r->m_dWandstaerkeAussen.GetValue(), 1.04);
    r->SetDefault(r->m_dRauigkeitSchacht);
    EXPECT_EQ(r->m_dRauigkeitSchacht.GetValue(), 1.001);
    r->m_bSchichtSatz[1] = 0;
    // Reset to 0 so that a preset taken in spite of the flag would show as 1.001.
    r->m_dRauigkeitSchacht.SetValue(0.0);
    r->SetDefault(r->m_dRauigkeitSchacht);
    EXPECT_EQ(r->m_dRauigkeitSchacht.GetValue(), 0.0) << "the second flag is off";

    r->SetDefault(r->m_dLaengeFreien);
    EXPECT_EQ(r->m_dLaengeFreien.GetValue(), 0.0);
    // With this placement the whole section lies in the open. Asking for the share also writes the
    // length: 100 per cent and the full 8 m.
    aufbau.platzierung = 1;
    r->SetDefault(r->m_dAnteilFreien);
    EXPECT_EQ(r->m_dLaengeFreien.GetValue(), 8.0);
    EXPECT_EQ(r->m_dAnteilFreien.GetValue(), 100.0);
    EXPECT_EQ(r->m_dAnteilFreien.GetState(), kStatePreset);
}

// --- State access ---------------------------------------------------------------------

TEST_F(RohrTest, ANewSectionHasNoStates) {
    auto r = NewRohr();
    EXPECT_EQ(r->GetSchrittFlag(0, true), 0);
    // The outputs start at values other than the expected ones, so a getter that returns without
    // writing them is caught.
    double out = 5.0;
    EXPECT_FALSE(r->GetRechenWert(true, 0, 1, &out));
    EXPECT_EQ(out, 0.0);
    // A new section has no result: the not-found values, no fault.
    EXPECT_EQ(r->GetSchrittErgebnis(0), -1.0);
    double a = 5, b = 5, c = 5, d = 5;
    short row = 0;
    r->GetTg(0, &row, &a, &b, &c, &d);
    EXPECT_EQ(a, 0.0);
    // Without a state there is nowhere to add the loss, and the call has to pass quietly.
    EXPECT_NO_THROW(r->AddDruckverlust(0, 1.0));
    double pg = 5, factor = 5, diff = 5;
    EXPECT_EQ(r->NimmGeschwindigkeitsdruck(0, &pg, &factor, &diff), 0.0);
    EXPECT_EQ(pg, 0.0);
    double loss = 5;
    r->EntferneAbzweigVerlust(0, &loss);
    EXPECT_EQ(loss, 0.0);
    double w = 1, wMin = 1;
    r->GetAbschnittWerte(0, &row, &w, &wMin);
    EXPECT_EQ(w, 0.0);
    EXPECT_EQ(wMin, 0.0);
}

// Set 1 and set 0 get different temperatures, 120 and 110, so a getter that mixes up the two lists
// is caught. The first argument of GetRechenWert picks the list, true for set 1.
TEST_F(RohrTest, StateValuesOfAStep) {
    auto r = NewRohr();
    CRohr::AddRechnen(r->Zustaende1());
    CRohr::AddRechnen(r->Zustaende0());
    // The last-step index has to match the one state in each list.
    r->m_nLetzterSchritt = 0;
    CRechnen& s1 = *r->Zustaende1()[0];
    CRechnen& s0 = *r->Zustaende0()[0];
    s1.m_dTo.SetValue(120.0);
    s0.m_dTo.SetValue(110.0);
    s0.m_dWAus.SetValue(2.0);
    s0.m_dRhoAus.SetValue(0.9);
    s0.m_dMassenstrom = 0.02;
    s0.m_dR.SetValue(290.0);
    s0.m_dW.SetValue(1.5);
    s0.m_dRho.SetValue(0.8);
    s0.m_dPH.SetValue(30.0);
    s0.m_dPRges.SetValue(12.0);
    s0.m_dCp.SetValue(1100.0);
    s0.m_dPwLuft = 4.0;
    s0.m_bReMin = 1;
    // In the order of the type numbers, starting at 1. Type 8 is not a stored value but a
    // difference: 30 - 12 = 18.
    const double expected[] = {110.0, 2.0, 0.9, 0.02, 290.0, 1.5, 0.8, 18.0, 1100.0, 4.0};
    for (int type = 1; type <= 10; ++type) {
        double out = 0;
        EXPECT_TRUE(r->GetRechenWert(false, 0, type, &out)) << type;
        EXPECT_DOUBLE_EQ(out, expected[type - 1]) << type;
    }
    double out = 7;
    // A type past the last known one is refused.
    EXPECT_FALSE(r->GetRechenWert(false, 0, 11, &out));
    EXPECT_TRUE(r->GetRechenWert(true, 0, 1, &out));
    EXPECT_EQ(out, 120.0);
    // Only the set-0 state had its flag set, so the two calls have to differ.
    EXPECT_EQ(r->GetSchrittFlag(0, false), 1);
    EXPECT_EQ(r->GetSchrittFlag(0, true), 0);

    // Minimum velocity: 0.1 below the chosen occupancies, else by the area.
    r->m_nNummer = 2;
    r->m_dFlaeche.SetValue(0.04);
    // Section number 2 lies below 3 occupancies, so the minimum is the fixed 0.1. The row handed
    // out is the number less one.
    aufbau.belegungen = 3;
    short row = 0;
    double w = 0, wMin = 0;
    r->GetAbschnittWerte(0, &row, &w, &wMin);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(w, 1.5);
    EXPECT_EQ(wMin, 0.1);
    // Number 2 is no longer below 2, so the area decides: 4.0 is 0.04 times 100, and 0.5 x 4^0.25
    // is about 0.707.
    aufbau.belegungen = 2;
    r->GetAbschnittWerte(0, &row, &w, &wMin);
    EXPECT_DOUBLE_EQ(wMin, 0.5 * std::pow(4.0, 0.25));

    // Head helpers on the set-0 state.
    double pg = 0, factor = 0, diff = 0;
    s0.m_dPG.SetValue(3.0);
    s0.m_dPR.SetValue(5.0);
    s0.SetGrunddaten(aufbau.grunddaten.get());
    // Takes the velocity pressure out of the state: the 3.0 is handed to the caller and the stored
    // value becomes 0. The difference is 1.5 x 5 - 30 = -22.5.
    r->NimmGeschwindigkeitsdruck(0, &pg, &factor, &diff);
    EXPECT_EQ(pg, 3.0);
    EXPECT_EQ(factor, 1.5);
    EXPECT_EQ(s0.m_dPG.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(diff, 1.5 * 5.0 - 30.0);
    // The total is rebuilt from the parts: 1.5 x 7 = 10.5, whatever the 12 entered above.
    r->AddDruckverlust(0, 2.0);
    EXPECT_EQ(s0.m_dPR.GetValue(), 7.0);
    EXPECT_DOUBLE_EQ(s0.m_dPRges.GetValue(), 7.5 + 3.0);
    // The velocity pressure enters here without the factor: 10.5 - 1 = 9.5, not 1.5 x 6 = 9.
    r->AddGeschwindigkeitsdruck(0, -1.0);
    EXPECT_EQ(s0.m_dPG.GetValue(), -1.0);
    EXPECT_DOUBLE_EQ(s0.m_dPRges.GetValue(), 9.5);
    // The 9 has to be overwritten even though there is nothing to remove.
    double p = 9;
    r->EntferneAbzweigVerlust(0, &p);
    EXPECT_EQ(p, 0.0) << "no branch entry";
    r->m_Zeta.m_Entries[2].m_nType = ZetaTyp::kAbzweig;
    r->m_Zeta.m_Entries[2].m_Zeta.SetValue(0.5);
    // The loss follows from zeta and the step's density and velocity, 0.5 x 0.8 x 2.25 / 2 = 0.45.
    // It is handed out and taken off the friction value, which falls from 7 to 6.55.
    r->EntferneAbzweigVerlust(0, &p);
    EXPECT_DOUBLE_EQ(p, 0.5 * 0.8 * 1.5 * 1.5 / 2);
    EXPECT_DOUBLE_EQ(s0.m_dPR.GetValue(), 7.0 - p);
}

TEST_F(RohrTest, DewPointLimitOfAStep) {
    auto r = NewRohr();
    CRohr::AddRechnen(r->Zustaende1());
    CRohr::AddRechnen(r->Zustaende0());
    r->m_nNummer = 1;
    // These go into set 1 while the set-0 state stays as created, so the values below have to come
    // from set 1.
    r->Zustaende1()[0]->m_dTiob.SetValue(60.0);
    r->Zustaende1()[0]->m_dTaupunkt.SetValue(45.0);
    r->Zustaende1()[0]->m_dTaupunktZuschlag.SetValue(5.0);
    short row = -1;
    double a = 0, b = 0, c = 1, d = 1;
    r->GetTg(0, &row, &a, &b, &c, &d);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(a, 60.0);
    // Dew point plus its supplement, 45 + 5.
    EXPECT_EQ(b, 50.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(d, 0.0);
    // Moist operation drops the limit to 0, although the dew point is still stored.
    aufbau.feucht = true;
    r->GetTg(0, &row, &a, &b, &c, &d);
    EXPECT_EQ(b, 0.0);
    // Construction type 62 takes "Global"/"TgVelar" unless it is -99.
    r->m_Wdw.Schicht(0).m_nBauartNr = 62;
    r->GetTg(0, &row, &a, &b, &c, &d);
    EXPECT_EQ(b, 0.0);
    // The profile is written after the section exists and still takes effect on the next call. The
    // value stands even though moist operation is still on.
    WriteMainProfile("[Global]\nTgVelar=33.5\n");
    r->GetTg(0, &row, &a, &b, &c, &d);
    EXPECT_EQ(b, 33.5);
}

// The two lists carry different marks, 0 to 2 and 10 to 12, so the checks show which state went
// and that both lists lost the same step.
TEST_F(RohrTest, StepsAreRemovedFromBothLists) {
    auto r = NewRohr();
    for (int i = 0; i < 3; ++i) {
        CRohr::AddRechnen(r->Zustaende1());
        CRohr::AddRechnen(r->Zustaende0());
        r->Zustaende1().back()->m_dTiob.SetValue(i);
        r->Zustaende0().back()->m_dTiob.SetValue(10 + i);
    }
    r->m_nLetzterSchritt = 2;
    r->RemoveStep(5);
    EXPECT_EQ(r->m_nLetzterSchritt, 2) << "above the last step nothing happens";
    // Removing the first step moves the others down: set 1 then holds 1 and 2, set 0 holds 11 and
    // 12.
    r->RemoveStep(0);
    EXPECT_EQ(r->m_nLetzterSchritt, 1);
    EXPECT_EQ(r->GetSchrittErgebnis(0), 1.0);
    EXPECT_EQ(r->Zustaende0()[1]->m_dTiob.GetValue(), 12.0);
    // The index and both list sizes have to fall together, or a later access by step would miss
    // its state.
    r->RemoveLastStep();
    EXPECT_EQ(r->m_nLetzterSchritt, 0);
    EXPECT_EQ(r->Zustaende1().size(), 1u);
    EXPECT_EQ(r->Zustaende0().size(), 1u);
}

TEST_F(RohrTest, ModuleOperationsOnTheStoredData) {
    auto r = NewRohr();
    r->m_dFlaeche.SetValue(0.05);
    // A negative argument stands for the section's own area.
    r->SetQuerschnittNach(-1.0);
    EXPECT_EQ(r->m_dQuerschnittNach, 0.05);
    r->SetQuerschnittNach(0.07);
    EXPECT_EQ(r->m_dQuerschnittNach, 0.07);

    r->m_dLaenge.SetValue(4.0);
    r->m_dLaengeUeberSchacht.SetValue(1.0);
    // The length includes the part above the shaft: 4 + 1 + 2 = 7. Further additions accumulate.
    r->AddLaenge(2.0);
    EXPECT_EQ(r->GetLaenge(), 7.0);
    r->AddLaenge(1.0);
    EXPECT_EQ(r->GetLaenge(), 8.0);
    // Drops the 3 m added, while the part above the shaft stays: 4 + 1 = 5.
    r->ResetLaenge();
    EXPECT_EQ(r->GetLaenge(), 5.0);

    int index = -1;
    EXPECT_EQ(r->FindAbzweigZeta(&index), 0);
    // Without a branch the index is still written, as 7, so callers have to go by the return
    // value.
    EXPECT_EQ(index, 7);
    r->m_Zeta.m_Entries[5].m_nType = ZetaTyp::kAbzweig;
    EXPECT_EQ(r->FindAbzweigZeta(&index), 1);
    EXPECT_EQ(index, 5);

    r->m_Zeta.m_InletKind.SetValue(1);
    r->m_Zeta.m_InletZeta.SetValue(0.3);
    r->m_Zeta.m_InletAngle.SetValue(45.0);
    int kind = 2;
    double zeta = 0.9, angle = 30.0;
    // A swap through the same variables: the values passed in go to the outlet, and the section's
    // inlet values come back in their place.
    r->ExchangeState(&kind, &zeta, &angle);
    EXPECT_EQ(r->m_Zeta.m_OutletKind.GetValue(), 2);
    EXPECT_EQ(r->m_Zeta.m_OutletZeta.GetValue(), 0.9);
    EXPECT_EQ(r->m_Zeta.m_OutletAngle.GetValue(), 30.0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(zeta, 0.3);
    EXPECT_EQ(angle, 45.0);

    // The inlet angle handed along the tree, or the profile's once.
    double preset = 70.0;
    r->ReadPreset(&preset);
    EXPECT_EQ(preset, 70.0) << "no inlet";
    r->m_bHatEintritt = 1;
    // The angle is used up: the section takes the 70, and the caller's variable becomes 0 so that
    // the next section does not get it as well.
    r->ReadPreset(&preset);
    EXPECT_EQ(r->m_dEintrittsWinkel.GetValue(), 70.0);
    EXPECT_EQ(preset, 0.0);
    // The flag works once. The call hands out the profile's angle, 60 here with no profile
    // written, and clears the flag.
    r->m_bPresetAusProfil = 1;
    r->ReadPreset(&preset);
    EXPECT_EQ(preset, 60.0);
    EXPECT_EQ(r->m_bPresetAusProfil, 0);

    double d = 0, w1 = 0, w2 = 0, dOut = -1, w1Out = -1, w2Out = -1;
    // Without a valid status the call refuses. The -1 in the outer variables marks them as
    // untouched until a routing is set.
    EXPECT_FALSE(r->GetAbmessungen(&d, &w1, &w2, nullptr, &dOut, &w1Out, &w2Out, nullptr));
    r->SetStatus(kStatusValid);
    r->m_dDurchmesser.SetValue(0.15);
    r->m_dDurchmesserAussen.SetValue(0.25);
    EXPECT_TRUE(r->GetAbmessungen(&d, &w1, &w2, nullptr, &dOut, &w1Out, &w2Out, nullptr));
    EXPECT_EQ(d, 0.15);
    EXPECT_EQ(dOut, -1.0) << "outer sizes only with an air routing";
    r->m_nLuftFuehrung = 1;
    r->GetAbmessungen(&d, &w1, &w2, nullptr, &dOut, &w1Out, &w2Out, nullptr);
    EXPECT_EQ(dOut, 0.25);
}

TEST_F(RohrTest, SupplementOnlyForFullyWarmSectionsAboveTheOccupancies) {
    auto r = NewRohr();
    r->m_dLaenge.SetValue(3.0);
    r->m_nNummer = 1;
    aufbau.belegungen = 2;
    // Number 1 of 2 occupancies with no cold length: the supplement is not taken.
    r->SetZuschlag(4.0);
    EXPECT_EQ(r->m_dZuschlag, 0.0);
    // A cold part over the full 3 m lets the supplement through with the same number.
    r->m_dLaengeKalt.SetValue(3.0);
    r->SetZuschlag(4.0);
    EXPECT_EQ(r->m_dZuschlag, 4.0);
    r->m_dLaengeKalt.SetValue(0.0);
    // With no cold length again, the number alone decides: 2 is not below 2, so the new value is
    // stored.
    r->m_nNummer = 2;
    r->SetZuschlag(5.0);
    EXPECT_EQ(r->m_dZuschlag, 5.0);
}

}  // namespace
}  // namespace kestrel::test
