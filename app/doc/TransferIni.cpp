/*
 * Collects sections and keys in memory and writes them out as an INI file in code page 1252. Add
 * takes UTF-8, and an entry the format can't carry goes to the skipped list instead. Bytes lays
 * out the accepted entries in insertion order, and Write replaces the target file with that text.
 */
#include "app/doc/TransferIni.h"

#include "platform/profile/Profile.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kestrel {

namespace {

// The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
bool hasBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

}  // namespace

void TransferIni::Add(std::string_view section, std::string_view key, std::string_view value) {
    std::string s, k, v;
    // The empty checks must precede key.front(). A value may contain '=', a key may not, as it
    // would be split there.
    const bool ok = !section.empty() && !key.empty() && !hasBreak(section) && !hasBreak(key) && !hasBreak(value) &&
                    section.find(']') == std::string_view::npos && key.find('=') == std::string_view::npos &&
                    key.front() != ';' && key.front() != '[' && text::TryUtf8ToCp1252(section, s) &&
                    text::TryUtf8ToCp1252(key, k) && text::TryUtf8ToCp1252(value, v);
    if (!ok) {
        m_skipped.push_back(std::string(section) + "/" + std::string(key));
        return;
    }
    // Stored names are code page 1252, so they are converted back before the caseless comparison.
    auto it = std::find_if(m_sections.begin(), m_sections.end(),
                           [&](const Section& sec) { return text::EqualsNoCase(text::Cp1252ToUtf8(sec.name), section); });
    if (it == m_sections.end()) {
        m_sections.push_back({s, {}});
        it = std::prev(m_sections.end());
    }
    for (auto& entry : it->entries) {
        if (text::EqualsNoCase(text::Cp1252ToUtf8(entry.first), key)) {
            // The last value wins, but the entry keeps its place and first spelling.
            entry.second = v;
            return;
        }
    }
    it->entries.emplace_back(std::move(k), std::move(v));
}

std::string TransferIni::Bytes() const {
    std::string out;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += "[" + m_sections[i].name + "]\r\n";
        for (const auto& [key, value] : m_sections[i].entries) out += key + "=" + value + "\r\n";
    }
    return out;
}

bool TransferIni::Write(const std::filesystem::path& file) const { return profile::ReplaceFile(file, Bytes()); }

}  // namespace kestrel
