#pragma once
// A CSV source of a master table, read strictly: UTF-8 without byte-order
// mark, LF line ends, comma-separated, RFC 4180 quoting (fields holding a
// comma, a quote or a line break are quoted, quotes doubled). Anything else
// is refused with the file and line, so that a damaged source never becomes
// a table with shifted or cut values.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::mktables {

// Every fault of the sources or of the writing, with a text for the build log.
class MkTablesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CsvRecord {
    std::size_t line = 0;             // line of the file where the record begins
    std::vector<std::string> values;  // UTF-8
};

struct CsvTable {
    std::vector<std::string> header;  // the first record
    std::vector<CsvRecord> records;   // the records after it, in file order
};

// Parses the bytes of a file; name is used in the messages.
CsvTable ParseCsv(std::string_view bytes, std::string_view name);
// Reads and parses a file.
CsvTable ReadCsv(const std::filesystem::path& file);

}  // namespace kestrel::mktables
