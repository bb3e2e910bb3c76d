/*
 * Works out the thermal and flow state for one calculation step, recycles such records and moves
 * them to and from the archive. The thermal methods hand results on through members, so order
 * matters: heat transmission first, then the cooling number, then mean and outlet temperatures,
 * and the pressure terms before their total. The condensation march runs that thermal chain
 * segment by segment around its own iteration and throws CRechenAbbruch when no balance is found.
 * Copying and archiving follow hand-written member lists, so a new member that has to survive
 * either needs its own entry there.
 */
#include "calc/rechnen/Rechnen.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/rechnen/RechenAbbruch.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace kestrel {

namespace {

constexpr double kMaxSegmentLength = 0.05;
constexpr int kKondensationMaxPasses = 10000;
constexpr double kVerdampfungswaerme = 2.5e6;  // J/kg

// Saturation pressure of water vapour in Pa at t degC.
double saturationPressure(double t) {
    // The fit is in absolute temperature. At 100 degC the exponent is about 6.907, which gives
    // roughly 1.0e5 Pa.
    const double tk = CelsiusToKelvin(t);
    return 100.0 * std::exp(56.88 - 6891.3 / tk - 5.32 * std::log(tk));
}

// One call serves both directions, so the reading order cannot drift away from the writing order.
template <class T>
void serializeValue(archive::CArchive& ar, T& value) {
    if (ar.IsStoring())
        ar << value;
    else
        ar >> value;
}

}  // namespace

// With a null pointer CStoff falls back to its built-in air pressure, gas constant, minimum
// Reynolds number and safety coefficient.
CRechnen::CRechnen(CGrunddaten* grunddaten) : CStoff(grunddaten) {}

std::unique_ptr<CRechnen> CZustandsVorrat::Neu(CGrunddaten* grunddaten) {
    if (m_Frei.empty()) return std::make_unique<CRechnen>(grunddaten);
    std::unique_ptr<CRechnen> record = std::move(m_Frei.back());
    m_Frei.pop_back();
    // A fresh record differs from every other fresh one only in its basic
    // data and the correction setting of the run.
    static const CRechnen leer(nullptr);
    *record = leer;
    // The assignment above also cleared the basic data pointer, so it has to be set after it.
    record->SetGrunddaten(grunddaten);
    // The blank record is built once and keeps the correction setting of that moment; the setting
    // of the current run must replace it.
    record->m_bDinKorrektur = CDinKorrekturLauf::Wert();
    return record;
}

// The records are moved out first and the emptied slots cut off afterwards. A start index at or
// past the end leaves the list as it is.
void CZustandsVorrat::Zurueck(Liste& list, std::size_t from) {
    for (std::size_t i = from; i < list.size(); ++i) Zurueck(std::move(list[i]));
    if (from < list.size()) list.resize(from);
}

void CZustandsVorrat::Zurueck(std::unique_ptr<CRechnen> record) {
    // Beyond the limit of kHoechstens the record is not stored and is destroyed with the
    // parameter; a null one is ignored.
    if (record && m_Frei.size() < kHoechstens) m_Frei.push_back(std::move(record));
}

// S_H scales the wall and outer resistance but not the inner film. With alpha 10, R_w 0.3, D_h
// 0.2, D_ha 0.25, alpha_a 8 and S_H 0.5 the outer part is 0.1, so k = 1 / (0.1 + 0.4 * 0.5) =
// 3.33.
void CRechnen::CalcKValue(double rw, double alphaA, double dh, double dha, double sh) {
    const double alpha = m_dAlphaI.GetValue() + m_dAlphaKond;
    m_dK.SetValue(1.0 / (1.0 / alpha + (rw + dh / (dha * alphaA)) * sh));
}

// The result goes to m_dKWand, so the k that the cooling number uses stays untouched. An alpha_a
// of exactly 8 is still taken as it is.
void CRechnen::CalcKValueCapped(double rw, double alphaA, double dh, double dha, double sh, double rz) {
    const double alpha = m_dAlphaI.GetValue() + m_dAlphaKond;
    const double outer = alphaA > 8.0 ? 23.0 : alphaA;
    m_dKWand.SetValue(1.0 / (1.0 / alpha + (rw + rz + dh / (dha * outer)) * sh));
}

// Needs m_dK and m_dCp to be current and a mass flow other than 0. With k 2, U 0.5, L 10, mass
// flow 0.01 and cp 1000 the cooling number is 10 / 10 = 1.
void CRechnen::CalcAbkuehlzahl(double u, double length, double massFlow) {
    m_dAbkuehlzahl.SetValue(m_dK.GetValue() * u * length / (massFlow * m_dCp.GetValue()));
}

namespace {

// e^-k of the cooling number: the mean and the outlet temperature ask for it
// one after the other with the same k.
double expMinus(double k) {
    struct Letzter {
        double k = std::numeric_limits<double>::quiet_NaN();
        double wert = 0.0;
    };
    // One remembered pair per thread needs no lock. It starts as NaN, which equals nothing, so the
    // first call computes.
    thread_local Letzter letzter;
    if (letzter.k != k) letzter = {k, std::exp(-k)};  // NaN is never found again
    return letzter.wert;
}

}  // namespace

// The mean over the length of an exponential approach to the ambient temperature tu. For a cooling
// number of 1, te 200 and tu 0 it gives 200 * 0.632 = 126.4. The cooling number must be set before
// and must not be 0, since it is the divisor.
void CRechnen::CalcMittlereTemperatur(double tu, double te) {
    const double k = m_dAbkuehlzahl.GetValue();
    m_dTm.SetValue(tu + (te - tu) * (1.0 - expMinus(k)) / k);
}

// The end point of the same curve: with the cooling number 1, te 200 and tu 0 the outlet is at
// 73.6.
void CRechnen::CalcAustrittsTemperatur(double tu, double te) {
    m_dTo.SetValue(tu + (te - tu) * expMinus(m_dAbkuehlzahl.GetValue()));
}

// Wall friction and the single resistances share one dynamic pressure. With psi 0.03, L 10, D_h
// 0.2, zeta 0.5, density 0.8 and w 5 the loss is (1.5 + 0.5) * 0.4 * 25 = 20 Pa.
void CRechnen::CalcDruckverlust(double length, double dh, double sumZeta) {
    const double w = m_dW.GetValue();
    m_dPR.SetValue((m_dPsi.GetValue() * length / dh + sumZeta) * m_dRho.GetValue() / 2.0 * w * w);
}

// Sums the terms already stored, so they have to be calculated first. With S_E 1.5, P_R 20, P_G
// -4, P_13 2 and P_23 0 the total is 30 - 4 + 3 + 0 = 29.
void CRechnen::CalcGesamtdruck() {
    const double se = SafetyCoefficientSe();
    // A term that lowers the pressure counts without the safety coefficient.
    auto factor = [se](double term) { return term > 0.0 ? se : 1.0; };
    const double pg = m_dPG.GetValue();
    const double p13 = m_dP13.GetValue();
    const double p23 = m_dP23.GetValue();
    m_dPRges.SetValue(se * m_dPR.GetValue() + factor(pg) * pg + factor(p13) * p13 + factor(p23) * p23);
}

// Outlet minus inlet dynamic pressure, positive when the flow speeds up. At density 0.8, going
// from 4 to 6 m/s gives 14.4 - 6.4 = 8 Pa.
void CRechnen::CalcGeschwindigkeitsdruck() {
    const double wOut = m_dWAus.GetValue();
    const double wIn = m_dWEin.GetValue();
    m_dPG.SetValue(m_dRhoAus.GetValue() * wOut * wOut / 2.0 - m_dRhoEin.GetValue() * wIn * wIn / 2.0);
}

void CRechnen::CalcGeschwindigkeitsdruckAt(double rhoX, double wX) {
    if (rhoX == 0.0) {
        m_dPG.SetValue(0.0);
        return;
    }
    // This record's own dynamic pressure is subtracted, so the result is positive when the other
    // state has the higher one.
    const double w = m_dW.GetValue();
    m_dPG.SetValue(rhoX * wX * wX / 2.0 - m_dRho.GetValue() * w * w / 2.0);
}

// Positive while the gas is lighter than the outside air: 10 m with densities 1.2 and 0.8 give
// 39.24 Pa. Needs the density of this state beforehand.
void CRechnen::CalcAuftrieb(double height, double rhoL) {
    m_dPH.SetValue(height * 9.81 * (rhoL - m_dRho.GetValue()));
}

void CRechnen::CalcDewPointLength(double u, double tu1, double tu2, double massFlow, double length, bool wet) {
    const double limit = wet ? 0.0 : m_dTaupunkt.GetValue();
    const double k = m_dK.GetValue();
    // The share of the drop from gas to surroundings that falls on the inner film. The wall is at
    // t - r * (t - tu2), and solving that for the limit temperature gives x below.
    const double r = k / (m_dAlphaI.GetValue() + m_dAlphaKond);
    // The gas temperature at which the inner wall reaches the limit temperature.
    const double x = (limit - r * tu2) / (1.0 - r);
    // Inverts the cooling curve towards tu1. With limit 50, r 0.25 and tu2 0, x is 66.7; with te
    // 150 and tu1 0, q is 2.25, so the distance is ln 2.25 = 0.81 times cp * massFlow / (u * k).
    const double q = (m_dTe.GetValue() - tu1) / (x - tu1);
    double distance = length;
    // Without a positive q the logarithm has no value and the full length stands. A q below 1
    // means the gas enters below x already; the negative distance is then clamped to 0.
    if (q > 0.0) distance = std::log(q) * m_dCp.GetValue() * massFlow / (u * k);
    m_dGrenzLaenge.SetValue(std::clamp(distance, 0.0, length));
}

// Two ambient temperatures enter: tu governs the cooling of the gas up to the point x, tu2 the
// wall temperature at that point.
void CRechnen::CalcInnenwandTemperatur(double u, double massFlow, double x, double tu, double tu2, double te) {
    const double k = m_dK.GetValue();
    const double tx = tu + (te - tu) * std::exp(-u * k * x / (massFlow * m_dCp.GetValue()));
    m_dTx.SetValue(tx);
    m_dTiwX.SetValue(tx - (k / m_dAlphaI.GetValue()) * (tx - tu2));
}

void CRechnen::CalcWaermeinhalt(double massFlow) {
    // The specific heat is worked out anew for the inlet and the outlet temperature in m_dCp
    // itself. The value for the mean temperature is therefore kept and put back, because the mean
    // heat content and later methods read it.
    const double cp = m_dCp.GetValue();
    const double te = m_dTe.GetValue();
    const double to = m_dTo.GetValue();
    CalcSpecificHeat(te, m_dCO2, m_dC0, m_dC1, m_dC2, m_dC3);
    m_dQEin.SetValue(m_dCp.GetValue() * CelsiusToKelvin(te) * massFlow);
    CalcSpecificHeat(to, m_dCO2, m_dC0, m_dC1, m_dC2, m_dC3);
    m_dQAus.SetValue(m_dCp.GetValue() * CelsiusToKelvin(to) * massFlow);
    m_dCp.SetValue(cp);
    m_dQMittel.SetValue(cp * CelsiusToKelvin(m_dTm.GetValue()) * massFlow);
}

// Halving keeps the count a power of two and the segments equal. A length of 1 m is halved five
// times to 0.03125 m, giving 32 segments; 0.05 m stays one segment.
int CRechnen::KondensationSegmente(double length, double& segmentLength) {
    segmentLength = length;
    int segments = 1;
    // A bound on the halvings keeps an absurd length from looping long.
    while (segmentLength > kMaxSegmentLength && segments < (1 << 30)) {
        segmentLength /= 2.0;
        segments *= 2;
    }
    return segments;
}

// Falls with rising temperature in the range the march uses. Variant 0 gives 0.50 at 40 degC,
// while at 20 degC the formula gives 0.86 and the upper limit of 0.8 applies.
double CRechnen::KondensationsAnteil(double t, int variante) {
    const double eta = variante == 0 ? (132.7 - 2.6 * t + 0.0133 * t * t) / 100.0
                                     : (182.0 - 2.95 * t + 0.01 * t * t) / 100.0;
    return std::clamp(eta, 0.1, 0.8);
}

void CRechnen::CalcKondensation(double length, double tu, double heatMassFlow, double massFlow, double te,
                                double rw, double alphaA, double dh, double dha, double u, double area, double sh) {
    const double alphaI = m_dAlphaI.GetValue();
    double alpha = alphaI;
    double ks = 0.0;
    double position = 0.0;
    double kSum = 0.0;
    double mw = heatMassFlow;
    double t = te;
    // -1 stands for a limit not found in this march; CalcMixedGasConstant treats values up to 0 as
    // condensing throughout.
    m_dGrenzLaenge.SetValue(-1.0);

    double dx = 0.0;
    const int segments = KondensationSegmente(length, dx);
    // From 80 degC at the inlet there is no march: apart from the limit length just reset, the
    // record keeps the values it had.
    if (te >= 80.0) return;

    const double ro = rw + dh / (dha * alphaA);
    const double gw = u * dx / ro;      // conductance of one segment through the wall, without S_H
    const double as = u * dx;           // inner surface of one segment
    const double lk = massFlow * kVerdampfungswaerme;
    const int variante = CKestrelApp::GetProfileInt("Kondensation", "Variante", 0);
    const double pl = AirPressure();
    const double r = m_dR.GetValue();
    const double cp = m_dCp.GetValue();

    bool limitRecorded = false;
    double tb = t;
    for (int segment = 0; segment < segments; ++segment) {
        // First guess for the segment's outlet temperature; the passes replace it through the heat
        // balance.
        tb = t - 0.4;
        double x = (t + tb) / 2.0;
        const double dT = t - tu;
        const double ms = mw;
        double tw = 0.0;
        double twPrev = 0.0;
        double ta = 0.0;
        double taPrev = 0.0;
        double g = 0.0;
        bool converged = false;
        for (int pass = 1; pass <= kKondensationMaxPasses; ++pass) {
            const double eta = KondensationsAnteil(t, variante);
            // ks and alpha still come from the previous segment and give a close start. In the
            // first segment ks is 0, so the search starts at the mean gas temperature.
            if (pass == 1) tw = x - (x - tu) * ks / alpha;
            ks = 1.0 / (1.0 / alpha + ro * sh);
            // f and g are the inner-wall temperatures at the segment's inlet and outlet. Their
            // difference in saturated vapour load is the water that condenses in between.
            const double f = t - dT * ks / alpha;
            g = tb - (tb - tu) * ks / alpha;
            const double psF = saturationPressure(f);
            const double psG = saturationPressure(g);
            const double load = (psF / (pl - psF) - psG / (pl - psG)) * r / 496.0;
            const double qk = lk * load * eta;
            // What the gas must give up by convection: the heat passing through the wall less the
            // heat set free by condensation.
            const double w = (tw - tu) * gw - qk;
            x = tw + w / (u * alphaI * dx);
            // Expresses the condensation heat as an extra heat transfer coefficient over the same
            // difference between gas and wall, so the next pass can add it to alpha_i.
            m_dAlphaKond = qk / ((x - tw) * as);
            alpha = alphaI + m_dAlphaKond;
            mw = ms - load * massFlow;
            // Heat balance of the segment: the entering heat less w is spread over the mass flow
            // left after the condensate has dropped out.
            tb = (ms * cp * t - w) / (mw * cp);
            // The inlet temperature that the mean x and the outlet tb imply. The search varies the
            // wall temperature tw until this agrees with the real inlet temperature t.
            ta = 2.0 * x - tb;
            // A non-finite balance never converges; give up at once rather than after all passes.
            if (!std::isfinite(ta)) break;

            double next = 0.0;
            if (pass == 1) {
                // A secant needs two points, so the first pass only moves by 0.2: up when the
                // implied inlet is too cold, otherwise down.
                next = ta < t ? tw + 0.2 : tw - 0.2;
            } else {
                // Secant step towards ta = t. With tw going from 40 to 40.2, ta from 52 to 54 and
                // t at 53, the next value is 40 + 0.2 * 1 / 2 = 40.1.
                next = twPrev - (tw - twPrev) * (taPrev - t) / (ta - taPrev);
                // A nearly flat secant can throw the wall temperature far off; a small step down
                // replaces such a jump.
                if (next > 273.15) next = tw - 0.1;
                // A repeated wall temperature would leave the secant without a usable difference.
                // The search restarts from the inlet wall temperature with the condensation share
                // taken out of alpha.
                if (next == tw || next == twPrev) {
                    next = f;
                    alpha = alphaI;
                    tb = t - 0.2;
                }
            }
            twPrev = tw;
            taPrev = ta;
            tw = next;
            // Agreement to two decimals is enough: 53.004 and 52.996 both count as 53.00.
            if (RoundTo(ta, 100.0) == RoundTo(t, 100.0)) {
                converged = true;
                break;
            }
        }
        // Reached after the last pass or after a non-finite balance. The record is then partly
        // changed, with m_dAlphaKond from the failed search.
        if (!converged) throw CRechenAbbruch(1);

        m_dK.SetValue(ks);
        // The chain reads the segment's k just stored. Its cooling number goes into the sum; the
        // temperatures of the segment are overwritten after the march.
        CalcAbkuehlzahl(u, dx, massFlow);
        CalcMittlereTemperatur(tu, ta);
        CalcAustrittsTemperatur(tu, ta);
        // Only the first segment whose outlet wall is below 0 degC counts, and its start is
        // recorded, so the limit is resolved to one segment length.
        if (g < 0.0 && !limitRecorded) {
            m_dGrenzLaenge.SetValue(position);
            limitRecorded = true;
        }
        kSum += m_dAbkuehlzahl.GetValue();
        position += dx;
        // The outlet of this segment is the inlet of the next; mw is carried on in the same way.
        t = tb;
    }

    m_dMassenstromRest = mw;
    m_dTo.SetValue(tb);
    // The sum has to stand before the mean temperature is taken over the whole section from its
    // real inlet te, and the density then uses that mean. m_dK keeps the value of the last
    // segment.
    m_dAbkuehlzahl.SetValue(kSum);
    CalcMittlereTemperatur(tu, te);
    CalcDensity(m_dTm.GetValue());
    CalcVelocity(massFlow, area);
}

void CRechnen::SetBetriebsfallText(int flags) {
    m_nBetriebsfall = flags;
    // Read from the state at this moment, so the condensing or dry state must be settled before
    // the text is set.
    const bool kondensation = m_nZustand == kZustandKondensierend;
    bool nebenluft = false;
    if ((flags & 8) != 0) {
        const IAufBauEWerte* structure = AktiveAufBauE();
        // The flag alone is not enough: the active structure must exist and report secondary air
        // as well.
        nebenluft = structure && structure->HatNebenluft();
    }
    unsigned caseId = 141;              // "Wrz. aus"
    // Bit 1 wins when both case bits are set.
    if ((flags & 1) != 0) caseId = 139;  // "VL/Einstellwert"
    else if ((flags & 2) != 0) caseId = 140;  // "TL"

    // Every walk labels every state: the few texts are composed once per table.
    struct Texte {
        unsigned generation = ~0u;
        std::array<std::string, 12> text;
        std::array<bool, 12> fertig{};
    };
    // Held per thread and dropped as a whole when the string table's generation changes, so no
    // text of an earlier table is shown.
    thread_local Texte texte;
    if (texte.generation != StringTableGeneration()) {
        texte = Texte{};
        texte.generation = StringTableGeneration();
    }
    // Three cases with four combinations each fill the 12 slots. Part load with condensation and
    // without secondary air is 1 * 4 + 2 + 0 = 6.
    const std::size_t index = (caseId - 139) * 4 + (kondensation ? 2 : 0) + (nebenluft ? 1 : 0);
    if (!texte.fertig[index]) {
        std::string partA;
        if (kondensation) partA = ", " + LoadString(137);  // "mit Kondensation"
        std::string partB;
        if (nebenluft) partB = ", " + LoadString(138);  // "NL aktiv"
        texte.text[index] = " (" + LoadString(caseId) + partA + partB + ")";
        texte.fertig[index] = true;
    }
    m_strBetriebsfall = texte.text[index];
}

bool CRechnen::IsEndlich() const {
    // Only what is listed here is examined; m_dKWand and the heat contents, for instance, may be
    // non-finite without failing the test.
    for (const CZustandsWert* item : {&m_dTe, &m_dTm, &m_dTo, &m_dTiob, &m_dK, &m_dAbkuehlzahl, &m_dRho, &m_dW, &m_dAlphaI,
                                 &m_dR, &m_dPR, &m_dPRges, &m_dPH, &m_dPG, &m_dRWand})
        if (!std::isfinite(item->GetValue())) return false;
    return std::isfinite(m_dPz) && std::isfinite(m_dPze);
}

bool CRechnen::IsEndlich(const std::vector<std::unique_ptr<CRechnen>>& set0,
                         const std::vector<std::unique_ptr<CRechnen>>& set1, int step) {
    const auto record = [](const std::vector<std::unique_ptr<CRechnen>>& list, int s) {
        return static_cast<std::size_t>(s) < list.size() ? list[static_cast<std::size_t>(s)].get() : nullptr;
    };
    // The accessor gives null past the end of a list, so a shorter list simply contributes
    // nothing. With a step given, the loop ends after that one step.
    for (int s = std::max(step, 0);; ++s) {
        const CRechnen* a = record(set1, s);
        const CRechnen* b = record(set0, s);
        if (!a && !b) return true;
        if ((a && !a->IsEndlich()) || (b && !b->IsEndlich())) return false;
        if (step >= 0) return true;
    }
}

// Differs from plain assignment: the air side is taken over by value, some members are left out,
// and m_bDinKorrektur of the target stays as it was.
CRechnen& CRechnen::CopyFrom(const CRechnen& o) {
    CStoff::CopyFrom(o);
    for (auto [mine, theirs] : {std::pair{&m_dK, &o.m_dK}, {&m_dKWand, &o.m_dKWand},
                                {&m_dAbkuehlzahl, &o.m_dAbkuehlzahl}, {&m_dTm, &o.m_dTm}, {&m_dTo, &o.m_dTo},
                                {&m_dTe, &o.m_dTe}, {&m_dTiob, &o.m_dTiob}, {&m_dPR, &o.m_dPR},
                                {&m_dPRges, &o.m_dPRges}, {&m_dPH, &o.m_dPH}, {&m_dPG, &o.m_dPG},
                                {&m_dP13, &o.m_dP13}, {&m_dP23, &o.m_dP23}, {&m_dZeta23, &o.m_dZeta23},
                                {&m_dZeta13, &o.m_dZeta13}, {&m_dTx, &o.m_dTx}, {&m_dTiwX, &o.m_dTiwX},
                                {&m_dRWand, &o.m_dRWand}, {&m_dTiwEin, &o.m_dTiwEin}, {&m_dTiwAus, &o.m_dTiwAus},
                                {&m_dQEin, &o.m_dQEin}, {&m_dQAus, &o.m_dQAus}, {&m_dQMittel, &o.m_dQMittel}})
        mine->CopyFrom(*theirs);
    for (std::size_t j = 0; j < 5; ++j) {
        m_dTSchichtMittel[j].CopyFrom(o.m_dTSchichtMittel[j]);
        m_dTSchichtEin[j].CopyFrom(o.m_dTSchichtEin[j]);
        m_dTSchichtAus[j].CopyFrom(o.m_dTSchichtAus[j]);
    }

    m_dMassenstromNenn = o.m_dMassenstromNenn;
    m_dMassenstrom = o.m_dMassenstrom;
    m_dCO2Ist = o.m_dCO2Ist;
    m_dTgIst = o.m_dTgIst;
    m_dPwIst = o.m_dPwIst;
    m_dPwLuft = o.m_dPwLuft;
    m_dCO2 = o.m_dCO2;
    m_dTg = o.m_dTg;
    m_dPw = o.m_dPw;
    m_nWrzWert = o.m_nWrzWert;
    m_dC0 = o.m_dC0;
    m_dC1 = o.m_dC1;
    m_dC2 = o.m_dC2;
    m_dC3 = o.m_dC3;
    m_dPze = o.m_dPze;
    m_dPz = o.m_dPz;
    m_dPzWert = o.m_dPzWert;
    m_dAlphaKond = o.m_dAlphaKond;
    m_dMassenstromRest = o.m_dMassenstromRest;
    m_strBetriebsfall = o.m_strBetriebsfall;
    m_dGross = o.m_dGross;
    m_bSchrittFlag = o.m_bSchrittFlag;

    // The air side by value only; the eight added air items and the step counter are not copied.
    for (auto [mine, theirs] :
         {std::pair{&m_dKLuft, &o.m_dKLuft}, {&m_dAbkuehlzahlLuft, &o.m_dAbkuehlzahlLuft},
          {&m_dTmLuft, &o.m_dTmLuft}, {&m_dToLuft, &o.m_dToLuft}, {&m_dTeLuft, &o.m_dTeLuft},
          {&m_dWaermeVerhaeltnis, &o.m_dWaermeVerhaeltnis}, {&m_dLuftWert, &o.m_dLuftWert},
          {&m_dZeta23Luft, &o.m_dZeta23Luft}, {&m_dZeta13Luft, &o.m_dZeta13Luft}, {&m_dPHLuft, &o.m_dPHLuft},
          {&m_dPGLuft, &o.m_dPGLuft}, {&m_dP13Luft, &o.m_dP13Luft}, {&m_dP23Luft, &o.m_dP23Luft},
          {&m_dPRLuft, &o.m_dPRLuft}, {&m_dPRgesLuft, &o.m_dPRgesLuft}})
        mine->SetValue(theirs->GetValue());
    m_dMassenstromLuft = o.m_dMassenstromLuft;
    return *this;
}

// The order of the calls is the file format. Writing uses the current version and so stores every
// block; reading skips what the file's version did not have yet, and those members keep their
// values. A version 20 file, for example, has the nominal mass flow but none of the blocks from 34
// on. m_dAlphaKond, m_dMassenstromRest, m_dGross and m_nSchrittErledigt are not stored.
void CRechnen::Serialize(archive::CArchive& ar) {
    const bool storing = ar.IsStoring();
    const int v = storing ? kCurrentFileVersion : FileVersion();

    for (CZustandsWert* item : {&m_dK, &m_dAbkuehlzahl, &m_dTm, &m_dTo, &m_dPR, &m_dPRges, &m_dPH, &m_dPG})
        item->Serialize(ar);
    if (v >= 2) m_dTiob.Serialize(ar);
    serializeValue(ar, m_strBetriebsfall);

    if (v >= 5) {
        m_dKWand.Serialize(ar);
        // The mass flow has two slots; on reading the second one stands.
        serializeValue(ar, m_dMassenstrom);
        serializeValue(ar, m_dMassenstrom);
        serializeValue(ar, m_dCO2Ist);
        serializeValue(ar, m_dTgIst);
        serializeValue(ar, m_dPwIst);
        serializeValue(ar, m_dPwLuft);
        serializeValue(ar, m_nWrzWert);
        serializeValue(ar, m_dPze);
        serializeValue(ar, m_dPz);
        serializeValue(ar, m_dPzWert);
        if (v >= 12) {
            serializeValue(ar, m_dMassenstromNenn);
            serializeValue(ar, m_dCO2);
            serializeValue(ar, m_dTg);
            serializeValue(ar, m_dPw);
        }
        m_dP13.Serialize(ar);
        m_dP23.Serialize(ar);
        // A later addition inside an older block: its place in the sequence is fixed here, not at
        // the end.
        if (v >= 117) {
            m_dZeta23.Serialize(ar);
            m_dZeta13.Serialize(ar);
        }
        if (v >= 12) m_dTe.Serialize(ar);
    }
    if (v >= 34) {
        m_dTiwEin.Serialize(ar);
        m_dTiwAus.Serialize(ar);
        for (std::size_t j = 0; j < 5; ++j) {
            m_dTSchichtMittel[j].Serialize(ar);
            m_dTSchichtEin[j].Serialize(ar);
            m_dTSchichtAus[j].Serialize(ar);
        }
    }
    if (v >= 53) {
        m_dTx.Serialize(ar);
        m_dTiwX.Serialize(ar);
    }
    if (v >= 61) {
        serializeValue(ar, m_dC0);
        serializeValue(ar, m_dC1);
        serializeValue(ar, m_dC2);
        serializeValue(ar, m_dC3);
    }
    if (v >= 64) m_dRWand.Serialize(ar);
    if (v >= 79) {
        for (CZustandsWert* item : {&m_dKLuft, &m_dAbkuehlzahlLuft, &m_dTmLuft, &m_dToLuft, &m_dTeLuft,
                               &m_dWaermeVerhaeltnis, &m_dLuftWert, &m_dZeta23Luft, &m_dZeta13Luft, &m_dPHLuft,
                               &m_dPGLuft, &m_dP13Luft, &m_dP23Luft, &m_dPRLuft, &m_dPRgesLuft})
            item->Serialize(ar);
        serializeValue(ar, m_dMassenstromLuft);
    }
    if (v >= 80) serializeValue(ar, m_bSchrittFlag);
    if (v >= 84) {
        m_dQEin.Serialize(ar);
        m_dQAus.Serialize(ar);
        m_dQMittel.Serialize(ar);
    }
    if (v >= 115) {
        // Items 2 to 7 are stored ahead of 0 and 1; the loop and the two calls must keep this
        // order for existing files.
        for (std::size_t j = 2; j < 8; ++j) m_dLuftZusatz[j].Serialize(ar);
        m_dLuftZusatz[0].Serialize(ar);
        m_dLuftZusatz[1].Serialize(ar);
    }
    // The gas properties come last, after all values of this class, in both directions.
    CStoff::Serialize(ar);
}

}  // namespace kestrel
