// brx6130k: the main program.
//
// Finds the program folder (filling a new one from the shipped data), then
// runs the application object's start-up. With a display (or a platform
// chosen through QT_QPA_PLATFORM) the real windows are used: the opening
// window, the start dialog and the main window, which runs until it is
// closed; an automatic mode runs to its end within the start-up and shows no
// window. Without a display the program runs windowless on the offscreen
// platform: the automatic modes work, an interactive start says that it
// needs a display and ends.
//
// Exit status: 0 a run that went through; 1 an unexpected fault; 2 the
// program folder cannot be prepared or its profile is damaged; 3 a master
// table is missing; 4 the main window cannot be made; 5 the file of the
// shell command cannot be opened or printed.

#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/MainFrame.h"
#include "app/modus/StartModi.h"
#include "app/start/Fensterlos.h"
#include "app/start/KestrelAppInstance.h"
#include "app/start/ProgramFolderSetup.h"
#include "foundation/app/HeadlessPrompter.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;
using namespace kestrel;

namespace {

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

bool hidesWindow(const StartCommandLine& cmd) {
    return cmd.shell == ShellCommand::FilePrint || cmd.shell == ShellCommand::FilePrintTo;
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

int run(int argc, char** argv) {
    const StartCommandLine cmdLine = ParseStartCommandLine(argc, argv);
    if (!prepareProgramFolder()) return 2;

    const bool windows = hasDisplay() && !hidesWindow(cmdLine);
    if (!windows && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);

    HeadlessPrompter prompter(std::cerr);
    ScopedPrompter scopedPrompter(prompter);
    CDatenbank db;
    CFensterlos fensterlos;
    CAppFenster fenster;
    CStartModi modes;
    CKestrelAppInstance app(windows ? static_cast<IAppFenster&>(fenster) : fensterlos, modes, db);
    app.SetCommandLine(cmdLine);
    // "AUTO" and the job tags also arrive as the file to open: only a file
    // that is there is a project to show.
    std::error_code ec;
    fenster.SetZeigtDateiStart(cmdLine.shell == ShellCommand::FileOpen && !cmdLine.text.starts_with("AUTO") &&
                               fs::is_regular_file(cmdLine.fileName, ec));
    CGuiPageFactory pages;
    if (windows) SetPageFactory(&pages);
    fenster.SetAppZiel([&app](unsigned command) {
        if (command == 57600) app.OnFileNew();
        else if (command == 57601) app.OnFileOpen();
        else if (command == kCmdVoreinstellung) app.OnVoreinstellung();
        else if (command == kCmdAnwender) app.OnAnwender();
        // Context help (Shift+F1) has its own topic; the other help commands show the contents.
        else if (command == 57669) app.WinHelp(65536 + command, 1);
        else if (command == kCmdHilfeSeite || (command >= 57666 && command <= 57671)) app.WinHelp(0, 1);
    });

    if (!app.InitInstance()) {
        if (app.ExitCode() == 0 && !windows)
            std::cerr << "brx6130k: Ohne Bildschirm (DISPLAY) kann das Programmfenster nicht gezeigt werden; "
                         "ohne Fenster laufen nur die automatischen Betriebsarten.\n";
        app.ExitInstance();
        SetPageFactory(nullptr);
        return app.ExitCode();
    }
    // The main window, when it was shown, runs until the user closes it; an
    // automatic mode has ended within the start-up.
    if (windows && fenster.MainFrame() && fenster.MainFrame()->isVisible()) {
        pages.SetParent(fenster.MainFrame());
        QApplication::setQuitOnLastWindowClosed(true);
        qtApp.exec();
    }
    const int status = app.ExitInstance();
    SetPageFactory(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "brx6130k: " << e.what() << "\n";
        return 1;
    }
}
