/*
 * Keeps the places of the locations table and searches them by first character. COrte passes data
 * between the table's current record and its text fields: Zeigen reads them, Speichern writes
 * them, and adding and deleting build on these two. COrteSuche collects the entries for one key
 * letter through an index tag and later gets the record number back from the chosen entry's text.
 * Both tolerate a missing table.
 */
#include "masterdata/orte/Orte.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kestrel {

using dbase::DbStatus;

namespace {
constexpr unsigned kNichtAktualisiert = 187;
}  // namespace

// Null when no table is given and no database is there, so the result must be checked before use.
CPlzOrtTable* OrtTabelle(CPlzOrtTable* table) {
    if (table) return table;
    CDatenbank* db = GetDatenbank();
    return db ? db->PlzOrt() : nullptr;
}

// --- COrte -----------------------------------------------------------------------

COrte::COrte(CPlzOrtTable* table) : CSatzBlaettern(table), m_pTable(table) {}

long COrte::HoeheAusText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // Index of the first digit, behind a sign if there is one. " 340 m" gives 340 and "-5" gives
    // -5, while "abc", "+" and an empty text give -99.
    std::size_t digits = i < text.size() && (text[i] == '-' || text[i] == '+') ? i + 1 : i;
    if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits]))) return kKeineHoehe;
    // strtol needs a terminating zero, which a string_view does not promise, hence the copy.
    return std::strtol(std::string(text.substr(i)).c_str(), nullptr, 10);
}

void COrte::Init() {
    if (!Verfuegbar()) return;
    m_pTable->Top();
    Zeigen();
}

void COrte::Zeigen() {
    CPlzOrtTable& t = *m_pTable;
    m_Felder.plz = FieldText(t.PLZ);
    m_Felder.ort = FieldText(t.ORT);
    m_Felder.land = FieldText(t.LAND);
    const long geoh = t.GEOH.AsLong();
    m_Felder.hoehe = text::Format("%ld", geoh);
    m_bHinweis = geoh == kKeineHoehe;
}

bool COrte::Speichern() {
    if (!Verfuegbar()) return false;
    CPlzOrtTable& t = *m_pTable;
    FieldAssign(t.PLZ, m_Felder.plz);
    FieldAssign(t.ORT, m_Felder.ort);
    t.GEOH.AssignLong(HoeheAusText(m_Felder.hoehe));
    FieldAssign(t.LAND, m_Felder.land);
    t.HAND.AssignBool(true);
    return t.Flush() == 0;
}

bool COrte::Neu() {
    // Verfuegbar comes first because it also rules out a null table before Table() is called.
    if (!Verfuegbar() || m_pTable->Table()->appendBlank() != DbStatus::Ok) {
        MessageBox(kNichtAktualisiert);
        return false;
    }
    // Speichern writes into the record just appended. Zeigen then reads it back, so an altitude
    // typed as "abc" appears as -99 together with the hint.
    const bool ok = Speichern();
    Zeigen();
    return ok;
}

void COrte::Loeschen() {
    if (!Verfuegbar() || m_pTable->Eof()) return;
    // Packing renumbers the records, so the old position no longer counts and the table goes to
    // its first record.
    if (m_pTable->Table()->deleteRecord() == 0) m_pTable->Pack();
    m_pTable->Top();
    Zeigen();
}

// --- COrteSuche ------------------------------------------------------------------

COrteSuche::COrteSuche(CPlzOrtTable* table) : m_pTable(table) {}

bool COrteSuche::NeuerKeyBuchstabe(std::string_view typed) {
    const std::string text = text::ToUpper(typed);
    if (text.empty()) return false;
    const std::string erster = LeftChars(text, 1);
    // Both sides are upper case, so "m" after "M" is no new key. Emptying the field keeps the key,
    // and typing the same letter again does not refill the list.
    if (erster == m_strKey) return false;
    m_strKey = erster;
    return true;
}

std::string COrteSuche::Eintrag() const {
    const std::string ort = PadToWidth(LeftChars(FieldText(m_pTable->ORT), 40), 50);
    const std::string plz = PadToWidth(LeftChars(FieldText(m_pTable->PLZ), 10), 10);
    const bool orte = m_nSortierung == kOrtsnamen;
    // In either order the columns take 50 + 1 + 10 characters, so with the 29 blanks the number
    // follows after 90.
    return (orte ? ort : plz) + " " + (orte ? plz : ort) + std::string(29, ' ') +
           text::Format("%ld", static_cast<long>(m_pTable->RecordNumber()));
}

std::vector<std::string> COrteSuche::Eintraege() {
    std::vector<std::string> out;
    if (!m_pTable || !m_pTable->IsOpen()) return out;
    CPlzOrtTable& t = *m_pTable;
    // Seek and SeekNext follow the selected tag, so it must match the sort order before the first
    // search.
    t.SelectTag(m_nSortierung == kOrtsnamen ? t.m_pTagKeyOrt : t.m_pTagPlz);
    for (DbStatus st = t.Seek(m_strKey); st == DbStatus::Ok; st = t.SeekNext(m_strKey)) out.push_back(Eintrag());
    // Browsing in COrte follows the selected tag of the same table and would otherwise continue in
    // the order of the names.
    t.SelectTag(t.m_pTagPlz);
    std::sort(out.begin(), out.end(), SortedListLess);
    return out;
}

std::uint32_t COrteSuche::RecordOf(std::string_view entry) {
    const auto blank = entry.find_last_of(' ');
    if (blank == std::string_view::npos) return 0;
    // A rest without digits gives 0 as well, the value that means no record.
    return static_cast<std::uint32_t>(std::strtoul(std::string(entry.substr(blank + 1)).c_str(), nullptr, 10));
}

bool COrteSuche::Auswahl(const std::string* entry) {
    // Reset first, so that an empty selection also clears an earlier choice.
    m_nRecord = 0;
    if (!entry) return false;
    m_nRecord = RecordOf(*entry);
    // The record number is already set here; with the check off the table is not moved and no hint
    // is wanted.
    if (!m_bHoehePruefen || !m_pTable || m_pTable->Go(m_nRecord) != DbStatus::Ok) return false;
    return m_pTable->GEOH.AsLong() == kKeineHoehe;
}

}  // namespace kestrel
