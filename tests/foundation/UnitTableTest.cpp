/*
 * Tests the conversion between units and the name lists of the unit table. A unit's key holds its
 * group in the high byte and its place within the group in the low byte, so 0x0503 is entry 3 of
 * the lengths, counted from 0. ConvertUnit takes its input with six decimals, which limits how
 * exactly a round trip can return. A failed conversion gives 0, and the prompter shows whether the
 * user was told.
 */
#include "FoundationTestEnv.h"

#include "foundation/units/UnitTable.h"

#include <cmath>

namespace kestrel::test {
namespace {

class UnitTableTest : public FoundationTest {};

TEST_F(UnitTableTest, ExamplesConvertExactly) {
    const struct {
        double value;
        unsigned short from, to;
        double expected;
    } cases[] = {
        {1.0, Unit::kW, Unit::Ps, 1.0 / 0.7355},
        {1.0, Unit::Ps, Unit::kW, 0.7355},
        {1.0, Unit::Ps, Unit::cal_s, 735.5 / 4.19},
        {0.0, Unit::degC, Unit::degF, 17.78 / 0.5556},
        {100.0, Unit::degC, Unit::K, 373.15},
        {273.15, Unit::K, Unit::degC, 0.0},
        {-5.0, Unit::degC, Unit::K, 268.15},
        {1.0, Unit::at, Unit::mbar, 980.665},
        {1.0, Unit::dm, Unit::mm, 100.0},
        {1.0, Unit::dm2, Unit::mm2, 10000.0},
        {250.0, Unit::mm, Unit::m, 0.25},
        {0.0000004, Unit::m, Unit::mm, 0.0},  // enters with six decimals
        {2.0, Unit::Percent, Unit::Percent, 2.0},  // no formulas: unchanged
    };
    // The expected values are built from the table's own rounded constants and so must match to
    // double precision; the comparisons below give the same results as readable numbers.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ConvertUnit(c.value, c.from, c.to), c.expected) << c.value << ' ' << c.from << "->" << c.to;
    EXPECT_NEAR(ConvertUnit(300.0, Unit::K, Unit::degC), 26.85, 1e-12);
    EXPECT_NEAR(ConvertUnit(1.0, Unit::kW, Unit::Ps), 1.3596, 5e-5);
    EXPECT_NEAR(ConvertUnit(1.0, Unit::Ps, Unit::cal_s), 175.54, 5e-3);
    // The result is 32.0014 and not 32, because 17.78 and 0.5556 are rounded constants.
    EXPECT_NEAR(ConvertUnit(0.0, Unit::degC, Unit::degF), 32.0014, 5e-5);
    // A pair without a formula would have shown a message, so an empty list confirms that none of
    // the conversions above failed that way.
    EXPECT_TRUE(prompter.Requests().empty());
}

// Realistic values of each quantity in the group's first (base) unit.
struct Group {
    const char* name;
    std::vector<unsigned short> units;
    std::vector<double> values;
};

TEST_F(UnitTableTest, EveryGroupRoundTripsWithinTheSixDecimalRounding) {
    const Group groups[] = {
        {"power", {256, 257, 258, 259}, {0.5, 8.0, 24.5, 350.0, 2400.0}},
        {"temperature", {512, 513, 514, 515}, {-20.0, 0.0, 15.0, 160.0, 600.0}},
        {"pressure", {768, 769, 770, 771, 772, 773}, {0.5, 5.0, 15.0, 120.0, 2000.0}},
        {"mass flow", {1024, 1025, 1026, 1027}, {0.002, 0.0125, 0.35, 4.0}},
        {"length", {1280, 1281, 1282, 1283, 1284}, {0.08, 0.25, 1.2, 12.5, 45.0}},
        {"area", {40960, 40961, 40962, 40963}, {0.005, 0.0314, 0.25, 2.0}},
    };
    for (const Group& g : groups) {
        // Goes through all ordered pairs of a group, including a unit with itself, so both
        // directions of a pair serve once as the way there and once as the way back.
        for (const unsigned short a : g.units) {
            for (const unsigned short b : g.units) {
                for (const double base : g.values) {
                    // The value as it would be shown in a, then converted to b and back.
                    const double v = a == g.units[0] ? base : RoundAsPrinted(ConvertUnit(base, g.units[0], a));
                    const double there = ConvertUnit(v, a, b);
                    const double back = ConvertUnit(there, b, a);
                    // Back conversion reads "there" with six decimals: its error grows with the slope.
                    const double slope = std::fabs(ConvertUnit(1.0, b, a) - ConvertUnit(0.0, b, a));
                    // The table's constants are inverse to about 2e-5 (1.0197e-5 against 1/98066.5);
                    // only "at" and "Torr" differ by 0.22 % (1.3565e-3 against 1/735.56), a pair the
                    // program never converts, since pressures are stored in Pa.
                    const bool atTorr = (a == Unit::at && b == Unit::Torr) || (a == Unit::Torr && b == Unit::at);
                    const double relative = atTorr ? 2.3e-3 : 1e-4;
                    // Three parts add up: the inexact constants in proportion to the value, half a
                    // unit of the sixth decimal carried through the slope with a little slack, and
                    // a small rest for floating point. From mm to m and back the slope is 1000, so
                    // the second part is about 0.0005 mm. The slope is a difference of two
                    // conversions, so the fixed offset of a temperature scale drops out.
                    const double tolerance = relative * std::fabs(v) + 0.5e-6 * slope * 1.001 + 1e-9;
                    EXPECT_NEAR(back, v, tolerance) << g.name << ' ' << a << "->" << b << "->" << a << " of " << v;
                }
            }
        }
    }
    EXPECT_TRUE(prompter.Requests().empty());
}

TEST_F(UnitTableTest, FromBaseAndBackAtThePrecisionTheValuesAreShown) {
    // What value items do: base -> shown for display, shown -> base for entry.
    EXPECT_DOUBLE_EQ(ConvertUnit(ConvertUnit(0.25, Unit::m, Unit::mm), Unit::mm, Unit::m), 0.25);
    EXPECT_DOUBLE_EQ(ConvertUnit(ConvertUnit(120.0, Unit::degC, Unit::K), Unit::K, Unit::degC), 120.0);
    // 15 Pa are 0.15 mbar and 0.0125 kg/s are 45 kg/h. Both fit within six decimals, so the
    // rounding on entry costs nothing and the narrow tolerance covers only floating-point error.
    EXPECT_NEAR(ConvertUnit(ConvertUnit(15.0, Unit::Pa, Unit::mbar), Unit::mbar, Unit::Pa), 15.0, 1e-9);
    EXPECT_NEAR(ConvertUnit(ConvertUnit(0.0125, Unit::kg_s, Unit::kg_h), Unit::kg_h, Unit::kg_s), 0.0125, 1e-9);
}

TEST_F(UnitTableTest, MissingFormulaShowsMessage39AndGivesZero) {
    // The source unit is known but has no formula for this target, which is the case that brings
    // up a message. The caller still gets 0 and goes on.
    EXPECT_EQ(ConvertUnit(1.0, Unit::kW, 0x0205), 0.0);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "Fehler beim Umrechnen von 5d nach 100d !");
    EXPECT_EQ(prompter.Requests()[0].buttons, MsgButtons::Ok);
}

TEST_F(UnitTableTest, UnknownSourceUnitGivesZeroSilently) {
    // No message appears for an unknown source unit, so the caller cannot tell this 0 from a
    // converted zero.
    EXPECT_EQ(ConvertUnit(5.0, 999, Unit::m), 0.0);
    EXPECT_TRUE(prompter.Requests().empty());
}

TEST_F(UnitTableTest, NamesAndGroupLists) {
    const CMEinheitListe& table = CMEinheitListe::Instance();
    EXPECT_EQ(table.Elements().size(), 32u);
    EXPECT_EQ(table.GetUnitName(Unit::degC), "°C");
    EXPECT_EQ(table.GetUnitName(Unit::mm2), "mm²");
    EXPECT_EQ(table.GetUnitName(Unit::kg_m3), "kg/m³");
    EXPECT_EQ(table.GetUnitName(Unit::mmWs), "mm Ws");
    EXPECT_EQ(table.GetUnitName(999), "");
    // Any unit of a group gives the whole group, in the order of the keys and starting with the
    // base unit, not with the unit asked for.
    EXPECT_EQ(table.FillUnitList(Unit::mm), (std::vector<std::string>{"m", "dm", "cm", "mm", "Inch"}));
    EXPECT_EQ(table.FillUnitList(Unit::Torr), (std::vector<std::string>{"Pa", "mbar", "at", "mm Ws", "atm", "Torr"}));
    EXPECT_EQ(table.FillUnitList(Unit::m3_h), (std::vector<std::string>{"m³/h"}));
    EXPECT_TRUE(table.FillUnitList(0x3300).empty());
    // The unit dialog selects the entry at the key's low byte.
    for (const CMEinheitElement& e : table.Elements())
        EXPECT_EQ(table.FillUnitList(static_cast<unsigned short>(e.GetKey()))[e.GetKey() & 0xFF], e.GetName());
}

}  // namespace
}  // namespace kestrel::test
