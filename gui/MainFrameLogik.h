#pragma once
// The main frame's tables and figures without Qt: the toolbar's command
// table and button widths, and the texts of the printer drop-down.

#include <array>
#include <string>
#include <vector>

namespace kestrel {

inline constexpr unsigned kToolSeparator = 1;
inline constexpr unsigned kCmdDruckenStandard = 40041;  // the print button, with its drop-down
inline constexpr unsigned kCmdDrucker1 = 40039, kCmdDrucker2 = 40040;
inline constexpr unsigned kCmdVoreinstellung = 40015;  // "&Allgemeine Voreinstellungen..."
inline constexpr unsigned kCmdBeenden = 57665;         // the framework's exit

struct ToolEintrag {
    unsigned command = kToolSeparator;
    std::string text;       // empty for a separator
    bool dropDown = false;
};

// The offer program counts as enabled with "Quorvel"/"Quorvel" nonzero.
bool AngebotAktiv();

// The entries of the flat text toolbar: 25 with the offer program (18
// buttons, the last "Angebot"), else 24 (17 buttons, the last "Hilfe").
std::vector<ToolEintrag> StandardToolbarEintraege(bool angebot);
// Position of the command in the full table of 25 entries, or -1.
int FindButtonIndex(unsigned command);

struct ButtonBreite {
    int w = 0, min = 0, max = 0;
};
// A button's share of the screen less the number of separators; the
// minimum is at most 50.
ButtonBreite ToolbarButtonBreite(int screenWidth, int buttons, int entries);

// Items 40039 and 40040 of the drop-down: "LuL"/"Drucker1" and "Drucker2",
// "undefiniert" where a name is empty.
std::array<std::string, 2> DruckerMenuTexte();
// An item prints only with its printer named.
std::array<bool, 2> DruckerMenuAktiv();

// The picture of a toolbar button: "TB" and its command.
std::string ToolbarBild(unsigned command);

inline constexpr unsigned kCmdHilfeSeite = 32773;  // help of the open page, or of the window
inline constexpr unsigned kCmdAnwender = 40008;    // "A&nwender..."
inline constexpr unsigned kCmdAngebot = 40017;     // "Angebo&t erstellen"
inline constexpr unsigned kCmdSpeichern = 57603, kCmdSpeichernUnter = 57604;
// The recent files: 57616 the newest, up to sixteen.
inline constexpr unsigned kCmdZuletzt = 57616, kCmdZuletztEnde = kCmdZuletzt + 16;
inline constexpr unsigned kCmdInfoUeber = 57664;          // "Inf&o über BRX6130..."
inline constexpr unsigned kCmdOrte = 41537;               // "Ortsnamen, PLZ..."
inline constexpr unsigned kCmdLageHosenstueck = 41027, kCmdDruckverhaeltnisse = 41043, kCmdLegende = 41536;

struct Tastenkuerzel {
    const char* taste;  // in the portable form of key sequences: "Ctrl+A", "Shift+F1"
    unsigned command;
};
// The main frame's accelerators in table order.
const std::vector<Tastenkuerzel>& TastenkuerzelTabelle();
// The keys that take effect: the first entry of a key; copy, cut, paste,
// undo of an edit and the next and previous pane stay with the widgets.
std::vector<Tastenkuerzel> WirksameTastenkuerzel();

}  // namespace kestrel
