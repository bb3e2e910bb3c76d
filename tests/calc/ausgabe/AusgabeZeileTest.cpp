// Output lines of the value listings.

#include "calc/ausgabe/AusgabeZeile.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

// The first part of the key is padded to two digits and the others are not: 3, 1, 2 gives "03.1.2"
// and 12, 10, 0 gives "12.10.0".
TEST(AusgabeZeileTest, AppendedLinesCarryTheirPositionKeyAndKind) {
    AusgabeZeilen lines;
    CAusgabeZeile& first = AddAusgabeZeile(lines, 3, 1, 2, CAusgabeZeile::kInfoZeile);
    CAusgabeZeile& second = AddAusgabeZeile(lines, 12, 10, 0, CAusgabeZeile::kWertZeile);
    ASSERT_EQ(lines.size(), 2u);
    // The array holds pointers, so the first reference stays good after the second line was added.
    EXPECT_EQ(&first, lines[0].get()) << "the array owns the line the caller fills";
    EXPECT_EQ(first.m_Spalte[CAusgabeZeile::kNummer], "03.1.2");
    EXPECT_EQ(first.m_nArt, CAusgabeZeile::kInfoZeile);
    EXPECT_EQ(second.m_Spalte[CAusgabeZeile::kNummer], "12.10.0");
    for (int c = 0; c < CAusgabeZeile::kNummer; ++c) EXPECT_EQ(second.m_Spalte[static_cast<std::size_t>(c)], "");
}

TEST(AusgabeZeileTest, ValuesFillTheFiveValueColumns) {
    AusgabeZeilen lines;
    CAusgabeZeile& line = AddAusgabeZeile(lines, 1, 0, 0, CAusgabeZeile::kWertZeile);
    int counter = 0;
    SetAusgabeWert(line, counter, 12.5);
    // Rounding to four places leaves zero but keeps the minus sign.
    SetAusgabeWert(line, counter, -0.00004);
    EXPECT_EQ(line.m_Spalte[CAusgabeZeile::kWert1], "12.5000");
    EXPECT_EQ(line.m_Spalte[CAusgabeZeile::kWert1 + 1], "-0.0000");
    EXPECT_EQ(counter, 2);

    // The five columns belong to the counters 0 to 4. At 5 nothing is written, yet the counter
    // still moves on to 6.
    counter = 5;
    const CAusgabeZeile before = line;
    SetAusgabeWert(line, counter, 1.0);
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(line.m_Spalte, before.m_Spalte) << "a counter above 4 writes nothing";
}

}  // namespace
}  // namespace kestrel
