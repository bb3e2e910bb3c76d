// The combustion-air composite in the project file: a round trip of the
// current layout, records and trees of old layouts written here byte by
// byte, and damaged data that must leave the composite as it was.

#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/luftverbund/LuftVerbund.h"
#include "tests/components/heat/LuftVerbundTestEnv.h"
#include "foundation/app/ProcessValues.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrel::test {
namespace {

// The tree as text: name, then the children in brackets, siblings by comma.
std::string shape(const CLVRaum* node) {
    // Siblings are walked by the loop and children by recursion, so the result is pre-order. A
    // null node gives an empty string, and the comma is added only once s holds something: Flur
    // with child Bad, followed by Küche, becomes "Flur[Bad],Küche".
    std::string s;
    for (; node; node = node->m_pNext.get()) {
        if (!s.empty()) s += ",";
        s += node->m_strName;
        if (node->m_pChild) s += "[" + shape(node->m_pChild.get()) + "]";
    }
    return s;
}

class LuftVerbundArchiv : public HeatTest {
protected:
    void TearDown() override {
        // The file version is process state, and a test may end with an old version still set, as
        // the damaged-data test does with 39. Without this reset the next test would read and
        // write the old layout.
        SetFileVersion(kCurrentFileVersion);
        HeatTest::TearDown();
    }

    // Serialize both stores and loads, depending on the archive, so lv cannot be const. The layout
    // follows the file version in force at the time of the call.
    static std::vector<std::uint8_t> store(CLuftVerbund& lv) {
        auto ar = archive::CArchive::ForStoring("projekt.qv3");
        lv.Serialize(ar);
        return ar.TakeBytes();
    }
    // The version must be set before Serialize, which picks the layout by it. The AtEnd check
    // catches a reader that takes too few bytes without throwing. If Serialize throws, the last
    // line is skipped and TearDown restores the version.
    static void load(CLuftVerbund& lv, std::vector<std::uint8_t> bytes, int version) {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(std::move(bytes), "projekt.qv3");
        lv.Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        SetFileVersion(kCurrentFileVersion);
    }
};

// The tree starts with one occupancy node, yet five occupancy records exist from the start.
// Records and nodes are separate, so a record can be there without its node.
TEST_F(LuftVerbundArchiv, ANewCompositeHoldsProjectOccupancyAndInstallationRoom) {
    CLuftVerbund lv;
    EXPECT_EQ(shape(lv.m_pRoot.get()), "Projekt[Belegung 1[Aufstellraum]]");
    EXPECT_EQ(lv.m_pRoot->m_strNummer, "1.1");
    EXPECT_EQ(lv.m_pRoot->m_pChild->m_strNummer, "1.2");
    EXPECT_EQ(lv.m_pRoot->m_pChild->m_pChild->m_strNummer, "1.3");
    EXPECT_EQ(lv.m_Belegungen.size(), 5u);
}

TEST_F(LuftVerbundArchiv, CurrentLayoutRoundTripsWithDimensionsDuctRemarkAndSwitches) {
    CLuftVerbund lv;
    lv.SetStatus(1);
    lv.m_strBemerkung = "Küche über Flur";
    lv.m_nRegel = 1;
    lv.m_nLeitungUebernehmen = 1;
    LVBelegung& b = lv.m_Belegungen[1];
    b.m_nGruppe = 2;
    b.m_Oeffnung.SetValue(0.5);
    b.m_strBrennstoff = "Holz";
    b.m_dLuftVorhanden = 12.5;
    // The path is project, occupancy 1, installation room. The reference stays valid while rooms
    // are added, because each node is held by its own unique_ptr and is not moved.
    CLVRaum& aufstellraum = *lv.m_pRoot->m_pChild->m_pChild;
    CLVRaum& flur = AddRoom(aufstellraum, "Flur", 30.0);
    flur.m_pRaum = std::make_unique<CRaum>();
    flur.m_pRaum->m_Hoehe.SetValue(2.5);
    AddRoom(flur, "Bad", 12.0);
    // Flur has dimensions but no duct and Küche a duct but no dimensions, so the round trip covers
    // a present and an absent optional part. On the next line m_pChild is Flur and its m_pNext is
    // Küche.
    AddRoom(aufstellraum, "Küche", 40.0).m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
    aufstellraum.m_pChild->m_pNext->m_pVerbLuft->m_Laenge.SetValue(3.5);
    auto zwei = std::make_unique<CLVRaum>(LVKnoten::kBelegung, 2, "Belegung 2");
    zwei->m_pChild = std::make_unique<CLVRaum>(LVKnoten::kAufstellraum, 2, "Aufstellraum");
    lv.m_pRoot->m_pChild->m_pNext = std::move(zwei);

    const std::vector<std::uint8_t> bytes = store(lv);
    CLuftVerbund back;
    load(back, bytes, kCurrentFileVersion);
    EXPECT_EQ(shape(back.m_pRoot.get()), "Projekt[Belegung 1[Aufstellraum[Flur[Bad],Küche]],Belegung 2[Aufstellraum]]");
    EXPECT_EQ(back.GetStatus(), 1);
    EXPECT_EQ(back.m_strBemerkung, "Küche über Flur");
    EXPECT_EQ(back.m_nRegel, 1);
    EXPECT_EQ(back.m_nLeitungUebernehmen, 1);
    EXPECT_EQ(back.m_Belegungen[1].m_nGruppe, 2);
    EXPECT_EQ(back.m_Belegungen[1].m_Oeffnung.GetValue(), 0.5);
    EXPECT_EQ(back.m_Belegungen[1].m_strBrennstoff, "Holz");
    EXPECT_EQ(back.m_Belegungen[1].m_dLuftVorhanden, 12.5);
    const CLVRaum& flurBack = *back.m_pRoot->m_pChild->m_pChild->m_pChild;
    ASSERT_TRUE(flurBack.m_pRaum);
    EXPECT_EQ(flurBack.m_pRaum->m_Hoehe.GetValue(), 2.5);
    EXPECT_EQ(flurBack.m_Volumen.GetValue(), 30.0);
    EXPECT_FALSE(flurBack.m_pVerbLuft);
    ASSERT_TRUE(flurBack.m_pNext->m_pVerbLuft);
    EXPECT_EQ(flurBack.m_pNext->m_pVerbLuft->m_Laenge.GetValue(), 3.5);
    // Storing the loaded composite again must give the same bytes. This also covers stored fields
    // that have no check of their own above.
    EXPECT_EQ(store(back), bytes);

    // A copy is deep: the original's rooms stay when the copy is changed.
    CLuftVerbund copy;
    copy.CopyFrom(lv);
    copy.m_pRoot->m_pChild->m_pChild->m_pChild->m_pRaum.reset();
    EXPECT_TRUE(flur.m_pRaum);
    EXPECT_EQ(store(lv), bytes);
    // The shapes still agree although the copy lost a room's dimensions, because shape looks at
    // names and links only.
    EXPECT_EQ(shape(copy.m_pRoot.get()), shape(lv.m_pRoot.get()));
}

// Writes a composite of an old layout: two occupancies, the first with two
// connected rooms. byNumber writes the nodes out of tree order with old
// numbers; else in pre-order with their paths.
std::vector<std::uint8_t> oldComposite(int v) {
    // The values follow each other without tags, so the order of the writes below is the layout.
    // From version 26 each record and each node has two more values; from 39 a node carries its
    // path instead of its number.
    auto ar = archive::CArchive::ForStoring();
    ar << std::int32_t{1};  // status
    for (int i = 0; i < 5; ++i) {
        CWDouble q, opening, pressure;
        // Each record gets its own output, so a shifted read shows up: record 4 holds 10 + 4 = 14,
        // which the test reads back.
        q.SetValue(10.0 + i);
        q.Serialize(ar), opening.Serialize(ar), pressure.Serialize(ar);
        ar << std::int32_t{0} << std::int32_t{i == 0 ? 1 : 0} << std::int32_t{0};
        ar << 0.0 << 0.0;
        if (v >= 26) ar << std::string("Erdgas") << 0.0;
    }
    struct Node {
        const char* name;
        const char* number;
        const char* path;
        int kind, occupancy;
        double volume;
    };
    // In a path R steps to the first child and L to the next sibling, starting at the project,
    // whose path is empty. "RRRL" goes to Belegung 1, Aufstellraum, Flur and then to Flur's
    // sibling Bad.
    const std::vector<Node> preOrder = {
        {"Projekt", "1.1", "", 0, 0, 0.0},       {"Belegung 1", "1.2", "R", 1, 1, 0.0},
        {"Aufstellraum", "1.3", "RR", 2, 1, 20.0}, {"Flur", "1.4", "RRR", 3, 1, 30.0},
        {"Bad", "1.5", "RRRL", 3, 1, 12.0},      {"Belegung 2", "2.1", "RL", 1, 2, 0.0},
        {"Aufstellraum", "2.2", "RLR", 2, 2, 25.0},
    };
    std::vector<Node> order = preOrder;
    // The order becomes 1.1, 2.1, 1.2, 2.2, 1.3, 1.5, 1.4. Belegung 2 comes before Belegung 1 and
    // Bad before Flur, so a reader that merely appended nodes as they arrive would build the wrong
    // tree.
    if (v < 39) order = {preOrder[0], preOrder[5], preOrder[1], preOrder[6], preOrder[2], preOrder[4], preOrder[3]};
    ar << static_cast<std::int32_t>(order.size());
    for (const Node& n : order) {
        CWShort fireplace, supply, exhaust, door, window;
        CWDouble output, opening, surface, supplyFlow, exhaustFlow, volume, further, credit;
        volume.SetValue(n.volume);
        window.SetValue(1);
        fireplace.Serialize(ar), output.Serialize(ar), opening.Serialize(ar), surface.Serialize(ar);
        supply.Serialize(ar), supplyFlow.Serialize(ar), exhaust.Serialize(ar), exhaustFlow.Serialize(ar);
        volume.Serialize(ar), door.Serialize(ar), window.Serialize(ar), further.Serialize(ar), credit.Serialize(ar);
        ar << std::string(n.name) << std::string(v >= 39 ? n.path : n.number);
        ar << static_cast<std::int32_t>(n.kind) << static_cast<std::int32_t>(n.occupancy);
        if (v >= 26) ar << std::int32_t{0} << std::int32_t{0};
    }
    return ar.TakeBytes();
}

TEST_F(LuftVerbundArchiv, OldLayoutsPlaceTheirNodesByNumberOrByPath) {
    // Version 25 lies just below the added fields of 26, 38 is the last with numbers and 39 the
    // first with paths. The remark and rule set beforehand must be cleared by the load.
    for (const int v : {25, 38, 39}) {
        SCOPED_TRACE(v);
        CLuftVerbund lv;
        lv.m_strBemerkung = "alt";
        lv.m_nRegel = 1;
        load(lv, oldComposite(v), v);
        EXPECT_EQ(shape(lv.m_pRoot.get()), "Projekt[Belegung 1[Aufstellraum[Flur,Bad]],Belegung 2[Aufstellraum]]");
        // Both installation rooms have the same name, so the shape cannot tell them apart. The
        // volume can: 25 belongs to occupancy 2 and 20 to occupancy 1.
        EXPECT_EQ(lv.m_pRoot->m_pChild->m_pNext->m_pChild->m_Volumen.GetValue(), 25.0);
        EXPECT_EQ(lv.m_Belegungen.size(), 5u);
        EXPECT_EQ(lv.m_Belegungen[0].m_nGruppe, 1);
        EXPECT_EQ(lv.m_Belegungen[4].m_Leistung.GetValue(), 14.0);
        EXPECT_EQ(lv.m_Belegungen[0].m_strBrennstoff, v >= 26 ? "Erdgas" : "");
        // Before version 46 no remark, before 91 no switches.
        EXPECT_EQ(lv.m_strBemerkung, "");
        EXPECT_EQ(lv.m_nRegel, 0);
    }
}

TEST_F(LuftVerbundArchiv, DamagedDataThrowsAndChangesNothing) {
    CLuftVerbund source;
    AddRoom(*source.m_pRoot->m_pChild->m_pChild, "Flur", 30.0);
    std::vector<std::uint8_t> bytes = store(source);
    // Only the last three bytes are cut off, so the error comes after most of the data has been
    // read. A reader that filled lv as it went would already have replaced its remark and its room
    // Bad.
    bytes.resize(bytes.size() - 3);

    CLuftVerbund lv;
    lv.m_strBemerkung = "bleibt";
    AddRoom(*lv.m_pRoot->m_pChild->m_pChild, "Bad", 12.0);
    auto ar = archive::CArchive::ForLoading(bytes, "projekt.qv3");
    EXPECT_THROW(lv.Serialize(ar), archive::ArchiveError);
    EXPECT_EQ(lv.m_strBemerkung, "bleibt");
    EXPECT_EQ(shape(lv.m_pRoot.get()), "Projekt[Belegung 1[Aufstellraum[Bad]]]");

    // An occupancy count the file cannot hold.
    SetOccupancyCount(1000000);
    auto many = archive::CArchive::ForLoading(store(source), "projekt.qv3");
    EXPECT_THROW(lv.Serialize(many), archive::ArchiveError);
    // The count is process state outside the composite, so it goes back to 5 before the next part,
    // whose old layout holds exactly five records.
    SetOccupancyCount(5);
    EXPECT_EQ(lv.m_Belegungen.size(), 5u);

    // A path of a version-39 file that leads past the tree.
    std::vector<std::uint8_t> old = oldComposite(39);
    const std::string path = "RRRL";
    // Flur's path "RRR" is followed by its kind and not by an L, so the match is Bad's path.
    // Changing one letter keeps the length, and the rest of the layout still fits.
    auto at = std::search(old.begin(), old.end(), path.begin(), path.end());
    ASSERT_NE(at, old.end());
    at[1] = 'L';  // "RLRL": the sibling of a node that does not exist yet
    SetFileVersion(39);
    auto bad = archive::CArchive::ForLoading(old, "projekt.qv3");
    EXPECT_THROW(lv.Serialize(bad), archive::ArchiveError);
    EXPECT_EQ(shape(lv.m_pRoot.get()), "Projekt[Belegung 1[Aufstellraum[Bad]]]");
}

}  // namespace
}  // namespace kestrel::test
