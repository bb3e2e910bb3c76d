#pragma once
// A fake system structure for the designation and the result records: wet
// operation, secondary-air device, open fireplace, overpressure, the heat
// generators per occupancy and the operating-variant grids, reachable as
// document value 51 of a fake document.

#include "calc/ergebnis/ErgebnisMF.h"
#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/klassifizierung/Klassifizierung.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <array>
#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

namespace kestrel::test {

class FakeErgebnisAufBauE : public archive::CObject,
                            public IAufBauEWerte,
                            public IAufBauEFeuerstaette,
                            public IAufBauEMehrfach {
public:
    bool IsFeuchtbetrieb() const override { return feucht; }
    bool HatNebenluft() const override { return nebenluft; }
    int GetAnordnung() const override { return 0; }
    int GetOffeneFeuerstaette() const override { return offeneFeuerstaette; }
    bool IsUeberdruck() const override { return ueberdruck; }
    int GetWaermeerzeugerAnzahl(int belegung) const override {
        return belegung >= 0 && belegung < static_cast<int>(anzahl.size()) ? anzahl[static_cast<std::size_t>(belegung)]
                                                                          : 0;
    }
    bool IsAusgeschlossen(int raster, int belegung, int erzeuger) const override {
        return ausgeschlossen.count({raster, belegung, erzeuger}) != 0;
    }

    bool feucht = false;
    bool nebenluft = false;
    int offeneFeuerstaette = 0;
    bool ueberdruck = false;
    std::vector<int> anzahl;
    std::set<std::tuple<int, int, int>> ausgeschlossen;
};

class FakeErgebnisDokument : public IDocumentQuery {
public:
    std::intptr_t DocValue(int key, std::intptr_t, std::intptr_t) override {
        switch (key) {
            case DocKey::kOccupancyMode: return occupancyMode;
            case DocKey::kStructure:
                return withStructure ? reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&structure)) : 0;
            default: return 0;
        }
    }
    int occupancyMode = 0;
    bool withStructure = true;
    FakeErgebnisAufBauE structure;
};

class ErgebnisTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        BrennstoffDaten().Clear();
    }
    void TearDown() override {
        BrennstoffDaten().Clear();
        FoundationTest::TearDown();
    }

    // Puts a fuel row of that group into the cache and returns its index.
    static int AddFuel(int group) {
        BrennstoffCache& cache = BrennstoffDaten();
        BrennstoffZeile row;
        row.GRUPPE = static_cast<std::int16_t>(group);
        cache.rows[static_cast<std::size_t>(++cache.nLastIndex)] = row;
        return cache.nLastIndex;
    }

    template <class T>
    static std::vector<std::uint8_t> Store(T& object) {
        auto ar = archive::CArchive::ForStoring();
        object.Serialize(ar);
        return ar.TakeBytes();
    }
    // Loads object from bytes as a file of version v; the bytes must be read to their end.
    template <class T>
    static void Load(T& object, std::vector<std::uint8_t> bytes, int v) {
        SetFileVersion(v);
        auto ar = archive::CArchive::ForLoading(std::move(bytes));
        object.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd()) << ar.Remaining() << " bytes left at version " << v;
        SetFileVersion(kCurrentFileVersion);
    }

    FakeErgebnisDokument document;

private:
    ScopedDocumentQuery m_documentGuard{document};
};

}  // namespace kestrel::test
