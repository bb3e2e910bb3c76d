#include "calc/stoff/Stoff.h"

#include "calc/grunddaten/Grunddaten.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/util/Numeric.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

namespace kestrel {

namespace {

constexpr double kDefaultAirPressure = 97000.0;
constexpr double kDefaultAirGasConstant = 288.0;
constexpr double kDefaultReMin = 2300.0;
constexpr double kDefaultSe = 1.5;

constexpr int kFrictionMaxPasses = 50;

// The 42 items in the order of the archive.
template <class S>
auto itemsOf(S& s) {
    using Item = std::conditional_t<std::is_const_v<S>, const CZustandsWert, CZustandsWert>;
    return std::array<Item*, CStoff::kAllItems>{
        &s.m_dReserve1,     &s.m_dCp,          &s.m_dR,           &s.m_dH2O,
        &s.m_dTaupunkt,     &s.m_dGrenzLaenge, &s.m_dTaupunktZuschlag, &s.m_dLambda,
        &s.m_dEta,          &s.m_dRho,         &s.m_dW,           &s.m_dRe,
        &s.m_dPrandtl,      &s.m_dNu,          &s.m_dAlphaI,      &s.m_dPsi,
        &s.m_dPsiGlatt,     &s.m_dPd,          &s.m_dRhoEin,      &s.m_dWEin,
        &s.m_dRhoAus,       &s.m_dWAus,        &s.m_dReserve2,    &s.m_dRhoLuft,
        &s.m_dWLuft,        &s.m_dLambdaLuft,  &s.m_dEtaLuft,     &s.m_dReLuft,
        &s.m_dPrandtlLuft,  &s.m_dNuLuft,      &s.m_dNuLuftAussen, &s.m_dNuLuftInnen,
        &s.m_dAlphaLuftAussen, &s.m_dAlphaLuftInnen, &s.m_dLuftReserve, &s.m_dPsiGlattLuft,
        &s.m_dPsiLuft,      &s.m_dCpLuft,      &s.m_dRhoLuftEin,  &s.m_dWLuftEin,
        &s.m_dRhoLuftAus,   &s.m_dWLuftAus};
}

}  // namespace

bool DinKorrekturAusProfil() { return CKestrelApp::GetProfileInt("Global", "DinKorrektur", 1) != 0; }

CStoff::CStoff(CGrunddaten* grunddaten) : m_bDinKorrektur(CDinKorrekturLauf::Wert()), m_pGrunddaten(grunddaten) {}

CZustandsWert& CStoff::Item(int n) { return *itemsOf(*this).at(static_cast<std::size_t>(n)); }
const CZustandsWert& CStoff::Item(int n) const { return *itemsOf(*this).at(static_cast<std::size_t>(n)); }

double CStoff::AirPressure() const { return m_pGrunddaten ? m_pGrunddaten->GetPlAktuell() : kDefaultAirPressure; }

double CStoff::AirGasConstant() const { return m_pGrunddaten ? m_pGrunddaten->GetRl() : kDefaultAirGasConstant; }

double CStoff::MinimumReynolds() const { return m_pGrunddaten ? m_pGrunddaten->GetReMin() : kDefaultReMin; }

double CStoff::SafetyCoefficientSe() const { return m_pGrunddaten ? m_pGrunddaten->GetSe() : kDefaultSe; }

void CStoff::CalcGasConstant(int fuelIndex, double co2) {
    const BrennstoffZeile& row = BrennstoffDaten().Row(fuelIndex);
    const double f = m_nZustand == kZustandTrocken ? row.FR_OK : row.FR_MK;
    m_dR.SetValue(AirGasConstant() * (1.0 + f * co2));
}

void CStoff::CalcMixedGasConstant(double length, int fuelIndex, double co2) {
    m_nZustand = kZustandTrocken;
    CalcGasConstant(fuelIndex, co2);
    const double rDry = m_dR.GetValue();
    m_nZustand = kZustandKondensierend;
    CalcGasConstant(fuelIndex, co2);
    const double rWet = m_dR.GetValue();

    const double e = m_dGrenzLaenge.GetValue();
    if (e <= 0.0) return;  // limit not known or at the inlet: condensing throughout
    if (e >= length) {
        m_nZustand = kZustandTrocken;
        m_dR.SetValue(rDry);
        return;
    }
    m_dR.SetValue((rWet * (length - e) + rDry * e) / length);
}

void CStoff::CalcWaterVapour(int fuelIndex, double co2) {
    if (co2 == 0.0) {
        m_dH2O.SetValue(1.1);
        return;
    }
    const double fw = BrennstoffDaten().Row(fuelIndex).FW;
    m_dH2O.SetValue(100.0 / (fw / co2 + 1.0) + 1.1);
}

void CStoff::CalcDewPoint() {
    const double h2o = m_dH2O.GetValue();
    if (h2o == 0.0) {
        m_dTaupunkt.SetValue(0.0);
        return;
    }
    const double pd = h2o / 100.0 * AirPressure();
    m_dPd.SetValue(pd);
    m_dTaupunkt.SetValue(4077.9 / (23.6448 - std::log(pd)) - 236.67);
}

void CStoff::CalcFuelTerm(int fuelIndex) {
    const BrennstoffZeile& row = BrennstoffDaten().Row(fuelIndex);
    if (EN13384A3() && row.GRUPPE == 1) {
        m_dTaupunktZuschlag.SetValue(0.0);
        return;
    }
    m_dTaupunktZuschlag.SetValue(row.FS1 + row.FS2 * std::numbers::ln2);
}

void CStoff::CalcDensity(double t) { m_dRho.SetValue(AirPressure() / m_dR.GetValue() / CelsiusToKelvin(t)); }

void CStoff::CalcAirDensity(double t) {
    // The constant of air here, not the basic data's R_L.
    m_dRhoLuft.SetValue(AirPressure() / 288.0 / CelsiusToKelvin(t));
}

void CStoff::CalcReynolds(double dh) {
    double w = m_dW.GetValue();
    if (m_bDinKorrektur && w < 0.5) w = 0.5;
    double re = w * dh * m_dRho.GetValue() / m_dEta.GetValue();
    m_bReMin = 0;
    if (m_bDinKorrektur) {
        const double minimum = MinimumReynolds();
        if (re < minimum) {
            re = minimum;
            m_bReMin = 1;
        }
    }
    m_dRe.SetValue(re);
}

namespace {

// The friction coefficient is a function of the Reynolds number and the
// relative roughness alone. A command asks for the same pair again and again:
// the sections and heat generators a size does not touch on every size of an
// optimisation, the chosen size once more at its end, the walks of multiple
// occupancy (sections at the minimum Reynolds number, heat generators out of
// operation, passes that have settled), and a repeated calculation of an
// unchanged system all of its pairs. So the answers are kept, enough for every
// pair of an optimisation; a hit returns exactly what the iteration would.
// The smooth pipe's coefficient depends on the Reynolds number alone, and a
// section asks for it together with its rough one: the rough pair's answer
// keeps it too, so that the two come with one look.
struct ReibungsWert {
    double re = -1.0;
    double rauigkeit = -1.0;
    double psi = 0.0;
    double psiGlatt = std::numeric_limits<double>::quiet_NaN();  // not known yet
};

// One Colebrook iteration, a pass at a time: it ends when a pass leaves the
// value unchanged in its fifth decimal.
struct Colebrook {
    double re;
    double relativeRoughness;
    double psi = 0.00002;
    // The previous value rounded: this pass's rounding is the next pass's comparison.
    double previousRounded = RoundTo(0.0, 100000.0);
    int pass = 0;
    bool done = false;

    void Pass() {
        if (done) return;
        const double rounded = RoundTo(psi, 100000.0);
        if (pass >= kFrictionMaxPasses || rounded == previousRounded) {
            done = true;
            return;
        }
        previousRounded = rounded;
        const double inner = -2.0 * std::log10(2.51 / (re * std::sqrt(psi)) + relativeRoughness);
        psi = 1.0 / (inner * inner);
        ++pass;
    }
};

// Sets of a few answers each, the newest first; a full set forgets its oldest.
// The sets double while many new pairs come, up to enough for every pair of an
// optimisation, so that a single proof does not pay for a table it never fills.
class ReibungsSpeicher {
public:
    static constexpr std::size_t kWege = 4;

    const ReibungsWert* Finde(double re, double relativeRoughness) const {
        if (m_Saetze.empty()) return nullptr;
        for (const ReibungsWert& w : m_Saetze[index(re, relativeRoughness)])
            if (w.re == re && w.rauigkeit == relativeRoughness) return &w;
        return nullptr;
    }
    // A known pair only learns the smooth value.
    void Merke(double re, double relativeRoughness, double psi,
               double psiGlatt = std::numeric_limits<double>::quiet_NaN()) {
        if (auto* bekannt = const_cast<ReibungsWert*>(Finde(re, relativeRoughness))) {
            if (!std::isnan(psiGlatt)) bekannt->psiGlatt = psiGlatt;
            return;
        }
        if (m_Saetze.size() < kHoechstens && ++m_nNeu > m_Saetze.size() * kWege / 2) wachse();
        lege({re, relativeRoughness, psi, psiGlatt});
    }

private:
    static constexpr std::size_t kAnfang = 64;
    static constexpr std::size_t kHoechstens = 4096;  // 16 384 answers, 512 KiB
    using Satz = std::array<ReibungsWert, kWege>;

    // The set from the bit patterns (std::hash of a double hashes its bytes the slow way).
    std::size_t index(double re, double relativeRoughness) const {
        const std::uint64_t mix = std::bit_cast<std::uint64_t>(re) * 0x9E3779B97F4A7C15ull ^
                                  std::bit_cast<std::uint64_t>(relativeRoughness) * 0xC2B2AE3D27D4EB4Full;
        return static_cast<std::size_t>(mix ^ (mix >> 29)) & (m_Saetze.size() - 1);
    }
    void lege(const ReibungsWert& neu) {
        Satz& s = m_Saetze[index(neu.re, neu.rauigkeit)];
        for (std::size_t i = kWege - 1; i > 0; --i) s[i] = s[i - 1];
        s[0] = neu;
    }
    void wachse() {
        const std::vector<Satz> alt =
            std::exchange(m_Saetze, std::vector<Satz>(m_Saetze.empty() ? kAnfang : 2 * m_Saetze.size()));
        m_nNeu = 0;
        for (const Satz& s : alt)
            for (auto w = s.rbegin(); w != s.rend(); ++w)  // the oldest first: the newest stay in front
                if (w->re >= 0.0) lege(*w);
    }

    std::vector<Satz> m_Saetze;
    std::size_t m_nNeu = 0;
};

ReibungsSpeicher& reibungsSpeicher() {
    thread_local ReibungsSpeicher speicher;
    return speicher;
}

// The known answer, or the iteration to find it.
Colebrook beginne(double re, double relativeRoughness) {
    Colebrook c{re, relativeRoughness};
    if (const ReibungsWert* bekannt = reibungsSpeicher().Finde(re, relativeRoughness)) {
        c.psi = bekannt->psi;
        c.done = true;
    }
    return c;
}

void merke(const Colebrook& c) { reibungsSpeicher().Merke(c.re, c.relativeRoughness, c.psi); }

double colebrook(double re, double relativeRoughness) {
    Colebrook c = beginne(re, relativeRoughness);
    if (c.done) return c.psi;
    while (!c.done) c.Pass();
    merke(c);
    return c.psi;
}

}  // namespace

void CStoff::CalcFrictionCoefficient(double dh, double roughness) {
    const double re = std::max(m_dRe.GetValue(), 2300.0);
    const double relativeRoughness = roughness / (3.71 * dh);
    (roughness == 0.0 ? m_dPsiGlatt : m_dPsi).SetValue(colebrook(re, relativeRoughness));
}

void CStoff::CalcFrictionCoefficients(double dh, double roughness) {
    const double re = std::max(m_dRe.GetValue(), 2300.0);
    const double relativeRoughness = roughness / (3.71 * dh);
    const ReibungsWert* paar = reibungsSpeicher().Finde(re, relativeRoughness);
    if (paar && !std::isnan(paar->psiGlatt)) {
        m_dPsiGlatt.SetValue(paar->psiGlatt);
        m_dPsi.SetValue(paar->psi);
        return;
    }
    Colebrook glatt = beginne(re, 0.0 / (3.71 * dh));
    Colebrook rau = beginne(re, relativeRoughness);
    // The two iterations do not depend on each other: pass by pass side by
    // side, each one's logarithm is worked out while the other's waits.
    const bool neuGlatt = !glatt.done;
    while (!glatt.done || !rau.done) {
        glatt.Pass();
        rau.Pass();
    }
    if (neuGlatt) merke(glatt);
    reibungsSpeicher().Merke(re, relativeRoughness, rau.psi, glatt.psi);
    m_dPsiGlatt.SetValue(glatt.psi);
    m_dPsi.SetValue(rau.psi);
}

namespace {

// x^y for one fixed exponent, the answers kept by the bits of x: the walks of
// a command meet the same Reynolds and Prandtl numbers wherever they meet the
// same friction pair again. A hit is exactly what std::pow gives. The table
// doubles while many new numbers come, as the friction pairs' does.
class PotenzSpeicher {
public:
    explicit PotenzSpeicher(double y) : m_dY(y) {}
    double operator()(double x) {
        if (!m_Eintraege.empty()) {
            const Eintrag& e = m_Eintraege[platz(x)];
            if (e.x == x) return e.wert;  // NaN is never found again
        }
        if (m_Eintraege.size() < kHoechstens && ++m_nNeu > m_Eintraege.size() / 2) wachse();
        const double wert = std::pow(x, m_dY);
        m_Eintraege[platz(x)] = {x, wert};
        return wert;
    }

private:
    static constexpr std::size_t kAnfang = 256;
    static constexpr std::size_t kHoechstens = 8192;  // 128 KiB
    struct Eintrag {
        double x = std::numeric_limits<double>::quiet_NaN();
        double wert = 0.0;
    };
    std::size_t platz(double x) const {
        return static_cast<std::size_t>((std::bit_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull) >> 32) &
               (m_Eintraege.size() - 1);
    }
    void wachse() {
        const std::vector<Eintrag> alt =
            std::exchange(m_Eintraege, std::vector<Eintrag>(m_Eintraege.empty() ? kAnfang : 2 * m_Eintraege.size()));
        m_nNeu = 0;
        for (const Eintrag& e : alt)
            if (!std::isnan(e.x)) m_Eintraege[platz(e.x)] = e;
    }

    double m_dY;
    std::vector<Eintrag> m_Eintraege;
    std::size_t m_nNeu = 0;
};

}  // namespace

void CStoff::CalcNusselt(double dh, double length) {
    // A smooth wall gives the ratio 1 exactly (pow(1, y) is 1); the length term
    // is fixed for a section, and the passes of one section follow each other.
    thread_local PotenzSpeicher verhaeltnisHoch(0.67), reHoch(0.8), prandtlHoch(0.4);
    const double psi = m_dPsi.GetValue();
    const double psiGlatt = m_dPsiGlatt.GetValue();
    const double ratio = psi == psiGlatt && psi != 0.0 && std::isfinite(psi) ? 1.0 : verhaeltnisHoch(psi / psiGlatt);
    struct Laengenterm {
        double dh = -1.0, length = -1.0, term = 0.0;
    };
    thread_local Laengenterm letzter;
    if (letzter.dh != dh || letzter.length != length)
        letzter = {dh, length, 1.0 + std::pow(dh / length, 0.67)};
    const double nu = ratio * 0.0214 * (reHoch(m_dRe.GetValue()) - 100.0) * prandtlHoch(m_dPrandtl.GetValue()) *
                      letzter.term;
    m_dNu.SetValue(nu);
}

void CStoff::CalcInnerHeatTransfer(double dh) {
    double alpha = m_dNu.GetValue() * m_dLambda.GetValue() / dh;
    if (m_bDinKorrektur && alpha < 4.0 && CBelegungsLauf::Mehrfachbelegung())
        alpha = 4.0;
    m_dAlphaI.SetValue(alpha);
}

void CStoff::CopyFrom(const CStoff& other) {
    const auto mine = itemsOf(*this);
    const auto theirs = itemsOf(other);
    for (std::size_t i = 0; i < kGasItems; ++i) mine[i]->CopyFrom(*theirs[i]);
    m_nZustand = other.m_nZustand;
    m_bReMin = other.m_bReMin;
    m_pGrunddaten = other.m_pGrunddaten;
    m_nBetriebsfall = other.m_nBetriebsfall;
    for (std::size_t i = kGasItems; i < kAllItems; ++i) mine[i]->SetValue(theirs[i]->GetValue());
}

void CStoff::Serialize(archive::CArchive& ar) {
    const int v = ar.IsStoring() ? kCurrentFileVersion : FileVersion();
    const auto items = itemsOf(*this);
    for (std::size_t i = 0; i <= 4; ++i) items[i]->Serialize(ar);
    if (v >= 40) items[5]->Serialize(ar);
    for (std::size_t i = 7; i <= 22; ++i) items[i]->Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nZustand << m_bReMin << m_nBetriebsfall;
    } else {
        ar >> m_nZustand;
        if (v >= 2) ar >> m_bReMin;
        if (v >= 77) ar >> m_nBetriebsfall;
    }
    if (v >= 53) items[6]->Serialize(ar);
    if (v >= 79)
        for (std::size_t i = kGasItems; i < kAllItems; ++i) items[i]->Serialize(ar);
}

}  // namespace kestrel
