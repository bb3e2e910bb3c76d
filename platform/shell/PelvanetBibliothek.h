#pragma once
// The web-interface library, loaded from the program folder, with the texts
// converted at the boundary (UTF-8 here, Windows-1252 there) and its memory
// handled by the contract of PelvanetAbi.h.

#include "platform/shell/Library.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::shell {

class CPelvanetBibliothek {
public:
    static constexpr std::string_view kDateiName = "_Pelvanet.dll";

    // Nothing when the library is missing or does not load.
    static std::unique_ptr<CPelvanetBibliothek> Load(const std::filesystem::path& programFolder);
    explicit CPelvanetBibliothek(CLibrary library);
    // "StoppDAO" when exported, then the library is unloaded.
    ~CPelvanetBibliothek();
    CPelvanetBibliothek(const CPelvanetBibliothek&) = delete;
    CPelvanetBibliothek& operator=(const CPelvanetBibliothek&) = delete;

    bool HasGetProjektDaten() const noexcept { return m_get != nullptr; }
    bool HasWriteErgebnis() const noexcept { return m_write != nullptr; }
    bool HasWriteBerechnug() const noexcept { return m_berechnung != nullptr; }

    // The answer up to its first zero byte; nothing when the library gave no block.
    std::optional<std::string> GetProjektDaten(std::string_view projectId) const;
    // The library's answer; 1 (go on) without the entry.
    int WriteErgebnis(std::string_view projectId, std::string_view code, std::string_view text,
                      std::string_view label, std::string_view value, int flag) const;
    void WriteBerechnug(std::string_view projectId, const std::vector<std::uint8_t>& bytes) const;

private:
    CLibrary m_library;
    void* m_get = nullptr;
    void* m_write = nullptr;
    void* m_berechnung = nullptr;
    void* m_stopp = nullptr;
};

}  // namespace kestrel::shell
