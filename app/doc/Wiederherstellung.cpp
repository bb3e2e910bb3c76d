/*
 * Keeps a snapshot of a document beside a lock file of the same stem, and tells a running owner
 * from an ended one by whether flock succeeds. The constructor claims a pair, Schreibe fills it
 * before a calculation, and UebernimmVerwaiste in a later instance takes over pairs whose lock is
 * free. Beenden deletes whatever is held, while the destructor only closes descriptors. The open
 * descriptors in m_eigen and m_uebernommen are the locks, so closing one early gives its file up
 * to other instances.
 */
#include "app/doc/Wiederherstellung.h"

#include "app/doc/KestrelDoc.h"
#include "platform/archive/Archive.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

namespace kestrel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "KtrTempCalc-";
constexpr std::string_view kLockExt = ".lock";
// Replaces the lock extension to find the partner: "KtrTempCalc-4711-99.lock" belongs to
// "KtrTempCalc-4711-99.$$$". The stem must therefore stay free of dots.
constexpr std::string_view kDateiExt = ".$$$";

CWiederherstellung* g_pAktiv = nullptr;

int oeffneLock(const fs::path& path, bool create) {
    // O_EXCL makes a taken name fail with EEXIST, and O_NOFOLLOW refuses a symbolic link. Without
    // O_CLOEXEC a started program would inherit the descriptor and could keep the lock alive after
    // this process ends.
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT | O_EXCL : 0);
    return ::open(path.c_str(), flags, 0600);
}

bool privat(const fs::path& folder) {
    struct stat st {};
    // lstat, not stat: a link to a directory must fail the directory test.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    // 077 covers the rights of group and others: 0750 leaves 050 and is narrowed to 0700, while
    // 0700 passes unchanged.
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return false;
    return true;
}

// "kestrel" in base, made private; none when it cannot be.
std::optional<fs::path> privaterOrdner(const fs::path& base) {
    if (base.empty()) return std::nullopt;
    std::error_code ec;
    // A failure here is not looked at, since mkdir below then fails with something other than
    // EEXIST.
    fs::create_directories(base, ec);
    const fs::path folder = base / "kestrel";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    if (!privat(folder)) return std::nullopt;
    return folder;
}

// An absolute folder from the environment, or home / the fallback.
fs::path xdgOrdner(const char* variable, const char* fallback) {
    // A relative value counts as unset. Without HOME too, the empty path makes privaterOrdner
    // return none.
    if (const char* value = std::getenv(variable); value && *value && fs::path(value).is_absolute()) return value;
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / fallback;
    return {};
}

}  // namespace

// The state folder outlives a logout and a reboot (the runtime folder does
// not), so that the snapshot covers a power loss too.
std::optional<fs::path> CWiederherstellung::Ordner() {
    if (auto folder = privaterOrdner(xdgOrdner("XDG_STATE_HOME", ".local/state"))) return folder;
    return privaterOrdner(xdgOrdner("XDG_CACHE_HOME", ".cache"));
}

CWiederherstellung::CWiederherstellung(const fs::path& folder) : m_ordner(folder) {
    // Snapshots that killed runs left half written go at the start.
    archive::RemoveStaleTemporaries(folder);
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string stem = std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(random());
        const fs::path lock = folder / (stem + std::string(kLockExt));
        const int fd = oeffneLock(lock, true);
        if (fd < 0) {
            // Only a name collision is worth another random number; other errors end the attempt
            // at once.
            if (errno == EEXIST) continue;
            throw std::system_error(errno, std::generic_category(), "recovery lock " + lock.string());
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Saved first, because close may overwrite errno.
            const int err = errno;
            ::close(fd);
            throw std::system_error(err, std::generic_category(), "recovery lock " + lock.string());
        }
        m_datei = folder / (stem + std::string(kDateiExt));
        m_eigen = {lock, m_datei, fd};
        return;
    }
    throw std::system_error(EEXIST, std::generic_category(), "recovery lock in " + folder.string());
}

CWiederherstellung::~CWiederherstellung() {
    if (g_pAktiv == this) g_pAktiv = nullptr;
    if (m_eigen.fd >= 0) ::close(m_eigen.fd);
    for (const Gesperrt& g : m_uebernommen) ::close(g.fd);
}

bool CWiederherstellung::Schreibe(CKestrelDoc& doc) const {
    // After Beenden the descriptor is -1, so no new snapshot can appear that nobody would delete.
    if (doc.m_nBerechnet != 0 || m_eigen.fd < 0) return false;
    try {
        archive::CArchive ar = archive::CArchive::ForStoring(m_datei.string());
        doc.Serialize(ar);
        ar.SaveFile(m_datei, 0600);
    } catch (const std::exception&) {
        return false;
    }
    // The project file's name goes into the lock file: the project format
    // has no place for it, and a restored document is saved where it was.
    const std::string& name = doc.GetPathName();
    // Emptied first, so that a shorter name does not keep the tail of a longer one. A failure here
    // leaves the result true, as the snapshot itself is written.
    if (::ftruncate(m_eigen.fd, 0) == 0 && !name.empty()) {
        [[maybe_unused]] const ssize_t n = ::pwrite(m_eigen.fd, name.data(), name.size(), 0);
    }
    return true;
}

std::string CWiederherstellung::Dateiname(const fs::path& datei) {
    fs::path lock = datei;
    lock.replace_extension(std::string(kLockExt));
    // The lock is advisory, so reading works while it is held, and closing this separate
    // descriptor does not release it.
    const int fd = oeffneLock(lock, false);
    if (fd < 0) return {};
    std::string name(4096, '\0');
    const ssize_t n = ::pread(fd, name.data(), name.size(), 0);
    ::close(fd);
    name.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return name;
}

// Claims each orphan it can lock but returns only the newest of this call; those claimed earlier
// are skipped.
std::optional<fs::path> CWiederherstellung::UebernimmVerwaiste() {
    std::optional<fs::path> newest;
    fs::file_time_type newestTime{};
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_ordner, ec)) {
        const fs::path lock = entry.path();
        const std::string name = lock.filename().string();
        if (!name.starts_with(kPrefix) || !name.ends_with(kLockExt) || lock == m_eigen.lock) continue;
        bool schonUebernommen = false;
        for (const Gesperrt& g : m_uebernommen) schonUebernommen |= g.lock == lock;
        if (schonUebernommen) continue;
        const int fd = oeffneLock(lock, false);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {  // its instance runs
            ::close(fd);
            continue;
        }
        fs::path datei = lock;
        datei.replace_extension(std::string(kDateiExt));
        // The lock is held at this point, so no running instance owns the pair being removed.
        if (!fs::is_regular_file(fs::symlink_status(datei, ec))) {
            ::unlink(lock.c_str());  // an ended instance that left no snapshot
            ::close(fd);
            continue;
        }
        m_uebernommen.push_back({lock, datei, fd});
        const fs::file_time_type time = fs::last_write_time(datei, ec);
        if (!newest || time > newestTime) {
            newest = datei;
            newestTime = time;
        }
    }
    return newest;
}

void CWiederherstellung::Beenden() {
    std::vector<Gesperrt> all = std::move(m_uebernommen);
    m_uebernommen.clear();
    if (m_eigen.fd >= 0) all.push_back(m_eigen);
    m_eigen = {};
    // The snapshot goes before its lock: a leftover lock is cleared by the next search, whereas a
    // snapshot without one would not be found, as the search goes by locks.
    for (const Gesperrt& g : all) {
        ::unlink(g.datei.c_str());
        ::unlink(g.lock.c_str());
        ::close(g.fd);
    }
}

CWiederherstellung* CWiederherstellung::Aktiv() noexcept { return g_pAktiv; }
void CWiederherstellung::SetAktiv(CWiederherstellung* instance) noexcept { g_pAktiv = instance; }

}  // namespace kestrel
