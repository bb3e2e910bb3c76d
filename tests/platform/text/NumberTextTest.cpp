/*
 * Checks the conversions between numbers and text: FormatFixed writes with a chosen decimal
 * separator, ParseNumber accepts a text only as a whole, and the ParseLeading functions read as
 * far as a number goes and ignore the rest.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrel::text;

TEST(NumberText, FixedWithSeparator) {
    EXPECT_EQ(FormatFixed(12.5, 2), "12.50");
    EXPECT_EQ(FormatFixed(12.5, 2, ','), "12,50");
    EXPECT_EQ(FormatFixed(-0.125, 1, ','), "-0,1");
    EXPECT_EQ(FormatFixed(3.0, 0, ','), "3");
}

TEST(NumberText, ParseWholeNumber) {
    struct Case { const char* text; char sep; std::optional<double> want; };
    const Case cases[] = {
        {"12,5", ',', 12.5}, {" 12.5 ", ',', 12.5}, {"-3", '.', -3.0}, {"1e3", '.', 1000.0},
        {"12,5", '.', std::nullopt}, {"", '.', std::nullopt}, {"abc", '.', std::nullopt},
        {"1.5x", '.', std::nullopt}, {"+7", '.', 7.0},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumber(c.text, c.sep), c.want) << c.text;
}

TEST(NumberText, LeadingNumbers) {
    std::size_t used = 0;
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("  3.25 m", &used), 3.25);
    // Two leading blanks and the four characters of 3.25 count; the blank before m does not.
    EXPECT_EQ(used, 6u);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble(".3"), 0.3);
    // The comma ends the number, since only a point separates decimals here.
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("-2,5"), -2.0);
    EXPECT_DOUBLE_EQ(ParseLeadingDouble("x1", &used), 0.0);
    EXPECT_EQ(used, 0u);
    // Out of range as strtod: overflow is infinite with its sign, underflow 0.
    EXPECT_EQ(ParseLeadingDouble("1e999"), HUGE_VAL);
    EXPECT_EQ(ParseLeadingDouble("-1e999 Pa"), -HUGE_VAL);
    EXPECT_EQ(ParseLeadingDouble("1e-999"), 0.0);
    // Overflow is no value here, unlike the infinity from ParseLeadingDouble.
    EXPECT_EQ(ParseNumber("1e999", '.'), std::nullopt);
    EXPECT_EQ(ParseLeadingInt(" 42abc"), 42);
    EXPECT_EQ(ParseLeadingInt("-7"), -7);
    EXPECT_EQ(ParseLeadingInt("abc"), 0);
    // Too large a value stops at the largest 32-bit int.
    EXPECT_EQ(ParseLeadingInt("99999999999999"), 2147483647);
}
