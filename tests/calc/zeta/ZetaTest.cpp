// Single resistances: the coefficient rules, the section total, the catalogue,
// entry housekeeping, validation and the archive layouts of old files.

#include "calc/zeta/Zeta.h"
#include "calc/zeta/ZetaKatalog.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace kestrel {
namespace {

// Answers document queries from a map, so a test sets just the keys it needs. A missing key reads
// as 0, and the other two arguments have no effect on the answer.
class FakeDocument : public IDocumentQuery {
public:
    std::intptr_t DocValue(int key, std::intptr_t, std::intptr_t) override {
        const auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    std::map<int, std::intptr_t> values;
};

class ZetaTest : public test::FoundationTest {
protected:
    // The limits and the catalogue loader are static and outlive a single set. Without clearing
    // them here, a profile or catalogue used by one test would still be in force in the next.
    void SetUp() override {
        FoundationTest::SetUp();
        CZeta::ForgetLimits();
        CZetaKatalog::SetLoader(nullptr);
    }
    // Undoes the static state before the base class takes its environment down, the reverse of the
    // order in SetUp.
    void TearDown() override {
        CZetaKatalog::SetLoader(nullptr);
        CZeta::ForgetLimits();
        FoundationTest::TearDown();
    }

    // Fills user entry i as the page would: type, count, angle.
    static void SetEntry(CZeta& z, int i, int type, int count, double angle, double value1 = 0.0) {
        // Writes the fields directly and computes nothing: name, zeta, angle limits and flags stay
        // as they were. A test that needs the coefficient must run CalcEntryZeta, OnValueChanged
        // or a section total afterwards.
        ZetaEntry& e = z.m_Entries[static_cast<std::size_t>(i)];
        e.m_nType = type;
        e.m_Count.SetValue(count);
        e.m_Angle.SetValue(angle);
        e.m_dValue1 = value1;
    }

    // Must stay declared before the guard. Members are built in order and destroyed in reverse, so
    // the guard is bound to a live document and is gone before it.
    FakeDocument document;
    ScopedDocumentQuery documentGuard{document};
};

// --- The coefficient rules, one table -------------------------------------------

struct ZetaCase {
    const char* what;
    // Gets a fresh set and returns the coefficient to check, so a case may call a table function
    // directly or go through an entry.
    std::function<double(CZeta&)> compute;
    double expected;
};

TEST_F(ZetaTest, CoefficientRules) {
    // Builds a compute function that fills entry 0 and evaluates it. The captures are by value
    // because type, count and angle are parameters of this outer lambda and are gone by the time
    // the case runs.
    auto entry = [](int type, int count, double angle) {
        return [=](CZeta& z) {
            SetEntry(z, 0, type, count, angle);
            z.CalcEntryZeta(0);
            return z.m_Entries[0].m_Zeta.GetValue();
        };
    };
    // The contraction ratio is the smaller area over the larger one, whichever comes first: (1.0,
    // 0.3) gives 0.3 and (0.5, 1.0) gives 0.5. Most bends scale with the count, such as type 4 at
    // 75 degrees with 2 x 1.1 = 2.2. The trouser piece does not: 1.0 with count 3 lies on the same
    // line as 1.2 at 75 and 1.4 at 90 degrees with count 1. For type 22 the angle field carries
    // the zeta per piece, so 2 x 0.35 = 0.7.
    const ZetaCase cases[] = {
        {"contraction ratio 0.3", [](CZeta& z) { return z.CalcContractionZeta(1.0, 0.3); }, 0.39},
        {"contraction ratio 0.5", [](CZeta& z) { return z.CalcContractionZeta(0.5, 1.0); }, 0.29},
        {"contraction ratio 1", [](CZeta& z) { return z.CalcContractionZeta(0.2, 0.2); }, 0.0},
        {"expansion ratio 0.5", [](CZeta& z) { return z.CalcExpansionZeta(0.5, 1.0); }, 0.3},
        {"expansion ratio 0.1", [](CZeta& z) { return z.CalcExpansionZeta(0.1, 1.0); }, 0.85},
        {"conical expansion 12.5 deg, 0.3", [](CZeta& z) { return z.CalcConicalExpansionZeta(12.5, 0.3, 1.0); },
         0.15},
        {"conical expansion 9.99 deg", [](CZeta& z) { return z.CalcConicalExpansionZeta(9.99, 0.3, 1.0); }, 0.0},
        {"conical expansion 75 deg, 0.4", [](CZeta& z) { return z.CalcConicalExpansionZeta(75.0, 0.4, 1.0); },
         0.41},
        {"conical expansion ratio 0.1 uses 0.25", [](CZeta& z) { return z.CalcConicalExpansionZeta(30, 0.1, 1.0); },
         0.46},
        {"conical contraction 45 deg, 0.2",
         [](CZeta& z) { return z.CalcConicalContractionZeta(45.0, 1.0, 0.2); }, 0.06},
        {"conical contraction 29.99 deg",
         [](CZeta& z) { return z.CalcConicalContractionZeta(29.99, 1.0, 0.2); }, 0.0},
        {"conical contraction 120 deg as 90, ratio 0.05 as 0.1",
         [](CZeta& z) { return z.CalcConicalContractionZeta(120.0, 1.0, 0.05); }, 0.19},
        {"mitre A, 2 pieces at 20 deg", entry(1, 2, 20.0), 0.3},
        {"mitre A at 120 deg counts as 30", entry(1, 1, 120.0), 0.2},
        {"mitre A, 3 pieces at 10 deg", entry(1, 3, 10.0), 0.3},
        {"mitre A at 0 deg", entry(1, 1, 0.0), 0.0},
        {"mitre A at 200 deg: extrapolated along 60..90", entry(1, 1, 200.0), 1.67},
        {"mitre B at 45 deg", entry(2, 1, 45.0), 0.4},
        {"bend 3 at 45 deg counts as 60", entry(3, 1, 45.0), 0.6},
        {"bend 3 at 120 deg counts as 90", entry(3, 1, 120.0), 1.0},
        {"bend 4, 2 pieces at 75 deg", entry(4, 2, 75.0), 2.2},
        {"bend 7 at 75 deg", entry(7, 1, 75.0), 0.15},
        {"trouser piece 60 deg", entry(14, 3, 60.0), 1.0},
        {"trouser piece 75 deg", entry(14, 1, 75.0), 1.2},
        {"trouser piece 90 deg", entry(14, 1, 90.0), 1.4},
        {"trouser piece 5 deg", entry(14, 1, 5.0), 0.1},
        {"default branch", entry(12, 0, 0.0), 1.2},
        {"steps by angle 20 deg, 2 pieces", entry(21, 2, 20.0), 0.6},
        {"zeta per piece 0.35, 2 pieces", entry(22, 2, 0.35), 0.7},
        {"catalogue fitting: count x value 1", [](CZeta& z) {
             // Written out instead of using the helper above because value 1 has to be passed: 3 x
             // 0.15 = 0.45.
             SetEntry(z, 0, 9, 3, 0.0, 0.15);
             z.CalcEntryZeta(0);
             return z.m_Entries[0].m_Zeta.GetValue();
         }, 0.45},
    };
    for (const ZetaCase& c : cases) {
        // A new set for each case, since the calculations also write types, counts and notice bits
        // that would otherwise carry over.
        CZeta z;
        EXPECT_NEAR(c.compute(z), c.expected, 1e-9) << c.what;
    }
}

// The transition functions do more than return a number: they also fill the inlet or outlet entry
// and raise notice bits, and those side effects are checked here.
TEST_F(ZetaTest, TransitionsSetTypeCountAndNotices) {
    CZeta z;
    z.CalcContractionZeta(1.0, 0.3);
    EXPECT_EQ(z.m_Entries[CZeta::kEntryInlet].m_nType, ZetaTyp::kVerengung);
    EXPECT_EQ(z.m_Entries[CZeta::kEntryInlet].m_Count.GetValue(), 1);
    // The notice depends on the area ratio: 0.3 raises it, while 0.5 further down does not,
    // although both yield a coefficient.
    EXPECT_TRUE(z.m_nNotice & kZetaHinweisVerhaeltnis);

    CZeta inside;
    inside.CalcContractionZeta(1.0, 0.5);
    EXPECT_FALSE(inside.m_nNotice & kZetaHinweisVerhaeltnis);

    CZeta same;
    // Equal areas are no transition, so the result is 0 and the entry keeps count 0 and does not
    // show up as a fitting.
    EXPECT_EQ(same.CalcContractionZeta(0.2, 0.2), 0.0);
    EXPECT_EQ(same.m_Entries[CZeta::kEntryInlet].m_Count.GetValue(), 0);

    CZeta zero;
    // A zero area has no usable ratio. It gives 0 and leaves the outlet entry unused.
    EXPECT_EQ(zero.CalcExpansionZeta(0.0, 1.0), 0.0);
    EXPECT_EQ(zero.m_Entries[CZeta::kEntryOutlet].m_Count.GetValue(), 0);

    CZeta cone;
    cone.CalcConicalExpansionZeta(12.5, 0.3, 1.0);
    EXPECT_TRUE(cone.m_nNotice & kZetaHinweisKonisch);
    EXPECT_EQ(cone.m_Entries[CZeta::kEntryOutlet].m_nType, ZetaTyp::kErweiterungKonisch);
}

TEST_F(ZetaTest, BranchAndJunctionFormulas) {
    CZeta z;
    // J = 2, C = 0.5, 60 degrees.
    const double j = 2.0, c = 0.5, cosPhi = std::cos(60.0 * 3.141592654 / 180.0);
    // Areas 0.1 and 0.2 give J = 2, flows 0.5 and 1.0 give C = 0.5. The first term is 0.25 x 1.5 =
    // 0.375, the bracket is -2.9 x 0.25 + 0.92 x 0.25 = -0.495, so the branch comes to 0.87. The
    // short pi above matters: at a tolerance of 1e-12 a pi with more digits already shows in the
    // cosine.
    const double branch = c * (1 - c) * (2 - 1 / j) -
                          ((1.2 * (j * cosPhi - 1) + 0.8 * (1 - j * j) - (j - 1) * cosPhi) * c * c +
                           0.92 * (1 - c) * (1 - c));
    // Index -1 evaluates the formula only, for callers that want the number without an entry.
    EXPECT_NEAR(z.CalcBranchZeta(-1, 0.1, 0.2, 0.5, 1.0, 60.0), branch, 1e-12);
    EXPECT_EQ(z.m_Entries[0].m_Count.GetValue(), 0) << "index -1 leaves the entries alone";
    EXPECT_NEAR(z.CalcBranchZeta(0, 0.1, 0.2, 0.5, 1.0, 60.0), branch, 1e-12) << "unrounded result";
    // The entry stores the value rounded to hundredths while the call returns it unrounded, so the
    // two must not be taken as interchangeable.
    EXPECT_DOUBLE_EQ(z.m_Entries[0].m_Zeta.GetValue(), RoundTo(branch, 100));
    EXPECT_EQ(z.m_Entries[0].m_Count.GetValue(), 1);

    // With the same J and C: 0.0075 - 0.81 x 0.25 + 0.375 = 0.18.
    const double junction = 0.03 * (1 - c) * (1 - c) - (1 + 1.62 * (j * cosPhi - 1) - 0.38 * (1 - 1 / j)) * c * c +
                            (2 - 1 / j) * c * (1 - c);
    EXPECT_NEAR(z.CalcJunctionZeta(-1, 0.1, 0.2, 0.5, 1.0, 60.0), junction, 1e-12);
    // Unlike the branch function, this one returns the rounded value when it is given an entry
    // index; with -1 it returns the raw one.
    EXPECT_DOUBLE_EQ(z.CalcJunctionZeta(1, 0.1, 0.2, 0.5, 1.0, 60.0), RoundTo(junction, 100)) << "rounded";

    // A smaller second area counts as J = 1; a zero flow gives 0 and stores nothing.
    EXPECT_NEAR(z.CalcBranchZeta(-1, 0.2, 0.1, 1.0, 1.0, 90.0), 1.2, 1e-6);
    // Needs a new set, because entry 0 of the first one already has count 1 and could not show
    // that a zero flow stores nothing.
    CZeta untouched;
    EXPECT_EQ(untouched.CalcBranchZeta(0, 0.1, 0.2, 0.0, 1.0, 90.0), 0.0);
    EXPECT_EQ(untouched.m_Entries[0].m_Count.GetValue(), 0);
}

// --- Trouser pieces of the structure keep their coefficients -------------------

TEST_F(ZetaTest, TrouserPiecesOfTheStructureKeepTheirZeta) {
    struct Case {
        // Chooses between the plain trouser piece (false) and the two ZVH kinds (true).
        bool flag;
        // Matters for the ZVH kinds, where 1 gives the simple piece and 2 the one with branches.
        int position;
        int type;
        double zeta;
        const char* name;
    };
    const Case cases[] = {
        {false, 1, ZetaTyp::kHosenstueck, 0.7, "Hosenstück"},
        {true, 1, ZetaTyp::kHoseZvhEinfach, 0.6, "Hosenstück nach ZVH (einfach)"},
        {true, 2, ZetaTyp::kHoseZvhAbzweig, 2.6, "Hosenstück nach ZVH (mit Abzweige)"},
    };
    for (const Case& c : cases) {
        CZeta z;
        // Occupies entry 0, so the inserted piece has to land in entry 1, the first free one.
        SetEntry(z, 0, 3, 1, 60.0);
        ASSERT_TRUE(z.InsertTrouserPiece(c.flag, c.position));
        const ZetaEntry& e = z.m_Entries[1];
        EXPECT_EQ(e.m_nType, c.type);
        EXPECT_EQ(e.m_Name.GetValue(), c.name);
        // Value 1 and value 2 hold the angle range 10 to 90 degrees here, not a coefficient. That
        // is why a generic count x value 1 would give a wrong zeta for these pieces.
        EXPECT_EQ(e.m_dValue1, 10.0);
        EXPECT_EQ(e.m_dValue2, 90.0);
        EXPECT_EQ(e.m_Angle.GetValue(), 45.0);
        // Only the plain piece lets the user change the angle; the ZVH pieces have a fixed
        // coefficient that does not follow it.
        EXPECT_EQ(e.m_nAngleAdjustable, c.type == ZetaTyp::kHosenstueck ? 1 : 0);
        EXPECT_EQ(e.m_nAutoInserted, 1);
        EXPECT_EQ(e.m_Zeta.GetState(), kStatePreset);
        EXPECT_DOUBLE_EQ(e.m_Zeta.GetValue(), c.zeta) << c.name;

        // The remaining checks concern the fixed coefficients of the two ZVH kinds, so the plain
        // piece stops here.
        if (c.type == ZetaTyp::kHosenstueck) continue;
        // Recomputed (a count edit, the proposal key) they stay at their value, not count x value 1 = 10.
        z.m_Entries[1].m_Count.SetValue(2);
        // The set learns of an edit through this call, which names the changed field. With count 2
        // the zeta must still be 0.6 or 2.6, so the count does not multiply it.
        z.OnValueChanged(z.m_Entries[1].m_Count);
        EXPECT_DOUBLE_EQ(z.m_Entries[1].m_Zeta.GetValue(), c.zeta) << c.name;
        z.SetDefault(z.m_Entries[1].m_Zeta);
        EXPECT_DOUBLE_EQ(z.m_Entries[1].m_Zeta.GetValue(), c.zeta) << c.name;
        // An entered zeta is kept and marked as the user's.
        z.m_Entries[1].m_Zeta.SetValue(1.5);
        z.OnValueChanged(z.m_Entries[1].m_Zeta);
        EXPECT_DOUBLE_EQ(z.m_Entries[1].m_Zeta.GetValue(), 1.5);
        EXPECT_EQ(z.m_Entries[1].m_Zeta.GetState(), kStateUser);
    }
}

TEST_F(ZetaTest, InsertTrouserPieceReusesItsEntryAndReportsAFullSet) {
    CZeta z;
    // Every user entry holds a bend, so there is neither a free entry nor a trouser piece to take
    // over. The insertion then fails and asks the prompter once.
    for (int i = 0; i < CZeta::kUserEntries; ++i) SetEntry(z, i, 3, 1, 60.0);
    EXPECT_FALSE(z.InsertTrouserPiece(false, 0));
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10365u);

    // Turns one entry of the full set into a trouser piece. An existing trouser entry is looked
    // for before a free one, so the insertion now succeeds without space.
    SetEntry(z, 2, ZetaTyp::kHosenstueck, 1, 30.0);
    EXPECT_TRUE(z.InsertTrouserPiece(true, 1));
    EXPECT_EQ(z.m_Entries[2].m_nType, ZetaTyp::kHoseZvhEinfach) << "the trouser entry is taken over";

    // Finds the pieces by type and resets them, including a ZVH piece that replaced the plain one.
    z.RemoveTrouserPieces();
    EXPECT_EQ(z.m_Entries[2].m_nType, ZetaTyp::kLeer);
    EXPECT_EQ(z.m_Entries[2].m_nReserved, 1) << "the reserved int survives a reset";

    WriteMainProfile("[ZETAVorEin]\nHose=0\n");
    CZeta off;
    // True means that nothing went wrong, not that a piece was inserted: with Hose=0 the call
    // succeeds and entry 0 stays empty.
    EXPECT_TRUE(off.InsertTrouserPiece(false, 0));
    EXPECT_EQ(off.m_Entries[0].m_nType, ZetaTyp::kLeer) << "switched off in the profile";
}

// --- Section total --------------------------------------------------------------

TEST_F(ZetaTest, SectionTotal) {
    CZeta z;
    SetEntry(z, 0, 1, 2, 20.0);  // 0.3
    SetEntry(z, 1, 12, 1, 90.0);  // branch, 1.2 with unit areas
    SetEntry(z, 2, 9, 2, 0.0, 0.25);  // catalogue fitting: keeps its zeta
    z.m_Entries[2].m_Zeta.SetValue(0.504);
    // Entry 0 was never evaluated by the test, so the total itself must compute it. The catalogue
    // entry's 0.504 is rounded to 0.50 before it is added; the sum is 2.0, not 2.004.
    EXPECT_NEAR(z.CalcSectionZeta(1.0, 1.0, 1.0, 1.0, 1.0, 0), 0.3 + 1.2 + 0.5, 1e-9);
    EXPECT_EQ(z.m_Entries[2].m_Zeta.GetValue(), 0.5) << "stored back rounded";
    // All areas are equal, so no transition arises and the entries beyond the user's must stay at
    // count 0.
    for (int i : {CZeta::kEntryUnused, CZeta::kEntryOutlet, CZeta::kEntryInlet})
        EXPECT_EQ(z.m_Entries[static_cast<std::size_t>(i)].m_Count.GetValue(), 0) << i;

    // Multiple occupancy: the branch contributes 0 and its zeta is not summed.
    document.values[DocKey::kOccupancyMode] = 1;
    // The branch entry keeps its place in the set, but its 1.2 drops out and 0.8 remains.
    EXPECT_NEAR(z.CalcSectionZeta(1.0, 1.0, 1.0, 1.0, 1.0, 0), 0.3 + 0.5, 1e-9);
    EXPECT_EQ(z.m_Entries[1].m_Zeta.GetValue(), 0.0);
    // Returns the occupancy key to its default of 0 so that the absorber checks below run under
    // normal conditions.
    document.values.clear();

    // The absorber's zeta counts only in mode 0.
    CZeta a;
    a.m_AbsorberZeta.SetValue(2.5);
    EXPECT_EQ(a.CalcSectionZeta(1.0, 1.0, 1.0, 1.0, 1.0, 0), 0.0);
    a.m_nAbsorberMode = 0;
    EXPECT_EQ(a.CalcSectionZeta(1.0, 1.0, 1.0, 1.0, 1.0, 0), 2.5);
}

TEST_F(ZetaTest, SectionTransitions) {
    // Outlet kind 0 (sharp) by default for the outlet, kind 1 (conical, 60 deg) for the inlet.
    CZeta z;
    // The first three areas are the section's own, the one before and the one after. Going 1.0 to
    // 0.5 is a contraction at the inlet, 0.06 in the conical table at 60 degrees; going 0.5 to 1.0
    // is an expansion at the outlet, 0.3. Together they make 0.36.
    const double total = z.CalcSectionZeta(0.5, 1.0, 1.0, 1.0, 1.0, 0);
    const ZetaEntry& outlet = z.m_Entries[CZeta::kEntryOutlet];
    const ZetaEntry& inlet = z.m_Entries[CZeta::kEntryInlet];
    EXPECT_EQ(outlet.m_nType, ZetaTyp::kErweiterung);
    EXPECT_DOUBLE_EQ(outlet.m_Zeta.GetValue(), 0.3);
    EXPECT_EQ(outlet.m_Name.GetValue(), "Übergang klein -> groß");
    // The computed value is also written back to the outlet field as a preset, so the field and
    // entry show the same number.
    EXPECT_DOUBLE_EQ(z.m_OutletZeta.GetValue(), 0.3);
    EXPECT_EQ(z.m_OutletZeta.GetState(), kStatePreset);
    EXPECT_EQ(inlet.m_nType, ZetaTyp::kVerengungKonisch);
    EXPECT_DOUBLE_EQ(inlet.m_Zeta.GetValue(), 0.06);
    EXPECT_EQ(inlet.m_Name.GetValue(), "Übergang konisch");
    EXPECT_EQ(inlet.m_Angle.GetValue(), 60.0);
    EXPECT_EQ(inlet.m_nAngleAdjustable, 1);
    EXPECT_NEAR(total, 0.36, 1e-9);

    // Outlet not considered (kind 3), or suppressed by the caller: entry 5 stays empty.
    CZeta none;
    none.m_OutletKind.SetValue(ZetaUebergang::kOhne);
    none.m_InletKind.SetValue(ZetaUebergang::kOhne);
    // The areas differ as before, so the 0 comes from the two kinds alone.
    EXPECT_EQ(none.CalcSectionZeta(0.5, 1.0, 1.0, 1.0, 1.0, 0), 0.0);
    EXPECT_EQ(none.m_Entries[CZeta::kEntryOutlet].m_Count.GetValue(), 0);
    EXPECT_EQ(none.m_Entries[CZeta::kEntryOutlet].m_Name.GetValue(), "");
    EXPECT_EQ(none.m_OutletZeta.GetValue(), 0.0);
    CZeta suppressed;
    suppressed.m_InletKind.SetValue(ZetaUebergang::kOhne);
    // The last argument, 1, drops the outlet although its kind is still the default; with 0 the
    // outlet would add 0.3.
    EXPECT_EQ(suppressed.CalcSectionZeta(0.5, 1.0, 1.0, 1.0, 1.0, 1), 0.0);

    // Manual kinds take the entered zetas.
    CZeta manual;
    manual.m_OutletKind.SetValue(ZetaUebergang::kManuell);
    manual.m_OutletZeta.SetValue(0.8);
    manual.m_InletKind.SetValue(ZetaUebergang::kManuell);
    manual.m_InletZeta.SetValue(0.45);
    // The entered values replace the tables: 0.8 + 0.45 = 1.25. The entries still take the plain
    // expansion and contraction types, so a manual transition is told from a sharp one by its
    // kind, not by its entry type.
    EXPECT_NEAR(manual.CalcSectionZeta(0.5, 1.0, 1.0, 1.0, 1.0, 0), 1.25, 1e-9);
    EXPECT_EQ(manual.m_Entries[CZeta::kEntryOutlet].m_nType, ZetaTyp::kErweiterung);
    EXPECT_EQ(manual.m_Entries[CZeta::kEntryInlet].m_nType, ZetaTyp::kVerengung);
    EXPECT_EQ(manual.m_Entries[CZeta::kEntryInlet].m_Name.GetValue(), "Übergang, Zeta manuell");

    // Conical outlet: notice bit and the cone angle in the entry.
    CZeta cone;
    cone.m_OutletKind.SetValue(ZetaUebergang::kKonisch);
    cone.m_OutletAngle.SetValue(12.5);
    cone.m_InletKind.SetValue(ZetaUebergang::kOhne);
    // The own area equals the one before, so only the outlet acts: ratio 0.3 at 12.5 degrees gives
    // 0.15.
    EXPECT_NEAR(cone.CalcSectionZeta(0.3, 0.3, 1.0, 1.0, 1.0, 0), 0.15, 1e-9);
    EXPECT_TRUE(cone.m_nNotice & kZetaHinweisKonisch);
    EXPECT_EQ(cone.m_Entries[CZeta::kEntryOutlet].m_Angle.GetValue(), 12.5);
}

// Equal sizes are no transition, whatever digits the areas were worked out
// to: a section entered with one pi and stored with another is 1e-8 larger
// than its neighbour, which the conical table would read as a ratio of 0.5.
TEST_F(ZetaTest, GleicheQuerschnitteSindKeinUebergang) {
    const double a = 3.141592654 * 0.13 * 0.13 / 4.0;
    struct Fall {
        // Own area, the one before it and the one after it, in the order in which CalcSectionZeta
        // takes them.
        double eigene, vor, nach;
        // Serves as a switch: 0.0 demands exactly no loss and an empty outlet entry, anything else
        // demands just a positive total. The values 0.13 and 0.05 themselves are not compared.
        double zeta;
    };
    // The first two cases differ by 1e-8 to 2e-8, which must count as equal. The last two differ
    // by 20 percent, once after and once before the section, and must still be seen as
    // transitions.
    for (const Fall& f : {Fall{a, a, a * (1.0 + 1e-8), 0.0}, Fall{a * (1.0 + 1e-8), a * (1.0 + 2e-8), a, 0.0},
                          Fall{a, a, a * 1.2, 0.13}, Fall{a, a * 1.2, a, 0.05}}) {
        // Sharp and conical transitions read different tables, so the tolerance has to hold for
        // both.
        for (const int art : {ZetaUebergang::kScharf, ZetaUebergang::kKonisch}) {
            SCOPED_TRACE(testing::Message() << f.nach / a << " " << f.vor / a << " kind " << art);
            CZeta z;
            z.m_OutletKind.SetValue(art);
            // Both cone angles lie inside their tables. At 9.99 degrees an expansion, and at 29.99
            // a contraction, would give 0 whatever the areas, and the cases that expect a loss
            // would fail.
            z.m_OutletAngle.SetValue(20.0);
            z.m_InletKind.SetValue(art);
            z.m_InletAngle.SetValue(30.0);
            const double zeta = z.CalcSectionZeta(f.eigene, f.vor, f.nach, 1.0, 1.0, 0);
            if (f.zeta == 0.0) {
                EXPECT_EQ(zeta, 0.0);
                EXPECT_EQ(z.m_Entries[CZeta::kEntryOutlet].m_Count.GetValue(), 0);
            } else {
                EXPECT_GT(zeta, 0.0);
            }
        }
    }
    // The ratio of the tables themselves: equal areas are 1, not 0.9999999.
    CZeta z;
    // The comparisons are exact on purpose: near-equal areas must give 0 itself, not a small
    // remainder, in each of the four table functions.
    EXPECT_EQ(z.CalcConicalExpansionZeta(20.0, a, a * (1.0 + 1e-9)), 0.0);
    EXPECT_EQ(z.CalcConicalContractionZeta(60.0, a * (1.0 + 1e-9), a), 0.0);
    EXPECT_EQ(z.CalcExpansionZeta(a, a * (1.0 + 1e-9)), 0.0);
    EXPECT_EQ(z.CalcContractionZeta(a * (1.0 + 1e-9), a), 0.0);
    // The counter-check: the same angle with a real ratio of 0.5 gives 0.13, so the zeros above
    // come from the equal areas and not from the angle.
    EXPECT_NEAR(z.CalcConicalExpansionZeta(20.0, 0.5, 1.0), 0.13, 1e-12);
}

// --- Catalogue ------------------------------------------------------------------

TEST_F(ZetaTest, CatalogueConditions) {
    struct Case {
        // Fields separated by semicolons: name, group mask, type, angle-adjustable flag, two
        // values, and optionally a condition. In the condition "$" starts a list of codes and "#"
        // a range for the value.
        const char* line;
        int code;
        double value;
        bool applies;
    };
    // Both range ends are included, and a line with "$" and "#" needs both to hold: code 70 with
    // 0.3 applies, 70 with 0.6 fails the range and 71 with 0.3 fails the list. In "#-5-10" the
    // first minus belongs to the number, so the range runs from -5 to 10 and -2 fits.
    const Case cases[] = {
        {"Bogen;9;3;1;60;90", 65, 1.0, true},
        {"Bogen;9;3;1;60;90;$61,62,65", 65, 1.0, true},
        {"Bogen;9;3;1;60;90;$61,62", 65, 1.0, false},
        {"Bogen;9;3;1;60;90;$61,62", 59, 1.0, true},   // codes outside 60..80 ignore the list
        {"Bogen;9;3;1;60;90;$61,62", 81, 1.0, true},
        {"Bogen;9;3;1;60;90;#0.1-0.5", 0, 0.1, true},
        {"Bogen;9;3;1;60;90;#0.1-0.5", 0, 0.5, true},
        {"Bogen;9;3;1;60;90;#0.1-0.5", 0, 0.51, false},
        {"Bogen;9;3;1;60;90;#0.1-0.5", 0, 0.09, false},
        {"Bogen;9;3;1;60;90;#0.25", 0, 1e6, true},      // no maximum: 9999999.9
        {"Bogen;9;3;1;60;90;#0.25", 0, 1e7, false},
        {"Bogen;9;3;1;60;90;$70#0.1-0.5", 70, 0.3, true},
        {"Bogen;9;3;1;60;90;$70#0.1-0.5", 70, 0.6, false},
        {"Bogen;9;3;1;60;90;$70#0.1-0.5", 71, 0.3, false},
        {"Bogen;9;3;1;60;90;#-5-10", 0, -2.0, true},    // a negative minimum
        {"Bogen #2;9;3;1;60;90", 0, 0.0, true},        // "#" in the name is no condition
    };
    for (const Case& c : cases)
        EXPECT_EQ(CZeta::MatchesCondition(c.line, c.code, c.value), c.applies) << c.line << " " << c.code << " "
                                                                                << c.value;
}

TEST_F(ZetaTest, CatalogueEntriesFromTableRecords) {
    // Supplies records as pairs of a name and the remaining fields. Setting another loader later
    // in this test replaces the lines already read, so a catalogue can be exchanged while the
    // program runs.
    CZetaKatalog::SetLoader([] {
        return std::vector<ZetaKatalogSatz>{
            {"Knick (Ld/Dh >= 30)      ", ";136;1;1;0;90"},
            {"Bogen 90°", ";9;23;0;0.30;90"},
            {"Bogen 90° klein", ";9;23;0;0.50;90;$61"},
            {"Bogen 60°-90° (eng)", ";9;3;1;60;90"},
            {"Hosenstück", ";10;14;1;10;90"},
            {"Versatz (2 Bögen)", ";2;26;0;0.40;45"},
        };
    });
    ASSERT_EQ(CZetaKatalog::Instance().Lines().size(), 6u);
    // The blanks that pad the name in the record are cut before the fields are joined. Otherwise a
    // search by name would not find the line.
    EXPECT_EQ(CZetaKatalog::Instance().Lines()[0], "Knick (Ld/Dh >= 30);136;1;1;0;90");

    CZeta z;
    // By type: the fixed bend, 2 pieces, zeta = count x value 1.
    const int bend = z.AddCatalogueEntries(23, 0.0, 0, 9, 2, 0, 0.0, "");
    // The return value is the index of the entry that was filled, or -1 if none was. Here 2 pieces
    // x 0.30 give 0.6.
    ASSERT_EQ(bend, 0);
    EXPECT_EQ(z.m_Entries[0].m_Name.GetValue(), "Bogen 90°");
    EXPECT_EQ(z.m_Entries[0].m_Angle.GetValue(), 90.0);
    EXPECT_DOUBLE_EQ(z.m_Entries[0].m_Zeta.GetValue(), 0.6);

    // The condition code picks the second line of the same type.
    const int small = z.AddCatalogueEntries(23, 0.0, 0, 9, 1, 61, 0.0, "");
    // The line without a condition applies to code 61 as well and stands first, so the "$61" line
    // of the same type is not reached. The order of the lines in the catalogue therefore decides.
    ASSERT_EQ(small, 1);
    EXPECT_EQ(z.m_Entries[1].m_Name.GetValue(), "Bogen 90°") << "first applicable line wins";

    // By name, with an adjustable angle: limits from the line, angle from the caller.
    const int adjustable = z.AddCatalogueEntries(3, 75.0, 1, 8, 1, 0, 0.0, "Bogen 60°-90° (eng)");
    // The mask 8 shares a bit with the line's group 9 (8 + 1), and one common bit is enough. At 75
    // degrees, halfway between 0.6 at 60 and 1.0 at 90, the bend gets 0.8.
    ASSERT_EQ(adjustable, 2);
    const ZetaEntry& e = z.m_Entries[2];
    EXPECT_EQ(e.m_nType, 3);
    EXPECT_EQ(e.m_Angle.GetMin(), 60.0);
    EXPECT_EQ(e.m_Angle.GetMax(), 90.0);
    EXPECT_EQ(e.m_Angle.GetValue(), 75.0);
    EXPECT_EQ(e.m_nAutoInserted, 1);
    EXPECT_DOUBLE_EQ(e.m_Zeta.GetValue(), 0.8);
    EXPECT_EQ(e.m_Zeta.GetState(), kStatePreset);

    // Mitre with the group mask's bit 2 and a largest angle: that angle is the upper limit.
    CZeta m;
    const int mitre = m.AddCatalogueEntries(1, 45.0, 0, 4 | 8, 1, 0, 0.0, "");
    ASSERT_EQ(mitre, 0);
    EXPECT_EQ(m.m_Entries[0].m_Angle.GetMax(), 90.0) << "AddCatalogueEntries passes no largest angle";
    // Groups 136 and 12 have bit 8 in common, so the line fits. The 120 degrees passed in replace
    // the 90 from the line as the upper limit.
    EXPECT_EQ(m.ParseEntry(CZetaKatalog::Instance().Lines()[0], 4 | 8, 1, 120.0), 1);
    EXPECT_EQ(m.m_Entries[1].m_Angle.GetMax(), 120.0);

    // Nothing fits: no group in common, count 0, no free entry.
    EXPECT_EQ(m.AddCatalogueEntries(26, 0.0, 0, 64, 1, 0, 0.0, ""), -1);
    // With no pieces there is nothing to insert, so the call fails without using up an entry.
    EXPECT_EQ(m.AddCatalogueEntries(23, 0.0, 0, 9, 0, 0, 0.0, ""), -1);
    // An entry counts as free while its count is 0. The line parsed above has a type and limits
    // but no count, so this call reuses entry 1, and the next two take 2 and 3.
    EXPECT_EQ(m.AddCatalogueEntries(23, 0.0, 0, 9, 1, 0, 0.0, ""), 1) << "ParseEntry sets no count";
    EXPECT_EQ(m.AddCatalogueEntries(23, 0.0, 0, 9, 1, 0, 0.0, ""), 2);
    EXPECT_EQ(m.AddCatalogueEntries(23, 0.0, 0, 9, 1, 0, 0.0, ""), 3);
    // Taken when the set is full, to show that a failed insertion leaves no half-filled entry
    // behind.
    CZeta before(m);
    EXPECT_EQ(m.AddCatalogueEntries(23, 0.0, 0, 9, 1, 0, 0.0, ""), -1);
    EXPECT_TRUE(m.IsEqual(before));

    // A fitting with its value per piece: the typed value counts, times the count.
    CZetaKatalog::SetLoader([] {
        return std::vector<ZetaKatalogSatz>{{"Formstück (Zeta je Stück eingeben)", ";9;22;1;0;10"}};
    });
    CZeta stueck;
    const int je = stueck.AddCatalogueEntries(22, 0.0, 0, 9, 2, 0, 0.0, "Formstück (Zeta je Stück eingeben)");
    ASSERT_EQ(je, 0);
    ZetaEntry& f = stueck.m_Entries[0];
    // The zeta per piece has not been entered yet, so 2 x 0 = 0.
    EXPECT_EQ(f.m_Zeta.GetValue(), 0.0);
    // For this type the angle field holds the zeta per piece: 2 x 0.45 = 0.9, and after the count
    // edit below 3 x 0.45 = 1.35.
    f.m_Angle.SetValue(0.45);
    EXPECT_TRUE(stueck.OnValueChanged(f.m_Angle));
    EXPECT_DOUBLE_EQ(f.m_Zeta.GetValue(), 0.9);
    f.m_Count.SetValue(3);
    EXPECT_TRUE(stueck.OnValueChanged(f.m_Count));
    EXPECT_DOUBLE_EQ(f.m_Zeta.GetValue(), 1.35);
    // The equal areas add no transition, so the total is this entry alone and shows that summing
    // keeps the per-piece rule.
    EXPECT_DOUBLE_EQ(stueck.CalcSectionZeta(0.01, 0.01, 0.01, 1.0, 1.0, 0), 1.35);

    // Without a loader the catalogue is empty.
    CZetaKatalog::SetLoader(nullptr);
    CZeta empty;
    EXPECT_EQ(empty.AddCatalogueEntries(23, 0.0, 0, 9, 1, 0, 0.0, ""), -1);
}

// --- Housekeeping, events, validation -------------------------------------------

TEST_F(ZetaTest, MergeEntries) {
    CZeta a;
    SetEntry(a, 0, 3, 1, 60.0);
    a.m_Entries[0].m_Zeta.SetValue(0.6);
    CZeta b;
    SetEntry(b, 1, 22, 2, 0.4);
    b.m_Entries[1].m_Zeta.SetValue(0.8);
    b.m_Entries[1].m_Name.SetValue("Formstück");
    // The used entries of the other set go into the free ones here. Entry 0 is taken, so the
    // fitting lands in entry 1 with its type, name and zeta.
    ASSERT_TRUE(a.MergeEntries(b));
    EXPECT_EQ(a.m_Entries[1].m_nType, 22);
    EXPECT_EQ(a.m_Entries[1].m_Name.GetValue(), "Formstück");
    EXPECT_EQ(a.m_Entries[1].m_Zeta.GetValue(), 0.8);
    EXPECT_EQ(a.m_Entries[1].m_Count.GetID(), 1142) << "the target keeps its control ids";

    CZeta full;
    for (int i = 0; i < CZeta::kUserEntries; ++i) SetEntry(full, i, 3, 1, 60.0);
    // With no free entry the merge returns false and asks the prompter once.
    EXPECT_FALSE(full.MergeEntries(b));
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10370u);
}

// Moving one piece between the sets before and after a device: into the
// entry of the same kind, name and angle, else into the first empty one; a
// different resistance at the same index stays what it is.
TEST_F(ZetaTest, VerschiebeStueck) {
    struct Fall {
        const char* name;
        int count;          // pieces of source entry 1 (a 45 degree bend)
        bool zielBelegt;    // target entry 1 holds a 90 degree bend
        bool gleicheImZiel; // target entry 3 holds the same 45 degree bend, one piece
        // Applies as written only if the target is empty or already holds the same bend; for the
        // case with an occupied index the loop works out 2 instead.
        int zielIndex;
        int quelleDanach, zielDanach;
    };
    const Fall faelle[] = {
        {"last piece", 1, false, false, 0, 0, 1},
        {"one of two", 2, false, false, 0, 1, 1},
        {"index taken by another", 1, true, false, 0, 0, 1},
        {"same bend further on", 2, true, true, 3, 1, 2},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CZeta from, to;
        SetEntry(from, 1, 4, f.count, 45.0);
        from.m_Entries[1].m_Name.SetValue("Bogen 45");
        from.m_Entries[1].m_Zeta.SetValue(0.3);
        // The same type 4 as the source, but another name and angle. The type alone must not make
        // two entries count as the same resistance.
        if (f.zielBelegt) {
            SetEntry(to, 0, 4, 1, 90.0);
            to.m_Entries[0].m_Name.SetValue("Bogen 90");
            SetEntry(to, 1, 4, 1, 90.0);
            to.m_Entries[1].m_Name.SetValue("Bogen 90");
        }
        // Entry 2 is still free at this point. The piece must nevertheless go to entry 3, because
        // a matching entry is preferred to an empty one.
        if (f.gleicheImZiel) {
            SetEntry(to, 3, 4, 1, 45.0);
            to.m_Entries[3].m_Name.SetValue("Bogen 45");
        }
        // With entries 0 and 1 taken by other bends and no match further on, the first free entry
        // is 2.
        const int zielIndex = f.zielBelegt && !f.gleicheImZiel ? 2 : f.zielIndex;
        EXPECT_EQ(from.VerschiebeStueck(1, to), zielIndex);
        EXPECT_EQ(from.m_Entries[1].m_Count.GetValue(), f.quelleDanach);
        // Once the last piece has left, the source entry is reset completely and becomes free
        // again.
        if (f.quelleDanach == 0) {
            EXPECT_EQ(from.m_Entries[1].m_nType, ZetaTyp::kLeer);
        }
        const ZetaEntry& ziel = to.m_Entries[static_cast<std::size_t>(zielIndex)];
        // A match is counted up, 1 + 1 = 2, whereas a newly filled entry starts with the one piece
        // moved, even when the source had two.
        EXPECT_EQ(ziel.m_Count.GetValue(), f.zielDanach);
        EXPECT_EQ(ziel.m_Name.GetValue(), "Bogen 45");
        EXPECT_EQ(ziel.m_Angle.GetValue(), 45.0);
        if (f.zielBelegt) {
            EXPECT_EQ(to.m_Entries[1].m_Name.GetValue(), "Bogen 90");
            EXPECT_EQ(to.m_Entries[1].m_Count.GetValue(), 1);
            EXPECT_EQ(to.m_Entries[1].m_Angle.GetValue(), 90.0);
        }
    }
    // No entry of that kind and none empty: nothing moves.
    CZeta from, full;
    SetEntry(from, 0, 4, 1, 45.0);
    for (int i = 0; i < CZeta::kUserEntries; ++i) SetEntry(full, i, 3, 1, 60.0);
    // The target is settled before anything is taken from the source, so a failed move loses no
    // piece.
    EXPECT_EQ(from.VerschiebeStueck(0, full), -1);
    EXPECT_EQ(from.m_Entries[0].m_Count.GetValue(), 1);
    for (int i = 0; i < CZeta::kUserEntries; ++i) EXPECT_EQ(full.m_Entries[static_cast<std::size_t>(i)].m_Count.GetValue(), 1);
    EXPECT_EQ(from.VerschiebeStueck(2, full), -1) << "an empty entry moves nothing";
}

TEST_F(ZetaTest, ValueEvents) {
    CZeta z;
    SetEntry(z, 0, 3, 1, 60.0);
    // SetDefault on a zeta computes the coefficient and marks it as a preset, which is what lets
    // it follow later edits of the angle.
    z.SetDefault(z.m_Entries[0].m_Zeta);
    EXPECT_DOUBLE_EQ(z.m_Entries[0].m_Zeta.GetValue(), 0.6);
    EXPECT_EQ(z.m_Entries[0].m_Zeta.GetState(), kStatePreset);

    z.m_Entries[0].m_Angle.SetValue(90.0);
    // The zeta is still a preset, so it moves from 0.6 at 60 degrees to 1.0 at 90.
    EXPECT_TRUE(z.OnValueChanged(z.m_Entries[0].m_Angle));
    EXPECT_DOUBLE_EQ(z.m_Entries[0].m_Zeta.GetValue(), 1.0);

    z.m_Entries[0].m_Zeta.SetValue(1.7);
    // Reporting the zeta itself as changed turns it into a user value, and from then on angle
    // edits leave it alone.
    EXPECT_TRUE(z.OnValueChanged(z.m_Entries[0].m_Zeta));
    EXPECT_DOUBLE_EQ(z.m_Entries[0].m_Zeta.GetValue(), 1.7);
    EXPECT_EQ(z.m_Entries[0].m_Zeta.GetState(), kStateUser);
    z.m_Entries[0].m_Angle.SetValue(60.0);
    z.OnValueChanged(z.m_Entries[0].m_Angle);
    EXPECT_DOUBLE_EQ(z.m_Entries[0].m_Zeta.GetValue(), 1.7) << "an entered zeta is not recomputed";

    z.m_Entries[0].m_Count.SetValue(0);
    // A count of 0 means the entry is no longer used, so the whole entry is cleared, even with a
    // zeta the user had entered.
    z.OnValueChanged(z.m_Entries[0].m_Count);
    EXPECT_EQ(z.m_Entries[0].m_nType, ZetaTyp::kLeer);

    EXPECT_EQ(z.m_DamperZetaClosed.GetValue(), 50.0);
    EXPECT_EQ(z.m_DamperZetaOpen.GetValue(), 1.2);
    z.m_DamperZetaClosed.SetValue(30.0);
    EXPECT_TRUE(z.OnValueChanged(z.m_DamperZetaClosed));
    EXPECT_EQ(z.m_DamperZetaClosed.GetValue(), 30.0);
    EXPECT_EQ(z.m_DamperZetaClosed.GetState(), kStateUser);
    // The way back from a user value: the preset is restored and the state with it.
    z.SetDefault(z.m_DamperZetaClosed);
    EXPECT_EQ(z.m_DamperZetaClosed.GetValue(), 50.0);
    EXPECT_EQ(z.m_DamperZetaClosed.GetState(), kStatePreset);
    EXPECT_FALSE(z.OnValueChanged(z.m_AbsorberLoss));
}

TEST_F(ZetaTest, LimitsComeFromTheProfileOncePerRun) {
    // The profile has to be written before the first set is built, because that is when the limits
    // are read and kept.
    WriteMainProfile("[ZETA]\nAnzZETAmax=3\nZETAmax=5\n[WRZ]\nKlappeZu=80\n");
    CZeta z;
    EXPECT_EQ(z.m_Entries[0].m_Count.GetMax(), 3.0);
    EXPECT_EQ(z.m_Entries[0].m_Zeta.GetMax(), 5.0);
    EXPECT_EQ(z.m_Entries[0].m_Zeta.GetMin(), -100.0);
    // The profile can also replace the damper's preset, which is 50 without this entry.
    EXPECT_EQ(z.m_DamperZetaClosed.GetValue(), 80.0);
    WriteMainProfile("[ZETA]\nAnzZETAmax=7\n");
    CZeta later;
    EXPECT_EQ(later.m_Entries[0].m_Count.GetMax(), 3.0) << "read by the first set only";
}

TEST_F(ZetaTest, Validation) {
    CZeta z;
    SetEntry(z, 0, 3, 11, 75.0);  // count above AnzZETAmax 10
    z.m_Entries[0].m_nAngleAdjustable = 1;
    z.m_Entries[0].m_Angle.SetLimits(60.0, 90.0);
    SetEntry(z, 1, 9, 1, 33.0);  // fixed angle: set to 0
    SetEntry(z, 2, ZetaTyp::kBogenFest, 1, 45.0);  // keeps its angle
    SetEntry(z, 3, 9, 0, 12.0);  // free: reset
    z.m_Entries[3].m_Zeta.SetValue(4.0);
    std::string message;
    std::vector<int> failed;
    // Validate returns true when something is wrong and lists the control ids of the failing
    // fields. Only the count of entry 0 fails here: 11 against a maximum of 10.
    EXPECT_TRUE(z.Validate(&message, &failed));
    EXPECT_EQ(failed, std::vector<int>{1141});
    EXPECT_EQ(z.GetStatus(), kStatusFaulty);
    // Validating also tidies the set: an angle that the type does not use becomes 0, and an entry
    // with count 0 is cleared, so its zeta of 4.0 disappears.
    EXPECT_EQ(z.m_Entries[1].m_Angle.GetValue(), 0.0);
    EXPECT_EQ(z.m_Entries[2].m_Angle.GetValue(), 45.0);
    EXPECT_EQ(z.m_Entries[3].m_Zeta.GetValue(), 0.0);

    // The outlet's manual zeta is tested for the manual kind, the kind that uses it.
    CZeta outlet;
    outlet.m_OutletZeta.SetValue(150.0);
    outlet.m_OutletKind.SetValue(ZetaUebergang::kKonisch);
    // The 150 in the manual zeta does no harm while the outlet is conical, since only the fields
    // used by the chosen kind are tested.
    EXPECT_FALSE(outlet.Validate(&message, &failed));
    EXPECT_EQ(outlet.GetStatus(), kStatusValid);
    outlet.m_OutletKind.SetValue(ZetaUebergang::kManuell);
    // Emptied before each call so that an id left from an earlier one cannot be mistaken for a new
    // result.
    failed.clear();
    EXPECT_TRUE(outlet.Validate(&message, &failed));
    EXPECT_EQ(failed, std::vector<int>{1107});
    EXPECT_NE(message.find("Widerstandbeiwert:"), std::string::npos);

    // The inlet: cone angle for kind 1, manual zeta for kind 2.
    CZeta inlet;
    inlet.m_InletAngle.SetValue(20.0);
    failed.clear();
    // A new set has a conical inlet, so the cone angle is tested and 20 degrees is refused.
    EXPECT_TRUE(inlet.Validate(&message, &failed));
    EXPECT_EQ(failed, std::vector<int>{1104});
    inlet.m_InletKind.SetValue(ZetaUebergang::kManuell);
    inlet.m_InletZeta.SetValue(-200.0);
    failed.clear();
    // The refused angle of 20 is still there, but the manual kind does not use it, so just the
    // zeta is listed.
    EXPECT_TRUE(inlet.Validate(&message, &failed));
    EXPECT_EQ(failed, std::vector<int>{1105});
}

// --- Archive --------------------------------------------------------------------

// Writes a set in the layout of an old file version, as those versions wrote it.
std::vector<std::uint8_t> OldFile(const CZeta& source, int version) {
    // Works on a copy because the source is const and Serialize, which also loads, may change its
    // object.
    CZeta z(source);
    archive::CArchive ar = archive::CArchive::ForStoring("alt.qv1");
    // The order of these writes is the file format. Moving one of them would make the bytes after
    // it load into the wrong fields.
    for (ZetaEntry& e : z.m_Entries) {
        e.m_Count.Serialize(ar);
        e.m_Name.Serialize(ar);
        e.m_Angle.Serialize(ar);
        e.m_Zeta.Serialize(ar);
        ar << static_cast<std::int32_t>(e.m_nType) << static_cast<std::int32_t>(e.m_nAngleAdjustable) << e.m_dValue1
           << e.m_dValue2 << static_cast<std::int32_t>(e.m_nReserved);
        // The notice bits belong to the whole set but are written again with each entry, so a
        // reader has to take them from inside the entry loop.
        if (version >= 2) ar << static_cast<std::int32_t>(z.m_nNotice);
        if (version >= 16) ar << static_cast<std::int32_t>(e.m_nAutoInserted);
    }
    // The absorber's zeta, mode and choice and the damper texts are not written at all, so this
    // layout is good for versions up to 18.
    z.m_AbsorberName.Serialize(ar);
    z.m_AbsorberLoss.Serialize(ar);
    z.m_InletKind.Serialize(ar);
    z.m_InletZeta.Serialize(ar);
    z.m_InletAngle.Serialize(ar);
    z.m_OutletKind.Serialize(ar);
    z.m_OutletZeta.Serialize(ar);
    if (version >= 2) z.m_OutletAngle.Serialize(ar);
    ar << static_cast<std::int32_t>(z.GetStatus());
    // The damper fields follow the status rather than preceding it, and a file older than version
    // 4 ends with the status.
    if (version >= 4) {
        z.m_DamperKind.Serialize(ar);
        z.m_DamperZetaOpen.Serialize(ar);
        z.m_DamperZetaClosed.Serialize(ar);
    }
    return ar.TakeBytes();
}

// Gives many fields values that a new set does not have, so that a field lost in an archive or a
// copy shows up in the comparison. They are written directly, without change events, so nothing is
// recomputed.
CZeta FilledSet() {
    CZeta z;
    z.m_Entries[0].m_nType = 3;
    z.m_Entries[0].m_Count.SetValue(2);
    z.m_Entries[0].m_Name.SetValue("Bogen 60°-90° (eng)");
    z.m_Entries[0].m_Angle.SetValue(75.0);
    z.m_Entries[0].m_Zeta.SetValue(1.6);
    z.m_Entries[0].m_nAngleAdjustable = 1;
    z.m_Entries[0].m_dValue1 = 60.0;
    z.m_Entries[0].m_dValue2 = 90.0;
    z.m_Entries[1].m_nAutoInserted = 1;
    z.m_AbsorberName.SetValue("SD 200");
    z.m_AbsorberLoss.SetValue(12.0);
    z.m_AbsorberZeta.SetValue(1.5);
    z.m_nAbsorberMode = 0;
    z.m_AbsorberChoice.SetValue("Typ A");
    z.m_OutletKind.SetValue(1);
    z.m_OutletAngle.SetValue(15.0);
    z.m_DamperKind.SetValue(2);
    z.m_DamperZetaClosed.SetValue(70.0);
    z.m_DamperText1.SetValue("vorhanden");
    z.m_nNotice = kZetaHinweisKonisch;
    z.SetStatus(kStatusValid);
    return z;
}

TEST_F(ZetaTest, ArchiveRoundTripAtTheCurrentVersion) {
    const CZeta source = FilledSet();
    archive::CArchive out = archive::CArchive::ForStoring("p.qv1");
    CZeta(source).Serialize(out);
    archive::CArchive in = archive::CArchive::ForLoading(out.TakeBytes(), "p.qv1");
    CZeta loaded;
    loaded.Serialize(in);
    // Reading must use up exactly the bytes written; a leftover would mean that the storing and
    // loading sides disagree, even if the fields compared equal.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_TRUE(loaded.IsEqual(source));
    EXPECT_EQ(loaded.m_DamperText1.GetValue(), "vorhanden");
}

TEST_F(ZetaTest, ArchiveOfVersion18HasNoAbsorberZetaModeOrChoice) {
    const CZeta source = FilledSet();
    // Has to come before loading, because the version decides which fields Serialize expects in
    // the bytes.
    SetFileVersion(18);
    archive::CArchive in = archive::CArchive::ForLoading(OldFile(source, 18), "alt.qv1");
    CZeta loaded;
    // Set to values other than the expected ones, to prove that loading resets fields the old
    // layout does not contain instead of leaving what was there.
    loaded.m_nAbsorberMode = 0;
    loaded.m_AbsorberChoice.SetValue("alt");
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    // Mode 1 keeps the absorber's zeta out of the section total, which suits a file that holds no
    // such zeta.
    EXPECT_EQ(loaded.m_nAbsorberMode, 1);
    EXPECT_EQ(loaded.m_AbsorberChoice.GetValue(), "");
    EXPECT_EQ(loaded.m_AbsorberZeta.GetValue(), 0.0);
    EXPECT_EQ(loaded.m_Entries[1].m_nAutoInserted, 1);
    EXPECT_EQ(loaded.m_OutletAngle.GetValue(), 15.0);
    EXPECT_EQ(loaded.m_DamperZetaClosed.GetValue(), 70.0);
    EXPECT_EQ(loaded.m_DamperText1.GetValue(), "") << "damper texts from version 47";
    EXPECT_EQ(loaded.m_nNotice, kZetaHinweisKonisch);
    EXPECT_TRUE(loaded.m_Entries[0].IsEqual(source.m_Entries[0]));
}

TEST_F(ZetaTest, ArchiveOfVersion1HasNoOutletAngleNoticesOrDamper) {
    const CZeta source = FilledSet();
    SetFileVersion(1);
    archive::CArchive in = archive::CArchive::ForLoading(OldFile(source, 1), "alt.qv1");
    CZeta loaded;
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    // The source had 15 degrees, but version 1 has no place for them, so the angle loads as 0.
    EXPECT_EQ(loaded.m_OutletAngle.GetValue(), 0.0);
    EXPECT_EQ(loaded.m_nNotice, 0);
    EXPECT_EQ(loaded.m_Entries[1].m_nAutoInserted, 0) << "auto-inserted from version 16";
    // The source's 70 was not stored, so the damper keeps the value of a new set.
    EXPECT_EQ(loaded.m_DamperZetaClosed.GetValue(), 50.0) << "preset kept";
    EXPECT_EQ(loaded.m_OutletKind.GetValue(), 1);
    EXPECT_EQ(loaded.GetStatus(), kStatusValid);
    EXPECT_EQ(loaded.m_Entries[0].m_Name.GetValue(), "Bogen 60°-90° (eng)");
}

TEST_F(ZetaTest, DamagedArchiveLeavesTheSetAsItWas) {
    archive::CArchive out = archive::CArchive::ForStoring("p.qv1");
    CZeta source = FilledSet();
    source.Serialize(out);
    std::vector<std::uint8_t> bytes = out.TakeBytes();
    // Cuts off the very end, so most of the set can be read before the error occurs. That is the
    // case in which a loader writing straight into its target would leave a mixture.
    bytes.resize(bytes.size() - 7);
    archive::CArchive in = archive::CArchive::ForLoading(std::move(bytes), "p.qv1");
    CZeta target;
    const CZeta before(target);
    EXPECT_THROW(target.Serialize(in), archive::ArchiveError);
    // A load must take effect completely or not at all, so that the caller can go on using the set
    // after the exception.
    EXPECT_TRUE(target.IsEqual(before));
}

TEST_F(ZetaTest, CopyAndCompare) {
    const CZeta source = FilledSet();
    CZeta copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.IsEqual(source));
    copy.m_DamperText2.SetValue("x");
    EXPECT_TRUE(copy.IsDifferent(source));
    copy.CopyFrom(source);
    // The comparison also covers the entries beyond the user's own, down to their second value.
    copy.m_Entries[6].m_dValue2 = 1.0;
    EXPECT_TRUE(copy.IsDifferent(source));
    // Checking the same values is no change of them.
    copy.CopyFrom(source);
    // Flips the status whatever it was. It is stored in the archive, yet it must not count as a
    // change of the data.
    copy.SetStatus(source.GetStatus() == kStatusValid ? kStatusFaulty : kStatusValid);
    EXPECT_TRUE(copy.IsEqual(source));
}

TEST_F(ZetaTest, BranchAndBendLookups) {
    CZeta z;
    // Starts at -1 to show that the lookup writes 0 when it finds no branch, rather than leaving
    // the variable alone.
    double zeta = -1.0;
    EXPECT_FALSE(z.FindBranchEntry(&zeta));
    EXPECT_EQ(zeta, 0.0);
    SetEntry(z, 2, 12, 1, 90.0);
    z.m_Entries[2].m_Zeta.SetValue(0.9);
    EXPECT_TRUE(z.FindBranchEntry(&zeta));
    EXPECT_EQ(zeta, 0.9);
    SetEntry(z, 1, ZetaTyp::kBogenFest, 1, 45.0);
    // The argument is the index at which the search starts: the bend in entry 1 is found from 0
    // and from 1, but no longer from 2.
    EXPECT_TRUE(z.HasBendEntry(0));
    EXPECT_TRUE(z.HasBendEntry(1));
    EXPECT_FALSE(z.HasBendEntry(2));
}

}  // namespace
}  // namespace kestrel
