// The heat generator's step records as the drivers and the tree use them
// between walks: geometry, flows, removal of steps, the values for the
// result tables and the corrections of the mass-flow iteration.

#include "components/flue/Querschnitt.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"

#include <cmath>

namespace kestrel {
namespace {

constexpr int kKeySauger = 50;  // 1 while a fan is in use

}  // namespace

// The unnamed trailing arguments are ignored. berechneStutzen() comes after all five assignments,
// so that it never works on a mix of old and new dimensions.
bool CWaerme::SetGeometrie(double d, double w1, double w2, int shape, double dOut, double, double, int) {
    m_dDHW.SetValue(d);
    m_dL1.SetValue(w1);
    m_dL2.SetValue(w2);
    m_QForm.SetValue(shape);
    m_dDHA.SetValue(dOut);
    berechneStutzen();
    return true;
}

void CWaerme::SetMassenstromAll(int step, double massFlow) {
    for (int set = 0; set < 2; ++set)
        if (CRechnen* r = Schritt(set, step)) r->m_dMassenstrom = massFlow;
}

// Without m_pAufRaum both outputs stay untouched, so the caller has to preset them.
void CWaerme::GetZuflussWert(double* value, int* count, int) {
    if (!m_pAufRaum) return;
    if (value) *value = m_pAufRaum->m_dRaumDruck;
    if (count) *count = m_pAufRaum->m_nRaumNr;
}

void CWaerme::RemoveLastStep() {
    if (m_nLetzterSchritt >= 0) {
        for (Schritte& set : m_Schritte)
            if (set.size() > static_cast<std::size_t>(m_nLetzterSchritt)) {
                // Handed over before the erase, which would otherwise destroy the record together
                // with its slot. RemoveStep() does not hand its records over.
                m_Vorrat.Zurueck(std::move(set[static_cast<std::size_t>(m_nLetzterSchritt)]));
                set.erase(set.begin() + m_nLetzterSchritt);
            }
        --m_nLetzterSchritt;
    }
    // m_NebenLuft keeps steps of its own. It is told even when no step was left here.
    if (stroemungssicherung(false)) m_NebenLuft.RemoveLastStep();
}

// The later records move down by one in both sets: with steps 0 to 3, removing 1 makes the old
// step 2 the new step 1, and the last index becomes 2. A set too short to hold the step is left
// alone, while the shared index still drops once.
void CWaerme::RemoveStep(int step) {
    if (step >= 0 && step <= m_nLetzterSchritt) {
        for (Schritte& set : m_Schritte)
            if (set.size() > static_cast<std::size_t>(step)) set.erase(set.begin() + step);
        --m_nLetzterSchritt;
    }
    if (stroemungssicherung(false)) m_NebenLuft.RemoveStep(step);
}

void CWaerme::ExchangeState(int* kind, double* zeta, double* angle) {
    m_Zeta.TauscheUebergang(false, kind, zeta, angle);
}

// The mass flow is that of the last step in the chosen set, or 0 without a record. The air values
// stay 0 unless an air connection is set; with a ratio of 1.5 and 0.02 of flue gas the air flow is
// 0.03.
void CWaerme::GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int set1) {
    const CRechnen* r = Schritt(set1 != 0 ? 1 : 0, m_nLetzterSchritt);
    const double m = r ? r->m_dMassenstrom : 0.0;
    if (massFlow) *massFlow = m;
    if (area) *area = m_dStutzenFlaeche.GetValue();
    const bool luft = m_LuftAnschluss.GetValue() != 0;
    const double luftFlaeche = luft ? CalcVerbrennungsluftFlaeche() : 0.0;
    if (gapArea) *gapArea = luftFlaeche;
    if (airFlow) *airFlow = luft ? m_dLuftVerhaeltnis.GetValue() * m : 0.0;
}

// On false no output has been written. Only the diameter has an outer size here; the outer sides
// come back as 0.
bool CWaerme::GetStutzenMasse(double* d, double* w1, double* w2, double* dOut, double* w1Out, double* w2Out) const {
    if (m_nStatus != kStatusValid) return false;
    if (d) *d = m_dDHW.GetValue();
    if (w1) *w1 = m_dL1.GetValue();
    if (w2) *w2 = m_dL2.GetValue();
    if (dOut) *dOut = m_dDHA.GetValue();
    if (w1Out) *w1Out = 0.0;
    if (w2Out) *w2Out = 0.0;
    return true;
}

bool CWaerme::GetAbmessungen(double* d, double* w1, double* w2, double* dOut) const {
    return GetStutzenMasse(d, w1, w2, dOut, nullptr, nullptr);
}

// --- Values for the drivers ---------------------------------------------------------

void CWaerme::AddMassenstroeme(int step, double& ref, double& current) const {
    // Both totals are added to, so the caller sets their starting values. Set 1 counts when its
    // flow is positive, otherwise set 0; the two are never summed for one step.
    const CRechnen* r1 = Schritt(1, step);
    const CRechnen* r0 = Schritt(0, step);
    if (!r1 && !r0) return;
    ref += m_dME.GetValue();
    if (r1 && r1->m_dMassenstrom > 0.0)
        current += r1->m_dMassenstrom;
    else if (r0)
        current += r0->m_dMassenstrom;
}

bool CWaerme::GetSchrittWerte(int step, int caseFlags, int passLimit, WaermeSchrittWerte& out) const {
    // Cleared first, so that a false result leaves no values of an earlier call behind.
    out = WaermeSchrittWerte{};
    const CRechnen* r = Schritt(0, step);
    if (!r) r = Schritt(1, step);
    if (!r) return false;
    const int fall = lastFall(caseFlags);
    const bool vollast = (fall & 1) != 0;
    const bool ueberdruck = IsUeberdruckAnlage();
    out.belegung = static_cast<short>(m_nNummer - 1);
    out.position = static_cast<short>(m_nSubNummer - 1);
    // Bit 0x80 selects the pair of actual and greatest admissible value instead of m_dPz and
    // m_dPze. On an overpressure plant the signs turn, except for m_dPwIst.
    if ((caseFlags & 0x80) != 0) {
        const double maxUnterdruck = vollast ? m_dMaxUnterdruckVL.GetValue() : m_dMaxUnterdruckTL.GetValue();
        out.wert1 = r->m_dPwIst;
        out.wert2 = ueberdruck ? -maxUnterdruck : maxUnterdruck;
    } else {
        out.wert1 = ueberdruck ? -r->m_dPz : r->m_dPz;
        out.wert2 = ueberdruck ? -r->m_dPze : r->m_dPze;
    }
    out.pl = r->m_dPwLuft;
    out.mLast = vollast ? m_dME.GetValue() : m_dMTL.GetValue();
    out.mIst = r->m_dMassenstrom;
    // With a limit of 10, a record at 9 still gives 1 and a record at 10 gives 0; a set step flag
    // gives 0 at once.
    out.ok = r->m_nSchrittErledigt < passLimit && r->m_bSchrittFlag == 0 ? 1 : 0;
    // A fan makes up the draught: what is available is what is needed.
    if (CKestrelApp::QueryActiveDocument(kKeySauger) != 0) out.wert1 = out.wert2;
    return true;
}

// position receives the step that was found, not the one after it. The caller adds one before
// asking again, or gets the same step once more.
int CWaerme::NextSchrittWerte(int& position, int caseFlags, int passLimit, WaermeSchrittWerte& out) const {
    out = WaermeSchrittWerte{};
    if ((caseFlags & 2) != 0 && (m_TeillastErlaubt.GetValue() == 0 || m_EinstellwertAktiv.GetValue() != 0))
        return 0;
    for (int step = position < 0 ? 0 : position; step <= m_nLetzterSchritt; ++step) {
        const CRechnen* r = Schritt(0, step);
        if (!r) r = Schritt(1, step);
        // Steps without a record in either set, or with m_nWrzWert 0, are passed over without
        // ending the search.
        if (!r || r->m_nWrzWert == 0) continue;
        position = step;
        GetSchrittWerte(step, caseFlags, passLimit, out);
        return 1;
    }
    return 0;
}

// An unknown type or a missing record gives false and 0. Types 6 and 7 repeat 1 and 2.
bool CWaerme::GetRechenWert(int set, int step, int type, double* out) const {
    if (out) *out = 0.0;
    const CRechnen* r = Schritt(set, step);
    if (!r) return false;
    double v = 0.0;
    switch (type) {
        case 1:
        case 6: v = r->m_dW.GetValue(); break;
        case 2:
        case 7: v = r->m_dRho.GetValue(); break;
        case 3: v = r->m_dTgIst; break;
        case 4: v = r->m_dMassenstrom; break;
        case 5: v = r->m_dR.GetValue(); break;
        case 8: v = r->m_dPH.GetValue() - r->m_dPRges.GetValue(); break;
        case 9: v = r->m_dCp.GetValue(); break;
        default: return false;
    }
    if (out) *out = v;
    return true;
}

// Bit 0x80 is masked out, so 0x81 searches for 0x01 alone. The first match in set 0 wins; 0.0 can
// also mean that nothing matched.
double CWaerme::FindFallWert(int caseFlags) const {
    const int flags = caseFlags & ~0x80;
    for (const auto& r : m_Schritte[0])
        if (r && (r->m_nBetriebsfall & flags) != 0) return r->m_dPwIst;
    return 0.0;
}

void CWaerme::ResetSchritt(int step) {
    for (int set = 0; set < 2; ++set)
        if (CRechnen* r = Schritt(set, step)) r->m_nSchrittErledigt = 0;
    // The iteration state exists once for the generator, so resetting one step restarts the
    // correction for all of them.
    m_Iteration.ersteKorrektur = 0;
    m_Iteration.vorherMassenstrom = 0.0;
}

void CWaerme::SetSchrittFlag(int flag, int step) {
    for (int set = 0; set < 2; ++set)
        if (CRechnen* r = Schritt(set, step)) r->m_bSchrittFlag = flag;
}

// A pure query: residuals 5, -2 and 2 give index 1, as the first of equal magnitudes wins. An
// empty list gives -1.
int CWaerme::FindMinimum() const {
    int best = -1;
    double smallest = 99999999.0;
    for (std::size_t i = 0; i < m_Residuen.size(); ++i) {
        if (std::fabs(m_Residuen[i]) < smallest) {
            smallest = std::fabs(m_Residuen[i]);
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Unlike FindMinimum(), this also takes over the mass flow stored at the same index as the next
// correction. The two vectors run in parallel and are therefore cleared together.
int CWaerme::FindBestResidual(bool clear) {
    int best = -1;
    for (std::size_t i = 0; i < m_Residuen.size(); ++i)
        if (best < 0 || std::fabs(m_Residuen[i]) < std::fabs(m_Residuen[static_cast<std::size_t>(best)]))
            best = static_cast<int>(i);
    if (best >= 0 && static_cast<std::size_t>(best) < m_ResiduenMassenstrom.size())
        m_dKorrekturMassenstrom = m_ResiduenMassenstrom[static_cast<std::size_t>(best)];
    if (clear) {
        m_Residuen.clear();
        m_ResiduenMassenstrom.clear();
    }
    return best;
}

// Only m_dKorrekturMassenstrom is changed, not the records. With m_dPz 30, m_dPze 40 and m_dPwIst
// 12 the target is 30 - (40 - 12) = 2.
void CWaerme::CorrectMassenstrom(int caseFlags, int step) {
    const CRechnen* r = Schritt(0, step);
    if (!r || r->m_dMassenstromNenn == 0.0) r = Schritt(1, step);
    if (!r) return;
    const int fall = lastFall(caseFlags);
    const int load = (fall & 1) != 0 ? 1 : 2;
    if (std::fabs(r->m_dPz - r->m_dPze) < 2.0) return;
    const double target = r->m_dPz - (r->m_dPze - r->m_dPwIst);
    double m = r->m_dMassenstrom;
    // The negated test also catches NaN, which a plain comparison with <= would let through.
    if (!(m > 0.0)) m = m_dKorrekturMassenstrom;
    if (!(m > 0.0)) return;
    double corrected = m;
    // Without a solution on the curve the flow is halved while in operation. 1e-9 is practically
    // nothing but still positive, so it passes the test above as a later fallback.
    if (!InvertFoerderdruckKennlinie(load, target, corrected)) corrected = m_nInBetrieb != 0 ? m / 2.0 : 1e-9;
    m_dKorrekturMassenstrom = corrected;
}

// The stored and the returned value add up to the admissible one. With 20 admissible, 25 available
// stores 0 and returns 20, 15 stores 5 and returns 15, and -3 stores 20 and returns 0.
double CWaerme::CalcDifferenz(int step, int caseFlags, double available) {
    const int fall = lastFall(caseFlags);
    const double admissible = (fall & 1) != 0 ? m_dPwoE.GetValue() : m_dPwoTL.GetValue();
    auto store = [&](double value) {
        for (int set = 0; set < 2; ++set)
            if (CRechnen* r = Schritt(set, step)) r->m_dPwIst = value;
    };
    if (available >= admissible) {
        store(0.0);
        return admissible;
    }
    if (admissible > 0.0 && available >= 0.0) {
        store(admissible - available);
        return available;
    }
    store(admissible);
    return 0.0;
}

}  // namespace kestrel
