// The text-list editor on small tables: rewording, the info texts by
// number, marks that only "OK" turns into removals.

#include "masterdata/textlisten/DlgSonstBearb.h"

#include "tests/foundation/tables/TablesTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "ui/controls/QMTMessages.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kestrel::test {
namespace {

// Drives the dialog through its widgets, clicking buttons by control id, then reads the tables
// back to see what was really stored. The fixture fills two tables before each test, and their
// append order ties both sides together: list row 0 is record 1. Two tests work on the database
// started in SetUp, while the read-only one closes it and opens another that must show the same
// three entries.
class TextListenTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        CDatenbank& db = StartDb();
        m_pDb = &db;
        for (const char* bez : {"Sonstiges eins", "Sonstiges zwei", "Sonstiges drei"}) {
            ASSERT_EQ(db.Sonst()->Table()->appendBlank(), dbase::DbStatus::Ok);
            FieldAssign(db.Sonst()->BEZ, bez);
        }
        db.Sonst()->Flush();
        // Neither number equals its record number (1 and 2), so a list built from record numbers
        // instead of INFOID would fail the test.
        for (const int id : {7, 12}) {
            ASSERT_EQ(db.InfoDb()->Table()->appendBlank(), dbase::DbStatus::Ok);
            db.InfoDb()->INFOID.AssignLong(id);
            db.InfoDb()->INFO.AssignText("Text " + std::to_string(id));
        }
        db.InfoDb()->Flush();
    }
    CDatenbank& Db() { return *m_pDb; }
    CDatenbank* m_pDb = nullptr;
    // The id must belong to a button of the dialog, because the cast yields null for any other
    // widget.
    static void Klick(QWidget* d, int id) { qobject_cast<QAbstractButton*>(ui::FindControl(d, id))->click(); }
    static QStringList Eintraege(const CDlgSonstBearb& d) {
        QStringList out;
        for (int i = 0; i < d.Liste()->count(); ++i) out << d.Liste()->item(i)->text();
        return out;
    }
};

TEST_F(TextListenTest, RewordsOneEntryAfterTheOther) {
    CDlgSonstBearb dialog(nullptr, &Db());
    ShowActive(dialog);
    EXPECT_EQ(Eintraege(dialog), (QStringList{"Sonstiges eins", "Sonstiges zwei", "Sonstiges drei"}));
    dialog.Liste()->setCurrentRow(0);
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Sonstiges eins");
    dialog.Edit()->setPlainText(QString(60, 'x'));  // longer than BEZ
    Klick(&dialog, 1538);
    // The list keeps all 60 characters as typed, while the record read back below holds only 50.
    EXPECT_EQ(dialog.Liste()->item(0)->text(), QString(60, 'x'));
    EXPECT_EQ(dialog.Liste()->currentRow(), 1);  // the next one is ready
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Sonstiges zwei");
    // Records count from 1 and list rows from 0, so the entry of row 0 is read with Go(1).
    ASSERT_EQ(Db().Sonst()->Go(1), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Db().Sonst()->BEZ), std::string(50, 'x'));  // cut to the column

    // The info texts by number; the memo is edited, the list stays.
    Klick(&dialog, 1618);
    EXPECT_EQ(dialog.Modus(), CDlgSonstBearb::kInfo);
    EXPECT_EQ(Eintraege(dialog), (QStringList{"7", "12"}));
    dialog.Liste()->setCurrentRow(1);
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Text 12");
    dialog.Edit()->setPlainText("Zeile 1\nZeile 2");
    Klick(&dialog, 1538);
    EXPECT_EQ(Eintraege(dialog), (QStringList{"7", "12"}));
    ASSERT_EQ(Db().InfoDb()->Go(2), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Db().InfoDb()->INFO), "Zeile 1\nZeile 2");
    Klick(&dialog, 1616);  // an empty table: an empty list
    EXPECT_EQ(dialog.Liste()->count(), 0);
}

// A text that cannot be stored leaves its entry, and the message names the table.
TEST_F(TextListenTest, FailedStoreKeepsTheOldEntry) {
    CloseDb();
    CDatenbank& db = NewDb();
    // Set before OpenDatabases so that the tables are opened under it. Opening still succeeds;
    // only the later store fails.
    db.Env().settings().readOnly = true;
    db.OpenDatabases();
    ASSERT_TRUE(db.Sonst()->IsOpen());
    CDlgSonstBearb dialog(nullptr, &db);
    dialog.Liste()->setCurrentRow(1);
    dialog.Edit()->setPlainText("Neuer Text");
    // Emptied right before the click, so a request found afterwards can only come from the failed
    // store.
    prompter.Clear();
    Klick(&dialog, 1538);
    ASSERT_FALSE(prompter.Requests().empty());
    const std::string& text = prompter.Requests().back().text;
    EXPECT_NE(text.find("konnte nicht gespeichert werden"), std::string::npos) << text;
    EXPECT_NE(text.find("SONST"), std::string::npos) << text;
    EXPECT_EQ(Eintraege(dialog), (QStringList{"Sonstiges eins", "Sonstiges zwei", "Sonstiges drei"}));
    // A successful store moves on to the next row; after a failure the selection stays on row 1.
    EXPECT_EQ(dialog.Liste()->currentRow(), 1);
    ASSERT_EQ(db.Sonst()->Go(2), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(db.Sonst()->BEZ), "Sonstiges zwei");
}

TEST_F(TextListenTest, DeletionsAreMarksUntilOK) {
    {
        CDlgSonstBearb dialog(nullptr, &Db());
        dialog.Liste()->setCurrentRow(1);
        Klick(&dialog, 3);
        EXPECT_EQ(Eintraege(dialog), (QStringList{"Sonstiges eins", "Sonstiges drei"}));
        EXPECT_EQ(dialog.Edit()->toPlainText(), "Sonstiges drei");  // the entry now at that place
        dialog.reject();
        EXPECT_EQ(dialog.result(), 2);
    }
    // Leaving by reject has removed nothing, although the list already showed two entries.
    EXPECT_EQ(Db().Sonst()->RecordCount(), 3u);
    CDlgSonstBearb again(nullptr, &Db());
    EXPECT_EQ(again.Liste()->count(), 3);  // the marked record is listed again
    again.Liste()->setCurrentRow(1);
    Klick(&again, 3);
    Klick(&again, 1);
    EXPECT_EQ(again.result(), 1);
    // The count drops from 3 to 2, so the record is really gone and not just flagged; the former
    // record 3 moves up to number 2.
    ASSERT_EQ(Db().Sonst()->RecordCount(), 2u);
    ASSERT_EQ(Db().Sonst()->Go(2), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Db().Sonst()->BEZ), "Sonstiges drei");
}

}  // namespace
}  // namespace kestrel::test
