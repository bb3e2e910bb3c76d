/*
 * Tests a wall of five layers: how materials and construction types fill it, how conductivity and
 * resistance follow temperature and thickness, and how these add up to the resistance of the wall.
 * Data reaches the wall through a registered material source, here tables in memory, and lookups
 * that fail are collected as data gaps. A calculation expands the layers into working records and
 * brings results back into the layers they came from. Tests that set layer values by hand clear
 * m_bNeuBerechnen before calculating, so that those numbers are used. The last tests cover
 * editing, validation, copying and archives.
 */
#include "calc/wdw/Wdw.h"

#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "tests/calc/support/PhysikTestEnv.h"
#include "tests/calc/support/WdwTabellen.h"

#include <cmath>
#include <map>

namespace kestrel::test::physik {
namespace {

constexpr int kStahl = 1;         // one row: lambda 50
constexpr int kDaemmung = 2;      // rows at 100, 200, 300 degC without thickness
constexpr int kLuft = 3;          // air layer
constexpr int kSchamotte = 4;     // rows by temperature and thickness
constexpr int kUeberzaehlig = 5;  // 25 rows
constexpr int kBlech = 6;         // R given: WLZ 0

class WdwTest : public PhysikTest {
protected:
    // Fills the tables that the already registered `source` serves. The base SetUp also makes the
    // class-wide limits of the wall be read anew, so no test sees the profile of another.
    void SetUp() override {
        PhysikTest::SetUp();
        source.materialien = {{kStahl, {"Edelstahl", false}},     {kDaemmung, {"Mineralwolle", false}},
                            {kLuft, {"Luftschicht", true}},      {kSchamotte, {"Schamotte", false}},
                            {kUeberzaehlig, {"Viele Zeilen", false}}, {kBlech, {"Blech", false}}};
        // Column order of a row: thickness, resistance R, conductivity lambda, temperature. A 0 in
        // a column means that the row gives no such value.
        source.kennwerte[kStahl] = {{0.0, 0.0, 50.0, 20.0}};
        source.kennwerte[kDaemmung] = {{0.0, 0.5, 0.04, 100.0}, {0.0, 0.4, 0.05, 200.0}, {0.0, 0.3, 0.07, 300.0}};
        // Air rows carry R only; their conductivity stays 0.
        source.kennwerte[kLuft] = {{0.0, 0.17, 0.0, 20.0}, {0.0, 0.15, 0.0, 200.0}};
        // Groups at 40 and 200 degC, thicknesses 10 to 50 mm.
        std::vector<WdwKennwert> schamotte;
        // Ten rows, sorted by temperature and then thickness. R is ten times lambda throughout: at
        // 200 degC and 30 mm, R = 2.2 and lambda = 0.22.
        for (double temp : {40.0, 200.0})
            for (int i = 0; i < 5; ++i)
                schamotte.push_back({0.01 * (i + 1), (temp == 40.0 ? 1.0 : 2.0) + 0.1 * i,
                                     (temp == 40.0 ? 0.10 : 0.20) + 0.01 * i, temp});
        source.kennwerte[kSchamotte] = schamotte;
        std::vector<WdwKennwert> many;
        // Row i has temperature 10 * (i + 1), so the twentieth, the last one a layer can hold,
        // lies at 200 degC and the dropped ones reach 250.
        for (int i = 0; i < 25; ++i) many.push_back({0.0, 0.1 * i, 0.2 * i, 10.0 * (i + 1)});
        source.kennwerte[kUeberzaehlig] = many;
        source.kennwerte[kBlech] = {{0.0, 0.02, 0.0, 0.0}};

        // Gives its R directly and has no layers of its own, so it fills a layer like a plain
        // material.
        WdwBauart plain;
        plain.bezeichnung = "Schamotte-Schornstein";
        plain.wa = 0.05;
        plain.wdw = 0.12;
        plain.sysnr = 17;
        plain.rauhigkeit = 0.002;
        source.bauarten.push_back(plain);

        // Concentric type: inner pipe, air gap and outer pipe. The three roughness values differ
        // so that a mix-up of the output arguments is noticed.
        WdwBauart las;
        las.bezeichnung = "k-LAS Edelstahl";
        las.sysnr = 42;
        las.lasHl = true;
        las.rauhigkeit = 0.001;
        las.rausen = 0.003;
        las.rschacht = 0.005;
        las.wdwCalc = true;
        las.s = {kStahl, kLuft, kStahl, 0, 0};
        las.w = {0.001, 0.03, 0.001, 0.0, 0.0};
        source.bauarten.push_back(las);

        WdwBauart layered;  // computed from its layers, with the air gap of the product
        layered.bezeichnung = "Mehrschalig";
        layered.sysnr = 77;
        layered.wdwCalc = true;
        layered.wa = 0.2;
        layered.s = {kStahl, kDaemmung, kStahl, kLuft, kStahl};
        layered.w = {0.001, 0.03, 0.001, 0.02, 0.001};
        source.bauarten.push_back(layered);
        // For an inner width of 0.15 the product is 0.28 wide outside. The air gap is derived from
        // this instead of from the 0.02 in the layer list.
        source.aussenweiten[77] = {0.15, 0.28};

        WdwBauart broken;  // a material that does not exist
        broken.bezeichnung = "Defekt";
        broken.sysnr = 88;
        broken.wdwCalc = true;
        broken.s = {kStahl, 99, 0, 0, 0};
        broken.w = {0.001, 0.04, 0.0, 0.0, 0.0};
        source.bauarten.push_back(broken);
    }

    WdwTabellen source;
    // Declared after `source`, so it is destroyed first and the tables outlive their registration.
    ScopedWdwMaterialSource guard{source};
};

TEST_F(WdwTest, EmptyWallAndItsAttributes) {
    CWdw w;
    EXPECT_EQ(w.GetStatus(), kStatusNotValidated);
    EXPECT_EQ(w.m_bKonzentrisch, 0);
    for (int i = 0; i < CWdw::kSchichten; ++i) {
        const SCHICHT& s = w.Schicht(i);
        EXPECT_EQ(s.m_dDicke.GetID(), 1088 + i);
        // Conductivity and resistance share one ID per layer, since m_bLambda decides which of the
        // two is given. An ID such as 1095 therefore means layer 3, but not which of the two
        // items.
        EXPECT_EQ(s.m_dLambda.GetID(), 1093 + i);
        EXPECT_EQ(s.m_dWdw.GetID(), 1093 + i);
        EXPECT_EQ(s.m_strName.GetHintID(), i == 0 ? 10768 : 224);
        EXPECT_EQ(s.m_dDicke.GetCapabilities(), i == 0 ? 0x0D : 0x0C);
        EXPECT_EQ(s.m_dDicke.GetMin(), 0.0001);
        EXPECT_EQ(s.m_dDicke.GetMax(), 0.5);
        EXPECT_EQ(s.m_dLambda.GetUnit(), Unit::W_mK);
        EXPECT_EQ(s.m_dWdw.GetMax(), 3.0);
        EXPECT_EQ(s.m_bNeuBerechnen, 1);
        EXPECT_EQ(s.m_bLambda, 1);
        // -1 means no origin. Only working records made from a wall layer carry that layer's index
        // here.
        EXPECT_EQ(s.m_nUrsprung, -1);
    }
}

TEST_F(WdwTest, LimitsAndThicknessUnitAreReadOncePerRun) {
    // The unit is stored under the ID of the first thickness item: 0x0440 is 1088. Layers 2 to 5
    // have no entry of their own.
    WriteMainProfile("[WDW]\nWamax=0.8\nWlzmin=0.01\n0x0440=1283 # 0x0503\n");
    CWdw first;
    EXPECT_EQ(first.Schicht(2).m_dDicke.GetMax(), 0.8);
    EXPECT_EQ(first.Schicht(2).m_dLambda.GetMin(), 0.01);
    EXPECT_EQ(first.Schicht(0).m_dDicke.GetUnit(), Unit::mm);
    WriteMainProfile("[WDW]\nWamax=0.9\n");
    CWdw second;
    // A profile edit has no effect on walls created later in the same run; both walls share the
    // 0.8 read first.
    EXPECT_EQ(second.Schicht(2).m_dDicke.GetMax(), 0.8);  // class-wide, read once
}

// A found material writes name, thickness, state and rows together; a failed lookup returns before
// it touches the layer. The first row supplies the values shown until a temperature is known.
TEST_F(WdwTest, SetLayerMaterialFillsTheLayerOrChangesNothing) {
    CWdw w;
    EXPECT_EQ(w.SetLayerMaterial(1, kDaemmung, 0.04), kWdwGefunden);
    const SCHICHT& s = w.Schicht(1);
    EXPECT_EQ(s.m_strName.GetValue(), "Mineralwolle");
    EXPECT_EQ(s.m_dDicke.GetValue(), 0.04);
    EXPECT_EQ(s.m_dDicke.GetState(), kStatePreset);
    EXPECT_EQ(s.m_bMehrzeilig, 1);
    EXPECT_EQ(s.m_bLuft, 0);
    EXPECT_EQ(s.m_dLambda.GetValue(), 0.04);  // the first row
    EXPECT_EQ(s.m_dWdw.GetValue(), 0.5);
    EXPECT_EQ(s.m_bLambda, 1);
    EXPECT_EQ(s.m_dLambda.GetState(), kStateResult);  // TEMP of the first row is not 0
    EXPECT_EQ(s.m_Kennwerte[2].dTemp, 300.0);
    // Rows beyond those the material has are zero, so leftovers of an earlier material cannot take
    // part in the interpolation.
    EXPECT_EQ(s.m_Kennwerte[3].dTemp, 0.0);

    EXPECT_EQ(w.SetLayerMaterial(2, kBlech, 0.002), kWdwGefunden);
    EXPECT_EQ(w.Schicht(2).m_bLambda, 0);  // WLZ 0: given by R
    EXPECT_EQ(w.Schicht(2).m_dWdw.GetState(), kStatePreset);  // TEMP 0
    EXPECT_EQ(w.Schicht(2).m_bMehrzeilig, 0);

    // The 0.5 must not arrive either: layer 2 keeps the name and the thickness of the insulation.
    EXPECT_EQ(w.SetLayerMaterial(1, 99, 0.5), kWdwNichtGefunden);
    EXPECT_EQ(w.Schicht(1).m_strName.GetValue(), "Mineralwolle");
    EXPECT_EQ(w.Schicht(1).m_dDicke.GetValue(), 0.04);
    ASSERT_EQ(w.GetDatenluecken().size(), 1u);
    EXPECT_EQ(w.GetDatenluecken()[0], (WdwDatenluecke{WdwDatenluecke::Art::MaterialFehlt, 99, 0}));
    // Number 0 stands for no material and is not a gap. Number 99 is one, but it was already
    // reported above, so the list keeps its single entry.
    EXPECT_EQ(w.CreateLayer(0, 0.1), nullptr);
    EXPECT_EQ(w.CreateLayer(99, 0.1), nullptr);
    EXPECT_EQ(w.GetDatenluecken().size(), 1u);  // each gap once
    auto layer = w.CreateLayer(kLuft, 0.03);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->m_bLuft, 1);
}

// A layer has room for 20 rows. Loading a longer material still succeeds; the surplus is dropped
// and a gap records the full count of 25.
TEST_F(WdwTest, CharacteristicRowsBeyondTwentyAreLeftOutAndReported) {
    CWdw w;
    ASSERT_EQ(w.SetLayerMaterial(0, kUeberzaehlig, 0.1), kWdwGefunden);
    const SCHICHT& s = w.Schicht(0);
    EXPECT_EQ(s.m_Kennwerte[19].dTemp, 200.0);
    EXPECT_EQ(s.m_Kennwerte[19].dWlz, 0.2 * 19);
    ASSERT_EQ(w.GetDatenluecken().size(), 1u);
    const WdwDatenluecke& gap = w.GetDatenluecken()[0];
    EXPECT_EQ(gap.art, WdwDatenluecke::Art::KennwerteUeberzaehlig);
    EXPECT_EQ(gap.nummer, kUeberzaehlig);
    EXPECT_EQ(gap.anzahl, 25);
    EXPECT_EQ(BeschreibeDatenluecke(gap), "Material 5 hat 25 Kennwertzeilen; nur die ersten 20 werden verwendet.");
    // The interpolation stays inside the kept rows.
    CWdw::InterpolateLayer(w.Schicht(0), 500.0);
    // 500 degC is above all rows, so the last kept one applies: 0.2 * 19 = 3.8 at 200 degC.
    EXPECT_EQ(s.m_dLambda.GetValue(), 0.2 * 19);
}

TEST_F(WdwTest, InterpolationBetweenTemperatureRows) {
    struct Case {
        double t;
        double lambda;
        double r;
    };
    // For 230 degC the share is (230 - 200) / 100 = 0.3, so lambda = 0.05 + 0.3 * 0.02 = 0.056 and
    // R = 0.4 - 0.3 * 0.1 = 0.37. Outside the rows the nearest one is taken; there is no
    // extrapolation.
    const Case cases[] = {
        {250.0, 0.06, 0.35},   // halfway between the 200 and the 300 row
        {230.0, 0.056, 0.37},  // rounded to three decimals
        {50.0, 0.04, 0.5},     // below the rows: the 100 row
        {100.0, 0.04, 0.5},
        {200.0, 0.05, 0.4},
        {400.0, 0.07, 0.3},    // above: the 300 row
    };
    for (const Case& c : cases) {
        CWdw w;
        w.SetLayerMaterial(0, kDaemmung, 0.05);
        CWdw::InterpolateLayer(w.Schicht(0), c.t);
        EXPECT_NEAR(w.Schicht(0).m_dLambda.GetValue(), c.lambda, 1e-12) << c.t;
        EXPECT_NEAR(w.Schicht(0).m_dWdw.GetValue(), c.r, 1e-12) << c.t;
    }
    // One row: the values never change.
    CWdw w;
    w.SetLayerMaterial(0, kStahl, 0.001);
    // With a single row its temperature of 20 degC plays no part, so the value holds below and far
    // above it.
    for (double t : {-20.0, 100.0, 600.0}) {
        CWdw::InterpolateLayer(w.Schicht(0), t);
        EXPECT_EQ(w.Schicht(0).m_dLambda.GetValue(), 50.0);
    }
}

TEST_F(WdwTest, AirLayerResistanceByTemperatureAndThickness) {
    struct Case {
        double thickness;
        double t;
        double r;
    };
    // The expected values are not those of the table: at 20 degC the row says 0.17, yet a 20 mm
    // gap gives 0.161. At 100 degC the result no longer changes between 50 and 80 mm.
    const Case cases[] = {{0.03, 100.0, 0.104}, {0.05, 100.0, 0.100}, {0.08, 100.0, 0.100}, {0.02, 20.0, 0.161}};
    for (const Case& c : cases) {
        CWdw w;
        w.SetLayerMaterial(3, kLuft, c.thickness);
        // Planted to show that an air layer has its conductivity reset to 0; only R describes it.
        w.Schicht(3).m_dLambda.SetValue(9.0);
        CWdw::InterpolateLayer(w.Schicht(3), c.t);
        EXPECT_NEAR(w.Schicht(3).m_dWdw.GetValue(), c.r, 1e-12) << c.thickness << " " << c.t;
        EXPECT_EQ(w.Schicht(3).m_dLambda.GetValue(), 0.0);
    }
}

TEST_F(WdwTest, InterpolationByTemperatureAndThickness) {
    // Group 40 degC: lambda 0.10 .. 0.14 for 10 .. 50 mm; group 200 degC: 0.20 .. 0.24.
    struct Case {
        double t;
        double d;
        double lambda;
        double r;
    };
    // Trace of 120 degC and 24 mm: 0.4 of the way from 20 to 30 mm gives 0.114 in the 40 degC
    // group and 0.214 in the 200 degC group. Then (120 - 40) / 160 = 0.5 between the groups gives
    // 0.164. Outside 40 to 200 degC a single group is used.
    const Case cases[] = {
        {20.0, 0.01, 0.11, 1.1},    // up to 10 mm: the thick row (first above d) of the upper group
        {20.0, 0.06, 0.14, 1.4},    // from 50 mm: the thin row
        {250.0, 0.06, 0.24, 2.4},   // from 200 degC: the lower group
        {250.0, 0.01, 0.21, 2.1},
        {120.0, 0.06, 0.19, 1.9},   // between 40 and 200: linear in T
        {20.0, 0.024, 0.114, 1.14}, // linear in d within the group
        {300.0, 0.024, 0.214, 2.14},
        {120.0, 0.024, 0.164, 1.64}, // in d within both groups, then in T
        {20.0, 0.008, 0.0, 0.0},     // thinner than 10 mm
    };
    for (const Case& c : cases) {
        CWdw w;
        // The thickness has to be in the layer before interpolating, as it selects the rows here.
        w.SetLayerMaterial(1, kSchamotte, c.d);
        CWdw::InterpolateLayer(w.Schicht(1), c.t);
        EXPECT_NEAR(w.Schicht(1).m_dLambda.GetValue(), c.lambda, 1e-12) << c.t << " " << c.d;
        EXPECT_NEAR(w.Schicht(1).m_dWdw.GetValue(), c.r, 1e-12) << c.t << " " << c.d;
    }
}

TEST_F(WdwTest, ConstructionTypeIntoALayer) {
    CWdw w;
    double rough = 0, second = 0, shaft = 0;
    // Argument order differs between the loaders: this one takes the layer first and the table
    // record second, while those by number and by name take the key first and the layer second.
    // The last argument asks for concentric treatment.
    EXPECT_EQ(w.LoadFromBauart(0, 0, rough, second, shaft, 0), kWdwGefunden);
    const SCHICHT& s = w.Schicht(0);
    EXPECT_EQ(s.m_strName.GetValue(), "Schamotte-Schornstein");
    EXPECT_EQ(s.m_dDicke.GetValue(), 0.05);
    EXPECT_EQ(s.m_dWdw.GetValue(), 0.12);
    EXPECT_EQ(s.m_dWdw.GetState(), kStatePreset);
    EXPECT_EQ(s.m_bLambda, 0);
    EXPECT_EQ(s.m_nBauartNr, 17);
    EXPECT_EQ(s.m_bAusBauart, 0);  // no WDWCALC column
    EXPECT_EQ(rough, 0.002);
    // A second or shaft roughness that the type does not give falls back to the first, so callers
    // get a usable value for all three.
    EXPECT_EQ(second, 0.002);  // RAUSEN 0
    EXPECT_EQ(shaft, 0.002);   // no RSCHACHT column

    // The concentric type into one layer when the concentric flag is off.
    EXPECT_TRUE(w.LoadFromBauartBySysNr(42, 0, rough, second, shaft, 0));
    // The type is computed from its layers, so the layer only remembers the number, and its
    // resistance is marked as a result until a calculation fills it.
    EXPECT_EQ(s.m_bAusBauart, 1);
    EXPECT_EQ(s.m_dWdw.GetState(), kStateResult);
    EXPECT_EQ(second, 0.003);
    EXPECT_EQ(shaft, 0.005);
    EXPECT_EQ(w.m_bKonzentrisch, 0);

    EXPECT_FALSE(w.LoadFromBauartByName("gibt es nicht", 0, rough, second, shaft, 0));
    EXPECT_FALSE(w.LoadFromBauartBySysNr(1234, 0, rough, second, shaft, 0));
    // Record 99 lies past the end of the table. Its code 3 is passed on unchanged, and the layer
    // keeps the type loaded last.
    EXPECT_EQ(w.LoadFromBauart(0, 99, rough, second, shaft, 0), 3);  // the table's code
    EXPECT_EQ(s.m_nBauartNr, 42);                                      // unchanged
}

TEST_F(WdwTest, ConcentricTypePutsTheAirGapIntoLayerFourAndTheOuterPipeIntoFive) {
    CWdw w;
    // Filled beforehand so that the empty layer 2 checked below is proof of a reset, not just of a
    // new wall.
    w.SetLayerMaterial(1, kDaemmung, 0.04);  // reset by the concentric type
    double rough = 0, second = 0, shaft = 0;
    EXPECT_TRUE(w.LoadFromBauartByName("k-LAS Edelstahl", 0, rough, second, shaft, 1));
    EXPECT_EQ(w.m_bKonzentrisch, 1);
    EXPECT_EQ(w.Schicht(0).m_strName.GetValue(), "LAS Edelstahl");  // "k-" removed
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetValue(), 0.001);
    EXPECT_EQ(w.Schicht(0).m_nBauartNr, 42);
    EXPECT_EQ(w.Schicht(1).m_strName.GetValue(), "");
    EXPECT_EQ(w.Schicht(1).m_dDicke.GetValue(), 0.0);
    // The position in the wall is fixed by role: the gap sits second in the type but goes to layer
    // 4, and the last pipe goes to layer 5. The gap keeps its material name, while the pipes take
    // the name of the type.
    EXPECT_EQ(w.Schicht(3).m_strName.GetValue(), "Luftschicht");
    EXPECT_EQ(w.Schicht(3).m_bLuft, 1);
    EXPECT_EQ(w.Schicht(3).m_dDicke.GetValue(), 0.03);
    EXPECT_EQ(w.Schicht(4).m_strName.GetValue(), "LAS Edelstahl");
    EXPECT_EQ(w.Schicht(4).m_dDicke.GetValue(), 0.001);
    EXPECT_EQ(w.Schicht(4).m_nBauartNr, 42);
    // The reset clears contents only; IDs, limits and units of the items have to survive it.
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetID(), 1088);  // attributes stay
    EXPECT_EQ(w.Schicht(1).m_dDicke.GetID(), 1089);
}

TEST_F(WdwTest, ConcentricTypeLeavesOutAPairWhoseMaterialIsMissing) {
    WdwBauart las;
    las.bezeichnung = "LAS mit Lücke";
    las.sysnr = 43;
    las.lasHl = true;
    // The second pair refers to a material that does not exist. The gap and the outer pipe behind
    // it must still find layers 4 and 5.
    las.s = {kStahl, 99, kLuft, kBlech, 0};
    las.w = {0.001, 0.02, 0.04, 0.002, 0.0};
    source.bauarten.push_back(las);
    CWdw w;
    double rough = 0, second = 0, shaft = 0;
    // A missing material does not make the load fail. It only shows in the gap list, so callers
    // have to look there.
    ASSERT_TRUE(w.LoadFromBauartBySysNr(43, 0, rough, second, shaft, 1));
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetValue(), 0.001);
    EXPECT_EQ(w.Schicht(1).m_dDicke.GetValue(), 0.0);  // the missing pair takes no layer
    EXPECT_EQ(w.Schicht(3).m_bLuft, 1);
    EXPECT_EQ(w.Schicht(3).m_dDicke.GetValue(), 0.04);
    EXPECT_EQ(w.Schicht(4).m_dDicke.GetValue(), 0.002);  // the outer pipe, not a copy of the air gap
    EXPECT_EQ(w.Schicht(4).m_strName.GetValue(), "LAS mit Lücke");
    ASSERT_EQ(w.GetDatenluecken().size(), 1u);
    EXPECT_EQ(w.GetDatenluecken()[0], (WdwDatenluecke{WdwDatenluecke::Art::MaterialFehlt, 99, 0}));
}

TEST_F(WdwTest, PlaneWallResistanceExcludesTheAirGapForAirRouting) {
    auto wall = [&] {
        auto w = std::make_unique<CWdw>();
        for (int i = 0; i < 5; ++i) {
            SCHICHT& s = w->Schicht(i);
            s.m_bNeuBerechnen = 0;
            // Thicknesses run from 0.02 to 0.10, so each layer has its own resistance and the sum
            // tells which ones were counted.
            s.m_dDicke.SetValue(0.02 * (i + 1));
            s.m_dLambda.SetValue(0.5);
        }
        w->Schicht(3).m_bLuft = 1;
        return w;
    };
    // For kinds 2 and 3 the air layer and the one outside it drop out: 0.6 - 0.16 - 0.2 = 0.24.
    // For kinds 0 and 1 all five count.
    struct Case {
        int kind;
        double expected;
    };
    // R_i = d_i / 0.5: 0.04, 0.08, 0.12, 0.16, 0.2
    for (const Case& c : {Case{0, 0.6}, Case{1, 0.6}, Case{2, 0.24}, Case{3, 0.24}}) {
        auto w = wall();
        EXPECT_EQ(w->CalcThermalResistance(1.0, 100.0, 0.0, c.kind, 8.0, 8.0), 1);
        EXPECT_NEAR(w->GetWdwGesamt(), c.expected, 1e-12) << c.kind;
    }
    // Without a check temperature nothing is computed; the flag tells whether a
    // lambda is computed at calculation time.
    auto w = wall();
    EXPECT_EQ(w->CalcThermalResistance(0.0, 100.0, 0.0, 0, 8.0, 8.0), 0);
    EXPECT_EQ(w->GetWdwGesamt(), 0.0);
    w->Schicht(2).m_dLambda.SetState(kStateResult);
    // Returns 1 although the total stays 0, so the return value alone does not show that a
    // resistance was computed.
    EXPECT_EQ(w->CalcThermalResistance(1.0, 0.0, 0.0, 0, 8.0, 8.0), 1);
    EXPECT_EQ(w->GetWdwGesamt(), 0.0);
}

TEST_F(WdwTest, PlaneWallFollowsTheTemperatureOfTemperatureDependentLayers) {
    CWdw w;
    w.SetLayerMaterial(0, kStahl, 0.001);
    w.SetLayerMaterial(1, kDaemmung, 0.05);
    w.CalcThermalResistance(1.0, 300.0, 0.0, 0, 10.0, 8.0);
    // The insulation sits between the two surface temperatures: its lambda lies
    // between the 100 and the 300 row values and R = d / lambda.
    const SCHICHT& s = w.Schicht(1);
    // The bounds replace an exact number, because the layer temperature depends on the resistance
    // and the resistance on that temperature.
    EXPECT_GT(s.m_dLambda.GetValue(), 0.04);
    EXPECT_LT(s.m_dLambda.GetValue(), 0.07);
    // The total must rest on the same conductivity that is left in the layer: 0.001 / 50 for the
    // steel plus d / lambda for the insulation.
    EXPECT_NEAR(w.GetWdwGesamt(), 0.001 / 50.0 + 0.05 / s.m_dLambda.GetValue(), 1e-12);
}

TEST_F(WdwTest, LayeredWallResistanceOfASection) {
    CWdw w;
    for (int i = 0; i < 2; ++i) {
        w.Schicht(i).m_bNeuBerechnen = 0;
        w.Schicht(i).m_dDicke.SetValue(0.02);
    }
    w.Schicht(0).m_dLambda.SetValue(1.0);
    w.Schicht(1).m_bLambda = 0;
    w.Schicht(1).m_dWdw.SetValue(0.3);
    std::array<CZustandsWert, 5> temperatures;
    // Marker for the check further down: a call without a mean temperature must leave it in place.
    temperatures[0].SetValue(-1.0);
    const double d = 0.2;
    for (int shape : {0, 2}) {
        // The shape enters as a factor on the logarithmic term, 1.1 for shape 2.
        const double y = shape == 2 ? 1.1 : 1.0;
        EXPECT_EQ(w.CalcHeatTransfer(d, 0.0, shape, 0.0, 3.0, 0.0, 0.0, 1.0, 0, temperatures), 1);
        // A layer given by lambda: y * D * ln(Da / Di) / (2 * lambda). For shape 0 this is 0.1 *
        // ln 1.2 = 0.018232, rounded to 0.0182; for shape 2 it is 0.0201.
        const double first = RoundTo(y * d * std::log(0.24 / 0.2) / 2.0, 10000.0);
        // A layer given by R is only referred to the inner diameter: 0.2 * 0.3 / 0.24 = 0.25. No
        // shape factor applies, and rounding is to three decimals instead of four.
        const double second = RoundTo(d * 0.3 / 0.24, 1000.0);
        EXPECT_NEAR(w.GetWdwGesamt(), first + second, 1e-12) << shape;
        EXPECT_NEAR(w.GetDickeGesamt(), 0.04, 1e-12);
        EXPECT_EQ(w.m_dWdwGesamt.GetState(), kStateResult);
        // R of the lambda layer and lambda of the R layer come back into the wall.
        EXPECT_NEAR(w.Schicht(0).m_dWdw.GetValue(), y * 0.2 * std::log(1.2) / 2.0, 1e-12);
        // The reverse formula with R = 0.3 and so 2 * R = 0.6. What goes back into the layer is
        // not rounded; only the shares of the total are.
        EXPECT_NEAR(w.Schicht(1).m_dLambda.GetValue(), y * 0.24 * std::log(0.28 / 0.24) / 0.6, 1e-12);
    }
    // Tm = 0: only the resistances, no temperatures.
    EXPECT_EQ(temperatures[0].GetValue(), -1.0);
    // No diameter: nothing computed.
    EXPECT_EQ(w.CalcHeatTransfer(0.0, 0.0, 0, 100.0, 3.0, 0.0, 90.0, 1.0, 0), 0);
    // After the refused call the total thickness is marked as preset, no longer as a result.
    EXPECT_EQ(w.m_dDickeGesamt.GetState(), kStatePreset);
}

// Which walls the layers can give a resistance: an empty wall or a layer
// with a thickness and no conductivity would make the section divide by zero.
TEST_F(WdwTest, UsableLayers) {
    struct Fall {
        const char* was;
        // A plain function pointer, so the lambdas below cannot capture; they use only the wall
        // and the constants of this file.
        void (*baue)(CWdw&);
        bool nutzbar;
    };
    // One layer with a thickness but no value rejects the whole wall, even next to sound steel. A
    // value without a thickness does not count as a layer.
    const Fall faelle[] = {
        {"empty", [](CWdw&) {}, false},
        {"only a thickness", [](CWdw& w) { w.Schicht(0).m_dDicke.SetValue(0.005); }, false},
        {"a conductivity without thickness", [](CWdw& w) { w.Schicht(0).m_dLambda.SetValue(17.0); }, false},
        {"steel",
         [](CWdw& w) {
             w.Schicht(0).m_dDicke.SetValue(0.005);
             w.Schicht(0).m_dLambda.SetValue(17.0);
         },
         true},
        {"steel and a layer without conductivity",
         [](CWdw& w) {
             w.Schicht(0).m_dDicke.SetValue(0.005);
             w.Schicht(0).m_dLambda.SetValue(17.0);
             w.Schicht(1).m_dDicke.SetValue(0.03);
         },
         false},
        {"a resistance given",
         [](CWdw& w) {
             // Layer 1 may be empty: a single complete layer anywhere is enough.
             w.Schicht(2).m_dDicke.SetValue(0.03);
             w.Schicht(2).m_bLambda = 0;
             w.Schicht(2).m_dWdw.SetValue(0.4);
         },
         true},
        {"rows of a material", [](CWdw& w) { w.SetLayerMaterial(0, kDaemmung, 0.03); }, true},
        {"an air layer", [](CWdw& w) { w.SetLayerMaterial(3, kLuft, 0.02); }, true},
        {"sheet metal by its R", [](CWdw& w) { w.SetLayerMaterial(0, kBlech, 0.001); }, true},
        {"from a construction type",
         [](CWdw& w) {
             // Neither thickness nor conductivity is set. The reference to the type suffices,
             // because its layers are only fetched when the wall is calculated.
             w.Schicht(0).m_bAusBauart = 1;
             w.Schicht(0).m_nBauartNr = 77;
         },
         true},
    };
    for (const Fall& f : faelle) {
        CWdw w;
        f.baue(w);
        EXPECT_EQ(w.HatNutzbareSchichten(), f.nutzbar) << f.was;
    }
}

TEST_F(WdwTest, LayerTemperaturesFallOutwardAndStayInsideTheGivenItems) {
    CWdw w;
    for (int i = 0; i < 3; ++i) {
        w.Schicht(i).m_bNeuBerechnen = 0;
        w.Schicht(i).m_dDicke.SetValue(0.03);
        w.Schicht(i).m_dLambda.SetValue(0.2 + 0.1 * i);
    }
    // Writing has to stop at the end of the passed items, even though the third layer has a
    // temperature too.
    std::array<CZustandsWert, 2> temperatures;  // fewer than the layers
    EXPECT_EQ(w.CalcHeatTransfer(0.2, 0.0, 0, 200.0, 2.0, 0.0, 180.0, 1.0, 0, temperatures), 1);
    // 180 is the value passed in as the inner limit; each further layer has to lie below the one
    // inside it.
    EXPECT_LT(temperatures[0].GetValue(), 180.0);
    EXPECT_LT(temperatures[1].GetValue(), temperatures[0].GetValue());
    EXPECT_GT(temperatures[1].GetValue(), 0.0);
}

TEST_F(WdwTest, AirGapLayersAreLeftOutForAirRoutingThree) {
    auto wall = [] {
        auto w = std::make_unique<CWdw>();
        for (int i = 0; i < 5; ++i) {
            w->Schicht(i).m_bNeuBerechnen = 0;
            w->Schicht(i).m_dDicke.SetValue(0.01);
            w->Schicht(i).m_dLambda.SetValue(0.1);
        }
        w->Schicht(3).m_bLuft = 1;
        w->Schicht(3).m_bLambda = 0;
        w->Schicht(3).m_dWdw.SetValue(0.17);
        return w;
    };
    auto full = wall();
    full->CalcHeatTransfer(0.2, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 0);
    // One working record per wall layer, before anything is left out.
    EXPECT_EQ(full->m_Arbeitsschichten.size(), 5u);
    auto routed = wall();
    routed->CalcHeatTransfer(0.2, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 3);
    EXPECT_EQ(routed->m_Arbeitsschichten.size(), 3u);
    // The skipped gap has its resistance set to 0 in the wall itself, so the 0.17 entered before
    // is gone afterwards.
    EXPECT_EQ(routed->Schicht(3).m_dWdw.GetValue(), 0.0);
    // The gap accounts for about 0.2 * 0.17 / 0.26 = 0.131 and the outer layer for about 0.069. A
    // difference above 0.15 therefore needs both to be missing.
    EXPECT_LT(routed->GetWdwGesamt(), full->GetWdwGesamt() - 0.15);
    // Control: the same wall with layers 4 and 5 emptied by hand must give the same total as
    // leaving them out.
    auto three = wall();
    three->Schicht(3).m_bLuft = 0;
    three->Schicht(3).m_bLambda = 1;
    three->Schicht(4).m_dDicke.SetValue(0.0);
    three->Schicht(3).m_dDicke.SetValue(0.0);
    three->CalcHeatTransfer(0.2, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 3);
    EXPECT_NEAR(routed->GetWdwGesamt(), three->GetWdwGesamt(), 1e-12);
}

TEST_F(WdwTest, LayerFromItsConstructionTypeWithTheProductAirGap) {
    CWdw w;
    SCHICHT& s = w.Schicht(0);
    s.m_bAusBauart = 1;
    s.m_nBauartNr = 77;
    s.m_dDicke.SetValue(0.2);
    // The inner width has to be 0.15 with shape 0, since the table in memory answers for that
    // combination only.
    w.CalcHeatTransfer(0.15, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 0);
    // Five records from the construction type, then the four other layers.
    ASSERT_EQ(w.m_Arbeitsschichten.size(), 9u);
    // Gap = (W1_S - (D + 2 (W1 + W2 + W3))) / 2 = (0.28 - 0.214) / 2
    const double gap = (0.28 - (0.15 + 2 * 0.032)) / 2;
    // The fourth record is the air layer; its 0.02 from the type has been replaced by the computed
    // gap of 0.033.
    EXPECT_NEAR(w.m_Arbeitsschichten[3]->m_dDicke.GetValue(), gap, 1e-12);
    // The layer takes over the sum of its parts, 0.032 + 0.033 + 0.001 = 0.066, in place of the
    // 0.2 entered.
    EXPECT_NEAR(s.m_dDicke.GetValue(), 0.032 + gap + 0.001, 1e-12);
    EXPECT_EQ(s.m_dDicke.GetState(), kStatePreset);
    // Records from the type have no layer to return to and carry -1. Records 5 to 8 carry 1 to 4,
    // the wall layers they stand for, and results find their way back by that index.
    for (std::size_t i = 0; i < w.m_Arbeitsschichten.size(); ++i)
        EXPECT_EQ(w.m_Arbeitsschichten[i]->m_nUrsprung, i < 5 ? -1 : static_cast<int>(i) - 4) << i;

    // Without a product entry the air layer keeps W4.
    source.aussenweiten.clear();
    // The working records are built anew on each call, so the changed table takes effect at once:
    // 0.032 + 0.02 + 0.001 = 0.053.
    w.CalcHeatTransfer(0.15, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 0);
    EXPECT_NEAR(s.m_dDicke.GetValue(), 0.053, 1e-12);
    // A product without an outer width is a normal case and not reported as a gap.
    EXPECT_TRUE(w.GetDatenluecken().empty());
}

TEST_F(WdwTest, MissingConstructionTypeOrMaterialKeepsTheThicknessAndIsReported) {
    CWdw w;
    SCHICHT& s = w.Schicht(0);
    s.m_bAusBauart = 1;
    s.m_nBauartNr = 555;
    s.m_dDicke.SetValue(0.115);
    s.m_dDicke.SetState(kStateUser);
    w.Schicht(1).m_dDicke.SetValue(0.02);
    w.Schicht(1).m_dLambda.SetValue(1.0);
    w.Schicht(1).m_bNeuBerechnen = 0;
    // The call still succeeds, since the remaining layers can be calculated; the missing type is
    // visible in the gap list only.
    EXPECT_EQ(w.CalcHeatTransfer(0.2, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 0), 1);
    // Since there are no parts to sum up, the user's thickness and its state must not be
    // overwritten with 0.
    EXPECT_EQ(s.m_dDicke.GetValue(), 0.115);
    EXPECT_EQ(s.m_dDicke.GetState(), kStateUser);
    EXPECT_EQ(w.m_Arbeitsschichten.size(), 4u);  // layers 2 to 5, nothing for layer 1
    // The records no longer line up with the layers: the first one belongs to layer 2. Index the
    // wall by m_nUrsprung, not by position.
    EXPECT_EQ(w.m_Arbeitsschichten[0]->m_nUrsprung, 1);
    ASSERT_EQ(w.GetDatenluecken().size(), 1u);
    EXPECT_EQ(w.GetDatenluecken()[0], (WdwDatenluecke{WdwDatenluecke::Art::BauartFehlt, 555, 0}));
    w.CalcHeatTransfer(0.2, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 0);
    EXPECT_EQ(w.GetDatenluecken().size(), 1u);  // reported once, not per pass

    // A construction type with a missing material: that layer is left out.
    CWdw v;
    v.Schicht(0).m_bAusBauart = 1;
    v.Schicht(0).m_nBauartNr = 88;
    v.CalcHeatTransfer(0.2, 0.0, 0, 0.0, 3.0, 0.0, 0.0, 1.0, 0);
    EXPECT_EQ(v.m_Arbeitsschichten.size(), 5u);  // the steel record, then layers 2 to 5
    // 0.001 + 0.04: the thickness of the missing material still counts, although it has no record
    // and adds no resistance.
    EXPECT_NEAR(v.Schicht(0).m_dDicke.GetValue(), 0.041, 1e-12);
    ASSERT_EQ(v.GetDatenluecken().size(), 1u);
    EXPECT_EQ(v.GetDatenluecken()[0].art, WdwDatenluecke::Art::MaterialFehlt);
    EXPECT_EQ(v.GetDatenluecken()[0].nummer, 99);
}

TEST_F(WdwTest, WithoutASourceEveryLookupFailsCleanly) {
    SetWdwMaterialSource(nullptr);
    CWdw w;
    double a = 0, b = 0, c = 0;
    // A code of its own, so callers can tell a missing source from a material that was not found.
    EXPECT_EQ(w.SetLayerMaterial(0, kStahl, 0.1), kWdwKeineQuelle);
    EXPECT_EQ(w.LoadFromBauart(0, 0, a, b, c, 0), kWdwKeineQuelle);
    // This loader returns only true or false, so here the two cases look alike.
    EXPECT_FALSE(w.LoadFromBauartBySysNr(17, 0, a, b, c, 0));
    EXPECT_EQ(w.Schicht(0).m_strName.GetValue(), "");
    // Registers the fixture's tables again before its guard is taken down.
    SetWdwMaterialSource(&source);
}

TEST_F(WdwTest, PresetsEditsUnitsAndValidation) {
    CWdw w;
    w.SetLayerMaterial(1, kDaemmung, 0.04);
    w.SetDefault(w.Schicht(1).m_dWdw);  // several rows: computed at calculation time
    EXPECT_EQ(w.Schicht(1).m_dWdw.GetValue(), 0.0);
    EXPECT_EQ(w.Schicht(1).m_dWdw.GetState(), kStateResult);
    w.SetLayerMaterial(2, kStahl, 0.001);
    // A material with one row has a fixed value, so the preset is that row's 50 and not 0 as with
    // several rows.
    w.SetDefault(w.Schicht(2).m_dLambda);
    EXPECT_EQ(w.Schicht(2).m_dLambda.GetValue(), 50.0);
    EXPECT_EQ(w.Schicht(2).m_dLambda.GetState(), kStatePreset);

    double a = 0, b = 0, c = 0;
    w.LoadFromBauartBySysNr(17, 0, a, b, c, 0);  // WA 0.05
    w.Schicht(0).m_dDicke.SetValue(0.05);
    // An edited thickness is compared with the one of the construction type: entering the same
    // number counts as the preset, a different one as user input.
    EXPECT_TRUE(w.OnValueChanged(w.Schicht(0).m_dDicke));
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetState(), kStatePreset);  // equals WA
    w.Schicht(0).m_dDicke.SetValue(0.06);
    EXPECT_TRUE(w.OnValueChanged(w.Schicht(0).m_dDicke));
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetState(), kStateUser);
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetValue(), 0.06);
    EXPECT_TRUE(w.OnValueChanged(w.Schicht(2).m_dLambda));
    EXPECT_EQ(w.Schicht(2).m_dLambda.GetState(), kStateUser);
    // The total is calculated, not entered, so the wall does not treat it as an edit of its own.
    EXPECT_FALSE(w.OnValueChanged(w.m_dWdwGesamt));
    w.SetDefault(w.Schicht(0).m_dDicke);
    EXPECT_EQ(w.Schicht(0).m_dDicke.GetValue(), 0.05);

    w.Schicht(3).m_dDicke.SetUnit(Unit::cm);
    // The unit was changed on layer 4 only. This call spreads it to all five, stores it in the
    // profile under the ID of the first thickness and keeps it for new walls.
    w.OnUnitChanged(w.Schicht(3).m_dDicke);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.Schicht(i).m_dDicke.GetUnit(), Unit::cm);
    EXPECT_NE(ReadFile(CKestrelApp::GetMainProfile()).find("0x0440=1282 # 0x0502"), std::string::npos);
    EXPECT_EQ(CWdw().Schicht(0).m_dDicke.GetUnit(), Unit::cm);  // the class-wide choice

    // Layer 1's thickness always; layers 2 to 5 only when active, with lambda or R.
    CWdw v;
    std::vector<int> failed;
    // True means that something failed; the IDs of the failing items go into the list.
    EXPECT_TRUE(v.Validate(nullptr, &failed));  // layer 1 has no thickness
    EXPECT_EQ(failed, std::vector<int>{1088});
    v.Schicht(0).m_dDicke.SetValue(0.1);
    // Out of range, but layer 3 is not active yet, so the next call must still pass.
    v.Schicht(2).m_dLambda.SetValue(0.0);
    failed.clear();
    EXPECT_FALSE(v.Validate(nullptr, &failed));
    EXPECT_EQ(v.GetStatus(), kStatusValid);
    v.Schicht(2).m_bAktiv = 1;
    v.Schicht(2).m_dDicke.SetValue(0.02);
    std::string message;
    EXPECT_TRUE(v.Validate(&message, &failed));
    // 1093 + 2, the conductivity of layer 3. Its thickness of 0.02 is within the limits and is not
    // listed.
    EXPECT_EQ(failed, std::vector<int>{1095});
    EXPECT_NE(message.find("Wärmeleitzahl:"), std::string::npos) << message;
    // Once the layer is given by R, only R is checked; the conductivity of 0 no longer matters.
    v.Schicht(2).m_bLambda = 0;
    v.Schicht(2).m_dWdw.SetValue(0.5);
    EXPECT_FALSE(v.Validate(nullptr, nullptr));
}

TEST_F(WdwTest, CopyAndComparison) {
    CWdw a;
    a.SetLayerMaterial(1, kDaemmung, 0.04);
    a.Schicht(1).m_bAktiv = 1;
    a.m_bKonzentrisch = 1;
    a.SetStatus(kStatusValid);
    a.m_dWdwGesamt.SetValue(0.7);
    CWdw b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.Schicht(1).m_Kennwerte, a.Schicht(1).m_Kennwerte);
    EXPECT_EQ(b.Schicht(1).m_dLambda.GetState(), kStateResult);
    EXPECT_EQ(b.Schicht(1).m_dDicke.GetID(), 1089);  // own attributes
    EXPECT_EQ(b.m_bKonzentrisch, 1);
    EXPECT_EQ(b.GetWdwGesamt(), 0.7);
    // Activity is copied but left out of the comparison, so switching a layer on or off does not
    // make walls differ.
    b.Schicht(1).m_bAktiv = 0;  // not compared
    EXPECT_TRUE(b.IsEqual(a));
    b.Schicht(1).m_strName.SetValue("Anders");
    EXPECT_TRUE(b.IsDifferent(a));
    // Creation by class name has to work for the wall, which requires its registration under
    // exactly this name.
    auto created = archive::CRuntimeClass::CreateObject("CWdw");
    EXPECT_NE(dynamic_cast<CWdw*>(created.get()), nullptr);
}

// The versions before 118 each lie just below a change of layout: activity from 57, type number
// from 60, concentric flag from 69, origin in a construction type from 74. Fields that a file
// lacks take defaults.
TEST_F(WdwTest, ArchivesOfEveryVersionThreshold) {
    for (int v : {56, 59, 68, 73, 118}) {
        CWdw w;
        LoadFixture(w, "wdw-v" + std::to_string(v) + ".bin", v);
        EXPECT_EQ(w.GetWdwGesamt(), 0.5);
        EXPECT_EQ(w.m_dWdwGesamt.GetState(), kStateResult);
        EXPECT_EQ(w.GetStatus(), kStatusValid);
        EXPECT_EQ(w.m_bKonzentrisch, v >= 69 ? 1 : 0) << v;
        // The stored activity (0, 1, 0, 1, 1) is the exact opposite of what the thicknesses would
        // give (1, 0, 1, 0, 0), so using the wrong source fails in every layer.
        for (int i = 0; i < 5; ++i) {
            const SCHICHT& s = w.Schicht(i);
            EXPECT_EQ(s.m_strName.GetValue(), "Schicht " + std::to_string(i + 1));
            EXPECT_EQ(s.m_dWdw.GetValue(), 2.0 + i);
            EXPECT_EQ(s.m_bMehrzeilig, i % 2);
            EXPECT_EQ(s.m_bLuft, i == 3 ? 1 : 0);
            EXPECT_EQ(s.m_bLambda, 1 - i % 2);
            // Older files: a layer with a thickness is active (0.2 yes, 0 no).
            const int active = v >= 57 ? std::array{0, 1, 0, 1, 1}[static_cast<std::size_t>(i)]
                                       : (std::array{0.2, 0.0, 0.1, 0.0, 0.0}[static_cast<std::size_t>(i)] > 0 ? 1 : 0);
            EXPECT_EQ(s.m_bAktiv, active) << v << " " << i;
            EXPECT_EQ(s.m_nBauartNr, v >= 60 ? 500 + i : 0) << v << " " << i;
            EXPECT_EQ(s.m_bAusBauart, v >= 74 && i == 4 ? 1 : 0) << v << " " << i;
            // The last of the 20 rows, which shows that the full row block was read and the fields
            // after it are not shifted.
            EXPECT_EQ(s.m_Kennwerte[19].dTemp, 190.0 + i);
            EXPECT_EQ(s.m_Kennwerte[7].dSDicke, 0.01 * 7);
        }
    }
    CWdw w;
    LoadFixture(w, "wdw-v118.bin", 118);
    EXPECT_EQ(Store(w), ReadFixture("wdw-v118.bin"));
    CWdw old;
    LoadFixture(old, "wdw-v56.bin", 56);
    // Only the length is compared: the contents differ, because fields missing in version 56 are
    // written with their defaults.
    EXPECT_EQ(Store(old).size(), ReadFixture("wdw-v118.bin").size());  // written in the newest form
}

}  // namespace
}  // namespace kestrel::test::physik
