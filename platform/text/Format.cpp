/*
 * Formats printf-style text in one pass: plain characters are copied, and each directive is
 * rebuilt with a length modifier matching the 64-bit or double value that snprintf will receive.
 * FormatV takes arguments strictly in order through a single cursor, and the FormatArg accessors
 * convert between number kinds or throw FormatError when text and numbers are mixed. Too few or
 * too many arguments throw as well, so a result is returned just when format and list match.
 */
#include "platform/text/Format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace kestrel::text {

long long FormatArg::asSigned() const {
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<long long>(m_unsigned);
    case Kind::Double:
        // Converting NaN or infinity to an integer is undefined, so they become 0; other doubles
        // lose their fraction, 2.9 giving 2 and -2.9 giving -2.
        if (!std::isfinite(m_double)) return 0;
        return static_cast<long long>(m_double);
    case Kind::Text: break;
    }
    throw FormatError("text argument for a number conversion");
}

unsigned long long FormatArg::asUnsigned() const {
    switch (m_kind) {
    case Kind::Signed: return static_cast<unsigned long long>(m_signed);
    case Kind::Unsigned: return m_unsigned;
    case Kind::Double:
        if (!std::isfinite(m_double)) return 0;
        // The step through the signed type gives negative doubles a defined result: -1.0 becomes
        // -1 and then wraps to the largest unsigned value.
        return static_cast<unsigned long long>(static_cast<long long>(m_double));
    case Kind::Text: break;
    }
    throw FormatError("text argument for a number conversion");
}

double FormatArg::asDouble() const {
    switch (m_kind) {
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    case Kind::Double: return m_double;
    case Kind::Text: break;
    }
    throw FormatError("text argument for a floating-point conversion");
}

std::string_view FormatArg::asText() const {
    if (m_kind != Kind::Text) throw FormatError("number argument for a %s conversion");
    return m_text;
}

namespace {

// T must be exactly the type the directive names, since snprintf cannot check it.
template <class T>
void appendPrintf(std::string& out, const std::string& directive, T value) {
    char small[128];
    const int n = std::snprintf(small, sizeof small, directive.c_str(), value);
    if (n < 0) throw FormatError("unformattable value");
    // snprintf returns the full length without the terminator, so 127 characters still fit here
    // and 128 take the second pass.
    if (static_cast<std::size_t>(n) < sizeof small) {
        out.append(small, static_cast<std::size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(n) + 1);
    std::snprintf(big.data(), big.size(), directive.c_str(), value);
    out.append(big.data(), static_cast<std::size_t>(n));
}

}  // namespace

std::string FormatV(std::string_view fmt, std::initializer_list<FormatArg> args) {
    std::string out;
    out.reserve(fmt.size() + 16);
    const FormatArg* arg = args.begin();
    const FormatArg* const end = args.end();
    // A "*" width or precision draws from the same cursor, before the value it belongs to.
    auto next = [&]() -> const FormatArg& {
        if (arg == end) throw FormatError("too few arguments for format");
        return *arg++;
    };

    for (std::size_t i = 0; i < fmt.size(); ++i) {
        const char c = fmt[i];
        if (c != '%') { out.push_back(c); continue; }
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') { out.push_back('%'); ++i; continue; }

        std::string directive = "%";
        std::size_t j = i + 1;
        while (j < fmt.size() && std::string_view("-+ #0").find(fmt[j]) != std::string_view::npos)
            directive.push_back(fmt[j++]);
        auto number = [&]() {
            if (j < fmt.size() && fmt[j] == '*') {
                // Written as digits, so snprintf needs no extra argument; a width of -8 yields
                // "%-8lld", which aligns left as in C.
                directive += std::to_string(next().asSigned());
                ++j;
                return;
            }
            while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') directive.push_back(fmt[j++]);
        };
        number();
        if (j < fmt.size() && fmt[j] == '.') { directive.push_back(fmt[j++]); number(); }
        // The argument's own type decides the width, so length modifiers are skipped.
        while (j < fmt.size() && (fmt[j] == 'h' || fmt[j] == 'l' || fmt[j] == 'L' || fmt[j] == 'z' || fmt[j] == 'j'))
            ++j;
        if (fmt.substr(j, 3) == "I64") j += 3;
        if (j >= fmt.size()) throw FormatError("incomplete conversion at end of format");
        const char conv = fmt[j];
        switch (conv) {
        case 'd': case 'i':
            appendPrintf(out, directive + "lld", next().asSigned());
            break;
        case 'u': case 'o': case 'x': case 'X':
            // Signed values arrive widened to 64 bits, so an int of -1 under %x prints sixteen f
            // digits.
            appendPrintf(out, directive + "ll" + conv, next().asUnsigned());
            break;
        case 'c': {
            const auto v = next().asSigned();
            // Only the low byte counts: 321 prints as 'A' (65).
            appendPrintf(out, directive + "c", static_cast<int>(static_cast<unsigned char>(v)));
            break;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            appendPrintf(out, directive + conv, next().asDouble());
            break;
        case 's': {
            // The copy supplies the terminator that %s needs and a string_view need not have.
            const std::string text(next().asText());
            appendPrintf(out, directive + "s", text.c_str());
            break;
        }
        default:
            throw FormatError(std::string("unsupported conversion %") + conv);
        }
        // Leaves i on the conversion letter; the loop's increment then steps past it.
        i = j;
    }
    if (arg != end) throw FormatError("too many arguments for format");
    return out;
}

}  // namespace kestrel::text
