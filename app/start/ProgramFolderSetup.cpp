/*
 * Locates the shipped data, copies it into a program folder, and tests profile and table files for
 * problems. The functions here keep no state and do not call each other; the folder
 * InstalledDataFolder finds can serve as the source of FillProgramFolder. Problems come back as
 * German message text or a list of paths, so showing them is up to the caller.
 */
#include "app/start/ProgramFolderSetup.h"

#include "foundation/tables/TableSchemas.h"
#include "platform/profile/ProgramFolder.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace kestrel {

std::optional<fs::path> InstalledDataFolder(const fs::path& executable) {
    std::error_code ec;
    // Purely textual, two levels up: /opt/k/bin/kestrel gives /opt/k/share/kestrel/data.
    const fs::path data = executable.parent_path().parent_path() / "share" / "kestrel" / "data";
    if (!fs::is_directory(data, ec)) return std::nullopt;
    return fs::canonical(data, ec);
}

std::string FillProgramFolder(const fs::path& target, const fs::path& source) {
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) return "Der Ordner " + target.string() + " kann nicht angelegt werden: " + ec.message();
    for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path to = target / fs::relative(it->path(), source);
        if (it->is_directory()) {
            // A folder is visited before its contents, so it exists by the time its files are
            // copied; empty folders are carried over too.
            fs::create_directories(to, ec);
        } else if (!fs::exists(to)) {
            fs::copy_file(it->path(), to, fs::copy_options::skip_existing, ec);
        }
        if (ec) return "Die Datei " + to.string() + " kann nicht angelegt werden: " + ec.message();
    }
    // Copy errors have already returned inside the loop, so ec here comes from opening source or
    // stepping through it.
    if (ec) return "Der Ordner " + source.string() + " kann nicht gelesen werden: " + ec.message();
    return {};
}

std::optional<std::string> CheckProfileFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    // The type is checked as well because opening a folder as a stream can succeed on some
    // platforms.
    if (!fs::is_regular_file(file, ec) || !in) return "Das Profil " + file.string() + " kann nicht gelesen werden.";
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto damaged = [&](int line) {
        return "Das Profil " + file.string() + " ist beschädigt (Zeile " + std::to_string(line) + ").";
    };
    bool inSection = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string_view line(content.data() + pos, end - pos);
        // Without a final newline this lands one past the size and ends the loop: "[A]\nx=1" has 7
        // characters, and pos goes 0, 4, 8.
        pos = end + 1;
        ++lineNo;
        if (lineNo == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        // Tested before comments are skipped, so a zero byte inside a comment also counts as
        // damage.
        if (line.find('\0') != std::string_view::npos) return damaged(lineNo);
        // Including \r makes the blank lines of a CRLF file count as blank.
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == ';') continue;
        line.remove_prefix(first);
        if (line.front() == '[') {
            if (line.find(']') == std::string_view::npos) return damaged(lineNo);
            inSection = true;
        } else if (!inSection || line.find('=') == std::string_view::npos || line.front() == '=') {
            return damaged(lineNo);
        }
    }
    return std::nullopt;
}

std::vector<std::string> MissingMasterTables() {
    std::vector<std::string> missing;
    for (const TableId id : {TableId::Bauart, TableId::Material, TableId::MatKennw, TableId::Querschn,
                             TableId::InfoDb, TableId::Sonst, TableId::Brst}) {
        const fs::path path = TablePath(id);
        if (!fs::exists(profile::FindNoCase(path.parent_path(), path.filename().string() + ".DBF")))
            missing.push_back(path.string());
    }
    return missing;
}

}  // namespace kestrel
