/*
 * Translates a register's material text into a construction type by a linear search through a
 * constant table. An unknown text and a known one without a construction type both give an empty
 * result, so the caller needs just one test for its default.
 */
#include "components/flue/bauart/KehrMaterial.h"

#include <array>
#include <string>

namespace kestrel {

namespace {

struct MaterialBauart {
    // Both views refer to string literals, so a returned view stays valid for the whole program
    // run.
    std::string_view material;
    std::string_view bauart;
};

// In the register's order; searched from the top.
constexpr std::array<MaterialBauart, 21> kMaterialien = {{
    {"AF - Aluminium, flexibel", "FLEX-Rohr"},
    {"AS - Aluminium, starr", "ALU"},
    {"AU - Aluminium", "ALU"},
    {"AZ - Asbestzement", ""},
    {"BE - Beton", "Betonkanal"},
    {"DF - Dämmung, flexibel (Wolle, Schütt-)", ""},
    {"DL - Dämmung, stehender Luftspalt", ""},
    {"DS - Dämmung, starr (Schalen, Platten)", ""},
    {"EF - Edelstahl, flexibel", "FLEX-Rohr"},
    {"ES - Edelstahl, starr", "Edelstahlrohr"},
    {"FZ - Faserzement", ""},
    {"FS - Fibersilikat", ""},
    {"GI - Gips", ""},
    {"GL - Glas", "Glasrohr"},
    {"KE - Keramik/Schamotte", "Keramikrohr"},
    {"KF - Kunststoff, flexibel", "FLEX-Rohr"},
    {"KS - Kunststoff, starr", "Kunstoff (PVDF)"},
    {"MW - Mauerwerk", "Mauerwerk d>=11,5 cm"},
    {"SB - Stahlblech, beschichtet", "Stahlrohr"},
    {"SK - Schamotte/Keramik", "Keramikrohr"},
    {"ST - Stahlblech, schwarz", "Stahlrohr"},
}};

}  // namespace

std::string_view KehrMaterialBauart(std::string_view material) {
    // The full text is compared, not the two-letter code: "AS - Aluminium, starr" gives "ALU", but
    // "AS" alone finds nothing.
    for (const MaterialBauart& m : kMaterialien)
        if (m.material == material) return m.bauart;
    return {};
}

}  // namespace kestrel
