// The user table behind the user-data dialog: a stored address, the
// overview that fetches one back, and the deletion in the overview.

#include "masterdata/anwender/DlgAnwender.h"
#include "masterdata/anwender/DlgMandanten.h"

#include "tests/foundation/tables/TablesTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "platform/profile/Profile.h"
#include "ui/controls/QMTMessages.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace kestrel::test {
namespace {

class AnwenderTabelleTest : public TablesTest {
protected:
    CKtrAnwenderTable& Tabelle() { return *StartDb().KtrAnwender(); }
    static void Klick(QWidget* dialog, int id) { qobject_cast<QPushButton*>(ui::FindControl(dialog, id))->click(); }
    // Runs action on the overview once it is up.
    static void ImModalen(std::function<void(CDlgMandanten&)> action) {
        auto* warten = new QTimer;
        QObject::connect(warten, &QTimer::timeout, [warten, action] {
            auto* d = dynamic_cast<CDlgMandanten*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            warten->stop();
            warten->deleteLater();
            // Every overview a test opens leaves its picture, numbered in order.
            static int anzahl = 0;
            SaveScreenshot(*d, "AnwenderTabelleTest_Uebersicht_" + std::to_string(++anzahl));
            action(*d);
        });
        warten->start(20);
    }
};

TEST_F(AnwenderTabelleTest, AddedUsersComeBackThroughTheOverview) {
    CKtrAnwenderTable& t = Tabelle();
    ASSERT_TRUE(t.IsOpen());
    ASSERT_EQ(t.RecordCount(), 0u);
    CDlgAnwender dialog;
    dialog.SetTabelle(&t);
    dialog.m_Daten.name1 = "Kaminbau Muster";
    dialog.m_Daten.plzOrt = "12345 Musterstadt";
    ShowActive(dialog);
    dialog.Edit(5)->setText("0123 4567");  // TEL
    Klick(&dialog, 1731);
    ASSERT_EQ(t.RecordCount(), 1u);
    EXPECT_EQ(prompter.Requests().back().text, "Anwenderdaten erfolgreich gespeichert.");
    dialog.Edit(0)->setText("Ofenbau Zwei");
    dialog.Edit(2)->setText("Name drei");
    Klick(&dialog, 1731);
    ASSERT_EQ(t.RecordCount(), 2u);
    EXPECT_FALSE(std::filesystem::exists(CDlgAnwender::Datei()));  // the user data file stays as it was

    // The overview lists both; the first one chosen fills every field.
    ImModalen([](CDlgMandanten& m) {
        QTableWidget* liste = m.Liste();
        ShowActive(m);
        EXPECT_EQ(liste->rowCount(), 2);
        EXPECT_EQ(liste->item(0, 0)->text(), "Kaminbau Muster");
        EXPECT_EQ(liste->item(1, 0)->text(), "Ofenbau Zwei");
        EXPECT_EQ(liste->item(0, 3)->text(), "12345 Musterstadt");
        liste->selectRow(0);
        Klick(&m, 1);
    });
    Klick(&dialog, 1733);
    EXPECT_EQ(dialog.Edit(0)->text(), "Kaminbau Muster");
    EXPECT_EQ(dialog.Edit(2)->text(), "");
    EXPECT_EQ(dialog.Edit(5)->text(), "0123 4567");
    EXPECT_EQ(dialog.m_Daten.name1, "Kaminbau Muster");
    EXPECT_FALSE(std::filesystem::exists(CDlgAnwender::Datei()));  // nothing stored before "&Weiter"

    // Without a selection "Übernehmen" ends with 2 and the fields stay.
    ImModalen([](CDlgMandanten& m) { Klick(&m, 1); });
    dialog.Edit(0)->setText("geändert");
    Klick(&dialog, 1733);
    EXPECT_EQ(dialog.Edit(0)->text(), "geändert");
}

// A user data file that cannot be written takes nothing over: message
// 10888, and the dialog stays with the texts typed.
TEST_F(AnwenderTabelleTest, UnwritableUserDataFileKeepsTheDialogOpen) {
    std::filesystem::create_directory(dir() / "ordner");
    CKestrelApp::WriteProfileString("Global", "AnwenderDAT", "ordner");
    CDlgAnwender dialog;
    ShowActive(dialog);
    dialog.Edit(0)->setText("Kaminbau Muster");
    Klick(&dialog, 1);
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().back().text, "Fehler beim Speichern der Anwenderdaten.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    // Named relative to the program folder, it is written there.
    CKestrelApp::WriteProfileString("Global", "AnwenderDAT", "ordner/Anwender.dat");
    EXPECT_EQ(CDlgAnwender::Datei(), dir() / "ordner" / "Anwender.dat");
    Klick(&dialog, 1);
    EXPECT_EQ(dialog.result(), 1);
    profile::ForgetCachedFiles();
    EXPECT_EQ(profile::ReadString((dir() / "ordner" / "Anwender.dat").string(), "Anwender", "Name1"),
              "Kaminbau Muster");
}

TEST_F(AnwenderTabelleTest, OverviewDeletesForGood) {
    CKtrAnwenderTable& t = Tabelle();
    for (const char* name : {"Erster", "Zweiter"}) {
        ASSERT_EQ(t.Table()->appendBlank(), dbase::DbStatus::Ok);
        t.NAME1.Assign(name);
    }
    ASSERT_EQ(t.Flush(), 0);
    CDlgMandanten m(nullptr, &t);
    ASSERT_EQ(m.Liste()->rowCount(), 2);
    Klick(&m, 1732);  // nothing selected: nothing deleted
    EXPECT_EQ(t.RecordCount(), 2u);
    m.Liste()->selectRow(0);
    Klick(&m, 1732);
    EXPECT_EQ(t.RecordCount(), 1u);
    ASSERT_EQ(m.Liste()->rowCount(), 1);
    EXPECT_EQ(m.Liste()->item(0, 0)->text(), "Zweiter");
    m.Liste()->selectRow(0);
    Klick(&m, 1732);
    EXPECT_EQ(m.Liste()->rowCount(), 0);  // the only user gone: an empty list
    Klick(&m, 1);
    EXPECT_EQ(m.result(), 2);
}

}  // namespace
}  // namespace kestrel::test
