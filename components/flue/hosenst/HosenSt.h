#pragma once
// The trouser piece: the module at which the flow of the upstream side goes
// on with half its mass flow into each leg of the downstream side.
//
// For every calculated step it keeps the values of one leg in a result
// record: half the mass flow, the temperatures of both condition sets, the
// pressure required at the trouser piece and, when the legs are wider than
// half the inlet, the density, velocity and pressure loss of the sudden
// expansion. Its value lines present them like the characteristic data of a
// heat generator. The document owns one trouser piece; the structure link
// (not owned) supplies the outside air pressure and the flow safety
// coefficient of the basic data.
//
// Units: kg/s, degC, Pa, kg/m3, m/s, m2, m.

#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "platform/archive/Archive.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class IAufBauEWerte;

// The values of one leg in one step.
class CHosenErgebnis : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CHosenErgebnis);

public:
    void CopyFrom(const CHosenErgebnis& other) { *this = other; }
    // The seven doubles in member order.
    void Serialize(archive::CArchive& ar) override;

    double m_dMassenstrom = 0.0;  // m_L: the leg's mass flow
    double m_dT0 = 0.0;           // set-0 inlet temperature
    double m_dT1 = 0.0;           // set-1 inlet temperature
    double m_dPH = 0.0;           // required pressure at the trouser piece
    double m_dRho = 0.0;          // gas density of the expansion
    double m_dW = 0.0;            // velocity through the inlet
    double m_dDeltaP = 0.0;       // pressure loss of the expansion
};

class CHosenSt : public CModul, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CHosenSt);

public:
    using Ergebnisse = std::vector<std::unique_ptr<CHosenErgebnis>>;

    CHosenSt() = default;
    CHosenSt(const CHosenSt&) = delete;
    CHosenSt& operator=(const CHosenSt&) = delete;
    ~CHosenSt() override = default;

    // --- Module operations ---------------------------------------------------
    // Records the leg's values of the step and returns the state of one leg.
    // The case code and the second state are not used.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    void SetQuerschnittNach(double area) override { m_dFlaecheAus.SetValue(area); }
    // -1: the upstream neighbour keeps its own area.
    double GetQuerschnitt() override { return -1.0; }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return CQMTBase::GetStatus(); }
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }
    void RemoveLastStep() override;
    // The later steps move down by one.
    void RemoveStep(int step) override;

    // --- CQMTBase -------------------------------------------------------------------
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return {}; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }
    // "m", "Tw", "Twb", "Pw" (or "Pwo"), "Dhw", "Pr" of a step; flag 0 only.
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // --- Copy and storage ----------------------------------------------------------------
    void CopyFrom(const CHosenSt& other);
    void Serialize(archive::CArchive& ar) override;

    void SetSettings(const IAufBauEWerte* settings) noexcept { m_pSettings = settings; }
    const IAufBauEWerte* GetSettings() const noexcept { return m_pSettings; }
    int GetLetzterSchritt() const noexcept { return m_nLetzterSchritt; }
    // The record of a step, null when there is none.
    const CHosenErgebnis* GetErgebnis(int step) const;
    const Ergebnisse& GetErgebnisse() const noexcept { return m_Ergebnisse; }

    CWDouble m_dFlaecheEin;      // inlet area, from the inlet state
    CWDouble m_dFlaecheAus;      // outlet area, from the downstream neighbour
    CWDouble m_dDurchmesserAus;  // √(4 A_out / π) to 1 mm
    CWDouble m_dZeta;            // the sudden expansion from half the inlet to the outlet

private:
    const IAufBauEWerte* m_pSettings = nullptr;
    AbgasZustand m_Zustand;
    int m_nLetzterSchritt = -1;
    Ergebnisse m_Ergebnisse;
};

}  // namespace kestrel
