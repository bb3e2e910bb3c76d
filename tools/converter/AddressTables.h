#pragma once
// The converter's three tables and the context they live in.
//
// Every table is opened by one rule: open the data file without its index;
// when that fails, create it from its layout (not the old table, which is only
// ever opened); then open the production index, and when the table was just
// created or its index cannot be opened, build the index anew under exclusive
// use and open the table again with it.
#include "platform/dbase/DbEnvironment.h"
#include "platform/dbase/DbTable.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kestrel::pramtolin {

class CAddressTableBase {
public:
    CAddressTableBase(const std::vector<dbase::DbFieldDef>& layout, const std::vector<dbase::DbTagDef>& tags)
        : m_layout(layout), m_tags(tags) {}
    dbase::DbTable* table() const noexcept { return m_table.get(); }
    bool isOpen() const noexcept { return m_table != nullptr; }
    // Writes what is pending and closes; 0 or the table library's error code.
    int Close();

protected:
    // create: make a missing table from its layout.
    bool OpenTable(dbase::DbEnvironment& env, const std::filesystem::path& path, bool create);

private:
    const std::vector<dbase::DbFieldDef>& m_layout;
    const std::vector<dbase::DbTagDef>& m_tags;
    std::unique_ptr<dbase::DbTable> m_table;
};

// The old ADRESSE in the database folder: only ever opened.
class COldAddressTable : public CAddressTableBase {
public:
    COldAddressTable();
    bool Open(dbase::DbEnvironment& env, const std::filesystem::path& path) { return OpenTable(env, path, false); }
    bool HasRecords() const { return isOpen() && table()->recordCount() > 0; }
};

// The new ADRESSE, written in the temporary folder while converting.
class CNewAddressTable : public CAddressTableBase {
public:
    CNewAddressTable();
    bool Open(dbase::DbEnvironment& env, const std::filesystem::path& path) { return OpenTable(env, path, true); }
};

// APADR, the contact persons.
class CContactTable : public CAddressTableBase {
public:
    CContactTable();
    bool Open(dbase::DbEnvironment& env, const std::filesystem::path& path) { return OpenTable(env, path, true); }
};

// The table context of one run with its three tables.
class CAddressDatabase {
public:
    CAddressDatabase();
    dbase::DbEnvironment& Environment() noexcept { return m_env; }

    // Opens the old table first: without records there is nothing to convert
    // and the other two are not touched. The new ADRESSE and the working copy
    // of APADR live in workFolder. False when a table cannot be opened.
    bool OpenTables(const std::filesystem::path& oldTable, const std::filesystem::path& workFolder);
    // Closes contact, new and old table in this order; 0 or the first error code.
    int CloseTables();

    bool OldTablePresent() const noexcept { return m_oldPresent; }
    COldAddressTable& OldTable() noexcept { return m_old; }
    CNewAddressTable& NewTable() noexcept { return m_new; }
    CContactTable& Contacts() noexcept { return m_contacts; }

private:
    dbase::DbEnvironment m_env;
    COldAddressTable m_old;
    CNewAddressTable m_new;
    CContactTable m_contacts;
    bool m_oldPresent = true;
};

}  // namespace kestrel::pramtolin
