// What a user does with the remarks and the surface-temperature proof in
// the main window on the calculated standard system: a formatted remark
// typed, stored and found again in the printed PDF; the proof of
// "Schornstein (1)" with an insulation layer typed, worked out, previewed
// and taken over by the document. Pictures for review under <build>/screenshots.

#include "tests/output/print/PrintTestHilfe.h"
#include "tests/dialogs/oberfl/OberflFormel.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/KestrelDoc.h"
#include "dialogs/bemerkung/DlgBemerk.h"
#include "dialogs/oberfl/DlgOberFlTemp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "foundation/util/Numeric.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "masterdata/bemerkung/DlgBemDBV2.h"
#include "output/print/DocAusgabe.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/SmallWindows.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

namespace kestrel::test {
namespace {

class BemerkungOberflaecheTest : public AnlageTest {
protected:
    // The calculated standard system in a document frame of the shown main
    // window, with the program's pages, unmodified.
    void SetUp() override {
        AnlageTest::SetUp();
        SetDatenbank(&Db());
        m_pGuard = std::make_unique<ScopedPageFactory>(pages);
        m_pFenster = std::make_unique<CAppFenster>();
        ASSERT_TRUE(fenster().CreateMainFrame());
        auto doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        view = fenster().AddDocument(std::move(doc));
        ASSERT_NE(view, nullptr);
        fenster().MainFrame()->resize(1100, 760);
        ShowActive(*fenster().MainFrame());
        pages.SetParent(fenster().MainFrame());
        view->OnCommand(40005);
        QApplication::processEvents();
        ASSERT_EQ(view->Dokument().m_nBerechnet, 1);
        view->Dokument().SetModifiedFlag(false);
        view->Dokument().m_nBerechnet = 1;
        SetCalculatedFlag(1);
    }
    void TearDown() override {
        m_pFenster.reset();
        m_pGuard.reset();
        SetPdfDateiWahl({});
        SetDatenbank(nullptr);
        AnlageTest::TearDown();
    }
    CAppFenster& fenster() { return *m_pFenster; }
    CGuiPageFactory pages;
    CKestrelView* view = nullptr;

private:
    std::unique_ptr<ScopedPageFactory> m_pGuard;
    std::unique_ptr<CAppFenster> m_pFenster;

protected:
    static void Menue(CAppFenster& fenster, const QString& text) {
        for (QAction* a : fenster.MainFrame()->findChildren<QAction*>())
            if (a->text() == text) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu entry " << text.toStdString();
    }
    static void Klick(QWidget* d, int id) { qobject_cast<QAbstractButton*>(ui::FindControl(d, id))->click(); }
    static void Warte() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    static ui::CDlgOberFlTemp* OffeneSeite(CAppFenster& fenster) {
        const auto seiten = fenster.MainFrame()->findChildren<ui::CDlgOberFlTemp*>();
        for (ui::CDlgOberFlTemp* s : seiten)
            if (s->isVisible()) return s;
        return nullptr;
    }
    // An insulation layer typed in with 1/Delta: thickness and resistance as a user types them.
    static void Daemmschicht(ui::CDlgOberFlTemp& seite, const char* dicke, const char* wert) {
        ui::CParsedEdit* d = seite.DickeEdit(1);
        ui::CParsedEdit* w = seite.WertEdit(1);
        d->setFocus();
        d->selectAll();
        QTest::keyClicks(d, dicke);
        w->setFocus();
        w->selectAll();
        QTest::keyClicks(w, wert);
        seite.Combo(0)->setFocus();
    }
};

// "Bemerkungen..." opens the editor; a bold word typed and "&Weiter" stores
// the remark (still calculated); stored in the remarks table under a match
// code and found there again; the PDF of the proof carries the word.
TEST_F(BemerkungOberflaecheTest, FormattedRemarkReachesThePdf) {
    CKestrelDoc& d = view->Dokument();

    bool gesehen = false;
    ImModalen<CDlgBemerk>([&gesehen](CDlgBemerk& editor) {
        gesehen = true;
        QTest::keyClicks(editor.Edit(), "Abgasanlage ");
        editor.Schalter(9011)->click();
        QTest::keyClicks(editor.Edit(), "Sonderpruefung");
        editor.Schalter(9011)->click();
        QTest::keyClicks(editor.Edit(), " bestellt.");
        SaveScreenshot(editor, "BemerkungOberflaecheTest_147");
        // Kept in the remarks table under a match code ...
        ImModalen<CDlgMatchCode>([](CDlgMatchCode& m) {
            QTest::keyClicks(m.Edit(), "pruefung");
            SaveScreenshot(m, "BemerkungOberflaecheTest_1543");
            Klick(&m, 1);
        });
        Klick(&editor, 6);
        // ... and inserted again from there.
        ImModalen<CDlgBemDBV2>([](CDlgBemDBV2& liste) {
            SaveScreenshot(liste, "BemerkungOberflaecheTest_389");
            liste.Liste()->setCurrentRow(0);
            Klick(&liste, 1);
        });
        QTextCursor c = editor.Edit()->textCursor();
        c.movePosition(QTextCursor::End);
        editor.Edit()->setTextCursor(c);
        QTest::keyClick(editor.Edit(), Qt::Key_Return);
        Klick(&editor, 5);
        Klick(&editor, 1);
    });
    Menue(fenster(), QString::fromUtf8("&Bemerkungen...\tStrg+B"));
    Warte();
    ASSERT_TRUE(gesehen);
    const std::string rtf = d.m_Bemerkung.GetValue();
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    EXPECT_NE(rtf.find("\\b Sonderpruefung\\b0"), std::string::npos) << rtf;
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(d.m_nBerechnet, 1);  // the remark is no input: the results stay
    EXPECT_EQ(Db().Bemerkun(), nullptr);  // the table is closed again with the editor

    const std::string pdf = (dir() / "Bemerkung.PDF").string();
    SetPdfDateiWahl([&pdf](const std::string&) { return std::optional<std::string>(pdf); });
    view->OnCommand(41541);
    const QString text = PdfText(QString::fromStdString(pdf));
    if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains("Abgasanlage Sonderpruefung bestellt.")) << text.toStdString();
    EXPECT_EQ(text.count("Sonderpruefung"), 2) << text.toStdString();  // the typed line and the one from the table
}

// "&Oberflächentemperatur..." opens the page for the calculated system: for
// "Schornstein (1)" an insulation layer with 1/Delta 0.5 gives the worked
// value (a thickness beyond its limits is refused first), 1.0 a lower one;
// the preview shows the proof; "Über&nahme" gives the proof to the
// document, "Abbruch" keeps it.
TEST_F(BemerkungOberflaecheTest, SurfaceTemperatureProvedPreviewedAndTaken) {
    report::CReportEngine& engine = report::CReportEngine::Instance();
    std::vector<QImage> vorschau;
    report::ReportDialoge dialoge;
    dialoge.vorschau = [&vorschau](const std::vector<QImage>& s, QWidget*, const QString&) {
        vorschau = s;
        return 0;
    };
    engine.SetDialoge(dialoge);
    struct Zurueck {
        report::CReportEngine& e;
        ~Zurueck() { e.SetDialoge(report::StandardDialoge()); }
    } zurueck{engine};
    CKestrelDoc& d = view->Dokument();

    Menue(fenster(), QString::fromUtf8("&Oberflächentemperatur..."));
    Warte();
    ui::CDlgOberFlTemp* seite = OffeneSeite(fenster());
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->windowTitle(), "Überprüfung Oberflächentemperatur");
    seite->resize(960, 640);
    const int reihe = seite->Combo(0)->findText("Schornstein (1)");
    ASSERT_EQ(reihe, 1);
    seite->Combo(0)->setCurrentIndex(reihe);
    emit seite->Combo(0)->activated(reihe);

    // The first insulation layer typed in (F6 on its material), given by 1/Delta (F6 on lambda).
    seite->Combo(1)->setFocus();
    QTest::keyClick(seite->Combo(1), Qt::Key_F6);
    seite->WertEdit(1)->setFocus();
    QTest::keyClick(seite->WertEdit(1), Qt::Key_F6);
    EXPECT_EQ(seite->WertLabel(1)->text(), QString::fromUtf8("(1/Δ)"));
    ui::CParsedEdit* dicke = seite->DickeEdit(1);
    dicke->setFocus();
    dicke->selectAll();
    QTest::keyClicks(dicke, "0.6");
    QTest::keyClick(dicke, Qt::Key_Tab);
    Warte();
    EXPECT_TRUE(dicke->hasFocus());
    EXPECT_NE(seite->m_pPrompt->Text().find(LoadString(69).substr(0, 12)), std::string::npos)
        << seite->m_pPrompt->Text();
    SaveScreenshot(*seite, "BemerkungOberflaecheTest_453_Grenzen");

    Daemmschicht(*seite, "0.05", "0.5");
    Klick(seite, 1631);
    const COberflTemp& kopie = seite->Proof();
    EXPECT_EQ(kopie.m_Schichten.Schicht(1).m_dWdw.GetValue(), 0.5);
    EXPECT_EQ(kopie.m_Schichten.Schicht(1).m_dDicke.GetValue(), 0.05);
    EXPECT_EQ(seite->Ergebnis(), OberflFormel(kopie));
    const double halb = kopie.m_dTOberfl;
    ASSERT_TRUE(seite->Verlauf()->isVisible());
    SaveScreenshot(*seite, "BemerkungOberflaecheTest_453");
    SaveScreenshot(*seite->Verlauf(), "BemerkungOberflaecheTest_454");

    Daemmschicht(*seite, "0.05", "1.0");
    Klick(seite, 1631);
    EXPECT_EQ(seite->Ergebnis(), OberflFormel(kopie));
    EXPECT_LT(kopie.m_dTOberfl, halb);

    Klick(seite, 1634);
    ASSERT_FALSE(vorschau.empty());
    for (std::size_t i = 0; i < vorschau.size(); ++i)
        vorschau[i].save(QString(KESTREL_SCREENSHOTS) + QString("/BemerkungOberflaecheTest_Vorschau_%1.png").arg(i + 1));
    EXPECT_TRUE(engine.LetzterDruck().AllerText().contains("Nachweis der Oberflächentemperatur"));

    // Über&nahme: the document keeps the proof.
    const double ts = kopie.m_dTOberfl;
    Klick(seite, 1);
    Warte();
    EXPECT_EQ(OffeneSeite(fenster()), nullptr);
    EXPECT_EQ(d.m_OberflTemp.m_dTOberfl, ts);
    EXPECT_EQ(d.m_OberflTemp.m_Schichten.Schicht(1).m_dWdw.GetValue(), 1.0);
    EXPECT_EQ(d.m_OberflTemp.m_Schichten.Schicht(0).m_strName.GetValue(), "Schornstein (1)");
    EXPECT_TRUE(d.IsModified());
    EXPECT_FALSE(view->Logik().HasStandAlone());

    // Opened again it shows the stored proof; a change left by Abbruch stays out.
    d.SetModifiedFlag(false);
    d.m_nBerechnet = 1;
    SetCalculatedFlag(1);
    Menue(fenster(), QString::fromUtf8("&Oberflächentemperatur..."));
    Warte();
    seite = OffeneSeite(fenster());
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->Combo(0)->currentText(), "Schornstein (1)");
    EXPECT_EQ(seite->Ergebnis(), QString::number(ts, 'f', 1));
    Daemmschicht(*seite, "0.05", "0.2");
    Klick(seite, 1631);
    Klick(seite, 2);
    Warte();
    EXPECT_EQ(OffeneSeite(fenster()), nullptr);
    EXPECT_EQ(d.m_OberflTemp.m_dTOberfl, ts);
    EXPECT_EQ(d.m_OberflTemp.m_Schichten.Schicht(1).m_dWdw.GetValue(), 1.0);
    EXPECT_FALSE(d.IsModified());
}

}  // namespace
}  // namespace kestrel::test
