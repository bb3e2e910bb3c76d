// The surface-temperature page on the calculated standard system: the
// section list, the layers' edits, F6 between material list and typed input
// and between lambda and 1/Delta, the surface temperature worked out here
// from the proof's own values, and the print with the proof's remark.

#include "dialogs/oberfl/DlgOberFlTemp.h"
#include "dialogs/oberfl/OberflTempSeite.h"

#include "tests/app/StandardAnlageMF.h"
#include "tests/dialogs/oberfl/OberflFormel.h"
#include "tests/output/print/PrintTestHilfe.h"
#include "tests/ui/GuiTestSupport.h"

#include "calc/oberfltemp/OberflTemp.h"
#include "dialogs/bemerkung/DlgBemerk.h"
#include "output/print/DruckDialoge.h"
#include "platform/report/Rtf.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/SmallWindows.h"
#include "ui/diagram/Diagramme.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>


namespace kestrel::test {
namespace {

using ui::CDlgOberFlTemp;

class DlgOberFlTempTest : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        SetDatenbank(&Db());
        BaueStandardAnlage(doc);
        doc.OnBerechnungDurchfuehren();
        ASSERT_EQ(doc.m_nBerechnet, 1);
        proof.CopyFrom(doc.m_OberflTemp);
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        PrintTest::TearDown();
    }
    std::unique_ptr<CDlgOberFlTemp> Page() {
        auto page = std::make_unique<CDlgOberFlTemp>(nullptr, proof, &doc);
        page->m_pEngine = &engine;
        page->resize(900, 620);
        return page;
    }
    // The section of that row, chosen as the user does.
    static void Waehle(CDlgOberFlTemp& page, int row) {
        page.Combo(0)->setCurrentIndex(row);
        emit page.Combo(0)->activated(row);
    }
    // The layer typed in and given by 1/Delta, with thickness and value typed.
    static void Tippe(CDlgOberFlTemp& page, int layer, const char* dicke, const char* wert) {
        if (page.Proof().m_Schichten.Schicht(layer).m_bNeuBerechnen != 0) {
            page.Combo(layer)->setFocus();
            QTest::keyClick(page.Combo(layer), Qt::Key_F6);
        }
        if (page.Proof().m_Schichten.Schicht(layer).m_bLambda != 0) {
            page.WertEdit(layer)->setFocus();
            QTest::keyClick(page.WertEdit(layer), Qt::Key_F6);
        }
        for (ui::CParsedEdit* e : {page.DickeEdit(layer), page.WertEdit(layer)}) {
            e->setFocus();
            e->selectAll();
        }
        page.DickeEdit(layer)->setFocus();
        page.DickeEdit(layer)->selectAll();
        QTest::keyClicks(page.DickeEdit(layer), dicke);
        page.WertEdit(layer)->setFocus();
        page.WertEdit(layer)->selectAll();
        QTest::keyClicks(page.WertEdit(layer), wert);
        page.Combo(0)->setFocus();
    }
    CKestrelDoc doc;
    COberflTemp proof;
};

TEST_F(DlgOberFlTempTest, SectionListOfSingleAndMultipleOccupancy) {
    auto page = Page();
    ShowActive(*page);
    QStringList rows;
    for (int i = 0; i < page->Combo(0)->count(); ++i) rows << page->Combo(0)->itemText(i);
    EXPECT_EQ(rows, (QStringList{"Verbindungsstück (1)", "Schornstein (1)", "Schornstein (2)"}));
    EXPECT_EQ(page->Combo(0)->currentIndex(), -1);  // a new proof has no section yet
    EXPECT_EQ(page->windowTitle(), "Überprüfung Oberflächentemperatur");

    // Multiple occupancy: the sections' number pairs, in array order.
    CKestrelDoc mf;
    BaueStandardAnlageMF(mf);
    std::vector<std::string> texte;
    for (const OberflAbschnitt& a : OberflAbschnitte(mf)) texte.push_back(a.text);
    EXPECT_EQ(texte, (std::vector<std::string>{"Verbindungsstück (2.3)", "Verbindungsstück (2.2)",
                                               "Verbindungsstück (2.1)", "Verbindungsstück (1.3)",
                                               "Verbindungsstück (1.2)", "Verbindungsstück (1.1)",
                                               "Schornstein (3.0)", "Schornstein (2.0)", "Schornstein (1.0)"}));
}

// On opening, a layer without thickness has its edits off; a material row
// chosen turns them on (the value computed), no row leaves an empty layer.
TEST_F(DlgOberFlTempTest, LayersWithoutThicknessAreOffAndAClearedRowEmpties) {
    SCHICHT& dritte = proof.m_Schichten.Schicht(3);
    dritte.m_strName.SetValue("Mauerwerk");
    dritte.m_dDicke.SetValue(0.115);
    dritte.m_bNeuBerechnen = 0;
    dritte.m_bLambda = 0;
    dritte.m_dWdw.SetValue(0.2);
    auto page = Page();
    ShowActive(*page);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(page->WertEdit(n)->isEnabled(), n == 3) << n;
        EXPECT_EQ(page->DickeEdit(n)->isEnabled(), n == 3) << n;
    }
    EXPECT_TRUE(page->DickeEdit(0)->isReadOnly());
    EXPECT_EQ(page->WertLabel(3)->text(), QString::fromUtf8("(1/Δ)"));
    EXPECT_EQ(page->WertLabel(1)->text(), QString::fromUtf8("λ"));

    ASSERT_GT(page->Combo(1)->count(), 0);
    page->Combo(1)->setCurrentIndex(0);
    page->OnMaterial(1);
    const SCHICHT& erste = page->Proof().m_Schichten.Schicht(1);
    EXPECT_EQ(erste.m_strName.GetValue(), page->Combo(1)->itemText(0).toStdString());
    EXPECT_EQ(erste.m_bNeuBerechnen, 1);
    EXPECT_TRUE(page->WertEdit(1)->isEnabled());
    EXPECT_TRUE(page->WertEdit(1)->isReadOnly());
    EXPECT_TRUE(page->DickeEdit(1)->isEnabled());

    page->Combo(3)->setCurrentIndex(-1);
    page->OnMaterial(3);
    const SCHICHT& leer = page->Proof().m_Schichten.Schicht(3);
    EXPECT_EQ(leer.m_strName.GetValue(), "");
    EXPECT_EQ(leer.m_dDicke.GetValue(), 0.0);
    EXPECT_EQ(leer.m_dWdw.GetValue(), 0.0);
    EXPECT_EQ(leer.m_bLambda, 1);
    EXPECT_FALSE(page->WertEdit(3)->isEnabled());
    EXPECT_FALSE(page->DickeEdit(3)->isEnabled());
}

// F6 on a layer's lambda gives 1/Delta with its label, F6 again lambda.
TEST_F(DlgOberFlTempTest, F6SwitchesBetweenLambdaAndResistance) {
    auto page = Page();
    ShowActive(*page);
    page->Combo(2)->setFocus();
    QTest::keyClick(page->Combo(2), Qt::Key_F6);  // typed in: both edits open
    const SCHICHT& s = page->Proof().m_Schichten.Schicht(2);
    EXPECT_EQ(s.m_bNeuBerechnen, 0);
    ASSERT_TRUE(page->WertEdit(2)->isEnabled());
    EXPECT_FALSE(page->WertEdit(2)->isReadOnly());
    EXPECT_EQ(page->WertEdit(2)->GetWerte(), &s.m_dLambda);
    page->WertEdit(2)->setFocus();
    QTest::keyClick(page->WertEdit(2), Qt::Key_F6);
    EXPECT_EQ(s.m_bLambda, 0);
    EXPECT_EQ(page->WertEdit(2)->GetWerte(), &s.m_dWdw);
    EXPECT_EQ(page->WertLabel(2)->text(), QString::fromUtf8("(1/Δ)"));
    QTest::keyClick(page->WertEdit(2), Qt::Key_F6);
    EXPECT_EQ(s.m_bLambda, 1);
    EXPECT_EQ(page->WertEdit(2)->GetWerte(), &s.m_dLambda);
    EXPECT_EQ(page->WertLabel(2)->text(), QString::fromUtf8("λ"));
    // Back to the list: lambda, the value computed, a material chosen.
    page->Combo(2)->Partner()->setFocus();
    QTest::keyClick(page->Combo(2)->Partner(), Qt::Key_F6);
    EXPECT_EQ(s.m_bNeuBerechnen, 1);
    EXPECT_TRUE(page->Combo(2)->isVisible());
    EXPECT_TRUE(page->WertEdit(2)->isReadOnly());
    EXPECT_EQ(s.m_strName.GetValue(), page->Combo(2)->itemText(0).toStdString());
}

// The surface temperature of the formula from the copy's values and the
// typed resistances of layers 2 to 5; a larger insulation resistance gives a
// lower one; any edit clears it with its diagram; without a section nothing.
TEST_F(DlgOberFlTempTest, ErmittelnGivesTheFormulasValue) {
    auto page = Page();
    ShowActive(*page);
    page->OnErmitteln();  // no section yet: nothing
    EXPECT_TRUE(page->Ergebnis().isEmpty());

    Waehle(*page, 1);  // "Schornstein (1)"
    const COberflTemp& p = page->Proof();
    EXPECT_EQ(p.m_Schichten.Schicht(0).m_strName.GetValue(), "Schornstein (1)");
    EXPECT_EQ(p.m_nRohrArt, 1);
    EXPECT_GT(p.m_dTAbgas, p.m_dTRaum);
    EXPECT_GT(p.m_Schichten.Schicht(0).m_dWdw.GetValue(), 0.0);
    Tippe(*page, 1, "0.05", "0.3");
    Tippe(*page, 2, "0.04", "0.2");
    Tippe(*page, 3, "0.115", "0.4");
    Tippe(*page, 4, "0.02", "0.1");
    const int optimierung = doc.m_nOptimierung;
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1631))->click();
    EXPECT_EQ(p.m_Schichten.Schicht(1).m_dWdw.GetValue(), 0.3);
    EXPECT_EQ(p.m_Schichten.Schicht(4).m_dWdw.GetValue(), 0.1);
    EXPECT_EQ(p.m_Schichten.Schicht(3).m_dDicke.GetValue(), 0.115);
    EXPECT_EQ(page->Ergebnis(), OberflFormel(p));
    EXPECT_TRUE(page->Verlauf()->isVisible());
    EXPECT_EQ(page->Verlauf()->Diagramm()->m_OberflTemp.m_dTOberfl, p.m_dTOberfl);
    EXPECT_EQ(doc.m_nOptimierung, optimierung);  // the proof starts no optimisation
    SaveScreenshot(*page, "DlgOberFlTempTest_453_Ermittelt");
    const double vier = p.m_dTOberfl;

    // More resistance in the insulation: cooler outside.
    Tippe(*page, 1, "0.05", "1.0");
    EXPECT_TRUE(page->Ergebnis().isEmpty());  // the edit cleared it
    EXPECT_FALSE(page->Verlauf()->isVisible());
    page->OnErmitteln();
    EXPECT_EQ(page->Ergebnis(), OberflFormel(p));
    EXPECT_LT(p.m_dTOberfl, vier);
}

// A thickness beyond its limits shows the range text and keeps the focus.
TEST_F(DlgOberFlTempTest, ThicknessBeyondItsLimitsKeepsTheFocus) {
    auto page = Page();
    ShowActive(*page);
    Waehle(*page, 1);
    page->Combo(1)->setFocus();
    QTest::keyClick(page->Combo(1), Qt::Key_F6);
    ui::CParsedEdit* dicke = page->DickeEdit(1);
    dicke->setFocus();
    dicke->selectAll();
    QTest::keyClicks(dicke, "0.9");
    QTest::keyClick(dicke, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(dicke->hasFocus());
    ASSERT_NE(page->m_pPrompt, nullptr);
    EXPECT_NE(page->m_pPrompt->Text().find("Wangendicke"), std::string::npos) << page->m_pPrompt->Text();
    SaveScreenshot(*page, "DlgOberFlTempTest_453_Grenzen");
}

// Preview and print go through the proof's print with the proof's remark in
// place of the document's, which comes back afterwards.
TEST_F(DlgOberFlTempTest, PreviewAndPrintWithTheProofsRemark) {
    doc.m_Bemerkung.SetValue("Bemerkung des Projekts");
    proof.m_strBemerkung = "Bemerkung zum Nachweis";
    auto page = Page();
    ShowActive(*page);
    Waehle(*page, 1);
    Tippe(*page, 1, "0.05", "0.5");
    page->OnErmitteln();
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1634))->click();
    EXPECT_GE(vorschauSeiten, 1);
    EXPECT_TRUE(optionen.empty());
    const QString gezeichnet = engine.LetzterDruck().AllerText();
    EXPECT_TRUE(gezeichnet.contains("Bemerkung zum Nachweis")) << gezeichnet.toStdString();
    EXPECT_FALSE(gezeichnet.contains("Bemerkung des Projekts"));
    // The print's row of the surface temperature: the page's value in whole degrees.
    EXPECT_TRUE(gezeichnet.contains(QString::fromStdString(LoadString(10687)) + " " +
                                    QString::number(page->Ergebnis().toDouble())))
        << gezeichnet.toStdString();
    EXPECT_EQ(doc.m_Bemerkung.GetValue(), "Bemerkung des Projekts");
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1632))->click();
    EXPECT_EQ(optionen.size(), 1u);  // the print's options dialog
    EXPECT_EQ(doc.m_Bemerkung.GetValue(), "Bemerkung des Projekts");
}

// "&Bemerkung" edits the proof's own remark (Abbruch keeps it); "&Formular"
// sets the margins of the proof's form, "LuL"/"Formular1_OFT" or ktr_OFT.LST.
TEST_F(DlgOberFlTempTest, RemarkAndFormOfTheProof) {
    proof.m_strBemerkung = "alt";
    auto page = Page();
    ShowActive(*page);
    ImModalen<CDlgBemerk>([](CDlgBemerk& editor) {
        editor.Edit()->selectAll();
        QTest::keyClicks(editor.Edit(), "neu");
        editor.reject();
    });
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1633))->click();
    EXPECT_EQ(page->Proof().m_strBemerkung, "alt");
    ImModalen<CDlgBemerk>([](CDlgBemerk& editor) {
        EXPECT_EQ(editor.Edit()->toPlainText(), "alt");
        editor.Edit()->selectAll();
        editor.Edit()->insertPlainText(QString::fromUtf8("Dämmung geprüft"));
        qobject_cast<QPushButton*>(ui::FindControl(&editor, 1))->click();
    });
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1633))->click();
    QTextDocument gelesen;
    report::LeseRtf(QByteArray::fromStdString(page->Proof().m_strBemerkung), gelesen, 0);
    EXPECT_EQ(gelesen.toPlainText(), QString::fromUtf8("Dämmung geprüft"));

    std::string projekt;
    ImModalen<CDlgFormularRand>([&projekt](CDlgFormularRand& rand) {
        SaveScreenshot(rand, "DlgOberFlTempTest_455");
        projekt = rand.m_strProject;
        rand.reject();
    });
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1635))->click();
    EXPECT_EQ(projekt, (dir() / "ktr_OFT.LST").string());
}

// "Über&nahme" and "Abbruch" report the page's end to the view with 1 and 2.
TEST_F(DlgOberFlTempTest, OkAndCancelReportToTheView) {
    auto page = Page();
    QWidget view;
    page->m_pNotify = &view;
    QSignalSpy spy(page.get(), &ui::CKtrDialog::closeRequested);
    ShowActive(*page);
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 1))->click();
    qobject_cast<QPushButton*>(ui::FindControl(page.get(), 2))->click();
    QApplication::processEvents();
    ASSERT_EQ(spy.size(), 2);
    EXPECT_EQ(spy[0][0].toInt(), 1);
    EXPECT_EQ(spy[1][0].toInt(), 2);
}

}  // namespace
}  // namespace kestrel::test
