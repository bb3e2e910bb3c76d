/*
 * Keeps the B-trees of an index file: opens and checks it, finds, walks and changes entries, and
 * builds a new file from a table's records. All tags share one cache of node blocks; changes are
 * made there and reach the file in flush, blocks first, then page count and roots. Appended keys
 * may wait in a queue for each tag, which seeks, edge moves, removals and flushes apply before
 * they go on. A TagCursor holds the path from root to leaf, and m_stamp rises with changes so that
 * older paths can be recognized. Damage met in a tree is thrown as IndexDamaged.
 */
#include "platform/dbase/DbIndex.h"

#include "platform/dbase/DbError.h"
#include "platform/dbase/DbFormat.h"
#include "platform/dbase/DbNumber.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <numeric>

namespace kestrel::dbase {

using detail::IndexDamaged;
using detail::ReadU16;
using detail::ReadU32;
using detail::TagCursor;
using detail::WriteU16;
using detail::WriteU32;

namespace {

// Page numbers count units of this size, so a block starts at byte page * 512 however many pages
// it spans.
constexpr std::uint32_t kPage = 512;
constexpr std::uint32_t kHeaderPages = 4;  // file header and tag table
constexpr std::size_t kTagTableOffset = 544;
constexpr std::size_t kTagEntrySize = 32;
// This fills the header exactly: 544 + 47 * 32 = 2048 bytes, which is four pages.
constexpr std::size_t kMaxTags = 47;
constexpr std::size_t kExpressionOffset = 24;
constexpr std::size_t kExpressionMax = 220;
// The longest text key makes items of 104 bytes, of which a 1024-byte block still holds 9.
constexpr std::size_t kMaxCharKey = 100;
// With blocks of two pages this is 16 MB of node data.
constexpr std::size_t kMaxCachedBlocks = 16384;

// Raw access to one node block.
struct Node {
    // Not owned: it points into a cached block or a build buffer and is good only as long as those
    // bytes stay in place.
    std::uint8_t* d;
    std::uint32_t itemLen;
    std::uint32_t count() const { return ReadU32(d); }
    void setCount(std::uint32_t n) { WriteU32(d, n); }
    // The first 8 bytes hold the count and a zero word. With items of 16 bytes, item 2 starts at 8
    // + 32 = 40.
    std::uint8_t* item(std::uint32_t i) const { return d + 8 + static_cast<std::size_t>(i) * itemLen; }
    std::uint32_t ptr(std::uint32_t i) const { return ReadU32(item(i)); }
    void setPtr(std::uint32_t i, std::uint32_t v) { WriteU32(item(i), v); }
    std::uint8_t* key(std::uint32_t i) const { return item(i) + 4; }
    // The pointer after the last item is 0 in a leaf and a child page otherwise. Page 0 belongs to
    // the file header, so it can never be a child. A zeroed block therefore reads as an empty
    // leaf.
    bool leaf() const { return ptr(count()) == 0; }
};

std::uint16_t ItemLength(std::uint16_t keyLength) {
    // Pointer plus key, rounded up to a multiple of 4: a key of 10 bytes gives 16, a key of 8
    // gives 12.
    return static_cast<std::uint16_t>((keyLength + 4 + 3) / 4 * 4);
}

std::uint8_t KeyFormat(bool descending, bool unique) {
    // A plain tag gives 0x10, one that is both descending and unique 0x58.
    return static_cast<std::uint8_t>(0x10 | (descending ? 0x08 : 0) | (unique ? 0x40 : 0));
}

double ReadDouble(const std::uint8_t* p) {
    double v;
    // Copied because a key starts 4 bytes into its item and need not be aligned for a double.
    std::memcpy(&v, p, sizeof v);
    return v;
}

std::string TrimName(const std::uint8_t* p, std::size_t n) {
    std::size_t len = 0;
    while (len < n && p[len] != 0) ++len;
    while (len > 0 && p[len - 1] == ' ') --len;
    return std::string(reinterpret_cast<const char*>(p), len);
}

// Key type and length of a parsed key expression; 0 or a DbError value.
int KeyShape(const DbExpression& expr, char& type, std::uint16_t& length, std::string& why) {
    // Text keys take the width of the expression, while numbers and dates have fixed lengths.
    // Logical expressions cannot be keys.
    switch (expr.type()) {
        case DbType::Text:
            if (expr.width() == 0 || expr.width() > kMaxCharKey) {
                why = text::Format("Schlüssellänge %d", static_cast<int>(expr.width()));
                return static_cast<int>(DbError::TagInfo);
            }
            type = 'C';
            length = static_cast<std::uint16_t>(expr.width());
            return 0;
        case DbType::Number:
            type = 'N';
            length = 12;
            return 0;
        case DbType::Date:
            type = 'D';
            length = 8;
            return 0;
        case DbType::Logical:
            break;
    }
    why = "logischer Schlüssel";
    return static_cast<int>(DbError::TagInfo);
}

}  // namespace

DbIndex::~DbIndex() { close(); }

void DbIndex::close() noexcept {
    if (m_file.isOpen()) {
        try {
            // Unwritten changes go out while the file is still open. An exception must not leave
            // here, since the destructor calls this too.
            flush();
        } catch (...) {
        }
    }
    m_file.close();
    m_cache.clear();
    m_cached = 0;
    m_dirtyPages.clear();
}

DbTag* DbIndex::tag(std::string_view name) const {
    for (const auto& t : m_tags)
        if (text::EqualsNoCase(t->name(), name)) return t.get();
    return nullptr;
}

// --- blocks -----------------------------------------------------------------

DbIndex::Block* DbIndex::cached(std::uint32_t page) const {
    return page < m_cache.size() ? m_cache[page].get() : nullptr;
}

DbIndex::Block& DbIndex::cacheSlot(std::uint32_t page) {
    // Doubling keeps the growth of the table cheap. Its slots hold pointers, so references to
    // blocks handed out earlier survive the resize.
    if (page >= m_cache.size()) m_cache.resize(std::max<std::size_t>(page + 1u, m_cache.size() * 2));
    auto& slot = m_cache[page];
    if (!slot) {
        slot = std::make_unique<Block>();
        ++m_cached;
    }
    return *slot;
}

// A seek asks for a handful of cached blocks; only the rest takes the call.
inline DbIndex::Block& DbIndex::blockOf(std::uint32_t page, bool forWrite) {
    // Write access takes the longer way even for a cached block, because fetchBlock has to mark it
    // as changed.
    if (Block* b = cached(page); b && !forWrite) return *b;
    return fetchBlock(page, forWrite);
}

DbIndex::Block& DbIndex::fetchBlock(std::uint32_t page, bool forWrite) {
    Block* b = cached(page);
    if (!b) {
        // Header pages are never nodes. The sum is made in 64 bits so that a page number near the
        // 32-bit limit cannot wrap past the test.
        if (page < kHeaderPages ||
            static_cast<std::uint64_t>(page) + m_pagesPerBlock > m_pages)
            throw IndexDamaged(text::Format("Seite %u außerhalb der Datei", page));
        std::vector<std::uint8_t> data(m_blockBytes);
        const std::size_t got = m_file.readSome(static_cast<std::uint64_t>(page) * kPage, data.data(), m_blockBytes);
        // What the file does not deliver becomes zero.
        if (got < m_blockBytes) std::fill(data.begin() + static_cast<long>(got), data.end(), 0);
        b = &cacheSlot(page);
        b->data = std::move(data);
    }
    if (forWrite) {
        // Refused before the block is marked, so an index opened for reading collects no changes
        // here.
        if (!m_file.writable()) throw IndexDamaged("Index nur zum Lesen geöffnet");
        // The flag keeps a page from being listed twice in m_dirtyPages.
        if (!b->dirty) {
            b->dirty = true;
            m_dirtyPages.push_back(page);
        }
        // The decoded numbers belong to the old bytes. Keeping them would make compareEntry
        // compare with keys that have since moved or gone.
        b->values.clear();
        ++m_stamp;
    }
    return *b;
}

std::uint8_t* DbIndex::block(std::uint32_t page, bool forWrite) { return blockOf(page, forWrite).data.data(); }

std::uint8_t* DbIndex::node(const DbTag& tag, std::uint32_t page, bool forWrite) {
    std::uint8_t* d = block(page, forWrite);
    // Open has checked that m_maxKeys items fit a block, so a count within that limit keeps Node
    // access inside the block.
    if (ReadU32(d) > tag.m_maxKeys)
        throw IndexDamaged(text::Format("Knoten %u mit %u Schlüsseln", page, ReadU32(d)));
    return d;
}

std::uint32_t DbIndex::allocate() {
    std::uint32_t page;
    // Blocks freed earlier are used before the file grows. A new block exists only in the cache
    // until flush writes it.
    if (!m_freePages.empty()) {
        page = m_freePages.back();
        m_freePages.pop_back();
    } else {
        page = m_pages;
        m_pages += m_pagesPerBlock;
        // The page count is stored in the file, so flush has to rewrite the header.
        m_headerDirty = true;
    }
    Block& slot = cacheSlot(page);
    // A page that release has just put on the free list is usually still dirty and listed already;
    // only a clean slot is added.
    if (!slot.dirty) m_dirtyPages.push_back(page);
    slot.data.assign(m_blockBytes, 0);
    slot.values.clear();
    slot.dirty = true;
    ++m_stamp;
    return page;
}

void DbIndex::release(std::uint32_t page) {
    std::uint8_t* d = block(page, true);
    // Marked as changed and zeroed, so the file holds no old entries in a block that no parent
    // points to. The list of free pages itself is kept in memory only.
    std::memset(d, 0, m_blockBytes);
    m_freePages.push_back(page);
}

void DbIndex::trimCache() {
    applyQueued();
    // The limit is tested only here. Emptying the cache in the middle of an operation would pull
    // the blocks away from under the Node pointers in use.
    if (m_cached <= kMaxCachedBlocks) return;
    flush();
    m_cache.clear();
    m_cached = 0;
    m_dirtyPages.clear();
}

// Takes up the state of the file after another opener changed it: cached blocks and their
// unwritten changes are dropped and each tag's root is read again. The other properties of a tag
// stay as Open read them.
void DbIndex::reload() {
    m_cache.clear();
    m_cached = 0;
    m_dirtyPages.clear();
    m_freePages.clear();  // pages this opener freed stay unused: another may hold them now
    m_headerDirty = false;
    ++m_stamp;
    // Capped so that the conversion to 32 bits cannot wrap.
    m_pages = static_cast<std::uint32_t>(std::min<std::uint64_t>(m_file.size() / kPage, 0xFFFFFFFFu));
    for (const auto& t : m_tags) {
        std::uint8_t th[4];
        if (!m_file.readAt(static_cast<std::uint64_t>(t->m_headerPage) * kPage, th, sizeof th))
            throw IndexDamaged(text::Format("Tag %s: Kopf fehlt", t->m_name));
        t->m_root = ReadU32(th);
        t->m_rootChanged = false;
        if (t->m_root < kHeaderPages || static_cast<std::uint64_t>(t->m_root) + m_pagesPerBlock > m_pages)
            throw IndexDamaged(text::Format("Tag %s: Wurzel %u außerhalb der Datei", t->m_name, t->m_root));
    }
}

int DbIndex::flush() {
    if (!m_file.isOpen() || !m_file.writable()) return 0;
    // Comes before the list of dirty blocks is taken, because the queued keys change blocks
    // themselves.
    applyQueued();
    // Only the blocks changed since the last flush are visited: flushing is
    // called every few records during bulk changes, and the cache can be large.
    std::vector<std::uint32_t> dirty;
    dirty.swap(m_dirtyPages);
    // Page order brings blocks that are neighbours in the file next to each other, which the run
    // below depends on.
    std::sort(dirty.begin(), dirty.end());
    // Neighbouring blocks go out in one write: a tree grown by many appends has
    // tens of thousands of them.
    constexpr std::size_t kRunBytes = 256 * 1024;
    std::vector<std::uint8_t> run;
    std::vector<Block*> inRun;
    for (std::size_t i = 0; i < dirty.size();) {
        Block* b = cached(dirty[i]);
        if (!b || !b->dirty) {
            ++i;
            continue;
        }
        run.assign(b->data.begin(), b->data.end());
        inRun.assign(1, b);
        std::size_t j = i + 1;
        for (; j < dirty.size() && run.size() < kRunBytes; ++j) {
            // With two pages per block and dirty pages 6, 8, 10 and 14, the expected pages are 8,
            // 10 and 12. The run ends after three blocks and 14 starts the next.
            if (dirty[j] != dirty[i] + static_cast<std::uint32_t>(inRun.size()) * m_pagesPerBlock) break;
            Block* next = cached(dirty[j]);
            if (!next || !next->dirty) break;
            run.insert(run.end(), next->data.begin(), next->data.end());
            inRun.push_back(next);
        }
        if (!m_file.writeAt(static_cast<std::uint64_t>(dirty[i]) * kPage, run.data(), run.size())) {
            // Keep the blocks not yet written for the next flush.
            m_dirtyPages.assign(dirty.begin() + static_cast<long>(i), dirty.end());
            return static_cast<int>(DbError::Write);
        }
        // Cleared only after the write succeeded, so the blocks of a failed run stay dirty and are
        // tried again.
        for (Block* done : inRun) done->dirty = false;
        i = j;
    }
    // The header follows the blocks, so a tag header is not given a root whose block has not been
    // written yet.
    if (!dirty.empty() || m_headerDirty) {
        std::uint8_t head[48];
        // Read first and written back, so that only the page count and the date change and the
        // other header bytes stay as found.
        if (!m_file.readAt(0, head, sizeof head)) return static_cast<int>(DbError::Read);
        WriteU32(head + 32, m_pages);
        detail::TodayBytes(head + 44);
        if (!m_file.writeAt(0, head, sizeof head)) return static_cast<int>(DbError::Write);
        for (const auto& t : m_tags) {
            // Just the root and the page count, the first 8 bytes of a tag header. Each tag
            // repeats the page count, so all of them are written even if one tree changed.
            std::uint8_t th[8];
            WriteU32(th, t->m_root);
            WriteU32(th + 4, m_pages);
            if (!m_file.writeAt(static_cast<std::uint64_t>(t->m_headerPage) * kPage, th, sizeof th))
                return static_cast<int>(DbError::Write);
            t->m_rootChanged = false;
        }
        m_headerDirty = false;
    }
    return 0;
}

// --- keys -------------------------------------------------------------------

void DbIndex::makeKey(const DbTag& tag, const std::uint8_t* record, std::uint32_t recno,
                      std::uint8_t* out) const {
    // out must have room for m_keyLength bytes. The stored forms are those compareRaw reads:
    // packed decimal, the 8 bytes of a double, or blank-padded text.
    switch (tag.m_keyType) {
        case 'N':
            detail::EncodeBcdKey(tag.m_expr->evalNumber(record, recno), out);
            return;
        case 'D': {
            const double v = tag.m_expr->evalNumber(record, recno);
            std::memcpy(out, &v, 8);
            return;
        }
        default: {
            const std::string_view s = tag.m_expr->evalText(record, recno);
            // Longer text is cut and shorter text filled up with blanks: "ab" in a key of 5 bytes
            // is followed by three blanks.
            const std::size_t n = std::min<std::size_t>(s.size(), tag.m_keyLength);
            std::memcpy(out, s.data(), n);
            std::memset(out + n, ' ', tag.m_keyLength - n);
            return;
        }
    }
}

// Compares in rising order whatever the tag's direction. Numbers and dates are compared by value,
// since their stored bytes do not sort like the numbers; prefix matters for text only.
int DbIndex::compareRaw(const DbTag& tag, const std::uint8_t* a, const std::uint8_t* b,
                        std::size_t prefix) const {
    switch (tag.m_keyType) {
        case 'N': {
            const double x = detail::DecodeBcdKey(a);
            const double y = detail::DecodeBcdKey(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case 'D': {
            const double x = ReadDouble(a);
            const double y = ReadDouble(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        default: {
            // With a prefix of 3, a key equals every entry that starts with the same 3 bytes.
            const std::size_t n = std::min<std::size_t>(prefix, tag.m_keyLength);
            const int r = std::memcmp(a, b, n);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
    }
}

int DbIndex::compare(const DbTag& tag, const std::uint8_t* a, const std::uint8_t* b,
                     std::size_t prefix) const {
    const int r = compareRaw(tag, a, b, prefix);
    // Turning the sign here lets searching and walking treat each tag as rising in its own stored
    // order.
    return tag.m_descending ? -r : r;
}

DbIndex::SearchKey DbIndex::searchKey(const DbTag& tag, const std::uint8_t* key, std::size_t prefix) const {
    // The number is decoded once here rather than again for each entry a search meets.
    return {key, prefix, tag.m_keyType == 'N' ? detail::DecodeBcdKey(key) : 0.0};
}

// A seek compares a numeric key with a dozen entries on its way down; each
// decode of a key costs as much as the rest of the step, so each entry of a
// cached block is decoded once.
double DbIndex::decodeValue(const DbTag& tag, Block& b, std::uint32_t i) const {
    // NaN marks the entries not decoded yet. fetchBlock empties the list when the block is opened
    // for writing.
    if (b.values.size() <= i) b.values.resize(tag.m_maxKeys + 1u, std::numeric_limits<double>::quiet_NaN());
    return b.values[i] = detail::DecodeBcdKey(Node{b.data.data(), tag.m_itemLength}.key(i));
}

// The result places the entry relative to k: negative when entry i stands before it in the tag's
// order, 0 when equal, positive when after it.
inline int DbIndex::compareEntry(const DbTag& tag, Block& b, std::uint32_t i, const SearchKey& k) const {
    if (tag.m_keyType != 'N') return compare(tag, Node{b.data.data(), tag.m_itemLength}.key(i), k.key, k.prefix);
    double v = i < b.values.size() ? b.values[i] : std::numeric_limits<double>::quiet_NaN();
    if (std::isnan(v)) [[unlikely]] v = decodeValue(tag, b, i);
    const int r = v < k.value ? -1 : (v > k.value ? 1 : 0);
    return tag.m_descending ? -r : r;
}

int DbIndex::compareAt(const DbTag& tag, const TagCursor& c, const SearchKey& k) {
    const auto& leaf = c.levels[c.depth - 1];
    Block& b = blockOf(leaf.page, false);
    const Node n{b.data.data(), tag.m_itemLength};
    if (n.count() > tag.m_maxKeys) throw IndexDamaged(text::Format("Knoten %u mit %u Schlüsseln", leaf.page, n.count()));
    // A cursor may stand behind the last entry after a descent, and there is no key to compare
    // there.
    if (leaf.index >= n.count()) throw IndexDamaged("Eintrag fehlt");
    return compareEntry(tag, b, leaf.index, k);
}

// --- navigation -------------------------------------------------------------

template <class Pred>
void DbIndex::descend(const DbTag& tag, Pred goesHere, TagCursor& c) {
    // goesHere must be false for the first entries of a node and true from some entry on; the
    // binary search relies on that. The cursor ends in a leaf but stays invalid until normalize
    // has looked at it.
    std::uint32_t page = tag.m_root;
    c.depth = 0;
    c.valid = false;
    c.stamp = m_stamp;
    for (;;) {
        // A child pointer that leads back to a page above it would never reach a leaf; the depth
        // limit ends that.
        if (c.depth >= TagCursor::kMaxDepth) throw IndexDamaged("Index zu tief (Schleife?)");
        Block& b = blockOf(page, false);
        Node n{b.data.data(), tag.m_itemLength};
        const std::uint32_t count = n.count();
        if (count > tag.m_maxKeys) throw IndexDamaged(text::Format("Knoten %u mit %u Schlüsseln", page, count));
        std::uint32_t lo = 0;
        std::uint32_t hi = count;
        // Finds the first entry for which goesHere holds, or count. With 5 entries and the answer
        // true from 3 on, the probes 2, 4 and 3 leave lo at 3.
        while (lo < hi) {
            const std::uint32_t mid = lo + (hi - lo) / 2;
            if (goesHere(b, mid)) hi = mid;
            else lo = mid + 1;
        }
        c.levels[c.depth++] = {page, lo};
        if (n.leaf()) break;
        // In an inner node lo may equal count, which picks the trailing pointer to the child above
        // all keys.
        page = n.ptr(lo);
    }
}

// Follows the left or right edge down from page and fills the path from level on. The levels above
// it are left alone, so next and prev can use it to enter a neighbouring subtree.
void DbIndex::descendEdge(const DbTag& tag, std::uint32_t page, int level, bool rightmost,
                          TagCursor& c) {
    for (;;) {
        if (level >= TagCursor::kMaxDepth) throw IndexDamaged("Index zu tief (Schleife?)");
        Node n{node(tag, page, false), tag.m_itemLength};
        const std::uint32_t count = n.count();
        if (n.leaf()) {
            // An empty leaf gives position 0 and an invalid cursor, which tells the caller to walk
            // on.
            c.levels[level] = {page, rightmost ? (count == 0 ? 0 : count - 1) : 0};
            c.depth = level + 1;
            c.valid = count > 0;
            return;
        }
        // An inner node with count keys has count + 1 children, so its right edge is at count, not
        // count - 1.
        c.levels[level] = {page, rightmost ? count : 0};
        page = n.ptr(rightmost ? count : 0);
        ++level;
    }
}

// After a descent: step past the end of a leaf to the next entry.
bool DbIndex::normalize(const DbTag& tag, TagCursor& c) {
    auto& leaf = c.levels[c.depth - 1];
    Node n{node(tag, leaf.page, false), tag.m_itemLength};
    if (leaf.index < n.count()) {
        c.valid = true;
        return true;
    }
    // Standing on the last entry makes next treat the leaf as used up, and gives its order check
    // an entry to compare with.
    leaf.index = n.count() == 0 ? 0 : n.count() - 1;
    c.valid = next(tag, c);
    return c.valid;
}

bool DbIndex::first(const DbTag& tag, TagCursor& c) {
    applyQueued();
    c.stamp = m_stamp;
    descendEdge(tag, tag.m_root, 0, false, c);
    // An invalid cursor at depth 1 means an empty tree. Deeper down only this leaf is empty, and
    // entries may follow in another one.
    if (!c.valid && c.depth > 1) c.valid = next(tag, c);
    return c.valid;
}

bool DbIndex::last(const DbTag& tag, TagCursor& c) {
    applyQueued();
    c.stamp = m_stamp;
    descendEdge(tag, tag.m_root, 0, true, c);
    if (!c.valid && c.depth > 1) c.valid = prev(tag, c);
    return c.valid;
}

namespace {
constexpr int kWalkGuard = 1 << 22;  // leaves passed in one step: more means a damaged tree
}

bool DbIndex::next(const DbTag& tag, TagCursor& c) {
    // A cursor that has not been positioned yet has no path to follow.
    if (c.depth == 0) return false;
    auto& leaf = c.levels[c.depth - 1];
    Node n{node(tag, leaf.page, false), tag.m_itemLength};
    if (leaf.index + 1 < n.count()) {
        ++leaf.index;
        c.valid = true;
        return true;
    }
    // Up to the first level with a further child, then down its left edge;
    // again when that leaf is empty.
    const Entry left = entryAt(tag, c);
    for (int guard = 0; guard < kWalkGuard; ++guard) {
        // The leaf is at depth - 1, so the climb starts at its parent.
        int l = c.depth - 2;
        while (l >= 0) {
            Node b{node(tag, c.levels[l].page, false), tag.m_itemLength};
            // An index below count still has a child to its right. In a node with 3 keys the
            // children are 0 to 3, so the climb goes on from child 3.
            if (c.levels[l].index < b.count()) break;
            --l;
        }
        if (l < 0) {
            c.valid = false;
            return false;
        }
        ++c.levels[l].index;
        Node b{node(tag, c.levels[l].page, false), tag.m_itemLength};
        descendEdge(tag, b.ptr(c.levels[l].index), l + 1, false, c);
        if (c.valid) {
            checkOrder(tag, left, c, true);
            return true;
        }
    }
    throw IndexDamaged("Index ohne Ende");
}

bool DbIndex::prev(const DbTag& tag, TagCursor& c) {
    if (c.depth == 0) return false;
    auto& leaf = c.levels[c.depth - 1];
    Node n{node(tag, leaf.page, false), tag.m_itemLength};
    // A position just behind the last entry is allowed and steps back onto that entry.
    if (leaf.index > 0 && leaf.index <= n.count()) {
        --leaf.index;
        c.valid = true;
        return true;
    }
    const Entry left = entryAt(tag, c);
    for (int guard = 0; guard < kWalkGuard; ++guard) {
        int l = c.depth - 2;
        while (l >= 0 && c.levels[l].index == 0) --l;
        if (l < 0) {
            c.valid = false;
            return false;
        }
        Node b{node(tag, c.levels[l].page, false), tag.m_itemLength};
        // An index too large for the node is set so that the next line brings it to count, the
        // last child.
        if (c.levels[l].index > b.count()) c.levels[l].index = b.count() + 1;
        --c.levels[l].index;
        descendEdge(tag, b.ptr(c.levels[l].index), l + 1, true, c);
        if (c.valid) {
            checkOrder(tag, left, c, false);
            return true;
        }
    }
    throw IndexDamaged("Index ohne Anfang");
}

// The entry a walk leaves its leaf from (none when the leaf is empty).
DbIndex::Entry DbIndex::entryAt(const DbTag& tag, const TagCursor& c) {
    Entry e;
    const auto& leaf = c.levels[c.depth - 1];
    Node n{node(tag, leaf.page, false), tag.m_itemLength};
    if (leaf.index >= n.count()) return e;
    e.valid = true;
    e.recno = n.ptr(leaf.index);
    // The key is copied because the cursor is about to leave this leaf.
    e.key.assign(n.key(leaf.index), n.key(leaf.index) + tag.m_keyLength);
    e.page = leaf.page;
    return e;
}

// Entries stand in key order and, within a key, in record order, across
// leaves too. A leaf reached a second time, or a cycle through the tree,
// breaks that order where the walk enters the next leaf: reported as damage
// instead of handing out rows twice or without end.
void DbIndex::checkOrder(const DbTag& tag, const Entry& left, const TagCursor& c, bool forward) {
    if (!left.valid) return;
    // The comparison follows the tag's direction, but record numbers rise within a key in
    // descending tags too. After key 7 with record 12, a forward step may meet key 7 with record
    // 13 but not with record 12 or 11.
    const int r = compare(tag, keyAt(tag, c), left.key.data(), tag.m_keyLength);
    const std::uint32_t recno = recnoAt(tag, c);
    const bool after = r > 0 || (r == 0 && recno > left.recno);
    const bool before = r < 0 || (r == 0 && recno < left.recno);
    if (forward ? !after : !before)
        throw IndexDamaged(text::Format("Schlüssel nicht in Reihenfolge beim Wechsel von Seite %u auf Seite %u",
                                        left.page, c.levels[c.depth - 1].page));
}

std::uint32_t DbIndex::recnoAt(const DbTag& tag, const TagCursor& c) {
    const auto& leaf = c.levels[c.depth - 1];
    Node n{node(tag, leaf.page, false), tag.m_itemLength};
    if (leaf.index >= n.count()) throw IndexDamaged("Eintrag fehlt");
    return n.ptr(leaf.index);
}

const std::uint8_t* DbIndex::keyAt(const DbTag& tag, const TagCursor& c) {
    const auto& leaf = c.levels[c.depth - 1];
    Node n{node(tag, leaf.page, false), tag.m_itemLength};
    if (leaf.index >= n.count()) throw IndexDamaged("Eintrag fehlt");
    // The pointer leads into the cached block and is good only until that block changes or leaves
    // the cache.
    return n.key(leaf.index);
}

// The descent relies only on every key of a child being <= the child's key
// in its parent. The keys of the next child may still be smaller than that
// bound (after insertions at the front of a leaf, or from other writers), so
// the descent is followed by a short walk over the entries in key order.
bool DbIndex::seek(const DbTag& tag, const std::uint8_t* key, std::size_t prefix, TagCursor& c) {
    applyQueued();
    const SearchKey k = searchKey(tag, key, prefix);
    // Leads to the first entry not before the key. With keys 10, 20 and 30, a seek for 15 stops at
    // 20 and returns true, and one for 31 returns false. A true result alone does not mean that
    // the key was found.
    descend(tag, [&](Block& b, std::uint32_t i) { return compareEntry(tag, b, i, k) >= 0; }, c);
    bool ok = normalize(tag, c);
    while (ok && compareAt(tag, c, k) < 0) ok = next(tag, c);
    return ok;
}

bool DbIndex::findEntry(const DbTag& tag, const std::uint8_t* key, std::uint32_t recno,
                        TagCursor& c) {
    if (!seek(tag, key, tag.m_keyLength, c)) return false;
    const SearchKey k = searchKey(tag, key, tag.m_keyLength);
    while (c.valid) {
        // seek stops at the first entry with this key, so the search for the record ends at the
        // first different one. Entries with equal keys may spread over several leaves, which next
        // crosses.
        if (compareAt(tag, c, k) != 0) return false;
        if (recnoAt(tag, c) == recno) return true;
        if (!next(tag, c)) return false;
    }
    return false;
}

// Tells whether the path takes the last child on each of the first levels, so that nothing in the
// tree follows the node below them. With levels 0 it is true: a root is its own right edge.
bool DbIndex::rightmostPath(const DbTag& tag, const TagCursor& c, int levels) {
    for (int l = 0; l < levels; ++l) {
        Node b{node(tag, c.levels[l].page, false), tag.m_itemLength};
        if (c.levels[l].index != b.count()) return false;
    }
    return true;
}

// --- changes ----------------------------------------------------------------

void DbIndex::queueAppend(DbTag& tag, const std::uint8_t* key, std::uint32_t recno) {
    constexpr std::size_t kMaxQueued = 1u << 16;  // keys of all tags, a few MB
    std::uint8_t no[4];
    WriteU32(no, recno);
    // An entry is the key followed by its 4-byte record number, the layout applyQueued steps
    // through. Keys have to arrive with rising record numbers, because equal keys keep the order
    // in which they came.
    tag.m_queued.insert(tag.m_queued.end(), key, key + tag.m_keyLength);
    tag.m_queued.insert(tag.m_queued.end(), no, no + 4);
    // The count runs over all tags: with three of them, the limit of 65536 is reached during the
    // 21846th record.
    if (++m_queuedCount >= kMaxQueued) applyQueued();
}

void DbIndex::applyQueued() {
    if (m_queuedCount == 0) return;
    // Reset before the work starts. A unique tag's insert goes through seek, which calls this
    // method again and must return at once.
    m_queuedCount = 0;
    for (const auto& tagPtr : m_tags) {
        DbTag& tag = *tagPtr;
        if (tag.m_queued.empty()) continue;
        // Taken out first: a damaged tree met halfway leaves nothing to put in twice.
        std::vector<std::uint8_t> queued;
        queued.swap(tag.m_queued);
        const std::size_t item = tag.m_keyLength + 4u;
        const std::size_t n = queued.size() / item;
        // Only positions are sorted; the queued bytes stay where they are and are read through
        // order.
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::vector<double> values;
        if (tag.m_keyType == 'N') {
            values.resize(n);
            // Each number is decoded once here instead of at every comparison of the sort.
            for (std::size_t i = 0; i < n; ++i) values[i] = detail::DecodeBcdKey(queued.data() + i * item);
        }
        // In the tag's order; one key's records as they came, which is record order.
        if (tag.m_keyType == 'C') {
            sortTextKeys(tag, queued.data(), item, order);
        } else {
            std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                int r;
                if (tag.m_keyType == 'N') r = values[a] < values[b] ? -1 : (values[a] > values[b] ? 1 : 0);
                else r = compareRaw(tag, queued.data() + a * item, queued.data() + b * item, tag.m_keyLength);
                // Only the sign of the key comparison turns. Equal keys stay equal, so the stable
                // sort keeps their records rising in a descending tag as well.
                return (tag.m_descending ? -r : r) < 0;
            });
        }
        // A key in order goes after its predecessor: where the predecessor's leaf
        // holds an entry after the key, or ends the tree, the key goes into that
        // leaf without a new descent.
        TagCursor last;
        bool haveLast = false;
        for (const std::uint32_t i : order) {
            const std::uint8_t* entry = queued.data() + i * item;
            const std::uint32_t recno = ReadU32(entry + tag.m_keyLength);
            // A unique tag takes the full way for each key, because a duplicate has to be looked
            // for first.
            if (haveLast && !tag.m_unique && insertAfter(tag, last, entry, recno)) continue;
            // False after a split or a refused duplicate, since last then does not stand on the
            // new entry. The next key makes its own descent.
            haveLast = insert(tag, entry, recno, true, &last);
        }
    }
}

// Text keys sorted as compareRaw orders them: the bytes where the keys of a
// batch begin to differ, eight at a time as one number, decide most pairs
// without a call; the rest of the key decides the others.
void DbIndex::sortTextKeys(const DbTag& tag, const std::uint8_t* keys, std::size_t item,
                           std::vector<std::uint32_t>& order) {
    const std::size_t n = order.size();
    const std::size_t length = tag.m_keyLength;
    if (n < 2) return;
    std::size_t common = length;
    // Shrinks to the number of leading bytes that all keys share with the first one. Such bytes
    // decide nothing and are left out of the comparison.
    for (std::size_t i = 1; i < n && common > 0; ++i) {
        const std::uint8_t* k = keys + i * item;
        common = static_cast<std::size_t>(std::mismatch(keys, keys + common, k).first - keys);
    }
    const std::size_t headEnd = std::min(length, common + 8);
    struct Sorted {
        std::uint64_t head;
        std::uint32_t index;
    };
    std::vector<Sorted> sorted(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* k = keys + i * item;
        std::uint64_t head = 0;
        // The first byte becomes the highest, so comparing the numbers gives the same order as
        // comparing the bytes. With keys of 10 bytes and 5 in common, bytes 5 to 9 are used and
        // three zeros fill the rest.
        for (std::size_t b = common; b < common + 8; ++b) head = (head << 8) | (b < headEnd ? k[b] : 0u);
        sorted[i] = {head, static_cast<std::uint32_t>(i)};
    }
    const bool descending = tag.m_descending;
    const std::size_t restLength = length - headEnd;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
        if (a.head != b.head) return descending ? b.head < a.head : a.head < b.head;
        // The head already covered the whole rest of the key, so the two are equal and stay in the
        // order they came.
        if (restLength == 0) return false;
        const int r = std::memcmp(keys + a.index * item + headEnd, keys + b.index * item + headEnd, restLength);
        return descending ? r > 0 : r < 0;
    });
    for (std::size_t i = 0; i < n; ++i) order[i] = sorted[i].index;
}

// Puts a key into the leaf of its predecessor c without descending from the root. False leaves the
// tree unchanged, and the caller uses insert instead. On success c stands on the new entry, ready
// for the next key.
bool DbIndex::insertAfter(DbTag& tag, TagCursor& c, const std::uint8_t* key, std::uint32_t recno) {
    const int L = c.depth - 1;
    auto& leaf = c.levels[L];
    Block& b = blockOf(leaf.page, false);
    const Node n{b.data.data(), tag.m_itemLength};
    const std::uint32_t count = n.count();
    // A full leaf would split and change the path, which insert handles.
    if (count >= tag.m_maxKeys || leaf.index >= count) return false;
    const SearchKey k = searchKey(tag, key, tag.m_keyLength);
    // the first entry after the key, behind the predecessor
    std::uint32_t lo = leaf.index + 1;
    std::uint32_t hi = count;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        // Equal entries count as before the key, so the new record lands behind those with the
        // same key.
        if (compareEntry(tag, b, mid, k) > 0) hi = mid;
        else lo = mid + 1;
    }
    // With no later entry in this leaf, the right place may lie in the next one. Only at the right
    // edge of the tree is it certain that nothing follows.
    if (lo == count && !rightmostPath(tag, c, L)) return false;
    leaf.index = lo;
    insertAt(tag, c, key, recno);
    ++m_stamp;
    return true;
}

bool DbIndex::insert(DbTag& tag, const std::uint8_t* key, std::uint32_t recno, bool newest, TagCursor* at) {
    // applyQueued itself inserts with newest set and must not start over. Other callers need the
    // waiting keys in the tree first.
    if (!newest) applyQueued();
    TagCursor c;
    const SearchKey k = searchKey(tag, key, tag.m_keyLength);
    if (tag.m_unique) {
        if (seek(tag, key, tag.m_keyLength, c) && compareAt(tag, c, k) == 0)
            return false;  // a unique tag keeps the first record of a key
    }
    bool onEntry;
    if (newest) {
        // newest promises a record number above those already stored for this key, so the place is
        // behind all equal keys and no record numbers are compared.
        descend(tag, [&](Block& b, std::uint32_t i) { return compareEntry(tag, b, i, k) > 0; }, c);
        onEntry = normalize(tag, c);
        while (onEntry && compareAt(tag, c, k) <= 0) onEntry = next(tag, c);
    } else {
        // Without that promise the place is among the equal keys, before the first one with a
        // higher or the same record number.
        onEntry = seek(tag, key, tag.m_keyLength, c);
        while (onEntry && compareAt(tag, c, k) == 0 && recnoAt(tag, c) < recno) onEntry = next(tag, c);
    }
    if (!onEntry) {
        // behind the last entry: the end of the last leaf
        descendEdge(tag, tag.m_root, 0, true, c);
        Node n{node(tag, c.levels[c.depth - 1].page, false), tag.m_itemLength};
        // One behind the last entry, a position insertAt accepts for appending. In an empty tree
        // it is 0.
        c.levels[c.depth - 1].index = n.count();
    }
    // A split moves the entry and the path to it.
    const bool stays = Node{node(tag, c.levels[c.depth - 1].page, false), tag.m_itemLength}.count() < tag.m_maxKeys;
    insertAt(tag, c, key, recno);
    ++m_stamp;
    if (at && stays) *at = c;
    // Tells only whether at stands on the new entry, not whether the key was stored: without at,
    // the result is false even after an insertion.
    return at && stays;
}

// c must hold the full path from the root to the leaf, not just the leaf, because a split climbs
// it to update the parents.
void DbIndex::insertAt(DbTag& tag, TagCursor& c, const std::uint8_t* key, std::uint32_t recno) {
    const int L = c.depth - 1;
    const std::uint32_t page = c.levels[L].page;
    const std::uint32_t i = c.levels[L].index;
    const std::uint32_t itemLen = tag.m_itemLength;
    Node n{node(tag, page, true), itemLen};
    const std::uint32_t count = n.count();
    if (i > count) throw IndexDamaged("Einfügeposition");
    if (count < tag.m_maxKeys) {
        // Only the entries move; the trailing pointer is set again below. The new entry fits
        // because count is still below m_maxKeys.
        std::memmove(n.item(i + 1), n.item(i), static_cast<std::size_t>(count - i) * itemLen);
        std::memset(n.item(i), 0, itemLen);
        n.setPtr(i, recno);
        std::memcpy(n.key(i), key, tag.m_keyLength);
        n.setCount(count + 1);
        // The zero behind the last entry is what marks the node as a leaf.
        n.setPtr(count + 1, 0);
        return;
    }
    // Split: assemble count + 1 items, keep the left part here.
    const std::uint32_t total = count + 1;
    m_scratch.assign(static_cast<std::size_t>(total + 2) * itemLen, 0);
    std::uint8_t* s = m_scratch.data();
    std::memcpy(s, n.item(0), static_cast<std::size_t>(i) * itemLen);
    std::uint8_t* ni = s + static_cast<std::size_t>(i) * itemLen;
    WriteU32(ni, recno);
    std::memcpy(ni + 4, key, tag.m_keyLength);
    std::memcpy(s + static_cast<std::size_t>(i + 1) * itemLen, n.item(i),
                static_cast<std::size_t>(count - i) * itemLen);
    const bool append = i == count && rightmostPath(tag, c, L);
    // At the right edge the old leaf stays full, so keys arriving in order fill the blocks instead
    // of leaving each half empty. With 63 keys per leaf, 64 entries split into 63 and 1 there, and
    // into 32 and 32 elsewhere.
    const std::uint32_t leftCount = append ? count : total / 2;
    const std::uint32_t right = allocate();
    Node r{block(right, true), itemLen};
    n = Node{block(page, true), itemLen};
    // Clearing the block also sets its trailing pointer to 0; the block from allocate starts that
    // way.
    std::memset(n.d, 0, m_blockBytes);
    std::memcpy(n.item(0), s, static_cast<std::size_t>(leftCount) * itemLen);
    n.setCount(leftCount);
    std::memcpy(r.item(0), s + static_cast<std::size_t>(leftCount) * itemLen,
                static_cast<std::size_t>(total - leftCount) * itemLen);
    r.setCount(total - leftCount);
    // Open accepts keys of up to 240 bytes, which fit here. The copy is needed because the split
    // of a parent reuses m_scratch.
    std::uint8_t sep[256];
    // The greatest key of the left leaf becomes its bound in the parent, as no key of a child may
    // exceed the key of its item.
    std::memcpy(sep, n.key(leftCount - 1), tag.m_keyLength);
    insertIntoParent(tag, c, L - 1, page, sep, right);
}

void DbIndex::insertIntoParent(DbTag& tag, TagCursor& c, int level, std::uint32_t left,
                               const std::uint8_t* sepKey, std::uint32_t right) {
    const std::uint32_t itemLen = tag.m_itemLength;
    // The root itself was split. A new root with one key and two children is put above it, so all
    // leaves get one level deeper together.
    if (level < 0) {
        const std::uint32_t root = allocate();
        Node n{block(root, true), itemLen};
        n.setPtr(0, left);
        std::memcpy(n.key(0), sepKey, tag.m_keyLength);
        n.setPtr(1, right);
        n.setCount(1);
        tag.m_root = root;
        tag.m_rootChanged = true;
        // Without this a flush could leave the old root in the tag header.
        m_headerDirty = true;
        return;
    }
    const std::uint32_t page = c.levels[level].page;
    const std::uint32_t p = c.levels[level].index;
    Node n{node(tag, page, true), itemLen};
    const std::uint32_t count = n.count();
    if (p > count) throw IndexDamaged("Kindposition");
    if (count < tag.m_maxKeys) {
        // the items from p and the trailing pointer move up by one
        std::memmove(n.item(p + 1), n.item(p), static_cast<std::size_t>(count - p) * itemLen + 4);
        // Children A, B and C with bounds 10 and 20 become A, B, B2 and C with bounds 10, 15 and
        // 20 when B splits at 15. The old bound of B passes to the new right half.
        n.setPtr(p, left);
        std::memcpy(n.key(p), sepKey, tag.m_keyLength);
        n.setPtr(p + 1, right);
        n.setCount(count + 1);
        return;
    }
    // Split the inner node: K keys and K + 1 pointers after the insertion.
    const std::uint32_t K = count + 1;
    // sepKey must not point into m_scratch, which is overwritten here. Both callers pass a buffer
    // of their own.
    m_scratch.assign(static_cast<std::size_t>(K + 2) * itemLen, 0);
    std::uint8_t* s = m_scratch.data();
    std::memcpy(s, n.item(0), static_cast<std::size_t>(p) * itemLen);
    std::uint8_t* ni = s + static_cast<std::size_t>(p) * itemLen;
    WriteU32(ni, left);
    std::memcpy(ni + 4, sepKey, tag.m_keyLength);
    std::memcpy(s + static_cast<std::size_t>(p + 1) * itemLen, n.item(p),
                static_cast<std::size_t>(count - p) * itemLen + 4);
    // The item moved up from p still points to the split child; it now has to name the new right
    // half.
    WriteU32(s + static_cast<std::size_t>(p + 1) * itemLen, right);
    const bool append = p == count && rightmostPath(tag, c, level);
    // With 63 keys per node K is 64. In the middle of a tree 32 keys stay left, one moves up and
    // 31 go right. At the right edge 63 stay and the new node starts with no key and a single
    // child.
    const std::uint32_t m = append ? K - 1 : K / 2;
    std::uint8_t promoted[256];
    // This key leaves both halves: it becomes the bound of the left one in the parent.
    std::memcpy(promoted, s + static_cast<std::size_t>(m) * itemLen + 4, tag.m_keyLength);
    const std::uint32_t newPage = allocate();
    Node r{block(newPage, true), itemLen};
    n = Node{block(page, true), itemLen};
    std::memset(n.d, 0, m_blockBytes);
    // left: keys 0..m-1 and pointers 0..m; right: keys m+1..K-1 and pointers m+1..K
    std::memcpy(n.item(0), s, static_cast<std::size_t>(m) * itemLen + 4);
    n.setCount(m);
    std::memcpy(r.item(0), s + static_cast<std::size_t>(m + 1) * itemLen,
                static_cast<std::size_t>(K - 1 - m) * itemLen + 4);
    r.setCount(K - 1 - m);
    // Goes on upwards until a parent has room or a new root is made.
    insertIntoParent(tag, c, level - 1, page, promoted, newPage);
}

bool DbIndex::remove(DbTag& tag, const std::uint8_t* key, std::uint32_t recno) {
    applyQueued();
    TagCursor c;
    // Key and record number must both match. False means that there is no such entry and no entry
    // was removed.
    if (!findEntry(tag, key, recno, c)) return false;
    removeAt(tag, c);
    ++m_stamp;
    return true;
}

void DbIndex::removeAt(DbTag& tag, TagCursor& c) {
    const int L = c.depth - 1;
    const std::uint32_t page = c.levels[L].page;
    const std::uint32_t i = c.levels[L].index;
    const std::uint32_t itemLen = tag.m_itemLength;
    Node n{node(tag, page, true), itemLen};
    const std::uint32_t count = n.count();
    if (i >= count) throw IndexDamaged("Eintrag fehlt");
    std::memmove(n.item(i), n.item(i + 1), static_cast<std::size_t>(count - 1 - i) * itemLen);
    // Clears the freed slot, which also puts the zero pointer behind the remaining entries and so
    // keeps the node a leaf.
    std::memset(n.item(count - 1), 0, itemLen);
    n.setCount(count - 1);
    // An empty leaf below the root is unhooked from its parent, while an empty root stays as the
    // empty tree. The parents' keys are not lowered when a leaf loses its greatest key: they are
    // upper bounds and still hold.
    if (count - 1 == 0 && L > 0) {
        release(page);
        removeChild(tag, c, L - 1);
    }
}

void DbIndex::removeChild(DbTag& tag, TagCursor& c, int level) {
    const std::uint32_t itemLen = tag.m_itemLength;
    const std::uint32_t page = c.levels[level].page;
    const std::uint32_t p = c.levels[level].index;
    Node n{node(tag, page, true), itemLen};
    const std::uint32_t count = n.count();
    // A node without keys still has one child, the trailing pointer.
    if (count == 0) {
        // its only child went: the node goes too, or becomes an empty root leaf
        if (level == 0) {
            std::memset(n.d, 0, m_blockBytes);
            return;
        }
        release(page);
        removeChild(tag, c, level - 1);
        return;
    }
    // Removing child B from A, B, C with bounds 10 and 20 takes out B with its bound 20 and leaves
    // A, C with 10. If the last child goes, nothing moves: the pointer of the last item becomes
    // the trailing one when the count drops.
    if (p < count)
        std::memmove(n.item(p), n.item(p + 1),
                     static_cast<std::size_t>(count - p - 1) * itemLen + 4);
    n.setCount(count - 1);
    // slot count - 1 now holds the trailing pointer; clear what lies beyond it
    std::memset(n.key(count - 1), 0, itemLen - 4);
    std::memset(n.item(count), 0, 4);
    // A root with a single child hands the root over to it.
    while (level == 0) {
        Node root{node(tag, tag.m_root, false), itemLen};
        // No keys but a child pointer: this level decides nothing. The loop repeats because the
        // child may be such a node too.
        if (root.count() != 0 || root.leaf()) break;
        // Read before release, which zeroes the block.
        const std::uint32_t child = root.ptr(0);
        release(tag.m_root);
        tag.m_root = child;
        tag.m_rootChanged = true;
        m_headerDirty = true;
    }
}

// --- open and build ---------------------------------------------------------

int DbIndex::Open(const std::string& path, bool writable, std::span<const DbFieldInfo> fields,
                  std::unique_ptr<DbIndex>& out, std::string& why) {
    // Each early return destroys this object and so closes the file. out is set only after all
    // tags have passed.
    auto index = std::unique_ptr<DbIndex>(new DbIndex());
    index->m_path = path;
    if (!index->m_file.open(path, writable)) {
        why = path;
        return static_cast<int>(DbError::Index);
    }
    const std::uint64_t size = index->m_file.size();
    std::vector<std::uint8_t> head(kHeaderPages * kPage);
    if (size < head.size() || !index->m_file.readAt(0, head.data(), head.size())) {
        why = "Indexkopf zu kurz";
        return static_cast<int>(DbError::IndexEntry);
    }
    const std::uint32_t ppb = ReadU16(head.data() + 20);
    // Limits a block to 64 * 512 = 32768 bytes and rules out a block size of 0.
    if (ppb < 1 || ppb > 64) {
        why = "Blockgröße";
        return static_cast<int>(DbError::IndexEntry);
    }
    index->m_pagesPerBlock = ppb;
    index->m_blockBytes = ppb * kPage;
    index->m_pages = static_cast<std::uint32_t>(std::min<std::uint64_t>(size / kPage, 0xFFFFFFFFu));
    const std::size_t entryLen = head[26];
    const std::size_t used = ReadU16(head.data() + 28);
    // An entry needs at least 21 bytes to reach its key type at byte 20. The last test keeps all
    // entries inside the 2048 bytes read.
    if (used > kMaxTags || (used > 0 && entryLen < 21) ||
        kTagTableOffset + used * entryLen > head.size()) {
        why = "Tagtabelle";
        return static_cast<int>(DbError::IndexEntry);
    }
    for (std::size_t i = 0; i < used; ++i) {
        const std::uint8_t* e = head.data() + kTagTableOffset + i * entryLen;
        auto tag = std::make_unique<DbTag>();
        tag->m_headerPage = ReadU32(e);
        tag->m_name = TrimName(e + 4, 11);
        // Zero-filled with one byte to spare. The read may come up short when the tag header lies
        // at the end of the file, but the first 24 bytes have to be there.
        std::uint8_t th[kExpressionOffset + kExpressionMax + 1] = {};
        if (tag->m_headerPage < kHeaderPages ||
            static_cast<std::uint64_t>(tag->m_headerPage) * kPage + kExpressionOffset > size ||
            index->m_file.readSome(static_cast<std::uint64_t>(tag->m_headerPage) * kPage, th,
                                   kExpressionOffset + kExpressionMax) < kExpressionOffset) {
            why = text::Format("Tag %s: Kopf fehlt", tag->m_name);
            return static_cast<int>(DbError::IndexEntry);
        }
        tag->m_root = ReadU32(th);
        const std::uint8_t format = th[8];
        tag->m_keyType = static_cast<char>(th[9]);
        tag->m_keyLength = ReadU16(th + 12);
        tag->m_maxKeys = ReadU16(th + 14);
        tag->m_itemLength = ReadU16(th + 18);
        tag->m_descending = (format & 0x08) != 0;
        // Either place marks a tag as unique, the format bit or the separate flag byte.
        tag->m_unique = (format & 0x40) != 0 || th[23] != 0;
        std::size_t exprLen = 0;
        while (exprLen < kExpressionMax && th[kExpressionOffset + exprLen] != 0) ++exprLen;
        tag->m_expressionText = text::Cp1252ToUtf8(
            std::string_view(reinterpret_cast<const char*>(th + kExpressionOffset), exprLen));
        while (!tag->m_expressionText.empty() && tag->m_expressionText.back() == ' ')
            tag->m_expressionText.pop_back();

        const char kt = tag->m_keyType;
        // The limit of 240 keeps keys within the 256-byte buffers used when nodes split.
        const bool keyOk = (kt == 'C' && tag->m_keyLength >= 1 && tag->m_keyLength <= 240) ||
                           (kt == 'N' && tag->m_keyLength == 12) ||
                           (kt == 'D' && tag->m_keyLength == 8);
        // The 12 bytes are the count, the zero word after it and the trailing pointer, which a
        // block needs besides its items.
        const bool itemOk = tag->m_itemLength >= tag->m_keyLength + 4 &&
                            tag->m_itemLength + 12u <= index->m_blockBytes;
        // With room for at least 2 keys, a split has 3 entries to share out and leaves neither
        // leaf empty.
        const bool maxOk = itemOk && tag->m_maxKeys >= 2 &&
                           static_cast<std::uint32_t>(tag->m_maxKeys) * tag->m_itemLength + 12 <=
                               index->m_blockBytes;
        if (!keyOk || !itemOk || !maxOk || tag->m_root < kHeaderPages ||
            static_cast<std::uint64_t>(tag->m_root) + ppb > index->m_pages) {
            why = text::Format("Tag %s: Kopf fehlerhaft", tag->m_name);
            return static_cast<int>(DbError::IndexEntry);
        }
        int code = 0;
        std::string message;
        tag->m_expr = DbExpression::Parse(tag->m_expressionText, fields, &code, &message);
        if (!tag->m_expr) {
            why = text::Format("Tag %s: %s", tag->m_name, message);
            return static_cast<int>(DbError::TagInfo);
        }
        const DbType et = tag->m_expr->type();
        // A date tag may also have a numeric expression, because makeKey stores both as a double
        // from evalNumber.
        const bool typeOk = (kt == 'C' && et == DbType::Text) ||
                            (kt == 'N' && et == DbType::Number) ||
                            (kt == 'D' && (et == DbType::Date || et == DbType::Number));
        if (!typeOk) {
            why = text::Format("Tag %s: Schlüsseltyp", tag->m_name);
            return static_cast<int>(DbError::TagInfo);
        }
        index->m_tags.push_back(std::move(tag));
    }
    out = std::move(index);
    return 0;
}

int DbIndex::CheckTagDefs(const std::vector<DbTagDef>& defs, std::span<const DbFieldInfo> fields,
                          std::string& why) {
    if (defs.size() > kMaxTags) {
        why = "zu viele Tags";
        return static_cast<int>(DbError::TagInfo);
    }
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const DbTagDef& d = defs[i];
        // At most 10 bytes, since Build copies no more than that into a tag entry.
        if (d.name.empty() || d.name.size() > 10) {
            why = text::Format("Tagname '%s'", d.name);
            return static_cast<int>(DbError::TagInfo);
        }
        for (std::size_t j = 0; j < i; ++j) {
            // Without regard to case, as tag() looks names up the same way and would find only the
            // first of two.
            if (text::EqualsNoCase(defs[j].name, d.name)) {
                why = text::Format("Tag %s doppelt", d.name);
                return static_cast<int>(DbError::TagInfo);
            }
        }
        if (!d.filter.empty()) {
            why = text::Format("Tag %s: Filter wird nicht unterstützt", d.name);
            return static_cast<int>(DbError::TagInfo);
        }
        int code = 0;
        std::string message;
        auto expr = DbExpression::Parse(d.expression, fields, &code, &message);
        if (!expr) {
            why = text::Format("Tag %s: %s", d.name, message);
            return code;
        }
        char type;
        std::uint16_t length;
        const int rc = KeyShape(*expr, type, length, why);
        if (rc != 0) {
            why = text::Format("Tag %s: %s", d.name, why);
            return rc;
        }
        std::string bytes;
        // The limit counts bytes in the code page of the file, not the UTF-8 bytes of the
        // definition.
        if (!text::TryUtf8ToCp1252(d.expression, bytes) || bytes.size() > kExpressionMax) {
            why = text::Format("Tag %s: Ausdruck zu lang", d.name);
            return static_cast<int>(DbError::TagInfo);
        }
    }
    return 0;
}

int DbIndex::Build(const std::string& path, std::string_view tableName,
                   const std::vector<DbTagDef>& defs, std::span<const DbFieldInfo> fields,
                   const RecordSource& records, std::string& why) {
    // Checked before a file is touched. The loop below parses the expressions again without
    // testing for errors and depends on this.
    int rc = CheckTagDefs(defs, fields, why);
    if (rc != 0) return rc;
    // In the same folder as the target, so the rename at the end stays on one file system.
    const std::string temp = path + ".~new";
    detail::File out;
    if (!out.create(temp)) {
        why = temp;
        return static_cast<int>(DbError::Create);
    }
    constexpr std::uint32_t ppb = 2;
    constexpr std::uint32_t blockBytes = ppb * kPage;
    const std::size_t nTags = defs.size();
    std::vector<std::uint8_t> head(kHeaderPages * kPage, 0);
    head[0] = 2;
    detail::TodayBytes(head.data() + 1);
    {
        std::string name(detail::FileName(tableName));
        const std::string upper = text::ToUpper(name);
        std::memcpy(head.data() + 4, upper.data(), std::min<std::size_t>(upper.size(), 16));
    }
    WriteU16(head.data() + 20, ppb);
    WriteU16(head.data() + 22, blockBytes);
    head[24] = 1;
    head[25] = 48;
    head[26] = kTagEntrySize;
    WriteU16(head.data() + 28, static_cast<std::uint32_t>(nTags));
    detail::TodayBytes(head.data() + 44);

    // A binary search tree over the tag names, for readers that look tags up by it.
    std::vector<int> left(nTags, 0), right(nTags, 0), parent(nTags, 0);
    // Links are entry numbers from 1, with 0 for none, and the first tag is the root. For NAME,
    // DATE, ZIP entry 1 gets left 2 and right 3, and both have parent 1.
    for (std::size_t i = 1; i < nTags; ++i) {
        std::size_t at = 0;
        const std::string ni = text::ToUpper(defs[i].name);
        for (;;) {
            const bool goLeft = ni < text::ToUpper(defs[at].name);
            int& slot = goLeft ? left[at] : right[at];
            if (slot == 0) {
                slot = static_cast<int>(i + 1);
                parent[i] = static_cast<int>(at + 1);
                break;
            }
            at = static_cast<std::size_t>(slot - 1);
        }
    }

    // Tag headers come first, one block each: with two tags the nodes start at page 4 + 2 * 2 = 8.
    std::uint32_t nextPage = kHeaderPages + static_cast<std::uint32_t>(nTags) * ppb;
    // Node blocks are written in page order through this buffer.
    std::vector<std::uint8_t> buffer;
    std::uint32_t bufferPage = nextPage;
    bool writeFailed = false;
    auto flushBuffer = [&] {
        if (!buffer.empty() &&
            !out.writeAt(static_cast<std::uint64_t>(bufferPage) * kPage, buffer.data(), buffer.size()))
            writeFailed = true;
        // Moves on even after a failed write, so page numbers and positions stay in step; the
        // failure is examined at the end.
        bufferPage += static_cast<std::uint32_t>(buffer.size() / kPage);
        buffer.clear();
    };
    auto newBlock = [&]() -> std::pair<std::uint32_t, std::uint8_t*> {
        if (buffer.size() >= (4u << 20)) flushBuffer();
        const std::uint32_t page = nextPage;
        nextPage += ppb;
        buffer.resize(buffer.size() + blockBytes, 0);
        // The pointer is good only until the next block is made, because growing or emptying the
        // buffer can move or reuse its bytes.
        return {page, buffer.data() + buffer.size() - blockBytes};
    };

    std::vector<std::uint32_t> roots(nTags, 0);
    std::vector<std::uint8_t> tagHeaders(nTags * blockBytes, 0);
    std::vector<std::uint8_t> keys;
    std::vector<std::uint64_t> sortValues;
    std::vector<std::uint32_t> recnos;
    std::vector<std::uint32_t> order;
    for (std::size_t t = 0; t < nTags; ++t) {
        const DbTagDef& def = defs[t];
        DbTag tag;
        tag.m_name = def.name;
        tag.m_expressionText = def.expression;
        tag.m_descending = def.descending;
        tag.m_unique = def.unique;
        tag.m_expr = DbExpression::Parse(def.expression, fields);
        KeyShape(*tag.m_expr, tag.m_keyType, tag.m_keyLength, why);
        tag.m_itemLength = ItemLength(tag.m_keyLength);
        // A 1024-byte block has 1012 bytes for items: 84 for dates at 12 bytes each, 63 for
        // numbers at 16.
        tag.m_maxKeys = static_cast<std::uint16_t>((blockBytes - 12) / tag.m_itemLength);
        const std::size_t kl = tag.m_keyLength;
        const bool numeric = tag.m_keyType != 'C';

        keys.clear();
        sortValues.clear();
        recnos.clear();
        DbIndex helper;  // only for makeKey
        std::vector<std::uint8_t> key(kl);
        // The records are read through once for each tag. Keys are collected side by side with a
        // stride of kl, and position i in keys, recnos and sortValues means the same record.
        const bool read = records([&](std::uint32_t recno, const std::uint8_t* rec) {
            helper.makeKey(tag, rec, recno, key.data());
            keys.insert(keys.end(), key.begin(), key.end());
            if (numeric) {
                // Taken from the finished key rather than the expression, so the sort sees the
                // same value that later searches decode.
                const double v = tag.m_keyType == 'N' ? detail::DecodeBcdKey(key.data())
                                                      : ReadDouble(key.data());
                std::uint8_t s[8];
                detail::EncodeSortableDouble(v, s);
                std::uint64_t sv = 0;
                // Put together with the first byte highest, so one integer comparison replaces a
                // comparison of 8 bytes.
                for (const std::uint8_t b : s) sv = (sv << 8) | b;
                sortValues.push_back(sv);
            }
            recnos.push_back(recno);
        });
        if (!read) {
            // The index already at path has not been touched; only the temporary file goes.
            out.close();
            detail::RemoveFile(temp);
            why = "Datensätze nicht lesbar";
            return static_cast<int>(DbError::Read);
        }
        const std::size_t n = recnos.size();
        order.resize(n);
        std::iota(order.begin(), order.end(), 0u);
        const bool desc = tag.m_descending;
        auto keyCmp = [&](std::uint32_t a, std::uint32_t b) -> int {
            int r;
            if (numeric) {
                r = sortValues[a] < sortValues[b] ? -1 : (sortValues[a] > sortValues[b] ? 1 : 0);
            } else {
                r = std::memcmp(keys.data() + a * kl, keys.data() + b * kl, kl);
            }
            return desc ? -r : r;
        };
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int r = keyCmp(a, b);
            if (r != 0) return r < 0;
            // The record number settles ties in rising order, also in descending tags, as walks
            // and insertions expect.
            return recnos[a] < recnos[b];
        });
        if (tag.m_unique) {
            std::vector<std::uint32_t> kept;
            kept.reserve(n);
            // Equal keys stand together with the lowest record number first, and that one is kept.
            for (std::size_t i = 0; i < n; ++i)
                if (kept.empty() || keyCmp(kept.back(), order[i]) != 0) kept.push_back(order[i]);
            order.swap(kept);
        }

        // Leaves, filled evenly, then the inner levels over them.
        struct Child {
            std::uint32_t page;
            std::uint32_t lastEntry;  // index into order of its greatest key
        };
        std::vector<Child> level;
        const std::size_t entries = order.size();
        const std::size_t maxKeys = tag.m_maxKeys;
        // An empty table still gets one leaf, which becomes its root. With 130 entries and 63 per
        // leaf there are 3 leaves, holding 44, 43 and 43.
        const std::size_t leaves = std::max<std::size_t>(1, (entries + maxKeys - 1) / maxKeys);
        std::size_t pos = 0;
        for (std::size_t l = 0; l < leaves; ++l) {
            const std::size_t cnt = entries / leaves + (l < entries % leaves ? 1 : 0);
            auto [page, d] = newBlock();
            Node node{d, tag.m_itemLength};
            for (std::size_t k = 0; k < cnt; ++k) {
                const std::uint32_t e = order[pos + k];
                node.setPtr(static_cast<std::uint32_t>(k), recnos[e]);
                std::memcpy(node.key(static_cast<std::uint32_t>(k)), keys.data() + e * kl, kl);
            }
            node.setCount(static_cast<std::uint32_t>(cnt));
            pos += cnt;
            // The 0 for an empty leaf is never used as a key, since it occurs only when this leaf
            // is the whole tree.
            level.push_back({page, cnt ? static_cast<std::uint32_t>(pos - 1) : 0u});
        }
        while (level.size() > 1) {
            const std::size_t fan = maxKeys + 1;
            // Each node takes up to maxKeys + 1 children. At 64 each, 65 leaves need 2 nodes,
            // sharing 33 and 32 children rather than 64 and 1.
            const std::size_t nodes = (level.size() + fan - 1) / fan;
            std::vector<Child> up;
            std::size_t at = 0;
            for (std::size_t b = 0; b < nodes; ++b) {
                const std::size_t cnt = level.size() / nodes + (b < level.size() % nodes ? 1 : 0);
                auto [page, d] = newBlock();
                Node node{d, tag.m_itemLength};
                for (std::size_t k = 0; k < cnt; ++k) {
                    node.setPtr(static_cast<std::uint32_t>(k), level[at + k].page);
                    // The last child has a pointer but no key here. Its greatest key is handed up
                    // through lastEntry and becomes a bound on a higher level.
                    if (k + 1 < cnt)
                        std::memcpy(node.key(static_cast<std::uint32_t>(k)),
                                    keys.data() + order[level[at + k].lastEntry] * kl, kl);
                }
                node.setCount(static_cast<std::uint32_t>(cnt - 1));
                up.push_back({page, level[at + cnt - 1].lastEntry});
                at += cnt;
            }
            level.swap(up);
        }
        roots[t] = level.front().page;

        std::uint8_t* th = tagHeaders.data() + t * blockBytes;
        WriteU32(th, roots[t]);
        th[8] = KeyFormat(tag.m_descending, tag.m_unique);
        th[9] = static_cast<std::uint8_t>(tag.m_keyType);
        WriteU16(th + 12, tag.m_keyLength);
        WriteU16(th + 14, tag.m_maxKeys);
        WriteU16(th + 16, tag.m_keyType == 'D' ? 1 : 0);
        WriteU16(th + 18, tag.m_itemLength);
        th[23] = tag.m_unique ? 0x40 : 0;
        std::string exprBytes;
        // CheckTagDefs has already tried this conversion and checked the length, so the copy fits
        // behind the fixed part of the header.
        text::TryUtf8ToCp1252(def.expression, exprBytes);
        std::memcpy(th + kExpressionOffset, exprBytes.data(), exprBytes.size());

        std::uint8_t* e = head.data() + kTagTableOffset + t * kTagEntrySize;
        // The same page order in which tagHeaders is written below: tag t has its header at page 4
        // + 2 * t.
        WriteU32(e, kHeaderPages + static_cast<std::uint32_t>(t) * ppb);
        const std::string upperName = text::ToUpper(def.name);
        std::memcpy(e + 4, upperName.data(), std::min<std::size_t>(upperName.size(), 10));
        e[15] = KeyFormat(tag.m_descending, tag.m_unique);
        e[16] = static_cast<std::uint8_t>(left[t]);
        e[17] = static_cast<std::uint8_t>(right[t]);
        e[18] = static_cast<std::uint8_t>(parent[t]);
        e[19] = 0x02;
        e[20] = static_cast<std::uint8_t>(tag.m_keyType);
    }
    flushBuffer();
    const std::uint32_t pages = nextPage;
    WriteU32(head.data() + 32, pages);
    // The final page count is known only after the last tree, so the headers are completed here.
    for (std::size_t t = 0; t < nTags; ++t) WriteU32(tagHeaders.data() + t * blockBytes + 4, pages);
    // All contents have to be written and synced before the rename. Otherwise a crash could leave
    // an incomplete file under the final name.
    if (writeFailed || !out.writeAt(0, head.data(), head.size()) ||
        (nTags > 0 && !out.writeAt(static_cast<std::uint64_t>(kHeaderPages) * kPage,
                                   tagHeaders.data(), tagHeaders.size())) ||
        !out.sync()) {
        out.close();
        detail::RemoveFile(temp);
        why = temp;
        return static_cast<int>(DbError::Write);
    }
    out.close();
    // The old index stays in place until this step succeeds.
    if (!detail::ReplaceFile(temp, path)) {
        detail::RemoveFile(temp);
        why = path;
        return static_cast<int>(DbError::Rename);
    }
    return 0;
}

}  // namespace kestrel::dbase
