/*
 * Wraps one file descriptor, its optional read-only mapping and its advisory locks in a move-only
 * object, and adds path helpers that find files without regard to case. Opening or creating first
 * closes what the object held, and closing drops mapping and descriptor together, so one object
 * owns at most one file. Reads and writes name their offset, so no file position is shared between
 * calls. The opener's locks and the write lock use separate byte ranges, so several descriptors
 * can share a file while one of them writes.
 */
#include "platform/dbase/DbFile.h"

#include "platform/text/Cp1252.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

namespace kestrel::dbase::detail {

File::~File() { close(); }

File::File(File&& other) noexcept
    : m_fd(other.m_fd), m_writable(other.m_writable), m_map(other.m_map), m_mapLength(other.m_mapLength) {
    // The source is emptied so that its destructor neither closes the descriptor nor removes the
    // mapping that now belongs here.
    other.m_fd = -1;
    other.m_map = nullptr;
    other.m_mapLength = 0;
}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        // Without this the descriptor and mapping held so far would leak. The test for
        // self-assignment above keeps it from closing the very file being moved.
        close();
        m_fd = other.m_fd;
        m_writable = other.m_writable;
        m_map = other.m_map;
        m_mapLength = other.m_mapLength;
        other.m_fd = -1;
        other.m_map = nullptr;
        other.m_mapLength = 0;
    }
    return *this;
}

bool File::open(const std::string& path, bool writable) {
    close();
    m_fd = ::open(path.c_str(), (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    m_writable = writable && m_fd >= 0;
    if (m_fd >= 0) {
        struct stat st {};
        // A folder can be opened for reading too, so the type is checked after the open. close()
        // resets m_fd, which turns the result into false.
        if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) close();
    }
    return m_fd >= 0;
}

bool File::create(const std::string& path) {
    close();
    // The old contents are gone as soon as this call succeeds.
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    m_writable = m_fd >= 0;
    return m_fd >= 0;
}

void File::close() noexcept {
    // A mapping outlives its descriptor, so it has to be removed on its own. Both members are
    // reset, which makes a second close do nothing.
    unmap();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_writable = false;
}

void File::unmap() noexcept {
    if (m_map) ::munmap(m_map, m_mapLength);
    m_map = nullptr;
    m_mapLength = 0;
}

const std::uint8_t* File::mapped(std::uint64_t end) {
    // While the mapping reaches far enough the same pointer comes back, so pointers handed out
    // earlier stay good. With no mapping and an end of 0 this gives null.
    if (end <= m_mapLength) return static_cast<const std::uint8_t*>(m_map);
    if (m_fd < 0 || end == 0) return nullptr;
    // Room to grow: a table that gains records is mapped anew only now and
    // then. Pages past the file's end are never read (see the header).
    const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    // With pages of 4096 bytes and no mapping yet, an end of 10000 asks for 15000 bytes, which the
    // next line rounds up to 16384.
    std::uint64_t length = std::max(end + end / 2, m_mapLength * 2);
    length = (length + page - 1) / page * page;
    if (length > static_cast<std::uint64_t>(std::numeric_limits<std::size_t>::max() / 2)) return nullptr;
    // From here on earlier pointers are invalid, even when the new mapping fails.
    unmap();
    void* p = ::mmap(nullptr, static_cast<std::size_t>(length), PROT_READ, MAP_SHARED, m_fd, 0);
    if (p == MAP_FAILED) return nullptr;
    m_map = p;
    m_mapLength = length;
    return static_cast<const std::uint8_t*>(m_map);
}

bool File::readAt(std::uint64_t offset, void* buffer, std::size_t n) const {
    return readSome(offset, buffer, n) == n;
}

std::size_t File::readSome(std::uint64_t offset, void* buffer, std::size_t n) const {
    if (m_fd < 0) return 0;
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        // pread may deliver less than was asked for, so the loop goes on from what has arrived
        // until n is reached, the file ends or an error occurs.
        const ssize_t r = ::pread(m_fd, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    return done;
}

bool File::writeAt(std::uint64_t offset, const void* buffer, std::size_t n) {
    if (m_fd < 0 || !m_writable) return false;
    const auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pwrite(m_fd, p + done, n - done, static_cast<off_t>(offset + done));
        if (r < 0) {
            if (errno == EINTR) continue;
            // Parts written before the error stay in the file: false does not mean that nothing
            // changed.
            return false;
        }
        done += static_cast<std::size_t>(r);
    }
    return true;
}

std::uint64_t File::size() const {
    struct stat st {};
    // 0 stands for an empty file as well as for a failed query.
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

bool File::truncate(std::uint64_t size) {
    return m_fd >= 0 && ::ftruncate(m_fd, static_cast<off_t>(size)) == 0;
}

bool File::sync() { return m_fd >= 0 && ::fdatasync(m_fd) == 0; }

namespace {

// The opener's lock covers everything below the write lock's byte, so that
// shared openers and the one writer of the moment do not conflict.
constexpr off_t kWriteLockByte = off_t{1} << 62;

// Tries once without waiting; on a conflict errno tells why. The zeroed structure matters, as
// these lock commands require l_pid to be 0.
bool SetLock(int fd, short type, off_t start, off_t length) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

}  // namespace

bool File::lockShared() { return m_fd >= 0 && SetLock(m_fd, F_RDLCK, 0, kWriteLockByte); }
// A descriptor that holds the shared lock converts it here, which succeeds only while no other
// descriptor holds a lock in the range.
bool File::lockExclusive() { return m_fd >= 0 && SetLock(m_fd, F_WRLCK, 0, kWriteLockByte); }

bool File::lockWrite(int waitMs) {
    if (m_fd < 0) return false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        // The attempt comes before the time check, so a waitMs of 0 still tries once.
        if (SetLock(m_fd, F_WRLCK, kWriteLockByte, 1)) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(pause);
        // The pauses run 200, 400, 800 and so on to 12800 microseconds, then stay at 20000.
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

void File::unlockWrite() {
    if (m_fd >= 0) SetLock(m_fd, F_UNLCK, kWriteLockByte, 1);
}

bool File::sharedWithOthers() const {
    if (m_fd < 0) return false;
    struct flock fl {};
    // Asks which lock would stand in the way of a write lock. Locks of this descriptor itself do
    // not count, and a writer's byte lies outside the range.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = 0;
    fl.l_len = kWriteLockByte;
    return ::fcntl(m_fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

std::string NormalizePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string_view FileName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view Extension(std::string_view path) {
    const std::string_view name = FileName(path);
    const auto dot = name.find_last_of('.');
    // A leading dot belongs to the name: ".profile" has no extension, while "a.b.dbf" has ".dbf".
    return dot == std::string_view::npos || dot == 0 ? std::string_view{} : name.substr(dot);
}

std::string WithoutExtension(std::string_view path) {
    const std::string_view ext = Extension(path);
    return std::string(path.substr(0, path.size() - ext.size()));
}

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The entry of a folder whose name equals name without regard to case.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (dirent* e = ::readdir(dir)) {
        const std::string_view entry(e->d_name);
        // Where several names differ only in case, the first one the folder lists wins.
        if (entry.size() == name.size() && text::EqualsNoCase(entry, name)) {
            found = std::string(entry);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::optional<std::string> FindExisting(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (Exists(path)) return path;
    // Walk the components; each one that is missing as written is looked up
    // without regard to case.
    std::string result;
    std::size_t pos = 0;
    if (path[0] == '/') {
        result = "/";
        pos = 1;
    }
    while (pos <= path.size()) {
        auto slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(pos, slash - pos);
        pos = slash + 1;
        if (part.empty()) {
            if (slash == path.size()) break;
            continue;
        }
        std::string candidate = result;
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        // Looks in the part already resolved: for "/Data/a.dbf" with "/data/A.DBF" on disk, "Data"
        // becomes "/data" first, then "a.dbf" is sought there.
        if (part == "." || part == ".." || Exists(candidate + part)) {
            result = candidate + part;
        } else {
            const auto found = FindInFolder(result.empty() ? std::string(".") : result, part);
            if (!found) return std::nullopt;
            result = candidate + *found;
        }
        if (slash == path.size()) break;
    }
    if (!Exists(result)) return std::nullopt;
    return result;
}

bool IsLockedByOther(const std::string& path) {
    // Start and length of 0 mean the whole file, so unlike sharedWithOthers this also reports a
    // held write lock.
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // F_OFD_GETLK reports any conflicting lock, also one of this process held
    // through another descriptor.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool conflict = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return conflict;
}

bool ReplaceFile(const std::string& source, const std::string& target) {
    // The name changes over in one step, so target is never seen half written. Descriptors already
    // open on the old target keep the old file.
    return std::rename(source.c_str(), target.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace kestrel::dbase::detail
