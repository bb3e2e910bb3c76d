// Pipe section: geometry of the inner and the outer pipe, ring gap and air
// layer, the ambient temperature, the presets and the access to the states
// of a step.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrel {

namespace {


// The initialiser goes by position, so the order has to match the fields of QuerschnittWerte:
// area, perimeter, hydraulic diameter, outer perimeter, outer hydraulic diameter.
QuerschnittWerte innenWerte(const CRohr& r) {
    return {r.m_dFlaeche.GetValue(), r.m_dUmfang.GetValue(), r.m_dDurchmesser.GetValue(),
            r.m_dUmfangAussen.GetValue(), r.m_dDhAussen.GetValue()};
}

// The state of a step, null for an empty slot and outside the list: a new
// section, or a step it did not take part in, has no result to give.
CRechnen* zustandOderWurf(const CRohr::Zustaende& list, int step) {
    // The range is tested before the cast, since a negative step would turn into a huge index. The
    // list keeps ownership of the state that is handed out.
    if (step < 0 || step >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(step)].get();
}

}  // namespace

// --- Geometry ----------------------------------------------------------------------

bool CRohr::SetGeometrie(double d, double w1, double w2, int shape, double dOut, double w1Out, double w2Out,
                         int shapeOut) {
    // The outer pipe is set first because SetInnenQuerschnitt ends with the gap check, which reads
    // it. Without an air routing the outer arguments are ignored.
    if (GetLuftFuehrung() != 0) {
        m_dDurchmesserAussen.SetValue(dOut);
        m_nQFormAussen.SetValue(shapeOut);
        m_dWeite1Aussen.SetValue(w1Out);
        m_dWeite2Aussen.SetValue(w2Out);
    }
    return SetInnenQuerschnitt(d, w1, w2, shape);
}

bool CRohr::SetInnenQuerschnitt(double d, double w1, double w2, int shape) {
    m_dDurchmesser.SetValue(d);
    m_dWeite1.SetValue(w1);
    m_dWeite2.SetValue(w2);
    m_nQForm.SetValue(shape);
    // The inner geometry has to be settled before the air side, whose gap is measured from the
    // diameter written back here. The result is false when the layers do not fit into the gap.
    UpdateInnenGeometrie();
    return UpdateLuftGeometrie() != 0;
}

void CRohr::UpdateInnenGeometrie() {
    QuerschnittWerte q = innenWerte(*this);
    CrossSectionGeometry(m_dDurchmesser.GetValue(), m_dWeite1.GetValue(), m_dWeite2.GetValue(),
                         m_dWandstaerke.GetValue(), m_nQForm.GetValue(), q);
    m_dFlaeche.SetValue(q.flaeche);
    m_dUmfang.SetValue(q.umfang);
    // The hydraulic diameter replaces the diameter passed in, so for shapes that are not round
    // m_dDurchmesser is a derived value.
    m_dDurchmesser.SetValue(q.dh);
    m_dUmfangAussen.SetValue(q.umfangAussen);
    m_dDhAussen.SetValue(q.dhAussen);
}

// Returns 1 when the ring gap has room for the second layer or there is no air routing at all, and
// 0 when it does not fit.
int CRohr::UpdateLuftGeometrie() {
    const int routing = GetLuftFuehrung();
    if (routing == 0) return 1;
    // The tests run from left to right, so the system's gap is looked up only for a manufacturer
    // system whose shaft was not entered by hand. The outer values are worked out again only if
    // the lookup succeeds.
    if (m_bIstHerstellerSystem && !m_bSchachtEingabe && FindSystemLuftspalt()) {
        QuerschnittWerte q{m_dFlaecheAussen.GetValue(), m_dUmfangAussenrohr.GetValue(),
                           m_dDurchmesserAussen.GetValue(), m_dUmfangUeberAussenwand.GetValue(),
                           m_dDhUeberAussenwand.GetValue()};
        CrossSectionGeometry(m_dDurchmesserAussen.GetValue(), m_dWeite1Aussen.GetValue(), m_dWeite2Aussen.GetValue(),
                             m_dWandstaerkeAussen.GetValue(), m_nQFormAussen.GetValue(), q);
        m_dFlaecheAussen.SetValue(q.flaeche);
        m_dUmfangAussenrohr.SetValue(q.umfang);
        m_dDurchmesserAussen.SetValue(q.dh);
        m_dUmfangUeberAussenwand.SetValue(q.umfangAussen);
        m_dDhUeberAussenwand.SetValue(q.dhAussen);
    }
    // A gap of 0.03 cannot take a layer of 0.04. The method then stops before the air layer and
    // the wall thickness are changed, but outer values taken from the system remain.
    if (CalcRingspalt() - m_dDicke2.GetValue() < 0.0) return 0;
    SetLuftschicht();
    // In this group the wall thickness is left as it stands and not derived from the layers.
    if (m_nWdwGruppe.GetValue() == 6) return 1;
    // With routing 2 the wall is just the two layers. Otherwise it reaches from the inner pipe to
    // the outside of the outer one: diameters of 0.20 and 0.12 with an outer wall of 0.002 give
    // 0.04 + 0.002 = 0.042.
    if (routing == 2)
        m_dWandstaerke.SetValue(m_dDicke1.GetValue() + m_dDicke2.GetValue());
    else
        m_dWandstaerke.SetValue((m_dDurchmesserAussen.GetValue() - m_dDurchmesser.GetValue()) / 2.0 +
                                m_dWandstaerkeAussen.GetValue());
    return 1;
}

// Free width on one side between inner and outer pipe, after the first layer. The second layer is
// not deducted; callers compare with it themselves. The result is negative when the inner pipe is
// too large, and UpdateLuftGeometrie relies on that.
double CRohr::CalcRingspalt() const {
    double f = 1.0;
    if (!m_bIstVerbindung && m_pSettings) {
        const IAufBauERohr* aufbau = Aufbau();
        const int ringspalt = aufbau ? aufbau->GetRingspalt() : 0;
        // With a trouser piece two flues can share the shaft, so the inner size counts twice: 0.30
        // outside, 0.10 inside and a layer of 0.01 leave 0.09 for one flue, but (0.30 - 0.20 -
        // 0.02) / 2 = 0.04 for two.
        if (m_pSettings->GetHosenstueck() != 0 && ringspalt == 0) f = 2.0;
    }
    const double t = m_dDicke1.GetValue();
    const double D = m_dDurchmesserAussen.GetValue();
    const double W1 = m_dWeite1Aussen.GetValue();
    const double W2 = m_dWeite2Aussen.GetValue();
    const double d = m_dDurchmesser.GetValue();
    const double w1 = m_dWeite1.GetValue();
    const double w2 = m_dWeite2.GetValue();
    const int inner = m_nQForm.GetValue();
    switch (m_nQFormAussen.GetValue()) {
        case QForm::kRund:
            switch (inner) {
                case QForm::kRund: return (D - f * d - 2.0 * t) / 2.0;
                // In a round shaft the corners come closest to the wall, so the diagonal counts: a
                // side of 0.10 takes up about 0.141. The rectangle below is treated in the same
                // way.
                case QForm::kQuadrat: return (D - f * std::sqrt(2.0 * w1 * w1) - 2.0 * t) / 2.0;
                case QForm::kRechteck: return (D - f * std::sqrt(w1 * w1 + w2 * w2) - 2.0 * t) / 2.0;
                case QForm::kOval: return (D - f * std::max(w1, w2) - 2.0 * t) / 2.0;
                default: return 0.0;
            }
        case QForm::kQuadrat:
            switch (inner) {
                case QForm::kRund:
                // One formula serves both shapes because the hydraulic diameter of a square equals
                // its side.
                case QForm::kQuadrat: return (W1 - f * d - 2.0 * t) / 2.0;
                case QForm::kRechteck:
                case QForm::kOval: return (W1 - f * std::max(w1, w2) - 2.0 * t) / 2.0;
                default: return 0.0;
            }
        case QForm::kRechteck:
        case QForm::kOval:
            switch (inner) {
                case QForm::kRund:
                case QForm::kQuadrat: return (f * std::min(W1, W2) - d - 2.0 * t) / 2.0;
                case QForm::kRechteck:
                case QForm::kOval: return (f * std::min(W2 - w2, W1 - w1) - 2.0 * t) / 2.0;
                default: return 0.0;
            }
        // An unknown shape yields no gap, so UpdateLuftGeometrie refuses any second layer thicker
        // than zero.
        default: return 0.0;
    }
}

void CRohr::SetLuftschicht() {
    // The air layer gets what the second layer leaves free: a gap of 0.05 with a layer of 0.03
    // leaves 0.02.
    const double x = CalcRingspalt() - m_dDicke2.GetValue();
    if (x <= 0.0) {
        // The thickness is cleared explicitly, as the layer would otherwise keep the air width of
        // an earlier geometry.
        m_Wdw.Schicht(3).m_dDicke.SetValue(0.0);
        return;
    }
    // The material number of air can be set in the profile; 40 is the default handed to the query.
    const int luft = CKestrelApp::GetProfileInt("Material", "Luft", 40);
    m_Wdw.SetLayerMaterial(3, luft, x);
}

bool CRohr::CheckRingspaltWdw() {
    // The profile switch defaults to 1, which turns the check off. The method then returns false,
    // the same answer as for a resistance within the limit.
    if (CKestrelApp::GetProfileInt("Global", "RingSpalt", 1) != 0) return false;
    if (GetLuftFuehrung() != 3) return false;
    const double d = m_dDurchmesser.GetValue();
    // GetWdwGesamt below reads the result of this call, so the order matters. The call leaves its
    // values in m_Wdw.
    m_Wdw.CalcHeatTransfer(d, d, m_nQForm.GetValue(), 400.0, 0.0, 0.0, 200.0, 1.0, 3);
    const double grenze = StringToDouble(CKestrelApp::GetProfileString("WDW", "GrenzWDW", "0.65"));
    return grenze < m_Wdw.GetWdwGesamt();
}

// Brings the duct in line with the section's geometry. The stored outer area and perimeter are
// read and not worked out again, so they must be current. The pointer returned still belongs to
// the section and is null when there is no duct.
CVerbLuft* CRohr::UpdateLuftKanal() {
    CVerbLuft* duct = m_pVerbLuft.get();
    if (!duct) return nullptr;
    // Both layers lie on both sides of the pipe: 0.10 with layers of 0.01 and 0.02 grows to 0.16.
    const double a = 2.0 * (m_dDicke2.GetValue() + m_dDicke1.GetValue());
    double ai = 0.0;
    double ui = 0.0;
    double dh = 0.0;
    CalcQuerschnitt(m_dDurchmesser.GetValue() + a, m_dWeite1.GetValue() + a, m_dWeite2.GetValue() + a,
                    m_nQForm.GetValue(), ai, ui, dh);
    const double area = m_dFlaecheAussen.GetValue() - ai;
    // Air rubs on the shaft wall and on the insulated pipe, so both perimeters count.
    const double perimeter = m_dUmfangAussenrohr.GetValue() + ui;
    duct->m_Laenge.SetValue(m_dLaenge.GetValue());
    duct->m_QForm.SetValue(m_nQFormAussen.GetValue());
    // One roughness stands for both outer surfaces; the rougher one decides.
    duct->m_Rauigkeit.SetValue(std::max(m_dRauigkeitAussen.GetValue(), m_dRauigkeitSchacht.GetValue()));
    duct->m_Flaeche.SetValue(area);
    duct->m_Umfang.SetValue(perimeter);
    // Four times area over perimeter: a round shaft of 0.20 around a pipe of 0.16 gives 0.04, the
    // difference of the two diameters. A zero perimeter yields zero instead of a division by zero.
    duct->m_Durchmesser.SetValue(perimeter != 0.0 ? 4.0 * area / perimeter : 0.0);
    return duct;
}

double CRohr::BerechneLuftleitung(AbgasZustand* state, int caseCode, int step) {
    // Zero is neutral for CalcDruecke, which adds the result to its air sums.
    if (!m_pVerbLuft || !state) return 0.0;
    return m_pVerbLuft->CalcZustand(*state, caseCode, step, 0, 0);
}

void CRohr::SetZuschlag(double x) {
    const IAufBauERohr* aufbau = Aufbau();
    const int belegungen = aufbau ? aufbau->GetBelegungen() : 0;
    const double s = m_dLaengeKalt.GetValue() + m_dLaengeFreien.GetValue() + m_dLaengeUeberSchacht.GetValue();
    // The surcharge is dropped only if part of the section lies in warmer zones and the section is
    // below the last connection. With three connections, section 1 of length 5 with 2 in the cold,
    // in the open and above the shaft gets 0, while section 3 gets x.
    m_dZuschlag = (s < m_dLaenge.GetValue() && m_nNummer < belegungen) ? 0.0 : x;
}

// --- Ambient temperature --------------------------------------------------------------

double CRohr::CalcUmgebungstemperatur() {
    const CGrunddaten* grunddaten = Grunddaten();
    // Without base data the stored temperature is returned unchanged.
    if (!grunddaten) return m_dUmgebungstemperatur.GetValue();
    const int routing = GetLuftFuehrung();
    const double s = m_dLaengeKalt.GetValue() + m_dLaengeFreien.GetValue() + m_dLaengeUeberSchacht.GetValue();
    const bool wet = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    double warm = 0.0, cold = 0.0, rest = 0.0, open = 0.0;
    grunddaten->GetZoneValues(s, wet, routing, warm, cold, rest, open);
    const double aF = m_dAnteilFreien.GetValue();
    const double aK = m_dAnteilKalt.GetValue();
    const double aW = m_dAnteilWarm.GetValue();
    // Mean of the zone temperatures weighted by share, with the undivided remainder as its own
    // zone. Shares of 10 open, 20 cold and 30 warm leave 40; at -15, 0, 20 and 15 degrees for the
    // rest this gives (600 + 0 + 600 - 150) / 100 = 10.5.
    double t = ((100.0 - aF - aK - aW) * rest + aK * cold + aW * warm + aF * open) / 100.0;
    const double laenge = m_dLaenge.GetValue();
    // A small exposed part does not pull the temperature below 15: with 2 of 8 exposed the ratio
    // is exactly 0.25, and 10.5 becomes 15. Routings 2 and 3 go by the absolute exposed length of
    // up to 5 instead, and routing 3 has its floor at 0.
    if ((routing == 0 || routing == 1) && laenge > 0.0 && s / laenge <= 0.25) t = std::max(t, 15.0);
    else if (routing == 2 && s <= 5.0) t = std::max(t, 15.0);
    else if (routing == 3 && s <= 5.0) t = std::max(t, 0.0);
    m_dUmgebungstemperatur.SetValue(t);
    return t;
}

void CRohr::BerechneRestbereich() {
    const double l = m_dLaenge.GetValue();
    // Decides which zone takes the remainder: the ventilated room if the document has one for this
    // section number, otherwise the warm zone.
    const bool raum = CKestrelApp::QueryActiveDocument(DocKey::kVentilatedRoomZone, m_nNummer) != 0;
    if (raum) {
        // Lengths and shares are each completed from their own kind. The clamp at zero catches
        // entries that add up to more than the section.
        m_dLaengeRaum.SetValue(std::max(
            0.0, l - (m_dLaengeFreien.GetValue() + m_dLaengeKalt.GetValue() + m_dLaengeWarm.GetValue())));
        m_dAnteilRaum.SetValue(std::max(
            0.0, 100.0 - (m_dAnteilFreien.GetValue() + m_dAnteilKalt.GetValue() + m_dAnteilWarm.GetValue())));
        return;
    }
    m_dLaengeRaum.SetValue(0.0);
    m_dAnteilRaum.SetValue(0.0);
    // The warm stretch is the remainder here, so its former value gives way: a length of 10 with 2
    // open and 3 cold leaves 5 warm.
    m_dLaengeWarm.SetValue(std::max(0.0, l - (m_dLaengeFreien.GetValue() + m_dLaengeKalt.GetValue())));
    m_dAnteilWarm.SetValue(std::max(0.0, 100.0 - (m_dAnteilFreien.GetValue() + m_dAnteilKalt.GetValue())));
}

// --- Presets ---------------------------------------------------------------------------------

void CRohr::SetDefault(CWerte& item) {
    // Finds the chosen construction of a list, or null if the list is not in use or the index lies
    // outside it. Presets that depend on it are then skipped and the item keeps its value.
    const auto eintrag = [this](std::size_t list) -> const CBauart* {
        if (!m_bSchichtSatz[list]) return nullptr;
        const int i = m_nSchichtIndex[list];
        if (i < 0 || i >= static_cast<int>(m_Bauarten[list].size())) return nullptr;
        return m_Bauarten[list][static_cast<std::size_t>(i)].get();
    };
    const auto vorschlag = [](CWDouble& target, double value) {
        target.SetValue(value);
        target.SetState(kStatePreset);
    };
    const CBauart* innen = eintrag(0);
    const CBauart* schacht = eintrag(1);

    if (&item == &m_dWirksameHoehe) {
        vorschlag(m_dWirksameHoehe, m_dLaenge.GetValue());
    } else if (&item == &m_dDurchmesser) {
        m_dDurchmesser.SetValue(m_dDurchmesserVorgabe);
    } else if (&item == &m_dRauigkeit) {
        if (innen) vorschlag(m_dRauigkeit, innen->m_dWert3);
    } else if (&item == &m_dRauigkeitAussen) {
        if (m_bSchichtSatz[0]) vorschlag(m_dRauigkeitAussen, m_dRauigkeit.GetValue());
    } else if (&item == &m_nWdwGruppe) {
        // Only the state goes back to preset; the group number itself stays.
        if (innen) m_nWdwGruppe.SetState(kStatePreset);
    } else if (&item == &m_nWdwGruppeAussen) {
        if (innen && m_bSchichtSatz[1]) {
            m_nWdwGruppe.SetState(kStatePreset);
            m_dWdwAussen.SetState(kStatePreset);
        }
    } else if (&item == &m_dWandstaerkeAussen) {
        if (schacht) vorschlag(m_dWandstaerkeAussen, schacht->m_dWert1);
    } else if (&item == &m_dRauigkeitSchacht) {
        if (schacht) vorschlag(m_dRauigkeitSchacht, schacht->m_dWert3);
    } else if (&item == &m_dLaengeFreien || &item == &m_dAnteilFreien) {
        const IAufBauERohr* aufbau = Aufbau();
        // A section outside these two cases has no preset for the open stretch, and its length and
        // share stay untouched. Otherwise the whole section lies in the open.
        if ((aufbau && aufbau->GetPlatzierung() != 0) || m_bSonderabschnitt) {
            vorschlag(m_dLaengeFreien, m_dLaenge.GetValue());
            vorschlag(m_dAnteilFreien, 100.0);
        }
    }
    // Runs for every item, including those handled above, so that the wall layers can restore
    // their own presets.
    m_Wdw.SetDefault(item);
}

// --- State access -------------------------------------------------------------------------

double CRohr::GetSchrittErgebnis(int step) const {
    const CRechnen* s = zustandOderWurf(m_Zustaende1, step);
    // The value -1 marks a step without a result. It is a number like any other, so callers have
    // to test for it.
    return s ? s->m_dTiob.GetValue() : -1.0;
}

int CRohr::GetSchrittFlag(int step, bool set1) const {
    const CRechnen* s = Zustand(step, set1);
    return s ? s->m_bReMin : 0;
}

bool CRohr::GetRechenWert(bool set1, int step, int type, double* out) const {
    if (out) *out = 0.0;
    // The second set must hold this step even when a value of the first is asked for. The output
    // is cleared beforehand, so it reads 0 after any failure.
    if (!Zustand(step, true)) return false;
    const CRechnen* s = Zustand(step, set1);
    if (!s) return false;
    double v = 0.0;
    switch (type) {
        case 1: v = s->m_dTo.GetValue(); break;
        case 2: v = s->m_dWAus.GetValue(); break;
        case 3: v = s->m_dRhoAus.GetValue(); break;
        case 4: v = s->m_dMassenstrom; break;
        case 5: v = s->m_dR.GetValue(); break;
        case 6: v = s->m_dW.GetValue(); break;
        case 7: v = s->m_dRho.GetValue(); break;
        // Draught less total resistance: positive when the section has draught to spare.
        case 8: v = s->m_dPH.GetValue() - s->m_dPRges.GetValue(); break;
        case 9: v = s->m_dCp.GetValue(); break;
        case 10: v = s->m_dPwLuft; break;
        default: return false;
    }
    if (out) *out = v;
    return true;
}

void CRohr::GetAbschnittWerte(int step, short* row, double* w, double* wMin) const {
    const CRechnen* s = Zustand(step, false);
    if (!s) {
        // Without a state all outputs are 0. Row 0 is also the row of section 1, so the row alone
        // does not show that the result is missing.
        if (row) *row = 0;
        if (w) *w = 0.0;
        if (wMin) *wMin = 0.0;
        return;
    }
    const IAufBauERohr* aufbau = Aufbau();
    const int belegungen = aufbau ? aufbau->GetBelegungen() : 0;
    if (row) *row = static_cast<short>(m_nNummer - 1);
    if (w) *w = s->m_dW.GetValue();
    if (wMin)
        *wMin = m_nNummer < belegungen ? 0.1 : 0.5 * std::pow(m_dFlaeche.GetValue() / 0.01, 0.25);
}

void CRohr::GetTg(int step, short* row, double* a, double* b, double* c, double* d) const {
    const CRechnen* s = zustandOderWurf(m_Zustaende1, step);
    if (row) *row = static_cast<short>(m_nNummer - 1);
    if (c) *c = 0.0;
    if (d) *d = 0.0;
    const bool wet = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    double tg = 0.0;
    // The limit temperature is the dew point with its surcharge. In wet operation condensate is
    // accepted, so the limit stays at 0.
    if (s && !wet) tg = s->m_dTaupunkt.GetValue() + s->m_dTaupunktZuschlag.GetValue();
    if (GetBauartNr() == 62) {
        // For this construction the profile can replace the limit, also in wet operation; -99.0
        // means that no value is set.
        const double velar = StringToDouble(CKestrelApp::GetProfileString("Global", "TgVelar", "-99.0"));
        if (velar != -99.0) tg = velar;
    }
    if (a) *a = s ? s->m_dTiob.GetValue() : 0.0;
    if (b) *b = tg;
}

// Takes the velocity pressure out of a step and returns it, so that it can be added elsewhere with
// AddGeschwindigkeitsdruck. The factor tells the caller how it counted in the total, and diff is
// the remaining resistance less the draught.
double CRohr::NimmGeschwindigkeitsdruck(int step, double* pg, double* factor, double* diff) {
    CRechnen* s = zustandOderWurf(m_Zustaende0, step);
    if (!s) {
        if (pg) *pg = 0.0;
        if (factor) *factor = 0.0;
        if (diff) *diff = 0.0;
        return 0.0;
    }
    const double value = s->m_dPG.GetValue();
    // Cleared before CalcGesamtdruck, so that the new total no longer contains it. A second call
    // for the same step therefore returns 0.
    s->m_dPG.SetValue(0.0);
    const CGrunddaten* grunddaten = Grunddaten();
    const double se = grunddaten ? grunddaten->GetSe() : kSeOhneGrunddaten;
    s->CalcGesamtdruck();
    if (pg) *pg = value;
    if (factor) *factor = value < 0.0 ? 1.0 : se;
    if (diff) *diff = s->m_dPRges.GetValue() - s->m_dPH.GetValue();
    return value;
}

void CRohr::AddGeschwindigkeitsdruck(int step, double x) {
    CRechnen* s = zustandOderWurf(m_Zustaende0, step);
    if (!s) return;
    const CGrunddaten* grunddaten = Grunddaten();
    const double se = grunddaten ? grunddaten->GetSe() : kSeOhneGrunddaten;
    s->m_dPG.SetValue(s->m_dPG.GetValue() + x);
    // The safety coefficient goes by the sign of x, not of the sum: with 1.5, an x of 4 raises the
    // total by 6, while -4 lowers it by 4.
    s->m_dPRges.SetValue(s->m_dPRges.GetValue() + (x > 0.0 ? x * se : x));
}

void CRohr::AddDruckverlust(int step, double x) {
    CRechnen* s = zustandOderWurf(m_Zustaende0, step);
    if (!s) return;
    const CGrunddaten* grunddaten = Grunddaten();
    const double se = grunddaten ? grunddaten->GetSe() : kSeOhneGrunddaten;
    s->m_dPR.SetValue(s->m_dPR.GetValue() + x);
    // Unlike the velocity pressure, a loss carries the coefficient with either sign, so adding x
    // and later -x restores the total.
    s->m_dPRges.SetValue(s->m_dPRges.GetValue() + x * se);
}

void CRohr::EntferneAbzweigVerlust(int step, double* p) {
    CRechnen* s = zustandOderWurf(m_Zustaende0, step);
    // Cleared first, so the caller reads 0 when there is no state or no branch resistance to
    // remove.
    if (p) *p = 0.0;
    if (!s) return;
    int index = 0;
    if (!FindAbzweigZeta(&index)) return;
    const double zeta = m_Zeta.m_Entries[static_cast<std::size_t>(index)].m_Zeta.GetValue();
    const double w = s->m_dW.GetValue();
    // Example: a coefficient of 0.5, density 0.8 and velocity 5 give a loss of 5; with a safety
    // coefficient of 1.5 the total falls by 7.5.
    const double loss = zeta * s->m_dRho.GetValue() * w * w / 2.0;
    const CGrunddaten* grunddaten = Grunddaten();
    const double se = grunddaten ? grunddaten->GetSe() : kSeOhneGrunddaten;
    // The resistance entry itself stays in m_Zeta, so a second call for the same step would deduct
    // the loss again. Call it once after the pressures have been calculated.
    s->m_dPR.SetValue(s->m_dPR.GetValue() - loss);
    s->m_dPRges.SetValue(s->m_dPRges.GetValue() - loss * se);
    if (p) *p = loss;
}

}  // namespace kestrel
