// Damage that costs a lot when accepted: writes after an open that took a
// damaged file, a full disk during appends, a pack stopped half way, broken
// index trees. Each fixture is a small table built here and then damaged.

#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"
#include "tests/platform/dbase/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace kestrel::dbase {
namespace {

using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void SetU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

class DbDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.setReportHandler([this](const DbErrorReport& r) { reports.push_back(r); });
    }

    // NAME "N00000".. in record order, so that the tag order is the record order.
    // memo adds a memo field, filler a wide text field.
    std::unique_ptr<DbTable> make(int rows, bool memo = false, int filler = 0) {
        std::vector<DbFieldDef> fields = {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0}};
        if (memo) fields.push_back({"NOTIZ", 'M', 10, 0});
        if (filler > 0) fields.push_back({"FUELLER", 'C', filler, 0});
        auto t = DbTable::Create(env, dir / "T", fields, {{"NAME", "NAME", "", false, false}});
        EXPECT_TRUE(t);
        for (int i = 0; t && i < rows; ++i) {
            t->startAppend();
            t->field("NAME")->assign(text::Format("N%05d", i));
            t->field("NR")->assignLong(i);
            if (t->append() != DbStatus::Ok) break;
        }
        return t;
    }

    // The names of a walk in the tag's order, at most limit of them.
    static std::vector<std::string> walk(DbTable& t, std::size_t limit = 5000) {
        std::vector<std::string> names;
        t.selectTag("NAME");
        for (DbStatus st = t.top(); st == DbStatus::Ok && names.size() < limit; st = t.skip()) {
            std::string name(t.field("NAME")->text());
            name.erase(name.find_last_not_of(' ') + 1);
            names.push_back(name);
        }
        return names;
    }

    static std::vector<std::string> expected(int rows) {
        std::vector<std::string> out;
        for (int i = 0; i < rows; ++i) out.push_back(text::Format("N%05d", i));
        return out;
    }

    bool reported(DbError code) const {
        for (const DbErrorReport& r : reports)
            if (r.code == static_cast<int>(code)) return true;
        return false;
    }

    TempDir dir;
    DbEnvironment env;
    std::vector<DbErrorReport> reports;
};

// --- memo file ------------------------------------------------------------------------

// Memos of three records; the second is rewritten after the damage, the
// others must read as before.
TEST_F(DbDamageTest, DamagedMemoFileNeverLosesOtherMemos) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<unsigned char>& dbt);
    };
    const Case cases[] = {
        {"next free block near 2^32", [](auto& d) { SetU32(d, 0, 0xFFFFFFFEu); }},
        // the first memo claims the blocks of the second and third
        {"memo length over its blocks", [](auto& d) { SetU32(d, 512 + 4, 3 * 512); }},
    };
    const std::string texts[] = {"erstes Memo", std::string(600, 'z'), "drittes Memo"};
    for (const Case& c : cases) {
        {
            auto t = make(3, true);
            ASSERT_TRUE(t);
            for (std::uint32_t r = 1; r <= 3; ++r) {
                ASSERT_EQ(t->go(r), DbStatus::Ok);
                ASSERT_EQ(t->field("NOTIZ")->assign(texts[r - 1]), 0);
            }
        }
        auto dbt = ReadBytes(dir / "T.DBT");
        ASSERT_EQ(dbt.size(), 5u * 512) << "header, one block, two blocks, one block";
        c.damage(dbt);
        WriteBytes(dir / "T.DBT", dbt);
        reports.clear();
        {
            auto t = DbTable::Open(env, dir / "T");
            ASSERT_TRUE(t) << c.what;
            ASSERT_EQ(t->go(1), DbStatus::Ok);
            ASSERT_EQ(t->field("NOTIZ")->assign(std::string(700, 'n')), 0) << c.what;
            ASSERT_EQ(t->go(2), DbStatus::Ok);
            EXPECT_EQ(t->field("NOTIZ")->text(), texts[1]) << c.what;
        }
        EXPECT_TRUE(reported(DbError::Memo)) << c.what;
        EXPECT_LT(std::filesystem::file_size(dir / "T.DBT"), 64u * 1024) << c.what;
        auto t = DbTable::Open(env, dir / "T");
        ASSERT_TRUE(t);
        const std::string now[] = {std::string(700, 'n'), texts[1], texts[2]};
        for (std::uint32_t r = 1; r <= 3; ++r) {
            ASSERT_EQ(t->go(r), DbStatus::Ok);
            EXPECT_EQ(t->field("NOTIZ")->text(), now[r - 1]) << c.what << ", Satz " << r;
        }
        t.reset();
        for (const char* ext : {".DBF", ".DBT", ".MDX"}) std::filesystem::remove(dir / (std::string("T") + ext));
    }
}

// --- data file -------------------------------------------------------------------------

TEST_F(DbDamageTest, ARecordCountBelowTheFileOpensForReadingOnly) {
    make(3).reset();
    auto dbf = ReadBytes(dir / "T.DBF");
    for (const std::uint32_t count : {0u, 1u}) {
        auto b = dbf;
        SetU32(b, 4, count);
        WriteBytes(dir / "T.DBF", b);
        reports.clear();
        {
            auto t = DbTable::Open(env, dir / "T");
            ASSERT_TRUE(t) << count;
            EXPECT_TRUE(reported(DbError::Data)) << count;
            t->startAppend();
            t->field("NAME")->assign("neu");
            EXPECT_NE(t->append(), DbStatus::Ok) << "the hidden records are not written over";
        }
        EXPECT_EQ(ReadBytes(dir / "T.DBF"), b) << count;
    }
}

TEST_F(DbDamageTest, RowsShiftedByTheHeaderLengthAreNotRead) {
    make(3).reset();
    std::filesystem::remove(dir / "T.MDX");
    const auto dbf = ReadBytes(dir / "T.DBF");
    const unsigned headerLength = dbf[8] | (dbf[9] << 8);
    int opened = 0;
    for (const int shift : {1, -1}) {
        auto b = dbf;
        b[8] = static_cast<unsigned char>(headerLength + shift);
        b[9] = static_cast<unsigned char>((headerLength + shift) >> 8);
        b[28] = 0;  // no production index
        WriteBytes(dir / "T.DBF", b);
        env.clearError();
        auto t = DbTable::Open(env, dir / "T");
        if (!t) continue;
        ++opened;
        EXPECT_NE(t->go(1), DbStatus::Ok) << shift;
        EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::Data)) << shift;
    }
    EXPECT_GT(opened, 0) << "the shifted header itself is accepted; its rows are not";
}

// The file may grow to a limit; the appends that do not fit are lost, but
// the table still opens with every record that reached the disk.
TEST_F(DbDamageTest, AppendsOnAFullDiskKeepTheTableOpenable) {
    struct LimitGuard {
        rlimit before{};
        void (*handler)(int) = nullptr;
        explicit LimitGuard(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &before);
            handler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit lim = before;
            lim.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &lim);
        }
        ~LimitGuard() {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, handler);
        }
    };
    int appended = 0;
    bool failed = false;
    {
        auto t = make(0, false, 200);  // rows far wider than their keys: the data file meets the limit
        ASSERT_TRUE(t);
        LimitGuard limit(200 * 1024);
        for (; appended < 20000; ++appended) {
            t->startAppend();
            t->field("NAME")->assign(text::Format("N%05d", appended));
            t->field("NR")->assignLong(appended);
            if (t->append() != DbStatus::Ok) {
                failed = true;
                break;
            }
        }
        EXPECT_TRUE(reported(DbError::Write));
        EXPECT_LT(t->recordCount(), static_cast<std::uint32_t>(appended));
        t->close();
    }
    ASSERT_TRUE(failed) << "the limit was never reached";
    reports.clear();
    auto t = DbTable::Open(env, dir / "T");
    ASSERT_TRUE(t) << "a table cut by a full disk still opens";
    EXPECT_TRUE(reports.empty());
    const auto count = static_cast<int>(t->recordCount());
    EXPECT_GT(count, 0);
    EXPECT_EQ(walk(*t, 30000), expected(count));
    t->startAppend();
    t->field("NAME")->assign(text::Format("N%05d", count));
    EXPECT_EQ(t->append(), DbStatus::Ok);
}

// --- pack and index --------------------------------------------------------------------

// The index cannot be built (a folder stands where its new file goes): the
// pack stops, and the table and its index still agree.
TEST_F(DbDamageTest, APackStoppedBetweenItsStepsLeavesTableAndIndexAgreeing) {
    {
        auto t = make(200);
        ASSERT_TRUE(t);
        for (std::uint32_t r = 1; r <= 200; r += 2) {
            ASSERT_EQ(t->go(r), DbStatus::Ok);
            t->deleteRecord();
        }
        std::filesystem::create_directory(dir / "T.MDX.~new");
        EXPECT_NE(t->pack(), 0);
    }
    std::filesystem::remove(dir / "T.MDX.~new");
    env.settings().skipDeleted = false;
    auto t = DbTable::OpenOrCreate(env, dir / "T", {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0}},
                                   {{"NAME", "NAME", "", false, false}});
    ASSERT_TRUE(t);
    const std::vector<std::string> names = walk(*t);
    EXPECT_EQ(names.size(), t->recordCount());
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
        ASSERT_EQ(t->go(r), DbStatus::Ok);
        const std::string name(t->field("NAME")->text());
        ASSERT_EQ(t->seek(name), DbStatus::Ok) << name;
        EXPECT_EQ(t->recordNumber(), r) << name;
    }
}

TEST_F(DbDamageTest, ADamagedIndexTreeIsReportedNotWalkedTwice) {
    make(300).reset();
    const auto mdx = ReadBytes(dir / "T.MDX");
    const std::uint32_t tagHeader = U32(mdx, 544);
    const std::uint32_t root = U32(mdx, tagHeader * 512);
    const std::size_t node = root * 512;
    const std::uint32_t keys = U32(mdx, node);
    ASSERT_GE(keys, 2u) << "the root is a branch with several leaves";
    const std::size_t item = 4 + 20;  // pointer and key
    auto ptrAt = [&](std::uint32_t i) { return node + 8 + i * item; };
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"a leaf reached twice", ptrAt(1), U32(mdx, ptrAt(0))},
        {"a cycle back to the root", ptrAt(keys), root},
    };
    for (const Case& c : cases) {
        auto b = mdx;
        SetU32(b, c.at, c.value);
        WriteBytes(dir / "T.MDX", b);
        env.clearError();
        auto t = DbTable::Open(env, dir / "T");
        ASSERT_TRUE(t) << c.what;
        const std::vector<std::string> names = walk(*t);
        EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::IndexEntry)) << c.what;
        EXPECT_LE(names.size(), 300u) << c.what;
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << c.what;
    }
}

// Appended keys wait in a queue and go into the tree when the table is
// flushed or closed: a tree damaged under them is reported there, the record
// itself stays in the table, and nothing escapes as an exception.
TEST_F(DbDamageTest, AKeyQueuedForADamagedTreeIsReportedWhenTheTableIsFlushedOrClosed) {
    make(300).reset();
    const auto mdx = ReadBytes(dir / "T.MDX");
    const std::uint32_t tagHeader = U32(mdx, 544);
    const std::uint32_t root = U32(mdx, tagHeader * 512);
    for (const bool viaClose : {false, true}) {
        auto b = mdx;
        SetU32(b, root * 512, 30000);  // a root claiming more keys than a block holds
        WriteBytes(dir / "T.MDX", b);
        env.clearError();
        reports.clear();
        auto t = DbTable::Open(env, dir / "T");
        ASSERT_TRUE(t);
        const std::uint32_t before = t->recordCount();
        ASSERT_EQ(t->startAppend(), 0);
        t->field("NAME")->assign("NEU");
        ASSERT_EQ(t->append(), DbStatus::Ok);
        EXPECT_NE(viaClose ? t->close() : t->flush(), 0) << viaClose;
        EXPECT_TRUE(reported(DbError::IndexEntry)) << viaClose;
        t.reset();
        env.settings().lockWaitMs = 50;
        auto again = DbTable::Open(env, dir / "T");
        ASSERT_TRUE(again);
        EXPECT_EQ(again->recordCount(), before + 1) << viaClose;
    }
}

}  // namespace
}  // namespace kestrel::dbase
