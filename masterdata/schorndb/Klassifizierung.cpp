/*
 * Converts between the classification text, its tokens and the numbers for thermal resistance and
 * temperature. Parsing and composing are counterparts for texts with a temperature class, while
 * the other functions turn a value into a token or group and back. Nothing is stored here, so the
 * callers decide which side follows the other.
 */
#include "masterdata/schorndb/Klassifizierung.h"

#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"
#include "platform/text/NumberText.h"

#include <cmath>

namespace kestrel {

bool KlassifizierungAusTokens(const KlassTokens& t) { return t.temperatur.starts_with('T'); }

std::string ComposeKlassifizierung(const KlassTokens& t, std::string_view freierText) {
    if (!KlassifizierungAusTokens(t)) return std::string(freierText);
    return t.temperatur + "-" + t.druck + "-" + t.kondensat + t.korrosion + "-" + t.russbrand + t.abstand + "-" +
           t.rcode + "-" + t.zusatz;
}

KlassTokens ParseKlassifizierung(std::string_view text) {
    KlassTokens t;
    std::size_t start = 0;
    while (start <= text.size()) {
        // After the last dash find gives npos, which min turns into the text's length. For
        // "T200-N1" the pieces end at 4 and 7, start becomes 5 and then 8, and 8 > 7 ends the
        // loop.
        const std::size_t end = std::min(text.find('-', start), text.size());
        const std::string_view token = text.substr(start, end - start);
        start = end + 1;
        // Empty pieces between two dashes are no tokens.
        if (token.empty()) continue;
        switch (token.front()) {
            case 'T': t.temperatur = token; break;
            case 'N':
            case 'P':
            case 'H': t.druck = token; break;
            case 'D':
            case 'W':
                // "D3" gives "D" and "3"; a bare "D" leaves the corrosion class empty.
                t.kondensat = token.substr(0, 1);
                t.korrosion = token.substr(1);
                break;
            case 'O':
            case 'G':
                t.russbrand = token.substr(0, 1);
                t.abstand = token.substr(1);
                break;
            case 'R': t.rcode = token; break;
            default: t.zusatz = token; break;
        }
    }
    if (t.temperatur.empty()) t.temperatur = "-";
    return t;
}

double WdwVonGruppe(int gruppe) {
    static constexpr double kWerte[5] = {0.65, 0.4, 0.22, 0.12, 0.0};
    return gruppe >= 0 && gruppe < 5 ? kWerte[gruppe] : 0.0;
}

int WdwGruppe(double wdw) {
    // Each threshold is the value of its group, so 0.5 falls to group 1 and 0.1 to group 4.
    if (wdw >= 0.65) return 0;
    if (wdw >= 0.4) return 1;
    if (wdw >= 0.22) return 2;
    if (wdw >= 0.12) return 3;
    return 4;
}

std::string RCode(double wdw) {
    const double hundertstel = RoundTo(wdw * 100.0, 100.0);
    return text::Format("R%02d", static_cast<int>(std::trunc(hundertstel)));
}

std::optional<double> WdwAusRCode(std::string_view code) {
    if (code.size() != 3 || code.front() != 'R') return std::nullopt;
    const double x = text::ParseLeadingInt(code.substr(1)) / 100.0;
    // Refuses codes that are not two digits: "R4x" is read as 4, gives "R04" and does not match.
    if (RCode(x) != code) return std::nullopt;
    return x;
}

std::string TemperaturKlasse(double tmax) { return text::Format("T%03d", static_cast<int>(std::trunc(tmax))); }

double TmaxAusKlasse(std::string_view klasse) {
    if (klasse.size() < 2) return 0.0;
    return text::ParseLeadingInt(klasse.substr(1));
}

}  // namespace kestrel
