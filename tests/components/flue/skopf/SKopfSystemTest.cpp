// A whole single-occupancy system: a heat generator that starts the state
// from given values, a connecting piece, a chimney section and the head,
// walked for the cases of a calculation run as the driver walks them.

#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "foundation/util/Numeric.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class AnlageTest : public AbschnittTest {
protected:
    void SetUp() override {
        AbschnittTest::SetUp();
        // The heat generator: 0.02 kg/s of natural-gas flue gas at 160 degC.
        waerme.Setup("waerme", &log, 1, 1);
        waerme.m_Out = Eingang(160.0, Kreis(0.13));
        waerme.m_Out.m_dPzeSumme = 2.0;  // its required draught
        waerme.m_Out.m_pKopf = &kopf;

        verb = NeuesVerb(0, 1);
        Rund(*verb, 0.15, 0.002, 2.0, 0.12);
        verb->m_dWirksameHoehe.SetValue(1.0);
        verb->m_nSubNummer = 1;
        schorn = NeuerSchorn(1);
        Rund(*schorn, 0.16, 0.005, 6.0, 0.25);
        schorn->m_dAnteilFreien.SetValue(20.0);
        schorn->m_dLaengeFreien.SetValue(1.2);

        kopf.SetAufBau(&struktur);
        kopf.SetDokument(&doc);
        kopf.SetAufRaum(&raum);
        kopf.m_dQuerschnitt = Kreis(0.16);
        kopf.m_pVor = schorn.get();
        schorn->m_pVor = verb.get();
        verb->m_pVor = &waerme;
        raum.pl = 4.0;
        doc.verbs = {verb.get()};
        doc.schorne = {schorn.get()};
        doc.waerme = &kopfWaerme;
    }
    void TearDown() override {
        kopf.CutLinks();
        AbschnittTest::TearDown();
    }

    // The driver's walks: the preparatory step -1, then one step per case.
    void Lauf() {
        struct Fall {
            int code;
            int step;
        };
        for (const Fall f : {Fall{1, -1}, Fall{1, 0}, Fall{2, 1}, Fall{129, 2}}) {
            SetCurrentCaseCode(f.code);
            SetCurrentStep(f.step & 0xFFFF);
            waerme.m_Out.m_dMassenstrom = f.code & 2 ? 0.012 : 0.02;
            oben[f.step < 0 ? 0 : f.step] = *kopf.CalcTree();
        }
    }

    CWaerme waerme;
    std::unique_ptr<CVerb> verb;
    std::unique_ptr<CSchorn> schorn;
    CSKopf kopf;
    FakeAufstellraum raum;
    FakeKopfWaerme kopfWaerme;
    AbgasZustand oben[3];  // the state at the top per step
};

TEST_F(AnlageTest, EinErgebnisJeFall) {
    Lauf();
    const CErgebnisListe& r = kopf.GetErgebnisse();
    ASSERT_EQ(r.GetSize(), 3);
    const int codes[] = {1, 2, 129};
    for (int i = 0; i < 3; ++i) {
        const CErgebnis& e = *r.GetAt(i);
        const AbgasZustand& L = oben[i];
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(e.m_nBetriebsfall, codes[i]);
        // The chimney's draught and the required pressures reach the head:
        // the heat generator's 2 Pa and the connecting piece's balance.
        const CRechnen& v0 = *verb->Zustand(i, false);
        const CRechnen& s0 = *schorn->Zustand(i, false);
        EXPECT_DOUBLE_EQ(L.m_dPzeSumme, 2.0 + v0.m_dPRges.GetValue() - v0.m_dPH.GetValue());
        EXPECT_DOUBLE_EQ(L.m_dPzSumme, s0.m_dPH.GetValue() - s0.m_dPRges.GetValue());
        EXPECT_GT(L.m_dPzSumme, 0.0);
        EXPECT_DOUBLE_EQ(e.m_dPz, L.m_dPzSumme);  // the outlet is out of the wind zone
        EXPECT_DOUBLE_EQ(e.m_dPB, 4.0);
        EXPECT_DOUBLE_EQ(e.m_dPze, L.m_dPzeSumme + 4.0);
        // The outlet's heat transmission from the chimney's last values.
        EXPECT_DOUBLE_EQ(L.m_dDh, schorn->m_dDurchmesser.GetValue());
        const double da = L.m_dDh + 2.0 * L.m_dWandstaerke;
        const double k = 1.0 / (L.m_dWaermeWiderstand + 1.0 / L.m_dAlphaI + L.m_dDh / (da * 23.0));
        EXPECT_DOUBLE_EQ(e.m_dK, k);
        const double t = L.m_Satz1.m_dT;
        EXPECT_LT(t, 160.0);
        EXPECT_DOUBLE_EQ(e.m_dTob, t);
        EXPECT_DOUBLE_EQ(e.m_dTiob, t - (t - e.m_dTuo) * k / L.m_dAlphaI);
        EXPECT_LT(e.m_dTiob, e.m_dTob);
        EXPECT_DOUBLE_EQ(e.m_dTg, L.m_dTaupunkt);
        EXPECT_GT(e.m_dTg, 0.0);
        EXPECT_DOUBLE_EQ(e.m_dWm, schorn->Zustand(i, false)->m_dW.GetValue());
        EXPECT_GT(e.m_dWo, 0.0);
        EXPECT_DOUBLE_EQ(e.m_dRhoL, kRhoL);
    }
    // Full and part load: the pressure and temperature verdicts follow the values.
    for (int i = 0; i < 2; ++i) {
        const CErgebnis& e = *r.GetAt(i);
        const bool druck = RoundTo(e.m_dPz, 100.0) >= RoundTo(e.m_dPze, 100.0);
        const bool temperatur = RoundTo(e.m_dTiob, 10.0) >= RoundTo(e.m_dTg, 10.0);
        EXPECT_EQ(e.m_bBedingung[CErgebnis::kBedingungDruck] != 0, druck);
        EXPECT_EQ(e.m_bBedingung[CErgebnis::kBedingungTemperatur] != 0, temperatur);
        EXPECT_EQ(e.m_bBedingung[CErgebnis::kBedingungKalt], 1);
        EXPECT_EQ(e.m_bGesamt != 0, druck && temperatur && e.m_bBedingung[CErgebnis::kBedingungAufstellraum] != 0);
    }
    EXPECT_EQ(r.GetAt(0)->m_strBetriebsfall, " (VL/Einstellwert)");
    EXPECT_EQ(r.GetAt(1)->m_strBetriebsfall, " (TL)");
    // The cold set checks the maximum draught only.
    const CErgebnis& kalt = *r.GetAt(2);
    EXPECT_EQ(kalt.m_bBedingung[CErgebnis::kBedingungDruck], 1);
    EXPECT_EQ(kalt.m_bBedingung[CErgebnis::kBedingungKalt] != 0,
              RoundTo(kalt.m_dPz, 100.0) <= RoundTo(kalt.m_dPze, 100.0));
    // Less flow at part load: a lower velocity.
    EXPECT_LT(r.GetAt(1)->m_dWm, r.GetAt(0)->m_dWm);
}

TEST_F(AnlageTest, WiederholteLaeufeGebenDasSelbe) {
    Lauf();
    const CErgebnisListe erster = kopf.GetErgebnisse();
    Lauf();
    const CErgebnisListe& zweiter = kopf.GetErgebnisse();
    ASSERT_EQ(zweiter.GetSize(), erster.GetSize());
    for (int i = 0; i < erster.GetSize(); ++i) {
        const CErgebnis& a = *erster.GetAt(i);
        const CErgebnis& b = *zweiter.GetAt(i);
        EXPECT_EQ(a.m_dPz, b.m_dPz);
        EXPECT_EQ(a.m_dPze, b.m_dPze);
        EXPECT_EQ(a.m_dPB, b.m_dPB);
        EXPECT_EQ(a.m_dK, b.m_dK);
        EXPECT_EQ(a.m_dTiob, b.m_dTiob);
        EXPECT_EQ(a.m_dTg, b.m_dTg);
        EXPECT_EQ(a.m_dTob, b.m_dTob);
        EXPECT_EQ(a.m_dWm, b.m_dWm);
        EXPECT_EQ(a.m_dWo, b.m_dWo);
        EXPECT_EQ(a.m_bBedingung, b.m_bBedingung);
        EXPECT_EQ(a.m_bGesamt, b.m_bGesamt);
        EXPECT_EQ(a.m_strBetriebsfall, b.m_strBetriebsfall);
    }
}

TEST_F(AnlageTest, KopfdaemmungErreichtDenAbschnitt) {
    // With the insulation kind in the document the chimney asks the head.
    document.values[DocKey::kHeadInsulationKind] = 1;
    kopf.m_nDaemmungsArt.SetValue(KopfDaemmung::kImFreien);
    kopf.m_dWdw.SetValue(0.6);
    Lauf();
    EXPECT_DOUBLE_EQ(schorn->m_dZuschlag, 0.6);
    EXPECT_DOUBLE_EQ(kopf.m_dWdwAnrechenbar.GetValue(), 0.6);
    const CErgebnis& e = *kopf.GetErgebnisse().GetAt(0);
    const AbgasZustand& L = oben[0];
    const double da = L.m_dDh + 2.0 * (kopf.m_dDicke.GetValue() + L.m_dWandstaerke);
    EXPECT_DOUBLE_EQ(e.m_dK, 1.0 / (0.6 + L.m_dWaermeWiderstand + 1.0 / L.m_dAlphaI + L.m_dDh / (da * 23.0)));
}

TEST_F(AnlageTest, SpaeterePlaetzeRueckenInAllenModulen) {
    Lauf();
    const double pzTeil = kopf.GetErgebnisse().GetAt(1)->m_dPz;
    const double tmTeil = schorn->Zustand(1, true)->m_dTm.GetValue();
    kopf.RemoveStepAll(0);
    EXPECT_EQ(kopf.GetErgebnisse().GetSize(), 2);
    EXPECT_DOUBLE_EQ(kopf.GetErgebnisse().GetAt(0)->m_dPz, pzTeil);
    EXPECT_EQ(schorn->m_nLetzterSchritt, 1);
    EXPECT_DOUBLE_EQ(schorn->Zustand(0, true)->m_dTm.GetValue(), tmTeil);
}

}  // namespace
}  // namespace kestrel::test
