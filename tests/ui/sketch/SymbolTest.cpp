// The symbols: head with its boxes, heat generator, connecting pieces and
// chimney sections, asserted on the recorded primitives in sketch units.
#include "tests/ui/sketch/SkizzenTestHilfe.h"

#include <cmath>

namespace kestrel::test {
namespace {

// Each test builds a small node chain, sets a few fields of SkizzenDaten and lets Zeichne run the
// real drawing code against a recording device. The log that comes back is then narrowed by fill
// colour, corner count and bounding box until the wanted symbol is left, and its coordinates are
// compared. Coordinates are sketch units with y growing upwards, so a section with a higher number
// stands higher. The chain and the data describe the same chimney separately: the section count
// given to BaueKette has to match the one given to Daten. Components are hung into nodes as plain
// pointers and must live until the drawing is done.
class SymbolTest : public FoundationTest {};

// Walks the chain through m_pNext and descends into each branch, so nodes of that kind are reached
// at every depth; a null start node does nothing.
void Setze(CNavigate* node, int kind, CQMTBase* component) {
    for (CNavigate* n = node; n; n = n->m_pNext.get()) {
        if (n->m_nKind == kind) n->m_pComponent = component;
        if (n->m_pBranch) Setze(n->m_pBranch.get(), kind, component);
    }
}

// Matching by prefix also counts labels drawn with something appended, such as "Z5=".
int Anzahl(const std::vector<Primitiv>& log, const QString& prefix) {
    int n = 0;
    for (const QString& t : Texte(log)) n += t.startsWith(prefix) ? 1 : 0;
    return n;
}

// The corner count tells shapes of one colour apart: the tests look for 4 corners on a plain piece
// or wall, 6 on a forked piece and 8 on the parts around the inlet.
std::vector<Primitiv> Polygone(const std::vector<Primitiv>& log, const QColor& c, int points) {
    return Filter(log, [&](const Primitiv& p) {
        return p.art == Primitiv::Polygon && p.Gefuellt(c) && p.punkte.size() == points;
    });
}

// Compares bounding boxes, not outlines, so a slanted polygon with the same extent would match
// too.
bool HatBox(const std::vector<Primitiv>& log, const QColor& c, const QRectF& box) {
    for (const Primitiv& p : Gefuellt(log, c))
        if (p.Box() == box) return true;
    return false;
}

TEST_F(SymbolTest, HeadResultBoxes) {
    const QColor yellow(255, 255, 192), red(255, 0, 0), green(0, 255, 0);
    CSkizze s;
    BaueKette(s, {1, 2, true});
    // Ten lines are on offer, so a count of six comes from the limit in the drawing and not from
    // the lines running out.
    FesteZeilen head(Zeilen("E", 100, 10), 100);
    s.Root()->m_pComponent = &head;
    EXPECT_EQ(Anzahl(Zeichne(s, Daten(2), true), "E1"), 6);  // lines 100 to 105 only

    SetDecimalSeparator(",");  // the lines' own separator
    std::vector<ValueLine> results = Zeilen("R", 0, 23);
    results[0] = {"neg", "-1,5", "Pa"};
    results[1] = {"null", "0", "Pa"};
    results[10].label = "R10@Teillast";
    // Numbered from 0 and ending at 22, these lines give nothing to a query that starts with
    // cursor -1, since that counts as 100. Only queries by the numbers 0 to 22 are answered.
    FesteZeilen ergebnis(results);
    s.Root()->m_pComponent = &ergebnis;
    const auto bw = Zeichne(s, Daten(2), true);
    // The width of 216 singles out the result cells from other fills of the same colour.
    const auto cells = [](const std::vector<Primitiv>& log, const QColor& c) {
        return Filter(Gefuellt(log, c), [](const Primitiv& p) { return p.Box().width() == 216; });
    };
    EXPECT_TRUE(cells(bw, red).empty());
    EXPECT_TRUE(cells(bw, green).empty());
    std::vector<double> boxes;
    // Keeps the boxes that reach the upper edge of the sketch at 1250. Their left edges are 221
    // apart, a cell width of 216 and a gap of 5.
    for (const Primitiv& p : Gefuellt(bw, yellow))
        if (p.Box().top() + p.Box().height() == 1250) boxes.push_back(p.Box().left());
    EXPECT_EQ(boxes, (std::vector<double>{23, 244, 465}));
    EXPECT_TRUE(HatText(bw, "Teillast"));

    // The profile entry has to be written between the two drawings: the first one must still come
    // out without red and green cells.
    WriteMainProfile("[LuL]\nFarbe=1\n");
    const auto colour = Zeichne(s, Daten(2), true);
    ASSERT_EQ(cells(colour, red).size(), 1u);
    // Together with the single red cell this accounts for all 23 lines.
    EXPECT_EQ(cells(colour, green).size(), 22u);  // zero counts as not negative
    const auto negative = Filter(colour, [](const Primitiv& p) { return p.text == "-1,5"; });
    ASSERT_EQ(negative.size(), 1u);
    EXPECT_EQ(negative[0].pen, QColor(Qt::white));
}

TEST_F(SymbolTest, MarkedNodes) {
    // This raster operation flips what is already painted, so a second pass over the same area
    // would restore it and the mark would vanish. Hence the test counts the passes instead of only
    // looking for one.
    const auto inverted = [](const std::vector<Primitiv>& log) {
        return Filter(log, [](const Primitiv& p) { return p.composition == QPainter::RasterOp_NotDestination; }).size();
    };
    CSkizze s;
    BaueKette(s, {1, 2, true});
    SkizzenDaten d = Daten(2);
    d.hosenstueck = 2;  // two columns: still inverted once
    s.Root()->MarkNode(4, 2, 1);
    EXPECT_EQ(inverted(Zeichne(s, d, false)), 1u);
    EXPECT_EQ(inverted(Zeichne(s, d, true)), 0u);
    // Without clearing, the mark on section 2 would still be drawn and hide that marking kind 7,
    // the head, inverts nothing.
    s.Root()->ClearMarks();
    s.Root()->MarkNode(7, 0, 1);
    EXPECT_EQ(inverted(Zeichne(s, d, false)), 0u);
}

TEST_F(SymbolTest, BoilerPlace) {
    // Without pieces under the chimney, leaving (1045, 280); with them at 200, leaving (410, 160).
    struct Row { int verb; int x0; QPointF leaves; };
    for (const Row& row : {Row{0, 935, {1045, 280}}, Row{1, 200, {410, 160}}}) {
        CSkizze s;
        BaueKette(s, {row.verb, 2, true});
        const auto log = Zeichne(s, Daten(2), false);
        // The body lies 40 to 190 right of x0: 240 to 390 for x0 = 200, and 975 to 1125 for x0 =
        // 935.
        EXPECT_TRUE(HatBox(log, kFlueWhite, QRectF(QPointF(row.x0 + 40, 60), QPointF(row.x0 + 190, 280))))
            << row.verb;
        bool next = false;
        for (const Primitiv& p : log) {
            const QPolygonF q = p.Skizze();
            // The following symbol has to join without a gap, so one of its corners 0 or 3 must be
            // exactly the point where the boiler is left.
            if (p.art == Primitiv::Polygon && q.size() >= 4 && (q[0] == row.leaves || q[3] == row.leaves)) next = true;
            if (row.verb == 1 && p.Gefuellt(kGrey) && q.size() == 4 && q[3] == row.leaves) next = true;
        }
        EXPECT_TRUE(next) << row.verb;
    }
}

TEST_F(SymbolTest, PieceAngles) {
    struct Row { double angle; int dx, dy; };
    // Worked out from the rule: below 45 horizontal, 45 to 80 at 80 degrees, above as given.
    const Row rows[] = {{30, 435, 0}, {60, 428, 75}, {85, 433, 37}};
    for (const Row& row : rows) {
        CSkizze s;
        BaueKette(s, {1, 2, true});
        SkizzenDaten d = Daten(2);
        d.eintrittsWinkel = row.angle;
        const auto pipes = Polygone(Zeichne(s, d, false), kGrey, 4);
        ASSERT_EQ(pipes.size(), 1u) << row.angle;
        const QPolygonF q = pipes[0].Skizze();
        // The only piece is the last one: 100 longer, into the chimney.
        EXPECT_EQ(q[0], QPointF(410, 110)) << row.angle;
        EXPECT_EQ(q[1], QPointF(410 + 100 + row.dx, 110 + row.dy)) << row.angle;
    }
}

TEST_F(SymbolTest, PiecesLastLongerAndSplit) {
    CSkizze s;
    BaueKette(s, {2, 2, true});
    const auto pipes = Polygone(Zeichne(s, Daten(2), false), kGrey, 4);
    ASSERT_EQ(pipes.size(), 2u);
    // The span of 435 is shared by whole division: 435 / 2 = 217, and the last piece adds its 100
    // to make 317.
    EXPECT_EQ(pipes[0].Box().width(), 217);
    EXPECT_EQ(pipes[1].Box().width(), 317);

    BaueKette(s, {3, 2, true});
    SkizzenDaten d = Daten(2);
    d.hosenstueck = 1;
    const auto log = Zeichne(s, d, false);
    EXPECT_EQ(Polygone(log, kGrey, 6).size(), 2u);  // piece 2 forks, piece 3 draws nothing
    // m_Rect is read after Zeichne because drawing fills it; a piece that draws nothing keeps the
    // empty rectangle.
    EXPECT_EQ(Finde(s.Root(), 5, 3)->m_Rect, NavRect{});
    EXPECT_NE(Finde(s.Root(), 5, 2)->m_Rect, NavRect{});
}

TEST_F(SymbolTest, HeatGeneratorLines) {
    // Eight lines are offered and Z5 is the last one expected, so the drawing stops after six.
    FesteZeilen lines(Zeilen("Z", 0, 8));
    struct Row { int gruppe; bool title; };
    for (const Row& row : {Row{0, true}, Row{1, false}}) {
        CSkizze s;
        BaueKette(s, {1, 2, true});
        Setze(s.Root(), 2, &lines);
        SkizzenDaten d = Daten(2);
        d.brennstoffGruppe = row.gruppe;
        const auto log = Zeichne(s, d, true);
        EXPECT_TRUE(HatText(log, "Z5=")) << row.gruppe;
        EXPECT_FALSE(HatText(log, "Z6=")) << row.gruppe;
        EXPECT_EQ(HatText(log, "Z2"), row.title) << row.gruppe;
    }
}

struct Saeule {
    std::vector<Primitiv> log;
    double x = 0;  // left edge of the second section's flue
};

// The second (straight) section of two, one piece, on the screen.
Saeule Zweiter(const SkizzenDaten& d) {
    CSkizze s;
    BaueKette(s, {1, 2, true});
    Saeule out{Zeichne(s, d, false)};
    // Two sections share a height of 990, so a straight flue is 50 wide and 495 high. Asking for
    // four corners leaves out the foot; if nothing matches, x stays 0, which the caller can check.
    for (const Primitiv& p : Gefuellt(out.log, kFlueWhite))
        if (p.punkte.size() == 4 && p.Box().width() == 50 && p.Box().height() == 495) out.x = p.Box().left();
    return out;
}

TEST_F(SymbolTest, SectionWalls) {
    const QColor red(255, 0, 0), duct(0, 192, 0);
    SkizzenDaten d = Daten(2);
    // The list counts from 0, so index 1 is section number 2, the one Zweiter looks up.
    d.schorn[1].luftFuehrung = 1;
    d.schorn[1].luftLeitung = true;
    Saeule a = Zweiter(d);
    ASSERT_GT(a.x, 0);
    const double x = a.x, y = 545;  // the foot ends at H + 50
    // Offsets count from the left edge of the flue, which itself covers 0 to 50. Each side is 31
    // wide: 15 of wall, 8 of gap and 8 of duct, mirrored on the right.
    const auto band = [&](const QColor& c, double from, double to) {
        return HatBox(a.log, c, QRectF(QPointF(x + from, y), QPointF(x + to, y + 495)));
    };
    EXPECT_TRUE(band(red, -31, -16));
    EXPECT_TRUE(band(kFlueWhite, -16, -8));
    EXPECT_TRUE(band(duct, -8, 0));
    EXPECT_TRUE(band(duct, 50, 58));
    EXPECT_TRUE(band(kFlueWhite, 58, 66));
    EXPECT_TRUE(band(red, 66, 81));

    Saeule b = Zweiter(Daten(2));
    // Without air routing the wall takes the whole 31 on both sides.
    EXPECT_TRUE(HatBox(b.log, red, QRectF(QPointF(b.x - 31, y), QPointF(b.x, y + 495))));
    EXPECT_TRUE(HatBox(b.log, red, QRectF(QPointF(b.x + 50, y), QPointF(b.x + 81, y + 495))));

    SkizzenDaten partly = Daten(2);
    partly.schachtCode = 0x200;  // partly in a shaft, no air routing: no walls
    EXPECT_TRUE(Gefuellt(Zweiter(partly).log, red).empty());
}

TEST_F(SymbolTest, InletHeights) {
    const QColor red(255, 0, 0);
    struct Row { int hose; std::uint32_t code; double gap; };
    for (const Row& row : {Row{0, 0, 50}, Row{1, 0, 23}, Row{0, 0x20, 74}}) {
        CSkizze s;
        BaueKette(s, {1, 2, true});
        SkizzenDaten d = Daten(2);
        d.hosenstueck = row.hose;
        d.schachtCode = row.code;
        const auto log = Zeichne(s, d, false);
        const auto lower = Polygone(log, red, 8);
        ASSERT_FALSE(lower.empty());
        // Corner 6 of the eight-cornered wall gives the lower edge of the inlet opening.
        const double below = lower[0].Skizze()[6].y();
        double above = 0;
        // The limit of 80 is just above the largest expected gap of 74 and keeps walls further up
        // out of the search. If none is found, above stays 0 and the comparison fails.
        for (const Primitiv& p : Polygone(log, red, 4))
            if (p.Skizze()[0].y() > below && p.Skizze()[0].y() - below <= 80) above = p.Skizze()[0].y();
        EXPECT_EQ(above - below, row.gap) << row.hose << " " << row.code;
    }
}

TEST_F(SymbolTest, BendSegments) {
    struct Row { int sections; int schornHeight; };
    for (const Row& row : {Row{1, 990}, Row{2, 495}}) {
        CSkizze s;
        BaueKette(s, {1, row.sections, true});
        FesteZeilen lines(Zeilen("S", 1, 2));
        Setze(s.Root(), 4, &lines);
        SkizzenDaten d = Daten(row.sections);
        d.schorn[0].bogen = true;
        const auto log = Zeichne(s, d, true);
        // Both rows come to 330: 990 / 3 for one section and 2 * 495 / 3 for two. The three parts,
        // foot, slanted and straight, thus fill the full 990 either way.
        const int h = row.sections == 1 ? row.schornHeight / 3 : 2 * row.schornHeight / 3;
        const auto flues = Gefuellt(log, kFlueWhite);
        int straight = 0, slanted = 0, foot = 0;
        for (const Primitiv& p : flues) {
            if (p.Box().height() != h) continue;
            // The order of the checks matters: the foot is recognised by its corners first, then
            // the slanted part by a box of 100, made of the flue's 50 and a sideways shift of 50.
            if (p.punkte.size() == 8) ++foot;
            else if (p.Box().width() == 100 && p.Skizze()[1].x() - p.Skizze()[0].x() == 50) ++slanted;
            else if (p.Box().width() == 50) ++straight;
        }
        EXPECT_EQ(foot, 1) << row.sections;
        EXPECT_EQ(slanted, 1) << row.sections;
        EXPECT_EQ(straight, 1) << row.sections;
        EXPECT_TRUE(HatText(log, "Abschnitt 1"));
        EXPECT_EQ(HatText(log, "Abschnitt 2"), row.sections == 2);
    }
}

TEST_F(SymbolTest, EntryAngleText) {
    CSkizze s;
    BaueKette(s, {1, 2, true});
    // The angle is left unset here, so this also pins the default of 90 degrees.
    EXPECT_TRUE(HatText(Zeichne(s, Daten(2), true), QStringLiteral("γ=90°")));
    SkizzenDaten d = Daten(2);
    d.eintrittsWinkel = 45;
    EXPECT_TRUE(HatText(Zeichne(s, d, true), QStringLiteral("γ=45°")));
}

TEST_F(SymbolTest, TopExtension) {
    struct Row { bool fan, collector; int block, rise; };
    double attachNoFan = 0;
    // The row without a fan must stay first, because the later rows are measured against the
    // attach point it stores.
    for (const Row& row : {Row{false, false, 180, 180}, Row{true, false, 90, 90}, Row{true, true, 0, 180}}) {
        CSkizze s;
        BaueKette(s, {1, 3, true});
        SkizzenDaten d = Daten(3);
        d.aufsatz = true;
        d.sauger.gezeigt = row.fan;
        d.sauger.sammler = row.collector;
        const auto log = Zeichne(s, d, false);
        const auto blocks = Filter(log, [](const Primitiv& p) {
            return p.brushStyle == Qt::CrossPattern && p.brush == QColor(0, 128, 0) && p.Box().width() == 50;
        });
        // A block height of 0 stands for no block at all, as in the row with the collector.
        ASSERT_EQ(blocks.size(), row.block ? 1u : 0u);
        if (row.block) {
            EXPECT_EQ(blocks[0].Box().height(), row.block);
        }
        EXPECT_EQ(Filter(log, [](const Primitiv& p) { return p.art == Primitiv::Bild; }).size(), row.fan ? 1u : 0u);
        // The head stands where the extension left the attach point.
        const NavRect r = s.Root()->m_Rect;
        // With a fan the head's rectangle begins at the attach point; without one the point lies
        // 290 further up.
        const double attach = row.fan ? r.top : r.top + 290;
        if (!row.fan) {
            attachNoFan = attach;
        } else {
            // Only differences are compared: the fan alone lifts the head by 90 instead of 180,
            // giving -90, and with the collector the difference is 0.
            EXPECT_EQ(attach - attachNoFan, row.rise - 180) << row.block;
        }
    }
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// The device in the connecting piece shortens the piece by its 40; at the
// chimney foot it stands beside the inlet.
TEST_F(SymbolTest, SecondaryAirDevice) {
    const QColor magenta(255, 0, 255);
    struct Row { bool inChimney; QRectF box; double pipeStart; };
    for (const Row& row : {Row{false, QRectF(QPointF(410, 110), QPointF(450, 160)), 450},
                           Row{true, QRectF(QPointF(880, 20), QPointF(920, 100)), 410}}) {
        CSkizze s;
        // BaueKette has no place for the device, so the chain is put together by hand. The
        // Abzweige node goes directly before the device, after the sections for the chimney and
        // after the piece otherwise.
        s.AppendNode(Knoten(NavArt::KopfNeu, 0, 0, nullptr));
        for (int i = 2; i >= 1; --i) s.AppendNode(Knoten(NavArt::SchornNeu, i, 0, nullptr));
        NavKnoten neb = Knoten(NavArt::NebNeu, 0, 0, nullptr);
        neb.imSchornstein = row.inChimney;
        neb.platz3 = row.inChimney;
        if (row.inChimney) {
            s.AppendNode(Knoten(NavArt::Abzweige, 0, 0, nullptr));
            s.AppendNode(neb);
        }
        s.AppendNode(Knoten(NavArt::RohrNeu, 1, 0, nullptr));
        if (!row.inChimney) {
            s.AppendNode(Knoten(NavArt::Abzweige, 0, 0, nullptr));
            s.AppendNode(neb);
        }
        s.AppendNode(Knoten(NavArt::WrzNeu, 1, 0, nullptr));
        SkizzenDaten d = Daten(2);
        d.nebenluft = true;
        // The place is given twice, here and by the node's position and flags, and both must
        // agree.
        d.nebenluftOrt = row.inChimney ? 3 : 1;
        const auto log = Zeichne(s, d, false);
        EXPECT_TRUE(HatBox(log, magenta, row.box)) << row.inChimney;
        const auto pipes = Polygone(log, kGrey, 4);
        ASSERT_EQ(pipes.size(), 1u);
        // In the piece, the device covers 410 to 450, so the pipe runs from 450 to 945 and is 495
        // long instead of 535.
        EXPECT_EQ(pipes[0].Skizze()[0].x(), row.pipeStart) << row.inChimney;
        // Both end at the same chimney: the piece is shorter by the device.
        EXPECT_EQ(pipes[0].Skizze()[1].x(), 945) << row.inChimney;
    }
}

}  // namespace
}  // namespace kestrel::test
