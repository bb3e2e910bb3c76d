// The head's result page: the fragment the result pane puts into its
// template. Every word and tag comes from the string table, so a language
// file can replace them; only the class words and units are literals.

#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/skopf/SKopf.h"
#include "calc/grunddaten/AnlagenZugriff.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <cstdint>

namespace kestrel {

namespace {

std::intptr_t docValue(int key) { return CKestrelApp::QueryActiveDocument(key); }

// The head calculation checks its conditions on these same roundings, 100 for pressures and 10 for
// temperatures. Both places have to agree, or a printed margin could contradict its verdict.
double pa(double x) { return RoundTo(x, 100.0); }
double grad(double x) { return RoundTo(x, 10.0); }

// The rounding a value row applies by its unit; statistics stay as they are (0).
double faktor(std::string_view unit) {
    // The unit is matched exactly, leading blank included, because the same string is later
    // appended to the number. Statistic rows pass "" or " m" and so fall through to 0.
    if (unit == " Pa" || unit == " g/s") return 100.0;
    if (unit == " °C") return 10.0;
    if (unit == " m/s") return 1000.0;
    return 0.0;
}

bool statistikAn() { return CKestrelApp::GetProfileInt("Global", "Statistik", 0) != 0; }

// Before a calculation both verdicts take the class "erfuellt" with an empty text, so the summary
// shows no failure for a head that has not been calculated yet.
std::string zusammenfassung(bool berechnet, bool druck, bool temperatur) {
    const auto klasse = [berechnet](bool ok) { return std::string(!berechnet || ok ? "erfuellt" : "nichterfuellt"); };
    const auto text = [berechnet](bool ok) { return berechnet ? LoadString(ok ? 10037 : 10038) : std::string(); };
    return FormatString(13001, LoadString(10021), LoadString(10033), klasse(druck), text(druck), LoadString(10034),
                        klasse(temperatur), text(temperatur));
}

// CalcKopf clears these flags one by one after ResetFlags, so a condition it does not check for a
// case keeps its reset value here.
bool druckOk(const CErgebnis& r) {
    return r.m_bBedingung[CErgebnis::kBedingungDruck] && r.m_bBedingung[CErgebnis::kBedingungAufstellraum] &&
           r.m_bBedingung[CErgebnis::kBedingungKalt];
}

}  // namespace

// A verdict of -1 marks a plain value without judgement, 0 a failed one, and any other number a
// fulfilled one. Callers can therefore pass a condition flag or a comparison result directly.
std::string CSKopf::HtmlWertZeile(std::string_view label, unsigned symbol, double value, int verdict,
                                  std::string_view unit) {
    const char* klasse = verdict == -1 ? "std" : verdict == 0 ? "NOK" : "OK";
    return FormatString(13003, std::string(label), LoadString(symbol), klasse,
                        ZahlText(value, faktor(unit)) + std::string(unit));
}

// Label 0 leaves the first cell empty, which lets a row continue the heading of the row above. A
// trailing colon is cut from the loaded text.
std::string CSKopf::HtmlWertZeileById(unsigned label, unsigned symbol, double value, int verdict,
                                      std::string_view unit) {
    std::string text = label ? LoadString(label) : std::string();
    if (!text.empty() && text.back() == ':') text.pop_back();
    return HtmlWertZeile(text, symbol, value, verdict, unit);
}

std::string CSKopf::BetriebsfallText(int code) {
    // The cold bit is tested first and hides load and secondary air. After that the secondary-air
    // bit is masked out for the switch and added back as a suffix, so both variants of a load
    // share one title.
    if (code & Betriebsfall::kKalt) return LoadString(10935);
    std::string title;
    switch (code & ~Betriebsfall::kNebenluft) {
        case Betriebsfall::kVolllast: title = LoadString(docValue(83) ? 10911 : 10910); break;
        case Betriebsfall::kTeillast: title = LoadString(10299); break;
        default: break;
    }
    if (code & Betriebsfall::kNebenluft) title += " (" + LoadString(138) + ")";
    return title;
}

void CSKopf::GetErgebnisHtml(std::string& html) {
    // Calc branches on the same switch: with multiple occupancy it does not run CalcKopf and thus
    // fills no step records, so the page has to read the other result object.
    html = CBelegungsLauf::Mehrfachbelegung() ? HtmlErgebnis() : HtmlErgebnisEinfach();
}

// --- Single occupancy ---------------------------------------------------------------------------

std::string CSKopf::HtmlErgebnisEinfach() const {
    const bool berechnet = CalculatedFlag() != 0;
    bool druck = true;
    bool temperatur = true;
    const int n = m_Ergebnisse.GetSize();
    if (berechnet) {
        const CErgebnis* voll = nullptr;
        const CErgebnis* teil = nullptr;
        // Searching from the end makes the latest record of each load decide. With the codes 1, 2,
        // 9, 10 in this order, the summary rests on 9 and 10. Code 1 still has to be accepted for
        // full load, since CalcKopf strips the 8 for some systems.
        for (int i = n - 1; i >= 0; --i) {
            const CErgebnis* r = m_Ergebnisse.GetAt(i);
            if (!r) continue;
            const int c = r->m_nBetriebsfall;
            if (!voll && (c == 1 || c == 9)) voll = r;
            if (!teil && (c == 2 || c == 10)) teil = r;
        }
        // A load without a record stays null and leaves both verdicts untouched.
        for (const CErgebnis* r : {voll, teil})
            if (r) {
                druck = druck && druckOk(*r);
                temperatur = temperatur && r->m_bBedingung[CErgebnis::kBedingungTemperatur];
            }
    }
    std::string html = zusammenfassung(berechnet, druck, temperatur);
    if (!berechnet) return html;
    html += FormatString(13020);
    const IAufBauEWerte* aufbau = AufBau();
    // With secondary air the blocks appear in reverse: for n = 4 the records are read as 3, 2, 1,
    // 0.
    const bool rueckwaerts = aufbau && aufbau->HatNebenluft();
    for (int k = 0; k < n; ++k) {
        const CErgebnis* r = m_Ergebnisse.GetAt(rueckwaerts ? n - 1 - k : k);
        // Cold records get no block of their own; HtmlBetriebsfall looks up the matching one and
        // adds its row to the warm case.
        if (r && !r->HatBit(Betriebsfall::kKalt)) HtmlBetriebsfall(*r, html);
    }
    html += "</table>";
    return html;
}

void CSKopf::HtmlBetriebsfall(const CErgebnis& r, std::string& html) const {
    const int code = r.m_nBetriebsfall;
    // The cold partner has the same code plus the cold bit, so 1 pairs with 129 and 9 with 137.
    // Without a partner q stays null and the maximum-draught row is left out.
    const CErgebnis* q = nullptr;
    for (int i = 0; i < m_Ergebnisse.GetSize() && !q; ++i) {
        const CErgebnis* p = m_Ergebnisse.GetAt(i);
        if (p && p->m_nBetriebsfall == (code | Betriebsfall::kKalt)) q = p;
    }
    const IAufBauERohr* rohr = AufBauRohr();
    const bool ueber = rohr && rohr->IsUeberdruck();
    const IAufBauEWerte* aufbau = AufBau();
    const auto& b = r.m_bBedingung;

    html += FormatString(13002, BetriebsfallText(code));
    if (!ueber) {
        // Each side is rounded before subtracting, as in the check itself. With 10.004 and 10.006
        // the row shows -0.01 beside a failed verdict; rounding the raw difference of -0.002 would
        // show zero.
        html += HtmlWertZeileById(10033, 13004, pa(r.m_dPz) - pa(r.m_dPze), b[CErgebnis::kBedingungDruck], " Pa");
        if (!aufbau || aufbau->GetArtWrz() != 2)
            html += HtmlWertZeileById(0, 13005, pa(r.m_dPz) - pa(r.m_dPB), b[CErgebnis::kBedingungAufstellraum], " Pa");
        // The operands are swapped here because the cold set fails on too much draught: 20 Pa
        // against a limit of 25 Pa leaves a reserve of 5 Pa.
        if (q)
            html += HtmlWertZeileById(0, 13024, pa(q->m_dPze) - pa(q->m_dPz), q->m_bBedingung[CErgebnis::kBedingungKalt],
                                      " Pa");
    } else {
        html += HtmlWertZeileById(10033, 13016, pa(r.m_dPz) - pa(r.m_dPze), b[CErgebnis::kBedingungDruck], " Pa");
        // The overpressure check compares negated values, -pz < -pze, which is the same as pz >
        // pze. The difference therefore keeps the order used for the draught case.
        if (q)
            html += HtmlWertZeileById(0, 13025, pa(q->m_dPze) - pa(q->m_dPz), q->m_bBedingung[CErgebnis::kBedingungKalt],
                                      " Pa");
    }
    // kKeineTirb means that no second wall temperature exists, and it must not be printed as a
    // number. Where there is one, both temperature rows share a single flag: 60 and 45 °C against
    // a limit of 50 °C give +10 and -5, both marked as failed.
    const bool tirb = r.m_dTirb != CErgebnis::kKeineTirb;
    html += HtmlWertZeileById(10034, 13006, grad(r.m_dTiob) - grad(r.m_dTg), b[CErgebnis::kBedingungTemperatur], " °C");
    if (tirb)
        html += HtmlWertZeileById(0, 13007, grad(r.m_dTirb) - grad(r.m_dTg), b[CErgebnis::kBedingungTemperatur], " °C");

    html += FormatString(13002, LoadString(10402));
    if (!ueber) {
        html += HtmlWertZeileById(10255, 13008, r.m_dPz, -1, " Pa");
        html += HtmlWertZeileById(10254, 13009, r.m_dPze, -1, " Pa");
    } else {
        // Under overpressure the sign is turned for display, so a stored -35 reads as 35 Pa. The
        // records themselves keep the sign of the draught calculation.
        html += HtmlWertZeileById(10284, 13017, -r.m_dPz, -1, " Pa");
        html += HtmlWertZeileById(10282, 13018, -r.m_dPze, -1, " Pa");
    }
    html += HtmlWertZeileById(10140, 13011, r.m_dPB, -1, " Pa");
    html += HtmlWertZeileById(10125, 13010, r.m_dTob, -1, " °C");
    html += HtmlWertZeileById(10606, 13014, r.m_dTiob, -1, " °C");
    if (tirb) html += HtmlWertZeileById(0, 13015, r.m_dTirb, -1, " °C");
    html += HtmlWertZeileById(10279, 13012, r.m_dTg, -1, " °C");
    html += HtmlWertZeileById(10048, 13013, r.m_dWm, -1, " m/s");
    html += HtmlWertZeileById(10127, 13027, r.m_dWo, -1, " m/s");
    if (statistikAn()) {
        html += HtmlWertZeileById(10971, 10972, r.m_nStatRunden, -1, "");
        html += HtmlWertZeileById(0, 10973, r.m_bStatFlag, -1, "");
        html += HtmlWertZeileById(0, 10974, r.m_dStatLaenge, -1, " m");
    }
}

// --- Multiple occupancy -------------------------------------------------------------------------

std::string CSKopf::HtmlErgebnis() const {
    // Calc creates this object at step -1. Without it the page stays an empty string, not even a
    // summary.
    const CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF();
    if (!mf) return {};
    const bool berechnet = CalculatedFlag() != 0;
    bool druck = true;
    if (berechnet)
        for (int type : {0, 1, 2, 3, 4, 16, 17, 18}) druck = druck && mf->CheckBedingung(type);
    const bool temperatur = !berechnet || mf->CheckBedingung(CErgebnis_MF::kTemperatur);
    std::string html = zusammenfassung(berechnet, druck, temperatur);
    if (!berechnet) return html;

    const IAufBauERohr* rohr = AufBauRohr();
    // If the structure does not offer the multiple-occupancy interface, the number of heat
    // generators counts as 0 and the blocks keep their titles but list no fireplaces.
    const auto* mehrfach = dynamic_cast<const IAufBauEMehrfach*>(AufBau());
    const bool ueber = rohr && rohr->IsUeberdruck();
    const int belegungen = rohr ? rohr->GetBelegungen() : 0;
    struct Block {
        unsigned title;
        bool maxVariante;
        bool jeFeuerstaette;  // statistics after each shown fireplace, counting down
        bool nurMitWert;      // only cells with mW > -1
    };
    // The position in this array is also the index for GetAuswahl and Tabelle, so reordering the
    // entries would put titles over the wrong values.
    const Block blocks[CErgebnis_MF::kTabellen] = {
        {10067, false, false, false},
        {10069, false, false, false},
        {10913, false, true, false},
        {10930, false, true, true},
        {ueber ? 10943u : 10931u, true, false, true},
        {ueber ? 10944u : 10932u, true, false, true},
    };
    html += FormatString(13020);
    for (int t = 0; t < CErgebnis_MF::kTabellen; ++t) {
        const Block& block = blocks[t];
        // The selection does two jobs: -1 suppresses the whole block, and any other value is the
        // position of its statistics record.
        int index = GetAuswahl(t);
        if (index == -1) continue;
        html += FormatString(13002, LoadString(block.title));
        const CErgebnisTabelle& tabelle = mf->Tabelle(t);
        // The last two tables share exclusion grid 4; the first four each have their own.
        const int raster = t < 4 ? t : 4;
        for (int i = 0; i < belegungen && i < tabelle.GetRows(); ++i) {
            const int anzahl = mehrfach ? mehrfach->GetWaermeerzeugerAnzahl(i) : 0;
            for (int j = 0; j < anzahl && j < tabelle.GetColumns(); ++j) {
                if (mehrfach && mehrfach->IsAusgeschlossen(raster, i, j)) continue;
                const CErgebnisZelle& zelle = tabelle.At(i, j);
                // Written as a negated comparison so that a NaN is skipped along with -1 and
                // anything below it.
                if (block.nurMitWert && !(zelle.m_dWert[0] > -1.0)) continue;
                HtmlFeuerstaetteMF(html, zelle, i, j, block.maxVariante);
                // The index moves on for shown cells alone, as the skips above come first.
                // Starting at 5, three shown fireplaces take the statistics 5, 4 and 3;
                // HtmlStatistik ignores an index that has dropped below 0.
                if (block.jeFeuerstaette) HtmlStatistik(index--, html);
            }
        }
        if (!block.jeFeuerstaette) HtmlStatistik(index, html);
    }
    if (mf->m_bPZOAktiv) {
        html += FormatString(13002, LoadString(10947));
        const std::string label =
            LoadString(10216) + FormatText(" (%d.%d)", mf->m_nPZOBelegung, mf->m_nPZOWaermeerzeuger);
        // The verdict uses the unrounded difference, so -0.001 fails although the row shows zero.
        html += HtmlWertZeile(label, 13023, pa(mf->m_dPZOmax - mf->m_dPZO), mf->m_dPZOmax - mf->m_dPZO >= 0.0, " Pa");
    }
    // Has to run before the closing tag, since it appends further rows to the same table.
    HtmlTemperaturMF(html);
    html += "</table>";
    return html;
}

void CSKopf::HtmlFeuerstaetteMF(std::string& html, const CErgebnisZelle& zelle, int i, int j,
                                bool maxVariante) const {
    const std::string label = FormatString(10912, i + 1, j + 1);
    // An invalid cell gets one message row spanning the two remaining columns, and its numbers are
    // not read.
    if (!zelle.m_bGueltig) {
        html += FormatText("<tr><td>%s</td><td colspan=\"2\" class=\"NOKINFO\">%s</td></tr>", label, LoadString(10914));
        return;
    }
    const IAufBauERohr* rohr = AufBauRohr();
    const bool ueber = rohr && rohr->IsUeberdruck();
    const auto& w = zelle.m_dWert;
    // The verdicts compare the unrounded values; the texts show them rounded.
    html += HtmlWertZeile(label, 13019, (w[1] - w[0]) * 1000.0, w[1] - w[0] >= 0.0, " g/s");
    // The meaning of w[2] depends on the table: in the maximum variant it is subtracted from w[3],
    // otherwise w[4] is subtracted from it. Under overpressure the other tables show no pressure
    // row.
    if (maxVariante)
        html += HtmlWertZeile("", ueber ? 13022 : 13021, w[3] - w[2], w[3] - w[2] >= 0.0, " Pa");
    else if (!ueber)
        html += HtmlWertZeile("", 13005, w[2] - w[4], w[2] - w[4] >= 0.0, " Pa");
}

void CSKopf::HtmlTemperaturMF(std::string& html) const {
    const CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF();
    if (!mf) return;
    html += FormatString(13002, LoadString(10034));
    // Limited by the stored rows as well as by the occupancy, so the indexing below stays inside
    // the vector.
    const int zeilen = std::min(static_cast<int>(mf->m_Temperatur.size()), OccupancyCount() + 3);
    // Both -999 and exactly 0 stand for a row without a temperature, so a computed 0.0 °C would be
    // left out too.
    const auto gueltig = [mf](int k) {
        const double tiob = mf->m_Temperatur[static_cast<std::size_t>(k)].m_dWert[0];
        return tiob != -999.0 && tiob != 0.0;
    };
    const auto zeile = [&](int k) {
        const auto& v = mf->m_Temperatur[static_cast<std::size_t>(k)].m_dWert;
        html += HtmlWertZeile(FormatString(10503, k + 1), 13006, v[0] - v[1], v[0] - v[1] >= 0.0, " °C");
    };
    const IAufBauEWerte* aufbau = AufBau();
    const IAufBauERohr* rohr = AufBauRohr();
    const bool aussen = rohr && rohr->GetPlatzierung() != 0;
    // In wet operation with placement 0 the topmost valid row is shown, plus the next valid one
    // below if the section has an attachment. With rows 0 to 3 valid that means row 3, then row 2.
    // Otherwise each valid row appears.
    if (aufbau && aufbau->IsFeuchtbetrieb() && !aussen) {
        int oben = zeilen - 1;
        while (oben >= 0 && !gueltig(oben)) --oben;
        // No valid row leaves oben at -1, and the section then has just its title and perhaps
        // statistics.
        if (oben >= 0) {
            zeile(oben);
            if (const IAufBauEAbschnitt* abschnitt = AufBauAbschnitt(); abschnitt && abschnitt->HatAufsatz()) {
                int darunter = oben - 1;
                while (darunter >= 0 && !gueltig(darunter)) --darunter;
                if (darunter >= 0) zeile(darunter);
            }
        }
    } else {
        for (int k = 0; k < zeilen; ++k)
            if (gueltig(k)) zeile(k);
    }
    HtmlStatistik(GetAuswahl(6), html);
}

void CSKopf::HtmlStatistik(int index, std::string& html) const {
    const CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF();
    // Callers pass the selection unchecked, including -1 or a counter that has run past the start,
    // so the range test here is what protects the access below.
    if (!statistikAn() || !mf || index < 0 || index >= static_cast<int>(mf->m_Statistik.size())) return;
    const CErgebnisStat* s = mf->m_Statistik[static_cast<std::size_t>(index)].get();
    if (!s) return;
    html += HtmlWertZeileById(10971, 10972, s->m_nRunden, -1, "");
    html += HtmlWertZeileById(0, 10973, s->m_bFlag, -1, "");
    html += HtmlWertZeileById(0, 10974, s->m_dLaenge, -1, " m");
}

}  // namespace kestrel
