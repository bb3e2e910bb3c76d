/*
 * Each test gets cleared fuel data and at most one database manager, which the fixture owns and
 * NewDb replaces. Table files are written through a separate environment that WriteTable creates
 * and drops, with the records added inside its fill callback. For the comparison,
 * ExpectReadersAgree turns expected rows into a listing file and hands it with the table to two
 * scripts, whose exit code decides. Counts and codes from the manager's hooks stay in the fixture,
 * so they add up over several managers in one test.
 */
#pragma once
// Shared set-up of the master-table tests: a fresh program folder (which is
// also every data folder), a database manager whose hooks are recorded, and
// helpers to write fixture tables and to run the outside dBase readers.

#include "foundation/tables/BrstTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TextTables.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Cp1252.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kestrel::test {

class TablesTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        // Cleared here as well as in TearDown, so a test neither starts with fuel data left behind
        // nor passes its own on.
        BrennstoffDaten().Clear();
    }
    void TearDown() override {
        // The manager closes first, while the user name, the fuel data and the base fixture are
        // still in place.
        m_db.reset();
        SetAnwenderName1({});
        BrennstoffDaten().Clear();
        FoundationTest::TearDown();
    }

    // A new manager (the old one is closed first) with recorded hooks.
    CDatenbank& NewDb(CDatenbank::Options options = {}) {
        // Without this reset, make_unique would build the new manager before the assignment
        // destroys the old one, and both would exist for a moment.
        m_db.reset();
        m_db = std::make_unique<CDatenbank>(options);
        // The hooks hold this, which is sound because the fixture owns the manager.
        m_db->SetHooks({[this] { ++splashes; }, [this](int code) { quits.push_back(code); }});
        return *m_db;
    }
    CDatenbank& StartDb(CDatenbank::Options options = {}) {
        CDatenbank& db = NewDb(options);
        // The hooks are already set here, so whatever they report during opening is recorded too.
        db.OpenDatabases();
        return db;
    }
    // References handed out by NewDb or StartDb are invalid after this. Without a manager it does
    // nothing.
    void CloseDb() { m_db.reset(); }

    std::string Path(const std::string& name) const { return (dir() / name).string(); }

public:
    // Writes a table with a separate environment; fill gets the open table.
    static void WriteTable(const std::string& path, const std::vector<dbase::DbFieldDef>& fields,
                           const std::vector<dbase::DbTagDef>& tags,
                           const std::function<void(dbase::DbTable&)>& fill = {}) {
        dbase::DbEnvironment env;
        env.settings().safety = false;
        auto table = dbase::DbTable::Create(env, path, fields, tags);
        // A failed ASSERT only leaves this helper. The calling test runs on unless it checks for
        // fatal failures itself.
        ASSERT_TRUE(table) << path << " " << env.errorCode();
        if (fill) fill(*table);
        ASSERT_EQ(table->close(), 0);
    }
    static void WriteSchemaTable(const std::string& path, TableId id,
                                 const std::function<void(dbase::DbTable&)>& fill = {}) {
        // Takes fields and tags from the program's own schema, so a fixture table follows any
        // change made there.
        const TableSchema& s = GetTableSchema(id);
        WriteTable(path, s.fields, s.tags, fill);
    }
    // Appends one record: field name -> UTF-8 text (a number or T/F as text).
    static void Add(dbase::DbTable& t, const std::map<std::string, std::string>& values) {
        ASSERT_EQ(t.appendBlank(), dbase::DbStatus::Ok);
        // The map hands the fields over in name order, not in table order. Fields left out keep
        // what appendBlank gave them.
        for (const auto& [name, value] : values) {
            dbase::DbField* f = t.field(name);
            ASSERT_NE(f, nullptr) << name;
            ASSERT_EQ(f->assign(value), 0) << name << "=" << value;
        }
    }

protected:
    // Outside readers, from Debian's packages.
    static int Run(const std::string& command, std::string* output) {
        // The command goes through the shell, with error output joined to the text so that a
        // script's message shows up in the test failure.
        FILE* p = ::popen((command + " 2>&1").c_str(), "r");
        if (!p) return -1;
        std::string out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // The pipe has been read to its end before this, so a talkative command cannot block on a
        // full pipe while pclose waits for it.
        const int status = ::pclose(p);
        if (output) *output = out;
        // Returns the exit code, or -1 when a signal ended the shell. The output is handed over in
        // both cases.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static bool HaveDbfread() {
        // Tried once per process and then remembered. A missing interpreter gives a non-zero code
        // as well and counts as not installed.
        static const bool have = Run("/usr/bin/python3 -c 'import dbfread'", nullptr) == 0;
        return have;
    }
    static bool HavePerlXBase() {
        static const bool have = Run("perl -MXBase -MXBase::Index -e 1", nullptr) == 0;
        return have;
    }
    static std::string Scripts() { return std::string(KESTREL_SOURCE_DIR) + "/tests/platform/dbase/interop"; }
    static std::string Quote(const std::string& s) { return "'" + s + "'"; }

    static std::string Hex(std::string_view bytes) {
        static const char* digits = "0123456789abcdef";
        std::string out;
        // The unsigned type matters: a byte such as 0xE4 could be negative as plain char and index
        // before the digits. Here it gives 14 and 4, so "e4".
        for (const unsigned char c : bytes) {
            out += digits[c >> 4];
            out += digits[c & 15];
        }
        return out;
    }
    using Row = std::map<std::string, std::string>;  // field -> UTF-8 text (memos: raw bytes)
    // The listing that check_dbfread.py and check_xbase.pl compare with.
    static void WriteListing(const std::string& file, const std::vector<dbase::DbFieldDef>& fields,
                             const std::vector<std::pair<bool, Row>>& rows) {
        // The stream closes on return, so the listing is complete before a reader starts.
        std::ofstream out(file);
        for (const auto& f : fields) out << "F " << f.name << ' ' << f.type << ' ' << f.length << ' ' << f.decimals << '\n';
        for (const auto& [deleted, row] : rows) {
            out << "R " << (deleted ? 1 : 0) << '\n';
            for (const auto& [name, value] : row) {
                std::string v = value;
                // Only character fields are converted: "ä" is C3 A4 in UTF-8 but is listed as e4.
                // Other types, memos included, keep their bytes.
                for (const auto& f : fields)
                    if (f.name == name && f.type == 'C') v = text::Utf8ToCp1252(v);
                out << "V " << name << ' ' << Hex(v) << '\n';
            }
        }
    }
    // Both readers agree with the listing (each skipped when not installed).
    void ExpectReadersAgree(const std::string& dbf, const std::vector<dbase::DbFieldDef>& fields,
                            const std::vector<std::pair<bool, Row>>& rows) {
        const std::string listing = Path("expected.txt");
        WriteListing(listing, fields, rows);
        std::string out;
        if (HaveDbfread()) {
            // EXPECT rather than ASSERT, so the second reader still runs when the first disagrees.
            EXPECT_EQ(Run("/usr/bin/python3 " + Quote(Scripts() + "/check_dbfread.py") + " " + Quote(dbf) + " " +
                              Quote(listing),
                          &out),
                      0)
                << dbf << ": " << out;
        }
        if (HavePerlXBase()) {
            EXPECT_EQ(Run("perl " + Quote(Scripts() + "/check_xbase.pl") + " " + Quote(dbf) + " " + Quote(listing), &out),
                      0)
                << dbf << ": " << out;
        }
    }

    int splashes = 0;
    std::vector<int> quits;

private:
    std::unique_ptr<CDatenbank> m_db;
};

}  // namespace kestrel::test
