#pragma once
// What a connecting piece reads of its surroundings.

namespace kestrel {

// What a connecting piece reads of the heat generator upstream of it. The
// heat generator implements it; a connecting piece reaches it with a
// cross-cast of its upstream neighbour.
class IVerbWaerme {
public:
    virtual ~IVerbWaerme() = default;
    // Outlet diameter, its two clear widths and the outer diameter; false
    // (nothing written) unless the heat generator's input is complete.
    virtual bool GetAbmessungen(double* d, double* w1, double* w2, double* dOut) const = 0;
    // The connection diameter the connecting piece proposes (m).
    virtual double GetAnschlussDurchmesser() const = 0;
    // The flue-gas mass flow the cross-section estimate starts from (kg/s).
    virtual double GetAuslegungsWert() const = 0;
    // The value the resistance page of the connecting piece is given.
    virtual double GetWiderstandsSeitenWert() const = 0;
};

}  // namespace kestrel
