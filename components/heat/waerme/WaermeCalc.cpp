// The heat generator as the leaf of a calculation walk.

#include "components/heat/waerme/Waerme.h"

#include <stdexcept>

namespace kestrel {

AbgasZustand* CWaerme::Calc(AbgasZustand*, int, int, AbgasZustand*, int) {
    // The operating values of a case and the pressure balance at the flue-gas
    // inlet are not part of this library yet. A walk that reaches a heat
    // generator stops here instead of passing on a state without flue gas.
    throw std::logic_error("CWaerme::Calc: die Berechnung der Feuerstätte ist nicht verfügbar");
}

}  // namespace kestrel
