/*
 * Moves address texts between the current record of the address table and a plain struct, and
 * searches and lists that table. CAdressen reads a record into m_Felder with Zeigen and writes it
 * back with Speichern, which also renews the sound key that AdressenSuchen looks up later. The
 * functions share one table object and therefore its current record and selected tag, so a search
 * or a listing moves the position that CAdressen works on. RecordNachTab takes the record number
 * back out of the lines MatchListe builds.
 */
#include "masterdata/adressen/Adressen.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "platform/dbase/DbExpression.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cstdlib>

namespace kestrel {

using dbase::DbStatus;

namespace {
constexpr unsigned kNichtAktualisiert = 187;
}  // namespace

CAdresseTable* AdressTabelle(CAdresseTable* table) {
    if (table) return table;
    CDatenbank* db = GetDatenbank();
    return db ? db->Adresse() : nullptr;
}

// --- CAdressen -------------------------------------------------------------------

CAdressen::CAdressen(CAdresseTable* table, bool mitMatchcode)
    : CSatzBlaettern(table), m_pTable(table), m_bMatchcode(mitMatchcode) {}

// Verfuegbar() has to come first: the record count is read through m_pTable, which may be null.
bool CAdressen::Leer() const { return !Verfuegbar() || m_pTable->RecordCount() == 0; }

void CAdressen::Init() {
    if (Leer()) return;
    m_pTable->Top();
    Zeigen();
}

// Reads through m_pTable unchecked, so a table must be there; Init, Neu and Loeschen make sure of
// that before they call it.
void CAdressen::Zeigen() {
    const CAdresseTable& t = *m_pTable;
    AdressFelder& f = m_Felder;
    if (m_bMatchcode) {
        f.match = FieldText(t.MATCH);
        f.email = FieldText(t.EMAIL);
        f.url = FieldText(t.URL);
        f.dummy = FieldText(t.DUMMY);
        f.handy = FieldText(t.HANDY);
    }
    f.name1 = FieldText(t.NAME1);
    f.name2 = FieldText(t.NAME2);
    f.strasse = FieldText(t.STRASSE);
    f.plz = FieldText(t.PLZ);
    f.ort = FieldText(t.ORT);
    f.land = FieldText(t.LAND);
    f.telefon = FieldText(t.TELEFON);
    f.telefax = FieldText(t.TELEFAX);
    f.ansprech = FieldText(t.ANSPRECH);
    f.bemerkung = FieldText(t.BEMERKUNG);
}

bool CAdressen::Speichern() {
    if (!Verfuegbar()) return false;
    CAdresseTable& t = *m_pTable;
    const AdressFelder& f = m_Felder;
    bool ok = true;
    // Assign stands left of the &&, so the remaining columns are still written after one has
    // failed, while ok stays false from then on.
    const auto put = [&ok](CColumn& column, const std::string& text) { ok = column.Assign(text) == 0 && ok; };
    if (m_bMatchcode) {
        put(t.MATCH, f.match);
        put(t.EMAIL, f.email);
        put(t.URL, f.url);
        put(t.DUMMY, f.dummy);
        put(t.HANDY, f.handy);
    }
    put(t.NAME1, f.name1);
    put(t.NAME2, f.name2);
    put(t.STRASSE, f.strasse);
    put(t.ORT, f.ort);
    put(t.PLZ, f.plz);
    put(t.LAND, f.land);
    put(t.TELEFON, f.telefon);
    put(t.TELEFAX, f.telefax);
    put(t.ANSPRECH, f.ansprech);
    put(t.BEMERKUNG, f.bemerkung);
    // The key is derived from Name 1 and must be written along with it, or the sound search would
    // go on finding the record under its old name.
    put(t.NAME1_SOUN, CDatenbank::SoundexCode(f.name1));
    ok = t.Flush() == 0 && ok;
    // A failure is reported like a failed append, never taken for a save.
    if (!ok) MessageBox(kNichtAktualisiert);
    m_bNeuAktiv = true;
    return ok;
}

bool CAdressen::Neu() {
    if (!Verfuegbar() || m_pTable->Table()->appendBlank() != DbStatus::Ok) {
        MessageBox(kNichtAktualisiert);
        return false;
    }
    // Reads the blank record back, so the fields do not keep the texts of the address shown
    // before.
    Zeigen();
    m_bNeuAktiv = false;
    return true;
}

void CAdressen::Loeschen() {
    if (!Verfuegbar() || m_pTable->Eof()) return;
    // Pack runs only if the record could be marked as deleted; either failure gives the one
    // message.
    if (m_pTable->Table()->deleteRecord() != 0 || m_pTable->Pack() != 0) MessageBox(kNichtAktualisiert);
    m_pTable->Top();
    // Cleared first, so that nothing of the deleted address stays when the table is now empty.
    m_Felder = {};
    if (!m_pTable->Eof()) Zeigen();
}

// --- the similarity search -------------------------------------------------------

std::string SoundFilter(std::string_view unten, std::string_view oben) {
    return "NAME1_SOUN>=" + dbase::QuoteText(unten) + " .and. NAME1_SOUN<=" + dbase::QuoteText(oben);
}

// Two passes: by sound key through the index, then by text through the records in number order. A
// key M600, for example, gives the range M600 to M699, while M625 has no 0 and is sought exactly.
// The current record is moved and not restored.
std::vector<AdressTreffer> AdressenSuchen(CAdresseTable& t, std::string_view text) {
    std::vector<AdressTreffer> out;
    if (!t.IsOpen()) return out;
    const std::string unten = CDatenbank::SoundexCode(text);
    std::string oben = unten;
    std::replace(oben.begin(), oben.end(), '0', '9');
    const auto treffer = [&out, &t] { out.push_back({FieldText(t.NAME1), t.RecordNumber()}); };

    t.SelectTag(t.m_pTagSound);
    if (unten != oben) {
        if (t.SetQuery(SoundFilter(unten, oben)) == 0)
            for (DbStatus st = t.QueryTop(); st == DbStatus::Ok; st = t.QuerySkip()) treffer();
    } else {
        for (DbStatus st = t.Seek(unten); st == DbStatus::Ok; st = t.SeekNext(unten)) treffer();
    }
    t.SelectTag(t.m_pTagPrimary);

    // The record as stored: memo fields give their block numbers, not their texts.
    std::size_t laenge = 1;
    // The length reaches to the end of the furthest field: one at offset 1 with 50 characters
    // gives 51. The start value of 1 covers the deletion mark that opens a dBASE record.
    for (const dbase::DbFieldInfo& f : t.Table()->fieldInfo())
        laenge = std::max(laenge, f.offset + static_cast<std::size_t>(f.length));
    const std::string gesucht = text::ToUpper(text);
    for (std::uint32_t r = 1; r <= t.RecordCount(); ++r) {
        if (t.Go(r) != DbStatus::Ok || t.Table()->deleted()) continue;
        const auto* bytes = reinterpret_cast<const char*>(t.Table()->recordBuffer());
        // The record is converted from its code page first, because the text sought is UTF-8. It
        // is searched as one string, so a hit may also run across two neighbouring fields, and an
        // empty text matches each record not deleted.
        if (text::ToUpper(text::Cp1252ToUtf8(std::string_view(bytes, laenge))).find(gesucht) != std::string::npos)
            treffer();
    }
    return out;
}

// --- the list by match code ------------------------------------------------------

std::string MatchCodeVon(std::string_view match, std::string_view name1) {
    // An empty match with "Firma Beispiel" gives "beispiel"; a match that is given keeps its case.
    std::string code(match);
    if (code.empty()) {
        const auto blank = name1.find(' ');
        code = text::ToLower(blank == std::string_view::npos ? name1 : name1.substr(blank + 1));
    }
    // With nothing but blanks the search returns npos, and erase then empties the whole code.
    code.erase(0, code.find_first_not_of(' '));
    return code;
}

std::vector<std::string> MatchListe(CAdresseTable& t, std::uint32_t& ersterRecord) {
    std::vector<std::string> out;
    if (!t.IsOpen()) return out;
    for (DbStatus st = t.Top(); st == DbStatus::Ok; st = t.Skip()) {
        if (ersterRecord == 0) ersterRecord = t.RecordNumber();
        const std::string match = MatchCodeVon(FieldText(t.MATCH), FieldText(t.NAME1));
        out.push_back(PadToWidth(LeftChars(match, 10), 10) + " " + PadToWidth(LeftChars(FieldText(t.NAME1), 25), 25) +
                      " " + PadToWidth(LeftChars(FieldText(t.ORT), 30), 30) + std::string(8, '\t') +
                      text::Format("%ld", static_cast<long>(t.RecordNumber())));
    }
    return out;
}

// The copy is needed because strtoul wants a terminated string. An entry ending in a tab and "42"
// gives 42; no digits after the tab give 0.
std::uint32_t RecordNachTab(std::string_view entry) {
    const auto tab = entry.find_last_of('\t');
    if (tab == std::string_view::npos) return 0;
    return static_cast<std::uint32_t>(std::strtoul(std::string(entry.substr(tab + 1)).c_str(), nullptr, 10));
}

}  // namespace kestrel
