/*
 * Finds the air mass flow through an opening at which its flow resistance, together with the
 * resistance of the air path before it, balances the available draught. The temperature walk must
 * run first: it prepares a record per calculation step and condition set and sends out air with
 * the current flow estimate. The pressure walk then measures the imbalance and writes a better
 * estimate into the same record, which the next temperature walk picks up, until the imbalance is
 * small enough. The trial flows and residuals of a step are kept, so that a search that runs off
 * can return to its best point. The remaining code edits, stores, compares and prints the inputs
 * and the recorded results.
 */
#include "components/flue/ueberstroem/UeberStroem.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/Querschnitt.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CUeberStroem, CModul, 1)

namespace {

constexpr std::string_view kSection = "UeberStroem";

constexpr unsigned short kHintMass = 51;
constexpr unsigned short kHintVorschlag = 85;
constexpr unsigned short kRangeWeite = 36;
constexpr unsigned short kRangeZeta = 92;
constexpr unsigned short kRangeSicherheit = 113;
constexpr unsigned kTextFormBasis = 196;  // 196 "rund" .. 199 "oval"
constexpr unsigned kTextQForm = 10157;
constexpr unsigned kTextDurchmesser = 10158;
constexpr unsigned kTextKante = 10159;
constexpr unsigned kTextWeite1 = 10160;
constexpr unsigned kTextWeite2 = 10161;
constexpr unsigned kTextZetaWert = 10220;
constexpr unsigned kTextMassenstrom = 10867;
constexpr unsigned kTextOeffnung = 10875;
constexpr unsigned kTextTemperatur = 10878;
constexpr unsigned kTextDichteRingspalt = 10879;
constexpr unsigned kTextDichteOeffnung = 10880;
constexpr unsigned kTextUnterdruck = 10881;
constexpr unsigned kTextWiderstandRingspalt = 10882;
constexpr unsigned kTextWiderstandOeffnung = 10883;

constexpr unsigned short kUnitMeter = 1280;
constexpr unsigned short kUnitQuadratmeter = 40960;
constexpr unsigned short kAnyKind = 0xFFFF;
// Gas constant of air in J/(kg K). It gives the density at the opening and stands in for the base
// data's constant when there is none.
constexpr double kRLuft = 288.0;
// Files from this version on also carry the safety factor.
constexpr int kVersionSicherheit = 100;

// Limits are kept as text in the profile; the given default applies where the profile has no
// entry.
double limit(std::string_view key, std::string_view defaultText) {
    return StringToDouble(CKestrelApp::GetProfileString(kSection, key, defaultText));
}

double profileZeta() { return limit("Zeta", "3.0"); }

// Null when no structure is active, so every use needs its own fallback.
const CGrunddaten* grunddaten() {
    const IAufBauEWerte* structure = AktiveAufBauE();
    return structure ? structure->GetGrunddaten() : nullptr;
}

// The combustion-air temperature the document assumes for a condition set.
double annahmeLuftTemperatur(int set) {
    const double* t = CKestrelApp::QueryActiveDocumentPtr<double>(DocKey::kGapAirTemperature, set);
    return t ? *t : 0.0;
}

// Removes the trailing blanks of a formatted value, which would otherwise end up in the output
// column.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

void addValueLine(AusgabeZeilen& lines, int position, unsigned label, const CWDouble& item, bool withUnit) {
    CAusgabeZeile& line = AddAusgabeZeile(lines, position, 0, 0, CAusgabeZeile::kWertZeile);
    line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(label);
    line.m_Spalte[CAusgabeZeile::kWert1] = trimmed(item.GetCompactText(false));
    if (withUnit) line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(item.GetUnitName());
}

}  // namespace

// --- CWerteUeberStroem -------------------------------------------------------------

void CWerteUeberStroem::CopyFrom(const CWerteUeberStroem& other) {
    // Takes over the values but starts the call count at 0, so that the first pressure pass on the
    // copy resets the search step width.
    m_RhoR.CopyFrom(other.m_RhoR);
    m_RhoO.CopyFrom(other.m_RhoO);
    m_MB.CopyFrom(other.m_MB);
    m_PZ.CopyFrom(other.m_PZ);
    m_DpO.CopyFrom(other.m_DpO);
    m_DpR.CopyFrom(other.m_DpR);
    m_TB.CopyFrom(other.m_TB);
    m_nAufrufe = 0;
}

// This order is the file format and differs from the order in CopyFrom: m_DpO comes last.
// Reordering the lines would make stored files read into the wrong values. The call count is not
// stored.
void CWerteUeberStroem::Serialize(archive::CArchive& ar) {
    m_RhoR.Serialize(ar);
    m_RhoO.Serialize(ar);
    m_MB.Serialize(ar);
    m_PZ.Serialize(ar);
    m_DpR.Serialize(ar);
    m_TB.Serialize(ar);
    m_DpO.Serialize(ar);
}

// --- CUeberStroem --------------------------------------------------------------------

CUeberStroem::CUeberStroem() {
    // Both dimensions start with the unit saved for the first one; OnUnitChanged keeps them equal
    // later.
    const unsigned short unit = LoadUnitSetting(kSection, kIdAbmessung1, "1280 # 0x0500");
    const double wMin = limit("Lwmin", "0.02");
    const double wMax = limit("Lwmax", "1.00");
    m_QForm.SetAttributes(kIdQForm, 0, kHintAuswahlfenster, 0x2A, kAnyKind, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_QForm.SetValue(CKestrelApp::GetProfileInt(kSection, "QFORM", 0));
    m_Abmessung1.SetAttributes(kIdAbmessung1, 0, kHintMass, 12, 8, unit, kUnitMeter, 1727, kStateUser, kRangeWeite,
                               wMin, wMax, 0);
    m_Abmessung1.SetValue(0.12);
    m_Abmessung2.SetAttributes(kIdAbmessung2, 0, kHintMass, 12, 8, unit, kUnitMeter, 1729, kStateUser, kRangeWeite,
                               wMin, wMax, 0);
    // The area has no id or input range because it is a result, set by the first step of a
    // calculation.
    m_Flaeche.SetAttributes(0, 0, 0, 0, 0, kUnitQuadratmeter, kUnitQuadratmeter, 0, kStateResult, 0, 0.0, 0.0, 0);
    m_Zeta.SetAttributes(kIdZeta, 0, kHintVorschlag, 9, 8, 0, 0, 0, kStateUser, kRangeZeta, limit("Zetamin", "0.00"),
                         limit("Zetamax", "9.99"), 0);
    m_Zeta.SetValue(3.0);
    m_Sicherheit.SetAttributes(kIdSicherheit, 0, kHintHilfe, 8, 8, 0, 0, 0, kStateUser, kRangeSicherheit,
                               limit("SEmin", "1.00"), limit("SEmax", "9.99"), 0);
    m_Sicherheit.SetValue(1.0);
}

// Works in the basic unit, metres. A round opening of 0.12 m gives pi / 4 * 0.0144 = 0.0113 m².
// The oval is taken as an ellipse with the two dimensions as its axes. A shape outside the four
// returns the area already held, so storing the result changes nothing.
double CUeberStroem::CalcFlaeche() const {
    const double d1 = m_Abmessung1.GetValue();
    const double d2 = m_Abmessung2.GetValue();
    switch (m_QForm.GetValue()) {
        case QForm::kRund: return kPi / 4.0 * d1 * d1;
        case QForm::kQuadrat: return d1 * d1;
        case QForm::kRechteck: return d1 * d2;
        case QForm::kOval: return kPi / 4.0 * d1 * d2;
        default: return m_Flaeche.GetValue();
    }
}

// Both sets grow together, so that a step has the same index in each.
void CUeberStroem::appendRecords() {
    m_Werte[0].emplace_back();
    m_Werte[1].emplace_back();
}

// Falls back to the record of the last step when the step has none of its own, which is also how
// step -1 finds its record. Returns null if neither exists. The pointer leads into a vector and
// must not be kept across a call that adds or removes records.
CWerteUeberStroem* CUeberStroem::record(int set, int step) {
    std::vector<CWerteUeberStroem>& records = m_Werte[set & 1];
    if (step >= 0 && static_cast<std::size_t>(step) < records.size()) return &records[static_cast<std::size_t>(step)];
    if (m_nLetzterSchritt >= 0 && static_cast<std::size_t>(m_nLetzterSchritt) < records.size())
        return &records[static_cast<std::size_t>(m_nLetzterSchritt)];
    return nullptr;
}

// The incoming states are not used: air enters here with the opening's own estimate. The result
// points to a member, so it stays owned by the opening and is overwritten by the next walk.
AbgasZustand* CUeberStroem::Calc(AbgasZustand*, int, int step, AbgasZustand*, int) {
    // 1. A fresh outgoing state; a multiple-occupancy walk computes one set.
    m_Zustand.Init();
    if (CBelegungsLauf::Mehrfachbelegung())
        m_Zustand.m_bSatz1 = static_cast<std::int32_t>(CKestrelApp::QueryActiveDocument(DocKey::kSet1Selector));

    // 2. Records of the step.
    if (step == -1) {
        // Step -1 begins a new calculation. The area is computed only here, so a changed shape or
        // dimension takes effect with the next calculation start and not in the middle of a run.
        m_Flaeche.SetValue(CalcFlaeche());
        m_Werte[0].clear();
        m_Werte[1].clear();
        m_nLetzterSchritt = 0;
        appendRecords();
        m_bErsterSchritt = 1;
        m_Residuen.clear();
        m_Massenstroeme.clear();
    } else if (step > m_nLetzterSchritt) {
        m_nLetzterSchritt = static_cast<std::int16_t>(step);
        while (m_Werte[0].size() <= static_cast<std::size_t>(step) || m_Werte[1].size() <= static_cast<std::size_t>(step))
            appendRecords();
        // A new step has no earlier point to draw a slope from, and residuals of another step
        // would mislead the choice of the best flow. The first-step flag and both histories
        // therefore start over.
        m_bErsterSchritt = 1;
        m_Residuen.clear();
        m_Massenstroeme.clear();
    }
    // Every step up to this one has its records, also after a copy, which
    // brings the other opening's records but not its last step.
    const std::size_t need = static_cast<std::size_t>(step < 0 ? 0 : step) + 1;
    while (m_Werte[0].size() < need || m_Werte[1].size() < need) appendRecords();
    // Brings the last step back into the range of the records, since record() relies on it as a
    // fallback.
    const auto size = static_cast<std::int16_t>(std::min(m_Werte[0].size(), m_Werte[1].size()));
    if (m_nLetzterSchritt < 0 || m_nLetzterSchritt >= size) m_nLetzterSchritt = static_cast<std::int16_t>(size - 1);

    // 3. The record of the set and the air of that set.
    const int set = m_Zustand.m_bSatz1 != 0 ? 1 : 0;
    // The dereference relies on the loop above, which leaves at least one record in each set even
    // for step -1.
    CWerteUeberStroem& r = *record(set, step);
    const CGrunddaten* g = grunddaten();
    r.m_TB.SetValue(annahmeLuftTemperatur(set));
    if (g) {
        // Set 1 reads its own stored air values, while set 0 takes the current ones of the base
        // data. Without base data the state keeps what Init gave it.
        if (set == 1) {
            m_Zustand.m_dRhoL = g->m_dRhoL[1].GetValue();
            m_Zustand.m_dTL = g->m_dTl[1].GetValue();
        } else {
            m_Zustand.m_dRhoL = g->GetRhoLAktuell();
            m_Zustand.m_dTL = g->GetTlAktuell();
        }
    }
    // 4. A new step starts from the estimate.
    if (r.m_MB.GetValue() == 0.0) r.m_MB.SetValue(m_dMassenstrom);

    // 5. The air that leaves the opening.
    const double mB = r.m_MB.GetValue();
    const double tB = r.m_TB.GetValue();
    const double rL = g ? g->GetRl() : kRLuft;
    m_Zustand.m_dMassenstrom = mB;
    m_Zustand.m_dMassenstromLuft = mB;
    // Both gas sets get the same air, so the following module finds valid values whichever set it
    // reads.
    for (AbgasGas* gas : {&m_Zustand.m_Satz1, &m_Zustand.m_Satz0}) {
        gas->m_dT = tB;
        gas->m_dR = rL;
        gas->m_dTLuftAus = tB;
    }
    m_Zustand.m_bWaermeInBetrieb = 0;
    m_Zustand.m_dFlaeche = m_Flaeche.GetValue();
    return &m_Zustand;
}

// Tests the flow of the last temperature walk against the pressures and, if they do not balance,
// leaves the next estimate in the record. The caller has to repeat both walks until m_nAllesOk
// stays set. A null state is handed straight back.
AbgasZustand* CUeberStroem::CalcDruecke(AbgasZustand* state, int, int step, int) {
    if (!state) return state;
    // 1. The state passes on; the record of its set.
    m_Zustand.CopyFrom(*state);
    CWerteUeberStroem* rp = record(state->m_bSatz1 != 0 ? 1 : 0, step);
    if (!rp) return &m_Zustand;  // no temperature walk has run for this opening
    CWerteUeberStroem& r = *rp;

    // 2. What reaches the opening.
    double rhoR = state->m_dRhoLuftVor;
    const double pZ = state->m_dPzSumme;
    const double dpR = state->m_dPLuftSumme;
    // The first pass over a record restores the normal step width, which an earlier search may
    // have left changed.
    if (r.m_nAufrufe == 0) m_dSchritt = kStoerung;
    ++r.m_nAufrufe;

    // 3. Air density at the opening.
    const CGrunddaten* g = grunddaten();
    const double pL = g ? g->GetPlAktuell() : 0.0;
    const double tB = r.m_TB.GetValue();
    // Ideal gas law. At 97000 Pa and 15 °C this is 97000 / (288 * 288.15) = 1.17 kg/m³.
    const double rhoO = pL / (kRLuft * CelsiusToKelvin(tB));
    // A density of 0 means that nothing before the opening supplied one, so the opening's own
    // density is used.
    if (rhoR == 0.0) rhoR = rhoO;
    r.m_RhoR.SetValue(rhoR);
    r.m_RhoO.SetValue(rhoO);
    r.m_PZ.SetValue(pZ);
    r.m_DpR.SetValue(dpR);

    // 4. The balance.
    const double mB = r.m_MB.GetValue();
    const double area = m_Flaeche.GetValue();
    // The velocity uses the density before the opening, the resistance the density in it. A flow
    // of 0.01 kg/s through 0.0113 m² at 1.2 kg/m³ gives 0.74 m/s, and with a zeta of 3 about 0.98
    // Pa. The test avoids a division by zero when there is no area or density.
    const double v = area * rhoR != 0.0 ? mB / (area * rhoR) : 0.0;
    const double dpO = v * v * rhoO / 2.0 * m_Zeta.GetValue();
    r.m_DpO.SetValue(dpO);
    const double total = dpO + dpR;
    // The history holds the opposite sign of residual below. That does no harm because only
    // magnitudes are compared there. For the search, a positive residual means that draught is
    // left over and the flow has to grow.
    m_Residuen.push_back(total - pZ);
    m_Massenstroeme.push_back(mB);
    const double residual = pZ - total;

    // 5. Converged.
    if (RoundTo(std::fabs(total - pZ), 10.0) <= 0.1) {
        m_dVorherMassenstrom = mB;
        m_bErsterSchritt = 1;
        m_dVorherResiduum = residual;
        m_Zustand.m_nAllesOk &= 1u;
        return &m_Zustand;
    }

    // 6. The next estimate.
    double next;
    // The secant method needs two points, so the first pass only shifts the flow by the step
    // width. If that would go below zero, it shifts the other way.
    if (m_bErsterSchritt) {
        m_bErsterSchritt = 0;
        next = mB + m_dSchritt;
        if (next < 0.0) next = mB - m_dSchritt;
    } else {
        const double q = m_dVorherMassenstrom;
        const double e = m_dVorherResiduum;
        // Equal residuals or equal flows would make the secant divide by zero or stand still.
        if (residual == e || mB == q) {
            // No slope to follow: a plain step toward the balance.
            next = residual > 0.0 ? mB + m_dSchritt : mB - m_dSchritt;
        } else {
            // Zero of the line through the last two points. From 0.010 kg/s with 2.0 Pa and 0.012
            // kg/s with 1.0 Pa follows 0.010 - 2.0 * 0.002 / (1.0 - 2.0) = 0.014 kg/s.
            next = q - e * (mB - q) / (residual - e);
        }
        // A negative flow has no meaning here, so the search goes back to the recorded flow with
        // the smallest imbalance. FindBestResidual stores that flow in m_dMassenstrom, so it must
        // run before the comparison. If it is the previous flow again, restarting there would
        // repeat the same path, and an estimate from the pressures replaces it.
        if (next < 0.0) {
            const int best = FindBestResidual(false);
            if (best < 0 || RoundTo(m_dMassenstrom - q, 100000.0) == 0.0) EstimateStrom(1, step);
            next = m_dMassenstrom;
            m_bErsterSchritt = 1;
        } else if (pZ < total && next > 5.0 * q) {
            next = m_dMassenstrom;
            m_dSchritt = kStoerung;
        }
    }
    r.m_MB.SetValue(next);
    // The current point becomes the previous one only now, because the secant above still needed
    // the old pair.
    m_dVorherMassenstrom = mB;
    m_dVorherResiduum = residual;
    // Reports that the balance is still open, so the walks have to run again.
    m_Zustand.m_nAllesOk = 0;
    return &m_Zustand;
}

// Sets m_dMassenstrom from the pressures recorded for the step, divided by the divisor, and
// returns it. A divisor of 0 counts as 1, and without a record the stored estimate is returned
// unchanged.
double CUeberStroem::EstimateStrom(int divisor, int step) {
    const CWerteUeberStroem* r = nullptr;
    if (step >= 0 && static_cast<std::size_t>(step) < m_Werte[0].size())
        r = &m_Werte[0][static_cast<std::size_t>(step)];
    else if (step >= 0 && static_cast<std::size_t>(step) < m_Werte[1].size())
        r = &m_Werte[1][static_cast<std::size_t>(step)];
    else
        r = record(0, step);
    if (!r) return m_dMassenstrom;
    const double diff = r->m_PZ.GetValue() - r->m_DpR.GetValue();
    // With no draught left for the opening the root below has no real solution, so the estimate is
    // halved, for example from 0.02 to 0.01 kg/s.
    if (diff <= 0.0) {
        m_dMassenstrom /= 2.0;
        return m_dMassenstrom;
    }
    const double resistance = r->m_RhoO.GetValue() * m_Zeta.GetValue();
    if (resistance <= 0.0) return m_dMassenstrom;  // an opening without resistance gives no estimate
    // The resistance formula of CalcDruecke solved for the flow. With 0.0113 m², 1.2 kg/m³ on both
    // sides, a zeta of 3 and 0.98 Pa it leads back to about 0.01 kg/s.
    m_dMassenstrom = m_Flaeche.GetValue() * r->m_RhoR.GetValue() * std::sqrt(2.0 * diff / resistance) /
                     (divisor != 0 ? divisor : 1);
    return m_dMassenstrom;
}

// Besides returning the index, this makes the best flow the stored estimate. Of equal residuals
// the earliest wins. With no history it returns -1 and leaves the estimate alone.
int CUeberStroem::FindBestResidual(bool clear) {
    if (m_Residuen.empty()) return -1;
    std::size_t best = 0;
    for (std::size_t i = 1; i < m_Residuen.size(); ++i)
        if (std::fabs(m_Residuen[i]) < std::fabs(m_Residuen[best])) best = i;
    if (best < m_Massenstroeme.size()) m_dMassenstrom = m_Massenstroeme[best];
    if (clear) {
        m_Residuen.clear();
        m_Massenstroeme.clear();
    }
    return static_cast<int>(best);
}

// Not a plain getter: the value found becomes the estimate from which a new record starts in Calc.
// Set 1 is asked when set 0 holds no positive flow.
double CUeberStroem::GetStepValue() {
    if (m_nLetzterSchritt < 0 || static_cast<std::size_t>(m_nLetzterSchritt) >= m_Werte[0].size())
        return m_dMassenstrom;
    const auto index = static_cast<std::size_t>(m_nLetzterSchritt);
    double value = m_Werte[0][index].m_MB.GetValue();
    if (!(value > 0.0) && index < m_Werte[1].size()) value = m_Werte[1][index].m_MB.GetValue();
    m_dMassenstrom = value;
    return value;
}

void CUeberStroem::RemoveLastStep() {
    for (auto& records : m_Werte)
        if (!records.empty()) records.pop_back();
    if (m_nLetzterSchritt >= 0) --m_nLetzterSchritt;
}

// A step outside the range is ignored. Records and last step shrink together, so the index of the
// last step still fits.
void CUeberStroem::RemoveStep(int step) {
    if (step < 0 || step > m_nLetzterSchritt) return;
    // The later steps move down by one, as in every module.
    for (auto& records : m_Werte)
        if (static_cast<std::size_t>(step) < records.size())
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(step));
    --m_nLetzterSchritt;
}

// Copies inputs, area and records, but not the last step, the estimate or the search history. Calc
// has to run before the copy is used in a pressure walk, as it brings the last step in line with
// the records.
void CUeberStroem::CopyFrom(const CUeberStroem& other) {
    if (&other == this) return;
    m_nStatus = other.m_nStatus;
    m_QForm.CopyFrom(other.m_QForm);
    m_Abmessung1.CopyFrom(other.m_Abmessung1);
    m_Abmessung2.CopyFrom(other.m_Abmessung2);
    m_Flaeche.CopyFrom(other.m_Flaeche);
    m_Zeta.CopyFrom(other.m_Zeta);
    m_Sicherheit.CopyFrom(other.m_Sicherheit);
    for (int set = 0; set < 2; ++set) {
        m_Werte[set].assign(other.m_Werte[set].size(), CWerteUeberStroem{});
        for (std::size_t i = 0; i < m_Werte[set].size(); ++i) m_Werte[set][i].CopyFrom(other.m_Werte[set][i]);
    }
}

// Compares the inputs alone, with exact equality. Area and records are left out because they
// follow from the calculation.
bool CUeberStroem::IstGleich(const CUeberStroem& other) const {
    return m_QForm.GetValue() == other.m_QForm.GetValue() &&
           m_Abmessung1.GetValue() == other.m_Abmessung1.GetValue() &&
           m_Abmessung2.GetValue() == other.m_Abmessung2.GetValue() &&
           m_Sicherheit.GetValue() == other.m_Sicherheit.GetValue() && m_Zeta.GetValue() == other.m_Zeta.GetValue();
}

void CUeberStroem::Serialize(archive::CArchive& ar) {
    m_QForm.Serialize(ar);
    m_Abmessung1.Serialize(ar);
    m_Abmessung2.Serialize(ar);
    m_Flaeche.Serialize(ar);
    m_Zeta.Serialize(ar);
    if (ar.IsStoring()) {
        // The count is written as the index of the last step, so -1 means no steps. The two sets
        // follow in turn for each step.
        const std::int32_t last = m_nLetzterSchritt;
        ar << last << static_cast<std::int32_t>(m_nStatus);
        for (std::int32_t i = 0; i <= last; ++i)
            for (auto& records : m_Werte) {
                if (static_cast<std::size_t>(i) < records.size()) {
                    records[static_cast<std::size_t>(i)].Serialize(ar);
                } else {
                    // A missing record is written as an empty one, because the reader expects a
                    // full pair for each step.
                    CWerteUeberStroem empty;
                    empty.Serialize(ar);
                }
            }
    } else {
        std::int32_t last = -1;
        std::int32_t status = 0;
        ar >> last >> status;
        // The last step is held in 16 bits; a larger number from the file would not fit and is
        // refused before anything is replaced by it. A negative number simply reads no records.
        if (last > std::numeric_limits<std::int16_t>::max())
            throw archive::ArchiveError(archive::ArchiveError::Cause::BadLength,
                                        "air-transfer opening: step count out of range");
        m_nStatus = status;
        m_Werte[0].clear();
        m_Werte[1].clear();
        m_nLetzterSchritt = -1;
        for (std::int32_t i = 0; i <= last; ++i) {
            m_Werte[0].emplace_back().Serialize(ar);
            m_Werte[1].emplace_back().Serialize(ar);
            // Raised only after both records of the step are read, so an archive error in between
            // leaves the last step at a complete pair.
            m_nLetzterSchritt = static_cast<std::int16_t>(i);
        }
    }
    // Stands at the end so that older files can still be read: they stop before it, and the factor
    // keeps the value it has.
    if (ar.IsStoring() || FileVersion() >= kVersionSicherheit) m_Sicherheit.Serialize(ar);
}

// All lines share the caller's position; the counter itself is not advanced.
void CUeberStroem::Print(AusgabeZeilen& lines, int& counter, int) {
    const int position = counter;
    CAusgabeZeile& head = AddAusgabeZeile(lines, position, 0, 0, CAusgabeZeile::kInfoZeile);
    head.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextOeffnung);
    const int shape = m_QForm.GetValue();
    CAusgabeZeile& form = AddAusgabeZeile(lines, position, 0, 0, CAusgabeZeile::kInfoZeile);
    form.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextQForm);
    // The text numbers follow the order of the shapes, so shape 2 takes text 198. An unknown shape
    // prints no name and no dimension.
    if (shape >= 0 && shape <= 3) form.m_Spalte[CAusgabeZeile::kWert1] = LoadString(kTextFormBasis + shape);
    switch (shape) {
        case QForm::kRund: addValueLine(lines, position, kTextDurchmesser, m_Abmessung1, true); break;
        case QForm::kQuadrat: addValueLine(lines, position, kTextKante, m_Abmessung1, true); break;
        case QForm::kRechteck:
        case QForm::kOval:
            addValueLine(lines, position, kTextWeite1, m_Abmessung1, true);
            addValueLine(lines, position, kTextWeite2, m_Abmessung2, true);
            break;
        default: break;
    }
    addValueLine(lines, position, kTextZetaWert, m_Zeta, false);
}

void CUeberStroem::AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int, int) {
    const int position = counter;
    CAusgabeZeile& head = AddAusgabeZeile(lines, position, 0, 0, CAusgabeZeile::kUnterUeberschrift);
    head.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextOeffnung);
    struct Row {
        unsigned label;
        const char* unit;
        CWDouble CWerteUeberStroem::*value;
    };
    // Each row names the record member it prints, so a further result needs only an entry here.
    // The order is that of the output.
    static constexpr Row kRows[] = {
        {kTextMassenstrom, "kg/s", &CWerteUeberStroem::m_MB},
        {kTextTemperatur, "°C", &CWerteUeberStroem::m_TB},
        {kTextDichteRingspalt, "kg/m³", &CWerteUeberStroem::m_RhoR},
        {kTextDichteOeffnung, "kg/m³", &CWerteUeberStroem::m_RhoO},
        {kTextUnterdruck, "Pa", &CWerteUeberStroem::m_PZ},
        {kTextWiderstandOeffnung, "Pa", &CWerteUeberStroem::m_DpO},
        {kTextWiderstandRingspalt, "Pa", &CWerteUeberStroem::m_DpR},
    };
    for (const Row& row : kRows) {
        CAusgabeZeile& line = AddAusgabeZeile(lines, position, 0, 0, CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(row.label);
        line.m_Spalte[CAusgabeZeile::kEinheit] = row.unit;
        int column = 0;
        for (std::size_t i = 0; i < m_Werte[0].size(); ++i) {
            double v = (m_Werte[0][i].*row.value).GetValue();
            // A step shows the value of set 0. A zero there is taken as not computed, and the
            // value of set 1 is shown instead.
            if (v == 0.0 && i < m_Werte[1].size()) v = (m_Werte[1][i].*row.value).GetValue();
            SetAusgabeWert(line, column, v);
        }
    }
}

void CUeberStroem::SetDefault(CWerte& item) {
    // Items are told apart by address, and only the zeta value has a default to return to.
    if (&item != &m_Zeta) return;
    m_Zeta.SetValue(profileZeta());
    m_Zeta.SetState(kStatePreset);
}

void CUeberStroem::SaveDefaults() {
    // Writes the key that profileZeta reads, so the current value becomes the default that
    // SetDefault restores later.
    CKestrelApp::WriteProfileString(kSection, "Zeta", text::Format("%f", m_Zeta.GetValue()));
}

void CUeberStroem::OnUnitChanged(CWerte& item) {
    if (&item != &m_Abmessung1 && &item != &m_Abmessung2) return;
    // Changing the unit of either dimension changes both. One setting, that of the first
    // dimension, is saved, and the constructor reads it for both.
    const unsigned short unit = item.GetUnit();
    m_Abmessung1.SetUnit(unit);
    m_Abmessung2.SetUnit(unit);
    SaveUnitSetting(kSection, m_Abmessung1);
}

bool CUeberStroem::Validate(std::string* message, std::vector<int>* failedIds) {
    // The second dimension is checked only for shapes above 1, which use it; for the others a null
    // takes its place in the list.
    return ValidateItems({&m_Abmessung1, m_QForm.GetValue() > 1 ? &m_Abmessung2 : nullptr, &m_Zeta}, message,
                         failedIds);
}

}  // namespace kestrel
