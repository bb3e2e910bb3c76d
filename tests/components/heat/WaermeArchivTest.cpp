// The heat generator's project-file record, read from fixtures written from
// the record description (tests/fixtures/heat/make_fixtures.py).

#include "foundation/app/ProcessValues.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kestrel::test {
namespace {

// Reads and writes the heat generator's record through archive::CArchive and compares its fields
// with known values. Two things outside the bytes choose the layout: the file version, which is
// set before every read, and the extension of the file name given to the archive. Fixture bytes go
// through Load or Reload into a new CWaerme, and Store turns a record back into bytes for a
// comparison or a second read. The two parameterised suites build on the same helpers, one for
// older versions and one for step fields patched to impossible values.
class WaermeArchiv : public HeatTest {
protected:
    // The version must be the one the fixture was written with, and the file name must be of the
    // matching kind, since a .spd name selects a shorter record.
    std::unique_ptr<CWaerme> Load(const std::string& fixture, int version,
                                  const std::string& fileName = "ANLAGE.qv1") {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(ReadFixture(fixture), fileName);
        auto w = std::make_unique<CWaerme>(structure.get());
        w->Serialize(ar);
        // Bytes left over mean that the reader missed a field the fixture holds. The check does
        // not end the test, so the field comparisons of the caller still run and show where the
        // reading went astray.
        EXPECT_TRUE(ar.AtEnd()) << fixture << ": " << ar.Remaining() << " bytes left";
        return w;
    }
    // The record is not const because Serialize serves both directions and a save changes it:
    // m_StandardKessel is 0 afterwards.
    static std::vector<std::uint8_t> Store(CWaerme& w, const std::string& fileName = "ANLAGE.qv1") {
        auto ar = archive::CArchive::ForStoring(fileName);
        w.Serialize(ar);
        return ar.TakeBytes();
    }
    // Reads with kCurrentFileVersion, so it fits bytes that Store has just made or a fixture of
    // the current layout, but not the older ones. The file name must be of the same kind as at the
    // save.
    std::unique_ptr<CWaerme> Reload(const std::vector<std::uint8_t>& bytes, const std::string& fileName = "ANLAGE.qv1") {
        SetFileVersion(kCurrentFileVersion);
        auto ar = archive::CArchive::ForLoading(bytes, fileName);
        auto w = std::make_unique<CWaerme>(structure.get());
        w->Serialize(ar);
        EXPECT_TRUE(ar.AtEnd());
        return w;
    }

    // The fields every fixture holds.
    static void ExpectCommonFields(const CWaerme& w) {
        EXPECT_EQ(w.m_Hersteller.GetValue(), "Hersteller-A");
        EXPECT_EQ(w.m_Typ.GetValue(), "Typ-B");
        EXPECT_EQ(w.m_Baujahr.GetValue(), "1999");
        EXPECT_EQ(w.m_Beschreibung.GetValue(), "Brennwert äö");
        EXPECT_DOUBLE_EQ(w.m_dMVL.GetValue(), 0.0123);
        EXPECT_EQ(w.m_dMVL.GetUnit(), 1024);
        EXPECT_DOUBLE_EQ(w.m_dPwVL.GetValue(), 12.5);
        EXPECT_EQ(w.m_dPwVL.GetState(), 1);
        EXPECT_DOUBLE_EQ(w.m_dPwoTL.GetValue(), -6.5);
        EXPECT_EQ(w.m_Brennstoff.GetState(), 2);
        EXPECT_DOUBLE_EQ(w.m_dQnVL.GetValue(), 24.0);
        EXPECT_DOUBLE_EQ(w.m_dO2TL.GetValue(), 6.5);
        EXPECT_DOUBLE_EQ(w.m_dDHW.GetValue(), 0.13);
        EXPECT_DOUBLE_EQ(w.m_dUebergangZeta.GetValue(), 0.33);
        EXPECT_DOUBLE_EQ(w.m_dDHA.GetValue(), 0.2);
        EXPECT_EQ(w.m_Zeta.m_Entries[0].m_Count.GetValue(), 2);
        EXPECT_EQ(w.m_Zeta.m_Entries[0].m_Name.GetValue(), "Knick 90");
        EXPECT_DOUBLE_EQ(w.m_Zeta.m_OutletZeta.GetValue(), 0.45);
        EXPECT_DOUBLE_EQ(w.m_dFeuFlaeche.GetValue(), 0.3172);
        EXPECT_EQ(w.m_StandardKessel.GetValue(), 0) << "cleared by every load";
        EXPECT_EQ(w.m_TeillastErlaubt.GetValue(), 1);
        EXPECT_DOUBLE_EQ(w.m_dWeiterWert.GetValue(), 77.7);
        EXPECT_EQ(w.m_EinstellwertAktiv.GetValue(), 1);
        EXPECT_DOUBLE_EQ(w.m_dQnE.GetValue(), 16.0);
        EXPECT_DOUBLE_EQ(w.m_dPwoE.GetValue(), -9.5);
        EXPECT_DOUBLE_EQ(w.m_dMAktuell.GetValue(), 0.0111);
        EXPECT_EQ(w.m_nVolumenEingabe, 0);
        EXPECT_EQ(w.m_nFeuerungEingabe, 1);
        // -1 is the last-step index of a record without steps, which goes with the empty list of
        // set 0.
        EXPECT_EQ(w.GetLetzterSchritt(), -1);
        EXPECT_TRUE(w.GetSchritte(0).empty());
        EXPECT_EQ(w.GetStatus(), 1);
        // The draught diverter embedded from version 58.
        EXPECT_EQ(w.m_NebenLuft.m_Typ.GetValue(), "NL-Typ");
        EXPECT_DOUBLE_EQ(w.m_NebenLuft.m_dEinstelldruck.GetValue(), 12.5);
        EXPECT_EQ(w.m_NebenLuft.m_Hersteller.GetValue(), "NL-Firma");
        EXPECT_EQ(w.m_NebenLuft.m_nArt, CNebenLuft::kStroemungssicherung);
    }
    // Kept apart from the common fields because .spd files leave this group out; only records read
    // under other names can be checked with it.
    static void ExpectFullFields(const CWaerme& w) {
        EXPECT_EQ(w.m_Art.GetValue(), 2);
        EXPECT_DOUBLE_EQ(w.m_Kennlinie.GetSatz(2).m_dFaktor[5].GetValue(), 205.5);
        EXPECT_EQ(w.m_Kennlinie.GetModusWort(), 0x00010002);
        EXPECT_EQ(w.m_KennlinienEingabe.GetValue(), 1);
        EXPECT_EQ(w.m_RaumNr.GetValue(), 3);
        EXPECT_EQ(w.m_strWeiterText1, "Weiter-1");
    }
};

// One old layout with the expectations that differ between versions; everything else is compared
// with the shared field checks.
struct AltFall {
    const char* fixture;
    int version;
    int row;        // fuel cache row after loading
    int brstnr;     // its fuel number
    int inDatenbank;
};

class WaermeAltesArchiv : public WaermeArchiv, public ::testing::WithParamInterface<AltFall> {};

TEST_P(WaermeAltesArchiv, ReadsTheLayoutOfItsVersion) {
    const AltFall& c = GetParam();
    auto w = Load(c.fixture, c.version);
    EXPECT_EQ(w->m_Brennstoff.GetValue(), c.row);
    EXPECT_EQ(w->GetBrennstoffNummer(), c.brstnr);
    ExpectCommonFields(*w);
    ExpectFullFields(*w);
    EXPECT_EQ(w->m_nInDatenbank, c.inDatenbank);
    // Before version 88: the defaults of the combustion-air fields.
    EXPECT_DOUBLE_EQ(w->m_dLuftVerhaeltnis.GetValue(), 0.9);
    EXPECT_EQ(w->m_LuftAnschluss.GetValue(), 1) << "DHA is above 0: concentric";
    EXPECT_EQ(w->m_nReserviert, 0);
    EXPECT_EQ(w->m_CENR.GetValue(), "");
    // The expected number equals the ring area between the diameters 0.2 (m_dDHA) and 0.132, which
    // is m_dDHW 0.13 plus 0.002: pi/4 * (0.04 - 0.017424) = 0.0177311.
    EXPECT_NEAR(w->m_dLuftFlaeche.GetValue(), 0.0177311, 1e-6) << "recomputed for files before version 118";
    EXPECT_EQ(w->m_nWeiterInt, 0);
}

// The three versions name their fuel in three ways: 67 by code 0, which leads to fuel number 14 in
// row 3; 70 by a code from which 2 is subtracted to get the row; 80 by the fuel number itself,
// looked up in the cache, where 11 stands in row 2.
INSTANTIATE_TEST_SUITE_P(Versionen, WaermeAltesArchiv,
                         ::testing::Values(AltFall{"waerme-v67.bin", 67, 3, 14, 0},  // code 0: fuel number 14
                                           AltFall{"waerme-v70.bin", 70, 1, 6, 0},   // 3 - 2: row 1
                                           AltFall{"waerme-v80.bin", 80, 2, 11, 1}));  // fuel number 11

TEST_F(WaermeArchiv, CurrentLayoutIsWrittenBackByteForByte) {
    auto w = Load("waerme-v118.bin", 118);
    ExpectCommonFields(*w);
    ExpectFullFields(*w);
    EXPECT_EQ(w->m_Brennstoff.GetValue(), 2);
    EXPECT_EQ(w->m_nInDatenbank, 1);
    EXPECT_EQ(w->m_nWeiterInt, 42);
    EXPECT_EQ(w->m_strWeiterText2, "Weiter-2");
    EXPECT_DOUBLE_EQ(w->m_dLuftVerhaeltnis.GetValue(), 1.35);
    EXPECT_EQ(w->m_LuftAnschluss.GetValue(), 2);
    EXPECT_EQ(w->m_CENR.GetValue(), "CE-0085");
    EXPECT_EQ(w->m_nReserviert, 5);
    EXPECT_DOUBLE_EQ(w->m_CalcMassenstrom.m_dDampfmenge.GetValue(), 500.0);
    EXPECT_DOUBLE_EQ(w->m_CalcMassenstrom.m_dVerdampfungswaerme.GetValue(), 520.0);
    EXPECT_EQ(w->m_CalcMassenstrom.m_nModusMassenstrom, 4);
    EXPECT_EQ(w->m_MaxUnterdruckAngabe.GetValue(), 1);
    EXPECT_DOUBLE_EQ(w->m_dMaxUnterdruckVL.GetValue(), -15.5);
    EXPECT_DOUBLE_EQ(w->m_dMaxUnterdruckTL.GetValue(), -7.5);
    EXPECT_DOUBLE_EQ(*w->GetWert107(), 3.25);
    EXPECT_DOUBLE_EQ(w->m_dLuftFlaeche.GetValue(), 0.0188) << "stored, not recomputed";

    // Comparing all bytes also covers fields that no expectation above names, and shows a wrong
    // order or width that reading and writing have in common.
    EXPECT_EQ(Store(*w), ReadFixture("waerme-v118.bin"));
}

TEST_F(WaermeArchiv, SpdFilesLeaveOutKindCurvesRoomAndFurtherTexts) {
    // The extension has to be recognised in any case. If one spelling selected the full layout,
    // the reader would look for fields these bytes do not hold.
    for (const char* name : {"ANLAGE.SPD", "anlage.spd", "Anlage.Spd"}) {
        auto w = Load("waerme-v80-spd.bin", 80, name);
        ExpectCommonFields(*w);
        EXPECT_EQ(w->m_Art.GetValue(), 0) << name;
        EXPECT_EQ(w->m_KennlinienEingabe.GetValue(), 0);
        EXPECT_EQ(w->m_RaumNr.GetValue(), 0);
        EXPECT_EQ(w->m_strWeiterText1, "");
        EXPECT_EQ(w->m_Kennlinie.GetModusWort(), 0);
        EXPECT_EQ(w->m_nInDatenbank, 1);
    }

    // Writing leaves out the same fields.
    auto full = Load("waerme-v118.bin", 118);
    // The source is the full fixture, so the fields to be left out hold values such as m_RaumNr 3
    // and m_nWeiterInt 42. Only then does a 0 after the reload prove that they were not written.
    const std::vector<std::uint8_t> spd = Store(*full, "X.spd");
    EXPECT_LT(spd.size(), Store(*full).size());
    auto back = Reload(spd, "X.SPD");
    EXPECT_EQ(back->m_Art.GetValue(), 0);
    EXPECT_EQ(back->m_RaumNr.GetValue(), 0);
    EXPECT_EQ(back->m_nWeiterInt, 0);
    EXPECT_EQ(back->m_strWeiterText2, "");
    // Fields outside the left-out group must survive, which shows that the reader stays in step
    // with the shorter record.
    EXPECT_DOUBLE_EQ(*back->GetWert107(), 3.25);
    EXPECT_EQ(back->m_CENR.GetValue(), "CE-0085");
}

TEST_F(WaermeArchiv, StepRecordsAndTheStandardBoilerFlag) {
    CWaerme w(structure.get());
    w.m_Brennstoff.SetValue(1);
    w.m_StandardKessel.SetValue(1);
    for (int i = 0; i < 3; ++i) {
        for (int set = 0; set < 2; ++set) {
            auto record = std::make_unique<CRechnen>(structure->GetGrunddaten());
            // Each record gets its own mass flow, so mixed-up sets or steps show: set 1, step 2
            // holds 0.01 * 2 + 1 = 1.02. The density depends on the step alone: 0.9 + 1 = 1.9 for
            // step 1.
            record->m_dMassenstrom = 0.01 * i + set;
            record->m_dRho.SetValue(0.9 + i);
            w.GetSchritte(set).push_back(std::move(record));
        }
    }
    // This is an index, not a count: 2 belongs to three records in each set.
    w.SetLetzterSchritt(2);
    const auto bytes = Store(w);
    EXPECT_EQ(w.m_StandardKessel.GetValue(), 0) << "the save clears the standard-boiler choice";

    auto back = Reload(bytes);
    EXPECT_EQ(back->m_Brennstoff.GetValue(), 1);
    // These three are assertions because the lines below index into the lists.
    ASSERT_EQ(back->GetLetzterSchritt(), 2);
    ASSERT_EQ(back->GetSchritte(0).size(), 3u);
    ASSERT_EQ(back->GetSchritte(1).size(), 3u);
    EXPECT_DOUBLE_EQ(back->GetSchritte(1)[2]->m_dMassenstrom, 1.02);
    EXPECT_DOUBLE_EQ(back->GetSchritte(0)[1]->m_dRho.GetValue(), 1.9);
    // The reloaded records must refer to the base data of the structure that the new CWaerme was
    // given.
    EXPECT_EQ(back->GetSchritte(0)[0]->GetGrunddaten(), structure->GetGrunddaten());
    // The save has already cleared the standard-boiler choice in w and a load clears it too, so
    // both sides hold 0 there.
    EXPECT_TRUE(back->IsEqual(w));
}

TEST_F(WaermeArchiv, AFuelNumberMissingFromTheCacheTakesTheFirstRow) {
    // The fixture names fuel 11, found in row 2. Renumbering that row before the load leaves the
    // lookup without a match, while the number of rows stays the same.
    BrennstoffDaten().rows[2].BRSTNR = 12;  // fuel 11 is no longer loaded
    auto back = Reload(ReadFixture("waerme-v118.bin"));
    EXPECT_EQ(back->m_Brennstoff.GetValue(), 0);
    // The number is kept, so that the calculation can name it.
    EXPECT_EQ(back->m_nFehlenderBrennstoff, 11);
    CWaerme copy;
    copy.CopyFrom(*back);
    EXPECT_EQ(copy.m_nFehlenderBrennstoff, 11);
    // With the number back in its row, a new load finds the fuel, and -1 says that none is
    // missing.
    BrennstoffDaten().rows[2].BRSTNR = 11;
    EXPECT_EQ(Reload(ReadFixture("waerme-v118.bin"))->m_nFehlenderBrennstoff, -1);
}

TEST_F(WaermeArchiv, ADamagedRecordIsAnErrorNotACrash) {
    const auto bytes = ReadFixture("waerme-v118.bin");
    // The cuts run from an empty archive to one that lacks a single byte, so even the very last
    // field has to notice the end of the data.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        SetFileVersion(118);
        auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
        // A new record for each cut keeps what a broken read left behind out of the next one.
        CWaerme w(structure.get());
        EXPECT_THROW(w.Serialize(ar), archive::ArchiveError) << cut;
    }
}


// --- Damaged step and count fields -----------------------------------------------

// Writes v over the four bytes that follow the first place where the bytes of
// the sentinel stand, plus the given distance.
template <class T>
void patchAfter(std::vector<std::uint8_t>& bytes, T sentinel, std::size_t distance, std::int32_t v) {
    std::uint8_t mark[sizeof(T)];
    // The mark is the sentinel as it lies in memory, so the search relies on the archive holding
    // numbers in the same byte order.
    std::memcpy(mark, &sentinel, sizeof(T));
    // The first match counts, so the sentinel must be a value that does not turn up earlier in the
    // record.
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(mark), std::end(mark));
    ASSERT_NE(at, bytes.end());
    const auto offset = static_cast<std::size_t>(at - bytes.begin()) + sizeof(T) + distance;
    // Both checks stand before the first write, so a failure leaves the bytes as they were. An
    // ASSERT ends only this helper; the calling test goes on, already marked as failed.
    ASSERT_LE(offset + 4, bytes.size());
    // The low byte goes first: 32768 becomes 00 80 00 00 and -2 becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

struct StepFall {
    const char* where;  // "WRZ": the heat generator's step index; "NL", "WRZ/NL": the draught diverter's
    std::int32_t last;
    // Used for the draught diverter only; the "WRZ" cases patch just the index and ignore it.
    std::int32_t count;
};

class DamagedStepFields : public WaermeArchiv, public ::testing::WithParamInterface<StepFall> {};

// A good record with a sentinel just before the step index is stored, patched behind that sentinel
// and read again. No offset from the start of the record is needed, so fields added further ahead
// do not disturb the test.
TEST_P(DamagedStepFields, AreArchiveErrors) {
    const StepFall& c = GetParam();
    constexpr std::int32_t kInputMark = 0x0BADF00D;  // the overpressure-input flag, just before the step index
    constexpr double kLengthMark = 4711.0815;        // the diverter's length, just before its step index
    const std::string where = c.where;
    std::vector<std::uint8_t> bytes;
    if (where == "NL") {
        CNebenLuft d;
        d.m_dLaenge = kLengthMark;
        auto ar = archive::CArchive::ForStoring();
        d.Serialize(ar);
        bytes = ar.TakeBytes();
    } else {
        CWaerme w(structure.get());
        w.m_nUeberdruckEingabe = kInputMark;
        w.m_NebenLuft.m_dLaenge = kLengthMark;
        bytes = Store(w);
    }
    if (where == "WRZ") {
        patchAfter(bytes, kInputMark, 0, c.last);
    } else {
        patchAfter(bytes, kLengthMark, 0, c.last);
        // The distance counts from the end of the length: 4 bytes for the step index patched
        // above, then 8 and 4 bytes that stay as they are. The count thus starts 16 bytes behind
        // the sentinel.
        patchAfter(bytes, kLengthMark, 4 + 8 + 4, c.count);
    }
    SetFileVersion(kCurrentFileVersion);
    auto ar = archive::CArchive::ForLoading(bytes);
    if (where == "NL") {
        CNebenLuft d;
        EXPECT_THROW(d.Serialize(ar), archive::ArchiveError);
    } else {
        CWaerme w(structure.get());
        EXPECT_THROW(w.Serialize(ar), archive::ArchiveError);
        // A refused index must not stay in the record, or later code could walk over steps that
        // were never read.
        EXPECT_EQ(w.GetLetzterSchritt(), -1);
    }
}

// -2 is the first value below the -1 for "no steps"; -32769 and 32768 lie just outside a signed
// 16-bit number. The pair 39999 and 40000 agrees with itself, as the count is the index plus one,
// and must be refused all the same. With index 2 there are three steps, so a count of 4 is one too
// many.
INSTANTIATE_TEST_SUITE_P(
    Faelle, DamagedStepFields,
    ::testing::Values(StepFall{"WRZ", -2, 0}, StepFall{"WRZ", -32769, 0}, StepFall{"WRZ", 32768, 0},
                      StepFall{"WRZ", 0x7fffffff, 0}, StepFall{"WRZ", INT32_MIN, 0},
                      // Steps kept without data beyond what a step index holds, steps the file cannot hold,
                      // an index that overflows the count, a count beyond the steps, a negative count.
                      StepFall{"NL", -5, 0}, StepFall{"NL", 39999, 40000}, StepFall{"NL", 30000, 0},
                      StepFall{"NL", 0x7fffffff, 0}, StepFall{"NL", 2, 4}, StepFall{"NL", 0, -1},
                      StepFall{"WRZ/NL", 39999, 40000}, StepFall{"WRZ/NL", 0x7fffffff, 0}));

}  // namespace
}  // namespace kestrel::test
