// Files written here are read by independent readers (dbfread in Python, XBase
// and XBase::Index in Perl), and files written by Perl's XBase and by python3-dbf are read here.

#include "platform/dbase/DbTable.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "tests/platform/dbase/RunCommand.h"
#include "tests/platform/dbase/TempDir.h"
#include "tests/platform/dbase/WaermeLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kestrel::dbase {
namespace {

using testing::TempDir;

// The helper scripts are run from the source tree, so the build has to define KESTREL_SOURCE_DIR
// as a string with the path of that tree.
const std::string kScripts = std::string(KESTREL_SOURCE_DIR) + "/tests/platform/dbase/interop";

using testing::RunCommand;

// Debian's interpreter first: the readers are Debian packages.
std::string Python() {
    // The probe starts a process for each candidate, so its result is kept for the whole run. A
    // candidate counts when it can import dbfread, not merely when it exists; an empty result
    // tells the caller that none can.
    static const std::string python = [] {
        for (const char* candidate : {"/usr/bin/python3", "python3"}) {
            if (RunCommand(std::string(candidate) + " -c 'import dbfread'", nullptr) == 0) return std::string(candidate);
        }
        return std::string();
    }();
    return python;
}

bool HavePerlXBase() {
    static const bool have = RunCommand("perl -MXBase -MXBase::Index -e 1", nullptr) == 0;
    return have;
}

// Hex keeps the line-based listings intact when a memo holds line breaks or zero bytes. The loop
// variable has to be unsigned: as a signed char, 0xFC would be negative and index outside the
// digits, whereas here it gives "fc".
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Quotes an argument for the shell without escaping anything, so s must not contain a single quote
// itself.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

// A row as the test means it: field name -> UTF-8 text (memos: raw bytes).
using Row = std::map<std::string, std::string>;

// The content a table should have, kept apart from the table so that an outside reader can be
// checked against it. The order of fields is the order of the listing, and the rows stand in
// record order, so rows[0] is record 1.
struct Expected {
    std::vector<DbFieldDef> fields;
    std::vector<std::pair<bool, Row>> rows;  // deleted, values

    // The listing of check_dbfread.py; fields in skip are left out of the values.
    void write(const std::string& path, const std::vector<std::string>& skip = {}) const {
        // The stream is closed when write() returns, so the listing is complete on disk before a
        // checker is started.
        std::ofstream out(path);
        for (const auto& f : fields) out << "F " << f.name << ' ' << f.type << ' ' << f.length << ' ' << f.decimals << '\n';
        for (const auto& [deleted, row] : rows) {
            out << "R " << (deleted ? 1 : 0) << '\n';
            for (const auto& f : fields) {
                // A skipped field loses its V lines but keeps its F line, so its definition still
                // appears in the listing.
                if (std::find(skip.begin(), skip.end(), f.name) != skip.end()) continue;
                const auto it = row.find(f.name);
                // A field missing from the row is listed with an empty value, not left out. A test
                // that wants to leave a value unchecked cannot get that by omitting it from the
                // row.
                std::string v = it == row.end() ? std::string() : it->second;
                if (f.type == 'C') {
                    // Character values are compared as the bytes of the code page, without the
                    // blanks that pad the field: "Müller" becomes 4dfc6c6c6572, with one byte for
                    // the ü. Other types are listed byte for byte, since trailing blanks in a memo
                    // are content.
                    v = text::Utf8ToCp1252(v);
                    while (!v.empty() && v.back() == ' ') v.pop_back();
                }
                out << "V " << f.name << ' ' << Hex(v) << '\n';
            }
        }
    }
};

// Gives each test its own directory and environment. Error reports are collected instead of
// failing at once, so a test decides where it expects none; dir is declared before env and
// therefore outlives it.
class DbInteropTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.setReportHandler([this](const DbErrorReport& r) { reports.push_back(r.description + ": " + r.detail); });
    }
    // Record numbers of one tag as Perl's XBase::Index walks it.
    std::vector<std::uint32_t> PerlOrder(const std::string& mdx, const std::string& tag) {
        std::string out;
        EXPECT_EQ(RunCommand("perl " + Quote(kScripts + "/mdx_order.pl") + " " + Quote(mdx) + " " + tag, &out), 0) << out;
        std::vector<std::uint32_t> order;
        std::istringstream in(out);
        std::string hexKey;
        std::uint32_t recno;
        while (in >> recno >> hexKey) order.push_back(recno);
        return order;
    }
    // Our own walk of a tag, deleted records included (they stay in the index).
    static std::vector<std::uint32_t> OurOrder(DbEnvironment& e, DbTable& t, const std::string& tag) {
        e.settings().skipDeleted = false;
        t.selectTag(tag);
        std::vector<std::uint32_t> order;
        for (DbStatus st = t.top(); st == DbStatus::Ok; st = t.skip()) order.push_back(t.recordNumber());
        e.settings().skipDeleted = true;
        return order;
    }

    TempDir dir;
    DbEnvironment env;
    std::vector<std::string> reports;
};

// Windows-1252 text of n bytes (no 0x1F: dbfread would end the memo there).
std::string TextMemo(std::size_t n, char seed) {
    std::string m;
    // The literal is split after \xfc because the f that follows is a hex digit and would be taken
    // into the escape. One copy is 25 bytes long; for n = 511 the loop stops at 21 copies, 525
    // bytes, and resize() cuts the rest.
    const std::string word = "Pr\xfc" "fbericht Abgasanlage\r\n";
    while (m.size() < n) m += word;
    m.resize(n);
    // The first byte differs from memo to memo, so mixed-up memos of equal size are noticed. An
    // empty memo has no byte to replace.
    if (n) m[0] = seed;
    return m;
}

std::string BinaryMemo(std::size_t n) {
    std::string m(n, '\0');
    // Since 31 is odd, any 256 bytes in a row hold every byte value once, control characters
    // included. The sequence starts 7, 38, 69.
    for (std::size_t i = 0; i < n; ++i) m[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    return m;
}

TEST_F(DbInteropTest, TablesWrittenHereReadTheSameInDbfreadAndXBase) {
    const bool python = !Python().empty();
    // Either reader is enough to run the test, which then checks the half it can.
    if (!python && !HavePerlXBase()) GTEST_SKIP() << "neither dbfread nor Perl XBase installed";
    Expected ex;
    ex.fields = {{"NAME", 'C', 30, 0}, {"NR", 'N', 6, 0},  {"WERT", 'N', 10, 3}, {"AKTIV", 'L', 1, 0},
                 {"DATUM", 'D', 8, 0}, {"NOTIZ", 'M', 10, 0}, {"BILD", 'M', 10, 0}};
    // The last flag makes a tag descending: NR and NR_E share one expression and differ in nothing
    // but direction.
    const std::vector<DbTagDef> tags = {
        {"NAME", "NAME", "", false, false},
        {"NR", "NR", "", false, false},
        {"NR_E", "NR", "", false, true},
        {"NAME_NR_E", "LEFT(NAME,10)+STR(NR,6)", "", false, true},
        {"WERT", "WERT", "", false, false},
        {"KEY_UP", "UPPER(LEFT(NAME,1))+STR(WERT,10,3)", "", false, false}};
    // Sizes from nothing to several thousand bytes, with 511 and 512 next to each other. BILD gets
    // twice the size plus one, except in the last row: 1, 3, 1023, 1025, 10001, 7 and 0 bytes.
    const std::size_t memoSizes[] = {0, 1, 511, 512, 5000, 3, 0};
    const char* names[] = {"Müller", "Öhringer Kaminbau", "zeta", "Alpha", "Ärger & Söhne", "Beta", "Zeta"};
    // Records 3 and 6 share the value 12, and the empty text of record 7 ties with the 0 of record
    // 4, so the order among equal keys is tested too.
    const char* numbers[] = {"3", "-7", "12", "0", "99999", "12", ""};
    const char* values[] = {"1.250", "-0.125", "", "42.000", "0.001", "3.500", "7.000"};
    const char* logicals[] = {"T", "F", "", "T", "F", "T", ""};
    const char* dates[] = {"20240131", "", "19991231", "20000229", "18991230", "20240101", ""};
    for (std::size_t i = 0; i < 7; ++i) {
        Row r;
        r["NAME"] = names[i];
        r["NR"] = numbers[i];
        r["WERT"] = values[i];
        r["AKTIV"] = logicals[i];
        r["DATUM"] = dates[i];
        r["NOTIZ"] = TextMemo(memoSizes[i], static_cast<char>('A' + i));
        r["BILD"] = BinaryMemo(memoSizes[i] * 2 + (i == 6 ? 0 : 1));
        // Record 3 is the deleted one; it must still turn up in the listings and in the index.
        ex.rows.push_back({i == 2, r});
    }
    {
        auto t = DbTable::Create(env, dir / "INTEROP", ex.fields, tags);
        ASSERT_TRUE(t);
        for (const auto& [deleted, r] : ex.rows) {
            // A record is built between startAppend() and append(): the fields are set and the
            // deletion mark is placed first, so that append() stores them together.
            ASSERT_EQ(t->startAppend(), 0);
            for (const auto& [name, value] : r) {
                DbField* f = t->field(name);
                // Memos go in as bytes because BILD is not text; the other values are UTF-8 text
                // and go through assign().
                if (f->isMemo()) ASSERT_EQ(f->assignBytes(value), 0) << name;
                else ASSERT_EQ(f->assign(value), 0) << name << " " << value;
            }
            if (deleted) t->deleteRecord();
            ASSERT_EQ(t->append(), DbStatus::Ok);
        }
        ASSERT_EQ(t->close(), 0);
    }
    ASSERT_TRUE(reports.empty()) << reports.front();
    std::string out;
    if (python) {
        ex.write(dir / "expected-dbfread.txt", {"BILD"});  // dbfread ends memos at 0x1F
        EXPECT_EQ(RunCommand(Python() + " " + Quote(kScripts + "/check_dbfread.py") + " " + Quote(dir / "INTEROP.DBF") +
                          " " + Quote(dir / "expected-dbfread.txt"),
                      &out),
                  0)
            << out;
        EXPECT_EQ(out, "OK\n");
    }
    // Skipping here does not undo the dbfread half: a failure recorded there still fails the test.
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase not installed";
    ex.write(dir / "expected.txt");
    EXPECT_EQ(RunCommand("perl " + Quote(kScripts + "/check_xbase.pl") + " " + Quote(dir / "INTEROP.DBF") + " " +
                      Quote(dir / "expected.txt"),
                  &out),
              0)
        << out;
    EXPECT_EQ(out, "OK\n");

    // Key order of character, numeric and descending tags, as Perl walks them,
    // is the order intended (ties by record number) and our own.
    auto t = DbTable::Open(env, dir / "INTEROP");
    ASSERT_TRUE(t);
    // Sorts the record numbers 1 to n by the rows they stand for. Starting in ascending order and
    // sorting stably keeps equal keys in record order, for descending comparisons as well.
    auto intended = [&](auto less) {
        std::vector<std::uint32_t> order(ex.rows.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i + 1;
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return less(ex.rows[a - 1].second, ex.rows[b - 1].second);
        });
        return order;
    };
    // Empty text counts as 0, as it does in the index order expected here; std::stod would throw
    // on it.
    auto num = [](const Row& r, const char* f) { return r.at(f).empty() ? 0.0 : std::stod(r.at(f)); };
    // The key is compared as code page bytes padded to the field width of 30. Padding follows the
    // conversion because the width counts bytes, and an umlaut takes two in UTF-8 but one here.
    auto name = [](const Row& r) {
        std::string s = text::Utf8ToCp1252(r.at("NAME"));
        s.resize(30, ' ');
        return s;
    };
    // By byte value, capitals come before small letters and umlauts after both, which gives the
    // records 4, 6, 1, 7, 3, 5, 2: Alpha, Beta, Müller, Zeta, zeta, Ärger, Öhringer.
    const auto byName = intended([&](const Row& a, const Row& b) { return name(a) < name(b); });
    const auto byNr = intended([&](const Row& a, const Row& b) { return num(a, "NR") < num(b, "NR"); });
    // Ties do not turn round with the direction: NR ascending is 2, 4, 7, 1, 3, 6, 5, and
    // descending is 5, 3, 6, 1, 4, 7, 2, with 3 still before 6 and 4 before 7.
    const auto byNrDesc = intended([&](const Row& a, const Row& b) { return num(a, "NR") > num(b, "NR"); });
    const auto byWert = intended([&](const Row& a, const Row& b) { return num(a, "WERT") < num(b, "WERT"); });
    const std::string mdx = dir / "INTEROP.MDX";
    EXPECT_EQ(PerlOrder(mdx, "NAME"), byName);
    EXPECT_EQ(PerlOrder(mdx, "NR"), byNr);
    EXPECT_EQ(PerlOrder(mdx, "NR_E"), byNrDesc);
    EXPECT_EQ(PerlOrder(mdx, "WERT"), byWert);
    // The tags with composed expressions have no order worked out above; for them the two walks
    // are compared with each other.
    for (const auto& tag : t->index()->tags())
        EXPECT_EQ(PerlOrder(mdx, tag->name()), OurOrder(env, *t, tag->name())) << tag->name();
}

// Thousands of records: B-trees of several levels, grown by appends and
// changed in place, walk in Perl as they walk here.
TEST_F(DbInteropTest, GrownMultiLevelIndexWalksTheSameInXBaseIndex) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase not installed";
    auto t = DbTable::Create(env, dir / "WAERMEDB", testing::WaermeFields(), testing::WaermeTags());
    ASSERT_TRUE(t);
    testing::WaermeGenerator gen(21, 60);
    testing::WaermeFieldSet f(*t);
    for (int i = 1; i <= 4000; ++i) {
        ASSERT_EQ(t->startAppend(), 0);
        f.store(gen.next(i));
        ASSERT_EQ(t->append(), DbStatus::Ok);
    }
    std::mt19937 rng(4);
    // Rewrites randomly chosen records, so keys leave their old place in the trees and enter
    // elsewhere. No call writes a changed record explicitly; that is left to the next go() and the
    // final flush(). At most 72 records get deleted, as the same one may be drawn twice.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(t->go(1 + rng() % 4000), DbStatus::Ok);
        f.store(gen.next(static_cast<int>(t->field("WRZNR")->asLong())));
        if (i % 7 == 0) t->deleteRecord();
    }
    // Perl reads the files while the table is still open here, so everything has to be on disk
    // first.
    ASSERT_EQ(t->flush(), 0);
    const std::string mdx = dir / "WAERMEDB.MDX";
    for (const auto& tag : t->index()->tags()) {
        const auto ours = OurOrder(env, *t, tag->name());
        EXPECT_EQ(ours.size(), 4000u) << tag->name();
        EXPECT_EQ(PerlOrder(mdx, tag->name()), ours) << tag->name();
    }
    // PRIM_E really falls: Perl sees its keys in descending byte order.
    std::string out;
    // PerlOrder() drops the keys, so the script's output is read again here with them.
    ASSERT_EQ(RunCommand("perl " + Quote(kScripts + "/mdx_order.pl") + " " + Quote(mdx) + " PRIM_E", &out), 0);
    std::istringstream in(out);
    std::string prev, hexKey;
    std::uint32_t recno;
    int falls = 0;
    while (in >> recno >> hexKey) {
        if (!prev.empty()) {
            // Hex texts of equal length and letter case compare like the bytes they stand for.
            // Equal neighbours are allowed, but of the 3999 pairs more than 3000 must really fall,
            // so a tag with nearly constant keys would not pass.
            EXPECT_LE(hexKey, prev);
            falls += hexKey < prev;
        }
        prev = hexKey;
    }
    EXPECT_GT(falls, 3000);
    EXPECT_TRUE(reports.empty());
}

// The first row both outside writers store.
void ExpectFirstOutsideRow(DbTable& t) {
    ASSERT_EQ(t.go(1), DbStatus::Ok);
    EXPECT_EQ(t.field("NAME")->text(), "Müller & Söhne      ");
    EXPECT_EQ(t.field("NR")->asLong(), 3);
    EXPECT_DOUBLE_EQ(t.field("WERT")->asDouble(), 1.25);
    EXPECT_TRUE(t.field("AKTIV")->asBool());
    EXPECT_EQ(t.field("DATUM")->raw(), "20240131");
    EXPECT_EQ(t.field("NOTIZ")->text(), "eine Notiz mit ä");
}

TEST_F(DbInteropTest, DBaseIIITablesWrittenByPythonDbfReadHere) {
    // Python() is of no use here, as it looks for an interpreter with dbfread, while this test
    // needs the dbf module.
    if (RunCommand("/usr/bin/python3 -c 'import dbf'", nullptr) != 0) GTEST_SKIP() << "python3-dbf not installed";
    std::string out;
    ASSERT_EQ(RunCommand("/usr/bin/python3 " + Quote(kScripts + "/write_pydbf.py") + " " + Quote(dir.path()), &out), 0)
        << out;
    auto t = DbTable::Open(env, dir / "PYTAB");  // written as PYTAB.dbf / .dbt
    ASSERT_TRUE(t) << env.errorCode();
    ASSERT_TRUE(reports.empty()) << reports.front();
    ASSERT_EQ(t->recordCount(), 4u);
    ASSERT_EQ(t->fieldCount(), 6);
    ExpectFirstOutsideRow(*t);
    ASSERT_EQ(t->go(2), DbStatus::Ok);
    std::string lang;
    // 1000 bytes ending in a blank, so the comparison also shows that a memo keeps its trailing
    // blanks.
    for (int i = 0; i < 200; ++i) lang += "lang ";
    EXPECT_EQ(t->field("NOTIZ")->text(), lang);
    EXPECT_DOUBLE_EQ(t->field("WERT")->asDouble(), -0.125);
    EXPECT_FALSE(t->field("AKTIV")->asBool());
    ASSERT_EQ(t->go(3), DbStatus::Ok);
    EXPECT_TRUE(t->deleted());
    ASSERT_EQ(t->go(4), DbStatus::Ok);
    EXPECT_EQ(t->field("NR")->asLong(), 42);
    EXPECT_EQ(t->field("NOTIZ")->raw(), "");
    // A memo written here reads back after the others.
    ASSERT_EQ(t->go(4), DbStatus::Ok);
    // No append() follows, since this changes an existing record; close() has to write it. Opening
    // the table again then proves that the text comes from the files, and record 2 that the new
    // memo did not overwrite an older one.
    ASSERT_EQ(t->field("NOTIZ")->assign("neu hier"), 0);
    ASSERT_EQ(t->close(), 0);
    t = DbTable::Open(env, dir / "PYTAB");
    ASSERT_TRUE(t);
    ASSERT_EQ(t->go(2), DbStatus::Ok);
    EXPECT_EQ(t->field("NOTIZ")->text(), lang);
    ASSERT_EQ(t->go(4), DbStatus::Ok);
    EXPECT_EQ(t->field("NOTIZ")->text(), "neu hier");
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(DbInteropTest, TablesWrittenByXBaseReadHere) {
    if (!HavePerlXBase()) GTEST_SKIP() << "Perl XBase not installed";
    std::string out;
    ASSERT_EQ(RunCommand("perl " + Quote(kScripts + "/write_xbase.pl") + " " + Quote(dir.path()), &out), 0) << out;
    auto t = DbTable::Open(env, dir / "PERLTAB");  // written as PERLTAB.dbf / .dbt
    ASSERT_TRUE(t) << env.errorCode();
    ASSERT_EQ(t->recordCount(), 4u);
    ASSERT_EQ(t->fieldCount(), 6);
    // Fields are counted from 0, so this is WERT.
    EXPECT_EQ(t->field(2)->decimals(), 3);
    ExpectFirstOutsideRow(*t);
    ASSERT_EQ(t->go(2), DbStatus::Ok);
    // All 256 byte values three times over, 768 bytes: a reader that took some byte for the end of
    // the memo would return fewer.
    std::string binary;
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 256; ++c) binary += static_cast<char>(c);
    EXPECT_EQ(t->field("NOTIZ")->raw(), binary);
    EXPECT_DOUBLE_EQ(t->field("NR")->asDouble(), -7);
    EXPECT_FALSE(t->field("AKTIV")->asBool());
    ASSERT_EQ(t->go(3), DbStatus::Ok);
    EXPECT_TRUE(t->deleted());
    EXPECT_EQ(t->field("NOTIZ")->raw(), std::string(1000, 'x'));
    ASSERT_EQ(t->go(4), DbStatus::Ok);
    EXPECT_DOUBLE_EQ(t->field("WERT")->asDouble(), -0.125);
    EXPECT_EQ(t->field("NOTIZ")->raw(), "");
    // Our changes to that table, with an index added, read back in Perl.
    ASSERT_EQ(t->startAppend(), 0);
    t->field("NAME")->assign("Neu");
    t->field("NR")->assignLong(5);
    t->field("NOTIZ")->assignBytes(BinaryMemo(700));
    ASSERT_EQ(t->append(), DbStatus::Ok);
    ASSERT_EQ(t->go(1), DbStatus::Ok);
    t->field("NOTIZ")->assignBytes(TextMemo(2000, 'Z'));
    ASSERT_EQ(t->createIndex({{"NR", "NR", "", false, false}, {"NAME", "UPPER(NAME)", "", false, true}}), 0);
    ASSERT_EQ(t->close(), 0);
    ASSERT_TRUE(reports.empty()) << reports.front();
    Expected ex;
    ex.fields = {{"NAME", 'C', 20, 0}, {"NR", 'N', 6, 0},  {"WERT", 'N', 8, 3},
                 {"AKTIV", 'L', 1, 0}, {"DATUM", 'D', 8, 0}, {"NOTIZ", 'M', 10, 0}};
    // Fields left out of a row are ones this test does not compare. WERT of the new record is
    // listed as empty on purpose, because it was never assigned and has to read as blank.
    ex.rows = {{false, {{"NAME", "Müller & Söhne"}, {"NR", "3"}, {"NOTIZ", TextMemo(2000, 'Z')}}},
               {false, {{"NAME", "Beta"}, {"NR", "-7"}, {"NOTIZ", binary}}},
               {true, {{"NAME", "weg"}, {"NOTIZ", std::string(1000, 'x')}}},
               {false, {{"NAME", "Delta"}, {"NR", "42"}, {"NOTIZ", ""}}},
               {false, {{"NAME", "Neu"}, {"NR", "5"}, {"WERT", ""}, {"NOTIZ", BinaryMemo(700)}}}};
    // only the values listed are compared
    std::ofstream listing(dir / "expected.txt");
    // Written by hand because Expected::write() would turn each omitted field into an empty value
    // to be compared.
    for (const auto& f : ex.fields) listing << "F " << f.name << ' ' << f.type << ' ' << f.length << ' ' << f.decimals << '\n';
    for (const auto& [deleted, row] : ex.rows) {
        listing << "R " << (deleted ? 1 : 0) << '\n';
        for (const auto& [name, value] : row)
            listing << "V " << name << ' ' << Hex(name == "NAME" ? text::Utf8ToCp1252(value) : value) << '\n';
    }
    // The stream lives until the end of the test, so it must be closed before Perl reads the file.
    listing.close();
    EXPECT_EQ(RunCommand("perl " + Quote(kScripts + "/check_xbase.pl") + " " + Quote(dir / "PERLTAB.dbf") + " " +
                      Quote(dir / "expected.txt"),
                  &out),
              0)
        << out;
    EXPECT_TRUE(std::filesystem::exists(dir / "PERLTAB.mdx"));  // follows the data file's case
    // The deleted record 3 is in both walks. By number it stands between -7 and 3; by name,
    // descending, the order is WEG, NEU, MÜLLER, DELTA, BETA.
    EXPECT_EQ(PerlOrder(dir / "PERLTAB.mdx", "NR"), (std::vector<std::uint32_t>{2, 3, 1, 5, 4}));
    EXPECT_EQ(PerlOrder(dir / "PERLTAB.mdx", "NAME"), (std::vector<std::uint32_t>{3, 5, 1, 4, 2}));
}

}  // namespace
}  // namespace kestrel::dbase
