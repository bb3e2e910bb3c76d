#pragma once
// The offer program from the menu and the diagnosis program from the start
// dialog: outside programs of their own folders, started without waiting.

#include "platform/ipc/Dde.h"

namespace kestrel {

// Menu "Angebo&t erstellen": "AKTIVATE", then "HOLEDATEN" to a running offer
// program over DDE; when either is not acknowledged the offer program
// "<Quorvel/Pfad>/quorvel" starts with the argument "AUTO" in its folder.
// True when the offer program was reached or started.
bool OnAngebot(ipc::CDDEData& client);

// The diagnosis program "<Drovisk/PrgPfad>/Drovisk" in "Drovisk"/"WorkPfad";
// true when it started (this program then ends), else message 10624.
bool StartDrovisk();

}  // namespace kestrel
