// The user keeps a project: a changed example saved with Ctrl+S through the
// save dialog and opened again, "Speichern unter" to a new name, the question
// before closing, the recent files; and the model's messages as boxes.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/KestrelDoc.h"
#include "app/doc/Lebenslauf.h"
#include "components/flue/schorn/Schorn.h"
#include "dialogs/opti/DlgQTab.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/ScriptedPrompter.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/Programm.h"
#include "platform/archive/Archive.h"
#include "ui/controls/PropertySheet.h"
#include "ui/controls/QtSeams.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>

#include <fstream>
#include <functional>
#include <iterator>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// Answers the next modal window that opens, after a picture of it.
void BeantworteModal(const std::string& bild, std::function<void(QWidget&)> antwort) {
    ImModalen<QWidget>([bild, antwort](QWidget& modal) {
        SaveScreenshot(modal, bild);
        antwort(modal);
    });
}

// The save dialog: the file name typed into its name field, then its
// "Speichern" (Enter in the field may go to its completer instead).
void SpeichernAls(QWidget& modal, const fs::path& datei) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    // The dialog lists its folder after it opens and may then select the
    // proposed file again; a user types after that, the test clears it.
    for (auto* view : dialog->findChildren<QAbstractItemView*>())
        if (view->selectionModel()) view->selectionModel()->clear();
    name->setText(QString::fromStdString(datei.string()));
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    // Never leave a dialog open that nobody answers.
    if (dialog->isVisible()) dialog->reject();
}

void KlickeKnopf(QWidget& modal, const QString& text) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
        if (b->text().remove('&') == text) {
            b->click();
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

std::string Lies(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SpeichernTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        LadeQtUebersetzung(GuiApp());
        m_Projekt = dir() / "Beispiel.qv1";
        fs::copy_file(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Beispiel-Einfach.qv1", m_Projekt);
    }
    // The example in the shown main window, with the real boxes and file dialogs.
    CKestrelDoc* Oeffne(CAppFenster& fenster) {
        if (!fenster.CreateMainFrame()) return nullptr;
        SetDateiWahl(&fenster);
        CKestrelDoc* doc = fenster.OpenDocumentFile(m_Projekt.string());
        fenster.MainFrame()->resize(1024, 740);
        ShowActive(*fenster.MainFrame());
        return doc;
    }
    // The user's change: Ctrl+Q optimises, the last size of the table is taken with OK.
    static double Optimiere(CAppFenster& fenster, CKestrelDoc& doc) {
        emit fenster.MainFrame()->Kuerzel("Ctrl+Q")->activated();
        QApplication::processEvents();
        CDlgQTab* table = fenster.ActiveView()->ErgebnisFenster().QTab();
        if (!table) return 0.0;
        const int last = table->Liste()->RowCount() - 1;
        table->SelectRow(last);
        table->OnSelChange(last);
        table->OnSchliessen(false);
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        return doc.GetSchornAt(0)->m_dDurchmesser.GetValue();
    }
    void TearDown() override {
        SetDateiWahl(nullptr);
        AnlageTest::TearDown();
    }

    ui::CQtPrompter m_Boxen;
    fs::path m_Projekt;
};

TEST_F(SpeichernTest, ChangeSaveAndOpenAgain) {
    ScopedPrompter boxen(m_Boxen);
    const double vorher = [&] {
        CKestrelDoc probe;
        EXPECT_TRUE(probe.OnOpenDocument(m_Projekt));
        return probe.GetSchornAt(0)->m_dDurchmesser.GetValue();
    }();
    const fs::path neu = dir() / "Geaendert.qv1";
    double gewaehlt = 0.0;
    {
        CAppFenster fenster;
        CKestrelDoc* doc = Oeffne(fenster);
        ASSERT_NE(doc, nullptr);
        gewaehlt = Optimiere(fenster, *doc);
        ASSERT_NE(gewaehlt, vorher);
        EXPECT_TRUE(doc->IsModified());

        // Ctrl+S: every save asks for the name, starting with the project's own.
        QString vorschlag;
        BeantworteModal("SpeichernTest_SaveDialog", [&](QWidget& modal) {
            if (auto* d = qobject_cast<QFileDialog*>(&modal)) vorschlag = d->selectedFiles().value(0);
            SpeichernAls(modal, neu);
        });
        emit fenster.MainFrame()->Kuerzel("Ctrl+S")->activated();
        for (int i = 0; i < 3 && !fs::exists(neu); ++i) QApplication::processEvents();
        EXPECT_EQ(vorschlag.toStdString(), m_Projekt.string());
        ASSERT_TRUE(fs::exists(neu));
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), neu.string());
        EXPECT_EQ(ZuletztGeoeffnet().at(0), neu.string());
        EXPECT_EQ(fenster.MainFrame()->Area()->activeSubWindow()->windowTitle(), "Geaendert.qv1");
        // The companion file with the tag description lies beside it.
        EXPECT_TRUE(Lies(dir() / "Geaendert.BRX").starts_with("<ABGASANLAGE"));
        // No temporary file is left beside the project.
        int dateien = 0;
        for (const auto& e : fs::directory_iterator(dir())) dateien += e.path().extension() == ".tmp";
        EXPECT_EQ(dateien, 0);
    }
    // The bytes are a project: it opens, with the change in it, and the original is untouched.
    CKestrelDoc wieder;
    ASSERT_TRUE(wieder.OnOpenDocument(neu));
    EXPECT_DOUBLE_EQ(wieder.GetSchornAt(0)->m_dDurchmesser.GetValue(), gewaehlt);
    CKestrelDoc original;
    ASSERT_TRUE(original.OnOpenDocument(m_Projekt));
    EXPECT_DOUBLE_EQ(original.GetSchornAt(0)->m_dDurchmesser.GetValue(), vorher);
}

TEST_F(SpeichernTest, SaveAsANewDocumentAndTheRecentFiles) {
    ScopedPrompter boxen(m_Boxen);
    CAppFenster fenster;
    ASSERT_NE(Oeffne(fenster), nullptr);
    // A new document is called "Anlage2" beside the example; "Speichern unter" proposes that name.
    CKestrelDoc* neu = fenster.CreateNewDocument();
    ASSERT_NE(neu, nullptr);
    neu->BuildAnlage();  // as the new-document path of the start-up does
    ShowActive(*fenster.MainFrame());
    const fs::path ziel = dir() / "Neue Anlage.qv1";
    QString vorschlag;
    BeantworteModal("SpeichernTest_SaveAsDialog", [&](QWidget& modal) {
        if (auto* d = qobject_cast<QFileDialog*>(&modal)) vorschlag = d->selectedFiles().value(0);
        SpeichernAls(modal, ziel);
    });
    for (QAction* a : fenster.MainFrame()->findChildren<QAction*>())
        if (a->text() == "Speichern &unter...") a->trigger();
    EXPECT_TRUE(vorschlag.endsWith("Anlage2.qv1")) << vorschlag.toStdString();
    ASSERT_TRUE(fs::exists(ziel));
    EXPECT_EQ(neu->GetPathName(), ziel.string());
    CKestrelDoc probe;
    EXPECT_TRUE(probe.OnOpenDocument(ziel));

    // The file menu lists both files, the newest first; an entry opens its file.
    QMenu* datei = fenster.MainFrame()->Popup(0);
    ASSERT_NE(datei, nullptr);
    emit datei->aboutToShow();
    QStringList eintraege;
    QAction* zweiter = nullptr;
    for (QAction* a : datei->actions()) {
        const unsigned c = a->data().toUInt();
        if (c < kCmdZuletzt || c >= kCmdZuletztEnde) continue;
        eintraege << a->text();
        if (c == kCmdZuletzt + 1) zweiter = a;
    }
    EXPECT_EQ(eintraege, (QStringList{"&1 Neue Anlage.qv1", "&2 Beispiel.qv1"}));
    ASSERT_NE(zweiter, nullptr);
    const int frames = static_cast<int>(fenster.MainFrame()->Area()->subWindowList().size());
    zweiter->trigger();
    EXPECT_EQ(fenster.MainFrame()->Area()->subWindowList().size(), frames + 1);
}

// A text file to read, as the heat-generator page's import asks for one:
// the dialog opens in the project folder on existing files of the filter,
// with no name proposed; the file the user picks comes back.
TEST_F(SpeichernTest, OpenDialogForATextFile) {
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    const fs::path blatt = dir() / "Blatt.txt";
    std::ofstream(blatt) << "Feuerst\xe4tte\r\n";
    QString ordner;
    QStringList filter, vorschlag;
    bool vorhandene = false;
    BeantworteModal("SpeichernTest_TextDateiDialog", [&](QWidget& modal) {
        if (auto* d = qobject_cast<QFileDialog*>(&modal)) {
            ordner = d->directory().absolutePath();
            filter = d->nameFilters();
            vorschlag = d->selectedFiles();
            vorhandene = d->fileMode() == QFileDialog::ExistingFile && d->acceptMode() == QFileDialog::AcceptOpen;
        }
        SpeichernAls(modal, blatt);
    });
    const std::optional<fs::path> gewaehlt =
        fenster.Waehle({.speichern = false, .filterName = "Text Dateien (*.txt)", .extension = ".txt", .vorschlag = {}});
    ASSERT_TRUE(gewaehlt);
    EXPECT_EQ(fs::canonical(*gewaehlt), fs::canonical(blatt));
    EXPECT_EQ(fs::canonical(ordner.toStdString()), fs::canonical(ProjektOrdner()));
    EXPECT_EQ(filter, QStringList{"Text Dateien (*.txt)"});
    EXPECT_TRUE(vorhandene);
    for (const QString& f : vorschlag) EXPECT_TRUE(QFileInfo(f).isDir()) << f.toStdString();
}

// Closing with changes asks; "Nein" closes and leaves the file as it was,
// "Abbrechen" keeps the window open.
TEST_F(SpeichernTest, CloseWithChangesAsks) {
    ScopedPrompter boxen(m_Boxen);
    const std::string bytes = Lies(m_Projekt);
    CAppFenster fenster;
    CKestrelDoc* doc = Oeffne(fenster);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(Optimiere(fenster, *doc), 0.0);
    ASSERT_TRUE(doc->IsModified());
    QString frage;
    BeantworteModal("SpeichernTest_CloseQuestion", [&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) frage = box->text();
        KlickeKnopf(modal, "Abbrechen");
    });
    EXPECT_FALSE(fenster.MainFrame()->close());
    EXPECT_TRUE(fenster.MainFrame()->isVisible());
    EXPECT_EQ(frage.toStdString(), "Sollen die Änderungen in Beispiel.qv1 gespeichert werden?");

    bool geschlossen = false;
    fenster.MainFrame()->geschlossen = [&] { geschlossen = true; };
    BeantworteModal("SpeichernTest_CloseQuestionNo", [](QWidget& modal) { KlickeKnopf(modal, "Nein"); });
    EXPECT_TRUE(fenster.MainFrame()->close());
    EXPECT_TRUE(geschlossen);  // the program ends with its main window
    EXPECT_EQ(Lies(m_Projekt), bytes);
}

// After an optimisation the cross-section table and the information page are
// open beside the view: closing the main window still ends the program's loop.
TEST_F(SpeichernTest, ClosingAfterAnOptimisationEndsTheProgram) {
    CAppFenster fenster;
    CKestrelDoc* doc = Oeffne(fenster);
    ASSERT_NE(doc, nullptr);
    emit fenster.MainFrame()->Kuerzel("Ctrl+Q")->activated();
    QApplication::processEvents();
    ASSERT_NE(fenster.ActiveView()->ErgebnisFenster().QTab(), nullptr);
    fenster.MainFrame()->geschlossen = ProgrammEnde;
    QTimer::singleShot(50, fenster.MainFrame(), [&] { fenster.MainFrame()->close(); });
    QTimer::singleShot(3000, [] { QCoreApplication::exit(7); });  // the program would stay
    EXPECT_EQ(QCoreApplication::exec(), 0);
}

// A message of the model is a box in the window run: help without its file.
TEST_F(SpeichernTest, ModelMessageIsABox) {
    ui::CGuiThreadPrompter amFenster(m_Boxen);
    ScopedPrompter boxen(amFenster);
    CAppFenster fenster;
    ASSERT_NE(Oeffne(fenster), nullptr);
    QString text, titel;
    BeantworteModal("SpeichernTest_MessageBox", [&](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            text = box->text();
            titel = box->windowTitle();
        }
        KlickeKnopf(modal, "OK");
    });
    fenster.ShowHelp(1, 0);
    EXPECT_TRUE(text.startsWith("Die Hilfedatei ")) << text.toStdString();
    EXPECT_EQ(titel, "VELAR 13384");
}

// An opened project that holds its results shows the information page at
// once ("Info Automatik" on): the view's first update shows it, as a
// calculation's update does.
TEST_F(SpeichernTest, InfoPageOfAnOpenedProject) {
    DatenbankAnmelden();  // the advice texts come from the info table
    CAppFenster fenster;
    ASSERT_NE(Oeffne(fenster), nullptr);
    QApplication::processEvents();
    CKestrelView* view = fenster.ActiveView();
    ASSERT_TRUE(view->Logik().InfoAuto());
    ASSERT_FALSE(view->Logik().InfoText().empty());
    ASSERT_TRUE(view->ErgebnisFenster().InfoOffen());
    QDialog* info = view->ErgebnisFenster().Info();
    EXPECT_TRUE(info->isVisible());
    SaveScreenshot(*fenster.MainFrame(), "SpeichernTest_InfoPageMainWindow");
    SaveScreenshot(*info, "SpeichernTest_InfoPage");
}

// A modal request for a class the program has no dialog for (the resistances
// are a page, never a modal dialog) says so in German, names the mask and
// answers as cancelled.
TEST(MaskeFehltTest, ModalRequestWithoutItsDialog) {
    ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    CGuiPageFactory pages;
    EXPECT_EQ(pages.RunModal(PageRequest("CDlgZeta")), 2);
    PageRequest hinweis("CDlgZeta");
    hinweis.title = "Ausdruck konfigurieren";
    EXPECT_EQ(pages.RunModal(hinweis), 2);
    ASSERT_EQ(prompter.Requests().size(), 2u);
    EXPECT_EQ(prompter.Requests()[0].text,
              "Die Maske \"Eingabemaske\" ist in dieser Programmversion noch nicht verfügbar.");
    EXPECT_EQ(prompter.Requests()[1].text,
              "Die Maske \"Ausdruck konfigurieren\" ist in dieser Programmversion noch nicht verfügbar.");
}

// Which runs answer through boxes: the user at the window; a job of the
// command line, the shell's print and a run without a display write to stderr.
TEST(StartArtTest, BoxesOnlyWithTheUserAtTheWindow) {
    const auto art = [](std::vector<const char*> args, bool display) {
        args.insert(args.begin(), "brx6130k");
        return BestimmeStartArt(ParseStartCommandLine(static_cast<int>(args.size()), args.data()), display);
    };
    EXPECT_TRUE(art({}, true).fenster);
    EXPECT_FALSE(art({}, true).automatisch);
    EXPECT_FALSE(art({"/tmp/a.qv1"}, true).automatisch);
    EXPECT_TRUE(art({"AUTO"}, true).automatisch);
    EXPECT_TRUE(art({"\"<HARKEMO IN=a OUT=b>"}, true).automatisch);
    EXPECT_FALSE(art({"\"<HARKEMO IN=a OUT=b DEBUG=1>"}, true).automatisch);
    EXPECT_TRUE(art({"/p", "/tmp/a.qv1"}, true).automatisch);
    EXPECT_FALSE(art({"/p", "/tmp/a.qv1"}, true).fenster);
    EXPECT_FALSE(art({}, false).fenster);
}

}  // namespace
}  // namespace kestrel::test
