#include "app/gui/GuiPages.h"

#include "app/gui/DlgVoreinstellung.h"
#include "app/start/KestrelAppInstance.h"
#include "output/print/DruckBefehle.h"

namespace kestrel {

int CGuiPageFactory::RunModal(const PageRequest& request) {
    if (request.pageClass == "CDlgVoreinstellung") {
        CDlgVoreinstellung dialog(m_pParent, static_cast<VoreinstellungWerte*>(request.object));
        return dialog.exec();
    }
    if (const std::optional<int> result = RunDruckSeite(request, m_pParent)) return *result;
    return 2;
}

}  // namespace kestrel
