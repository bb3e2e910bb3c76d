// The program's own texts, German, by string id.
// Keep the array sorted by id: one line per text; the build checks the order.

#include "foundation/strings/StringTable.h"

namespace kestrel {
namespace {

constexpr StringEntry kBuiltInStrings[] = {
    {39, "Fehler beim Umrechnen von %0xd nach %0xd !"},
    {40, "F1 = Hilfe"},
    {63, "Durchmesser:\t\t\tWert von %.3f bis %.3f"},
    {90, "(Wert wird vom Programm gesetzt)"},
    {186, "Eingabe fehlerhaft oder unvollständig."},
    {252, "ja"},
    {253, "nein"},
};

constexpr bool sortedAndUnique() {
    for (std::size_t i = 1; i < std::size(kBuiltInStrings); ++i)
        if (kBuiltInStrings[i - 1].id >= kBuiltInStrings[i].id) return false;
    return true;
}
static_assert(sortedAndUnique(), "kBuiltInStrings must be sorted by id, each id once");

}  // namespace

std::span<const StringEntry> BuiltInStrings() { return kBuiltInStrings; }

}  // namespace kestrel
