/*
 * Calls the entries of an address library, exchanging text through fixed Windows-1252 buffers
 * while the program itself works in UTF-8. Load checks the file and opens the library; Adresse and
 * AdresseBsm then look up their entry on each call, fill CTextPuffer objects, call, and read the
 * answer back. A missing file or entry is reported through the return value.
 */
#include "platform/shell/AdressBibliothek.h"

#include "platform/shell/AdressAbi.h"
#include "platform/text/Cp1252.h"

#include <cstring>
#include <system_error>
#include <vector>

namespace kestrel::shell {

namespace {

// The length of the UTF-8 sequence that begins with lead (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) noexcept {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Windows-1252, one "?" for every character it cannot hold.
std::string ZuCp1252(std::string_view utf8) {
    // The whole text is tried first; only on failure is it converted sequence by sequence, so that
    // one unknown character costs one "?": "Łódź" becomes "?ód?". The min keeps a sequence cut off
    // at the end within the text.
    std::string out;
    if (text::TryUtf8ToCp1252(utf8, out)) return out;
    out.clear();
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
        std::string zeichen;
        out += text::TryUtf8ToCp1252(utf8.substr(i, n), zeichen) ? zeichen : std::string("?");
        i += n;
    }
    return out;
}

}  // namespace

CTextPuffer::CTextPuffer(std::string_view utf8, std::size_t size) : m_bytes(size, '\0') {
    // Without this, size - 1 would wrap around. The buffer starts out as zeros and at most size -
    // 1 bytes are copied, so a longer text is cut and still terminated.
    if (size == 0) return;
    const std::string bytes = ZuCp1252(utf8);
    std::memcpy(m_bytes.data(), bytes.data(), std::min(bytes.size(), size - 1));
}

std::string CTextPuffer::Text() const {
    if (m_bytes.empty()) return {};
    // The last byte is the terminator's place whatever the callee left there.
    const std::size_t limit = m_bytes.size() - 1;
    const void* zero = std::memchr(m_bytes.data(), '\0', limit);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - m_bytes.data()) : limit;
    return text::Cp1252ToUtf8(std::string_view(m_bytes.data(), length));
}

// The mapped name must be a plain file name before it is joined to the folder, so it cannot lead
// elsewhere. With ec a failing file lookup gives false instead of throwing.
bool CAdressBibliothek::Vorhanden(const std::filesystem::path& folder, std::string_view name) {
    std::error_code ec;
    return !folder.empty() && IsPlainFileName(MapLibraryName(name)) &&
           std::filesystem::is_regular_file(folder / MapLibraryName(name), ec);
}

std::optional<CAdressBibliothek> CAdressBibliothek::Load(const std::filesystem::path& folder, std::string_view name) {
    if (!Vorhanden(folder, name)) return std::nullopt;
    auto library = CLibrary::Load(folder, name);
    if (!library) return std::nullopt;
    return CAdressBibliothek(std::move(*library));
}

bool CAdressBibliothek::Adresse(const char* entry, AdressTexte& texte) const {
    auto* call = m_library.Function<TamoAdresse>(entry);
    // Without the entry texte stays unchanged.
    if (!call) return false;
    std::vector<CTextPuffer> p;
    p.reserve(texte.size());
    for (const std::string& t : texte) p.emplace_back(t, kAdressPuffer);
    call(p[0].Data(), p[1].Data(), p[2].Data(), p[3].Data(), p[4].Data(), p[5].Data(), p[6].Data(), p[7].Data(),
         p[8].Data(), p[9].Data(), p[10].Data(), p[11].Data(), p[12].Data(), p[13].Data(), p[14].Data());
    // All texts are replaced, including those the library did not touch: they come back cut to 255
    // bytes and with "?" for characters outside Windows-1252.
    for (std::size_t i = 0; i < texte.size(); ++i) texte[i] = p[i].Text();
    return true;
}

std::optional<std::string> CAdressBibliothek::AdresseBsm(std::string_view plz, std::string_view ort,
                                                         std::string_view strasse, std::string_view text) const {
    auto* call = m_library.Function<BsmGetAdresseBSM>("GetAdresseBSM");
    if (!call) return std::nullopt;
    // Only t is read back; changes to the other three are dropped. An empty answer is an empty
    // string, while nullopt means the entry is missing.
    CTextPuffer p(plz, kAdressPuffer), o(ort, kAdressPuffer), s(strasse, kAdressPuffer), t(text, kBsmPuffer);
    call(p.Data(), o.Data(), s.Data(), t.Data());
    return t.Text();
}

}  // namespace kestrel::shell
