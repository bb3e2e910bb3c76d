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

// Destroys and removes the elements start .. start + count - 1 of an array
// (of owned objects or of values); indexes outside the array are ignored.
template <class Array>
void RemoveAndDeleteAt(Array& array, int start, int count) {
    const long size = static_cast<long>(array.size());
    const long first = start < 0 ? 0 : start;
    const long last = static_cast<long>(start) + count < size ? static_cast<long>(start) + count : size;
    if (first >= last) return;
    array.erase(array.begin() + first, array.begin() + last);
}

}  // namespace kestrel
