#pragma once
// The production index (.MDX) of a table and its tags; layout in DbFormat.h.
//
// Each tag is a B-tree of 1024-byte blocks. Seeks descend the tree; appends,
// changes and deletions update it in place (blocks are cached and written by
// flush); create and reindex build the whole file anew from sorted keys and
// then replace the old file. A DbIndex belongs to its DbTable; users see the
// tags.

#include "platform/dbase/DbExpression.h"
#include "platform/dbase/DbFile.h"
#include "platform/dbase/DbSchema.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::dbase {

class DbTag {
public:
    const std::string& name() const noexcept { return m_name; }
    const std::string& expression() const noexcept { return m_expressionText; }
    bool descending() const noexcept { return m_descending; }
    bool unique() const noexcept { return m_unique; }
    char keyType() const noexcept { return m_keyType; }  // 'C', 'N' or 'D'
    int keyLength() const noexcept { return m_keyLength; }

private:
    friend class DbIndex;
    std::string m_name;
    std::string m_expressionText;
    bool m_descending = false;
    bool m_unique = false;
    char m_keyType = 'C';
    std::uint16_t m_keyLength = 0;
    std::uint16_t m_itemLength = 0;
    std::uint16_t m_maxKeys = 0;
    std::uint32_t m_headerPage = 0;
    std::uint32_t m_root = 0;
    bool m_rootChanged = false;
    std::unique_ptr<DbExpression> m_expr;
    // Keys of appended records not yet in the tree: key bytes and the record
    // number, one item after the other.
    std::vector<std::uint8_t> m_queued;
};

namespace detail {

// A position in a tag: the path from the root to a leaf entry.
struct TagCursor {
    static constexpr int kMaxDepth = 24;
    struct Level {
        std::uint32_t page = 0;
        std::uint32_t index = 0;
    };
    Level levels[kMaxDepth];
    int depth = 0;
    bool valid = false;         // stands on an entry
    std::uint64_t stamp = 0;    // index version it was made for
};

// Thrown inside the index code when a block does not make sense; the table
// turns it into an error code.
class IndexDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace detail

class DbIndex {
public:
    ~DbIndex();
    DbIndex(const DbIndex&) = delete;
    DbIndex& operator=(const DbIndex&) = delete;

    const std::vector<std::unique_ptr<DbTag>>& tags() const noexcept { return m_tags; }
    // The tag of that name (without regard to case) or nullptr.
    DbTag* tag(std::string_view name) const;
    const std::string& path() const noexcept { return m_path; }

private:
    friend class DbTable;
    friend class DbQuery;

    // Opens an existing index; 0 or a DbError value with why.
    static int Open(const std::string& path, bool writable, std::span<const DbFieldInfo> fields,
                    std::unique_ptr<DbIndex>& out, std::string& why);

    // Calls visit(recno, record) for every record of the table; false on a read error.
    using RecordVisitor = std::function<void(std::uint32_t, const std::uint8_t*)>;
    using RecordSource = std::function<bool(const RecordVisitor&)>;
    // Writes a new index file with the tags, keys taken from the records, and
    // puts it in place of path. 0 or a DbError value with why.
    static int Build(const std::string& path, std::string_view tableName,
                     const std::vector<DbTagDef>& defs, std::span<const DbFieldInfo> fields,
                     const RecordSource& records, std::string& why);
    // Checks the tag descriptions against the fields; 0 or a DbError value.
    static int CheckTagDefs(const std::vector<DbTagDef>& defs, std::span<const DbFieldInfo> fields,
                            std::string& why);

    void makeKey(const DbTag& tag, const std::uint8_t* record, std::uint32_t recno,
                 std::uint8_t* out) const;
    // Compares two keys in the tag's order (descending reversed); prefix limits
    // a character comparison to its first bytes.
    int compare(const DbTag& tag, const std::uint8_t* a, const std::uint8_t* b,
                std::size_t prefix) const;

    // newest: the record number is above every one in the tag (an append).
    // at: the path to the new entry, where it stays there (the answer).
    bool insert(DbTag& tag, const std::uint8_t* key, std::uint32_t recno, bool newest, detail::TagCursor* at = nullptr);
    // An appended record's key: kept with the others of a run of appends and
    // put into the tree, in key order, before the tags are next read or
    // changed. In key order the descents of one run share their blocks, where
    // one by one each went down its own path of a tree larger than the caches.
    void queueAppend(DbTag& tag, const std::uint8_t* key, std::uint32_t recno);
    void applyQueued();
    static void sortTextKeys(const DbTag& tag, const std::uint8_t* keys, std::size_t item,
                             std::vector<std::uint32_t>& order);
    // A key not before the entry c stands on, put into c's leaf when its place
    // is there (c then stands on it); false leaves everything as it was.
    bool insertAfter(DbTag& tag, detail::TagCursor& c, const std::uint8_t* key, std::uint32_t recno);
    bool remove(DbTag& tag, const std::uint8_t* key, std::uint32_t recno);

    // Cursor to the first entry not before key (prefix bytes of it for C keys);
    // false when there is none.
    bool seek(const DbTag& tag, const std::uint8_t* key, std::size_t prefix, detail::TagCursor& c);
    bool findEntry(const DbTag& tag, const std::uint8_t* key, std::uint32_t recno,
                   detail::TagCursor& c);
    bool first(const DbTag& tag, detail::TagCursor& c);
    bool last(const DbTag& tag, detail::TagCursor& c);
    bool next(const DbTag& tag, detail::TagCursor& c);
    bool prev(const DbTag& tag, detail::TagCursor& c);
    std::uint32_t recnoAt(const DbTag& tag, const detail::TagCursor& c);
    const std::uint8_t* keyAt(const DbTag& tag, const detail::TagCursor& c);

    // Changes with every change of a tree (the queued keys go in first).
    std::uint64_t stamp() {
        applyQueued();
        return m_stamp;
    }
    // Writes changed blocks and headers; 0 or a DbError value.
    int flush();
    // Drops cached blocks when the cache has grown large (between operations).
    void trimCache();
    // Forgets what this opener knows of the file (cached blocks, roots, its
    // size), since another writer may have changed it; throws IndexDamaged
    // when a tag's root no longer lies in the file.
    void reload();
    void close() noexcept;

    DbIndex() = default;

    struct Block {
        std::vector<std::uint8_t> data;
        bool dirty = false;
        // The values of a numeric tag's keys, decoded as they are compared
        // (NaN: not yet); dropped when the block is taken for writing.
        std::vector<double> values;
    };
    // A key to compare entries with; a numeric key's value decoded once.
    struct SearchKey {
        const std::uint8_t* key;
        std::size_t prefix;
        double value;
    };
    SearchKey searchKey(const DbTag& tag, const std::uint8_t* key, std::size_t prefix) const;
    // Entry i of a node block against the key, in the tag's order.
    int compareEntry(const DbTag& tag, Block& b, std::uint32_t i, const SearchKey& k) const;
    // Entry i of a numeric tag's block as a number, decoded now and kept.
    double decodeValue(const DbTag& tag, Block& b, std::uint32_t i) const;
    // The entry the cursor stands on against the key.
    int compareAt(const DbTag& tag, const detail::TagCursor& c, const SearchKey& k);
    Block& blockOf(std::uint32_t page, bool forWrite);
    Block& fetchBlock(std::uint32_t page, bool forWrite);  // reads it or takes it for writing
    Block* cached(std::uint32_t page) const;
    Block& cacheSlot(std::uint32_t page);
    std::uint8_t* block(std::uint32_t page, bool forWrite);
    std::uint8_t* node(const DbTag& tag, std::uint32_t page, bool forWrite);
    std::uint32_t allocate();
    void release(std::uint32_t page);
    int compareRaw(const DbTag& tag, const std::uint8_t* a, const std::uint8_t* b,
                   std::size_t prefix) const;

    template <class Pred>
    void descend(const DbTag& tag, Pred goesHere, detail::TagCursor& c);
    void descendEdge(const DbTag& tag, std::uint32_t page, int level, bool rightmost,
                     detail::TagCursor& c);
    bool normalize(const DbTag& tag, detail::TagCursor& c);
    struct Entry {
        bool valid = false;
        std::uint32_t page = 0;
        std::uint32_t recno = 0;
        std::vector<std::uint8_t> key;
    };
    Entry entryAt(const DbTag& tag, const detail::TagCursor& c);
    void checkOrder(const DbTag& tag, const Entry& left, const detail::TagCursor& c, bool forward);
    bool rightmostPath(const DbTag& tag, const detail::TagCursor& c, int levels);
    void insertAt(DbTag& tag, detail::TagCursor& c, const std::uint8_t* key, std::uint32_t recno);
    void insertIntoParent(DbTag& tag, detail::TagCursor& c, int level, std::uint32_t left,
                          const std::uint8_t* sepKey, std::uint32_t right);
    void removeAt(DbTag& tag, detail::TagCursor& c);
    void removeChild(DbTag& tag, detail::TagCursor& c, int level);

    std::string m_path;
    detail::File m_file;
    std::vector<std::unique_ptr<DbTag>> m_tags;
    // The cached blocks by their first page: a look-up is an index, and a
    // block stays where it is until the cache is cleared.
    std::vector<std::unique_ptr<Block>> m_cache;
    std::size_t m_cached = 0;
    std::vector<std::uint32_t> m_dirtyPages;  // pages of the dirty blocks in m_cache
    std::vector<std::uint32_t> m_freePages;
    std::vector<std::uint8_t> m_scratch;
    std::uint32_t m_pagesPerBlock = 2;
    std::uint32_t m_blockBytes = 1024;
    std::uint32_t m_pages = 0;  // pages in the file, blocks allocated here included
    bool m_headerDirty = false;
    std::uint64_t m_stamp = 1;
    std::size_t m_queuedCount = 0;  // keys in the tags' queues
};

}  // namespace kestrel::dbase
