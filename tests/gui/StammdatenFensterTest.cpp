// The master data as a user reaches them from the main window: the places
// dialog from the menu "&Voreinstellung" on the shipped locations, a new
// place with an altitude that is no number, and the search by first letter;
// the tables are opened again for the checks.

#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/modus/StartModi.h"
#include "app/start/KestrelAppInstance.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/TextTables.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/MainFrame.h"
#include "masterdata/orte/DlgOrte.h"
#include "platform/text/Cp1252.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

namespace kestrel::test {
namespace {

// Runs the real menu action and answers the modal windows it opens, then compares what the dialogs
// showed with the place table. The answers are registered before the step that opens each window,
// and the table is counted before the dialog adds to it. A second database object finally confirms
// that the new place was stored.
class StammdatenFensterTest : public AnlageTest {
protected:
    static void Klick(QWidget* dialog, int id) {
        auto* b = qobject_cast<QAbstractButton*>(ui::FindControl(dialog, id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
    }
};

TEST_F(StammdatenFensterTest, PlacesFromTheMenu) {
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    CStartModi modes;
    CKestrelAppInstance app(fenster, modes, Db());
    CGuiPageFactory pages(fenster.MainFrame());
    ScopedPageFactory scoped(pages);
    fenster.SetAppZiel([&app](unsigned c) {
        if (c == kCmdOrte) app.OnOrte();
    });
    CMainFrame& frame = *fenster.MainFrame();
    frame.resize(1024, 740);
    ShowActive(frame);

    QMenu* voreinstellung = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == "&Voreinstellung") voreinstellung = a->menu();
    ASSERT_NE(voreinstellung, nullptr);
    QAction* orte = nullptr;
    for (QAction* a : voreinstellung->actions())
        if (a->text() == "Ortsnamen, PLZ...") orte = a;
    ASSERT_NE(orte, nullptr);
    // The menu is never popped up here, so its entries are refreshed by hand; triggering a
    // disabled action would do nothing.
    frame.UpdateMenu(*voreinstellung);
    EXPECT_TRUE(orte->isEnabled());

    // The places beginning with M, counted from the table in record order.
    CPlzOrtTable& t = *Db().PlzOrt();
    // Taken before the dialog runs, because the new place is later looked for at this count plus
    // one.
    const std::uint32_t vorher = t.RecordCount();
    int mitM = 0;
    // Record numbers start at 1 and include the count itself. Upper-casing makes this match as
    // case-blind as the list check below.
    for (std::uint32_t r = 1; r <= vorher; ++r)
        if (t.Go(r) == dbase::DbStatus::Ok && text::ToUpper(FieldText(t.ORT)).starts_with("M")) ++mitM;
    ASSERT_GT(mitM, 1);

    // Shows that the callback ran; otherwise a dialog that never opened would skip its checks
    // unnoticed.
    bool gesehen = false;
    ImModalen<CDlgOrte>([&](CDlgOrte& dialog) {
        SaveScreenshot(dialog, "StammdatenFensterTest_Orte");
        gesehen = true;
        EXPECT_EQ(dialog.windowTitle(), "Orte");
        EXPECT_EQ(dialog.Edit(1046)->text(), "Dresden");  // the first postcode
        // "abc" is no number, so the click on 1052 leaves -99 in the altitude field and shows the
        // red hint. The name stays "Dresden", which is why the added record carries it.
        dialog.Edit(1062)->setText("abc");
        Klick(&dialog, 1052);
        EXPECT_EQ(dialog.Edit(1062)->text(), "-99");
        EXPECT_TRUE(dialog.Hinweis()->isVisible());
        EXPECT_EQ(dialog.Hinweis()->styleSheet(), "color: rgb(255,0,0);");
        SaveScreenshot(dialog, "StammdatenFensterTest_NeuerOrt");
        // Nested answer, registered before the click on 1056 that opens the search.
        ImModalen<CDlgOrteSearch>([&](CDlgOrteSearch& suche) {
            SaveScreenshot(suche, "StammdatenFensterTest_Suche");
            QTest::keyClicks(suche.SuchFeld(), "M");
            QListWidget* liste = suche.Liste();
            EXPECT_EQ(liste->count(), mitM);
            for (int i = 0; i < liste->count(); ++i)
                EXPECT_TRUE(liste->item(i)->text().startsWith("M", Qt::CaseInsensitive)) << i;
            SaveScreenshot(suche, "StammdatenFensterTest_SucheM");
            liste->setCurrentRow(0);
            Klick(&suche, 1);
        });
        Klick(&dialog, 1056);
        EXPECT_TRUE(dialog.Edit(1046)->text().startsWith("M", Qt::CaseInsensitive));
        // Leaving with 2 keeps the place already added: the count below is still one higher.
        Klick(&dialog, 2);
    });
    orte->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(gesehen);

    // The new place, read from the tables opened anew.
    CDatenbank wieder;
    wieder.OpenDatabases();
    CPlzOrtTable& neu = *wieder.PlzOrt();
    // The new place is the last record: with 100 places before, it is number 101.
    ASSERT_EQ(neu.RecordCount(), vorher + 1);
    ASSERT_EQ(neu.Go(vorher + 1), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(neu.ORT), "Dresden");
    EXPECT_EQ(neu.GEOH.AsLong(), -99);
    EXPECT_TRUE(neu.HAND.IsTrue());
}

}  // namespace
}  // namespace kestrel::test
