// ramsovik: installs delivered remark texts into the remarks table BEMERKUN.
//   ramsovik [AUTO] [>S"source"] [>T"target"] [BUILDINDEX]
// The exit status is 0 when the run succeeded (or nothing was run), else 1.
#include "tools/remarks/gui/RemarksWindow.h"

#include <QApplication>

#include <filesystem>
#include <string>

int main(int argc, char* argv[]) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) line += ' ';
        line += argv[i];
    }
    QApplication app(argc, argv);
    using namespace kestrel::ramsovik;
    std::error_code ec;
    CRemarksWindow window(ParseRamsovikCommandLine(line), std::filesystem::current_path(ec));
    if (!window.Initialise()) return 1;
    window.exec();
    return window.Logic().LastResult().ok ? 0 : 1;
}
