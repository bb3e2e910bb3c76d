// The installation room of single occupancy: the pressure rule and picture
// of each kind of air supply, the line's child in the master's tree, the
// line's cross-section when the page is applied, and the roughness choice.
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "components/heat/aufraum/AufRaum.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "foundation/app/RecordingPageFactory.h"
#include "dialogs/luft/DlgAufRaum.h"
#include "dialogs/luft/DlgVLuftLeitung.h"
#include "dialogs/rohr/SchichtSeite.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using ui::CDlgAufRaum;

class DlgAufRaumTest : public AnlageTest {
protected:
    std::unique_ptr<CDlgAufRaum> Page() {
        auto page = std::make_unique<CDlgAufRaum>(nullptr, &raum, 1);
        page->resize(420, 460);
        return page;
    }
    static void Klick(QWidget* page, int id) { qobject_cast<QAbstractButton*>(ui::FindControl(page, id))->click(); }
    CAufRaum raum;
};

// A room opened with a combustion-air line shows no pressure and the line's
// picture; choosing the boiler room shows the read-only proposal of 3.0 Pa.
TEST_F(DlgAufRaumTest, LineRoomThenBoilerRoom) {
    raum.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    auto page = Page();
    ShowActive(*page);
    EXPECT_FALSE(page->DruckEdit()->isVisible());
    EXPECT_EQ(page->Bild()->Nummer(), 62);
    EXPECT_TRUE(ui::HasPicture(QStringLiteral("PICT%1").arg(page->Bild()->Nummer())));

    Klick(page.get(), 1121);
    ShowActive(*page);
    EXPECT_TRUE(page->DruckEdit()->isVisible());
    EXPECT_TRUE(page->DruckEdit()->isReadOnly());
    EXPECT_EQ(page->DruckEdit()->text().toStdString(), "3*");  // set by the program
    EXPECT_EQ(raum.m_Art.GetValue(), ZuluftArt::kHeizraum);
    EXPECT_DOUBLE_EQ(raum.m_Pl.GetValue(), 3.0);
    EXPECT_EQ(raum.m_Pl.GetState(), kStatePreset);
    EXPECT_EQ(page->Bild()->Nummer(), 60);
}

// Each kind by its radio button: the pressure, its state, the edit and the picture.
TEST_F(DlgAufRaumTest, EveryKindSetsItsPressureRule) {
    struct Fall {
        int knopf;
        double pl;
        short state;
        bool shown, readOnly;
        int bild;
    };
    // The manual pressure keeps the value before it (7.5 Pa typed earlier).
    const Fall faelle[] = {{1121, 3.0, kStatePreset, true, true, 60},
                           {1122, 4.0, kStatePreset, true, true, 61},
                           {1123, 7.5, kStateUser, true, false, 0},
                           {1126, 0.0, kStateResult, false, true, 62}};
    for (const Fall& f : faelle) {
        raum.m_Art.SetValue(ZuluftArt::kManuell);
        raum.m_Pl.SetValue(7.5);
        raum.m_Pl.SetState(kStateUser);
        auto page = Page();
        ShowActive(*page);
        Klick(page.get(), f.knopf);
        EXPECT_DOUBLE_EQ(raum.m_Pl.GetValue(), f.pl) << f.knopf;
        EXPECT_EQ(raum.m_Pl.GetState(), f.state) << f.knopf;
        EXPECT_EQ(page->DruckEdit()->isVisible(), f.shown) << f.knopf;
        if (f.shown) {
            EXPECT_EQ(page->DruckEdit()->isReadOnly(), f.readOnly) << f.knopf;
        }
        EXPECT_EQ(page->Bild()->Nummer(), f.bild) << f.knopf;
        SaveScreenshot(*page, "DlgAufRaumTest_Art" + std::to_string(f.knopf));
    }
}

// The manual pressure is the user's: typed and left it reaches the copy;
// beyond the profile's limit the range text shows and the focus stays.
TEST_F(DlgAufRaumTest, ManualPressureTypedAndOutOfRange) {
    raum.m_Art.SetValue(ZuluftArt::kHeizraum);
    auto page = Page();
    ShowActive(*page);
    Klick(page.get(), 1123);
    ui::CParsedEdit* edit = page->DruckEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "5.0");
    qobject_cast<QWidget*>(ui::FindControl(page.get(), 1121))->setFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(raum.m_Pl.GetValue(), 5.0);
    EXPECT_EQ(raum.m_Pl.GetState(), kStateUser);

    const double zuViel = CAufRaum::Grenzen().plMax + 1.0;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::number(zuViel, 'f', 1));
    qobject_cast<QWidget*>(ui::FindControl(page.get(), 1121))->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(page->CheckItems(), kStatusFaulty);
}

// Closing with a line computes its cross-section from its shape: a round
// line keeps its diameter, a rectangle of 0.10 m by 0.20 m gets
// d_h = 4 A / U = 4 * 0.02 / 0.6 = 0.1333 m, a square of 0.15 m its side.
TEST_F(DlgAufRaumTest, ClosingWithALineComputesItsCrossSection) {
    struct Fall {
        int form;
        double d, w1, w2;
        double dh, flaeche;
    };
    const Fall faelle[] = {{0, 0.125, 0.3, 0.3, 0.125, 3.141592654 * 0.125 * 0.125 / 4.0},
                           {1, 0.3, 0.15, 0.3, 0.15, 0.0225},
                           {2, 0.3, 0.10, 0.20, 0.08 / 0.6, 0.02}};
    for (const Fall& f : faelle) {
        CAufRaum fresh;
        raum.CopyFrom(fresh);
        raum.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
        CVerbLuft& l = raum.m_VerbLuft;
        l.m_QForm.SetValue(f.form);
        l.m_Durchmesser.SetValue(f.d);
        l.m_Weite1.SetValue(f.w1);
        l.m_Weite2.SetValue(f.w2);
        l.m_Laenge.SetValue(2.0);
        auto page = Page();
        ShowActive(*page);
        page->ApplyPage();
        EXPECT_EQ(raum.GetStatus(), kStatusValid) << f.form;
        EXPECT_NEAR(l.m_Durchmesser.GetValue(), f.dh, 1e-9) << f.form;
        EXPECT_NEAR(l.m_Flaeche.GetValue(), f.flaeche, 1e-9) << f.form;
    }
}

// A line whose resistances are out of range makes the room faulty, though
// the room's and the line's own values pass.
TEST_F(DlgAufRaumTest, FaultyResistancesOfTheLineMakeTheRoomFaulty) {
    raum.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    raum.m_VerbLuft.m_Durchmesser.SetValue(0.125);
    raum.m_VerbLuft.m_Laenge.SetValue(2.0);
    ZetaEntry& e = raum.m_VerbLuft.m_Zeta.m_Entries[0];
    e.m_Count.SetValue(static_cast<int>(e.m_Count.GetMax()) + 1);
    auto page = Page();
    ShowActive(*page);
    page->ApplyPage();
    EXPECT_EQ(raum.m_VerbLuft.m_Zeta.GetStatus(), kStatusFaulty);
    EXPECT_EQ(raum.GetStatus(), kStatusFaulty);
}

// A factory whose roughness choice picks 0.003 m.
class RauigkeitsWahl : public TestSeitenFabrik {
public:
    int RunModal(const PageRequest& request) override {
        ++aufrufe;
        vorlage = request.templateId;
        if (request.pageClass == "CDlgRauhAus")
            if (const auto* s = request.Settings<SeiteVon<double>>(); s && s->objekt) *s->objekt = 0.003;
        return 1;
    }
    int aufrufe = 0, vorlage = 0;
};

// The standard system with a master whose factory makes the room's pages.
struct InDerAnlage {
    InDerAnlage() : active((BaueStandardAnlage(doc), doc)) {
        factory.fabrik.Register("CDlgAufRaum", &CDlgAufRaum::Make);
        factory.fabrik.Register("CDlgVLuftLeitung", &ui::CDlgVLuftLeitung::Make);
    }
    QTreeWidgetItem* RaumItem() const {
        for (int i = 0; i < master.Tree()->topLevelItemCount(); ++i)
            if (master.Tree()->topLevelItem(i)->text(0) == QString::fromUtf8("Aufstellraum")) return master.Tree()->topLevelItem(i);
        return nullptr;
    }
    // A click on the item, as the user does: the tree takes the focus first.
    void Klicke(QTreeWidgetItem* item) {
        QTreeWidget* tree = master.Tree();
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QApplication::processEvents();
    }
    CKestrelDoc doc;
    ScopedActiveDocument active;
    RauigkeitsWahl factory;
    ScopedPageFactory guard{factory};
    ui::CKtrMasterDLG master{doc, nullptr, nullptr, {}};
};

// Choosing the line adds its mask under the room in the master's tree,
// choosing another kind removes it; Weiter stores the kind into the document.
TEST_F(DlgAufRaumTest, LineMaskComesAndGoesInTheTree) {
    InDerAnlage anlage;
    anlage.master.SelectComponent(&anlage.doc.m_AufRaum);
    ShowActive(anlage.master);
    anlage.Klicke(anlage.RaumItem());
    QTreeWidgetItem* item = anlage.RaumItem();
    ASSERT_NE(item, nullptr);
    auto* page = dynamic_cast<CDlgAufRaum*>(anlage.master.Page(0));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(item->childCount(), 0);

    Klick(page, 1126);
    QApplication::processEvents();
    item = anlage.RaumItem();
    ASSERT_EQ(item->childCount(), 1);
    EXPECT_EQ(item->child(0)->text(0).toStdString(), "Verbrennungsluftleitung");
    SaveScreenshot(anlage.master, "DlgAufRaumTest_MasterWithLineMask");
    anlage.Klicke(item->child(0));
    EXPECT_EQ(anlage.master.CurrentPage(), 1);
    EXPECT_NE(dynamic_cast<ui::CDlgVLuftLeitung*>(anlage.master.Page(1)), nullptr);
    SaveScreenshot(anlage.master, "DlgAufRaumTest_MasterWithLinePage");

    anlage.Klicke(anlage.RaumItem());
    ASSERT_EQ(anlage.master.CurrentPage(), 0);
    Klick(page, 1122);
    QApplication::processEvents();
    EXPECT_EQ(anlage.RaumItem()->childCount(), 0);

    anlage.master.StorePages();
    EXPECT_EQ(anlage.doc.m_AufRaum.m_Art.GetValue(), ZuluftArt::kLueftungsverbund);
    EXPECT_DOUBLE_EQ(anlage.doc.m_AufRaum.m_Pl.GetValue(), 4.0);
    EXPECT_TRUE(anlage.doc.IsModified());
}

// Esc on the room page is the shared Cancel: the master drops its pages
// unstored and hides, the document keeps its room.
TEST_F(DlgAufRaumTest, CancelDropsTheChange) {
    InDerAnlage anlage;
    const int art = anlage.doc.m_AufRaum.m_Art.GetValue();
    anlage.master.SelectComponent(&anlage.doc.m_AufRaum);
    ShowActive(anlage.master);
    anlage.Klicke(anlage.RaumItem());
    auto* page = dynamic_cast<CDlgAufRaum*>(anlage.master.Page(0));
    ASSERT_NE(page, nullptr);
    Klick(page, 1122);
    QWidget* knopf = ui::FindControl(page, 1122);
    knopf->setFocus();
    QTest::keyClick(knopf, Qt::Key_Escape);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_FALSE(anlage.master.isVisible());
    EXPECT_EQ(anlage.doc.m_AufRaum.m_Art.GetValue(), art);
    EXPECT_FALSE(anlage.doc.IsModified());
}

// F4 on the line's roughness opens the roughness choice (template 139), whose
// choice becomes the roughness; F4 on the length opens nothing.
TEST_F(DlgAufRaumTest, RoughnessChoiceOnF4) {
    InDerAnlage anlage;
    CAufRaum& r = anlage.doc.m_AufRaum;
    r.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    anlage.master.RebuildTree();
    anlage.master.SelectComponent(&r);
    ShowActive(anlage.master);
    anlage.Klicke(anlage.RaumItem()->child(0));
    auto* line = dynamic_cast<ui::CDlgVLuftLeitung*>(anlage.master.Page(1));
    ASSERT_NE(line, nullptr);
    QWidget* laenge = ui::FindControl(line, CVerbLuft::kIdLaenge);
    laenge->setFocus();
    QTest::keyClick(laenge, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(anlage.factory.aufrufe, 0);

    QWidget* rauh = ui::FindControl(line, CVerbLuft::kIdRauigkeit);
    rauh->setFocus();
    QTest::keyClick(rauh, Qt::Key_F4);
    QApplication::processEvents();
    EXPECT_EQ(anlage.factory.aufrufe, 1);
    EXPECT_EQ(anlage.factory.vorlage, 139);
    EXPECT_DOUBLE_EQ(line->Leitung().m_Rauigkeit.GetValue(), 0.003);
    anlage.master.StorePages();
    EXPECT_DOUBLE_EQ(r.m_VerbLuft.m_Rauigkeit.GetValue(), 0.003);
}

}  // namespace
}  // namespace kestrel::test
