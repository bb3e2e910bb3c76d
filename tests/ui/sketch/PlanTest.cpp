// The occupancy plan: its regions worked out by hand from the layout rules,
// the hit test on them, the mark, the print and the windows that show it.
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/sketch/SkizzenTestHilfe.h"

#include "app/doc/DocumentRegistry.h"
#include "ui/controls/QMTMessages.h"
#include "ui/sketch/QMTStatic.h"
#include "ui/sketch/SkizzenAnsicht.h"
#include "ui/sketch/WerteInfo.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <deque>
#include <map>
#include <set>

namespace kestrel::test {
namespace {

// The document's answers as a test gives them: numbers per key, texts
// "K<key> <a>.<b>".
struct Abfrage {
    std::map<int, int> werte;
    std::map<int, std::string> texte;  // a fixed text for a key
    std::deque<std::string> ablage;    // texts stay where the answers point

    BelegungsDaten Daten(std::vector<int> wrz, int schornCount = 0) {
        BelegungsDaten d;
        d.wrz = std::move(wrz);
        d.schornCount = schornCount;
        d.abfrage = [this](int key, std::intptr_t a, std::intptr_t b) -> std::intptr_t {
            static const std::set<int> textKeys{5, 6, 7, 20, 25, 26, 27, 28, 29, 30, 31, 34, 35};
            if (!textKeys.count(key)) {
                const auto it = werte.find(key);
                return it == werte.end() ? 0 : it->second;
            }
            const auto it = texte.find(key);
            ablage.push_back(it != texte.end() ? it->second
                                               : "K" + std::to_string(key) + " " + std::to_string(a) + "." +
                                                     std::to_string(b));
            return reinterpret_cast<std::intptr_t>(&ablage.back());
        };
        return d;
    }
};

struct R {
    int kind, occ, num, l, t, r, b;
};

std::vector<R> Regionen(const CNavigate& root) {
    std::vector<R> out;
    for (const CNavPosM& p : root.m_HotSpots)
        out.push_back({p.m_nKind, p.m_nOccupancy, p.m_nNumber, p.m_Rect.left, p.m_Rect.top, p.m_Rect.right,
                       p.m_Rect.bottom});
    return out;
}

void ExpectRegions(const CNavigate& root, const std::vector<R>& expected) {
    const auto got = Regionen(root);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        const R& g = got[i];
        const R& e = expected[i];
        EXPECT_TRUE(g.kind == e.kind && g.occ == e.occ && g.num == e.num && g.l == e.l && g.t == e.t && g.r == e.r &&
                    g.b == e.b)
            << "region " << i << ": " << g.kind << " " << g.occ << "." << g.num << " (" << g.l << ", " << g.t << ", "
            << g.r << ", " << g.b << ")";
    }
}

class PlanTest : public FoundationTest {};

// N = 3, one heat generator each: E 1250, band (1250 - 100) / 6 = 191;
// occupancies 1 and 3 left of the chimney (x 600 going left), 2 right (650).
// The list: the section above, then per occupancy chimney and heat generator
// at the head; the pieces at the tail.
TEST_F(PlanTest, ThreeOccupanciesOneHeatGeneratorEach) {
    Abfrage q;
    const BelegungsDaten d = q.Daten({1, 1, 1}, 1);
    EXPECT_EQ(d.Extent(), 1250);
    CNavigate root;
    root.LayoutMF(d, -1);
    EXPECT_EQ(root.m_bWide, 0);
    ExpectRegions(root, {{4, 4, 0, 600, 0, 650, 326},      // 652 / 2 above occupancy 3
                         {4, 3, 0, 600, 326, 650, 652},    // top moved to 652 - 326
                         {2, 3, 1, 440, 702, 540, 852},
                         {4, 2, 0, 600, 652, 650, 843},
                         {2, 2, 1, 710, 893, 810, 1043},
                         {4, 1, 0, 600, 843, 650, 1034},
                         {2, 1, 1, 440, 1084, 540, 1234},
                         {5, 1, 1, 490, 1034, 600, 1084},
                         {5, 2, 1, 650, 843, 760, 893},
                         {5, 3, 1, 490, 652, 600, 702}});
    // No head value: no head region (above), and with one the head's.
    q.werte[14] = 1;
    root.LayoutMF(d, -1);
    ASSERT_EQ(root.m_HotSpots.front().m_nKind, 7);
    EXPECT_EQ(root.m_HotSpots.front().m_Rect, (NavRect{595, 0, 655, 70}));

    // Hit test: left and top edges inside, right and bottom outside.
    int offset = 0;
    const CNavPosM* hit = root.FindHotSpot(440, 1084, &offset);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nKind, 2);
    EXPECT_EQ(root.FindHotSpot(540, 1100, &offset), nullptr);
    EXPECT_EQ(root.FindHotSpot(500, 1234, &offset), nullptr);
    offset = -1;  // the strip's: x - 1
    EXPECT_EQ(root.FindHotSpot(541, 1100, &offset), nullptr);
    EXPECT_EQ(offset, -1);
    // The main view draws shifted by 200.
    offset = -200;
    hit = root.FindHotSpot(910, 900, &offset);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nOccupancy, 2);
    EXPECT_EQ(hit->m_nKind, 2);
}

// Two heat generators: kind 0 gives pieces 3, 2, 1; kind 1 four. Kind 2:
// the pair's two regions overlap, and the first in the list wins.
TEST_F(PlanTest, ConnectingPiecesOfAFloorAndOverlap) {
    Abfrage q;
    const BelegungsDaten d = q.Daten({2});
    CNavigate root;
    root.LayoutMF(d, -1);
    // x 600, t -110, yA 1225 - 191 = 1034, yB 1084.
    ExpectRegions(root, {{4, 1, 0, 600, 60, 650, 1034},  // no section above: up to 60
                         {2, 1, 1, 330, 1084, 430, 1234},
                         {2, 1, 2, 440, 1084, 540, 1234},
                         {5, 1, 2, 470, 1034, 510, 1084},
                         {5, 1, 3, 510, 1009, 620, 1059},
                         {5, 1, 1, 380, 1034, 490, 1084}});
    q.werte[39] = 2;
    root.LayoutMF(d, -1);
    // (460 .. 620, 934 .. 1014) number 3, then (440 .. 490, 994 .. 1084) number 2.
    int offset = 0;
    const CNavPosM* hit = root.FindHotSpot(470, 1000, &offset);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nNumber, 3);
    hit = root.FindHotSpot(470, 1020, &offset);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nNumber, 2);

    q.werte[39] = 1;
    root.LayoutMF(d, -1);
    std::vector<int> pieces;
    for (const CNavPosM& r : root.m_HotSpots)
        if (r.m_nKind == 5) pieces.push_back(r.m_nNumber);
    std::sort(pieces.begin(), pieces.end());
    EXPECT_EQ(pieces, (std::vector<int>{1, 2, 3, 4}));
}

// Four heat generators on one floor: the wide layout, chimney at the right
// edge (centre 1205), every piece to the left; the strip draws it 300 to the
// left and the hit test adds 300 back.
TEST_F(PlanTest, WideLayout) {
    Abfrage q;
    const BelegungsDaten d = q.Daten({4});
    CNavigate root;
    root.LayoutMF(d, -1);
    EXPECT_EQ(root.m_bWide, 1);
    // b = 1150 / 5 = 230: yA 995, yB 1045; x 1180, 1070, 960, 850, 740.
    const auto find = [&](int kind, int num) {
        for (const CNavPosM& r : root.m_HotSpots)
            if (r.m_nKind == kind && r.m_nNumber == num) return r.m_Rect;
        return NavRect{};
    };
    EXPECT_EQ(find(4, 0), (NavRect{1180, 60, 1230, 995}));
    EXPECT_EQ(find(2, 4), (NavRect{1020, 1045, 1120, 1195}));
    EXPECT_EQ(find(2, 1), (NavRect{690, 1045, 790, 1195}));
    EXPECT_EQ(find(5, 7), (NavRect{1090, 970, 1200, 1020}));
    EXPECT_EQ(find(5, 1), (NavRect{740, 995, 850, 1045}));
    int offset = -1;
    const CNavPosM* hit = root.FindHotSpot(400, 1100, &offset);
    EXPECT_EQ(offset, 300);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nNumber, 1);
    offset = -200;
    EXPECT_NE(root.FindHotSpot(700, 1100, &offset), nullptr);
    EXPECT_EQ(offset, 0);

    // For review: the wide plan as the main view draws it.
    int view = 0;
    root.m_pView = &view;
    QImage image(625, 625, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CSkizzenKontext k;
        root.DrawSketchMF(painter, image.size(), &view, 200, d, k);
    }
    std::filesystem::create_directories(KESTREL_SCREENSHOTS);
    image.save(QString(KESTREL_SCREENSHOTS) + "/plan_wide.png");
}

// Eight occupancies: E = 2000, band (2000 - 100) / 9 = 211; a floor without
// heat generators takes no band. No occupancy with heat generators: no chimney
// region to extend, nothing but the drawing.
TEST_F(PlanTest, LargePlanAndEmptyFloors) {
    Abfrage q;
    BelegungsDaten d = q.Daten({1, 0, 1, 1, 1, 1, 1, 1});
    EXPECT_EQ(d.Extent(), 2000);
    CNavigate root;
    root.LayoutMF(d, -1);
    const auto chimney = [&](int occ) {
        for (const CNavPosM& r : root.m_HotSpots)
            if (r.m_nKind == 4 && r.m_nOccupancy == occ) return r.m_Rect;
        return NavRect{};
    };
    EXPECT_EQ(chimney(1), (NavRect{975, 1553, 1025, 1764}));
    EXPECT_EQ(chimney(2), NavRect{});
    EXPECT_EQ(chimney(3), (NavRect{975, 1342, 1025, 1553}));  // the next band

    // Eight occupancies keep the plan's font for the texts.
    {
        int view = 0;
        root.m_pView = &view;
        CAufzeichnungsGeraet device(2000, 2000);
        {
            QPainter painter(&device);
            CSkizzenKontext k;
            root.DrawSketchMF(painter, QSize(2000, 2000), &view, 200, d, k);
        }
        const auto texts = Filter(device.Log(), [](const Primitiv& p) { return p.text == QStringLiteral("K5 1.1"); });
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].fontPixels, 25);
        root.m_pView = nullptr;
    }

    d = q.Daten({0, 0});
    root.LayoutMF(d, -1);
    EXPECT_TRUE(root.m_HotSpots.empty());
    CAufzeichnungsGeraet device;
    {
        QPainter painter(&device);
        CSkizzenKontext k;
        root.DrawSketchMF(painter, QSize(1250, 1250), nullptr, -1, d, k);
    }
    EXPECT_FALSE(device.Log().empty());
}

// The strip shows the caption and the hatched green mark; the main view
// shows the texts and neither.
TEST_F(PlanTest, MarkAndCaptionOnlyOutsideTheMainView) {
    Abfrage q;
    const BelegungsDaten d = q.Daten({1, 1});
    CNavigate root;
    root.SetNodeData(2, 2, 1, 1);
    int view = 0, strip = 0;
    root.m_pView = &view;
    const auto draw = [&](const void* window, int shift) {
        CAufzeichnungsGeraet device;
        {
            QPainter painter(&device);
            CSkizzenKontext k;
            root.DrawSketchMF(painter, QSize(1250, 1250), window, shift, d, k);
        }
        return device.Log();
    };
    const auto inStrip = draw(&strip, -1);
    const auto green = Gefuellt(inStrip, QColor(0, 255, 0));
    ASSERT_EQ(green.size(), 1u);
    // The region of heat generator 2.1: x 760, yB 893 - 191 ... in device units y down.
    EXPECT_EQ(green[0].punkte.boundingRect(), QRectF(710, 893, 100, 150));
    EXPECT_EQ(Filter(inStrip, [](const Primitiv& p) { return p.brushStyle == Qt::DiagCrossPattern; }).size(), 1u);
    EXPECT_TRUE(HatText(inStrip, QStringLiteral("Navigator")));
    EXPECT_FALSE(HatText(inStrip, QStringLiteral("2.1")));

    const auto inView = draw(&view, 200);
    // Fewer than 8 occupancies: the texts in the smaller font.
    for (const Primitiv& p : inView) {
        if (p.text == QStringLiteral("K5 2.1")) {
            EXPECT_EQ(p.fontPixels, 16);
        }
    }
    EXPECT_TRUE(Gefuellt(inView, QColor(0, 255, 0)).empty());
    EXPECT_FALSE(HatText(inView, QStringLiteral("Navigator")));
    EXPECT_TRUE(HatText(inView, QStringLiteral("2.1")));
    EXPECT_TRUE(HatText(inView, QStringLiteral("K5 2.1")));
    // The heat generator's box shifted by 200 with the plan, in colour class 0.
    const auto boxes = Filter(Gefuellt(inView, QColor(255, 255, 128)),
                              [](const Primitiv& p) { return p.art == Primitiv::Rechteck; });
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const Primitiv& p) {
        return p.punkte.boundingRect() == QRectF(910, 893, 100, 150);
    }));
}

std::vector<Primitiv> Drucke(CNavigate& root, const BelegungsDaten& d, QRect area = QRect(0, 0, 2000, 2600)) {
    CAufzeichnungsGeraet device(area.width(), area.height());
    {
        QPainter painter(&device);
        root.PrintSketchMF(painter, area, d);
    }
    return device.Log();
}

std::vector<QRectF> Kaesten(const std::vector<Primitiv>& log, qreal width) {
    std::vector<QRectF> out;
    for (const Primitiv& p : log)
        if (p.art == Primitiv::Rechteck && p.penWidth == width) out.push_back(p.punkte.boundingRect());
    return out;
}

// N = 4, one heat generator each, kind 0, on (0, 0, 2000, 2600): band
// (2600 - 600) / 7 = 285, C = 1000; heat generators at x 700, 1300, 700, 1300
// from y 1815 upwards, boxes 200 x 230 with six lines each.
TEST_F(PlanTest, PrintOfFourOccupancies) {
    Abfrage q;
    q.werte[32] = 0;
    CNavigate root;
    const auto log = Drucke(root, q.Daten({1, 1, 1, 1}));
    EXPECT_EQ(Kaesten(log, 2), (std::vector<QRectF>{QRectF(600, 1945, 200, 230), QRectF(1200, 1660, 200, 230),
                                                    QRectF(600, 1375, 200, 230), QRectF(1200, 1090, 200, 230)}));
    for (int key : {26, 27, 28, 25, 5, 20})
        EXPECT_TRUE(HatText(log, QString("K%1 3.1").arg(key))) << key;
    EXPECT_TRUE(HatText(log, QStringLiteral("K29 2.1")));
    const auto texts = Texte(log);
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.trimmed() == "4.1"; }));
    // The marker line of occupancy 1's piece: x 700 from y 1805 up to 1675.
    const auto markers = Filter(log, [](const Primitiv& p) {
        return p.art == Primitiv::Linie && p.penWidth == 2 && p.punkte[0].x() == p.punkte[1].x();
    });
    EXPECT_EQ(markers.size(), 4u);
    EXPECT_EQ(markers[0].punkte.boundingRect(), QRectF(700, 1675, 0, 130));
    // No section above: only the footer; not all states proved.
    EXPECT_FALSE(HatText(log, skizze::Str(10269)));
    EXPECT_TRUE(HatText(log, skizze::Str(10271)));
    EXPECT_TRUE(HatText(log, skizze::Str(10970)));
}

// A plan box shorter than the plan needs and not at the page's top (the
// proof page's): the plan is drawn from the box's corner, scaled down as a
// whole, nothing above or below the box, the heat generators above the
// ground line and the assessment.
TEST_F(PlanTest, PrintIntoAShorterBoxStaysInside) {
    Abfrage q;
    q.werte[32] = 1;
    CNavigate root;
    const QRect area(50, 440, 1780, 1500);
    const auto log = Drucke(root, q.Daten({2, 2}), area);
    const double s = 1500.0 / 2600.0;
    for (const Primitiv& p : log) {
        const QRectF b = p.punkte.boundingRect();
        if (b.isNull() && p.punkte.isEmpty()) continue;
        EXPECT_GE(b.top(), area.top() - 1) << p.text.toStdString();
        EXPECT_LE(b.bottom(), area.top() + area.height() + 1) << p.text.toStdString();
    }
    // The assessment's title begins 400 above the plan's foot.
    const double bewertung = area.top() + (2600 - 400) * s;
    const auto kaesten = Kaesten(log, 2);
    ASSERT_EQ(kaesten.size(), 4u);
    for (const QRectF& k : kaesten) {
        EXPECT_LT(k.bottom(), bewertung);
        EXPECT_NEAR(k.width(), 200 * s, 1.0);
    }
}

// N = 6: boxes 100 x 90, no piece labels, no marker lines. Sections above:
// numbered on (7, 8), the last "Aufsatz" with the top-extension flag.
TEST_F(PlanTest, PrintOfSixOccupanciesWithSectionsAbove) {
    Abfrage q;
    q.werte[32] = 2;
    q.werte[33] = 1;
    q.werte[92] = 1;
    q.werte[36] = 1;
    q.texte[30] = "L=3m H=3m";
    CNavigate root;
    const auto log = Drucke(root, q.Daten({1, 1, 1, 1, 1, 1}));
    const auto boxes = Kaesten(log, 2);
    ASSERT_EQ(boxes.size(), 6u);
    for (const QRectF& b : boxes) EXPECT_EQ(b.size(), QSizeF(100, 90));
    for (const QString& t : Texte(log)) EXPECT_FALSE(t.startsWith(QStringLiteral("K29"))) << t.toStdString();
    EXPECT_TRUE(Filter(log, [](const Primitiv& p) {
                    return p.art == Primitiv::Linie && p.penWidth == 2 && p.punkte[0].x() == p.punkte[1].x();
                }).empty());
    EXPECT_TRUE(HatText(log, QStringLiteral("8")));
    EXPECT_TRUE(HatText(log, QStringLiteral("H=3m")));
    const auto t = Texte(log);
    EXPECT_EQ(std::count(t.begin(), t.end(), skizze::Str(10269)), 1);
    EXPECT_TRUE(HatText(log, skizze::Str(10272)));
}

// A target that records what the strip sends.
class Seite : public QWidget, public ui::CQMTMessageTarget {
public:
    QWidget* TargetWidget() override { return this; }
    std::intptr_t OnShowPrompt(int, const std::string* text) override {
        hints.push_back(text ? *text : std::string());
        return 0;
    }
    std::intptr_t OnSelectAndClose(std::intptr_t kind, std::intptr_t index) override {
        clicks.emplace_back(kind, index);
        return 0;
    }
    std::intptr_t OnDrawStatic(QWidget* control, QPainter* painter) override {
        if (painter) painter->fillRect(control->rect(), Qt::darkCyan);
        ++drawn;
        return 0;
    }
    std::intptr_t OnStaticClick(QWidget*, const QPoint* point) override {
        if (point) points.push_back(*point);
        return 0;
    }
    std::vector<std::string> hints;
    std::vector<std::pair<std::intptr_t, std::intptr_t>> clicks;
    int drawn = 0;
    std::vector<QPoint> points;
};

void Maus(QWidget& w, QEvent::Type type, QPoint p) {
    QMouseEvent event(type, QPointF(p), w.mapToGlobal(QPointF(p)), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
}

class PlanDokumentTest : public AnlageTest {};

// The standard system of three floors with one heat generator each, read
// from the document; in the view, in the strip with hints and clicks, with
// the balloon over a heat generator, and printed.
TEST_F(PlanDokumentTest, StandardSystemOfThreeFloors) {
    CKestrelDoc doc;
    StandardAnlageMFWerte w;
    w.etagen = {1, 1, 1};
    BaueStandardAnlageMF(doc, w);
    CDocumentRegistry::Instance().SetActiveDocument(&doc);
    const BelegungsDaten d = LiesBelegungsDaten(doc);
    EXPECT_EQ(d.wrz, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(d.schornCount, 1);
    CSkizze s;
    s.Anmelden(doc);
    ASSERT_NE(s.Root(), nullptr);
    EXPECT_EQ(s.Root()->m_bMultiMode, 1);

    CSkizzenAnsicht view(s, true);
    view.resize(800, 800);
    ShowActive(view);
    SaveScreenshot(view, "plan_view");
    // The regions of the view's drawing, as worked out for the plan of three.
    CNavigate& root = *s.Root();
    int offset = -200;
    const CNavPosM* hit = root.FindHotSpot(640, 1100, &offset);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_nKind, 2);
    EXPECT_EQ(hit->m_nOccupancy, 1);

    // The balloon over heat generator 1.1, filled once while the mouse stays.
    CWndWerteInfo* info = nullptr;
    root.ShowWerteInfoMF(&view, info, doc.GetWaermeAt(0), 2, hit->m_Rect, offset, d.Extent(), s.Letzte());
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isVisible());
    EXPECT_FALSE(info->m_Labels.empty());
    const auto labels = info->m_Labels;
    info->m_Labels.clear();
    root.ShowWerteInfoMF(&view, info, doc.GetWaermeAt(0), 2, hit->m_Rect, offset, d.Extent(), s.Letzte());
    EXPECT_TRUE(info->m_Labels.empty());
    info->m_Labels = labels;
    info->show();
    SaveScreenshot(view, "plan_view_balloon");
    EXPECT_TRUE(root.HideHover(info));
    EXPECT_EQ(root.m_HoverRect, NavRect{});

    // The strip over a placeholder of a page, 250 x 250: a plan point is 5 pixels.
    Seite page;
    page.resize(300, 300);
    QWidget placeholder(&page);
    ui::SetControlId(&placeholder, 1067);
    placeholder.setGeometry(20, 20, 250, 250);
    CQMTStatic::s_HoverRect = {};
    CQMTStatic strip(s, &page, 1067);
    ASSERT_TRUE(strip.Created());
    EXPECT_EQ(ui::ControlId(&strip), 4711);
    root.SetNodeData(2, 1, 1, 1);
    ShowActive(page);
    // Heat generator 1.1 at (440, 1084) - (540, 1234): pixels (88, 216) - (108, 246).
    Maus(strip, QEvent::MouseMove, QPoint(100, 230));
    Maus(strip, QEvent::MouseMove, QPoint(101, 231));
    Maus(strip, QEvent::MouseMove, QPoint(5, 240));
    Maus(strip, QEvent::MouseMove, QPoint(6, 240));
    EXPECT_EQ(page.hints, (std::vector<std::string>{LoadString(61216) + " (Belegung 1.1)", "F1 = Hilfe", "F1 = Hilfe"}));
    Maus(strip, QEvent::MouseButtonPress, QPoint(100, 230));  // the marked one
    EXPECT_TRUE(page.clicks.empty());
    Maus(strip, QEvent::MouseButtonPress, QPoint(152, 192));  // heat generator 2.1: (710, 893) - (810, 1043)
    EXPECT_EQ(page.clicks, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{2, 2 | (1 << 16)}}));

    std::filesystem::create_directories(KESTREL_SCREENSHOTS);
    QImage page2(1000, 1300, QImage::Format_RGB32);
    page2.fill(Qt::white);
    {
        QPainter painter(&page2);
        painter.scale(0.5, 0.5);
        s.PrintSketchMF(painter, QRect(0, 0, 2000, 2600));
    }
    page2.save(QString(KESTREL_SCREENSHOTS) + "/plan_print.png");
}

// Single occupancy in the strip: the hint of a node once while the mouse
// stays on it, "F1 = Hilfe" for every move off nodes; a click on a node not
// marked sends its kind and index.
TEST_F(PlanTest, StripOfSingleOccupancy) {
    CSkizze s;
    BaueKette(s, {1, 1, true});
    CNavigate* wrz = Finde(s.Root(), 2);
    wrz->m_Rect = {100, 100, 300, 300};
    Seite page;
    page.resize(300, 300);
    QWidget placeholder(&page);
    ui::SetControlId(&placeholder, 1067);
    placeholder.setGeometry(0, 0, 250, 250);
    EXPECT_FALSE(CQMTStatic(s, &page, 1068).Created());
    WriteMainProfile("[Global]\nNavigate=0\n");
    EXPECT_EQ(CQMTStatic::AttachToPage(s, &page), nullptr);
    WriteMainProfile("[Global]\nNavigate=1\n");
    EXPECT_NE(CQMTStatic::AttachToPage(s, &page), nullptr);
    CQMTStatic::s_HoverRect = {};
    CQMTStatic strip(s, &page, 1067);
    // (40, 200) is sketch (200, 250).
    Maus(strip, QEvent::MouseMove, QPoint(40, 200));
    Maus(strip, QEvent::MouseMove, QPoint(41, 201));
    Maus(strip, QEvent::MouseMove, QPoint(200, 10));
    Maus(strip, QEvent::MouseMove, QPoint(201, 10));
    EXPECT_EQ(page.hints, (std::vector<std::string>{LoadString(61216) + " 1", "F1 = Hilfe", "F1 = Hilfe"}));
    Maus(strip, QEvent::MouseButtonPress, QPoint(40, 200));
    wrz->m_bMarked = 1;
    Maus(strip, QEvent::MouseButtonPress, QPoint(40, 200));
    EXPECT_EQ(page.clicks, (std::vector<std::pair<std::intptr_t, std::intptr_t>>{{2, 0}}));
}

// The static whose painting and clicks its dialog does.
TEST_F(PlanTest, ForwardingStatic) {
    Seite page;
    page.resize(200, 120);
    QLabel placeholder(&page);
    ui::SetControlId(&placeholder, 1100);
    placeholder.setGeometry(10, 10, 150, 80);
    EXPECT_EQ(CMehrStatic::SubclassItem(1200, &page), nullptr);
    CMehrStatic* control = CMehrStatic::SubclassItem(1100, &page);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), QRect(10, 10, 150, 80));
    EXPECT_EQ(ui::FindControl(&page, 1100), control);
    ShowActive(page);
    EXPECT_GE(page.drawn, 1);
    Maus(*control, QEvent::MouseButtonPress, QPoint(30, 40));
    EXPECT_EQ(page.points, (std::vector<QPoint>{QPoint(30, 40)}));
}

// A single-occupancy node: the right and bottom edges are outside; the node
// itself, then its next chain, then its branch.
TEST_F(PlanTest, NodeHitTestIsHalfOpen) {
    CSkizze s;
    BaueKette(s, {1, 1, true});
    CNavigate* head = s.Root();
    CNavigate* section = Finde(head, 4);
    ASSERT_NE(section, nullptr);
    head->m_Rect = {100, 100, 200, 200};
    section->m_Rect = {150, 150, 250, 250};
    EXPECT_EQ(head->FindNodeAt(150, 150), head);
    EXPECT_EQ(head->FindNodeAt(200, 170), section);
    EXPECT_EQ(head->FindNodeAt(250, 170), nullptr);
    EXPECT_EQ(head->FindNodeAt(170, 250), nullptr);
    EXPECT_EQ(CNavigate::SketchPointFromView(QSize(250, 500), QPoint(50, 100)), QPoint(250, 1000));
    EXPECT_EQ(CNavigate::SketchPointFromViewMF(QSize(250, 500), QPoint(50, 100), 8), QPoint(400, 400));
}

}  // namespace
}  // namespace kestrel::test
