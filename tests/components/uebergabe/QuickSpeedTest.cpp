#include "components/uebergabe/QuickSpeed.h"

#include "components/flue/Querschnitt.h"
#include "tests/components/uebergabe/UebergabeTestEnv.h"

#include <cmath>
#include <numbers>

namespace kestrel::test {
namespace {

class QuickSpeedTest : public UebergabeTest {
protected:
    void SetUp() override {
        UebergabeTest::SetUp();
        bauarten.Add("Edelstahl 13", 13, 0.001, 0.0015);
        bauarten.Add("Schacht 16", 16, 0.05, 0.003);
        bauarten.Add(std::string(kStandardBauart), 51744, 0.001, 0.001);
        bauarten.Add("Verbindung Schacht", 77, 0.002, 0.004);
        bauarten.Add("System 1", 1, 0.001, 0.002);
        bauarten.materialien[36] = {"Mineralwolle", false};
    }

    // A loaded chimney section of a system type, square 0.2 m (area 0.04 m2).
    std::unique_ptr<CSchorn> Quelle(int systemTyp) {
        auto q = NeuerSchorn();
        q->m_nSystemTyp = systemTyp;
        q->m_dLaenge.SetValue(9.0);
        q->m_dWirksameHoehe.SetValue(8.0);
        q->m_dAnteilFreien.SetValue(20.0);
        q->m_nQForm.SetValue(QForm::kQuadrat);
        q->m_dDurchmesser.SetValue(0.2);
        q->m_dWeite1.SetValue(0.5);  // not taken for a square
        q->m_Zeta.m_Entries[0].m_nType = ZetaTyp::kAbzweig;
        q->m_Zeta.m_Entries[0].m_Angle.SetValue(90.0);
        q->m_Zeta.m_Entries[0].m_Count.SetValue(1);
        q->m_ZetaLuft.m_Entries[1].m_nType = 6;
        q->m_ZetaLuft.m_Entries[1].m_Angle.SetValue(90.0);
        q->m_ZetaLuft.m_Entries[1].m_Count.SetValue(3);
        q->m_ZetaLuft.m_Entries[CZeta::kEntryInlet].m_nType = 27;  // a transition: not copied
        q->m_ZetaLuft.m_Entries[CZeta::kEntryInlet].m_Count.SetValue(1);
        return q;
    }
};

TEST_F(QuickSpeedTest, SystemTabelle) {
    const int vorgaben[] = {0, 13, 14, 13, 14, 9, 9, 15, 12, 17, 0, 1, 3, 2, 1, 3, 0, 1, 1, 9, 9, 0};
    for (int typ = 0; typ <= 21; ++typ) EXPECT_EQ(QuickSpeedSystemNummer(typ), vorgaben[typ]) << typ;
    EXPECT_EQ(QuickSpeedSystemNummer(-1), 0);
    EXPECT_EQ(QuickSpeedSchachtNummer(), 16);
    EXPECT_EQ(QuickSpeedDaemmMaterial(), 36);

    // Keys read at each use; type 11 reads "Sys10", type 20 "Sys18".
    WriteMainProfile("[QuickSpeed]\nSys10=101\nSys18=118\nSys19=119\nSys20=120\n");
    EXPECT_EQ(QuickSpeedSystemNummer(11), 101);
    EXPECT_EQ(QuickSpeedSystemNummer(20), 118);
    EXPECT_EQ(QuickSpeedSystemNummer(10), 0);
    EXPECT_EQ(QuickSpeedSchachtNummer(), 119);
    EXPECT_EQ(QuickSpeedDaemmMaterial(), 120);
}

TEST_F(QuickSpeedTest, SchachtSchaetzung) {
    EXPECT_DOUBLE_EQ(SchachtSeiteQuadrat(0.04), 0.316);
    EXPECT_DOUBLE_EQ(SchachtDurchmesserRund(0.04), 0.403);  // 4 sqrt(0.1) / pi, not sqrt(4 A / pi)
    EXPECT_DOUBLE_EQ(SchachtSeiteQuadrat(0.0), 0.0);
}

TEST_F(QuickSpeedTest, SchornsteinNachSystemTyp) {
    auto quelle = Quelle(1);
    auto s = NeuerSchorn();
    const std::vector<int> fehlend = QuickSpeedSystem(*s, *quelle);
    EXPECT_TRUE(fehlend.empty());
    EXPECT_EQ(bauarten.nummern, std::vector<int>{13});
    EXPECT_EQ(s->m_Wdw.Schicht(0).m_strName.GetValue(), "Edelstahl 13");
    EXPECT_DOUBLE_EQ(s->m_dRauigkeit.GetValue(), 0.0015);
    EXPECT_EQ(s->m_nWandModus.GetValue(), 1);
    EXPECT_EQ(s->m_nWdwGruppe.GetValue(), 6);
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetValue(), 8.0);
    EXPECT_DOUBLE_EQ(s->m_dAnteilFreien.GetValue(), 20.0);
    EXPECT_EQ(s->m_nQForm.GetValue(), QForm::kQuadrat);
    EXPECT_DOUBLE_EQ(s->m_dWeite1.GetValue(), 0.2);  // the source's diameter for a square
    EXPECT_NEAR(s->m_dFlaeche.GetValue(), 0.04, 1e-12);
    EXPECT_EQ(s->m_Zeta.m_Entries[0].m_nType, ZetaTyp::kAbzweig);
    EXPECT_EQ(s->m_Zeta.m_Entries[0].m_Count.GetValue(), 1);
    // Without air routing no shaft.
    EXPECT_EQ(s->m_ZetaLuft.m_Entries[0].m_Count.GetValue(), 0);
    EXPECT_DOUBLE_EQ(s->m_dFlaecheAussen.GetValue(), 0.0);
    EXPECT_NE(s->GetStatus(), kStatusNotValidated);
}

// A system number that BAUART lacks loads nothing: the previous layer and
// roughness stay, and the number is reported.
TEST_F(QuickSpeedTest, NumerischeSucheOhneTreffer) {
    for (int typ : {10, 16, 0, 21, 8}) {  // system number 0 four times, 12 is not in BAUART
        SCOPED_TRACE(typ);
        auto s = NeuerSchorn();
        double r = 0, r2 = 0, r3 = 0;
        ASSERT_TRUE(s->m_Wdw.LoadFromBauartByName(std::string(kStandardBauart), 0, r, r2, r3, 0));
        s->m_dRauigkeit.SetValue(0.0042);
        bauarten.nummern.clear();
        auto quelle = Quelle(typ);
        const std::vector<int> fehlend = QuickSpeedSystem(*s, *quelle);
        const int nummer = typ == 8 ? 12 : 0;
        EXPECT_EQ(bauarten.nummern, std::vector<int>{nummer});
        EXPECT_EQ(fehlend, std::vector<int>{nummer});
        EXPECT_EQ(s->m_Wdw.Schicht(0).m_strName.GetValue(), std::string(kStandardBauart));
        EXPECT_DOUBLE_EQ(s->m_dRauigkeit.GetValue(), 0.0042);
        // The rest of the set-up still runs.
        EXPECT_NEAR(s->m_dFlaeche.GetValue(), 0.04, 1e-12);
    }
}

TEST_F(QuickSpeedTest, SchachtUndDaemmung) {
    auto quelle = Quelle(14);
    auto s = NeuerSchorn();
    s->m_nLuftFuehrung = 1;
    EXPECT_TRUE(QuickSpeedSystem(*s, *quelle).empty());
    EXPECT_EQ(bauarten.nummern, (std::vector<int>{1, 16}));  // "Sys13" default 1, "Sys19" default 16
    EXPECT_EQ(s->m_Wdw.Schicht(4).m_strName.GetValue(), "Schacht 16");
    EXPECT_DOUBLE_EQ(s->m_dRauigkeitSchacht.GetValue(), 0.003);
    EXPECT_EQ(s->m_Wdw.Schicht(1).m_strName.GetValue(), "Mineralwolle");
    EXPECT_DOUBLE_EQ(s->m_Wdw.Schicht(1).m_dDicke.GetValue(), 0.02);
    // The square shaft of 2.5 times the inner area 0.04 m2.
    EXPECT_EQ(s->m_nQFormAussen.GetValue(), QForm::kQuadrat);
    EXPECT_NEAR(s->m_dFlaecheAussen.GetValue(), 0.1, 1e-12);
    EXPECT_DOUBLE_EQ(s->m_dDurchmesserAussen.GetValue(), 0.316);
    EXPECT_DOUBLE_EQ(s->m_dWeite1Aussen.GetValue(), 0.316);
    EXPECT_NEAR(s->m_dUmfangAussenrohr.GetValue(), 1.264, 1e-12);
    // The air-side fittings, without the transitions.
    const auto& luft = s->m_ZetaLuft.m_Entries;
    EXPECT_EQ(luft[0].m_nType, 6);
    EXPECT_EQ(luft[0].m_Count.GetValue(), 3);
    EXPECT_EQ(luft[1].m_Count.GetValue(), 0);

    // Type 14 without air routing: no insulation layer, no shaft layer.
    auto ohne = NeuerSchorn();
    bauarten.nummern.clear();
    QuickSpeedSystem(*ohne, *Quelle(14));
    EXPECT_EQ(bauarten.nummern, std::vector<int>{1});
    EXPECT_NE(ohne->m_Wdw.Schicht(1).m_strName.GetValue(), "Mineralwolle");
}

// A catalogue fitting (coefficient per piece in the entry) keeps its
// coefficient: its type and angle alone would give it none.
TEST_F(QuickSpeedTest, KatalogFormstueckBehaeltSeinenBeiwert) {
    auto quelle = Quelle(1);
    ZetaEntry& bogen = quelle->m_Zeta.m_Entries[0];
    bogen.m_nType = 23;
    bogen.m_Name.SetValue("Bogen 90°");
    bogen.m_Angle.SetValue(90.0);
    bogen.m_Count.SetValue(2);
    bogen.m_dValue1 = 0.3;
    ZetaEntry& versatz = quelle->m_ZetaLuft.m_Entries[1];
    versatz.m_nType = 26;
    versatz.m_dValue1 = 0.4;
    auto s = NeuerSchorn();
    s->m_nLuftFuehrung = 1;
    QuickSpeedSystem(*s, *quelle);
    const ZetaEntry& e = s->m_Zeta.m_Entries[0];
    EXPECT_EQ(e.m_nType, 23);
    EXPECT_EQ(e.m_Name.GetValue(), "Bogen 90°");
    EXPECT_EQ(e.m_Count.GetValue(), 2);
    EXPECT_DOUBLE_EQ(e.m_Zeta.GetValue(), 0.6);
    EXPECT_EQ(e.m_Count.GetID(), 1141) << "the entry keeps its own control ids";
    EXPECT_DOUBLE_EQ(s->m_ZetaLuft.m_Entries[0].m_Zeta.GetValue(), 1.2);  // 3 pieces of 0.4
}

TEST_F(QuickSpeedTest, VerbindungsstueckMitRundemSchacht) {
    WriteMainProfile("[VERB]\nDefBauArt1_S=Verbindung Schacht\nDefBauArt8_S=Schacht 16\n");
    auto quelle = Quelle(1);
    quelle->m_nQForm.SetValue(QForm::kRund);
    quelle->m_dDurchmesser.SetValue(std::sqrt(4 * 0.04 / std::numbers::pi));  // area 0.04 m2
    auto v = NeuesVerb();
    v->m_nLuftFuehrung = 1;
    InitFrom(*v, *quelle);
    EXPECT_DOUBLE_EQ(v->m_dLaenge.GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(v->m_dWirksameHoehe.GetValue(), 8.0);
    EXPECT_EQ(v->m_nQForm.GetValue(), QForm::kRund);
    EXPECT_NEAR(v->m_dFlaeche.GetValue(), 0.04, 1e-9);
    EXPECT_EQ(v->m_nQFormAussen.GetValue(), QForm::kRund);
    EXPECT_NEAR(v->m_dFlaecheAussen.GetValue(), 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(v->m_dDurchmesserAussen.GetValue(), 0.403);
    EXPECT_NEAR(v->m_dUmfangAussenrohr.GetValue(), 1.266, 5e-4);
    EXPECT_EQ(v->m_Zeta.m_Entries[0].m_nType, ZetaTyp::kAbzweig);
    // The source's air fitting, then the two bends of the air path.
    const auto& luft = v->m_ZetaLuft.m_Entries;
    EXPECT_EQ(luft[0].m_nType, 6);
    EXPECT_EQ(luft[0].m_Count.GetValue(), 3);
    EXPECT_EQ(luft[1].m_nType, 6);
    EXPECT_DOUBLE_EQ(luft[1].m_Angle.GetValue(), 90.0);
    EXPECT_EQ(luft[1].m_Count.GetValue(), 2);
    // The default types of the connecting piece by name: inner, then shaft.
    EXPECT_EQ(bauarten.namen, (std::vector<std::string>{std::string(kStandardBauart), "Verbindung Schacht"}));
    EXPECT_EQ(v->m_Wdw.Schicht(0).m_strName.GetValue(), std::string(kStandardBauart));
    EXPECT_EQ(v->m_Wdw.Schicht(4).m_strName.GetValue(), "Verbindung Schacht");
    EXPECT_DOUBLE_EQ(v->m_dRauigkeitSchacht.GetValue(), 0.004);
    EXPECT_NE(v->GetStatus(), kStatusNotValidated);

    // Under overpressure the types of kind 8; without air routing no shaft.
    rohrStruktur.ueberdruck = true;
    bauarten.namen.clear();
    auto p = NeuesVerb();
    p->m_nLuftFuehrung = 1;
    InitFrom(*p, *quelle);
    EXPECT_EQ(p->m_Wdw.Schicht(4).m_strName.GetValue(), "Schacht 16");
    bauarten.namen.clear();
    auto ohne = NeuesVerb();
    InitFrom(*ohne, *quelle);
    EXPECT_EQ(bauarten.namen.size(), 1u);
    EXPECT_DOUBLE_EQ(ohne->m_dFlaecheAussen.GetValue(), 0.0);
    EXPECT_EQ(ohne->m_ZetaLuft.m_Entries[0].m_Count.GetValue(), 0);
}

}  // namespace
}  // namespace kestrel::test
