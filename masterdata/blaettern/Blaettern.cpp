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
    const std::uint32_t gezeigt = t.RecordNumber();
    if (t.Skip(1) == DbStatus::Eof) {
        t.Go(gezeigt);
        MessageBox(kLetzterSatz);
    }
    return !table->eof();
}

}  // namespace kestrel
