#pragma once
// Small text helpers.

#include <string>
#include <string_view>

namespace kestrel {

// A copy with every double quote replaced by an apostrophe, so that a user
// text can stand inside a double-quoted attribute of the tag description.
std::string ReplaceQuotes(std::string_view text);

}  // namespace kestrel
