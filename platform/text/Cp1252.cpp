/*
 * Converts between Windows-1252 and UTF-8 and maps or compares letter case. The functions that
 * read UTF-8 share decode, which steps the caller's index and flags malformed input; the caller
 * then decides whether to fail, to throw or to keep the bytes. The range 0x80..0x9F goes through
 * kHigh in both directions, and the other bytes map by value.
 */
#include "platform/text/Cp1252.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace kestrel::text {
namespace {

// 0x80..0x9F; the other bytes equal their code point.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string describe(char32_t cp, std::size_t offset) {
    char buf[96];
    // The longest result, with U+10FFFF and a 20-digit offset, has 80 characters and fits the
    // buffer.
    std::snprintf(buf, sizeof buf, "character U+%04X at byte %zu cannot be stored in Windows-1252",
                  static_cast<unsigned>(cp), offset);
    return buf;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point and advances i,
// or U+FFFD without advancing past the invalid byte's sequence start + 1.
char32_t decode(std::string_view s, std::size_t& i, bool& ok) noexcept {
    // The caller ensures i < s.size(). Each path moves i on by at least one, which ends the
    // callers' loops; after an error only the lead byte is skipped, so the bytes behind it are
    // examined anew.
    const auto b0 = static_cast<unsigned char>(s[i]);
    ok = true;
    if (b0 < 0x80) { ++i; return b0; }
    int len = 0;
    char32_t cp = 0;
    // The leading bits give the length, the rest of the byte the top of the value. For E2 82 AC,
    // len is 3 and cp starts as 2, then becomes 0x82 and finally 0x20AC.
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    else { ok = false; ++i; return 0xFFFD; }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + len > s.size()) { ok = false; ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) { ok = false; ++i; return 0xFFFD; }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin holds the smallest value that needs each length: C0 80 decodes to 0 with len 2, which
    // is below 0x80, and is refused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false; ++i; return 0xFFFD;
    }
    i += len;
    return cp;
}

char32_t upper(char32_t c) noexcept {
    if (c >= 'a' && c <= 'z') return c - 32;
    // Small and capital letters lie 32 apart here. 0xF7 is the division sign and has no capital;
    // 0xDF (sharp s) lies below the range and stays unchanged.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;
    // The capital of this letter lies outside Latin-1, so the distance of 32 does not hold.
    if (c == 0xFF) return 0x178;
    // In these three pairs the capital comes directly before the small letter: 0x161 gives 0x160.
    if (c == 0x161 || c == 0x153 || c == 0x17E) return c - 1;
    return c;
}

char32_t lower(char32_t c) noexcept {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which must not turn into the division sign at 0xF7.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x178) return 0xFF;
    if (c == 0x160 || c == 0x152 || c == 0x17D) return c + 1;
    return c;
}

template <class F>
std::string mapCase(std::string_view utf8, F f) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        bool ok = false;
        const char32_t cp = decode(utf8, i, ok);
        // A malformed byte is copied as it is, so changing case neither loses nor replaces input.
        if (!ok) { out.append(utf8.substr(start, i - start)); continue; }
        AppendUtf8(out, f(cp));
    }
    return out;
}

}  // namespace

EncodingError::EncodingError(char32_t codePoint, std::size_t offset)
    : std::runtime_error(describe(codePoint, offset)), m_codePoint(codePoint), m_offset(offset) {}

char32_t Cp1252ToCodePoint(unsigned char byte) noexcept {
    return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

std::optional<unsigned char> CodePointToCp1252(char32_t cp) noexcept {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    // The position in the table gives the byte: U+20AC is found at 0 and gives 0x80. U+0081 is in
    // the table and gives 0x81, but U+0085 is not and gives nothing.
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == cp) return static_cast<unsigned char>(0x80 + k);
    return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // The ranges choose one to four bytes, each trailing byte carrying six bits: U+20AC becomes E2
    // 82 AC.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void Cp1252ToUtf8General(std::string_view bytes, std::string& out) {
    out.clear();
    // The extra eighth is only a first estimate, as a byte from 0x80 grows to two or three; the
    // string extends itself when that is too little.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) out.push_back(c);
        else AppendUtf8(out, Cp1252ToCodePoint(b));
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    Cp1252ToUtf8(bytes, out);
    return out;
}

bool TryUtf8ToCp1252(std::string_view utf8, std::string& out, char32_t* bad) {
    if (IsAscii(utf8)) {
        out.assign(utf8);
        return true;
    }
    out.clear();
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) { out.push_back(static_cast<char>(b0)); ++i; continue; }
        bool ok = false;
        const char32_t cp = decode(utf8, i, ok);
        const auto byte = ok ? CodePointToCp1252(cp) : std::nullopt;
        if (!byte) {
            // Malformed input reports U+FFFD here. On failure out keeps the part converted so far.
            if (bad) *bad = cp;
            return false;
        }
        out.push_back(static_cast<char>(*byte));
    }
    return true;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) { out.push_back(static_cast<char>(b0)); ++i; continue; }
        bool ok = false;
        const char32_t cp = decode(utf8, i, ok);
        const auto byte = ok ? CodePointToCp1252(cp) : std::nullopt;
        // decode has already moved i on, so the saved start is reported: the byte offset where the
        // offending character begins.
        if (!byte) throw EncodingError(cp, start);
        out.push_back(static_cast<char>(*byte));
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) noexcept {
    for (std::size_t i = 0; i < bytes.size();) {
        bool ok = false;
        decode(bytes, i, ok);
        if (!ok) return false;
    }
    return true;
}

std::string ToUpper(std::string_view utf8) { return mapCase(utf8, upper); }
std::string ToLower(std::string_view utf8) { return mapCase(utf8, lower); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        bool okA = false, okB = false;
        const char32_t ca = decode(a, i, okA);
        const char32_t cb = decode(b, j, okB);
        // Both sides are compared by code point in lower case, so nothing is allocated for the
        // comparison.
        if (lower(ca) != lower(cb)) return false;
    }
    // The loop stops when either text ends; equality needs both to be used up, so "ab" does not
    // equal "ABC".
    return i == a.size() && j == b.size();
}

}  // namespace kestrel::text
