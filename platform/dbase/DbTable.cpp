/*
 * Keeps one dBASE table open with its memo and index files and moves records between them, the
 * field objects and the caller. The current record is reached through m_satz, which may point into
 * the file mapping, a read-ahead buffer or m_original. ownRecord() copies it into m_record before
 * a change, and flushRecord() later stores the memos, the record bytes and the index keys in that
 * order. Appended records gather in m_pending, and writeHeader() writes them out before the count
 * that covers them. In shared use takeWriteLock() renews what is cached and giveBackWriteLock()
 * writes header and index before letting others in. Walks follow the selected tag or the record
 * numbers, and Guard() turns index damage thrown on the way into a reported error.
 */
#include "platform/dbase/DbTable.h"

#include "platform/dbase/DbNumber.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace kestrel::dbase {

using detail::IndexDamaged;

namespace {

// A walk in record order reads this much at a time; appended records go to
// the file in runs of at most kPendingBytes.
constexpr std::size_t kReadAheadBytes = 256 * 1024;
constexpr std::size_t kPendingBytes = 64 * 1024;

bool HasMemoField(const std::vector<DbFieldInfo>& fields) {
    for (const auto& f : fields)
        if (f.type == 'M') return true;
    return false;
}

// Lays the fields out as they will stand in a record. Offsets start at 1 because byte 0 is the
// deletion flag, so widths 10, 8 and 5 give offsets 1, 11 and 19. Names are uppercased and a type
// 'f' becomes 'F'; other type letters pass unchanged.
std::vector<DbFieldInfo> InfosFromDefs(const std::vector<DbFieldDef>& defs) {
    std::vector<DbFieldInfo> out;
    std::size_t offset = 1;
    for (const auto& d : defs) {
        out.push_back({text::ToUpper(d.name), d.type == 'f' ? 'F' : d.type, d.length, d.decimals,
                       offset});
        offset += static_cast<std::size_t>(d.length);
    }
    return out;
}

// Strips trailing blanks and NUL bytes, but at the front just blanks. The result is a copy, so it
// does not depend on the record staying in place.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// Empty text counts as blank too, which is how storeText("") clears a number field.
bool IsBlank(std::string_view s) {
    for (const char c : s)
        if (c != ' ' && c != '\0') return false;
    return true;
}

// The shortest text of a number, for numbers put into character fields.
std::string NumberText(double v) {
    // to_chars without a format gives the shortest text that reads back as the same double. That
    // is far shorter than 64 characters, so the error code needs no test.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Runs f and turns an IndexDamaged thrown inside it into f's own kind of failure: DbStatus::Error
// for movements, the IndexEntry code for calls that return int. onDamage reports the damage first.
// Other exceptions pass through. Code that walks or changes the tree relies on this, since it
// throws in the middle of a walk instead of returning a status.
template <class F>
auto Guard(DbTable* t, F f, int (DbTable::*onDamage)(const IndexDamaged&)) {
    try {
        return f();
    } catch (const IndexDamaged& e) {
        (t->*onDamage)(e);
        using R = decltype(f());
        if constexpr (std::is_same_v<R, DbStatus>) return DbStatus::Error;
        else return static_cast<R>(DbError::IndexEntry);
    }
}

}  // namespace

// --- DbField ----------------------------------------------------------------

const std::string& DbField::memoBytes() const {
    // The memo text is fetched at the first access after a move, not with the record. The flag is
    // set before the read, so a memo that cannot be read is reported once and then stays empty
    // until resetMemos() clears the flag. The returned reference is to m_memo, whose content
    // changes with the next move or store.
    if (!m_memoLoaded) {
        m_memoLoaded = true;
        m_memo.clear();
        DbTable& t = *m_table;
        if (t.isOpen() && t.m_satz) {
            const char* p = reinterpret_cast<const char*>(t.m_satz) + m_info.offset;
            const double block = detail::ParseDbNumber(p, static_cast<std::size_t>(m_info.length));
            // The record holds the memo's block number as text. A blank or zero number means there
            // is no memo, and the result stays empty without an error.
            if (block >= 1.0) {
                // The range is tested before the cast, because converting a double beyond 32 bits
                // to uint32_t is undefined.
                if (!t.m_memo || block > 4294967295.0) {
                    t.fail(DbError::Memo, t.m_path);
                } else {
                    const int rc = t.m_memo->read(static_cast<std::uint32_t>(block), m_memo);
                    if (rc != 0) {
                        m_memo.clear();
                        t.fail(static_cast<DbError>(rc),
                               text::Format("%s, Satz %u, Feld %s", t.companion(".DBT"), t.m_recno,
                                            m_info.name));
                    }
                }
            }
        }
    }
    return m_memo;
}

// Gives a view of the stored bytes without copying, padding included. It holds until the table
// moves, changes the record or closes, so a caller that keeps the bytes must copy them. Without a
// current buffer the view is empty.
std::string_view DbField::raw() const {
    if (isMemo()) return memoBytes();
    if (!m_table->m_satz) return {};
    return {reinterpret_cast<const char*>(m_table->m_satz) + m_info.offset,
            static_cast<std::size_t>(m_info.length)};
}

std::string DbField::text() const {
    std::string out;
    text(out);
    return out;
}

namespace {
constexpr std::uint8_t kSechzehnLeer[16] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                            ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
// m_zahlQuelle is a pointer to a pointer. A field without a valid number window gets the address
// of this constant, which leads to sixteen blanks, so following it twice ends at readable bytes
// for such a field as well.
constexpr const std::uint8_t* kKeineZahlQuelle = kSechzehnLeer;
}  // namespace

// The number window depends on the record length, so the table's header must be parsed before its
// fields are constructed; openFiles() keeps that order. A field with a valid window stores the
// address of the table's m_zahlSatz and not its value, and so sees what the table puts there
// later.
DbField::DbField(DbTable* table, DbFieldInfo info, int index)
    : m_table(table), m_info(std::move(info)), m_index(index), m_zahlQuelle(&kKeineZahlQuelle) {
    if (m_info.type == 'N' || m_info.type == 'F')
        m_window = detail::NumberWindow::For(m_info.offset, m_info.length, m_info.decimals,
                                             table->m_header.recordLength);
    if (m_window.valid) m_zahlQuelle = &table->m_zahlSatz;
}

// Converts by field type: numbers are parsed, a date becomes its Julian day, a logical value 1 or
// 0, and a character field gives the number its text begins with after leading blanks. Memo and
// unknown types give 0.
double DbField::asDoubleOther() const {
    const std::string_view r = raw();
    switch (m_info.type) {
        case 'N':
        case 'F': return detail::ParseDbNumber(r.data(), r.size());
        case 'C': {
            std::size_t b = 0;
            while (b < r.size() && r[b] == ' ') ++b;
            return text::ParseLeadingDouble(r.substr(b));
        }
        case 'D': return detail::DateTextToJulian(r.data(), r.size());
        case 'L': return asBool() ? 1.0 : 0.0;
        default: return 0.0;
    }
}

long DbField::asLong() const {
    const double v = asDouble();
    // Written as a negated range so that NaN, which fails both comparisons, ends here as well. The
    // bound lies just below 2^63, about 9.22e18, where the cast would become undefined.
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    // Cuts toward zero: 3.9 gives 3 and -3.9 gives -3.
    return static_cast<long>(std::trunc(v));
}

// For a memo this loads the text to learn its size. For other types it is the field's width,
// whatever part of it is blank.
std::size_t DbField::contentLength() const {
    return isMemo() ? memoBytes().size() : static_cast<std::size_t>(m_info.length);
}

// The one place where field values enter the record; the assign functions end here. It takes
// Windows-1252 bytes and changes memory alone, the file following with the next flushRecord().
// When a value is refused, the field's bytes and m_changed stay as they were.
int DbField::storeText(std::string_view bytes) {
    DbTable& t = *m_table;
    if (!t.isOpen()) return t.notOpen();
    if (t.m_readOnly) return t.fail(DbError::ReadOnly, t.m_path);
    if (!t.m_appendPending && (t.m_recno == 0 || t.m_eof))
        return t.fail(DbError::Parameter, text::Format("%s: kein aktueller Satz", m_info.name));
    // Must come before the write below: until now m_satz may point into the file mapping or the
    // read-ahead buffer, while m_record still holds the bytes of some other record.
    t.ownRecord();
    // Memo text waits in the field object. The block number in the record is filled in by
    // writeRecord() once the memo file has taken the text.
    if (isMemo()) {
        m_memo.assign(bytes.data(), bytes.size());
        m_memoLoaded = true;
        m_memoChanged = true;
        t.m_changed = true;
        return 0;
    }
    const auto len = static_cast<std::size_t>(m_info.length);
    char* dst = reinterpret_cast<char*>(t.m_record.data()) + m_info.offset;
    switch (m_info.type) {
        case 'N':
        case 'F': {
            // Blank text leaves the number field empty instead of storing 0, so an unset number
            // can be told from a zero.
            if (IsBlank(bytes)) {
                std::memset(dst, ' ', len);
                break;
            }
            const std::string number = Trimmed(bytes);
            std::size_t used = 0;
            const double v = text::ParseLeadingDouble(number, &used);
            // The whole text has to be a number. For "12x" two of three characters are used, so it
            // is refused rather than stored as 12.
            if (used != number.size())
                return t.fail(DbError::FieldValue,
                              text::Format("%s: keine Zahl '%s'", m_info.name, number));
            // Formatted beside the record first, so a number too wide for the field leaves the old
            // value in place.
            char buf[256];
            if (!detail::FormatDbNumber(v, m_info.length, m_info.decimals, buf))
                return t.fail(DbError::FieldValue,
                              text::Format("%s: %s passt nicht in %d Stellen", m_info.name, number,
                                           m_info.length));
            std::memcpy(dst, buf, len);
            break;
        }
        // The first byte decides, so "true" and "yes" both store T. A blank, a question mark or
        // empty text stores a blank, the undefined value.
        case 'L': {
            const char c = bytes.empty() ? ' ' : bytes[0];
            if (c == 'T' || c == 't' || c == 'Y' || c == 'y') *dst = 'T';
            else if (c == 'F' || c == 'f' || c == 'N' || c == 'n') *dst = 'F';
            else if (c == ' ' || c == '?') *dst = ' ';
            else return t.fail(DbError::FieldValue, text::Format("%s: kein logischer Wert", m_info.name));
            break;
        }
        // Characters and dates are cut or padded with blanks to the field width. In a field of 5,
        // "abc" becomes "abc" and two blanks, and "abcdefg" becomes "abcde" without an error.
        default: {
            const std::size_t n = std::min(bytes.size(), len);
            std::memcpy(dst, bytes.data(), n);
            std::memset(dst + n, ' ', len - n);
            break;
        }
    }
    t.m_changed = true;
    return 0;
}

// Converts from UTF-8 before anything is stored. One character without a Windows-1252 counterpart
// refuses the whole text and is named in the message, so no field ends up with part of a value.
int DbField::assign(std::string_view utf8) {
    std::string bytes;
    char32_t bad = 0;
    if (!text::TryUtf8ToCp1252(utf8, bytes, &bad))
        return m_table->fail(DbError::FieldValue,
                             text::Format("%s: Zeichen U+%04X ohne Windows-1252-Entsprechung",
                                          m_info.name, static_cast<unsigned>(bad)));
    return storeText(bytes);
}

int DbField::assignBytes(std::string_view bytes) { return storeText(bytes); }

// Turns the number into the text form of the field's type and hands that to storeText(), which
// does the state checks. A number field is formatted here first, so the message for a value that
// does not fit shows the number as given. Memo fields are refused.
int DbField::assignDouble(double value) {
    switch (m_info.type) {
        case 'N':
        case 'F': {
            char buf[256];
            if (!detail::FormatDbNumber(value, m_info.length, m_info.decimals, buf))
                return m_table->fail(DbError::FieldValue,
                                     text::Format("%s: %s passt nicht in %d Stellen", m_info.name,
                                                  NumberText(value), m_info.length));
            return storeText(std::string_view(buf, static_cast<std::size_t>(m_info.length)));
        }
        case 'L': return storeText(value != 0.0 ? "T" : "F");
        case 'D': {
            char buf[8];
            detail::JulianToDateText(value, buf);
            return storeText(std::string_view(buf, 8));
        }
        case 'C': return storeText(NumberText(value));
        default: return m_table->fail(DbError::FieldType, m_info.name);
    }
}

int DbField::assignLong(long value) { return assignDouble(static_cast<double>(value)); }

// Number fields take 1 or 0, and a memo is refused. Other types receive the letter T or F as text.
int DbField::assignBool(bool value) {
    switch (m_info.type) {
        case 'N':
        case 'F': return assignDouble(value ? 1.0 : 0.0);
        case 'M': return m_table->fail(DbError::FieldType, m_info.name);
        default: return storeText(value ? "T" : "F");
    }
}

// Copies between fields of different types by way of the raw bytes, which are already Windows-1252
// and need no conversion. Pairs with no sensible conversion, such as a number into a date, fail
// with FieldType.
int DbField::assignField(const DbField& source) {
    const char st = source.type();
    const std::string_view sr = source.raw();
    if (isMemo() || st == 'M') {
        // Padding of a fixed-width source is dropped before it goes into a memo, while a memo is
        // copied byte for byte. The temporary string behind the view lives until storeText() has
        // returned.
        if (isMemo()) return storeText(st == 'M' ? sr : std::string_view(Trimmed(sr)));
        return storeText(sr);  // memo into a field: cut to its width
    }
    switch (m_info.type) {
        case 'N':
        case 'F':
            // A blank source leaves the target blank instead of writing 0. Logical sources go
            // through asDouble() even when blank.
            if (IsBlank(sr) && st != 'L') return storeText("");
            return assignDouble(source.asDouble());
        case 'L':
            if (st == 'L') return storeText(sr);
            if (st == 'N' || st == 'F') return assignBool(source.asDouble() != 0.0);
            // The first character that is not blank decides, so a character field holding "  Yes"
            // sets the value to T.
            return storeText(Trimmed(sr).substr(0, 1));
        case 'D':
            if (st == 'D' || st == 'C') return storeText(Trimmed(sr));
            return m_table->fail(DbError::FieldType, m_info.name);
        default:  // C
            // Trimmed so that the digits start at the left edge of the character field: "   42" is
            // stored as "42" followed by blanks.
            if (st == 'N' || st == 'F') return storeText(Trimmed(sr));
            return storeText(sr);
    }
}

// --- DbTable: opening and closing ---------------------------------------------

namespace {
// Every record begins with its deletion flag; anything else means the rows
// are not where the header says (a header length off by some bytes).
bool RecordStartsWell(const std::uint8_t* record) { return record[0] == ' ' || record[0] == '*'; }
}  // namespace

DbTable::DbTable(DbEnvironment& env) : m_env(&env) { env.attach(this); }

// Closes while the environment is still attached, so that a failed last write can be reported.
// m_env may be null here, and then there is nothing to detach from.
DbTable::~DbTable() {
    if (isOpen()) close();
    if (m_env) m_env->detach(this);
}

// Reports through the environment and returns the code as an int, which lets callers write "return
// fail(...)". Without an environment the code is still returned, just not reported.
int DbTable::fail(DbError code, std::string_view detail, DbEnvironment::Kind kind) {
    if (!m_env) return static_cast<int>(code);
    return m_env->fail(code, detail, kind);
}

int DbTable::notOpen() { return fail(DbError::NotOpen, m_path); }

// Damage the memo file worked around (it never wrote over other memos)
// reaches the user; the operation itself goes on.
void DbTable::reportMemoDamage() {
    if (!m_memo) return;
    const std::string damage = m_memo->takeDamage();
    if (!damage.empty()) fail(DbError::Memo, text::Format("%s: %s", companion(".DBT"), damage));
}

// The catch side of Guard(). The cursor may stand on an entry the damage made meaningless, so it
// is dropped and the next step has to search its place again.
int DbTable::damaged(const IndexDamaged& e) {
    m_cursor.valid = false;
    return fail(DbError::IndexEntry,
                text::Format("%s: %s", m_index ? m_index->path() : m_path, e.what()));
}

std::string DbTable::DataPath(std::string_view path) {
    std::string p = detail::NormalizePath(path);
    if (detail::Extension(p).empty()) p += ".DBF";
    return p;
}

// Finds the memo or index file that belongs to the data file. An existing one is returned in the
// spelling it has on the disk, otherwise a name is made up: "ware.dbf" leads to "ware.dbt" and
// "WARE.DBF" to "WARE.DBT".
std::string DbTable::companion(std::string_view upperExt) const {
    const std::string base = detail::WithoutExtension(m_path);
    const std::string wanted = base + std::string(upperExt);
    if (auto found = detail::FindExisting(wanted)) return *found;
    // a new companion follows the case of the data file's extension
    const std::string_view ext = detail::Extension(m_path);
    // The extension includes its dot, so ext[1] is its first letter, and that one letter decides
    // the case.
    const bool lower = !ext.empty() && ext[1] >= 'a' && ext[1] <= 'z';
    return lower ? base + text::ToLower(upperExt) : wanted;
}

// Returns null when the table cannot be opened; the reason has then been reported to the
// environment. The half-opened object is destroyed on that path and detaches itself.
std::unique_ptr<DbTable> DbTable::Open(DbEnvironment& env, std::string_view path) {
    auto table = std::unique_ptr<DbTable>(new DbTable(env));
    if (table->openFiles(DataPath(path)) != 0) return nullptr;
    return table;
}

// A file that does not exist is not in use, so the answer is false and nothing is reported.
bool DbTable::IsInUse(std::string_view path) {
    const auto found = detail::FindExisting(DataPath(path));
    return found && detail::IsLockedByOther(*found);
}

// Opens and locks the data file, checks its header against the file size, builds the fields, then
// opens memo and index. The lock comes before the header is read, so the check already runs under
// the chosen sharing mode. A failure after the file was opened closes it again, so isOpen() does
// not stay true for a table that was refused.
int DbTable::openFiles(const std::string& path) {
    const DbSettings& s = m_env->settings();
    const auto found = detail::FindExisting(path);
    if (!found) return fail(DbError::Open, path, DbEnvironment::Kind::Open);
    m_path = *found;
    m_readOnly = s.readOnly;
    m_exclusive = s.exclusive;
    if (!m_file.open(m_path, !m_readOnly)) return fail(DbError::Open, m_path, DbEnvironment::Kind::Open);
    const bool locked = m_exclusive ? m_file.lockExclusive() : m_file.lockShared();
    if (!locked) {
        m_file.close();
        return fail(DbError::Lock, m_path, DbEnvironment::Kind::Open);
    }
    auto bad = [&](DbError code, const std::string& why) {
        m_file.close();
        return fail(code, text::Format("%s: %s", m_path, why));
    };
    const std::uint64_t size = m_file.size();
    // The fixed part is read first because the full header length stands in it, at bytes 8 and 9.
    // The second read takes the whole header. Its buffer is at least as large as the fixed part,
    // even when the stored length claims less.
    std::uint8_t first[detail::kDbfHeaderSize];
    if (!m_file.readAt(0, first, sizeof first)) return bad(DbError::Data, "Kopf zu kurz");
    const std::size_t headerLength = detail::ReadU16(first + 8);
    std::vector<std::uint8_t> header(std::max(headerLength, detail::kDbfHeaderSize));
    if (headerLength > size || !m_file.readAt(0, header.data(), header.size()))
        return bad(DbError::Data, "Kopf unvollständig");
    std::string why;
    const int rc = detail::ParseDbfHeader(header.data(), header.size(), m_header, why);
    if (rc != 0) return bad(static_cast<DbError>(rc), why);
    // Computed in 64 bits, since 50,000,000 records of 100 bytes already pass the 32-bit limit. A
    // header of 161 bytes and 10 records of 100 need 1161 bytes.
    const std::uint64_t needed = static_cast<std::uint64_t>(m_header.headerLength) +
                                 static_cast<std::uint64_t>(m_header.recordCount) * m_header.recordLength;
    if (needed > size)
        return bad(DbError::Data, text::Format("Datei verkürzt (%u Sätze angegeben)",
                                               m_header.recordCount));
    // Whole records behind the counted ones (a count that was damaged, or
    // appends whose header never reached the disk): the next append would
    // write over them, so the table is only read.
    if (size - needed >= std::max<std::uint64_t>(m_header.recordLength, 2)) {
        // With 1161 bytes needed and records of 100, a file of 1162 bytes has just its end mark
        // behind the records. A file of 1262 bytes has 101 left over, holds (1262 - 161) / 100 =
        // 11 records and is opened for reading alone. The lower limit of 2 keeps the end mark from
        // counting as a record when records are one byte long. The open goes on, and the later
        // memo and index opens follow the changed flag.
        m_readOnly = true;
        fail(DbError::Data,
             text::Format("%s: %u Sätze angegeben, die Datei hält %u; nur zum Lesen geöffnet", m_path,
                          m_header.recordCount,
                          static_cast<std::uint64_t>((size - m_header.headerLength) / m_header.recordLength)));
    }
    m_count = m_header.recordCount;
    m_fields.clear();
    m_memoFields.clear();
    m_leer.assign(std::max<std::size_t>(m_header.recordLength, 16), ' ');
    setSatz(nullptr);
    for (std::size_t i = 0; i < m_header.fields.size(); ++i) {
        // The fields are held by pointer, so a DbField* given out by field() stays put while this
        // list grows.
        m_fields.push_back(std::unique_ptr<DbField>(
            new DbField(this, m_header.fields[i], static_cast<int>(i))));
        if (m_header.fields[i].type == 'M') m_memoFields.push_back(static_cast<int>(i));
    }
    // The table starts unpositioned: number 0 with a blank buffer, so reading a field gives blanks
    // before the first move. An empty table is at its end from the start.
    m_record.assign(m_header.recordLength, ' ');
    m_original = m_record;
    setSatz(m_record.data());
    m_recno = 0;
    m_eof = m_count == 0;
    m_bof = true;
    m_changed = m_appendPending = m_headerDirty = false;
    m_readAheadCount = 0;
    m_lastRead = 0;
    m_pending.clear();
    m_pendingCount = 0;
    m_cursor.valid = false;

    // A table with memo fields does not open without its memo file. The version byte of the header
    // decides which memo format is expected.
    if (HasMemoField(m_header.fields)) {
        m_dBase3Memo = m_header.version == detail::kDbfVersionMemo3;
        const std::string memoPath = companion(".DBT");
        m_memo = std::make_unique<detail::MemoFile>();
        if (!m_memo->open(memoPath, !m_readOnly, m_dBase3Memo)) {
            m_memo.reset();
            m_file.close();
            return fail(DbError::Open, memoPath, DbEnvironment::Kind::Open);
        }
        reportMemoDamage();
    }
    if (s.autoOpenIndex && m_header.hasProductionIndex) {
        const int irc = openIndex();
        if (irc != 0) {
            m_memo.reset();
            m_file.close();
            return irc;
        }
    }
    return 0;
}

// Checks field and tag definitions before touching the disk, writes an empty data file, creates
// the memo file, opens the table and builds the index from it. Each failure is reported and gives
// null.
std::unique_ptr<DbTable> DbTable::Create(DbEnvironment& env, std::string_view path,
                                         const std::vector<DbFieldDef>& fields,
                                         const std::vector<DbTagDef>& tags) {
    const std::string dataPath = DataPath(path);
    std::string why;
    int rc = detail::CheckFieldDefs(fields, why);
    if (rc != 0) {
        env.fail(static_cast<DbError>(rc), text::Format("%s: %s", dataPath, why));
        return nullptr;
    }
    const std::vector<DbFieldInfo> infos = InfosFromDefs(fields);
    rc = DbIndex::CheckTagDefs(tags, infos, why);
    if (rc != 0) {
        env.fail(static_cast<DbError>(rc), text::Format("%s: %s", dataPath, why));
        return nullptr;
    }
    const bool hasMemo = HasMemoField(infos);
    const std::string base = detail::WithoutExtension(dataPath);
    const std::string_view ext = detail::Extension(dataPath);
    const bool lower = ext.size() > 1 && ext[1] >= 'a' && ext[1] <= 'z';
    const std::string memoPath = base + (lower ? ".dbt" : ".DBT");
    const std::string indexPath = base + (lower ? ".mdx" : ".MDX");
    std::vector<std::string> names{dataPath};
    if (hasMemo) names.push_back(memoPath);
    if (!tags.empty()) names.push_back(indexPath);
    // With safety on, one existing file among data, memo and index stops the creation. With safety
    // off, a file spelled in another case is removed here, because the new file would otherwise
    // stand beside it and a later search could find either. One with the same spelling is replaced
    // further down.
    for (const std::string& name : names) {
        if (const auto existing = detail::FindExisting(name)) {
            if (env.settings().safety) {
                env.fail(DbError::Create, text::Format("%s existiert bereits", *existing));
                return nullptr;
            }
            if (*existing != name) detail::RemoveFile(*existing);
        }
    }
    if (detail::IsLockedByOther(dataPath)) {
        env.fail(DbError::Lock, dataPath);
        return nullptr;
    }
    // Marks the fields that are by themselves the whole expression of a tag, for the field flags
    // in the header. A tag on NAME marks the field NAME; one on UPPER(NAME) marks none.
    std::vector<bool> tagged(fields.size(), false);
    for (std::size_t i = 0; i < infos.size(); ++i)
        for (const DbTagDef& t : tags)
            if (text::EqualsNoCase(Trimmed(t.expression), infos[i].name)) tagged[i] = true;
    std::vector<std::uint8_t> bytes = detail::BuildDbfHeader(fields, tagged, false);
    bytes.push_back(0x1A);
    // Written under another name and renamed once synced, so a stop or a full disk leaves no
    // half-written header under the real name.
    const std::string temp = dataPath + ".~new";
    {
        // The block ends the life of f, and with it this handle on the file, before the rename.
        detail::File f;
        if (!f.create(temp) || !f.writeAt(0, bytes.data(), bytes.size()) || !f.sync()) {
            detail::RemoveFile(temp);
            env.fail(DbError::Create, dataPath);
            return nullptr;
        }
    }
    if (!detail::ReplaceFile(temp, dataPath)) {
        detail::RemoveFile(temp);
        env.fail(DbError::Create, dataPath);
        return nullptr;
    }
    if (hasMemo && !detail::MemoFile::Create(memoPath, detail::FileName(base))) {
        env.fail(DbError::Create, memoPath);
        return nullptr;
    }
    const bool autoIndex = env.settings().autoOpenIndex;
    // The index is built after the open, from the open table, so openFiles() must not look for one
    // yet. The caller's setting is put back before the result is examined, so a failure does not
    // leave it switched off.
    env.settings().autoOpenIndex = false;
    auto table = std::unique_ptr<DbTable>(new DbTable(env));
    rc = table->openFiles(dataPath);
    env.settings().autoOpenIndex = autoIndex;
    if (rc != 0) return nullptr;
    if (!tags.empty() && table->createIndex(tags) != 0) return nullptr;
    return table;
}

// Opens an existing table or creates it, and makes sure of an index when tags are given. Both
// settings it changes belong to the environment shared by other tables, so they are restored
// before any return.
std::unique_ptr<DbTable> DbTable::OpenOrCreate(DbEnvironment& env, std::string_view path,
                                               const std::vector<DbFieldDef>& fields,
                                               const std::vector<DbTagDef>& tags) {
    DbSettings& s = env.settings();
    const bool autoIndex = s.autoOpenIndex;
    const bool safety = s.safety;
    // Off, because an index that is missing or unreadable would make the open fail, and it can be
    // rebuilt from the given tags below.
    s.autoOpenIndex = false;
    std::unique_ptr<DbTable> table;
    if (detail::FindExisting(DataPath(path))) {
        table = Open(env, path);
    } else {
        // The data file is missing, but a memo or index of that name may have stayed behind.
        // Safety makes Create() stop there instead of replacing it.
        s.safety = true;
        table = Create(env, path, fields, tags);
    }
    s.autoOpenIndex = autoIndex;
    s.safety = safety;
    if (!table) return nullptr;
    if (!tags.empty() && !table->hasIndex()) {
        // An index that does not open is built again from the records, and the error of the failed
        // attempt is cleared since it was dealt with. The tags of an index that does open are not
        // compared with the list given.
        if (table->openIndex() != 0) {
            env.clearError();
            if (table->createIndex(tags) != 0) return nullptr;
        }
    }
    return table;
}

// Writes the record, then the header with pending appends, then the index, and closes even if one
// of these fails. The first error is returned, so a caller has to look at the result to learn of
// lost data. A second call does nothing.
int DbTable::close() {
    if (!isOpen()) return 0;
    int rc = flushRecord();
    const int hrc = writeHeader();
    if (rc == 0) rc = hrc;
    if (m_index) {
        const int irc = flushIndex();
        if (rc == 0) rc = irc;
        m_index.reset();
    }
    // The selected tag belongs to the index that was just destroyed.
    m_selected = nullptr;
    m_memo.reset();
    m_writeLocked = false;  // closing the descriptor gives the lock back
    m_file.close();
    // The field objects stay: columns bound to them find a closed table.
    m_record.clear();
    m_original.clear();
    // m_satz may still point into the mapping or into buffers that are gone now, so field reads
    // must find no record.
    setSatz(nullptr);
    m_recno = 0;
    m_count = 0;
    m_eof = m_bof = true;
    return rc;
}

// --- index --------------------------------------------------------------------

int DbTable::openIndex() {
    if (!isOpen()) return notOpen();
    const std::string wanted = detail::WithoutExtension(m_path) + ".MDX";
    const auto found = detail::FindExisting(wanted);
    if (!found) return fail(DbError::Index, wanted, DbEnvironment::Kind::Open);
    std::unique_ptr<DbIndex> index;
    std::string why;
    const int rc = DbIndex::Open(*found, !m_readOnly, m_header.fields, index, why);
    if (rc != 0) return fail(static_cast<DbError>(rc), text::Format("%s: %s", *found, why));
    m_index = std::move(index);
    // The selection and the cursor refer to the index replaced in the line above, and its tags
    // went with it.
    m_selected = nullptr;
    m_cursor.valid = false;
    // Byte 28 of the header tells later opens that an index belongs to the table. It is just
    // marked here and reaches the file with the next writeHeader().
    if (!m_header.hasProductionIndex && !m_readOnly) {
        m_header.hasProductionIndex = true;
        m_header.raw[28] = 1;
        m_headerDirty = true;
    }
    return 0;
}

// Replaces the whole index by one with the given tags, or removes it when the list is empty. The
// old index is closed before the new one is built, so if building fails the table goes on without
// an index and without a selected tag.
int DbTable::createIndex(const std::vector<DbTagDef>& tags) {
    if (!isOpen()) return notOpen();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    // Stored first, so that a record still being edited is among those the build reads.
    int rc = flushRecord();
    if (rc != 0) return rc;
    const std::string indexPath = companion(".MDX");
    // Kept by name, because the tag object dies with the old index.
    const std::string selected = m_selected ? m_selected->name() : std::string();
    if (m_index) m_index->close();
    m_index.reset();
    m_selected = nullptr;
    m_cursor.valid = false;
    if (tags.empty()) {
        detail::RemoveFile(indexPath);
        m_header.hasProductionIndex = false;
        m_header.raw[28] = 0;
        m_headerDirty = true;
        return writeHeader();
    }
    std::string why;
    // Build() drives the scan and calls back for the records. scanRecords() writes pending appends
    // out first, so they get their keys too.
    rc = DbIndex::Build(
        indexPath, detail::FileName(detail::WithoutExtension(m_path)), tags, m_header.fields,
        [this](const DbIndex::RecordVisitor& visit) { return scanRecords(visit); }, why);
    if (rc != 0) return fail(static_cast<DbError>(rc), text::Format("%s: %s", indexPath, why));
    m_header.hasProductionIndex = true;
    m_header.raw[28] = 1;
    m_headerDirty = true;
    rc = writeHeader();
    if (rc != 0) return rc;
    rc = openIndex();
    // If the new list has no tag of that name, the lookup gives null and walks go by record
    // number.
    if (rc == 0 && !selected.empty()) m_selected = m_index->tag(selected);
    return rc;
}

int DbTable::reindex() {
    if (!isOpen()) return notOpen();
    if (!m_index) return fail(DbError::Index, m_path);
    std::vector<DbTagDef> defs;
    // The definitions are copied out, because createIndex() destroys the index that owns these
    // tags.
    for (const auto& t : m_index->tags())
        defs.push_back({t->name(), t->expression(), {}, t->unique(), t->descending()});
    return createIndex(defs);
}

// Reports an unknown name and also a table without an index, both as TagName, and returns null.
// The pointer is good until the index is closed, rebuilt or packed.
DbTag* DbTable::tag(std::string_view name) {
    DbTag* t = m_index ? m_index->tag(name) : nullptr;
    if (!t) fail(DbError::TagName, text::Format("%s: %s", m_path, name));
    return t;
}

// The current record stays where it is. Dropping the cursor makes the next step look up that
// record's place in the newly selected tag, so a walk can change its order in the middle. Null
// selects record order.
void DbTable::selectTag(DbTag* tag) {
    m_selected = tag;
    m_cursor.valid = false;
}

int DbTable::selectTag(std::string_view name) {
    // An empty name goes back to record order. An unknown one is reported and leaves the previous
    // selection in force.
    if (name.empty()) {
        selectTag(static_cast<DbTag*>(nullptr));
        return 0;
    }
    DbTag* t = tag(name);
    if (!t) return static_cast<int>(DbError::TagName);
    selectTag(t);
    return 0;
}

// --- records ------------------------------------------------------------------

const std::uint8_t* DbTable::readRecord(std::uint32_t recno) {
    // Finds a record's bytes in the nearest place that has them: pending appends, the file
    // mapping, the read-ahead buffer, then the file. The pointer is good until the next read or
    // write of the table. The number must lie between 1 and m_count; the callers check this. Null
    // means the read failed.
    const std::size_t len = m_header.recordLength;
    if (m_pendingCount && recno >= m_pendingFirst && recno < m_pendingFirst + m_pendingCount) {
        // The pending buffer grows with the next append: the record gets a copy.
        std::memcpy(m_original.data(), m_pending.data() + (recno - m_pendingFirst) * len, len);
        return m_original.data();
    }
    // Record numbers start at 1. With a header of 161 bytes and records of 100, record 3 begins at
    // 161 + 2 * 100 = 361.
    const std::uint64_t offset =
        m_header.headerLength + static_cast<std::uint64_t>(recno - 1) * len;
    // Pending appends are counted in m_count but are not in the file yet. With 13 records and a
    // pending run starting at 11, the file holds 10.
    const std::uint32_t inFile = m_pendingCount ? m_pendingFirst - 1 : m_count;
    // The records counted on the disk are read where the file is mapped: a
    // seek then costs no read, a walk no copy. (The count is checked against
    // the file's size whenever it is read from the header.)
    if (recno <= inFile) {
        if (const std::uint8_t* file = m_file.mapped(m_header.headerLength + static_cast<std::uint64_t>(inFile) * len)) {
            m_lastRead = recno;
            return file + offset;
        }
    }
    if (recno >= m_readAheadFirst && recno < m_readAheadFirst + m_readAheadCount) {
        m_lastRead = recno;
        return m_readAhead.data() + (recno - m_readAheadFirst) * len;
    }
    // Reading ahead pays for a walk but not for scattered seeks, so it begins when a record
    // directly follows the last one read. m_lastRead starts at 0, which lets a walk from record 1
    // read ahead at once.
    const bool sequential = recno == m_lastRead + 1;
    m_lastRead = recno;
    if (sequential && recno <= inFile) {
        // Records of 100 bytes give 262144 / 100 = 2621 per read, cut at the last record in the
        // file. A record larger than the whole buffer still gives 1.
        const std::uint32_t n = std::min<std::uint32_t>(
            static_cast<std::uint32_t>(std::max<std::size_t>(1, kReadAheadBytes / len)),
            inFile - recno + 1);
        m_readAhead.resize(static_cast<std::size_t>(n) * len);
        if (!m_file.readAt(offset, m_readAhead.data(), m_readAhead.size())) {
            // The buffer was already resized and may be partly filled, so it must not answer later
            // reads.
            m_readAheadCount = 0;
            return nullptr;
        }
        m_readAheadFirst = recno;
        m_readAheadCount = n;
        return m_readAhead.data();
    }
    // A single record goes into m_original. It then serves both as the current bytes and as the
    // stored state that ownRecord() would otherwise have to copy.
    return m_file.readAt(offset, m_original.data(), len) ? m_original.data() : nullptr;
}

// Gives the record a private, writable copy before its first change. m_original keeps the bytes as
// read, from which writeRecord() makes the old index keys. Nothing happens if the record is
// already owned or there is none. The test for m_original avoids copying that buffer onto itself.
void DbTable::ownRecord() {
    if (m_satz == m_record.data() || !m_satz) return;
    std::memcpy(m_record.data(), m_satz, m_record.size());
    if (m_satz != m_original.data()) std::memcpy(m_original.data(), m_satz, m_original.size());
    setSatz(m_record.data());
}

// Forgets the memo texts of the record being left; the next access loads them for the new one.
// Unsaved text is dropped with them, so callers that move on flush first.
void DbTable::resetMemos() {
    for (const int i : m_memoFields) {
        DbField* f = m_fields[static_cast<std::size_t>(i)].get();
        f->m_memo.clear();
        f->m_memoLoaded = false;
        f->m_memoChanged = false;
    }
}

// The one way a record becomes current, apart from the short path in skip(). If storing the
// previous record fails, the table stays on that record with its change intact. If the new record
// cannot be read or begins wrongly, the table goes to its end.
int DbTable::loadRecord(std::uint32_t recno) {
    // A changed record is never dropped by moving on.
    if (m_changed || m_appendPending) {
        const int rc = flushRecord();
        if (rc != 0) return rc;
    }
    // A lone user may still hold the write lock from an earlier store; moving on is the moment to
    // let others in.
    yieldWriteLock();
    const std::uint8_t* satz = readRecord(recno);
    if (!satz) {
        setEof();
        return fail(DbError::Read, text::Format("%s, Satz %u", m_path, recno));
    }
    if (!RecordStartsWell(satz)) {
        setEof();
        return fail(DbError::Data, text::Format("%s, Satz %u: verschobener Satzbeginn", m_path, recno));
    }
    // The record stays where it was read (the read-ahead buffer or m_original)
    // and is copied into m_record only when it changes.
    setSatz(satz);
    m_recno = recno;
    m_eof = m_bof = false;
    resetMemos();
    return 0;
}

// Puts a blank record one behind the last, so that fields can be read at the end and give blanks.
// m_recno becomes m_count + 1, which is why m_count has to be right before this is called.
void DbTable::setEof() {
    std::fill(m_record.begin(), m_record.end(), ' ');
    m_original = m_record;
    setSatz(m_record.empty() ? nullptr : m_record.data());
    m_recno = m_count + 1;
    m_eof = true;
    m_cursor.valid = false;
    resetMemos();
}

// Appended records collect in memory and go to the file in one write (with the
// end mark) when the buffer is full, and before any header write or scan.
int DbTable::flushPending() {
    if (m_pendingCount == 0) return 0;
    const std::size_t len = m_header.recordLength;
    const std::uint64_t offset =
        m_header.headerLength + static_cast<std::uint64_t>(m_pendingFirst - 1) * len;
    // The end mark joins the same buffer, so records and mark reach the file in a single write,
    // and the next run overwrites the mark with its first record.
    m_pending.push_back(0x1A);
    const bool ok = m_file.writeAt(offset, m_pending.data(), m_pending.size());
    const std::uint32_t first = m_pendingFirst;
    // Has to run before the buffer is cleared: it makes the index keys of the lost records from
    // those bytes.
    if (!ok) dropPending();
    m_pending.clear();
    m_pendingCount = 0;
    if (!ok) return fail(DbError::Write, text::Format("%s, Satz %u", m_path, first));
    return 0;
}

// The pending records did not reach the file (a full disk): the table counts
// only what is on the disk, the index forgets them, and the part written is
// cut off again, so that the file and its header agree.
void DbTable::dropPending() {
    const std::size_t len = m_header.recordLength;
    if (m_index) {
        try {
            for (std::uint32_t i = 0; i < m_pendingCount; ++i) {
                const std::uint32_t recno = m_pendingFirst + i;
                const std::uint8_t* rec = m_pending.data() + static_cast<std::size_t>(i) * len;
                for (const auto& tagPtr : m_index->tags()) {
                    // m_keyOld is shared scratch space, resized because the tags differ in key
                    // length. The keys are made again from the pending bytes, since the index
                    // looks an entry up by key and record number.
                    m_keyOld.resize(static_cast<std::size_t>(tagPtr->keyLength()));
                    m_index->makeKey(*tagPtr, rec, recno, m_keyOld.data());
                    m_index->remove(*tagPtr, m_keyOld.data(), recno);
                }
            }
        } catch (const IndexDamaged&) {
            // the index is reported damaged by the next walk over it
        }
    }
    // Back to what the file holds: a run that began at record 11 leaves 10.
    m_count = m_pendingFirst - 1;
    m_headerDirty = true;
    const std::uint64_t end = m_header.headerLength + static_cast<std::uint64_t>(m_count) * len;
    if (m_file.truncate(end)) {
        const std::uint8_t mark = 0x1A;
        m_file.writeAt(end, &mark, 1);
    }
    m_readAheadCount = 0;
    m_appendPending = false;
    m_changed = false;
    // Comes after the count is corrected, since it places the table one behind it. The flags above
    // are cleared first so that the lost record is not stored again.
    setEof();
}

// Takes a record to one of three places: a record still pending is changed in the buffer, an
// append is added to the buffer, and a stored one is written in place. An append therefore returns
// 0 before its bytes are in the file, and a failed write may show up at a later call.
int DbTable::writeRecordBytes(std::uint32_t recno, const std::uint8_t* data, bool append) {
    const std::size_t len = m_header.recordLength;
    if (m_pendingCount && recno >= m_pendingFirst && recno < m_pendingFirst + m_pendingCount) {
        std::memcpy(m_pending.data() + (recno - m_pendingFirst) * len, data, len);
        return 0;
    }
    if (append) {
        // A run is written at one offset, so its numbers must follow each other. With a run of 3
        // starting at 11 the next has to be 14; another number sends the old run out first.
        if (m_pendingCount && recno != m_pendingFirst + m_pendingCount) {
            const int rc = flushPending();
            if (rc != 0) return rc;
        }
        if (m_pendingCount == 0) m_pendingFirst = recno;
        m_pending.insert(m_pending.end(), data, data + len);
        ++m_pendingCount;
        // Tested after adding, so the run ends with the record that reaches the limit. With
        // records of 100 bytes that is the 656th, at 65600 bytes.
        if (m_pending.size() >= kPendingBytes) return flushPending();
        return 0;
    }
    const std::uint64_t offset =
        m_header.headerLength + static_cast<std::uint64_t>(recno - 1) * len;
    if (!m_file.writeAt(offset, data, len))
        return fail(DbError::Write, text::Format("%s, Satz %u", m_path, recno));
    // The read-ahead buffer may hold this record too and would otherwise answer the next read with
    // the old bytes.
    if (recno >= m_readAheadFirst && recno < m_readAheadFirst + m_readAheadCount)
        std::memcpy(m_readAhead.data() + (recno - m_readAheadFirst) * len, data, len);
    return 0;
}

// Stores the current record if it was changed or is being appended, else does nothing. Exclusive
// tables write at once; shared ones write under the lock. The lock may stay held afterwards while
// nobody else has the file open, which saves renewing the caches at each record. yieldWriteLock(),
// flush() and close() end that.
int DbTable::flushRecord() {
    if (!m_changed && !m_appendPending) return 0;
    if (!isOpen()) return notOpen();
    ownRecord();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    if (m_exclusive) return writeRecord();
    if (const int rc = takeWriteLock(); rc != 0) return rc;
    const int rc = writeRecord();
    if (!m_file.sharedWithOthers()) return rc;  // alone: the lock stays for the next write
    const int grc = giveBackWriteLock();
    return rc != 0 ? rc : grc;
}

// --- shared use -----------------------------------------------------------------

int DbTable::takeWriteLock() {
    // Takes the lock for writing in shared use and then renews what others may have changed:
    // record count, stored bytes of the current record, memo file and index. If the lock is
    // already held, nothing can have changed and it returns at once. A failure after locking gives
    // the lock back through stop.
    if (m_writeLocked) return 0;
    if (!m_file.lockWrite(m_env->settings().lockWaitMs))
        return fail(DbError::Lock, text::Format("%s: ein anderer Benutzer schreibt", m_path));
    m_writeLocked = true;
    const auto stop = [this](int rc) {
        m_file.unlockWrite();
        m_writeLocked = false;
        return rc;
    };
    std::uint8_t head[detail::kDbfHeaderSize];
    if (!m_file.readAt(0, head, sizeof head)) return stop(fail(DbError::Read, m_path));
    const std::uint32_t count = detail::ReadU32(head + 4);
    const std::size_t len = m_header.recordLength;
    // The count was read anew, so it is checked against the file size again. Later reads through
    // the mapping rely on the counted records being there.
    if (m_header.headerLength + static_cast<std::uint64_t>(count) * len > m_file.size())
        return stop(fail(DbError::Data, text::Format("%s: Datei verkürzt (%u Sätze angegeben)", m_path, count)));
    m_count = count;
    // Another user may have rewritten records held in the read-ahead buffer.
    m_readAheadCount = 0;
    if (m_appendPending) {
        // The number is fixed just now. If two users both began record 101 and one has stored it,
        // the count is 101 here and this append becomes 102.
        m_recno = m_count + 1;
    } else if (m_changed && m_recno >= 1 && m_recno <= m_count) {
        // the record as stored now: its old keys leave the index, its memo blocks are reused
        if (!m_file.readAt(m_header.headerLength + static_cast<std::uint64_t>(m_recno - 1) * len,
                           m_original.data(), len))
            return stop(fail(DbError::Read, text::Format("%s, Satz %u", m_path, m_recno)));
    }
    if (m_memo) m_memo->refresh();
    // The tree may have been changed by someone else, so the cursor's place in it no longer
    // counts.
    m_cursor.valid = false;
    if (m_index) {
        try {
            m_index->reload();
        } catch (const IndexDamaged& e) {
            return stop(damaged(e));
        }
    }
    return 0;
}

// Header and index are written while the lock is still held, so the next user finds a count and a
// tree that match the records. The lock is released even when one of these writes fails, and the
// first error is returned.
int DbTable::giveBackWriteLock() {
    if (!m_writeLocked) return 0;
    int rc = writeHeader();
    if (m_index) {
        const int irc = flushIndex();
        if (rc == 0) rc = irc;
    }
    m_file.unlockWrite();
    m_writeLocked = false;
    return rc;
}

// The result is dropped because a failed write has already been reported through fail(). The move
// that led here goes on.
void DbTable::yieldWriteLock() {
    if (m_writeLocked && m_file.sharedWithOthers()) giveBackWriteLock();
}

int DbTable::writeRecord() {
    // memos first: the record keeps their block numbers
    for (auto& f : m_fields) {
        // Unchanged memos keep their block number in the record and are not written.
        if (!f->isMemo() || !f->m_memoChanged) continue;
        if (!m_memo) return fail(DbError::Memo, m_path);
        const auto len = static_cast<std::size_t>(f->length());
        // The old block number comes from m_original, the record as stored, so that the memo can
        // go back to its own blocks. An append has no earlier memo and starts with 0.
        const char* old = reinterpret_cast<const char*>(m_original.data()) + f->m_info.offset;
        const double oldBlock = m_appendPending ? 0.0 : detail::ParseDbNumber(old, len);
        std::uint32_t block = oldBlock >= 1.0 && oldBlock < 4294967295.0
                                  ? static_cast<std::uint32_t>(oldBlock)
                                  : 0;
        const int rc = m_memo->write(block, f->m_memo);
        reportMemoDamage();
        if (rc != 0) return fail(static_cast<DbError>(rc), companion(".DBT"));
        char* dst = reinterpret_cast<char*>(m_record.data()) + f->m_info.offset;
        // Block 0 after the write means there is no memo, and this is stored as a blank number.
        if (block == 0) std::memset(dst, ' ', len);
        else detail::FormatDbNumber(block, static_cast<int>(len), 0, dst);
        f->m_memoChanged = false;
    }
    // Kept aside because the flag is cleared before the index step, which still has to know
    // whether old keys exist.
    const bool append = m_appendPending;
    int rc = writeRecordBytes(m_recno, m_record.data(), append);
    if (rc != 0) return rc;
    if (append) {
        // The count grows in memory at once. The header in the file follows with writeHeader(),
        // after the pending records.
        m_count = m_recno;
        m_headerDirty = true;
        m_readAheadCount = 0;
    }
    // The bytes are handed over, so the record counts as stored from here on. If the index turns
    // out damaged below, a later flush does not append the record a second time.
    m_appendPending = false;
    m_changed = false;
    if (m_index) {
        try {
            for (const auto& tagPtr : m_index->tags()) {
                DbTag& t = *tagPtr;
                const auto kl = static_cast<std::size_t>(t.keyLength());
                m_keyNew.resize(kl);
                m_index->makeKey(t, m_record.data(), m_recno, m_keyNew.data());
                if (append) {
                    // An append has no old key to remove, so its key is queued.
                    m_index->queueAppend(t, m_keyNew.data(), m_recno);
                    continue;
                }
                m_keyOld.resize(kl);
                m_index->makeKey(t, m_original.data(), m_recno, m_keyOld.data());
                // If the change does not touch this tag's key, its tree is left alone, which also
                // keeps the record's place among equal keys.
                if (std::memcmp(m_keyOld.data(), m_keyNew.data(), kl) == 0) continue;
                // The old entry is found by its old key, so m_original must still hold the bytes
                // from before the change.
                m_index->remove(t, m_keyOld.data(), m_recno);
                m_index->insert(t, m_keyNew.data(), m_recno, false);
            }
        } catch (const IndexDamaged& e) {
            // The record itself is stored even though the index failed, so its new bytes become
            // the base for the next change.
            m_original = m_record;
            return damaged(e);
        }
    }
    // From now on this is the stored state against which the next change is compared.
    m_original = m_record;
    return 0;
}

int DbTable::writeHeader() {
    if (!isOpen() || m_readOnly) return 0;
    // Pending records go first, even if the header itself needs no write, so that the count in the
    // file does not run ahead of the records.
    const int rc = flushPending();
    if (rc != 0) return rc;
    if (!m_headerDirty) return 0;
    if (!m_exclusive && !m_writeLocked) {
        // outside a write of records: under the lock, with the count as it stands
        if (const int lrc = takeWriteLock(); lrc != 0) return lrc;
        // giveBackWriteLock() calls this function again, now with the lock held, and that inner
        // call passes the test above and writes the header. takeWriteLock() has meanwhile set
        // m_count from the file, so appends by others are kept in it.
        return giveBackWriteLock();
    }
    // m_header.raw is the image that goes to the file, so the index flag at byte 28 and the word
    // at bytes 12 and 13 are written along with the count.
    detail::TodayBytes(m_header.raw.data() + 1);
    detail::WriteU32(m_header.raw.data() + 4, m_count);
    m_header.recordCount = m_count;
    if (!m_file.writeAt(0, m_header.raw.data(), m_header.raw.size()))
        return fail(DbError::Write, m_path);
    m_headerDirty = false;
    return 0;
}

// Brings the record, the header with pending appends and the index to the file in that order, then
// gives up the write lock if it was kept. An error stops the sequence, and the lock then stays
// until a later flush, move or close.
int DbTable::flush() {
    if (!isOpen()) return notOpen();
    int rc = flushRecord();
    if (rc != 0) return rc;
    rc = writeHeader();
    if (rc != 0) return rc;
    if (m_index) {
        rc = flushIndex();
        if (rc != 0) return rc;
    }
    return giveBackWriteLock();
}

// Appended keys wait in the index until it is flushed; only then do they meet
// the tree, so damage found there is reported here, like anywhere else.
int DbTable::flushIndex() {
    // Needs an open index; its callers test for one.
    try {
        const int rc = m_index->flush();
        return rc == 0 ? 0 : fail(static_cast<DbError>(rc), m_index->path());
    } catch (const IndexDamaged& e) {
        return damaged(e);
    }
}

// Goes to a record by its number. A deleted record can be reached this way even when walks leave
// it out. A number outside 1 to m_count gives NoRecord and leaves the position alone, though a
// pending change has been stored by then. The comma in the first line reports the error and then
// yields the status.
DbStatus DbTable::go(std::uint32_t recno) {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            if (recno < 1 || recno > m_count) return DbStatus::NoRecord;
            if (loadRecord(recno) != 0) return DbStatus::Error;
            // The move did not go through the index, so the cursor does not stand on this record.
            // The next step searches its key.
            m_cursor.valid = false;
            return DbStatus::Ok;
        },
        &DbTable::damaged);
}

// Sets up a blank record behind the last one. It can be filled like a stored record and is written
// by append(), or by any move or flush, because m_appendPending alone is enough for flushRecord().
int DbTable::startAppend() {
    if (!isOpen()) return notOpen();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    const int rc = Guard(this, [&] { return flushRecord(); }, &DbTable::damaged);
    if (rc != 0) return rc;
    std::fill(m_record.begin(), m_record.end(), ' ');
    m_original = m_record;
    setSatz(m_record.data());
    m_recno = m_count + 1;
    m_appendPending = true;
    m_changed = false;
    m_eof = m_bof = false;
    m_cursor.valid = false;
    for (auto& f : m_fields) {
        if (!f->isMemo()) continue;
        f->m_memo.clear();
        // Marked as loaded, so that reading the memo gives empty text without looking for a block.
        f->m_memoLoaded = true;
        f->m_memoChanged = false;
    }
    return 0;
}

// Stores the record begun by startAppend() and stays on it. If a flush has already stored it, the
// append is no longer pending and the call is refused.
DbStatus DbTable::append() {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    if (!m_appendPending) return fail(DbError::Parameter, "append ohne startAppend"), DbStatus::Error;
    const int rc = Guard(this, [&] { return flushRecord(); }, &DbTable::damaged);
    return rc == 0 ? DbStatus::Ok : DbStatus::Error;
}

DbStatus DbTable::appendBlank() {
    if (startAppend() != 0) return DbStatus::Error;
    return append();
}

// Clears the fields of the current record in memory but keeps its deletion flag, which is why the
// fill starts at byte 1.
int DbTable::blank() {
    if (!isOpen()) return notOpen();
    if (!m_appendPending && (m_recno == 0 || m_eof))
        return fail(DbError::Parameter, "kein aktueller Satz");
    ownRecord();
    std::fill(m_record.begin() + 1, m_record.end(), ' ');
    for (auto& f : m_fields) {
        if (!f->isMemo()) continue;
        f->m_memo.clear();
        f->m_memoLoaded = true;
        // Marked as changed as well as empty, so that writeRecord() passes the empty text on to
        // the memo file together with the old block number.
        f->m_memoChanged = true;
    }
    m_changed = true;
    return 0;
}

// Sets the deletion flag in memory, and the file follows with the next flush. The record keeps its
// number, its contents and its index entries until pack() drops it.
int DbTable::deleteRecord() {
    if (!isOpen()) return notOpen();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    if (!m_appendPending && (m_recno == 0 || m_eof))
        return fail(DbError::Parameter, "kein aktueller Satz");
    ownRecord();
    m_record[0] = '*';
    m_changed = true;
    return 0;
}

// Takes the deletion flag back. While walks leave deleted records out, go() is the way to reach
// one.
int DbTable::recall() {
    if (!isOpen()) return notOpen();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    if (!m_appendPending && (m_recno == 0 || m_eof))
        return fail(DbError::Parameter, "kein aktueller Satz");
    ownRecord();
    m_record[0] = ' ';
    m_changed = true;
    return 0;
}

namespace {
// Calls visit for the count records of a data file, read in large chunks;
// false on a read error or a record that does not begin where it should.
bool ScanFile(const detail::File& file, std::size_t headerLength, std::size_t len, std::uint32_t count,
              const std::function<void(std::uint32_t, const std::uint8_t*)>& visit) {
    // About 4 MB per read: records of 100 bytes give 41943 at a time, and a record larger than
    // that still gives 1.
    const std::uint32_t chunk =
        static_cast<std::uint32_t>(std::max<std::size_t>(1, (4u << 20) / len));
    std::vector<std::uint8_t> buf;
    for (std::uint32_t first = 1; first <= count; first += chunk) {
        const std::uint32_t n = std::min(chunk, count - first + 1);
        buf.resize(static_cast<std::size_t>(n) * len);
        const std::uint64_t offset = headerLength + static_cast<std::uint64_t>(first - 1) * len;
        if (!file.readAt(offset, buf.data(), buf.size())) return false;
        // The whole chunk is checked before its first record is visited, so a shifted chunk puts
        // nothing of itself into an index or a packed file. Earlier chunks may have been visited
        // by then, and callers have to discard what they built when the result is false.
        for (std::uint32_t i = 0; i < n; ++i)
            if (!RecordStartsWell(buf.data() + i * len)) return false;
        for (std::uint32_t i = 0; i < n; ++i) visit(first + i, buf.data() + i * len);
    }
    return true;
}
}  // namespace

bool DbTable::scanRecords(const DbIndex::RecordVisitor& visit) {
    // The scan reads the file itself, so pending appends must be in it. Deleted records are
    // visited too; pack() leaves them out on its own.
    if (flushPending() != 0) return false;
    return ScanFile(m_file, m_header.headerLength, m_header.recordLength, m_count, visit);
}

// The packed data file and its index are both built beside the old ones
// before either is replaced. The old index goes first, so that a stop
// between the two renames leaves a table without an index (rebuilt at the
// next open with tags) rather than one whose index seeks wrong rows.
int DbTable::pack() {
    if (!isOpen()) return notOpen();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    int rc = Guard(this, [&] { return flushRecord(); }, &DbTable::damaged);
    if (rc != 0) return rc;
    // Brings the file's header up to date, since it is copied from the file below.
    rc = writeHeader();
    if (rc != 0) return rc;
    const std::string temp = m_path + ".~new";
    detail::File out;
    if (!out.create(temp)) return fail(DbError::Create, temp);
    // The new file is locked before it takes the old one's place.
    if (!(m_exclusive ? out.lockExclusive() : out.lockShared())) {
        detail::RemoveFile(temp);
        return fail(DbError::Lock, temp);
    }
    // The header is copied whole, which keeps the field descriptions byte for byte. The date and
    // the count are put in afterwards.
    std::vector<std::uint8_t> head(m_header.headerLength);
    if (!m_file.readAt(0, head.data(), head.size())) {
        detail::RemoveFile(temp);
        return fail(DbError::Read, m_path);
    }
    std::vector<std::uint8_t> buf;
    std::uint64_t pos = head.size();
    std::uint32_t kept = 0;
    bool ok = true;
    // Collects the records that stay and writes them in pieces of about 4 MB, with pos following
    // the end of what was written. After a failed write ok stays false and the further writes are
    // skipped, while the scan runs to its end.
    const bool read = scanRecords([&](std::uint32_t, const std::uint8_t* rec) {
        if (rec[0] == '*') return;
        buf.insert(buf.end(), rec, rec + m_header.recordLength);
        ++kept;
        if (buf.size() >= (4u << 20)) {
            ok = ok && out.writeAt(pos, buf.data(), buf.size());
            pos += buf.size();
            buf.clear();
        }
    });
    buf.push_back(0x1A);
    ok = ok && read && out.writeAt(pos, buf.data(), buf.size());
    detail::TodayBytes(head.data() + 1);
    detail::WriteU32(head.data() + 4, kept);
    // The header is written after the records, and the sync comes before the rename, so the new
    // file is complete on the disk when it takes the old one's place.
    ok = ok && out.writeAt(0, head.data(), head.size()) && out.sync();
    if (!ok) {
        detail::RemoveFile(temp);
        return fail(read ? DbError::Write : DbError::Read, m_path);
    }

    std::vector<DbTagDef> defs;
    std::string indexPath;
    std::string selected;
    if (m_index) {
        for (const auto& t : m_index->tags())
            defs.push_back({t->name(), t->expression(), {}, t->unique(), t->descending()});
        indexPath = m_index->path();
        if (m_selected) selected = m_selected->name();
        std::string why;
        const std::size_t headerLength = m_header.headerLength;
        const std::size_t len = m_header.recordLength;
        // Built from the packed file, because record numbers change: if record 2 of 3 was deleted,
        // the old 3 is now 2, and the old index would lead to wrong rows.
        rc = DbIndex::Build(
            indexPath + ".~new", detail::FileName(detail::WithoutExtension(m_path)), defs, m_header.fields,
            [&](const DbIndex::RecordVisitor& visit) { return ScanFile(out, headerLength, len, kept, visit); },
            why);
        // The old data file and its index are still untouched, so the table goes on as before
        // after this error.
        if (rc != 0) {
            detail::RemoveFile(temp);
            return fail(static_cast<DbError>(rc), text::Format("%s: %s", indexPath, why));
        }
        m_index->close();
        m_index.reset();
        m_selected = nullptr;
        m_cursor.valid = false;
        detail::RemoveFile(indexPath);
    }
    if (!detail::ReplaceFile(temp, m_path)) {
        detail::RemoveFile(temp);
        if (!indexPath.empty()) {
            // The old records stay: their index is built again from them.
            detail::RemoveFile(indexPath + ".~new");
            const int irc = createIndex(defs);
            // createIndex() restores a selected tag by itself, but m_selected was already cleared
            // above, so the name saved before is used.
            if (irc == 0 && !selected.empty()) m_selected = m_index->tag(selected);
        }
        return fail(DbError::Rename, m_path);
    }
    // The table now works on the packed file, which brings along the lock taken when it was
    // created.
    m_file = std::move(out);
    m_writeLocked = false;  // held on the old file's descriptor
    m_header.recordCount = kept;
    std::memcpy(m_header.raw.data(), head.data(), detail::kDbfHeaderSize);
    m_count = kept;
    // The buffer holds records under their old numbers, and a sequence counted from the old file
    // means nothing in the new one.
    m_readAheadCount = 0;
    m_lastRead = 0;
    std::fill(m_record.begin(), m_record.end(), ' ');
    m_original = m_record;
    setSatz(m_record.data());
    // The old position has no counterpart in the new numbering, so the table is unpositioned as
    // after an open.
    m_recno = 0;
    m_eof = m_count == 0;
    m_bof = true;
    resetMemos();
    if (indexPath.empty()) return 0;
    if (!detail::ReplaceFile(indexPath + ".~new", indexPath)) return fail(DbError::Rename, indexPath);
    rc = openIndex();
    // Looked up by name, as the tag objects of the new index are different ones.
    if (rc == 0 && !selected.empty()) m_selected = m_index->tag(selected);
    return rc;
}

// --- movement -----------------------------------------------------------------

bool DbTable::passes(Filter filter) const {
    // Judges the record that was loaded last, so loadRecord() has to come first. The deletion flag
    // is tested before the filter, which spares evaluating the expression on records left out
    // anyway. A null filter accepts what remains.
    if (m_env && m_env->settings().skipDeleted && deleted()) return false;
    if (filter && !filter->evalLogical(m_satz, m_recno)) return false;
    return true;
}

// Finds the first record that passes from either end, by the selected tag or else by number. The
// filter is evaluated on the way, so records behind the match are not read. If none passes, the
// table is at its end and its beginning at once.
DbStatus DbTable::firstMatch(bool fromTop, Filter filter) {
    if (m_selected && m_index) {
        m_index->trimCache();
        bool ok = fromTop ? m_index->first(*m_selected, m_cursor) : m_index->last(*m_selected, m_cursor);
        std::uint64_t visited = 0;
        while (ok) {
            // A damaged tree could lead round in a circle. A tag is not expected to have more
            // entries than the table has records, so with 100 records the 117th entry ends the
            // walk as damage.
            if (++visited > m_count + 16ull) throw IndexDamaged("mehr Einträge als Sätze");
            const std::uint32_t r = m_index->recnoAt(*m_selected, m_cursor);
            // An entry may point past the table. Reading that record would leave the counted
            // range, so it is treated as damage.
            if (r < 1 || r > m_count) throw IndexDamaged(text::Format("Satz %u im Index", r));
            if (loadRecord(r) != 0) return DbStatus::Error;
            if (passes(filter)) {
                // The stamp ties the cursor to this state of the index. positionCursor() compares
                // it before trusting the cursor again.
                m_cursor.stamp = m_index->stamp();
                return DbStatus::Ok;
            }
            ok = fromTop ? m_index->next(*m_selected, m_cursor) : m_index->prev(*m_selected, m_cursor);
        }
    } else {
        const long dir = fromTop ? 1 : -1;
        for (long r = fromTop ? 1 : static_cast<long>(m_count); r >= 1 && r <= static_cast<long>(m_count);
             r += dir) {
            if (loadRecord(static_cast<std::uint32_t>(r)) != 0) return DbStatus::Error;
            if (passes(filter)) return DbStatus::Ok;
        }
    }
    // setEof() leaves m_bof alone, so it is set here to show that there is no record in either
    // direction.
    setEof();
    m_bof = true;
    return DbStatus::Eof;
}

bool DbTable::positionCursor() {
    // The cursor is kept if the index has not changed since and its entry still points at the
    // current record. Otherwise the place is searched by key and record number, the number telling
    // apart records with equal keys.
    if (m_cursor.valid && m_cursor.stamp == m_index->stamp() &&
        m_index->recnoAt(*m_selected, m_cursor) == m_recno)
        return true;
    const auto kl = static_cast<std::size_t>(m_selected->keyLength());
    m_keyOld.resize(kl);
    m_index->makeKey(*m_selected, originalRecord(), m_recno, m_keyOld.data());
    bool ok = m_index->findEntry(*m_selected, m_keyOld.data(), m_recno, m_cursor);
    // If the tag has no entry for this record, the walk goes on from the place its key would have.
    // False means there is no such place, which the caller treats as having run off.
    if (!ok) ok = m_index->seek(*m_selected, m_keyOld.data(), kl, m_cursor);
    m_cursor.stamp = m_index->stamp();
    return ok;
}

// Moves n matching records forwards or backwards. The record is stored first, because a changed
// key moves its entry and the walk has to start from the new place. A step of 0 stays and just
// tells whether the table is at its end.
DbStatus DbTable::stepMatching(long n, Filter filter) {
    if (flushRecord() != 0) return DbStatus::Error;
    if (n == 0) return m_eof ? DbStatus::Eof : DbStatus::Ok;
    if (m_eof || m_recno == 0) {
        // from the end backwards starts at the last record; unpositioned
        // forwards starts at the first
        if (m_eof && n > 0 && m_recno != 0) return DbStatus::Eof;
        const DbStatus st = firstMatch(n > 0, filter);
        if (st != DbStatus::Ok) return st;
        // Reaching the first match used up one step: skip(3) on an unpositioned table takes the
        // first record and then two more.
        n += n > 0 ? -1 : 1;
        if (n == 0) return DbStatus::Ok;
    }
    const bool forward = n > 0;
    unsigned long steps = static_cast<unsigned long>(forward ? n : -n);
    bool ranOff = false;
    if (m_selected && m_index) {
        m_index->trimCache();
        if (!positionCursor()) {
            ranOff = true;
        }
        std::uint64_t visited = 0;
        while (!ranOff && steps > 0) {
            if (++visited > m_count + 16ull) throw IndexDamaged("mehr Einträge als Sätze");
            const bool ok = forward ? m_index->next(*m_selected, m_cursor)
                                    : m_index->prev(*m_selected, m_cursor);
            if (!ok) {
                ranOff = true;
                break;
            }
            const std::uint32_t r = m_index->recnoAt(*m_selected, m_cursor);
            if (r < 1 || r > m_count) throw IndexDamaged(text::Format("Satz %u im Index", r));
            if (loadRecord(r) != 0) return DbStatus::Error;
            m_cursor.stamp = m_index->stamp();
            // Records that do not pass are walked over without counting as a step.
            if (passes(filter)) --steps;
        }
    } else {
        long r = static_cast<long>(m_recno);
        while (steps > 0) {
            r += forward ? 1 : -1;
            if (r < 1 || r > static_cast<long>(m_count)) {
                ranOff = true;
                break;
            }
            if (loadRecord(static_cast<std::uint32_t>(r)) != 0) return DbStatus::Error;
            if (passes(filter)) --steps;
        }
    }
    if (!ranOff) return DbStatus::Ok;
    if (forward) {
        setEof();
        return DbStatus::Eof;
    }
    // Running off the front leaves the table on its first matching record, not before it. From
    // record 2, skip(-5) ends on record 1 with status Bof, and m_bof is set after firstMatch()
    // because loading a record clears it.
    const DbStatus st = firstMatch(true, filter);
    m_bof = true;
    return st == DbStatus::Ok ? DbStatus::Bof : st;
}

// Stores a pending change first, so that its new key is in the index when the first entry is
// looked up.
DbStatus DbTable::top() {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            return firstMatch(true, nullptr);
        },
        &DbTable::damaged);
}

// The same walk as top(), from the other end: the last entry of the tag, or the highest record
// number.
DbStatus DbTable::bottom() {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            return firstMatch(false, nullptr);
        },
        &DbTable::damaged);
}

// A step of 0 keeps the position, a negative one goes back. The short path below covers the common
// walk in record order; other cases go through stepMatching(), which gives the same result.
DbStatus DbTable::skip(long n) {
    // A walk in record order over records the file holds where it is mapped:
    // the next record, as stepMatching finds it, without its detours.
    if (n == 1 && !m_selected && !m_changed && !m_appendPending && !m_eof && m_recno != 0 &&
        m_recno < m_count && m_pendingCount == 0 && !m_writeLocked && m_memoFields.empty() &&
        isOpen()) {
        // The conditions stand for the work left out: nothing to store, no lock to give up, no
        // pending record outside the file and no memo texts to forget.
        const std::size_t len = m_header.recordLength;
        const std::uint64_t start = m_header.headerLength;
        const std::uint64_t end = start + static_cast<std::uint64_t>(m_count) * len;
        if (const std::uint8_t* file = m_file.mappedAlready(end)) {
            // m_recno counts from 1, so used as an offset it already means the next record: from
            // record 3, three record lengths lead to record 4.
            const std::uint8_t* satz = file + start + static_cast<std::uint64_t>(m_recno) * len;
            // A shifted record and one to be left out are not handled here. They fall through to
            // stepMatching(), which reports the first and walks over the second.
            if (RecordStartsWell(satz) && !(satz[0] == '*' && m_env && m_env->settings().skipDeleted)) {
                setSatz(satz);
                // m_lastRead goes along, so that a later read outside the mapping still sees a
                // walk and reads ahead.
                m_lastRead = ++m_recno;
                m_bof = false;
                return DbStatus::Ok;
            }
        }
    }
    if (!isOpen()) return notOpen(), DbStatus::Error;
    return Guard(this, [&] { return stepMatching(n, nullptr); }, &DbTable::damaged);
}

// Makes the search key for the selected tag from text. For a character tag prefix is the length of
// the text given, so "Mei" finds "Meier"; text longer than the key is cut. Dates and numbers are
// converted to the key's binary form. The caller has made sure that a tag is selected.
int DbTable::tagKeyText(std::string_view utf8, std::vector<std::uint8_t>& key, std::size_t& prefix) {
    const DbTag& t = *m_selected;
    key.assign(static_cast<std::size_t>(t.keyLength()), ' ');
    if (t.keyType() == 'C') {
        std::string& bytes = m_seekText;
        if (!text::TryUtf8ToCp1252(utf8, bytes))
            return fail(DbError::FieldValue, text::Format("Suchtext '%s'", utf8));
        prefix = std::min(bytes.size(), key.size());
        std::memcpy(key.data(), bytes.data(), prefix);
        return 0;
    }
    // Binary keys have no meaningful beginning, so they are compared in full.
    prefix = key.size();
    if (t.keyType() == 'D') {
        const std::string s = Trimmed(utf8);
        const double v = detail::DateTextToJulian(s.data(), s.size());
        std::memcpy(key.data(), &v, 8);
        return 0;
    }
    const std::string s = Trimmed(utf8);
    detail::EncodeBcdKey(detail::ParseDbNumber(s.data(), s.size()), key.data());
    return 0;
}

// The counterpart for a number. A date tag takes the value as a Julian day, stored as a plain
// double, and a character tag is refused.
int DbTable::tagKeyNumber(double value, std::vector<std::uint8_t>& key) {
    const DbTag& t = *m_selected;
    key.assign(static_cast<std::size_t>(t.keyLength()), ' ');
    if (t.keyType() == 'N') {
        detail::EncodeBcdKey(value, key.data());
        return 0;
    }
    if (t.keyType() == 'D') {
        std::memcpy(key.data(), &value, 8);
        return 0;
    }
    return fail(DbError::FieldType, text::Format("Tag %s: Zeichenschlüssel", t.name()));
}

// Goes to the first entry at or behind the key and on from there past deleted records when these
// are left out. Ok means the record found still matches, After that it is the next larger one, Eof
// that nothing follows. With the keys "Maier" and "Meyer" a search for "Mb" stands on "Meyer" and
// gives After.
DbStatus DbTable::seekKey(const std::uint8_t* key, std::size_t prefix) {
    m_index->trimCache();
    bool ok = m_index->seek(*m_selected, key, prefix, m_cursor);
    std::uint64_t visited = 0;
    while (ok) {
        if (++visited > m_count + 16ull) throw IndexDamaged("mehr Einträge als Sätze");
        const std::uint32_t r = m_index->recnoAt(*m_selected, m_cursor);
        if (r < 1 || r > m_count) throw IndexDamaged(text::Format("Satz %u im Index", r));
        if (loadRecord(r) != 0) return DbStatus::Error;
        m_cursor.stamp = m_index->stamp();
        if (passes(nullptr)) break;
        ok = m_index->next(*m_selected, m_cursor);
    }
    if (!ok) {
        setEof();
        return DbStatus::Eof;
    }
    // Compared at the end and not at the first hit, since stepping over deleted records may have
    // left the range of equal keys.
    return m_index->compareAt(*m_selected, m_cursor, m_index->searchKey(*m_selected, key, prefix)) == 0
               ? DbStatus::Ok
               : DbStatus::After;
}

// Searches by text in the selected tag; without one the call is an error. The current record is
// stored first so that a key just changed can be found.
DbStatus DbTable::seek(std::string_view utf8) {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    if (!m_selected) return fail(DbError::TagName, m_path + ": kein Tag gewählt"), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            std::vector<std::uint8_t>& key = m_keySeek;
            std::size_t prefix = 0;
            if (tagKeyText(utf8, key, prefix) != 0) return DbStatus::Error;
            return seekKey(key.data(), prefix);
        },
        &DbTable::damaged);
}

// Compares the full key, so unlike a text search it has no partial matches.
DbStatus DbTable::seek(double value) {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    if (!m_selected) return fail(DbError::TagName, m_path + ": kein Tag gewählt"), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            std::vector<std::uint8_t>& key = m_keySeek;
            if (tagKeyNumber(value, key) != 0) return DbStatus::Error;
            return seekKey(key.data(), key.size());
        },
        &DbTable::damaged);
}

// Steps to the next record with the same key if the current one matches, else searches from the
// beginning. With the keys Meier, Meier, Meyer on an unpositioned table, repeated calls for
// "Meier" give Ok, Ok and then After on Meyer.
DbStatus DbTable::seekNext(std::string_view utf8) {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    if (!m_selected) return fail(DbError::TagName, m_path + ": kein Tag gewählt"), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            std::vector<std::uint8_t> key;
            std::size_t prefix = 0;
            if (tagKeyText(utf8, key, prefix) != 0) return DbStatus::Error;
            // The order of the tests matters: positionCursor() makes a key from the current
            // record, so there must be one, and keyAt() needs the cursor it sets.
            if (m_recno >= 1 && m_recno <= m_count && !m_eof && positionCursor() &&
                m_index->compare(*m_selected, m_index->keyAt(*m_selected, m_cursor), key.data(),
                                 prefix) == 0) {
                const DbStatus st = stepMatching(1, nullptr);
                if (st != DbStatus::Ok) return st;
                // stepMatching() has left the cursor on the new record, so its key can be compared
                // directly.
                return m_index->compare(*m_selected, m_index->keyAt(*m_selected, m_cursor),
                                        key.data(), prefix) == 0
                           ? DbStatus::Ok
                           : DbStatus::After;
            }
            return seekKey(key.data(), prefix);
        },
        &DbTable::damaged);
}

// As for text, but with the whole key compared, so the step stays Ok just while the values are
// equal.
DbStatus DbTable::seekNext(double value) {
    if (!isOpen()) return notOpen(), DbStatus::Error;
    if (!m_selected) return fail(DbError::TagName, m_path + ": kein Tag gewählt"), DbStatus::Error;
    return Guard(
        this,
        [&] {
            if (flushRecord() != 0) return DbStatus::Error;
            std::vector<std::uint8_t> key;
            if (tagKeyNumber(value, key) != 0) return DbStatus::Error;
            if (m_recno >= 1 && m_recno <= m_count && !m_eof && positionCursor() &&
                m_index->compare(*m_selected, m_index->keyAt(*m_selected, m_cursor), key.data(),
                                 key.size()) == 0) {
                const DbStatus st = stepMatching(1, nullptr);
                if (st != DbStatus::Ok) return st;
                return m_index->compare(*m_selected, m_index->keyAt(*m_selected, m_cursor),
                                        key.data(), key.size()) == 0
                           ? DbStatus::Ok
                           : DbStatus::After;
            }
            return seekKey(key.data(), key.size());
        },
        &DbTable::damaged);
}

// --- fields -------------------------------------------------------------------

DbField* DbTable::field(std::string_view name) {
    // Names match regardless of case, in the order of the header. An unknown name is reported as
    // an error of its own kind; hasField() asks the same without a report. The pointer belongs to
    // the table and outlives close().
    for (auto& f : m_fields)
        if (text::EqualsNoCase(f->name(), name)) return f.get();
    fail(DbError::FieldName, text::Format("%s: %s", m_path, name), DbEnvironment::Kind::FieldName);
    return nullptr;
}

// Counts from 0 in the order of the header. An index out of range is reported and gives null.
DbField* DbTable::field(int index) {
    if (index < 0 || index >= fieldCount()) {
        fail(DbError::FieldName, text::Format("%s: Feld %d", m_path, index),
             DbEnvironment::Kind::FieldName);
        return nullptr;
    }
    return m_fields[static_cast<std::size_t>(index)].get();
}

bool DbTable::hasField(std::string_view name) const {
    for (const auto& f : m_fields)
        if (text::EqualsNoCase(f->name(), name)) return true;
    return false;
}

std::vector<DbFieldInfo> DbTable::fieldInfo() const { return m_header.fields; }

// Bytes 12 and 13 of the header, read from the image in memory without touching the file.
std::int16_t DbTable::reservedWord() const noexcept {
    return static_cast<std::int16_t>(detail::ReadU16(m_header.raw.data() + 12));
}

int DbTable::setReservedWord(std::int16_t value) {
    if (!isOpen()) return notOpen();
    if (m_readOnly) return fail(DbError::ReadOnly, m_path);
    // Changed in the header image and written at once. In shared use writeHeader() takes the write
    // lock for this by itself.
    detail::WriteU16(m_header.raw.data() + 12, static_cast<std::uint16_t>(value));
    m_headerDirty = true;
    return writeHeader();
}

}  // namespace kestrel::dbase
