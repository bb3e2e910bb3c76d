/*
 * Recomputes the inner section values of a pipe and adds fittings to a resistance list. A fitting
 * goes through the catalogue first, and a negative index from there sends it on to a plain user
 * entry.
 */
#include "components/uebergabe/Eintraege.h"

#include "calc/zeta/Zeta.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"

#include <cstddef>

namespace kestrel::uebergabe {

void InnenGeometrie(CRohr& r) {
    // Starting from the present items means that a value the calculation leaves alone is written
    // back unchanged.
    QuerschnittWerte q{r.m_dFlaeche.GetValue(), r.m_dUmfang.GetValue(), r.m_dDurchmesser.GetValue(),
                       r.m_dUmfangAussen.GetValue(), r.m_dDhAussen.GetValue()};
    CrossSectionGeometry(r.m_dDurchmesser.GetValue(), r.m_dWeite1.GetValue(), r.m_dWeite2.GetValue(),
                         r.m_dWandstaerke.GetValue(), r.m_nQForm.GetValue(), q);
    r.m_dFlaeche.SetValue(q.flaeche);
    r.m_dUmfang.SetValue(q.umfang);
    r.m_dDurchmesser.SetValue(q.dh);
    r.m_dUmfangAussen.SetValue(q.umfangAussen);
    r.m_dDhAussen.SetValue(q.dhAussen);
}

int NeuerEintrag(CZeta& zeta, int type, double angle, int count) {
    if (count <= 0) return -1;
    for (int i = 0; i < CZeta::kUserEntries; ++i) {
        ZetaEntry& e = zeta.m_Entries[static_cast<std::size_t>(i)];
        // A count of 0 marks a free entry, which is why a count of 0 or less is refused above.
        if (e.m_Count.GetValue() != 0) continue;
        e.m_nType = type;
        e.m_Angle.SetValue(angle);
        e.m_Count.SetValue(count);
        e.m_Zeta.SetState(kStatePreset);
        // Runs last, once type, angle and count are set.
        zeta.CalcEntryZeta(i);
        return i;
    }
    return -1;
}

int AddBogen(CZeta& zeta, int type, double angle, int count, int groupMask) {
    if (count <= 0) return -1;
    const int index = zeta.AddCatalogueEntries(type, angle, 0, groupMask, count, 0, 0.0, {});
    return index >= 0 ? index : NeuerEintrag(zeta, type, angle, count);
}

}  // namespace kestrel::uebergabe
