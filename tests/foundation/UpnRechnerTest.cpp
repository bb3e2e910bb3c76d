/*
 * These tests check the arithmetic behind unit conversion: postfix expressions whose tokens each
 * end in a comma, evaluated on a stack. CUpnRechner takes an expression as text, evaluates it and
 * keeps an error code next to the number. UpnProgram is compiled from such a text and run with an
 * input value that replaces %f. The tests go from single expressions to the formulas held in the
 * units table, then to RoundAsPrinted, which must agree bit for bit with printing a double by "%f"
 * and reading it back.
 */
#include "foundation/units/UnitTable.h"
#include "foundation/units/UpnRechner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace kestrel {
namespace {

TEST(UpnRechner, EvaluatesTheFormulasAsWritten) {
    const struct {
        const char* expression;
        double expected;
    } cases[] = {
        {"300.000000,273.15,-,", 26.85},
        {"-5.000000,273.15,+,", 268.15},      // "-5.000000" is a number, not the operator
        {"2,3,*,4,+,", 10.0},
        {"1000,4.19,/,", 1000.0 / 4.19},
        {"12.000000,0.5556,*,17.78,-,", 12.0 * 0.5556 - 17.78},
        {"60,cos,", std::cos(60 * 3.14 / 180)},  // degrees, with 3.14
        {"1,2,3", 2.0},                       // text after the last comma is no token
        {"7,8,", 8.0},                        // the top; values below it are ignored
        {"1e-5,2,*,", 2e-5},
    };
    // A new calculator per row keeps an error or leftover operand from reaching the next one. The
    // result must read 0.0 until Evaluate has run, and a second Evaluate must give the same number
    // again.
    for (const auto& c : cases) {
        CUpnRechner calc;
        calc.SetExpression(c.expression);
        EXPECT_EQ(calc.GetResult(), 0.0);
        EXPECT_NEAR(calc.Evaluate(), c.expected, 1e-12) << c.expression;
        EXPECT_EQ(calc.error(), UpnError::None) << c.expression;
        EXPECT_EQ(calc.GetResult(), calc.Evaluate());
    }
}

TEST(UpnRechner, MalformedExpressionsReportAnErrorAndStillGiveANumber) {
    // The number is part of the contract even when an error is set. For "3,-," the missing operand
    // is the left one, so the result is 0 - 3 = -3; "Meter" counts as 0, so 0 * 2 = 0.
    const struct {
        const char* expression;
        double expected;
        UpnError error;
    } cases[] = {
        {"", 0.0, UpnError::StackUnderflow},
        {"5", 0.0, UpnError::StackUnderflow},          // no comma: no token
        {",1,2,", 0.0, UpnError::StackUnderflow},      // a leading comma: no token
        {"4,,2,", 4.0, UpnError::None},                // an empty token ends the list
        {"+,", 0.0, UpnError::StackUnderflow},
        {"3,-,", -3.0, UpnError::StackUnderflow},      // the missing operand counts as 0
        {"Meter,2,*,", 0.0, UpnError::NotANumber},
        {"1,0,/,", HUGE_VAL, UpnError::DivisionByZero},
        {"%f,2,*,", 0.0, UpnError::NotANumber},        // no value token outside a unit formula
    };
    for (const auto& c : cases) {
        CUpnRechner calc;
        calc.SetExpression(c.expression);
        // Exact equality also holds for the infinite result of 1/0, where a difference of two
        // infinities would be NaN.
        EXPECT_EQ(calc.Evaluate(), c.expected) << '"' << c.expression << '"';
        EXPECT_EQ(calc.error(), c.error) << '"' << c.expression << '"';
    }
}

TEST(UpnRechner, DeepExpressionsGrowTheStack) {
    std::string expression;
    // All 40 ones are pushed before the first plus, so 40 operands lie on the stack at once; 39
    // additions then reduce them to the single value 40.
    for (int i = 0; i < 40; ++i) expression += "1,";
    for (int i = 0; i < 39; ++i) expression += "+,";
    CUpnRechner calc;
    calc.SetExpression(expression);
    EXPECT_EQ(calc.Evaluate(), 40.0);
    EXPECT_EQ(calc.error(), UpnError::None);
}

TEST(UpnRechner, EveryFormulaOfTheUnitsTableIsWellFormed) {
    int formulas = 0;
    for (const CMEinheitElement& e : CMEinheitListe::Instance().Elements()) {
        const std::string& all = e.GetFormulas();
        std::size_t begin = 0;
        // A formula ends at its '@', so text after the last '@' is not compiled. The body must
        // move begin past the '@' before the next find, or the same segment would be found again.
        for (std::size_t at = all.find('@'); at != std::string::npos; at = all.find('@', begin)) {
            const UpnProgram program = UpnProgram::Compile(std::string_view(all).substr(begin, at - begin), true);
            UpnError error = UpnError::None;
            const double result = program.Run(12.5, &error);
            EXPECT_EQ(error, UpnError::None) << e.GetName() << " segment at " << begin;
            EXPECT_TRUE(std::isfinite(result));
            ++formulas;
            begin = at + 1;
        }
    }
    // The sum is 125, so a lost or additional '@' in the table fails here even if the remaining
    // formulas are well formed.
    EXPECT_EQ(formulas, 4 * 4 + 4 * 4 + 6 * 6 + 4 * 4 + 5 * 5 + 4 * 4);
}

TEST(UpnRechner, TheValueEntersWithSixDecimals) {
    EXPECT_EQ(RoundAsPrinted(0.0000004), 0.0);
    EXPECT_DOUBLE_EQ(RoundAsPrinted(1.23456789), 1.234568);
    EXPECT_DOUBLE_EQ(RoundAsPrinted(-2.5), -2.5);
    const UpnProgram identity = UpnProgram::Compile("%f,", true);
    // Rounding happens on the way in: a formula that only returns its input already gives 3.141593
    // for 3.1415926.
    EXPECT_DOUBLE_EQ(identity.Run(3.1415926), 3.141593);
}

TEST(UpnRechner, SixDecimalRoundingEqualsPrintingAndReadingBack) {
    auto reference = [](double v) {
        // "%f" writes large numbers in full: 1e300 needs 301 digits, a point and six decimals, 308
        // characters before the terminator.
        char buf[400];
        std::snprintf(buf, sizeof buf, "%f", v);
        return std::strtod(buf, nullptr);
    };
    std::vector<double> values = {
        0.0078125, 0.0234375, -0.0078125, 2.5e-7, 5e-7, -5e-7, 1.5e-6, 0.1, 0.3, 273.15, -273.15,
        1e-300, -1e-9, 3999999999.9999995, 4.0e9, 1e15, 1e300, 12345.6789015, 0.0000004,
    };
    // The fixed seed makes a failure repeatable. Spreading the exponent evenly, not the value,
    // gives tiny and huge magnitudes equal weight, from 1e-9 to 1e10.
    std::mt19937_64 random(20240613);
    std::uniform_real_distribution<double> exponent(-9.0, 10.0);
    for (int i = 0; i < 200000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        values.push_back((random() & 1) ? magnitude : -magnitude);
    }
    // Exact binary halves of the sixth decimal: the tie cases.
    for (int k = 1; k < 2000; ++k) values.push_back(k * 0.0078125);
    for (const double v : values) {
        const double expected = reference(v);
        const double got = RoundAsPrinted(v);
        // The sign bit is compared separately because 0.0 == -0.0, while -1e-9 prints as
        // "-0.000000" and reads back as negative zero. ASSERT stops at the first mismatch, and
        // hexfloat shows the exact input.
        ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected)) << std::hexfloat << v;
    }
}

}  // namespace
}  // namespace kestrel
