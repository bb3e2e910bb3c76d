/*
 * Turns short C++ lists into two dBASE files that a test can open as its database. SaugerTabellen
 * converts each struct into a map from field name to text, and SchreibeTabelle writes one file
 * from such maps. Call it before the CDatenbank opens the folder, since the old files are deleted
 * first.
 */
#pragma once
// Small fan tables in a data folder: the manufacturers (HERSTELL) and the
// fans (SAUGER), written over whatever the folder held. A fan's curve is a
// constant pressure d (A = B = C = 0), so what it delivers is d * rho / 1.2.
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kestrel::test {

struct Hersteller {
    const char* name;
    int hnr;
    int vonwas;  // 3 fans
};

struct Rauchsauger {
    const char* bezeichnung;
    int hnr;
    double volmax;
    // At 0.9 kg/m3 a d of 300 delivers 300 * 0.9 / 1.2 = 225 Pa.
    double d;
    int einsatz = 15;
};

inline void SchreibeTabelle(const std::filesystem::path& dir, const char* name, TableId id,
                            const std::vector<std::map<std::string, std::string>>& records) {
    // Both spellings are removed because a case-sensitive file system would keep the other one
    // beside the new table.
    for (const char* ext : {".DBF", ".MDX", ".DBT", ".dbf", ".mdx", ".dbt"})
        std::filesystem::remove(dir / (std::string(name) + ext));
    const TableSchema& schema = GetTableSchema(id);
    dbase::DbEnvironment env;
    env.settings().safety = false;
    auto table = dbase::DbTable::Create(env, (dir / (std::string(name) + ".DBF")).string(), schema.fields, schema.tags);
    ASSERT_TRUE(table) << name;
    for (const auto& record : records) {
        ASSERT_EQ(table->appendBlank(), dbase::DbStatus::Ok);
        // Fields the map does not name stay as appendBlank left them.
        for (const auto& [field, value] : record) ASSERT_EQ(table->field(field)->assign(value), 0) << field;
    }
    ASSERT_EQ(table->close(), 0);
}

inline void SaugerTabellen(const std::filesystem::path& dir, const std::vector<Hersteller>& hersteller,
                           const std::vector<Rauchsauger>& sauger) {
    std::vector<std::map<std::string, std::string>> h, s;
    for (const Hersteller& x : hersteller)
        h.push_back({{"HERSTELLER", x.name}, {"HNR", text::Format("%d", x.hnr)},
                     {"VONWAS", text::Format("%d", x.vonwas)}});
    // HERSTELLER holds the manufacturer's number here, but its name in HERSTELL; hnr must match in
    // both lists.
    for (const Rauchsauger& x : sauger)
        s.push_back({{"BEZEICHNUN", x.bezeichnung}, {"HERSTELLER", text::Format("%d", x.hnr)},
                     {"VOLMIN", "0"}, {"VOLMAX", text::Format("%g", x.volmax)}, {"A", "0"}, {"B", "0"},
                     {"C", "0"}, {"D", text::Format("%g", x.d)}, {"EINSATZ", text::Format("%d", x.einsatz)},
                     {"LAND", "D"}});
    // A failed ASSERT leaves only SchreibeTabelle, so SAUGER is still written after an error here.
    SchreibeTabelle(dir, "HERSTELL", TableId::Herstell, h);
    SchreibeTabelle(dir, "SAUGER", TableId::Sauger, s);
}

}  // namespace kestrel::test
