// Pipe section: the pressures of a section after its temperature iteration
// (friction and form resistance, velocity-pressure change, junction and
// branch terms, draught, the combustion-air side) and the values that depend
// on an edited input.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrAufbau.h"
#include "components/flue/rohr/RohrRechnen.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/util/Numeric.h"

#include <cmath>

namespace kestrel {

namespace {

// Gravitational acceleration in the draught of the air column, which CalcDruckTerme forms as
// density difference times effective height times kG.
constexpr double kG = 9.81;
constexpr double kSicherheitLuft = 1.2;  // flow safety coefficient of the air side
// Upper limit for the length above the shaft wherever the rule of three hydraulic diameters in
// WertGeaendert does not apply; large enough to act as no limit.
constexpr double kLaengeUeberSchachtOffen = 9999.0;

// A pipe section answers for itself, since a CRohr can be either a connecting piece or a chimney
// section; other modules are judged by their kind. Null counts as no connecting piece, so
// CalcDruecke can pass the predecessor of a predecessor without checking it first.
bool istVerbindung(const CModul* m) {
    if (!m) return false;
    if (const auto* r = dynamic_cast<const CRohr*>(m)) return r->IstVerbindungsstueck();
    return GetModulKind(m) == ModulKind::kVerb;
}

// A term that raises the pressure counts with the safety coefficient.
double sicher(double term) { return term >= 0.0 ? kSicherheitLuft * term : term; }

}  // namespace

// Runs once the temperature iteration has filled the state of the last step. It reads the incoming
// state, completes the section's CRechnen and builds the outgoing state in m_Zustand, whose
// address it returns. The caller does not own the result, and the next call overwrites it. Null
// means that the section has no result for this step.
AbgasZustand* CRohr::CalcDruecke(AbgasZustand* state, int caseCode, int stepArg, int arg) {
    if (!state) return nullptr;
    const int step = static_cast<std::int16_t>(stepArg);

    // 1. Working and outgoing state; the section state of the step.
    AbgasZustand work(*state);
    // The outgoing state starts as a full copy, so sums and fields not touched below pass through
    // to the next component. The copy is made before the early returns, so m_Zustand changes even
    // when the method returns null.
    m_Zustand.CopyFrom(*state);
    const bool mf = rohr::Mehrfachbelegung();
    // The second set of states is used only with multiple connection and when the incoming state
    // asks for it; otherwise the first set is read, whatever m_bSatz1 says.
    const bool set1 = mf && state->m_bSatz1 != 0;
    CRechnen* stp = Zustand(m_nLetzterSchritt, set1);
    if (!stp) return nullptr;
    CRechnen& st = *stp;

    // 2. Sections that take no part in this step.
    const int klappe = m_Zeta.m_DamperKind.GetValue();
    // A damper whose closed coefficient is 1000 or more takes the section out of the flow, unless
    // the section is marked for calculation.
    if (klappe > 0 && m_Zeta.m_DamperZetaClosed.GetValue() >= 1000.0 && m_bRechenFlag == 0) return nullptr;
    if (klappe == 1 && state->m_bWaermeInBetrieb == 0 && state->m_bSatz1 != 0) return nullptr;
    if (arg != 0 && m_bRechenFlag == 0) return nullptr;
    // Without a mass flow there is neither friction nor a velocity pressure to work out, so the
    // section ends here and its CRechnen keeps the pressures it had.
    if (state->m_bSkip != 0 || st.m_dMassenstrom == 0.0) return nullptr;

    const double dh = m_dDurchmesser.GetValue();
    const double lTotal = m_dLaenge.GetValue() + m_dLaengeUeberSchacht.GetValue();
    // The stretch above the shaft counts in both the friction length and the draught height, but
    // the draught starts from the effective height, which can be less than the length in a sloping
    // section.
    const double hoehe = m_dWirksameHoehe.GetValue() + m_dLaengeUeberSchacht.GetValue();

    // 3., 4. Friction and form resistance; the velocity-pressure change.
    st.CalcDruckverlust(lTotal, dh, m_dZetaSumme.GetValue());
    // With multiple connection the flow can change between sections, so the velocity-pressure
    // change is taken against the previous section's density and velocity instead of from this
    // section's state alone.
    if (mf)
        st.CalcGeschwindigkeitsdruckAt(state->m_dRhoVor, state->m_dWVor);
    else
        st.CalcGeschwindigkeitsdruck();

    // 5. Junction (flows join: P13) and branch (P23) terms. Both coefficients
    // take the joining chain's share of the combined flow, which the section
    // above passed on as its entry flow; the inverse ratio would grow with
    // every floor and turn the coefficients into a draught of their own.
    const double staudruckVor = state->m_dRhoVor / 2.0 * state->m_dWVor * state->m_dWVor;
    double zeta13 = 0.0, p13 = 0.0, zeta23 = 0.0, p23 = 0.0;
    if (state->m_nAbzweigArt == 1) {
        if (state->m_dMassenstromZweig > 0.0) {
            zeta13 = m_Zeta.CalcJunctionZeta(-1, state->m_dEintrittsFlaeche, state->m_dFlaecheZweig,
                                             state->m_dMassenstromZweig, state->m_dEintrittsMassenstrom,
                                             state->m_dEintrittsWinkel);
            p13 = zeta13 * staudruckVor;
        }
    } else if (state->m_nAbzweigArt == 2) {
        if (state->m_Eintritt.m_nType == ZetaTyp::kAbzweig) {
            zeta23 = m_Zeta.CalcBranchZeta(-1, state->m_dEintrittsFlaeche, state->m_dFlaecheZweig,
                                           state->m_dMassenstromZweig, state->m_dEintrittsMassenstrom,
                                           state->m_dEintrittsWinkel);
        } else if (state->m_Eintritt.m_nType != ZetaTyp::kLeer) {
            // Any other entry type that is not empty is calculated in a temporary CZeta, so the
            // section's own resistance list stays as it is.
            CZeta eintritt;
            state->m_Eintritt.CopyTo(eintritt.m_Entries[0]);
            eintritt.CalcEntryZeta(0);
            zeta23 = eintritt.m_Entries[0].m_Zeta.GetValue();
        }
        p23 = zeta23 * staudruckVor;
    }
    // All four values are written even when they are zero, so a state calculated before keeps no
    // junction or branch term from an earlier pass. They are set ahead of CalcGesamtdruck, which
    // forms the total.
    st.m_dZeta13.SetValue(zeta13);
    st.m_dP13.SetValue(p13);
    st.m_dZeta23.SetValue(zeta23);
    st.m_dP23.SetValue(p23);

    // 6., 7. Total, draught and the sound absorber's surcharge.
    st.CalcGesamtdruck();
    st.CalcAuftrieb(hoehe, state->m_dRhoL);
    const double pTot = st.m_dPRges.GetValue();
    const double pH = st.m_dPH.GetValue();
    const double d = m_Zeta.m_nAbsorberMode == 1 ? m_Zeta.m_AbsorberLoss.GetValue() : 0.0;

    // 8. By the kind of section.
    const IAufBauERohr* aufbau = Aufbau();
    // A section without an Aufbau matches no shaft code and so gets no pressure from the air duct
    // through these tests.
    const auto code = [aufbau](std::uint32_t mask) { return aufbau && aufbau->MatchSchachtCode(mask); };
    const bool hoseImSchornstein = rohr::Dokument(DocKey::kTrouserPiecePosition) == 2 && m_nNummer == 1;
    double pLuft = 0.0;
    // The duct is given the copy of the incoming state, not m_Zustand, so whatever it does to that
    // state does not reach the next component. With multiple connection the copy first takes this
    // section's own air mass flow.
    const auto luftleitung = [&]() {
        if (mf) work.m_dMassenstromLuft = st.m_dMassenstromLuft;
        return BerechneLuftleitung(&work, caseCode, step);
    };
    // CalcDruckTerme needs the previous section's air velocity and density. The copy still holds
    // them, while m_Zustand receives this section's values in step 9. The summed gap resistance is
    // read back from the duct afterwards, because the call stores it there.
    const auto spalt = [&]() {
        pLuft = CalcDruckTerme(&work, caseCode, step, st.m_dMassenstrom, &st);
        st.m_dPwLuft = pLuft;
        if (m_pVerbLuft) m_dZetaSummeLuft.SetValue(m_pVerbLuft->m_ZetaSumme.GetValue());
    };
    if (IstVerbindungsstueck()) {
        if (m_bRingspaltIsoliert)
            spalt();
        else if (code(0x1000) || code(0x3000))
            pLuft = luftleitung();
        m_Zustand.m_dPLuftSumme += pLuft;
        // The second air sum grows only here, in connecting pieces; chimney sections add to the
        // first one alone.
        m_Zustand.m_dPLuftSumme2 += pLuft;
        if (m_pVor && IsKindOfName(*m_pVor, "CAbzweige") && istVerbindung(m_pVor->m_pVor)) {
            if (hoseImSchornstein)
                m_Zustand.m_dPzeSumme += pH - pTot - d;
            else
                m_Zustand.m_dPzSumme += pH - pTot - d;
        } else {
            // Here the sum counts what the section consumes: a resistance of 8, a draught of 5 and
            // an absorber loss of 1 add 8 - 5 + 1 = 4. A section with more draught than resistance
            // lowers it.
            m_Zustand.m_dPzeSumme += pTot - pH + d;
            m_Zustand.m_dTVerbAus = st.m_dTo.GetValue();
        }
    } else if (IstSchornsteinAbschnitt()) {
        const bool ohneVerb = aufbau && aufbau->GetVerbindungsstueck() == -1;
        if (m_bRingspaltIsoliert)
            spalt();
        else if ((code(0x2000) || code(0x3000) || (code(0x1000) && ohneVerb)) && m_bSonderabschnitt == 0)
            pLuft = luftleitung();
        if (hoseImSchornstein)
            m_Zustand.m_dPzeSumme += pTot - pH + d;
        else
            m_Zustand.m_dPzSumme += pH - pTot - d;
        // The heat values passed on come from the second set at the same step, even if the
        // pressures above were worked out on the first. If that state does not exist, the values
        // copied from the incoming state stay.
        if (const CRechnen* st1 = Zustand(m_nLetzterSchritt, true)) {
            m_Zustand.m_dAlphaI = st1->m_dAlphaI.GetValue() + st1->m_dAlphaKond;
            m_Zustand.m_dK = st1->m_dK.GetValue();
            m_Zustand.m_dTaupunkt = st1->m_dTaupunkt.GetValue();
            m_Zustand.m_dTaupunktZuschlag = st1->m_dTaupunktZuschlag.GetValue();
        }
        m_Zustand.m_dWaermeWiderstand = m_dWdw.GetValue();
        m_Zustand.m_dDh = dh;
        m_Zustand.m_dAlphaA = m_dAlphaAussen.GetValue();
        m_Zustand.m_dRauhigkeit = m_dRauigkeit.GetValue();
        m_Zustand.m_dWandstaerke = m_dWandstaerke.GetValue();
        m_Zustand.m_dLaengeSumme += hoehe;
        m_Zustand.m_dWMittel = st.m_dW.GetValue();
        m_Zustand.m_dWAus = st.m_dWAus.GetValue();
        m_Zustand.m_dPLuftSumme += pLuft;
    }

    // 9. For every kind: the further sum and what the next section compares with.
    m_Zustand.m_dPSumme2 += pTot - pH + d;
    // From here on "previous" means this section. These fields must not be written before the
    // junction, branch and air terms are done.
    m_Zustand.m_dWVor = st.m_dW.GetValue();
    m_Zustand.m_dRhoVor = st.m_dRho.GetValue();
    double wLuft = st.m_dWLuft.GetValue();
    double rhoLuft = st.m_dRhoLuft.GetValue();
    // A zero density means that the air was not calculated in the section's own state; the values
    // then come from the duct's record of the same step, if there is one.
    if (rhoLuft == 0.0 && m_pVerbLuft) {
        // The duct keeps its records by the same bookkeeping as the section's states.
        if (const CVerbLuftWerte* rec = m_pVerbLuft->GetWerte(m_nLetzterSchritt)) {
            wLuft = rec->m_dW;
            rhoLuft = rec->m_dRho;
        }
    }
    m_Zustand.m_dWLuftVor = wLuft;
    m_Zustand.m_dRhoLuftVor = rhoLuft;
    m_Zustand.m_dTLuftUnten = st.m_dTeLuft.GetValue();
    // Stores the running sum including this section, not the section's own share.
    st.m_dPz = m_Zustand.m_dPzSumme;

    // 10. The first resistance entry for the next component.
    if (m_bHatEintritt != 0) {
        const ZetaEntry& eintritt = m_Zeta.m_Entries[0];
        m_Zustand.m_dEintrittsMassenstrom = st.m_dMassenstrom;
        m_Zustand.m_dEintrittsFlaeche = m_dFlaeche.GetValue();
        m_Zustand.m_dEintrittsWinkel = eintritt.m_Angle.GetValue();
        m_Zustand.m_Eintritt.CopyFrom(eintritt);
        m_Zustand.m_dEintrittsSpaltFlaeche = m_pVerbLuft ? m_pVerbLuft->m_Flaeche.GetValue() : 0.0;
        m_Zustand.m_dEintrittsMassenstromLuft = m_pVerbLuft ? st.m_dMassenstromLuft : 0.0;
    } else {
        m_Zustand.m_dEintrittsMassenstrom = 0.0;
        m_Zustand.m_dEintrittsFlaeche = 0.0;
        m_Zustand.m_dEintrittsWinkel = 0.0;
        m_Zustand.m_Eintritt = AbgasZustandWerte{};
        m_Zustand.m_dEintrittsSpaltFlaeche = 0.0;
        m_Zustand.m_dEintrittsMassenstromLuft = 0.0;
    }

    // 11. The air-transfer opening balances its pressures next.
    if (m_pUeberStroem) {
        // The opening works directly on the outgoing state. Only its success flag is merged in; a
        // null result leaves the flag as it was.
        if (const AbgasZustand* r = m_pUeberStroem->CalcDruecke(&m_Zustand, caseCode, step, arg))
            m_Zustand.m_nAllesOk &= r->m_nAllesOk;
    }
    return &m_Zustand;
}

// Pressure the combustion air needs in the ring gap, from the section's air values and the state
// of the section before. The partial results are stored in the given CRechnen and the summed
// coefficient in the duct. The duct's length, area and hydraulic diameter are only read here, so
// UpdateLuftKanal must have run since the last change of geometry.
double CRohr::CalcDruckTerme(AbgasZustand* z, int, int, double, CRechnen* stp) {
    if (!z || !stp || !m_pVerbLuft) return 0.0;
    CRechnen& st = *stp;
    CVerbLuft& duct = *m_pVerbLuft;

    // 1. The resistances of the gap.
    duct.m_Zeta.CopyFrom(m_ZetaLuft);
    double zeta = duct.m_Zeta.CalcSectionZeta(duct.m_Flaeche.GetValue(), duct.m_FlaecheNach.GetValue(),
                                              z->m_dLuftWert, 1.0, 1.0, 0);
    // Only chimney sections take up the resistance of the air inlet at the head; without a
    // document value nothing is added.
    if (IstSchornsteinAbschnitt()) {
        const auto* kopf = CKestrelApp::QueryActiveDocumentPtr<const double>(
            DocKey::kHeadAirResistance, reinterpret_cast<std::intptr_t>(static_cast<CModul*>(this)));
        if (kopf) zeta += *kopf;
    }
    duct.m_ZetaSumme.SetValue(zeta);

    // 2. Draught of the air column.
    const double rhoB = st.m_dRhoLuft.GetValue();
    const double wB = st.m_dWLuft.GetValue();
    // Warm air in the gap is lighter than the outside air, which gives a positive value. It is
    // added to the demand at the end because the rising column works against the supply.
    const double pHB = (z->m_dRhoL - rhoB) * m_dWirksameHoehe.GetValue() * kG;

    // 3. Velocity-pressure change of the air.
    double pGB = 0.0;
    if (rohr::Mehrfachbelegung()) {
        pGB = rhoB * wB * wB / 2.0;
        // Without a previous air velocity there is nothing to compare with, and the full velocity
        // pressure counts as the change.
        if (z->m_dWLuftVor > 0.0) pGB -= z->m_dRhoLuftVor * z->m_dWLuftVor * z->m_dWLuftVor / 2.0;
    } else {
        const double wUnten = st.m_dWLuftEin.GetValue();
        const double wOben = st.m_dWLuftAus.GetValue();
        pGB = st.m_dRhoLuftEin.GetValue() * wUnten * wUnten / 2.0 - st.m_dRhoLuftAus.GetValue() * wOben * wOben / 2.0;
    }

    // 4. Junction and branch of the air flows.
    const double m1 = z->m_dEintrittsMassenstromLuft;
    const double m2 = z->m_dMassenstromLuftZweig;
    const double staudruckVor = z->m_dRhoLuftVor / 2.0 * z->m_dWLuftVor * z->m_dWLuftVor;
    double zeta13 = 0.0, p13 = 0.0, zeta23 = 0.0, p23 = 0.0;
    if (z->m_nAbzweigArt == 1 && m1 > 0.0) {
        // Grows with the square of the flow ratio: flows of 0.02 and 0.04 give 0.35 * 0.5 * 0.5 =
        // 0.0875. The test for m1 > 0 keeps the division valid, as a section without an air duct
        // passes on zero.
        zeta13 = 0.35 * (m2 / m1) * (m2 / m1);
        p13 = zeta13 * staudruckVor;
    } else if (z->m_nAbzweigArt == 2 && m1 > 0.0 && z->m_dSpaltFlaecheZweig > 0.0) {
        const double v = m2 / m1;
        const double a = z->m_dEintrittsSpaltFlaeche / z->m_dSpaltFlaecheZweig;
        const double delta = z->m_dEintrittsWinkel * kPi / 180.0;
        // Example: a flow ratio of 0.5, an area ratio of 1 and an angle of 90 degrees give (1 +
        // 0.25 - 0) * (1 - 0.3 * 0.927), about 0.90. std::cos needs radians, hence the conversion
        // of the angle.
        zeta23 = (1.0 + (v * a) * (v * a) - 2.0 * v * a * std::cos(delta)) *
                 (1.0 - 0.3 * std::pow(a, 0.27) * std::pow(v, 0.11));
        p23 = zeta23 * staudruckVor;
    }

    // 5., 6. Friction and form resistance; the total with the air side's safety coefficient.
    const double pRB =
        (duct.m_Laenge.GetValue() * st.m_dPsiLuft.GetValue() / duct.m_Durchmesser.GetValue() + zeta) * rhoB / 2.0 *
        wB * wB;
    // Terms that relieve the pressure count without the coefficient, so the result stays on the
    // cautious side: a friction of 7.2 and a velocity change of -2 give 8.64 - 2 = 6.64.
    const double pTotB = kSicherheitLuft * pRB + sicher(pGB) + sicher(p13) + sicher(p23);
    st.m_dPHLuft.SetValue(pHB);
    st.m_dPGLuft.SetValue(pGB);
    st.m_dZeta13Luft.SetValue(zeta13);
    st.m_dP13Luft.SetValue(p13);
    st.m_dZeta23Luft.SetValue(zeta23);
    st.m_dP23Luft.SetValue(p23);
    st.m_dPRLuft.SetValue(pRB);
    st.m_dPRgesLuft.SetValue(pTotB);

    // 7.
    return pHB + pTotB;
}

// --- Dependent values of an edited item ---------------------------------------------------

bool CRohr::WertGeaendert(CWerte& item) {
    const int routing = GetLuftFuehrung();
    const auto ringspalt = [this]() {
        // The second layer fills whatever gap remains beside the first one, unless the user
        // entered its thickness or no such layer is chosen.
        if (m_dDicke2.GetState() != kStateUser && m_nSchichtIndex[2] > 0) m_dDicke2.SetValue(CalcRingspalt());
    };
    const double l = m_dLaenge.GetValue();
    // Share and length are two views of one stretch, so entering either makes both user values.
    // For a section 8 long, a share of 25 sets the length to 2.
    const auto anteil = [&](CWDouble& share, CWDouble& length) {
        share.SetState(kStateUser);
        length.SetState(kStateUser);
        length.SetValue(l * share.GetValue() / 100.0);
        BerechneRestbereich();
    };
    const auto laenge = [&](CWDouble& share, CWDouble& length) {
        share.SetState(kStateUser);
        length.SetState(kStateUser);
        // A section of zero length has no meaningful share, so the old one is kept instead of
        // dividing by zero.
        if (l != 0.0) share.SetValue(length.GetValue() * 100.0 / l);
        BerechneRestbereich();
    };

    // The edited item is recognised by its address, so the caller must pass the section's own
    // member and not a copy.
    if (&item == &m_dDurchmesser || &item == &m_dWeite1 || &item == &m_dWeite2) {
        // A manufacturer system lists its walls per size.
        if (m_bIstHerstellerSystem) UebernimmSystemWandstaerken();
        // Filled with the present values, so a field that CrossSectionGeometry leaves alone is
        // written back unchanged. The wall thickness goes into the call, which is why the system's
        // walls are taken over first.
        QuerschnittWerte q{m_dFlaeche.GetValue(), m_dUmfang.GetValue(), m_dDurchmesser.GetValue(),
                           m_dUmfangAussen.GetValue(), m_dDhAussen.GetValue()};
        CrossSectionGeometry(m_dDurchmesser.GetValue(), m_dWeite1.GetValue(), m_dWeite2.GetValue(),
                             m_dWandstaerke.GetValue(), m_nQForm.GetValue(), q);
        m_dFlaeche.SetValue(q.flaeche);
        m_dUmfang.SetValue(q.umfang);
        m_dDurchmesser.SetValue(q.dh);
        m_dUmfangAussen.SetValue(q.umfangAussen);
        m_dDhAussen.SetValue(q.dhAussen);
        // Couples the two pipes of this construction: an inner diameter of 0.1 or more gets 0.15
        // outside, a smaller one 0.125. An edit of the outer pipe further down makes the reverse
        // choice.
        if (routing != 0 && GetBauartNr2() == 74) m_dDurchmesserAussen.SetValue(q.dh >= 0.1 ? 0.15 : 0.125);
        if (routing != 0) ringspalt();
        const bool oberster =
            IstSchornsteinAbschnitt() && rohr::Dokument(DocKey::kLargestChimneyNumber) == m_nNummer;
        // Only the topmost chimney section with an air routing is limited: a hydraulic diameter of
        // 0.2 allows 0.6 above the shaft. The limit is set anew at each change of size, since it
        // depends on it.
        m_dLaengeUeberSchacht.SetLimits(m_dLaengeUeberSchacht.GetMin(),
                                        oberster && routing != 0 ? 3.0 * q.dh : kLaengeUeberSchachtOffen);
    } else if (&item == &m_dWdw) {
        m_dWdw.SetState(kStateUser);
        m_nWdwGruppe.SetValue(5);
        m_nWdwGruppe.SetState(kStateUser);
    } else if (&item == &m_dDicke1) {
        m_dDicke1.SetState(kStateUser);
        ringspalt();
    } else if (&item == &m_dRauigkeit) {
        m_dRauigkeit.SetState(kStateUser);
        // The outer roughness follows the inner one until the user has entered it separately.
        if (m_dRauigkeitAussen.GetState() != kStateUser) m_dRauigkeitAussen.SetValue(m_dRauigkeit.GetValue());
    } else if (&item == &m_dAnteilFreien) {
        anteil(m_dAnteilFreien, m_dLaengeFreien);
    } else if (&item == &m_dAnteilKalt) {
        anteil(m_dAnteilKalt, m_dLaengeKalt);
    } else if (&item == &m_dAnteilWarm) {
        anteil(m_dAnteilWarm, m_dLaengeWarm);
    } else if (&item == &m_dLaengeFreien) {
        laenge(m_dAnteilFreien, m_dLaengeFreien);
    } else if (&item == &m_dLaengeKalt) {
        laenge(m_dAnteilKalt, m_dLaengeKalt);
    } else if (&item == &m_dLaengeWarm) {
        laenge(m_dAnteilWarm, m_dLaengeWarm);
    } else if (&item == &m_dDurchmesserAussen || &item == &m_dWeite1Aussen || &item == &m_dWeite2Aussen) {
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
        if (routing != 0 && GetBauartNr2() == 74) m_dDurchmesser.SetValue(q.dh >= 0.15 ? 0.1 : 0.08);
        if (routing != 0) ringspalt();
    } else if (&item == &m_dWandstaerke || &item == &m_dRauigkeitAussen || &item == &m_dWandstaerkeAussen ||
               &item == &m_dRauigkeitSchacht || &item == &m_dDicke2) {
        // The cast holds only if each item in this condition is a CWDouble; keep to that when
        // adding one.
        static_cast<CWDouble&>(item).SetState(kStateUser);
    } else if (&item == &m_dEintrittsWinkel) {
        // The first resistance entry holds the angle that CalcDruecke passes on to the next
        // component, so the edit has to reach it.
        m_Zeta.m_Entries[0].m_Angle.SetValue(m_dEintrittsWinkel.GetValue());
    } else {
        // An item the section does not know may belong to the wall layers; their answer then tells
        // the caller whether it was handled.
        return m_Wdw.OnValueChanged(item);
    }
    return true;
}

}  // namespace kestrel
