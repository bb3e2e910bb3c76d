/*
 * Checks the conversions between doubles and the texts and keys a table stores: fixed-width number
 * fields, BCD keys, dates and byte-sortable doubles. Known values pin the results down first. The
 * quick ways of formatting and reading are then run against the general ones, and the reading also
 * against a plain reference built on from_chars, over many generated inputs. The generators have
 * fixed seeds, so a failure comes back on the next run, and the tests share no state.
 */
#include "platform/dbase/DbNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace kestrel::dbase::detail {
namespace {

// The formatter fills exactly width characters and adds no terminator. The buffer starts as
// question marks so that a position left unwritten shows up in the comparison.
std::string Str(double v, int width, int decimals, bool* ok = nullptr) {
    std::string out(static_cast<std::size_t>(width), '?');
    const bool fits = FormatDbNumber(v, width, decimals, out.data());
    if (ok) *ok = fits;
    return out;
}

TEST(DbNumber, FormatsLikeStrWithDbaseRounding) {
    struct Case {
        double value;
        int width, decimals;
        const char* expected;
    };
    // Halves round away from zero, judged by the decimal text of the value: 2.675 is stored
    // slightly below that number and still gives 2.68. A result rounded to zero loses its minus
    // sign. Whether a number fits is decided after rounding: 99.5 becomes 100, too long for width
    // 2, and the field is filled with stars.
    const Case cases[] = {
        {12, 10, 0, "        12"},  {-1, 10, 0, "        -1"},   {2.5, 10, 0, "         3"},
        {-2.5, 10, 0, "        -3"}, {0.125, 6, 2, "  0.13"},     {2.675, 5, 2, " 2.68"},
        {24.35, 10, 1, "      24.4"}, {1.2, 5, 3, "1.200"},       {0.0, 5, 3, "0.000"},
        {-0.0001, 6, 2, "  0.00"},    {99.5, 2, 0, "**"},         {123456, 5, 0, "*****"},
        {999.9999, 6, 2, "******"},   {7, 3, 0, "  7"},           {1e12, 20, 5, " 1000000000000.00000"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Str(c.value, c.width, c.decimals), c.expected) << c.value;
    }
    bool ok = true;
    EXPECT_EQ(Str(123456, 5, 0, &ok), "*****");
    EXPECT_FALSE(ok);
    // the seek texts of the program meet these keys byte for byte
    EXPECT_EQ(Str(1.2, 5, 3), "1.200");
    EXPECT_EQ(Str(14, 10, 0), "        14");
}

// Values written the quick way (few places, below 1e9) come out byte for
// byte as from the value's shortest text: halves at the place left out, the
// last places before 2^50, negative zero, values just below a carry.
TEST(DbNumber, QuickFormattingAgreesWithTheShortestText) {
    std::mt19937_64 rng(11);
    std::vector<double> values = {0.0,   -0.0,  0.5,     -0.5,    2.675,  0.125,   24.35,        1e-9,
                                  5e-10, 99.5,  999.995, 4.9999999999999, 123456789.5, 999999999.999,
                                  0.1,   0.7,   1.005,   -1.005,  519.24, 92.5,    1125899906.8424};
    for (int i = 0; i < 40000; ++i) {
        const int k = static_cast<int>(rng() % 16);
        // A whole number from -10^12 up to 10^12 - 1, which the cases below scale down by powers
        // of ten.
        const auto m = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000000000ull) - 1000000000000);
        switch (i % 4) {
            case 0: values.push_back(m / std::pow(10.0, k)); break;  // a few places
            case 1: values.push_back(std::nextafter(m / std::pow(10.0, k), 1e300)); break;  // one step off
            // Puts a 5 right behind the last kept place: m = 267 and k = 2 give 2.675, a tie when
            // two decimals are wanted.
            case 2: values.push_back((m + 0.5) / std::pow(10.0, k % 6)); break;  // a half at some place
            default: {  // any bits of a number below 1e9
                double v;
                const std::uint64_t bits = rng();
                std::memcpy(&v, &bits, sizeof v);
                // Random bits may form an infinity or a NaN, which are replaced by 1; fmod brings
                // the rest below 10^9 in magnitude.
                values.push_back(std::isfinite(v) ? std::fmod(v, 1e9) : 1.0);
            }
        }
    }
    for (const double v : values)
        for (const int decimals : {0, 1, 2, 3, 5, 9})
            for (const int width : {1, 4, 10, 12, 20}) {
                // Both buffers start out equal, so even a character that one way writes and the
                // other leaves alone makes them differ. Small widths with many decimals make
                // numbers overflow, which compares the stars and the returned flag as well.
                std::string quick(static_cast<std::size_t>(width), '?'), general = quick;
                const bool quickFits = FormatDbNumber(v, width, decimals, quick.data());
                const bool generalFits = FormatDbNumberGeneral(v, width, decimals, general.data());
                ASSERT_EQ(quick, general) << std::hexfloat << v << ", " << width << ", " << decimals;
                ASSERT_EQ(quickFits, generalFits) << std::hexfloat << v;
            }
}

TEST(DbNumber, ParsesFieldTexts) {
    EXPECT_DOUBLE_EQ(ParseDbNumber("   12.50", 8), 12.5);
    EXPECT_DOUBLE_EQ(ParseDbNumber("-3", 2), -3.0);
    // A blank field and one filled with stars both read as 0, so a number that did not fit is not
    // told apart from zero after reading.
    EXPECT_DOUBLE_EQ(ParseDbNumber("      ", 6), 0.0);
    EXPECT_DOUBLE_EQ(ParseDbNumber("******", 6), 0.0);
    EXPECT_DOUBLE_EQ(ParseDbNumber("+7", 2), 7.0);
}

// What a numeric field's text means: the number from_chars reads at its
// start once the blanks around it, a plus sign and a comma for the point are
// put aside; 0 when it reads none.
double ReferenzZahl(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    std::size_t b = 0;
    while (b < text.size() && (text[b] == ' ' || text[b] == '\0')) ++b;
    text.erase(0, b);
    // from_chars accepts no plus sign, so a single one is removed: "+-1" reads as -1, while "-+1"
    // reads as 0.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    // Every comma becomes a point, and reading stops at the first character that no longer fits:
    // "1,5,3" turns into "1.5.3" and gives 1.5.
    std::replace(text.begin(), text.end(), ',', '.');
    double v = 0.0;
    // This also covers a number outside the range of double, which from_chars reports as an error,
    // just as it does empty text.
    if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc()) return 0.0;
    return v;
}

TEST(DbNumber, ReadsEveryTextAsFromCharsDoes) {
    std::vector<std::string> texts = {"", "-", ".", "-.", "5.", ".5", "-0", "-0.00", "00012.50", "1,5", "1,5,3",
                                      "1.2.3", "12abc", "1e3", "  -12.345  ", "123456789012345", "1234567890123456",
                                      "0.000000000000000000001", "99999999999999.9", "-+1", "+-1", "\0\0 7 "};
    std::mt19937 rng(11);
    const char alphabet[] = "  -+.,0123456789e9";
    for (int i = 0; i < 20000; ++i) {
        std::string t(rng() % 16, ' ');
        // The size of the array includes its terminator, which is left out of the draw.
        for (char& c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
        texts.push_back(t);
    }
    for (int i = 0; i < 20000; ++i) {
        char buf[32];
        const double v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000000) - 1000000000) /
                         std::pow(10.0, static_cast<int>(rng() % 9));
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, static_cast<int>(rng() % 8));
        texts.emplace_back(buf, r.ptr);
    }
    for (const std::string& t : texts) {
        const double expected = ReferenzZahl(t);
        const double got = ParseDbNumber(t.data(), t.size());
        // Compared by bits because 0.0 == -0.0 holds: "-0" has to give the negative zero that
        // from_chars gives.
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << "'" << t << "': " << got << " against " << expected;
    }
}

// A numeric field is read in one piece from the 16 bytes of its record
// around it where it is blank or laid out as dBase writes it, and by the
// general reading otherwise: both give the same value for every text, width,
// count of decimals and place in the record.
TEST(DbNumber, FieldReadingAgreesWithTheGeneralReading) {
    std::mt19937 rng(5);
    // Reads one text in up to three ways and demands identical bits. The windowed reading joins in
    // where NumberWindow::For() declares the window valid; quick, if asked for, receives whether
    // the one-piece reading accepted the text.
    const auto same = [&](const std::string& t, int decimals, bool* quick = nullptr) {
        const double general = ParseDbNumberGeneral(t.data(), t.size());
        const double field = ParseDbNumber(t.data(), t.size());
        bool ok = std::memcmp(&field, &general, sizeof field) == 0;
        // the field among others (digits, to be left out) at a random place in a record
        std::string record(40, '7');
        // The range includes both ends, so the field may start the record or close it, where fewer
        // than 16 bytes may be left on one side.
        const std::size_t offset = rng() % (record.size() - t.size() + 1);
        record.replace(offset, t.size(), t);
        const NumberWindow w = NumberWindow::For(offset, static_cast<int>(t.size()), decimals, record.size());
        if (w.valid) {
            const double windowed = ParseNumberWindow(record.data(), w);
            ok = ok && std::memcmp(&windowed, &general, sizeof windowed) == 0;
#if defined(__SSE2__)
            if (quick) {
                double value = 0.0;
                *quick = ReadNumberWindow(record.data() + w.start, w, value);
            }
#endif
        }
        return ok;
    };
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes in the texts, which would otherwise end there. 0xA0 and
    // 0xB2 are a blank and a 2 with the top bit set (0x20 + 0x80, 0x32 + 0x80), so a reading that
    // ignored that bit would take them for the real ones.
    std::vector<std::string> texts = {
        "", " ", "  ", "          ", "                ", "                 ", "*", "**********",
        "   -12.50", "-0.00", " -.50", "  .50", "  12.5", "  12.50  ", "0", " 0.0", "-", ".", "  .",
        "   -", "-5", "--5", "+5", " +5.00", "5-", "  1 2", " - 5", "12,50", " 1e5", "1234567890123456",
        "9007199254740993", "9999999999999999", "  -999999999.99", "\xA0\xA0" "12", "1\xB2", "\x80",
        " 12.50\0"s, "\0\0 7"s, "\0"s, "12.5.0", "   519.24000", "  92.50000", "     1", ". 37", " .-3"};
    const char alphabet[] = "   -+.,0123456789*\x80\xA0";
    for (int i = 0; i < 30000; ++i) {
        // Lengths run from 0 to 17, one more than the 16 bytes read in one piece.
        std::string t(rng() % 18, ' ');
        for (char& c : t) c = alphabet[rng() % (sizeof alphabet - 1)];
        texts.push_back(t);
    }
    for (const std::string& t : texts)
        for (const int d : {0, 1, 2, 3, 5, 9, 14, 15, 20})
            EXPECT_TRUE(same(t, d)) << "'" << t << "', " << d << " decimals";
    // what dBase writes takes the quick way
    for (int i = 0; i < 20000; ++i) {
        const int width = 1 + static_cast<int>(rng() % 16);
        // Leaves room for a digit and the point, and one more place: width 5 gets at most 2
        // decimals.
        const int decimals = width < 3 ? 0 : static_cast<int>(rng() % static_cast<unsigned>(width - 2));
        const double v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000000000) - 1000000000) /
                         std::pow(10.0, static_cast<int>(rng() % 12));
        std::string t(static_cast<std::size_t>(width), ' ');
        // A number that does not fit leaves stars, which are not the layout the quick way is
        // expected to take.
        if (!FormatDbNumber(v, width, decimals, t.data())) continue;
        // Starts as true because same() sets it just where SSE2 is available and the window is
        // valid; elsewhere there is no quick reading to judge.
        bool quick = true;
        EXPECT_TRUE(same(t, decimals, &quick)) << "'" << t << "'";
        EXPECT_TRUE(quick) << "'" << t << "'";
    }
}

TEST(DbNumber, BcdKeysRoundTripAndKeepTheOrder) {
    std::vector<double> values = {0,     1,       -1,   12,   0.5,  0.05, 123.456, -123.456,
                                  1e10,  1999.99, 12.5, -0.5, 7000, 3.25, 1e-5,    99999999.99999};
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i)
        values.push_back(static_cast<double>(static_cast<int>(rng() % 2000000) - 1000000) / 100.0);
    for (const double v : values) {
        std::uint8_t key[12];
        EncodeBcdKey(v, key);
        EXPECT_DOUBLE_EQ(DecodeBcdKey(key), v) << v;
    }
    struct Bytes {
        double value;
        std::uint8_t key[12];
    };
    // Bytes not listed are zero by initialization, and all 12 are compared, so the encoder has to
    // clear the unused end of a key: for 12.0 that is the last nine bytes.
    const Bytes known[] = {{12.0, {0x36, 0x08, 0x12}},
                           {-1.5, {0x35, 0x88, 0x15}},
                           {100000.0, {0x3A, 0x04, 0x10}},
                           {-987654321012345.0, {0x43, 0xBC, 0x98, 0x76, 0x54, 0x32, 0x10, 0x12, 0x34, 0x50}}};
    for (const Bytes& b : known) {
        std::uint8_t key[12];
        EncodeBcdKey(b.value, key);
        EXPECT_TRUE(std::equal(key, key + 12, b.key)) << b.value;
    }
    // Integers and fractions side by side keep the numeric order in their keys.
    std::vector<double> sorted = {-1e14, -123456, -10, -1, -0.5, 0, 0.5, 1, 9, 10, 11, 99, 100, 101.5, 1e14};
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        std::uint8_t a[12], b[12];
        EncodeBcdKey(sorted[i - 1], a);
        EncodeBcdKey(sorted[i], b);
        // The order is checked on the decoded numbers, not on the raw key bytes, unlike the
        // sortable doubles below.
        EXPECT_LT(DecodeBcdKey(a), DecodeBcdKey(b)) << sorted[i];
    }
}

TEST(DbNumber, DatesAndSortableDoubles) {
    EXPECT_DOUBLE_EQ(DateTextToJulian("20000101", 8), 2451545.0);
    EXPECT_DOUBLE_EQ(DateTextToJulian("        ", 8), 0.0);
    // Text that is no date, here with month 13 and a letter, gives 0 just like a blank one.
    EXPECT_DOUBLE_EQ(DateTextToJulian("2000133x", 8), 0.0);
    char text[8];
    // Day 0 is 1 January, so 31 is 1 February and 59 is 29 February, which exists in 2000. The
    // text has 8 characters and no terminator.
    JulianToDateText(2451545.0 + 59, text);
    EXPECT_EQ(std::string(text, 8), "20000229");
    std::vector<double> v = {-5, -0.25, 0, 0.25, 3, 1e9};
    for (std::size_t i = 1; i < v.size(); ++i) {
        std::uint8_t a[8], b[8];
        EncodeSortableDouble(v[i - 1], a);
        EncodeSortableDouble(v[i], b);
        // These keys must sort by plain unsigned byte comparison. The unchanged bits of a double
        // would not do: the sign bit would put negative numbers after positive ones, and -5 after
        // -0.25.
        EXPECT_TRUE(std::lexicographical_compare(a, a + 8, b, b + 8)) << v[i];
    }
}

}  // namespace
}  // namespace kestrel::dbase::detail
