#pragma once
// The stored remarks texts of BEMERKUN as the remarks editor and its two
// small dialogs use them: the fixed-pitch list entries that carry their
// record number, the search for a match code, storing a remark and taking
// the text of the current record. No windows: the dialogs are thin over it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CBemerkunTable;

// "%s %s%s%d": the match code without trailing blanks, padded to 20
// characters; the first 50 characters of the remark (line breaks and tabs
// shown as blanks); 30 blanks; the record number.
std::string BemerkungEintrag(std::string_view match, std::string_view bemerkung, std::uint32_t recno);
// The record number after the entry's last blank; none without a blank or a number there.
std::optional<std::uint32_t> EintragSatz(std::string_view entry);
// One entry per record, in table order (deleted ones left out).
std::vector<std::string> BemerkungEintraege(CBemerkunTable& table);

// The first record whose MATCH, blanks removed at both ends, equals code
// exactly (letters in the same case); it becomes current.
std::optional<std::uint32_t> FindeMatchcode(CBemerkunTable& table, std::string_view code);
// Appends a record: MATCH the code, BEMERKUNG the plain text (flushed), then
// RTFBEMERK the formatted text (flushed again). False, and nothing written,
// when the table takes no new record.
bool SpeichereBemerkung(CBemerkunTable& table, std::string_view match, std::string_view text, std::string_view rtf);
// Marks the record deleted; it leaves the file with the next pack.
bool LoescheBemerkung(CBemerkunTable& table, std::uint32_t recno);
// Removes the deleted records from the file.
void PackeBemerkungen(CBemerkunTable& table);
// What a chosen record gives the editor: RTFBEMERK, or BEMERKUNG when that is empty.
std::string BemerkungText(CBemerkunTable& table, std::uint32_t recno);

}  // namespace kestrel
