// The rules of the structure's pages on their own: the position lists of
// the components page, the connecting-piece positions of a floor, and the
// rows of the grouping and connecting-piece pages.
#include "tests/app/AppTestEnv.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/aufbau/AufbauRegeln.h"

namespace kestrel::test {
namespace {

using ui::PositionsListe;

// Keeps only the positions and drops the text ids, in list order, so the comparisons below check
// the order of the rows as well.
std::vector<int> Orte(PositionsListe liste, int absVerb, int absSchorn) {
    std::vector<int> out;
    for (const ui::PositionsZeile& z : ui::Positionen(liste, absVerb, absSchorn)) out.push_back(z.position);
    return out;
}

TEST(AufbauRegeln, PositionListsByConnectingPieceAndChimney) {
    struct Fall {
        PositionsListe liste;
        int absVerb, absSchorn;
        std::vector<int> orte;
    };
    // Position 2 of the first list shows up only with connecting piece 2 and position 6 only with
    // chimney 2. Connecting piece 3 takes position 1 out of all three lists, which leaves gaps, so
    // a row number is not a position.
    const Fall faelle[] = {
        {PositionsListe::kNebenluft, 0, 0, {0, 1, 3, 4, 5}},
        {PositionsListe::kNebenluft, 2, 2, {0, 1, 2, 3, 4, 5, 6}},
        {PositionsListe::kNebenluft, 3, 1, {0, 5}},
        {PositionsListe::kNebenluft, 3, 2, {0, 5, 6}},
        {PositionsListe::kWaermetauscher, 0, 0, {0, 1, 2}},
        {PositionsListe::kWaermetauscher, 3, 0, {0, 2}},
        {PositionsListe::kHosenstueck, 1, 0, {0, 1, 2, 3}},
        {PositionsListe::kHosenstueck, 3, 0, {0, 2, 3}},
    };
    for (const Fall& f : faelle) EXPECT_EQ(Orte(f.liste, f.absVerb, f.absSchorn), f.orte) << f.absVerb << f.absSchorn;
    // Texts from "hinter Feuerstätte" (10756) and "nicht vorhanden" (10763) on.
    EXPECT_EQ(ui::Positionen(PositionsListe::kNebenluft, 3, 2).back(), (ui::PositionsZeile{10762, 6}));
    // The id is the list's first id plus the position, not the row: 10763 + 3 = 10766 here, and
    // 10756 + 6 = 10762 above although position 6 stands in the third row.
    EXPECT_EQ(ui::Positionen(PositionsListe::kHosenstueck, 0, 0).back(), (ui::PositionsZeile{10766, 3}));

    // A stored position missing from the list: the start row's position.
    struct Wahl {
        PositionsListe liste;
        // index is the row expected back, danach the position expected in gespeichert after the
        // call.
        int absVerb, gespeichert, index, danach;
    };
    // The start row depends on the list: row 0 for kNebenluft, row 1 for the other two. With
    // connecting piece 3 the heat exchanger list is {0, 2}, so a stored 1 falls back to row 1 and
    // becomes position 2.
    const Wahl wahlen[] = {
        {PositionsListe::kNebenluft, 0, 2, 0, 0}, {PositionsListe::kNebenluft, 2, 2, 2, 2},
        {PositionsListe::kWaermetauscher, 3, 1, 1, 2}, {PositionsListe::kHosenstueck, 3, -1, 1, 2},
    };
    for (const Wahl& w : wahlen) {
        // PositionsIndex overwrites the position it is given, so it gets a copy of the const case.
        int gespeichert = w.gespeichert;
        EXPECT_EQ(ui::PositionsIndex(w.liste, ui::Positionen(w.liste, w.absVerb, 0), gespeichert), w.index);
        EXPECT_EQ(gespeichert, w.danach);
    }
}

TEST(AufbauRegeln, RowsOfTheGroupingAndConnectingPiecePages) {
    EXPECT_EQ(ui::VerbPositionen(0, 1), 0);
    EXPECT_EQ(ui::VerbPositionen(1, 1), 1);  // a collector of one is a cascade
    // Three generators give 2 * 3 - 1 = 5 positions with type 0 and 2 * 3 = 6 with type 1; the
    // first floor below, two generators of type 1, gets four rows the same way.
    EXPECT_EQ(ui::VerbPositionen(3, 0), 5);
    EXPECT_EQ(ui::VerbPositionen(3, 1), 6);

    CAufBauE s;
    s.m_AnzBelegung.SetValue(3);
    s.m_BelegAnzWrz[0].SetValue(2);
    s.m_BelegAnzWrz[1].SetValue(0);  // no heat generators: no rows but its chimney section's
    s.m_BelegAnzWrz[2].SetValue(1);
    s.m_BelegVerbArt[0].SetValue(1);
    const auto texte = [](const std::vector<ui::GruppenZeile>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.text);
        return out;
    };
    using V = std::vector<std::string>;
    // Labels are floor.position, both counted from 1. The empty second floor keeps its number, so
    // the third floor stays "3.1".
    EXPECT_EQ(texte(ui::GruppenZeilen(s, 0)), (V{"1.1", "1.2", "3.1"}));
    EXPECT_EQ(texte(ui::GruppenZeilen(s, 1)), (V{"1.1", "1.2", "1.3", "1.4", "3.1"}));
    EXPECT_EQ(texte(ui::GruppenZeilen(s, 2)), (V{"1", "2", "3"}));
    EXPECT_EQ(texte(ui::GruppenZeilen(s, 3)), (V{"1.1", "1.2", "3.1"}));
    EXPECT_TRUE(ui::GruppenZeilen(s, 4).empty());
    EXPECT_EQ(texte(ui::AbschnittZeilen(s)), texte(ui::GruppenZeilen(s, 1)));
    // Compares addresses: a row points into the structure itself, at floor and position counted
    // from 0. "1.4" is At(0, 3), and "3.1" is At(2, 0) whatever its row number.
    EXPECT_EQ(ui::GruppenZeilen(s, 1)[3].zelle, &s.m_GruppeVerb.At(0, 3));
    EXPECT_EQ(ui::GruppenZeilen(s, 3)[2].zelle, &s.m_RaumWrz.At(2, 0));
    EXPECT_EQ(ui::AbschnittZeilen(s)[4].zelle, &s.m_AbschnitteVerb.At(2, 0));
    EXPECT_EQ(ui::ZeichenModus(0), 1);
    EXPECT_EQ(ui::ZeichenModus(1), 2);
    EXPECT_EQ(ui::ZeichenModus(2), 4);
    // Page 3 shares the value of page 0, whose rows it also lists above; a number outside the
    // pages gives -1.
    EXPECT_EQ(ui::ZeichenModus(3), 1);
    EXPECT_EQ(ui::ZeichenModus(7), -1);
}

}  // namespace
}  // namespace kestrel::test
