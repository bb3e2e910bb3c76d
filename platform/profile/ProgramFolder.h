#pragma once
// The program folder: where the profile, "INNENTAB.INI" and the master tables live.
//
// Resolution order: the environment variable KESTREL_HOME when set; else the
// executable's folder when it holds the profile (a portable or build-tree
// install); else the user's data folder ($XDG_DATA_HOME/kestrel, by default
// ~/.local/share/kestrel). The result is computed once and kept for the run;
// SetProgramFolder overrides it (start-up options, tests).

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrel::profile {

// File name of the main profile in the program folder.
inline constexpr std::string_view kMainProfileName = "BRX6130K.INI";

const std::filesystem::path& ProgramFolder();
void SetProgramFolder(const std::filesystem::path& folder);
// Forgets the cached folder so that the next call resolves it again (tests).
void ResetProgramFolder();

// A file name as profiles and old files write it ("\" or "/" separators, drive
// letters kept as they are) turned into a path of this system; a relative name
// is resolved against the program folder, a name with a drive letter is left
// as it is. When the exact name does not exist, existing folders and the file
// of the same names in another case are taken.
std::filesystem::path ResolveFileName(std::string_view fileName);

// Finds an existing entry in a folder whose name matches without regard to case;
// returns folder / name unchanged when there is none.
std::filesystem::path FindNoCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace kestrel::profile
