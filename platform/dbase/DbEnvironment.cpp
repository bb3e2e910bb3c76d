/*
 * Keeps the last error code of a group of tables, passes error reports to the program's handler
 * and closes the tables together. Errors raised through fail() first pass the switches for their
 * kind and then go on to report(), which stores the code before it calls the handler. The table
 * list holds plain pointers that it does not own; attach() and detach() keep it current.
 */
#include "platform/dbase/DbEnvironment.h"

#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace kestrel::dbase {

// The switch has no default, so a code outside the enumeration falls through to the number: -999
// gives "Fehler -999".
std::string DescribeError(int code) {
    switch (static_cast<DbError>(code)) {
        case DbError::None: return "Kein Fehler";
        case DbError::Close: return "Fehler beim Schließen der Datei";
        case DbError::Create: return "Datei kann nicht angelegt werden";
        case DbError::Lock: return "Datei wird von einem anderen Programm benutzt";
        case DbError::Open: return "Datei kann nicht geöffnet werden";
        case DbError::Read: return "Fehler beim Lesen der Datei";
        case DbError::Remove: return "Datei kann nicht gelöscht werden";
        case DbError::Rename: return "Datei kann nicht umbenannt werden";
        case DbError::Write: return "Fehler beim Schreiben der Datei";
        case DbError::Data: return "Datendatei ist beschädigt";
        case DbError::FieldName: return "Unbekannter Feldname";
        case DbError::FieldType: return "Falscher Feldtyp";
        case DbError::FieldValue: return "Wert passt nicht in das Feld";
        case DbError::RecordLength: return "Falsche Satzlänge";
        case DbError::Memo: return "Memodatei ist beschädigt";
        case DbError::IndexEntry: return "Indexdatei ist beschädigt";
        case DbError::Index: return "Indexdatei kann nicht geöffnet werden";
        case DbError::TagName: return "Unbekannter Indexname";
        case DbError::Unique: return "Schlüssel ist nicht eindeutig";
        case DbError::TagInfo: return "Fehlerhafte Indexbeschreibung";
        case DbError::Expression: return "Fehlerhafter Ausdruck";
        case DbError::ExpressionType: return "Falscher Typ im Ausdruck";
        case DbError::Parameter: return "Ungültiger Parameter";
        case DbError::ReadOnly: return "Datei ist nur zum Lesen geöffnet";
        case DbError::NotOpen: return "Datei ist nicht geöffnet";
    }
    return text::Format("Fehler %d", code);
}

DbEnvironment::DbEnvironment() = default;

DbEnvironment::~DbEnvironment() {
    closeAll();
    // Tables still listed after closing may outlive this object, so their pointer back to it is
    // cleared; otherwise they could reach into a destroyed environment.
    for (DbTable* table : m_tables) table->m_env = nullptr;
}

int DbEnvironment::report(int code, std::string_view detail) {
    m_errorCode = code;
    // Code 0 is stored but not reported, so report(0, ...) just resets the error.
    if (m_settings.reportErrors && m_handler && code != 0) {
        DbErrorReport r;
        r.code = code;
        r.caption = std::string(kErrorCaption);
        r.description = DescribeError(code);
        r.detail = std::string(detail);
        m_handler(r);
    }
    return code;
}

int DbEnvironment::fail(DbError code, std::string_view detail, Kind kind) {
    const bool quiet = (kind == Kind::Open && !m_settings.reportOpenErrors) ||
                       (kind == Kind::FieldName && !m_settings.reportFieldNameErrors);
    if (quiet) {
        // A muted error still sets the code, so the caller can find the cause through errorCode().
        m_errorCode = static_cast<int>(code);
        return m_errorCode;
    }
    return report(static_cast<int>(code), detail);
}

int DbEnvironment::closeAll() {
    int result = 0;
    // close() detaches, so walk a copy.
    const std::vector<DbTable*> tables = m_tables;
    for (DbTable* table : tables) {
        if (table->isOpen()) {
            const int rc = table->close();
            // A failing close does not stop the loop; the first nonzero result is the one
            // returned.
            if (rc != 0 && result == 0) result = rc;
        }
    }
    return result;
}

void DbEnvironment::attach(DbTable* table) {
    // Attaching twice leaves a single entry, so closeAll() meets a table once.
    if (std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
        m_tables.push_back(table);
}

void DbEnvironment::detach(DbTable* table) noexcept {
    m_tables.erase(std::remove(m_tables.begin(), m_tables.end(), table), m_tables.end());
}

}  // namespace kestrel::dbase
