/*
 * Turns shape and dimensions into area, circumference and hydraulic diameter, and adds small
 * helpers for an iteration and for wet or dry operation. CrossSectionGeometry holds the formulas,
 * and CalcQuerschnitt runs it with a wall of zero. Apart from the shared keyword buffer, nothing
 * is kept between calls.
 */
#include "components/flue/Querschnitt.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "foundation/util/Numeric.h"

namespace kestrel {
namespace {


std::string& formNameBuffer() {
    static std::string buffer;
    return buffer;
}

}  // namespace

bool GleicheGroesse(int shape, double d, double w1, double w2, double otherD, double otherW1, double otherW2) {
    switch (shape) {
        // Exact comparison without tolerance; dimensions the shape does not use are ignored.
        case QForm::kRund: return d == otherD;
        case QForm::kQuadrat: return w1 == otherW1;
        default: return w1 == otherW1 && w2 == otherW2;
    }
}

void CrossSectionGeometry(double a, double b, double c, double d, int shape, QuerschnittWerte& out) {
    const double h = b + 2.0 * d;
    const double l = c + 2.0 * d;
    switch (shape) {
        case QForm::kRund:
            out.flaeche = kPi * a * a / 4.0;
            out.umfang = kPi * a;
            out.dh = a;
            out.umfangAussen = kPi * (a + 2.0 * d);
            out.dhAussen = a + 2.0 * d;
            break;
        case QForm::kQuadrat:
            out.flaeche = b * b;
            out.umfang = 4.0 * b;
            out.dh = b;
            out.umfangAussen = 4.0 * h;
            out.dhAussen = h;
            break;
        case QForm::kRechteck:
            if (b == 0.0 || c == 0.0) return;
            out.flaeche = b * c;
            out.umfang = 2.0 * (b + c);
            // Four times area over circumference: sides 0.2 and 0.3 give 0.06 / 1.0 * 4 = 0.24.
            out.dh = 4.0 * out.flaeche / out.umfang;
            out.umfangAussen = 2.0 * (h + l);
            out.dhAussen = 4.0 * h * l / out.umfangAussen;
            break;
        case QForm::kOval:
            if (b == 0.0 || c == 0.0) return;
            out.flaeche = kPi * b * c / 4.0;
            // Approximation by the mean of both axes, exact only when b equals c.
            out.umfang = kPi * (b + c) / 2.0;
            out.dh = 4.0 * out.flaeche / out.umfang;
            out.umfangAussen = kPi * (h + l) / 2.0;
            out.dhAussen = kPi * h * l / out.umfangAussen;
            break;
        default:
            break;
    }
}

void CalcQuerschnitt(double a, double b, double c, int shape, double& area, double& umfang, double& dh) {
    // Seeded with the caller's values, so an early return hands them back unchanged.
    QuerschnittWerte w{area, umfang, dh, 0.0, 0.0};
    CrossSectionGeometry(a, b, c, 0.0, shape, w);
    area = w.flaeche;
    umfang = w.umfang;
    dh = w.dh;
}

std::string GetQFormName(int shape) {
    static constexpr const char* kNames[] = {"RUND", "QUADRAT", "RECHTECK", "OVAL"};
    std::string& buffer = formNameBuffer();
    if (shape >= 0 && shape <= 3) buffer = kNames[shape];
    return buffer;
}

double SecantStep(double r, double x, double xPrev, double rPrev, double stepWidth, int, bool* belowZero,
                  bool damping) {
    double xNew;
    if (xPrev == x || rPrev == r) {
        xNew = r > 0.0 ? x - stepWidth : x + stepWidth;
    } else {
        // Points (10, 4) and (8, 2) give slope 1 and, undamped, a new x of 6. Damping halves the
        // step from slope 500 and cuts it to 0.3 from 1000.
        const double slope = (rPrev - r) / (xPrev - x);
        double factor = 1.0;
        if (damping) factor = slope < 500.0 ? 1.0 : (slope < 1000.0 ? 0.5 : 0.3);
        xNew = x - factor * r / slope;
    }
    // Only reported: the value is returned unclamped.
    if (belowZero) *belowZero = xNew + kKelvinOffset < 0.0;
    return xNew;
}

int IsAbove(const IAufBauEWerte* structure, double limit, double x) {
    // A null structure or x equal to limit gives 1.
    return structure && structure->IsFeuchtbetrieb() && x > limit ? 2 : 1;
}

}  // namespace kestrel
