#pragma once
// The surface temperature worked out in the tests from a proof's own values,
//     T_s = T_u + (T_g - T_u) (R_W + 1/a_a) / (1/a_a + R_W + R_D + R_A + 1/a_i),
// R_A layer 1, R_D layers 2 and 3, R_W layers 4 and 5 (a layer without
// thickness counts 0), whole degrees, as the page shows it ("%.1f").

#include "calc/oberfltemp/OberflTemp.h"

#include <QString>

#include <cmath>

namespace kestrel::test {

inline QString OberflFormel(const COberflTemp& p) {
    const auto r = [&p](int n) {
        const SCHICHT& s = p.m_Schichten.Schicht(n);
        return s.m_dDicke.GetValue() != 0.0 ? s.m_dWdw.GetValue() : 0.0;
    };
    const double ra = r(0), rd = r(1) + r(2), rw = r(3) + r(4);
    const double aussen = 1.0 / p.m_dAlphaAussen, innen = 1.0 / p.m_dAlphaInnen;
    const double ts = p.m_dTRaum + (p.m_dTAbgas - p.m_dTRaum) * (rw + aussen) / (aussen + rw + rd + ra + innen);
    const double ganz = ts < 0 ? -std::floor(-ts + 0.5) : std::floor(ts + 0.5);
    return QString::number(ganz, 'f', 1);
}

}  // namespace kestrel::test
