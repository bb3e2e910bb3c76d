/*
 * Keeps one chimney system in memory as m_Werte and m_Querschnitte and moves it to and from the
 * tables for systems, cross-sections and manufacturers. Init collects the lists and the highest
 * numbers in use; the navigation methods position the Bauart table and then call LoadRecord, and
 * Speichern writes to the record the table stands on, or to a new one when m_bNeu is set. m_nSysNr
 * ties the cross-sections to their system, m_nHersteller the system to its manufacturer. The short
 * methods from WdwGruppeGewaehlt to LasRegel touch only m_Werte and keep coupled values in step.
 */
#include "masterdata/schorndb/SchornDB.h"

#include "foundation/app/PageFactory.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "masterdata/schorndb/QuerschnittZeile.h"
#include "platform/dbase/DbExpression.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>

namespace kestrel {

using dbase::DbStatus;

namespace {

constexpr int kVonWasSchornstein = 2;
// Floor for the counter, so that numbers given out by ResolveHersteller start at 501 even when no
// manufacturer is stored.
constexpr int kErsteHerstellerNummer = 500;

std::string Replaced(std::string text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Search key for the cross-section tag, right-aligned in five places: 42 gives three blanks and
// "42".
std::string SysKey(int sysnr) { return text::Format("%5d", sysnr); }

}  // namespace

std::optional<std::string> GroesseEingeben(const std::string& formCode) {
    InnTHinAnfrage anfrage{formCode, 1, {}};
    if (RunModalPage(PageRequest("CDlgInnTHin", 142, nullptr, SeiteVon<InnTHinAnfrage>{&anfrage})) != 1)
        return std::nullopt;
    return anfrage.text;
}

CSchornDB::CSchornDB(CDatenbank* db) : m_pDb(db) {
    if (!Verfuegbar()) return;
    m_pDb->Bauart()->SelectTag(m_pDb->Bauart()->m_pTagPrimary);
    m_pDb->Querschn()->SelectTag(m_pDb->Querschn()->m_pTagKSys);
}

CSchornDB::~CSchornDB() {
    if (!Verfuegbar()) return;
    CBauartTable& b = *m_pDb->Bauart();
    CQuerschnTable& q = *m_pDb->Querschn();
    b.SelectTag(b.m_pTagPrimary);
    q.SelectTag(q.m_pTagPrimary);
    b.Pack();
    q.Pack();
    m_pDb->Herstell()->Pack();
}

// All three tables are needed, and the public methods that touch them ask here first. LoadRecord
// and ResolveHersteller do not: they rely on their callers.
bool CSchornDB::Verfuegbar() const {
    return m_pDb && m_pDb->Bauart() && m_pDb->Bauart()->IsOpen() && m_pDb->Querschn() &&
           m_pDb->Querschn()->IsOpen() && m_pDb->Herstell() && m_pDb->Herstell()->IsOpen();
}

// KLASSI stands for CENR and KLNORM as well: Speichern writes the three only together.
bool CSchornDB::HatKlassifizierung() const {
    return Verfuegbar() && m_pDb->Bauart()->Table()->hasField("KLASSI");
}

void CSchornDB::Sortiert(std::vector<std::string>& liste, std::string eintrag) {
    // Inserts behind equal entries, so duplicates stay and a sorted list remains sorted. std::move
    // is only a cast here; insert takes the text over after upper_bound has compared it.
    liste.insert(std::upper_bound(liste.begin(), liste.end(), eintrag, SortedListLess), std::move(eintrag));
}

void CSchornDB::Init() {
    m_Hersteller.clear();
    m_nHerstellerZaehler = 0;
    m_nMaxSysNr = 0;
    m_Materialien.ResetContent();
    if (!Verfuegbar()) return;
    CHerstellTable& h = *m_pDb->Herstell();
    h.SelectTag(h.m_pTagKeyV);
    for (DbStatus st = h.Seek(kVonWasSchornstein); st == DbStatus::Ok; st = h.SeekNext(kVonWasSchornstein)) {
        Sortiert(m_Hersteller, FieldText(h.HERSTELLER));
        m_nHerstellerZaehler = std::max(m_nHerstellerZaehler, h.HNR.AsInt());
    }
    h.SelectTag(h.m_pTagPrimary);
    m_nHerstellerZaehler = std::max(m_nHerstellerZaehler, kErsteHerstellerNummer);

    CBauartTable& b = *m_pDb->Bauart();
    // Every system counts here, whatever its manufacturer, as a new SYSNR is the highest one plus
    // 1.
    for (DbStatus st = b.Top(); st == DbStatus::Ok; st = b.Skip()) m_nMaxSysNr = std::max(m_nMaxSysNr, b.SYSNR.AsInt());
    if (CMaterialTable* m = m_pDb->Material()) m->FillCombo(m_Materialien, 0xFFFF, false, false);
    Erster();
}

// Expects the Bauart table to stand on the record to show. Only values in memory change; what
// LasRegel adjusts at the end reaches the table with the next Speichern.
void CSchornDB::LoadRecord() {
    CBauartTable& b = *m_pDb->Bauart();
    CHerstellTable& h = *m_pDb->Herstell();
    SchornDBWerte& w = m_Werte;
    m_nHersteller = b.HERSTELLER.AsInt();
    w.hersteller.clear();
    h.SelectTag(h.m_pTagPrimary);
    if (h.Seek(static_cast<double>(m_nHersteller)) == DbStatus::Ok) {
        const std::string name = text::ToUpper(FieldText(h.HERSTELLER));
        // Compares without regard to case and accepts an entry that merely begins with the stored
        // name; the first one in sorted order wins. Without a match the name stays empty.
        for (const std::string& e : m_Hersteller)
            if (text::ToUpper(e).starts_with(name)) {
                w.hersteller = e;
                break;
            }
    }
    m_nSysNr = b.SYSNR.AsInt();
    w.sysnrGo = m_nSysNr;
    w.bezeichnung = FieldText(b.BEZEICHNUN);
    w.verb = b.VERB.IsTrue() ? 1 : 0;
    w.schorn = b.SCHORN.IsTrue() ? 1 : 0;
    w.las = b.LAS_HL.IsTrue() ? 1 : 0;
    w.lasNhl = b.LAS_NHL.IsTrue() ? 1 : 0;
    w.schacht = b.SCHACHT.IsTrue() ? 1 : 0;
    w.erohr = b.EROHR.IsTrue() ? 1 : 0;
    w.fu = b.FU.IsTrue() ? 1 : 0;
    w.pue = b.PUE.IsTrue() ? 1 : 0;
    w.aufsatz = b.AUFSATZ.IsTrue() ? 1 : 0;
    w.s1 = b.S1.AsInt();
    w.s2 = b.S2.AsInt();
    w.s3 = b.S3.AsInt();
    // With a second layer, WA holds the sum of the layers and W1 the inner shell; without one, WA
    // is the shell itself. Speichern stores layers of 0.05, 0.03 and 0.12 as W1 0.05 and WA 0.20,
    // and the 0.05 is read back here.
    w.wangendicke = w.s2 > -1 ? b.W1.AsDouble() : b.WA.AsDouble();
    w.rauhigkeit = b.RAUHIGKEIT.AsDouble();
    w.w2 = b.W2.AsDouble();
    w.w3 = b.W3.AsDouble();
    w.rauSen = b.RAUSEN.AsDouble();
    w.wdwGruppe = b.WDWGRUPPE.AsInt();
    w.wdw = b.WDW.AsDouble();
    w.tmax = b.TMAX.AsDouble();
    w.znr = FieldText(b.ZNR);
    w.maxWinkel = b.MAXWINKEL.AsDouble();
    w.gueltig = FieldText(b.GUELTIG);
    // Older tables lack the three columns: their columns read empty.
    w.klassi = FieldText(b.KLASSI);
    w.cenr = FieldText(b.CENR);
    w.klnorm = FieldText(b.KLNORM);
    ReadQuerschnitte();
    w.klass = ParseKlassifizierung(w.klassi);
    LasRegel();
}

// Sets m_nHersteller for the entered name. An unknown name gets a list entry and a record with the
// next number; a known one is looked up by its exact text, so "Abc" and "ABC" are two
// manufacturers.
void CSchornDB::ResolveHersteller() {
    CHerstellTable& h = *m_pDb->Herstell();
    const std::string& name = m_Werte.hersteller;
    if (std::find(m_Hersteller.begin(), m_Hersteller.end(), name) == m_Hersteller.end()) {
        Sortiert(m_Hersteller, name);
        if (h.Table()->appendBlank() != DbStatus::Ok) return;
        m_nHerstellerZaehler += 1;
        h.HNR.AssignLong(m_nHerstellerZaehler);
        h.VONWAS.AssignLong(kVonWasSchornstein);
        FieldAssign(h.HERSTELLER, name);
        h.Flush();
        m_nHersteller = m_nHerstellerZaehler;
        return;
    }
    h.SelectTag(h.m_pTagPrimary);
    for (DbStatus st = h.Top(); st == DbStatus::Ok; st = h.Skip()) {
        if (FieldText(h.HERSTELLER) == name) {
            m_nHersteller = h.HNR.AsInt();
            return;
        }
    }
}

// For a system that is not new, the table must still stand on the record to be changed, because no
// search is made here.
bool CSchornDB::Speichern() {
    if (!Verfuegbar()) return false;
    CBauartTable& b = *m_pDb->Bauart();
    if (m_bNeu) {
        m_bNeu = false;
        m_nMaxSysNr += 1;
        m_nSysNr = m_nMaxSysNr;
        // Without the new record the values would overwrite the one shown.
        if (b.Table()->appendBlank() != DbStatus::Ok) return false;
    }
    ResolveHersteller();
    SchornDBWerte& w = m_Werte;
    // With a temperature class the tokens decide and replace the text; otherwise klassi is stored
    // as typed.
    if (KlassifizierungAusTokens(w.klass)) w.klassi = ComposeKlassifizierung(w.klass, w.klassi);
    b.HERSTELLER.AssignLong(m_nHersteller);
    FieldAssign(b.BEZEICHNUN, w.bezeichnung);
    b.VERB.AssignBool(w.verb != 0);
    b.SCHORN.AssignBool(w.schorn != 0);
    b.LAS_HL.AssignBool(w.las != 0);
    b.LAS_NHL.AssignBool(w.lasNhl != 0);
    b.SCHACHT.AssignBool(w.schacht != 0);
    b.EROHR.AssignBool(w.erohr != 0);
    b.FU.AssignBool(w.fu != 0);
    b.PUE.AssignBool(w.pue != 0);
    b.AUFSATZ.AssignBool(w.aufsatz != 0);
    b.S1.AssignLong(w.s1);
    b.W1.AssignDouble(w.wangendicke);
    b.WA.AssignDouble(w.s2 > -1 ? w.wangendicke + w.w2 + w.w3 : w.wangendicke);
    b.RAUHIGKEIT.AssignDouble(w.rauhigkeit);
    b.S2.AssignLong(w.s2);
    b.W2.AssignDouble(w.w2);
    b.S3.AssignLong(w.s3);
    b.W3.AssignDouble(w.w3);
    b.RAUSEN.AssignDouble(w.rauSen);
    b.RSCHACHT.AssignDouble(w.rauSen);
    b.WDWGRUPPE.AssignLong(w.wdwGruppe);
    b.WDW.AssignDouble(w.wdw);
    b.TMAX.AssignDouble(w.tmax);
    FieldAssign(b.ZNR, w.znr);
    b.MAXWINKEL.AssignDouble(w.maxWinkel);
    FieldAssign(b.GUELTIG, w.gueltig);
    if (HatKlassifizierung()) {
        FieldAssign(b.KLASSI, w.klassi);
        FieldAssign(b.CENR, w.cenr);
        FieldAssign(b.KLNORM, w.klnorm);
    }
    b.SYSNR.AssignLong(m_nSysNr);
    b.Flush();
    w.sysnrGo = m_nSysNr;
    WriteQuerschnitte();
    return true;
}

void CSchornDB::Neu() {
    // Set before the question: answering No only keeps the values in m_Werte, and the next
    // Speichern still appends a record.
    m_bNeu = true;
    if (MessageBox("Werte zurücksetzen ?", MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    SchornDBWerte& w = m_Werte;
    w.verb = w.schorn = w.las = w.lasNhl = w.schacht = w.erohr = w.fu = w.pue = w.aufsatz = 0;
    w.bezeichnung.clear();
    w.wangendicke = w.wdw = w.rauhigkeit = w.rauSen = w.w2 = w.w3 = w.tmax = 0.0;
    w.wdwGruppe = 0;
    w.znr.clear();
    w.klassi.clear();
    w.klass = {};
    w.cenr.clear();
    w.klnorm.clear();
    w.s1 = w.s2 = w.s3 = -1;
    w.form = w.formSchacht = -1;
}

void CSchornDB::Kopieren() {
    if (!Verfuegbar()) return;
    CBauartTable& b = *m_pDb->Bauart();
    dbase::DbTable& t = *b.Table();
    if (t.eof() || t.recordNumber() == 0) return;
    std::vector<std::string> werte;
    // The raw bytes are saved first, because appendBlank makes the new record the current one.
    // Edits in m_Werte that were not saved are not part of the copy.
    for (int i = 0; i < t.fieldCount(); ++i) werte.emplace_back(t.field(i)->raw());
    if (t.appendBlank() != DbStatus::Ok) return;
    // Memos are written anew: the copy has blocks of its own.
    for (int i = 0; i < t.fieldCount(); ++i) t.field(i)->assignBytes(werte[static_cast<std::size_t>(i)]);
    m_nMaxSysNr += 1;
    // The cross-sections stay in m_Querschnitte; WriteQuerschnitte stores them under the new
    // number with the next Speichern.
    m_nSysNr = m_nMaxSysNr;
    b.SYSNR.AssignLong(m_nSysNr);
    b.Flush();
    b.Reindex();
}

void CSchornDB::Loeschen() {
    if (!Verfuegbar()) return;
    CBauartTable& b = *m_pDb->Bauart();
    CQuerschnTable& q = *m_pDb->Querschn();
    const std::string key = SysKey(m_nSysNr);
    q.SelectTag(q.m_pTagKSys);
    // deleteRecord only marks the record, so the walk can go on with SeekNext; Pack below removes
    // the marked ones.
    for (DbStatus st = q.Seek(key); st == DbStatus::Ok; st = q.SeekNext(key)) q.Table()->deleteRecord();
    if (!b.Eof()) b.Table()->deleteRecord();
    b.Pack();
    q.Pack();
    Erster();
}

bool CSchornDB::Erster() {
    if (!Verfuegbar()) return false;
    CBauartTable& b = *m_pDb->Bauart();
    b.SelectTag(b.m_pTagPrimary);
    // The search is by manufacturer number, so this finds the first system of the current
    // manufacturer and not of the table.
    if (b.Seek(static_cast<double>(m_nHersteller)) != DbStatus::Ok) return false;
    LoadRecord();
    return true;
}

bool CSchornDB::Naechster() {
    if (!Verfuegbar()) return false;
    CBauartTable& b = *m_pDb->Bauart();
    const DbStatus st = b.Skip(1);
    // Past the end the table goes back to its last record, which is shown again; an empty table
    // gives false.
    if (st == DbStatus::Eof && b.Table()->bottom() != DbStatus::Ok) return false;
    if (st != DbStatus::Ok && st != DbStatus::Eof) return false;
    LoadRecord();
    return true;
}

bool CSchornDB::Vorheriger() {
    if (!Verfuegbar()) return false;
    CBauartTable& b = *m_pDb->Bauart();
    const DbStatus st = b.Skip(-1);
    // Before the first record the table stands on the first one again.
    if (st != DbStatus::Ok && st != DbStatus::Bof) return false;
    LoadRecord();
    return true;
}

bool CSchornDB::Letzter() {
    // Last record of the whole table in the current order, not limited to the manufacturer as
    // Erster is.
    if (!Verfuegbar() || m_pDb->Bauart()->Table()->bottom() != DbStatus::Ok) return false;
    LoadRecord();
    return true;
}

// Finds the number behind the name and leaves the positioning to Erster. The VONWAS condition
// keeps out records of the same name that Init did not list.
bool CSchornDB::HerstellerGewaehlt(const std::string& name) {
    if (!Verfuegbar()) return false;
    CHerstellTable& h = *m_pDb->Herstell();
    if (h.SetQuery("HERSTELLER=" + dbase::QuoteText(name) + text::Format(" .and. VONWAS=%d", kVonWasSchornstein)) != 0 ||
        h.QueryTop() != DbStatus::Ok)
        return false;
    m_nHersteller = h.HNR.AsInt();
    return Erster();
}

bool CSchornDB::Gehe() {
    if (!Verfuegbar()) return false;
    CBauartTable& b = *m_pDb->Bauart();
    if (b.SetQuery(text::Format("SYSNR=%d", m_Werte.sysnrGo)) == 0 && b.QueryTop() == DbStatus::Ok) {
        LoadRecord();
        return true;
    }
    MessageBox("Systemnummer nicht vorhanden");
    return false;
}

void CSchornDB::WdwGruppeGewaehlt() { m_Werte.wdw = WdwVonGruppe(m_Werte.wdwGruppe); }

void CSchornDB::WdwVerlassen() {
    // 0.41 gives the code "R41" and group 1, as it is at least 0.4 and below 0.65.
    m_Werte.klass.rcode = RCode(m_Werte.wdw);
    m_Werte.wdwGruppe = WdwGruppe(m_Werte.wdw);
}

void CSchornDB::RCodeGetippt() {
    // Runs while the user types: "R4" gives no value and changes nothing, "R41" sets 0.41 and
    // group 1.
    if (const auto wdw = WdwAusRCode(m_Werte.klass.rcode)) {
        m_Werte.wdw = *wdw;
        m_Werte.wdwGruppe = WdwGruppe(*wdw);
    }
}

void CSchornDB::TmaxVerlassen() { m_Werte.klass.temperatur = TemperaturKlasse(m_Werte.tmax); }

void CSchornDB::TemperaturklasseGeaendert() { m_Werte.tmax = TmaxAusKlasse(m_Werte.klass.temperatur); }

void CSchornDB::KondensatGewaehlt() { m_Werte.fu = m_Werte.klass.kondensat == "W" ? 1 : 0; }

void CSchornDB::FuGeklickt() { m_Werte.klass.kondensat = m_Werte.fu ? "W" : "D"; }

// A class that does not begin with N counts as overpressure, so H1 sets the flag as P1 does; the
// reverse below knows only P1 and N1.
void CSchornDB::DruckklasseGewaehlt() { m_Werte.pue = m_Werte.klass.druck.starts_with('N') ? 0 : 1; }

void CSchornDB::UeberdruckGeklickt() { m_Werte.klass.druck = m_Werte.pue ? "P1" : "N1"; }

// lasNhl is possible only together with las. When the outer layers are not active, their values
// and the shaft shape go back to none, so that a later save stores no leftovers of them.
void CSchornDB::LasRegel() {
    SchornDBWerte& w = m_Werte;
    if (!w.las) w.lasNhl = 0;
    if (SchichtenAktiv()) return;
    w.w2 = w.w3 = w.rauSen = 0.0;
    w.s2 = w.s3 = -1;
    w.formSchacht = -1;
}

// Commas become points because the stored lines use points. No first answer adds nothing; no
// second one adds the inner part alone. With "0,200" and "0,400" the line is "0.200(0.400)".
void CSchornDB::QuerschnittHinzu(const Eingabe& eingabe) {
    const std::optional<std::string> innen = eingabe(FormCode(m_Werte.form));
    if (!innen) return;
    std::string zeile = Replaced(*innen, ',', '.');
    if (m_Werte.formSchacht != -1)
        if (const std::optional<std::string> schacht = eingabe(FormCode(m_Werte.formSchacht)))
            zeile += "(" + Replaced(*schacht, ',', '.') + ")";
    Sortiert(m_Querschnitte, std::move(zeile));
}

void CSchornDB::QuerschnittLoeschen(int index) {
    if (index >= 0 && index < static_cast<int>(m_Querschnitte.size()))
        m_Querschnitte.erase(m_Querschnitte.begin() + index);
}

void CSchornDB::QuerschnitteLeeren() { m_Querschnitte.clear(); }

void CSchornDB::ReadQuerschnitte() {
    m_Querschnitte.clear();
    if (!Verfuegbar()) return;
    CQuerschnTable* q = m_pDb->Querschn();
    const std::string key = SysKey(m_nSysNr);
    q->SelectTag(q->m_pTagKSys);
    for (DbStatus st = q->Seek(key); st == DbStatus::Ok; st = q->SeekNext(key)) {
        const QuerschnittMasse m{q->WEITE1.AsDouble(), q->WEITE2.AsDouble(), q->WA.AsDouble(),
                                 q->W1_S.AsDouble(),   q->W2_S.AsDouble(),   q->WA_S.AsDouble()};
        const int form = q->QFORM.AsInt();
        const int formSchacht = q->QFORM_S.AsInt();
        // Each record overwrites the shape of the one before, so the last one read decides; the
        // shaft shape is taken only from a record with a shaft part.
        m_Werte.form = form;
        if (m.w1S != 0.0) m_Werte.formSchacht = formSchacht;
        Sortiert(m_Querschnitte, QuerschnittZeileVon(m, form, formSchacht));
    }
}

void CSchornDB::WriteQuerschnitte() {
    if (!Verfuegbar()) return;
    CQuerschnTable* q = m_pDb->Querschn();
    const std::string key = SysKey(m_nSysNr);
    q->SelectTag(q->m_pTagKSys);
    // The lines keep no link to their records, so all records of the system are marked and written
    // anew instead of being matched.
    for (DbStatus st = q->Seek(key); st == DbStatus::Ok; st = q->SeekNext(key)) q->Table()->deleteRecord();
    // One shape for every line: the one selected now.
    for (const std::string& zeile : m_Querschnitte) {
        if (q->Table()->appendBlank() != DbStatus::Ok) break;
        // The text is the only source of the dimensions. Walls left out of a line with a shaft
        // part come from the current wangendicke and w3.
        const QuerschnittMasse m = ParseQuerschnittZeile(zeile, m_Werte.wangendicke, m_Werte.w3);
        q->SYSNR.AssignLong(m_nSysNr);
        q->QFORM.AssignLong(m_Werte.form);
        q->WEITE1.AssignDouble(m.weite1);
        q->WEITE2.AssignDouble(m.weite2);
        q->WA.AssignDouble(m.wa);
        q->QFORM_S.AssignLong(m_Werte.formSchacht);
        q->W1_S.AssignDouble(m.w1S);
        q->W2_S.AssignDouble(m.w2S);
        q->WA_S.AssignDouble(m.waS);
    }
    q->Pack();
}

}  // namespace kestrel
