/*
 * Keeps the options that describe one project's installation and answers questions about them for
 * the rest of the program. Two counts set the size of the per-floor arrays and of all twelve
 * grids, so a change of counts goes through RebuildGrids, which also resets the cells. The
 * structure code is read digit by digit in hex. It can come from a component type, a variant's
 * text or another structure, and ApplyBetriebsweise then carries its ventilation digit and the
 * pressure mode into the basic data. Validate corrects values as well as checking them, and
 * returns true when it finds a fault.
 */
#include "app/aufbau/AufBauE.h"

#include "components/heat/waerme/Waerme.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "platform/dbase/DbExpression.h"
#include "foundation/app/Prompter.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CAufBauE, CObject, 1)

namespace {

constexpr unsigned short kWidthKey = 8;    // capability bits of the option items
constexpr unsigned short kWidthList = 40;  // items bound to choice lists of the structure page
constexpr unsigned short kWidthText = 42;
constexpr unsigned short kWidthCell = 11;
constexpr unsigned short kKindDigits = 2;
constexpr unsigned short kRangeBelegung = 1048;    // "Anzahl Belegung:\t\t%.0f bis %.0f"
constexpr int kDefaultCount = 5;
// The code of the first table entry, which has no group. The constructor sets it before a variant
// is loaded, so a variant's own code replaces it.
constexpr std::uint32_t kCodeOhneSchacht = 0x10000000;

// Shortens the long SetAttributes call for items without limits. The order differs between the
// two: hint comes last here but is passed on ahead of width.
void setAttributes(CWerte& item, unsigned short id, unsigned short second, unsigned short width,
                   unsigned short hint = 0) {
    item.SetAttributes(id, second, hint, width, WerteKind::kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
}

struct ProfileCountState {
    bool read = false;
    int belegung = kDefaultCount;
    int belegFst = kDefaultCount;
};

// One state for the whole run, shared by all structures. Being a local static, it is built at the
// first call.
ProfileCountState& profileCounts() {
    static ProfileCountState state;
    return state;
}

// Five is the lower bound: stored values of -3, 0 and 4 all give 5, while 8 stays 8.
int countFromProfile(int stored) { return stored <= kDefaultCount ? kDefaultCount : stored; }

}  // namespace

// --- CWShortGrid ----------------------------------------------------------------

CWShortGrid::CWShortGrid(int rows, int columns)
    : m_nRows(std::max(rows, 0)), m_nColumns(std::max(columns, 0)),
      m_Cells(static_cast<std::size_t>(m_nRows) * static_cast<std::size_t>(m_nColumns)) {}

// Cells lie row after row in one vector. With 10 columns, row 2, column 3 is element 2 * 10 + 3 =
// 23. Checking row and column separately matters, because column 10 of row 0 would otherwise reach
// the first cell of row 1.
CWShort& CWShortGrid::At(int row, int column) {
    if (!Contains(row, column)) throw std::out_of_range("CWShortGrid: cell outside the grid");
    return m_Cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                   static_cast<std::size_t>(column)];
}

// The cast only serves to reuse the lookup above, which changes nothing in the grid.
const CWShort& CWShortGrid::At(int row, int column) const { return const_cast<CWShortGrid*>(this)->At(row, column); }

// Contains is asked first, so the throw in At cannot be reached from this noexcept method.
CWShort* CWShortGrid::Cell(int row, int column) noexcept { return Contains(row, column) ? &At(row, column) : nullptr; }

const CWShort* CWShortGrid::Cell(int row, int column) const noexcept {
    return Contains(row, column) ? &At(row, column) : nullptr;
}

// A result of 0 can mean a cell holding 0 or a place outside the grid. Callers that must tell
// these apart use Cell, as EinzelfallNorm does.
int CWShortGrid::Value(int row, int column) const noexcept {
    const CWShort* cell = Cell(row, column);
    return cell ? cell->GetValue() : 0;
}

// Takes the size first, then copies item by item with CopyFrom. The two cell vectors therefore
// have equal length when the loop runs.
void CWShortGrid::Assign(const CWShortGrid& other) {
    m_nRows = other.m_nRows;
    m_nColumns = other.m_nColumns;
    m_Cells.resize(other.m_Cells.size());
    for (std::size_t i = 0; i < m_Cells.size(); ++i) m_Cells[i].CopyFrom(other.m_Cells[i]);
}

void CWShortGrid::SetAll(int value) {
    for (CWShort& cell : m_Cells) cell.SetValue(value);
}

// --- Structure codes ----------------------------------------------------------------

const std::vector<SchachtCodeEintrag>& SchachtCodeTabelle() {
    // Entries of one group stand next to each other and repeat its text id: 0x10000120 and
    // 0x10000110 both carry group 10806 and differ in the leaf text. The table is built at the
    // first call, and callers get a reference to that one copy.
    static const std::vector<SchachtCodeEintrag> table = {
        {0x10000000, 0, 10805},     {0x10000120, 10806, 10807}, {0x10000110, 10806, 10808},
        {0x10000220, 10809, 10807}, {0x10000210, 10809, 10808}, {0x20010000, 10841, 10784},
        {0x20012000, 10841, 10785}, {0x20001000, 10841, 10786}, {0x20003000, 10841, 10787},
        {0x20010130, 10958, 10957}, {0x20001130, 10958, 10790}, {0x20010230, 10791, 10792},
        {0x20001230, 10791, 10793}, {0x20012120, 10794, 10795}, {0x20003120, 10794, 10796},
        {0x20001120, 10794, 10797}, {0x20012110, 10798, 10799}, {0x20003110, 10798, 10800},
        {0x20001110, 10798, 10801}, {0x20001220, 10802, 10803}, {0x20001210, 10802, 10804},
    };
    return table;
}

// Asks for the mode at each call and keeps no copy, so Validate and GetTreeEntries follow a switch
// of the mode at once.
int IsMehrfachbelegung() { return static_cast<int>(CBelegungsLauf::Mehrfachbelegung()); }

// --- Construction and sizes --------------------------------------------------------------

CAufBauE::CAufBauE() {
    // The counts must be set before RebuildGrids, and the arrays must exist before the first floor
    // gets its one heat generator below.
    const auto [rows, columns] = ProfileCounts();
    m_nBelegungCount = rows;
    m_nBelegFstCount = columns;
    RebuildGrids();

    SetOptionAttributes();
    m_AnzBelegung.SetValue(1);
    if (!m_BelegAnzWrz.empty()) m_BelegAnzWrz[0].SetValue(1);
    m_SchachtCode.SetValue(static_cast<int>(kCodeOhneSchacht));

    const std::string variante = CKestrelApp::GetProfileString(kClassKey, "Variante", "");
    m_Variante.SetValue(variante);
    if (!variante.empty()) {
        // Without a database, its variant table or a matching record, the name stays in m_Variante
        // and the options keep the values set so far.
        if (CDatenbank* db = GetDatenbank(); db && db->Variante()) LoadVariante(*db->Variante(), variante);
    }

    setAttributes(m_Ueberstroem, 1321, 0, kWidthList);
    setAttributes(m_OhneIteration, 1783, 0, kWidthKey);
    m_nVarianteRecNo = -1;
    // Comes last because it reads the pressure mode and the structure code, which the variant may
    // just have changed.
    ApplyBetriebsweise();
}

CAufBauE::~CAufBauE() = default;

// Only the first call reads the profile and hands the pair to the result tables. Later calls
// return the stored pair, so a change of the profile during the run has no effect until
// ForgetProfileCounts is called.
std::pair<int, int> CAufBauE::ProfileCounts() {
    ProfileCountState& state = profileCounts();
    if (!state.read) {
        state.read = true;
        state.belegung = countFromProfile(CKestrelApp::GetProfileInt("Global", "Belegung", 0));
        state.belegFst = countFromProfile(CKestrelApp::GetProfileInt("Global", "BelegFst", 0));
        // The result tables of multiple occupancy take the pair of the run.
        SetOccupancyCount(state.belegung);
        SetHeatGeneratorsPerOccupancy(state.belegFst);
    }
    return {state.belegung, state.belegFst};
}

void CAufBauE::ForgetProfileCounts() { profileCounts() = ProfileCountState{}; }

// Both counts are held to 0 to 255: -1 becomes 0 and 300 becomes 255. Existing cell contents are
// lost, since RebuildGrids creates new items.
void CAufBauE::SetCounts(int belegungCount, int belegFstCount) {
    m_nBelegungCount = std::clamp(belegungCount, 0, kMaxCount);
    m_nBelegFstCount = std::clamp(belegFstCount, 0, kMaxCount);
    RebuildGrids();
}

// Gives the items their control ids and display data, but no values. m_Ueberstroem and
// m_OhneIteration get theirs directly in the constructor.
void CAufBauE::SetOptionAttributes() {
    setAttributes(m_Anordnung, 1006, 73, kWidthKey);
    setAttributes(m_AufbauAlt, 1012, 78, kWidthKey);
    setAttributes(m_AbsSchorn, 1037, 293, kWidthKey);
    setAttributes(m_Sanierung, 1036, 293, kWidthKey);
    setAttributes(m_Aufsatz, 1407, 0, kWidthKey);
    setAttributes(m_Hosenstueck, 1290, 162, kWidthKey);
    setAttributes(m_AbsVerb, 1009, 74, kWidthKey);
    setAttributes(m_AnzWrz, 1012, 74, kWidthKey);
    setAttributes(m_ArtWrz, 1127, 74, kWidthKey);
    setAttributes(m_Zuluft, 1668, 0, kWidthList);
    setAttributes(m_Nebenluft, 1017, 81, kWidthKey);
    setAttributes(m_NebenluftOrt, 1019, 81, kWidthKey);
    setAttributes(m_Waermetauscher, 1579, 0, kWidthKey);
    setAttributes(m_AnzBelegung, 1215, 0, kWidthKey, kHintHilfe);
    setAttributes(m_Variante, 1670, 0, kWidthText);
    setAttributes(m_Ueberdruck, 1666, 0, kWidthList);
    setAttributes(m_Feucht, 1667, 0, kWidthList);
    setAttributes(m_Lage, 1669, 0, kWidthList);
    setAttributes(m_SchachtCode, 1671, 0, kWidthList);
}

// Replaces all per-floor items and grids with new ones carrying attributes and start values.
// Pointers or references to earlier cells are invalid afterwards, and callers that want to keep
// values must copy them in again, as CopyFrom does.
void CAufBauE::RebuildGrids() {
    const int rows = m_nBelegungCount;
    const int fst = m_nBelegFstCount;
    const auto nRows = static_cast<std::size_t>(rows);
    m_BelegAnzWrz.assign(nRows, CWShort{});
    m_BelegVerbArt.assign(nRows, CWShort{});
    m_BelegAbluft.assign(nRows, CWShort{});
    // These grids have two columns per heat generator, because a floor with d generators can need
    // up to 2 * d connecting sections (see Validate). With 5 positions per floor that makes 10
    // columns, the width of the control id table.
    for (CWShortGrid* grid : {&m_GruppeWrz, &m_GruppeReserve, &m_GruppeVerb, &m_GruppeSchorn, &m_RaumWrz,
                              &m_AbschnitteVerb})
        *grid = CWShortGrid(rows, 2 * fst);
    // The calculation grids have one column per heat generator, so their column is the generator's
    // position less 1.
    for (CWShortGrid* grid : CalcGrids()) *grid = CWShortGrid(rows, fst);

    for (int r = 0; r < rows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        const auto row = static_cast<unsigned short>(r);
        m_BelegAbluft[i].SetAttributes(static_cast<unsigned short>(1223 + row), 0, kHintHilfe, kWidthKey, kKindDigits,
                                       0, 0, 0, 0, kRangeBelegung, 0.0, 2.0, 0);
        // The upper number is the count of positions per floor, so these attributes have to be
        // made anew whenever that count changes.
        m_BelegAnzWrz[i].SetAttributes(static_cast<unsigned short>(1218 + row), 0, kHintHilfe, kWidthKey, kKindDigits,
                                       0, 0, 0, 0, kRangeBelegung, 0.0, static_cast<double>(fst), 0);
        setAttributes(m_BelegVerbArt[i], static_cast<unsigned short>(1461 + row), 0, kWidthKey);
        m_BelegAbluft[i].SetValue(1);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < 2 * fst; ++c) {
            // Rows from 5 and columns from 10 have no entry in the table and get id 0. Their cells
            // still exist and hold values.
            const unsigned short id = GetGridControlId(r, c);
            for (CWShortGrid* grid : {&m_GruppeWrz, &m_GruppeVerb, &m_GruppeSchorn, &m_RaumWrz, &m_AbschnitteVerb})
                setAttributes(grid->At(r, c), id, 0, kWidthCell);
            // Each position starts in a room numbered like its floor, counted from 1: row 0 gets
            // 1, row 4 gets 5.
            m_RaumWrz.At(r, c).SetValue(r + 1);
            m_AbschnitteVerb.At(r, c).SetValue(1);
        }
    }
}

// The ids do not run evenly, so they are looked up and not computed: in row 1, column 5 has 1434
// but column 6 has 1438.
unsigned short CAufBauE::GetGridControlId(int row, int column) {
    static constexpr std::array<std::array<unsigned short, 10>, 5> kIds = {{
        {1404, 1405, 1406, 1407, 1408, 1430, 1431, 1432, 1433, 1450},
        {1409, 1410, 1411, 1412, 1413, 1434, 1438, 1439, 1440, 1451},
        {1414, 1415, 1416, 1417, 1418, 1435, 1441, 1442, 1443, 1452},
        {1419, 1420, 1421, 1422, 1423, 1436, 1444, 1445, 1446, 1453},
        {1424, 1425, 1426, 1427, 1428, 1437, 1447, 1448, 1449, 1454},
    }};
    if (row < 0 || row >= 5 || column < 0 || column >= 10) return 0;
    return kIds[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

// CopyFrom and IsEqual pair the grids of two structures by their place in this list, so the const
// version below must keep the same order.
std::vector<CWShortGrid*> CAufBauE::CalcGrids() {
    return {&m_VolllastAlle, &m_TeillastAlle, &m_VolllastEinzel, &m_TeillastEinzel, &m_Temperaturbedingung,
            &m_MaxUnterdruck};
}

std::vector<const CWShortGrid*> CAufBauE::CalcGrids() const {
    return {&m_VolllastAlle, &m_TeillastAlle, &m_VolllastEinzel, &m_TeillastEinzel, &m_Temperaturbedingung,
            &m_MaxUnterdruck};
}

// Rows count from 0. Callers that count occupancies from 1 subtract 1 first, so their occupancy 0
// arrives as row -1 and gives 0.
int CAufBauE::BelegAnzWrz(int row) const noexcept {
    return row >= 0 && row < static_cast<int>(m_BelegAnzWrz.size())
               ? m_BelegAnzWrz[static_cast<std::size_t>(row)].GetValue()
               : 0;
}

int CAufBauE::BelegVerbArt(int row) const noexcept {
    return row >= 0 && row < static_cast<int>(m_BelegVerbArt.size())
               ? m_BelegVerbArt[static_cast<std::size_t>(row)].GetValue()
               : 0;
}

int CAufBauE::BelegAbluft(int row) const noexcept {
    return row >= 0 && row < static_cast<int>(m_BelegAbluft.size())
               ? m_BelegAbluft[static_cast<std::size_t>(row)].GetValue()
               : 0;
}

// Takes the floor counted from 0, unlike GetWaermeAnzahl, which counts from 1.
int CAufBauE::GetWaermeerzeugerAnzahl(int belegung) const { return BelegAnzWrz(belegung); }

// Any value other than 0 in the cell excludes the case, so both "Aus" and "-" do. An unknown
// raster or a place outside the grid gives false.
bool CAufBauE::IsAusgeschlossen(int raster, int belegung, int waermeerzeuger) const {
    const CWShortGrid* grid = nullptr;
    switch (raster) {
    case 0: grid = &m_VolllastAlle; break;
    case 1: grid = &m_TeillastAlle; break;
    case 2: grid = &m_VolllastEinzel; break;
    case 3: grid = &m_TeillastEinzel; break;
    // These numbers are not the places in CalcGrids: 4 means m_MaxUnterdruck here, while
    // m_Temperaturbedingung, fifth in that list, has no number.
    case 4: grid = &m_MaxUnterdruck; break;
    default: return false;
    }
    return grid->Value(belegung, waermeerzeuger) != 0;
}

// --- Copy and comparison ----------------------------------------------------------------

CAufBauE& CAufBauE::CopyFrom(const CAufBauE& o) {
    // Needed for more than speed: RebuildGrids below would wipe the cells of the source if both
    // were the same object.
    if (&o == this) return *this;
    m_nStatus = o.m_nStatus;
    m_Anordnung.CopyFrom(o.m_Anordnung);
    m_AufbauAlt.CopyFrom(o.m_AufbauAlt);
    m_AbsSchorn.CopyFrom(o.m_AbsSchorn);
    m_Sanierung.CopyFrom(o.m_Sanierung);
    m_Aufsatz.CopyFrom(o.m_Aufsatz);
    m_AbgasAbluft.CopyFrom(o.m_AbgasAbluft);
    m_Hosenstueck.CopyFrom(o.m_Hosenstueck);
    m_EinsatzrohrSchacht.CopyFrom(o.m_EinsatzrohrSchacht);
    m_HoseEN13384.CopyFrom(o.m_HoseEN13384);
    m_AbsVerb.CopyFrom(o.m_AbsVerb);
    m_AnzWrz.CopyFrom(o.m_AnzWrz);
    m_ArtWrz.CopyFrom(o.m_ArtWrz);
    m_Zuluft.CopyFrom(o.m_Zuluft);
    m_Nebenluft.CopyFrom(o.m_Nebenluft);
    m_NebenluftOrt.CopyFrom(o.m_NebenluftOrt);
    m_Grunddaten.CopyFrom(o.m_Grunddaten);
    m_Waermetauscher.CopyFrom(o.m_Waermetauscher);
    m_AnzBelegung.CopyFrom(o.m_AnzBelegung);

    m_nBelegungCount = o.m_nBelegungCount;
    m_nBelegFstCount = o.m_nBelegFstCount;
    // Brings the arrays to the source's size before the loops index both sides with the same row
    // and column.
    RebuildGrids();
    for (std::size_t r = 0; r < m_BelegAnzWrz.size(); ++r) {
        m_BelegAnzWrz[r].CopyFrom(o.m_BelegAnzWrz[r]);
        m_BelegVerbArt[r].CopyFrom(o.m_BelegVerbArt[r]);
        m_BelegAbluft[r].CopyFrom(o.m_BelegAbluft[r]);
    }
    m_GruppeWrz.Assign(o.m_GruppeWrz);
    m_GruppeReserve.Assign(o.m_GruppeReserve);
    m_GruppeVerb.Assign(o.m_GruppeVerb);
    m_GruppeSchorn.Assign(o.m_GruppeSchorn);
    m_RaumWrz.Assign(o.m_RaumWrz);
    m_AbschnitteVerb.Assign(o.m_AbschnitteVerb);

    m_Variante.CopyFrom(o.m_Variante);
    m_Ueberdruck.CopyFrom(o.m_Ueberdruck);
    m_Feucht.CopyFrom(o.m_Feucht);
    m_Lage.CopyFrom(o.m_Lage);
    m_SchachtCode.CopyFrom(o.m_SchachtCode);
    m_Ueberstroem.CopyFrom(o.m_Ueberstroem);
    m_nVarianteRecNo = o.m_nVarianteRecNo;
    // The calculation grids' cells carry no attributes: values only.
    const auto mine = CalcGrids();
    const auto theirs = o.CalcGrids();
    for (std::size_t g = 0; g < mine.size(); ++g) {
        for (int r = 0; r < m_nBelegungCount; ++r)
            for (int c = 0; c < m_nBelegFstCount; ++c) mine[g]->At(r, c).SetValue(theirs[g]->Value(r, c));
    }
    m_OhneIteration.CopyFrom(o.m_OhneIteration);
    return *this;
}

bool CAufBauE::IsEqual(const CAufBauE& o) const {
    // With the flag at 0 the structure counts as different from every other, even from one with
    // the same values. Only this object's flag is asked, not that of the other.
    if (!m_bUnveraendert) return false;
    // Must come before the grid loops. They run over this object's counts, and Value gives 0
    // outside a grid, so extra rows in the other structure would go unnoticed.
    if (m_nBelegungCount != o.m_nBelegungCount || m_nBelegFstCount != o.m_nBelegFstCount) return false;
    const std::pair<const CWShort*, const CWShort*> items[] = {
        {&m_SchachtCode, &o.m_SchachtCode},     {&m_Lage, &o.m_Lage},
        {&m_Feucht, &o.m_Feucht},               {&m_Ueberdruck, &o.m_Ueberdruck},
        {&m_OhneIteration, &o.m_OhneIteration}, {&m_AnzBelegung, &o.m_AnzBelegung},
        {&m_Ueberstroem, &o.m_Ueberstroem},     {&m_Waermetauscher, &o.m_Waermetauscher},
        {&m_NebenluftOrt, &o.m_NebenluftOrt},   {&m_Nebenluft, &o.m_Nebenluft},
        {&m_Zuluft, &o.m_Zuluft},               {&m_ArtWrz, &o.m_ArtWrz},
        {&m_AnzWrz, &o.m_AnzWrz},               {&m_AbsVerb, &o.m_AbsVerb},
        {&m_HoseEN13384, &o.m_HoseEN13384},     {&m_EinsatzrohrSchacht, &o.m_EinsatzrohrSchacht},
        {&m_Hosenstueck, &o.m_Hosenstueck},     {&m_AbgasAbluft, &o.m_AbgasAbluft},
        {&m_Aufsatz, &o.m_Aufsatz},             {&m_Sanierung, &o.m_Sanierung},
        {&m_AbsSchorn, &o.m_AbsSchorn},         {&m_AufbauAlt, &o.m_AufbauAlt},
        {&m_Anordnung, &o.m_Anordnung},
    };
    if (m_nVarianteRecNo != o.m_nVarianteRecNo) return false;
    for (const auto& [a, b] : items)
        if (a->GetValue() != b->GetValue()) return false;
    if (m_nStatus != o.m_nStatus) return false;
    if (m_Variante.GetValue() != o.m_Variante.GetValue()) return false;
    for (int r = 0; r < m_nBelegungCount; ++r) {
        if (BelegAnzWrz(r) != o.BelegAnzWrz(r) || BelegVerbArt(r) != o.BelegVerbArt(r) ||
            BelegAbluft(r) != o.BelegAbluft(r))
            return false;
    }
    const std::pair<const CWShortGrid*, const CWShortGrid*> wide[] = {
        {&m_GruppeWrz, &o.m_GruppeWrz},       {&m_GruppeReserve, &o.m_GruppeReserve},
        {&m_GruppeVerb, &o.m_GruppeVerb},     {&m_GruppeSchorn, &o.m_GruppeSchorn},
        {&m_RaumWrz, &o.m_RaumWrz},           {&m_AbschnitteVerb, &o.m_AbschnitteVerb},
    };
    for (const auto& [a, b] : wide)
        for (int r = 0; r < m_nBelegungCount; ++r)
            for (int c = 0; c < 2 * m_nBelegFstCount; ++c)
                if (a->Value(r, c) != b->Value(r, c)) return false;
    const auto mine = CalcGrids();
    const auto theirs = o.CalcGrids();
    for (std::size_t g = 0; g < mine.size(); ++g)
        for (int r = 0; r < m_nBelegungCount; ++r)
            for (int c = 0; c < m_nBelegFstCount; ++c)
                if (mine[g]->Value(r, c) != theirs[g]->Value(r, c)) return false;
    return true;
}

// --- Structure code ----------------------------------------------------------------------

bool CAufBauE::MatchSchachtCode(std::uint32_t code, std::uint32_t mask) {
    for (int digit = 0; digit < 8; ++digit) {
        // Compares whole hex digits, not bits. For code 0x10000120, mask 0x20 matches because the
        // second digit from the right is 2, but mask 0x10 does not. A ventilation digit of 3 does
        // not match mask 0x10 either, although that bit is set in it. Mask 0 matches every code.
        const std::uint32_t m = (mask >> (4 * digit)) & 0xFu;
        if (m != 0 && ((code >> (4 * digit)) & 0xFu) != m) return false;
    }
    return true;
}

bool CAufBauE::MatchSchachtCode(std::uint32_t mask) const {
    return MatchSchachtCode(static_cast<std::uint32_t>(m_SchachtCode.GetValue()), mask);
}

int CAufBauE::GetHinterlueftung() const {
    // The second hex digit from the right holds the ventilation. Since digits must be equal, at
    // most one of the three tests can succeed, and their order does not matter.
    if (MatchSchachtCode(0x30)) return 3;
    if (MatchSchachtCode(0x20)) return 2;
    if (MatchSchachtCode(0x10)) return 1;
    return 0;
}

int CAufBauE::GetHinterlueftungIndex() const {
    switch (GetHinterlueftung()) {
    case 2: return 1;
    case 3: return 2;
    default: return 0;
    }
}

bool CAufBauE::IsLas() const {
    // Two conditions must hold: a combustion air option other than 0 and a code from the list. The
    // full code is compared here, so 0x20001000 fails although 0x20001130 passes.
    if (m_Zuluft.GetValue() == 0) return false;
    static constexpr std::uint32_t kLasCodes[] = {0x20001130, 0x20001230, 0x20003110, 0x20003120, 0x20010000,
                                                  0x20010130, 0x20010230, 0x20012000, 0x20012110, 0x20012120};
    const auto code = static_cast<std::uint32_t>(m_SchachtCode.GetValue());
    return std::find(std::begin(kLasCodes), std::end(kLasCodes), code) != std::end(kLasCodes);
}

// Several types share one code, so the type cannot be recovered from it. Types 10 and 16 and
// numbers outside 1 to 20 leave the code as it was.
void CAufBauE::SetSchachtCodeByTyp(int type) {
    std::uint32_t code = 0;
    switch (type) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9: code = 0x10000000; break;
    case 6: case 19:
        code = 0x10000000;
        // Only types 6 and 19 touch the placement; with the others m_Lage keeps its earlier value.
        m_Lage.SetValue(1);
        break;
    case 11: case 12: case 13: case 14: case 15: code = 0x10000110; break;
    case 17: code = 0x10000120; break;
    case 18: code = 0x20010130; break;
    case 20: code = 0x20010000; break;
    default: return;
    }
    m_SchachtCode.SetValue(static_cast<int>(code));
}

void CAufBauE::CopyAufbauCode(const CAufBauE& o) {
    m_Ueberdruck.CopyFrom(o.m_Ueberdruck);
    m_Feucht.CopyFrom(o.m_Feucht);
    m_Lage.CopyFrom(o.m_Lage);
    m_SchachtCode.CopyFrom(o.m_SchachtCode);
    m_Zuluft.CopyFrom(o.m_Zuluft);
    m_Grunddaten.m_dGeoHoehe.SetValue(o.m_Grunddaten.m_dGeoHoehe.GetValue());
    // Validate returns true for a fault, hence faulty on true. For multiple occupancy it may also
    // move floors and adjust section counts of this structure. The basic data then gets a status
    // of its own.
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
    const bool basicFault = m_Grunddaten.Validate(nullptr, nullptr);
    m_Grunddaten.SetStatus(basicFault ? kStatusFaulty : kStatusValid);
}

// --- Variants ------------------------------------------------------------------------------

std::string CAufBauE::GetVarianteConfig() const {
    // The order must match the targets in SetVarianteConfig. The code is written in decimal, so
    // 0x10000000 appears as 268435456.
    return text::Format("%d %d %d %d %d %d", m_Ueberdruck.GetValue(), m_Feucht.GetValue(), m_Zuluft.GetValue(),
                        m_Lage.GetValue(), m_SchachtCode.GetValue(), m_Aufsatz.GetValue());
}

void CAufBauE::SetVarianteConfig(std::string_view config) {
    // Cleared first so that a text with only five numbers, such as "1 0 1 0 268435456", leaves no
    // old value in m_Aufsatz. The other five items keep their values when their number is missing.
    m_Aufsatz.SetValue(0);
    CWShort* targets[] = {&m_Ueberdruck, &m_Feucht, &m_Zuluft, &m_Lage, &m_SchachtCode, &m_Aufsatz};
    std::size_t pos = 0;
    for (CWShort* target : targets) {
        // "%d": blanks, an optional sign, digits; the scan stops at the first that is not a number.
        while (pos < config.size() && (config[pos] == ' ' || config[pos] == '\t' || config[pos] == '\r' ||
                                       config[pos] == '\n'))
            ++pos;
        std::size_t end = pos;
        if (end < config.size() && (config[end] == '-' || config[end] == '+')) ++end;
        const std::size_t digits = end;
        while (end < config.size() && config[end] >= '0' && config[end] <= '9') ++end;
        // A lone sign, a foreign character or the end of the text stops the scan. Items already
        // read keep their new values: "1,2" sets only m_Ueberdruck to 1.
        if (end == digits) return;
        // The code is a 32-bit pattern written in decimal: take it modulo 2^32 as the C library did.
        long long value = 0;
        // Reducing after each digit keeps the value below 2^32, so even a very long row of digits
        // cannot overflow the 64-bit value.
        for (std::size_t i = digits; i < end; ++i) value = (value * 10 + (config[i] - '0')) % 0x100000000LL;
        if (config[pos] == '-') value = -value;
        // The step through the unsigned type keeps the bit pattern: 4294967295 and -1 both end as
        // -1.
        target->SetValue(static_cast<int>(static_cast<std::uint32_t>(value)));
        pos = end;
    }
}

// The query and the search for its first record must both succeed before an option is touched. The
// presets of the basic data are not renewed here; that is left to ApplyBetriebsweise.
bool CAufBauE::LoadVariante(CVarianteTable& table, std::string_view name) {
    if (!table.IsOpen()) return false;
    if (table.SetQuery("VARIANTE=" + dbase::QuoteText(name)) != 0) return false;
    if (table.QueryTop() != dbase::DbStatus::Ok) return false;
    SetVarianteConfig(FieldText(table.CONFIG));
    return true;
}

bool CAufBauE::SaveVariante(CVarianteTable& table, std::string_view name) const {
    std::string stored;
    const dbase::DbField* field = table.IsOpen() ? table.Table()->field("VARIANTE") : nullptr;
    // Without an open table or the field, 50 serves as the limit, so an unsuitable name is
    // reported even when the table is closed.
    const std::size_t width = field ? static_cast<std::size_t>(field->length()) : 50;
    // The length is measured after conversion to Windows-1252, where an umlaut takes one byte:
    // "Größe" counts 5, not the 7 bytes of its UTF-8 form. The explicit length 3 is needed for the
    // zero character to be part of the search set. A name of blanks alone is refused too.
    const bool storable = !name.empty() && name.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos &&
                          text::TryUtf8ToCp1252(name, stored) && stored.size() <= width &&
                          stored.find_first_not_of(' ') != std::string::npos;
    if (!storable) {
        MessageBox(text::Format("Der Name der Variante kann so nicht gespeichert werden: er ist leer, länger als %d "
                                "Zeichen oder enthält Zeichen, die die Tabelle nicht aufnehmen kann.",
                                static_cast<int>(width)),
                   MsgButtons::Ok, MsgIcon::Warning);
        return false;
    }
    // The steps depend on each other: start a new record, fill its fields, append it, then flush.
    // A failure at any of them gives false.
    if (!table.IsOpen() || table.Table()->startAppend() != 0) return false;
    if (table.VARIANTE.Assign(name) != 0) return false;
    table.CONFIG.AssignText(GetVarianteConfig());
    if (table.Table()->append() != dbase::DbStatus::Ok) return false;
    return table.Flush() == 0;
}

// --- Operation ---------------------------------------------------------------------------------

void CAufBauE::ApplyBetriebsweise() {
    CGrunddaten& g = m_Grunddaten;
    // With overpressure the preset for S_E is 1.2, otherwise 1.5. The presets are always written,
    // but the values themselves only where the item's state is not 0.
    g.m_dSeVorgabe = m_Ueberdruck.GetValue() != 0 ? 1.2 : 1.5;
    g.m_dShVorgabe = 0.5;
    g.m_dFaktorVorgabe = 0.9;
    if (g.m_dSh.GetState() != 0) g.m_dSh.SetValue(0.5);
    if (g.m_dSe.GetState() != 0) g.m_dSe.SetValue(g.m_dSeVorgabe);
    g.SelectZoneSet(GetHinterlueftung());
}

// A single cell with "Aus" or "-" in any of the six grids is enough for false. Grids without cells
// do not count against it.
bool CAufBauE::AreAllBetriebszustaendeChecked() const {
    if (m_OhneIteration.GetValue() != 0) return false;
    for (const CWShortGrid* grid : CalcGrids())
        for (int r = 0; r < grid->GetRows(); ++r)
            for (int c = 0; c < grid->GetColumns(); ++c)
                if (grid->Value(r, c) != 0) return false;
    return true;
}

void CAufBauE::ResetBetriebszustaende() {
    for (CWShortGrid* grid : CalcGrids()) grid->SetAll(0);
    m_OhneIteration.SetValue(0);
}

void CAufBauE::SetDefault(CWerte& item) {
    const std::pair<CWShort*, std::string_view> presets[] = {
        {&m_Anordnung, "Anordnung"}, {&m_AbsSchorn, "AbsSchorn"}, {&m_Sanierung, "Sanierung"},
        {&m_AbsVerb, "AbsVerb"},     {&m_Hosenstueck, "Hosenstueck"}, {&m_AnzWrz, "AnzWrz"},
        {&m_Zuluft, "Zuluft"},       {&m_Nebenluft, "Nebenluft"},     {&m_NebenluftOrt, "Nebenluft-Ort"},
    };
    for (const auto& [target, key] : presets) {
        // Items are recognised by address, not by content. The cast brings both pointers to the
        // same base type before they are compared. An item that is not in the list stays
        // unchanged.
        if (static_cast<CWerte*>(target) == &item) {
            target->SetValue(CKestrelApp::GetProfileInt(kClassKey, key, 0));
            return;
        }
    }
}

bool CAufBauE::Validate(std::string* message, std::vector<int>* failedIds) {
    if (message) message->clear();
    // Without multiple occupancy the per-floor values do not matter: they are neither checked nor
    // changed, and the status becomes valid.
    if (!IsMehrfachbelegung()) {
        m_nStatus = kStatusValid;
        return false;
    }
    const int rows = static_cast<int>(m_BelegAnzWrz.size());
    // An occupied floor moves down by one row per validation.
    for (int r = 0; r + 1 < rows; ++r) {
        CWShort& here = m_BelegAnzWrz[static_cast<std::size_t>(r)];
        CWShort& above = m_BelegAnzWrz[static_cast<std::size_t>(r + 1)];
        // Rows are visited from the bottom up, so a count moves at most one row per call: 0, 0, 2
        // becomes 0, 2, 0 and only the next call gives 2, 0, 0. With 0, 2, 3 both counts move,
        // giving 2, 3, 0. The connection kind moves along with its count.
        if (here.GetValue() == 0 && above.GetValue() > 0) {
            here.SetValue(above.GetValue());
            above.SetValue(0);
            m_BelegVerbArt[static_cast<std::size_t>(r)].SetValue(m_BelegVerbArt[static_cast<std::size_t>(r + 1)].GetValue());
            m_BelegVerbArt[static_cast<std::size_t>(r + 1)].SetValue(0);
        }
    }

    std::string text;
    int fault = 0;
    long sum = 0;
    for (CWShort& count : m_BelegAnzWrz) {
        text += count.Check(failedIds, &fault);
        text += "\r\n";
        sum += count.GetValue();
    }
    // Multiple occupancy needs at least two heat generators over all floors together, so 1, 0, 0
    // is a fault even if each count is within its own limits.
    if (!fault && sum < 2) fault = 1;

    const int columns = 2 * m_nBelegFstCount;
    for (int r = 0; r < rows; ++r) {
        const int d = BelegAnzWrz(r);
        int n = 0;
        // The number of connecting sections on the floor. Three generators give 2 * 3 - 1 = 5
        // sections, or 6 with connection kind 1. One generator gives 1 section with either kind,
        // and an empty floor none.
        if (d > 0) n = (BelegVerbArt(r) == 1 && d > 1) ? 2 * d : 2 * d - 1;
        for (int c = 0; c < columns; ++c) {
            CWShort& cell = m_AbschnitteVerb.At(r, c);
            // Sections in use are held to 1 to 3, so 0 becomes 1 and 7 becomes 3. Unused cells go
            // back to 1, which keeps leftovers from making two structures unequal.
            cell.SetValue(c < n ? std::clamp(cell.GetValue(), 1, 3) : 1);
        }
    }
    if (message) *message = std::move(text);
    m_nStatus = fault ? kStatusFaulty : kStatusValid;
    return fault != 0;
}

// Entry 1 is offered only when there are no children yet, and entries 2 and 3 only when they are
// missing. With children 1 and 2 in multiple occupancy, the result is 3, followed by 5 if the
// restrictive flag is 0.
std::vector<MaskTreeEntry> CAufBauE::GetTreeEntries(const std::vector<int>& existing) const {
    std::vector<MaskTreeEntry> out;
    auto has = [&](int data) { return std::find(existing.begin(), existing.end(), data) != existing.end(); };
    if (existing.empty()) out.push_back({10728, 1});  // "Belegungstabelle"
    if (IsMehrfachbelegung()) {
        if (!has(2)) out.push_back({10729, 2});  // "Gruppierungen"
        if (!has(3)) out.push_back({10862, 3});  // "Anzahl Verbindungsstücke"
        if (RestrictiveCalcFlag() == 0) out.push_back({10969, 5});  // "Berechnungsnachweis"
    } else {
        out.push_back({10861, 4});  // "Komponenten"
    }
    return out;
}

bool CAufBauE::EinzelfallNorm(const CWaerme& w, bool teillast) const {
    // Number and sub-number of the heat generator count from 1, grid rows and columns from 0. Cell
    // is used in place of Value because a generator outside the grid must give false, while Value
    // would return 0, which reads as "Norm".
    const CWShort* cell = (teillast ? m_TeillastEinzel : m_VolllastEinzel).Cell(w.m_nNummer - 1, w.m_nSubNummer - 1);
    return cell && cell->GetValue() == 0;
}

bool CAufBauE::EinzelfallLaeuft(const CWaerme& w, bool teillast) const {
    // Whether part load is possible is asked only for part load; at full load the grid cell alone
    // decides.
    return (!teillast || w.TeillastMoeglich()) && EinzelfallNorm(w, teillast);
}

}  // namespace kestrel
