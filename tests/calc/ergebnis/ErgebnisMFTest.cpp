/*
 * Tests the multiple-occupancy result record: its condition checks, its copying and rebuilding,
 * and the archive layouts from version 11 to the current one. The sizes go into the shared
 * document first, because a CErgebnis_MF takes its table sizes from there when it is constructed.
 * Condition tests start from a record that passes and spoil it, so that the types answering false
 * point to one rule. Archive tests either store and reload a record or write the bytes of an old
 * version by hand, with a distinct number per cell value so that a shifted read shows up.
 */
#include "calc/ergebnis/ErgebnisMF.h"

#include "tests/calc/ergebnis/ErgebnisTestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

class CErgebnisMFTest : public ErgebnisTest {
protected:
    void SetUp() override {
        ErgebnisTest::SetUp();
        // Two occupancies of at most three appliances: two on the first, three on the second.
        SetOccupancyCount(2);
        SetHeatGeneratorsPerOccupancy(3);
        // Occupancy 0 has one appliance fewer than the table has columns, so its column 2 exists
        // but belongs to no appliance. The cases about cells beyond the occupancy's count rest on
        // that gap.
        document.structure.anzahl = {2, 3};
    }

    // Every condition fulfilled with a margin.
    static void FillPassing(CErgebnis_MF& mf) {
        for (int t = 0; t < CErgebnis_MF::kTabellen; ++t) {
            CErgebnisTabelle& table = mf.Tabelle(t);
            for (int i = 0; i < table.GetRows(); ++i) {
                for (int j = 0; j < table.GetColumns(); ++j) {
                    CErgebnisZelle& c = table.At(i, j);
                    // The cases below lower one number under its partner: value 1 under value 0
                    // (2.0 over 1.0), in table 2 value 2 under value 4 (10.0 over 5.0), in table 4
                    // value 3 under value 2 (6.0 over 5.0).
                    c.m_dWert = t < 4 ? std::array<double, 5>{1.0, 2.0, 10.0, 0.5, 5.0}
                                      : std::array<double, 5>{1.0, 2.0, 5.0, 6.0, 0.5};
                }
            }
        }
        // The pairs 0/1 and 4/5 hold 60.0 against a limit of 40.0. Values 2 and 3 are the further
        // pair, which may take any value without failing a type.
        for (CTemperaturZeile& row : mf.m_Temperatur) row.m_dWert = {60.0, 40.0, 3.0, 1.0, 60.0, 40.0};
        mf.m_bPZOAktiv = 1;
        mf.m_dPZO = 20.0;
        mf.m_dPZOmax = 25.0;
    }
};

TEST_F(CErgebnisMFTest, ConstructionBuildsTheTablesWithTheCurrentSizes) {
    const CErgebnis_MF mf;
    for (int t = 0; t < CErgebnis_MF::kTabellen; ++t) {
        EXPECT_EQ(mf.Tabelle(t).GetRows(), 2);
        EXPECT_EQ(mf.Tabelle(t).GetColumns(), 3);
        // A new cell is valid although its values are zero, so the validity flag alone does not
        // make an unfilled record fail.
        EXPECT_EQ(mf.Tabelle(t).At(1, 2).m_bGueltig, 1);
        EXPECT_EQ(mf.Tabelle(t).At(1, 2).m_dWert[4], 0.0);
    }
    // One row per occupancy plus three extra rows, here 2 + 3.
    EXPECT_EQ(mf.m_Temperatur.size(), 5u);
    EXPECT_TRUE(mf.m_Statistik.empty());
    EXPECT_THROW(mf.Tabelle(0).At(2, 0), std::out_of_range);
}

// A case names the types that must give false, and the types left out must give true. So a change
// that spills over into a neighbouring condition is caught as well as one that goes unnoticed.
TEST_F(CErgebnisMFTest, ChecksByType) {
    using Change = std::function<void(CErgebnis_MF&, FakeErgebnisAufBauE&)>;
    struct Case {
        const char* name;
        // Gets the structure as well as the record, because overpressure and exclusions are looked
        // up in the document when a check runs and are not held in the record.
        Change change;
        std::set<int> failsBedingung;  // CheckBedingung types that give false
        std::set<int> failsDruck;      // CheckDruckBedingung types that give false
    };
    // The return type has to be spelled out: a deduced one would drop the reference, and the
    // assignments in the cases would change a copy of the cell.
    auto cell = [](CErgebnis_MF& mf, int t, int i, int j) -> CErgebnisZelle& { return mf.Tabelle(t).At(i, j); };
    const std::vector<Case> cases = {
        {"all fulfilled", [](CErgebnis_MF&, FakeErgebnisAufBauE&) {}, {}, {}},
        {"mass flow, all at full load", [&](auto& mf, auto&) { cell(mf, 0, 1, 2).m_dWert[1] = 0.9; }, {0}, {8}},
        {"mass flow, all at part load", [&](auto& mf, auto&) { cell(mf, 1, 0, 1).m_dWert[1] = 0.9; }, {0}, {8}},
        {"mass flow, alone at full load", [&](auto& mf, auto&) { cell(mf, 2, 1, 0).m_dWert[1] = 0.9; }, {2}, {8}},
        {"mass flow, alone at part load", [&](auto& mf, auto&) { cell(mf, 3, 0, 0).m_dWert[1] = 0.9; }, {2}, {8}},
        {"equal values pass", [&](auto& mf, auto&) { cell(mf, 0, 0, 0).m_dWert[1] = 1.0; }, {}, {}},
        {"an appliance beyond the occupancy's count",
         [&](auto& mf, auto&) { cell(mf, 0, 0, 2).m_dWert[1] = 0.0; }, {}, {}},
        {"excluded by its grid, still counts for the pressure",
         [&](auto& mf, auto& s) {
             // 0.0 is below value 0, which would fail type 0. The entry of table, occupancy and
             // column spares the cell there, while type 8 still counts it.
             cell(mf, 1, 0, 1).m_dWert[1] = 0.0;
             s.ausgeschlossen.insert({1, 0, 1});
         },
         {},
         {8}},
        {"excluded in another table's grid",
         [&](auto& mf, auto& s) {
             // The low value sits in table 1 but the entry names table 0, so it spares nothing:
             // the two tables have separate grids.
             cell(mf, 1, 0, 1).m_dWert[1] = 0.0;
             s.ausgeschlossen.insert({0, 0, 1});
         },
         {0},
         {8}},
        {"PZ below PB", [&](auto& mf, auto&) { cell(mf, 2, 0, 0).m_dWert[2] = 4.0; }, {4}, {8}},
        {"PZ below PB under overpressure",
         [&](auto& mf, auto& s) {
             // 4.0 falls under the 5.0 of value 4, yet overpressure drops this comparison in both
             // checks.
             cell(mf, 2, 0, 0).m_dWert[2] = 4.0;
             s.ueberdruck = true;
         },
         {},
         {}},
        {"overpressure still tests the mass flow",
         [&](auto& mf, auto& s) {
             cell(mf, 3, 1, 2).m_dWert[1] = 0.5;
             s.ueberdruck = true;
         },
         {2},
         {8}},
        {"no solution in one cell", [&](auto& mf, auto&) { cell(mf, 2, 1, 1).m_bGueltig = 0; }, {}, {8}},
        {"no solution beyond the occupancy's count",
         [&](auto& mf, auto&) { cell(mf, 2, 0, 2).m_bGueltig = 0; }, {}, {}},
        {"highest pressure, full load", [&](auto& mf, auto&) { cell(mf, 4, 1, 1).m_dWert[3] = 4.0; }, {16}, {}},
        {"highest pressure, part load", [&](auto& mf, auto&) { cell(mf, 5, 0, 0).m_dWert[1] = 0.5; }, {17}, {}},
        {"highest pressure without value",
         [&](auto& mf, auto&) {
             // Value 1 is below value 0 and value 3 below value 2, so the cell would fail. The
             // -1.0 in value 0 marks it as having no result, and it is skipped.
             cell(mf, 4, 1, 1).m_dWert = {-1.0, -5.0, 9.0, 1.0, 0.0};
         },
         {},
         {}},
        {"highest pressure just above no value",
         [&](auto& mf, auto&) {
             // -0.5 is negative too but is not the mark, so the same other numbers now fail type
             // 16.
             cell(mf, 4, 1, 1).m_dWert = {-0.5, -5.0, 9.0, 1.0, 0.0};
         },
         {16},
         {}},
        {"highest pressure excluded by the common grid",
         [&](auto& mf, auto& s) {
             // Both tables get the low value, and the single entry under table 4 must be enough
             // for type 16 and type 17 alike.
             cell(mf, 4, 1, 1).m_dWert[3] = 4.0;
             cell(mf, 5, 1, 1).m_dWert[3] = 4.0;
             s.ausgeschlossen.insert({4, 1, 1});
         },
         {},
         {}},
        {"operating pressure above its maximum", [](auto& mf, auto&) { mf.m_dPZO = 26.0; }, {18}, {8}},
        {"operating pressure condition not active",
         [](auto& mf, auto&) {
             mf.m_dPZO = 26.0;
             mf.m_bPZOAktiv = 0;
         },
         {},
         {}},
        {"inner wall below the limit in an extra row",
         [](auto& mf, auto&) { mf.m_Temperatur[4].m_dWert[0] = 39.0; },
         {9},
         {9}},
        {"second pair below its limit", [](auto& mf, auto&) { mf.m_Temperatur[0].m_dWert[4] = 39.0; }, {9}, {9}},
        {"further pair is not tested", [](auto& mf, auto&) { mf.m_Temperatur[0].m_dWert[2] = -50.0; }, {}, {}},
    };
    // The structure is shared by the cases, so overpressure and exclusions left by the previous
    // one are cleared first. The record is built anew for the same reason.
    for (const Case& c : cases) {
        document.structure.ueberdruck = false;
        document.structure.ausgeschlossen.clear();
        CErgebnis_MF mf;
        FillPassing(mf);
        c.change(mf, document.structure);
        // Types 1, 3, 8, 10 and 11 are in no case's first set, so CheckBedingung must answer true
        // for them throughout, for type 8 even where CheckDruckBedingung(8) is false.
        for (int type : {0, 1, 2, 3, 4, 8, 9, 10, 11, 16, 17, 18})
            EXPECT_EQ(mf.CheckBedingung(type), c.failsBedingung.count(type) == 0) << c.name << ", type " << type;
        for (int type : {0, 8, 9, 10, 11})
            EXPECT_EQ(mf.CheckDruckBedingung(type), c.failsDruck.count(type) == 0) << c.name << ", type " << type;
        // The combined answer fails as soon as one pressure type does. Types 16 and 17 have no
        // part in it: the cases that fail them leave the second set empty.
        EXPECT_EQ(mf.CheckDruckBedingungen(), c.failsDruck.empty()) << c.name;
    }
}

TEST_F(CErgebnisMFTest, NoOccupanciesPassEveryCellCheck) {
    SetOccupancyCount(0);
    CErgebnis_MF mf;
    // Without occupancies the tables have no rows, so the cell checks find nothing that could
    // fail. The three extra temperature rows remain.
    EXPECT_EQ(mf.m_Temperatur.size(), 3u);
    for (int type : {0, 2, 4, 16, 17}) EXPECT_TRUE(mf.CheckBedingung(type)) << type;
    EXPECT_TRUE(mf.CheckDruckBedingung(8));
}

TEST_F(CErgebnisMFTest, WithoutStructureEveryColumnCounts) {
    document.withStructure = false;
    CErgebnis_MF mf;
    FillPassing(mf);
    // Column 2 of occupancy 0 is ignored while the structure gives a count of two. With no
    // structure the check covers the full table width, so 0.0 against 1.0 fails.
    mf.Tabelle(0).At(0, 2).m_dWert[1] = 0.0;
    EXPECT_FALSE(mf.CheckBedingung(0));
}

TEST_F(CErgebnisMFTest, StructureCountsBeyondTheColumnsAreHeldToThem) {
    // Counts of seven and nine meet three columns. The check must stop at the table width, as
    // column 3 does not exist.
    document.structure.anzahl = {7, 9};
    CErgebnis_MF mf;
    FillPassing(mf);
    EXPECT_TRUE(mf.CheckBedingung(0));
    EXPECT_TRUE(mf.CheckDruckBedingung(8));
}

TEST_F(CErgebnisMFTest, CopyConstructHoldsTheSameTablesAndStatistics) {
    CErgebnis_MF source;
    FillPassing(source);
    source.Tabelle(4).At(1, 2).m_dWert[3] = 7.5;
    source.Tabelle(2).At(0, 1).m_bGueltig = 0;
    source.m_Temperatur[3].m_nWert = 4;
    source.m_dWertB = 2.5;
    source.m_nForm = 2;
    source.m_dMasse = {0.2, 0.3, 0.4};
    source.m_strText = "Lauf 3";
    source.m_nPZOBelegung = 2;
    source.m_nPZOWaermeerzeuger = 1;
    // The records are owned through unique_ptr, so the copy has to create its own objects. The
    // checks at the end compare both the address and the content.
    for (int k = 0; k < 2; ++k) {
        auto s = std::make_unique<CErgebnisStat>();
        s->m_nRunden = 10 + k;
        source.m_Statistik.push_back(std::move(s));
    }

    SetOccupancyCount(4);  // the copy takes the source's sizes
    const CErgebnis_MF copy(source);
    for (int t = 0; t < CErgebnis_MF::kTabellen; ++t) {
        ASSERT_EQ(copy.Tabelle(t).GetRows(), 2);
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(copy.Tabelle(t).At(i, j).m_dWert, source.Tabelle(t).At(i, j).m_dWert);
                EXPECT_EQ(copy.Tabelle(t).At(i, j).m_bGueltig, source.Tabelle(t).At(i, j).m_bGueltig);
            }
    }
    ASSERT_EQ(copy.m_Temperatur.size(), 5u);
    EXPECT_EQ(copy.m_Temperatur[3].m_nWert, 4);
    EXPECT_EQ(copy.m_dWertB, 2.5);
    EXPECT_EQ(copy.m_nForm, 2);
    EXPECT_EQ(copy.m_dMasse[2], 0.4);
    EXPECT_EQ(copy.m_strText, "Lauf 3");
    EXPECT_EQ(copy.m_dPZOmax, 25.0);
    EXPECT_EQ(copy.m_bPZOAktiv, 1);
    EXPECT_EQ(copy.m_nPZOBelegung, 2);
    EXPECT_EQ(copy.m_nPZOWaermeerzeuger, 1);
    ASSERT_EQ(copy.m_Statistik.size(), 2u);
    EXPECT_NE(copy.m_Statistik[1].get(), source.m_Statistik[1].get());
    EXPECT_EQ(copy.m_Statistik[1]->m_nRunden, 11);
}

TEST_F(CErgebnisMFTest, AufbauenClearsValuesButKeepsTextAndStatistics) {
    CErgebnis_MF mf;
    FillPassing(mf);
    mf.m_strText = "bleibt";
    mf.m_Statistik.push_back(std::make_unique<CErgebnisStat>());
    mf.m_nForm = 3;
    // The new width reaches the existing record only through Aufbauen, which widens the tables to
    // four columns and in the same step drops the numbers from FillPassing.
    SetHeatGeneratorsPerOccupancy(4);
    mf.Aufbauen();
    EXPECT_EQ(mf.Tabelle(5).GetColumns(), 4);
    EXPECT_EQ(mf.Tabelle(0).At(1, 1).m_dWert[1], 0.0);
    EXPECT_EQ(mf.m_Temperatur[0].m_dWert[0], 0.0);
    EXPECT_EQ(mf.m_dPZO, 0.0);
    EXPECT_EQ(mf.m_bPZOAktiv, 0);
    EXPECT_EQ(mf.m_nForm, 0);
    // Text and statistics survive the rebuild, so a caller that wants them empty must clear them
    // itself.
    EXPECT_EQ(mf.m_strText, "bleibt");
    EXPECT_EQ(mf.m_Statistik.size(), 1u);
}

TEST_F(CErgebnisMFTest, ImpossibleSizesFailTheAllocation) {
    CErgebnisTabelle table;
    // A negative size ends as a failed allocation and not as an empty table. The constructor
    // passes the same exception on when the document supplies the size.
    EXPECT_THROW(table.Aufbauen(-1, 3), std::bad_alloc);
    SetOccupancyCount(-2);
    EXPECT_THROW(CErgebnis_MF(), std::bad_alloc);
}

// --- Archive ---------------------------------------------------------------------

// A distinct value per table, row, column and value.
double Marke(int t, int i, int j, int k) { return 1000.0 * t + 100.0 * i + 10.0 * j + k + 0.5; }

TEST_F(CErgebnisMFTest, ArchiveRoundTrip) {
    CErgebnis_MF source;
    for (int t = 0; t < CErgebnis_MF::kTabellen; ++t)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                CErgebnisZelle& c = source.Tabelle(t).At(i, j);
                // For table 2, row 1, column 1, value 2 the number is 2000 + 100 + 10 + 2 + 0.5 =
                // 2112.5. The half keeps the very first value apart from the zero of a new cell.
                for (int k = 0; k < 5; ++k) c.m_dWert[static_cast<std::size_t>(k)] = Marke(t, i, j, k);
                // Neighbouring cells and tables get opposite flags, so a flag read one place too
                // early or too late shows.
                c.m_bGueltig = (i + j + t) % 2 ? 1 : 0;
            }
    for (std::size_t r = 0; r < source.m_Temperatur.size(); ++r) {
        source.m_Temperatur[r].m_dWert = {r + 0.1, r + 0.2, r + 0.3, r + 0.4, r + 0.5, r + 0.6};
        source.m_Temperatur[r].m_nWert = static_cast<int>(r) * 3;
    }
    source.m_dWertA = 1.5;
    source.m_dWertB = 2.5;
    source.m_dWertC = 3.5;
    source.m_bPZOAktiv = 1;
    source.m_dPZO = 14.0;
    source.m_dPZOmax = 16.0;
    source.m_nPZOBelegung = 2;
    source.m_nPZOWaermeerzeuger = 3;
    source.m_strText = "nicht gespeichert";
    for (int k = 0; k < 3; ++k) {
        auto s = std::make_unique<CErgebnisStat>();
        s->m_bFlag = static_cast<std::uint8_t>(k % 2);
        s->m_dLaenge = 0.3 * (k + 1);
        s->m_nRunden = 5 * k;
        source.m_Statistik.push_back(std::move(s));
    }

    CErgebnis_MF loaded;
    loaded.m_Statistik.push_back(std::make_unique<CErgebnisStat>());  // replaced on loading
    Load(loaded, Store(source), kCurrentFileVersion);
    for (int t = 0; t < CErgebnis_MF::kTabellen; ++t)
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(loaded.Tabelle(t).At(i, j).m_dWert, source.Tabelle(t).At(i, j).m_dWert) << t << i << j;
                EXPECT_EQ(loaded.Tabelle(t).At(i, j).m_bGueltig, source.Tabelle(t).At(i, j).m_bGueltig);
            }
    for (std::size_t r = 0; r < source.m_Temperatur.size(); ++r) {
        EXPECT_EQ(loaded.m_Temperatur[r].m_dWert, source.m_Temperatur[r].m_dWert);
        EXPECT_EQ(loaded.m_Temperatur[r].m_nWert, source.m_Temperatur[r].m_nWert);
    }
    EXPECT_EQ(loaded.m_dWertC, 3.5);
    EXPECT_EQ(loaded.m_dPZOmax, 16.0);
    EXPECT_EQ(loaded.m_nPZOWaermeerzeuger, 3);
    EXPECT_TRUE(loaded.m_strText.empty());
    ASSERT_EQ(loaded.m_Statistik.size(), 3u);
    EXPECT_EQ(loaded.m_Statistik[2]->m_nRunden, 10);
    EXPECT_EQ(loaded.m_Statistik[1]->m_bFlag, 1);
}

// Writes the cells of an old file: per occupancy and stored column, as the
// version's layout has them; values from Marke, valid bytes from valid().
struct AltesArchiv {
    // Version whose layout Bytes() writes. Rows and columns are those of the file and may differ
    // from the tables of the record that loads it.
    int v;
    int rows;
    int columns;
    std::function<int(int t, int i, int j)> valid = [](int, int, int) { return 1; };

    std::vector<std::uint8_t> Bytes() const {
        auto ar = archive::CArchive::ForStoring();
        // Writes the values from to to of one cell, both ends included. The range is needed
        // because value 4 of tables 0 to 3 is stored apart from values 0 to 3.
        auto werte = [&](int t, int i, int j, int from, int to) {
            for (int k = from; k <= to; ++k) ar << Marke(t, i, j, k);
        };
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                werte(0, i, j, 0, 3);
                werte(1, i, j, 0, 3);
                // Tables come in pairs: values 0 to 3 of both, then value 4 of both. A reader
                // taking five values in a row would put value 0 of table 1 into value 4 of table
                // 0.
                if (v >= 12) {
                    werte(0, i, j, 4, 4);
                    werte(1, i, j, 4, 4);
                    werte(2, i, j, 0, 3);
                    werte(3, i, j, 0, 3);
                    werte(2, i, j, 4, 4);
                    werte(3, i, j, 4, 4);
                }
                if (v >= 22)
                    for (int t : {0, 2, 1, 3}) ar << static_cast<std::int32_t>(valid(t, i, j));
                if (v >= 98)
                    for (int t : {4, 5}) {
                        werte(t, i, j, 0, 4);
                        ar << Marke(t, i, j, 4) + 0.25;  // the second copy of value 4 counts
                        ar << static_cast<std::int32_t>(valid(t, i, j));
                    }
            }
        // Versions before 12 hold doubles that the record has no member for. With five temperature
        // rows that makes 2 + 10 + 6 + 2 = 20 of them. Written as -1.0, one that is not skipped
        // would surface in a loaded member.
        if (v < 12) ar << -1.0 << -1.0;
        for (int r = 0; r < rows + 3; ++r) {
            ar << r + 0.1 << r + 0.2 << r + 0.3 << r + 0.4;
            if (v >= 22) ar << static_cast<std::int32_t>(r + 7);
            if (v < 12) ar << -1.0 << -1.0;
        }
        if (v < 12)
            for (int k = 0; k < 6; ++k) ar << -1.0;
        ar << 1.5 << 2.5;
        if (v < 12) ar << -1.0 << -1.0;
        ar << 3.5;
        if (v >= 104) ar << std::int32_t{1} << 14.0 << 16.0 << std::int32_t{2} << std::int32_t{1};
        // The second tested temperature pair follows the PZO block in a loop of its own, so a
        // reader has to go through the rows twice.
        if (v >= 107)
            for (int r = 0; r < rows + 3; ++r) ar << r + 0.5 << r + 0.6;
        if (v >= 116) ar << std::int32_t{0};
        return ar.TakeBytes();
    }
};

TEST_F(CErgebnisMFTest, Version97LoadsWithoutTheHighestPressureTablesAndPZO) {
    // Only cell (2, 1, 0) is marked invalid. Reading the flags in the order 0, 1, 2, 3 would set
    // the zero on table 1 instead, which the check on table 1 catches.
    const AltesArchiv old{97, 2, 3, [](int t, int i, int j) { return (t == 2 && i == 1 && j == 0) ? 0 : 1; }};
    CErgebnis_MF mf;
    Load(mf, old.Bytes(), 97);
    for (int t = 0; t < 4; ++t)
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(mf.Tabelle(t).At(1, 2).m_dWert[static_cast<std::size_t>(k)], Marke(t, 1, 2, k));
    EXPECT_EQ(mf.Tabelle(2).At(1, 0).m_bGueltig, 0);
    EXPECT_EQ(mf.Tabelle(1).At(1, 0).m_bGueltig, 1) << "valid bytes in the order 0, 2, 1, 3";
    EXPECT_EQ(mf.Tabelle(3).At(1, 0).m_bGueltig, 1);
    for (int t : {4, 5}) {
        EXPECT_EQ(mf.Tabelle(t).At(0, 0).m_dWert, (std::array<double, 5>{})) << t;
        EXPECT_EQ(mf.Tabelle(t).At(0, 0).m_bGueltig, 1);
    }
    EXPECT_EQ(mf.m_bPZOAktiv, 0);
    EXPECT_EQ(mf.m_dPZO, 0.0);
    EXPECT_EQ(mf.m_Temperatur[4].m_dWert[3], 4.4);
    // The writer gives row r the integer r + 7, so row 4 holds 11.
    EXPECT_EQ(mf.m_Temperatur[4].m_nWert, 11);
    EXPECT_EQ(mf.m_Temperatur[4].m_dWert[4], 0.0);
    EXPECT_EQ(mf.m_dWertB, 2.5);
    EXPECT_EQ(mf.m_dWertC, 3.5);
}

TEST_F(CErgebnisMFTest, Version98ToCurrentReadTheSecondCopyOfValue4) {
    // Each of these versions is the first with one more block: 98 tables 4 and 5, 104 the PZO
    // values, 107 the second temperature pair, 116 the statistics count.
    for (int v : {98, 104, 107, 116}) {
        SCOPED_TRACE(v);
        const AltesArchiv old{v, 2, 3, [](int t, int i, int j) { return (t == 5 && i == 0 && j == 1) ? 0 : 1; }};
        CErgebnis_MF mf;
        Load(mf, old.Bytes(), v);
        EXPECT_EQ(mf.Tabelle(4).At(1, 1).m_dWert[3], Marke(4, 1, 1, 3));
        // The file holds 4114.5 and then 4114.75 for this value, and the later one has to win.
        EXPECT_EQ(mf.Tabelle(4).At(1, 1).m_dWert[4], Marke(4, 1, 1, 4) + 0.25);
        EXPECT_EQ(mf.Tabelle(5).At(0, 1).m_bGueltig, 0);
        EXPECT_EQ(mf.m_bPZOAktiv, v >= 104 ? 1 : 0);
        EXPECT_EQ(mf.m_dPZOmax, v >= 104 ? 16.0 : 0.0);
        EXPECT_EQ(mf.m_Temperatur[0].m_dWert[5], v >= 107 ? 0.6 : 0.0);
    }
}

TEST_F(CErgebnisMFTest, Version12LoadsThreeColumnsPerOccupancy) {
    // The tables are five columns wide but the file holds three per occupancy. Reading by table
    // width would run into the next occupancy's cells.
    SetHeatGeneratorsPerOccupancy(5);
    const AltesArchiv old{12, 2, 3};
    CErgebnis_MF mf;
    Load(mf, old.Bytes(), 12);
    EXPECT_EQ(mf.Tabelle(3).At(1, 2).m_dWert[4], Marke(3, 1, 2, 4));
    EXPECT_EQ(mf.Tabelle(0).At(1, 0).m_dWert[0], Marke(0, 1, 0, 0));
    EXPECT_EQ(mf.Tabelle(0).At(1, 3).m_dWert[0], 0.0) << "the fourth column is not in the file";
    EXPECT_EQ(mf.m_Temperatur[2].m_dWert[0], 2.1);
    EXPECT_EQ(mf.m_Temperatur[2].m_nWert, 0) << "no row integer before version 22";
    // This is the last number in a file of version 12, so it arrives intact only if what precedes
    // it was read with the right length.
    EXPECT_EQ(mf.m_dWertC, 3.5);
}

TEST_F(CErgebnisMFTest, Version11DropsItsOldValues) {
    const AltesArchiv old{11, 2, 3};
    CErgebnis_MF mf;
    Load(mf, old.Bytes(), 11);
    EXPECT_EQ(mf.Tabelle(1).At(1, 2).m_dWert[3], Marke(1, 1, 2, 3));
    EXPECT_EQ(mf.Tabelle(0).At(1, 2).m_dWert[4], 0.0);
    // Value 4 and the tables from 2 on are not in a file this old, so they keep the zeros of a new
    // record.
    EXPECT_EQ(mf.Tabelle(2).At(0, 0).m_dWert[0], 0.0);
    EXPECT_EQ(mf.m_Temperatur[4].m_dWert[0], 4.1);
    EXPECT_EQ(mf.m_dWertA, 1.5);
    EXPECT_EQ(mf.m_dWertB, 2.5);
    EXPECT_EQ(mf.m_dWertC, 3.5);
}

TEST_F(CErgebnisMFTest, OldFileWithMoreColumnsThanTheTableDropsThem) {
    // The third column has no cell to go to but must still be read, otherwise the numbers after
    // it, down to m_dWertC, would shift.
    SetHeatGeneratorsPerOccupancy(2);
    const AltesArchiv old{12, 2, 3};
    CErgebnis_MF mf;
    Load(mf, old.Bytes(), 12);
    EXPECT_EQ(mf.Tabelle(2).At(1, 1).m_dWert[2], Marke(2, 1, 1, 2));
    EXPECT_EQ(mf.m_dWertC, 3.5);
}

TEST_F(CErgebnisMFTest, DamagedStatisticsCountThrowsAndChangesNothing) {
    CErgebnis_MF source;
    FillPassing(source);
    std::vector<std::uint8_t> bytes = Store(source);
    // The count is the last four bytes of a record without statistics.
    bytes[bytes.size() - 1] = 0x7F;
    CErgebnis_MF mf;
    mf.m_dWertA = 9.0;
    // Serialize takes no version argument, so the version has to be set before it is called
    // directly.
    SetFileVersion(kCurrentFileVersion);
    auto ar = archive::CArchive::ForLoading(bytes);
    EXPECT_THROW(mf.Serialize(ar), archive::ArchiveError);
    // The damage sits at the very end, after the cells and values were readable. The record still
    // has its old content, so loading must not assign members before the whole record has been
    // read.
    EXPECT_EQ(mf.m_dWertA, 9.0);
    EXPECT_EQ(mf.Tabelle(0).At(0, 0).m_dWert[1], 0.0);

    // Removes the count and five more bytes, which ends the data inside the last double.
    bytes.resize(bytes.size() - 9);
    auto shortAr = archive::CArchive::ForLoading(bytes);
    EXPECT_THROW(mf.Serialize(shortAr), archive::ArchiveError);
    EXPECT_EQ(mf.m_dWertA, 9.0);
}

}  // namespace
}  // namespace kestrel::test
