/*
 * Solves the right triangle in which l is the hypotenuse, h the vertical side and v the horizontal
 * one, from two given values. Values to be determined are zeroed first, so that a non-zero test
 * picks the branch. The sides are rounded before L or H is formed from them, which makes the shown
 * figures add up.
 */
#include "dialogs/rohr/Versatz.h"

#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel {

namespace {

double Bogen(double grad) { return grad * kPi / 180.0; }
double Grad(double bogen) { return bogen * 180.0 / kPi; }

}  // namespace

VersatzErgebnis ErmittleVersatz(Versatz& x) {
    const int gegeben = x.alphaGegeben + x.vGegeben + x.lGegeben + x.hGegeben;
    if (gegeben != 2) return VersatzErgebnis::kNichtZweiGegeben;
    const Versatz vorher = x;

    if (!x.alphaGegeben) x.alpha = 0.0;
    if (!x.vGegeben) x.v = 0.0;
    if (!x.lGegeben) x.l = 0.0;
    if (!x.hGegeben) x.h = 0.0;
    if (x.modus == 1) x.L = 0.0;
    else x.H = 0.0;

    const double a = Bogen(x.alpha);
    if (x.alpha != 0.0 && x.v != 0.0) {
        x.l = x.v / std::sin(a);
        x.h = x.l * std::cos(a);
    } else if (x.alpha != 0.0 && x.l != 0.0) {
        x.h = x.l * std::cos(a);
        x.v = x.l * std::sin(a);
    } else if (x.alpha != 0.0 && x.h != 0.0) {
        x.l = x.h / std::cos(a);
        x.v = x.l * std::sin(a);
    } else if (x.v != 0.0 && x.l != 0.0) {
        x.alpha = Grad(std::asin(x.v / x.l));
        x.h = x.l * std::cos(Bogen(x.alpha));
    } else if (x.v != 0.0 && x.h != 0.0) {
        // Example: v = 0.5 and h = 1.2 give l = 1.3 and alpha = 22.62, rounded to 22.6; in mode 1
        // with H = 3.0 the stretched length becomes 1.3 + (3.0 - 1.2) = 3.1.
        x.l = std::sqrt(x.v * x.v + x.h * x.h);
        x.alpha = Grad(std::asin(x.v / x.l));
    } else if (x.l != 0.0 && x.h != 0.0) {
        x.alpha = Grad(std::acos(x.h / x.l));
        x.v = x.l * std::sin(Bogen(x.alpha));
    }
    // Nothing worked out, or a side longer than the inclined part: the
    // user's values stand as they were, and the user is told.
    const bool zahlen = std::isfinite(x.alpha) && std::isfinite(x.v) && std::isfinite(x.l) && std::isfinite(x.h);
    if (!zahlen || x.l == 0.0 || x.h == 0.0) {
        x = vorher;
        return VersatzErgebnis::kUnschluessig;
    }

    x.l = RoundTo(x.l, 100.0);
    x.v = RoundTo(x.v, 100.0);
    x.h = RoundTo(x.h, 100.0);
    x.alpha = RoundTo(x.alpha, 10.0);
    if (x.modus == 1) x.L = x.l + (x.H - x.h);
    else if (x.modus == 2) x.H = x.L + x.h - x.l;

    // L - l and H - h are the straight remainder of the section, which has to stay above zero
    // beside the inclined part.
    if (x.L <= x.l || x.H <= x.h) {
        if (!x.alphaGegeben) x.alpha = 0.0;
        if (!x.vGegeben) x.v = 0.0;
        if (!x.lGegeben) x.l = 0.0;
        if (!x.hGegeben) x.h = 0.0;
        return VersatzErgebnis::kUnschluessig;
    }
    return VersatzErgebnis::kErmittelt;
}

}  // namespace kestrel
