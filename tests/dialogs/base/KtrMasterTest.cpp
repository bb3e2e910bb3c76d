// The master dialog on the standard system: the tree of input masks, the walk
// with Weiter and Zurück, the pages' requests, storing and the close protocol.
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "components/heat/aufraum/AufRaum.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/RecordingPageFactory.h"

#include "dialogs/zeta/DlgZeta.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTMessages.h"
#include "ui/sketch/Navigate.h"
#include "ui/sketch/QMTStatic.h"
#include "ui/sketch/Skizze.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kestrel::test {
namespace {

using ui::CKtrMasterDLG;

class KtrMasterTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        BaueStandardAnlage(doc);
        registry = std::make_unique<ScopedActiveDocument>(doc);
    }
    void TearDown() override {
        master.reset();
        registry.reset();
        AnlageTest::TearDown();
    }
    CKtrMasterDLG& Master() {
        master = std::make_unique<CKtrMasterDLG>(doc, nullptr, nullptr, [this](unsigned id, std::intptr_t w, std::intptr_t l) {
            posted.push_back({id, w, l});
        });
        return *master;
    }
    QTreeWidgetItem* Top(const std::string& text) const {
        for (int i = 0; i < master->Tree()->topLevelItemCount(); ++i)
            if (master->Tree()->topLevelItem(i)->text(0).toStdString() == text) return master->Tree()->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem* FirstOf(ui::MaskObjekt kind) const {
        for (int i = 0; i < master->Tree()->topLevelItemCount(); ++i)
            if (ui::ItemKind(master->Tree()->topLevelItem(i)) == kind) return master->Tree()->topLevelItem(i);
        return nullptr;
    }
    std::string Selected() const {
        QTreeWidgetItem* s = master->Tree()->currentItem();
        return s ? s->text(0).toStdString() : "";
    }
    void Click(int id) {
        qobject_cast<QPushButton*>(ui::FindControl(master.get(), id))->click();
        QApplication::processEvents();
    }

    CKestrelDoc doc;
    TestSeitenFabrik factory;
    ScopedPageFactory guard{factory};
    std::unique_ptr<ScopedActiveDocument> registry;
    std::unique_ptr<CKtrMasterDLG> master;
    std::vector<Gepostet> posted;
};

TEST_F(KtrMasterTest, TreeListsTheMasksInTheirOrder) {
    CKtrMasterDLG& m = Master();
    QTreeWidget& tree = *m.Tree();
    ASSERT_GE(tree.topLevelItemCount(), 5);
    EXPECT_EQ(tree.topLevelItem(0)->text(0).toStdString(), "Projektdaten");
    EXPECT_EQ(tree.topLevelItem(1)->text(0).toStdString(), "Aufbau Feuerungsanlage");
    EXPECT_EQ(tree.topLevelItem(2)->text(0).toStdString(), "Grunddaten der Berechnung");
    // Single occupancy: the structure's child is the components' list (data 4).
    ASSERT_EQ(tree.topLevelItem(1)->childCount(), 2);
    EXPECT_EQ(ui::ItemPage(tree.topLevelItem(1)->child(0)), 1);
    ASSERT_NE(FirstOf(ui::MaskObjekt::kWaerme), nullptr);
    QTreeWidgetItem* verb = FirstOf(ui::MaskObjekt::kVerb);
    ASSERT_NE(verb, nullptr);
    ASSERT_EQ(verb->childCount(), 2);  // geometry, single resistances
    EXPECT_EQ(verb->child(1)->text(0).toStdString(), "Einzelwiderstände");
    EXPECT_EQ(ui::ItemPage(verb->child(1)), 2);
    ASSERT_NE(FirstOf(ui::MaskObjekt::kKopf), nullptr);
}

TEST_F(KtrMasterTest, WeiterAndZurueckWalkTheMasks) {
    CKtrMasterDLG& m = Master();
    m.SelectComponent(&doc.m_Projekt);
    ShowActive(m);
    EXPECT_EQ(Selected(), "Projektdaten");
    EXPECT_FALSE(ui::FindControl(&m, 3)->isEnabled());
    // At the first page of the first item Zurück (and the previous page) keep it.
    Click(3);
    EXPECT_EQ(Selected(), "Projektdaten");
    // The button is shut there; Zurück as the dialog's result keeps it too.
    m.m_nResultCode = 3;
    m.EndWithResult();
    EXPECT_EQ(Selected(), "Projektdaten");
    m.OnPreviousPage();
    EXPECT_EQ(m.CurrentPage(), 0);
    EXPECT_TRUE(m.Page(0)->isVisible());

    Click(1);
    EXPECT_EQ(Selected(), "Aufbau Feuerungsanlage");
    EXPECT_TRUE(ui::FindControl(&m, 3)->isEnabled());
    Click(3);
    EXPECT_EQ(Selected(), "Projektdaten");

    m.SelectComponent(&doc.m_AufBau);
    QTreeWidgetItem* aufbau = m.Tree()->currentItem();
    m.SelectComponent(doc.m_AufBau.GetGrunddaten());
    Click(3);
    EXPECT_EQ(m.Tree()->currentItem(), aufbau->child(aufbau->childCount() - 1));
    EXPECT_EQ(m.CurrentPage(), ui::ItemPage(aufbau->child(aufbau->childCount() - 1)));
    EXPECT_EQ(m.CurrentComponentItem(), aufbau);

    // Weiter from the last child of the last component asks for the calculation.
    QTreeWidget& tree = *m.Tree();
    QTreeWidgetItem* last = tree.topLevelItem(tree.topLevelItemCount() - 1);
    tree.setCurrentItem(last);
    if (last->childCount()) tree.setCurrentItem(last->child(last->childCount() - 1));
    posted.clear();
    Click(1);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(posted, (std::vector<Gepostet>{{40005, 0, 0}}));
}

TEST_F(KtrMasterTest, PagesRequestsOfTheMaster) {
    CKtrMasterDLG& m = Master();
    // Single occupancy: the heat generator has no child items, the connecting piece has.
    m.SelectComponent(static_cast<CModul*>(doc.GetVerbAt(0)));
    QTreeWidgetItem* item = m.Tree()->currentItem();
    ASSERT_GT(item->childCount(), 0);
    const int before = m.Tree()->topLevelItemCount();

    // 0x422 with 0 looks for the child with data 1; 0x425 for another template; 0x407 kind 10.
    EXPECT_EQ(m.OnSelectSubItem(0), 0);
    EXPECT_EQ(m.OnExchangeZetaPages(1, 443), 0);
    EXPECT_EQ(m.OnSelectAndClose(10, 0), 0);
    EXPECT_EQ(m.Tree()->currentItem(), item);
    EXPECT_EQ(m.Tree()->topLevelItemCount(), before);

    // Ctrl+Enter on a child item: the next component's first page.
    m.Tree()->setCurrentItem(item->child(0));
    const int index = m.Tree()->indexOfTopLevelItem(item);
    m.OnNextComponent();
    EXPECT_EQ(m.Tree()->currentItem(), m.Tree()->topLevelItem(index + 1));
    EXPECT_EQ(m.CurrentComponentItem(), m.Tree()->topLevelItem(index + 1));
    EXPECT_EQ(m.CurrentPage(), 0);

    // 0x407 kind 5 selects the connecting piece without showing the master.
    m.hide();
    m.OnSelectAndClose(5, 0);
    EXPECT_EQ(ui::ItemKind(m.CurrentComponentItem()), ui::MaskObjekt::kVerb);
    EXPECT_FALSE(m.isVisible());
}

TEST_F(KtrMasterTest, NextPageWalksTheChildrenThenTheNextObject) {
    CKtrMasterDLG& m = Master();
    m.SelectComponent(static_cast<CModul*>(doc.GetVerbAt(0)));
    QTreeWidgetItem* verb = m.CurrentComponentItem();
    ASSERT_EQ(m.Pages().size(), 3u);
    m.OnNextPage(0);
    EXPECT_EQ(m.CurrentPage(), 1);
    EXPECT_EQ(m.Tree()->currentItem(), verb->child(0));
    m.OnNextPage(0);
    EXPECT_EQ(m.CurrentPage(), 2);
    EXPECT_EQ(m.Tree()->currentItem(), verb->child(1));
    m.OnPreviousPage();
    EXPECT_EQ(m.CurrentPage(), 1);
    EXPECT_EQ(m.Tree()->currentItem(), verb->child(0));
    m.OnNextPage(0);
    m.OnNextPage(0);  // past the last page: the next object opens
    EXPECT_NE(m.CurrentComponentItem(), verb);
    EXPECT_EQ(m.CurrentComponentItem(), m.Tree()->topLevelItem(m.Tree()->indexOfTopLevelItem(verb) + 1));
}

TEST_F(KtrMasterTest, AbbruchDropsThePagesAndLeavesTheDocument) {
    CKtrMasterDLG& m = Master();
    CVerb& verb = *doc.GetVerbAt(0);
    CVerb before;
    before.CopyFrom(verb);
    const int status = verb.GetStatus();
    doc.SetModifiedFlag(false);
    m.SelectComponent(static_cast<CModul*>(&verb));
    ShowActive(m);
    ASSERT_FALSE(m.Pages().empty());
    // The working copy changes; Abbruch drops it.
    auto* copy = dynamic_cast<CVerb*>(m.Pages()[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &verb);
    copy->m_dLaenge.SetValue(verb.m_dLaenge.GetValue() + 1.0);
    posted.clear();
    Click(2);
    EXPECT_TRUE(m.Pages().empty());
    EXPECT_EQ(m.CurrentComponentItem(), nullptr);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(posted, (std::vector<Gepostet>{{0x412, 2, 0}}));
    EXPECT_FALSE(verb.IstUngleich(before));
    EXPECT_EQ(verb.GetStatus(), status);
    EXPECT_FALSE(doc.IsModified());
}

// Abbruch while a field of the resistances page has the focus: the dropped
// page goes later, but none of its fields keeps the dropped copy's values or
// the focus, so that showing the master again (or any focus change before the
// page is gone) never reaches the freed copy.
TEST_F(KtrMasterTest, AbbruchLeavesNoFieldOnTheDroppedCopy) {
    factory.fabrik.Register("CDlgZeta", &ui::CDlgZeta::Make);
    CKtrMasterDLG& m = Master();
    CVerb& verb = *doc.GetVerbAt(0);
    m.SelectComponent(static_cast<CModul*>(&verb));
    ShowActive(m);
    ui::CKtrDialog* zeta = nullptr;
    for (int i = 0; i < 3 && !zeta; ++i) {
        m.OnNextPage(0);
        QApplication::processEvents();
        zeta = dynamic_cast<ui::CDlgZeta*>(m.Page(m.CurrentPage()));
    }
    ASSERT_NE(zeta, nullptr);
    auto* feld = qobject_cast<ui::CParsedEdit*>(ui::FindControl(zeta, 1104));
    ASSERT_NE(feld, nullptr);
    feld->setFocus();
    QApplication::processEvents();
    ASSERT_NE(feld->GetWerte(), nullptr);
    const QPointer<ui::CKtrDialog> weg(zeta);
    Click(2);
    ASSERT_TRUE(m.Pages().empty());
    ASSERT_FALSE(weg.isNull());  // it goes with the next turn of the event loop
    for (ui::CParsedEdit* e : weg->findChildren<ui::CParsedEdit*>()) EXPECT_EQ(e->GetWerte(), nullptr) << ui::ControlId(e);
    QWidget* fokus = m.focusWidget();
    EXPECT_TRUE(!fokus || !weg->isAncestorOf(fokus)) << ui::ControlId(fokus);
    // Shown again on the same component: its new pages, no stale field.
    m.SelectComponent(static_cast<CModul*>(&verb));
    QApplication::processEvents();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(m.Pages().empty());
}

// Esc on a page with the shared Cancel: the master drops every page
// unstored, hides and tells the view (2, 0); the document is left as it was.
TEST_F(KtrMasterTest, SharedCancelOfAPageClosesTheMaster) {
    struct Seite : ui::CKtrDialog {
        using CKtrDialog::CKtrDialog;
        void reject() override { OnSharedCancel(); }
    };
    factory.fabrik.Register("CDlgGeomet", [](const PageRequest& r, QWidget* parent) -> std::unique_ptr<ui::CKtrDialog> {
        auto page = std::make_unique<Seite>(r.templateId, parent, r.owner, 1);
        page->setLayout(new QVBoxLayout);
        page->layout()->addWidget(new QLineEdit(page.get()));
        page->CreateModeless(r.templateId, parent, r.title);
        return page;
    });
    CKtrMasterDLG& m = Master();
    CVerb& verb = *doc.GetVerbAt(0);
    CVerb before;
    before.CopyFrom(verb);
    doc.SetModifiedFlag(false);
    m.SelectComponent(static_cast<CModul*>(&verb));
    ShowActive(m);
    m.OnNextPage(0);
    ui::CKtrDialog* geometrie = m.Page(m.CurrentPage());
    ASSERT_NE(geometrie, nullptr);
    ASSERT_NE(dynamic_cast<Seite*>(geometrie), nullptr);
    dynamic_cast<CVerb*>(geometrie->m_pOwner)->m_dLaenge.SetValue(verb.m_dLaenge.GetValue() + 1.0);
    posted.clear();
    QTest::keyClick(geometrie, Qt::Key_Escape);
    EXPECT_FALSE(m.Pages().empty());  // posted to the master
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(m.Pages().empty());
    EXPECT_EQ(m.CurrentComponentItem(), nullptr);
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(posted, (std::vector<Gepostet>{{0x412, 2, 0}}));
    EXPECT_FALSE(verb.IstUngleich(before));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(KtrMasterTest, StorePagesHandsTheCopyBackAndClosesTheMaster) {
    ASSERT_TRUE(CKestrelApp::WriteProfileString("VERB", "CLHEADER", "0 0 255"));
    CKtrMasterDLG& m = Master();
    CVerb& verb = *doc.GetVerbAt(0);
    m.SelectComponent(static_cast<CModul*>(&verb));
    // The connecting piece's colours in the title bar.
    EXPECT_NE(m.TitleBar()->styleSheet().indexOf("background-color: #0000ff"), -1);
    EXPECT_EQ(m.TitleBar()->text().toStdString(), m.Page(0)->m_strTitle);
    // The pages of a valid piece hold no error.
    EXPECT_EQ(m.FirstPageWithErrors(), -1);
    auto* copy = dynamic_cast<CVerb*>(m.Pages()[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    const double laenge = verb.m_dLaenge.GetValue() + 0.5;
    copy->m_dLaenge.SetValue(laenge);
    posted.clear();
    EXPECT_EQ(m.StorePages(), 32780);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(verb.m_dLaenge.GetValue(), laenge);
    EXPECT_TRUE(m.Pages().empty());
    EXPECT_EQ(posted, (std::vector<Gepostet>{{0x412, 2, 0}}));
    EXPECT_EQ(m.StorePages(), 0);  // nothing open
}

// The navigation strip over control 1067 and the mark of the open component.
TEST_F(KtrMasterTest, StripAndMarksOfTheSketch) {
    CSkizze skizze;
    skizze.Anmelden(doc);
    ASSERT_NE(skizze.Root(), nullptr);
    // The strip has no meta-object of its own: find it by its class.
    const auto strips = [](QWidget& w) {
        std::vector<CQMTStatic*> found;
        for (QFrame* f : w.findChildren<QFrame*>())
            if (auto* s = dynamic_cast<CQMTStatic*>(f)) found.push_back(s);
        return found;
    };
    const auto marked = [&](int kind) {
        std::function<bool(const CNavigate*)> any = [&](const CNavigate* n) {
            for (; n; n = n->m_pNext.get())
                if ((n->m_nKind == kind && n->m_bMarked) || any(n->m_pBranch.get())) return true;
            return false;
        };
        return any(skizze.Root());
    };
    {
        CKtrMasterDLG m(doc, &skizze, nullptr, {});
        // The strip takes the placeholder's place and speaks to the master.
        ASSERT_EQ(strips(m).size(), 1u);
        const CQMTStatic* strip = strips(m).front();
        EXPECT_TRUE(strip->Created());
        EXPECT_EQ(strip->m_pTarget, ui::MessageTargetOf(&m));
        EXPECT_FALSE(ui::FindControl(&m, 1067)->isVisibleTo(&m));
        m.SelectComponent(static_cast<CModul*>(doc.GetVerbAt(0)));
        EXPECT_TRUE(marked(5));
        m.OnClosePages(2);
        EXPECT_FALSE(marked(5));
    }
    ASSERT_TRUE(CKestrelApp::WriteProfileString("Global", "Navigate", "0"));
    CKtrMasterDLG m(doc, &skizze, nullptr, {});
    EXPECT_TRUE(strips(m).empty());
}

// Multiple occupancy: the heat generator carries its curves page as a child
// item; Ctrl+Enter there opens the next component at its first page.
TEST_F(KtrMasterTest, CtrlEnterOnAHeatGeneratorsChild) {
    CKestrelDoc mf;
    BaueStandardAnlageMF(mf);
    ScopedActiveDocument active(mf);
    CKtrMasterDLG m(mf, nullptr, nullptr, {});
    m.SelectComponent(static_cast<CModul*>(mf.GetWaermeAt(0)));
    QTreeWidgetItem* item = m.CurrentComponentItem();
    ASSERT_NE(item, nullptr);
    ASSERT_GT(item->childCount(), 0);
    m.Tree()->setCurrentItem(item->child(0));
    m.OnNextComponent();
    QTreeWidgetItem* next = m.Tree()->topLevelItem(m.Tree()->indexOfTopLevelItem(item) + 1);
    EXPECT_EQ(m.CurrentComponentItem(), next);
    EXPECT_EQ(m.Tree()->currentItem(), next);
    EXPECT_EQ(m.CurrentPage(), 0);
    EXPECT_NE(m.windowTitle().toStdString().find("("), std::string::npos);  // numbered in multiple occupancy
}

// Leaving the structure with a new number of sections rebuilds the system:
// the tree is filled anew and the view opens the basic data.
TEST_F(KtrMasterTest, NewStructureRebuildsTheTree) {
    CKtrMasterDLG& m = Master();
    const int sections = doc.GetSchornAnzahl();
    m.SelectComponent(&doc.m_AufBau);
    auto* copy = dynamic_cast<CAufBauE*>(m.Pages()[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    copy->m_AbsSchorn.SetValue(sections + 1);
    posted.clear();
    m.Tree()->setCurrentItem(Top("Grunddaten der Berechnung"));
    QApplication::processEvents();
    ASSERT_NE(doc.GetSchornAnzahl(), sections);
    EXPECT_EQ(posted, (std::vector<Gepostet>{{40001, 0, 0}}));
    EXPECT_EQ(m.CurrentComponentItem(), nullptr);
    int schorn = 0;
    for (int i = 0; i < m.Tree()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m.Tree()->topLevelItem(i);
        if (ui::ItemKind(item) == ui::MaskObjekt::kSchorn) {
            ++schorn;
            EXPECT_EQ(ui::ItemObject(item), static_cast<CModul*>(doc.GetSchornAt(schorn - 1)));
        }
    }
    EXPECT_EQ(schorn, doc.GetSchornAnzahl());
}

// A change of the calculation set-up rebuilds the multiple-occupancy rooms
// while the components, and so the tree's items, stay: the rooms' mask then
// edits the document's new entries, not the ones the rebuild deleted.
TEST_F(KtrMasterTest, RoomsMaskAfterAStructureChangeTakesTheNewEntries) {
    CKestrelDoc mf;
    BaueStandardAnlageMF(mf);
    ScopedActiveDocument active(mf);
    CKtrMasterDLG m(mf, nullptr, nullptr, {});
    ASSERT_FALSE(mf.m_arrAufRaumMF.empty());
    const CAufRaum_MF* vorher = mf.m_arrAufRaumMF.front().get();
    m.SelectComponent(&mf.m_AufBau);
    auto* copy = dynamic_cast<CAufBauE*>(m.Pages()[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->m_VolllastAlle.Contains(0, 0));
    copy->m_VolllastAlle.At(0, 0).SetValue(1);
    QTreeWidgetItem* raeume = nullptr;
    for (int i = 0; i < m.Tree()->topLevelItemCount(); ++i)
        if (ui::ItemKind(m.Tree()->topLevelItem(i)) == ui::MaskObjekt::kAufRaumMF) raeume = m.Tree()->topLevelItem(i);
    ASSERT_NE(raeume, nullptr);
    m.Tree()->setCurrentItem(raeume);
    QApplication::processEvents();
    ASSERT_EQ(mf.m_AufBau.m_VolllastAlle.Value(0, 0), 1);  // the structure was taken back
    ASSERT_NE(mf.m_arrAufRaumMF.front().get(), vorher);     // and the rooms rebuilt
    ASSERT_FALSE(m.Pages().empty());
    EXPECT_EQ(m.Pages()[0]->Request().owner, static_cast<CQMTBase*>(mf.m_arrAufRaumMF.front().get()));
    SaveScreenshot(m, "KtrMasterTest_RaeumeNachDerAenderung");
}

}  // namespace
}  // namespace kestrel::test
