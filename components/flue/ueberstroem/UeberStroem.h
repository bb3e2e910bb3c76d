#pragma once
// The air-transfer opening ("Überströmöffnung") through which the
// combustion air of an installation passes.
//
// A pipe section owns the opening and calls it; the opening is a module but
// no link of the tree. In the temperature walk it supplies, in place of a
// flue gas from upstream, an air state carrying its estimate of the
// combustion-air mass flow. In the pressure walk it compares the draught that
// reaches it with the resistance of the opening plus the air-side resistance
// of the annular gap, and corrects the estimate by one secant step per walk
// until both agree within 0.1 Pa; the document repeats the walks until then.
//
// Limits and presets: profile section "UeberStroem".

#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The values of one condition set and step.
class CWerteUeberStroem {
public:
    // The seven values; the call counter starts again.
    void CopyFrom(const CWerteUeberStroem& other);
    // rho_R, rho_O, m_B, p_Z, dp_R, t_B, dp_O in this order.
    void Serialize(archive::CArchive& ar);

    CWDouble m_RhoR;  // mean air density in the annular gap, kg/m3
    CWDouble m_RhoO;  // air density at the opening, kg/m3
    CWDouble m_MB;    // combustion-air mass flow, kg/s
    CWDouble m_PZ;    // draught accumulated up to the opening, Pa
    CWDouble m_DpO;   // resistance pressure of the opening, Pa
    CWDouble m_DpR;   // resistance pressure of the annular gap, Pa
    CWDouble m_TB;    // combustion-air temperature, degC
    int m_nAufrufe = 0;  // pressure walks of this step
};

class CUeberStroem : public CModul, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CUeberStroem);

public:
    static constexpr unsigned short kIdQForm = 1724;
    static constexpr unsigned short kIdAbmessung1 = 1726;
    static constexpr unsigned short kIdAbmessung2 = 1194;
    static constexpr unsigned short kIdZeta = 1195;
    static constexpr unsigned short kIdSicherheit = 1196;
    static constexpr double kStoerung = 1e-5;         // first step of a new step, kg/s
    static constexpr double kStartMassenstrom = 1e-4; // kg/s

    CUeberStroem();
    CUeberStroem(const CUeberStroem&) = default;
    CUeberStroem& operator=(const CUeberStroem&) = default;
    ~CUeberStroem() override = default;

    // --- Module operations -------------------------------------------------
    // The air state with the current mass-flow estimate; the inflow, the case
    // and the walk flag are not read.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    // The pressure balance of the step and the next estimate; the state
    // returned is the incoming one whose all-ok word keeps its lowest bit when
    // the balance holds and is 0 otherwise.
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg) override;
    void AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int step, int flag) override;
    void Print(AusgabeZeilen& lines, int& counter, int flag) override;
    void RemoveLastStep() override;
    void RemoveStep(int step) override;
    void Serialize(archive::CArchive& ar) override;

    void SetQuerschnittNach(double) override {}
    double GetQuerschnitt() override { return m_Flaeche.GetValue(); }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return CQMTBase::GetStatus(); }
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }

    // --- Further operations ----------------------------------------------------
    // Status, shape, dimensions, area, zeta, safety coefficient and copies of
    // the records; not the estimate nor the iteration.
    void CopyFrom(const CUeberStroem& other);
    // Shape, both dimensions, the safety coefficient and zeta.
    bool IstGleich(const CUeberStroem& other) const;
    // The free cross-section of the shape and dimensions (pi as 3.141592654).
    double CalcFlaeche() const;
    // m_E from the pressure difference of the step's set-0 record (set 1
    // when there is none), divided by divisor; halved when the difference is
    // not positive. Returns m_E.
    double EstimateStrom(int divisor, int step);
    // Index of the smallest absolute residual (the first on ties), m_E its
    // flow; -1 without history. clear empties both histories afterwards.
    int FindBestResidual(bool clear);
    // m_B of the last step (set 0, else set 1), also taken as m_E; m_E itself
    // when there is no such record.
    double GetStepValue();

    // --- CQMTBase ------------------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override;
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "UeberStroem"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // --- Access --------------------------------------------------------------------
    // Records of a set (0 or 1), one per step.
    const std::vector<CWerteUeberStroem>& Records(int set) const { return m_Werte[set & 1]; }
    const AbgasZustand& Zustand() const noexcept { return m_Zustand; }
    int GetLetzterSchritt() const noexcept { return m_nLetzterSchritt; }
    const std::vector<double>& Residuen() const noexcept { return m_Residuen; }
    const std::vector<double>& Massenstroeme() const noexcept { return m_Massenstroeme; }

    // --- Values ----------------------------------------------------------------------
    CWShort m_QForm;        // 0 round, 1 square, 2 rectangle, 3 oval
    CWDouble m_Abmessung1;  // diameter, edge, or clear width 1, m
    CWDouble m_Abmessung2;  // clear width 2, m
    CWDouble m_Flaeche;     // free cross-section A, m2 (computed)
    CWDouble m_Zeta;
    CWDouble m_Sicherheit;  // flow safety coefficient: kept, not used by the calculation
    double m_dMassenstrom = kStartMassenstrom;  // current estimate m_E, kg/s

private:
    // The record of the step, else of the last step; null when there is none.
    CWerteUeberStroem* record(int set, int step);
    void appendRecords();

    std::vector<CWerteUeberStroem> m_Werte[2];
    AbgasZustand m_Zustand;
    std::int16_t m_nLetzterSchritt = -1;
    std::uint8_t m_bErsterSchritt = 0;
    double m_dVorherMassenstrom = 0.0;
    double m_dVorherResiduum = 0.0;
    double m_dSchritt = kStoerung;
    std::vector<double> m_Residuen;
    std::vector<double> m_Massenstroeme;
};

}  // namespace kestrel
