#pragma once
// The pages and dialogs the program can show, behind the page seam: the input
// pages it has (a stand-in on the page base for every page class still to
// come) and the modal dialogs it knows; another modal request says in German
// that its mask is not available yet and answers as cancelled.

#include "dialogs/base/KtrPages.h"
#include "foundation/app/PageFactory.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace kestrel {

class CGuiPageFactory : public IPageFactory {
public:
    explicit CGuiPageFactory(QWidget* parent = nullptr);
    void SetParent(QWidget* parent) noexcept { m_pParent = parent; }
    // Made as children of the master's page frame while it asks, else of the parent.
    std::unique_ptr<IPage> CreatePage(const PageRequest& request) override;
    int RunModal(const PageRequest& request) override;

    // A page class that has its page or dialog here, made in that way.
    bool Registered(std::string_view pageClass, SeitenArt art) const;
    // The page classes of kSeitenKlassen whose pages or dialogs are still to come.
    static const std::vector<SeitenKlasse>& NotYetAvailable();

private:
    using Modal = std::function<int(const PageRequest&)>;
    QWidget* m_pParent;
    ui::CKtrSeitenFabrik m_Seiten;
    std::map<std::string, Modal, std::less<>> m_Modal;
};

// The message for a modal request without its dialog; answers cancel (2).
int MaskeFehlt(const PageRequest& request);

}  // namespace kestrel
