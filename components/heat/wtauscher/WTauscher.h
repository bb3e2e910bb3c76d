#pragma once
// The heat exchanger ("Wärmetauscher") in the flue-gas path.
//
// It sits in the connecting piece (structure option "Waermetauscher" 1) or
// in the vertical section (2). In each walk it lowers the flue-gas
// temperature to its outlet temperature, adds the losses of its inlet and
// outlet transitions and its own delivery pressure, and hands the changed
// state downstream. One step record per calculation step.
//
// Profile section "WTAUSCHER" holds only the unit settings of 1572, 1038 and
// 1047; the limits are fixed.

#include "calc/ausgabe/AusgabeZeile.h"
#include "calc/rechnen/Rechnen.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "components/heat/Anschluss.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CGrunddaten;
class CWaerme;
class IAufBauEWerte;

class CWTauscher : public CModul, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CWTauscher);

public:
    // Positions of the structure option.
    static constexpr int kImVerbindungsstueck = 1;
    static constexpr int kImSchornstein = 2;

    CWTauscher();
    CWTauscher(const CWTauscher&) = delete;
    CWTauscher& operator=(const CWTauscher&) = delete;
    ~CWTauscher() override;

    // --- Module operations --------------------------------------------------------
    void Serialize(archive::CArchive& ar) override;
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    // -1: the inlet connection area.
    void SetQuerschnittNach(double area) override;
    double GetQuerschnitt() override { return m_Austritt.m_dFlaeche.GetValue(); }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return m_nStatus; }
    std::string GetBezeichnung() override;
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override;
    void Print(AusgabeZeilen& lines, int& counter, int flag) override;
    void RemoveLastStep() override;
    // The later steps move down by one, so that one index names one case.
    void RemoveStep(int step) override;
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg) override;
    void ExchangeState(int* kind, double* zeta, double* angle) override;

    // The heat-exchanger page (template 428) on a copy and the position page
    // (template 450, mode 2). The part-load flag follows the first heat
    // generator; without one no page is made and the result is false.
    bool CreatePages(PageList& pages, const CWaerme* ersteWaerme);
    // Takes the edited copy of the first page back: validation, status and
    // the connection areas. The caller applies the position to the structure.
    // True when the copy differed.
    bool TakeBack(const CWTauscher& edited);
    // TakeBack with the first page's copy; the document is marked modified
    // when it differed. The status for the item, -1 without the copy.
    int UpdateTreeStatus(const PageList& pages);

    void CopyFrom(const CWTauscher& other);
    bool IsEqual(const CWTauscher& other) const;
    bool IsDifferent(const CWTauscher& other) const { return !IsEqual(other); }

    // --- Value-owner interface ------------------------------------------------------
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "WTAUSCHER"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // --- Links and records ------------------------------------------------------------
    void SetAufBau(const IAufBauEWerte* structure) noexcept { m_pAufBau = structure; }
    const IAufBauEWerte* GetAufBau() const noexcept { return m_pAufBau; }
    int GetLetzterSchritt() const noexcept { return m_nLetzterSchritt; }
    const std::vector<std::unique_ptr<CRechnen>>& Schritte() const noexcept { return m_Schritte; }
    const AbgasZustand& Zustand() const noexcept { return m_Zustand; }

    // --- Values, in the order of the archive ---------------------------------------------
    CWString m_Hersteller;      // 1571
    CWString m_Typ;             // 1109
    CWString m_Baujahr;         // 1110
    CWDouble m_dTaVL;           // 1572: outlet temperature, full load, degC
    CWDouble m_dPfVL;           // 1038: delivery pressure, full load, Pa
    CWDouble m_dVolVL;          // 1043: operating volume flow, full load, m3/h
    CWDouble m_dTaTL;           // 1036: the same, part load
    CWDouble m_dPfTL;           // 1039
    CWDouble m_dVolTL;          // 1044
    CAnschluss m_Eintritt;      // 1574, 1047, 1047, 1048
    CAnschluss m_Austritt;      // 122, 1051, 1051, 1052
    CZeta m_Zeta{0};            // the inlet and outlet transitions
    int m_nTeillast = 0;        // the part-load values are in use
    int m_nReserve = 0;
    int m_nUeberVL = 0;         // outlet above inlet temperature: full-load cases
    int m_nUeberTL = 0;         // the other cases
    CWDouble m_dFlaecheNach;    // the downstream neighbour's area

private:
    const IAufBauEWerte* structure() const;
    CGrunddaten* grunddaten() const;
    void setItemAttributes();
    void serializeFields(archive::CArchive& ar);
    // The transition losses' zeta by the transition's mode.
    double uebergang(bool inlet, double areaUp, double areaDown);

    const IAufBauEWerte* m_pAufBau = nullptr;
    AbgasZustand m_Zustand;
    int m_nLetzterSchritt = -1;
    std::vector<std::unique_ptr<CRechnen>> m_Schritte;
};

}  // namespace kestrel
