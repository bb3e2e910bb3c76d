#pragma once
// Building room trees of the combustion-air composite for its tests.

#include "components/heat/luftverbund/LuftVerbund.h"

#include <memory>
#include <string>

namespace kestrel::test {

// Appends a connected room as the last child of parent.
inline CLVRaum& AddRoom(CLVRaum& parent, const std::string& name, double volume, int window = 0, int door = 0) {
    auto room = std::make_unique<CLVRaum>(LVKnoten::kRaum, parent.m_nBelegung, name);
    room->m_Volumen.SetValue(volume);
    room->m_FensterArt.SetValue(window);
    room->m_TuerArt.SetValue(door);
    std::unique_ptr<CLVRaum>* slot = &parent.m_pChild;
    while (*slot) slot = &(*slot)->m_pNext;
    *slot = std::move(room);
    return **slot;
}

}  // namespace kestrel::test
