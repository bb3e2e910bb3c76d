// Operating values of the heat generator: the rules by fuel and load, the
// mass flows, the open fireplace, the part-load and set-value columns, the
// proposals and edit reactions, unit groups, current limits and validation.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/waerme/Waerme.h"
#include "components/heat/waerme/WaermeRegeln.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <cmath>

namespace kestrel {
namespace {

// Air pressure of the norm state that a norm volume flow refers to (Pa).
constexpr double kNormdruck = 101320.0;
// The outlet area and gas density taken while the heat generator has neither.
constexpr double kStutzenFlaecheErsatz = 0.0314;
constexpr double kDichteErsatz = 0.9167;
// Bounds both iterations over the heat output; if the output still moves after the last round, the
// values of that round are taken.
constexpr int kRundenMax = 26;

// Warnings of the validation.
constexpr unsigned kWarnungWirkungsgrad = 27;
constexpr unsigned kWarnungCO2 = 30;
constexpr unsigned kWarnungFoerderdruck = 35;

// A negative zustand leaves the state of the item as it was, so a rule can change the value alone.
void apply(CWDouble& item, const RegelWert& r) {
    item.SetValue(r.wert);
    if (r.zustand >= 0) item.SetState(r.zustand);
}

// The preset state keeps the item open to later proposals; a value in the user state is passed
// over by most of the recomputations below.
void setComputed(CWDouble& item, double value) {
    item.SetValue(value);
    item.SetState(kStatePreset);
}

// The iteration over the heat output ends when it no longer moves by a hundredth.
bool qnSteht(double qn, double before) {
    // The difference is taken in hundredths and cut to whole numbers: 20.000 to 20.009 gives 0.9,
    // cut to 0, and ends the iteration, while 20.000 to 20.020 gives 2 and goes on. A NaN or
    // infinite difference ends it too, since further rounds could not settle.
    const double d = 100.0 * qn - 100.0 * before;
    return !std::isfinite(d) || std::trunc(d) == 0.0;
}

}  // namespace

// A column holds references to the members, so writing through it changes the appliance itself,
// and the address of a column entry can be compared with an edited item. The last flag tells part
// load from full load.
CWaerme::Spalte CWaerme::vl() {
    return {m_dQnVL, m_dQfVL, m_dEtaVL, m_dCO2VL, m_dMVL, m_dPwVL, m_dPwoVL, m_dVolVL, m_dTwVL, false};
}

CWaerme::Spalte CWaerme::tl() {
    return {m_dQnTL, m_dQfTL, m_dEtaTL, m_dCO2TL, m_dMTL, m_dPwTL, m_dPwoTL, m_dVolTL, m_dTwTL, true};
}

// A rule may write the item unless the user entered it; with a standard boiler it may replace even
// a user entry.
bool CWaerme::vorschlag(const CWerte& item) const {
    return item.GetState() != kStateUser || m_StandardKessel.GetValue() != 0;
}

// With multiple occupancy the draught comes from the characteristic curve and q plays no part;
// otherwise the rule for the fuel group decides by q and teillastVorschlag has no effect. The
// curve path always leaves the item preset, the rule path only if the rule returns a state.
void CWaerme::setFoerderdruck(CWDouble& pw, double q, bool teillastVorschlag) {
    if (IsMehrfachbelegung()) {
        setComputed(pw, m_Kennlinie.CalcByType(teillastVorschlag ? KennlinienArt::kFoerderdruckTeillast
                                                                 : KennlinienArt::kFoerderdruckVollast));
        return;
    }
    apply(pw, RegelFoerderdruck(Brennstoff().GRUPPE, q));
}

void CWaerme::kennlinieSetzen(int kind, double value) { m_Kennlinie.SelectSets(kind, value); }

// --- Mass flows ---------------------------------------------------------------------

double CWaerme::CalcMassenstrom(double qf, double co2) const {
    if (co2 == 0.0) return 0.0;  // no flue gas without a CO2 content to refer to
    const BrennstoffZeile& fuel = Brennstoff();
    // The flow per unit of heat input falls as CO2 rises, because less excess air is carried
    // along. With assumed values FM1 = 4, FM2 = 0.05, co2 = 10 and qf = 20 the factor is 0.45 and
    // the flow 0.45 * 20 / 1000 = 0.009.
    return RoundTo((fuel.FM1 / co2 + fuel.FM2) * qf / 1000.0, 100000.0);
}

// Inverse of CalcMassenstrom: with the same factor of 0.45, a flow of 0.009 leads back to 20. Both
// directions round, so a round trip is only approximately exact. A zero CO2 content or a zero
// factor gives 0 instead of a division by zero.
double CWaerme::CalcFeuerungsleistung(double m, double co2) const {
    const BrennstoffZeile& fuel = Brennstoff();
    const double factor = co2 == 0.0 ? 0.0 : fuel.FM1 / co2 + fuel.FM2;
    if (factor == 0.0) return 0.0;
    return RoundTo(m / factor * 1000.0, 100.0);
}

double CWaerme::CalcMassenstromAusVolumen(double volume, double co2, double tw) const {
    double p = kNormdruck;
    // An operating volume is first brought to the norm temperature by the ratio of absolute
    // temperatures; at 273.15 °C it halves. The current air pressure replaces the norm pressure
    // only if the structure and its base data are present, so both pointers are checked.
    if (m_nVolumenEingabe == VolumenEingabe::kBetriebsvolumen) {
        volume = volume * kKelvinOffset / CelsiusToKelvin(tw);
        const IAufBauEWerte* s = Struktur();
        const CGrunddaten* g = s ? s->GetGrunddaten() : nullptr;
        if (g) p = g->GetPlAktuell();
    }
    // Unlike CalcMassenstrom, this accepts a CO2 content of 0, as the bracket then becomes 1. A
    // norm volume flow of 100 without CO2 gives 101320 * 100 / 983340 / 288, about 0.03578.
    const double m = p * volume / 983340.0 / ((Brennstoff().FR_OK * co2 + 1.0) * 288.0);
    return RoundTo(m, 100000.0);
}

double CWaerme::CalcFeuerraumMassenstrom() {
    const double b = m_dFeuBr.GetValue();
    const double h = m_dFeuH.GetValue();
    const double area = b * h;
    // Storing the area is a needed side effect: CalcLuftverhaeltnis reads it for the open
    // fireplace, so this method has to run before it.
    m_dFeuFlaeche.SetValue(area);
    // An opening narrower than it is high takes the factor 0.6, a wide or square one 0.5. For 0.6
    // by 0.9 the result is 0.54 * 0.6 / 3.6 = 0.09, for 0.9 by 0.6 it is 0.075.
    return b < h ? area * 0.6 / 3.6 : area * 0.5 / 3.6;
}

void CWaerme::CalcLuftverhaeltnis() {
    const double m = m_dMVL.GetValue();
    // Without a mass flow the previous ratio stays, which also avoids the division by zero.
    if (m == 0.0) return;
    const BrennstoffZeile& fuel = Brennstoff();
    // This value stands when the appliance is no open fireplace and the fuel is outside groups 1
    // and 2 or has no heating value.
    double ratio = 0.9;
    if (GetArtWrz() == ArtWrz::kOffenerKamin)
        ratio = m_dFeuFlaeche.GetValue() * 360.0 * 1.2 / 3600.0 / m;
    else if ((fuel.GRUPPE == 1 || fuel.GRUPPE == 2) && fuel.HU > 0.0)
        ratio = m_dQfVL.GetValue() / fuel.HU * 12.5 * 1.2 / 3600.0 / m;
    // Only the value is written. Callers have to check for a user entry first, or set the state
    // afterwards as SetDefaultValue does. For a fireplace opening of 0.54 and a flow of 0.075 the
    // ratio is 0.0648 / 0.075, rounded to 0.86.
    m_dLuftVerhaeltnis.SetValue(RoundTo(ratio, 100.0));
}

// The loss is 1.5 times the dynamic pressure m² / (2 * area² * rho). Passing 0 for m means the
// full-load mass flow.
double CWaerme::CalcStutzenverlust(double m) const {
    double area = m_dStutzenFlaeche.GetValue();
    if (area == 0.0) area = kStutzenFlaecheErsatz;
    double rho = 0.0;
    // The density comes from the first calculation step; before a calculation the list may be
    // empty or its first entry null, and then the substitute density applies.
    if (!m_Schritte[0].empty() && m_Schritte[0].front()) rho = m_Schritte[0].front()->m_dRho.GetValue();
    if (rho == 0.0) rho = kDichteErsatz;
    if (m == 0.0) m = m_dMVL.GetValue();
    return m * m / area / area / rho * 1.5 * 0.5;
}

double CWaerme::CalcCO2BeiMassenstrom(int load) const {
    if (m_nInBetrieb == 0) return 0.0;
    // Load 1 refers to the set-value column here, any other load to the part-load column. In
    // CalcNennleistungAusMassenstrom load 1 means full load instead.
    const double mRef = load == 1 ? m_dME.GetValue() : m_dMTL.GetValue();
    const double co2Ref = load == 1 ? m_dCO2E.GetValue() : m_dCO2TL.GetValue();
    const BrennstoffZeile& fuel = Brennstoff();
    const int row = m_Brennstoff.GetValue();
    // Only fuel rows 1 to 9, or an m_Art above 1, have their CO2 content follow the mass flow; the
    // others keep the reference value.
    if (!((row >= 1 && row <= 9) || m_Art.GetValue() > 1)) return co2Ref;
    if (mRef <= 0.0 || co2Ref == 0.0 || fuel.FM1 == 0.0) return co2Ref;
    // Follows from CalcMassenstrom at unchanged heat input: FM1 / co2 + FM2 has to grow by the
    // factor x, and this is solved for co2. For x = 1 the reference comes back. With assumed
    // values FM1 = 4, FM2 = 0.05, co2Ref = 10 and x = 2 the result is 1 / (0.0125 + 0.2), about
    // 4.71.
    const double x = m_dMAktuell.GetValue() / mRef;
    return 1.0 / (fuel.FM2 * (x - 1.0) / fuel.FM1 + x / co2Ref);
}

double CWaerme::CalcVerbrennungsluftFlaeche() {
    const double dha = m_dDHA.GetValue();
    double area = 0.0;
    switch (m_LuftAnschluss.GetValue()) {
        // The air flows in the ring between the air pipe and the flue pipe, whose dimensions grow
        // by 0.002 for its wall. A round pipe of 0.13 in an air pipe of 0.2 leaves kPi / 4 * (0.04
        // - 0.017424), about 0.0177.
        case 1: {
            double outer = 0.0, umfang = 0.0, dh = 0.0;
            CalcQuerschnitt(m_dDHW.GetValue() + 0.002, m_dL1.GetValue() + 0.002, m_dL2.GetValue() + 0.002,
                            m_QForm.GetValue(), outer, umfang, dh);
            area = kPi / 4.0 * dha * dha - outer;
            break;
        }
        // Here the air pipe runs separately, so its full circle counts. For other kinds of
        // connection an area of 0 is stored.
        case 2: area = kPi / 4.0 * dha * dha; break;
        default: break;
    }
    m_dLuftFlaeche.SetValue(area);
    return area;
}

void CWaerme::berechneStutzen() {
    // The side of a square is its first dimension; the diameter receives the hydraulic diameter.
    double area = m_dStutzenFlaeche.GetValue();
    // The results start from the present values, so whatever CalcQuerschnitt does not write is
    // stored back unchanged.
    double umfang = m_dStutzenUmfang.GetValue();
    double dh = m_dDHW.GetValue();
    CalcQuerschnitt(m_dDHW.GetValue(), m_dL1.GetValue(), m_dL2.GetValue(), m_QForm.GetValue(), area, umfang, dh);
    m_dStutzenFlaeche.SetValue(area);
    m_dStutzenUmfang.SetValue(umfang);
    m_dDHW.SetValue(dh);
}

// --- Recompute from fuel and entries ---------------------------------------------

void CWaerme::brennstoffWerteSpalte(Spalte c, bool vollast) {
    // The order matters: efficiency, then heat input from it, then CO2, then the mass flow that
    // needs both, and the draught last. The caller has to make sure that the heat output of the
    // column is not zero.
    const BrennstoffZeile& fuel = Brennstoff();
    const int gruppe = fuel.GRUPPE;
    const double qn = c.qn.GetValue();
    if (vorschlag(c.eta)) apply(c.eta, RegelWirkungsgrad(gruppe, qn));
    // Either the heat input follows from the efficiency or the reverse. An output of 18 at 90 %
    // gives an input of 20; only when input entry is active and a non-zero user value of 20 is
    // present does the efficiency follow from it as 90 %.
    if (m_nFeuerungEingabe == 0 || c.qf.GetValue() == 0.0 || c.qf.GetState() != kStateUser) {
        if (c.eta.GetValue() != 0.0) c.qf.SetValue(qn * 100.0 / c.eta.GetValue());
    } else {
        c.eta.SetValue(qn / c.qf.GetValue() * 100.0);
    }
    if (vorschlag(c.co2)) apply(c.co2, RegelCO2(gruppe, qn, fuel));
    if (vorschlag(c.m)) setComputed(c.m, CalcMassenstrom(c.qf.GetValue(), c.co2.GetValue()));

    const bool mehrfach = IsMehrfachbelegung();
    const bool kurve = m_KennlinienEingabe.GetValue() != 0;
    // An overpressure entry blocks the draught proposal. With multiple occupancy and entered
    // curves, the full-load draught is kept as well.
    bool draught = vorschlag(c.pw) && m_nUeberdruckEingabe == 0;
    if (vollast && mehrfach && kurve) draught = false;
    if (draught) {
        setFoerderdruck(c.pw, qn, false);
        // Pwo carries the same pressure with the opposite sign. Code that writes one of the pair
        // has to write the other too.
        c.pwo.SetValue(-c.pw.GetValue());
    }
    if (!vollast) return;
    if (mehrfach && c.tw.GetState() != kStateUser && !kurve)
        setComputed(c.tw, m_Kennlinie.CalcByType(KennlinienArt::kAbgastempVollast));
    // Comes last because the ratio reads the mass flow and heat input that were set above.
    if (m_dLuftVerhaeltnis.GetState() != kStateUser) CalcLuftverhaeltnis();
}

void CWaerme::CalcBrennstoffWerte() {
    // The separate mass-flow calculation holds its own copy of the heating value, so it is
    // refreshed before any of the early returns.
    m_CalcMassenstrom.m_dHeizwert.SetValue(Brennstoff().HU);

    // With a volume entry only the mass flows are derived; efficiency, CO2 and draught stay as
    // they are. A part-load volume of 0 counts as not given.
    if (m_nVolumenEingabe != VolumenEingabe::kLeistung) {
        if (m_dMVL.GetState() != kStateUser)
            setComputed(m_dMVL, CalcMassenstromAusVolumen(m_dVolVL.GetValue(), m_dCO2VL.GetValue(), m_dTwVL.GetValue()));
        if (m_dVolTL.GetValue() != 0.0 && m_dMTL.GetState() != kStateUser)
            setComputed(m_dMTL, CalcMassenstromAusVolumen(m_dVolTL.GetValue(), m_dCO2TL.GetValue(), m_dTwTL.GetValue()));
        return;
    }

    if (GetArtWrz() == ArtWrz::kOffenerKamin) {
        // Called even if the user entered the mass flow, because it also stores the opening area
        // that the air ratio needs.
        const double m = CalcFeuerraumMassenstrom();
        if (m_dMVL.GetState() != kStateUser) setComputed(m_dMVL, m);
        // The 0 makes the loss use m_dMVL, so the mass flow has to be set before this line.
        if (m_dPwVL.GetState() != kStateUser) setComputed(m_dPwVL, CalcStutzenverlust(0.0));
        if (m_dCO2VL.GetState() != kStateUser) setComputed(m_dCO2VL, 1.0);
        if (m_dTwVL.GetValue() == 0.0) setComputed(m_dTwVL, 80.0);
        if (m_dLuftVerhaeltnis.GetState() != kStateUser) CalcLuftverhaeltnis();
        return;
    }

    // Without a full-load output there is nothing to derive from, and the part-load column is left
    // alone too.
    if (m_dQnVL.GetValue() == 0.0) return;
    brennstoffWerteSpalte(vl(), true);
    if (m_dQnTL.GetValue() != 0.0) brennstoffWerteSpalte(tl(), false);
}

void CWaerme::neuBerechnen() {
    // The set-value column is interpolated from the other two columns, so these have to be current
    // first.
    CalcBrennstoffWerte();
    InterpoliereEinstellwerte();
}

// --- Heat output from an entered mass flow ---------------------------------------

void CWaerme::CalcNennleistungAusMassenstrom(int load) {
    // The output depends on efficiency and CO2, and both depend on the output through the fuel
    // rules. The loop therefore repeats input, output and rules until the output rests.
    Spalte c = load == 1 ? vl() : tl();
    const BrennstoffZeile& fuel = Brennstoff();
    const int gruppe = fuel.GRUPPE;
    const double m = c.m.GetValue();
    double eta = c.eta.GetValue() / 100.0;
    double co2 = c.co2.GetValue();
    double qn = c.qn.GetValue();
    double qf = c.qf.GetValue();
    for (int round = 0; round < kRundenMax; ++round) {
        const double before = qn;
        qf = CalcFeuerungsleistung(m, co2);
        qn = qf * eta;
        // Efficiency and CO2 entered by the user stay fixed and only proposed ones follow the
        // output. If both are entered, the second round repeats the result of the first and the
        // loop ends.
        if (c.eta.GetState() != kStateUser) {
            const RegelWert r = RegelWirkungsgrad(gruppe, qn);
            eta = r.wert / 100.0;
            if (r.zustand >= 0) c.eta.SetState(r.zustand);
        }
        if (c.co2.GetState() != kStateUser) {
            const RegelWert r = RegelCO2(gruppe, qn, fuel);
            co2 = r.wert;
            if (r.zustand >= 0) c.co2.SetState(r.zustand);
        }
        if (qnSteht(qn, before)) break;
    }
    c.qf.SetValue(qf);
    c.qn.SetValue(qn);
    // eta is a fraction here, so four decimals make two decimals of the percentage: 0.91237
    // becomes 0.9124 and is stored as 91.24.
    c.eta.SetValue(RoundTo(eta, 10000.0) * 100.0);
    c.co2.SetValue(co2);
    // The entered mass flow becomes preset again, so a later recomputation from fuel and output
    // may replace it.
    c.m.SetState(kStatePreset);
    // An entered draught survives unless a standard boiler is chosen; with an overpressure entry
    // the pressure pair is kept in any case.
    const bool keep = (c.pw.GetState() == kStateUser && m_StandardKessel.GetValue() == 0) || m_nUeberdruckEingabe != 0;
    if (!keep) {
        setFoerderdruck(c.pw, qn, false);
        c.pwo.SetValue(-c.pw.GetValue());
    }
}

// --- Part-load proposal --------------------------------------------------------------

void CWaerme::vorschlagPwTL() {
    setFoerderdruck(m_dPwTL, m_dQnTL.GetValue(), true);
    m_dPwoTL.SetValue(-m_dPwTL.GetValue());
    if (m_dPwTL.GetValue() > m_dPwVL.GetValue()) {
        // Part load never needs more draught than full load.
        m_dPwTL.SetValue(m_dPwVL.GetValue());
        // The user state keeps the limited value from being replaced by the next rule proposal,
        // unless a standard boiler is chosen. A proposal of 12 against a full-load draught of 10
        // ends as 10.
        m_dPwTL.SetState(kStateUser);
        m_dPwoTL.SetValue(-m_dPwVL.GetValue());
    }
    // The curve receives the value only after the limit has been applied, so curve and column
    // agree.
    if (IsMehrfachbelegung()) kennlinieSetzen(KennlinienArt::kFoerderdruckTeillast, m_dPwTL.GetValue());
}

void CWaerme::UpdateAbgaswerte() {
    // The proposal needs a complete full-load column and entry by output and CO2. Otherwise the
    // part-load column stays untouched.
    if (m_dMVL.GetValue() == 0.0 || m_dQnVL.GetValue() == 0.0 || m_dCO2VL.GetValue() == 0.0 ||
        m_dEtaVL.GetValue() == 0.0 || m_nVolumenEingabe != VolumenEingabe::kLeistung || m_nO2Eingabe != 0)
        return;
    const BrennstoffZeile& fuel = Brennstoff();
    const int gruppe = fuel.GRUPPE;
    // Part load is proposed at a third of the full-load mass flow; the output is then found by
    // iteration as in CalcNennleistungAusMassenstrom.
    const double m = m_dMVL.GetValue() / 3.0;
    double eta = m_dEtaVL.GetValue() / 100.0;
    double co2 = m_dCO2VL.GetValue();
    // This start value only serves the first comparison, because the first round computes the
    // output anew from the mass flow.
    double qn = m_dQnVL.GetValue() * 0.25;
    double qf = m_dQfTL.GetValue();
    for (int round = 0; round < kRundenMax; ++round) {
        const double before = qn;
        qf = CalcFeuerungsleistung(m, co2);
        qn = qf * eta;
        // Efficiency and CO2 follow the rules here even if the user had entered part-load values,
        // as the whole column is proposed anew.
        const RegelWert re = RegelWirkungsgrad(gruppe, qn);
        eta = re.wert / 100.0;
        if (re.zustand >= 0) m_dEtaTL.SetState(re.zustand);
        const RegelWert rc = RegelCO2(gruppe, qn, fuel);
        co2 = rc.wert;
        if (rc.zustand >= 0) m_dCO2TL.SetState(rc.zustand);
        if (qnSteht(qn, before)) break;
    }
    setComputed(m_dMTL, m);
    setComputed(m_dQfTL, qf);
    setComputed(m_dQnTL, qn);
    // The state of CO2, like that of the efficiency below, was already set by the rules in the
    // loop, so only the value is written.
    m_dCO2TL.SetValue(co2);
    // Two thirds of the full-load temperature: 150 gives 100.
    setComputed(m_dTwTL, m_dTwVL.GetValue() * 2.0 / 3.0);
    if (IsMehrfachbelegung()) kennlinieSetzen(KennlinienArt::kAbgastempTeillast, m_dTwTL.GetValue());
    m_dEtaTL.SetValue(eta * 100.0);
    // Has to come after the output is stored, because the draught rule reads m_dQnTL.
    vorschlagPwTL();
}

// --- Set-value column -------------------------------------------------------------

void CWaerme::InterpoliereEinstellwerte() {
    const double qnTL = m_dQnTL.GetValue();
    const double qnVL = m_dQnVL.GetValue();
    const double qnE = m_dQnE.GetValue();
    // Linear between part load and full load: with outputs 10 and 20, a set value of 15 and
    // temperatures 100 and 150, the result is 125. Equal outputs would divide by zero, so the
    // part-load value is taken. A set value outside the two outputs is extrapolated, not limited.
    auto between = [&](CWDouble& e, const CWDouble& a, const CWDouble& b) {
        if (qnTL == qnVL)
            e.SetValue(a.GetValue());
        else
            e.SetValue(a.GetValue() + (qnE - qnTL) * (b.GetValue() - a.GetValue()) / (qnVL - qnTL));
    };
    between(m_dQfE, m_dQfTL, m_dQfVL);
    between(m_dEtaE, m_dEtaTL, m_dEtaVL);
    between(m_dVolE, m_dVolTL, m_dVolVL);
    between(m_dO2E, m_dO2TL, m_dO2VL);
    between(m_dME, m_dMTL, m_dMVL);
    between(m_dCO2E, m_dCO2TL, m_dCO2VL);
    between(m_dTwE, m_dTwTL, m_dTwVL);
    between(m_dPwE, m_dPwTL, m_dPwVL);
    between(m_dPwoE, m_dPwoTL, m_dPwoVL);
    // The curves are fed from the columns just interpolated. With an overpressure entry the curve
    // gets a draught of 0.
    if (IsMehrfachbelegung()) {
        kennlinieSetzen(KennlinienArt::kAbgastempEinstellwert, m_dTwE.GetValue());
        kennlinieSetzen(KennlinienArt::kFoerderdruckEinstellwert,
                        m_nUeberdruckEingabe != 0 ? 0.0 : m_dPwE.GetValue());
    }
}

// --- Proposal of one value (F3) ------------------------------------------------------

void CWaerme::SetDefaultValue(CWerte& item) {
    const BrennstoffZeile& fuel = Brennstoff();
    const int gruppe = fuel.GRUPPE;
    bool recompute = false;
    // The item is recognised by its address, so at most one of the two columns reacts.
    for (Spalte c : {vl(), tl()}) {
        const double qn = c.qn.GetValue();
        if (&item == &c.eta) {
            if (qn != 0.0) apply(c.eta, RegelWirkungsgrad(gruppe, qn));
            recompute = true;
        } else if (&item == &c.qf) {
            if (qn != 0.0) {
                apply(c.eta, RegelWirkungsgrad(gruppe, qn));
                if (c.eta.GetValue() != 0.0) c.qf.SetValue(qn * 100.0 / c.eta.GetValue());
                // Preset makes the following recomputation derive the heat input from the
                // efficiency instead of treating it as an entry.
                c.qf.SetState(kStatePreset);
            }
            recompute = true;
        } else if (&item == &c.co2) {
            if (qn != 0.0) apply(c.co2, RegelCO2(gruppe, qn, fuel));
            recompute = true;
        } else if (&item == &c.m) {
            const bool volumen = m_nVolumenEingabe != VolumenEingabe::kLeistung;
            // Without CO2 a flow can be proposed only for full load with a volume entry; part load
            // always needs a CO2 content.
            if (c.co2.GetValue() != 0.0 || (!c.teillast && volumen)) {
                setComputed(c.m, volumen ? CalcMassenstromAusVolumen(c.vol.GetValue(), c.co2.GetValue(),
                                                                     c.tw.GetValue())
                                         : CalcMassenstrom(c.qf.GetValue(), c.co2.GetValue()));
            }
            recompute = true;
        }
    }
    if (&item == &m_dTwVL) {
        setComputed(m_dTwVL, m_Kennlinie.CalcByType(KennlinienArt::kAbgastempVollast));
    } else if (&item == &m_dTwTL) {
        setComputed(m_dTwTL, m_dTwVL.GetValue() * 2.0 / 3.0);
    } else if (&item == &m_dPwVL) {
        // An open fireplace without an output has nothing the draught rule could work from, so the
        // loss at the outlet is proposed instead.
        if (m_dQnVL.GetValue() == 0.0 && GetArtWrz() == ArtWrz::kOffenerKamin)
            setComputed(m_dPwVL, CalcStutzenverlust(0.0));
        else
            setFoerderdruck(m_dPwVL, m_dQnVL.GetValue(), false);
        m_dPwoVL.SetValue(-m_dPwVL.GetValue());
    } else if (&item == &m_dPwTL) {
        vorschlagPwTL();
    } else if (&item == &m_dQnTL) {
        UpdateAbgaswerte();
    } else if (&item == &m_dLuftVerhaeltnis) {
        CalcLuftverhaeltnis();
        m_dLuftVerhaeltnis.SetState(kStatePreset);
    }
    // Runs once after the loop, when the proposed value is in place, so that dependent values and
    // the set-value column follow.
    if (recompute) neuBerechnen();
}

// --- Reaction to an edited value -------------------------------------------------

int CWaerme::WertGeaendert(CWerte& item) {
    const std::vector<CWerte*> own = AlleWerte();
    // The result 0 means that the item does not belong to this appliance; an own item gives 1 even
    // if no reaction is needed.
    if (std::find(own.begin(), own.end(), &item) == own.end()) return 0;

    const bool mehrfach = IsMehrfachbelegung();
    const int art = GetArtWrz();
    // Entered draughts reach the curves only for a conventional appliance with multiple occupancy;
    // the full-load flue gas temperature needs only the multiple occupancy.
    const bool kurven = mehrfach && art == ArtWrz::kHerkoemmlich;
    auto nonZero = [](const CWDouble& v) { return v.GetValue() != 0.0; };

    if (&item == &m_dFeuBr || &item == &m_dFeuH) {
        CalcBrennstoffWerte();
    } else if (&item == &m_dQnVL) {
        neuBerechnen();
    } else if (&item == &m_dVolVL) {
        // An entered volume flow fixes what the appliance's data sheet gives.
        for (CWDouble* v : {&m_dCO2VL, &m_dCO2TL, &m_dPwVL, &m_dPwTL}) v->SetState(kStateUser);
        if (nonZero(m_dVolVL)) neuBerechnen();
    } else if (&item == &m_dEtaVL) {
        // A zero entry is not taken as a user value and starts no recomputation; most entries
        // below follow the same rule.
        if (nonZero(m_dEtaVL)) {
            m_CalcMassenstrom.m_dWirkungsgrad.SetValue(m_dEtaVL.GetValue());
            // Efficiency and heat input are marked as entered together. Which of them then
            // determines the other is decided by m_nFeuerungEingabe in brennstoffWerteSpalte.
            m_dQfVL.SetState(kStateUser);
            m_dEtaVL.SetState(kStateUser);
            neuBerechnen();
        }
    } else if (&item == &m_dQfVL) {
        if (nonZero(m_dQfVL)) {
            m_dQfVL.SetState(kStateUser);
            m_dEtaVL.SetState(kStateUser);
            neuBerechnen();
        }
    } else if (&item == &m_dCO2VL) {
        if (nonZero(m_dCO2VL)) {
            m_dCO2VL.SetState(kStateUser);
            neuBerechnen();
        }
    } else if (&item == &m_dMVL) {
        if (nonZero(m_dMVL)) {
            m_dMVL.SetState(kStateUser);
            // For a conventional standard boiler the output is found from the entered flow, which
            // also sets the flow back to preset. In other cases only the set-value column and the
            // air ratio follow.
            if (m_StandardKessel.GetValue() != 0 && art == ArtWrz::kHerkoemmlich) CalcNennleistungAusMassenstrom(1);
            InterpoliereEinstellwerte();
            if (m_dLuftVerhaeltnis.GetState() != kStateUser) CalcLuftverhaeltnis();
        }
    } else if (&item == &m_dTwVL) {
        if (mehrfach) {
            kennlinieSetzen(KennlinienArt::kAbgastempVollast, m_dTwVL.GetValue());
            m_dTwVL.SetState(kStateUser);
        } else if (m_nVolumenEingabe != VolumenEingabe::kLeistung) {
            // Without multiple occupancy the temperature matters to the mass flow only through a
            // volume entry, where an operating volume is converted with it.
            neuBerechnen();
        }
        m_CalcMassenstrom.m_dTAbgasKessel.SetValue(m_dTwVL.GetValue());
    } else if (&item == &m_dPwVL) {
        if (kurven) {
            if (nonZero(m_dQnVL)) {
                kennlinieSetzen(KennlinienArt::kFoerderdruckVollast, m_dPwVL.GetValue());
                m_dPwoVL.SetValue(-m_dPwVL.GetValue());
                m_dPwVL.SetState(kStateUser);
                m_dPwoVL.SetState(kStateUser);
                InterpoliereEinstellwerte();
            }
        } else if (nonZero(m_dQnVL) || art != ArtWrz::kHerkoemmlich) {
            // The state is set before interpolating, and the opposite sign is carried to m_dPwoVL
            // so that both rows of the set-value column stay consistent.
            m_dPwVL.SetState(kStateUser);
            m_dPwoVL.SetValue(-m_dPwVL.GetValue());
            InterpoliereEinstellwerte();
        }
    } else if (&item == &m_dPwoVL) {
        m_dPwoVL.SetState(kStateUser);
        m_dPwVL.SetValue(-m_dPwoVL.GetValue());
        m_dPwVL.SetState(kStateUser);
        // An overpressure needs no draught from the flue, so the curve receives 0 rather than the
        // negative draught.
        if (kurven) kennlinieSetzen(KennlinienArt::kFoerderdruckVollast, 0.0);
        InterpoliereEinstellwerte();
    } else if (&item == &m_dQnTL) {
        if (nonZero(m_dQnTL)) neuBerechnen();
    } else if (&item == &m_dEtaTL) {
        if (nonZero(m_dEtaTL)) {
            m_dEtaTL.SetState(kStateUser);
            neuBerechnen();
        }
    } else if (&item == &m_dQfTL) {
        if (nonZero(m_dQfTL)) {
            m_dQfTL.SetState(kStateUser);
            m_dEtaTL.SetState(kStateUser);
            neuBerechnen();
        }
    } else if (&item == &m_dCO2TL) {
        if (nonZero(m_dCO2TL)) {
            m_dCO2TL.SetState(kStateUser);
            neuBerechnen();
        }
    } else if (&item == &m_dMTL) {
        if (nonZero(m_dMTL)) {
            m_dMTL.SetState(kStateUser);
            if (m_StandardKessel.GetValue() != 0) CalcNennleistungAusMassenstrom(2);
            InterpoliereEinstellwerte();
        }
    } else if (&item == &m_dTwTL) {
        if (kurven) {
            kennlinieSetzen(KennlinienArt::kAbgastempTeillast, m_dTwTL.GetValue());
            m_dTwTL.SetState(kStateUser);
        } else {
            InterpoliereEinstellwerte();
        }
    } else if (&item == &m_dPwTL) {
        if (kurven || nonZero(m_dQnTL)) {
            m_dPwTL.SetState(kStateUser);
            m_dPwoTL.SetState(kStateUser);
            if (kurven) kennlinieSetzen(KennlinienArt::kFoerderdruckTeillast, m_dPwTL.GetValue());
            m_dPwoTL.SetValue(-m_dPwTL.GetValue());
            InterpoliereEinstellwerte();
        }
    } else if (&item == &m_dPwoTL) {
        m_dPwoTL.SetState(kStateUser);
        m_dPwTL.SetValue(-m_dPwoTL.GetValue());
        m_dPwTL.SetState(kStateUser);
        if (kurven) kennlinieSetzen(KennlinienArt::kFoerderdruckTeillast, 0.0);
        InterpoliereEinstellwerte();
    } else if (&item == &m_dO2VL || &item == &m_dO2TL || &item == &m_dQnE) {
        // These values feed only the set-value column, so the fuel rules need not run again.
        InterpoliereEinstellwerte();
    } else if (&item == &m_dDHW || &item == &m_dL1 || &item == &m_dL2) {
        // The outlet comes first, because the air area subtracts the flue pipe and reads the
        // diameter that may be rewritten here.
        berechneStutzen();
        CalcVerbrennungsluftFlaeche();
        // For the open fireplace the proposed draught depends on the outlet area through
        // CalcStutzenverlust.
        if (art == ArtWrz::kOffenerKamin) neuBerechnen();
    } else if (&item == &m_dDHA) {
        CalcVerbrennungsluftFlaeche();
    } else if (&item == &m_dLuftVerhaeltnis) {
        m_dLuftVerhaeltnis.SetState(kStateUser);
    }
    return 1;
}

// --- Unit groups --------------------------------------------------------------------

void CWaerme::OnUnitChanged(CWerte& item) {
    // Items of one group share a unit. A change to one is passed to the whole group and saved for
    // each item; an item in none of the groups has no effect here.
    struct Gruppe {
        std::vector<CWerte*> werte;
        // A pointer to member names the field of the limits that holds the unit of the group, so
        // one loop serves all groups.
        unsigned short WaermeGrenzen::*unit;
    };
    const Gruppe gruppen[] = {
        {{&m_dQnVL, &m_dQfVL, &m_dQnTL, &m_dQfTL, &m_dQnE, &m_dQfE}, &WaermeGrenzen::unitLeistung},
        {{&m_dMVL, &m_dMTL, &m_dME}, &WaermeGrenzen::unitMassenstrom},
        {{&m_dTwVL, &m_dTwTL, &m_dTwE}, &WaermeGrenzen::unitTemperatur},
        {{&m_dPwVL, &m_dPwoVL, &m_dPwTL, &m_dPwoTL, &m_dPwE, &m_dPwoE, &m_dMaxUnterdruckVL, &m_dMaxUnterdruckTL},
         &WaermeGrenzen::unitDruck},
        {{&m_dDHW, &m_dL1, &m_dL2, &m_dDHA}, &WaermeGrenzen::unitAbmessung},
        {{&m_dFeuBr, &m_dFeuH}, &WaermeGrenzen::unitFeueroeffnung},
    };
    for (const Gruppe& g : gruppen) {
        if (std::find(g.werte.begin(), g.werte.end(), &item) == g.werte.end()) continue;
        const unsigned short unit = item.GetUnit();
        for (CWerte* w : g.werte) {
            w->SetUnit(unit);
            SaveUnitSetting(*w);
        }
        SetGruppenEinheit(g.unit, unit);
        // No item is listed in two groups, so the search can end at the first match.
        return;
    }
}

// --- Current limits -------------------------------------------------------------------

void CWaerme::SetLimits() {
    // The basic limits are set first and then narrowed by the values of the other column. The
    // narrowing reads limits set further up through GetMin and GetMax, so the order has to stay.
    const WaermeGrenzen& g = LoadLimits();
    const BrennstoffZeile& fuel = Brennstoff();
    const int art = GetArtWrz();
    const bool ueberdruck = m_nUeberdruckEingabe != 0;

    m_dCO2VL.SetLimits(g.CO2min, fuel.CO2MAX);
    m_dPwVL.SetLimits(m_dPwVL.GetMin(), ueberdruck ? g.Pwumax : g.Pwmax);
    m_dMVL.SetLimits(g.Mmin, g.Mmax);
    if (art != ArtWrz::kOffenerKamin) {
        m_dVolVL.SetLimits(g.Volmin, g.Volmax);
        m_dQnVL.SetLimits(g.Qnmin, g.Qnmax);
        // An exhaust air system keeps its present lower temperature limit; the other appliances
        // get the one from the loaded limits.
        m_dTwVL.SetLimits(art == ArtWrz::kAbluftanlage ? m_dTwVL.GetMin() : g.Twmin, g.Twmax);
        m_dPwVL.SetLimits(g.Pwmin, g.Pwmax);
        m_dPwoVL.SetLimits(g.Pwumin, g.Pwumax);

        if (m_TeillastErlaubt.GetValue() != 0) {
            // A value of 0 counts as not entered, so the general limit applies in its place.
            auto orElse = [](double v, double fallback) { return v != 0.0 ? v : fallback; };
            if (m_nVolumenEingabe != VolumenEingabe::kLeistung) {
                m_dVolTL.SetLimits(m_dVolTL.GetMin(), orElse(m_dVolVL.GetValue(), g.Volmax));
                m_dVolVL.SetLimits(orElse(m_dVolTL.GetValue(), g.Volmin), m_dVolVL.GetMax());
            } else {
                // Part load and full load bound each other: outputs of 8 and 20 give part load an
                // upper limit of 20 and full load a lower limit of 8.
                m_dQnTL.SetLimits(m_dQnTL.GetMin(), orElse(m_dQnVL.GetValue(), g.Qnmax));
                m_dQnVL.SetLimits(orElse(m_dQnTL.GetValue(), g.Qnmin), m_dQnVL.GetMax());
            }
            m_dMTL.SetLimits(g.Mmin, g.Mmax);
            m_dTwTL.SetLimits(m_dTwTL.GetMin(), orElse(m_dTwVL.GetValue(), g.Twmax));
            m_dTwVL.SetLimits(orElse(m_dTwTL.GetValue(), g.Twmin), m_dTwVL.GetMax());
            const double pwVL = m_dPwVL.GetValue();
            const double pwTL = m_dPwTL.GetValue();
            const double pwoVL = m_dPwoVL.GetValue();
            const double pwoTL = m_dPwoTL.GetValue();
            // The part-load draught may reach the full-load draught but not exceed the general
            // maximum: with 12 at full load and a maximum of 50 the limit is 12. Without a
            // full-load value the upper limit of that item applies.
            m_dPwTL.SetLimits(m_dPwTL.GetMin(), pwVL != 0.0 ? std::min(g.Pwmax, pwVL) : m_dPwVL.GetMax());
            m_dPwVL.SetLimits(pwTL != 0.0 ? std::min(g.Pwmax, pwTL) : 0.0, m_dPwVL.GetMax());
            m_dPwoVL.SetLimits(pwoTL != 0.0 ? std::min(g.Pwumax, pwoTL) : 0.0, m_dPwoVL.GetMax());
            m_dPwoTL.SetLimits(m_dPwoTL.GetMin(), pwoVL != 0.0 && pwoVL < g.Pwumax ? pwoVL : g.Pwumax);
            // The set output has to lie between the outputs of the two columns, which is the range
            // the interpolation is meant for.
            if (m_EinstellwertAktiv.GetValue() != 0) m_dQnE.SetLimits(m_dQnTL.GetValue(), m_dQnVL.GetValue());
        }
    }
    // Around a concentric flue pipe the air pipe has to be at least 0.02 wider, so that a ring
    // remains; a separate pipe only needs a fixed minimum.
    if (m_LuftAnschluss.GetValue() == 1)
        m_dDHA.SetLimits(m_dDHW.GetValue() + 0.02, m_dDHA.GetMax());
    else if (m_LuftAnschluss.GetValue() == 2)
        m_dDHA.SetLimits(0.04, m_dDHA.GetMax());
}

// --- Validation -------------------------------------------------------------------------

int CWaerme::CheckWerte(std::string* text, std::vector<int>* failedIds) {
    // The limits depend on the present values of both columns and have to be renewed before the
    // items are checked against them.
    SetLimits();
    const int art = GetArtWrz();
    const bool volumen = m_nVolumenEingabe != VolumenEingabe::kLeistung;
    std::vector<CWerte*> items;
    if (art != ArtWrz::kHerkoemmlich) {
        items.insert(items.end(), {&m_dFeuBr, &m_dFeuH});
    } else {
        // Of two quantities that determine each other only the one chosen for entry is checked:
        // volume or output, and heat input or efficiency.
        items.push_back(volumen ? &m_dVolVL : &m_dQnVL);
        if (!volumen) items.push_back(m_nFeuerungEingabe != 0 ? &m_dQfVL : &m_dEtaVL);
    }
    // An exhaust air system has neither CO2 nor O2 checked.
    if (art != ArtWrz::kAbluftanlage) items.push_back(m_nO2Eingabe != 0 ? &m_dO2VL : &m_dCO2VL);
    items.push_back(&m_dMVL);
    items.push_back(&m_dTwVL);
    items.push_back(m_nUeberdruckEingabe != 0 ? &m_dPwoVL : &m_dPwVL);
    if (m_MaxUnterdruckAngabe.GetValue() != 0) items.push_back(&m_dMaxUnterdruckVL);
    items.push_back(&m_dLuftVerhaeltnis);
    if (m_TeillastErlaubt.GetValue() != 0) {
        items.push_back(volumen ? &m_dVolTL : &m_dQnTL);
        if (!volumen) items.push_back(m_nFeuerungEingabe != 0 ? &m_dQfTL : &m_dEtaTL);
        if (art != ArtWrz::kAbluftanlage) items.push_back(m_nO2Eingabe != 0 ? &m_dO2TL : &m_dCO2TL);
        items.push_back(&m_dMTL);
        items.push_back(&m_dTwTL);
        items.push_back(m_nUeberdruckEingabe != 0 ? &m_dPwoTL : &m_dPwTL);
        if (m_MaxUnterdruckAngabe.GetValue() != 0) items.push_back(&m_dMaxUnterdruckTL);
        if (m_EinstellwertAktiv.GetValue() != 0) items.push_back(&m_dQnE);
    }
    // A round or square outlet is described by one dimension and a rectangular one by two sides;
    // other shapes add nothing to the check.
    switch (m_QForm.GetValue()) {
        case QForm::kRund:
        case QForm::kQuadrat: items.push_back(&m_dDHW); break;
        case QForm::kRechteck: items.insert(items.end(), {&m_dL1, &m_dL2}); break;
        default: break;
    }
    const IAufBauEWerte* s = Struktur();
    // The air pipe diameter counts only if there is an air connection and the structure draws its
    // air independently of the room.
    if (m_LuftAnschluss.GetValue() != 0 && s && s->IsZuluftRaumunabhaengig()) items.push_back(&m_dDHA);

    const bool failed = ValidateItems(std::span<CWerte* const>(items), text, failedIds);

    // These messages appear in addition to the check and do not change its result. They are
    // triggered by the state that marks a value as being at its upper limit.
    if (RestrictiveCalcFlag() != 0) {
        if (m_dEtaVL.GetState() == kStateObergrenze) MessageBox(kWarnungWirkungsgrad, MsgButtons::Ok, MsgIcon::Warning);
        // With an O2 entry the CO2 content is not what the user typed, so its warning is left out.
        if (m_dCO2VL.GetState() == kStateObergrenze && m_nO2Eingabe == 0)
            MessageBox(kWarnungCO2, MsgButtons::Ok, MsgIcon::Warning);
        if (m_dPwVL.GetState() == kStateObergrenze) MessageBox(kWarnungFoerderdruck, MsgButtons::Ok, MsgIcon::Warning);
    }
    return failed ? 1 : 0;
}

}  // namespace kestrel
