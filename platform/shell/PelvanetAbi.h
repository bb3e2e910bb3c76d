#pragma once
// The entries of the web-interface library "_Pelvanet.dll" ("_Pelvanet.so"
// here), as the program calls them. The library's own memory blocks of old
// become this buffer contract:
//
// - Every text argument is a zero-terminated Windows-1252 text, owned by the
//   program and valid for the call only.
// - GetProjektDaten: the library stores in *data a zero-terminated
//   Windows-1252 text that it allocated with the C library's malloc(), or
//   null for "no answer". The block then belongs to the program, which reads
//   it up to its first zero byte and releases it with free().
// - WriteBerechnug: the serialised project as size bytes, owned by the
//   program and valid for the call only; the library copies what it keeps.
// - WriteErgebnis: answers 0 to stop the sending of further lines.
// - StoppDAO: called once before the library is unloaded.
// Entries that the library does not export are skipped, as the program did.

#include <cstddef>

extern "C" {
using PelvanetGetProjektDaten = void(const char* projectId, char** data);
using PelvanetWriteErgebnis = int(const char* projectId, const char* code, const char* text, const char* label,
                                  const char* value, int flag);
using PelvanetWriteBerechnug = void(const char* projectId, const unsigned char* data, std::size_t size);
using PelvanetStoppDAO = void();
}
