/*
 * Fills an RTF template with the calculation's output lines and returns the finished text.
 * BuildRtfTabelle makes sure a calculation exists, reads the template, collects the lines and
 * hands both to FuelleRtfTabelle. That one cuts the row blocks out of the template once, then
 * appends a filled copy of one block for every non-null line, between the template's prefix and
 * suffix.
 */
#include "output/print/RtfTabelle.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Paths.h"
#include "platform/report/Rtf.h"

#include <fstream>
#include <sstream>

namespace kestrel {

namespace {

// The text between the first opening mark and its closing mark; empty when missing.
std::string block(std::string_view body, std::string_view open, std::string_view close) {
    // A search for "<ZEILE" also hits "<ZEILE2", so the template has to hold the <ZEILE block
    // first. Without a closing mark the block runs to the end of the body.
    const std::size_t a = body.find(open);
    if (a == std::string_view::npos) return {};
    const std::size_t start = a + open.size();
    const std::size_t b = body.find(close, start);
    return std::string(body.substr(start, b == std::string_view::npos ? std::string_view::npos : b - start));
}

void ersetze(std::string& text, std::string_view key, const std::string& value) {
    const std::string marke = "@" + std::string(key) + "@";
    const std::size_t pos = text.find(marke);
    if (pos != std::string::npos) text.replace(pos, marke.size(), report::RtfEscape(value));
}

}  // namespace

std::optional<std::string> FuelleRtfTabelle(std::string_view vorlage, const AusgabeZeilen& lines) {
    const std::size_t begin = vorlage.find("<BEGIN");
    // Searching from "<BEGIN" onwards keeps an "END>" in the prefix from ending the body.
    const std::size_t end = vorlage.find("END>", begin == std::string_view::npos ? 0 : begin);
    if (begin == std::string_view::npos || end == std::string_view::npos) return std::nullopt;
    const std::string_view body = vorlage.substr(begin, end - begin);
    const std::string header = block(body, "<HEADER", "/HEADER>");
    const std::string zeile = block(body, "<ZEILE", "/ZEILE>");
    const std::string zeile2 = block(body, "<ZEILE2", "/ZEILE2>");
    const std::string info = block(body, "<INFO", "/INFO>");
    // The character just before "<BEGIN" is not copied.
    std::string out(vorlage.substr(0, begin == 0 ? 0 : begin - 1));
    std::string gruppe;
    static const char* const kWerte[] = {"W1", "W2", "W3", "W4", "W5"};
    for (const auto& line : lines) {
        if (!line) continue;
        const auto& s = line->m_Spalte;
        const std::string key = s[CAusgabeZeile::kNummer].substr(0, 2);
        // The first line of a new key supplies only the heading text; its value columns are
        // dropped. With the numbers "1.", "1.1" and "2." the keys are "1.", "1." and "2.", so the
        // first and third lines become headings and the second a row.
        if (key != gruppe) {
            std::string f = header;
            ersetze(f, "HEADER", s[CAusgabeZeile::kBezeichnung]);
            out += f;
            gruppe = key;
            continue;
        }
        std::string f;
        if (line->m_nArt == CAusgabeZeile::kInfoZeile2 || line->m_nArt == CAusgabeZeile::kUnterUeberschrift) {
            f = info;
            ersetze(f, "INFO", s[CAusgabeZeile::kBezeichnung]);
        } else if (line->m_nArt == CAusgabeZeile::kWertZeile) {
            f = zeile;
            ersetze(f, "BEZEICHNUNG", s[CAusgabeZeile::kBezeichnung]);
            ersetze(f, "EINH", s[CAusgabeZeile::kEinheit]);
            for (int i = 0; i < CAusgabeZeile::kWertAnzahl; ++i)
                ersetze(f, kWerte[i], s[static_cast<std::size_t>(CAusgabeZeile::kWert1 + i)]);
        } else {
            f = zeile2;
            ersetze(f, "ZEILE2_1", s[CAusgabeZeile::kBezeichnung]);
            ersetze(f, "ZEILE2_2", s[CAusgabeZeile::kWert1]);
        }
        // Markers of this list that the chosen block still carries are emptied, or they would be
        // printed literally, as "@W1@".
        for (const char* rest : {"BEZEICHNUNG", "EINH", "W1", "W2", "W3", "W4"}) ersetze(f, rest, std::string());
        out += f;
    }
    out += vorlage.substr(end + 4);
    return out;
}

std::optional<std::string> BuildRtfTabelle(CKestrelDoc& doc) {
    if (CalculatedFlag() == 0) return std::nullopt;
    std::ifstream in(GetDatabasePath() + "/tabelle.rtf", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    AusgabeZeilen lines;
    int counter = 0;
    // When GetKopf returns null the lines stay empty, and a valid template then yields its prefix
    // and suffix without rows, not nullopt.
    if (doc.m_nBelegungsModus != 0) doc.AddInterneWerte(lines, counter);
    else if (CSKopf* kopf = doc.GetKopf()) kopf->WriteAusgabeAll(lines, counter);
    return FuelleRtfTabelle(text.str(), lines);
}

}  // namespace kestrel
