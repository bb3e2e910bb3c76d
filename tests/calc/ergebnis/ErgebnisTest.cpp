/*
 * Tests the single result record, its statistics record and the list that keeps the results by
 * step. List tests build records from a load case code and an overall flag and then ask for
 * verdicts, indices, merges and removals. The codes are sums: 1 is full load, 2 part load, 8 adds
 * secondary air and 128 the cold set, so 138 is 128 + 8 + 2. The verdict also needs the document,
 * which supplies the calculated flag, the occupancy mode and the secondary-air setting.
 */
#include "calc/ergebnis/Ergebnis.h"
#include "calc/ergebnis/ErgebnisListe.h"

#include "tests/calc/ergebnis/ErgebnisTestEnv.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace kestrel::test {
namespace {

class CErgebnisTest : public ErgebnisTest {
protected:
    void SetUp() override {
        ErgebnisTest::SetUp();
        // While this flag is 0 the list answers false whatever its results say, so the verdict
        // tests need it set first.
        SetCalculatedFlag(1);
    }

    struct Fall {
        int code;
        int overall;
    };
    // Adds the records in the order given, so the position in the braces is both the index and the
    // step. The overall flag is set directly, without any of the single conditions being touched.
    static CErgebnisListe MakeListe(std::initializer_list<Fall> faelle) {
        CErgebnisListe list;
        for (const Fall& f : faelle) {
            auto r = std::make_unique<CErgebnis>();
            r->m_nBetriebsfall = f.code;
            r->m_bGesamt = f.overall;
            list.Add(std::move(r));
        }
        return list;
    }
};

// --- The record ---------------------------------------------------------------

TEST_F(CErgebnisTest, ConstructionPresets) {
    const CErgebnis r;
    EXPECT_EQ(r.m_bGesamt, 1);
    for (int flag : r.m_bBedingung) EXPECT_EQ(flag, 1);
    EXPECT_EQ(r.m_dWert30, 30.0);
    EXPECT_EQ(r.m_dPz, 0.0);
    EXPECT_EQ(r.m_nBetriebsfall, 0);
    EXPECT_EQ(r.m_nPBArt, 0);
    EXPECT_EQ(r.m_strErfuellt[0], "ja");
    EXPECT_EQ(r.m_strErfuellt[1], "ja");
    EXPECT_TRUE(r.m_strErfuellt[2].empty());
    EXPECT_TRUE(r.m_strErfuellt[4].empty());
    EXPECT_EQ(r.m_bStatFlag, 1);
    EXPECT_EQ(r.m_dStatLaenge, 0.0);
    EXPECT_EQ(r.m_nStatRunden, 0);
}

// Builds a record whose twenty doubles run from 1.25 to 20.25 and whose other members differ from
// their presets. A member that a copy or the archive forgets, or swaps with another, then fails
// its comparison.
CErgebnis MakeFilled() {
    CErgebnis r;
    double x = 1.0;
    for (double* d : {&r.m_dPz, &r.m_dPze, &r.m_dPzm, &r.m_dPzem, &r.m_dK, &r.m_dTiob, &r.m_dTirb, &r.m_dTob,
                      &r.m_dPzmin, &r.m_dWmin, &r.m_dWm, &r.m_dWo, &r.m_dHzuDmax, &r.m_dHzuD, &r.m_dTg, &r.m_dPB,
                      &r.m_dTuo, &r.m_dRhoL, &r.m_dPfv2, &r.m_dWert30})
        *d = x++ + 0.25;
    r.m_nPBArt = 2;
    r.m_nBetriebsfall = 137;
    r.m_bGesamt = 0;
    r.m_bBedingung = {1, 0, 1, 1, 1, 1, 0};
    r.m_strErfuellt = {"nein", "ja", "ja", "nein", "ja"};
    r.m_nForm = 2;
    r.m_dAbschnitt = {0.2, 0.3, 0.0, 0.06, 1.0};
    r.m_strBetriebsfall = "VL/Einstellwert (mit Kondensation, NL aktiv)";
    r.m_bStatFlag = 0;
    r.m_dStatLaenge = 0.8;
    r.m_nStatRunden = 17;
    return r;
}

// The last three members are not part of the archive, so withUnstored is true after a copy and
// false after loading.
void ExpectSame(const CErgebnis& a, const CErgebnis& b, bool withUnstored) {
    EXPECT_EQ(a.m_dPz, b.m_dPz);
    EXPECT_EQ(a.m_dPze, b.m_dPze);
    EXPECT_EQ(a.m_dPzm, b.m_dPzm);
    EXPECT_EQ(a.m_dPzem, b.m_dPzem);
    EXPECT_EQ(a.m_dK, b.m_dK);
    EXPECT_EQ(a.m_dTiob, b.m_dTiob);
    EXPECT_EQ(a.m_dTirb, b.m_dTirb);
    EXPECT_EQ(a.m_dTob, b.m_dTob);
    EXPECT_EQ(a.m_dPzmin, b.m_dPzmin);
    EXPECT_EQ(a.m_dWmin, b.m_dWmin);
    EXPECT_EQ(a.m_dWm, b.m_dWm);
    EXPECT_EQ(a.m_dWo, b.m_dWo);
    EXPECT_EQ(a.m_dHzuDmax, b.m_dHzuDmax);
    EXPECT_EQ(a.m_dHzuD, b.m_dHzuD);
    EXPECT_EQ(a.m_dTg, b.m_dTg);
    EXPECT_EQ(a.m_dPB, b.m_dPB);
    EXPECT_EQ(a.m_dTuo, b.m_dTuo);
    EXPECT_EQ(a.m_dRhoL, b.m_dRhoL);
    EXPECT_EQ(a.m_nPBArt, b.m_nPBArt);
    EXPECT_EQ(a.m_dPfv2, b.m_dPfv2);
    EXPECT_EQ(a.m_dWert30, b.m_dWert30);
    EXPECT_EQ(a.m_nBetriebsfall, b.m_nBetriebsfall);
    EXPECT_EQ(a.m_bGesamt, b.m_bGesamt);
    EXPECT_EQ(a.m_bBedingung, b.m_bBedingung);
    EXPECT_EQ(a.m_strBetriebsfall, b.m_strBetriebsfall);
    EXPECT_EQ(a.m_bStatFlag, b.m_bStatFlag);
    EXPECT_EQ(a.m_dStatLaenge, b.m_dStatLaenge);
    EXPECT_EQ(a.m_nStatRunden, b.m_nStatRunden);
    if (withUnstored) {
        EXPECT_EQ(a.m_strErfuellt, b.m_strErfuellt);
        EXPECT_EQ(a.m_nForm, b.m_nForm);
        EXPECT_EQ(a.m_dAbschnitt, b.m_dAbschnitt);
    }
}

TEST_F(CErgebnisTest, CopyTakesLabelVerdictTextsAndStatistics) {
    const CErgebnis source = MakeFilled();
    CErgebnis copy;
    copy.CopyFrom(source);
    ExpectSame(copy, source, true);
}

TEST_F(CErgebnisTest, ResetFlagsSetsAllConditionsFulfilled) {
    CErgebnis r = MakeFilled();
    // Two conditions and the overall flag are 0 in the filled record, so the call has something to
    // restore.
    r.ResetFlags();
    EXPECT_EQ(r.m_bGesamt, 1);
    for (int flag : r.m_bBedingung) EXPECT_EQ(flag, 1);
}

TEST_F(CErgebnisTest, ArchiveRoundTripAtCurrentVersion) {
    CErgebnis source = MakeFilled();
    CErgebnis loaded;
    Load(loaded, Store(source), kCurrentFileVersion);
    ExpectSame(loaded, source, false);
    EXPECT_EQ(loaded.m_strErfuellt[0], "ja") << "verdict texts are not stored";
    EXPECT_EQ(loaded.m_nForm, 0);
}

// The bytes of a record as a file of version v holds them.
std::vector<std::uint8_t> OldRecord(int v, const CErgebnis& r) {
    // Later members are appended behind the older ones, so a newer record begins with the bytes of
    // an older one. Any change to this order would break the reading of existing files.
    auto ar = archive::CArchive::ForStoring();
    ar << r.m_dPz << r.m_dPze << r.m_dK << r.m_dTiob << r.m_dTob << r.m_dPzmin << r.m_dWmin << r.m_dWm
       << r.m_dHzuDmax << r.m_dHzuD << r.m_dTg << r.m_dPB << r.m_nPBArt << r.m_dPfv2 << r.m_dWert30
       << r.m_nBetriebsfall << r.m_strBetriebsfall << r.m_bGesamt;
    if (v >= 2)
        for (std::int32_t flag : r.m_bBedingung) ar << flag;
    if (v >= 5) ar << r.m_dRhoL;
    if (v >= 53) ar << r.m_dTirb;
    if (v >= 77) ar << r.m_dTuo;
    if (v >= 106) ar << r.m_dPzm << r.m_dPzem;
    if (v >= 112) ar << r.m_dWo;
    if (v >= 116) ar << static_cast<std::int32_t>(r.m_bStatFlag) << r.m_dStatLaenge << r.m_nStatRunden;
    return ar.TakeBytes();
}

TEST_F(CErgebnisTest, OldFilesLoadWithoutTheLaterMembers) {
    const CErgebnis source = MakeFilled();
    const CErgebnis fresh;
    // Most of these numbers stand on either side of a version that added members: 52 lacks m_dTirb
    // and 53 has it, 105 lacks m_dPzm and m_dPzem and 106 has them. Members that a file lacks must
    // keep the presets of a new record.
    for (int v : {1, 4, 5, 52, 53, 76, 77, 105, 106, 111, 112, 115, 116, 118}) {
        SCOPED_TRACE(v);
        CErgebnis loaded;
        Load(loaded, OldRecord(v, source), v);
        EXPECT_EQ(loaded.m_dPz, source.m_dPz);
        EXPECT_EQ(loaded.m_dPB, source.m_dPB);
        EXPECT_EQ(loaded.m_nBetriebsfall, source.m_nBetriebsfall);
        EXPECT_EQ(loaded.m_strBetriebsfall, source.m_strBetriebsfall);
        EXPECT_EQ(loaded.m_bBedingung, v >= 2 ? source.m_bBedingung : fresh.m_bBedingung);
        EXPECT_EQ(loaded.m_dRhoL, v >= 5 ? source.m_dRhoL : 0.0);
        EXPECT_EQ(loaded.m_dTirb, v >= 53 ? source.m_dTirb : 0.0);
        EXPECT_EQ(loaded.m_dTuo, v >= 77 ? source.m_dTuo : 0.0);
        EXPECT_EQ(loaded.m_dPzm, v >= 106 ? source.m_dPzm : 0.0);
        EXPECT_EQ(loaded.m_dPzem, v >= 106 ? source.m_dPzem : 0.0);
        EXPECT_EQ(loaded.m_dWo, v >= 112 ? source.m_dWo : 0.0);
        EXPECT_EQ(loaded.m_bStatFlag, v >= 116 ? source.m_bStatFlag : 1);
        EXPECT_EQ(loaded.m_dStatLaenge, v >= 116 ? source.m_dStatLaenge : 0.0);
        EXPECT_EQ(loaded.m_nStatRunden, v >= 116 ? source.m_nStatRunden : 0);
    }
}

TEST_F(CErgebnisTest, TruncatedRecordThrowsAndLeavesTheRecord) {
    std::vector<std::uint8_t> bytes = OldRecord(kCurrentFileVersion, MakeFilled());
    // Three bytes less cut into m_nStatRunden, the last member written, so the failure comes only
    // after the others could be read.
    bytes.resize(bytes.size() - 3);
    CErgebnis r;
    r.m_dPz = -7.0;
    SetFileVersion(kCurrentFileVersion);
    auto ar = archive::CArchive::ForLoading(bytes);
    EXPECT_THROW(r.Serialize(ar), archive::ArchiveError);
    // m_dPz comes first in the bytes and was complete, yet it keeps -7.0. Loading therefore has to
    // gather the whole record before it assigns a member.
    EXPECT_EQ(r.m_dPz, -7.0);
    EXPECT_TRUE(r.m_strBetriebsfall.empty());
}

TEST_F(CErgebnisTest, StatistikRecordArchiveAndCopy) {
    CErgebnisStat s;
    EXPECT_EQ(s.m_bFlag, 0);
    s.m_bFlag = 1;
    s.m_dLaenge = 0.6;
    s.m_nRunden = 12;
    const std::vector<std::uint8_t> bytes = Store(s);
    // The constant has to match what Serialize writes, so a new member in the statistics record
    // must change both.
    EXPECT_EQ(bytes.size(), CErgebnisStat::kArchivGroesse);
    CErgebnisStat loaded;
    Load(loaded, bytes, 20);
    EXPECT_EQ(loaded.m_bFlag, 1);
    EXPECT_EQ(loaded.m_dLaenge, 0.6);
    EXPECT_EQ(loaded.m_nRunden, 12);
    CErgebnisStat copy;
    copy.CopyFrom(loaded);
    EXPECT_EQ(copy.m_nRunden, 12);
}

// --- The head's result array --------------------------------------------------

TEST_F(CErgebnisTest, VerdictOfTheProof) {
    struct Case {
        const char* name;
        std::vector<Fall> faelle;
        bool nebenluft;
        bool expected;
    };
    // The main result must exist and be fulfilled: code 1, or with secondary air code 9, falling
    // back to code 1 where there is no 9. After that, neither the last warm part load nor a cold
    // result of the same air setting may have failed. Results of the other air setting are
    // ignored.
    const std::vector<Case> cases = {
        {"no results", {}, false, false},
        {"full load fulfilled", {{1, 1}}, false, true},
        {"full load failed", {{1, 0}}, false, false},
        {"part load failed", {{1, 1}, {2, 0}}, false, false},
        {"part load fulfilled", {{1, 1}, {2, 1}}, false, true},
        {"the last part load counts", {{1, 1}, {2, 0}, {2, 1}}, false, true},
        {"only part load", {{2, 1}}, false, false},
        {"cold 129 failed", {{1, 1}, {129, 0}}, false, false},
        {"cold 130 failed", {{1, 1}, {2, 1}, {130, 0}}, false, false},
        {"cold 137 ignored without secondary air", {{1, 1}, {137, 0}}, false, true},
        {"code 9 ignored without secondary air", {{1, 1}, {9, 0}}, false, true},
        {"secondary air: main is code 9", {{1, 0}, {9, 1}}, true, true},
        {"secondary air: code 9 failed", {{1, 1}, {9, 0}}, true, false},
        {"secondary air: code 1 without code 9", {{1, 1}}, true, true},
        {"secondary air: cold 137 failed", {{1, 1}, {9, 1}, {137, 0}}, true, false},
        {"secondary air: cold 138 failed", {{1, 1}, {9, 1}, {10, 1}, {138, 0}}, true, false},
        {"secondary air: cold 129 ignored", {{1, 1}, {9, 1}, {129, 0}}, true, true},
        {"secondary air: part load 10 failed", {{9, 1}, {10, 0}}, true, false},
        {"warm part load failed before its cold set", {{1, 1}, {129, 1}, {2, 0}, {130, 1}}, false, false},
        {"secondary air: warm 10 failed before 138", {{9, 1}, {137, 1}, {10, 0}, {138, 1}}, true, false},
    };
    // MakeListe takes an initializer list and the cases hold vectors, so the list is built here by
    // hand.
    for (const Case& c : cases) {
        document.structure.nebenluft = c.nebenluft;
        CErgebnisListe list;
        for (const Fall& f : c.faelle) {
            auto r = std::make_unique<CErgebnis>();
            r->m_nBetriebsfall = f.code;
            r->m_bGesamt = f.overall;
            list.Add(std::move(r));
        }
        // In the sequence 1, 129, 2, 130 the codes 2 and 130 both carry the part-load bit. Looking
        // only at the last of them would find the fulfilled 130, but the failed warm 2 before it
        // must still count.
        EXPECT_EQ(list.IsNachweisErfuellt(), c.expected) << c.name;
    }
}

TEST_F(CErgebnisTest, VerdictFalseWhileNotCalculatedAndStoredInMultipleOccupancy) {
    CErgebnisListe list = MakeListe({{1, 1}});
    SetCalculatedFlag(0);
    EXPECT_FALSE(list.IsNachweisErfuellt());
    SetCalculatedFlag(1);
    EXPECT_TRUE(list.IsNachweisErfuellt());

    // In this mode the single results no longer decide: the same list that was just fulfilled now
    // answers false until a verdict is stored.
    document.occupancyMode = 1;
    EXPECT_FALSE(list.IsNachweisErfuellt()) << "multiple occupancy answers the stored verdict";
    list.SetNachweisMF(1);
    EXPECT_TRUE(list.IsNachweisErfuellt());
    // Without the stored verdict an empty list would be false for lack of a main result.
    CErgebnisListe empty;
    empty.SetNachweisMF(1);
    EXPECT_TRUE(empty.IsNachweisErfuellt());
}

TEST_F(CErgebnisTest, MainIndexAndSearches) {
    // Code 1 stands at index 0 and again at index 2, which shows that the search returns the
    // latest match.
    CErgebnisListe list = MakeListe({{1, 1}, {9, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(list.FindErgebnis(1), 2);
    EXPECT_EQ(list.FindErgebnis(129), -1);
    EXPECT_EQ(list.GetMainErgebnisIndex(false), 2);
    EXPECT_EQ(list.GetMainErgebnisIndex(true), 1);
    // Called without an argument, the main index takes the secondary-air setting from the
    // structure. If there is no structure, it counts as no secondary air, and the answer goes back
    // to code 1.
    document.structure.nebenluft = true;
    EXPECT_EQ(list.GetMainErgebnisIndex(), 1);
    document.withStructure = false;
    EXPECT_EQ(list.GetMainErgebnisIndex(), 2);
    EXPECT_EQ(CErgebnisListe().GetMainErgebnisIndex(), -1);

    list.m_Ergebnisse[2].reset();  // an empty slot is skipped
    EXPECT_EQ(list.FindErgebnis(1), 0);
}

TEST_F(CErgebnisTest, FindTeillastIndex) {
    struct Case {
        std::vector<int> codes;
        // With 0 or 1 the search runs. With 2 or 3, where the bit of value 2 is set, the answer is
        // 99 even if a part load exists.
        int flags;
        int expected;
    };
    // A hit is encoded as 10 * index + 9, so index 1 gives 19 and index 3 gives 39, while 99
    // stands for no part load. The last match wins, and a cold code such as 130 counts too because
    // it contains the part-load bit.
    const std::vector<Case> cases = {
        {{}, 1, 99},
        {{1}, 1, 99},
        {{1, 2}, 1, 19},
        {{1, 2}, 0, 19},
        {{1, 2}, 2, 99},
        {{1, 2}, 3, 99},
        {{2, 1, 9, 10}, 1, 39},
        {{1, 2, 129, 130}, 1, 39},
        {{2, 1, 1}, 1, 9},
    };
    for (const Case& c : cases) {
        CErgebnisListe list;
        for (int code : c.codes) {
            auto r = std::make_unique<CErgebnis>();
            r->m_nBetriebsfall = code;
            list.Add(std::move(r));
        }
        const int value = list.FindTeillastIndex(c.flags);
        EXPECT_EQ(value, c.expected) << c.codes.size() << " results, flags " << c.flags;
        // Decoding must lead back to a record that really is a part load. The value 99 has no
        // index and decodes to -1.
        if (value != 99) {
            const int i = CErgebnisListe::DecodeTeillastIndex(value);
            EXPECT_TRUE(list.GetAt(i)->HatBit(Betriebsfall::kTeillast));
        }
    }
    EXPECT_EQ(CErgebnisListe::DecodeTeillastIndex(99), -1);
}

TEST_F(CErgebnisTest, MergeHandsTheColdSetToTheNearestEarlierWarmCase) {
    // A cold code less 128 gives its warm partner. So 129 at index 3 belongs to code 1 at index 2
    // and not to the one at index 0, and 130 at index 4 belongs to code 2 at index 1.
    CErgebnisListe list = MakeListe({{1, 1}, {2, 1}, {1, 1}, {129, 1}, {130, 1}, {137, 1}});
    CErgebnis& cold1 = *list.GetAt(3);
    cold1.m_dPz = 11.0;
    cold1.m_dPze = 7.0;
    // Only the cold condition is cleared and the overall flag of this record stays 1. The later
    // failure of the verdict therefore has to come through the merged warm result.
    cold1.m_bBedingung[CErgebnis::kBedingungKalt] = 0;
    CErgebnis& cold2 = *list.GetAt(4);
    cold2.m_dPz = 21.0;
    cold2.m_dPze = 17.0;

    list.MergeSet2Results();

    const CErgebnis& warm1 = *list.GetAt(2);
    // The cold m_dPz and m_dPze arrive in m_dPzm and m_dPzem, so the warm record keeps its own two
    // values beside them.
    EXPECT_EQ(warm1.m_dPzm, 11.0);
    EXPECT_EQ(warm1.m_dPzem, 7.0);
    EXPECT_EQ(warm1.m_bBedingung[CErgebnis::kBedingungKalt], 0);
    // A failed cold condition also takes the overall flag of the warm case down, whereas the
    // second pair, with its condition fulfilled, leaves it at 1.
    EXPECT_EQ(warm1.m_bGesamt, 0);
    const CErgebnis& first = *list.GetAt(0);
    EXPECT_EQ(first.m_dPzm, 0.0) << "only the nearest earlier case";
    EXPECT_EQ(first.m_bGesamt, 1);
    const CErgebnis& warm2 = *list.GetAt(1);
    EXPECT_EQ(warm2.m_dPzm, 21.0);
    EXPECT_EQ(warm2.m_dPzem, 17.0);
    EXPECT_EQ(warm2.m_bGesamt, 1);
    // Code 137 has no earlier code 9: nothing happens.
    EXPECT_FALSE(list.IsNachweisErfuellt()) << "the failed cold case now fails the main result";
}

TEST_F(CErgebnisTest, SetPzToPze) {
    CErgebnisListe list = MakeListe({{1, 1}, {2, 1}});
    list.GetAt(0)->m_dPze = 4.5;
    list.GetAt(1)->m_dPze = 3.5;
    list.SetPzToPze();
    EXPECT_EQ(list.GetAt(0)->m_dPz, 4.5);
    EXPECT_EQ(list.GetAt(1)->m_dPz, 3.5);
}

TEST_F(CErgebnisTest, StoreStatistikInSingleOccupancy) {
    CErgebnisListe list = MakeListe({{1, 1}, {2, 1}});
    // Rounds add up over the calls, 5 + 3 = 8, while flag and length are replaced by those of the
    // last call.
    list.StoreStatistik(1, false, 5, 0.4);
    list.StoreStatistik(1, true, 3, 0.8);
    const CErgebnis& r = *list.GetAt(1);
    EXPECT_EQ(r.m_bStatFlag, 1);
    EXPECT_EQ(r.m_dStatLaenge, 0.8);
    EXPECT_EQ(r.m_nStatRunden, 8);
    // The list has two records, so index 2 is the first one past the end. It is refused and no
    // record is added for it.
    EXPECT_THROW(list.StoreStatistik(2, true, 1, 0.3), std::invalid_argument);
    EXPECT_THROW(list.StoreStatistik(-1, true, 1, 0.3), std::invalid_argument);
}

TEST_F(CErgebnisTest, StoreStatistikInMultipleOccupancyAppendsOneRecord) {
    CErgebnisListe list;
    // Creating these results is what sends the statistics into their own vector. The list has no
    // single results here, so index 0 would otherwise be refused.
    list.CreateErgebnisMF();
    list.StoreStatistik(0, true, 4, 0.3);
    list.StoreStatistik(1, false, 2, 0.6);
    // Index 0 exists already, so nothing is appended: the rounds become 4 + 6 = 10, and flag and
    // length are overwritten.
    list.StoreStatistik(0, false, 6, 1.2);
    const auto& stats = list.GetErgebnisMF()->m_Statistik;
    ASSERT_EQ(stats.size(), 2u);
    EXPECT_EQ(stats[0]->m_bFlag, 0);
    EXPECT_EQ(stats[0]->m_dLaenge, 1.2);
    EXPECT_EQ(stats[0]->m_nRunden, 10);
    EXPECT_EQ(stats[1]->m_nRunden, 2);
    // A call appends at most one record. With two present, index 2 would have worked, but index 3
    // is still out of range after the vector has grown to three.
    EXPECT_THROW(list.StoreStatistik(3, true, 1, 0.3), std::invalid_argument);
    EXPECT_EQ(stats.size(), 3u) << "one record was appended before the index failed";
}

TEST_F(CErgebnisTest, RemovingSteps) {
    CErgebnisListe list = MakeListe({{1, 1}, {2, 1}, {129, 1}});
    ASSERT_EQ(list.GetLastStep(), 2);
    // A step beyond the last one is ignored without an exception, unlike GetAt with an index
    // outside the list.
    list.RemoveStep(5);
    EXPECT_EQ(list.GetSize(), 3);
    list.RemoveStep(0);  // the later steps move down
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetLastStep(), 1);
    EXPECT_EQ(list.GetAt(0)->m_nBetriebsfall, 2);
    EXPECT_EQ(list.GetAt(1)->m_nBetriebsfall, 129);
    list.RemoveStep(1);  // the last step itself
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->m_nBetriebsfall, 2);
    list.RemoveLastStep();
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetLastStep(), -1);
    // Removing from an empty list is allowed and leaves the last step at -1, so it does not count
    // down further.
    list.RemoveLastStep();
    EXPECT_EQ(list.GetLastStep(), -1);
    EXPECT_THROW(list.GetAt(0), std::invalid_argument);
}

TEST_F(CErgebnisTest, StepBookkeepingOfTheHead) {
    CErgebnisListe list = MakeListe({{1, 1}, {2, 1}});
    // Step -1 starts over: both existing records go and a new one with code 0 takes index 0.
    // References to the earlier records must not be used after this call.
    CErgebnis& first = list.ErgebnisFuerSchritt(-1);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetLastStep(), 0);
    EXPECT_EQ(first.m_nBetriebsfall, 0);
    first.m_nBetriebsfall = 1;
    EXPECT_EQ(&list.ErgebnisFuerSchritt(0), &first) << "the same step reuses its record";
    CErgebnis& second = list.ErgebnisFuerSchritt(1);
    EXPECT_NE(&second, &first);
    EXPECT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.GetLastStep(), 1);
    list.ErgebnisFuerSchritt(3);  // a skipped step leaves an empty slot
    EXPECT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list.GetAt(2), nullptr);
    // Slot 2 holds a null pointer, so code that walks the list by index has to test each entry.
    // The new record at index 3 still has the preset code 0 and is found.
    EXPECT_EQ(list.FindErgebnis(0), 3);
}

TEST_F(CErgebnisTest, CopyOfTheListIsDeep) {
    CErgebnisListe source = MakeListe({{1, 1}, {2, 0}});
    source.GetAt(0)->m_strBetriebsfall = "VL/Einstellwert ()";
    source.CreateErgebnisMF().m_dPZO = 12.0;
    CErgebnisListe copy(source);
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_NE(copy.GetAt(0), source.GetAt(0));
    EXPECT_EQ(copy.GetAt(0)->m_strBetriebsfall, "VL/Einstellwert ()");
    // The last step is copied along with the records, so the copy can go on from the same step as
    // its source.
    EXPECT_EQ(copy.GetLastStep(), 1);
    ASSERT_NE(copy.GetErgebnisMF(), nullptr);
    EXPECT_EQ(copy.GetErgebnisMF()->m_dPZO, 12.0);
    // Changing the source afterwards must not reach the copy, which shows that the records
    // themselves were duplicated and not just the pointers.
    source.GetAt(0)->m_dPz = 99.0;
    EXPECT_EQ(copy.GetAt(0)->m_dPz, 0.0);

    CErgebnisListe withOwn;
    withOwn.CreateErgebnisMF().m_dPZO = 3.0;
    // The single results are taken from the source, but a target that already has
    // multiple-occupancy results does not lose them. A caller that needs an exact copy must start
    // from a list without such results.
    withOwn.CopyFrom(MakeListe({{1, 1}}));
    ASSERT_NE(withOwn.GetErgebnisMF(), nullptr) << "a source without multiple-occupancy results keeps the target's";
    EXPECT_EQ(withOwn.GetErgebnisMF()->m_dPZO, 3.0);
}

}  // namespace
}  // namespace kestrel::test
