#pragma once
// How the structure's set-up pages are made from the model's request: each
// page edits the structure copy that the request carries.
#include "app/aufbau/AufBauE.h"
#include "dialogs/base/KtrDialog.h"
#include "foundation/app/PageFactory.h"

#include <memory>

namespace kestrel::ui {

// Null when the request carries no structure (the factory then puts a stand-in in its place).
template <class Page>
std::unique_ptr<CKtrDialog> MakeAufbauSeite(const PageRequest& r, QWidget* parent, int templateId) {
    const auto* s = r.Settings<SeiteVon<CAufBauE>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<Page>(parent, s->objekt);
    page->CreateModeless(templateId, parent, r.title);
    return page;
}

}  // namespace kestrel::ui
