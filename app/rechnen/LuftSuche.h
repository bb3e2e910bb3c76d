#pragma once
// The search for the air leaving a concentric gap at the bottom, the same in
// both drivers: walked up from an assumption, the air entering the gap at the
// top must be at its ambient there.

#include "components/flue/AbgasZustand.h"
#include "components/flue/Modul.h"

namespace kestrel::luftsuche {

inline constexpr double kSchritt = 0.1;    // first step of the search, K
inline constexpr double kToleranz = 0.01;  // the air at the top against its ambient, K

inline SecantState Start(double annahme) { return {.x = annahme, .stepWidth = kSchritt, .tolerance = kToleranz}; }

// The residual of one condition set after a walk: set 1 against the ambient
// the walk found for the outdoor part, set 0 against the outside air.
inline void Residuum(SecantState& s, const AbgasZustand& z, bool satz1, double aussenluft) {
    s.r = satz1 ? z.m_Satz1.m_dTLuftAus - z.m_dTUmgebungLuft : z.m_Satz0.m_dTLuftAus - aussenluft;
    s.accept = (satz1 ? z.m_bOk1 : z.m_bOk0) != 0;
}

}  // namespace kestrel::luftsuche
