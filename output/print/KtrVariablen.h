#pragma once
// The variables the shipped layouts read: the user's and the project's
// header lines, the chimney and connecting-piece lines and the results of a
// single-occupancy calculation, declared through the job interface.

#include "output/texte/DruckJob.h"
#include "output/texte/DruckVariablen.h"

namespace kestrel {
class CKestrelDoc;
}

namespace kestrel::druck {

DruckProjekt ProjektVon(const CKestrelDoc& doc);
void KopfVariablen(IDruckJob& job, const CKestrelDoc& doc);
void AbschnittVariablen(IDruckJob& job, const CKestrelDoc& doc);
// "FunktionOK" and the head's result pairs; nothing before a calculation.
void ErgebnisVariablen(IDruckJob& job, const CKestrelDoc& doc);

}  // namespace kestrel::druck
