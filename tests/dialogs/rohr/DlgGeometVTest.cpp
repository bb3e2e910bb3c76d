// The offset on the geometry page of a chimney section: the modes, the
// determination with its messages, the bend in the resistances (also on
// the resistances page of the master at once), leaving the offset, and the
// hint while L and H differ.
#include "tests/dialogs/rohr/GeometrieFixture.h"

#include "calc/zeta/Zeta.h"
#include "ui/controls/CustComboBox.h"

#include <QTreeWidget>

namespace kestrel::test {
namespace {

class DlgGeometVTest : public GeometrieTest {
protected:
    // The upper section (20 % in the open) 10 m long and high, typed in.
    std::unique_ptr<CSchorn> Abschnitt(int index = 1) {
        auto s = Kopie(*doc->GetSchornAt(index));
        return s;
    }
    static void Hoehe10(ui::CDlgGeomet& seite) {
        Tippe(seite, 1036, "10");
        Tippe(seite, 1037, "10");
        Weiter();
    }
    // Mode and the two given values: alpha and v, as a user clicks and types them.
    static void AlphaUndV(ui::CDlgGeomet& seite, int modusId, const char* alpha, const char* v) {
        Klick(seite, modusId);
        const CRohr& r = seite.Rohr();
        if (!r.m_bVersatzWinkelGewaehlt) Klick(seite, 1507);
        if (r.m_bVersatzLGewaehlt) Klick(seite, 1509);
        if (r.m_bVersatzHGewaehlt) Klick(seite, 1510);
        if (!r.m_bVersatzVGewaehlt) Klick(seite, 1508);
        Tippe(seite, 1218, alpha);
        Tippe(seite, 1219, v);
        Weiter();
    }
};

TEST_F(DlgGeometVTest, ModesSwitchTheOffsetsControlsAndWhatCanBeTyped) {
    auto s = Abschnitt();
    auto seite = Seite(*s);
    for (int id : {1614, 1507, 1508, 1509, 1510, 1218, 1219, 1220, 1221})
        EXPECT_FALSE(ui::FindControl(seite.get(), id)->isEnabled()) << id;
    EXPECT_FALSE(seite->Edit(1036)->isReadOnly());
    EXPECT_FALSE(seite->Edit(1037)->isReadOnly());
    Klick(*seite, 1694);  // height given
    EXPECT_EQ(s->m_bVersatz, 1);
    EXPECT_TRUE(ui::FindControl(seite.get(), 1614)->isEnabled());
    // Alpha and l are given in a new section: their edits are open.
    EXPECT_TRUE(ui::FindControl(seite.get(), 1218)->isEnabled());
    EXPECT_TRUE(ui::FindControl(seite.get(), 1220)->isEnabled());
    EXPECT_FALSE(ui::FindControl(seite.get(), 1219)->isEnabled());
    EXPECT_TRUE(seite->Edit(1036)->isReadOnly());
    EXPECT_FALSE(seite->Edit(1037)->isReadOnly());
    Klick(*seite, 1695);  // length given
    EXPECT_FALSE(seite->Edit(1036)->isReadOnly());
    EXPECT_TRUE(seite->Edit(1037)->isReadOnly());
    // A quantity switched to given: its value starts at 0 and its edit takes the focus.
    s->m_dVersatzV.SetValue(4.0);
    Klick(*seite, 1508);
    EXPECT_EQ(s->m_bVersatzVGewaehlt, 1);
    EXPECT_EQ(s->m_dVersatzV.GetValue(), 0.0);
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), 1219);
}

// alpha 30 and v 1 with H 10 given: l 2.00, h 1.73, L 10.27 (worked out by
// hand in VersatzTest); two mitres of 30 degrees of the chimney's catalogue.
TEST_F(DlgGeometVTest, DeterminationWritesTheOffsetLAndTheBend) {
    auto s = Abschnitt();
    auto seite = Seite(*s);
    Hoehe10(*seite);
    ASSERT_DOUBLE_EQ(s->m_dLaengeFreien.GetValue(), 2.0);  // 20 % of 10 m
    AlphaUndV(*seite, 1694, "30", "1");
    Klick(*seite, 1614);
    EXPECT_TRUE(prompter.Requests().empty());
    EXPECT_EQ(Text(*seite, 1220), "2");
    EXPECT_EQ(Text(*seite, 1221), "1,73");
    EXPECT_EQ(Text(*seite, 1036), "10,27");
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetValue(), 10.27);
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetValue(), 10.0);
    EXPECT_EQ(s->m_dWirksameHoehe.GetState(), kStateUser);
    // The zones follow the new length as they follow a typed one.
    EXPECT_NEAR(s->m_dLaengeFreien.GetValue(), 0.2 * 10.27, 1e-12);
    const ZetaEntry& knick = s->m_Zeta.m_Entries[0];
    EXPECT_EQ(knick.m_nType, ZetaTyp::kKnickB);
    EXPECT_EQ(knick.m_Name.GetValue(), "Knick (Ld/Dh <30)");
    EXPECT_EQ(knick.m_Count.GetValue(), 2);
    EXPECT_DOUBLE_EQ(knick.m_Angle.GetValue(), 30.0);
    EXPECT_GT(knick.m_Zeta.GetValue(), 0.0);
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), 1073);
    SaveScreenshot(*seite, "DlgGeometVTest_506");

    // A second determination finds its bend: the angle changes, no second bend.
    Tippe(*seite, 1218, "45");
    Weiter();
    Klick(*seite, 1614);
    EXPECT_DOUBLE_EQ(s->m_Zeta.m_Entries[0].m_Angle.GetValue(), 45.0);
    EXPECT_EQ(s->m_Zeta.m_Entries[1].m_Count.GetValue(), 0);
}

// Under overpressure the bend comes from the catalogue of that page (kind 25);
// the profile may name the catalogue line of each pressure and moisture mode.
TEST_F(DlgGeometVTest, BendOfTheCatalogueOfThePressureMode) {
    struct Fall {
        bool ueberdruck;
        const char* profil;
        const char* name;
        int typ;
    };
    const Fall faelle[] = {{true, "", "Knick (Ld/Dh <30)", ZetaTyp::kKnickB},
                           {false, "Versatz (2 Bögen)", "Versatz (2 Bögen)", 26}};
    for (const Fall& f : faelle) {
        doc->m_AufBau.m_Ueberdruck.SetValue(f.ueberdruck ? 1 : 0);
        doc->m_AufBau.ApplyBetriebsweise();
        CKestrelApp::WriteProfileString("SCHORN", f.ueberdruck ? "VersatzKnick10" : "VersatzKnick00", f.profil);
        auto s = Abschnitt();
        auto seite = Seite(*s);
        Hoehe10(*seite);
        AlphaUndV(*seite, 1694, "30", "1");
        Klick(*seite, 1614);
        EXPECT_EQ(s->m_Zeta.m_Entries[0].m_Name.GetValue(), f.name) << f.ueberdruck;
        EXPECT_EQ(s->m_Zeta.m_Entries[0].m_nType, f.typ) << f.ueberdruck;
        EXPECT_EQ(s->m_Zeta.m_Entries[0].m_Count.GetValue(), 2) << f.ueberdruck;
    }
}

TEST_F(DlgGeometVTest, DeterminationThatFails) {
    struct Fall {
        const char* name;
        int modus;
        int flags;  // alpha, v, l, h as bits 1, 2, 4, 8
        const char* alpha;
        const char* v;
        unsigned meldung;
        double L, H, l, h;  // afterwards
    };
    const Fall faelle[] = {
        // Three given: nothing changes.
        {"three given", 1694, 1 | 2 | 4, "30", "1", 10395, 10.0, 10.0, 7.0, 7.0},
        // Length given 1 m: l 2 does not fit; the values to determine are 0 again.
        {"L below l", 1695, 1 | 2, "30", "1", 10397, 1.0, 0.73, 0.0, 0.0},
        // v given but left at 0: nothing worked out, everything as before.
        {"v left at 0", 1694, 1 | 2, "30", "0", 10397, 10.0, 10.0, 7.0, 7.0},
    };
    for (const Fall& f : faelle) {
        prompter.Clear();
        auto s = Abschnitt();
        s->m_dVersatzL.SetValue(7.0);
        s->m_dVersatzH.SetValue(7.0);
        auto seite = Seite(*s);
        Hoehe10(*seite);
        if (f.modus == 1695) {
            Tippe(*seite, 1036, "1");
            Tippe(*seite, 1037, "1");
            Weiter();
        }
        Klick(*seite, f.modus);
        const std::pair<int, std::int32_t CRohr::*> flags[] = {{1507, &CRohr::m_bVersatzWinkelGewaehlt},
                                                               {1508, &CRohr::m_bVersatzVGewaehlt},
                                                               {1509, &CRohr::m_bVersatzLGewaehlt},
                                                               {1510, &CRohr::m_bVersatzHGewaehlt}};
        for (std::size_t i = 0; i < 4; ++i)
            if (((f.flags >> i) & 1) != ((*s).*flags[i].second)) Klick(*seite, flags[i].first);
        Tippe(*seite, 1218, f.alpha);
        Tippe(*seite, 1219, f.v);
        if (f.flags & 4) {
            Tippe(*seite, 1220, "7");
        } else {
            s->m_dVersatzL.SetValue(7.0);
        }
        s->m_dVersatzH.SetValue(7.0);
        Weiter();
        Klick(*seite, 1614);
        ASSERT_EQ(prompter.Requests().size(), 1u) << f.name;
        EXPECT_EQ(prompter.Requests()[0].textId, f.meldung) << f.name;
        EXPECT_NEAR(s->m_dLaenge.GetValue(), f.L, 1e-9) << f.name;
        EXPECT_NEAR(s->m_dWirksameHoehe.GetValue(), f.H, 1e-9) << f.name;
        EXPECT_NEAR(s->m_dVersatzL.GetValue(), f.l, 1e-9) << f.name;
        EXPECT_NEAR(s->m_dVersatzH.GetValue(), f.h, 1e-9) << f.name;
        EXPECT_EQ(s->m_Zeta.m_Entries[0].m_Count.GetValue(), 0) << f.name;
    }
}

// Back to "kein Versatz": L = H again, and the offset's bend goes unless it
// is the list's first entry.
TEST_F(DlgGeometVTest, NoOffsetAgainTakesLFromHAndTheBendAway) {
    for (const bool ersterEintrag : {false, true}) {
        auto s = Abschnitt();
        if (!ersterEintrag) s->m_Zeta.AddEintrag(23, 90.0, 1);  // a bend of the user's own in entry 0
        auto seite = Seite(*s);
        Hoehe10(*seite);
        AlphaUndV(*seite, 1694, "30", "1");
        Klick(*seite, 1614);
        const int knick = ersterEintrag ? 0 : 1;
        ASSERT_EQ(s->m_Zeta.m_Entries[static_cast<std::size_t>(knick)].m_nType, ZetaTyp::kKnickB) << ersterEintrag;
        ASSERT_DOUBLE_EQ(s->m_dLaenge.GetValue(), 10.27);
        Klick(*seite, 1693);
        EXPECT_EQ(s->m_bVersatz, 0);
        EXPECT_DOUBLE_EQ(s->m_dLaenge.GetValue(), 10.0) << ersterEintrag;
        EXPECT_EQ(Text(*seite, 1036), "10");
        EXPECT_EQ(s->m_dWirksameHoehe.GetState(), kStatePreset);
        EXPECT_NEAR(s->m_dLaengeFreien.GetValue(), 2.0, 1e-12);
        EXPECT_EQ(s->m_Zeta.m_Entries[static_cast<std::size_t>(knick)].m_Count.GetValue(), ersterEintrag ? 2 : 0);
        if (!ersterEintrag) {
            EXPECT_EQ(s->m_Zeta.m_Entries[0].m_nType, 23);
        }
        for (int id : {1614, 1218, 1507}) EXPECT_FALSE(ui::FindControl(seite.get(), id)->isEnabled()) << id;
    }
}

TEST_F(DlgGeometVTest, HintWhileLAndHDiffer) {
    auto s = Abschnitt();
    auto seite = Seite(*s);
    EXPECT_FALSE(Sichtbar(*seite, 1744));
    Tippe(*seite, 1036, "5");
    Weiter();  // H follows L while H is the program's
    Tippe(*seite, 1037, "4");
    Weiter();
    EXPECT_TRUE(Sichtbar(*seite, 1744));
    SaveScreenshot(*seite, "DlgGeometVTest_506_Hinweis");
    Klick(*seite, 1744);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10891u);
    EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), 1037);
    Tippe(*seite, 1037, "5");
    Weiter();
    EXPECT_FALSE(Sichtbar(*seite, 1744));
    // F3 on H: the proposal L, and no hint.
    Tippe(*seite, 1037, "3");
    Weiter();
    ASSERT_TRUE(Sichtbar(*seite, 1744));
    seite->Edit(1037)->setFocus();
    QTest::keyClick(seite->Edit(1037), Qt::Key_F3);
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetValue(), 5.0);
    EXPECT_FALSE(Sichtbar(*seite, 1744));
}

// In the master the resistances page, seen before, shows the bend at once,
// without the section being opened again.
TEST_F(DlgGeometVTest, ResistancesPageShowsTheBendAtOnce) {
    InDerAnlage anlage(*doc);
    ui::CKtrMasterDLG& master = anlage.master;
    master.SelectComponent(static_cast<CModul*>(doc->GetSchornAt(1)));
    QTreeWidgetItem* item = master.CurrentComponentItem();
    master.Tree()->setCurrentItem(item->child(1));
    ShowActive(master);
    auto* zeta = dynamic_cast<ui::CDlgZeta*>(master.Page(2));
    ASSERT_NE(zeta, nullptr);
    EXPECT_EQ(zeta->CountEdit(0)->text().toStdString(), "0");
    master.Tree()->setCurrentItem(item->child(0));
    auto* seite = dynamic_cast<ui::CDlgGeomet_V*>(master.Page(1));
    ASSERT_NE(seite, nullptr);
    ASSERT_TRUE(seite->isVisible());
    Hoehe10(*seite);
    AlphaUndV(*seite, 1694, "30", "1");
    Klick(*seite, 1614);
    EXPECT_EQ(zeta->CountEdit(0)->text().toStdString(), "2");
    EXPECT_TRUE(zeta->NameCombo(0)->isEnabled());
    EXPECT_GE(zeta->NameCombo(0)->currentIndex(), 0);
    EXPECT_NE(zeta->NameCombo(0)->currentText().indexOf(QString::fromUtf8("Knick (Ld/Dh <30)")), -1);
    master.Tree()->setCurrentItem(item->child(1));
    ASSERT_EQ(master.CurrentPage(), 2);
    SaveScreenshot(master, "DlgGeometVTest_MasterResistancesWithTheBend");
    master.StorePages();
    const CSchorn& schorn = *doc->GetSchornAt(1);
    EXPECT_DOUBLE_EQ(schorn.m_dLaenge.GetValue(), 10.27);
    EXPECT_EQ(schorn.m_Zeta.m_Entries[0].m_nType, ZetaTyp::kKnickB);
    EXPECT_EQ(schorn.m_bVersatz, 1);
}

}  // namespace
}  // namespace kestrel::test
