/*
 * Answers page requests by the class name they carry: embedded pages come from a registry, while
 * RunModal compares the name itself and runs the dialog or print job.
 */
#include "app/gui/GuiPages.h"

#include "app/gui/DlgVoreinstellung.h"
#include "app/start/KestrelAppInstance.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/zeta/DlgZeta.h"
#include "ui/diagram/Diagramme.h"

namespace kestrel {

CGuiPageFactory::CGuiPageFactory(QWidget* parent) : m_pParent(parent) {
    m_Seiten.Register("CDlgZeta", &ui::CDlgZeta::Make);
}

std::unique_ptr<IPage> CGuiPageFactory::CreatePage(const PageRequest& request) {
    // A parent currently set by ScopedPageParent wins over the factory's own.
    QWidget* parent = ui::ScopedPageParent::Current();
    return m_Seiten.Create(request, parent ? parent : m_pParent);
}

int CGuiPageFactory::RunModal(const PageRequest& request) {
    if (request.pageClass == "CDlgVoreinstellung") {
        // The cast is unchecked, so the request's object must be a VoreinstellungWerte.
        CDlgVoreinstellung dialog(m_pParent, static_cast<VoreinstellungWerte*>(request.object));
        return dialog.exec();
    }
    if (request.pageClass == COberflTemp::kDiagrammSeite) return ui::CWndDiagOberFLTemo::DrawPrintRequest(request);
    return 2;
}

}  // namespace kestrel
