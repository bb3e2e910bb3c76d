// brx6130k: the main program.
//
// Finds the program folder (filling a new one from the shipped data), picks
// the offscreen platform when there is no display and no window to show,
// then runs the application object's start-up. The program has no windows
// yet: an automatic mode runs to its end within the start-up, and any other
// start says that the window is missing and ends.
//
// Exit status: 0 a run that went through; 1 an unexpected fault; 2 the
// program folder cannot be prepared or its profile is damaged; 3 a master
// table is missing; 4 the main window cannot be made; 5 the file of the
// shell command cannot be opened or printed.

#include "app/modus/StartModi.h"
#include "app/start/Fensterlos.h"
#include "app/start/KestrelAppInstance.h"
#include "app/start/ProgramFolderSetup.h"
#include "foundation/app/HeadlessPrompter.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"

#include <QGuiApplication>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;
using namespace kestrel;

namespace {

// The main window arrives with the user interface.
constexpr bool kHasMainWindow = false;

bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return false;
}

bool hidesWindow(const StartCommandLine& cmd) {
    return !kHasMainWindow || cmd.shell == ShellCommand::FilePrint || cmd.shell == ShellCommand::FilePrintTo;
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

    if (!hasDisplay() && hidesWindow(cmdLine) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qtApp(argc, argv);

    HeadlessPrompter prompter(std::cerr);
    ScopedPrompter scopedPrompter(prompter);
    CDatenbank db;
    CFensterlos fenster;
    CStartModi modes;
    CKestrelAppInstance app(fenster, modes, db);
    app.SetCommandLine(cmdLine);

    if (!app.InitInstance()) {
        if (app.ExitCode() == 0)
            std::cerr << "brx6130k: Das Programmfenster ist noch nicht Teil des Programms; "
                         "ohne Fenster laufen nur die automatischen Betriebsarten.\n";
        app.ExitInstance();
        return app.ExitCode();
    }
    return app.ExitInstance();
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
