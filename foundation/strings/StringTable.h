#pragma once
// The program's texts by number.
//
// Messages, range texts, hints and labels are looked up by their string id,
// exactly as the program has always numbered them. The built-in German table
// is BuiltInStrings.cpp (one sorted line per text). A language resource
// replaces the whole table: ids that it does not hold then give "".
//
// Language files: UTF-8 text, one entry per line, "id<TAB>text". Blank lines
// and lines beginning with "#" are skipped; a byte-order mark and CRLF line
// ends are accepted. In the text "\n", "\r", "\t" and "\\" stand for a line
// break, carriage return, tab and backslash; any other backslash sequence is
// an error. Ids are decimal, 0 to 65535, each at most once.

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel {

struct StringEntry {
    unsigned id;
    std::string_view text;
};

// The text of an id in the current table; "" when the table has none.
std::string LoadString(unsigned id);

// The program's title: the first line of string 128. The window title, the
// opening window, the message boxes and the printouts name the program by it.
std::string ProgrammTitel();

// The built-in table, sorted by id.
std::span<const StringEntry> BuiltInStrings();

// Replaces the whole table (entries in any order; a later duplicate wins).
void ReplaceStringTable(std::vector<std::pair<unsigned, std::string>> entries);
// Back to the built-in table.
void RestoreBuiltInStrings();
// Counts the changes of the table, so that texts composed from it can be kept
// until it changes.
unsigned StringTableGeneration();

class StringTableFileError : public std::runtime_error {
public:
    StringTableFileError(const std::string& what, int line) : std::runtime_error(what), m_line(line) {}
    // 1-based line of the fault; 0 when the file as a whole could not be read.
    int line() const noexcept { return m_line; }

private:
    int m_line;
};

// Parses a language file's text; throws StringTableFileError.
std::vector<std::pair<unsigned, std::string>> ParseStringTableText(std::string_view content);
// Reads a language file and makes it the table. On any error the table stays
// as it was and StringTableFileError tells the file, line and cause.
void LoadStringTableFile(const std::filesystem::path& file);
// Writes the current table in the language-file form (a template for
// translators). Throws StringTableFileError when the file cannot be written.
void WriteStringTableFile(const std::filesystem::path& file);

}  // namespace kestrel
