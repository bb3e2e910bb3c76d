/*
 * Looks up manufacturers and products in their dBase tables and fills the selection lists from
 * them. The table classes share one pattern: a query or a tag seek positions the table, and the
 * column members then read the current record, so every value depends on the last move. List rows
 * carry the record number as item data, which leads back to the record later. The heat-generator
 * table can also convert its fuel codes when it is constructed, and it hands out new numbers from
 * a counter kept by CDatenbank.
 */
#include "foundation/tables/ProductTables.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "platform/dbase/DbExpression.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

using dbase::DbStatus;

// --- HERSTELL -------------------------------------------------------------------

CHerstellTable::CHerstellTable(CDatenbank& db) : CTableObject(db, TableId::Herstell, true) { Construct(); }

void CHerstellTable::BindTags() {
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagKeyV, "KEY_V");
}

// A failed query and a name without a match both give -1. On success the table stays on the record
// found.
int CHerstellTable::FindHnr(std::string_view name) {
    if (SetQuery("HERSTELLER=" + dbase::QuoteText(name)) != 0) return -1;
    if (QueryTop() != DbStatus::Ok) return -1;
    return HNR.AsInt();
}

std::string CHerstellTable::GetNameByHnr(int hnr) {
    if (Seek(static_cast<double>(hnr)) != DbStatus::Ok) return {};
    std::string name = FieldText(NAME);
    return name.empty() ? FieldText(HERSTELLER) : name;
}

// --- WAERMEDB -------------------------------------------------------------------

CWaermeDBTable::CWaermeDBTable(CDatenbank& db) : CTableObject(db, TableId::WaermeDB, true) {
    Construct();
    // The default 0 means that without the profile entry nothing is converted and the result stays
    // -1.
    if (CKestrelApp::GetProfileInt("Datenbank", "WDBNeu", 0) != 0) m_nRenewalResult = ConvertFuelCodes();
}

bool CWaermeDBTable::WantsColumn(const CColumn& column) const {
    static constexpr std::string_view kOptional[] = {"DHA", "KENNZEICH", "ERFASSDAT", "QST", "PST"};
    if (std::find(std::begin(kOptional), std::end(kOptional), column.Name()) == std::end(kOptional)) return true;
    // PST decides for the whole group: a file without it gets none of the five columns, even if it
    // has one of the others. The same holds while no table is open.
    return Table() && Table()->hasField("PST");
}

void CWaermeDBTable::BindTags() {
    BindTag(m_pTagKeyH, "KEY_H");
    BindTag(m_pTagKeyT, "KEY_T");
    BindTag(m_pTagKeyB, "KEY_B");
    BindTag(m_pTagKeyQn, "KEY_QN");
    BindTag(m_pTagKeyTsnd, "KEY_TSND");
    BindTag(m_pTagKeyWrzNr, "KEY_WRZNR");
    BindTag(m_pTagPrimE, "PRIM_E");
    BindTag(m_pTagKeyHBE, "KEY_H_B_E");
}

// The old code is the index: 0 gives 14, 8 gives 4, and 14 is past the end and gives -1. Codes 2,
// 4 and 6 all become 0, so the step cannot be reversed.
int CWaermeDBTable::NewFuelNumber(int oldCode) {
    static constexpr int kNew[] = {14, 6, 0, 1, 0, 1, 0, 1, 4, 5, 11, 15, 16, 13};
    if (oldCode < 0 || oldCode >= static_cast<int>(std::size(kNew))) return -1;
    return kNew[oldCode];
}

int CWaermeDBTable::ConvertFuelCodes() {
    Datenbank().ShowSplash();
    // The comma expression calls NotOpen for its effect only and then returns the error code.
    if (!IsOpen()) return static_cast<void>(NotOpen()), static_cast<int>(dbase::DbError::NotOpen);
    // Record order instead of KEY_H: the same records, and no tag walk while
    // the keys of PRIM_E and KEY_H_B_E change under it.
    SelectTag(nullptr);
    // The old code is read from BRENNSTOFF and the new one written to BRST, so the source value
    // survives and a second run gives the same result.
    int rc = SetQuery("HAND=.T. .and. BRENNSTOFF <> -1");
    long count = 0;
    // A failed query starts the loop with Error, so the body is skipped and rc keeps its code.
    for (DbStatus st = rc == 0 ? QueryTop() : DbStatus::Error; st == DbStatus::Ok; st = QuerySkip()) {
        const int brst = NewFuelNumber(BRENNSTOFF.AsInt());
        if (brst >= 0 && (rc = BRST.AssignLong(brst)) != 0) break;
        // Writes out after every tenth record visited, those without a new number included.
        if (++count % 10 == 0 && (rc = Flush()) != 0) break;
    }
    if (rc == 0) rc = Flush();
    if (rc == 0) rc = Reindex();
    // The loop ends on any status but Ok, so a read error looks like the end of the records; the
    // environment's error code tells them apart.
    if (rc == 0 && Datenbank().Env().errorCode() != 0) rc = Datenbank().Env().errorCode();
    SelectTag(m_pTagKeyH);
    return rc;
}

// The counter is a reference into CDatenbank, and 0 means that the table has not been scanned yet.
// With 41 as the largest number the calls give 42, then 43.
int CWaermeDBTable::NextWrzNr() {
    int& last = Datenbank().LastWrzNr();
    if (last == 0 && IsOpen()) {
        const std::uint32_t current = RecordNumber();
        const std::uint32_t count = RecordCount();
        // Goes by record number and not along a tag; a record that cannot be read is passed over.
        for (std::uint32_t r = 1; r <= count; ++r)
            if (Go(r) == DbStatus::Ok) last = std::max(last, WRZNR.AsInt());
        // Puts the caller's record back, provided the table stood on a valid one before the scan.
        if (current >= 1 && current <= count) Go(current);
    }
    return ++last;
}

// --- SAUGER ---------------------------------------------------------------------

CSaugerTable::CSaugerTable(CDatenbank& db) : CTableObject(db, TableId::Sauger, true) { Construct(); }

void CSaugerTable::BindTags() {
    BindTag(m_pTagHersteller, "HERSTELLER");
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagLand, "LAND");
}

// Moves the table to the record. When that fails, the output is left as it was.
bool CSaugerTable::ReadKennlinie(std::uint32_t recordNumber, SaugerKennlinie& out) {
    if (Go(recordNumber) != DbStatus::Ok) return false;
    out.a = A.AsDouble();
    out.b = B.AsDouble();
    out.c = C.AsDouble();
    out.d = D.AsDouble();
    out.volMin = VOLMIN.AsDouble();
    out.volMax = VOLMAX.AsDouble();
    out.bmp = FieldText(BMP);
    out.omega = OMEGA.AsDouble();
    return true;
}

// Reads the coefficients of the current record, so the table must already stand on the fan. At v =
// 0 the result is D.
double CSaugerTable::CalcDruck(double v) {
    return A.AsDouble() * v * v * v + B.AsDouble() * v * v + C.AsDouble() * v + D.AsDouble();
}

void CSaugerTable::GetDiagramMax(double& pressureMax, double& volumeMax) {
    // The bound lies above the value even when that is a multiple itself: D = 120 gives trunc(3.4)
    // * 50 = 150, and D = 100 gives 150 too. In the same way a VOLMAX of 1000 gives 1500.
    pressureMax = std::trunc((D.AsDouble() + 50.0) / 50.0) * 50.0;
    volumeMax = std::trunc((VOLMAX.AsDouble() + 500.0) / 500.0) * 500.0;
}

namespace {

std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

bool CSaugerTable::FillSaugerList(CListModel& list, double v, double pReq, std::string& best, int hnr,
                                  std::string& selection, int mask, double rho) {
    list.ResetContent();
    best.clear();
    // Starts above any real pressure, so that the first suitable fan is accepted.
    double bestPressure = 9999999999999.0;
    const std::string country = CKestrelApp::GetProfileString("Sauger", "Land", "D");
    // The key joins manufacturer and mask, for example "12_4". The text found there narrows the
    // proposal, not the list.
    const std::string preferred = CKestrelApp::GetProfileString("Sauger", text::Format("%d_%d", hnr, mask), "");
    const std::string allUsesFirm = CKestrelApp::GetProfileString(
        kSaugerAlleEinsatzSection, kSaugerAlleEinsatzKey, kSaugerAlleEinsatzDefault);
    const bool everyUse = AnwenderName1() == allUsesFirm;

    // LAND is compared at its full width of 4, so "D" is padded with blanks. STR right-aligns the
    // number, which makes the text order of VOLMAX a numeric one.
    if (IsOpen() &&
        SetQuery(text::Format("HERSTELLER=%d .and. LAND=", hnr) + dbase::QuoteText(PadToWidth(country, 4)),
                 "STR(VOLMAX)") == 0) {
        for (DbStatus st = QueryTop(); st == DbStatus::Ok; st = QuerySkip()) {
            // One common bit is enough: EINSATZ 6 passes mask 2 but not mask 1.
            if (!everyUse && (EINSATZ.AsLong() & mask) == 0) continue;
            const std::string name = FieldText(BEZEICHNUN);
            const std::string typ = FieldText(TYP);
            const std::string item = typ.empty() ? name : text::Format("%s (%s)", name, typ);
            const int index = list.AddString(item);
            list.SetItemData(index, static_cast<std::intptr_t>(RecordNumber()));
            // The fan is already in the list at this point; the checks from here on only decide
            // whether it can be proposed.
            if (!(VOLMAX.AsDouble() > v)) continue;
            // The curve is scaled from a density of 1.2 to the given one: 200 at rho 0.9 becomes
            // 150.
            const double p = CalcDruck(v) * rho / 1.2;
            // An empty preferred text is found in every item and so excludes none.
            if (item.find(preferred) == std::string::npos) continue;
            // With "<=" the later of two equal pressures wins, which in this order is the fan with
            // the larger or equal VOLMAX.
            if (p >= pReq && p <= bestPressure) {
                bestPressure = p;
                best = item;
            }
        }
    } else if (!IsOpen()) {
        NotOpen();
    }

    // Leaves only the item text of a row with further columns: "RS 150 (A)  ", a tab and more
    // becomes "RS 150 (A)".
    if (const auto tab = selection.find('\t'); tab != std::string::npos)
        selection = TrimRight(selection.substr(0, tab));
    // A given selection takes precedence over the proposal, but best still returns the computed
    // one.
    if (!selection.empty()) {
        list.SetCurSel(list.FindString(selection));
        return true;
    }
    // The proposal also goes back through selection. Without one, selection stays empty and best
    // carries the message text instead.
    selection = best;
    const int found = best.empty() ? -1 : list.FindString(best);
    if (found < 0) {
        best = LoadString(10531);
        return false;
    }
    list.SetCurSel(found);
    return true;
}

// --- ZETAZUB --------------------------------------------------------------------

CZetaZubTable::CZetaZubTable(CDatenbank& db) : CTableObject(db, TableId::ZetaZub, true) { Construct(); }

void CZetaZubTable::BindTags() {
    BindTag(m_pTagPrimary, "PRIMARY");
    BindTag(m_pTagTyp, "TYP");
}

// The outputs are set before the move, so the caller has defined values when the record cannot be
// reached. GetZetaOffenZu and GetOffenZuAsInt work the same way.
void CZetaZubTable::GetOffenValue(double& pOffen, double& zOffen, int& pressureFlag, std::uint32_t recordNumber) {
    pOffen = 0.0;
    zOffen = 0.0;
    pressureFlag = 1;
    if (Go(recordNumber) != DbStatus::Ok) return;
    const double p = POFFEN.AsDouble();
    if (p == 0.0) {
        zOffen = ZOFFEN.AsDouble();
        pressureFlag = 0;
    } else {
        pOffen = p;
        pressureFlag = 1;
    }
}

void CZetaZubTable::GetZetaOffenZu(double& zOffen, double& zZu, std::uint32_t recordNumber) {
    zOffen = 0.0;
    zZu = 0.0;
    if (Go(recordNumber) != DbStatus::Ok) return;
    zOffen = ZOFFEN.AsDouble();
    zZu = ZZU.AsDouble();
}

void CZetaZubTable::GetOffenZuAsInt(int& first, int& second, std::uint32_t recordNumber) {
    first = 1;
    second = 6;
    if (Go(recordNumber) != DbStatus::Ok) return;
    first = ZOFFEN.AsInt();
    second = ZZU.AsInt();
}

void CZetaZubTable::FillTypCombo(CListModel& list, std::string_view selection, int kind) {
    list.ResetContent();
    // Kinds 1 and 3 start with one fixed entry, kind 2 with five, and other kinds with none.
    if (kind == 1 || kind == 3) {
        list.AddString(LoadString(10689));
    } else if (kind == 2) {
        for (const unsigned id : {10690u, 10691u, 10692u, 10693u, 10830u}) list.AddString(LoadString(id));
    }
    if (IsOpen()) {
        // The seek by kind needs the TYP tag; PRIMARY is selected again at the end, also when the
        // table is not open.
        SelectTag(m_pTagTyp);
        for (DbStatus st = Seek(static_cast<double>(kind)); st == DbStatus::Ok;
             st = SeekNext(static_cast<double>(kind))) {
            const std::string name = FieldText(HERSTELLER);
            bool held = false;
            // Compares with the fixed entries too, and by exact bytes, so names that differ only
            // in case are both listed.
            for (int i = 0; i < list.GetCount() && !held; ++i) held = list.GetLBText(i) == name;
            if (!held) list.AddString(name);
        }
    } else {
        NotOpen();
    }
    const int found = list.FindStringExact(selection);
    // An unknown selection falls back to the first row; an empty list gets -1.
    list.SetCurSel(found >= 0 ? found : (list.GetCount() > 0 ? 0 : -1));
    SelectTag(m_pTagPrimary);
}

void CZetaZubTable::FillBezCombo(CListModel& list, std::string_view manufacturer, std::string_view selection,
                                 int kind) {
    list.ResetContent();
    if (IsOpen()) {
        SelectTag(m_pTagPrimary);
        // Must match the PRIMARY expression, a trimmed name plus the type in two places: "Abc" and
        // kind 2 give "Abc 2". The manufacturer therefore has to come without trailing blanks.
        const std::string key = std::string(manufacturer) + text::Format("%2d", kind);
        for (DbStatus st = Seek(key); st == DbStatus::Ok; st = SeekNext(key)) {
            const int index = list.AddString(FieldText(BEZ));
            list.SetItemData(index, static_cast<std::intptr_t>(RecordNumber()));
        }
    } else {
        NotOpen();
    }
    // Unlike FillTypCombo there is no fallback: without a match the -1 clears the selection.
    list.SetCurSel(list.FindStringExact(selection));
}

}  // namespace kestrel
