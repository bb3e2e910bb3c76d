#pragma once
// Tests on the shipped master data: a private copy of the program folder that
// the build made (so that opening and writing never touch the build tree),
// set as the process's program folder, and helpers on the CSV sources.

#include "foundation/tables/BrstTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TextTables.h"
#include "tests/foundation/FoundationTestEnv.h"
#include "tools/mktables/CsvTable.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace kestrel::test::data {

namespace fs = std::filesystem;

inline const fs::path kProgramDir = KESTREL_PROGRAMDIR;
inline const fs::path kDataDir = fs::path(KESTREL_SOURCE_DIR) / "data";
inline const fs::path kTablesDir = kDataDir / "tables";

// The CSV source of a table.
inline mktables::CsvTable Source(std::string_view table) {
    return mktables::ReadCsv(kTablesDir / (std::string(table) + ".csv"));
}

// The records of a source as field -> value.
inline std::vector<std::map<std::string, std::string>> SourceRows(std::string_view table) {
    const mktables::CsvTable csv = Source(table);
    std::vector<std::map<std::string, std::string>> rows;
    for (const auto& r : csv.records) {
        std::map<std::string, std::string> row;
        for (std::size_t i = 0; i < csv.header.size() && i < r.values.size(); ++i) row[csv.header[i]] = r.values[i];
        rows.push_back(std::move(row));
    }
    return rows;
}

// Runs a command; its exit code (-1 when it did not end normally), output to *output.
inline int RunCommand(const std::string& command, std::string* output = nullptr) {
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = ::pclose(p);
    if (output) *output = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

// A copy of the built program folder as the program folder of the test.
class ProgramFolderTest : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        BrennstoffDaten().Clear();
        ASSERT_TRUE(fs::is_directory(kProgramDir)) << kProgramDir << " missing: build the target programdir";
        for (const auto& entry : fs::directory_iterator(kProgramDir))
            fs::copy_file(entry.path(), dir() / entry.path().filename(), fs::copy_options::overwrite_existing);
        profile::ForgetCachedFiles();
    }
    void TearDown() override {
        m_db.reset();
        BrennstoffDaten().Clear();
        FoundationTest::TearDown();
    }

    // A manager on the copy with every table open (the address table too).
    CDatenbank& OpenDb() {
        m_db = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        m_db->OpenDatabases();
        return *m_db;
    }
    void CloseDb() { m_db.reset(); }

private:
    std::unique_ptr<CDatenbank> m_db;
};

}  // namespace kestrel::test::data
