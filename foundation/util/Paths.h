#pragma once
// The program folder and the data folders of the master tables.
//
// Paths are built with "/" here. Profiles and files of old hold "\": every
// folder read from a profile has its backslashes turned into slashes, and a
// relative one is taken relative to the program folder, with the folder and
// file names found regardless of case.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// The program folder (see platform/profile/ProgramFolder.h), no trailing slash.
std::string GetProgramDir();

// The separator still missing at the end of path: "/" unless the path already
// ends in "/" or "\" (then ""). The caller appends it.
std::string AppendBackslash(std::string_view path);

// The data folder of a table group ("A", "B", "M", "H", "W", "P"; none for the
// plain data folder), no trailing slash:
// - in ProgramFolderMode the program folder;
// - else profile "Datenbank"/"Pfad_<letter>" (or "Pfad" without a letter),
//   defaulting to the base folder "Datenbank"/"Pfad", which itself defaults to
//   the program folder. The base folder is read once per run; the group
//   entries on every call.
std::string GetDatabasePath(std::optional<std::string_view> letter = std::nullopt);

// GetDatabasePath(letter) + "/" + name while "Global"/"WithDBPfad" (default
// 1) is on, else the name alone.
std::string GetTablePath(std::string_view name, std::optional<std::string_view> letter = std::nullopt);

// The folder of the shared tables (addresses, remarks, users): profile
// "Global"/"GlobalDBPfad", defaulting to GetDatabasePath(letter).
std::string GetGlobalDatabasePath(std::optional<std::string_view> defaultLetter = std::nullopt);

// Forgets the cached base data folder (tests).
void ResetDatabasePathCache();

}  // namespace kestrel
