/*
 * Looks up texts by id in a replacement table when one is set, otherwise in the built-in array,
 * and reads and writes the replacement as a language file. Both tables are searched by bisection,
 * so they must be sorted with each id once; ReplaceStringTable establishes this for entries in any
 * order. Loading runs from file to parser to ReplaceStringTable, and writing reverses the parser's
 * escapes. The table and its change counter are program-wide state without a lock.
 */
#include "foundation/strings/StringTable.h"

#include "platform/profile/Profile.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace kestrel {
namespace {

using Table = std::vector<std::pair<unsigned, std::string>>;

// The replacement table while one is loaded; the built-in array otherwise.
std::optional<Table>& replacement() {
    // The optional tells "no replacement" from an empty one: an empty replacement table still
    // hides the built-in texts.
    static std::optional<Table> table;
    return table;
}

unsigned& generation() {
    static unsigned count = 0;
    return count;
}

// The inverse of the unescaping in ParseStringTableText; a raw line break in a text would
// otherwise split its entry in two.
std::string escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

[[noreturn]] void fail(int line, const std::string& what) {
    throw StringTableFileError(line > 0 ? text::Format("line %d: %s", line, what) : what, line);
}

}  // namespace

std::string LoadString(unsigned id) {
    if (const auto& table = replacement()) {
        const auto it = std::lower_bound(table->begin(), table->end(), id,
                                         [](const auto& entry, unsigned key) { return entry.first < key; });
        // No fallback to the built-in text here, so a missing id shows as "" and not as German in
        // a foreign table.
        return (it != table->end() && it->first == id) ? it->second : std::string();
    }
    const auto builtIn = BuiltInStrings();
    const auto it = std::lower_bound(builtIn.begin(), builtIn.end(), id,
                                     [](const StringEntry& entry, unsigned key) { return entry.id < key; });
    return (it != builtIn.end() && it->id == id) ? std::string(it->text) : std::string();
}

std::string ProgrammTitel() {
    const std::string title = LoadString(128);
    // Without a line break find gives npos and substr keeps the whole text; a missing string 128
    // gives "".
    return title.substr(0, title.find('\n'));
}

void ReplaceStringTable(Table entries) {
    // Stable sort, then keep the last of equal ids.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    Table unique;
    unique.reserve(entries.size());
    for (auto& entry : entries) {
        // The stable sort keeps equal ids in input order, so overwriting lets the last one win:
        // (7,a) (3,b) (7,c) becomes (3,b) (7,c).
        if (!unique.empty() && unique.back().first == entry.first) unique.back() = std::move(entry);
        else unique.push_back(std::move(entry));
    }
    replacement() = std::move(unique);
    ++generation();
}

void RestoreBuiltInStrings() {
    replacement().reset();
    ++generation();
}

unsigned StringTableGeneration() { return generation(); }

Table ParseStringTableText(std::string_view content) {
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    if (!text::IsValidUtf8(content)) fail(0, "the file is not UTF-8 text");
    Table entries;
    // One flag for each permitted id; the range check below must come before the access by id.
    std::vector<bool> seen(65536, false);
    int lineNo = 0;
    while (!content.empty()) {
        ++lineNo;
        const std::size_t eol = content.find('\n');
        std::string_view line = content.substr(0, eol);
        // The last line may lack a line break; then the rest is used up, which ends the loop.
        content.remove_prefix(eol == std::string_view::npos ? content.size() : eol + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) fail(lineNo, "no tab between id and text");
        const std::string_view idText = line.substr(0, tab);
        // Five digits at most keep the value to 99999, so the sum below cannot overflow before the
        // range check. Leading zeros are allowed: "00040" is id 40 and clashes with "40".
        if (idText.empty() || idText.size() > 5 ||
            !std::all_of(idText.begin(), idText.end(), [](char c) { return c >= '0' && c <= '9'; }))
            fail(lineNo, "the id is not a decimal number");
        unsigned id = 0;
        for (const char c : idText) id = id * 10 + static_cast<unsigned>(c - '0');
        if (id > 65535) fail(lineNo, "the id is above 65535");
        if (seen[id]) fail(lineNo, text::Format("id %u appears twice", id));
        seen[id] = true;

        std::string value;
        // Only the first tab separates; further raw tabs belong to the text.
        const std::string_view raw = line.substr(tab + 1);
        value.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                value.push_back(raw[i]);
                continue;
            }
            // Steps onto the character after the backslash, so that in "\\n" with a doubled
            // backslash the "n" stays an ordinary letter.
            if (++i >= raw.size()) fail(lineNo, "a backslash ends the line");
            switch (raw[i]) {
            case 'n': value.push_back('\n'); break;
            case 'r': value.push_back('\r'); break;
            case 't': value.push_back('\t'); break;
            case '\\': value.push_back('\\'); break;
            default: fail(lineNo, text::Format("unknown escape \\%c", raw[i]));
            }
        }
        entries.emplace_back(id, std::move(value));
    }
    return entries;
}

void LoadStringTableFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StringTableFileError(file.string() + ": cannot be opened", 0);
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) throw StringTableFileError(file.string() + ": cannot be read", 0);
    try {
        // Parsing finishes before the table is touched, so an exception from it leaves the old
        // texts in place.
        ReplaceStringTable(ParseStringTableText(content.str()));
    } catch (const StringTableFileError& e) {
        // Puts the path in front and keeps the line number; the errors thrown above lie outside
        // the try and already carry the path.
        throw StringTableFileError(file.string() + ": " + e.what(), e.line());
    }
}

void WriteStringTableFile(const std::filesystem::path& file) {
    // Begins with "#", so the parser skips it when the file is read back.
    std::string out = "# id<TAB>text, UTF-8; \\n \\r \\t \\\\ are escapes\n";
    if (const auto& table = replacement()) {
        for (const auto& [id, text] : *table) out += std::to_string(id) + '\t' + escape(text) + '\n';
    } else {
        for (const StringEntry& entry : BuiltInStrings())
            out += std::to_string(entry.id) + '\t' + escape(entry.text) + '\n';
    }
    if (!profile::ReplaceFile(file, out)) throw StringTableFileError(file.string() + ": cannot be written", 0);
}

}  // namespace kestrel
