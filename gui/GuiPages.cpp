#include "gui/GuiPages.h"

#include "gui/DlgVoreinstellung.h"
#include "app/doc/KestrelDoc.h"
#include "app/start/KestrelAppInstance.h"
#include "dialogs/opti/DlgOptiQuerschnitt.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/zeta/DlgZeta.h"
#include "output/print/DruckBefehle.h"
#include "foundation/util/Numeric.h"
#include "ui/diagram/Diagramme.h"

namespace kestrel {

namespace {
// The start size of an optimisation: the proposed diameter gives the required area.
int RunOptiQuerschnitt(QWidget* parent, const PageRequest& request) {
    auto& werte = *static_cast<OptiQuerschnittWerte*>(request.object);
    CDlgOptiQuerschnitt dialog(parent, werte.form, werte.bauart, kPi * werte.durchmesser * werte.durchmesser / 4.0);
    const int result = dialog.exec();
    if (result != 1) return 2;
    werte.durchmesser = dialog.Gewaehlt().dh;
    werte.weite1 = dialog.Gewaehlt().weite1;
    werte.weite2 = dialog.Gewaehlt().weite2;
    return 1;
}
}  // namespace
CGuiPageFactory::CGuiPageFactory(QWidget* parent) : m_pParent(parent) {
    m_Seiten.Register("CDlgZeta", &ui::CDlgZeta::Make);
}

std::unique_ptr<IPage> CGuiPageFactory::CreatePage(const PageRequest& request) {
    QWidget* parent = ui::ScopedPageParent::Current();
    return m_Seiten.Create(request, parent ? parent : m_pParent);
}

int CGuiPageFactory::RunModal(const PageRequest& request) {
    if (request.pageClass == "CDlgVoreinstellung") {
        CDlgVoreinstellung dialog(m_pParent, static_cast<VoreinstellungWerte*>(request.object));
        return dialog.exec();
    }
    if (request.pageClass == "CDlgOptiQuerschnitt" && request.object) return RunOptiQuerschnitt(m_pParent, request);
    if (request.pageClass == COberflTemp::kDiagrammSeite) return ui::CWndDiagOberFLTemo::DrawPrintRequest(request);
    if (const std::optional<int> result = RunDruckSeite(request, m_pParent)) return *result;
    return 2;
}

}  // namespace kestrel
