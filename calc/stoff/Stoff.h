#pragma once
// Flue-gas and air properties of one pipe section in one state, after
// EN 13384-1 in the edition whose gas constant is R = R_L (1 + f sigma(CO2)).
//
// Every property can be listed, copied and stored with the project like a
// value item (CZustandsWert). The operations are plain formulas; the caller decides the
// order. In one state of a section: the water-vapour content (given, or
// CalcWaterVapour), CalcDewPoint, CalcFuelTerm; the caller sets the state dry
// or condensing; CalcGasConstant or CalcMixedGasConstant; then at the mean
// temperature CalcDensity, CalcVelocity, CalcViscosity, CalcReynolds,
// CalcSpecificHeat, CalcConductivity, CalcPrandtl, CalcFrictionCoefficient
// with the wall roughness and with roughness 0, CalcNusselt,
// CalcInnerHeatTransfer. Each formula reads what the earlier ones stored.
//
// Units: temperatures in degC (kelvin = degC + 273.15 inside the formulas),
// contents in per cent by volume, pressures in Pa, lengths in m, mass flows in
// kg/s, areas in m2. The fuel coefficients come from a row of the fuel cache.
//
// Items 0 to 22 describe the flue gas, 23 to 41 the combustion air in the
// annular gap of an air-flue system (written by the segment calculation).

#include "calc/stoff/ZustandsWert.h"
#include "foundation/app/LaufWert.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>

namespace kestrel {

class CGrunddaten;

// State of the gas.
inline constexpr int kZustandTrocken = 1;
inline constexpr int kZustandKondensierend = 2;

// "Global"/"DinKorrektur" as the profile gives it now.
bool DinKorrekturAusProfil();

// "Global"/"DinKorrektur" for the states a calculation run creates: while one
// lives, every new CStoff takes the value it read once from the profile
// instead of reading the profile itself (a run creates states by the hundred).
class CDinKorrekturLauf : public CLaufWert<&DinKorrekturAusProfil> {};

class CStoff : public archive::CObject {
public:
    static constexpr int kGasItems = 23;
    static constexpr int kAllItems = 42;

    explicit CStoff(CGrunddaten* grunddaten = nullptr);
    CStoff(const CStoff&) = default;
    CStoff& operator=(const CStoff&) = default;
    ~CStoff() override = default;

    // R from the fuel row's FR_OK (dry) or FR_MK (condensing).
    void CalcGasConstant(int fuelIndex, double co2);
    // R interpolated over the section between the dry and the condensing
    // value by the limit length; sets the state.
    void CalcMixedGasConstant(double length, int fuelIndex, double co2);
    void CalcWaterVapour(int fuelIndex, double co2);
    void CalcDewPoint();
    void CalcFuelTerm(int fuelIndex);
    void CalcDensity(double t);
    void CalcAirDensity(double t);
    // The plain formulas inline: every pass of every walk evaluates them.
    double CalcVelocity(double massFlow, double area) {
        const double w = massFlow / area / m_dRho.GetValue();
        m_dW.SetValue(w);
        return w;
    }
    void CalcViscosity(double t) { m_dEta.SetValue(15e-6 + 4.7e-8 * t - 2e-11 * t * t); }
    void CalcReynolds(double dh);
    void CalcConductivity(double t) { m_dLambda.SetValue(0.0223 + 0.000065 * t); }
    void CalcSpecificHeat(double t, double co2, double c0, double c1, double c2, double c3) {
        m_dCp.SetValue((1011.0 + 0.05 * t + 0.0003 * t * t + (c0 + c1 * t + c2 * t * t) * co2) / (1.0 + c3 * co2));
    }
    void CalcPrandtl() { m_dPrandtl.SetValue(m_dEta.GetValue() * m_dCp.GetValue() / m_dLambda.GetValue()); }
    // Colebrook by fixed-point iteration; roughness 0 writes the smooth-wall value.
    void CalcFrictionCoefficient(double dh, double roughness);
    // Both of a rough wall at once: the smooth-wall value and the wall's.
    void CalcFrictionCoefficients(double dh, double roughness);
    void CalcNusselt(double dh, double length);
    void CalcInnerHeatTransfer(double dh);

    void CopyFrom(const CStoff& other);
    void Serialize(archive::CArchive& ar) override;

    // The basic data read: current p_L, R_L and the minimum Reynolds number.
    CGrunddaten* GetGrunddaten() const noexcept { return m_pGrunddaten; }
    void SetGrunddaten(CGrunddaten* grunddaten) noexcept { m_pGrunddaten = grunddaten; }

    // Item n (0 to 41) in the order of the archive.
    CZustandsWert& Item(int n);
    const CZustandsWert& Item(int n) const;

    CZustandsWert m_dReserve1;
    CZustandsWert m_dCp;
    CZustandsWert m_dR;
    CZustandsWert m_dH2O;
    CZustandsWert m_dTaupunkt;
    CZustandsWert m_dGrenzLaenge;
    CZustandsWert m_dTaupunktZuschlag;
    CZustandsWert m_dLambda;
    CZustandsWert m_dEta;
    CZustandsWert m_dRho;
    CZustandsWert m_dW;
    CZustandsWert m_dRe;
    CZustandsWert m_dPrandtl;
    CZustandsWert m_dNu;
    CZustandsWert m_dAlphaI;
    CZustandsWert m_dPsi;
    CZustandsWert m_dPsiGlatt;
    CZustandsWert m_dPd;
    CZustandsWert m_dRhoEin;
    CZustandsWert m_dWEin;
    CZustandsWert m_dRhoAus;
    CZustandsWert m_dWAus;
    CZustandsWert m_dReserve2;
    CZustandsWert m_dRhoLuft;
    CZustandsWert m_dWLuft;
    CZustandsWert m_dLambdaLuft;
    CZustandsWert m_dEtaLuft;
    CZustandsWert m_dReLuft;
    CZustandsWert m_dPrandtlLuft;
    CZustandsWert m_dNuLuft;
    CZustandsWert m_dNuLuftAussen;
    CZustandsWert m_dNuLuftInnen;
    CZustandsWert m_dAlphaLuftAussen;
    CZustandsWert m_dAlphaLuftInnen;
    CZustandsWert m_dLuftReserve;
    CZustandsWert m_dPsiGlattLuft;
    CZustandsWert m_dPsiLuft;
    CZustandsWert m_dCpLuft;
    CZustandsWert m_dRhoLuftEin;
    CZustandsWert m_dWLuftEin;
    CZustandsWert m_dRhoLuftAus;
    CZustandsWert m_dWLuftAus;

    std::int32_t m_nZustand = kZustandTrocken;
    std::int32_t m_bReMin = 0;
    std::int32_t m_nBetriebsfall = 0;
    // "Global"/"DinKorrektur": velocity at least 0.5 m/s for the Reynolds
    // number, Reynolds number at least the minimum, alpha_i at least 4 in
    // multiple occupancy.
    bool m_bDinKorrektur = true;

protected:
    // Without basic data the formulas use p_L of the altitude 0 m at 15 degC,
    // R_L 288 and the minimum Reynolds number 2300, so that a state that was
    // never given its basic data still computes.
    double AirPressure() const;
    double AirGasConstant() const;
    double MinimumReynolds() const;
    double SafetyCoefficientSe() const;

    CGrunddaten* m_pGrunddaten = nullptr;
};

}  // namespace kestrel
