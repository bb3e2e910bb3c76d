// The table hooks of the calculation on the built tables: the resistance
// catalogue from SONST and the wall materials and construction types from
// MATERIAL, MATKENNW, BAUART and QUERSCHN, used by CZeta and CWdw.

#include "tests/data/DataTestEnv.h"

#include "calc/tables/TableSources.h"
#include "calc/wdw/Wdw.h"
#include "calc/zeta/Zeta.h"
#include "calc/zeta/ZetaKatalog.h"


namespace kestrel::test::data {
namespace {

class TableHooksTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        CWdw::ForgetLimits();
        CZeta::ForgetLimits();
    }
    void TearDown() override {
        m_sources.reset();
        CWdw::ForgetLimits();
        CZeta::ForgetLimits();
        ProgramFolderTest::TearDown();
    }
    CDatenbank& Install() {
        CDatenbank& db = OpenDb();
        m_sources = InstallTableSources(db);
        return db;
    }
    void Uninstall() { m_sources.reset(); }
    IWdwMaterialSource& Source() { return m_sources->WdwSource(); }

private:
    std::unique_ptr<CTableSources> m_sources;
};

// The catalogue reads the "ZETA" lines of SONST once, in table order; the
// resistance sets take their fittings from it by type, name and group.
TEST_F(TableHooksTest, ZetaCatalogueComesFromSonst) {
    Install();
    std::vector<std::string> expected;
    for (const auto& row : SourceRows("SONST"))
        if (row.at("KEY") == "ZETA") expected.push_back(row.at("BEZ") + row.at("WERTE"));
    EXPECT_EQ(CZetaKatalog::Instance().Lines(), expected);

    CZeta set;
    // two fixed 90 degree bends in a connecting piece (mask 9): 2 x 0.30
    const int bends = set.AddCatalogueEntries(23, 90.0, 0, 9, 2, 0, 0.0, "");
    ASSERT_GE(bends, 0);
    EXPECT_EQ(set.m_Entries[bends].m_Name.GetValue(), "Bogen 90°");
    EXPECT_NEAR(set.m_Entries[bends].m_Zeta.GetValue(), 0.60, 1e-12);
    // a 45 degree bend chosen by name: 0.20
    const int named = set.AddCatalogueEntries(19, 0.0, 0, 9, 1, 0, 0.0, "Bogen 45°");
    ASSERT_GE(named, 0);
    EXPECT_NEAR(set.m_Entries[named].m_Zeta.GetValue(), 0.20, 1e-12);
    // a mitre in the chimney (mask 26): table A at 45 degrees, angle 0 to 90
    const int mitre = set.AddCatalogueEntries(ZetaTyp::kKnickA, 45.0, 0, 26, 1, 0, 0.0, "");
    ASSERT_GE(mitre, 0);
    EXPECT_EQ(set.m_Entries[mitre].m_Name.GetValue(), "Knick (Ld/Dh >=30)");
    EXPECT_NEAR(set.m_Entries[mitre].m_Zeta.GetValue(), 0.3, 1e-12);
    EXPECT_EQ(set.m_Entries[mitre].m_nAngleAdjustable, 1);
    EXPECT_DOUBLE_EQ(set.m_Entries[mitre].m_dValue2, 90.0);
    // the chimney's inlet row (group 4) has its own branch line
    const int branch = set.AddCatalogueEntries(ZetaTyp::kAbzweig, 90.0, 0, 4, 1, 0, 0.0, "");
    ASSERT_GE(branch, 0);
    EXPECT_EQ(set.m_Entries[branch].m_Name.GetValue(), "Abzweige");
    // nothing of type 23 among the outlet designs
    CZeta other;
    EXPECT_EQ(other.AddCatalogueEntries(23, 90.0, 0, 32, 1, 0, 0.0, ""), -1);
    // the combustion-air inlet of an air line (mask 193): 0.50
    const int inlet = other.AddCatalogueEntries(28, 0.0, 0, 193, 1, 0, 0.0, "");
    ASSERT_GE(inlet, 0);
    EXPECT_NEAR(other.m_Entries[inlet].m_Zeta.GetValue(), 0.50, 1e-12);

    Uninstall();
    EXPECT_TRUE(CZetaKatalog::Instance().Lines().empty());
}

// A single-shell masonry wall from its construction type (computed from its
// layer, WDWCALC): brick lambda 0.81 from MATKENNW, 0.115 m on a 0.20 m flue.
// By hand: 1/Lambda = D ln((D + 2s)/D) / (2 lambda)
//                   = 0.2 ln(0.43/0.2) / 1.62 = 0.2 * 0.765468 / 1.62 = 0.09450
TEST_F(TableHooksTest, MasonryWallIsComputedFromItsConstructionType) {
    Install();
    CWdw wall;
    double roughness = 0.0, second = 0.0, shaft = 0.0;
    ASSERT_TRUE(wall.LoadFromBauartBySysNr(12, 0, roughness, second, shaft, 0));
    EXPECT_EQ(wall.Schicht(0).m_strName.GetValue(), "Mauerwerk d>=11,5 cm");
    EXPECT_DOUBLE_EQ(wall.Schicht(0).m_dDicke.GetValue(), 0.115);
    EXPECT_EQ(wall.Schicht(0).m_bAusBauart, 1);
    EXPECT_EQ(wall.Schicht(0).m_nBauartNr, 12);
    EXPECT_DOUBLE_EQ(roughness, 0.005);
    EXPECT_DOUBLE_EQ(second, 0.005);  // RAUSEN 0: the inner roughness

    ASSERT_EQ(wall.CalcHeatTransfer(0.2, 0.0, 0, 200.0, 2.0, 15.0, 150.0, 1.0, 0), 1);
    // the brick from the type's one layer pair, then the four empty layers
    ASSERT_EQ(wall.m_Arbeitsschichten.size(), 5u);
    EXPECT_EQ(wall.m_Arbeitsschichten[0]->m_strName.GetValue(), "Mauerwerk Vollziegel");
    EXPECT_DOUBLE_EQ(wall.m_Arbeitsschichten[0]->m_dLambda.GetValue(), 0.81);
    EXPECT_NEAR(wall.GetWdwGesamt(), 0.0945, 1e-9);
    // the empty layer pairs (material -1) are no gap of the master data
    EXPECT_TRUE(wall.GetDatenluecken().empty()) << BeschreibeDatenluecke(wall.GetDatenluecken().front());
}

// The insulation's rows come sorted by temperature and are interpolated at
// the layer temperature: 100 degC 0.044 and 200 degC 0.058 give 0.051 at 150.
TEST_F(TableHooksTest, InsulationFollowsItsTemperatureRows) {
    Install();
    CWdw wall;
    ASSERT_EQ(wall.SetLayerMaterial(1, 43, 0.03), kWdwGefunden);
    SCHICHT& layer = wall.Schicht(1);
    EXPECT_EQ(layer.m_strName.GetValue(), "Mineralwolle-Schale");
    EXPECT_EQ(layer.m_bMehrzeilig, 1);
    const double temps[] = {50, 100, 200, 300, 400};
    const double lambdas[] = {0.038, 0.044, 0.058, 0.076, 0.098};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(layer.m_Kennwerte[i].dTemp, temps[i]);
        EXPECT_DOUBLE_EQ(layer.m_Kennwerte[i].dWlz, lambdas[i]);
    }
    EXPECT_DOUBLE_EQ(layer.m_Kennwerte[5].dTemp, 0.0);
    const struct {
        double t, lambda;
    } cases[] = {{150.0, 0.051}, {30.0, 0.038}, {350.0, 0.087}, {450.0, 0.098}};
    for (const auto& c : cases) {
        CWdw::InterpolateLayer(layer, c.t);
        EXPECT_NEAR(layer.m_dLambda.GetValue(), c.lambda, 1e-12) << c.t;
    }
    // the air layer is an air layer
    ASSERT_EQ(wall.SetLayerMaterial(2, 40, 0.03), kWdwGefunden);
    EXPECT_EQ(wall.Schicht(2).m_bLuft, 1);
    EXPECT_NE(wall.SetLayerMaterial(3, 999, 0.03), kWdwGefunden);
}

// The concentric air-flue type puts its air gap into layer 4 and its outer
// pipe into layer 5; the gap of a listed size comes from QUERSCHN:
// (W1_S - (D + 2 inner)) / 2 = (0.25 - (0.15 + 2 * 0.0261)) / 2 = 0.0239 m.
TEST_F(TableHooksTest, ConcentricTypeTakesItsAirGapFromTheCrossSections) {
    Install();
    CWdw wall;
    double roughness = 0.0, second = 0.0, shaft = 0.0;
    ASSERT_TRUE(wall.LoadFromBauartBySysNr(19, 0, roughness, second, shaft, 1));
    EXPECT_EQ(wall.m_bKonzentrisch, 1);
    const char* materials[] = {"LAS konzentrisch, Edelstahl gedämmt", "Mineralwolle-Schale", "Edelstahl (austenitisch)",
                               "Luftschicht (ruhend)", "LAS konzentrisch, Edelstahl gedämmt"};
    const double thickness[] = {0.0006, 0.025, 0.0005, 0.025, 0.0006};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(wall.Schicht(i).m_strName.GetValue(), materials[i]) << i;
        EXPECT_DOUBLE_EQ(wall.Schicht(i).m_dDicke.GetValue(), thickness[i]) << i;
    }
    EXPECT_EQ(wall.Schicht(3).m_bLuft, 1);

    SCHICHT gap;
    gap.m_dDicke.SetValue(0.025);
    wall.AdjustAirGap(gap, 19, 0.15, 0.0261);
    EXPECT_NEAR(gap.m_dDicke.GetValue(), 0.0239, 1e-12);
    wall.AdjustAirGap(gap, 19, 0.14, 0.0261);  // no such size: unchanged
    EXPECT_NEAR(gap.m_dDicke.GetValue(), 0.0239, 1e-12);
    double w1s = 0.0;
    EXPECT_EQ(Source().FindAussenweite(19, 0, 0.2, 0.0, w1s), kWdwGefunden);
    EXPECT_DOUBLE_EQ(w1s, 0.30);
    EXPECT_EQ(Source().FindAussenweite(51744, 0, 0.2, 0.0, w1s), kWdwGefunden);
    EXPECT_EQ(w1s, 0.0);  // a single pipe has no outer size
    EXPECT_NE(Source().FindAussenweite(51744, 0, 0.21, 0.0, w1s), kWdwGefunden);
}

// Construction types by record, number and name; a name is only ever a value
// of the filter, never part of it.
TEST_F(TableHooksTest, ConstructionTypesByRecordNumberAndName) {
    Install();
    WdwBauart b;
    ASSERT_EQ(Source().GoBauart(1, b), kWdwGefunden);
    EXPECT_EQ(b.bezeichnung, "Edelstahlrohr");
    EXPECT_EQ(b.sysnr, 1);
    EXPECT_NE(Source().GoBauart(999, b), kWdwGefunden);
    EXPECT_NE(Source().GoBauart(0, b), kWdwGefunden);

    ASSERT_EQ(Source().FindBauartBySysNr(51744, b), kWdwGefunden);
    EXPECT_EQ(b.bezeichnung, "VELAR Orvanth ® DW (0,6)");
    EXPECT_EQ(b.s, (std::array<int, 5>{1, 43, 1, -1, -1}));
    EXPECT_EQ(b.wdwCalc, std::optional<bool>(true));
    ASSERT_TRUE(b.rschacht.has_value());
    EXPECT_EQ(Source().FindBauartBySysNr(11, b), kWdwNichtGefunden);  // stands on the next one
    EXPECT_NE(Source().FindBauartBySysNr(51745, b), kWdwGefunden);     // past the last one
    EXPECT_EQ(b.sysnr, 51744);                                          // kept from the last find

    ASSERT_EQ(Source().FindBauartByName("VELAR Orvanth ® EW (0,6)", b), kWdwGefunden);
    EXPECT_EQ(b.sysnr, 51722);
    for (const char* hostile : {"x' .OR. .T. .OR. 'x", "x\" .OR. .T. .OR. \"x", "x] .OR. .T. .OR. [x",
                                "'\"[]' .OR. .T."})
        EXPECT_EQ(Source().FindBauartByName(hostile, b), kWdwNichtGefunden) << hostile;

    CWdw wall;
    double r = 0, r2 = 0, r3 = 0;
    EXPECT_TRUE(wall.LoadFromBauartByName("FLEX-Rohr", 0, r, r2, r3, 0));
    EXPECT_DOUBLE_EQ(r, 0.002);
    EXPECT_EQ(wall.LoadFromBauart(0, 3, r, r2, r3, 0), kWdwGefunden);
    EXPECT_EQ(wall.Schicht(0).m_strName.GetValue(), "Keramikrohr");
}

// Without open tables every lookup says so, and nothing is left registered
// once the sources are gone.
TEST_F(TableHooksTest, ClosedTablesAndRemovedSources) {
    CDatenbank& db = Install();
    EXPECT_EQ(GetWdwMaterialSource(), &Source());
    db.CloseAll();
    WdwMaterial m;
    WdwBauart b;
    double w1s = 0.0;
    EXPECT_EQ(Source().FindMaterial(1, m), kWdwKeineQuelle);
    EXPECT_TRUE(Source().GetKennwerte(1).empty());
    EXPECT_EQ(Source().GoBauart(1, b), kWdwKeineQuelle);
    EXPECT_EQ(Source().FindBauartBySysNr(1, b), kWdwKeineQuelle);
    EXPECT_EQ(Source().FindBauartByName("ALU", b), kWdwKeineQuelle);
    EXPECT_EQ(Source().FindAussenweite(19, 0, 0.15, 0.0, w1s), kWdwKeineQuelle);
    CZetaKatalog::Instance().Forget();
    EXPECT_TRUE(CZetaKatalog::Instance().Lines().empty());
    EXPECT_TRUE(prompter.Requests().empty());

    Uninstall();
    EXPECT_EQ(GetWdwMaterialSource(), nullptr);
}

}  // namespace
}  // namespace kestrel::test::data
