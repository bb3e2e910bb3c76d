#pragma once
// What the pages of the devices that split a pipe share: the position
// chosen on the page prepares the split of the sections around it and adds
// or removes the mask "Lage" under the device's item.
#include "components/flue/SplitLage.h"

namespace kestrel::ui {

class CKtrDialog;
struct MaskEintrag;

// Prepares the split from the sections before and after the position (keys
// of the document's query) and asks the page's host for the mask "Lage",
// or, when the device sits at no split or the section after was never
// entered, to remove it. Answers whether the device splits a pipe now.
bool WaehleGeraetLage(CKtrDialog& page, SplitLage* lage, bool teilt, int keyVor, int keyNach, int position);
// The child item "Lage" (image 1, data 1) under the device's item.
void AddLageEntry(MaskEintrag& item);

}  // namespace kestrel::ui
