#pragma once
// Filling the placeholders of info-table texts.
//
// The texts are master data that users edit, so they are never handed to
// printf: each placeholder of the expected kind ("%s" for a text, "%d" or
// "%i" for a whole number, "%f", "%e" or "%g" for a number, with flags, a
// width and a precision of at most two digits each) takes the next argument
// when that argument is of its kind; every other "%" sequence, and every
// placeholder after the arguments ran out, stays as it stands.

#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace kestrel {

using InfoArg = std::variant<std::string, int, double>;

std::string FormatInfoText(std::string_view text, std::span<const InfoArg> args);

}  // namespace kestrel
