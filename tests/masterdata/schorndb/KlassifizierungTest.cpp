// The classification text of a chimney system and its couplings, and the
// cross-section lines: pure functions, worked out by hand.

#include "masterdata/schorndb/Klassifizierung.h"
#include "masterdata/schorndb/QuerschnittZeile.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(KlassifizierungTest, ComposedFromTheTokensOnlyWithATemperatureClass) {
    const KlassTokens t{"T200", "N1", "D", "3", "G", "50", "R00", ""};
    EXPECT_EQ(ComposeKlassifizierung(t, "alt"), "T200-N1-D3-G50-R00-");
    KlassTokens mitZusatz = t;
    mitZusatz.zusatz = "L50";
    EXPECT_EQ(ComposeKlassifizierung(mitZusatz, ""), "T200-N1-D3-G50-R00-L50");
    KlassTokens frei = t;
    frei.temperatur = "-";
    EXPECT_EQ(ComposeKlassifizierung(frei, "nach Zulassung Z-7.4"), "nach Zulassung Z-7.4");
}

TEST(KlassifizierungTest, ParsedTokenByTokenInAnyOrder) {
    const KlassTokens a = ParseKlassifizierung("W2-T400-P1");
    EXPECT_EQ(a.kondensat, "W");
    EXPECT_EQ(a.korrosion, "2");
    EXPECT_EQ(a.temperatur, "T400");
    EXPECT_EQ(a.druck, "P1");
    EXPECT_EQ(a.rcode, "");
    // The shipped text of the steel pipe, and back again.
    const KlassTokens b = ParseKlassifizierung("T600-P1-W2-O00-R00-");
    EXPECT_EQ(b, (KlassTokens{"T600", "P1", "W", "2", "O", "00", "R00", ""}));
    EXPECT_EQ(ComposeKlassifizierung(b, ""), "T600-P1-W2-O00-R00-");
    // A later token of a kind wins; unknown first letters are the addition.
    const KlassTokens c = ParseKlassifizierung("T080-H1-T120-X7");
    EXPECT_EQ(c.temperatur, "T120");
    EXPECT_EQ(c.druck, "H1");
    EXPECT_EQ(c.zusatz, "X7");
    // No temperature class: "-", the text is free.
    EXPECT_EQ(ParseKlassifizierung("").temperatur, "-");
    EXPECT_EQ(ParseKlassifizierung("N1-D3").temperatur, "-");
}

// The code of a value is its hundredths, truncated, after the product is
// rounded to 1/100: 0.29 * 100 is 28.999... in floating point.
TEST(KlassifizierungTest, ThermalResistanceCodeOfAValue) {
    struct Fall {
        double wdw;
        const char* code;
    };
    for (const Fall f : {Fall{0.44, "R44"}, Fall{0.29, "R29"}, Fall{0.57, "R57"}, Fall{0.58, "R58"},
                         Fall{1.13, "R113"}, Fall{1.14, "R114"}, Fall{1.15, "R115"}, Fall{1.16, "R116"},
                         Fall{0.0, "R00"}, Fall{0.05, "R05"}, Fall{0.449, "R44"}, Fall{1.0, "R100"}})
        EXPECT_EQ(RCode(f.wdw), f.code) << f.wdw;
    ASSERT_TRUE(WdwAusRCode("R29"));
    EXPECT_DOUBLE_EQ(*WdwAusRCode("R29"), 0.29);
    EXPECT_DOUBLE_EQ(*WdwAusRCode("R44"), 0.44);
    for (const char* kein : {"R4", "R4a", "X29", "R290", "", "r29"}) EXPECT_FALSE(WdwAusRCode(kein)) << kein;
}

TEST(KlassifizierungTest, GroupsTemperaturesAndTheirValues) {
    struct Fall {
        double wdw;
        int gruppe;
    };
    for (const Fall f : {Fall{0.65, 0}, Fall{1.2, 0}, Fall{0.64, 1}, Fall{0.4, 1}, Fall{0.22, 2}, Fall{0.39, 2},
                         Fall{0.12, 3}, Fall{0.11, 4}, Fall{0.0, 4}})
        EXPECT_EQ(WdwGruppe(f.wdw), f.gruppe) << f.wdw;
    EXPECT_STREQ(kWdwGruppen[2], "II");
    EXPECT_DOUBLE_EQ(WdwVonGruppe(2), 0.22);
    EXPECT_DOUBLE_EQ(WdwVonGruppe(1), 0.4);
    EXPECT_DOUBLE_EQ(WdwVonGruppe(4), 0.0);
    EXPECT_EQ(TemperaturKlasse(80), "T080");
    EXPECT_EQ(TemperaturKlasse(200.9), "T200");
    EXPECT_DOUBLE_EQ(TmaxAusKlasse("T400"), 400);
    EXPECT_DOUBLE_EQ(TmaxAusKlasse("-"), 0);
}

TEST(QuerschnittZeileTest, LinesAndTheirNumbers) {
    // The shaft part takes the 3rd layer's thickness when it has none.
    EXPECT_EQ(ParseQuerschnittZeile("0.150 * 0.0050(0.250)", 0.002, 0.03),
              (QuerschnittMasse{0.15, 0, 0.005, 0.25, 0, 0.03}));
    EXPECT_EQ(ParseQuerschnittZeile("0.200 x 0.300", 0.002, 0.03), (QuerschnittMasse{0.2, 0.3, 0, 0, 0, 0}));
    EXPECT_EQ(ParseQuerschnittZeile("0.200 x 0.300(0.400 x 0.500 * 0.0100)", 0.002, 0.03),
              (QuerschnittMasse{0.2, 0.3, 0.002, 0.4, 0.5, 0.01}));
    EXPECT_EQ(QuerschnittZeileVon({0.2, 0.3, 0.005, 0, 0, 0}, 2, -1), "0.200 x 0.300 * 0.0050");
    EXPECT_EQ(QuerschnittZeileVon({0.15, 0, 0, 0.25, 0, 0.03}, 0, 0), "0.150(0.250 * 0.0300)");
    EXPECT_EQ(QuerschnittZeileVon({0.15, 0.9, 0, 0.25, 0.35, 0}, 1, 3), "0.150(0.250 x 0.350)");
    const std::pair<int, const char*> codes[] = {{0, "R*"}, {1, "Q*"}, {2, "O*"}, {3, "O*"}, {-1, "*"}};
    for (const auto& [form, code] : codes) EXPECT_EQ(FormCode(form), code) << form;
}

}  // namespace
}  // namespace kestrel
