/*
 * Puts the four wall values in preset state, loads the construction for the code, then has the
 * layered wall supply the thermal resistance.
 */
#include "components/flue/rohr/RohrKehrMaterial.h"

#include "components/flue/bauart/KehrMaterial.h"
#include "components/flue/rohr/Rohr.h"

#include <string>

namespace kestrel {

void UebernehmeKehrMaterial(CRohr& r, std::string_view material) {
    for (CWDouble* item : {&r.m_dWandstaerke, &r.m_dRauigkeit, &r.m_dRauigkeitAussen, &r.m_dRauigkeitSchacht})
        item->SetState(kStatePreset);
    std::string bauart(KehrMaterialBauart(material));
    // An empty lookup falls back to the section's own default.
    if (bauart.empty()) bauart = r.GetDefBauArt(DefBauArt::kUeberdruck, false);
    r.LadeBauart(bauart);
    r.m_nWdwGruppe.SetValue(6);
    r.m_dWdw.SetState(kStateResult);
}

}  // namespace kestrel
