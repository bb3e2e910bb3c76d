#pragma once
// What a pipe section asks of the chimney head while it iterates its
// temperatures: the thermal resistance of the head's additional insulation,
// which the section adds to its wall for the inner-wall temperature at the
// outlet.
//
// The flue-gas state carries the head as a CSKopf pointer; the head class
// implements IKopfZuschlag and registers the conversion from its pointer once
// (SetKopfZuschlagZugriff), so that the sections need no header of the head.
// Without a registered conversion a section finds no head and adds nothing.

namespace kestrel {

class CSKopf;

class IKopfZuschlag {
public:
    virtual ~IKopfZuschlag() = default;
    // The head's current additional resistance (m2K/W) for a section with
    // inner and outer hydraulic diameter dh, dha (m), outlet temperature tAus
    // (degC), outer heat-transfer coefficient alphaA (23 outdoors, 8 inside),
    // wall resistance wdw (m2K/W) and inner coefficient alphaI. A head whose
    // insulation is given by its layers first recomputes it from them.
    virtual double BestimmeZuschlag(double dh, double dha, double tAus, double alphaA, double wdw,
                                    double alphaI) = 0;
};

using KopfZuschlagZugriff = IKopfZuschlag* (*)(CSKopf* head);

// Registers the conversion (null removes it).
void SetKopfZuschlagZugriff(KopfZuschlagZugriff zugriff) noexcept;
// The head's interface, null for a null head or without a conversion.
IKopfZuschlag* KopfZuschlag(CSKopf* head);

}  // namespace kestrel
