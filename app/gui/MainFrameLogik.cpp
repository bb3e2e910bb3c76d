/*
 * Works out the data behind the toolbar and the printer menu without touching a window. One
 * command table fixes the order of the buttons, so the entries built from it and the index looked
 * up in it agree. Profile entries tell whether the offer program is set up and what the printers
 * are called.
 */
#include "app/gui/MainFrameLogik.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>

namespace kestrel {

namespace {

constexpr std::array<unsigned, 25> kTabelle{57600, 57601, 57603, 1,     40005, 40014, 1,     40006, 40001,
                                            32777, 1,     32783, 40007, 1,     40004, 40003, 1,     40041,
                                            1,     40018, 40019, 1,     57612, 57669, 40017};
constexpr unsigned kErsterText = 10399;

}  // namespace

bool AngebotAktiv() { return CKestrelApp::GetProfileInt("Quorvel", "Quorvel", 0) != 0; }

std::vector<ToolEintrag> StandardToolbarEintraege(bool angebot) {
    std::vector<ToolEintrag> out;
    const std::size_t used = angebot ? kTabelle.size() : kTabelle.size() - 1;
    // Text ids run on from 10399 and separators use none, so a command inserted midway shifts the
    // text of each later button.
    unsigned text = kErsterText;
    for (std::size_t i = 0; i < used; ++i) {
        ToolEintrag e;
        e.command = kTabelle[i];
        if (e.command != kToolSeparator) {
            e.text = LoadString(text++);
            e.dropDown = e.command == kCmdDruckenStandard;
        }
        out.push_back(std::move(e));
    }
    return out;
}

int FindButtonIndex(unsigned command) {
    const auto it = std::find(kTabelle.begin(), kTabelle.end(), command);
    // Positions count from 0 over the whole table, so 40005 gives 4; kToolSeparator gives -1, as
    // it names no single button.
    return command == kToolSeparator || it == kTabelle.end() ? -1 : static_cast<int>(it - kTabelle.begin());
}

ButtonBreite ToolbarButtonBreite(int screenWidth, int buttons, int entries) {
    ButtonBreite b;
    // Integer division: 1920 wide with 25 buttons and 25 entries gives 76 + 25 - 25 = 76, and min
    // is then capped at 50.
    b.w = (buttons > 0 ? screenWidth / buttons : 0) + buttons - entries;
    b.min = std::min(b.w, 50);
    b.max = b.w;
    return b;
}

std::array<std::string, 2> DruckerMenuTexte() {
    std::array<std::string, 2> out{"undefiniert", "undefiniert"};
    if (auto n = CKestrelApp::GetProfileString("LuL", "Drucker1", ""); !n.empty()) out[0] = n;
    if (auto n = CKestrelApp::GetProfileString("LuL", "Drucker2", ""); !n.empty()) out[1] = n;
    return out;
}

}  // namespace kestrel
