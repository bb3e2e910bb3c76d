#pragma once
// Layouts of the trade edition's address tables: the old ADRESSE with its
// contact memo ANSPRECH, the new ADRESSE without it, and the contact table
// APADR that takes the contacts over.
#include "platform/dbase/DbSchema.h"

#include <vector>

namespace kestrel::pramtolin {

const std::vector<dbase::DbFieldDef>& NewAddressLayout();  // 24 fields
const std::vector<dbase::DbFieldDef>& OldAddressLayout();  // 25 fields (ANSPRECH at 14)
const std::vector<dbase::DbTagDef>& AddressTags();         // 10 tags, both layouts
const std::vector<dbase::DbFieldDef>& ContactLayout();     // 9 fields
const std::vector<dbase::DbTagDef>& ContactTags();         // 3 tags

// The old fields copied as trimmed texts, in the order they are copied.
const std::vector<const char*>& CopiedAddressFields();

}  // namespace kestrel::pramtolin
