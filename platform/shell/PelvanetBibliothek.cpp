/*
 * Calls the entries of an outside library through pointers looked up once at construction. Each
 * call converts its texts into local copies that live until the library returns. A character that
 * Windows-1252 cannot hold throws EncodingError before the library is entered.
 */
#include "platform/shell/PelvanetBibliothek.h"

#include "platform/shell/PelvanetAbi.h"
#include "platform/text/Cp1252.h"

#include <cstdlib>
#include <cstring>

namespace kestrel::shell {

std::unique_ptr<CPelvanetBibliothek> CPelvanetBibliothek::Load(const std::filesystem::path& programFolder) {
    auto library = CLibrary::Load(programFolder, kDateiName);
    if (!library) return nullptr;
    return std::make_unique<CPelvanetBibliothek>(std::move(*library));
}

// m_library is declared before the pointers and therefore initialised first; the lookups need it,
// since the parameter has been moved from by then.
CPelvanetBibliothek::CPelvanetBibliothek(CLibrary library)
    : m_library(std::move(library)),
      m_get(m_library.Symbol("GetProjektDaten")),
      m_write(m_library.Symbol("WriteErgebnis")),
      m_berechnung(m_library.Symbol("WriteBerechnug")),
      m_stopp(m_library.Symbol("StoppDAO")) {}

CPelvanetBibliothek::~CPelvanetBibliothek() {
    // The destructor body runs before the members are destroyed, so the library is still loaded
    // during this call.
    if (m_stopp) reinterpret_cast<PelvanetStoppDAO*>(m_stopp)();
}

std::optional<std::string> CPelvanetBibliothek::GetProjektDaten(std::string_view projectId) const {
    if (!m_get) return std::nullopt;
    const std::string id = text::Utf8ToCp1252(projectId);
    char* block = nullptr;
    reinterpret_cast<PelvanetGetProjektDaten*>(m_get)(id.c_str(), &block);
    // Null means no answer, while a block that starts with its zero byte gives an empty string;
    // the caller can tell the two apart.
    if (!block) return std::nullopt;
    std::string answer = text::Cp1252ToUtf8(std::string_view(block, std::strlen(block)));
    std::free(block);
    return answer;
}

int CPelvanetBibliothek::WriteErgebnis(std::string_view projectId, std::string_view code, std::string_view textUtf8,
                                       std::string_view label, std::string_view value, int flag) const {
    if (!m_write) return 1;
    const std::string a = text::Utf8ToCp1252(projectId), b = text::Utf8ToCp1252(code),
                      c = text::Utf8ToCp1252(textUtf8), d = text::Utf8ToCp1252(label),
                      e = text::Utf8ToCp1252(value);
    return reinterpret_cast<PelvanetWriteErgebnis*>(m_write)(a.c_str(), b.c_str(), c.c_str(), d.c_str(), e.c_str(),
                                                            flag);
}

void CPelvanetBibliothek::WriteBerechnug(std::string_view projectId, const std::vector<std::uint8_t>& bytes) const {
    if (!m_berechnung) return;
    const std::string id = text::Utf8ToCp1252(projectId);
    // The bytes go over unconverted and may contain zeros, so their end is given by the size
    // alone.
    reinterpret_cast<PelvanetWriteBerechnug*>(m_berechnung)(id.c_str(), bytes.data(), bytes.size());
}

}  // namespace kestrel::shell
