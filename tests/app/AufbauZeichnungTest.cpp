// The occupancy diagram's layout, cells and numbers; the figures are worked
// out by hand from the layout rules for a 300 x 400 area.
#include "tests/app/AppTestEnv.h"

#include "app/aufbau/AufBauE.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

using AufbauZeichnungTest = AppTest;

// floors: heat generators per floor; kinds: connection kind per floor.
void Belege(CAufBauE& s, std::vector<int> floors, std::vector<int> kinds = {}) {
    s.m_AnzBelegung.SetValue(static_cast<int>(floors.size()));
    for (std::size_t i = 0; i < s.m_BelegAnzWrz.size(); ++i) {
        s.m_BelegAnzWrz[i].SetValue(i < floors.size() ? floors[i] : 0);
        s.m_BelegVerbArt[i].SetValue(i < kinds.size() ? kinds[i] : 0);
    }
}

std::vector<std::string> Texte(const AufbauZeichnung& z, std::uint32_t farbe) {
    std::vector<std::string> out;
    for (const auto& st : z.striche)
        if (st.art == AufbauStrich::Art::Text && st.farbe == farbe) out.push_back(st.text);
    return out;
}

TEST_F(AufbauZeichnungTest, ChimneyPlaceRowHeightAndCells) {
    struct Fall {
        std::vector<int> floors;
        bool rechts;
        int hoehe;
        std::pair<int, int> kamin;  // left and right of the chimney bar
        int floor, position;        // a cell and its rectangle
        CBelegZelle zelle;
    };
    const Fall faelle[] = {
        // Four on a floor: at the right, h = 350 / 5; floor 2 stands 30 + 70 above the bottom line.
        {{4, 1}, true, 70, {260, 280}, 2, 1, {210, 300, 240, 325, 2, 1}},
        // Three: in the middle, h = 350 / 6; the empty second floor leaves no gap.
        {{3, 0, 1}, false, 58, {140, 160}, 3, 1, {100, 312, 130, 337, 3, 1}},
    };
    for (const Fall& f : faelle) {
        CAufBauE s;
        Belege(s, f.floors);
        const AufbauZeichnung z = s.DrawAlternateHighlight(300, 400, 0);
        EXPECT_EQ(z.kaminRechts, f.rechts);
        EXPECT_EQ(z.zeilenHoehe, f.hoehe);
        const AufbauStrich& kamin = z.striche[1];
        EXPECT_EQ(kamin.punkte[0], (std::pair<int, int>{f.kamin.first, 5}));
        EXPECT_EQ(kamin.punkte[1], (std::pair<int, int>{f.kamin.second, 395}));
        CBelegZelle c;
        ASSERT_TRUE(s.GetCellRect(c, f.floor, f.position));
        EXPECT_EQ(std::tie(c.left, c.top, c.right, c.bottom), std::tie(f.zelle.left, f.zelle.top, f.zelle.right, f.zelle.bottom));
    }
}

TEST_F(AufbauZeichnungTest, PieceNumbersOfCollectorAndCascade) {
    struct Fall {
        int kind;
        std::vector<std::string> nummern;
    };
    for (const Fall& f : {Fall{1, {" 1.6", " 1.5", " 1.4", " 1.3", " 1.2", " 1.1"}},
                          Fall{0, {" 1.5", " 1.4", " 1.3", " 1.2", " 1.1"}}}) {
        CAufBauE s;
        Belege(s, {3}, {f.kind});
        EXPECT_EQ(Texte(s.DrawAlternateHighlight(300, 400, AufbauBeschriftung::kVerb), 0x0000FF), f.nummern);
    }
    // Heat generators numbered floor.position, the outermost 1; sections above the top floor stacked.
    CAufBauE s;
    Belege(s, {2});
    s.m_AbsSchorn.SetValue(2);
    const auto z = s.DrawAlternateHighlight(300, 400, AufbauBeschriftung::kWaerme | AufbauBeschriftung::kSchorn);
    EXPECT_EQ(Texte(z, 0xFFFFFF), (std::vector<std::string>{"1.2", "1.1", "1"}));
    EXPECT_EQ(Texte(z, 0xFFFF80), (std::vector<std::string>{"2", "3"}));
}

TEST_F(AufbauZeichnungTest, HitTestFindsOnlyTheLastDrawingsCells) {
    CAufBauE s;
    Belege(s, {3, 0, 1});
    s.DrawAlternateHighlight(300, 400, 0);
    int floor = 0, position = 0;
    EXPECT_TRUE(s.HitTestCell(110, 380, floor, position));
    EXPECT_EQ(std::pair(floor, position), std::pair(1, 3));
    EXPECT_FALSE(s.HitTestCell(5, 5, floor, position));
    CBelegZelle c;
    EXPECT_FALSE(s.GetCellRect(c, 2, 1));  // floor 2 has no heat generator
    Belege(s, {1});
    s.DrawAlternateHighlight(300, 400, 0);
    EXPECT_FALSE(s.GetCellRect(c, 3, 1));
}

}  // namespace
}  // namespace kestrel::test
