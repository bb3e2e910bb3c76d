#pragma once
// The seventeen master tables: file names, folders, field lists and tag lists.
//
// These lists are the one description of the tables' formats. A table is
// created from them when it is missing, its production index is rebuilt from
// them when it is missing or damaged, the structure check compares installed
// tables against them, and the build tool that writes the shipped tables from
// data/tables/*.csv takes its layouts from here as well.

#include "platform/dbase/DbSchema.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// In the order of the database manager's table slots.
enum class TableId : int {
    Bauart,
    Material,
    MatKennw,
    Herstell,
    WaermeDB,
    Querschn,
    Adresse,
    Bemerkun,
    InfoDb,
    Sonst,
    PlzOrt,
    Sauger,
    ZetaZub,
    KtrPict,
    Variante,
    Brst,
    KtrAnwender,
};
inline constexpr int kTableCount = 17;

// Where a table's file lies (see TablePath).
enum class TableFolder {
    CombinedB,      // GetTablePath with key letter "B" (honours "Global"/"WithDBPfad")
    LetterB,        // data folder of key letter "B"
    LetterM,
    LetterH,
    LetterW,
    LetterP,
    Plain,          // the plain data folder
    GlobalPlain,    // "Global"/"GlobalDBPfad", default the plain data folder
    GlobalLetterA,  // "Global"/"GlobalDBPfad", default the data folder of "A"
};

struct TableSchema {
    TableId id;
    std::string_view fileName;  // without extension, as the file is created
    TableFolder folder;
    std::vector<dbase::DbFieldDef> fields;
    std::vector<dbase::DbTagDef> tags;  // empty: the table has no production index

    // One deletion-flag byte plus the field widths.
    int RecordLength() const;
    const dbase::DbFieldDef* Field(std::string_view name) const;
};

const TableSchema& GetTableSchema(TableId id);
// All seventeen, in slot order.
std::span<const TableSchema> AllTableSchemas();
// By file name, without regard to case; null when none.
const TableSchema* FindTableSchema(std::string_view fileName);

// The path of the table's data file without extension, from the profile's
// folder settings of this moment. The structure check and the open use the
// same path, so the file that is checked is the file that is opened.
std::string TablePath(TableId id);

}  // namespace kestrel
