/*
 * Mixes the exhaust air of one or two valves into the flue gas and records the pressure losses.
 * Calc prepares the records of a step, then runs CalcMischung per valve; the state is changed in
 * place, so the second valve starts from the mixture the first one left. Results are kept by
 * valve, gas set and step. A negative step clears them and starts again with one empty record. The
 * inputs are value items with presets, and they are archived together with the records.
 */
#include "components/flue/abluftventil/AbluftVentil.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/zeta/Zeta.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"

namespace kestrel {
namespace {

constexpr unsigned short kHintVorschlag = 10523;  // "F1 = Hilfe, F3 = Vorschlag"
constexpr unsigned short kHintTyp = 10529;        // "F1 = Hilfe, F4 = Auswahl, F6 = Typ eingeben"
constexpr unsigned short kHintZeta = 85;
constexpr unsigned short kRangeVolumen = 10501;
constexpr unsigned short kRangeZeta = 92;
constexpr unsigned short kUnitVolumenstrom = 0xC000;  // m3/h
constexpr unsigned short kUnitCelsius = 512;
constexpr unsigned short kAnyKind = 0xFFFF;
constexpr double kRLuftMischung = 288.0;  // gas constant of the exhaust air in the mixture
constexpr double kH2OLuft = 1.1;          // water-vapour content of the exhaust air, %
constexpr int kArchivStatus = 59;         // the status is stored from this file version

double profileValue(std::string_view entry, std::string_view defaultText) {
    return StringToDouble(CKestrelApp::GetProfileString("ABLVTL", entry, defaultText));
}

}  // namespace

CAbluftVentil::CAbluftVentil() {
    m_Volumenstrom.SetAttributes(kIdVolumenstrom, 0, kHintVorschlag, 9, 8, kUnitVolumenstrom, kUnitVolumenstrom, 0,
                                 kStatePreset, kRangeVolumen, 1.0, 1000.0, 0);
    m_Temperatur.SetAttributes(kIdTemperatur, 0, kHintVorschlag, 9, 4, kUnitCelsius, kUnitCelsius, 1545, kStatePreset,
                               kRangeVolumen, -30.0, 30.0, 0);
    m_Typ1.SetAttributes(kIdTyp1, 0, kHintTyp, 56, kAnyKind, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
    m_Typ2.SetAttributes(kIdTyp2, 0, kHintTyp, 56, kAnyKind, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
    m_Zeta1.SetAttributes(kIdZeta1, 0, kHintZeta, 9, 4, 0, 0, 0, kStatePreset, kRangeZeta, 10.0, 1200.0, 0);
    m_Zeta2.SetAttributes(kIdZeta2, 0, kHintZeta, 9, 4, 0, 0, 0, kStatePreset, kRangeZeta, 10.0, 1200.0, 0);
    // Flow and temperature start from the profile; the two zetas get their value from SetDefault
    // or from input.
    m_Volumenstrom.SetValue(profileValue("Vol", "40.0"));
    m_Temperatur.SetValue(profileValue("TL", "15.0"));
}

// The valve's own settings take precedence over the active structure; the result is null when
// there is neither.
const CGrunddaten* CAbluftVentil::grunddaten() const {
    const IAufBauEWerte* settings = m_pSettings ? m_pSettings : AktiveAufBauE();
    return settings ? settings->GetGrunddaten() : nullptr;
}

// Makes sure that all four arrays hold a record for the step before Calc indexes them. With last
// step 2, a call for step 5 grows the arrays to six records and makes 5 the last step; a later
// call for step 3 leaves its record in place to be overwritten.
void CAbluftVentil::prepareRecords(int step) {
    auto forAll = [this](auto&& f) {
        for (auto& valve : m_Werte)
            for (auto& set : valve) f(set);
    };
    if (step < 0) {
        forAll([](std::vector<CNebWerte>& a) {
            a.clear();
            a.emplace_back();
        });
        // Step 0 therefore does not count as new after a reset; it reuses the empty record just
        // added.
        m_nLetzterSchritt = 0;
        return;
    }
    const auto index = static_cast<std::size_t>(step);
    const bool newStep = step > m_nLetzterSchritt;
    if (newStep) m_nLetzterSchritt = step;
    forAll([index, newStep](std::vector<CNebWerte>& a) {
        // A step may skip numbers, and a loaded file may hold fewer records
        // than its last index: every step up to this one gets its record.
        if (a.size() <= index)
            a.resize(index + 1);
        else if (newStep)
            a[index] = CNebWerte{};
    });
}

// Later records move down by one: removing step 1 of 0 to 3 turns 2 and 3 into 1 and 2, and the
// last step becomes 2. Removing the only step leaves -1, so that step 0 counts as new again.
void CAbluftVentil::RemoveStep(int step) {
    if (step < 0 || step > m_nLetzterSchritt) return;
    for (auto& valve : m_Werte)
        for (auto& records : valve)
            if (static_cast<std::size_t>(step) < records.size())
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(step));
    --m_nLetzterSchritt;
}

void CAbluftVentil::Calc(AbgasZustand& state, double area, int /*caseFlags*/, int step) {
    prepareRecords(step);
    // The flag in the state selects the record set; CalcMischung takes the matching gas values
    // from GewaehlterSatz.
    const int set = state.m_bSatz1 != 0 ? 1 : 0;
    // prepareRecords gave every array a record for the step.
    const std::size_t index = step < 0 ? 0 : static_cast<std::size_t>(step);
    auto recordOf = [&](int valve) -> CNebWerte& { return m_Werte[valve][set][index]; };
    CalcMischung(recordOf(0), state, m_dD1, m_Zeta1.GetValue(), area);
    // Must follow the first valve, because it reads the mass flow and gas values which that call
    // has updated.
    if (m_nZweitesVentil) CalcMischung(recordOf(1), state, m_dD2, m_Zeta2.GetValue(), area);
}

// Works out the mixture from the values before mixing and writes record and state only at the end.
// The diameter d and the section area are divisors and must not be zero. Without basic data it
// returns early, and both record and state stay as they were.
void CAbluftVentil::CalcMischung(CNebWerte& e, AbgasZustand& s, double d, double zeta, double area) const {
    const CGrunddaten* g = grunddaten();
    if (!g) return;  // nothing to mix with before the structure exists
    AbgasGas& gas = s.GewaehlterSatz();
    const double pL = g->GetPlAktuell();
    const double rL = g->GetRl();
    const double sE = g->GetSe();
    const double tL = m_Temperatur.GetValue();
    const double mG = s.m_dMassenstrom;

    // 1. The exhaust air and the loss of the valve.
    const double rhoL = pL / rL / CelsiusToKelvin(tL);
    // The volume flow is per hour, the mass flow per second: 40 m3/h at a density of 1.145 kg/m3
    // gives about 0.0127 kg/s.
    const double mL = rhoL * m_Volumenstrom.GetValue() / 3600.0;
    // The density cancels out, leaving volume flow over the circular valve area: 40 m3/h through d
    // = 0.1 m gives about 1.41 m/s.
    const double wL = mL / (d * d * kPi * 0.25) / rhoL;
    const double pV = zeta * 0.5 * rhoL * wL * wL * sE;
    // 2. to 6. The mixture.
    const double cpL = 1011.0 + 0.05 * tL + 0.0003 * tL * tL;
    // Heat balance weighted by mass flow times heat capacity. With equal capacities, 0.01 kg/s at
    // 15 degrees and 0.03 kg/s at 55 degrees mix to 45 degrees.
    const double tM = (CelsiusToKelvin(tL) * cpL * mL + mG * gas.m_dCp * CelsiusToKelvin(gas.m_dT)) /
                          (cpL * mL + mG * gas.m_dCp) -
                      kKelvinOffset;
    // Mass flow times gas constant is proportional to volume at equal pressure and temperature, so
    // this is a volume-weighted mean in percent.
    const double h2o = (rL * mL * kH2OLuft + mG * gas.m_dR * gas.m_dH2O) / (mG * gas.m_dR + rL * mL);
    // Needs the h2o just computed, since CO2 refers to dry gas. The exhaust air has no term in the
    // numerator and only dilutes.
    const double co2 = mG * gas.m_dR * (100.0 - gas.m_dH2O) * gas.m_dCO2 /
                       (rL * mL * (100.0 - h2o) + mG * gas.m_dR * (100.0 - gas.m_dH2O));
    // Mass-weighted mean: 0.01 kg/s of air at 288 and 0.03 kg/s of gas at 300 give 297.
    const double rM = (mL * kRLuftMischung + mG * gas.m_dR) / (mG + mL);
    // 7. Density and velocity in the section.
    const double rhoM = pL / rM / CelsiusToKelvin(tM);
    const double wM = (mG + mL) / area / rhoM;
    // 8. The branch through which the exhaust air enters.
    CZeta scratch;
    // The scratch object is needed only for the returned coefficient; the valve's own zeta values
    // stay untouched.
    const double zetaB = scratch.CalcBranchZeta(0, 1.0, 1.0, mL, mG + mL, 90.0);
    double pB = (zetaB + 1.0) * 0.5 * rhoM * wM * wM;
    // The factor enlarges a loss only; a pressure gain, with zetaB below -1, is left as it is.
    if (pB > 0.0) pB *= sE;
    // 9. Fuel coefficients of the mixture (plain air without CO2 keeps them).
    if (co2 != 0.0) {
        // c and n are fixed before the loop because the loop also overwrites m_dKoeff[3]. The old
        // CO2 content is needed too, so this step must come before the state is updated.
        const double c = gas.m_dKoeff[3] * gas.m_dCO2 + 1.0;
        const double n = mG / c + mL;
        for (double& x : gas.m_dKoeff) x = mG * x * gas.m_dCO2 / c / n / co2;
    }
    // 10. The record.
    e.m_dCpL = cpL;
    e.m_dTM = tM;
    e.m_dH2O = h2o;
    e.m_dCO2 = co2;
    e.m_dRM = rM;
    e.m_dRhoM = rhoM;
    e.m_dWM = wM;
    e.m_dMassenstromL = mL;
    e.m_dZeta = zetaB;
    // m_dWert9 is the loss in the valve, m_dWert10 the loss at the branch; GetErsterWert adds the
    // two.
    e.m_dWert9 = pV;
    e.m_dWert10 = pB;
    // 11. The state.
    gas.m_dT = tM;
    gas.m_dCp = cpL;
    gas.m_dCO2 = co2;
    gas.m_dH2O = h2o;
    gas.m_dR = rM;
    // The mass flow belongs to the whole state, not to the selected gas set.
    s.m_dMassenstrom += mL;
}

// Reads the first record of set 0 only, and gives 0 while there are no records.
double CAbluftVentil::GetErsterWert(bool second) const {
    const std::vector<CNebWerte>& records = m_Werte[second ? 1 : 0][0];
    if (records.empty()) return 0.0;
    return records.front().m_dWert10 + records.front().m_dWert9;
}

// Inputs, status, settings and diameters are taken over; the records and the last step number are
// not, so the target keeps its own.
void CAbluftVentil::CopyFrom(const CAbluftVentil& other) {
    if (&other == this) return;
    m_nStatus = other.m_nStatus;
    m_Volumenstrom.CopyFrom(other.m_Volumenstrom);
    m_Temperatur.CopyFrom(other.m_Temperatur);
    m_Zeta1.CopyFrom(other.m_Zeta1);
    m_Zeta2.CopyFrom(other.m_Zeta2);
    m_Typ1.CopyFrom(other.m_Typ1);
    m_Typ2.CopyFrom(other.m_Typ2);
    m_nAuswahl1 = other.m_nAuswahl1;
    m_nAuswahl2 = other.m_nAuswahl2;
    m_nZweitesVentil = other.m_nZweitesVentil;
    m_pSettings = other.m_pSettings;
    m_dFrei1 = other.m_dFrei1;
    m_dFrei2 = other.m_dFrei2;
    m_dD1 = other.m_dD1;
    m_dD2 = other.m_dD2;
}

// Compares the inputs only. Status, diameters, settings and computed records do not make two
// valves different.
bool CAbluftVentil::IsEqual(const CAbluftVentil& other) const {
    return m_Volumenstrom.GetValue() == other.m_Volumenstrom.GetValue() &&
           m_Temperatur.GetValue() == other.m_Temperatur.GetValue() &&
           m_Zeta1.GetValue() == other.m_Zeta1.GetValue() && m_Zeta2.GetValue() == other.m_Zeta2.GetValue() &&
           m_Typ1.GetValue() == other.m_Typ1.GetValue() && m_Typ2.GetValue() == other.m_Typ2.GetValue() &&
           m_nAuswahl1 == other.m_nAuswahl1 && m_nAuswahl2 == other.m_nAuswahl2 &&
           m_nZweitesVentil == other.m_nZweitesVentil;
}

void CAbluftVentil::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        serializeMembers(ar);
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the valve as it was.
    CAbluftVentil loaded(*this);
    loaded.serializeMembers(ar);
    *this = std::move(loaded);
}

// The order is the file format, so reading and writing must change together. Records run by step,
// then valve, then set: a count of 2 means eight records.
void CAbluftVentil::serializeMembers(archive::CArchive& ar) {
    m_Volumenstrom.Serialize(ar);
    m_Temperatur.Serialize(ar);
    m_Typ1.Serialize(ar);
    m_Typ2.Serialize(ar);
    m_Zeta1.Serialize(ar);
    m_Zeta2.Serialize(ar);
    if (ar.IsStoring()) {
        const auto count = static_cast<std::int32_t>(m_Werte[0][0].size());
        ar << count << m_nAuswahl1 << m_nAuswahl2 << m_nZweitesVentil << m_nLetzterSchritt << m_dD1 << m_dD2;
        for (std::size_t i = 0; i < m_Werte[0][0].size(); ++i)
            for (auto& valve : m_Werte)
                for (auto& set : valve) {
                    // The four arrays always go together; a missing record is written empty.
                    CNebWerte empty;
                    (i < set.size() ? set[i] : empty).Serialize(ar);
                }
        ar << static_cast<std::int32_t>(m_nStatus);
        return;
    }
    std::int32_t count = 0;
    ar >> count >> m_nAuswahl1 >> m_nAuswahl2 >> m_nZweitesVentil >> m_nLetzterSchritt >> m_dD1 >> m_dD2;
    for (auto& valve : m_Werte)
        for (auto& set : valve) set.clear();
    for (std::int32_t i = 0; i < count; ++i)
        for (auto& valve : m_Werte)
            for (auto& set : valve) set.emplace_back().Serialize(ar);
    // Files older than kArchivStatus hold no status, and the valve then counts as not validated.
    std::int32_t status = kStatusNotValidated;
    if (FileVersion() >= kArchivStatus) ar >> status;
    m_nStatus = status;
}

void CAbluftVentil::SetDefault(CWerte& item) {
    if (&item == &m_Volumenstrom) {
        m_Volumenstrom.SetValue(profileValue("Vol", "40.0"));
    } else if (&item == &m_Temperatur) {
        m_Temperatur.SetValue(profileValue("TL", "15.0"));
    } else if (&item == &m_Zeta1 || &item == &m_Zeta2) {
        auto& zeta = static_cast<CWDouble&>(item);
        // The preset of a resistance coefficient is the lower end of its allowed range.
        zeta.SetValue(zeta.GetMin());
    } else {
        return;
    }
    item.SetState(kStatePreset);
}

bool CAbluftVentil::OnValueChanged(CWerte& item) {
    // Items are recognised by address; for any other item, such as the two types, the state stays
    // unchanged and the result is false.
    if (&item != &m_Volumenstrom && &item != &m_Temperatur && &item != &m_Zeta1 && &item != &m_Zeta2) return false;
    item.SetState(kStateUser);
    return true;
}

bool CAbluftVentil::Validate(std::string* message, std::vector<int>* failedIds) {
    // The second coefficient is checked only when there is a second valve, so a leftover value
    // cannot make a single valve faulty.
    return ValidateItems({&m_Volumenstrom, &m_Temperatur, &m_Zeta1, m_nZweitesVentil ? &m_Zeta2 : nullptr}, message,
                         failedIds);
}

}  // namespace kestrel
