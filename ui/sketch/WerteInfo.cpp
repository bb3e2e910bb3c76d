/*
 * Fills, places and paints the value balloon. LoadAndPlace collects a component's lines, derives
 * the window's rectangle from their number and the node's position, and masks the window to the
 * outline from Shape. Painting later works only from the stored strings and pointer fields, so the
 * component is not asked again. Changed values appear only after another LoadAndPlace.
 */
#include "ui/sketch/WerteInfo.h"

#include "foundation/values/QMTBase.h"
#include "ui/diagram/Diagramm.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kestrel {

namespace {
const QColor kBalloon(0, 255, 255);
constexpr int kTip = 40;

// Only trailing blanks go; leading ones stay and count in the title handling of DrawLines.
QString Trimmed(const std::string& s) {
    QString out = QString::fromStdString(s);
    while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
    return out;
}
}  // namespace

CWndWerteInfo::CWndWerteInfo(QWidget* parent) : QWidget(parent) {
    setObjectName(QString::number(0xFFFE));
    setGeometry(0, 0, 200, 200);
    hide();
    // Millimetre-based: the physical resolution of the screen.
    m_Font = ui::CQMTFont::CreateScaledFont(*this, QStringLiteral("Arial"), 110, 0, 0, 0, false);
    m_nLineHeight = QFontMetrics(m_Font, this).height();
    // Mouse events pass through to the view below, so the balloon does not interrupt the hover
    // that brought it up.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CWndWerteInfo::LoadAndPlace(CQMTBase* component, int width, int referenceWidth, int drawMode,
                                 const NavRect& node, int kind, int extentX, int extentY) {
    m_pComponent = component;
    m_nKind = kind;
    m_nReferenceWidth = referenceWidth;
    m_nDrawMode = drawMode;
    m_Labels.clear();
    m_Values.clear();
    m_Units.clear();
    if (component) {
        // The head starts at its line 100 (cursor -1); a line below 100 it
        // still delivers is dropped.
        int cursor = kind == 7 ? -1 : 0;
        ValueLine line;
        // The bound ends the loop even if a component never reports its last line.
        for (int guard = 0; guard < 10000; ++guard) {
            line = {};
            const int before = cursor;
            // The step of the lines is the chosen result's index, the low word
            // of the draw mode; with the case code above it no section finds
            // its state.
            if (component->GetShownValueLine(cursor, line, drawMode & 0xFFFF, 0) == 0) break;
            // A line without a number of its own takes the cursor from before the call, and the
            // head's start at -1 counts as 100. The head's first line is thus kept by the test
            // below.
            const int number = line.nummer >= 0 ? line.nummer : before < 0 ? 100 : before;
            if (kind == 7 && number < 100) continue;
            if (line.label.empty() && line.value.empty() && line.unit.empty()) continue;
            m_Labels.push_back(Trimmed(line.label));
            m_Values.push_back(Trimmed(line.value));
            m_Units.push_back(Trimmed(line.unit));
        }
    }
    const QWidget* parent = parentWidget();
    const int W = parent ? parent->width() : 0, H = parent ? parent->height() : 0;
    // Sketch units to parent pixels, with y flipped: in a 500 by 500 parent with extent 1250, left
    // 250 gives 100 and top 1000 gives 500 - 400 = 100. The lower bound of 1 avoids a division by
    // zero.
    int left = W * node.left / std::max(extentX, 1), right = W * node.right / std::max(extentX, 1);
    int top = H - H * node.top / std::max(extentY, 1), bottom = H - H * node.bottom / std::max(extentY, 1);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int n = static_cast<int>(m_Labels.size());
    const int nodeW = right - left, nodeH = bottom - top;
    QRect r;
    // A node wider than high gets the balloon above it, any other gets it on its left.
    if (nodeH < nodeW) {
        const int l = left + nodeW / 2 - width / 2;
        // Both corners are inclusive, hence the -1. With 3 lines of 15 pixels the height is 4 * 15
        // + 40 = 100, ending just above the node. The extra line leaves room for one title that
        // breaks in two.
        r = QRect(QPoint(l, top - ((n + 1) * m_nLineHeight + kTip)), QPoint(l + width - 1, top - 1));
        m_nPointerSide = 0;
    } else {
        const int t = top + nodeH / 2 - n * m_nLineHeight / 2;
        r = QRect(QPoint(left - width - kTip, t), QPoint(left - 1, t + (n + 1) * m_nLineHeight - 1));
        m_nPointerSide = 1;
    }
    m_nPointerShift = 0;
    // A balloon reaching above the parent is moved down to its upper edge; Shape uses the stored
    // distance to raise a tip at the right.
    if (r.top() < 0) {
        m_nPointerShift = -r.top();
        r.moveTop(0);
    }
    m_Rect = r;
    setGeometry(r);
    // Has to come last, because Shape reads the new window size, the pointer side and the shift.
    setMask(Shape());
}

// The tip's base lies one pixel inside the body, so that the union of both leaves no gap.
QRegion CWndWerteInfo::Shape() const {
    const int w = width(), h = height();
    QPainterPath body;
    QPolygon tip;
    if (m_nPointerSide == 0) {
        body.addRoundedRect(QRectF(0, 0, w, h - kTip), 15, 15);
        tip << QPoint(w / 2 - 10, h - kTip - 1) << QPoint(w / 2, h) << QPoint(w / 2 + 10, h - kTip - 1);
    } else {
        body.addRoundedRect(QRectF(0, 0, w - kTip, h), 15, 15);
        const int d = (h - m_nPointerShift) / 2;
        tip << QPoint(w - kTip - 1, d - 10) << QPoint(w, d) << QPoint(w - kTip - 1, d + 10);
    }
    return QRegion(body.toFillPolygon().toPolygon()).united(QRegion(tip));
}

void CWndWerteInfo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setClipRegion(Shape());
    painter.fillRect(rect(), kBalloon);
    painter.setFont(m_Font);
    painter.setPen(Qt::black);
    DrawLines(painter, m_nPointerSide == 0 ? width() : width() - kTip);
}

void CWndWerteInfo::DrawLines(QPainter& painter, int b) const {
    const int R = std::max(m_nReferenceWidth, 1), lh = m_nLineHeight;
    // Column edges scale with the body width against the reference width. For b = 200 and R = 222
    // they are 76, 81, 162 and 163: label up to 76, equals sign from there, value between 81 and
    // 162, unit from 163.
    const int x1 = b * 85 / R, x2 = b * 90 / R, x3 = b * 180 / R, x4 = b * 182 / R;
    const QFontMetrics metrics(m_Font, painter.device());
    const auto centred = [&](int y, const QString& s) { painter.drawText(QRect(0, y, b, lh), Qt::AlignHCenter | Qt::AlignVCenter, s); };
    int y = 0;
    for (std::size_t i = 0; i < m_Labels.size(); ++i, y += lh) {
        const QString& label = m_Labels[i];
        // An empty value marks a title; its unit, if any, is not drawn.
        if (!m_Values[i].isEmpty()) {
            painter.drawText(QRect(0, y, x1, lh), Qt::AlignRight | Qt::AlignVCenter, label);
            painter.drawText(QRect(x1, y, 1000, lh), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("="));
            painter.drawText(QRect(x2, y, x3 - x2, lh), Qt::AlignRight | Qt::AlignVCenter, m_Values[i]);
            painter.drawText(QRect(x4, y, 1000, lh), Qt::AlignLeft | Qt::AlignVCenter, m_Units[i]);
            continue;
        }
        // A title: centred, split at its last blank when it is too wide.
        if (metrics.horizontalAdvance(label) <= b) {
            centred(y, label);
            continue;
        }
        const qsizetype blank = label.lastIndexOf(QLatin1Char(' '));
        if (blank == 0) {
            painter.drawText(QRect(0, y, b, lh), Qt::AlignLeft | Qt::AlignVCenter, label);
            continue;
        }
        // The blank at the break is dropped. A title without any blank leaves this line empty and
        // goes whole onto the next one.
        centred(y, blank < 0 ? QString() : label.left(blank));
        // Added to the loop's own step, so the following entry starts below both halves.
        y += lh;
        centred(y, blank < 0 ? label : label.mid(blank + 1));
    }
}

}  // namespace kestrel
