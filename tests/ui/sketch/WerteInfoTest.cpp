// The value balloon: its lines, its place beside the node and its shape.
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/sketch/SkizzenTestHilfe.h"

#include "ui/sketch/WerteInfo.h"

namespace kestrel::test {
namespace {

class WerteInfoTest : public FoundationTest {
protected:
    // A parent of 1250 x 1250 pixels: sketch units are pixels, y turned.
    QWidget parent;
    CWndWerteInfo* Fenster() {
        parent.resize(1250, 1250);
        auto* w = new CWndWerteInfo(&parent);
        w->m_nLineHeight = 18;
        return w;
    }
};

// Counts the calls, to see a region filled once.
class Zaehlend : public FesteZeilen {
public:
    using FesteZeilen::FesteZeilen;
    int GetValueLine(int& cursor, ValueLine& line, int a, int b) override {
        ++calls;
        return FesteZeilen::GetValueLine(cursor, line, a, b);
    }
    int calls = 0;
};

TEST_F(WerteInfoTest, PlacesBesideTheNode) {
    CWndWerteInfo* w = Fenster();
    FesteZeilen six(Zeilen("a", 0, 6));
    // Wider than high (500, 600) - (700, 650): above it, tip down at the middle.
    w->LoadAndPlace(&six, 200, 222, 0, {500, 600, 700, 650}, 5, 1250, 1250);
    EXPECT_EQ(w->m_nPointerSide, 0);
    EXPECT_EQ(w->geometry(), QRect(500, 600 - 166, 200, 166));  // 7 x 18 + 40
    EXPECT_TRUE(w->Shape().contains(QPoint(100, 165)));          // the tip
    EXPECT_FALSE(w->Shape().contains(QPoint(10, 160)));
    EXPECT_FALSE(w->isVisible());
    // Higher than wide (600, 100) - (650, 500): to its left, tip at the right.
    w->LoadAndPlace(&six, 200, 222, 0, {600, 100, 650, 500}, 4, 1250, 1250);
    EXPECT_EQ(w->m_nPointerSide, 1);
    EXPECT_EQ(w->geometry(), QRect(360, 750 + 200 - 54, 240, 126));
    // Above the parent: pushed down to 0, the tip stays at the node.
    w->LoadAndPlace(&six, 200, 222, 0, {500, 1200, 700, 1240}, 5, 1250, 1250);
    EXPECT_EQ(w->geometry(), QRect(500, 0, 200, 166));
    EXPECT_EQ(w->m_nPointerShift, 156);
    FesteZeilen many(Zeilen("a", 0, 40));
    w->LoadAndPlace(&many, 200, 222, 0, {600, 900, 650, 1200}, 4, 1250, 1250);
    const int shift = w->m_nPointerShift;
    ASSERT_GT(shift, 0);
    const int tipY = (w->height() - shift) / 2;
    EXPECT_TRUE(w->Shape().contains(QPoint(w->width() - 2, tipY)));
}

TEST_F(WerteInfoTest, LinesOfTheHeadAndOfNothing) {
    CWndWerteInfo* w = Fenster();
    FesteZeilen head(Zeilen("a", 0, 110));
    w->LoadAndPlace(&head, 200, 222, 0, {500, 600, 700, 650}, 7, 1250, 1250);
    ASSERT_EQ(w->m_Labels.size(), 10u);
    EXPECT_EQ(w->m_Labels.front(), QStringLiteral("a100"));
    FesteZeilen none({});
    w->LoadAndPlace(&none, 200, 222, 0, {500, 600, 700, 650}, 5, 1250, 1250);
    EXPECT_TRUE(w->m_Labels.empty());
    EXPECT_EQ(w->height(), 18 + 40);
    // Empty lines are dropped, trailing blanks cut.
    FesteZeilen some({{"Qn ", "20 ", "kW "}, {"", "", ""}, {"Titel", "", ""}});
    w->LoadAndPlace(&some, 200, 222, 0, {500, 600, 700, 650}, 5, 1250, 1250);
    EXPECT_EQ(w->m_Labels, (std::vector<QString>{"Qn", "Titel"}));
    EXPECT_EQ(w->m_Units.front(), QStringLiteral("kW"));
}

// Three columns for a value line; a title too wide for the body is split at
// its last blank, one without a blank goes whole onto the next line.
TEST_F(WerteInfoTest, ColumnsAndTitles) {
    CWndWerteInfo* w = Fenster();
    const std::string wide = "Verbindungsstück der Feuerstätte zum Schornstein";
    const std::string solid = "Verbindungsstueckderfeuerstaettezumschornsteinundweiter";
    FesteZeilen lines({{"Qn", "20.0", "kW"}, {wide, "", ""}, {solid, "", ""}});
    w->LoadAndPlace(&lines, 200, 222, 0, {500, 600, 700, 650}, 5, 1250, 1250);
    test::CAufzeichnungsGeraet device(200, 200);
    w->render(&device);
    std::vector<std::pair<QString, int>> texts;  // text and its line
    for (const Primitiv& p : device.Log())
        if (p.art == Primitiv::Text) texts.emplace_back(p.text, static_cast<int>(p.punkte[0].y()) / 18);
    const auto line = [&](const QString& t) {
        for (const auto& [text, row] : texts)
            if (text == t) return row;
        return -1;
    };
    EXPECT_EQ(line("Qn"), 0);
    EXPECT_EQ(line("="), 0);
    EXPECT_EQ(line("20"), 0);
    EXPECT_EQ(line("kW"), 0);
    EXPECT_EQ(line("Verbindungsstück der Feuerstätte zum"), 1);
    EXPECT_EQ(line("Schornstein"), 2);
    EXPECT_EQ(line(QString::fromStdString(solid)), 4);
}

// The balloon writes a value that is just a number as the result pane writes
// numbers, whatever form its component gave it; other texts stay.
TEST_F(WerteInfoTest, ValuesAreWrittenAsTheResultPaneWritesNumbers) {
    SetDecimalSeparator(",");
    CWndWerteInfo* w = Fenster();
    FesteZeilen lines({{"Tmb", "100,70", "°C"},
                       {"Wm", "0.92", "m/s"},
                       {"Zeta", "0,00", ""},
                       {"PR", "-32,50 ", "Pa"},
                       {"L", "4", "m"},
                       {"Qn", "12,5*", "kW"},
                       {"Rho", "*.**", "kg/m³"},
                       {"Gruppe", "--", ""}});
    w->LoadAndPlace(&lines, 200, 222, 0, {500, 600, 700, 650}, 5, 1250, 1250);
    EXPECT_EQ(w->m_Values, (std::vector<QString>{"100,7", "0,92", "0", "-32,5", "4", "12,5*", "*.**", "--"}));
    w->show();
    ShowActive(parent);
    SaveScreenshot(parent, "value_balloon_numbers");
}

// The hover on the plan fills the balloon once per region; the fan's kind
// takes the fan's lines whatever node was hit.
TEST_F(WerteInfoTest, HoverFillsOncePerRegionAndTheFan) {
    parent.resize(1250, 1250);
    CNavigate root;
    CWndWerteInfo* w = nullptr;
    Zaehlend lines(Zeilen("a", 0, 3));
    CSkizzenKontext last;
    root.ShowWerteInfoMF(&parent, w, &lines, 2, {440, 1084, 540, 1234}, 0, 1250, last);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(lines.calls, 4);
    root.ShowWerteInfoMF(&parent, w, &lines, 2, {440, 1084, 540, 1234}, 0, 1250, last);
    EXPECT_EQ(lines.calls, 4);
    EXPECT_EQ(root.m_HoverRect, (NavRect{440, 16, 540, 166}));
    w->show();
    ShowActive(parent);
    EXPECT_TRUE(root.HideHover(w));
    EXPECT_FALSE(root.HideHover(w));
    root.ShowWerteInfoMF(&parent, w, &lines, 2, {440, 1084, 540, 1234}, 0, 1250, last);
    EXPECT_EQ(lines.calls, 8);
    root.ShowWerteInfoMF(&parent, w, nullptr, 2, {0, 0, 10, 10}, 0, 1250, last);
    EXPECT_EQ(root.m_HoverRect, (NavRect{440, 16, 540, 166}));

    CSkizze s;
    BaueKette(s, {1, 1, true});
    CNavigate* node = Finde(s.Root(), 2);
    FesteZeilen fan({{"Sauger", "", ""}});
    node->m_Rect = {100, 100, 200, 150};
    node->ShowWerteInfo(&parent, w, 10, last, &fan);
    EXPECT_EQ(w->m_pComponent, &fan);
    EXPECT_EQ(w->m_nKind, 10);
    EXPECT_EQ(w->m_Labels, (std::vector<QString>{"Sauger"}));
}

}  // namespace
}  // namespace kestrel::test
