/*
 * Swaps double quotes for apostrophes in a copy, so the length stays the same.
 */
#include "foundation/util/TextHelpers.h"

#include <algorithm>

namespace kestrel {

std::string ReplaceQuotes(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), '"', '\'');
    return out;
}

}  // namespace kestrel
