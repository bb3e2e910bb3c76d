#pragma once
// The rules of the surface-temperature page without its widgets: the list
// of pipe sections, the operating case the proof takes, the choice of a
// section and of a layer's material, and the two switches of F6 (material
// from the list or typed in; a layer given by lambda or by 1/Delta).

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

class CKestrelDoc;
class COberflTemp;
class CRohr;

// A row of the section list.
struct OberflAbschnitt {
    std::string text;
    const CRohr* rohr = nullptr;
};

// First the connecting pieces, then the chimney sections, in array order:
// "Verbindungsstück (%d)", "Schornstein (%d)" with a running number from 1
// in single occupancy, "(%d.%d)" with the section's number pair in multiple.
std::vector<OberflAbschnitt> OberflAbschnitte(const CKestrelDoc& doc);
// The step of the case the proof works on: with a secondary-air device the
// last result of case code 9; otherwise in multiple occupancy the current
// step; else (and without such a case) 0.
int OberflSchritt(const CKestrelDoc& doc);

// The row text becomes layer 0's name; the proof takes the section at the
// step (its values, a private copy, layer 0 from the copy's wall). False
// when the section has no state for that step: the proof keeps its values.
bool OberflAbschnittWaehlen(COberflTemp& proof, const OberflAbschnitt& row, int step);
// A material row of layer 1 to 4 chosen, none: an empty layer. Otherwise
// its material data and both values are cleared and the material is taken
// at the layer's thickness, from the list. True when the layer's entry mode
// changed with it.
bool OberflMaterialWaehlen(COberflTemp& proof, int layer, std::optional<int> matnr);
// F6 on a layer's material: from the list becomes typed in (both values
// entered, the material references and data cleared) and back (lambda, both
// values computed). Answers the new from-list flag.
bool OberflMaterialUmschalten(COberflTemp& proof, int layer);
// F6 on lambda or 1/Delta: the other one gives the layer.
void OberflEingabeartUmschalten(COberflTemp& proof, int layer);
// The result as the page shows it: "%.1f" of the surface temperature.
std::string OberflErgebnis(const COberflTemp& proof);

}  // namespace kestrel
