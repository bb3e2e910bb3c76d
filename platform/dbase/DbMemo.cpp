/*
 * Stores and fetches variable-length texts in a file of fixed-size blocks, block 0 being the
 * header. Opening fixes the block size and takes the next free block from the file's length;
 * reading and writing both rely on these two values. A write first asks how many blocks the old
 * text owns, then overwrites it there or appends at the next free block, and hands the block
 * number back to the caller. Lengths and offsets are checked against the file's size before a
 * stored length is believed.
 */
#include "platform/dbase/DbMemo.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/DbNumber.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kestrel::dbase::detail {

namespace {
constexpr std::uint8_t kMemoMark[4] = {0xFF, 0xFF, 0x08, 0x00};
constexpr std::size_t kDbase3Limit = 64u << 20;  // a dBase III memo without an end mark
// Also caps m_nextFree, so the counter still fits the four header bytes that write stores it in.
constexpr std::uint64_t kMaxBlock = 0xFFFFFFFFu;  // block numbers are 32-bit
}  // namespace

bool MemoFile::open(const std::string& path, bool writable, bool dBase3) {
    if (!m_file.open(path, writable)) return false;
    std::uint8_t header[24] = {};
    if (!m_file.readAt(0, header, sizeof header)) {
        m_file.close();
        return false;
    }
    m_dBase3 = dBase3;
    m_damage.clear();
    m_blockSize = dBase3 ? 512 : ReadU16(header + 20);
    // Sizes that are zero or no multiple of 64 fall back to 512, which also keeps the divisions by
    // m_blockSize defined.
    if (m_blockSize < 64 || m_blockSize % 64 != 0) m_blockSize = 512;
    // The file's own length is the safer end: other writers leave the pointer
    // behind, and a pointer beyond the end can only come from damage (near
    // 2^32 it would wrap new memos onto the header and the first memos).
    const std::uint64_t blocks = std::max<std::uint64_t>(1, (m_file.size() + m_blockSize - 1) / m_blockSize);
    if (blocks > kMaxBlock) {
        m_file.close();
        return false;
    }
    const std::uint32_t stored = ReadU32(header);
    // Equality is the normal case: 1300 bytes in 512-byte blocks make 3 blocks, numbered 0 to 2,
    // so block 3 is the next free one. A smaller stored value is passed over without a note.
    if (stored > blocks)
        m_damage = text::Format("nächster freier Block %u hinter dem Dateiende (%u Blöcke)", stored,
                                static_cast<std::uint32_t>(blocks));
    m_nextFree = static_cast<std::uint32_t>(blocks);
    return true;
}

void MemoFile::refresh() {
    const std::uint64_t blocks = (m_file.size() + m_blockSize - 1) / m_blockSize;
    // Only ever moves forward, so blocks already handed out by write are not given out twice.
    if (blocks > m_nextFree && blocks <= kMaxBlock) m_nextFree = static_cast<std::uint32_t>(blocks);
}

bool MemoFile::Create(const std::string& path, std::string_view tableName) {
    File f;
    if (!f.create(path)) return false;
    std::uint8_t header[512] = {};
    // Block 0 is this header, so the first memo goes to block 1.
    WriteU32(header, 1);
    std::memcpy(header + 8, tableName.data(), std::min<std::size_t>(tableName.size(), 8));
    header[18] = 0x02;
    header[19] = 0x01;
    WriteU16(header + 20, 512);
    return f.writeAt(0, header, sizeof header);
}

int MemoFile::read(std::uint32_t block, std::string& out) const {
    out.clear();
    // Block 0 stands for "no memo" and reads as empty text, not as an error.
    if (block == 0) return 0;
    const std::uint64_t size = m_file.size();
    const std::uint64_t offset = static_cast<std::uint64_t>(block) * m_blockSize;
    if (offset >= size) return static_cast<int>(DbError::Memo);
    std::uint8_t head[8];
    const std::size_t got = m_file.readSome(offset, head, sizeof head);
    if (!m_dBase3 && got == 8 && std::memcmp(head, kMemoMark, 4) == 0) {
        const std::uint32_t length = ReadU32(head + 4);
        // The stored length counts its own 8 bytes of head: 13 means 5 bytes of text, and less
        // than 8 cannot be valid.
        if (length < 8 || offset + length > size) return static_cast<int>(DbError::Memo);
        out.resize(length - 8);
        if (!out.empty() && !m_file.readAt(offset + 8, out.data(), out.size())) {
            out.clear();
            return static_cast<int>(DbError::Read);
        }
        return 0;
    }
    // dBase III layout: the text runs up to 0x1A.
    std::vector<char> chunk(m_blockSize);
    std::uint64_t pos = offset;
    // A text without an end mark stops at the file's end or the limit, and what was gathered so
    // far counts as success.
    while (pos < size && out.size() < kDbase3Limit) {
        const std::size_t n = m_file.readSome(pos, chunk.data(), chunk.size());
        if (n == 0) break;
        const auto* end = static_cast<const char*>(std::memchr(chunk.data(), 0x1A, n));
        if (end) {
            out.append(chunk.data(), static_cast<std::size_t>(end - chunk.data()));
            return 0;
        }
        out.append(chunk.data(), n);
        pos += n;
    }
    return 0;
}

std::string MemoFile::takeDamage() {
    std::string damage;
    damage.swap(m_damage);
    return damage;
}

// The blocks the memo at block owns: what its stored length covers, but never
// into a block where the next memo starts.
std::uint32_t MemoFile::blocksOf(std::uint32_t block) {
    // An answer of 0 makes write append, since a dBase III memo stores no length to measure its
    // blocks by.
    if (block == 0 || m_dBase3) return 0;
    std::uint8_t head[8];
    const std::uint64_t offset = static_cast<std::uint64_t>(block) * m_blockSize;
    if (!m_file.readAt(offset, head, sizeof head) || std::memcmp(head, kMemoMark, 4) != 0) return 0;
    const std::uint64_t length = ReadU32(head + 4);
    if (offset + length > m_file.size()) return 0;
    // Rounded up: a length of 1100 with 512-byte blocks claims 3, and the loop then looks at the
    // second and third.
    const auto claimed = static_cast<std::uint32_t>((length + m_blockSize - 1) / m_blockSize);
    for (std::uint32_t b = 1; b < claimed; ++b) {
        std::uint8_t mark[4];
        if (m_file.readAt(offset + static_cast<std::uint64_t>(b) * m_blockSize, mark, sizeof mark) &&
            std::memcmp(mark, kMemoMark, 4) == 0) {
            m_damage = text::Format("Memo in Block %u beansprucht %u Blöcke, ab Block %u steht ein anderes", block,
                                    claimed, block + b);
            return b;
        }
    }
    return claimed;
}

int MemoFile::write(std::uint32_t& block, std::string_view bytes) {
    if (!m_file.writable()) return static_cast<int>(DbError::ReadOnly);
    if (bytes.empty()) {
        block = 0;
        return 0;
    }
    std::vector<std::uint8_t> data;
    if (m_dBase3) {
        data.assign(bytes.begin(), bytes.end());
        data.push_back(0x1A);
        data.push_back(0x1A);
    } else {
        // Leaves room for the 8 bytes of head within the 32-bit length.
        if (bytes.size() > 0xFFFFFFF0u) return static_cast<int>(DbError::FieldValue);
        data.resize(8 + bytes.size());
        std::memcpy(data.data(), kMemoMark, 4);
        WriteU32(data.data() + 4, static_cast<std::uint32_t>(data.size()));
        std::memcpy(data.data() + 8, bytes.data(), bytes.size());
    }
    // Padding to whole blocks keeps the next memo on a block boundary: 505 bytes of text plus 8
    // make 513, stored as 2 blocks or 1024 bytes.
    const std::size_t blocks = (data.size() + m_blockSize - 1) / m_blockSize;
    data.resize(blocks * m_blockSize, 0);

    std::uint32_t target = 0;
    if (block != 0 && blocksOf(block) >= blocks) {
        target = block;  // fits where it was
    } else {
        if (m_nextFree == 0 || m_nextFree + static_cast<std::uint64_t>(blocks) > kMaxBlock)
            return static_cast<int>(DbError::Memo);
        target = m_nextFree;
        m_nextFree += static_cast<std::uint32_t>(blocks);
    }
    if (!m_file.writeAt(static_cast<std::uint64_t>(target) * m_blockSize, data.data(), data.size()))
        return static_cast<int>(DbError::Write);
    // The counter follows the data, so a failed data write leaves the header as it was. It is
    // written after a rewrite in place too, which replaces a stored value that open did not
    // accept.
    std::uint8_t next[4];
    WriteU32(next, m_nextFree);
    if (!m_file.writeAt(0, next, 4)) return static_cast<int>(DbError::Write);
    // Set only after both writes succeed; on an error the caller keeps its old block number.
    block = target;
    return 0;
}

}  // namespace kestrel::dbase::detail
