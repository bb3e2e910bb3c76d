/*
 * Turns a device's position into the state of its split and of the mask "Lage". Each way without a
 * split clears the flag, where a split exists, and removes the mask, so the two cannot disagree.
 */
#include "dialogs/nebenluft/GeraetLage.h"

#include "components/flue/rohr/Rohr.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/base/MasterLogik.h"
#include "foundation/app/KestrelApp.h"
#include "platform/archive/Object.h"

namespace kestrel::ui {

bool WaehleGeraetLage(CKtrDialog& page, SplitLage* lage, bool teilt, int keyVor, int keyNach, int position) {
    CKtrPageHost* host = page.Host();
    const auto entferne = [&] {
        if (lage) lage->geteilt = false;
        if (host) host->OnDeleteSubItem(1);
        return false;
    };
    if (!teilt || !lage) return entferne();
    const auto abschnitt = [position](int key) {
        return dynamic_cast<CRohr*>(CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(key, position));
    };
    if (!LadeSplitLage(*lage, abschnitt(keyVor), abschnitt(keyNach))) return entferne();
    if (host) host->OnSelectSubItem(0);
    return true;
}

void AddLageEntry(MaskEintrag& item) {
    // Looked up by page number, so repeated calls for one item do not add a second entry.
    for (const MaskSeite& k : item.kinder)
        if (k.seite == 1) return;
    item.kinder.push_back({"Lage", 1, 1});
}

}  // namespace kestrel::ui
