// A surface-temperature proof filled from a calculated connecting piece and
// chimney section: the values it takes, its private section copy of the same
// kind, the calculation on that copy, and the copy of the proof.

#include "components/flue/rohr/OberflTempRohr.h"

#include "foundation/util/Numeric.h"
#include "tests/components/flue/rohr/RohrRechenTestEnv.h"

namespace kestrel::test {

// The two section kinds, told apart by their class as CVerb and CSchorn are.
class CTestVerbOft : public CTestRohr {
    KESTREL_DECLARE_DYNCREATE(CTestVerbOft);

public:
    CTestVerbOft() { m_bIstVerbindung = 1; }
};

class CTestSchornOft : public CTestRohr {
    KESTREL_DECLARE_DYNCREATE(CTestSchornOft);

public:
    CTestSchornOft() { schornstein = 1; }
};

KESTREL_IMPLEMENT_DYNCREATE(CTestVerbOft, CTestRohr, 1)
KESTREL_IMPLEMENT_DYNCREATE(CTestSchornOft, CTestRohr, 1)

namespace {

const CRohr& AbschnittVon(const COberflTemp& p) {
    const auto* r = dynamic_cast<const OberflTempRohr*>(p.GetRohr());
    EXPECT_NE(r, nullptr);
    return r->Rohr();
}

class OberflTempRohrTest : public RohrRechenTest {
protected:
    // A calculated connecting piece (D 0.15 m, wall 2 mm, 1/Lambda 0.12), flue gas 160 degC.
    std::unique_ptr<CTestVerbOft> Verbindungsstueck() {
        auto v = std::make_unique<CTestVerbOft>();
        v->SetSettings(&aufbau);
        Rund(*v, 0.15, 0.002, 2.0, 0.12);
        v->m_dAlphaAussen.SetValue(8.0);
        v->m_dDhAussen.SetValue(0.154);
        v->m_strBezeichnung.SetValue("Verbindungsstück einwandig");
        v->m_nNummer = 2;
        v->m_nSubNummer = 1;
        AbgasZustand in = Eingang(160.0, Kreis(0.15));
        EXPECT_NE(v->Calc(&in, 1, -1, nullptr, 0), nullptr);
        return v;
    }

    // Insulation 40 mm at 0.04 W/(m K) and a plaster of R 0.05.
    static void Daemmung(COberflTemp& p) {
        SCHICHT& d = p.m_Schichten.Schicht(1);
        d.m_dDicke.SetValue(0.04);
        d.m_dLambda.SetValue(0.04);
        d.m_bLambda = 1;
        d.m_bNeuBerechnen = 0;
        SCHICHT& w = p.m_Schichten.Schicht(4);
        w.m_dDicke.SetValue(0.01);
        w.m_dWdw.SetValue(0.05);
        w.m_bLambda = 0;
        w.m_bNeuBerechnen = 0;
    }
};

TEST_F(OberflTempRohrTest, FuelltAusAbschnittUndZustand) {
    auto v = Verbindungsstueck();
    const CRechnen& st = *v->Zustand(0, true);
    COberflTemp p;
    ASSERT_TRUE(FillOberflTemp(*v, 0, p));

    EXPECT_EQ(p.m_dAlphaAussen, 8.0);
    EXPECT_EQ(p.m_dDh, 0.15);
    EXPECT_EQ(p.m_dDha, 0.154);
    EXPECT_EQ(p.m_nQuerschnittsform, 0);
    EXPECT_EQ(p.m_dTRaum, v->m_dUmgebungstemperatur.GetValue());
    EXPECT_EQ(p.m_dTRaum, 20.0);  // the installation room
    EXPECT_EQ(p.m_strBezeichnung, "Verbindungsstück einwandig");
    EXPECT_EQ(p.m_nNummer1, 2);
    EXPECT_EQ(p.m_nNummer2, 1);
    EXPECT_EQ(p.m_nRohrArt, 0);
    EXPECT_EQ(p.m_dTAbgas, 160.0);  // the inlet temperature of the state
    EXPECT_EQ(p.m_dAlphaInnen, st.m_dAlphaI.GetValue());
    EXPECT_EQ(p.m_dKWert, st.m_dK.GetValue());
    EXPECT_EQ(p.m_dTiwEintritt, st.m_dTiwEin.GetValue());
    EXPECT_EQ(p.m_nSchritt, 0);
    // Layer 1 is the section's wall, given by its resistance.
    const SCHICHT& flue = p.m_Schichten.Schicht(0);
    EXPECT_EQ(flue.m_dDicke.GetValue(), 0.002);
    EXPECT_EQ(flue.m_dWdw.GetValue(), 0.12);
    EXPECT_EQ(flue.m_bLambda, 0);

    // A copy of its own, of the same kind, with the states.
    const CRohr& kopie = AbschnittVon(p);
    EXPECT_NE(&kopie, v.get());
    EXPECT_EQ(kopie.GetRuntimeClass(), v->GetRuntimeClass());
    EXPECT_TRUE(kopie.IstVerbindungsstueck());
    EXPECT_NE(kopie.Zustand(0, true), nullptr);
    EXPECT_FALSE(kopie.IstUngleich(*v));
}

TEST_F(OberflTempRohrTest, RechnetAufDerEigenenKopie) {
    auto v = Verbindungsstueck();
    const double tmVorher = v->Zustand(0, true)->m_dTm.GetValue();
    COberflTemp p;
    ASSERT_TRUE(FillOberflTemp(*v, 0, p));
    Daemmung(p);
    p.CalcOberflTemp();

    // The copy's state at T_g with the wall kept; the chosen section is untouched.
    const CRechnen& st = *AbschnittVon(p).Zustand(0, true);
    EXPECT_EQ(st.m_dTm.GetValue(), 160.0);
    EXPECT_EQ(p.m_dAlphaInnen, st.m_dAlphaI.GetValue());
    EXPECT_EQ(p.m_dKWert, st.m_dK.GetValue());
    EXPECT_EQ(p.m_dTiwEintritt, st.m_dTiwEin.GetValue());
    EXPECT_EQ(v->Zustand(0, true)->m_dTm.GetValue(), tmVorher);
    EXPECT_LT(tmVorher, 160.0);

    EXPECT_DOUBLE_EQ(p.m_dRAbgas, 0.12);
    EXPECT_DOUBLE_EQ(p.m_dRDaemm, 1.0);
    EXPECT_DOUBLE_EQ(p.m_dRWandAussen, 0.05);
    const double ai = p.m_dAlphaInnen;
    const double ts = 20.0 + 140.0 * (0.05 + 1.0 / 8.0) / (1.0 / 8.0 + 0.05 + 1.0 + 0.12 + 1.0 / ai);
    EXPECT_EQ(p.m_dTOberfl, RoundTo(ts, 1.0));
    EXPECT_GT(p.m_dTOberfl, 20.0);

    // With T_g = T_u the surface has the room's temperature.
    p.m_dTAbgas = p.m_dTRaum;
    p.CalcOberflTemp();
    EXPECT_EQ(p.m_dTOberfl, 20.0);
}

TEST_F(OberflTempRohrTest, KopieBehaeltDieArtDesAbschnitts) {
    auto v = Verbindungsstueck();
    COberflTemp p;
    ASSERT_TRUE(FillOberflTemp(*v, 0, p));
    COberflTemp kopie;
    kopie.CopyFrom(p);
    EXPECT_TRUE(kopie.IsEqual(p));
    EXPECT_EQ(AbschnittVon(kopie).GetRuntimeClass(), KESTREL_RUNTIME_CLASS(CTestVerbOft));
    EXPECT_TRUE(AbschnittVon(kopie).IstVerbindungsstueck());
    EXPECT_NE(&AbschnittVon(kopie), &AbschnittVon(p));

    // A chimney section, copied while an edit copies only the construction.
    auto s = std::make_unique<CTestSchornOft>();
    s->SetSettings(&aufbau);
    Rund(*s, 0.16, 0.005, 6.0, 0.25);
    AbgasZustand in = Eingang(180.0, Kreis(0.16));
    ASSERT_NE(s->Calc(&in, 1, -1, nullptr, 0), nullptr);
    CRohr::SetCopyMode(RohrKopie::kBauart);
    COberflTemp schorn;
    ASSERT_TRUE(FillOberflTemp(*s, 0, schorn));
    kopie.CopyFrom(schorn);
    EXPECT_EQ(CRohr::GetCopyMode(), RohrKopie::kBauart);
    CRohr::SetCopyMode(RohrKopie::kAlles);
    EXPECT_EQ(schorn.m_nRohrArt, 1);
    EXPECT_EQ(kopie.m_nRohrArt, 1);
    EXPECT_EQ(AbschnittVon(kopie).GetRuntimeClass(), KESTREL_RUNTIME_CLASS(CTestSchornOft));
    EXPECT_FALSE(AbschnittVon(kopie).IstVerbindungsstueck());
    // The copy is whole: it has the state to compute with.
    kopie.CalcOberflTemp();
    ASSERT_NE(AbschnittVon(kopie).Zustand(0, true), nullptr);
    EXPECT_EQ(AbschnittVon(kopie).Zustand(0, true)->m_dTm.GetValue(), 180.0);
}

TEST_F(OberflTempRohrTest, OhneZustandBleibtDerNachweisUnveraendert) {
    auto v = Verbindungsstueck();
    COberflTemp p;
    p.m_dTOberfl = 55.0;
    p.m_strBezeichnung = "vorher";
    COberflTemp vorher;
    vorher.CopyFrom(p);
    EXPECT_FALSE(FillOberflTemp(*v, 5, p));  // no step 5
    EXPECT_TRUE(p.IsEqual(vorher));
    EXPECT_EQ(p.GetRohr(), nullptr);

    auto neu = NewRohr();  // never calculated
    EXPECT_FALSE(FillOberflTemp(*neu, 0, p));
    EXPECT_TRUE(p.IsEqual(vorher));
}

}  // namespace
}  // namespace kestrel::test
