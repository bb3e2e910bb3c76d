#pragma once
// The table loop that turns output lines into rows of the printout: the
// first line of each group (same two leading characters of the position
// text) sets the heading fields, the others become rows by their kind.
// Fields not set by a kind keep what they last received, so a layout picks
// its columns by "InfoFlag".

#include "calc/ausgabe/AusgabeZeile.h"
#include "output/texte/DruckJob.h"

#include <functional>

namespace kestrel {

enum class DruckTabelle { kHaupt, kRaumLuft, kSauger };

// The table fields in declaration order, each with its own name as sample.
void DefineTabellenFelder(IDruckJob& job, bool mitBemerkung);
// One table. A row that does not fit is printed once more after the page
// break (the room-air and fan tables then set "RaumLuftSeite1" to 1), and not
// a third time.
void PrintTabelle(IDruckJob& job, const AusgabeZeilen& lines, DruckTabelle table);

// Appends a listing to the lines with the group counter.
using AusgabeErzeuger = std::function<void(AusgabeZeilen& lines, int& counter)>;
// The room-air table: its variables, a new page, the lines of the listing
// replacing the array's, the loop. The caller calls it only when the
// combustion-air composite holds rooms.
void PrintRaumLuft(IDruckJob& job, AusgabeZeilen& lines, const AusgabeErzeuger& raumListe);
// The fan table likewise, when the system has a fan.
void PrintSauger(IDruckJob& job, AusgabeZeilen& lines, const AusgabeErzeuger& datenblatt);

}  // namespace kestrel
