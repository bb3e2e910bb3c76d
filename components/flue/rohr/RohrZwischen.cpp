// Pipe section: the intermediate results of the table of internal values,
// one column per calculation step of the block.

#include "components/flue/rohr/Rohr.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <functional>

namespace kestrel {

namespace {

// Builds the listing of intermediate values as labelled rows, with one value column per
// calculation step in the range first to end, end excluded. Connected modules write their rows
// first, then come the section's title, its flue-gas rows, the annular gap and the combustion air
// duct. Row tables pair a label and unit with a getter, and small lambdas turn each table entry
// into an output line. All parts append to the same lines and share one counter, so the call order
// is the order of the listing. A missing step result ends the listing early, leaving the rows
// written so far in place.
struct Reihe {
    const char* label;
    std::function<double(const CRechnen&)> wert;
    const char* unit;  // null: the unit column is not written
    const CWDouble* fest = nullptr;  // the same section value in every step column
};

// Wraps a pointer to a CZustandsWert member in a getter, so a table row needs only the member's
// name. Plain double members such as the mass flow do not fit this signature and use their own
// lambda.
Reihe feld(const char* label, CZustandsWert CRechnen::*f, const char* unit) {
    return {label, [f](const CRechnen& r) { return (r.*f).GetValue(); }, unit};
}

}  // namespace

// Appends to lines and advances through the shared counter; nothing is returned, so a caller
// cannot tell a complete listing from one that stopped at a gap.
void CRohr::AusgabeZwischenergebnisse(int first, int end, int& counter, AusgabeZeilen& lines) {
    // These modules receive the range as passed in, before it is clamped to this section's number
    // of steps.
    if (m_pZweig) m_pZweig->AddZwischenergebnisse(lines, counter, first, end);
    if (m_pVor) m_pVor->AddZwischenergebnisse(lines, counter, first, end);

    // Keeps every later index inside m_Zustaende0. With 3 stored steps, a request from -1 to 5
    // becomes 0 to 3. If the range ends up empty, the loops do not run and rows carry labels and
    // units without step values.
    first = std::max(first, 0);
    end = std::min(end, static_cast<int>(m_Zustaende0.size()));
    const auto zeile = [&](int kind, std::string label) -> CAusgabeZeile& {
        return AddModulZeile(lines, counter, *this, kind, std::move(label));
    };
    const auto neueZeile = [&](const char* label, const char* unit) -> CAusgabeZeile& {
        CAusgabeZeile& line = zeile(CAusgabeZeile::kWertZeile, label);
        // A null unit leaves the column untouched, while an empty string is still assigned to it.
        if (unit) line.m_Spalte[CAusgabeZeile::kEinheit] = unit;
        return line;
    };
    zeile(CAusgabeZeile::kInfoZeile, " ");
    std::string titel;
    GetSectionTitle(&titel);
    zeile(CAusgabeZeile::kUnterUeberschrift, text::ToUpper(titel));
    if (m_pUeberStroem) {
        // Unlike the modules at the top, this one gets the clamped range.
        m_pUeberStroem->AddZwischenergebnisse(lines, counter, first, end);
        zeile(CAusgabeZeile::kUnterUeberschrift, " ");
    }

    // The state of a step: set 0, or set 1 where set 0 carries no mass flow
    // (-0.0 counts as none); null when the calculation left a gap.
    const auto zustand = [&](int i) -> const CRechnen* {
        const CRechnen* s0 = m_Zustaende0[static_cast<std::size_t>(i)].get();
        // Set 1 is consulted both when set 0 has no object for the step and when its flow is zero.
        // The index is used unchecked, so callers must stay within the clamped range.
        if (s0 && s0->m_dMassenstrom != 0.0) return s0;
        return Zustand(i, true);
    };
    // A row over the steps; false when a step is missing, which ends the listing.
    const auto reihe = [&](const Reihe& r) {
        // The line is added before any step is looked up, so a gap at the third step leaves a row
        // holding the first two values.
        CAusgabeZeile& line = neueZeile(r.label, r.unit);
        int spalte = 0;
        for (int i = first; i < end; ++i) {
            const CRechnen* s = zustand(i);
            if (!s) return false;
            SetAusgabeWert(line, spalte, r.wert(*s));
        }
        return true;
    };
    // Repeats one section value under each step. It looks up no step state, so it cannot detect a
    // gap and has no result to report.
    const auto konstant = [&](const char* label, const CWDouble& item, const char* unit) {
        CAusgabeZeile& line = neueZeile(label, unit);
        int spalte = 0;
        for (int i = first; i < end; ++i) SetAusgabeWert(line, spalte, item.GetValue());
    };

    // Entries with a fourth member are constant over the steps and have no getter. The last row is
    // derived: a PH of 12 Pa less a PRges of 9.5 Pa shows 2.5 Pa.
    const Reihe gas[] = {
        {"Abgasmassenstrom im Abschnitt", [](const CRechnen& r) { return r.m_dMassenstrom; }, "kg/s"},
        feld("Eintrittstemperatur", &CRechnen::m_dTe, "°C"),
        feld("Austrittstemperatur", &CRechnen::m_dTo, "°C"),
        feld("mittlere Abgastemperatur", &CRechnen::m_dTm, "°C"),
        feld("Oberflächentemperatur Austritt", &CRechnen::m_dTiob, "°C"),
        feld("Wärmeinhalt - Eintritt", &CRechnen::m_dQEin, "J/s"),
        feld("Wärmeinhalt - Austritt", &CRechnen::m_dQAus, "J/s"),
        feld("Wärmeinhalt - mittlere", &CRechnen::m_dQMittel, "J/s"),
        feld("innerer Wärmeübergangskoeffizient", &CRechnen::m_dAlphaI, "W/(m²K)"),
        feld("Reynolds-Zahl", &CRechnen::m_dRe, ""),
        feld("Nusselt-Zahl", &CRechnen::m_dNu, ""),
        feld("Prandtl-Zahl", &CRechnen::m_dPrandtl, ""),
        feld("Rohrreibunsgzahl, rauh", &CRechnen::m_dPsi, ""),
        feld("Rohrreibunsgzahl, glatt", &CRechnen::m_dPsiGlatt, ""),
        {"aüßerer Wärmeübergangskoeffizient", nullptr, "W/(m²K)", &m_dAlphaAussen},
        {"Wärmedurchlaßwiderstand", nullptr, "m²K/W", &m_dWdw},
        feld("Wärmedurchgangskoeffizient", &CRechnen::m_dK, "W/(m²K)"),
        feld("Abkühlzahl", &CRechnen::m_dAbkuehlzahl, ""),
        feld("mittlere Dichte", &CRechnen::m_dRho, "kg/m³"),
        feld("Gaskonstante", &CRechnen::m_dR, "J/(KG*K)"),
        feld("mittlere Abgasgeschwindigkeit", &CRechnen::m_dW, "m/s"),
        feld("Druckänderung durch G.änderung", &CRechnen::m_dPG, "Pa"),
        feld("Druck. Reibung+Formwiderstand", &CRechnen::m_dPR, "Pa"),
        feld("Zeta13", &CRechnen::m_dZeta13, nullptr),
        feld("P13", &CRechnen::m_dP13, "Pa"),
        feld("Zeta23", &CRechnen::m_dZeta23, nullptr),
        feld("P23", &CRechnen::m_dP23, "Pa"),
        feld("Ruhedruck", &CRechnen::m_dPH, "Pa"),
        feld("Widerstandsdruck", &CRechnen::m_dPRges, "Pa"),
        {" - Förderdruck", [](const CRechnen& r) { return r.m_dPH.GetValue() - r.m_dPRges.GetValue(); }, "Pa"},
    };
    for (const Reihe& r : gas) {
        // The constant must be tested first, because its getter is empty and calling an empty
        // std::function throws. A gap in any other row leaves the whole method, so the annular gap
        // and air duct blocks are skipped too.
        if (r.fest)
            konstant(r.label, *r.fest, r.unit);
        else if (!reihe(r))
            return;
    }

    // Writes a heading and three geometry rows, filling only the first value column since geometry
    // does not vary by step. Without an air duct object the rows still appear, with label and unit
    // but no value.
    const auto geometrie = [&](const char* kopf) {
        zeile(CAusgabeZeile::kInfoZeile, kopf);
        const std::pair<const char*, const CWDouble*> rows[] = {
            {"Querschnitt", m_pVerbLuft ? &m_pVerbLuft->m_Flaeche : nullptr},
            {"Umfang", m_pVerbLuft ? &m_pVerbLuft->m_Umfang : nullptr},
            {"hydraulischer Durchmesser", m_pVerbLuft ? &m_pVerbLuft->m_Durchmesser : nullptr},
        };
        for (const auto& [label, item] : rows) {
            // The unit hangs on the label's first letter: Querschnitt gets m², the other two get
            // m. Renaming a label or adding one with Q changes its unit.
            CAusgabeZeile& line = neueZeile(label, label[0] == 'Q' ? "m²" : "m");
            if (item) line.m_Spalte[CAusgabeZeile::kWert1] = item->GetCompactText(false);
        }
    };

    if (m_bRingspaltIsoliert) {
        geometrie("Ringspalt");
        // These rows go through the same step lookup as the flue-gas rows, so set 0 or set 1 is
        // chosen by the flue-gas mass flow, not by the air mass flow shown here.
        const Reihe spalt[] = {
            {"Verbrennungsluftmassenstrom", [](const CRechnen& r) { return r.m_dMassenstromLuft; }, "kg/s"},
            feld("Eintrittstemperatur", &CRechnen::m_dTeLuft, "°C"),
            feld("Austrittstemperatur", &CRechnen::m_dToLuft, "°C"),
            feld("mittlere Abgastemperatur", &CRechnen::m_dTmLuft, "°C"),
            feld("mittlere Dichte", &CRechnen::m_dRhoLuft, "kg/m³"),
            feld("Strömungsgeschwindigkeit", &CRechnen::m_dWLuft, "m/s"),
            feld("innerer Wärmeübergangskoeffizient", &CRechnen::m_dAlphaLuftInnen, "W/(m²K)"),
            feld("Reynolds-Zahl", &CRechnen::m_dReLuft, ""),
            feld("Nusselt-Zahl", &CRechnen::m_dNuLuft, ""),
            feld("Prandtl-Zahl", &CRechnen::m_dPrandtlLuft, ""),
            feld("Rohrreibunsgzahl, rauh", &CRechnen::m_dPsiLuft, ""),
            feld("Rohrreibunsgzahl, glatt", &CRechnen::m_dPsiGlattLuft, ""),
            feld("aüßerer Wärmeübergangskoeffizient", &CRechnen::m_dAlphaLuftAussen, "W/(m²K)"),
            feld("Zeta13", &CRechnen::m_dZeta13Luft, nullptr),
            feld("P13", &CRechnen::m_dP13Luft, "Pa"),
            feld("Zeta23", &CRechnen::m_dZeta23Luft, nullptr),
            feld("P23", &CRechnen::m_dP23Luft, "Pa"),
            feld("Druckänderung durch G.änderung", &CRechnen::m_dPGLuft, "Pa"),
            feld("Druck. Reibung+Formwiderstand", &CRechnen::m_dPRLuft, "Pa"),
            feld("Ruhedruck", &CRechnen::m_dPHLuft, "Pa"),
            feld("Widerstandsdruck", &CRechnen::m_dPRgesLuft, "Pa"),
            {"tats. notw. Förderdruck Zuluft", [](const CRechnen& r) { return r.m_dPwLuft; }, "Pa"},
        };
        for (const Reihe& r : spalt)
            if (!reihe(r)) return;
    }

    if (m_pVerbLuft && !m_pVerbLuft->Werte().empty()) {
        geometrie("Verbrennungsluftleitung");
        const std::vector<CVerbLuftWerte>& werte = m_pVerbLuft->Werte();
        using Wert = std::function<double(const CVerbLuftWerte&)>;
        // Here Reihe supplies just label and unit; the getter is the pair's second member because
        // it reads the duct's own step values. A null getter marks the temperature row. Viscosity
        // is scaled to match its unit text, so 0.000018 appears as 18.
        const std::pair<Reihe, Wert> kanal[] = {
            {{"Verbrennungsluftmassenstrom", nullptr, "kg/s"},
             [](const CVerbLuftWerte& r) { return r.m_dMassenstrom; }},
            {{"Zulufttemperatur", nullptr, "°C"}, nullptr},
            {{"Reynoldszahl", nullptr, nullptr}, [](const CVerbLuftWerte& r) { return r.m_dRe; }},
            {{"dynamische Viskosität", nullptr, "* 1E-6 * Ns/m²"},
             [](const CVerbLuftWerte& r) { return r.m_dEta * 1e6; }},
            {{"Rohrreibungszahl", nullptr, nullptr}, [](const CVerbLuftWerte& r) { return r.m_dLambda; }},
            {{"mittlere Dichte", nullptr, "kg/m³"}, [](const CVerbLuftWerte& r) { return r.m_dRho; }},
            {{"Strömungsgeschwindigkeit", nullptr, "m/s"}, [](const CVerbLuftWerte& r) { return r.m_dW; }},
            {{"Zeta13", nullptr, nullptr}, [](const CVerbLuftWerte& r) { return r.m_ZetaZusammen.GetValue(); }},
            {{"P13", nullptr, "Pa"}, [](const CVerbLuftWerte& r) { return r.m_PZusammen.GetValue(); }},
            {{"Zeta23", nullptr, nullptr}, [](const CVerbLuftWerte& r) { return r.m_ZetaAbzweig.GetValue(); }},
            {{"P23", nullptr, "Pa"}, [](const CVerbLuftWerte& r) { return r.m_PAbzweig.GetValue(); }},
            {{"Widerstandsdruck", nullptr, "Pa"}, [](const CVerbLuftWerte& r) { return r.m_dDruckverlust; }},
        };
        for (const auto& [r, wert] : kanal) {
            // The temperature is a single value of the duct, so it is repeated across the steps
            // instead of being read from the step values.
            if (!wert) {
                konstant(r.label, m_pVerbLuft->m_Temperatur, r.unit);
                continue;
            }
            CAusgabeZeile& line = neueZeile(r.label, r.unit);
            int spalte = 0;
            for (int i = first; i < end; ++i) {
                // The range was clamped to the section's states, not to the duct's list, which may
                // be shorter. With 3 steps and 2 duct values, the row keeps two values and the
                // listing ends.
                if (static_cast<std::size_t>(i) >= werte.size()) return;
                SetAusgabeWert(line, spalte, wert(werte[static_cast<std::size_t>(i)]));
            }
        }
    }
}

}  // namespace kestrel
