#pragma once
// The bytes of dBase IV files, as this library reads and writes them.
//
// All numbers are little-endian. Pages of the index are 512 bytes.
//
// .DBF data file
//   0      version: 0x03 (no memo), 0x8B (dBase IV memo), 0x83 (dBase III memo)
//   1-3    date of the last update: year - 1900, month, day
//   4-7    u32 record count
//   8-9    u16 header length = 32 + 32 * fields + 1
//   10-11  u16 record length = 1 + sum of the field widths
//   12-13  reserved; kept as found when the header is rewritten (the program
//          stores its heat-generator database version there)
//   14-27  transaction, encryption, multi-user bytes: kept as found
//   28     1 when a production index (.MDX of the same name) belongs to the table
//   29     language driver; new tables get 0x57 (Windows ANSI, code page 1252)
//   30-31  reserved, kept
//   32...  one 32-byte descriptor per field: name (11 bytes, zero-padded), type
//          letter (C N F L D M), 12-15 reserved, width (16), decimals (17),
//          18-30 reserved, 31: 1 when a tag's key is exactly this field
//   then   0x0D; records follow, each a flag byte (' ' live, '*' deleted) and the
//          fields; 0x1A after the last record.
//   Fields: C left-aligned, blank-padded Windows-1252; N/F right-aligned decimal
//   text; L 'T'/'F' ('Y','y','t' read as true); D "YYYYMMDD"; M the memo's first
//   block as right-aligned decimal text, blanks for none.
//
// .DBT memo file (dBase IV), blocks of 512 bytes
//   block 0: u32 next free block at 0; 4-7 zero; 8-15 table name; 16 zero;
//            18-19 0x0102; u16 block size at 20.
//   a memo: at its first block FF FF 08 00, u32 length including these 8 bytes,
//   then the bytes, zero-padded to whole blocks. Memos that outgrow their blocks
//   move to the end of the file; the old blocks are left unused.
//   (A dBase III memo file, for version 0x83, holds the text ended by 0x1A.)
//
// .MDX production index, 1024-byte blocks of two pages
//   header, page 0: version 2 (0), creation date (1-3), table name (4-19),
//     u16 pages per block 2 (20), u16 block bytes 1024 (22), production flag 1
//     (24), 48 tag entries (25) of 32 bytes (26), u16 tags in use (28),
//     u32 pages in file (32), u32 first free page 0 (36), u32 free blocks 0 (40),
//     date of the last update (44-46).
//   tag table from byte 544, entry i at 544 + 32 i: u32 page of the tag header,
//     tag name (11 bytes), key format (0x10, | 0x08 descending, | 0x40 unique),
//     left, right and parent entry (1-based) of a binary tree of the tag names,
//     0x02, key type 'C' 'N' 'D'. Pages 0-3 hold header and table; tag
//     headers follow at page 4, one block each.
//   tag header: u32 root page, u32 pages in file, key format, key type,
//     2 reserved, u16 key length (C: width of the expression, N 12, D 8),
//     u16 keys per block = (1024 - 12) / item length, u16 1 for date keys,
//     u16 item length = key length + 4 rounded up to a multiple of 4,
//     3 reserved, unique flag 0x40 (23), key expression from byte 24 (zero
//     ended), no filter.
//   B-tree node: u32 number of keys n, u32 0, then n items of item length: a
//     u32 pointer followed by the key. In a leaf the pointer is the record
//     number and the u32 after the last item is 0; in an inner node the pointer
//     is the page of a child whose keys are all <= the item's key, and the u32
//     after the last item points to the child of the keys above it. Keys of
//     equal value are ordered by record number; a descending tag stores the
//     keys in falling order.
//   keys: C blank-padded Windows-1252; N 12-byte packed decimal (DbNumber.h);
//     D the Julian day as an 8-byte double.

#include "platform/dbase/DbSchema.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::dbase::detail {

inline constexpr std::size_t kDbfHeaderSize = 32;
inline constexpr std::size_t kDbfDescriptorSize = 32;
inline constexpr std::uint8_t kDbfVersionPlain = 0x03;
inline constexpr std::uint8_t kDbfVersionMemo4 = 0x8B;
inline constexpr std::uint8_t kDbfVersionMemo3 = 0x83;
inline constexpr std::uint8_t kLanguageWindowsAnsi = 0x57;

struct DbfHeader {
    std::array<std::uint8_t, kDbfHeaderSize> raw{};
    std::uint8_t version = 0;
    std::uint32_t recordCount = 0;
    std::uint16_t headerLength = 0;
    std::uint16_t recordLength = 0;
    bool hasProductionIndex = false;
    std::vector<DbFieldInfo> fields;
};

// Parses the 32 header bytes and the descriptors (the first headerLength bytes
// of the file). Returns 0 or a DbError value; why says what is wrong.
int ParseDbfHeader(const std::uint8_t* data, std::size_t size, DbfHeader& out, std::string& why);

// Checks a field list for creating; returns 0 or a DbError value.
int CheckFieldDefs(const std::vector<DbFieldDef>& fields, std::string& why);

// Header and descriptors of a new empty table, 0x0D included.
std::vector<std::uint8_t> BuildDbfHeader(const std::vector<DbFieldDef>& fields,
                                         const std::vector<bool>& taggedFields, bool withIndex);

// Today's date as the three header bytes.
void TodayBytes(std::uint8_t out[3]);

}  // namespace kestrel::dbase::detail
