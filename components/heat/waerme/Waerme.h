#pragma once
// The heat generator ("Feuerstätte"): the leaf of the module tree at which a
// flue-gas path starts, one object per connected appliance (or per
// exhaust-air unit of an exhaust-air system).
//
// It holds about sixty value items in three columns of operating values:
// full load (VL), part load (TL) and the set value between them (E). Pairs
// that share one edit control are alternatives; the input-mode flags say
// which one the user enters (heat output or volume flow, efficiency or heat
// input, CO2 or O2, required draught or overpressure). From the fuel, the load
// and the characteristic curves it derives the values the user did not enter,
// by the rules of EN 13384-1: a value of state 0 was entered and is kept, a
// value of state 2 was proposed and is recomputed freely, state 1 marks a
// proposal at the upper end of its rule.
//
// The limits are class-wide, read once per run from profile section "WRZ"
// (also the class key), with the shown units of the value groups.
//
// The structure of the installation (document value 51) is the settings
// object: not owned, read through IAufBauEWerte. Every heat generator embeds
// a secondary-air device as its draught diverter.

#include "calc/kennlinie/WRZKennlinie.h"
#include "calc/massenstrom/CalcMassenstrom.h"
#include "calc/rechnen/Rechnen.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"
#include "components/flue/schorn/AbschnittUmfeld.h"
#include "components/flue/skopf/KopfUmfeld.h"
#include "components/flue/verb/VerbUmfeld.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "foundation/app/PageFactory.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CAufRaum_MF;
class CWaermeDBTable;
class IAufBauEWerte;

// The class-wide limits of profile section "WRZ" and the shown units of the
// value groups. Qnmin starts at -1, which marks them as not yet read.
struct WaermeGrenzen {
    double Qnmin = -1.0, Qnmax = 0.0;
    double Qfmin = 0.0, Qfmax = 0.0;
    double Etamin = 0.0, Etamax = 0.0;
    double Volmin = 0.0, Volmax = 0.0;
    double CO2min = 0.0, CO2max = 0.0;
    double O2min = 0.0, O2max = 0.0;
    double Mmin = 0.0, Mmax = 0.0;
    double Twmin = 0.0, Twmax = 0.0;
    double Geomin = 0.0, Geomax = 0.0;
    double Pwmin = 0.0, Pwmax = 0.0;
    double Pwumin = 0.0, Pwumax = 0.0;
    // Shown units of the groups, by the control whose profile entry holds them.
    unsigned short unitLeistung = 0;      // 1035: heat outputs and inputs
    unsigned short unitMassenstrom = 0;   // 111
    unsigned short unitTemperatur = 0;    // 112
    unsigned short unitDruck = 0;         // 113
    unsigned short unitAbmessung = 0;     // 120: outlet and combustion-air dimensions
    unsigned short unitFeueroeffnung = 0; // 104: fire opening
    unsigned short unitDruckSeite = 0;    // 1219: a pressure unit kept for the pages
};

// Fuel groups of the installation (the structure's "ArtWrz").
namespace ArtWrz {
inline constexpr int kHerkoemmlich = 0;   // "Herkömmliche Feuerstätte"
inline constexpr int kOffenerKamin = 1;   // "Offener Kamin"
inline constexpr int kAbluftanlage = 2;   // "Abluftanlage"
inline constexpr int kSonstige = 3;       // "sonst. Feuerstätten (BHKW, Gas/Diesel Aggregate)"
}  // namespace ArtWrz

// Volume-flow input modes.
namespace VolumenEingabe {
inline constexpr int kLeistung = 0;        // the heat output is entered
inline constexpr int kNormvolumen = 1;     // the norm volume flow is entered
inline constexpr int kBetriebsvolumen = 2; // the operating volume flow is entered
}  // namespace VolumenEingabe

// Iteration bounds of the operating-variant iteration and the state of the
// mass-flow iteration of one step (not stored).
struct WaermeIteration {
    double untereGrenze = -99999999.0;
    double obereGrenze = 99999999.0;
    double daempfung = 5.0;
    double vorherMassenstrom = 0.0;  // mass flow before the last correction; 0: the iteration starts
    double vorherPz = 0.0;           // available draught of that pass
    double vorherPze = 0.0;          // required underpressure of that pass
    double schritt = 1e-7;           // step of the first correction, kg/s
    int ersteKorrektur = 0;          // 1 once the first correction was made
    int fixpunkt = 0;                // the mass flow is held (minimum-flow mode)
    // Every secant step divided by the number of heat generators, as the
    // iteration went before (to compare its end points); not reset.
    bool gedaempft = false;
};

// What a heat generator reports of one step for the result tables of
// multiple occupancy.
struct WaermeSchrittWerte {
    short belegung = 0;       // occupancy number - 1
    short position = 0;       // position number - 1
    double wert1 = 0.0;       // available underpressure (bit 0x80: actual required draught)
    double wert2 = 0.0;       // required underpressure (bit 0x80: maximum underpressure)
    double pl = 0.0;          // required supply-air draught
    double mLast = 0.0;       // load mass flow: m E at full load, m TL at part load
    double mIst = 0.0;        // actual mass flow
    int ok = 0;               // 1: the step converged within the pass limit and was not stopped
};

class CWaerme : public CModul, public CQMTBase, public IKopfWaerme, public IVerbWaerme {
    KESTREL_DECLARE_DYNCREATE(CWaerme);

public:
    using Schritte = std::vector<std::unique_ptr<CRechnen>>;

    CWaerme();
    // With the document's structure as the settings object (not owned).
    explicit CWaerme(const IAufBauEWerte* settings);
    CWaerme(const CWaerme&) = delete;
    CWaerme& operator=(const CWaerme&) = delete;
    ~CWaerme() override;

    // --- Class-wide limits ------------------------------------------------
    // Reads section "WRZ" unless it was read in this run.
    static const WaermeGrenzen& LoadLimits();
    static const WaermeGrenzen& GetGrenzen();
    // Forgets the limits, so that the next heat generator reads them again (tests).
    static void ForgetLimits();
    // The class-wide shown unit of a value group (a unit member of WaermeGrenzen).
    static void SetGruppenEinheit(unsigned short WaermeGrenzen::*group, unsigned short unit);

    // --- Construction, copy, comparison, archive --------------------------
    // Attributes, flags and initial values of a new heat generator.
    void InitValues();
    // Everything the user sees and the step records (deep); not the embedded
    // device, the outlet state, the room link, the in-operation and variant
    // flags, the further value and the iteration state.
    void CopyFrom(const CWaerme& other);
    bool IsEqual(const CWaerme& other) const;
    // The project-file record; reads the layout of FileVersion(). A project
    // file whose name ends in ".SPD" leaves out the kind, the curves, the
    // curve input, the room number and the further texts and int.
    void Serialize(archive::CArchive& ar) override;

    // --- Heat-generator database and transfer import (WaermeDatenbank.cpp) ---
    // Fills the heat generator from the current record of the table (of the
    // database's heat-generator table without one; nothing when it is not
    // open). Recomputes only the air ratio of an open fireplace and the
    // outlet geometry; the status is the callers' matter.
    void ReadWaermeDb(const CWaermeDBTable& table);
    void ReadWaermeDb();
    // The heat generator into the current (new, blank) record of the table as
    // an own appliance (HAND "T") with that heat-generator number; the
    // part-load columns only with part load, the newer columns only where the
    // table has them. 0 or the library's error code of the first assignment
    // that failed.
    int WriteWaermeDb(CWaermeDBTable& table, int wrzNr) const;
    // Looks the heat generator up by Hersteller, Typ, fuel and Qn VL and takes
    // the first record; a message when there is none (found flag 0, status 2,
    // nothing else changed) or when several records do not settle the year.
    void FindInWaermeDb();
    // Hersteller, Typ, fuel, Baujahr and Qn VL of other, then FindInWaermeDb.
    void CopyTypeAndFind(const CWaerme& other);
    // Section "Feuerstätte-1" of a text interface file, then the database match.
    void ReadSchnittstelle(const std::filesystem::path& file);
    // The year the match compares with BAUJAHR: a year of one or two digits
    // (padded to two) gets its century; an empty year stays empty.
    static std::string BaujahrText(std::string_view baujahr);

    // --- Texts, listings, tree and pages (WaermeAusgabe.cpp) -----------------
    // "Abluftanlage", "Offener Kamin (<fuel>)" or the fuel's name.
    std::string GetBrennstoffText() const;
    // "Feuerstätte", in multiple occupancy with " (occupancy.position)".
    std::string GetBezeichnung() override;
    // The WRZ element of the tag description (not closed).
    void WriteXml(std::string& text, int flag) override;
    // One WIDERSTAND element per resistance entry in use.
    void WriteWiderstandXml(std::string& text) override;
    // The value info window; flag not 0 is the part-load mark. Only while
    // the status is 1; without a step record the lines end after line 4.
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;
    void AddAusgabe(AusgabeZeilen& lines, int& counter) override;
    // Steps from step up to, not including, flag (and the steps there are);
    // five value columns, later steps are not shown. The counter stays.
    void AddZwischenergebnisse(AusgabeZeilen& lines, int& counter, int step, int flag) override;
    void Print(AusgabeZeilen& lines, int& counter, int flag) override;
    // The child entry "Kennlinien" in multiple occupancy, unless restricted.
    std::vector<ModulBaumEintrag> GetTreeEntries() const;
    // Takes the main page's working copy back with the status its page's
    // check gave it (validated here when no page checked it); the document is
    // marked modified when it differs; the curves entry shows their status.
    // Returns the status.
    int UpdateTreeStatus(const PageList& pages, std::vector<ModulBaumEintrag>* children = nullptr);
    // The main page on a working copy, in multiple occupancy the curves page.
    void CreatePages(PageList& pages);

    // --- Classification ----------------------------------------------------
    // Kind code and kind name by fuel number and kind.
    int GetArtCode() const;
    std::string GetArtText() const;
    // Fuel number 0 or 10 to 13.
    bool IsBrennstoffGruppeA() const override;
    // The head corrects its required draught by CalcDifferenz while the
    // overpressure Pwo is entered (the positive-pressure flag).
    bool HatKorrektur() const override { return m_nUeberdruckEingabe != 0; }
    // 0 for fuel numbers 0, 2 and 4; 1 for all others but a liquid fuel (6 to 10) of kind 1.
    int TestBrennstoffTyp() const;
    int GetAtmo() const;
    // The load mass flow of a case: bit 2 m TL; else bit 1 m E with the set
    // value active, else m VL; 0 for neither.
    double GetLastWert(int caseFlags) const;
    // 1 when the appliance works in negative pressure: Pw VL >= 0, or part
    // load allowed and Pw TL >= 0.
    int IsUnterdruck() const;

    // --- Operating values --------------------------------------------------
    // Recomputes the values that depend on the fuel and the entries.
    void CalcBrennstoffWerte();
    // Heat output from an entered mass flow: load 1 full load, else part load.
    void CalcNennleistungAusMassenstrom(int load);
    // Part-load proposal from the full-load values.
    void UpdateAbgaswerte();
    // The set-value column between part load and full load.
    void InterpoliereEinstellwerte();
    // Proposal of one value (F3).
    void SetDefaultValue(CWerte& item);
    // Reaction to an edited value; 1 when the value is one of this heat generator's.
    int WertGeaendert(CWerte& item);
    // The current limits before a page shows the values.
    void SetLimits();
    // Validation with the plausibility warnings; 1 when a value is out of
    // range. The messages are joined into *text, the failed ids into *failedIds.
    int CheckWerte(std::string* text, std::vector<int>* failedIds = nullptr);

    // m = (FM1 / CO2 + FM2) * Qf / 1000, to 1/100000 (0 without CO2).
    double CalcMassenstrom(double qf, double co2) const;
    // Qf = m / (FM1 / CO2 + FM2) * 1000, to 1/100.
    double CalcFeuerungsleistung(double m, double co2) const;
    // The mass flow of a volume flow (m3/h): norm volume, or operating volume
    // at the flue-gas temperature tw; to 1/100000.
    double CalcMassenstromAusVolumen(double volume, double co2, double tw) const;
    // Stores the fire-opening area and returns the mass flow of an open fireplace.
    double CalcFeuerraumMassenstrom();
    // The air/flue-gas ratio into its value (nothing while m VL is 0).
    void CalcLuftverhaeltnis();
    // Pressure loss of the outlet at mass flow m (m VL for 0).
    double CalcStutzenverlust(double m) const;
    // CO2 at the current mass flow (multiple occupancy), load 1 set value, else part load.
    double CalcCO2BeiMassenstrom(int load) const;
    // The combustion-air cross-section into its value, and returned.
    double CalcVerbrennungsluftFlaeche();

    // --- Characteristic curves --------------------------------------------
    // The draught coefficients b0 .. b4 of the load's factor set; returns the
    // reference mass flow of that set.
    double GetKennlinienFaktoren(int load, std::array<double, 5>& b) const;
    // The draught of the curve at a mass flow (m current for one not above 0),
    // or at the nominal point.
    double CalcFoerderdruckKennlinie(int load, bool atNominal, double massFlow) const;
    // The mass flow at which the curve gives target; massFlow holds the start
    // value and receives the result. False when there is none.
    bool InvertFoerderdruckKennlinie(int load, double target, double& massFlow) const;
    // Flue-gas temperature of the curve at a / b for a condition set, at most 1500.
    double CalcKennlinienWert(int load, int set, double a, double b) const;
    double EvalKennlinie(int kind, double a, double b) const { return m_Kennlinie.Evaluate(kind, a, b); }
    // Free curves taken over from the curves page: they become the heat
    // generator's, and its full-load (with the flags also part-load and
    // set-value) flue-gas temperature and draught their values at load 1, as typed.
    void UebernimmKennlinien(const CWRZKennlinie& kurven);

    // --- Value-owner interface --------------------------------------------
    void SetDefault(CWerte& item) override { SetDefaultValue(item); }
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override { return WertGeaendert(item) != 0; }
    void SetProposal() override { SetLimits(); }
    std::string_view GetClassKey() const override { return "WRZ"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override {
        return CheckWerte(message, failedIds) != 0;
    }

    // --- Module operations --------------------------------------------------
    // The outlet state of a case: the operating values of both condition
    // sets (multiple occupancy: of the walk's set) in the step records of the
    // step (-1 starts a calculation run), the draught requirement and the
    // flows. In single occupancy a heat generator that needs a draught
    // diverter returns the state after its embedded device. The incoming
    // states are not read; arg set makes a heat generator out of operation
    // contribute no flow.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand* second, int arg) override;
    // The pressure balance at the flue-gas inlet for the state arriving from
    // downstream, and (multiple occupancy) the next mass flow of the
    // iteration. finalPass evaluates the balance without a correction.
    AbgasZustand* CalcDruecke(AbgasZustand* state, int caseCode, int step, int finalPass) override;
    int GetMasseTyp() override { return 5; }
    // Outlet diameter (or hydraulic diameter), sides, shape and the
    // combustion-air diameter; recomputes area, circumference and DHW.
    bool SetGeometrie(double d, double w1, double w2, int shape, double dOut, double w1Out, double w2Out,
                      int shapeOut) override;
    void SetMassenstromAll(int step, double massFlow) override;
    // Room pressure and room number of the linked room entry of multiple occupancy.
    void GetZuflussWert(double* value, int* count, int arg) override;
    void RemoveLastStep() override;
    // The later steps move down; the draught diverter follows where it works.
    void RemoveStep(int step) override;
    bool IsEndlich(int step) const override { return CRechnen::IsEndlich(m_Schritte[0], m_Schritte[1], step); }
    void ExchangeState(int* kind, double* zeta, double* angle) override;
    void GetErgebnisWerte(double* massFlow, double* area, double* gapArea, double* airFlow, int set1) override;
    void SetQuerschnittNach(double area) override { m_dQuerschnittNach = area; }
    double GetQuerschnitt() override { return m_dStutzenFlaeche.GetValue(); }
    void SetLuftNach(double value) override { m_dLuftNach = value; }
    double GetLuftWert() override { return m_dLuftNach; }
    int GetStatus() const override { return m_nStatus; }
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }

    // --- Calculation steps (WaermeCalc.cpp, WaermeSchritte.cpp) -------------
    // The operating values of one case and condition set into the step
    // record and the outlet state's half of that set.
    void CalcBetriebswerte(int caseCode, int set, int step, int arg);
    // The balance: E = R + A + Z + p; the record keeps E and D, the outlet
    // state E and Z. Returns the residual D - E; *left receives D - (R + A + Z).
    double AddDruecke(CRechnen& record, double p, const AbgasZustand& arriving, double* left);
    // Outlet dimensions when the input is complete: DHW, L1, L2, DHA and two zeros.
    bool GetStutzenMasse(double* d, double* w1, double* w2, double* dOut, double* w1Out, double* w2Out) const;
    // Adds m E to ref and the step's actual mass flow (set 1, else set 0) to current.
    void AddMassenstroeme(int step, double& ref, double& current) const;
    using CModul::GetSchrittWerte;
    // The values of a step for the result tables; false (all 0) when it does not exist.
    bool GetSchrittWerte(int step, int caseFlags, int passLimit, WaermeSchrittWerte& out) const;
    // From position on, the next step in operation; its index into position. 0 for
    // a part-load case without part load or with the set value, and when there is none.
    int NextSchrittWerte(int& position, int caseFlags, int passLimit, WaermeSchrittWerte& out) const;
    // A value of a step record by type (1 and 6 velocity, 2 and 7 density, 3
    // temperature, 4 actual mass flow, 5 gas constant, 8 buoyancy minus
    // pressure sum, 9 heat capacity); false when the step does not exist.
    bool GetRechenWert(int set, int step, int type, double* out) const;
    // The actual required draught of the first step of a case (bit 0x80 not compared).
    double FindFallWert(int caseFlags) const;
    void ResetSchritt(int step);
    void SetSchrittFlag(int flag, int step);
    // Index of the smallest absolute residual (the first of equal ones; -1
    // without one); its mass flow becomes the corrected mass flow. clear
    // empties both residual arrays afterwards.
    int FindBestResidual(bool clear);
    int FindMinimum() const;
    // The corrected mass flow between two walks of a variant.
    void CorrectMassenstrom(int caseFlags, int step);
    // The admissible overpressure against what is available (the head's proof).
    double CalcDifferenz(int step, int caseFlags, double available) override;

    // --- What the connecting piece reads (IVerbWaerme) ------------------------
    // DHW, L1, L2 and DHA when the input is complete; nothing written otherwise.
    bool GetAbmessungen(double* d, double* w1, double* w2, double* dOut) const override;
    // The outlet diameter.
    double GetAnschlussDurchmesser() const override { return m_dDHW.GetValue(); }
    // The full-load flue-gas mass flow.
    double GetAuslegungsWert() const override { return m_dMVL.GetValue(); }
    // The resistance page works with the outlet diameter.
    double GetWiderstandsSeitenWert() const override { return m_dDHW.GetValue(); }
    // The record of a set and step; null when it does not exist.
    CRechnen* Schritt(int set, int step) const;

    // --- Links and helpers --------------------------------------------------
    const IAufBauEWerte* GetSettings() const noexcept { return m_pSettings; }
    void SetSettings(const IAufBauEWerte* settings);
    // The settings object, or the active document's structure without one.
    const IAufBauEWerte* Struktur() const;
    // The structure works in overpressure ("Ueberdruck").
    bool IsUeberdruckAnlage() const;
    // The fuel group of the installation ("ArtWrz"), 0 without a structure.
    int GetArtWrz() const;
    // The document is in multiple occupancy.
    static bool IsMehrfachbelegung();
    // Part load is allowed and no set value is active.
    bool TeillastMoeglich() const { return m_TeillastErlaubt.GetValue() != 0 && m_EinstellwertAktiv.GetValue() == 0; }
    // The fuel row of the fuel cache and its fuel number.
    const BrennstoffZeile& Brennstoff() const { return BrennstoffDaten().Row(m_Brennstoff.GetValue()); }
    int GetBrennstoffNummer() const { return Brennstoff().BRSTNR; }
    // The value whose address document value 88 hands out.
    double* GetWert107() noexcept { return &m_dWert107; }

    Schritte& GetSchritte(int set) { return m_Schritte[set != 0 ? 1 : 0]; }
    const Schritte& GetSchritte(int set) const { return m_Schritte[set != 0 ? 1 : 0]; }
    int GetLetzterSchritt() const noexcept { return m_nLetzterSchritt; }
    void SetLetzterSchritt(int step) noexcept { m_nLetzterSchritt = static_cast<std::int16_t>(step); }

    // Every value item of this heat generator in declaration order, the
    // further value and the parts with values of their own left out.
    std::vector<CWerte*> AlleWerte();
    std::vector<const CWerte*> AlleWerte() const;

    // --- Members in declaration order ------------------------------------------
    CWString m_Hersteller;          // 107
    CWString m_Typ;                 // 108
    CWString m_Baujahr;             // 109
    CWString m_Beschreibung;        // 1594
    CWString m_CENR;                // 110
    std::int32_t m_nReserviert = 0;
    CWShort m_Brennstoff;           // 123: row of the fuel cache (the file stores the fuel number)
    CWShort m_MaxUnterdruckAngabe;  // 1772 "max. zulässiger Unterdruck"
    CWShort m_EinstellwertAktiv;    // 1324 "Einstellwert"
    CWShort m_QForm;                // 121: outlet shape 0 round, 1 square, 2 rectangular, 3 oval
    CWShort m_LuftAnschluss;        // 1216: combustion-air connection 0 none, 1 concentric, 2 separate
    CWShort m_Art;                  // 1215: kind within the fuel class
    CWShort m_KennlinienEingabe;    // 1394
    CWShort m_RaumNr;               // 1218
    CWShort m_TeillastErlaubt;      // 128 "Teillast"
    CWShort m_StandardKessel;       // forces every proposal; cleared after every save and load

    CWDouble m_dMVL;                // 111 flue-gas mass flow, kg/s
    CWDouble m_dMAktuell;           // mass flow of the operating-variant iteration
    CWDouble m_dCO2VL;              // 101
    CWDouble m_dTwVL;               // 112 flue-gas temperature
    CWDouble m_dPwVL;               // 113 required draught
    CWDouble m_dPwoVL;              // 113 overpressure
    CWDouble m_dMTL;                // 115
    CWDouble m_dCO2TL;              // 114
    CWDouble m_dTwTL;               // 116
    CWDouble m_dPwTL;               // 117
    CWDouble m_dPwoTL;              // 117
    CWDouble m_dQnVL;               // 1035 nominal heat output, kW
    CWDouble m_dQfVL;               // 103 heat input, kW
    CWDouble m_dEtaVL;              // 103 efficiency, %
    CWDouble m_dVolVL;              // 1035 flue-gas volume flow, m3/h
    CWDouble m_dO2VL;               // 101
    CWDouble m_dQnTL;               // 124
    CWDouble m_dQfTL;               // 106
    CWDouble m_dEtaTL;              // 106
    CWDouble m_dVolTL;              // 124
    CWDouble m_dO2TL;               // 114
    CWDouble m_dLuftVerhaeltnis;    // 1070 air/flue-gas ratio
    CWDouble m_dMaxUnterdruckVL;    // 1071
    CWDouble m_dMaxUnterdruckTL;    // 1072
    CWDouble m_dQnE;                // 130
    CWDouble m_dQfE;                // 131
    CWDouble m_dEtaE;               // 131
    CWDouble m_dVolE;               // 130
    CWDouble m_dO2E;                // 132
    CWDouble m_dME;                 // 133
    CWDouble m_dCO2E;               // 132
    CWDouble m_dTwE;                // 134
    CWDouble m_dPwE;                // 135
    CWDouble m_dPwoE;               // 135
    CWDouble m_dDHW;                // 120 outlet diameter or hydraulic diameter, m
    CWDouble m_dStutzenFlaeche;     // outlet area, m2
    CWDouble m_dStutzenUmfang;      // outlet circumference, m
    CWDouble m_dL1;                 // 120 first side
    CWDouble m_dL2;                 // 122 second side
    CWDouble m_dStutzenLaenge;      // outlet length
    CWDouble m_dReserve;
    CWDouble m_dUebergangZeta;      // transition zeta (computed)
    CWDouble m_dDHA;                // 136 combustion-air diameter
    CWDouble m_dLuftFlaeche;        // combustion-air cross-section (computed)
    CZeta m_Zeta;                   // single resistances of the outlet
    CWDouble m_dFeuBr;              // 1044 FEU_BR, fire-opening width
    CWDouble m_dFeuH;               // 104 FEU_H, fire-opening height
    CWDouble m_dFeuFlaeche;         // 104 fire-opening area, m2
    CWRZKennlinie m_Kennlinie;
    std::string m_strWeiterText1;   // kept, copied and stored
    std::string m_strWeiterText2;
    std::int32_t m_nWeiterInt = 0;
    double m_dKorrekturMassenstrom = 0.0;  // chosen by the last correction step (not stored)
    double m_dWert107 = 0.0;
    CAufRaum_MF* m_pAufRaum = nullptr;     // installation room of multiple occupancy (not owned)
    CCalcMassenstrom m_CalcMassenstrom;    // also keeps the last efficiency, flue-gas temperature and Hu
    AbgasZustand m_Zustand;                // the heat generator's own outlet state
    std::int32_t m_nVolumenEingabe = VolumenEingabe::kLeistung;
    std::int32_t m_nFeuerungEingabe = 0;   // Qf is entered instead of Eta
    std::int32_t m_nO2Eingabe = 0;         // O2 is entered instead of CO2
    std::int32_t m_nUeberdruckEingabe = 0; // Pwo is entered instead of Pw
    std::int32_t m_nInBetrieb = 1;
    std::int32_t m_nVariante = 0;
    std::int32_t m_nUebersprungen = 0;     // the variant leaves the heat generator out
    std::int32_t m_nMindestStrom = 0;      // minimum-flow mode: never below the load mass flow
    std::int32_t m_nInDatenbank = 1;       // 0 after a failed match with the heat-generator database
    // The fuel number a project named that is not in the fuel list (the first
    // fuel stands in for it); -1 when the fuel was found. Not stored.
    std::int32_t m_nFehlenderBrennstoff = -1;
    CNebenLuft m_NebenLuft;                // the appliance's draught diverter
    std::vector<double> m_Residuen;            // residual of each pressure pass
    std::vector<double> m_ResiduenMassenstrom; // the mass flow that produced it
    CWDouble m_dWeiterWert;                // stored; no behaviour here
    WaermeIteration m_Iteration;
    double m_dQuerschnittNach = 0.0;       // cross-section of the downstream module
    double m_dLuftNach = 0.0;

private:
    // The values of one load column that the rules work on.
    struct Spalte {
        CWDouble& qn;
        CWDouble& qf;
        CWDouble& eta;
        CWDouble& co2;
        CWDouble& m;
        CWDouble& pw;
        CWDouble& pwo;
        CWDouble& vol;
        CWDouble& tw;
        bool teillast;
    };
    Spalte vl();
    Spalte tl();

    void setItemAttributes();
    void serializeMembers(archive::CArchive& ar);
    // CopyFrom and the parts it leaves alone that the archive holds.
    void copyArchived(const CWaerme& other);
    // A proposal is recomputed when the user did not enter it or a standard
    // boiler was chosen.
    bool vorschlag(const CWerte& item) const;
    // The draught rule for Q: in multiple occupancy the curve value (type 1
    // for the part-load proposal, else type 0).
    void setFoerderdruck(CWDouble& pw, double q, bool teillastVorschlag);
    // CalcBrennstoffWerte for one load column (the part after Qn).
    void brennstoffWerteSpalte(Spalte c, bool mitLuftverhaeltnis);
    // The part-load draught proposal with its cap at the full-load draught.
    void vorschlagPwTL();
    // Outlet area, circumference and hydraulic diameter from the shape.
    void berechneStutzen();
    // Recompute and the set-value column.
    void neuBerechnen();
    // The curve store of an entered value in multiple occupancy.
    void kennlinieSetzen(int kind, double value);
    template <class Self>
    static auto werteListe(Self& self);
    // A part-load case on a heat generator without part load is a full-load case.
    int lastFall(int caseCode) const;
    // The step records for a walk of that step.
    void schritteVorbereiten(int step);
    // The outlet transition to the downstream section.
    void uebergangBerechnen();
    // The first-pass and curve rules of multiple occupancy for the load (1 or 2).
    void betriebspunktMF(CRechnen& record, int set, int step, int load, bool corrected);
    // The gas properties, flow and heat contents of a record.
    void gasWerte(CRechnen& record, double area);
    // The embedded draught diverter works (single occupancy); forCalc also
    // asks for the trouser piece and the profile switch.
    bool stroemungssicherung(bool forCalc) const;
    // The combustion air comes through a duct (air-flue system).
    bool luftUeberLeitung() const;
    // The next mass flow of the iteration after a pass that did not converge.
    void naechsterMassenstrom(CRechnen& record, int caseFlags, double residual, double left, double pz,
                              double pze);

    const IAufBauEWerte* m_pSettings = nullptr;
    std::array<Schritte, 2> m_Schritte;    // step records of condition sets 0 and 1
    CZustandsVorrat m_Vorrat;              // records the steps gave back
    std::int16_t m_nLetzterSchritt = -1;
};

}  // namespace kestrel
