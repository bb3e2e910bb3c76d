#pragma once
// Number, date and key encodings of dBase files. Internal to platform/dbase.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrel::dbase::detail {

// Writes value right-aligned into width characters with the given decimals, as
// dBase's STR() and numeric fields do: the decimal text of the value's shortest
// round-trip form, rounded half away from zero (so 2.675 gives 2.68 and 0.125
// gives 0.13). On overflow the width is filled with '*' and false is returned.
bool FormatDbNumber(double value, int width, int decimals, char* out);

// Reads a numeric field's text: blanks around, optional sign, digits, '.';
// a blank or unreadable text (for example "****") gives 0.
double ParseDbNumber(const char* text, std::size_t n) noexcept;

// dBase IV numeric key: 12 bytes of packed decimal. Byte 0 is 0x34 plus the
// position of the decimal point relative to the first significant digit
// (value = 0.d1d2d3... * 10^(byte0 - 0x34)); byte 1 holds the sign in bit 7
// and the count of significant digits in bits 2..6; bytes 2..11 hold up to 20
// digits, two per byte, high nibble first. Zero is 0x34 with no digits.
void EncodeBcdKey(double value, std::uint8_t out[12]) noexcept;
double DecodeBcdKey(const std::uint8_t* key) noexcept;

// Date key and date value: the Julian day number (2451545 for 2000-01-01).
// "YYYYMMDD" that is blank or not a date gives 0.
double DateTextToJulian(const char* text, std::size_t n) noexcept;
// Writes "YYYYMMDD" (eight blanks for 0).
void JulianToDateText(double julian, char out[8]) noexcept;

// A double as 8 bytes whose memcmp order is the numeric order (sort keys).
void EncodeSortableDouble(double value, std::uint8_t out[8]) noexcept;

inline std::uint16_t ReadU16(const std::uint8_t* p) noexcept {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadU32(const std::uint8_t* p) noexcept {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void WriteU16(std::uint8_t* p, std::uint32_t v) noexcept {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void WriteU32(std::uint8_t* p, std::uint32_t v) noexcept {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
}

}  // namespace kestrel::dbase::detail
