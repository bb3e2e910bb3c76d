/*
 * Copies remark texts from one dBASE table to another by match code and rebuilds the target's
 * index. CRemarksTable opens a table, has Bind look up the fields once and hands out the field
 * pointers, which hold until Close. TransferRemarks scans the target into a map from code to
 * record number, then walks the source and either overwrites the mapped record or appends a new
 * one. Failures are gathered in a RemarksResult: a record that cannot be written does not stop the
 * run, a table that cannot be opened does.
 */
#include "tools/remarks/RemarksTable.h"

#include <cctype>
#include <unordered_map>

namespace kestrel::ramsovik {

using dbase::DbStatus;

const std::vector<dbase::DbFieldDef>& RemarksLayout() {
    // RTFBEMERK is not in this layout, so a table created from it has a null RtfRemark(). The two
    // names must stay the ones Bind looks up.
    static const std::vector<dbase::DbFieldDef> layout = {{"MATCH", 'C', 10, 0},
                                                          {"BEMERKUNG", 'M', 10, 0}};
    return layout;
}

int CRemarksTable::Bind(dbase::DbEnvironment& env) {
    // A missing table must not come back as 0, so DbError::Open stands in when the environment
    // holds no code of its own.
    if (!m_table || env.errorCode() != 0) {
        const int code = env.errorCode() != 0 ? env.errorCode() : static_cast<int>(dbase::DbError::Open);
        Close();
        return code;
    }
    const bool savedReport = env.settings().reportFieldNameErrors;
    env.settings().reportFieldNameErrors = false;
    m_match = m_table->field("MATCH");
    m_remark = m_table->field("BEMERKUNG");
    m_rtf = m_table->hasField("RTFBEMERK") ? m_table->field("RTFBEMERK") : nullptr;
    env.settings().reportFieldNameErrors = savedReport;
    // The errors of the single lookups are dropped and replaced by one report naming both required
    // fields, made once the caller's report setting is back.
    if (!m_match || !m_remark) {
        env.clearError();
        Close();
        return env.report(static_cast<int>(dbase::DbError::FieldName), "MATCH/BEMERKUNG");
    }
    return 0;
}

int CRemarksTable::OpenOrCreate(dbase::DbEnvironment& env, const std::string& path) {
    Close();
    // A failed open is an expected case here and leads to Create, so its report is muted for this
    // one call.
    const bool savedReport = env.settings().reportOpenErrors;
    env.settings().reportOpenErrors = false;
    env.clearError();
    m_table = dbase::DbTable::Open(env, path);
    env.settings().reportOpenErrors = savedReport;
    if (!m_table) {
        // Bind takes a code left in the environment for a failure and would close the table just
        // created.
        env.clearError();
        m_table = dbase::DbTable::Create(env, path, RemarksLayout());
    }
    return Bind(env);
}

int CRemarksTable::Open(dbase::DbEnvironment& env, const std::string& path) {
    Close();
    env.clearError();
    m_table = dbase::DbTable::Open(env, path);
    return Bind(env);
}

int CRemarksTable::Close() {
    // The field pointers come from the table and must not outlive it. The table is closed even
    // when the flush fails, and the first non-zero code is returned: flush 5 and close 0 give 5.
    m_match = m_remark = m_rtf = nullptr;
    if (!m_table) return 0;
    int rc = m_table->flush();
    const int closed = m_table->close();
    if (rc == 0) rc = closed;
    m_table.reset();
    return rc;
}

namespace {

std::string MatchKey(std::string text) {
    // Only trailing blanks go: "AB12  " ends as "ab12". For an all-blank text npos + 1 wraps to 0
    // and the whole text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void Fail(RemarksResult& result, std::string text) {
    result.ok = false;
    result.errors.push_back(std::move(text));
}

}  // namespace

RemarksResult TransferRemarks(dbase::DbEnvironment& env, const std::string& source,
                              const std::string& target, IRemarksLog& log) {
    RemarksResult result;
    CRemarksTable to;
    CRemarksTable from;
    if (const int rc = to.Open(env, target); rc != 0) {
        Fail(result, "Zieltabelle " + target + " lässt sich nicht öffnen (" + std::to_string(rc) + ")");
        return result;
    }
    if (const int rc = from.Open(env, source); rc != 0) {
        Fail(result, "Quelltabelle " + source + " lässt sich nicht öffnen (" + std::to_string(rc) + ")");
        to.Close();
        return result;
    }
    log.Log("Bemerkungen übernehmen...");
    dbase::DbTable& targetTable = *to.table();
    dbase::DbTable& sourceTable = *from.table();
    targetTable.selectTag(nullptr);
    sourceTable.selectTag(nullptr);

    // First target record per match code, in record order: one scan instead of
    // one per source record.
    std::unordered_map<std::string, std::uint32_t> firstRecord;
    for (DbStatus s = targetTable.top(); s == DbStatus::Ok; s = targetTable.skip()) {
        // emplace keeps an existing entry: with "ab12" in records 3 and 7 the map holds 3.
        firstRecord.emplace(MatchKey(to.Match()->text()), targetTable.recordNumber());
    }
    for (DbStatus s = sourceTable.top(); s == DbStatus::Ok; s = sourceTable.skip()) {
        const std::string code = MatchKey(from.Match()->text());
        // Copied before the target moves, as both tables may be the same file.
        const std::string remark(from.Remark()->raw());
        const std::uint32_t here = sourceTable.recordNumber();
        if (const auto hit = firstRecord.find(code); hit != firstRecord.end()) {
            // The chain stops at the first failure, so nothing is written unless go reached the
            // record. An RTF copy is emptied because it would still hold the old remark.
            if (targetTable.go(hit->second) != DbStatus::Ok || to.Remark()->assignBytes(remark) != 0 ||
                (to.RtfRemark() && to.RtfRemark()->assignBytes({}) != 0)) {
                Fail(result, "Bemerkung zu '" + code + "' lässt sich nicht schreiben");
            } else {
                ++result.replaced;
            }
        } else if (targetTable.startAppend() != 0 || to.Match()->assign(code) != 0 ||
                   to.Remark()->assignBytes(remark) != 0 || targetTable.append() != DbStatus::Ok) {
            Fail(result, "Bemerkung zu '" + code + "' lässt sich nicht anfügen");
        } else {
            ++result.appended;
            // A later source record with the same code now finds this one: a new code that occurs
            // twice counts one appended and one replaced, and the last remark stays.
            firstRecord.emplace(code, targetTable.recordNumber());
        }
        // The source may be the target itself: keep its position.
        if (sourceTable.recordNumber() != here) sourceTable.go(here);
    }
    log.Log("Index aufbauen...");
    if (targetTable.flush() != 0) Fail(result, "Zieltabelle lässt sich nicht schreiben");
    if (targetTable.hasIndex() && targetTable.reindex() != 0) Fail(result, "Index lässt sich nicht aufbauen");
    if (to.Close() != 0) Fail(result, "Zieltabelle lässt sich nicht schließen");
    from.Close();
    log.Log("Daten übernommen");
    return result;
}

RemarksResult BuildRemarksIndex(dbase::DbEnvironment& env, const std::string& target, IRemarksLog& log) {
    RemarksResult result;
    log.Log("Index Bemerkungen-Daten aufbauen...");
    CRemarksTable table;
    if (const int rc = table.OpenOrCreate(env, target); rc != 0) {
        Fail(result, "Tabelle " + target + " lässt sich nicht öffnen oder anlegen (" + std::to_string(rc) + ")");
        return result;
    }
    if (table.table()->hasIndex() && table.table()->reindex() != 0) Fail(result, "Index lässt sich nicht aufbauen");
    if (table.Close() != 0) Fail(result, "Tabelle lässt sich nicht schließen");
    log.Log("Index Bemerkungen-Daten aufgebaut.");
    return result;
}

}  // namespace kestrel::ramsovik
