#pragma once
// What the air-side pages share: their pictures of the picture table
// (drawn by number into the picture static of dialogs/rohr), the host that
// answers a page's tree requests, and the roughness choice (F4).

#include <vector>

namespace kestrel {
class CWDouble;
class CWerte;
class CWShort;
}

namespace kestrel::ui {

class CKtrDialog;
class CKtrPageHost;
class CQMTDialog;

// One edit for the diameter (round) or the first side (square, rectangle),
// each its own value, and a second side shown and checked only for a
// rectangle (or an oval): the values of a cross-section page.
struct FormFelder {
    int label1 = 0;               // the first edit's label: strings 8, 9 or 10
    int label2 = 0;               // the second side's label: string 11
    std::vector<int> zweite;      // the second side's controls (label, edit, unit)
    CWerte* durchmesser = nullptr;
    CWerte* weite1 = nullptr;     // the same as durchmesser where one value serves both
    CWerte* weite2 = nullptr;
};
// Binds the edit of the item's id to it and adds it to the dialog's items (bind), or drops it.
void BindeEdit(CQMTDialog& page, CWerte& item, bool bind);
// Stores the controls, lays out and binds by the shape now stored (0 round,
// 1 square, 2 and 3 two sides), and loads them.
void LegeFormAus(CQMTDialog& page, const CWShort& form, const FormFelder& felder);

// Makes the pictures 60 to 64 ("PICT<n>") known; every page that shows one calls it.
void LadeLuftBilder();

// The window that answers the page's requests (0x422, 0x423): its notify
// window when that hosts pages, else the nearest host above it.
CKtrPageHost* HostOf(const CKtrDialog& page);

// The roughness choice (template 139) for the roughness value of a line:
// on "&Weiter" the page's controls are stored, the chosen roughness becomes
// the value and the controls are loaded again.
void WaehleRauigkeit(CKtrDialog& page, CWDouble& rauigkeit);

}  // namespace kestrel::ui
