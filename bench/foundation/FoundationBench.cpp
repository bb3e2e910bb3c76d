// Value items are everywhere: every component owns hundreds, pages convert
// them to text and back, and the iterations round with RoundTo in their
// inner loops. These benchmarks keep an eye on those costs.

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "foundation/values/WDouble.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace kestrel {
namespace {

// A program folder of our own, so that no profile of the user is read.
const std::filesystem::path& BenchFolder() {
    // Created on the first call only; later calls return the same path, so every benchmark
    // rewrites one and the same profile.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        profile::SetProgramFolder(pattern);
        // Only names the profile; the file itself is written by UseUndoSize.
        CKestrelApp::SetMainProfile(std::filesystem::path(pattern) / "BRX6130K.INI");
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Writes the size to the profile and then drops both the cached file and the remembered size,
// since either could still hold the previous benchmark's setting. The closing GetUndoSize fetches
// the new size here, so that reading the profile does not fall into the timed loop.
void UseUndoSize(int size) {
    // Opening the stream truncates the file, so it holds just this one setting. The unnamed stream
    // is closed at the semicolon, before the caches are dropped.
    std::ofstream(BenchFolder() / "BRX6130K.INI") << "[Global]\nUndoSize=" << size << "\n";
    profile::ForgetCachedFiles();
    CWerte::ForgetUndoSize();
    benchmark::DoNotOptimize(CWerte::GetUndoSize());
}

// The value is given in the base unit, whatever unit is shown: mm over m with 0.25 means 250 mm.
// The units are set before the value.
CWDouble Item(unsigned short shown, unsigned short base, double value) {
    CWDouble d;
    d.SetAttributes(1088, 0, 0, 0, 0, shown, base, 0, kStateUser, 63, 0.05, 2.0, 0);
    d.SetValue(value);
    return d;
}

// Shown and base unit are the same, which makes this the baseline for the millimetre case below.
void BM_CWDouble_GetText_BaseUnit(benchmark::State& state) {
    UseUndoSize(0);
    const CWDouble d = Item(Unit::m, Unit::m, 0.1234);
    for (auto _ : state) benchmark::DoNotOptimize(d.GetText(false));
}
BENCHMARK(BM_CWDouble_GetText_BaseUnit);

void BM_CWDouble_GetText_ShownInMm(benchmark::State& state) {
    UseUndoSize(0);
    const CWDouble d = Item(Unit::mm, Unit::m, 0.25);
    for (auto _ : state) benchmark::DoNotOptimize(d.GetText(false));
}
BENCHMARK(BM_CWDouble_GetText_ShownInMm);

// The decimal separator is program-wide, so it is put back to a point after the loop; otherwise
// the later benchmarks would run with a comma.
void BM_CWDouble_GetText_Comma(benchmark::State& state) {
    UseUndoSize(0);
    SetDecimalSeparator(",");
    const CWDouble d = Item(Unit::degC, Unit::degC, 160.5);
    for (auto _ : state) benchmark::DoNotOptimize(d.GetText(false));
    SetDecimalSeparator(".");
}
BENCHMARK(BM_CWDouble_GetText_Comma);

// The same text is entered on every pass, so from the second pass on the item already holds 12.5.
void BM_CWDouble_SetText_BaseUnit(benchmark::State& state) {
    UseUndoSize(0);
    CWDouble d = Item(Unit::m, Unit::m, 0.0);
    for (auto _ : state) {
        d.SetText("12.5");
        benchmark::DoNotOptimize(d.GetValue());
    }
}
BENCHMARK(BM_CWDouble_SetText_BaseUnit);

// Adds the unit conversion to text entry: 250 typed in mm is 0.25 in the base unit m.
void BM_CWDouble_SetText_ShownInMm(benchmark::State& state) {
    UseUndoSize(0);
    CWDouble d = Item(Unit::mm, Unit::m, 0.0);
    for (auto _ : state) {
        d.SetText("250");
        benchmark::DoNotOptimize(d.GetValue());
    }
}
BENCHMARK(BM_CWDouble_SetText_ShownInMm);

void BM_CWDouble_GetCompactText(benchmark::State& state) {
    UseUndoSize(0);
    const CWDouble d = Item(Unit::m, Unit::m, 12.5);
    for (auto _ : state) benchmark::DoNotOptimize(d.GetCompactText(false));
}
BENCHMARK(BM_CWDouble_GetCompactText);

// Both pointer arguments are null, so only the check itself is asked for.
void BM_CWDouble_Check(benchmark::State& state) {
    UseUndoSize(0);
    CWDouble d = Item(Unit::m, Unit::m, 0.25);
    for (auto _ : state) benchmark::DoNotOptimize(d.Check(nullptr, nullptr));
}
BENCHMARK(BM_CWDouble_Check);

void BM_ConvertUnit_MmToM(benchmark::State& state) {
    double v = 250.0;
    for (auto _ : state) {
        // Makes the compiler assume v may have changed, so it cannot work out the conversion once
        // at compile time.
        benchmark::DoNotOptimize(v);
        benchmark::DoNotOptimize(ConvertUnit(v, Unit::mm, Unit::m));
    }
}
BENCHMARK(BM_ConvertUnit_MmToM);

void BM_RoundTo(benchmark::State& state) {
    std::vector<double> values;
    // Values of both signs, from about -63.21 to 63.09, with 0 at i = 512.
    for (int i = 0; i < 1024; ++i) values.push_back((i - 512) * 0.123456789);
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index without a division, which works because 1024 is a power of two:
        // after 1023 comes 0. Changing the number of values means changing the mask.
        benchmark::DoNotOptimize(RoundTo(values[i++ & 1023], 1000.0));
    }
}
BENCHMARK(BM_RoundTo);

// The argument is the undo size, 0 or 10. The item lives inside the loop, so its destruction is
// timed along with its construction.
void BM_CWDouble_Construct(benchmark::State& state) {
    UseUndoSize(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CWDouble d;
        benchmark::DoNotOptimize(d);
    }
    // sizeof covers the object alone, not memory it may allocate, so the figure is the same for
    // both undo sizes.
    state.counters["bytes"] = sizeof(CWDouble);
}
BENCHMARK(BM_CWDouble_Construct)->Arg(0)->Arg(10);

void BM_CWDouble_Copy(benchmark::State& state) {
    UseUndoSize(static_cast<int>(state.range(0)));
    const CWDouble source = Item(Unit::mm, Unit::m, 0.25);
    for (auto _ : state) {
        // Copy construction plus destruction; BM_CWDouble_CopyFrom keeps its target outside the
        // loop and so times neither.
        CWDouble d(source);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_CWDouble_Copy)->Arg(0)->Arg(10);

void BM_CWDouble_CopyFrom(benchmark::State& state) {
    UseUndoSize(static_cast<int>(state.range(0)));
    const CWDouble source = Item(Unit::mm, Unit::m, 0.25);
    CWDouble d;
    for (auto _ : state) {
        d.CopyFrom(source);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_CWDouble_CopyFrom)->Arg(0)->Arg(10);

// A component's worth of items: 300 constructed and copied as one block.
void BM_Component300Items_CopyFrom(benchmark::State& state) {
    UseUndoSize(0);
    // Both vectors are filled before timing, so the loop copies into items that already exist. One
    // iteration covers all 300; divide by 300 to compare with the single copy.
    std::vector<CWDouble> items(300, Item(Unit::mm, Unit::m, 0.25));
    std::vector<CWDouble> copy(300);
    for (auto _ : state) {
        for (std::size_t i = 0; i < items.size(); ++i) copy[i].CopyFrom(items[i]);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_Component300Items_CopyFrom);

}  // namespace
}  // namespace kestrel
