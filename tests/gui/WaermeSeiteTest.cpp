// What a user does with the heat generator of the shipped example in the
// main window: a click on it opens the master on its page with its values; a
// nominal output above its limit is refused with the range text; the
// flue-gas temperature raised from 140 to 180 °C and taken with "Weiter"
// raises the full-load temperatures of the next calculation and leaves part
// load as it was. The expected numbers are reference/referenz.py's, with
// t_w 140 and 180 °C. A gas boiler of the heat-generator database, found by
// the search and taken over, is calculated with its own flue-gas
// temperature. Pictures under <build>/screenshots.
#include "tests/app/AnlageFixture.h"
#include "tests/gui/SkizzenPunkt.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/KestrelDoc.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/skopf/SKopf.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "dialogs/waerme/DlgWaerme.h"
#include "foundation/app/RecordingPageFactory.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"
#include "foundation/tables/ProductTables.h"
#include "masterdata/waermedb/DlgWrzSuche.h"
#include "platform/text/Format.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <map>

namespace kestrel::test {
namespace {

struct Referenz {
    int code;
    double tob, tiob, pz, pze;
};

// referenz.py, the standard system with t_w 140 and 180 °C at full load.
constexpr Referenz kVorher[] = {{1, 92.5505, 61.0765, 20.2558, 18.0114}, {2, 40.2971, 21.8760, 11.6178, 10.4294}};
constexpr Referenz kNachher[] = {{1, 117.5649, 77.7212, 24.5984, 17.7067}, {2, 40.2971, 21.8760, 11.6178, 10.4294}};
// referenz.py, the standard system with a gas boiler of t_w 150 °C at full load.
constexpr Referenz kAusDatenbank[] = {{1, 98.7946, 65.2250, 21.4004, 17.9297}, {2, 40.2971, 21.8760, 11.6178, 10.4294}};

// The main window with the shipped example open, its pages from the program's factory.
struct BeispielFenster {
    CGuiPageFactory pages;
    ScopedPageFactory guard{pages};
    CAppFenster fenster;
    CKestrelDoc* doc = nullptr;
    BeispielFenster() {
        if (fenster.CreateMainFrame())
            doc = fenster.OpenDocumentFile(std::string(KESTREL_SOURCE_DIR) + "/data/examples/Beispiel-Einfach.qv1");
    }
};

class WaermeSeiteImFenster : public AnlageTest {
protected:
    static void Pruefe(CKestrelDoc& doc, const Referenz (&zeilen)[2]) {
        ASSERT_EQ(doc.m_nBerechnet, 1);
        CErgebnisListe& liste = doc.GetKopf()->GetErgebnisse();
        for (const Referenz& z : zeilen) {
            SCOPED_TRACE(z.code);
            const int i = liste.FindErgebnis(z.code);
            ASSERT_GE(i, 0);
            const CErgebnis* e = liste.GetAt(i);
            EXPECT_NEAR(e->m_dTob, z.tob, 0.005);
            EXPECT_NEAR(e->m_dTiob, z.tiob, 0.005);
            EXPECT_NEAR(e->m_dPz, z.pz, 0.005);
            EXPECT_NEAR(e->m_dPze, z.pze, 0.005);
        }
    }
    // The master open on the heat generator's page after a click on it in the view.
    static ui::CDlgWaerme* OeffneWaerme(CKestrelView& view) {
        const std::optional<QPoint> hit = SkizzenPunkt(view, 2);
        if (!hit) return nullptr;
        QTest::mouseClick(&view, Qt::LeftButton, {}, *hit);
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        ui::CKtrMasterDLG* master = view.Master().Dialog();
        return master ? dynamic_cast<ui::CDlgWaerme*>(master->Page(master->CurrentPage())) : nullptr;
    }
    static void Tippe(ui::CParsedEdit* e, const char* text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

TEST_F(WaermeSeiteImFenster, FlueGasTemperatureRaisedOnThePage) {
    DatenbankAnmelden();
    BeispielFenster beispiel;
    CAppFenster& fenster = beispiel.fenster;
    CKestrelDoc* doc = beispiel.doc;
    ASSERT_NE(doc, nullptr);
    CMainFrame& frame = *fenster.MainFrame();
    frame.resize(1280, 860);
    ShowActive(frame);
    CKestrelView* view = fenster.ActiveView();
    ASSERT_NE(view, nullptr);
    view->OnCommand(40005);
    QApplication::processEvents();
    Pruefe(*doc, kVorher);
    view->repaint();

    // The heat generator under a point of the view.
    const std::optional<QPoint> hit = SkizzenPunkt(*view, 2);
    ASSERT_TRUE(hit);
    QTest::mouseClick(view, Qt::LeftButton, {}, *hit);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    ui::CKtrMasterDLG* master = view->Master().Dialog();
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->isVisible());
    EXPECT_EQ(ui::ItemKind(master->CurrentComponentItem()), ui::MaskObjekt::kWaerme);
    auto* seite = dynamic_cast<ui::CDlgWaerme*>(master->Page(master->CurrentPage()));
    ASSERT_NE(seite, nullptr);
    ASSERT_TRUE(seite->isVisible());
    const auto edit = [seite](int id) { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(seite, id)); };
    const CWaerme& wrz = *doc->GetWaermeAt(0);
    EXPECT_EQ(edit(1035)->text().toStdString(), wrz.m_dQnVL.GetText(false));
    EXPECT_EQ(edit(1035)->text(), "20");
    EXPECT_EQ(edit(112)->text(), "140");
    EXPECT_EQ(edit(113)->text().toStdString(), wrz.m_dPwVL.GetText(false));
    SaveScreenshot(*master, "WaermeSeiteImFenster_102");

    // Above its limit the output is refused once, with the range text in the
    // status bar, and keeps the focus.
    Tippe(edit(1035), "150000");
    EXPECT_TRUE(edit(1035)->hasFocus());
    const QString meldung = frame.statusBar()->currentMessage();
    EXPECT_TRUE(meldung.startsWith(QString::fromUtf8("Nennwärmeleistung:"))) << meldung.toStdString();
    EXPECT_TRUE(meldung.contains("<= Qn <=99999.0")) << meldung.toStdString();
    SaveScreenshot(frame, "WaermeSeiteImFenster_Grenze");
    Tippe(edit(1035), "20");
    EXPECT_FALSE(edit(1035)->hasFocus());

    Tippe(edit(112), "180");
    EXPECT_EQ(edit(112)->text(), "180");
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dTwVL.GetValue(), 140.0) << "the page edits a copy";
    qobject_cast<QPushButton*>(ui::FindControl(master, 1))->click();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dTwVL.GetValue(), 180.0);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dQnVL.GetValue(), 20.0);
    EXPECT_EQ(doc->GetWaermeAt(0)->GetStatus(), kStatusValid);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_NE(ui::ItemKind(master->CurrentComponentItem()), ui::MaskObjekt::kWaerme);
    // The next component's pages are left by "Abbruch": the heat generator stays taken.
    qobject_cast<QPushButton*>(ui::FindControl(master, 2))->click();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_FALSE(master->isVisible());
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dTwVL.GetValue(), 180.0);

    view->OnCommand(40005);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    Pruefe(*doc, kNachher);
    SaveScreenshot(frame, "WaermeSeiteImFenster_Berechnet");
}

// A gas boiler of the heat-generator database (its flue gas at 150 °C, else
// the example's values) found by its manufacturer in the search, taken over
// with "Über&nehmen" and calculated: the warmer flue gas warms the mouth.
TEST_F(WaermeSeiteImFenster, HeatGeneratorFromTheDatabaseIsCalculated) {
    DatenbankAnmelden();
    BeispielFenster beispiel;
    CAppFenster& fenster = beispiel.fenster;
    CKestrelDoc* doc = beispiel.doc;
    ASSERT_NE(doc, nullptr);
    const int brst = doc->GetWaermeAt(0)->GetBrennstoffNummer();
    CWaermeDBTable& w = *Db().WaermeDB();
    CHerstellTable& h = *Db().Herstell();
    const auto satz = [](CTableObject& t, const std::map<std::string, std::string>& werte) {
        ASSERT_EQ(t.Table()->appendBlank(), dbase::DbStatus::Ok);
        for (const auto& [name, wert] : werte) ASSERT_EQ(t.Table()->field(name)->assign(wert), 0) << name;
        ASSERT_EQ(t.Flush(), 0);
    };
    satz(h, {{"HERSTELLER", "Testkessel GmbH"}, {"VONWAS", "1"}, {"HNR", "2100"}, {"BRST", text::Format("%02d;", brst)}});
    satz(w, {{"HERSTELLER", "Testkessel GmbH"}, {"TYP", "Gas 20"}, {"BRST", std::to_string(brst)}, {"QN", "20"},
             {"ETA", "86.3"}, {"CO2", "9.2"}, {"M", "0.01067"}, {"TW", "150"}, {"PW", "19.52"}, {"TLFLAG", "1"},
             {"QN_TL", "6"}, {"ETA_TL", "85.78"}, {"CO2_TL", "8.68"}, {"M_TL", "0.00339"}, {"TW_TL", "100"},
             {"PW_TL", "11.67"}, {"QFORM", "0"}, {"DHW", "0.13"}, {"BETA", "0.95"}, {"BAUJAHR", "2024"}});
    CMainFrame& frame = *fenster.MainFrame();
    frame.resize(1280, 860);
    ShowActive(frame);
    CKestrelView* view = fenster.ActiveView();
    ASSERT_NE(view, nullptr);
    view->repaint();
    ui::CDlgWaerme* seite = OeffneWaerme(*view);
    ASSERT_NE(seite, nullptr);
    int zeilen = -1;
    ImModalen<CdlgWrzSuche>([&zeilen](CdlgWrzSuche& d) {
        QComboBox* hersteller = d.Hersteller();
        const int at = hersteller->findText("Testkessel GmbH");
        ASSERT_GE(at, 1);
        hersteller->setCurrentIndex(at);
        emit hersteller->activated(at);
        qobject_cast<QPushButton*>(ui::FindControl(&d, 1239))->click();
        zeilen = d.Liste()->topLevelItemCount();
        if (zeilen > 0) d.Liste()->setCurrentItem(d.Liste()->topLevelItem(0));
        SaveScreenshot(d, "WaermeSeiteImFenster_Suche");
        qobject_cast<QPushButton*>(ui::FindControl(&d, 1))->click();
    });
    qobject_cast<QPushButton*>(ui::FindControl(seite, 1239))->click();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(zeilen, 1);
    const auto edit = [seite](int id) { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(seite, id)); };
    EXPECT_EQ(edit(112)->text(), "150");
    EXPECT_EQ(edit(1035)->text(), "20");
    EXPECT_EQ(seite->Waerme().m_Typ.GetValue(), "Gas 20");
    ui::CKtrMasterDLG* master = view->Master().Dialog();
    SaveScreenshot(*master, "WaermeSeiteImFenster_Uebernommen");
    qobject_cast<QPushButton*>(ui::FindControl(master, 1))->click();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    qobject_cast<QPushButton*>(ui::FindControl(master, 2))->click();
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(doc->GetWaermeAt(0)->m_Hersteller.GetValue(), "Testkessel GmbH");
    EXPECT_EQ(doc->GetWaermeAt(0)->m_dTwVL.GetValue(), 150.0);
    view->OnCommand(40005);
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    Pruefe(*doc, kAusDatenbank);
    EXPECT_GT(doc->GetKopf()->GetErgebnisse().GetAt(doc->GetKopf()->GetErgebnisse().FindErgebnis(1))->m_dTob, 92.55);
}

}  // namespace
}  // namespace kestrel::test
