#pragma once
// The secondary-air device ("Nebenluftvorrichtung") and the draught diverter
// ("Strömungssicherung").
//
// The device lets ambient air into the flue-gas path: a draught stabiliser
// that opens above its setting pressure (kind 1), or, in the same class, the
// draught diverter that every heat generator embeds (kind 0). In the walk it
// stands as the upstream neighbour of the module it mixes into; the walk does
// not walk it but lets it work on the state of that module's second inflow
// chain. It mixes the air mass flow m_L into the flue gas of both condition
// sets and reports the pressure the mixed flow needs at its position. The
// document finds m_L by a secant search over repeated walks of one step; the
// device starts it at 1 % of the flue-gas mass flow and keeps the inlet of the
// first walk of the step (the snapshot) for the following ones.
//
// Limits and presets: profile section "Nebenluft" (the class key), read once
// per run by the first device constructed.

#include "calc/ausgabe/AusgabeZeile.h"
#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "components/flue/abluftventil/NebWerte.h"
#include "foundation/app/PageFactory.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CGrunddaten;
class IAufBauEWerte;
class IAufRaumZuluft;

// Limits and presets of profile section "Nebenluft".
struct NebenLuftGrenzen {
    bool gelesen = false;
    double A0_min = 0.0, A0_max = 0.0, A0_vor = 0.0;
    double A1_min = 0.0, A1_max = 0.0;
    double A2_min = 0.0, A2_max = 0.0;
    double Tlein_min = 0.0, Tlein_max = 0.0, Tlein_vor = 0.0;
    double RelFeuchte_min = 0.0, RelFeuchte_max = 0.0, RelFeuchte_vor = 0.0;
    unsigned short unitEinstelldruck = 0;  // shown unit of 1101
    unsigned short unitTemperatur = 0;     // shown unit of 1104
};

class CNebenLuft : public CModul, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CNebenLuft);

public:
    // Device kinds.
    static constexpr int kStroemungssicherung = 0;  // draught diverter of a heat generator
    static constexpr int kNebenluftvorrichtung = 1;

    // The group value of free input ("Eingabe"): a1 and a2 are entered.
    static constexpr int kGruppeEingabe = 6;
    // Factors a1 (Pa s/kg) and a2 (Pa s2/kg2) of groups 0 to 5 (shown as 1 to 6).
    static constexpr std::array<double, 6> kGruppeA1{400.0, 200.0, 140.0, 97.0, 74.0, 48.0};
    static constexpr std::array<double, 6> kGruppeA2{120000.0, 30000.0, 11400.0, 5000.0, 2800.0, 1260.0};

    CNebenLuft();
    CNebenLuft(const CNebenLuft&) = delete;
    CNebenLuft& operator=(const CNebenLuft&) = delete;
    ~CNebenLuft() override;

    // The class-wide limits and presets; the first call reads them.
    static const NebenLuftGrenzen& LoadLimits();
    // Forgets them, so that the next device reads the profile again (tests).
    static void ForgetLimits();

    // --- Module operations ------------------------------------------------
    void Serialize(archive::CArchive& ar) override;
    // One step on the state of the chain beside the device; the last two
    // arguments are not read. Returns the device's outlet state.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    void SetQuerschnittNach(double area) override { m_dQuerschnitt = area; }
    double GetQuerschnitt() override { return m_dQuerschnitt; }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return m_nStatus; }
    std::string GetBezeichnung() override;
    void SetLaenge(double length) override { m_dLaenge = length; }
    void AddLaenge(double) override {}
    double GetLaenge() override { return m_dLaenge; }
    void ResetLaenge() override { m_dLaenge = 0.0; }
    int FindAbzweigZeta() override { return 0; }
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override;
    void Print(AusgabeZeilen&, int&, int) override {}
    void RemoveLastStep() override;
    void RemoveStep(int step) override;
    AbgasZustand* CalcDruecke(AbgasZustand*, int, int, int) override { return nullptr; }
    void ExchangeState(int*, double*, double*) override {}

    // The secondary-air page (template 157) on a copy of the device and the
    // position page (template 450), both modeless, appended in this order.
    void CreatePages(PageList& pages);
    // Takes back the first page's copy: the document is marked modified when
    // it differed; the status (1, or 2 with errors) for the item, -1 without the copy.
    virtual int UpdateTreeStatus(const PageList& pages);
    // Takes the edited copy back and validates; true when it differed.
    bool TakeBack(const CNebenLuft& edited);

    // Mixes m_L into condition set `set` (0 or 1) of state S; the results go into record E.
    virtual void CalcMischung(CNebWerte& record, const AbgasZustand& state, int set);

    // The size class (group value 0 to 5) of the pipe section at a position
    // code (0 to 6) of the document; -1 when there is no section there. The
    // section becomes the linked one.
    int CalcGroessenklasse(int position);
    // The size class by a section's cross-section (m2) and thermal-resistance group.
    static int Groessenklasse(double area, int wdwGruppe);
    // Group := the size class at the structure's position, then its factors.
    void UpdateGroessenklasse();

    // Setting pressure in use, m_L, t_M of set 0 and t_M of set 1 of the
    // first step of the load (full load: case bit 1, else bit 2); 0 without one.
    void GetLastfallWerte(bool fullLoad, CWDouble& setting, CWDouble& massFlow, CWDouble& tM0, CWDouble& tM1) const;

    void CopyFrom(const CNebenLuft& other);
    // CopyFrom and the mixing values it leaves alone: all that the archive holds.
    void CopyArchived(const CNebenLuft& other);
    bool IsEqual(const CNebenLuft& other) const;
    bool IsDifferent(const CNebenLuft& other) const { return !IsEqual(other); }

    // --- Value-owner interface --------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "Nebenluft"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    // Lines 0 to 5 of the value balloon for a step (the records of that step
    // when they exist); nothing with the flag set.
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // --- Links (not owned) ------------------------------------------------
    void SetSettings(const IAufBauEWerte* settings) noexcept { m_pSettings = settings; }
    const IAufBauEWerte* GetSettings() const noexcept { return m_pSettings; }
    void SetAufRaum(IAufRaumZuluft* room) noexcept { m_pAufRaum = room; }
    IAufRaumZuluft* GetAufRaum() const noexcept { return m_pAufRaum; }
    CModul* GetRohr() const noexcept { return m_pRohr; }
    // The section the device joins (the document notes it while it builds the tree).
    void SetRohr(CModul* section) noexcept { m_pRohr = section; }

    // --- Records --------------------------------------------------------------
    // Mixing records of a condition set, one per step.
    const std::vector<std::unique_ptr<CNebWerte>>& Werte(int set) const { return m_Werte[set != 0 ? 1 : 0]; }
    int GetLetzterSchritt() const noexcept { return m_nLetzterSchritt; }
    const AbgasZustand* GetSnapshot() const noexcept { return m_pSnapshot.get(); }
    const AbgasZustand& Zustand() const noexcept { return m_Zustand; }

    // --- Values, in the order of the archive where stored -------------------
    CWString m_Typ;            // 1216
    CWString m_Hersteller;     // 1215
    int m_nGruppeMin = 1;      // smallest admissible group (1-based)
    int m_nGruppeMax = 6;      // largest admissible group (1-based)
    CWShort m_Gruppe;          // 1100: 0 to 5 for groups 1 to 6, 6 "Eingabe", -1 unknown
    CWDouble m_dEinstelldruck; // 1101: minimum setting pressure P_min, Pa
    CWDouble m_dA1;            // 1102: factor a1, Pa s/kg
    CWDouble m_dA2;            // 1103: factor a2, Pa s2/kg2
    CWDouble m_dTL;            // 1104: inlet temperature of the secondary air t_L, degC
    CWDouble m_dFeuchte;       // 1105: relative humidity of the secondary air, %
    CWDouble m_dMassenstromL;  // mixed-in mass flow m_L, kg/s
    CWDouble m_dH2O;           // water-vapour content assumed for the air, %
    CWDouble m_dZeta;          // junction coefficient of the last mixing
    CWDouble m_dExponent;      // 1108: exponent n of the room-pressure increase

    int m_nArt = kNebenluftvorrichtung;
    double m_dQuerschnitt = 0.0;  // mixing cross-section A (m2), the downstream module's
    double m_dWinkel = 0.0;       // junction angle, degrees
    double m_dLaenge = 0.0;       // accumulated length
    double m_dPVorher = 0.0;      // required-draught sum of the state at the start of the step

protected:
    // Steps common to every mixing: c_pL, t_M, sigma(H2O), sigma(CO2), R_M,
    // rho_M and w_M of set `set` into record E.
    void MischeGas(CNebWerte& record, const AbgasZustand& state, int set);
    const CGrunddaten* grunddaten() const;
    const IAufBauEWerte* structure() const;

private:
    void prepareRecords(int step);
    void setItemAttributes();
    void serializeItems(archive::CArchive& ar);
    void serializeLoad(archive::CArchive& ar);

    CModul* m_pRohr = nullptr;
    AbgasZustand m_Zustand;
    const IAufBauEWerte* m_pSettings = nullptr;
    IAufRaumZuluft* m_pAufRaum = nullptr;
    int m_nLetzterSchritt = -1;
    std::array<std::vector<std::unique_ptr<CNebWerte>>, 2> m_Werte;
    std::unique_ptr<AbgasZustand> m_pSnapshot;
};

}  // namespace kestrel
