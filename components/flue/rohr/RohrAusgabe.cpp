// Pipe section: the value listing of the calculation (per step both
// condition sets side by side) and the fit warning of the input pages.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "platform/text/Format.h"

#include <cstring>

namespace kestrel {

namespace {

using Feld = CZustandsWert CRechnen::*;

// The viscosity rows multiply the stored value by 1e6 before printing, so the power of ten sits in
// the unit text: 0.000018 is shown as 18. Change the factor and this text together.
constexpr const char* kViskositaetEinheit = "* 1E-6 * Ns/m²";

// Writes lines for one module under one group number. It keeps references to the line list and the
// module, so it must not outlive them. The group number is a copy, so a later change of the
// caller's counter does not reach it.
class Liste {
public:
    Liste(AusgabeZeilen& lines, int group, const CModul& m) : m_Lines(lines), m_nGroup(group), m_Modul(m) {}

    // Appends the line at once and returns it for completion. The users here finish filling it
    // before they add the next line.
    CAusgabeZeile& zeile(int kind, std::string label) {
        return AddModulZeile(m_Lines, m_nGroup, m_Modul, kind, std::move(label));
    }
    void kopf(std::string label) {
        zeile(CAusgabeZeile::kUnterUeberschrift, std::move(label));
        zeile(CAusgabeZeile::kLeerZeile, "");
    }
    // The two values go into adjacent columns. An empty w2 leaves the second column blank, and a
    // null unit leaves the unit column untouched, as for the dimensionless numbers.
    CAusgabeZeile& wert(std::string label, std::string w1, std::string w2, const char* unit) {
        CAusgabeZeile& line = zeile(CAusgabeZeile::kWertZeile, std::move(label));
        line.m_Spalte[CAusgabeZeile::kWert1] = std::move(w1);
        line.m_Spalte[CAusgabeZeile::kWert1 + 1] = std::move(w2);
        if (unit) line.m_Spalte[CAusgabeZeile::kEinheit] = unit;
        return line;
    }

private:
    AusgabeZeilen& m_Lines;
    int m_nGroup;
    const CModul& m_Modul;
};

std::string kompakt(const CWDouble& item) { return item.GetCompactText(false); }
std::string kompakt(const CZustandsWert& item) { return item.GetCompactText(false); }

// A computed value through the listing's temporary item, with the unit
// settings of the item it derives from when one is given.
std::string kompakt(double value, const CZustandsWert* vorbild = nullptr) {
    CWDouble temp;
    // The template is copied before the value is set; in the reverse order the copy could replace
    // the computed value.
    if (vorbild) temp.CopyFrom(vorbild->AlsWert());
    temp.SetValue(value);
    return temp.GetCompactText(false);
}

// One row of a value table. The member pointer names a field without naming a state, so the same
// row can be read from the set 1 and the set 0 state of a step.
struct Zeile {
    const char* label;
    Feld feld;
    const char* unit;
};

}  // namespace

void CRohr::AusgabeWerte(AusgabeZeilen& lines, int& counter) const {
    // Counted up before the writer copies it: all lines of this section, over all its steps, share
    // one new group number.
    ++counter;
    Liste l(lines, counter, *this);

    // The title starts as an empty value line and becomes an info line only for the two class
    // names tested below. A section of another class keeps the empty line.
    CAusgabeZeile& titel = l.zeile(CAusgabeZeile::kWertZeile, "");
    const char* klasse = GetRuntimeClass()->m_lpszClassName;
    const IAufBauERohr* aufbau = Aufbau();
    if (std::strcmp(klasse, "CVerb") == 0) {
        titel.m_nArt = CAusgabeZeile::kInfoZeile;
        titel.m_Spalte[CAusgabeZeile::kBezeichnung] = "Verbindungsstück";
    } else if (std::strcmp(klasse, "CSchorn") == 0) {
        titel.m_nArt = CAusgabeZeile::kInfoZeile;
        // Without a structure the operating mode is unknown and the plain chimney title is used.
        titel.m_Spalte[CAusgabeZeile::kBezeichnung] =
            aufbau && aufbau->IsUeberdruck() ? "Senkrechter Abschnitt Abgasanlage" : "Schornstein";
    }

    // The order of the entries is the print order. The flue-gas values are split over three tables
    // because the outer heat transfer coefficient and the ambient temperature, which are not
    // fields of the state, are printed between them.
    static constexpr Zeile kGas[] = {
        {"mittlere Dichte", &CRechnen::m_dRho, "kg/m³"},
        {"Gaskonstante", &CRechnen::m_dR, "J/(kg*K)"},
        {"mittlere Abgasgeschwindigkeit", &CRechnen::m_dW, "m/s"},
        {"Reynoldszahl", &CRechnen::m_dRe, nullptr},
        {"Wärmeleitfähigkeit Abgas", &CRechnen::m_dLambda, "W/(m*K)"},
        {"spezifische Wärmekapazität", &CRechnen::m_dCp, "J/(kg*K)"},
        {"Prandtl-Zahl", &CRechnen::m_dPrandtl, nullptr},
        {"Rohrreibungszahl - glatt", &CRechnen::m_dPsiGlatt, nullptr},
        {"- rauh", &CRechnen::m_dPsi, nullptr},
        {"Nusselt-Zahl", &CRechnen::m_dNu, nullptr},
        {"Wärmeübergangskoeffizient, innen", &CRechnen::m_dAlphaI, "W/(m²*K)"},
    };
    static constexpr Zeile kGas2[] = {
        {"Wärmedurchgangskoeffizient", &CRechnen::m_dK, "W/(m²*K)"},
        {"Abkühlzahl", &CRechnen::m_dAbkuehlzahl, nullptr},
    };
    static constexpr Zeile kGas3[] = {
        {"mittlere Abgastemperatur", &CRechnen::m_dTm, "°C"},
        {"Austrittstemperatur", &CRechnen::m_dTo, "°C"},
        {"Dichte Austritt ", &CRechnen::m_dRhoAus, "kg/m³"},
        {"Abgasgeschwindigkeit Austritt", &CRechnen::m_dWAus, "m/s"},
    };
    static constexpr Zeile kSpalt[] = {
        {"mittlere Dichte", &CRechnen::m_dRhoLuft, "kg/m³"},
        {"mittlere Abgasgeschwindigkeit", &CRechnen::m_dWLuft, "m/s"},
        {"Reynoldszahl", &CRechnen::m_dReLuft, nullptr},
        {"Wärmeleitfähigkeit Abgas", &CRechnen::m_dLambdaLuft, "W/(m*K)"},
        {"spezifische Wärmekapazität", &CRechnen::m_dCpLuft, "J/(kg*K)"},
        {"Prandtl-Zahl", &CRechnen::m_dPrandtlLuft, nullptr},
        {"Rohrreibungszahl - glatt", &CRechnen::m_dPsiGlattLuft, nullptr},
        {"- rauh", &CRechnen::m_dPsiLuft, nullptr},
        {"Nusselt-Zahl", &CRechnen::m_dNuLuft, nullptr},
        {"Wärmeübergangskoeffizient, innen", &CRechnen::m_dAlphaLuftInnen, "W/(m²*K)"},
        {"Wärmeübergangskoeffizient, außen", &CRechnen::m_dAlphaLuftAussen, "W/(m²*K)"},
        {"Wärmedurchgangskoeffizient", &CRechnen::m_dKLuft, "W/(m²*K)"},
        {"Abkühlzahl", &CRechnen::m_dAbkuehlzahlLuft, nullptr},
        {"Eintrittstemperatur", &CRechnen::m_dTeLuft, "°C"},
        {"mittlere Abgastemperatur", &CRechnen::m_dTmLuft, "°C"},
        {"Austrittstemperatur", &CRechnen::m_dToLuft, "°C"},
        {"Dichte Austritt ", &CRechnen::m_dRhoLuftAus, "kg/m³"},
        {"Abgasgeschwindigkeit Austritt", &CRechnen::m_dWLuftAus, "m/s"},
    };

    const CGrunddaten* grunddaten = Grunddaten();
    const bool nebenluft = m_pSettings && m_pSettings->HatNebenluft();
    const bool schichten = m_nWdwGruppe.GetValue() == 6;
    // Each mask matches only its own digit, so three queries are needed: a code with digit 3 in
    // that position answers to 0x3000 but not to 0x1000 or 0x2000. Air routing 3 counts without
    // asking the structure.
    const bool luftseite = m_nLuftFuehrung == 3 || (aufbau && (aufbau->MatchSchachtCode(0x1000) ||
                                                               aufbau->MatchSchachtCode(0x2000) ||
                                                               aufbau->MatchSchachtCode(0x3000)));
    // Null when the air side does not apply, when there is no duct or when the duct has no records
    // yet. With air routing 3 the gap pressures of the state are then listed instead; otherwise
    // the air block is left out.
    const CVerbLuft* kanal = luftseite && m_pVerbLuft && !m_pVerbLuft->Werte().empty() ? m_pVerbLuft.get() : nullptr;

    for (std::size_t i = 0; i < m_Zustaende1.size(); ++i) {
        const CRechnen* s1 = m_Zustaende1[i].get();
        // Set 1 sets the number of steps. If set 0 is shorter, this gives null instead of reading
        // past its end.
        const CRechnen* s0 = i < m_Zustaende0.size() ? m_Zustaende0[i].get() : nullptr;
        // The calculation fills both sets together; a gap ends the listing here.
        if (!s1 || !s0) return;
        const auto beide = [&](const Zeile& z) { l.wert(z.label, kompakt(s1->*z.feld), kompakt(s0->*z.feld), z.unit); };
        // For values listed for set 1 only; the second column stays blank.
        const auto satz1 = [&](const char* label, const CZustandsWert& item, const char* unit) {
            l.wert(label, kompakt(item), "", unit);
        };
        // Layer n is read from index n - 1, so layers 2 to 5 use indices 1 to 4. Index 0 is
        // printed by the caller as the outer wall temperature, for unlayered walls too. Only wall
        // group 6 gets the layer lines.
        const auto schichtZeilen = [&](const std::array<CZustandsWert, 5>& t) {
            if (!schichten) return;
            for (int n = 2; n <= 5; ++n)
                satz1(text::Format("- Schicht %d", n).c_str(), t[static_cast<std::size_t>(n - 1)], "°C");
        };

        // 1. Flue gas.
        l.kopf("Temperatur bei Beharrung/fehlende Beharrung " + s1->m_strBetriebsfall);
        l.wert("dynamische Viskosität", kompakt(s1->m_dEta.GetValue() * 1e6), kompakt(s0->m_dEta.GetValue() * 1e6),
               kViskositaetEinheit);
        for (const Zeile& z : kGas) beide(z);
        // This coefficient belongs to the section and not to a step's state, so both columns show
        // the same number.
        l.wert("Wärmeübergangskoeffizient, außen", kompakt(m_dAlphaAussen), kompakt(m_dAlphaAussen), "W/(m²*K)");
        for (const Zeile& z : kGas2) beide(z);
        const CWDouble* aussen = nullptr;
        // The second column takes the second air temperature of the basic data only if bit 8 of
        // the set 0 operating case is set and the structure has secondary air: case 9 (8 + 1)
        // qualifies, case 7 does not. Without basic data the column is blank.
        if (grunddaten)
            aussen = (s0->m_nBetriebsfall & 8) != 0 && nebenluft ? &grunddaten->m_dTl[1] : &grunddaten->m_dTl[0];
        l.wert("Umgebungslufttemperatur", kompakt(m_dUmgebungstemperatur), aussen ? kompakt(*aussen) : "", "°C");
        for (const Zeile& z : kGas3) beide(z);
        satz1("Innenwandtemperatur Eintritt", s1->m_dTiwEin, "°C");
        satz1("Aussenwandtemperatur Eintritt", s1->m_dTSchichtEin[0], "°C");
        satz1("Srad", s1->m_dTx, nullptr);
        schichtZeilen(s1->m_dTSchichtEin);
        satz1("Innenwandtemperatur Austritt", s1->m_dTiwAus, "°C");
        satz1("Aussenwandtemperatur Austritt", s1->m_dTSchichtAus[0], "°C");
        schichtZeilen(s1->m_dTSchichtAus);

        // 2. The ring gap as a flow of its own.
        if (m_bRingspaltIsoliert) {
            l.kopf("Ringspalt");
            l.wert("dynamische Viskosität", kompakt(s1->m_dEtaLuft.GetValue() * 1e6),
                   kompakt(s0->m_dEtaLuft.GetValue() * 1e6), kViskositaetEinheit);
            for (const Zeile& z : kSpalt) beide(z);
        }

        // 3. Pressures of the state without thermal equilibrium.
        l.kopf("Drücke");
        // Pressures fill one column only. The state values passed in come from set 0, although
        // they stand in the column that holds set 1 in the temperature block.
        const auto druck = [&](const char* label, std::string value) { l.wert(label, std::move(value), "", "Pa"); };
        druck("Widerstandsdruck Reibung u. Form.", kompakt(s0->m_dPR));
        druck("Druckänd. durch Geschwind.änderung", kompakt(s0->m_dPG));
        druck("Widerstandsdruck", kompakt(s0->m_dPRges));
        druck("Ruhedruck", kompakt(s0->m_dPH));
        // Static pressure minus total resistance, computed here and not stored: 12 Pa and 5 Pa
        // give 7 Pa. The static pressure item lends its unit settings, so the result is shown like
        // the lines above.
        druck("notwendiger Förderdruck", kompakt(s0->m_dPH.GetValue() - s0->m_dPRges.GetValue(), &s0->m_dPH));

        // 4. The air side.
        if (kanal) {
            // The duct keeps one record per step. When this step has none, the listing ends here,
            // with the step's flue-gas and pressure blocks already written.
            if (i >= kanal->Werte().size()) return;
            const CVerbLuftWerte& r = kanal->Werte()[i];
            // The same duct object describes the concentric gap and a separate combustion-air
            // duct; only the air routing decides the heading.
            l.kopf(m_nLuftFuehrung == 3 ? "Ringspalt" : "Verbrennungsluftleitung");
            l.wert("hydraulischer Durchmesser", kompakt(kanal->m_Durchmesser), "", "m");
            l.wert("Umfang", kompakt(kanal->m_Umfang), "", "m");
            l.wert("Querschnitt", kompakt(kanal->m_Flaeche), "", "m²");
            l.wert("Rohrreibungszahl", kompakt(r.m_dLambda), "", nullptr);
            l.wert("Dichte", kompakt(r.m_dRho), "", "kg/m³");
            l.wert("Abgasgeschwindigkeit", kompakt(r.m_dW), "", "m/s");
            l.wert("Zeta13", kompakt(r.m_ZetaZusammen), "", nullptr);
            druck("P13", kompakt(r.m_PZusammen));
            l.wert("Zeta23", kompakt(r.m_ZetaAbzweig), "", nullptr);
            druck("P23", kompakt(r.m_PAbzweig));
            druck("Förderdruck Zuluft", kompakt(r.m_dDruckverlust));
        } else if (m_nLuftFuehrung == 3) {
            l.kopf("Ringspalt");
            druck("Widerstandsdruck Reibung u. Form.", kompakt(s0->m_dPRLuft));
            druck("Druckänd. durch Geschwind.änderung", kompakt(s0->m_dPGLuft));
            druck("Widerstandsdruck", kompakt(s0->m_dPRgesLuft));
            druck("Ruhedruck", kompakt(s0->m_dPHLuft));
            // On the air side the two pressures are added, unlike the flue side: 3 Pa and 2 Pa
            // give 5 Pa.
            druck("notwendiger Förderdruck Zuluft",
                  kompakt(s0->m_dPHLuft.GetValue() + s0->m_dPRgesLuft.GetValue(), &s0->m_dPHLuft));
        }
    }
}

std::string CRohr::GetExtraText(int what) const {
    std::string text;
    // Only these two items can trigger the check, compared by their item IDs. The check appends
    // its message to the text; the null arguments decline the list of failed controls and the
    // flag, since only the wording is needed.
    if (what == m_dDurchmesser.GetID() || what == m_dWeite1.GetID()) CheckInnenrohrInSchacht(text, nullptr, nullptr);
    return text;
}

}  // namespace kestrel
