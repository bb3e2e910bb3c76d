#pragma once
// A connection or opening of a heat-side component: its shape and
// dimensions as value items, with area, circumference and the hydraulic
// diameter (which replaces the diameter item once computed).

#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "platform/archive/Archive.h"

#include <string>
#include <vector>

namespace kestrel {

struct CAnschluss {
    CWShort m_Form;        // 0 round, 1 square, 2 rectangular, 3 oval
    CWDouble m_dD;         // diameter; the hydraulic diameter after Berechne
    CWDouble m_dW1;        // clear width 1
    CWDouble m_dW2;        // clear width 2
    CWDouble m_dFlaeche;   // m2
    CWDouble m_dUmfang;    // m

    // Area, circumference and hydraulic diameter; a square takes its side
    // from the diameter item (squareOnDiameter) or from clear width 1.
    void Berechne(bool squareOnDiameter);
    // The items the shape uses, in the order of their range checks: round
    // the diameter, square the diameter or clear width 1, rectangular both
    // clear widths, oval none.
    std::vector<CWerte*> Pruefwerte(bool squareOnDiameter);
    void Serialize(archive::CArchive& ar);
    void CopyFrom(const CAnschluss& other);
    bool IsEqual(const CAnschluss& other) const;
};

// "rund", "quadratisch", "rechteckig", "oval" (strings 196 to 199).
std::string FormName(int shape);

}  // namespace kestrel
