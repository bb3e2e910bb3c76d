#include "app/doc/ProjektSperre.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kestrel {

namespace fs = std::filesystem;

namespace {

// The same file: the lock of a project saved or opened under another spelling of its path.
fs::path Normal(const fs::path& p) {
    std::error_code ec;
    fs::path n = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : n;
}

std::string Inhaber() {
    std::string user;
    if (const passwd* pw = ::getpwuid(::geteuid())) user = pw->pw_name;
    else if (const char* u = std::getenv("USER")) user = u;
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return user + "@" + host + ", Prozess " + std::to_string(::getpid());
}

std::string Lies(int fd) {
    std::string text(512, '\0');
    const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

}  // namespace

fs::path CProjektSperre::Datei(const fs::path& projekt) {
    const fs::path p = Normal(projekt);
    return p.parent_path() / ("." + p.filename().string() + ".lock");
}

CProjektSperre::Ergebnis CProjektSperre::Nimm(const fs::path& projekt) {
    const fs::path datei = Datei(projekt);
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(datei.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) fd = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);  // a folder others own
        if (fd < 0) return {};
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            Ergebnis held{nullptr, true, Lies(fd)};
            ::close(fd);
            if (held.inhaber.empty()) held.inhaber = "?";
            return held;
        }
        // Its last holder may have removed it between our open and our lock.
        struct stat offen {}, jetzt {};
        if (::fstat(fd, &offen) != 0 || ::stat(datei.c_str(), &jetzt) != 0 || offen.st_ino != jetzt.st_ino ||
            offen.st_dev != jetzt.st_dev) {
            ::close(fd);
            continue;
        }
        // Written over, then cut to its length: a cut to nothing first would make
        // the file system flush the file on every close.
        const std::string wer = Inhaber();
        if (::pwrite(fd, wer.data(), wer.size(), 0) == static_cast<ssize_t>(wer.size())) {
            [[maybe_unused]] const int rc = ::ftruncate(fd, static_cast<off_t>(wer.size()));
        }
        return {std::make_unique<CProjektSperre>(Schluessel{}, Normal(projekt), fd), false, {}};
    }
    return {};
}

CProjektSperre::CProjektSperre(Schluessel, fs::path projekt, int fd) : m_projekt(std::move(projekt)), m_fd(fd) {}

CProjektSperre::~CProjektSperre() {
    // Removed while still held, so that nobody takes a file on its way out.
    ::unlink(Datei(m_projekt).c_str());
    ::close(m_fd);
}

bool CProjektSperre::Fuer(const fs::path& projekt) const { return Normal(projekt) == m_projekt; }

}  // namespace kestrel
