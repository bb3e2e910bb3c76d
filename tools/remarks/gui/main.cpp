// ramsovik: installs delivered remark texts into the remarks table BEMERKUN.
//   ramsovik [AUTO] [>S"source"] [>T"target"] [BUILDINDEX]
// The exit status is 0 when the run succeeded (or nothing was run), else 1.
// "AUTO" runs without a window: the log goes to standard output, the final
// message to standard output (success) or standard error (failure); no box
// waits for a click. Without a display an interactive start says that it
// needs one and ends with 0.
#include "tools/remarks/gui/RemarksWindow.h"

#include <QApplication>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

using namespace kestrel::ramsovik;

// The dialog's window without a window: what it shows is written out, its
// posted commands run in order until it ends.
class CKonsole : public IRemarksWindow {
public:
    void Log(const std::string& line) override { std::cout << line << "\n"; }
    void SetButtonText(const std::string&) override {}
    void HideCloseButton() override {}
    void SetTitle(const std::string&) override {}
    void SetFolderText(const std::string&) override {}
    void ShowMessage(const std::string& text, bool error) override {
        (error ? std::cerr : std::cout) << (error ? "ramsovik: " : "") << text << "\n";
    }
    void EndDialog(int result) override { m_result = result; }
    void PostCommand(int id) override { m_pending.push_back(id); }

    int Run(CRemarksDlg& dialog) {
        if (!dialog.OnInitDialog()) return 1;
        dialog.OnShowWindow();
        while (m_result < 0 && !m_pending.empty()) {
            const int id = m_pending.front();
            m_pending.pop_front();
            dialog.OnCommand(id);
        }
        return dialog.LastResult().ok && m_result != CRemarksDlg::kIdCancel ? 0 : 1;
    }

private:
    std::deque<int> m_pending;
    int m_result = -1;
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    const RamsovikCommandLine commandLine = ParseRamsovikCommandLine(line);
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    if (commandLine.automatic) {
        CKonsole konsole;
        CRemarksDlg dialog(konsole, commandLine, folder);
        return konsole.Run(dialog);
    }
    if (!HasDisplay()) {
        std::cerr << "ramsovik: Ohne Bildschirm (DISPLAY) kann das Fenster nicht gezeigt werden; "
                     "ohne Fenster läuft \"ramsovik AUTO\".\n";
        return 0;
    }
    QApplication app(argc, argv);
    CRemarksWindow window(commandLine, folder);
    if (!window.Initialise()) return 1;
    window.exec();
    return window.Logic().LastResult().ok ? 0 : 1;
}
