/*
 * Opens, creates and repairs a table and forwards movement, seeks and queries to it. Construct()
 * runs Open(), binds columns and tags, selects the default tag and then creates the query on the
 * open table. Later calls first test IsOpen() or Query(); without a table, movements and seeks go
 * through NotOpen(), which reports the path and yields Error. Tag handles belong to the derived
 * class, but their addresses are kept here so that Close() and WithNewIndex() can null them when
 * the tag objects go away.
 */
#include "foundation/tables/TableObject.h"

#include "foundation/tables/Datenbank.h"
#include "platform/text/Cp1252.h"

namespace kestrel {

using dbase::DbError;
using dbase::DbStatus;
using dbase::DbTable;

namespace {
constexpr int kNotOpen = static_cast<int>(DbError::NotOpen);
}

// Continuation bytes (10xxxxxx) are not counted, so the width is in characters: "Köln" has 5 bytes
// but 4 characters and gets 2 blanks for width 6. A longer text is returned uncut.
std::string PadToWidth(std::string_view utf8, std::size_t width) {
    std::size_t chars = 0;
    for (const unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++chars;
    std::string out(utf8);
    if (chars < width) out.append(width - chars, ' ');
    return out;
}

std::string LeftChars(std::string_view utf8, std::size_t count) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
        // Stops at the lead byte of the first surplus character, so no character is split: "Köln"
        // with count 2 stops at "l", byte 3, and gives "Kö".
        if (chars++ == count) return std::string(utf8.substr(0, i));
    }
    return std::string(utf8);
}

CTableObject::CTableObject(CDatenbank& db, TableId id, bool hasRelation)
    : m_db(db), m_id(id), m_bHasRelation(hasRelation) {}

// The query was built on the table and goes first. Columns and tag handles are not touched, unlike
// in Close(): as members of the derived class they are already destroyed here.
CTableObject::~CTableObject() {
    m_pQuery.reset();
    m_pTable.reset();
}

CColumn* CTableObject::Column(std::string_view name) const {
    for (CColumn* c : m_columns)
        if (text::EqualsNoCase(c->Name(), name)) return c;
    return nullptr;
}

// Must be called from the derived constructor, not from this base's: only then do WantsColumn(),
// BindTags() and DefaultTag() reach the derived overrides and m_columns hold the registered
// columns.
void CTableObject::Construct() {
    m_nOpenResult = Open();
    if (IsOpen()) {
        for (CColumn* c : m_columns)
            if (WantsColumn(*c)) c->Bind(*m_pTable);
        BindTags();
        SelectTag(DefaultTag());
    }
    if (m_bHasRelation) {
        if (IsOpen()) m_pQuery = std::make_unique<dbase::DbQuery>(*m_pTable);
        else m_db.ReportLocation(kNotOpen, kLocationNoRelation, m_path);
    }
}

// Open-or-create: an existing table is opened; a missing one is created from
// the schema; a table whose production index is missing or unreadable gets it
// rebuilt from the tag list while it is held for exclusive use, so that no
// other program reads a half-built index.
int CTableObject::Open() {
    dbase::DbEnvironment& env = m_db.Env();
    dbase::DbSettings& s = env.settings();
    m_path = TablePath(m_id);
    m_bIndexRebuilt = false;
    const TableSchema& schema = Schema();
    const bool hasTags = !schema.tags.empty();

    const bool autoIndex = s.autoOpenIndex;
    const bool safety = s.safety;
    const bool openReport = s.reportOpenErrors;
    bool restoreOpenReport = false;
    // Turned off so that the index is opened by the explicit openIndex() call below, whose result
    // decides whether a rebuild is needed.
    s.autoOpenIndex = false;
    switch (m_id) {
        case TableId::Bauart: s.reportFieldNameErrors = false; break;  // for good: older files lack fields
        case TableId::Bemerkun:
        case TableId::Adresse:
            s.reportOpenErrors = false;
            restoreOpenReport = true;
            break;
        case TableId::KtrAnwender: s.reportOpenErrors = false; break;  // for good
        default: break;
    }

    env.clearError();
    std::unique_ptr<DbTable> table = DbTable::Open(env, m_path);
    const bool openFailed = !table;
    if (!table) {
        s.safety = true;
        env.clearError();
        table = DbTable::Create(env, m_path, schema.fields, {});
        s.safety = false;  // the index step may overwrite a damaged index file
    }
    if (hasTags) {
        bool indexFailed = false;
        // After a failed open the index is not tried: the table was just created without tags, or
        // is null because creating failed too.
        if (!openFailed) indexFailed = table->openIndex() != 0;
        if (table && (openFailed || indexFailed)) {
            // The shared handle must be released before the table can be opened again for
            // exclusive use.
            table.reset();
            const bool exclusive = s.exclusive;
            s.exclusive = true;
            env.clearError();
            table = DbTable::Open(env, m_path);
            if (table) {
                if (table->createIndex(schema.tags) == 0) m_bIndexRebuilt = true;
                table.reset();
            } else {
                m_db.ReportLocation(kNotOpen, kLocationIndexCreate, m_path);
            }
            s.exclusive = exclusive;
            table = DbTable::Open(env, m_path);
            if (table) table->openIndex();
            else m_db.ReportLocation(kNotOpen, kLocationIndexOpen, m_path);
        }
    }
    s.autoOpenIndex = autoIndex;
    s.safety = safety;
    if (restoreOpenReport) s.reportOpenErrors = openReport;

    // The error state, not the pointer, decides first: with a code pending, even an open table is
    // dropped. Without a code, a null table still yields kNotOpen.
    const int code = env.errorCode();
    if (code != 0) {
        table.reset();
        m_pTable.reset();
        return code;
    }
    m_pTable = std::move(table);
    return m_pTable ? 0 : kNotOpen;
}

// Keeps the address of the handle, which must therefore outlive its entry in m_tagHandles.
void CTableObject::BindTag(dbase::DbTag*& handle, std::string_view name) {
    m_tagHandles.push_back(&handle);
    handle = IsOpen() ? m_pTable->tag(name) : nullptr;
}

DbStatus CTableObject::NotOpen() const {
    m_db.ReportLocation(kNotOpen, 0, m_path);
    return DbStatus::Error;
}

// The sort is set even when the filter fails; if both fail, the filter's code is returned.
int CTableObject::SetQuery(std::string_view filter, std::string_view sort) {
    if (!Query()) return static_cast<void>(NotOpen()), kNotOpen;
    const int rc = m_pQuery->setFilter(filter);
    const int src = m_pQuery->setSort(sort);
    return rc != 0 ? rc : src;
}

DbStatus CTableObject::QueryTop() { return Query() ? m_pQuery->top() : NotOpen(); }

DbStatus CTableObject::QuerySkip(long n) { return Query() ? m_pQuery->skip(n) : NotOpen(); }

void CTableObject::SelectTag(dbase::DbTag* tag) {
    if (IsOpen()) m_pTable->selectTag(tag);
}

dbase::DbTag* CTableObject::SelectedTag() const { return IsOpen() ? m_pTable->selectedTag() : nullptr; }

DbStatus CTableObject::Top() { return IsOpen() ? m_pTable->top() : NotOpen(); }
DbStatus CTableObject::Skip(long n) { return IsOpen() ? m_pTable->skip(n) : NotOpen(); }
DbStatus CTableObject::Go(std::uint32_t recno) { return IsOpen() ? m_pTable->go(recno) : NotOpen(); }
DbStatus CTableObject::Seek(std::string_view utf8) { return IsOpen() ? m_pTable->seek(utf8) : NotOpen(); }
DbStatus CTableObject::Seek(double value) { return IsOpen() ? m_pTable->seek(value) : NotOpen(); }
DbStatus CTableObject::SeekNext(std::string_view utf8) { return IsOpen() ? m_pTable->seekNext(utf8) : NotOpen(); }
DbStatus CTableObject::SeekNext(double value) { return IsOpen() ? m_pTable->seekNext(value) : NotOpen(); }

int CTableObject::Flush() {
    if (!IsOpen()) return static_cast<void>(NotOpen()), kNotOpen;
    return m_pTable->flush();
}

int CTableObject::Reindex() { return WithNewIndex([this] { return m_pTable->reindex(); }); }

int CTableObject::Pack() { return WithNewIndex([this] { return m_pTable->pack(); }); }

// The library builds a new index: tag objects of the old one are gone, so
// the class's handles are bound again and the selected tag found by name.
int CTableObject::WithNewIndex(const std::function<int()>& step) {
    if (!IsOpen()) return static_cast<void>(NotOpen()), kNotOpen;
    // The name is copied before step() runs, because the pointer is not valid once the old index
    // is gone.
    const dbase::DbTag* selected = m_pTable->selectedTag();
    const std::string selectedName = selected ? selected->name() : std::string();
    const int rc = step();
    for (dbase::DbTag** h : m_tagHandles) *h = nullptr;
    // Emptied because BindTags() registers each handle again through BindTag(); old entries would
    // otherwise pile up with every Reindex() or Pack().
    m_tagHandles.clear();
    if (m_pTable->hasIndex()) {
        BindTags();
        m_pTable->selectTag(selectedName.empty() ? nullptr : m_pTable->index()->tag(selectedName));
    }
    return rc;
}

// Query, columns and handles let go of the table before it is closed. OpenResult() and Path() keep
// their values.
void CTableObject::Close() {
    m_pQuery.reset();
    for (CColumn* c : m_columns) c->Unbind();
    for (dbase::DbTag** h : m_tagHandles) *h = nullptr;
    if (m_pTable) m_pTable->close();
    m_pTable.reset();
}

}  // namespace kestrel
