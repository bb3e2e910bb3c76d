/*
 * Halves the incoming flow for one leg and keeps a result record for each calculated step. Calc
 * picks the record first, then fills it from the inlet state, adds the expansion loss where one
 * arises, and returns a member state that the next call overwrites. The outlet area must have been
 * set before Calc, which reads it but never derives it. The records and the last step index move
 * together: Calc extends both, the remove methods shorten both, and the value lines and storage
 * read by that index.
 */
#include "components/flue/hosenst/HosenSt.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <cmath>
#include <cstdint>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CHosenErgebnis, CObject, 1)
KESTREL_IMPLEMENT_DYNCREATE(CHosenSt, CModul, 1)

namespace {


}  // namespace

void CHosenErgebnis::Serialize(archive::CArchive& ar) {
    // One member list serves both directions, so its order is the stored format.
    for (double* v : {&m_dMassenstrom, &m_dT0, &m_dT1, &m_dPH, &m_dRho, &m_dW, &m_dDeltaP}) {
        if (ar.IsStoring()) ar << *v;
        else ar >> *v;
    }
}

const CHosenErgebnis* CHosenSt::GetErgebnis(int step) const {
    if (step < 0 || step >= static_cast<int>(m_Ergebnisse.size())) return nullptr;
    return m_Ergebnisse[static_cast<std::size_t>(step)].get();
}

AbgasZustand* CHosenSt::Calc(AbgasZustand* in, int, int stepArg, AbgasZustand*, int) {
    // The driver hands the step widened from 16 bits: 0xFFFF is -1.
    const int step = static_cast<std::int16_t>(stepArg);
    // The reset comes first because a call without an inlet state returns this state as it is.
    m_Zustand.Init();

    // The record of the step: -1 starts a run, a later step appends.
    if (step == -1) {
        // A run starts at record 0, so steps -1, 1, 2 fill records 0, 1, 2. A step not above the
        // last index adds nothing and writes into the last record again.
        m_Ergebnisse.clear();
        m_nLetzterSchritt = 0;
    } else if (step > m_nLetzterSchritt) {
        m_nLetzterSchritt = step;
    }
    if (m_nLetzterSchritt < 0) m_nLetzterSchritt = 0;
    // Fills skipped steps with empty records, so the index used below lies within the vector.
    while (static_cast<int>(m_Ergebnisse.size()) <= m_nLetzterSchritt)
        m_Ergebnisse.push_back(std::make_unique<CHosenErgebnis>());
    auto& slot = m_Ergebnisse[static_cast<std::size_t>(m_nLetzterSchritt)];
    if (!slot) slot = std::make_unique<CHosenErgebnis>();
    CHosenErgebnis& e = *slot;
    // Without an inlet state the step still has its record, which keeps later steps at their own
    // index.
    if (!in) return &m_Zustand;
    const AbgasZustand& s = *in;

    e.m_dMassenstrom = s.m_dMassenstrom * 0.5;
    e.m_dT0 = s.m_Satz0.m_dT;
    e.m_dT1 = s.m_Satz1.m_dT;
    e.m_dPH = s.m_dPzeSumme;

    const double ein = s.m_dFlaeche;
    const double aus = m_dFlaecheAus.GetValue();
    m_dFlaecheEin.SetValue(ein);
    // The diameter is rounded to a thousandth of a metre: an area of 0.0314 m2 gives 0.19995 and
    // so 0.2 m.
    m_dDurchmesserAus.SetValue(RoundTo(std::sqrt(aus * 4.0 / kPi), 1000.0));

    // The sudden expansion when each leg is wider than half the inlet.
    const CGrunddaten* grunddaten = m_pSettings ? m_pSettings->GetGrunddaten() : nullptr;
    // Each leg takes half the flow, so it is compared with half the inlet: 0.04 m2 in and 0.03 m2
    // out means 0.02 widening to 0.03. With equal or narrower legs no loss is added.
    if (ein * 0.5 < aus && ein > 0.0 && grunddaten) {
        const double r = s.m_Satz0.m_dR;
        // The density follows from the ideal gas law, with the temperature converted to kelvin. A
        // gas constant of 0 gives density 0, and the test below then avoids dividing by it.
        const double rho = r > 0.0 ? grunddaten->GetPlAktuell() / (r * (s.m_Satz0.m_dT + 273.15)) : 0.0;
        e.m_dRho = rho;
        if (rho > 0.0) {
            // Full flow over the full inlet equals half the flow over half the inlet, so this is
            // also the velocity ahead of the widening that zeta refers to.
            const double w = s.m_dMassenstrom / ein / rho;
            e.m_dW = w;
            CZeta erweiterung;
            const double zeta = erweiterung.CalcExpansionZeta(ein * 0.5, aus);
            m_dZeta.SetValue(zeta);
            e.m_dDeltaP = grunddaten->GetSe() * zeta * rho * w * w * 0.5;
            e.m_dPH += e.m_dDeltaP;
        }
    }

    // The copy must precede the assignments below, which replace just the values that differ in a
    // leg.
    m_Zustand.CopyFrom(s);
    m_Zustand.m_dMassenstrom = e.m_dMassenstrom;
    m_Zustand.m_dFlaeche = aus;
    m_Zustand.m_dPzeSumme = e.m_dPH;
    m_Zustand.m_dDh = m_dDurchmesserAus.GetValue();
    m_Zustand.m_dPSumme2 = 0.0;
    // The subtraction comes after the state took its sum, so the two differ on purpose: with 12 Pa
    // required and an air sum of 3 Pa, the state passes on 12 and the record shows 9.
    e.m_dPH -= m_Zustand.m_dPLuftSumme;
    return &m_Zustand;
}

void CHosenSt::RemoveLastStep() {
    if (m_nLetzterSchritt < 0) return;
    if (m_nLetzterSchritt < static_cast<int>(m_Ergebnisse.size()))
        m_Ergebnisse.erase(m_Ergebnisse.begin() + m_nLetzterSchritt);
    --m_nLetzterSchritt;
}

void CHosenSt::RemoveStep(int step) {
    // Nothing is removed unless the last step has its record. Removing step 1 of 0 to 2 turns
    // record 2 into record 1 and lowers the last index to 1.
    if (step < 0 || step > m_nLetzterSchritt || !GetErgebnis(m_nLetzterSchritt)) return;
    if (step < static_cast<int>(m_Ergebnisse.size())) m_Ergebnisse.erase(m_Ergebnisse.begin() + step);
    --m_nLetzterSchritt;
}

int CHosenSt::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    const CHosenErgebnis* e = GetErgebnis(step);
    // The caller starts with cursor 0 and repeats the call while it returns 1. Cursor 0 yields a
    // blank line, 1 to 6 yield the values, and 7 ends the sequence.
    if (flag != 0 || !e || cursor < 0 || cursor > 6) return 0;
    line = ValueLine{};
    const auto wert = [&line](unsigned label, double value, std::string unit) {
        line.label = LoadString(label);
        line.value = text::Format("%.2f", value);
        line.unit = std::move(unit);
    };
    // The cast gives null for a missing link or another kind of structure; the pressure then
    // appears as "Pw".
    const auto* aufbau = dynamic_cast<const IAufBauERohr*>(m_pSettings);
    switch (cursor) {
        case 0: break;
        case 1: wert(10013, e->m_dMassenstrom * 1000.0, "g/s"); break;  // "m"
        case 2: wert(10014, e->m_dT0, "°C"); break;                     // "Tw"
        case 3: wert(10015, e->m_dT1, "°C"); break;                     // "Twb"
        case 4:
            // Under overpressure the sign is turned, so a stored 12 Pa is shown as -12.00.
            if (aufbau && aufbau->IsUeberdruck()) wert(10016, -e->m_dPH, "Pa");  // "Pwo"
            else wert(10017, e->m_dPH, "Pa");                                    // "Pw"
            break;
        case 5: wert(10018, m_dDurchmesserAus.GetValue(), "m"); break;  // "Dhw"
        case 6: wert(10019, e->m_dDeltaP, "Pa"); break;                 // "Pr"
        default: return 0;
    }
    const char separator = DecimalSeparatorChar();
    if (separator != '.' && !line.value.empty())
        if (const auto dot = line.value.find('.'); dot != std::string::npos) line.value[dot] = separator;
    ++cursor;
    return 1;
}

void CHosenSt::CopyFrom(const CHosenSt& other) {
    // Without this test, copying onto itself would clear the very records about to be copied.
    if (&other == this) return;
    m_dFlaecheEin.CopyFrom(other.m_dFlaecheEin);
    m_dFlaecheAus.CopyFrom(other.m_dFlaecheAus);
    m_dDurchmesserAus.CopyFrom(other.m_dDurchmesserAus);
    m_dZeta.CopyFrom(other.m_dZeta);
    m_pSettings = other.m_pSettings;
    m_nLetzterSchritt = other.m_nLetzterSchritt;
    m_Ergebnisse.clear();
    // Records are cloned because each object owns its own; the structure link above is merely
    // shared.
    for (const auto& e : other.m_Ergebnisse) m_Ergebnisse.push_back(e ? std::make_unique<CHosenErgebnis>(*e) : nullptr);
}

void CHosenSt::Serialize(archive::CArchive& ar) {
    m_dFlaecheEin.Serialize(ar);
    m_dFlaecheAus.Serialize(ar);
    m_dDurchmesserAus.Serialize(ar);
    m_dZeta.Serialize(ar);
    if (ar.IsStoring()) {
        // The last index stands in for the record count: -1 means none follow, 2 means three.
        ar << static_cast<std::int32_t>(m_nLetzterSchritt);
        for (int i = 0; i <= m_nLetzterSchritt; ++i) {
            // A missing record is written as an empty one, so the file stays readable.
            CHosenErgebnis leer;
            const CHosenErgebnis* e = GetErgebnis(i);
            const_cast<CHosenErgebnis&>(e ? *e : leer).Serialize(ar);
        }
        return;
    }
    std::int32_t last = -1;
    ar >> last;
    m_Ergebnisse.clear();
    m_nLetzterSchritt = -1;
    for (std::int32_t i = 0; i <= last; ++i) {
        auto e = std::make_unique<CHosenErgebnis>();
        e->Serialize(ar);
        m_Ergebnisse.push_back(std::move(e));
    }
    // Set after the loop, so an exception while reading leaves -1 here. Values below -1 are raised
    // to -1, the mark for no steps.
    m_nLetzterSchritt = last < -1 ? -1 : last;
}

}  // namespace kestrel
