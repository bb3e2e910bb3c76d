// The temperature walk of a pipe section: both condition sets of a
// connecting piece and a chimney section against the formulas, the step
// bookkeeping, blocked sections, the outer coefficient, the fixed thermal
// resistances and the rules of the thermal resistance and of the stop test.

#include "components/flue/rohr/KopfZuschlag.h"
#include "components/flue/rohr/RohrRechnen.h"
#include "tests/components/flue/rohr/RohrRechenTestEnv.h"

#include <cmath>

namespace kestrel::test {
namespace {

constexpr double kEng = 1e-9;

void ErwarteWieReferenz(const CRechnen& st, const Referenz& ref) {
    EXPECT_NEAR(st.m_dTm.GetValue(), ref.tm, kEng);
    EXPECT_NEAR(st.m_dTo.GetValue(), ref.to, kEng);
    EXPECT_NEAR(st.m_dK.GetValue(), ref.k, kEng);
    EXPECT_NEAR(st.m_dAbkuehlzahl.GetValue(), ref.kk, kEng);
    EXPECT_NEAR(st.m_dAlphaI.GetValue(), ref.alphaI, kEng);
    EXPECT_NEAR(st.m_dTiob.GetValue(), ref.tiob, kEng);
    EXPECT_NEAR(st.m_dRhoEin.GetValue(), ref.rhoE, kEng);
    EXPECT_NEAR(st.m_dWEin.GetValue(), ref.wE, kEng);
    EXPECT_NEAR(st.m_dRhoAus.GetValue(), ref.rhoO, kEng);
    EXPECT_NEAR(st.m_dWAus.GetValue(), ref.wO, kEng);
}

// Connecting piece, 0.02 kg/s at 160 degC, single occupancy. The reference
// evaluates the same formulas; the figures below were fixed once from it and
// checked by hand.
TEST_F(RohrRechenTest, VerbindungsstueckBeideSaetzeUndDruecke) {
    auto v = Verbindung();
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    const AbgasZustand* out = v->Calc(&in, 1, -1, nullptr, 0);
    ASSERT_NE(out, nullptr);
    const CRechnen& s1 = *v->Zustand(0, true);
    const CRechnen& s0 = *v->Zustand(0, false);

    // Set 1: T_u 20 (installation room), S_H 1, alpha_a 8, D_ha 0.154; three passes.
    const Referenz r1 = ReferenzFuer(*v, 160.0, 20.0, 1.0, Kreis(0.15), 8.0, 20.0);
    EXPECT_EQ(r1.passes, 3);
    ErwarteWieReferenz(s1, r1);
    // alpha_i 6.7075; k = 1/(1/6.7075 + 0.12 + 0.15/(0.154*8)) = 1/0.39084 = 2.5586.
    EXPECT_NEAR(s1.m_dK.GetValue(), 2.5585895031, 1e-8);
    // K = k U L/(m c_p) = 2.5586*0.47124*2/(0.02*1118.13) = 0.107832.
    EXPECT_NEAR(s1.m_dAbkuehlzahl.GetValue(), 0.1078322055, 1e-9);
    // T_m = 20 + 140 (1 - e^-K)/K = 152.716; T_o = 20 + 140 e^-K = 145.689.
    EXPECT_NEAR(s1.m_dTm.GetValue(), 152.7159014103, 1e-8);
    EXPECT_NEAR(s1.m_dTo.GetValue(), 145.6889516415, 1e-8);
    // T_iob = T_o - k/alpha_i (T_o - T_u) = 145.689 - 0.38145*125.689 = 97.745 (k_2 = k indoors).
    EXPECT_NEAR(s1.m_dTiob.GetValue(), 97.7445641253, 1e-8);
    // R = 288 (1 - 0.0032*10) for the dry gas.
    EXPECT_NEAR(s1.m_dR.GetValue(), kR, 1e-12);

    // Set 0: T_u 15 (the state's outside air), S_H 0.5.
    const Referenz r0 = ReferenzFuer(*v, 160.0, 15.0, 0.5, Kreis(0.15), 8.0, 15.0);
    ErwarteWieReferenz(s0, r0);
    // k = 1/(1/6.7014 + 0.5 (0.12 + 0.12175)) = 1/0.270098 = 3.70233.
    EXPECT_NEAR(s0.m_dK.GetValue(), 3.7023327598, 1e-8);
    // K = 3.70233*0.47124*2/(0.02*1117.31) = 0.15615; T_o = 15 + 145 e^-K = 139.0375.
    EXPECT_NEAR(s0.m_dTo.GetValue(), 139.0375005370, 1e-8);
    EXPECT_NEAR(s0.m_dTm.GetValue(), 149.2460868811, 1e-8);

    // Pressures on set 0. P_R = (psi L/D + zeta) rho/2 w^2
    //   = (0.040914*2/0.15 + 0.5) * 0.815236/2 * 1.388271^2 = 0.821362.
    const double pr = (r0.psi * 2.0 / 0.15 + 0.5) * r0.rho / 2.0 * r0.w * r0.w;
    EXPECT_NEAR(s0.m_dPR.GetValue(), pr, kEng);
    EXPECT_NEAR(pr, 0.8213623489, 1e-9);
    // P_G = rho_o w_o^2/2 - rho_e w_e^2/2 = 0.835427*1.354718^2/2 - 0.794996*1.423615^2/2 = -0.038987.
    const double pg = r0.rhoO * r0.wO * r0.wO / 2.0 - r0.rhoE * r0.wE * r0.wE / 2.0;
    EXPECT_NEAR(s0.m_dPG.GetValue(), pg, kEng);
    EXPECT_NEAR(pg, -0.0389874538, 1e-9);
    // Negative P_G counts without S_E: P_tot = 1.5*0.821362 - 0.038987 = 1.193056.
    EXPECT_NEAR(s0.m_dPRges.GetValue(), 1.5 * pr + pg, kEng);
    EXPECT_NEAR(s0.m_dPRges.GetValue(), 1.1930560696, 1e-9);
    // P_H = H 9.81 (rho_L - rho_m) = 2*9.81*(1.16 - 0.815236) = 6.764264.
    EXPECT_NEAR(s0.m_dPH.GetValue(), 2.0 * 9.81 * (kRhoL - r0.rho), kEng);
    EXPECT_NEAR(s0.m_dPH.GetValue(), 6.7642642496, 1e-9);

    // The outgoing state: required pressure P_tot - P_H, the gas of both sets at the outlet.
    EXPECT_NEAR(out->m_dPzeSumme, 1.1930560696 - 6.7642642496, 1e-9);
    EXPECT_NEAR(out->m_dPSumme2, out->m_dPzeSumme, 1e-12);
    EXPECT_DOUBLE_EQ(out->m_dTVerbAus, s0.m_dTo.GetValue());
    EXPECT_DOUBLE_EQ(out->m_Satz1.m_dT, s1.m_dTo.GetValue());
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, s0.m_dTo.GetValue());
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dR, kR);
    EXPECT_DOUBLE_EQ(out->m_dRhoAus0, s0.m_dRhoAus.GetValue());
    EXPECT_DOUBLE_EQ(out->m_dRhoVor, s0.m_dRho.GetValue());
    EXPECT_DOUBLE_EQ(out->m_dWVor, s0.m_dW.GetValue());
    EXPECT_DOUBLE_EQ(out->m_Satz1.m_dSpaltFaktor, 2.0);  // M of a connecting piece without concentric air
    EXPECT_EQ(out->m_bOk1, 1);
    EXPECT_EQ(out->m_bOk0, 1);
    EXPECT_EQ(out->m_bSegmentiert, 0);
    EXPECT_DOUBLE_EQ(s0.m_dMassenstrom, 0.02);
    EXPECT_DOUBLE_EQ(v->m_dWdw.GetValue(), 0.12);
    EXPECT_EQ(s1.m_strBetriebsfall, " (" + LoadString(139) + ")");
}

// Chimney section, 140 degC, 20 % (1.2 m) of its 6 m outdoors.
TEST_F(RohrRechenTest, SchornsteinBeideSaetzeUndZug) {
    auto c = Schornstein();
    AbgasZustand in = Eingang(140.0, Kreis(0.16));
    const AbgasZustand* out = c->Calc(&in, 1, -1, nullptr, 0);
    const CRechnen& s1 = *c->Zustand(0, true);
    const CRechnen& s0 = *c->Zustand(0, false);

    // T_u = (80*20 + 20*0)/100 = 16; alpha_a = 8 + 0.15*20 = 11.
    EXPECT_DOUBLE_EQ(c->m_dUmgebungstemperatur.GetValue(), 16.0);
    EXPECT_DOUBLE_EQ(c->m_dAlphaAussen.GetValue(), 11.0);
    EXPECT_DOUBLE_EQ(c->m_dDhAussen.GetValue(), 0.17);

    // Set 1: k = 1/(1/5.39457 + 0.25 + 0.16/(0.17*11)) = 1/0.520934 = 1.919632;
    // K = 1.919632*0.502655*6/(0.02*1111.767) = 0.260373; T_o = 16 + 124 e^-K = 111.5748.
    const Referenz r1 = ReferenzFuer(*c, 140.0, 16.0, 1.0, Kreis(0.16), 11.0, 0.0);
    ErwarteWieReferenz(s1, r1);
    EXPECT_NEAR(s1.m_dK.GetValue(), 1.9196322714, 1e-8);
    EXPECT_NEAR(s1.m_dTo.GetValue(), 111.5747728236, 1e-8);
    EXPECT_NEAR(s1.m_dTm.GetValue(), 125.1713194936, 1e-8);
    // Outdoors the inner wall at the outlet is compared with the outlet air (0 degC)
    // with alpha 23: k_2 = 1/(0.185372 + 0.25 + 0.16/(0.17*23)) = 2.099551;
    // T_iob = 111.5748 - 2.099551/5.394569*111.5748 = 68.1502.
    EXPECT_NEAR(s1.m_dKWand.GetValue(), 2.0995509473, 1e-8);
    EXPECT_NEAR(s1.m_dTiob.GetValue(), 68.1501909130, 1e-8);

    // Set 0: T_u 15, S_H 0.5; T_o = 100.1202.
    const Referenz r0 = ReferenzFuer(*c, 140.0, 15.0, 0.5, Kreis(0.16), 11.0, 0.0);
    ErwarteWieReferenz(s0, r0);
    EXPECT_NEAR(s0.m_dTo.GetValue(), 100.1201933121, 1e-8);

    // Draught P_H = 6*9.81*(1.16 - 0.878593) = 16.56359; P_tot = 1.5 P_R + P_G = 1.64764.
    const double pr = (r0.psi * 6.0 / 0.16 + 0.5) * r0.rho / 2.0 * r0.w * r0.w;
    const double pg = r0.rhoO * r0.wO * r0.wO / 2.0 - r0.rhoE * r0.wE * r0.wE / 2.0;
    EXPECT_NEAR(s0.m_dPRges.GetValue(), 1.5 * pr + pg, kEng);
    EXPECT_NEAR(s0.m_dPH.GetValue(), 16.5635945888, 1e-9);
    // A chimney section adds P_H - P_tot to the draught: 16.56359 - 1.64764 = 14.91595.
    EXPECT_NEAR(out->m_dPzSumme, 14.9159548298, 1e-9);
    EXPECT_DOUBLE_EQ(s0.m_dPz, out->m_dPzSumme);
    EXPECT_DOUBLE_EQ(out->m_dPzeSumme, 0.0);
    // It hands on its set-1 values and its wall.
    EXPECT_DOUBLE_EQ(out->m_dAlphaI, s1.m_dAlphaI.GetValue());
    EXPECT_DOUBLE_EQ(out->m_dK, s1.m_dK.GetValue());
    EXPECT_DOUBLE_EQ(out->m_dWaermeWiderstand, 0.25);
    EXPECT_DOUBLE_EQ(out->m_dDh, 0.16);
    EXPECT_DOUBLE_EQ(out->m_dAlphaA, 11.0);
    EXPECT_DOUBLE_EQ(out->m_dLaengeSumme, 6.0);
    EXPECT_DOUBLE_EQ(out->m_dWAus, s0.m_dWAus.GetValue());
    EXPECT_DOUBLE_EQ(out->m_Satz1.m_dSpaltFaktor, 2.0);  // dry chimney
}

// The length above the shaft cools with the section: 5 m and 1 m above the
// shaft give the outlet temperatures of the 6 m section above (K = 0.260373).
TEST_F(RohrRechenTest, LaengeUeberDemSchachtKuehltMit) {
    auto c = Schornstein();
    c->m_dLaenge.SetValue(5.0);
    c->m_dLaengeUeberSchacht.SetValue(1.0);
    c->ResetLaenge();
    AbgasZustand in = Eingang(140.0, Kreis(0.16));
    c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_NEAR(c->Zustand(0, true)->m_dTo.GetValue(), 111.5747728236, 1e-8);
    EXPECT_NEAR(c->Zustand(0, false)->m_dTo.GetValue(), 100.1201933121, 1e-8);
}

TEST_F(RohrRechenTest, SchrittBuchfuehrung) {
    auto v = Verbindung();
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    // The driver hands step -1 as the 16-bit value 0xFFFF.
    v->Calc(&in, 1, 0xFFFF, nullptr, 0);
    EXPECT_EQ(v->m_nLetzterSchritt, 0);
    EXPECT_EQ(v->Zustaende0().size(), 1u);
    for (int step : {0, 1, 2}) v->Calc(&in, 1, step, nullptr, 0);
    EXPECT_EQ(v->m_nLetzterSchritt, 2);
    EXPECT_EQ(v->Zustaende0().size(), 3u);
    EXPECT_EQ(v->Zustaende1().size(), 3u);

    // A later step 1 does not go back: it computes into the states of step 2.
    const double vorher1 = v->Zustand(1, true)->m_dTo.GetValue();
    AbgasZustand heisser = Eingang(200.0, Kreis(0.15));
    v->Calc(&heisser, 1, 1, nullptr, 0);
    EXPECT_EQ(v->Zustaende1().size(), 3u);
    EXPECT_DOUBLE_EQ(v->Zustand(1, true)->m_dTo.GetValue(), vorher1);
    EXPECT_GT(v->Zustand(2, true)->m_dTo.GetValue(), vorher1);

    // A new run discards them all.
    v->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_EQ(v->Zustaende0().size(), 1u);
    EXPECT_EQ(v->m_nLetzterSchritt, 0);
}

TEST_F(RohrRechenTest, GesperrterAbschnittGibtFrischenZustand) {
    auto frisch = [](const AbgasZustand* z) {
        ASSERT_NE(z, nullptr);
        EXPECT_DOUBLE_EQ(z->m_dMassenstrom, 0.0);
        EXPECT_DOUBLE_EQ(z->m_Satz1.m_dT, 0.0);
        EXPECT_DOUBLE_EQ(z->m_dFlaeche, 0.0);
        EXPECT_EQ(z->m_bOk1, 1);
    };
    // A thermal damper closed at zeta 1000 while the generator is off.
    auto v = Verbindung();
    v->m_Zeta.m_DamperKind.SetValue(3);
    v->m_Zeta.m_DamperZetaOpen.SetValue(0.3);
    v->m_Zeta.m_DamperZetaClosed.SetValue(1000.0);
    AbgasZustand aus = Eingang(160.0, Kreis(0.15));
    aus.m_bWaermeInBetrieb = 0;
    frisch(v->Calc(&aus, 1, -1, nullptr, 0));
    EXPECT_DOUBLE_EQ(v->Zustand(0, false)->m_dTm.GetValue(), 0.0);
    EXPECT_EQ(v->m_bRechenFlag, 0);

    // 999.9 is no closed damper: its zeta joins the section's and the section is computed.
    v->m_Zeta.m_DamperZetaClosed.SetValue(999.9);
    const AbgasZustand* out = v->Calc(&aus, 1, -1, nullptr, 0);
    EXPECT_NEAR(v->m_dZetaSumme.GetValue(), 0.5 + 999.9, 1e-9);
    EXPECT_GT(out->m_Satz1.m_dT, 100.0);
    EXPECT_GT(v->Zustand(0, false)->m_dPR.GetValue(), 500.0);  // about 1000 dynamic pressures
    // With the generator running the open zeta counts.
    AbgasZustand an = Eingang(160.0, Kreis(0.15));
    v->Calc(&an, 1, -1, nullptr, 0);
    EXPECT_NEAR(v->m_dZetaSumme.GetValue(), 0.8, 1e-9);

    // No mass flow: nothing to compute.
    auto w = Verbindung();
    AbgasZustand leer = Eingang(160.0, Kreis(0.15));
    leer.m_dMassenstrom = 0.0;
    frisch(w->Calc(&leer, 1, -1, nullptr, 0));
    EXPECT_DOUBLE_EQ(w->Zustand(0, true)->m_dTm.GetValue(), 0.0);

    // A component left out of the case: the skip flag passes, the states are fresh.
    AbgasZustand skip = Eingang(160.0, Kreis(0.15));
    skip.m_bSkip = 1;
    w->Calc(&an, 1, -1, nullptr, 0);
    const AbgasZustand* s = w->Calc(&skip, 1, 0, nullptr, 0);
    EXPECT_EQ(s->m_bSkip, 1);
    EXPECT_DOUBLE_EQ(w->Zustand(0, true)->m_dTm.GetValue(), 0.0);
}

TEST_F(RohrRechenTest, AussenAlphaNachAnteilUndLuftfuehrung) {
    struct Fall {
        int routing;
        double anteil;
        double laengeFreien;
        double alpha;
    };
    for (const Fall f : {Fall{0, 100.0, 0.0, 23.0}, Fall{0, 40.0, 0.0, 14.0}, Fall{0, 0.0, 0.0, 8.0},
                         Fall{1, 100.0, 0.46, 23.0}, Fall{1, 100.0, 0.44, 8.0}, Fall{2, 100.0, 2.0, 8.0},
                         Fall{3, 100.0, 2.0, 8.0}}) {
        SCOPED_TRACE(testing::Message() << "routing " << f.routing << " share " << f.anteil);
        auto v = Verbindung();
        v->m_nLuftFuehrung = f.routing;
        v->m_dAnteilFreien.SetValue(f.anteil);
        v->m_dLaengeFreien.SetValue(f.laengeFreien);
        AbgasZustand in = Eingang(160.0, Kreis(0.15));
        v->Calc(&in, 1, -1, nullptr, 0);
        EXPECT_DOUBLE_EQ(v->m_dAlphaAussen.GetValue(), f.alpha);
    }
}

TEST_F(RohrRechenTest, FesteWiderstaendeDerBauarten) {
    struct Fall {
        int bauart;
        int routing;
        double te;
        double wdw;
    };
    const Fall faelle[] = {
        {69, 0, 40.0, 0.147},  {69, 0, 40.01, 0.101}, {69, 1, 100.0, 0.101}, {69, 1, 100.01, 0.075},
        {69, 0, 150.0, 0.075}, {69, 0, 150.01, 0.055}, {69, 2, 40.0, 0.12},   // a ventilated gap keeps its own
        {71, 0, 40.0, 0.72},   {71, 0, 100.0, 0.72},   {71, 0, 100.01, 0.606}, {71, 0, 150.01, 0.554},
        {70, 0, 40.0, 0.19},   {70, 0, 100.0, 0.19},   {70, 0, 150.0, 0.17},   {70, 0, 150.01, 0.15},
        {94, 0, 100.01, 0.17}, {94, 0, 40.01, 0.19},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << "type " << f.bauart << " T_e " << f.te);
        auto v = Verbindung();
        v->m_nLuftFuehrung = f.routing;
        v->m_Wdw.Schicht(0).m_nBauartNr = f.bauart;
        v->m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
        AbgasZustand in = Eingang(f.te, Kreis(0.15));
        v->Calc(&in, 1, -1, nullptr, 0);
        EXPECT_DOUBLE_EQ(v->m_dWdw.GetValue(), f.wdw);
        EXPECT_DOUBLE_EQ(v->Zustand(0, true)->m_dRWand.GetValue(), f.wdw);
        EXPECT_EQ(v->m_dWdw.GetState(), f.wdw == 0.12 ? kStateUser : kStatePreset);
        if (f.bauart == 70 || f.bauart == 94) {
            EXPECT_DOUBLE_EQ(v->m_Wdw.Schicht(0).m_dWdw.GetValue(), f.wdw);
            EXPECT_DOUBLE_EQ(v->m_Wdw.GetWdwGesamt(), f.wdw);
            EXPECT_EQ(v->m_Wdw.Schicht(0).m_bLambda, 0);
        }
    }
}

TEST_F(RohrRechenTest, SchichtWiderstandImSchacht) {
    struct Fall {
        double v;
        double t;
        double wdw;
    };
    for (const Fall f : {Fall{0.12, 0.03, 0.4}, Fall{0.12, 0.029, 0.22}, Fall{0.12, 0.015, 0.22},
                         Fall{0.12, 0.0149, 0.12}, Fall{0.4, 0.0, 0.4}, Fall{0.4, 0.05, 0.4}, Fall{0.5, 0.0, 0.5},
                         Fall{0.2, 0.015, 0.4}, Fall{0.2, 0.0149, 0.2}, Fall{0.05, 0.031, 0.4}}) {
        SCOPED_TRACE(testing::Message() << "v " << f.v << " t " << f.t);
        auto c = Schornstein();
        c->m_nLuftFuehrung = 1;
        SCHICHT& schacht = c->m_Wdw.Schicht(4);
        schacht.m_bLambda = 0;
        schacht.m_dWdw.SetValue(f.v);
        c->m_Wdw.Schicht(0).m_dDicke.SetValue(0.002);
        c->m_Wdw.Schicht(3).m_dDicke.SetValue(0.02);
        schacht.m_dDicke.SetValue(0.05);
        c->m_dDicke2.SetValue(f.t);
        ASSERT_TRUE(c->BestimmeSchichtWiderstand());
        EXPECT_DOUBLE_EQ(c->m_dWdw.GetValue(), f.wdw);
        EXPECT_NEAR(c->m_dWandstaerke.GetValue(), 0.072, 1e-12);
        EXPECT_NEAR(c->m_dDhAussen.GetValue(), 0.16 + 0.144, 1e-12);
    }

    auto c = Schornstein();
    c->m_Wdw.Schicht(4).m_bLambda = 0;
    c->m_Wdw.Schicht(4).m_dWdw.SetValue(0.5);
    EXPECT_FALSE(c->BestimmeSchichtWiderstand());  // no air routing 1
    c->m_nLuftFuehrung = 1;
    document.values[DocKey::kLayerBuildUp] = 1;
    EXPECT_FALSE(c->BestimmeSchichtWiderstand());  // "über Schichtenaufbau ermitteln"
    document.values[DocKey::kLayerBuildUp] = 0;
    c->m_Wdw.Schicht(4).m_bLambda = 1;
    EXPECT_FALSE(c->BestimmeSchichtWiderstand());  // the shaft layer is given by lambda
    EXPECT_DOUBLE_EQ(c->m_dWdw.GetValue(), 0.25);
}

// The chimney head's additional insulation as the section sees it.
class FakeKopf : public IKopfZuschlag {
public:
    double BestimmeZuschlag(double, double, double tAus, double alphaA, double, double) override {
        ++aufrufe;
        letztesTAus = tAus;
        letztesAlpha = alphaA;
        return 0.3;
    }
    int aufrufe = 0;
    double letztesTAus = 0.0;
    double letztesAlpha = 0.0;
};

FakeKopf* g_kopf = nullptr;
IKopfZuschlag* kopfZugriff(kestrel::CSKopf*) { return g_kopf; }

TEST_F(RohrRechenTest, KopfDaemmungErhoehtDenWandwiderstand) {
    FakeKopf kopf;
    g_kopf = &kopf;
    SetKopfZuschlagZugriff(&kopfZugriff);
    int platzhalter = 0;
    auto c = Schornstein();
    AbgasZustand in = Eingang(140.0, Kreis(0.16));
    in.m_pKopf = reinterpret_cast<kestrel::CSKopf*>(&platzhalter);  // only passed to the registered conversion

    // Without insulation kind (document value 14) the head is not asked.
    c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_EQ(kopf.aufrufe, 0);

    document.values[DocKey::kHeadInsulationKind] = 1;
    c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_GT(kopf.aufrufe, 0);
    EXPECT_DOUBLE_EQ(kopf.letztesAlpha, 23.0);  // alpha_a 11 counts as outdoors
    EXPECT_DOUBLE_EQ(c->m_dZuschlag, 0.3);
    const CRechnen& s1 = *c->Zustand(0, true);
    const double kWand = 1.0 / (1.0 / s1.m_dAlphaI.GetValue() + (0.25 + 0.3 + 0.16 / (0.17 * 23.0)) * 1.0);
    EXPECT_NEAR(s1.m_dKWand.GetValue(), kWand, 1e-12);
    // The inner wall where the insulation begins: after the length outdoors (kind 1 keeps the cold length).
    const double x = 6.0 - 1.2;
    const double tx = 16.0 + 124.0 * std::exp(-kPi * 0.16 * s1.m_dK.GetValue() * x /
                                               (0.02 * s1.m_dCp.GetValue()));
    EXPECT_NEAR(s1.m_dTx.GetValue(), tx, 1e-9);
    // With 1 m in the cold zone: kind 1 starts after the length outdoors,
    // kind 2 (outdoors and cold zone) after both.
    c->m_dLaengeKalt.SetValue(1.0);
    for (const int art : {1, 2}) {
        SCOPED_TRACE(art);
        document.values[DocKey::kHeadInsulationKind] = art;
        c->Calc(&in, 1, -1, nullptr, 0);
        const CRechnen& s = *c->Zustand(0, true);
        const double xa = art == 1 ? 6.0 - 1.2 : 6.0 - 1.2 - 1.0;
        const double ta = 16.0 + 124.0 * std::exp(-kPi * 0.16 * s.m_dK.GetValue() * xa /
                                                   (0.02 * s.m_dCp.GetValue()));
        EXPECT_NEAR(s.m_dTx.GetValue(), ta, 1e-9);
    }

    SetKopfZuschlagZugriff(nullptr);
    g_kopf = nullptr;
}

TEST(RohrStopRegel, MittlereTemperaturGerundet) {
    EXPECT_TRUE(rohr::TmWiederholt(123.4564, 123.4561));   // 123.456 both
    EXPECT_FALSE(rohr::TmWiederholt(123.4564, 123.4566));  // 123.456 against 123.457
    EXPECT_TRUE(rohr::TmWiederholt(-0.0004, 0.0004));
}

// A set that failed upstream stays failed in single occupancy, though this
// section converges in both sets: the flags are AND-ed along the walk.
TEST_F(RohrRechenTest, FehlgeschlagenerSatzBleibtFehlgeschlagen) {
    for (const int satz : {1, 0}) {
        SCOPED_TRACE(satz);
        auto v = Verbindung();
        AbgasZustand in = Eingang(160.0, Kreis(0.15));
        (satz == 1 ? in.m_bOk1 : in.m_bOk0) = 0;
        const AbgasZustand* out = v->Calc(&in, 1, -1, nullptr, 0);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->m_bOk1, satz == 1 ? 0 : 1);
        EXPECT_EQ(out->m_bOk0, satz == 0 ? 0 : 1);
        EXPECT_GT(v->Zustand(0, true)->m_dTo.GetValue(), 100.0) << "computed all the same";
    }
}

TEST_F(RohrRechenTest, MehrfachbelegungRechnetNurDenGewaehltenSatz) {
    auto einfach = Verbindung();
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    einfach->Calc(&in, 1, -1, nullptr, 0);
    const double tm1 = einfach->Zustand(0, true)->m_dTm.GetValue();

    SetMultipleOccupancy(true);
    aufbau.grunddaten->m_dTuo[0].SetValue(-3.0);
    auto v = Verbindung();
    AbgasZustand satz1 = Eingang(160.0, Kreis(0.15));
    satz1.m_bSatz1 = 1;
    satz1.m_bOk1 = 0;  // assigned, not AND-ed
    const AbgasZustand* out = v->Calc(&satz1, 1, -1, nullptr, 0);
    EXPECT_EQ(out->m_bOk1, 1);
    EXPECT_NEAR(v->Zustand(0, true)->m_dTm.GetValue(), tm1, 1e-12);
    EXPECT_DOUBLE_EQ(v->Zustand(0, false)->m_dTm.GetValue(), 0.0);
    // Indoors without outdoor or cold length the comparison temperature is 20 degC.
    const CRechnen& s1 = *v->Zustand(0, true);
    const double tiob = s1.m_dTo.GetValue() -
                        s1.m_dKWand.GetValue() / s1.m_dAlphaI.GetValue() * (s1.m_dTo.GetValue() - 20.0);
    EXPECT_NEAR(s1.m_dTiob.GetValue(), tiob, 1e-12);
    // The pressures wait for the pressure walk.
    EXPECT_DOUBLE_EQ(s1.m_dPR.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(out->m_dTUmgebungLuft, -3.0);  // the outlet air of the basic data

    AbgasZustand satz0 = Eingang(160.0, Kreis(0.15));
    v->Calc(&satz0, 1, -1, nullptr, 0);
    EXPECT_GT(v->Zustand(0, false)->m_dTm.GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(v->Zustand(0, true)->m_dTm.GetValue(), 0.0);
}

// In multiple occupancy a section with a share in the cold zone compares
// its inner wall at the outlet with the zone's ambient, not with 20 degC.
TEST_F(RohrRechenTest, MehrfachbelegungKaltanteilVergleichtMitDerZone) {
    SetMultipleOccupancy(true);
    aufbau.grunddaten->m_dTuo[0].SetValue(-3.0);
    auto v = Verbindung();
    v->m_dAnteilKalt.SetValue(30.0);
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    in.m_bSatz1 = 1;
    v->Calc(&in, 1, -1, nullptr, 0);
    const CRechnen& s1 = *v->Zustand(0, true);
    const double tx = aufbau.grunddaten->GetUmgebungsTemperatur(v->GetLuftFuehrung(), false, 0.0);
    ASSERT_NE(tx, 20.0);
    const double tiob = s1.m_dTo.GetValue() -
                        s1.m_dKWand.GetValue() / s1.m_dAlphaI.GetValue() * (s1.m_dTo.GetValue() - tx);
    EXPECT_NEAR(s1.m_dTiob.GetValue(), tiob, 1e-12);
}

// A walk keeps its comparison temperature for the ambient temperature it was
// asked at; at another one (-0 too) it is worked out anew. A connecting piece
// in single occupancy compares with the ambient itself.
TEST_F(RohrRechenTest, VergleichsTemperaturGiltFuerIhreUmgebung) {
    auto v = Verbindung();
    const rohr::VergleichsWerte werte;
    EXPECT_EQ(rohr::VergleichsTemperatur(*v, 20.0, werte), 20.0);
    EXPECT_EQ(rohr::VergleichsTemperatur(*v, 20.0, werte), 20.0);
    EXPECT_EQ(rohr::VergleichsTemperatur(*v, 15.0, werte), 15.0);
    EXPECT_FALSE(std::signbit(rohr::VergleichsTemperatur(*v, 0.0, werte)));
    EXPECT_TRUE(std::signbit(rohr::VergleichsTemperatur(*v, -0.0, werte)));
}

TEST_F(RohrRechenTest, AufstellraumGehtInDenWarmbereich) {
    auto c = Schornstein();
    c->m_dLaengeRaum.SetValue(2.0);
    c->m_dAnteilRaum.SetValue(30.0);
    c->m_dLaengeWarm.SetValue(1.0);
    c->m_dAnteilWarm.SetValue(10.0);
    document.values[DocKey::kVentilatedRoomZone] = 1;
    c->UebernimmAufstellraum();
    EXPECT_DOUBLE_EQ(c->m_dLaengeRaum.GetValue(), 2.0);
    document.values[DocKey::kVentilatedRoomZone] = 0;
    c->UebernimmAufstellraum();
    EXPECT_DOUBLE_EQ(c->m_dLaengeWarm.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(c->m_dAnteilWarm.GetValue(), 40.0);
    EXPECT_DOUBLE_EQ(c->m_dLaengeRaum.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(c->m_dAnteilRaum.GetValue(), 0.0);
}

TEST_F(RohrRechenTest, WaermedurchlassMitFesterWand) {
    auto c = Schornstein();
    c->m_dUmgebungstemperatur.SetValue(20.0);
    c->m_dAlphaAussen.SetValue(8.0);
    c->m_dDhAussen.SetValue(0.17);
    CRechnen st(aufbau.grunddaten.get());
    st.m_dR.SetValue(kR);
    st.m_dCO2 = kCO2;
    st.m_dC0 = kC0;
    st.m_dC1 = kC1;
    st.m_dC2 = kC2;
    st.m_dC3 = kC3;
    st.m_dMassenstrom = 0.02;
    c->IteriereWaermedurchlass(400.0, true, &st);
    const double k = 1.0 / (1.0 / st.m_dAlphaI.GetValue() + 0.25 + 0.16 / (0.17 * 8.0));
    EXPECT_NEAR(st.m_dK.GetValue(), k, 1e-12);
    EXPECT_NEAR(st.m_dTiwEin.GetValue(), 400.0 - k / st.m_dAlphaI.GetValue() * 380.0, 1e-9);
    EXPECT_DOUBLE_EQ(st.m_dRWand.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(st.m_dTm.GetValue(), 400.0);
}

}  // namespace
}  // namespace kestrel::test
