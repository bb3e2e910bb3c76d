#pragma once
// The table of the calculation's values as RTF text, built from the output
// lines and the template "tabelle.rtf" of the data folder (a prefix, the
// blocks <HEADER, <ZEILE, <ZEILE2 and <INFO between <BEGIN and END>, a suffix).

#include "calc/ausgabe/AusgabeZeile.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

class CKestrelDoc;

// The table of the lines by the template's text; nothing when the template
// lacks "<BEGIN" or "END>". Values are escaped for RTF.
std::optional<std::string> FuelleRtfTabelle(std::string_view vorlage, const AusgabeZeilen& lines);
// The document's table: nothing without a calculation or a readable template.
std::optional<std::string> BuildRtfTabelle(CKestrelDoc& doc);

}  // namespace kestrel
