#pragma once
// The recovery file: a project file of the document being calculated,
// written before each calculation of a document that is not calculated, so
// that the next start can offer it after a crash; deleted at a normal end.
//
// It lives in a private folder of the user (the XDG state folder, else
// the cache folder; "kestrel" in it, mode 0700), one file per running
// instance (mode 0600) beside a lock file that the instance holds locked for
// its lifetime. A file whose lock can be taken belongs to an instance that
// ended without deleting it: that one is offered. A running instance's file
// is never offered, overwritten or deleted by another.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class CKestrelDoc;

class CWiederherstellung {
public:
    // The private folder, created when missing; none when it cannot be made
    // private (not a directory of this user, or a symbolic link).
    static std::optional<std::filesystem::path> Ordner();

    // Claims a new file of this instance in folder (throws std::system_error
    // when the lock file cannot be created); first removes the temporaries
    // of snapshots that ended instances left.
    explicit CWiederherstellung(const std::filesystem::path& folder);
    // Releases the locks; the files stay (a crash leaves them alike).
    ~CWiederherstellung();
    CWiederherstellung(const CWiederherstellung&) = delete;
    CWiederherstellung& operator=(const CWiederherstellung&) = delete;

    const std::filesystem::path& Datei() const noexcept { return m_datei; }
    // The snapshot of a document that is not calculated; false when it could
    // not be written (the calculation goes on without one).
    bool Schreibe(CKestrelDoc& doc) const;
    // The project file's name of the document a snapshot holds (empty for
    // a document that had none).
    static std::string Dateiname(const std::filesystem::path& datei);
    // The newest file an ended instance left; it is claimed by this
    // instance (no other start offers it) and deleted with its own at the
    // normal end.
    std::optional<std::filesystem::path> UebernimmVerwaiste();
    // The normal end: this instance's files and the claimed ones go.
    void Beenden();

    // The instance the documents' recovery hook writes through (not owned).
    static CWiederherstellung* Aktiv() noexcept;
    static void SetAktiv(CWiederherstellung* instance) noexcept;

private:
    struct Gesperrt {
        std::filesystem::path lock;
        std::filesystem::path datei;
        int fd = -1;
    };
    std::filesystem::path m_ordner;
    std::filesystem::path m_datei;
    Gesperrt m_eigen;
    std::vector<Gesperrt> m_uebernommen;
};

}  // namespace kestrel
