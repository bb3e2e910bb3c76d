#pragma once
// Pieces the chimney section's and the connecting piece's sources share:
// the collection of check messages, the diameter of a trouser-piece leg and
// the request of a page. Internal to the section kinds' sources.

#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"

#include <string>
#include <vector>

namespace kestrel {
class CRohr;
class CVerbLuft;
}  // namespace kestrel

namespace kestrel::abschnitt {

// Appends the message of each check and ORs its result.
struct Pruefung {
    std::string text;
    std::vector<int>* ids = nullptr;
    bool fehler = false;

    void Item(CWerte& item);
    // A part with a validation of its own.
    void Teil(CQMTBase& part);
    // A copy of the item carrying the sum, with that maximum (its message is the item's range text).
    void Summe(const CWDouble& item, double sum, double maximum);
    // A wall computed from its layers (thermal resistance group 6) needs
    // layers that give it a resistance: without, the input is incomplete.
    void Wandschichten(const CRohr& r);
};

// √(2·A/π) to 1 mm: the diameter of one leg after a trouser piece of area A.
double HosenDurchmesser(double area);

// Area, circumference and hydraulic diameter of a duct from its own dimensions and shape.
void LuftkanalGeometrie(CVerbLuft& duct);

}  // namespace kestrel::abschnitt
