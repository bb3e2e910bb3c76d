#pragma once
// Column objects of the table classes and the field helpers.
//
// A column is one field of a table object, named when the class is declared
// and bound to the open table's field of that name after the open. A column
// whose field the table does not have (an older file) stays unbound: it reads
// as empty or 0 and refuses writes. Reads and writes act on the table's
// current record. Texts are UTF-8 here and Windows-1252 in the file.

#include "platform/dbase/DbTable.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel {

class CTableObject;

enum class ColumnKind { Char, Numeric, Bool, Memo };

class CColumn {
public:
    // A copy refers to the same field; it does not join the owner's columns.
    CColumn(const CColumn& other);
    CColumn& operator=(const CColumn&) = delete;
    virtual ~CColumn() = default;

    const std::string& Name() const noexcept { return m_name; }
    ColumnKind Kind() const noexcept { return m_kind; }
    // Bound to a field of a table that is open.
    bool IsBound() const noexcept;
    dbase::DbField* Field() const noexcept { return m_pField; }

    // Length of the contents (a memo: of the memo text), 0 when unbound.
    std::size_t Length() const;
    // The stored bytes (Windows-1252, full width; a memo: its bytes).
    std::string_view Contents() const;
    // The contents as UTF-8, untrimmed.
    std::string Text() const;
    int AsInt() const;
    long AsLong() const;
    double AsDouble() const;

    // Store into the current record; 0 or the library's error code.
    int Assign(std::string_view utf8);
    int AssignDouble(double value);
    int AssignLong(long value);
    int AssignBool(bool value);
    // Another column's value, converted between types and widths.
    int AssignField(const CColumn& source);

    // Binding by name after the table is opened (a field the table lacks is
    // reported by the library unless that report is switched off).
    bool Bind(dbase::DbTable& table);
    void Unbind() noexcept { m_pField = nullptr; }

protected:
    CColumn(CTableObject& owner, std::string_view name, ColumnKind kind);

private:
    int NotBound() const;

    std::string m_name;
    ColumnKind m_kind;
    dbase::DbField* m_pField = nullptr;
};

// Character fields (also HERSTELL's numeric PLZPOSTFAC and PLZ, which the
// program handles as text).
class CCharCol : public CColumn {
public:
    CCharCol(CTableObject& owner, std::string_view name) : CColumn(owner, name, ColumnKind::Char) {}
};

class CNumericCol : public CColumn {
public:
    CNumericCol(CTableObject& owner, std::string_view name) : CColumn(owner, name, ColumnKind::Numeric) {}
};

// Logical fields: true only when the first character is an upper-case "T".
class CBoolCol : public CColumn {
public:
    CBoolCol(CTableObject& owner, std::string_view name) : CColumn(owner, name, ColumnKind::Bool) {}
    bool IsTrue() const;
};

class CMemoCol : public CColumn {
public:
    CMemoCol(CTableObject& owner, std::string_view name) : CColumn(owner, name, ColumnKind::Memo) {}
    CMemoCol(const CMemoCol& other) = default;
    // Stores the whole text as the memo of the current record; returns a copy
    // of the column, bound to the same field.
    CMemoCol AssignText(std::string_view utf8);
    // Any bytes (pictures).
    int AssignBytes(std::string_view bytes);
};

// The column's contents as text: trailing blanks removed, cut at the first
// zero byte; a memo column gives its text. Empty for an unbound column.
std::string FieldText(const CColumn& column);
// Stores the text into the column's field of the current record: a memo takes
// the whole text, other fields are cut or padded to their width.
void FieldAssign(CColumn& column, std::string_view utf8);

}  // namespace kestrel
