#pragma once
// How a device that sits between two pipe sections divides them: lengths,
// effective heights and single resistances before and after it. The position
// page edits these values; they stay with the page until the device is taken
// back, so leaving the masks with Abbruch splits nothing.
#include "calc/zeta/Zeta.h"

#include <functional>

namespace kestrel {

class CRohr;

struct SplitLage {
    int kind = 0;               // 0 secondary-air device, 1 trouser piece, 2 heat exchanger
    int nichtVerb = 0;          // 1: the section before is not a connecting piece
    double laengeSumme = 0.0;   // stretched length of both sections, m
    double hoeheSumme = 0.0;    // effective height of both sections, m
    double laenge1 = 0.0, hoehe1 = 0.0;
    double laenge2 = 0.0, hoehe2 = 0.0;
    CZeta zeta1;                // resistances before the device
    CZeta zeta2;                // ... and after it
    bool geteilt = false;       // the device sits between the two sections
    // The page's refresh (lists, limits, controls) after the values were loaded.
    std::function<void()> refresh;
};

// Fills the split from the sections at the device's position. False (the
// split is refused) when a section after exists that was never entered.
bool LadeSplitLage(SplitLage& lage, const CRohr* before, const CRohr* after);

// Writes the split into the sections at the device's position; a complete
// section before turns a section after that is not complete into its copy
// first. True when a section changed.
bool ApplySplitSections(const SplitLage& lage, CRohr* before, CRohr* after);

}  // namespace kestrel
