#pragma once
// The base of the seventeen table classes: the open table, its columns, the
// tag handles of the class and, for most classes, a query relation.
//
// A table class declares its columns as members (each names its field) and
// calls Construct() from its constructor: that opens the table (creating it
// from its schema when it is missing and rebuilding its production index when
// that is missing or damaged), binds columns and tags by name, selects the
// class's default tag and creates the query. The object always exists; when
// the table could not be opened it has no table, its lookups answer "not
// found" and its fillers leave their lists empty.

#include "foundation/tables/Columns.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbQuery.h"
#include "platform/dbase/DbTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CDatenbank;

// Location numbers that the table layer reports with library error -970.
inline constexpr int kLocationNoRelation = 60118;     // a relation without a table
inline constexpr int kLocationIndexCreate = 60702;    // rebuilding an index without a table
inline constexpr int kLocationIndexOpen = 60709;      // opening an index without a table

// A text padded with blanks to a width in characters (one Windows-1252 byte
// each in the table), as "%-50s" builds the keys of character tags.
std::string PadToWidth(std::string_view utf8, std::size_t width);
// The first count characters of a UTF-8 text, as "%.40s" cuts a column's
// Windows-1252 text.
std::string LeftChars(std::string_view utf8, std::size_t count);

class CTableObject {
public:
    virtual ~CTableObject();
    CTableObject(const CTableObject&) = delete;
    CTableObject& operator=(const CTableObject&) = delete;

    TableId Id() const noexcept { return m_id; }
    const TableSchema& Schema() const { return GetTableSchema(m_id); }
    CDatenbank& Datenbank() const noexcept { return m_db; }
    // The path the table was opened at (without extension).
    const std::string& Path() const noexcept { return m_path; }

    bool IsOpen() const noexcept { return m_pTable && m_pTable->isOpen(); }
    // Null when the table is not open.
    dbase::DbTable* Table() const noexcept { return IsOpen() ? m_pTable.get() : nullptr; }
    // The query relation; null for classes without one or without a table.
    dbase::DbQuery* Query() const noexcept { return IsOpen() ? m_pQuery.get() : nullptr; }
    // The open-or-create step; the library's error code, 0 on success.
    int OpenResult() const noexcept { return m_nOpenResult; }
    // True when the open had to build the production index.
    bool IndexRebuilt() const noexcept { return m_bIndexRebuilt; }

    const std::vector<CColumn*>& Columns() const noexcept { return m_columns; }
    CColumn* Column(std::string_view name) const;

    // Filter and sort of the query (empty sort: the selected tag's order); 0
    // or the library's error code. Text values go in through dbase::QuoteText.
    virtual int SetQuery(std::string_view filter, std::string_view sort = {});
    dbase::DbStatus QueryTop();
    dbase::DbStatus QuerySkip(long n = 1);

    // Movement and seeks on the table; Error (and library error -970) without a table.
    void SelectTag(dbase::DbTag* tag);
    dbase::DbTag* SelectedTag() const;
    dbase::DbStatus Top();
    dbase::DbStatus Skip(long n = 1);
    dbase::DbStatus Go(std::uint32_t recno);
    dbase::DbStatus Seek(std::string_view utf8);
    dbase::DbStatus Seek(double value);
    dbase::DbStatus SeekNext(std::string_view utf8);
    dbase::DbStatus SeekNext(double value);
    std::uint32_t RecordNumber() const noexcept { return IsOpen() ? m_pTable->recordNumber() : 0; }
    std::uint32_t RecordCount() const noexcept { return IsOpen() ? m_pTable->recordCount() : 0; }
    bool Eof() const noexcept { return !IsOpen() || m_pTable->eof(); }
    int Flush();
    // Rebuilds every tag from the records; the class's tag handles and the
    // selected tag stay valid (they are bound again to the new index).
    int Reindex();
    // Removes the records marked deleted for good; the handles stay valid as
    // with Reindex (packing builds the index anew).
    int Pack();

    // Closes the table (the object stays, without a table).
    void Close();

protected:
    CTableObject(CDatenbank& db, TableId id, bool hasRelation);
    // Opens, binds and selects the default tag; the constructor of every
    // class calls it once its columns exist.
    void Construct();

    // The class's tag handles, bound after the open; the default tag.
    virtual void BindTags() {}
    virtual dbase::DbTag* DefaultTag() const { return nullptr; }
    // Columns left unbound on purpose (fields that older files lack).
    virtual bool WantsColumn(const CColumn&) const { return true; }

    // Binds a tag handle of the class by name (a missing tag is reported and
    // leaves it null); the handle is cleared again when the table closes.
    void BindTag(dbase::DbTag*& handle, std::string_view name);
    dbase::DbStatus NotOpen() const;

private:
    friend class CColumn;
    void RegisterColumn(CColumn& column) { m_columns.push_back(&column); }
    int Open();
    int WithNewIndex(const std::function<int()>& step);

    CDatenbank& m_db;
    TableId m_id;
    bool m_bHasRelation;
    std::string m_path;
    int m_nOpenResult = 0;
    bool m_bIndexRebuilt = false;
    std::vector<CColumn*> m_columns;
    std::vector<dbase::DbTag**> m_tagHandles;
    std::unique_ptr<dbase::DbTable> m_pTable;
    std::unique_ptr<dbase::DbQuery> m_pQuery;
};

}  // namespace kestrel
