// The printed proof of function of multiple occupancy: the result tables of
// the operating states, the temperature condition per section and the
// assessment, as output lines of one group.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>
#include <initializer_list>

namespace kestrel {

namespace {

std::intptr_t docValue(int key) { return CKestrelApp::QueryActiveDocument(key); }

std::string kompakt(double value) {
    CWDouble item;
    item.SetValue(value);
    return item.GetCompactText(false);
}

// A line of the proof: the texts from the label column on, and the unit.
void AddZeile(AusgabeZeilen& lines, int group, const CModul& m, int kind, std::initializer_list<std::string> texts,
              std::string unit) {
    // The texts fill consecutive columns and the unit is written last, so a list long enough to
    // reach the unit column would lose that text to the unit. The longest list passed in here has
    // five texts.
    CAusgabeZeile& line = AddAusgabeZeile(lines, group, m.m_nNummer, m.m_nSubNummer, kind);
    int c = CAusgabeZeile::kBezeichnung;
    for (const std::string& t : texts) line.m_Spalte[static_cast<std::size_t>(c++)] = t;
    line.m_Spalte[CAusgabeZeile::kEinheit] = std::move(unit);
}

}  // namespace

void CSKopf::Print(AusgabeZeilen& lines, int& counter, int) { PrintNachweis(counter, 0, lines); }

// The counter goes up only once both guards have passed, so a head that prints nothing uses up no
// group number. Every line of the proof, including those of the result tables, then carries this
// one number.
void CSKopf::PrintNachweis(int& counter, int, AusgabeZeilen& lines) {
    if (!CBelegungsLauf::Mehrfachbelegung()) return;
    const CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF();
    if (!mf) return;
    ++counter;
    const int group = counter;
    const auto zeile = [&](int kind, std::initializer_list<std::string> texts, std::string unit = {}) {
        AddZeile(lines, group, *this, kind, texts, std::move(unit));
    };
    const IAufBauERohr* rohr = AufBauRohr();
    const auto* mehrfach = dynamic_cast<const IAufBauEMehrfach*>(AufBau());
    const bool ueber = rohr && rohr->IsUeberdruck();
    // Both flags start true and can only be lowered. The tables receive druck by reference, so a
    // single negative reserve in one of them decides the closing assessment.
    bool druck = true;
    bool alleGeloest = true;

    zeile(CAusgabeZeile::kWertZeile, {LoadString(10021)});
    zeile(CAusgabeZeile::kWertZeile,
          {LoadString(10033), LoadString(10315), LoadString(10316), LoadString(10317), LoadString(10037)});
    // This second heading belongs to the pressure rows. It has the same condition as the mitDruck
    // argument of tables 0 to 3 below, and the two must change together.
    if (!ueber)
        zeile(CAusgabeZeile::kWertZeile, {LoadString(10320), LoadString(10321), LoadString(10322), LoadString(10323)});
    const unsigned normal[] = {10077, 10078, 10318, 10319};
    // A selection of -1 leaves the table out. The call stands to the left of && on purpose: with
    // the operands swapped, one unsolved table would suppress the printing of all later ones.
    for (int t = 0; t < 4; ++t)
        if (GetAuswahl(t) != -1)
            alleGeloest = PrintErgebnisTabelle(counter, lines, t, normal[t], druck, !ueber, false) && alleGeloest;
    // Tables 4 and 5 bring their own headings and always print the pressure rows, in overpressure
    // too, with the values arranged as the maximum variant.
    for (int t = 4; t < 6; ++t) {
        if (GetAuswahl(t) == -1) continue;
        zeile(CAusgabeZeile::kWertZeile,
              {LoadString(ueber ? 10936 : 10935), LoadString(10315), LoadString(10316), LoadString(10317)});
        zeile(CAusgabeZeile::kWertZeile, {"", LoadString(ueber ? 10938 : 10937), LoadString(ueber ? 10940 : 10939)});
        alleGeloest = PrintErgebnisTabelle(counter, lines, t, t == 4 ? 10077 : 10078, druck, true, true) && alleGeloest;
    }

    // Temperature: one row per section; a row not computed drops the part.
    const int n = OccupancyCount();
    const int zeilen = static_cast<int>(mf->m_Temperatur.size());
    int abschnitte = (rohr ? rohr->GetBelegungen() : 0) + (mehrfach ? mehrfach->GetAbsSchorn() : 0);
    if (const IAufBauEAbschnitt* a = AufBauAbschnitt(); a && a->HatAufsatz()) ++abschnitte;
    // The sum of the sections is capped by the occupancies plus three and by the rows that exist,
    // which keeps the index below in range. With n = 4, sections 4 + 3 + 1 = 8 and ten rows,
    // min(8, 7, 10) gives 7 printed rows.
    abschnitte = std::min({abschnitte, n + 3, zeilen});
    bool entfaellt = false;
    // The value -999.0 marks a row that was not computed. One such row among the first n drops the
    // whole table, and the assessment then shows text 10301 in place of a verdict.
    for (int k = 0; k < n && k < zeilen; ++k)
        if (mf->m_Temperatur[static_cast<std::size_t>(k)].m_dWert[0] == -999.0) entfaellt = true;
    bool temperatur = true;
    if (!entfaellt) {
        zeile(CAusgabeZeile::kWertZeile,
              {LoadString(10034), LoadString(10324), LoadString(10325), LoadString(10326)});
        for (int k = 0; k < abschnitte; ++k) {
            const auto& v = mf->m_Temperatur[static_cast<std::size_t>(k)].m_dWert;
            // The reserve is the first value less the second, and zero still passes. For example
            // 48.5 against 50.0 gives -1.5, which prints text 253 and fails the temperature
            // condition for the whole proof.
            const double d = v[0] - v[1];
            if (d < 0.0) temperatur = false;
            zeile(CAusgabeZeile::kWertZeile,
                  {FormatString(10327, k + 1), kompakt(v[0]), kompakt(v[1]), kompakt(d), LoadString(d < 0.0 ? 253 : 252)},
                  "°C");
        }
    }
    const std::string erfuellt = LoadString(10037);
    zeile(CAusgabeZeile::kWertZeile, {" "});
    zeile(CAusgabeZeile::kInfoZeile, {" ", LoadString(10271)});
    zeile(CAusgabeZeile::kWertZeile, {LoadString(10033), LoadString(druck ? 252 : 253)}, erfuellt);
    zeile(CAusgabeZeile::kWertZeile,
          {LoadString(10034), LoadString(entfaellt ? 10301 : temperatur ? 252 : 253)}, erfuellt);
    zeile(CAusgabeZeile::kWertZeile, {" "});
    // A dropped temperature part does not count against the result; the pressure condition alone
    // then decides.
    const bool alle = druck && (entfaellt || temperatur);
    unsigned satz = 0;
    // The order matters: while not all operating states are checked, sentence 10970 is printed
    // whatever the verdict is. Only after that does document value 72 choose between the two pairs
    // of pass and fail sentences.
    if (mehrfach && !mehrfach->AreAllBetriebszustaendeChecked())
        satz = 10970;
    else if (docValue(72))
        satz = alle ? 10831 : 10832;
    else
        satz = alle ? 10272 : 10273;
    zeile(CAusgabeZeile::kInfoZeile2, {LoadString(satz)});
    if (docValue(DocKey::kFanInUse)) zeile(CAusgabeZeile::kInfoZeile2, {LoadString(10556)});
    // This explains the "*" rows, since the flag is false only if a table met a cell without a
    // valid result.
    if (!alleGeloest) {
        zeile(CAusgabeZeile::kWertZeile, {" "});
        zeile(CAusgabeZeile::kUnterUeberschrift, {LoadString(10420)});
    }
    zeile(CAusgabeZeile::kWertZeile, {" "});
}

// Prints one table and returns false if it held an invalid cell. The verdict on the reserves goes
// back separately through druck, which is lowered but never raised, so the caller can pass the
// same flag through all tables. The counter is the group number here and is not advanced.
bool CSKopf::PrintErgebnisTabelle(int counter, AusgabeZeilen& lines, int table, unsigned title, bool& druck,
                                  bool mitDruck, bool maxVariante) {
    const CErgebnis_MF* mf = m_Ergebnisse.GetErgebnisMF();
    if (!mf) return true;
    const auto zeile = [&](int kind, std::initializer_list<std::string> texts, std::string unit = {}) {
        AddZeile(lines, counter, *this, kind, texts, std::move(unit));
    };
    const IAufBauERohr* rohr = AufBauRohr();
    const auto* mehrfach = dynamic_cast<const IAufBauEMehrfach*>(AufBau());
    const bool ueber = rohr && rohr->IsUeberdruck();
    const CErgebnisTabelle& tab = mf->Tabelle(table);
    bool geloest = true;
    // Supplies the verdict text and also lowers druck as a side effect, so each reserve that is
    // printed through it is judged as well.
    const auto urteil = [&druck](double d) {
        if (d < 0.0) druck = false;
        return LoadString(d < 0.0 ? 253 : 252);
    };
    zeile(CAusgabeZeile::kInfoZeile, {" ", LoadString(title)});
    for (int i = 0; i < OccupancyCount() && i < tab.GetRows(); ++i) {
        const int anzahl = mehrfach ? mehrfach->GetWaermeerzeugerAnzahl(i) : 0;
        // The first occupancy with a count below one ends the table, so later rows are not looked
        // at. Without the multiple-occupancy interface the count is 0 and only the title appears.
        if (anzahl < 1) break;
        for (int j = 0; j < anzahl && j < tab.GetColumns(); ++j) {
            const CErgebnisZelle& zelle = tab.At(i, j);
            const auto& w = zelle.m_dWert;
            // A negative first value means that the cell takes no part: it prints nothing and does
            // not touch the verdict.
            if (w[0] < 0.0) continue;
            const std::string label = LoadString(10216) + FormatText(" %d.%d", i + 1, j + 1);
            // An invalid cell still shows its first value, the only one used from it, and fails
            // the pressure condition as well as the solved flag.
            if (!zelle.m_bGueltig) {
                druck = false;
                geloest = false;
                zeile(CAusgabeZeile::kWertZeile, {label, "-", kompakt(w[0] * 1000.0), "-", "*"}, "g/s");
                if (mitDruck) zeile(CAusgabeZeile::kWertZeile, {"", "-", "-", "-", "*"}, "Pa");
                continue;
            }
            // The flows are scaled by 1000 to match the unit g/s. With w[0] = 0.0140 and w[1] =
            // 0.0152 the reserve is 1.2 g/s.
            const double m = (w[1] - w[0]) * 1000.0;
            zeile(CAusgabeZeile::kWertZeile,
                  {label, kompakt(w[1] * 1000.0), kompakt(w[0] * 1000.0), kompakt(m), urteil(m)}, "g/s");
            if (!mitDruck) continue;
            double a = w[2], b = w[4];
            // In each variant the reserve d equals the shown a less the shown b. In overpressure
            // both signs are turned for display: w[2] = -20 and w[3] = -12 show as 20 and 12, with
            // a reserve of 8 Pa.
            if (maxVariante) {
                a = ueber ? -w[2] : w[3];
                b = ueber ? -w[3] : w[2];
            }
            const double d = maxVariante ? w[3] - w[2] : w[2] - w[4];
            zeile(CAusgabeZeile::kWertZeile, {"", kompakt(a), kompakt(b), kompakt(d), urteil(d)}, "Pa");
        }
    }
    return geloest;
}

}  // namespace kestrel
