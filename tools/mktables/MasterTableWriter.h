#pragma once
// Turns the CSV source of one master table into its dBase files, and a folder
// of sources into a complete program folder.
//
// The field lists and tags come from foundation/tables/TableSchemas.h, the one
// description of the tables' formats. A value is written only when it fits its
// field exactly: a text that Windows-1252 cannot hold or that is wider than
// its field, a number with more decimals than the field, or a logical other
// than T, F or empty is refused instead of being cut or rounded.

#include "foundation/tables/TableSchemas.h"
#include "tools/mktables/CsvTable.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::mktables {

// The text to store for a CSV value of a field (UTF-8; memo line breaks
// become CR LF), after checking that it fits; throws MkTablesError otherwise.
std::string FieldText(const dbase::DbFieldDef& field, std::string_view value);

// Creates the table at path (without extension) from the schema and appends
// the records of the source in order; the source's header must be the field
// list. Existing files of that name are refused (write into a fresh folder).
// Returns the number of records written.
std::size_t WriteMasterTable(const TableSchema& schema, const CsvTable& source, const std::filesystem::path& path,
                             std::string_view sourceName);

struct BuildOptions {
    std::filesystem::path tables;               // holds <TABLE>.csv for every master table
    std::filesystem::path out;                  // the program folder to fill
    std::vector<std::filesystem::path> copies;  // files copied into it as they are
};

struct BuildResult {
    int tables = 0;
    std::size_t records = 0;
};

// Writes every table and copy into a fresh folder beside out, then moves the
// files into out, replacing those of the same names. A fault in the sources
// or while writing leaves out as it was.
BuildResult BuildProgramFolder(const BuildOptions& options);

}  // namespace kestrel::mktables
