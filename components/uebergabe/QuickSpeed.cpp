#include "components/uebergabe/QuickSpeed.h"

#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/schorn/Schorn.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/util/Numeric.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

namespace kestrel {

namespace {

constexpr std::string_view kAbschnitt = "QuickSpeed";

struct SystemEintrag {
    const char* key;  // null: system number 0
    int vorgabe;
};

// By system type 1 to 20.
constexpr std::array<SystemEintrag, 20> kSysteme = {{
    {"Sys1", 13}, {"Sys2", 14}, {"Sys3", 13},  {"Sys4", 14},  {"Sys5", 9},   {"Sys6", 9},   {"Sys7", 15},
    {"Sys8", 12}, {"Sys9", 17}, {nullptr, 0},  {"Sys10", 1},  {"Sys11", 3},  {"Sys12", 2},  {"Sys13", 1},
    {"Sys14", 3}, {nullptr, 0}, {"Sys15", 1},  {"Sys16", 1},  {"Sys17", 9},  {"Sys18", 9},
}};

// The thickness of the insulation layer of the system types 14 and 15, m.
constexpr double kDaemmDicke = 0.02;
// The estimated shaft has 2.5 times the inner area.
constexpr double kSchachtFaktor = 2.5;

// The first user entries of a resistance list with a count, added as new
// entries to another, each with its coefficient data (type and angle alone
// give a catalogue fitting no coefficient). The transition entries are left
// out: the section computes its own from the areas.
void uebernimmEintraege(CZeta& ziel, const CZeta& quelle, int anzahl) {
    for (int i = 0; i < anzahl; ++i) ziel.AddEintrag(quelle.m_Entries[static_cast<std::size_t>(i)]);
}

void pruefe(CRohr& r) { r.SetStatus(r.Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid); }

}  // namespace

int QuickSpeedSystemNummer(int systemTyp) {
    if (systemTyp < 1 || systemTyp > static_cast<int>(kSysteme.size())) return 0;
    const SystemEintrag& e = kSysteme[static_cast<std::size_t>(systemTyp - 1)];
    return e.key ? CKestrelApp::GetProfileInt(kAbschnitt, e.key, e.vorgabe) : 0;
}

int QuickSpeedSchachtNummer() { return CKestrelApp::GetProfileInt(kAbschnitt, "Sys19", 16); }

int QuickSpeedDaemmMaterial() { return CKestrelApp::GetProfileInt(kAbschnitt, "Sys20", 36); }

double SchachtSeiteQuadrat(double innenFlaeche) {
    return RoundTo(std::sqrt(kSchachtFaktor * innenFlaeche), 1000.0);
}

double SchachtDurchmesserRund(double innenFlaeche) {
    return RoundTo(4.0 * std::sqrt(kSchachtFaktor * innenFlaeche) / kPi, 1000.0);
}

std::vector<int> QuickSpeedSystem(CSchorn& s, const CSchorn& quelle) {
    std::vector<int> fehlend;
    const bool luft = s.GetLuftFuehrung() != 0;

    // 1., 2. The thermal resistance comes from the wall layers.
    const int nummer = QuickSpeedSystemNummer(quelle.m_nSystemTyp);
    s.m_nWandModus.SetValue(1);
    s.m_nWdwGruppe.SetValue(6);

    // 3. The chimney's construction type by its system number; a number that
    // BAUART lacks keeps the layer and the roughness values.
    if (!s.LadeBauart(nummer)) fehlend.push_back(nummer);

    // 4. The shaft, and the insulation of the system types 14 and 15.
    if (luft) {
        const int schacht = QuickSpeedSchachtNummer();
        double a = 0.0, b = 0.0, schachtRauigkeit = 0.0;
        if (s.m_Wdw.LoadFromBauartBySysNr(schacht, 4, a, b, schachtRauigkeit, 0))
            s.m_dRauigkeitSchacht.SetValue(schachtRauigkeit);
        else
            fehlend.push_back(schacht);
        if (quelle.m_nSystemTyp == 14 || quelle.m_nSystemTyp == 15)
            s.m_Wdw.SetLayerMaterial(1, QuickSpeedDaemmMaterial(), kDaemmDicke);
    }

    // 6. Lengths, zones and the cross-section of the loaded section.
    s.m_dLaenge.SetValue(quelle.m_dLaenge.GetValue());
    s.m_dWirksameHoehe.SetValue(quelle.m_dWirksameHoehe.GetValue());
    s.m_dAnteilFreien.SetValue(quelle.m_dAnteilFreien.GetValue());
    s.OnValueChanged(s.m_dAnteilFreien);
    s.m_nQForm.SetValue(quelle.m_nQForm.GetValue());
    s.m_dDurchmesser.SetValue(quelle.m_dDurchmesser.GetValue());
    s.m_dWeite1.SetValue(quelle.m_nQForm.GetValue() == QForm::kQuadrat ? quelle.m_dDurchmesser.GetValue()
                                                                       : quelle.m_dWeite1.GetValue());
    s.m_dWeite2.SetValue(quelle.m_dWeite2.GetValue());
    s.UpdateInnenGeometrie();

    // 7. The first flue-side resistance.
    uebernimmEintraege(s.m_Zeta, quelle.m_Zeta, 1);

    // 8. A square shaft of 2.5 times the inner area.
    if (luft) {
        const double seite = SchachtSeiteQuadrat(s.m_dFlaeche.GetValue());
        s.m_nQFormAussen.SetValue(QForm::kQuadrat);
        s.m_dFlaecheAussen.SetValue(kSchachtFaktor * s.m_dFlaeche.GetValue());
        s.m_dDurchmesserAussen.SetValue(seite);
        s.m_dWeite1Aussen.SetValue(seite);
        s.m_dUmfangAussenrohr.SetValue(4.0 * seite);
        s.UpdateLuftGeometrie();
        uebernimmEintraege(s.m_ZetaLuft, quelle.m_ZetaLuft, CZeta::kUserEntries);
    }

    // 9.
    pruefe(s);
    return fehlend;
}

void InitFrom(CRohr& v, const CRohr& quelle) {
    const bool luft = v.GetLuftFuehrung() != 0;

    // 1., 2. The default construction types of the pressure mode.
    const IAufBauERohr* aufbau = v.Aufbau();
    const int art = aufbau && aufbau->IsUeberdruck() ? DefBauArt::kUeberdruck : DefBauArt::kVerbindung;
    double r = v.m_dRauigkeit.GetValue(), rAussen = v.m_dRauigkeitAussen.GetValue(),
           rSchacht = v.m_dRauigkeitSchacht.GetValue();
    if (v.m_Wdw.LoadFromBauartByName(v.GetDefBauArt(art, false), 0, r, rAussen, rSchacht, 0)) {
        v.m_dRauigkeit.SetValue(r);
        v.m_dRauigkeitAussen.SetValue(rAussen);
        v.m_dRauigkeitSchacht.SetValue(rSchacht);
    }
    if (luft) {
        double a = 0.0, b = 0.0, schachtRauigkeit = 0.0;
        if (v.m_Wdw.LoadFromBauartByName(v.GetDefBauArt(art, true), 4, a, b, schachtRauigkeit, 0))
            v.m_dRauigkeitSchacht.SetValue(schachtRauigkeit);
    }

    // 3. Lengths and the cross-section; the widths stay this piece's.
    v.m_dLaenge.SetValue(quelle.m_dLaenge.GetValue());
    v.m_dWirksameHoehe.SetValue(quelle.m_dWirksameHoehe.GetValue());
    v.m_nQForm.SetValue(quelle.m_nQForm.GetValue());
    v.m_dDurchmesser.SetValue(quelle.m_dDurchmesser.GetValue());
    v.UpdateInnenGeometrie();

    // 4.
    uebernimmEintraege(v.m_Zeta, quelle.m_Zeta, 1);

    // 5. A round shaft with the perimeter of the square of 2.5 times the
    // inner area, and the two bends of the air path.
    if (luft) {
        const double d = SchachtDurchmesserRund(v.m_dFlaeche.GetValue());
        v.m_nQFormAussen.SetValue(QForm::kRund);
        v.m_dFlaecheAussen.SetValue(kSchachtFaktor * v.m_dFlaeche.GetValue());
        v.m_dDurchmesserAussen.SetValue(d);
        v.m_dUmfangAussenrohr.SetValue(kPi * d);
        v.UpdateLuftGeometrie();
        uebernimmEintraege(v.m_ZetaLuft, quelle.m_ZetaLuft, CZeta::kUserEntries);
        v.m_ZetaLuft.AddEintrag(6, 90.0, 2);
    }

    // 6.
    pruefe(v);
}

}  // namespace kestrel
