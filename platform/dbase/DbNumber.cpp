/*
 * Turns doubles into the text and key forms kept in dBase files, and back again. FormatDbNumber
 * tries to write a value as a scaled 64-bit integer and hands what it can't treat that way to
 * FormatDbNumberGeneral, which rounds the decimal text itself; both must give the same characters.
 * The BCD pair packs decimal digits into twelve bytes, the date pair goes through the Julian day
 * number, and EncodeSortableDouble rearranges bits for bytewise comparison. The functions share
 * only constant tables and write into buffers the caller has sized.
 */
#include "platform/dbase/DbNumber.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace kestrel::dbase::detail {

namespace {

void Stars(char* out, int width) { std::memset(out, '*', static_cast<std::size_t>(width)); }

// Powers of ten up to 10^22 are exact doubles, so one division or multiplication by an entry
// rounds only once.
const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                         1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                         1e22};

double Pow10(int n) {
    if (n >= 0 && n <= 22) return kPow10[n];
    return std::pow(10.0, n);
}

// Right-aligned: the sign, the integer digits of q / 10^decimals (at least
// one) and, with decimals, the point and q's last `decimals` digits; written
// from the right end, two digits a step.
bool WriteScaled(std::uint64_t q, bool negative, int width, int decimals, char* out) {
    // At n = 19, p is 10^19, the last power that fits 64 bits; the test n < 20 ends the loop
    // before a wrapped p is compared.
    int n = 1;  // digits of q, at least decimals + 1
    for (std::uint64_t p = 10; n < 20 && q >= p; p *= 10) ++n;
    // Makes room for leading zeros: q = 5 with two decimals needs three digits, for "0.05".
    if (n <= decimals) n = decimals + 1;
    const int len = (negative ? 1 : 0) + n + (decimals > 0 ? 1 : 0);
    if (len > width) {
        Stars(out, width);
        return false;
    }
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char* o = out + width;
    // Takes count digits off the low end of q and writes them leftwards. Once q is used up it
    // yields zeros, which supplies the padding counted in n. The fraction therefore has to be
    // written before the integer digits.
    const auto digits = [&](int count) {
        for (; count >= 2; count -= 2) {
            const auto pair = static_cast<std::size_t>(q % 100) * 2;
            q /= 100;
            *--o = kPairs[pair + 1];
            *--o = kPairs[pair];
        }
        if (count == 1) {
            *--o = static_cast<char>('0' + q % 10);
            q /= 10;
        }
    };
    if (decimals > 0) {
        digits(decimals);
        *--o = '.';
    }
    digits(n - decimals);
    if (negative) *--o = '-';
    std::memset(out, ' ', static_cast<std::size_t>(o - out));
    return true;
}

}  // namespace

bool FormatDbNumber(double value, int width, int decimals, char* out) {
    // The shortest form of most values is m / 10^k with few places: the
    // smallest k whose m gives the value back. Below 2^50 places of 10^-k lie
    // more than four steps of the value's precision apart, so that m is the
    // only one with k places, as the general way finds it.
    if (width > 0 && decimals >= 0 && decimals <= 9) {
        const double a = std::fabs(value);
        // With at most 9 decimals this bound keeps q at or below 10^18, within 64 bits. A NaN or
        // an infinity fails the comparison and goes to the general way.
        if (a < 1e9) {
            for (int k = 0; k <= 15; ++k) {
                const double scaled = a * kPow10[k];
                if (!(scaled < 0x1p50)) break;
                // to the nearest integer (exact below 2^52, and without a call)
                const double m = (scaled + 0x1p52) - 0x1p52;
                // Dividing back tests whether k places are enough: 2.675 fails with 3, 27 / 10 and
                // 268 / 100 and passes with 2675 / 1000, so k = 3.
                if (m / kPow10[k] != a) continue;
                auto q = static_cast<std::uint64_t>(m);
                if (k > decimals) {
                    // rounded half away from zero at the first place left out
                    const auto drop = static_cast<std::uint64_t>(kPow10[k - decimals]);
                    // For 2.675 to two decimals q = 2675 and drop = 10: rest 5 reaches half of
                    // drop, so 267 becomes 268 and prints as "2.68".
                    const std::uint64_t rest = q % drop;
                    q /= drop;
                    if (rest >= drop / 2) ++q;
                } else {
                    q *= static_cast<std::uint64_t>(kPow10[decimals - k]);
                }
                // The sign is dropped when rounding leaves nothing: -0.004 with two decimals gives
                // "0.00", not "-0.00".
                return WriteScaled(q, std::signbit(value) && q != 0, width, decimals, out);
            }
        }
    }
    return FormatDbNumberGeneral(value, width, decimals, out);
}

// Works on the characters of the shortest fixed text, so rounding sees decimal digits and not the
// binary value behind them. With a width of zero or less nothing is written; the other failures
// fill the field with stars.
bool FormatDbNumberGeneral(double value, int width, int decimals, char* out) {
    if (width <= 0) return false;
    if (decimals < 0) decimals = 0;
    // The limit of 60 decimals also bounds digits[]: a carry place, at most 309 integer digits and
    // 60 decimals stay well under 480.
    if (!std::isfinite(value) || decimals > 60) {
        Stars(out, width);
        return false;
    }
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc()) {
        Stars(out, width);
        return false;
    }
    const char* p = buf;
    const char* end = res.ptr;
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    const char* intBegin = p;
    while (p < end && *p != '.') ++p;
    const char* intEnd = p;
    const char* fracBegin = p < end ? p + 1 : p;
    const std::size_t fracLen = static_cast<std::size_t>(end - fracBegin);

    // digits[] holds the integer digits followed by exactly `decimals` digits.
    char digits[480];
    std::size_t n = 0;
    // 9.99 to one decimal starts as "099" and the dropped 9 carries through both nines to "100",
    // printed as "10.0". Without this place the carry would have nowhere to go.
    digits[n++] = '0';  // room for a carry
    for (const char* q = intBegin; q < intEnd; ++q) digits[n++] = *q;
    for (int i = 0; i < decimals; ++i)
        digits[n++] = static_cast<std::size_t>(i) < fracLen ? fracBegin[i] : '0';
    // Only the first digit left out decides. As the text has no sign here, rounding up the digits
    // means rounding away from zero.
    if (static_cast<std::size_t>(decimals) < fracLen && fracBegin[decimals] >= '5') {
        std::size_t i = n;
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
        }
    }
    const std::size_t intDigits = n - static_cast<std::size_t>(decimals);
    // Skips the unused carry place and other leading zeros but keeps one integer digit, so that
    // 0.5 prints as "0.5" and not ".5".
    std::size_t first = 0;
    while (first + 1 < intDigits && digits[first] == '0') ++first;
    // Checked after rounding, since a small negative value may only now have become zero and must
    // then lose its sign.
    bool allZero = true;
    for (std::size_t i = first; i < n; ++i)
        if (digits[i] != '0') allZero = false;
    if (allZero) negative = false;

    const std::size_t len = (negative ? 1 : 0) + (intDigits - first) +
                            (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
    if (len > static_cast<std::size_t>(width)) {
        Stars(out, width);
        return false;
    }
    char* o = out;
    for (std::size_t i = len; i < static_cast<std::size_t>(width); ++i) *o++ = ' ';
    if (negative) *o++ = '-';
    for (std::size_t i = first; i < intDigits; ++i) *o++ = digits[i];
    if (decimals > 0) {
        *o++ = '.';
        for (std::size_t i = intDigits; i < n; ++i) *o++ = digits[i];
    }
    return true;
}

// Trims blanks and NUL bytes from both ends, then converts a private copy, because the field's own
// text may hold a comma that from_chars would not take as the point.
double ParseDbNumberGeneral(const char* text, std::size_t n) noexcept {
    std::size_t b = 0;
    while (b < n && (text[b] == ' ' || text[b] == '\0')) ++b;
    std::size_t e = n;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\0')) --e;
    // from_chars accepts a minus sign but no plus sign.
    if (b < e && text[b] == '+') ++b;
    if (b >= e) return 0.0;
    // Some writers use ',' as the decimal point; it is never a thousands mark here.
    char buf[64];
    const std::size_t len = e - b;
    // Text of 64 characters or more after trimming counts as unreadable and gives 0.
    if (len >= sizeof buf) return 0.0;
    for (std::size_t i = 0; i < len; ++i) buf[i] = text[b + i] == ',' ? '.' : text[b + i];
    double value = 0.0;
    const auto res = std::from_chars(buf, buf + len, value);
    if (res.ec != std::errc()) return 0.0;
    return value;
}

// Integers below 1e15 get their digits by division, everything else through to_chars. Both ways
// must produce identical bytes for equal values, trailing zeros dropped, or key comparisons would
// miss.
void EncodeBcdKey(double value, std::uint8_t out[12]) noexcept {
    std::memset(out, 0, 12);
    out[0] = 0x34;
    // Zero, NaN and the infinities all share the key 0x34 followed by eleven zero bytes.
    if (value == 0.0 || !std::isfinite(value)) return;
    // An integer below 1e15: its digits are the shortest that give it back,
    // as to_chars would write them.
    if (const double a = std::fabs(value); a < 1e15 && a == std::trunc(a)) {
        auto n = static_cast<std::uint64_t>(a);
        char digits[16] = {};
        int count = 0;
        while (n != 0) {
            digits[count++] = static_cast<char>(n % 10);
            n /= 10;
        }
        // 1200 is held as 0, 0, 2, 1: count is 4 and first becomes 2, so byte 0 is 0x38, byte 1 is
        // 2 << 2 = 0x08 and byte 2 is 0x12.
        const int exponent = count;  // 0.d1d2... * 10^count
        int first = 0;  // digits[] holds them backwards: drop the trailing zeros
        while (digits[first] == 0) ++first;
        out[0] = static_cast<std::uint8_t>(0x34 + exponent);
        const int significant = count - first;
        out[1] = static_cast<std::uint8_t>((significant << 2) | (value < 0.0 ? 0x80 : 0));
        for (int i = 0; i < significant; ++i) {
            const auto d = static_cast<std::uint8_t>(digits[count - 1 - i]);
            // Or-ing in the nibbles relies on the memset above; an odd digit count leaves the last
            // low nibble zero.
            out[2 + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? d << 4 : d);
        }
        return;
    }
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    if (res.ec != std::errc()) return;
    const char* p = buf;
    const char* end = res.ptr;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    char digits[24];
    int count = 0;
    // Collects the digits up to the exponent and passes over the point.
    while (p < end && *p != 'e') {
        if (*p >= '0' && *p <= '9' && count < 20) digits[count++] = *p;
        ++p;
    }
    int exponent = 0;
    if (p < end && *p == 'e') {
        ++p;
        std::from_chars(*p == '+' ? p + 1 : p, end, exponent);
    }
    while (count > 1 && digits[count - 1] == '0') --count;
    // Scientific text has one digit before the point, the key none, hence the extra 1: 2.5 is
    // "2.5e+00" and gives 0x35 with the digits 25. Exponents that don't fit the byte are held at
    // its ends.
    int e = 0x34 + exponent + 1;
    if (e < 0) e = 0;
    if (e > 0xFF) e = 0xFF;
    out[0] = static_cast<std::uint8_t>(e);
    out[1] = static_cast<std::uint8_t>((count << 2) | (negative ? 0x80 : 0));
    for (int i = 0; i < count; ++i) {
        const auto d = static_cast<std::uint8_t>(digits[i] - '0');
        out[2 + i / 2] |= static_cast<std::uint8_t>(i % 2 == 0 ? d << 4 : d);
    }
}

// Rebuilds the digits as an integer and then moves the decimal point. Nibbles above 9 count as 9,
// so a malformed key still gives a number.
double DecodeBcdKey(const std::uint8_t* key) noexcept {
    int count = (key[1] >> 2) & 0x1F;
    // A count of 0 or above 20 reads all twenty digit places; for the zero key these are all 0.
    if (count == 0 || count > 20) count = 20;
    // Up to 15 digits the integer of them is exact, as the sum in doubles is.
    double mantissa = 0.0;
    int i = 0;
    std::uint64_t exact = 0;
    for (const int n = count < 15 ? count : 15; i < n; ++i) {
        const int d = i % 2 == 0 ? key[2 + i / 2] >> 4 : key[2 + i / 2] & 0x0F;
        exact = exact * 10 + static_cast<std::uint64_t>(d > 9 ? 9 : d);
    }
    mantissa = static_cast<double>(exact);
    for (; i < count; ++i) {
        const int d = i % 2 == 0 ? key[2 + i / 2] >> 4 : key[2 + i / 2] & 0x0F;
        mantissa = mantissa * 10.0 + (d > 9 ? 9 : d);
    }
    const int used = count;
    // Returning here keeps a set sign bit from producing -0.
    if (mantissa == 0.0) return 0.0;
    // The digits were read as an integer, not as a fraction, so their count comes off the
    // exponent: byte 0 = 0x35 with digits 25 gives 1 - 2 = -1, and 25 / 10 = 2.5.
    const int scale = (static_cast<int>(key[0]) - 0x34) - used;
    const double value = scale >= 0 ? mantissa * Pow10(scale) : mantissa / Pow10(-scale);
    return (key[1] & 0x80) ? -value : value;
}

double DateTextToJulian(const char* text, std::size_t n) noexcept {
    if (n < 8) return 0.0;
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0.0;
        v[i] = text[i] - '0';
    }
    const long y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    const long m = v[4] * 10 + v[5];
    const long d = v[6] * 10 + v[7];
    if (m < 1 || m > 12 || d < 1 || d > 31) return 0.0;
    // a is 1 for January and February, which are counted as months 10 and 11 of the year before.
    // The year then starts in March and a leap day falls at its end, so the month formula needs no
    // leap case.
    const long a = (14 - m) / 12;
    const long yy = y + 4800 - a;
    const long mm = m + 12 * a - 3;
    return static_cast<double>(d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 -
                               32045);
}

void JulianToDateText(double julian, char out[8]) noexcept {
    // The negated comparison also catches NaN. The upper bound keeps the products below within a
    // 32-bit long.
    if (!(julian >= 1.0) || julian > 1e8) {
        std::memset(out, ' ', 8);
        return;
    }
    const long jd = static_cast<long>(julian);
    const long a = jd + 32044;
    // Peels off centuries (146097 days in 400 years), then years (1461 days in 4), then months
    // counted from March.
    const long b = (4 * a + 3) / 146097;
    const long c = a - 146097 * b / 4;
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    const long day = e - (153 * m + 2) / 5 + 1;
    // m is 0 for March; 10 and 11 are January and February, for which m / 10 is 1 and moves the
    // date into the next year.
    const long month = m + 3 - 12 * (m / 10);
    long year = 100 * b + d - 4800 + m / 10;
    if (year < 0 || year > 9999) {
        std::memset(out, ' ', 8);
        return;
    }
    for (int i = 3; i >= 0; --i) {
        out[i] = static_cast<char>('0' + year % 10);
        year /= 10;
    }
    out[4] = static_cast<char>('0' + month / 10);
    out[5] = static_cast<char>('0' + month % 10);
    out[6] = static_cast<char>('0' + day / 10);
    out[7] = static_cast<char>('0' + day % 10);
}

void EncodeSortableDouble(double value, std::uint8_t out[8]) noexcept {
    if (value == 0.0) value = 0.0;  // -0 sorts with +0
    auto bits = std::bit_cast<std::uint64_t>(value);
    // Positive values get the top bit set and so sort above negatives. Negatives are inverted
    // whole, as a larger magnitude must sort lower: 1.0 starts with BF F0, -1.0 with 40 0F.
    bits = (bits & 0x8000000000000000ULL) ? ~bits : (bits | 0x8000000000000000ULL);
    // The most significant byte goes first, whatever the machine's byte order, because memcmp
    // decides on the first difference.
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<std::uint8_t>(bits);
        bits >>= 8;
    }
}

}  // namespace kestrel::dbase::detail
