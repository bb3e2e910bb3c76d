#pragma once
// The small postfix calculator of the unit conversions.
//
// An expression is a list of tokens, each ending with a comma ("300,273.15,-,"):
// "+", "-", "*", "/" pop two values and push the result, "COS" pops an angle in
// degrees (converted with 3.14, as the formulas have always been evaluated)
// and pushes its cosine, and every other token is read as a number and pushed.
// Text after the last comma is no token, and an empty token ends the list (so
// an expression that begins with a comma has none). The result is the top of
// the stack at the end.
//
// Faults never stop an evaluation: a token that is no number counts as 0, a
// missing operand as 0, a division by zero gives infinity; the first fault is
// reported by error().

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

enum class UpnError : std::uint8_t {
    None,
    NotANumber,      // a token that is neither an operator nor a number
    StackUnderflow,  // an operator without its operands, or nothing left for the result
    DivisionByZero,
};

// An expression compiled once and evaluated many times. With the value token
// enabled, the token "%f" stands for the value given to Run, which enters the
// calculation printed with six decimals and read back, as it always has.
class UpnProgram {
public:
    static UpnProgram Compile(std::string_view expression, bool withValueToken = false);

    double Run(double value = 0.0, UpnError* error = nullptr) const;
    // The fault found while compiling (a token that is no number).
    UpnError compileError() const noexcept { return m_compileError; }
    bool empty() const noexcept { return m_ops.empty(); }

private:
    enum class Kind : std::uint8_t { Number, Value, Add, Sub, Mul, Div, Cos };
    struct Op {
        Kind kind;
        double number;
    };
    std::vector<Op> m_ops;
    std::size_t m_maxDepth = 0;
    bool m_usesValue = false;
    UpnError m_compileError = UpnError::None;
};

// The value as "%f" prints it and the C library reads it back (six decimals).
double RoundAsPrinted(double value);

class CUpnRechner {
public:
    // Stores the expression; the result is 0.0 until Evaluate.
    void SetExpression(std::string_view expression);
    double Evaluate();
    double GetResult() const noexcept { return m_dResult; }
    UpnError error() const noexcept { return m_error; }

private:
    std::string m_strExpression;
    double m_dResult = 0.0;
    UpnError m_error = UpnError::None;
};

}  // namespace kestrel
