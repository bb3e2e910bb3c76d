#pragma once
// One cross-section of a chimney system as a line of the list 2026 and as
// the numbers of a QUERSCHN record: the inner part, optionally followed by
// the shaft part in parentheses, e.g. "0.200 x 0.300 * 0.0050(0.400)".
// Pure functions: no table, no widget.

#include <string>
#include <string_view>

namespace kestrel {

// The numbers of a QUERSCHN record; an absent number is 0.
struct QuerschnittMasse {
    double weite1 = 0.0, weite2 = 0.0, wa = 0.0;    // inner part
    double w1S = 0.0, w2S = 0.0, waS = 0.0;         // shaft part
    bool operator==(const QuerschnittMasse&) const = default;
};

// Shapes: 0 round, 1 square, 2 rectangular, 3 oval; -1 none.
bool HatZweiteWeite(int form);
// The line of a stored record: "%.3f" for the dimensions, " x " before the
// second one of shapes 2 and 3, " * %.4f" for a wall thickness above 0, and
// the shaft part in parentheses when W1_S is not 0.
std::string QuerschnittZeileVon(const QuerschnittMasse& m, int form, int formSchacht);
// The numbers of a line. With a shaft part, a missing inner wall thickness
// is the inner shell's and a missing shaft wall thickness the third layer's.
QuerschnittMasse ParseQuerschnittZeile(std::string_view line, double innenschale, double dritteSchicht);
// The code the entry dialog of one size is opened with: "R*", "Q*", "O*",
// "*" for no shape; the "*" asks for the wall thickness as well.
std::string FormCode(int form);

}  // namespace kestrel
