// The project-file records of the fan, the heat exchanger and the mixing
// unit, read from fixtures written from the record descriptions
// (tests/fixtures/heat/make_fixtures_geraete.py).

#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/sauger/Sauger.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "foundation/app/ProcessValues.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// Checks that a record loads to the expected values under the file version it was written for, and
// that a loaded object stores the same bytes again. Load and Store both go through the object's
// one Serialize, whose layout follows the version set with SetFileVersion, not an argument. Load
// therefore sets the version, reads to the end and puts the current one back, so that a Store
// after it runs under the current version. Older layouts are only read, not written back.
class GeraeteArchiv : public HeatTest {
protected:
    void SetUp() override {
        HeatTest::SetUp();
        // HeatTest clears the limits of CWaerme, CNebenLuft and CZeta but not of this class, so
        // the fixture clears them here and again in TearDown.
        CAbgasAbluft::ForgetLimits();
    }
    void TearDown() override {
        // An exception out of Serialize would skip the reset at the end of Load; this one keeps
        // the old version from reaching the next test.
        SetFileVersion(kCurrentFileVersion);
        CAbgasAbluft::ForgetLimits();
        HeatTest::TearDown();
    }
    template <class T>
    void Load(T& object, const std::string& fixture, int version) {
        SetFileVersion(version);
        auto ar = archive::CArchive::ForLoading(ReadFixture(fixture));
        object.Serialize(ar);
        // Bytes left over mean that a field of this layout was not read, even if the values
        // checked later happen to be right.
        EXPECT_TRUE(ar.AtEnd()) << fixture << ": " << ar.Remaining() << " bytes left";
        SetFileVersion(kCurrentFileVersion);
    }
    template <class T>
    static std::vector<std::uint8_t> Store(T& object) {
        auto ar = archive::CArchive::ForStoring();
        object.Serialize(ar);
        return ar.TakeBytes();
    }
    // Written back byte for byte; every cut of the file throws and leaves
    // the object as it was.
    template <class T>
    void ExpectRoundTripAndCuts(const std::string& fixture) {
        const auto bytes = ReadFixture(fixture);
        T object;
        Load(object, fixture, kCurrentFileVersion);
        EXPECT_EQ(Store(object), bytes) << fixture;
        // The cuts start with the empty file and go up in steps of 7, staying below the full size:
        // a 20-byte record would be cut at 0, 7 and 14.
        for (std::size_t cut = 0; cut < bytes.size(); cut += 7) {
            T target;
            // The stored bytes stand for the object's state, so the comparison covers just what
            // Serialize writes. A new target for each cut keeps one failed load from affecting the
            // next.
            const auto before = Store(target);
            auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
            EXPECT_THROW(target.Serialize(ar), archive::ArchiveError) << fixture << " cut at " << cut;
            EXPECT_EQ(Store(target), before) << fixture << " cut at " << cut;
        }
    }
};

TEST_F(GeraeteArchiv, CurrentRecordsRoundTripAndCutsChangeNothing) {
    ExpectRoundTripAndCuts<CSauger>("sauger-v118.bin");
    ExpectRoundTripAndCuts<CWTauscher>("wtauscher-v118.bin");
    ExpectRoundTripAndCuts<CAbgasAbluft>("abgasabluft-v118.bin");
}

TEST_F(GeraeteArchiv, FanReadsItsOlderLayouts) {
    CSauger current;
    Load(current, "sauger-v118.bin", 118);
    EXPECT_EQ(current.m_Drossel.GetValue(), 1);
    EXPECT_DOUBLE_EQ(current.m_dPD.GetValue(), 30.0);
    EXPECT_DOUBLE_EQ(current.m_dV.GetValue(), 412.5);
    EXPECT_EQ(current.m_dV.GetUnit(), 49152);
    EXPECT_DOUBLE_EQ(current.m_dFoerderdruck.GetValue(), 55.5);
    EXPECT_DOUBLE_EQ(current.m_dOmega.GetValue(), 2.75);
    EXPECT_EQ(current.m_Din18160.GetValue(), 1);
    EXPECT_EQ(current.m_strBild, "rs200.bmp");
    // A new fan has 1 in m_nAus and m_nTypAusListe and 0.7 in m_dZetaH, so the 0, 0 and 0.85
    // expected here must come from the record.
    EXPECT_EQ(current.m_nAus, 0);
    EXPECT_EQ(current.m_nSaugerArt, 3);
    EXPECT_EQ(current.m_nTypAusListe, 0);
    EXPECT_EQ(current.m_nHerstellerAusListe, 1);
    EXPECT_DOUBLE_EQ(current.m_dFlaeche, 0.0314);
    EXPECT_DOUBLE_EQ(current.m_dZetaH, 0.85);
    EXPECT_EQ(current.m_nZuegeZusammen, 1);
    EXPECT_EQ(current.GetStatus(), 1);
    EXPECT_DOUBLE_EQ(current.m_dPVerf, 4.56);
    EXPECT_EQ(current.m_nHnr, 12);

    // Version 72: the number behind the TAB, the name without the character before it.
    CSauger v72;
    Load(v72, "sauger-v72.bin", 72);
    // Number and name come out of one text; the data sheet test in GeraeteTest.cpp sets the same
    // form, "Rauchfix-", a TAB and "7".
    EXPECT_EQ(v72.m_nHnr, 7);
    EXPECT_EQ(v72.m_Hersteller.GetValue(), "Rauchfix");
    EXPECT_DOUBLE_EQ(v72.m_dPVerf, 4.56);

    // Version 24: everything later keeps its construction value; a
    // manufacturer not found (no table here) has number -1.
    CSauger v24;
    Load(v24, "sauger-v24.bin", 24);
    EXPECT_DOUBLE_EQ(v24.m_dOmega.GetValue(), 0.0);
    EXPECT_EQ(v24.m_Din18160.GetValue(), 0);
    // The picture name is already part of this layout, unlike the values around it.
    EXPECT_EQ(v24.m_strBild, "rs200.bmp");
    EXPECT_DOUBLE_EQ(v24.m_dFlaeche, 0.0);
    // 0.7 is what a new fan starts with; the version 118 record gave 0.85.
    EXPECT_DOUBLE_EQ(v24.m_dZetaH, 0.7);
    EXPECT_EQ(v24.m_nZuegeZusammen, 0);
    EXPECT_EQ(v24.GetStatus(), 0);
    EXPECT_EQ(v24.m_nHnr, -1);
    EXPECT_EQ(v24.m_Hersteller.GetValue(), "Rauchfix");
}

TEST_F(GeraeteArchiv, HeatExchangerBefore31HasNoStatusAndFlags) {
    CWTauscher current;
    Load(current, "wtauscher-v118.bin", 118);
    EXPECT_EQ(current.m_Hersteller.GetValue(), "WT-Firma");
    EXPECT_DOUBLE_EQ(current.m_dTaVL.GetValue(), 95.0);
    EXPECT_DOUBLE_EQ(current.m_dPfTL.GetValue(), 8.5);
    EXPECT_EQ(current.m_Austritt.m_Form.GetValue(), 2);
    EXPECT_DOUBLE_EQ(current.m_Austritt.m_dW2.GetValue(), 0.25);
    EXPECT_DOUBLE_EQ(current.m_Zeta.m_OutletZeta.GetValue(), 0.45);
    EXPECT_EQ(current.m_nTeillast, 1);
    // -1 is the index of the last step when there is none, so this fixture holds no step records.
    EXPECT_EQ(current.GetLetzterSchritt(), -1);
    EXPECT_EQ(current.GetStatus(), 1);
    // The two flags differ in the fixture, so reading them in the wrong order would show.
    EXPECT_EQ(current.m_nUeberVL, 1);
    EXPECT_EQ(current.m_nUeberTL, 0);

    CWTauscher old;
    Load(old, "wtauscher-v30.bin", 30);
    EXPECT_DOUBLE_EQ(old.m_dTaVL.GetValue(), 95.0);
    // The current record gave 1 for the status and m_nUeberVL; 0 here, together with the end check
    // in Load, shows that neither was looked for in the file.
    EXPECT_EQ(old.GetStatus(), 0);
    EXPECT_EQ(old.m_nUeberVL, 0);
    EXPECT_EQ(old.m_nUeberTL, 0);
}

TEST_F(GeraeteArchiv, MixingUnitBefore59HasNoResistanceStatus) {
    CAbgasAbluft current;
    Load(current, "abgasabluft-v118.bin", 118);
    EXPECT_EQ(current.m_Typ.GetValue(), "NL-Typ");
    EXPECT_EQ(current.m_nArt, CNebenLuft::kNebenluftvorrichtung);
    // A new mixing unit starts with shape 2, so 0 shows that the shape was read.
    EXPECT_EQ(current.m_Oeffnung.m_Form.GetValue(), 0);
    EXPECT_DOUBLE_EQ(current.m_Oeffnung.m_dD.GetValue(), 0.16);
    EXPECT_DOUBLE_EQ(current.m_dZetaAL.GetValue(), 1.7);
    EXPECT_EQ(current.m_ZetaAL.m_Entries[0].m_Name.GetValue(), "Knick 90");
    EXPECT_EQ(current.m_nZetaStatus, 2);
    EXPECT_DOUBLE_EQ(current.m_dPVorher, 8.25);

    CAbgasAbluft old;
    Load(old, "abgasabluft-v58.bin", 58);
    // The opening is still read in full from the shorter record; only the status falls back, from
    // 2 in the current record to 0.
    EXPECT_DOUBLE_EQ(old.m_Oeffnung.m_dD.GetValue(), 0.16);
    EXPECT_EQ(old.m_nZetaStatus, 0);
}

// Step records travel with the heat exchanger: a calculated one is written
// back byte for byte.
TEST_F(GeraeteArchiv, HeatExchangerStepsRoundTrip) {
    CWTauscher w;
    Load(w, "wtauscher-v118.bin", 118);
    w.SetAufBau(structure.get());
    AbgasZustand in;
    in.m_Satz0.m_dR = 300.0;
    in.m_Satz0.m_dT = 150.0;
    in.m_dMassenstrom = 0.01;
    in.m_dFlaeche = 0.03;
    // Step -1 on an empty list fills step 0, and the next call fills step 1. The second call is
    // the part-load case, which takes the part-load values because the fixture sets m_nTeillast to
    // 1.
    w.Calc(&in, 1, -1, nullptr, 0);
    w.Calc(&in, 2, 1, nullptr, 0);
    ASSERT_EQ(w.GetLetzterSchritt(), 1);
    const auto bytes = Store(w);
    CWTauscher back;
    back.SetAufBau(structure.get());
    auto ar = archive::CArchive::ForLoading(bytes);
    back.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_EQ(back.Schritte().size(), 2u);
    // The count only shows that two steps arrived; comparing the bytes also covers what is in
    // them.
    EXPECT_EQ(Store(back), bytes);
}

}  // namespace
}  // namespace kestrel::test
