// The floor plan of multiple occupancy: the chimney through the building,
// per occupancy the connecting line and the heat generators below it, the
// clickable regions of every component; and the plan of the proof print.
#include "ui/sketch/Navigate.h"

#include "foundation/strings/StringTable.h"

#include <QFontMetrics>
#include <QPen>

#include <algorithm>
#include <cstdio>

namespace kestrel {

namespace {

// Hint ids of the clickable regions: heat generators are regions of kind 2, connecting pieces kind
// 5, chimney sections kind 4 and the head kind 7.
constexpr int kHintWrz = 61216;
constexpr int kHintVerb = 61217;
constexpr int kHintSchorn = 61218;
constexpr int kHintKopf = 133;

// The limits keep computed sizes and weights within what QFont accepts; a pixel size of 0 or less
// would be refused.
QFont Arial(int pixelSize, int weight = 400) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    return font;
}

// Metrics depend on the resolution of the device, so the print passes its own device and the
// window plan passes none.
int LineHeightOf(const QFont& font, const QPaintDevice* device) {
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    return metrics.height() + metrics.leading();
}

QPen Pen(const QColor& colour, int width) {
    QPen pen(colour);
    pen.setWidth(width);
    return pen;
}

// The texts may carry CR LF line ends; QPainter breaks lines at the LF, and the CR is taken out
// before drawing.
QString Q(const std::string& text) {
    QString out = QString::fromStdString(text);
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

// Occupancy 3 and number 2 give "3.2". The longest pair of ints with the blank of the print's
// format takes 25 bytes with the terminator, so the buffer holds it.
QString Zahl2(int a, int b, const char* format = "%d.%d") {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return QString::fromLatin1(buffer);
}

// Pieces are laid out away from the chimney, so on the left side their right edge comes in smaller
// than the left one; this swaps them.
NavRect Normal(int left, int top, int right, int bottom) { return NavRect{left, top, right, bottom}.Normalised(); }

// Occupancy and number together name the component; DrawMarksMF finds a marked one by them and the
// kind.
CNavPosM Region(int kind, int hint, int occupancy, int number, const NavRect& rect) {
    CNavPosM r;
    r.m_nKind = kind;
    r.m_nHintId = hint;
    r.m_nOccupancy = occupancy;
    r.m_nNumber = number;
    r.m_nClickMessage = kNavClickMessage;
    r.m_Rect = rect;
    return r;
}

// The plan's drawing primitives; without a painter only the layout runs.
struct Plan {
    // Null during LayoutMF: each primitive then returns at once, while the caller's arithmetic and
    // regions run unchanged.
    QPainter* p;
    void Line(int x1, int y1, int x2, int y2, const QPen& pen) const {
        if (!p) return;
        p->setPen(pen);
        p->drawLine(x1, y1, x2, y2);
    }
    void Polyline(std::initializer_list<QPoint> points, const QPen& pen) const {
        if (!p) return;
        p->setPen(pen);
        p->drawPolyline(QPolygon(QList<QPoint>(points)));
    }
    void Box(int left, int top, int right, int bottom, const QPen& pen, const QBrush& brush) const {
        if (!p) return;
        p->setPen(pen);
        p->setBrush(brush);
        // A QRect made from two points includes both, hence the 1 taken off; right and bottom are
        // exclusive, as in NavRect.
        p->drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    }
    void Text(int x, int y, const QString& text, const QColor& colour) const {
        if (!p || text.isEmpty()) return;
        p->setPen(colour);
        // Only the upper left corner counts: the rectangle is large and clipping is off, so the
        // text runs on as far as it needs.
        p->drawText(QRect(x, y, 4000, 4000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
};

// Class 2 is a dark red, which is why DrawPlanMF writes on it in white. Unknown classes stay
// white.
QColor Fill(int colourClass) {
    switch (colourClass) {
    case 0: return {255, 255, 128};
    case 1: return {128, 255, 255};
    case 2: return {128, 0, 0};
    default: return Qt::white;
    }
}

// One of the first five occupancies holds more than three heat generators.
bool ManyOnOneFloor(const BelegungsDaten& d) {
    // Occupancies from the sixth on do not influence the choice of the wide plan.
    for (int k = 1; k <= std::min(d.N(), 5); ++k)
        if (d.Wrz(k) > 3) return true;
    return false;
}

}  // namespace

// Rebuilds the clickable regions without drawing, by running the same plan code with no painter.
// Drawing and regions therefore cannot drift apart.
void CNavigate::LayoutMF(const BelegungsDaten& d, int xShift) {
    CSkizzenKontext k;
    k.belegung = &d;
    k.extent = d.Extent();
    ClearHotSpots();
    DrawPlanMF(k, xShift);
}

// Draws the plan in a square of d.Extent() units, y pointing down, stretched to the client area.
// The regions are cleared, made anew by DrawPlanMF and then read by DrawMarksMF, so these three
// steps must keep their order.
void CNavigate::DrawSketchMF(QPainter& painter, QSize client, const void* window, int xShift, const BelegungsDaten& d,
                             CSkizzenKontext& k) {
    const int e = d.Extent();
    k.p = &painter;
    k.belegung = &d;
    k.extent = e;
    // Texts appear only in the window registered as m_pView; others get the large caption and,
    // through DrawMarksMF, the marked component.
    k.withTexts = window && window == m_pView ? 1 : 0;
    painter.save();
    // Width and height scale separately, so a client area that is not square distorts the plan.
    k.frame = QTransform::fromScale(client.width() / static_cast<double>(e), client.height() / static_cast<double>(e));
    painter.setWorldTransform(k.frame);
    k.font = Arial(25);
    painter.setFont(k.font);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(QColor(255, 255, 210));
    painter.drawRect(QRect(0, 0, e, e));
    painter.setBackgroundMode(Qt::TransparentMode);
    k.lineHeight = LineHeightOf(k.font, nullptr);
    if (k.withTexts == 0) {
        QFont caption = Arial(200);
        caption.setStretch(50);
        painter.setFont(caption);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, 0, e, e), Qt::AlignLeft | Qt::AlignTop, skizze::Str(10268));
        painter.setFont(k.font);
    }
    ClearHotSpots();
    DrawPlanMF(k, xShift);
    DrawMarksMF(k, window);
    painter.restore();
    k.p = nullptr;
}

// Lays out the building from the ground up, one band per occupancy with heat generators, and
// records a region for each component on the way. The drawing is moved sideways by s, but the
// regions are recorded without it. Besides the regions it sets m_bWide, which DrawMarksMF needs.
void CNavigate::DrawPlanMF(CSkizzenKontext& k, int xShift) {
    if (!k.belegung) return;
    const BelegungsDaten& d = *k.belegung;
    const Plan plan{k.p};
    const int n = d.N();
    const int w = k.extent, h = k.extent;
    const QPen outline = Pen(QColor(255, 128, 0), 8), roof = Pen(QColor(128, 0, 0), 8), wall = Pen(QColor(0, 128, 0), 8);
    const QPen outer = Pen(Qt::black, 24), inner = Pen(QColor(192, 192, 192), 20), box = Pen(Qt::black, 1);
    const QPen head = Pen(QColor(128, 128, 128), 20);
    if (k.p) {
        k.p->save();
        QFont texts = k.p->font();
        if (n < 8) texts.setPixelSize(16);
        k.p->setFont(texts);
    }
    const int lh = k.lineHeight;

    // The wide plan puts the chimney at the right edge and the occupancies to its left; the narrow
    // one has it in the middle with occupancies on both sides.
    const int wide = ManyOnOneFloor(d) || d.lage != 0 ? 1 : 0;
    m_bWide = wide;
    if (!(n == 5 && wide)) {
        plan.Line(w, 220, 420, 50, roof);
        plan.Line(w - 10, 220, 420, 220, wall);
    }
    const int wallX = d.lage != 0 ? w - 77 : w - 10;
    plan.Line(wallX, 220, wallX, wide ? h - 55 : h - 15, wall);
    if (!wide) plan.Line(wallX, h - 15, 500, h - 15, wall);

    int s = 0, b = 0, c = 0;
    if (!wide) {
        s = std::max(xShift, 0);
        plan.Box(w / 2 + s - 25, 50, w / 2 + s + 25, h - 15, outline, QColor(128, 0, 0));
        // Height of one band. With an extent of 1250 and three occupancies it is 1150 / 6 = 191,
        // as fewer than five count as five; the wide plan has one band less to divide by and gets
        // 230.
        b = (h - 100) / (std::max(n, 5) + 1);
        // Centre line of the chimney without the shift; its regions are placed around it, the
        // drawing adds s.
        c = w / 2;
    } else {
        // In the wide plan only the sign of xShift matters: a negative value moves the whole plan
        // by 300 to the left.
        s = xShift < 0 ? -300 : 0;
        plan.Box(w + s - 70, 50, w + s - 20, h - 55, outline, QColor(128, 0, 0));
        b = (h - 100) / std::max(n, 5);
        c = w - 45;
    }

    auto& spots = m_HotSpots;
    const auto atHead = [&spots](const CNavPosM& r) { spots.insert(spots.begin(), r); };
    const auto atTail = [&spots](const CNavPosM& r) { spots.push_back(r); };
    const auto pipe = [&](std::initializer_list<QPoint> points) {
        // A black line of 24 under a grey one of 20 leaves a rim of 2 on either side, which makes
        // the pipe look hollow.
        plan.Polyline(points, outer);
        plan.Polyline(points, inner);
    };

    // yA is the height of the connecting line and yB, 50 lower, the top edge of the heat
    // generators. Both start one band below the first floor, because the loop moves them up before
    // drawing.
    int yA = h - 25, yB = h + 25;
    int lastChimney = -1;  // occupancy of the chimney region made last
    for (int occ = 1; occ <= n; ++occ) {
        const int count = d.Wrz(occ);
        // Occupancies without heat generators are skipped before the step upwards, so they leave
        // no empty band.
        if (count <= 0) continue;
        int dir = -1, x = w - 70;
        if (!wide) {
            // Odd occupancies go to the left of the chimney, even ones to the right; dir turns the
            // horizontal offsets around.
            dir = occ % 2 == 0 ? 1 : -1;
            x = occ % 2 == 0 ? w / 2 + 25 : w / 2 - 25;
        }
        yA -= b;
        yB -= b;
        // A single heat generator needs no collector, so key 39 is not asked. This key is read
        // with an index from 0, while the keys below take the occupancy from 1.
        const int kind = count < 2 ? 0 : d.Wert(39, occ - 1);
        // Two pieces per heat generator less one, plus one for kind 1: two generators have 3
        // pieces, with kind 1 they have 4. p steers the shape of the pipe, q hands out the
        // numbers.
        int p = 2 * count - 1 + (kind == 1 ? 1 : 0);
        int q = p;
        plan.Line(x + 6 * dir + s + (occ == 1 ? 50 : 0), yB + 150, x + (wide ? 665 : 380) * dir + s, yB + 150, wall);
        const int t = 110 * dir;
        const auto piece = [&](int left, int top, int right, int bottom) {
            // Each call uses up one number, so the pieces must be made in order from the chimney
            // outwards, the highest number first.
            return Region(5, kHintVerb, occ, q--, Normal(left, top, right, bottom));
        };
        // Runs from the highest number down, so that generator stands next to the chimney and
        // number 1 farthest out.
        for (int i = count; i >= 1; --i) {
            // With kind 2 and two generators this is the first pass: it makes pieces 3 and 2 and
            // leaves p at 1, and the next pass draws the remaining piece 1.
            if (kind == 2 && p == 3) {
                pipe({QPoint(x + s, yB - 100), QPoint(x + 160 * dir + s, yB - 100), QPoint(x + 160 * dir + s, yA),
                      QPoint(x + t + s, yA), QPoint(x + t + s, yB)});
                atTail(piece(x + 20, yB - 150, x + 20 + 160 * dir, yB - 70));
                atTail(piece(x + 160 * dir, yB - 90, x + 160 * dir + 50, yB));
                x += t;
                p = 1;
            } else if (kind == 2) {
                pipe({QPoint(x + t + s, yB), QPoint(x + t + s, yA), QPoint(x - 45 + s, yA)});
                atTail(piece(x + t, yB - 90, x + t + 50, yB));
                p -= 1;
                x += t;
            } else {
                // True for the last generator without a collector, whose line is one single piece.
                // Otherwise there are two, the horizontal and the one down to the generator. Two
                // generators of kind 0 give 3 and 2 in the first pass and 1 in the second.
                if (p < 2 && !(p == 1 && kind == 1)) {
                    atTail(piece(x, yA, x + t, yB));
                } else {
                    atTail(piece(x + 20, yB - 75, x + 20 + t, yB - 25));
                    p -= 1;
                    atHead(piece(x + t - 20, yA, x + t + 20, yB));
                }
                p -= 1;
                // p reaches 0 with the last generator, so this is the end of the collector.
                const bool gap = p == 0 && kind == 1;
                // The collector's last piece runs past the joint into the chimney.
                if (gap) {
                    plan.Line(x + s, yA, x + 140 * dir + s, yA, outer);
                    plan.Line(x + t + s, yA, x + t + s, yB, outer);
                } else {
                    plan.Polyline({QPoint(x + s, yA), QPoint(x + t + s, yA), QPoint(x + t + s, yB)}, outer);
                }
                // x moves on to the generator before the grey line is drawn, which still has to
                // begin at the old place.
                const int from = x;
                x += t;
                if (gap) {
                    plan.Line(from + s, yA, x + 30 * dir + s, yA, inner);
                    plan.Line(x + s, yA, x + s, yB, inner);
                } else {
                    plan.Polyline({QPoint(from + s, yA), QPoint(x + s, yA), QPoint(x + s, yB)}, inner);
                }
            }
            const int colourClass = d.Wert(4, occ, i);
            plan.Box(x - 50 + s, yB, x + 50 + s, yB + 150, box, Fill(colourClass));
            atHead(Region(2, kHintWrz, occ, i, Normal(x - 50, yB, x + 50, yB + 150)));
            if (k.withTexts == 1) {
                const QColor ink = colourClass == 2 ? Qt::white : Qt::black;
                // Each line of text sits lh - 4 below the one before, slightly tighter than the
                // font's own spacing. yA + 42 continues the row because yB is yA + 50.
                plan.Text(x - 10 + s, yB, Zahl2(occ, i), ink);
                plan.Text(x - 50 + s, yB - 4 + lh, Q(d.Text(5, occ, i)), ink);
                plan.Text(x - 50 + s, yA + 42 + 2 * lh, Q(d.Text(6, occ, i)), ink);
                plan.Text(x - 50 + s, yA + 38 + 3 * lh, Q(d.Text(7, occ, i)), ink);
                plan.Text(x - 50 + s, yA + 34 + 4 * lh, Q(d.Text(20, occ, i)), ink);
            }
        }
        // As yB - 50 equals yA, the region spans exactly one band upwards from the connecting
        // line. It goes to the front last of all in this pass, and the step after the loop relies
        // on finding the top one there.
        atHead(Region(4, kHintSchorn, occ, 0, Normal(c - 25, yB - 50 - b, c + 25, yA)));
        lastChimney = occ;
    }

    // The sections above the occupancies continue the highest floor's region
    // upwards; a plan without heat generators has no region to continue.
    if (lastChimney > 0) {
        CNavPosM& r = spots.front();
        if (d.schornCount < 1) {
            r.m_Rect.top = 60;
        } else {
            // Shares the space above the highest connecting line among that occupancy's own
            // section and the ones above. With yA at 652 and two further sections the step is 652
            // / 3 = 217: the first region spans 435 to 652, the next ones 218 to 435 and 1 to 218.
            const int step = yA / (d.schornCount + 1);
            r.m_Rect.top = r.m_Rect.bottom - step;
            // A copy, because each insertion at the front puts another region there and may move
            // the one r refers to.
            const CNavPosM base = r;
            for (int i = 1; i <= d.schornCount; ++i) {
                const int bottom = base.m_Rect.top - (i - 1) * step;
                // The sections are numbered on from the highest occupancy that has heat
                // generators: after occupancy 3 come 4 and 5.
                atHead(Region(4, kHintSchorn, base.m_nOccupancy + i, 0, {c - 25, bottom - step, c + 25, bottom}));
            }
        }
    }

    // Any value but 0 draws a head: 1 gives the short form, others reach down to 205. Its region
    // belongs to no occupancy and so carries 0.
    if (const int headValue = d.Wert(14); headValue != 0) {
        plan.Polyline({QPoint(c - 30 + s, 50), QPoint(c + 30 + s, 50), QPoint(c + 30 + s, headValue == 1 ? 115 : 205)},
                      head);
        plan.Line(c - 30 + s, 50, c - 30 + s, headValue == 1 ? 105 : 205, head);
        atHead(Region(7, kHintKopf, 0, 0, {c - 30, 0, c + 30, 70}));
    }
    if (k.p) k.p->restore();
}

// Paints over the marked component in windows other than m_pView. The first region that agrees in
// occupancy, number and kind is taken, and the search ends there.
void CNavigate::DrawMarksMF(CSkizzenKontext& k, const void* window) {
    if (!k.p || !m_bMarked || window == m_pView) return;
    for (const CNavPosM& r : m_HotSpots) {
        if (r.m_nOccupancy != m_nValue1 || r.m_nNumber != m_nValue2 || r.m_nKind != m_nKind) continue;
        NavRect m = r.m_Rect;
        // The regions hold unshifted places, so the 300 by which the wide plan is moved is taken
        // off here.
        if (m_bWide) {
            m.left -= 300;
            m.right -= 300;
        }
        const QRect area(QPoint(m.left, m.top), QPoint(m.right - 1, m.bottom - 1));
        k.p->save();
        k.p->setPen(QPen(Qt::black, 0));
        k.p->setBrush(QColor(0, 255, 0));
        k.p->drawRect(area);
        // The second pass adds the hatching; with the transparent background mode the green shows
        // between its lines.
        k.p->setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        k.p->drawRect(area);
        k.p->restore();
        return;
    }
}

// --- The plan of the print ----------------------------------------------------------------

void CNavigate::PrintLineMF(QPainter& painter, const BelegungsDaten& d, int key, int occupancy, int number, int step,
                            QRect& box) {
    // Text wider than the box is cut off at its edge and does not run into the neighbouring
    // generator. The box is the caller's and moves down by one step even for an empty text, so the
    // lines below keep their place.
    painter.save();
    painter.setClipRect(box);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, Q(d.Text(key, occupancy, number)));
    painter.restore();
    box.translate(0, step);
}

namespace {

// The print's fonts, pens and text helpers in the painter's own units.
struct Druck {
    // Holds a reference to the painter and changes its pen and font without restoring them, so
    // code that draws directly must set its own pen after a call to Line.
    QPainter& p;
    QFont normal = Arial(25), title = Arial(50, 900), text = Arial(30);
    QPen thick = Pen(Qt::black, 8), thin = Pen(Qt::black, 2), pipe = Pen(Qt::black, 16), hair = Pen(Qt::black, 1);
    int lh = 0;

    void At(int x, int y, const QString& s, const QFont& f) const {
        if (s.isEmpty()) return;
        p.setFont(f);
        p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
    }
    // Turned by 90 degrees: the text runs upwards from its point.
    void Up(int x, int y, const QString& s) const {
        if (s.isEmpty()) return;
        p.save();
        p.setFont(normal);
        // The origin is moved first, so the turn is about the text's own point. Further lines then
        // stack to the right, which is why callers set columns one lh apart.
        p.translate(x, y);
        p.rotate(-90);
        p.drawText(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
        p.restore();
    }
    void In(const QRect& box, int flags, const QString& s, const QFont& f) const {
        if (s.isEmpty()) return;
        p.setFont(f);
        p.drawText(box, flags, s);
    }
    void Line(int x1, int y1, int x2, int y2, const QPen& pen) const {
        p.setPen(pen);
        p.drawLine(x1, y1, x2, y2);
    }
};

// A label box beside the line at lineX: right-aligned when it lies left of it.
int LabelFlags(const QRect& box, int lineX) {
    // A box from x - 220 to x - 10 beside a line at x gets right-aligned text, so the words stand
    // close to their line on either side.
    return Qt::TextWordWrap | Qt::AlignTop | (box.right() < lineX ? Qt::AlignRight : Qt::AlignLeft);
}

QRect Span(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

}  // namespace

// Draws the whole proof page: building and pipes, the sections above, then title, texts and
// assessment. It follows the numbering of DrawPlanMF but has its own measures and records no
// regions. The painter must be active, since its device gives the line height.
void CNavigate::PrintSketchMF(QPainter& painter, const QRect& area, const BelegungsDaten& d) {
    painter.save();
    // The plan's figures are tenths of a millimetre of a plan that begins
    // 100 below its top and whose floors need a height of about 2600 (the
    // bands then leave the heat generators above the ground line and the
    // assessment): drawn from the rectangle's own corner, and into a shorter
    // one scaled down as a whole, so that nothing runs into the assessment or
    // above the plan.
    constexpr int kPlanHoehe = 2600;
    // A rectangle 1300 high gives 0.5, one 3900 high stays at 1; the plan is never enlarged.
    const double massstab = std::min(1.0, static_cast<double>(area.height()) / kPlanHoehe);
    painter.translate(area.left(), area.top());
    painter.scale(massstab, massstab);
    Druck dr{painter};
    dr.lh = LineHeightOf(dr.normal, painter.device());
    const int lh = dr.lh;
    painter.setFont(dr.normal);
    painter.setPen(dr.thick);
    painter.setBrush(Qt::white);
    painter.setBackgroundMode(Qt::TransparentMode);
    // Dividing by the scale gives the page's size in plan units: at 0.5 a height of 1300 becomes
    // 2600. What is placed from R and B thus still meets the edges of the rectangle.
    const int L = 0, T = 0, R = static_cast<int>(area.width() / massstab), B = static_cast<int>(area.height() / massstab);
    const int n = d.N();

    // Here only the number of heat generators decides; d.lage, which the window plan also
    // considers, is not asked.
    const bool wide = ManyOnOneFloor(d);
    int y = B - 500;
    int f = 0, C = 0;
    if (!wide) {
        // Height of one floor: with B at 2600 and three occupancies it is 2000 / 7 = 285. The 600
        // taken off keeps room for the assessment at the foot and a margin at the top.
        f = (B - 600) / (std::max(n, 5) + 2);
        C = L + (R - L) / 2;
        painter.drawRect(Span(C - 50, T, C + 50, B - 430));
    } else {
        f = (B - 600) / 5;
        C = R - 350;
        painter.drawRect(Span(R - 400, T, R - 300, B - 430));
    }
    dr.Line(L + 400, B - 430, R - 400, B - 430, dr.thick);

    // drawn counts the floors used and fixes the height of the sections above; label goes on
    // counting through those sections.
    int drawn = 0, label = 0;
    for (int occ = 1; occ <= n; ++occ) {
        const int count = d.Wrz(occ);
        if (count <= 0) continue;
        ++drawn;
        ++label;
        const int c = d.Wert(39, occ - 1);
        const int yo = c == 2 ? -100 : 0;
        int dir = -1, x = R - 400;
        if (!wide) {
            dir = occ % 2 == 0 ? 1 : -1;
            x = occ % 2 == 0 ? C + 50 : C - 50;
        }
        // Points back towards the chimney, the opposite of dir, so that the numbers stand on the
        // same side of their pipe in both halves.
        const int sgn = -dir;
        y -= f;
        int p = 2 * count - 1 + (c == 1 ? 1 : 0);
        const auto number = [&](int at, int yy, int piece) { dr.At(at, yy, Zahl2(occ, piece, " %d.%d"), dr.normal); };
        const auto pieceText = [&](const QRect& box, int lineX, int piece) {
            dr.In(box, LabelFlags(box, lineX), Q(d.Text(29, occ, piece)), dr.normal);
        };
        for (int j = count; j >= 1; --j) {
            // The texts of the occupancy are written once, on its first pass. At that time x is
            // still the chimney's edge, and x - 50 * dir is its centre line.
            if (j == count) {
                dr.Up(x - 50 * dir - lh, y + yo - 10, Q(d.Text(30, occ, 0)));
                dr.Up(x - 50 * dir, y + yo - 10, Q(d.Text(31, occ, 0)));
                dr.At(x - 50 * dir, y + yo - f + 50, QString::number(occ), dr.normal);
                dr.Line(x - 10 * dir, y + yo, x - 90 * dir, y + yo, dr.thin);
            }
            painter.setPen(dr.pipe);
            if (d.Wert(24, occ, j) != 0) dr.Line(x + 250 * dir - 25, y + 25, x + 250 * dir + 25, y + 50, dr.thick);
            // Line may just have set the thick pen, and the polylines below draw with whatever pen
            // is current.
            painter.setPen(dr.pipe);
            if (c == 2 && j < 2) {
                const int y0 = y + yo, p1 = x + 125 * dir, p2 = x + 250 * dir;
                painter.drawPolyline(QPolygon({QPoint(p1, y0), QPoint(p1, y0 + 75), QPoint(x, y0 + 75), QPoint(x, y0 + 225)}));
                painter.drawPolyline(QPolygon({QPoint(p1, y0 + 75), QPoint(p2, y0 + 75), QPoint(p2, y0 + 225)}));
                const int top = y0 + lh + 95, bottom = y0 + 4 * lh + 95;
                const QRect first = dir < 0 ? Span(x + 10, top, x + 220, bottom) : Span(x - 220, top, x - 10, bottom);
                pieceText(first, x, p);
                number(x + 20 * sgn, y0 + 85, p--);
                const QRect second = dir < 0 ? Span(x - 240, top, x - 30, bottom) : Span(x + 30, top, x + 240, bottom);
                pieceText(second, p2, p);
                number(x + 250 * dir + 10 * sgn, y0 + 85, p--);
                x = p2;
            } else if (c == 2) {
                const int y0 = y + yo;
                dr.Line(x, y0, x + 375 * dir, y0, dr.pipe);
                x += 250 * dir;
                dr.Line(x + 125 * dir, y0 - 10, x + 125 * dir, y0 - 140, dr.thin);
                const int top = y0 + lh - 150, bottom = y0 + 4 * lh - 150;
                const QRect box = dir < 0 ? Span(x - 115, top, x + 95, bottom) : Span(x - 95, top, x + 115, bottom);
                pieceText(box, x + 125 * dir, p);
                number(x + 125 * dir + 110 * sgn, y0 - 40, p--);
            } else {
                const int from = x;
                int to = 0;
                // The last generator of a collector: its line runs 40 past the joint, 290 instead
                // of 250.
                if (p == 2 && c == 1) {
                    to = x + 290 * dir;
                    x += 250 * dir;
                } else {
                    x += 250 * dir;
                    to = x;
                }
                dr.Line(from, y, to, y, dr.pipe);
                dr.Line(x, y, x, y + 130, dr.pipe);
                // With more than five occupancies the floors are too low for labels, and the pipes
                // are drawn without them.
                if (n <= 5) {
                    dr.Line(x, y - 10, x, y - 140, dr.thin);
                    const int top = y + yo + lh - 150, bottom = top + 3 * lh;
                    const QRect box = dir < 0 ? Span(x + 10, top, x + 220, bottom) : Span(x - 220, top, x - 10, bottom);
                    // Two pieces end at this generator, the horizontal with number p and the one
                    // going down with p - 1. The last generator without a collector has a single
                    // piece and one label.
                    if (j > 1 || (j == 1 && c == 1)) {
                        pieceText(box, x, p);
                        const QRect below = QRect(box.left(), y + lh + 10, box.width(), 3 * lh);
                        pieceText(below, x, p - 1);
                        number(x + 110 * sgn, y - 40, p);
                        number(x + 10 * sgn, y + 10, p - 1);
                        p -= 2;
                    } else {
                        pieceText(box, x, p);
                        number(x + 10 * sgn, y + 10, p);
                        p -= 1;
                    }
                }
            }
            painter.setPen(dr.thin);
            // Up to five occupancies get a box with the number and six lines of values; more get a
            // small empty one.
            if (n < 6) {
                painter.drawRect(Span(x - 100, y + 130, x + 100, y + 360));
                painter.setPen(dr.thick);
                dr.At(x - 10, y + 135, Zahl2(occ, j), dr.normal);
                QRect box = Span(x - 95, y + 135 + lh, x + 95, y + 135 + 2 * lh);
                painter.setFont(dr.normal);
                // The order of the keys is the order of the printed lines; PrintLineMF moves the
                // box down after each.
                for (int key : {26, 27, 28, 25, 5, 20}) PrintLineMF(painter, d, key, occ, j, lh, box);
            } else {
                painter.drawRect(Span(x - 50, y + 130, x + 50, y + 220));
            }
        }
    }

    // The sections above the occupancies, numbered on from the occupancies.
    const int sections = d.Wert(32);
    // One more floor up, to match the drawn + 1 floors in hh; y and hh must change together.
    y -= f;
    const int hh = f * (drawn + 1);
    // Divides what is left so that the sections end 100 below the top. With B at 2600, floors of
    // 285, three of them drawn and two sections, y starts at 960, a is 430 and the sections end at
    // 530 and 100. The max avoids a division by zero.
    const int a = (B - hh - 600) / std::max(sections, 1);
    int yt = y - 10;
    for (int s = 1; s <= sections; ++s) {
        ++label;
        const QString lengths = Q(d.Text(30, label, 0));
        // The text is split at its first blank into two upright columns; without a blank it stays
        // whole in the first.
        const qsizetype blank = lengths.indexOf(QLatin1Char(' '));
        dr.Up(C - lh + 75, yt, blank < 0 ? lengths : lengths.left(blank));
        if (blank >= 0) dr.Up(C + 75, yt, lengths.mid(blank + 1));
        dr.Up(C + 75 + lh, yt, Q(d.Text(31, label, 0)));
        dr.At(C + 90, yt + 10 - a, QString::number(label), dr.normal);
        dr.Line(C + 50, y, C + 130, y, dr.thin);
        // Only the topmost section carries this note, at half its height.
        if (s == sections && d.Wert(33) != 0) dr.At(C + 50, y - a / 2, skizze::Str(10269), dr.normal);
        yt -= a;
        y -= a;
    }

    if (d.Wert(14) != 0) {
        painter.setPen(dr.hair);
        painter.setBrush(QBrush(Qt::black, Qt::DiagCrossPattern));
        // The hatching beside the chimney ends 100 above the line where the sections begin.
        const int bottom = B - hh - 600;
        if (!wide) {
            painter.drawRect(Span(C - 75, T, C - 54, bottom));
            painter.drawRect(Span(C + 54, T, C + 75, bottom));
        } else {
            painter.drawRect(Span(R - 420, T, R - 400, bottom));
            painter.drawRect(Span(R - 300, T, R - 280, bottom));
        }
        // The hatched brush would otherwise remain for later shapes.
        painter.setBrush(Qt::white);
    }

    painter.setPen(Qt::black);
    dr.At(L, T, skizze::Str(10270), dr.title);
    dr.In(Span(L, T + 100, L + 750, T + 1100), Qt::TextWordWrap | Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop,
          Q(d.Text(34)), dr.text);
    // The foot of the page is measured from B: the heading at 400 above it, the texts and the
    // verdict from 300 on. The chimney and the ground line end at B - 430, just above.
    dr.In(Span(L, B - 400, R, B - 300), Qt::AlignHCenter | Qt::AlignTop, skizze::Str(10271), dr.title);
    dr.In(Span(C - 250, B - 300, C + 700, B - 300 + 5 * lh), Qt::TextExpandTabs | Qt::AlignLeft | Qt::AlignTop,
          Q(d.Text(35)), dr.text);
    // Stays at this text when key 92 is 0. Otherwise key 72 picks the pair and key 36 the text
    // within it: both set give 10831, neither gives 10273.
    unsigned verdict = 10970;
    if (d.Wert(92) != 0) {
        const bool all = d.Wert(36) != 0;
        verdict = d.Wert(72) != 0 ? (all ? 10831 : 10832) : (all ? 10272 : 10273);
    }
    dr.In(Span(L, B - 300 + 6 * lh, R, B - 300 + 8 * lh), Qt::AlignHCenter | Qt::AlignTop, skizze::Str(verdict),
          dr.text);
    // Begins one line below the verdict, whose box is two lines high, so the two do not meet as
    // long as the verdict takes one line.
    if (d.Wert(50) != 0)
        dr.In(Span(L, B - 300 + 7 * lh, R, B - 300 + 9 * lh), Qt::AlignHCenter | Qt::AlignTop, skizze::Str(10556),
              dr.text);
    // Also takes back the shift and the scale, so the caller finds its own units again.
    painter.restore();
}

}  // namespace kestrel
