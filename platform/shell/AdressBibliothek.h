#pragma once
// The address library of the trade edition and the district-sweep search,
// each loaded for one call from a folder and freed after it, with the texts
// converted at the boundary (UTF-8 here, Windows-1252 there) and every buffer
// handled by the contract of AdressAbi.h.

#include "platform/shell/Library.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel::shell {

// A text in a buffer of fixed size for an outside library: Windows-1252
// (a character it cannot hold becomes "?"), cut to size - 1 bytes and
// zero-terminated; read back up to its first zero, at most size - 1 bytes.
class CTextPuffer {
public:
    CTextPuffer(std::string_view utf8, std::size_t size);
    char* Data() noexcept { return m_bytes.data(); }
    std::string Text() const;

private:
    std::string m_bytes;
};

// The address library's 15 texts in the order of its entries.
using AdressTexte = std::array<std::string, 15>;

class CAdressBibliothek {
public:
    static constexpr std::string_view kDateiName = "_Tamo.dll";
    static constexpr std::string_view kBsmDateiName = "BSMSearch.dll";

    // The library of that name in folder; nothing unless it is a regular
    // file that loads.
    static std::optional<CAdressBibliothek> Load(const std::filesystem::path& folder, std::string_view name);
    // The library file of that name in folder exists.
    static bool Vorhanden(const std::filesystem::path& folder, std::string_view name);

    bool Hat(const char* entry) const { return m_library.Symbol(entry) != nullptr; }
    // "GetAdresse" or "SetAdresse" with the texts, which take what the
    // library left in the buffers; false when the library lacks the entry.
    bool Adresse(const char* entry, AdressTexte& texte) const;
    // "GetAdresseBSM" with postcode, place, street and the district-sweep
    // text; its answer, or nothing when the library lacks the entry.
    std::optional<std::string> AdresseBsm(std::string_view plz, std::string_view ort, std::string_view strasse,
                                          std::string_view text) const;

private:
    explicit CAdressBibliothek(CLibrary library) : m_library(std::move(library)) {}
    CLibrary m_library;
};

}  // namespace kestrel::shell
