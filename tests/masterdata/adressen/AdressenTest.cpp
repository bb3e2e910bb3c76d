// The address dialogs on a fixture ADRESSE: browsing, new and deleted
// records, the sound key, what the opener reads, the fields each variant
// keeps, a missing table, failed writes, the two searches and the place
// lookups of the variant with match code.

#include "masterdata/adressen/DlgAdr.h"
#include "masterdata/adressen/DlgAdrSuche.h"
#include "masterdata/orte/DlgOrte.h"

#include "tests/masterdata/StammdatenTestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

namespace kestrel::test {
namespace {

// Runs the address dialogs and their two searches through control clicks and typed keys, against
// small place and address tables written for the purpose. SetUp writes PLZORT; a test that needs
// addresses then calls Adressen, which writes ADRESSE, starts the database and hands back the open
// table, in that order. Dialogs and checks share that table object and its current record, so a
// field check reads whichever record was made current last. Messages to the user are checked in
// the prompter's list of requests instead of on screen.
class AdressenTest : public StammdatenTest {
protected:
    void SetUp() override {
        StammdatenTest::SetUp();
        // Postcode 76829 has two places on purpose. Landau is stored before Godramstein, so a list
        // starting with Godramstein proves sorting and not record order, and the differing LAND
        // values tell which of the two places was taken over.
        WriteSchemaTable(Path("PLZORT"), TableId::PlzOrt, [](dbase::DbTable& t) {
            Add(t, {{"PLZ", "55116"}, {"ORT", "Mainz"}, {"LAND", "Rheinland-Pfalz"}, {"GEOH", "89"}});
            Add(t, {{"PLZ", "76829"}, {"ORT", "Landau"}, {"LAND", "Rheinland-Pfalz"}, {"GEOH", "144"}});
            Add(t, {{"PLZ", "76829"}, {"ORT", "Godramstein"}, {"LAND", "Pfalz"}, {"GEOH", "160"}});
        });
    }
    // The fixture addresses (or none) and the manager with ADRESSE open.
    CAdresseTable& Adressen(bool gefuellt = true) {
        // Record numbers follow the order of the Add calls, from 1 for Kessel to 7 for Schmidt,
        // and the tests rely on them. A record put in between would shift the expected numbers,
        // list rows and counts.
        if (gefuellt) {
            WriteSchemaTable(Path("ADRESSE"), TableId::Adresse, [](dbase::DbTable& t) {
                Add(t, {{"MATCH", "kessel"}, {"NAME1", "Kessel"}, {"NAME1_SOUN", "K740"}, {"STRASSE", "Hauptstr. 1"},
                        {"PLZ", "80331"}, {"ORT", "München"}, {"EMAIL", "info@kessel.de"}, {"URL", "www.kessel.de"},
                        {"HANDY", "0170 1"}, {"DUMMY", "Gruppe A"}, {"BEMERKUNG", "Stammkunde"}});
                // No MATCH here: the empty code stands first in MATCH order, so record 2 is what a
                // freshly opened dialog shows, and the match code list has to form a code from the
                // name.
                Add(t, {{"NAME1", "Firma Müller"}, {"NAME1_SOUN", "F655"}, {"STRASSE", "Rheinallee 5"},
                        {"ORT", "Mainz"}});
                Add(t, {{"MATCH", "meier"}, {"NAME1", "Meier"}, {"NAME1_SOUN", "M600"}, {"STRASSE", "Lindenweg 3"}});
                // The leading blank puts this record second in MATCH order, before "kessel", while
                // the match code list shows it as "mayer" between "maurer" and "meier".
                Add(t, {{"MATCH", " mayer"}, {"NAME1", "Mayer"}, {"NAME1_SOUN", "M600"}});
                Add(t, {{"MATCH", "maurer"}, {"NAME1", "Maurer"}, {"NAME1_SOUN", "M660"}});
                // The apostrophe is part of both the name and the sound key, to test a filter
                // expression that has to carry it inside quotes.
                Add(t, {{"MATCH", "xaver"}, {"NAME1", "'xaver"}, {"NAME1_SOUN", "'296"}});
                Add(t, {{"MATCH", "schmidt"}, {"NAME1", "Schmidt"}, {"NAME1_SOUN", "S753"}, {"ORT", "Landau"}});
            });
        } else {
            WriteSchemaTable(Path("ADRESSE"), TableId::Adresse);
        }
        // The table file has to exist before the database starts. With the default setting
        // Adresse() gives null, so the dereference below depends on externalAddressDb being false.
        m_pDb = &StartDb({.externalAddressDb = false});
        return *m_pDb->Adresse();
    }
    // Gives the entry texts in displayed order and untrimmed, so comparisons also cover sorting,
    // duplicates and padding.
    static QStringList Namen(QListWidget* liste) {
        QStringList out;
        for (int i = 0; i < liste->count(); ++i) out << liste->item(i)->text();
        return out;
    }
    CDatenbank* m_pDb = nullptr;
};

// On an empty table, going forward reports the end and leaves the name blank. With one record both
// directions report their end, and the record stays on display.
TEST_F(AdressenTest, EmptyTableAndTheEndsOfOneRecord) {
    CAdresseTable& t = Adressen(false);
    {
        CDlgAdr dialog(nullptr, &t);
        ShowActive(dialog);
        EXPECT_EQ(dialog.Edit(1042)->text(), "");
        Klick(&dialog, 1055);
        EXPECT_EQ(prompter.Requests().back().text, "Letzter Datensatz gelesen.");
    }
    ASSERT_EQ(t.Table()->appendBlank(), dbase::DbStatus::Ok);
    t.NAME1.Assign("Einzig");
    t.Flush();
    CDlgAdr dialog(nullptr, &t);
    // The dialog has not been shown yet: the first record is already in the fields after
    // construction.
    EXPECT_EQ(dialog.Edit(1042)->text(), "Einzig");
    Klick(&dialog, 1055);
    EXPECT_EQ(prompter.Requests().back().text, "Letzter Datensatz gelesen.");
    EXPECT_EQ(dialog.Edit(1042)->text(), "Einzig");
    Klick(&dialog, 1054);
    EXPECT_EQ(prompter.Requests().back().text, "Erster Datensatz gelesen.");
    EXPECT_EQ(dialog.Edit(1042)->text(), "Einzig");
}

// The new-record button appends to the table at once, not on saving. Leaving with 2 therefore
// keeps the blank record, and the second dialog starts with one record, goes to two and deletes
// back to one.
TEST_F(AdressenTest, NewRecordsAndTheSoundKey) {
    CAdresseTable& t = Adressen(false);
    {
        CDlgAdr dialog(nullptr, &t);
        ShowActive(dialog);
        Klick(&dialog, 1052);
        EXPECT_FALSE(dialog.Control(1052)->isEnabled());
        Klick(&dialog, 2);
        EXPECT_EQ(dialog.result(), 2);
    }
    EXPECT_EQ(t.RecordCount(), 1u);  // a blank record stays
    CDlgAdr dialog(nullptr, &t);
    Klick(&dialog, 1052);
    EXPECT_EQ(t.RecordCount(), 2u);
    Klick(&dialog, 1053);
    EXPECT_EQ(t.RecordCount(), 1u);

    // The sound key of Name 1 as entered; blank without a name.
    dialog.Edit(1042)->setText("Kessel");
    // QLineEdit::setText clears the modified flag that typing would set, so the tests set it by
    // hand wherever they stand in for a user's input.
    dialog.Edit(1042)->setModified(true);
    Klick(&dialog, 1057);
    EXPECT_TRUE(dialog.Control(1052)->isEnabled());
    EXPECT_EQ(FieldText(t.NAME1_SOUN), "K740");
    EXPECT_EQ(FieldText(t.NAME1), "Kessel");
    dialog.Edit(1042)->setText("");
    dialog.Edit(1042)->setModified(true);
    Klick(&dialog, 1057);
    EXPECT_EQ(FieldText(t.NAME1_SOUN), "");
    // FieldText gives the trimmed value; the raw contents show that the old key K740 was
    // overwritten with blanks over the full four characters.
    EXPECT_EQ(t.NAME1_SOUN.Contents(), "    ");
}

// The opener reads the table's current record: what was typed and not saved
// does not arrive.
TEST_F(AdressenTest, TheOpenerGetsTheStoredAddress) {
    CAdresseTable& t = Adressen();
    CDlgAdr dialog(nullptr, &t);
    ShowActive(dialog);
    EXPECT_EQ(dialog.Edit(1042)->text(), "Firma Müller");  // MATCH order: the empty one first
    dialog.Edit(1042)->setText("Geändert");
    dialog.Edit(1042)->setModified(true);
    // This button closes the dialog with result 4 without saving, and the record that was on
    // display stays current for the opener to read.
    Klick(&dialog, CDlgAdr::kStandort);
    EXPECT_EQ(dialog.result(), 4);
    EXPECT_EQ(FieldText(t.NAME1), "Firma Müller");
    EXPECT_EQ(FieldText(t.STRASSE), "Rheinallee 5");
}

// Saves the same record first through the variant with match code, then through the plain dialog.
// The second half builds on the first: HANDY must still hold "0171 2" after a dialog that did not
// change it has saved.
TEST_F(AdressenTest, EachVariantWritesItsOwnFields) {
    CAdresseTable& t = Adressen();
    std::uint32_t kessel = 0;
    {
        CDlgAdrV2 dialog(nullptr, &t);
        ShowActive(dialog);
        // The dialog opens on record 2, the first in MATCH order, so record 1 is chosen
        // explicitly. Gehe only moves; ShowRecord then brings the record into the fields.
        dialog.Logik().Gehe(1);
        dialog.ShowRecord();
        kessel = t.RecordNumber();
        EXPECT_EQ(dialog.Edit(1061)->text(), "kessel");
        EXPECT_EQ(dialog.Edit(1059)->text(), "info@kessel.de");
        EXPECT_FALSE(dialog.Edit(1062)->isVisible());  // DUMMY is carried, not shown
        dialog.Edit(1063)->setText("0171 2");
        dialog.Edit(1063)->setModified(true);
        Klick(&dialog, 1057);
    }
    // Going to the record again makes sure the checks read Kessel, whatever record the dialog left
    // current.
    ASSERT_EQ(t.Go(kessel), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(t.DUMMY), "Gruppe A");
    EXPECT_EQ(FieldText(t.HANDY), "0171 2");
    EXPECT_EQ(FieldText(t.BEMERKUNG), "Stammkunde");
    {
        CDlgAdr dialog(nullptr, &t);
        dialog.Logik().Gehe(kessel);
        dialog.ShowRecord();
        dialog.Edit(1048)->setText("089 1");
        dialog.Edit(1048)->setModified(true);
        Klick(&dialog, 1057);
    }
    ASSERT_EQ(t.Go(kessel), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(t.TELEFON), "089 1");
    EXPECT_EQ(FieldText(t.MATCH), "kessel");
    EXPECT_EQ(FieldText(t.EMAIL), "info@kessel.de");
    EXPECT_EQ(FieldText(t.URL), "www.kessel.de");
    EXPECT_EQ(FieldText(t.DUMMY), "Gruppe A");
    EXPECT_EQ(FieldText(t.HANDY), "0171 2");
}

// A null table is a permitted state for the dialog: it opens, reports the failure, disables its
// record commands and can still be closed.
TEST_F(AdressenTest, WithoutATableMessage193AndNoCommands) {
    m_pDb = &StartDb();  // the addresses come from the outside library: no table
    ASSERT_EQ(m_pDb->Adresse(), nullptr);
    CDlgAdrV2 dialog(nullptr, m_pDb->Adresse());
    ShowActive(dialog);
    EXPECT_EQ(prompter.Requests().back().text, "Fehler beim Öffnen der Adressdatenbank !");
    for (const int id : {1052, 1053, 1057, 1056, 1054, 1055, 1539, 1538})
        EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
    // Klick would fail on the disabled buttons, so the handlers are called directly. They have to
    // return without a table and without opening a modal list, which would block the test.
    dialog.OnMatchListe();
    dialog.OnChoiceList(&dialog.MatchItem());
    EXPECT_EQ(dialog.OnNavigationKey(0x22, nullptr), 1);
    Klick(&dialog, 2);
    EXPECT_EQ(dialog.result(), 2);
}

// A table that cannot be written: each failed step says so with 187.
TEST_F(AdressenTest, FailedWritesShowMessage187) {
    Adressen();
    // The setting is on only while the second table object is opened. That object stays unwritable
    // after the reset, so the setting counts at opening, not at each write.
    m_pDb->Env().settings().readOnly = true;
    CAdresseTable nurLesen(*m_pDb);
    m_pDb->Env().settings().readOnly = false;
    ASSERT_TRUE(nurLesen.IsOpen());
    CDlgAdr dialog(nullptr, &nurLesen);
    const std::string text = "Adressdatenbank kann nicht aktualisiert werden.";
    // Counts this one text among all requests, so a step that reports twice or not at all shows up
    // as a wrong total.
    const auto meldungen = [this, &text] {
        return std::count_if(prompter.Requests().begin(), prompter.Requests().end(),
                             [&text](const PromptRequest& r) { return r.text == text; });
    };
    dialog.Edit(1042)->setText("Neu");
    dialog.Edit(1042)->setModified(true);
    Klick(&dialog, 1057);
    EXPECT_EQ(meldungen(), 1);
    Klick(&dialog, 1052);
    EXPECT_EQ(meldungen(), 2);
    Klick(&dialog, 1053);
    EXPECT_EQ(meldungen(), 3);
    // Neither the failed append nor the failed delete may change the number of records.
    EXPECT_EQ(nurLesen.RecordCount(), 7u);
}

// A search puts the sound hits first and the text hits after them, without removing duplicates.
// For "Ma" that is records 3, 4 and 5 by sound, then 2, 4 and 5, where "Firma Müller" matches
// through the "ma" in "Firma".
TEST_F(AdressenTest, SearchBySoundAndByText) {
    CAdresseTable& t = Adressen();
    CDlgAdrSuche suche(nullptr, &t);
    ShowActive(suche);
    QTest::keyClicks(suche.SuchFeld(), "Ma");
    Klick(&suche, 4);
    // M000 to M999 by sound, then every record holding "MA".
    EXPECT_EQ(Namen(suche.Liste()),
              (QStringList{"Meier", "Mayer", "Maurer", "Firma Müller", "Mayer", "Maurer"}));
    EXPECT_EQ(suche.Liste()->currentRow(), 0);
    SaveScreenshot(suche, "AdressenTest_Suche");
    suche.SuchFeld()->setText("lindenweg");
    Klick(&suche, 4);
    // "lindenweg" matches no name and no sound key; the hit comes from STRASSE, so the text search
    // covers more than the name and ignores case.
    EXPECT_EQ(Namen(suche.Liste()), QStringList{"Meier"});
    suche.SuchFeld()->setText("Meyer");  // M600 to M699
    Klick(&suche, 4);
    EXPECT_EQ(Namen(suche.Liste()), (QStringList{"Meier", "Mayer", "Maurer"}));
    suche.SuchFeld()->setText("Schmitt");  // S753 without a 0: exactly that key
    Klick(&suche, 4);
    EXPECT_EQ(Namen(suche.Liste()), QStringList{"Schmidt"});
    Klick(&suche, 1);
    // The result is the record number in the table, not the row in the list: row 0 holds record 7.
    EXPECT_EQ(suche.m_nRecord, 7);
}

// A leading apostrophe stays inside the quoted key, so the range still finds its record.
TEST_F(AdressenTest, AnApostropheKeepsTheFilterWhole) {
    EXPECT_EQ(SoundFilter("'200", "'299"), "NAME1_SOUN>=\"'200\" .and. NAME1_SOUN<=\"'299\"");
    CAdresseTable& t = Adressen();
    const std::vector<AdressTreffer> treffer = AdressenSuchen(t, "'x");
    // Record 6 appears twice, once because its key '296 lies between '200 and '299 and once
    // because its name contains the text.
    EXPECT_EQ(treffer, (std::vector<AdressTreffer>{{"'xaver", 6}, {"'xaver", 6}}));
    // The search has to leave the primary order selected, or later browsing through the same table
    // would follow another one.
    EXPECT_EQ(t.SelectedTag(), t.m_pTagPrimary);
}

TEST_F(AdressenTest, NothingSelectedGivesMinusOne) {
    CAdresseTable& t = Adressen();
    CDlgAdrSuche suche(nullptr, &t);
    ShowActive(suche);
    suche.SuchFeld()->setText("Zzyzx");
    Klick(&suche, 4);
    EXPECT_EQ(suche.Liste()->count(), 0);
    Klick(&suche, 1);
    // This search reports "nothing chosen" as -1, while the match code list uses 0 for it.
    EXPECT_EQ(suche.m_nRecord, -1);
}

// Display order and MATCH order differ: the list sorts by the code it shows, the preselection
// follows the stored MATCH. Record 2 is therefore preselected although it stands in row 4 as
// "müller".
TEST_F(AdressenTest, MatchCodeListPreviewAndDelete) {
    EXPECT_EQ(MatchCodeVon("", "Firma Müller"), "müller");
    EXPECT_EQ(MatchCodeVon(" mayer", "Mayer"), "mayer");
    EXPECT_EQ(MatchCodeVon("", "Schulze"), "schulze");
    CAdresseTable& t = Adressen();
    CDlgAdrSucheV2 liste(nullptr, &t);
    ShowActive(liste);
    const QStringList eintraege = Namen(liste.Liste());
    ASSERT_EQ(eintraege.size(), 7);
    // Code, name and place are padded to fixed columns; the tabs push the record number out of the
    // visible part, where RecordNachTab picks it up again.
    EXPECT_EQ(eintraege[4], "müller     Firma Müller              Mainz" + QString(25, ' ') + QString(8, '\t') + "2");
    EXPECT_TRUE(eintraege[2].startsWith("mayer      Mayer"));
    EXPECT_EQ(RecordNachTab(eintraege[4].toStdString()), 2u);
    EXPECT_EQ(liste.m_nRecord, 2u);  // the first record in MATCH order is preselected
    liste.Liste()->setCurrentRow(0);
    EXPECT_EQ(liste.Vorschau(1042)->text(), "Kessel");
    EXPECT_EQ(liste.Vorschau(1223)->text(), "80331 München");
    EXPECT_EQ(liste.Vorschau(1044)->text(), "Hauptstr. 1");
    SaveScreenshot(liste, "AdressenTest_Matchcode");
    // Deleting the selected record preselects the first one again.
    liste.Liste()->setCurrentRow(4);
    EXPECT_EQ(liste.m_nRecord, 2u);
    Klick(&liste, 3);
    EXPECT_TRUE(liste.isVisible());  // deleting does not end the list
    EXPECT_EQ(t.RecordCount(), 6u);
    EXPECT_EQ(liste.Liste()->count(), 6);
    // The deletion removes record 2 from the file for good, so the later ones move up and " mayer"
    // changes from 4 to 3. Record numbers noted before a deletion no longer hold.
    EXPECT_EQ(liste.m_nRecord, 3u);  // " mayer" now stands first in MATCH order
    Klick(&liste, 1);
    EXPECT_EQ(liste.result(), 1);

    // The database is closed before ADRESSE is written anew as an empty table and opened again;
    // the table reference from above is not used after this.
    CloseDb();
    CAdresseTable& leer = Adressen(false);
    CDlgAdrSucheV2 nichts(nullptr, &leer);
    ShowActive(nichts);
    EXPECT_EQ(nichts.Liste()->count(), 0);
    Klick(&nichts, 1);
    EXPECT_EQ(nichts.m_nRecord, 0u);
}

// Follows the place through its sources, which are the postcode, the combo box, the locations
// dialog and the place search, and shows that the record changes only on saving.
TEST_F(AdressenTest, PlacesOfTheVariantWithMatchCode) {
    CAdresseTable& t = Adressen(false);
    CDlgAdrV2 dialog(nullptr, &t);
    ShowActive(dialog);
    // The table is empty, so a record has to be appended first for the save at the end to write
    // into.
    Klick(&dialog, 1052);
    // A postcode with two places into an empty place: the first (sorted) and its country.
    dialog.Edit(1045)->setFocus();
    QTest::keyClicks(dialog.Edit(1045), "76829");
    // Moving the focus away from the postcode starts the lookup; typing alone is not enough for
    // the checks below.
    dialog.Edit(1042)->setFocus();
    EXPECT_EQ(dialog.OrtCombo()->count(), 2);
    EXPECT_EQ(dialog.OrtCombo()->currentText(), "Godramstein");
    EXPECT_EQ(dialog.Edit(1047)->text(), "Pfalz");
    SaveScreenshot(dialog, "AdressenTest_Ort");
    // Choosing another place of the same postcode has to bring its own country along, here from
    // "Pfalz" to "Rheinland-Pfalz".
    Waehle(dialog.OrtCombo(), "Landau");
    EXPECT_EQ(dialog.Edit(1047)->text(), "Rheinland-Pfalz");
    // With a place typed the combo is only filled.
    dialog.OrtCombo()->setEditText("Nussdorf");
    dialog.Edit(1045)->setFocus();
    // Emptied first, because the typed digits would otherwise be added to the old postcode.
    dialog.Edit(1045)->setText("");
    QTest::keyClicks(dialog.Edit(1045), "55116");
    dialog.Edit(1042)->setFocus();
    EXPECT_EQ(dialog.OrtCombo()->count(), 1);
    EXPECT_EQ(dialog.OrtCombo()->currentText(), "Nussdorf");
    EXPECT_EQ(dialog.Edit(1047)->text(), "Rheinland-Pfalz");

    // The locations dialog hands over its place; nothing is stored yet.
    ImModalen<CDlgOrte>([](CDlgOrte& orte) {
        SaveScreenshot(orte, "AdressenTest_Orte");
        EXPECT_EQ(orte.Edit(1046)->text(), "Mainz");
        Klick(&orte, 1);
    });
    // The click does not return until the locations dialog closes, so the action that operates it
    // has to be registered beforehand.
    Klick(&dialog, 1538);
    EXPECT_EQ(dialog.OrtCombo()->currentText(), "Mainz");
    EXPECT_EQ(dialog.Edit(1045)->text(), "55116");
    EXPECT_EQ(FieldText(t.ORT), "");
    // F4 on the postcode: the search by place names.
    ImModalen<CDlgOrteSearch>([](CDlgOrteSearch& s) {
        SaveScreenshot(s, "AdressenTest_OrteSuche");
        EXPECT_TRUE(qobject_cast<QAbstractButton*>(ui::FindControl(&s, 1541))->isChecked());
        QTest::keyClicks(s.SuchFeld(), "L");
        s.Liste()->setCurrentRow(0);
        Klick(&s, 1);
    });
    dialog.OnChoiceList(&dialog.PlzItem());
    EXPECT_EQ(dialog.OrtCombo()->currentText(), "Landau");
    EXPECT_EQ(dialog.Edit(1045)->text(), "76829");
    Klick(&dialog, 1057);
    // Only now do the place and its country reach the record; up to the save they were held in the
    // controls alone.
    EXPECT_EQ(FieldText(t.ORT), "Landau");
    EXPECT_EQ(FieldText(t.LAND), "Rheinland-Pfalz");
}

// Opens the list once by its button and once through the choice on the match code field. Accepting
// row 3 moves the dialog to Meier; cancelling must leave it there, even though another row was
// selected in the list.
TEST_F(AdressenTest, MatchCodeListFromTheVariant) {
    CAdresseTable& t = Adressen();
    CDlgAdrV2 dialog(nullptr, &t);
    ShowActive(dialog);
    ImModalen<CDlgAdrSucheV2>([](CDlgAdrSucheV2& l) {
        SaveScreenshot(l, "AdressenTest_MatchcodeAusAdresse");
        l.Liste()->setCurrentRow(3);  // meier
        Klick(&l, 1);
    });
    Klick(&dialog, 1539);
    EXPECT_EQ(dialog.Edit(1042)->text(), "Meier");
    ImModalen<CDlgAdrSucheV2>([](CDlgAdrSucheV2& l) {
        SaveScreenshot(l, "AdressenTest_MatchcodeAbbruch");
        l.Liste()->setCurrentRow(0);
        Klick(&l, 2);
    });
    dialog.OnChoiceList(&dialog.MatchItem());
    EXPECT_EQ(dialog.Edit(1042)->text(), "Meier");  // cancelled: the record shown before
}

}  // namespace
}  // namespace kestrel::test
