/*
 * Converts numbers to and from text through to_chars and from_chars, with hand-written handling of
 * blanks, signs, separators and range limits. ParseNumber is the strict reader: it turns the
 * separator into a point, lets ParseLeadingDouble read the prefix, and accepts the text only if
 * nothing but blanks follows. The lenient readers return 0 without a number, which
 * ParseLeadingDouble alone makes distinguishable through consumed.
 */
#include "platform/text/NumberText.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace kestrel::text {

std::string FormatFixed(double value, int decimals, char separator) {
    if (decimals < 0) decimals = 0;
    // The cap keeps the text within buf: at most a sign, 309 integer digits, the point and 20
    // decimals, 331 characters.
    if (decimals > 20) decimals = 20;
    // to_chars prints the same digits as "%.*f" in the C locale, several times faster.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s;
    if (ec == std::errc()) {
        s.assign(buf, end);
    } else {
        const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
        s.assign(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    if (separator != '.')
        if (const auto p = s.find('.'); p != std::string::npos) s[p] = separator;
    return s;
}

double ParseLeadingDouble(std::string_view text, std::size_t* consumed) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // from_chars accepts no leading '+', and a leading '-' only directly.
    double v = 0.0;
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    // Skipped blanks or a lone sign don't count as a number, so consumed goes back to 0.
    if (ptr == first) {
        if (consumed) *consumed = 0;
        return 0.0;
    }
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves v alone here; strtod gives HUGE_VAL on overflow
        // and 0 on underflow, which a negative exponent tells apart.
        const std::string_view digits(first, static_cast<std::size_t>(ptr - first));
        const std::size_t e = digits.find_first_of("eE");
        const bool underflow = e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        v = underflow ? 0.0 : HUGE_VAL;
    }
    // Counted from the start of text, blanks and sign included: "  -2.5x" gives 6.
    if (consumed) *consumed = static_cast<std::size_t>(ptr - text.data());
    return negative ? -v : v;
}

std::optional<double> ParseNumber(std::string_view text, char separator) {
    std::string s(text);
    // Just the first separator is replaced, so "1,234,5" with ',' becomes "1.234,5" and fails the
    // full-length check below.
    if (separator != '.')
        for (char& c : s)
            if (c == separator) { c = '.'; break; }
    std::size_t used = 0;
    const double v = ParseLeadingDouble(s, &used);
    if (used == 0) return std::nullopt;
    while (used < s.size() && (s[used] == ' ' || s[used] == '\t')) ++used;
    if (used != s.size()) return std::nullopt;
    // Rejects overflow as well as the words "inf" and "nan", which from_chars accepts.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

int ParseLeadingInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long v = 0;
    bool any = false;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        any = true;
        // Accumulation stops at ten billion, so v stays below 100,000,000,000: no overflow, yet
        // far enough outside int to be clamped. Remaining digits are still skipped.
        if (v < 10'000'000'000LL) v = v * 10 + (text[i] - '0');
        ++i;
    }
    if (!any) return 0;
    // Negating before the clamp keeps INT_MIN reachable, as its magnitude exceeds INT_MAX by one.
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace kestrel::text
