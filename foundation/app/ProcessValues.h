#pragma once
// Process-wide values of the running program that model code reads directly.
//
// They belong to the application and the open project (the project file
// stores the input-limit mode and the calculation type), but value items,
// checks and the calculation read them at every turn, so they live here as
// plain values; the application sets them at start-up and when a project is
// loaded. Everything runs on the user-interface thread: no locking.

#include <string>

namespace kestrel {

// 1 while the shown results belong to the current input. Cleared by any edit
// that changes a value; value items of state 3 show a lone "*" while it is 0.
int CalculatedFlag();
void SetCalculatedFlag(int calculated);

// The project's "Eingabegrenzen".
enum InputLimit : int {
    kInputLimitStandard = 0,   // "Standard"
    kInputLimitErweitert = 1,  // "Erweitert": limits widened by a factor of 10
    kInputLimitKeine = 2,      // "Keine Eingabegrenzen": no range checks
};
int InputLimitMode();
void SetInputLimitMode(int mode);

// 1 while the project's "Berechnungsart" is the restrictive one.
int RestrictiveCalcFlag();
void SetRestrictiveCalcFlag(int restrictive);

// Version of the project archive being read; kCurrentFileVersion while writing.
inline constexpr int kCurrentFileVersion = 118;
int FileVersion();
void SetFileVersion(int version);

// The decimal separator numbers are shown and entered with (default ".").
// Only its first character counts; a separator that is not a single ASCII
// character is taken as ".", so that replacing it never breaks UTF-8 text.
const std::string& DecimalSeparator();
char DecimalSeparatorChar();
void SetDecimalSeparator(std::string separator);
// The separator of the user's locale (LC_NUMERIC from the environment), "."
// when the locale is unknown. The application reads it once at start-up.
std::string SystemDecimalSeparator();

// "Global"/"EN13384A3": the 2012 revision of EN 13384 is applied.
bool EN13384A3();
void SetEN13384A3(bool on);

// The heat balance of the segmented air-gap calculation of a concentric
// section: true variant A (fixed point), false variant B (secant). Every new
// pipe section sets it from "Global"/"RSVariante" (default 1); the document
// sets it through its key 89.
bool SegmentWaermebilanzA();
void SetSegmentWaermebilanzA(bool on);

// The user data and the master tables are taken from the program folder.
bool ProgramFolderMode();
void SetProgramFolderMode(bool on);

// The case code and step of the calculation driver, set before each walk of
// the module tree and read by every module of that walk. Both are 16-bit
// values; the step is read signed, so the stored 0xFFFF is the preparatory
// step -1. Case codes: 1, 65, 129, 2, 130, 9, 137, 10, 138.
int CurrentCaseCode();
void SetCurrentCaseCode(int caseCode);
int CurrentStep();
void SetCurrentStep(int step);

// The number of occupancies and the largest number of heat generators per
// occupancy of a multiple-occupancy system. The structure keeps them in its
// archive and sets them when it is built or loaded; the result tables of
// multiple occupancy take their sizes from them. Start value 5 each.
int OccupancyCount();
void SetOccupancyCount(int count);
int HeatGeneratorsPerOccupancy();
void SetHeatGeneratorsPerOccupancy(int count);

// The first name line of the user data ("Anwender"/"Name1"), set by the
// application when it reads the user data file; empty until then.
const std::string& AnwenderName1();
void SetAnwenderName1(std::string name);

// All of the above back to their start values (tests).
void ResetProcessValues();

}  // namespace kestrel
