/*
 * Composes texts for the printout from project data and component values, keeping no state between
 * calls. The two public replace functions run the same placeholder loop and differ only in how
 * many entries of its ordered table they use; Begruessung supplies the fourth entry. Dimensions
 * and device values share one compact number format through kompakt.
 */
#include "output/texte/DruckVariablen.h"

#include "components/flue/rohr/Rohr.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/WDouble.h"

#include <algorithm>
#include <cctype>

namespace kestrel {

namespace {

std::string gross(std::string_view text) {
    std::string upper(text);
    // ASCII only: byte positions stay those of the text.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    return upper;
}

std::string kompakt(const CWDouble& item) { return item.GetCompactText(false); }

}  // namespace

std::string Begruessung(const DruckProjekt& p) {
    // The salutation has to equal string 10708 or 10709 exactly to get its matching opening, 10706
    // or 10707. Any other salutation with a contact person gives an empty text; the general
    // greeting 10705 is used only when one of the two is missing.
    if (p.anrede != "-" && !p.anrede.empty() && !p.ansprech.empty()) {
        if (p.anrede == LoadString(10708)) return LoadString(10706) + " " + p.anrede + " " + p.ansprech;
        if (p.anrede == LoadString(10709)) return LoadString(10707) + " " + p.anrede + " " + p.ansprech;
        return {};
    }
    return LoadString(10705);
}

namespace {
// The first `anzahl` placeholders in their order, each at its first place.
void ersetze(std::string& text, const DruckProjekt& p, std::size_t anzahl) {
    // The order counts, because callers pick a leading part of this table by number. The closing
    // "@" keeps "@ANREDE@" from matching inside "@ANREDENAME@".
    const std::pair<std::string_view, std::string> ersetzungen[] = {
        {"@PRJNR@", p.prjnr},
        {"@ANREDE@", p.anrede == "-" ? std::string() : p.anrede},
        {"@ANREDENAME@", p.ansprech},
        {"@BEGRUESSUNG@", anzahl > 3 ? Begruessung(p) : std::string()},
        {"@BEARBEITER@", p.bearbeiter},
    };
    for (std::size_t i = 0; i < anzahl && i < std::size(ersetzungen); ++i) {
        const auto& [platzhalter, ersatz] = ersetzungen[i];
        // The upper-case copy is made anew for each entry, since a replacement before it may have
        // shifted the positions.
        if (const std::size_t pos = gross(text).find(platzhalter); pos != std::string::npos)
            text.replace(pos, platzhalter.size(), ersatz);
    }
    // Done last so that carriage returns brought in by the inserted values are replaced as well.
    std::replace(text.begin(), text.end(), '\r', ' ');
}
}  // namespace

void ReplacePlatzhalter(std::string& text, const DruckProjekt& p) { ersetze(text, p, 5); }

void ReplaceProjektPlatzhalter(std::string& text, const DruckProjekt& p) { ersetze(text, p, 3); }

std::string EmpAnsprech(const DruckProjekt& p) {
    std::string text = p.anrede == "-" ? p.ansprech : p.anrede + " " + p.ansprech;
    // An empty salutation leaves the joining blank in front, which is removed here; a text of
    // blanks only becomes empty.
    text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
    return text;
}

std::string EmpTelFaxf(std::string_view telefon, std::string_view fax) {
    std::string text;
    if (!telefon.empty()) text = "Kundentelefon : " + std::string(telefon);
    if (!fax.empty()) {
        if (!text.empty()) text += ' ';
        text += "Kundenfax : " + std::string(fax);
    }
    return text;
}

std::string QuerschnittText(const CRohr& r) {
    const int shape = r.m_nQForm.GetValue();
    switch (shape) {
        case 0:
            return FormatText("%s %s (%s)", kompakt(r.m_dDurchmesser), std::string(r.m_dDurchmesser.GetUnitName()),
                              FormName(shape));
        case 1:
            return FormatText("%s %s (%s)", kompakt(r.m_dWeite1), std::string(r.m_dWeite1.GetUnitName()),
                              FormName(shape));
        case 2:
        case 3:
            // The unit is printed once, taken from the first width: 200 and 300 in mm read "200 *
            // 300 mm" before the shape name.
            return FormatText("%s * %s %s (%s)", kompakt(r.m_dWeite1), kompakt(r.m_dWeite2),
                              std::string(r.m_dWeite1.GetUnitName()), FormName(shape));
        default: return {};
    }
}

std::string NlvWertText(double value) {
    CWDouble item;
    item.SetValue(value);
    return NlvWertText(item);
}

// The comparison is exact: a tiny value such as 0.0001 still goes through the compact format,
// while negative zero counts as 0.
std::string NlvWertText(const CWDouble& item) { return item.GetValue() == 0.0 ? "-     " : kompakt(item); }

std::optional<std::filesystem::path> GasLogoPfad(const std::filesystem::path& datenOrdner, std::string_view name) {
    // The ".." test covers the whole name, so "a..b.jpg" is refused too. Whether the file exists
    // is not checked here.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos || name.find("..") != std::string_view::npos)
        return std::nullopt;
    return datenOrdner / "JPG" / std::string(name);
}

}  // namespace kestrel
