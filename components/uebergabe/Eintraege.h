#pragma once
// Small pieces the transfer imports share: the inner geometry of a section
// from its entries and the adding of fittings to a resistance list.

namespace kestrel {
class CRohr;
class CZeta;
}  // namespace kestrel

namespace kestrel::uebergabe {

// Area, circumference, hydraulic and outer values of the inner pipe from its
// shape, diameter, widths and wall thickness (the diameter item then holds the
// hydraulic diameter).
void InnenGeometrie(CRohr& section);

// count fittings of a type and angle into the first free user entry, as a
// plain entry whose coefficient follows from type and angle; the entry index,
// or -1 when the count is not above 0 or no entry is free.
int NeuerEintrag(CZeta& zeta, int type, double angle, int count);

// count fittings from the catalogue group when it offers the type, else as a
// plain entry, so that no bend of a transfer file is lost; the entry index or -1.
int AddBogen(CZeta& zeta, int type, double angle, int count, int groupMask);

}  // namespace kestrel::uebergabe
