#pragma once
// Flue-gas and air properties of one pipe section in one state, after
// EN 13384-1 in the edition whose gas constant is R = R_L (1 + f sigma(CO2)).
//
// Every property is a value item so that it can be listed, copied and stored
// with the project. The operations are plain formulas; the caller decides the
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

#include "foundation/values/WDouble.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>

namespace kestrel {

class CGrunddaten;

// State of the gas.
inline constexpr int kZustandTrocken = 1;
inline constexpr int kZustandKondensierend = 2;

// "Global"/"DinKorrektur" for the states a calculation run creates: while one
// lives, every new CStoff takes the value it read once from the profile
// instead of reading the profile itself (a run creates states by the hundred).
// Outside a run each new state reads the profile. Runs may nest; the inner
// one reads anew.
class CDinKorrekturLauf {
public:
    CDinKorrekturLauf();
    ~CDinKorrekturLauf();
    CDinKorrekturLauf(const CDinKorrekturLauf&) = delete;
    CDinKorrekturLauf& operator=(const CDinKorrekturLauf&) = delete;

    // The value of the innermost run, else the profile's.
    static bool Wert();

private:
    const CDinKorrekturLauf* m_pVorher;
    bool m_bWert;
};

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
    double CalcVelocity(double massFlow, double area);
    void CalcViscosity(double t);
    void CalcReynolds(double dh);
    void CalcConductivity(double t);
    void CalcSpecificHeat(double t, double co2, double c0, double c1, double c2, double c3);
    void CalcPrandtl();
    // Colebrook by fixed-point iteration; roughness 0 writes the smooth-wall value.
    void CalcFrictionCoefficient(double dh, double roughness);
    void CalcNusselt(double dh, double length);
    void CalcInnerHeatTransfer(double dh);

    void CopyFrom(const CStoff& other);
    void Serialize(archive::CArchive& ar) override;

    // The basic data read: current p_L, R_L and the minimum Reynolds number.
    CGrunddaten* GetGrunddaten() const noexcept { return m_pGrunddaten; }
    void SetGrunddaten(CGrunddaten* grunddaten) noexcept { m_pGrunddaten = grunddaten; }

    // Item n (0 to 41) in the order of the archive.
    CWDouble& Item(int n);
    const CWDouble& Item(int n) const;

    CWDouble m_dReserve1;
    CWDouble m_dCp;
    CWDouble m_dR;
    CWDouble m_dH2O;
    CWDouble m_dTaupunkt;
    CWDouble m_dGrenzLaenge;
    CWDouble m_dTaupunktZuschlag;
    CWDouble m_dLambda;
    CWDouble m_dEta;
    CWDouble m_dRho;
    CWDouble m_dW;
    CWDouble m_dRe;
    CWDouble m_dPrandtl;
    CWDouble m_dNu;
    CWDouble m_dAlphaI;
    CWDouble m_dPsi;
    CWDouble m_dPsiGlatt;
    CWDouble m_dPd;
    CWDouble m_dRhoEin;
    CWDouble m_dWEin;
    CWDouble m_dRhoAus;
    CWDouble m_dWAus;
    CWDouble m_dReserve2;
    CWDouble m_dRhoLuft;
    CWDouble m_dWLuft;
    CWDouble m_dLambdaLuft;
    CWDouble m_dEtaLuft;
    CWDouble m_dReLuft;
    CWDouble m_dPrandtlLuft;
    CWDouble m_dNuLuft;
    CWDouble m_dNuLuftAussen;
    CWDouble m_dNuLuftInnen;
    CWDouble m_dAlphaLuftAussen;
    CWDouble m_dAlphaLuftInnen;
    CWDouble m_dLuftReserve;
    CWDouble m_dPsiGlattLuft;
    CWDouble m_dPsiLuft;
    CWDouble m_dCpLuft;
    CWDouble m_dRhoLuftEin;
    CWDouble m_dWLuftEin;
    CWDouble m_dRhoLuftAus;
    CWDouble m_dWLuftAus;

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
