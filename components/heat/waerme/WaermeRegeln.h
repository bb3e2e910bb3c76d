#pragma once
// The rules of EN 13384-1 by which a heat generator's efficiency, CO2 content
// and required draught follow from its heat output, by the rule group of its
// fuel (GRUPPE of the fuel table: 1 to 4).
//
// Each rule gives its value rounded to 1/100 and the state the value takes:
// 2 (proposed), or 1 where the rule has run past its upper end and gives its
// largest value (the validation warns about those). For a group outside 1 to
// 4, and for a heat output that is not positive, the value is 0 and the state
// is to be left as it was.

#include "foundation/tables/BrennstoffDaten.h"

namespace kestrel {

struct RegelWert {
    double wert = 0.0;
    short zustand = -1;  // -1: leave the state as it is
};

// Value state of a proposal that hit the upper end of its rule.
inline constexpr short kStateObergrenze = 1;

RegelWert RegelWirkungsgrad(int gruppe, double q);
RegelWert RegelCO2(int gruppe, double q, const BrennstoffZeile& fuel);
RegelWert RegelFoerderdruck(int gruppe, double q);

}  // namespace kestrel
