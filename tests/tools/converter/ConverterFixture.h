/*
 * Builds and reads back the dBase tables the converter tests work on. WriteOldTable creates
 * ADRESSE from plain rows, the code under test turns its contact texts into APADR, and
 * ReadContacts returns that table as comparable values. Snapshot takes a folder's contents, so
 * that two of them show whether a run changed anything. FakeWindow stands in for the real window
 * and keeps what it is told.
 */
#pragma once
// A trade-edition database folder with an old-layout address table, and a
// window that records what the converter shows.
#include "platform/dbase/DbTable.h"
#include "tests/platform/dbase/TempDir.h"
#include "tools/converter/AddressLayouts.h"
#include "tools/converter/PramtolinRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestrel::pramtolin::testing {

struct OldAddress {
    std::string kundennr, name1, ansprech, bemerkung;
    int pool = 0;
};

// A failed ASSERT leaves only this function, so the calling test goes on. The layout parameter
// lets the same rows be written in the new layout too.
inline void WriteOldTable(const std::string& folder, const std::vector<OldAddress>& rows,
                          const std::vector<dbase::DbFieldDef>& layout = OldAddressLayout()) {
    dbase::DbEnvironment env;
    auto table = dbase::DbTable::Create(env, folder + "/ADRESSE", layout, AddressTags());
    ASSERT_TRUE(table) << env.errorCode();
    for (const auto& row : rows) {
        ASSERT_EQ(table->startAppend(), 0);
        table->field("KUNDENNR")->assign(row.kundennr);
        table->field("MATCH")->assign("M" + row.kundennr);
        table->field("NAME1")->assign(row.name1);
        table->field("ORT")->assign("Köln");
        table->field("POOL")->assignLong(row.pool);
        table->field("BEMERKUNG")->assign(row.bemerkung);
        // A layout without ANSPRECH is allowed; the row's contact text is then left out.
        if (table->hasField("ANSPRECH")) table->field("ANSPRECH")->assign(row.ansprech);
        ASSERT_EQ(table->append(), dbase::DbStatus::Ok);
    }
    ASSERT_EQ(table->close(), 0);
}

struct Contact {
    std::string kundennr, id, name, anrede, tel;
    long aktiv = -1;
    bool operator==(const Contact&) const = default;
};

// Records come in the order of top and skip with no tag selected; a table that cannot be opened
// gives an empty list.
inline std::vector<Contact> ReadContacts(const std::string& folder) {
    dbase::DbEnvironment env;
    auto table = dbase::DbTable::Open(env, folder + "/APADR");
    std::vector<Contact> out;
    if (!table) return out;
    for (auto s = table->top(); s == dbase::DbStatus::Ok; s = table->skip()) {
        // Cuts the padding at the end and keeps leading blanks. For a text of blanks only,
        // find_last_not_of returns npos, npos + 1 wraps to 0 and the whole text goes.
        auto trim = [](std::string t) { t.erase(t.find_last_not_of(' ') + 1); return t; };
        out.push_back({trim(table->field("KUNDENNR")->text()), trim(table->field("ID")->text()),
                       trim(table->field("NAME")->text()), trim(table->field("ANREDE")->text()),
                       trim(table->field("TEL")->text()), table->field("AKTIV")->asLong()});
    }
    return out;
}

// Name → bytes of every file in a folder.
inline std::map<std::string, std::vector<unsigned char>> Snapshot(const std::string& folder) {
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A subfolder is kept as a name with no bytes, so its appearing or vanishing still shows.
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? dbase::testing::ReadBytes(entry.path().string()) : std::vector<unsigned char>{};
    }
    return files;
}

class FakeWindow : public IPramtolinWindow {
public:
    void SetFieldPos(int pos) override { fieldPos = pos; }
    void SetRecordRange(int total) override { range = total; }
    void SetRecordPos(int done) override { recordPos = done; }
    void SetCounter(const std::string& text) override { counters.push_back(text); }
    void SetMessageText(const std::string& text) override { message = text; }
    void EnableButton(bool enable) override { buttonEnabled = enable; }
    void ShowWaitCursor(bool) override {}
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void RequestExit() override { ++exits; }

    // -1 marks a position or range that has not been set yet.
    int fieldPos = -1, range = -1, recordPos = -1, exits = 0;
    bool buttonEnabled = true;
    std::string message;
    std::vector<std::string> counters, errors;
};

}  // namespace kestrel::pramtolin::testing
