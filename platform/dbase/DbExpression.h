#pragma once
// dBase expressions for tag keys, filters and sorts.
//
// An expression is parsed once against a table's fields and then evaluated on
// raw records (the deletion flag followed by the fields, as stored). Texts are
// Windows-1252 bytes while they are evaluated, as in the file: literals of the
// expression, given in UTF-8, are converted when it is parsed.
//
// Supported: field names in any case (also ALIAS->FIELD); numbers; texts in
// '...', "..." or [...]; .T. .F. .Y. .N.; + - * / ** ^ and unary minus;
// = <> # != < > <= >= $ (contained in); .AND. .OR. .NOT. (also !); parentheses;
// the functions STR(n[,w[,d]]), LEFT, RIGHT, SUBSTR, TRIM, RTRIM, LTRIM,
// ALLTRIM, UPPER, LOWER, VAL, DTOS, RECNO(), DELETED(), IIF.
//
// Text comparison is dBase's with exact comparison off: the left side is
// compared over the length of the right side (blank-padded when shorter), so
// trailing blanks do not matter and a shorter right side matches as a prefix.
// Bytes compare unsigned, as the index keys do.

#include "platform/dbase/DbSchema.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kestrel::dbase {

enum class DbType : char { Text = 'C', Number = 'N', Date = 'D', Logical = 'L' };

namespace detail {
class ExprNode;
}

class DbExpression {
public:
    // Parses source against the fields. On failure: nullptr, *errorCode set to
    // a DbError value and *message to a description with the position.
    static std::unique_ptr<DbExpression> Parse(std::string_view source,
                                               std::span<const DbFieldInfo> fields,
                                               int* errorCode = nullptr,
                                               std::string* message = nullptr);
    ~DbExpression();
    DbExpression(const DbExpression&) = delete;
    DbExpression& operator=(const DbExpression&) = delete;

    DbType type() const noexcept { return m_type; }
    // Largest width of a text result (the key length of a character tag).
    std::size_t width() const noexcept { return m_width; }
    const std::string& source() const noexcept { return m_source; }

    // Evaluation on a raw record. A text result stays valid until the next
    // evaluation of this expression. Results of another type than the
    // expression's are converted loosely (a text gives 0 as a number).
    std::string_view evalText(const std::uint8_t* record, std::uint32_t recno) const;
    double evalNumber(const std::uint8_t* record, std::uint32_t recno) const;
    bool evalLogical(const std::uint8_t* record, std::uint32_t recno) const;

private:
    DbExpression() = default;
    std::unique_ptr<detail::ExprNode> m_root;
    DbType m_type = DbType::Logical;
    std::size_t m_width = 0;
    std::string m_source;
};

// A dBase text literal for a UTF-8 value, safe to paste into an expression:
// 'text' when the text has no apostrophe, else "text", else [text]; a text
// holding all three delimiters becomes a parenthesised sum of literals. The
// value can never end the literal early or add to the expression.
std::string QuoteText(std::string_view utf8);

}  // namespace kestrel::dbase
