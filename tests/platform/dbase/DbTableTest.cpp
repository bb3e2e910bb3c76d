/*
 * Exercises a dBASE table from creation to damage: field conversion, memos, seeks and walks by
 * tag, filtered and sorted queries, locks, packing and index upkeep. A test creates a table in a
 * temporary directory, fills records with startAppend, field assignments and append, then reads
 * them back through go, seek, top and skip or a DbQuery. The results are compared with literal
 * values, with a plain C++ evaluation of the same data, or with a rebuilt index. Tests that
 * inspect or alter file bytes first let the table object go, so that its writes are in the files.
 * Error reports collect in the fixture, and many tests end by requiring that there were none.
 */
#include "platform/dbase/DbQuery.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"
#include "tests/platform/dbase/TempDir.h"
#include "tests/platform/dbase/WaermeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace kestrel::dbase {
namespace {

using testing::TempDir;

// A record takes 54 bytes: 1 for the deletion flag, then 20 + 6 + 8 + 1 + 8 + 10. The damage test
// computes byte offsets from this order and these widths, so a change here must be carried over
// there.
std::vector<DbFieldDef> SmallFields() {
    return {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0},  {"WERT", 'N', 8, 3},
            {"AKTIV", 'L', 1, 0}, {"DATUM", 'D', 8, 0}, {"NOTIZ", 'M', 10, 0}};
}

// NR has numeric keys and is sought with a double; NR_DESC holds the same numbers as 6-wide text
// and is sought with a "%6d" string. The last two flags of a tag are unique and descending.
std::vector<DbTagDef> SmallTags() {
    return {{"NAME", "NAME", "", false, false},
            {"NR", "NR", "", false, false},
            {"NR_DESC", "STR(NR,6)", "", false, true},
            {"WERT", "WERT", "", false, false}};
}

class DbTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Collecting the reports lets a test check both that an error was reported and that
        // nothing was.
        env.setReportHandler([this](const DbErrorReport& r) { reports.push_back(r); });
    }

    // Appends the rows in order, so row i becomes record i + 1. WERT is nr / 4, which turns 10
    // into 2.5, and AKTIV is true for even numbers; DATUM and NOTIZ are not assigned. It returns a
    // value, so it cannot use ASSERT: a failed create gives null and the callers check for that.
    std::unique_ptr<DbTable> makeSmall(const std::vector<std::pair<std::string, int>>& rows) {
        auto t = DbTable::Create(env, dir / "KLEIN", SmallFields(), SmallTags());
        EXPECT_TRUE(t);
        if (!t) return nullptr;
        for (const auto& [name, nr] : rows) {
            EXPECT_EQ(t->startAppend(), 0);
            t->field("NAME")->assign(name);
            t->field("NR")->assignLong(nr);
            t->field("WERT")->assignDouble(nr / 4.0);
            t->field("AKTIV")->assignBool(nr % 2 == 0);
            EXPECT_EQ(t->append(), DbStatus::Ok);
        }
        return t;
    }

    // Record numbers in the order of a walk from top (forward) or bottom.
    static std::vector<std::uint32_t> Walk(DbTable& t, bool forward) {
        std::vector<std::uint32_t> out;
        // The walk ends at the first status other than Ok, so an error shortens the list just as
        // the end of the table does.
        DbStatus st = forward ? t.top() : t.bottom();
        while (st == DbStatus::Ok) {
            out.push_back(t.recordNumber());
            st = t.skip(forward ? 1 : -1);
        }
        return out;
    }

    TempDir dir;
    DbEnvironment env;
    std::vector<DbErrorReport> reports;
};

TEST_F(DbTableTest, CreatesReopensAndReadsFieldsBack) {
    {
        auto t = makeSmall({{"Müller", 3}, {"Alpha", 1}, {"Zeta", 2}});
        ASSERT_TRUE(t);
        ASSERT_EQ(t->go(2), DbStatus::Ok);
        // The change is not flushed by hand, so close() has to write it; the reopened table is
        // checked for it below.
        t->field("DATUM")->assign("20240131");
        EXPECT_EQ(t->close(), 0);
    }
    auto t = DbTable::Open(env, dir / "klein.dbf");  // any case finds the file
    ASSERT_TRUE(t);
    EXPECT_EQ(t->recordCount(), 3u);
    ASSERT_EQ(t->fieldCount(), 6);
    // Field indexes start at 0, so 2 is WERT, while record numbers start at 1.
    EXPECT_EQ(t->field(2)->info().decimals, 3);
    ASSERT_EQ(t->go(1), DbStatus::Ok);
    EXPECT_EQ(t->field("name")->text(), "Müller" + std::string(14, ' '));
    // Numbers are right-aligned in the field width: 3 in six columns, and 3 / 4 in eight columns
    // with three decimals.
    EXPECT_EQ(t->field("NR")->raw(), "     3");
    EXPECT_EQ(t->field("WERT")->raw(), "   0.750");
    EXPECT_EQ(t->field("NR")->asLong(), 3);
    EXPECT_FALSE(t->field("AKTIV")->asBool());
    ASSERT_EQ(t->go(2), DbStatus::Ok);
    EXPECT_EQ(t->field("DATUM")->raw(), "20240131");
    ASSERT_EQ(t->go(3), DbStatus::Ok);
    EXPECT_TRUE(t->field("AKTIV")->asBool());
    EXPECT_EQ(t->go(4), DbStatus::NoRecord);
    // Going past the last record is a normal NoRecord status and leaves no report.
    EXPECT_TRUE(reports.empty());
    // bound fields outlive a close: they find no table
    DbField* name = t->field("NAME");
    EXPECT_EQ(t->close(), 0);
    EXPECT_EQ(name->raw(), "");
    EXPECT_EQ(name->assign("x"), static_cast<int>(DbError::NotOpen));
    EXPECT_EQ(t->top(), DbStatus::Error);
    // The file keeps the names as given and the byte layout.
    EXPECT_TRUE(std::filesystem::exists(dir / "KLEIN.DBF"));
    EXPECT_TRUE(std::filesystem::exists(dir / "KLEIN.MDX"));
    EXPECT_TRUE(std::filesystem::exists(dir / "KLEIN.DBT"));
    // In the dBASE header byte 0 is the version, byte 28 is set for a table with an .MDX, and 0x1A
    // closes the file after the last record.
    const auto bytes = testing::ReadBytes(dir / "KLEIN.DBF");
    EXPECT_EQ(bytes[0], 0x8B);
    EXPECT_EQ(bytes[28], 1);
    EXPECT_EQ(bytes.back(), 0x1A);
}

TEST_F(DbTableTest, MissingFieldAndBadValuesReportErrors) {
    auto t = makeSmall({{"A", 1}});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->top(), DbStatus::Ok);
    EXPECT_EQ(t->field("NOSUCH"), nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, static_cast<int>(DbError::FieldName));
    EXPECT_EQ(reports[0].caption, "CODEBASE FEHLER");
    // The setting silences the report alone: the second lookup still returns null and still sets
    // the error code, while the number of reports stays at 1.
    env.settings().reportFieldNameErrors = false;
    EXPECT_EQ(t->field("NOSUCH"), nullptr);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::FieldName));
    // too wide, not a number, not Windows-1252: refused, field unchanged
    EXPECT_NE(t->field("NR")->assignDouble(1234567), 0);
    EXPECT_NE(t->field("NR")->assign("12x"), 0);
    EXPECT_NE(t->field("NAME")->assign("Ω"), 0);
    EXPECT_EQ(t->field("NR")->raw(), "     1");
    EXPECT_EQ(t->field("NAME")->text().substr(0, 1), "A");
    // Text that is too long is shortened without an error, unlike a number that is too wide: of 26
    // letters the first 20 stay, a to t.
    EXPECT_EQ(t->field("NAME")->assign("abcdefghijklmnopqrstuvwxyz"), 0);  // cut to the width
    EXPECT_EQ(t->field("NAME")->raw(), "abcdefghijklmnopqrst");
}

TEST_F(DbTableTest, MemosAreBinarySafe) {
    // The sizes cover an empty memo, both sides of 512 and one of several blocks. The short last
    // memo follows the longest, so leftovers of that one would show.
    const std::vector<std::size_t> sizes = {0, 1, 511, 512, 5000, 3};
    std::vector<std::string> memos;
    {
        auto t = makeSmall({});
        ASSERT_TRUE(t);
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            std::string m(sizes[i], '\0');
            // The factor 7 shares no divisor with 256, so 256 neighbouring positions take on every
            // byte value, zero included. A memo treated as a zero-terminated string would come
            // back cut.
            for (std::size_t k = 0; k < m.size(); ++k) m[k] = static_cast<char>((k * 7 + i) & 0xFF);
            memos.push_back(m);
            ASSERT_EQ(t->startAppend(), 0);
            t->field("NR")->assignLong(static_cast<long>(i));
            ASSERT_EQ(t->field("NOTIZ")->assignBytes(m), 0);
            ASSERT_EQ(t->append(), DbStatus::Ok);
        }
        // growing a memo moves it; shrinking keeps its blocks
        ASSERT_EQ(t->go(2), DbStatus::Ok);
        // memos[1] belongs to record 2, since the vector counts from 0. This memo grows from 1 to
        // 2000 bytes, the one of record 5 shrinks from 5000 to 4.
        memos[1] = std::string(2000, 'x');
        t->field("NOTIZ")->assignBytes(memos[1]);
        ASSERT_EQ(t->go(5), DbStatus::Ok);
        memos[4] = "kurz";
        t->field("NOTIZ")->assign(memos[4]);
        ASSERT_EQ(t->close(), 0);
    }
    auto t = DbTable::Open(env, dir / "KLEIN");
    ASSERT_TRUE(t);
    for (std::size_t i = 0; i < memos.size(); ++i) {
        ASSERT_EQ(t->go(static_cast<std::uint32_t>(i + 1)), DbStatus::Ok);
        // After the shrink the length must follow the new text: record 5 has to give 4 bytes and
        // not the rest of its old 5000.
        EXPECT_EQ(t->field("NOTIZ")->raw(), memos[i]) << i;
        EXPECT_EQ(t->field("NOTIZ")->contentLength(), memos[i].size());
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(DbTableTest, SeeksByTextPrefixAndByNumber) {
    // By NAME the records run 4 Maier, 2 Mayer, 1 Meier, 5 Meier, 3 Müller. The two Meier have
    // equal keys and follow in record order.
    auto t = makeSmall({{"Meier", 30}, {"Mayer", 10}, {"Müller", 20}, {"Maier", 40}, {"Meier", 50}});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->selectTag("NAME"), 0);
    // A search text shorter than the key matches as a prefix and lands on the first such record;
    // seekNext then moves on among the matches.
    EXPECT_EQ(t->seek("Mei"), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 1u);
    EXPECT_EQ(t->seekNext("Mei"), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 5u);
    EXPECT_EQ(t->seekNext("Mei"), DbStatus::After);  // next key is Müller
    // text() returns UTF-8, in which the ü takes two bytes, so the six letters need substr(0, 7).
    EXPECT_EQ(t->field("NAME")->text().substr(0, 7), "Müller");
    // "Mb" lies between Mayer and Meier. After means that no key matched and the table stands on
    // the next greater one.
    EXPECT_EQ(t->seek("Mb"), DbStatus::After);
    EXPECT_EQ(t->field("NAME")->text().substr(0, 5), "Meier");
    // No key follows "Zz", so there is no record to stand on and the table is at its end.
    EXPECT_EQ(t->seek("Zz"), DbStatus::Eof);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->seek("Meier               "), DbStatus::Ok);  // the whole key

    ASSERT_EQ(t->selectTag("NR"), 0);
    EXPECT_EQ(t->seek(20.0), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 3u);
    EXPECT_EQ(t->seek(25.0), DbStatus::After);
    EXPECT_EQ(t->recordNumber(), 1u);  // 30
    EXPECT_EQ(t->seek("40"), DbStatus::Ok);  // a text on a numeric tag is a number
    EXPECT_EQ(t->recordNumber(), 4u);
    ASSERT_EQ(t->selectTag("WERT"), 0);
    EXPECT_EQ(t->seek(2.5), DbStatus::Ok);  // 10 / 4
    EXPECT_EQ(t->recordNumber(), 2u);
    // key texts made with "%6d" meet STR(NR,6) in the descending tag
    ASSERT_EQ(t->selectTag("NR_DESC"), 0);
    EXPECT_EQ(t->seek(text::Format("%6d", 40)), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 4u);
    // In the descending tag the numbers run 50, 40, 30, 20, 10, so the place of 45 is before 40.
    // In an ascending tag the same search would land on 50.
    EXPECT_EQ(t->seek(text::Format("%6d", 45)), DbStatus::After);
    EXPECT_EQ(t->recordNumber(), 4u);  // descending: 40 follows 45
    // no tag selected
    t->selectTag(static_cast<DbTag*>(nullptr));
    // Without a tag there are no keys to search, which is an error and not a failed match.
    EXPECT_EQ(t->seek("x"), DbStatus::Error);
}

TEST_F(DbTableTest, SkipsBothWaysInTagOrderAndPassesDeletedRecords) {
    // By NAME the order is a, b, c, d, e in records 4, 2, 5, 1, 3. NR rises with the letters, so
    // NR_DESC gives exactly the reverse.
    auto t = makeSmall({{"d", 4}, {"b", 2}, {"e", 5}, {"a", 1}, {"c", 3}});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->selectTag("NAME"), 0);
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{4, 2, 5, 1, 3}));
    EXPECT_EQ(Walk(*t, false), (std::vector<std::uint32_t>{3, 1, 5, 2, 4}));
    ASSERT_EQ(t->selectTag("NR_DESC"), 0);
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{3, 1, 5, 2, 4}));
    // skip by more than one and off both ends
    ASSERT_EQ(t->top(), DbStatus::Ok);
    // NR_DESC runs through records 3, 1, 5, 2, 4: three steps from 3 reach 2, and two steps back
    // from there reach 1.
    EXPECT_EQ(t->skip(3), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 2u);
    EXPECT_EQ(t->skip(-2), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 1u);
    // Running off the front reports Bof but leaves the table on the first record of the order.
    // Running off the end leaves it past the last, so one step back there finds record 4.
    EXPECT_EQ(t->skip(-5), DbStatus::Bof);
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(t->recordNumber(), 3u);
    EXPECT_EQ(t->skip(10), DbStatus::Eof);
    EXPECT_TRUE(t->eof());
    EXPECT_EQ(t->skip(-1), DbStatus::Ok);  // from the end back to the last
    EXPECT_EQ(t->recordNumber(), 4u);

    // deleted records: tag walks pass them, go reaches them
    ASSERT_EQ(t->go(5), DbStatus::Ok);
    ASSERT_EQ(t->deleteRecord(), 0);
    ASSERT_EQ(t->go(4), DbStatus::Ok);
    ASSERT_EQ(t->deleteRecord(), 0);
    ASSERT_EQ(t->selectTag("NAME"), 0);
    // Records 5 (c) and 4 (a) are deleted, so b, d and e remain. The numbers do not change,
    // because deleting marks a record and does not remove it.
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{2, 1, 3}));
    EXPECT_EQ(Walk(*t, false), (std::vector<std::uint32_t>{3, 1, 2}));
    ASSERT_EQ(t->selectTag("NR"), 0);
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{2, 1, 3}));
    // The cast picks the overload that takes a DbTag pointer. With no tag selected, walks follow
    // the record numbers.
    t->selectTag(static_cast<DbTag*>(nullptr));
    ASSERT_EQ(t->go(5), DbStatus::Ok);
    // recall() takes the deletion of record 5 back, so just record 4 is left out of the walks and
    // of the pack below.
    ASSERT_EQ(t->recall(), 0);
    ASSERT_EQ(t->go(4), DbStatus::Ok);
    EXPECT_TRUE(t->deleted());
    ASSERT_EQ(t->selectTag("NR"), 0);
    EXPECT_EQ(t->seek(1.0), DbStatus::After);  // record 4 (NR 1) is deleted
    EXPECT_EQ(t->recordNumber(), 2u);
    t->selectTag(static_cast<DbTag*>(nullptr));
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{1, 2, 3, 5}));
    EXPECT_EQ(Walk(*t, false), (std::vector<std::uint32_t>{5, 3, 2, 1}));
    // pack removes it for good and rebuilds the tags
    ASSERT_EQ(t->pack(), 0);
    EXPECT_EQ(t->recordCount(), 4u);
    ASSERT_EQ(t->selectTag("NAME"), 0);
    // Key "a" went with its record, so the search lands on b. Four records now have the numbers 1
    // to 4, so a record number taken before pack() may no longer fit.
    EXPECT_EQ(t->seek("a"), DbStatus::After);
    EXPECT_EQ(t->field("NAME")->text()[0], 'b');
    EXPECT_EQ(Walk(*t, true).size(), 4u);
}

TEST_F(DbTableTest, QueryWithFilterAndSortSkipsBothWays) {
    auto t = makeSmall({{"x", 5}, {"y", 2}, {"x", 9}, {"z", 7}, {"x", 1}, {"x", 4}});
    ASSERT_TRUE(t);
    ASSERT_EQ(t->go(6), DbStatus::Ok);
    // The filters here do not mention deletion, yet the deleted x with NR 4 has to stay out: the
    // query passes deleted records by itself.
    t->deleteRecord();
    DbQuery q(*t);
    ASSERT_EQ(q.setFilter("NAME = 'x' .and. NR > 1"), 0);
    ASSERT_EQ(q.setSort("STR(NR,6)"), 0);
    std::vector<long> seen;
    for (DbStatus st = q.top(); st == DbStatus::Ok; st = q.skip()) seen.push_back(t->field("NR")->asLong());
    EXPECT_EQ(seen, (std::vector<long>{5, 9}));  // 4 is deleted, 1 filtered out
    // -NR sorts 9 before 5, so the walk from the bottom gives 5 and then 9.
    ASSERT_EQ(q.setSort("-NR"), 0);
    seen.clear();
    for (DbStatus st = q.bottom(); st == DbStatus::Ok; st = q.skip(-1)) seen.push_back(t->field("NR")->asLong());
    EXPECT_EQ(seen, (std::vector<long>{5, 9}));
    // The query moves the table itself, so fields are read from t during the walk and t reports
    // that the front was passed.
    EXPECT_TRUE(t->bof());
    EXPECT_EQ(q.skip(5), DbStatus::Eof);
    // without a sort: the selected tag's order, evaluated while walking
    ASSERT_EQ(q.setSort(""), 0);
    ASSERT_EQ(q.setFilter("NAME = 'x'"), 0);
    // The order now comes from the tag selected on the table. Of 9, 7, 5, 2, 1 the filter keeps 9,
    // 5 and 1, without the deleted 4.
    ASSERT_EQ(t->selectTag("NR_DESC"), 0);
    seen.clear();
    for (DbStatus st = q.top(); st == DbStatus::Ok; st = q.skip()) seen.push_back(t->field("NR")->asLong());
    EXPECT_EQ(seen, (std::vector<long>{9, 5, 1}));
    seen.clear();
    for (DbStatus st = q.bottom(); st == DbStatus::Ok; st = q.skip(-1)) seen.push_back(t->field("NR")->asLong());
    EXPECT_EQ(seen, (std::vector<long>{1, 5, 9}));
    ASSERT_EQ(q.setFilter("NAME = 'nobody'"), 0);
    EXPECT_EQ(q.top(), DbStatus::Eof);
    // a filter that does not parse is refused and the old one stays
    EXPECT_NE(q.setFilter("NAME = "), 0);
    // NR parses but yields a number and not a condition, so it is refused as well. The Eof below
    // shows that the filter for 'nobody' is still in force; without a filter top() would find a
    // record.
    EXPECT_NE(q.setFilter("NR"), 0);
    EXPECT_EQ(q.top(), DbStatus::Eof);
}

TEST_F(DbTableTest, MissingIndexIsRebuiltAtOpen) {
    {
        // NAME order is a, b, c in records 2, 1, 3, which differs from record order. A walk that
        // ignored the rebuilt tag would therefore be noticed.
        auto t = makeSmall({{"b", 2}, {"a", 1}, {"c", 3}});
        ASSERT_TRUE(t);
    }
    std::filesystem::remove(dir / "KLEIN.MDX");
    // with automatic index opening the missing .MDX fails the open
    EXPECT_FALSE(DbTable::Open(env, dir / "KLEIN"));
    EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::Index));
    env.clearError();
    // The rows come from the existing .DBF and the tags are built again from SmallTags, so the
    // definitions passed here decide which tags the new index has.
    auto t = DbTable::OpenOrCreate(env, dir / "KLEIN", SmallFields(), SmallTags());
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->hasIndex());
    ASSERT_EQ(t->selectTag("NAME"), 0);
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{2, 1, 3}));
    EXPECT_EQ(t->selectTag("NR"), 0);
    EXPECT_EQ(t->seek(3.0), DbStatus::Ok);
    EXPECT_TRUE(std::filesystem::exists(dir / "KLEIN.MDX"));
    // a damaged index is rebuilt the same way
    t.reset();
    auto mdx = testing::ReadBytes(dir / "KLEIN.MDX");
    // The first 512 bytes stay intact, so the damage lies behind the start of the file.
    std::fill(mdx.begin() + 512, mdx.end(), 0xEE);
    testing::WriteBytes(dir / "KLEIN.MDX", mdx);
    t = DbTable::OpenOrCreate(env, dir / "KLEIN", SmallFields(), SmallTags());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->selectTag("NAME"), 0);
    EXPECT_EQ(Walk(*t, true), (std::vector<std::uint32_t>{2, 1, 3}));
}

TEST_F(DbTableTest, DamagedFilesGiveErrorCodesAndStayUntouched) {
    {
        auto t = makeSmall({{"a", 1}, {"b", 2}});
        ASSERT_TRUE(t);
        ASSERT_EQ(t->go(1), DbStatus::Ok);
        t->field("NOTIZ")->assign("memo text");
    }
    // Read after the scope above has ended, because the memo and its block number are written by
    // then. Each damaged variant starts from a copy of these bytes.
    const auto good = testing::ReadBytes(dir / "KLEIN.DBF");
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    // Gives each case a fresh copy of the good file, so one kind of damage never adds to another.
    auto mutate = [&](const char* what, auto change) {
        auto b = good;
        change(b);
        cases.push_back({what, b});
    };
    mutate("version", [](auto& b) { b[0] = 0x42; });
    mutate("header length", [](auto& b) { b[8] = 0xFF; b[9] = 0xFF; });
    // Bytes 10 and 11 hold the record length, low byte first: 3 instead of the 54 that the fields
    // add up to.
    mutate("record length", [](auto& b) { b[10] = 3; b[11] = 0; });
    mutate("field type", [](auto& b) { b[32 + 11] = 'X'; });
    // The 32-byte header and six descriptors of 32 bytes put the terminator at offset 224.
    mutate("no terminator", [&](auto& b) { b[32 + 32 * 6] = 'Q'; });
    // The file has 225 header bytes, two records of 54 and the end mark, 334 in all. Cutting 30
    // leaves the second record incomplete.
    mutate("truncated", [](auto& b) { b.resize(b.size() - 30); });
    // Claims over 16 million records in a file that holds two.
    mutate("record count", [](auto& b) { b[4] = 0xFF; b[5] = 0xFF; b[6] = 0xFF; });
    mutate("empty", [](auto& b) { b.resize(10); });
    // cut inside the header, inside the field descriptors, at the terminator and inside the first record
    for (const std::size_t cut : {std::size_t{1}, std::size_t{31}, std::size_t{32 + 16}, std::size_t{32 + 32 * 6},
                                  std::size_t{32 + 32 * 6 + 1 + 7}})
        mutate("truncated at an offset", [cut](auto& b) { b.resize(cut); });
    // a field length of 0, one far beyond the record, and one that a signed reading makes negative
    for (const unsigned char length : {0x00, 0xFF, 0x80})
        mutate("field length", [length](auto& b) { b[32 + 16] = length; });
    for (const Case& c : cases) {
        testing::WriteBytes(dir / "KLEIN.DBF", c.bytes);
        env.clearError();
        EXPECT_FALSE(DbTable::Open(env, dir / "KLEIN")) << c.what;
        // Errors have negative codes. The code was cleared just before, so it must come from this
        // open.
        EXPECT_LT(env.errorCode(), 0) << c.what;
        // A refused open must not repair or shorten the file, since the user's data may still be
        // saved from it.
        EXPECT_EQ(testing::ReadBytes(dir / "KLEIN.DBF"), c.bytes) << c.what;
        // creating over it is refused while safety is on
        EXPECT_FALSE(DbTable::Create(env, dir / "KLEIN", SmallFields(), SmallTags())) << c.what;
        EXPECT_EQ(testing::ReadBytes(dir / "KLEIN.DBF"), c.bytes) << c.what;
    }
    // random damage anywhere in the header and the first records
    std::mt19937 rng(17);
    for (int round = 0; round < 300; ++round) {
        auto b = good;
        for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k)
            b[rng() % std::min<std::size_t>(b.size(), 400)] = static_cast<unsigned char>(rng());
        testing::WriteBytes(dir / "KLEIN.DBF", b);
        auto t = DbTable::Open(env, dir / "KLEIN");
        // Either outcome is accepted here. If the damaged table opens, reading its fields must
        // merely not crash, so nothing is compared.
        if (!t) continue;
        for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip())
            for (int i = 0; i < t->fieldCount(); ++i) (void)t->field(i)->text();
    }
    testing::WriteBytes(dir / "KLEIN.DBF", good);
    // a memo pointer past the end of the memo file
    auto b = good;
    // Offset of NOTIZ in the first record: 225 header bytes, the deletion flag, then NAME, NR,
    // WERT, AKTIV and DATUM, together 269. The field holds the memo's block number as 10
    // characters of text.
    const std::size_t memoOffset = 32 + 32 * 6 + 1 + 1 + 20 + 6 + 8 + 1 + 8;
    std::memcpy(b.data() + memoOffset, "     99999", 10);
    testing::WriteBytes(dir / "KLEIN.DBF", b);
    const auto dbt = testing::ReadBytes(dir / "KLEIN.DBT");
    env.clearError();
    auto t = DbTable::Open(env, dir / "KLEIN");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->go(1), DbStatus::Ok);
    // A bad memo reference does not stop the table from opening; it shows when the field is read,
    // as an empty value with a Memo error.
    EXPECT_EQ(t->field("NOTIZ")->raw(), "");
    EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::Memo));
    // a memo whose length runs past the end
    auto d = dbt;
    // The memo of record 1 starts at block 1, byte 512. Its length sits 4 bytes in, low byte
    // first, so it becomes at least 65535.
    d[512 + 4] = 0xFF;
    d[512 + 5] = 0xFF;
    testing::WriteBytes(dir / "KLEIN.DBT", d);
    // Points the field back to block 1, so that the length is the one thing wrong and not the
    // block number.
    std::memcpy(b.data() + memoOffset, "         1", 10);
    t.reset();
    testing::WriteBytes(dir / "KLEIN.DBF", b);
    env.clearError();
    t = DbTable::Open(env, dir / "KLEIN");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->go(1), DbStatus::Ok);
    EXPECT_EQ(t->field("NOTIZ")->raw(), "");
    EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::Memo));
    t.reset();
    // Reading the damaged memo and closing the table must leave the memo file as it was.
    EXPECT_EQ(testing::ReadBytes(dir / "KLEIN.DBT"), d);
}

TEST_F(DbTableTest, DamagedIndexBlocksGiveErrorsNotCrashes) {
    {
        auto t = makeSmall({});
        ASSERT_TRUE(t);
        for (int i = 0; i < 300; ++i) {
            t->startAppend();
            t->field("NAME")->assign(text::Format("N%04d", i));
            t->field("NR")->assignLong(i);
            t->append();
        }
    }
    auto mdx = testing::ReadBytes(dir / "KLEIN.MDX");
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        auto b = mdx;
        // The first 6144 bytes (2048 + 8 * 512) are spared and the damage falls behind them, so
        // that more than the start of the index gets tested.
        for (int k = 0; k < 30; ++k) b[2048 + 8 * 512 + rng() % (b.size() - 6144)] = static_cast<unsigned char>(rng());
        testing::WriteBytes(dir / "KLEIN.MDX", b);
        auto t = DbTable::Open(env, dir / "KLEIN");
        if (!t) continue;
        for (const char* tagName : {"NAME", "NR", "NR_DESC"}) {
            t->selectTag(tagName);
            int steps = 0;
            // The table has 300 records, but damaged blocks may point back to earlier ones; the
            // limit ends a walk that would otherwise go round for ever.
            for (DbStatus st = t->top(); st == DbStatus::Ok && steps < 1000; st = t->skip()) ++steps;
            // Both kinds of search run on text and numeric tags alike. Their results do not
            // matter, as the block contents are random.
            t->seek("N01");
            t->seek(150.0);
        }
    }
    // Reaching this point is the result: there is nothing to compare, the loop just had to finish.
    SUCCEED();
}

TEST_F(DbTableTest, KeepsReservedHeaderBytesAndFindsFilesInAnyCase) {
    {
        auto t = DbTable::Create(env, dir / "waermedb", testing::WaermeFields(), testing::WaermeTags());
        ASSERT_TRUE(t);
        // 259 is 1 * 256 + 3, so with the low byte first the header gets 3 in byte 12 and 1 in
        // byte 13.
        ASSERT_EQ(t->setReservedWord(259), 0);
        t->appendBlank();
    }
    auto bytes = testing::ReadBytes(dir / "waermedb.DBF");
    EXPECT_EQ(bytes[12], 3);
    EXPECT_EQ(bytes[13], 1);
    // another writer put its bytes there; appends and flushes keep them
    bytes[12] = 0xFF;
    bytes[13] = 0xFF;
    bytes[14] = 0x01;
    testing::WriteBytes(dir / "waermedb.DBF", bytes);
    // The table and its index get different spellings, and the open below uses a third, so both
    // must be found without regard to case.
    std::filesystem::rename(dir / "waermedb.DBF", dir / "WaermeDB.dbf");
    std::filesystem::rename(dir / "waermedb.MDX", dir / "WAERMEDB.mdx");
    {
        auto t = DbTable::Open(env, dir / "WAERMEDB.DBF");
        ASSERT_TRUE(t) << env.errorCode();
        // 0xFF 0xFF read as a signed 16-bit number is -1.
        EXPECT_EQ(t->reservedWord(), -1);
        t->appendBlank();
        EXPECT_EQ(t->flush(), 0);
        EXPECT_EQ(t->recordCount(), 2u);
    }
    bytes = testing::ReadBytes(dir / "WaermeDB.dbf");
    EXPECT_EQ(bytes[12], 0xFF);
    EXPECT_EQ(bytes[13], 0xFF);
    EXPECT_EQ(bytes[14], 0x01);
    // Byte 4 is the low byte of the record count. It shows that the header was written again,
    // while bytes 12 to 14 next to it kept their values.
    EXPECT_EQ(bytes[4], 2);
    // Writing must go to the file that was found; a new one under the requested spelling would
    // split the table in two.
    EXPECT_FALSE(std::filesystem::exists(dir / "WAERMEDB.DBF"));
}

TEST_F(DbTableTest, LocksTellWhetherAnotherOpenerHoldsTheTable) {
    auto t = makeSmall({{"a", 1}});
    ASSERT_TRUE(t);
    // The opener held by this very process counts too.
    EXPECT_TRUE(DbTable::IsInUse(dir / "KLEIN"));
    // a second shared opener is fine, an exclusive one is refused
    auto shared = DbTable::Open(env, dir / "KLEIN");
    EXPECT_TRUE(shared);
    // The setting affects opens made after it; the two tables already open stay shared.
    env.settings().exclusive = true;
    EXPECT_FALSE(DbTable::Open(env, dir / "KLEIN"));
    EXPECT_EQ(env.errorCode(), static_cast<int>(DbError::Lock));
    shared.reset();
    t.reset();
    EXPECT_FALSE(DbTable::IsInUse(dir / "KLEIN"));
    auto exclusive = DbTable::Open(env, dir / "KLEIN");
    ASSERT_TRUE(exclusive);
    // The exclusive opener holds its lock although the setting is off again, so a shared open is
    // refused as well.
    env.settings().exclusive = false;
    EXPECT_FALSE(DbTable::Open(env, dir / "KLEIN"));
    EXPECT_EQ(env.closeAll(), 0);
    // closeAll() closes the tables but the unique_ptr still owns its object, which can be asked
    // and has to say that it is closed.
    EXPECT_FALSE(exclusive->isOpen());
    EXPECT_FALSE(DbTable::IsInUse(dir / "KLEIN"));
}

TEST_F(DbTableTest, FieldToFieldAssignConvertsTypesAndWidths) {
    std::vector<DbFieldDef> fields = {{"C", 'C', 10, 0}, {"N", 'N', 8, 2}, {"N0", 'N', 3, 0},
                                      {"L", 'L', 1, 0},  {"D", 'D', 8, 0},  {"M", 'M', 10, 0}};
    auto t = DbTable::Create(env, dir / "CONV", fields);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->appendBlank(), DbStatus::Ok);
    auto* c = t->field("C");
    auto* n = t->field("N");
    auto* n0 = t->field("N0");
    auto* l = t->field("L");
    auto* m = t->field("M");
    // Leading blanks do not matter when text becomes a number: 42.5 is laid out anew in eight
    // columns with two decimals.
    c->assign("  42.5");
    EXPECT_EQ(n->assignField(*c), 0);
    EXPECT_EQ(n->raw(), "   42.50");
    EXPECT_EQ(n0->assignField(*n), 0);
    EXPECT_EQ(n0->raw(), " 43");  // rounded to the field's decimals
    EXPECT_EQ(c->assignField(*n), 0);
    // A number turned into text loses its leading blanks and starts at the left edge of the field.
    EXPECT_EQ(c->raw(), "42.50     ");
    l->assign("T");
    EXPECT_EQ(c->assignField(*l), 0);
    EXPECT_EQ(c->raw(), "T         ");
    EXPECT_EQ(n0->assignField(*l), 0);
    // A logical field gives its letter to a text field but 1 to a numeric one.
    EXPECT_EQ(n0->raw(), "  1");
    m->assign("Bemerkung, lang genug");
    EXPECT_EQ(c->assignField(*m), 0);
    // The memo is longer than the field, so its first 10 characters are taken and the assignment
    // still returns 0.
    EXPECT_EQ(c->raw(), "Bemerkung,");
    EXPECT_EQ(m->assignField(*n), 0);
    EXPECT_EQ(m->raw(), "42.50");
    c->assign("");
    EXPECT_EQ(n->assignField(*c), 0);
    // Empty text leaves a number field blank and does not store a 0.
    EXPECT_EQ(n->raw(), "        ");
}

// Key expressions of the master tables and the seek texts the program makes
// for them with printf formats.
// Numbers read the same whatever the shape around them: a record shorter
// than 16 bytes, a field wider than 16, a field at the record's start, text
// and logical fields read as numbers, and the fields of a closed table.
TEST_F(DbTableTest, NumbersReadInEveryShapeOfRecordAndField) {
    struct Case {
        const char* name;
        std::vector<DbFieldDef> fields;
        std::vector<std::pair<const char*, const char*>> stored;  // field, text
        std::vector<std::pair<const char*, double>> expected;
    };
    // A record of SHORT has 9 bytes: the deletion flag, 3 and 5. W in WIDE is 20 columns wide and
    // the first field of its record.
    const std::vector<Case> cases = {
        {"SHORT", {{"A", 'N', 3, 0}, {"B", 'N', 5, 2}}, {{"A", "-7"}, {"B", "12.5"}}, {{"A", -7}, {"B", 12.5}}},
        {"WIDE",
         {{"W", 'N', 20, 5}, {"X", 'N', 10, 2}},
         {{"W", "-1234.5"}, {"X", "3.25"}},
         {{"W", -1234.5}, {"X", 3.25}}},
        {"KINDS",
         {{"N", 'N', 2, 0}, {"C", 'C', 12, 0}, {"L", 'L', 1, 0}, {"Z", 'N', 12, 5}},
         {{"N", "9"}, {"C", "  42.5"}, {"L", "T"}, {"Z", "519.24"}},
         {{"N", 9}, {"C", 42.5}, {"L", 1}, {"Z", 519.24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = DbTable::Create(env, dir / c.name, c.fields);
        ASSERT_TRUE(t);
        ASSERT_EQ(t->appendBlank(), DbStatus::Ok);
        for (const auto& [field, text] : c.stored) ASSERT_EQ(t->field(field)->assign(text), 0) << field;
        ASSERT_EQ(t->flush(), 0);
        // Pass 0 reads the record as it stands after the assignments; the go(1) at its end fetches
        // it again for pass 1. Both must give the same numbers.
        for (int pass = 0; pass < 2; ++pass) {  // as assigned, then as read from the file
            for (const auto& [field, value] : c.expected)
                EXPECT_EQ(t->field(field)->asDouble(), value) << field << ", pass " << pass;
            ASSERT_EQ(t->go(1), DbStatus::Ok);
        }
        ASSERT_EQ(t->close(), 0);
        for (const auto& [field, value] : c.expected) {
            // The lookup still returns a field after close(), but its value is 0.0 and its text
            // empty, so a caller cannot tell this from a stored 0 by the value alone.
            EXPECT_EQ(t->field(field)->asDouble(), 0.0) << field << " of the closed table";
            EXPECT_EQ(t->field(field)->text(), "") << field << " of the closed table";
        }
    }
}

TEST_F(DbTableTest, MasterTableKeysMeetTheirSeekTexts) {
    // QUERSCHN: STR(WEITE1, 5, 3)+STR(WEITE2, 5, 3), sought with "%5.3f%5.3f"
    {
        auto t = DbTable::Create(env, dir / "QUERSCHN",
                                 {{"SYSNR", 'N', 5, 0}, {"QFORM", 'N', 2, 0}, {"WEITE1", 'N', 6, 3}, {"WEITE2", 'N', 6, 3}},
                                 {{"K_WEITE", "STR(WEITE1, 5, 3)+STR(WEITE2, 5, 3)", "", false, false},
                                  {"FINDWA", "STR(SYSNR,5)+STR(QFORM,2)+STR(WEITE1, 5, 3)+STR(WEITE2, 5, 3)", "", false, false}});
        ASSERT_TRUE(t);
        const double widths[][2] = {{0.2, 0.2}, {0.125, 0.0}, {0.16, 0.25}, {1.2, 0.8}};
        for (const auto& w : widths) {
            t->startAppend();
            // SYSNR and QFORM are the same in all rows, so in FINDWA the two widths alone decide
            // which record is found.
            t->field("SYSNR")->assignLong(12);
            t->field("QFORM")->assignLong(1);
            t->field("WEITE1")->assignDouble(w[0]);
            t->field("WEITE2")->assignDouble(w[1]);
            t->append();
        }
        ASSERT_EQ(t->selectTag("K_WEITE"), 0);
        // The key is "0.1600.250". STR and the format must agree in width and decimals, or the
        // second part would shift and the exact search would fail.
        EXPECT_EQ(t->seek(text::Format("%5.3f%5.3f", 0.16, 0.25)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 3u);
        EXPECT_EQ(t->seek(text::Format("%5.3f%5.3f", 0.125, 0.0)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 2u);
        ASSERT_EQ(t->selectTag("FINDWA"), 0);
        // The text is "   12 11.2000.800": 12 in five columns, 1 in two, then both widths.
        EXPECT_EQ(t->seek(text::Format("%5d%2d%5.3f%5.3f", 12, 1, 1.2, 0.8)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 4u);
    }
    // INFODB: STR(INFOID,3) with "%3d"; ZETAZUB: TRIM(HERSTELLER)+STR(TYP,2,0) with "%s%2d"
    {
        auto t = DbTable::Create(env, dir / "ZETAZUB",
                                 {{"HERSTELLER", 'C', 50, 0}, {"TYP", 'N', 2, 0}, {"INFOID", 'N', 20, 5}},
                                 {{"PRIMARY", "TRIM(HERSTELLER)+STR(TYP,2,0)", "", false, false},
                                  {"INFO", "STR(INFOID,3)", "", false, false},
                                  {"KEYORT", "UPPER(LEFT(HERSTELLER,1))", "", false, false}});
        ASSERT_TRUE(t);
        const char* makers[] = {"Kutzner", "Kutzner + Weber", "Ökotherm", "ash"};
        for (int i = 0; i < 4; ++i) {
            t->startAppend();
            t->field("HERSTELLER")->assign(makers[i]);
            // TYP runs 1, 2, 1, 2 and INFOID 7, 107, 207, 307.
            t->field("TYP")->assignLong(i % 2 + 1);
            t->field("INFOID")->assignLong(7 + i * 100);
            t->append();
        }
        ASSERT_EQ(t->selectTag("PRIMARY"), 0);
        // TRIM removes the padding of the 50-wide field, so the key is "Kutzner 1", the same as
        // the text made with "%s%2d".
        EXPECT_EQ(t->seek(text::Format("%s%2d", "Kutzner", 1)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 1u);
        // "Kutzner + Weber" begins alike but its key does not match the whole search text, so no
        // second hit may be reported.
        EXPECT_EQ(t->seekNext(text::Format("%s%2d", "Kutzner", 1)), DbStatus::After);
        EXPECT_EQ(t->seek(text::Format("%s%2d", "Kutzner + Weber", 2)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 2u);
        ASSERT_EQ(t->selectTag("INFO"), 0);
        // INFOID has five decimals in the field, but the key rounds it to three columns, so 7 is
        // sought as "  7".
        EXPECT_EQ(t->seek(text::Format("%3d", 7)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 1u);
        EXPECT_EQ(t->seek("  7"), DbStatus::Ok);
        EXPECT_EQ(t->seek(text::Format("%3d", 207)), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 3u);
        ASSERT_EQ(t->selectTag("KEYORT"), 0);
        // The key is the first letter in upper case, so "A" finds "ash". The Ö is one character in
        // the table's Windows-1252, so LEFT takes it whole.
        EXPECT_EQ(t->seek("A"), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 4u);
        EXPECT_EQ(t->seek("Ö"), DbStatus::Ok);
        EXPECT_EQ(t->recordNumber(), 3u);
    }
    // BRST: the tag's expression stored in lower case works as in upper case
    for (const char* expression : {"brstnr", "BRSTNR"}) {
        const std::string name = std::string("BRST_") + (expression[0] == 'b' ? "L" : "U");
        {
            auto t = DbTable::Create(env, dir / name, {{"BRST", 'C', 20, 0}, {"BRSTNR", 'N', 2, 0}},
                                     {{"BRSTNR", expression, "", false, false}});
            ASSERT_TRUE(t);
            for (const int nr : {14, 6, 0, 11}) {
                t->startAppend();
                t->field("BRSTNR")->assignLong(nr);
                t->append();
            }
        }
        auto t = DbTable::Open(env, dir / name);
        ASSERT_TRUE(t);
        // The index keeps the expression in the spelling it was created with, while tag and field
        // names are found in either case.
        EXPECT_EQ(t->tag("BRSTNR")->expression(), expression);
        ASSERT_EQ(t->selectTag("brstnr"), 0);
        std::vector<long> order;
        for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip()) order.push_back(t->field("brstnr")->asLong());
        // Created as 14, 6, 0, 11, so record order cannot pass for the order of the tag.
        EXPECT_EQ(order, (std::vector<long>{0, 6, 11, 14}));
        EXPECT_EQ(t->seek(11.0), DbStatus::Ok);
    }
    EXPECT_TRUE(reports.empty());
}

// The filters the program builds for its heat-generator search and match,
// walked in the descending tag PRIM_E, against a plain evaluation in C++.
TEST_F(DbTableTest, HeatGeneratorSearchFiltersSelectTheRightRecords) {
    auto t = DbTable::Create(env, dir / "WAERMEDB", testing::WaermeFields(), testing::WaermeTags());
    ASSERT_TRUE(t);
    testing::WaermeGenerator gen(3, 8);
    testing::WaermeFieldSet f(*t);
    std::vector<testing::WaermeRecord> rows;
    for (int i = 1; i <= 1500; ++i) {
        // rows[i - 1] mirrors record i; the expected results are computed from these rows without
        // using the table.
        rows.push_back(gen.next(i));
        // The apostrophe checks that QuoteText produces a literal the filter parser reads back as
        // the same name.
        if (i == 77) rows.back().typ = "O'Brien 24";
        ASSERT_EQ(t->startAppend(), 0);
        f.store(rows.back());
        // PWUFLAG is not part of the generated row, so the conditions below get the record number
        // and work the flag out as i % 4 == 0.
        t->field("PWUFLAG")->assignLong(i % 4 == 0 ? 1 : 0);
        ASSERT_EQ(t->append(), DbStatus::Ok);
    }
    ASSERT_EQ(t->go(10), DbStatus::Ok);
    t->deleteRecord();
    const std::string maker = rows[9].hersteller;
    struct Case {
        std::string filter;
        // Receives the row and its record number, counted from 1.
        std::function<bool(const testing::WaermeRecord&, int)> want;
    };
    const std::vector<Case> cases = {
        {"DELETED()=.F. .and. Hersteller = " + QuoteText(maker) + " .and. Brst = " + std::to_string(rows[9].brst),
         [&](const auto& r, int) { return r.hersteller == maker && r.brst == rows[9].brst; }},
        {"DELETED()=.F. .and. Qn >= 100.000000 .and. Qn <= 250.500000 .and. PwuFlag = 1",
         [](const auto& r, int i) { return r.qn >= 100 && r.qn <= 250.5 && i % 4 == 0; }},
        {"DELETED()=.F. .and. Qn > 0 .and. Baujahr = '1999'",
         [](const auto& r, int) { return r.qn > 0 && r.baujahr == "1999"; }},
        {"DELETED()=.F. .and. (TYP='Typ B' .or. (TYPSOUND>='T100' .and. TYPSOUND<='T199'))",
         [](const auto& r, int) {
             // The filter's TYP='Typ B' also accepts longer types that begin with this text, hence
             // the prefix test here instead of an equality.
             return r.typ.rfind("Typ B", 0) == 0 || (r.typsound >= "T100" && r.typsound <= "T199");
         }},
        {"Hersteller = " + QuoteText(rows[76].hersteller) + " .and. Typ = " + QuoteText("O'Brien 24") +
             " .and. Brst = " + std::to_string(rows[76].brst) + " .and. Qn=" + text::Format("%f", rows[76].qn),
         [&](const auto& r, int) {
             return r.hersteller == rows[76].hersteller && r.typ == "O'Brien 24" && r.brst == rows[76].brst &&
                    r.qn == rows[76].qn;
         }},
        {"HAND=.T. .and. BRENNSTOFF <> -1", [](const auto& r, int) { return r.hand; }},
    };
    ASSERT_EQ(t->selectTag("PRIM_E"), 0);
    DbQuery q(*t);
    for (const Case& c : cases) {
        ASSERT_EQ(q.setFilter(c.filter), 0) << c.filter;
        std::vector<std::uint32_t> got;
        std::string previousKey;
        for (DbStatus st = q.top(); st == DbStatus::Ok; st = q.skip()) {
            got.push_back(t->recordNumber());
        }
        std::vector<std::uint32_t> want;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (i != 9 && c.want(rows[i], static_cast<int>(i + 1))) want.push_back(static_cast<std::uint32_t>(i + 1));
        // The walk follows PRIM_E while want is in record order, so got is sorted before the two
        // are compared. This checks which records are selected, not their order.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << c.filter;
        // A filter that matched nothing on both sides would pass without testing anything.
        EXPECT_FALSE(want.empty()) << c.filter;
    }
    // the manufacturers' fuel list of the renewal: "%-50s%10d" keys in KEY_H_B_E
    ASSERT_EQ(t->selectTag("KEY_H_B_E"), 0);
    for (int fuel = 0; fuel < 20; ++fuel) {
        // The maker is padded to 50 columns and the fuel number right-aligned in 10, so the text
        // has to cover both parts of the key at their fixed places.
        const bool found = t->seek(text::Format("%-50s%10d", rows[0].hersteller, fuel)) == DbStatus::Ok;
        const bool expected = std::any_of(rows.begin() + 1, rows.end(), [&](const auto& r) {
                                  return r.hersteller == rows[0].hersteller && r.brst == fuel;
                              }) || rows[0].brst == fuel;
        EXPECT_EQ(found, expected) << fuel;
    }
    // a filtered, sorted query: SAUGER-like sort by STR(), both directions
    ASSERT_EQ(q.setFilter("HAND=.T. .and. BRENNSTOFF <> -1"), 0);
    // Right-aligned text sorts like the numbers as long as they are not negative: "        9.50"
    // comes before "       10.00", because a blank sorts below a digit.
    ASSERT_EQ(q.setSort("STR(QN,12,2)"), 0);
    std::vector<double> forward, backward;
    for (DbStatus st = q.top(); st == DbStatus::Ok; st = q.skip()) forward.push_back(t->field("QN")->asDouble());
    for (DbStatus st = q.bottom(); st == DbStatus::Ok; st = q.skip(-1)) backward.push_back(t->field("QN")->asDouble());
    EXPECT_TRUE(std::is_sorted(forward.begin(), forward.end()));
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
    EXPECT_TRUE(reports.empty());
}

// Appends, changes and deletions keep every tag equal to a freshly built one.
// Appended keys wait for the next read of the index: a seek, a walk in tag
// order or a change right after appends finds every record, in order, also a
// unique tag's first record of a key.
TEST_F(DbTableTest, AppendsAreInTheIndexWhenItIsNextRead) {
    auto t = DbTable::Create(env, dir / "QUEUE", {{"NR", 'N', 6, 0}, {"NAME", 'C', 10, 0}},
                             {{"NR", "NR", "", false, false},
                              {"NAME_D", "NAME", "", false, true},
                              {"NAME_U", "NAME", "", true, false}});
    ASSERT_TRUE(t);
    // A failed ASSERT in here leaves the lambda and not the test.
    const auto append = [&](long nr, const std::string& name) {
        ASSERT_EQ(t->startAppend(), 0);
        ASSERT_EQ(t->field("NR")->assignLong(nr), 0);
        ASSERT_EQ(t->field("NAME")->assign(name), 0);
        ASSERT_EQ(t->append(), DbStatus::Ok);
    };
    // 37 shares no divisor with 500, so the numbers 0 to 499 appear once each in mixed order. The
    // names take 100 values, five times each, which gives the unique tag repeated keys.
    for (long i = 0; i < 500; ++i) append((i * 37) % 500, text::Format("N%03ld", (i * 11) % 100));
    ASSERT_EQ(t->selectTag("NR"), 0);
    // No flush comes before this, so the search itself has to bring the waiting keys into the
    // index.
    EXPECT_EQ(t->seek(123.0), DbStatus::Ok);
    EXPECT_EQ(t->field("NR")->asLong(), 123);
    append(1000, "A");
    EXPECT_EQ(t->seek(1000.0), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 501u);
    // -5 belongs before all other numbers, so a key that was simply added at the end would break
    // the order checked below.
    append(-5, "ZZ");
    std::vector<long> numbers;
    for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip()) numbers.push_back(t->field("NR")->asLong());
    ASSERT_EQ(numbers.size(), 502u);
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_EQ(numbers.front(), -5);
    append(7, "B");
    ASSERT_EQ(t->selectTag("NAME_D"), 0);
    ASSERT_EQ(t->top(), DbStatus::Ok);
    // ZZ came with the number -5 and is the greatest name, so the descending tag must start with
    // it.
    EXPECT_EQ(t->field("NAME")->text(), "ZZ        ");
    ASSERT_EQ(t->selectTag("NAME_U"), 0);
    std::vector<std::uint32_t> firsts;
    for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip()) firsts.push_back(t->recordNumber());
    EXPECT_EQ(firsts.size(), 103u) << "100 names, A, B and ZZ once each";
    ASSERT_EQ(t->seek("N042"), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 23u) << "the first record of the name (11 * 22 = 242)";
    // A change right after an append moves the key of a record still queued.
    append(2000, "C");
    ASSERT_EQ(t->field("NR")->assignLong(2001), 0);
    ASSERT_EQ(t->selectTag("NR"), 0);
    // The key 2000 must be gone even though it was still waiting when the number changed; if it
    // had gone in as queued, this search would return Ok.
    EXPECT_EQ(t->seek(2000.0), DbStatus::After);
    EXPECT_EQ(t->seek(2001.0), DbStatus::Ok);
    EXPECT_EQ(t->recordNumber(), 504u);
    ASSERT_EQ(t->flush(), 0);
    t.reset();
    t = DbTable::Open(env, dir / "QUEUE");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->selectTag("NR"), 0);
    std::size_t count = 0;
    for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip()) ++count;
    // 500 from the loop and the records for A, ZZ, B and C. The count after a reopen shows that
    // the keys reached the file.
    EXPECT_EQ(count, 504u);
    EXPECT_TRUE(reports.empty());
}

// Keys appended in one run walk in the order of their bytes (Windows-1252,
// so umlauts after the letters), those of one key in record order, both
// ways: keys that differ in their first byte, and keys that share a long
// beginning and differ late.
TEST_F(DbTableTest, AppendedTextKeysWalkInTheOrderOfTheirBytes) {
    auto t = DbTable::Create(env, dir / "TEXTE", {{"NAME", 'C', 24, 0}},
                             {{"AUF", "NAME", "", false, false}, {"AB", "NAME", "", false, true}});
    ASSERT_TRUE(t);
    const std::vector<std::string> pieces = {"A", "a", "Ä", "ä", "Z", "ß", " ", "0", "é"};
    std::mt19937 rng(4);
    std::vector<std::pair<std::string, std::uint32_t>> stored;  // bytes as in the file, record
    for (std::uint32_t r = 1; r <= 600; ++r) {
        // Even records share 14 leading characters and odd ones differ from the start. At most
        // four pieces follow, so 18 characters fit into the 24 and no name is cut.
        std::string name = r % 2 == 0 ? "Hersteller Gmb" : "";
        for (int i = static_cast<int>(rng() % 4); i >= 0; --i) name += pieces[rng() % pieces.size()];
        ASSERT_EQ(t->startAppend(), 0);
        ASSERT_EQ(t->field("NAME")->assign(name), 0);
        ASSERT_EQ(t->append(), DbStatus::Ok);
        // raw() gives the stored bytes with their padding. std::string compares them as unsigned
        // bytes, which puts the umlauts after the letters as the index must.
        stored.emplace_back(std::string(t->field("NAME")->raw()), r);
    }
    for (const bool descending : {false, true}) {
        auto expected = stored;
        // A stable sort keeps records with equal names in record order. This holds for the
        // descending case too, so AB is not simply AUF read backwards.
        std::stable_sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
            return descending ? a.first > b.first : a.first < b.first;
        });
        ASSERT_EQ(t->selectTag(descending ? "AB" : "AUF"), 0);
        std::vector<std::uint32_t> walked;
        for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip()) walked.push_back(t->recordNumber());
        ASSERT_EQ(walked.size(), expected.size());
        for (std::size_t i = 0; i < walked.size(); ++i)
            ASSERT_EQ(walked[i], expected[i].second) << (descending ? "descending, " : "") << i;
    }
}

TEST_F(DbTableTest, IncrementalIndexMatchesRebuild) {
    auto t = DbTable::Create(env, dir / "WAERMEDB", testing::WaermeFields(), testing::WaermeTags());
    ASSERT_TRUE(t);
    testing::WaermeGenerator gen(5, 40);
    testing::WaermeFieldSet f(*t);
    const int n = 3000;
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(t->startAppend(), 0);
        f.store(gen.next(i));
        ASSERT_EQ(t->append(), DbStatus::Ok);
    }
    std::mt19937 rng(9);
    for (int i = 0; i < 800; ++i) {
        ASSERT_EQ(t->go(1 + rng() % n), DbStatus::Ok);
        // Stores new values generated for the number the record already has, which changes keys in
        // the tags while the table is in use.
        f.store(gen.next(t->field("WRZNR")->asLong()));
        // Deletes after every fifth change, so the index is also tested with records that walks
        // have to pass.
        if (i % 5 == 0) t->deleteRecord();
    }
    // Changes while walking in record order: a record comes straight from the
    // read-ahead buffer and takes its old keys from there when it changes.
    t->selectTag(static_cast<DbTag*>(nullptr));
    std::vector<std::uint32_t> geaendert;
    int k = 0;
    for (DbStatus st = t->top(); st == DbStatus::Ok; st = t->skip(), ++k)
        if (k % 7 == 0) {
            // The record at place k of the walk gets 100000 + k, so the i-th changed one is found
            // at 100000 + 7 * i: the third has 100014.
            ASSERT_EQ(t->field("WRZNR")->assignLong(100000 + k), 0);
            geaendert.push_back(t->recordNumber());
        }
    ASSERT_EQ(t->selectTag("KEY_WRZNR"), 0);
    for (std::size_t i = 0; i < geaendert.size(); ++i) {
        ASSERT_EQ(t->seek(100000.0 + 7.0 * static_cast<double>(i)), DbStatus::Ok) << i;
        EXPECT_EQ(t->recordNumber(), geaendert[i]);
        EXPECT_EQ(t->field("WRZNR")->asLong(), 100000 + 7 * static_cast<long>(i));
    }
    // 100003 is no multiple of 7 above 100000 and was never assigned, so the search stops at the
    // next greater key.
    EXPECT_EQ(t->seek(100003.0), DbStatus::After);
    // A second run of appends goes in among the keys already there, each after
    // the records of its key.
    for (int i = n + 1; i <= n + 2000; ++i) {
        ASSERT_EQ(t->startAppend(), 0);
        f.store(gen.next(i));
        ASSERT_EQ(t->append(), DbStatus::Ok);
    }
    ASSERT_EQ(t->flush(), 0);
    std::map<std::string, std::vector<std::uint32_t>> incremental, rebuilt;
    // Walks each tag of the index both ways. The backward walk, turned round, must equal the
    // forward one, which also checks the order among equal keys.
    auto walkAll = [&](std::map<std::string, std::vector<std::uint32_t>>& out) {
        for (const auto& tag : t->index()->tags()) {
            t->selectTag(tag.get());
            out[tag->name()] = Walk(*t, true);
            auto back = Walk(*t, false);
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(back, out[tag->name()]) << tag->name();
        }
    };
    walkAll(incremental);
    // Builds the tags afresh from the records. The earlier walks were taken before this, so they
    // still show what the single updates had produced.
    ASSERT_EQ(t->reindex(), 0);
    walkAll(rebuilt);
    for (const auto& [name, order] : rebuilt) {
        const auto& inc = incremental[name];
        ASSERT_EQ(inc.size(), order.size()) << name;
        for (std::size_t i = 0; i < order.size(); ++i)
            ASSERT_EQ(inc[i], order[i]) << name << " at " << i;
    }
    // Guards against two equal but nearly empty results: more than 2250 entries are required,
    // although some records were deleted.
    EXPECT_GT(incremental["KEY_H"].size(), static_cast<std::size_t>(n * 3 / 4));
    // a reopened table reads the same
    t.reset();
    t = DbTable::Open(env, dir / "WAERMEDB");
    ASSERT_TRUE(t);
    std::map<std::string, std::vector<std::uint32_t>> reopened;
    walkAll(reopened);
    EXPECT_EQ(reopened, rebuilt);
    // The message is evaluated just when the check fails, and then reports has an entry, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(reports.empty()) << reports.front().detail;
}

}  // namespace
}  // namespace kestrel::dbase
