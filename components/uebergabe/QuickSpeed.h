#pragma once
// Quick set-up of a transfer load. A transfer file holds one set of
// components; its connecting piece and chimney section are not taken over as
// they are: the document's first connecting piece and first chimney section
// are set up from them with default construction types, the chimney's wall
// by its system type from profile section "QuickSpeed" (system numbers SYSNR
// of BAUART), and an estimated shaft where the section has an air routing.
//
// A system number that BAUART does not hold loads nothing: the layer stays as
// it was (the seek of the table is tested), and the set-up reports it.

#include <vector>

namespace kestrel {

class CRohr;
class CSchorn;

// The system number of a system type (1 to 20) from "QuickSpeed"/"Sys1" ..
// "Sys18"; 0 for the types 10 and 16 and any other value.
int QuickSpeedSystemNummer(int systemTyp);
// The shaft of a section with air routing: "Sys19" (default 16), and the
// material of the insulation layer of the system types 14 and 15: "Sys20"
// (default 36).
int QuickSpeedSchachtNummer();
int QuickSpeedDaemmMaterial();

// The side of the square shaft of a chimney section: the square of 2.5 times
// the inner area, to 1 mm.
double SchachtSeiteQuadrat(double innenFlaeche);
// The diameter of the round shaft of a connecting piece: the circle whose
// circumference equals the perimeter of that square, 4 sqrt(2.5 A) / pi, to 1 mm.
double SchachtDurchmesserRund(double innenFlaeche);

// Sets up the chimney section (the document's first) from the loaded one by
// the source's system type and validates it (status 1 or 2). Returns the
// system numbers that BAUART did not hold (their layers kept what they had).
std::vector<int> QuickSpeedSystem(CSchorn& schorn, const CSchorn& quelle);

// Sets up the connecting piece (the document's first) from the loaded one
// with its default construction types and validates it (status 1 or 2).
void InitFrom(CRohr& verb, const CRohr& quelle);

}  // namespace kestrel
