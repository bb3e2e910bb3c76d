// The document's calculation helpers on trees of the real components: the
// removal of a step across the whole tree, the search of the mixed-in flow,
// the assumed air temperatures, the calculation grids, the step flags, the
// smallest inner-wall temperature, the result tables of multiple occupancy,
// the start cross-section of the optimisation, and the keys that need the
// installation room, the heat generators and the head.

#include "tests/app/AppTestEnv.h"

#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/util/Numeric.h"

#include <array>
#include <cmath>
#include <functional>

namespace kestrel::test {
namespace {

// The digits are enough for both uses: the proposed diameter is rounded before the comparison, and
// the areas are compared with a tolerance of 1e-9.
constexpr double kPi = 3.141592654;

// The head: one result record per step, its draught falling with the
// mixed-in flow of the state that reaches it.
class TestKopf : public CModul, public IDocKopf {
public:
    // Returns the address of its own member, so the next walk overwrites the state a caller still
    // holds. A null input counts as no mixed-in flow: the default draught then gives 12 Pa against
    // the requirement of 10 Pa. Each call raises the walk counter, which the tests use to see how
    // often the tree was calculated.
    AbgasZustand* Calc(AbgasZustand* in, int caseCode, int step, AbgasZustand*, int) override {
        ++walks;
        m_Zustand.Init();
        if (in) m_Zustand.CopyFrom(*in);
        // The record is fetched by step, not appended by hand, so a repeated walk at the same step
        // writes to the same place. Step -1 denotes the first calculation and ends up at index 0.
        CErgebnis& r = results.ErgebnisFuerSchritt(step);
        r.m_nBetriebsfall = caseCode;
        r.m_dPz = draught(in ? in->m_dMassenstrom2 : 0.0);
        r.m_dPze = requirement;
        return &m_Zustand;
    }
    void SetQuerschnittNach(double) override {}
    double GetQuerschnitt() override { return 0.03; }
    void SetLuftNach(double) override {}
    double GetLuftWert() override { return 0.0; }
    int GetStatus() const override { return kStatusValid; }
    void SetLaenge(double) override {}
    void AddLaenge(double) override {}
    double GetLaenge() override { return 0.0; }
    void ResetLaenge() override {}
    int FindAbzweigZeta() override { return 0; }
    void RemoveLastStep() override { results.RemoveLastStep(); }
    void RemoveStep(int step) override { results.RemoveStep(step); }

    CErgebnisListe& GetErgebnisse() override { return results; }
    int GetDaemmungsArt() const override { return daemmung; }
    int GetFallSchritt(int fall) const override { return schritte.at(static_cast<std::size_t>(fall)); }

    // Replaceable per test, since the shape of this curve decides how the search for the mixed-in
    // flow ends. The default loses 1 Pa for each 0.01 of mixed-in flow and meets the requirement
    // of 10 Pa at 0.02.
    std::function<double(double)> draught = [](double mixed) { return 12.0 - 100.0 * mixed; };
    double requirement = 10.0;
    int walks = 0;
    int daemmung = 0;
    // Step of each operating case, -1 until a test assigns one. The lookup uses at(), so a case
    // number outside the array throws instead of reading a foreign value.
    std::array<int, KopfFall::kAnzahl> schritte{-1, -1, -1, -1, -1, -1, -1};
    CErgebnisListe results;
    AbgasZustand m_Zustand;
};

// A pipe section as the real one, with the two value-owner operations its kinds add.
class Abschnitt : public CRohr {
public:
    void SetProposal() override {}
    bool Validate(std::string*, std::vector<int>*) override { return false; }
};

// Builds a fresh document for each test, together with one fuel and a known case and step. The
// helpers append real components to the document, which then owns them, and hand back plain
// pointers for the test to adjust. Linking the components into a tree is left to each test,
// because the arrangement is part of what is tested.
class DocRechnen : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The limits belong to the classes and not to an object, so they outlive a document. They
        // are dropped before and after each test to keep the result independent of the order in
        // which tests run.
        CWaerme::ForgetLimits();
        CNebenLuft::ForgetLimits();
        CAufRaum::ForgetLimits();
        doc = std::make_unique<CKestrelDoc>();
        doc->m_AufBau.m_Grunddaten.CalcLuftdruck();
        gas = AddFuel(3, 0);
        SetCurrentCaseCode(1);
        SetCurrentStep(0);
    }
    void TearDown() override {
        // The document goes first, while the limits and the base fixture's surroundings that its
        // components may use still exist.
        doc.reset();
        CAufRaum::ForgetLimits();
        CNebenLuft::ForgetLimits();
        CWaerme::ForgetLimits();
        AppTest::TearDown();
    }

    // A negative fuel selects the fixture's gas. Several expectations rest on the values set here:
    // the flow of 0.02 returns in the keys and result tables, and the first geometry value of 0.2
    // as the text "Dhw=0.200 m".
    CWaerme* AddWaerme(int number, int sub, int fuel = -1) {
        auto w = std::make_unique<CWaerme>(&doc->m_AufBau);
        w->m_nNummer = number;
        w->m_nSubNummer = sub;
        w->m_Brennstoff.SetValue(fuel < 0 ? gas : fuel);
        w->m_dMVL.SetValue(0.02);
        w->m_dTwVL.SetValue(150.0);
        w->m_dCO2VL.SetValue(9.0);
        w->m_dPwVL.SetValue(8.0);
        w->SetGeometrie(0.2, 0.0, 0.0, 0, 0.0, 0.0, 0.0, 0);
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // It stays valid when the list grows, since only the owning pointers are moved and not the
        // component itself.
        CWaerme* raw = w.get();
        doc->m_arrWaerme.push_back(std::move(w));
        return raw;
    }
    Abschnitt* AddSchorn(int number) {
        auto s = std::make_unique<Abschnitt>();
        s->m_nNummer = number;
        s->SetSettings(&doc->m_AufBau);
        Abschnitt* raw = s.get();
        doc->m_arrSchorn.push_back(std::move(s));
        return raw;
    }
    TestKopf* SetKopf() {
        auto kopf = std::make_unique<TestKopf>();
        TestKopf* raw = kopf.get();
        // A second call would destroy the earlier head, so a pointer obtained before it must not
        // be used any more.
        doc->m_pKopf = std::move(kopf);
        return raw;
    }
    // A state record of both sets for the next step of a section.
    static CRechnen& AddZustand(CRohr& r, double tiob) {
        // Both sets grow together, so one index means the same step in either. The last step is
        // that index: the first call gives 0, the fifth gives 4. Only the record of set 1 is
        // returned; a test that needs further values in set 0 has to write them there itself.
        CRohr::AddRechnen(r.Zustaende0());
        const int i = CRohr::AddRechnen(r.Zustaende1());
        r.m_nLetzterSchritt = static_cast<std::int16_t>(i);
        r.Zustaende0().back()->m_dTiob.SetValue(tiob);
        CRechnen& set1 = *r.Zustaende1().back();
        set1.m_dTiob.SetValue(tiob);
        return set1;
    }
    // Case 1 at step 0, then the case with mixing at step 1.
    void Grundfall() {
        // The base case runs with step -1 and fills index 0. Afterwards step 1 and case 9 are
        // current, which is the state the search for the mixed-in flow expects on entry. The tree
        // must already be linked to the head when this is called.
        SetCurrentCaseCode(1);
        SetCurrentStep(-1);
        doc->TreeRoot()->CalcTree();
        SetCurrentStep(1);
        SetCurrentCaseCode(9);
    }

    std::unique_ptr<CKestrelDoc> doc;
    int gas = 0;
};

// --- Removing a step across the tree ------------------------------------------------------

TEST_F(DocRechnen, RemovingAMiddleStepKeepsEveryModuleOnTheSameCases) {
    TestKopf* kopf = SetKopf();
    Abschnitt* section = AddSchorn(1);
    CWaerme* w = AddWaerme(1, 1);
    CNebenLuft device;
    device.SetSettings(&doc->m_AufBau);
    CUeberStroem& opening = section->CreateUeberStroem();
    // The removal starts at the head and has to reach every module over these links: the section
    // through m_pVor, from there the device through m_pVor and the heat generator through
    // m_pZweig. The opening hangs on the section that created it.
    kopf->m_pVor = section;
    section->m_pVor = &device;
    section->m_pZweig = w;

    for (int i = 0; i < 5; ++i) {
        // The steps run -1, 1, 2, 3, 4 and fill the indices 0 to 4. Each module is calculated by
        // hand, with values derived from i, so that every record can be recognised after the
        // removal.
        const int step = i == 0 ? -1 : i;
        const double flow = 0.01 * (i + 1);
        w->m_dMVL.SetValue(flow);
        AbgasZustand* state = w->Calc(nullptr, 1, step, nullptr, 0);
        device.Calc(state, 9, step, nullptr, 0);
        opening.m_dMassenstrom = 0.1 * (i + 1);
        opening.Calc(nullptr, 1, step, nullptr, 0);
        AddZustand(*section, 100.0 + i);
        kopf->results.ErgebnisFuerSchritt(step).m_dPz = i;
    }
    kopf->RemoveStepAll(2);

    // These are the values of i that survive. At index 2 the record of i = 3 must now stand
    // everywhere: draught 3, flow 0.04, secondary air 0.0004, wall temperature 103 and opening
    // flow 0.4. A module that removed a different record would show up here even though its size
    // is right.
    const std::array<int, 4> kept{0, 1, 3, 4};
    ASSERT_EQ(kopf->results.GetSize(), 4);
    ASSERT_EQ(w->GetSchritte(0).size(), 4u);
    ASSERT_EQ(device.Werte(0).size(), 4u);
    ASSERT_EQ(section->Zustaende1().size(), 4u);
    ASSERT_EQ(opening.Records(0).size(), 4u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int i = kept[k];
        const int at = static_cast<int>(k);
        EXPECT_EQ(kopf->results.GetAt(at)->m_dPz, i) << k;
        EXPECT_DOUBLE_EQ(w->Schritt(0, at)->m_dMassenstrom, 0.01 * (i + 1)) << k;
        EXPECT_DOUBLE_EQ(w->Schritt(1, at)->m_dMassenstrom, 0.01 * (i + 1)) << k;
        EXPECT_DOUBLE_EQ(device.Werte(1)[k]->m_dMassenstromL, 0.0001 * (i + 1)) << k;
        EXPECT_EQ(section->Zustand(at, true)->m_dTiob.GetValue(), 100.0 + i) << k;
        EXPECT_EQ(section->Zustand(at, false)->m_dTiob.GetValue(), 100.0 + i) << k;
        EXPECT_DOUBLE_EQ(opening.Records(0)[k].m_MB.GetValue(), 0.1 * (i + 1)) << k;
    }
    // The last step has to drop from 4 to 3 in every module as well, otherwise a later calculation
    // would address a record that is gone.
    EXPECT_EQ(kopf->results.GetLastStep(), 3);
    EXPECT_EQ(w->GetLetzterSchritt(), 3);
    EXPECT_EQ(device.GetLetzterSchritt(), 3);
    EXPECT_EQ(section->m_nLetzterSchritt, 3);
    EXPECT_EQ(opening.GetLetzterSchritt(), 3);
}

// --- Mixed-in flow -----------------------------------------------------------------------

TEST_F(DocRechnen, MixedInFlowOfASecondaryAirDevice) {
    TestKopf* kopf = SetKopf();
    CWaerme* w = AddWaerme(1, 1);
    CNebenLuft device;
    device.SetSettings(&doc->m_AufBau);
    kopf->m_pZweig = w;
    kopf->m_pVor = &device;
    Grundfall();

    // The base case leaves 12 - 10 = 2 Pa to spare, which a mixed-in flow of 2 / 100 = 0.02 uses
    // up. Mode 1 keeps the base case at index 0 and puts the mixed case at index 1.
    EXPECT_EQ(doc->IterateBeimischung(device, 1, 0), 1);
    // 12 - 100 m_L = 10 Pa.
    EXPECT_NEAR(device.m_dMassenstromL.GetValue(), 0.02, 1e-9);
    ASSERT_EQ(kopf->results.GetSize(), 2);
    const CErgebnis& mixed = *kopf->results.GetAt(1);
    EXPECT_EQ(mixed.m_dPz, mixed.m_dPze) << "a converged search sets the draught to the requirement";
    EXPECT_EQ(mixed.m_bNichtKonvergiert, 0);
    EXPECT_EQ(CurrentStep(), 1) << "the device's case stands beside the base case";
    EXPECT_EQ(CurrentCaseCode(), 9) << "the flag word is restored after the walk without mixing";
}

TEST_F(DocRechnen, NoMixingWhenTheBaseCaseHasNoDraughtLeft) {
    TestKopf* kopf = SetKopf();
    CWaerme* w = AddWaerme(1, 1);
    CNebenLuft device;
    kopf->m_pZweig = w;
    kopf->m_pVor = &device;
    // 9 Pa lies below the requirement of 10 Pa, so there is no surplus for mixing to reduce. The
    // call returns 0 and sets the current step back from 1 to 0.
    kopf->draught = [](double) { return 9.0; };
    Grundfall();
    const int walks = kopf->walks;
    EXPECT_EQ(doc->IterateBeimischung(device, 1, 0), 0);
    EXPECT_EQ(kopf->walks, walks) << "no walk";
    EXPECT_EQ(CurrentStep(), 0);
}

TEST_F(DocRechnen, SearchWithoutConvergenceKeepsItsFlag) {
    TestKopf* kopf = SetKopf();
    CWaerme* w = AddWaerme(1, 1);
    CNebenLuft device;
    device.SetSettings(&doc->m_AufBau);
    kopf->m_pZweig = w;
    kopf->m_pVor = &device;
    // The draught does not react to the mixed-in flow: the secant has no slope.
    kopf->draught = [](double) { return 11.0; };
    Grundfall();
    EXPECT_EQ(doc->IterateBeimischung(device, 2, 0), 1);
    EXPECT_GT(device.m_dMassenstromL.GetValue(), 0.0);
    // The counter starts with the head, so the walk made by Grundfall is included in this total.
    // The bound on the search is what ends it here, because a constant 11 Pa can't reach 10 Pa at
    // any flow.
    EXPECT_EQ(kopf->walks, 2 + 50);
    // Mode 2 replaces the base case: the flagged record moves down with its step.
    ASSERT_EQ(kopf->results.GetSize(), 1);
    EXPECT_EQ(kopf->results.GetAt(0)->m_nBetriebsfall, 9);
    EXPECT_EQ(kopf->results.GetAt(0)->m_bNichtKonvergiert, 1);
    EXPECT_EQ(CurrentStep(), 0);
    EXPECT_EQ(w->GetLetzterSchritt(), 0);
    // The flag travels with a copy of the results, not with the file.
    CErgebnisListe copy(kopf->results);
    EXPECT_EQ(copy.GetAt(0)->m_bNichtKonvergiert, 1);
    auto ar = archive::CArchive::ForStoring();
    copy.GetAt(0)->Serialize(ar);
    auto in = archive::CArchive::ForLoading(ar.TakeBytes());
    CErgebnis loaded;
    loaded.Serialize(in);
    EXPECT_EQ(loaded.m_bNichtKonvergiert, 0);
}

TEST_F(DocRechnen, NothingToMixInDropsTheStep) {
    TestKopf* kopf = SetKopf();
    CWaerme* w = AddWaerme(1, 1);
    CNebenLuft device;
    device.SetSettings(&doc->m_AufBau);
    kopf->m_pZweig = w;
    kopf->m_pVor = &device;
    // The surplus of 0.5 Pa lets the search begin, but the balance 10.5 + 100 m = 10 would need a
    // flow of -0.005. The flow therefore ends at 0 and the extra step is removed, yet the call
    // still returns 1, unlike the case without any surplus.
    kopf->draught = [](double mixed) { return 10.5 + 100.0 * mixed; };  // mixing would only add draught
    Grundfall();
    EXPECT_EQ(doc->IterateBeimischung(device, 1, 0), 1);
    EXPECT_EQ(device.m_dMassenstromL.GetValue(), 0.0);
    EXPECT_EQ(kopf->results.GetSize(), 1);
    EXPECT_EQ(w->GetLetzterSchritt(), 0);
    EXPECT_EQ(CurrentStep(), 0);
}

TEST_F(DocRechnen, DraughtDiverterReplacesTheBaseCase) {
    const int coal = AddFuel(1, 1);  // fuel number 1 asks for a draught diverter
    TestKopf* kopf = SetKopf();
    CWaerme* w = AddWaerme(1, 1, coal);
    kopf->m_pVor = w;
    Grundfall();
    ASSERT_EQ(kopf->results.GetSize(), 1);
    // The device passed in is the one embedded in the heat generator, not a separate link of the
    // tree. Mode 3 ends with a single record like mode 2: case 9 takes the place of case 1 at
    // index 0.
    EXPECT_EQ(doc->IterateBeimischung(w->m_NebenLuft, 3, 0), 1);
    EXPECT_NEAR(w->m_NebenLuft.m_dMassenstromL.GetValue(), 0.02, 1e-9);
    ASSERT_EQ(kopf->results.GetSize(), 1);
    EXPECT_EQ(kopf->results.GetAt(0)->m_nBetriebsfall, 9);
    EXPECT_EQ(w->GetLetzterSchritt(), 0);
    EXPECT_EQ(w->m_NebenLuft.GetLetzterSchritt(), 0) << "the embedded diverter follows its heat generator";
    EXPECT_EQ(CurrentStep(), 0);
}

// --- Assumed air temperatures --------------------------------------------------------------

TEST_F(DocRechnen, StartValueOfTheAssumedAirTemperature) {
    // Both codes end in the hex digits 110, so the higher digits make the difference. The first
    // gives the mean of the two temperatures, (150 + 10) / 2 = 80; the second keeps the 10
    // degrees.
    doc->m_AufBau.m_SchachtCode.SetValue(static_cast<int>(0x20012110));
    EXPECT_EQ(doc->StartLuftTemperatur(150.0, 10.0), 80.0);
    doc->m_AufBau.m_SchachtCode.SetValue(0x110);
    EXPECT_EQ(doc->StartLuftTemperatur(150.0, 10.0), 10.0);
}

TEST_F(DocRechnen, CorrectionStepOfTheAssumedAirTemperature) {
    // Builds the record of a failed calculation: the flag tells which set failed, and m_dWert1
    // holds the difference whose sign decides the direction of the next step.
    auto fehler = [](bool set1, double difference) {
        CCalcExeption e;
        e.m_bFlag1 = set1 ? 1 : 0;
        e.m_dWert1 = difference;
        return e;
    };
    int rounds = 7, nk1 = 0, nk0 = 0;
    // Without an earlier failure: a step against the difference.
    CCalcExeption first = fehler(true, -2.0);
    // The difference is negative, so the step of 5 is added: 20 + 5 = 25. The round counter
    // returns to 0, and both out flags are set although only set 1 failed.
    EXPECT_FALSE(doc->StepLuftTemperatur(rounds, first, nk1, nk0, 20.0, 5.0, nullptr));
    EXPECT_EQ(doc->m_dLuftTemp1, 25.0);
    EXPECT_EQ(first.m_dWert2, 20.0) << "the record keeps the value used";
    EXPECT_EQ(rounds, 0);
    EXPECT_EQ(nk1, 1);
    EXPECT_EQ(nk0, 1);
    // The difference changed its sign: bisection between the two values.
    CCalcExeption second = fehler(true, 3.0);
    // The midpoint of 30 and the 20 stored in the earlier record is 25, but a plain step, 30 - 5,
    // gives 25 too. The return value is therefore what shows that bisection took place. It depends
    // on the earlier call having stored its temperature in m_dWert2.
    EXPECT_TRUE(doc->StepLuftTemperatur(rounds, second, nk1, nk0, 30.0, 5.0, &first));
    EXPECT_EQ(doc->m_dLuftTemp1, 25.0);
    // A failure of the other set does not bisect.
    CCalcExeption other = fehler(false, 3.0);
    EXPECT_FALSE(doc->StepLuftTemperatur(rounds, other, nk1, nk0, 30.0, 5.0, &first));
    EXPECT_EQ(doc->m_dLuftTemp0, 25.0);
    // Above 100 degC the temperature starts again at 15.
    CCalcExeption hot = fehler(false, -1.0);
    // 98 + 5 = 103 exceeds the limit, hence the restart value.
    doc->StepLuftTemperatur(rounds, hot, nk1, nk0, 98.0, 5.0, nullptr);
    EXPECT_EQ(doc->m_dLuftTemp0, 15.0);
    // The stop flag restarts both sets and leaves the out flags alone.
    CCalcExeption stop = fehler(true, 1.0);
    stop.m_bFlag3 = 1;
    rounds = 4;
    nk1 = nk0 = 0;
    EXPECT_FALSE(doc->StepLuftTemperatur(rounds, stop, nk1, nk0, 50.0, 5.0, &first));
    EXPECT_EQ(doc->m_dLuftTemp1, 0.0);
    EXPECT_EQ(doc->m_dLuftTemp0, 15.0);
    EXPECT_EQ(rounds, 4);
    EXPECT_EQ(nk1, 0);
}

// --- Grids and step flags -----------------------------------------------------------------------

TEST_F(DocRechnen, CalculationGridSelectsTheHeatGenerators) {
    CWaerme* a = AddWaerme(1, 1);
    CWaerme* b = AddWaerme(1, 2);
    CWaerme* c = AddWaerme(2, 1);
    CWShortGrid& grid = doc->m_AufBau.m_VolllastAlle;
    // The cell is addressed by number and sub-number, both less one: a is (0, 0), b is (0, 1) and
    // c is (1, 0). Value 1 switches a generator off, value 2 also marks it as skipped, and value 0
    // puts it in operation. The return value is true only while no generator is in operation.
    grid.At(0, 0).SetValue(1);  // "Aus"
    grid.At(0, 1).SetValue(2);  // "-"
    grid.At(1, 0).SetValue(1);
    EXPECT_TRUE(doc->ApplyBetriebsRaster(grid)) << "no heat generator is at \"Norm\"";
    EXPECT_EQ(a->m_nInBetrieb, 0);
    EXPECT_EQ(a->m_nUebersprungen, 0);
    EXPECT_EQ(b->m_nInBetrieb, 0);
    EXPECT_EQ(b->m_nUebersprungen, 1);
    EXPECT_EQ(c->m_nInBetrieb, 0);

    grid.At(1, 0).SetValue(0);
    EXPECT_FALSE(doc->ApplyBetriebsRaster(grid));
    EXPECT_EQ(c->m_nInBetrieb, 1);
    EXPECT_EQ(c->m_nUebersprungen, 0);
    // Another value leaves both flags.
    grid.At(0, 1).SetValue(7);
    // In operation and skipped at once is a combination none of the values 0 to 2 produces here,
    // so finding it unchanged shows that neither flag was written.
    b->m_nInBetrieb = 1;
    doc->ApplyBetriebsRaster(grid);
    EXPECT_EQ(b->m_nInBetrieb, 1);
    EXPECT_EQ(b->m_nUebersprungen, 1);
}

TEST_F(DocRechnen, StepFlagsOfAllHeatGenerators) {
    CWaerme* a = AddWaerme(1, 1);
    AddWaerme(1, 2);
    a->Calc(nullptr, 1, -1, nullptr, 0);
    EXPECT_TRUE(doc->IsSchrittFrei(0, true));
    // The flag value comes first and the step second. One call covers both sets, and the second
    // heat generator, which has no records, does not prevent a step from being free.
    doc->SetSchrittFlagAll(1, 0);
    EXPECT_FALSE(doc->IsSchrittFrei(0, true));
    EXPECT_FALSE(doc->IsSchrittFrei(0, false));
    EXPECT_TRUE(doc->IsSchrittFrei(3, true)) << "no record of that step";
    doc->SetSchrittFlagAll(0, 0);
    EXPECT_TRUE(doc->IsSchrittFrei(0, true));
}

// --- Inner-wall temperature ------------------------------------------------------------------------

TEST_F(DocRechnen, SmallestInnerWallTemperature) {
    Abschnitt* only = AddSchorn(1);
    AddZustand(*only, 40.0);
    EXPECT_EQ(doc->FindMinTiob(0), 9999.0) << "the last section does not count";
    Abschnitt* second = AddSchorn(2);
    Abschnitt* top = AddSchorn(3);
    AddZustand(*second, 55.0);
    // The top section's 20 degrees would win if it counted, so the expected 40 shows that it is
    // left out. Its second temperature of 35 lies below the others' 55 and 60 and becomes the
    // minimum once the head's insulation kind is 1.
    AddZustand(*top, 20.0).m_dTiwX.SetValue(35.0);
    EXPECT_EQ(doc->FindMinTiob(0), 40.0);
    EXPECT_EQ(doc->FindMinTiob(5), 9999.0);
    // A wall below 0 degC counts too: in wet operation it is the one that fails.
    only->Zustaende1()[0]->m_dTiob.SetValue(-3.0);
    EXPECT_EQ(doc->FindMinTiob(0), -3.0);
    // Only set 1 is changed. Set 0 still holds 40, so the result of 55 also shows that the search
    // reads set 1.
    only->Zustaende1()[0]->m_dTiob.SetValue(60.0);
    EXPECT_EQ(doc->FindMinTiob(0), 55.0);
    // The head's insulation adds the temperatures where it begins.
    TestKopf* kopf = SetKopf();
    kopf->daemmung = 1;
    EXPECT_EQ(doc->FindMinTiob(0), 35.0);
    kopf->daemmung = 3;
    EXPECT_EQ(doc->FindMinTiob(0), 55.0);
}

// --- Result tables of multiple occupancy --------------------------------------------------------------

TEST_F(DocRechnen, ResultTablesOfMultipleOccupancy) {
    doc->m_nBelegungsModus = 1;
    TestKopf* kopf = SetKopf();
    // Number 1 with sub-number 2 leads to the cell (0, 1) that is read below.
    CWaerme* w = AddWaerme(1, 2);
    w->m_dKorrekturMassenstrom = 0.02;  // a full-load variant starts from the corrected flow
    w->Calc(nullptr, 1, -1, nullptr, 0);
    CRechnen& r = *w->Schritt(0, 0);
    // Written after Calc, because the tables are filled from the stored records and a further
    // calculation would replace these values.
    r.m_dPz = 20.0;
    r.m_dPze = 19.5;
    r.m_dPwLuft = 4.0;
    Abschnitt* section = AddSchorn(1);
    AddZustand(*section, 60.0).m_dW.SetValue(3.0);
    section->Zustaende0()[0]->m_dW.SetValue(3.0);
    // Only these two cases have a step, namely index 0; the rest stay at -1. Cells without a
    // calculation hold -1 in the tables, while a missing temperature is -999.
    kopf->schritte[KopfFall::kVolllastAlle] = 0;
    kopf->schritte[KopfFall::kTeillastEinzel] = 0;
    doc->m_AufBau.m_TeillastEinzel.At(0, 1).SetValue(0);

    doc->FillErgebnisMF();
    const CErgebnis_MF* mf = kopf->results.GetErgebnisMF();
    ASSERT_NE(mf, nullptr);
    const CErgebnisZelle& full = mf->Tabelle(0).At(0, 1);
    EXPECT_EQ(full.m_dWert[0], 0.02);
    EXPECT_EQ(full.m_dWert[1], 0.02);
    EXPECT_EQ(full.m_dWert[2], 20.0);
    EXPECT_EQ(full.m_dWert[3], 19.5);
    EXPECT_EQ(full.m_dWert[4], 4.0);
    EXPECT_EQ(full.m_bGueltig, 1);
    EXPECT_EQ(mf->Tabelle(3).At(0, 1).m_dWert[0], -1.0) << "no part load: no values";
    EXPECT_EQ(mf->Tabelle(4).At(0, 1).m_dWert[0], -1.0) << "the cold set is not asked for";
    const CTemperaturZeile& row = mf->m_Temperatur.at(0);
    EXPECT_EQ(row.m_dWert[0], -999.0) << "no temperature case";
    EXPECT_EQ(row.m_dWert[4], 3.0);
    EXPECT_EQ(row.m_nWert, 1);
}

// --- Start cross-section of the optimisation -------------------------------------------------------------

TEST_F(DocRechnen, OptimisationStartsFromTheDialog) {
    RecordingPageFactory pages;
    // Declared after the factory it refers to, so that it is destroyed first.
    ScopedPageFactory guard(pages);
    AddWaerme(1, 1);
    AddWaerme(2, 1);
    Abschnitt* a = AddSchorn(1);
    Abschnitt* b = AddSchorn(2);
    a->m_dDurchmesser.SetValue(0.15);
    doc->m_nOptimierung = 1;

    double d = 0.0, w2 = 0.0, w1 = 0.0;
    pages.AnswerModal(2);
    EXPECT_EQ(doc->OptimiereQuerschnittMF(d, w2, w1), 0);
    EXPECT_EQ(doc->m_nOptimierung, 0) << "cancel switches the optimisation off";

    // The cancelled call has cleared the optimisation switch, yet this one opens the dialog again.
    // With no answer queued the dialog counts as accepted, and the proposal is taken over.
    EXPECT_EQ(doc->OptimiereQuerschnittMF(d, w2, w1), 1);
    ASSERT_EQ(pages.Modal().size(), 2u);
    EXPECT_EQ(pages.Modal()[1].templateId, 377);
    // The two heat generators carry 0.02 each, 0.04 together, which gives about 0.1792 m before
    // rounding. The proposal replaces the 0.15 m of the first section and also fills the second,
    // which had no diameter set.
    const double proposed = RoundTo(std::sqrt(4.0 * 0.24 * std::pow(0.04, 0.7) / kPi), 1000.0);
    EXPECT_EQ(d, proposed);
    for (const Abschnitt* s : {a, b}) {
        EXPECT_EQ(s->m_dDurchmesser.GetValue(), proposed);
        EXPECT_NEAR(s->m_dFlaeche.GetValue(), kPi / 4.0 * proposed * proposed, 1e-9);
    }
    // Without a larger size in any table the cross-section stays: nothing changed.
    EXPECT_EQ(doc->OptimiereQuerschnittMF(d, w2, w1), 0);
    EXPECT_EQ(d, proposed);
}

TEST_F(DocRechnen, OptimisationWithoutCrossSections) {
    RecordingPageFactory pages;
    ScopedPageFactory guard(pages);
    AddSchorn(1);
    double d = 0.0, w2 = 0.0, w1 = 0.0;  // no heat generators: nothing to propose
    EXPECT_EQ(doc->OptimiereQuerschnittMF(d, w2, w1), 0);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10376u);
}

// --- Keys ---------------------------------------------------------------------------------------------------

TEST_F(DocRechnen, KeysOfTheInstallationRoom) {
    // A key's value is either a number or an address in integer form. The cast back must name the
    // type the address was stored as, since reinterpret_cast makes no adjustment between base and
    // derived class.
    EXPECT_EQ(reinterpret_cast<archive::CObject*>(doc->DocValue(69, 0, 0)), &doc->m_AufRaum);
    EXPECT_EQ(CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(69), &doc->m_AufRaum);
    doc->m_AufRaum.m_Art.SetValue(ZuluftArt::kLueftungsverbund);
    EXPECT_EQ(doc->DocValue(81, 0, 0), 0);
    doc->m_AufRaum.m_Art.SetValue(ZuluftArt::kHeizraum);
    EXPECT_EQ(doc->DocValue(81, 0, 0), 1);

    // Multiple occupancy with separate rooms: the entry of that room number.
    doc->m_nBelegungsModus = 1;
    // Here 0 is a null address, so a caller of this key has to test it before use.
    EXPECT_EQ(doc->DocValue(69, 0, 0), 0);
    ResizeAufRaumMF(doc->m_arrAufRaumMF, 2, false);
    doc->m_arrAufRaumMF[0]->m_dExponent.SetValue(2.0);
    doc->m_arrAufRaumMF[1]->m_nRaumNr = 4;
    doc->m_arrAufRaumMF[1]->m_Art.SetValue(ZuluftArt::kHeizraum);
    EXPECT_EQ(*reinterpret_cast<const double*>(doc->DocValue(10, 0, 0)), 2.0);
    // The second argument is the room number stored in the entry, not its index: entry 1 is found
    // as room 4. Number 9 belongs to no entry and gives 0.
    EXPECT_EQ(doc->DocValue(81, 4, 0), 1);
    EXPECT_EQ(doc->DocValue(81, 0, 0), 0) << "entry 0 is connected rooms";
    EXPECT_EQ(doc->DocValue(81, 9, 0), 0);
    doc->m_nEinRaum = 1;
    // With a single room the number no longer matters and m_AufRaum decides, which is still set to
    // kHeizraum from above. The supply air setting below then overrides it.
    EXPECT_EQ(doc->DocValue(81, 4, 0), 1) << "one room: the room's kind";
    doc->m_AufBau.m_Zuluft.SetValue(1);
    EXPECT_EQ(doc->DocValue(81, 4, 0), 0);
}

TEST_F(DocRechnen, KeysOfTheHeatGeneratorsAndTheHead) {
    CWaerme* w = AddWaerme(1, 1);
    w->m_dQnE.SetValue(24.0);
    w->m_dTwVL.SetValue(160.0);
    w->m_dPwE.SetValue(5.5);
    w->m_Hersteller.SetValue("Nordwerk");
    // Copies the text at once, so the comparison does not depend on how long the document keeps
    // the string behind the address.
    const auto text = [&](int key) { return *reinterpret_cast<const std::string*>(doc->DocValue(key, 1, 1)); };
    EXPECT_EQ(text(5), "");  // not valid yet
    w->SetStatus(kStatusValid);
    EXPECT_EQ(text(5), "Qn=24.0 kW");
    EXPECT_EQ(text(6), "Tw=160.0 °C");
    EXPECT_EQ(text(7), "Pw=5.5 Pa");
    EXPECT_EQ(text(20), "Dhw=0.200 m");
    EXPECT_EQ(text(26), "Nordwerk");
    EXPECT_EQ(doc->DocValue(4, 1, 1), 1) << "fuel kind 3";
    EXPECT_EQ(*reinterpret_cast<const double*>(doc->DocValue(42, 0, 0)), 0.02);
    EXPECT_EQ(doc->DocValue(72, 0, 0), 0);
    w->m_dPwVL.SetValue(-3.0);
    EXPECT_EQ(doc->DocValue(72, 0, 0), 1) << "an appliance under overpressure";
    EXPECT_EQ(doc->DocValue(83, 0, 0), 0);
    w->m_MaxUnterdruckAngabe.SetValue(1);
    EXPECT_EQ(doc->DocValue(90, 0, 0), 1);
    w->Calc(nullptr, 1, -1, nullptr, 0);
    EXPECT_EQ(*reinterpret_cast<const double*>(doc->DocValue(80, 1, 0)), 0.02);

    TestKopf* kopf = SetKopf();
    // The head has two base classes, so the address is read as CModul; the comparison converts
    // kopf to the same base.
    EXPECT_EQ(reinterpret_cast<CModul*>(doc->DocValue(9, 0, 0)), kopf);
    kopf->daemmung = 2;
    EXPECT_EQ(doc->DocValue(14, 0, 0), 2);
    // Without results the address is null. Once records exist, key 17 leads to the pressure of
    // case 1 at index 0 and key 61 to that of case 2 at index 1.
    EXPECT_EQ(doc->DocValue(17, 0, 0), 0) << "no results yet";
    kopf->results.ErgebnisFuerSchritt(-1).m_nBetriebsfall = 1;
    kopf->results.GetAt(0)->m_dPB = 4.5;
    kopf->results.ErgebnisFuerSchritt(1).m_nBetriebsfall = 2;
    kopf->results.GetAt(1)->m_dPB = 2.5;
    EXPECT_EQ(*reinterpret_cast<const double*>(doc->DocValue(17, 0, 0)), 4.5);
    EXPECT_EQ(*reinterpret_cast<const double*>(doc->DocValue(61, 0, 0)), 2.5);

    // The verdicts of multiple occupancy.
    EXPECT_EQ(*reinterpret_cast<const std::string*>(doc->DocValue(35, 0, 0)), "");
    kopf->results.CreateErgebnisMF().Aufbauen();
    EXPECT_EQ(doc->DocValue(36, 0, 0), 1);
    EXPECT_EQ(*reinterpret_cast<const std::string*>(doc->DocValue(35, 0, 0)),
              "Druckbedingung :\t\terfüllt\r\nTemperaturbedingung :\t\terfüllt");
    // One failing temperature row turns the overall verdict to 0, while the text changes only in
    // the temperature line and the pressure line stays fulfilled.
    kopf->results.GetErgebnisMF()->m_Temperatur.at(0).m_dWert[1] = 80.0;  // Tiob below Tg
    EXPECT_EQ(doc->DocValue(36, 0, 0), 0);
    EXPECT_EQ(*reinterpret_cast<const std::string*>(doc->DocValue(35, 0, 0)),
              "Druckbedingung :\t\terfüllt\r\nTemperaturbedingung :\t\tnicht erfüllt");
}

TEST_F(DocRechnen, ClearingTheResultLists) {
    doc->m_arrOptiErgebnisse.emplace_back();
    // The optimisation results are a list of lists, so the inner list created above needs an entry
    // of its own for the clearing to cover both levels.
    doc->m_arrOptiErgebnisse.back().push_back(std::make_unique<CErgebnis>());
    doc->m_arrOptiErgebnisseMF.push_back(std::make_unique<CErgebnis_MF>());
    doc->ClearErgebnisListen();
    EXPECT_TRUE(doc->m_arrOptiErgebnisse.empty());
    EXPECT_TRUE(doc->m_arrOptiErgebnisseMF.empty());
    doc->SetAbbruch(2);
    EXPECT_EQ(doc->m_nStop, 2);
}

}  // namespace
}  // namespace kestrel::test
