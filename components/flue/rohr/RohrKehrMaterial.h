#pragma once
// The wall of a pipe section from a chimney-sweep material code.

#include <string_view>

namespace kestrel {

class CRohr;

// The wall of a section from a material code: wall thickness and roughness
// values become proposals, wall layer 1 and the three roughness values come
// from the code's construction type (else from the default type for
// overpressure), and the thermal resistance from the wall layers.
void UebernehmeKehrMaterial(CRohr& section, std::string_view material);

}  // namespace kestrel
