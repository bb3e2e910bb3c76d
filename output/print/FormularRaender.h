#pragma once
// The page margins that the form dialogs keep in a layout: "xOffset" and
// "yOffset" of its section "[Layout]" in 1/10000 cm.

#include <optional>
#include <string>

namespace kestrel {

struct Raender {
    double oben = 0;   // cm
    double links = 0;  // cm
};

// A layout name without a folder lies in the program folder, as the print finds it.
std::string LayoutPfad(const std::string& name);
// The margins of the layout; nothing when it cannot be read.
std::optional<Raender> LeseRaender(const std::string& project);
// The margins in 1/10000 cm, truncated.
long RandWert(double cm);
// Copies the layout to its backup (the name without its last character)
// and writes it anew with the key lines of "[Layout]" replaced; a line
// without such a key stays as it is, and no line is added. False when a
// file could not be copied, read or written.
bool SchreibeRaender(const std::string& project, const Raender& raender);

}  // namespace kestrel
