#pragma once
// Decides whether the address table still has the old layout: it does when
// one of its fields is not in the new layout (names compared exactly).
#include "platform/dbase/DbEnvironment.h"
#include "platform/dbase/DbSchema.h"
#include "platform/dbase/DbTable.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace kestrel::pramtolin {

class CAddressFormatCheck {
public:
    explicit CAddressFormatCheck(std::filesystem::path tempFolder);
    ~CAddressFormatCheck();
    CAddressFormatCheck(const CAddressFormatCheck&) = delete;
    CAddressFormatCheck& operator=(const CAddressFormatCheck&) = delete;

    // True when the old table exists, the new layout can be created in the
    // temporary folder, and the old table has a field the new layout lacks.
    bool Run(const std::filesystem::path& oldTable, const std::vector<dbase::DbFieldDef>& newFields,
             const std::vector<dbase::DbTagDef>& newTags);
    // Whether the last run could open the old table at all.
    bool OldTableOpened() const noexcept { return m_bOldOpened; }
    // Closes both tables and deletes the temporary files.
    void CloseAndDelete();

private:
    dbase::DbEnvironment m_env;
    std::filesystem::path m_tempFolder;
    std::unique_ptr<dbase::DbTable> m_old;
    std::unique_ptr<dbase::DbTable> m_temp;
    bool m_bOldOpened = false;
};

}  // namespace kestrel::pramtolin
