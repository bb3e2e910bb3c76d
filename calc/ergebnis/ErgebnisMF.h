#pragma once
// The results of multiple occupancy (several appliances on several floors on
// one chimney, EN 13384-2), held by the chimney head beside its case
// results: per occupancy and appliance the values of the pressure conditions
// in six operating states, the temperature condition per occupancy, the
// condition of the highest operating pressure, the cross-section they belong
// to, and the statistics of the outer iteration per operating variant.
//
// Sizes: OccupancyCount() rows and HeatGeneratorsPerOccupancy() columns
// (process-wide, kept by the structure), taken when the record is built
// (Aufbauen). The loops over a row use the occupancy's own number of
// appliances, and the structure can take single cells out of the checks.
//
// Tables and what their cells hold (value 0 .. 4):
//   0 all appliances at full load      mW, mWc, PZ, further value, PB
//   1 all appliances at part load      as table 0
//   2 this appliance alone, full load  as table 0
//   3 this appliance alone, part load  as table 0
//   4 highest negative pressure (lowest overpressure), full load:
//     mW (-1 or less: no value), mWc, Pwmax, Pwcmax, further value
//   5 as table 4, part load
// A cell with a cleared valid byte has no solution.

#include "calc/ergebnis/Ergebnis.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

// What the results of multiple occupancy read of the system structure. The
// structure implements it; it is reached by a cross-cast of document value 51.
class IAufBauEMehrfach {
public:
    virtual ~IAufBauEMehrfach() = default;
    // "Betriebsweise" is 1 "Überdruck".
    virtual bool IsUeberdruck() const = 0;
    // The number of heat generators of an occupancy (index occupancy - 1).
    virtual int GetWaermeerzeugerAnzahl(int belegung) const = 0;
    // The operating-variant grid of a table (0 to 3 one grid each, 4 the one
    // of tables 4 and 5): true takes the appliance out of that table's checks.
    virtual bool IsAusgeschlossen(int raster, int belegung, int waermeerzeuger) const = 0;
    // No operating state is taken out of the proofs.
    virtual bool AreAllBetriebszustaendeChecked() const { return true; }
    // The number of chimney sections above the occupancies ("AbsSchorn").
    virtual int GetAbsSchorn() const { return 0; }
};
// The structure of the active document, or null.
const IAufBauEMehrfach* AktiveAufBauEMehrfach();

// The cross-section text of a shape (0 round, 1 square, 2 rectangular, 3
// oval): the lengths in m as "%.3f" with strings 10261 to 10264; empty for
// another shape.
std::string QuerschnittText(int shape, double diameter, double side1, double side2);

struct CErgebnisZelle {
    std::array<double, 5> m_dWert{};
    std::uint8_t m_bGueltig = 1;
};

class CErgebnisTabelle {
public:
    CErgebnisTabelle() = default;
    // rows x columns cells, each zero and valid; a negative or impossible
    // size throws std::bad_alloc.
    void Aufbauen(int rows, int columns);

    int GetRows() const noexcept { return m_nRows; }
    int GetColumns() const noexcept { return m_nColumns; }
    CErgebnisZelle& At(int row, int column);
    const CErgebnisZelle& At(int row, int column) const;

private:
    int m_nRows = 0;
    int m_nColumns = 0;
    std::vector<CErgebnisZelle> m_Zellen;  // row by row
};

struct CTemperaturZeile {
    // 0 Tiob, 1 Tg, 2 and 3 a further pair (listed as their difference),
    // 4 and 5 a second pair tested like 0 and 1.
    std::array<double, 6> m_dWert{};
    std::int32_t m_nWert = 0;
};

class CErgebnis_MF : public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CErgebnis_MF);

public:
    static constexpr int kTabellen = 6;
    // Check types.
    static constexpr int kMassenstrom = 0;        // tables 0, 1: mWc >= mW
    static constexpr int kMassenstromEinzeln = 2; // tables 2, 3
    static constexpr int kUnterdruckPB = 4;       // tables 0 to 3: PZ >= PB (not under overpressure)
    static constexpr int kDruck = 8;              // CheckDruckBedingung: the pressure conditions
    static constexpr int kTemperatur = 9;         // every temperature row
    static constexpr int kGeschwindigkeit = 10;
    static constexpr int kSchlankheit = 11;
    static constexpr int kHoechsterDruckVL = 16;  // table 4
    static constexpr int kHoechsterDruckTL = 17;  // table 5
    static constexpr int kBetriebsdruck = 18;     // PZOmax >= PZO

    CErgebnis_MF();
    CErgebnis_MF(const CErgebnis_MF& other);
    CErgebnis_MF& operator=(const CErgebnis_MF& other);
    CErgebnis_MF(CErgebnis_MF&&) noexcept = default;
    CErgebnis_MF& operator=(CErgebnis_MF&&) noexcept = default;
    ~CErgebnis_MF() override = default;

    // (Re)builds the tables and temperature rows with the current sizes and
    // clears the scalar values; text and statistics stay.
    void Aufbauen();
    void CopyFrom(const CErgebnis_MF& other);

    // The verdicts by type; comparisons are exact. Unknown types are true.
    bool CheckBedingung(int type) const;
    bool CheckDruckBedingung(int type) const;
    bool CheckDruckBedingungen() const { return CheckDruckBedingung(kDruck) && CheckDruckBedingung(kTemperatur); }

    // The one-line summary of the cross-section table: the cross-section and
    // the marks of the pressure and temperature conditions, the minimum
    // velocity and the maximum slenderness ("    P + " ... "    S - ").
    std::string BuildZeile() const;

    void Serialize(archive::CArchive& ar) override;

    CErgebnisTabelle& Tabelle(int n) { return m_Tabelle.at(static_cast<std::size_t>(n)); }
    const CErgebnisTabelle& Tabelle(int n) const { return m_Tabelle.at(static_cast<std::size_t>(n)); }

    std::array<CErgebnisTabelle, kTabellen> m_Tabelle;
    std::vector<CTemperaturZeile> m_Temperatur;  // occupancies + 3 rows
    std::vector<std::unique_ptr<CErgebnisStat>> m_Statistik;
    double m_dWertA = 0.0;
    double m_dWertB = 0.0;
    double m_dWertC = 0.0;
    double m_dPZO = 0.0;
    double m_dPZOmax = 0.0;
    std::int32_t m_nPZOBelegung = 0;
    std::int32_t m_nPZOWaermeerzeuger = 0;
    std::int32_t m_bPZOAktiv = 0;
    std::int32_t m_nForm = 0;
    std::array<double, 3> m_dMasse{};  // diameter or side; width and height
    std::string m_strText;

private:
    bool checkTemperatur() const;
    bool checkBetriebsdruck() const;
    void serializeZellen(archive::CArchive& ar, int v);
    void serializeRest(archive::CArchive& ar, int v);
};

}  // namespace kestrel
