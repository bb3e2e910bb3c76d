#pragma once
// The pipe section of the flue-gas path: the common base of the chimney
// section (CSchorn) and the connecting piece (CVerb).
//
// A section holds its geometry (the inner pipe and, for air-flue systems and
// chimneys in a shaft, the outer pipe or shaft), its wall of up to five
// layers, its single resistances on the flue and on the air side, the shares
// and lengths of the zones it runs through (open air, cold area, warm area,
// ventilated installation room), its binding to a manufacturer system of the
// master tables, and per calculation step one state for each condition set
// (set 1 with thermal equilibrium, set 0 without). It owns an exhaust-air
// valve, and on demand a combustion-air duct and an air-transfer opening.
//
// Units: lengths in m, areas in m2, thermal resistances in m2K/W, shares in
// percent, angles in degrees, temperatures in degC.
//
// The structure link (document value 51) is not owned; the section reads the
// structure through IAufBauERohr and IAufBauEWerte. The manufacturer systems
// come from the tables QUERSCHN and BAUART of the registered database
// manager; a lookup without tables finds nothing and changes nothing.

#include "calc/klassifizierung/Klassifizierung.h"
#include "calc/rechnen/Rechnen.h"
#include "calc/wdw/Wdw.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "components/flue/bauart/Bauart.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CAbluftVentil;
class CGrunddaten;
class CUeberStroem;
class CVerbLuft;
class IAufBauERohr;
class IAufBauEWerte;

// The groups CRohr::CopyFrom copies.
namespace RohrKopie {
inline constexpr int kBauart = 1;      // construction: wall, designations, roughness, systems
inline constexpr int kQuerschnitt = 2; // cross-section of the inner and the outer pipe
inline constexpr int kRest = 4;        // everything else: lengths, zones, resistances, states ...
inline constexpr int kAlles = kBauart | kQuerschnitt | kRest;
}  // namespace RohrKopie

// Kinds of inlet (EintrittsArt).
namespace EintrittsArt {
inline constexpr int kAbzweig = 0;  // branch
inline constexpr int kKnick = 1;    // kink
inline constexpr int kBogen = 2;    // the firm's bend
}  // namespace EintrittsArt

// Kind codes of the default construction type (GetDefBauArt).
namespace DefBauArt {
inline constexpr int kVerbindung = 1;         // connecting piece
inline constexpr int kSchornstein = 2;        // chimney without air routing
inline constexpr int kUeberdruck = 8;         // either kind under overpressure
inline constexpr int kSchornsteinLuft = 16;   // chimney with air routing
}  // namespace DefBauArt

// The designation of the firm's standard system.
inline constexpr std::string_view kStandardBauart = "VELAR Orvanth \u00AE DW (0,6)";

class CRohr : public CModul, public CQMTBase {
    KESTREL_DECLARE_DYNAMIC(CRohr)

public:
    using Zustaende = std::vector<std::unique_ptr<CRechnen>>;

    CRohr();
    CRohr(const CRohr&) = delete;
    CRohr& operator=(const CRohr&) = delete;
    ~CRohr() override;

    // --- Shared state -------------------------------------------------------
    // The copy mode of CopyFrom (RohrKopie bits); all bits by default.
    static int GetCopyMode() noexcept;
    static void SetCopyMode(int mode) noexcept;
    // "Global"/"RSVariante" as the last constructed section read it.
    static int GetRSVariante() noexcept;
    // The standard inner dimensions shared by the living sections (empty
    // while none lives).
    static const InnenTabellen& GetInnenTabellen() noexcept;
    // Reads them again from the cross-section table file (after the
    // inner-dimension choice changed it); nothing while no section lives.
    static void ReadInnenTabellen();
    static int GetLebendeAbschnitte() noexcept;

    // --- Persistence, copy, equality -------------------------------------
    void Serialize(archive::CArchive& ar) override;
    // Copies the groups of the copy mode.
    virtual void CopyFrom(const CRohr& other);
    // Every stored input value, the plain values and the owned parts by
    // their own equality; not the calculated states.
    bool IstGleich(const CRohr& other) const;
    bool IstUngleich(const CRohr& other) const { return !IstGleich(other); }
    // The compared number items carry the same states and shown units: an
    // edit may change only these (a proposal confirmed by typing it).
    bool GleicheZustaende(const CRohr& other) const;

    // --- Module operations ------------------------------------------------
    void GetSchrittWerte(int step, bool set1, double* a, double* b) override;
    int GetLuftFuehrung() override { return m_nLuftFuehrung; }
    bool SetGeometrie(double d, double w1, double w2, int shape, double dOut, double w1Out, double w2Out,
                      int shapeOut) override;
    void SetQuerschnittNach(double area) override;
    // The inner size with the geometry of the wall, then the air duct's;
    // false when the inner pipe no longer fits its shaft.
    bool SetInnenQuerschnitt(double d, double w1, double w2, int shape);
    // Area, circumference, hydraulic and outer values of the inner pipe from
    // its entries (the diameter item then holds the hydraulic diameter).
    void UpdateInnenGeometrie();
    double GetQuerschnitt() override { return m_dFlaeche.GetValue(); }
    void SetLuftNach(double value) override;
    double GetLuftWert() override;
    int GetStatus() const override { return m_nStatus; }
    double GetUmgebungsTemperatur(int flag) override;
    void ReadPreset(double* value) override;
    void SetLaenge(double length) override { m_dLaengeGesamt = length; }
    void AddLaenge(double length) override;
    double GetLaenge() override { return m_dLaengeGesamt; }
    void ResetLaenge() override;
    int FindAbzweigZeta() override;
    // The same, with the index of the first branch entry (7 when there is none).
    int FindAbzweigZeta(int* index) const;
    void RemoveLastStep() override;
    void RemoveStep(int step) override;
    bool IsEndlich(int step) const override { return CRechnen::IsEndlich(m_Zustaende0, m_Zustaende1, step); }
    void ExchangeState(int* kind, double* zeta, double* angle) override;
    void GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int set1) override;
    // Tag description: the WIDERSTAND elements of the used resistance entries
    // and of the silencer, appended to text (RohrWiderstaende.cpp).
    void WriteWiderstandXml(std::string& text) override;
    void AusgabeWiderstaende(std::string& text) const;
    // One element of a resistance entry; the designation with its quotes replaced.
    static std::string WiderstandElement(int type, int count, std::string_view name, double angle);
    // Listing blocks of the printed data under the caller's group (RohrListen.cpp).
    void AusgabeQuerschnitt(int& counter, int spare, AusgabeZeilen& lines, int shape, const CWDouble* d,
                            const CWDouble* w1, const CWDouble* w2) const;
    void AusgabeLaengenAnteile(int& counter, int spare, AusgabeZeilen& lines) const;
    void AusgabeEinzelwiderstaende(int& counter, int spare, AusgabeZeilen& lines, const CZeta* zeta) const;
    void AusgabeSchichten(int& counter, int spare, AusgabeZeilen& lines) const;
    // The value listing of the calculation steps, both condition sets
    // (RohrAusgabe.cpp); a step whose set-0 state or duct record is missing
    // ends the listing, the lines so far stay.
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override { AusgabeWerte(lines, counter); }
    void AusgabeWerte(AusgabeZeilen& lines, int& counter) const;
    // The fit warning for the diameter and the first clear width; empty otherwise.
    std::string GetExtraText(int what) const override;
    // Intermediate results of the steps first to end - 1, one column per
    // step, after those of the modules upstream (RohrZwischen.cpp).
    void AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int first, int end) override {
        AusgabeZwischenergebnisse(first, end, counter, lines);
    }
    void AusgabeZwischenergebnisse(int first, int end, int& counter, AusgabeZeilen& lines);
    // The input data for the printout (RohrListen.cpp).
    void Print(AusgabeZeilen& lines, int& counter, int flag) override;
    void AusgabeSchacht(int& counter, int flag, AusgabeZeilen& lines) const;
    void AusgabeEinsatzrohr(int& counter, int flag, AusgabeZeilen& lines) const;
    // The name of the section's manufacturer in the manufacturers table; empty when not found.
    std::string GetHerstellerName() const;

    // --- Operations the section kinds answer --------------------------------
    // The flue-gas temperature at which the wall's resistance is determined.
    virtual double GetWdwTemperatur() { return 400.0; }
    // The own dimensions for a new neighbour; false unless the status is 1.
    // The shape arguments are not read.
    virtual bool GetAbmessungen(double* d, double* w1, double* w2, int* shape, double* dOut, double* w1Out,
                                double* w2Out, int* shapeOut);
    virtual void ApplyInsulationMeasure() {}
    // Whether the current record of BAUART is allowed for / suits the section.
    virtual bool IsProductAllowed() { return true; }
    virtual bool IsProductSuitable() { return true; }
    virtual void GetSectionTitle(std::string* out) { (void)out; }
    virtual int IsChimneySection() { return 0; }
    // The filter expression on BAUART for the section's products.
    virtual void BuildProductFilter(std::string* out, bool shaft, int manufacturer, int secondManufacturer) {
        (void)out, (void)shaft, (void)manufacturer, (void)secondManufacturer;
    }
    // Keeps the values that depend on an edited item consistent; true, or
    // the wall's answer for the items that belong to it.
    virtual bool WertGeaendert(CWerte& item);

    // --- Calculation ----------------------------------------------------------
    // The section in the temperature walk: cools the incoming flue gas over
    // the section for both condition sets (multiple occupancy: the set the
    // state's selector names), keeps the states of the step and returns the
    // outgoing state (never null). The step is read as a signed 16-bit
    // number: -1 starts a calculation run. In single occupancy it computes
    // the pressures right away.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    // The temperature iteration of one set (1 or 0) into st; false only for a
    // segmented air-gap section whose gap failed or whose set had failed before.
    bool IterateTemperaturen(CRechnen* st, double tu, double sh, AbgasZustand* z, int set);
    // The wall's thermal resistance at the flue-gas temperature t (surface-
    // temperature proof); with keepWall the resistance stays as it is.
    void IteriereWaermedurchlass(double t, bool keepWall, CRechnen* st);
    // 1/Lambda of a section in a shaft with a non-ventilated gap whose shaft
    // layer gives its resistance directly; true when it set it.
    bool BestimmeSchichtWiderstand();
    // Folds the installation-room zone into the warm zone where it no longer applies.
    void UebernimmAufstellraum();

    // The concentric air gap in counterflow, segment by segment. Throws
    // CCalcExeption when a segment does not converge or meets an impossible
    // temperature, and CRechenAbbruch(1) on a non-finite result.
    bool CalcLasAbschnitt(CRechnen* st, double tu, double sh, AbgasZustand* z, int set);
    // One segment of length s from its lower end (flue gas tIn, air tbIn);
    // pass 1 iterates the balance, pass 0 evaluates the whole section once.
    // Variant A: fixed point of the linearised balance; variant B: secant on T_m.
    bool CalcLasSegmentA(CRechnen* st, double s, double tu, double tIn, double tbIn, double sh, AbgasZustand* z,
                         int set, std::uint8_t pass, int segment);
    bool CalcLasSegmentB(CRechnen* st, double s, double tu, double tIn, double tbIn, double sh, AbgasZustand* z,
                         int set, std::uint8_t pass);

    // The pressures of the section for the step into its state and the
    // outgoing state; null when the section takes no part in the step.
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int arg) override;
    // The air-side pressure (Pa) of a segmented air-gap section.
    double CalcDruckTerme(AbgasZustand* z, int caseCode, int step, double massFlow, CRechnen* st);

    // A connecting piece (CVerb sets IstVerbindung) or a chimney section
    // (CSchorn answers IsChimneySection), the two kinds the calculation tells apart.
    bool IstVerbindungsstueck() const noexcept { return m_bIstVerbindung != 0; }
    bool IstSchornsteinAbschnitt() { return !IstVerbindungsstueck() && IsChimneySection() != 0; }

    // --- Value-owner interface --------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override { return WertGeaendert(item); }
    std::string_view GetClassKey() const override { return {}; }

    // --- Small queries -------------------------------------------------------
    bool IsHerstellerSystem() const noexcept { return m_bIstHerstellerSystem != 0; }
    // SYSNR of the construction type of the first / the fifth wall layer, -1 without.
    int GetBauartNr() const;
    int GetBauartNr2() const;
    // MAXWINKEL of the first layer's construction type, -1 without or when 0.
    double GetBauartKennwert() const;
    // True when the section would be concentric (air routing 3) with that structure.
    bool IsKonzentrisch(const IAufBauEWerte* settings);
    bool HasLuftLaenge() { return GetLuftFuehrung() != 0 && m_dDicke2.GetValue() > 0.0; }
    // Creates the combustion-air duct with the structure when there is none.
    void CreateVerbLuft(const IAufBauEWerte* settings);
    static int AddRechnen(Zustaende& list);

    // --- Geometry ---------------------------------------------------------
    // The clear gap between the inner pipe and the outer pipe or shaft.
    double CalcRingspalt() const;
    // Makes the air gap wall layer 4.
    void SetLuftschicht();
    // Whether the concentric gap is computed in segments.
    bool CheckRingspaltWdw();
    // Outer geometry, ring gap and air layer; 0 when the inner pipe with its
    // insulation does not fit into the outer pipe or shaft.
    int UpdateLuftGeometrie();
    // Hands the duct its geometry and returns it (null without a duct).
    CVerbLuft* UpdateLuftKanal();
    double BerechneLuftleitung(AbgasZustand* state, int caseCode, int step);
    void SetZuschlag(double x);
    // Computes and returns Umgebungstemperatur.
    double CalcUmgebungstemperatur();
    // The installation-room zone (where it applies) or the warm zone takes
    // what the other zones leave of the length and of 100 %.
    void BerechneRestbereich();

    // --- Presets, defaults --------------------------------------------------
    // The inner-pipe fit check; appends the message to text, sets *flag and
    // adds the control shown to failedIds; returns text.
    std::string CheckInnenrohrInSchacht(std::string& text, std::vector<int>* failedIds, int* flag) const;
    void SetDefaultWiderstand();
    std::string GetDefBauArt(int kind, bool outer) const;
    std::string GetZulassung() const;

    // --- Product lookups --------------------------------------------------
    bool FindSystemLuftspalt();
    bool HasSystemEintrag();
    bool CheckSchachtMass();
    void SetSystemGroesse(int direction);
    void FindSystemWeite(int direction, int shape, double* d, double* w2, double* w1, bool outer);
    void GetSystemWandstaerken(double* gap, double* wall);
    void WaehleBauartNachWdw();
    void SchaetzeQuerschnitt(int shape, double massFlow, double* d, double* w1, double* w2, double* area,
                             double* umfang);
    double FindNaechsteWeite(double x, double* out);
    // A construction type of BAUART (by system number or designation) into
    // the wall's first layer, with its three roughness values; false (and
    // nothing changed) when BAUART lacks it.
    bool LadeBauart(int sysnr);
    bool LadeBauart(std::string_view bezeichnung);

    // --- State access -------------------------------------------------------
    double GetSchrittErgebnis(int step) const;
    int GetSchrittFlag(int step, bool set1) const;
    bool GetRechenWert(bool set1, int step, int type, double* out) const;
    void GetAbschnittWerte(int step, short* row, double* w, double* wMin) const;
    void GetTg(int step, short* row, double* a, double* b, double* c, double* d) const;
    double NimmGeschwindigkeitsdruck(int step, double* pg, double* factor, double* diff);
    void AddGeschwindigkeitsdruck(int step, double x);
    void AddDruckverlust(int step, double x);
    void EntferneAbzweigVerlust(int step, double* p);

    // --- Structure ------------------------------------------------------------
    // The structure (not owned); its further values through a cross-cast.
    const IAufBauEWerte* GetSettings() const noexcept { return m_pSettings; }
    void SetSettings(const IAufBauEWerte* settings);
    const IAufBauERohr* Aufbau() const;
    CGrunddaten* Grunddaten() const;

    // --- Owned parts --------------------------------------------------------
    CAbluftVentil& AbluftVentil() noexcept { return *m_pAbluftVentil; }
    const CAbluftVentil& AbluftVentil() const noexcept { return *m_pAbluftVentil; }
    CVerbLuft* GetVerbLuft() const noexcept { return m_pVerbLuft.get(); }
    void DeleteVerbLuft();
    CUeberStroem* GetUeberStroem() const noexcept { return m_pUeberStroem.get(); }
    // Creates the air-transfer opening when there is none.
    CUeberStroem& CreateUeberStroem();
    void DeleteUeberStroem();
    Zustaende& Zustaende1() noexcept { return m_Zustaende1; }
    Zustaende& Zustaende0() noexcept { return m_Zustaende0; }
    const Zustaende& Zustaende1() const noexcept { return m_Zustaende1; }
    const Zustaende& Zustaende0() const noexcept { return m_Zustaende0; }
    // The state of a step and set; null for an empty slot or outside.
    CRechnen* Zustand(int step, bool set1) const;

    // --- Value items ----------------------------------------------------------
    CWString m_strBezeichnung;
    CWString m_strHerstellerKennzeichnung;
    CWDouble m_dLaenge;
    CWDouble m_dWirksameHoehe;
    CWDouble m_dAufbauHoehe;
    CWShort m_nQForm;
    CWDouble m_dDurchmesser;
    CWDouble m_dFlaeche;
    CWDouble m_dUmfang;
    CWDouble m_dUmfangAussen;
    CWDouble m_dWeite1;
    CWDouble m_dWeite2;
    CWShort m_nWdwGruppe;
    CWDouble m_dWandstaerke;
    CWDouble m_dDhAussen;
    CWDouble m_dWdw;
    CWDouble m_dAnteilFreien;
    CWDouble m_dLaengeFreien;
    CWDouble m_dAnteilKalt;
    CWDouble m_dLaengeKalt;
    CWDouble m_dAnteilWarm;
    CWDouble m_dLaengeWarm;
    CWDouble m_dLaengeRaum;
    CWDouble m_dAnteilRaum;
    CWDouble m_dRauigkeit;
    CWDouble m_dZetaSumme;
    CWDouble m_dAlphaAussen;
    CWDouble m_dUmgebungstemperatur;
    CWDouble m_dRauigkeitAussen;
    CWDouble m_dLaengeUeberSchacht;
    CWDouble m_dDicke1;
    CWDouble m_dDicke2;
    CWString m_strBezeichnung2;
    CWDouble m_dEintrittsWinkel;
    CWShort m_nEintrittsArt;
    CWString m_strBezeichnungSchacht;
    CWShort m_nQFormAussen;
    CWDouble m_dDurchmesserAussen;
    CWDouble m_dDhUeberAussenwand;
    CWDouble m_dFlaecheAussen;
    CWDouble m_dUmfangAussenrohr;
    CWDouble m_dUmfangUeberAussenwand;
    CWDouble m_dWeite1Aussen;
    CWDouble m_dWeite2Aussen;
    CWDouble m_dRauigkeitSchacht;
    CWDouble m_dWandstaerkeAussen;
    CWShort m_nWdwGruppeAussen;
    CWDouble m_dWdwAussen;
    CWDouble m_dZetaSummeLuft;
    CWShort m_nWandModus;
    CWDouble m_dVersatzWinkel;
    CWDouble m_dVersatzV;
    CWDouble m_dVersatzL;
    CWDouble m_dVersatzH;
    CWDouble m_dReserve;

    // --- Plain fields ---------------------------------------------------------
    double m_dLaengeGesamt = 0.0;
    std::array<double, 4> m_dFrei{};  // not stored; the pressure calculation leaves a term in [2]
    std::int32_t m_bHatEintritt = 0;
    double m_dZuschlag = 0.0;
    std::int32_t m_nLuftFuehrung = 0;
    std::int32_t m_bIstHerstellerSystem = 0;
    std::array<std::int32_t, 3> m_bSchichtSatz{1, 1, 1};
    std::array<std::int32_t, 3> m_nSchichtIndex{-1, -1, -1};
    std::int32_t m_bZonenAlsLaengen = 0;
    std::int32_t m_nFrei = 0;
    std::int32_t m_nHerstellerSystem = 0;
    std::int32_t m_nHerstellerSystemAussen = 0;
    std::int32_t m_nSystemTyp = 0;
    double m_dDurchmesserVorgabe = 0.0;
    std::int32_t m_bSonderabschnitt = 0;
    std::int32_t m_bHatUeberstroem = 0;
    std::int32_t m_bSchachtEingabe = 0;
    bool m_bRingspaltIsoliert = false;
    std::int32_t m_bPresetAusProfil = 0;
    std::int32_t m_bRechenFlag = 1;
    std::int32_t m_bIstVerbindung = 0;
    std::int16_t m_nLetzterSchritt = -1;
    std::array<std::vector<std::unique_ptr<CBauart>>, 3> m_Bauarten;
    double m_dQuerschnittNach = 0.0;
    // Offset of a connecting piece: on, and which of alpha, h, l, v are entered.
    std::int32_t m_bVersatz = 0;
    std::int32_t m_bVersatzWinkelGewaehlt = 1;
    std::int32_t m_bVersatzHGewaehlt = 0;
    std::int32_t m_bVersatzLGewaehlt = 1;
    std::int32_t m_bVersatzVGewaehlt = 0;

    // --- Owned members ----------------------------------------------------------
    CWdw m_Wdw;
    CZeta m_Zeta;      // flue side; entry 0 holds the inlet
    CZeta m_ZetaLuft;  // air side
    CKlassifizierung m_Klassifizierung;
    AbgasZustand m_Zustand;

protected:
    const IAufBauEWerte* m_pSettings = nullptr;
    const IAufBauERohr* m_pAufbau = nullptr;  // m_pSettings as a section sees it: cast once, asked at every pass

private:
    // The file counts as a ".SPD" file (exact case of the last four characters).
    static bool IsSpdDatei(const archive::CArchive& ar);
    void KonvertiereWandVor53();
    // Seeks the section's size key under FINDWA of QUERSCHN.
    bool SeekGroessenSchluessel();
    void NimmWA(double wa);
    void NimmWAS(double was);
    // The walls the system lists for the section's size (WA into Dicke1,
    // WA_S into WandstaerkeAussen, unless entered); false without a row.
    bool UebernimmSystemWandstaerken();

    // The layered-wall calculation may still run in this calculation of the
    // section (cleared once the wall reports failure).
    bool m_bWandRechnung = true;

    std::unique_ptr<CAbluftVentil> m_pAbluftVentil;
    std::unique_ptr<CVerbLuft> m_pVerbLuft;
    std::unique_ptr<CUeberStroem> m_pUeberStroem;
    Zustaende m_Zustaende1;
    Zustaende m_Zustaende0;
    CZustandsVorrat m_Vorrat;  // records the steps gave back
};

}  // namespace kestrel
