/*
 * Moves a table one record back or forward, shows a message at either end and reports whether a
 * record is there to be shown. The controller class first checks that its table is open, then lets
 * these functions or Go move it, and calls Zeigen only on success, so a derived class can rely on
 * a current record when it reads the fields.
 */
#include "masterdata/blaettern/Blaettern.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/TableObject.h"

namespace kestrel {

using dbase::DbStatus;

namespace {
constexpr unsigned kErsterSatz = 188;
constexpr unsigned kLetzterSatz = 189;
}  // namespace

bool VorherigerSatz(CTableObject& t) {
    dbase::DbTable* table = t.Table();
    if (!table) return false;
    if (table->bof() || table->recordCount() == 0) {
        MessageBox(kErsterSatz);
        return false;
    }
    // Past the first record the table stands on the first one again.
    if (t.Skip(-1) == DbStatus::Bof) MessageBox(kErsterSatz);
    return !table->eof();
}

bool NaechsterSatz(CTableObject& t) {
    dbase::DbTable* table = t.Table();
    if (!table) return false;
    if (table->eof()) {
        MessageBox(kLetzterSatz);
        return false;
    }
    // Past the last record none is current, so its number is taken before the step: from record 12
    // as the last one, Skip reports Eof, Go(12) returns to it, and it is shown again.
    const std::uint32_t gezeigt = t.RecordNumber();
    if (t.Skip(1) == DbStatus::Eof) {
        t.Go(gezeigt);
        MessageBox(kLetzterSatz);
    }
    return !table->eof();
}

bool CSatzBlaettern::Verfuegbar() const { return m_pSatzTabelle && m_pSatzTabelle->IsOpen(); }

std::uint32_t CSatzBlaettern::RecordNumber() const { return Verfuegbar() ? m_pSatzTabelle->RecordNumber() : 0; }

void CSatzBlaettern::Vorheriger() {
    if (Verfuegbar() && VorherigerSatz(*m_pSatzTabelle)) Zeigen();
}

void CSatzBlaettern::Naechster() {
    if (Verfuegbar() && NaechsterSatz(*m_pSatzTabelle)) Zeigen();
}

bool CSatzBlaettern::Gehe(std::uint32_t recordNumber) {
    if (!Verfuegbar() || m_pSatzTabelle->Go(recordNumber) != DbStatus::Ok) return false;
    Zeigen();
    return true;
}

}  // namespace kestrel
