/*
 * Holds the decisions behind the bound controls as functions of their arguments, so the widgets
 * only gather state, ask and act on the answer. Menu and function keys both work from an item's
 * capability bits, and the text rules from its value kind. A refusal comes back as an empty menu,
 * an empty optional, false or an action of kind None. The only state kept is the Enter option,
 * read from the profile on first use.
 */
#include "ui/controls/ControlRules.h"

#include "foundation/app/KestrelApp.h"

#include <algorithm>
#include <charconv>

namespace kestrel::ui {

std::vector<MenuEntry> BuildItemMenu(unsigned caps, bool canUndo, const std::optional<EditMenuState>& edit) {
    // Only the six low bits count, so an item with nothing but the undo history bit gets no menu.
    if ((caps & 0x3F) == 0) return {};
    // Menu 106 as it stands in the resource; entries are taken out below in
    // the order of old, separators included.
    std::vector<MenuEntry> menu = {
        {ItemCmd::kPreset, "&Voreinstellung...\tF2"}, {ItemCmd::kProposal, "Vorschlag\tF3"},
        {ItemCmd::kChoice, "&Auswahl\tF4"},           {ItemCmd::kUnit, "&Maßeinheit...\tF5"},
        {},                                           {ItemCmd::kFreeInput, "&Eingabe\tF6"},
        {},                                           {ItemCmd::kHelp, "&Hilfe\tUmschalt+F1"},
        {},                                           {ItemCmd::kUndoHistory, "&Rückgängig...\tF7"},
    };
    auto find = [&](int command) {
        return std::find_if(menu.begin(), menu.end(), [&](const MenuEntry& e) { return e.command == command; });
    };
    // Takes the undo entry together with the separator before it; both are still the last two
    // entries here.
    if (!canUndo) menu.erase(menu.end() - 2, menu.end());
    // Counts the entries up to and including free input, so counter - 1 is always its index while
    // entries before it are removed.
    int counter = 6;
    for (const auto& [bit, command] : {std::pair{ItemBit::kPreset, ItemCmd::kPreset},
                                       std::pair{ItemBit::kProposal, ItemCmd::kProposal},
                                       std::pair{ItemBit::kChoice, ItemCmd::kChoice},
                                       std::pair{ItemBit::kUnit, ItemCmd::kUnit}}) {
        if ((caps & static_cast<unsigned>(bit)) == 0) {
            menu.erase(find(command));
            --counter;
        }
    }
    // None of the first four commands is left, so the menu would open with a separator.
    if (counter == 2) {
        menu.erase(menu.begin());
        counter = 1;
    }
    if ((caps & ItemBit::kFreeInput) == 0) {
        menu.erase(find(ItemCmd::kFreeInput));
        // Once free input is gone, the separator after it has moved to its index and goes too.
        // With only the help bit, the counter is 1, entry 0 is that separator, and the menu is
        // left with help alone.
        const auto separator = static_cast<std::size_t>(counter - 1);
        if (separator < menu.size() && menu[separator].command == 0) menu.erase(menu.begin() + static_cast<long>(separator));
    }
    if ((caps & ItemBit::kHelp) == 0) menu.erase(find(ItemCmd::kHelp));
    // These commands act on the text of the edit; their undo is separate from the item's undo
    // history above.
    if (edit) {
        const bool sel = edit->hasSelection;
        menu.push_back({});
        menu.push_back({ItemCmd::kEditUndo, "Rückgängig", edit->canUndo});
        menu.push_back({});
        menu.push_back({ItemCmd::kCut, "Ausschneiden", sel});
        menu.push_back({ItemCmd::kCopy, "Kopieren", sel});
        menu.push_back({ItemCmd::kPaste, "Einfügen", true});
        menu.push_back({ItemCmd::kClear, "Löschen", sel});
        menu.push_back({});
        menu.push_back({ItemCmd::kSelectAll, "Alles markieren", edit->hasText});
    }
    return menu;
}

FnKeyAction FunctionKeyAction(FnKey key, bool shiftHeld, unsigned caps, bool inputLocked, bool canUndo) {
    using K = FnKeyAction;
    // Must come before the shiftHeld test, or releasing Shift would be taken for a key pressed
    // with Shift and the flag would never be cleared.
    if (key == FnKey::Shift) return {K::ClearShift};
    if (shiftHeld) {
        // With Shift held only F1 does anything; without it, F1 does nothing.
        return key == FnKey::F1 && (caps & ItemBit::kHelp) ? FnKeyAction{K::Help} : FnKeyAction{};
    }
    auto command = [&](int bit, int id) { return (caps & static_cast<unsigned>(bit)) ? FnKeyAction{K::Command, id} : FnKeyAction{}; };
    switch (key) {
        case FnKey::F2: return command(ItemBit::kPreset, ItemCmd::kPreset);
        case FnKey::F3: return command(ItemBit::kProposal, ItemCmd::kProposal);
        case FnKey::F4: return command(ItemBit::kChoice, ItemCmd::kChoice);
        case FnKey::F5: return command(ItemBit::kUnit, ItemCmd::kUnit);
        case FnKey::F6: return inputLocked ? FnKeyAction{} : command(ItemBit::kFreeInput, ItemCmd::kFreeInput);
        // Depends on canUndo alone, not on a capability bit; F8 below needs neither.
        case FnKey::F7: return canUndo ? FnKeyAction{K::UndoHistory} : FnKeyAction{};
        case FnKey::F8: return {K::NextError};
        default: return {};
    }
}

bool AcceptsCharacter(unsigned kind, char32_t ch, char sep) {
    // Backspace arrives as a character and passes for every kind, even an unknown one.
    if (ch == U'\b') return true;
    const bool digit = ch >= U'0' && ch <= U'9';
    // The point is accepted next to the configured separator. The cast keeps a separator above 127
    // from turning into a huge code through sign extension.
    const bool point = ch == U'.' || ch == static_cast<unsigned char>(sep);
    switch (kind) {
        case 1: return digit || ch == U'-';
        case 2: return digit;
        case 4: return digit || point || ch == U'-';
        case 8: return digit || point;
        case 0xFFFF: return true;
        default: return false;
    }
}

// Empty text passes, and characters are not checked again. For a signed kind "-5" passes, while
// "5-" and "--5" fail.
bool ValidateNumberText(unsigned kind, std::string_view text, char sep) {
    if (kind == 0xFFFF) return true;
    if ((kind == 4 || kind == 8) && std::count(text.begin(), text.end(), sep) > 1) return false;
    if (kind == 1 || kind == 4) {
        const auto minus = std::count(text.begin(), text.end(), '-');
        if (minus > 1 || (minus == 1 && text.front() != '-')) return false;
    }
    return true;
}

std::optional<std::string> SpinStepText(std::string_view text, int code, double minimum, double maximum) {
    if (code != 0 && code != 1) return std::nullopt;
    long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    // The whole text must be one integer: "12,5" stops at the comma and gives nothing, as does a
    // number too large for long.
    if (ec != std::errc() || end != last || text.empty()) return std::nullopt;
    const long next = value + (code == 0 ? 1 : -1);
    // The limits are cut toward zero: with a maximum of 9.7, a step up from "9" gives nothing.
    if (next < static_cast<long>(minimum) || next > static_cast<long>(maximum)) return std::nullopt;
    return std::to_string(next);
}

// The order decides: a marked label stays blue even when it is in the error list.
ControlColour ChooseControlColour(bool isLabel, bool marked, bool inErrorList, bool isEdit, bool focused) {
    if (isLabel && marked) return ControlColour::MarkedBlue;
    if (inErrorList) return ControlColour::ErrorRed;
    if (isEdit && focused) return ControlColour::FocusCyan;
    return ControlColour::Default;
}

bool EnterMovesOn(bool option, bool altDown, bool mouseDown, int focusedId) {
    return option && !altDown && !mouseDown && focusedId != 1;
}

std::string PromptLineText(std::string_view text) {
    std::string line(text);
    // Replaces one for one, so a carriage return with line feed becomes two blanks.
    std::replace_if(line.begin(), line.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return line;
}

int PromptFontHeight(int screenHeight) {
    const long long n = -12LL * screenHeight;
    // Half the divisor is added away from zero because integer division cuts toward it. A height
    // of 1080 gives -12960, then -13344 / 768, which is -17.
    return static_cast<int>((n >= 0 ? n + 384 : n - 384) / 768);
}

// Keeps 4 pixels free on every side. A 200 by 100 client with one row of tabs 20 high on top gives
// x 4, y 24, width 192, height 72; with the tabs below, only y changes, to 4. Nothing is clamped,
// so a very small client gives negative sizes.
Rect FitIntoTab(const Rect& client, int itemWidth, int itemHeight, int rows, bool vertical, bool rightOrBottom) {
    if (vertical) {
        return {rightOrBottom ? 4 : rows * itemWidth + 4, 4, client.width - rows * itemWidth - 8, client.height - 8};
    }
    return {4, rightOrBottom ? 4 : rows * itemHeight + 4, client.width - 8, client.height - rows * itemHeight - 8};
}

std::optional<unsigned short> UnitKeyAfterChoice(unsigned short key, int selectedIndex) {
    // A larger index would spill into the high byte, which has to survive: key 0x0302 with index 5
    // gives 0x0305.
    if (selectedIndex < 0 || selectedIndex > 0xFF) return std::nullopt;
    return static_cast<unsigned short>((key & 0xFF00) | selectedIndex);
}

namespace {
std::optional<bool>& EnterOption() {
    static std::optional<bool> option;
    return option;
}
}  // namespace

bool EnterMovesOnOption() {
    auto& option = EnterOption();
    // Only the value 1 turns the option on.
    if (!option) option = CKestrelApp::GetProfileInt("Global", "Bedienung", 0) == 1;
    return *option;
}

// Changes the kept value only. Called before the first query, it also means the profile is not
// read.
void SetEnterMovesOnOption(bool on) { EnterOption() = on; }

}  // namespace kestrel::ui
