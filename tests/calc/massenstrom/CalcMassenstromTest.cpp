/*
 * Checks the steam boiler calculation of CCalcMassenstrom: item attributes, steam table lookup,
 * fuel and air quantities, volume flows, comparison, copying and storing. A test sets input items
 * and calls Berechne, which looks up both temperatures, derives the quantities and rounds most
 * results for display; the Lookup methods called alone give the unrounded values. Where an input
 * cannot be used, the dependent results keep what they held, so several tests plant earlier values
 * and look for them afterwards. The tests share the numbered item list of the fixture.
 */
#include "calc/massenstrom/CalcMassenstrom.h"

#include "foundation/app/ProcessValues.h"
#include "platform/archive/Archive.h"
#include "tests/foundation/FoundationTestEnv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

using M = CCalcMassenstrom;

class CalcMassenstromTest : public FoundationTest {
protected:
    // The file check is an EXPECT because gtest's ASSERT macros return without a value and cannot
    // be used in a function that returns one. If the file cannot be opened, the result is empty
    // and the caller's own checks fail next.
    static std::vector<std::uint8_t> ReadFixture(const std::string& name) {
        const auto file = std::filesystem::path(KESTREL_FIXTURES) / "calc" / "massenstrom" / name;
        std::ifstream in(file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The object cannot be const: the same Serialize loads or stores, depending on the direction
    // of the archive.
    static std::vector<std::uint8_t> Store(M& m) {
        auto ar = archive::CArchive::ForStoring();
        m.Serialize(ar);
        return ar.TakeBytes();
    }
    // The members in the order of the list (0 .. 20).
    static std::vector<CWDouble*> Items(M& m) {
        // Items 0 to 7 are the inputs, 8 to 20 the results. The attribute tables, the comparison
        // limit at item 13 and the numbered values in the archive fixture rely on these positions,
        // so a member moved here breaks several tests. The pointers hold only as long as m lives.
        return {&m.m_dDampfmenge,       &m.m_dWirkungsgrad,       &m.m_dTAbgasKessel,
                &m.m_dTDampf,           &m.m_dTSpeisewasser,      &m.m_dLuftmenge,
                &m.m_dLuftueberschuss,  &m.m_dHeizwert,           &m.m_dNennleistung,
                &m.m_dBrennstoffmenge,  &m.m_dDruckDampf,         &m.m_dDruckSpeisewasser,
                &m.m_dHDampf,           &m.m_dHSpeisewasser,      &m.m_dNormvolumenstrom,
                &m.m_dBetriebsvolumenstrom, &m.m_dFeuerungsleistung, &m.m_dVSpeisewasser,
                &m.m_dVDampf,           &m.m_dRhoDampf,           &m.m_dVerdampfungswaerme};
    }
};

// Expected attributes of one input, with index being its position in the item list.
struct InputAttributes {
    int index;
    unsigned short controlId;
    unsigned short rangeTextId;
    double minimum;
    double maximum;
    const char* message;  // the range line of a value below the minimum
};

TEST_F(CalcMassenstromTest, ItemsHaveTheirAttributes) {
    M m;
    EXPECT_EQ(m.GetClassKey(), "CALCMSTROM");
    EXPECT_EQ(m.GetStatus(), 0);
    // The excess air is the one input checked for a preset value; the volume flow tests count on
    // this 1.2 without setting it.
    EXPECT_EQ(m.m_dLuftueberschuss.GetValue(), 1.2);
    const auto items = Items(m);
    const InputAttributes inputs[] = {
        {0, 1749, 10895, 1, 25000, "Dampfmenge von 1.0 bis 25000.0 \r\n"},
        {1, 1219, 10896, 50, 100, "Wirkungsgrad von 50.0 bis 100.0 \r\n"},
        {2, 1220, 10897, 20, 999, "Abgastemperatur von 20.0 bis 999.0 \r\n"},
        {3, 1221, 10898, 60, 310, "Dampftemperatur von 60.0 bis 310.0 \r\n"},
        {4, 1222, 10899, 60, 310, "Speisewassertemperatur von 60.0 bis 310.0 \r\n"},
        {5, 1224, 10900, 1, 100, "Luftmenge von 1.0 bis 100.0 \r\n"},
        {6, 1225, 10901, 1, 2, "Luftüberschuss von 1.0 bis 2.0 \r\n"},
        {7, 1231, 10902, 1, 100, "Heizwert (Hu) von 1.0 bis 100.0 \r\n"},
    };
    for (const InputAttributes& a : inputs) {
        SCOPED_TRACE(a.index);
        CWDouble& item = *items[static_cast<std::size_t>(a.index)];
        EXPECT_EQ(item.GetID(), a.controlId);
        EXPECT_EQ(item.GetRangeTextID(), a.rangeTextId);
        EXPECT_EQ(item.GetMin(), a.minimum);
        EXPECT_EQ(item.GetMax(), a.maximum);
        EXPECT_EQ(item.GetValueKind(), WerteKind::kUnsignedDecimal);
        EXPECT_EQ(item.GetCapabilities(), WerteCaps::kHelp);
        EXPECT_EQ(item.GetHintID(), 40);
        EXPECT_EQ(item.GetState(), kStateUser);
        EXPECT_EQ(item.GetUnit(), 0);
        // The smallest minimum in the table is 1, so 0.5 is too low for each input and brings out
        // its range line.
        item.SetValue(0.5);
        EXPECT_EQ(item.Check(nullptr, nullptr), a.message);
    }
    const unsigned short resultIds[] = {1232, 1226, 1227, 1228, 1229, 1230, 1234,
                                        1233, 1223, 1235, 1236, 1237, 1238};
    // The results begin at item 8, hence the shift by 8 into the 13 IDs.
    for (std::size_t i = 8; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->GetID(), resultIds[i - 8]);
        EXPECT_EQ(items[i]->GetValueKind(), WerteKind::kAny);
        EXPECT_EQ(items[i]->GetRangeTextID(), 0);
        EXPECT_EQ(items[i]->GetMin(), 0.0);
        EXPECT_EQ(items[i]->GetMax(), 0.0);
        EXPECT_EQ(items[i]->GetValue(), 0.0);
    }
    // The validation reports nothing, whatever the values.
    std::string message;
    std::vector<int> ids;
    // The inputs still hold the 0.5 from the loop above, so this runs with values below their
    // minimum and must stay silent all the same.
    EXPECT_FALSE(m.Validate(&message, &ids));
    EXPECT_TRUE(message.empty());
    EXPECT_TRUE(ids.empty());
}

TEST_F(CalcMassenstromTest, EveryRowOfTheSteamTableIsFoundExactly) {
    const auto table = DampfTafel();
    ASSERT_EQ(table.size(), 30u);
    EXPECT_EQ(table.front().t, 60.0);
    EXPECT_EQ(table.back().t, 310.0);
    // Both temperatures are set to the row's own value, and the comparison is exact: a hit on a
    // row must return its numbers without any error from interpolation. That includes the last
    // row, which has no successor to interpolate towards.
    for (const DampfTafelZeile& row : table) {
        SCOPED_TRACE(row.t);
        M m;
        m.m_dTDampf.SetValue(row.t);
        m.m_dTSpeisewasser.SetValue(row.t);
        ASSERT_TRUE(m.LookupDampf());
        ASSERT_TRUE(m.LookupSpeisewasser());
        EXPECT_EQ(m.m_dHDampf.GetValue(), row.hDampf);
        // The table holds absolute pressure and the item gauge pressure. The test subtracts 1.0 in
        // the same way, so that even the floating point error agrees.
        EXPECT_EQ(m.m_dDruckDampf.GetValue(), row.p - 1.0);
        EXPECT_EQ(m.m_dVDampf.GetValue(), row.vDampf);
        EXPECT_EQ(m.m_dRhoDampf.GetValue(), row.rho);
        EXPECT_EQ(m.m_dVerdampfungswaerme.GetValue(), row.r);
        EXPECT_EQ(m.m_dHSpeisewasser.GetValue(), row.hWasser);
        EXPECT_EQ(m.m_dDruckSpeisewasser.GetValue(), row.p - 1.0);
        EXPECT_EQ(m.m_dVSpeisewasser.GetValue(), row.vWasser);
    }
}

TEST_F(CalcMassenstromTest, SteamAtHundredDegreesGivesTheRow) {
    M m;
    m.m_dTDampf.SetValue(100.0);
    m.Berechne();
    EXPECT_EQ(m.m_dHDampf.GetValue(), 2676.0);
    EXPECT_EQ(m.m_dDruckDampf.GetValue(), 1.0133 - 1.0);  // the gauge pressure, not rounded
    EXPECT_NEAR(m.m_dDruckDampf.GetValue(), 0.0133, 1e-12);
    EXPECT_EQ(m.m_dVDampf.GetValue(), 1.673);
    EXPECT_EQ(m.m_dRhoDampf.GetValue(), 0.5977);
    EXPECT_EQ(m.m_dVerdampfungswaerme.GetValue(), 2256.9);
}

TEST_F(CalcMassenstromTest, SteamAtHundredAndTwoDegreesIsInterpolatedAndRoundedForDisplay) {
    M m;
    m.m_dTDampf.SetValue(102.0);
    // Called alone first, since Berechne would round the values. The interpolation is linear: from
    // 2676.0 at 100 degrees the enthalpy rises by 1.53 per degree, which makes 2679.06 at 102.
    ASSERT_TRUE(m.LookupDampf());
    EXPECT_NEAR(m.m_dHDampf.GetValue(), 2679.06, 1e-9);
    EXPECT_NEAR(m.m_dVerdampfungswaerme.GetValue(), 2251.52, 1e-9);
    EXPECT_NEAR(m.m_dVDampf.GetValue(), 1.5804, 1e-12);
    EXPECT_NEAR(m.m_dRhoDampf.GetValue(), 0.64346, 1e-12);

    m.Berechne();
    // Berechne rounds enthalpy and heat of evaporation to one decimal, volume and density to four:
    // 2679.06 becomes 2679.1 and 0.64346 becomes 0.6435.
    EXPECT_DOUBLE_EQ(m.m_dHDampf.GetValue(), 2679.1);
    EXPECT_DOUBLE_EQ(m.m_dVerdampfungswaerme.GetValue(), 2251.5);
    EXPECT_DOUBLE_EQ(m.m_dVDampf.GetValue(), 1.5804);
    EXPECT_DOUBLE_EQ(m.m_dRhoDampf.GetValue(), 0.6435);
    EXPECT_NEAR(m.m_dDruckDampf.GetValue(), 0.09718, 1e-12);  // pressures stay unrounded
}

TEST_F(CalcMassenstromTest, FeedWaterIsInterpolatedTheSameWay) {
    M m;
    m.m_dTSpeisewasser.SetValue(105.0);
    m.Berechne();
    EXPECT_DOUBLE_EQ(m.m_dHSpeisewasser.GetValue(), 440.2);   // 440.19
    EXPECT_DOUBLE_EQ(m.m_dVSpeisewasser.GetValue(), 1.0478);  // 1.0478
    // The same slope as on the steam side: 0.0133 at 100 degrees plus 5 times 0.04194 is 0.223.
    EXPECT_NEAR(m.m_dDruckSpeisewasser.GetValue(), 0.223, 1e-12);
}

// The upper input limit is the last row of the table: it must be computed,
// not leave the values of an earlier input.
TEST_F(CalcMassenstromTest, TheUpperLimitOfThreeHundredTenDegreesIsComputed) {
    M m;
    // A first run at 300 leaves valid but different results behind, so that a skipped lookup at
    // 310 would show as 2751.0 instead of 2730.0.
    m.m_dTDampf.SetValue(300.0);
    m.m_dTSpeisewasser.SetValue(300.0);
    m.Berechne();
    ASSERT_EQ(m.m_dHDampf.GetValue(), 2751.0);

    m.m_dTDampf.SetValue(310.0);
    m.m_dTSpeisewasser.SetValue(310.0);
    // Only the steam temperature is reported as changed, yet the feed water values below must be
    // new as well: one change runs the whole calculation.
    EXPECT_TRUE(m.OnValueChanged(m.m_dTDampf));
    EXPECT_EQ(m.m_dHDampf.GetValue(), 2730.0);
    EXPECT_DOUBLE_EQ(m.m_dDruckDampf.GetValue(), 97.7);
    EXPECT_EQ(m.m_dVDampf.GetValue(), 0.0183);
    EXPECT_EQ(m.m_dRhoDampf.GetValue(), 54.54);
    EXPECT_EQ(m.m_dVerdampfungswaerme.GetValue(), 1327.6);
    EXPECT_EQ(m.m_dHSpeisewasser.GetValue(), 1402.4);
    EXPECT_DOUBLE_EQ(m.m_dDruckSpeisewasser.GetValue(), 97.7);
    EXPECT_EQ(m.m_dVSpeisewasser.GetValue(), 1.448);
}

TEST_F(CalcMassenstromTest, TemperaturesOutsideTheTableLeaveTheirSide) {
    // Values just outside both ends, far outside, and NaN. NaN compares false with either bound,
    // so a check that only rejects t < 60 or t > 310 would let it through.
    for (double t : {59.99, 0.0, -20.0, 310.01, 320.0, std::nan("")}) {
        SCOPED_TRACE(t);
        M m;
        m.m_dTDampf.SetValue(200.0);
        m.m_dTSpeisewasser.SetValue(80.0);
        m.Berechne();
        // Taken after Berechne, so the kept values are already rounded and rounding them again in
        // the next run does not alter them.
        const M before = m;
        m.m_dTDampf.SetValue(t);
        // The return value tells the caller that nothing was found; the results are then left as
        // they were, not cleared.
        EXPECT_FALSE(m.LookupDampf());
        m.Berechne();
        EXPECT_EQ(m.m_dHDampf.GetValue(), before.m_dHDampf.GetValue());
        EXPECT_EQ(m.m_dDruckDampf.GetValue(), before.m_dDruckDampf.GetValue());
        EXPECT_EQ(m.m_dVDampf.GetValue(), before.m_dVDampf.GetValue());
        EXPECT_EQ(m.m_dRhoDampf.GetValue(), before.m_dRhoDampf.GetValue());
        EXPECT_EQ(m.m_dVerdampfungswaerme.GetValue(), before.m_dVerdampfungswaerme.GetValue());
        EXPECT_EQ(m.m_dHSpeisewasser.GetValue(), 334.9);  // the other side is still computed
    }
}

TEST_F(CalcMassenstromTest, FuelQuantityHeatOutputsAndVolumeFlows) {
    M m;
    // Temperatures outside the table keep the enthalpies set here: h'' - h' = 2000.
    m.m_dHDampf.SetValue(2500.0);
    m.m_dHSpeisewasser.SetValue(500.0);
    m.m_dDampfmenge.SetValue(1000.0);
    m.m_dHeizwert.SetValue(10.0);
    m.m_dWirkungsgrad.SetValue(90.0);
    m.m_dLuftmenge.SetValue(11.5);
    m.m_dTAbgasKessel.SetValue(180.0);
    m.Berechne();

    // Worked through: 2000 * 1000 / 3600 = 555.6 is the useful output. Divided by the efficiency
    // of 0.9 it is the firing output of 617.3, and that divided by the heating value of 10 is the
    // fuel quantity of 61.728.
    const double b = 2000.0 * 1000.0 * 100.0 / (10.0 * 3600.0) / 90.0;  // 61.728...
    EXPECT_DOUBLE_EQ(m.m_dBrennstoffmenge.GetValue(), 61.7);
    EXPECT_DOUBLE_EQ(m.m_dNennleistung.GetValue(), 555.6);      // D (h'' - h') / 3600
    EXPECT_DOUBLE_EQ(m.m_dFeuerungsleistung.GetValue(), 617.3);
    EXPECT_EQ(m.m_dLuftmenge.GetValue(), 11.5);  // given: not replaced
    // The 1.2 is the preset excess air. 1.2 * 11.5 * 61.728 gives 851.9, whereas the displayed
    // 61.7 would give 851.5, so rounding has to come after the volume flows are computed.
    const double vn = 1.2 * 11.5 * b;           // from the unrounded fuel quantity
    EXPECT_DOUBLE_EQ(m.m_dNormvolumenstrom.GetValue(), std::round(vn * 10.0) / 10.0);
    // The norm volume is scaled from 273.15 K to the flue gas temperature: the factor is 453.15 /
    // 273.15, about 1.659, which gives roughly 1413.2.
    EXPECT_DOUBLE_EQ(m.m_dBetriebsvolumenstrom.GetValue(),
                     std::round(vn * (180.0 + 273.15) / 273.15 * 10.0) / 10.0);
    EXPECT_EQ(m.m_dHDampf.GetValue(), 2500.0);
}

TEST_F(CalcMassenstromTest, MissingAirQuantityComesFromTheHeatingValue) {
    M m;
    m.m_dHeizwert.SetValue(10.37);
    m.Berechne();
    EXPECT_DOUBLE_EQ(m.m_dLuftmenge.GetValue(), 9.71);  // 10.37 * 0.936 = 9.70632
    // Computed afresh, the air quantity would now be 40 * 0.936 = 37.44. The 9.71 of the first run
    // stands in the input item, though, and counts as given from then on.
    m.m_dHeizwert.SetValue(40.0);
    m.Berechne();
    EXPECT_DOUBLE_EQ(m.m_dLuftmenge.GetValue(), 9.71);  // once set it stays
    m.m_dLuftmenge.SetValue(3.14159);
    m.Berechne();
    EXPECT_DOUBLE_EQ(m.m_dLuftmenge.GetValue(), 3.14);  // shown to 1/100
}

TEST_F(CalcMassenstromTest, WithoutEfficiencyOrHeatingValueTheFuelQuantityStays) {
    struct Case {
        double eta;
        double hu;
    };
    // The two divisors of the fuel formula, each at zero, and a negative efficiency, which would
    // give a negative quantity.
    for (const Case c : {Case{0.0, 10.0}, Case{-5.0, 10.0}, Case{90.0, 0.0}}) {
        SCOPED_TRACE(testing::Message() << "eta " << c.eta << " Hu " << c.hu);
        M m;
        m.m_dBrennstoffmenge.SetValue(12.34);
        // Planted results. With the steam data below, the output would come to 2700 * 500 / 3600 =
        // 375 if it were computed, so finding 100 proves that the step was skipped.
        m.m_dNennleistung.SetValue(100.0);
        m.m_dFeuerungsleistung.SetValue(110.0);
        m.m_dWirkungsgrad.SetValue(c.eta);
        m.m_dHeizwert.SetValue(c.hu);
        m.m_dHDampf.SetValue(2700.0);
        m.m_dDampfmenge.SetValue(500.0);
        m.m_dLuftmenge.SetValue(10.0);
        m.Berechne();
        EXPECT_DOUBLE_EQ(m.m_dBrennstoffmenge.GetValue(), 12.3);  // kept, rounded for display
        EXPECT_EQ(m.m_dNennleistung.GetValue(), 100.0);
        EXPECT_EQ(m.m_dFeuerungsleistung.GetValue(), 110.0);
        EXPECT_TRUE(std::isfinite(m.m_dNormvolumenstrom.GetValue()));
        // The volume flow is still computed, from the kept fuel quantity before rounding: 1.2 * 10
        // * 12.34 = 148.08 gives 148.1, while 12.3 would give 147.6.
        EXPECT_DOUBLE_EQ(m.m_dNormvolumenstrom.GetValue(), std::round(1.2 * 10.0 * 12.34 * 10.0) / 10.0);
    }
}

TEST_F(CalcMassenstromTest, CopyAndEquality) {
    M a;
    const auto ai = Items(a);
    // A different number in each item, so that two members swapped in CopyFrom are noticed.
    for (std::size_t i = 0; i < ai.size(); ++i) ai[i]->SetValue(100.0 + static_cast<double>(i));
    a.m_nModusMassenstrom = 3;
    // The state of an item has to be copied along with its value.
    a.m_dHDampf.SetState(kStateResult);

    M b;
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.m_nModusMassenstrom, 3);
    EXPECT_EQ(b.m_dHDampf.GetState(), kStateResult);
    const auto bi = Items(b);
    for (std::size_t i = 0; i < bi.size(); ++i) EXPECT_EQ(bi[i]->GetValue(), 100.0 + static_cast<double>(i));

    // Only items 0 to 13 count.
    b.m_nModusMassenstrom = 4;
    // Items 20 and 14 are changed along with the mode, and the objects still count as equal. Item
    // 14 is the first one past the compared range.
    b.m_dVerdampfungswaerme.SetValue(1.0);
    b.m_dNormvolumenstrom.SetValue(1.0);
    EXPECT_TRUE(b.IsEqual(a));
    // Each round starts from a fresh copy with a single item changed, so a member left out of
    // IsEqual is named by its index. The -1 lies outside the values 100 to 120 set above.
    for (std::size_t i = 0; i <= 13; ++i) {
        M c;
        c.CopyFrom(a);
        Items(c)[i]->SetValue(-1.0);
        EXPECT_FALSE(c.IsEqual(a)) << i;
    }
}

TEST_F(CalcMassenstromTest, ArchiveRoundTripIsByteExact) {
    M m;
    auto ar = archive::CArchive::ForLoading(ReadFixture("massenstrom-v118.bin"));
    m.Serialize(ar);
    // Nothing may be left over, or Serialize would have read fewer members than were stored.
    EXPECT_TRUE(ar.AtEnd());
    const auto items = Items(m);
    for (std::size_t n = 0; n < items.size(); ++n) {
        // The fixture numbers its values from 500 and cycles the states through 0 to 3, so an
        // exchanged pair or a shifted read shows up at once.
        EXPECT_EQ(items[n]->GetValue(), 500.0 + static_cast<double>(n)) << n;
        EXPECT_EQ(items[n]->GetState(), static_cast<short>(n % 4)) << n;
    }
    EXPECT_EQ(m.m_nModusMassenstrom, 7);
    // Storing again must give the same bytes, which also covers fields that the checks above do
    // not look at.
    EXPECT_EQ(Store(m), ReadFixture("massenstrom-v118.bin"));
}

TEST_F(CalcMassenstromTest, DamagedArchiveThrowsAndChangesNothing) {
    const std::vector<std::uint8_t> bytes = ReadFixture("massenstrom-v118.bin");
    M m;
    m.m_dTDampf.SetValue(102.0);
    m.Berechne();
    const std::vector<std::uint8_t> before = Store(m);
    // The cuts fall early, further in and one byte before the end. The last is the strictest:
    // nearly everything has been read when the error comes, so nothing may have been assigned by
    // then.
    for (std::size_t cut : {std::size_t{10}, std::size_t{14 * 16 + 2}, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        auto ar = archive::CArchive::ForLoading({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)});
        EXPECT_THROW(m.Serialize(ar), archive::ArchiveError);
        // The stored bytes are compared as a whole, and m is used again for the next cut, which
        // works only because each failed load leaves it untouched.
        EXPECT_EQ(Store(m), before);
    }
}

}  // namespace
}  // namespace kestrel::test
