#pragma once
// Flue-gas quantities of a steam boiler: from its steam quantity, efficiency,
// steam and feed-water temperatures, air quantity and heating value, the fuel
// quantity, the heat outputs and the flue-gas volume flows, with the
// properties of saturated steam and of the feed water interpolated in a
// built-in steam table.
//
// Every heat generator owns one; the dialog "Ermitteln Abgasmassenstrom"
// edits a copy, recomputes it on every committed value and hands the results
// to the heat generator.

#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// One row of the saturated-steam table.
struct DampfTafelZeile {
    double t;       // saturation temperature (degC)
    double p;       // absolute saturation pressure (bar)
    double vWasser; // v' specific volume of the water (m3/t)
    double vDampf;  // v'' specific volume of the steam (m3/kg)
    double rho;     // rho'' steam density (kg/m3)
    double hWasser; // h' enthalpy of the water (kJ/kg)
    double hDampf;  // h'' enthalpy of the steam (kJ/kg)
    double r;       // evaporation heat (kJ/kg)
};

// The 30 rows, 60 to 310 degC, by rising temperature.
std::span<const DampfTafelZeile> DampfTafel();

// The row at temperature x, every column interpolated linearly between the
// neighbouring rows; a row temperature gives that row exactly, the last row
// (310 degC) included. Nothing below 60 degC or above 310 degC.
std::optional<DampfTafelZeile> InterpoliereDampfTafel(double x);

class CCalcMassenstrom : public CQMTBase {
public:
    CCalcMassenstrom();
    CCalcMassenstrom(const CCalcMassenstrom&) = default;
    CCalcMassenstrom& operator=(const CCalcMassenstrom&) = default;
    ~CCalcMassenstrom() override = default;

    // CQMTBase: a committed value recomputes all results (Berechne), whatever
    // item it was; true. The validation reports no failure.
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "CALCMSTROM"; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }

    // Steam values at m_dTDampf: h'', gauge pressure, v'', rho'', r; true when
    // the table holds the temperature, else nothing changes.
    bool LookupDampf();
    // Feed-water values at m_dTSpeisewasser: h', gauge pressure, v'.
    bool LookupSpeisewasser();
    // Both lookups, then fuel quantity, heat outputs and volume flows, rounded
    // for display. A side whose temperature lies outside the table keeps its
    // values; without efficiency or heating value the fuel quantity and the
    // heat outputs keep theirs.
    void Berechne();

    // Items 0 to 13, the mode, items 14 to 20, each whole.
    void CopyFrom(const CCalcMassenstrom& other);
    // Exact equality of the values of items 0 to 13.
    bool IsEqual(const CCalcMassenstrom& other) const;
    // Items 0 to 13, the mode (32 bits), items 14 to 20. A short or damaged
    // archive throws and leaves the object as it was.
    virtual void Serialize(archive::CArchive& ar);

    // Inputs.
    CWDouble m_dDampfmenge;        // 0 "Dampfmenge" kg/h
    CWDouble m_dWirkungsgrad;      // 1 "Wirkungsgrad" %
    CWDouble m_dTAbgasKessel;      // 2 "Abgastemperatur" degC
    CWDouble m_dTDampf;            // 3 "Dampftemperatur" degC
    CWDouble m_dTSpeisewasser;     // 4 "Speisewassertemperatur" degC
    CWDouble m_dLuftmenge;         // 5 "Luftmenge stöchiometrisch" m3/kg
    CWDouble m_dLuftueberschuss;   // 6 lambda
    CWDouble m_dHeizwert;          // 7 "Heizwert" Hu
    // Results.
    CWDouble m_dNennleistung;      // 8 "Nennwärmeleistung" kW
    CWDouble m_dBrennstoffmenge;   // 9 "Brennstoffmenge" kg/h
    CWDouble m_dDruckDampf;        // 10 steam gauge pressure, bar
    CWDouble m_dDruckSpeisewasser; // 11 feed-water gauge pressure, bar
    CWDouble m_dHDampf;            // 12 h'' kJ/kg
    CWDouble m_dHSpeisewasser;     // 13 h' kJ/kg
    // Kept, copied and stored for the heat generator; read by nothing here.
    std::int32_t m_nModusMassenstrom = 0;
    CWDouble m_dNormvolumenstrom;     // 14 m3/h
    CWDouble m_dBetriebsvolumenstrom; // 15 m3/h
    CWDouble m_dFeuerungsleistung;    // 16 "Feuerungswärmeleistung" kW
    CWDouble m_dVSpeisewasser;        // 17 v' m3/t
    CWDouble m_dVDampf;               // 18 v'' m3/kg
    CWDouble m_dRhoDampf;             // 19 rho'' kg/m3
    CWDouble m_dVerdampfungswaerme;   // 20 r kJ/kg

private:
    template <class Self>
    static auto Items(Self& self);
};

}  // namespace kestrel
