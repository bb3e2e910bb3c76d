/*
 * Checks the dBASE expression parser and evaluator against a record held in memory, without
 * opening a table. Record lays out the fields and their bytes; its parse, test and text helpers
 * compile a source string against those fields and evaluate it on the bytes. The fixture fills one
 * such record before each test. The tests then cover comparisons, arithmetic and logic,
 * key-building functions, rejected sources, and values quoted by QuoteText for use inside a
 * filter.
 */
#include "platform/dbase/DbExpression.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/DbNumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kestrel::dbase {
namespace {

// A record of a small table: HERSTELLER C20, TYP C10, QN N12.5, BRST N2,
// HAND L1, DAT D8, TYPSOUND C10, ORT C12.
class Record {
public:
    // Byte 0 is the deletion flag, so the fields start at offset 1 and follow each other without
    // gaps: HERSTELLER at 1, TYP at 21, QN at 31, up to ORT at 64. The final offset, 76, is
    // therefore the record length, and a new record is all blanks.
    Record() {
        std::size_t offset = 1;
        auto add = [&](const char* name, char type, int len, int dec) {
            m_fields.push_back({name, type, len, dec, offset});
            offset += static_cast<std::size_t>(len);
        };
        add("HERSTELLER", 'C', 20, 0);
        add("TYP", 'C', 10, 0);
        add("QN", 'N', 12, 5);
        add("BRST", 'N', 2, 0);
        add("HAND", 'L', 1, 0);
        add("DAT", 'D', 8, 0);
        add("TYPSOUND", 'C', 10, 0);
        add("ORT", 'C', 12, 0);
        m_bytes.assign(offset, ' ');
    }
    // Numbers are formatted to the field's width and decimals first, so the value must be
    // something std::stod can read. A name that matches no field changes nothing.
    void set(const char* name, std::string_view value) {
        for (const auto& f : m_fields) {
            if (f.name != name) continue;
            std::string v(value);
            if (f.type == 'N') {
                std::string out(static_cast<std::size_t>(f.length), ' ');
                detail::FormatDbNumber(std::stod(v), f.length, f.decimals, out.data());
                v = out;
            }
            // Fills the field to its full width and cuts longer values, so the copy below cannot
            // run into the next field: "Buderus" gets 13 blanks in HERSTELLER.
            v.resize(static_cast<std::size_t>(f.length), ' ');
            std::memcpy(m_bytes.data() + f.offset, v.data(), v.size());
        }
    }
    void setDeleted(bool d) { m_bytes[0] = d ? '*' : ' '; }
    const std::vector<DbFieldInfo>& fields() const { return m_fields; }
    const std::uint8_t* data() const { return m_bytes.data(); }

    // A source that does not parse fails the running test with the parser's message and yields
    // null, which test and text check before evaluating.
    std::unique_ptr<DbExpression> parse(std::string_view src) const {
        int code = 0;
        std::string message;
        auto e = DbExpression::Parse(src, m_fields, &code, &message);
        EXPECT_TRUE(e) << src << ": " << message;
        return e;
    }
    // Returns false for a source that does not parse, but an EXPECT_FALSE around it cannot pass
    // unnoticed, because parse has already recorded a failure. The 7 is the record number that
    // RECNO() reports.
    bool test(std::string_view src) const {
        auto e = parse(src);
        if (!e) return false;
        EXPECT_EQ(e->type(), DbType::Logical) << src;
        return e->evalLogical(data(), 7);
    }
    std::string text(std::string_view src) const {
        auto e = parse(src);
        return e ? std::string(e->evalText(data(), 7)) : std::string("<error>");
    }

private:
    std::vector<DbFieldInfo> m_fields;
    std::vector<std::uint8_t> m_bytes;
};

class DbExpressionTest : public ::testing::Test {
protected:
    // Runs before each test on a new Record, so a test may change it, as setDeleted does, without
    // affecting the others.
    void SetUp() override {
        r.set("HERSTELLER", "Buderus");
        r.set("TYP", "GB 112");
        r.set("QN", "24.3");
        r.set("BRST", "3");
        r.set("HAND", "T");
        r.set("DAT", "20240229");
        r.set("TYPSOUND", "G100");
        r.set("ORT", "\xd6hringen");  // Öhringen in Windows-1252
    }
    Record r;
};

TEST_F(DbExpressionTest, TextComparisonWithExactOff) {
    EXPECT_TRUE(r.test("HERSTELLER='Buderus'"));
    EXPECT_TRUE(r.test("HERSTELLER = 'Bud'"));          // shorter right side: prefix
    EXPECT_TRUE(r.test("HERSTELLER = 'Buderus     '"));  // trailing blanks do not matter
    EXPECT_FALSE(r.test("HERSTELLER = 'Buderus X'"));
    EXPECT_FALSE(r.test("'Bud' = HERSTELLER"));          // longer right side: no prefix match
    EXPECT_TRUE(r.test("hersteller <> 'Vaillant'"));
    EXPECT_TRUE(r.test("Hersteller # \"Vaillant\""));
    EXPECT_TRUE(r.test("TYPSOUND>='G100' .and. TYPSOUND<='G199'"));
    EXPECT_FALSE(r.test("TYPSOUND>'G100'"));
    // Texts compare character by character, not by the number in them: G100 sorts before G2
    // because '1' comes before '2'.
    EXPECT_TRUE(r.test("TYPSOUND<'G2'"));
    EXPECT_TRUE(r.test("'112' $ TYP"));
    EXPECT_TRUE(r.test("HERSTELLER = [Bud] .or. .F."));
}

TEST_F(DbExpressionTest, NumbersLogicAndPrecedence) {
    // Stored with five decimals and written here with six, the two still match because they are
    // compared as numbers.
    EXPECT_TRUE(r.test("Qn=24.300000"));
    EXPECT_TRUE(r.test("Qn >= 10.000000 .and. Qn <= 30.000000"));
    EXPECT_TRUE(r.test("QN > 0"));
    EXPECT_TRUE(r.test("BRST <> -1"));
    EXPECT_TRUE(r.test("Brst = 3"));
    EXPECT_TRUE(r.test("HAND=.T. .and. BRST <> -1"));
    EXPECT_TRUE(r.test("DELETED()=.F."));
    EXPECT_TRUE(r.test(".NOT. HAND = .F."));
    EXPECT_TRUE(r.test("(BRST = 2 .or. BRST = 3) .and. .not. (QN < 1)"));
    EXPECT_FALSE(r.test("BRST = 2 .or. BRST = 3 .and. QN < 1"));  // .and. binds first
    // The sign binds tighter than the power, so -2 ** 2 is (-2) * (-2) = 4 and not -4.
    EXPECT_TRUE(r.test("2 + 3 * 4 = 14 .and. -2 ** 2 = 4 .and. (2 + 3) * 4 = 20"));
    EXPECT_TRUE(r.test("RECNO() = 7"));
    r.setDeleted(true);
    EXPECT_TRUE(r.test("DELETED()"));
    EXPECT_FALSE(r.test("DELETED()=.F."));
}

TEST_F(DbExpressionTest, FunctionsBuildKeyTexts) {
    // Without a width STR gives ten characters and no decimals, here nine blanks and the digit.
    EXPECT_EQ(r.text("STR(BRST)"), "         3");
    EXPECT_EQ(r.text("STR(QN,10,1)"), "      24.3");
    // 24.300 needs six characters; a number that does not fit its width becomes asterisks instead
    // of being cut.
    EXPECT_EQ(r.text("STR(QN, 5, 3)"), "*****");
    EXPECT_EQ(r.text("STR(BRST,2,0)"), " 3");
    EXPECT_EQ(r.text("LEFT(HERSTELLER,3)+TYP"), "BudGB 112    ");
    EXPECT_EQ(r.text("TRIM(HERSTELLER)+STR(BRST,2,0)"), "Buderus 3");
    EXPECT_EQ(r.text("UPPER(LEFT(ORT,1))"), "\xd6");
    EXPECT_EQ(r.text("UPPER(TRIM(HERSTELLER))"), "BUDERUS");
    EXPECT_EQ(r.text("LOWER(TRIM(TYP))"), "gb 112");
    EXPECT_EQ(r.text("SUBSTR(TYP,4,3)"), "112");
    EXPECT_EQ(r.text("RIGHT(TRIM(TYP),3)"), "112");
    EXPECT_EQ(r.text("ALLTRIM('  x  ')"), "x");
    EXPECT_EQ(r.text("LTRIM('  x ')"), "x ");
    EXPECT_EQ(r.text("DTOS(DAT)"), "20240229");
    EXPECT_EQ(r.text("IIF(HAND, 'ja', 'no')"), "ja");
    // Minus joins two texts but moves the trailing blanks of the left one to the end, so the total
    // length stays six.
    EXPECT_EQ(r.text("'ab  ' - 'cd'"), "abcd  ");
    EXPECT_TRUE(r.test("VAL('12.5 kW') = 12.5"));
    // widths known when parsing: the key length of a character tag
    EXPECT_EQ(r.parse("LEFT(HERSTELLER,15)+TYP+STR(BRST)+STR(QN,10,1)")->width(), 45u);
    // TRIM counts with the full field width, 20 + 2 = 22, although the value above has only nine
    // characters: the width is fixed at parsing, before a record is known.
    EXPECT_EQ(r.parse("TRIM(HERSTELLER)+STR(BRST,2,0)")->width(), 22u);
    EXPECT_EQ(r.parse("qn")->type(), DbType::Number);
    EXPECT_EQ(r.parse("dat")->type(), DbType::Date);
}

// A rejected source gives a null result plus a code: FieldName for an unknown field,
// ExpressionType for an argument or operand of the wrong kind, Expression for the rest. LEFT(TYP,
// QN) counts as a type error even though QN is numeric.
TEST_F(DbExpressionTest, BadExpressionsGiveErrorCodes) {
    struct Case {
        const char* src;
        DbError code;
    };
    const Case cases[] = {
        {"HERSTELLER = ", DbError::Expression},     {"NOSUCH = 1", DbError::FieldName},
        {"HERSTELLER = 1", DbError::ExpressionType}, {"STR(HERSTELLER)", DbError::ExpressionType},
        {"FOO(1)", DbError::Expression},            {"'open", DbError::Expression},
        {"(QN > 1", DbError::Expression},           {"QN > 1 .xor. .T.", DbError::Expression},
        {"LEFT(TYP, QN)", DbError::ExpressionType},  {"QN > 1 QN", DbError::Expression},
        // constant arguments beyond what a whole number holds, or not a number at all
        {"STR(QN,10**20)", DbError::Expression},    {"STR(QN,10,10**20)", DbError::Expression},
        {"LEFT(TYP,10**30)", DbError::Expression},  {"RIGHT(TYP,-10**30)", DbError::Expression},
        {"SUBSTR(TYP,1,(-1)**0.5)", DbError::Expression}, {"SUBSTR(TYP,-10**20)", DbError::Expression},
    };
    // Nesting and chains deep enough to run the parser or the evaluation out of stack.
    std::string chain = "1";
    // Depth does not need brackets: 20000 additions in a row have to be refused just like 20000
    // opening brackets.
    for (int i = 0; i < 20000; ++i) chain += "+1";
    std::string nots;
    for (int i = 0; i < 20000; ++i) nots += ".NOT.";
    const std::string deep[] = {std::string(20000, '(') + "1" + std::string(20000, ')'), std::string(20000, '-') + "1",
                                nots + ".T.", chain, "VAKTI(" + std::string(3000, '(')};
    // Parse is called without a message here, so that argument is optional. The sources run to
    // thousands of characters, hence only their first 20 are printed on failure.
    for (const std::string& src : deep) {
        int code = 0;
        EXPECT_FALSE(DbExpression::Parse(src, r.fields(), &code)) << src.substr(0, 20);
        EXPECT_EQ(code, static_cast<int>(DbError::Expression)) << src.substr(0, 20);
    }
    for (const Case& c : cases) {
        int code = 0;
        std::string message;
        EXPECT_FALSE(DbExpression::Parse(c.src, r.fields(), &code, &message)) << c.src;
        EXPECT_EQ(code, static_cast<int>(c.code)) << c.src << ": " << message;
        EXPECT_FALSE(message.empty());
    }
}

// Two values contain both kinds of quote and a closing bracket, so none of the three delimiters
// can enclose them alone; their literals must still evaluate to the same text.
TEST_F(DbExpressionTest, QuotedValuesCannotChangeTheFilter) {
    const std::vector<std::string> names = {
        "Buderus", "O'Neil", "Say \"hi\"", "it's \"x\"", "a'b\"c]d", "]['\"", "", "Öl-Brenner",
        "x' .or. 'a'='a"};
    for (const std::string& name : names) {
        const std::string literal = QuoteText(name);
        Record rec;
        // The record holds Windows-1252, so Ö is the single byte D6 there, and the evaluated
        // literal is expected in that form too.
        std::string bytes = name == "Öl-Brenner" ? std::string("\xd6l-Brenner") : name;
        rec.set("HERSTELLER", bytes);
        // the value stands for itself: equal to the field, nothing else added
        auto e = rec.parse("HERSTELLER = " + literal + " .and. TYP = 'zzz'");
        ASSERT_TRUE(e) << literal;
        // TYP is blank in this record, so the whole condition must be false. Put between plain
        // single quotes, the last value would end its text after x and add an .or.; HERSTELLER =
        // 'x' would then match by prefix and make the result true.
        EXPECT_FALSE(e->evalLogical(rec.data(), 1)) << literal;
        EXPECT_EQ(rec.text(literal), bytes.substr(0, 20)) << literal;
        EXPECT_TRUE(rec.test("HERSTELLER = " + literal)) << literal;
    }
    // The delimiter depends on the content: double quotes when the value has a single quote,
    // square brackets when it has both kinds.
    EXPECT_EQ(QuoteText("O'Neil"), "\"O'Neil\"");
    EXPECT_EQ(QuoteText("a'b\"c"), "[a'b\"c]");
}

}  // namespace
}  // namespace kestrel::dbase
