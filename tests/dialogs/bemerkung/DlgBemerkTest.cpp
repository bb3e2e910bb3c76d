// The remarks editor: Arial 10 on an empty remark, the faces and switches of
// the selection, the context menu, formatted text stored and read back, and
// the stored texts of the remarks table taken and stored.

#include "dialogs/bemerkung/DlgBemerk.h"

#include "foundation/app/ScriptedPrompter.h"
#include "masterdata/bemerkung/BemerkungTexte.h"
#include "masterdata/bemerkung/DlgBemDBV2.h"
#include "platform/report/Rtf.h"
#include "tests/foundation/tables/TablesTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>

#include <filesystem>
#include <fstream>
#include <functional>

namespace kestrel::test {
namespace {

class DlgBemerkTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        m_pDb = &StartDb();
        SetDatenbank(m_pDb);
    }
    void TearDown() override {
        SetDatenbank(nullptr);
        TablesTest::TearDown();
    }
    CBemerkunTable& Tabelle() { return *m_pDb->Bemerkun(); }
    static void Klick(QWidget* d, int id) { qobject_cast<QAbstractButton*>(ui::FindControl(d, id))->click(); }
    // The format at a position of the editor's text (of the character before it).
    static QTextCharFormat FormatBei(CDlgBemerk& d, int pos) {
        QTextCursor c(d.Edit()->document());
        c.setPosition(pos);
        return c.charFormat();
    }
    static QString Schrift(const QTextCharFormat& f) { return f.fontFamilies().toStringList().value(0); }
    // Types text with bold and italic switched as given.
    static void Tippe(CDlgBemerk& d, const QString& text, bool fett, bool kursiv) {
        if (d.Schalter(9011)->isChecked() != fett) d.Schalter(9011)->click();
        if (d.Schalter(9017)->isChecked() != kursiv) d.Schalter(9017)->click();
        QTest::keyClicks(d.Edit(), text);
    }
    CDatenbank* m_pDb = nullptr;
};

TEST_F(DlgBemerkTest, EmptyRemarkIsArialTen) {
    CDlgBemerk dialog;
    ShowActive(dialog);
    EXPECT_TRUE(dialog.Edit()->toPlainText().isEmpty());
    EXPECT_EQ(dialog.Schriften()->currentText(), "Arial");
    EXPECT_EQ(dialog.Groessen()->currentText(), "10");
    EXPECT_EQ(dialog.windowTitle(), "Bemerkungen");
    QTest::keyClicks(dialog.Edit(), "Text");
    const QTextCharFormat f = FormatBei(dialog, 2);
    EXPECT_EQ(Schrift(f), "Arial");
    EXPECT_EQ(f.fontPointSize(), 10);
    // A scalable face offers the standard sizes.
    EXPECT_EQ(dialog.Groessen()->count(), 16);
    EXPECT_EQ(dialog.Groessen()->itemText(0), "8");
    EXPECT_EQ(dialog.Groessen()->itemText(15), "72");
    // Both database buttons are there for the open table.
    EXPECT_TRUE(ui::FindControl(&dialog, 5)->isEnabled());
    EXPECT_TRUE(ui::FindControl(&dialog, 6)->isEnabled());
}

// A selection over two faces selects Arial and turns into it; the switches
// and the size follow the selection.
TEST_F(DlgBemerkTest, SelectionOverTwoFacesBecomesArial) {
    CDlgBemerk dialog;
    dialog.m_strText = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs24 eins {\\f1\\b zwei}}";
    ShowActive(dialog);
    ASSERT_EQ(dialog.Edit()->toPlainText(), "eins zwei");
    QTextCursor c = dialog.Edit()->textCursor();
    // Within the second face: it stays, bold shows, the size is 12.
    c.setPosition(6);
    c.setPosition(8, QTextCursor::KeepAnchor);
    dialog.Edit()->setTextCursor(c);
    EXPECT_EQ(dialog.Schriften()->currentText(), "Courier New");  // named by the remark, so listed
    EXPECT_TRUE(dialog.Schalter(9011)->isChecked());
    EXPECT_EQ(dialog.Groessen()->currentText(), "12");
    EXPECT_EQ(Schrift(FormatBei(dialog, 7)), "Courier New");
    // Over both faces: Arial, and the selection is Arial.
    c.setPosition(2);
    c.setPosition(8, QTextCursor::KeepAnchor);
    dialog.Edit()->setTextCursor(c);
    EXPECT_EQ(dialog.Schriften()->currentText(), "Arial");
    EXPECT_FALSE(dialog.Schalter(9011)->isChecked());  // not bold throughout
    for (int pos : {3, 7}) EXPECT_EQ(Schrift(FormatBei(dialog, pos)), "Arial") << pos;
    EXPECT_EQ(Schrift(FormatBei(dialog, 9)), "Courier New");  // outside the selection
    SaveScreenshot(dialog, "DlgBemerkTest_FormattedText");
}

TEST_F(DlgBemerkTest, ContextMenuGreysCutAndCopyWithoutASelection) {
    CDlgBemerk dialog;
    dialog.m_strText = "etwas Text";
    ShowActive(dialog);
    QApplication::clipboard()->setText("aus der Ablage");
    const auto zustand = [&dialog] {
        std::vector<bool> an;
        const std::unique_ptr<QMenu> menu = dialog.KontextMenue();
        for (QAction* a : menu->actions()) an.push_back(a->isEnabled());
        return an;
    };
    {
        const std::unique_ptr<QMenu> menu = dialog.KontextMenue();
        ASSERT_EQ(menu->actions().size(), 3);
        EXPECT_EQ(menu->actions()[0]->text(), "Ausschneiden\tStrg+X");
        EXPECT_EQ(menu->actions()[2]->data().toInt(), 40049);
    }
    EXPECT_EQ(zustand(), (std::vector<bool>{false, false, true}));
    dialog.Edit()->selectAll();
    EXPECT_EQ(zustand(), (std::vector<bool>{true, true, true}));
    QApplication::clipboard()->clear();
    EXPECT_EQ(zustand(), (std::vector<bool>{true, true, false}));
}

// Bold and italic text goes out as RTF and comes back with the same text and styles.
TEST_F(DlgBemerkTest, FormattedTextStoredAndReadBack) {
    std::string rtf;
    {
        CDlgBemerk dialog;
        ShowActive(dialog);
        Tippe(dialog, "normal ", false, false);
        Tippe(dialog, "fett", true, false);
        Tippe(dialog, " kursiv", false, true);
        Klick(&dialog, 1);
        EXPECT_EQ(dialog.result(), 1);
        rtf = dialog.m_strRtf;
        EXPECT_EQ(dialog.m_strText, "normal fett kursiv");
    }
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Arial"), std::string::npos);
    CDlgBemerk wieder;
    wieder.m_strText = rtf;
    ShowActive(wieder);
    EXPECT_EQ(wieder.Edit()->toPlainText(), "normal fett kursiv");
    const QTextCharFormat normal = FormatBei(wieder, 3), fett = FormatBei(wieder, 9), kursiv = FormatBei(wieder, 15);
    EXPECT_FALSE(normal.fontWeight() >= QFont::Bold || normal.fontItalic());
    EXPECT_TRUE(fett.fontWeight() >= QFont::Bold);
    EXPECT_FALSE(fett.fontItalic());
    EXPECT_TRUE(kursiv.fontItalic());
    EXPECT_FALSE(kursiv.fontWeight() >= QFont::Bold);
    for (const auto& f : {normal, fett, kursiv}) {
        EXPECT_EQ(Schrift(f), "Arial");
        EXPECT_EQ(f.fontPointSize(), 10);
    }
    // Left without an edit, the stored text stays as it came, byte for byte.
    Klick(&wieder, 1);
    EXPECT_EQ(wieder.m_strRtf, rtf);
    // Emptied, it is no remark at all.
    CDlgBemerk geleert;
    geleert.m_strText = rtf;
    ShowActive(geleert);
    Klick(&geleert, 1718);
    EXPECT_TRUE(geleert.Edit()->toPlainText().isEmpty());
    Klick(&geleert, 1);
    EXPECT_TRUE(geleert.m_strRtf.empty());
}

// "&In Datenb." stores one record under the match code: RTFBEMERK
// formatted, BEMERKUNG the same text without formatting.
TEST_F(DlgBemerkTest, StoredInTheTableUnderAMatchCode) {
    CDlgBemerk dialog;
    ShowActive(dialog);
    Tippe(dialog, "Zeile ", false, false);
    Tippe(dialog, "eins", true, false);
    QTest::keyClick(dialog.Edit(), Qt::Key_Return);
    Tippe(dialog, "zwei", false, false);
    ImModalen<CDlgMatchCode>([](CDlgMatchCode& m) {
        SaveScreenshot(m, "DlgMatchCode_1543");
        QTest::keyClicks(m.Edit(), "dach");
        Klick(&m, 1);
    });
    Klick(&dialog, 6);
    ASSERT_EQ(Tabelle().RecordCount(), 1u);
    ASSERT_EQ(Tabelle().Go(1), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Tabelle().MATCH), "dach");
    EXPECT_EQ(FieldText(Tabelle().BEMERKUNG), "Zeile eins\r\nzwei");
    const std::string rtf = FieldText(Tabelle().RTFBEMERK);
    ASSERT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    QTextDocument back;
    report::LeseRtf(QByteArray::fromStdString(rtf), back, 0);
    EXPECT_EQ(back.toPlainText(), "Zeile eins\nzwei");
    QTextCursor c(&back);
    c.setPosition(8);
    EXPECT_TRUE(c.charFormat().fontWeight() >= QFont::Bold);
    c.setPosition(3);
    EXPECT_FALSE(c.charFormat().fontWeight() >= QFont::Bold);

    // Cancelling the match code writes nothing.
    ImModalen<CDlgMatchCode>([](CDlgMatchCode& m) {
        SaveScreenshot(m, "DlgMatchCode_1543_Abbruch"); m.reject(); });
    Klick(&dialog, 6);
    EXPECT_EQ(Tabelle().RecordCount(), 1u);
}

// A table that takes no record: message 194, nothing written.
TEST_F(DlgBemerkTest, FailedAppendWritesNothing) {
    m_pDb->SetBemerkungDbOpen(false);
    m_pDb->Env().settings().readOnly = true;
    ScriptedPrompter prompter;
    ScopedPrompter guard(prompter);
    CDlgBemerk dialog;
    ASSERT_NE(dialog.Tabelle(), nullptr);
    ShowActive(dialog);
    QTest::keyClicks(dialog.Edit(), "geht nicht");
    ImModalen<CDlgMatchCode>([](CDlgMatchCode& m) {
        SaveScreenshot(m, "DlgMatchCode_1543_Schreibschutz");
        QTest::keyClicks(m.Edit(), "x");
        Klick(&m, 1);
    });
    Klick(&dialog, 6);
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().back().text, "Kann Bemerkungen nicht wegschreiben.");
    EXPECT_EQ(dialog.Tabelle()->RecordCount(), 0u);
}

// "&Aus Datenb." inserts the chosen remark at the caret: the formatted text,
// or the plain one when the record has none.
TEST_F(DlgBemerkTest, StoredRemarkInsertedAtTheCaret) {
    ASSERT_TRUE(SpeichereBemerkung(Tabelle(), "plain", "nur Text\r\nzweite Zeile", ""));
    ASSERT_TRUE(SpeichereBemerkung(Tabelle(), "rtf", "fett", "{\\rtf1\\b fett}"));
    CDlgBemerk dialog;
    dialog.m_strText = "Anfang Ende";
    ShowActive(dialog);
    QTextCursor c = dialog.Edit()->textCursor();
    c.setPosition(7);
    dialog.Edit()->setTextCursor(c);
    const auto waehle = [](const QString& match, const std::string& bild) {
        return [match, bild](CDlgBemDBV2& d) {
            SaveScreenshot(d, bild);
            for (int i = 0; i < d.Liste()->count(); ++i)
                if (d.Liste()->item(i)->text().startsWith(match + " ")) d.Liste()->setCurrentRow(i);
            Klick(&d, 1);
        };
    };
    ImModalen<CDlgBemDBV2>(waehle("plain", "DlgBemDBV2_389"));
    Klick(&dialog, 5);
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Anfang nur Text\nzweite ZeileEnde");
    // The selection is replaced by the formatted text.
    c = dialog.Edit()->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
    dialog.Edit()->setTextCursor(c);
    ImModalen<CDlgBemDBV2>(waehle("rtf", "DlgBemDBV2_389_rtf"));
    Klick(&dialog, 5);
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Anfang nur Text\nzweite Zeilefett");
    EXPECT_TRUE(FormatBei(dialog, dialog.Edit()->toPlainText().size() - 1).fontWeight() >= QFont::Bold);
    // "&Weiter" with no remark chosen inserts nothing.
    ImModalen<CDlgBemDBV2>([](CDlgBemDBV2& d) {
        d.Liste()->setCurrentRow(-1);
        Klick(&d, 1);
    });
    Klick(&dialog, 5);
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Anfang nur Text\nzweite Zeilefett");
    SaveScreenshot(dialog, "DlgBemerkTest_AfterTheStoredTexts");
}

// Pasted text comes as RTF through the restricted reader or as plain text:
// markup of other programs with its pictures and links gives its text only.
TEST_F(DlgBemerkTest, PastedMarkupGivesItsTextOnly) {
    CDlgBemerk dialog;
    ShowActive(dialog);
    auto* html = new QMimeData;
    html->setHtml("<p>Sieh <a href=\"file:///etc/passwd\">hier</a><img src=\"file:///tmp/x.png\"></p>");
    html->setText("Sieh hier");
    QApplication::clipboard()->setMimeData(html);
    dialog.Edit()->paste();
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Sieh hier");
    EXPECT_FALSE(dialog.Edit()->toHtml().contains("img"));
    EXPECT_FALSE(dialog.Edit()->toHtml().contains("href"));
    auto* rtf = new QMimeData;
    rtf->setData("text/rtf", "{\\rtf1 {\\b fett}{\\pict 0102}}");
    QApplication::clipboard()->setMimeData(rtf);
    dialog.Edit()->paste();
    EXPECT_EQ(dialog.Edit()->toPlainText(), "Sieh hierfett");
    EXPECT_TRUE(FormatBei(dialog, 11).fontWeight() >= QFont::Bold);
}

// A remarks table that cannot be opened takes the two database buttons away.
TEST_F(DlgBemerkTest, UnreadableTableDisablesTheDatabaseButtons) {
    const std::string pfad = Tabelle().Path();
    m_pDb->SetBemerkungDbOpen(false);
    for (const char* ext : {".DBF", ".dbf"}) {
        if (!std::filesystem::exists(pfad + ext)) continue;
        std::ofstream(pfad + ext, std::ios::binary | std::ios::trunc) << "kein dBase";
    }
    ScriptedPrompter prompter;  // the table library's report
    ScopedPrompter guard(prompter);
    CDlgBemerk dialog;
    ShowActive(dialog);
    EXPECT_EQ(dialog.Tabelle(), nullptr);
    EXPECT_FALSE(ui::FindControl(&dialog, 5)->isEnabled());
    EXPECT_FALSE(ui::FindControl(&dialog, 6)->isEnabled());
    // The editor itself works.
    QTest::keyClicks(dialog.Edit(), "trotzdem");
    Klick(&dialog, 1);
    EXPECT_EQ(dialog.m_strText, "trotzdem");
}

// The table is open while an editor lives, and closed after it.
TEST_F(DlgBemerkTest, TableOpenWhileTheEditorLives) {
    m_pDb->SetBemerkungDbOpen(false);
    {
        CDlgBemerk dialog;
        EXPECT_NE(m_pDb->Bemerkun(), nullptr);
    }
    EXPECT_EQ(m_pDb->Bemerkun(), nullptr);
}

}  // namespace
}  // namespace kestrel::test
