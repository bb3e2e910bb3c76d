// Sizes of the manufacturer systems (QUERSCHN), the construction type by
// thermal resistance (BAUART) and the standard inner dimensions.

#include "components/flue/Querschnitt.h"
#include "foundation/app/ProcessValues.h"
#include "tests/components/flue/rohr/RohrTestEnv.h"

#include <cmath>

namespace kestrel::test {
namespace {

using Row = std::map<std::string, std::string>;

// Builds one QUERSCHN row as column name and text. For a round shape WEITE1 and W1_S carry the
// diameters and the second widths stay "0"; the columns ending in _S belong to the outer pipe or
// shaft.
Row Querschnitt(int sysnr, int qform, const char* w1, const char* w2, int qformS, const char* w1s, const char* w2s,
                const char* wa, const char* waS) {
    return {{"SYSNR", std::to_string(sysnr)}, {"QFORM", std::to_string(qform)}, {"WEITE1", w1}, {"WEITE2", w2},
            {"QFORM_S", std::to_string(qformS)}, {"W1_S", w1s}, {"W2_S", w2s}, {"WA", wa}, {"WA_S", waS}};
}

// SetUp only writes the size table. A test opens it with OpenTables itself, so it can first add
// another table such as BAUART, or leave the tables closed to check the lookups without data.
class RohrProdukteTest : public RohrTest {
protected:
    void SetUp() override {
        RohrTest::SetUp();
        // The rows are not in size order: the round sizes of system 62 come as 0.130, 0.100,
        // 0.150, 0.113. Stepping from 0.130 down to 0.113 therefore depends on an ordering by
        // size, not on the order written here. System 64 has no outer size, and system 70 has no
        // wall thicknesses.
        WriteTable(TableId::Querschn,
                   {
                       Querschnitt(62, 0, "0.130", "0", 0, "0.180", "0", "0.0008", "0.0006"),
                       Querschnitt(62, 0, "0.100", "0", 0, "0.150", "0", "0.0006", "0.0005"),
                       Querschnitt(62, 2, "0.150", "0.200", 2, "0.250", "0.300", "0.0008", "0.0006"),
                       Querschnitt(62, 0, "0.150", "0", 0, "0.200", "0", "0.0008", "0.0006"),
                       Querschnitt(62, 0, "0.113", "0", 0, "0.163", "0", "0.0006", "0.0005"),
                       Querschnitt(62, 2, "0.100", "0.150", 2, "0.200", "0.250", "0.0006", "0.0005"),
                       Querschnitt(64, 0, "0.160", "0", 0, "0", "0", "0.0010", "0"),
                       Querschnitt(70, 0, "0.375", "0", 0, "0.450", "0", "0", "0"),
                       Querschnitt(70, 0, "0.125", "0", 0, "0.200", "0", "0", "0"),
                   });
    }

    // A section of manufacturer system sysnr (the construction number of its first layer).
    std::unique_ptr<CTestRohr> System(int sysnr, int shape, double d, double w1 = 0.0, double w2 = 0.0) {
        auto r = NewRohr();
        // The number of layer 0 is the key into SYSNR, and m_bNeuBerechnen = 1 marks the wall as
        // one of a construction type; with 0, WaehleBauartNachWdw reads nothing.
        r->m_Wdw.Schicht(0).m_nBauartNr = sysnr;
        r->m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
        r->m_nQForm.SetValue(shape);
        r->m_dDurchmesser.SetValue(d);
        r->m_dWeite1.SetValue(w1);
        r->m_dWeite2.SetValue(w2);
        // Both walls start as presets, which a lookup may overwrite. In the state kStateUser an
        // entered thickness would be kept.
        r->m_dDicke1.SetState(kStatePreset);
        r->m_dWandstaerkeAussen.SetState(kStatePreset);
        return r;
    }

    // The lookups must leave the table on its primary index, also when they find nothing. A search
    // that left another tag selected would change the row order for whoever uses the shared table
    // next.
    bool PrimarySelected() const { return Querschn().SelectedTag() == Querschn().m_pTagPrimary; }
    CQuerschnTable& Querschn() const { return *GetDatenbank()->Querschn(); }
};

// The lookup goes from the inner size to the outer one: system 62 with 0.13 m hits the row with
// outer diameter 0.18, inner wall 0.0008 and outer wall 0.0006.
TEST_F(RohrProdukteTest, FindSystemLuftspaltTakesTheOuterSizeAndTheWalls) {
    OpenTables();
    auto r = System(62, QForm::kRund, 0.13);
    EXPECT_TRUE(r->FindSystemLuftspalt());
    EXPECT_TRUE(PrimarySelected());
    EXPECT_EQ(r->m_nQFormAussen.GetValue(), QForm::kRund);
    EXPECT_DOUBLE_EQ(r->m_dDurchmesserAussen.GetValue(), 0.18);
    EXPECT_DOUBLE_EQ(r->m_dDicke1.GetValue(), 0.0008);
    EXPECT_DOUBLE_EQ(r->m_dWandstaerkeAussen.GetValue(), 0.0006);

    // A thickness the user entered stays.
    auto user = System(62, QForm::kRund, 0.13);
    user->m_dDicke1.SetState(kStateUser);
    user->m_dDicke1.SetValue(0.002);
    EXPECT_TRUE(user->FindSystemLuftspalt());
    EXPECT_EQ(user->m_dDicke1.GetValue(), 0.002);

    // A rectangle is matched by both widths: 0.1 x 0.15 gives the outer size 0.2 x 0.25.
    auto rect = System(62, QForm::kRechteck, 0.0, 0.1, 0.15);
    EXPECT_TRUE(rect->FindSystemLuftspalt());
    EXPECT_EQ(rect->m_nQFormAussen.GetValue(), QForm::kRechteck);
    EXPECT_DOUBLE_EQ(rect->m_dWeite1Aussen.GetValue(), 0.2);
    EXPECT_DOUBLE_EQ(rect->m_dWeite2Aussen.GetValue(), 0.25);

    // Not listed, or listed without an outer size: nothing changes.
    for (auto [sysnr, d] : {std::pair{62, 0.14}, {64, 0.16}, {99, 0.13}}) {
        auto none = System(sysnr, QForm::kRund, d);
        // The 0.5 makes a stray write visible. For system 64 the row exists but lists an outer
        // width of 0, which must count as a miss and not be copied over the 0.5.
        none->m_dDurchmesserAussen.SetValue(0.5);
        EXPECT_FALSE(none->FindSystemLuftspalt()) << sysnr << " " << d;
        EXPECT_EQ(none->m_dDurchmesserAussen.GetValue(), 0.5);
        EXPECT_EQ(none->m_dDicke1.GetValue(), 0.0);
        EXPECT_TRUE(PrimarySelected());
    }
}

// Direction 0 moves to the next larger size, 1 to the next smaller. The start is the first listed
// size not below the current one: 0.120 lands on 0.130, and 0.200 lies past the end, so one step
// back gives 0.150. The outer size and the walls come from the same row as the new inner size.
TEST_F(RohrProdukteTest, SetSystemGroesseStepsThroughTheListedSizes) {
    OpenTables();
    const struct {
        double d;
        int direction;
        double expected, outer, wall;
    } cases[] = {
        {0.130, 0, 0.150, 0.200, 0.0008},  // next larger
        {0.130, 1, 0.113, 0.163, 0.0006},  // next smaller
        {0.100, 1, 0.100, 0.150, 0.0006},  // stays on the first row
        {0.150, 0, 0.150, 0.200, 0.0008},  // stays on the last row
        {0.120, 5, 0.130, 0.180, 0.0008},  // other directions snap to the size found
        {0.000, 0, 0.100, 0.150, 0.0006},  // without a size no search: the first row
        {0.200, 1, 0.150, 0.200, 0.0008},  // beyond the list, one back from its end
    };
    for (const auto& c : cases) {
        auto r = System(62, QForm::kRund, c.d);
        r->SetSystemGroesse(c.direction);
        EXPECT_DOUBLE_EQ(r->m_dDurchmesser.GetValue(), c.expected) << c.d << " " << c.direction;
        EXPECT_DOUBLE_EQ(r->m_dDurchmesserAussen.GetValue(), c.outer) << c.d << " " << c.direction;
        EXPECT_DOUBLE_EQ(r->m_dDicke1.GetValue(), c.wall) << c.d << " " << c.direction;
        EXPECT_TRUE(PrimarySelected());
    }
    auto rect = System(62, QForm::kRechteck, 0.0, 0.15, 0.2);
    // Both widths move together as one pair, from 0.15 x 0.2 back to 0.1 x 0.15, and the outer
    // pair follows.
    rect->SetSystemGroesse(1);
    EXPECT_DOUBLE_EQ(rect->m_dWeite1.GetValue(), 0.1);
    EXPECT_DOUBLE_EQ(rect->m_dWeite2.GetValue(), 0.15);
    EXPECT_EQ(rect->m_nQFormAussen.GetValue(), QForm::kRechteck);
    EXPECT_DOUBLE_EQ(rect->m_dWeite2Aussen.GetValue(), 0.25);

    // No row of the system and shape, or beyond the list without a move: nothing changes.
    auto square = System(62, QForm::kQuadrat, 0.1, 0.1);
    // System 62 has only round and rectangular rows, so a square section finds no list to step
    // through, although 0.1 occurs in it as a width of another shape.
    square->SetSystemGroesse(0);
    EXPECT_EQ(square->m_dWeite1.GetValue(), 0.1);
    EXPECT_EQ(square->m_dDurchmesserAussen.GetValue(), 0.0);
    auto beyond = System(62, QForm::kRund, 0.2);
    // Direction 5 only snaps to the size found, and nothing is listed at or above 0.2. Direction 1
    // from the same start does reach 0.150.
    beyond->SetSystemGroesse(5);
    EXPECT_EQ(beyond->m_dDurchmesser.GetValue(), 0.2);
}

TEST_F(RohrProdukteTest, FindNaechsteWeiteTakesTheNearerAndTheSmallerOnATie) {
    OpenTables();
    const struct {
        double x, expected, out;
    } cases[] = {
        {0.25, 0.125, 0.2},   // exactly between 0.125 and 0.375
        {0.125, 0.125, 0.2},  // listed
        {0.3, 0.375, 0.45},
        {0.1, 0.125, 0.2},    // below all
        {0.5, 0.375, -7.0},   // above all: the largest, out untouched
    };
    for (const auto& c : cases) {
        auto r = System(70, QForm::kRund, 0.0);
        // The -7.0 cannot come from the table, so it shows whether the outer width of the chosen
        // row was written. Above the largest size the function returns 0.375 but leaves this value
        // alone.
        double out = -7.0;
        EXPECT_DOUBLE_EQ(r->FindNaechsteWeite(c.x, &out), c.expected) << c.x;
        EXPECT_DOUBLE_EQ(out, c.out) << c.x;
        EXPECT_TRUE(PrimarySelected());
    }
    auto own = System(70, QForm::kRund, 0.3);
    EXPECT_DOUBLE_EQ(own->FindNaechsteWeite(-1.0, nullptr), 0.375) << "-1 stands for the own diameter";
    // Without rows for the system the input comes back unchanged, so a caller cannot tell a miss
    // from an exact hit by the result alone.
    auto none = System(99, QForm::kRund, 0.0);
    EXPECT_EQ(none->FindNaechsteWeite(0.21, nullptr), 0.21);
}

TEST_F(RohrProdukteTest, SchaetzeQuerschnittSnapsToTheNearerListedSize) {
    OpenTables();
    // 0.01 kg/s: A = 0.24 * 0.01^0.7 = 0.009555 m2, d0 = 0.1103 m between 0.100 and 0.113.
    EXPECT_NEAR(0.24 * std::pow(0.01, 0.7), 0.009555, 1e-6);
    EXPECT_NEAR(std::sqrt(4 * 0.24 * std::pow(0.01, 0.7) / 3.141592654), 0.1103, 1e-4);
    auto r = System(62, QForm::kRund, 0.0);
    double d = 0, w1 = 0, w2 = 0, area = 0, umfang = 0;
    // The estimate of 0.1103 is 0.0103 above 0.100 but only 0.0027 below 0.113, so 0.113 is taken.
    r->SchaetzeQuerschnitt(QForm::kRund, 0.01, &d, &w1, &w2, &area, &umfang);
    double a = 0, u = 0, dh = 0;
    // Area and perimeter must belong to the snapped diameter of 0.113, not to the estimate of
    // 0.1103 that led to it.
    CalcQuerschnitt(0.113, 0, 0, QForm::kRund, a, u, dh);
    EXPECT_DOUBLE_EQ(d, 0.113);
    EXPECT_DOUBLE_EQ(area, a);
    EXPECT_DOUBLE_EQ(umfang, u);
}

TEST_F(RohrProdukteTest, WithoutListedSizesTheStandardDimensionsServe) {
    // The file uses decimal commas; R entries are round diameters, O entries are width pairs split
    // at the x. Compared as text, "10,0" would sort before "9,0", which the pair cases below rule
    // out.
    WriteFile(dir() / "INNENTAB.INI", "[INNENTAB]\nR1=0,10\nR2=0,11\nR3=0,12\nO1=10,0x1\nO2=9,0x1\nO3=0,2x0,3\n");
    SetProgramFolderMode(true);
    OpenTables();
    auto r = System(99, QForm::kRund, 0.0);
    double d = 0, w1 = 0, w2 = 0, area = 0, umfang = 0;
    r->SchaetzeQuerschnitt(QForm::kRund, 0.01, &d, &w1, &w2, &area, &umfang);
    EXPECT_DOUBLE_EQ(d, 0.11) << "0.11 lies nearer to 0.1103 than 0.12";

    // Pairs go by their numbers: 10.0 m comes after 9.0 m.
    const struct {
        double w1, w2;
        int direction;
        double e1, e2;
    } pairs[] = {
        {9.0, 1.0, 0, 10.0, 1.0}, {10.0, 1.0, 1, 9.0, 1.0}, {9.5, 0.0, 0, 10.0, 1.0}, {9.5, 0.0, 1, 9.0, 1.0},
        {10.0, 1.0, 0, 10.0, 1.0}, {0.2, 0.3, 1, 0.2, 0.3}, {0.2, 0.3, 0, 9.0, 1.0},
    };
    // By number the order is 0.2 x 0.3, 9.0 x 1.0, 10.0 x 1.0. The unlisted 9.5 x 0.0 falls
    // between the last two, so it goes up to 10.0 or down to 9.0, while the first and last pair
    // stay put at their ends.
    for (const auto& p : pairs) {
        double pw1 = p.w1, pw2 = p.w2, pd = 0;
        // The second width is passed ahead of the first. With the two exchanged, 9.0 x 1.0 would
        // be searched as 1.0 x 9.0.
        r->FindSystemWeite(p.direction, QForm::kRechteck, &pd, &pw2, &pw1, false);
        EXPECT_EQ(pw1, p.e1) << p.w1 << "x" << p.w2 << " " << p.direction;
        EXPECT_EQ(pw2, p.e2) << p.w1 << "x" << p.w2 << " " << p.direction;
    }
    // A round value beyond the list stays.
    double big = 0.5;
    // A round shape needs only the diameter, so both width pointers may be null.
    r->FindSystemWeite(0, QForm::kRund, &big, nullptr, nullptr, false);
    EXPECT_EQ(big, 0.5);
}

TEST_F(RohrProdukteTest, WallThicknessesAndEntriesOfTheSystem) {
    OpenTables();
    auto r = System(62, QForm::kRund, 0.13);
    // No thickness is negative, so a remaining -1 tells that an output was not written.
    double gap = -1, wall = -1;
    r->GetSystemWandstaerken(&gap, &wall);
    EXPECT_EQ(gap, -1.0);
    EXPECT_DOUBLE_EQ(wall, 0.026) << "(0.18 - 0.13) / 2 + 0.0006 to 1/1000 goes to the wall without an air routing";
    // With the air routing the 0.0256, rounded to 0.026, is the gap, and the wall output receives
    // the thickness of the inner pipe instead, 0.0008.
    r->m_nLuftFuehrung = 3;
    wall = -1;
    r->GetSystemWandstaerken(&gap, &wall);
    EXPECT_DOUBLE_EQ(gap, 0.026);
    EXPECT_DOUBLE_EQ(wall, 0.0008);
    // System 64 lists no outer size, so there is no gap to add in and the wall is the plain WA
    // value.
    auto plain = System(64, QForm::kRund, 0.16);
    wall = -1;
    plain->GetSystemWandstaerken(&gap, &wall);
    EXPECT_DOUBLE_EQ(wall, 0.001);
    EXPECT_TRUE(PrimarySelected());

    EXPECT_TRUE(r->HasSystemEintrag()) << "no manufacturer system";
    // Only with a manufacturer system set does the size matter: 0.13 is listed for system 62, 0.14
    // is not.
    r->m_nHerstellerSystem = 11;
    EXPECT_TRUE(r->HasSystemEintrag());
    r->m_dDurchmesser.SetValue(0.14);
    EXPECT_FALSE(r->HasSystemEintrag());
}

TEST_F(RohrProdukteTest, ASizeChangeTakesTheWallsOfTheNewSize) {
    OpenTables();
    auto r = System(62, QForm::kRund, 0.13);
    // This flag lets WertGeaendert replace the walls. The section "frei" below lacks it and keeps
    // its 0.002, although its wall is a preset too and the new size is listed.
    r->m_bIstHerstellerSystem = 1;
    r->m_dDicke1.SetValue(0.0008);
    r->m_dWandstaerkeAussen.SetValue(0.0006);
    r->m_dDurchmesser.SetValue(0.10);
    r->WertGeaendert(r->m_dDurchmesser);
    EXPECT_DOUBLE_EQ(r->m_dDicke1.GetValue(), 0.0006);
    EXPECT_DOUBLE_EQ(r->m_dWandstaerkeAussen.GetValue(), 0.0005);
    EXPECT_TRUE(PrimarySelected());
    // An entered wall stays; a size the system does not list changes nothing.
    r->m_dDicke1.SetState(kStateUser);
    r->m_dDurchmesser.SetValue(0.13);
    r->WertGeaendert(r->m_dDurchmesser);
    EXPECT_DOUBLE_EQ(r->m_dDicke1.GetValue(), 0.0006);
    EXPECT_DOUBLE_EQ(r->m_dWandstaerkeAussen.GetValue(), 0.0006);
    r->m_dDurchmesser.SetValue(0.14);
    r->WertGeaendert(r->m_dDurchmesser);
    EXPECT_DOUBLE_EQ(r->m_dWandstaerkeAussen.GetValue(), 0.0006);
    // Outside a manufacturer system the walls are the user's.
    auto frei = System(62, QForm::kRund, 0.13);
    frei->m_dDicke1.SetValue(0.002);
    frei->m_dDurchmesser.SetValue(0.10);
    frei->WertGeaendert(frei->m_dDurchmesser);
    EXPECT_DOUBLE_EQ(frei->m_dDicke1.GetValue(), 0.002);
}

TEST_F(RohrProdukteTest, CheckSchachtMassFindsTheInnerSizeOfAShaft) {
    OpenTables();
    // The section starts with another shape than the shaft, so a hit has to set the shape as well
    // as the size. The search runs in reverse, from the outer 0.163 to the inner 0.113.
    auto r = System(62, QForm::kQuadrat, 0.0);
    r->m_nQFormAussen.SetValue(QForm::kRund);
    r->m_dDurchmesserAussen.SetValue(0.163);
    EXPECT_TRUE(r->CheckSchachtMass());
    EXPECT_EQ(r->m_nQForm.GetValue(), QForm::kRund);
    EXPECT_DOUBLE_EQ(r->m_dDurchmesser.GetValue(), 0.113);
    EXPECT_DOUBLE_EQ(r->m_dDicke1.GetValue(), 0.0006);

    auto rect = System(62, QForm::kRund, 0.0);
    rect->m_nQFormAussen.SetValue(QForm::kRechteck);
    rect->m_dWeite1Aussen.SetValue(0.3);  // either order
    rect->m_dWeite2Aussen.SetValue(0.25);
    EXPECT_TRUE(rect->CheckSchachtMass());
    EXPECT_EQ(rect->m_nQForm.GetValue(), QForm::kRechteck);
    EXPECT_DOUBLE_EQ(rect->m_dWeite1.GetValue(), 0.15);
    EXPECT_DOUBLE_EQ(rect->m_dWeite2.GetValue(), 0.2);

    // No row has 0.26 as an outer width; the match has to hit a listed size and does not take the
    // nearest.
    rect->m_dWeite2Aussen.SetValue(0.26);
    EXPECT_FALSE(rect->CheckSchachtMass());
    EXPECT_TRUE(PrimarySelected());
}

// For 0.2 the candidates of manufacturer 11 are 0.3 and 0.5, and the smaller one wins, number 3.
// The 0.25 of manufacturer 12 lies closer but must not be considered, and the rows are again not
// in order of resistance.
TEST_F(RohrProdukteTest, WaehleBauartNachWdwTakesTheNextHigherResistance) {
    WriteTable(TableId::Bauart, {{{"HERSTELLER", "11"}, {"WDW", "0.1"}, {"SYSNR", "1"}},
                                 {{"HERSTELLER", "11"}, {"WDW", "0.5"}, {"SYSNR", "2"}},
                                 {{"HERSTELLER", "11"}, {"WDW", "0.3"}, {"SYSNR", "3"}},
                                 {{"HERSTELLER", "12"}, {"WDW", "0.25"}, {"SYSNR", "4"}}});
    OpenTables();
    FakeWdwQuelle quelle;
    WdwBauart neu;
    neu.bezeichnung = "Neu";
    neu.wa = 0.02;
    neu.wdw = 0.3;
    neu.sysnr = 3;
    neu.rauhigkeit = 0.0015;
    quelle.bauarten[3] = neu;
    // Declared after quelle, so it is destroyed first and the source outlives its registration.
    ScopedWdwMaterialSource guard(quelle);

    // The section starts with number 5, so the 3 checked below can only come from the selection.
    auto r = System(5, QForm::kRund, 0.13);
    r->m_nHerstellerSystem = 11;
    r->m_dWdw.SetValue(0.2);
    r->m_nLuftFuehrung = 1;
    r->WaehleBauartNachWdw();
    EXPECT_TRUE(quelle.gelesen.empty()) << "not with an air routing";
    r->m_nLuftFuehrung = 0;
    r->WaehleBauartNachWdw();
    EXPECT_EQ(quelle.gelesen, std::vector<long>{3});
    EXPECT_EQ(r->m_Wdw.Schicht(0).m_strName.GetValue(), "Neu");
    EXPECT_EQ(r->m_Wdw.Schicht(0).m_nBauartNr, 3);
    // The one roughness of the construction type goes to both the inner and the outer surface.
    EXPECT_EQ(r->m_dRauigkeit.GetValue(), 0.0015);
    EXPECT_EQ(r->m_dRauigkeitAussen.GetValue(), 0.0015);

    auto free = System(5, QForm::kRund, 0.13);
    free->m_Wdw.Schicht(0).m_bNeuBerechnen = 0;
    free->WaehleBauartNachWdw();
    // The list still holds the read made for the first section, so a size of 1 means that this
    // call added none.
    EXPECT_EQ(quelle.gelesen.size(), 1u) << "only for a wall of a construction type";
}

// OpenTables is not called here. Each lookup then answers as for a miss: false, an unchanged size,
// the input value, or -1.
TEST_F(RohrProdukteTest, WithoutTablesTheLookupsFindNothing) {
    auto r = System(62, QForm::kRund, 0.13);
    EXPECT_FALSE(r->FindSystemLuftspalt());
    EXPECT_FALSE(r->CheckSchachtMass());
    r->SetSystemGroesse(0);
    EXPECT_EQ(r->m_dDurchmesser.GetValue(), 0.13);
    EXPECT_EQ(r->FindNaechsteWeite(0.2, nullptr), 0.2);
    EXPECT_EQ(r->GetBauartKennwert(), -1.0);
}

TEST_F(RohrProdukteTest, BauartKennwertIsTheLargestAngle) {
    WriteTable(TableId::Bauart, {{{"SYSNR", "62"}, {"MAXWINKEL", "45"}}, {{"SYSNR", "63"}, {"MAXWINKEL", "0"}}});
    OpenTables();
    auto r = System(62, QForm::kRund, 0.13);
    EXPECT_EQ(r->GetBauartKennwert(), 45.0);
    auto zero = System(63, QForm::kRund, 0.13);
    // A listed angle of 0 counts as no value and gives the same -1 as a section without a
    // construction number.
    EXPECT_EQ(zero->GetBauartKennwert(), -1.0);
    auto none = NewRohr();
    EXPECT_EQ(none->GetBauartKennwert(), -1.0);
    CBauartTable& bauart = *GetDatenbank()->Bauart();
    // The search by SYSNR must also put the BAUART table back on its primary index, after hits and
    // misses alike.
    EXPECT_EQ(bauart.SelectedTag(), bauart.m_pTagPrimary);
}

}  // namespace
}  // namespace kestrel::test
