#pragma once
// What the start-up asks of the windows and of the framework.
//
// The start-up sequence (KestrelAppInstance.h) runs without a toolkit: the
// opening window, the main window, the start dialog, the user data dialog,
// the file-open dialog and the help viewer are reached through IAppFenster.
// The user interface implements it with real windows; tests and the program
// without its windows use fakes.

#include "app/start/StartValues.h"

#include <functional>
#include <optional>
#include <string>

namespace kestrel {

class CKestrelDoc;

// Show commands of the main window.
enum class ShowCommand { Hide, Show, ShowMaximized };

// The opening window. It owns itself: it closes on its own and then calls
// the end report it was given, after which nobody may touch it.
class ISplashWindow {
public:
    virtual ~ISplashWindow() = default;
    virtual void BringToTop() = 0;
};

// The file-open dialog's set-up.
struct FileOpenRequest {
    std::string initialName;  // folder + "*.qv?"
    std::string defaultExt;   // "qv1,qv3"
    std::string filter;       // string 1338
};

// Results of the start dialog (template 1547); anything else is a cancel.
namespace StartWahl {
inline constexpr int kLetztesProjekt = 1011;
inline constexpr int kProjektOeffnen = 1012;
inline constexpr int kNeueAnlage = 1015;
inline constexpr int kDiagnose = 1016;
}  // namespace StartWahl

class IAppFenster {
public:
    virtual ~IAppFenster() = default;

    // Width of the screen in pixels.
    virtual int ScreenWidth() = 0;
    // Opens the opening window modeless; onEnd is called when it has gone.
    // Null when none can be shown.
    virtual ISplashWindow* ShowSplash(std::function<void()> onEnd) = 0;
    // The main window, hidden; false when it cannot be made.
    virtual bool CreateMainFrame() = 0;
    // Shows the main window; false when no window can be shown (the start ends).
    virtual bool ShowMainFrame(ShowCommand command) = 0;
    // The framework's new-file command: a new document with its frame and
    // view; null when none could be made.
    virtual CKestrelDoc* CreateNewDocument() = 0;
    // Opens a project file in a new frame; null when it could not be opened.
    virtual CKestrelDoc* OpenDocumentFile(const std::string& path) = 0;
    // Prints an open document (to the named printer, or the default one).
    virtual bool PrintDocument(CKestrelDoc& document, const std::string& printer) = 0;
    // The start dialog, modal; its result.
    virtual int RunStartDialog() = 0;
    // The user data dialog, modal, on the ten texts; true on OK (the dialog
    // has then written them to the user data file).
    virtual bool RunAnwenderDialog(AnwenderDaten& daten) = 0;
    // The file-open dialog; the chosen path, none on cancel.
    virtual std::optional<std::string> RunFileOpenDialog(const FileOpenRequest& request) = 0;
    // Shows help topic of the help file, command passed on as it came.
    virtual void ShowHelp(int topic, unsigned command) = 0;
};

}  // namespace kestrel
