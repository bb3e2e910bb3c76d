// What a user does with the structure of the shipped example project in the
// main window: Ctrl+A opens the master on "Aufbau Feuerungsanlage", Weiter
// walks the structure page, "Belegungstabelle" and "Komponenten"; "feucht"
// chosen and calculated gives the wet proof (temperature condition met, the
// pressure condition not in part load); Abbruch after a change leaves the
// structure as it was. Pictures for review under <build>/screenshots.
#include "tests/gui/BeispielFenster.h"

#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/Ergebnis.h"
#include "components/flue/skopf/SKopf.h"
#include "dialogs/aufbau/DlgAufbau.h"
#include "dialogs/aufbau/DlgKomponenten.h"
#include "dialogs/aufbau/InitSeiten.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using AufbauFensterTest = BeispielFensterTest;

TEST_F(AufbauFensterTest, StructureWalkedMadeWetAndCalculated) {
    ASSERT_EQ(doc->m_AufBau.m_Feucht.GetValue(), 0);
    Taste(Qt::Key_A);
    ASSERT_NE(Master(), nullptr);
    ASSERT_TRUE(Master()->isVisible());
    EXPECT_EQ(Gewaehlt(), "Aufbau Feuerungsanlage");
    ui::CDlgAufbau* aufbau = Offen<ui::CDlgAufbau>();
    ASSERT_NE(aufbau, nullptr);
    EXPECT_TRUE(aufbau->isVisible());
    SaveScreenshot(*Master(), "AufbauFensterTest_490");

    Klick(1);
    EXPECT_EQ(Gewaehlt(), "Belegungstabelle");
    ASSERT_NE(Offen<ui::CPInitBeleg>(), nullptr);
    EXPECT_TRUE(Offen<ui::CPInitBeleg>()->isVisible());
    EXPECT_EQ(Offen<ui::CPInitBeleg>()->List()->RowCount(), 1);
    SaveScreenshot(*Master(), "AufbauFensterTest_542");
    Klick(1);
    EXPECT_EQ(Gewaehlt(), "Komponenten");
    ASSERT_NE(Offen<ui::CDlgKomponenten>(), nullptr);
    EXPECT_TRUE(Offen<ui::CDlgKomponenten>()->isVisible());
    SaveScreenshot(*Master(), "AufbauFensterTest_505");

    // Back to the structure page: "feucht".
    Klick(3);
    Klick(3);
    EXPECT_EQ(Gewaehlt(), "Aufbau Feuerungsanlage");
    ASSERT_EQ(Offen<ui::CDlgAufbau>(), aufbau);
    auto* feucht = qobject_cast<QComboBox*>(ui::FindControl(aufbau, 1667));
    feucht->setFocus();
    QTest::keyClick(feucht, Qt::Key_Down);
    Warte();
    EXPECT_EQ(feucht->currentText(), "feucht");
    EXPECT_EQ(doc->m_AufBau.m_Feucht.GetValue(), 0);  // the copy holds it until the pages are taken back

    // The calculation, from the main window's menu, takes the pages back first.
    Menue("&Berechnung durchführen");
    EXPECT_FALSE(Master()->isVisible());
    EXPECT_EQ(doc->m_AufBau.m_Feucht.GetValue(), 1);
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const auto& ergebnisse = doc->GetKopf()->GetErgebnisse().m_Ergebnisse;
    const CErgebnis* teillast = nullptr;
    for (const auto& e : ergebnisse)
        if (e && e->m_nBetriebsfall == 2) teillast = e.get();
    ASSERT_NE(teillast, nullptr);
    // The wet standard system of the reference chain: part load 9.51 < 10.54 Pa.
    EXPECT_NEAR(teillast->m_dPz, 9.5111, 0.005);
    EXPECT_NEAR(teillast->m_dPze, 10.5418, 0.005);
    EXPECT_NEAR(teillast->m_dTob, 39.9108, 0.005);
    EXPECT_EQ(teillast->m_bGesamt, 0);
    const QString ergebnis = ErgebnisText();
    // The result pane says so, with the same numbers.
    EXPECT_TRUE(ergebnis.contains(QString::fromUtf8("Druckbedingung\nnicht erfüllt\nTemperaturbedingung\nerfüllt")))
        << ergebnis.toStdString();
    const int teil = ergebnis.indexOf("Teillast");
    ASSERT_GE(teil, 0);
    EXPECT_TRUE(ergebnis.mid(teil).contains("PZ\n9.51 Pa")) << ergebnis.toStdString();
    EXPECT_TRUE(ergebnis.mid(teil).contains("PZe\n10.54 Pa")) << ergebnis.toStdString();
    SaveScreenshot(*view->window(), "AufbauFensterTest_Feucht");
}

// A change on the structure page left with Abbruch: the document keeps its
// structure and its results.
TEST_F(AufbauFensterTest, AbbruchAfterAChangeLeavesTheStructure) {
    Menue("&Berechnung durchführen");
    ASSERT_EQ(doc->m_nBerechnet, 1);
    doc->SetModifiedFlag(false);
    Taste(Qt::Key_A);
    ui::CDlgAufbau* aufbau = Offen<ui::CDlgAufbau>();
    ASSERT_NE(aufbau, nullptr);
    auto* lage = qobject_cast<QComboBox*>(ui::FindControl(aufbau, 1669));
    lage->setFocus();
    QTest::keyClick(lage, Qt::Key_Down);
    QTest::keyClick(lage, Qt::Key_Down);
    Warte();
    EXPECT_EQ(lage->currentText(), "freistehend");
    SaveScreenshot(*Master(), "AufbauFensterTest_Abbruch");
    Klick(2);
    EXPECT_FALSE(Master()->isVisible());
    EXPECT_TRUE(Master()->Pages().empty());
    EXPECT_EQ(doc->m_AufBau.m_Lage.GetValue(), 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_nBerechnet, 1);
    EXPECT_EQ(doc->m_nBelegungsModus, 0);
}

}  // namespace
}  // namespace kestrel::test
