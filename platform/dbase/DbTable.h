#pragma once
// A dBase IV table: the .DBF data file with its .DBT memo file and .MDX
// production index.
//
// The table has one current record. Field assignments change that record in
// memory; it is written (with its memos and index keys) when the table moves
// to another record, appends, flushes or closes. Movement follows the selected
// tag or, with no tag selected, the record numbers; top, bottom, skip and seek
// pass over deleted records (switch DbSettings::skipDeleted), go reaches every
// record. Text leaves and enters the table as UTF-8 and is Windows-1252 in the
// file.
//
// Existing files are found without regard to the case of their names; new
// files get the names as given (".DBF" appended when the name has no
// extension; the memo and index files take the data file's name). Every opener
// holds an advisory lock on the data file: shared, or exclusive when the
// environment asks for exclusive use.
//
// Shared openers, in this process or others, write one at a time: a write
// (a record with its memos and index keys, or the header) takes the table's
// write lock, first reads what the others wrote meanwhile (the record count,
// so that an append takes the next free number; the memo file's end; the
// index), and gives the lock back with header, memo and index on the disk.
// An opener that is alone keeps the lock across its writes until it
// flushes, closes or sees another opener, so that a run of appends costs no
// more than with exclusive use.

#include "platform/dbase/DbEnvironment.h"
#include "platform/dbase/DbFile.h"
#include "platform/dbase/DbFormat.h"
#include "platform/dbase/DbIndex.h"
#include "platform/dbase/DbMemo.h"
#include "platform/dbase/DbNumber.h"
#include "platform/dbase/DbSchema.h"
#include "platform/text/Cp1252.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::dbase {

class DbTable;
class DbQuery;

// One field of a table, bound by name or position; reads and writes the
// current record.
class DbField {
public:
    const DbFieldInfo& info() const noexcept { return m_info; }
    const std::string& name() const noexcept { return m_info.name; }
    char type() const noexcept { return m_info.type; }
    int length() const noexcept { return m_info.length; }
    int decimals() const noexcept { return m_info.decimals; }
    bool isMemo() const noexcept { return m_info.type == 'M'; }
    DbTable& table() const noexcept { return *m_table; }

    // Stored bytes of the current record (Windows-1252, full width); for a memo
    // field the memo's bytes. Valid until the record changes.
    std::string_view raw() const;
    // The contents as UTF-8 (a memo field: its text).
    std::string text() const;
    // The same into out, whose storage is reused (a walk over many records
    // need not allocate a text for each field).
    void text(std::string& out) const;
    double asDouble() const;
    long asLong() const;
    // A logical field: 'T', 't', 'Y', 'y' count as true. Other fields: false.
    bool asBool() const;
    // Length of the contents (a memo field: of the memo).
    std::size_t contentLength() const;

    // Store into the current record; 0 or a DbError value. Texts are cut or
    // blank-padded to the width; a numeric field takes a number text; a
    // character that Windows-1252 cannot hold, or a number too wide for the
    // field, is refused and leaves the field as it was.
    int assign(std::string_view utf8);
    int assignDouble(double value);
    int assignLong(long value);
    int assignBool(bool value);
    // Raw Windows-1252 bytes; for a memo field any bytes (binary-safe).
    int assignBytes(std::string_view bytes);
    // Copies another field's value, converting between types and widths.
    int assignField(const DbField& source);

private:
    friend class DbTable;
    DbField(DbTable* table, DbFieldInfo info, int index);
    const std::string& memoBytes() const;
    int storeText(std::string_view bytes);
    // The current record's bytes of a field held in the record (not a memo);
    // null when there is no record.
    const char* inRecord() const noexcept;
    // what no window reads: text, date and logical fields as numbers, numeric
    // fields wider than 16 or of records shorter than 16, no current record
    [[gnu::cold]] double asDoubleOther() const;

    DbTable* m_table;
    DbFieldInfo m_info;
    int m_index;
    // numeric fields: read in one piece where the window is valid
    detail::NumberWindow m_window;
    // Where the window's record is: the table's record for a valid window,
    // 16 blanks for any other (which the window never accepts), so that
    // reading a number needs no test before it.
    const std::uint8_t* const* m_zahlQuelle;
    // memo of the current record, loaded on first use
    mutable std::string m_memo;
    mutable bool m_memoLoaded = false;
    bool m_memoChanged = false;
};

class DbTable {
public:
    ~DbTable();
    DbTable(const DbTable&) = delete;
    DbTable& operator=(const DbTable&) = delete;

    // Opens an existing table. Nullptr when it cannot be opened (missing,
    // damaged, locked by another opener, or its production index cannot be
    // opened while automatic index opening is on); the code is in env.
    static std::unique_ptr<DbTable> Open(DbEnvironment& env, std::string_view path);
    // Writes a new empty table from the field list and, when tags are given,
    // its production index; then opens it. With safety on an existing file of
    // any of the names is not overwritten.
    static std::unique_ptr<DbTable> Create(DbEnvironment& env, std::string_view path,
                                           const std::vector<DbFieldDef>& fields,
                                           const std::vector<DbTagDef>& tags = {});
    // Opens the table, creates it when it is missing, and opens its index,
    // rebuilding it from tags when it is missing or unreadable.
    static std::unique_ptr<DbTable> OpenOrCreate(DbEnvironment& env, std::string_view path,
                                                 const std::vector<DbFieldDef>& fields,
                                                 const std::vector<DbTagDef>& tags);
    // True when the data file exists and another opener holds a lock on it.
    static bool IsInUse(std::string_view path);

    int close();
    bool isOpen() const noexcept { return m_file.isOpen(); }
    DbEnvironment* environment() const noexcept { return m_env; }
    // The data file's path as found or created.
    const std::string& path() const noexcept { return m_path; }
    bool isExclusive() const noexcept { return m_exclusive; }

    // --- production index -------------------------------------------------
    // Opens the .MDX of the table; 0 or a DbError value.
    int openIndex();
    // Builds the production index anew from the tag list (replacing any); 0 or
    // a DbError value. Like reindex, it replaces every DbTag object: tag
    // pointers taken before are invalid afterwards and must be looked up again.
    int createIndex(const std::vector<DbTagDef>& tags);
    // Rebuilds every tag from the records (tag pointers must be looked up again).
    int reindex();
    bool hasIndex() const noexcept { return m_index != nullptr; }
    DbIndex* index() const noexcept { return m_index.get(); }
    // A tag by name (nullptr and TagName error when missing).
    DbTag* tag(std::string_view name);
    // Selects the order of movement: a tag, or nullptr for record order.
    void selectTag(DbTag* tag);
    int selectTag(std::string_view name);
    DbTag* selectedTag() const noexcept { return m_selected; }

    // --- position ---------------------------------------------------------
    DbStatus top();
    DbStatus bottom();
    DbStatus skip(long n = 1);
    DbStatus go(std::uint32_t recno);
    bool eof() const noexcept { return m_eof; }
    bool bof() const noexcept { return m_bof; }
    std::uint32_t recordNumber() const noexcept { return m_recno; }
    std::uint32_t recordCount() const noexcept { return m_count; }

    // Seeks in the selected tag: Ok when found, After when standing on the
    // next greater key, Eof when there is none. A text is compared with the
    // beginning of the keys, as many characters as it has; a number with the
    // numeric key.
    DbStatus seek(std::string_view utf8);
    DbStatus seek(double value);
    // The next record with the same key when the current one has it, else a seek.
    DbStatus seekNext(std::string_view utf8);
    DbStatus seekNext(double value);

    // --- records ----------------------------------------------------------
    // Appends a blank record and makes it current.
    DbStatus appendBlank();
    // Prepares a blank record to be filled and then stored by append().
    int startAppend();
    DbStatus append();
    // Blanks every field of the current record.
    int blank();
    int deleteRecord();
    int recall();
    bool deleted() const noexcept { return m_satz && m_satz[0] == '*'; }
    // Removes deleted records for good (writes a new data file) and rebuilds the index.
    int pack();
    // Writes the current record, the header, the memo and index files.
    int flush();

    // --- fields -----------------------------------------------------------
    int fieldCount() const noexcept { return static_cast<int>(m_fields.size()); }
    // By name without regard to case; nullptr (and a FieldName error, reported
    // unless that report is switched off) when the table has no such field.
    DbField* field(std::string_view name);
    DbField* field(int index);
    bool hasField(std::string_view name) const;
    std::vector<DbFieldInfo> fieldInfo() const;

    // The two reserved header bytes at offset 12 as a signed 16-bit number
    // (kept as found when the header is rewritten).
    std::int16_t reservedWord() const noexcept;
    int setReservedWord(std::int16_t value);

    // Raw current record (deletion flag and fields).
    const std::uint8_t* recordBuffer() const noexcept { return m_satz; }

private:
    friend class DbField;
    friend class DbQuery;
    friend class DbEnvironment;
    explicit DbTable(DbEnvironment& env);

    static std::string DataPath(std::string_view path);
    std::string companion(std::string_view upperExt) const;
    int openFiles(const std::string& path);
    int fail(DbError code, std::string_view detail,
             DbEnvironment::Kind kind = DbEnvironment::Kind::General);
    int notOpen();
    void reportMemoDamage();
    int damaged(const detail::IndexDamaged& e);
    int flushIndex();

    // The bytes of a record: where the data file is mapped, else in the
    // read-ahead buffer or read into m_original (valid until the next read);
    // null on a read error.
    const std::uint8_t* readRecord(std::uint32_t recno);
    int loadRecord(std::uint32_t recno);
    // Before a change: the current record into m_record and m_original.
    void ownRecord();
    // The current record as it was loaded.
    const std::uint8_t* originalRecord() const noexcept {
        return m_satz == m_record.data() ? m_original.data() : m_satz;
    }
    void setEof();
    int flushRecord();
    int writeRecord();
    int takeWriteLock();
    int giveBackWriteLock();
    void yieldWriteLock();
    int writeRecordBytes(std::uint32_t recno, const std::uint8_t* data, bool append);
    int writeHeader();
    int flushPending();
    void dropPending();
    void resetMemos();
    bool scanRecords(const DbIndex::RecordVisitor& visit);

    // Movement with an optional filter (queries), following the selected tag.
    using Filter = const DbExpression*;
    bool passes(Filter filter) const;
    DbStatus firstMatch(bool fromTop, Filter filter);
    DbStatus stepMatching(long n, Filter filter);
    bool positionCursor();
    DbStatus seekKey(const std::uint8_t* key, std::size_t prefix);
    int tagKeyText(std::string_view utf8, std::vector<std::uint8_t>& key, std::size_t& prefix);
    int tagKeyNumber(double value, std::vector<std::uint8_t>& key);

    DbEnvironment* m_env;
    std::string m_path;
    detail::File m_file;
    detail::DbfHeader m_header;
    std::vector<std::unique_ptr<DbField>> m_fields;
    std::vector<std::uint8_t> m_record;    // current record as changed
    std::vector<std::uint8_t> m_original;  // current record as stored
    // The current record's bytes: m_record, or, while it is unchanged, its
    // place in the read-ahead buffer (a walk copies nothing); null when closed.
    const std::uint8_t* m_satz = nullptr;
    // m_satz, or, while there is none, a blank record: where numeric fields
    // read (m_leer holds at least 16 bytes and at least a record)
    const std::uint8_t* m_zahlSatz = nullptr;
    std::vector<std::uint8_t> m_leer;
    void setSatz(const std::uint8_t* satz) noexcept {
        m_satz = satz;
        m_zahlSatz = satz ? satz : m_leer.data();
    }
    std::uint32_t m_recno = 0;
    std::uint32_t m_count = 0;
    bool m_eof = true;
    bool m_bof = true;
    bool m_changed = false;
    bool m_appendPending = false;
    bool m_headerDirty = false;
    bool m_readOnly = false;
    bool m_exclusive = false;
    bool m_dBase3Memo = false;
    bool m_writeLocked = false;  // shared use: this opener holds the write lock
    std::unique_ptr<detail::MemoFile> m_memo;
    std::unique_ptr<DbIndex> m_index;
    DbTag* m_selected = nullptr;
    detail::TagCursor m_cursor;
    std::vector<int> m_memoFields;
    std::vector<std::uint8_t> m_keyOld, m_keyNew, m_keySeek;
    std::string m_seekText;  // a sought text in Windows-1252
    // appended records not yet written
    std::vector<std::uint8_t> m_pending;
    std::uint32_t m_pendingFirst = 0;
    std::uint32_t m_pendingCount = 0;
    // read-ahead for walks in record order
    std::vector<std::uint8_t> m_readAhead;
    std::uint32_t m_readAheadFirst = 0;
    std::uint32_t m_readAheadCount = 0;
    std::uint32_t m_lastRead = 0;
};

// A walk over a table reads every field of every record: the common field
// kinds decode here, where the caller's loop sees them.
inline const char* DbField::inRecord() const noexcept {
    const std::uint8_t* satz = m_table->m_satz;
    return satz && m_info.type != 'M' ? reinterpret_cast<const char*>(satz) + m_info.offset : nullptr;
}

inline void DbField::text(std::string& out) const {
    if (const char* p = inRecord())
        text::Cp1252ToUtf8(std::string_view(p, static_cast<std::size_t>(m_info.length)), out);
    else
        text::Cp1252ToUtf8(raw(), out);
}

inline double DbField::asDouble() const {
#if defined(__SSE2__)
    const auto* satz = reinterpret_cast<const char*>(*m_zahlQuelle);
    if (double value = 0.0; detail::ReadNumberWindow(satz + m_window.start, m_window, value)) return value;
#else
    const std::uint8_t* satz = m_table->m_satz;
    if (m_window.valid && satz)
        return detail::ParseNumberWindow(reinterpret_cast<const char*>(satz), m_window);
#endif
    return asDoubleOther();
}

inline bool DbField::asBool() const {
    if (m_info.type != 'L' || m_info.length < 1) return false;
    const std::uint8_t* satz = m_table->m_satz;
    if (!satz) return false;
    const std::uint8_t c = satz[m_info.offset];
    return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

}  // namespace kestrel::dbase
