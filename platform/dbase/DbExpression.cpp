/*
 * Turns the source text of a dBase expression into a tree of nodes and evaluates that tree against
 * the raw bytes of a record. The parser reads one token ahead, checks operand types while it
 * builds, and stops at the first error with a ParseError, which DbExpression::Parse turns into a
 * code and a message. Nodes fix their type and greatest text width at construction; evaluation
 * passes an EvalContext down from the root. Literals are converted to Windows-1252 while parsing,
 * so they compare byte by byte with the record. QuoteText goes the other way and writes a text as
 * a literal the parser can read.
 */
#include "platform/dbase/DbExpression.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/DbNumber.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace kestrel::dbase {

namespace detail {

// What the leaves read. Field offsets count from the first byte of record, which is the deletion
// mark.
struct EvalContext {
    const std::uint8_t* record;
    std::uint32_t recno;
};

// One node of a parsed expression. Text results point into the record or into
// the node's own buffer, which is sized when the expression is parsed, so
// evaluation allocates nothing.
class ExprNode {
public:
    // width is the longest text the node can return. Parents size their own buffers from it, so a
    // node that returned more would make them write past the end.
    explicit ExprNode(DbType type, std::size_t width = 0) : m_type(type), m_width(width) {}
    virtual ~ExprNode() = default;
    DbType type() const noexcept { return m_type; }
    std::size_t width() const noexcept { return m_width; }
    // True when the subtree reads neither the record nor its number, so that its value can be
    // taken while parsing; constantNumber() relies on this.
    virtual bool isConstant() const { return false; }

    // A node overrides the evaluators that fit its type. The parser's type checks keep a parent
    // from asking a child for a kind of value that has just the neutral answer here.
    virtual std::string_view text(const EvalContext&) { return {}; }
    virtual double number(const EvalContext&) { return 0.0; }
    virtual bool logical(const EvalContext&) { return false; }

protected:
    DbType m_type;
    std::size_t m_width;
};

using NodePtr = std::unique_ptr<ExprNode>;

namespace {

// In Windows-1252 a capital mostly lies 32 below its small letter, as with 0xE4 (ä) and 0xC4 (Ä).
// 0xF7 is the division sign and has no case; the pairs in the switch lie outside the regular
// block.
unsigned char UpperByte(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A: return 0x8A;
        case 0x9C: return 0x8C;
        case 0x9E: return 0x8E;
        case 0xFF: return 0x9F;
        default: return c;
    }
}

// The reverse of UpperByte. 0xD7 is the multiplication sign and 0xDF (ß) lies just above the
// range, so both stay as they are.
unsigned char LowerByte(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

std::string_view AsView(const char* p, std::size_t n) { return {p, n}; }

// --- leaves ---------------------------------------------------------------

class FieldNode : public ExprNode {
public:
    FieldNode(DbType type, std::size_t offset, std::size_t length, int decimals)
        : ExprNode(type, length), m_offset(offset), m_length(length), m_decimals(decimals) {}
    // The view points straight into the record and holds as long as those bytes are unchanged. It
    // has the field's full length, padding included.
    std::string_view text(const EvalContext& c) override {
        if (m_type == DbType::Number) return numberText(c);
        return AsView(reinterpret_cast<const char*>(c.record) + m_offset, m_length);
    }
    double number(const EvalContext& c) override {
        const char* p = reinterpret_cast<const char*>(c.record) + m_offset;
        // Dates become day numbers, which lets them be compared and counted in days like other
        // numbers.
        if (m_type == DbType::Date) return DateTextToJulian(p, m_length);
        return ParseDbNumber(p, m_length);
    }
    bool logical(const EvalContext& c) override {
        const char v = static_cast<char>(c.record[m_offset]);
        // A blank or any other byte counts as false.
        return v == 'T' || v == 't' || v == 'Y' || v == 'y';
    }
    int decimals() const { return m_decimals; }

private:
    std::string_view numberText(const EvalContext& c) {
        return AsView(reinterpret_cast<const char*>(c.record) + m_offset, m_length);
    }
    std::size_t m_offset;
    std::size_t m_length;
    int m_decimals;
};

class TextLiteral : public ExprNode {
public:
    // The base class is initialised before m_value, so the size is read before the string is moved
    // away. The same order matters in the nodes below that take a child's width and then move the
    // child.
    explicit TextLiteral(std::string bytes)
        : ExprNode(DbType::Text, bytes.size()), m_value(std::move(bytes)) {}
    bool isConstant() const override { return true; }
    std::string_view text(const EvalContext&) override { return m_value; }

private:
    std::string m_value;
};

class NumberLiteral : public ExprNode {
public:
    explicit NumberLiteral(double v) : ExprNode(DbType::Number), m_value(v) {}
    bool isConstant() const override { return true; }
    double number(const EvalContext&) override { return m_value; }

private:
    double m_value;
};

class LogicalLiteral : public ExprNode {
public:
    explicit LogicalLiteral(bool v) : ExprNode(DbType::Logical), m_value(v) {}
    bool isConstant() const override { return true; }
    bool logical(const EvalContext&) override { return m_value; }

private:
    bool m_value;
};

class RecnoNode : public ExprNode {
public:
    RecnoNode() : ExprNode(DbType::Number) {}
    double number(const EvalContext& c) override { return c.recno; }
};

class DeletedNode : public ExprNode {
public:
    DeletedNode() : ExprNode(DbType::Logical) {}
    // dBase marks a deleted record with an asterisk in its first byte.
    bool logical(const EvalContext& c) override { return c.record[0] == '*'; }
};

// --- text operations --------------------------------------------------------

class BufferedText : public ExprNode {
public:
    // The buffer gets its full size here and is overwritten by each evaluation, so a returned view
    // holds only until the same node is evaluated again.
    explicit BufferedText(std::size_t width) : ExprNode(DbType::Text, width) {
        m_buf.resize(width);
    }

protected:
    std::string m_buf;
};

// Joins two texts. The minus form moves the blanks at the end of the left part behind the right
// part: "AB  " - "CD" gives "ABCD  ", while plus gives "AB  CD". Both have six bytes.
class ConcatNode : public BufferedText {
public:
    ConcatNode(NodePtr a, NodePtr b, bool moveBlanks)
        : BufferedText(a->width() + b->width()), m_a(std::move(a)), m_b(std::move(b)),
          m_moveBlanks(moveBlanks) {}
    bool isConstant() const override { return m_a->isConstant() && m_b->isConstant(); }
    std::string_view text(const EvalContext& c) override {
        std::string_view a = m_a->text(c);
        const std::string_view b = m_b->text(c);
        std::size_t n = 0;
        std::size_t blanks = 0;
        if (m_moveBlanks) {
            while (!a.empty() && a.back() == ' ') {
                a.remove_suffix(1);
                ++blanks;
            }
        }
        // An empty part may have no data at all (an empty SUBSTR): nothing to copy.
        if (!a.empty()) std::memcpy(m_buf.data(), a.data(), a.size());
        n += a.size();
        if (!b.empty()) std::memcpy(m_buf.data() + n, b.data(), b.size());
        n += b.size();
        // The blanks were cut from the left part, so the three pieces together still fit the sum
        // of the two widths.
        std::memset(m_buf.data() + n, ' ', blanks);
        n += blanks;
        return AsView(m_buf.data(), n);
    }

private:
    NodePtr m_a, m_b;
    bool m_moveBlanks;
};

class StrNode : public BufferedText {
public:
    StrNode(NodePtr n, int width, int decimals)
        : BufferedText(static_cast<std::size_t>(width)), m_n(std::move(n)), m_width(width),
          m_decimals(decimals) {}
    bool isConstant() const override { return m_n->isConstant(); }
    // The result has the full width whatever the number is, which keeps it in a fixed column when
    // it is joined with other texts.
    std::string_view text(const EvalContext& c) override {
        FormatDbNumber(m_n->number(c), m_width, m_decimals, m_buf.data());
        return m_buf;
    }

private:
    NodePtr m_n;
    int m_width;
    int m_decimals;
};

class SubstrNode : public ExprNode {
public:
    // start counts from 0; a negative start means from the right (RIGHT()).
    SubstrNode(NodePtr s, long start, std::size_t count, bool fromRight)
        : ExprNode(DbType::Text, std::min(count, s->width())), m_s(std::move(s)), m_start(start),
          m_count(count), m_fromRight(fromRight) {}
    bool isConstant() const override { return m_s->isConstant(); }
    std::string_view text(const EvalContext& c) override {
        std::string_view s = m_s->text(c);
        // RIGHT counts from the end of the text actually delivered, not from its width: on a field
        // trimmed to "ABC", a count of 2 gives "BC".
        if (m_fromRight) {
            const std::size_t n = std::min(m_count, s.size());
            return s.substr(s.size() - n);
        }
        // A negative start or one past the end gives an empty text with no data pointer. Otherwise
        // substr cuts off what runs over: start 3 and count 5 on "ABCDE" give "DE".
        if (m_start < 0 || static_cast<std::size_t>(m_start) >= s.size()) return {};
        return s.substr(static_cast<std::size_t>(m_start), m_count);
    }

private:
    NodePtr m_s;
    long m_start;
    std::size_t m_count;
    bool m_fromRight;
};

// Narrows the operand's view without copying. The width stays the operand's, since the trimmed
// length is known only at evaluation. Zero bytes are removed on the right side but not on the
// left.
class TrimNode : public ExprNode {
public:
    TrimNode(NodePtr s, bool left, bool right)
        : ExprNode(DbType::Text, s->width()), m_s(std::move(s)), m_left(left), m_right(right) {}
    bool isConstant() const override { return m_s->isConstant(); }
    std::string_view text(const EvalContext& c) override {
        std::string_view s = m_s->text(c);
        if (m_right)
            while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
        if (m_left)
            while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        return s;
    }

private:
    NodePtr m_s;
    bool m_left, m_right;
};

// Case changes one byte for one byte, so the result is as long as the operand and fits a buffer of
// the same width.
class CaseNode : public BufferedText {
public:
    CaseNode(NodePtr s, bool upper) : BufferedText(s->width()), m_s(std::move(s)), m_upper(upper) {}
    bool isConstant() const override { return m_s->isConstant(); }
    std::string_view text(const EvalContext& c) override {
        const std::string_view s = m_s->text(c);
        const std::size_t n = std::min(s.size(), m_buf.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto b = static_cast<unsigned char>(s[i]);
            m_buf[i] = static_cast<char>(m_upper ? UpperByte(b) : LowerByte(b));
        }
        return AsView(m_buf.data(), n);
    }

private:
    NodePtr m_s;
    bool m_upper;
};

// Converts the operand's day number back to a date text in the node's buffer; the result has eight
// bytes.
class DtosNode : public BufferedText {
public:
    explicit DtosNode(NodePtr d) : BufferedText(8), m_d(std::move(d)) {}
    bool isConstant() const override { return m_d->isConstant(); }
    std::string_view text(const EvalContext& c) override {
        JulianToDateText(m_d->number(c), m_buf.data());
        return m_buf;
    }

private:
    NodePtr m_d;
};

class ValNode : public ExprNode {
public:
    explicit ValNode(NodePtr s) : ExprNode(DbType::Number), m_s(std::move(s)) {}
    bool isConstant() const override { return m_s->isConstant(); }
    // Finds the span by hand and leaves the conversion to ParseDbNumber: " -12.5kg" passes on
    // "-12.5", and "abc" passes on zero bytes.
    double number(const EvalContext& c) override {
        const std::string_view s = m_s->text(c);
        // VAL reads the leading number and ignores what follows.
        std::size_t b = 0;
        while (b < s.size() && s[b] == ' ') ++b;
        std::size_t e = b;
        if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
        while (e < s.size() && ((s[e] >= '0' && s[e] <= '9') || s[e] == '.')) ++e;
        return ParseDbNumber(s.data() + b, e - b);
    }

private:
    NodePtr m_s;
};

// --- numbers ----------------------------------------------------------------

class ArithNode : public ExprNode {
public:
    // The parser supplies the type, because the operator alone does not tell whether a sum is a
    // date or a number.
    ArithNode(DbType type, char op, NodePtr a, NodePtr b)
        : ExprNode(type), m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    bool isConstant() const override { return m_a->isConstant() && (!m_b || m_b->isConstant()); }
    double number(const EvalContext& c) override {
        const double a = m_a->number(c);
        // Negation has one operand and a null m_b, so it has to leave before the next line.
        if (m_op == 'n') return -a;
        const double b = m_b->number(c);
        switch (m_op) {
            case '+': return a + b;
            case '-': return a - b;
            case '*': return a * b;
            // A zero divisor gives 0, not an infinity or NaN.
            case '/': return b == 0.0 ? 0.0 : a / b;
            case '^': return std::pow(a, b);
            default: return 0.0;
        }
    }

private:
    char m_op;
    NodePtr m_a, m_b;
};

class AbsIntNode : public ExprNode {
public:
    AbsIntNode(NodePtr a, bool isAbs) : ExprNode(DbType::Number), m_a(std::move(a)), m_abs(isAbs) {}
    bool isConstant() const override { return m_a->isConstant(); }
    double number(const EvalContext& c) override {
        const double v = m_a->number(c);
        // INT cuts towards zero: -2.7 becomes -2, where rounding down would give -3.
        return m_abs ? std::fabs(v) : std::trunc(v);
    }

private:
    NodePtr m_a;
    bool m_abs;
};

// --- comparisons and logic --------------------------------------------------

enum class Rel { Eq, Ne, Lt, Gt, Le, Ge };

// cmp is a three-way result: negative when the left side is smaller, 0 when both are equal,
// positive when the left side is greater.
bool Holds(Rel r, int cmp) {
    switch (r) {
        case Rel::Eq: return cmp == 0;
        case Rel::Ne: return cmp != 0;
        case Rel::Lt: return cmp < 0;
        case Rel::Gt: return cmp > 0;
        case Rel::Le: return cmp <= 0;
        case Rel::Ge: return cmp >= 0;
    }
    return false;
}

// Compares over the length of b alone, with a filled up by blanks, so the order of the operands
// matters: "ABC" = "AB" holds, but "AB" = "ABC" does not. "AB" also equals "AB  ", and an empty b
// equals any a.
int CompareExactOff(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i) {
        // Compared as unsigned bytes, so that 'ä' (0xE4) sorts behind 'z'; as a signed char it
        // would be negative and come first.
        const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
        const auto cb = static_cast<unsigned char>(b[i]);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

class CompareNode : public ExprNode {
public:
    CompareNode(Rel rel, NodePtr a, NodePtr b)
        : ExprNode(DbType::Logical), m_rel(rel), m_a(std::move(a)), m_b(std::move(b)) {}
    bool isConstant() const override { return m_a->isConstant() && m_b->isConstant(); }
    bool logical(const EvalContext& c) override {
        // parseRel has checked that the two sides fit, so the left type decides for both. Dates
        // and numbers share the default branch and may be mixed.
        switch (m_a->type()) {
            case DbType::Text: return Holds(m_rel, CompareExactOff(m_a->text(c), m_b->text(c)));
            case DbType::Logical: {
                const bool a = m_a->logical(c);
                const bool b = m_b->logical(c);
                // False sorts before true.
                return Holds(m_rel, a == b ? 0 : (a ? 1 : -1));
            }
            default: {
                const double a = m_a->number(c);
                const double b = m_b->number(c);
                return Holds(m_rel, a < b ? -1 : (a > b ? 1 : 0));
            }
        }
    }

private:
    Rel m_rel;
    NodePtr m_a, m_b;
};

class ContainsNode : public ExprNode {
public:
    ContainsNode(NodePtr a, NodePtr b)
        : ExprNode(DbType::Logical), m_a(std::move(a)), m_b(std::move(b)) {}
    bool isConstant() const override { return m_a->isConstant() && m_b->isConstant(); }
    bool logical(const EvalContext& c) override {
        const std::string_view a = m_a->text(c);
        const std::string_view b = m_b->text(c);
        // The left text is looked for in the right one, byte for byte and with its padding: a
        // field holding "AB  " is not found in "xABy" unless it is trimmed first. An empty left
        // text is always found.
        return b.find(a) != std::string_view::npos;
    }

private:
    NodePtr m_a, m_b;
};

class LogicNode : public ExprNode {
public:
    LogicNode(char op, NodePtr a, NodePtr b)
        : ExprNode(DbType::Logical), m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    bool isConstant() const override { return m_a->isConstant() && (!m_b || m_b->isConstant()); }
    bool logical(const EvalContext& c) override {
        switch (m_op) {
            // As in C++, the right side is evaluated only when the left side leaves the result
            // open.
            case '&': return m_a->logical(c) && m_b->logical(c);
            case '|': return m_a->logical(c) || m_b->logical(c);
            default: return !m_a->logical(c);
        }
    }

private:
    char m_op;
    NodePtr m_a, m_b;
};

class IifNode : public ExprNode {
public:
    // makeFunction has checked that both branches have the same type, so that of the first serves
    // for the node. The width covers the longer branch, because the choice can change with each
    // record.
    IifNode(NodePtr cond, NodePtr a, NodePtr b)
        : ExprNode(a->type(), std::max(a->width(), b->width())), m_cond(std::move(cond)),
          m_a(std::move(a)), m_b(std::move(b)) {}
    // Even a constant condition is not enough: the unchosen branch has to be constant too.
    bool isConstant() const override {
        return m_cond->isConstant() && m_a->isConstant() && m_b->isConstant();
    }
    std::string_view text(const EvalContext& c) override {
        // The chosen branch alone is evaluated, and its view is passed on without a copy.
        return m_cond->logical(c) ? m_a->text(c) : m_b->text(c);
    }
    double number(const EvalContext& c) override {
        return m_cond->logical(c) ? m_a->number(c) : m_b->number(c);
    }
    bool logical(const EvalContext& c) override {
        return m_cond->logical(c) ? m_a->logical(c) : m_b->logical(c);
    }

private:
    NodePtr m_cond, m_a, m_b;
};

// --- parser -----------------------------------------------------------------

enum class Tok {
    End, Ident, Number, String, LParen, RParen, Comma, Plus, Minus, Star, Slash, Power,
    Eq, Ne, Lt, Gt, Le, Ge, Dollar, And, Or, Not, True, False, Arrow
};

// pos is the byte offset of the token's start, counted from 0. A freshly made Token stands for the
// end of the source.
struct Token {
    Tok kind = Tok::End;
    std::size_t pos = 0;
    std::string text;  // identifier (upper case) or text literal (Windows-1252)
    double number = 0.0;
};

// Thrown by fail() and caught in DbExpression::Parse. It has no standard base class, so a handler
// for std::exception would not catch it.
struct ParseError {
    DbError code;
    std::string message;
};

// One method per precedence level, from loosest to tightest: .OR., .AND., .NOT., comparison, sum,
// product, power, sign, operand. Each starts with m_tok on its first token and returns with m_tok
// on the first one it did not use. The source and the field list are views that have to last until
// parsing ends; the nodes copy what they need from them.
class Parser {
public:
    Parser(std::string_view src, std::span<const DbFieldInfo> fields) : m_src(src), m_fields(fields) {
        next();
    }

    NodePtr parseAll() {
        NodePtr n = parseOr();
        // parseOr stops at the first token it cannot use. Without this test the rest of a source
        // such as "A B" would be dropped silently.
        if (m_tok.kind != Tok::End) fail("unerwartetes Zeichen");
        return n;
    }

private:
    // The position is that of the current token, counted from 1. next() sets it before it scans,
    // so an error inside a token points to the token's start.
    [[noreturn]] void fail(std::string_view what, DbError code = DbError::Expression) const {
        throw ParseError{code, text::Format("%s an Position %d in \"%s\"", what,
                                            static_cast<int>(m_tok.pos + 1), m_src)};
    }

    static bool IsIdentStart(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    }
    static bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
    static char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

    void next() {
        std::size_t& i = m_pos;
        while (i < m_src.size() && (m_src[i] == ' ' || m_src[i] == '\t')) ++i;
        // The fresh token has kind End, so returning at the end of the source needs no further
        // step, and repeated calls there keep giving End.
        m_tok = Token{};
        m_tok.pos = i;
        if (i >= m_src.size()) return;
        // The parser and the tree it builds recurse once per nesting level
        // and operator: a bounded token count keeps both within the stack.
        if (++m_tokens > kMaxTokens) fail("Ausdruck zu lang");
        const char c = m_src[i];
        auto single = [&](Tok k, std::size_t len = 1) {
            m_tok.kind = k;
            i += len;
        };
        // Identifiers are stored in capitals, which makes function names independent of case;
        // makeFunction compares with capitals only.
        if (IsIdentStart(c)) {
            std::size_t j = i;
            while (j < m_src.size() && IsIdentChar(m_src[j])) m_tok.text += Upper(m_src[j++]);
            m_tok.kind = Tok::Ident;
            i = j;
            return;
        }
        // A point followed by a digit starts a number such as ".5". This test has to come before
        // the one for words like .AND., which start with a point too.
        if ((c >= '0' && c <= '9') ||
            (c == '.' && i + 1 < m_src.size() && m_src[i + 1] >= '0' && m_src[i + 1] <= '9')) {
            std::size_t j = i;
            while (j < m_src.size() && ((m_src[j] >= '0' && m_src[j] <= '9') || m_src[j] == '.'))
                ++j;
            m_tok.kind = Tok::Number;
            m_tok.number = ParseDbNumber(m_src.data() + i, j - i);
            i = j;
            return;
        }
        if (c == '.') {
            // .AND. .OR. .NOT. .T. .F. .Y. .N.
            std::size_t j = i + 1;
            std::string word;
            while (j < m_src.size() && IsIdentStart(m_src[j])) word += Upper(m_src[j++]);
            // The closing point is required: ".T" without it is an error, not a field name.
            if (j >= m_src.size() || m_src[j] != '.') fail("unbekannter Operator");
            ++j;
            if (word == "AND") m_tok.kind = Tok::And;
            else if (word == "OR") m_tok.kind = Tok::Or;
            else if (word == "NOT") m_tok.kind = Tok::Not;
            else if (word == "T" || word == "Y") m_tok.kind = Tok::True;
            else if (word == "F" || word == "N") m_tok.kind = Tok::False;
            else fail("unbekannter Operator");
            i = j;
            return;
        }
        // There is no escape character: the text runs to the first closing mark. A bracket text
        // ends at "]", so quotes may stand inside it.
        if (c == '\'' || c == '"' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const auto end = m_src.find(close, i + 1);
            if (end == std::string_view::npos) fail("Text ohne Ende");
            std::string bytes;
            char32_t bad = 0;
            // The source is UTF-8, the record Windows-1252. Converting here also makes the
            // literal's width a count of record bytes: "ä" takes one byte, not two.
            if (!text::TryUtf8ToCp1252(m_src.substr(i + 1, end - i - 1), bytes, &bad))
                fail("Zeichen ohne Windows-1252-Entsprechung");
            m_tok.kind = Tok::String;
            m_tok.text = std::move(bytes);
            i = end + 1;
            return;
        }
        // The next character decides between one- and two-character operators. At the end of the
        // source it is '\0', which matches none of them.
        const char d = i + 1 < m_src.size() ? m_src[i + 1] : '\0';
        switch (c) {
            case '(': return single(Tok::LParen);
            case ')': return single(Tok::RParen);
            case ',': return single(Tok::Comma);
            case '+': return single(Tok::Plus);
            case '-': return d == '>' ? single(Tok::Arrow, 2) : single(Tok::Minus);
            case '*': return d == '*' ? single(Tok::Power, 2) : single(Tok::Star);
            case '/': return single(Tok::Slash);
            case '^': return single(Tok::Power);
            case '=': return d == '=' ? single(Tok::Eq, 2) : single(Tok::Eq);
            case '#': return single(Tok::Ne);
            case '$': return single(Tok::Dollar);
            case '!': return d == '=' ? single(Tok::Ne, 2) : single(Tok::Not);
            case '<':
                if (d == '>') return single(Tok::Ne, 2);
                if (d == '=') return single(Tok::Le, 2);
                return single(Tok::Lt);
            case '>': return d == '=' ? single(Tok::Ge, 2) : single(Tok::Gt);
            default: fail("unbekanntes Zeichen");
        }
    }

    // Moves on only after a match, so a caller can try one kind of token after another.
    bool accept(Tok k) {
        if (m_tok.kind != k) return false;
        next();
        return true;
    }
    void expect(Tok k, std::string_view what) {
        if (!accept(k)) fail(what);
    }

    // Called after the operands have been parsed, so the position in the message is that of the
    // token behind them.
    void requireType(const NodePtr& n, DbType t) const {
        if (n->type() != t) fail("falscher Typ", DbError::ExpressionType);
    }
    // Dates count as numeric because their nodes evaluate to day numbers.
    static bool IsNumeric(const NodePtr& n) {
        return n->type() == DbType::Number || n->type() == DbType::Date;
    }

    // The loop makes the operator group from the left: a .OR. b .OR. c becomes (a .OR. b) .OR. c.
    // The operand types are checked only once an operator is present, so a lone operand of another
    // type passes through unchanged.
    NodePtr parseOr() {
        NodePtr a = parseAnd();
        while (m_tok.kind == Tok::Or) {
            next();
            NodePtr b = parseAnd();
            requireType(a, DbType::Logical);
            requireType(b, DbType::Logical);
            a = std::make_unique<LogicNode>('|', std::move(a), std::move(b));
        }
        return a;
    }

    NodePtr parseAnd() {
        NodePtr a = parseNot();
        while (m_tok.kind == Tok::And) {
            next();
            NodePtr b = parseNot();
            requireType(a, DbType::Logical);
            requireType(b, DbType::Logical);
            a = std::make_unique<LogicNode>('&', std::move(a), std::move(b));
        }
        return a;
    }

    // Calls itself, so .NOT. may be repeated. It stands above the comparison: .NOT. A = B negates
    // the result of A = B, not A.
    NodePtr parseNot() {
        if (accept(Tok::Not)) {
            NodePtr a = parseNot();
            requireType(a, DbType::Logical);
            return std::make_unique<LogicNode>('!', std::move(a), nullptr);
        }
        return parseRel();
    }

    // Takes at most one comparison. In A = B = C the second "=" is left over and ends in an error,
    // unless parentheses group the first pair.
    NodePtr parseRel() {
        NodePtr a = parseAdd();
        Rel rel;
        switch (m_tok.kind) {
            case Tok::Eq: rel = Rel::Eq; break;
            case Tok::Ne: rel = Rel::Ne; break;
            case Tok::Lt: rel = Rel::Lt; break;
            case Tok::Gt: rel = Rel::Gt; break;
            case Tok::Le: rel = Rel::Le; break;
            case Tok::Ge: rel = Rel::Ge; break;
            // "$" has its own node and accepts texts only, unlike the comparisons below.
            case Tok::Dollar: {
                next();
                NodePtr b = parseAdd();
                requireType(a, DbType::Text);
                requireType(b, DbType::Text);
                return std::make_unique<ContainsNode>(std::move(a), std::move(b));
            }
            default: return a;
        }
        next();
        NodePtr b = parseAdd();
        // Equal types fit, and a date may be compared with a plain day number.
        const bool fits = (a->type() == b->type()) || (IsNumeric(a) && IsNumeric(b));
        if (!fits) fail("Vergleich verschiedener Typen", DbError::ExpressionType);
        return std::make_unique<CompareNode>(rel, std::move(a), std::move(b));
    }

    // The operand types choose the meaning: two texts are joined, two numeric values are
    // calculated. The check runs at each step, so a text joined with a number fails until STR
    // makes a text of it.
    NodePtr parseAdd() {
        NodePtr a = parseMul();
        while (m_tok.kind == Tok::Plus || m_tok.kind == Tok::Minus) {
            const bool plus = m_tok.kind == Tok::Plus;
            next();
            NodePtr b = parseMul();
            if (a->type() == DbType::Text && b->type() == DbType::Text) {
                a = std::make_unique<ConcatNode>(std::move(a), std::move(b), !plus);
            } else if (IsNumeric(a) && IsNumeric(b)) {
                // A date plus or minus a number of days stays a date, and so does a number plus a
                // date. Two dates subtracted give a number, the days between them.
                DbType t = DbType::Number;
                if (a->type() == DbType::Date && b->type() == DbType::Number) t = DbType::Date;
                if (plus && a->type() == DbType::Number && b->type() == DbType::Date)
                    t = DbType::Date;
                a = std::make_unique<ArithNode>(t, plus ? '+' : '-', std::move(a), std::move(b));
            } else {
                fail("falscher Typ", DbError::ExpressionType);
            }
        }
        return a;
    }

    // Dates are refused here; they can take part in sums and comparisons, but not in products.
    NodePtr parseMul() {
        NodePtr a = parsePow();
        while (m_tok.kind == Tok::Star || m_tok.kind == Tok::Slash) {
            const char op = m_tok.kind == Tok::Star ? '*' : '/';
            next();
            NodePtr b = parsePow();
            requireType(a, DbType::Number);
            requireType(b, DbType::Number);
            a = std::make_unique<ArithNode>(DbType::Number, op, std::move(a), std::move(b));
        }
        return a;
    }

    // The right operand is parsed by the same method, so powers group from the right: 2^3^2 is 2^9
    // = 512. The left one comes from parseUnary, so a sign binds tighter than the power: -2^2 is
    // (-2)^2 = 4.
    NodePtr parsePow() {
        NodePtr a = parseUnary();
        if (m_tok.kind == Tok::Power) {
            next();
            NodePtr b = parsePow();
            requireType(a, DbType::Number);
            requireType(b, DbType::Number);
            return std::make_unique<ArithNode>(DbType::Number, '^', std::move(a), std::move(b));
        }
        return a;
    }

    NodePtr parseUnary() {
        if (accept(Tok::Minus)) {
            NodePtr a = parseUnary();
            requireType(a, DbType::Number);
            return std::make_unique<ArithNode>(DbType::Number, 'n', std::move(a), nullptr);
        }
        // A plus sign needs no node; its operand is checked and returned as it is.
        if (accept(Tok::Plus)) {
            NodePtr a = parseUnary();
            requireType(a, DbType::Number);
            return a;
        }
        return parsePrimary();
    }

    NodePtr parsePrimary() {
        switch (m_tok.kind) {
            case Tok::Number: {
                const double v = m_tok.number;
                next();
                return std::make_unique<NumberLiteral>(v);
            }
            case Tok::String: {
                // Taken out before next(), which replaces m_tok and would lose the text.
                std::string bytes = std::move(m_tok.text);
                next();
                return std::make_unique<TextLiteral>(std::move(bytes));
            }
            case Tok::True: next(); return std::make_unique<LogicalLiteral>(true);
            case Tok::False: next(); return std::make_unique<LogicalLiteral>(false);
            // Starts again at the loosest level, so parentheses may hold a whole expression. They
            // leave no node of their own.
            case Tok::LParen: {
                next();
                NodePtr n = parseOr();
                expect(Tok::RParen, "')' erwartet");
                return n;
            }
            case Tok::Ident: {
                std::string name = m_tok.text;
                next();
                // The parenthesis alone tells a function from a field, so a field may bear a
                // function's name: LEFT is looked up as a field, LEFT(...) as a function.
                if (m_tok.kind == Tok::LParen) {
                    next();
                    std::vector<NodePtr> args;
                    if (m_tok.kind != Tok::RParen) {
                        args.push_back(parseOr());
                        while (accept(Tok::Comma)) args.push_back(parseOr());
                    }
                    expect(Tok::RParen, "')' erwartet");
                    return makeFunction(name, std::move(args));
                }
                if (accept(Tok::Arrow)) {
                    // ALIAS->FIELD: the alias is the table itself.
                    if (m_tok.kind != Tok::Ident) fail("Feldname erwartet");
                    name = m_tok.text;
                    next();
                }
                // With an alias, name now holds the part behind the arrow; the alias itself is not
                // compared with anything.
                return makeField(name);
            }
            case Tok::End: fail("Ausdruck unvollständig");
            default: fail("unerwartetes Zeichen");
        }
    }

    // The first field whose name matches without regard to case is taken. Its position and length
    // are copied into the node, so the expression fits only records with this same layout.
    NodePtr makeField(const std::string& name) const {
        for (const DbFieldInfo& f : m_fields) {
            if (text::EqualsNoCase(f.name, name)) {
                DbType t;
                switch (f.type) {
                    case 'C': t = DbType::Text; break;
                    case 'N':
                    case 'F': t = DbType::Number; break;
                    case 'D': t = DbType::Date; break;
                    case 'L': t = DbType::Logical; break;
                    // Types without a fixed value in the record are refused while parsing, so
                    // evaluation never meets them.
                    default: fail("Memofeld im Ausdruck", DbError::ExpressionType);
                }
                return std::make_unique<FieldNode>(t, f.offset, static_cast<std::size_t>(f.length),
                                                   f.decimals);
            }
        }
        fail(text::Format("unbekanntes Feld %s", name), DbError::FieldName);
    }

    // Evaluates the subtree at once, so an argument may also be a calculation such as 2*5.
    double constantNumber(const NodePtr& n) const {
        if (n->type() != DbType::Number || !n->isConstant())
            fail("konstante Zahl erwartet", DbError::ExpressionType);
        // A constant subtree does not look at the record, so a single blank is enough to fill the
        // context.
        static const std::uint8_t kEmpty[1] = {' '};
        return n->number(EvalContext{kEmpty, 0});
    }

    // A constant argument taken as a whole number (width, count, start). NaN
    // or a value beyond 32 bits comes from a damaged or foreign expression
    // (an index tag's, say) and is refused before any conversion.
    long constantWhole(const NodePtr& n) const {
        const double v = constantNumber(n);
        if (!std::isfinite(v) || v <= -2147483648.0 || v >= 2147483648.0)
            fail("Zahl außerhalb des Bereichs", DbError::Expression);
        // The fraction is dropped: 3.9 counts as 3. The range test before it makes the conversion
        // defined even where long has 32 bits.
        return static_cast<long>(v);
    }

    // Both bounds are inclusive. It has to run before args is indexed.
    void arity(const std::vector<NodePtr>& args, std::size_t lo, std::size_t hi) const {
        if (args.size() < lo || args.size() > hi) fail("falsche Zahl von Argumenten");
    }

    // name arrives in capitals and args already parsed. Each branch checks the count first, then
    // the types, and moves the arguments into the node last, as the widths are still read from
    // them before that.
    NodePtr makeFunction(const std::string& name, std::vector<NodePtr> args) const {
        if (name == "STR") {
            arity(args, 1, 3);
            requireType(args[0], DbType::Number);
            long width = 10;
            long decimals = 0;
            if (args.size() >= 2) width = constantWhole(args[1]);
            if (args.size() >= 3) decimals = constantWhole(args[2]);
            // The width becomes the size of the node's buffer, so it is limited before the node is
            // built.
            if (width < 1 || width > 255) fail("ungültige Breite");
            if (decimals < 0) decimals = 0;
            // Leaves room for one digit and the point: STR(x, 5, 7) gets 3 decimals. With width 1
            // the difference is negative and max() makes it 0.
            if (decimals > 0 && decimals >= width) decimals = std::max(0L, width - 2);
            return std::make_unique<StrNode>(std::move(args[0]), static_cast<int>(width), static_cast<int>(decimals));
        }
        if (name == "LEFT" || name == "RIGHT") {
            arity(args, 2, 2);
            requireType(args[0], DbType::Text);
            // A negative count becomes 0 before the conversion to an unsigned type, where it would
            // turn into a huge number.
            const auto count = static_cast<std::size_t>(std::max(0L, constantWhole(args[1])));
            return std::make_unique<SubstrNode>(std::move(args[0]), 0, count, name == "RIGHT");
        }
        if (name == "SUBSTR") {
            arity(args, 2, 3);
            requireType(args[0], DbType::Text);
            // Positions in the source count from 1, in the node from 0. constantWhole refuses
            // -2147483648, so subtracting 1 cannot overflow a 32-bit long.
            const long start = constantWhole(args[1]) - 1;
            // Without a third argument the text runs to its end: for a width of 10, SUBSTR(s, 4)
            // has start 3 and count 7. A start past the width gives count 0, which avoids an
            // unsigned underflow.
            std::size_t count = args[0]->width();
            if (args.size() == 3)
                count = static_cast<std::size_t>(std::max(0L, constantWhole(args[2])));
            else if (start > 0)
                count = args[0]->width() > static_cast<std::size_t>(start)
                            ? args[0]->width() - static_cast<std::size_t>(start)
                            : 0;
            return std::make_unique<SubstrNode>(std::move(args[0]), start, count, false);
        }
        if (name == "TRIM" || name == "RTRIM" || name == "LTRIM" || name == "ALLTRIM") {
            arity(args, 1, 1);
            requireType(args[0], DbType::Text);
            const bool left = name == "LTRIM" || name == "ALLTRIM";
            // TRIM and RTRIM cut on the right only, LTRIM on the left only, ALLTRIM on both sides.
            const bool right = name != "LTRIM";
            return std::make_unique<TrimNode>(std::move(args[0]), left, right);
        }
        if (name == "UPPER" || name == "LOWER") {
            arity(args, 1, 1);
            requireType(args[0], DbType::Text);
            return std::make_unique<CaseNode>(std::move(args[0]), name == "UPPER");
        }
        if (name == "VAL") {
            arity(args, 1, 1);
            requireType(args[0], DbType::Text);
            return std::make_unique<ValNode>(std::move(args[0]));
        }
        if (name == "DTOS") {
            arity(args, 1, 1);
            requireType(args[0], DbType::Date);
            return std::make_unique<DtosNode>(std::move(args[0]));
        }
        if (name == "ABS" || name == "INT") {
            arity(args, 1, 1);
            requireType(args[0], DbType::Number);
            return std::make_unique<AbsIntNode>(std::move(args[0]), name == "ABS");
        }
        if (name == "RECNO") {
            arity(args, 0, 0);
            return std::make_unique<RecnoNode>();
        }
        if (name == "DELETED") {
            arity(args, 0, 0);
            return std::make_unique<DeletedNode>();
        }
        if (name == "IIF") {
            arity(args, 3, 3);
            requireType(args[0], DbType::Logical);
            // The node has a single type for both branches, so even a date beside a number is
            // refused.
            if (args[1]->type() != args[2]->type()) fail("falscher Typ", DbError::ExpressionType);
            return std::make_unique<IifNode>(std::move(args[0]), std::move(args[1]),
                                             std::move(args[2]));
        }
        fail(text::Format("unbekannte Funktion %s", name));
    }

    std::string_view m_src;
    std::span<const DbFieldInfo> m_fields;
    static constexpr std::size_t kMaxTokens = 2000;
    // Counts over the whole source, not per nesting level; the end of the source is not counted.
    std::size_t m_tokens = 0;
    // Points behind the current token, while m_tok.pos points to its start.
    std::size_t m_pos = 0;
    Token m_tok;
};

}  // namespace
}  // namespace detail

// Returns null on a parse error, with the code and message filled in where the caller passed
// pointers. On success the code is set to 0 and the message is left untouched. Only ParseError is
// caught; a failed allocation, for instance, passes on to the caller.
std::unique_ptr<DbExpression> DbExpression::Parse(std::string_view source,
                                                  std::span<const DbFieldInfo> fields,
                                                  int* errorCode, std::string* message) {
    try {
        detail::Parser parser(source, fields);
        auto expr = std::unique_ptr<DbExpression>(new DbExpression());
        expr->m_root = parser.parseAll();
        expr->m_type = expr->m_root->type();
        expr->m_width = expr->m_root->width();
        expr->m_source = std::string(source);
        if (errorCode) *errorCode = 0;
        return expr;
    } catch (const detail::ParseError& e) {
        if (errorCode) *errorCode = static_cast<int>(e.code);
        if (message) *message = e.message;
        return nullptr;
    }
}

// Defined here because deleting the tree needs the complete node class, which this file defines.
DbExpression::~DbExpression() = default;

// The view may point into the record, a literal or a node's buffer. Copy it if it has to outlast a
// change of the record, the next evaluation or the expression itself.
std::string_view DbExpression::evalText(const std::uint8_t* record, std::uint32_t recno) const {
    return m_root->text(detail::EvalContext{record, recno});
}

// For an expression of type Date this is the day number.
double DbExpression::evalNumber(const std::uint8_t* record, std::uint32_t recno) const {
    return m_root->number(detail::EvalContext{record, recno});
}

bool DbExpression::evalLogical(const std::uint8_t* record, std::uint32_t recno) const {
    return m_root->logical(detail::EvalContext{record, recno});
}

// Picks a delimiter the text does not contain, in the order ', " and [. A text that contains all
// three closing marks is split and joined with plus: a'b"c]d becomes ([a'b"c]+']d'). An empty text
// gives ''.
std::string QuoteText(std::string_view utf8) {
    static constexpr char kOpen[3] = {'\'', '"', '['};
    static constexpr char kClose[3] = {'\'', '"', ']'};
    std::vector<std::string> pieces;
    std::string current;
    // possible[d] stays true while the current piece holds no closing mark of delimiter d. At
    // least one entry is true whenever closePiece runs, so a piece is not lost.
    bool possible[3] = {true, true, true};
    auto closePiece = [&] {
        for (int d = 0; d < 3; ++d) {
            if (possible[d]) {
                pieces.push_back(std::string(1, kOpen[d]) + current + kClose[d]);
                break;
            }
        }
        current.clear();
        possible[0] = possible[1] = possible[2] = true;
    };
    // Going byte by byte does not split characters wrongly: in UTF-8 the bytes of a multi-byte
    // character are all above the ASCII delimiters.
    for (const char c : utf8) {
        bool still[3];
        bool any = false;
        for (int d = 0; d < 3; ++d) {
            still[d] = possible[d] && c != kClose[d];
            any = any || still[d];
        }
        if (!any) {
            closePiece();
            // The character that fitted no delimiter opens the new piece. It can be the closing
            // mark of just one of them, so the other two remain.
            for (int d = 0; d < 3; ++d) still[d] = c != kClose[d];
        }
        for (int d = 0; d < 3; ++d) possible[d] = still[d];
        current += c;
    }
    closePiece();
    if (pieces.size() == 1) return pieces.front();
    // The parentheses keep the sum a single operand, whatever operator the caller writes beside
    // it.
    std::string out = "(";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '+';
        out += pieces[i];
    }
    out += ')';
    return out;
}

}  // namespace kestrel::dbase
