/*
 * Forwards reads and writes to the field object that each column points to, and gives a neutral
 * answer when there is none. A column registers with its owner as it is built, gets its field by
 * name in Bind, and from then on uses it only while the table is open. Reads through an unbound
 * column give 0 or empty, writes give the NotOpen code.
 */
#include "foundation/tables/Columns.h"

#include "foundation/tables/TableObject.h"
#include "platform/dbase/DbError.h"
#include "platform/text/Cp1252.h"

#include <cmath>

namespace kestrel {

CColumn::CColumn(CTableObject& owner, std::string_view name, ColumnKind kind)
    : m_name(name), m_kind(kind) {
    owner.RegisterColumn(*this);
}

// The copy takes the field pointer as it stands, so a later Bind or Unbind of the original does
// not reach it.
CColumn::CColumn(const CColumn& other) : m_name(other.m_name), m_kind(other.m_kind), m_pField(other.m_pField) {}

bool CColumn::IsBound() const noexcept { return m_pField && m_pField->table().isOpen(); }

int CColumn::NotBound() const { return static_cast<int>(dbase::DbError::NotOpen); }

std::size_t CColumn::Length() const { return IsBound() ? m_pField->contentLength() : 0; }

std::string_view CColumn::Contents() const { return IsBound() ? m_pField->raw() : std::string_view(); }

std::string CColumn::Text() const { return IsBound() ? m_pField->text() : std::string(); }

int CColumn::AsInt() const {
    const long v = AsLong();
    // Where long is wider than 32 bits, a value outside int gives 0 instead of being cut:
    // 3000000000 reads as 0.
    if (v > 2147483647L || v < -2147483647L - 1) return 0;
    return static_cast<int>(v);
}

long CColumn::AsLong() const { return IsBound() ? m_pField->asLong() : 0; }

double CColumn::AsDouble() const { return IsBound() ? m_pField->asDouble() : 0.0; }

int CColumn::Assign(std::string_view utf8) { return IsBound() ? m_pField->assign(utf8) : NotBound(); }

int CColumn::AssignDouble(double value) { return IsBound() ? m_pField->assignDouble(value) : NotBound(); }

int CColumn::AssignLong(long value) { return IsBound() ? m_pField->assignLong(value) : NotBound(); }

int CColumn::AssignBool(bool value) { return IsBound() ? m_pField->assignBool(value) : NotBound(); }

int CColumn::AssignField(const CColumn& source) {
    if (!IsBound() || !source.IsBound()) return NotBound();
    return m_pField->assignField(*source.m_pField);
}

bool CColumn::Bind(dbase::DbTable& table) {
    // A failed lookup stores null, so a column bound before does not keep its old field.
    m_pField = table.field(m_name);
    return m_pField != nullptr;
}

bool CBoolCol::IsTrue() const {
    const std::string_view c = Contents();
    return !c.empty() && c[0] == 'T';
}

CMemoCol CMemoCol::AssignText(std::string_view utf8) {
    Assign(utf8);
    return *this;
}

int CMemoCol::AssignBytes(std::string_view bytes) {
    return Field() && IsBound() ? Field()->assignBytes(bytes) : static_cast<int>(dbase::DbError::NotOpen);
}

std::string FieldText(const CColumn& column) {
    std::string_view bytes = column.Contents();
    // The cut comes before the trimming, so blanks ahead of the zero byte go too.
    if (const auto zero = bytes.find('\0'); zero != std::string_view::npos) bytes = bytes.substr(0, zero);
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    return text::Cp1252ToUtf8(bytes);
}

void FieldAssign(CColumn& column, std::string_view utf8) { column.Assign(utf8); }

}  // namespace kestrel
