// The whole single-occupancy calculation of a standard system on the shipped
// master data: one natural-gas heat generator, one connecting piece, two
// chimney sections and the head, over its four operating cases (full and
// part load, each with the cold temperature set), as command 40005 runs it;
// the same on an air-flue system; and one cross-section optimisation over
// every size of the system.

#include "tests/app/LasAnlage.h"
#include "tests/app/StandardAnlage.h"
#include "tests/app/StandardAnlageMF.h"

#include "bench/app/BenchUmgebung.h"

#include "app/doc/KestrelDoc.h"
#include "app/opti/Opti.h"
#include "calc/tables/TableSources.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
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

std::unique_ptr<CKestrelDoc> standardAnlage(const test::StandardAnlageWerte& w = {}) {
    umgebung();
    auto doc = std::make_unique<CKestrelDoc>();
    test::BaueStandardAnlage(*doc, w);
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

// The driver on the air-flue system: both concentric gaps segment by
// segment, the air leaving the gap sought walk by walk.
void BM_EinfachbelegungLuftAbgas(benchmark::State& state) {
    umgebung();
    auto doc = std::make_unique<CKestrelDoc>();
    test::BaueLasAnlage(*doc);
    if (doc->CheckEingabe() != 1) std::abort();
    for (auto _ : state) {
        doc->CalcEinfachbelegung();
        benchmark::DoNotOptimize(doc->GetKopf()->GetErgebnisse().GetSize());
    }
    if (doc->m_nBerechnet != 1) state.SkipWithError("the air-flue system was not calculated");
    state.counters["Durchgaenge"] = doc->m_nDurchgaenge;  // walks of one run
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_EinfachbelegungLuftAbgas)->Unit(benchmark::kMicrosecond);

// The driver with the fan measure: the fan in use, the heat generators at
// their minimum flow, the fan page requested after the run.
void BM_EinfachbelegungMitSauger(benchmark::State& state) {
    auto doc = standardAnlage();
    auto opti = std::make_unique<COpti_E>();
    COpti_E* massnahmen = opti.get();
    doc->m_pOpti = std::move(opti);
    for (auto _ : state) {
        massnahmen->Wert(COpti_E::kSauger) = COpti::kGewaehlt;  // the run resets the measures
        doc->CalcEinfachbelegung();
        doc->OwnViewQueue().Clear();
        benchmark::DoNotOptimize(doc->GetKopf()->GetErgebnisse().GetSize());
    }
    if (doc->m_nBerechnet != 1 || doc->m_Sauger.m_nAus != 0) state.SkipWithError("the fan system was not calculated");
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_EinfachbelegungMitSauger)->Unit(benchmark::kMicrosecond);

// A flue-gas/exhaust-air system (the opening between two sections of 8 m):
// each case once more with the search for the exhaust-air flow.
void BM_EinfachbelegungMitAbgasAbluft(benchmark::State& state) {
    test::StandardAnlageWerte w;
    w.abgasAbluft = true;
    w.hoehe = 16.0;
    auto doc = standardAnlage(w);
    for (auto _ : state) {
        doc->CalcEinfachbelegung();
        benchmark::DoNotOptimize(doc->GetKopf()->GetErgebnisse().GetSize());
    }
    if (doc->m_nBerechnet != 1) state.SkipWithError("the exhaust-air system was not calculated");
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_EinfachbelegungMitAbgasAbluft)->Unit(benchmark::kMicrosecond);

// The DIN 18160 run after the fan page: the full-load case once more.
void BM_Din18160Lauf(benchmark::State& state) {
    auto doc = standardAnlage();
    doc->CalcEinfachbelegung();
    doc->m_Sauger.m_nAus = 0;  // the fan page closed with a fan in use
    doc->m_Sauger.m_dOmega.SetValue(2000.0);
    for (auto _ : state) {
        doc->RechneDin18160();
        benchmark::DoNotOptimize(doc->m_Sauger.m_dDruckZeta.GetValue());
    }
    if (!(doc->m_Sauger.m_dDruckZeta.GetValue() > 0.0)) state.SkipWithError("the fan's resistance pressure is empty");
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_Din18160Lauf)->Unit(benchmark::kMicrosecond);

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

// Multiple occupancy: floors of equal numbers of heat generators.
std::unique_ptr<CKestrelDoc> anlageMF(int etagen = 5, int proEtage = 2) {
    umgebung();
    auto doc = std::make_unique<CKestrelDoc>();
    test::StandardAnlageMFWerte w;
    w.etagen.assign(static_cast<std::size_t>(etagen), proEtage);
    test::BaueStandardAnlageMF(*doc, w);
    if (doc->CheckEingabe() != 1) std::abort();
    return doc;
}

// Every variant once, as the command runs the driver after the input check.
void BM_Mehrfachbelegung(benchmark::State& state, int etagen, int proEtage) {
    auto doc = anlageMF(etagen, proEtage);
    for (auto _ : state) {
        doc->CalcMehrfachbelegung();
        benchmark::DoNotOptimize(doc->GetKopf()->GetErgebnisse().GetErgebnisMF());
    }
    if (doc->m_nBerechnet != 1) state.SkipWithError("the system was not calculated");
    const CErgebnis_MF* mf = doc->GetKopf()->GetErgebnisse().GetErgebnisMF();
    int runden = 0, aufgegeben = 0;
    for (const auto& st : mf->m_Statistik) {
        runden += st->m_nRunden;
        if (st->m_nRunden > doc->m_nMaxIteration) ++aufgegeben;
    }
    state.counters["steps"] = static_cast<double>(mf->m_Statistik.size());
    state.counters["rounds"] = runden;
    state.counters["given_up"] = aufgegeben;
    doc->m_pKopf->CutLinks();
}
BENCHMARK_CAPTURE(BM_Mehrfachbelegung, 5x2, 5, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mehrfachbelegung, 10x3, 10, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Mehrfachbelegung, 5x5, 5, 5)->Unit(benchmark::kMillisecond);

// The optimisation from the proposed start cross-section over the system's sizes.
void BM_OptimierungMF(benchmark::State& state) {
    auto doc = anlageMF();
    RecordingPageFactory pages;
    ScopedPageFactory guard(pages);
    std::size_t sizes = 0;
    for (auto _ : state) {
        doc->m_nOptimierung = 1;
        doc->CalcMehrfachbelegung();
        sizes = doc->m_arrOptiErgebnisseMF.size();
    }
    state.counters["sizes"] = static_cast<double>(sizes);
    doc->m_pKopf->CutLinks();
}
BENCHMARK(BM_OptimierungMF)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kestrel
