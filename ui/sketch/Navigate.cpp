/*
 * Builds and walks the graph of sketch nodes and supplies the drawing primitives their symbols
 * use. A node owns its successor and possibly a branch; drawing recurses to the end first and
 * paints on the way back, so a symbol starts at the attach point left by the one behind it. That
 * point, the next free x of the four label bands and the box sizes are shared through
 * CSkizzenKontext, which the outermost Draw call prepares. Value lines come from the component and
 * pass through WertZeilen into boxes opened by OpenBand. Shapes use sketch units, while text is
 * placed in device pixels.
 */
#include "ui/sketch/Navigate.h"

#include "foundation/strings/StringTable.h"
#include "foundation/values/QMTBase.h"

#include <QBrush>
#include <QFontMetricsF>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrel {

CNavigate::CNavigate() = default;
CNavigate::~CNavigate() = default;

CNavigate::CNavigate(int kind, int number, CQMTBase* component, int clickMessage, int hintId)
    : m_nClickMessage(clickMessage), m_nHintId(hintId), m_nNumber(number), m_nKind(kind), m_pComponent(component) {}

// The first argument is the kind, compared as a plain number further down: AppendNode tests 2 and
// 3, CountNodes 2, 4 and 5. A kind changed here must be changed there too.
CNavAbzweige::CNavAbzweige(CQMTBase* component) : CNavigate(1, 0, component, 0, 0) {}
CNavWrz::CNavWrz(int number, CQMTBase* component) : CNavigate(2, number, component, kNavClickMessage, 61216) {}
CNavNeb::CNavNeb(CQMTBase* component) : CNavigate(3, 0, component, kNavClickMessage, 132) {}
CNavSchorn::CNavSchorn(int number, CQMTBase* component)
    : CNavigate(4, number, component, kNavClickMessage, 61218) {}
CNavRohr::CNavRohr(int number, CQMTBase* component) : CNavRohr(5, number, component) {}
CNavRohr::CNavRohr(int kind, int number, CQMTBase* component)
    : CNavigate(kind, number, component, kNavClickMessage, 61217) {}
CNavKopf::CNavKopf(CQMTBase* component) : CNavigate(7, 0, component, kNavClickMessage, 133) {}
CNavHose::CNavHose(CQMTBase* component) : CNavigate(0, 0, component, 0, 0) {}
CNavWTauscher::CNavWTauscher(CQMTBase* component) : CNavigate(8, 0, component, kNavClickMessage, 10594) {}
CNavAbgasABL::CNavAbgasABL(CQMTBase* component) : CNavigate(9, 0, component, kNavClickMessage, 10610) {}

// --- Graph -------------------------------------------------------------------------------

void CNavigate::AppendNode(std::unique_ptr<CNavigate>& link, std::unique_ptr<CNavigate> node) {
    // Following the address of the link, not the node, lets an empty list and the end of a list be
    // handled alike.
    std::unique_ptr<CNavigate>* at = &link;
    while (*at) {
        CNavigate* current = at->get();
        // An open junction takes the new node into its branch, and kind 2 or 3 closes it.
        // Appending a junction and then the kinds 5, 2, 5 puts the first 5 and the 2 into the
        // branch and the last 5 behind the junction.
        if (auto* junction = dynamic_cast<CNavAbzweige*>(current); junction && junction->m_bBranchClosed != 1) {
            // Read before the move, because node is empty afterwards.
            const int kind = node->m_nKind;
            AppendNode(junction->m_pBranch, std::move(node));
            if (kind == 2 || kind == 3) junction->m_bBranchClosed = 1;
            return;
        }
        at = &current->m_pNext;
    }
    *at = std::move(node);
}

// Adds to the counters, so the caller has to zero them first. Successors are taken by the loop,
// branches by recursion.
void CNavigate::CountNodes(int* wrz, int* verb, int* schorn) const {
    for (const CNavigate* n = this; n; n = n->m_pNext.get()) {
        if (n->m_nKind == 2) ++*wrz;
        if (n->m_nKind == 5) ++*verb;
        if (n->m_nKind == 4) ++*schorn;
        if (n->m_pBranch) n->m_pBranch->CountNodes(wrz, verb, schorn);
    }
}

// Number 0 marks all nodes of the kind; any other number marks the first match in a list and stops
// there. A hit inside a branch does not end the search in the list outside it. Old marks stay
// until ClearMarks removes them.
void CNavigate::MarkNode(int kind, int number, int mark) {
    for (CNavigate* n = this; n; n = n->m_pNext.get()) {
        if (n->m_pBranch) n->m_pBranch->MarkNode(kind, number, mark);
        if (n->m_nKind != kind) continue;
        if (number == 0) {
            n->m_bMarked = mark;
        } else if (n->m_nNumber == number) {
            n->m_bMarked = mark;
            return;
        }
    }
}

void CNavigate::ClearMarks() {
    for (CNavigate* n = this; n; n = n->m_pNext.get()) {
        n->m_bMarked = 0;
        if (n->m_pBranch) n->m_pBranch->ClearMarks();
    }
}

void CNavigate::SetNodeData(int kind, int value1, int value2, int mark) {
    m_nKind = kind;
    m_nValue1 = value1;
    m_nValue2 = value2;
    m_bMarked = mark;
}

int CNavigate::IsSelectedSpot(int kind, int value1, int value2) const {
    return kind == m_nKind && value1 == m_nValue1 && value2 == m_nValue2 ? m_bMarked : 0;
}

void CNavigate::FormatNumber(std::string& out) const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, " %d", m_nNumber);
    out = buffer;
}

namespace {
// Gives a node and a directly following node of kind 6, number 1 the rectangle around both, so
// that they act as one area. It stops at the first pair found, branches first. The rectangles come
// from DrawSymbol, so this has to follow drawing, and a redraw sets them apart again.
bool JoinWalk(CNavigate* node) {
    for (CNavigate* n = node; n; n = n->m_pNext.get()) {
        if (n->m_pBranch && JoinWalk(n->m_pBranch.get())) return true;
        CNavigate* next = n->m_pNext.get();
        if (next && next->m_nKind == 6 && next->m_nNumber == 1) {
            NavRect joined{std::min(n->m_Rect.left, next->m_Rect.left), std::min(n->m_Rect.top, next->m_Rect.top),
                           std::max(n->m_Rect.right, next->m_Rect.right),
                           std::max(n->m_Rect.bottom, next->m_Rect.bottom)};
            n->m_Rect = joined;
            next->m_Rect = joined;
            return true;
        }
    }
    return false;
}
}  // namespace

void CNavigate::JoinPairRects() { JoinWalk(this); }

// --- Drawing walk ------------------------------------------------------------------------

void CNavigate::Draw(CSkizzenKontext& k) {
    if (k.depth == 0) {
        // Done once, in the outermost call, before any symbol opens a label box. The boxes start 2
        // units inside the legend strip so that no gap shows between them.
        k.bandX.fill(k.stripWidth - 2);
        if (!k.print || k.gebaeude) DrawBuilding(k);
        DrawLegendStrip(k);
    }
    ++k.depth;
    if (m_pNext) m_pNext->Draw(k);
    if (m_pBranch) m_pBranch->Draw(k);
    DrawSymbol(k);
    --k.depth;
}

// Runs DrawSymbol once per column. The second pass starts from the same saved point, 120 to the
// right, and m_bSecondPass tells the symbol to leave out what is needed only once.
void CNavSchorn::Draw(CSkizzenKontext& k) {
    if (m_pNext) m_pNext->Draw(k);
    if (m_pBranch) m_pBranch->Draw(k);
    k.savedAttachX = k.attachX;
    k.savedAttachY = k.attachY;
    m_bSecondPass = 0;
    const bool twoColumns = k.D().hosenstueck != 0;
    m_bDouble = twoColumns ? 1 : 0;
    DrawSymbol(k);
    const int firstX = k.attachX;
    if (twoColumns) {
        k.attachY = k.savedAttachY;
        k.attachX = k.savedAttachX + 120;
        m_bSecondPass = 1;
        m_bDouble = 0;
        DrawSymbol(k);
    }
    // The next section continues in the first column, so its x is restored. attachY is kept from
    // the last pass.
    k.attachX = firstX;
}

void CNavigate::InvertIfMarked(CSkizzenKontext& k) const {
    if (!m_bMarked || k.print) return;
    k.p->save();
    // Flips the pixels already there, so it must come after the symbol itself is painted.
    k.p->setCompositionMode(QPainter::RasterOp_NotDestination);
    k.p->setPen(Qt::NoPen);
    k.p->setBrush(Qt::white);
    const QRect r = QRect(QPoint(m_Rect.left, m_Rect.top), QPoint(m_Rect.right, m_Rect.bottom)).normalized();
    // A QRect built from two points counts both edges: 10 to 50 has a width of 41, and taking off
    // 1 gives back 40.
    k.p->drawRect(QRectF(r.left(), r.top(), r.width() - 1, r.height() - 1).normalized());
    k.p->restore();
}

// --- Legend strip and label boxes ------------------------------------------------------

void CNavigate::DrawLegendStrip(CSkizzenKontext& k) {
    if (k.withTexts != 1) return;
    // These sizes are needed by the label boxes and are set only when texts are shown. A strip 25
    // wide gives 875 / 4 + 4 = 222. Four bands of 235 fill the height from 1250 down to 310, which
    // BandTop repeats.
    k.boxWidth = (900 - k.stripWidth) / 4 + 4;
    k.boxHeight = 235;
    skizze::Rechteck(k, 0, 1250, 25, 310, QColor(0, 0, 255));
    k.p->save();
    k.p->setPen(Qt::white);
    const unsigned ids[4] = {10697, 10698, 10699, 10700};
    for (int i = 0; i < 4; ++i) {
        const int top = 1250 - 235 * i;
        DrawBoxText(k, skizze::Str(ids[i]), 0, top, 25, top - 235, true);
    }
    k.p->restore();
}

void CNavigate::DrawBoxText(CSkizzenKontext& k, const QString& text, int left, int top, int right, int bottom,
                            bool vertical) {
    if (!vertical) {
        skizze::Text(k, left, top, right, bottom, Qt::AlignHCenter | Qt::AlignVCenter, text);
        return;
    }
    QFont mono(QStringLiteral("Courier"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPixelSize(22);
    mono.setWeight(QFont::ExtraBold);
    // One character under the other, the column centred between top and bottom.
    constexpr int charHeight = 25;
    const int count = static_cast<int>(text.size());
    // Half of the spare height goes above the column: five characters between 1250 and 1015 take
    // 125 of 235, so the first starts 55 lower, at 1195.
    int y = top - ((top - count * charHeight) - bottom) / 2;
    for (int i = 0; i < count; ++i, y -= charHeight)
        skizze::Text(k, left, y, right, y - charHeight, Qt::AlignHCenter | Qt::AlignVCenter, text.mid(i, 1), &mono);
}

void CNavigate::DrawLabelBox(CSkizzenKontext& k, int left, int top, const QString& title, bool noFill) {
    const int right = left + k.boxWidth;
    skizze::Rechteck(k, left, top, right, top - k.boxHeight, noFill ? QColor() : QColor(255, 255, 192));
    skizze::Rechteck(k, left, top, right, top - k.titleHeight, noFill ? QColor() : QColor(0, 255, 0));
    DrawBoxText(k, title, left, top, right, top - k.titleHeight, false);
}

void CNavigate::DrawLabelBoxId(CSkizzenKontext& k, int left, int top, unsigned titleId, bool noFill) {
    DrawLabelBox(k, left, top, skizze::Str(titleId), noFill);
}

// --- Primitives --------------------------------------------------------------------------

namespace skizze {

namespace {
Qt::BrushStyle Style(Schraffur h) {
    switch (h) {
    case Schraffur::DiagCross: return Qt::DiagCrossPattern;
    case Schraffur::Cross: return Qt::CrossPattern;
    case Schraffur::BDiagonal: return Qt::BDiagPattern;
    case Schraffur::Vertikal: return Qt::VerPattern;
    case Schraffur::Horizontal: return Qt::HorPattern;
    case Schraffur::Keine: break;
    }
    return Qt::NoBrush;
}

// An invalid fill leaves the painter's current brush in use, which is how callers ask for no
// colour of their own. A hatch brush paints only its lines, so the plain pass drawn first shows
// between them.
void Fill(CSkizzenKontext& k, const QPolygon& polygon, const QColor& fill, Schraffur hatch,
          const QColor& hatchColour) {
    k.p->save();
    if (fill.isValid()) k.p->setBrush(fill);
    if (hatch != Schraffur::Keine) {
        // Outline with the hatch: the outline of the first pass stays under it.
        k.p->drawPolygon(polygon);
        k.p->setBrush(QBrush(hatchColour, Style(hatch)));
    }
    k.p->drawPolygon(polygon);
    k.p->restore();
}
}  // namespace

void Polygon(CSkizzenKontext& k, std::initializer_list<QPoint> points, const QColor& fill, Schraffur hatch,
             const QColor& hatchColour) {
    Fill(k, QPolygon(QList<QPoint>(points)), fill, hatch, hatchColour);
}

void Rechteck(CSkizzenKontext& k, int left, int top, int right, int bottom, const QColor& fill, Schraffur hatch,
              const QColor& hatchColour) {
    Fill(k, QPolygon({QPoint(left, top), QPoint(right, top), QPoint(right, bottom), QPoint(left, bottom)}), fill,
         hatch, hatchColour);
}

void Linie(CSkizzenKontext& k, int x1, int y1, int x2, int y2) { k.p->drawLine(x1, y1, x2, y2); }

void Text(CSkizzenKontext& k, int left, int top, int right, int bottom, int flags, const QString& text,
          const QFont* font) {
    // The rectangle is mapped to device pixels and the transform dropped, because text drawn
    // through the upward y axis would stand on its head.
    const QRectF device = k.frame.mapRect(QRectF(QPointF(left, bottom), QPointF(right, top))).normalized();
    const QFont f = GeraeteSchrift(k, font ? *font : k.font);
    k.p->save();
    k.p->resetTransform();
    k.p->setFont(f);
    k.p->drawText(device, flags, text);
    k.p->restore();
}

QFont GeraeteSchrift(const CSkizzenKontext& k, QFont font) {
    // The smaller of the two scales: a frame narrower than high (the proof
    // page's sketch box) would otherwise draw every text wider than the
    // boxes and labels laid out for it.
    const double scale = std::min(std::abs(k.frame.m11()), std::abs(k.frame.m22()));
    // Fonts must carry a pixel size: Qt reports -1 for one set in points, which would end up as 1
    // here. A size of 22 at scale 0.75 becomes 17.
    font.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * scale + 0.5)));
    return font;
}

int TextZeilen(const CSkizzenKontext& k, int width, const QString& text, const QFont* font) {
    const QFont f = GeraeteSchrift(k, font ? *font : k.font);
    const QFontMetricsF metrics(f, k.p ? k.p->device() : nullptr);
    const double breite = width * std::abs(k.frame.m11());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, breite, 1e6), Qt::TextWordWrap, text);
    // The number of lines follows from the measured height of the wrapped text: 37 high at a
    // spacing of 18 rounds to 2. Even an empty text counts as one line.
    return std::max(1, static_cast<int>(std::lround(box.height() / metrics.lineSpacing())));
}

void TextAt(CSkizzenKontext& k, int x, int y, const QString& text, const QFont* font) {
    Text(k, x, y, x + 1000, y - 200, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text, font);
}

int BandTop(const CSkizzenKontext& k, int band) { return band == 4 ? 1250 : band * k.boxHeight + 310; }

// Bands are numbered from 1. The next box starts boxWidth - 1 further on, so that neighbours share
// a border line; the left edge of the box just opened is returned for its text.
int OpenBand(CSkizzenKontext& k, int band, const QString& title) {
    int& x = k.bandX[static_cast<std::size_t>(band - 1)];
    const int left = x;
    CNavigate::DrawLabelBox(k, left, BandTop(k, band), title, false);
    x += k.boxWidth - 1;
    return left;
}

QString Str(unsigned id) { return QString::fromStdString(LoadString(id)); }

QString Titel(unsigned id, int number) { return Str(id).replace(QStringLiteral("%d"), QString::number(number)); }

// Writes a component's lines downwards until maxLines rows are used, lastLine is passed or the
// component has no more. The component moves the cursor, so the number is taken from the line
// itself or from the cursor's value before the call.
void WertZeilen(CSkizzenKontext& k, CQMTBase& component, int x, int top, const ZeilenForm& form) {
    int y = top - 10 - k.lineHeight;
    int cursor = form.cursor;
    int drawn = 0;
    ValueLine line;
    const int lh = k.lineHeight;
    const int clip = form.noClip ? Qt::TextDontClip : 0;
    while (drawn < form.maxLines) {
        line = {};
        const int before = cursor;
        if (component.GetShownValueLine(cursor, line, k.Schritt(), k.withResults) == 0) break;
        const int number = line.nummer >= 0 ? line.nummer : before < 0 ? 100 : before;
        if (number > form.lastLine) break;
        // An empty line takes no row here, whereas DrawRechenErgebnis keeps its place.
        if (line.label.empty() && line.value.empty() && line.unit.empty()) continue;
        const QString label = QString::fromStdString(line.label);
        if (number == 0 && form.titel != ZeilenForm::Titel::Keine) {
            QString title = label;
            int lines = 1;
            if (form.titel == ZeilenForm::Titel::Abschnitt) {
                // A title of 218 units or more takes two rows and is broken after its first slash,
                // "A/B" becoming "A/" and "B". Both rows count towards maxLines.
                if (QFontMetrics(k.font).horizontalAdvance(title) >= 218) {
                    lines = 2;
                    if (const qsizetype slash = title.indexOf(QLatin1Char('/')); slash >= 0)
                        title.insert(slash + 1, QLatin1Char('\n'));
                }
                Text(k, x + form.titelLeft, y, x + form.titelRight, y - lines * lh, Qt::AlignLeft | Qt::TextWordWrap,
                     title);
                y -= lines * lh;
                drawn += lines;
            } else {
                // The text may wrap over three rows, but the next line follows titelAdvance rows
                // down and only one row is counted.
                Text(k, x + form.titelLeft, y, x + form.titelRight, y - 3 * lh, Qt::AlignLeft | Qt::TextWordWrap,
                     title);
                y -= form.titelAdvance * lh;
                ++drawn;
            }
            continue;
        }
        if (form.leftAlignBare && line.value.empty() && line.unit.empty()) {
            Text(k, x + 1, y, x + 218, y - lh, Qt::AlignLeft | Qt::AlignVCenter | clip, label);
        } else {
            Text(k, x, y, x + form.labelRight, y - lh, Qt::AlignRight | Qt::AlignVCenter | clip, label);
            TextAt(k, x + form.labelRight, y, QStringLiteral("="));
            Text(k, x + form.valueLeft, y, x + form.valueRight, y - lh, Qt::AlignRight | Qt::AlignVCenter | clip,
                 QString::fromStdString(line.value));
            TextAt(k, x + form.unitX, y, QString::fromStdString(line.unit));
        }
        y -= lh;
        ++drawn;
    }
}

}  // namespace skizze

}  // namespace kestrel
