#pragma once
// What the document reads of the components in its arrays.
//
// The arrays hold the modules of the flue-gas path (CModul); the keyed query
// and the calculation helpers read a few values of each kind beyond what
// CModul offers. The real components (CSKopf, CRohr, CWaerme) are read
// directly; a module that answers one of the interfaces below (a stand-in of
// a test) is read through it; any other contributes nothing and the key
// answers its default.

#include <optional>

namespace kestrel {

class CErgebnisListe;
class CModul;

// The steps of the multiple-occupancy variants the head keeps.
namespace KopfFall {
inline constexpr int kVolllastAlle = 0;
inline constexpr int kTeillastAlle = 1;
inline constexpr int kVolllastEinzel = 2;  // the step of the first single case
inline constexpr int kTeillastEinzel = 3;
inline constexpr int kMaxUnterdruckVL = 4;
inline constexpr int kMaxUnterdruckTL = 5;
inline constexpr int kTemperatur = 6;
inline constexpr int kAnzahl = 7;
}  // namespace KopfFall

// The chimney head (CSKopf), the root of the module tree, as the document's
// calculation helpers and keys read it.
class IDocKopf {
public:
    virtual ~IDocKopf() = default;
    // The result records (one per step) and the multiple-occupancy result.
    virtual CErgebnisListe& GetErgebnisse() = 0;
    // The additional-insulation kind (control 4711): 0 none, 1 in the open
    // (a), 2 in the open and in the cold area (b), 3 cladding.
    virtual int GetDaemmungsArt() const = 0;
    // The step of a variant (KopfFall), -1 when it did not run.
    virtual int GetFallSchritt(int fall) const = 0;
};

// A chimney section (CSchorn) or a connecting piece (CVerb). Lengths in m.
class IDocRohr {
public:
    virtual ~IDocRohr() = default;
    virtual double GetGestreckteLaenge() const = 0;   // developed length L
    virtual double GetWirksameHoehe() const = 0;      // effective height H
    virtual double GetLaengeUeberSchacht() const = 0; // developed length above the shaft
    virtual double GetLaengeImFreien() const = 0;     // developed length in the open
    virtual double GetLaengeKaltbereich() const = 0;  // developed length in the cold zone
    // Connecting piece: the flue-damper kind (0 none, 3 thermal, 4) and its second value.
    virtual int GetAbgasklappe() const = 0;
    virtual double GetAbgasklappeWert2() const = 0;
};

// What the keys read of a pipe section (m).
struct DocRohrWerte {
    double laenge = 0.0;        // developed length L
    double hoehe = 0.0;         // effective height H
    double ueberSchacht = 0.0;  // developed length above the shaft
    double imFreien = 0.0;      // developed length in the open
    double kalt = 0.0;          // developed length in the cold zone
    int klappe = 0;             // flue-damper kind
    double klappeWert2 = 0.0;   // its second (closed) value
};
// The values of a CRohr or of an IDocRohr; nothing for another module.
std::optional<DocRohrWerte> LeseRohrWerte(const CModul* module);

// A heat generator (CWaerme).
class IDocWaerme {
public:
    virtual ~IDocWaerme() = default;
    // Its row of the fuel cache.
    virtual int GetBrennstoffIndex() const = 0;
};

}  // namespace kestrel
