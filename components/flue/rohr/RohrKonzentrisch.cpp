// Pipe section: the concentric air gap of an air-flue pipe, computed segment
// by segment. The flue gas rises in the inner pipe while the combustion air
// flows down the gap, so each segment balances the flue gas, the gap air and
// the outer wall in counterflow.
//
// Direction: the walk goes with the flue gas from the bottom up. A segment
// gets the air temperature at its lower end (where the air leaves it) and
// returns the one at its upper end (where the air enters). In the section
// state m_dTeLuft is the air at the lower end, m_dToLuft the air at the upper
// end and m_dTmLuft the mean; m_dRhoLuftEin/m_dWLuftEin belong to the lower
// end, m_dRhoLuftAus/m_dWLuftAus to the upper end; m_dLuftWert is the gap
// factor M. Variant B leaves its balance in m_dLuftZusatz: 0 the outer surface
// of the flue pipe, 1 the inner surface of the outer wall (degC), 2 to 6 the
// heat flows to the gap air, from the gap air to the outer wall, taken up by
// the air, through the outer wall and by radiation (W), 7 the residual.

#include "calc/grunddaten/AnlagenZugriff.h"
#include "calc/grunddaten/Grunddaten.h"
#include "calc/rechnen/RechenAbbruch.h"
#include "components/flue/CalcExeption.h"
#include "components/flue/Querschnitt.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/rohr/RohrRechnen.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"
#include "platform/text/Format.h"

#include <cmath>

namespace kestrel {

namespace {

constexpr int kPassesB = 50;
constexpr double kTemperaturMax = 2600.0;
constexpr double kSecantStart = 0.2;  // K, the first step of variant B
constexpr double kSigma = 5.67e-8;    // W/(m2 K4)
// Radiation between the flue pipe (emissivity 0.15) and the outer wall (0.93).
constexpr double kStrahlungRohr = 6.666666666666667;        // 1/0.15
constexpr double kStrahlungWand = 0.07526881720430101;      // 1/0.93 - 1
constexpr double kReGrenze = 2300.0;
constexpr double kReUntergrenzeB = 320.0;
constexpr int kHalbierungenMax = 30;
// Without basic data: p_L at 0 m and 15 degC, R_L of air (as the gas properties use).
constexpr double kLuftdruckOhneGrunddaten = 97000.0;
constexpr double kRlOhneGrunddaten = 288.0;

double luftdruck(const CRohr& r) {
    const CGrunddaten* g = r.Grunddaten();
    return g ? g->GetPlAktuell() : kLuftdruckOhneGrunddaten;
}

double luftGaskonstante(const CRohr& r) {
    const CGrunddaten* g = r.Grunddaten();
    return g ? g->GetRl() : kRlOhneGrunddaten;
}

// What one pass of a segment works with.
struct Segment {
    double s;        // length, m
    double tu;       // ambient temperature
    double tIn;      // flue gas at the lower end
    double tbIn;     // air at the lower end
    double sh;
    AbgasZustand* z;
    bool set1;
    int index;       // segment index for the exception (-1 final pass of A, 0 in B)
};

[[noreturn]] void wirf(const CRohr& r, const CRechnen& st, const Segment& seg, bool nichtKonvergiert) {
    CCalcExeption e;
    e.m_dWert1 = st.m_dToLuft.GetValue();
    e.m_dWert2 = seg.tbIn;
    e.m_dWert3 = st.m_dTe.GetValue();
    e.m_dWert4 = st.m_dTo.GetValue();
    e.m_bFlag1 = seg.set1 ? 1 : 0;
    e.m_bFlag2 = r.IstVerbindungsstueck() ? 1 : 0;
    e.m_bFlag3 = nichtKonvergiert ? 1 : 0;
    e.m_nSegment = seg.index;
    e.m_strMessage = text::Format("%s(%d.%d)", ClassName(r), r.m_nNummer, r.m_nSubNummer);
    throw e;
}

bool ausserhalb(double t) { return t + kKelvinOffset <= 0.0 || t > kTemperaturMax; }

// The part of a pass both variants share: range check, condensation heat
// (final pass), air and flue-gas properties, the wall, the heat transmission
// coefficients and cooling numbers.
void durchgang(CRohr& r, CRechnen& st, const Segment& seg, bool variantB, bool final, bool& wandRechnung) {
    // 1. Range check; a non-finite value is no temperature at all.
    const double tm = st.m_dTm.GetValue();
    const double tbm = st.m_dTmLuft.GetValue();
    if (!std::isfinite(tm) || !std::isfinite(tbm)) throw CRechenAbbruch(1);
    if (ausserhalb(tm) || ausserhalb(tbm)) wirf(r, st, seg, false);

    const AbgasZustand& z = *seg.z;
    const double m = z.m_dMassenstrom + z.m_dMassenstrom2;
    const double mLuft = z.m_dMassenstromLuft;
    const double dh = r.m_dDurchmesser.GetValue();
    const double area = r.m_dFlaeche.GetValue();
    const double u = r.m_dUmfang.GetValue();
    double wdw = r.m_dWdw.GetValue();

    // 2. Condensation heat, final pass only.
    if (final) {
        const double x = z.Satz(seg.set1).m_dX;
        rohr::Kondensation(st, r, seg.set1, seg.s, seg.tu, x > 0.0 ? x : m, m, seg.tIn, wdw, seg.sh);
    } else {
        st.m_dAlphaKond = 0.0;
    }

    // 3. The gap air at its mean temperature.
    const CVerbLuft& duct = *r.GetVerbLuft();
    const double aGap = duct.m_Flaeche.GetValue();
    const double dGap = duct.m_Durchmesser.GetValue();
    const double lDuct = duct.m_Laenge.GetValue();
    const double t = tbm;
    const double rhoB = luftdruck(r) / luftGaskonstante(r) / (t + kKelvinOffset);
    const double wB = mLuft / (aGap * rhoB);
    const double etaB = 1.5e-5 + 4.7e-8 * t - 2e-11 * t * t;
    const double lambdaB = 0.0242 + 6.7e-6 * t;
    const double cpB = 1011.0 + 0.05 * t + 0.0003 * t * t;
    const double prB = etaB * cpB / lambdaB;
    st.m_dRhoLuft.SetValue(rhoB);
    st.m_dWLuft.SetValue(wB);
    st.m_dEtaLuft.SetValue(etaB);
    st.m_dLambdaLuft.SetValue(lambdaB);
    st.m_dCpLuft.SetValue(cpB);
    st.m_dPrandtlLuft.SetValue(prB);

    // 4. Reynolds and friction of the gap.
    const bool din = st.m_bDinKorrektur;
    const double wRe = ((variantB || din) && wB < 0.5) ? 0.5 : wB;
    double reB = wRe * dGap * rhoB / etaB;
    if (din && reB < kReGrenze) reB = kReGrenze;
    const double psiB = duct.CalcRohrreibungszahl(reB, duct.m_Rauigkeit.GetValue(), 0.0);
    const double psiBs = duct.CalcRohrreibungszahl(reB, 0.0, 0.0);
    if (variantB && reB < kReUntergrenzeB) reB = kReGrenze;
    st.m_dReLuft.SetValue(reB);
    st.m_dPsiLuft.SetValue(psiB);
    st.m_dPsiGlattLuft.SetValue(psiBs);

    // 5. Nusselt of the gap, at the flue pipe and at the outer wall.
    const double dha = r.m_dDhAussen.GetValue();
    const double dsh = r.m_dDurchmesserAussen.GetValue();
    const double nuB = std::pow(psiB / psiBs, 0.67) * 0.0214 * (std::pow(reB, 0.8) - 100.0) * std::pow(prB, 0.4) *
                       std::pow(1.0 + dGap / lDuct, 0.67);
    const double nuGi = 0.86 * std::pow(dGap / dha, 0.16) * nuB;
    const double nuGa = (1.0 - 0.14 * std::pow(dha / dsh, 0.6)) * nuB;
    const double alphaGi = lambdaB * nuGi / dGap;
    const double alphaGa = lambdaB * nuGa / dGap;
    st.m_dNuLuft.SetValue(nuB);
    st.m_dNuLuftInnen.SetValue(nuGi);
    st.m_dNuLuftAussen.SetValue(nuGa);
    st.m_dAlphaLuftInnen.SetValue(alphaGi);
    st.m_dAlphaLuftAussen.SetValue(alphaGa);

    // 6. The flue gas at T_m; the inner wall with the k of the pass before.
    const double lTotal = r.m_dLaenge.GetValue() + r.m_dLaengeUeberSchacht.GetValue();
    const double nusseltLength = r.m_dLaengeGesamt > 0.0 ? r.m_dLaengeGesamt : lTotal;
    rohr::GasEigenschaften(st, tm, m, area, dh, r.m_dRauigkeit.GetValue(), nusseltLength);
    const double alphaI = st.m_dAlphaI.GetValue();
    const double alphaIc = alphaI + st.m_dAlphaKond;
    const double tiw = tm - st.m_dK.GetValue() / alphaIc * (tm - seg.tu);

    // 7. A layered wall, then the outer pipe or shaft.
    double rsh = r.m_dWdwAussen.GetValue();
    if (r.m_nWdwGruppe.GetValue() == 6 && wandRechnung) {
        wandRechnung = r.m_Wdw.CalcHeatTransfer(dh, dh, r.m_nQForm.GetValue(), tm, st.m_dK.GetValue(), seg.tu, tiw,
                                                seg.sh, r.GetLuftFuehrung(), st.m_dTSchichtMittel) != 0;
        wdw = r.m_Wdw.GetWdwGesamt();
        r.m_dWdw.SetValue(wdw);
        r.m_dWandstaerke.SetValue(r.m_Wdw.GetDickeGesamt());
        r.m_dDhAussen.SetValue(dh + 2.0 * r.m_dWandstaerke.GetValue());
        SCHICHT& aussen = r.m_Wdw.Schicht(CWdw::kSchichten - 1);
        if (aussen.m_bLambda != 0) {
            const double t5 = aussen.m_dDicke.GetValue();
            const double y = r.m_nQFormAussen.GetValue() != 0 ? 1.1 : 1.0;
            aussen.m_dWdw.SetValue(dsh * y / (2.0 * aussen.m_dLambda.GetValue()) * std::log((dsh + 2.0 * t5) / dsh));
        }
        rsh = aussen.m_dWdw.GetValue();
        r.m_dWdwAussen.SetValue(rsh);
    }

    // 8.
    st.m_dRWand.SetValue(wdw);
    const double dOut = dsh + 2.0 * r.m_dWandstaerkeAussen.GetValue();

    // 9. Flue gas to gap air, gap air to the surroundings.
    const double dhaNeu = r.m_dDhAussen.GetValue();
    const double alphaA = r.m_dAlphaAussen.GetValue();
    double k = 0.0;
    if (variantB)
        k = 1.0 / (1.0 / alphaIc + seg.sh * (dh / (dhaNeu * alphaGi) + wdw));
    else
        k = 1.0 / (seg.sh * (dh / (dhaNeu * alphaGi * st.m_dLuftWert.GetValue()) + wdw) + 1.0 / alphaI);
    const double kB = 1.0 / (seg.sh * (dsh / (dOut * alphaA) + rsh) + 1.0 / alphaGa);
    st.m_dK.SetValue(k);
    st.m_dKLuft.SetValue(kB);

    // 10. Cooling numbers and the ratio of the heat-capacity flows.
    st.CalcAbkuehlzahl(u, seg.s, m);
    const double uB = r.m_dUmfangAussenrohr.GetValue();
    st.m_dAbkuehlzahlLuft.SetValue(seg.s * uB * kB / (mLuft * cpB));
    st.m_dWaermeVerhaeltnis.SetValue(st.m_dCp.GetValue() * z.m_dMassenstrom / (cpB * mLuft));
}

// Common step 12: the inner wall at the outlet with k.
void innenwand(CRohr& r, CRechnen& st, double tu) {
    st.m_dKWand.SetValue(st.m_dK.GetValue());
    rohr::InnenwandAustritt(st, r, tu, rohr::VergleichsWerte{});
}

}  // namespace

bool CRohr::CalcLasAbschnitt(CRechnen* stp, double tu, double sh, AbgasZustand* z, int set) {
    if (!stp || !z) return false;
    CRechnen& st = *stp;
    const bool set1 = set == 1;

    // 1. Length and the segment limit.
    const double lTotal = m_dLaenge.GetValue() + m_dLaengeUeberSchacht.GetValue();
    double maxd = rohr::DokumentWert(DocKey::kMaxDistance, 0.0);
    if (!(maxd > 0.0)) maxd = StringToDouble(CKestrelApp::GetProfileString("Global", "MaxDistance", ".3"));
    if (!(maxd > 0.0)) maxd = 0.3;

    // 2., 3.
    if (z->m_dMassenstrom == 0.0) return true;
    st.m_bDinKorrektur = rohr::Dokument(DocKey::kDinKorrektur) != 0;
    const CVerbLuft* duct = UpdateLuftKanal();
    if (!duct) return false;  // a concentric section without its gap cannot be computed
    const double aGap = duct->m_Flaeche.GetValue();
    const double mLuft = z->m_dMassenstromLuft;
    const double pL = luftdruck(*this);
    const double rL = luftGaskonstante(*this);

    // 5. Start values.
    const AbgasGas& gas = z->Satz(set1);
    double t = gas.m_dT;
    double tb = gas.m_dTLuftAus;
    st.m_dTmLuft.SetValue(tb);
    st.m_dTm.SetValue(t);
    st.m_dTo.SetValue(t);
    st.m_dTe.SetValue(t);

    const auto luftEnden = [&](double tOben, double tUnten) {
        const double rhoOben = pL / (rL * (tOben + kKelvinOffset));
        const double rhoUnten = pL / (rL * (tUnten + kKelvinOffset));
        st.m_dRhoLuftAus.SetValue(rhoOben);
        st.m_dWLuftAus.SetValue(mLuft / (aGap * rhoOben));
        st.m_dRhoLuftEin.SetValue(rhoUnten);
        st.m_dWLuftEin.SetValue(mLuft / (aGap * rhoUnten));
        st.m_dMassenstromLuft = mLuft;
        double oben = tOben;
        CKestrelApp::QueryActiveDocument(DocKey::kStoreGapAirTemperature, set1 ? 1 : 2,
                                         reinterpret_cast<std::intptr_t>(&oben));
    };

    // A section without length exchanges no heat: flue gas and air pass unchanged.
    if (!(lTotal > 0.0)) {
        st.m_dToLuft.SetValue(tb);
        st.m_dTeLuft.SetValue(tb);
        rohr::GasEigenschaften(st, t, z->m_dMassenstrom + z->m_dMassenstrom2, m_dFlaeche.GetValue(),
                               m_dDurchmesser.GetValue(), m_dRauigkeit.GetValue(), 1.0);
        st.m_dAlphaKond = 0.0;
        st.m_dK.SetValue(0.0);
        st.m_dKWand.SetValue(0.0);
        st.m_dAbkuehlzahl.SetValue(0.0);
        st.m_dRWand.SetValue(m_dWdw.GetValue());
        const double rhoB = pL / (rL * (tb + kKelvinOffset));
        st.m_dRhoLuft.SetValue(rhoB);
        st.m_dWLuft.SetValue(mLuft / (aGap * rhoB));
        st.m_dTiob.SetValue(t);
        luftEnden(tb, tb);
        return true;
    }

    // 4. Equal segments of at most maxd.
    double s = lTotal;
    int segmente = 1;
    for (int i = 0; i < kHalbierungenMax && s > maxd; ++i) {
        s /= 2.0;
        segmente *= 2;
    }

    // 6., 7. The segments from the bottom up; the section means.
    const bool variantA = SegmentWaermebilanzA();
    double summeTm = 0.0;
    double summeTb = 0.0;
    for (int i = 1; i <= segmente; ++i) {
        const bool ok = variantA ? CalcLasSegmentA(&st, s, tu, t, tb, sh, z, set, 1, i)
                                 : CalcLasSegmentB(&st, s, tu, t, tb, sh, z, set, 1);
        if (!ok) return false;
        t = st.m_dTo.GetValue();
        tb = st.m_dToLuft.GetValue();
        summeTm += st.m_dTm.GetValue();
        summeTb += st.m_dTmLuft.GetValue();
    }
    st.m_dTm.SetValue(summeTm / segmente);
    st.m_dTmLuft.SetValue(summeTb / segmente);

    // 8. The air leaving the gap at its lower end; with the generator off and
    // a heat generator below, the flue gas stands in the gap instead.
    double unten = gas.m_dTLuftAus;
    if (z->m_bWaermeInBetrieb == 0 && GetModulKind(m_pVor) == ModulKind::kWaerme) unten = gas.m_dT;
    st.m_dTeLuft.SetValue(unten);

    // 9. One evaluation over the whole section at the section means.
    bool ergebnis = true;
    if (variantA)
        CalcLasSegmentA(&st, lTotal, tu, t, tb, sh, z, set, 0, -1);
    else
        ergebnis = CalcLasSegmentB(&st, lTotal, tu, t, tb, sh, z, set, 0);

    // 10., 11. Air at both ends for the pressures; the new air temperature of the set.
    luftEnden(st.m_dToLuft.GetValue(), st.m_dTeLuft.GetValue());
    return ergebnis;
}

bool CRohr::CalcLasSegmentA(CRechnen* stp, double s, double tu, double tIn, double tbIn, double sh, AbgasZustand* z,
                            int set, std::uint8_t pass, int segment) {
    if (!stp || !z) return false;
    CRechnen& st = *stp;
    const Segment seg{s, tu, tIn, tbIn, sh, z, set == 1, pass == 0 ? -1 : segment};
    if (pass == 0) {
        durchgang(*this, st, seg, false, true, m_bWandRechnung);
        innenwand(*this, st, tu);
        return true;
    }

    st.m_dTmLuft.SetValue(tbIn);
    const double tc = tIn + kKelvinOffset;
    const double td = tbIn + kKelvinOffset;
    const double tb = tu + kKelvinOffset;
    for (int n = 1;; ++n) {
        const double tmStart = st.m_dTm.GetValue();
        durchgang(*this, st, seg, false, false, m_bWandRechnung);

        // The closed solution of the linearised counterflow balance.
        const double kk = st.m_dAbkuehlzahl.GetValue();
        const double kb = st.m_dAbkuehlzahlLuft.GetValue();
        const double rr = st.m_dWaermeVerhaeltnis.GetValue();
        const double toK = (tc * (2.0 - kb) * (2.0 - kk) - 2.0 * kk * (kb * tb + rr * tc - 2.0 * td)) /
                           ((2.0 - kb) * (2.0 + kk) - 2.0 * kk * rr);
        const double tbt = (toK + tc - td) - (tc - toK) * 2.0 / kk - kKelvinOffset;
        st.m_dTo.SetValue(toK - kKelvinOffset);
        st.m_dToLuft.SetValue(tbt);
        st.m_dTeLuft.SetValue(tbIn);
        if (!std::isfinite(toK) || !std::isfinite(tbt) || !std::isfinite(tbIn)) throw CRechenAbbruch(1);
        if (tbt + kKelvinOffset <= 0.0) wirf(*this, st, seg, false);

        st.m_dTm.SetValue((tIn + st.m_dTo.GetValue()) / 2.0);
        st.m_dTmLuft.SetValue((tbt + tbIn) / 2.0);
        innenwand(*this, st, tu);

        const int stand = rohr::SegmentAStand(n, st.m_dTm.GetValue() - tmStart);
        if (stand < 0) wirf(*this, st, seg, true);
        if (stand > 0) return true;
    }
}

bool CRohr::CalcLasSegmentB(CRechnen* stp, double s, double tu, double tIn, double tbIn, double sh, AbgasZustand* z,
                            int set, std::uint8_t pass) {
    if (!stp || !z) return false;
    CRechnen& st = *stp;
    const Segment seg{s, tu, tIn, tbIn, sh, z, set == 1, 0};
    if (pass == 0) {
        // One evaluation at the section's mean temperature, which stays as it is.
        durchgang(*this, st, seg, true, true, m_bWandRechnung);
        innenwand(*this, st, tu);
        return true;
    }

    st.m_dTmLuft.SetValue(tbIn);
    st.m_dTm.SetValue(tIn - kSecantStart);
    const double td = tbIn + kKelvinOffset;
    const double tb = tu + kKelvinOffset;
    double tmVorher = 0.0;
    double rVorher = 0.0;
    for (int n = 1; n <= kPassesB; ++n) {
        durchgang(*this, st, seg, true, false, m_bWandRechnung);
        const double tm = st.m_dTm.GetValue();

        // Conductances of the segment.
        const double wdw = m_dWdw.GetValue();
        const double dsh = m_dDurchmesserAussen.GetValue();
        const double dOut = dsh + 2.0 * m_dWandstaerkeAussen.GetValue();
        const double uB = m_dUmfangAussenrohr.GetValue();
        const double uR = m_dUmfangUeberAussenwand.GetValue();
        const double gw = m_dUmfang.GetValue() * s / (1.0 / st.m_dAlphaI.GetValue() + wdw);
        const double go = uB * s / (dsh / (dOut * m_dAlphaAussen.GetValue()) + m_dWdwAussen.GetValue());
        const double ggi = st.m_dAlphaLuftInnen.GetValue() * uR * s;
        const double gga = st.m_dAlphaLuftAussen.GetValue() * uB * s;
        const double w = st.m_dCp.GetValue() * z->m_dMassenstrom;
        const double wB = st.m_dCpLuft.GetValue() * z->m_dMassenstromLuft;
        const double c = kSigma * uR * s / (kStrahlungRohr + kStrahlungWand * m_dDhAussen.GetValue() / dsh);

        // The heat the flue gas gives off in this segment (from its own inlet)
        // passes the flue pipe; the air takes its part, the outer wall the rest.
        const double to = 2.0 * tm - tIn;
        const double qg = w * (tIn - to);
        const double tw = tm - qg / gw;
        const double tbmK = (qg * gga / go - 2.0 * td * wB * (1.0 + gga / go) + ggi * (tw + kKelvinOffset) + gga * tb) /
                            (ggi + gga - 2.0 * wB * gga / go - 2.0 * wB);
        const double tbm = tbmK - kKelvinOffset;
        const double tbt = 2.0 * tbm - tbIn;
        const double qB = wB * (tbIn - tbt);
        const double tsh = tu + (qg - qB) / go;
        const double qgi = ggi * (tw - tbm);
        const double qga = gga * (tbm - tsh);
        const double qOut = go * (tsh - tu);
        const double qRad = c * (std::pow(tw + kKelvinOffset, 4) - std::pow(tsh + kKelvinOffset, 4));
        const double r = qRad + qga - qOut;

        st.m_dTo.SetValue(to);
        st.m_dTmLuft.SetValue(tbm);
        st.m_dToLuft.SetValue(tbt);
        st.m_dTeLuft.SetValue(tbIn);
        const double bilanz[8] = {tw, tsh, qgi, qga, qB, qOut, qRad, r};
        for (std::size_t i = 0; i < 8; ++i) st.m_dLuftZusatz[i].SetValue(bilanz[i]);
        if (!std::isfinite(r) || !std::isfinite(tbt)) throw CRechenAbbruch(1);
        innenwand(*this, st, tu);

        if (rohr::SegmentBKonvergiert(n, r)) return true;
        // The secant on T_m; where it has no slope a plain step.
        const double next = n == 1 ? tm - kSecantStart
                                   : SecantStep(r, tm, tmVorher, rVorher, kSecantStart, n, nullptr, false);
        tmVorher = tm;
        rVorher = r;
        st.m_dTm.SetValue(next);
    }
    wirf(*this, st, seg, false);
}

}  // namespace kestrel
