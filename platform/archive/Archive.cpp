/*
 * Keeps a whole archive in memory: a loading one moves a read position over its bytes, a storing
 * one appends to them. Using the wrong direction throws std::logic_error, while unusable data or a
 * failed file operation throws ArchiveError. Texts are UTF-8 in the program and length-prefixed
 * Windows-1252 or UTF-16 in the bytes. SaveFile writes a locked temporary beside the target, syncs
 * it and renames it over the target; a file with several hard links goes through WriteInPlace
 * instead.
 */
#include "platform/archive/Archive.h"

#include "platform/archive/RegularFile.h"
#include "platform/text/Cp1252.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace kestrel::archive {
namespace {

// Assembles the value byte by byte, so alignment and the machine's byte order do not matter: 0x34,
// 0x12 gives 0x1234. The caller must have checked that sizeof(U) bytes are there.
template <class U>
U getLittle(const std::uint8_t* p) {
    U v = 0;
    for (std::size_t i = 0; i < sizeof(U); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
    return v;
}

std::string where(std::size_t pos) { return " at byte " + std::to_string(pos); }

// A wrong direction is a mistake in the calling code, hence logic_error and not ArchiveError.
void requireMode(bool ok, const char* what) {
    if (!ok) throw std::logic_error(what);
}

// A write may take only part of the data, so the loop goes on with the rest. On failure errno is
// left for the caller's message.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CArchive::CArchive(Mode mode, std::vector<std::uint8_t> bytes, std::string fileName)
    : m_mode(mode), m_bytes(std::move(bytes)), m_fileName(std::move(fileName)) {}

CArchive::CArchive(CArchive&&) noexcept = default;
CArchive& CArchive::operator=(CArchive&&) noexcept = default;
CArchive::~CArchive() = default;

CArchive CArchive::ForLoading(std::vector<std::uint8_t> bytes, std::string fileName) {
    return CArchive(load, std::move(bytes), std::move(fileName));
}

CArchive CArchive::ForStoring(std::string fileName) { return CArchive(store, {}, std::move(fileName)); }

CArchive CArchive::LoadFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    if (const FileProblem problem = ReadRegularFile(path, maxBytes, bytes); problem != FileProblem::None)
        throw ArchiveError(ArchiveError::Cause::OpenFailed, std::string(FileProblemText(problem)));
    return CArchive(load, std::move(bytes), path.string());
}

bool CArchive::FileNameEndsWith(std::string_view ext) const {
    if (ext.size() > m_fileName.size()) return false;
    return text::EqualsNoCase(std::string_view(m_fileName).substr(m_fileName.size() - ext.size()), ext);
}

std::size_t CArchive::Remaining() const noexcept {
    return m_mode == load && m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0;
}

// The mode is tested first, so that reading from a storing archive is reported as misuse and not
// as a premature end.
void CArchive::needFailed(std::size_t size) const {
    requireMode(IsLoading(), "reading from an archive that stores");
    throw ArchiveError(ArchiveError::Cause::EndOfFile, "archive ends" + where(m_bytes.size()) + ", " +
                                                           std::to_string(size) + " bytes needed" + where(m_pos));
}

void CArchive::Write(const void* data, std::size_t size) {
    requireMode(IsStoring(), "writing into an archive that loads");
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

// The range check comes before the copy and the advance, so a failed read leaves the position
// unchanged.
void CArchive::Read(void* data, std::size_t size) {
    need(size);
    if (size > 0) std::memcpy(data, m_bytes.data() + m_pos, size);
    m_pos += size;
}

// --- storing ---------------------------------------------------------------

void CArchive::storeFailed() { throw std::logic_error("writing into an archive that loads"); }

// The conversion comes before the first byte is written, so a character without a Windows-1252
// code leaves the archive as it was.
CArchive& CArchive::operator<<(std::string_view utf8) {
    requireMode(IsStoring(), "writing into an archive that loads");
    std::string bytes;
    char32_t bad = 0;
    if (!text::TryUtf8ToCp1252(utf8, bytes, &bad)) {
        char cp[16];
        std::snprintf(cp, sizeof cp, "U+%04X", static_cast<unsigned>(bad));
        throw ArchiveError(ArchiveError::Cause::BadText,
                           std::string("text with character ") + cp + " cannot be stored in Windows-1252");
    }
    // The length counts converted bytes, not UTF-8 bytes. Up to 254 it fits one byte; 300 is
    // stored as 0xFF and a 16-bit 300; 65534 as 0xFF, 0xFFFF and a 32-bit 65534. The top value of
    // each width is the mark for the next.
    const std::size_t n = bytes.size();
    if (n < 0xFF) {
        *this << static_cast<std::uint8_t>(n);
    } else {
        *this << static_cast<std::uint8_t>(0xFF);
        if (n < 0xFFFE) {  // 0xFFFE would read as the mark of a UTF-16 text
            *this << static_cast<std::uint16_t>(n);
        } else {
            *this << static_cast<std::uint16_t>(0xFFFF);
            if (n < 0xFFFFFFFFu) {
                *this << static_cast<std::uint32_t>(n);
            } else {
                *this << static_cast<std::uint32_t>(0xFFFFFFFFu);
                *this << static_cast<std::uint64_t>(n);
            }
        }
    }
    Write(bytes.data(), n);
    return *this;
}

// --- loading ---------------------------------------------------------------

CArchive& CArchive::operator>>(std::string& out) {
    const std::size_t start = m_pos;
    try {
        std::uint8_t b = 0;
        std::uint16_t w = 0;
        std::uint64_t length = 0;
        bool wide = false;
        *this >> b;
        if (b < 0xFF) {
            length = b;
        } else {
            *this >> w;
            if (w == 0xFFFE) {
                // After the UTF-16 mark the length starts afresh with one byte, now counting
                // 16-bit units.
                wide = true;
                *this >> b;
                if (b < 0xFF) length = b;
                else *this >> w;
            }
            // b is still 0xFF for a long narrow text, or again 0xFF for a long wide one; both
            // continue with the 16-bit length in w.
            if (b == 0xFF) {  // not a short UTF-16 length
                if (w < 0xFFFF) {
                    length = w;
                } else {
                    std::uint32_t d = 0;
                    *this >> d;
                    length = d;
                    if (d == 0xFFFFFFFFu) *this >> length;
                }
            }
        }
        const std::uint64_t unit = wide ? 2 : 1;
        // Dividing the remaining bytes avoids the overflow that length * 2 could cause: 5 bytes
        // left allow 2 wide units. Passing this test keeps every access below inside the buffer
        // and bounds the reserve.
        if (length > Remaining() / unit)
            throw ArchiveError(ArchiveError::Cause::BadLength,
                               "text of " + std::to_string(length) + " characters" + where(start) + " but only " +
                                   std::to_string(Remaining()) + " bytes left");
        const std::uint8_t* p = m_bytes.data() + m_pos;
        const auto n = static_cast<std::size_t>(length);
        std::string text;
        if (!wide) {
            text = text::Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
        } else {
            text.reserve(n);
            for (std::size_t i = 0; i < n; ++i) {
                char32_t c = getLittle<std::uint16_t>(p + 2 * i);
                // A high and a low surrogate form one character, and the extra step skips the low
                // one: 0xD83D, 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
                    const char32_t lo = getLittle<std::uint16_t>(p + 2 * (i + 1));
                    if (lo >= 0xDC00 && lo < 0xE000) {
                        c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                        ++i;
                    }
                }
                // A surrogate still here has no partner, so the text is refused.
                if (c >= 0xD800 && c < 0xE000)
                    throw ArchiveError(ArchiveError::Cause::BadText, "broken UTF-16 text" + where(start));
                text::AppendUtf8(text, c);
            }
        }
        m_pos += n * unit;
        out = std::move(text);
        return *this;
    } catch (...) {
        m_pos = start;  // a failed read leaves the archive where the text began
        throw;
    }
}

// Clearing after the move leaves the archive definitely empty, with its mode unchanged.
std::vector<std::uint8_t> CArchive::TakeBytes() {
    std::vector<std::uint8_t> out = std::move(m_bytes);
    m_bytes.clear();
    m_pos = 0;
    return out;
}

namespace {

namespace fs = std::filesystem;

// The file a save replaces: through symbolic links, the linked file, so
// that the link stays and the file it names gets the new state.
fs::path LinkTarget(const fs::path& path) {
    fs::path p = path;
    std::error_code ec;
    // The limit of 40 ends link cycles. If a link is still left then, SaveFile refuses it, because
    // lstat sees no regular file.
    for (int i = 0; i < 40 && fs::is_symlink(p, ec); ++i) {
        const fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative link counts from the link's own folder: /a/x pointing to ../b/y becomes
        // /a/../b/y.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// A rename reaches the disk with its folder: after a power loss the name
// gives either the old or the new file.
void SyncFolder(const fs::path& file) {
    // Failures are ignored, since the rename has already succeeded by then.
    const fs::path folder = file.parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Signal 0 only asks whether the process exists; EPERM means it does but belongs to another user.
// Zero and negative numbers would address process groups.
bool ProcessRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// "<name>.<pid>.<n>.tmp": the name and the writer's pid, or nothing.
std::optional<std::pair<std::string, long>> TemporaryOf(const std::string& file) {
    // Parsed from the right, because the name may contain dots itself: "plan.v2.4711.3.tmp" gives
    // "plan.v2" and 4711.
    constexpr std::string_view kExt = ".tmp";
    if (file.size() <= kExt.size() || !file.ends_with(kExt)) return std::nullopt;
    const std::string rest = file.substr(0, file.size() - kExt.size());
    const auto dot2 = rest.rfind('.');
    if (dot2 == std::string::npos || dot2 == 0) return std::nullopt;
    const auto dot1 = rest.rfind('.', dot2 - 1);
    if (dot1 == std::string::npos || dot1 == 0) return std::nullopt;
    const std::string n = rest.substr(dot2 + 1), pid = rest.substr(dot1 + 1, dot2 - dot1 - 1);
    // The length limit keeps the number within the range of a 64-bit long for std::stol.
    const auto digits = [](const std::string& t) {
        return !t.empty() && t.size() < 12 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(n) || !digits(pid)) return std::nullopt;
    return std::pair{rest.substr(0, dot1), std::stol(pid)};
}

}  // namespace

// An empty name matches the temporaries of all files in the folder. If the folder cannot be
// opened, the loop does not run.
void RemoveStaleTemporaries(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? "." : folder, ec)) {
        const auto temp = TemporaryOf(entry.path().filename().string());
        if (!temp || (!name.empty() && temp->first != name) || ProcessRuns(temp->second)) continue;
        // Its writer holds it locked while it writes (one of another host too).
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        // O_NOFOLLOW makes a symbolic link fail here, and O_NONBLOCK keeps a FIFO from blocking
        // the open. What cannot be opened stays.
        if (fd < 0) continue;
        struct stat st {};
        // Getting the lock without waiting shows that no writer holds it; the file is removed
        // while the lock is held.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(entry.path().c_str());
        ::close(fd);
    }
}

void CArchive::SaveFile(const std::filesystem::path& path, unsigned createMode) const {
    // Shared by all archives of the process, so parallel saves get different names.
    static std::atomic<unsigned> counter{0};
    const fs::path target = LinkTarget(path);
    // A folder, a FIFO or a device of that name is not replaced by a file.
    if (struct stat st {}; ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        throw ArchiveError(ArchiveError::Cause::WriteFailed, "cannot replace " + path.string() + ": no regular file");
    RemoveStaleTemporaries(target.parent_path(), target.filename().string());
    fs::path temp;
    bool created = false;
    // errno is copied first because unlink may change it. The file is removed only once this call
    // has created it, never one that was there before.
    const auto fail = [&](const std::string& what) {
        const int err = errno;
        if (created) ::unlink(temp.c_str());
        throw ArchiveError(ArchiveError::Cause::WriteFailed,
                           what + " " + path.string() + ": " + std::strerror(err));
    };
    int fd = -1;
    // A name left by an earlier run of the same pid is passed over.
    for (int attempt = 0; fd < 0 && attempt < 64; ++attempt) {
        temp = target;
        temp += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(createMode));
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail("cannot create a new file beside");
    created = true;
    ::flock(fd, LOCK_EX);  // a later start of another copy leaves it alone
    struct stat old {};
    const bool hadFile = ::stat(target.c_str(), &old) == 0;
    bool ok = writeAll(fd, m_bytes.data(), m_bytes.size());
    // The new file takes over the permission bits of the old one, since the rename would otherwise
    // change them. Without an old file, createMode less the umask stays.
    if (ok && hadFile) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // The content must be on disk before the rename, or a power loss could leave the name on an
    // incomplete file.
    if (ok) ok = ::fsync(fd) == 0;
    if (!ok) {
        ::close(fd);
        fail("cannot write");
    }
    if (::close(fd) != 0) fail("cannot write");
    // A rename would give the new state to this name only and leave the other links on the old
    // file.
    if (hadFile && S_ISREG(old.st_mode) && old.st_nlink > 1) {
        WriteInPlace(target, temp);
        return;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) fail("cannot replace");
    SyncFolder(target);
}

// A file of several names (hard links) keeps them all: the complete new
// state, written beside it first, goes into the file itself, after the room
// for it was reserved, so that a full disk leaves the old state.
void CArchive::WriteInPlace(const std::filesystem::path& target, const std::filesystem::path& temp) const {
    // Opened without O_TRUNC, so the old content survives until the room is reserved.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    // keepTemp is true once overwriting has begun: the target may then be half old and half new,
    // and the temporary is the complete copy the message points to.
    const auto fail = [&](const std::string& what, bool keepTemp) {
        const int err = errno;
        if (fd >= 0) ::close(fd);
        if (!keepTemp) ::unlink(temp.c_str());
        throw ArchiveError(ArchiveError::Cause::WriteFailed,
                           what + " " + target.string() + ": " + std::strerror(err) +
                               (keepTemp ? "; the new state is in " + temp.string() : std::string()));
    };
    if (fd < 0) fail("cannot open", false);
    const auto size = static_cast<off_t>(m_bytes.size());
    if (size > 0) {
        // posix_fallocate returns its error instead of setting errno, and it rejects a length of
        // zero, hence the test above.
        if (const int err = ::posix_fallocate(fd, 0, size); err != 0) {
            errno = err;
            fail("no room for", false);
        }
    }
    std::size_t done = 0;
    while (done < m_bytes.size()) {
        const ssize_t n = ::pwrite(fd, m_bytes.data() + done, m_bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) fail("cannot write", true);
        done += static_cast<std::size_t>(n);
    }
    // Cuts off the old tail when the new state is shorter: 60 new bytes over 100 old ones leave 40
    // to drop.
    if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0) fail("cannot write", true);
    // Does not use fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        errno = err;
        throw ArchiveError(ArchiveError::Cause::WriteFailed, "cannot write " + target.string());
    }
    ::unlink(temp.c_str());
}

// Going through int32_t fixes the stored width at four bytes. The archive's mode decides the
// direction, so one call serves both loading and storing.
void SerializeInt(CArchive& ar, int& value) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(value);
    } else {
        std::int32_t v = 0;
        ar >> v;
        value = v;
    }
}

void SerializeText(CArchive& ar, std::string& text) {
    if (ar.IsStoring()) ar << text;
    else ar >> text;
}

}  // namespace kestrel::archive
