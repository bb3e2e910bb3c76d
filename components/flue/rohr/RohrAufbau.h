#pragma once
// What a pipe section reads of the system structure besides IAufBauEWerte
// (wet operation, basic data, trouser-piece position).
//
// Every section keeps a link to the document's structure (document value
// 51); the structure implements this interface beside its other model
// interfaces, and the section reaches it with a cross-cast of that link, so
// this layer needs no header of the document. Tests hand the sections a fake
// structure.

namespace kestrel {

class IAufBauERohr {
public:
    virtual ~IAufBauERohr() = default;
    // "Betriebsweise" (control 1666) is not 0: the system works under overpressure.
    virtual bool IsUeberdruck() const = 0;
    // The connecting-piece choice "Verbindungsstück" (control 1009): 0 to 3, -1 none chosen.
    virtual int GetVerbindungsstueck() const = 0;
    // The ring-gap item that follows the trouser-piece position.
    virtual int GetRingspalt() const = 0;
    // The number of occupancies chosen in the structure (1 after construction).
    virtual int GetBelegungen() const = 0;
    // The placement value (control 1669); not 0: the sections preset their
    // open-air zone to their whole length.
    virtual int GetPlatzierung() const = 0;
};

}  // namespace kestrel
