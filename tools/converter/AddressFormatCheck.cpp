/*
 * Compares the field names of an existing table with those of the new layout. Run opens the old
 * table, creates an empty trial table from the new layout in the temporary folder and then looks
 * for a field the new layout lacks. Both tables share one environment and stay open until
 * CloseAndDelete, which the next Run and the destructor call as well.
 */
#include "tools/converter/AddressFormatCheck.h"

#include <algorithm>
#include <system_error>

namespace kestrel::pramtolin {

namespace {

void RemoveTableFiles(const std::filesystem::path& folder, const char* base) {
    std::error_code ec;
    for (const char* ext : {".DBF", ".MDX", ".DBT"}) {
        std::filesystem::remove(folder / (std::string(base) + ext), ec);
    }
}

}  // namespace

CAddressFormatCheck::CAddressFormatCheck(std::filesystem::path tempFolder)
    : m_tempFolder(std::move(tempFolder)) {
    m_env.settings().reportErrors = false;
    m_env.settings().autoOpenIndex = false;
    m_env.settings().safety = false;
}

CAddressFormatCheck::~CAddressFormatCheck() { CloseAndDelete(); }

bool CAddressFormatCheck::Run(const std::filesystem::path& oldTable,
                              const std::vector<dbase::DbFieldDef>& newFields,
                              const std::vector<dbase::DbTagDef>& newTags) {
    // Lets one object be run repeatedly: the tables of an earlier run are closed before their
    // pointers are overwritten.
    CloseAndDelete();
    m_old = dbase::DbTable::Open(m_env, oldTable.string());
    m_bOldOpened = m_old != nullptr;
    // False also stands for failure; OldTableOpened tells an unreadable table from a current one.
    if (!m_old) return false;
    RemoveTableFiles(m_tempFolder, "ADRESSE");
    m_temp = dbase::DbTable::Create(m_env, (m_tempFolder / "ADRESSE").string(), newFields, newTags);
    if (!m_temp) return false;
    for (const auto& field : m_old->fieldInfo()) {
        // A field found only in the new layout does not count. With the layouts of AddressLayouts,
        // ANSPRECH is the one that gives true.
        const bool known = std::any_of(newFields.begin(), newFields.end(),
                                       [&](const dbase::DbFieldDef& f) { return f.name == field.name; });
        if (!known) return true;
    }
    return false;
}

void CAddressFormatCheck::CloseAndDelete() {
    if (m_old) m_old->close();
    m_old.reset();
    // The trial table is closed before its files are deleted.
    if (m_temp) {
        m_temp->close();
        m_temp.reset();
        RemoveTableFiles(m_tempFolder, "ADRESSE");
    }
}

}  // namespace kestrel::pramtolin
