#pragma once
// The remarks table BEMERKUN as the installer reads and writes it: a match
// code and its remark memo. The main program's own layout has further fields;
// only MATCH and BEMERKUNG (and RTFBEMERK where it exists) are addressed.
#include "platform/dbase/DbEnvironment.h"
#include "platform/dbase/DbTable.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel::ramsovik {

const std::vector<dbase::DbFieldDef>& RemarksLayout();  // MATCH C 10, BEMERKUNG M 10

class CRemarksTable {
public:
    // Opens the table, creating it in the layout above when it cannot be
    // opened; 0 or the table library's error code.
    int OpenOrCreate(dbase::DbEnvironment& env, const std::string& path);
    // Opens an existing table; 0 or the error code.
    int Open(dbase::DbEnvironment& env, const std::string& path);
    int Close();
    dbase::DbTable* table() const noexcept { return m_table.get(); }
    dbase::DbField* Match() const noexcept { return m_match; }
    dbase::DbField* Remark() const noexcept { return m_remark; }
    // The main program's RTF copy of the remark, when the table has one.
    dbase::DbField* RtfRemark() const noexcept { return m_rtf; }

private:
    int Bind(dbase::DbEnvironment& env);
    std::unique_ptr<dbase::DbTable> m_table;
    dbase::DbField* m_match = nullptr;
    dbase::DbField* m_remark = nullptr;
    dbase::DbField* m_rtf = nullptr;
};

// What a transfer writes into the dialog's log.
class IRemarksLog {
public:
    virtual ~IRemarksLog() = default;
    virtual void Log(const std::string& line) = 0;
};

struct RemarksResult {
    bool ok = true;
    std::vector<std::string> errors;
    int replaced = 0;
    int appended = 0;
};

// For every source record: the first target record (in record order) whose
// match code equals the source's, both trimmed and in lower case, gets the
// source's remark; without one a record with the lower-case code is appended.
// Then the target's indexes are rebuilt.
RemarksResult TransferRemarks(dbase::DbEnvironment& env, const std::string& source,
                              const std::string& target, IRemarksLog& log);

// Opens (or creates) the target and closes it again.
RemarksResult BuildRemarksIndex(dbase::DbEnvironment& env, const std::string& target, IRemarksLog& log);

}  // namespace kestrel::ramsovik
