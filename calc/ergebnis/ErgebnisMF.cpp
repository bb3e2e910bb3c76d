/*
 * Holds the results of multiple occupancy as tables of occupancies by appliances plus a list of
 * temperature rows, tests them against the conditions of the proof and archives them. The tests
 * ask the active structure how many appliances an occupancy has; without a structure they visit
 * the whole table. Table sizes are fixed when a record is built and are not written to the
 * archive, so a file has to be loaded into a record of the size it was stored with. Serialize runs
 * through the cells first and the remaining values second, using the same helpers for both
 * directions.
 */
#include "calc/ergebnis/ErgebnisMF.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace kestrel {

using archive::CArchive;
using archive::CObject;
KESTREL_IMPLEMENT_DYNCREATE(CErgebnis_MF, CObject, 1)

const IAufBauEMehrfach* AktiveAufBauEMehrfach() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<CObject>(DocKey::kStructure);
    // The cast yields null when the structure object does not offer this interface; the tests then
    // treat it like a missing structure.
    return dynamic_cast<const IAufBauEMehrfach*>(object);
}

namespace {

constexpr int kZusatzZeilen = 3;  // temperature rows beyond the occupancies
constexpr int kRasterHoechsterDruck = 4;  // the common grid of tables 4 and 5

// The appliances of occupancy i that the loops visit: the structure's count,
// held to the table's columns; every column without a structure.
int anzahlIn(const IAufBauEMehrfach* structure, int row, int columns) {
    if (!structure) return columns;
    // The clamp keeps the loops inside the table: a count of 5 with 3 columns gives 3, a negative
    // count gives 0.
    return std::clamp(structure->GetWaermeerzeugerAnzahl(row), 0, columns);
}

// ok(cell) for every cell of the table that its grid does not exclude.
template <class Ok>
bool alleZellen(const CErgebnisTabelle& table, int grid, const IAufBauEMehrfach* structure, Ok ok) {
    // The first failing cell ends the search. A table without rows, or one whose cells are all
    // excluded, counts as fulfilled.
    for (int i = 0; i < table.GetRows(); ++i) {
        const int n = anzahlIn(structure, i, table.GetColumns());
        for (int j = 0; j < n; ++j) {
            if (structure && structure->IsAusgeschlossen(grid, i, j)) continue;
            if (!ok(table.At(i, j))) return false;
        }
    }
    return true;
}

void dropDoubles(CArchive& ar, int count) {
    // The values are read only to move the archive past them; otherwise the fields that follow
    // would be read from the wrong position.
    double dropped = 0.0;
    for (int k = 0; k < count; ++k) ar >> dropped;
}

void serializeValid(CArchive& ar, CErgebnisZelle& cell) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(cell.m_bGueltig);
    } else {
        std::int32_t valid = 0;
        ar >> valid;
        // Any nonzero number in the file becomes 1, so the flag in memory is 0 or 1 after loading.
        cell.m_bGueltig = valid != 0 ? 1 : 0;
    }
}

void serializeWerte(CArchive& ar, CErgebnisZelle& cell, int first, int last) {
    // Both bounds are included: 0 to 3 moves four doubles, 4 to 4 moves one.
    for (int k = first; k <= last; ++k) {
        double& value = cell.m_dWert[static_cast<std::size_t>(k)];
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
}

}  // namespace

// --- CErgebnisTabelle ---------------------------------------------------------

void CErgebnisTabelle::Aufbauen(int rows, int columns) {
    // A negative size has to be caught before the cast, which would turn it into a huge unsigned
    // number.
    if (rows < 0 || columns < 0) throw std::bad_alloc();
    // Two ints multiply without overflow in 64 bits; beyond what a vector can hold is no memory either.
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    // The cells are built aside and moved in last, so a failed allocation leaves the old table and
    // its dimensions matching.
    std::vector<CErgebnisZelle> cells;
    if (count > cells.max_size()) throw std::bad_alloc();
    cells.resize(count);
    m_Zellen = std::move(cells);
    m_nRows = rows;
    m_nColumns = columns;
}

CErgebnisZelle& CErgebnisTabelle::At(int row, int column) {
    // Cells lie row by row. The column must be below m_nColumns, because at() checks only the
    // combined index: with 3 columns, (1, 0) and (0, 3) both give 3.
    return m_Zellen.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                       static_cast<std::size_t>(column));
}

const CErgebnisZelle& CErgebnisTabelle::At(int row, int column) const {
    return m_Zellen.at(static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nColumns) +
                       static_cast<std::size_t>(column));
}

// --- CErgebnis_MF -------------------------------------------------------------

CErgebnis_MF::CErgebnis_MF() { Aufbauen(); }

CErgebnis_MF::CErgebnis_MF(const CErgebnis_MF& other) : CObject(other) {
    Aufbauen();
    CopyFrom(other);
}

CErgebnis_MF& CErgebnis_MF::operator=(const CErgebnis_MF& other) {
    if (this != &other) CopyFrom(other);
    return *this;
}

// Sizes every table alike and zeroes the single values. The temperature list is longer than the
// tables: 2 occupancies give 2 + 3 = 5 rows. The text and the statistics are not reset here.
void CErgebnis_MF::Aufbauen() {
    const int rows = OccupancyCount();
    const int columns = HeatGeneratorsPerOccupancy();
    for (CErgebnisTabelle& table : m_Tabelle) table.Aufbauen(rows, columns);
    m_Temperatur.assign(static_cast<std::size_t>(rows) + kZusatzZeilen, CTemperaturZeile{});
    m_dWertA = m_dWertB = m_dWertC = 0.0;
    m_dPZO = m_dPZOmax = 0.0;
    m_dMasse.fill(0.0);
    m_nPZOBelegung = m_nPZOWaermeerzeuger = 0;
    m_bPZOAktiv = 0;
    m_nForm = 0;
}

void CErgebnis_MF::CopyFrom(const CErgebnis_MF& other) {
    // The tables bring their dimensions along, so this record takes over the size of the source
    // even if it was built with another one.
    m_Tabelle = other.m_Tabelle;
    m_Temperatur = other.m_Temperatur;
    m_dWertA = other.m_dWertA;
    m_dWertB = other.m_dWertB;
    m_dWertC = other.m_dWertC;
    m_nForm = other.m_nForm;
    m_dMasse = other.m_dMasse;
    m_strText = other.m_strText;
    m_dPZO = other.m_dPZO;
    m_dPZOmax = other.m_dPZOmax;
    m_bPZOAktiv = other.m_bPZOAktiv;
    m_nPZOBelegung = other.m_nPZOBelegung;
    m_nPZOWaermeerzeuger = other.m_nPZOWaermeerzeuger;
    std::vector<std::unique_ptr<CErgebnisStat>> statistics;
    statistics.reserve(other.m_Statistik.size());
    for (const auto& record : other.m_Statistik) {
        auto copy = std::make_unique<CErgebnisStat>();
        // An empty entry is copied as a default record, so the later records keep their index.
        if (record) copy->CopyFrom(*record);
        statistics.push_back(std::move(copy));
    }
    m_Statistik = std::move(statistics);
}

bool CErgebnis_MF::checkTemperatur() const {
    return std::all_of(m_Temperatur.begin(), m_Temperatur.end(), [](const CTemperaturZeile& row) {
        // Two pairs must hold in every row: value 0 against 1 and value 4 against 5. Equality
        // passes, a NaN fails.
        return row.m_dWert[0] >= row.m_dWert[1] && row.m_dWert[4] >= row.m_dWert[5];
    });
}

// The operating pressure is compared only while its flag is set; otherwise the condition counts as
// fulfilled.
bool CErgebnis_MF::checkBetriebsdruck() const { return !m_bPZOAktiv || m_dPZOmax >= m_dPZO; }

bool CErgebnis_MF::CheckBedingung(int type) const {
    const IAufBauEMehrfach* structure = AktiveAufBauEMehrfach();
    auto massenstrom = [](const CErgebnisZelle& c) { return c.m_dWert[1] >= c.m_dWert[0]; };
    auto pzGegenPB = [](const CErgebnisZelle& c) { return c.m_dWert[2] >= c.m_dWert[4]; };
    auto hoechsterDruck = [](const CErgebnisZelle& c) {
        // A cell whose first value is -1 or less has no pair to compare and passes. At 0.0 the
        // test applies, and both value 1 against 0 and value 3 against 2 must hold. The negated
        // form lets a NaN in value 0 pass as well.
        return !(c.m_dWert[0] > -1.0) || (c.m_dWert[1] >= c.m_dWert[0] && c.m_dWert[3] >= c.m_dWert[2]);
    };
    switch (type) {
        case kMassenstrom:
            return alleZellen(m_Tabelle[0], 0, structure, massenstrom) &&
                   alleZellen(m_Tabelle[1], 1, structure, massenstrom);
        case kMassenstromEinzeln:
            return alleZellen(m_Tabelle[2], 2, structure, massenstrom) &&
                   alleZellen(m_Tabelle[3], 3, structure, massenstrom);
        case kUnterdruckPB:
            // With an overpressure structure the comparison with PB does not apply, so it passes
            // without visiting the cells.
            if (structure && structure->IsUeberdruck()) return true;
            for (int t = 0; t < 4; ++t)
                if (!alleZellen(m_Tabelle[static_cast<std::size_t>(t)], t, structure, pzGegenPB)) return false;
            return true;
        case kTemperatur: return checkTemperatur();
        // Tables 4 and 5 are both masked by grid 4; passing the table's own number for table 5
        // would ask for a different grid.
        case kHoechsterDruckVL: return alleZellen(m_Tabelle[4], kRasterHoechsterDruck, structure, hoechsterDruck);
        case kHoechsterDruckTL: return alleZellen(m_Tabelle[5], kRasterHoechsterDruck, structure, hoechsterDruck);
        case kBetriebsdruck: return checkBetriebsdruck();
        default: return true;
    }
}

std::string QuerschnittText(int shape, double diameter, double side1, double side2) {
    // A decimal point whatever the user's separator.
    const auto zahl = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f", v);
        return std::string(buffer);
    };
    // The shape decides which dimensions appear: 0 uses the diameter, 1 one side, 2 and 3 both
    // sides. An unknown shape gives an empty text.
    switch (shape) {
    case 0: return FormatString(10261, zahl(diameter), "m");
    case 1: return FormatString(10262, zahl(side1), "m");
    case 2: return FormatString(10263, zahl(side1), zahl(side2), "m");
    case 3: return FormatString(10264, zahl(side1), zahl(side2), "m");
    default: return {};
    }
}

std::string CErgebnis_MF::BuildZeile() const {
    // m_dMasse is read as diameter, side 1, side 2, in that order. Each mark then adds its label
    // and a plus or minus, so a fulfilled pressure test appends "    P + ".
    std::string line = QuerschnittText(m_nForm, m_dMasse[0], m_dMasse[1], m_dMasse[2]);
    const std::pair<int, const char*> marks[] = {
        {kDruck, "    P "}, {kTemperatur, "    T "}, {kGeschwindigkeit, "    w "}, {kSchlankheit, "    S "}};
    for (const auto& [type, label] : marks) {
        line += label;
        line += CheckDruckBedingung(type) ? "+ " : "- ";
    }
    return line;
}

bool CErgebnis_MF::CheckDruckBedingung(int type) const {
    if (type == kTemperatur) return checkTemperatur();
    // Types other than pressure and temperature have no test in this function and return true.
    if (type != kDruck) return true;
    const IAufBauEMehrfach* structure = AktiveAufBauEMehrfach();
    const bool ueberdruck = structure && structure->IsUeberdruck();
    // Every appliance counts here, whatever its grids say.
    const CErgebnisTabelle& first = m_Tabelle[0];
    for (int i = 0; i < first.GetRows(); ++i) {
        const int n = anzahlIn(structure, i, first.GetColumns());
        for (int j = 0; j < n; ++j) {
            for (int t = 0; t < 4; ++t) {
                const CErgebnisTabelle& table = m_Tabelle[static_cast<std::size_t>(t)];
                // The loops run over the size of the first table, so a cell that another table
                // does not have is skipped instead of raising an exception.
                if (i >= table.GetRows() || j >= table.GetColumns()) continue;
                const CErgebnisZelle& c = table.At(i, j);
                // Written as a negated comparison so that a NaN on either side fails the
                // condition; a plain "less than" would let it through.
                if (!(c.m_dWert[1] >= c.m_dWert[0])) return false;
                if (!ueberdruck && !(c.m_dWert[2] >= c.m_dWert[4])) return false;
                // The valid flag is required in addition to the numbers: a cell with matching
                // values but no flag still fails the pressure condition.
                if (!c.m_bGueltig) return false;
            }
        }
    }
    return checkBetriebsdruck();
}

void CErgebnis_MF::serializeZellen(CArchive& ar, int v) {
    const int rows = m_Tabelle[0].GetRows();
    const int columns = m_Tabelle[0].GetColumns();
    // Files before version 13 hold three appliances per occupancy.
    const int stored = v >= 13 ? columns : 3;
    // The order of the calls in this loop is the file format, and the archive holds no row or
    // column count. From version 98 on, one cell position takes 32 doubles and six flags: 20
    // doubles for tables 0 to 3 and 12 for tables 4 and 5.
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < stored; ++j) {
            // A stored position outside the table is read into a throwaway cell, so the archive
            // still advances by the full amount. With 2 columns and an old file, the third
            // appliance goes there; with 4 columns, the fourth keeps the values it had.
            std::array<CErgebnisZelle, kTabellen> dropped{};
            std::array<CErgebnisZelle*, kTabellen> c{};
            for (std::size_t t = 0; t < kTabellen; ++t) {
                const CErgebnisTabelle& table = m_Tabelle[t];
                c[t] = (i < table.GetRows() && j < table.GetColumns()) ? &m_Tabelle[t].At(i, j) : &dropped[t];
            }
            serializeWerte(ar, *c[0], 0, 3);
            serializeWerte(ar, *c[1], 0, 3);
            if (v >= 12) {
                serializeWerte(ar, *c[0], 4, 4);
                serializeWerte(ar, *c[1], 4, 4);
                serializeWerte(ar, *c[2], 0, 3);
                serializeWerte(ar, *c[3], 0, 3);
                serializeWerte(ar, *c[2], 4, 4);
                serializeWerte(ar, *c[3], 4, 4);
            }
            if (v >= 22) {
                // The flags are stored in the table order 0, 2, 1, 3, unlike the values above;
                // sorting them would swap the flags of tables 1 and 2.
                serializeValid(ar, *c[0]);
                serializeValid(ar, *c[2]);
                serializeValid(ar, *c[1]);
                serializeValid(ar, *c[3]);
            }
            if (v >= 98) {
                for (std::size_t t : {std::size_t{4}, std::size_t{5}}) {
                    serializeWerte(ar, *c[t], 0, 4);
                    serializeWerte(ar, *c[t], 4, 4);  // stored twice; the second copy counts
                    serializeValid(ar, *c[t]);
                }
            }
        }
    }
}

void CErgebnis_MF::serializeRest(CArchive& ar, int v) {
    const bool loading = ar.IsLoading();
    // Before version 12 the layout has extra doubles in four places, which are skipped. With 5
    // temperature rows such a file holds 2 + 5 * (4 + 2) + 6 + 5 = 43 doubles here, the last five
    // being A, B, two skipped ones and C.
    if (loading && v < 12) dropDoubles(ar, 2);
    for (CTemperaturZeile& row : m_Temperatur) {
        for (std::size_t k = 0; k < 4; ++k) {
            if (loading)
                ar >> row.m_dWert[k];
            else
                ar << row.m_dWert[k];
        }
        if (v >= 22) {
            if (loading)
                ar >> row.m_nWert;
            else
                ar << row.m_nWert;
        }
        if (loading && v < 12) dropDoubles(ar, 2);
    }
    if (loading && v < 12) dropDoubles(ar, 6);
    if (loading) {
        ar >> m_dWertA >> m_dWertB;
        if (v < 12) dropDoubles(ar, 2);
        ar >> m_dWertC;
    } else {
        ar << m_dWertA << m_dWertB << m_dWertC;
    }
    if (v >= 104) {
        if (loading)
            ar >> m_bPZOAktiv >> m_dPZO >> m_dPZOmax >> m_nPZOBelegung >> m_nPZOWaermeerzeuger;
        else
            ar << m_bPZOAktiv << m_dPZO << m_dPZOmax << m_nPZOBelegung << m_nPZOWaermeerzeuger;
    }
    if (v >= 107) {
        // Values 4 and 5 of the rows need a second pass, since the file keeps them behind the
        // pressure block and not beside values 0 to 3.
        for (CTemperaturZeile& row : m_Temperatur) {
            if (loading)
                ar >> row.m_dWert[4] >> row.m_dWert[5];
            else
                ar << row.m_dWert[4] << row.m_dWert[5];
        }
    }
    if (v >= 116) {
        if (!loading) {
            ar << static_cast<std::int32_t>(m_Statistik.size());
            for (const auto& record : m_Statistik) {
                // An empty entry is written as a default record, because the count stored before
                // it includes that entry.
                CErgebnisStat empty;
                (record ? *record : empty).Serialize(ar);
            }
            return;
        }
        std::int32_t count = 0;
        ar >> count;
        // A record takes 4 + 8 + 4 = 16 bytes, so 40 remaining bytes allow a count of at most 2.
        // The test comes before the loop, so a damaged count cannot start a long run of
        // allocations.
        if (count < 0 || static_cast<std::size_t>(count) > ar.Remaining() / CErgebnisStat::kArchivGroesse)
            throw archive::ArchiveError(archive::ArchiveError::Cause::BadLength,
                                        "CErgebnis_MF: statistics count beyond the data");
        m_Statistik.clear();
        for (std::int32_t k = 0; k < count; ++k) {
            auto record = std::make_unique<CErgebnisStat>();
            record->Serialize(ar);
            m_Statistik.push_back(std::move(record));
        }
    }
}

void CErgebnis_MF::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        serializeZellen(ar, kCurrentFileVersion);
        serializeRest(ar, kCurrentFileVersion);
        return;
    }
    // Read into a copy, so that a short or damaged file leaves the record as it was.
    CErgebnis_MF loaded(*this);
    // The copy supplies the table sizes for reading, and values that an older version does not
    // hold stay as they were in this record.
    const int v = FileVersion();
    loaded.serializeZellen(ar, v);
    loaded.serializeRest(ar, v);
    *this = std::move(loaded);
}

}  // namespace kestrel
