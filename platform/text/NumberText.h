#pragma once
// Number texts with a chosen decimal separator, independent of the C locale.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel::text {

// Fixed-point text with the given number of decimals ("%.*f") and the
// separator in place of '.'.
std::string FormatFixed(double value, int decimals, char separator = '.');

// Parses a whole number text (blanks around it allowed) with the given
// separator; '.' is accepted as well. Nothing when the text is not a number.
std::optional<double> ParseNumber(std::string_view text, char separator = '.');

// Reads the leading number of a text as C's strtod does, with '.' as the
// decimal point, locale-independent; sets consumed to the characters used
// (0 when there is no number).
double ParseLeadingDouble(std::string_view text, std::size_t* consumed = nullptr);

// Reads the leading integer of a text as Windows' profile functions do:
// optional blanks and sign, then digits; 0 when there are none. Values out of
// range are clamped to the int range.
int ParseLeadingInt(std::string_view text);

}  // namespace kestrel::text
