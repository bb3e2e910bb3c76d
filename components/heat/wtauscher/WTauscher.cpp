/*
 * Calculates how the flue gas changes on its way through the heat exchanger, and edits, lists and
 * archives the values this needs. Calc() takes the upstream state, sets the entered outlet
 * temperature, books the pressure losses and returns a pointer to m_Zustand, which the next
 * calculation overwrites. SetQuerschnittNach() has to come before it, because the outlet
 * transition depends on the area downstream. Each step leaves a record that CalcDruecke() and the
 * listings read later. Editing runs on a copy that TakeBack() checks and takes over.
 */
#include "components/heat/wtauscher/WTauscher.h"
#include "components/flue/ModulSeiten.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/heat/Ausgabe.h"
#include "components/heat/WertText.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"

#include <cstdint>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CWTauscher, CModul, 1)

namespace {

constexpr unsigned kHintEinheit = 47;
constexpr unsigned kRangeTemperatur = 32;
constexpr unsigned kRangeDruck = 34;
constexpr unsigned kRangeDurchmesser = 63;
constexpr unsigned kRangeWeite = 64;
constexpr unsigned kTextWTauscher = 10590;
constexpr unsigned kTextGrossKlein = 135;
constexpr unsigned kTextKleinGross = 134;
constexpr unsigned kTextKonisch = 136;
constexpr unsigned kTextManuell = 1070;
constexpr unsigned short kHelp = 202;

// Case flags of a full-load case: full load, and the cases the drivers count as such.
constexpr int kVolllastFlags = 0x01 | 0x20;

}  // namespace

CWTauscher::CWTauscher() { setItemAttributes(); }

CWTauscher::~CWTauscher() = default;

// Temperature, pressure and length units come from the profile. The volume flows have a fixed unit
// and the result state, because Calc() writes them.
void CWTauscher::setItemAttributes() {
    constexpr unsigned short kAny = WerteKind::kAny;
    const unsigned short unitT = LoadUnitSetting("WTAUSCHER", 1572, "512 # 0x0200");
    const unsigned short unitP = LoadUnitSetting("WTAUSCHER", 1038, "768 # 0x0300");
    const unsigned short unitL = LoadUnitSetting("WTAUSCHER", 1047, "1280 # 0x0500");
    m_Hersteller.SetAttributes(1571, kHelp, 0, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Typ.SetAttributes(1109, kHelp, 0, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_Baujahr.SetAttributes(1110, kHelp, 0, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_dTaVL.SetAttributes(1572, kHelp, kHintEinheit, 12, 8, unitT, Unit::degC, 1573, kStateUser, kRangeTemperatur,
                          0.0, 999.0, 0);
    m_dPfVL.SetAttributes(1038, kHelp, kHintEinheit, 12, 4, unitP, Unit::Pa, 1042, kStateUser, kRangeDruck, -2500.0,
                          2500.0, 0);
    m_dVolVL.SetAttributes(1043, kHelp, kHintHilfe, 8, 8, Unit::m3_h, Unit::m3_h, 1046, kStateResult, 0, 0.0, 0.0, 0);
    m_dTaTL.SetAttributes(1036, kHelp, kHintEinheit, 12, 8, unitT, Unit::degC, 1573, kStateUser, kRangeTemperatur,
                          0.0, 999.0, 0);
    // Part load has the narrower limits, -1000 to 1000 against -2500 to 2500 at full load.
    m_dPfTL.SetAttributes(1039, kHelp, kHintEinheit, 12, 8, unitP, Unit::Pa, 1042, kStateUser, kRangeDruck, -1000.0,
                          1000.0, 0);
    m_dVolTL.SetAttributes(1044, kHelp, kHintHilfe, 8, 8, Unit::m3_h, Unit::m3_h, 1046, kStateResult, 0, 0.0, 0.0, 0);
    // The diameter and the first side share one id, so dId goes to both; only the second side has
    // its own.
    auto anschluss = [&](CAnschluss& a, unsigned short formId, unsigned short dId, unsigned short w2Id,
                         unsigned short w1Help) {
        a.m_Form.SetAttributes(formId, kHelp, kHintAuswahlfenster, 8, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
        a.m_dD.SetAttributes(dId, kHelp, kHintEinheit, 12, 8, unitL, Unit::m, 1049, kStateUser, kRangeDurchmesser, 0.05,
                             2.0, 0);
        a.m_dW1.SetAttributes(dId, w1Help, kHintEinheit, 12, 8, unitL, Unit::m, 1049, kStateUser, kRangeWeite, 0.05, 2.0,
                              0);
        a.m_dW2.SetAttributes(w2Id, w1Help, kHintEinheit, 12, 8, unitL, Unit::m, 1049, kStateUser, kRangeWeite, 0.05,
                              2.0, 0);
    };
    anschluss(m_Eintritt, 1574, 1047, 1048, 0);
    anschluss(m_Austritt, 122, 1051, 1052, kHelp);
}

// The linked structure goes before the active one. The result can be null, which the callers
// check.
const IAufBauEWerte* CWTauscher::structure() const { return m_pAufBau ? m_pAufBau : AktiveAufBauE(); }

CGrunddaten* CWTauscher::grunddaten() const {
    const IAufBauEWerte* s = structure();
    return s ? s->GetGrunddaten() : nullptr;
}

std::string CWTauscher::GetBezeichnung() { return LoadString(kTextWTauscher); }

// -1 is a marker compared exactly, not an area. Every other value, 0 included, is stored as it is.
void CWTauscher::SetQuerschnittNach(double area) {
    m_dFlaecheNach.SetValue(area == -1.0 ? m_Eintritt.m_dFlaeche.GetValue() : area);
}

// --- One step ----------------------------------------------------------------------

double CWTauscher::uebergang(bool inlet, double areaUp, double areaDown) {
    ZetaEntry& e = m_Zeta.m_Entries[inlet ? CZeta::kEntryInlet : CZeta::kEntryOutlet];
    CWShort& kind = inlet ? m_Zeta.m_InletKind : m_Zeta.m_OutletKind;
    CWDouble& shown = inlet ? m_Zeta.m_InletZeta : m_Zeta.m_OutletZeta;
    const double angle = (inlet ? m_Zeta.m_InletAngle : m_Zeta.m_OutletAngle).GetValue();
    // The entry restarts at 0, so that a mode without a loss does not keep the zeta of an earlier
    // step.
    e.m_Zeta.SetValue(0.0);
    e.m_nAngleAdjustable = 0;
    switch (kind.GetValue()) {
        case ZetaUebergang::kScharf: {
            const double zeta = inlet ? m_Zeta.CalcContractionZeta(areaUp, areaDown)
                                      : m_Zeta.CalcExpansionZeta(areaUp, areaDown);
            shown.SetValue(zeta);
            shown.SetState(kStatePreset);
            e.m_Zeta.SetState(kStatePreset);
            e.m_Name.SetValue(LoadString(inlet ? kTextGrossKlein : kTextKleinGross));
            break;
        }
        case ZetaUebergang::kKonisch: {
            const double zeta = inlet ? m_Zeta.CalcConicalContractionZeta(angle, areaUp, areaDown)
                                      : m_Zeta.CalcConicalExpansionZeta(angle, areaUp, areaDown);
            e.m_Zeta.SetState(kStatePreset);
            e.m_Angle.SetValue(angle);
            e.m_nAngleAdjustable = 1;
            e.m_Name.SetValue(LoadString(kTextKonisch));
            shown.SetValue(zeta);
            break;
        }
        // Here the item is the source and the entry the target. The other named modes overwrite
        // the item, so a value entered by hand lasts only as long as this mode stays selected.
        case ZetaUebergang::kManuell:
            e.m_Zeta.SetValue(shown.GetValue());
            e.m_Zeta.SetState(kStateUser);
            shown.SetState(kStateUser);
            e.m_nType = inlet ? ZetaTyp::kVerengung : ZetaTyp::kErweiterung;
            e.m_Name.SetValue(LoadString(kTextManuell));
            break;
        case ZetaUebergang::kOhne: shown.SetValue(0.0); break;
        default: break;
    }
    return e.m_Zeta.GetValue();
}

// A null input starts from an initialised state. A negative step begins a new run; the second
// state and the last argument are not used.
AbgasZustand* CWTauscher::Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand*, int) {
    m_Zustand.Init();
    if (in) m_Zustand.CopyFrom(*in);

    CGrunddaten* g = grunddaten();
    // A new run drops the old records and starts at index 0. Repeating the last step writes into
    // its record again, so further passes over one case add no records.
    if (step < 0) {
        m_Schritte.clear();
        m_Schritte.push_back(std::make_unique<CRechnen>(g));
        m_nLetzterSchritt = 0;
    } else if (step > m_nLetzterSchritt || m_Schritte.empty()) {
        // Gaps are filled: going from last step 0 to step 2 appends the records 1 and 2, which
        // keeps the index below valid.
        m_nLetzterSchritt = step;
        while (static_cast<int>(m_Schritte.size()) <= step) m_Schritte.push_back(std::make_unique<CRechnen>(g));
    }
    CRechnen& r = *m_Schritte[static_cast<std::size_t>(m_nLetzterSchritt)];

    // Either bit is enough: 0x20 alone counts as full load, 0x02 alone does not.
    const bool volllast = (caseCode & kVolllastFlags) != 0;
    // Each flag tells of the last calculation of its kind: a part-load case
    // leaves what full load found, so that the run's end still knows it.
    int& flag = volllast ? m_nUeberVL : m_nUeberTL;
    if (step < 0) {
        m_nUeberVL = 0;
        m_nUeberTL = 0;
    }
    flag = 0;
    // While part load is not in use, such a case runs with the full-load temperature and pressure,
    // but its volume and flag still go to the part-load members.
    const bool teillast = !volllast && m_nTeillast != 0;
    const double tA = (teillast ? m_dTaTL : m_dTaVL).GetValue();
    const double pF = (teillast ? m_dPfTL : m_dPfVL).GetValue();

    // Set 0 supplies the gas when its gas constant is positive, otherwise set 1 does.
    const AbgasGas& gasIn = m_Zustand.m_Satz0.m_dR > 0.0 ? m_Zustand.m_Satz0 : m_Zustand.m_Satz1;
    const double R = gasIn.m_dR;
    const double tE = gasIn.m_dT;
    r.m_dR.SetValue(R);
    // Without basic data the standard atmosphere of 101325 Pa is used.
    const double pL = g ? g->GetPlAktuell() : 101325.0;
    // The exchanger carries the gas of both sets, so the flows are added before the velocities are
    // worked out.
    const double m = m_Zustand.m_dMassenstrom + m_Zustand.m_dMassenstrom2;
    const double aE = m_Eintritt.m_dFlaeche.GetValue();
    const double aA = m_Austritt.m_dFlaeche.GetValue();

    // A zero area or gas constant (input not complete) leaves nothing to compute:
    // the losses of the step stay 0 rather than becoming NaN.
    auto quotient = [](double a, double b) { return b != 0.0 ? a / b : 0.0; };
    // Ideal gas: with 101325 Pa, R 290 and 180 °C the density is 101325 / 290 / 453.15 = 0.771
    // kg/m³. For 0.02 kg/s through 0.02 m² the velocity is then 0.02 / 0.02 / 0.771 = 1.30 m/s.
    const double rhoE = quotient(quotient(pL, R), tE + 273.15);
    const double wE = quotient(quotient(m, aE), rhoE);
    const double rhoA = quotient(quotient(pL, R), tA + 273.15);
    const double wA = quotient(quotient(m, aA), rhoA);
    r.m_dRhoEin.SetValue(rhoE);
    r.m_dWEin.SetValue(wE);
    r.m_dRhoAus.SetValue(rhoA);
    r.m_dWAus.SetValue(wA);

    const double zetaE = uebergang(true, m_Zustand.m_dFlaeche, aE);
    // Zeta times the dynamic pressure: zeta 0.5 at 0.771 kg/m³ and 1.30 m/s gives about 0.33 Pa.
    const double pE = zetaE * rhoE / 2.0 * wE * wE;
    r.m_dPR.SetValue(pE);
    const double zetaA = uebergang(false, aA, m_dFlaecheNach.GetValue());
    const double pA = zetaA * rhoA / 2.0 * wA * wA;
    // In these records m_dPR carries the inlet loss and m_dPG the outlet loss; AddAusgabe() lists
    // them side by side.
    r.m_dPG.SetValue(pA);
    r.m_dP13.SetValue(0.0);
    r.m_dP23.SetValue(0.0);
    r.CalcGesamtdruck();

    (volllast ? m_dVolVL : m_dVolTL).SetValue(quotient(m, rhoA) * 3600.0);

    // m_dPRges holds only the transitions at this point. The delivery pressure joins it further
    // down, and doing that earlier would count it twice here.
    const double dP = r.m_dPRges.GetValue() + pF;
    const IAufBauEWerte* s = structure();
    // The position decides which sum is touched: a dP of 5 raises m_dPzeSumme by 5 in the
    // connecting piece and lowers m_dPzSumme by 5 otherwise. Without a structure the second way
    // applies.
    if (s && s->GetWaermetauscher() == kImVerbindungsstueck)
        m_Zustand.m_dPzeSumme += dP;
    else
        m_Zustand.m_dPzSumme -= dP;

    // Both sets get the outlet temperature, so the next module finds it whichever set it reads.
    m_Zustand.m_dFlaeche = aA;
    m_Zustand.m_Satz0.m_dT = tA;
    m_Zustand.m_Satz1.m_dT = tA;

    r.SetBetriebsfallText(caseCode);
    r.m_dMassenstrom = m;
    const double tIn = in ? in->m_Satz0.m_dT : tE;
    r.m_dTe.SetValue(tIn);
    r.m_dTo.SetValue(tA);
    // From here on the record's total includes the delivery pressure. CalcDruecke(),
    // GetValueLine() and AddAusgabe() rely on that.
    r.m_dPRges.SetValue(r.m_dPRges.GetValue() + pF);
    // An outlet warmer than the inlet is only noted, not corrected: 50 °C in and 60 °C out sets
    // the flag, equal temperatures do not.
    if (tIn < tA) flag = 1;
    return &m_Zustand;
}

// Books the pressures of the last record again without a new calculation; case and step are
// ignored. With no record the state passes through unchanged, and a null state gives null.
AbgasZustand* CWTauscher::CalcDruecke(AbgasZustand* state, int, int, int) {
    if (!state) return nullptr;
    m_Zustand.CopyFrom(*state);
    if (m_nLetzterSchritt < 0 || static_cast<std::size_t>(m_nLetzterSchritt) >= m_Schritte.size()) return &m_Zustand;
    const CRechnen& r = *m_Schritte[static_cast<std::size_t>(m_nLetzterSchritt)];
    m_Zustand.m_dPzSumme -= r.m_dPRges.GetValue();
    m_Zustand.m_dPSumme2 += r.m_dPRges.GetValue();
    m_Zustand.m_dWVor = r.m_dWEin.GetValue();
    m_Zustand.m_dRhoVor = r.m_dRhoEin.GetValue();
    return &m_Zustand;
}

void CWTauscher::ExchangeState(int* kind, double* zeta, double* angle) {
    m_Zeta.TauscheUebergang(true, kind, zeta, angle);
}

// --- Steps ---------------------------------------------------------------------------

void CWTauscher::RemoveLastStep() {
    if (m_nLetzterSchritt < 0) return;
    if (static_cast<std::size_t>(m_nLetzterSchritt) < m_Schritte.size())
        m_Schritte.erase(m_Schritte.begin() + m_nLetzterSchritt);
    --m_nLetzterSchritt;
}

void CWTauscher::RemoveStep(int step) {
    // Steps out of range are ignored, so the index cannot fall below -1.
    if (step < 0 || m_nLetzterSchritt < step) return;
    if (static_cast<std::size_t>(step) < m_Schritte.size()) m_Schritte.erase(m_Schritte.begin() + step);
    --m_nLetzterSchritt;
}

// --- Validation, units, info lines -----------------------------------------------

bool CWTauscher::Validate(std::string* message, std::vector<int>* failedIds) {
    // True means that something failed. The part-load values are checked only while in use, so
    // that unused entries cannot block the page.
    std::vector<CWerte*> items{&m_dTaVL, &m_dPfVL};
    if (m_nTeillast != 0) items.insert(items.end(), {&m_dTaTL, &m_dPfTL});
    for (CWerte* item : m_Eintritt.Pruefwerte(true)) items.push_back(item);
    for (CWerte* item : m_Austritt.Pruefwerte(true)) items.push_back(item);
    const int status = m_nStatus;
    const bool failed = ValidateItems(std::span<CWerte* const>(items), message, failedIds);
    // Put back so that a check alone does not change the status; TakeBack() sets it from the
    // result.
    m_nStatus = status;
    std::string zetaMessage;
    // Runs even after a failure above, so that one call gathers the messages and ids of both
    // checks.
    const bool zetaFailed = m_Zeta.Validate(&zetaMessage, failedIds);
    if (message) *message += zetaMessage;
    return failed || zetaFailed;
}

// Items of one quantity share a unit: changing the full-load temperature also changes the
// part-load one, and a length changes all six connection sizes. Other items, such as the volume
// flows, leave at the return.
void CWTauscher::OnUnitChanged(CWerte& item) {
    std::vector<CWerte*> group;
    if (&item == &m_dTaVL || &item == &m_dTaTL) {
        group = {&m_dTaVL, &m_dTaTL};
    } else if (&item == &m_dPfVL || &item == &m_dPfTL) {
        group = {&m_dPfVL, &m_dPfTL};
    } else {
        group = {&m_Eintritt.m_dD, &m_Eintritt.m_dW1, &m_Eintritt.m_dW2,
                 &m_Austritt.m_dD, &m_Austritt.m_dW1, &m_Austritt.m_dW2};
        if (std::find(group.begin(), group.end(), &item) == group.end()) return;
    }
    for (CWerte* member : group) {
        member->SetUnit(item.GetUnit());
        SaveUnitSetting(*member);
    }
}

// The caller starts the cursor at 0 and repeats while the result is 1. The cursor moves on only
// after a line was delivered, so after the fifth it stays at 5.
int CWTauscher::GetValueLine(int& cursor, ValueLine& line, int step, int flag) {
    if (flag != 0 || step < 0 || static_cast<std::size_t>(step) >= m_Schritte.size()) return 0;
    const CRechnen& r = *m_Schritte[static_cast<std::size_t>(step)];
    line = ValueLine{};
    const double rhoA = r.m_dRhoAus.GetValue();
    switch (cursor) {
        case 0: line.label = m_Hersteller.GetValue(); break;
        case 1: line.label = m_Typ.GetValue(); break;
        case 2:
            line.label = LoadString(10595);
            line.value = Zahl2Text(r.m_dTo.GetValue());
            line.unit = "°C";
            break;
        case 3:
            line.label = LoadString(10210);
            // Taken from the record, because m_dVolVL and m_dVolTL keep only the latest case of
            // their kind. 0.02 kg/s at 1.049 kg/m³ gives about 68.6 m³/h.
            line.value = Zahl2Text(rhoA != 0.0 ? r.m_dMassenstrom / rhoA * 3600.0 : 0.0);
            line.unit = "m³/h";
            break;
        case 4:
            line.label = LoadString(10596);
            line.value = Zahl2Text(r.m_dPRges.GetValue());
            line.unit = "Pa";
            break;
        default: return 0;
    }
    ++cursor;
    return 1;
}

// --- Listings ---------------------------------------------------------------------------

void CWTauscher::AddAusgabe(AusgabeZeilen& lines, int& counter) {
    // The counter goes up once for the whole listing, so the rows of all steps share one group
    // number.
    ++counter;
    const AusgabeOrt ort{lines, counter, m_nNummer, m_nSubNummer};
    ort.Add(CAusgabeZeile::kInfoZeile).m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextWTauscher);
    for (const auto& record : m_Schritte) {
        const CRechnen& r = *record;
        const double m = r.m_dMassenstrom;
        const double rhoE = r.m_dRhoEin.GetValue();
        const double rhoA = r.m_dRhoAus.GetValue();
        AddUeberschrift(ort, 10591, " " + r.m_strBetriebsfall);
        AddWertZeile(ort, 10347, {m, m}, "kg/s");
        AddWertZeile(ort, 10348, {r.m_dTe.GetValue(), r.m_dTo.GetValue()}, "°C");
        AddWertZeile(ort, 10186, {rhoE, rhoA}, "kg/m³");
        AddWertZeile(ort, 10517, {rhoE != 0.0 ? m / rhoE * 3600.0 : 0.0, rhoA != 0.0 ? m / rhoA * 3600.0 : 0.0},
                     "m³/h");
        AddWertZeile(ort, 10048, {r.m_dWEin.GetValue(), r.m_dWAus.GetValue()}, "m/s");
        AddWertZeile(ort, 10052, {m_Zeta.m_InletZeta.GetValue(), m_Zeta.m_OutletZeta.GetValue()}, "");
        AddWertZeile(ort, 10183, {r.m_dPR.GetValue(), r.m_dPG.GetValue()}, "Pa");
        // The empty row sets the total apart from the inlet and outlet losses, which carry the
        // same label.
        ort.Add(CAusgabeZeile::kLeerZeile);
        AddWertZeile(ort, 10183, {r.m_dPRges.GetValue()}, "Pa");
    }
}

// Lists the entered values, where AddAusgabe() lists the calculated steps. The second value column
// is filled only while part load is in use.
void CWTauscher::Print(AusgabeZeilen& lines, int& counter, int) {
    ++counter;
    const int group = counter;
    auto add = [&](int kind) -> CAusgabeZeile& { return AddAusgabeZeile(lines, group, m_nNummer, m_nSubNummer, kind); };
    auto info = [&](unsigned label, std::string value) {
        CAusgabeZeile& line = add(CAusgabeZeile::kInfoZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(label);
        line.m_Spalte[CAusgabeZeile::kWert1] = std::move(value);
    };
    auto item = [&](unsigned label, const CWDouble& first, const CWDouble* second) {
        CAusgabeZeile& line = add(CAusgabeZeile::kWertZeile);
        line.m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(label);
        line.m_Spalte[CAusgabeZeile::kWert1] = first.GetCompactText(false);
        if (second) line.m_Spalte[CAusgabeZeile::kWert1 + 1] = second->GetCompactText(false);
        line.m_Spalte[CAusgabeZeile::kEinheit] = std::string(first.GetUnitName());
    };
    const bool tl = m_nTeillast != 0;
    add(CAusgabeZeile::kWertZeile).m_Spalte[CAusgabeZeile::kBezeichnung] = LoadString(kTextWTauscher);
    info(10334, m_Hersteller.GetValue());
    info(10335, m_Typ.GetValue());
    info(10336, m_Baujahr.GetValue());
    item(10348, m_dTaVL, tl ? &m_dTaTL : nullptr);
    item(10225, m_dPfVL, tl ? &m_dPfTL : nullptr);
    item(10585, m_dVolVL, tl ? &m_dVolTL : nullptr);
    // Forms 0 and 1 are described by the diameter alone, under different labels; any other form
    // lists both sides and the diameter.
    for (auto [label, a] : {std::pair{10592u, &m_Eintritt}, std::pair{10593u, &m_Austritt}}) {
        info(label, FormName(a->m_Form.GetValue()));
        switch (a->m_Form.GetValue()) {
            case 0: item(10158, a->m_dD, nullptr); break;
            case 1: item(10159, a->m_dD, nullptr); break;
            default:
                item(10160, a->m_dW1, nullptr);
                item(10161, a->m_dW2, nullptr);
                item(10162, a->m_dD, nullptr);
                break;
        }
    }
    // Transitions with zeta 0 are left out. The second test follows the mark that uebergang() sets
    // for conical transitions.
    AddEinzelwiderstaende(
        AusgabeOrt{lines, group, m_nNummer, m_nSubNummer}, m_Zeta,
        [](const ZetaEntry& e) { return e.m_Zeta.GetValue() != 0.0; },
        [](const ZetaEntry& e) { return e.m_nAngleAdjustable != 0; });
}

// --- Pages ---------------------------------------------------------------------------------

bool CWTauscher::CreatePages(PageList& pages, const CWaerme* ersteWaerme) {
    // The part-load flag follows the first heat generator; without one the
    // pages have nothing to follow.
    if (!ersteWaerme) return false;
    // Set before the copy is made, so that the page and its validation work with the same
    // part-load setting.
    m_nTeillast = ersteWaerme->m_TeillastErlaubt.GetValue() != 0 ? 1 : 0;
    auto copy = std::make_unique<CWTauscher>();
    copy->CopyFrom(*this);
    // The copy is moved into the page request, so this object stays as it is until the edited copy
    // is taken back.
    return GeraeteSeitenAnfragen(pages, "CDlgWTauscher", 428, this, 2, std::move(copy));
}

int CWTauscher::UpdateTreeStatus(const PageList& pages) { return NimmSeitenKopie(*this, pages); }

bool CWTauscher::TakeBack(const CWTauscher& edited) {
    // Compared before copying; afterwards the two would always be equal.
    const bool changed = IsDifferent(edited);
    CopyFrom(edited);
    // Validate() reports failure, so true leads to the faulty status. The connection areas are
    // worked out only from valid dimensions.
    m_nStatus = Validate(nullptr, nullptr) ? kStatusFaulty : kStatusValid;
    if (m_nStatus == kStatusValid) {
        m_Eintritt.Berechne(true);
        m_Austritt.Berechne(true);
    }
    return changed;
}

// --- Copy and compare ---------------------------------------------------------------------

void CWTauscher::CopyFrom(const CWTauscher& o) {
    // Copying onto itself would clear the step records before they could be read.
    if (&o == this) return;
    m_nStatus = o.m_nStatus;
    CopyNummern(o);
    m_Hersteller.CopyFrom(o.m_Hersteller);
    m_Typ.CopyFrom(o.m_Typ);
    m_Baujahr.CopyFrom(o.m_Baujahr);
    for (auto [to, from] : {std::pair{&m_dTaVL, &o.m_dTaVL}, {&m_dPfVL, &o.m_dPfVL}, {&m_dVolVL, &o.m_dVolVL},
                            {&m_dTaTL, &o.m_dTaTL}, {&m_dPfTL, &o.m_dPfTL}, {&m_dVolTL, &o.m_dVolTL}})
        to->CopyFrom(*from);
    m_Eintritt.CopyFrom(o.m_Eintritt);
    m_Austritt.CopyFrom(o.m_Austritt);
    m_Zeta.CopyFrom(o.m_Zeta);
    m_nLetzterSchritt = o.m_nLetzterSchritt;
    m_Schritte.clear();
    // Each record is duplicated, because both objects own theirs. m_Zustand and m_dFlaecheNach are
    // not copied, so a new copy needs SetQuerschnittNach() before its own Calc().
    for (const auto& r : o.m_Schritte) m_Schritte.push_back(std::make_unique<CRechnen>(*r));
    m_nTeillast = o.m_nTeillast;
    m_nReserve = o.m_nReserve;
    m_nUeberVL = o.m_nUeberVL;
    m_nUeberTL = o.m_nUeberTL;
    // Only the pointer is taken over; the structure is not owned here.
    m_pAufBau = o.m_pAufBau;
}

// Compares inputs, volume flows and transitions exactly. Status, part-load flag and step records
// do not count, so a difference in those alone is no change for TakeBack().
bool CWTauscher::IsEqual(const CWTauscher& o) const {
    auto same = [](const CWDouble& a, const CWDouble& b) { return a.GetValue() == b.GetValue(); };
    return same(m_dTaVL, o.m_dTaVL) && same(m_dPfVL, o.m_dPfVL) && same(m_dVolVL, o.m_dVolVL) &&
           same(m_dTaTL, o.m_dTaTL) && same(m_dPfTL, o.m_dPfTL) && same(m_dVolTL, o.m_dVolTL) &&
           m_Eintritt.IsEqual(o.m_Eintritt) && m_Austritt.IsEqual(o.m_Austritt) &&
           m_Hersteller.GetValue() == o.m_Hersteller.GetValue() && m_Typ.GetValue() == o.m_Typ.GetValue() &&
           m_Baujahr.GetValue() == o.m_Baujahr.GetValue() && m_Zeta.IsEqual(o.m_Zeta);
}

// --- Archive ----------------------------------------------------------------------------------

void CWTauscher::Serialize(archive::CArchive& ar) {
    SerializeUeberKopie(*this, ar, [&ar](CWTauscher& w) { w.serializeFields(ar); });
}

// The order of the calls is the file format: moving, adding or dropping one makes existing
// archives unreadable unless the file version is checked, as at the end.
void CWTauscher::serializeFields(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    for (CWerte* item : {static_cast<CWerte*>(&m_Hersteller), static_cast<CWerte*>(&m_Typ),
                         static_cast<CWerte*>(&m_Baujahr), static_cast<CWerte*>(&m_dTaVL),
                         static_cast<CWerte*>(&m_dPfVL), static_cast<CWerte*>(&m_dVolVL),
                         static_cast<CWerte*>(&m_dTaTL), static_cast<CWerte*>(&m_dPfTL),
                         static_cast<CWerte*>(&m_dVolTL)})
        item->Serialize(ar);
    m_Eintritt.Serialize(ar);
    m_Austritt.Serialize(ar);
    m_Zeta.Serialize(ar);
    ArchivInt(ar, m_nTeillast);
    // Keeps its place in the format: 0 is written, and whatever is read is dropped without
    // reaching m_nReserve.
    int reserve = 0;
    ArchivInt(ar, reserve);
    int last = static_cast<std::int16_t>(m_nLetzterSchritt);
    ArchivInt(ar, last);
    if (storing) {
        for (int i = 0; i <= m_nLetzterSchritt && static_cast<std::size_t>(i) < m_Schritte.size(); ++i)
            m_Schritte[static_cast<std::size_t>(i)]->Serialize(ar);
    } else {
        // The step index is a short; a larger count can only come from a damaged file.
        if (last < -1 || last > 0x7FFF)
            throw archive::ArchiveError(archive::ArchiveError::Cause::BadLength,
                                        "Wärmetauscher: ungültige Anzahl der Rechenschritte");
        // The value is an index, not a count: -1 reads no record, 2 reads three.
        m_nLetzterSchritt = last;
        m_Schritte.clear();
        for (int i = 0; i <= last; ++i) {
            m_Schritte.push_back(std::make_unique<CRechnen>(grunddaten()));
            m_Schritte.back()->Serialize(ar);
        }
    }
    // Files before version 31 end without these three values. Their objects start as not validated
    // and with both flags clear.
    if (storing || FileVersion() >= 31) {
        ArchivInt(ar, m_nStatus);
        ArchivInt(ar, m_nUeberVL);
        ArchivInt(ar, m_nUeberTL);
    } else {
        m_nStatus = kStatusNotValidated;
        m_nUeberVL = 0;
        m_nUeberTL = 0;
    }
}

}  // namespace kestrel
