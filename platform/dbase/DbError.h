#pragma once
// Result and error codes of the table library.
//
// Movement and seek operations answer with a DbStatus; anything that went
// wrong also leaves a negative DbError in the environment (DbEnvironment::
// errorCode), where the caller reads it as the library's "error code". The
// numbers follow the groups the program's table code expects (for example
// -970 for an operation on a table that is not open), so that codes quoted by
// upper layers keep their meaning.

#include <string>
#include <string_view>

namespace kestrel::dbase {

enum class DbStatus : int {
    Ok = 0,        // done; a seek found its key
    After = 2,     // a seek did not find its key and stands on the next greater one
    Eof = 3,       // past the last record (of the table, the tag or the query)
    Bof = 4,       // before the first record
    NoRecord = 5,  // go to a record number that the table does not have
    Error = -1,    // failed: see the environment's error code
};

enum class DbError : int {
    None = 0,
    Close = -10,
    Create = -20,         // file exists (safety on) or cannot be created
    Lock = -50,           // another program holds the table
    Open = -60,           // file missing or not readable
    Read = -70,
    Remove = -80,
    Rename = -90,
    Write = -120,
    Data = -200,          // damaged or truncated table file
    FieldName = -210,     // no field of that name
    FieldType = -220,     // operation does not fit the field's type
    FieldValue = -225,    // value does not fit the field (width, encoding)
    RecordLength = -230,
    Memo = -240,          // damaged memo file or memo pointer past its end
    IndexEntry = -300,    // damaged index (bad page, broken node)
    Index = -310,         // index missing or not readable
    TagName = -330,       // no tag of that name
    Unique = -340,
    TagInfo = -350,       // bad tag description
    Expression = -400,    // expression does not parse
    ExpressionType = -460,// operand types do not fit
    Parameter = -930,     // bad argument
    ReadOnly = -940,      // write to a table opened for reading only
    NotOpen = -970,       // operation on a table or index that is not open
};

// What the error-report callback receives. The caption is the one the program
// shows for table errors; the texts are German, as the program's own.
struct DbErrorReport {
    int code = 0;
    std::string caption;      // "CODEBASE FEHLER"
    std::string description;  // what went wrong, from the code
    std::string detail;       // file, field, tag or expression concerned
};

inline constexpr std::string_view kErrorCaption = "CODEBASE FEHLER";

// German description of a code (also of codes not listed above).
std::string DescribeError(int code);

}  // namespace kestrel::dbase
