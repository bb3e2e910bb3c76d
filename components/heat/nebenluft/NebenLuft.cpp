/*
 * Mixes secondary air into a flue-gas state and works out the pressure the mixed flow needs, with
 * one record per step and condition set. Calc drives the work: prepareRecords opens the records of
 * a new step, the first mixing walk keeps the inlet as a snapshot, and CalcMischung, which starts
 * with MischeGas, fills the records from which the outlet state is built. Later walks of the step
 * start from that snapshot again, so the air flow can be varied against a fixed inlet. The
 * listing, the value lines and the archive read the same records, and the page edits a copy that
 * TakeBack returns.
 */
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/flue/ModulSeiten.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/zeta/Zeta.h"
#include "components/flue/rohr/Rohr.h"
#include "components/heat/Ausgabe.h"
#include "components/heat/WertText.h"
#include "components/heat/aufraum/AufRaumZugriff.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CNebenLuft, CModul, 1)

namespace {

// String ids.
constexpr unsigned kHintVorschlagEinheit = 75;
constexpr unsigned kHintVorschlag = 85;
constexpr unsigned kHintVorschlagAuswahl = 104;
constexpr unsigned kRangeEinstelldruck = 124;
constexpr unsigned kRangeFaktor = 125;
constexpr unsigned kRangeTemperatur = 126;
constexpr unsigned kRangeFeuchte = 127;
constexpr unsigned kRangeExponent = 149;
constexpr unsigned kTextMitKondensation = 137;
constexpr unsigned kTextNlAktiv = 138;
constexpr unsigned kTextVollast = 139;
constexpr unsigned kTextTeillast = 140;
constexpr unsigned kTextAus = 141;
constexpr unsigned kTextNebenluftvorrichtung = 10039;
constexpr unsigned kTextStroemungssicherung = 10754;

// The water-vapour content taken for the secondary air in every mixing (%).
constexpr double kH2OLuft = 1.1;
// The position "unterhalb Eintritt Verbindungsstück": the air joins the flow
// like a second inflow instead of branching in at 90 degrees.
constexpr int kOrtUnterhalbEintritt = 3;

struct GrenzenSlot {
    NebenLuftGrenzen grenzen;
};

// The function-local static is built on the first call, so devices constructed during static
// initialisation find it ready too. All devices share this one slot.
GrenzenSlot& grenzenSlot() {
    static GrenzenSlot slot;
    return slot;
}

// The fallback is text as well, so a preset and a profile entry go through the same conversion.
double profileNumber(std::string_view key, std::string_view fallback) {
    return StringToDouble(CKestrelApp::GetProfileString("Nebenluft", key, fallback));
}

std::string zahl2(double value) { return Zahl2Text(value); }

}  // namespace

// Hands out a reference to the shared slot, filled on the first call only. A changed profile entry
// therefore has no effect until ForgetLimits clears the flag.
const NebenLuftGrenzen& CNebenLuft::LoadLimits() {
    NebenLuftGrenzen& g = grenzenSlot().grenzen;
    if (g.gelesen) return g;
    g.gelesen = true;
    g.A0_min = profileNumber("A0_min", "0");
    g.A0_max = profileNumber("A0_max", "100");
    g.A0_vor = profileNumber("A0_vor", "10");
    g.A1_min = profileNumber("A1_min", "10");
    g.A1_max = profileNumber("A1_max", "1000");
    g.A2_min = profileNumber("A2_min", "1000");
    g.A2_max = profileNumber("A2_max", "900000");
    g.Tlein_min = profileNumber("Tlein_min", "-30");
    g.Tlein_max = profileNumber("Tlein_max", "30");
    g.Tlein_vor = profileNumber("Tlein_vor", "15");
    g.RelFeuchte_min = profileNumber("RelFeuchte_min", "0");
    g.RelFeuchte_max = profileNumber("RelFeuchte_max", "100");
    g.RelFeuchte_vor = profileNumber("RelFeuchte_vor", "60");
    g.unitEinstelldruck = CQMTBase::LoadUnitSetting("Nebenluft", 1101, "768 # 0x0300");
    g.unitTemperatur = CQMTBase::LoadUnitSetting("Nebenluft", 1104, "512 # 0x0200");
    return g;
}

// Overwrites the slot in place. References handed out earlier stay valid but show zeros until the
// next LoadLimits fills the slot again.
void CNebenLuft::ForgetLimits() { grenzenSlot() = GrenzenSlot{}; }

// Attributes go in before the values, so that each item has its limits and state when it receives
// its preset. Group -1 means that no size class is known yet; a1 and a2 get no value here and come
// with the group.
CNebenLuft::CNebenLuft() {
    setItemAttributes();
    const NebenLuftGrenzen& g = LoadLimits();
    m_Gruppe.SetValue(-1);
    m_dEinstelldruck.SetValue(g.A0_vor);
    m_dTL.SetValue(g.Tlein_vor);
    m_dFeuchte.SetValue(g.RelFeuchte_vor);
    m_dExponent.SetValue(1.5);
}

CNebenLuft::~CNebenLuft() = default;

// Ties each item to its id, units, range text and limits. The limits come from the profile, except
// those of the exponent, which are fixed at 1.0 to 2.0. The text and group items carry 0.0 for
// both limits.
void CNebenLuft::setItemAttributes() {
    const NebenLuftGrenzen& g = LoadLimits();
    constexpr unsigned short kAny = WerteKind::kAny;
    m_Typ.SetAttributes(1216, 0, kHintAuswahl, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Hersteller.SetAttributes(1215, 0, kHintAuswahl, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Gruppe.SetAttributes(1100, 0, kHintVorschlagAuswahl, 41, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_dEinstelldruck.SetAttributes(1101, 0, kHintVorschlagEinheit, 13, 8, g.unitEinstelldruck, Unit::Pa, 1106,
                                   kStatePreset, kRangeEinstelldruck, g.A0_min, g.A0_max, 0);
    m_dA1.SetAttributes(1102, 0, kHintHilfe, 8, 8, 0, 0, 0, kStatePreset, kRangeFaktor, g.A1_min, g.A1_max, 0);
    m_dA2.SetAttributes(1103, 0, kHintHilfe, 8, 8, 0, 0, 0, kStatePreset, kRangeFaktor, g.A2_min, g.A2_max, 0);
    m_dTL.SetAttributes(1104, 0, kHintVorschlagEinheit, 13, 8, g.unitTemperatur, Unit::degC, 1107, kStatePreset,
                        kRangeTemperatur, g.Tlein_min, g.Tlein_max, 0);
    m_dFeuchte.SetAttributes(1105, 0, kHintVorschlag, 9, 8, Unit::Percent, Unit::Percent, 0, kStatePreset,
                             kRangeFeuchte, g.RelFeuchte_min, g.RelFeuchte_max, 0);
    m_dExponent.SetAttributes(1108, 0, kHintHilfe, 8, 8, 0, 0, 0, kStateUser, kRangeExponent, 1.0, 2.0, 0);
}

// A structure set on the device takes precedence over the active one. The result can still be
// null, so the callers test it and fall back on fixed values.
const IAufBauEWerte* CNebenLuft::structure() const { return m_pSettings ? m_pSettings : AktiveAufBauE(); }

const CGrunddaten* CNebenLuft::grunddaten() const {
    const IAufBauEWerte* s = structure();
    return s ? s->GetGrunddaten() : nullptr;
}

std::string CNebenLuft::GetBezeichnung() { return LoadString(kTextNebenluftvorrichtung); }

// --- Mixing -----------------------------------------------------------------------

void CNebenLuft::MischeGas(CNebWerte& e, const AbgasZustand& s, int set) {
    // Only the gas properties differ between the two condition sets; the mass flow belongs to the
    // state and is shared by both.
    const AbgasGas& gas = s.Satz(set != 0);
    const double co2G = gas.m_dCO2;
    const double h2oG = gas.m_dH2O;
    const double rG = gas.m_dR;
    const double tG = gas.m_dT;
    const double cpG = gas.m_dCp;
    const double mG = s.m_dMassenstrom;
    const double mL = m_dMassenstromL.GetValue();
    const double tL = m_dTL.GetValue();

    // Without basic data the values of the standard atmosphere at sea level,
    // as the gas properties take them.
    const CGrunddaten* g = grunddaten();
    const double rL = g ? g->GetRl() : 288.0;
    const double pL = g ? g->GetPlAktuell() : 101325.0;

    // Specific heat of the air in J/(kg K), with tL in degrees Celsius: at 15 it gives 1011 + 0.75
    // + 0.0675 = 1011.82.
    const double cpL = 1011.0 + 0.05 * tL + 0.0003 * tL * tL;
    e.m_dCpL = cpL;
    // Heat balance: each temperature is weighted with its flow's m times cp. Equal weights at 15
    // and 115 degrees give 65. At least one of the two flows must be above zero, or the division
    // has no result.
    const double tM = (CelsiusToKelvin(tL) * cpL * mL + mG * cpG * CelsiusToKelvin(tG)) / (cpL * mL + mG * cpG) -
                      kKelvinOffset;
    m_dH2O.SetValue(kH2OLuft);
    // Water vapour is a volume share, so the weights are m times R, which is proportional to the
    // volume flow at equal pressure and temperature. With equal weights, 11.1 % in the gas and 1.1
    // % in the air give 6.1 %.
    const double h2o = (mG * rG * h2oG + mL * rL * kH2OLuft) / (mG * rG + mL * rL);
    // CO2 is a share of the dry gas, hence the factors 100 minus H2O. The air brings no CO2 and
    // adds only to the divisor. h2o must be known before this line, since the air term uses the
    // mixture's value.
    const double co2 =
        mG * rG * (100.0 - h2oG) * co2G / (rL * mL * (100.0 - h2o) + mG * rG * (100.0 - h2oG));
    const BrennstoffZeile& row = BrennstoffDaten().Row(s.m_nBrennstoff);
    // The dry condition has its own fuel factor; every other condition takes the FR_MK one.
    const double fR = s.m_nKondensation == kZustandTrocken ? row.FR_OK : row.FR_MK;
    // The gas constant moves away from that of air in proportion to the CO2 left in the mixture;
    // at 0 % CO2 it is exactly rL.
    const double rM = (fR * co2 + 1.0) * rL;
    // Ideal gas law with the temperature in kelvin: 101325 Pa, R = 288 and 15 degrees give about
    // 1.22 kg/m³.
    const double rhoM = pL / rM / CelsiusToKelvin(tM);
    // Continuity with the combined mass flow. The cross-section starts at 0, so SetQuerschnittNach
    // has to supply the real area before any mixing.
    const double wM = (mG + mL) / m_dQuerschnitt / rhoM;
    e.m_dTM = tM;
    e.m_dH2O = h2o;
    e.m_dCO2 = co2;
    e.m_dRM = rM;
    e.m_dRhoM = rhoM;
    e.m_dWM = wM;
}

// Gets the mixed properties from MischeGas first, because the pressure terms need its density and
// velocity. Then it finds the junction coefficient, the room's supply-air share and the pressure
// required at the device, and puts the last two into the record. m_L is read, not changed, so a
// caller can repeat the mixing with another air flow.
void CNebenLuft::CalcMischung(CNebWerte& e, const AbgasZustand& s, int set) {
    MischeGas(e, s, set);
    const double mG = s.m_dMassenstrom;
    const double mL = m_dMassenstromL.GetValue();
    const CGrunddaten* g = grunddaten();
    const double sE = g ? g->GetSe() : 1.5;
    const double rhoM = e.m_dRhoM;
    const double wM = e.m_dWM;

    if (m_nArt == kNebenluftvorrichtung) {
        CZeta scratch;
        const IAufBauEWerte* st = structure();
        // At this position the flue gas comes in through its own area and meets the air at the
        // junction angle; elsewhere the air enters as a 90 degree branch of the mixing
        // cross-section.
        const bool junction = st && st->GetNebenluftOrt() == kOrtUnterhalbEintritt;
        const double zeta = junction ? scratch.CalcJunctionZeta(0, s.m_dFlaeche, m_dQuerschnitt, mG, mG + mL, m_dWinkel)
                                     : scratch.CalcBranchZeta(0, m_dQuerschnitt, m_dQuerschnitt, mL, mG + mL, 90.0);
        m_dZeta.SetValue(zeta);
    }

    double pl = 0.0;
    if (m_pAufRaum) {
        pl = m_pAufRaum->CalcPl(s, structure());
        // The larger total flow raises the room's share by a power law. With mL = 0.009 and mG =
        // 0.01 the base is 0.01 / 0.01 + 1 = 2, and the exponent 1.5 gives a factor of about 2.83.
        // Supply-air kind 3 keeps the share unscaled. mG must not be zero here.
        if (m_pAufRaum->GetZuluftArt() != 3) pl *= std::pow(mL / 0.9 / mG + 1.0, m_dExponent.GetValue());
    }

    double dp = 0.0;
    if (m_nArt == kNebenluftvorrichtung) {
        // The device works at no less than its setting pressure: with a setting of 10 Pa and 14 Pa
        // still needed by the flue gas, 14 Pa counts.
        const double einstell = std::max(m_dEinstelldruck.GetValue(), m_dPVorher);
        const double zeta = m_dZeta.GetValue();
        // Device characteristic plus the pressure of the mixed flow. With a1 = 400, a2 = 120000
        // and mL = 0.01 kg/s the first two terms are 12 + 4 = 16 Pa. The 1 added to zeta counts
        // the velocity pressure once on top of the junction loss, and sE applies to that flow term
        // alone.
        dp = m_dA2.GetValue() * mL * mL + m_dA1.GetValue() * mL + einstell +
             (zeta + 1.0) * sE * rhoM * 0.5 * wM * wM;
        e.m_dWert9 = einstell;
    } else {
        // Without a characteristic of its own, the diverter scales the earlier requirement with
        // the square of the flow ratio. With mG = 0.02 and mL = 0.01, f is 1.5, so 10 Pa become
        // 22.5 Pa.
        const double f = (mG + mL) / mG;
        dp = f * f * m_dPVorher;
    }

    e.m_dPl = pl;
    e.m_dWert10 = dp;
}

// --- One step -------------------------------------------------------------------

void CNebenLuft::prepareRecords(int step) {
    // A negative step restarts the calculation with one empty record per set. The last step
    // becomes 0 rather than -1, so the following walk of step 0 finds its record already there and
    // does not open a new one.
    if (step < 0) {
        for (auto& records : m_Werte) {
            records.clear();
            records.push_back(std::make_unique<CNebWerte>());
        }
        m_pSnapshot.reset();
        m_nLetzterSchritt = 0;
        return;
    }
    // A repeated walk of the current step ends here and keeps both records and snapshot; the
    // search for the air flow relies on this.
    if (step <= m_nLetzterSchritt) return;
    m_nLetzterSchritt = step;
    for (auto& records : m_Werte) {
        const auto index = static_cast<std::size_t>(step);
        if (records.size() > index) {
            // Replaces what an earlier calculation left at this step, so no old result shows
            // through.
            records[index] = std::make_unique<CNebWerte>();
        } else {
            // A step never skips one, but should it, the records up to it exist.
            while (records.size() <= index) records.push_back(std::make_unique<CNebWerte>());
        }
    }
    // The new step has its own inlet, which the next mixing walk captures.
    m_pSnapshot.reset();
}

// Runs one walk and returns a pointer to the member state, which the next call overwrites. Records
// are prepared even when case bit 8 is missing, but then the inlet is handed on unmixed. With the
// bit set, the incoming state matters only on the first such walk of a step; afterwards the
// snapshot stands in for it. A null inlet counts as an initialised, empty state.
AbgasZustand* CNebenLuft::Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand*, int) {
    m_Zustand.Init();
    if (in) m_Zustand.CopyFrom(*in);
    prepareRecords(step);
    if ((caseCode & 8) == 0) return &m_Zustand;

    if (!m_pSnapshot) {
        m_pSnapshot = std::make_unique<AbgasZustand>(m_Zustand);
        // What the flue gas still needs at the device: its required draught
        // less the draught that the sections below the device already produce
        // (none where the device joins below the chimney).
        m_dPVorher = m_pSnapshot->m_dPzeSumme - m_pSnapshot->m_dPzSumme;
        // Starting value for the search: a flue-gas flow of 0.02 kg/s gives 0.0002 kg/s of air.
        // Because this happens only with a new snapshot, a value set between walks survives.
        m_dMassenstromL.SetValue(0.01 * m_pSnapshot->m_dMassenstrom);
    }
    // prepareRecords leaves the last step at 0 or above whatever step it got, so the conversion to
    // unsigned cannot wrap.
    const auto index = static_cast<std::size_t>(m_nLetzterSchritt);
    for (auto& records : m_Werte) {
        while (records.size() <= index) records.push_back(std::make_unique<CNebWerte>());
        // An empty slot is filled as well, because both records are dereferenced right below.
        if (!records[index]) records[index] = std::make_unique<CNebWerte>();
    }
    CNebWerte& e0 = *m_Werte[0][index];
    CNebWerte& e1 = *m_Werte[1][index];
    CalcMischung(e0, *m_pSnapshot, 0);
    // Both sets are mixed with the same air flow and snapshot. The arguments of the junction
    // coefficient do not depend on the set, so the one value left in m_dZeta serves both records.
    CalcMischung(e1, *m_pSnapshot, 1);
    for (CNebWerte* e : {&e0, &e1}) {
        e->m_dMassenstromL = m_dMassenstromL.GetValue();
        e->m_dZeta = m_dZeta.GetValue();
        e->m_nBetriebsfall = caseCode;
    }

    // Drops what this walk brought in and starts from the kept inlet, so that repeated walks do
    // not add the air twice.
    m_Zustand.CopyFrom(*m_pSnapshot);
    auto mische = [](AbgasGas& gas, const CNebWerte& e) {
        gas.m_dCO2 = e.m_dCO2;
        gas.m_dH2O = e.m_dH2O;
        gas.m_dR = e.m_dRM;
        gas.m_dT = e.m_dTM;
        gas.m_dCp = e.m_dCpL;
    };
    mische(m_Zustand.m_Satz0, e0);
    mische(m_Zustand.m_Satz1, e1);
    // The mixed-in air travels as the second mass flow of the state; what the
    // path requires from here on starts with the device's own pressure and the
    // room's supply-air requirement. The draught of the sections below the
    // device stays in both sums, so that the head's draught and required
    // draught remain those at the flue-gas inlet; the device's own pressure
    // has it taken off already.
    const double zugUnten = m_pSnapshot->m_dPzSumme;
    m_Zustand.m_dMassenstrom2 = m_dMassenstromL.GetValue();
    m_Zustand.m_dPSumme2 = 0.0;
    // The pressure sums are taken from set 0. Adding back the draught from below offsets its
    // subtraction in m_dPVorher: for the diverter with no air and no room share, the sum equals
    // that of the inlet again.
    m_Zustand.m_dPzeSumme = e0.m_dWert10 + e0.m_dPl + zugUnten;
    m_Zustand.m_dPLuftSumme2 = e0.m_dPl;
    m_Zustand.m_dPzSumme = zugUnten;

    std::string text = " (";
    // Bit 1 is tested before bit 2: case 9 (8 + 1) gives the full-load text, 10 (8 + 2) the
    // part-load text, and 8 alone the text for off. The leading blank is there because the listing
    // appends the result to a heading.
    text += LoadString((caseCode & 1) ? kTextVollast : (caseCode & 2) ? kTextTeillast : kTextAus);
    if (m_pSnapshot->m_nKondensation == kZustandKondensierend) text += ", " + LoadString(kTextMitKondensation);
    if (m_nArt == kNebenluftvorrichtung) text += ", " + LoadString(kTextNlAktiv);
    text += ")";
    e0.m_strBetriebsfall = text;
    e1.m_strBetriebsfall = text;
    return &m_Zustand;
}

// --- Steps ------------------------------------------------------------------------

void CNebenLuft::RemoveLastStep() {
    // The range test also covers -1, the value before the first step. As the last step moves down,
    // a new walk of the removed step counts as new in prepareRecords and gets a fresh record and
    // snapshot.
    if (m_nLetzterSchritt < 0 || static_cast<std::size_t>(m_nLetzterSchritt) >= m_Werte[0].size()) return;
    const auto index = static_cast<std::ptrdiff_t>(m_nLetzterSchritt);
    for (auto& records : m_Werte)
        if (static_cast<std::ptrdiff_t>(records.size()) > index) records.erase(records.begin() + index);
    --m_nLetzterSchritt;
}

// Removes one step from the middle or the end; a step outside 0 to the last one changes nothing.
// Removing step 1 of 0 to 3 leaves the old steps 0, 2 and 3 as 0, 1 and 2. Both sets lose the same
// index, so their records stay paired.
void CNebenLuft::RemoveStep(int step) {
    if (step < 0 || m_nLetzterSchritt < 0 || static_cast<std::size_t>(m_nLetzterSchritt) >= m_Werte[0].size() ||
        m_nLetzterSchritt < step)
        return;
    // The later steps move down by one, as in every module.
    const auto index = static_cast<std::ptrdiff_t>(step);
    for (auto& records : m_Werte)
        if (static_cast<std::ptrdiff_t>(records.size()) > index) records.erase(records.begin() + index);
    --m_nLetzterSchritt;
}

// --- Size class ---------------------------------------------------------------------

int CNebenLuft::Groessenklasse(double area, int wdwGruppe) {
    // The lower groups have an extra class up to 0.016 m², which shifts larger areas by one: 0.025
    // m² is class 2 here but class 1 from group 3 on. Upper bounds belong to their class, so
    // exactly 0.03 still counts with the smaller ones.
    if (wdwGruppe < 3) {
        if (area <= 0.016) return 0;
        if (area <= 0.022) return 1;
        if (area <= 0.03) return 2;
        if (area <= 0.04) return 3;
        if (area <= 0.05) return 4;
        return 5;
    }
    // Class 5 does not occur on this side; everything above 0.05 m² ends at 4.
    if (area <= 0.022) return 0;
    if (area <= 0.03) return 1;
    if (area <= 0.04) return 2;
    if (area <= 0.05) return 3;
    return 4;
}

// Asks the active document for the object at the position and accepts it only if it is a CRohr. A
// missing object and one of another type both give null, hence -1.
int CNebenLuft::CalcGroessenklasse(int position) {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kPipeAtPosition, position);
    auto* rohr = dynamic_cast<CRohr*>(object);
    // Stored before the null test, so a failed lookup also clears the earlier link.
    m_pRohr = rohr;
    if (!rohr) return -1;
    return Groessenklasse(rohr->m_dFlaeche.GetValue(), rohr->m_nWdwGruppe.GetValue());
}

// Without a structure, position 0 is looked up. OnValueChanged then loads a1 and a2 for the group;
// with -1 neither of its branches applies and the factors keep their values.
void CNebenLuft::UpdateGroessenklasse() {
    const IAufBauEWerte* s = structure();
    m_Gruppe.SetValue(CalcGroessenklasse(s ? s->GetNebenluftOrt() : 0));
    OnValueChanged(m_Gruppe);
}

// --- Value-owner interface ------------------------------------------------------

void CNebenLuft::SetDefault(CWerte& item) {
    const NebenLuftGrenzen& g = LoadLimits();
    // The group's default is no constant but follows from the pipe at the device, so it is
    // determined anew.
    if (&item == &m_Gruppe) {
        UpdateGroessenklasse();
        return;
    }
    CWDouble* target = nullptr;
    double preset = 0.0;
    if (&item == &m_dEinstelldruck) {
        target = &m_dEinstelldruck;
        preset = g.A0_vor;
    } else if (&item == &m_dTL) {
        target = &m_dTL;
        preset = g.Tlein_vor;
    } else if (&item == &m_dFeuchte) {
        target = &m_dFeuchte;
        preset = g.RelFeuchte_vor;
    }
    // Items without a preset, such as a1, a2 and the exponent, are left untouched.
    if (!target) return;
    target->SetValue(preset);
    target->SetState(kStatePreset);
}

// Keeps dependent values and states in step with an edited item, and returns false for items it
// does not handle. For the group it fills in the factors; for the three items with a preset it
// decides whether the value counts as preset or as the user's own.
bool CNebenLuft::OnValueChanged(CWerte& item) {
    if (&item == &m_Gruppe) {
        const int group = m_Gruppe.GetValue();
        // Groups 0 to 5 index the factor tables: group 2 sets a1 = 140 and a2 = 11400.
        if (group >= 0 && group < static_cast<int>(kGruppeA1.size())) {
            m_dA1.SetValue(kGruppeA1[static_cast<std::size_t>(group)]);
            m_dA2.SetValue(kGruppeA2[static_cast<std::size_t>(group)]);
            m_dA1.SetState(kStatePreset);
            m_dA2.SetState(kStatePreset);
        } else if (group == kGruppeEingabe) {
            // Free input keeps the present factors as a starting point and only marks them as the
            // user's.
            m_dA1.SetState(kStateUser);
            m_dA2.SetState(kStateUser);
        }
        return true;
    }
    const NebenLuftGrenzen& g = LoadLimits();
    CWDouble* target = nullptr;
    double preset = 0.0;
    if (&item == &m_dEinstelldruck) {
        target = &m_dEinstelldruck;
        preset = g.A0_vor;
    } else if (&item == &m_dTL) {
        target = &m_dTL;
        preset = g.Tlein_vor;
    } else if (&item == &m_dFeuchte) {
        target = &m_dFeuchte;
        preset = g.RelFeuchte_vor;
    }
    if (!target) return false;
    // Typing the preset itself, for example 15 degrees with an unchanged profile, turns the item
    // back into a preset.
    if (target->GetValue() == preset)
        SetDefault(*target);
    else
        target->SetState(kStateUser);
    return true;
}

bool CNebenLuft::Validate(std::string* message, std::vector<int>* failedIds) {
    // True means that an item failed, which is how TakeBack reads it.
    return ValidateItems({&m_dEinstelldruck, &m_dA1, &m_dA2, &m_dTL, &m_dFeuchte, &m_dExponent}, message, failedIds);
}

int CNebenLuft::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    if (flag != 0) return 0;
    const bool records = step >= 0 && static_cast<std::size_t>(step) < m_Werte[0].size() &&
                         static_cast<std::size_t>(step) < m_Werte[1].size() && m_Werte[0][static_cast<std::size_t>(step)] &&
                         m_Werte[1][static_cast<std::size_t>(step)];
    line = ValueLine{};
    switch (cursor) {
        case 0: line.label = m_Typ.GetValue(); break;
        case 1:
            line.label = LoadString(10381);
            // Groups are stored from 0 but shown from 1, so value 2 appears as "3"; free input has
            // no number.
            line.value = m_Gruppe.GetValue() == kGruppeEingabe ? "--" : text::Format("%d", m_Gruppe.GetValue() + 1);
            break;
        case 2:
            line.label = LoadString(10660);
            line.value = zahl2(m_dEinstelldruck.GetValue());
            line.unit = "Pa";
            break;
        case 3:
        case 4:
        case 5: {
            if (!records) return 0;
            const CNebWerte& e0 = *m_Werte[0][static_cast<std::size_t>(step)];
            const CNebWerte& e1 = *m_Werte[1][static_cast<std::size_t>(step)];
            if (cursor == 3) {
                line.label = LoadString(10661);
                line.value = zahl2(e0.m_dMassenstromL * 1000.0);
                line.unit = "g/s";
            } else if (cursor == 4) {
                line.label = LoadString(10662);
                // The temperature comes from set 1, while the air flow and the pressure come from
                // set 0.
                line.value = zahl2(e1.m_dTM);
                line.unit = "°C";
            } else {
                line.label = LoadString(10663);
                line.value = zahl2(e0.m_dWert10);
                line.unit = "Pa";
            }
            break;
        }
        default: return 0;
    }
    ++cursor;
    return 1;
}

// --- Listing ------------------------------------------------------------------------

void CNebenLuft::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    // One counter value covers all lines of this device, which groups them in the listing.
    ++counter;
    const int group = counter;
    const bool device = m_nArt == kNebenluftvorrichtung;
    const AusgabeOrt ort{lines, group, m_nNummer, m_nSubNummer};
    auto add = [&ort](int kind) -> CAusgabeZeile& { return ort.Add(kind); };
    auto valueLine = [&ort](unsigned label, std::initializer_list<double> values, std::string_view unit) {
        AddWertZeile(ort, label, values, unit);
    };
    auto heading = [&ort](unsigned label, std::string_view suffix) { AddUeberschrift(ort, label, suffix); };

    CAusgabeZeile& title = add(CAusgabeZeile::kInfoZeile);
    title.m_Spalte[CAusgabeZeile::kBezeichnung] =
        LoadString(device ? kTextNebenluftvorrichtung : kTextStroemungssicherung);
    // Nothing has been calculated yet, so the title gets a note and stays the only line.
    if (m_Werte[0].empty()) {
        title.m_Spalte[CAusgabeZeile::kBezeichnung] += LoadString(10054);
        return;
    }
    for (std::size_t i = 0; i < m_Werte[0].size() && i < m_Werte[1].size(); ++i) {
        const CNebWerte* e0 = m_Werte[0][i].get();
        const CNebWerte* e1 = m_Werte[1][i].get();
        // A step without mixed-in air has no mixing to show.
        if (!e0 || !e1 || e0->m_dMassenstromL == 0.0) continue;
        heading(10040, e0->m_strBetriebsfall);
        valueLine(10041, {e0->m_dMassenstromL}, "kg/s");
        valueLine(10042, {e0->m_dH2O}, "%");
        valueLine(10043, {e0->m_dCO2}, "%");
        valueLine(10044, {e0->m_dRM}, "J/(kg*K)");
        heading(10045, {});
        add(CAusgabeZeile::kLeerZeile);
        // The temperature, density and velocity lines give set 1 first and set 0 second.
        valueLine(10046, {e1->m_dTM, e0->m_dTM}, "°C");
        valueLine(10047, {e1->m_dRhoM, e0->m_dRhoM}, "kg/m³");
        valueLine(10048, {e1->m_dWM, e0->m_dWM}, "m/s");
        heading(10049, {});
        add(CAusgabeZeile::kLeerZeile);
        // The setting pressure and the junction coefficient are computed for the device alone, so
        // the diverter's listing leaves them out.
        if (device) valueLine(10050, {e0->m_dWert9}, "Pa");
        valueLine(10051, {e0->m_dPl}, "Pa");
        if (device) valueLine(10052, {e0->m_dZeta}, "");
        valueLine(device ? 10053 : 10755, {e0->m_dWert10}, "Pa");
    }
}

// Searches the records of set 0 for the first whose case code has the load's bit and stops there.
// The code is the one Calc stored, so a step run with 10 (8 + 2) answers to part load.
void CNebenLuft::GetLastfallWerte(bool fullLoad, CWDouble& setting, CWDouble& massFlow, CWDouble& tM0,
                                  CWDouble& tM1) const {
    // Cleared first, so that a load without a matching step reports zeros instead of the caller's
    // old values.
    setting.SetValue(0.0);
    massFlow.SetValue(0.0);
    tM0.SetValue(0.0);
    tM1.SetValue(0.0);
    const int bit = fullLoad ? 1 : 2;
    for (std::size_t i = 0; i < m_Werte[0].size(); ++i) {
        const CNebWerte* e0 = m_Werte[0][i].get();
        if (!e0 || (e0->m_nBetriebsfall & bit) == 0) continue;
        setting.SetValue(e0->m_dWert9);
        massFlow.SetValue(e0->m_dMassenstromL);
        tM0.SetValue(e0->m_dTM);
        if (i < m_Werte[1].size() && m_Werte[1][i]) tM1.SetValue(m_Werte[1][i]->m_dTM);
        return;
    }
}

// --- Pages --------------------------------------------------------------------------

void CNebenLuft::CreatePages(PageList& pages) {
    // The page gets its own copy to edit and takes ownership of it, so this device stays unchanged
    // until TakeBack.
    auto copy = std::make_unique<CNebenLuft>();
    copy->CopyFrom(*this);
    GeraeteSeitenAnfragen(pages, "CDlgNLV", 157, this, 0, std::move(copy));
}

int CNebenLuft::UpdateTreeStatus(const PageList& pages) { return NimmSeitenKopie(*this, pages); }

bool CNebenLuft::TakeBack(const CNebenLuft& edited) {
    // Has to be compared before the copy, since afterwards both sides are equal.
    const bool changed = IsDifferent(edited);
    CopyFrom(edited);
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
    return changed;
}

// --- Copy and compare -----------------------------------------------------------

void CNebenLuft::CopyFrom(const CNebenLuft& other) {
    // Besides saving work, this protects the records: the loop below clears the target before
    // reading the source, and copying onto itself would lose them.
    if (&other == this) return;
    m_nStatus = other.m_nStatus;
    m_Typ.CopyFrom(other.m_Typ);
    m_Gruppe.CopyFrom(other.m_Gruppe);
    m_dEinstelldruck.CopyFrom(other.m_dEinstelldruck);
    m_dA1.CopyFrom(other.m_dA1);
    m_dA2.CopyFrom(other.m_dA2);
    m_dTL.CopyFrom(other.m_dTL);
    m_dFeuchte.CopyFrom(other.m_dFeuchte);
    m_dExponent.CopyFrom(other.m_dExponent);
    m_pRohr = other.m_pRohr;
    m_Hersteller.CopyFrom(other.m_Hersteller);
    m_nGruppeMin = other.m_nGruppeMin;
    m_nGruppeMax = other.m_nGruppeMax;
    m_dLaenge = other.m_dLaenge;
    m_dQuerschnitt = other.m_dQuerschnitt;
    // The structure, the room and the pipe are links, so only the pointers are copied and both
    // devices refer to the same objects.
    m_pSettings = other.m_pSettings;
    m_pAufRaum = other.m_pAufRaum;
    m_nArt = other.m_nArt;
    m_nLetzterSchritt = other.m_nLetzterSchritt;
    for (std::size_t set = 0; set < m_Werte.size(); ++set) {
        m_Werte[set].clear();
        // Records are duplicated, so the two devices share none. An empty slot becomes a default
        // record, which keeps the step numbering intact.
        for (const auto& record : other.m_Werte[set])
            m_Werte[set].push_back(record ? std::make_unique<CNebWerte>(*record) : std::make_unique<CNebWerte>());
    }
}

// Adds the results of the last mixing, which CopyFrom leaves out. Serialize needs them when it
// moves a loaded device into this one.
void CNebenLuft::CopyArchived(const CNebenLuft& other) {
    CopyFrom(other);
    m_dMassenstromL.CopyFrom(other.m_dMassenstromL);
    m_dH2O.CopyFrom(other.m_dH2O);
    m_dZeta.CopyFrom(other.m_dZeta);
    m_dPVorher = other.m_dPVorher;
}

// Compares settings and status, not records, links or mixing results, so a calculation that leaves
// the status alone does not make the device count as changed.
bool CNebenLuft::IsEqual(const CNebenLuft& other) const {
    return m_nStatus == other.m_nStatus && m_Typ.GetValue() == other.m_Typ.GetValue() &&
           m_Hersteller.GetValue() == other.m_Hersteller.GetValue() && m_Gruppe.GetValue() == other.m_Gruppe.GetValue() &&
           m_nGruppeMin == other.m_nGruppeMin && m_nGruppeMax == other.m_nGruppeMax && m_nArt == other.m_nArt &&
           m_dExponent.GetValue() == other.m_dExponent.GetValue() && m_dLaenge == other.m_dLaenge &&
           m_dQuerschnitt == other.m_dQuerschnitt && m_dEinstelldruck.GetValue() == other.m_dEinstelldruck.GetValue() &&
           m_dA1.GetValue() == other.m_dA1.GetValue() && m_dA2.GetValue() == other.m_dA2.GetValue() &&
           m_dTL.GetValue() == other.m_dTL.GetValue() && m_dFeuchte.GetValue() == other.m_dFeuchte.GetValue();
}

// --- Archive ------------------------------------------------------------------------

void CNebenLuft::Serialize(archive::CArchive& ar) {
    if (ar.IsLoading()) {
        // Read into a copy, so that a short or damaged file leaves the device as it was.
        CNebenLuft loaded;
        // Starting from the present values means that fields missing in older file versions keep
        // what this device had.
        loaded.CopyArchived(*this);
        loaded.serializeLoad(ar);
        CopyArchived(loaded);
        // The snapshot belongs to the calculation before loading; without it the next mixing walk
        // takes a new inlet.
        m_pSnapshot.reset();
        return;
    }
    serializeItems(ar);
    // The closing 0 is the number of leading steps without data that the reader expects; here
    // every step is written out.
    ar << m_dQuerschnitt << m_dLaenge << static_cast<std::int32_t>(m_nLetzterSchritt) << m_dPVorher
       << static_cast<std::int32_t>(m_nStatus) << static_cast<std::int32_t>(0);
    for (int step = 0; step <= m_nLetzterSchritt; ++step) {
        for (auto& records : m_Werte) {
            const auto index = static_cast<std::size_t>(step);
            // The reader expects one record per step and set, so a gap is filled with a default
            // record to keep the file aligned.
            if (records.size() <= index || !records[index]) {
                CNebWerte empty;
                empty.Serialize(ar);
            } else {
                records[index]->Serialize(ar);
            }
        }
    }
    // These fields follow the records because the reader takes them only from certain file
    // versions on; their order has to match serializeLoad.
    m_Hersteller.Serialize(ar);
    ar << static_cast<std::int32_t>(m_nGruppeMin) << static_cast<std::int32_t>(m_nGruppeMax)
       << static_cast<std::int32_t>(m_nArt);
}

// Serves both writing and reading, so the order of this list is the file layout. Moving or
// inserting an item would shift everything behind it in existing files.
void CNebenLuft::serializeItems(archive::CArchive& ar) {
    for (CWerte* item : std::initializer_list<CWerte*>{&m_Typ, &m_Gruppe, &m_dEinstelldruck, &m_dA1, &m_dA2, &m_dTL,
                                                       &m_dFeuchte, &m_dMassenstromL, &m_dH2O, &m_dZeta,
                                                       &m_dExponent})
        item->Serialize(ar);
}

// Mirrors the write order of Serialize and throws on impossible counts. It runs on a temporary
// device, so an exception at any point leaves the real one unchanged.
void CNebenLuft::serializeLoad(archive::CArchive& ar) {
    serializeItems(ar);
    const int version = FileVersion();
    std::int32_t last = 0, status = 0, count = 0;
    ar >> m_dQuerschnitt >> m_dLaenge >> last >> m_dPVorher >> status >> count;
    const std::int16_t lastStep = CheckedStepIndex(last, "Nebenluft");
    // Records that were kept without data; a count beyond the stored steps
    // can only come from a damaged file, and so can more stored steps than
    // the rest of the file holds.
    const std::int64_t stored = std::int64_t{lastStep} + 1 - count;
    // With last step 4 and count 2, three steps are stored, so six records of minimum size must
    // still fit. Last step -1 with count 0 is valid and stores none. The test comes before any
    // record is allocated.
    if (count < 0 || stored < 0 ||
        static_cast<std::uint64_t>(stored) * m_Werte.size() * CNebWerte::kMinArchiveBytes > ar.Remaining())
        throw archive::ArchiveError(archive::ArchiveError::Cause::BadLength,
                                    "Nebenluft: ungültige Anzahl der Mischungsdaten");
    m_nLetzterSchritt = lastStep;
    m_nStatus = status;
    for (auto& records : m_Werte) {
        records.clear();
        for (int i = 0; i < count; ++i) records.push_back(std::make_unique<CNebWerte>());
    }
    // Set 0 and set 1 alternate within each step, as they were written.
    for (int step = count; step <= lastStep; ++step) {
        for (auto& records : m_Werte) {
            records.push_back(std::make_unique<CNebWerte>());
            records.back()->Serialize(ar);
        }
    }
    // Older files end before these fields, and reading on would take bytes that belong to whatever
    // comes next.
    if (version >= 48) {
        m_Hersteller.Serialize(ar);
        std::int32_t gmin = 0, gmax = 0;
        ar >> gmin >> gmax;
        m_nGruppeMin = gmin;
        m_nGruppeMax = gmax;
    }
    if (version >= 58) {
        std::int32_t art = 0;
        ar >> art;
        m_nArt = art;
    }
}

}  // namespace kestrel
