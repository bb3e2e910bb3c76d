/*
 * Supplies the tables and rules behind the main window's bars without touching a widget: which
 * buttons stand in which order, how wide they may be, which keys become shortcuts, and what the
 * printer menu shows. The toolbar entries are made from one fixed table, with texts from the
 * string table; printers and the offer switch are read from the profile at each call.
 */
#include "gui/MainFrameLogik.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>

namespace kestrel {

namespace {

// In the order of the bar. The offer command must stay last, since a bar without the offer drops
// the final entry. The size is written out: with too few values the rest would silently be 0.
constexpr std::array<unsigned, 25> kTabelle{57600, 57601, 57603, 1,     40005, 40014, 1,     40006, 40001,
                                            32777, 1,     32783, 40007, 1,     40004, 40003, 1,     40041,
                                            1,     40018, 40019, 1,     57612, 57669, 40017};
constexpr unsigned kErsterText = 10399;

}  // namespace

bool AngebotAktiv() { return CKestrelApp::GetProfileInt("Quorvel", "Quorvel", 0) != 0; }

std::vector<ToolEintrag> StandardToolbarEintraege(bool angebot) {
    std::vector<ToolEintrag> out;
    const std::size_t used = angebot ? kTabelle.size() : kTabelle.size() - 1;
    unsigned text = kErsterText;
    for (std::size_t i = 0; i < used; ++i) {
        ToolEintrag e;
        e.command = kTabelle[i];
        if (e.command != kToolSeparator) {
            // Texts are numbered without gaps and separators use none: 57600 gets 10399, 57601
            // gets 10400. A button inserted in the table shifts the texts of those after it.
            e.text = LoadString(text++);
            e.dropDown = e.command == kCmdDruckenStandard;
        }
        out.push_back(std::move(e));
    }
    return out;
}

// Separators count in the index, so 40005 is at 4. A separator itself gives -1, as it occurs more
// than once.
int FindButtonIndex(unsigned command) {
    const auto it = std::find(kTabelle.begin(), kTabelle.end(), command);
    return command == kToolSeparator || it == kTabelle.end() ? -1 : static_cast<int>(it - kTabelle.begin());
}

ButtonBreite ToolbarButtonBreite(int screenWidth, int buttons, int entries) {
    ButtonBreite b;
    // For 1920 pixels, 17 buttons and 24 entries: 112 + 17 - 24 = 105, so each separator costs
    // every button one pixel. The minimum is capped at w and cannot exceed the maximum.
    b.w = (buttons > 0 ? screenWidth / buttons : 0) + buttons - entries;
    b.min = std::min(b.w, 50);
    b.max = b.w;
    return b;
}

std::array<bool, 2> DruckerMenuAktiv() {
    return {!CKestrelApp::GetProfileString("LuL", "Drucker1", "").empty(),
            !CKestrelApp::GetProfileString("LuL", "Drucker2", "").empty()};
}

std::string ToolbarBild(unsigned command) { return "TB" + std::to_string(command); }

// The order decides between equal keys: F1 stands twice, and 32773 comes before 57670.
const std::vector<Tastenkuerzel>& TastenkuerzelTabelle() {
    static const std::vector<Tastenkuerzel> t{
        {"Ctrl+A", 32777},         {"Ctrl+B", 40007},        {"Ctrl+E", 40005},      {"Ctrl+G", 40001},
        {"Ctrl+I", 32780},         {"Ctrl+K", 40003},        {"Ctrl+L", 40004},      {"Ctrl+M", 40006},
        {"Ctrl+N", 57600},         {"Ctrl+O", 57601},        {"Ctrl+P", 40009},      {"Ctrl+Q", 40014},
        {"Ctrl+R", 32783},         {"Ctrl+S", 57603},        {"Ctrl+T", 32785},      {"Ctrl+U", 40010},
        {"Alt+Backspace", 57643},  {"Shift+Del", 57635},     {"F1", 32773},          {"Shift+F1", 32773},
        {"F6", 57680},             {"Shift+F6", 57681},      {"Ctrl+Ins", 57634},    {"Shift+Ins", 57637},
        {"Ctrl+Tab", 57680},       {"Ctrl+Shift+Tab", 57680}, {"Ctrl+W", 32771},     {"Ctrl+Y", 40019},
        {"Ctrl+Z", 40018},         {"F1", 57670},            {"Shift+F1", 57669},
    };
    return t;
}

std::vector<Tastenkuerzel> WirksameTastenkuerzel() {
    std::vector<Tastenkuerzel> out;
    std::vector<std::string_view> belegt;
    for (const auto& k : TastenkuerzelTabelle()) {
        if (std::find(belegt.begin(), belegt.end(), k.taste) != belegt.end()) continue;
        // Noted before the test below, so a key whose first entry is left out is not given to a
        // later one.
        belegt.emplace_back(k.taste);
        const bool widget = k.command == 57634 || k.command == 57635 || k.command == 57637 || k.command == 57643 ||
                            k.command == 57680 || k.command == 57681;
        if (!widget) out.push_back(k);
    }
    return out;
}

std::array<std::string, 2> DruckerMenuTexte() {
    // Index 0 is Drucker1, as in DruckerMenuAktiv; the menu pairs both arrays by position.
    std::array<std::string, 2> out{"undefiniert", "undefiniert"};
    if (auto n = CKestrelApp::GetProfileString("LuL", "Drucker1", ""); !n.empty()) out[0] = n;
    if (auto n = CKestrelApp::GetProfileString("LuL", "Drucker2", ""); !n.empty()) out[1] = n;
    return out;
}

}  // namespace kestrel
