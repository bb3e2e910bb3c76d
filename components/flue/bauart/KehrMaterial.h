#pragma once
// The material codes of a chimney-sweep register and the construction types
// they stand for. Transfer files of sweep programs name the material of a
// connecting piece or chimney by these texts; the wall then takes the
// construction type (a BEZEICHNUN of BAUART) of the matching code.

#include <string_view>

namespace kestrel {

// The construction type of a material code; empty when the code is not in the
// register's list (the whole text must match, letter case included) or when
// the register has no construction type for it. The caller then takes its
// default construction type.
std::string_view KehrMaterialBauart(std::string_view material);

}  // namespace kestrel
