#pragma once
// A transfer file in INI form for outside programs: sections and entries in
// the order they are added, Windows-1252 text, CRLF line ends, written as a
// new file that then replaces the old one.
//
// An entry the form cannot hold (a line break or NUL in a value, a character
// that Windows-1252 lacks, an empty key, "=" in a key, "]" in a section) is
// left out and reported by Skipped(), as a profile writer refuses it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class TransferIni {
public:
    void Add(std::string_view section, std::string_view key, std::string_view value);

    // The file's bytes.
    std::string Bytes() const;
    // False when the file could not be written (the old one then stays).
    bool Write(const std::filesystem::path& file) const;

    const std::vector<std::string>& Skipped() const noexcept { return m_skipped; }

private:
    struct Section {
        std::string name;  // Windows-1252
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<Section> m_sections;
    std::vector<std::string> m_skipped;  // "section/key" (UTF-8)
};

}  // namespace kestrel
