#pragma once
// Texts of the printout's variables that follow rules of their own: the
// remark's placeholders, the recipient lines, the cross-section of a pipe
// section, the secondary-air device's values and the gas supplier's logo.

#include "components/heat/Anschluss.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class CRohr;
class CWDouble;

// The project data the placeholders read.
struct DruckProjekt {
    std::string prjnr;
    std::string anrede;      // the recipient's salutation, "-" for none
    std::string ansprech;    // the contact person
    std::string bearbeiter;  // the editor
};

// "@PRJNR@", "@ANREDE@", "@ANREDENAME@", "@BEGRUESSUNG@", "@BEARBEITER@" in
// this order, each found regardless of case and replaced at its first place
// only; then every carriage return becomes a blank.
void ReplacePlatzhalter(std::string& text, const DruckProjekt& projekt);
// The same for the first three only, as the surface-temperature remark has them.
void ReplaceProjektPlatzhalter(std::string& text, const DruckProjekt& projekt);
// The greeting of "@BEGRUESSUNG@".
std::string Begruessung(const DruckProjekt& projekt);
// "EmpAnsprech": salutation, a blank, the contact person (only the contact
// person when the salutation is "-"), leading blanks removed.
std::string EmpAnsprech(const DruckProjekt& projekt);
// "EmpTelFaxf": "Kundentelefon : " + telephone and "Kundenfax : " + fax as far as given.
std::string EmpTelFaxf(std::string_view telefon, std::string_view fax);

// FormName (the shape names, strings 196 to 199) comes with the connections of the heat generators.
// "%s %s (%s)" or "%s * %s %s (%s)" of the section's dimensions; empty for another shape.
std::string QuerschnittText(const CRohr& rohr);
// A secondary-air device's value: its compact text, "-     " for exactly 0.
std::string NlvWertText(double value);
std::string NlvWertText(const CWDouble& item);

// The logo file of a location's picture name: data folder, "JPG", name. A
// name that is empty, holds a path separator or ".." is refused, so the
// locations table cannot point the printout at another file.
std::optional<std::filesystem::path> GasLogoPfad(const std::filesystem::path& datenOrdner, std::string_view name);

}  // namespace kestrel
