#pragma once
// One line of a value listing or print table.
//
// Components, the basic data, the outlet and the rooms list their values as
// lines of eight text columns and a kind; the print module and the listings
// turn them into table rows. Producers append a line with AddAusgabeZeile and
// fill the columns afterwards. Column 8 holds the position key "%02d.%d.%d"
// (group number, component number, sub-number); its first two characters
// are the group key, and the first line of a group is its heading.

#include "platform/archive/Object.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {

class CAusgabeZeile : public archive::CObject {
public:
    // Column indices (the columns 1 to 8 of the line).
    static constexpr int kBezeichnung = 0;  // label, info text or group heading
    static constexpr int kWert1 = 1;        // first of the five value columns
    static constexpr int kWertAnzahl = 5;
    static constexpr int kEinheit = 6;      // unit
    static constexpr int kNummer = 7;       // position key "%02d.%d.%d"
    static constexpr int kSpalten = 8;

    // Line kinds.
    static constexpr int kWertZeile = 0;        // label, values, unit
    static constexpr int kInfoZeile = 1;        // information row with two texts
    static constexpr int kUnterUeberschrift = 2;
    static constexpr int kInfoZeile2 = 3;
    static constexpr int kLeerZeile = 4;

    CAusgabeZeile() = default;

    std::array<std::string, kSpalten> m_Spalte;
    int m_nArt = kWertZeile;
};

// The line array of a listing; it owns its lines.
using AusgabeZeilen = std::vector<std::unique_ptr<CAusgabeZeile>>;

// Appends a new line with the position key of the three numbers and the kind;
// returns it for the caller to fill (it stays valid while the array holds it).
CAusgabeZeile& AddAusgabeZeile(AusgabeZeilen& lines, int group, int number, int subNumber, int kind);

// Writes value into the value column that counter names (0 to 4, the columns
// 2 to 6) with "%.4f"; a counter above 4 writes nothing. The counter is
// incremented in every case.
void SetAusgabeWert(CAusgabeZeile& line, int& counter, double value);

}  // namespace kestrel
