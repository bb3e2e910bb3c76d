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

// The user data and the master tables are taken from the program folder.
bool ProgramFolderMode();
void SetProgramFolderMode(bool on);

// All of the above back to their start values (tests).
void ResetProcessValues();

}  // namespace kestrel
