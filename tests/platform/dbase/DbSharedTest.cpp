// Several openers of one table, in this process and in others: every append
// keeps its record, every tag its keys and every memo its record.

#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"
#include "tests/platform/dbase/TempDir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::dbase {
namespace {

using testing::TempDir;

// NAME is 20 wide, so the 6 characters of Name(nr) come back with 14 trailing blanks, which
// ExpectWhole adds before it compares.
std::vector<DbFieldDef> Fields() {
    return {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0}, {"NOTIZ", 'M', 10, 0}};
}

std::vector<DbTagDef> Tags() {
    return {{"NAME", "NAME", "", false, false}, {"NR", "NR", "", false, false}};
}

// Zero padding makes text order equal number order up to 99999: N00009 sorts before N00010.
// ExpectWhole needs this, because it checks the NAME tag by the order of NR.
std::string Name(long nr) { return text::Format("N%05d", static_cast<int>(nr)); }
std::string Memo(long nr) { return "Memo " + Name(nr); }
// Longer than the block it replaces: the edit needs new memo blocks.
std::string EditedMemo(long nr) { return "Geändert " + Name(nr) + std::string(700, '+'); }

// When append() itself fails, the filled record stays in t, and a later t.append() can store it
// without another startAppend().
int Append(DbTable& t, long nr) {
    if (t.startAppend() != 0) return -1;
    t.field("NAME")->assign(Name(nr));
    t.field("NR")->assignLong(nr);
    t.field("NOTIZ")->assign(Memo(nr));
    return t.append() == DbStatus::Ok ? 0 : -1;
}

// What a reopen must find: every number once, its memo, both tags complete and in order.
void ExpectWhole(DbEnvironment& env, const std::string& path, const std::map<long, std::string>& memos) {
    // A failed ASSERT leaves this helper but not the calling test, so the tests call it as their
    // last step.
    auto t = DbTable::Open(env, path);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recordCount(), memos.size());
    std::map<long, int> seen;
    for (std::uint32_t r = 1; r <= t->recordCount(); ++r) {
        ASSERT_EQ(t->go(r), DbStatus::Ok);
        const long nr = t->field("NR")->asLong();
        ++seen[nr];
        EXPECT_EQ(t->field("NAME")->text(), Name(nr) + std::string(14, ' ')) << "Satz " << r;
        const auto it = memos.find(nr);
        // Fatal, because the next line reads it->second.
        ASSERT_NE(it, memos.end()) << "Satz " << r << " mit unbekannter Nummer " << nr;
        EXPECT_EQ(t->field("NOTIZ")->text(), it->second) << "Satz " << r;
    }
    // seen[nr] creates a 0 for a number no record held, so a lost record shows as 0 and a doubled
    // one as 2.
    for (const auto& [nr, memo] : memos) EXPECT_EQ(seen[nr], 1) << "Nummer " << nr;
    for (const char* tag : {"NAME", "NR"}) {
        ASSERT_EQ(t->selectTag(tag), 0);
        std::vector<long> order;
        for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip()) order.push_back(t->field("NR")->asLong());
        EXPECT_EQ(order.size(), memos.size()) << tag;
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end())) << tag;
        for (const auto& [nr, memo] : memos) {
            if (std::string(tag) == "NAME") EXPECT_EQ(t->seek(Name(nr)), DbStatus::Ok) << tag << " " << nr;
            else EXPECT_EQ(t->seek(static_cast<double>(nr)), DbStatus::Ok) << tag << " " << nr;
        }
    }
}

class DbSharedTest : public ::testing::Test {
protected:
    // Records 1 to 3 get the numbers 1 to 3. The table object dies at the end of SetUp, so a test
    // starts without an opener of its own.
    void SetUp() override {
        auto t = DbTable::Create(env, path, Fields(), Tags());
        ASSERT_TRUE(t);
        for (long nr = 1; nr <= 3; ++nr) {
            ASSERT_EQ(Append(*t, nr), 0);
            memos[nr] = Memo(nr);
        }
        next = 4;
    }

    // path is built from dir, so dir must be declared first; members are destroyed in reverse
    // order, so env goes before the directory object.
    TempDir dir;
    std::string path = dir / "GETEILT";
    DbEnvironment env;
    // The expected memo by NR. ExpectWhole also takes the record count and the set of numbers from
    // here, so a test adds an entry for each record it stores.
    std::map<long, std::string> memos;
    long next = 1;
};

// Two openers in turn, each step "a" (append) or "e" (edit the memo of an
// older record so that it moves) by A or B, "f" a flush; "+" opens B.
struct Ablauf {
    const char* name;
    // Two characters a step, opener then action: "AaBe" lets A append and B edit. The "+" stands
    // alone, without a second character.
    const char* schritte;
    int runden;
};

void PrintTo(const Ablauf& a, std::ostream* os) { *os << a.name; }

class DbSharedAblaufTest : public DbSharedTest, public ::testing::WithParamInterface<Ablauf> {};

TEST_P(DbSharedAblaufTest, EveryRecordTagAndMemoSurvives) {
    const Ablauf& ablauf = GetParam();
    std::unique_ptr<DbTable> a = DbTable::Open(env, path), b;
    ASSERT_TRUE(a);
    const auto start = [&] {
        if (!b) b = DbTable::Open(env, path);
        ASSERT_TRUE(b);
    };
    if (ablauf.schritte[0] != '+') start();
    long edit = 1;
    for (int runde = 0; runde < ablauf.runden; ++runde) {
        for (const char* s = ablauf.schritte; *s; s += 2) {
            if (*s == '+') {
                start();
                // "+" is one character long, but the loop advances by two; stepping back first
                // makes the net move one, from index 4 to 5 in "AaAa+Aa".
                --s;
                continue;
            }
            DbTable& t = s[0] == 'A' ? *a : *b;
            switch (s[1]) {
            case 'a':
                ASSERT_EQ(Append(t, next), 0) << runde;
                memos[next] = Memo(next);
                ++next;
                break;
            case 'e': {
                ASSERT_EQ(t.go(static_cast<std::uint32_t>(edit)), DbStatus::Ok);
                const long nr = t.field("NR")->asLong();
                ASSERT_EQ(t.field("NOTIZ")->assign(EditedMemo(nr)), 0);
                ASSERT_EQ(t.flush(), 0);
                memos[nr] = EditedMemo(nr);
                // Cycles through the three records of SetUp: 1, 2, 3, then 1 again.
                edit = edit % 3 + 1;
                break;
            }
            case 'f': ASSERT_EQ(t.flush(), 0); break;
            }
        }
    }
    // Both openers close before the check, so ExpectWhole judges what a fresh open finds and not
    // what A or B still hold in memory.
    EXPECT_EQ(a->close(), 0);
    if (b) {
        EXPECT_EQ(b->close(), 0);
    }
    ExpectWhole(env, path, memos);
}

// "AaBa" over 100 rounds adds 200 records to the 3 of SetUp. The names become part of the test
// names, so they must be unique and consist of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Ablaeufe, DbSharedAblaufTest,
    ::testing::Values(Ablauf{"ZweiAnhaengerImWechsel", "AaBa", 100},
                      Ablauf{"AnhaengerUndBearbeiter", "AaBeAaAa", 40},
                      Ablauf{"BearbeiterUndAnhaengerMitFlush", "BaAeBfAa", 40},
                      // A appends alone and keeps the write lock; B comes later
                      Ablauf{"ZweiterKommtDazu", "AaAa+AaBaAaBa", 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DbSharedTest, AWriterWaitsForTheOtherAndThenAppends) {
    auto a = DbTable::Open(env, path);
    ASSERT_TRUE(a);
    ASSERT_EQ(Append(*a, next), 0);  // alone: A keeps the lock
    memos[next] = Memo(next);
    ++next;
    auto b = DbTable::Open(env, path);
    ASSERT_TRUE(b);
    // A and B share this thread, so A cannot flush while B waits: B's append has to run into the
    // time limit.
    env.settings().lockWaitMs = 100;
    const auto begin = std::chrono::steady_clock::now();
    EXPECT_NE(Append(*b, next), 0);
    EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::Lock));
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(2));
    // B's record waits in memory; once A has flushed it is stored
    ASSERT_EQ(a->flush(), 0);
    // Append() has already filled the record and next has not moved on, so append() alone stores
    // it under the same number.
    EXPECT_EQ(b->append(), DbStatus::Ok);
    memos[next] = Memo(next);
    ++next;
    EXPECT_EQ(b->close(), 0);
    EXPECT_EQ(a->close(), 0);
    ExpectWhole(env, path, memos);
}

// A reads its records where its file is mapped; B's appends grow the file
// far past what A mapped, and A reaches them once its write read the count.
TEST_F(DbSharedTest, AReaderFindsTheRecordsAnotherAppendedAfterItsFirstRead) {
    auto a = DbTable::Open(env, path);
    ASSERT_TRUE(a);
    // A has to read before B appends, otherwise its first read would already see the longer file.
    ASSERT_EQ(a->go(1), DbStatus::Ok);
    EXPECT_EQ(a->field("NR")->asLong(), 1);
    auto b = DbTable::Open(env, path);
    ASSERT_TRUE(b);
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(Append(*b, next), 0);
        memos[next] = Memo(next);
        ++next;
    }
    ASSERT_EQ(b->flush(), 0);
    ASSERT_EQ(Append(*a, next), 0);
    memos[next] = Memo(next);
    ++next;
    // 3 from SetUp, 500 from B and 1 from A. They were appended one after another with rising
    // numbers, so NR equals the record number below.
    ASSERT_EQ(a->recordCount(), 504u);
    for (std::uint32_t r = 1; r <= a->recordCount(); ++r) {
        ASSERT_EQ(a->go(r), DbStatus::Ok);
        EXPECT_EQ(a->field("NR")->asLong(), static_cast<long>(r));
        EXPECT_EQ(a->field("NAME")->text(), Name(r) + std::string(14, ' '));
    }
    EXPECT_EQ(b->close(), 0);
    EXPECT_EQ(a->close(), 0);
    ExpectWhole(env, path, memos);
}

TEST_F(DbSharedTest, TwoProcessesAppendingAtOnceKeepEveryRecord) {
    constexpr long kJe = 200;
    // A child reports on bereit that its table is open, then blocks reading los until the parent
    // closes the write end. The end of file reaches both children, which starts them together.
    int bereit[2], los[2];
    ASSERT_EQ(::pipe(bereit), 0);
    ASSERT_EQ(::pipe(los), 0);
    std::vector<pid_t> kinder;
    for (long k = 0; k < 2; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(los[1]);
            // The child works with its own environment and leaves through _exit, so neither the
            // fixture's destructors nor the rest of the test run happen in it.
            DbEnvironment own;
            auto t = DbTable::Open(own, path);
            // both have the table open before either appends
            char c = 'x';
            if (::write(bereit[1], &c, 1) != 1 || ::read(los[0], &c, 1) != 0) ::_exit(3);
            // Exit codes: 1 table not opened, 2 close failed, 3 handshake failed; the -1 of Append
            // arrives as 255. With a null t the loop and the close are both skipped.
            int rc = t ? 0 : 1;
            // The children use 1000 to 1199 and 2000 to 2199, so their numbers meet neither each
            // other nor 1 to 3.
            for (long i = 0; i < kJe && rc == 0; ++i) rc = Append(*t, 1000 * (k + 1) + i);
            if (rc == 0 && t->close() != 0) rc = 2;
            ::_exit(rc);
        }
        kinder.push_back(pid);
    }
    ::close(los[0]);
    // One read may return the bytes of both children at once, so the loop counts bytes and not
    // reads.
    for (int n = 0; n < 2;) {
        char c[2];
        const ssize_t r = ::read(bereit[0], c, sizeof c);
        ASSERT_GT(r, 0);
        n += static_cast<int>(r);
    }
    ::close(los[1]);
    for (const pid_t pid : kinder) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (long k = 0; k < 2; ++k)
        for (long i = 0; i < kJe; ++i) memos[1000 * (k + 1) + i] = Memo(1000 * (k + 1) + i);
    ExpectWhole(env, path, memos);
}

}  // namespace
}  // namespace kestrel::dbase
