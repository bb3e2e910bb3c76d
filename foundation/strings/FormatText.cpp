/*
 * Expands a printf-style format piece by piece, so that one bad conversion cannot spoil the rest
 * of the text. FormatTextV copies plain text, cuts out one conversion at a time and hands it with
 * just its own arguments to text::FormatV. FormatString fetches the format from the string table
 * first; an unknown id gives an empty format and so an empty result.
 */
#include "foundation/strings/FormatText.h"

#include "foundation/strings/StringTable.h"

namespace kestrel {
namespace {

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLength(char c) { return c == 'h' || c == 'l' || c == 'L' || c == 'z' || c == 'j'; }
bool isConversion(char c) {
    switch (c) {
    case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': case 'c': case 's':
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string FormatTextV(std::string_view fmt, std::span<const text::FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < fmt.size()) {
        const char c = fmt[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            out.push_back('%');
            i += 2;
            continue;
        }
        // One conversion: flags, width, precision, length, conversion letter.
        std::size_t j = i + 1;
        // Counts the "*" for width and precision, each of which takes an argument of its own ahead
        // of the value.
        int stars = 0;
        while (j < fmt.size() && isFlag(fmt[j])) ++j;
        if (j < fmt.size() && fmt[j] == '*') { ++stars; ++j; }
        while (j < fmt.size() && isDigit(fmt[j])) ++j;
        if (j < fmt.size() && fmt[j] == '.') {
            ++j;
            if (j < fmt.size() && fmt[j] == '*') { ++stars; ++j; }
            while (j < fmt.size() && isDigit(fmt[j])) ++j;
        }
        while (j < fmt.size() && isLength(fmt[j])) ++j;
        if (fmt.substr(j, 3) == "I64") j += 3;
        // For "5 % ab" the blank counts as a flag and "a" is no conversion letter, so "% " is
        // copied, scanning goes on at "a" and no argument is used up.
        if (j >= fmt.size() || !isConversion(fmt[j])) {
            // Not a conversion after all: keep the text as written.
            out.append(fmt.substr(i, j - i));
            i = j;
            continue;
        }
        const std::string_view conversion = fmt.substr(i, j + 1 - i);
        const std::size_t needed = static_cast<std::size_t>(stars) + 1;
        bool done = false;
        if (next + needed <= args.size()) {
            try {
                // The argument list has a fixed length in each call, hence one case per count;
                // with at most two stars, 1 to 3 arguments are possible.
                switch (needed) {
                case 1: out += text::FormatV(conversion, {args[next]}); break;
                case 2: out += text::FormatV(conversion, {args[next], args[next + 1]}); break;
                default: out += text::FormatV(conversion, {args[next], args[next + 1], args[next + 2]}); break;
                }
                done = true;
            } catch (const text::FormatError&) {
                // A text argument for a number conversion or the like.
            }
        }
        // Advances even when the conversion failed, so later ones keep their own arguments: if a
        // text meets "%d" in "%d %s", "%d" stays as written and "%s" still takes the second
        // argument.
        next += needed;
        if (!done) out.append(conversion);
        i = j + 1;
    }
    return out;
}

std::string FormatString(unsigned id, std::span<const text::FormatArg> args) {
    return FormatTextV(LoadString(id), args);
}

}  // namespace kestrel
