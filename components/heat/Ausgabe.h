#pragma once
// Lines of the listings that the heat-side components write alike: a value
// line, a sub-heading, and the table of a component's single resistances.

#include "calc/ausgabe/AusgabeZeile.h"
#include "calc/zeta/Zeta.h"
#include "platform/archive/Archive.h"

#include <initializer_list>
#include <string_view>

namespace kestrel {

// The position of the lines of one component in a listing.
struct AusgabeOrt {
    AusgabeZeilen& lines;
    int group;
    int number;
    int subNumber;
    CAusgabeZeile& Add(int kind) const { return AddAusgabeZeile(lines, group, number, subNumber, kind); }
};

// Label (string id), the values in the value columns, the unit.
void AddWertZeile(const AusgabeOrt& ort, unsigned label, std::initializer_list<double> values, std::string_view unit);
// A sub-heading: the label's text followed by suffix.
void AddUeberschrift(const AusgabeOrt& ort, unsigned label, std::string_view suffix);
// "EINZELWIDERSTANDSZAHLEN" once, then name, count, angle (where withAngle
// says so) and zeta of every resistance in use.
void AddEinzelwiderstaende(const AusgabeOrt& ort, const CZeta& zeta, bool (*inUse)(const ZetaEntry&),
                           bool (*withAngle)(const ZetaEntry&));

// A plain 32-bit int or a double of a record, in either direction.
void ArchivInt(archive::CArchive& ar, int& value);
void ArchivDouble(archive::CArchive& ar, double& value);

// Loading goes into a copy that the object takes only when the whole record
// was read, so that a damaged file leaves the object as it was.
template <class T, class Fields>
void SerializeUeberKopie(T& self, archive::CArchive& ar, Fields fields) {
    if (ar.IsStoring()) {
        fields(self);
        return;
    }
    T loaded;
    loaded.CopyFrom(self);
    fields(loaded);
    self.CopyFrom(loaded);
}

}  // namespace kestrel
