#pragma once
// Descriptions of a table's fields and of its index tags, as the program's
// constant lists give them and as an open table reports them.

#include <cstddef>
#include <string>

namespace kestrel::dbase {

// One field: name (at most 10 characters), type letter C N F L D M, width and
// decimals.
struct DbFieldDef {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

// One tag of the production index: name (at most 10 characters), key
// expression, filter expression (empty: none), unique, descending.
struct DbTagDef {
    std::string name;
    std::string expression;
    std::string filter;
    bool unique = false;
    bool descending = false;
};

// A field of an open table; offset counts from the record's deletion flag.
struct DbFieldInfo {
    std::string name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    std::size_t offset = 0;
};

}  // namespace kestrel::dbase
