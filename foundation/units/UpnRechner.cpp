/*
 * Evaluates postfix expressions in two steps. Compile turns the text into a list of operations and
 * works out how deep the stack can get; Run carries them out on a stack of that size and can be
 * repeated with other values. Faults are noted and the calculation goes on. CUpnRechner wraps both
 * steps for an expression without a value token.
 */
#include "foundation/units/UpnRechner.h"

#include "platform/text/Cp1252.h"
#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>

namespace kestrel {
namespace {

// Keeps the first fault; later ones don't replace it.
void noteError(UpnError& slot, UpnError e) {
    if (slot == UpnError::None) slot = e;
}

}  // namespace

namespace {

// The rounding error of p = a * b, exactly: a * b == p + error.
double productError(double a, double b, double p) {
#ifdef __FMA__
    // The fused operation rounds only once, so the difference comes out exactly.
    return std::fma(a, b, -p);
#else
    // Dekker's product of the halves (the compiler must not fuse these; without FMA it cannot).
    auto split = [](double x, double& hi, double& lo) {
        // Splits x into two halves short enough that their products are exact doubles.
        const double c = 134217729.0 * x;  // 2^27 + 1
        hi = c - (c - x);
        lo = x - hi;
    };
    double ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    // The order matters: the large parts cancel first, then the smaller products are added.
    // Regrouping the terms would lose the error sought.
    return ((ah * bh - p) + ah * bl + al * bh) + al * bl;
#endif
}

}  // namespace

double RoundAsPrinted(double value) {
    // "%f" prints N = value * 10^6 rounded to the nearest integer (half to even
    // on the exact binary value), and reading "N/10^6" back gives the double
    // nearest to it, which is N / 1e6 as long as N is exact. So for the values
    // the program handles no text is needed: compute N from the exact product.
    constexpr double kScale = 1e6;
    // NaN fails this comparison and takes the text path below.
    if (std::fabs(value) < 4.0e9) {  // N < 2^52
        const double p = value * kScale;
        const double e = productError(value, kScale, p);
        const double r = std::nearbyint(p);
        const double h = p - r;  // exact
        double n = r;
        // p is itself rounded, so a tie in p need not be one in the true product; e tells on which
        // side that lies. With p = 2.5, nearbyint gives 2, but e > 0 means the product is above
        // 2.5 and N is 3.
        if (h == 0.5 && e > 0.0) n = r + 1.0;
        else if (h == -0.5 && e < 0.0) n = r - 1.0;
        return n / kScale;
    }
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
    if (ec != std::errc()) return value;
    return text::ParseLeadingDouble(std::string_view(buf, static_cast<std::size_t>(end - buf)));
}

UpnProgram UpnProgram::Compile(std::string_view expression, bool withValueToken) {
    UpnProgram program;
    std::size_t depth = 0;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t comma = expression.find(',', pos);
        if (comma == std::string_view::npos || comma == pos) break;
        const std::string_view raw = expression.substr(pos, comma - pos);
        pos = comma + 1;

        Op op{Kind::Number, 0.0};
        // Compared before the change to upper case, which would turn "%f" into "%F".
        if (withValueToken && raw == "%f") {
            op.kind = Kind::Value;
            program.m_usesValue = true;
        } else {
            const std::string token = text::ToUpper(raw);
            if (token == "+") op.kind = Kind::Add;
            else if (token == "-") op.kind = Kind::Sub;
            else if (token == "*") op.kind = Kind::Mul;
            else if (token == "/") op.kind = Kind::Div;
            else if (token == "COS") op.kind = Kind::Cos;
            else {
                std::size_t used = 0;
                op.number = text::ParseLeadingDouble(token, &used);
                // The operation is stored even so, because later operators count on its place on
                // the stack.
                if (used == 0) noteError(program.m_compileError, UpnError::NotANumber);
            }
        }
        switch (op.kind) {
        case Kind::Number:
        case Kind::Value:
            ++depth;
            break;
        case Kind::Add: case Kind::Sub: case Kind::Mul: case Kind::Div:
            // Follows the stack in Run: two values go and one comes. With too few operands Run
            // still pushes a result, hence at least 1. "300,273.15,-," gives depths 1, 2, 1 and a
            // maximum of 2.
            depth = depth >= 2 ? depth - 1 : 1;
            break;
        case Kind::Cos:
            depth = depth >= 1 ? depth : 1;
            break;
        }
        if (depth > program.m_maxDepth) program.m_maxDepth = depth;
        program.m_ops.push_back(op);
    }
    return program;
}

double UpnProgram::Run(double value, UpnError* error) const {
    UpnError fault = m_compileError;
    double small[16];
    std::vector<double> large;
    double* stack = small;
    // Run pushes without a bounds check and relies on m_maxDepth; up to 16 values need no heap
    // memory.
    if (m_maxDepth > std::size(small)) {
        large.resize(m_maxDepth);
        stack = large.data();
    }
    std::size_t top = 0;  // number of values on the stack
    auto pop = [&]() -> double {
        if (top == 0) {
            noteError(fault, UpnError::StackUnderflow);
            return 0.0;
        }
        return stack[--top];
    };

    const double printedValue = m_usesValue ? RoundAsPrinted(value) : 0.0;
    for (const Op& op : m_ops) {
        double result = 0.0;
        switch (op.kind) {
        case Kind::Number: result = op.number; break;
        case Kind::Value: result = printedValue; break;
        case Kind::Add: { const double b = pop(); result = pop() + b; break; }
        // The top value is the right operand, so it is popped first: "300,273.15,-," gives 26.85.
        case Kind::Sub: { const double b = pop(); result = pop() - b; break; }
        case Kind::Mul: { const double b = pop(); result = pop() * b; break; }
        case Kind::Div: {
            const double b = pop();
            const double a = pop();
            if (b == 0.0) noteError(fault, UpnError::DivisionByZero);
            result = a / b;
            break;
        }
        case Kind::Cos: result = std::cos(pop() * 3.14 / 180.0); break;
        }
        stack[top++] = result;
    }
    // An empty program ends here with 0 and StackUnderflow. Values left below the top are ignored.
    const double result = pop();
    if (error) *error = fault;
    return result;
}

void CUpnRechner::SetExpression(std::string_view expression) {
    m_strExpression = std::string(expression);
    m_dResult = 0.0;
    m_error = UpnError::None;
}

double CUpnRechner::Evaluate() {
    // Compiles anew on each call; m_error is overwritten with the outcome.
    m_dResult = UpnProgram::Compile(m_strExpression).Run(0.0, &m_error);
    return m_dResult;
}

}  // namespace kestrel
