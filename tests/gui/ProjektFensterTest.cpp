// What a user does with the project data and the basic data of the shipped
// example in the main window: Ctrl+R opens the master on "Projektdaten",
// where a typed postcode lists its places and Abbruch keeps the project;
// Ctrl+G opens "Grunddaten der Berechnung", where a value beyond its limits
// shows the range and keeps the focus, and a warmer outside air calculated
// lowers the draught of the proof below its requirement. Pictures for review
// under <build>/screenshots.
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/gui/BeispielFenster.h"

#include "calc/ergebnis/Ergebnis.h"
#include "components/flue/skopf/SKopf.h"
#include "dialogs/grunddaten/DlgGrunddaten.h"
#include "dialogs/projekt/DlgProjektV2.h"
#include "foundation/app/KestrelApp.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/SmallWindows.h"

#include <QComboBox>
#include <QLineEdit>

#include <map>

namespace kestrel::test {
namespace {

using ProjektFensterTest = BeispielFensterTest;

TEST_F(ProjektFensterTest, ThePostcodeListsItsPlacesAndAbbruchKeepsTheProject) {
    Taste(Qt::Key_R);
    ASSERT_NE(Master(), nullptr);
    ASSERT_TRUE(Master()->isVisible());
    EXPECT_EQ(Gewaehlt(), "Projektdaten");
    ui::CDlgProjektV2* seite = Offen<ui::CDlgProjektV2>();
    ASSERT_NE(seite, nullptr);
    EXPECT_TRUE(seite->isVisible());
    SaveScreenshot(*Master(), "ProjektFensterTest_388");

    Tippe(seite, 1545, "25980");
    QComboBox* orte = seite->Combo(1220);
    ASSERT_EQ(orte->count(), 2);
    EXPECT_EQ(orte->itemText(0), "Sylt (Westerland)");
    EXPECT_EQ(orte->itemText(1), "Sylt (Keitum)");
    EXPECT_EQ(orte->currentText(), "Musterstadt");  // the example's place was typed before
    SaveScreenshot(*Master(), "ProjektFensterTest_388_Sylt");

    doc->SetModifiedFlag(false);
    Klick(2);
    EXPECT_FALSE(Master()->isVisible());
    EXPECT_EQ(doc->m_Projekt.m_SPlz.GetValue(), "12345");
    EXPECT_EQ(doc->m_Projekt.m_SOrt.GetValue(), "Musterstadt");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(ProjektFensterTest, AWarmerOutsideAirFailsThePressureCondition) {
    ASSERT_TRUE(CKestrelApp::WriteProfileString("Velar", "Konst", "0"));
    Taste(Qt::Key_G);
    ASSERT_NE(Master(), nullptr);
    EXPECT_EQ(Gewaehlt(), "Grunddaten der Berechnung");
    ui::CDlgGrunddaten* seite = Offen<ui::CDlgGrunddaten>();
    ASSERT_NE(seite, nullptr);
    SaveScreenshot(*Master(), "ProjektFensterTest_153");

    // An altitude beyond its limits: the range is shown and the focus stays.
    Tippe(seite, 1064, "99999");
    auto* hoehe = qobject_cast<ui::CParsedEdit*>(ui::FindControl(seite, 1064));
    EXPECT_EQ(QApplication::focusWidget(), hoehe);
    const ui::CPromptMessage* hinweis = nullptr;
    for (QWidget* w : seite->findChildren<QWidget*>())
        if (auto* p = dynamic_cast<ui::CPromptMessage*>(w)) hinweis = p;
    ASSERT_NE(hinweis, nullptr);
    EXPECT_NE(hinweis->Text().find("von 0.0 bis 5000"), std::string::npos) << hinweis->Text();
    SaveScreenshot(*Master(), "ProjektFensterTest_153_Bereich");
    Tippe(seite, 1064, "325");

    auto* aussen = qobject_cast<ui::CParsedEdit*>(ui::FindControl(seite, 1072));
    EXPECT_FALSE(aussen->isReadOnly());
    Tippe(seite, 1072, "25");
    SaveScreenshot(*Master(), "ProjektFensterTest_153_25Grad");

    Menue("&Berechnung durchführen");
    EXPECT_FALSE(Master()->isVisible());
    EXPECT_EQ(doc->m_AufBau.GetGrunddaten()->m_dTl[0].GetValue(), 25.0);
    ASSERT_EQ(doc->m_nBerechnet, 1);
    std::map<int, const CErgebnis*> faelle;
    for (const auto& e : doc->GetKopf()->GetErgebnisse().m_Ergebnisse)
        if (e) faelle[e->m_nBetriebsfall] = e.get();
    // The standard system's chain with an outside air of 25 degC (referenz.py):
    // the draught of both loads falls below the requirement; the cold cases
    // of set 2 keep their -15 degC.
    struct Fall {
        int code;
        double pz, pze;
    };
    for (const Fall& f : {Fall{1, 17.8989, 18.1902}, Fall{2, 10.0758, 10.5998}, Fall{129, 28.5677, 47.8737},
                          Fall{130, 17.1391, 48.1672}}) {
        SCOPED_TRACE(f.code);
        ASSERT_TRUE(faelle.count(f.code));
        EXPECT_NEAR(faelle[f.code]->m_dPz, f.pz, 0.005);
        EXPECT_NEAR(faelle[f.code]->m_dPze, f.pze, 0.005);
    }
    EXPECT_EQ(faelle[1]->m_bGesamt, 0);
    EXPECT_EQ(faelle[2]->m_bGesamt, 0);
    const QString ergebnis = ErgebnisText();
    EXPECT_TRUE(ergebnis.contains(QString::fromUtf8("Druckbedingung\nnicht erfüllt"))) << ergebnis.toStdString();
    EXPECT_TRUE(ergebnis.contains("PZ - PZe\n-0.29 Pa")) << ergebnis.toStdString();
    EXPECT_TRUE(ergebnis.contains("PZ\n17.9 Pa")) << ergebnis.toStdString();
    EXPECT_TRUE(ergebnis.contains("PZe\n18.19 Pa")) << ergebnis.toStdString();
    SaveScreenshot(*view->window(), "ProjektFensterTest_25Grad");
}

}  // namespace
}  // namespace kestrel::test
