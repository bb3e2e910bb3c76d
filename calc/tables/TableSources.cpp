/*
 * Answers the calculation's lookups of wall materials, construction types, outer widths and
 * resistance records from the database tables. A lookup asks the manager for its table, checks
 * that it is open, positions it by tag, record number or query, and copies the fields into plain
 * structures, so the calculation holds no table pointers. Results are the kWdw codes or the
 * database status as a number. CTableSources hooks the wall source and the ZETA loader into the
 * calculation for its lifetime.
 */
#include "calc/tables/TableSources.h"

#include "calc/zeta/ZetaKatalog.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "platform/text/Format.h"

namespace kestrel {
namespace {

using dbase::DbStatus;

bool Usable(const CTableObject* table) { return table && table->IsOpen(); }

// The walls expect the library's codes: 0 found, 2 after, 3 end, negative errors.
int Code(const CTableObject& table, DbStatus status) {
    // Only the general Error status is replaced by the environment's error code; a code of 0 there
    // falls back to the status, so an error never looks like "found".
    if (status != DbStatus::Error) return static_cast<int>(status);
    const int code = table.Datenbank().Env().errorCode();
    return code != 0 ? code : static_cast<int>(DbStatus::Error);
}

WdwBauart ReadBauart(const CBauartTable& t) {
    WdwBauart b;
    b.bezeichnung = FieldText(t.BEZEICHNUN);
    b.wa = t.WA.AsDouble();
    b.wdw = t.WDW.AsDouble();
    b.sysnr = t.SYSNR.AsInt();
    // An unbound column leaves the optional empty, and CWdw::ApplyBauart then supplies the
    // fallback.
    if (t.WDWCALC.IsBound()) b.wdwCalc = t.WDWCALC.IsTrue();
    b.lasHl = t.LAS_HL.IsTrue();
    b.rauhigkeit = t.RAUHIGKEIT.AsDouble();
    b.rausen = t.RAUSEN.AsDouble();
    if (t.RSCHACHT.IsBound()) b.rschacht = t.RSCHACHT.AsDouble();
    const CNumericCol* s[] = {&t.S1, &t.S2, &t.S3, &t.S4, &t.S5};
    const CNumericCol* w[] = {&t.W1, &t.W2, &t.W3, &t.W4, &t.W5};
    for (std::size_t i = 0; i < 5; ++i) {
        b.s[i] = s[i]->AsInt();
        b.w[i] = w[i]->AsDouble();
    }
    return b;
}

std::vector<ZetaKatalogSatz> ReadZetaRecords(CDatenbank& db) {
    std::vector<ZetaKatalogSatz> records;
    CSonstTable* sonst = db.Sonst();
    if (!Usable(sonst)) return records;
    for (SonstEintrag& e : sonst->Entries("ZETA")) records.push_back({std::move(e.bez), std::move(e.werte)});
    return records;
}

}  // namespace

int CTableWdwMaterialSource::FindMaterial(int matnr, WdwMaterial& out) {
    CMaterialTable* t = m_db.Material();
    if (!Usable(t)) return kWdwKeineQuelle;
    t->SelectTag(t->m_pTagPrimary);
    const DbStatus st = t->Seek(static_cast<double>(matnr));
    if (st != DbStatus::Ok) return Code(*t, st);
    out.bez = FieldText(t->BEZ);
    out.luft = t->LUFT.IsTrue();
    return kWdwGefunden;
}

std::vector<WdwKennwert> CTableWdwMaterialSource::GetKennwerte(int matnr) {
    std::vector<WdwKennwert> rows;
    CMatKennwTable* t = m_db.MatKennw();
    if (!Usable(t)) return rows;
    // CWdw::InterpolateLayer takes the rows in the order delivered here and expects them grouped
    // by temperature.
    if (t->SetQuery(text::Format("MATNR=%d", matnr), "STR(TEMP)+STR(SDICKE)") != 0) return rows;
    for (DbStatus st = t->QueryTop(); st == DbStatus::Ok; st = t->QuerySkip())
        rows.push_back({t->SDICKE.AsDouble(), t->WDW.AsDouble(), t->WLZ.AsDouble(), t->TEMP.AsDouble()});
    return rows;
}

int CTableWdwMaterialSource::GoBauart(long recordNumber, WdwBauart& out) {
    CBauartTable* t = m_db.Bauart();
    if (!Usable(t)) return kWdwKeineQuelle;
    // Answered before the cast, which would turn -1 into 4294967295.
    if (recordNumber <= 0) return static_cast<int>(DbStatus::NoRecord);
    const DbStatus st = t->Go(static_cast<std::uint32_t>(recordNumber));
    if (st != DbStatus::Ok) return Code(*t, st);
    out = ReadBauart(*t);
    return kWdwGefunden;
}

int CTableWdwMaterialSource::FindBauartBySysNr(int sysnr, WdwBauart& out) {
    CBauartTable* t = m_db.Bauart();
    if (!Usable(t)) return kWdwKeineQuelle;
    t->SelectTag(t->m_pTagKeySys);
    const DbStatus st = t->Seek(static_cast<double>(sysnr));
    // The record is copied before the primary tag is selected again, and the tag is restored
    // whether or not the seek succeeded.
    if (st == DbStatus::Ok) out = ReadBauart(*t);
    t->SelectTag(t->m_pTagPrimary);
    return st == DbStatus::Ok ? kWdwGefunden : Code(*t, st);
}

int CTableWdwMaterialSource::FindBauartByName(std::string_view bezeichnung, WdwBauart& out) {
    CBauartTable* t = m_db.Bauart();
    if (!Usable(t)) return kWdwKeineQuelle;
    // The query quotes the name, so no name can change the filter.
    if (!t->FindByBezeichnung(bezeichnung)) return kWdwNichtGefunden;
    out = ReadBauart(*t);
    return kWdwGefunden;
}

int CTableWdwMaterialSource::FindAussenweite(int sysnr, int qform, double weite1, double weite2, double& w1s) {
    CQuerschnTable* t = m_db.Querschn();
    if (!Usable(t)) return kWdwKeineQuelle;
    t->SelectTag(t->m_pTagFindWa);
    // The key is fixed-width text: 12, 0, 0.15 and 0 give "   12", " 0", "0.150" and "0.000"
    // joined together. Widths below 10 keep their five characters.
    const DbStatus st = t->Seek(text::Format("%5d%2d%5.3f%5.3f", sysnr, qform, weite1, weite2));
    if (st == DbStatus::Ok) w1s = t->W1_S.AsDouble();
    t->SelectTag(t->m_pTagPrimary);
    return st == DbStatus::Ok ? kWdwGefunden : Code(*t, st);
}

// The former source is saved in the initialiser list, before the body replaces it, so that the
// destructor can put it back.
CTableSources::CTableSources(CDatenbank& db) : m_wdw(db), m_previousWdw(GetWdwMaterialSource()) {
    CZetaKatalog::SetLoader([&db] { return ReadZetaRecords(db); });
    SetWdwMaterialSource(&m_wdw);
}

CTableSources::~CTableSources() {
    CZetaKatalog::SetLoader(nullptr);
    // A source that someone else installed in the meantime stays in place.
    if (GetWdwMaterialSource() == &m_wdw) SetWdwMaterialSource(m_previousWdw);
}

std::unique_ptr<CTableSources> InstallTableSources(CDatenbank& db) { return std::make_unique<CTableSources>(db); }

}  // namespace kestrel
