#include "platform/dbase/DbNumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kestrel::dbase::detail {
namespace {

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

TEST(DbNumber, ParsesFieldTexts) {
    EXPECT_DOUBLE_EQ(ParseDbNumber("   12.50", 8), 12.5);
    EXPECT_DOUBLE_EQ(ParseDbNumber("-3", 2), -3.0);
    EXPECT_DOUBLE_EQ(ParseDbNumber("      ", 6), 0.0);
    EXPECT_DOUBLE_EQ(ParseDbNumber("******", 6), 0.0);
    EXPECT_DOUBLE_EQ(ParseDbNumber("+7", 2), 7.0);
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
    std::uint8_t key[12];
    EncodeBcdKey(12.0, key);
    const std::uint8_t twelve[12] = {0x36, 0x08, 0x12, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(key, key + 12, twelve));
    EncodeBcdKey(-1.5, key);
    const std::uint8_t minus[12] = {0x35, 0x88, 0x15, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_TRUE(std::equal(key, key + 12, minus));
}

TEST(DbNumber, DatesAndSortableDoubles) {
    EXPECT_DOUBLE_EQ(DateTextToJulian("20000101", 8), 2451545.0);
    EXPECT_DOUBLE_EQ(DateTextToJulian("        ", 8), 0.0);
    EXPECT_DOUBLE_EQ(DateTextToJulian("2000133x", 8), 0.0);
    char text[8];
    JulianToDateText(2451545.0 + 59, text);
    EXPECT_EQ(std::string(text, 8), "20000229");
    std::vector<double> v = {-5, -0.25, 0, 0.25, 3, 1e9};
    for (std::size_t i = 1; i < v.size(); ++i) {
        std::uint8_t a[8], b[8];
        EncodeSortableDouble(v[i - 1], a);
        EncodeSortableDouble(v[i], b);
        EXPECT_TRUE(std::lexicographical_compare(a, a + 8, b, b + 8)) << v[i];
    }
}

}  // namespace
}  // namespace kestrel::dbase::detail
