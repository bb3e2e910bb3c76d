#pragma once
// The private-profile functions on INI files, as the program's Windows
// original used them.
//
// - Sections and keys match without regard to case (umlauts included); the
//   first entry of a key wins, also over later sections of the same name.
// - Lines whose first non-blank character is ";" are comments.
// - Reading removes blanks around the value and one pair of enclosing quotes.
// - A missing file, section or key gives the default; nothing is reported.
// - Writing replaces or adds one entry and keeps every other line, comment and
//   the order of the file; the file is written as a new file that then replaces
//   the old one. A file keeps its encoding (UTF-8, or Windows-1252 when it was
//   not valid UTF-8; a file of plain ASCII counts as UTF-8); a new file is
//   UTF-8 with LF line ends. Writers of one folder lock it against each other.
// - Parsed files are cached by path and re-read when size, time stamp or
//   inode change.
// - Relative file names are resolved against the program folder.
// All texts above this layer are UTF-8.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::profile {

// Windows reads through a buffer of 1023 characters with its terminator.
inline constexpr std::size_t kMaxValueLength = 1022;

std::string ReadString(std::string_view file, std::string_view section, std::string_view key,
                       std::string_view defaultValue = {}, std::size_t maxLength = kMaxValueLength);

// Leading blanks, sign and digits as Windows reads them; the default when the
// key is missing or its value empty, 0 when the value does not begin with a number.
int ReadInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue);

// A comma in the text counts as the decimal point; the default when the key is
// missing, 0.0 when the value does not begin with a number.
double ReadDouble(std::string_view file, std::string_view section, std::string_view key,
                  double defaultValue);

// Writes one entry; no value deletes the key. Returns false when the file
// cannot be written (or the text cannot be stored in the file's encoding, or a
// Windows-1252 file would afterwards read as UTF-8), and
// for a text that would change the file's structure: a line break or NUL
// anywhere, invalid UTF-8, an empty section or key, "]" in a section, "=" in a
// key or a key that begins with ";" or "[". The file is then left untouched,
// as is a file that nobody may write (no write permission bit), which the
// Windows functions refuse as read-only.
// A key that is missing goes to the end of its section (before the blank lines
// that end it), a missing section to the end of the file after a blank line;
// new lines take the line end the file uses (LF in a new file).
bool WriteString(std::string_view file, std::string_view section, std::string_view key,
                 std::optional<std::string_view> value);
bool WriteInt(std::string_view file, std::string_view section, std::string_view key, int value);
// Several entries of one section in one replacement of the file, in their
// order, each as WriteString writes it: either all are written or, when one
// is refused or the file cannot be written, none.
struct ProfileEntry {
    std::string key;
    std::optional<std::string> value;
};
bool WriteStrings(std::string_view file, std::string_view section, const std::vector<ProfileEntry>& entries);
bool DeleteSection(std::string_view file, std::string_view section);

std::vector<std::string> SectionNames(std::string_view file);
std::vector<std::string> KeyNames(std::string_view file, std::string_view section);

// Writes bytes as a new file beside path (a name of its own, created
// exclusively, synced) and renames it over path; the file keeps its access
// mode. False leaves path as it was. Every writer of a whole text file uses it.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

// While one lives, a file read once is not asked again whether it changed:
// later reads take its contents as they were then (writes still check, and
// what they write is read back). A calculation reads its settings by the
// hundred; a run is short, and its settings hold for all of it. They nest.
class Momentaufnahme {
public:
    Momentaufnahme();
    ~Momentaufnahme();
    Momentaufnahme(const Momentaufnahme&) = delete;
    Momentaufnahme& operator=(const Momentaufnahme&) = delete;
};

// The parsed contents of a file as a read would see them now, null when the
// file is missing or unreadable: while the same contents come back, every read
// of the file answers as before.
std::shared_ptr<const void> Contents(std::string_view file);

// Drops cached file contents (files are re-read when their time stamp or size
// changes; this is for tests that rewrite a file within one second).
void ForgetCachedFiles();

}  // namespace kestrel::profile
