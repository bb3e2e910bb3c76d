#include "components/flue/rohr/RohrKehrMaterial.h"

#include "components/flue/bauart/KehrMaterial.h"
#include "components/flue/rohr/Rohr.h"

#include <string>

namespace kestrel {

void UebernehmeKehrMaterial(CRohr& r, std::string_view material) {
    for (CWDouble* item : {&r.m_dWandstaerke, &r.m_dRauigkeit, &r.m_dRauigkeitAussen, &r.m_dRauigkeitSchacht})
        item->SetState(kStatePreset);
    std::string bauart(KehrMaterialBauart(material));
    if (bauart.empty()) bauart = r.GetDefBauArt(DefBauArt::kUeberdruck, false);
    double rauigkeit = r.m_dRauigkeit.GetValue(), aussen = r.m_dRauigkeitAussen.GetValue(),
           schacht = r.m_dRauigkeitSchacht.GetValue();
    if (r.m_Wdw.LoadFromBauartByName(bauart, 0, rauigkeit, aussen, schacht, 0)) {
        r.m_dRauigkeit.SetValue(rauigkeit);
        r.m_dRauigkeitAussen.SetValue(aussen);
        r.m_dRauigkeitSchacht.SetValue(schacht);
    }
    r.m_nWdwGruppe.SetValue(6);
    r.m_dWdw.SetState(kStateResult);
}

}  // namespace kestrel
