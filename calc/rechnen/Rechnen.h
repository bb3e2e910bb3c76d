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
#include <cstdint>
#include <string>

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

    // Segment length and count of the condensation march for a section length.
    static int KondensationSegmente(double length, double& segmentLength);
    // Share of the condensation heat at the gas temperature t, for the profile
    // variant "Kondensation"/"Variante" (0 or other), limited to 0.1 .. 0.8.
    static double KondensationsAnteil(double t, int variante);

    CWDouble m_dK;
    CWDouble m_dKWand;
    CWDouble m_dAbkuehlzahl;
    CWDouble m_dTm;
    CWDouble m_dTo;
    CWDouble m_dTe;
    CWDouble m_dTiob;
    CWDouble m_dPR;
    CWDouble m_dPRges;
    CWDouble m_dPH;
    CWDouble m_dPG;
    CWDouble m_dP13;
    CWDouble m_dP23;
    CWDouble m_dZeta23;
    CWDouble m_dZeta13;
    std::array<CWDouble, 5> m_dTSchichtMittel;
    std::array<CWDouble, 5> m_dTSchichtEin;
    std::array<CWDouble, 5> m_dTSchichtAus;
    CWDouble m_dTiwEin;
    CWDouble m_dTiwAus;
    CWDouble m_dTx;
    CWDouble m_dTiwX;
    CWDouble m_dRWand;
    CWDouble m_dKLuft;
    CWDouble m_dAbkuehlzahlLuft;
    CWDouble m_dTmLuft;
    CWDouble m_dToLuft;
    CWDouble m_dTeLuft;
    CWDouble m_dWaermeVerhaeltnis;
    CWDouble m_dLuftWert;
    // Items 0 and 1 stand before the air-path pressures, 2 to 7 after them.
    std::array<CWDouble, 8> m_dLuftZusatz;
    CWDouble m_dZeta23Luft;
    CWDouble m_dZeta13Luft;
    CWDouble m_dPHLuft;
    CWDouble m_dPGLuft;
    CWDouble m_dP13Luft;
    CWDouble m_dP23Luft;
    CWDouble m_dPRLuft;
    CWDouble m_dPRgesLuft;
    CWDouble m_dQEin;
    CWDouble m_dQAus;
    CWDouble m_dQMittel;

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

}  // namespace kestrel
