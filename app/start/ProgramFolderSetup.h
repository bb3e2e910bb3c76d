#pragma once
// The program folder on first start and the checks before the tables open.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

// The shipped data beside an installed executable: <exe>/../share/kestrel/data.
// None when it is not there.
std::optional<std::filesystem::path> InstalledDataFolder(const std::filesystem::path& executable);

// Copies every file of source that target lacks (folders included), never
// replacing one that is there. Empty on success, else what went wrong.
std::string FillProgramFolder(const std::filesystem::path& target, const std::filesystem::path& source);

// What is wrong with a main profile that exists: it cannot be read, holds
// binary bytes, or has a line that is neither blank, a comment, a section
// nor an entry of a section. None when it is sound or missing.
std::optional<std::string> CheckProfileFile(const std::filesystem::path& file);

// The master tables the calculation reads that are missing from their data
// folders (the paths, without extension).
std::vector<std::string> MissingMasterTables();

}  // namespace kestrel
