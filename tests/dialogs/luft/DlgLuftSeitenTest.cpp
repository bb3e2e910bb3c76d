// The air-transfer opening, the flue-gas/exhaust-air unit and the
// exhaust-air valves on their pages: shapes that bind only their own
// dimensions, the unit's volume flow and status, and the valve types of
// table SONST with their limits.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "dialogs/luft/DlgAbgasABL.h"
#include "dialogs/luft/DlgAbluftventil.h"
#include "dialogs/luft/DlgUeberStroem.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace kestrel::test {
namespace {

template <class T = QWidget>
T* Control(QWidget* page, int id) {
    return qobject_cast<T*>(ui::FindControl(page, id));
}

void Form(QWidget* page, int id, int form) {
    auto* combo = Control<QComboBox>(page, id);
    combo->setCurrentIndex(form);
    emit combo->activated(form);
}

std::string Text(QWidget* page, int id) {
    if (auto* label = Control<QLabel>(page, id)) return label->text().toStdString();
    return Control<QLineEdit>(page, id)->text().toStdString();
}

template <class Page>
std::unique_ptr<Page> Mache(const PageRequest& r) {
    std::unique_ptr<ui::CKtrDialog> page = Page::Make(r, nullptr);
    if (!page) return nullptr;
    page->resize(560, 420);
    return std::unique_ptr<Page>(static_cast<Page*>(page.release()));
}

class DlgLuftSeitenTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        SetDatenbank(&Db());
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
};

// --- Air-transfer opening -------------------------------------------------------------------

// "rechteckig" to "rund": the second side goes from the page and from the check.
TEST_F(DlgLuftSeitenTest, OpeningRoundDropsTheSecondSide) {
    CUeberStroem o;
    o.m_QForm.SetValue(2);
    o.m_Abmessung1.SetValue(0.2);
    o.m_Abmessung2.SetValue(o.m_Abmessung2.GetMax() * 10.0);  // out of range
    o.m_Zeta.SetValue(1.5);
    auto page = Mache<ui::CDlgUeberStroem>(PageRequest("CDlgUeberStroem", 1539, &o, SeiteVon<CUeberStroem>{&o}));
    ASSERT_NE(page, nullptr);
    ShowActive(*page);
    EXPECT_TRUE(Control(page.get(), CUeberStroem::kIdAbmessung2)->isVisible());
    EXPECT_EQ(Text(page.get(), 1078), "lichte Weite &1");
    EXPECT_EQ(page->CheckItems(), kStatusFaulty);

    Form(page.get(), CUeberStroem::kIdQForm, 0);
    ShowActive(*page);
    EXPECT_FALSE(Control(page.get(), CUeberStroem::kIdAbmessung2)->isVisible());
    EXPECT_EQ(Text(page.get(), 1078), "&Durchmesser");
    EXPECT_EQ(Text(page.get(), CUeberStroem::kIdAbmessung1), "0.2");  // one value for diameter and side
    EXPECT_EQ(page->CheckItems(), kStatusValid);
    page->ApplyPage();
    EXPECT_EQ(o.GetStatus(), kStatusValid);
    EXPECT_EQ(o.m_QForm.GetValue(), 0);
}

// --- Flue-gas/exhaust-air unit -------------------------------------------------------------

// The unit asks for its page with the kind key's title and the volume flow
// as a setting: "*" while the document is not calculated.
TEST_F(DlgLuftSeitenTest, UnitPageRequestAndVolumeFlow) {
    CAbgasAbluft a;
    RecordingPageFactory factory;
    {
        ScopedPageFactory guard{factory};
        PageList pages;
        a.CreatePages(pages, false);
        a.CreatePages(pages, true);
    }
    ASSERT_EQ(factory.Created().size(), 4u);
    for (int i : {0, 2}) {
        const PageRequest& r = factory.Created()[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.title, "");
        ASSERT_NE(r.Settings<AbgasAbluftSeite>(), nullptr);
        EXPECT_EQ(r.Settings<AbgasAbluftSeite>()->volumenText, "*");  // no records: nothing calculated
    }
    auto page = Mache<ui::CDlgAbgasABL>(PageRequest("CDlgAbgasABL", 434, &a, AbgasAbluftSeite{.einheit = &a}));
    ASSERT_NE(page, nullptr);
    ShowActive(*page);
    EXPECT_EQ(Text(page.get(), 1262), "*");
    EXPECT_EQ(page->m_strTitle, "Abluftöffnung");  // the title of the kind key "ABGASABL"
}

// "rechteckig" to "rund": the second width goes, 1590 shows the diameter with its own value.
TEST_F(DlgLuftSeitenTest, UnitRoundShowsItsOwnDiameter) {
    CAbgasAbluft a;  // a rectangle of 0.10 by 0.15 m
    a.m_Oeffnung.m_dD.SetValue(0.125);
    auto page = Mache<ui::CDlgAbgasABL>(PageRequest("CDlgAbgasABL", 434, &a, AbgasAbluftSeite{.einheit = &a}));
    ShowActive(*page);
    EXPECT_EQ(Text(page.get(), 1250), "lichte Weite &1");
    EXPECT_EQ(Text(page.get(), 1590), "0.1");
    EXPECT_TRUE(Control(page.get(), 1592)->isVisible());
    EXPECT_EQ(Text(page.get(), 1592), "0.15");

    Form(page.get(), 1589, 0);
    ShowActive(*page);
    EXPECT_EQ(Text(page.get(), 1250), "&Durchmesser");
    EXPECT_EQ(Text(page.get(), 1590), "0.125");
    EXPECT_FALSE(Control(page.get(), 1592)->isVisible());
    EXPECT_DOUBLE_EQ(a.m_Oeffnung.m_dW1.GetValue(), 0.1);
}

// Resistances left with range messages make the unit faulty though its own
// values pass, on the page and in the take-back, whose child shows 2.
TEST_F(DlgLuftSeitenTest, UnitWithFaultyResistancesIsFaulty) {
    CAbgasAbluft dokument;
    RecordingPageFactory factory;
    ScopedPageFactory guard{factory};
    PageList pages;
    dokument.CreatePages(pages, false);
    ASSERT_EQ(pages.size(), 2u);
    auto* kopie = dynamic_cast<CAbgasAbluft*>(pages[0]->Request().owner);
    ASSERT_NE(kopie, nullptr);
    ZetaEntry& e = kopie->m_ZetaAL.m_Entries[0];
    e.m_Count.SetValue(static_cast<int>(e.m_Count.GetMax()) + 1);
    kopie->m_ZetaAL.SetStatus(kStatusFaulty);

    auto page = Mache<ui::CDlgAbgasABL>(PageRequest("CDlgAbgasABL", 434, kopie, AbgasAbluftSeite{.einheit = kopie}));
    ShowActive(*page);
    page->ApplyPage();
    EXPECT_EQ(kopie->GetStatus(), kStatusFaulty);

    std::vector<ModulBaumEintrag> kinder = {{0, 0, 1}};
    EXPECT_EQ(dokument.UpdateTreeStatus(pages, &kinder), kStatusFaulty);
    EXPECT_EQ(kinder[0].image, kStatusFaulty);
    EXPECT_EQ(dokument.GetTreeEntries().at(0).textId, 10611u);
}

// --- Exhaust-air valves ---------------------------------------------------------------------

class DlgAbluftventilTest : public DlgLuftSeitenTest {
protected:
    std::unique_ptr<ui::CDlgAbluftventil> Page() {
        return Mache<ui::CDlgAbluftventil>(PageRequest("CDlgAbluftventil", 400, &v, SeiteVon<CAbluftVentil>{&v}));
    }
    static void Typ(ui::CDlgAbluftventil& page, int ventil, int index) {
        ui::CMyComboBox* combo = page.TypCombo(ventil);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    CAbluftVentil v;
};

// The shipped types: "Abluftventil DN 100" brings 30 .. 400 and x 0.100; a
// proposed resistance becomes the minimum, a typed one keeps its number.
TEST_F(DlgAbluftventilTest, TypeBringsLimitsAndDiameter) {
    for (short state : {kStatePreset, kStateUser}) {
        v.m_Typ1.SetValue("Abluftventil DN 100");
        v.m_Zeta1.SetValue(45.0);
        v.m_Zeta1.SetState(state);
        auto page = Page();
        ShowActive(*page);
        ASSERT_GE(page->TypCombo(0)->count(), 3);
        EXPECT_EQ(page->TypCombo(0)->currentText().toStdString(), "Abluftventil DN 100");
        EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMin(), 30.0);
        EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMax(), 400.0);
        EXPECT_DOUBLE_EQ(v.m_Zeta1.GetValue(), state == kStateUser ? 45.0 : 30.0) << state;
        EXPECT_DOUBLE_EQ(v.m_dD1, 0.100);

        Typ(*page, 0, 2);  // "Abluftventil DN 125": 20 .. 300
        EXPECT_EQ(v.m_Typ1.GetValue(), "Abluftventil DN 125");
        EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMin(), 20.0);
        EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMax(), 300.0);
        EXPECT_DOUBLE_EQ(v.m_dD1, 0.125);
    }
}

// An empty name takes the first type; the name is found by its beginning in either case.
TEST_F(DlgAbluftventilTest, NamesSelectTheirTypes) {
    v.m_Typ1.SetValue("");
    v.m_Typ2.SetValue("abluftventil dn 12");
    auto page = Page();
    ShowActive(*page);
    EXPECT_EQ(v.m_Typ1.GetValue(), "Abluftventil DN 80");
    EXPECT_EQ(page->TypCombo(1)->currentIndex(), 2);
}

// Free input (F6) opens the limits to 0.1 .. 1000.0; back to the list the
// first type's limits hold again: "Abluftventil DN 80", 50 .. 600.
TEST_F(DlgAbluftventilTest, FreeInputAndBack) {
    v.m_Typ1.SetValue("Abluftventil DN 100");
    auto page = Page();
    ShowActive(*page);
    ui::CMyComboBox* combo = page->TypCombo(0);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F6);
    EXPECT_EQ(v.m_nAuswahl1, 0);
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMin(), 0.1);
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMax(), 1000.0);
    EXPECT_EQ(v.m_Zeta1.GetState(), kStateUser);
    ASSERT_NE(combo->Partner(), nullptr);
    EXPECT_TRUE(combo->Partner()->isVisible());
    ShowActive(*page);

    QTest::keyClick(combo->Partner(), Qt::Key_F6);
    EXPECT_EQ(v.m_nAuswahl1, 1);
    EXPECT_EQ(v.m_Typ1.GetValue(), "Abluftventil DN 80");
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMin(), 50.0);
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMax(), 600.0);
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetValue(), 50.0);
}

// A type text without ";" or "#" changes neither the limits nor x.
TEST_F(DlgAbluftventilTest, TypeTextWithoutSeparatorsChangesNothing) {
    auto page = Page();
    ShowActive(*page);
    v.m_Zeta1.SetLimits(10.0, 1200.0);
    v.m_dD1 = 0.09;
    const_cast<std::vector<std::string>&>(page->Werte())[0] = "50 600 0.080";
    page->UebernimmTyp(0, 0);
    page->UebernimmTyp(0, -1);
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMin(), 10.0);
    EXPECT_DOUBLE_EQ(v.m_Zeta1.GetMax(), 1200.0);
    EXPECT_DOUBLE_EQ(v.m_dD1, 0.09);
}

// Unticking the second valve disables its type and resistance but keeps them.
TEST_F(DlgAbluftventilTest, SecondValveUntickedKeepsItsValues) {
    v.m_nZweitesVentil = 1;
    v.m_Typ2.SetValue("Abluftventil DN 125");
    v.m_Zeta2.SetValue(25.0);
    v.m_Zeta2.SetState(kStateUser);
    auto page = Page();
    ShowActive(*page);
    EXPECT_TRUE(page->TypCombo(1)->isEnabled());
    Control<QCheckBox>(page.get(), 1008)->click();
    EXPECT_EQ(v.m_nZweitesVentil, 0);
    EXPECT_FALSE(page->TypCombo(1)->isEnabled());
    EXPECT_FALSE(Control(page.get(), CAbluftVentil::kIdZeta2)->isEnabled());
    EXPECT_EQ(v.m_Typ2.GetValue(), "Abluftventil DN 125");
    EXPECT_DOUBLE_EQ(v.m_Zeta2.GetValue(), 25.0);
    ShowActive(*page);
}

}  // namespace
}  // namespace kestrel::test
