#include "dialogs/luft/LuftBild.h"

#include "dialogs/base/KtrDialog.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/WDouble.h"

#include <QtGlobal>

static void InitLuftBilder() { Q_INIT_RESOURCE(luft); }

namespace kestrel::ui {

void LadeLuftBilder() {
    static const bool geladen = (InitLuftBilder(), true);
    (void)geladen;
}

CKtrPageHost* HostOf(const CKtrDialog& page) {
    if (auto* host = dynamic_cast<CKtrPageHost*>(page.m_pNotify.data())) return host;
    return page.Host();
}

void WaehleRauigkeit(CKtrDialog& page, CWDouble& rauigkeit) {
    double gewaehlt = rauigkeit.GetValue();
    if (RunModalPage(PageRequest("CDlgRauhAus", 139, nullptr, SeiteVon<double>{&gewaehlt})) != 1) return;
    page.ExchangeItems(true);
    rauigkeit.SetValue(gewaehlt);
    page.ExchangeItems(false);
}

}  // namespace kestrel::ui
