#pragma once
// Helpers every component shares: the geometry of a cross-section with its
// wall, the export keyword of a shape, one secant step, and the condensing
// state of a value against a limit.

#include <string>

namespace kestrel {

class IAufBauEWerte;

// Cross-section shapes.
namespace QForm {
inline constexpr int kRund = 0;
inline constexpr int kQuadrat = 1;
inline constexpr int kRechteck = 2;
inline constexpr int kOval = 3;
}  // namespace QForm

// Inner and outer values of a cross-section, m and m2.
struct QuerschnittWerte {
    double flaeche = 0.0;       // area
    double umfang = 0.0;        // circumference
    double dh = 0.0;            // hydraulic diameter
    double umfangAussen = 0.0;  // outer circumference
    double dhAussen = 0.0;      // outer hydraulic diameter
};

// a the diameter of a circular section, b and c the sides or axes, d the wall
// thickness. For shapes 2 and 3 a zero side leaves the values as they were;
// so does a shape outside 0 to 3.
void CrossSectionGeometry(double a, double b, double c, double d, int shape, QuerschnittWerte& out);
// The same without a wall: only area, circumference and dh are written.
void CalcQuerschnitt(double a, double b, double c, int shape, double& area, double& umfang, double& dh);
// Whether two sizes of a shape are one: the diameter of a round section, the
// side of a square, both sides of the others.
bool GleicheGroesse(int shape, double d, double w1, double w2, double otherD, double otherW1, double otherW2);

// "RUND", "QUADRAT", "RECHTECK", "OVAL". A code outside 0 to 3 gives the
// keyword of the previous call (empty before the first), as callers of old
// relied on the shared buffer.
std::string GetQFormName(int shape);

// x - factor * r / slope of the secant through (x, r) and (xPrev, rPrev).
// Where the secant has no slope (equal abscissae or equal residuals) it takes
// a plain step of the step width against the sign of r instead.
// *belowZero tells whether the new value lies below absolute zero.
double SecantStep(double r, double x, double xPrev, double rPrev, double stepWidth, int counter, bool* belowZero,
                  bool damping);

// 2 (wet) when the structure works wet and x lies above limit, otherwise 1 (dry).
int IsAbove(const IAufBauEWerte* structure, double limit, double x);

}  // namespace kestrel
