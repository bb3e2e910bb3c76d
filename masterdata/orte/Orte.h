#pragma once
// The rules of the locations table PLZORT as its two dialogs use them:
// browsing and maintaining the places one by one (COrte, dialog 1541) and
// the incremental search by first letter or digit (COrteSuche, dialog 1542).
// They work on the current record of the table object; no widget here.

#include "masterdata/blaettern/Blaettern.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CPlzOrtTable;

// The given locations table, else the open database's.
CPlzOrtTable* OrtTabelle(CPlzOrtTable* table);

// The altitude that stands for "no known altitude".
inline constexpr long kKeineHoehe = -99;

// What dialog 1541 shows: postcode, place, country and the altitude as text.
struct OrtFelder {
    std::string plz, ort, land, hoehe;
    bool operator==(const OrtFelder&) const = default;
};

class COrte : public CSatzBlaettern {
public:
    // Without a table (or with one not open) every command does nothing.
    explicit COrte(CPlzOrtTable* table);

    // The first record, shown.
    void Init();
    // The current record into the fields; the hint 1556 while GEOH is -99.
    void Zeigen() override;
    // "Akt&uall": the fields into the current record, entered by hand, flushed.
    bool Speichern();
    // "&Neu": the fields as an additional location; 187 when no record can be appended.
    bool Neu();
    // "&Lösch": without a question; then the first record.
    void Loeschen();

    // The altitude of a typed text: its leading whole number; -99 (unknown)
    // for a text that does not begin with one, so that no made-up 0 m
    // reaches the calculation.
    static long HoeheAusText(std::string_view text);

    OrtFelder m_Felder;
    bool m_bHinweis = false;

private:
    CPlzOrtTable* m_pTable;
};

class COrteSuche {
public:
    enum Sortierung { kPostleitzahlen = 0, kOrtsnamen = 1 };

    explicit COrteSuche(CPlzOrtTable* table);

    // The typed text, upper-cased: true when its first character is a new
    // key letter, so that the list must be filled anew. Empty text: false.
    bool NeuerKeyBuchstabe(std::string_view text);
    // The entries of every place whose name (or postcode) begins with the key
    // letter, in the list's order; the PLZ tag is selected again afterwards.
    std::vector<std::string> Eintraege();
    // A list entry: "%s %s" + 29 blanks + "%ld", the place cut to 40 and
    // padded to 50 characters, the postcode cut and padded to 10, in the
    // order of the sorting.
    std::string Eintrag() const;
    // The number after the last blank of an entry; 0 without one.
    static std::uint32_t RecordOf(std::string_view entry);
    // A selection (none: null): the chosen record number; true when the
    // hint 1552 is to be shown (altitude check on, the place without altitude).
    bool Auswahl(const std::string* entry);

    int m_nSortierung = kOrtsnamen;
    std::string m_strKey;
    std::uint32_t m_nRecord = 0;
    bool m_bHoehePruefen = false;

private:
    CPlzOrtTable* m_pTable;
};

}  // namespace kestrel
