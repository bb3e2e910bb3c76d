#pragma once
// What a pipe section reads of the system structure besides IAufBauEWerte
// (wet operation, basic data, trouser-piece position).
//
// The calculation's queries have defaults (no code digit matches, no
// combined flue-gas/exhaust-air system), so a structure that does not answer
// them calculates as a plain chimney.
//
// Every section keeps a link to the document's structure (document value
// 51); the structure implements this interface beside its other model
// interfaces, and the section reaches it with a cross-cast of that link, so
// this layer needs no header of the document. Tests hand the sections a fake
// structure.

#include <cstdint>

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
    // True when the structure code has the mask's digit at every hexadecimal
    // position where the mask's digit is not 0 (0x1000 separate combustion-air
    // duct, 0x2000 concentric connecting piece with separate duct, 0x3000
    // separate duct horizontal and vertical).
    virtual bool MatchSchachtCode(std::uint32_t mask) const {
        (void)mask;
        return false;
    }
    // "Abgas/Abluft Anlage" is "ja": a combined flue-gas/exhaust-air system.
    virtual bool IsAbgasAbluftAnlage() const { return false; }
    // The exhaust-air entry of an occupancy (row = occupancy - 1); 0 outside.
    virtual int GetBelegAbluft(int row) const {
        (void)row;
        return 0;
    }
};

}  // namespace kestrel
