#pragma once
// Windows-1252 ("ANSI" on German Windows) to and from UTF-8.
//
// Files shared with other programs (project files, dBase tables, transfer
// files) hold Windows-1252; inside the program every text is UTF-8. All 256
// bytes round-trip: the five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as
// Windows' own conversion does.

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kestrel::text {

// Thrown when a UTF-8 text holds a character that Windows-1252 cannot store.
class EncodingError : public std::runtime_error {
public:
    EncodingError(char32_t codePoint, std::size_t offset);
    char32_t codePoint() const noexcept { return m_codePoint; }
    std::size_t offset() const noexcept { return m_offset; }

private:
    char32_t m_codePoint;
    std::size_t m_offset;
};

// The Unicode code point of one Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte) noexcept;
// The Windows-1252 byte of a code point, or nothing when it has none.
std::optional<unsigned char> CodePointToCp1252(char32_t codePoint) noexcept;

std::string Cp1252ToUtf8(std::string_view bytes);
// The same into out, whose storage is reused.
inline void Cp1252ToUtf8(std::string_view bytes, std::string& out);
// The same for a text with bytes from 0x80 (what Cp1252ToUtf8 gives for every text).
void Cp1252ToUtf8General(std::string_view bytes, std::string& out);

// True when no byte is 0x80 or above; such a text is the same in UTF-8.
inline bool IsAscii(std::string_view bytes) noexcept {
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    const auto word = [p](std::size_t at) {
        std::uint64_t w;
        std::memcpy(&w, p + at, sizeof w);
        return w;
    };
    if (n >= 8) {
        // the last word overlaps the one before it where n is not a multiple of 8
        std::uint64_t any = word(n - 8);
        for (std::size_t i = 0; i + 8 < n; i += 8) any |= word(i);
        return (any & 0x8080808080808080u) == 0;
    }
    unsigned any = 0;
    for (std::size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(p[i]);
    return any < 0x80;
}

inline void Cp1252ToUtf8(std::string_view bytes, std::string& out) {
    const char* const p = bytes.data();
    const std::size_t n = bytes.size();
    // (short texts, a first use of out, and a text taken from out itself go the plain way)
    const std::less<const char*> before;
    if (n < 8 || n > out.capacity() || (!before(p, out.data()) && before(p, out.data() + out.capacity())))
        [[unlikely]] {
        if (IsAscii(bytes)) out.assign(p, n);
        else Cp1252ToUtf8General(bytes, out);
        return;
    }
    // Copy and test in one pass, 16 or 8 bytes at a time (the last piece
    // overlaps the one before it); a text with a byte from 0x80 is converted
    // anew.
    out.resize(n);
    char* const o = out.data();
    std::uint64_t w[2];
    std::uint64_t any = 0;
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) {
            std::memcpy(w, p + i, 16);
            std::memcpy(o + i, w, 16);
            any |= w[0] | w[1];
        }
        std::memcpy(w, p + n - 16, 16);
        std::memcpy(o + n - 16, w, 16);
    } else {
        std::memcpy(w, p, 8);
        std::memcpy(w + 1, p + n - 8, 8);
        std::memcpy(o, w, 8);
        std::memcpy(o + n - 8, w + 1, 8);
    }
    if (((any | w[0] | w[1]) & 0x8080808080808080u) != 0) [[unlikely]] Cp1252ToUtf8General(bytes, out);
}

// Throws EncodingError on a character outside Windows-1252 or on malformed UTF-8
// (code point U+FFFD is reported for malformed input).
std::string Utf8ToCp1252(std::string_view utf8);

// As above without throwing: false and the offending character instead.
bool TryUtf8ToCp1252(std::string_view utf8, std::string& out, char32_t* badCodePoint = nullptr);

bool IsValidUtf8(std::string_view bytes) noexcept;

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);

// Upper and lower case of a UTF-8 text for the letters of Windows-1252
// (ASCII and the Latin-1 letters with umlauts and accents).
std::string ToUpper(std::string_view utf8);
std::string ToLower(std::string_view utf8);
// Comparison without regard to case, over the same letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace kestrel::text
