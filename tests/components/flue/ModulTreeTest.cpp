// The module tree: building it, the two calculation walks, the broadcasts,
// the lookups and the subtree pressure walk.

#include "components/flue/Abzweige.h"
#include "tests/components/flue/FlueTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestrel::test {
namespace {

using Log = std::vector<std::string>;

class ModulTreeTest : public FlueTest {};

// --- Building -----------------------------------------------------------------

TEST_F(ModulTreeTest, AppendBuildsOneChainWithoutJunctions) {
    CFakeSKopf head;
    CFakeSchorn s1, s2;
    CFakeVerb v;
    CWaerme w;
    CModul* root = nullptr;
    // The order runs from the head against the flow, because Append hangs each module at the far
    // end through m_pVor. The null root is replaced by the first module.
    for (CModul* m : std::initializer_list<CModul*>{&head, &s1, &s2, &v, &w}) CModul::Append(root, m);
    EXPECT_EQ(root, &head);
    EXPECT_EQ(head.m_pVor, &s1);
    EXPECT_EQ(s1.m_pVor, &s2);
    EXPECT_EQ(s2.m_pVor, &v);
    EXPECT_EQ(v.m_pVor, &w);
    EXPECT_EQ(w.m_pVor, nullptr);
    for (CModul* m : std::initializer_list<CModul*>{&head, &s1, &s2, &v, &w}) EXPECT_EQ(m->m_pZweig, nullptr);

    // Without junctions dissolving changes nothing.
    head.UnlinkAbzweige();
    EXPECT_EQ(head.m_pVor, &s1);
    EXPECT_EQ(s2.m_pVor, &v);
    EXPECT_EQ(s1.m_pZweig, nullptr);

    // Called on the head alone, it has to reach the whole chain.
    head.CutLinks();
    for (CModul* m : std::initializer_list<CModul*>{&head, &s1, &s2, &v, &w}) {
        EXPECT_EQ(m->m_pVor, nullptr);
        EXPECT_EQ(m->m_pZweig, nullptr);
    }
}

// The junction stays open until w1 arrives and sets m_bErsterZweigZu. v2 then goes to m_pZweig
// instead of behind w1, and w2 continues that second chain. The order of the Append calls alone
// decides which chain a module joins.
TEST_F(ModulTreeTest, AJunctionCollectsItsFirstChainUpToAHeatGeneratorThenFillsItsSecond) {
    CFakeSKopf head;
    CFakeSchorn s;
    CAbzweige j;
    CFakeVerb v1, v2;
    CWaerme w1, w2;
    CModul* root = nullptr;
    for (CModul* m : std::initializer_list<CModul*>{&head, &s, &j, &v1, &w1, &v2, &w2}) CModul::Append(root, m);
    EXPECT_EQ(s.m_pVor, &j);
    EXPECT_EQ(j.m_pVor, &v1);
    EXPECT_EQ(v1.m_pVor, &w1);
    EXPECT_EQ(j.m_bErsterZweigZu, 1);
    EXPECT_EQ(j.m_pZweig, &v2);
    EXPECT_EQ(v2.m_pVor, &w2);
    EXPECT_EQ(w1.m_pZweig, nullptr);

    // Single occupancy: the junction drops out, the section below carries both chains.
    head.UnlinkAbzweige();
    EXPECT_EQ(s.m_pVor, &v1);
    EXPECT_EQ(s.m_pZweig, &v2);
    EXPECT_EQ(v1.m_pVor, &w1);
    EXPECT_EQ(v2.m_pVor, &w2);
}

TEST_F(ModulTreeTest, ASecondaryAirDeviceAlsoClosesTheFirstChain) {
    CFakeSKopf head;
    CFakeSchorn s;
    CAbzweige j;
    CNebenLuft n;
    CFakeVerb v;
    CWaerme w;
    CModul* root = nullptr;
    // The device closes the first chain as its only member, so the connecting piece and the heat
    // generator land in the second one.
    for (CModul* m : std::initializer_list<CModul*>{&head, &s, &j, &n, &v, &w}) CModul::Append(root, m);
    EXPECT_EQ(j.m_pVor, &n);
    EXPECT_EQ(j.m_bErsterZweigZu, 1);
    EXPECT_EQ(j.m_pZweig, &v);
    EXPECT_EQ(v.m_pVor, &w);

    // A mixer closes it too; a connecting piece does not.
    CAbzweige k;
    CAbgasAbluft mixer;
    CFakeVerb v3;
    // A root that is already set makes Append add behind it, so a junction can serve as the root.
    CModul* link = &k;
    CModul::Append(link, &v3);
    EXPECT_EQ(k.m_bErsterZweigZu, 0);
    // The mixer is still added to the first chain, behind v3, and closes it only for what comes
    // after.
    CModul::Append(link, &mixer);
    EXPECT_EQ(v3.m_pVor, &mixer);
    EXPECT_EQ(k.m_bErsterZweigZu, 1);

    // Multiple occupancy links a junction's first chain directly.
    CAbzweige m;
    // No closing module is needed here: the link itself marks the first chain as complete.
    m.SetAbzweig(&v3);
    EXPECT_EQ(m.m_pVor, &v3);
    EXPECT_EQ(m.m_bErsterZweigZu, 1);
}

// --- Walks ----------------------------------------------------------------------

// Head -> section; the section's upstream is a secondary-air device, its second
// inflow the connecting piece with the heat generator (as Append and
// UnlinkAbzweige build it).
struct SingleOccupancyTree {
    CFakeSKopf head;
    CFakeSchorn s;
    CAbzweige j;
    CNebenLuft n;
    CFakeVerb v;
    CWaerme w;

    // The numbers 1 to 5 are the tags the tests look for in the inlet states. After UnlinkAbzweige
    // the junction j is out of the walk: s has n upstream and v, followed by w, as its second
    // chain. The modules point at one another inside the struct, so the tree has to stay where it
    // was built.
    explicit SingleOccupancyTree(Log& log) {
        head.Setup("head", &log, 1);
        s.Setup("section", &log, 2);
        n.Setup("secondary air", &log, 3);
        v.Setup("connecting piece", &log, 4);
        w.Setup("heat generator", &log, 5);
        s.m_dQuerschnitt = 0.05;
        s.m_dLuftWert = 7.0;
        CModul* root = nullptr;
        for (CModul* m : std::initializer_list<CModul*>{&head, &s, &j, &n, &v, &w}) CModul::Append(root, m);
        head.UnlinkAbzweige();
    }
};

// The second chain has to be calculated first, because its result is the inlet of the
// secondary-air device. The tags follow the state: the heat generator's 5 reaches the connecting
// piece, its 4 the device, the device's 3 the section, and 2 the head.
TEST_F(ModulTreeTest, SingleOccupancyWalkGivesTheSecondaryAirDeviceTheSecondChainsState) {
    SingleOccupancyTree t(log);
    ASSERT_EQ(t.s.m_pVor, &t.n);
    ASSERT_EQ(t.s.m_pZweig, &t.v);
    SetCurrentCaseCode(129);
    SetCurrentStep(-1);

    AbgasZustand* result = t.head.CalcTree();
    EXPECT_EQ(log, (Log{"heat generator", "connecting piece", "secondary air", "section", "head"}));
    EXPECT_EQ(t.w.m_dInTag, -1.0) << "a leaf receives no state";
    EXPECT_EQ(t.v.m_dInTag, 5.0);
    EXPECT_EQ(t.n.m_dInTag, 4.0) << "the secondary-air device works on the connecting piece's state";
    EXPECT_EQ(t.s.m_dInTag, 3.0);
    EXPECT_EQ(t.head.m_dInTag, 2.0);
    EXPECT_EQ(FakeModul::Tag(result), 1.0);
    // -1 is a null second state; the section does get the second chain's result, but only through
    // the secondary-air device.
    EXPECT_EQ(t.s.m_dSecondTag, -1.0) << "the plain walk hands no second state";
    // Area and air value go up to both neighbours; case and step reach every module.
    EXPECT_EQ(t.n.m_dQuerschnittNach, 0.05);
    // The section's area also reaches the second chain; the field would still be -99 if the walk
    // had handed it only upstream.
    EXPECT_EQ(t.v.m_dQuerschnittNach, 0.05);
    EXPECT_EQ(t.v.m_dLuftNach, 7.0);
    EXPECT_EQ(t.w.m_nCase, 129);
    EXPECT_EQ(t.w.m_nStep, -1);
    EXPECT_EQ(progress.pumps, 0) << "the single-occupancy walk lets nothing through";
}

// Here an ordinary section is upstream instead of a secondary-air device, so nothing takes over
// the state of the second chain. That chain is still calculated, and before the upstream one, but
// the section's inlet carries tag 3, not 4.
TEST_F(ModulTreeTest, PlainWalkPassesOnlyTheUpstreamStateButCalculatesTheSecondChain) {
    CFakeSKopf head;
    CFakeSchorn s, up;
    CFakeVerb v;
    head.Setup("head", &log, 1);
    s.Setup("section", &log, 2);
    up.Setup("upstream section", &log, 3);
    v.Setup("second chain", &log, 4);
    head.m_pVor = &s;
    s.m_pVor = &up;
    s.m_pZweig = &v;
    head.CalcTree();
    EXPECT_EQ(log, (Log{"second chain", "upstream section", "section", "head"}));
    EXPECT_EQ(s.m_dInTag, 3.0);
    EXPECT_EQ(v.m_nCalls, 1);
}

TEST_F(ModulTreeTest, MultipleOccupancyWalkHandsBothStatesAndPumpsPerModule) {
    // The occupancy mode is read from the document, so it is set before the tree is built and
    // walked.
    SetMultipleOccupancy(true);
    CFakeSKopf head;
    CFakeSchorn s;
    CAbzweige j;
    CNebenLuft n;
    CFakeVerb v;
    CWaerme w;
    head.Setup("head", &log, 1);
    s.Setup("section", &log, 2);
    n.Setup("secondary air", &log, 3);
    v.Setup("connecting piece", &log, 4);
    w.Setup("heat generator", &log, 5);
    CModul* root = nullptr;
    // UnlinkAbzweige is not called, so the junction stays in the tree and is walked as a module of
    // its own.
    for (CModul* m : std::initializer_list<CModul*>{&head, &s, &j, &n, &v, &w}) CModul::Append(root, m);
    SetCurrentCaseCode(2);
    SetCurrentStep(3);

    head.CalcTreePump(7);
    EXPECT_EQ(log, (Log{"heat generator", "connecting piece", "secondary air", "section", "head"}));
    EXPECT_EQ(n.m_dInTag, -1.0) << "walked like any module: a leaf";
    // Six pumps against five log entries: the sixth module is the junction, which is a real one
    // and does not write to the log.
    EXPECT_EQ(progress.pumps, 6);
    EXPECT_EQ(head.m_nStep, 3);
}

TEST_F(ModulTreeTest, StepIsReadSigned) {
    // 0xFFFF is 65535 unsigned; read as a signed 16-bit value it is -1, the same step that the
    // single-occupancy test sets directly.
    SetCurrentStep(0xFFFF);
    EXPECT_EQ(CurrentStep(), -1);
    SetCurrentStep(2);
    EXPECT_EQ(CurrentStep(), 2);
    // 138 is above 127, so a case code read back through a signed byte would come out negative.
    SetCurrentCaseCode(138);
    EXPECT_EQ(CurrentCaseCode(), 138);
}

// --- Broadcasts ---------------------------------------------------------------------

TEST_F(ModulTreeTest, BroadcastOrders) {
    CFakeSKopf head;
    CFakeSchorn s;
    CFakeVerb up, second;
    head.Setup("head", &log, 1);
    s.Setup("section", &log, 2);
    up.Setup("upstream", &log, 3);
    second.Setup("second", &log, 4);
    head.m_pVor = &s;
    s.m_pVor = &up;
    s.m_pZweig = &second;

    AusgabeZeilen lines;
    int counter = 0;
    head.WriteAusgabeAll(lines, counter);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]->m_Spalte[0], "second");
    EXPECT_EQ(lines[1]->m_Spalte[0], "upstream");
    EXPECT_EQ(lines[2]->m_Spalte[0], "section");
    // The head is written last and so gets counter 04; its own number 1 and sub-number 0 follow.
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kNummer], "04.1.0");

    log.clear();
    head.DropLastStepAll();
    EXPECT_EQ(log, (Log{"drop upstream", "drop second", "drop section", "drop head"}));
    log.clear();
    head.RemoveStepAll(2);
    EXPECT_EQ(log.front(), "remove 2 upstream");
    log.clear();
    double sum = 0.0;
    head.ReadPresetAll(&sum);
    EXPECT_EQ(log, (Log{"preset second", "preset upstream", "preset section", "preset head"}));
    // Each double adds its number to the shared value: 4 + 3 + 2 + 1 = 10, so no module was left
    // out or visited twice.
    EXPECT_EQ(sum, 10.0);
}

TEST_F(ModulTreeTest, LengthsOfARunOfTheSameClassAreSummed) {
    CFakeSKopf head;
    CFakeSchorn s1, s2, s3;
    CFakeVerb v1, v2;
    s1.m_dEigeneLaenge = 1.0;
    s2.m_dEigeneLaenge = 2.0;
    s3.m_dEigeneLaenge = 4.0;
    v1.m_dEigeneLaenge = 0.5;
    v2.m_dEigeneLaenge = 0.25;
    CModul* root = nullptr;
    for (CModul* m : std::initializer_list<CModul*>{&head, &s1, &s2, &s3, &v1, &v2}) CModul::Append(root, m);
    // A run ends where the class changes: the sections share 1 + 2 + 4 = 7 and the connecting
    // pieces 0.5 + 0.25 = 0.75. Each member receives the full sum, not just the first. The own
    // lengths enter through ResetLaenge, as m_dLaenge starts at 0.
    head.SumLaengenAll();
    EXPECT_EQ(s1.m_dLaenge, 7.0);
    EXPECT_EQ(s2.m_dLaenge, 7.0);
    EXPECT_EQ(s3.m_dLaenge, 7.0);
    EXPECT_EQ(v1.m_dLaenge, 0.75);
    EXPECT_EQ(v2.m_dLaenge, 0.75);
}

TEST_F(ModulTreeTest, JunctionFlagsAndTransitionExchange) {
    SingleOccupancyTree t(log);
    t.s.m_nAbzweigZeta = 1;
    // A value the walk would not write, so that skipping the device can be told from setting it to
    // 0.
    t.n.m_nAbzweigIndex = 9;
    t.head.SetAbzweigIndexAll(0);
    EXPECT_EQ(t.s.m_nAbzweigIndex, 0);
    EXPECT_EQ(t.v.m_nAbzweigIndex, 1) << "the second chain joins at the section with the junction resistance";
    EXPECT_EQ(t.n.m_nAbzweigIndex, 9) << "the secondary-air device is skipped";
    // The index applies to the first module of the second chain and is not passed on to the heat
    // generator behind it.
    EXPECT_EQ(t.w.m_nAbzweigIndex, 0);

    // Every module's inlet settings become its upstream neighbour's outlet settings.
    t.head.m_nEintrittArt = 11;
    t.s.m_nEintrittArt = 12;
    t.n.m_nEintrittArt = 13;
    t.v.m_nEintrittArt = 14;
    int kind = 10;
    double zeta = 0.0, angle = 0.0;
    // Both neighbours of the section have to receive its 12. If the two chains shared one running
    // value, the second one walked would get what the first had left in it, such as the device's
    // 13.
    t.head.ExchangeStateAll(&kind, &zeta, &angle);
    EXPECT_EQ(t.head.m_nAustrittArt, 10);
    EXPECT_EQ(t.s.m_nAustrittArt, 11);
    EXPECT_EQ(t.n.m_nAustrittArt, 12);
    EXPECT_EQ(t.v.m_nAustrittArt, 12) << "the second chain gets the settings of the module it joins";
    EXPECT_EQ(t.w.m_nAustrittArt, 14);
}

// --- Lookups ------------------------------------------------------------------------------

TEST_F(ModulTreeTest, Lookups) {
    SingleOccupancyTree t(log);
    t.s.m_nSubNummer = 1;
    t.v.m_nSubNummer = 2;
    EXPECT_EQ(t.head.GetVorModul(ModulKind::kSchorn, -1, -1), &t.s);
    EXPECT_EQ(t.head.GetVorModul(ModulKind::kSchorn, 2, 1), &t.s);
    // The section carries sub-number 1, so asking for 0 finds nothing although kind and number
    // fit.
    EXPECT_EQ(t.head.GetVorModul(ModulKind::kSchorn, 2, 0), nullptr);
    EXPECT_EQ(t.head.GetVorModul(ModulKind::kVerb, -1, -1), nullptr);
    EXPECT_EQ(t.s.GetZweigModul(ModulKind::kVerb, 4, -1), &t.v);
    EXPECT_EQ(t.head.FindModul(ModulKind::kVerb, 4, 2), &t.v);
    EXPECT_EQ(t.head.FindModul(ModulKind::kWaerme, 5, 0), &t.w);
    EXPECT_EQ(t.head.FindModul(ModulKind::kVerb, 4, 1), nullptr);
    EXPECT_EQ(t.head.FindModul(ModulKind::kNebenLuft, 3, 0), nullptr) << "kind 3 is no lookup kind";

    // The kind comes from the run-time class and not from the links: the junction is recognised
    // although it has been taken out of the tree.
    EXPECT_EQ(GetModulKind(&t.j), ModulKind::kAbzweige);
    EXPECT_EQ(GetModulKind(&t.w), ModulKind::kWaerme);
    EXPECT_EQ(GetModulKind(&t.n), ModulKind::kNebenLuft);
    EXPECT_EQ(GetModulKind(&t.head), ModulKind::kSKopf);
    CWTauscher x;
    CSauger fan;
    CFakeHosenSt trouser;
    EXPECT_EQ(GetModulKind(&x), ModulKind::kWTauscher);
    EXPECT_EQ(GetModulKind(&fan), ModulKind::kSauger);
    EXPECT_EQ(GetModulKind(&trouser), ModulKind::kUnbekannt);
    EXPECT_EQ(GetModulKind(nullptr), ModulKind::kUnbekannt);
}

// Cell 7 is given to two sections and a connecting piece. Only a module of the same class and the
// same cell as one already listed is left out, so v stays in, and so do a and b, whose cell was
// never set. The junction and the trouser piece do not appear in the list at all.
TEST_F(ModulTreeTest, CollectByClassCountsOneOccupancyCellOnce) {
    CFakeSKopf head;
    CFakeSchorn a, b, c, d;
    CAbzweige j;
    CFakeHosenSt trouser;
    CFakeVerb v;
    head.m_pVor = &a;
    a.m_pVor = &b;
    b.m_pVor = &j;
    j.m_pVor = &c;
    j.m_pZweig = &trouser;
    trouser.m_pVor = &d;
    c.m_pVor = &v;
    c.m_nBelegungsId = 7;
    d.m_nBelegungsId = 7;
    v.m_nBelegungsId = 7;
    std::vector<CModul*> list;
    head.CollectByClass(list);
    // Second chain first: d; then c (same class, same cell as d: left out), v (other class), b, a, head.
    EXPECT_EQ(list, (std::vector<CModul*>{&d, &v, &b, &a, &head}));
}

TEST_F(ModulTreeTest, DiameterFromTheConnectionAreas) {
    CFakeSKopf head;
    CFakeSchorn s;
    CAbzweige j;
    CFakeVerb v1, v2;
    CWaerme w1, w2;
    v1.m_dAnschluss = 0.02;
    v2.m_dAnschluss = 0.03;
    // Large enough to swamp the sum if the walk counted modules beyond those directly in front of
    // a heat generator.
    s.m_dAnschluss = 5.0;  // not fed by a heat generator: not counted
    head.m_pVor = &s;
    s.m_pVor = &j;
    j.m_pVor = &v1;
    v1.m_pVor = &w1;
    j.m_pZweig = &v2;
    v2.m_pVor = &w2;
    EXPECT_NEAR(head.SumAnschlussQuerschnitt(), 0.05, 1e-12);
    double d = 0.0;
    head.SchaetzeDurchmesser(&d);
    // The sum is 0.02 + 0.03 = 0.05. A plain circle of that area would have a diameter of about
    // 0.252, so the estimate is deliberately not the bare area formula.
    EXPECT_DOUBLE_EQ(d, 0.226);
}

// --- Pressure walk over a subtree -------------------------------------------------------

TEST_F(ModulTreeTest, SubtreePressureWalkCombinesTheChains) {
    CFakeSchorn s, up;
    CFakeVerb second;
    s.Setup("section", &log, 1);
    up.Setup("upstream", &log, 2);
    second.Setup("second", &log, 3);
    s.m_pVor = &up;
    s.m_pZweig = &second;
    s.m_dPze = 1.0;
    up.m_dPze = 10.0;
    second.m_dPze = 100.0;
    second.m_nOk = 0;
    AbgasZustand in;
    AbgasZustand* r = s.CalcDrueckeTeilbaum(&in, 0);
    EXPECT_EQ(log, (Log{"druck section", "druck upstream", "druck second"}));
    // The second chain alone reports 0, and that is enough for the whole result.
    EXPECT_EQ(r->m_nAllesOk, 0u) << "a failed subtree fails the whole";
    EXPECT_EQ(r->m_dPzeSumme, 111.0) << "the required pressure of the last subtree walked";
    EXPECT_EQ(progress.pumps, 3);

    // A module without pressures ends its subtree with a copy of the state it got.
    CFakeSchorn none;
    none.m_bDrueckeNull = true;
    // If the walk went on past the module without pressures, upstream would add its 10 and the sum
    // would be 52 instead of 42.
    none.m_pVor = &up;
    in.m_dPzeSumme = 42.0;
    AbgasZustand* scratch = none.CalcDrueckeTeilbaum(&in, 0);
    ASSERT_NE(scratch, nullptr);
    EXPECT_EQ(scratch->m_dPzeSumme, 42.0);
    // The copy keeps the caller's input state separate from the result.
    EXPECT_NE(scratch, &in);
}

}  // namespace
}  // namespace kestrel::test
