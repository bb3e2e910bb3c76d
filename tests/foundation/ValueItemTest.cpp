/*
 * These tests describe how value items behave towards the user: text in and out, unit conversion,
 * range checks and copying. An item holds its value in a base unit and shows it in another, so
 * texts and limit messages are converted on the way out and entries on the way in. Three settings
 * lie outside the items and change what they do: the decimal separator, the calculated flag that
 * says whether results are current, and the input limit mode. Tests therefore set the ones they
 * depend on before they format, parse or check. CWDouble carries most of the rules, while CWShort
 * and CWString are tested mainly where they differ.
 */
#include "FoundationTestEnv.h"

#include "foundation/units/UnitTable.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"

#include <climits>

namespace kestrel::test {
namespace {

constexpr unsigned short kDiameterId = 1088;
constexpr unsigned short kRangeDiameter = 63;  // "Durchmesser:\t\t\tWert von %.3f bis %.3f"

// Builds an item with no range text, limits 0 and 0 and no check flag, for tests that are not
// about ranges.
CWDouble Item(unsigned short shownUnit, unsigned short baseUnit, double value, short state = kStateUser) {
    CWDouble item;
    item.SetAttributes(kDiameterId, 0, 0, WerteCaps::kUnit, WerteKind::kUnsignedDecimal, shownUnit, baseUnit, 0,
                       state, 0, 0.0, 0.0, 0);
    item.SetValue(value);
    return item;
}

class ValueItemTest : public FoundationTest {};

TEST_F(ValueItemTest, TextIsFormattedByTheShownUnitWithTrailingZerosRemoved) {
    // The unit fixes the number of decimals, and zeros are removed only after rounding: -20.04
    // degC becomes -20.0 and then "-20", and 99.96 percent becomes 100.0 and then "100". Zeros
    // before the point stay, as in "250". A value that rounds to nothing loses its sign, so -0.004
    // Pa gives "0".
    const struct {
        unsigned short unit;
        double value;
        const char* expected;
    } cases[] = {
        {Unit::m, 12.5, "12.5"},          {Unit::m, 3.0, "3"},            {Unit::m, 0.123456, "0.1235"},
        {Unit::mm, 250.0, "250"},         {Unit::mm, 250.26, "250.3"},    {Unit::Pa, 12.346, "12.35"},
        {Unit::mbar, 0.12345, "0.123"},   {Unit::kg_s, 0.0123456, "0.01235"}, {Unit::degC, -20.04, "-20"},
        {Unit::m2, 0.0314159, "0.031416"}, {0, 1.5, "1.5"},              {Unit::W_mK, 0.0, "0"},
        {Unit::Percent, 99.96, "100"},    {Unit::kW, 1234.0, "1234"},      {Unit::Pa, -0.004, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Item(c.unit, c.unit, c.value).GetText(false), c.expected) << c.value;
}

TEST_F(ValueItemTest, EntryAndDisplayInAnotherUnit) {
    CWDouble d = Item(Unit::mm, Unit::m, 0.0);
    // The entry is taken in the shown unit and stored in the base unit: 250 mm becomes 0.25 m.
    // GetText(true) writes the base unit, GetText(false) the shown one.
    d.SetText("250");
    EXPECT_DOUBLE_EQ(d.GetValue(), 0.25);
    EXPECT_EQ(d.GetText(true), "0.25");
    EXPECT_EQ(d.GetText(false), "250");
    EXPECT_EQ(d.GetUnitName(), "mm");

    // Kelvin and degrees Celsius differ by an offset, not a factor: 20 + 273.15 = 293.15 on
    // display and 300 - 273.15 = 26.85 on entry. The subtraction is not exact in binary, hence the
    // tolerance.
    CWDouble t = Item(Unit::K, Unit::degC, 20.0);
    EXPECT_EQ(t.GetText(false), "293.15");
    t.SetText("300");
    EXPECT_NEAR(t.GetValue(), 26.85, 1e-12);
}

TEST_F(ValueItemTest, DecimalSeparatorCommaAndPoint) {
    CWDouble d = Item(Unit::m, Unit::m, 1.5);
    // The separator takes effect at once for items that already exist, because the text is
    // formatted anew on each call.
    SetDecimalSeparator(",");
    EXPECT_EQ(d.GetText(false), "1,5");
    EXPECT_EQ(Item(Unit::m, Unit::m, 3.0).GetText(false), "3");
    d.SetText("2,75");
    EXPECT_DOUBLE_EQ(d.GetValue(), 2.75);
    d.SetText("4.25");  // the point is still read
    EXPECT_DOUBLE_EQ(d.GetValue(), 4.25);
    d.SetValue(12.5);
    EXPECT_EQ(d.GetCompactText(false), "12,5   ");

    SetDecimalSeparator(".");
    EXPECT_EQ(d.GetText(false), "12.5");
    d.SetText("2,75");  // with "." as separator the comma ends the number
    EXPECT_DOUBLE_EQ(d.GetValue(), 2.0);
}

// Every number a user reads, written as the result pane writes it: rounded
// by the factor (halves away from zero), six decimals at most, the user's
// separator, no trailing zeros, never "-0"; a text only when it is a number.
TEST_F(ValueItemTest, NumbersAreWrittenAsTheResultPaneWritesThem) {
    SetDecimalSeparator(",");
    // The factor is the number of steps per unit: with 100, 0.125 becomes 12.5, rounds away from
    // zero to 13 and is written "0,13". A factor of 0 switches this rounding off and leaves only
    // the limit of six decimals, so 0.1234567 gives "0,123457".
    const struct {
        double value, factor;
        const char* expected;
    } zahlen[] = {
        {3.14159, 100.0, "3,14"}, {-32.5, 10.0, "-32,5"}, {5.0, 100.0, "5"},      {0.004, 100.0, "0"},
        {-0.004, 100.0, "0"},     {0.125, 100.0, "0,13"},  {-0.125, 100.0, "-0,13"}, {0.15, 1000.0, "0,15"},
        {0.0625, 1000.0, "0,063"}, {0.1234567, 0.0, "0,123457"}, {-0.0000001, 0.0, "0"}, {1234.5, 0.0, "1234,5"},
    };
    for (const auto& z : zahlen) EXPECT_EQ(ZahlText(z.value, z.factor), z.expected) << z.value << " " << z.factor;
    // A text is rewritten only if the whole of it is one number, apart from surrounding blanks.
    // Point and comma are both read as the separator, but "12,5*" and "1,2,3" come back unchanged,
    // since reading just their numeric start would lose the rest.
    const struct {
        const char* text;
        const char* expected;
    } texte[] = {
        {"100,70", "100,7"}, {"0.92", "0,92"}, {" 5,00 ", "5"}, {"-0,00", "0"},  {"4", "4"},
        {"0.150", "0,15"},   {"*.**", "*.**"}, {"--", "--"},    {"12,5*", "12,5*"}, {"1,2,3", "1,2,3"},
        {"1.5,2", "1.5,2"},  {"", ""},         {"ja", "ja"},
    };
    for (const auto& t : texte) EXPECT_EQ(ZahlText(std::string_view(t.text)), t.expected) << t.text;
    SetDecimalSeparator(".");
    EXPECT_EQ(ZahlText(-32.5, 10.0), "-32.5");
    EXPECT_EQ(ZahlText(std::string_view("100,70")), "100.7");
}

TEST_F(ValueItemTest, StatesMarkTheTextAndResultsWaitForTheCalculation) {
    EXPECT_EQ(Item(Unit::m, Unit::m, 12.5, kStateUser).GetText(false), "12.5");
    EXPECT_EQ(Item(Unit::m, Unit::m, 12.5, kStatePreset).GetText(false), "12.5*");

    // The value 12.5 is stored in the item throughout; while the calculated flag is 0 the text
    // hides it behind a lone "*". A current result carries the same star as a preset.
    CWDouble result = Item(Unit::m, Unit::m, 12.5, kStateResult);
    SetCalculatedFlag(0);
    EXPECT_EQ(result.GetText(false), "*");
    SetCalculatedFlag(1);
    EXPECT_EQ(result.GetText(false), "12.5*");

    // An edit that changes a number makes the results stale again.
    CWDouble input = Item(Unit::m, Unit::m, 2.0);
    EXPECT_EQ(input.GetText(false), "2");
    // Entering the number already held must not make the results stale. Only the change from 2 to
    // 2.5 clears the flag, and the result item, which nobody touched, goes back to "*".
    input.SetText("2");
    EXPECT_EQ(CalculatedFlag(), 1);
    input.SetText("2.5");
    EXPECT_EQ(CalculatedFlag(), 0);
    EXPECT_EQ(result.GetText(false), "*");
}

TEST_F(ValueItemTest, HintTellsWhenTheProgramSetTheValue) {
    EXPECT_EQ(Item(Unit::m, Unit::m, 1.0).GetHintText(), "F1 = Hilfe");
    EXPECT_EQ(Item(Unit::m, Unit::m, 1.0, kStatePreset).GetHintText(),
              "F1 = Hilfe, (Wert wird vom Programm gesetzt)");
}

// One row of a range check, shared by the CWDouble and CWShort tests. A set checkFlag asks for the
// check even when both limits are 0; passes means that Check returns no message.
struct RangeCase {
    int mode;
    double min, max;
    int checkFlag;
    short state;
    double value;
    bool passes;
};

TEST_F(ValueItemTest, RangeCheckInTheThreeInputLimitModes) {
    // In the Erweitert mode the sign of a limit decides whether it is multiplied or divided by
    // ten, so that the range always grows: 0.1 to 0.5 becomes 0.01 to 5, -20 to 60 becomes -200 to
    // 600, and -50 to -10 becomes -500 to -1.
    const RangeCase cases[] = {
        // limits 0 and 0: no check, unless the check flag asks for it
        {kInputLimitStandard, 0, 0, 0, kStateUser, 123.0, true},
        {kInputLimitStandard, 0, 0, 1, kStateUser, 0.0, true},
        {kInputLimitStandard, 0, 0, 1, kStateUser, 0.1, false},
        // Standard: bounds inclusive
        {kInputLimitStandard, 0.1, 0.5, 0, kStateUser, 0.1, true},
        {kInputLimitStandard, 0.1, 0.5, 0, kStateUser, 0.5, true},
        {kInputLimitStandard, 0.1, 0.5, 0, kStateUser, 0.09, false},
        {kInputLimitStandard, 0.1, 0.5, 0, kStateUser, 0.51, false},
        {kInputLimitStandard, 0.1, 0.5, 0, kStatePreset, 0.51, false},
        {kInputLimitStandard, 0.1, 0.5, 0, kStateResult, 9.0, true},  // results are never checked
        {kInputLimitStandard, 0.1, 0.5, 0, kStateUser, 0.5000004, true},  // compared with six decimals
        // Erweitert: ten times wider on both sides
        {kInputLimitErweitert, 0.1, 0.5, 0, kStateUser, 0.01, true},
        {kInputLimitErweitert, 0.1, 0.5, 0, kStateUser, 5.0, true},
        {kInputLimitErweitert, 0.1, 0.5, 0, kStateUser, 5.01, false},
        {kInputLimitErweitert, 0.1, 0.5, 0, kStateUser, 0.0099, false},
        {kInputLimitErweitert, -20, 60, 0, kStateUser, -200.0, true},
        {kInputLimitErweitert, -20, 60, 0, kStateUser, -200.5, false},
        {kInputLimitErweitert, -50, -10, 0, kStateUser, -1.0, true},
        {kInputLimitErweitert, -50, -10, 0, kStateUser, -0.5, false},
        // Keine Eingabegrenzen
        {kInputLimitKeine, 0.1, 0.5, 0, kStateUser, 1e9, true},
        {kInputLimitKeine, 0, 0, 1, kStateUser, -3.0, true},
    };
    for (const RangeCase& c : cases) {
        SetInputLimitMode(c.mode);
        CWDouble d;
        // The range text is needed here: without one a violation is not reported, and the failing
        // rows would look like passing ones.
        d.SetAttributes(kDiameterId, 0, 0, 0, 0, Unit::m, Unit::m, 0, c.state, kRangeDiameter, c.min, c.max,
                        c.checkFlag);
        d.SetValue(c.value);
        std::vector<int> ids;
        int failed = 0;
        const std::string message = d.Check(&ids, &failed);
        // The message, the failure result and the id list have to agree, so that a caller may rely
        // on whichever one it asks for.
        EXPECT_EQ(message.empty(), c.passes) << "mode " << c.mode << " [" << c.min << ", " << c.max << "] " << c.value;
        EXPECT_EQ(failed, c.passes ? 0 : 1);
        EXPECT_EQ(ids.empty(), c.passes);
    }
}

TEST_F(ValueItemTest, RangeMessageShowsTheLimitsInTheShownUnit) {
    CWDouble d;
    d.SetAttributes(kDiameterId, 0, 0, 0, 0, Unit::mm, Unit::m, 0, kStateUser, kRangeDiameter, 0.1, 1.0, 0);
    d.SetValue(2.0);
    // The list starts with a foreign id to show that Check appends to it and keeps what earlier
    // items put there.
    std::vector<int> ids{7};
    int failed = 0;
    // The limits 0.1 m and 1.0 m are converted to the shown unit and printed by the %.3f of the
    // range text; the unit name and the line end are added after it.
    EXPECT_EQ(d.Check(&ids, &failed), "Durchmesser:\t\t\tWert von 100.000 bis 1000.000 mm\r\n");
    EXPECT_EQ(ids, (std::vector<int>{7, kDiameterId}));
    EXPECT_EQ(failed, 1);
    // Without the out values the message comes all the same.
    EXPECT_EQ(d.Check(nullptr, nullptr), "Durchmesser:\t\t\tWert von 100.000 bis 1000.000 mm\r\n");
}

TEST_F(ValueItemTest, RangeFailureWithoutRangeTextIsNotReported) {
    CWDouble d;
    // The range text id is 0. The value 2.0 exceeds the limit 1.0, yet there is no message, no
    // failure and no id, so limits have an effect only together with a range text.
    d.SetAttributes(kDiameterId, 0, 0, 0, 0, Unit::m, Unit::m, 0, kStateUser, 0, 0.1, 1.0, 0);
    d.SetValue(2.0);
    std::vector<int> ids;
    int failed = 0;
    EXPECT_EQ(d.Check(&ids, &failed), "");
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(ids.empty());
}

TEST_F(ValueItemTest, MinimumAboveMaximumPrintsTheMinimumAlone) {
    ReplaceStringTable({{500, "Wert ab %.1f"}, {501, "Wert von %.1f bis %.1f"}});
    CWDouble d;
    // The minimum 5.0 lies above the maximum 1.0. The value 3.0 is rejected, and the message names
    // the lower limit alone.
    d.SetAttributes(1, 0, 0, 0, 0, Unit::m, Unit::m, 0, kStateUser, 500, 5.0, 1.0, 0);
    d.SetValue(3.0);
    EXPECT_EQ(d.Check(nullptr, nullptr), "Wert ab 5.0 m\r\n");
    // A range text with two placeholders but a single limit keeps the second as written.
    d.SetAttributes(1, 0, 0, 0, 0, Unit::m, Unit::m, 0, kStateUser, 501, 5.0, 1.0, 0);
    EXPECT_EQ(d.Check(nullptr, nullptr), "Wert von 5.0 bis %.1f m\r\n");
}

TEST_F(ValueItemTest, CheckKeepsTheValuesItCompared) {
    CWDouble d;
    d.SetAttributes(1, 0, 0, 0, 0, Unit::m, Unit::m, 0, kStateUser, 0, 0.1234567, 0.5, 0);
    d.SetValue(0.3333333333);
    // Check modifies the item: the value and the limits are replaced by their six-decimal forms,
    // even though this item passes and has no range text. Code that needs the full precision has
    // to read the value before it calls Check.
    d.Check(nullptr, nullptr);
    EXPECT_DOUBLE_EQ(d.GetValue(), 0.333333);
    EXPECT_DOUBLE_EQ(d.GetMin(), 0.123457);
}

TEST_F(ValueItemTest, ShortRangeCheckUsesIntegerBoundsAndWidensNegativeLimits) {
    // Widened limits are cut to whole numbers before the comparison: 1 to 9 becomes 0 to 90,
    // because 0.1 truncates to 0, and -20 to -2 becomes -200 to 0. The rows on both sides of each
    // edge, such as 90 and 91 or -200 and -201, pin this down.
    const RangeCase cases[] = {
        {kInputLimitStandard, 1, 9, 0, kStateUser, 0, false},
        {kInputLimitStandard, 1, 9, 0, kStateUser, 9, true},
        {kInputLimitErweitert, 1, 9, 0, kStateUser, 0, true},  // 0.1 truncates to 0
        {kInputLimitErweitert, 1, 9, 0, kStateUser, 90, true},
        {kInputLimitErweitert, 1, 9, 0, kStateUser, 91, false},
        // A negative minimum is widened like a number's, never narrowed.
        {kInputLimitErweitert, -20, -2, 0, kStateUser, -200, true},
        {kInputLimitErweitert, -20, -2, 0, kStateUser, -150, true},
        {kInputLimitErweitert, -20, -2, 0, kStateUser, -201, false},
        {kInputLimitErweitert, -20, -2, 0, kStateUser, 0, true},  // -0.2 truncates to 0
        {kInputLimitErweitert, -20, -2, 0, kStateUser, 1, false},
        {kInputLimitStandard, -20, -2, 0, kStateUser, -1, false},
        {kInputLimitKeine, 1, 9, 0, kStateUser, 1000, true},
        {kInputLimitStandard, 1, 9, 0, kStateResult, 1000, true},
        {kInputLimitStandard, 0, 0, 1, kStateUser, 1, false},
    };
    for (const RangeCase& c : cases) {
        SetInputLimitMode(c.mode);
        CWShort s;
        s.SetAttributes(1200, 0, 0, 0, WerteKind::kInteger, 0, 0, 0, c.state, kRangeDiameter, c.min, c.max,
                        c.checkFlag);
        // The shared row type holds a double; the values in this table are whole, so the cast
        // loses nothing.
        s.SetValue(static_cast<int>(c.value));
        int failed = 0;
        const std::string message = s.Check(nullptr, &failed);
        EXPECT_EQ(failed == 0, c.passes) << "mode " << c.mode << " [" << c.min << ", " << c.max << "] " << c.value;
        EXPECT_EQ(message.empty(), c.passes);
    }
}

TEST_F(ValueItemTest, ShortRangeMessageEndsTheLineOnlyWithAnIdList) {
    CWShort s;
    s.SetAttributes(1200, 0, 0, 0, 0, 0, 0, 0, kStateUser, kRangeDiameter, 1, 9, 0);
    s.SetValue(12);
    // Unlike CWDouble, which ends the line either way, a CWShort adds the line break only if it is
    // given an id list. The blank at the end stands before an empty unit name, and the
    // whole-number limits still get the three decimals of the range text.
    EXPECT_EQ(s.Check(nullptr, nullptr), "Durchmesser:\t\t\tWert von 1.000 bis 9.000 ");
    std::vector<int> ids;
    EXPECT_EQ(s.Check(&ids, nullptr), "Durchmesser:\t\t\tWert von 1.000 bis 9.000 \r\n");
    EXPECT_EQ(ids, std::vector<int>{1200});
}

TEST_F(ValueItemTest, ShortTextEntryTruncatesTowardZero) {
    const struct {
        const char* text;
        // Reading stops at the first character that is not part of the number, so "7*", the form
        // in which a preset is shown, can be entered again. Values beyond the int range have to be
        // clamped before the conversion, because converting such a double to int is undefined in
        // C++.
        int expected;
    } cases[] = {{"12", 12}, {"12.9", 12}, {"-3.7", -3}, {"abc", 0}, {"7*", 7}, {"1e12", INT_MAX}, {"-1e12", INT_MIN}};
    // Set to 1 first, so that the check after the loop can tell whether an entry cleared it.
    SetCalculatedFlag(1);
    for (const auto& c : cases) {
        CWShort s;
        s.SetText(c.text);
        EXPECT_EQ(s.GetValue(), c.expected) << c.text;
        EXPECT_EQ(s.GetText(false), std::to_string(c.expected));
    }
    EXPECT_EQ(CalculatedFlag(), 1);  // only numbers with units mark results stale
}

TEST_F(ValueItemTest, CompactTextKeepsItsWidth) {
    // The width is that of the number with four decimals, and the zeros removed become blanks:
    // 12.5000 has seven characters, so "12.5" gets three blanks, and 250.0000 has eight, so "250"
    // gets five. The shown unit affects the value but not these decimals. A zero that is to be
    // skipped gives an empty text without padding.
    const struct {
        unsigned short shown, base;
        double value;
        bool skipZero;
        const char* expected;
    } cases[] = {
        {Unit::m, Unit::m, 12.5, false, "12.5   "},
        {Unit::m, Unit::m, 3.0, false, "3     "},
        {Unit::m, Unit::m, 0.0, false, "0     "},
        {Unit::m, Unit::m, 0.0, true, ""},
        {Unit::m, Unit::m, -2.25, false, "-2.25  "},
        {Unit::mm, Unit::m, 0.25, false, "250     "},
        {Unit::m, Unit::m, 0.123456, false, "0.1235"},
        {0, 0, 1.0 / 3.0, false, "0.3334"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Item(c.shown, c.base, c.value).GetCompactText(c.skipZero), c.expected) << c.value;

    CWShort s;
    s.SetValue(7);
    EXPECT_EQ(s.GetCompactText(false), "7     ");
    s.SetValue(0);
    EXPECT_EQ(s.GetCompactText(true), "");
}

TEST_F(ValueItemTest, StringItems) {
    CWString t;
    // A range text, limits 1 and 2 and the check flag are all set, yet Check has to report nothing
    // for a text.
    t.SetAttributes(1300, 0, 0, 0, WerteKind::kAny, 0, 0, 0, kStatePreset, kRangeDiameter, 1, 2, 1);
    t.SetText("Kessel \"Nord\" Ä");
    EXPECT_EQ(t.GetValue(), "Kessel \"Nord\" Ä");
    EXPECT_EQ(t.GetText(false), "Kessel \"Nord\" Ä");  // no "*" for texts
    int failed = 0;
    EXPECT_EQ(t.Check(nullptr, &failed), "");
    EXPECT_EQ(failed, 0);
}

TEST_F(ValueItemTest, CopyFromTakesEverythingButTheDirtyFlag) {
    CWDouble a;
    // The numbers 11 to 17 differ from one another, so a field copied into the wrong place is
    // noticed.
    a.SetAttributes(11, 12, 13, 14, 15, Unit::mm, Unit::m, 16, kStatePreset, 17, 0.1, 0.9, 1);
    a.SetValue(0.5);
    a.SetStoredFlag(5);
    a.SetDirty(true);
    (void)a.GetText(false);

    CWDouble b;
    b.CopyFrom(a);
    EXPECT_EQ(b.GetID(), 11);
    EXPECT_EQ(b.GetHelpID(), 12);
    EXPECT_EQ(b.GetHintID(), 13);
    EXPECT_EQ(b.GetCapabilities(), 14);
    EXPECT_EQ(b.GetValueKind(), 15);
    EXPECT_EQ(b.GetUnit(), Unit::mm);
    EXPECT_EQ(b.GetBaseUnit(), Unit::m);
    EXPECT_EQ(b.GetUnitLabelID(), 16);
    EXPECT_EQ(b.GetState(), kStatePreset);
    EXPECT_EQ(b.GetRangeTextID(), 17);
    EXPECT_EQ(b.GetMin(), 0.1);
    EXPECT_EQ(b.GetMax(), 0.9);
    EXPECT_EQ(b.GetCheckFlag(), 1);
    EXPECT_EQ(b.GetStoredFlag(), 5);
    EXPECT_EQ(b.GetValue(), 0.5);
    // This is 0.5 m in mm. The copy has formatted no text of its own so far, so its shown value
    // must not depend on a GetText call.
    EXPECT_EQ(b.GetShownValue(), 500.0);
    // The source is dirty at this point, so a flag copied along with the rest would show here.
    EXPECT_FALSE(b.IsDirty());
}

TEST_F(ValueItemTest, RuntimeClassOfEachKind) {
    CWDouble d;
    CWShort s;
    CWString t;
    // The class names are C strings, so their contents are compared, not their addresses.
    EXPECT_STREQ(d.GetRuntimeClass()->m_lpszClassName, "CWDouble");
    EXPECT_STREQ(s.GetRuntimeClass()->m_lpszClassName, "CWShort");
    EXPECT_STREQ(t.GetRuntimeClass()->m_lpszClassName, "CWString");
    EXPECT_TRUE(d.IsKindOf(KESTREL_RUNTIME_CLASS(CWerte)));
    // Creating by name has to give the right type: the cast yields null both for a missing object
    // and for one of another class.
    EXPECT_NE(dynamic_cast<CWShort*>(archive::CRuntimeClass::CreateObject("CWShort").get()), nullptr);
}

}  // namespace
}  // namespace kestrel::test
