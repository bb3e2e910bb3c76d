// Table library speed on the heat-generator layout: create and fill 100 000
// records, index them with the ten tags, seek random keys, walk filtered and
// sorted queries. The 100 000-record table stays in
// $TMPDIR/kestrel-bench-dbase/ for bench/dbase/dbfread_bench.py.

#include "platform/dbase/DbQuery.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"
#include "tests/platform/dbase/WaermeLayout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace kestrel::dbase;

std::string Folder() {
    static const std::string folder = [] {
        const auto p = std::filesystem::temp_directory_path() / "kestrel-bench-dbase";
        std::filesystem::create_directories(p);
        return p.string();
    }();
    return folder;
}

void Fill(DbTable& t, int count) {
    testing::WaermeGenerator gen(42, 300);
    testing::WaermeFieldSet f(t);
    for (int i = 1; i <= count; ++i) {
        t.startAppend();
        f.store(gen.next(i));
        t.append();
    }
    t.flush();
}

// A finished, indexed table per size, made once.
DbTable& Table(DbEnvironment& env, int count) {
    static std::map<int, std::unique_ptr<DbTable>> tables;
    auto& slot = tables[count];
    if (!slot) {
        const std::string path = Folder() + "/" + (count == 100000 ? "WAERMEDB" : kestrel::text::Format("W%d", count));
        env.settings().safety = false;
        slot = DbTable::Create(env, path, testing::WaermeFields());
        Fill(*slot, count);
        slot->createIndex(testing::WaermeTags());
    }
    return *slot;
}

DbEnvironment& Env() {
    static DbEnvironment env;
    return env;
}

void BM_CreateAndAppend100k(benchmark::State& state) {
    DbEnvironment env;
    env.settings().safety = false;
    for (auto _ : state) {
        auto t = DbTable::Create(env, Folder() + "/APPEND", testing::WaermeFields());
        Fill(*t, 100000);
        benchmark::DoNotOptimize(t->recordCount());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_CreateAndAppend100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IndexTenTags100k(benchmark::State& state) {
    DbEnvironment env;
    env.settings().safety = false;
    auto t = DbTable::Create(env, Folder() + "/INDEX", testing::WaermeFields());
    Fill(*t, 100000);
    for (auto _ : state) {
        if (t->createIndex(testing::WaermeTags()) != 0) state.SkipWithError("createIndex failed");
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_IndexTenTags100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// Appends that keep all ten tags up to date as they go.
void BM_AppendWithTenTags100k(benchmark::State& state) {
    DbEnvironment env;
    env.settings().safety = false;
    for (auto _ : state) {
        auto t = DbTable::Create(env, Folder() + "/APPENDIX", testing::WaermeFields(), testing::WaermeTags());
        Fill(*t, 100000);
        benchmark::DoNotOptimize(t->recordCount());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_AppendWithTenTags100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// 10 000 seeks of random existing keys; per-seek time stays flat from 10 000
// to 100 000 records because the seek descends the B-tree.
void BM_Seek10kNumber(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    DbTable& t = Table(Env(), count);
    t.selectTag("KEY_WRZNR");
    std::mt19937 rng(1);
    std::vector<double> keys(10000);
    for (auto& k : keys) k = 1 + rng() % static_cast<unsigned>(count);
    for (auto _ : state) {
        int found = 0;
        for (const double k : keys) found += t.seek(k) == DbStatus::Ok;
        if (found != 10000) state.SkipWithError("key not found");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Seek10kNumber)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Seek10kText(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    DbTable& t = Table(Env(), count);
    // keys of existing records, taken in record order
    std::vector<std::string> keys;
    std::mt19937 rng(2);
    t.selectTag(static_cast<DbTag*>(nullptr));
    for (int i = 0; i < 10000; ++i) {
        t.go(1 + rng() % static_cast<unsigned>(count));
        keys.push_back(kestrel::text::Format("%-50s%10d", t.field("HERSTELLER")->text().substr(0, 50),
                                             static_cast<int>(t.field("BRST")->asLong())));
    }
    t.selectTag("KEY_H_B_E");
    for (auto _ : state) {
        int found = 0;
        for (const auto& k : keys) found += t.seek(k) == DbStatus::Ok;
        if (found != 10000) state.SkipWithError("key not found");
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Seek10kText)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The search dialog's query: a filter walked in the descending tag PRIM_E.
void BM_FilteredQueryInTagOrder(benchmark::State& state) {
    DbTable& t = Table(Env(), 100000);
    t.selectTag("PRIM_E");
    DbQuery q(t);
    q.setFilter("DELETED()=.F. .and. Brst = 3 .and. Qn >= 100.000000 .and. Qn <= 900.000000");
    std::int64_t rows = 0;
    for (auto _ : state) {
        for (DbStatus st = q.top(); st == DbStatus::Ok; st = q.skip()) ++rows;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FilteredQueryInTagOrder)->Unit(benchmark::kMillisecond);

// Filter and sort over the whole table, then the walk over the result.
void BM_FilteredSortedQuery(benchmark::State& state) {
    DbTable& t = Table(Env(), 100000);
    DbQuery q(t);
    q.setFilter("HAND=.T. .and. BRENNSTOFF <> -1 .and. QN > 500");
    q.setSort("HERSTELLER+STR(QN,12,2)");
    std::int64_t rows = 0;
    for (auto _ : state) {
        for (DbStatus st = q.top(); st == DbStatus::Ok; st = q.skip()) ++rows;
    }
    state.counters["rows"] = static_cast<double>(rows) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FilteredSortedQuery)->Unit(benchmark::kMillisecond);

void BM_ReadAllRecordOrder(benchmark::State& state) {
    DbTable& t = Table(Env(), 100000);
    t.selectTag(static_cast<DbTag*>(nullptr));
    DbField* qn = t.field("QN");
    for (auto _ : state) {
        double sum = 0;
        for (DbStatus st = t.top(); st == DbStatus::Ok; st = t.skip()) sum += qn->asDouble();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadAllRecordOrder)->Unit(benchmark::kMillisecond);

// The table's fields as numbers, texts and logicals.
struct FieldKinds {
    std::vector<DbField*> numbers, texts, logicals;
};
FieldKinds FieldsByKind(DbTable& t) {
    FieldKinds k;
    for (int i = 0; i < t.fieldCount(); ++i) {
        DbField* f = t.field(i);
        (f->type() == 'C' ? k.texts : f->type() == 'L' ? k.logicals : k.numbers).push_back(f);
    }
    return k;
}

// Every field of every record decoded to its value, as dbfread's full read
// does: numbers, texts as UTF-8, logicals, each record's values kept in a row
// as a caller that reads the table keeps them.
void BM_ReadAllFields(benchmark::State& state) {
    DbTable& t = Table(Env(), 100000);
    t.selectTag(static_cast<DbTag*>(nullptr));
    const auto [numbers, texts, logicals] = FieldsByKind(t);
    std::vector<double> numberRow(numbers.size());
    std::vector<std::string> textRow(texts.size());
    std::vector<char> logicalRow(logicals.size());
    for (auto _ : state) {
        for (DbStatus st = t.top(); st == DbStatus::Ok; st = t.skip()) {
            for (std::size_t i = 0; i < numbers.size(); ++i) numberRow[i] = numbers[i]->asDouble();
            for (std::size_t i = 0; i < texts.size(); ++i) texts[i]->text(textRow[i]);
            for (std::size_t i = 0; i < logicals.size(); ++i) logicalRow[i] = logicals[i]->asBool();
            benchmark::DoNotOptimize(numberRow.data());
            benchmark::DoNotOptimize(textRow.data());
            benchmark::DoNotOptimize(logicalRow.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadAllFields)->Unit(benchmark::kMillisecond);

// The same summed up in one running total: the total waits for each field
// in turn, so this measures the loop as much as the reading.
void BM_ReadAllFieldsSummed(benchmark::State& state) {
    DbTable& t = Table(Env(), 100000);
    t.selectTag(static_cast<DbTag*>(nullptr));
    const auto [numbers, texts, logicals] = FieldsByKind(t);
    std::string text;
    for (auto _ : state) {
        double sum = 0;
        std::size_t length = 0;
        for (DbStatus st = t.top(); st == DbStatus::Ok; st = t.skip()) {
            for (const DbField* f : numbers) sum += f->asDouble();
            for (const DbField* f : texts) {
                f->text(text);
                length += text.size();
            }
            for (const DbField* f : logicals) length += f->asBool() ? 1 : 0;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ReadAllFieldsSummed)->Unit(benchmark::kMillisecond);

}  // namespace
