#pragma once
// The chimney-sweep record: section "Abgasanlage" of the INI-form transfer
// file that a sweep program writes, with the inlet angle from section
// "Verbindungsstück-1" of the same file. It describes the chimney in the
// terms of the sweep register (stretched length, effective height, shape and
// sizes in cm, material code, numbers of bends) and fills the first chimney
// section of the document.
//
// The file comes from another program: its values are data only. Sizes enter
// through the items' text input in cm, the material code selects one of the
// register's construction types by exact text, and nothing of the file ever
// becomes a path, a filter or a format. A missing file or key reads as 0 or
// "" and leaves the section's check to report what is missing.

#include <filesystem>

namespace kestrel {

class CSchorn;

// Fills the chimney section from the record in the file and validates it
// (status 1 when valid, 2 when not). An oval stays an oval.
void UebernehmeKehrdaten(CSchorn& schorn, const std::filesystem::path& file);

}  // namespace kestrel
