/*
 * Works out what the set-up pages offer without touching a widget. Two fixed tables give the
 * structure-code trees, Positionen filters a position list by the section choices, and
 * PositionsIndex maps the stored position to a row of that list, replacing one that is no longer
 * offered. The row builders go through the occupancy table floor by floor and hand out pointers to
 * the structure's own cells, so editing a row edits the structure.
 */
#include "dialogs/aufbau/AufbauRegeln.h"

#include "app/aufbau/AufBauE.h"

#include <cstdio>

namespace kestrel::ui {

namespace {

// A b of 0 leaves out the point: (3, 2) gives "3.2", (3) gives "3".
std::string Position(int a, int b = 0) {
    char text[24];
    if (b > 0)
        std::snprintf(text, sizeof text, "%d.%d", a, b);
    else
        std::snprintf(text, sizeof text, "%d", a);
    return text;
}

// Every floor of the occupancy table and its cells of grid, one row per
// position (count(i) positions on floor i).
template <class Count>
std::vector<GruppenZeile> Zeilen(CAufBauE& s, CWShortGrid& grid, Count count, bool numbered) {
    std::vector<GruppenZeile> rows;
    // Grid indexes start at 0 and the texts at 1, so cell (1, 0) reads "2.1", or "2" when not
    // numbered; a position without a cell gets no row.
    for (int i = 0; i < s.m_AnzBelegung.GetValue(); ++i)
        for (int p = 0; p < count(i); ++p)
            if (CWShort* cell = grid.Cell(i, p)) rows.push_back({Position(i + 1, numbered ? p + 1 : 0), cell});
    return rows;
}

}  // namespace

const std::vector<CodeBaumEintrag>& CodeBaum(bool raumluftunabhaengig) {
    // In both tables parent is an index into the same table, so an entry put in the middle shifts
    // the later parent numbers; 4 here means the entry with text 10809.
    static const std::vector<CodeBaumEintrag> konventionell = {
        {10805, -1, 0x10000000}, {10806, -1, 0},         {10807, 1, 0x10000120}, {10808, 1, 0x10000110},
        {10809, -1, 0},          {10807, 4, 0x10000220}, {10808, 4, 0x10000210},
    };
    static const std::vector<CodeBaumEintrag> luftAbgas = {
        {10841, -1, 0},           {10784, 0, 0x20010000},   {10785, 0, 0x20012000},   {10786, 0, 0x20001000},
        {10787, 0, 0x20003000},   {10958, -1, 0},           {10957, 5, 0x20010130},   {10790, 5, 0x20001130},
        {10791, -1, 0},           {10792, 8, 0x20010230},   {10793, 8, 0x20001230},   {10794, -1, 0},
        {10795, 11, 0x20012120},  {10796, 11, 0x20003120},  {10797, 11, 0x20001120},  {10798, -1, 0},
        {10799, 15, 0x20012110},  {10800, 15, 0x20003110},  {10801, 15, 0x20001110},  {10802, -1, 0},
        {10803, 19, 0x20001220},  {10804, 19, 0x20001210},
    };
    return raumluftunabhaengig ? luftAbgas : konventionell;
}

// Each code occurs in its own tree, so the structure page can select an item for it.
std::uint32_t StartCode(bool raumluftunabhaengig) { return raumluftunabhaengig ? 0x20010130 : 0x10000000; }

bool UeberstroemMoeglich(int zuluft, int ueberdruck) { return zuluft == 1 && ueberdruck == 0; }

std::vector<PositionsZeile> Positionen(PositionsListe liste, int absVerb, int absSchorn) {
    const bool ohneVerb = absVerb == 3;
    std::vector<PositionsZeile> rows;
    if (liste == PositionsListe::kNebenluft) {
        // With absVerb 0 and absSchorn 0 the positions are 0, 1, 3, 4 and 5; with absVerb 3 only 0
        // and 5 remain, plus 6 once absSchorn reaches 2.
        for (int p = 0; p <= 6; ++p) {
            if (p == 2 && absVerb < 2) continue;
            if (p == 6 && absSchorn < 2) continue;
            if (p >= 1 && p <= 4 && ohneVerb) continue;
            rows.push_back({static_cast<unsigned>(10756 + p), p});
        }
        return rows;
    }
    const int last = liste == PositionsListe::kHosenstueck ? 3 : 2;
    for (int p = 0; p <= last; ++p) {
        if (p == 1 && ohneVerb) continue;
        rows.push_back({static_cast<unsigned>(10763 + p), p});
    }
    return rows;
}

int PositionsIndex(PositionsListe liste, const std::vector<PositionsZeile>& zeilen, int& gespeichert) {
    for (std::size_t i = 0; i < zeilen.size(); ++i)
        if (zeilen[i].position == gespeichert) return static_cast<int>(i);
    // The start is a row, not a position: without a connecting piece the list runs 0, 2, so a
    // stored 1 is replaced by position 2 from row 1.
    const int start = liste == PositionsListe::kNebenluft ? 0 : 1;
    if (start >= static_cast<int>(zeilen.size())) return -1;
    gespeichert = zeilen[static_cast<std::size_t>(start)].position;
    return start;
}

int VerbPositionen(int waermeerzeuger, int verbArt) {
    // Without this check an empty floor would give -1. One heat generator gives 1 position
    // whatever verbArt is; three give 5, or 6 with verbArt 1.
    if (waermeerzeuger <= 0) return 0;
    return verbArt == 1 && waermeerzeuger > 1 ? 2 * waermeerzeuger : 2 * waermeerzeuger - 1;
}

bool IstMehrfach(const CAufBauE& s) { return s.m_AnzBelegung.GetValue() > 1 || s.BelegAnzWrz(0) > 1; }

std::vector<GruppenZeile> GruppenZeilen(CAufBauE& s, int art) {
    const auto waerme = [&s](int i) { return s.BelegAnzWrz(i); };
    const auto verb = [&s](int i) { return VerbPositionen(s.BelegAnzWrz(i), s.BelegVerbArt(i)); };
    switch (art) {
        case 0: return Zeilen(s, s.m_GruppeWrz, waerme, true);
        case 1: return Zeilen(s, s.m_GruppeVerb, verb, true);
        case 2: return Zeilen(s, s.m_GruppeSchorn, [](int) { return 1; }, false);
        case 3: return Zeilen(s, s.m_RaumWrz, waerme, true);
        default: return {};
    }
}

int ZeichenModus(int art) {
    switch (art) {
        case 0:
        case 3: return AufbauBeschriftung::kWaerme;
        case 1: return AufbauBeschriftung::kVerb;
        case 2: return AufbauBeschriftung::kSchorn;
        default: return -1;
    }
}

std::vector<GruppenZeile> AbschnittZeilen(CAufBauE& s) {
    // Counted by the same rule as kind 1 of GruppenZeilen, so a change to one count belongs in the
    // other too.
    return Zeilen(s, s.m_AbschnitteVerb, [&s](int i) { return VerbPositionen(s.BelegAnzWrz(i), s.BelegVerbArt(i)); },
                  true);
}

}  // namespace kestrel::ui
