// The concentric air gap computed segment by segment: the cut into
// segments, both heat balances, what the section hands on, the exceptions
// and the abort, a section without length, and the air-side pressures.

#include "calc/rechnen/RechenAbbruch.h"
#include "components/flue/CalcExeption.h"
#include "components/flue/rohr/RohrRechnen.h"
#include "tests/components/flue/rohr/RohrRechenTestEnv.h"

#include <cmath>

namespace kestrel::test {
namespace {

class RohrKonzentrischTest : public RohrRechenTest {
protected:
    // 0.01 kg/s of flue gas at 120 degC, 0.0095 kg/s of air leaving the gap at 40 degC.
    AbgasZustand LasEingang(double t = 120.0) const {
        AbgasZustand z = Eingang(t, Kreis(0.08));
        z.m_dMassenstrom = 0.01;
        z.m_dMassenstromLuft = 0.0095;
        return z;
    }

    // A state prepared as the temperature iteration leaves it for the gap calculation.
    CRechnen Vorbereitet(double t, double tb) const {
        CRechnen st(aufbau.grunddaten.get());
        st.m_dH2O.SetValue(18.0);
        st.m_dR.SetValue(kR);
        st.m_dCO2 = kCO2;
        st.m_dC0 = kC0;
        st.m_dC1 = kC1;
        st.m_dC2 = kC2;
        st.m_dC3 = kC3;
        st.m_bDinKorrektur = true;
        st.m_dLuftWert.SetValue(1.0);  // M of a concentric connecting piece
        st.m_dTe.SetValue(t);
        st.m_dTm.SetValue(t);
        st.m_dTo.SetValue(t);
        st.m_dTmLuft.SetValue(tb);
        return st;
    }

    // Segments of length s chained from the bottom up by hand; returns the
    // mean of their T_m and leaves the last one's values in st.
    double Kette(CRohr& r, CRechnen& st, double s, int count, AbgasZustand& z, bool variantA) {
        double t = st.m_dTe.GetValue();
        double tb = st.m_dTmLuft.GetValue();
        double summe = 0.0;
        for (int i = 1; i <= count; ++i) {
            if (variantA)
                r.CalcLasSegmentA(&st, s, 20.0, t, tb, 1.0, &z, 1, 1, i);
            else
                r.CalcLasSegmentB(&st, s, 20.0, t, tb, 1.0, &z, 1, 1);
            t = st.m_dTo.GetValue();
            tb = st.m_dToLuft.GetValue();
            summe += st.m_dTm.GetValue();
        }
        return summe / count;
    }
};

TEST_F(RohrKonzentrischTest, SegmentlaengeHalbiertBisZurGrenze) {
    struct Fall {
        double maxd;
        double laenge;
        double segment;
        int anzahl;
    };
    // MaxDistance 0.3 (profile) and 0.4 (single occupancy, the document's answer).
    for (const Fall f : {Fall{0.3, 1.0, 0.25, 4}, Fall{0.3, 0.3, 0.3, 1}, Fall{0.4, 1.0, 0.25, 4},
                         Fall{0.4, 0.4, 0.4, 1}, Fall{0.3, 0.6, 0.3, 2}}) {
        for (const bool variantA : {true, false}) {
            SCOPED_TRACE(testing::Message() << "maxd " << f.maxd << " L " << f.laenge << " A " << variantA);
            maxDistance = f.maxd;
            auto r = Konzentrisch(f.laenge);
            SetSegmentWaermebilanzA(variantA);
            AbgasZustand in = LasEingang();
            r->Calc(&in, 1, -1, nullptr, 0);
            const CRechnen& s1 = *r->Zustand(0, true);

            CRechnen st = Vorbereitet(120.0, 40.0);
            AbgasZustand z = LasEingang();
            const double mittel = Kette(*r, st, f.segment, f.anzahl, z, variantA);
            EXPECT_NEAR(s1.m_dTo.GetValue(), st.m_dTo.GetValue(), 1e-10);
            EXPECT_NEAR(s1.m_dToLuft.GetValue(), st.m_dToLuft.GetValue(), 1e-10);
            // The section's mean is the mean of its segments, also after the
            // final pass of variant B (no start step left in it).
            EXPECT_NEAR(s1.m_dTm.GetValue(), mittel, 1e-10);
            // The density for the pressures belongs to that mean temperature.
            EXPECT_NEAR(s1.m_dRho.GetValue(), kPl / (kR * (mittel + 273.15)), 1e-12);
        }
    }
    // Halving once more would give a different section.
    maxDistance = 0.3;
    auto r = Konzentrisch(1.0);
    AbgasZustand in = LasEingang();
    r->Calc(&in, 1, -1, nullptr, 0);
    CRechnen st = Vorbereitet(120.0, 40.0);
    AbgasZustand z = LasEingang();
    Kette(*r, st, 0.5, 2, z, true);
    EXPECT_GT(std::fabs(r->Zustand(0, true)->m_dTo.GetValue() - st.m_dTo.GetValue()), 1e-6);
}

TEST_F(RohrKonzentrischTest, WasDerAbschnittWeitergibt) {
    for (const bool variantA : {true, false}) {
        SCOPED_TRACE(variantA ? "A" : "B");
        auto r = Konzentrisch(1.0);
        SetSegmentWaermebilanzA(variantA);
        AbgasZustand in = LasEingang();
        document.gapAirStores = 0;
        const AbgasZustand* out = r->Calc(&in, 1, -1, nullptr, 0);
        const CRechnen& s1 = *r->Zustand(0, true);
        const CRechnen& s0 = *r->Zustand(0, false);
        // The flue gas cools, the air warms on its way down.
        EXPECT_LT(s1.m_dTo.GetValue(), 120.0);
        EXPECT_GT(s1.m_dTo.GetValue(), 100.0);
        EXPECT_LT(s1.m_dToLuft.GetValue(), 40.0);
        EXPECT_DOUBLE_EQ(s1.m_dTeLuft.GetValue(), 40.0);
        EXPECT_GT(s1.m_dTmLuft.GetValue(), s1.m_dToLuft.GetValue());
        // The outgoing state: the air at the upper end per set, M = 1 of a
        // concentric connecting piece, alpha at the flue pipe, the segmented flag.
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dTLuftAus, s1.m_dToLuft.GetValue());
        EXPECT_DOUBLE_EQ(out->m_Satz0.m_dTLuftAus, s0.m_dToLuft.GetValue());
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dSpaltFaktor, 1.0);
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dAlphaSpalt, s1.m_dAlphaLuftInnen.GetValue());
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dLuftFuehrung, 3.0);
        EXPECT_EQ(out->m_bSegmentiert, 1);
        EXPECT_DOUBLE_EQ(out->m_dTLuftUnten, s0.m_dTeLuft.GetValue());
        // Document value 75 received the new air temperature of each set.
        EXPECT_EQ(document.gapAirStores, 2);
        EXPECT_DOUBLE_EQ(document.gapAir1, s1.m_dToLuft.GetValue());
        EXPECT_DOUBLE_EQ(document.gapAir0, s0.m_dToLuft.GetValue());
        // Air at both ends for the pressures.
        const double rhoOben = kPl / (288.0 * (s1.m_dToLuft.GetValue() + 273.15));
        EXPECT_NEAR(s1.m_dRhoLuftAus.GetValue(), rhoOben, 1e-12);
        EXPECT_NEAR(s1.m_dWLuftAus.GetValue(), 0.0095 / (r->GetVerbLuft()->m_Flaeche.GetValue() * rhoOben), 1e-12);
        EXPECT_NEAR(s1.m_dRhoLuftEin.GetValue(), kPl / (288.0 * (40.0 + 273.15)), 1e-12);
        EXPECT_DOUBLE_EQ(s1.m_dMassenstromLuft, 0.0095);
        EXPECT_TRUE(s1.m_bDinKorrektur);
    }
}

// Variant B: the heat the flue gas gives off in the segment, from the
// segment's own inlet, leaves the pipe by convection and radiation; the air
// keeps its part and the outer wall passes the rest.
TEST_F(RohrKonzentrischTest, BilanzBAusDemEigenenEintritt) {
    auto r = Konzentrisch(1.0);
    AbgasZustand in = LasEingang();
    r->Calc(&in, 1, -1, nullptr, 0);  // sets alpha_a and the outer diameter

    AbgasZustand z = LasEingang();
    double to[2] = {0.0, 0.0};
    int i = 0;
    for (const double teAbschnitt : {200.0, 110.0}) {
        CRechnen st = Vorbereitet(110.0, 38.0);
        st.m_dTe.SetValue(teAbschnitt);  // the inlet of the whole section plays no part
        ASSERT_TRUE(r->CalcLasSegmentB(&st, 0.25, 20.0, 110.0, 38.0, 1.0, &z, 1, 1));
        const double qg = st.m_dCp.GetValue() * 0.01 * (110.0 - st.m_dTo.GetValue());
        const double qgi = st.m_dLuftZusatz[2].GetValue();
        const double qga = st.m_dLuftZusatz[3].GetValue();
        const double qB = st.m_dLuftZusatz[4].GetValue();
        const double qOut = st.m_dLuftZusatz[5].GetValue();
        const double qRad = st.m_dLuftZusatz[6].GetValue();
        EXPECT_GT(qg, 0.0);
        EXPECT_NEAR(qgi + qRad, qg, 0.002);
        EXPECT_NEAR(qB, qgi - qga, 1e-9);
        EXPECT_NEAR(qOut, qg - qB, 1e-9);
        EXPECT_LE(std::fabs(st.m_dLuftZusatz[7].GetValue()), 0.0015);
        // The pipe surface lies between gas and air, the outer wall between air and surroundings.
        EXPECT_LT(st.m_dLuftZusatz[0].GetValue(), st.m_dTm.GetValue());
        EXPECT_GT(st.m_dLuftZusatz[0].GetValue(), st.m_dTmLuft.GetValue());
        EXPECT_GT(st.m_dLuftZusatz[1].GetValue(), 20.0);
        to[i++] = st.m_dTo.GetValue();
    }
    EXPECT_DOUBLE_EQ(to[0], to[1]);
}

TEST_F(RohrKonzentrischTest, AusnahmenUndIhreKennzeichen) {
    for (const bool variantA : {true, false}) {
        SCOPED_TRACE(variantA ? "A" : "B");
        // A flue gas above 2600 degC: set 1 of a connecting piece fails in its first segment.
        auto r = Konzentrisch(1.0);
        r->m_nNummer = 3;
        r->m_nSubNummer = 2;
        SetSegmentWaermebilanzA(variantA);
        AbgasZustand heiss = LasEingang(3000.0);
        try {
            r->Calc(&heiss, 1, -1, nullptr, 0);
            ADD_FAILURE() << "no exception";
        } catch (const CCalcExeption& e) {
            EXPECT_EQ(e.m_bFlag1, 1);
            EXPECT_EQ(e.m_bFlag2, 1);
            EXPECT_EQ(e.m_bFlag3, 0);
            EXPECT_EQ(e.m_nSegment, variantA ? 1 : 0);
            EXPECT_EQ(e.m_strMessage, "CTestRohr(3.2)");
            EXPECT_DOUBLE_EQ(e.m_dWert2, 40.0);    // air at the segment's lower end
            EXPECT_DOUBLE_EQ(e.m_dWert3, 3000.0);  // the section's inlet
        }

        // Air below absolute zero in set 0 of a chimney section.
        auto c = Konzentrisch(1.0);
        c->m_bIstVerbindung = 0;
        c->schornstein = 1;
        AbgasZustand kalt = LasEingang();
        c->Calc(&kalt, 1, -1, nullptr, 0);
        kalt.m_Satz0.m_dTLuftAus = -300.0;
        CRechnen st = Vorbereitet(120.0, -300.0);
        try {
            c->CalcLasAbschnitt(&st, 15.0, 1.0, &kalt, 0);
            ADD_FAILURE() << "no exception";
        } catch (const CCalcExeption& e) {
            EXPECT_EQ(e.m_bFlag1, 0);
            EXPECT_EQ(e.m_bFlag2, 0);
            EXPECT_EQ(e.m_bFlag3, 0);
            EXPECT_DOUBLE_EQ(e.m_dWert2, -300.0);
        }
    }

    // A non-finite balance (no air flowing through the gap) is the abort 1,
    // which passes the section on its way to the document's command.
    auto r = Konzentrisch(1.0);
    SetSegmentWaermebilanzA(true);
    AbgasZustand ohneLuft = LasEingang();
    ohneLuft.m_dMassenstromLuft = 0.0;
    try {
        r->Calc(&ohneLuft, 1, -1, nullptr, 0);
        ADD_FAILURE() << "no abort";
    } catch (const CRechenAbbruch& e) {
        EXPECT_EQ(e.GetCode(), 1);
    }
}

TEST(RohrSegmentRegeln, GrenzenDerBeidenBilanzen) {
    EXPECT_EQ(rohr::SegmentAStand(10, 0.14), 1);   // 0.1 K
    EXPECT_EQ(rohr::SegmentAStand(10, -0.14), 1);
    EXPECT_EQ(rohr::SegmentAStand(10, 0.16), 0);   // 0.2 K
    EXPECT_EQ(rohr::SegmentAStand(149, 0.0), 1);
    EXPECT_EQ(rohr::SegmentAStand(150, 0.0), -1);  // the bound even when converged
    EXPECT_FALSE(rohr::SegmentBKonvergiert(1, 0.0));  // the second pass is always made
    EXPECT_TRUE(rohr::SegmentBKonvergiert(2, 0.0009));
    EXPECT_TRUE(rohr::SegmentBKonvergiert(2, -0.0014));
    EXPECT_FALSE(rohr::SegmentBKonvergiert(2, 0.0016));
}

TEST_F(RohrKonzentrischTest, OhneLaengeBleibtDerZustand) {
    for (const bool variantA : {true, false}) {
        auto r = Konzentrisch(0.0);
        SetSegmentWaermebilanzA(variantA);
        AbgasZustand in = LasEingang();
        const AbgasZustand* out = nullptr;
        ASSERT_NO_THROW(out = r->Calc(&in, 1, -1, nullptr, 0));
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dT, 120.0);
        EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, 120.0);
        EXPECT_DOUBLE_EQ(out->m_Satz1.m_dTLuftAus, 40.0);
        EXPECT_DOUBLE_EQ(out->m_Satz0.m_dTLuftAus, 40.0);
        const CRechnen& s0 = *r->Zustand(0, false);
        EXPECT_DOUBLE_EQ(s0.m_dTm.GetValue(), 120.0);
        EXPECT_TRUE(std::isfinite(s0.m_dPRges.GetValue()));
        EXPECT_TRUE(std::isfinite(s0.m_dPwLuft));
        EXPECT_TRUE(std::isfinite(out->m_dPzeSumme));
        EXPECT_DOUBLE_EQ(document.gapAir1, 40.0);
    }
}

TEST_F(RohrKonzentrischTest, OhneMassenstromOderNachFehlschlag) {
    auto r = Konzentrisch(1.0);
    AbgasZustand in = LasEingang();
    r->Calc(&in, 1, -1, nullptr, 0);
    // No flue gas: true at once, the state as it was.
    AbgasZustand leer = LasEingang();
    leer.m_dMassenstrom = 0.0;
    CRechnen st = Vorbereitet(77.0, 33.0);
    EXPECT_TRUE(r->CalcLasAbschnitt(&st, 20.0, 1.0, &leer, 1));
    EXPECT_DOUBLE_EQ(st.m_dTm.GetValue(), 77.0);
    EXPECT_DOUBLE_EQ(st.m_dTmLuft.GetValue(), 33.0);

    // A set that failed in an earlier section is not computed again.
    AbgasZustand fehl = LasEingang();
    fehl.m_bOk1 = 0;
    const AbgasZustand* out = r->Calc(&fehl, 1, -1, nullptr, 0);
    EXPECT_EQ(out->m_bOk1, 0);
    EXPECT_EQ(out->m_bOk0, 1);
    EXPECT_DOUBLE_EQ(r->Zustand(0, true)->m_dTo.GetValue(), 0.0);
    EXPECT_LT(r->Zustand(0, false)->m_dTo.GetValue(), 120.0);
}

TEST_F(RohrKonzentrischTest, HeizgeraetAusLuftUntenIstAbgas) {
    auto r = Konzentrisch(1.0);
    CWaerme waerme;
    r->m_pVor = &waerme;
    AbgasZustand in = LasEingang();
    in.m_bWaermeInBetrieb = 0;
    const AbgasZustand* out = r->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(r->Zustand(0, true)->m_dTeLuft.GetValue(), 120.0);
    EXPECT_DOUBLE_EQ(out->m_dTLuftUnten, 120.0);
    r->m_pVor = nullptr;
}

TEST_F(RohrKonzentrischTest, LuftseitigeDruecke) {
    auto r = Konzentrisch(1.0);
    AbgasZustand in = LasEingang();
    in.m_dPLuftSumme = 1.0;
    const AbgasZustand* out = r->Calc(&in, 1, -1, nullptr, 0);
    CRechnen& s0 = *r->Zustand(0, false);
    const CVerbLuft& duct = *r->GetVerbLuft();
    // Single occupancy: P_G,B between the lower end (air leaving, warmer) and the upper end.
    const double pg = s0.m_dRhoLuftEin.GetValue() * std::pow(s0.m_dWLuftEin.GetValue(), 2) / 2.0 -
                      s0.m_dRhoLuftAus.GetValue() * std::pow(s0.m_dWLuftAus.GetValue(), 2) / 2.0;
    ASSERT_GT(pg, 0.0);
    EXPECT_NEAR(s0.m_dPGLuft.GetValue(), pg, 1e-12);
    const double rho = s0.m_dRhoLuft.GetValue();
    const double w = s0.m_dWLuft.GetValue();
    const double pr = (duct.m_Laenge.GetValue() * s0.m_dPsiLuft.GetValue() / duct.m_Durchmesser.GetValue() +
                       duct.m_ZetaSumme.GetValue()) * rho / 2.0 * w * w;
    EXPECT_NEAR(s0.m_dPRLuft.GetValue(), pr, 1e-12);
    EXPECT_NEAR(s0.m_dPRgesLuft.GetValue(), 1.2 * pr + 1.2 * pg, 1e-12);
    const double ph = (kRhoL - rho) * 1.0 * 9.81;
    EXPECT_NEAR(s0.m_dPHLuft.GetValue(), ph, 1e-12);
    EXPECT_NEAR(s0.m_dPwLuft, ph + 1.2 * pr + 1.2 * pg, 1e-12);
    EXPECT_NEAR(out->m_dPLuftSumme, 1.0 + s0.m_dPwLuft, 1e-12);
    EXPECT_DOUBLE_EQ(r->m_dZetaSummeLuft.GetValue(), duct.m_ZetaSumme.GetValue());

    // Against a faster air upstream (multiple occupancy) the change is
    // negative and counts without the safety coefficient; flows joining
    // add 0.35 (m_2/m_1)^2 dynamic pressures.
    SetMultipleOccupancy(true);
    AbgasZustand z = LasEingang();
    z.m_dWLuftVor = 5.0;
    z.m_dRhoLuftVor = 1.1;
    z.m_nAbzweigArt = 1;
    z.m_dEintrittsMassenstromLuft = 0.01;
    z.m_dMassenstromLuftZweig = 0.005;
    const double p = r->CalcDruckTerme(&z, 1, 0, 0.01, &s0);
    const double pgMf = rho * w * w / 2.0 - 1.1 * 25.0 / 2.0;
    ASSERT_LT(pgMf, 0.0);
    EXPECT_NEAR(s0.m_dPGLuft.GetValue(), pgMf, 1e-12);
    EXPECT_NEAR(s0.m_dZeta13Luft.GetValue(), 0.35 * 0.25, 1e-12);
    const double p13 = 0.35 * 0.25 * 1.1 / 2.0 * 25.0;
    EXPECT_NEAR(s0.m_dP13Luft.GetValue(), p13, 1e-12);
    EXPECT_NEAR(p, s0.m_dPHLuft.GetValue() + 1.2 * s0.m_dPRLuft.GetValue() + pgMf + 1.2 * p13, 1e-12);

    // A branch: half the air flow (v = 0.5) through a gap of half the area
    // (a = 0.5) at 60 degrees: zeta = (1 + 0.25^2 - 2 * 0.25 * 0.5) * (1 - 0.3 *
    // 0.5^0.27 * 0.5^0.11) = 0.8125 * 0.769468 = 0.625193, times 1.1 / 2 * 5^2.
    z.m_nAbzweigArt = 2;
    z.m_dEintrittsSpaltFlaeche = 0.01;
    z.m_dSpaltFlaecheZweig = 0.02;
    z.m_dEintrittsWinkel = 60.0;
    const double pZweig = r->CalcDruckTerme(&z, 1, 0, 0.01, &s0);
    EXPECT_NEAR(s0.m_dZeta23Luft.GetValue(), 0.625193, 1e-6);
    EXPECT_NEAR(s0.m_dP23Luft.GetValue(), 8.59641, 1e-5);
    EXPECT_DOUBLE_EQ(s0.m_dP13Luft.GetValue(), 0.0);
    EXPECT_NEAR(pZweig, s0.m_dPHLuft.GetValue() + 1.2 * s0.m_dPRLuft.GetValue() + pgMf + 1.2 * 8.59641, 1e-5);
}

}  // namespace
}  // namespace kestrel::test
