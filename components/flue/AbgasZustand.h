#pragma once
// The flue-gas state handed from one module to the next during a walk of the
// module tree.
//
// A module's Calc receives the state leaving its upstream neighbour and
// returns the state leaving itself. The state describes the flue gas for both
// condition sets at once (set 1 with thermal equilibrium, set 0 without),
// carries the pressures and last-section values that accumulate along the
// path up to the head, the switches that steer the following modules, and the
// success flags that the document's outer iteration reads from the state
// returned at the root. Every module that returns a state owns one; the next
// module copies what it keeps. The case code and the step are not in it but
// process-wide (CurrentCaseCode, CurrentStep).
//
// Units: temperatures in degC, pressures in Pa, mass flows in kg/s, lengths in m.

#include "calc/zeta/Zeta.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>

namespace kestrel {

class CSKopf;

// The gas values of one condition set.
struct AbgasGas {
    double m_dCO2 = 0.0;   // sigma(CO2), %
    double m_dH2O = 0.0;   // sigma(H2O), %
    double m_dR = 0.0;     // gas constant, J/(kg K)
    double m_dT = 0.0;     // flue-gas temperature leaving the module that wrote it
    double m_dCp = 0.0;    // specific heat capacity
    // The fuel coefficients of the specific-heat formula; [3] is the water factor w.
    // Zero for plain air.
    std::array<double, 4> m_dKoeff{};
    double m_dX = 0.0;         // mass flow for the condensation calculation when above 0
    double m_dTLuftAus = 0.0;  // combustion air leaving the concentric air gap
    // Set 1 only: gap factor M (1 or 2), gap-side alpha at the flue pipe, air routing.
    double m_dSpaltFaktor = 0.0;
    double m_dAlphaSpalt = 0.0;
    double m_dLuftFuehrung = 0.0;
};

// One value item of the entry the state passes on: the value with its state,
// without the input attributes and the undo history of the entry's own items
// (every module of every walk copies the state).
template <class T>
struct AbgasWert {
    T m_Wert{};
    short m_nState = 0;
    T GetValue() const noexcept { return m_Wert; }
    void SetValue(T wert) noexcept { m_Wert = wert; }
    short GetState() const noexcept { return m_nState; }
    void SetState(short state) noexcept { m_nState = state; }
};

// The name item. Its texts are kept once for the process (the names of the
// entries a system has), so the state stays a plain record that copies as a
// block, and a copy shares nothing that could change under it.
struct AbgasName {
    const std::string* m_pText = nullptr;
    short m_nState = 0;
    const std::string& GetValue() const noexcept {
        static const std::string leer;
        return m_pText ? *m_pText : leer;
    }
    void SetValue(const std::string& text) {
        static std::mutex sperre;
        static std::set<std::string, std::less<>> texte;
        if (text.empty()) {
            m_pText = nullptr;
            return;
        }
        const std::lock_guard<std::mutex> lock(sperre);
        m_pText = &*texte.insert(text).first;
    }
    short GetState() const noexcept { return m_nState; }
    void SetState(short state) noexcept { m_nState = state; }
};

// The copy of a resistance entry that a section with an inlet passes on: the
// entry's fields as a plain record.
struct AbgasZustandWerte {
    int m_nType = ZetaTyp::kLeer;
    AbgasWert<int> m_Count;
    AbgasName m_Name;
    AbgasWert<double> m_Angle;
    AbgasWert<double> m_Zeta;
    int m_nAngleAdjustable = 0;
    double m_dValue1 = 0.0;
    double m_dValue2 = 0.0;
    int m_nReserved = 0;
    int m_nAutoInserted = 0;

    AbgasZustandWerte& operator=(const ZetaEntry& entry) { return CopyFrom(entry); }

    AbgasZustandWerte& CopyFrom(const AbgasZustandWerte& other) {
        *this = other;
        return *this;
    }
    AbgasZustandWerte& CopyFrom(const ZetaEntry& entry) {
        m_nType = entry.m_nType;
        take(m_Count, entry.m_Count);
        if (entry.m_Name.GetValue() != m_Name.GetValue()) m_Name.SetValue(entry.m_Name.GetValue());
        m_Name.SetState(entry.m_Name.GetState());
        take(m_Angle, entry.m_Angle);
        take(m_Zeta, entry.m_Zeta);
        m_nAngleAdjustable = entry.m_nAngleAdjustable;
        m_dValue1 = entry.m_dValue1;
        m_dValue2 = entry.m_dValue2;
        m_nReserved = entry.m_nReserved;
        m_nAutoInserted = entry.m_nAutoInserted;
        return *this;
    }
    // Back into an entry of a resistance list (values and states).
    void CopyTo(ZetaEntry& entry) const {
        entry.m_nType = m_nType;
        give(m_Count, entry.m_Count);
        entry.m_Name.SetValue(m_Name.GetValue());
        entry.m_Name.SetState(m_Name.GetState());
        give(m_Angle, entry.m_Angle);
        give(m_Zeta, entry.m_Zeta);
        entry.m_nAngleAdjustable = m_nAngleAdjustable;
        entry.m_dValue1 = m_dValue1;
        entry.m_dValue2 = m_dValue2;
        entry.m_nReserved = m_nReserved;
        entry.m_nAutoInserted = m_nAutoInserted;
    }

private:
    template <class W, class I>
    static void take(W& mine, const I& item) {
        mine.SetValue(item.GetValue());
        mine.SetState(item.GetState());
    }
    template <class W, class I>
    static void give(const W& mine, I& item) {
        item.SetValue(mine.GetValue());
        item.SetState(mine.GetState());
    }
};

class AbgasZustand {
public:
    AbgasZustand() = default;
    AbgasZustand(const AbgasZustand&) = default;
    AbgasZustand& operator=(const AbgasZustand&) = default;

    // Everything 0 (fresh value record, no head), both success flags 1. Taken
    // from one fresh state: the walks reset states at every module, and a
    // new one would build its resistance entry's value items each time.
    void Init() {
        static const AbgasZustand fresh;
        *this = fresh;
    }
    AbgasZustand& CopyFrom(const AbgasZustand& other) {
        if (&other != this) *this = other;
        return *this;
    }

    // The gas block of a set: set 1 for a non-zero selector.
    AbgasGas& Satz(bool set1) { return set1 ? m_Satz1 : m_Satz0; }
    const AbgasGas& Satz(bool set1) const { return set1 ? m_Satz1 : m_Satz0; }
    // The block the state's own set-1 selector names.
    AbgasGas& GewaehlterSatz() { return Satz(m_bSatz1 != 0); }
    const AbgasGas& GewaehlterSatz() const { return Satz(m_bSatz1 != 0); }
    // Success flag of a set.
    std::uint8_t& Erfolg(bool set1) { return set1 ? m_bOk1 : m_bOk0; }
    std::uint8_t Erfolg(bool set1) const { return set1 ? m_bOk1 : m_bOk0; }

    // 1. Gas blocks.
    AbgasGas m_Satz1;
    AbgasGas m_Satz0;

    // 2. Outlet and pressure block.
    double m_dPzeSumme = 0.0;        // required pressure accumulated along the path
    double m_dPzSumme = 0.0;         // draught accumulated along the path
    double m_dAlphaI = 0.0;          // alpha_i + alpha_c of the last section (set 1)
    double m_dK = 0.0;               // heat-transmission coefficient k of the last section (set 1)
    double m_dWaermeWiderstand = 0.0;  // 1/Lambda of the last section
    double m_dDh = 0.0;              // hydraulic diameter of the last section
    double m_dWandstaerke = 0.0;     // wall thickness of the last section
    double m_dAlphaA = 0.0;          // outer alpha of the last section
    double m_dTVerbAus = 0.0;        // outlet temperature of the last connecting piece
    double m_dRauhigkeit = 0.0;      // roughness of the last section
    double m_dLaengeSumme = 0.0;     // accumulated length
    double m_dTaupunkt = 0.0;        // dew point of the last section (set 1)
    double m_dTaupunktZuschlag = 0.0;  // the fuel's addition to it
    double m_dReserve = 0.0;
    double m_dWMittel = 0.0;         // mean velocity of the last section
    double m_dWAus = 0.0;            // outlet velocity of the last section
    double m_dPSumme2 = 0.0;         // further accumulated pressure term
    double m_dPLuftSumme = 0.0;      // accumulated resistance of the combustion-air side
    double m_dPLuftSumme2 = 0.0;     // second accumulated term of the combustion-air side
    double m_dTUmgebungLuft = 0.0;   // what the set-1 air leaving the gap must reach

    // 3. Flow block.
    double m_dFlaeche = 0.0;         // cross-section of the module that wrote the state
    double m_dLuftWert = 0.0;        // its air-side value
    double m_dMassenstrom = 0.0;     // flue-gas mass flow
    double m_dMassenstrom2 = 0.0;    // added to the mass flow for velocities
    double m_dMassenstromLuft = 0.0; // combustion-air mass flow
    double m_dTL = 0.0;              // outside air temperature (ambient of set 0)
    double m_dFrei1 = 0.0;           // not read by the flue-gas path; kept and copied
    double m_dFrei2 = 0.0;
    double m_dRhoL = 0.0;            // outside air density
    double m_dRhoAus0 = 0.0;         // outlet density of set 0

    // 4., 5.
    std::int32_t m_nBrennstoff = 0;    // row of the fuel cache
    std::int32_t m_nKondensation = 0;  // 1 dry, 2 wet (condensation in set 1)

    // 6. Control block.
    double m_dEintrittsWinkel = 0.0;   // angle of the first flue-side entry passed on
    std::int32_t m_nAbzweigArt = 0;    // 1 flows join, 2 branch, 0 none (pressure walk)
    AbgasZustandWerte m_Eintritt;      // copy of that first flue-side entry
    double m_dEintrittsMassenstrom = 0.0;
    double m_dMassenstromZweig = 0.0;  // mass flow of the joining chain
    double m_dEintrittsFlaeche = 0.0;
    double m_dFlaecheZweig = 0.0;      // area of the joining chain
    double m_dWVor = 0.0;              // flue-gas velocity of the upstream section
    double m_dRhoVor = 0.0;            // flue-gas density of the upstream section
    std::int32_t m_nFrei = 0;          // not read by the flue-gas path; kept and copied
    std::int32_t m_bWaermeInBetrieb = 0;  // the heat generator of this path runs
    std::int32_t m_bSkip = 0;          // the component is not taken into account in this case
    std::int32_t m_bSatz1 = 0;         // multiple occupancy: this walk computes set 1
    double m_dWLuftVor = 0.0;          // combustion-air velocity of the upstream section
    double m_dRhoLuftVor = 0.0;        // combustion-air density of the upstream section
    double m_dTLuftUnten = 0.0;        // air at the lower end of the upstream air gap
    double m_dEintrittsSpaltFlaeche = 0.0;
    double m_dSpaltFlaecheZweig = 0.0;  // air-gap area of the joining chain
    double m_dEintrittsMassenstromLuft = 0.0;
    double m_dMassenstromLuftZweig = 0.0;  // combustion-air mass flow of the joining chain
    CSKopf* m_pKopf = nullptr;         // the chimney head (not owned)

    // 7. to 9. Flags read by the outer iteration.
    std::uint32_t m_nAllesOk = 0;      // the pressure walks AND it over the subtrees
    std::uint8_t m_bOk0 = 1;           // every section so far converged in set 0
    std::uint8_t m_bOk1 = 1;           // ... in set 1
    std::uint8_t m_bSegmentiert = 0;   // a segmented air-gap section lies on the path
};

// Copied at every module of every walk: a block copy.
static_assert(std::is_trivially_copyable_v<AbgasZustand>);

}  // namespace kestrel
