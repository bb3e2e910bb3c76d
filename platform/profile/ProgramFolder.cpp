#include "platform/profile/ProgramFolder.h"

#include "platform/text/Cp1252.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrel::profile {
namespace {

std::optional<fs::path>& cachedFolder() {
    static std::optional<fs::path> folder;
    return folder;
}

bool existsNoThrow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

fs::path absoluteNoThrow(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return ec ? p : a.lexically_normal();
}

const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

fs::path resolveFolder() {
    if (const char* home = env("KESTREL_HOME")) return absoluteNoThrow(home);

    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        const fs::path dir = exe.parent_path();
        if (existsNoThrow(FindNoCase(dir, kMainProfileName))) return dir;
    }

    // XDG asks to ignore a relative XDG_DATA_HOME.
    if (const char* data = env("XDG_DATA_HOME"); data && fs::path(data).is_absolute())
        return fs::path(data) / "kestrel";
    if (const char* home = env("HOME")) return fs::path(home) / ".local" / "share" / "kestrel";
    return absoluteNoThrow(fs::current_path(ec));
}

bool isDriveLetterPath(std::string_view s) {
    return s.size() >= 2 && s[1] == ':' &&
           ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
}

}  // namespace

const fs::path& ProgramFolder() {
    auto& folder = cachedFolder();
    if (!folder) folder = resolveFolder();
    return *folder;
}

void SetProgramFolder(const fs::path& folder) { cachedFolder() = absoluteNoThrow(folder); }

void ResetProgramFolder() { cachedFolder().reset(); }

fs::path FindNoCase(const fs::path& folder, std::string_view name) {
    fs::path exact = folder / fs::path(std::string(name));
    if (name.empty() || existsNoThrow(exact)) return exact;

    // Several entries may differ only in case; take the first in name order so
    // that the choice does not depend on the order of the directory.
    std::optional<std::string> best;
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (text::EqualsNoCase(entry, name) && (!best || entry < *best)) best = entry;
    }
    return best ? folder / *best : exact;
}

fs::path ResolveFileName(std::string_view fileName) {
    std::string s(fileName);
    std::replace(s.begin(), s.end(), '\\', '/');
    if (s.empty()) return {};

    const fs::path given(s);
    if (isDriveLetterPath(s)) return given;  // a Windows path: nothing on this system to resolve it against

    fs::path base;
    fs::path rest;
    if (given.is_absolute()) {
        base = given.root_path();
        rest = given.relative_path();
    } else {
        base = ProgramFolder();
        rest = given;
    }
    fs::path full = base / rest;
    if (existsNoThrow(full)) return full;

    // Windows names ignore case: find each folder and the file in whatever case
    // they have here; from the first part that does not exist on, keep the name as given.
    fs::path cur = base;
    bool found = true;
    for (const fs::path& part : rest) {
        const std::string p = part.string();
        if (!found || p.empty() || p == "." || p == "..") {
            cur /= part;
            continue;
        }
        cur = FindNoCase(cur, p);
        found = existsNoThrow(cur);
    }
    return cur;
}

}  // namespace kestrel::profile
