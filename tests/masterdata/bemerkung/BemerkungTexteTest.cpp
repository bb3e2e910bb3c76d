// The stored remarks of BEMERKUN: the list entries with their record
// numbers, choosing and deleting in the list, and the match code with its
// overwrite question.

#include "masterdata/bemerkung/BemerkungTexte.h"
#include "masterdata/bemerkung/DlgBemDBV2.h"

#include "foundation/app/ScriptedPrompter.h"
#include "tests/foundation/tables/TablesTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "ui/controls/QMTMessages.h"

#include <QLineEdit>
#include <QListWidget>

namespace kestrel::test {
namespace {

class BemerkungTexteTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        m_pDb = &StartDb();
        ASSERT_NE(Tabelle(), nullptr);
        ASSERT_TRUE(Tabelle()->IsOpen());
    }
    CBemerkunTable* Tabelle() { return m_pDb->Bemerkun(); }
    void Ablegen(const std::string& match, const std::string& text, const std::string& rtf = {}) {
        ASSERT_TRUE(SpeichereBemerkung(*Tabelle(), match, text, rtf));
    }
    static QStringList Eintraege(const CDlgBemDBV2& d) {
        QStringList out;
        for (int i = 0; i < d.Liste()->count(); ++i) out << d.Liste()->item(i)->text();
        return out;
    }
    static int Zeile(const CDlgBemDBV2& d, const QString& match) {
        for (int i = 0; i < d.Liste()->count(); ++i)
            if (d.Liste()->item(i)->text().startsWith(match + " ")) return i;
        return -1;
    }
    CDatenbank* m_pDb = nullptr;
};

TEST_F(BemerkungTexteTest, EntriesShowFiftyCharactersAndCarryTheRecordNumber) {
    const std::string lang = "Die Abgasanlage ist jährlich zu prüfen und zu reinigen, sagt der Bezirk.";
    Ablegen("pruefung", lang, "{\\rtf1 x}");
    Ablegen("kurz", "Zeile eins\r\nZeile zwei");
    const std::vector<std::string> e = BemerkungEintraege(*Tabelle());
    ASSERT_EQ(e.size(), 2u);
    // Match code in 20 characters, the first 50 characters of the remark, 30 blanks, the record number.
    EXPECT_EQ(e[0], "pruefung             " + lang.substr(0, 52) + std::string(30, ' ') + "1");  // "ä", "ü": two bytes each
    EXPECT_EQ(e[1], "kurz                 Zeile eins  Zeile zwei" + std::string(30, ' ') + "2");
    EXPECT_EQ(EintragSatz(e[0]), 1u);
    EXPECT_EQ(EintragSatz(e[1]), 2u);
    EXPECT_EQ(EintragSatz("ohneZahl"), std::nullopt);
    EXPECT_EQ(EintragSatz("text 12a"), std::nullopt);
    // A record without formatted text gives its plain text.
    EXPECT_EQ(BemerkungText(*Tabelle(), 1), "{\\rtf1 x}");
    EXPECT_EQ(BemerkungText(*Tabelle(), 2), "Zeile eins\r\nZeile zwei");
}

// The list in match-code order; two remarks deleted, a third chosen: its
// text; the deleted ones leave the file when the dialog goes.
TEST_F(BemerkungTexteTest, DeletedRemarksLeaveWhenTheListGoes) {
    Ablegen("zulu", "letzter Text");
    Ablegen("alpha", "erster Text");
    Ablegen("Mitte", "mittlerer Text");
    Ablegen("beta", "zweiter Text");
    {
        CDlgBemDBV2 dialog(nullptr, *Tabelle());
        ShowActive(dialog);
        const QStringList e = Eintraege(dialog);
        ASSERT_EQ(e.size(), 4);
        EXPECT_TRUE(e[0].startsWith("alpha ") && e[1].startsWith("beta ") && e[2].startsWith("Mitte ") &&
                    e[3].startsWith("zulu "))
            << e.join("|").toStdString();
        for (const char* weg : {"alpha", "zulu"}) {
            dialog.Liste()->setCurrentRow(Zeile(dialog, weg));
            dialog.OnLoeschen();
        }
        EXPECT_EQ(dialog.Liste()->count(), 2);
        EXPECT_EQ(Tabelle()->RecordCount(), 4u);  // marked only, while the dialog is open
        dialog.Liste()->setCurrentRow(Zeile(dialog, "Mitte"));
        dialog.OnWeiter();
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_EQ(dialog.m_strText, "mittlerer Text");
    }
    EXPECT_EQ(Tabelle()->RecordCount(), 2u);
    std::vector<std::string> uebrig;
    for (const std::string& e : BemerkungEintraege(*Tabelle())) uebrig.push_back(e.substr(0, e.find(' ')));
    EXPECT_EQ(uebrig, (std::vector<std::string>{"Mitte", "beta"}));
}

// "&Weiter" without a chosen remark hands over nothing, as "Abbruch" does;
// "&Löschen" without one deletes nothing.
TEST_F(BemerkungTexteTest, WeiterWithoutAChoiceHandsOverNothing) {
    Ablegen("erster", "den hat niemand gewählt");
    CDlgBemDBV2 dialog(nullptr, *Tabelle());
    ShowActive(dialog);
    dialog.Liste()->setCurrentRow(-1);
    dialog.OnLoeschen();
    EXPECT_EQ(dialog.Liste()->count(), 1);
    dialog.OnWeiter();
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_TRUE(dialog.m_strText.empty());
}

// Match codes differing in case are different; a code met again is
// overwritten only on Yes, the old record removed before the new one comes.
TEST_F(BemerkungTexteTest, MatchCodeOverwriteQuestion) {
    Ablegen("Heizung", "mit Großbuchstabe");
    Ablegen("heizung", "klein geschrieben");
    EXPECT_EQ(FindeMatchcode(*Tabelle(), "heizung"), 2u);
    EXPECT_EQ(FindeMatchcode(*Tabelle(), "Heizung"), 1u);
    EXPECT_EQ(FindeMatchcode(*Tabelle(), "HEIZUNG"), std::nullopt);

    ScriptedPrompter prompter;
    ScopedPrompter guard(prompter);
    CDlgMatchCode dialog(nullptr, *Tabelle());
    ShowActive(dialog);
    // Typed letters go into the edit and become lower case, at most 20 of them.
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit());
    QTest::keyClicks(QApplication::focusWidget(), "HEIZUNG");
    EXPECT_EQ(dialog.Edit()->text(), "heizung");
    QTest::keyClicks(dialog.Edit(), QString(30, 'x'));
    EXPECT_EQ(dialog.Edit()->text().size(), 20);
    dialog.Edit()->clear();
    QTest::keyClicks(dialog.Edit(), "Heizung");

    prompter.Answer(MsgAnswer::No);
    dialog.OnWeiter();
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Bemerkung mit diesem Matchcode besteht bereits.\nÜberschreiben?");
    EXPECT_EQ(prompter.Requests()[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dialog.isVisible());  // stays, with the code
    EXPECT_EQ(dialog.Edit()->text(), "heizung");
    EXPECT_EQ(Tabelle()->RecordCount(), 2u);

    prompter.Answer(MsgAnswer::Yes);
    dialog.OnWeiter();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_EQ(dialog.m_strMatchCode, "heizung");
    EXPECT_EQ(Tabelle()->RecordCount(), 1u);  // removed (and packed) before the caller appends
    EXPECT_EQ(FindeMatchcode(*Tabelle(), "Heizung"), 1u);

    // A new code asks nothing.
    CDlgMatchCode neu(nullptr, *Tabelle());
    ShowActive(neu);
    QTest::keyClicks(neu.Edit(), "dach");
    neu.OnWeiter();
    EXPECT_EQ(neu.result(), 1);
    EXPECT_EQ(prompter.Requests().size(), 2u);
}

}  // namespace
}  // namespace kestrel::test
