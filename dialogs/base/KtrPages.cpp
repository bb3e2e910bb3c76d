#include "dialogs/base/KtrPages.h"

#include "dialogs/base/KtrDialog.h"
#include "ui/controls/DlgItem.h"

#include <unordered_map>

namespace kestrel::ui {

namespace {

// The pages by the address of their request: a wrapper answers the inner
// page's request, so this finds the window behind any wrapper.
std::unordered_map<const PageRequest*, CKtrSeite*>& Seiten() {
    static std::unordered_map<const PageRequest*, CKtrSeite*> seiten;
    return seiten;
}

QWidget*& PageParentSlot() {
    static QWidget* parent = nullptr;
    return parent;
}

}  // namespace

CKtrSeite::CKtrSeite(PageRequest request, CKtrDialog* page) : m_Request(std::move(request)), m_pPage(page) {
    Seiten()[&m_Request] = this;
}

CKtrSeite::~CKtrSeite() {
    Seiten().erase(&m_Request);
    if (!m_pPage) return;
    // The values it showed go with the model's copy, while the window waits
    // for the event loop to delete it: none of its controls may reach them
    // then (a focus change, the master shown again), nor keep the focus.
    for (QWidget* w : m_pPage->findChildren<QWidget*>())
        if (auto* item = dynamic_cast<CDlgItem*>(w)) item->SetWerte(nullptr);
    if (QWidget* fokus = m_pPage->window()->focusWidget(); fokus && m_pPage->isAncestorOf(fokus)) fokus->clearFocus();
    m_pPage->hide();
    m_pPage->m_Items.clear();
    m_pPage->m_pOwner = nullptr;
    m_pPage->deleteLater();
}

CKtrDialog* CKtrSeite::Page() const { return m_pPage; }

std::intptr_t CKtrSeite::Result(std::string_view name, std::intptr_t fallback) const {
    return m_pPage ? m_pPage->Result(name, fallback) : fallback;
}

CKtrDialog* PageWindow(const IPage* page) {
    if (!page) return nullptr;
    const auto it = Seiten().find(&page->Request());
    return it == Seiten().end() ? nullptr : it->second->Page();
}

std::unique_ptr<IPage> CKtrSeitenFabrik::Create(const PageRequest& request, QWidget* parent) const {
    std::unique_ptr<CKtrDialog> page;
    if (const auto it = m_Makers.find(request.pageClass.str()); it != m_Makers.end()) page = it->second(request, parent);
    if (!page) {
        page = std::make_unique<CKtrStandIn>(request.templateId, parent, request.owner, std::string(request.pageClass));
        page->CreateModeless(request.templateId, parent, request.title);
    }
    page->hide();
    // The window belongs to its parent from now on; the IPage only lets it go.
    return std::make_unique<CKtrSeite>(request, page.release());
}

ScopedPageParent::ScopedPageParent(QWidget* parent) : m_pPrevious(PageParentSlot()) { PageParentSlot() = parent; }
ScopedPageParent::~ScopedPageParent() { PageParentSlot() = m_pPrevious; }
QWidget* ScopedPageParent::Current() { return PageParentSlot(); }

}  // namespace kestrel::ui
