/*
 * HeatTest::SetUp builds a FakeAufBauE and gives its address to the FakeHeatDocument, which
 * documentGuard installs as the document that gets queried. Code under test then reaches the
 * structure and the pipes through DocValue, while a test steers the answers by writing the public
 * fields. Limits and fuel cache outlive a single test, so they are cleared both before and after
 * it. A derived fixture has to call HeatTest::SetUp before it touches the structure, which is null
 * until then.
 */
#pragma once
// A clean process state for the tests of the heat generator and the
// secondary-air device: the foundation's test environment, a fake document
// with a fake system structure (document value 51), the pipe sections it
// hands out by position (value 49), and a fuel cache of four fuels.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/kennlinie/WRZKennlinie.h"
#include "calc/zeta/Zeta.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/waerme/WaermeRegeln.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/units/UnitTable.h"
#include "platform/archive/Object.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace kestrel::test {

class FakeAufBauE : public archive::CObject, public IAufBauEWerte, public IAufBauEBetriebsweise {
public:
    FakeAufBauE() : grunddaten(std::make_unique<CGrunddaten>()) {}

    // These three answers are fixed; the getters below read fields that a test can set.
    bool IsFeuchtbetrieb() const override { return false; }
    bool HatNebenluft() const override { return false; }
    int GetAnordnung() const override { return 0; }
    // The caller gets a plain pointer; the basic data stay owned by this object.
    CGrunddaten* GetGrunddaten() const override { return grunddaten.get(); }
    int GetArtWrz() const override { return artWrz; }
    bool IsZuluftRaumunabhaengig() const override { return zuluft; }
    int GetNebenluftOrt() const override { return nebenluftOrt; }
    int GetWaermetauscher() const override { return waermetauscher; }
    bool IsUeberdruck() const override { return ueberdruck; }

    std::unique_ptr<CGrunddaten> grunddaten;
    int artWrz = 0;
    bool zuluft = false;
    int nebenluftOrt = 0;
    // The tests in GeraeteTest.cpp use 1 and 2: with 1 the heat exchanger adds its loss to
    // m_dPzeSumme (100 + 12.389), with 2 it takes it off m_dPzSumme (200 - 12.389).
    int waermetauscher = 0;
    bool ueberdruck = false;
};

class FakeHeatDocument : public IDocumentQuery {
public:
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t) override {
        switch (key) {
            case DocKey::kOccupancyMode: return multiple ? 1 : 0;
            case DocKey::kStructure:
                // The integer carries no type, so the pointer is first made a CObject*. The class
                // has three bases, and an interface part may lie at another address than the
                // CObject part.
                return structure ? reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(structure)) : 0;
            case DocKey::kPipeAtPosition: {
                // find instead of operator[], so that asking for an unknown position answers 0 and
                // adds no empty entry to the map.
                const auto it = pipes.find(static_cast<int>(a));
                return it == pipes.end() ? 0 : reinterpret_cast<std::intptr_t>(it->second);
            }
            default: return 0;
        }
    }
    bool multiple = false;
    FakeAufBauE* structure = nullptr;
    std::map<int, archive::CObject*> pipes;
};

class HeatTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        CWaerme::ForgetLimits();
        CNebenLuft::ForgetLimits();
        CZeta::ForgetLimits();
        structure = std::make_unique<FakeAufBauE>();
        document.structure = structure.get();
        FillFuels();
    }
    void TearDown() override {
        BrennstoffDaten().Clear();
        CZeta::ForgetLimits();
        CNebenLuft::ForgetLimits();
        CWaerme::ForgetLimits();
        FoundationTest::TearDown();
    }

    // Rows 0 to 3: fuel numbers 0 (natural gas, rule group 3), 6 (heating
    // oil, group 2), 11 (wood, group 1) and 14 (group 4).
    static void FillFuels() {
        BrennstoffCache& cache = BrennstoffDaten();
        cache.Clear();
        // Returns a reference into the cache, so the assignments below fill the row in place. The
        // row index is not the fuel number: row 2 holds number 11.
        auto row = [&](int index, int number, int group) -> BrennstoffZeile& {
            BrennstoffZeile& r = cache.rows[static_cast<std::size_t>(index)];
            r.BRSTNR = number;
            r.GRUPPE = static_cast<std::int16_t>(group);
            // Keeps the highest index used, whatever order the rows are filled in.
            cache.nLastIndex = static_cast<std::int16_t>(std::max<int>(cache.nLastIndex, index));
            return r;
        };
        BrennstoffZeile& gas = row(0, 0, 3);
        gas.FM1 = 3.75, gas.FM2 = 0.053, gas.FR_OK = -0.0032, gas.FR_MK = 0.0002, gas.CO2MAX = 12.0;
        gas.FX1 = 9.0, gas.FX2 = 0.1, gas.FX3 = 10.0, gas.HU = 10.03, gas.ATMO = 7;
        BrennstoffZeile& oil = row(1, 6, 2);
        oil.FM1 = 4.94, oil.FM2 = 0.046, oil.FR_OK = -0.0002, oil.FR_MK = -0.0018, oil.CO2MAX = 15.4;
        oil.FX1 = 10.0, oil.FX2 = 1.0, oil.FX3 = 13.0, oil.HU = 11.86;
        BrennstoffZeile& wood = row(2, 11, 1);
        wood.FM1 = 6.89, wood.FM2 = 0.076, wood.FR_OK = -0.0001, wood.FR_MK = -0.0018, wood.CO2MAX = 20.3;
        wood.FX1 = 6.0, wood.FX2 = 2.0, wood.FX3 = 12.0, wood.HU = 4.2;
        BrennstoffZeile& other = row(3, 14, 4);
        // FR_OK, FR_MK, HU and ATMO are not set for this row and stay as Clear left them.
        other.FM1 = 5.0, other.FM2 = 0.05, other.CO2MAX = 18.0, other.FX1 = 8.0, other.FX2 = 0.05, other.FX3 = 11.0;
    }

    static std::vector<std::uint8_t> ReadFixture(const std::string& name) {
        // KESTREL_FIXTURES has to be defined by the build as the fixture folder. ReadFile gives a
        // string, which is copied into the byte vector the archive loads from.
        const std::string bytes = ReadFile(std::filesystem::path(KESTREL_FIXTURES) / "heat" / name);
        return {bytes.begin(), bytes.end()};
    }

    std::unique_ptr<FakeAufBauE> structure;
    FakeHeatDocument document;
    // Keep this order: members are destroyed from the last to the first, so the guard goes while
    // the document still exists, and the document before the structure it points to.
    ScopedDocumentQuery documentGuard{document};
};

}  // namespace kestrel::test
