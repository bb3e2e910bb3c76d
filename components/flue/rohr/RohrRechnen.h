#pragma once
// Pieces the temperature iteration, the concentric air-gap segments and the
// pressure calculation of a pipe section share. Internal to the section's
// sources.

#include "calc/rechnen/Rechnen.h"

#include <cstdint>

namespace kestrel {

class CRohr;

namespace rohr {

// Outer heat-transfer coefficients inside and fully outdoors, W/(m2K).
inline constexpr double kAlphaInnen = 8.0;
inline constexpr double kAlphaFreien = 23.0;

// The answer of the active document to a key.
std::intptr_t Dokument(int key, std::intptr_t a = 0);
bool Mehrfachbelegung();
// A key that answers a pointer to a double; fallback when it answers null.
double DokumentWert(int key, double fallback);

// The flue-gas properties of st at the temperature t for the mass flow m
// (after EN 13384-1, in the order their formulas need). A smooth wall
// (roughness 0) takes the smooth friction coefficient for both.
void GasEigenschaften(CRechnen& st, double t, double m, double area, double dh, double roughness,
                      double nusseltLength);

// The density at t with the state's gas constant and air pressure; the
// state's mean density stays as it was.
double DichteBei(CRechnen& st, double t);

// The condensation heat of set 1 in wet operation with "Kondensationswärme
// berücksichtigen" while the inner wall at the outlet lay below 0 degC in the
// pass before; otherwise, and when the march fails (its values are put back),
// alpha_K is 0.
void Kondensation(CRechnen& st, const CRohr& rohr, bool set1, double length, double tu, double heatMassFlow,
                  double m, double te, double wdw, double sh);

// Stop rules. The temperature iteration ends when the mean temperature at the
// start and at the end of a pass agree to 1/1000.
bool TmWiederholt(double start, double ende);
// A segment pass of variant A: 1 converged (the change of T_m, rounded to
// 1/10, is at most 0.1 K), 0 go on, -1 the bound of 150 passes is reached
// (also by a pass that met the tolerance).
int SegmentAStand(int pass, double aenderung);
// Variant B has converged when its residual, rounded to 1/1000, lies within
// 0.001 W, from the second pass on.
bool SegmentBKonvergiert(int pass, double residuum);

// What the comparison temperature of a section's walk asks of the document,
// each asked on first use only (the walk compares in every pass): the outdoor
// and cold length of the chimney (the height of the outside temperature; the
// question walks all sections), whether the system has several occupancies,
// and whether the section is the highest chimney section. The comparison
// temperature itself is kept too: nothing it depends on changes while the
// passes of the walk run, and they ask at the same ambient temperature.
class VergleichsWerte {
public:
    double AussenHoehe() const;
    bool Mehrfach() const;
    bool Oberster(const CRohr& rohr) const;
    // The comparison temperature worked out at tu, if it was.
    const double* Temperatur(double tu) const;
    void MerkeTemperatur(double tu, double t) const;

private:
    mutable double m_dHoehe = 0.0;
    mutable bool m_bHoehe = false;
    mutable int m_nMehrfach = -1;
    mutable int m_nOberster = -1;
    mutable double m_dTemperaturTu = 0.0;
    mutable double m_dTemperatur = 0.0;
    mutable bool m_bTemperatur = false;
};

// The temperature the inner wall at the outlet is compared with.
double VergleichsTemperatur(CRohr& rohr, double tu, const VergleichsWerte& werte);

// The inner-wall temperature at the outlet against the comparison temperature.
void InnenwandAustritt(CRechnen& st, CRohr& rohr, double tu, const VergleichsWerte& werte);

}  // namespace rohr
}  // namespace kestrel
