#include "app/gui/GuiPages.h"

#include "app/gui/DlgVoreinstellung.h"
#include "app/start/KestrelAppInstance.h"

namespace kestrel {

int CGuiPageFactory::RunModal(const PageRequest& request) {
    if (request.pageClass == "CDlgVoreinstellung") {
        CDlgVoreinstellung dialog(m_pParent, static_cast<VoreinstellungWerte*>(request.object));
        return dialog.exec();
    }
    return 2;
}

}  // namespace kestrel
