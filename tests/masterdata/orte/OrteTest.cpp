// The locations dialogs on a small PLZORT: the altitude hint, new and
// changed places, an altitude that is no number, the hand-over with
// "&Weiter", browsing past the ends, and the search by first letter or digit.

#include "masterdata/orte/DlgOrte.h"

#include "tests/masterdata/StammdatenTestEnv.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace kestrel::test {
namespace {

// Drives the places dialog and its search dialog through their control numbers, on a six-place
// table that the fixture writes before it opens the database. The dialogs work on the same table
// object as the tests, so the record a dialog leaves current is the one a test reads next, and a
// Go in a test moves that shared position too. Checks therefore go two ways: the texts of the
// controls, and the fields of the current record. Messages to the user end up in the prompter,
// where their texts are read back.
class OrteTest : public StammdatenTest {
protected:
    void SetUp() override {
        StammdatenTest::SetUp();
        // The table has to be on disk before StartDb. Records are numbered in the order added, and
        // tests rely on it: 2 is Mainz, 3 is Magdeburg, and the next place added becomes 7.
        WriteSchemaTable(Path("PLZORT"), TableId::PlzOrt, [](dbase::DbTable& t) {
            Add(t, {{"PLZ", "80331"}, {"ORT", "München"}, {"LAND", "Bayern"}, {"GEOH", "519"}, {"HAND", "F"}});
            Add(t, {{"PLZ", "55116"}, {"ORT", "Mainz"}, {"LAND", "Rheinland-Pfalz"}, {"GEOH", "89"}});
            // -99 stands for an unknown altitude; this is the one place that brings up the hint.
            Add(t, {{"PLZ", "39104"}, {"ORT", "Magdeburg"}, {"LAND", "Sachsen-Anhalt"}, {"GEOH", "-99"}});
            Add(t, {{"PLZ", "86150"}, {"ORT", "Augsburg"}, {"LAND", "Bayern"}, {"GEOH", "494"}});
            // Its postcode comes first in PLZ order, and its small first letter shows whether the
            // search minds case.
            Add(t, {{"PLZ", "04416"}, {"ORT", "markkleeberg"}, {"LAND", "Sachsen"}, {"GEOH", "120"}});
            Add(t, {{"PLZ", "88045"}, {"ORT", "Friedrichshafen"}, {"LAND", "Baden-Württemberg"}, {"GEOH", "400"}});
        });
        m_pDb = &StartDb();
    }
    CPlzOrtTable& Tabelle() { return *m_pDb->PlzOrt(); }
    static QStringList Eintraege(QListWidget* liste) {
        QStringList out;
        for (int i = 0; i < liste->count(); ++i) out << liste->item(i)->text();
        return out;
    }
    // Set in SetUp alone: a test that closes and reopens the database must use the reference its
    // own StartDb returns.
    CDatenbank* m_pDb = nullptr;
};

TEST(OrteHoehe, TextToAltitude) {
    // Blanks in front are skipped, a sign is taken, and reading ends at the first character that
    // is no digit, so " 250 m" gives 250. Without a number at the start the result is -99, as for
    // "m 250".
    const std::pair<const char*, long> faelle[] = {{"519", 519}, {" 250 m", 250}, {"-12", -12}, {"+7", 7},
                                                   {"abc", -99}, {"", -99},       {"-", -99},   {"m 250", -99}};
    for (const auto& [text, hoehe] : faelle) EXPECT_EQ(COrte::HoeheAusText(text), hoehe) << text;
}

TEST_F(OrteTest, AltitudeHintNewPlacesAndTheHandOver) {
    CDlgOrte dialog(nullptr, &Tabelle());
    // A Qt widget counts as visible only while its window is shown, so the hint checks need the
    // dialog on screen.
    ShowActive(dialog);
    // PLZ order: the first place is Markkleeberg, then Magdeburg without altitude.
    EXPECT_EQ(dialog.Edit(1046)->text(), "markkleeberg");
    EXPECT_FALSE(dialog.Hinweis()->isVisible());
    // 1055 steps forward and 1054 back in PLZ order; 1057 stores, 1052 adds, 1053 deletes.
    Klick(&dialog, 1055);
    EXPECT_EQ(dialog.Edit(1046)->text(), "Magdeburg");
    EXPECT_EQ(dialog.Edit(1062)->text(), "-99");
    EXPECT_TRUE(dialog.Hinweis()->isVisible());
    SaveScreenshot(dialog, "OrteTest_Hinweis");
    dialog.Edit(1062)->setText("43");
    Klick(&dialog, 1057);
    // Remembered because browsing moves the table's record position.
    const std::uint32_t magdeburg = Tabelle().RecordNumber();
    // The hint goes with the next display.
    Klick(&dialog, 1055);
    // Forward and back again makes the dialog reload the place, so the 43 comes from the table and
    // not from what was typed.
    Klick(&dialog, 1054);
    EXPECT_EQ(dialog.Edit(1062)->text(), "43");
    EXPECT_FALSE(dialog.Hinweis()->isVisible());
    ASSERT_EQ(Tabelle().Go(magdeburg), dbase::DbStatus::Ok);
    EXPECT_EQ(Tabelle().GEOH.AsLong(), 43);
    // The fixture left HAND empty here: storing from the dialog marks the place as entered by
    // hand.
    EXPECT_TRUE(Tabelle().HAND.IsTrue());

    // "&Neu" on a shown place: a second one like it, entered by hand.
    Klick(&dialog, 1052);
    // The record is added at once, without a click on 1057: six places become seven, and the new
    // one is current.
    EXPECT_EQ(Tabelle().RecordCount(), 7u);
    EXPECT_EQ(Tabelle().RecordNumber(), 7u);
    EXPECT_EQ(FieldText(Tabelle().ORT), "Magdeburg");
    EXPECT_EQ(Tabelle().GEOH.AsLong(), 43);
    EXPECT_TRUE(Tabelle().HAND.IsTrue());
    // An altitude that is no number is unknown, not 0 m.
    dialog.Edit(1062)->setText("abc");
    Klick(&dialog, 1057);
    EXPECT_EQ(Tabelle().GEOH.AsLong(), -99);
    Klick(&dialog, 1054);
    Klick(&dialog, 1055);
    // Both Magdeburg records have postcode 39104; back and forward must still end on the copy, not
    // on record 3.
    EXPECT_EQ(Tabelle().RecordNumber(), 7u);
    EXPECT_EQ(dialog.Edit(1062)->text(), "-99");
    EXPECT_TRUE(dialog.Hinweis()->isVisible());

    // "&Weiter" hands over what is shown and stores nothing.
    dialog.Edit(1045)->setText("39106");
    dialog.Edit(1062)->setText("50");
    Klick(&dialog, 1);
    EXPECT_EQ(dialog.result(), 1);
    // The altitude is handed over as text, just as it stands in the field.
    EXPECT_EQ(dialog.m_Felder, (OrtFelder{"39106", "Magdeburg", "Sachsen-Anhalt", "50"}));
    ASSERT_EQ(Tabelle().Go(7), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Tabelle().PLZ), "39104");
    EXPECT_EQ(Tabelle().GEOH.AsLong(), -99);
}

TEST_F(OrteTest, BrowsingStopsAtBothEndsAndDeleteGoesToTheFirst) {
    CDlgOrte dialog(nullptr, &Tabelle());
    // The dialog opens on the first place, so one step back already meets the start.
    Klick(&dialog, 1054);
    EXPECT_EQ(prompter.Requests().back().text, "Erster Datensatz gelesen.");
    EXPECT_EQ(dialog.Edit(1046)->text(), "markkleeberg");
    // Six places, so five steps reach the last in PLZ order, 88045.
    for (int i = 0; i < 5; ++i) Klick(&dialog, 1055);
    EXPECT_EQ(dialog.Edit(1046)->text(), "Friedrichshafen");
    // Counting the requests shows that the step past the end gives exactly one message.
    const std::size_t vorher = prompter.Requests().size();
    Klick(&dialog, 1055);
    ASSERT_EQ(prompter.Requests().size(), vorher + 1);
    EXPECT_EQ(prompter.Requests().back().text, "Letzter Datensatz gelesen.");
    EXPECT_EQ(dialog.Edit(1046)->text(), "Friedrichshafen");  // the last one stays
    Klick(&dialog, 1054);
    EXPECT_EQ(dialog.Edit(1046)->text(), "Augsburg");
    Klick(&dialog, 1053);
    EXPECT_EQ(Tabelle().RecordCount(), 5u);
    EXPECT_EQ(dialog.Edit(1046)->text(), "markkleeberg");
}

TEST_F(OrteTest, AnEmptyTableShowsNothingAndStays) {
    // The database is closed before its table is written anew, this time without records.
    CloseDb();
    WriteSchemaTable(Path("PLZORT"), TableId::PlzOrt);
    CDatenbank& db = StartDb();
    CDlgOrte dialog(nullptr, db.PlzOrt());
    EXPECT_EQ(dialog.Edit(1046)->text(), "");
    // Without a record both directions report their end at once.
    Klick(&dialog, 1055);
    EXPECT_EQ(prompter.Requests().back().text, "Letzter Datensatz gelesen.");
    Klick(&dialog, 1054);
    EXPECT_EQ(prompter.Requests().back().text, "Erster Datensatz gelesen.");
    Klick(&dialog, 1053);  // nothing to delete
    EXPECT_EQ(db.PlzOrt()->RecordCount(), 0u);
}

TEST_F(OrteTest, SearchByFirstLetterOrDigit) {
    CDlgOrteSearch suche(nullptr, &Tabelle());
    ShowActive(suche);
    EXPECT_EQ(suche.Liste()->count(), 0);
    // The first letter fills the list with the places that begin with it, in either case.
    QTest::keyClicks(suche.SuchFeld(), "m");
    const QStringList orte = Eintraege(suche.Liste());
    ASSERT_EQ(orte.size(), 4);
    // The 41 blanks pad the nine letters of Magdeburg to 50 columns; the postcode follows after
    // one more blank.
    EXPECT_TRUE(orte[0].startsWith("Magdeburg" + QString(41, ' ') + " 39104     " + QString(29, ' ')));
    // Each row carries its record number, and RecordOf reads it back out of the text.
    EXPECT_EQ(COrteSuche::RecordOf(orte[0].toStdString()), 3u);
    for (const char* o : {"Mainz", "markkleeberg", "München"}) EXPECT_EQ(orte.filter(o).size(), 1) << o;
    // Third place means sorting without regard to case; by character codes the small m would come
    // last, after München.
    EXPECT_TRUE(orte[2].startsWith("markkleeberg"));
    // Further letters do not refill the list but move the selection to the first match: "ma" finds
    // Magdeburg, "mai" Mainz.
    QTest::keyClicks(suche.SuchFeld(), "a");
    ASSERT_NE(suche.Liste()->currentItem(), nullptr);
    EXPECT_TRUE(suche.Liste()->currentItem()->text().startsWith("Magdeburg"));
    QTest::keyClicks(suche.SuchFeld(), "i");
    ASSERT_NE(suche.Liste()->currentItem(), nullptr);
    EXPECT_TRUE(suche.Liste()->currentItem()->text().startsWith("Mainz"));
    EXPECT_EQ(suche.Record(), 2u);
    SaveScreenshot(suche, "OrteTest_Suche");

    // By postcodes: the list empties; a new first digit fills it.
    qobject_cast<QRadioButton*>(ui::FindControl(&suche, 1540))->click();
    EXPECT_EQ(suche.Liste()->count(), 0);
    suche.SuchFeld()->clear();
    QTest::keyClicks(suche.SuchFeld(), "8");
    const QStringList plz = Eintraege(suche.Liste());
    // 80331, 86150 and 88045; in this mode the postcode leads the row.
    ASSERT_EQ(plz.size(), 3);
    EXPECT_TRUE(plz[0].startsWith("80331      München"));
    EXPECT_TRUE(plz[2].startsWith("88045"));
    Klick(&suche, 1);
    EXPECT_EQ(suche.result(), 1);
    // One digit fills the list but selects no row. The dialog still ends with 1, so a caller has
    // to check for record 0.
    EXPECT_EQ(suche.Record(), 0u);  // nothing chosen
}

TEST_F(OrteTest, SwitchingTheSortForgetsTheKeyLetter) {
    CDlgOrteSearch suche(nullptr, &Tabelle());
    ShowActive(suche);
    QTest::keyClicks(suche.SuchFeld(), "8");  // no place name begins with 8
    EXPECT_EQ(suche.Liste()->count(), 0);
    // The switch must drop the remembered "8"; otherwise the same key typed again would look
    // unchanged and the list would stay empty.
    qobject_cast<QRadioButton*>(ui::FindControl(&suche, 1540))->click();
    suche.SuchFeld()->clear();
    QTest::keyClicks(suche.SuchFeld(), "8");  // the same first digit fills the list by postcodes
    EXPECT_EQ(Eintraege(suche.Liste()).size(), 3);
}

TEST_F(OrteTest, AltitudeCheckOfTheChosenPlace) {
    CDlgOrteSearch suche(nullptr, &Tabelle());
    suche.SetHoehePruefen(true);
    ShowActive(suche);
    QTest::keyClicks(suche.SuchFeld(), "Mag");
    ASSERT_NE(suche.Liste()->currentItem(), nullptr);
    EXPECT_TRUE(suche.Hinweis()->isVisible());
    // Row 0 is Magdeburg with -99; Mainz has 89 m, so the hint goes.
    suche.Liste()->setCurrentRow(1);  // Mainz
    EXPECT_FALSE(suche.Hinweis()->isVisible());
}

TEST_F(OrteTest, SearchFromThePlacesDialog) {
    CDlgOrte dialog(nullptr, &Tabelle());
    ShowActive(dialog);
    // The handler is set up before the click on 1056, because that click does not return until the
    // modal search is closed.
    ImModalen<CDlgOrteSearch>([](CDlgOrteSearch& s) {
        SaveScreenshot(s, "OrteTest_SucheAusOrte");
        QTest::keyClicks(s.SuchFeld(), "A");
        s.Liste()->setCurrentRow(0);
        Klick(&s, 1);
    });
    Klick(&dialog, 1056);
    EXPECT_EQ(dialog.Edit(1046)->text(), "Augsburg");
    // Cancelled: the place shown before stays.
    ImModalen<CDlgOrteSearch>([](CDlgOrteSearch& s) {
        SaveScreenshot(s, "OrteTest_SucheAbgebrochen");
        QTest::keyClicks(s.SuchFeld(), "M");
        // Row 0 is Magdeburg here, so a dialog that ignored the cancel would show it instead of
        // Augsburg.
        s.Liste()->setCurrentRow(0);
        Klick(&s, 2);
    });
    Klick(&dialog, 1056);
    EXPECT_EQ(dialog.Edit(1046)->text(), "Augsburg");
}

}  // namespace
}  // namespace kestrel::test
