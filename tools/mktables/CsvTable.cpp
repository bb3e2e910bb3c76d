/*
 * Splits CSV bytes into a header and records in one pass, throwing MkTablesError at the first
 * departure from the strict format. ReadCsv loads a file whole and hands it to ParseCsv, which
 * tracks the current line so that each record and message can name its place. The number of values
 * per record is not compared with the header here; that is left to the user of the table.
 */
#include "tools/mktables/CsvTable.h"

#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <fstream>
#include <iterator>

namespace kestrel::mktables {
namespace {

[[noreturn]] void Fail(std::string_view name, std::size_t line, std::string_view what) {
    throw MkTablesError(text::Format("%s line %u: %s", name, static_cast<unsigned>(line), what));
}

}  // namespace

CsvTable ParseCsv(std::string_view bytes, std::string_view name) {
    if (bytes.starts_with("\xEF\xBB\xBF")) Fail(name, 1, "byte-order mark (the sources are UTF-8 without one)");
    // Valid UTF-8 is what allows the byte-wise scan below: a comma, quote or LF byte can then
    // never be part of a longer character.
    if (!text::IsValidUtf8(bytes)) Fail(name, 1, "not valid UTF-8");

    std::vector<CsvRecord> all;
    std::size_t line = 1;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    // A final LF starts no further record, but a blank line in between gives a record with one
    // empty value.
    while (i < n) {
        CsvRecord record;
        record.line = line;
        // One record: fields up to an unquoted LF or the end of the file.
        for (;;) {
            std::string field;
            if (i < n && bytes[i] == '"') {
                // line moves on with every LF inside the quotes, so the start is kept to report a
                // missing closing quote where the field opened.
                const std::size_t startLine = line;
                ++i;
                for (;;) {
                    if (i >= n) Fail(name, startLine, "quoted field without its closing quote");
                    const char c = bytes[i++];
                    if (c == '"') {
                        // Two quotes stand for one and the field goes on: "a""b" yields a"b. A
                        // single quote ends it.
                        if (i < n && bytes[i] == '"') {
                            field += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    if (c == '\r') Fail(name, line, "carriage return (the sources use LF line ends)");
                    if (c == '\n') ++line;
                    field += c;
                }
                if (i < n && bytes[i] != ',' && bytes[i] != '\n')
                    Fail(name, line, "text after the closing quote of a field");
            } else {
                while (i < n && bytes[i] != ',' && bytes[i] != '\n') {
                    const char c = bytes[i++];
                    if (c == '"') Fail(name, line, "quote inside an unquoted field");
                    if (c == '\r') Fail(name, line, "carriage return (the sources use LF line ends)");
                    field += c;
                }
            }
            record.values.push_back(std::move(field));
            // The comma promises another field, even at the end of the input: "a," yields "a" and
            // an empty value.
            if (i < n && bytes[i] == ',') {
                ++i;
                continue;
            }
            if (i < n) {  // LF
                ++i;
                ++line;
            }
            break;
        }
        all.push_back(std::move(record));
    }

    if (all.empty()) Fail(name, 1, "empty file (the first line names the fields)");
    CsvTable table;
    table.header = std::move(all.front().values);
    all.erase(all.begin());
    table.records = std::move(all);
    return table;
}

CsvTable ReadCsv(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw MkTablesError(text::Format("%s: cannot be read", file.string()));
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw MkTablesError(text::Format("%s: read error", file.string()));
    return ParseCsv(bytes, file.filename().string());
}

}  // namespace kestrel::mktables
