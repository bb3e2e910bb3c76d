/*
 * Builds output lines in two steps: one function appends a line that carries its position key and
 * kind, the other fills its value columns one after another through a counter that the caller
 * keeps.
 */
#include "calc/ausgabe/AusgabeZeile.h"

#include "platform/text/Format.h"

namespace kestrel {

CAusgabeZeile& AddAusgabeZeile(AusgabeZeilen& lines, int group, int number, int subNumber, int kind) {
    auto line = std::make_unique<CAusgabeZeile>();
    line->m_Spalte[CAusgabeZeile::kNummer] = text::Format("%02d.%d.%d", group, number, subNumber);
    line->m_nArt = kind;
    lines.push_back(std::move(line));
    return *lines.back();
}

void SetAusgabeWert(CAusgabeZeile& line, int& counter, double value) {
    if (counter >= 0 && counter < CAusgabeZeile::kWertAnzahl)
        line.m_Spalte[static_cast<std::size_t>(CAusgabeZeile::kWert1 + counter)] = text::Format("%.4f", value);
    ++counter;
}

}  // namespace kestrel
