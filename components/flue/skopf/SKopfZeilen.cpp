// The head's value lines: label, value and unit one per call for the value
// info window and the result writer. The caller's cursor holds the whole
// position of a listing (line, chosen result, cell), so listings of several
// heads or consumers cannot disturb each other.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <utility>
#include <vector>

namespace kestrel {

namespace {

std::intptr_t docValue(int key) { return CKestrelApp::QueryActiveDocument(key); }

// Reserves are formed from operands that were rounded first, so the verdict agrees with the
// difference of the rounded values and not with digits the reader does not see.
double pa(double x) { return RoundTo(x, 100.0); }
double grad(double x) { return RoundTo(x, 10.0); }

// "%.2f" with the set decimal separator.
std::string zahl(double x) {
    // Adding 0.0 turns a negative zero into a positive one, which keeps "-0.00" from being printed
    // for it.
    std::string text = FormatText("%.2f", x + 0.0);
    if (const std::size_t dot = text.find('.'); dot != std::string::npos) text.replace(dot, 1, DecimalSeparator());
    return text;
}

// The cursor of a single-occupancy listing: 0 a fresh listing, -1 a fresh
// listing of the result values; else the chosen result and the last line.
constexpr int kZeilenSchritt = 256;
struct ZeilenStand {
    int index = 0;  // the result of lines 100 .. 109
    int zeile = -1;
};
ZeilenStand lies(int cursor) { return {cursor / kZeilenSchritt - 1, cursor % kZeilenSchritt - 1}; }
int schreib(const ZeilenStand& s) { return (s.index + 1) * kZeilenSchritt + s.zeile + 1; }

}  // namespace

// Delivers one line per call and returns 0 at the end. A return of 1 with an empty label is a line
// without content, not the end. The two listings use the cursor differently, one as a packed
// position and the other as a call count, so a cursor must not be carried from one to the other.
int CSKopf::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    if (CBelegungsLauf::Mehrfachbelegung()) return AusgabeAbschnitte(cursor, line, step, flag);
    return AusgabeZeilenEinfach(cursor, line, step, flag);
}

int CSKopf::AusgabeZeilenEinfach(int& cursor, ValueLine& line, int selector, int) {
    // The "+" is a request the caller leaves in the label. It has to be read before the line is
    // cleared.
    const bool plus = line.label == "+";
    line = ValueLine{};
    if (CalculatedFlag() == 0 || m_Ergebnisse.GetSize() == 0) return 0;
    ZeilenStand s;
    if (cursor == 0 || cursor == -1) {
        s.zeile = cursor == 0 ? -1 : 99;
        s.index = selector & 0xFFFF;
        if (plus) {
            s.index = m_Ergebnisse.GetMainErgebnisIndex();
            s.zeile = 10 * s.index + 10;
        }
    } else {
        s = lies(cursor);
    }
    // Parks the cursor at 255, which reads back as index -1. A further call with it therefore ends
    // at once, whereas 0 would start the listing again.
    const auto ende = [&cursor] {
        cursor = schreib({-1, kZeilenSchritt - 2});
        return 0;
    };
    if (s.index < 0 || s.zeile >= kZeilenSchritt - 2) return ende();

    const IAufBauERohr* rohr = AufBauRohr();
    const IAufBauEWerte* aufbau = AufBau();
    const bool ueber = rohr && rohr->IsUeberdruck();
    int n = ++s.zeile;
    const auto setze = [&line](unsigned label, std::string suffix, double value, const char* unit) {
        line.label = LoadString(label) + suffix;
        line.value = zahl(value);
        line.unit = unit;
    };

    if (n < 100) {
        const int g = n / 10;
        if (g > 3) return ende();
        const bool einfach = (aufbau && aufbau->HatNebenluft()) || !docValue(DocKey::kSolidFuel);
        // Looks for result a and falls back to b; a b of 0 means that there is no fallback.
        const auto finde = [this](int a, int b) {
            const int i = m_Ergebnisse.FindErgebnis(a);
            return i >= 0 || b == 0 ? i : m_Ergebnisse.FindErgebnis(b);
        };
        int index = -1;
        std::string titel;
        const IKopfSauger* sauger = m_pDokument ? m_pDokument->GetSauger() : nullptr;
        const bool din18160 = sauger && sauger->IsDin18160() && docValue(DocKey::kFanInUse) != 0;
        // In the simple case groups 0 to 3 show results 1 (or 65), 2, 9 and 10. Otherwise group 0
        // prefers 9 over 1, group 1 prefers 10 over 2, and groups 2 and 3 stay empty.
        switch (g) {
            case 0: index = einfach ? finde(1, 65) : finde(9, 1); break;
            case 1:
                index = einfach ? finde(2, 0) : finde(10, 2);
                titel = LoadString(10299);
                break;
            case 2:
                index = einfach ? finde(9, 0) : -1;
                titel = LoadString(din18160 ? 10775 : 10298) + LoadString(10300);
                break;
            default:
                index = einfach ? finde(10, 0) : -1;
                titel = LoadString(10299) + LoadString(10300);
                break;
        }
        CErgebnis* r = index >= 0 ? m_Ergebnisse.GetAt(index) : nullptr;
        // Without a result the line becomes number 6 of the group, the one case that skips ahead
        // and does not touch r. This jump is what protects the other cases from a null pointer.
        if (!r) n = s.zeile = 10 * g + 6;
        const std::string at = g > 0 ? "@" + titel : std::string();
        // Listing a failed condition also writes the failure text into the stored result. Nothing
        // is written for a condition that holds, so a text set earlier stays.
        const auto pruefe = [&r](int text) { r->m_strErfuellt[static_cast<std::size_t>(text)] = LoadString(253); };
        switch (n % 10) {
            case 0:
                setze(ueber ? 10291 : 10290, at, pa(r->m_dPz) - pa(r->m_dPze), "Pa");
                line.art = ValueLine::kDruckbedingung;
                if (pa(r->m_dPz) - pa(r->m_dPze) < 0.0) pruefe(CErgebnis::kTextDruck);
                break;
            case 1:
                if (!ueber && !(aufbau && aufbau->GetArtWrz() == 2)) {
                    const bool pfv2 = r->m_nPBArt == 2;
                    // For kind 2 the further pressure share is added to the demand. With 20 Pa
                    // available and shares of 5 and 12 Pa, the reserve is 3 Pa.
                    const double v =
                        pfv2 ? pa(r->m_dPz) - (pa(r->m_dPfv2) + pa(r->m_dPB)) : pa(r->m_dPz) - pa(r->m_dPB);
                    setze(pfv2 ? 10297 : 10296, "", v, "Pa");
                    if (v < 0.0) pruefe(CErgebnis::kTextDruck);
                }
                break;
            case 2:
                if (docValue(90)) {
                    const double v = pa(r->m_dPzem) - pa(r->m_dPzm);
                    setze(ueber ? 10949 : 10948, at, v, "Pa");
                    if (v < 0.0) pruefe(CErgebnis::kTextDruck);
                }
                break;
            case 3: {
                const double v = grad(r->m_dTiob) - grad(r->m_dTg);
                setze(10292, "", v, "°C");
                line.art = ValueLine::kTemperaturbedingung;
                if (v < 0.0) pruefe(CErgebnis::kTextTemperatur);
                break;
            }
            case 4:
                // The marker says that the result has no such temperature. The line then stays
                // empty but is still counted, which keeps the numbers of the other lines fixed.
                if (r->m_dTirb != CErgebnis::kKeineTirb) {
                    const double v = grad(r->m_dTirb) - grad(r->m_dTg);
                    setze(10730, "", v, "°C");
                    if (v < 0.0) pruefe(CErgebnis::kTextTemperatur);
                }
                break;
            case 6:
                if (g == 3) return ende();
                s.zeile = 10 * g + 9;
                break;
            default: break;
        }
        line.nummer = n;
        cursor = schreib(s);
        return 1;
    }

    if (n >= 110 || s.index >= m_Ergebnisse.GetSize()) return ende();
    const CErgebnis* r = m_Ergebnisse.GetAt(s.index);
    if (!r) return ende();
    const bool en = docValue(62) != 0;
    const CGrunddaten* basis = aufbau ? aufbau->GetGrunddaten() : nullptr;
    switch (n) {
        case 100: setze(10302, "", grad(r->m_dTiob), "°C"); break;
        case 101: setze(10303, "", grad(r->m_dTob), "°C"); break;
        case 102: setze(10304, "", grad(r->m_dTg), "°C"); break;
        // In overpressure the sign is turned together with the label, here and in the next line.
        case 103: setze(ueber ? 10306 : 10305, "", ueber ? -r->m_dPz : r->m_dPz, "Pa"); break;
        case 104: setze(ueber ? 10308 : 10307, "", ueber ? -r->m_dPze : r->m_dPze, "Pa"); break;
        case 105: setze(10311, "", r->m_dPB, "Pa"); break;
        case 106:
            // A value that does not apply leaves an empty line behind, and the later values keep
            // their numbers.
            if (!en && !ueber) setze(10309, "", r->m_dPzmin, "Pa");
            break;
        case 107:
            if (!en) setze(10310, "", r->m_dWmin, "m/s");
            break;
        case 108: setze(10673, "", basis ? basis->GetPlAktuell() : 0.0, "Pa"); break;
        default: setze(10674, "", basis ? basis->GetRhoLAktuell() : 0.0, "kg/m³"); break;
    }
    line.nummer = n;
    cursor = schreib(s);
    return 1;
}

// The selector chooses the listing: 0 to 3 the flow reserves of a table, 12 to 15 its pressure
// reserves, 5 and 6 temperatures, 7 a single reserve. The proof flag is set when a listing starts
// at cursor 0 and cleared by a failing line, so it speaks only for the listing started last.
int CSKopf::AusgabeAbschnitte(int& cursor, ValueLine& line, int selector, int) {
    line = ValueLine{};
    if (cursor == 0) m_bNachweisMF = true;
    const CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF();
    if (CalculatedFlag() == 0 || !mf || cursor < 0) return 0;
    const int t = cursor++;  // the cursor counts the calls of the listing
    const auto ende = [&cursor] {
        cursor = -1;
        return 0;
    };
    const int n = OccupancyCount();
    const IAufBauERohr* rohr = AufBauRohr();
    const bool ueber = rohr && rohr->IsUeberdruck();
    // The unit "-" marks the failed line for the caller, and the flag keeps the failure for the
    // listing as a whole.
    const auto fehler = [&] {
        line.unit = "-";
        m_bNachweisMF = false;
    };

    if ((selector >= 0 && selector <= 3) || (selector >= 12 && selector <= 15)) {
        // Maps 12 to 15 onto the same tables 0 to 3. Table 0 is listed without asking for its
        // selection.
        const int tabelle = selector % 12;
        if (tabelle > 0 && GetAuswahl(tabelle) == -1) return ende();
        const auto* mehrfach = dynamic_cast<const IAufBauEMehrfach*>(AufBau());
        // The cells in use are gathered anew on each call, because the cursor only counts calls.
        // With counts of 2 and 1 the list is (0,0), (0,1), (1,0); call 2 gives (1,0) and call 3
        // ends the listing.
        std::vector<std::pair<int, int>> zellen;
        const CErgebnisTabelle& tab = mf->Tabelle(tabelle);
        for (int i = 0; i < n && i < tab.GetRows(); ++i) {
            const int anzahl = mehrfach ? mehrfach->GetWaermeerzeugerAnzahl(i) : 0;
            if (anzahl < 1) break;
            for (int j = 0; j < anzahl && j < tab.GetColumns(); ++j) zellen.emplace_back(i, j);
        }
        if (t >= static_cast<int>(zellen.size())) return ende();
        const auto [i, j] = zellen[static_cast<std::size_t>(t)];
        const CErgebnisZelle& zelle = tab.At(i, j);
        // Returning 1 with an empty line keeps call number and cell in step; a 0 would stop the
        // listing before the remaining cells. The same holds for the pressure reserves in
        // overpressure.
        if (tabelle == 3 && zelle.m_dWert[0] == -1.0) return 1;
        if (selector >= 12 && ueber) return 1;
        if (!zelle.m_bGueltig) {
            // Only the first six characters of the formatted text are kept, and a star takes the
            // place of the value.
            line.label = FormatString(10312, i + 1, j + 1, 0.0).substr(0, 6) + "   *  ";
            fehler();
            return 1;
        }
        const double v =
            selector < 12 ? (zelle.m_dWert[1] - zelle.m_dWert[0]) * 1000.0 : zelle.m_dWert[2] - zelle.m_dWert[4];
        line.label = FormatString(10312, i + 1, j + 1, v);
        if (v < 0.0) fehler();
        return 1;
    }
    const int zeilen = std::min(static_cast<int>(mf->m_Temperatur.size()), n + 3);
    const auto wert = [mf](int k, int w) { return mf->m_Temperatur[static_cast<std::size_t>(k)].m_dWert[static_cast<std::size_t>(w)]; };
    // A row counts only if it was computed: -999.0 and 0.0 both mean that there is no value.
    const auto gueltig = [&](int k) { return wert(k, 0) != -999.0 && wert(k, 0) != 0.0; };
    const auto temperatur = [&](int k, double v) {
        line.label = FormatString(10313, k + 1, v);
        if (v < 0.0) fehler();
    };
    if (selector == 5) {
        const IAufBauEWerte* aufbau = AufBau();
        // In this case the listing has a single line, for the last row of the unbroken valid run
        // from the top. If rows 0 to 3 are valid and row 4 is 0.0, k stops at 4 and row 3 is
        // shown. With no valid row the line stays empty and nothing fails.
        if (aufbau && aufbau->IsFeuchtbetrieb() && !(rohr && rohr->GetPlatzierung() != 0)) {
            if (t > 0) return ende();
            int k = 0;
            while (k < zeilen && gueltig(k)) ++k;
            if (k > 0) temperatur(k - 1, wert(k - 1, 0) - wert(k - 1, 1));
            return 1;
        }
        if (t >= zeilen) return ende();
        if (gueltig(t)) temperatur(t, wert(t, 0) - wert(t, 1));
        return 1;
    }
    if (selector == 6) {
        // A third value of 0.0 ends this listing, so rows behind such a gap are not reached.
        if (t >= zeilen || wert(t, 2) == 0.0) return ende();
        temperatur(t, wert(t, 2) - wert(t, 3));
        return 1;
    }
    if (selector == 7) {
        // The slenderness reserve: the result's second value less its first.
        if (t > 0) return ende();
        const double v = mf->m_dWertB - mf->m_dWertA;
        line.label = FormatString(10314, v);
        if (v < 0.0) fehler();
        return 1;
    }
    // Selectors without a listing, such as 4 or 8 to 11, end on the first call.
    return ende();
}

}  // namespace kestrel
