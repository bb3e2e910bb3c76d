#pragma once
// The lock of an open project: a file beside it (".<name>.lock") that the
// copy of the program which has the project open holds locked and names
// itself in. A second copy opening the project finds it held and is told by
// whom; the lock of a copy that crashed is free again and simply taken. A
// folder where no lock can be made leaves the project without one.

#include <filesystem>
#include <memory>
#include <string>

namespace kestrel {

class CProjektSperre {
public:
    struct Ergebnis {
        std::unique_ptr<CProjektSperre> sperre;  // held by this copy (null when none could be made)
        bool vonAnderem = false;                 // another copy holds it
        std::string inhaber;                     // then: "user@host, Prozess n"
    };
    static Ergebnis Nimm(const std::filesystem::path& projekt);
    // The lock file of a project.
    static std::filesystem::path Datei(const std::filesystem::path& projekt);

    // Gives the lock back and removes its file.
    ~CProjektSperre();
    CProjektSperre(const CProjektSperre&) = delete;
    CProjektSperre& operator=(const CProjektSperre&) = delete;

    // Whether this lock is the one of that project file.
    bool Fuer(const std::filesystem::path& projekt) const;

private:
    struct Schluessel {};  // only Nimm makes one

public:
    CProjektSperre(Schluessel, std::filesystem::path projekt, int fd);

private:
    std::filesystem::path m_projekt;
    int m_fd;
};

}  // namespace kestrel
