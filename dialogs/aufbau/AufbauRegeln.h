#pragma once
// The rules of the structure's set-up pages without their widgets: the trees
// of structure codes the structure page offers, the position lists of the
// components page, and the rows of the occupancy, grouping and
// connecting-piece pages. The pages (DlgAufbau.h, DlgKomponenten.h,
// InitSeiten.h) show what these say.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel {
class CAufBauE;
class CWShort;
}  // namespace kestrel

namespace kestrel::ui {

// One item of a structure-code tree; a group item carries no code.
struct CodeBaumEintrag {
    unsigned textId;
    int parent;          // index of the group item, -1 for a root item
    std::uint32_t code;  // 0 for a group
};
// The conventional tree (combustion air from the room) or the air-flue tree,
// in insertion order, children after their parent.
const std::vector<CodeBaumEintrag>& CodeBaum(bool raumluftunabhaengig);
// The code a new choice of "Verbrennungsluft" starts with: "komplett
// konzentrisch" or "ohne Schacht (oder Komplettsysteme)".
std::uint32_t StartCode(bool raumluftunabhaengig);
// "Überströmöffnung" is offered for room-sealed operation under negative pressure only.
bool UeberstroemMoeglich(int zuluft, int ueberdruck);

// A row of a position list of the components page: its text and the position stored with it.
struct PositionsZeile {
    unsigned textId;
    int position;
    bool operator==(const PositionsZeile&) const = default;
};
enum class PositionsListe { kNebenluft, kWaermetauscher, kHosenstueck };
// absVerb: the connecting-piece choice (sections - 1, 3 none); absSchorn: chimney sections - 1.
std::vector<PositionsZeile> Positionen(PositionsListe liste, int absVerb, int absSchorn);
// The row of the stored position; without one the list's start row (0 for
// the secondary air, 1 for the others), whose position becomes the stored one.
int PositionsIndex(PositionsListe liste, const std::vector<PositionsZeile>& zeilen, int& gespeichert);

// Connecting-piece positions of a floor: 2n - 1, or 2n for a collector with more than one heat generator.
int VerbPositionen(int waermeerzeuger, int verbArt);
// Multiple occupancy by the occupancy table: several floors, or several heat generators on the first.
bool IstMehrfach(const CAufBauE& s);

// A row of the grouping or connecting-piece page: its position text and its cell.
struct GruppenZeile {
    std::string text;
    CWShort* zelle;
};
// The rows of the grouping page by its kind: 0 heat generators, 1 connecting
// pieces, 2 chimney sections, 3 rooms; none for another kind.
std::vector<GruppenZeile> GruppenZeilen(CAufBauE& s, int art);
// The drawing mode of a kind (1, 2, 4, 1); -1 for another kind, which keeps the mode.
int ZeichenModus(int art);
// The connecting pieces' section counts, "%d.%d" by floor and position.
std::vector<GruppenZeile> AbschnittZeilen(CAufBauE& s);

}  // namespace kestrel::ui
