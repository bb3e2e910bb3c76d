#pragma once
// The printout's variables of a document, group by group in the order the
// job declares them: header (user, project, system), sections, and for
// single occupancy the results, the secondary-air device and the first heat
// generator; then the closing variables after the table fields. Names and
// engine types are the vocabulary the existing layouts use.
//
// A document without a heat generator declares the variables of the first
// heat generator empty ("-" where a missing text reads "-").

#include "output/texte/DruckVariablen.h"

namespace kestrel {

class CKestrelDoc;
class IDruckJob;

// The document's project data that the placeholders read.
DruckProjekt DruckProjektVon(const CKestrelDoc& doc);

void DefineKopfVariablen(IDruckJob& job, CKestrelDoc& doc);
void DefineAbschnittVariablen(IDruckJob& job, CKestrelDoc& doc);
// Only for a calculated document.
void DefineErgebnisVariablen(CKestrelDoc& doc, IDruckJob& job);
void DefineNlvVariablen(CKestrelDoc& doc, IDruckJob& job);
void DefineWrzVariablen(CKestrelDoc& doc, IDruckJob& job);
void DefineSchlussVariablen(IDruckJob& job);

// The single-occupancy verdict the printout shows as "FunktionOK": every
// case holds its conditions (the cold cases their own); false without results.
bool IsFunktionErfuellt(CKestrelDoc& doc);

}  // namespace kestrel
