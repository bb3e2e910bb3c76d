// The roughness choice and the material entry (dialogs 139, 140), the choice
// of inner dimensions from the cross-section table file or a manufacturer
// system (141) and the entry of one size (142), on the shipped master data
// and a cross-section table file of each test's own.
#include "tests/dialogs/rohr/GeometrieFixture.h"

#include "components/flue/ModulSeiten.h"
#include "dialogs/rohr/DlgInnenmasse.h"
#include "dialogs/rohr/DlgRauh.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/tables/ConstructionTables.h"
#include "platform/dbase/DbTable.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QListWidget>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using ui::CDlgInnenAus;
using ui::CDlgInnTHin;

// Each test prepares its table file or rows first, opens a dialog, works it through control
// numbers or its handlers, and then checks the result fields, the list and the bytes of the file.
// A result of 1 means the dialog ended with a choice, 2 that it was left, and 0 that it is still
// open. Where a call opens a modal dialog, the handler that will operate it has to be set up
// before that call. Messages gather in the shared prompter for the whole test, so their number
// counts as much as their text.
class DlgInnenmasseTest : public InnenmasseUmgebung {
protected:
    // The dialog is not told this path. It finds the file in the program folder by itself, so
    // folder and name here must match what it looks up.
    fs::path Datei() const { return dir() / "INNENTAB.INI"; }
    void SchreibeDatei(const std::string& text) { WriteFile(Datei(), text); }

    // Shown as its caller shows it; the picture under the test's name.
    std::unique_ptr<CDlgInnenAus> Auswahl(int form, int system = -1, bool zweiterSatz = false) {
        // The fields are set before the dialog is shown, because list, label and buttons depend on
        // them. Form 0 works on the keys R, 1 on Q, 2 and 3 on O; system -1 means no manufacturer
        // system, so the list comes from the file.
        auto d = std::make_unique<CDlgInnenAus>(nullptr);
        d->m_nForm = form;
        d->m_nSystem = system;
        d->m_bZweiterSatz = zweiterSatz;
        ShowActive(*d);
        return d;
    }
    // Asks whether the control would show whenever its dialog does, so the answer does not depend
    // on the dialog itself being on the screen.
    static bool Sichtbar(QWidget* d, int id) { return ui::FindControl(d, id)->isVisibleTo(d); }
    // A row more in QUERSCHN of the open tables.
    void Querschnitt(int sysnr, int qform, const char* w1, const char* w2 = "0") {
        // An ASSERT in this helper leaves the helper, not the test that called it: the failure is
        // recorded and the test goes on without the complete row.
        dbase::DbTable* t = Db().Querschn()->Table();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->appendBlank(), dbase::DbStatus::Ok);
        for (const auto& [name, value] : std::map<std::string, std::string>{
                 {"SYSNR", std::to_string(sysnr)}, {"QFORM", std::to_string(qform)}, {"WEITE1", w1}, {"WEITE2", w2}})
            ASSERT_EQ(t->field(name)->assign(value), 0) << name;
        ASSERT_EQ(t->flush(), 0);
    }
};

// --- Dialog 141 on the file ---------------------------------------------------------

TEST_F(DlgInnenmasseTest, FileListEndsAtTheFirstEmptyKey) {
    // R2 is empty, so reading stops there and R3 is not listed although it has a value. Q1 belongs
    // to another shape and must not appear either.
    SchreibeDatei("[INNENTAB]\nR1=0,1\nR2=\nR3=0,3\nQ1=0,2\n");
    auto d = Auswahl(0);
    EXPECT_EQ(d->Eintraege(), (std::vector<std::string>{"0,1"}));
    EXPECT_TRUE(Sichtbar(d.get(), 1166));
    EXPECT_TRUE(Sichtbar(d.get(), 1169));
    EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(d.get(), 1168))->text().toStdString(), "Durchmesser [m]");
    // No row was picked, so the result shows that the first entry is preselected: "0,1" is read
    // with the decimal comma and gives 0.1.
    d->OnOK();
    EXPECT_EQ(d->result(), 1);
    EXPECT_DOUBLE_EQ(d->m_dWeite1, 0.1);
    EXPECT_FALSE(d->m_bGeaendert);
}

TEST_F(DlgInnenmasseTest, DeletedEntryLeavesNoGapAndTheLastKeyEmpty) {
    SchreibeDatei("[INNENTAB]\nR1=0,1\nO1=0,1x0,2\nO2=0,2x0,3\nO3=0,3x0,4\n");
    auto d = Auswahl(3);
    EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(d.get(), 1168))->text().toStdString(), "Länge x Breite [m]");
    // The file holds "0,1x0,2" without blanks, while the list entry has tabs around the x. The way
    // back to the file drops them again.
    ASSERT_EQ(d->Eintraege(), (std::vector<std::string>{"0,1\tx\t0,2", "0,2\tx\t0,3", "0,3\tx\t0,4"}));
    d->Liste()->setCurrentRow(1);
    d->OnLoeschen();
    EXPECT_EQ(d->Liste()->currentRow(), 1);  // the entry at the same place
    d->OnOK();
    EXPECT_EQ(d->result(), 1);
    EXPECT_TRUE(d->m_bGeaendert);
    // With 0,2x0,3 gone, row 1 is the former third entry, hence 0.3 and 0.4.
    EXPECT_DOUBLE_EQ(d->m_dWeite1, 0.3);
    EXPECT_DOUBLE_EQ(d->m_dWeite2, 0.4);
    // The remaining sizes move up to O1 and O2. O3 has to be emptied, since its old text would
    // otherwise be read as a third entry, 0,3x0,4 a second time; the empty key ends the list. R1
    // of the other shape stays untouched.
    EXPECT_EQ(ReadFile(Datei()), "[INNENTAB]\nR1=0,1\nO1=0,1x0,2\nO2=0,3x0,4\nO3=\n");
    EXPECT_TRUE(prompter.Requests().empty());
}

// A file that cannot be written: string 103, and the list as it was; the
// choice still ends with its result.
TEST_F(DlgInnenmasseTest, FailedWriteKeepsTheOldListWhole) {
    const std::string vorher = "[INNENTAB]\nO1=0,1x0,2\nO2=0,2x0,3\nO3=0,3x0,4\n";
    SchreibeDatei(vorher);
    // Taking the write permission away makes the write fail. This needs a user who is bound by
    // permission bits; root could write the file all the same.
    fs::permissions(Datei(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto d = Auswahl(2);
    d->Liste()->setCurrentRow(0);
    d->OnLoeschen();
    d->OnOK();
    EXPECT_EQ(d->result(), 1);
    // One message in all: deleting asks nothing, and the failed write is reported once.
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Fehler beim Schreiben der Querschnittstabelle !");
    EXPECT_EQ(ReadFile(Datei()), vorher);
    // The file is writable again, so the refusal that follows can come from the entry alone.
    fs::permissions(Datei(), fs::perms::owner_write, fs::perm_options::add);

    // A list the file cannot take at its third entry: the first two are not
    // written either, nor the keys emptied.
    EXPECT_FALSE(ui::SchreibeInnenListe('O', Datei().string(), 3, {"0,1\tx\t0,2", "0,5\tx\t0,6", "0,7\nO9=1"}));
    // The line break in the third entry would start a key O9 of its own. Writing entry by entry
    // would already have changed O2 to 0,5x0,6 before that was noticed, so an unchanged file
    // proves that the list is taken whole or not at all.
    EXPECT_EQ(ReadFile(Datei()), vorher);
}

TEST_F(DlgInnenmasseTest, AddedSizeJoinsTheSortedList) {
    SchreibeDatei("[INNENTAB]\nQ1=0,12\nQ2=0,3\n");
    auto d = Auswahl(1);
    EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(d.get(), 1168))->text().toStdString(), "Kantenlänge [m]");
    // Set inside the handler. Without this flag, a handler that did not run would let its checks
    // go missing unnoticed.
    bool gesehen = false;
    ImModalen<CDlgInnTHin>([&gesehen](CDlgInnTHin& eingabe) {
        gesehen = true;
        SaveScreenshot(eingabe, "DlgInnenmasseTest_142_Q");
        // The & marks the shortcut letter of the label. A square has one side, so the label
        // carries no number and the field for the second side is hidden.
        EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(&eingabe, 1176))->text().toStdString(), "lichte We&ite");
        EXPECT_FALSE(Sichtbar(&eingabe, 1178));
        Tippe(eingabe, 1175, "0,2");
        qobject_cast<QAbstractButton*>(ui::FindControl(&eingabe, 1))->click();
    });
    d->OnHinzufuegen();
    ASSERT_TRUE(gesehen);
    // The new size goes between 0,12 and 0,3 instead of to the end.
    EXPECT_EQ(d->Eintraege(), (std::vector<std::string>{"0,12", "0,2", "0,3"}));
    SaveScreenshot(*d, "DlgInnenmasseTest_141_Q");
    d->Liste()->setCurrentRow(1);
    d->OnOK();
    EXPECT_DOUBLE_EQ(d->m_dWeite1, 0.2);
    // The keys are numbered afresh in list order: 0,3 moves from Q2 to Q3 to make room for 0,2.
    EXPECT_EQ(ReadFile(Datei()), "[INNENTAB]\nQ1=0,12\nQ2=0,2\nQ3=0,3\n");
}

// --- Dialog 141 on a manufacturer system ----------------------------------------------

// System 51722 lists nine round sizes in QUERSCHN: those, nothing to add or delete, nothing written.
TEST_F(DlgInnenmasseTest, SystemSizesOnlyAndNothingWritten) {
    // The file offers a round size too, so a list that mixed file and system would show an extra
    // "0,1".
    SchreibeDatei("[INNENTAB]\nR1=0,1\n");
    const std::string vorher = ReadFile(Datei());
    auto d = Auswahl(0, 51722);
    EXPECT_EQ(d->Eintraege(), (std::vector<std::string>{"0.060", "0.080", "0.100", "0.113", "0.130", "0.150", "0.180",
                                                        "0.200", "0.250"}));
    for (int id : {1166, 1169}) {
        EXPECT_FALSE(Sichtbar(d.get(), id)) << id;
        EXPECT_FALSE(ui::FindControl(d.get(), id)->isEnabled()) << id;
    }
    // Rows count from 0, so row 4 is "0.130". The table's texts have a decimal point and must be
    // read correctly although the system's separator is a comma.
    d->Liste()->setCurrentRow(4);
    d->OnOK();
    EXPECT_DOUBLE_EQ(d->m_dWeite1, 0.13);
    EXPECT_FALSE(d->m_bGeaendert);
    EXPECT_EQ(ReadFile(Datei()), vorher);
}

TEST_F(DlgInnenmasseTest, TwoRowsOfTheSameWidthGiveOneEntry) {
    // The system already lists 0.130, so the extra row must leave the count at nine.
    Querschnitt(51722, 0, "0.130");
    auto d = Auswahl(0, 51722);
    const std::vector<std::string> e = d->Eintraege();
    EXPECT_EQ(std::count(e.begin(), e.end(), "0.130"), 1);
    EXPECT_EQ(e.size(), 9u);

    // The shaft's set of system 19: its outer diameters.
    std::vector<std::string> schacht;
    ASSERT_TRUE(ui::SystemInnenListe(19, 0, true, schacht));
    EXPECT_EQ(schacht, (std::vector<std::string>{"0.180", "0.200", "0.230", "0.250", "0.280", "0.300"}));
    // A shape the system does not list: the file's list.
    std::vector<std::string> keine;
    EXPECT_FALSE(ui::SystemInnenListe(51722, 2, false, keine));
}

// --- Dialog 142 ----------------------------------------------------------------------

TEST_F(DlgInnenmasseTest, SizeOutOfItsLimitsKeepsTheEntryOpen) {
    // The expected wording is pinned first; the cases below then compare against a text known to
    // carry the right limits.
    const std::string durchmesser = FormatString(63, 0.05, 2.0);
    ASSERT_EQ(durchmesser, "Durchmesser:\t\t\tWert von 0.050 bis 2.000");
    struct Fall {
        const char* form;
        const char* erste;
        const char* zweite;
        const char* wange;
        std::string meldung;
        int fokus;
    };
    // In the second case the second side is wrong (2,5 is above 2.000), yet the focus goes to the
    // first field, 1175. The asterisk in the form brings in field 1182, which has limits and a
    // message of its own.
    const Fall faelle[] = {
        {"R", "3", "", "", durchmesser, 1175},
        {"O", "0,2", "2,5", "", durchmesser, 1175},
        {"R*", "0,2", "", "2", FormatString(69, 0.0001, 1.0), 1182},
    };
    for (const Fall& f : faelle) {
        // Cleared for each case, so that the count of one below does not include messages of the
        // case before.
        prompter.Clear();
        CDlgInnTHin d(nullptr);
        d.m_strForm = f.form;
        ShowActive(d);
        Tippe(d, 1175, f.erste);
        if (*f.zweite) Tippe(d, 1178, f.zweite);
        if (*f.wange) Tippe(d, 1182, f.wange);
        qobject_cast<QAbstractButton*>(ui::FindControl(&d, 1))->click();
        ASSERT_EQ(prompter.Requests().size(), 1u) << f.form;
        EXPECT_EQ(prompter.Requests()[0].text, f.meldung) << f.form;
        EXPECT_TRUE(d.isVisible()) << f.form;
        EXPECT_EQ(d.result(), 0) << f.form;
        EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), f.fokus) << f.form;
    }
}

TEST_F(DlgInnenmasseTest, EntryTextOfOneSize) {
    struct Fall {
        const char* form;
        bool trenner;
        const char* erste;
        const char* zweite;
        const char* wange;
        const char* text;
    };
    // Without the separator flag the sides are parted by tabs, as in the list of dialog 141; with
    // it, by blanks. A third value follows after " * ", but a 0 there is left out: "Q*" with 0,2
    // and 0 gives "0,2".
    const Fall faelle[] = {
        {"R", false, "0,15", "", "", "0,15"},
        {"O", false, "0,2", "0,3", "", "0,2\tx\t0,3"},
        {"O", true, "0,2", "0,3", "", "0,2 x 0,3"},
        {"O*", true, "0,2", "0,3", "0,05", "0,2 x 0,3 * 0,05"},
        {"Q*", false, "0,2", "", "0", "0,2"},
    };
    for (const Fall& f : faelle) {
        CDlgInnTHin d(nullptr);
        d.m_strForm = f.form;
        d.m_bTrenner = f.trenner;
        ShowActive(d);
        Tippe(d, 1175, f.erste);
        if (*f.zweite) Tippe(d, 1178, f.zweite);
        // This looks at the first character, not the value: "0" is typed in, while an empty text
        // leaves the field alone.
        if (*f.wange) Tippe(d, 1182, f.wange);
        qobject_cast<QAbstractButton*>(ui::FindControl(&d, 1))->click();
        EXPECT_EQ(d.result(), 1) << f.form;
        EXPECT_EQ(d.m_strText, f.text) << f.form;
    }
    EXPECT_TRUE(prompter.Requests().empty());
}

// The chimney-system database asks for the entry through the page factory.
TEST_F(DlgInnenmasseTest, EntryAskedByItsPageRequest) {
    // The request holds a pointer to this struct and the answer is written through it, so it has
    // to outlive the call.
    InnTHinAnfrage anfrage{"O", 1, {}};
    ImModalen<CDlgInnTHin>([](CDlgInnTHin& d) {
        SaveScreenshot(d, "DlgInnenmasseTest_142_O");
        EXPECT_TRUE(Sichtbar(&d, 1178));
        EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(&d, 1176))->text().toStdString(), "lichte Weite &1");
        Tippe(d, 1175, "0,14");
        Tippe(d, 1178, "0,2");
        qobject_cast<QAbstractButton*>(ui::FindControl(&d, 1))->click();
    });
    EXPECT_EQ(CDlgInnTHin::RunRequest(PageRequest("CDlgInnTHin", 142, nullptr, SeiteVon<InnTHinAnfrage>{&anfrage}),
                                      nullptr),
              1);
    EXPECT_EQ(anfrage.text, "0,14 x 0,2");
    // With no struct attached there is nowhere to put an answer, and the result is 2, as after
    // Abbrechen.
    EXPECT_EQ(CDlgInnTHin::RunRequest(PageRequest("CDlgInnTHin", 142), nullptr), 2);
}

// --- Dialogs 139 and 140 ------------------------------------------------------------

TEST_F(DlgInnenmasseTest, RoughnessOfAListText) {
    struct Fall {
        const char* text;
        // Optional, because a roughness of 0 is a valid value and must differ from a text that has
        // none.
        std::optional<double> rauheit;
    };
    // Comma and point are both accepted whatever the system's separator, and the unit after the
    // number is ignored.
    const Fall faelle[] = {{"Keramik\tr=0,0015 m", 0.0015},
                           {"Keramik\tr=0.0015 m", 0.0015},
                           {"ohne Wert", std::nullopt},
                           {"Glas\tr=0", 0.0}};
    for (const Fall& f : faelle) EXPECT_EQ(ui::RauheitAusText(f.text), f.rauheit) << f.text;
}

TEST_F(DlgInnenmasseTest, RoughnessChosenFromTheMaterials) {
    ui::CDlgRauhAus d(nullptr);
    ShowActive(d);
    SaveScreenshot(d, "DlgInnenmasseTest_139");
    QListWidget* liste = d.Liste();
    ASSERT_EQ(liste->count(), 8);  // the RAUH records of SONST
    EXPECT_EQ(liste->currentRow(), 0);
    EXPECT_FALSE(Sichtbar(&d, 1161));
    EXPECT_FALSE(Sichtbar(&d, 1162));
    // The row is looked up by the text stored with the item, so this test does not depend on the
    // order of the records.
    int keramik = -1;
    for (int i = 0; i < liste->count(); ++i)
        if (liste->item(i)->data(Qt::UserRole).toString() == QString::fromUtf8("Keramik / Schamotte\tr=0.0015 m"))
            keramik = i;
    ASSERT_GE(keramik, 0);
    liste->setCurrentRow(keramik);
    d.OnOK();
    EXPECT_EQ(d.result(), 1);
    EXPECT_DOUBLE_EQ(d.m_dRauheit, 0.0015);
}

// Asked by the combustion-air pages' request: the chosen roughness goes into
// the request's value; Abbrechen leaves it, and so does a request without one.
TEST_F(DlgInnenmasseTest, RoughnessAskedByItsPageRequest) {
    // Starts at a value other than the expected 0.0015, so that the write through the pointer
    // shows.
    double rauheit = 0.002;
    const auto frage = [&rauheit] {
        return ui::CDlgRauhAus::RunRequest(PageRequest("CDlgRauhAus", 139, nullptr, SeiteVon<double>{&rauheit}),
                                           nullptr);
    };
    ImModalen<ui::CDlgRauhAus>([](ui::CDlgRauhAus& d) {
        d.Liste()->setCurrentRow(4);  // "Keramik / Schamotte", r=0.0015
        qobject_cast<QAbstractButton*>(ui::FindControl(&d, 1))->click();
    });
    EXPECT_EQ(frage(), 1);
    EXPECT_DOUBLE_EQ(rauheit, 0.0015);
    // A new handler for the second dialog. The value is still 0.0015 from the first round, and
    // that is what leaving with button 2 must preserve.
    ImModalen<ui::CDlgRauhAus>(
        [](ui::CDlgRauhAus& d) { qobject_cast<QAbstractButton*>(ui::FindControl(&d, 2))->click(); });
    EXPECT_EQ(frage(), 2);
    EXPECT_DOUBLE_EQ(rauheit, 0.0015);
    EXPECT_EQ(ui::CDlgRauhAus::RunRequest(PageRequest("CDlgRauhAus", 139), nullptr), 2);
}

// The hidden buttons: a material entered (140) joins the list and the profile;
// a mark moves to the proposal.
TEST_F(DlgInnenmasseTest, MaterialEnteredAndMarkedAsProposal) {
    ui::CDlgRauhAus d(nullptr);
    ShowActive(d);
    bool gesehen = false;
    // Three tries in one dialog: 0,002 without a name and 0,02 with one are both refused and keep
    // it open; the name with 0,002 ends it.
    ImModalen<ui::CDlgRauhHin>([&gesehen](ui::CDlgRauhHin& h) {
        gesehen = true;
        SaveScreenshot(h, "DlgInnenmasseTest_140");
        // Without a name, and out of its limits: the roughness edit takes the focus.
        Tippe(h, 1164, "0,002");
        qobject_cast<QAbstractButton*>(ui::FindControl(&h, 1))->click();
        EXPECT_TRUE(h.isVisible());
        Tippe(h, 1163, "Schamotte rau");
        Tippe(h, 1164, "0,02");
        qobject_cast<QAbstractButton*>(ui::FindControl(&h, 1))->click();
        EXPECT_TRUE(h.isVisible());
        EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), 1164);
        Tippe(h, 1164, "0,002");
        qobject_cast<QAbstractButton*>(ui::FindControl(&h, 1))->click();
    });
    d.OnHinzufuegen();
    ASSERT_TRUE(gesehen);
    ASSERT_EQ(d.Liste()->count(), 9);
    // The entry keeps the comma as typed. In the profile the tab between name and value becomes an
    // @, and the key is the entry's place counted from 1, so row 8 is stored under "9".
    EXPECT_EQ(d.Liste()->item(8)->data(Qt::UserRole).toString().toStdString(), "Schamotte rau\tr=0,002");
    EXPECT_EQ(CKestrelApp::GetProfileString("RAUHEIT", "9"), "Schamotte rau@r=0,002");

    // Two rows are marked in turn to show that there is one proposal at a time: the second mark
    // takes the "  *" away from row 8, and the proposed value becomes that of row 2.
    d.Liste()->setCurrentRow(8);
    d.OnAlsVorschlag();
    d.Liste()->setCurrentRow(2);
    d.OnAlsVorschlag();
    EXPECT_EQ(d.Liste()->item(8)->data(Qt::UserRole).toString().toStdString(), "Schamotte rau\tr=0,002");
    EXPECT_TRUE(d.Liste()->item(2)->data(Qt::UserRole).toString().endsWith("  *"));
    EXPECT_DOUBLE_EQ(d.m_dVorschlag, 0.001);
}

}  // namespace
}  // namespace kestrel::test
