#pragma once
// The value text of an info line: "%.2f" with the user's decimal separator.

#include "foundation/app/ProcessValues.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <string>

namespace kestrel {

inline std::string Zahl2Text(double value) {
    std::string s = text::Format("%.2f", value);
    const char sep = DecimalSeparatorChar();
    if (sep != '.') std::replace(s.begin(), s.end(), '.', sep);
    return s;
}

}  // namespace kestrel
