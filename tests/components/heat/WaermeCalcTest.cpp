// The heat generator in the component tree: the outlet state of a case, the
// step records, the pressure balance with the mass-flow iteration of
// multiple occupancy and the services the drivers call between walks.

#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace kestrel::test {
namespace {

using F = CWRZKennlinieFaktoren;

// The keys the calculation asks beyond those of the other heat-generator tests.
class RechenDokument : public FakeHeatDocument {
public:
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b) override {
        switch (key) {
            case 0: return feststoff ? 1 : 0;
            case 8: return satz1 ? 1 : 0;
            case 73: return reinterpret_cast<std::intptr_t>(a == 1 ? &luft1 : &luft0);
            case 79: return anzahl;
            default: return FakeHeatDocument::DocValue(key, a, b);
        }
    }
    bool feststoff = false;
    bool satz1 = false;
    double luft1 = 13.5;
    double luft0 = 24.0;
    int anzahl = 1;
};

class WaermeCalc : public HeatTest {
protected:
    void SetUp() override {
        HeatTest::SetUp();
        rechenDoc.structure = structure.get();
        structure->grunddaten->CalcLuftdruck();
    }

    // A gas heat generator with full-load values and an outlet of 0.2 m.
    std::unique_ptr<CWaerme> Gas() {
        auto w = std::make_unique<CWaerme>(structure.get());
        w->m_Brennstoff.SetValue(0);
        w->m_dMVL.SetValue(0.02);
        w->m_dTwVL.SetValue(150.0);
        w->m_dCO2VL.SetValue(9.0);
        w->m_dPwVL.SetValue(8.0);
        w->m_dMTL.SetValue(0.008);
        w->m_dTwTL.SetValue(100.0);
        w->m_dCO2TL.SetValue(7.0);
        w->m_dPwTL.SetValue(4.0);
        w->SetGeometrie(0.2, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0);
        return w;
    }

    // Multiple occupancy with the draught curve b0 .. b4 of full load.
    std::unique_ptr<CWaerme> Mehrfach(std::array<double, 5> b) {
        rechenDoc.multiple = true;
        auto w = Gas();
        CWRZKennlinieFaktoren& set = w->m_Kennlinie.GetSatz(CWRZKennlinie::kVollast);
        for (std::size_t i = 0; i < b.size(); ++i) set.m_dFaktor[F::kB0 + i].SetValue(b[i]);
        w->m_dKorrekturMassenstrom = 0.02;
        return w;
    }

    static AbgasZustand Ankunft(double draught) {
        AbgasZustand s;
        s.m_dPzSumme = draught;
        s.m_nAllesOk = 1;
        return s;
    }

    // One walk and one pressure pass of step 0 at full load; the actual mass flow afterwards.
    static double Pass(CWaerme& w, double draught, int finalPass) {
        w.Calc(nullptr, 1, 0, nullptr, 0);
        AbgasZustand s = Ankunft(draught);
        w.CalcDruecke(&s, 1, 0, finalPass);
        return w.Schritt(0, 0)->m_dMassenstrom;
    }

    RechenDokument rechenDoc;
    ScopedDocumentQuery rechenGuard{rechenDoc};
};

TEST_F(WaermeCalc, OutletStateOfAFullLoadCase) {
    auto w = Gas();
    const AbgasZustand* s = w->Calc(nullptr, 1, -1, nullptr, 0);
    ASSERT_EQ(s, &w->m_Zustand);
    EXPECT_EQ(w->GetLetzterSchritt(), 0);
    // The set-value column is the full-load column.
    EXPECT_EQ(w->m_dME.GetValue(), 0.02);
    EXPECT_EQ(w->m_dPwE.GetValue(), 8.0);
    for (int set : {0, 1}) {
        const CRechnen& r = *w->Schritt(set, 0);
        EXPECT_EQ(r.m_dMassenstrom, 0.02);
        EXPECT_EQ(r.m_dMassenstromNenn, 0.02);
        EXPECT_EQ(r.m_dTgIst, 150.0);
        EXPECT_EQ(r.m_dCO2Ist, 9.0);
        EXPECT_EQ(r.m_dPwIst, 8.0);
        EXPECT_EQ(r.m_nWrzWert, 1);
        EXPECT_GT(r.m_dRho.GetValue(), 0.0);
        EXPECT_NEAR(r.m_dW.GetValue(), 0.02 / (r.m_dRho.GetValue() * w->m_dStutzenFlaeche.GetValue()), 1e-12);
    }
    EXPECT_EQ(w->Schritt(0, 0)->m_strBetriebsfall, " (VL/Einstellwert)");
    EXPECT_EQ(s->m_dMassenstrom, 0.02);
    EXPECT_NEAR(s->m_dMassenstromLuft, w->m_dLuftVerhaeltnis.GetValue() * 0.02, 1e-15);
    EXPECT_EQ(s->m_dPzeSumme, 8.0) << "the path starts with the appliance's draught requirement";
    EXPECT_EQ(s->m_Satz1.m_dT, 150.0);
    EXPECT_EQ(s->m_Satz0.m_dCO2, 9.0);
    EXPECT_EQ(s->m_Satz1.m_dTLuftAus, 13.5);
    EXPECT_EQ(s->m_Satz0.m_dTLuftAus, 24.0);
    EXPECT_EQ(s->m_Satz1.m_dKoeff[0], BrennstoffDaten().Row(0).FC0);
    EXPECT_EQ(s->m_dFlaeche, w->m_dStutzenFlaeche.GetValue());
    EXPECT_EQ(s->m_bWaermeInBetrieb, 1);
    EXPECT_EQ(s->m_bOk0, 1);
    EXPECT_EQ(s->m_bOk1, 1);
}

TEST_F(WaermeCalc, PartLoadAndItsFallBackToFullLoad) {
    auto w = Gas();
    w->m_TeillastErlaubt.SetValue(1);
    const AbgasZustand* s = w->Calc(nullptr, 2, -1, nullptr, 0);
    EXPECT_EQ(s->m_dMassenstrom, 0.008);
    EXPECT_EQ(w->Schritt(1, 0)->m_dTgIst, 100.0);
    EXPECT_EQ(s->m_dPzeSumme, 4.0);
    // Without part load the part-load case is a full-load case.
    w->m_TeillastErlaubt.SetValue(0);
    s = w->Calc(nullptr, 2, -1, nullptr, 0);
    EXPECT_EQ(s->m_dMassenstrom, 0.02);
    EXPECT_EQ(s->m_dPzeSumme, 8.0);
    // With the cold set the draught is the largest underpressure.
    w->m_dMaxUnterdruckVL.SetValue(30.0);
    s = w->Calc(nullptr, 129, -1, nullptr, 0);
    EXPECT_EQ(s->m_dPzeSumme, 30.0);
}

TEST_F(WaermeCalc, StepRecordsGrowAndStartAgain) {
    auto w = Gas();
    w->Calc(nullptr, 1, -1, nullptr, 0);
    w->Calc(nullptr, 1, 3, nullptr, 0);
    EXPECT_EQ(w->GetLetzterSchritt(), 3);
    EXPECT_EQ(w->GetSchritte(0).size(), 4u);
    EXPECT_EQ(w->GetSchritte(1).size(), 4u);
    w->Calc(nullptr, 1, 2, nullptr, 0);  // an existing step is reused
    EXPECT_EQ(w->GetSchritte(0).size(), 4u);
    w->Calc(nullptr, 1, -1, nullptr, 0);
    EXPECT_EQ(w->GetSchritte(0).size(), 1u);
    EXPECT_EQ(w->GetLetzterSchritt(), 0);
}

TEST_F(WaermeCalc, RemovingAMiddleStepShiftsTheLaterOnesDown) {
    auto w = Gas();
    for (int i = 0; i < 5; ++i) {
        w->m_dMVL.SetValue(0.01 * (i + 1));
        w->Calc(nullptr, 1, i == 0 ? -1 : i, nullptr, 0);
    }
    w->RemoveStep(2);
    EXPECT_EQ(w->GetLetzterSchritt(), 3);
    for (int set : {0, 1}) {
        ASSERT_EQ(w->GetSchritte(set).size(), 4u);
        const double expected[] = {0.01, 0.02, 0.04, 0.05};
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(w->Schritt(set, i)->m_dMassenstrom, expected[i]) << i;
    }
    w->RemoveStep(7);  // no such step
    EXPECT_EQ(w->GetLetzterSchritt(), 3);
    w->RemoveLastStep();
    EXPECT_EQ(w->GetSchritte(1).size(), 3u);
    EXPECT_DOUBLE_EQ(w->Schritt(0, 2)->m_dMassenstrom, 0.04);
}

TEST_F(WaermeCalc, DraughtDiverterTakesTheOutletState) {
    auto w = Gas();
    rechenDoc.feststoff = true;
    const AbgasZustand* s = w->Calc(nullptr, 9, -1, nullptr, 0);
    EXPECT_EQ(s, &w->m_NebenLuft.Zustand());
    EXPECT_NEAR(s->m_dMassenstrom2, 0.01 * 0.02, 1e-15) << "the diverter mixes in its first guess";
    EXPECT_EQ(w->m_NebenLuft.GetQuerschnitt(), w->m_dStutzenFlaeche.GetValue());
    // The profile switches it off.
    WriteMainProfile("[Wrz]\r\nStroemSicherung=0\r\n");
    EXPECT_EQ(w->Calc(nullptr, 9, -1, nullptr, 0), &w->m_Zustand);
}

TEST_F(WaermeCalc, ConvergedWithinATenthOfAPascal) {
    // The curve asks a constant 10 Pa; the residual is what is left of the draught.
    for (const auto& [draught, converged] : {std::pair{10.104, true}, std::pair{10.106, false},
                                             std::pair{9.896, true}, std::pair{9.894, false}}) {
        auto w = Mehrfach({10.0, 0.0, 0.0, 0.0, 0.0});
        w->Calc(nullptr, 1, 0, nullptr, 0);
        AbgasZustand s = Ankunft(draught);
        const AbgasZustand* out = w->CalcDruecke(&s, 1, 0, 0);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(out->m_nAllesOk, converged ? 1u : 0u) << draught;
        const CRechnen& r = *w->Schritt(0, 0);
        EXPECT_EQ(r.m_dPze, 10.0) << draught;
        EXPECT_EQ(r.m_dPz, draught);
        EXPECT_EQ(r.m_dMassenstrom == 0.02, converged) << draught;
        EXPECT_EQ(out->m_dPzeSumme, 10.0) << "the state keeps the required underpressure";
    }
}

TEST_F(WaermeCalc, SecondPassStepsAndThirdFollowsTheSecant) {
    auto w = Mehrfach({0.0, 0.0, 10.0, 0.0, 0.0});  // 10 Pa at the nominal flow, growing with its square
    EXPECT_EQ(Pass(*w, 20.0, 1), 0.02) << "the final pass evaluates only";
    EXPECT_EQ(Pass(*w, 20.0, 0), 0.02 + 1e-7) << "the first correction is exactly the step";
    const double actual = 0.02 + 1e-7;
    const double residual = 20.0 - 10.0 * (actual / 0.02) * (actual / 0.02);
    const double secant = 0.02 - 10.0 * (actual - 0.02) / (residual - 10.0);
    const double third = Pass(*w, 20.0, 0);
    EXPECT_NEAR(third, secant, 1e-12);
    EXPECT_NEAR(third, 0.03, 1e-4) << "the secant of a parabola from its nominal point";
    // Two heat generators: the whole step too; divided between them as the
    // iteration went before.
    rechenDoc.anzahl = 2;
    for (const bool gedaempft : {false, true}) {
        auto two = Mehrfach({0.0, 0.0, 10.0, 0.0, 0.0});
        two->m_Iteration.gedaempft = gedaempft;
        Pass(*two, 20.0, 1);
        Pass(*two, 20.0, 0);
        EXPECT_NEAR(Pass(*two, 20.0, 0),
                    0.02 - 10.0 * (actual - 0.02) / (residual - 10.0) / (gedaempft ? 2.0 : 1.0), 1e-12)
            << gedaempft;
    }
}

// The others' flows raised the draught by nearly what the first correction
// added to the requirement: the secant through the two passes is ten times
// flatter than the requirement's own slope and would send the flow to six
// times its value. The step follows the requirement's slope instead.
TEST_F(WaermeCalc, TheSecantIsNeverFlatterThanTheOwnRequirement) {
    auto w = Mehrfach({0.0, 0.0, 10.0, 0.0, 0.0});
    const auto pze = [](double m) { return 10.0 * (m / 0.02) * (m / 0.02); };
    Pass(*w, 20.0, 1);
    const double actual = Pass(*w, 20.0, 0);
    const double draught = 20.0 + 0.9 * (pze(actual) - pze(0.02));
    const double residual = draught - pze(actual);
    const double own = -(pze(actual) - pze(0.02)) / (actual - 0.02);
    const double secant = (residual - (20.0 - pze(0.02))) / (actual - 0.02);
    EXPECT_NEAR(secant / own, 0.1, 1e-3);
    const double next = Pass(*w, draught, 0);
    EXPECT_NEAR(next, actual - residual / own, 1e-9);
    EXPECT_NEAR(next, 0.03, 1e-4);
}

TEST_F(WaermeCalc, NegativeSecantResultIsReplaced) {
    // A curve whose requirement falls with the flow turns the secant below zero.
    auto w = Mehrfach({30.0, -40.0, 10.0, 0.0, 0.0});
    Pass(*w, 25.0, 1);
    const double actual = Pass(*w, 25.0, 0);
    double inverse = actual;
    ASSERT_TRUE(w->InvertFoerderdruckKennlinie(1, 25.0, inverse));
    const double next = Pass(*w, 25.0, 0);
    EXPECT_GT(next, 0.0);
    EXPECT_DOUBLE_EQ(next, inverse) << "the mass flow at which the curve gives the draught left";

    // A curve that cannot give that draught at a positive flow: 1.1 times the actual flow.
    auto linear = Mehrfach({10.0, -5.0, 0.0, 0.0, 0.0});
    Pass(*linear, 20.0, 1);
    const double before = Pass(*linear, 20.0, 0);
    double none = before;
    ASSERT_FALSE(linear->InvertFoerderdruckKennlinie(1, 20.0, none));
    EXPECT_DOUBLE_EQ(Pass(*linear, 20.0, 0), 1.1 * before);
}

TEST_F(WaermeCalc, FinalPassFailingThePressureConditionStopsTheFlow) {
    auto w = Mehrfach({10.0, 0.0, 0.0, 0.0, 0.0});
    w->m_nUeberdruckEingabe = 0;
    w->m_nMindestStrom = 1;  // fixed point: counts as converged
    w->m_Brennstoff.SetValue(1);  // heating oil: TestBrennstoffTyp 1, so 20 Pa more
    w->Calc(nullptr, 1, 0, nullptr, 0);
    AbgasZustand s = Ankunft(25.0);
    w->CalcDruecke(&s, 1, 0, 1);
    const CRechnen& r = *w->Schritt(0, 0);
    EXPECT_EQ(r.m_dPwIst, 30.0);
    EXPECT_EQ(r.m_dMassenstrom, 0.0) << "25 Pa available against 30 Pa required";
}

TEST_F(WaermeCalc, ServicesForTheDrivers) {
    auto w = Mehrfach({0.0, 0.0, 10.0, 0.0, 0.0});
    w->m_nNummer = 2;
    w->m_nSubNummer = 3;
    Pass(*w, 20.0, 1);
    Pass(*w, 20.0, 0);
    Pass(*w, 20.0, 0);

    WaermeSchrittWerte v;
    ASSERT_TRUE(w->GetSchrittWerte(0, 1, 500, v));
    EXPECT_EQ(v.belegung, 1);
    EXPECT_EQ(v.position, 2);
    EXPECT_EQ(v.wert1, 20.0);
    EXPECT_EQ(v.mLast, 0.02);
    EXPECT_EQ(v.ok, 1);
    ASSERT_TRUE(w->GetSchrittWerte(0, 1, 3, v));
    EXPECT_EQ(v.ok, 0) << "three passes reach a limit of three";
    EXPECT_FALSE(w->GetSchrittWerte(4, 1, 500, v));
    EXPECT_EQ(v.mIst, 0.0);

    // The residuals of the three passes; the smallest is the last one's.
    ASSERT_EQ(w->m_Residuen.size(), 3u);
    EXPECT_EQ(w->FindMinimum(), 2);
    const double best = w->m_ResiduenMassenstrom.at(2);
    EXPECT_EQ(w->FindBestResidual(true), 2);
    EXPECT_EQ(w->m_dKorrekturMassenstrom, best) << "its flow becomes the corrected one";
    EXPECT_TRUE(w->m_Residuen.empty());
    EXPECT_EQ(w->FindBestResidual(false), -1);

    // The step flag marks the step as stopped.
    w->SetSchrittFlag(1, 0);
    ASSERT_TRUE(w->GetSchrittWerte(0, 1, 500, v));
    EXPECT_EQ(v.ok, 0);
    w->ResetSchritt(0);
    EXPECT_EQ(w->Schritt(0, 0)->m_nSchrittErledigt, 0);

    // The admissible overpressure against what is available.
    w->m_dPwoE.SetValue(5.0);
    EXPECT_EQ(w->CalcDifferenz(0, 1, 6.0), 5.0);
    EXPECT_EQ(w->Schritt(0, 0)->m_dPwIst, 0.0);
    EXPECT_EQ(w->CalcDifferenz(0, 1, 2.0), 2.0);
    EXPECT_EQ(w->Schritt(1, 0)->m_dPwIst, 3.0);
    EXPECT_EQ(w->CalcDifferenz(0, 1, -1.0), 0.0);
    EXPECT_EQ(w->Schritt(0, 0)->m_dPwIst, 5.0);

    double ref = 0.0, current = 0.0;
    w->AddMassenstroeme(0, ref, current);
    EXPECT_EQ(ref, 0.02);
    EXPECT_GT(current, 0.02);
    w->AddMassenstroeme(9, ref, current);
    EXPECT_EQ(ref, 0.02) << "nothing for a step that does not exist";
}

TEST_F(WaermeCalc, CorrectionBetweenWalksInvertsTheCurve) {
    auto w = Mehrfach({0.0, 0.0, 10.0, 0.0, 0.0});
    w->Calc(nullptr, 1, 0, nullptr, 0);
    CRechnen& r = *w->Schritt(0, 0);
    r.m_dPz = 40.0;
    r.m_dPze = 10.0;
    r.m_dPwIst = 10.0;
    w->CorrectMassenstrom(1, 0);
    // 10 (m / 0.02)^2 = 40: twice the nominal flow.
    EXPECT_NEAR(w->m_dKorrekturMassenstrom, 0.04, 1e-6);
    // Within 2 Pa nothing changes.
    r.m_dPz = 11.5;
    w->m_dKorrekturMassenstrom = 0.5;
    w->CorrectMassenstrom(1, 0);
    EXPECT_EQ(w->m_dKorrekturMassenstrom, 0.5);
}

TEST_F(WaermeCalc, ShutSectionAndSkipFlag) {
    auto w = Mehrfach({10.0, 0.0, 0.0, 0.0, 0.0});
    w->m_nUebersprungen = 1;
    const AbgasZustand* s = w->Calc(nullptr, 1, 0, nullptr, 0);
    EXPECT_EQ(s->m_bSkip, 1);
    EXPECT_EQ(s->m_dMassenstrom, 0.0);
    // Out of operation with the variant argument: no flow at all.
    w->m_nUebersprungen = 0;
    w->m_nInBetrieb = 0;
    s = w->Calc(nullptr, 1, 0, nullptr, 1);
    EXPECT_EQ(s->m_dMassenstrom, 0.0);
    EXPECT_EQ(s->m_bWaermeInBetrieb, 0);
    EXPECT_EQ(w->Schritt(0, 0)->m_nWrzWert, 0);
}

}  // namespace
}  // namespace kestrel::test
