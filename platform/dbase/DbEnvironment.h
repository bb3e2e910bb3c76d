#pragma once
// The context every table is opened in: switches, the current error code and
// the hook through which errors reach the user.
//
// The library never prints. When error reports are on, every error goes to the
// report handler that the program sets (it shows them under the caption
// "CODEBASE FEHLER"); without a handler the error is only kept as the code.

#include "platform/dbase/DbError.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kestrel::dbase {

class DbTable;

struct DbSettings {
    bool autoOpenIndex = true;          // open the production .MDX with its table
    bool safety = true;                 // creating refuses to overwrite existing files
    bool reportErrors = true;           // master switch of the error reports
    bool reportOpenErrors = true;       // report a table that cannot be opened
    bool reportFieldNameErrors = true;  // report a look-up of a field the table lacks
    bool exclusive = false;             // open tables for exclusive use (advisory lock)
    bool readOnly = false;              // open tables for reading only
    bool skipDeleted = true;            // top/bottom/skip/seek pass over deleted records
    int lockWaitMs = 5000;              // shared use: how long a write waits for another writer
};

class DbEnvironment {
public:
    using ReportHandler = std::function<void(const DbErrorReport&)>;

    DbEnvironment();
    ~DbEnvironment();
    DbEnvironment(const DbEnvironment&) = delete;
    DbEnvironment& operator=(const DbEnvironment&) = delete;

    DbSettings& settings() noexcept { return m_settings; }
    const DbSettings& settings() const noexcept { return m_settings; }

    int errorCode() const noexcept { return m_errorCode; }
    void setErrorCode(int code) noexcept { m_errorCode = code; }
    void clearError() noexcept { m_errorCode = 0; }

    void setReportHandler(ReportHandler handler) { m_handler = std::move(handler); }

    // Sets the error code and, when reports are on, hands a report to the handler.
    // Returns the code. Upper layers use it for errors of their own (for example
    // -970 with a location number as detail).
    int report(int code, std::string_view detail);

    // Closes every table still open in this environment; their objects stay.
    int closeAll();

    // Internal: errors of the library itself; kinds decide which switch applies.
    enum class Kind { General, Open, FieldName };
    int fail(DbError code, std::string_view detail, Kind kind = Kind::General);

private:
    friend class DbTable;
    void attach(DbTable* table);
    void detach(DbTable* table) noexcept;

    DbSettings m_settings;
    int m_errorCode = 0;
    ReportHandler m_handler;
    std::vector<DbTable*> m_tables;
};

}  // namespace kestrel::dbase
