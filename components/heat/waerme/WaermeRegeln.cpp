/*
 * Proposes efficiency, CO2 content and draught from the heat output, mostly along straight lines
 * over its decimal logarithm. The three rules share one guard and two helpers that round and
 * attach the state. They hold no state and can be called in any order.
 */
#include "components/heat/waerme/WaermeRegeln.h"

#include "foundation/util/Numeric.h"
#include "foundation/values/Werte.h"

#include <cmath>

namespace kestrel {
namespace {

RegelWert proposed(double value) { return {RoundTo(value, 100.0), kStatePreset}; }
RegelWert upperEnd(double value) { return {RoundTo(value, 100.0), kStateObergrenze}; }

// Keeps log10 away from zero and negative outputs; groups 3 and 4 share the default branches
// below.
bool known(int gruppe, double q) { return gruppe >= 1 && gruppe <= 4 && q > 0.0; }

}  // namespace

RegelWert RegelWirkungsgrad(int gruppe, double q) {
    if (!known(gruppe, q)) return {};
    const double lg = std::log10(q);
    switch (gruppe) {
        // At 1000 the line gives 8.4 * 3 + 51.6 = 76.8, so it meets its upper end without a jump.
        case 1: return q > 1000.0 ? upperEnd(76.8) : proposed(8.4 * lg + 51.6);
        case 2: return q > 2000.0 ? upperEnd(83.0) : proposed(4.35 * lg + 68.65);
        default: return q > 1000.0 ? proposed(88.0) : proposed(85.0 + lg);
    }
}

RegelWert RegelCO2(int gruppe, double q, const BrennstoffZeile& fuel) {
    if (!known(gruppe, q)) return {};
    const double lg = std::log10(q);
    switch (gruppe) {
        case 1:
            if (q > 1000.0) return upperEnd(12.0);
            return q > 10.0 ? proposed(fuel.FX1 + fuel.FX2 * lg) : proposed(8.0);
        case 2:
            if (q > 2000.0) return upperEnd(13.0);
            return q > 100.0 ? proposed(fuel.FX1 + fuel.FX2 * lg) : proposed(9.5);
        // Here FX1 and FX2 form a quotient, not a straight line.
        default: return q > 100.0 ? proposed(fuel.FX3) : proposed(fuel.FX1 / (1.0 - fuel.FX2 * lg));
    }
}

RegelWert RegelFoerderdruck(int gruppe, double q) {
    if (!known(gruppe, q)) return {};
    const double lg = std::log10(q);
    switch (gruppe) {
        case 1: return q > 50.0 ? upperEnd(25.5) : proposed(15.0 * lg);
        case 2:
            if (q > 1000.0) return proposed(80.0);
            // Both branches give 30 at 100.
            return q > 100.0 ? proposed(50.0 * lg - 70.0) : proposed(15.0 * lg);
        default: return q > 100.0 ? proposed(38.5 * lg - 47.0) : proposed(15.0 * lg);
    }
}

}  // namespace kestrel
