#pragma once
// A query over one table: a filter and a sort, walked with top/skip.
//
// Without a sort the result follows the table's selected tag (or the record
// numbers) and is evaluated as it is walked, so the first match is found
// without reading the rest. With a sort, top() evaluates the filter over the
// whole table once and orders the matches by the sort key (equal keys by
// record number); later changes to the table show at the next top().
// Deleted records are never part of the result. The walk moves the table's
// current record.

#include "platform/dbase/DbExpression.h"
#include "platform/dbase/DbTable.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace kestrel::dbase {

class DbQuery {
public:
    explicit DbQuery(DbTable& table);
    ~DbQuery();
    DbQuery(const DbQuery&) = delete;
    DbQuery& operator=(const DbQuery&) = delete;

    DbTable& table() const noexcept { return *m_table; }

    // A logical expression; empty: every record. 0 or a DbError value (the
    // previous filter stays when the new one does not parse).
    int setFilter(std::string_view expression);
    // Any expression; empty: the order of the table's selected tag.
    int setSort(std::string_view expression);

    DbStatus top();
    DbStatus bottom();
    DbStatus skip(long n = 1);
    bool eof() const noexcept { return m_table->eof(); }

private:
    int parse(std::string_view expression, std::unique_ptr<DbExpression>& out, bool logical);
    DbStatus buildSorted();
    DbStatus goSorted();

    DbTable* m_table;
    std::unique_ptr<DbExpression> m_filter;
    std::unique_ptr<DbExpression> m_sort;
    std::vector<std::uint32_t> m_result;
    long m_pos = -1;
};

}  // namespace kestrel::dbase
