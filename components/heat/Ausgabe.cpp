/*
 * Fills lines of the value listing and moves single numbers to and from an archive. The line
 * functions request a line from the AusgabeOrt and write string-table texts and values into its
 * columns. The archive functions ask the archive for its direction, so the same call saves and
 * loads.
 */
#include "components/heat/Ausgabe.h"

#include "foundation/strings/StringTable.h"

#include <cstdint>
#include <string>

namespace kestrel {

void AddWertZeile(const AusgabeOrt& ort, unsigned label, std::initializer_list<double> values, std::string_view unit) {
    CAusgabeZeile& line = ort.Add(CAusgabeZeile::kWertZeile);
    line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(label);
    int column = 0;
    for (double v : values) SetAusgabeWert(line, column, v);
    line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(unit);
}

void AddUeberschrift(const AusgabeOrt& ort, unsigned label, std::string_view suffix) {
    ort.Add(CAusgabeZeile::kUnterUeberschrift).m_Spalte[CAusgabeZeile::kBezeichnung] =
        LoadString(label) + std::string(suffix);
}

void AddEinzelwiderstaende(const AusgabeOrt& ort, const CZeta& zeta, bool (*inUse)(const ZetaEntry&),
                           bool (*withAngle)(const ZetaEntry&)) {
    bool heading = false;
    for (const ZetaEntry& e : zeta.m_Entries) {
        // Empty entries are dropped before inUse is asked. The heading waits for the first entry
        // that passes, so a list with none adds no line at all.
        if (e.m_nType == ZetaTyp::kLeer || !inUse(e)) continue;
        if (!heading) {
            CAusgabeZeile& h = ort.Add(CAusgabeZeile::kUnterUeberschrift);
            h.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(10168);
            h.m_Spalte[CAusgabeZeile::kWert1] = LoadString(10169);
            h.m_Spalte[CAusgabeZeile::kWert1 + 1] = LoadString(10170);
            h.m_Spalte[CAusgabeZeile::kWert1 + 2] = LoadString(10171);
            heading = true;
        }
        CAusgabeZeile& line = ort.Add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = e.m_Name.GetValue();
        line.m_Spalte[CAusgabeZeile::kWert1] = e.m_Count.GetCompactText(false);
        // Without an angle this column is left alone and the coefficient keeps its own column, so
        // the values stay under their headings.
        if (withAngle(e)) line.m_Spalte[CAusgabeZeile::kWert1 + 1] = e.m_Angle.GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kWert1 + 2] = e.m_Zeta.GetCompactText(false);
    }
}

void ArchivInt(archive::CArchive& ar, int& value) {
    if (ar.IsStoring()) {
        // Goes through a 32-bit integer in both directions, which fixes the stored width whatever
        // the size of int; saving and loading must keep the same type.
        ar << static_cast<std::int32_t>(value);
    } else {
        std::int32_t v = 0;
        ar >> v;
        value = v;
    }
}

void ArchivDouble(archive::CArchive& ar, double& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

}  // namespace kestrel
