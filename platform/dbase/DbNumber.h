#pragma once
// Number, date and key encodings of dBase files. Internal to platform/dbase.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrel::dbase::detail {

// Writes value right-aligned into width characters with the given decimals, as
// dBase's STR() and numeric fields do: the decimal text of the value's shortest
// round-trip form, rounded half away from zero (so 2.675 gives 2.68 and 0.125
// gives 0.13). On overflow the width is filled with '*' and false is returned.
bool FormatDbNumber(double value, int width, int decimals, char* out);
// The same from the value's shortest round-trip text for every value.
[[gnu::cold]] bool FormatDbNumberGeneral(double value, int width, int decimals, char* out);

// Reads a numeric field's text: blanks around, optional sign, digits, '.';
// a blank or unreadable text (for example "****") gives 0.
inline double ParseDbNumber(const char* text, std::size_t n) noexcept;
// The same without the shortcuts for blank fields and plain numbers: what
// ParseDbNumber gives for every text.
[[gnu::cold]] double ParseDbNumberGeneral(const char* text, std::size_t n) noexcept;

namespace bytes {
template <class U>
U Load(const char* p) noexcept {
    U w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
constexpr std::uint64_t kSpaces = 0x2020202020202020u;
inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
}  // namespace bytes

// True when the n bytes are all ' ' (n may be 0); reads nothing outside them.
inline bool AllSpaces(const char* p, std::size_t n) noexcept {
    using bytes::Load;
    constexpr std::uint64_t k = bytes::kSpaces;
    // Two overlapping words cover every width from one word to two: most
    // numeric fields.
    if (n - 8 <= 8) return ((Load<std::uint64_t>(p) ^ k) | (Load<std::uint64_t>(p + n - 8) ^ k)) == 0;
    if (n < 8) {
        if (n >= 4)
            return ((Load<std::uint32_t>(p) ^ 0x20202020u) | (Load<std::uint32_t>(p + n - 4) ^ 0x20202020u)) == 0;
        if (n >= 2)
            return ((Load<std::uint16_t>(p) ^ 0x2020u) | (Load<std::uint16_t>(p + n - 2) ^ 0x2020u)) == 0;
        return n == 0 || *p == ' ';
    }
    std::uint64_t diff = Load<std::uint64_t>(p + n - 8) ^ k;
    for (std::size_t i = 0; i + 8 < n; i += 8) diff |= Load<std::uint64_t>(p + i) ^ k;
    return diff == 0;
}

// "[-]digits[.digits]" filling [p, end) whose digits make an integer of at
// most 2^53: that integer and a power of ten up to 10^22 are exact doubles,
// so their quotient is the correctly rounded value, as from_chars gives it.
// False for any other text.
inline bool ParsePlainDecimal(const char* p, const char* end, double& value) noexcept {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    const char* const first = p;
    std::uint64_t mantissa = 0;
    const auto take = [&] {
        for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    };
    take();
    std::ptrdiff_t count = p - first;  // digits
    std::ptrdiff_t decimals = 0;
    if (p < end && (*p == '.' || *p == ',')) {
        const char* const point = ++p;
        take();
        decimals = p - point;
        count += decimals;
    }
    // 19 digits cannot overflow the integer
    if (p != end || count == 0 || count > 19 || mantissa > (std::uint64_t{1} << 53) || decimals > 22)
        return false;
    double v = static_cast<double>(mantissa);
    if (decimals > 0) v /= bytes::kPow10[decimals];
    value = negative ? -v : v;
    return true;
}

inline double ParseDbNumber(const char* text, std::size_t n) noexcept {
    // Most numeric fields are blank, the others a number set to the right.
    if (AllSpaces(text, n)) return 0.0;
    std::size_t b = 0;
    if (std::endian::native == std::endian::little && n >= 8) {
        // the first byte that is not a blank, from the first word
        if (const std::uint64_t x = bytes::Load<std::uint64_t>(text) ^ bytes::kSpaces; x != 0)
            b = static_cast<std::size_t>(std::countr_zero(x)) / 8;
        else b = 8;
    }
    while (text[b] == ' ') ++b;  // stops: not every byte is a blank
    if (double plain = 0.0; ParsePlainDecimal(text + b, text + n, plain)) return plain;
    return ParseDbNumberGeneral(text, n);
}

// Where a numeric field of a record of 16 bytes or more is read in one
// piece: the 16 bytes that end with it, or the record's first 16 (a field
// that ends before byte 16). Bit i of a mask stands for byte i of those 16.
struct NumberWindow {
    // An invalid window's field and point lie outside the 16 bytes, so
    // neither the blank test nor the layout accepts any 16 bytes read for it.
    static constexpr std::uint32_t kOutside = 1u << 16;

    std::size_t start = 0;  // where the 16 bytes begin in the record
    int tail = 0;           // bytes of them after the field
    int length = 0;
    int decimals = 0;
    std::uint32_t field = kOutside;      // the field's bytes
    std::uint32_t notField = ~kOutside;  // every other bit
    std::uint32_t point = kOutside;      // the point as dBase writes it (none without decimals)
    std::uint32_t integer = 0;           // the bytes before the point (the field without decimals)
    std::uint32_t fraction = 0;          // the bytes after it
    // The digits of the field without its point make the mantissa; blanks and
    // the sign count as leading zeros. It is summed in three steps of pairs:
    // digits to pairs (weights 10 and 1 where both bytes are digit places, 0
    // for the point and for every byte outside the field), pairs to fours and
    // fours to eights (the left part times ten to the count of places of the
    // right part); the two eights make the mantissa with `eightsWeight`.
    alignas(16) std::int16_t digitWeights[16] = {};
    alignas(16) std::int16_t pairWeights[8] = {};
    alignas(16) std::int16_t fourWeights[8] = {};
    std::uint64_t eightsWeight = 1;
    bool valid = false;

    static constexpr NumberWindow For(std::size_t offset, int length, int decimals,
                                      std::size_t recordLength) noexcept {
        NumberWindow w;
        const std::size_t end = offset + static_cast<std::size_t>(length);
        if (length < 1 || length > 16 || decimals < 0 || decimals > length - 1 || recordLength < 16 ||
            end > recordLength)
            return w;
        w.start = end >= 16 ? end - 16 : 0;
        w.tail = static_cast<int>(w.start + 16 - end);
        w.length = length;
        w.decimals = decimals;
        const int first = 16 - w.tail - length;  // the field's first byte
        const auto bits = [](int from, int to) { return ((1u << to) - 1) & ~((1u << from) - 1); };
        const int last = first + length;
        w.field = bits(first, last);
        w.notField = ~w.field;
        w.point = 0;
        int at = -1;  // the point's byte
        if (decimals > 0) {
            at = last - 1 - decimals;
            w.point = 1u << at;
            w.integer = bits(first, at);
            w.fraction = bits(at + 1, last);
        } else {
            w.integer = w.field;
        }
        // digit places of each byte, then of each pair, four and eight
        int places[16] = {};
        for (int i = first; i < last; ++i) places[i] = i == at ? 0 : 1;
        int pairPlaces[8] = {};
        for (int j = 0; j < 8; ++j) {
            w.digitWeights[2 * j] = static_cast<std::int16_t>(places[2 * j] == 0 ? 0 : places[2 * j + 1] ? 10 : 1);
            w.digitWeights[2 * j + 1] = static_cast<std::int16_t>(places[2 * j + 1]);
            pairPlaces[j] = places[2 * j] + places[2 * j + 1];
        }
        constexpr std::int16_t kTen[] = {1, 10, 100, 1000, 10000};
        int fourPlaces[4] = {};
        for (int k = 0; k < 4; ++k) {
            w.pairWeights[2 * k] = kTen[pairPlaces[2 * k + 1]];
            w.pairWeights[2 * k + 1] = 1;
            fourPlaces[k] = pairPlaces[2 * k] + pairPlaces[2 * k + 1];
        }
        for (int m = 0; m < 4; ++m) {
            w.fourWeights[2 * m] = kTen[fourPlaces[(2 * m + 1) % 4]];
            w.fourWeights[2 * m + 1] = 1;
        }
        w.eightsWeight = 1;
        for (int i = 0; i < fourPlaces[2] + fourPlaces[3]; ++i) w.eightsWeight *= 10;
        w.valid = kSse2;
        return w;
    }

#if defined(__SSE2__)
    static constexpr bool kSse2 = true;
#else
    static constexpr bool kSse2 = false;
#endif
};

#if defined(__SSE2__)
// A field that is not blank, as dBase writes it: blanks, '-' before the
// first digit, digits, the point `decimals` places from the end. The same
// value as ParsePlainDecimal gives for the text; false for any other text.
inline bool ParseNumberWindowLayout(const char* window, const NumberWindow& w, double& value) noexcept {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window));
    const auto blanks =
        static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
    const __m128i values = _mm_sub_epi8(v, _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(values, _mm_set1_epi8(9)), values);
    const auto digits = static_cast<std::uint32_t>(_mm_movemask_epi8(isDigit));
    const auto mask = [v](char c) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
    };
    const std::uint32_t points = mask('.');
    const std::uint32_t minus = mask('-');
    if ((points & w.field) != w.point || (digits & w.fraction) != w.fraction) return false;
    // before the point: blanks, then '-' or a digit, then digits up to the point
    const std::uint32_t filled = w.integer & ~blanks;
    const std::uint32_t sign = minus & w.integer;
    if (filled != 0) {
        const std::uint32_t lowest = filled & (~filled + 1);
        // no blank between the first digit and the point
        if (filled + lowest != w.integer + (w.integer & (~w.integer + 1))) return false;
        if ((sign != 0 && sign != lowest) || ((digits & w.integer) | sign) != filled) return false;
        if (w.decimals == 0 && filled == sign) return false;  // "-" alone
    }
    // digit values, zero for every other byte, summed by their places
    const __m128i kept = _mm_and_si128(values, isDigit);
    const __m128i zero = _mm_setzero_si128();
    const auto weights = [](const std::int16_t* at) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(at));
    };
    const __m128i pairs =
        _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(kept, zero), weights(w.digitWeights)),
                        _mm_madd_epi16(_mm_unpackhi_epi8(kept, zero), weights(w.digitWeights + 8)));
    const __m128i fours = _mm_madd_epi16(pairs, weights(w.pairWeights));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), weights(w.fourWeights));
    const auto both = static_cast<std::uint64_t>(_mm_cvtsi128_si64(eights));
    const std::uint64_t mantissa = (both & 0xFFFFFFFFu) * w.eightsWeight + (both >> 32);
    if (mantissa > (std::uint64_t{1} << 53)) return false;
    double number = static_cast<double>(mantissa);
    if (w.decimals > 0) number /= bytes::kPow10[w.decimals];
    value = sign != 0 ? -number : number;
    return true;
}

// The 16 bytes of a window: the value of a blank field or of one laid out
// as dBase writes it, which is what ParseDbNumber gives for it; false for
// any other field and for every invalid window. Most fields are blank.
inline bool ReadNumberWindow(const char* window, const NumberWindow& w, double& value) noexcept {
    const auto blanks = static_cast<std::uint32_t>(_mm_movemask_epi8(
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(window)), _mm_set1_epi8(' '))));
    // (every byte of the field a blank; the layout reads the 16 bytes anew,
    // so that the blank test keeps nothing for it)
    if ((blanks | w.notField) == ~std::uint32_t{0}) {
        value = 0.0;
        return true;
    }
    return ParseNumberWindowLayout(window, w, value);
}

// A numeric field read through its valid window: the value ParseDbNumber
// gives for the field's bytes.
inline double ParseNumberWindow(const char* record, const NumberWindow& w) noexcept {
    if (double value = 0.0; ReadNumberWindow(record + w.start, w, value)) return value;
    return ParseDbNumber(record + w.start + 16 - w.tail - w.length, static_cast<std::size_t>(w.length));
}
#else
inline double ParseNumberWindow(const char* record, const NumberWindow& w) noexcept {
    return ParseDbNumber(record + w.start + 16 - w.tail - w.length, static_cast<std::size_t>(w.length));
}
#endif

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
