#pragma once
// The pages and dialogs the program can show, behind the page seam: the input
// pages it has (a stand-in on the page base for every page class still to
// come) and the modal dialogs it knows; other modal requests answer as cancelled.

#include "dialogs/base/KtrPages.h"
#include "foundation/app/PageFactory.h"

class QWidget;

namespace kestrel {

class CGuiPageFactory : public IPageFactory {
public:
    explicit CGuiPageFactory(QWidget* parent = nullptr);
    void SetParent(QWidget* parent) noexcept { m_pParent = parent; }
    // Made as children of the master's page frame while it asks, else of the parent.
    std::unique_ptr<IPage> CreatePage(const PageRequest& request) override;
    int RunModal(const PageRequest& request) override;

private:
    QWidget* m_pParent;
    ui::CKtrSeitenFabrik m_Seiten;
};

}  // namespace kestrel
