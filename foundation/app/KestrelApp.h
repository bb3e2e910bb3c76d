#pragma once
// The application's services as the model sees them.
//
// Model code reaches the application object only through these static
// members: the main profile chosen at start-up, the readers of other
// INI-form files, and the keyed query on the active document. The
// application object of the user interface derives from this class and wires
// it at start-up (SetMainProfile, SetDocumentQuery); tests do the same with
// a temporary folder and a fake document.

#include "foundation/app/DocumentQuery.h"
#include "foundation/app/LaufWert.h"
#include "platform/profile/Profile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class CKestrelApp {
public:
    // --- Main profile -----------------------------------------------------
    // The profile file that start-up chose; by default "BRX6130K.INI" in the
    // program folder (resolved on first use).
    static void SetMainProfile(std::filesystem::path file);
    static const std::filesystem::path& GetMainProfile();
    // Back to the default, resolved again on next use (tests).
    static void ResetMainProfile();

    // A missing entry, section or file gives the default.
    static std::string GetProfileString(std::string_view section, std::string_view entry,
                                        std::string_view defaultValue = {});
    static int GetProfileInt(std::string_view section, std::string_view entry, int defaultValue);
    // No value deletes the entry. False when the profile cannot be written.
    static bool WriteProfileString(std::string_view section, std::string_view entry,
                                   std::optional<std::string_view> value);
    static bool WriteProfileInt(std::string_view section, std::string_view entry, int value);

    // --- Other INI-form files (transfer files of outside programs) ---------
    // A file name without a folder is taken from the program folder.
    // At most 1022 characters, as through the 1023-character buffer of old.
    static std::string ReadPrivateProfileString(std::string_view section, std::string_view key,
                                                std::string_view defaultValue, std::string_view file);
    // The same, assigned to out.
    static void ReadPrivateProfileStringInto(std::string_view section, std::string_view key, std::string& out,
                                             std::string_view file, std::string_view defaultValue) {
        out = ReadPrivateProfileString(section, key, defaultValue, file);
    }
    // A comma in the text counts as the decimal point.
    static double ReadPrivateProfileDouble(std::string_view section, std::string_view key,
                                           std::string_view file, double defaultValue);
    static int ReadPrivateProfileInt(std::string_view section, std::string_view key, std::string_view file,
                                     int defaultValue);

    // --- Keyed query on the active document -----------------------------
    // Registers the object that answers for the active document (not owned);
    // null unregisters. Answers 0 while none is registered.
    static void SetDocumentQuery(IDocumentQuery* query);
    static IDocumentQuery* GetDocumentQuery();
    static std::intptr_t QueryActiveDocument(int key, std::intptr_t a = 0, std::intptr_t b = 0);
    // For the keys that answer a pointer.
    template <class T>
    static T* QueryActiveDocumentPtr(int key, std::intptr_t a = 0, std::intptr_t b = 0) {
        return reinterpret_cast<T*>(QueryActiveDocument(key, a, b));
    }

protected:
    CKestrelApp() = default;
};

// Registers a document query for the lifetime of the guard and restores the
// previous one afterwards.
class ScopedDocumentQuery {
public:
    explicit ScopedDocumentQuery(IDocumentQuery& query) : m_previous(CKestrelApp::GetDocumentQuery()) {
        CKestrelApp::SetDocumentQuery(&query);
    }
    ~ScopedDocumentQuery() { CKestrelApp::SetDocumentQuery(m_previous); }
    ScopedDocumentQuery(const ScopedDocumentQuery&) = delete;
    ScopedDocumentQuery& operator=(const ScopedDocumentQuery&) = delete;

private:
    IDocumentQuery* m_previous;
};

// While one lives, each entry of the main profile is read from the file once:
// later reads of it answer what the first one found (a write through
// CKestrelApp forgets what was read), and a profile file is asked once whether
// it changed (profile::Momentaufnahme). A calculation run lives inside one: its
// components read their deciding entries by the hundred, and every read of the
// file asked the file system. Runs may nest; the inner one shares the outer
// one's entries.
class CProfilLauf {
public:
    CProfilLauf();
    ~CProfilLauf();
    CProfilLauf(const CProfilLauf&) = delete;
    CProfilLauf& operator=(const CProfilLauf&) = delete;

private:
    profile::Momentaufnahme m_Dateien;
    bool m_bAeusserer;
};

// The active document's occupancy mode (DocKey::kOccupancyMode), asked anew.
bool MehrfachbelegungAbfragen();

// The occupancy mode of a calculation run: its sections, heat generators and
// flue-gas states ask for it by the thousand.
class CBelegungsLauf : public CLaufWert<&MehrfachbelegungAbfragen> {
public:
    // Multiple occupancy: the innermost run's mode, else the active document's.
    static bool Mehrfachbelegung() { return Wert(); }
};

}  // namespace kestrel
