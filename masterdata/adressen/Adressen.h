#pragma once
// The rules of the address table ADRESSE as its dialogs use them: browsing
// and keeping the addresses one by one (CAdressen, dialogs 176 and 387), the
// similarity search by sound key and text (dialog 177) and the list by match
// code (dialog 1540). They work on the current record of the one address
// table object; no widget here.

#include "masterdata/blaettern/Blaettern.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CAdresseTable;
class CPlzOrtTable;

// The given address table, else the open database's (null while the
// addresses come from the outside library).
CAdresseTable* AdressTabelle(CAdresseTable* table);

// The texts of one address as the dialogs show them.
struct AdressFelder {
    std::string name1, name2, strasse, plz, ort, land, telefon, telefax, ansprech, bemerkung;
    // Only the variant with match code (387) shows and writes these.
    std::string match, email, url, dummy, handy;
    bool operator==(const AdressFelder&) const = default;
};

class CAdressen : public CSatzBlaettern {
public:
    // mitMatchcode: the variant 387, which also keeps MATCH, EMAIL, URL,
    // DUMMY and HANDY. Without a table every command does nothing.
    CAdressen(CAdresseTable* table, bool mitMatchcode);
    CAdresseTable* Tabelle() const noexcept { return m_pTable; }
    bool Leer() const;

    // The first record, shown, when there is one.
    void Init();
    // The current record into the fields (trailing blanks removed).
    void Zeigen() override;
    // The save button: the fields into the current record with the sound key
    // of Name 1, flushed; message 187 when a column or the flush fails.
    bool Speichern();
    // "&Neu": a blank record, shown; "&Neu" stays shut until the next save.
    // Message 187 when no record can be appended.
    bool Neu();
    // "&Lösch": without a question; then the first record. 187 on failure.
    void Loeschen();

    AdressFelder m_Felder;
    bool m_bNeuAktiv = true;

private:
    CAdresseTable* m_pTable;
    bool m_bMatchcode;
};

// --- the similarity search (177) --------------------------------------------------

struct AdressTreffer {
    std::string name1;
    std::uint32_t record = 0;
    bool operator==(const AdressTreffer&) const = default;
};

// The filter of the sound-key range, the two keys quoted safely.
std::string SoundFilter(std::string_view unten, std::string_view oben);
// Every address whose Name 1 sounds like the text (the sound-key range
// from its key to the key with each 0 made 9, or the exact key when it has
// no 0), then every address whose stored record contains the text without
// regard to case; in the order found, so a record found twice is listed
// twice. The PRIMARY tag is selected again afterwards.
std::vector<AdressTreffer> AdressenSuchen(CAdresseTable& table, std::string_view text);

// --- the list by match code (1540) -----------------------------------------------

// The match code listed for an address: MATCH, or when that is empty the
// part of Name 1 after its first blank (all of it without one), lower-cased;
// leading blanks removed.
std::string MatchCodeVon(std::string_view match, std::string_view name1);
// One entry per address in the order of the selected tag: match code (10),
// Name 1 (25) and place (30), cut and padded, then eight tabs and the record
// number. The first record's number goes to ersterRecord while it is 0.
std::vector<std::string> MatchListe(CAdresseTable& table, std::uint32_t& ersterRecord);
// The number after the last tab of an entry; 0 without one.
std::uint32_t RecordNachTab(std::string_view entry);

}  // namespace kestrel
