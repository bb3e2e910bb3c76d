// pramtolin: brings the trade edition's address table into the current layout.
//   pramtolin [--ini FILE]   FILE stands for the user's "TamoHANDEL.ini"
#include "tools/converter/gui/PramtolinWindow.h"

#include <QApplication>

#include <cstring>
#include <optional>

int main(int argc, char* argv[]) {
    std::optional<std::filesystem::path> ini;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--ini") == 0) ini = argv[i + 1];
    }
    QApplication app(argc, argv);
    using namespace kestrel::pramtolin;
    CPramtolinWindow window(GetDatabaseRoot(FindTradeProfile(ini)));
    window.show();
    app.exec();
    return window.View().Failed() ? 1 : 0;
}
