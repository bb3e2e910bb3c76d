#pragma once
// The metadata of a section's value items (control, hint, commands, kind,
// units, state, range text and limits) for a chimney section or, with
// verbindung set, for a connecting piece.

#include "components/flue/schorn/AbschnittUmfeld.h"

namespace kestrel {

class CRohr;

void SetzeAbschnittAttribute(CRohr& section, const AbschnittGrenzen& limits, bool verbindung);

}  // namespace kestrel
