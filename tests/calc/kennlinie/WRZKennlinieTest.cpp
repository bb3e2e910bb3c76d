/*
 * Checks CWRZKennlinie and its four coefficient sets. In each set, curve type, mode and the
 * parameters P0 to P4 are turned into eleven coefficients, from which Evaluate gets a temperature
 * or a pressure over the load ratio b / a; on the object, a kind number picks the set and the
 * quantity. A new curve type has to be applied to the sets after it is stored, or they go on with
 * the old one. The EN13384A3 flag and the file version are set outside the object, before the call
 * that depends on them. Fixtures and byte comparisons hold the archive layout fixed.
 */
#include "calc/kennlinie/WRZKennlinie.h"

#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "platform/archive/Archive.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

using F = CWRZKennlinieFaktoren;
using K = CWRZKennlinie;
using Koeff = std::array<double, F::kFaktoren>;

class FakeStructure : public archive::CObject, public IAufBauEBetriebsweise {
public:
    bool IsUeberdruck() const override { return ueberdruck; }
    bool ueberdruck = false;
};

class FakeQuery : public IDocumentQuery {
public:
    std::intptr_t DocValue(int key, std::intptr_t, std::intptr_t) override {
        if (key != DocKey::kStructure) return 0;
        // The pointer is turned into a CObject pointer before it becomes an integer. The class has
        // two bases whose addresses can differ, and the integer carries no type, so both sides
        // have to agree on one base.
        return reinterpret_cast<std::intptr_t>(static_cast<archive::CObject*>(&structure));
    }
    FakeStructure structure;
};

class WRZKennlinieTest : public FoundationTest {
protected:
    // Load puts the version back itself, but an exception in Serialize skips that line. Restoring
    // it here keeps a failed load from changing the layout used by the next test.
    void TearDown() override {
        SetFileVersion(kCurrentFileVersion);
        FoundationTest::TearDown();
    }

    static std::vector<std::uint8_t> ReadFixture(const std::string& name) {
        const auto file = std::filesystem::path(KESTREL_FIXTURES) / "calc" / "kennlinie" / name;
        std::ifstream in(file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Load(K& k, const std::string& name, int version) {
        // The version selects the layout that Serialize reads, so it has to be set first. The
        // check for the end of the data then catches a layout that reads too little.
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(ReadFixture(name), name);
        k.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd()) << name << ": " << ar.Remaining() << " bytes left";
        SetFileVersion(kCurrentFileVersion);
    }
    static std::vector<std::uint8_t> Store(K& k) {
        auto ar = archive::CArchive::ForStoring();
        k.Serialize(ar);
        return ar.TakeBytes();
    }
    // Takes the plain values only, so comparisons made with it say nothing about state, unit or
    // limits.
    static Koeff Coefficients(const F& set) {
        Koeff c{};
        for (std::size_t i = 0; i < c.size(); ++i) c[i] = set.m_dFaktor[i].GetValue();
        return c;
    }
    static void SetCoefficients(F& set, const Koeff& c) {
        for (std::size_t i = 0; i < c.size(); ++i) set.m_dFaktor[i].SetValue(c[i]);
    }

    FakeQuery query;

private:
    // Declared after the query because members are destroyed in reverse order: the guard is gone
    // before the object it refers to.
    ScopedDocumentQuery m_guard{query};
};

TEST_F(WRZKennlinieTest, NewObjectIsFreeWithZeroCoefficientsAndPageAttributes) {
    const K k;
    EXPECT_EQ(k.GetKurvenTyp(), kKurvenTypFrei);
    EXPECT_EQ(k.GetModusWort(), 0);
    EXPECT_EQ(k.GetStatus(), 0);
    EXPECT_EQ(k.GetClassKey(), "WRZKennlinie");
    for (int s = 0; s < K::kSaetze; ++s) {
        const F& set = k.GetSatz(s);
        EXPECT_EQ(set.m_nKurvenTyp, -1);
        // Mode 0 stands for out of operation and mode 1 for operation. The set's index decides it
        // from the start, before a curve type is chosen.
        EXPECT_EQ(set.m_nModus, s == K::kAusserBetrieb ? 0 : 1);
        EXPECT_EQ(Coefficients(set), Koeff{});
        EXPECT_EQ(set.m_dP0 + set.m_dP1 + set.m_dP2 + set.m_dP3 + set.m_dP4, 0.0);
    }
    // Control ids follow the meaning: with steady state first, then without, then b0..b4.
    const F& aus = k.GetSatz(K::kAusserBetrieb);
    const std::array<unsigned short, 11> ausIds{1232, 1233, 1234, 1218, 1219, 1220, 1224, 1225, 1226, 1230, 1285};
    for (std::size_t i = 0; i < ausIds.size(); ++i) EXPECT_EQ(aus.m_dFaktor[i].GetID(), ausIds[i]) << i;
    EXPECT_EQ(k.GetSatz(K::kVollast).m_dFaktor[F::kY0Ohne].GetID(), 1221);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dFaktor[F::kB4].GetID(), 1283);
    EXPECT_EQ(k.GetSatz(K::kEinstellwert).m_dFaktor[F::kY2Mit].GetID(), 1273);

    const CWDouble& y1 = aus.m_dFaktor[F::kY1Mit];
    EXPECT_EQ(y1.GetUnit(), 512);
    EXPECT_EQ(y1.GetBaseUnit(), 512);
    EXPECT_EQ(y1.GetMin(), -1000.0);
    EXPECT_EQ(y1.GetMax(), 1000.0);
    EXPECT_EQ(y1.GetState(), kStatePreset);
    EXPECT_EQ(y1.GetHintID(), 40);
    EXPECT_EQ(y1.GetCapabilities(), WerteCaps::kHelp);
    EXPECT_EQ(y1.GetValueKind(), WerteKind::kDecimal);
    EXPECT_EQ(y1.GetRangeTextID(), 128);
    // Units follow the role in the formula y0 + y1 * c^y2: y0 and y1 are temperatures with unit
    // 512, the exponent y2 has none, and the pressure coefficients carry 768 with limits a
    // thousand times wider.
    EXPECT_EQ(aus.m_dFaktor[F::kY2Ohne].GetUnit(), 0);
    EXPECT_EQ(aus.m_dFaktor[F::kB2].GetUnit(), 768);
    EXPECT_EQ(aus.m_dFaktor[F::kB2].GetMax(), 1000000.0);
    EXPECT_EQ(aus.m_dFaktor[F::kB2].GetMin(), -1000000.0);
}

// Defaults and coefficients of every curve type in and out of operation,
// with the defaults taken.
struct CurveCase {
    int type;
    int mode;
    bool a3;
    std::array<double, 5> defaults;  // P0 .. P4
    // The order is y0, y1, y2 with steady state, the same three without it, then b0 to b4. A
    // temperature is y0 + y1 * c^y2; in the pressure, b0, b2 and b4 belong to c^0, c^2 and c^4.
    Koeff coefficients;
};

TEST_F(WRZKennlinieTest, CurveTypesGiveTheirDefaultsAndCoefficients) {
    // Worked for type 2 in operation: y0 = P2 = 20 and y1 = P1 - P2 = 110 with steady state;
    // without it a fixed 15 takes the place of P2, so y1 = 130 - 15 = 115. Type 3 gives b0 = P0 +
    // P3 = -50 and b2 = P4 = 50. Out of operation the temperature is constant at P2 or 15, and the
    // pressure term is b2 for all four types.
    const CurveCase cases[] = {
        {0, 1, false, {9.0, 250, 20, 0, 0}, {0, 250, 0.8, 0, 250, 0.8, 0, 0, 0, 0, 9.0}},
        {0, 1, true, {9.0, 250, 20, 0, 0}, {250, 0, 0, 250, 0, 0, 0, 0, 0, 0, 9.0}},
        {0, 0, false, {13.5, 0, 20, 0, 0}, {20, 0, 0, 15, 0, 0, 0, 0, 13.5, 0, 0}},
        {0, 0, true, {13.5, 0, 20, 0, 0}, {20, 0, 0, 15, 0, 0, 0, 0, 13.5, 0, 0}},
        {1, 1, false, {9.0, 250, 20, 0, 0}, {250, 0, 0, 250, 0, 0, 0, 0, 9.0, 0, 0}},
        {1, 1, true, {9.0, 250, 20, 0, 0}, {250, 0, 0, 250, 0, 0, 0, 0, 9.0, 0, 0}},
        {1, 0, false, {13.5, 0, 20, 0, 0}, {20, 0, 0, 15, 0, 0, 0, 0, 13.5, 0, 0}},
        {2, 1, false, {3.1, 130, 20, 0, 0}, {20, 110, -1, 15, 115, -1, 0, 0, 3.1, 0, 0}},
        {2, 1, true, {3.1, 130, 20, 0, 0}, {20, 110, -1, 15, 115, -1, 0, 0, 3.1, 0, 0}},
        {2, 0, false, {3.6, 0, 20, 0, 0}, {20, 0, 0, 15, 0, 0, 0, 0, 3.6, 0, 0}},
        {3, 1, false, {0, 130, 20, -50, 50}, {130, 0, 0, 130, 0, 0, -50, 0, 50, 0, 0}},
        {3, 1, true, {0, 130, 20, -50, 50}, {130, 0, 0, 130, 0, 0, -50, 0, 50, 0, 0}},
        {3, 0, false, {0, 0, 20, -50, 50}, {20, 0, 0, 15, 0, 0, 0, 0, 50, 0, 0}},
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode << " A3 " << c.a3);
        // The flag enters while the coefficients are computed, so it has to be set before
        // SetCurveType. It outlives a single case, which is why false is set explicitly too. For
        // type 0 in operation it replaces the power law 250 * c^0.8 by a constant 250.
        SetEN13384A3(c.a3);
        F set;
        EXPECT_EQ(set.SetCurveType(c.type, c.mode, true), 0);
        EXPECT_EQ(set.m_nKurvenTyp, c.type);
        EXPECT_EQ(set.m_nModus, c.mode);
        EXPECT_EQ((std::array{set.m_dP0Vorgabe, set.m_dP1Vorgabe, set.m_dP2Vorgabe, set.m_dP3Vorgabe,
                              set.m_dP4Vorgabe}),
                  c.defaults);
        EXPECT_EQ((std::array{set.m_dP0, set.m_dP1, set.m_dP2, set.m_dP3, set.m_dP4}), c.defaults);
        EXPECT_EQ(Coefficients(set), c.coefficients);
    }
}

TEST_F(WRZKennlinieTest, CurveTypeThreeOutOfOperationWithNegativePressureBlocksTheFlow) {
    F set;
    set.SetCurveType(3, 0, true);
    // SetParameter recomputes the coefficients at once. With P0 below 0 only b2 is left, at
    // 1000000, which is the upper limit of that item, so at a load ratio of 1 the pressure demand
    // is 1000000.
    set.SetParameter(0, -1.0);
    EXPECT_EQ(Coefficients(set), (Koeff{0, 0, 0, 0, 0, 0, 0, 0, 1000000, 0, 0}));
    EXPECT_DOUBLE_EQ(set.Evaluate(8, 1, 1), 1000000.00);
    set.SetParameter(0, 0.0);  // P0 = 0 is the ordinary form again
    EXPECT_EQ(Coefficients(set), (Koeff{20, 0, 0, 15, 0, 0, 0, 0, 50, 0, 0}));
}

TEST_F(WRZKennlinieTest, WithoutTakingDefaultsTheParametersStay) {
    F set;
    set.m_dP1 = 180.0;
    // With false only the default fields are refreshed, and the coefficients come from the
    // parameters as they stand. P2 is still 0, so y0 = 0 and y1 = 180 with steady state; without
    // it the fixed 15 leaves 180 - 15 = 165.
    set.SetCurveType(2, 1, false);
    EXPECT_EQ(set.m_dP1Vorgabe, 130.0);
    EXPECT_EQ(set.m_dP1, 180.0);
    EXPECT_EQ(set.m_dP2, 0.0);
    EXPECT_EQ(Coefficients(set), (Koeff{0, 180, -1, 15, 165, -1, 0, 0, 0, 0, 0}));
}

TEST_F(WRZKennlinieTest, UnknownAndFreeCurveTypesLeaveTheCoefficients) {
    F set;
    set.SetCurveType(2, 1, true);
    const Koeff before = Coefficients(set);
    const double defaultP1 = set.m_dP1Vorgabe;
    set.m_dP1 = 999.0;
    // Type 7 has no defaults of its own, so the default fields still hold those of type 2. Taking
    // the defaults copies them all the same, and the 999 is lost.
    EXPECT_EQ(set.SetCurveType(7, 1, true), 0);
    EXPECT_EQ(set.m_nKurvenTyp, 7);
    EXPECT_EQ(set.m_dP1Vorgabe, defaultP1);
    EXPECT_EQ(set.m_dP1, defaultP1);  // the parameters still take the defaults
    EXPECT_EQ(Coefficients(set), before);

    set.m_dP1 = 400.0;
    // For the free type neither parameters nor coefficients change, even with true, and so the 400
    // stays.
    EXPECT_EQ(set.SetCurveType(-1, 0, true), 0);  // returns the mode
    EXPECT_EQ(set.SetCurveType(-1, 1, true), 1);
    EXPECT_EQ(set.m_dP1, 400.0);
    EXPECT_EQ(Coefficients(set), before);

    // Unlike the bare return value above, this call stores the mode for a free set as well. For
    // type 1 it gives the same coefficients as SetCurveType.
    set.SelectCurveType(-1, 0, true);
    EXPECT_EQ(set.m_nModus, 0);
    EXPECT_EQ(Coefficients(set), before);
    set.SelectCurveType(1, 1, true);
    EXPECT_EQ(Coefficients(set), (Koeff{250, 0, 0, 250, 0, 0, 0, 0, 9.0, 0, 0}));
}

// Curve values over the load ratio c = b / a.
struct EvalCase {
    int type;
    bool a3;
    // On a single set the kind only separates pressure (0) from temperature (3); adding
    // kMitBeharrung takes the coefficients with steady state.
    int kind;
    double a;
    double b;
    double expected;
};

TEST_F(WRZKennlinieTest, EvaluateFollowsTheCurvesOverTheLoad) {
    // Temperatures come back rounded to one decimal and pressures to two: 143.587 becomes 143.6
    // and 0.5625 becomes 0.56. Type 3 at half load gives 0 - 50 + 50 * 0.25 = -37.5.
    const EvalCase cases[] = {
        // Type 2: T = 20 + 110 / c with steady state, 15 + 115 / c without.
        {2, false, 3, 1, 1, 130.0},
        {2, false, 3 + KennlinienArt::kMitBeharrung, 1, 1, 130.0},
        {2, false, 3, 2, 1, 245.0},
        {2, false, 3 + KennlinienArt::kMitBeharrung, 2, 1, 240.0},
        {2, false, 3, 3, 1, 360.0},  // 15 + 345
        {2, false, 0, 1, 2, 12.4},   // P = P0 c^2
        // Type 0, EN13384A3 off: T = P1 c^0.8, P = P0 c^4.
        {0, false, 3, 1, 1, 250.0},
        {0, false, 3, 2, 1, 143.6},  // 250 * 0.5^0.8 = 143.587
        {0, false, 0, 2, 1, 0.56},   // 9 / 16 = 0.5625
        {0, false, 0, 1, 2, 144.0},
        // Type 0, EN13384A3 on: constant temperature.
        {0, true, 3, 2, 1, 250.0},
        {0, true, 3 + KennlinienArt::kMitBeharrung, 4, 1, 250.0},
        {0, true, 0, 2, 1, 0.56},
        // Type 3: P = P0 + P3 + P4 c^2.
        {3, false, 0, 1, 1, 0.0},
        {3, false, 0, 2, 1, -37.5},
        // A load ratio with a = 0 is never asked for: 0.
        {2, false, 3, 0, 1, 0.0},
    };
    for (const EvalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " kind " << c.kind << " a " << c.a << " b " << c.b);
        SetEN13384A3(c.a3);
        F set;
        set.SetCurveType(c.type, 1, true);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, because decimals such as 143.6
        // have no exact binary form.
        EXPECT_DOUBLE_EQ(set.Evaluate(c.kind, c.a, c.b), c.expected);
    }
}

TEST_F(WRZKennlinieTest, EvaluateOfTheObjectChoosesTheSetByKind) {
    K k;
    // Distinct free coefficients per set: y0 = 10*s + (1 with steady state), b0 = 100*s + 1.
    for (int s = 0; s < K::kSaetze; ++s) {
        // With the other coefficients at 0 and a load ratio of 1 the result is y0 or b0 itself.
        // Set 2 gives 20, 21 or 201, so one number tells the set, the quantity and the
        // steady-state choice.
        SetCoefficients(k.GetSatz(s), Koeff{10.0 * s + 1, 0, 0, 10.0 * s, 0, 0, 100.0 * s + 1, 0, 0, 0, 0});
    }
    // Kinds 0 to 2 are pressures and 3 to 5 temperatures, each in the order kVollast, kTeillast,
    // kEinstellwert. Kind 7 is the temperature out of operation and kind 8 the pressure.
    EXPECT_EQ(k.Evaluate(0, 1, 1), 101.0);
    EXPECT_EQ(k.Evaluate(1, 1, 1), 201.0);
    EXPECT_EQ(k.Evaluate(2, 1, 1), 301.0);
    EXPECT_EQ(k.Evaluate(3, 1, 1), 10.0);
    EXPECT_EQ(k.Evaluate(3 + 65536, 1, 1), 11.0);
    EXPECT_EQ(k.Evaluate(4, 1, 1), 20.0);
    EXPECT_EQ(k.Evaluate(5 + 65536, 1, 1), 31.0);
    EXPECT_EQ(k.Evaluate(7, 1, 1), 0.0);
    EXPECT_EQ(k.Evaluate(7 + 65536, 1, 1), 1.0);
    EXPECT_EQ(k.Evaluate(8, 1, 1), 1.0);
    // Kinds that name no curve give 0. Kind 6 is among them: it stands for the parameter P2 and
    // has nothing to evaluate.
    EXPECT_EQ(k.Evaluate(6, 1, 1), 0.0);
    EXPECT_EQ(k.Evaluate(9, 1, 1), 0.0);
    EXPECT_EQ(k.Evaluate(-1, 1, 1), 0.0);
}

TEST_F(WRZKennlinieTest, FreeCurvesStoreParametersButKeepTheirCoefficients) {
    K k;
    SetCoefficients(k.GetSatz(K::kVollast), Koeff{111, 22, 3, 140.04, 60.02, 1, 1, 2, 3, 4, 5});
    SetCoefficients(k.GetSatz(K::kAusserBetrieb), Koeff{7, 0, 0, 8, 0, 0, 9, 0, 0, 0, 0});
    const K before = k;
    // On a free curve the parameter is stored, but nothing is recomputed, so the coefficients
    // entered by hand are not overwritten.
    k.GetSatz(K::kVollast).SetParameter(3, 300.0);
    EXPECT_EQ(k.GetSatz(K::kVollast).m_dP1, 300.0);
    EXPECT_EQ(Coefficients(k.GetSatz(K::kVollast)), Coefficients(before.GetSatz(K::kVollast)));

    K probe = k;
    // For a free curve CalcByType gives the curve's value at load ratio 1 and changes nothing:
    // 140.04 + 60.02 = 200.06, rounded to 200.1. On a fixed type the same call resets parameters,
    // as a later test shows.
    EXPECT_DOUBLE_EQ(probe.CalcByType(3), 200.1);  // y0 + y1 without steady state, to 1/10
    EXPECT_TRUE(probe.IsEqual(k));
    EXPECT_DOUBLE_EQ(probe.CalcByType(0), 15.0);  // b0 .. b4 summed
    EXPECT_TRUE(probe.IsEqual(k));
}

TEST_F(WRZKennlinieTest, ResetParameterGoesBackToTheDefault) {
    F set;
    set.SetCurveType(0, 1, true);
    set.SetParameter(0, 20.0);
    set.SetParameter(4, 180.0);
    set.SetParameter(6, 40.0);
    set.SetParameter(9, 77.0);  // no such kind: nothing but the recomputation
    // These expectations need EN13384A3 to be off, since with it on type 0 puts P1 into y0 and
    // leaves y1 at 0.
    EXPECT_EQ(set.m_dFaktor[F::kB4].GetValue(), 20.0);
    EXPECT_EQ(set.m_dFaktor[F::kY1Mit].GetValue(), 180.0);
    EXPECT_EQ(set.m_dP2, 40.0);
    // On a single set the kinds 0 to 2 all mean P0 and 3 to 5 all mean P1. That is why resetting
    // kind 1 undoes what was set through kind 0.
    EXPECT_EQ(set.ResetParameter(1), 9.0);
    EXPECT_EQ(set.m_dFaktor[F::kB4].GetValue(), 9.0);
    EXPECT_EQ(set.ResetParameter(5), 250.0);
    EXPECT_EQ(set.m_dFaktor[F::kY1Ohne].GetValue(), 250.0);
    EXPECT_EQ(set.ResetParameter(6), 0.0);
    EXPECT_EQ(set.m_dP2, 40.0);  // kind 6 has no default to go back to
}

struct SelectCase {
    bool ueberdruck;
    int pwuModus;
    double expectedAusserBetriebP0;
};

TEST_F(WRZKennlinieTest, SelectSetsPassesThePressureToOutOfOperationOnlyUnderOverpressureMode) {
    // Both conditions are needed together. Only with overpressure and PwuModus 1 does the 42 reach
    // P0 of the set out of operation, while kVollast takes it in each case.
    const SelectCase cases[] = {
        {false, 0, 13.5},
        {false, 1, 13.5},
        {true, 0, 13.5},
        {true, 1, 42.0},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "overpressure " << c.ueberdruck << " PwuModus " << c.pwuModus);
        WriteMainProfile("[WRZ]\nPwuModus=" + std::to_string(c.pwuModus) + "\n");
        query.structure.ueberdruck = c.ueberdruck;
        K k;
        k.SetKurvenTyp(1);
        k.ApplyCurveType();
        // The 5 survives in none of the cases. If the passed pressure is not meant for this set,
        // SelectSets puts P0 back to the default of type 1, 13.5, instead of leaving it as it was.
        k.GetSatz(K::kAusserBetrieb).m_dP0 = 5.0;
        k.SelectSets(0, 42.0);
        EXPECT_EQ(k.GetSatz(K::kVollast).m_dP0, 42.0);
        EXPECT_EQ(k.GetSatz(K::kVollast).m_dFaktor[F::kB2].GetValue(), 42.0);
        EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_dP0, c.expectedAusserBetriebP0);
        EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_dFaktor[F::kB2].GetValue(), c.expectedAusserBetriebP0);
    }
}

TEST_F(WRZKennlinieTest, SelectSetsReachesTheSetsOfTheKind) {
    K k;
    k.SetKurvenTyp(2);
    // SetKurvenTyp only stores the type. This call applies it to the four sets; without it they
    // would still be free, and the parameters below would never reach the coefficients.
    ASSERT_TRUE(k.OnValueChanged(k.KurvenTypItem()));
    // Kinds 3, 4 and 5 write P1 of kVollast, kTeillast and kEinstellwert; 0, 1 and 2 write P0 of
    // the same sets.
    k.SelectSets(3, 200.0);
    k.SelectSets(4, 133.0);
    k.SelectSets(5, 170.0);
    k.SelectSets(1, 2.5);
    k.SelectSets(2, 4.5);
    EXPECT_EQ(k.GetSatz(K::kVollast).m_dP1, 200.0);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dP1, 133.0);
    EXPECT_EQ(k.GetSatz(K::kEinstellwert).m_dP1, 170.0);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dP0, 2.5);
    EXPECT_EQ(k.GetSatz(K::kEinstellwert).m_dP0, 4.5);
    EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_dP1, 0.0);
    EXPECT_DOUBLE_EQ(k.Evaluate(4, 1, 1), 133.0);
    // P1 = 170 and P2 = 20 give y0 = 20 and y1 = 150. The load ratio is 1 / 2 with exponent -1, so
    // the second term doubles and the result is 320.
    EXPECT_DOUBLE_EQ(k.Evaluate(5 + KennlinienArt::kMitBeharrung, 2, 1), 20 + 150 * 2);

    // Kind 6 is the only one here that reaches all four sets. The new P2 moves y1 of kVollast to
    // 200 - 35 = 165 and y0 out of operation to 35.
    k.SelectSets(6, 35.0);
    for (int s = 0; s < K::kSaetze; ++s) EXPECT_EQ(k.GetSatz(s).m_dP2, 35.0) << s;
    EXPECT_EQ(k.GetSatz(K::kVollast).m_dFaktor[F::kY1Mit].GetValue(), 165.0);
    EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_dFaktor[F::kY0Mit].GetValue(), 35.0);

    const K before = k;
    // A kind with the steady-state flag added is not recognised either, so a caller has to take
    // the flag off before setting a parameter.
    for (int kind : {7, 8, 9, -1, 3 + KennlinienArt::kMitBeharrung}) k.SelectSets(kind, 1.0);
    EXPECT_TRUE(k.IsEqual(before));
}

TEST_F(WRZKennlinieTest, CalcByTypeResetsAndReturnsTheDefault) {
    K k;
    k.SetKurvenTyp(0);
    k.ApplyCurveType();
    for (int s = 0; s < K::kSaetze; ++s) {
        // With 99 in each set, a value that differs afterwards shows exactly which sets a kind has
        // reset.
        k.GetSatz(s).SetParameter(0, 99.0);
        k.GetSatz(s).SetParameter(3, 99.0);
    }
    // Kind 0 resets P0 in two sets, to 9.0 in kVollast and to 13.5 out of operation, and returns
    // the first of them. Kind 3 does the same with P1, whose default out of operation is 0.
    EXPECT_EQ(k.CalcByType(0), 9.0);
    EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_dP0, 13.5);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dP0, 99.0);
    EXPECT_EQ(k.CalcByType(3), 250.0);
    EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_dP1, 0.0);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dP1, 99.0);
    EXPECT_EQ(k.CalcByType(1), 9.0);
    EXPECT_EQ(k.CalcByType(4), 250.0);
    EXPECT_EQ(k.CalcByType(2), 9.0);
    // Kind 2 resets only P0, so P1 of this set keeps its 99 until kind 5 is called.
    EXPECT_EQ(k.GetSatz(K::kEinstellwert).m_dP1, 99.0);
    EXPECT_EQ(k.CalcByType(5), 250.0);
    const K before = k;
    EXPECT_EQ(k.CalcByType(6), 0.0);
    EXPECT_EQ(k.CalcByType(7), 0.0);
    EXPECT_TRUE(k.IsEqual(before));
}

TEST_F(WRZKennlinieTest, OnlyTheCurveTypeItemAppliesTheType) {
    K k;
    CWDouble other;
    EXPECT_FALSE(k.OnValueChanged(other));
    // A coefficient belongs to the object too, but editing it must not apply a curve type, which
    // would overwrite what was just entered.
    EXPECT_FALSE(k.OnValueChanged(k.GetSatz(K::kVollast).m_dFaktor[0]));
    EXPECT_EQ(k.GetSatz(K::kVollast).m_nKurvenTyp, -1);

    k.SetKurvenTyp(3);
    // The type goes to all four sets, but the first is applied in mode 0. Its pressure term is P4
    // = 50 alone, whereas the other three also get b0 = P3 = -50.
    EXPECT_TRUE(k.OnValueChanged(k.KurvenTypItem()));
    EXPECT_EQ(k.GetSatz(K::kAusserBetrieb).m_nModus, 0);
    EXPECT_EQ(Coefficients(k.GetSatz(K::kAusserBetrieb)), (Koeff{20, 0, 0, 15, 0, 0, 0, 0, 50, 0, 0}));
    for (int s = K::kVollast; s < K::kSaetze; ++s) {
        EXPECT_EQ(k.GetSatz(s).m_nKurvenTyp, 3);
        EXPECT_EQ(k.GetSatz(s).m_nModus, 1);
        EXPECT_EQ(Coefficients(k.GetSatz(s)), (Koeff{130, 0, 0, 130, 0, 0, -50, 0, 50, 0, 0}));
    }

    // Back to free input: the coefficients stay and become the user's.
    k.SetKurvenTyp(-1);
    EXPECT_TRUE(k.OnValueChanged(k.KurvenTypItem()));
    k.SetFactorsState(kStateUser);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_nKurvenTyp, -1);
    EXPECT_EQ(Coefficients(k.GetSatz(K::kTeillast)), (Koeff{130, 0, 0, 130, 0, 0, -50, 0, 50, 0, 0}));
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dFaktor[F::kB4].GetState(), kStateUser);
    // The set is free again, so the 180 no longer has an effect on y0, which stays at 130.
    k.SelectSets(4, 180.0);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dFaktor[F::kY0Mit].GetValue(), 130.0);
}

TEST_F(WRZKennlinieTest, ValidateReportsOutOfRangeCoefficientsAndLeavesTheStatus) {
    K k;
    // The status is given a value beforehand to show that this Validate leaves it alone, whereas
    // CGrunddaten::Validate writes it.
    k.SetStatus(1);
    std::string message = "old text";
    std::vector<int> ids;
    EXPECT_FALSE(k.Validate(&message, &ids));
    // The old text is gone even though nothing was found, so a caller cannot collect messages from
    // several objects in one string.
    EXPECT_EQ(message, "");
    EXPECT_TRUE(ids.empty());

    k.GetSatz(K::kTeillast).m_dFaktor[F::kY0Ohne].SetValue(1000.5);
    k.GetSatz(K::kEinstellwert).m_dFaktor[F::kB3].SetValue(-2000000.0);
    EXPECT_TRUE(k.Validate(&message, &ids));
    // 1000.5 exceeds the temperature limit of 1000 and -2000000 falls below the pressure limit of
    // -1000000. The ids come in the order of the sets.
    EXPECT_EQ(ids, (std::vector<int>{1262, 1281}));
    // Two lines, each the program's title, a blank and the unit name.
    const std::string title = LoadString(128);
    EXPECT_EQ(message, title + " °C\r\n" + title + " Pa\r\n");
    EXPECT_EQ(k.GetStatus(), 1);
    EXPECT_EQ(k.GetSatz(K::kTeillast).m_dFaktor[F::kY0Ohne].GetValue(), 1000.5);  // values stay
    // Both outputs are optional; the result is the same without them.
    EXPECT_TRUE(k.Validate(nullptr, nullptr));
}

TEST_F(WRZKennlinieTest, CopyAndEquality) {
    K a;
    a.SetKurvenTyp(2);
    a.ApplyCurveType();
    a.SetModusWort(0x00010002);
    a.SetStatus(1);
    a.SelectSets(3, 210.0);

    K b;
    b.CopyFrom(a);
    EXPECT_EQ(b.GetStatus(), 1);
    EXPECT_EQ(b.GetModusWort(), 0x00010002);
    EXPECT_EQ(b.GetKurvenTyp(), 2);
    EXPECT_TRUE(b.IsEqual(a));

    b.SetStatus(2);
    EXPECT_TRUE(b.IsEqual(a));  // the status does not count
    // Even a difference of 0.001 in a default field counts, so the comparison has no tolerance and
    // includes defaults that have not been taken as parameters.
    b.GetSatz(K::kEinstellwert).m_dP3Vorgabe = 0.001;
    EXPECT_FALSE(b.IsEqual(a));

    // Each change is made on a new copy, so each has to break equality by itself. The lambdas
    // capture nothing, which lets them all convert to the one function pointer type that the list
    // needs.
    for (auto change : std::initializer_list<void (*)(K&)>{
             [](K& k) { k.SetModusWort(1); },
             [](K& k) { k.SetKurvenTyp(1); },
             [](K& k) { k.GetSatz(K::kAusserBetrieb).m_nModus = 1; },
             [](K& k) { k.GetSatz(K::kTeillast).m_dFaktor[F::kB1].SetValue(0.5); },
             [](K& k) { k.GetSatz(K::kVollast).m_dP4 = 1.0; },
         }) {
        K c;
        c.CopyFrom(a);
        change(c);
        EXPECT_FALSE(c.IsEqual(a));
    }
}

// Values of the fixtures (make_fixtures.py).
void ExpectFixtureValues(const K& k) {
    EXPECT_EQ(k.GetModusWort(), 0x00020003);
    EXPECT_EQ(k.GetKurvenTyp(), 2);
    for (int s = 0; s < K::kSaetze; ++s) {
        SCOPED_TRACE(s);
        const F& set = k.GetSatz(s);
        for (std::size_t i = 0; i < F::kFaktoren; ++i) {
            // Set 2, coefficient 3 holds 200 + 3 + 0.25 = 203.25. No two coefficients share a
            // value, so swapped fields or sets show up, and the quarters are exact in binary,
            // which allows an exact comparison.
            EXPECT_EQ(set.m_dFaktor[i].GetValue(), 100.0 * s + static_cast<double>(i) + 0.25);
            EXPECT_EQ(set.m_dFaktor[i].GetState(), s % 2 == 0 ? 2 : 1);
        }
        EXPECT_EQ(set.m_dFaktor[F::kB0].GetUnit(), 768);
        const double base = 10.0 * s;
        EXPECT_EQ((std::array{set.m_dP0, set.m_dP1, set.m_dP2, set.m_dP3, set.m_dP4}),
                  (std::array{1000 + base, 1001 + base, 1002 + base, 1003 + base, 1004 + base}));
        EXPECT_EQ((std::array{set.m_dP0Vorgabe, set.m_dP1Vorgabe, set.m_dP2Vorgabe, set.m_dP3Vorgabe,
                              set.m_dP4Vorgabe}),
                  (std::array{2000 + base, 2001 + base, 2002 + base, 2003 + base, 2004 + base}));
        EXPECT_EQ(set.m_nKurvenTyp, 2);
        EXPECT_EQ(set.m_nModus, s == 0 ? 0 : 1);
    }
}

TEST_F(WRZKennlinieTest, ArchiveBelowVersion59HasNoStatus) {
    K k;
    // Version 58 stores no status, so the loader cannot overwrite this 2; it turns up again in the
    // bytes written below.
    k.SetStatus(2);
    Load(k, "kennlinie-v58.bin", 58);
    ExpectFixtureValues(k);
    EXPECT_EQ(k.GetStatus(), 2);  // kept from before the load
    // Nothing is recomputed on loading: the stored coefficients are not those of type 2.
    EXPECT_EQ(k.GetSatz(K::kVollast).m_dFaktor[F::kY2Mit].GetValue(), 102.25);

    // Written again, it takes the current layout with its status.
    const std::vector<std::uint8_t> bytes = Store(k);
    std::vector<std::uint8_t> expected = ReadFixture("kennlinie-v58.bin");
    // The current layout is the old one followed by the status as four bytes, lowest byte first,
    // so {2, 0, 0, 0} is the 2 set before loading.
    expected.insert(expected.end(), {2, 0, 0, 0});
    EXPECT_EQ(bytes, expected);
}

TEST_F(WRZKennlinieTest, CurrentArchiveRoundTripIsByteExact) {
    K k;
    Load(k, "kennlinie-v118.bin", 118);
    ExpectFixtureValues(k);
    EXPECT_EQ(k.GetStatus(), 1);
    // Checks the written bytes against a stored file, which also catches a change made to reading
    // and writing alike.
    EXPECT_EQ(Store(k), ReadFixture("kennlinie-v118.bin"));

    // And a computed object survives its own archive.
    K a;
    a.SetKurvenTyp(3);
    a.ApplyCurveType();
    // Moves P0 off its default, so b0 of kVollast becomes -4 - 50 = -54 and the archive has to
    // carry a computed value.
    a.SelectSets(0, -4.0);
    a.SetStatus(1);
    auto ar = archive::CArchive::ForLoading(Store(a));
    K b;
    b.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.GetStatus(), 1);
    EXPECT_EQ(Store(b), Store(a));
}

TEST_F(WRZKennlinieTest, DamagedArchiveThrowsAndChangesNothing) {
    std::vector<std::uint8_t> bytes = ReadFixture("kennlinie-v118.bin");
    // The cuts fall right at the beginning, further in, and inside the four status bytes at the
    // end. In the last case the four sets are complete and only the status is not.
    for (std::size_t cut : {std::size_t{3}, std::size_t{500}, bytes.size() - 2}) {
        SCOPED_TRACE(cut);
        K k;
        k.SetKurvenTyp(1);
        k.ApplyCurveType();
        k.SetStatus(1);
        const K before = k;
        auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
        EXPECT_THROW(k.Serialize(ar), archive::ArchiveError);
        // The object has to be as it was even after the last cut, so loading may take over its
        // values only once the whole record has been read. IsEqual ignores the status, which is
        // why it is checked separately.
        EXPECT_TRUE(k.IsEqual(before));
        EXPECT_EQ(k.GetStatus(), 1);
    }
}

}  // namespace
}  // namespace kestrel::test
