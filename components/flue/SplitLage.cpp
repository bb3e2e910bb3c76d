/*
 * Loads two neighbouring pipe sections into an editable split and writes the edited split back.
 * The flag geteilt links both halves: LadeSplitLage sets it on success and clears it on refusal,
 * and ApplySplitSections does nothing without it.
 */
#include "components/flue/SplitLage.h"


#include "components/flue/rohr/Rohr.h"
#include "components/flue/verb/Verb.h"

namespace kestrel {

bool LadeSplitLage(SplitLage& lage, const CRohr* before, const CRohr* after) {
    // Without a section before, the first half of the split keeps its earlier values.
    if (before) {
        lage.nichtVerb = dynamic_cast<const CVerb*>(before) ? 0 : 1;
        lage.laenge1 = before->m_dLaenge.GetValue();
        lage.hoehe1 = before->m_dWirksameHoehe.GetValue();
        lage.zeta1 = before->m_Zeta;
    }
    if (after && after->GetStatus() == kStatusNotValidated) {
        lage.geteilt = false;
        return false;
    }
    lage.laenge2 = after ? after->m_dLaenge.GetValue() : 0.0;
    lage.hoehe2 = after ? after->m_dWirksameHoehe.GetValue() : 0.0;
    lage.zeta2 = after ? after->m_Zeta : CZeta();
    lage.laengeSumme = lage.laenge1 + lage.laenge2;
    lage.hoeheSumme = lage.hoehe1 + lage.hoehe2;
    lage.geteilt = true;
    // Called last, so that it sees the sums and geteilt already set.
    if (lage.refresh) lage.refresh();
    return true;
}

namespace {
bool uebernimm(CRohr& r, double laenge, double hoehe, const CZeta& zeta) {
    const bool changed = r.m_dLaenge.GetValue() != laenge || r.m_dWirksameHoehe.GetValue() != hoehe ||
                         r.m_Zeta.IsDifferent(zeta);
    // An untouched section keeps its status and is not validated again.
    if (!changed) return false;
    r.m_dLaenge.SetValue(laenge);
    r.m_dWirksameHoehe.SetValue(hoehe);
    r.m_Zeta = zeta;
    r.OnValueChanged(r.m_dLaenge);
    r.OnValueChanged(r.m_dWirksameHoehe);
    // A true result from Validate means faulty.
    r.SetStatus(r.Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid);
    return true;
}
}  // namespace

bool ApplySplitSections(const SplitLage& lage, CRohr* before, CRohr* after) {
    if (!lage.geteilt) return false;
    if (before && after && before->GetStatus() == kStatusValid && after->GetStatus() != kStatusValid) {
        // CopyFrom would overwrite the section's own numbers, so they are saved and restored.
        const int n1 = after->m_nNummer, n2 = after->m_nSubNummer;
        after->CopyFrom(*before);
        after->m_nNummer = n1;
        after->m_nSubNummer = n2;
    }
    bool changed = false;
    // The call stands left of ||, so an earlier change cannot short-circuit it.
    if (before) changed = uebernimm(*before, lage.laenge1, lage.hoehe1, lage.zeta1) || changed;
    if (after) changed = uebernimm(*after, lage.laenge2, lage.hoehe2, lage.zeta2) || changed;
    return changed;
}

}  // namespace kestrel
