// The heat-generator database renewal and the version read on a table of
// 100 000 heat generators from 300 manufacturers: the start-up with the
// renewal mark set (fuel codes of the hand-entered records converted, all
// tags rebuilt, the manufacturers' fuel lists and numbers), the same start-up
// without the mark, and the version read of a fresh manager. Then the heat
// generator's database match on that table: a record that exists, one that
// does not, and for comparison the same look-up through the HERSTELLER tag.

#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ScriptedPrompter.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/text/Format.h"
#include "tests/platform/dbase/WaermeLayout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using namespace kestrel;
namespace fs = std::filesystem;

constexpr int kRecords = 100000;
constexpr int kMakers = 300;

const fs::path& Template() {
    static const fs::path folder = [] {
        const fs::path p = fs::temp_directory_path() / "kestrel-bench-tables" / "template";
        if (fs::exists(p / "WAERMEDB.DBF") && fs::exists(p / "HERSTELL.DBF")) return p;
        fs::create_directories(p);
        dbase::DbEnvironment env;
        env.settings().safety = false;
        const TableSchema& w = GetTableSchema(TableId::WaermeDB);
        auto wt = dbase::DbTable::Create(env, (p / "WAERMEDB").string(), w.fields);
        dbase::testing::WaermeGenerator gen(42, kMakers);
        dbase::testing::WaermeFieldSet f(*wt);
        for (int i = 1; i <= kRecords; ++i) {
            wt->startAppend();
            f.store(gen.next(i));
            wt->append();
        }
        wt->setReservedWord(259);
        wt->createIndex(w.tags);
        wt->close();
        const TableSchema& h = GetTableSchema(TableId::Herstell);
        auto ht = dbase::DbTable::Create(env, (p / "HERSTELL").string(), h.fields, h.tags);
        for (int m = 0; m < kMakers; ++m) {
            ht->appendBlank();
            ht->field("HERSTELLER")->assign(text::Format("Hersteller %03d GmbH", m));
            ht->field("VONWAS")->assignLong(1);
            ht->field("HNR")->assignLong(m + 1);
        }
        ht->close();
        return p;
    }();
    return folder;
}

// A fresh program folder holding a copy of the two tables.
fs::path FreshCopy(bool renewal) {
    const fs::path run = fs::temp_directory_path() / "kestrel-bench-tables" / "run";
    fs::remove_all(run);
    fs::create_directories(run);
    for (const auto& e : fs::directory_iterator(Template())) fs::copy_file(e.path(), run / e.path().filename());
    std::ofstream(run / "BRX6130K.INI") << (renewal ? "[Datenbank]\nWDBNeu=1\n" : "");
    profile::SetProgramFolder(run);
    CKestrelApp::SetMainProfile(run / "BRX6130K.INI");
    profile::ForgetCachedFiles();
    return run;
}

void StartUp(benchmark::State& state, bool renewal) {
    for (auto _ : state) {
        state.PauseTiming();
        FreshCopy(renewal);
        auto db = std::make_unique<CDatenbank>();
        db->Env().setReportHandler({});  // the empty tables' open errors are not the subject
        state.ResumeTiming();
        db->OpenDatabases();
        state.PauseTiming();
        if (renewal && CKestrelApp::GetProfileInt("Datenbank", "WDBNeu", 1) != 0) state.SkipWithError("renewal failed");
        if (!db->WaermeDB() || db->WaermeDB()->RecordCount() != kRecords) state.SkipWithError("table not open");
        db.reset();
        state.ResumeTiming();
    }
}

void BM_StartUpWithRenewal(benchmark::State& state) { StartUp(state, true); }
void BM_StartUpWithoutRenewal(benchmark::State& state) { StartUp(state, false); }

void BM_ReadHeatGenDbVersion(benchmark::State& state) {
    FreshCopy(false);
    for (auto _ : state) {
        CDatenbank db;
        const int version = db.ReadHeatGenDbVersion();
        if (version != 259) state.SkipWithError("wrong version");
        benchmark::DoNotOptimize(version);
    }
}

// The generated record number n (from 1).
dbase::testing::WaermeRecord GeneratedRecord(int n) {
    dbase::testing::WaermeGenerator gen(42, kMakers);
    dbase::testing::WaermeRecord r;
    for (int i = 1; i <= n; ++i) r = gen.next(i);
    return r;
}

// An open manager on a fresh copy, registered, with one fuel of the record's number.
std::unique_ptr<CDatenbank> OpenForMatch(const dbase::testing::WaermeRecord& r) {
    FreshCopy(false);
    auto db = std::make_unique<CDatenbank>();
    db->Env().setReportHandler({});
    db->OpenDatabases();
    SetDatenbank(db.get());
    BrennstoffCache& cache = BrennstoffDaten();
    cache.Clear();
    cache.rows[0].BRSTNR = r.brst;
    cache.nLastIndex = 0;
    return db;
}

void Match(benchmark::State& state, bool exists) {
    const dbase::testing::WaermeRecord r = GeneratedRecord(static_cast<int>(state.range(0)));
    auto db = OpenForMatch(r);
    ScriptedPrompter prompter;
    ScopedPrompter guard(prompter);
    CWaerme w;
    for (auto _ : state) {
        w.m_Hersteller.SetValue(r.hersteller);
        w.m_Typ.SetValue(exists ? r.typ : r.typ + "X");
        w.m_Brennstoff.SetValue(0);
        w.m_dQnVL.SetValue(r.qn);
        w.m_Baujahr.SetValue(r.baujahr);
        w.FindInWaermeDb();
        if (w.m_nInDatenbank != (exists ? 1 : 0)) state.SkipWithError("unexpected match result");
    }
    state.counters["messages"] = static_cast<double>(prompter.Requests().size()) / static_cast<double>(state.iterations());
    SetDatenbank(nullptr);
}

void BM_FindInWaermeDbFound(benchmark::State& state) { Match(state, true); }
void BM_FindInWaermeDbNotFound(benchmark::State& state) { Match(state, false); }

// The same look-up answered by the HERSTELLER tag: seek the manufacturer, then
// test the other three conditions on its records only.
void BM_SeekKeyH(benchmark::State& state) {
    const dbase::testing::WaermeRecord r = GeneratedRecord(static_cast<int>(state.range(0)));
    auto db = OpenForMatch(r);
    CWaermeDBTable& t = *db->WaermeDB();
    t.SelectTag(t.m_pTagKeyH);
    for (auto _ : state) {
        bool found = false;
        for (auto st = t.Seek(PadToWidth(r.hersteller, 50)); st == dbase::DbStatus::Ok && !t.Eof(); st = t.Skip(1)) {
            if (t.HERSTELLER.Text() != PadToWidth(r.hersteller, 50)) break;
            if (t.TYP.Text() == PadToWidth(r.typ, 50) && t.BRST.AsLong() == r.brst && t.QN.AsDouble() == r.qn) {
                found = true;
                break;
            }
        }
        if (!found) state.SkipWithError("not found through the tag");
    }
    SetDatenbank(nullptr);
}

BENCHMARK(BM_StartUpWithRenewal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUpWithoutRenewal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHeatGenDbVersion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindInWaermeDbFound)->Arg(1)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInWaermeDbNotFound)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekKeyH)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
