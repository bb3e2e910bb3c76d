#pragma once
// Windows-1252 ("ANSI" on German Windows) to and from UTF-8.
//
// Files shared with other programs (project files, dBase tables, transfer
// files) hold Windows-1252; inside the program every text is UTF-8. All 256
// bytes round-trip: the five bytes that Windows-1252 leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, as
// Windows' own conversion does.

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
void Cp1252ToUtf8(std::string_view bytes, std::string& out);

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
