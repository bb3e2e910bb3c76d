#pragma once
// The classification text of a chimney system (BAUART.KLASSI) and the
// couplings between its tokens and the system's numbers: a product
// designation of eight tokens in the scheme of EN 1443 (temperature class,
// pressure class, condensate resistance with corrosion class, soot-fire
// resistance with distance, thermal-resistance code, a free addition).
// Pure functions: no table, no widget.

#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

struct KlassTokens {
    std::string temperatur;  // "T200"; "-" for a free classification text
    std::string druck;       // "N1"
    std::string kondensat;   // "D" or "W"
    std::string korrosion;   // "3"
    std::string russbrand;   // "G" or "O"
    std::string abstand;     // "50"
    std::string rcode;       // "R00"
    std::string zusatz;
    bool operator==(const KlassTokens&) const = default;
};

// True when the tokens make up the text (the temperature class begins with "T").
bool KlassifizierungAusTokens(const KlassTokens& tokens);
// T200, N1, D, 3, G, 50, R00 and no addition give "T200-N1-D3-G50-R00-";
// without a temperature class beginning with "T" the free text stays.
std::string ComposeKlassifizierung(const KlassTokens& tokens, std::string_view freierText);
// Splits at "-" and sorts each token by its first character; a later token
// of a kind replaces an earlier one. Without a temperature class it becomes "-".
KlassTokens ParseKlassifizierung(std::string_view text);

// The WDW groups of the combo 1220: 0 "I" 0.65, 1 "IIa" 0.4, 2 "II" 0.22,
// 3 "III" 0.12, 4 "IV" 0.
inline constexpr const char* kWdwGruppen[5] = {"I", "IIa", "II", "III", "IV"};
double WdwVonGruppe(int gruppe);
int WdwGruppe(double wdw);
// "R%02d" of the value times 100, the product rounded to 1/100 before it is
// truncated, so that 0.29 gives "R29" (not "R28" of 28.999...).
std::string RCode(double wdw);
// The value a typed code stands for: exactly three characters, "R" first,
// and the code of that value gives the text back; none otherwise.
std::optional<double> WdwAusRCode(std::string_view code);
// "T%03d" of the temperature, truncated (80 gives "T080").
std::string TemperaturKlasse(double tmax);
// The number after the first character (0 for "-").
double TmaxAusKlasse(std::string_view klasse);

}  // namespace kestrel
