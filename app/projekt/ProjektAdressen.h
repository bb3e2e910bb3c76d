#pragma once
// The project page's outside libraries, without a window: the address
// database of the trade edition ("_Tamo.dll", found through "TamoHANDEL.INI")
// fetches an address into the recipient or the site and stores the
// recipient; the district-sweep search ("BSMSearch.dll" in the program
// folder) fills the responsible district chimney sweep. Each library is
// loaded for one call and freed after it. The address key is the project's
// customer number, the library's second address text its match code.

#include "app/projekt/Projekt.h"

#include <filesystem>
#include <string>

namespace kestrel {

class CPlzOrtTable;

class CProjektAdressen {
public:
    enum class Geholt { kNichts, kEmpfaenger, kStandort };

    // The page's project (not owned); the libraries are looked for from
    // programFolder (empty: the program folder).
    explicit CProjektAdressen(CProjekt& projekt, std::filesystem::path programFolder = {});

    // The address library's folder: "Datenbank"/"Root" of "TamoHANDEL.INI"
    // (any letter case) in the program folder; empty or relative counts from
    // the program folder.
    std::filesystem::path AdressOrdner() const;

    // "Datenban&k": "GetAdresse" with the project's key; a mode of "0" takes
    // the address as the recipient, another number as the site, each with
    // the altitude of its place; "-1" (cancelled) or a mode that is no number
    // change nothing. Without the library or its entry the message
    // "Kann Adressdatenbank nicht initalisieren !" and nothing else.
    Geholt Holen(CPlzOrtTable* orte);
    // "In Datenb." of the recipient: "SetAdresse" with the recipient; the key
    // it returns becomes the project's. False (with the message) without the
    // library or its entry.
    bool Speichern();

    // The district-sweep search lies in the program folder.
    bool BsmVorhanden() const;
    // "Suchen": the site's postcode, place and street when its postcode and
    // street are filled, else the recipient's; the answer becomes the
    // district-sweep text. False (silently) without the library or its entry.
    bool BsmSuchen();

private:
    CProjekt& m_Projekt;
    std::filesystem::path m_ProgramFolder;
};

}  // namespace kestrel
