// The pressures of a pipe section: the safety coefficient on the velocity-
// pressure change, junction and branch terms, where each kind of section
// adds its terms, the entry it hands on, the sections that take no part, and
// the values that follow an edited item.

#include "components/flue/Abzweige.h"
#include "tests/components/flue/rohr/RohrRechenTestEnv.h"

namespace kestrel::test {
namespace {

// The section state of set 0 after a single-occupancy walk.
const CRechnen& Satz0(const CRohr& r) { return *r.Zustand(r.m_nLetzterSchritt, false); }

TEST_F(RohrRechenTest, GeschwindigkeitsdruckMitUndOhneSicherheit) {
    // Upstream area larger: the gas enters slower than it leaves, P_G > 0 counts with S_E.
    auto v = Verbindung();
    AbgasZustand langsam = Eingang(160.0, Kreis(0.2));
    v->Calc(&langsam, 1, -1, nullptr, 0);
    const CRechnen& s = Satz0(*v);
    const double pg = s.m_dRhoAus.GetValue() * std::pow(s.m_dWAus.GetValue(), 2) / 2.0 -
                      s.m_dRhoEin.GetValue() * std::pow(s.m_dWEin.GetValue(), 2) / 2.0;
    ASSERT_GT(pg, 0.0);
    EXPECT_NEAR(s.m_dPG.GetValue(), pg, 1e-12);
    EXPECT_NEAR(s.m_dPRges.GetValue(), 1.5 * s.m_dPR.GetValue() + 1.5 * pg, 1e-12);
    // The larger upstream area also brings the contraction into the section's zeta.
    EXPECT_GT(v->m_dZetaSumme.GetValue(), 0.5);

    // Upstream area smaller: P_G < 0 counts as it is.
    AbgasZustand schnell = Eingang(160.0, Kreis(0.12));
    v->Calc(&schnell, 1, -1, nullptr, 0);
    const CRechnen& t = Satz0(*v);
    ASSERT_LT(t.m_dPG.GetValue(), 0.0);
    EXPECT_NEAR(t.m_dPRges.GetValue(), 1.5 * t.m_dPR.GetValue() + t.m_dPG.GetValue(), 1e-12);

    // In multiple occupancy the change is taken against the state upstream.
    SetMultipleOccupancy(true);
    AbgasZustand mf = Eingang(160.0, Kreis(0.15));
    v->Calc(&mf, 1, -1, nullptr, 0);
    mf.m_dRhoVor = 0.9;
    mf.m_dWVor = 2.0;
    v->CalcDruecke(&mf, 1, -1, 0);
    const CRechnen& u = Satz0(*v);
    EXPECT_NEAR(u.m_dPG.GetValue(),
                0.9 * 4.0 / 2.0 - u.m_dRho.GetValue() * u.m_dW.GetValue() * u.m_dW.GetValue() / 2.0, 1e-12);
}

TEST_F(RohrRechenTest, ZusammenflussUndAbzweig) {
    auto v = Verbindung();
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    v->Calc(&in, 1, -1, nullptr, 0);

    AbgasZustand z = in;
    z.m_nAbzweigArt = 1;
    z.m_dEintrittsFlaeche = Kreis(0.15);
    z.m_dFlaecheZweig = Kreis(0.1);
    z.m_dEintrittsMassenstrom = 0.02;
    z.m_dEintrittsWinkel = 45.0;
    z.m_dRhoVor = 0.85;
    z.m_dWVor = 1.5;
    // Kind 1 without a second flow: no junction term.
    z.m_dMassenstromZweig = 0.0;
    ASSERT_NE(v->CalcDruecke(&z, 1, 0, 0), nullptr);
    EXPECT_DOUBLE_EQ(Satz0(*v).m_dZeta13.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(Satz0(*v).m_dP13.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(Satz0(*v).m_dP23.GetValue(), 0.0);

    // With a second flow: zeta of EN 13384-2 on the state's areas, angle and
    // the joining chain's share of the combined flow (0.01 of 0.02; the
    // branch is the smaller area, so J = 1):
    // 0.03 (1 - 0.5)^2 - (1 + 1.62 (cos 45 - 1)) 0.5^2 + 0.5 (1 - 0.5).
    z.m_dMassenstromZweig = 0.01;
    v->CalcDruecke(&z, 1, 0, 0);
    const double zeta = 0.12612175361944825;
    const CRechnen& s = Satz0(*v);
    EXPECT_NEAR(s.m_dZeta13.GetValue(), zeta, 1e-9);  // pi to ten digits
    EXPECT_NEAR(s.m_dP13.GetValue(), zeta * 0.85 / 2.0 * 1.5 * 1.5, 1e-9);
    const double p13 = s.m_dP13.GetValue();
    EXPECT_NEAR(s.m_dPRges.GetValue(),
                1.5 * s.m_dPR.GetValue() + s.m_dPG.GetValue() + (p13 > 0.0 ? 1.5 : 1.0) * p13, 1e-12);

    // Kind 2 with a branch entry: the branch zeta; no junction term.
    z.m_nAbzweigArt = 2;
    z.m_Eintritt.m_nType = ZetaTyp::kAbzweig;
    v->CalcDruecke(&z, 1, 0, 0);
    // 0.5 (1 - 0.5) - (1.2 (cos 45 - 1) 0.5^2 + 0.92 (1 - 0.5)^2).
    const double zetaB = 0.10786796564403572;
    EXPECT_NEAR(Satz0(*v).m_dZeta23.GetValue(), zetaB, 1e-9);
    EXPECT_NEAR(Satz0(*v).m_dP23.GetValue(), zetaB * 0.85 / 2.0 * 2.25, 1e-9);
    EXPECT_DOUBLE_EQ(Satz0(*v).m_dP13.GetValue(), 0.0);
    // Another entry is evaluated by its type (here 2 pieces of 0.35); an empty one gives none.
    z.m_Eintritt.m_nType = ZetaTyp::kZetaJeStueck;
    z.m_Eintritt.m_Count.SetValue(2);
    z.m_Eintritt.m_Angle.SetValue(0.35);
    v->CalcDruecke(&z, 1, 0, 0);
    EXPECT_NEAR(Satz0(*v).m_dZeta23.GetValue(), 0.7, 1e-12);
    z.m_Eintritt = ZetaEntry{};
    v->CalcDruecke(&z, 1, 0, 0);
    EXPECT_DOUBLE_EQ(Satz0(*v).m_dP23.GetValue(), 0.0);
}

TEST_F(RohrRechenTest, WoDieAbschnitteIhreDrueckeAddieren) {
    // A sound absorber by its pressure adds to the required pressure.
    auto v = Verbindung();
    v->m_Zeta.m_nAbsorberMode = 1;
    v->m_Zeta.m_AbsorberLoss.SetValue(3.0);
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    in.m_dPzeSumme = 10.0;
    const AbgasZustand* out = v->Calc(&in, 1, -1, nullptr, 0);
    const CRechnen& s = Satz0(*v);
    const double p = s.m_dPRges.GetValue() - s.m_dPH.GetValue() + 3.0;
    EXPECT_NEAR(out->m_dPzeSumme, 10.0 + p, 1e-12);
    EXPECT_NEAR(out->m_dPSumme2, p, 1e-12);

    // Below a junction whose upstream module is a connecting piece the
    // connecting piece adds to the draught.
    auto unten = Verbindung();
    CAbzweige abzweig;
    abzweig.m_pVor = unten.get();
    v->m_pVor = &abzweig;
    out = v->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_NEAR(out->m_dPzeSumme, 10.0, 1e-12);
    EXPECT_NEAR(out->m_dPzSumme, -p, 1e-12);
    // ... and to the required pressure as component 1 with the trouser piece in the chimney.
    document.values[DocKey::kTrouserPiecePosition] = 2;
    out = v->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_NEAR(out->m_dPzeSumme, 10.0 - p, 1e-12);
    v->m_pVor = nullptr;

    // A chimney section as component 1 with the trouser piece in the chimney adds to the required pressure.
    auto c = Schornstein();
    out = c->Calc(&in, 1, -1, nullptr, 0);
    const CRechnen& t = Satz0(*c);
    EXPECT_NEAR(out->m_dPzeSumme, 10.0 + t.m_dPRges.GetValue() - t.m_dPH.GetValue(), 1e-12);
    EXPECT_DOUBLE_EQ(out->m_dPzSumme, 0.0);
    // Otherwise a chimney section gives its draught, less its sound absorber's surcharge.
    document.values[DocKey::kTrouserPiecePosition] = 0;
    c->m_Zeta.m_nAbsorberMode = 1;
    c->m_Zeta.m_AbsorberLoss.SetValue(4.0);
    in.m_dPzSumme = 20.0;
    out = c->Calc(&in, 1, -1, nullptr, 0);
    const CRechnen& u = Satz0(*c);
    EXPECT_NEAR(out->m_dPzSumme, 20.0 + u.m_dPH.GetValue() - u.m_dPRges.GetValue() - 4.0, 1e-12);
    EXPECT_NEAR(out->m_dPzeSumme, 10.0, 1e-12);
    in.m_dPzSumme = 0.0;

    // A section of no known kind adds only to the further sum.
    auto x = NewRohr();
    Rund(*x, 0.15, 0.002, 2.0, 0.12);
    out = x->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_NEAR(out->m_dPzeSumme, 10.0, 1e-12);
    EXPECT_NEAR(out->m_dPSumme2, Satz0(*x).m_dPRges.GetValue() - Satz0(*x).m_dPH.GetValue(), 1e-12);
}

TEST_F(RohrRechenTest, LuftleitungNachSchachtCode) {
    const auto mitLeitung = [this](CRohr& r) {
        r.CreateVerbLuft(&aufbau);
        CVerbLuft& duct = *r.GetVerbLuft();
        duct.m_Laenge.SetValue(2.0);
        duct.m_Flaeche.SetValue(0.005);
        duct.m_Durchmesser.SetValue(0.05);
        duct.m_Rauigkeit.SetValue(0.001);
        duct.m_Temperatur.SetValue(15.0);
    };
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    in.m_dPLuftSumme = 1.0;

    // A separate combustion-air duct (0x1000): the connecting piece adds its loss to both air sums.
    aufbau.schachtCode = 0x1000;
    auto v = Verbindung();
    mitLeitung(*v);
    const AbgasZustand* out = v->Calc(&in, 1, -1, nullptr, 0);
    const CVerbLuftWerte* rec = v->GetVerbLuft()->GetWerte(0);
    ASSERT_NE(rec, nullptr);
    EXPECT_GT(rec->m_dDruckverlust, 0.0);
    EXPECT_NEAR(out->m_dPLuftSumme, 1.0 + rec->m_dDruckverlust, 1e-12);
    EXPECT_NEAR(out->m_dPLuftSumme2, rec->m_dDruckverlust, 1e-12);
    // The section's own air values are 0, so the next one reads the duct's record.
    EXPECT_DOUBLE_EQ(out->m_dRhoLuftVor, rec->m_dRho);
    EXPECT_DOUBLE_EQ(out->m_dWLuftVor, rec->m_dW);

    // A chimney section takes that duct only without connecting pieces, and never as the top extension.
    auto c = Schornstein();
    mitLeitung(*c);
    out = c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(out->m_dPLuftSumme, 1.0);
    aufbau.verbindungsstueck = -1;
    out = c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_GT(out->m_dPLuftSumme, 1.0);
    c->m_bSonderabschnitt = 1;
    out = c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(out->m_dPLuftSumme, 1.0);
    // Horizontal and vertical ducts (0x3000) belong to both kinds.
    c->m_bSonderabschnitt = 0;
    aufbau.verbindungsstueck = 0;
    aufbau.schachtCode = 0x3000;
    out = c->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_GT(out->m_dPLuftSumme, 1.0);
    EXPECT_DOUBLE_EQ(out->m_dPLuftSumme2, 0.0);  // the chimney's second air term stays
}

TEST_F(RohrRechenTest, EintrittWirdWeitergegeben) {
    auto v = Verbindung();
    v->m_bHatEintritt = 1;
    v->m_Zeta.m_Entries[0].m_nType = ZetaTyp::kAbzweig;
    v->m_Zeta.m_Entries[0].m_Angle.SetValue(60.0);
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    const AbgasZustand* out = v->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(out->m_dEintrittsMassenstrom, 0.02);
    EXPECT_DOUBLE_EQ(out->m_dEintrittsFlaeche, Kreis(0.15));
    EXPECT_DOUBLE_EQ(out->m_dEintrittsWinkel, 60.0);
    EXPECT_EQ(out->m_Eintritt.m_nType, ZetaTyp::kAbzweig);
    EXPECT_DOUBLE_EQ(out->m_dEintrittsSpaltFlaeche, 0.0);  // no duct

    v->m_bHatEintritt = 0;
    in.m_dEintrittsMassenstrom = 5.0;
    out = v->Calc(&in, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(out->m_dEintrittsMassenstrom, 0.0);
    EXPECT_EQ(out->m_Eintritt.m_nType, ZetaTyp::kLeer);
}

TEST_F(RohrRechenTest, AbschnittOhneTeilnahmeGibtNull) {
    auto v = Verbindung();
    AbgasZustand in = Eingang(160.0, Kreis(0.15));
    v->Calc(&in, 1, -1, nullptr, 0);
    AbgasZustand z = in;
    z.m_bSkip = 1;
    EXPECT_EQ(v->CalcDruecke(&z, 1, 0, 0), nullptr);
    EXPECT_EQ(v->m_Zustand.m_bSkip, 1);  // the outgoing state holds the copy of the input
    z.m_bSkip = 0;
    v->m_bRechenFlag = 0;
    EXPECT_EQ(v->CalcDruecke(&z, 1, 0, 1), nullptr);  // the walk flag with the generator off
    EXPECT_NE(v->CalcDruecke(&z, 1, 0, 0), nullptr);
    v->m_Zeta.m_DamperKind.SetValue(2);
    v->m_Zeta.m_DamperZetaClosed.SetValue(1000.0);
    EXPECT_EQ(v->CalcDruecke(&z, 1, 0, 0), nullptr);
    auto leer = Verbindung();
    EXPECT_EQ(leer->CalcDruecke(&z, 1, 0, 0), nullptr);  // no states yet
    EXPECT_EQ(leer->CalcDruecke(nullptr, 1, 0, 0), nullptr);
}

TEST_F(RohrRechenTest, WertGeaendertHaeltAbhaengigeWerte) {
    auto c = Schornstein();
    c->m_dLaenge.SetValue(4.0);
    c->m_dAnteilFreien.SetValue(0.0);
    c->m_dLaengeFreien.SetValue(0.0);
    c->m_dAnteilFreien.SetValue(25.0);
    EXPECT_TRUE(c->WertGeaendert(c->m_dAnteilFreien));
    EXPECT_DOUBLE_EQ(c->m_dLaengeFreien.GetValue(), 1.0);
    EXPECT_EQ(c->m_dLaengeFreien.GetState(), kStateUser);
    // The remaining zone takes the rest (no ventilated room here: the warm zone).
    EXPECT_DOUBLE_EQ(c->m_dLaengeWarm.GetValue(), 3.0);
    EXPECT_DOUBLE_EQ(c->m_dAnteilWarm.GetValue(), 75.0);

    c->m_dLaengeKalt.SetValue(2.0);
    c->WertGeaendert(c->m_dLaengeKalt);
    EXPECT_DOUBLE_EQ(c->m_dAnteilKalt.GetValue(), 50.0);
    EXPECT_DOUBLE_EQ(c->m_dLaengeWarm.GetValue(), 1.0);
    // Without a length a share stays as it is.
    c->m_dLaenge.SetValue(0.0);
    c->m_dLaengeKalt.SetValue(1.0);
    c->WertGeaendert(c->m_dLaengeKalt);
    EXPECT_DOUBLE_EQ(c->m_dAnteilKalt.GetValue(), 50.0);

    c->m_dWdw.SetState(kStatePreset);
    c->m_nWdwGruppe.SetValue(6);
    c->WertGeaendert(c->m_dWdw);
    EXPECT_EQ(c->m_nWdwGruppe.GetValue(), 5);
    EXPECT_EQ(c->m_dWdw.GetState(), kStateUser);

    c->m_dRauigkeitAussen.SetState(kStatePreset);
    c->m_dRauigkeit.SetValue(0.002);
    c->WertGeaendert(c->m_dRauigkeit);
    EXPECT_DOUBLE_EQ(c->m_dRauigkeitAussen.GetValue(), 0.002);
    c->m_dRauigkeit.SetValue(0.003);
    c->WertGeaendert(c->m_dRauigkeit);  // still a computed value: it follows again
    EXPECT_DOUBLE_EQ(c->m_dRauigkeitAussen.GetValue(), 0.003);
    c->m_dRauigkeitAussen.SetState(kStateUser);
    c->m_dRauigkeit.SetValue(0.004);
    c->WertGeaendert(c->m_dRauigkeit);
    EXPECT_DOUBLE_EQ(c->m_dRauigkeitAussen.GetValue(), 0.003);

    c->m_dDurchmesser.SetValue(0.2);
    c->WertGeaendert(c->m_dDurchmesser);
    EXPECT_NEAR(c->m_dFlaeche.GetValue(), Kreis(0.2), 1e-6);
    EXPECT_NEAR(c->m_dDhAussen.GetValue(), 0.21, 1e-9);
    EXPECT_DOUBLE_EQ(c->m_dLaengeUeberSchacht.GetMax(), 9999.0);
    // The topmost chimney section with an air routing may reach 3 D_h above the shaft.
    c->m_nNummer = 2;
    c->m_nLuftFuehrung = 1;
    c->WertGeaendert(c->m_dDurchmesser);
    EXPECT_NEAR(c->m_dLaengeUeberSchacht.GetMax(), 0.6, 1e-6);

    c->m_dEintrittsWinkel.SetValue(30.0);
    c->WertGeaendert(c->m_dEintrittsWinkel);
    EXPECT_DOUBLE_EQ(c->m_Zeta.m_Entries[0].m_Angle.GetValue(), 30.0);

    c->m_dWandstaerkeAussen.SetState(kStatePreset);
    EXPECT_TRUE(c->WertGeaendert(c->m_dWandstaerkeAussen));
    EXPECT_EQ(c->m_dWandstaerkeAussen.GetState(), kStateUser);
}

}  // namespace
}  // namespace kestrel::test
