// Listing blocks of a section's printed data: the cross-section by shape,
// the single resistances with their skipped parts, and the wall layers.

#include "tests/components/flue/rohr/RohrTestEnv.h"

#include "components/flue/verbluft/VerbLuft.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrel::test {
namespace {

class RohrListenTest : public RohrTest {
protected:
    static std::vector<std::string> Labels(const AusgabeZeilen& lines) {
        std::vector<std::string> labels;
        for (const auto& l : lines) labels.push_back(l->m_Spalte[CAusgabeZeile::kBezeichnung]);
        return labels;
    }
};

TEST_F(RohrListenTest, CrossSectionByShape) {
    CTestRohr r;
    struct Fall {
        int shape;
        std::vector<std::string> labels;
        const char* name;
    } const faelle[] = {
        {0, {"Querschnittsform", "- Durchmesser"}, "rund"},
        {1, {"Querschnittsform", "- Kantenlänge/hyd.Durchmesser"}, "quadratisch"},
        {2, {"Querschnittsform", "- lichte Weite 1", "- lichte Weite 2", "- hydraulischer Durchmesser"}, "rechteckig"},
        {7, {"Querschnittsform"}, ""},
    };
    for (const Fall& f : faelle) {
        AusgabeZeilen lines;
        int counter = 5;
        r.AusgabeQuerschnitt(counter, 0, lines, f.shape, &r.m_dDurchmesser, &r.m_dWeite1, &r.m_dWeite2);
        EXPECT_EQ(counter, 5);
        EXPECT_EQ(Labels(lines), f.labels) << f.shape;
        EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kWert1], f.name);
        EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kInfoZeile);
    }
}

TEST_F(RohrListenTest, SingleResistances) {
    CTestRohr r;
    AusgabeZeilen lines;
    int counter = 1;
    r.m_Zeta.m_AbsorberChoice.SetValue("Hersteller");  // texts alone list no silencer
    r.m_Zeta.m_AbsorberName.SetValue("SD");
    r.AusgabeEinzelwiderstaende(counter, 0, lines, &r.m_Zeta);
    EXPECT_TRUE(lines.empty());

    ZetaEntry& e = r.m_Zeta.m_Entries[1];
    e.m_nType = 22;
    e.m_Count.SetValue(2);
    e.m_Name.SetValue("Knick");
    e.m_nAngleAdjustable = 1;
    e.m_Angle.SetValue(45.0);
    r.m_Zeta.m_AbsorberZeta.SetValue(0.5);
    r.m_Zeta.m_nAbsorberMode = 0;
    r.m_Zeta.m_DamperKind.SetValue(2);
    r.AusgabeEinzelwiderstaende(counter, 0, lines, &r.m_Zeta);
    EXPECT_EQ(Labels(lines), (std::vector<std::string>{"EINZELWIDERSTANDSZAHLEN", "Knick", "Schalldämpfer",
                                                       " - Zeta-Wert", "Abgasklappe", " - Zeta-Wert offen, zu"}));
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kWert1 + 1], "");  // type 22 shows no angle
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kWert1 + 2], r.m_Zeta.m_Entries[1].m_Zeta.GetCompactText(true));
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kWert1], "Hersteller - SD");
    EXPECT_EQ(lines[4]->m_Spalte[CAusgabeZeile::kWert1], "vorhanden, nach DIN3388-2/mechanisch");
}

TEST_F(RohrListenTest, WallLayers) {
    CTestRohr r;
    AusgabeZeilen lines;
    int counter = 1;
    r.AusgabeSchichten(counter, 0, lines);
    EXPECT_TRUE(lines.empty());  // not a layered wall
    r.m_nWdwGruppe.SetValue(6);
    for (int i = 0; i < CWdw::kSchichten; ++i) r.m_Wdw.Schicht(i).m_dDicke.SetValue(0.0);
    r.m_Wdw.Schicht(0).m_strName.SetValue("Innen");
    r.m_Wdw.Schicht(0).m_dDicke.SetValue(0.02);
    r.m_Wdw.Schicht(1).m_strName.SetValue("leer");  // thickness 0: skipped
    r.m_Wdw.Schicht(2).m_strName.SetValue("Dämmung");
    r.m_Wdw.Schicht(2).m_dDicke.SetValue(0.05);
    r.m_Wdw.Schicht(2).m_bLambda = 0;
    r.AusgabeSchichten(counter, 0, lines);
    EXPECT_EQ(Labels(lines), (std::vector<std::string>{"SCHICHTENAUFBAU", "Innen", "Dämmung"}));
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kWert1 + 2].substr(0, 3), "d [");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kWert1], "");
    EXPECT_NE(lines[2]->m_Spalte[CAusgabeZeile::kWert1 + 1], "");
}


// --- Value listing of the calculation steps ----------------------------------------------------

class RohrWerteTest : public RohrListenTest {
protected:
    void SetUp() override {
        RohrListenTest::SetUp();
        r.SetSettings(&aufbau);
        for (int i = 0; i < 2; ++i) {
            CRohr::AddRechnen(r.Zustaende1());
            CRohr::AddRechnen(r.Zustaende0());
        }
    }
    AusgabeZeilen Liste() {
        AusgabeZeilen lines;
        int counter = 0;
        r.AusgabeWerte(lines, counter);
        return lines;
    }
    static std::size_t Index(const AusgabeZeilen& lines, const std::string& label, std::size_t from = 0) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i]->m_Spalte[CAusgabeZeile::kBezeichnung] == label) return i;
        return lines.size();
    }
    CTestRohr r;
};

TEST_F(RohrWerteTest, ConditionalBlocksPerStep) {
    // 1 heading, per step 2 headings, 25 flue-gas rows and 7 pressure lines.
    AusgabeZeilen lines = Liste();
    ASSERT_EQ(lines.size(), 1 + 2 * 34u);
    EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kWertZeile);  // neither connecting piece nor chimney section
    EXPECT_EQ(lines[0]->m_Spalte[0], "");
    // A value of 0 is a zero, never empty.
    const CAusgabeZeile& dichte = *lines[Index(lines, "mittlere Dichte")];
    EXPECT_EQ(dichte.m_Spalte[CAusgabeZeile::kWert1], "0     ");
    EXPECT_EQ(dichte.m_Spalte[CAusgabeZeile::kWert1 + 1], "0     ");

    // Execution type 6: four layer rows after the inlet and after the outlet wall rows.
    r.m_nWdwGruppe.SetValue(6);
    lines = Liste();
    ASSERT_EQ(lines.size(), 1 + 2 * 42u);
    const std::size_t ein = Index(lines, "Aussenwandtemperatur Eintritt");
    EXPECT_EQ(lines[ein + 2]->m_Spalte[0], "- Schicht 2");
    EXPECT_EQ(lines[ein + 5]->m_Spalte[0], "- Schicht 5");
    const std::size_t aus = Index(lines, "Aussenwandtemperatur Austritt");
    EXPECT_EQ(lines[aus + 1]->m_Spalte[0], "- Schicht 2");
    EXPECT_EQ(lines[aus + 4]->m_Spalte[0], "- Schicht 5");
    r.m_nWdwGruppe.SetValue(0);

    // The ring gap as a flow of its own: a heading, a spacer and 19 rows.
    r.m_bRingspaltIsoliert = true;
    EXPECT_EQ(Liste().size(), 1 + 2 * (34 + 21u));
    r.m_bRingspaltIsoliert = false;

    // Concentric without duct steps: the four ring-gap pressures and the supply-air draught.
    r.m_nLuftFuehrung = 3;
    lines = Liste();
    EXPECT_EQ(lines.size(), 1 + 2 * (34 + 7u));
    EXPECT_EQ(lines.back()->m_Spalte[0], "notwendiger Förderdruck Zuluft");
    // With duct steps: the duct's rows under "Ringspalt".
    r.CreateVerbLuft(&aufbau);
    r.GetVerbLuft()->CalcZustand(AbgasZustand{}, 1, -1);
    r.GetVerbLuft()->CalcZustand(AbgasZustand{}, 1, 1);
    lines = Liste();
    EXPECT_EQ(lines.size(), 1 + 2 * (34 + 13u));
    EXPECT_EQ(lines.back()->m_Spalte[0], "Förderdruck Zuluft");
    EXPECT_EQ(lines[Index(lines, "Drücke") + 7]->m_Spalte[0], "Ringspalt");
    // A separate duct counts only with a structure code of its kind.
    r.m_nLuftFuehrung = 1;
    EXPECT_EQ(Liste().size(), 1 + 2 * 34u);
    aufbau.schachtCode = 0x1000;
    lines = Liste();
    EXPECT_EQ(lines.size(), 1 + 2 * (34 + 13u));
    EXPECT_EQ(lines[Index(lines, "Drücke") + 7]->m_Spalte[0], "Verbrennungsluftleitung");
    // A duct one step short ends the listing at the second step's air block.
    r.GetVerbLuft()->RemoveStep(1);
    EXPECT_EQ(Liste().size(), 1 + 34 + 13 + 34u);
}

TEST_F(RohrWerteTest, ExtraTextOnlyForDiameterAndFirstWidth) {
    // The control ids the chimney section gives these items.
    const std::pair<CWDouble*, unsigned short> ids[] = {
        {&r.m_dDurchmesser, 1039}, {&r.m_dWeite1, 1039}, {&r.m_dWeite2, 1186}};
    for (const auto& [item, id] : ids) item->SetAttributes(id, 0, 0, 0, 0, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    r.m_nLuftFuehrung = 3;
    r.m_nQFormAussen.SetValue(0);
    r.m_dDurchmesserAussen.SetValue(0.1);
    r.m_dDurchmesser.SetValue(0.2);  // does not fit
    EXPECT_EQ(r.GetExtraText(r.m_dDurchmesser.GetID()), "Innenrohr paßt nicht in den Schacht !!\r\n");
    EXPECT_EQ(r.GetExtraText(r.m_dWeite1.GetID()), "Innenrohr paßt nicht in den Schacht !!\r\n");
    EXPECT_EQ(r.GetExtraText(r.m_dWeite2.GetID()), "");
    r.m_dDurchmesserAussen.SetValue(0.3);
    EXPECT_EQ(r.GetExtraText(r.m_dDurchmesser.GetID()), "");
}


TEST_F(RohrWerteTest, IntermediateResultsPerStepColumn) {
    for (int i = 2; i < 6; ++i) {
        CRohr::AddRechnen(r.Zustaende1());
        CRohr::AddRechnen(r.Zustaende0());
    }
    for (std::size_t i = 0; i < 6; ++i) {
        r.Zustaende0()[i]->m_dMassenstrom = 0.01 * static_cast<double>(i + 1);
        r.Zustaende1()[i]->m_dMassenstrom = 1.0;
        r.Zustaende0()[i]->m_dTo.SetValue(100.0 + static_cast<double>(i));
        r.Zustaende1()[i]->m_dTo.SetValue(50.0);
    }
    r.Zustaende0()[1]->m_dMassenstrom = -0.0;  // takes set 1
    r.m_dWdw.SetValue(0.25);
    AusgabeZeilen lines;
    int counter = 3;
    r.AusgabeZwischenergebnisse(0, 6, counter, lines);
    EXPECT_EQ(counter, 3);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kInfoZeile);
    EXPECT_EQ(lines[0]->m_Spalte[0], " ");
    EXPECT_EQ(lines[1]->m_nArt, CAusgabeZeile::kUnterUeberschrift);
    EXPECT_EQ(lines.size(), 2 + 30u);
    const auto spalten = [&](const std::string& label) {
        const CAusgabeZeile& l = *lines[Index(lines, label)];
        std::vector<std::string> v;
        for (int c = 0; c < CAusgabeZeile::kWertAnzahl; ++c) v.push_back(l.m_Spalte[CAusgabeZeile::kWert1 + c]);
        v.push_back(l.m_Spalte[CAusgabeZeile::kEinheit]);
        return v;
    };
    // Five columns: the sixth step is dropped; step 2 comes from set 1.
    EXPECT_EQ(spalten("Abgasmassenstrom im Abschnitt"),
              (std::vector<std::string>{"0.0100", "1.0000", "0.0300", "0.0400", "0.0500", "kg/s"}));
    EXPECT_EQ(spalten("Austrittstemperatur"),
              (std::vector<std::string>{"100.0000", "50.0000", "102.0000", "103.0000", "104.0000", "°C"}));
    EXPECT_EQ(spalten("Wärmedurchlaßwiderstand"),
              (std::vector<std::string>{"0.2500", "0.2500", "0.2500", "0.2500", "0.2500", "m²K/W"}));
    EXPECT_EQ(spalten("Reynolds-Zahl").back(), "");
    // A first step at the end: headings and every row, without values.
    AusgabeZeilen leer;
    r.AusgabeZwischenergebnisse(6, 6, counter, leer);
    EXPECT_EQ(leer.size(), 2 + 30u);
    EXPECT_EQ(leer.back()->m_Spalte[CAusgabeZeile::kWert1], "");

    // The ring gap, then the duct.
    r.m_bRingspaltIsoliert = true;
    r.CreateVerbLuft(&aufbau);
    r.GetVerbLuft()->CalcZustand(AbgasZustand{}, 1, -1);
    AusgabeZeilen beide;
    r.AusgabeZwischenergebnisse(0, 1, counter, beide);
    const std::size_t spalt = Index(beide, "Ringspalt");
    const std::size_t kanal = Index(beide, "Verbrennungsluftleitung");
    ASSERT_LT(spalt, kanal);
    ASSERT_LT(kanal, beide.size());
    EXPECT_EQ(kanal - spalt, 1 + 3 + 22u);
    EXPECT_EQ(beide.size() - kanal, 1 + 3 + 12u);
}


TEST_F(RohrWerteTest, PrintedDataWithAndWithoutDuct) {
    const auto drucke = [&](int& counter) {
        AusgabeZeilen lines;
        r.Print(lines, counter, 0);
        return Labels(lines);
    };
    const auto hat = [](const std::vector<std::string>& labels, const std::string& label) {
        return std::find(labels.begin(), labels.end(), label) != labels.end();
    };
    int counter = 0;
    std::vector<std::string> labels = drucke(counter);
    EXPECT_EQ(counter, 1);
    EXPECT_TRUE(hat(labels, "Klassifizierung"));
    EXPECT_FALSE(hat(labels, "SCHACHT"));
    EXPECT_FALSE(hat(labels, "ABLUFTVENTILE"));  // single occupancy

    // Concentric: the shaft before the inner pipe, with the outer roughness.
    r.m_nLuftFuehrung = 3;
    labels = drucke(counter);
    const auto pos = [&](const std::string& label) { return std::find(labels.begin(), labels.end(), label); };
    ASSERT_TRUE(hat(labels, "SCHACHT") && hat(labels, "EINSATZROHR"));
    EXPECT_LT(pos("SCHACHT"), pos("EINSATZROHR"));
    EXPECT_TRUE(hat(labels, "mittlere Rauhigkeit außen"));
    EXPECT_EQ(counter, 2);
    // A separate duct: no outer roughness; with a structure code that lists
    // the duct, the duct opens a group of its own.
    r.m_nLuftFuehrung = 1;
    r.CreateVerbLuft(&aufbau);
    aufbau.schachtCode = 0x3000;
    labels = drucke(counter);
    EXPECT_FALSE(hat(labels, "mittlere Rauhigkeit außen"));
    EXPECT_EQ(counter, 4);
    // Without a duct routing the section lists the duct too, unless it is an attachment.
    r.m_nLuftFuehrung = 0;
    drucke(counter);
    EXPECT_EQ(counter, 6);
    r.m_bSonderabschnitt = 1;
    drucke(counter);
    EXPECT_EQ(counter, 7);
}

}  // namespace
}  // namespace kestrel::test
