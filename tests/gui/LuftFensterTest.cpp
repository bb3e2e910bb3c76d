// What a user does with the installation room of the standard system in the
// main window: "Aufstellraum" in the master's tree opens its page, which
// proposes 3.0 Pa for a boiler room; the manual pressure typed as 5.0 Pa
// (and a value beyond the limit refused first), Weiter and the calculation
// raise every case's required draught by the 2.0 Pa more than the proposal,
// while the draught stays. Pictures for review under <build>/screenshots.
#include "tests/app/AnlageFixture.h"
#include "tests/gui/BeispielFenster.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/Ergebnis.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/aufraum/AufRaum.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/luft/DlgAufRaum.h"
#include "dialogs/luft/DlgAufraumMF.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QAction>
#include <QStatusBar>
#include <QTreeWidget>

#include <map>

namespace kestrel::test {
namespace {

// Pz and Pze of every operating case.
std::map<int, std::pair<double, double>> Faelle(const CKestrelDoc& doc) {
    std::map<int, std::pair<double, double>> f;
    const CErgebnisListe& liste = doc.GetKopf()->GetErgebnisse();
    for (int i = 0; i < liste.GetSize(); ++i)
        if (const CErgebnis* r = liste.GetAt(i)) f[r->m_nBetriebsfall] = {r->m_dPz, r->m_dPze};
    return f;
}

// The standard system instead of the example, in the shared window fixture.
class LuftFensterTest : public BeispielFensterTest {
protected:
    CKestrelView* OeffneDokument(CAppFenster& fenster) override {
        auto standard = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*standard);
        return fenster.AddDocument(std::move(standard));
    }
    QTreeWidgetItem* Item(const char* text) const {
        QTreeWidget* tree = Master()->Tree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == QString::fromUtf8(text)) return tree->topLevelItem(i);
        return nullptr;
    }
    void Klick(QWidget* in, int id) {
        qobject_cast<QAbstractButton*>(ui::FindControl(in, id))->click();
        Warte();
    }
    static void Tippe(ui::CParsedEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Left backwards, to the kinds: Tab past the page's last field would go on to the next mask.
        QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
        Warte();
    }
};

TEST_F(LuftFensterTest, ManualSupplyPressureRaisesTheRequiredDraught) {
    // The same system with the boiler room's proposal of 3.0 Pa, calculated without a window.
    std::map<int, std::pair<double, double>> vergleich;
    {
        CKestrelDoc ref;
        ScopedActiveDocument active(ref);
        BaueStandardAnlage(ref);
        ref.m_AufRaum.m_Art.SetValue(ZuluftArt::kHeizraum);
        ref.m_AufRaum.m_Pl.SetValue(3.0);
        ref.m_nBerechnet = 0;
        ref.OnBerechnungDurchfuehren();
        ASSERT_EQ(ref.m_nBerechnet, 1);
        vergleich = Faelle(ref);
        ref.m_pKopf->CutLinks();
    }
    ASSERT_FALSE(vergleich.empty());

    CKestrelDoc& doc = view->Dokument();
    Menue("Schornstein&kopf");
    ASSERT_NE(Master(), nullptr);
    ASSERT_TRUE(Master()->isVisible());
    QTreeWidgetItem* raum = Item("Aufstellraum");
    ASSERT_NE(raum, nullptr);
    Master()->Tree()->setCurrentItem(raum);
    Warte();
    auto* page = dynamic_cast<ui::CDlgAufRaum*>(Master()->Page(Master()->CurrentPage()));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    // A new room is a boiler room without pressure: the page proposes 3.0 Pa.
    EXPECT_EQ(page->DruckEdit()->text().toStdString(), "3*");
    EXPECT_TRUE(page->DruckEdit()->isReadOnly());
    SaveScreenshot(*Master(), "LuftFensterTest_Heizraum");

    Klick(page, 1123);
    EXPECT_FALSE(page->DruckEdit()->isReadOnly());
    // Beyond the limit: the range text, and the field keeps the focus.
    const double zuViel = CAufRaum::Grenzen().plMax + 10.0;
    Tippe(page->DruckEdit(), QString::number(zuViel, 'f', 1));
    EXPECT_TRUE(page->DruckEdit()->hasFocus());
    const QString warnung = Fenster().MainFrame()->statusBar()->currentMessage();
    // The range text of the supply pressure, in the main window's status bar.
    EXPECT_TRUE(warnung.contains(QString::fromStdString(LoadString(148)).section(':', 0, 0))) << warnung.toStdString();
    SaveScreenshot(*Fenster().MainFrame(), "LuftFensterTest_Bereich");
    Tippe(page->DruckEdit(), "5.0");
    EXPECT_DOUBLE_EQ(page->Raum().m_Pl.GetValue(), 5.0);
    EXPECT_EQ(page->Raum().m_Pl.GetState(), kStateUser);
    EXPECT_DOUBLE_EQ(doc.m_AufRaum.m_Pl.GetValue(), 0.0);  // the copy holds it until Weiter
    SaveScreenshot(*Master(), "LuftFensterTest_Manuell");

    Klick(Master(), 1);  // Weiter
    EXPECT_EQ(doc.m_AufRaum.m_Art.GetValue(), ZuluftArt::kManuell);
    EXPECT_DOUBLE_EQ(doc.m_AufRaum.m_Pl.GetValue(), 5.0);

    Menue("&Berechnung durchführen");
    ASSERT_EQ(doc.m_nBerechnet, 1);
    const auto faelle = Faelle(doc);
    ASSERT_EQ(faelle.size(), vergleich.size());
    for (const auto& [fall, werte] : faelle) {
        ASSERT_TRUE(vergleich.count(fall)) << fall;
        EXPECT_NEAR(werte.first, vergleich[fall].first, 0.01) << "Pz of case " << fall;
        EXPECT_NEAR(werte.second - vergleich[fall].second, 2.0, 0.01) << "Pze of case " << fall;
    }
    SaveScreenshot(*Fenster().MainFrame(), "LuftFensterTest_Berechnet");
}

// The multiple-occupancy example (two floors, two heat generators each in
// cascade): "Aufstell&raum..." opens the rooms page with one row per floor.
TEST_F(LuftFensterTest, MultipleOccupancyExampleShowsOneRowPerRoom) {
    CKestrelDoc* doc = Fenster().OpenDocumentFile(std::string(KESTREL_SOURCE_DIR) + "/data/examples/Beispiel-Mehrfach.qv3");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_arrAufRaumMF.size(), 4u);
    view = Fenster().ActiveView();
    Warte();
    Menue("Aufstell&raum");
    ASSERT_NE(Master(), nullptr);
    auto* page = dynamic_cast<ui::CDlgAufraumMF_V2*>(Master()->Page(Master()->CurrentPage()));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(page->Liste()->RowCount(), 2);
    EXPECT_EQ(page->Zeile(0)->Nummer(), "1");
    EXPECT_EQ(page->Zeile(1)->Nummer(), "2");
    SaveScreenshot(*Master(), "LuftFensterTest_Mehrfach");
    // Weiter past the rooms leaves the document as it was.
    Klick(Master(), 1);
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
}  // namespace kestrel::test
