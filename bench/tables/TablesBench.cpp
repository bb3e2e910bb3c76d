// The heat-generator database renewal and the version read on a table of
// 100 000 heat generators from 300 manufacturers: the start-up with the
// renewal mark set (fuel codes of the hand-entered records converted, all
// tags rebuilt, the manufacturers' fuel lists and numbers), the same start-up
// without the mark, and the version read of a fresh manager.

#include "foundation/app/KestrelApp.h"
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

BENCHMARK(BM_StartUpWithRenewal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StartUpWithoutRenewal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadHeatGenDbVersion)->Unit(benchmark::kMicrosecond);

}  // namespace
