#pragma once
// The combustion-air duct ("Verbrennungsluftleitung").
//
// A duct carries combustion air to the heat generator: as the installation
// room's supply duct, as the air side of a pipe section of an air-flue system
// (each such section owns one), and, as CVerbLuftTRGI, as the supply duct of
// a room of the combustion-air composite, which also sizes a duct for a
// required air flow and finds the largest flow a given duct carries. For a
// flow state the duct computes the pressure loss of the air on its way and
// keeps the values of every calculation step.
//
// Limits and unit choices: profile section "VerbLuft", read at every construction.

#include "calc/ausgabe/AusgabeZeile.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/AbgasZustand.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CGrunddaten;
class IAufBauEWerte;

// What one calculation step of a duct gave.
class CVerbLuftWerte {
public:
    CVerbLuftWerte();

    // The ten numbers; the four junction items are left.
    void CopyFrom(const CVerbLuftWerte& other);
    // Numbers 1 to 6 always, 7 and 8 from file version 91, 9 and 10 from 110.
    void Serialize(archive::CArchive& ar);

    double m_dEta = 0.0;           // dynamic viscosity of the air, Pa s
    double m_dRe = 0.0;            // Reynolds number
    double m_dLambda = 0.0;        // friction coefficient
    double m_dRho = 0.0;           // air density, kg/m3
    double m_dW = 0.0;             // velocity, m/s
    double m_dDruckverlust = 0.0;  // Pa, to 1/100
    double m_dMassenstrom = 0.0;   // kg/s
    double m_dVolumenstrom = 0.0;  // m3/h, to 1/10
    double m_dTemperatur = 0.0;    // degC
    double m_dZusatzdruck = 0.0;   // additional pressure term, always 0
    CWDouble m_PZusammen;          // pressure loss of a junction where flows join (kind 1), Pa
    CWDouble m_PAbzweig;           // ... of a branch (kind 2), Pa
    CWDouble m_ZetaZusammen;
    CWDouble m_ZetaAbzweig;
};

class CVerbLuft : public archive::CObject, public CQMTBase {
    KESTREL_DECLARE_DYNCREATE(CVerbLuft);

public:
    // Control ids.
    static constexpr unsigned short kIdLaenge = 1127;
    static constexpr unsigned short kIdDurchmesser = 1251;  // also clear width 1
    static constexpr unsigned short kIdWeite2 = 1254;
    static constexpr unsigned short kIdQForm = 1249;
    static constexpr unsigned short kIdRauigkeit = 1256;
    static constexpr unsigned short kIdTemperatur = 1258;
    static constexpr unsigned short kIdZetaSumme = 1260;
    // Picture of the installation room's duct.
    static constexpr int kBildAufstellraum = 62;
    // The flow safety factor every state calculation uses.
    static constexpr double kSicherheitsZahl = 1.2;

    CVerbLuft();
    // With the structure whose basic data it uses (not owned).
    explicit CVerbLuft(const IAufBauEWerte* settings);
    CVerbLuft(const CVerbLuft&) = default;
    CVerbLuft& operator=(const CVerbLuft&) = default;
    ~CVerbLuft() override = default;

    // A copy of the same class (a TRGI duct stays one).
    virtual std::unique_ptr<CVerbLuft> Clone() const;
    // True for "CVerbLuft": the class and every class derived from it.
    static bool IsClassName(std::string_view name) { return name == "CVerbLuft"; }

    // Keeps the structure and the basic data inside it.
    void SetSettings(const IAufBauEWerte* settings);
    const IAufBauEWerte* GetSettings() const noexcept { return m_pSettings; }
    // The basic data of the settings, or of the active document's structure when none are set.
    CGrunddaten* GetGrunddaten() const;

    // --- Calculation ---------------------------------------------------------
    // Pressure loss of the air (Pa, to 1/100) for the state: its combustion-air
    // mass flow (twice with a trouser piece) plus its second mass flow, the
    // duct's temperature, the junction of the state. Step -1 starts a new list
    // of records. A duct without area, diameter or air pressure is not
    // computable: its loss is 0.
    double CalcZustand(const AbgasZustand& state, int caseCode, int step, int a = 0, int b = 0);
    // Deletes the records; no current step.
    void ResetWerte();
    // Friction coefficient after Colebrook (Re at least 2300); dh 0 takes the
    // duct's d; r 0 gives the smooth pipe. The start value when 50 steps do not
    // settle; 0 for a duct without diameter.
    double CalcRohrreibungszahl(double re, double r, double dh) const;
    // Area and circumference from shape, d and both clear widths; d takes the
    // hydraulic diameter.
    void UpdateGeometrie();

    // Air properties at t degC: dynamic viscosity (Pa s), and density (kg/m3)
    // at the basic data's outside air pressure.
    static double Viskositaet(double t);
    static double Dichte(double pL, double t);

    // Records.
    const std::vector<CVerbLuftWerte>& Werte() const noexcept { return m_Werte; }
    // The record of a step, null when there is none.
    const CVerbLuftWerte* GetWerte(int step) const;
    int GetAktuellerSchritt() const noexcept { return m_nAktuell; }
    // Removes the record of a step; the later steps move down by one.
    void RemoveStep(int step);

    // --- Copy, comparison, storage, listing -----------------------------------
    // Status, every value item, the resistances, settings, picture number,
    // current step and the records.
    virtual void CopyFrom(const CVerbLuft& other);
    // Status, shape, length, d, both widths, area, circumference, roughness,
    // temperature, safety factor, resistance sum and the resistances.
    virtual bool IsEqual(const CVerbLuft& other) const;
    bool IsDifferent(const CVerbLuft& other) const { return !IsEqual(other); }
    // The status is read from file version 18 on.
    void Serialize(archive::CArchive& ar) override;
    // The duct's lines of the value listing at the current row (not advanced).
    void AddAusgabe(AusgabeZeilen& lines, int& counter) const;

    // --- CQMTBase ---------------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    // d and both clear widths share one unit.
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "VerbLuft"; }
    // Length, roughness, temperature and the dimensions of the shape; the
    // resistances too when these pass.
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    // "L", "lw1"/"Dh", "lw2", "r", "Tl", "Zeta"; only while the status is 1.
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // --- Values -------------------------------------------------------------------
    CWDouble m_Laenge;          // L, m
    CWDouble m_Durchmesser;     // d of a round duct; after each geometry update the hydraulic diameter
    CWDouble m_Weite1;          // side of a square, first side of a rectangle, first axis of an oval
    CWDouble m_Weite2;
    CWShort m_QForm;            // 0 round, 1 square, 2 rectangle, 3 oval
    CWDouble m_Flaeche;         // free air cross-section, m2
    CWDouble m_Umfang;          // wetted perimeter, m
    CWDouble m_Rauigkeit;       // m
    CWDouble m_Temperatur;      // supply-air temperature, degC
    CWDouble m_Sicherheit;      // flow safety factor S_E
    CWDouble m_ZetaSumme;       // sum of the resistance coefficients (computed)
    CZeta m_Zeta;
    CWDouble m_FlaecheNach;     // area of the next section on the air side, m2 (0 for the room's duct)
    int m_nBildNummer = kBildAufstellraum;  // picture the duct's page shows

protected:
    // What Serialize stores or reads; a class derived adds its own members after the base's.
    virtual void SerializeMembers(archive::CArchive& ar);
    static bool TrgiZvshk();
    // Sum of the coefficients of the four user entries in use.
    double SummeEinzelwiderstaende() const;

    const IAufBauEWerte* m_pSettings = nullptr;
    CGrunddaten* m_pGrunddaten = nullptr;
    std::vector<CVerbLuftWerte> m_Werte;
    int m_nAktuell = -1;

private:
    void initItems();
};

// The supply duct of a room of the combustion-air composite, with its sizing.
class CVerbLuftTRGI : public CVerbLuft {
    KESTREL_DECLARE_DYNCREATE(CVerbLuftTRGI);

public:
    static constexpr unsigned short kIdMaxVolumenstrom = 1282;
    static constexpr unsigned short kIdMinQuerschnitt = 1265;
    static constexpr unsigned short kIdAbmessung1 = 1277;
    static constexpr unsigned short kIdAbmessung2 = 1280;
    static constexpr unsigned short kIdAequivalent = 1267;
    // Longer / shorter side of a rectangular duct by side-ratio index ("1 : 1,1" .. "1 : 2,0").
    static constexpr std::array<double, 10> kSeitenVerhaeltnis = {1.1, 1.2, 1.3, 1.4, 1.5,
                                                                  1.6, 1.7, 1.8, 1.9, 2.0};

    CVerbLuftTRGI();
    explicit CVerbLuftTRGI(const IAufBauEWerte* settings);

    std::unique_ptr<CVerbLuft> Clone() const override;

    // Required area for V at dp by the pressure loss of the duct.
    void CalcQuerschnittDruckverlust();
    // Required area by the rule of "Luftverbund"/"TrgiZvshk" (the pressure-loss
    // sizing while that switch is 0).
    void CalcQuerschnittZvshk();
    // The dimensions of the sizing shape for the required area.
    void CalcAbmessungen();
    // The largest volume flow the duct carries at dp; nothing while it is faulty.
    void CalcMaxVolumenstrom();
    // The sizing the rule flag names (1 the rule, 0 the pressure loss).
    void Auslegen();

    // The base and every member of the sizing.
    void CopyFrom(const CVerbLuft& other) override;

protected:
    // The side-ratio index from file version 28, V and Q from 92; the
    // equivalent length is not stored.
    void SerializeMembers(archive::CArchive& ar) override;

public:

    void SetDefault(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    std::string_view GetClassKey() const override { return "VerbLuftTRGI"; }

    CWDouble m_MaxVolumenstrom;   // largest volume flow, m3/h
    double m_dVolumenstrom = 0.0; // required volume flow V, m3/h
    double m_dLeistung = 0.0;     // nominal heat output Q, kW
    CWDouble m_DeltaP;            // available pressure difference, Pa
    std::int32_t m_nAuslegen = 0; // 1: size again whenever an input changes
    std::int32_t m_nRegel = 1;    // 1: the rule of "TrgiZvshk", 0: the pressure loss
    CWDouble m_MinQuerschnitt;    // required area, m2
    std::int32_t m_nAuslegungsForm = 0;  // 0 round, 1 square, 2 rectangle
    CWDouble m_Abmessung1;        // diameter, side, or shorter side, m
    CWDouble m_Abmessung2;        // longer side of a rectangle, m
    std::int32_t m_nSeitenIndex = 0;
    CWDouble m_AequivalenteLaenge;  // L_eq (m) for the rule, the resistance sum S for the pressure loss

private:
    void initTrgiItems();
};

}  // namespace kestrel
