#pragma once
// The pages and dialogs the program can show so far, behind the page seam.
// Requests for pages that do not exist yet answer as cancelled.

#include "foundation/app/PageFactory.h"

class QWidget;

namespace kestrel {

class CGuiPageFactory : public IPageFactory {
public:
    explicit CGuiPageFactory(QWidget* parent = nullptr) : m_pParent(parent) {}
    void SetParent(QWidget* parent) noexcept { m_pParent = parent; }
    std::unique_ptr<IPage> CreatePage(const PageRequest&) override { return nullptr; }
    int RunModal(const PageRequest& request) override;

private:
    QWidget* m_pParent;
};

}  // namespace kestrel
