#pragma once
// What the document reads of the components in its arrays.
//
// The arrays hold the modules of the flue-gas path (CModul); the keyed query
// reads a few values of each kind beyond what CModul offers. Until the pipe
// sections and heat generators implement these interfaces themselves (or the
// document reads their members directly), a component that does not answer
// one contributes nothing and the key answers its default.

namespace kestrel {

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

// A heat generator (CWaerme).
class IDocWaerme {
public:
    virtual ~IDocWaerme() = default;
    // Its row of the fuel cache.
    virtual int GetBrennstoffIndex() const = 0;
};

}  // namespace kestrel
