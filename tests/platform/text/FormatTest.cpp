/*
 * Holds Format to printf-like output returned as a string, with FormatError where the arguments do
 * not fit the format in number or kind.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

using namespace kestrel::text;

TEST(Format, FormsOfTheProgram) {
    EXPECT_EQ(Format("%-5s%4d", "ab", 42), "ab     42");
    EXPECT_EQ(Format("%5.3f", 0.2), "0.200");
    EXPECT_EQ(Format("%5.3f", 12.34567), "12.346");
    EXPECT_EQ(Format("%s(%d.%d)", "CRohr", 2, 1), "CRohr(2.1)");
    EXPECT_EQ(Format("%d # 0x%04X", 514, 514), "514 # 0x0202");
    EXPECT_EQ(Format("0x%04X", 0x1F), "0x001F");
    EXPECT_EQ(Format("%ld/%u/%c", 7L, 8u, 'x'), "7/8/x");
    // Each star takes the next argument: 4 is the width for 7, and 1 the precision for 2.25, whose
    // exact tie rounds to the even digit, 2.2.
    EXPECT_EQ(Format("%*d|%.*f", 4, 7, 1, 2.25), "   7|2.2");
    EXPECT_EQ(Format("100%%"), "100%");
    // 50 for the padded text plus 10 for the number.
    EXPECT_EQ(Format("%-50s%10d", "Gas", 3).size(), 60u);
}

TEST(Format, TextArgumentsAreNeverFormats) {
    EXPECT_EQ(Format("%s", "%s%n%d"), "%s%n%d");
    const std::string longText(500, 'x');
    EXPECT_EQ(Format("[%s]", longText).size(), 502u);
}

TEST(Format, WrongArgumentsThrow) {
    EXPECT_THROW(Format("%d %d", 1), FormatError);
    EXPECT_THROW(Format("%d", 1, 2), FormatError);
    EXPECT_THROW(Format("%d", "text"), FormatError);
    EXPECT_THROW(Format("%s", 3), FormatError);
    EXPECT_THROW(Format("%n", 3), FormatError);
    EXPECT_THROW(Format("abc %"), FormatError);
    // A double for %d is converted, as the program's callers mean it.
    EXPECT_EQ(Format("%d", 3.7), "3");
}
