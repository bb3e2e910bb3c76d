#include "gui/Programm.h"

#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/MainFrame.h"
#include "app/doc/KestrelDoc.h"
#include "app/modus/Befehlszeile.h"
#include "app/modus/StartModi.h"
#include "app/start/Fensterlos.h"
#include "app/start/ProgramFolderSetup.h"
#include "foundation/app/HeadlessPrompter.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "output/print/DocAusgabe.h"
#include "output/print/DruckBefehle.h"
#include "platform/profile/ProgramFolder.h"
#include "ui/controls/QtSeams.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrel {

namespace {

constexpr const char* kOhneBildschirm =
    "brx6130k: Ohne Bildschirm (DISPLAY) kann das Programmfenster nicht gezeigt werden; "
    "ohne Fenster laufen nur die automatischen Betriebsarten.\n";

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

// A program folder without its profile is new: it gets the shipped files it lacks.
bool prepareProgramFolder() {
    const fs::path& folder = profile::ProgramFolder();
    std::error_code ec;
    if (fs::exists(profile::FindNoCase(folder, profile::kMainProfileName), ec)) return true;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const auto data = ec ? std::nullopt : InstalledDataFolder(exe);
    if (!data) {
        std::cerr << "brx6130k: Im Programmordner " << folder.string()
                  << " fehlt das Profil, und die mitgelieferten Daten sind nicht zu finden.\n";
        return false;
    }
    if (const std::string problem = FillProgramFolder(folder, *data); !problem.empty()) {
        std::cerr << "brx6130k: " << problem << "\n";
        return false;
    }
    return true;
}

}  // namespace

StartArt BestimmeStartArt(const StartCommandLine& cmd, bool display) {
    const bool druck = cmd.shell == ShellCommand::FilePrint || cmd.shell == ShellCommand::FilePrintTo;
    CStartAuftrag probe;
    const bool auftrag = cmd.text.starts_with("AUTO") || ScanCommandTags(DropOpeningCharacter(cmd.text), probe);
    StartArt art;
    // A job in its debug mode shows its window and asks through boxes.
    art.automatisch = druck || (auftrag && probe.m_nDebug == 0);
    art.fenster = display && !druck;
    return art;
}

bool LadeQtUebersetzung(QCoreApplication& app) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    translator->setParent(&app);  // the application keeps it
    return QCoreApplication::installTranslator(translator.release());
}

void ProgrammEnde() {
    // exit(), not quit(): quit() asks every window first, and a tool window
    // of the view that keeps itself open would hold the program.
    QCoreApplication::exit(0);
}

int RunProgramm(int argc, char** argv) {
    const StartCommandLine cmdLine = ParseStartCommandLine(argc, argv);
    if (!prepareProgramFolder()) return 2;

    const StartArt art = BestimmeStartArt(cmdLine, hasDisplay());
    // A project to look at needs the window: without one the start says so.
    if (!art.fenster && !art.automatisch && cmdLine.shell == ShellCommand::FileOpen) {
        std::cerr << kOhneBildschirm;
        return 0;
    }
    if (!art.fenster && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    // Qt gives the C library the user's locale; its number formatting and
    // reading must keep the point, so that files, exchanges and what is
    // parsed never depend on it. What the user reads takes the separator
    // from the regional settings on its own.
    std::setlocale(LC_NUMERIC, "C");
    RaeumeMailOrdnerAuf();  // what a crash while mailing left
    LadeQtUebersetzung(qtApp);

    // The user at the window reads every message in a box; a run on its own writes them to stderr.
    HeadlessPrompter headless(std::cerr);
    ui::CQtPrompter boxen;
    ui::CGuiThreadPrompter boxenAmFenster(boxen);
    const bool mitBoxen = art.fenster && !art.automatisch;
    ScopedPrompter scopedPrompter(mitBoxen ? static_cast<IPrompter&>(boxenAmFenster) : headless);

    CDatenbank db;
    CFensterlos fensterlos;
    CAppFenster fenster;
    CStartModi modes;
    CKestrelAppInstance app(art.fenster ? static_cast<IAppFenster&>(fenster) : fensterlos, modes, db);
    app.SetCommandLine(cmdLine);
    modes.m_Dienste.oeffnen = [](CKestrelDoc& doc, const std::string& path) { return doc.OnOpenDocument(path); };
    modes.m_Dienste.drucken = [&app](CKestrelDoc& doc, const std::string& datei) {
        if (DruckeInDatei(doc, datei, app.m_strFormat)) return true;
        std::cerr << "brx6130k: Der Nachweis konnte nicht nach " << datei << " geschrieben werden.\n";
        return false;
    };
    fensterlos.m_fnDrucken = [&cmdLine](CKestrelDoc& doc, const std::string& printer) {
        std::string ziel;
        if (const std::string problem = DruckeOhneFenster(doc, printer, cmdLine.fileName, ziel); !problem.empty()) {
            std::cerr << "brx6130k: " << problem << "\n";
            return false;
        }
        if (fs::path(ziel).extension() == ".pdf")
            std::cout << "Kein Drucker eingerichtet: der Nachweis steht in " << ziel << "\n";
        else
            std::cout << "Der Nachweis wurde gedruckt (" << (ziel.empty() ? "Standarddrucker" : ziel) << ").\n";
        return true;
    };
    // "AUTO" and the job tags also arrive as the file to open: only a file
    // that is there is a project to show.
    std::error_code ec;
    fenster.SetZeigtDateiStart(cmdLine.shell == ShellCommand::FileOpen && !cmdLine.text.starts_with("AUTO") &&
                               fs::exists(cmdLine.fileName, ec));
    CGuiPageFactory pages;
    if (art.fenster) {
        SetPageFactory(&pages);
        SetDateiWahl(&fenster);
    }
    const struct Aufraeumen {
        ~Aufraeumen() {
            SetPageFactory(nullptr);
            SetDateiWahl(nullptr);
        }
    } aufraeumen;
    fenster.SetAppZiel([&app](unsigned command) {
        if (command == 57600) app.OnFileNew();
        else if (command == 57601) app.OnFileOpen();
        else if (command == kCmdVoreinstellung) app.OnVoreinstellung();
        else if (command == kCmdAnwender) app.OnAnwender();
        else if (command == kCmdOrte) app.OnOrte();
        // Context help (Shift+F1) has its own topic; the other help commands show the contents.
        else if (command == 57669) app.WinHelp(65536 + command, 1);
        else if (command == kCmdHilfeSeite || (command >= 57666 && command <= 57671)) app.WinHelp(0, 1);
    });

    if (!app.InitInstance()) {
        if (app.ExitCode() == 0 && !art.fenster) std::cerr << kOhneBildschirm;
        // The shell command's and the window's failures have no message of their own yet.
        else if (!mitBoxen && (app.ExitCode() == 4 || app.ExitCode() == 5))
            std::cerr << "brx6130k: " << app.FailureText() << "\n";
        app.ExitInstance();
        return app.ExitCode();
    }
    // The main window, when it was shown, runs until the user closes it; an
    // automatic mode has ended within the start-up. Every other window and
    // the program end with the main window.
    if (art.fenster && fenster.MainFrame() && fenster.MainFrame()->isVisible()) {
        pages.SetParent(fenster.MainFrame());
        fenster.MainFrame()->geschlossen = ProgrammEnde;
        qtApp.exec();
    }
    return app.ExitInstance();
}

}  // namespace kestrel
