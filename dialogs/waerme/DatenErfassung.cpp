/*
 * Turns the text of a manufacturer's data sheet into the fields of a CWaerme. SplitDatenblaetter
 * converts a whole file to UTF-8 and cuts it into blocks; ParseDatenblatt walks one block line by
 * line, picks a branch by the start of the label and hands the text behind the first tab to the
 * value readers. Numbers go through ReadValueWithUnit, the manufacturer through
 * SplitHerstellerTyp, which asks the product tables and Zuordnung.dat. The order of the lines
 * matters: the category must precede the fuel and the nominal output the heat input, because the
 * later branches use what the earlier ones found.
 */
#include "dialogs/waerme/DatenErfassung.h"

#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Uhr.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <chrono>
#include <cstdlib>

namespace kestrel::ui {

namespace {

// A line is a heading when it equals this text exactly, with no blank before or after it; both the
// splitting and the parsing depend on that.
constexpr std::string_view kKopf = "Feuerstätte";

std::string trim(std::string_view s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos) return {};
    const auto b = s.find_last_not_of(" \t");
    return std::string(s.substr(a, b - a + 1));
}

// The loop also runs with at equal to the size, so a final LF yields one more, empty line:
// "a\r\nb\n" gives "a", "b" and "". An empty text gives one empty line, so the result has at least
// one element.
std::vector<std::string> zeilen(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at <= text.size()) {
        auto next = text.find('\n', at);
        std::string z(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (!z.empty() && z.back() == '\r') z.pop_back();
        out.push_back(std::move(z));
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    return out;
}

// Text may follow the label before the tab; a line shorter than the label does not match.
bool beginntMit(std::string_view line, std::string_view label) { return line.substr(0, label.size()) == label; }

// The word is compared whole, so "m" and "mm" cannot be confused whatever their order. The factor
// serves a word that shares another's unit key: Mcal/h is entered under the key of kcal/h.
struct Einheit {
    std::string_view wort;
    unsigned short key;
    double faktor;
};
constexpr Einheit kEinheiten[] = {{"kW", 256, 1},     {"kcal/h", 259, 1}, {"Mcal/h", 259, 1000}, {"kg/s", 1024, 1},
                                  {"kg/h", 1025, 1},  {"g/s", 1026, 1},   {"°C", 512, 1},       {"K", 513, 1},
                                  {"Pa", 768, 1},     {"mbar", 769, 1},   {"mmWS", 771, 1},     {"mm", 1283, 1},
                                  {"cm", 1282, 1},    {"m", 1280, 1}};

// "Flüssiggas" is tested first because it also contains "gas" and would otherwise get the index of
// the other gases. An atmospheric appliance takes the odd index of each gas pair: 1 instead of 0,
// 3 instead of 2. A fuel not named here keeps the index the caller passed in.
int brennstoffIndex(const std::string& wert, bool atmosphaerisch, int bisher) {
    if (wert == "Flüssiggas") return atmosphaerisch ? 3 : 2;
    if (wert.find("gas") != std::string::npos) return atmosphaerisch ? 1 : 0;
    if (wert == "Heizöl EL" || wert == "Rapsöl") return 4;
    if (wert == "Schweröl 4 % S") return 6;
    if (wert == "Schweröl 2 % S") return 7;
    if (wert == "Schweröl 1 % S") return 8;
    if (wert == "Holz") return 9;
    if (wert == "Pellets") return 11;
    if (wert == "Koks") return 12;
    if (wert == "Steinkohle") return 13;
    if (wert == "Braunkohle") return 14;
    return bisher;
}

// Both draught items take the numbers and the unit of the one just read.
void gleich(const CWDouble& von, CWDouble& nach) {
    nach.SetUnit(von.GetUnit());
    nach.SetValue(von.GetValue());
    nach.SetState(0);
}

}  // namespace

// The cut is made at the first separator, so a second tab stays in the result; ReadValuePair later
// splits full load from part load there.
std::string TextAfterSeparator(std::string_view text, char separator) {
    const auto at = text.find(separator);
    return std::string(at == std::string_view::npos ? text : text.substr(at + 1));
}

void SplitHerstellerTyp(std::string_view text, std::string& hersteller, std::string& typ) {
    std::vector<std::string> worte;
    for (std::size_t at = 0; at < text.size();) {
        const auto next = text.find(' ', at);
        std::string_view w = text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
        if (!w.empty()) worte.emplace_back(w);
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    CDatenbank* db = GetDatenbank();
    CHerstellTable* h = db ? db->Herstell() : nullptr;
    // From the longest run of words down to the first word alone. For "A B C" the candidates are
    // "A B C", "A B" and "A"; each is looked up in the table and then in Zuordnung.dat before a
    // word is dropped, so a longer name wins over a shorter one from either source.
    for (std::size_t n = worte.size(); n >= 1; --n) {
        std::string kandidat = worte[0];
        for (std::size_t i = 1; i < n; ++i) kandidat += " " + worte[i];
        // The type is cut from the text itself, one character behind the name. This fits only if
        // the text begins with the candidate, which is joined by single blanks; hence both
        // branches below compare that prefix, and a name with a double blank in the text is passed
        // over.
        const std::string rest = text.size() > kandidat.size() + 1 ? std::string(text.substr(kandidat.size() + 1)) : "";
        // The query compares as far as the name goes: the name found must be the candidate itself.
        if (h && h->IsOpen() && h->FindHnr(kandidat) != -1 && FieldText(h->HERSTELLER) == kandidat &&
            text.substr(0, kandidat.size()) == kandidat) {
            hersteller = kandidat;
            typ = rest;
            return;
        }
        const std::string zuordnung =
            CKestrelApp::ReadPrivateProfileString("Hersteller", kandidat, "", "Zuordnung.dat");
        if (!zuordnung.empty() && text.substr(0, kandidat.size()) == kandidat) {
            hersteller = zuordnung;
            typ = rest;
            return;
        }
    }
    // Nothing matched, or there was no word at all: "A B C" becomes manufacturer "A" and type "B C
    // " with its final blank, an empty text two empty strings.
    hersteller = worte.empty() ? std::string() : worte[0];
    typ.clear();
    for (std::size_t i = 1; i < worte.size(); ++i) typ += worte[i] + " ";
}

// The unit must be set before SetText, which enters the number in it. A missing or unknown unit
// word leaves the item's unit as it is.
void ReadValueWithUnit(std::string_view text, CWDouble& item) {
    const std::string wert = trim(text);
    const auto blank = wert.find(' ');
    std::string zahl = wert.substr(0, blank);
    const std::string wort = blank == std::string::npos ? std::string() : trim(wert.substr(blank + 1));
    for (const Einheit& e : kEinheiten)
        if (wort == e.wort) {
            item.SetUnit(e.key);
            if (e.faktor != 1.0) {
                // atof is given a decimal point in place of the comma: "0,5 Mcal/h" becomes 0.5,
                // times 1000 is 500, and "500" is entered as kcal/h.
                std::string punkt = zahl;
                for (char& c : punkt)
                    if (c == ',') c = '.';
                zahl = text::Format("%g", std::atof(punkt.c_str()) * e.faktor);
            }
            break;
        }
    item.SetText(zahl);
    item.SetState(0);
}

// Without a tab the part-load item is not touched and keeps its former value, unit and state.
void ReadValuePair(std::string_view text, CWDouble& voll, CWDouble& teil) {
    const auto tab = text.find('\t');
    ReadValueWithUnit(text.substr(0, tab), voll);
    if (tab != std::string_view::npos) ReadValueWithUnit(text.substr(tab + 1), teil);
}

bool ParseDatenblatt(std::string_view utf8, CWaerme& w) {
    const std::vector<std::string> z = zeilen(utf8);
    if (z.empty() || z[0] != kKopf) return false;
    // Set by the category line and read by the fuel line, so it works for a fuel that comes after
    // the category.
    bool atmosphaerisch = false;
    for (std::size_t i = 1; i < z.size(); ++i) {
        const std::string& line = z[i];
        const std::string wert = TextAfterSeparator(line, '\t');
        if (beginntMit(line, "Kategorie")) {
            if (wert.find("Atmosphärisch") != std::string::npos) atmosphaerisch = true;
        } else if (beginntMit(line, "Hersteller")) {
            std::string hersteller, typ;
            SplitHerstellerTyp(wert, hersteller, typ);
            w.m_Hersteller.SetValue(hersteller);
            w.m_Typ.SetValue(typ);
        } else if (beginntMit(line, "Brennstoff")) {
            w.m_Brennstoff.SetValue(static_cast<short>(brennstoffIndex(wert, atmosphaerisch, w.m_Brennstoff.GetValue())));
        } else if (beginntMit(line, "Nennwärmeleistung")) {
            ReadValuePair(wert, w.m_dQnVL, w.m_dQnTL);
        } else if (beginntMit(line, "Feuerungswärmeleistung")) {
            ReadValuePair(wert, w.m_dQfVL, w.m_dQfTL);
            // Without a heat input the efficiency stays as it was, at full
            // load as at part load.
            if (w.m_dQfVL.GetValue() != 0.0) {
                // The nominal output must have been read by now: 18 kW over 20 kW gives 90 percent
                // before rounding.
                w.m_dEtaVL.SetValue(RoundTo(w.m_dQnVL.GetValue() / w.m_dQfVL.GetValue() * 100.0, 10));
                w.m_dEtaVL.SetState(0);
            }
            if (w.m_dQfTL.GetValue() != 0.0) {
                w.m_dEtaTL.SetValue(RoundTo(w.m_dQnTL.GetValue() / w.m_dQfTL.GetValue() * 100.0, 10));
                w.m_dEtaTL.SetState(0);
            }
        } else if (beginntMit(line, "CO2-Gehalt")) {
            ReadValuePair(wert, w.m_dCO2VL, w.m_dCO2TL);
        } else if (beginntMit(line, "Abgasmassenstrom")) {
            ReadValuePair(wert, w.m_dMVL, w.m_dMTL);
        } else if (beginntMit(line, "Abgastemperatur")) {
            ReadValuePair(wert, w.m_dTwVL, w.m_dTwTL);
        } else if (beginntMit(line, "Notwendiger Förderdruck")) {
            // The two draught lines write the same four items, so if a sheet has both, the later
            // one decides the values; the flag for overpressure input stays 1 once the maximum
            // line has been seen.
            ReadValuePair(wert, w.m_dPwVL, w.m_dPwTL);
            gleich(w.m_dPwVL, w.m_dPwoVL);
            gleich(w.m_dPwTL, w.m_dPwoTL);
        } else if (beginntMit(line, "Maximaler Förderdruck")) {
            ReadValuePair(wert, w.m_dPwoVL, w.m_dPwoTL);
            gleich(w.m_dPwoVL, w.m_dPwVL);
            gleich(w.m_dPwoTL, w.m_dPwTL);
            w.m_nUeberdruckEingabe = 1;
        } else if (beginntMit(line, "Abgasstutzen")) {
            const std::string v = trim(wert);
            const auto blank = v.find(' ');
            const std::string form = v.substr(0, blank);
            const std::string masse = blank == std::string::npos ? std::string() : v.substr(blank + 1);
            const int shape = form == "Rund" ? 0 : form == "Quadratisch" ? 1 : form == "Rechteckig" ? 2 : 3;
            w.m_QForm.SetValue(static_cast<short>(shape));
            CWDouble unbenutzt;
            if (shape <= 1) {
                ReadValuePair(masse, w.m_dDHW, unbenutzt);
            } else {
                // The unit stands behind the second side and is lent to the first: "200 x 300 mm"
                // splits into "200 " and "300 mm", and the first is read as "200  mm". The
                // repeated blank does no harm, since the unit word is trimmed.
                const auto x = masse.find('x');
                const std::string erste = masse.substr(0, x);
                const std::string zweite = x == std::string::npos ? std::string() : trim(masse.substr(x + 1));
                const auto einheit = zweite.find(' ');
                ReadValueWithUnit(erste + (einheit == std::string::npos ? std::string() : zweite.substr(einheit)),
                                  w.m_dL1);
                ReadValueWithUnit(zweite, w.m_dL2);
            }
        } else if (beginntMit(line, "Luftbedarf (Faktor Beta)")) {
            ReadValueWithUnit(wert, w.m_dLuftVerhaeltnis);
        }
        // For category and fuel the word must be in the value; for the other lines it may also be
        // in the label. Part load is switched on here but not off, so one mention in the block is
        // enough.
        const bool teillast = beginntMit(line, "Kategorie") || beginntMit(line, "Brennstoff")
                                  ? wert.find("Teillast") != std::string::npos
                                  : line.find("Teillast") != std::string::npos;
        if (teillast) w.m_TeillastErlaubt.SetValue(1);
    }
    // No label supplies the year, so the current one is entered as the year of capture.
    const auto heute = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(Jetzt()));
    w.m_Baujahr.SetValue(text::Format("%d", static_cast<int>(heute.year())));
    return true;
}

// The conversion comes before the comparison because the heading holds an umlaut, which is one
// byte in Windows-1252 and two in UTF-8.
std::vector<std::string> SplitDatenblaetter(std::string_view bytes) {
    const std::string text = text::Cp1252ToUtf8(bytes);
    std::vector<std::string> bloecke;
    std::string block;
    bool drin = false;
    for (const std::string& z : zeilen(text)) {
        if (z == kKopf) {
            if (drin) bloecke.push_back(block);
            block = std::string(kKopf) + "\n";
            drin = true;
            continue;
        }
        if (drin) block += z + "\n";
    }
    // The last block has no following heading to close it.
    if (drin) bloecke.push_back(block);
    return bloecke;
}

}  // namespace kestrel::ui
