// pramtolin: brings the trade edition's address table into the current layout.
//   pramtolin [--ini FILE] [AUTO]   FILE stands for the user's "TamoHANDEL.ini"
// The exit status is 0 when the table was converted or needs no conversion,
// else 1. "AUTO" runs the check and, when needed, the conversion without a
// window (as a click on "Weiter" would): the texts go to standard output, the
// errors to standard error. Without a display an interactive start says that
// it needs one and ends with 0.
#include "tools/converter/gui/PramtolinWindow.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>

namespace {

using namespace kestrel::pramtolin;

// The form without a window: its texts are written out once each.
class CKonsole : public IPramtolinWindow {
public:
    void SetFieldPos(int) override {}
    void SetRecordRange(int) override {}
    void SetRecordPos(int) override {}
    void SetCounter(const std::string&) override {}
    void SetMessageText(const std::string& text) override {
        if (text != m_last && !m_fehler) std::cout << text << "\n";
        m_last = text;
    }
    void EnableButton(bool) override {}
    void ShowWaitCursor(bool) override {}
    void ShowError(const std::string& text) override {
        std::cerr << "pramtolin: " << text << "\n";
        m_fehler = true;
    }
    void RequestExit() override {}

private:
    std::string m_last;
    bool m_fehler = false;
};

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(name); v && *v) return true;
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[]) {
    std::optional<std::filesystem::path> ini;
    bool automatic = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--ini") == 0 && i + 1 < argc) ini = argv[++i];
        else if (std::strcmp(argv[i], "AUTO") == 0) automatic = true;
    }
    const std::filesystem::path profile = FindTradeProfile(ini);
    if (automatic) {
        CKonsole konsole;
        CPramtolinView view(konsole, GetDatabaseRoot(profile));
        view.SetProfile(profile);
        view.OnInitialUpdate();
        if (view.ConversionNeeded()) view.OnWeiter();
        return view.Failed() ? 1 : 0;
    }
    if (!HasDisplay()) {
        std::cerr << "pramtolin: Ohne Bildschirm (DISPLAY) kann das Fenster nicht gezeigt werden; "
                     "ohne Fenster läuft \"pramtolin AUTO\".\n";
        return 0;
    }
    QApplication app(argc, argv);
    CPramtolinWindow window(GetDatabaseRoot(profile), nullptr, profile);
    window.show();
    app.exec();
    return window.View().Failed() ? 1 : 0;
}
