// The heat generator as the leaf of a calculation walk: the outlet state of a
// case with its operating values, and in the pressure pass the balance at
// the flue-gas inlet with the mass-flow iteration of multiple occupancy.
//
// Where the pressure pass reads the arriving state: the available draught D
// is its accumulated draught, the pressure term A its accumulated required
// pressure, the overpressure term its further accumulated pressure term and,
// with the combustion air through a duct, the supply-air requirement Z its
// accumulated air-side resistance.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/kennlinie/WRZKennlinie.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/aufraum/AufRaumZugriff.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/waerme/WaermeAufbau.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <cmath>
#include <typeinfo>

namespace kestrel {
namespace {

// The structure's heat-generator view, remembered for the last object and
// type: the mass-flow iteration asks at every round, and the cross-cast
// searches the whole hierarchy.
const IAufBauEWaerme* waermeAufbau(const IAufBauEWerte* structure) {
    // The type is part of the key because a new object can be created at the address of a
    // destroyed one; with the same address and the same type the remembered view still fits. A
    // failed cross-cast is remembered too, as a null view, and callers have to test for it.
    thread_local const IAufBauEWerte* objekt = nullptr;
    thread_local const std::type_info* typ = nullptr;
    thread_local const IAufBauEWaerme* sicht = nullptr;
    // This test has to come before typeid, which throws std::bad_typeid when it is given a
    // dereferenced null pointer.
    if (!structure) return nullptr;
    const std::type_info& t = typeid(*structure);
    if (structure != objekt || &t != typ) {
        objekt = structure;
        typ = &t;
        sicht = dynamic_cast<const IAufBauEWaerme*>(structure);
    }
    return sicht;
}

// The mass-flow change that gives the secant its second point, and the plain step used while two
// passes give no slope. Every restart of the iteration puts it back into m_Iteration.schritt.
constexpr double kStartSchritt = 1e-7;

// Texts of the outlet transition.
constexpr unsigned kTextErweiterung = 134;
constexpr unsigned kTextKonisch = 136;
constexpr unsigned kTextManuell = 1070;

// Document keys.
constexpr int kKeyGeschlossen = 63;         // (module) the section after it is shut
constexpr int kKeyAufRaum = 69;             // the installation room of single occupancy
constexpr int kKeyVerbNach = 70;            // (module) the connecting piece after it
constexpr int kKeyLuftTemperatur = 73;      // (set) assumed air temperature leaving the gap
constexpr int kKeyLuftTemperaturSchritt = 76;
constexpr int kKeyAnzahlWaerme = 79;

// The answer is a bare integer whose meaning depends on the key: here it is read as a flag, a
// count, the address of a double or an object pointer. Each caller must cast it to match its key.
std::intptr_t doc(int key, std::intptr_t a = 0, std::intptr_t b = 0) {
    return CKestrelApp::QueryActiveDocument(key, a, b);
}

// For these keys the document answers with the address of a double, not the value itself; a 0
// answer means there is none and gives the fallback.
double docDouble(int key, std::intptr_t a, std::intptr_t b, double fallback) {
    const auto* p = reinterpret_cast<const double*>(doc(key, a, b));
    return p ? *p : fallback;
}

bool pwuModus() { return CKestrelApp::GetProfileInt("WRZ", "PwuModus", 0) != 0; }

std::intptr_t modulAddress(const CModul* m) { return reinterpret_cast<std::intptr_t>(m); }

}  // namespace

// --- Small rules ------------------------------------------------------------------

int CWaerme::lastFall(int caseCode) const {
    // Bit 2 asks for part load. Where part load is not permitted the case is calculated as full
    // load, bit 1, and the other bits stay: 0x82 becomes 0x81.
    if ((caseCode & 2) != 0 && m_TeillastErlaubt.GetValue() == 0) return (caseCode & ~2) | 1;
    return caseCode;
}

bool CWaerme::luftUeberLeitung() const {
    const IAufBauEWerte* s = Struktur();
    return s && s->IsZuluftRaumunabhaengig();
}

bool CWaerme::stroemungssicherung(bool forCalc) const {
    // With forCalc false only the properties of the plant and its structure decide. With forCalc
    // true a Hosenstueck or the profile switch can also turn the result to false, and the profile
    // is read last, once everything else has passed.
    if (IsMehrfachbelegung() || doc(DocKey::kSolidFuel) == 0) return false;
    const IAufBauEWerte* s = Struktur();
    if (s && s->HatNebenluft()) return false;
    if (const auto* rohr = dynamic_cast<const IAufBauERohr*>(s); rohr && rohr->IsAbgasAbluftAnlage()) return false;
    if (!forCalc) return true;
    if (s && s->GetHosenstueck() != 0) return false;
    return CKestrelApp::GetProfileInt("Wrz", "StroemSicherung", 1) != 0;
}

CRechnen* CWaerme::Schritt(int set, int step) const {
    // Any set other than 0 means the second list. The result is null for a step outside the list
    // and for an empty slot inside it; the record stays with the list, so the pointer must not be
    // kept across a restart in schritteVorbereiten.
    const Schritte& list = m_Schritte[set != 0 ? 1 : 0];
    if (step < 0 || static_cast<std::size_t>(step) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(step)].get();
}

// --- Step records -----------------------------------------------------------------

void CWaerme::schritteVorbereiten(int step) {
    const IAufBauEWerte* s = Struktur();
    CGrunddaten* g = s ? s->GetGrunddaten() : nullptr;
    auto neu = [this, g] { return m_Vorrat.Neu(g); };
    // The previous mass flow of 0 is the mark by which betriebspunktMF sees a first pass and
    // chooses a new start value. The two residual lists are emptied together because an index
    // found in one is used in the other.
    auto iterationNeu = [this] {
        m_dMAktuell.SetValue(0.0);
        m_Iteration.vorherMassenstrom = 0.0;
        m_Iteration.vorherPz = 0.0;
        m_Iteration.vorherPze = 0.0;
        m_Iteration.ersteKorrektur = 0;
        m_Iteration.fixpunkt = 0;
        m_Iteration.schritt = kStartSchritt;
        m_Residuen.clear();
        m_ResiduenMassenstrom.clear();
    };
    // A negative step starts the calculation over: both sets give their records back to the pool
    // and keep one fresh record, index 0.
    if (step < 0) {
        iterationNeu();
        for (Schritte& set : m_Schritte) {
            m_Vorrat.Zurueck(set);
            set.push_back(neu());
        }
        m_nLetzterSchritt = 0;
        return;
    }
    // A step beyond the last one extends both sets and restarts the iteration; going from step 0
    // to step 2 leaves three records in each. A repeated step skips this, so the mass flow found
    // by the previous pass carries on.
    if (step > m_nLetzterSchritt) {
        for (Schritte& set : m_Schritte)
            while (set.size() <= static_cast<std::size_t>(step)) set.push_back(neu());
        m_nLetzterSchritt = static_cast<std::int16_t>(step);
        iterationNeu();
    }
    // A copy or a load may have left a step without its record.
    for (Schritte& set : m_Schritte) {
        while (set.size() <= static_cast<std::size_t>(step)) set.push_back(neu());
        // Calc dereferences the record of its step without a test and relies on this slot being
        // filled.
        if (!set[static_cast<std::size_t>(step)]) set[static_cast<std::size_t>(step)] = neu();
    }
}

// --- Outlet transition ------------------------------------------------------------

void CWaerme::uebergangBerechnen() {
    // Coefficient and outlet entry are cleared first, so that nothing of a previously chosen kind
    // remains when the kind below yields no coefficient.
    m_dUebergangZeta.SetValue(0.0);
    m_Zeta.ResetEntry(CZeta::kEntryOutlet);
    const double outlet = m_dStutzenFlaeche.GetValue();
    const double after = m_dQuerschnittNach;
    // Only the local copy of the kind is changed. If the cross-section changes and no connecting
    // piece follows, the coefficient stays 0 for this calculation, while the stored choice is kept
    // for when a piece is there again.
    int kind = m_Zeta.m_OutletKind.GetValue();
    if (after != outlet && kind < ZetaUebergang::kOhne &&
        doc(kKeyVerbNach, modulAddress(this)) == 0)
        kind = ZetaUebergang::kOhne;
    ZetaEntry& entry = m_Zeta.m_Entries[CZeta::kEntryOutlet];
    double zeta = 0.0;
    switch (kind) {
        case ZetaUebergang::kScharf:
            zeta = m_Zeta.CalcExpansionZeta(outlet, after);
            entry.m_Name.SetValue(LoadString(kTextErweiterung));
            break;
        case ZetaUebergang::kKonisch:
            zeta = m_Zeta.CalcConicalExpansionZeta(m_Zeta.m_OutletAngle.GetValue(), outlet, after);
            entry.m_Name.SetValue(LoadString(kTextKonisch));
            entry.m_Angle.SetValue(m_Zeta.m_OutletAngle.GetValue());
            entry.m_Count.SetValue(1);
            break;
        case ZetaUebergang::kManuell:
            zeta = m_Zeta.m_OutletZeta.GetValue();
            entry.m_nType = ZetaTyp::kErweiterung;
            entry.m_Zeta.SetValue(zeta);
            // A manual coefficient of 0 is entered with count 0, so the entry does not count as a
            // resistance.
            entry.m_Count.SetValue(zeta == 0.0 ? 0 : 1);
            entry.m_Name.SetValue(LoadString(kTextManuell));
            break;
        default: break;
    }
    m_dUebergangZeta.SetValue(zeta);
}

// --- The walk ----------------------------------------------------------------------

AbgasZustand* CWaerme::Calc(AbgasZustand*, int caseCode, int step, AbgasZustand*, int arg) {
    // The arriving states are ignored, since a leaf has nothing before it. The result is built in
    // m_Zustand and returned by address, so the next Calc overwrites what an earlier caller still
    // points to. The transition and the step records must be ready before the operating values and
    // the outlet loss use them.
    const int fall = lastFall(caseCode);
    const bool mehrfach = IsMehrfachbelegung();
    m_Zustand.Init();
    uebergangBerechnen();
    schritteVorbereiten(step);
    // A negative step means the first record here, whereas CalcDruecke takes it as the last step.
    const int index = step < 0 ? 0 : step;

    m_Zustand.m_Satz1.m_dTLuftAus = docDouble(kKeyLuftTemperatur, 1, 0, 0.0);
    m_Zustand.m_Satz0.m_dTLuftAus = docDouble(kKeyLuftTemperatur, 2, 0, 0.0);

    // The sections reach the head's insulation through the state, in both
    // kinds of occupancy.
    m_Zustand.m_pKopf = reinterpret_cast<CSKopf*>(doc(DocKey::kChimneyHead));
    if (mehrfach) {
        m_Zustand.m_bSatz1 = doc(DocKey::kSet1Selector) != 0 ? 1 : 0;
        const int set = m_Zustand.m_bSatz1;
        // Both early exits leave before the operating values are calculated, so the state then
        // holds little more than its initial values and the flag set here.
        if (m_nInBetrieb == 0 && doc(kKeyGeschlossen, modulAddress(this)) != 0) {
            // Nothing flows through a shut section.
            Schritt(set, index)->m_nWrzWert = 0;
            m_Zustand.m_bWaermeInBetrieb = 0;
            return &m_Zustand;
        }
        if (m_nUebersprungen != 0) {
            m_Zustand.m_bSkip = 1;
            return &m_Zustand;
        }
        CalcBetriebswerte(fall, set, index, arg);
    } else {
        // Single occupancy calculates both temperature sets. Each writes its own gas values, but
        // pressure sums and mass flows in the state are shared, so those of set 1, calculated
        // last, remain.
        CalcBetriebswerte(fall, 0, index, arg);
        CalcBetriebswerte(fall, 1, index, arg);
    }

    CRechnen& r0 = *Schritt(0, index);
    const double outlet = m_dStutzenFlaeche.GetValue();
    // The outlet loss is added here only for single occupancy and only where the section widens;
    // multiple occupancy gets it in CalcDruecke, with the density and velocity of the pressure
    // pass. It must follow CalcBetriebswerte, which assigns the sum instead of adding to it.
    if (!mehrfach && m_dQuerschnittNach > outlet) {
        r0.CalcDruckverlust(m_dStutzenLaenge.GetValue(), m_dDHW.GetValue(), m_dUebergangZeta.GetValue());
        r0.CalcGesamtdruck();
        m_Zustand.m_dPzeSumme += r0.m_dPRges.GetValue();
    } else {
        r0.m_dPR.SetValue(0.0);
        r0.m_dPRges.SetValue(0.0);
    }
    m_Zustand.m_dFlaeche = outlet;

    // The outside air of the temperature set the case is calculated with.
    if (const IAufBauEWerte* s = Struktur(); s && s->GetGrunddaten()) {
        const CGrunddaten& g = *s->GetGrunddaten();
        // An index of -1 stands for the current outside air. Single occupancy tests 0x80 before 8,
        // so a case of 0x88 takes entry 2 and a case with neither bit takes entry 0.
        int tempSet = -1;
        if (mehrfach)
            tempSet = m_Zustand.m_bSatz1 != 0 ? 1 : -1;
        else
            tempSet = (caseCode & 0x80) != 0 ? 2 : (caseCode & 8) != 0 ? 1 : 0;
        if (tempSet < 0) {
            m_Zustand.m_dTL = g.GetTlAktuell();
            m_Zustand.m_dRhoL = g.GetRhoLAktuell();
        } else {
            m_Zustand.m_dTL = g.m_dTl[static_cast<std::size_t>(tempSet)].GetValue();
            m_Zustand.m_dRhoL = g.m_dRhoL[static_cast<std::size_t>(tempSet)].GetValue();
        }
    }
    r0.SetBetriebsfallText(caseCode);

    const BrennstoffZeile& fuel = Brennstoff();
    // A heat generator out of operation passes on air, so its fuel coefficients for the specific
    // heat are all 0, as in gasWerte.
    for (AbgasGas* gas : {&m_Zustand.m_Satz1, &m_Zustand.m_Satz0}) {
        if (m_nInBetrieb != 0)
            gas->m_dKoeff = {fuel.FC0, fuel.FC1, fuel.FC2, fuel.FC3};
        else
            gas->m_dKoeff = {};
    }

    // The secondary-air part takes the finished state as its input and its result replaces this
    // one as the return value. It therefore has to come last; the room may be null if there is
    // none or it offers no supply-air view.
    if (stroemungssicherung(true)) {
        m_NebenLuft.SetQuerschnittNach(outlet);
        auto* room = dynamic_cast<IAufRaumZuluft*>(reinterpret_cast<archive::CObject*>(doc(kKeyAufRaum)));
        m_NebenLuft.SetAufRaum(room);
        m_NebenLuft.SetSettings(Struktur());
        return m_NebenLuft.Calc(&m_Zustand, caseCode, step, nullptr, 0);
    }
    return &m_Zustand;
}

// --- Operating values of a case -------------------------------------------------------

void CWaerme::betriebspunktMF(CRechnen& r, int set, int step, int load, bool corrected) {
    const double reference = load == 1 ? m_dME.GetValue() : m_dMTL.GetValue();
    const bool betrieb = m_nInBetrieb != 0;
    // Later passes keep the flow that naechsterMassenstrom left in m_dMAktuell. Seeding it again
    // on each pass would undo every correction and the iteration would not move.
    if (m_Iteration.vorherMassenstrom == 0.0) {
        // The first pass of the iteration starts from the reference or the corrected flow.
        m_dMAktuell.SetValue(betrieb && !corrected ? reference : m_dKorrekturMassenstrom);
        m_Iteration.vorherPz = 0.0;
        m_Iteration.vorherPze = 0.0;
        m_Iteration.schritt = kStartSchritt;
    }
    r.m_dMassenstrom = m_dMAktuell.GetValue();
    if (!betrieb && luftUeberLeitung()) {
        // Step and set travel in one argument, the step in the upper 16 bits: step 3 with set 1
        // gives 0x30001. The masks keep a negative value from spilling into the other half.
        const std::intptr_t a = (static_cast<std::intptr_t>(step & 0xFFFF) << 16) | (set & 0xFFFF);
        r.m_dTgIst = docDouble(kKeyLuftTemperaturSchritt, a, modulAddress(this), r.m_dTg);
    } else {
        r.m_dTgIst = CalcKennlinienWert(load, set, m_dMAktuell.GetValue(), reference);
    }
    r.m_dCO2Ist = CalcCO2BeiMassenstrom(load);
}

void CWaerme::gasWerte(CRechnen& r, double area) {
    const int row = m_Brennstoff.GetValue();
    const BrennstoffZeile& fuel = Brennstoff();
    const bool betrieb = m_nInBetrieb != 0;
    const double t = r.m_dTgIst;
    const double co2 = r.m_dCO2Ist;
    const double m = r.m_dMassenstrom;

    // The order matters, as each value feeds later ones: the water vapour gives the dew point,
    // this decides the condensation state, the state selects the gas constant, and from that
    // follow density, velocity and the flow numbers.
    r.CalcWaterVapour(row, co2);
    r.CalcDewPoint();
    r.CalcFuelTerm(row);
    if (IsMehrfachbelegung()) {
        // Multiple occupancy leaves condensation to the sections. The state
        // is dry, not 0: the gas constant takes the wet coefficient for every
        // state but dry, so a 0 would give the gas leaving the heat generator
        // (never below its dew point here) the gas constant of condensing gas.
        r.m_nZustand = kZustandTrocken;
    } else {
        // Wet when the structure works wet and the flue gas leaves below its dew point.
        r.m_nZustand = IsAbove(Struktur(), t, r.m_dTaupunkt.GetValue());
    }
    r.CalcGasConstant(row, co2);
    r.CalcDensity(t);
    // Without an area or a density the velocity is set to 0, which avoids a division by zero and
    // does not leave the value of an earlier pass in the record.
    if (area > 0.0 && r.m_dRho.GetValue() > 0.0)
        r.CalcVelocity(m, area);
    else
        r.m_dW.SetValue(0.0);
    r.m_dWEin.SetValue(r.m_dW.GetValue());
    r.m_dWAus.SetValue(r.m_dW.GetValue());
    r.m_dRhoEin.SetValue(r.m_dRho.GetValue());
    r.m_dRhoAus.SetValue(r.m_dRho.GetValue());
    r.CalcViscosity(t);
    const double dh = m_dDHW.GetValue();
    if (dh > 0.0) {
        r.CalcReynolds(dh);
        // The outlet counts as a smooth pipe: the heat generator has no roughness.
        r.CalcFrictionCoefficient(dh, 0.0);
        r.m_dPsi.SetValue(r.m_dPsiGlatt.GetValue());
    }
    r.m_dC0 = betrieb ? fuel.FC0 : 0.0;
    r.m_dC1 = betrieb ? fuel.FC1 : 0.0;
    r.m_dC2 = betrieb ? fuel.FC2 : 0.0;
    r.m_dC3 = betrieb ? fuel.FC3 : 0.0;
    r.CalcSpecificHeat(t, co2, r.m_dC0, r.m_dC1, r.m_dC2, r.m_dC3);
    r.CalcConductivity(t);
    if (r.m_dLambda.GetValue() != 0.0) r.CalcPrandtl();
    r.m_dTe.SetValue(t);
    r.m_dTm.SetValue(t);
    r.m_dTo.SetValue(t);
    r.CalcWaermeinhalt(m);

    if (luftUeberLeitung() && m_LuftAnschluss.GetValue() != 0) {
        // The air flow follows from the flue-gas flow by the air ratio, and its velocity is flow /
        // (density * area): 0.024 through an area of 0.01 at density 1.2 gives 2. A missing area
        // or density gives 0.
        const double mLuft = m_dLuftVerhaeltnis.GetValue() * m;
        r.m_dMassenstromLuft = mLuft;
        const double luftFlaeche = CalcVerbrennungsluftFlaeche();
        const IAufBauEWerte* s = Struktur();
        const double rhoL = s && s->GetGrunddaten() ? s->GetGrunddaten()->GetRhoLAktuell() : 0.0;
        r.m_dWLuft.SetValue(luftFlaeche > 0.0 && rhoL > 0.0 ? mLuft / (rhoL * luftFlaeche) : 0.0);
    }
}

void CWaerme::CalcBetriebswerte(int fall, int set, int step, int arg) {
    CRechnen* rp = Schritt(set, step);
    if (!rp) return;
    CRechnen& r = *rp;
    const bool mehrfach = IsMehrfachbelegung();
    const bool betrieb = m_nInBetrieb != 0;
    const bool einstell = m_EinstellwertAktiv.GetValue() != 0;
    const bool ueberdruckEingabe = m_nUeberdruckEingabe != 0;
    // An active set value takes precedence over part load: the case then runs through the
    // full-load branch with the interpolated set-value column.
    const bool teillast = (fall & 2) != 0 && m_TeillastErlaubt.GetValue() != 0 && !einstell;
    const bool kamin = GetArtWrz() == ArtWrz::kOffenerKamin;
    // With overpressure input the maximum is entered as a positive number but enters the sums as a
    // negative requirement: 15 becomes -15.
    auto vorzeichen = [ueberdruckEingabe](double v) { return ueberdruckEingabe ? -v : v; };

    double pw = 0.0;
    if (!teillast) {
        if (einstell) {
            InterpoliereEinstellwerte();
        } else {
            // The set-value column is the full-load column.
            const std::pair<CWDouble*, const CWDouble*> paare[] = {
                {&m_dQnE, &m_dQnVL}, {&m_dQfE, &m_dQfVL}, {&m_dEtaE, &m_dEtaVL}, {&m_dVolE, &m_dVolVL},
                {&m_dO2E, &m_dO2VL}, {&m_dME, &m_dMVL},   {&m_dCO2E, &m_dCO2VL}, {&m_dTwE, &m_dTwVL},
                {&m_dPwE, &m_dPwVL}, {&m_dPwoE, &m_dPwoVL}};
            for (const auto& [e, vl] : paare) e->SetValue(vl->GetValue());
        }
        // The nominal values stay as reference, while the Ist values and the mass flow are what is
        // calculated with. In multiple occupancy betriebspunktMF then replaces the latter by those
        // of the current iteration flow.
        r.m_dTg = m_dTwE.GetValue();
        r.m_dTgIst = r.m_dTg;
        r.m_dCO2 = m_dCO2E.GetValue();
        r.m_dCO2Ist = r.m_dCO2;
        r.m_dMassenstromNenn = m_dME.GetValue();
        r.m_dMassenstrom = r.m_dMassenstromNenn;
        if (mehrfach) betriebspunktMF(r, set, step, 1, (fall & 1) != 0 && !einstell);

        // This reduced case comes after betriebspunktMF because it overrides the flow found there.
        // It takes a fifth of the full-load values, not of the set-value column, so a repeated
        // call does not shrink them further. The temperature has a floor of 80: 300 would give 60
        // and becomes 80, 450 gives 90.
        const bool kaminRegel = (fall & 1) != 0 && (fall & 0x40) != 0 && IsBrennstoffGruppeA();
        if (kaminRegel) {
            if (kamin) {
                r.m_dMassenstrom = 0.2 * m_dMVL.GetValue();
            } else {
                m_dQnE.SetValue(0.2 * m_dQnVL.GetValue());
                r.m_dMassenstrom = 0.2 * m_dMVL.GetValue();
                r.m_dTgIst = std::max(0.2 * m_dTwVL.GetValue(), 80.0);
                r.m_dCO2Ist = m_dCO2VL.GetValue();
                m_dPwE.SetValue(0.2 * m_dPwVL.GetValue());
                m_dPwoE.SetValue(0.2 * m_dPwoVL.GetValue());
            }
        }
        // The set-value curves hold the set-value column as the page derives
        // them; without the set value they are not used here, but left behind
        // they would change on the next visit of the page.
        if (mehrfach && !einstell && m_KennlinienEingabe.GetValue() == 0) {
            const bool ohneDruck = ueberdruckEingabe && !pwuModus();
            kennlinieSetzen(KennlinienArt::kAbgastempEinstellwert, m_dTwE.GetValue());
            kennlinieSetzen(KennlinienArt::kFoerderdruckEinstellwert, ohneDruck ? 0.0 : m_dPwE.GetValue());
        }
        // The order decides: the reduced open fireplace takes its outlet loss at the reduced flow
        // even when bit 0x80 also asks for the maximum.
        if (kaminRegel && kamin)
            pw = CalcStutzenverlust(r.m_dMassenstrom);
        else if ((fall & 0x80) != 0)
            pw = vorzeichen(m_dMaxUnterdruckVL.GetValue());
        else
            pw = m_dPwE.GetValue();
    } else {
        r.m_dMassenstromNenn = m_dMTL.GetValue();
        r.m_dTg = m_dTwTL.GetValue();
        r.m_dCO2 = m_dCO2TL.GetValue();
        if (mehrfach) {
            betriebspunktMF(r, set, step, 2, false);
        } else {
            r.m_dTgIst = m_dTwTL.GetValue();
            r.m_dCO2Ist = m_dCO2TL.GetValue();
            r.m_dMassenstrom = m_dMTL.GetValue();
        }
        pw = (fall & 0x80) != 0 ? vorzeichen(m_dMaxUnterdruckTL.GetValue()) : m_dPwTL.GetValue();
    }
    r.m_dPw = pw;
    r.m_dPwIst = pw;
    // The leaf assigns both sums and thereby starts them; the outlet loss that Calc may add goes
    // into the first one only.
    m_Zustand.m_dPzeSumme = pw;
    m_Zustand.m_dPSumme2 = pw;

    gasWerte(r, m_dStutzenFlaeche.GetValue());

    if (kamin && m_dPwVL.GetState() != kStateUser) m_dPwVL.SetValue(CalcStutzenverlust(0.0));

    const double mIst = r.m_dMassenstrom;
    const double mNenn = r.m_dMassenstromNenn;
    // With arg set, a heat generator out of operation contributes no flow at all; without it, the
    // air drawn through it still counts.
    if (arg != 0 && !betrieb) {
        m_Zustand.m_dMassenstrom = 0.0;
        m_Zustand.m_dMassenstrom2 = 0.0;
        m_Zustand.m_dMassenstromLuft = 0.0;
    } else {
        m_Zustand.m_dMassenstrom = mIst;
        const double ratio = m_dLuftVerhaeltnis.GetValue();
        // Up to the nominal flow the combustion air is the air ratio times the flow; what exceeds
        // it is taken as pure air and counts in full. With ratio 0.9 and nominal 10, a flow of 8
        // needs 7.2, and 12 needs 9 + 2 = 11. Out of operation the whole flow is air.
        if (!betrieb)
            m_Zustand.m_dMassenstromLuft = mIst;
        else if (mIst > mNenn)
            m_Zustand.m_dMassenstromLuft = ratio * mNenn + (mIst - mNenn);
        else
            m_Zustand.m_dMassenstromLuft = ratio * mIst;
    }

    AbgasGas& gas = m_Zustand.Satz(set != 0);
    gas.m_dCO2 = r.m_dCO2Ist;
    gas.m_dT = r.m_dTgIst;
    gas.m_dH2O = r.m_dH2O.GetValue();
    gas.m_dR = r.m_dR.GetValue();
    gas.m_dCp = r.m_dCp.GetValue();
    m_Zustand.m_nBrennstoff = m_Brennstoff.GetValue();
    m_Zustand.m_nKondensation = r.m_nZustand;
    m_Zustand.m_bOk0 = 1;
    m_Zustand.m_bOk1 = 1;
    m_Zustand.m_bSegmentiert = 0;
    m_Zustand.m_bWaermeInBetrieb = m_nInBetrieb;
    r.m_nWrzWert = m_nInBetrieb;
}

// --- Pressure pass -------------------------------------------------------------------------

double CWaerme::AddDruecke(CRechnen& r, double p, const AbgasZustand& arriving, double* left) {
    // The return value is the draught left after all requirements; left is the same before the
    // heat generator's own pressure p is taken off. With d = 20, rr = 1, a = 8, z = 3 and p = 5
    // the requirement is 17, left is 8 and the result 3. The sum is built from the arriving state,
    // so a second call replaces the first balance.
    const double rr = r.m_dPRges.GetValue();
    const double a = arriving.m_dPzeSumme;
    const double z = r.m_dPwLuft;
    const double d = arriving.m_dPzSumme;
    const double e = rr + a + z + p;
    if (left) *left = d - (rr + a + z);
    r.m_dPze = e;
    r.m_dPz = d;
    m_Zustand.m_dPzeSumme = e;
    m_Zustand.m_dPLuftSumme = z;
    return d - e;
}

// Balances the available draught against the required pressure at the current mass flow. If the
// residual is too large it has naechsterMassenstrom choose the flow for the next Calc and clears
// m_nAllesOk, so the two passes alternate until the balance holds or the final pass ends it.
AbgasZustand* CWaerme::CalcDruecke(AbgasZustand* state, int caseCode, int step, int finalPass) {
    if (!state) return nullptr;
    const int fall = lastFall(caseCode);
    const int load = ((fall & 1) != 0 || (fall & 0x40) != 0) ? 1 : 2;
    const int index = step < 0 ? m_nLetzterSchritt : step;
    CRechnen* rp = Schritt(state->m_bSatz1 != 0 ? 1 : 0, index);
    if (!rp) return nullptr;
    CRechnen& r = *rp;
    const bool betrieb = m_nInBetrieb != 0;

    // The first pressure pass of a record drops the history of other steps, so that FindMinimum
    // later chooses only among passes of this one.
    if (++r.m_nSchrittErledigt == 1) {
        m_Residuen.clear();
        m_ResiduenMassenstrom.clear();
    }
    r.m_bSchrittFlag = 0;
    m_Zustand.CopyFrom(*state);

    const bool geschlossen = !betrieb && doc(kKeyGeschlossen, modulAddress(this)) != 0;
    if (!geschlossen) {
        r.m_dPwIst = CalcFoerderdruckKennlinie(load, false, 0.0);
        r.m_dPw = CalcFoerderdruckKennlinie(load, true, 0.0);
        // The profile is read only where it decides: every read asks the file system.
        if (betrieb && r.m_dPw < 0.0 && !pwuModus()) r.m_dPwIst = 0.0;
    }

    // Air from a duct costs the resistance gathered on the air side; air from the room costs the
    // pressure of the room, or nothing when no room is set.
    if (luftUeberLeitung())
        r.m_dPwLuft = state->m_dPLuftSumme;
    else
        r.m_dPwLuft = m_pAufRaum ? m_pAufRaum->m_dRaumDruck : 0.0;
    // The fixed point makes this pass count as converged whatever its residual, and it holds until
    // the iteration is restarted.
    if (m_nMindestStrom != 0 && TestBrennstoffTyp() == 1) {
        r.m_dPwIst += 20.0;
        m_Iteration.fixpunkt = 1;
    }

    if (state->m_nAbzweigArt == 2) {
        const AbgasZustandWerte& entry = state->m_Eintritt;
        double zeta = entry.m_Zeta.GetValue();
        // A branch coefficient depends on the flows, which change from pass to pass, so it is
        // calculated anew; other types use the stored value. The separate CZeta keeps the heat
        // generator's own entries untouched. The loss is zeta * rho / 2 * w * w: 0.5, 0.8 and 4
        // give 3.2.
        if (entry.m_nType == ZetaTyp::kAbzweig) {
            CZeta scratch;
            zeta = scratch.CalcBranchZeta(-1, state->m_dEintrittsFlaeche, state->m_dFlaecheZweig,
                                          state->m_dMassenstromZweig, state->m_dEintrittsMassenstrom,
                                          state->m_dEintrittsWinkel);
        }
        r.m_dZeta23.SetValue(zeta);
        r.m_dP23.SetValue(zeta * state->m_dRhoVor / 2.0 * state->m_dWVor * state->m_dWVor);
    }

    if (m_dQuerschnittNach > m_dStutzenFlaeche.GetValue()) {
        r.CalcDruckverlust(m_dStutzenLaenge.GetValue(), m_dDHW.GetValue(), m_dUebergangZeta.GetValue());
        r.CalcGeschwindigkeitsdruckAt(state->m_dRhoVor, state->m_dWVor);
    } else {
        r.m_dPR.SetValue(0.0);
        r.m_dPG.SetValue(0.0);
    }
    // The total must be formed before AddDruecke reads it, and the parts are set to 0 above where
    // nothing widens, so that no old loss enters.
    r.CalcGesamtdruck();

    double left = 0.0;
    double residual = AddDruecke(r, r.m_dPwIst, *state, &left);
    const double d = state->m_dPzSumme;
    bool druckVerletzt = false;
    if (m_nUeberdruckEingabe != 0 && betrieb) {
        const IAufBauEWaerme* aufbau = waermeAufbau(Struktur());
        const double a = state->m_dPzeSumme;
        if (aufbau && aufbau->HatUeberstroem()) {
            const double n = a + state->m_dPSumme2;
            // While the limit is kept and PwuModus is off, the pressure is set so that the balance
            // closes at the present flow. The air-side term is reduced only afterwards, because
            // the pressure is worked out with its full value.
            if (-n - r.m_dPw < 0.0 || pwuModus()) {
                residual = AddDruecke(r, CalcFoerderdruckKennlinie(load, false, 0.0), *state, &left);
            } else {
                r.m_dPwIst = d - (a + r.m_dPwLuft);
                r.m_dPze = d;
                r.m_dPwLuft -= state->m_dPSumme2;
                m_Zustand.m_dPLuftSumme = r.m_dPwLuft;
                residual = 0.0;
            }
        } else if (residual - r.m_dPw < 0.0) {
            residual = AddDruecke(r, CalcFoerderdruckKennlinie(load, false, 0.0), *state, &left);
            druckVerletzt = true;
        } else if (!pwuModus()) {
            r.m_dPwIst = residual;
            r.m_dPze += residual;
            residual = 0.0;
        }
    }

    // Taken again from the record, since the branches above may have changed the required
    // pressure. Flow and residual are stored as a pair, before any correction changes the flow.
    residual = d - r.m_dPze;
    m_Residuen.push_back(residual);
    m_ResiduenMassenstrom.push_back(r.m_dMassenstrom);

    const bool konvergiert = std::fabs(RoundTo(residual, 100.0)) <= 0.1 || m_Iteration.fixpunkt != 0;
    // The tolerance works in both directions for the iteration, but on the final pass even a small
    // shortfall, such as a rounded -0.05, counts as a violation.
    if (finalPass != 0 && konvergiert && RoundTo(residual, 100.0) < 0.0) druckVerletzt = true;
    if (konvergiert || finalPass != 0) {
        // The flow is remembered before it may be set to 0 below. A remembered 0 would look like a
        // first pass to betriebspunktMF and make it start over.
        m_Iteration.vorherMassenstrom = r.m_dMassenstrom;
        m_Iteration.vorherPz = d;
        m_Iteration.vorherPze = r.m_dPze;
        m_Iteration.ersteKorrektur = 0;
        if (finalPass != 0 && druckVerletzt) r.m_dMassenstrom = 0.0;
    } else {
        naechsterMassenstrom(r, fall, residual, left, d, r.m_dPze);
        m_Zustand.m_nAllesOk = 0;
    }
    m_Zustand.m_nAllesOk &= 1u;
    return &m_Zustand;
}

// Chooses the next mass flow: first a small nudge, then secant steps on the residual, and the
// inverted pressure curve when the secant leaves the plausible range. The result goes to
// m_dMAktuell, where the next Calc picks it up.
void CWaerme::naechsterMassenstrom(CRechnen& r, int fall, double residual, double left, double pz, double pze) {
    const int load = ((fall & 1) != 0 || (fall & 0x40) != 0) ? 1 : 2;
    const bool betrieb = m_nInBetrieb != 0;
    const double actual = r.m_dMassenstrom;
    const double previous = m_Iteration.vorherMassenstrom;
    const double step = m_Iteration.schritt;
    // Without a slope to follow: a plain step toward the balance (more flow
    // while draught is left over).
    auto plainStep = [&] { return residual > 0.0 ? actual + step : actual - step; };

    double q = 0.0;
    if (m_Iteration.ersteKorrektur == 0) {
        q = actual + step;
        if (q < 0.0) q = actual - step;
        m_Iteration.ersteKorrektur = 1;
    } else {
        const double previousResidual = m_Iteration.vorherPz - m_Iteration.vorherPze;
        // Two passes with equal flow or equal residual give no secant and would lead to a division
        // by zero.
        if (actual == previous || residual == previousResidual) {
            q = plainStep();
        } else if (m_Iteration.gedaempft) {
            // The damped step divides the secant step by the number of heat generators, but by at
            // least 1. From a flow of 10 with residual 4 and a flow of 12 with residual 2 the full
            // secant goes to 14; divided by 4 it goes to 11.
            double divisor = static_cast<double>(doc(kKeyAnzahlWaerme));
            const auto* aufbau = waermeAufbau(Struktur());
            if (m_KennlinienEingabe.GetValue() != 0)
                divisor = 1.0;
            else if (aufbau && aufbau->HatUeberstroem() && m_nVariante != 0)
                divisor -= 1.0;
            if (divisor <= 0.0) divisor = 1.0;
            q = previous - previousResidual * (actual - previous) / (residual - previousResidual) / divisor;
        } else {
            // The whole secant step. Its slope also holds what the other heat
            // generators' moves of the same pass did to this one's draught;
            // it is never taken flatter than this heat generator's own
            // required draught changes with its flow, so a draught that the
            // others moved does not send it far past its balance (a step
            // divided by the number of heat generators instead needs rounds
            // in proportion to them, and many floors do not converge at all).
            double slope = (residual - previousResidual) / (actual - previous);
            // The draught counts positive and the requirement negative in the residual, hence the
            // minus sign. At flow 10 with residual 4, a slope of -0.5 would lead to 18; an own
            // slope of -2 limits this to 12. A positive slope, which would lead away from the
            // balance, is replaced as well.
            const double eigene = -(pze - m_Iteration.vorherPze) / (actual - previous);
            if (eigene < 0.0 && slope > eigene) slope = eigene;
            q = actual - residual / slope;
        }
    }

    // For a running heat generator the middle condition means less than an eleventh of the load
    // value: with 110, a flow of 10 is still accepted and 9 is not. Out of operation only the sign
    // and the upper limit of ten times the load value apply.
    const double lastWert = GetLastWert(fall);
    const bool ausserhalb =
        q < 0.0 || (betrieb && q < std::fabs(q - lastWert) / 10.0) || q > 10.0 * lastWert;
    if (ausserhalb) {
        double inverse = actual;
        // The curve is asked for the flow that belongs to the pressure left over for the heat
        // generator. Without an answer a running one grows by a tenth per pass, and falls back to
        // 1.1 times the load value once that exceeds a hundred times it.
        const bool found = InvertFoerderdruckKennlinie(load, left, inverse);
        if (betrieb) {
            if (found) {
                q = inverse;
            } else {
                q = 1.1 * actual;
                if (q > 100.0 * lastWert) q = 1.1 * lastWert;
            }
        } else if ((!found && std::fabs(left) > 5.0) || (found && inverse < 0.0) || (!found && q < 0.0)) {
            // Nothing physical to go to: stop at the best pass of this step.
            const int best = FindMinimum();
            const double bestFlow =
                best >= 0 && static_cast<std::size_t>(best) < m_ResiduenMassenstrom.size()
                    ? m_ResiduenMassenstrom[static_cast<std::size_t>(best)]
                    : 2e-9;
            r.m_dMassenstrom = bestFlow;
            m_Iteration.schritt = kStartSchritt;
            r.m_bSchrittFlag = 1;
            m_Iteration.vorherMassenstrom = bestFlow;
            m_Iteration.vorherPz = pz;
            m_Iteration.vorherPze = pze;
            m_Iteration.ersteKorrektur = 0;
            m_dMAktuell.SetValue(bestFlow);
            return;
        } else if (found) {
            q = inverse;
        }
    }
    // Raising the flow to the load value would leave a residual that no further step may remove,
    // so the fixed point lets the next pass accept it.
    if (m_nMindestStrom != 0 && betrieb && q < lastWert) {
        q = lastWert;
        m_Iteration.fixpunkt = 1;
    }
    r.m_dMassenstrom = q;
    // The old flow must be saved before m_dMAktuell is overwritten. Together with pz and pze it
    // forms the previous point of the next secant, so all three have to come from the same pass.
    m_Iteration.vorherMassenstrom = m_dMAktuell.GetValue();
    m_dMAktuell.SetValue(q);
    m_Iteration.vorherPz = pz;
    m_Iteration.vorherPze = pze;
}

}  // namespace kestrel
