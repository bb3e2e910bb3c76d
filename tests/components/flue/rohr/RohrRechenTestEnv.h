#pragma once
// Test environment of the section calculation: fixed basic data, natural gas
// H in the fuel cache, the document values the calculation reads, a
// connecting piece, a chimney section and a concentric air-flue section built
// from plain test sections, an incoming flue-gas state, and an evaluation of
// the plain temperature iteration written out formula by formula.

#include "calc/grunddaten/Grunddaten.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/util/Numeric.h"
#include "tests/components/flue/rohr/RohrTestEnv.h"

#include <cmath>

namespace kestrel::test {

// The plain temperature iteration of a section (no wall layers, no
// condensation, dry), evaluated from the formulas of EN 13384-1 as the
// section must apply them, without any of the program's classes.
struct Referenz {
    // Inputs.
    double te = 0.0, tu = 0.0, m = 0.0;
    double area = 0.0, areaVor = 0.0, u = 0.0, dh = 0.0, dha = 0.0;
    double lTotal = 0.0, nusseltLength = 0.0, rough = 0.0;
    double wdw = 0.0, alphaA = 0.0, alphaX = 8.0, sh = 1.0, tx = 0.0;
    double pL = 0.0, R = 0.0, co2 = 0.0;
    double c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0;
    double reMin = 2300.0;
    // Results of the last pass.
    int passes = 0;
    double tm = 0.0, to = 0.0, k = 0.0, kk = 0.0, k2 = 0.0, rho = 0.0, w = 0.0, cp = 0.0, alphaI = 0.0;
    double psi = 0.0, tiob = 0.0, rhoE = 0.0, wE = 0.0, rhoO = 0.0, wO = 0.0;

    static double round(double x, double f) { return std::round(x * f) / f; }

    // Colebrook by fixed point, to five decimals, Re at least 2300.
    static double colebrook(double re, double r, double dh) {
        re = std::max(re, 2300.0);
        double p = 0.00002;
        double prev = 0.0;
        for (int i = 0; i < 50; ++i) {
            if (round(p, 1e5) == round(prev, 1e5)) break;
            prev = p;
            const double inner = -2.0 * std::log10(2.51 / (re * std::sqrt(p)) + r / (3.71 * dh));
            p = 1.0 / (inner * inner);
        }
        return p;
    }

    void Rechne() {
        tm = te;
        k = 0.0;  // a new section state
        for (int pass = 0; pass < 26; ++pass) {
            const double start = tm;
            rho = pL / R / (tm + 273.15);
            w = m / area / rho;
            const double eta = 15e-6 + 4.7e-8 * tm - 2e-11 * tm * tm;
            double re = std::max(w, 0.5) * dh * rho / eta;
            re = std::max(re, reMin);
            cp = (1011.0 + 0.05 * tm + 0.0003 * tm * tm + (c0 + c1 * tm + c2 * tm * tm) * co2) / (1.0 + c3 * co2);
            const double lambda = 0.0223 + 0.000065 * tm;
            const double pr = eta * cp / lambda;
            psi = colebrook(re, rough, dh);
            const double psiGlatt = colebrook(re, 0.0, dh);
            const double nu = std::pow(psi / psiGlatt, 0.67) * 0.0214 * (std::pow(re, 0.8) - 100.0) *
                              std::pow(pr, 0.4) * (1.0 + std::pow(dh / nusseltLength, 0.67));
            alphaI = nu * lambda / dh;
            k = 1.0 / (1.0 / alphaI + (wdw + dh / (dha * alphaA)) * sh);
            kk = k * u * lTotal / (m * cp);
            tm = tu + (te - tu) * (1.0 - std::exp(-kk)) / kk;
            to = tu + (te - tu) * std::exp(-kk);
            const double aX = alphaX > 8.0 ? 23.0 : alphaX;
            k2 = 1.0 / (1.0 / alphaI + (wdw + dh / (dha * aX)) * sh);
            tiob = to - k2 / alphaI * (to - tx);
            passes = pass + 1;
            if (round(start, 1000.0) == round(tm, 1000.0)) break;
        }
        rhoE = pL / (R * (te + 273.15));
        wE = m / (areaVor * rhoE);
        rhoO = pL / (R * (to + 273.15));
        wO = m / (area * rhoO);
    }
};

class RohrRechenTest : public RohrTest {
protected:
    // Natural gas H (EN 13384-1, Table B.1).
    static constexpr double kFrOk = -0.0032;
    static constexpr double kCO2 = 10.0;
    static constexpr double kC0 = 23.0, kC1 = 0.015, kC2 = -7e-6, kC3 = 0.0142;
    static constexpr double kPl = 96000.0;
    static constexpr double kRhoL = 1.16;  // outside air density for the draught
    // R of the dry flue gas: 288 (1 + FR_OK sigma(CO2)) = 288 (1 - 0.032) = 278.784.
    static constexpr double kR = 278.784;

    void SetUp() override {
        RohrTest::SetUp();
        BrennstoffCache& cache = BrennstoffDaten();
        cache.Clear();
        BrennstoffZeile& row = cache.rows[0];
        row.FR_OK = kFrOk;
        row.FR_MK = 0.0002;
        row.FC0 = kC0;
        row.FC1 = kC1;
        row.FC2 = kC2;
        row.FC3 = kC3;
        row.FW = 57.0;
        row.GRUPPE = 1;
        cache.nLastIndex = 0;

        CGrunddaten& g = *aufbau.grunddaten;
        g.m_dPlAktuell = kPl;
        g.m_dRl.SetValue(288.0);
        g.m_dSe.SetValue(1.5);
        g.m_dSh.SetValue(0.5);
        g.m_dReMin.SetValue(2300.0);
        for (std::size_t c = 0; c < 3; ++c) {
            g.m_dTuh[c].SetValue(20.0);   // warm zone
            g.m_dTub[c].SetValue(20.0);   // installation room / rest
            g.m_dTuu[c].SetValue(5.0);    // cold zone
            g.m_dTuo[c].SetValue(0.0);    // outlet, outdoors
            g.m_dTuoF[c].SetValue(0.0);
            g.m_dTul[c].SetValue(0.0);
            g.m_dTuuF[c].SetValue(5.0);
        }

        document.values[DocKey::kOutdoorAndColdLength] = reinterpret_cast<std::intptr_t>(&hoehe);
        document.values[DocKey::kMaxDistance] = reinterpret_cast<std::intptr_t>(&maxDistance);
        document.values[DocKey::kDinKorrektur] = 1;
        document.values[DocKey::kLargestChimneyNumber] = 2;
    }

    void TearDown() override {
        BrennstoffDaten().Clear();
        RohrTest::TearDown();
    }

    static double Kreis(double d) { return kPi / 4.0 * d * d; }

    // A round pipe of diameter d with the wall 1/Lambda entered.
    void Rund(CRohr& r, double d, double wall, double length, double wdw) {
        r.m_nQForm.SetValue(0);
        r.m_dDurchmesser.SetValue(d);
        r.m_dFlaeche.SetValue(Kreis(d));
        r.m_dUmfang.SetValue(kPi * d);
        r.m_dWandstaerke.SetValue(wall);
        r.m_dLaenge.SetValue(length);
        r.m_dWirksameHoehe.SetValue(length);
        r.m_nWdwGruppe.SetValue(5);
        r.m_dWdw.SetValue(wdw);
        r.m_dRauigkeit.SetValue(0.001);
        r.m_dQuerschnittNach = Kreis(d);
        r.ResetLaenge();
        r.m_nNummer = 1;
        // One fitting with zeta 0.5 that keeps its value.
        ZetaEntry& e = r.m_Zeta.m_Entries[1];
        e.m_nType = ZetaTyp::kZetaJeStueck;
        e.m_Count.SetValue(1);
        e.m_Zeta.SetValue(0.5);
    }

    // Connecting piece: D 0.15 m, wall 2 mm, L = H = 2 m, 1/Lambda 0.12, indoors.
    std::unique_ptr<CTestRohr> Verbindung() {
        auto r = NewRohr();
        r->m_bIstVerbindung = 1;
        Rund(*r, 0.15, 0.002, 2.0, 0.12);
        return r;
    }

    // Chimney section: D 0.16 m, wall 5 mm, L = H = 6 m, 1/Lambda 0.25, 20 % (1.2 m) outdoors.
    std::unique_ptr<CTestRohr> Schornstein() {
        auto r = NewRohr();
        r->schornstein = 1;
        Rund(*r, 0.16, 0.005, 6.0, 0.25);
        r->m_dAnteilFreien.SetValue(20.0);
        r->m_dLaengeFreien.SetValue(1.2);
        return r;
    }

    // Concentric air-flue section: flue pipe D 0.08 m (1 mm), outer pipe
    // 0.125 m (1 mm), air gap 0.043 m hydraulic, segmented.
    std::unique_ptr<CTestRohr> Konzentrisch(double length) {
        auto r = NewRohr();
        r->m_bIstVerbindung = 1;
        Rund(*r, 0.08, 0.001, length, 0.0);
        r->m_nLuftFuehrung = 3;
        r->m_bRingspaltIsoliert = true;
        r->m_dDicke1.SetValue(0.001);
        r->m_dDicke2.SetValue(0.0);
        r->m_nQFormAussen.SetValue(0);
        r->m_dDurchmesserAussen.SetValue(0.125);
        r->m_dWandstaerkeAussen.SetValue(0.001);
        r->m_dFlaecheAussen.SetValue(Kreis(0.125));
        r->m_dUmfangAussenrohr.SetValue(kPi * 0.125);
        r->m_dUmfangUeberAussenwand.SetValue(kPi * 0.127);
        r->m_dWdwAussen.SetValue(0.01);
        r->m_dRauigkeitAussen.SetValue(0.001);
        r->CreateVerbLuft(&aufbau);
        r->UpdateLuftKanal();
        return r;
    }

    // 0.02 kg/s of flue gas at t into a section of area "area upstream".
    AbgasZustand Eingang(double t, double areaVor) const {
        AbgasZustand z;
        z.Init();
        for (AbgasGas* g : {&z.m_Satz1, &z.m_Satz0}) {
            g->m_dT = t;
            g->m_dCO2 = kCO2;
            g->m_dH2O = 18.0;
            g->m_dR = kR;
            g->m_dKoeff = {kC0, kC1, kC2, kC3};
            g->m_dTLuftAus = 40.0;
        }
        z.m_dMassenstrom = 0.02;
        z.m_dMassenstromLuft = 0.019;
        z.m_dFlaeche = areaVor;
        z.m_dTL = 15.0;  // ambient of set 0
        z.m_dRhoL = kRhoL;
        z.m_bWaermeInBetrieb = 1;
        z.m_nBrennstoff = 0;
        return z;
    }

    // The inputs of the reference for a section and set, as the iteration sees them.
    Referenz ReferenzFuer(const CRohr& r, double te, double tu, double sh, double areaVor, double alphaA,
                          double tx) const {
        Referenz ref;
        ref.te = te;
        ref.tu = tu;
        ref.m = 0.02;
        ref.area = r.m_dFlaeche.GetValue();
        ref.areaVor = areaVor;
        ref.u = r.m_dUmfang.GetValue();
        ref.dh = r.m_dDurchmesser.GetValue();
        ref.dha = r.m_dDurchmesser.GetValue() + 2.0 * r.m_dWandstaerke.GetValue();
        ref.lTotal = r.m_dLaenge.GetValue();
        ref.nusseltLength = r.m_dLaenge.GetValue();
        ref.rough = 0.001;
        ref.wdw = r.m_dWdw.GetValue();
        ref.alphaA = alphaA;
        ref.alphaX = r.m_dLaengeFreien.GetValue() == 0.0 ? 8.0 : 23.0;
        ref.sh = sh;
        ref.tx = tx;
        ref.pL = kPl;
        ref.R = kR;
        ref.co2 = kCO2;
        ref.c0 = kC0;
        ref.c1 = kC1;
        ref.c2 = kC2;
        ref.c3 = kC3;
        ref.Rechne();
        return ref;
    }

    double hoehe = 1.2;        // document value 68
    double maxDistance = 0.3;  // document value 74
};

}  // namespace kestrel::test
