/*
 * Connects the sections to the structure and the document above them and loads the limits of a
 * section kind. Both lookups end in a cross-cast, so a missing object and one without the
 * interface give the same null, which callers must handle. The limits are read as texts with
 * defaults, together with the unit choices that Einheit later finds by control.
 */
#include "components/flue/schorn/AbschnittUmfeld.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/rohr/Rohr.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/values/QMTBase.h"

#include <cstdlib>
#include <string>

namespace kestrel {

const IAufBauEAbschnitt* AbschnittAufbau(const CRohr& section) {
    // The section's own link wins; the active document's structure is only the fallback.
    if (const auto* own = dynamic_cast<const IAufBauEAbschnitt*>(section.GetSettings())) return own;
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kStructure);
    return dynamic_cast<const IAufBauEAbschnitt*>(object);
}

IAbschnittDokument* AktivesAbschnittDokument() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kDocument);
    return dynamic_cast<IAbschnittDokument*>(object);
}

unsigned short AbschnittGrenzen::Einheit(unsigned short control) const {
    // The position in kEinheitControls is also the index into einheiten, so both arrays must keep
    // the same order.
    for (std::size_t i = 0; i < kEinheitControls.size(); ++i)
        if (kEinheitControls[i] == control) return einheiten[i];
    return 0;
}

AbschnittGrenzen LeseAbschnittGrenzen(std::string_view section, std::string_view classKey,
                                      const AbschnittGrenzVorgaben& v) {
    // The texts are converted as the C library reads them (a comma ends the number).
    const auto lies = [section](std::string_view key, std::string_view fallback) {
        const std::string text = CKestrelApp::GetProfileString(section, key, fallback);
        // Text that is no number gives 0.0 and not the default; "0,5" also becomes 0.
        return std::atof(text.c_str());
    };
    AbschnittGrenzen g;
    g.Lmin = lies("Lmin", v.Lmin);
    g.Lmax = lies("Lmax", v.Lmax);
    g.Hmin = lies("Hmin", v.Hmin);
    g.Hmax = lies("Hmax", v.Hmax);
    g.Dhmin = lies("Dhmin", v.Dhmin);
    g.Dhmax = lies("Dhmax", v.Dhmax);
    g.Wdwmax = lies("Wdwmax", v.Wdwmax);
    g.Wamin = lies("Wamin", v.Wamin);
    g.Wamax = lies("Wamax", v.Wamax);
    g.Rmin = lies("Rmin", v.Rmin);
    g.Rmax = lies("Rmax", v.Rmax);
    g.R_VOR = lies("R_VOR", v.R_VOR);
    for (std::size_t i = 0; i < AbschnittGrenzen::kEinheitControls.size(); ++i)
        g.einheiten[i] = CQMTBase::LoadUnitSetting(classKey, AbschnittGrenzen::kEinheitControls[i], "1280 # 0x0500");
    return g;
}

}  // namespace kestrel
