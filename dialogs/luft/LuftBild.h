#pragma once
// What the air-side pages share: their pictures of the picture table
// (drawn by number into the picture static of dialogs/rohr), the host that
// answers a page's tree requests, and the roughness choice (F4).

namespace kestrel {
class CWDouble;
}

namespace kestrel::ui {

class CKtrDialog;
class CKtrPageHost;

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
