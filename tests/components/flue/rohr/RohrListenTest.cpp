// Listing blocks of a section's printed data: the cross-section by shape,
// the single resistances with their skipped parts, and the wall layers.

#include "tests/components/flue/rohr/RohrTestEnv.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrel::test
