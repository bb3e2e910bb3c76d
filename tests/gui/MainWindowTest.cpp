// The main window with its bars, a document frame on the standard system,
// the opening window and the start dialog; pictures for review under
// <build>/screenshots.
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/gui/SkizzenPunkt.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/KestrelDoc.h"
#include "gui/AppFenster.h"
#include "dialogs/base/AufbauBild.h"
#include "gui/BStatusFenster.h"
#include "app/rechnen/BStatusMF.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "foundation/app/Progress.h"
#include "dialogs/voreinstellung/DlgVoreinstellung.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "dialogs/opti/ShtMassnahmeMF.h"
#include "dialogs/opti/DlgQTab.h"
#include "gui/GuiPages.h"
#include "gui/MasterAnbindung.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "foundation/app/RecordingPageFactory.h"
#include "dialogs/start/DlgOpen.h"
#include "foundation/app/ScriptedPrompter.h"
#include "masterdata/anwender/DlgAnwender.h"
#include "platform/profile/Profile.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/PropertySheet.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "platform/report/ReportEngine.h"
#include "ui/controls/SmallControls.h"
#include "ui/sketch/WerteInfo.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QGroupBox>

#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace kestrel::test {
namespace {

// Drives the main window's widgets the way a user would and checks what the document, the profile
// and the dialogs hold afterwards. The cases with a system create the main frame first, fill a
// document, hand its ownership to the window and then work through the view: commands go in by
// number, queued events are run, and m_nBerechnet shows whether a calculation has happened. Other
// cases build a bar, a dialog or a sheet alone, without the application window. Profile entries,
// the calculation flags, the progress target, the report engine and the "menu adjusted" mark
// outlive a single window, so a case sets what it depends on before building its widgets, and
// several put the value back at their end.
class MainWindowTest : public AnlageTest {
protected:
    // The standard system in a new document frame of the shown main window.
    static CKestrelView* ZeigeStandardAnlage(CAppFenster& fenster) {
        // A null result stands for a frame that could not be created, so callers check the view
        // with ASSERT_NE before they use it.
        if (!fenster.CreateMainFrame()) return nullptr;
        auto doc = std::make_unique<CKestrelDoc>();
        // The system is built while this function still owns the document. After the move, doc is
        // null and the document is reached through the view's Dokument().
        BaueStandardAnlage(*doc);
        CKestrelView* view = fenster.AddDocument(std::move(doc));
        fenster.MainFrame()->resize(1024, 740);
        ShowActive(*fenster.MainFrame());
        return view;
    }
};

TEST_F(MainWindowTest, ToolbarFollowsTheOfferProgram) {
    struct Fall {
        int quorvel;
        int buttons;
        const char* last;
    };
    // The two counts differ because the entry list also holds separators: 24 entries give 17
    // buttons and 25 give 18, so 7 entries are no buttons either way. Switching the offer program
    // on adds one button, at the end.
    for (const Fall f : {Fall{0, 17, "Hilfe"}, Fall{1, 18, "Angebot"}}) {
        // The setting has to be written before the bar is built, since AngebotAktiv() is asked
        // afresh for the bar and for the entry list in each round.
        CKestrelApp::WriteProfileInt("Quorvel", "Quorvel", f.quorvel);
        CStandardToolBar bar(AngebotAktiv(), 1280, [](unsigned) {});
        EXPECT_EQ(bar.ButtonCount(), f.buttons);
        const auto eintraege = StandardToolbarEintraege(AngebotAktiv());
        EXPECT_EQ(eintraege.back().text, f.last);
        EXPECT_EQ(eintraege.size(), f.quorvel ? 25u : 24u);
        // Button() gives null for a command that has no button in this bar, so with the setting at
        // 0 the pointer must not be used.
        EXPECT_EQ(bar.Button(40017) != nullptr, f.quorvel != 0);
    }
    // The index counts from zero over the full list of 25 entries, separators included: 24 is the
    // last entry, the offer button, although there are only 18 buttons. A command that is not in
    // the list gives -1.
    EXPECT_EQ(FindButtonIndex(40041), 17);
    EXPECT_EQ(FindButtonIndex(40017), 24);
    EXPECT_EQ(FindButtonIndex(12345), -1);
}

TEST_F(MainWindowTest, ButtonWidthsOfEighteenButtons) {
    struct Fall {
        int screen, w, min, max;
    };
    // At 1024 pixels the minimum equals the maximum, so the width is fixed: 18 buttons of 49 take
    // 882 pixels and leave 142. At 1280 pixels, 18 buttons of 64 take 1152 and leave 128, and a
    // button may shrink to 50.
    for (const Fall f : {Fall{1024, 49, 49, 49}, Fall{1280, 64, 50, 64}}) {
        const ButtonBreite b = ToolbarButtonBreite(f.screen, 18, 25);
        EXPECT_EQ(b.w, f.w);
        EXPECT_EQ(b.min, f.min);
        EXPECT_EQ(b.max, f.max);
        CStandardToolBar bar(true, f.screen, [](unsigned) {});
        EXPECT_EQ(bar.Button(57600)->minimumWidth(), f.min);
        EXPECT_EQ(bar.Button(57600)->maximumWidth(), f.max);
        // Every text fits its button: the font is sized to the width.
        for (const auto& [command, button] : bar.Buttons())
            for (const QString& zeile : button->text().split('\n'))
                EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(zeile), f.max - 6)
                    << f.screen << " " << zeile.toStdString();
        // The bar stands alone here, with no window to lay it out, so it is given its own
        // preferred size before the picture is taken.
        bar.resize(bar.sizeHint());
        SaveScreenshot(bar, "toolbar_" + std::to_string(f.screen));
    }
}

TEST_F(MainWindowTest, PrinterDropDown) {
    CKestrelApp::WriteProfileString("LuL", "Drucker1", "Laser Flur");
    CKestrelApp::WriteProfileString("LuL", "Drucker2", std::nullopt);
    std::vector<unsigned> chosen;
    CStandardToolBar bar(false, 1024, [&](unsigned c) { chosen.push_back(c); });
    bar.FillDruckerMenu();
    // The actions are fetched only after FillDruckerMenu(), which makes one entry for each of the
    // two printer keys. The key without a value still gets its entry, reading "undefiniert".
    const auto actions = bar.DruckerMenu()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Laser Flur");
    EXPECT_EQ(actions[1]->text(), "undefiniert");
    // The chosen item's command goes on; an item without a printer prints nothing.
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    actions[0]->trigger();
    actions[1]->trigger();
    EXPECT_EQ(chosen, std::vector<unsigned>{kCmdDrucker1});
}

// The standard system in the main window: the split frame, the sketch, the
// bar with the labelling after a calculation, the status text of hovering.
TEST_F(MainWindowTest, StandardSystemInTheMainWindow) {
    CAppFenster fenster;
    CKestrelView* view = ZeigeStandardAnlage(fenster);
    ASSERT_NE(view, nullptr);
    CKestrelDoc& d = view->Dokument();
    CMainFrame& frame = *fenster.MainFrame();
    EXPECT_EQ(fenster.ActiveView(), view);
    EXPECT_FALSE(frame.SkizzeBar()->Combo()->isEnabled());  // no results yet

    // Command 40005 calculates the system. The events are run before the checks so that updates of
    // the bar which the command has queued are done by then.
    view->OnCommand(40005);
    QApplication::processEvents();
    EXPECT_EQ(d.m_nBerechnet, 1);
    EXPECT_TRUE(frame.SkizzeBar()->Combo()->isEnabled());
    EXPECT_GE(frame.SkizzeBar()->Combo()->count(), 1);
    EXPECT_FALSE(frame.SkizzeBar()->Text()->text().isEmpty());
    view->repaint();
    // The labelling chosen in the bar becomes the document's.
    const int last = frame.SkizzeBar()->Combo()->count() - 1;
    // Qt sends activated() only for a choice by the user, not when the index is set from code, so
    // the signal is emitted by hand. The emission does not move the combo box itself, which is why
    // GetComboSel() is checked as well. With a single labelling, last is 0.
    emit frame.SkizzeBar()->Combo()->activated(last);
    EXPECT_EQ(d.m_nBeschriftung, last);
    EXPECT_EQ(frame.SkizzeBar()->GetComboSel(), last);

    // The result pane takes a quarter of the width, the sketch the rest.
    auto* split = dynamic_cast<CSplitterFrame*>(view->parentWidget()->parentWidget());
    // The view's parent is a pane inside the splitter frame, hence the two steps up. If the
    // nesting changes, the cast gives null and the test stops here instead of using a wrong
    // pointer.
    ASSERT_NE(split, nullptr);
    const QList<int> sizes = split->Splitter()->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_LT(sizes[0], sizes[1]);

    // A point off the sketch leaves the help text in the status bar.
    view->Logik().OnMouseMove(-5000, -5000);
    EXPECT_EQ(frame.StatusText().toStdString(), "Drücken Sie F1, um Hilfe zu erhalten.");
    SaveScreenshot(frame, "main_window_standard_system");

    // The file commands and the settings go to the application.
    std::vector<unsigned> app;
    // From here on the application's commands are collected in a list, which lets the test check
    // both their numbers and the order in which they were given.
    fenster.SetAppZiel([&](unsigned c) { app.push_back(c); });
    for (QAction* a : frame.findChildren<QAction*>())
        if (a->text().startsWith("&Allgemeine") || a->text().startsWith("&Neu")) a->trigger();
    // The key goes straight to the view's logic, without a key event or focus. It ends up as
    // command 57601, the last of the three expected, so the events are run before the list is
    // compared.
    view->Logik().OnKeyDown('O');
    QApplication::processEvents();
    EXPECT_EQ(app, (std::vector<unsigned>{57600, kCmdVoreinstellung, 57601}));
}

// The frame's print commands reach the print module: the preview of the
// calculated system, and the shell's print on the default printer.
TEST_F(MainWindowTest, PrintCommandsReachThePrintModule) {
    report::CReportEngine& engine = report::CReportEngine::Instance();
    int seiten = 0;
    report::ReportDialoge dialoge;
    // The preview is replaced by a function that only counts the pages and returns at once. A
    // modal preview would stop the test until somebody closed it.
    dialoge.vorschau = [&](const std::vector<QImage>& s, QWidget*, const QString&) {
        seiten = static_cast<int>(s.size());
        return 0;
    };
    engine.SetDialoge(dialoge);
    engine.SetDruckerImSpeicher(true);
    // The engine is the process's own: it gets its standard dialogs back however the test ends.
    struct Zurueck {
        // Without the reset in the destructor, the engine would keep a preview function that
        // refers to the local variable seiten after the test has returned. The destructor also
        // runs when a failed ASSERT leaves the test early, and because zurueck is declared before
        // the window, it runs after the window is gone.
        report::CReportEngine& e;
        ~Zurueck() {
            e.SetDialoge(report::StandardDialoge());
            e.SetDruckerImSpeicher(false);
        }
    } zurueck{engine};
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    auto doc = std::make_unique<CKestrelDoc>();
    // The reference is taken before the pointer is moved away. Moving a unique_ptr does not move
    // the object, so d stays valid for as long as the document lives.
    CKestrelDoc& d = *doc;
    BaueStandardAnlage(d);
    fenster.AddDocument(std::move(doc));
    // The menu entry is found by its full text, with the ampersand that marks its shortcut letter.
    // Leaving it out would match nothing, and seiten would stay 0.
    for (QAction* a : fenster.MainFrame()->findChildren<QAction*>())
        if (a->text() == "Sei&tenansicht") a->trigger();
    EXPECT_GE(seiten, 2);
    EXPECT_EQ(CalculatedFlag(), 0);
    EXPECT_TRUE(fenster.PrintDocument(d, ""));
    EXPECT_EQ(d.m_nBerechnet, 1);  // the shell's print calculates first
    EXPECT_EQ(engine.LetzterDruck().ziel, "Drucker");
    EXPECT_GE(engine.LetzterDruck().seiten, 2);
}

// A click on the connecting piece of the calculated standard system opens the
// master dialog on it; walking to its resistances page and leaving by
// Abbruch leaves the document as it was.
TEST_F(MainWindowTest, ClickOnTheConnectingPieceOpensTheMaster) {
    CGuiPageFactory pages;
    // The factory and its guard are declared before the window, so the window and the pages it has
    // opened are destroyed first, while the factory still exists.
    ScopedPageFactory guard(pages);
    CAppFenster fenster;
    CKestrelView* view = ZeigeStandardAnlage(fenster);
    ASSERT_NE(view, nullptr);
    CKestrelDoc& d = view->Dokument();
    view->OnCommand(40005);
    QApplication::processEvents();
    ASSERT_EQ(d.m_nBerechnet, 1);
    // repaint() draws at once instead of waiting for the event loop, so the sketch already shows
    // the calculated state when a point is looked up in it.
    view->repaint();

    // The connecting piece under a point of the view.
    const std::optional<QPoint> hit = SkizzenPunkt(*view, 5);
    ASSERT_TRUE(hit);
    // The piece is copied before the click so that it can be compared at the end. The modified
    // mark is remembered too, rather than expected to be false, because building the system may
    // already have set it.
    CVerb before;
    before.CopyFrom(*d.GetVerbAt(0));
    const bool modified = d.IsModified();
    QTest::mouseClick(view, Qt::LeftButton, {}, *hit);
    // Opening the master may take several queued steps, where one event posts the next, so the
    // queue is worked off more than once before the dialog is looked for.
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    ui::CKtrMasterDLG* master = view->Master().Dialog();
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->isVisible());
    ASSERT_NE(master->CurrentComponentItem(), nullptr);
    EXPECT_EQ(ui::ItemKind(master->CurrentComponentItem()), ui::MaskObjekt::kVerb);
    EXPECT_EQ(master->Logik().Fillings(), 1);  // the tree is filled once for the first page command

    // Control 1 is the button that goes on, and two clicks end on page 2, the resistances page.
    // The events are run after each click so that the page change is finished before the next one.
    for (int i = 0; i < 2; ++i) {
        qobject_cast<QPushButton*>(ui::FindControl(master, 1))->click();
        QApplication::processEvents();
    }
    EXPECT_EQ(master->CurrentPage(), 2);
    ASSERT_NE(master->Page(2), nullptr);
    EXPECT_TRUE(master->Page(2)->IsZetaPage());
    EXPECT_TRUE(master->Page(2)->isVisible());
    SaveScreenshot(*master, "MainWindowTest_MasterOnTheConnectingPiece");

    // Control 2 is Abbruch. It hides the dialog and drops its pages, and the checks below show
    // that neither the piece, nor the modified mark, nor the calculated result has changed.
    qobject_cast<QPushButton*>(ui::FindControl(master, 2))->click();
    QApplication::processEvents();
    EXPECT_FALSE(master->isVisible());
    EXPECT_TRUE(master->Pages().empty());
    EXPECT_FALSE(d.GetVerbAt(0)->IstUngleich(before));
    EXPECT_EQ(d.IsModified(), modified);
    EXPECT_EQ(d.m_nBerechnet, 1);
}

// A system of three floors: the view draws the occupancy plan shifted by
// 200; the hover over heat generator 1.1 (plan 440 .. 540 drawn at 640 ..
// 740) gives its hint and, on the timer, the value balloon.
TEST_F(MainWindowTest, OccupancyPlanWithBalloon) {
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    auto doc = std::make_unique<CKestrelDoc>();
    StandardAnlageMFWerte w;
    w.etagen = {1, 1, 1};
    BaueStandardAnlageMF(*doc, w);
    CKestrelView* view = fenster.AddDocument(std::move(doc));
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = *fenster.MainFrame();
    frame.resize(1024, 740);
    ShowActive(frame);
    view->repaint();
    // Taking off the shift of 200 gives plan x = 650 - 200 = 450, which lies within 440 .. 540 and
    // so on heat generator 1.1.
    view->Logik().OnMouseMove(650, 1100);
    EXPECT_EQ(frame.StatusText().toStdString(), LoadString(61216) + " (Belegung 1.1)");
    ASSERT_NE(view->WerteInfo(), nullptr);
    EXPECT_FALSE(view->WerteInfo()->isVisible());
    // The move alone sets the status text but leaves the balloon hidden. The timer's handler is
    // called directly four times, so its delay passes without any real waiting.
    for (int i = 0; i < 4; ++i) view->Logik().OnTimer();
    EXPECT_TRUE(view->WerteInfo()->isVisible());
    EXPECT_FALSE(view->WerteInfo()->m_Labels.empty());
    SaveScreenshot(frame, "main_window_occupancy_plan");
    view->Logik().OnMouseMove(5, 5);
    EXPECT_FALSE(view->WerteInfo()->isVisible());
}

// The shipped example project opened into the main window.
TEST_F(MainWindowTest, ExampleProjectInTheMainWindow) {
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    // The path starts from the source folder given at build time, so the test finds the example
    // whatever the working directory is.
    CKestrelDoc* doc = fenster.OpenDocumentFile(std::string(KESTREL_SOURCE_DIR) + "/data/examples/Beispiel-Einfach.qv1");
    ASSERT_NE(doc, nullptr);
    CMainFrame& frame = *fenster.MainFrame();
    frame.resize(1024, 740);
    ShowActive(frame);
    ASSERT_NE(fenster.ActiveView(), nullptr);
    EXPECT_EQ(&fenster.ActiveView()->Dokument(), doc);
    fenster.ActiveView()->OnCommand(40005);
    QApplication::processEvents();
    EXPECT_EQ(doc->m_nBerechnet, 1);
    EXPECT_TRUE(frame.SkizzeBar()->Combo()->isEnabled());
    SaveScreenshot(frame, "main_window_example_project");
    // A file that cannot be opened gives null instead of an empty document, so callers can tell
    // the failure from the result alone.
    EXPECT_EQ(fenster.OpenDocumentFile("/nonexistent/nothing.qv1"), nullptr);
}

TEST_F(MainWindowTest, OpeningWindowGoesOnAClickOrAfterItsTime) {
    struct Fall {
        bool click;
    };
    // With the click the window's own time is 60000 ms, far beyond the 2000 ms allowed below, so
    // only the click can have closed it. Without the click the time is 50 ms and has to do it
    // alone.
    for (const Fall f : {Fall{true}, Fall{false}}) {
        bool ended = false;
        // The window deletes itself when it ends, so nothing here deletes it. The QPointer turns
        // null at that moment, which is what the wait below looks for, and a plain pointer would
        // be left dangling.
        QPointer<CDlgEroeffnen> splash = new CDlgEroeffnen([&] { ended = true; }, f.click ? 60000 : 50);
        ShowActive(*splash);
        if (f.click) {
            SaveScreenshot(*splash, "opening_window");
            QTest::mouseClick(splash, Qt::LeftButton);
        }
        QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 2000);
        EXPECT_TRUE(ended);
    }
    struct Sprache {
        const char* code;
        bool englisch;
    };
    // The code is compared with regard to case: "GB" switches to English, while "gb" and an empty
    // code do not.
    for (const Sprache s : {Sprache{"gb", false}, Sprache{"GB", true}, Sprache{"", false}}) {
        CKestrelApp::WriteProfileString("Global", "SpracheCode", s.code);
        EXPECT_EQ(CDlgEroeffnen::Englisch(), s.englisch) << s.code;
    }
}

TEST_F(MainWindowTest, StartDialog) {
    // The two recent files become rows 1 and 2, because row 0 is taken by "Weitere Projekte...".
    // That makes the three rows checked below.
    CKestrelApp::WriteProfileString("Recent File List", "File1", "/tmp/projekte/erstes.qv1");
    CKestrelApp::WriteProfileString("Recent File List", "File2", "/tmp/projekte/zweites.qv1");
    // The entry decides whether choice 1016 is enabled. It is written before the dialog is built,
    // and the last block writes 1 and builds a new dialog to see the choice enabled.
    CKestrelApp::WriteProfileInt("Drovisk", "Install", 0);
    {
        CDlgOpen dialog;
        ShowActive(dialog);
        SaveScreenshot(dialog, "start_dialog");
        EXPECT_TRUE(dialog.Radio(1012)->isChecked());
        EXPECT_EQ(dialog.List()->currentRow(), 0);
        EXPECT_EQ(dialog.List()->item(0)->text(), "Weitere Projekte...");
        EXPECT_EQ(dialog.List()->count(), 3);
        EXPECT_TRUE(dialog.List()->isEnabled());
        EXPECT_FALSE(dialog.Radio(1016)->isEnabled());
        // The list belongs to choice 1012: picking 1015 disables it, and going back to 1012
        // enables it again.
        dialog.Radio(1015)->click();
        EXPECT_FALSE(dialog.List()->isEnabled());
        dialog.Radio(1012)->click();
        EXPECT_TRUE(dialog.List()->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_EQ(dialog.result(), 1012);
    }
    {
        CDlgOpen dialog;
        // Row 2 is the second recent file. Going on with it ends in 1011 rather than the 1012 that
        // row 0 gives, and the file's path is left in "LstPrj" for the caller to read.
        dialog.List()->setCurrentRow(2);
        dialog.OnWeiter();
        EXPECT_EQ(dialog.result(), 1011);
        EXPECT_EQ(CKestrelApp::GetProfileString("Global", "LstPrj", ""), "/tmp/projekte/zweites.qv1");
    }
    {
        CDlgOpen dialog;
        dialog.Radio(1015)->click();
        dialog.OnWeiter();
        EXPECT_EQ(dialog.result(), 1015);
    }
    {
        CKestrelApp::WriteProfileInt("Drovisk", "Install", 1);
        CDlgOpen dialog;
        EXPECT_TRUE(dialog.Radio(1016)->isEnabled());
        dialog.reject();
    }
}

// The progress window of a multiple-occupancy run driven by its logic.
TEST_F(MainWindowTest, ProgressWindow) {
    CKestrelDoc doc;
    QWidget parent;
    parent.setGeometry(100, 100, 900, 700);
    ShowActive(parent);
    CBStatusFenster fenster(&parent);
    // The progress target is a plain pointer to a window on this test's stack. It is set back to
    // null at the end, because later calculations would otherwise report to a destroyed window.
    SetProgress(&fenster);
    {
        CDlgBStatusMF status(doc);
        status.Create(355);
        EXPECT_TRUE(fenster.isVisible());
        EXPECT_TRUE(fenster.isModal());
        EXPECT_LE(std::abs(fenster.frameGeometry().center().x() - parent.frameGeometry().center().x()), 2);
        // The last two numbers name the heat generator: 2 and 3 appear as "Wrz.: 2.3".
        status.SetStatus(10071, 0, 0, 0.0, 0.0, 0.0, 2, 3);
        EXPECT_EQ(fenster.Status()->text().toStdString(), "Druckbedingung : Wrz.: 2.3 Volllast");
        SaveScreenshot(fenster, "progress_window");
        // Outside an optimisation the button stays and the run ends at its next check.
        fenster.Abbrechen()->click();
        // The click on the button only leaves a request. StepIt() is the check that picks it up
        // and sets the document's m_nStop to 2.
        status.StepIt();
        EXPECT_FALSE(fenster.Abbrechen()->isHidden());
        EXPECT_EQ(doc.m_nStop, 2);
    }
    EXPECT_FALSE(fenster.isVisible());
    {
        // The same document is used again, so the stop mark of 2 from the first run has to be
        // cleared before the second one starts.
        doc.m_nStop = 0;
        CDlgBStatusMF status(doc);
        status.Create(376);
        // In this run the text gains a second line in brackets, in which the value 0.2 appears
        // with three decimals as "0.200".
        status.SetStatus(10071, 1, 0, 0.2, 0.0, 0.0, 2, 3);
        const std::string text = fenster.Status()->text().toStdString();
        EXPECT_NE(text.find("Volllast\n("), std::string::npos) << text;
        EXPECT_NE(text.find("0.200"), std::string::npos) << text;
        EXPECT_EQ(text.back(), ')');
        // The ticked box waits for "&Weiter".
        fenster.Warten()->setChecked(true);
        // With the box ticked, AddQuerschnitt() does not return until "&Weiter" is pressed. The
        // click therefore has to be scheduled before the call; placed after it, the click would
        // never be reached and the test would hang.
        QTimer::singleShot(30, fenster.Weiter(), [&] { fenster.Weiter()->click(); });
        CErgebnis_MF result;
        status.AddQuerschnitt(result);
        EXPECT_EQ(fenster.Liste()->count(), 1);
        // Here, unlike in the first run, the button disappears at the next check, and later status
        // calls show the waiting text instead of their own.
        fenster.Abbrechen()->click();
        status.StepIt();
        EXPECT_TRUE(fenster.Abbrechen()->isHidden());
        status.SetStatus(10071, 1, 0, 0.2, 0.0, 0.0, 2, 3);
        EXPECT_EQ(fenster.Status()->text().toStdString(), "Warte auf Abbruch...");
    }
    SetProgress(nullptr);
}

// The occupancy diagram of three floors painted, for review.
TEST_F(MainWindowTest, OccupancyDiagramPicture) {
    CAufBauE s;
    s.m_AnzBelegung.SetValue(3);
    // The floors get 3, 2 and 1 heat generators, which makes 3 + 2 + 1 = 6 cells, the number
    // checked at the end.
    for (int i = 0; i < 3; ++i) s.m_BelegAnzWrz[static_cast<std::size_t>(i)].SetValue(3 - i);
    s.m_BelegVerbArt[0].SetValue(1);
    s.m_AbsSchorn.SetValue(1);
    QImage bild(300, 400, QImage::Format_RGB32);
    bild.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is saved.
        QPainter painter(&bild);
        PaintAufbau(painter, s.DrawAlternateHighlight(300, 400, 1 | 2 | 4));
    }
    std::filesystem::create_directories(KESTREL_SCREENSHOTS);
    EXPECT_TRUE(bild.save(QString(KESTREL_SCREENSHOTS) + "/occupancy_diagram.png"));
    EXPECT_EQ(s.m_Zellen.size(), 6u);
}

TEST_F(MainWindowTest, SettingsDialog) {
    // The profile is emptied and the cached copy dropped, so that the dialog shows its defaults
    // and not values left in memory by earlier reads.
    WriteMainProfile("");
    profile::ForgetCachedFiles();
    // Both flags start with values other than the ones expected after the block, 0 against 1 and 2
    // against 0. The later checks would otherwise pass even if nothing had touched them.
    SetRestrictiveCalcFlag(0);
    SetInputLimitMode(2);
    {
        CDlgVoreinstellung dialog;
        ShowActive(dialog);
        SaveScreenshot(dialog, "settings_dialog");
        struct Fall {
            int id, wert;
        };
        for (const Fall f : {Fall{1455, 0}, Fall{1482, 1}, Fall{1459, 0}, Fall{1715, 1}, Fall{1554, 0}, Fall{1721, 1},
                             Fall{1556, 0}, Fall{1557, 1}, Fall{1558, 0}}) {
            EXPECT_EQ(dialog.Wert(f.id), f.wert) << f.id;
            EXPECT_EQ(dialog.Box(f.id)->isChecked(), f.wert != 0) << f.id;
        }
        EXPECT_TRUE(dialog.Radio(1331)->isChecked());
        EXPECT_TRUE(dialog.Radio(1332)->isChecked());
        for (int id : {1330, 1333, 1334}) EXPECT_FALSE(dialog.Radio(id)->isEnabled()) << id;
        for (int id : {1455, 1459, 1558}) EXPECT_FALSE(dialog.Box(id)->isEnabled()) << id;
        EXPECT_FALSE(dialog.findChild<QGroupBox*>("1311")->isEnabled());
        // The data folder is written at once, without its trailing backslash.
        ui::CFolderBrowse::SetChooser([](QWidget*, const std::string&) { return std::optional<std::string>("D:\\"); });
        // The folder chooser is replaced for this call, so no system dialog opens. The folder is
        // kept even though the dialog is then rejected, while the check boxes leave nothing in the
        // profile.
        dialog.OnDatenpfad();
        ui::CFolderBrowse::SetChooser(nullptr);
        dialog.reject();
    }
    EXPECT_EQ(RestrictiveCalcFlag(), 1);
    EXPECT_EQ(InputLimitMode(), 0);
    EXPECT_EQ(ReadFile(CKestrelApp::GetMainProfile()).find("Kondensat"), std::string::npos);
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "DatPfad", ""), "D:");

    CDlgVoreinstellung dialog;
    dialog.Box(1557)->setChecked(false);
    dialog.OnWeiter();
    EXPECT_EQ(dialog.result(), 1);
    struct Schluessel {
        const char *section, *key;
        int wert;
    };
    // Reading with -1 as the fallback tells a stored 0 from a key that was never written. With 0
    // as the fallback, entries such as "Grenzen" would pass even if the dialog had written
    // nothing.
    for (const Schluessel k : {Schluessel{"Global", "Tuev", 1}, Schluessel{"Global", "Grenzen", 0},
                               Schluessel{"Kondensation", "Kondensat", 0}, Schluessel{"ZETAVorEin", "Hose", 1},
                               Schluessel{"Gaskonstante", "R", 0}, Schluessel{"Wrz", "StroemSicherung", 1},
                               Schluessel{"Sauger", "DIN18160", 0}, Schluessel{"WDW", "Schichten", 1},
                               Schluessel{"WRZ", "PwuModus", 0}, Schluessel{"Global", "RSVariante", 0},
                               Schluessel{"Global", "EN13384A3", 0}})
        EXPECT_EQ(CKestrelApp::GetProfileInt(k.section, k.key, -1), k.wert) << k.section << "/" << k.key;
}

// Every button has its own picture; the accelerators take the first entry of a key.
TEST_F(MainWindowTest, ToolbarPicturesAndAccelerators) {
    for (const auto& e : StandardToolbarEintraege(true)) {
        if (e.command == kToolSeparator) continue;
        EXPECT_TRUE(ui::HasPicture(QString::fromStdString(ToolbarBild(e.command)))) << e.command;
    }

    const auto keys = WirksameTastenkuerzel();
    // Returns the command of the first entry for the key, or 0 if the key has no entry, so 0 below
    // means that the main window does not take the key.
    auto command = [&](std::string_view key) -> unsigned {
        for (const auto& k : keys) {
            if (key == k.taste) return k.command;
        }
        return 0;
    };
    EXPECT_EQ(command("F1"), 32773u);        // not 57670, the later F1
    EXPECT_EQ(command("Shift+F1"), 32773u);  // not 57669
    EXPECT_EQ(command("Ctrl+E"), 40005u);
    EXPECT_EQ(command("Ctrl+Ins"), 0u);      // copy stays with the widgets
    EXPECT_EQ(command("Ctrl+Tab"), 0u);

    std::vector<unsigned> got;
    CMainFrame frame(1280, [&](unsigned c) { got.push_back(c); });
    frame.resize(1280, 300);
    ShowActive(frame);
    for (const auto& e : StandardToolbarEintraege(false)) {
        if (e.command == kToolSeparator) continue;
        EXPECT_FALSE(frame.ToolBar()->Button(e.command)->icon().isNull());
    }
    ASSERT_NE(frame.Kuerzel("Ctrl+E"), nullptr);
    // The shortcut's signal is emitted directly, so the check does not depend on which window has
    // the keyboard focus.
    emit frame.Kuerzel("Ctrl+E")->activated();
    emit frame.Kuerzel("Ctrl+W")->activated();
    EXPECT_EQ(got, (std::vector<unsigned>{40005, 32771}));

    // Without a document only the application's commands can be given.
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    CMainFrame& leer = *fenster.MainFrame();
    // The toolbar at idle, a menu's entries as the menu opens.
    const auto berechnen = [&leer] {
        QMenu* menu = leer.Popup(3);
        // A menu brings its entries up to date when it is about to open. Without this signal the
        // entry would still show the state from an earlier moment.
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->data().toUInt() == 40005) return a->isEnabled();
        // The missing entry is reported as a failure of its own, because the false returned below
        // would satisfy the check that expects the entry to be disabled.
        ADD_FAILURE() << "no entry 40005";
        return false;
    };
    leer.UpdateBefehle();
    EXPECT_FALSE(leer.ToolBar()->Button(40005)->isEnabled());
    EXPECT_TRUE(leer.ToolBar()->Button(57601)->isEnabled());
    EXPECT_FALSE(berechnen());
    auto doc = std::make_unique<CKestrelDoc>();
    BaueStandardAnlage(*doc);
    fenster.AddDocument(std::move(doc));
    leer.UpdateBefehle();
    EXPECT_TRUE(leer.ToolBar()->Button(40005)->isEnabled());
    EXPECT_TRUE(berechnen());
}

// Once per run, with the offer program on: "Angebo&t erstellen" under
// "&Bearbeiten"; a second window does not add it again.
TEST_F(MainWindowTest, MenuAdjustedOnce) {
    // The mark belongs to the class and not to a window, so an earlier test may have set it. It is
    // cleared before the first round, and again at the end for the tests that follow.
    CMainFrame::ResetMenuAdjusted();
    CKestrelApp::WriteProfileInt("Global", "Quorvel", 1);
    auto angebote = [](CMainFrame& f) {
        int n = 0;
        // Each comparison adds 1 or 0, so n counts the offer entries and would also show one that
        // had been added twice.
        for (QAction* a : f.Popup(2)->actions()) n += a->data().toUInt() == kCmdAngebot;
        return n;
    };
    for (int runde = 0; runde < 2; ++runde) {
        CAppFenster fenster;
        ASSERT_TRUE(fenster.CreateMainFrame());
        auto doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        fenster.AddDocument(std::move(doc));
        EXPECT_TRUE(CMainFrame::MenuAdjusted());
        EXPECT_EQ(angebote(*fenster.MainFrame()), runde == 0 ? 1 : 0);
        EXPECT_EQ(fenster.MainFrame()->Popup(3)->actions().front()->data().toUInt(), 40005u);
    }
    CMainFrame::ResetMenuAdjusted();
}

// Two documents: activating one hides the cross-section table of the other.
TEST_F(MainWindowTest, ActivationHidesTheOtherDocumentsWindows) {
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    std::vector<CKestrelView*> views;
    for (int i = 0; i < 2; ++i) {
        auto doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        views.push_back(fenster.AddDocument(std::move(doc)));
    }
    CMainFrame& frame = *fenster.MainFrame();
    ShowActive(frame);
    // The list comes in the order of creation, Qt's default, so subs[0] is the frame of views[0]
    // and subs[1] that of views[1].
    const auto subs = frame.Area()->subWindowList();
    ASSERT_EQ(subs.size(), 2);
    frame.Area()->setActiveSubWindow(subs[0]);
    QApplication::processEvents();
    ASSERT_EQ(fenster.ActiveView(), views[0]);
    CErgebnisFenster& erste = views[0]->ErgebnisFenster();
    // The table is opened and filled by hand, so this case needs neither a calculation nor an
    // optimisation.
    erste.QTabOeffnen(0, 0.2, 0, 0);
    erste.QTabFuellen({}, {"Dh = 0.180 m\tVL -", "Dh = 0.200 m\tVL +"}, 1);
    ASSERT_NE(erste.QTab(), nullptr);
    EXPECT_TRUE(erste.QTab()->isVisible());

    frame.Area()->setActiveSubWindow(subs[1]);
    QApplication::processEvents();
    EXPECT_EQ(fenster.ActiveView(), views[1]);
    EXPECT_FALSE(erste.QTab()->isVisible());
    frame.Area()->setActiveSubWindow(subs[0]);
    QApplication::processEvents();
    EXPECT_TRUE(erste.QTab()->isVisible());
    // The addresses are compared, not the contents: both documents hold the same standard system,
    // so equal values would not show which one is the target.
    EXPECT_EQ(&CDocumentRegistry::Instance().FindTarget()->m_AufBau, &views[0]->Dokument().m_AufBau);
    SaveScreenshot(*erste.QTab(), "cross_section_table_in_the_main_window");
}

// An optimisation in the window ends with the cross-section table beside
// the sketch; closing it keeps the chosen size and calculates again.
TEST_F(MainWindowTest, OptimisationShowsTheCrossSectionTable) {
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    auto doc = std::make_unique<CKestrelDoc>();
    CKestrelDoc& d = *doc;
    BaueStandardAnlage(d);
    CKestrelView* view = fenster.AddDocument(std::move(doc));
    CMainFrame& frame = *fenster.MainFrame();
    frame.resize(1024, 740);
    ShowActive(frame);
    view->OnCommand(40005);
    // The optimisation is started on a system that has already been calculated. Its results stay
    // in the document, and the table shows one row for each.
    view->OnCommand(40014);
    QApplication::processEvents();
    ASSERT_FALSE(d.m_arrOptiErgebnisse.empty());
    CDlgQTab* table = view->ErgebnisFenster().QTab();
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(table->isVisible());
    EXPECT_EQ(table->Liste()->RowCount(), static_cast<int>(d.m_arrOptiErgebnisse.size()));
    SaveScreenshot(*table, "cross_section_table_after_optimisation");
    SaveScreenshot(frame, "main_window_after_optimisation");

    table->OnSchliessen(false);
    // Closing the table sets off further queued work, down to the new calculation, so the events
    // are run several times before the end state is checked.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(view->ErgebnisFenster().QTab(), nullptr);
    EXPECT_EQ(d.m_nOptimierung, 0);
    EXPECT_EQ(d.m_nBerechnet, 1);  // calculated again with the chosen size
}

// The measures of multiple occupancy: a click on another heat generator
// keeps the first one's choice and shows the second one's.
TEST_F(MainWindowTest, MeasuresSheetOfMultipleOccupancy) {
    // Both counts are held outside the sheet and are set before it is built, to match the three
    // floors of the structure below.
    SetOccupancyCount(3);
    SetHeatGeneratorsPerOccupancy(3);
    CAufBauE aufbau;
    aufbau.m_AnzBelegung.SetValue(3);
    for (int i = 0; i < 3; ++i) aufbau.m_BelegAnzWrz[static_cast<std::size_t>(i)].SetValue(3 - i);
    CShtMassnahme_MF sheet;
    COpti_M& m = sheet.Massnahmen();
    // The indices count from zero: (0, 0) is heat generator 1.1 and (1, 0) is 2.1. The flap is
    // merely offered for the first and already chosen for the second, so the two states can be
    // told apart after switching.
    m.Zellen(COpti_M::kAbgasklappe).At(0, 0) = COpti::kAnwendbar;
    m.Zellen(COpti_M::kAbgasklappe).At(1, 0) = COpti::kGewaehlt;
    m.Wert(COpti_M::kAufsatz) = COpti::kAnwendbar;
    sheet.Druck().SetAufbau(&aufbau);
    sheet.resize(760, 420);
    sheet.Open();
    QApplication::processEvents();
    auto titel = [&] { return qobject_cast<QLabel*>(ui::FindControl(&sheet.Druck(), 1311))->text().toStdString(); };
    EXPECT_EQ(titel(), "feuerstättenpezifische Maßnahmen (1.1)");
    EXPECT_EQ(qobject_cast<QPushButton*>(ui::FindControl(&sheet, 1))->text(), "&Lösung");
    ui::CQMTBitmapButton* klappe = sheet.Druck().Button(1494);
    ASSERT_NE(klappe, nullptr);
    EXPECT_TRUE(klappe->isEnabled());
    EXPECT_FALSE(sheet.Druck().Button(1482)->isEnabled());  // -1: not offered
    QTest::mouseClick(klappe, Qt::LeftButton);
    SaveScreenshot(sheet, "measures_sheet_multiple_occupancy");

    CBelegZelle zelle;
    // The cell is asked for with numbers from one, unlike the indices above: 2, 1 is heat
    // generator 2.1. The click then goes to the middle of its rectangle, clear of the borders.
    ASSERT_TRUE(aufbau.GetCellRect(zelle, 2, 1));
    sheet.Druck().OnKlick((zelle.left + zelle.right) / 2, (zelle.top + zelle.bottom) / 2);
    EXPECT_EQ(titel(), "feuerstättenpezifische Maßnahmen (2.1)");
    EXPECT_TRUE(klappe->Pressed());  // the second heat generator's choice
    EXPECT_EQ(m.Zellen(COpti_M::kAbgasklappe).Get(0, 0), COpti::kGewaehlt);  // the first one's kept
    sheet.Druck().OnKlick(-100, -100);  // outside every cell: nothing
    EXPECT_EQ(sheet.Druck().Belegung(), 2);
    sheet.close();
}

// The user data: "&Weiter" writes all ten keys, Cancel writes nothing.
TEST_F(MainWindowTest, UserDataDialog) {
    const std::string datei = (dir() / "Anwender.dat").string();
    CKestrelApp::WriteProfileString("Global", "AnwenderDAT", datei);
    CAppFenster fenster;
    ASSERT_TRUE(fenster.CreateMainFrame());
    // Cancel comes first because the file must not exist after it. In the other order the file
    // would be left over from "&Weiter".
    for (const bool weiter : {false, true}) {
        AnwenderDaten daten;
        daten.name1 = "Kaminbau Muster";
        // RunAnwenderDialog() returns only when the dialog has ended, so the steps inside it are
        // scheduled beforehand and run from the dialog's own event loop.
        QTimer::singleShot(50, [weiter] {
            CDlgAnwender* dialog = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<CDlgAnwender*>(w); d && d->isVisible()) dialog = d;
            if (!dialog) {
                ADD_FAILURE() << "no user data dialog";
                // If the dialog is not found, whatever modal window is open gets closed. Otherwise
                // the call that is waiting for it would never return.
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                return;
            }
            EXPECT_EQ(dialog->Edit(0)->text(), "Kaminbau Muster");
            // The fields do not follow the order of the keys in the file: field 5 is the telephone
            // number, while the key at index 5 is "FAX" and "TEL" comes at index 6.
            dialog->Edit(5)->setText("0123 4567");
            SaveScreenshot(*dialog, "user_data_dialog");
            if (weiter)
                dialog->EndWithResult();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(fenster.RunAnwenderDialog(daten), weiter);
        // The cached copy is dropped so that the reads below show what has really been written to
        // the disk.
        profile::ForgetCachedFiles();
        if (!weiter) {
            EXPECT_FALSE(std::filesystem::exists(datei));
            EXPECT_EQ(daten.tel, "");
            continue;
        }
        EXPECT_EQ(daten.tel, "0123 4567");
        EXPECT_EQ(profile::ReadString(datei, "Anwender", "TEL", "-"), "0123 4567");
        EXPECT_EQ(profile::ReadString(datei, "Anwender", "Name1", "-"), "Kaminbau Muster");
        const auto keys = profile::KeyNames(datei, "Anwender");
        EXPECT_EQ(keys, (std::vector<std::string>{"Name1", "Name2", "Name3", "Strasse", "PLZOrt", "FAX", "TEL", "Handy",
                                                  "eMail", "WWW"}));
    }
    // An automatic run asks no one.
    SetAutoModeFlag(1);
    AnwenderDaten daten;
    EXPECT_FALSE(fenster.RunAnwenderDialog(daten));
    // The flag holds for the whole process, and while it is set the dialog is refused, so it is
    // cleared for the tests that come after.
    SetAutoModeFlag(0);
}

TEST_F(MainWindowTest, HelpWithoutItsFileGivesAMessage) {
    // Removing a file that does not exist is no error here, so the test works whether or not the
    // help has been installed.
    std::filesystem::remove(CAppFenster::HilfeDatei());
    // The prompter records the message instead of showing it, so nothing waits for an answer and
    // the text can be checked. Its scope guard is declared after it and is therefore released
    // first.
    ScriptedPrompter prompter;
    ScopedPrompter scoped(prompter);
    CAppFenster fenster;
    fenster.ShowHelp(52, 1);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_NE(prompter.Requests()[0].text.find("BRX6130K.HTM"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::test
