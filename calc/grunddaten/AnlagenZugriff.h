#pragma once
// What the calculation core reads of the document and of its system structure.
//
// Both live in the document layer above this one. The document answers the
// keyed query with a pointer to its framework object (key 37 the document,
// key 51 the system structure `CAufBauE`); each implements the small
// interface below, and the calculation core reaches it with a cross-cast, so
// it needs no header of the layers above. Tests register a fake document
// whose objects implement the interfaces.

#include "platform/archive/Object.h"

#include <cstdint>

namespace kestrel {

class CGrunddaten;

// The values of the system structure that the basic data and the section
// states read.
class IAufBauEWerte {
public:
    virtual ~IAufBauEWerte() = default;
    // Second "Betriebsweise" choice (control 1667) is 1 "feucht".
    virtual bool IsFeuchtbetrieb() const = 0;
    // The structure has a secondary-air device (control 1017 non-zero).
    virtual bool HatNebenluft() const = 0;
    // The arrangement value (preset key "Anordnung").
    virtual int GetAnordnung() const = 0;
    // The basic data the structure holds; null when it holds none.
    virtual CGrunddaten* GetGrunddaten() const { return nullptr; }
    // "Hosenstueck": 0 no trouser piece, 1 among the connecting pieces, 2 in
    // the vertical section.
    virtual int GetHosenstueck() const { return 0; }
    // "ArtWrz": 0 conventional heat generator, 1 open fireplace, 2 exhaust-air
    // system, 3 other heat generators; also the fuel group of the fuel cache.
    virtual int GetArtWrz() const { return 0; }
    // "Zuluft" is 1: the combustion air does not come from the room (air-flue system).
    virtual bool IsZuluftRaumunabhaengig() const { return false; }
    // "Nebenluft-Ort": position 0 to 6 of the secondary-air device.
    virtual int GetNebenluftOrt() const { return 0; }
    // "Waermetauscher": 0 none, 1 in the connecting piece, 2 in the vertical section.
    virtual int GetWaermetauscher() const { return 0; }
    // The structure code ("SchachtCode") of the system, 0 without one.
    virtual std::uint32_t GetSchachtCode() const { return 0; }
};

// The values and operations of the document that the basic data use.
class IKestrelDocWerte {
public:
    virtual ~IKestrelDocWerte() = default;
    // CKestrelDoc::SetModifiedFlag.
    virtual void SetModifiedFlag(bool modified) = 0;
    // Altitudes of the project data in m, -99 when none is known: the place of
    // the system's site ("Standort der Anlage") and of the calculation's
    // recipient ("Berechnungsempfänger").
    virtual double GetStandortHoehe() const = 0;
    virtual double GetEmpfaengerHoehe() const = 0;
};

// The structure of the active document, or null (no document, or an object
// that does not implement the interface).
const IAufBauEWerte* AktiveAufBauE();
// The active document, or null.
IKestrelDocWerte* AktivesDokument();

}  // namespace kestrel
