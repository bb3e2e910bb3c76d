// The air-transfer opening: its air state in the temperature walk, the
// pressure balance with its secant correction, the step records, copies,
// validation and the archive.

#include "components/flue/ueberstroem/UeberStroem.h"

#include "foundation/util/Numeric.h"
#include "tests/components/flue/verbluft/LuftTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kestrel::test {
namespace {

// The fixture gives the two temperature sets different gap air, 20 and 25 °C, so a test can tell
// from a result which set a walk used. Its helpers recompute density and resistance independently
// and build the pressure state for CalcDruecke.
class UeberStroemTest : public LuftTest {
protected:
    void SetUp() override {
        LuftTest::SetUp();
        document.gapAir0 = 20.0;
        document.gapAir1 = 25.0;
    }
    // Ideal gas density at the current air pressure, with 273.15 turning °C into kelvin: a gap at
    // 20 °C is divided by 288 * 293.15.
    double RhoO(double tB) const { return grunddaten->GetPlAktuell() / (288.0 * (tB + 273.15)); }
    // Resistance of the opening for a flow with rho_R = rho_O.
    double DpO(const CUeberStroem& u, double m) const {
        const double rho = RhoO(20.0);
        const double v = m / (u.m_Flaeche.GetValue() * rho);
        return v * v * rho / 2.0 * u.m_Zeta.GetValue();
    }
    // Reads set 0 only. After CalcDruecke this is already the corrected flow for the next walk, so
    // a test that needs the resistance of the old flow has to compute it beforehand.
    static double MB(const CUeberStroem& u, int step = 0) { return u.Records(0)[step].m_MB.GetValue(); }
    // The state a pipe section hands over in the pressure walk.
    static AbgasZustand Druck(double pZ, double dpR) {
        AbgasZustand s;
        s.m_dPzSumme = pZ;
        s.m_dPLuftSumme = dpR;
        s.m_nAllesOk = 3;
        return s;
    }
};

TEST_F(UeberStroemTest, AreaOfTheShapes) {
    CUeberStroem u;
    EXPECT_DOUBLE_EQ(u.m_Abmessung1.GetValue(), 0.12);
    EXPECT_DOUBLE_EQ(u.m_Zeta.GetValue(), 3.0);
    u.Calc(nullptr, 1, -1, nullptr, 0);
    // A round opening of 0.12 gives 3.141592654 / 4 * 0.0144. The tolerance is tight enough to
    // notice the rounded pi: the full constant would differ by about 1.5e-12.
    EXPECT_NEAR(u.m_Flaeche.GetValue(), 0.0113097335544, 1e-13);
    u.m_Abmessung2.SetValue(0.05);
    struct Case {
        int shape;
        double area;
    };
    // With dimensions 0.12 and 0.05, shape 1 is a square that ignores the second one (0.12 * 0.12
    // = 0.0144), shape 2 a rectangle (0.12 * 0.05 = 0.006) and shape 3 an ellipse, pi/4 of that
    // rectangle.
    for (const Case c : {Case{1, 0.0144}, Case{2, 0.006}, Case{3, 3.141592654 / 4.0 * 0.006}}) {
        u.m_QForm.SetValue(c.shape);
        EXPECT_DOUBLE_EQ(u.CalcFlaeche(), c.area) << c.shape;
    }
}

TEST_F(UeberStroemTest, TemperatureWalkSuppliesAnAirState) {
    CUeberStroem u;
    u.m_dMassenstrom = 0.02;
    // Step -1 starts a run and fills record 0. No incoming state is passed, so everything in the
    // returned state comes from the opening, the base data and the gap temperature.
    AbgasZustand* out = u.Calc(nullptr, 1, -1, nullptr, 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->m_bSatz1, 0);
    EXPECT_DOUBLE_EQ(out->m_dMassenstrom, 0.02);
    EXPECT_DOUBLE_EQ(out->m_dMassenstromLuft, 0.02);
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, 20.0);
    EXPECT_DOUBLE_EQ(out->m_Satz1.m_dTLuftAus, 20.0);
    EXPECT_DOUBLE_EQ(out->m_Satz1.m_dR, grunddaten->GetRl());
    EXPECT_DOUBLE_EQ(out->m_dRhoL, grunddaten->GetRhoLAktuell());
    EXPECT_DOUBLE_EQ(out->m_dTL, grunddaten->GetTlAktuell());
    EXPECT_DOUBLE_EQ(out->m_dFlaeche, u.m_Flaeche.GetValue());
    EXPECT_EQ(out->m_bWaermeInBetrieb, 0);
    EXPECT_DOUBLE_EQ(u.Records(0)[0].m_TB.GetValue(), 20.0);

    // A multiple-occupancy walk of set 1 takes the air of temperature set 1.
    SetMultipleOccupancy(true);
    // The set follows from the document value together with multiple occupancy. The last argument
    // of Calc stays 0, yet the walk below takes the 25 °C gap air.
    document.values[DocKey::kSet1Selector] = 1;
    out = u.Calc(nullptr, 1, 0, nullptr, 0);
    EXPECT_EQ(out->m_bSatz1, 1);
    // The temperature is still delivered in m_Satz0 although the walk belongs to set 1; m_bSatz1
    // tells the receiver which set it is.
    EXPECT_DOUBLE_EQ(out->m_Satz0.m_dT, 25.0);
    EXPECT_DOUBLE_EQ(out->m_dRhoL, grunddaten->m_dRhoL[1].GetValue());
    EXPECT_DOUBLE_EQ(out->m_dTL, grunddaten->m_dTl[1].GetValue());
    EXPECT_DOUBLE_EQ(u.Records(1)[0].m_MB.GetValue(), 0.02);
}

TEST_F(UeberStroemTest, FirstPressureWalkOfAStepPerturbs) {
    CUeberStroem u;
    u.m_dMassenstrom = 0.01;
    u.Calc(nullptr, 1, -1, nullptr, 0);
    AbgasZustand s = Druck(10.0, 1.0);
    const AbgasZustand* out = u.CalcDruecke(&s, 1, -1, 0);
    // A single residual gives no slope for a secant, so the first correction only nudges the flow
    // by 1e-5 to obtain a second point.
    EXPECT_DOUBLE_EQ(MB(u), 0.01 + 1e-5);
    EXPECT_EQ(out->m_nAllesOk, 0u);
    EXPECT_DOUBLE_EQ(out->m_dPzSumme, 10.0);  // the state passes on
    const CWerteUeberStroem& r = u.Records(0)[0];
    EXPECT_DOUBLE_EQ(r.m_RhoO.GetValue(), RhoO(20.0));
    EXPECT_DOUBLE_EQ(r.m_RhoR.GetValue(), RhoO(20.0));  // no density from the gap: the opening's
    // The recorded resistance belongs to the flow that was walked, 0.01, while m_MB in the same
    // record has already moved on to 0.01001.
    EXPECT_DOUBLE_EQ(r.m_DpO.GetValue(), DpO(u, 0.01));
    EXPECT_EQ(r.m_nAufrufe, 1);
}

TEST_F(UeberStroemTest, ConvergedWithinATenthOfAPascal) {
    // The balance is the draught minus the section's resistance minus the opening's. The gaps
    // bracket the limit of 0.15 from both sides and check that its sign does not matter.
    for (const double gap : {0.14, -0.14, 0.16}) {
        CUeberStroem u;
        u.m_dMassenstrom = 0.01;
        u.Calc(nullptr, 1, -1, nullptr, 0);
        // Solves the balance for the draught: taking off the opening's resistance and the 0.5 of
        // the section leaves exactly the gap.
        AbgasZustand s = Druck(DpO(u, 0.01) + 0.5 + gap, 0.5);
        const AbgasZustand* out = u.CalcDruecke(&s, 1, -1, 0);
        const bool converged = std::fabs(gap) < 0.15;
        EXPECT_EQ(out->m_nAllesOk, converged ? 1u : 0u) << gap;
        // A balanced walk must leave the flow untouched, hence the exact comparison; an unbalanced
        // one must change it.
        EXPECT_EQ(MB(u) == 0.01, converged) << gap;
    }
}

TEST_F(UeberStroemTest, SecantWalksReachTheBalance) {
    CUeberStroem u;
    u.m_dMassenstrom = 0.015;
    const double pZ = 5.0, dpR = 1.0;
    int walks = 0;
    std::uint32_t ok = 0;
    // The first pass runs as step -1 and starts the history; the loop then stays on step 0, so
    // later passes refine the same record. The cap of 40 keeps a diverging correction from hanging
    // the test.
    for (int step = -1; walks < 40 && ok == 0; step = 0, ++walks) {
        // The order matters: Calc puts the current estimate into the record, then CalcDruecke
        // judges that flow and corrects it for the next pass.
        u.Calc(nullptr, 1, step, nullptr, 0);
        AbgasZustand s = Druck(pZ, dpR);
        ok = u.CalcDruecke(&s, 1, step, 0)->m_nAllesOk;
    }
    EXPECT_NE(ok, 0u);
    EXPECT_LT(walks, 10);
    EXPECT_LE(std::fabs(DpO(u, MB(u)) + dpR - pZ), 0.15);
    // The estimate from the pressure difference gives the balance at once.
    EXPECT_NEAR(u.EstimateStrom(1, 0), MB(u), 1e-3);
}

TEST_F(UeberStroemTest, EqualResidualsTakeAPlainStep) {
    CUeberStroem u;
    u.m_dMassenstrom = 0.01;
    u.Calc(nullptr, 1, -1, nullptr, 0);
    const double m1 = MB(u);
    AbgasZustand s = Druck(DpO(u, m1) + 1.0, 0.0);
    // Still a perturbation although the step is 0: what counts is that no earlier residual exists.
    u.CalcDruecke(&s, 1, 0, 0);
    const double m2 = MB(u);
    ASSERT_DOUBLE_EQ(m2, m1 + 1e-5);
    u.Calc(nullptr, 1, 0, nullptr, 0);
    // Both walks leave a residual of -1, so a secant would divide by a difference of zero. The
    // correction must fall back to the fixed 1e-5 and stay finite.
    s = Druck(DpO(u, m2) + 1.0, 0.0);  // the same residual as before: the secant has no slope
    u.CalcDruecke(&s, 1, 0, 0);
    EXPECT_TRUE(std::isfinite(MB(u)));
    EXPECT_DOUBLE_EQ(MB(u), m2 + 1e-5);
}

TEST_F(UeberStroemTest, BestResidualOfTheHistory) {
    CUeberStroem u;
    u.m_dMassenstrom = 0.01;
    EXPECT_EQ(u.FindBestResidual(false), -1);
    u.Calc(nullptr, 1, -1, nullptr, 0);
    std::vector<double> flows;
    // All three residuals lie outside 0.15, so no walk counts as balanced and each one adds an
    // entry to the history.
    for (const double residual : {-0.3, 0.2, -0.2}) {
        const double m = MB(u);
        flows.push_back(m);
        // The residual is resistance minus draught, so subtracting it from the resistance gives
        // the draught that produces it.
        AbgasZustand s = Druck(DpO(u, m) - residual, 0.0);
        u.CalcDruecke(&s, 1, 0, 0);
    }
    ASSERT_EQ(u.Residuen().size(), 3u);
    EXPECT_NEAR(u.Residuen()[0], -0.3, 1e-12);
    // Cleared so that the check below proves that FindBestResidual also restores the flow
    // belonging to the best residual.
    u.m_dMassenstrom = 0.0;
    EXPECT_EQ(u.FindBestResidual(false), 1);  // 0.2 and -0.2 tie: the first
    EXPECT_DOUBLE_EQ(u.m_dMassenstrom, flows[1]);
    // With true the search gives the same index and then empties both histories, so the next call
    // finds nothing and returns -1.
    EXPECT_EQ(u.FindBestResidual(true), 1);
    EXPECT_TRUE(u.Residuen().empty());
    EXPECT_TRUE(u.Massenstroeme().empty());
    EXPECT_EQ(u.FindBestResidual(false), -1);
}

TEST_F(UeberStroemTest, EstimateFromThePressureDifference) {
    CUeberStroem u;
    u.m_dMassenstrom = 0.01;
    u.Calc(nullptr, 1, -1, nullptr, 0);
    AbgasZustand s = Druck(4.0, 1.0);
    u.CalcDruecke(&s, 1, 0, 0);
    const double rho = RhoO(20.0);
    // Inverts the resistance formula for the flow. The first 3.0 is the pressure left over, 4 - 1;
    // the second is the zeta value, equal only by coincidence.
    const double expected = u.m_Flaeche.GetValue() * rho * std::sqrt(2.0 * 3.0 / (rho * 3.0));
    EXPECT_DOUBLE_EQ(u.EstimateStrom(1, 0), expected);
    // The first argument divides the flow, so 2 gives half of it.
    EXPECT_DOUBLE_EQ(u.EstimateStrom(2, 0), expected / 2.0);
    // No draught left over the gap: the estimate is halved.
    u.Calc(nullptr, 1, 0, nullptr, 0);
    s = Druck(1.0, 1.0);
    u.CalcDruecke(&s, 1, 0, 0);
    u.m_dMassenstrom = 0.008;
    EXPECT_DOUBLE_EQ(u.EstimateStrom(1, 0), 0.004);
}

TEST_F(UeberStroemTest, StepsAndTheirRecords) {
    CUeberStroem u;
    EXPECT_DOUBLE_EQ(u.GetStepValue(), CUeberStroem::kStartMassenstrom);
    // Steps -1 and 0 share record 0, which is why the next step here is 1 and three walks give
    // three records.
    for (const auto& [step, flow] : {std::pair{-1, 0.1}, std::pair{1, 0.2}, std::pair{2, 0.3}}) {
        u.m_dMassenstrom = flow;
        u.Calc(nullptr, 1, step, nullptr, 0);
    }
    ASSERT_EQ(u.Records(0).size(), 3u);
    EXPECT_EQ(u.GetLetzterSchritt(), 2);
    EXPECT_DOUBLE_EQ(MB(u, 1), 0.2);
    EXPECT_DOUBLE_EQ(u.GetStepValue(), 0.3);

    // An index past the end is ignored.
    u.RemoveStep(5);
    EXPECT_EQ(u.Records(0).size(), 3u);
    u.RemoveStep(0);  // the later steps move down
    ASSERT_EQ(u.Records(1).size(), 2u);
    EXPECT_DOUBLE_EQ(MB(u, 0), 0.2);
    EXPECT_DOUBLE_EQ(MB(u, 1), 0.3);
    EXPECT_EQ(u.GetLetzterSchritt(), 1);
    u.RemoveLastStep();
    EXPECT_EQ(u.Records(0).size(), 1u);
    EXPECT_EQ(u.GetLetzterSchritt(), 0);
    // The step value is set 0's, else set 1's, and becomes the estimate.
    u.m_dMassenstrom = 0.0;
    // GetStepValue is not a plain getter: it also overwrites m_dMassenstrom, which was zeroed
    // above to show this.
    EXPECT_DOUBLE_EQ(u.GetStepValue(), 0.2);
    EXPECT_DOUBLE_EQ(u.m_dMassenstrom, 0.2);

    // A new run keeps the estimate of the last one.
    u.m_dMassenstrom = 0.05;
    u.Calc(nullptr, 1, -1, nullptr, 0);
    EXPECT_DOUBLE_EQ(MB(u), 0.05);
}

TEST_F(UeberStroemTest, CopyAndComparison) {
    CUeberStroem a;
    a.m_QForm.SetValue(2);
    a.m_Abmessung2.SetValue(0.08);
    a.m_Zeta.SetValue(2.0);
    a.SetStatus(kStatusValid);
    a.m_dMassenstrom = 0.03;
    a.Calc(nullptr, 1, -1, nullptr, 0);
    CUeberStroem b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IstGleich(a));
    EXPECT_EQ(b.GetStatus(), kStatusValid);
    EXPECT_DOUBLE_EQ(b.m_Flaeche.GetValue(), a.m_Flaeche.GetValue());
    ASSERT_EQ(b.Records(1).size(), 1u);
    EXPECT_DOUBLE_EQ(b.Records(0)[0].m_MB.GetValue(), 0.03);
    EXPECT_DOUBLE_EQ(b.m_dMassenstrom, CUeberStroem::kStartMassenstrom);  // the estimate stays its own
    // The section creates its opening by class name when it loads.
    EXPECT_NE(dynamic_cast<CUeberStroem*>(archive::CRuntimeClass::CreateObject("CUeberStroem").get()), nullptr);

    // A copy with fewer records than its own last step still walks.
    CUeberStroem longer;
    longer.Calc(nullptr, 1, -1, nullptr, 0);
    longer.Calc(nullptr, 1, 5, nullptr, 0);
    longer.CopyFrom(a);
    // The copy leaves one record while the object had reached step 5. Step 3 must therefore grow
    // the list to records 0 to 3 instead of trusting the old last step.
    longer.Calc(nullptr, 1, 3, nullptr, 0);
    EXPECT_EQ(longer.Records(0).size(), 4u);
    EXPECT_EQ(longer.GetLetzterSchritt(), 3);

    // Each edit changes one input to a value that differs from a's, so a field left out of
    // IstGleich fails under its own index.
    const std::vector<std::function<void(CUeberStroem&)>> edits = {
        [](CUeberStroem& u) { u.m_QForm.SetValue(3); },
        [](CUeberStroem& u) { u.m_Abmessung1.SetValue(0.2); },
        [](CUeberStroem& u) { u.m_Abmessung2.SetValue(0.2); },
        [](CUeberStroem& u) { u.m_Zeta.SetValue(2.5); },
        [](CUeberStroem& u) { u.m_Sicherheit.SetValue(1.3); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i) {
        CUeberStroem c;
        c.CopyFrom(a);
        edits[i](c);
        EXPECT_FALSE(c.IstGleich(a)) << i;
    }
}

TEST_F(UeberStroemTest, ValidationAndPresets) {
    CUeberStroem u;
    u.m_Abmessung2.SetValue(0.0);  // not used by a round opening
    std::string text;
    std::vector<int> ids;
    // Validate returns true when something is wrong, so false is the good case here.
    EXPECT_FALSE(u.Validate(&text, &ids));
    EXPECT_EQ(u.GetStatus(), kStatusValid);
    u.m_QForm.SetValue(2);
    u.m_Zeta.SetValue(12.0);
    // Shape 2 uses the second dimension, so its 0 now counts as an error, and a zeta of 12 exceeds
    // the built-in limit. The ids are expected in this order.
    EXPECT_TRUE(u.Validate(&text, &ids));
    EXPECT_EQ(ids, (std::vector<int>{CUeberStroem::kIdAbmessung2, CUeberStroem::kIdZeta}));
    EXPECT_EQ(u.GetStatus(), kStatusFaulty);

    WriteMainProfile("[UeberStroem]\nZeta=4.5\nQFORM=1\nZetamax=20\n");
    CUeberStroem v;
    // The constructor takes the shape from the profile but leaves zeta at 3; only SetDefault
    // fetches the 4.5.
    EXPECT_EQ(v.m_QForm.GetValue(), 1);
    EXPECT_DOUBLE_EQ(v.m_Zeta.GetValue(), 3.0);
    v.SetDefault(v.m_Zeta);
    EXPECT_DOUBLE_EQ(v.m_Zeta.GetValue(), 4.5);
    v.m_Zeta.SetValue(12.0);
    // Zetamax=20 from the profile now admits the 12 that was refused above. Both output pointers
    // may be null.
    EXPECT_FALSE(v.Validate(nullptr, nullptr));
    v.SaveDefaults();
    EXPECT_EQ(CKestrelApp::GetProfileString("UeberStroem", "Zeta"), "12.000000");

    v.m_Abmessung1.SetUnit(1281);
    // The new unit passes to the second dimension and is also remembered for openings constructed
    // later.
    v.OnUnitChanged(v.m_Abmessung1);
    EXPECT_EQ(v.m_Abmessung2.GetUnit(), 1281);
    EXPECT_EQ(CUeberStroem().m_Abmessung2.GetUnit(), 1281);
}

TEST_F(UeberStroemTest, ListingLines) {
    CUeberStroem u;
    AusgabeZeilen lines;
    int position = 4;
    u.Print(lines, position, 0);
    // A round opening lists a heading, the shape, one diameter and the zeta value; the second
    // dimension has no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], "Überströmöffnung");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kWert1], "rund");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kBezeichnung], "- Durchmesser");
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kBezeichnung], "ZETA-Wert");
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kNummer], "04.0.0");

    u.m_dMassenstrom = 0.02;
    u.Calc(nullptr, 1, -1, nullptr, 0);
    lines.clear();
    u.AddZwischenergebnisse(lines, position, 0, 0);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kUnterUeberschrift);
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kBezeichnung], "Verbrennungsluftmassenstrom");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kWert1], "0.0200");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kEinheit], "°C");
}

// --- Archive -------------------------------------------------------------------------

TEST_F(UeberStroemTest, RoundTripIsByteExact) {
    CUeberStroem u;
    u.m_QForm.SetValue(3);
    u.m_Abmessung2.SetValue(0.09);
    u.m_Sicherheit.SetValue(1.4);
    u.SetStatus(kStatusValid);
    u.Calc(nullptr, 1, -1, nullptr, 0);
    AbgasZustand s = Druck(3.0, 0.5);
    u.CalcDruecke(&s, 1, 0, 0);
    // A second step gives the file two records and a last step of 1, so the record count and the
    // step number are both exercised.
    u.Calc(nullptr, 1, 1, nullptr, 0);
    const auto bytes = Store(u);

    CUeberStroem loaded;
    Load(loaded, bytes);
    EXPECT_TRUE(loaded.IstGleich(u));
    EXPECT_EQ(loaded.GetStatus(), kStatusValid);
    EXPECT_EQ(loaded.GetLetzterSchritt(), 1);
    ASSERT_EQ(loaded.Records(0).size(), 2u);
    EXPECT_DOUBLE_EQ(loaded.Records(0)[0].m_DpO.GetValue(), u.Records(0)[0].m_DpO.GetValue());
    // Storing the loaded object again also covers stored fields that the checks above do not read.
    EXPECT_EQ(Store(loaded), bytes);
}

TEST_F(UeberStroemTest, OlderFilesLoad) {
    CUeberStroem v99;
    LoadFixture(v99, "ueberstroem/opening_v99.bin", 99);
    EXPECT_EQ(v99.m_QForm.GetValue(), 2);
    EXPECT_DOUBLE_EQ(v99.m_Zeta.GetValue(), 2.5);
    EXPECT_EQ(v99.GetStatus(), kStatusValid);
    EXPECT_DOUBLE_EQ(v99.m_Sicherheit.GetValue(), 1.0);  // not stored before version 100
    ASSERT_EQ(v99.Records(1).size(), 1u);
    // Set 0 and set 1 are checked through different fields, so records read in the wrong order or
    // with shifted fields would show up.
    EXPECT_DOUBLE_EQ(v99.Records(1)[0].m_MB.GetValue(), 1.01);
    EXPECT_DOUBLE_EQ(v99.Records(0)[0].m_DpO.GetValue(), 8.9);
    EXPECT_DOUBLE_EQ(v99.Records(0)[0].m_TB.GetValue(), 20.0);

    CUeberStroem v100;
    LoadFixture(v100, "ueberstroem/opening_v100.bin", 100);
    EXPECT_DOUBLE_EQ(v100.m_Sicherheit.GetValue(), 1.5);

    std::vector<std::uint8_t> bytes = Fixture("ueberstroem/opening_v100.bin");
    // Cut to 100 bytes, the data ends before the opening is complete; loading must throw rather
    // than carry on with partly read values.
    bytes.resize(100);
    CUeberStroem damaged;
    auto ar = archive::CArchive::ForLoading(bytes, "projekt.qv3");
    EXPECT_THROW(damaged.Serialize(ar), archive::ArchiveError);
}

}  // namespace
}  // namespace kestrel::test
