/*
 * Joins the flue gas of two inflow chains, m_pVor as the first and m_pZweig as the second, into
 * the single state m_Zustand. In the calculation walk Calc starts from the first state and mixes
 * in the second when both carry mass flow, after walking an air-gap first chain again through
 * IteriereLuftTemperatur where needed. In the pressure walk CalcDruecke prepares m_Zustand and
 * saves the draught, then CalcDrueckeTeilbaum sends that same state up one chain after the other.
 * The values a chain may have changed are therefore put back before the second one starts.
 */
#include "components/flue/Abzweige.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CAbzweige, CModul, 1)

namespace {

// The loop needs its own bound, because IterateSecant can set its counter back to 0 again and
// again and ask for another pass.
constexpr int kMaxLuftIterationen = 250;

bool isMultipleOccupancy() { return CBelegungsLauf::Mehrfachbelegung(); }

// The mass flow the condensation calculation of a set uses.
double condensationFlow(const AbgasZustand& s, bool set1) {
    // A first junction stores the summed condensation flow here, so a junction further down adds
    // to that sum; a value of 0 means the plain mass flow applies.
    const double x = s.Satz(set1).m_dX;
    return x > 0.0 ? x : s.m_dMassenstrom;
}

void storeGapAirTemperature(bool set1, double t) {
    // The address is that of the parameter t, which ends with this function, so the value has to
    // be taken before the query returns.
    CKestrelApp::QueryActiveDocument(DocKey::kStoreGapAirTemperature, set1 ? 1 : 0,
                                     reinterpret_cast<std::intptr_t>(&t));
}

}  // namespace

AbgasZustand* CAbzweige::Calc(AbgasZustand* first, int, int step, AbgasZustand* second, int arg) {
    m_Zustand.Init();
    if (first) m_Zustand.CopyFrom(*first);
    // The first chain's gas as mixing partner B. It is a copy because a repeated walk of that
    // chain may deliver a newer state.
    AbgasZustand w = first ? *first : AbgasZustand{};

    // Without a second state, or in single occupancy, the first state passes through unchanged.
    if (!second || !isMultipleOccupancy()) return &m_Zustand;

    const double mF = first ? first->m_dMassenstrom : 0.0;
    // Mixing needs flow in both chains. A null first state gives mF = 0, so first may be
    // dereferenced inside this branch.
    if (mF != 0.0 && second->m_dMassenstrom != 0.0) {
        const bool setF = first->m_bSatz1 != 0;
        double c = 0.0;
        if (m_pZweig) {
            if (m_pVor && m_pVor->GetLuftFuehrung() == 3) {
                c = second->Satz(setF).m_dTLuftAus;
                // The second chain's air temperature is the target here; the state of the last
                // repeated walk replaces w, so the mixing uses the gas that belongs to it.
                if (AbgasZustand* walked = IteriereLuftTemperatur(c, step, arg, setF)) w = *walked;
            } else if (m_pVor && IsKindOfName(*m_pVor, "CWaerme")) {
                c = second->Satz(second->m_bSatz1 != 0).m_dTLuftAus;
            } else {
                c = first->Satz(setF).m_dTLuftAus;
            }
        }
        m_Zustand.m_dMassenstrom = mF + second->m_dMassenstrom;
        if (m_Zustand.m_dMassenstrom != 0.0) {
            m_Zustand.m_bWaermeInBetrieb = 1;
            m_Zustand.m_dMassenstromLuft = first->m_dMassenstromLuft + second->m_dMassenstromLuft;
            m_Zustand.m_Satz1.m_dTLuftAus = c;
            m_Zustand.m_Satz0.m_dTLuftAus = c;
            // Example: flow 0.02 with m_dX 0 and flow 0.03 with m_dX 0.025 give 0.02 + 0.025 =
            // 0.045.
            m_Zustand.m_Satz1.m_dX = condensationFlow(*second, true) + condensationFlow(*first, true);
            m_Zustand.m_Satz0.m_dX = condensationFlow(*second, false) + condensationFlow(*first, false);
            const bool own = m_Zustand.m_bSatz1 != 0;
            // Mixes just the set that the state's selector names; the other block keeps the first
            // chain's gas values, apart from the air temperature and condensation flow set above.
            MischeZustaende(&m_Zustand.Satz(own), &second->Satz(own), &w.Satz(own), second->m_dMassenstrom,
                            w.m_dMassenstrom);
        }
    } else if (mF == 0.0) {
        // The first chain carries no flow, so the second state goes on whole, with its switches
        // and flags.
        m_Zustand.CopyFrom(*second);
    }
    return &m_Zustand;
}

void CAbzweige::MischeZustaende(AbgasGas* r, const AbgasGas* a, const AbgasGas* b, double mA, double mB) {
    if (!r || !a || !b) return;
    // Read A and B before R is written: R may be one of them.
    const AbgasGas ga = *a;
    const AbgasGas gb = *b;

    // A denominator of 0 (no heat capacity or gas constant given) keeps R's value.
    const double heat = ga.m_dCp * mA + gb.m_dCp * mB;
    // Example: equal heat capacities, 0.01 kg/s at 200 and 0.03 kg/s at 100 give (2 + 3) / 0.04 =
    // 125.
    if (heat != 0.0) r->m_dT = (ga.m_dCp * mA * ga.m_dT + gb.m_dCp * mB * gb.m_dT) / heat;

    // Mass times gas constant is proportional to volume at equal pressure and temperature; the
    // last factor keeps the dry share, the basis for CO2.
    const double dryA = mA * ga.m_dR * (100.0 - ga.m_dH2O);
    const double dryB = mB * gb.m_dR * (100.0 - gb.m_dH2O);
    if (dryA + dryB != 0.0) r->m_dCO2 = (dryA * ga.m_dCO2 + dryB * gb.m_dCO2) / (dryA + dryB);

    const double gasA = mA * ga.m_dR;
    const double gasB = mB * gb.m_dR;
    if (gasA + gasB != 0.0) r->m_dH2O = (gasA * ga.m_dH2O + gasB * gb.m_dH2O) / (gasA + gasB);
    if (mA + mB != 0.0) r->m_dR = (gasA + gasB) / (mA + mB);

    const double co2 = r->m_dCO2;
    // The coefficients are divided by the mixed CO2 below, so a mixture without CO2 keeps the ones
    // R already has.
    if (co2 == 0.0) return;
    const double uA = 1.0 + ga.m_dCO2 * ga.m_dKoeff[3];
    const double uB = 1.0 + gb.m_dCO2 * gb.m_dKoeff[3];
    if (uA == 0.0 || uB == 0.0) return;
    const double weight = mA / uA + mB / uB;
    if (weight == 0.0) return;
    // Dividing by weight and CO2 undoes the weighting, so mixing two equal gases returns their
    // coefficients unchanged.
    for (std::size_t i = 0; i < ga.m_dKoeff.size(); ++i)
        r->m_dKoeff[i] =
            ((ga.m_dCO2 * mA * ga.m_dKoeff[i] / uA) + (gb.m_dCO2 * mB * gb.m_dKoeff[i] / uB)) / weight / co2;
}

AbgasZustand* CAbzweige::IteriereLuftTemperatur(double x, int step, int arg, bool set1) {
    if (!m_pVor) return nullptr;
    double a = 0.0;
    double b = 0.0;
    m_pVor->GetSchrittWerte(step, set1, &a, &b);
    SecantState s;
    // A module that does not override GetSchrittWerte leaves b at 0, and the iteration then starts
    // at 0.
    s.x = b / 2.0;
    // Stored before the first pass, so that the walk already finds the estimate.
    storeGapAirTemperature(set1, s.x);

    AbgasZustand* last = nullptr;
    for (int pass = 0; pass < kMaxLuftIterationen; ++pass) {
        last = m_pVor->CalcTreePump(arg);
        if (!last) break;
        const bool set = last->m_bSatz1 != 0;
        s.r = last->Satz(set).m_dTLuftAus - x;
        s.accept = last->Erfolg(set) != 0;
        // The best value and history belong to this junction, so secant iterations of the modules
        // upstream do not disturb them.
        const bool again = IterateSecant(s);
        storeGapAirTemperature(set1, s.x);
        if (!again || s.stop) break;
    }
    return last;
}

AbgasZustand* CAbzweige::CalcDruecke(AbgasZustand* state, int, int, int) {
    m_Zustand.Init();
    if (state) m_Zustand.CopyFrom(*state);
    // CalcDrueckeTeilbaum restores the draught from here between the two chains.
    m_dPzGespeichert = m_Zustand.m_dPzSumme;
    m_Zustand.m_dPzeSumme = 0.0;
    m_Zustand.m_dPLuftSumme2 = 0.0;
    return &m_Zustand;
}

AbgasZustand* CAbzweige::CalcDrueckeTeilbaum(AbgasZustand* state, int arg) {
    PumpMessages();
    double wVor = 0.0;
    double rhoVor = 0.0;
    if (m_pVor && state) {
        wVor = state->m_dWVor;
        rhoVor = state->m_dRhoVor;
    }
    AbgasZustand* r = CalcDruecke(state, CurrentCaseCode(), CurrentStep(), arg);
    auto takeFirstChainValues = [&] {
        m_pVor->GetErgebnisWerte(&r->m_dMassenstromZweig, &r->m_dFlaecheZweig, &r->m_dSpaltFlaecheZweig,
                                 &r->m_dMassenstromLuftZweig, r->m_bSatz1);
    };

    bool firstResult = false;
    double firstPze = 0.0;
    if (m_pVor) {
        // Taken before the first chain is walked, and again before the second, because the walk in
        // between works on the same state.
        takeFirstChainValues();
        r->m_nAbzweigArt = 2;
        AbgasZustand* res = m_pVor->CalcDrueckeTeilbaum(r, arg);
        if (res) {
            firstResult = true;
            // Taken now: the second chain may reuse the state the first one returned.
            firstPze = res->m_dPzeSumme;
        } else {
            res = r;
        }
        r->m_nAllesOk &= res->m_nAllesOk;
    }
    // Both chains must start from the same draught; otherwise the second would build on what the
    // first added.
    r->m_dPzSumme = m_dPzGespeichert;
    r->m_nAbzweigArt = 0;

    if (m_pZweig) {
        if (m_pVor) takeFirstChainValues();
        r->m_nAbzweigArt = 1;
        if (m_pVor) {
            r->m_dWVor = wVor;
            r->m_dRhoVor = rhoVor;
        }
        AbgasZustand* res = m_pZweig->CalcDrueckeTeilbaum(r, arg);
        if (!res) res = r;
        r->m_nAllesOk &= res->m_nAllesOk;
    }
    // The first chain's required pressure alone goes on downstream; the second contributes its
    // verdict through m_nAllesOk.
    if (firstResult) r->m_dPzeSumme = firstPze;
    return r;
}

void CAbzweige::GetZuflussWert(double* value, int* count, int arg) {
    if (!m_pVor || !value || !count) return;
    double v1 = *value;
    int c1 = *count;
    m_pVor->GetZuflussWert(&v1, &c1, arg);
    if (m_pZweig && IsKindOfName(*m_pZweig, "CVerb")) {
        double v2 = *value;
        int c2 = *count;
        m_pZweig->GetZuflussWert(&v2, &c2, arg);
        // Example from 0: results 3 with count 1 and 4 with count 2 give 7 with count -1; with
        // equal counts the first chain's 3 stands alone.
        if (c1 != c2) {
            *value = v1 + v2;
            *count = -1;
            return;
        }
    }
    *value = v1;
    *count = c1;
}

void CAbzweige::WriteXml(std::string& text, int flag) {
    if (m_pVor) m_pVor->WriteXml(text, 0);
    // The closing tag has to stand between the two chains, so it is written here, before the
    // second chain adds its text.
    if (flag && isMultipleOccupancy() && (!m_pZweig || !IsKindOfName(*m_pZweig, "CVerb"))) text += "</ABSCHNITT>";
    if (m_pZweig) m_pZweig->WriteXml(text, 0);
}

bool CAbzweige::IsVerbVor() const { return m_pVor && IsKindOfName(*m_pVor, "CVerb"); }

}  // namespace kestrel
