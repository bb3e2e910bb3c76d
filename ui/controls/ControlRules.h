#pragma once
// The rules of the bound controls and the dialog base that need no window:
// which item commands a context menu offers, what a function key does, which
// characters a value kind accepts, the format check of number texts, the spin
// step, the colours of the controls, the prompt line and the placement in a
// tab control. The widgets stay thin around them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::ui {

// Commands of the item menu (menu 106) and the edit commands added to it.
namespace ItemCmd {
inline constexpr int kPreset = 32772;
inline constexpr int kHelp = 32773;
inline constexpr int kProposal = 32775;
inline constexpr int kUnit = 32776;
inline constexpr int kFreeInput = 32779;
inline constexpr int kChoice = 32781;
inline constexpr int kUndoHistory = 40002;
inline constexpr int kEditUndo = 199;
inline constexpr int kCut = 768;
inline constexpr int kCopy = 769;
inline constexpr int kPaste = 770;
inline constexpr int kClear = 771;
inline constexpr int kSelectAll = 1063;
}  // namespace ItemCmd

// The command bits of CDlgItem::DoItemCommand; 0x40 is the undo history.
namespace ItemBit {
inline constexpr int kProposal = 0x01;
inline constexpr int kPreset = 0x02;
inline constexpr int kUnit = 0x04;
inline constexpr int kHelp = 0x08;
inline constexpr int kFreeInput = 0x10;
inline constexpr int kChoice = 0x20;
inline constexpr int kUndoHistory = 0x40;
}  // namespace ItemBit

struct MenuEntry {
    int command = 0;  // 0: a separator
    std::string text;
    bool enabled = true;
    bool operator==(const MenuEntry&) const = default;
};

// What the edit part of a parsed edit's menu needs to know.
struct EditMenuState {
    bool canUndo = false;
    bool hasSelection = false;
    bool hasText = false;
};

// The context menu of an item with these capability bits; edit commands are
// added for a parsed edit. Empty when the item has no capability bit (the
// controls then show no menu).
std::vector<MenuEntry> BuildItemMenu(unsigned capabilities, bool canUndo,
                                     const std::optional<EditMenuState>& edit = std::nullopt);

// Function keys, acted on at key-up.
enum class FnKey { F1, F2, F3, F4, F5, F6, F7, F8, Shift, Other };

struct FnKeyAction {
    enum Kind { None, ClearShift, Command, Help, UndoHistory, NextError } kind = None;
    int command = 0;  // for Command: the menu command sent to the control
};

FnKeyAction FunctionKeyAction(FnKey key, bool shiftHeld, unsigned capabilities, bool inputLocked,
                              bool canUndo);

// Value kinds of the parsed edit.
bool AcceptsCharacter(unsigned kind, char32_t ch, char decimalSeparator);
// The format check on leaving: at most one separator (decimal kinds), at most
// one minus and only in front (signed kinds). Ranges are not checked here.
bool ValidateNumberText(unsigned kind, std::string_view text, char decimalSeparator);

// One spin step (code 0 up, 1 down) of an integer text within the limits cut
// to integers; nothing when the text is no integer or the step leaves them.
std::optional<std::string> SpinStepText(std::string_view text, int code, double minimum, double maximum);

// Colours of the dialog base: a marked label blue, a field in the error list
// red (also when focused), the focused edit cyan.
enum class ControlColour { Default, MarkedBlue, ErrorRed, FocusCyan };
ControlColour ChooseControlColour(bool isLabel, bool marked, bool inErrorList, bool isEdit, bool focused);

// Enter in a dialog: moves on to the next field instead of ending it when the
// option is on, neither Alt nor the left button is down and the focus is not
// on the control with id 1.
bool EnterMovesOn(bool option, bool altDown, bool mouseDown, int focusedId);

// The prompt line: tabs and line breaks become blanks.
std::string PromptLineText(std::string_view text);
// Its font height: −12 scaled by the screen height over 768, rounded as an
// integer multiply-divide.
int PromptFontHeight(int screenHeight);

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};
// Where a dialog sits in its tab control: the client rectangle less the rows
// of tabs (of the given item size) on the side they are on.
Rect FitIntoTab(const Rect& client, int itemWidth, int itemHeight, int rows, bool verticalTabs,
                bool tabsRightOrBottom);

// The unit key after OK in the unit choice: the low byte replaced by the
// chosen index; nothing without a choice (the dialog then ends as Cancel).
std::optional<unsigned short> UnitKeyAfterChoice(unsigned short key, int selectedIndex);

// The option "Bedienung" (section "Global", default 0): read once, then kept.
bool EnterMovesOnOption();
void SetEnterMovesOnOption(bool on);

}  // namespace kestrel::ui
