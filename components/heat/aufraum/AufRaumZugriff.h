#pragma once
// What the heat-generator side reads of an installation room.
//
// The installation room supplies the combustion air of the heat generators
// that stand in it; its supply-air requirement enters the draught balance.
// The secondary-air device needs it when it mixes room air into the flue gas.
// The room implements this interface; the document links each device to its
// room (not owned).

#include "components/flue/AbgasZustand.h"

namespace kestrel {

class IAufBauEWerte;

class IAufRaumZuluft {
public:
    virtual ~IAufRaumZuluft() = default;
    // The kind of the room's air supply: 0 boiler room with an opening, 1
    // connected rooms, 2 pressure given by hand, 3 combustion-air duct (its
    // loss is computed from the flows of the state).
    virtual int GetZuluftArt() const = 0;
    // The room's required supply-air pressure for the state (Pa).
    virtual double CalcPl(const AbgasZustand& state, const IAufBauEWerte* structure) = 0;
};

}  // namespace kestrel
