/*
 * Keeps one process-wide list of catalogue lines and splits such lines into typed fields. The list
 * is filled on the first call of Lines() from the installed loader, whose records pass through
 * MakeLine and SetLines. Installing another loader or calling Forget() empties it, so the next
 * Lines() loads again.
 */
#include "calc/zeta/ZetaKatalog.h"

#include "platform/text/NumberText.h"

namespace kestrel {
namespace {

ZetaKatalogLoader& loaderSlot() {
    static ZetaKatalogLoader loader;
    return loader;
}

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // A blank text ends here, since substr with npos would throw.
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

CZetaKatalog& CZetaKatalog::Instance() {
    static CZetaKatalog katalog;
    return katalog;
}

void CZetaKatalog::SetLoader(ZetaKatalogLoader loader) {
    loaderSlot() = std::move(loader);
    Instance().Forget();
}

const std::vector<std::string>& CZetaKatalog::Lines() {
    if (!m_bLoaded) {
        // Set before loading, so without a loader the list stays empty and is not tried again
        // until Forget().
        m_bLoaded = true;
        m_Lines.clear();
        if (const ZetaKatalogLoader& loader = loaderSlot()) SetRecords(loader());
    }
    return m_Lines;
}

void CZetaKatalog::SetRecords(const std::vector<ZetaKatalogSatz>& records) {
    std::vector<std::string> lines;
    lines.reserve(records.size());
    for (const ZetaKatalogSatz& r : records) lines.push_back(MakeLine(r.bez, r.werte));
    SetLines(std::move(lines));
}

void CZetaKatalog::SetLines(std::vector<std::string> lines) {
    m_Lines = std::move(lines);
    // Lines set directly count as loaded, so Lines() won't replace them from the loader.
    m_bLoaded = true;
}

void CZetaKatalog::Forget() {
    m_Lines.clear();
    m_bLoaded = false;
}

std::string CZetaKatalog::MakeLine(std::string_view bez, std::string_view werte) {
    std::string line(trim(bez));
    // No separator is added: "Bogen " and ";1;19" give "Bogen;1;19", so werte must bring its
    // leading semicolon.
    line += werte;
    return line;
}

ZetaKatalogZeile ZetaKatalogZeile::Parse(std::string_view line) {
    ZetaKatalogZeile z;
    std::string_view fields[6];
    std::size_t n = 0;
    std::size_t start = 0;
    // Missing fields stay empty; text after a sixth semicolon is dropped.
    while (n < 6) {
        const std::size_t end = line.find(';', start);
        fields[n++] = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    z.name = std::string(fields[0]);
    z.group = text::ParseLeadingInt(fields[1]);
    z.type = text::ParseLeadingInt(fields[2]);
    z.adjustable = text::ParseLeadingInt(fields[3]);
    z.value1 = text::ParseLeadingDouble(trim(fields[4]));
    z.value2 = text::ParseLeadingDouble(trim(fields[5]));
    return z;
}

}  // namespace kestrel
