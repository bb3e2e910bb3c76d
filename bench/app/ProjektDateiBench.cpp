// Opening and saving the shipped example projects: the single-occupancy
// system with its results and the two-floor multiple-occupancy system.
// Open: a new document, the file read, CKestrelDoc::Serialize (rebuild,
// records, comparison copy), without closing it again; save: Serialize into memory and the new file renamed over the old.

#include "tests/app/BeispielProjekte.h"

#include "bench/app/BenchUmgebung.h"

#include "app/doc/KestrelDoc.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kestrel {
namespace {

namespace fs = std::filesystem;

using bench::umgebung;

const char* name(int i) { return i == 0 ? test::kBeispielEinfach : test::kBeispielMehrfach; }

void BM_Oeffnen(benchmark::State& state) {
    const fs::path path = umgebung().dir / name(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto doc = std::make_unique<CKestrelDoc>();
        if (!doc->OnOpenDocument(path)) state.SkipWithError("open failed");
        benchmark::DoNotOptimize(doc->GetWaermeAnzahl());
        // Closing the document is not part of opening it.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetLabel(name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Oeffnen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Speichern(benchmark::State& state) {
    CKestrelDoc doc;
    if (!doc.OnOpenDocument(umgebung().dir / name(static_cast<int>(state.range(0))))) std::abort();
    const fs::path target = umgebung().dir / (std::string("kopie") + fs::path(name(static_cast<int>(state.range(0)))).extension().string());
    for (auto _ : state) {
        archive::CArchive ar = archive::CArchive::ForStoring(target.string());
        doc.Serialize(ar);
        ar.SaveFile(target);
    }
    state.SetLabel(name(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Speichern)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestrel
