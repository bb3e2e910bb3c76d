/*
 * Fills the placeholders of a text with typed arguments, strictly in order. FormatInfoText moves
 * from one percent sign to the next, has placeholderLength measure the directive and fits compare
 * it with the next argument, and formats only when both agree. Anything else stays in the output
 * as it is and uses up no argument.
 */
#include "app/doc/InfoText.h"

#include "platform/text/Format.h"

#include <cctype>

namespace kestrel {
namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Length of the placeholder at text[0] == '%', 0 when it is none of the expected form.
std::size_t placeholderLength(std::string_view text) {
    // Starts behind the percent sign. "%5.2f" gives 5, while "%123d" gives 0 because a third width
    // digit is not accepted.
    std::size_t i = 1;
    while (i < text.size() && std::string_view("-+ 0#").find(text[i]) != std::string_view::npos) ++i;
    for (int n = 0; n < 2 && i < text.size() && isDigit(text[i]); ++n) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (int n = 0; n < 2 && i < text.size() && isDigit(text[i]); ++n) ++i;
    }
    if (i >= text.size() || std::string_view("sdifeEgG").find(text[i]) == std::string_view::npos) return 0;
    return i + 1;
}

bool fits(char conversion, const InfoArg& arg) {
    switch (conversion) {
        case 's': return std::holds_alternative<std::string>(arg);
        case 'd':
        case 'i': return std::holds_alternative<int>(arg);
        // Reached by the letters f, e, E, g and G, as placeholderLength lets no others through.
        default: return std::holds_alternative<double>(arg);
    }
}

// One placeholder whose conversion was checked against its argument, through
// the typed formatter: nothing of the record is ever a printf format.
std::string formatOne(const std::string& directive, const InfoArg& arg) {
    if (const auto* s = std::get_if<std::string>(&arg)) return text::Format(directive, *s);
    if (const auto* i = std::get_if<int>(&arg)) return text::Format(directive, *i);
    return text::Format(directive, std::get<double>(arg));
}

}  // namespace

std::string FormatInfoText(std::string_view text, std::span<const InfoArg> args) {
    std::string out;
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t percent = text.find('%', pos);
        // Once the arguments are used up, the rest is copied unchanged, percent signs included.
        if (percent == std::string_view::npos || next >= args.size()) {
            out.append(text.substr(pos));
            break;
        }
        out.append(text.substr(pos, percent - pos));
        const std::size_t len = placeholderLength(text.substr(percent));
        if (len != 0 && fits(text[percent + len - 1], args[next])) {
            out += formatOne(std::string(text.substr(percent, len)), args[next++]);
            pos = percent + len;
        } else {
            // Only the percent sign is passed, so the search goes on right behind it: "%%d" with 7
            // gives "%7".
            out += '%';
            pos = percent + 1;
        }
    }
    return out;
}

}  // namespace kestrel
