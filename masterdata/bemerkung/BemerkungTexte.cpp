/*
 * Turns stored remarks into list entries and back, and writes, deletes and reads them through the
 * table object's current record. An entry ends with its record number, so a sorted list still
 * leads back to the right record. Deleting takes two steps: a record is first only marked, and the
 * numbers of the others hold until the table is packed.
 */
#include "masterdata/bemerkung/BemerkungTexte.h"

#include "foundation/tables/TextTables.h"
#include "platform/dbase/DbTable.h"

#include <charconv>

namespace kestrel {

namespace {

// The first n characters of a UTF-8 text.
std::string ErsteZeichen(std::string_view utf8, std::size_t n) {
    // Bytes of the form 10xxxxxx continue a character and are not counted; the loop stops at the
    // first byte of character n + 1, so no character is cut in half. With n = 2, "aäb" (four
    // bytes) stops at index 3 and gives "aä".
    std::size_t chars = 0, i = 0;
    for (; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && chars++ == n) break;
    }
    return std::string(utf8.substr(0, i));
}

std::string_view Getrimmt(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::string BemerkungEintrag(std::string_view match, std::string_view bemerkung, std::uint32_t recno) {
    while (!match.empty() && match.back() == ' ') match.remove_suffix(1);
    std::string text = ErsteZeichen(bemerkung, 50);
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    // The number holds no blank, so the entry's last blank stands right before it, whatever blanks
    // the two texts contain; EintragSatz relies on that.
    return PadToWidth(ErsteZeichen(match, 20), 20) + " " + text + std::string(30, ' ') + std::to_string(recno);
}

std::optional<std::uint32_t> EintragSatz(std::string_view entry) {
    const std::size_t blank = entry.find_last_of(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::string_view zahl = entry.substr(blank + 1);
    std::uint32_t recno = 0;
    const auto [end, ec] = std::from_chars(zahl.data(), zahl.data() + zahl.size(), recno);
    // The whole rest must be a number: "12a" stops early and a value above 4294967295 sets the
    // error code, and both give none.
    if (ec != std::errc() || end != zahl.data() + zahl.size() || zahl.empty()) return std::nullopt;
    return recno;
}

std::vector<std::string> BemerkungEintraege(CBemerkunTable& table) {
    std::vector<std::string> out;
    // The walk moves the table's current record, so a caller that needs a certain record must go
    // to it again.
    for (dbase::DbStatus st = table.Top(); st == dbase::DbStatus::Ok && !table.Eof(); st = table.Skip())
        out.push_back(BemerkungEintrag(FieldText(table.MATCH), FieldText(table.BEMERKUNG), table.RecordNumber()));
    return out;
}

std::optional<std::uint32_t> FindeMatchcode(CBemerkunTable& table, std::string_view code) {
    const std::uint32_t count = table.RecordCount();
    for (std::uint32_t r = 1; r <= count; ++r) {
        // Unreachable and deleted records are passed over, so a code whose remark is only marked
        // deleted counts as free.
        if (table.Go(r) != dbase::DbStatus::Ok) continue;
        if (dbase::DbTable* t = table.Table(); t && t->deleted()) continue;
        if (Getrimmt(FieldText(table.MATCH)) == code) return r;
    }
    return std::nullopt;
}

bool SpeichereBemerkung(CBemerkunTable& table, std::string_view match, std::string_view text, std::string_view rtf) {
    dbase::DbTable* t = table.Table();
    if (!t || t->appendBlank() != dbase::DbStatus::Ok) return false;
    FieldAssign(table.MATCH, match);
    FieldAssign(table.BEMERKUNG, text);
    table.Flush();
    FieldAssign(table.RTFBEMERK, rtf);
    table.Flush();
    return true;
}

bool LoescheBemerkung(CBemerkunTable& table, std::uint32_t recno) {
    dbase::DbTable* t = table.Table();
    if (!t || table.Go(recno) != dbase::DbStatus::Ok) return false;
    return t->deleteRecord() == 0 && table.Flush() == 0;
}

void PackeBemerkungen(CBemerkunTable& table) {
    if (dbase::DbTable* t = table.Table()) t->pack();
}

std::string BemerkungText(CBemerkunTable& table, std::uint32_t recno) {
    // A record that cannot be reached gives the same empty text as one with both fields empty.
    if (table.Go(recno) != dbase::DbStatus::Ok) return {};
    std::string rtf = FieldText(table.RTFBEMERK);
    return rtf.empty() ? FieldText(table.BEMERKUNG) : rtf;
}

}  // namespace kestrel
