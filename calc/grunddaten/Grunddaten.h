#pragma once
// The basic data of one calculation: altitude, the safety coefficients S_E
// and S_H, the gas constant of air, three temperature sets of the outside air
// with the air pressure and density computed from the altitude, and the
// ambient temperatures of the zones a section runs through (outlet, outdoors,
// cold zone, warm zone, installation room), each in three columns.
//
// One object lives in the system structure. The document selects a
// temperature set per operating case; the gas properties read the current
// air pressure, R_L and the minimum Reynolds number; the sections ask for
// ambient temperatures; the basic-data page edits a copy.
//
// Zone kind (the air routing of a chimney): 0 none and 1 gap not
// rear-ventilated use column 0, 2 rear-ventilated column 1, 3 counterflow
// (concentric) column 2.
//
// Presets and limits come from profile section "Grunddaten" (the class key).

#include "calc/ausgabe/AusgabeZeile.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The flow safety coefficient S_E where a state has no basic data.
inline constexpr double kSeOhneGrunddaten = 1.5;

class CGrunddaten : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CGrunddaten);

public:
    // Keys of the zone defaults, the order of m_dZonenZeile.
    enum ZonenSchluessel : int {
        kTl = 0, kTlNeb, kTuo, kTuoF, kTul, kTulF, kTuu, kTuuF, kTuh, kTub, kZonenSchluessel
    };
    static constexpr int kSpalten = 3;

    CGrunddaten();
    CGrunddaten(const CGrunddaten&) = delete;
    CGrunddaten& operator=(const CGrunddaten&) = delete;
    ~CGrunddaten() override;

    // p_L and rho_L of the three sets from the altitude; then set 0 is selected.
    void CalcLuftdruck();
    // T_L, rho_L and p_L of set 0, 1 or 2 become the current values; other sets do nothing.
    void SelectTemperatureSet(int set);
    // The default column of the zone kind becomes the row and replaces every
    // proposed value of that column (values the user typed stay).
    void SelectZoneSet(int zoneKind);
    // The ambient temperature at the outlet; H is the total height of the system.
    double GetUmgebungsTemperatur(int zoneKind, bool wet, double height) const;
    // The ambient temperature of a section from its lengths outdoors (a), in the
    // cold zone (b), in the warm zone (c) and the rest (d), and the head's
    // additional-insulation kind (mode).
    double GetUmgebungsTemperaturEx(int zoneKind, double a, double b, double c, double d, int mode) const;
    // Warm-zone, cold-zone, installation-room and outlet temperatures; nothing
    // is written for a zone kind outside 0 to 3.
    void GetZoneValues(double height, bool wet, int zoneKind, double& warm, double& cold, double& room,
                       double& outlet) const;
    // Takes the project's altitude (site, else recipient; -99 or below: none) as
    // preset unless the user set the altitude on a validated object.
    void ApplyProjectAltitude();
    void ApplyProjectAltitude(double standortHoehe, double empfaengerHoehe);
    // Every temperature and S_E, S_H back to their presets.
    void SetAllStatesProposed();

    void CopyFrom(const CGrunddaten& other);
    bool IsEqual(const CGrunddaten& other) const;
    bool IsDifferent(const CGrunddaten& other) const { return !IsEqual(other); }

    // The value listing for the print: raises the group counter and appends the lines.
    void ListWerte(AusgabeZeilen& lines, int& counter) const;

    void Serialize(archive::CArchive& ar) override;

    // Main interface of the input masks.
    // Creates the basic-data page (template 153) on a copy of this object.
    void CreatePages(PageList& pages);
    // Takes the first page's copy back, marks the document modified when it
    // differs, validates; setItemImage receives the new status (the tree image).
    void UpdateFromPages(const PageList& pages, const std::function<void(int)>& setItemImage = {});
    static bool IsClassName(std::string_view name) { return name == "CGrunddaten"; }

    // CQMTBase.
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override;
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "Grunddaten"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    // Current values of the selected temperature set.
    double GetTlAktuell() const noexcept { return m_dTlAktuell; }
    double GetRhoLAktuell() const noexcept { return m_dRhoLAktuell; }
    double GetPlAktuell() const noexcept { return m_dPlAktuell; }
    double GetRl() const noexcept { return m_dRl.GetValue(); }
    double GetSe() const noexcept { return m_dSe.GetValue(); }
    double GetSh() const noexcept { return m_dSh.GetValue(); }
    double GetReMin() const noexcept { return m_dReMin.GetValue(); }
    double GetGeoHoehe() const noexcept { return m_dGeoHoehe.GetValue(); }

    // The column of a zone kind (0 for a kind outside 0 to 3).
    static int ZonenSpalte(int zoneKind) noexcept;

    std::array<CWDouble, 3> m_dPl;
    std::array<CWDouble, 3> m_dTl;
    std::array<CWDouble, 3> m_dTuo;
    std::array<CWDouble, 3> m_dTuoF;
    CWDouble m_dSe;
    CWDouble m_dSh;
    CWDouble m_dRl;
    CWDouble m_dGeoHoehe;
    std::array<CWDouble, 3> m_dTul;
    std::array<CWDouble, 3> m_dTulF;
    std::array<CWDouble, 3> m_dTuu;
    std::array<CWDouble, 3> m_dTuuF;
    std::array<CWDouble, 3> m_dTuh;
    std::array<CWDouble, 3> m_dTub;
    std::array<CWDouble, 3> m_dRhoL;
    CWDouble m_dReMin;
    double m_dTlAktuell = 0.0;
    double m_dRhoLAktuell = 0.0;
    double m_dPlAktuell = 0.0;
    double m_dGeoHoeheVorgabe = 0.0;
    double m_dSeVorgabe = 1.5;
    double m_dShVorgabe = 0.5;
    double m_dFaktorVorgabe = 0.9;
    std::array<double, kZonenSchluessel> m_dZonenZeile{};
    // Entry [key][column].
    std::array<std::array<double, kSpalten>, kZonenSchluessel> m_dZonenTabelle{};

private:
    void ReadGrenzwerte();
    void ReadStandardTemperaturen();
    void SetItemAttributes();
    // The ambient array and column of an item, or null.
    std::array<CWDouble, 3>* AmbientArrayOf(const CWerte& item, int& column, int& key);
};

// The basic-data page ("CDlgGrunddaten").
struct GrunddatenSeite {
    CGrunddaten* grunddaten = nullptr;
    unsigned folgebefehl = 0;  // the command after the page: the installation room's
    bool anordnung2 = false;   // the structure's arrangement is 2
};

}  // namespace kestrel
