/*
 * Reads one tag at a time: FindNext looks for the next "<", ParseTag fills in the name, end mark
 * and attributes, and the getters answer from these until another tag replaces them. ParseTag
 * works through a Cursor, which sorts bytes into classes and consumes runs of them. The caller's
 * position carries the progress, so the same variable has to go into each call.
 */
#include "foundation/xml/XmlTag.h"

#include "platform/text/Cp1252.h"
#include "platform/text/NumberText.h"

#include <climits>
#include <cstdint>

namespace kestrel {
namespace {

enum class Cls : unsigned char { End, Blank, Quote, Slash, Open, Equals, Close, Name };

// Control bytes other than tab, line feed and carriage return count as the end, so a stray byte 1
// stops a tag just as the text's end does.
Cls classOf(unsigned char b) {
    switch (b) {
    case 9: case 10: case 13: case 32: return Cls::Blank;
    case '"': return Cls::Quote;
    case '/': return Cls::Slash;
    case '<': return Cls::Open;
    case '=': return Cls::Equals;
    case '>': return Cls::Close;
    default: return b < 32 ? Cls::End : Cls::Name;
    }
}

// The byte classes at a cursor; the end of the text reads as a byte of class End.
struct Cursor {
    std::string_view text;
    std::size_t pos;

    Cls cls() const { return pos < text.size() ? classOf(static_cast<unsigned char>(text[pos])) : Cls::End; }
    void skipBlanks() {
        while (cls() == Cls::Blank) ++pos;
    }
    std::string nameRun() {
        const std::size_t begin = pos;
        while (cls() == Cls::Name) ++pos;
        return std::string(text.substr(begin, pos - begin));
    }
    // An attribute value, bare or in double quotes (which may hold blanks and
    // < > / =). False when an unclosed quote ran into the end.
    bool value(std::string& out) {
        skipBlanks();
        out.clear();
        if (cls() != Cls::Quote) {
            // A bare value stops at the first byte outside class Name: X=a/b yields "a" and leaves
            // the cursor on the slash.
            out = nameRun();
            return true;
        }
        ++pos;
        const std::size_t begin = pos;
        while (cls() != Cls::Quote) {
            // Needed for the loop to finish, since cls() keeps answering End past the last byte.
            // What was read so far is still handed out.
            if (cls() == Cls::End) {
                out = std::string(text.substr(begin, pos - begin));
                return false;
            }
            ++pos;
        }
        out = std::string(text.substr(begin, pos - begin));
        ++pos;
        return true;
    }
};

std::string_view skipLeadingBlanks(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' ||
                            s[i] == '\f'))
        ++i;
    return s.substr(i);
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// scanf's "%x": blanks, a sign, an optional 0x/0X, at least one hex digit.
std::optional<int> scanHex(std::string_view s) {
    s = skipLeadingBlanks(s);
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.size() >= 3 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && isHexDigit(s[2])) s.remove_prefix(2);
    if (s.empty() || !isHexDigit(s[0])) return std::nullopt;
    unsigned long long v = 0;
    for (std::size_t i = 0; i < s.size() && isHexDigit(s[i]); ++i) {
        const char c = s[i];
        const unsigned d = c <= '9' ? unsigned(c - '0') : (c <= 'F' ? unsigned(c - 'A' + 10) : unsigned(c - 'a' + 10));
        // Digits are dropped once v has passed 32 bits, so v cannot wrap and the clamp below still
        // sees the overflow. "1F" gives 1 * 16 + 15 = 31; nine F's are clamped to 0xFFFFFFFF,
        // which becomes -1 as an int.
        if (v <= 0xFFFFFFFFull) v = v * 16 + d;
    }
    // An unsigned 32-bit conversion stored into an int, as scanf does it.
    const auto bits = static_cast<std::uint32_t>(v > 0xFFFFFFFFull ? 0xFFFFFFFFull : v);
    const auto value = static_cast<std::int32_t>(negative ? 0u - bits : bits);
    return value;
}

// scanf's "%d": blanks, a sign, at least one decimal digit.
std::optional<int> scanDecimal(std::string_view s) {
    s = skipLeadingBlanks(s);
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
    return text::ParseLeadingInt(s);
}

}  // namespace

bool CXmlTag::FindNext(std::string_view text, std::size_t& position) {
    // The text ends at a NUL, as the command line it comes from does.
    text = text.substr(0, text.find('\0'));
    // Returning here or at the next check leaves the previous tag's data in place; a failure
    // inside ParseTag comes after that data has been cleared.
    if (position >= text.size()) return false;
    const std::size_t open = text.find('<', position);
    if (open == std::string_view::npos) return false;
    position = open;
    return ParseTag(text, position);
}

bool CXmlTag::ParseTag(std::string_view text, std::size_t& position) {
    m_strName.clear();
    m_Attributes.clear();
    m_nTagPosition = 0;
    m_bEndTag = false;

    Cursor c{text, position};
    c.skipBlanks();
    if (c.cls() != Cls::Open) return false;
    ++c.pos;
    c.skipBlanks();
    // Taken before the slash is read: with the text starting at the tag, "</A>" gives 0, the "<"
    // itself, and "< A>" gives 1, the blank.
    m_nTagPosition = c.pos > 0 ? c.pos - 1 : 0;
    if (c.cls() == Cls::Slash) {
        m_bEndTag = true;
        ++c.pos;
        c.skipBlanks();
    }
    c.skipBlanks();
    m_strName = c.nameRun();
    c.skipBlanks();

    // Each round starts on a Name byte, so nameRun takes at least one and the loop moves on. In <A
    // X=1 B> it stores X with "1" and B with an empty value.
    while (c.cls() == Cls::Name) {
        std::string name = c.nameRun();
        c.skipBlanks();
        std::string value;
        if (c.cls() == Cls::Equals) {
            ++c.pos;
            c.skipBlanks();
            c.value(value);
            c.skipBlanks();
        }
        m_Attributes.emplace_back(std::move(name), std::move(value));
    }

    const bool closed = c.cls() == Cls::Close;
    // Steps over the byte that ended the tag: after <A/> the position is on the ">". At class End
    // it stays, which keeps it within the text.
    if (c.cls() != Cls::End) ++c.pos;
    position = c.pos;
    return closed;
}

std::string CXmlTag::GetName() const { return text::ToUpper(m_strName); }

std::optional<std::string> CXmlTag::GetAttribute(std::string_view name) const {
    for (const auto& [key, value] : m_Attributes)
        if (text::EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

double CXmlTag::GetAttributeDouble(std::string_view name, double defaultValue) const {
    const auto value = GetAttribute(name);
    if (!value) return defaultValue;
    std::size_t used = 0;
    const double v = text::ParseLeadingDouble(*value, &used);
    return used == 0 ? defaultValue : v;
}

int CXmlTag::GetAttributeInt(std::string_view name, int defaultValue) const {
    const auto value = GetAttribute(name);
    if (!value) return defaultValue;
    // "0x1F" gives 31. With no hex digit after the prefix, the decimal scan still accepts the
    // leading 0, so "0xZZ" counts as a number and not as a case for the default.
    if (value->starts_with("0x"))
        if (const auto hex = scanHex(std::string_view(*value).substr(2))) return *hex;
    if (const auto dec = scanDecimal(*value)) return *dec;
    return defaultValue;
}

}  // namespace kestrel
