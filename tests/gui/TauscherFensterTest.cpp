// What a user does with a heat exchanger between the two connecting pieces
// of the standard system in the main window: a click on it in the sketch
// opens its page; the outlet temperature typed as 70 (a value beyond its
// limits refused first); on "Lage" the first half made 0.3 m of the 1 m;
// Weiter and the calculation: the halves are 0.3 and 0.7 m and the second
// starts at the exchanger's 70 degC at full load. Taken out on the
// components page, the two halves are offered for joining. Pictures for
// review under <build>/screenshots.
#include "tests/gui/BeispielFenster.h"
#include "tests/gui/SkizzenPunkt.h"

#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "calc/rechnen/Rechnen.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "dialogs/aufbau/DlgKomponenten.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/split/DlgSplittRohr.h"
#include "dialogs/split/DlgZusammRohr.h"
#include "dialogs/wtauscher/DlgWTauscher.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

class TauscherFensterTest : public BeispielFensterTest {
protected:
    CKestrelView* OeffneDokument(CAppFenster& fenster) override {
        auto standard = std::make_unique<CKestrelDoc>();
        StandardAnlageWerte w;
        w.waermetauscher = 1;
        BaueStandardAnlage(*standard, w);
        return fenster.AddDocument(std::move(standard));
    }
    static void Tippe(QWidget* page, int id, const QString& text) {
        auto* edit = qobject_cast<ui::CParsedEdit*>(ui::FindControl(page, id));
        ASSERT_NE(edit, nullptr) << id;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        Warte();
    }
    static ui::CParsedEdit* Edit(QWidget* page, int id) { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(page, id)); }
    QTreeWidgetItem* Eintrag(const char* text) const {
        const auto found = Master()->Tree()->findItems(QString::fromUtf8(text), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_F(TauscherFensterTest, ExchangerPageSplitCalculatedAndTakenOut) {
    ASSERT_EQ(doc->GetVerbAnzahl(), 2);
    const std::optional<QPoint> hit = SkizzenPunkt(*view, 8);
    ASSERT_TRUE(hit);
    QTest::mouseClick(view, Qt::LeftButton, {}, *hit);
    Warte();
    ASSERT_NE(Master(), nullptr);
    ASSERT_TRUE(Master()->isVisible());
    auto* page = Offen<ui::CDlgWTauscher>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    SaveScreenshot(*Master(), "TauscherFensterTest_428");

    // Beyond its limits: the range text in the status bar, and the field keeps the focus.
    const double zuViel = page->Kopie().m_dTaVL.GetMax() + 100.0;
    Tippe(page, 1572, QString::number(zuViel, 'f', 0));
    EXPECT_TRUE(Edit(page, 1572)->hasFocus());
    const QString warnung = Fenster().MainFrame()->statusBar()->currentMessage();
    EXPECT_TRUE(warnung.contains(QString::fromStdString(LoadString(32)).section(':', 0, 0))) << warnung.toStdString();
    SaveScreenshot(*Fenster().MainFrame(), "TauscherFensterTest_Grenze");
    Tippe(page, 1572, "70");
    EXPECT_FALSE(Edit(page, 1572)->hasFocus());
    EXPECT_DOUBLE_EQ(page->Kopie().m_dTaVL.GetValue(), 70.0);

    QTreeWidgetItem* lage = Eintrag("Lage");
    ASSERT_NE(lage, nullptr);
    Master()->Tree()->setCurrentItem(lage);
    Warte();
    auto* split = Offen<ui::CDlgSplittRohr>();
    ASSERT_NE(split, nullptr);
    ASSERT_TRUE(split->isVisible());
    Tippe(split, 1218, "0.3");
    EXPECT_EQ(Edit(split, 1220)->text(), "0.7");
    SaveScreenshot(*Master(), "TauscherFensterTest_450");
    EXPECT_DOUBLE_EQ(doc->GetVerbAt(0)->m_dLaenge.GetValue(), 0.5) << "the page keeps the split until Weiter";

    Klick(1);  // Weiter
    EXPECT_DOUBLE_EQ(doc->GetWTauscher()->m_dTaVL.GetValue(), 70.0);
    Menue("&Berechnung durchführen");
    ASSERT_EQ(doc->m_nBerechnet, 1);
    CVerb& vor = *doc->GetVerbAt(0);
    CVerb& nach = *doc->GetVerbAt(1);
    EXPECT_DOUBLE_EQ(vor.m_dLaenge.GetValue(), 0.3);
    EXPECT_DOUBLE_EQ(nach.m_dLaenge.GetValue(), 0.7);
    const int voll = doc->GetKopf()->GetErgebnisse().FindErgebnis(1);
    ASSERT_GE(voll, 0);
    // Both gas sets of the case.
    for (const bool set1 : {false, true}) {
        const CRechnen* beginn = nach.Zustand(voll, set1);
        ASSERT_NE(beginn, nullptr) << set1;
        EXPECT_DOUBLE_EQ(beginn->m_dTe.GetValue(), 70.0) << set1;
    }
    SaveScreenshot(*Fenster().MainFrame(), "TauscherFensterTest_Berechnet");

    // "nicht vorhanden" on the components page: leaving the structure asks
    // whether to join the halves, with the connecting piece's text.
    Taste(Qt::Key_A);
    QTreeWidgetItem* komponenten = Eintrag("Komponenten");
    ASSERT_NE(komponenten, nullptr);
    Master()->Tree()->setCurrentItem(komponenten);
    Warte();
    auto* seite = Offen<ui::CDlgKomponenten>();
    ASSERT_NE(seite, nullptr);
    auto* wt = qobject_cast<QComboBox*>(ui::FindControl(seite, 1679));
    const int keiner = wt->findData(0);
    ASSERT_GE(keiner, 0);
    wt->setFocus();
    wt->setCurrentIndex(keiner);
    emit wt->activated(keiner);
    SaveScreenshot(*Master(), "TauscherFensterTest_505");
    QString frage;
    ImModalen<ui::CDlgZusammRohr>([&frage](ui::CDlgZusammRohr& d) {
        SaveScreenshot(d, "TauscherFensterTest_371");
        frage = qobject_cast<QLabel*>(ui::FindControl(&d, 1479))->text();
        qobject_cast<QPushButton*>(ui::FindControl(&d, 1))->click();
    });
    Menue("&Berechnung durchführen");
    EXPECT_EQ(frage.toStdString(), LoadString(10600));
    EXPECT_EQ(doc->m_AufBau.m_Waermetauscher.GetValue(), 0);
    ASSERT_EQ(doc->GetVerbAnzahl(), 1);
    EXPECT_NEAR(doc->GetVerbAt(0)->m_dLaenge.GetValue(), 1.0, 1e-12);
}

}  // namespace
}  // namespace kestrel::test
