/*
 * Exercises CGrunddaten, which holds the site altitude, three outdoor temperature sets with their
 * air pressure and density, and ambient temperatures in eight keys of three columns. The tests
 * build an object from built-in presets or a small main profile, call one operation and compare
 * exact values; the ambient lookups number the items first, so that a result shows which item was
 * read. Later tests cover limits, copying, the listing, the page copy and the archive layouts.
 * Profile, fake document and calculation flag lie outside the object and have to be set before the
 * call that reads them.
 */
#include "calc/grunddaten/Grunddaten.h"

#include "foundation/app/RecordingPageFactory.h"
#include "foundation/units/UnitTable.h"
#include "tests/calc/support/PhysikTestEnv.h"

#include <cmath>

namespace kestrel::test::physik {
namespace {

class GrunddatenTest : public PhysikTest {
protected:
    // Distinct values in every ambient item: key k, column c gets 100 k + c.
    static void MarkAmbientItems(CGrunddaten& g) {
        int k = 0;
        // The order of this list numbers the keys: Tuo 0, TuoF 1, Tul 2, TulF 3, Tuu 4, TuuF 5,
        // Tuh 6, Tub 7. Column 2 of Tub therefore holds 702. The expected numbers of the lookup
        // tests are read off this scheme, so a reordered list breaks their tables.
        for (auto* a : {&g.m_dTuo, &g.m_dTuoF, &g.m_dTul, &g.m_dTulF, &g.m_dTuu, &g.m_dTuuF, &g.m_dTuh, &g.m_dTub}) {
            for (std::size_t c = 0; c < 3; ++c) (*a)[c].SetValue(100.0 * k + static_cast<double>(c));
            ++k;
        }
    }
};

TEST_F(GrunddatenTest, AirPressureAndDensityFollowAltitudeAndTemperature) {
    struct Case {
        double altitude;
        int set;
        double pl;
        double rhoL;
    };
    // The pressures agree with 97000 * exp(-9.81 * h / (288 * T)), T in kelvin: for 325 m and 15
    // °C the exponent is -3188.25 / 82987.2 = -0.03842, which gives 93344.08 Pa. The density is
    // that pressure over 288 * T, here 1.12480. Set 2 uses -15 °C, hence 258.15 K.
    const Case cases[] = {
        {0.0, 0, 97000.0, 97000.0 / (288.0 * 288.15)},
        {325.0, 0, 93344.08, 1.12480},
        {325.0, 2, 92928.25, 92928.25 / (288.0 * 258.15)},
    };
    for (const Case& c : cases) {
        CGrunddaten g;
        g.m_dGeoHoehe.SetValue(c.altitude);
        g.CalcLuftdruck();
        const auto s = static_cast<std::size_t>(c.set);
        EXPECT_NEAR(g.m_dPl[s].GetValue(), c.pl, 0.01) << c.altitude << " m, set " << c.set;
        EXPECT_NEAR(g.m_dRhoL[s].GetValue(), c.rhoL, 0.00001) << c.altitude << " m, set " << c.set;
        // Set 0 is selected afterwards.
        EXPECT_EQ(g.GetPlAktuell(), g.m_dPl[0].GetValue());
        EXPECT_EQ(g.GetTlAktuell(), 15.0);
    }
    CGrunddaten g;
    g.m_dGeoHoehe.SetValue(0.0);
    g.CalcLuftdruck();
    // At altitude zero the height factor is exactly 1, so the base pressure comes through
    // unrounded and can be compared without the tolerance used in the table.
    EXPECT_EQ(g.m_dPl[0].GetValue(), 97000.0);
}

TEST_F(GrunddatenTest, SelectTemperatureSetTakesSetsZeroToTwoOnly) {
    CGrunddaten g;
    // Pressures and densities are 0 until this call. Without it the comparisons below would set 0
    // against 0 and prove nothing about the selection.
    g.CalcLuftdruck();
    g.SelectTemperatureSet(2);
    EXPECT_EQ(g.GetTlAktuell(), -15.0);
    EXPECT_EQ(g.GetPlAktuell(), g.m_dPl[2].GetValue());
    EXPECT_EQ(g.GetRhoLAktuell(), g.m_dRhoL[2].GetValue());
    // An index outside 0 to 2 keeps the earlier selection instead of falling back to set 0, so -15
    // °C and the pressure of set 2 must still be current.
    for (int bad : {3, -1}) {
        g.SelectTemperatureSet(bad);
        EXPECT_EQ(g.GetTlAktuell(), -15.0) << bad;
        EXPECT_EQ(g.GetPlAktuell(), g.m_dPl[2].GetValue()) << bad;
    }
}

TEST_F(GrunddatenTest, ConstructionWithoutProfileGivesTheDocumentedPresetsAndLimits) {
    CGrunddaten g;
    EXPECT_EQ(g.GetReMin(), 2300.0);
    EXPECT_EQ(g.GetGeoHoehe(), 325.0);
    EXPECT_EQ(g.m_dGeoHoeheVorgabe, 325.0);
    EXPECT_EQ(g.GetSe(), 1.5);
    EXPECT_EQ(g.GetSh(), 0.5);
    EXPECT_EQ(g.GetRl(), 288.0);
    EXPECT_EQ(g.m_dTl[0].GetValue(), 15.0);
    EXPECT_EQ(g.m_dTl[1].GetValue(), 0.0);
    EXPECT_EQ(g.m_dTl[2].GetValue(), -15.0);
    EXPECT_EQ(g.m_dPl[0].GetValue(), 0.0);  // until CalcLuftdruck
    EXPECT_EQ(g.m_dRhoL[1].GetValue(), 0.0);

    EXPECT_EQ(g.m_dSe.GetMin(), 1.0);
    EXPECT_EQ(g.m_dSe.GetMax(), 1.5);
    EXPECT_EQ(g.m_dSh.GetMin(), 0.5);
    EXPECT_EQ(g.m_dSh.GetMax(), 1.0);
    EXPECT_EQ(g.m_dGeoHoehe.GetMin(), 0.0);
    EXPECT_EQ(g.m_dGeoHoehe.GetMax(), 5000.0);
    // Two limits of 0 mean that no range is checked. The validation test further down puts -300
    // into an item of this key and gets no error for it.
    EXPECT_EQ(g.m_dTuh[1].GetMin(), 0.0);
    EXPECT_EQ(g.m_dTuh[1].GetMax(), 0.0);

    // All three columns are loaded; the row is the last one selected (column 2).
    EXPECT_EQ(g.m_dTul[0].GetValue(), 0.0);
    EXPECT_EQ(g.m_dTul[1].GetValue(), 15.0);
    EXPECT_EQ(g.m_dTulF[2].GetValue(), -15.0);
    EXPECT_EQ(g.m_dTuh[1].GetValue(), 20.0);
    EXPECT_EQ(g.m_dTuh[2].GetValue(), 0.0);
    EXPECT_EQ(g.m_dTub[0].GetValue(), 15.0);
    EXPECT_EQ(g.m_dTuuF[2].GetValue(), -15.0);
    EXPECT_EQ(g.m_dZonenZeile[CGrunddaten::kTuuF], -15.0);
    EXPECT_EQ(g.m_dZonenZeile[CGrunddaten::kTuh], 0.0);
    // The preset state is what allows a zone selection to replace a value; an item in the user
    // state is left alone.
    EXPECT_EQ(g.m_dTuo[1].GetState(), kStatePreset);

    // Attributes as the page binds them.
    EXPECT_EQ(g.m_dGeoHoehe.GetID(), 1064);
    EXPECT_EQ(g.m_dGeoHoehe.GetUnit(), Unit::m);
    EXPECT_EQ(g.m_dTub[2].GetRangeTextID(), 10726);
    EXPECT_EQ(g.m_dTulF[0].GetID(), 0);
    EXPECT_EQ(g.m_dTuuF[0].GetID(), 1090);
}

TEST_F(GrunddatenTest, ProfileGivesPresetsLimitsZoneDefaultsAndUnits) {
    // The profile has to exist before the object is built, because presets, limits and units are
    // read on construction. The digit in Tuh1 and Tub2 is the column, and Tuw_min and Tuw_max
    // become the limits of Tuh. The key 0x0428 is control id 1064 in hexadecimal, and its value
    // 1283 comes back as the unit of the altitude.
    WriteMainProfile(
        "[Grunddaten]\nGeoHoehe=512.5\nReynoldsZahl=3000\nTuh1=25\nTub2=7\nTuw_min=-10\nTuw_max=30\n"
        "Se_max=1.4\n0x0428=1283 # 0x0503\n");
    CGrunddaten g;
    EXPECT_EQ(g.GetGeoHoehe(), 512.5);
    EXPECT_EQ(g.GetReMin(), 3000.0);
    EXPECT_EQ(g.m_dTuh[1].GetValue(), 25.0);
    EXPECT_EQ(g.m_dTub[2].GetValue(), 7.0);
    EXPECT_EQ(g.m_dTuh[0].GetMin(), -10.0);
    EXPECT_EQ(g.m_dTuh[0].GetMax(), 30.0);
    EXPECT_EQ(g.m_dSe.GetMax(), 1.4);
    EXPECT_EQ(g.m_dGeoHoehe.GetUnit(), Unit::mm);  // stored choice of control 1064
}

TEST_F(GrunddatenTest, ZoneSelectionReplacesProposalsAndKeepsUserValues) {
    CGrunddaten g;
    g.m_dTuh[1].SetValue(33.0);
    // The value alone does not protect an item, since SetValue leaves the state as it was. Only
    // with this line does 33 survive the selection, while the 99 in Tul, still a proposal, is
    // replaced by 15.
    g.m_dTuh[1].SetState(kStateUser);
    g.m_dTul[1].SetValue(99.0);  // proposed: replaced
    g.m_dTl[0].SetValue(18.0);
    g.m_dTl[0].SetState(kStateUser);
    g.m_dTl[1].SetValue(5.0);
    // Kind 2 reads column 1 of the ambient items. The outdoor temperatures are refreshed by the
    // same rule: set 0 keeps the user's 18, whereas the 5 in set 1 was only a proposal and goes
    // back to 0.
    g.SelectZoneSet(2);
    EXPECT_EQ(g.m_dTuh[1].GetValue(), 33.0);
    EXPECT_EQ(g.m_dTul[1].GetValue(), 15.0);
    EXPECT_EQ(g.m_dTl[0].GetValue(), 18.0);
    EXPECT_EQ(g.m_dTl[1].GetValue(), 0.0);
    EXPECT_EQ(g.m_dZonenZeile[CGrunddaten::kTul], 15.0);

    // Any kind other than 2 or 3 takes column 0.
    for (int kind : {0, 1, 4, -1}) {
        g.SelectZoneSet(kind);
        EXPECT_EQ(g.m_dZonenZeile[CGrunddaten::kTul], 0.0) << kind;
        EXPECT_EQ(g.m_dZonenZeile[CGrunddaten::kTulF], -15.0) << kind;
    }
}

TEST_F(GrunddatenTest, OutletTemperatureByZoneKindWetFlagAndHeight) {
    CGrunddaten g;
    MarkAmbientItems(g);  // Tuo column c = c, TuoF column c = 100 + c
    struct Case {
        int kind;
        bool wet;
        double height;
        double expected;
    };
    // Two choices lead to the item: the kind gives the column (2 gives 1, 3 gives 2, others 0),
    // and the wet flag gives TuoF instead of Tuo. Kind 3 in wet operation thus reads 100 + 2 =
    // 102. For kind 2 the limit of 5 m belongs to the lower side, so 5.0 still gives 1 and 5.01
    // gives 101.
    const Case cases[] = {
        {2, true, 5.0, 1.0},     // up to 5 m: Tuo of column 1 even when wet
        {2, false, 5.0, 1.0},
        {2, true, 5.01, 101.0},  // above: the wet variant
        {2, false, 5.01, 1.0},
        {0, true, 3.0, 100.0},
        {1, false, 3.0, 0.0},
        {3, true, 2.0, 102.0},   // the 5 m rule is for kind 2 only
        {3, false, 20.0, 2.0},
        {7, true, 20.0, 100.0},  // unknown kinds: column 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.GetUmgebungsTemperatur(c.kind, c.wet, c.height), c.expected)
            << c.kind << " " << c.wet << " " << c.height;
}

TEST_F(GrunddatenTest, SectionAmbientTemperatureFromItsZoneLengths) {
    CGrunddaten g;
    MarkAmbientItems(g);  // Tuu 400+c, TuuF 500+c, Tuh 600+c, Tub 700+c
    struct Case {
        int kind;
        // In mode 1, b is the cold length, c the warm length and d the rest that lies in neither.
        // The length a matters only in the sum a + b, which is held against 5 m; with b and c at 0
        // it does not keep the result from being the installation room.
        double a, b, c, d;
        int mode;
        double expected;
    };
    // Worked for kind 2: a = 3 and b = 2.5 add up to 5.5, above 5, so TuuF of column 1 gives 501;
    // with b = 2 the sum is exactly 5 and Tuu gives 401. In modes 0 and 2 only d decides, even
    // though a cold length of 1 is present: a rest of 0.001 is enough to move from Tuh to Tub.
    const Case cases[] = {
        {0, 3, 0, 0, 2, 1, 700},    // no cold and no warm length: installation room
        {2, 3, 0, 4, 0, 1, 601},    // only warm, nothing left: warm zone
        {2, 3, 0, 4, 1, 1, 401},    // warm with a rest: cold zone
        {2, 3, 2.5, 0, 0, 1, 501},  // kind 2, a + b > 5: wet cold variant
        {2, 3, 2, 0, 0, 1, 401},    // a + b = 5: plain
        {3, 6, 1, 0, 0, 1, 502},
        {1, 6, 1, 0, 0, 1, 400},    // kind 1 never takes the wet variant
        {3, 1, 1, 1, 0, 0, 602},    // other modes: warm zone when nothing is left
        {3, 1, 1, 1, 0.001, 2, 702},
        {9, 1, 1, 1, 0, 0, 600},    // unknown kind: column 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.GetUmgebungsTemperaturEx(c.kind, c.a, c.b, c.c, c.d, c.mode), c.expected)
            << c.kind << " " << c.a << " " << c.b << " " << c.c << " " << c.d << " " << c.mode;
}

TEST_F(GrunddatenTest, ZoneValuesByKindAndHeight) {
    CGrunddaten g;
    MarkAmbientItems(g);  // Tuo c, TuoF 100+c, Tul 200+c, Tuu 400+c, TuuF 500+c, Tuh 600+c, Tub 700+c
    struct Case {
        int kind;
        double height;
        bool wet;
        double warm, cold, room, outlet;
    };
    // Kinds 0 and 1 take the cold value from Tuu at 10 m. For kind 2 at 10 m it comes from TuuF
    // whether wet or dry, while kind 3 reads the same item for cold and outlet, 102 wet and 2 dry.
    // At 5 m both kinds go back to Tuu for the cold value, and the outlet comes from Tul (201,
    // 202), not from Tuo as in GetUmgebungsTemperatur.
    const Case cases[] = {
        {0, 10, false, 600, 400, 700, 0},   {1, 10, true, 600, 400, 700, 100},
        {2, 10, true, 601, 501, 701, 101},  {2, 10, false, 601, 501, 701, 1},
        {2, 5, true, 601, 401, 701, 201},   {3, 10, true, 602, 102, 702, 102},
        {3, 10, false, 602, 2, 702, 2},     {3, 5, true, 602, 402, 702, 202},
    };
    for (const Case& c : cases) {
        // No marked item holds -1, so an output that was not written shows up at once.
        double warm = -1, cold = -1, room = -1, outlet = -1;
        g.GetZoneValues(c.height, c.wet, c.kind, warm, cold, room, outlet);
        EXPECT_EQ(warm, c.warm) << c.kind << " " << c.height << " " << c.wet;
        EXPECT_EQ(cold, c.cold) << c.kind << " " << c.height << " " << c.wet;
        EXPECT_EQ(room, c.room) << c.kind << " " << c.height << " " << c.wet;
        EXPECT_EQ(outlet, c.outlet) << c.kind << " " << c.height << " " << c.wet;
    }
    double warm = -1, cold = -1, room = -1, outlet = -1;
    // Unlike the single lookups, which send unknown kinds to column 0, this method leaves the four
    // outputs untouched. A caller that may pass such a kind has to give them values beforehand.
    g.GetZoneValues(10, false, 4, warm, cold, room, outlet);
    EXPECT_EQ(warm, -1);
    EXPECT_EQ(cold, -1);
    EXPECT_EQ(room, -1);
    EXPECT_EQ(outlet, -1);
}

TEST_F(GrunddatenTest, ProjectAltitudeReplacesTheAltitudeUnlessTheUserSetIt) {
    struct Case {
        double site, recipient;
        short state;
        int status;
        double expected;
        short expectedState;
    };
    // An altitude of -99 or below counts as not given. A user value survives if neither altitude
    // is given, or if the status is 1; with status 2 it is replaced by 500 and the item's state
    // falls back to preset.
    const Case cases[] = {
        {500, 200, kStatePreset, 0, 500, kStatePreset},  // the site first
        {-99, 200, kStatePreset, 0, 200, kStatePreset},  // then the recipient
        {-99, -99, kStatePreset, 0, 325, kStatePreset},  // neither: the preset
        {-99, -120, kStateUser, 0, 111, kStateUser},     // nothing above -99 and a user value: kept
        {500, 200, kStateUser, 1, 111, kStateUser},      // the user's value of a validated object stays
        {500, 200, kStateUser, 2, 500, kStatePreset},    // not validated as fine: replaced
    };
    for (const Case& c : cases) {
        CGrunddaten g;
        // 111 is neither an input nor a preset, so finding it afterwards means that the altitude
        // was left alone.
        g.m_dGeoHoehe.SetValue(111);
        g.m_dGeoHoehe.SetState(c.state);
        g.SetStatus(c.status);
        g.ApplyProjectAltitude(c.site, c.recipient);
        EXPECT_EQ(g.GetGeoHoehe(), c.expected) << c.site << " " << c.recipient << " " << c.state;
        EXPECT_EQ(g.m_dGeoHoehe.GetState(), c.expectedState) << c.site << " " << c.recipient;
    }
    // Without arguments the altitudes come from the document.
    document.document.standort = 640;
    CGrunddaten g;
    g.ApplyProjectAltitude();
    EXPECT_EQ(g.GetGeoHoehe(), 640);
    // The project altitude becomes the preset as well as the current value, and the preset is what
    // SaveDefaults writes to the main profile.
    EXPECT_EQ(g.m_dGeoHoeheVorgabe, 640);
}

TEST_F(GrunddatenTest, PresetsEditsAndResetOfTheItems) {
    CGrunddaten g;
    // Resetting Se goes back to this field and not to the built-in 1.5, which is why 1.2 is
    // expected after both SetDefault and SetAllStatesProposed.
    g.m_dSeVorgabe = 1.2;
    g.m_dTuh[1].SetValue(40);
    // For an editable item the call returns true and puts it into the user state. Gas constant and
    // air pressure are not edited this way, so they return false.
    EXPECT_TRUE(g.OnValueChanged(g.m_dTuh[1]));
    EXPECT_EQ(g.m_dTuh[1].GetState(), kStateUser);
    EXPECT_TRUE(g.OnValueChanged(g.m_dSe));
    EXPECT_FALSE(g.OnValueChanged(g.m_dRl));
    EXPECT_FALSE(g.OnValueChanged(g.m_dPl[0]));
    EXPECT_EQ(g.m_dRl.GetState(), kStateUser);  // untouched (never had attributes)

    g.SetDefault(g.m_dTuh[1]);  // the table value of its key and column
    EXPECT_EQ(g.m_dTuh[1].GetValue(), 20.0);
    EXPECT_EQ(g.m_dTuh[1].GetState(), kStatePreset);
    g.SetDefault(g.m_dSe);
    EXPECT_EQ(g.GetSe(), 1.2);
    g.m_dTl[1].SetValue(9);
    g.SetDefault(g.m_dTl[1]);  // the row value
    EXPECT_EQ(g.m_dTl[1].GetValue(), 0.0);
    g.m_dRl.SetValue(280);
    // Rl has no preset to return to, so the reset leaves 280 in place.
    g.SetDefault(g.m_dRl);
    EXPECT_EQ(g.GetRl(), 280.0);

    g.m_dTub[0].SetValue(1);
    g.m_dTub[0].SetState(kStateUser);
    g.m_dSh.SetValue(0.8);
    // This reset also covers items in the user state, which SelectZoneSet would keep: Tub goes
    // from 1 back to 15 and Sh from 0.8 to 0.5.
    g.SetAllStatesProposed();
    EXPECT_EQ(g.m_dTub[0].GetValue(), 15.0);
    EXPECT_EQ(g.m_dTub[0].GetState(), kStatePreset);
    EXPECT_EQ(g.GetSh(), 0.5);
    EXPECT_EQ(g.GetSe(), 1.2);
}

TEST_F(GrunddatenTest, ValidationUsesTheLimitsAndRangeTexts) {
    CGrunddaten g;
    std::string message;
    std::vector<int> failed;
    // The return value is true when something is out of range. A run without findings returns
    // false, yet still moves the status to kStatusValid.
    EXPECT_FALSE(g.Validate(&message, &failed));
    EXPECT_EQ(g.GetStatus(), kStatusValid);
    EXPECT_TRUE(message.empty());

    g.m_dGeoHoehe.SetValue(6000);
    g.m_dSh.SetValue(1.5);
    g.m_dTuh[2].SetValue(-300);  // temperatures are unlimited without profile keys
    EXPECT_TRUE(g.Validate(&message, &failed));
    EXPECT_EQ(g.GetStatus(), kStatusFaulty);
    // The list holds the control ids of the failing items, the altitude (6000 above 5000) before
    // Sh (1.5 above 1.0). Tuh is missing from it because its limits are both 0.
    EXPECT_EQ(failed, (std::vector<int>{1064, 1069}));
    EXPECT_NE(message.find("Geodätische Höhe von 0.0 bis 5000 m"), std::string::npos) << message;
    EXPECT_NE(message.find("Korrekturfaktor für fehlende Temperaturbeharrung : Wert von 0.5 bis 1.0"),
              std::string::npos)
        << message;
}

TEST_F(GrunddatenTest, RoomTemperatureRangeKeepsTheWarmZoneText) {
    WriteMainProfile("[Grunddaten]\nTua_min=0\nTua_max=30\n");
    CGrunddaten g;
    g.m_dTub[1].SetValue(40);
    std::string message;
    // The keys Tua_min and Tua_max limit Tub, so 40 exceeds 30, and the message names the warm
    // zone for this item. The list of ids is optional and may be null.
    EXPECT_TRUE(g.Validate(&message, nullptr));
    EXPECT_NE(message.find("Umgebungsluft - Warmbereich : Wert von 0.0 bis 30.0"), std::string::npos) << message;
}

TEST_F(GrunddatenTest, SaveDefaultsWritesTheAltitudePreset) {
    CGrunddaten g;
    g.m_dGeoHoeheVorgabe = 480.25;
    g.SaveDefaults();
    // The number is written with six decimals. 480.25 has an exact binary form, so it survives the
    // way through the text and can be compared exactly below.
    EXPECT_NE(ReadFile(CKestrelApp::GetMainProfile()).find("GeoHoehe=480.250000"), std::string::npos);
    CGrunddaten again;
    EXPECT_EQ(again.GetGeoHoehe(), 480.25);
}

TEST_F(GrunddatenTest, CopyAndComparisonCoverTheNamedMembersOnly) {
    CGrunddaten a;
    MarkAmbientItems(a);
    a.m_dGeoHoehe.SetValue(700);
    a.CalcLuftdruck();
    a.SetStatus(kStatusValid);
    CGrunddaten b;
    // Of the pressures only that of set 0 is taken over, and neither densities nor current values
    // are. On a new copy these stay 0 until CalcLuftdruck runs on it.
    b.CopyFrom(a);
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.m_dTub[2].GetValue(), 702);
    EXPECT_EQ(b.m_dPl[0].GetValue(), a.m_dPl[0].GetValue());
    EXPECT_EQ(b.m_dPl[1].GetValue(), 0.0);    // not copied
    EXPECT_EQ(b.m_dRhoL[0].GetValue(), 0.0);  // not copied
    EXPECT_EQ(b.GetPlAktuell(), 0.0);         // not copied

    b.m_dRhoL[1].SetValue(5);  // not compared
    EXPECT_TRUE(b.IsEqual(a));
    b.m_dTuuF[1].SetValue(-1);
    EXPECT_TRUE(b.IsDifferent(a));
    b.CopyFrom(a);
    // The status takes part in the comparison: the same data with another status counts as
    // different.
    b.SetStatus(kStatusFaulty);
    EXPECT_TRUE(b.IsDifferent(a));
}

TEST_F(GrunddatenTest, ClassNameTestIsCaseSensitive) {
    EXPECT_TRUE(CGrunddaten::IsClassName("CGrunddaten"));
    EXPECT_FALSE(CGrunddaten::IsClassName("cgrunddaten"));
    EXPECT_FALSE(CGrunddaten::IsClassName("CGrunddatenX"));
    // Creation by name works only if the class is registered under exactly this string; otherwise
    // the cast has nothing to accept.
    auto created = archive::CRuntimeClass::CreateObject("CGrunddaten");
    EXPECT_NE(dynamic_cast<CGrunddaten*>(created.get()), nullptr);
}

TEST_F(GrunddatenTest, ListingOfTheBasicData) {
    CGrunddaten g;
    g.m_dGeoHoehe.SetValue(0);
    g.CalcLuftdruck();
    g.m_dTuoF[1].SetValue(-7.5);
    AusgabeZeilen lines;
    int counter = 2;
    g.ListWerte(lines, counter);
    // The counter is raised by one and its new value numbers the whole block: 2 becomes 3, and
    // each of the 15 lines starts with 03.0.0.
    EXPECT_EQ(counter, 3);
    ASSERT_EQ(lines.size(), 15u);
    for (const auto& line : lines) EXPECT_EQ(line->m_Spalte[CAusgabeZeile::kNummer], "03.0.0");
    EXPECT_EQ(lines[0]->m_Spalte[0], "Grunddaten der Berechnung");
    EXPECT_EQ(lines[0]->m_nArt, CAusgabeZeile::kInfoZeile);
    EXPECT_EQ(lines[1]->m_Spalte[0], "geodätische Höhe");
    EXPECT_EQ(lines[1]->m_Spalte[6], "m");
    EXPECT_EQ(lines[2]->m_Spalte[1], "1.5   ");
    EXPECT_EQ(lines[5]->m_nArt, CAusgabeZeile::kUnterUeberschrift);
    EXPECT_EQ(lines[6]->m_Spalte[0], " - an der Mündung");
    EXPECT_EQ(lines[6]->m_Spalte[2], "0     ");  // dry: Tuo of column 1
    EXPECT_EQ(lines[6]->m_Spalte[6], "°C");
    EXPECT_EQ(lines[10]->m_Spalte[0], " - im Aufstellraum");
    EXPECT_EQ(lines[10]->m_Spalte[1], "15     ");
    EXPECT_EQ(lines[11]->m_Spalte[0], "Außenluftdruck");
    EXPECT_EQ(lines[11]->m_Spalte[1].substr(0, 6), "97000 ");
    EXPECT_EQ(lines[11]->m_Spalte[6], "Pa");
    EXPECT_EQ(lines[12]->m_Spalte[6], "kg/m³");
    EXPECT_EQ(lines[14]->m_Spalte[0], "Gaskonstante Außenluft");
    EXPECT_EQ(lines[14]->m_Spalte[6], "J/(kg*K)");

    // Wet operation is asked from the document's structure on each listing and not kept in the
    // object, so the same object now prints another item.
    document.structure.feucht = true;
    lines.clear();
    g.ListWerte(lines, counter);
    EXPECT_EQ(lines[6]->m_Spalte[2], "-7.5   ");  // wet: TuoF

    // With this flag the listing shrinks from 15 lines to three and ends with the safety factor.
    SetRestrictiveCalcFlag(1);
    lines.clear();
    g.ListWerte(lines, counter);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]->m_Spalte[0], "Strömungstechn. Sicherheitszahl");
}

TEST_F(GrunddatenTest, PageEditsACopyThatIsTakenBack) {
    RecordingPageFactory factory;
    // The guard installs the factory for this test. Without one CreatePages adds no page, as the
    // next test shows.
    ScopedPageFactory guard(factory);
    document.structure.anordnung = 2;
    document.document.standort = 250;

    CGrunddaten g;
    PageList pages;
    g.CreatePages(pages);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(g.GetGeoHoehe(), 250);  // the project's altitude first
    const PageRequest& request = pages[0]->Request();
    EXPECT_EQ(request.pageClass, "CDlgGrunddaten");
    EXPECT_EQ(request.templateId, 153);
    const auto* seite = request.Settings<GrunddatenSeite>();
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->folgebefehl, 40006u);
    EXPECT_TRUE(seite->anordnung2);
    // The page works on a separate copy, and the request's owner and the settings point to the
    // same one. Edits therefore reach the original only through UpdateFromPages.
    auto* copy = dynamic_cast<CGrunddaten*>(request.owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(seite->grunddaten, copy);
    EXPECT_NE(copy, &g);
    EXPECT_TRUE(copy->IsEqual(g));

    // Taking back an unchanged copy does not mark the document.
    int image = -1;
    // Taking back also validates and hands the resulting status to the callback, so kStatusValid
    // arrives although nothing was edited.
    g.UpdateFromPages(pages, [&](int status) { image = status; });
    EXPECT_EQ(document.document.modifiedCalls, 0);
    EXPECT_EQ(image, kStatusValid);

    copy->m_dSh.SetValue(2.0);  // out of range
    // A value out of range is not refused: the original takes the 2.0, becomes faulty, and the
    // document is marked as modified.
    g.UpdateFromPages(pages, [&](int status) { image = status; });
    EXPECT_TRUE(document.document.modified);
    EXPECT_EQ(g.GetSh(), 2.0);
    EXPECT_EQ(g.GetStatus(), kStatusFaulty);
    EXPECT_EQ(image, kStatusFaulty);
}

TEST_F(GrunddatenTest, NoPageWithoutAFactory) {
    CGrunddaten g;
    PageList pages;
    g.CreatePages(pages);
    EXPECT_TRUE(pages.empty());
    g.UpdateFromPages(pages);  // nothing to take back
    // With no page the validation is skipped too, so the status stays as it was on construction.
    EXPECT_EQ(g.GetStatus(), kStatusNotValidated);
}

TEST_F(GrunddatenTest, ArchiveRoundTripKeepsEveryStoredMember) {
    CGrunddaten a;
    MarkAmbientItems(a);
    a.m_dGeoHoehe.SetValue(812);
    a.m_dTl[2].SetValue(-18);
    a.CalcLuftdruck();
    // CalcLuftdruck leaves set 0 selected. Choosing set 2 gives the stored current values a
    // content that differs from that default.
    a.SelectTemperatureSet(2);
    a.SetStatus(kStatusValid);
    auto bytes = Store(a);
    auto ar = archive::CArchive::ForLoading(bytes);
    CGrunddaten b;
    b.Serialize(ar);
    EXPECT_TRUE(ar.AtEnd());
    EXPECT_TRUE(b.IsEqual(a));
    EXPECT_EQ(b.m_dTuuF[2].GetValue(), a.m_dTuuF[2].GetValue());
    EXPECT_EQ(b.m_dRhoL[2].GetValue(), a.m_dRhoL[2].GetValue());
    EXPECT_EQ(b.GetPlAktuell(), a.GetPlAktuell());
    EXPECT_EQ(b.GetTlAktuell(), -18);
    EXPECT_EQ(b.GetStatus(), kStatusValid);
    // Equal bytes also cover what IsEqual leaves out, such as the densities and the current
    // values.
    EXPECT_EQ(Store(b), bytes);
}

TEST_F(GrunddatenTest, CurrentLayoutMatchesTheFixture) {
    CGrunddaten g;
    LoadFixture(g, "grunddaten-v118.bin", 118);
    EXPECT_EQ(g.GetPlAktuell(), 93000.0);
    EXPECT_EQ(g.m_dTub[2].GetValue(), 57.0);
    // Comparing with stored bytes catches a layout change that a round trip would miss, since
    // there reading and writing could change together.
    EXPECT_EQ(Store(g), ReadFixture("grunddaten-v118.bin"));
}

TEST_F(GrunddatenTest, OldLayoutsGetTheDefaultsOfWhatTheyDoNotHold) {
    {
        // From version 54 come column 0 of the dry keys and the first two temperature sets with
        // their densities. The wet keys, the other columns and set 2 are filled with proposals.
        CGrunddaten g;
        LoadFixture(g, "grunddaten-v54.bin", 54);
        EXPECT_EQ(g.m_dPl[0].GetValue(), 93000.0);
        EXPECT_EQ(g.m_dTl[0].GetValue(), 12.0);
        EXPECT_EQ(g.m_dTl[1].GetValue(), -2.0);
        EXPECT_EQ(g.m_dTuo[0].GetValue(), 1.5);
        EXPECT_EQ(g.GetSe(), 1.2);
        EXPECT_EQ(g.GetSh(), 0.7);
        EXPECT_EQ(g.GetRl(), 287.0);
        EXPECT_EQ(g.GetGeoHoehe(), 410.0);
        EXPECT_EQ(g.m_dTul[0].GetValue(), 2.5);
        EXPECT_EQ(g.m_dTuu[0].GetValue(), 3.5);
        EXPECT_EQ(g.m_dTuh[0].GetValue(), 21.0);
        EXPECT_EQ(g.m_dTub[0].GetValue(), 15.0);  // stored as a proposal: the default replaces it
        // The items the old layout lacks: proposals of their columns.
        EXPECT_EQ(g.m_dTuoF[0].GetValue(), -15.0);
        EXPECT_EQ(g.m_dTuoF[0].GetState(), kStatePreset);
        EXPECT_EQ(g.m_dTul[1].GetValue(), 15.0);
        EXPECT_EQ(g.m_dTuh[2].GetValue(), 0.0);
        EXPECT_EQ(g.m_dRhoL[0].GetValue(), 1.11);
        EXPECT_EQ(g.m_dRhoL[1].GetValue(), 1.2);
        EXPECT_EQ(g.GetStatus(), kStatusValid);
        EXPECT_EQ(g.m_dTl[2].GetValue(), -15.0);
        EXPECT_EQ(g.m_dRhoL[2].GetValue(), 0.0);
        // The current values are not part of this layout, so CalcLuftdruck or a selection has to
        // run before they are used.
        EXPECT_EQ(g.GetPlAktuell(), 0.0);
    }
    {
        CGrunddaten g;
        LoadFixture(g, "grunddaten-v104.bin", 104);
        EXPECT_EQ(g.GetGeoHoehe(), 410.0);
        EXPECT_EQ(g.m_dTuo[0].GetValue(), 30.0);
        EXPECT_EQ(g.m_dTub[0].GetValue(), 37.0);
        EXPECT_EQ(g.m_dTuoF[1].GetValue(), 41.0);
        EXPECT_EQ(g.m_dTub[2].GetValue(), 57.0);
        EXPECT_EQ(g.m_dTuh[2].GetState(), kStateUser);
        EXPECT_EQ(g.m_dTl[2].GetValue(), -15.0);   // until stored from version 105
        EXPECT_EQ(g.m_dRhoL[2].GetValue(), 0.0);   // until the next CalcLuftdruck
        // Computes the third density from the loaded altitude and the preset -15 °C; the test asks
        // only for a plausible size.
        g.CalcLuftdruck();
        EXPECT_GT(g.m_dRhoL[2].GetValue(), 1.0);
    }
    {
        CGrunddaten g;
        LoadFixture(g, "grunddaten-v107.bin", 107);
        EXPECT_EQ(g.m_dTl[2].GetValue(), -12.0);
        EXPECT_EQ(g.m_dRhoL[2].GetValue(), 1.3);
        EXPECT_EQ(g.GetTlAktuell(), 0.0);  // current values from version 108
        EXPECT_EQ(g.GetPlAktuell(), 0.0);
    }
}

TEST_F(GrunddatenTest, TruncatedArchiveIsAnErrorNotACrash) {
    auto bytes = ReadFixture("grunddaten-v118.bin");
    // Dropping the last five bytes makes the read run out of data near the end. Only the exception
    // is checked here, not what the object holds afterwards.
    bytes.resize(bytes.size() - 5);
    auto ar = archive::CArchive::ForLoading(bytes);
    CGrunddaten g;
    EXPECT_THROW(g.Serialize(ar), archive::ArchiveError);
}

}  // namespace
}  // namespace kestrel::test::physik
