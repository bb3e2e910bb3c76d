#include "platform/profile/Profile.h"

#include "platform/profile/ProgramFolder.h"
#include "platform/text/Cp1252.h"
#include "platform/text/NumberText.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace fs = std::filesystem;

namespace kestrel::profile {
namespace {

// ---------------------------------------------------------------------------
// Parsed file

enum class Encoding { Utf8, Cp1252 };
enum class LineKind { Other, Section, Entry };  // Other: blank line, comment, anything unparsed

struct Line {
    std::string text;  // UTF-8, without its line end
    std::string eol;   // the line end as the file had it; empty on a last line without one
    LineKind kind = LineKind::Other;
    std::string folded;           // section name or key, upper case, for lookups
    std::size_t nameBegin = 0;    // section name or key within text
    std::size_t nameLength = 0;
    std::size_t valueBegin = 0;   // value within text (entries)
    std::size_t valueLength = 0;
};

struct Section {
    std::size_t header;  // line index of "[...]"; npos for the lines before the first header
    std::size_t end;     // one past the section's last line
    std::unordered_map<std::string, std::size_t> keys;  // folded key -> first line
};

struct ProfileFile {
    Encoding encoding = Encoding::Utf8;
    bool bom = false;
    std::string newline = "\n";
    std::vector<Line> lines;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::vector<std::size_t>> sectionsByName;  // folded -> sections in order
};

constexpr std::size_t npos = std::string::npos;

// Windows' profile parser counts Ctrl-Z as a blank as well.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1a';
}

void trimRange(const std::string& s, std::size_t& begin, std::size_t& end) {
    while (begin < end && isBlank(s[begin])) ++begin;
    while (end > begin && isBlank(s[end - 1])) --end;
}

std::string_view trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string fold(std::string_view s) { return text::ToUpper(trimmed(s)); }

void classify(Line& line) {
    const std::string& t = line.text;
    line.kind = LineKind::Other;
    std::size_t b = 0, e = t.size();
    trimRange(t, b, e);
    if (b == e || t[b] == ';') return;
    if (t[b] == '[') {
        const std::size_t close = t.rfind(']', e - 1);
        if (close != npos && close > b) {
            std::size_t nb = b + 1, ne = close;
            trimRange(t, nb, ne);
            line.kind = LineKind::Section;
            line.nameBegin = nb;
            line.nameLength = ne - nb;
            line.folded = text::ToUpper(std::string_view(t).substr(nb, ne - nb));
            return;
        }
    }
    const std::size_t eq = t.find('=', b);
    if (eq == npos || eq >= e) return;  // a bare word: Windows gives the default for it
    std::size_t kb = b, ke = eq;
    trimRange(t, kb, ke);
    if (kb == ke) return;
    std::size_t vb = eq + 1, ve = e;
    trimRange(t, vb, ve);
    line.kind = LineKind::Entry;
    line.nameBegin = kb;
    line.nameLength = ke - kb;
    line.valueBegin = vb;
    line.valueLength = ve - vb;
    line.folded = text::ToUpper(std::string_view(t).substr(kb, ke - kb));
}

void buildIndex(ProfileFile& f) {
    f.sections.clear();
    f.sectionsByName.clear();
    f.sections.push_back({npos, 0, {}});
    f.sectionsByName[std::string()].push_back(0);
    for (std::size_t i = 0; i < f.lines.size(); ++i) {
        const Line& line = f.lines[i];
        if (line.kind == LineKind::Section) {
            f.sections.back().end = i;
            f.sectionsByName[line.folded].push_back(f.sections.size());
            f.sections.push_back({i, 0, {}});
        } else if (line.kind == LineKind::Entry) {
            f.sections.back().keys.try_emplace(line.folded, i);
        }
    }
    f.sections.back().end = f.lines.size();
}

ProfileFile parse(std::string_view bytes) {
    ProfileFile f;
    std::string content;
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        f.bom = true;
        bytes.remove_prefix(3);
    }
    if (f.bom || text::IsValidUtf8(bytes)) {
        content.assign(bytes);
    } else {
        f.encoding = Encoding::Cp1252;
        content = text::Cp1252ToUtf8(bytes);
    }
    bool newlineSeen = false;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t nl = content.find('\n', pos);
        Line line;
        if (nl == npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            const bool crlf = nl > pos && content[nl - 1] == '\r';
            line.text = content.substr(pos, nl - pos - (crlf ? 1 : 0));
            line.eol = crlf ? "\r\n" : "\n";
            if (!newlineSeen) {
                f.newline = line.eol;
                newlineSeen = true;
            }
            pos = nl + 1;
        }
        classify(line);
        f.lines.push_back(std::move(line));
    }
    buildIndex(f);
    return f;
}

// The first entry of that key in the sections of that name, or npos.
std::size_t findEntry(const ProfileFile& f, const std::string& section, const std::string& key) {
    const auto it = f.sectionsByName.find(section);
    if (it == f.sectionsByName.end()) return npos;
    for (const std::size_t s : it->second)
        if (const auto k = f.sections[s].keys.find(key); k != f.sections[s].keys.end()) return k->second;
    return npos;
}

std::string_view value(const Line& line) {
    return std::string_view(line.text).substr(line.valueBegin, line.valueLength);
}

// At most maxLength characters (not bytes: Windows counts the characters of
// its code page, and a cut must not split a UTF-8 sequence).
std::string cut(std::string_view s, std::size_t maxLength) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
        if (count == maxLength) return std::string(s.substr(0, i));
        ++count;
    }
    return std::string(s);
}

std::string unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

// ---------------------------------------------------------------------------
// File access and cache

struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;
    long long ctime = 0;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return Stamp{st.st_dev, st.st_ino, st.st_size,
                 static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec,
                 static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

std::optional<Stamp> stampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const ProfileFile> file;
};

// A program reads a handful of profiles; the bound only guards against
// a run that walks many transfer files.
constexpr std::size_t kMaxCachedFiles = 64;

std::unordered_map<std::string, CacheEntry>& cache() {
    static std::unordered_map<std::string, CacheEntry> entries;
    return entries;
}

void remember(const std::string& key, const Stamp& stamp, std::shared_ptr<const ProfileFile> file) {
    auto& c = cache();
    if (c.size() >= kMaxCachedFiles && !c.contains(key)) c.clear();
    c[key] = {stamp, std::move(file)};
}

enum class LoadResult { Ok, Missing, Unreadable };

bool readAll(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
}

// The files whose time stamp a living Momentaufnahme has checked once.
struct Aufnahme {
    int tiefe = 0;
    std::unordered_set<std::string> geprueft;
};

Aufnahme& aufnahme() {
    static Aufnahme a;
    return a;
}

// The parsed file, from the cache while the file on disk is unchanged; while
// a snapshot lives, a read trusts the check it made once (a write always checks).
LoadResult load(const fs::path& path, std::shared_ptr<const ProfileFile>& out, bool zumSchreiben = false) {
    const std::string key = path.string();
    Aufnahme& a = aufnahme();
    if (a.tiefe > 0 && !zumSchreiben && a.geprueft.contains(key))
        if (const auto it = cache().find(key); it != cache().end()) {
            out = it->second.file;
            return LoadResult::Ok;
        }
    if (a.tiefe > 0) a.geprueft.insert(key);
    const auto stamp = stampOf(path);
    if (!stamp) {
        cache().erase(key);
        return LoadResult::Missing;
    }
    if (const auto it = cache().find(key); it != cache().end() && it->second.stamp == *stamp) {
        out = it->second.file;
        return LoadResult::Ok;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
    std::string bytes;
    struct stat st {};
    const bool ok = readAll(fd, bytes) && ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!ok) return LoadResult::Unreadable;
    auto file = std::make_shared<const ProfileFile>(parse(bytes));
    // Cache under the stamp of what was read; if the file changed meanwhile,
    // the next read sees a different stamp and parses again.
    if (const auto readStamp = stampOf(st); readStamp && readStamp->size == static_cast<off_t>(bytes.size()))
        remember(key, *readStamp, file);
    out = std::move(file);
    return LoadResult::Ok;
}

// Where a file name was last found, so that a read of an existing file costs one
// stat; looked up again whenever the file is not there.
std::unordered_map<std::string, fs::path>& resolvedNames() {
    static std::unordered_map<std::string, fs::path> names;
    return names;
}

// A name whose file was missing, with the time stamp of the nearest existing
// folder on its path: while that folder is unchanged no entry was added to it,
// so the file is still missing and the case-insensitive search need not run
// again (programs read many keys of profiles that don't exist).
struct MissingName {
    fs::path folder;
    long long folderStamp = 0;
};

std::unordered_map<std::string, MissingName>& missingNames() {
    static std::unordered_map<std::string, MissingName> names;
    return names;
}

std::optional<MissingName> nearestFolderStamp(const fs::path& path) {
    for (fs::path dir = path.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0)
            return MissingName{dir, static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec};
        if (dir == dir.root_path()) break;
    }
    return std::nullopt;
}

LoadResult loadNamed(std::string_view file, std::shared_ptr<const ProfileFile>& out) {
    std::string key = ProgramFolder().native();
    key += '\0';
    key += file;
    auto& names = resolvedNames();
    if (const auto it = names.find(key); it != names.end())
        if (const LoadResult r = load(it->second, out); r != LoadResult::Missing) return r;
    auto& missing = missingNames();
    if (const auto it = missing.find(key); it != missing.end()) {
        struct stat st {};
        if (::stat(it->second.folder.c_str(), &st) == 0 &&
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec == it->second.folderStamp)
            return LoadResult::Missing;
        missing.erase(it);
    }
    fs::path path = ResolveFileName(file);
    const LoadResult r = load(path, out);
    if (r == LoadResult::Ok) {
        if (names.size() >= kMaxCachedFiles) names.clear();
        names[std::move(key)] = std::move(path);
    } else if (r == LoadResult::Missing) {
        // A folder changed in the last seconds may change again within the
        // resolution of its time stamp: such misses are not remembered.
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        const long long nowNs = static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
        if (auto stamp = nearestFolderStamp(path); stamp && nowNs - stamp->folderStamp > 2'000'000'000LL) {
            if (missing.size() >= kMaxCachedFiles) missing.clear();
            missing[std::move(key)] = std::move(*stamp);
        }
    }
    return r;
}

// The file to replace when writing: through a link to the file it names, not over the link.
fs::path resolveForWriting(std::string_view file) {
    fs::path p = ResolveFileName(file);
    std::error_code ec;
    if (fs::is_symlink(p, ec)) {
        fs::path target = fs::canonical(p, ec);
        if (!ec) return target;
    }
    return p;
}

const Line* lookup(std::string_view file, std::string_view section, std::string_view key,
                   std::shared_ptr<const ProfileFile>& holder) {
    if (file.empty()) return nullptr;
    if (loadNamed(file, holder) != LoadResult::Ok) return nullptr;
    const std::size_t i = findEntry(*holder, fold(section), fold(key));
    return i == npos ? nullptr : &holder->lines[i];
}

// Serialises writers of one folder across processes, so that two programs
// writing the same profile cannot lose each other's entries. The rename makes
// each write atomic for readers anyway; without the lock only a concurrent
// update could be lost, so a folder that cannot be locked is still written.
class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        m_fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd >= 0)
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_fd = -1;
};

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool ReplaceFile(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    struct stat old {};
    const bool hadFile = ::stat(path.c_str(), &old) == 0;
    fs::path temp = path;
    temp += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes);
    if (ok && hadFile) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename reaches the disk with the folder: after a power loss the
    // name gives the old or the new profile, never none.
    const fs::path folder = path.parent_path();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

namespace {

// A text that would change the file's structure when written (a line break
// starts a new entry) or its encoding (broken UTF-8 would make the whole file
// read as Windows-1252 next time).
bool unsafeText(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != npos || !text::IsValidUtf8(s);
}

// "=" in a key would move the split; ";" or "[" in front would turn the
// entry into a comment or a section.
bool validName(std::string_view s, bool isKey) {
    if (unsafeText(s)) return false;
    const std::string_view t = trimmed(s);
    if (t.empty()) return false;
    if (!isKey) return t.find(']') == npos;
    return t.find('=') == npos && t.front() != ';' && t.front() != '[';
}

Line makeLine(std::string text, const std::string& eol) {
    Line line;
    line.text = std::move(text);
    line.eol = eol;
    classify(line);
    return line;
}

bool isBlankLine(const Line& line) { return trimmed(line.text).empty(); }

void endLastLine(ProfileFile& f) {
    if (!f.lines.empty() && f.lines.back().eol.empty()) f.lines.back().eol = f.newline;
}

// Edits the file in memory; false when nothing changed.
using Edit = std::function<bool(ProfileFile&)>;

bool editEntry(ProfileFile& f, std::string_view section, std::string_view key,
               std::optional<std::string_view> newValue) {
    const std::size_t i = findEntry(f, fold(section), fold(key));
    if (i != npos) {
        Line& line = f.lines[i];
        if (!newValue) {
            f.lines.erase(f.lines.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        if (value(line) == *newValue) return false;
        // Keep the key as written and the blanks around "=".
        const std::size_t eq = line.text.find('=', line.nameBegin + line.nameLength);
        const std::size_t keep = line.valueLength > 0 ? line.valueBegin : eq + 1;
        line = makeLine(line.text.substr(0, keep) + std::string(*newValue), line.eol);
        return true;
    }
    if (!newValue) return false;

    std::string entry = std::string(trimmed(key)) + "=" + std::string(*newValue);
    const auto named = f.sectionsByName.find(fold(section));
    if (named != f.sectionsByName.end()) {
        // At the end of the first section of that name, before its trailing blank lines.
        const Section& s = f.sections[named->second.front()];
        const std::size_t first = s.header == npos ? 0 : s.header + 1;
        std::size_t at = s.end;
        while (at > first && isBlankLine(f.lines[at - 1])) --at;
        if (at == f.lines.size()) endLastLine(f);  // only the last line can lack its line end
        f.lines.insert(f.lines.begin() + static_cast<std::ptrdiff_t>(at), makeLine(std::move(entry), f.newline));
        return true;
    }
    // A new section at the end, set off by a blank line.
    endLastLine(f);
    if (!f.lines.empty() && !isBlankLine(f.lines.back())) f.lines.push_back(makeLine({}, f.newline));
    f.lines.push_back(makeLine("[" + std::string(trimmed(section)) + "]", f.newline));
    f.lines.push_back(makeLine(std::move(entry), f.newline));
    return true;
}

bool editDeleteSection(ProfileFile& f, std::string_view section) {
    const auto named = f.sectionsByName.find(fold(section));
    if (named == f.sectionsByName.end()) return false;
    std::vector<bool> drop(f.lines.size(), false);
    for (const std::size_t s : named->second) {
        if (f.sections[s].header == npos) continue;  // lines before the first header are no section
        for (std::size_t i = f.sections[s].header; i < f.sections[s].end; ++i) drop[i] = true;
    }
    std::vector<Line> kept;
    kept.reserve(f.lines.size());
    for (std::size_t i = 0; i < f.lines.size(); ++i)
        if (!drop[i]) kept.push_back(std::move(f.lines[i]));
    const bool changed = kept.size() != f.lines.size();
    f.lines = std::move(kept);
    return changed;
}

// A file that nobody may write (the read-only attribute of the profile
// functions) is left as it is, also for a user whom the system would let
// replace it.
bool readOnly(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) == 0;
}

bool modify(std::string_view file, const Edit& edit) {
    if (file.empty()) return false;
    const fs::path path = resolveForWriting(file);
    const FolderLock lock(path.parent_path());
    if (readOnly(path)) return false;

    std::shared_ptr<const ProfileFile> current;
    ProfileFile f;
    switch (load(path, current, true)) {
        case LoadResult::Ok: f = *current; break;
        case LoadResult::Missing: break;  // a new file: UTF-8 with LF line ends
        case LoadResult::Unreadable: return false;  // never overwrite what could not be read
    }
    if (!edit(f)) return true;
    buildIndex(f);

    std::string utf8;
    for (const Line& line : f.lines) {
        utf8 += line.text;
        utf8 += line.eol;
    }
    std::string bytes;
    if (f.encoding == Encoding::Cp1252) {
        if (!text::TryUtf8ToCp1252(utf8, bytes)) return false;
        // Bytes above 127 that happen to form valid UTF-8 would be read as
        // UTF-8 next time, and every such entry with another meaning: the
        // file stays Windows-1252, so this edit is not made.
        const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
        if (!ascii && text::IsValidUtf8(bytes)) return false;
    } else {
        bytes = f.bom ? "\xEF\xBB\xBF" + utf8 : std::move(utf8);
    }
    if (!ReplaceFile(path, bytes)) return false;
    if (const auto stamp = stampOf(path))
        remember(path.string(), *stamp, std::make_shared<const ProfileFile>(std::move(f)));
    else
        cache().erase(path.string());
    return true;
}

}  // namespace

std::string ReadString(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view defaultValue, std::size_t maxLength) {
    std::shared_ptr<const ProfileFile> holder;
    if (const Line* line = lookup(file, section, key, holder)) return cut(unquote(value(*line)), maxLength);
    // Windows drops trailing blanks of the default.
    while (!defaultValue.empty() && isBlank(defaultValue.back())) defaultValue.remove_suffix(1);
    return cut(defaultValue, maxLength);
}

int ReadInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue) {
    std::shared_ptr<const ProfileFile> holder;
    const Line* line = lookup(file, section, key, holder);
    if (!line) return defaultValue;
    const std::string v = cut(unquote(value(*line)), kMaxValueLength);
    if (v.empty()) return defaultValue;  // as Windows: an empty entry counts as missing
    return text::ParseLeadingInt(v);
}

double ReadDouble(std::string_view file, std::string_view section, std::string_view key,
                  double defaultValue) {
    std::shared_ptr<const ProfileFile> holder;
    const Line* line = lookup(file, section, key, holder);
    if (!line) return defaultValue;
    std::string v = cut(unquote(value(*line)), kMaxValueLength);
    if (const auto comma = v.find(','); comma != npos) v[comma] = '.';
    return text::ParseLeadingDouble(v);
}

bool WriteString(std::string_view file, std::string_view section, std::string_view key,
                 std::optional<std::string_view> value) {
    if (!validName(section, false) || !validName(key, true) || (value && unsafeText(*value))) return false;
    return modify(file, [&](ProfileFile& f) { return editEntry(f, section, key, value); });
}

bool WriteStrings(std::string_view file, std::string_view section, const std::vector<ProfileEntry>& entries) {
    if (!validName(section, false)) return false;
    for (const ProfileEntry& e : entries)
        if (!validName(e.key, true) || (e.value && unsafeText(*e.value))) return false;
    return modify(file, [&](ProfileFile& f) {
        bool changed = false;
        for (const ProfileEntry& e : entries)
            if (editEntry(f, section, e.key, e.value)) {
                // The next entry looks its key up in the edited lines.
                buildIndex(f);
                changed = true;
            }
        return changed;
    });
}

bool WriteInt(std::string_view file, std::string_view section, std::string_view key, int value) {
    return WriteString(file, section, key, std::to_string(value));
}

bool DeleteSection(std::string_view file, std::string_view section) {
    if (!validName(section, false)) return false;
    return modify(file, [&](ProfileFile& f) { return editDeleteSection(f, section); });
}

std::vector<std::string> SectionNames(std::string_view file) {
    std::vector<std::string> names;
    std::shared_ptr<const ProfileFile> f;
    if (file.empty() || loadNamed(file, f) != LoadResult::Ok) return names;
    std::unordered_set<std::string> seen;
    for (const Section& s : f->sections) {
        if (s.header == npos) continue;
        const Line& line = f->lines[s.header];
        if (seen.insert(line.folded).second) names.push_back(line.text.substr(line.nameBegin, line.nameLength));
    }
    return names;
}

std::vector<std::string> KeyNames(std::string_view file, std::string_view section) {
    std::vector<std::string> names;
    std::shared_ptr<const ProfileFile> f;
    if (file.empty() || loadNamed(file, f) != LoadResult::Ok) return names;
    const auto named = f->sectionsByName.find(fold(section));
    if (named == f->sectionsByName.end()) return names;
    std::unordered_set<std::string> seen;
    for (const std::size_t s : named->second)
        for (std::size_t i = f->sections[s].header == npos ? 0 : f->sections[s].header + 1; i < f->sections[s].end; ++i) {
            const Line& line = f->lines[i];
            if (line.kind == LineKind::Entry && seen.insert(line.folded).second)
                names.push_back(line.text.substr(line.nameBegin, line.nameLength));
        }
    return names;
}

Momentaufnahme::Momentaufnahme() { ++aufnahme().tiefe; }

Momentaufnahme::~Momentaufnahme() {
    Aufnahme& a = aufnahme();
    if (--a.tiefe == 0) a.geprueft.clear();
}

std::shared_ptr<const void> Contents(std::string_view file) {
    std::shared_ptr<const ProfileFile> holder;
    if (file.empty() || loadNamed(file, holder) != LoadResult::Ok) return nullptr;
    return holder;
}

void ForgetCachedFiles() {
    aufnahme().geprueft.clear();
    cache().clear();
    resolvedNames().clear();
    missingNames().clear();
}

}  // namespace kestrel::profile
