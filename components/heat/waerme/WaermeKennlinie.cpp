// The heat generator's characteristic curves: draught and flue-gas
// temperature over the load, and the inverse of the draught curve.

#include "components/heat/waerme/Sekante.h"
#include "components/heat/waerme/Waerme.h"

#include <cmath>

namespace kestrel {

// Secant search for a zero of f from two start points, without a derivative. It returns the first
// point where f is within the tolerance, and nothing if the steps run out or the line through the
// last two points is flat. A result that is not a number fails every comparison and also ends with
// nothing.
std::optional<double> SekantenSuche(const std::function<double(double)>& f, double x0, double x1, int maxSteps,
                                    double tolerance) {
    double f0 = f(x0);
    if (std::fabs(f0) < tolerance) return x0;
    for (int step = 0; step < maxSteps; ++step) {
        const double f1 = f(x1);
        if (std::fabs(f1) < tolerance) return x1;
        // Equal function values would make the next line divide by zero.
        if (f1 == f0) return std::nullopt;
        // Zero of the straight line through both points. For f = x*x - 4 with x0 = 1 and x1 = 3
        // the values are -3 and 5, so x2 = 3 - 5 * 2 / 8 = 1.75.
        const double x2 = x1 - f1 * (x1 - x0) / (f1 - f0);
        x0 = x1;
        f0 = f1;
        x1 = x2;
    }
    return std::nullopt;
}

namespace {

using F = CWRZKennlinieFaktoren;

// Coefficients in ascending powers: b[0] is the value at load ratio 0, and the sum of the five is
// the value at ratio 1.
double polynom(const std::array<double, 5>& b, double x) {
    return b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x + b[4] * x * x * x * x;
}

}  // namespace

// Chooses the curve for the operating state, fills b and returns the mass flow that counts as load
// ratio 1. Out of operation takes precedence over the set value, and that over the load; both use
// m_dME. A load other than 1 means part load.
double CWaerme::GetKennlinienFaktoren(int load, std::array<double, 5>& b) const {
    int satz = CWRZKennlinie::kAusserBetrieb;
    double reference = m_dME.GetValue();
    if (m_nInBetrieb != 0) {
        if (m_EinstellwertAktiv.GetValue() != 0) {
            satz = CWRZKennlinie::kEinstellwert;
        } else if (load == 1) {
            satz = CWRZKennlinie::kVollast;
            reference = m_dMVL.GetValue();
        } else {
            satz = CWRZKennlinie::kTeillast;
            reference = m_dMTL.GetValue();
        }
    }
    const CWRZKennlinieFaktoren& set = m_Kennlinie.GetSatz(satz);
    for (std::size_t i = 0; i < b.size(); ++i) b[i] = set.m_dFaktor[F::kB0 + i].GetValue();
    return reference;
}

// Draught at the given load. At nominal load, entered values take precedence over the curve;
// otherwise the curve is evaluated at the ratio of actual to reference mass flow.
double CWaerme::CalcFoerderdruckKennlinie(int load, bool atNominal, double massFlow) const {
    if (atNominal && m_nUeberdruckEingabe != 0) {
        if (load == 1) return m_EinstellwertAktiv.GetValue() != 0 ? m_dPwE.GetValue() : m_dPwVL.GetValue();
        return m_dPwTL.GetValue();
    }
    std::array<double, 5> b{};
    const double reference = GetKennlinienFaktoren(load, b);
    double x = 1.0;
    if (!atNominal) {
        // A mass flow that is not positive asks for the current one. With 0.01 against a reference
        // of 0.02 the ratio is 0.5.
        const double m = massFlow > 0.0 ? massFlow : m_dMAktuell.GetValue();
        // Without a reference mass flow there is no load ratio to speak of.
        x = reference > 0.0 ? m / reference : 0.0;
    }
    return polynom(b, x);
}

// Finds the mass flow at which the curve gives the target draught. On entry massFlow is the start
// value of the search; it is overwritten only on success and keeps its value when false is
// returned.
bool CWaerme::InvertFoerderdruckKennlinie(int load, double target, double& massFlow) const {
    std::array<double, 5> b{};
    const double reference = GetKennlinienFaktoren(load, b);
    if (!(reference > 0.0)) return false;
    auto accept = [&massFlow](double m) {
        // Also turns away the square root of a negative number and a root at or below zero.
        if (!(m > 0.0) || !std::isfinite(m)) return false;
        massFlow = m;
        return true;
    };
    if (b[0] == 0.0 && b[1] == 0.0) {
        if (b[2] == 0.0 && b[3] == 0.0 && b[4] == 0.0) return false;
        // A purely quadratic curve is solved directly: b[2] = 50, target 12.5 and reference 0.02
        // give sqrt(0.25) * 0.02 = 0.01.
        if (b[3] == 0.0 && b[4] == 0.0 && target > 0.0) return accept(std::sqrt(target / b[2]) * reference);
    }
    // The tolerance of 0.01 applies to the draught, not to the mass flow.
    const auto root = SekantenSuche([&](double m) { return polynom(b, m / reference) - target; }, massFlow,
                                    massFlow + 0.1, 100, 0.01);
    return root && accept(*root);
}

// Takes over the curves first, then sets the nominal temperatures and draughts from them as user
// values. Part-load and set values are touched only where they are in use.
void CWaerme::UebernimmKennlinien(const CWRZKennlinie& kurven) {
    m_Kennlinie.CopyFrom(kurven);
    const auto setze = [this](CWDouble& item, int kind) {
        item.SetValue(EvalKennlinie(kind, 1.0, 1.0));
        item.SetState(kStateUser);
    };
    setze(m_dTwVL, KennlinienArt::kAbgastempVollast);
    setze(m_dPwVL, KennlinienArt::kFoerderdruckVollast);
    if (m_TeillastErlaubt.GetValue() != 0) {
        setze(m_dTwTL, KennlinienArt::kAbgastempTeillast);
        setze(m_dPwTL, KennlinienArt::kFoerderdruckTeillast);
    }
    if (m_EinstellwertAktiv.GetValue() != 0) {
        setze(m_dTwE, KennlinienArt::kAbgastempEinstellwert);
        setze(m_dPwE, KennlinienArt::kFoerderdruckEinstellwert);
    }
}

// Evaluates y0 + y1 * (a / b)^y2 with the curve chosen in the same order as in
// GetKennlinienFaktoren. With y0 = 20, y1 = 100, y2 = 0.5 and a / b = 0.25 the result is 70.
double CWaerme::CalcKennlinienWert(int load, int set, double a, double b) const {
    int satz = CWRZKennlinie::kAusserBetrieb;
    if (m_nInBetrieb != 0) {
        if (m_EinstellwertAktiv.GetValue() != 0)
            satz = CWRZKennlinie::kEinstellwert;
        else
            satz = load == 1 ? CWRZKennlinie::kVollast : CWRZKennlinie::kTeillast;
    }
    const CWRZKennlinieFaktoren& f = m_Kennlinie.GetSatz(satz);
    // The three factors lie one after the other, so the first index selects the whole group.
    const std::size_t first = set != 0 ? F::kY0Mit : F::kY0Ohne;
    const double y0 = f.m_dFaktor[first].GetValue();
    const double y1 = f.m_dFaktor[first + 1].GetValue();
    const double y2 = f.m_dFaktor[first + 2].GetValue();
    const double t = y0 + y1 * std::pow(a / b, y2);
    return t <= 1500.0 ? t : 1500.0;  // also where the ratio is not a number
}

}  // namespace kestrel
