// The whole single-occupancy calculation of a standard system on the shipped
// master data: one natural-gas heat generator, one connecting piece, two
// chimney sections and the head, over its four operating cases (full and
// part load, each with the cold temperature set), as command 40005 runs it;
// and one cross-section optimisation over every size of the system.

#include "tests/app/StandardAnlage.h"

#include "bench/app/BenchUmgebung.h"

#include "app/doc/KestrelDoc.h"
#include "calc/tables/TableSources.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/ScriptedPrompter.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

namespace kestrel {
namespace {

using bench::umgebung;

std::unique_ptr<CKestrelDoc> standardAnlage() {
    umgebung();
    auto doc = std::make_unique<CKestrelDoc>();
    test::BaueStandardAnlage(*doc);
    if (doc->CheckEingabe() != 1) std::abort();
    return doc;
}

// The driver over all cases, as the command runs it after the input check.
void BM_Einfachbelegung(benchmark::State& state) {
    auto doc = standardAnlage();
    for (auto _ : state) {
        doc->CalcEinfachbelegung();
        benchmark::DoNotOptimize(doc->GetKopf()->GetErgebnisse().GetSize());
    }
    if (doc->m_nBerechnet != 1) state.SkipWithError("the standard system was not calculated");
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_Einfachbelegung)->Unit(benchmark::kMicrosecond);

// The whole command: input check, driver, comparison copy and undo copy.
void BM_Berechnungsbefehl(benchmark::State& state) {
    auto doc = standardAnlage();
    for (auto _ : state) {
        doc->m_nBerechnet = 0;
        doc->OnBerechnungDurchfuehren();
        doc->OwnViewQueue().Clear();
    }
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_Berechnungsbefehl)->Unit(benchmark::kMicrosecond);

// One optimisation over every size of the system table, interactive.
void BM_Optimierung(benchmark::State& state) {
    auto doc = standardAnlage();
    std::size_t sizes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 2; ++i) doc->GetSchornAt(i)->m_dDurchmesser.SetValue(0.13);
        doc->m_arrOptiErgebnisse.clear();
        doc->m_nOptimierung = 1;
        state.ResumeTiming();
        doc->CalcEinfachbelegung();
        sizes = doc->m_arrOptiErgebnisse.size();
    }
    state.counters["sizes"] = static_cast<double>(sizes);
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_Optimierung)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestrel
