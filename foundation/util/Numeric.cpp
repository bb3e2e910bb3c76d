/*
 * Small helpers for the sign of a number and for changing between numbers and text.
 */
#include "foundation/util/Numeric.h"

#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace kestrel {

double Sign(double x) {
    if (x < 0.0) return -1.0;
    if (x > 0.0) return 1.0;
    // Also the result for NaN, which fails both comparisons.
    return 0.0;
}

double StringToDouble(std::string_view text) { return text::ParseLeadingDouble(text); }

std::string FormatTrimmedDecimals(double x, int width, int maxDecimals) {
    const std::string full = text::Format("%f", x);
    int decimals = 0;
    if (const auto point = full.find('.'); point != std::string::npos) {
        std::size_t last = full.size();
        while (last > point + 1 && full[last - 1] == '0') --last;
        // "12.500000" leaves one decimal, "7.000000" none.
        decimals = static_cast<int>(last - point - 1);
    }
    if (maxDecimals > 0 && maxDecimals < decimals) decimals = maxDecimals;
    auto format = [&](double v) {
        return width != 0 ? text::Format("%*.*f", width, decimals, v) : text::Format("%.*f", decimals, v);
    };
    // Formats x itself again, so a lower limit rounds and does not cut. With maxDecimals 2, -0.004
    // first gives "-0.00", which is then replaced by "0.00".
    std::string out = format(x);
    // A negative value that rounds to zero shows no sign ("-0" reads as a value).
    if (x < 0.0 && out.find_first_of("123456789") == std::string::npos) out = format(0.0);
    return out;
}

}  // namespace kestrel
