// Pipe section: the temperature walk (how the flue gas cools over the
// section for both condition sets), the thermal-resistance rules and the
// zone helpers.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/rechnen/RechenAbbruch.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/rohr/KopfZuschlag.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/rohr/RohrRechnen.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kestrel {

namespace {

// Reaching this bound is not treated as a failure: the loop ends and the outlet values are worked
// out from the last pass.
constexpr int kDurchgaengeMax = 26;     // passes of the temperature iteration
constexpr int kWdwDurchgaengeMax = 25;  // passes of the thermal-resistance iteration
constexpr double kShOhneGrunddaten = 0.5;

// The fixed 1/Lambda of construction types 69, 70, 71 and 94 by the inlet
// temperature; 0 for every other type (and for 69 with a ventilated gap).
double festerWiderstand(int bauart, int routing, double te) {
    // The upper limit belongs to its band: 40.0 is still in band 0, while 40.1 is in band 1. Type
    // 70 at 120 degrees falls into band 2 and gets 0.17.
    const std::size_t band = te <= 40.0 ? 0 : te <= 100.0 ? 1 : te <= 150.0 ? 2 : 3;
    static constexpr std::array<double, 4> k69 = {0.147, 0.101, 0.075, 0.055};
    static constexpr std::array<double, 4> k71 = {0.72, 0.72, 0.606, 0.554};
    static constexpr std::array<double, 4> k70 = {0.19, 0.19, 0.17, 0.15};
    switch (bauart) {
        // For other routings the 0 tells IterateTemperaturen that no fixed value applies, and the
        // section's own resistance is kept.
        case 69: return routing == 0 || routing == 1 ? k69[band] : 0.0;
        case 71: return k71[band];
        case 70:
        case 94: return k70[band];
        default: return 0.0;
    }
}

// The current state of a set, a new one in an empty slot.
CRechnen& aktuellerZustand(CRohr::Zustaende& list, int index, CGrunddaten* grunddaten) {
    // The index must already lie within the list. Calc extends both lists up to the current step
    // before it asks for a state.
    auto& slot = list[static_cast<std::size_t>(index)];
    if (!slot) slot = std::make_unique<CRechnen>(grunddaten);
    // Set on an existing state too, because a state kept from an earlier step or taken from the
    // pool may still refer to other basic data.
    slot->SetGrunddaten(grunddaten);
    return *slot;
}

}  // namespace

// --- Shared pieces ----------------------------------------------------------------------

namespace rohr {

std::intptr_t Dokument(int key, std::intptr_t a) { return CKestrelApp::QueryActiveDocument(key, a); }

bool Mehrfachbelegung() { return CBelegungsLauf::Mehrfachbelegung(); }

// The document answers with a pointer, so a stored 0 can be told apart from a missing value. Only
// the missing value gives the fallback.
double DokumentWert(int key, double fallback) {
    const auto* value = CKestrelApp::QueryActiveDocumentPtr<const double>(key);
    return value ? *value : fallback;
}

void GasEigenschaften(CRechnen& st, double t, double m, double area, double dh, double roughness,
                      double nusseltLength) {
    // The order matters because each step reads results that earlier ones left in st: Reynolds
    // needs density, velocity and viscosity, and Prandtl needs viscosity, heat capacity and
    // conductivity. Nusselt and the inner heat transfer come last.
    st.CalcDensity(t);
    st.CalcVelocity(m, area);
    st.CalcViscosity(t);
    st.CalcReynolds(dh);
    st.CalcSpecificHeat(t, st.m_dCO2, st.m_dC0, st.m_dC1, st.m_dC2, st.m_dC3);
    st.CalcConductivity(t);
    st.CalcPrandtl();
    if (roughness > 0.0) {
        st.CalcFrictionCoefficients(dh, roughness);
    } else {
        st.CalcFrictionCoefficient(dh, 0.0);
        st.m_dPsi.SetValue(st.m_dPsiGlatt.GetValue());
    }
    st.CalcNusselt(dh, nusseltLength);
    st.CalcInnerHeatTransfer(dh);
}

double DichteBei(CRechnen& st, double t) {
    // CalcDensity puts its result into m_dRho, the same field that holds the mean density of the
    // pass. The mean is therefore saved and written back.
    const double mean = st.m_dRho.GetValue();
    st.CalcDensity(t);
    const double at = st.m_dRho.GetValue();
    st.m_dRho.SetValue(mean);
    return at;
}

void Kondensation(CRechnen& st, const CRohr& rohr, bool set1, double length, double tu, double heatMassFlow,
                  double m, double te, double wdw, double sh) {
    const IAufBauEWerte* settings = rohr.GetSettings();
    const bool feucht = settings && settings->IsFeuchtbetrieb();
    // m_dTiob comes from the pass before, since InnenwandAustritt sets it only after this call.
    // The coefficient is cleared on this path, so a value from an earlier pass cannot go on
    // acting.
    if (!set1 || !feucht || Dokument(DocKey::kCondensationHeat) == 0 || !(st.m_dTiob.GetValue() < 0.0)) {
        st.m_dAlphaKond = 0.0;
        return;
    }
    // The march works on the state itself. These six values are saved first, so that an aborted
    // march does not leave half-finished temperatures behind for the rest of the pass.
    const double tm = st.m_dTm.GetValue();
    const double to = st.m_dTo.GetValue();
    const double kk = st.m_dAbkuehlzahl.GetValue();
    const double k = st.m_dK.GetValue();
    const double rho = st.m_dRho.GetValue();
    const double w = st.m_dW.GetValue();
    try {
        st.CalcKondensation(length, tu, heatMassFlow, m, te, wdw, rohr.m_dAlphaAussen.GetValue(),
                            rohr.m_dDurchmesser.GetValue(), rohr.m_dDhAussen.GetValue(), rohr.m_dUmfang.GetValue(),
                            rohr.m_dFlaeche.GetValue(), sh);
    } catch (const CRechenAbbruch&) {
        // The march did not converge: the pass goes on without condensation heat.
        st.m_dAlphaKond = 0.0;
        st.m_dTm.SetValue(tm);
        st.m_dTo.SetValue(to);
        st.m_dAbkuehlzahl.SetValue(kk);
        st.m_dK.SetValue(k);
        st.m_dRho.SetValue(rho);
        st.m_dW.SetValue(w);
    }
}

// Compares rounded values, not the difference. 120.0003 and 120.0004 both round to 120.000 and end
// the iteration, while 120.0004 and 120.0006 round to different values and need another pass.
bool TmWiederholt(double start, double ende) { return RoundTo(start, 1000.0) == RoundTo(ende, 1000.0); }

int SegmentAStand(int pass, double aenderung) {
    // Tested before the tolerance, so pass 150 reports -1 even when the change is small enough.
    if (pass >= 150) return -1;
    // Because of the rounding, a change of 0.14 counts as 0.1 and is accepted, while 0.16 counts
    // as 0.2 and goes on.
    return RoundTo(std::fabs(aenderung), 10.0) <= 0.1 ? 1 : 0;
}

bool SegmentBKonvergiert(int pass, double residuum) {
    // A residual of 0.0014 rounds to 0.001 and is accepted, 0.0016 rounds to 0.002 and is not. The
    // sign does not matter.
    return pass >= 2 && std::fabs(RoundTo(residuum, 1000.0)) <= 0.001;
}

double VergleichsWerte::AussenHoehe() const {
    // A separate flag marks the value as known, because 0 is a valid height and also the fallback.
    if (!m_bHoehe) {
        m_dHoehe = DokumentWert(DocKey::kOutdoorAndColdLength, 0.0);
        m_bHoehe = true;
    }
    return m_dHoehe;
}

bool VergleichsWerte::Mehrfach() const {
    // -1 means not asked yet. Afterwards 0 or 1 is kept for the life of the object.
    if (m_nMehrfach < 0) m_nMehrfach = Mehrfachbelegung() ? 1 : 0;
    return m_nMehrfach != 0;
}

bool VergleichsWerte::Oberster(const CRohr& rohr) const {
    // The answer is kept without the section it belongs to, so one object may serve only one
    // section. IterateTemperaturen creates a new one for each call.
    if (m_nOberster < 0) m_nOberster = Dokument(DocKey::kLargestChimneyNumber) == rohr.m_nNummer ? 1 : 0;
    return m_nOberster != 0;
}

namespace {

// Chooses between the given ambient temperature, the outside temperature and a fixed 20 degrees.
// With single occupancy, a connecting piece keeps tu, and a chimney section changes to the outside
// temperature when part of it is outdoors or it is the highest one. With multiple occupancy, an
// outdoor length, a cold share or the highest position leads to the outside temperature; otherwise
// 20 applies.
double berechneVergleichsTemperatur(CRohr& rohr, double tu, const VergleichsWerte& werte) {
    const CGrunddaten* grunddaten = rohr.Grunddaten();
    const IAufBauEWerte* settings = rohr.GetSettings();
    const bool feucht = settings && settings->IsFeuchtbetrieb();
    const bool verb = rohr.IstVerbindungsstueck();
    // Asked last: the document searches all sections for it.
    const auto oberster = [&] { return !verb && werte.Oberster(rohr); };
    // Without basic data there is no outside temperature to ask for, so the value given for that
    // case is returned.
    const auto aussen = [&](double otherwise) {
        return grunddaten ? grunddaten->GetUmgebungsTemperatur(rohr.GetLuftFuehrung(), feucht, werte.AussenHoehe())
                          : otherwise;
    };
    if (!werte.Mehrfach()) {
        if (verb) return tu;
        return rohr.m_dAnteilFreien.GetValue() > 0.0 || oberster() ? aussen(tu) : tu;
    }
    // The question for the highest section stands last so that the cheaper tests can spare it.
    if (rohr.m_dLaengeFreien.GetValue() != 0.0 || rohr.m_dAnteilKalt.GetValue() != 0.0 || oberster())
        return aussen(20.0);
    return 20.0;
}

}  // namespace

const double* VergleichsWerte::Temperatur(double tu) const {
    // By the bits: at -0 the temperature may be tu itself.
    return m_bTemperatur && std::bit_cast<std::uint64_t>(m_dTemperaturTu) == std::bit_cast<std::uint64_t>(tu)
               ? &m_dTemperatur
               : nullptr;
}

void VergleichsWerte::MerkeTemperatur(double tu, double t) const {
    m_dTemperaturTu = tu;
    m_dTemperatur = t;
    m_bTemperatur = true;
}

double VergleichsTemperatur(CRohr& rohr, double tu, const VergleichsWerte& werte) {
    // The passes call this with the same tu, so the cases are worked out in the first call only. A
    // tu with other bits is computed anew and replaces the stored pair.
    if (const double* bekannt = werte.Temperatur(tu)) return *bekannt;
    const double t = berechneVergleichsTemperatur(rohr, tu, werte);
    werte.MerkeTemperatur(tu, t);
    return t;
}

// Needs the outlet temperature and the coefficients of the current pass, so it is called after
// CalcAustrittsTemperatur and CalcKValueCapped. With an outlet of 100, a comparison temperature of
// 0, a k of 2 and a coefficient of 10, the wall is at 100 - 2 / 10 * 100 = 80.
void InnenwandAustritt(CRechnen& st, CRohr& rohr, double tu, const VergleichsWerte& werte) {
    const double tx = VergleichsTemperatur(rohr, tu, werte);
    const double to = st.m_dTo.GetValue();
    const double alpha = st.m_dAlphaI.GetValue() + st.m_dAlphaKond;
    st.m_dTiob.SetValue(to - st.m_dKWand.GetValue() / alpha * (to - tx));
}

}  // namespace rohr

// --- The temperature walk ------------------------------------------------------------------

AbgasZustand* CRohr::Calc(AbgasZustand* in, int caseCode, int stepArg, AbgasZustand*, int arg) {
    // The driver hands the step widened from 16 bits: 0xFFFF is -1.
    const int step = static_cast<std::int16_t>(stepArg);

    // 1., 2. A fresh outgoing state; the input (the air-transfer opening's air state, if any).
    m_Zustand.Init();
    // The work is done on the local copy z, so the section does not write its changes into the
    // caller's state. Without an input, z keeps its initial values.
    const AbgasZustand* input = in;
    if (m_pUeberStroem) input = m_pUeberStroem->Calc(in, caseCode, step, nullptr, arg);
    AbgasZustand z;
    if (input) z.CopyFrom(*input);

    const bool mf = rohr::Mehrfachbelegung();
    const IAufBauERohr* aufbau = Aufbau();
    const bool feucht = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    const double area = m_dFlaeche.GetValue();

    // 3. The exhaust-air valve of a floor of a combined flue-gas/exhaust-air system.
    if (aufbau && aufbau->IsAbgasAbluftAnlage() && m_nNummer <= OccupancyCount() && mf && !IstVerbindungsstueck() &&
        aufbau->GetBelegAbluft(m_nNummer - 1) != 0)
        m_pAbluftVentil->Calc(z, area, caseCode, step);

    // 4. Step bookkeeping: -1 starts a run; a later step appends; a repeated
    // step recomputes into the states of the highest step reached.
    CGrunddaten* grunddaten = Grunddaten();
    // A new run hands the states of the run before back to the pool and begins at index 0. Step 0
    // then uses the same slot as step -1.
    if (step == -1) {
        m_Vorrat.Zurueck(m_Zustaende0);
        m_Vorrat.Zurueck(m_Zustaende1);
        if (m_pVerbLuft) m_pVerbLuft->ResetWerte();
        m_nLetzterSchritt = 0;
    } else if (step > m_nLetzterSchritt) {
        // After step 3 the lists hold the indices 0 to 3. A call with step 1 does not go back: it
        // computes into index 3 again.
        m_nLetzterSchritt = static_cast<std::int16_t>(step);
    }
    if (m_nLetzterSchritt < 0) m_nLetzterSchritt = 0;
    // Fills up all missing indices, not just one, so a jump from step 0 to step 3 adds three
    // states to each list.
    for (Zustaende* list : {&m_Zustaende0, &m_Zustaende1})
        while (static_cast<int>(list->size()) <= m_nLetzterSchritt) list->push_back(m_Vorrat.Neu(grunddaten));
    CRechnen& st0 = aktuellerZustand(m_Zustaende0, m_nLetzterSchritt, grunddaten);
    CRechnen& st1 = aktuellerZustand(m_Zustaende1, m_nLetzterSchritt, grunddaten);

    // 5. The gap factor M of the segment balance.
    const int routing = GetLuftFuehrung();
    // A connecting piece depends on the routing (1 for routing 3, otherwise 2), a chimney section
    // on the operation (1 when wet, otherwise 2). It is set before the early returns, so the
    // states carry it in those cases too.
    const double faktorM = IstVerbindungsstueck() ? (routing == 3 ? 1.0 : 2.0) : (feucht ? 1.0 : 2.0);
    st0.m_dLuftWert.SetValue(faktorM);
    st1.m_dLuftWert.SetValue(faktorM);

    // Whether the heat generator runs; taken before the early returns so that
    // the pressure walk of a blocked section sees this walk's value.
    m_bRechenFlag = z.m_bWaermeInBetrieb;
    const bool inBetrieb = m_bRechenFlag != 0;

    // 6. A closed damper or no flow: nothing to compute.
    const int klappe = m_Zeta.m_DamperKind.GetValue();
    // The damper blocks only while the generator is off and its closed resistance is at least
    // 1000. The caller then gets the freshly initialised state, not the incoming one.
    if ((klappe > 0 && m_Zeta.m_DamperZetaClosed.GetValue() >= 1000.0 && !inBetrieb) || z.m_dMassenstrom == 0.0)
        return &m_Zustand;

    // 7. The component is not taken into account in this case.
    if (z.m_bSkip != 0) {
        // The flag is passed on, so the next component sees it as well.
        m_Zustand.m_bSkip = 1;
        for (Zustaende* list : {&m_Zustaende0, &m_Zustaende1}) {
            auto& slot = (*list)[static_cast<std::size_t>(m_nLetzterSchritt)];
            // The used states go back to the pool and new ones take their place, so no values of
            // an earlier calculation remain at this step. st0 and st1 still refer to the states
            // handed back and must not be used after this.
            m_Vorrat.Zurueck(std::move(slot));
            slot = m_Vorrat.Neu(grunddaten);
        }
        return &m_Zustand;
    }

    // 8. to 11. Ambient temperature, outer coefficient, outer diameter, resistance sum.
    const double tu = CalcUmgebungstemperatur();
    // The share outdoors is in percent: 0 gives 8, 40 gives 14, and 100 gives 23, the value of a
    // section fully outdoors.
    double alphaA = rohr::kAlphaInnen + 0.15 * m_dAnteilFreien.GetValue();
    if (routing == 1)
        alphaA = m_dLaengeFreien.GetValue() > 3.0 * m_dDurchmesser.GetValue() ? rohr::kAlphaFreien : rohr::kAlphaInnen;
    else if (routing == 2 || routing == 3)
        alphaA = rohr::kAlphaInnen;
    // Stored in the section because the iteration, the condensation and IteriereWaermedurchlass
    // read it from there.
    m_dAlphaAussen.SetValue(alphaA);
    // A starting value from the present wall thickness. The iteration sets it again when the layer
    // calculation changes the thickness.
    m_dDhAussen.SetValue(m_dDurchmesser.GetValue() + 2.0 * m_dWandstaerke.GetValue());
    double zetaSumme = m_Zeta.CalcSectionZeta(area, z.m_dFlaeche, m_dQuerschnittNach, 1.0, 1.0, m_nAbzweigIndex);
    if (IstSchornsteinAbschnitt()) {
        // The document gets the address as a CModul. The static_cast comes first because the
        // address of that base may differ from that of the whole section.
        const auto* kopf = CKestrelApp::QueryActiveDocumentPtr<const CWDouble>(
            DocKey::kHeadResistance, reinterpret_cast<std::intptr_t>(static_cast<CModul*>(this)));
        if (kopf) zetaSumme += kopf->GetValue();
    }
    // Stored already here, so that a bypass below leaves the section with its sum without the
    // damper. The line after the damper cases stores the sum again with its share.
    m_dZetaSumme.SetValue(zetaSumme);

    // 13., 14. A generator that is off: the multiple-occupancy walk passes the
    // section by, and the damper adds its resistance.
    const auto umgehen = [&](bool skipBehalten) {
        // The incoming gas is handed on as it is, but with this section's area and no mass flow.
        // The recorded mass flows are set to 0 as well, so that they agree with the state
        // returned.
        m_Zustand.CopyFrom(z);
        m_Zustand.m_dFlaeche = area;
        m_Zustand.m_dLuftWert = GetLuftWert();
        m_Zustand.m_dMassenstrom = 0.0;
        if (!skipBehalten) m_Zustand.m_bSkip = 0;
        SetMassenstromAll(step, 0.0);
        return &m_Zustand;
    };
    if (!inBetrieb && arg != 0) return umgehen(false);
    // Kind 1 has no closed resistance of its own: with the generator off, set 1 bypasses the
    // section and set 0 goes on without an addition. Kinds 2 and 3 add the open or the closed
    // value.
    if (klappe == 1) {
        if (inBetrieb)
            zetaSumme += m_Zeta.m_DamperZetaOpen.GetValue();
        else if (z.m_bSatz1 != 0)
            return umgehen(true);
    } else if (klappe == 2 || klappe == 3) {
        zetaSumme += inBetrieb ? m_Zeta.m_DamperZetaOpen.GetValue() : m_Zeta.m_DamperZetaClosed.GetValue();
    }
    m_dZetaSumme.SetValue(zetaSumme);

    // 15. The temperature iteration of the sets.
    const double sh = grunddaten ? grunddaten->GetSh() : kShOhneGrunddaten;
    // Both mass flows are kept in the state for later evaluations. IteriereWaermedurchlass takes
    // the gas mass flow from there.
    const auto massenstroeme = [&](CRechnen& st) {
        st.m_dMassenstrom = z.m_dMassenstrom;
        st.m_dMassenstromLuft = z.m_dMassenstromLuft;
    };
    if (!mf) {
        // Set 1 has to run before set 0. Its gas constant becomes the starting value of set 0, and
        // its condensing state decides whether set 0 interpolates between dry and wet.
        const bool ok1 = IterateTemperaturen(&st1, tu, 1.0, &z, 1);
        // The result is combined with that of the components before, so one failure stays visible
        // to the end of the path. The iteration itself runs in any case, because it is called
        // before the test.
        z.m_bOk1 = (z.m_bOk1 != 0 && ok1) ? 1 : 0;
        z.m_Satz0.m_dR = st1.m_dR.GetValue();
        z.m_nKondensation = st1.m_nZustand;
        const bool ok0 = IterateTemperaturen(&st0, z.m_dTL, sh, &z, 0);
        z.m_bOk0 = (z.m_bOk0 != 0 && ok0) ? 1 : 0;
        // Both sets work on the same m_dWdw, and the run of set 0 may have changed it. The field
        // is therefore set back to the resistance kept in a state.
        if (const CRechnen* erster = Zustand(0, true)) m_dWdw.SetValue(erster->m_dRWand.GetValue());
        z.m_dRhoAus0 = st0.m_dRhoAus.GetValue();
        massenstroeme(st0);
        massenstroeme(st1);
    } else if (z.m_bSatz1 == 0) {
        // With multiple occupancy one call computes only the set that the state names, and its
        // flag takes this section's result alone.
        z.m_bOk0 = IterateTemperaturen(&st0, z.m_dTL, sh, &z, 0) ? 1 : 0;
        massenstroeme(st0);
    } else {
        z.m_bOk1 = IterateTemperaturen(&st1, tu, 1.0, &z, 1) ? 1 : 0;
        massenstroeme(st1);
        if (grunddaten)
            z.m_dTUmgebungLuft = grunddaten->GetUmgebungsTemperatur(
                routing, feucht, rohr::DokumentWert(DocKey::kOutdoorAndColdLength, 0.0));
    }

    // 16., 17. The outer iteration goes on while a segmented gap lies on the path.
    if (m_bRingspaltIsoliert) z.m_bSegmentiert = 1;
    // Copied after the iteration, so the success flags, the gas constant and the segment mark set
    // above go along. What follows adds only this section's outlet values.
    m_Zustand.CopyFrom(z);
    if (!mf) CalcDruecke(&z, caseCode, step, 0);

    // 18. What the next component reads. A concentric gap that is not computed
    // in segments hands the incoming air temperature on unchanged.
    if (routing == 3 && m_bRingspaltIsoliert) {
        // The air temperatures come from the segment calculation, so they are taken over only when
        // it ran.
        m_Zustand.m_Satz1.m_dTLuftAus = st1.m_dToLuft.GetValue();
        m_Zustand.m_Satz0.m_dTLuftAus = st0.m_dToLuft.GetValue();
    }
    m_Zustand.m_Satz1.m_dSpaltFaktor = st1.m_dLuftWert.GetValue();
    m_Zustand.m_Satz1.m_dAlphaSpalt = st1.m_dAlphaLuftInnen.GetValue();
    m_Zustand.m_Satz1.m_dLuftFuehrung = routing;
    for (const bool set1 : {true, false}) {
        const CRechnen& st = set1 ? st1 : st0;
        AbgasGas& blk = m_Zustand.Satz(set1);
        // The outlet temperature of this section becomes the inlet temperature of the next: its
        // IterateTemperaturen reads m_dT, m_dR and m_dX of the same block as its starting values.
        blk.m_dT = st.m_dTo.GetValue();
        blk.m_dR = st.m_dR.GetValue();
        blk.m_dCp = st.m_dCp.GetValue();
        blk.m_dX = st.m_dMassenstromRest;
    }
    m_Zustand.m_nKondensation = st1.m_nZustand;
    m_Zustand.m_dFlaeche = area;
    m_Zustand.m_dLuftWert = GetLuftWert();

    // 19.
    st0.SetBetriebsfallText(caseCode);
    st1.SetBetriebsfallText(caseCode);
    return &m_Zustand;
}

// Computes one condition set at a fixed inlet temperature. Each pass takes the gas properties at
// the mean temperature, the wall resistance and from these a new mean temperature, until it
// repeats. It also changes fields of the section, such as the resistance, the wall thickness and
// the outer diameter, so the order of the two sets matters. False comes only from missing
// arguments or a failed segment calculation.
bool CRohr::IterateTemperaturen(CRechnen* stp, double tu, double sh, AbgasZustand* z, int set) {
    if (!stp || !z) return false;
    CRechnen& st = *stp;
    const bool set1 = set == 1;
    const bool mf = rohr::Mehrfachbelegung();
    const IAufBauERohr* aufbau = Aufbau();
    const bool feucht = m_pSettings && m_pSettings->IsFeuchtbetrieb();
    const bool verb = IstVerbindungsstueck();
    const int routing = GetLuftFuehrung();
    const rohr::VergleichsWerte h;
    const double lTotal = m_dLaenge.GetValue() + m_dLaengeUeberSchacht.GetValue();
    // The Nusselt number uses the length of the whole run when it is known, and otherwise the
    // section's own length. The cooling itself is computed over the section's own length.
    const double nusseltLength = m_dLaengeGesamt > 0.0 ? m_dLaengeGesamt : lTotal;
    const double dh = m_dDurchmesser.GetValue();
    const double area = m_dFlaeche.GetValue();
    const double u = m_dUmfang.GetValue();
    const int shape = m_nQForm.GetValue();
    const double m = z->m_dMassenstrom + z->m_dMassenstrom2;
    // Allowed again at each call. When a layer calculation fails, the flag goes to false and the
    // remaining passes keep the resistance reached by then.
    m_bWandRechnung = true;

    // 1. The gas of the set.
    const AbgasGas& gas = z->Satz(set1);
    const int fuel = z->m_nBrennstoff;
    st.m_dH2O.SetValue(gas.m_dH2O);
    st.CalcDewPoint();
    st.CalcFuelTerm(fuel);
    const double te = gas.m_dT;
    st.m_dTe.SetValue(te);
    // The first pass has no mean temperature yet and begins with the inlet temperature.
    st.m_dTm.SetValue(te);
    st.m_dCO2 = gas.m_dCO2;
    st.m_dR.SetValue(gas.m_dR);
    st.m_dC0 = gas.m_dKoeff[0];
    st.m_dC1 = gas.m_dKoeff[1];
    st.m_dC2 = gas.m_dKoeff[2];
    st.m_dC3 = gas.m_dKoeff[3];
    const double x5 = gas.m_dX;
    st.m_dMassenstromRest = x5;
    st.m_dGrenzLaenge.SetValue(lTotal);
    // Cleared because the state may come from an earlier calculation and the first pass already
    // adds this value to the inner coefficient.
    st.m_dAlphaKond = 0.0;

    // 2. The condensing state of set 1 in single occupancy. It is decided
    // with the interpolation of the gas constant too: set 0 interpolates
    // only behind a condensing set 1.
    const bool interpolieren = !mf && feucht && rohr::Dokument(DocKey::kInterpolateDryWet) != 0;
    const bool zustandBewerten = !mf && set1;
    int zustand = st.m_nZustand;
    if (zustandBewerten) {
        // Before the first pass no wall temperature is known, so the inlet temperature is compared
        // with the dew point.
        st.m_nZustand = IsAbove(m_pSettings, te, st.m_dTaupunkt.GetValue());
        st.CalcGasConstant(fuel, st.m_dCO2);
        zustand = st.m_nZustand;
    }

    const auto endAuswertung = [&]() {
        // Called only after the passes, when k and the inner coefficient are final. It works out
        // density, velocity and wall temperatures at the inlet and the outlet and leaves the mean
        // values of the state in place.
        const double k = st.m_dK.GetValue();
        const double alphaI = st.m_dAlphaI.GetValue();
        const double wdw = m_dWdw.GetValue();
        const double to = st.m_dTo.GetValue();
        const double teSt = st.m_dTe.GetValue();
        const bool schichten = m_nWdwGruppe.GetValue() == 6 && m_bWandRechnung;
        const auto schichtTemperaturen = [&](double t, double tiw, std::array<CZustandsWert, 5>& out) {
            if (schichten) {
                // Works on a copy, because the layer calculation at the inlet or outlet
                // temperature would otherwise change the section's wall, which belongs to the mean
                // temperature.
                CWdw kopie;
                kopie.CopyFrom(m_Wdw);
                kopie.CalcHeatTransfer(dh, dh, shape, t, k, tu, tiw, sh, routing, out);
            } else {
                // Without layers only the outer surface is known. With k = 2, a resistance of 0.12
                // and 100 degrees of difference it lies 24 degrees below the inner wall.
                out[0].SetValue(tiw - k * wdw * (t - tu));
            }
        };
        // Inlet.
        const double rhoE = rohr::DichteBei(st, teSt);
        st.m_dRhoEin.SetValue(rhoE);
        // The upstream area (the own one when the state names none).
        const double areaVor = z->m_dFlaeche > 0.0 ? z->m_dFlaeche : area;
        // The inlet velocity refers to the cross-section before this one. A mass flow of 0.02
        // through 0.02 m2 at a density of 0.8 gives 1.25 m/s.
        st.m_dWEin.SetValue(m / (areaVor * rhoE));
        const double tiwE = teSt - k / alphaI * (teSt - tu);
        st.m_dTiwEin.SetValue(tiwE);
        schichtTemperaturen(teSt, tiwE, st.m_dTSchichtEin);
        // Outlet.
        const double rhoO = rohr::DichteBei(st, to);
        st.m_dRhoAus.SetValue(rhoO);
        st.m_dWAus.SetValue(m / (area * rhoO));
        st.CalcWaermeinhalt(m);
        const double tiwA = to - k / alphaI * (to - tu);
        st.m_dTiwAus.SetValue(tiwA);
        schichtTemperaturen(to, tiwA, st.m_dTSchichtAus);
    };

    // 3. A concentric gap computed in segments.
    if (m_bRingspaltIsoliert) {
        // The end evaluation captures sh by reference, so this also gives its layer temperatures
        // the factor 1, as used for the segments.
        sh = 1.0;
        // When the set has already failed further up the path, the segments are not computed
        // again.
        if (z->Erfolg(set1) == 0) return false;
        if (!CalcLasAbschnitt(&st, tu, 1.0, z, set)) return false;
        endAuswertung();
        return true;
    }

    // 4. The fixed resistances of four construction types.
    const int bauart = GetBauartNr();
    // The band follows the inlet temperature of the set, so the two sets of one section can get
    // different resistances.
    if (const double fest = festerWiderstand(bauart, routing, te); fest > 0.0) {
        m_dWdw.SetValue(fest);
        m_dWdw.SetState(kStatePreset);
        // These two types also carry the value in layer 0 and in the total of the wall build-up,
        // with the conductivity cleared, so that m_Wdw and the section name the same resistance.
        if (bauart == 70 || bauart == 94) {
            SCHICHT& s = m_Wdw.Schicht(0);
            s.m_dWdw.SetValue(fest);
            m_Wdw.m_dWdwGesamt.SetValue(fest);
            s.m_bLambda = 0;
            s.m_bAusBauart = 0;
            s.m_dLambda.SetValue(0.0);
        }
    }

    // 5. The iteration on the mean temperature.
    const bool ueberdruck = aufbau && aufbau->IsUeberdruck();
    const auto wandUebernehmen = [&]() {
        // The three fields belong together: a new wall also changes the thickness, and with it the
        // outer diameter that the heat transmission of the same pass uses.
        m_dWdw.SetValue(m_Wdw.GetWdwGesamt());
        m_dWandstaerke.SetValue(m_Wdw.GetDickeGesamt());
        m_dDhAussen.SetValue(dh + 2.0 * m_dWandstaerke.GetValue());
    };
    // The head's additional insulation does not change while the passes run.
    const int daemmung = static_cast<int>(rohr::Dokument(DocKey::kHeadInsulationKind));
    for (int pass = 0; pass < kDurchgaengeMax; ++pass) {
        // Kept as the start value of the pass, because m_dTm is overwritten below and the two are
        // compared at the end.
        const double tm = st.m_dTm.GetValue();

        // 5.2 Gas constant.
        if (!mf) {
            if (zustandBewerten) {
                // From the second pass on, the inner wall at the outlet decides, taken from the
                // pass before. The gas constant is computed again only when the condensing state
                // changes.
                const double bezug = pass == 0 ? te : st.m_dTiob.GetValue();
                const int neu = IsAbove(m_pSettings, bezug, st.m_dTaupunkt.GetValue());
                if (neu != zustand) {
                    st.m_nZustand = neu;
                    st.CalcGasConstant(fuel, st.m_dCO2);
                    zustand = neu;
                }
            } else if (interpolieren && z->m_nKondensation == kZustandKondensierend) {
                // Reached only by set 0. It builds on the dry length that step 5.14 worked out at
                // the end of the previous pass.
                st.CalcMixedGasConstant(lTotal, fuel, st.m_dCO2);
            }
        }

        // 5.3, 5.4 Properties at T_m and the inner wall with the k of the pass before.
        rohr::GasEigenschaften(st, tm, m, area, dh, m_dRauigkeit.GetValue(), nusseltLength);
        const double alphaInnen = st.m_dAlphaI.GetValue() + st.m_dAlphaKond;
        // The wall temperature lags one pass behind in k. This evens out as the passes approach
        // each other.
        const double tiw = tm - st.m_dK.GetValue() / alphaInnen * (tm - tu);

        // 5.5 Thermal resistance of the wall.
        const bool schicht = !verb && BestimmeSchichtWiderstand();
        if (m_nWdwGruppe.GetValue() == 6 && m_bWandRechnung && !schicht) {
            m_bWandRechnung = m_Wdw.CalcHeatTransfer(dh, dh, shape, tm, st.m_dK.GetValue(), tu, tiw, sh, routing,
                                                     st.m_dTSchichtMittel) != 0;
            // Taken over even when the calculation has failed; only the following passes are then
            // without it.
            wandUebernehmen();
        } else if (m_bWandRechnung && bauart == 70 && !ueberdruck && routing != 0) {
            m_bWandRechnung =
                m_Wdw.CalcHeatTransfer(dh, dh, shape, tm, st.m_dK.GetValue(), tu, tiw, sh, routing) != 0;
            wandUebernehmen();
            st.m_dRWand.SetValue(m_dWdw.GetValue());
        }

        // 5.6 Heat transmission, cooling number, mean and outlet temperature.
        const double wdw = m_dWdw.GetValue();
        // Read after step 5.5, which may just have changed the outer diameter.
        const double dha = m_dDhAussen.GetValue();
        const double alphaA = m_dAlphaAussen.GetValue();
        st.m_dRWand.SetValue(wdw);
        // These four steps build on one another: k gives the cooling number, and that gives the
        // mean and the outlet temperature. The condensation and the inner wall below need the new
        // values.
        st.CalcKValue(wdw, alphaA, dh, dha, sh);
        st.CalcAbkuehlzahl(u, lTotal, m);
        st.CalcMittlereTemperatur(tu, te);
        st.CalcAustrittsTemperatur(tu, te);

        // 5.7 Condensation heat; only set 1 of a wet operation condenses.
        if (set1 && feucht)
            rohr::Kondensation(st, *this, set1, lTotal, tu, x5 > 0.0 ? x5 : m, m, te, wdw, sh);
        else
            st.m_dAlphaKond = 0.0;

        // 5.8 The head's additional insulation.
        double zuschlag = 0.0;
        // Without an insulation kind or a head the addition stays 0, and the k value below is
        // computed for the plain wall.
        if (daemmung != 0) {
            if (IKopfZuschlag* kopf = KopfZuschlag(z->m_pKopf)) {
                SetZuschlag(kopf->BestimmeZuschlag(dh, dha, st.m_dTo.GetValue(),
                                                   alphaA > rohr::kAlphaInnen ? rohr::kAlphaFreien : rohr::kAlphaInnen,
                                                   wdw, st.m_dAlphaI.GetValue()));
                zuschlag = m_dZuschlag;
            }
        }

        // 5.9 to 5.11 The inner wall at the outlet.
        const double alphaX = m_dLaengeFreien.GetValue() == 0.0 ? rohr::kAlphaInnen : rohr::kAlphaFreien;
        st.CalcKValueCapped(wdw, alphaX, dh, dha, sh, zuschlag);
        rohr::InnenwandAustritt(st, *this, tu, h);

        // 5.12 The inner wall where the head's insulation begins.
        if (set1 && !verb && daemmung != 0) {
            if (const CGrunddaten* grunddaten = Grunddaten()) {
                const double lf = m_dLaengeFreien.GetValue();
                const double lk = m_dLaengeKalt.GetValue();
                const double lw = m_dLaengeWarm.GetValue();
                // The distance from the inlet to the start of the insulation. For 10 m with 2 m
                // outdoors and 3 m cold, kind 1 begins after 8 m and the other kinds after 5 m.
                const double x = lTotal - lf - (daemmung != 1 ? lk : 0.0);
                // The rest of the length is rounded to 1/1000, so that zones that add up to the
                // whole length give 0 and not a tiny remainder.
                const double tx = grunddaten->GetUmgebungsTemperaturEx(
                    routing, lf, lk, lw, RoundTo(m_dLaenge.GetValue() - lf - lk - lw, 1000.0), daemmung);
                st.CalcInnenwandTemperatur(u, m, x, tu, tx, te);
            }
        }

        // 5.13 Mean outer wall temperature of a wall without layer calculation.
        if (!(m_nWdwGruppe.GetValue() == 6 && m_bWandRechnung))
            st.m_dTSchichtMittel[0].SetValue(tiw - st.m_dK.GetValue() * wdw * (st.m_dTm.GetValue() - tu));

        // 5.14 Where the inner wall reaches the limit temperature. The
        // interpolated gas constant of set 0 needs its dry length every pass:
        // where the inner wall reaches the dew point, so that the constant
        // lies between the dry and the wet one by the share of each part.
        if (m_bRechenFlag != 0 && st.m_dAlphaKond != 0.0)
            st.CalcDewPointLength(u, tu, set1 ? rohr::VergleichsTemperatur(*this, tu, h) : tu, m, lTotal, feucht);
        else if (!set1 && interpolieren)
            st.CalcDewPointLength(u, tu, tu, m, lTotal, false);

        // 5.15 The rounded mean temperature repeats.
        if (rohr::TmWiederholt(tm, st.m_dTm.GetValue())) break;
    }

    // 6.
    endAuswertung();
    // Also true when the passes ran out before the mean temperature repeated.
    return true;
}

// Fits the wall resistance to a given gas temperature t, which stays fixed, unlike in
// IterateTemperaturen. It uses the mass flow and the outer coefficient that Calc stored before.
// With keepWall the resistance stays, and one pass only works out the heat transfer and the inner
// wall temperature.
void CRohr::IteriereWaermedurchlass(double t, bool keepWall, CRechnen* stp) {
    if (!stp) return;
    CRechnen& st = *stp;
    const double dh = m_dDurchmesser.GetValue();
    const double tu = m_dUmgebungstemperatur.GetValue();
    const double lTotal = m_dLaenge.GetValue() + m_dLaengeUeberSchacht.GetValue();
    const double nusseltLength = m_dLaengeGesamt > 0.0 ? m_dLaengeGesamt : lTotal;
    st.m_dTm.SetValue(t);
    bool erlaubt = true;
    for (int pass = 0; pass < kWdwDurchgaengeMax; ++pass) {
        // The k value is computed with this resistance, and the new one is compared with it at the
        // end of the pass.
        const double vorher = m_dWdw.GetValue();
        rohr::GasEigenschaften(st, t, st.m_dMassenstrom, m_dFlaeche.GetValue(), dh, m_dRauigkeit.GetValue(),
                               nusseltLength);
        st.CalcKValue(vorher, m_dAlphaAussen.GetValue(), dh, m_dDhAussen.GetValue(), 1.0);
        const double k = st.m_dK.GetValue();
        const double tiw = t - k / (st.m_dAlphaI.GetValue() + st.m_dAlphaKond) * (t - tu);
        st.m_dTiwEin.SetValue(tiw);
        // After a failed layer calculation the remaining pass does not try it again. The
        // resistance then no longer changes, which ends the loop.
        if (m_nWdwGruppe.GetValue() == 6 && erlaubt && !keepWall) {
            erlaubt = m_Wdw.CalcHeatTransfer(dh, dh, m_nQForm.GetValue(), t, k, tu, tiw, 1.0, GetLuftFuehrung()) != 0;
            m_dWdw.SetValue(m_Wdw.GetWdwGesamt());
            m_dWandstaerke.SetValue(m_Wdw.GetDickeGesamt());
            m_dDhAussen.SetValue(dh + 2.0 * m_dWandstaerke.GetValue());
        }
        st.m_dRWand.SetValue(m_dWdw.GetValue());
        // Other wall groups leave m_dWdw alone, so they also finish after the first pass.
        if (keepWall || RoundTo(m_dWdw.GetValue(), 1000.0) == RoundTo(vorher, 1000.0)) break;
    }
}

// Sets the resistance of a section with routing 1 from the last layer and the thickness m_dDicke2.
// It applies only when the document asks for no layer build-up and that layer has no conductivity.
// Otherwise it returns false and changes nothing.
bool CRohr::BestimmeSchichtWiderstand() {
    if (GetLuftFuehrung() != 1 || rohr::Dokument(DocKey::kLayerBuildUp) != 0) return false;
    const SCHICHT& schacht = m_Wdw.Schicht(CWdw::kSchichten - 1);
    if (schacht.m_bLambda != 0) return false;
    double dicke = 0.0;
    // The thickness is the sum of all layers, although the resistance comes from the last one
    // alone.
    for (int i = 0; i < CWdw::kSchichten; ++i) dicke += m_Wdw.Schicht(i).m_dDicke.GetValue();
    m_dWandstaerke.SetValue(dicke);
    m_dDhAussen.SetValue(m_dDurchmesser.GetValue() + 2.0 * dicke);
    const double v = schacht.m_dWdw.GetValue();
    const double t = m_dDicke2.GetValue();
    // Values from 0.4 up stay. Between 0.12 and 0.4, a thickness of 0.015 or more raises them to
    // 0.4, so 0.2 with 0.02 gives 0.4. At 0.12 or less there are two steps: 0.12 with 0.02 gives
    // 0.22, with 0.03 it gives 0.4, and with 0.01 it stays 0.12.
    double wdw = v;
    if (v >= 0.4)
        wdw = v;
    else if (v > 0.12)
        wdw = t >= 0.015 ? 0.4 : v;
    else if (t >= 0.03)
        wdw = 0.4;
    else if (t >= 0.015)
        wdw = 0.22;
    m_dWdw.SetValue(wdw);
    return true;
}

// Counts the part in the installation room as part of the warm zone, unless the document reports a
// ventilated room zone for this section. 3 m warm and 2 m in the room become 5 m and 0 m, so the
// sum is unchanged.
void CRohr::UebernimmAufstellraum() {
    if (m_dLaengeRaum.GetValue() <= 0.0) return;
    if (rohr::Dokument(DocKey::kVentilatedRoomZone, m_nNummer) != 0) return;
    m_dLaengeWarm.SetValue(m_dLaengeWarm.GetValue() + m_dLaengeRaum.GetValue());
    m_dAnteilWarm.SetValue(m_dAnteilWarm.GetValue() + m_dAnteilRaum.GetValue());
    // Setting the room part to 0 keeps the total right and makes a second call return at the first
    // test instead of adding the length again.
    m_dLaengeRaum.SetValue(0.0);
    m_dAnteilRaum.SetValue(0.0);
}

}  // namespace kestrel
