// The whole single-occupancy calculation of a standard system on the shipped
// master data: one natural-gas heat generator, one connecting piece, two
// chimney sections and the head, over its four operating cases (full and
// part load, each with the cold temperature set), as command 40005 runs it;
// and one cross-section optimisation over every size of the system.

#include "app/doc/KestrelDoc.h"
#include "calc/tables/TableSources.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/ScriptedPrompter.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/Datenbank.h"
#include "platform/profile/ProgramFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numbers>

namespace kestrel {
namespace {

// The program folder: a copy of the build tree's, with its tables open.
struct Umgebung {
    Umgebung() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "kestrel-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        for (const auto& entry : fs::directory_iterator(KESTREL_PROGRAMDIR))
            fs::copy_file(entry.path(), fs::path(pattern) / entry.path().filename());
        profile::SetProgramFolder(pattern);
        CKestrelApp::SetMainProfile(fs::path(pattern) / "BRX6130K.INI");
        db = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        db->OpenDatabases();
        sources = InstallTableSources(*db);
        db->Brst()->LoadBrennstoffe(0);
    }
    ScriptedPrompter prompter;  // the messages of a failing case, if one fails
    ScopedPrompter prompterGuard{prompter};
    std::unique_ptr<CDatenbank> db;
    std::unique_ptr<CTableSources> sources;
};

Umgebung& umgebung() {
    static Umgebung u;
    return u;
}

void rund(CRohr& r, double d, double wall, double length, double wdw) {
    r.m_nQForm.SetValue(0);
    r.m_dDurchmesser.SetValue(d);
    r.m_dFlaeche.SetValue(std::numbers::pi * d * d / 4.0);
    r.m_dUmfang.SetValue(std::numbers::pi * d);
    r.m_dWandstaerke.SetValue(wall);
    r.m_dDhAussen.SetValue(d + 2.0 * wall);
    r.m_dUmfangAussen.SetValue(std::numbers::pi * (d + 2.0 * wall));
    r.m_dLaenge.SetValue(length);
    r.m_dWirksameHoehe.SetValue(length);
    r.m_nWdwGruppe.SetValue(5);
    r.m_dWdw.SetValue(wdw);
    r.m_dRauigkeit.SetValue(0.001);
    r.ResetLaenge();
    r.SetStatus(kStatusValid);
}

// The standard system of the document tests (20 kW natural gas, 0.13 m, 8 m).
std::unique_ptr<CKestrelDoc> standardAnlage() {
    umgebung();
    auto doc = std::make_unique<CKestrelDoc>();
    CAufBauE& s = doc->m_AufBau;
    s.m_AbsSchorn.SetValue(1);
    s.m_SchachtCode.SetValue(0x10000000);
    s.ApplyBetriebsweise();
    s.SetStatus(kStatusValid);
    s.m_Grunddaten.SetStatus(kStatusValid);
    doc->BuildAnlage();

    CWaerme& w = *doc->GetWaermeAt(0);
    w.m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(0));
    w.m_TeillastErlaubt.SetValue(1);
    w.m_dQnVL.SetValue(20.0);
    w.m_dEtaVL.SetValue(92.0);
    w.m_dCO2VL.SetValue(9.0);
    w.m_dTwVL.SetValue(140.0);
    w.m_dQnTL.SetValue(6.0);
    w.m_dEtaTL.SetValue(92.0);
    w.m_dCO2TL.SetValue(7.5);
    w.m_dTwTL.SetValue(100.0);
    w.m_MaxUnterdruckAngabe.SetValue(1);
    w.m_dMaxUnterdruckVL.SetValue(50.0);
    w.m_dMaxUnterdruckTL.SetValue(50.0);
    w.CalcBrennstoffWerte();
    w.SetGeometrie(0.13, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0);
    w.SetStatus(kStatusValid);
    rund(*doc->GetVerbAt(0), 0.13, 0.001, 1.0, 0.05);
    doc->GetVerbAt(0)->m_dWirksameHoehe.SetValue(0.5);
    for (int i = 0; i < 2; ++i) rund(*doc->GetSchornAt(i), 0.13, 0.005, 4.0, 0.4);
    doc->GetSchornAt(1)->m_dAnteilFreien.SetValue(20.0);
    doc->GetSchornAt(1)->m_dLaengeFreien.SetValue(0.8);
    doc->GetKopf()->SetStatus(kStatusValid);
    doc->m_AufRaum.SetStatus(kStatusValid);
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
