// The resistances page on the shipped catalogue: rows by count, free input
// with F6, the entry row, inserted entries, the damper, the reduced layout,
// and the values taken back into a connecting piece through the master.
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "calc/zeta/Zeta.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "dialogs/zeta/DlgZeta.h"
#include "foundation/app/RecordingPageFactory.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QGroupBox>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using ui::CDlgZeta;

// Runs the page directly on the fixture's own zeta: a test presets entries, builds the page with
// Page(), shows it, and then reads the results back through Entry(). The last tests go through a
// master dialog instead and leave zeta alone.
class DlgZetaTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        // The silencers and dampers of the shipped table.
        tabellen = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        tabellen->OpenDatabases();
        SetDatenbank(tabellen.get());
    }
    void TearDown() override {
        // tabellen lends out only its raw pointer, so the pointer is withdrawn before the object
        // behind it goes.
        SetDatenbank(nullptr);
        tabellen.reset();
        AnlageTest::TearDown();
    }
    std::unique_ptr<CDatenbank> tabellen;
    // The mode members are set after construction but before the caller shows the page, so a test
    // must pass them here rather than change them later. The defaults give the plain catalogue
    // layout without entry row or damper.
    std::unique_ptr<CDlgZeta> Page(int templateId = 442, int katalogart = 9, int eintritt = 0, int offen = 0,
                                   int klappe = 0, int titel = 176) {
        auto page = std::make_unique<CDlgZeta>(nullptr, &zeta, 1, templateId);
        page->m_nKatalogart = katalogart;
        page->m_bEintritt = eintritt;
        page->m_bOffenerEintritt = offen;
        page->m_bKlappe = klappe;
        page->m_nTitelId = titel;
        page->resize(640, 560);
        return page;
    }
    // Searches from the top of the list, as -1 stands for "before the first item", and gives -1
    // when no item starts with the prefix. A prefix such as "Bogen 90" spares the tests the degree
    // sign.
    static int IndexOf(ui::CCustComboBox* combo, const std::string& prefix) { return combo->FindItemPrefix(-1, prefix); }
    ZetaEntry& Entry(int r) { return zeta.m_Entries[static_cast<std::size_t>(r)]; }
    // The page works on this object through a pointer. Pages are local to the test bodies, so they
    // are gone before it is.
    CZeta zeta;
};

// A fresh entry has count 0, which keeps the name and value of its row disabled. Real key events
// are used, so the row must react while typing, without the focus leaving the field.
TEST_F(DlgZetaTest, RowWithoutCountIsOffUntilADigitIsTyped) {
    auto page = Page();
    ShowActive(*page);
    EXPECT_FALSE(page->NameCombo(1)->isEnabled());
    EXPECT_FALSE(page->ZetaEdit(1)->isEnabled());
    page->CountEdit(1)->setFocus();
    QTest::keyClick(page->CountEdit(1), Qt::Key_Backspace);
    QTest::keyClick(page->CountEdit(1), '2');
    EXPECT_TRUE(page->NameCombo(1)->isEnabled());
    EXPECT_TRUE(page->ZetaEdit(1)->isEnabled());
    EXPECT_TRUE(page->ZetaEdit(1)->isReadOnly());  // catalogue mode: computed
    EXPECT_EQ(Entry(1).m_Count.GetValue(), 2);
}

// F6 switches a row between catalogue and free input, and m_nReserved follows with 1 and 0. Going
// to free input keeps the name but drops angle and value; going back drops the name as well, and
// the value's state returns from user to preset.
TEST_F(DlgZetaTest, CatalogueChoiceAndFreeInputWithF6) {
    Entry(0).m_Count.SetValue(1);
    auto page = Page();
    ShowActive(*page);
    ui::CCustComboBox* combo = page->NameCombo(0);
    const int bogen = IndexOf(combo, "Bogen 90");
    ASSERT_GE(bogen, 0);
    combo->setCurrentIndex(bogen);
    // QComboBox sends its activated signal only for a choice made by the user, so after setting
    // the index from code the test calls the handler itself.
    page->OnNameSelected(0);
    EXPECT_EQ(Entry(0).m_Name.GetValue(), "Bogen 90°");
    EXPECT_EQ(Entry(0).m_nType, 23);
    EXPECT_GT(Entry(0).m_Zeta.GetValue(), 0.0);

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F6);  // free input: the page drops the press, the combo acts on the release
    EXPECT_EQ(Entry(0).m_nReserved, 0);
    EXPECT_EQ(Entry(0).m_Name.GetValue(), "Bogen 90°");
    EXPECT_EQ(Entry(0).m_Angle.GetValue(), 0.0);
    EXPECT_EQ(Entry(0).m_Zeta.GetValue(), 0.0);
    EXPECT_EQ(Entry(0).m_Zeta.GetState(), kStateUser);
    EXPECT_FALSE(page->ZetaEdit(0)->isReadOnly());
    EXPECT_TRUE(page->ZetaEdit(0)->isEnabled());

    // In free input the partner widget takes the place of the combo, so the second F6 has to go to
    // the partner.
    ASSERT_NE(combo->Partner(), nullptr);
    EXPECT_TRUE(combo->Partner()->isVisible());
    QTest::keyClick(combo->Partner(), Qt::Key_F6);  // back to the catalogue
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(Entry(0).m_nReserved, 1);
    EXPECT_EQ(Entry(0).m_Name.GetValue(), "");
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(Entry(0).m_Zeta.GetValue(), 0.0);
    EXPECT_EQ(Entry(0).m_Zeta.GetState(), kStatePreset);
    EXPECT_TRUE(page->ZetaEdit(0)->isReadOnly());
}

TEST_F(DlgZetaTest, EntryRowOffersTheEntryList) {
    for (int offen : {0, 1}) {
        CZeta fresh;
        // Both passes share the fixture's zeta, so each starts by overwriting what the previous
        // pass left in it.
        zeta.CopyFrom(fresh);
        Entry(0).m_Count.SetValue(1);
        Entry(0).m_nType = ZetaTyp::kAbzweig;
        Entry(0).m_Name.SetValue("Abzweige");
        auto page = Page(445, 9, 1, offen);
        ShowActive(*page);
        // Row 0: the entries (only branches without the open-entry flag); rows 1 to 3 the row list.
        for (const std::string& line : page->m_EntryList) {
            // The semicolons on both sides make this match a whole field: a line with ";112;" or
            // ";120;" would not pass.
            if (!offen) {
                EXPECT_NE(line.find(";12;"), std::string::npos) << line;
            }
        }
        // Equal counts show that each combo was filled from its own list, with nothing added or
        // left out.
        EXPECT_EQ(page->NameCombo(0)->count(), static_cast<int>(page->m_EntryList.size()));
        EXPECT_EQ(page->NameCombo(1)->count(), static_cast<int>(page->m_RowList.size()));
        EXPECT_EQ(IndexOf(page->NameCombo(1), "Abzweige"), -1);
        EXPECT_GE(IndexOf(page->NameCombo(0), "Abzweige"), 0);
        if (offen) {
            EXPECT_GT(page->m_EntryList.size(), 1u);
        }
        // A branch keeps its count.
        EXPECT_FALSE(page->CountEdit(0)->isEnabled());
        EXPECT_TRUE(page->NameCombo(0)->isEnabled());
        auto* group = qobject_cast<QGroupBox*>(ui::FindControl(page.get(), 1136));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->title().toStdString(), offen ? "Eintritt" : "Zusammenführung");
    }
}

TEST_F(DlgZetaTest, InsertedEntryIsLockedButItsAngle) {
    // The count of 1 matters: a row with count 0 is disabled anyway, and the checks below would
    // then pass without the lock for inserted entries.
    Entry(2).m_Count.SetValue(1);
    Entry(2).m_nType = ZetaTyp::kHosenstueck;
    Entry(2).m_nAutoInserted = 1;
    Entry(2).m_nAngleAdjustable = 1;
    Entry(2).m_Name.SetValue("Hosenstück");
    auto page = Page();
    ShowActive(*page);
    EXPECT_FALSE(page->CountEdit(2)->isEnabled());
    EXPECT_FALSE(page->NameCombo(2)->isEnabled());
    EXPECT_FALSE(page->ZetaEdit(2)->isEnabled());
    EXPECT_TRUE(page->AngleEdit(2)->isEnabled());
}

// Walks the kind list from a fixed kind with preset values, to none, to a manufacturer. Indexes 0
// to 4 are the fixed kinds, so index 5 is the first manufacturer.
TEST_F(DlgZetaTest, DamperKinds) {
    auto page = Page(442, 9, 0, 0, 1);
    ShowActive(*page);
    auto* kind = qobject_cast<QComboBox*>(ui::FindControl(page.get(), 1216));
    ASSERT_NE(kind, nullptr);
    ASSERT_GE(kind->count(), 5);  // the five fixed kinds, then the manufacturers
    EXPECT_EQ(kind->itemText(4).toStdString(), "Rückströmsicherung");
    kind->setCurrentIndex(4);  // "Rückströmsicherung"
    page->OnDamperKindChanged();
    EXPECT_DOUBLE_EQ(zeta.m_DamperZetaOpen.GetValue(), 1.2);
    EXPECT_DOUBLE_EQ(zeta.m_DamperZetaClosed.GetValue(), 1000.0);
    EXPECT_EQ(zeta.m_DamperZetaOpen.GetState(), kStatePreset);
    EXPECT_EQ(zeta.m_DamperZetaClosed.GetState(), kStatePreset);
    EXPECT_TRUE(ui::FindControl(page.get(), 1218)->isVisible());
    kind->setCurrentIndex(0);  // "nicht vorhanden"
    page->OnDamperKindChanged();
    EXPECT_FALSE(ui::FindControl(page.get(), 1218)->isVisible());
    EXPECT_FALSE(ui::FindControl(page.get(), 1220)->isVisible());
    // A manufacturer of the shipped table: its dampers and their values, not to be typed.
    ASSERT_GT(kind->count(), 5);
    kind->setCurrentIndex(5);
    page->OnDamperKindChanged();
    auto* device = qobject_cast<QComboBox*>(ui::FindControl(page.get(), 1217));
    ASSERT_GT(device->count(), 0);
    device->setCurrentIndex(0);
    // Index 0 may already be current after the list was filled, and setCurrentIndex then sends no
    // signal; the direct call takes over the device's values in either case.
    page->OnDamperDeviceChanged();
    EXPECT_DOUBLE_EQ(zeta.m_DamperZetaOpen.GetValue(), 1.2);  // ZETAZUB.csv: mechanical damper 1.2 / 50
    EXPECT_DOUBLE_EQ(zeta.m_DamperZetaClosed.GetValue(), 50.0);
    EXPECT_FALSE(ui::FindControl(page.get(), 1218)->isEnabled());
}

TEST_F(DlgZetaTest, ReducedLayoutShowsOnlyTheRows) {
    for (int titel : {233, 10611}) {
        auto page = Page(442, 193, 0, 0, 0, titel);
        ShowActive(*page);
        EXPECT_TRUE(ui::FindControl(page.get(), 1264)->isVisible());
        // isVisibleTo asks only about the widgets between the row and the page, whereas isVisible
        // also needs the window to be on screen.
        EXPECT_TRUE(page->NameCombo(3)->isVisibleTo(page.get()));
        for (int id : {1263, 1133, 1136}) EXPECT_FALSE(ui::FindControl(page.get(), id)->isVisible()) << titel << " " << id;
    }
}

// The standard system with a master whose factory makes resistances pages.
struct InDerAnlage {
    // The comma expression builds the system in doc before doc becomes the active document. The
    // page class is registered in the body, after the master exists, so components may be selected
    // only once the constructor is done.
    InDerAnlage() : active((BaueStandardAnlage(doc), doc)) { factory.fabrik.Register("CDlgZeta", &CDlgZeta::Make); }
    CKestrelDoc doc;
    ScopedActiveDocument active;
    TestSeitenFabrik factory;
    ScopedPageFactory guard{factory};
    // Members are built in the order they are declared and destroyed in reverse. The master stands
    // last so that document and page factory are in place before it and outlive it.
    ui::CKtrMasterDLG master{doc, nullptr, nullptr, {}};
};

// The connecting piece of the standard system in the master: its resistances
// page takes the rows back into the piece when the master stores its pages.
TEST_F(DlgZetaTest, ValuesGoBackIntoTheConnectingPiece) {
    InDerAnlage anlage;
    CKestrelDoc& doc = anlage.doc;
    ui::CKtrMasterDLG& master = anlage.master;
    CVerb& verb = *doc.GetVerbAt(0);
    master.SelectComponent(static_cast<CModul*>(&verb));
    QTreeWidgetItem* item = master.CurrentComponentItem();
    ASSERT_NE(item, nullptr);
    // The second child of the piece's item leads to page 2, so here the page number is the child
    // index plus one.
    master.Tree()->setCurrentItem(item->child(1));  // "Einzelwiderstände"
    ASSERT_EQ(master.CurrentPage(), 2);
    auto* page = dynamic_cast<CDlgZeta*>(master.Page(2));
    ASSERT_NE(page, nullptr);
    ShowActive(master);
    EXPECT_EQ(page->m_strTitle, "Erfassen Einzelwiderstände Verbindungsstück");
    EXPECT_EQ(master.windowTitle().toStdString(), page->m_strTitle);
    EXPECT_EQ(page->m_nKatalogart, 9);

    // Looks for the first row without a count, as the standard piece may already hold resistances.
    // With rows 0 and 1 taken it stops at 2; reaching 4 means no row is free, and the test ends.
    int row = 0;
    while (row < 4 && page->Zeta().m_Entries[static_cast<std::size_t>(row)].m_Count.GetValue() != 0) ++row;
    ASSERT_LT(row, 4);
    page->CountEdit(row)->setFocus();
    // The selection lets the typed 2 replace the old text; otherwise a 0 in the field could turn
    // into 20 or 02.
    page->CountEdit(row)->selectAll();
    QTest::keyClicks(page->CountEdit(row), "2");
    ui::CCustComboBox* combo = page->NameCombo(row);
    combo->setCurrentIndex(IndexOf(combo, "Bogen 45"));
    page->OnNameSelected(row);
    SaveScreenshot(master, "DlgZetaTest_MasterWithResistancesPage");

    EXPECT_EQ(master.StorePages(), 32780);
    // Read from the piece itself and not from the page, so the checks hold only if storing has
    // carried the row over.
    const ZetaEntry& e = verb.m_Zeta.m_Entries[static_cast<std::size_t>(row)];
    EXPECT_EQ(e.m_Name.GetValue(), "Bogen 45°");
    EXPECT_EQ(e.m_Count.GetValue(), 2);
    EXPECT_EQ(e.m_nType, ZetaTyp::kBogenFest);
    EXPECT_NEAR(e.m_Zeta.GetValue(), 0.4, 1e-9);  // 2 bends of 0.20 by the catalogue
    EXPECT_EQ(verb.m_Zeta.GetStatus(), kStatusValid);
}

// Tab past the last control of the resistances page goes on to the next mask:
// past the piece's last page, the next component.
TEST_F(DlgZetaTest, TabPastTheLastControlOpensTheNextMask) {
    InDerAnlage anlage;
    CKestrelDoc& doc = anlage.doc;
    ui::CKtrMasterDLG& master = anlage.master;
    master.SelectComponent(static_cast<CModul*>(doc.GetVerbAt(0)));
    QTreeWidgetItem* item = master.CurrentComponentItem();
    master.Tree()->setCurrentItem(item->child(1));
    ShowActive(master);
    QApplication::processEvents();
    QWidget* page = master.Page(2);
    ASSERT_NE(page, nullptr);
    QWidget* last = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page. Widgets outside the page, and those Tab would skip because they are hidden, disabled
    // or without tab focus, do not count; the last match wins.
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) last = w;
    ASSERT_NE(last, nullptr);
    last->setFocus();
    QTest::keyClick(last, Qt::Key_Tab);
    QApplication::processEvents();
    // A second pass handles events that were posted while the first one ran.
    QApplication::processEvents();
    // The component's item is a top-level item, so the next component is the one after it: from
    // index 2 the master must have moved to index 3.
    EXPECT_EQ(master.CurrentComponentItem(), master.Tree()->topLevelItem(master.Tree()->indexOfTopLevelItem(item) + 1));
}

// Ctrl+Enter in a page goes on to the next component.
TEST_F(DlgZetaTest, CtrlEnterInThePageOpensTheNextComponent) {
    InDerAnlage anlage;
    ui::CKtrMasterDLG& master = anlage.master;
    master.SelectComponent(static_cast<CModul*>(anlage.doc.GetVerbAt(0)));
    QTreeWidgetItem* item = master.CurrentComponentItem();
    master.Tree()->setCurrentItem(item->child(1));
    ShowActive(master);
    auto* page = dynamic_cast<CDlgZeta*>(master.Page(2));
    ASSERT_NE(page, nullptr);
    page->CountEdit(0)->setFocus();
    // The key goes to the edit field and not to the master, so it has to find its way up from a
    // control inside the page. Unlike Tab, it works from the first row and needs no last control.
    QTest::keyClick(page->CountEdit(0), Qt::Key_Return, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(master.CurrentComponentItem(), master.Tree()->topLevelItem(master.Tree()->indexOfTopLevelItem(item) + 1));
}

}  // namespace
}  // namespace kestrel::test
