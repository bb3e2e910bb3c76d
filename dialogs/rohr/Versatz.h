#pragma once
// The offset of a chimney section, worked out without widgets: of the angle
// of the inclined part (alpha, from the vertical, in degrees), its
// horizontal displacement v, its length l and its rise h the user gives two;
// the other two follow, and with them the stretched length L (height given)
// or the effective height H (length given) of the section.

namespace kestrel {

struct Versatz {
    double alpha = 0.0, v = 0.0, l = 0.0, h = 0.0;
    // Given by the user (set) or to be determined (clear).
    bool alphaGegeben = false, vGegeben = false, lGegeben = false, hGegeben = false;
    int modus = 0;  // 0 no offset, 1 height given, 2 length given
    double L = 0.0, H = 0.0;
};

enum class VersatzErgebnis {
    kErmittelt,         // the missing values, L or H are set
    kNichtZweiGegeben,  // not exactly two values are given: nothing changed (string 10395)
    kUnschluessig,      // no consistent offset (string 10397)
};

// Exactly two flags must be set. The two given values decide by the first
// pair of (alpha, v), (alpha, l), (alpha, h), (v, l), (v, h), (l, h) whose
// values are both non-zero; asin and acos give degrees. l, v and h are
// rounded to 1/100 and alpha to 1/10, then L = l + (H - h) (mode 1) or
// H = L + h - l (mode 2). When L <= l or H <= h the values to determine are
// 0 again (alpha too unless given). When there is no pair, or the pair gives
// l or h of 0 or no number at all (v above l, h above l), every value and L
// and H are as they were before.
VersatzErgebnis ErmittleVersatz(Versatz& v);

}  // namespace kestrel
