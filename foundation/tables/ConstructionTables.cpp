/*
 * Looks up and lists records of the construction tables through index tags and queries. Each
 * constructor calls Construct() from its own body, when the column members have already registered
 * and virtual calls such as BindTags reach the class's own override. The tag lookups share the
 * table's current record and selected tag: they switch to the tag they need and select PRIMARY
 * again before they return.
 */
#include "foundation/tables/ConstructionTables.h"

#include "platform/dbase/DbExpression.h"

namespace kestrel {

using dbase::DbStatus;

// --- BAUART ---------------------------------------------------------------------

CBauartTable::CBauartTable(CDatenbank& db) : CTableObject(db, TableId::Bauart, true) { Construct(); }

void CBauartTable::BindTags() {
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagKeySys, "KEY_SYS");
}

// Leaves KEY_SYS selected, so each caller must select PRIMARY again once it has read the record.
bool CBauartTable::SeekSysNr(int sysnr) {
    if (!IsOpen()) return NotOpen(), false;
    SelectTag(m_pTagKeySys);
    return Seek(static_cast<double>(sysnr)) == DbStatus::Ok;
}

double CBauartTable::GetWaBySysNr(int sysnr) {
    // The field is read while the found record is current; the tag changes only after that.
    const double wa = SeekSysNr(sysnr) ? WA.AsDouble() : 0.0;
    SelectTag(m_pTagPrimary);
    return wa;
}

bool CBauartTable::IsLasSystem(int sysnr) {
    const bool las = SeekSysNr(sysnr) && (LAS_HL.IsTrue() || LAS_NHL.IsTrue());
    SelectTag(m_pTagPrimary);
    return las;
}

std::string CBauartTable::GetBezeichnungBySysNr(int sysnr) {
    std::string name = SeekSysNr(sysnr) ? FieldText(BEZEICHNUN) : std::string();
    SelectTag(m_pTagPrimary);
    return name;
}

// A query that cannot be set and one without a match both give false, and recordNumber is then
// left untouched. The query is not reset here.
bool CBauartTable::FindByBezeichnung(std::string_view name, std::uint32_t* recordNumber) {
    if (SetQuery("BEZEICHNUN=" + dbase::QuoteText(name)) != 0) return false;
    if (QueryTop() != DbStatus::Ok) return false;
    if (recordNumber) *recordNumber = RecordNumber();
    return true;
}

// --- MATERIAL -------------------------------------------------------------------

CMaterialTable::CMaterialTable(CDatenbank& db) : CTableObject(db, TableId::Material, true) { Construct(); }

void CMaterialTable::BindTags() {
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagBez, "TAG_BEZ");
}

bool CMaterialTable::SeekBez(std::string_view name) {
    if (!IsOpen()) return NotOpen(), false;
    SelectTag(m_pTagBez);
    const bool found = Seek(name) == DbStatus::Ok;
    SelectTag(m_pTagPrimary);
    return found;
}

void CMaterialTable::FillCombo(CListModel& list, int mask, bool keep, bool dash) {
    // These two steps come before the open test, so they also take effect for a closed table.
    if (!keep) list.ResetContent();
    if (dash) list.AddString("-");
    if (!IsOpen()) return;
    for (DbStatus st = Top(); st == DbStatus::Ok; st = Skip()) {
        // One matching flag is enough: mask 5 lists materials with LUFT or SCHACHT. 0xFFFF also
        // takes those with no flag set, which the bit tests would leave out.
        const bool listed = mask == 0xFFFF || (LUFT.IsTrue() && (mask & 1)) || (EROHR.IsTrue() && (mask & 2)) ||
                            (SCHACHT.IsTrue() && (mask & 4)) || (DAEMM.IsTrue() && (mask & 8)) ||
                            (WAND.IsTrue() && (mask & 16));
        if (!listed) continue;
        const int index = list.AddString(FieldText(BEZ));
        // The number is stored negated, MATNR 12 as -12; the dash row keeps the data 0 that
        // AddString gives it.
        list.SetItemData(index, -static_cast<std::intptr_t>(MATNR.AsLong()));
    }
}

// --- MATKENNW -------------------------------------------------------------------

CMatKennwTable::CMatKennwTable(CDatenbank& db) : CTableObject(db, TableId::MatKennw, true) { Construct(); }

void CMatKennwTable::BindTags() {
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagPrim2, "PRIM2");
}

int CMatKennwTable::SetQuery(std::string_view filter, std::string_view sort) {
    if (!Query()) return CTableObject::SetQuery(filter, sort);
    // Both calls run even when the sort fails; the sort's code then wins over the filter's.
    const int src = Query()->setSort(sort);
    const int rc = Query()->setFilter(filter);
    return src != 0 ? src : rc;
}

// --- QUERSCHN -------------------------------------------------------------------

CQuerschnTable::CQuerschnTable(CDatenbank& db) : CTableObject(db, TableId::Querschn, true) { Construct(); }

void CQuerschnTable::BindTags() {
    BindTag(m_pTagKSys, "K_SYS");
    BindTag(m_pTagKQForm, "K_QFORM");
    BindTag(m_pTagKWeite, "K_WEITE");
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagFindWa, "FINDWA");
}

}  // namespace kestrel
