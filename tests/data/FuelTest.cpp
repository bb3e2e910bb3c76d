// The shipped fuels: the fuel cache of every fuel group loads from the built
// BRST, every fuel there has its name text, and natural gas H gives the gas
// properties that the standard's coefficients give by hand.

#include "tests/data/DataTestEnv.h"

#include "calc/stoff/Stoff.h"
#include "foundation/strings/StringTable.h"

#include <algorithm>


namespace kestrel::test::data {
namespace {

using ShippedFuelsTest = ProgramFolderTest;

// Each group holds the active fuels of its flag, in fuel-number order, with
// the name text of its column; none is left out and every name text exists.
TEST_F(ShippedFuelsTest, EveryFuelGroupLoadsFromTheBuiltTable) {
    CDatenbank& db = OpenDb();
    const char* flags[] = {"FLAG_A", "FLAG_O", "FLAG_L", "FLAG_B"};
    const char* names[] = {"RESID", "RESID1", "RESID", "RESID2"};
    for (int group = 0; group < 4; ++group) {
        SCOPED_TRACE(group);
        std::vector<std::map<std::string, std::string>> expected;
        for (const auto& row : SourceRows("BRST"))
            if (row.at(flags[group]) == "1" && row.at("AKTIV") == "T")
                expected.push_back(row);
        std::sort(expected.begin(), expected.end(),
                  [](const auto& a, const auto& b) { return std::stoi(a.at("BRSTNR")) < std::stoi(b.at("BRSTNR")); });
        ASSERT_FALSE(expected.empty());

        EXPECT_EQ(db.Brst()->LoadBrennstoffe(group), 0);
        const BrennstoffCache& cache = BrennstoffDaten();
        ASSERT_EQ(cache.Count(), static_cast<int>(expected.size()));
        for (int i = 0; i < cache.Count(); ++i) {
            const BrennstoffZeile& z = cache.Row(i);
            const auto& row = expected[static_cast<std::size_t>(i)];
            EXPECT_EQ(z.BRSTNR, std::stoi(row.at("BRSTNR")));
            EXPECT_EQ(z.GRUPPE, std::stoi(row.at("GRUPPE")));
            EXPECT_DOUBLE_EQ(z.FR_OK, std::stod(row.at("FR_OK")));
            EXPECT_DOUBLE_EQ(z.FW, std::stod(row.at("FW")));
            EXPECT_DOUBLE_EQ(z.HU, std::stod(row.at("HU")));
            EXPECT_EQ(z.nResId, std::stoi(row.at(names[group])));
            EXPECT_FALSE(LoadString(static_cast<unsigned>(z.nResId)).empty()) << "no name text " << z.nResId;
        }
    }
    // the rule groups of the fuel classes: gases 0 to 5 group 4, liquids 6 to
    // 10 group 3, wood 11 to 13 group 1, coke and coal 14 to 16 group 2
    EXPECT_EQ(db.Brst()->LoadBrennstoffe(0), 0);
    for (int i = 0; i < BrennstoffDaten().Count(); ++i) {
        const BrennstoffZeile& z = BrennstoffDaten().Row(i);
        const int expectedGroup = z.BRSTNR <= 5 ? 4 : z.BRSTNR <= 10 ? 3 : z.BRSTNR <= 13 ? 1 : 2;
        EXPECT_EQ(z.GRUPPE, expectedGroup) << z.BRSTNR;
        EXPECT_EQ(z.ATMO, (z.BRSTNR == 1 || z.BRSTNR == 3 || z.BRSTNR == 5) ? 1 : 0) << z.BRSTNR;
    }
    EXPECT_EQ(LoadString(20001), "Erdgas H - Gebläsebrenner");
    EXPECT_EQ(LoadString(20024), "Heizöl EL / Diesel");
}

// Natural gas H (fuel number 0) at sigma(CO2) = 10 %, altitude 0 m, worked
// out by hand from the coefficients of its row (f_R dry 0.0032, f_R wet
// 0.0002, f_w 57, no dew-point addition) and the formulas of EN 13384-1:
//
//   gas constant, dry:  R = R_L (1 + f_R sigma(CO2)) = 288 (1 + 0.0032 * 10)
//                         = 288 * 1.032 = 297.216 J/(kg K)
//   gas constant, wet:  R = 288 (1 + 0.0002 * 10) = 288 * 1.002 = 288.576 J/(kg K)
//   water vapour:       sigma(H2O) = 100 / (f_w / sigma(CO2) + 1) + 1.1
//                         = 100 / (5.7 + 1) + 1.1 = 14.92537 + 1.1 = 16.02537 %
//   partial pressure:   p_D = sigma(H2O) / 100 * p_L, p_L = 97000 Pa at 0 m
//                         = 0.1602537 * 97000 = 15544.61 Pa
//   dew point:          t_p = 4077.9 / (23.6448 - ln p_D) - 236.67
//                         ln 15544.61 = 9.651469
//                         = 4077.9 / 13.993331 - 236.67 = 291.4174 - 236.67 = 54.747 degC
//   dew-point addition: FS1 + FS2 ln 2 = 0 + 0 = 0 K
TEST_F(ShippedFuelsTest, NaturalGasHAtTenPercentCo2MatchesTheHandCalculation) {
    CDatenbank& db = OpenDb();
    ASSERT_EQ(db.Brst()->LoadBrennstoffe(0), 0);
    const std::optional<int> row = CBrstTable::FindBrennstoffRow(0);
    ASSERT_TRUE(row.has_value());

    CStoff gas;  // no basic data: p_L 97000 Pa (0 m), R_L 288
    gas.m_nZustand = kZustandTrocken;
    gas.CalcGasConstant(*row, 10.0);
    EXPECT_NEAR(gas.m_dR.GetValue(), 297.216, 1e-9);
    gas.m_nZustand = kZustandKondensierend;
    gas.CalcGasConstant(*row, 10.0);
    EXPECT_NEAR(gas.m_dR.GetValue(), 288.576, 1e-9);

    gas.CalcWaterVapour(*row, 10.0);
    EXPECT_NEAR(gas.m_dH2O.GetValue(), 16.02537, 5e-6);
    gas.CalcDewPoint();
    EXPECT_NEAR(gas.m_dPd.GetValue(), 15544.61, 5e-3);
    EXPECT_NEAR(gas.m_dTaupunkt.GetValue(), 54.747, 5e-4);
    gas.CalcFuelTerm(*row);
    EXPECT_EQ(gas.m_dTaupunktZuschlag.GetValue(), 0.0);

    // the rows of the other groups serve the same fuel the same way
    ASSERT_EQ(db.Brst()->LoadBrennstoffe(3), 0);
    const std::optional<int> chp = CBrstTable::FindBrennstoffRow(0);
    ASSERT_TRUE(chp.has_value());
    CStoff same;
    same.CalcWaterVapour(*chp, 10.0);
    EXPECT_DOUBLE_EQ(same.m_dH2O.GetValue(), gas.m_dH2O.GetValue());
}

// A fuel with a dew-point addition: heating oil EL (FS1 15 K, FS2 0).
TEST_F(ShippedFuelsTest, HeatingOilCarriesItsDewPointAddition) {
    CDatenbank& db = OpenDb();
    ASSERT_EQ(db.Brst()->LoadBrennstoffe(0), 0);
    const std::optional<int> row = CBrstTable::FindBrennstoffRow(6);
    ASSERT_TRUE(row.has_value());
    CStoff oil;
    oil.CalcFuelTerm(*row);
    EXPECT_DOUBLE_EQ(oil.m_dTaupunktZuschlag.GetValue(), 15.0);
}

}  // namespace
}  // namespace kestrel::test::data
