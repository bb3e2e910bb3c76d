#pragma once
// The entries of the trade edition's address library "_Tamo.dll" and of the
// district-sweep search "BSMSearch.dll" ("_Tamo.so", "BSMSearch.so" here),
// as the project page calls them:
//
// - GetAdresse and SetAdresse take 15 text buffers of kAdressPuffer bytes
//   each (room for 255 characters and a terminating zero), Windows-1252,
//   owned by the program and valid for the call only. The library may write
//   into every buffer, within its size; the program reads a buffer back up to
//   its first zero and never beyond its last character, so a buffer left
//   without a terminating zero gives 255 characters. Their return value is
//   not used.
// - GetAdresseBSM takes postcode, place and street (buffers of kAdressPuffer
//   bytes) and the answer buffer of kBsmPuffer bytes (1024 characters and a
//   terminating zero), read back in the same way.
// The old libraries' standard calling convention has no counterpart here:
// this system has one C calling convention.

#include <cstddef>

inline constexpr std::size_t kAdressPuffer = 256;
inline constexpr std::size_t kAdressPufferAnzahl = 15;
inline constexpr std::size_t kBsmPuffer = 1025;

extern "C" {
using TamoAdresse = void(char* modus, char* schluessel, char* frei, char* text2, char* name1, char* name2,
                         char* strasse, char* plz, char* ort, char* telefon, char* fax, char* handy, char* email,
                         char* internet, char* ansprech);
using BsmGetAdresseBSM = void(char* plz, char* ort, char* strasse, char* text);
}
