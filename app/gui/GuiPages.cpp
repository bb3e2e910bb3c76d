#include "app/gui/GuiPages.h"

#include "app/gui/DlgVoreinstellung.h"
#include "app/start/KestrelAppInstance.h"
#include "ui/diagram/Diagramme.h"

namespace kestrel {

int CGuiPageFactory::RunModal(const PageRequest& request) {
    if (request.pageClass == "CDlgVoreinstellung") {
        CDlgVoreinstellung dialog(m_pParent, static_cast<VoreinstellungWerte*>(request.object));
        return dialog.exec();
    }
    if (request.pageClass == COberflTemp::kDiagrammSeite) return ui::CWndDiagOberFLTemo::DrawPrintRequest(request);
    return 2;
}

}  // namespace kestrel
