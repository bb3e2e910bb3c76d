// A table touched by other tools: any data, memo and index files open with
// an error or are walked, read, sought, changed and packed without a crash,
// a hang or an allocation beyond what the files hold; every field read on
// the walk gives what the general, byte-by-byte reading gives. Then two
// openers append in turn: when both say so, a third finds both records.

#include "platform/dbase/DbIndex.h"
#include "platform/dbase/DbNumber.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Cp1252.h"
#include "tests/fuzz/FuzzInputs.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrel;
    using dbase::DbStatus;
    const fuzz::TableFiles files = fuzz::SplitTableFiles(data, size);
    const std::string base = fuzz::ScratchFolder() + "/T";
    std::error_code ec;
    for (const char* ext : {".DBF", ".DBT", ".MDX", ".DBF.~new", ".MDX.~new"})
        std::filesystem::remove(base + ext, ec);
    fuzz::WriteWholeFile(base + ".DBF", files.dbf.data(), files.dbf.size());
    if (!files.dbt.empty()) fuzz::WriteWholeFile(base + ".DBT", files.dbt.data(), files.dbt.size());
    if (!files.mdx.empty()) fuzz::WriteWholeFile(base + ".MDX", files.mdx.data(), files.mdx.size());

    dbase::DbEnvironment env;
    env.settings().reportErrors = false;
    auto t = dbase::DbTable::Open(env, base);
    if (!t) return 0;
    constexpr int kSteps = 2000;
    int steps = 0;
    std::string text, expected;
    for (DbStatus st = t->top(); st == DbStatus::Ok && ++steps < kSteps; st = t->skip())
        for (int i = 0; i < t->fieldCount(); ++i) {
            const dbase::DbField& f = *t->field(i);
            f.text(text);
            text::Cp1252ToUtf8General(f.raw(), expected);
            if (text != expected) std::abort();  // the word-wise copy differs
            (void)f.asBool();
            const double number = f.asDouble();
            if (f.type() == 'N' || f.type() == 'F') {
                const std::string_view raw = f.raw();
                const double general = dbase::detail::ParseDbNumberGeneral(raw.data(), raw.size());
                if (std::memcmp(&number, &general, sizeof number) != 0) std::abort();  // the quick reading differs
            }
        }
    std::vector<std::string> tags;
    if (t->index())
        for (const auto& tag : t->index()->tags()) tags.push_back(tag->name());
    for (const std::string& tag : tags) {
        if (t->selectTag(tag) != 0) continue;
        steps = 0;
        for (DbStatus st = t->bottom(); st == DbStatus::Ok && ++steps < kSteps; st = t->skip(-1)) {
        }
        (void)t->seek("N0");
        (void)t->seek(3.0);
    }
    t->selectTag(std::string_view{});
    if (t->go(1) == DbStatus::Ok && t->fieldCount() > 0) {
        (void)t->field(t->fieldCount() - 1)->assign("geändert");
        (void)t->deleteRecord();
    }
    if (t->startAppend() == 0) {
        for (int i = 0; i < t->fieldCount(); ++i) (void)t->field(i)->assign("1");
        (void)t->append();
    }
    (void)t->pack();
    (void)t->close();

    env.settings().lockWaitMs = 50;
    auto a = dbase::DbTable::Open(env, base);
    auto b = dbase::DbTable::Open(env, base);
    if (!a || !b) return 0;
    const std::uint32_t before = a->recordCount();
    bool stored = true;
    for (dbase::DbTable* one : {a.get(), b.get(), a.get()}) {
        if (one->startAppend() != 0) {
            stored = false;
            continue;
        }
        for (int i = 0; i < one->fieldCount(); ++i) (void)one->field(i)->assign("2");
        stored = one->append() == DbStatus::Ok && stored;
    }
    stored = a->close() == 0 && stored;
    stored = b->close() == 0 && stored;
    if (!stored) return 0;
    auto c = dbase::DbTable::Open(env, base);
    if (c && c->recordCount() != before + 3) std::abort();  // an append was lost
    return 0;
}
