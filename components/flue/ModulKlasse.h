#pragma once
// A module of the flue-gas path as one of its classes.
//
// The calculation asks for the classes of its sections, heat generators and
// head at every walk, and dynamic_cast searches the whole class hierarchy by
// comparing class names. A module whose exact class is one of the classes
// named (T itself when none is named) casts straight; any other module is
// searched as before, so a class derived further still answers.

#include "components/flue/Modul.h"

#include <type_traits>
#include <typeinfo>

namespace kestrel {

// T may be const, for a const module.
template <class T, class... Exakt, class M>
T* ModulAls(M* module) {
    static_assert(std::is_base_of_v<CModul, T> && (std::is_base_of_v<T, Exakt> && ...));
    if (!module) return nullptr;
    const std::type_info& type = typeid(*module);
    bool exakt = false;
    if constexpr (sizeof...(Exakt) == 0)
        exakt = type == typeid(T);
    else
        exakt = ((type == typeid(Exakt)) || ...);
    return exakt ? static_cast<T*>(module) : dynamic_cast<T*>(module);
}

}  // namespace kestrel
