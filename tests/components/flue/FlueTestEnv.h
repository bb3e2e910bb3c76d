/*
 * Gives each flue test its own document, progress and log, and hooks the first two into the
 * process-wide access points while the test runs. Code under test asks FakeFlueDocument for gap
 * air temperatures, which it hands out as addresses, and for other values by key, where an unset
 * key reads as 0. Tests derive from FlueTest, run a walk and then read the counters and the log.
 */
#pragma once
// A clean process state for the tests of the flue-gas path: the foundation's
// test environment, a fake document, a counting progress and the case and
// step of a walk.

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Progress.h"
#include "tests/components/flue/FakeModules.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <map>

namespace kestrel::test {

class FakeFlueDocument : public IDocumentQuery {
public:
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b) override {
        switch (key) {
            case DocKey::kGapAirTemperature:
                // The integer carries an address, so a reader that keeps the pointer also sees
                // temperatures stored later. Only a == 1 selects set 1; other values mean set 0.
                return reinterpret_cast<std::intptr_t>(a == 1 ? &gapAir1 : &gapAir0);
            case DocKey::kStoreGapAirTemperature: {
                const double t = *reinterpret_cast<const double*>(b);
                (a == 1 ? gapAir1 : gapAir0) = t;
                ++gapAirStores;
                return 0;
            }
            default: {
                const auto it = values.find(key);
                return it == values.end() ? 0 : it->second;
            }
        }
    }
    std::map<int, std::intptr_t> values;
    double gapAir0 = 0.0;
    double gapAir1 = 0.0;
    int gapAirStores = 0;
};

class CountingProgress : public IProgress {
public:
    void Pump() override { ++pumps; }
    int pumps = 0;
};

class FlueTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        SetProgress(&progress);
    }
    void TearDown() override {
        // The progress is unhooked before the fixture member it points to is destroyed.
        SetProgress(nullptr);
        FoundationTest::TearDown();
    }

    void SetMultipleOccupancy(bool on) { document.values[DocKey::kOccupancyMode] = on ? 1 : 0; }

    std::vector<std::string> log;
    FakeFlueDocument document;
    CountingProgress progress;
    // Declared after document, so that it is destroyed first and does not outlive the object it
    // refers to.
    ScopedDocumentQuery documentGuard{document};
};

}  // namespace kestrel::test
