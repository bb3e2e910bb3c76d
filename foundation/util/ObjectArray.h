#pragma once
// Arrays of owned objects.

#include <memory>
#include <vector>

namespace kestrel {

// Destroys every owned element (null ones are skipped) and empties the array.
template <class T>
void ClearObjectArray(std::vector<std::unique_ptr<T>>& array) {
    array.clear();
}

}  // namespace kestrel
