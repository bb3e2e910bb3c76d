#pragma once
// The exhaust-air valves of one floor of a flue-gas and exhaust-air system.
//
// In multiple occupancy the exhaust air of a floor with exhaust air enters
// the chimney through one or two valves. Every pipe section holds this data;
// a chimney section of such a floor lets it mix the exhaust air into its
// working copy of the incoming state before it computes itself. The valve
// data is no module of the tree, only a value owner edited on its own page
// (template 400). Mixing records are kept per valve, condition set and step.
//
// Presets and the class key: profile section "ABLVTL".

#include "components/flue/AbgasZustand.h"
#include "components/flue/abluftventil/NebWerte.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CGrunddaten;
class IAufBauEWerte;

class CAbluftVentil : public CQMTBase {
public:
    // Control ids of the items.
    static constexpr unsigned short kIdVolumenstrom = 1218;
    static constexpr unsigned short kIdTemperatur = 1221;
    static constexpr unsigned short kIdTyp1 = 1215;
    static constexpr unsigned short kIdTyp2 = 1216;
    static constexpr unsigned short kIdZeta1 = 1219;
    static constexpr unsigned short kIdZeta2 = 1220;

    // V and t_L from the profile ("ABLVTL"/"Vol" 40.0, "TL" 15.0).
    CAbluftVentil();
    CAbluftVentil(const CAbluftVentil&) = default;
    CAbluftVentil& operator=(const CAbluftVentil&) = default;
    ~CAbluftVentil() override = default;

    // Mixes the exhaust air of valve 1 and, with the second-valve flag, of
    // valve 2 into the selected half of state (in place); area is the
    // section's cross-section. Step -1 starts new records.
    void Calc(AbgasZustand& state, double area, int caseFlags, int step);
    // One valve of diameter d and coefficient zeta into record and state.
    void CalcMischung(CNebWerte& record, AbgasZustand& state, double d, double zeta, double area) const;
    // Branch loss plus valve loss of the first set-0 record of valve 2
    // (second) or valve 1; 0 without records.
    double GetErsterWert(bool second) const;

    // Values, texts, flags, the structure link and the four doubles; never the records.
    void CopyFrom(const CAbluftVentil& other);
    // V, t_L, both zetas, both type texts, both selection flags and the second-valve flag.
    bool IsEqual(const CAbluftVentil& other) const;
    bool IsDifferent(const CAbluftVentil& other) const { return !IsEqual(other); }

    // The status is read from file version 59 on (0 before).
    void Serialize(archive::CArchive& ar);

    // The structure whose basic data the mixing uses (not owned); without one
    // the active document's structure is taken.
    void SetSettings(const IAufBauEWerte* settings) noexcept { m_pSettings = settings; }
    const IAufBauEWerte* GetSettings() const noexcept { return m_pSettings; }

    // CQMTBase.
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "ABLVTL"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // Records [valve 0/1][set 0/1], one per step.
    const std::vector<CNebWerte>& Records(int valve, int set) const { return m_Werte[valve & 1][set & 1]; }
    int GetLetzterSchritt() const noexcept { return m_nLetzterSchritt; }
    // Removes the records of a step; the later steps move down by one, as in
    // every module, so a step's records stay with its case.
    void RemoveStep(int step);

    CWDouble m_Volumenstrom;  // V per valve, m3/h
    CWDouble m_Temperatur;    // t_L, degC
    CWString m_Typ1;
    CWString m_Typ2;
    CWDouble m_Zeta1;
    CWDouble m_Zeta2;
    double m_dFrei1 = 0.0;    // copied, not stored
    double m_dFrei2 = 0.0;
    double m_dD1 = 0.0;       // valve diameters from the chosen types, m
    double m_dD2 = 0.0;
    std::int32_t m_nAuswahl1 = 1;  // 1: type from the catalogue, 0: free input
    std::int32_t m_nAuswahl2 = 1;
    std::int32_t m_nZweitesVentil = 0;

private:
    const CGrunddaten* grunddaten() const;
    void prepareRecords(int step);
    void serializeMembers(archive::CArchive& ar);

    const IAufBauEWerte* m_pSettings = nullptr;
    std::vector<CNebWerte> m_Werte[2][2];
    std::int32_t m_nLetzterSchritt = -1;
};

}  // namespace kestrel
