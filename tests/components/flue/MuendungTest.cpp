// The outlet: the outlet-zone rule with its advice, the obstacle angles,
// validation, listing, copy and archive.

#include "components/flue/Muendung.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "tests/components/flue/FlueTestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// Builds outlets from a few inputs, runs the wind pressure calculation on them and compares
// pressure, advice and angles with tables of expected values. Lage fills the roof inputs and
// Hindernis adds an obstacle on top of a roof position that gives no pressure by itself. The
// calculation tries the roof zone first and goes on to the obstacle only when the zone set
// nothing, so the two rules are tested apart and then together. The later tests fill an outlet by
// hand and follow it through validation, listing, copying and the archive. Profile, string table
// and file version are shared state outside the outlet, so tests set them before the call that
// reads them.
class MuendungTest : public FlueTest {
protected:
    // Only inputs are set here. Nothing is computed until the caller runs
    // CalcGeschwindigkeitsdruck or OnValueChanged, so GetPL is not meaningful on the returned
    // outlet yet.
    static CMuendung Lage(double a, double h, double pitch, int side, int region = CMuendung::kInland) {
        CMuendung m;
        m.m_dA.SetValue(a);
        m.m_dH.SetValue(h);
        m.m_dDachneigung.SetValue(pitch);
        m.m_nLuftSeite.SetValue(side);
        m.m_nRegion.SetValue(region);
        return m;
    }
    // The roof position (a = 5, h = 1, 30 degrees, same side) must stay outside the roof zone,
    // because a pressure from there would keep the obstacle angles from being computed.
    static CMuendung Hindernis(double l, double s1, double s2, double hH) {
        CMuendung m = Lage(5.0, 1.0, 30.0, CMuendung::kGleicheSeite);
        m.m_nHindernisse.SetValue(CMuendung::kHindernisse);
        m.m_dL.SetValue(l);
        m.m_dS1.SetValue(s1);
        m.m_dS2.SetValue(s2);
        m.m_dHH.SetValue(hH);
        return m;
    }
};

const std::string kErhoehung030 = "Erhöhung der Abgasanlage um 0.30 m löst das Problem mit dem Winddruck.";

TEST_F(MuendungTest, RoofRule) {
    constexpr int same = CMuendung::kGleicheSeite;
    constexpr int opposite = CMuendung::kGegenueber;
    struct Case {
        const char* name;
        double a, h, pitch;
        int side, region;
        double pl;
        std::string advice;
    };
    // The rows sit on or just beyond the limits: a = 2.3, h = 0.4 and pitch 40 already fall
    // outside the steep-roof zone, so those bounds are exclusive. On the opposite side at 30
    // degrees the advised lengths agree with the distance beyond 1 m times tan 30°: (1.5 - 1) *
    // 0.577 = 0.29 m. Below the ridge, 1.0 + 0.5 * 0.577 = 1.29 takes the place of a, and 0.29 *
    // 0.577 = 0.17 m. With a = 0.5 the same sum is 0.79, which stays under 1 and gives neither
    // pressure nor advice.
    const std::vector<Case> cases = {
        {"steep roof, close to the skin", 2.0, 0.3, 45.0, same, 0, 25.0, kErhoehung030},
        {"a = 2.3 lies outside", 2.3, 0.3, 45.0, same, 0, 0.0, ""},
        {"h = 0.4 lies outside", 2.0, 0.4, 45.0, same, 0, 0.0, ""},
        {"pitch 40 is not steep", 2.0, 0.3, 40.0, same, 0, 0.0, ""},
        {"steep roof on the coast", 2.0, 0.3, 45.0, same, 1, 40.0, kErhoehung030},
        {"30 degrees, same side", 1.5, 0.2, 30.0, same, 0, 0.0, ""},
        {"30 degrees, opposite, a <= 1", 0.8, 0.2, 30.0, opposite, 0, 0.0, ""},
        {"30 degrees, opposite, a = 1", 1.0, 0.0, 30.0, opposite, 0, 0.0, ""},
        {"30 degrees, opposite, a = 1.5",
         1.5, 0.2, 30.0, opposite, 0, 25.0,
         "Erhöhung der Abgasanlage um 0.29 m löst das Problem mit dem Winddruck."},
        {"30 degrees, opposite, below the ridge",
         1.0, -0.5, 30.0, opposite, 0, 25.0,
         "Kürzung der Abgasanlage um 0.17 m löst das Problem mit dem Winddruck."},
        {"30 degrees, opposite, below the ridge, x <= 1: no pressure, no advice",
         0.5, -0.5, 30.0, opposite, 0, 0.0, ""},
        {"pitch 25 is too flat", 1.5, 0.2, 25.0, opposite, 0, 0.0, ""},
    };
    for (const Case& c : cases) {
        CMuendung m = Lage(c.a, c.h, c.pitch, c.side, c.region);
        // A leftover text is planted so that the rows with empty advice prove that the calculation
        // clears the old one, not merely that it adds none.
        m.m_strHinweis = "alt";
        EXPECT_DOUBLE_EQ(m.CalcGeschwindigkeitsdruck(), c.pl) << c.name;
        EXPECT_DOUBLE_EQ(m.GetPL(), c.pl) << c.name;
        EXPECT_EQ(m.GetHinweis(), c.advice) << c.name;
    }
}

TEST_F(MuendungTest, WindPressuresFromTheProfile) {
    WriteMainProfile("[Muendung]\nPL_INLAND=30\n");
    EXPECT_DOUBLE_EQ(Lage(2.0, 0.3, 45.0, 0, CMuendung::kInland).CalcGeschwindigkeitsdruck(), 30.0);
    // This write replaces the whole profile, so PL_INLAND is gone again. The inland outlet below
    // therefore falls back to the built-in 25.0 and not to the 30.0 from before.
    WriteMainProfile("[Muendung]\nPL_KUESTE=45.5\n");
    EXPECT_DOUBLE_EQ(Lage(2.0, 0.3, 45.0, 0, CMuendung::kKueste).CalcGeschwindigkeitsdruck(), 45.5);
    EXPECT_DOUBLE_EQ(Lage(2.0, 0.3, 45.0, 0, CMuendung::kInland).CalcGeschwindigkeitsdruck(), 25.0);
}

TEST_F(MuendungTest, ZoneRuleOff) {
    CMuendung m = Lage(2.0, 0.3, 45.0, 0);
    // The pressure has to be 25 first. Otherwise the zeros below would also hold for an outlet
    // that had never been calculated.
    ASSERT_DOUBLE_EQ(m.CalcGeschwindigkeitsdruck(), 25.0);
    m.m_bZonenregelAus = 1;
    EXPECT_DOUBLE_EQ(m.CalcGeschwindigkeitsdruck(), 0.0);
    EXPECT_DOUBLE_EQ(m.GetPL(), 0.0);
    EXPECT_TRUE(m.GetHinweis().empty());
}

TEST_F(MuendungTest, ObstacleAngles) {
    struct Case {
        const char* name;
        double l, s1, s2, hH;
        double alpha, beta, pl;
    };
    // Each half of alpha is the arc cosine of l over the side length, rounded to one decimal after
    // adding: acos(15/20) = 41.41, twice that gives 82.8. A side shorter than l adds nothing, so
    // s2 = 10 leaves 41.4. Beta follows the same way from l and hH: acos(15/15.2) = 9.3, and 0
    // when hH is below l. The angles are stored even where no pressure results, as at l = 16,
    // while l = 0 gives zeros and no division.
    const Case cases[] = {
        {"close and high", 15.0, 20.0, 20.0, 20.0, 82.8, 41.4, 25.0},
        {"too far", 16.0, 20.0, 20.0, 20.0, 73.7, 36.9, 0.0},
        {"too low", 15.0, 20.0, 20.0, 15.2, 82.8, 9.3, 0.0},
        {"lower than the distance", 15.0, 20.0, 20.0, 14.0, 82.8, 0.0, 0.0},
        {"one side too short", 15.0, 20.0, 10.0, 20.0, 41.4, 41.4, 25.0},
        {"narrow", 15.0, 16.0, 16.0, 20.0, 40.7, 41.4, 25.0},
        {"no distance", 0.0, 20.0, 20.0, 20.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CMuendung m = Hindernis(c.l, c.s1, c.s2, c.hH);
        EXPECT_DOUBLE_EQ(m.CalcGeschwindigkeitsdruck(), c.pl) << c.name;
        EXPECT_DOUBLE_EQ(m.m_dAlpha.GetValue(), c.alpha) << c.name;
        EXPECT_DOUBLE_EQ(m.m_dBeta.GetValue(), c.beta) << c.name;
        EXPECT_TRUE(m.GetHinweis().empty()) << c.name;
    }
}

TEST_F(MuendungTest, ObstaclesOnlyWhereTheRoofRuleSetNothing) {
    // This obstacle alone would also give 25 Pa, so the pressure cannot tell which rule was at
    // work. The untouched alpha and the advice text show that it was the roof zone.
    CMuendung roof = Hindernis(15.0, 20.0, 20.0, 20.0);
    roof.m_dA.SetValue(2.0);
    roof.m_dH.SetValue(0.3);
    roof.m_dDachneigung.SetValue(45.0);
    EXPECT_DOUBLE_EQ(roof.CalcGeschwindigkeitsdruck(), 25.0);
    EXPECT_DOUBLE_EQ(roof.m_dAlpha.GetValue(), 0.0) << "the angles are not computed then";
    EXPECT_EQ(roof.GetHinweis(), kErhoehung030);

    // Outside the roof zone the obstacle sets the pressure, and the roof
    // zone's advice does not apply.
    CMuendung obstacle = Hindernis(15.0, 20.0, 20.0, 20.0);
    // These are the numbers of the RoofRule row with x <= 1, where the roof rule yields no
    // pressure. The 25 Pa can then come only from the obstacle.
    obstacle.m_dA.SetValue(0.5);
    obstacle.m_dH.SetValue(-0.5);
    obstacle.m_dDachneigung.SetValue(30.0);
    obstacle.m_nLuftSeite.SetValue(CMuendung::kGegenueber);
    EXPECT_DOUBLE_EQ(obstacle.CalcGeschwindigkeitsdruck(), 25.0);
    EXPECT_TRUE(obstacle.GetHinweis().empty());
}

TEST_F(MuendungTest, NummerFromTheInletDesign) {
    struct Case {
        const char* text;
        int expected;
    };
    // An empty text gives -1, which keeps it apart from a text without a usable number, which
    // gives 0. LAS-A1 falls in the second group although it ends in a digit. A leading zero is
    // dropped, so 03 reads as 3.
    const Case cases[] = {{"", -1}, {"Typ 12", 12}, {"Typ 5", 5}, {"7", 7}, {"LAS-A1", 0}, {"Zuluft 03", 3}};
    for (const Case& c : cases) {
        CMuendung m;
        m.m_strEintritt.SetValue(c.text);
        EXPECT_EQ(m.GetNummer(), c.expected) << c.text;
    }
}

TEST_F(MuendungTest, PresetsAndResetDefaults) {
    // The profile must be written before the outlet is created, since the constructor is what
    // reads both presets.
    WriteMainProfile("[MUENDUNG]\nINIT=Mündung mit Aufsatz\nINIT-LAS=Ringspalt 02\n");
    CMuendung m;
    EXPECT_EQ(m.m_strGestaltung.GetValue(), "Mündung mit Aufsatz");
    EXPECT_EQ(m.m_strEintritt.GetValue(), "Ringspalt 02");
    EXPECT_EQ(m.GetStatus(), kStatusNotValidated);

    m.m_dA.SetValue(3.0);
    m.m_strHinweis = "alt";
    // Resetting does not go back to the INIT preset: the design becomes the built-in text from the
    // string table, while the inlet design still matches INIT-LAS. Distances return to zero, the
    // advice is emptied and the status turns valid.
    m.ResetDefaults();
    EXPECT_EQ(m.m_strGestaltung.GetValue(), "Offene Mündung");
    EXPECT_EQ(m.m_strEintritt.GetValue(), "Ringspalt 02");
    EXPECT_EQ(m.m_dA.GetValue(), 0.0);
    EXPECT_TRUE(m.GetHinweis().empty());
    EXPECT_EQ(m.GetStatus(), kStatusValid);

    // With an empty table the reset finds no text for the design, and the valid status depends on
    // having one.
    ReplaceStringTable({});
    m.ResetDefaults();
    EXPECT_EQ(m.GetStatus(), kStatusNotValidated) << "no design text, no valid status";

    RestoreBuiltInStrings();
    m.m_strGestaltung.SetValue("Venturi");
    m.m_strEintritt.SetValue("Gitter 04");
    // Saving writes both design texts to where the constructor looks for its presets, so an outlet
    // created afterwards starts with them.
    m.SaveDefaults();
    const CMuendung fresh;
    EXPECT_EQ(fresh.m_strGestaltung.GetValue(), "Venturi");
    EXPECT_EQ(fresh.m_strEintritt.GetValue(), "Gitter 04");
}

TEST_F(MuendungTest, ProposalsAndEditedValues) {
    CMuendung m = Lage(2.0, 0.3, 45.0, 0);
    // SetDefault takes the value for each coefficient from its proposal field, so the proposals
    // have to be in place before the calls.
    m.m_dZetaAustrittVorschlag = 1.5;
    m.m_dZetaEintrittVorschlag = 0.7;
    m.SetDefault(m.m_dZetaAustritt);
    m.SetDefault(m.m_dZetaEintritt);
    EXPECT_EQ(m.m_dZetaAustritt.GetValue(), 1.5);
    EXPECT_EQ(m.m_dZetaEintritt.GetValue(), 0.7);
    EXPECT_EQ(m.m_dZetaEintritt.GetState(), kStatePreset);

    // No calculation has been called on this outlet so far. The 25 Pa checked below is a side
    // effect of reporting the edit, whichever field was edited.
    EXPECT_TRUE(m.OnValueChanged(m.m_dZetaAustritt));
    EXPECT_EQ(m.m_dZetaAustritt.GetState(), kStateUser);
    EXPECT_DOUBLE_EQ(m.GetPL(), 25.0) << "an edit recomputes the wind pressure";
    // Setting the value alone leaves the pressure as it was. Only the OnValueChanged call after it
    // recomputes, and a = 2.5 now lies beyond the 2.3 limit.
    m.m_dA.SetValue(2.5);
    m.OnValueChanged(m.m_dA);
    EXPECT_DOUBLE_EQ(m.GetPL(), 0.0);
}

TEST_F(MuendungTest, Validation) {
    struct Case {
        const char* name;
        double a, h, pitch, l;
        int obstacles, zoneOff;
        std::vector<int> failed;
    };
    // The ids belong to a (1218), h (1219), pitch (1220) and L (1221), and they are reported in
    // that order. The distance L counts only when obstacles are switched on, and the zone switch
    // turns off all four checks, even with L = 300.
    const std::vector<Case> cases = {
        {"all inside", 2.0, 0.3, 45.0, 0.0, 0, 0, {}},
        {"a and pitch too large", 25.0, 0.3, 85.0, 0.0, 0, 0, {1218, 1220}},
        {"h below -20", 2.0, -21.0, 45.0, 0.0, 0, 0, {1219}},
        {"L is not checked without obstacles", 2.0, 0.3, 45.0, 300.0, 0, 0, {}},
        {"L with obstacles", 2.0, 0.3, 45.0, 300.0, 1, 0, {1221}},
        {"zone rule off checks nothing", 25.0, 0.3, 85.0, 300.0, 1, 1, {}},
    };
    for (const Case& c : cases) {
        CMuendung m = Lage(c.a, c.h, c.pitch, 0);
        m.m_dL.SetValue(c.l);
        m.m_nHindernisse.SetValue(c.obstacles);
        m.m_bZonenregelAus = c.zoneOff;
        std::string message;
        std::vector<int> failed;
        // Validate returns true when something failed, not when the input is good, hence the
        // negated empty list.
        EXPECT_EQ(m.Validate(&message, &failed), !c.failed.empty()) << c.name;
        EXPECT_EQ(failed, c.failed) << c.name;
        EXPECT_EQ(m.GetStatus(), c.failed.empty() ? kStatusValid : kStatusFaulty) << c.name;
        if (!c.failed.empty()) {
            EXPECT_NE(message.find(":\t\t\t"), std::string::npos) << message;
        }
    }
    // Only a is out of range here, so the message holds exactly one line. The null pointer shows
    // that the id list may be left out.
    CMuendung m = Lage(25.0, 0.3, 45.0, 0);
    std::string message;
    m.Validate(&message, nullptr);
    EXPECT_EQ(message, "Abstand First:\t\t\t0.0 <= a <= 20.0 m\r\n");
}

TEST_F(MuendungTest, ValueListing) {
    CMuendung plain;
    plain.m_strGestaltung.SetValue("Offene Mündung");
    AusgabeZeilen lines;
    // The counter is raised before it is used: 4 on entry becomes 5, and the lines are numbered
    // 05.0.0. The second outlet goes on from there with 06.0.0.
    int counter = 4;
    plain.AddAusgabe(lines, counter);
    EXPECT_EQ(counter, 5);
    ASSERT_EQ(lines.size(), 4u) << "no position and no obstacle block for a zero position";
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], "Mündung");
    EXPECT_EQ(lines[0]->m_nArt, 1);
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kNummer], "05.0.0");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kBezeichnung], "Offene Mündung");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kEinheit], "Zeta");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kBezeichnung], "Winddruck");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kEinheit], "Pa");
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kWert1], "Inland-Region (>20km von Küste)");

    CMuendung full = Hindernis(15.0, 20.0, 20.0, 20.0);
    full.m_nLuftSeite.SetValue(CMuendung::kGegenueber);
    full.m_nRegion.SetValue(CMuendung::kKueste);
    full.CalcGeschwindigkeitsdruck();
    // Emptying the list lets the indices below start at the second outlet's own first line.
    lines.clear();
    full.AddAusgabe(lines, counter);
    // Thirteen lines are the four basic ones, five for the position on the building (heading, a,
    // h, pitch, side) and four for the obstacle (heading, distance, two angles).
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kWert1], "Küsten-Region");
    EXPECT_EQ(lines[4]->m_Spalte[CAusgabeZeile::kBezeichnung], "WINDDRUCK - LAGE AM GEBÄUDE");
    EXPECT_EQ(lines[4]->m_nArt, 2);
    EXPECT_EQ(lines[5]->m_Spalte[CAusgabeZeile::kBezeichnung], "Abstand First - vertikal");
    EXPECT_EQ(lines[5]->m_Spalte[CAusgabeZeile::kEinheit], "m");
    EXPECT_EQ(lines[7]->m_Spalte[CAusgabeZeile::kEinheit], "°");
    EXPECT_EQ(lines[8]->m_Spalte[CAusgabeZeile::kWert1], "gegenüber liegende Seite ");
    EXPECT_EQ(lines[8]->m_nArt, 1);
    EXPECT_EQ(lines[9]->m_Spalte[CAusgabeZeile::kBezeichnung], "WINDDRUCK - UMGEBUNG/HINDERNISSE");
    EXPECT_EQ(lines[10]->m_Spalte[CAusgabeZeile::kBezeichnung], "Abstand zum Hinderniss");
    EXPECT_EQ(lines[11]->m_Spalte[CAusgabeZeile::kBezeichnung], "Winkel horizontal");
    EXPECT_EQ(lines[12]->m_Spalte[CAusgabeZeile::kBezeichnung], "Höhenwinkel");
    for (const auto& line : lines) EXPECT_EQ(line->m_Spalte[CAusgabeZeile::kNummer], "06.0.0");
}

// Gives an outlet whose fields are set directly and do not fit together physically. It serves the
// copy and archive tests, which must not recalculate it.
CMuendung Filled() {
    CMuendung m;
    m.m_strGestaltung.SetValue("Venturi");
    m.m_nFrei.SetValue(7);
    m.m_strEintritt.SetValue("Gitter 04");
    m.m_bVergittert = 1;
    m.m_bZonenregelAus = 0;
    double x = 0.5;
    // Steps of 1.25 give every field its own number, from 1.75 for the first to 15.5 for m_dHH, so
    // two swapped fields show up. All are exact in binary, which allows comparison without a
    // tolerance.
    for (CWDouble* d : {&m.m_dZetaAustritt, &m.m_dZetaEintritt, &m.m_dA, &m.m_dH, &m.m_dDachneigung, &m.m_dL,
                        &m.m_dAlpha, &m.m_dBeta, &m.m_dPL, &m.m_dS1, &m.m_dS2, &m.m_dHH})
        d->SetValue(x += 1.25);
    m.m_nLuftSeite.SetValue(1);
    m.m_nRegion.SetValue(1);
    m.m_nHindernisse.SetValue(1);
    m.m_dZetaAustrittVorschlag = 1.1;
    m.m_dZetaEintrittVorschlag = 0.9;
    return m;
}

TEST_F(MuendungTest, CopyAndCompare) {
    const CMuendung source = Filled();
    CMuendung copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_EQ(copy.m_nFrei.GetValue(), 7);
    EXPECT_EQ(copy.m_dZetaEintrittVorschlag, 0.9);
    EXPECT_EQ(copy.m_dHH.GetValue(), source.m_dHH.GetValue());

    // CopyFrom carries these fields over, as shown above, but IsEqual ignores them. A new field
    // needs a decision for each of the two methods.
    copy.m_nFrei.SetValue(8);
    copy.m_dZetaAustrittVorschlag = 3.0;
    EXPECT_TRUE(copy.IsEqual(source)) << "neither the further value nor the proposals count";
    copy.m_dHH.SetValue(0.0);
    EXPECT_TRUE(copy.IsDifferent(source));
    // Copying again undoes the previous edit, so that each inequality has a single cause.
    copy.CopyFrom(source);
    copy.m_bVergittert = 0;
    EXPECT_FALSE(copy.IsEqual(source));
    copy.CopyFrom(source);
    copy.m_strEintritt.SetValue("anders");
    EXPECT_FALSE(copy.IsEqual(source));
}

// The bytes of an outlet as a file of version v holds them.
std::vector<std::uint8_t> OldOutlet(int v, CMuendung& m) {
    // The layout is written out by hand and not through CMuendung::Serialize, which makes it an
    // independent reference. The order matters: the inlet proposal comes before the outlet
    // proposal, and later additions are appended at the end.
    auto ar = archive::CArchive::ForStoring();
    ar << m.m_bZonenregelAus << m.m_dZetaEintrittVorschlag << m.m_dZetaAustrittVorschlag;
    m.m_strGestaltung.Serialize(ar);
    for (CWerte* item : std::initializer_list<CWerte*>{&m.m_dZetaAustritt, &m.m_dZetaEintritt, &m.m_dA, &m.m_dH,
                                                       &m.m_dDachneigung, &m.m_nLuftSeite, &m.m_nRegion,
                                                       &m.m_nHindernisse, &m.m_dL, &m.m_dAlpha, &m.m_dBeta, &m.m_dPL})
        item->Serialize(ar);
    if (v > 61) {
        m.m_dS1.Serialize(ar);
        m.m_dS2.Serialize(ar);
        m.m_dHH.Serialize(ar);
    }
    if (v > 82) m.m_nFrei.Serialize(ar);
    if (v >= 86) {
        m.m_strEintritt.Serialize(ar);
        ar << m.m_bVergittert;
    }
    return ar.TakeBytes();
}

TEST_F(MuendungTest, ArchiveAcrossVersions) {
    CMuendung source = Filled();
    // The versions lie on both sides of each layout change: 61 and 62 for the obstacle sides and
    // height, 82 and 83 for m_nFrei, 85 and 86 for the inlet design and its grating flag.
    for (int v : {52, 61, 62, 82, 83, 85, 86, kCurrentFileVersion}) {
        SCOPED_TRACE(v);
        CMuendung loaded;
        // Serialize takes the layout from this global version, so it must be set before loading.
        // It is put back afterwards because storing at the end of the test needs the current one.
        SetFileVersion(v);
        auto ar = archive::CArchive::ForLoading(OldOutlet(v, source));
        loaded.Serialize(ar);
        // Reaching the end exactly proves that no field was skipped. A loader that ignored a
        // trailing field would still pass the value checks for the others.
        EXPECT_TRUE(ar.AtEnd());
        SetFileVersion(kCurrentFileVersion);
        EXPECT_EQ(loaded.m_strGestaltung.GetValue(), "Venturi");
        EXPECT_EQ(loaded.m_dPL.GetValue(), source.m_dPL.GetValue());
        EXPECT_EQ(loaded.m_dZetaAustrittVorschlag, 1.1);
        EXPECT_EQ(loaded.m_nHindernisse.GetValue(), 1);
        // Version 61 has no m_dHH, so it stays 0.0, while version 62 delivers 15.5.
        EXPECT_EQ(loaded.m_dHH.GetValue(), v > 61 ? source.m_dHH.GetValue() : 0.0);
        EXPECT_EQ(loaded.m_nFrei.GetValue(), v > 82 ? 7 : 0);
        EXPECT_EQ(loaded.m_strEintritt.GetValue(), v >= 86 ? "Gitter 04" : "");
        EXPECT_EQ(loaded.m_bVergittert, v >= 86 ? 1 : 0);
    }
    // Storing writes the newest layout.
    auto ar = archive::CArchive::ForStoring();
    source.Serialize(ar);
    EXPECT_EQ(ar.TakeBytes(), OldOutlet(kCurrentFileVersion, source));
}

TEST_F(MuendungTest, TruncatedArchiveThrowsAndChangesNothing) {
    CMuendung source = Filled();
    std::vector<std::uint8_t> bytes = OldOutlet(kCurrentFileVersion, source);
    // The cut hits the last field, so the error comes only after the others have been read.
    // Serialize may therefore not write into the outlet until everything has arrived: a keeps 1.25
    // and does not become the stored 4.25.
    bytes.resize(bytes.size() - 2);
    CMuendung m;
    m.m_dA.SetValue(1.25);
    auto ar = archive::CArchive::ForLoading(bytes);
    EXPECT_THROW(m.Serialize(ar), archive::ArchiveError);
    EXPECT_EQ(m.m_dA.GetValue(), 1.25);
    EXPECT_EQ(m.m_strGestaltung.GetValue(), "");
}

}  // namespace
}  // namespace kestrel::test
