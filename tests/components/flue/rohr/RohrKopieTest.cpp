// Copy modes and equality of the pipe section, over every member.

#include "tests/components/flue/rohr/RohrFelder.h"
#include "tests/components/flue/rohr/RohrTestEnv.h"

namespace kestrel::test {
namespace {

// Works on the field table from RohrFelder(): each entry can set a field from an int, read it back
// as text, and carries its copy group and whether equality looks at it. The tests loop over that
// table, so a field missing from it goes unnoticed by them.
class RohrKopieTest : public RohrTest {
protected:
    // Every field of a section gets a value of its own: seed base + its index.
    static void Fuelle(CRohr& r, int base) {
        // With base 1000 the field at index 7 is set from 1007, so two neighbouring fields swapped
        // by a copy show up as a mismatch. Bases 1000 and 2000 keep source and target apart as
        // long as the table has fewer than 1000 entries.
        const auto felder = RohrFelder();
        for (std::size_t n = 0; n < felder.size(); ++n) felder[n].setze(r, base + static_cast<int>(n));
    }
};

TEST_F(RohrKopieTest, EveryModeCopiesExactlyItsGroups) {
    const auto felder = RohrFelder();
    for (const int mode : {RohrKopie::kBauart, RohrKopie::kQuerschnitt, RohrKopie::kRest, RohrKopie::kAlles,
                           RohrKopie::kBauart | RohrKopie::kQuerschnitt}) {
        auto quelle = NewRohr();
        auto ziel = NewRohr();
        Fuelle(*quelle, 1000);
        Fuelle(*ziel, 2000);
        std::vector<std::string> vorher;
        // Has to be read before CopyFrom, which overwrites the target in place; these texts are
        // the expected values for the groups left out of the mode.
        for (const RohrFeld& f : felder) vorher.push_back(f.lies(*ziel));
        CRohr::SetCopyMode(mode);
        ziel->CopyFrom(*quelle);
        for (std::size_t n = 0; n < felder.size(); ++n) {
            const RohrFeld& f = felder[n];
            // Groups are bits: under kBauart | kQuerschnitt a field of either group must read like
            // the source, while a kRest field must still read as before.
            const std::string erwartet = (f.gruppe & mode) ? f.lies(*quelle) : vorher[n];
            EXPECT_EQ(f.lies(*ziel), erwartet) << "mode " << mode << ", " << f.name;
        }
    }
}

TEST_F(RohrKopieTest, TheConstructionGroupEmptiesTheConstructionLists) {
    auto quelle = NewRohr();
    auto ziel = NewRohr();
    for (auto& list : ziel->m_Bauarten) list.push_back(std::make_unique<CBauart>());
    // One entry in the source shows that the lists are emptied rather than copied: list 0 of the
    // target must end with 0 entries, not 1.
    quelle->m_Bauarten[0].push_back(std::make_unique<CBauart>());
    CRohr::SetCopyMode(RohrKopie::kQuerschnitt | RohrKopie::kRest);
    ziel->CopyFrom(*quelle);
    for (const auto& list : ziel->m_Bauarten) EXPECT_EQ(list.size(), 1u);
    CRohr::SetCopyMode(RohrKopie::kBauart);
    ziel->CopyFrom(*quelle);
    for (const auto& list : ziel->m_Bauarten) EXPECT_TRUE(list.empty());
}

TEST_F(RohrKopieTest, CopiedPartsAreCopiesAndMissingOnesAreDropped) {
    auto quelle = NewRohr();
    auto ziel = NewRohr();
    quelle->CreateVerbLuft(&aufbau);
    quelle->GetVerbLuft()->m_Laenge.SetValue(3.0);
    quelle->CreateUeberStroem().m_Zeta.SetValue(2.5);
    // No mode is set here, so the test depends on the class-wide copy mode covering both parts
    // when it starts.
    ziel->CopyFrom(*quelle);
    ASSERT_NE(ziel->GetVerbLuft(), nullptr);
    EXPECT_NE(ziel->GetVerbLuft(), quelle->GetVerbLuft());
    EXPECT_EQ(ziel->GetVerbLuft()->GetSettings(), &aufbau);
    ASSERT_NE(ziel->GetUeberStroem(), nullptr);
    EXPECT_NE(ziel->GetUeberStroem(), quelle->GetUeberStroem());
    EXPECT_EQ(ziel->GetUeberStroem()->m_Zeta.GetValue(), 2.5);

    auto leer = NewRohr();
    ziel->CopyFrom(*leer);
    EXPECT_EQ(ziel->GetVerbLuft(), nullptr);
    EXPECT_EQ(ziel->GetUeberStroem(), nullptr);
}

TEST_F(RohrKopieTest, AFullCopyIsEqual) {
    auto quelle = NewRohr();
    Fuelle(*quelle, 500);
    auto kopie = NewRohr();
    kopie->CopyFrom(*quelle);
    EXPECT_TRUE(kopie->IstGleich(*quelle));
    EXPECT_TRUE(quelle->IstGleich(*kopie));
    EXPECT_FALSE(kopie->IstUngleich(*quelle));
}

// The page edits a copy and the copy goes back only when it differs: an
// edit of any stored input value must make the two unequal.
TEST_F(RohrKopieTest, AnEditOfAnyComparedValueMakesTheSectionsUnequal) {
    auto quelle = NewRohr();
    Fuelle(*quelle, 500);
    for (const RohrFeld& f : RohrFelder()) {
        // A fresh copy per field keeps earlier edits out, so a difference can come only from the
        // field just set.
        auto kopie = NewRohr();
        kopie->CopyFrom(*quelle);
        ASSERT_TRUE(kopie->IstGleich(*quelle)) << f.name;
        f.setze(*kopie, 9000);
        if (f.lies(*kopie) == f.lies(*quelle)) continue;  // nothing changed: nothing to detect
        // Checked in both directions: a field not marked verglichen must leave the sections equal
        // after the edit.
        EXPECT_EQ(kopie->IstUngleich(*quelle), f.verglichen) << f.name;
    }
}

TEST_F(RohrKopieTest, DuctsAndOpeningsCountOnlyWhenBothHaveOne) {
    auto a = NewRohr();
    auto b = NewRohr();
    a->CreateUeberStroem().m_Zeta.SetValue(4.0);
    EXPECT_TRUE(a->IstGleich(*b)) << "an opening on one side only is not compared";
    // Only now do both sides have an opening, so 4.0 against 5.0 counts as a difference.
    b->CreateUeberStroem().m_Zeta.SetValue(5.0);
    EXPECT_TRUE(a->IstUngleich(*b));
    a->CreateVerbLuft(&aufbau);
    EXPECT_TRUE(a->IstUngleich(*b)) << "a duct on one side only";
}

}  // namespace
}  // namespace kestrel::test
