#pragma once
// The data capture of the heat-generator page: a manufacturer's data sheet
// as text ("Feuerstätte" on the first line, then label TAB value lines) read
// label by label into a heat generator, and a text file holding many such
// blocks split into them.

#include <string>
#include <string_view>
#include <vector>

namespace kestrel {
class CWaerme;
class CWDouble;
}  // namespace kestrel

namespace kestrel::ui {

// The text behind the first separator; the whole text without one.
std::string TextAfterSeparator(std::string_view text, char separator);
// Manufacturer and type of a "Hersteller" value: the longest run of leading
// words that HERSTELL holds exactly, or that section "Hersteller" of
// Zuordnung.dat maps, is the manufacturer and the rest the type; else the
// first word and the others, each followed by a blank.
void SplitHerstellerTyp(std::string_view text, std::string& hersteller, std::string& typ);
// A number and an optional unit word into the item: the unit is set, then the
// number entered in it ("Mcal/h" as kcal/h times 1000); state 0 after.
void ReadValueWithUnit(std::string_view text, CWDouble& item);
// A full-load value, optionally a TAB and a part-load value.
void ReadValuePair(std::string_view text, CWDouble& voll, CWDouble& teil);
// One block into the heat generator; false (and nothing changed that
// matters) when its first line is not "Feuerstätte". The lines end at LF,
// a CR before it is dropped.
bool ParseDatenblatt(std::string_view utf8, CWaerme& waerme);
// The blocks of a file's bytes (Windows-1252), as UTF-8, each starting with
// its "Feuerstätte" line; text before the first such line is no block.
std::vector<std::string> SplitDatenblaetter(std::string_view bytes);

}  // namespace kestrel::ui
