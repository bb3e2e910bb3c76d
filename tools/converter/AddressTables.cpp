/*
 * Opens, creates, reindexes and closes the three tables of a conversion. The concrete classes only
 * choose a layout and tags; the work is done in OpenTable, which changes the settings of the
 * shared environment for a while and restores them before it returns. CAddressDatabase opens the
 * old table first and stops there if it has no records.
 */
#include "tools/converter/AddressTables.h"

#include "tools/converter/AddressLayouts.h"

namespace kestrel::pramtolin {

using dbase::DbTable;

// The table is closed even when flush fails, and the flush error is the one returned. Without an
// open table the result is 0, so a second call does no harm.
int CAddressTableBase::Close() {
    if (!m_table) return 0;
    int rc = m_table->flush();
    const int closed = m_table->close();
    if (rc == 0) rc = closed;
    m_table.reset();
    return rc;
}

bool CAddressTableBase::OpenTable(dbase::DbEnvironment& env, const std::filesystem::path& path,
                                  bool create) {
    Close();
    auto& settings = env.settings();
    const dbase::DbSettings saved = settings;
    settings.autoOpenIndex = false;
    env.clearError();
    std::unique_ptr<DbTable> table = DbTable::Open(env, path.string());
    bool created = false;
    if (!table && create) {
        env.clearError();
        table = DbTable::Create(env, path.string(), m_layout);
        created = table != nullptr;
    }
    if (table) {
        // Forgets errors of the steps before, since an error code still set at the end makes the
        // open fail.
        env.clearError();
        if (created || table->openIndex() != 0) {
            // Index missing or damaged: rebuild it alone with the table.
            table->close();
            table.reset();
            env.clearError();
            settings.exclusive = true;
            std::unique_ptr<DbTable> exclusive = DbTable::Open(env, path.string());
            if (exclusive && exclusive->createIndex(m_tags) == 0) {
                exclusive->close();
                // The exclusive handle must be gone and the setting restored before the table is
                // opened again for normal use.
                exclusive.reset();
                settings.exclusive = saved.exclusive;
                env.clearError();
                table = DbTable::Open(env, path.string());
                if (table && table->openIndex() != 0) table.reset();
            }
        }
    }
    // Reached on every path, so the next table opened in this environment starts from the caller's
    // settings.
    settings = saved;
    if (table && env.errorCode() != 0) {
        table->close();
        table.reset();
    }
    m_table = std::move(table);
    return m_table != nullptr;
}

COldAddressTable::COldAddressTable() : CAddressTableBase(OldAddressLayout(), AddressTags()) {}
CNewAddressTable::CNewAddressTable() : CAddressTableBase(NewAddressLayout(), AddressTags()) {}
CContactTable::CContactTable() : CAddressTableBase(ContactLayout(), ContactTags()) {}

CAddressDatabase::CAddressDatabase() {
    m_env.settings().reportOpenErrors = false;
}

bool CAddressDatabase::OpenTables(const std::filesystem::path& oldTable,
                                  const std::filesystem::path& workFolder) {
    if (!m_old.Open(m_env, oldTable)) {
        m_oldPresent = false;
        return false;
    }
    if (!m_old.HasRecords()) return false;
    return m_contacts.Open(m_env, workFolder / "APADR") && m_new.Open(m_env, workFolder / "ADRESSE");
}

int CAddressDatabase::CloseTables() {
    int rc = m_contacts.Close();
    // The braces evaluate both calls from left to right, so every table is closed even after an
    // error. With results 0, 5 and 7 the function returns 5.
    for (const int next : {m_new.Close(), m_old.Close()}) {
        if (rc == 0) rc = next;
    }
    return rc;
}

}  // namespace kestrel::pramtolin
