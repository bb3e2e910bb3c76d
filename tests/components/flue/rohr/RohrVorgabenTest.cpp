// The standard inner dimensions of "INNENTAB.INI", the default inlet
// resistance, the default construction type and the approval text.

#include "components/flue/bauart/Bauart.h"
#include "foundation/app/ProcessValues.h"
#include "tests/components/flue/rohr/RohrTestEnv.h"

namespace kestrel::test {
namespace {

class InnenTabTest : public RohrTest {};

// Each letter forms a numbered list of its own: R fills rund, Q fills quadrat and O fills paare.
// Reading goes up from 1 and ends at the first key with no value, so R4=0,2 is lost behind the
// empty R3. The values are sorted after reading: R1=0,13 and R2=0,08 come back as 0.08, 0.13.
TEST_F(InnenTabTest, ListsEndAtTheFirstEmptyValueAndAreSortedByNumber) {
    WriteFile(dir() / "INNENTAB.INI",
              "[INNENTAB]\nR1=0,13\nR2=0,08\nR3=\nR4=0,2\n"
              "Q1=0,15\nQ2=abc\n"
              "O1=0,2x0,3\nO2=10,0x1\nO3=0,25\nO4=9,0x1,5\n");
    // Without this mode the default file name has no extension, so the INNENTAB.INI written above
    // would not be found and the lists would stay empty.
    SetProgramFolderMode(true);
    const InnenTabellen t = ReadInnenTabellen();
    EXPECT_EQ(t.rund, (std::vector<double>{0.08, 0.13})) << "R4 lies behind the empty R3";
    EXPECT_EQ(t.quadrat, (std::vector<double>{0.0, 0.15})) << "a text that is no number reads as 0";
    // ASSERT instead of EXPECT, because the lines below index up to 3 and must not run on a
    // shorter list.
    ASSERT_EQ(t.paare.size(), 4u);
    EXPECT_EQ(t.paare[0], (InnenPaar{0.2, 0.3})) << "the comma after the x is converted as well";
    EXPECT_EQ(t.paare[1], (InnenPaar{0.25, 0.0})) << "without x the second width is 0";
    EXPECT_EQ(t.paare[2], (InnenPaar{9.0, 1.5}));
    // Sorted as text, "10,0x1" would come before "9,0x1,5"; the order here shows that the first
    // width is compared as a number.
    EXPECT_EQ(t.paare[3], (InnenPaar{10.0, 1.0})) << "10 m after 9 m";
}

TEST_F(InnenTabTest, TheFileNameComesFromTheProfileOutsideTheProgramFolderMode) {
    WriteFile(dir() / "INNENTAB.INI", "[INNENTAB]\nR1=0,1\n");
    WriteFile(dir() / "masse.ini", "[INNENTAB]\nR1=0,2\n");
    EXPECT_TRUE(ReadInnenTabellen().rund.empty()) << "the default name \"INNENTAB\" has no extension";
    WriteMainProfile("[INNENTAB]\nDatName=masse.ini\n");
    EXPECT_EQ(ReadInnenTabellen().rund, std::vector<double>{0.2});
    // DatName=masse.ini is still in the profile at this point, so the 0.1 below shows that the
    // program folder mode takes precedence over the profile entry.
    SetProgramFolderMode(true);
    EXPECT_EQ(InnenTabDatei(), GetProgramDir() + "/INNENTAB.INI");
    EXPECT_EQ(ReadInnenTabellen().rund, std::vector<double>{0.1});
}

// The lengths add up as 3 for "0,5", 73 blanks and 4 for "x0,7", which makes 80; O2 has one blank
// less and makes 79. The blanks before the x do not disturb the first width.
TEST_F(InnenTabTest, AValueCountsUpToSeventyNineCharacters) {
    // 80 characters: the "7" of the second width is cut off; 79 characters are read whole.
    WriteFile(dir() / "INNENTAB.INI", "[INNENTAB]\nO1=0,5" + std::string(73, ' ') + "x0,7\nO2=0,6" +
                                          std::string(72, ' ') + "x0,7\n");
    SetProgramFolderMode(true);
    const auto paare = ReadInnenPaare(InnenTabDatei());
    ASSERT_EQ(paare.size(), 2u);
    // The cut leaves "x0," at the end, which reads as 0, so a value that is too long loses digits
    // without any error.
    EXPECT_EQ(paare[0], (InnenPaar{0.5, 0.0}));
    EXPECT_EQ(paare[1], (InnenPaar{0.6, 0.7}));
}

// The lists belong to the class, not to one section. The first living section reads them and the
// end of the last one empties them, so a changed file takes effect only after all sections are
// gone.
TEST_F(InnenTabTest, TheSectionsShareTheListsWhileOneLives) {
    WriteFile(dir() / "INNENTAB.INI", "[INNENTAB]\nR1=0,1\nR2=0,12\n");
    SetProgramFolderMode(true);
    // Needs a clean start: a section left alive by an earlier test would keep the count above 0
    // and its lists in place.
    EXPECT_EQ(CRohr::GetLebendeAbschnitte(), 0);
    EXPECT_TRUE(CRohr::GetInnenTabellen().rund.empty());
    {
        auto a = NewRohr();
        // Rewritten between the two sections on purpose: if b read the file again, the lists would
        // hold 0.3 instead of 0.1 and 0.12.
        WriteFile(dir() / "INNENTAB.INI", "[INNENTAB]\nR1=0,3\n");
        auto b = NewRohr();
        EXPECT_EQ(CRohr::GetLebendeAbschnitte(), 2);
        EXPECT_EQ(CRohr::GetInnenTabellen().rund, (std::vector<double>{0.1, 0.12})) << "read by the first only";
    }
    EXPECT_EQ(CRohr::GetLebendeAbschnitte(), 0);
    EXPECT_TRUE(CRohr::GetInnenTabellen().rund.empty());
    // The count goes from 0 to 1 again, so this section reads the file anew and finds the 0.3
    // written while a and b were alive.
    auto c = NewRohr();
    EXPECT_EQ(CRohr::GetInnenTabellen().rund, std::vector<double>{0.3});
}

class SetDefaultWiderstandTest : public RohrTest {
protected:
    // Builds a section that meets the conditions for the default and carries marker values: a zeta
    // of -1.0 and a damper kind of 3. A marker that is still there afterwards shows that
    // SetDefaultWiderstand left the field alone.
    std::unique_ptr<CTestRohr> Eintritt(int art) {
        auto r = NewRohr();
        r->m_bHatEintritt = 1;
        r->m_nEintrittsArt.SetValue(art);
        r->m_Zeta.m_Entries[0].m_Zeta.SetValue(-1.0);
        r->m_Zeta.m_DamperKind.SetValue(3);
        return r;
    }
};

TEST_F(SetDefaultWiderstandTest, EntryZeroByTheKindOfInlet) {
    const struct {
        int art;
        const char* name;
        int type;
        // v1 and v2 are the expected parameters of the entry, lo and hi the limits of its angle.
        // The default of 87 degrees lies inside both ranges used, 0 to 90 and 60 to 90.
        double v1, v2, lo, hi;
        // False where the zeta must keep the marker -1.0, as for the branch; true where a value
        // must have been calculated.
        bool computed;
    } cases[] = {
        {EintrittsArt::kAbzweig, "Abzweige", ZetaTyp::kAbzweig, 0.0, 90.0, 0.0, 90.0, false},
        {EintrittsArt::kKnick, "Knick (Ld/Dh >=30)", ZetaTyp::kKnickA, 10.0, 90.0, 0.0, 90.0, true},
        {EintrittsArt::kBogen, "VELAR-Bogen", ZetaTyp::kStufen, 0.17, 90.0, 60.0, 90.0, true},
    };
    for (const auto& c : cases) {
        auto r = Eintritt(c.art);
        r->SetDefaultWiderstand();
        const ZetaEntry& e = r->m_Zeta.m_Entries[0];
        EXPECT_EQ(r->m_dEintrittsWinkel.GetValue(), 87.0) << c.art;
        EXPECT_EQ(e.m_Angle.GetValue(), 87.0) << c.art;
        EXPECT_EQ(e.m_Count.GetValue(), 1) << c.art;
        EXPECT_EQ(e.m_nAngleAdjustable, 1) << c.art;
        EXPECT_EQ(e.m_nAutoInserted, 1) << c.art;
        EXPECT_EQ(r->m_Zeta.m_DamperKind.GetValue(), 0) << c.art;
        EXPECT_EQ(e.m_Name.GetValue(), c.name) << c.art;
        EXPECT_EQ(e.m_nType, c.type) << c.art;
        EXPECT_EQ(e.m_dValue1, c.v1) << c.art;
        EXPECT_EQ(e.m_dValue2, c.v2) << c.art;
        EXPECT_EQ(e.m_Angle.GetMin(), c.lo) << c.art;
        EXPECT_EQ(e.m_Angle.GetMax(), c.hi) << c.art;
        EXPECT_EQ(e.m_Zeta.GetValue() != -1.0, c.computed) << c.art;
    }
    auto bend = Eintritt(EintrittsArt::kBogen);
    bend->SetDefaultWiderstand();
    EXPECT_DOUBLE_EQ(bend->m_Zeta.m_Entries[0].m_Zeta.GetValue(), 0.4) << "87 degrees of the firm's bend";

    // Any other kind: the common settings only.
    auto other = Eintritt(5);
    other->SetDefaultWiderstand();
    EXPECT_EQ(other->m_Zeta.m_Entries[0].m_nType, ZetaTyp::kLeer);
    EXPECT_EQ(other->m_Zeta.m_Entries[0].m_Angle.GetValue(), 87.0);
    // The marker survives, so an unknown kind gets the angle but no type and no calculated zeta.
    EXPECT_EQ(other->m_Zeta.m_Entries[0].m_Zeta.GetValue(), -1.0);
}

// Each of the three sections breaks exactly one condition: the status, the inlet flag or the
// structure. The angle of 0.0 and the empty type show that the method returns before it changes
// anything.
TEST_F(SetDefaultWiderstandTest, OnlyForANewSectionWithAnInletAndAConnectingPiece) {
    auto valid = Eintritt(EintrittsArt::kKnick);
    valid->SetStatus(kStatusValid);
    auto noInlet = Eintritt(EintrittsArt::kKnick);
    noInlet->m_bHatEintritt = 0;
    auto noStructure = Eintritt(EintrittsArt::kKnick);
    noStructure->SetSettings(nullptr);
    for (CTestRohr* r : {valid.get(), noInlet.get(), noStructure.get()}) {
        r->SetDefaultWiderstand();
        EXPECT_EQ(r->m_dEintrittsWinkel.GetValue(), 0.0);
        EXPECT_EQ(r->m_Zeta.m_Entries[0].m_nType, ZetaTyp::kLeer);
    }
    // Set after the loop, so that the three sections above are refused for their own reason and
    // not for the missing connecting piece.
    aufbau.verbindungsstueck = -1;
    auto none = Eintritt(EintrittsArt::kKnick);
    none->SetDefaultWiderstand();
    EXPECT_EQ(none->m_dEintrittsWinkel.GetValue(), 0.0);
}

TEST_F(SetDefaultWiderstandTest, OverpressureInSingleOccupancyTakesTheFirmsBend) {
    aufbau.ueberdruck = true;
    auto single = Eintritt(EintrittsArt::kAbzweig);
    single->SetDefaultWiderstand();
    // The kind itself is rewritten, not just entry 0: a section set up as a branch reports the
    // bend from here on.
    EXPECT_EQ(single->m_nEintrittsArt.GetValue(), EintrittsArt::kBogen);
    EXPECT_EQ(single->m_Zeta.m_Entries[0].m_nType, ZetaTyp::kStufen);
    SetMultipleOccupancy(true);
    auto multiple = Eintritt(EintrittsArt::kAbzweig);
    multiple->SetDefaultWiderstand();
    EXPECT_EQ(multiple->m_nEintrittsArt.GetValue(), EintrittsArt::kAbzweig);
}

// The key is "DefBauArt", the kind and a suffix: _S when the second argument is true, _A for a
// section with m_bSonderabschnitt when it is false. The profile group comes from classKey.
TEST_F(RohrTest, DefaultConstructionTypeByKind) {
    WriteMainProfile("[SCHORN]\nDefBauArt2=Ohne Endung\nDefBauArt2_S=Schacht 2\nDefBauArt2_A=Aufsatz 2\n"
                     "DefBauArt16_A=Aufsatz 16\nDefBauArt1_A=Aufsatz 1\n[VERB]\nDefBauArt1_S=Verb Schacht\n");
    auto r = NewRohr();
    EXPECT_EQ(r->GetDefBauArt(2, false), kStandardBauart) << "the key without suffix is not read";
    EXPECT_EQ(r->GetDefBauArt(2, true), "Schacht 2");
    // With true there is no fallback to the standard type: a missing _S key gives an empty text,
    // even though DefBauArt16_A is present.
    EXPECT_EQ(r->GetDefBauArt(16, true), "");
    EXPECT_EQ(r->GetDefBauArt(1, true), "");
    r->m_bSonderabschnitt = 1;
    EXPECT_EQ(r->GetDefBauArt(2, false), "Aufsatz 2");
    EXPECT_EQ(r->GetDefBauArt(16, false), "Aufsatz 16");
    // DefBauArt1_A stands in the profile and is still passed over, whereas kinds 2 and 16 take
    // their _A entry.
    EXPECT_EQ(r->GetDefBauArt(1, false), kStandardBauart) << "the top extension only for chimney kinds";
    EXPECT_EQ(r->GetDefBauArt(8, false), kStandardBauart);
    r->m_bSonderabschnitt = 0;
    r->classKey = "VERB";
    EXPECT_EQ(r->GetDefBauArt(1, true), "Verb Schacht");
    EXPECT_EQ(kStandardBauart, "VELAR Orvanth ® DW (0,6)");
}

// Several construction numbers share one profile key: 71, 78, 79 and 80 read "78", 76 and 77 read
// "76", 90 and 91 read "90". The text found is put in brackets, but an empty entry gives an empty
// text without brackets. Numbers 60 and 94 have no entry and fall back to built-in texts; 62 and
// -1 have none.
TEST_F(RohrTest, ApprovalTextByConstructionNumber) {
    WriteMainProfile("[Velar]\n78=Z-Achtundsiebzig\n76=Z-76\n90=\n");
    const struct {
        int nummer;
        const char* text;
    } cases[] = {
        {78, "(Z-Achtundsiebzig)"}, {79, "(Z-Achtundsiebzig)"}, {71, "(Z-Achtundsiebzig)"},
        {80, "(Z-Achtundsiebzig)"}, {76, "(Z-76)"},             {77, "(Z-76)"},
        {90, ""},                   {91, ""},                   {60, "(Z-7.4-3060)"},
        {94, "(Z-7.4-3094)"},       {62, ""},                   {-1, ""},
    };
    for (const auto& c : cases) {
        auto r = NewRohr();
        r->m_nHerstellerSystem = 3;
        r->m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
        r->m_Wdw.Schicht(0).m_nBauartNr = c.nummer;
        EXPECT_EQ(r->GetZulassung(), c.text) << c.nummer;
        // The same section without a manufacturer system gives no text, whatever its construction
        // number.
        r->m_nHerstellerSystem = 0;
        EXPECT_EQ(r->GetZulassung(), "") << c.nummer;
    }
    // The numbers that share key "78" keep defaults of their own.
    WriteMainProfile("");
    auto a = NewRohr();
    auto b = NewRohr();
    for (auto [r, n] : {std::pair{a.get(), 78}, {b.get(), 79}}) {
        r->m_nHerstellerSystem = 1;
        r->m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
        r->m_Wdw.Schicht(0).m_nBauartNr = n;
    }
    // With the profile emptied both numbers fall back to defaults, so sharing a key must not be
    // turned into sharing the default.
    EXPECT_NE(a->GetZulassung(), b->GetZulassung());
}

}  // namespace
}  // namespace kestrel::test
