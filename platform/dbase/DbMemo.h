#pragma once
// The memo file of a table (.DBT); layout in DbFormat.h. Internal.

#include "platform/dbase/DbFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel::dbase::detail {

class MemoFile {
public:
    // dBase3 selects the dBase III layout (text ended by 0x1A, no length).
    bool open(const std::string& path, bool writable, bool dBase3);
    // A new empty memo file; tableName goes into the header.
    static bool Create(const std::string& path, std::string_view tableName);
    void close() noexcept { m_file.close(); }
    bool isOpen() const noexcept { return m_file.isOpen(); }

    // Reads the memo starting at block; 0 or a DbError value (Memo when the
    // block or the length points past the end of the file).
    int read(std::uint32_t block, std::string& out) const;
    // Stores bytes; block is the memo's current block (0: none) and receives the
    // new one (0 for an empty memo). 0 or a DbError value. A memo is rewritten
    // in place only within the blocks it owns; one whose stored length runs
    // into the next memo is written anew at the end and the damage noted.
    int write(std::uint32_t& block, std::string_view bytes);

    // Another writer may have added memos since this opener looked: new ones
    // go behind the file's end as it is now.
    void refresh();

    // What was found damaged since the last call (empty when nothing): a
    // next-free counter beyond the file's end, a memo claiming blocks of
    // another. The damage never leads to a write over other memos.
    std::string takeDamage();

private:
    std::uint32_t blocksOf(std::uint32_t block);

    File m_file;
    std::uint32_t m_blockSize = 512;
    std::uint32_t m_nextFree = 1;
    bool m_dBase3 = false;
    std::string m_damage;
};

}  // namespace kestrel::dbase::detail
