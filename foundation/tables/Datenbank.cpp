/*
 * Opens, hands out and closes the master tables of the run. OpenDatabases checks structures first
 * and then fills the slots in order; a failed check ahead of the first slot, or an object that
 * cannot be made, sets m_bOpenFailed and ends it there. The heat-generator and remarks tables can
 * also be opened and closed later, so their slots may change between two uses. CloseAll destroys
 * the table objects before it closes the environment they share.
 */
#include "foundation/tables/Datenbank.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/BrstTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/ModifyDBStruk.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TextTables.h"
#include "foundation/util/Paths.h"
#include "platform/profile/ProgramFolder.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <cstdint>
#include <fstream>
#include <new>

namespace kestrel {

using dbase::DbError;
using dbase::DbStatus;

namespace {

CDatenbank*& Registered() {
    static CDatenbank* db = nullptr;
    return db;
}

constexpr int kNotOpen = static_cast<int>(DbError::NotOpen);

}  // namespace

CDatenbank* GetDatenbank() { return Registered(); }
void SetDatenbank(CDatenbank* db) { Registered() = db; }

CDatenbank::CDatenbank() : CDatenbank(Options{}) {}

CDatenbank::CDatenbank(Options options) : m_options(options) {
    // The handler captures nothing, so it does not depend on this object's lifetime.
    m_env.setReportHandler([](const dbase::DbErrorReport& r) {
        std::string message = r.description;
        if (!r.detail.empty()) message += "\n" + r.detail;
        message += text::Format("\n(%d)", r.code);
        MessageBox(message, MsgButtons::Ok, MsgIcon::Error, r.caption);
    });
}

CDatenbank::~CDatenbank() {
    CloseAll();
    // Another manager may have been registered since; only this one's own entry is taken out.
    if (Registered() == this) Registered() = nullptr;
}

void CDatenbank::ShowSplash() const {
    if (m_hooks.showSplash) m_hooks.showSplash();
}

void CDatenbank::PostQuit(int exitCode) const {
    if (m_hooks.postQuit) m_hooks.postQuit(exitCode);
}

int CDatenbank::ReportLocation(int code, int location, std::string_view path) {
    // Location 0 stands for none and leaves the path alone; location 12 puts "12: " ahead of it.
    const std::string detail = location != 0 ? text::Format("%d: %s", location, path) : std::string(path);
    return m_env.report(code, detail);
}

template <class T>
bool CDatenbank::Make(std::unique_ptr<T>& slot) {
    try {
        // The new object is complete before it replaces the slot's content, so a failed allocation
        // leaves the slot as it was. Exceptions other than bad_alloc pass on to the caller.
        slot = std::make_unique<T>(*this);
        return true;
    } catch (const std::bad_alloc&) {
        m_bOpenFailed = 1;
        return false;
    }
}

bool CDatenbank::CheckStructure(int tableId) {
    const TableId id = static_cast<TableId>(tableId);
    const TableSchema& schema = GetTableSchema(id);
    CModifyDBStruk convert(*this);
    const int converted =
        convert.RestructureTable(TablePath(id), schema.fields, schema.tags.empty() ? nullptr : &schema.tags);
    // Only a result of 0 together with a table in use stops the start-up; any other outcome lets
    // it go on.
    return !(converted == 0 && convert.InUse());
}

void CDatenbank::OpenDatabases() {
    // The library's pool counts, buffer size and the process's handle count
    // have no counterpart here: tables allocate as they open, and seventeen
    // tables stay far below the descriptor limit.
    m_bExternalAddressDb = m_options.externalAddressDb ? 1 : 0;
    // Once one check has failed the later ones are skipped, and the return below leaves before any
    // slot is filled.
    if (!m_bExternalAddressDb && !CheckStructure(static_cast<int>(TableId::Adresse))) m_bOpenFailed = 1;
    if (!m_bOpenFailed && !CheckStructure(static_cast<int>(TableId::Bauart))) m_bOpenFailed = 1;
    if (!m_bOpenFailed && !CheckStructure(static_cast<int>(TableId::Bemerkun))) m_bOpenFailed = 1;
    if (m_bOpenFailed) return;

    // The chain stops at the first object that cannot be made; those built before it stay in their
    // slots.
    if (!Make(m_pBauart) || !Make(m_pMaterial) || !Make(m_pMatKennw) || !Make(m_pHerstell) ||
        !Make(m_pQuerschn) || !Make(m_pInfoDb) || !Make(m_pPlzOrt) || !Make(m_pSauger))
        return;
    if (!m_bExternalAddressDb && !Make(m_pAdresse)) return;
    if (!Make(m_pBemerkun)) return;
    if (CKestrelApp::GetProfileInt("Global", "WDBPreOpen", 1) != 0 && !Make(m_pWaermeDB)) return;
    if (!Make(m_pSonst) || !Make(m_pZetaZub) || !Make(m_pKtrPict) || !Make(m_pVariante) || !Make(m_pBrst)) return;

    // The heat-generator database renewal. Without a pre-opened table the
    // table is opened for it here; the mark is cleared only once both steps
    // went through, so that a failed renewal runs again at the next start.
    if (CKestrelApp::GetProfileInt("Datenbank", "WDBNeu", 0) != 0) {
        std::unique_ptr<CWaermeDBTable> own;
        CWaermeDBTable* waerme = m_pWaermeDB.get();
        if (!waerme) {
            if (!Make(own)) return;
            waerme = own.get();
        }
        // The manufacturer update runs only after a renewal that returned 0.
        const bool renewed = waerme->RenewalResult() == 0 && UpdateHerstellerBrst(*waerme) == 0;
        // Closes the table opened just for the renewal; a pre-opened one stays in its slot.
        own.reset();
        if (renewed) CKestrelApp::WriteProfileInt("Datenbank", "WDBNeu", 0);
    }

    if (!CheckStructure(static_cast<int>(TableId::KtrAnwender))) m_bOpenFailed = 1;
    Make(m_pKtrAnwender);
}

void CDatenbank::DropWaermeDb() {
    m_bWaermeDbDropped = true;
    m_pWaermeDB.reset();
}

void CDatenbank::SetWaermeDbOpen(bool open) {
    // With WDBPreOpen other than 0 the table stays as the start-up left it, so a close request
    // does nothing either.
    if (m_bWaermeDbDropped || CKestrelApp::GetProfileInt("Global", "WDBPreOpen", 1) != 0) return;
    if (open) {
        if (!m_pWaermeDB) Make(m_pWaermeDB);
    } else {
        m_pWaermeDB.reset();
    }
}

void CDatenbank::SetBemerkungDbOpen(bool open) {
    if (open) {
        if (!m_pBemerkun) Make(m_pBemerkun);
    } else {
        m_pBemerkun.reset();
    }
}

int CDatenbank::UpdateHerstellerBrst(CWaermeDBTable& waerme) {
    CHerstellTable* herstell = m_pHerstell.get();
    if (!herstell || !herstell->IsOpen()) return ReportLocation(kNotOpen, 0, TablePath(TableId::Herstell));
    if (!waerme.IsOpen()) return ReportLocation(kNotOpen, 0, waerme.Path());
    // Errors left from earlier work would otherwise be returned by the errorCode() call near the
    // end.
    m_env.clearError();
    herstell->SelectTag(herstell->m_pTagKeyV);
    waerme.SelectTag(waerme.m_pTagKeyHBE);
    int rc = 0;
    for (DbStatus st = herstell->Seek(1.0); st == DbStatus::Ok && rc == 0; st = herstell->SeekNext(1.0)) {
        // The search key joins the name, padded to 50, and the fuel number right-aligned in 10
        // places, so fuel 3 follows the name as nine blanks and "3". Numbers 0 to 19 are tried;
        // hits on 1 and 12 give "01;12;".
        const std::string name = PadToWidth(FieldText(herstell->HERSTELLER), 50);
        std::string fuels;
        for (int i = 0; i < 20; ++i)
            if (waerme.Seek(name + text::Format("%10d", i)) == DbStatus::Ok) fuels += text::Format("%02d;", i);
        rc = herstell->BRST.Assign(fuels);
        if (rc == 0) rc = herstell->Flush();
    }
    int hnr = 5000;
    // The numbering starts only after a first pass without error; otherwise the Error status keeps
    // the loop from running. Records get 5000, 5001 and so on in the order of this tag.
    for (DbStatus st = rc == 0 ? herstell->Seek(1.0) : DbStatus::Error; st == DbStatus::Ok && rc == 0;
         st = herstell->SeekNext(1.0))
        rc = herstell->HNR.AssignLong(hnr++);
    if (rc == 0) rc = herstell->Flush();
    if (rc == 0) rc = herstell->Reindex();
    // Takes in errors the environment recorded but no call above returned, such as a failed seek
    // that merely ended a loop.
    if (rc == 0) rc = m_env.errorCode();
    // Reached on failure as well, so both tables get their usual tags back; the early returns lie
    // before the switch.
    herstell->SelectTag(herstell->m_pTagPrimary);
    waerme.SelectTag(waerme.m_pTagKeyH);
    return rc;
}

int CDatenbank::ReadHeatGenDbVersion() {
    if (m_nWaermeDbVersion != -1) return m_nWaermeDbVersion;
    const std::filesystem::path file = profile::FindNoCase(GetDatabasePath("W"), "WAERMEDB.DBF");
    std::ifstream in(file, std::ios::binary);
    unsigned char header[32] = {};
    // A file that is missing or shorter than 32 bytes gives 0. This 0 is kept, so a file that
    // appears later is not looked at.
    if (!in || !in.read(reinterpret_cast<char*>(header), sizeof header)) {
        m_nWaermeDbVersion = 0;
    } else {
        // Low byte first, then taken as signed 16 bits: bytes 0x2C 0x01 give 300, while two 0xFF
        // give -1, the mark for not yet read.
        m_nWaermeDbVersion = static_cast<std::int16_t>(header[12] | (header[13] << 8));
    }
    return m_nWaermeDbVersion;
}

void CDatenbank::CloseAll() {
    // The objects close their relations and tables as they go.
    m_pBauart.reset();
    m_pHerstell.reset();
    m_pMaterial.reset();
    m_pQuerschn.reset();
    m_pWaermeDB.reset();
    m_pZetaZub.reset();
    m_pMatKennw.reset();
    m_pAdresse.reset();
    m_pBemerkun.reset();
    m_pInfoDb.reset();
    m_pSonst.reset();
    m_pPlzOrt.reset();
    m_pSauger.reset();
    m_pKtrPict.reset();
    m_pVariante.reset();
    m_pBrst.reset();
    m_pKtrAnwender.reset();
    // Comes last, so that the environment is still open while the table objects are destroyed.
    m_env.closeAll();
}

// Keeps the first letter and adds digits for later ones until the key has four characters, with
// "0" filling up a short name. Letters without a case below add nothing: "Meyer" keeps M, passes
// E, Y and E, takes 6 for R and ends as "M600". The key is empty for an empty text or one that
// Windows-1252 cannot hold.
std::string CDatenbank::SoundexCode(std::string_view utf8) {
    if (utf8.empty()) return {};
    std::string bytes;
    if (!text::TryUtf8ToCp1252(text::ToUpper(utf8), bytes) || bytes.empty()) return {};
    const std::size_t length = bytes.size();
    std::string key(1, bytes[0]);
    std::size_t i = 1;
    bool hasPrevious = false;
    char previous = 0;
    while (key.size() < 4) {
        while (i + 1 < length && hasPrevious && bytes[i] == previous) ++i;
        if (i >= length) {
            key += '0';
        } else {
            const char c = bytes[i];
            switch (c) {
                case 'B': case 'P': key += '1'; break;
                case 'G': case 'K': case 'Q': case 'X': key += '2'; break;
                case 'D': case 'T': key += '3'; break;
                case 'L': key += '4'; break;
                case 'M': case 'N': key += '5'; break;
                case 'R': key += '6'; break;
                case 'C': case 'Z': case 'S': key += '7'; break;
                case 'J': key += '8'; break;
                case 'F': case 'V': key += '9'; break;
                default: break;
            }
            // Letters are compared, not their digits, so different letters of one group both
            // count: "ADT" gives "A330".
            previous = c;
            hasPrevious = true;
        }
        ++i;
    }
    // The key has four Windows-1252 bytes; a first letter beyond ASCII makes the UTF-8 result
    // longer than four bytes.
    return text::Cp1252ToUtf8(key);
}

}  // namespace kestrel
