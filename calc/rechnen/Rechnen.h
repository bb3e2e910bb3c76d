#pragma once
// The complete thermal and flow state of one pipe section, heat generator or
// heat exchanger for one calculation step and one condition set: the gas
// properties of CStoff plus the heat transmission through the wall, the
// cooling number, the inlet, mean and outlet temperatures, the inner-wall
// temperatures, the pressure terms, the heat contents, the condensation
// model, the operating values a heat generator hands on, and the
// combustion-air side of an air-flue system.
//
// A pipe section keeps one array of states per condition set (with and
// without thermal equilibrium), one element per step. The caller fills the
// CStoff part, the mass flow, the CO2 content and the fuel coefficients before
// the thermal operations. Wherever alpha_i enters the wall formulas it is
// alpha_i + alpha_K (m_dAlphaKond); callers set alpha_K to 0 for a pass
// without condensation.

#include "calc/stoff/Stoff.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class CRechnen : public CStoff {
public:
    explicit CRechnen(CGrunddaten* grunddaten = nullptr);
    CRechnen(const CRechnen&) = default;
    CRechnen& operator=(const CRechnen&) = default;
    ~CRechnen() override = default;

    // k = 1 / (1/(alpha_i + alpha_K) + (R_w + D_h/(D_ha alpha_a)) S_H).
    void CalcKValue(double rw, double alphaA, double dh, double dha, double sh);
    // The same for the inner-wall temperature at the outlet, with an added
    // resistance and alpha_a taken as 23 above 8.
    void CalcKValueCapped(double rw, double alphaA, double dh, double dha, double sh, double rz);
    void CalcAbkuehlzahl(double u, double length, double massFlow);
    void CalcMittlereTemperatur(double tu, double te);
    void CalcAustrittsTemperatur(double tu, double te);
    void CalcDruckverlust(double length, double dh, double sumZeta);
    void CalcGesamtdruck();
    void CalcGeschwindigkeitsdruck();
    // Against the density and velocity of another state; 0 when rho_x is 0.
    void CalcGeschwindigkeitsdruckAt(double rhoX, double wX);
    void CalcAuftrieb(double height, double rhoL);
    // Distance from the inlet at which the inner wall reaches the dew point
    // (0 degC in wet operation), limited to 0 .. L.
    void CalcDewPointLength(double u, double tu1, double tu2, double massFlow, double length, bool wet);
    void CalcInnenwandTemperatur(double u, double massFlow, double x, double tu, double tu2, double te);
    void CalcWaermeinhalt(double massFlow);
    // Marches the section in segments of at most 0.05 m with the heat set free
    // by condensing water vapour. Throws CRechenAbbruch(1) when the search of a
    // segment does not converge within 10 000 passes.
    void CalcKondensation(double length, double tu, double heatMassFlow, double massFlow, double te, double rw,
                          double alphaA, double dh, double dha, double u, double area, double sh);
    // " (case, parts)" from the case flags: bit 1 full load or setting value,
    // bit 2 part load, bit 8 the secondary-air device works.
    void SetBetriebsfallText(int flags);

    CRechnen& CopyFrom(const CRechnen& other);
    void Serialize(archive::CArchive& ar) override;

    // Whether the values the proof takes from a section are numbers: the
    // temperatures, the heat transmission, density, velocity and the pressure
    // terms. A wall without resistance or a division by zero leaves NaN or
    // infinity there, and no check may read those as fulfilled.
    bool IsEndlich() const;
    // The same for the records of a step in the lists of both condition sets
    // (for every step from the first on when it is negative, until both lists
    // end); an empty slot counts as a number.
    static bool IsEndlich(const std::vector<std::unique_ptr<CRechnen>>& set0,
                          const std::vector<std::unique_ptr<CRechnen>>& set1, int step);

    // Segment length and count of the condensation march for a section length.
    static int KondensationSegmente(double length, double& segmentLength);
    // Share of the condensation heat at the gas temperature t, for the profile
    // variant "Kondensation"/"Variante" (0 or other), limited to 0.1 .. 0.8.
    static double KondensationsAnteil(double t, int variante);

    CZustandsWert m_dK;
    CZustandsWert m_dKWand;
    CZustandsWert m_dAbkuehlzahl;
    CZustandsWert m_dTm;
    CZustandsWert m_dTo;
    CZustandsWert m_dTe;
    CZustandsWert m_dTiob;
    CZustandsWert m_dPR;
    CZustandsWert m_dPRges;
    CZustandsWert m_dPH;
    CZustandsWert m_dPG;
    CZustandsWert m_dP13;
    CZustandsWert m_dP23;
    CZustandsWert m_dZeta23;
    CZustandsWert m_dZeta13;
    std::array<CZustandsWert, 5> m_dTSchichtMittel;
    std::array<CZustandsWert, 5> m_dTSchichtEin;
    std::array<CZustandsWert, 5> m_dTSchichtAus;
    CZustandsWert m_dTiwEin;
    CZustandsWert m_dTiwAus;
    CZustandsWert m_dTx;
    CZustandsWert m_dTiwX;
    CZustandsWert m_dRWand;
    CZustandsWert m_dKLuft;
    CZustandsWert m_dAbkuehlzahlLuft;
    CZustandsWert m_dTmLuft;
    CZustandsWert m_dToLuft;
    CZustandsWert m_dTeLuft;
    CZustandsWert m_dWaermeVerhaeltnis;
    CZustandsWert m_dLuftWert;
    // Items 0 and 1 stand before the air-path pressures, 2 to 7 after them.
    std::array<CZustandsWert, 8> m_dLuftZusatz;
    CZustandsWert m_dZeta23Luft;
    CZustandsWert m_dZeta13Luft;
    CZustandsWert m_dPHLuft;
    CZustandsWert m_dPGLuft;
    CZustandsWert m_dP13Luft;
    CZustandsWert m_dP23Luft;
    CZustandsWert m_dPRLuft;
    CZustandsWert m_dPRgesLuft;
    CZustandsWert m_dQEin;
    CZustandsWert m_dQAus;
    CZustandsWert m_dQMittel;

    double m_dMassenstromNenn = 0.0;
    double m_dMassenstrom = 0.0;
    double m_dMassenstromLuft = 0.0;
    double m_dCO2Ist = 0.0;
    double m_dTgIst = 0.0;
    double m_dPwIst = 0.0;
    double m_dPwLuft = 0.0;
    double m_dCO2 = 0.0;
    double m_dTg = 0.0;
    double m_dPw = 0.0;
    std::int32_t m_nWrzWert = 1;
    double m_dPze = 0.0;
    double m_dPz = 0.0;
    double m_dPzWert = 0.0;
    double m_dAlphaKond = 0.0;
    double m_dMassenstromRest = 0.0;
    std::int32_t m_nSchrittErledigt = 0;
    double m_dC0 = 0.0;
    double m_dC1 = 0.0;
    double m_dC2 = 0.0;
    double m_dC3 = 0.0;
    double m_dGross = 1e18;
    std::int32_t m_bSchrittFlag = 0;
    std::string m_strBetriebsfall;
};

// The records a section or heat generator gave back, taken again for its next
// steps instead of new ones: a calculation starts its steps anew for every
// case and every size tried. A taken record is a fresh one (as constructed);
// a copy of the owner starts with none.
class CZustandsVorrat {
public:
    using Liste = std::vector<std::unique_ptr<CRechnen>>;
    CZustandsVorrat() = default;
    CZustandsVorrat(const CZustandsVorrat&) {}
    CZustandsVorrat& operator=(const CZustandsVorrat&) { return *this; }

    std::unique_ptr<CRechnen> Neu(CGrunddaten* grunddaten);
    // The records of the list from `from` on come here; the list keeps the others.
    void Zurueck(Liste& list, std::size_t from = 0);
    void Zurueck(std::unique_ptr<CRechnen> record);

private:
    static constexpr std::size_t kHoechstens = 16;
    Liste m_Frei;
};

}  // namespace kestrel
