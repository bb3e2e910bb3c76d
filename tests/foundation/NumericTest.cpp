/*
 * Checks the free helpers for rounding, reading and printing numbers and for replacing quotes,
 * mostly with tables of inputs and expected results. The tests need no fixture, and a failing row
 * prints its input.
 */
#include "foundation/util/Numeric.h"
#include "foundation/util/TextHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kestrel {
namespace {

struct RoundCase {
    double x;
    double factor;
    double expected;
};

// The factor is ten to the power of the decimals kept. 1.2345 with factor 1000 becomes 1234.5,
// goes away from zero to 1235 and gives 1.235; -0.05 with factor 10 becomes -0.5, goes to -1 and
// gives -0.1.
TEST(RoundTo, HalvesAwayFromZeroAtEveryFactor) {
    const RoundCase cases[] = {
        {0.0, 10, 0.0},          {2.5, 1, 3.0},           {-2.5, 1, -3.0},
        {2.4999, 1, 2.0},        {-2.4999, 1, -2.0},      {-0.05, 10, -0.1},
        {0.05, 10, 0.1},         {0.04, 10, 0.0},         {1.2345, 1000, 1.235},
        {-1.2345, 1000, -1.235}, {1.23449, 1000, 1.234},  {273.156, 100, 273.16},
        {-273.125, 100, -273.13}, {0.00005, 10000, 0.0001}, {-0.00004, 10000, 0.0},
        {99.95, 10, 100.0},      {123456.789, 10, 123456.8}, {7.0, 100, 7.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoundTo(c.x, c.factor), c.expected) << c.x << " / " << c.factor;
}

// EXPECT_DOUBLE_EQ takes -0.0 and 0.0 as equal, so the table above cannot show a wrong sign;
// signbit can.
TEST(RoundTo, SmallNegativeValuesBecomePlusZero) {
    // The sign of a value that rounds to zero must not show as "-0".
    EXPECT_FALSE(std::signbit(RoundTo(-0.04, 10)));
    EXPECT_FALSE(std::signbit(RoundTo(-0.0, 10)));
}

TEST(RoundTo, ValuesBeyondThe32BitRangeStayFinite) {
    // 3.0e9 is above the 32-bit limit of about 2.1e9 even before the factor is applied, so
    // rounding by way of a 32-bit integer would overflow.
    EXPECT_DOUBLE_EQ(RoundTo(3.0e9, 10), 3.0e9);
    EXPECT_DOUBLE_EQ(RoundTo(-5.0e12, 1000), -5.0e12);
}

TEST(Numeric, SignAndKelvin) {
    EXPECT_EQ(Sign(-3.0), -1.0);
    EXPECT_EQ(Sign(0.0), 0.0);
    // No tolerance is applied around zero: even the tiniest positive value has the sign 1.
    EXPECT_EQ(Sign(1e-300), 1.0);
    EXPECT_DOUBLE_EQ(CelsiusToKelvin(20.0), 293.15);
}

// Reading stops at the first character that does not fit, so "2,75" gives 2 because the comma is
// no decimal sign here. A text without a leading number gives 0, which the caller cannot tell from
// a real zero.
TEST(StringToDouble, ReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12.5", 12.5},   {"  -3.25", -3.25}, {"12.5*", 12.5}, {"1e3", 1000.0}, {".5", 0.5},
        {"+7", 7.0},      {"2,75", 2.0},      {"abc", 0.0},    {"", 0.0},       {"-", 0.0},
        {"0.000001", 1e-6}, {"3 m", 3.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.expected) << '"' << c.text << '"';
}

// A maxDecimals of 0 means up to six decimals, not none: 1e-6 is still printed, while 4e-7 becomes
// "0". A width pads on the left. 0.125 with two decimals gives "0.12", because printing sends an
// exact half to the even digit, unlike RoundTo.
TEST(FormatTrimmedDecimals, KeepsOnlyTheDecimalsThatCount) {
    const struct {
        double x;
        int width;
        int maxDecimals;
        const char* expected;
    } cases[] = {
        {12.5, 0, 0, "12.5"},      {7.0, 0, 0, "7"},          {100.0, 0, 0, "100"},
        {3.14159, 0, 2, "3.14"},   {3.14159, 0, 0, "3.14159"}, {1e-6, 0, 0, "0.000001"},
        {4e-7, 0, 0, "0"},         {-2.5, 0, 0, "-2.5"},      {12.5, 8, 0, "    12.5"},
        {2.0, 5, 3, "    2"},      {0.125, 0, 2, "0.12"},     {-4e-7, 0, 0, "0"},
        {-0.001, 0, 2, "0.00"},    {1234.5678, 0, 3, "1234.568"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTrimmedDecimals(c.x, c.width, c.maxDecimals), c.expected)
            << c.x << " w" << c.width << " d" << c.maxDecimals;
}

TEST(TextHelpers, ReplaceQuotes) {
    EXPECT_EQ(ReplaceQuotes(""), "");
    EXPECT_EQ(ReplaceQuotes("ohne"), "ohne");
    EXPECT_EQ(ReplaceQuotes(R"(Kessel "Nord" 2")"), "Kessel 'Nord' 2'");
}

}  // namespace
}  // namespace kestrel
