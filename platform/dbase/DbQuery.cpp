/*
 * Moves through a table's records under an optional filter and an optional sort expression.
 * Without a sort, top, bottom and skip pass the filter on to the table's own matching moves. With
 * one, buildSorted scans the table into m_result, a list of record numbers in key order, and
 * goSorted takes the table to the entry at m_pos. top and bottom build the list anew, while skip
 * goes on using the one it finds. A new filter or sort empties the list and sets m_pos to -1,
 * which makes the next sorted skip build it again.
 */
#include "platform/dbase/DbQuery.h"

#include "platform/dbase/DbNumber.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace kestrel::dbase {

// Only a pointer is kept, so the table must outlive the query.
DbQuery::DbQuery(DbTable& table) : m_table(&table) {}
DbQuery::~DbQuery() = default;

// A blank expression removes the one in out. On failure out keeps its previous expression and the
// table's error code is returned; only success replaces it.
int DbQuery::parse(std::string_view expression, std::unique_ptr<DbExpression>& out, bool logical) {
    if (!m_table->isOpen()) return m_table->notOpen();
    std::size_t b = 0;
    while (b < expression.size() && expression[b] == ' ') ++b;
    if (b == expression.size()) {
        out.reset();
        return 0;
    }
    int code = 0;
    std::string message;
    auto expr = DbExpression::Parse(expression, m_table->m_header.fields, &code, &message);
    if (!expr) return m_table->fail(static_cast<DbError>(code), message);
    if (logical && expr->type() != DbType::Logical)
        return m_table->fail(DbError::ExpressionType,
                             text::Format("Filter ist nicht logisch: \"%s\"", expression));
    out = std::move(expr);
    return 0;
}

// The sorted list goes even if the expression is then refused, so the next sorted move rebuilds it
// with the filter still in force.
int DbQuery::setFilter(std::string_view expression) {
    m_result.clear();
    m_pos = -1;
    return parse(expression, m_filter, true);
}

int DbQuery::setSort(std::string_view expression) {
    m_result.clear();
    m_pos = -1;
    return parse(expression, m_sort, false);
}

DbStatus DbQuery::buildSorted() {
    DbTable& t = *m_table;
    // Runs before anything is cleared: if the flush fails, the previous list is still there.
    if (t.flushRecord() != 0) return DbStatus::Error;
    // Without an environment deleted records are skipped; '*' in a record's first byte marks them.
    const bool skipDeleted = !t.m_env || t.m_env->settings().skipDeleted;
    const DbExpression& sort = *m_sort;
    // Every key takes the same number of bytes, so key i starts at i * width in one flat buffer.
    const std::size_t width =
        sort.type() == DbType::Text ? std::max<std::size_t>(sort.width(), 1)
                                    : (sort.type() == DbType::Logical ? 1 : 8);
    std::vector<std::uint8_t> keys;
    m_result.clear();
    const bool read = t.scanRecords([&](std::uint32_t recno, const std::uint8_t* rec) {
        if (skipDeleted && rec[0] == '*') return;
        if (m_filter && !m_filter->evalLogical(rec, recno)) return;
        const std::size_t at = keys.size();
        // Filling with blanks makes shorter text compare as if padded to the full width; longer
        // text is cut to it.
        keys.resize(at + width, ' ');
        std::uint8_t* k = keys.data() + at;
        switch (sort.type()) {
            case DbType::Text: {
                const std::string_view s = sort.evalText(rec, recno);
                std::memcpy(k, s.data(), std::min(s.size(), width));
                break;
            }
            case DbType::Logical: k[0] = sort.evalLogical(rec, recno) ? 1 : 0; break;
            default: detail::EncodeSortableDouble(sort.evalNumber(rec, recno), k); break;
        }
        // Key and record number are added together, after the filters, so entry i of m_result
        // belongs to key i.
        m_result.push_back(recno);
    });
    if (!read) return t.fail(DbError::Read, t.m_path), DbStatus::Error;
    std::vector<std::uint32_t> order(m_result.size());
    std::iota(order.begin(), order.end(), 0u);
    // Sorts positions, leaving keys and record numbers in place; equal keys keep their scan order.
    // Records 1, 2, 3 with keys C, A, B give the order 1, 2, 0 and so the records 2, 3, 1.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::memcmp(keys.data() + a * width, keys.data() + b * width, width) < 0;
    });
    std::vector<std::uint32_t> sorted(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) sorted[i] = m_result[order[i]];
    m_result.swap(sorted);
    return DbStatus::Ok;
}

DbStatus DbQuery::goSorted() {
    DbTable& t = *m_table;
    // A position outside the list, as with an empty one, puts the table at its end.
    if (m_pos < 0 || m_pos >= static_cast<long>(m_result.size())) {
        if (t.flushRecord() != 0) return DbStatus::Error;
        t.setEof();
        return DbStatus::Eof;
    }
    const DbStatus st = t.go(m_result[static_cast<std::size_t>(m_pos)]);
    return st == DbStatus::NoRecord ? DbStatus::Eof : st;
}

DbStatus DbQuery::top() {
    DbTable& t = *m_table;
    if (!t.isOpen()) return t.notOpen(), DbStatus::Error;
    try {
        if (!m_sort) {
            if (t.flushRecord() != 0) return DbStatus::Error;
            return t.firstMatch(true, m_filter.get());
        }
        if (buildSorted() != DbStatus::Ok) return DbStatus::Error;
        m_pos = 0;
        return goSorted();
    } catch (const detail::IndexDamaged& e) {
        t.damaged(e);
        return DbStatus::Error;
    }
}

DbStatus DbQuery::bottom() {
    DbTable& t = *m_table;
    if (!t.isOpen()) return t.notOpen(), DbStatus::Error;
    try {
        if (!m_sort) {
            if (t.flushRecord() != 0) return DbStatus::Error;
            const DbStatus st = t.firstMatch(false, m_filter.get());
            return st;
        }
        if (buildSorted() != DbStatus::Ok) return DbStatus::Error;
        // An empty list gives -1 here, which goSorted reports as Eof.
        m_pos = static_cast<long>(m_result.size()) - 1;
        return goSorted();
    } catch (const detail::IndexDamaged& e) {
        t.damaged(e);
        return DbStatus::Error;
    }
}

DbStatus DbQuery::skip(long n) {
    DbTable& t = *m_table;
    if (!t.isOpen()) return t.notOpen(), DbStatus::Error;
    try {
        if (!m_sort) return t.stepMatching(n, m_filter.get());
        if (m_pos < 0 && m_result.empty()) {
            // not walked yet: start as top() does
            if (buildSorted() != DbStatus::Ok) return DbStatus::Error;
            // Starts just outside the list on the side the move comes from: with five records
            // skip(1) lands on 0 and skip(-1) on 4.
            m_pos = n > 0 ? -1 : static_cast<long>(m_result.size());
        }
        const long size = static_cast<long>(m_result.size());
        const long target = m_pos + n;
        if (target >= size) {
            // Parks one past the last entry, so a following skip(-1) returns to the last record.
            m_pos = size;
            return goSorted();
        }
        if (target < 0) {
            // Moving before the start stays on the first record and reports Bof; with an empty
            // list goSorted's Eof is returned instead.
            m_pos = 0;
            const DbStatus st = goSorted();
            if (st != DbStatus::Ok) return st;
            t.m_bof = true;
            return DbStatus::Bof;
        }
        m_pos = target;
        return goSorted();
    } catch (const detail::IndexDamaged& e) {
        t.damaged(e);
        return DbStatus::Error;
    }
}

}  // namespace kestrel::dbase
