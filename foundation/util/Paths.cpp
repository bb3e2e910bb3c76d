/*
 * Finds the program folder and the data folders that table paths start from. GetTablePath and
 * GetGlobalDatabasePath build on GetDatabasePath, which asks the profile and falls back step by
 * step to GetProgramDir. One static string holds the base data folder from its first use until
 * ResetDatabasePathCache.
 */
#include "foundation/util/Paths.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "platform/profile/ProgramFolder.h"

#include <algorithm>

namespace kestrel {
namespace {

std::optional<std::string>& cachedBaseFolder() {
    static std::optional<std::string> folder;
    return folder;
}

// A lone "/" stays, because without it the root folder would become an empty path.
std::string withoutTrailingSlash(std::string path) {
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// A folder as a profile writes it, made a folder of this system.
std::string folderFromProfile(std::string_view text) {
    if (text.empty()) return GetProgramDir();
    const std::filesystem::path resolved = profile::ResolveFileName(text);
    return withoutTrailingSlash(resolved.generic_string());
}

}  // namespace

std::string GetProgramDir() {
    std::string dir = profile::ProgramFolder().generic_string();
    if (dir.empty()) {
        // With the error code a failing lookup gives an empty path instead of an exception.
        std::error_code ec;
        dir = std::filesystem::current_path(ec).generic_string();
    }
    return withoutTrailingSlash(std::move(dir));
}

std::string AppendBackslash(std::string_view path) {
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) return {};
    return "/";
}

// Program folder mode is tested first, so it bypasses both the profile and the cache. Letter "A"
// reads "Pfad_A"; an empty value there gives the cached base folder.
std::string GetDatabasePath(std::optional<std::string_view> letter) {
    if (ProgramFolderMode()) return GetProgramDir();
    auto& base = cachedBaseFolder();
    if (!base) base = folderFromProfile(CKestrelApp::GetProfileString("Datenbank", "Pfad", {}));
    const std::string entry = letter ? "Pfad_" + std::string(*letter) : std::string("Pfad");
    const std::string value = CKestrelApp::GetProfileString("Datenbank", entry, {});
    return value.empty() ? *base : folderFromProfile(value);
}

std::string GetTablePath(std::string_view name, std::optional<std::string_view> letter) {
    if (CKestrelApp::GetProfileInt("Global", "WithDBPfad", 1) == 0) return std::string(name);
    return GetDatabasePath(letter) + "/" + std::string(name);
}

// A folder set here also counts in program folder mode, as that mode is only tested in
// GetDatabasePath.
std::string GetGlobalDatabasePath(std::optional<std::string_view> defaultLetter) {
    const std::string value = CKestrelApp::GetProfileString("Global", "GlobalDBPfad", {});
    return value.empty() ? GetDatabasePath(defaultLetter) : folderFromProfile(value);
}

void ResetDatabasePathCache() { cachedBaseFolder().reset(); }

}  // namespace kestrel
