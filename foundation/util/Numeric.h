#pragma once
// Numeric helpers shared by the whole program.

#include <cmath>
#include <string>
#include <string_view>

namespace kestrel {

// x rounded to 1/factor (factor 10, 100, 1000 ...), halves away from zero:
// RoundTo(2.5, 1) == 3, RoundTo(-0.05, 10) == -0.1. The iterations compare
// values rounded with it, so its result must not depend on anything else.
// Inline: the iterations call it in their innermost loops.
inline double RoundTo(double x, double factor) {
    const double offset = x < 0.0 ? -0.5 : 0.5;
    const double y = x * factor + offset;
    // Truncation toward zero as through an integer, without its range limit
    // (the integer conversion is the fast way; it also turns -0 into 0).
    const double t = std::fabs(y) < 9.0e18 ? static_cast<double>(static_cast<long long>(y)) : std::trunc(y);
    return t / factor;
}

// -1, 0 or 1.
double Sign(double x);

inline constexpr double kKelvinOffset = 273.15;
// Pi as the calculation takes it everywhere (areas, circumferences, angles).
inline constexpr double kPi = 3.141592654;
inline double CelsiusToKelvin(double t) { return t + kKelvinOffset; }

// The leading decimal number of a text ("." as decimal point, leading blanks
// skipped, anything after the number ignored); 0 when there is none.
double StringToDouble(std::string_view text);

// x with as many decimals as "%f" shows that are not trailing zeros, at most
// maxDecimals when that is not 0, in a field of width characters when width
// is not 0: 12.5 -> "12.5", 7.0 -> "7", 3.14159 with maxDecimals 2 -> "3.14".
std::string FormatTrimmedDecimals(double x, int width, int maxDecimals);

}  // namespace kestrel
