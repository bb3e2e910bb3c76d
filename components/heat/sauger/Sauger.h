#pragma once
// The flue-gas fan ("Rauchsauger") at the chimney head.
//
// The document owns one fan; a new fan is switched off. Before the fan page
// opens, the document hands it the operating data of the calculated system;
// from them the fan works out its operating point (density and volume flow
// at the fan, the pressure a fan must deliver there). The page picks a fan
// from the fan table and writes its curve values back. The fan takes no part
// in the component walk; the head asks it for the resistance pressure of a
// fan out of operation.
//
// Profile section "Sauger": "ZetaHose" (the trouser piece that combines two
// flues, read at every construction) and "DIN18160" (read by the document).

#include "calc/ausgabe/AusgabeZeile.h"
#include "components/flue/Modul.h"
#include "components/flue/skopf/KopfUmfeld.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CSauger : public CModul, public CQMTBase, public IKopfSauger {
    KESTREL_DECLARE_DYNCREATE(CSauger);

public:
    // Throttle damper values.
    static constexpr int kDrosselNein = 0;
    static constexpr int kDrosselJa = 1;
    static constexpr int kDrosselEntfaellt = -1;  // multiple occupancy

    CSauger();
    CSauger(const CSauger&) = delete;
    CSauger& operator=(const CSauger&) = delete;
    ~CSauger() override;

    // --- Operating data and point ------------------------------------------------
    // Called by the document before the page opens, after it set the
    // reference values (t_ref, R, p_L, m and in single occupancy rho3, w,
    // rho2, w2).
    void SetBetriebsdaten(double sE, double available, bool fuelTest, int occupancyMode, int fanKind,
                          double area);
    // Density, velocity, volume flow (unless entered), throttle zeta and the
    // required pressure (unless entered). Without operating data (a zero
    // divisor) the values it would need them for keep their previous value
    // and the result is false ("not computable").
    bool CalcBetriebspunkt();
    // Resistance pressure out of operation: omega * m^2 / x; 0 for x == 0.
    double CalcDruckZeta(double massFlow, double divisor) override;
    bool IsDin18160() const override { return m_Din18160.GetValue() != 0; }
    // The data sheet of the printout.
    void Datenblatt(int& counter, AusgabeZeilen& lines);

    // --- Module operations: the fan is not walked ---------------------------------
    void Serialize(archive::CArchive& ar) override;
    AbgasZustand* Calc(AbgasZustand*, int, int, AbgasZustand*, int) override { return nullptr; }
    void SetQuerschnittNach(double) override {}
    double GetQuerschnitt() override { return 0.0; }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return m_nStatus; }
    std::string GetBezeichnung() override;
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }
    void AddAusgabe(AusgabeZeilen&, int&) override {}
    void Print(AusgabeZeilen&, int&, int) override {}

    void CopyFrom(const CSauger& other);
    bool IsEqual(const CSauger& other) const;
    bool IsDifferent(const CSauger& other) const { return !IsEqual(other); }

    // --- Value-owner interface ------------------------------------------------------
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "SAUGER"; }
    // The range checks of P_D, t, V and P_F; the status is not touched.
    bool Validate(std::string* message, std::vector<int>* failedIds) override;
    int GetValueLine(int& cursor, ValueLine& line, int step, int flag) override;

    // The manufacturer text without a trailing number: the characters before
    // the one that precedes a TAB; the number after the TAB into *number.
    static std::string OhneNummer(const std::string& text, int* number);

    // --- Values, in the order of the archive ----------------------------------------
    CWShort m_Drossel;          // 1001: throttle damper (1, 0, -1)
    CWDouble m_dPD;             // 1003: draught loss of the throttle damper P_D, Pa
    CWDouble m_dZetaD;          // its resistance coefficient
    CWDouble m_dT;              // 1005: flue-gas temperature at the fan, degC
    CWDouble m_dV;              // 1006: flue-gas volume flow, m3/h
    CWDouble m_dRho;            // flue-gas density at the fan, kg/m3
    CWDouble m_dPF;             // 1007: required pressure, Pa
    CWShort m_Din18160;         // 1554
    CWString m_Hersteller;      // 1215
    CWString m_Typ;             // 1216
    CWDouble m_dVolMin, m_dVolMax;  // of the chosen fan, m3/h
    CWDouble m_dA, m_dB, m_dC, m_dD;  // curve coefficients
    CWDouble m_dFoerderdruck;   // delivery pressure of the chosen fan at V, Pa
    CWDouble m_dOmega;          // loss coefficient out of operation
    CWDouble m_dDruckZeta;      // resistance pressure out of operation, Pa

    int m_nHerstellerAusListe = 1;
    int m_nHnr = -1;            // HNR of table HERSTELL
    int m_nTypAusListe = 1;
    std::string m_strBild;      // picture of the chosen fan's curve
    int m_nAus = 1;             // 0 while a fan is in use
    int m_nSaugerArt = 1;
    int m_nZuegeZusammen = 0;   // combined flues
    // Reference values handed by the document.
    double m_dTRef = 0.0;       // degC
    double m_dR = 0.0;          // J/(kg K)
    double m_dPL = 0.0;         // Pa
    double m_dMassenstrom = 0.0;  // kg/s
    double m_dRho2 = 0.0, m_dW2 = 0.0;  // second case at the first connecting piece
    double m_dRho3 = 0.0;       // fan's case there
    double m_dW = 0.0;          // velocity at the fan, m/s
    double m_dSE = 0.0;
    double m_dPVerf = 0.0;      // available draught, Pa
    double m_dFlaeche = 0.0;    // reference area, m2
    double m_dZetaH = 0.7;      // trouser piece combining the flues
    int m_nBelegung = 0;        // 0 single, else multiple occupancy

private:
    void setItemAttributes();
    void serializeFields(archive::CArchive& ar);
};

}  // namespace kestrel
