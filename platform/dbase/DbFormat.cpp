/*
 * Turns the first bytes of a table file into a checked DbfHeader, checks the field list for a new
 * table and lays out that table's header. Parser and builder use the same byte positions, so what
 * one writes the other reads. Errors come back as DbError numbers with a text in why, and the
 * parsed header is complete only when the result is 0.
 */
#include "platform/dbase/DbFormat.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/DbNumber.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <cstring>
#include <ctime>

namespace kestrel::dbase::detail {

namespace {

bool KnownVersion(std::uint8_t v) {
    switch (v) {
        case 0x03: case 0x83: case 0x8B: case 0xCB: case 0x43: case 0x63: case 0xF5: case 0x04:
        case 0x05: case 0x7B: case 0xFB:
            return true;
        default:
            return false;
    }
}

bool KnownType(char t) {
    switch (t) {
        case 'C': case 'N': case 'F': case 'L': case 'D': case 'M':
            return true;
        default:
            return false;
    }
}

}  // namespace

int ParseDbfHeader(const std::uint8_t* data, std::size_t size, DbfHeader& out, std::string& why) {
    if (size < kDbfHeaderSize) {
        why = "Kopf zu kurz";
        return static_cast<int>(DbError::Data);
    }
    // The raw bytes are kept beside the decoded values, so those not interpreted here remain
    // available.
    std::memcpy(out.raw.data(), data, kDbfHeaderSize);
    out.version = data[0];
    out.recordCount = ReadU32(data + 4);
    out.headerLength = ReadU16(data + 8);
    out.recordLength = ReadU16(data + 10);
    out.hasProductionIndex = data[28] == 1;
    out.fields.clear();
    if (!KnownVersion(out.version)) {
        why = text::Format("unbekannte Version 0x%02X", out.version);
        return static_cast<int>(DbError::Data);
    }
    // The least possible is 32 + 32 + 1 = 65 bytes: header, one descriptor and the end mark. The
    // second test keeps the loop below inside data.
    if (out.headerLength < kDbfHeaderSize + kDbfDescriptorSize + 1 || out.headerLength > size) {
        why = "falsche Kopflänge";
        return static_cast<int>(DbError::Data);
    }
    if (out.recordLength < 2) {
        why = "falsche Satzlänge";
        return static_cast<int>(DbError::RecordLength);
    }
    std::size_t pos = kDbfHeaderSize;
    // Byte 0 of a record is its deletion flag, so the first field starts at 1.
    std::size_t offset = 1;
    bool terminated = false;
    while (pos < out.headerLength) {
        if (data[pos] == 0x0D) {
            terminated = true;
            break;
        }
        // A descriptor that would reach past the header leaves terminated false, which is reported
        // after the loop.
        if (pos + kDbfDescriptorSize > out.headerLength) break;
        const std::uint8_t* d = data + pos;
        std::size_t nameLen = 0;
        while (nameLen < 11 && d[nameLen] != 0) ++nameLen;
        DbFieldInfo f;
        f.name = text::Cp1252ToUtf8(
            std::string_view(reinterpret_cast<const char*>(d), nameLen));
        while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
        f.type = static_cast<char>(d[11]);
        // Lower-case type letters are accepted and stored as capitals, since KnownType knows only
        // those.
        if (f.type >= 'a' && f.type <= 'z') f.type = static_cast<char>(f.type - 32);
        f.length = d[16];
        f.decimals = d[17];
        f.offset = offset;
        if (f.name.empty() || !KnownType(f.type) || f.length == 0) {
            why = text::Format("Feld %d fehlerhaft", static_cast<int>(out.fields.size() + 1));
            return static_cast<int>(DbError::Data);
        }
        offset += static_cast<std::size_t>(f.length);
        out.fields.push_back(std::move(f));
        pos += kDbfDescriptorSize;
    }
    if (!terminated || out.fields.empty()) {
        why = "Feldbeschreibungen ohne Abschluss";
        return static_cast<int>(DbError::Data);
    }
    // Fields of widths 20, 8 and 8 give 1 + 20 + 8 + 8 = 37, which must equal the stored record
    // length; otherwise field offsets could point outside the record.
    if (offset != out.recordLength) {
        why = "Satzlänge passt nicht zu den Feldern";
        return static_cast<int>(DbError::RecordLength);
    }
    return 0;
}

int CheckFieldDefs(const std::vector<DbFieldDef>& fields, std::string& why) {
    if (fields.empty()) {
        why = "keine Felder";
        return static_cast<int>(DbError::FieldType);
    }
    std::size_t total = 1;
    for (const DbFieldDef& f : fields) {
        const char t = f.type;
        // Ten characters leave a zero byte in the 11-byte name slot.
        bool ok = !f.name.empty() && f.name.size() <= 10 && KnownType(t);
        for (const char c : f.name) {
            const bool nameChar = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                  (c >= '0' && c <= '9') || c == '_';
            ok = ok && nameChar;
        }
        if (ok) {
            switch (t) {
                case 'C': ok = f.length >= 1 && f.length <= 254 && f.decimals == 0; break;
                case 'N':
                case 'F':
                    // Decimals need room for the point and a digit before it: a width of 8 allows
                    // up to 6. With 0 decimals the subtraction is skipped, so a width of 1 passes.
                    ok = f.length >= 1 && f.length <= 20 && f.decimals >= 0 &&
                         (f.decimals == 0 || f.decimals <= f.length - 2);
                    break;
                case 'L': ok = f.length == 1; break;
                case 'D': ok = f.length == 8; break;
                case 'M': ok = f.length == 10; break;
                default: ok = false;
            }
        }
        if (!ok) {
            why = text::Format("Feld %s %c %d %d", f.name, t, f.length, f.decimals);
            return static_cast<int>(DbError::FieldType);
        }
        total += static_cast<std::size_t>(f.length);
    }
    // The header stores the record length in 16 bits.
    if (total > 65535) {
        why = "Satz zu lang";
        return static_cast<int>(DbError::RecordLength);
    }
    return 0;
}

void TodayBytes(std::uint8_t out[3]) {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    // tm_year already counts from 1900, as the header does, while tm_mon starts at 0 and needs the
    // added 1.
    out[0] = static_cast<std::uint8_t>(tm.tm_year);
    out[1] = static_cast<std::uint8_t>(tm.tm_mon + 1);
    out[2] = static_cast<std::uint8_t>(tm.tm_mday);
}

std::vector<std::uint8_t> BuildDbfHeader(const std::vector<DbFieldDef>& fields,
                                         const std::vector<bool>& taggedFields, bool withIndex) {
    bool hasMemo = false;
    std::size_t recordLength = 1;
    for (const DbFieldDef& f : fields) {
        hasMemo = hasMemo || f.type == 'M';
        recordLength += static_cast<std::size_t>(f.length);
    }
    // Three fields give 32 + 96 + 1 = 129 bytes. The lengths are narrowed to 16 bits below without
    // a test, so the field list has to pass CheckFieldDefs first.
    const std::size_t headerLength = kDbfHeaderSize + kDbfDescriptorSize * fields.size() + 1;
    std::vector<std::uint8_t> h(headerLength, 0);
    h[0] = hasMemo ? kDbfVersionMemo4 : kDbfVersionPlain;
    TodayBytes(h.data() + 1);
    WriteU32(h.data() + 4, 0);
    WriteU16(h.data() + 8, static_cast<std::uint32_t>(headerLength));
    WriteU16(h.data() + 10, static_cast<std::uint32_t>(recordLength));
    h[28] = withIndex ? 1 : 0;
    h[29] = kLanguageWindowsAnsi;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::uint8_t* d = h.data() + kDbfHeaderSize + kDbfDescriptorSize * i;
        const std::string name = text::ToUpper(fields[i].name);
        // The buffer starts out zeroed, so a name cut at 10 bytes is still ended by a zero.
        std::memcpy(d, name.data(), std::min<std::size_t>(name.size(), 10));
        d[11] = static_cast<std::uint8_t>(fields[i].type == 'F' ? 'F' : fields[i].type);
        d[16] = static_cast<std::uint8_t>(fields[i].length);
        d[17] = static_cast<std::uint8_t>(fields[i].decimals);
        // taggedFields may be shorter than fields; what it does not cover counts as untagged.
        d[31] = (i < taggedFields.size() && taggedFields[i]) ? 1 : 0;
    }
    // ParseDbfHeader stops at this mark and reports a header without it as damaged.
    h[headerLength - 1] = 0x0D;
    return h;
}

}  // namespace kestrel::dbase::detail
