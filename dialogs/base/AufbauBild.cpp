/*
 * Draws the strokes of an AufbauZeichnung with a QPainter in the order they are stored, so later
 * ones cover earlier ones. Coordinates go to the painter unscaled, and save and restore keep the
 * font, pen and brush from leaking to the caller.
 */
#include "dialogs/base/AufbauBild.h"

#include <QPolygon>

namespace kestrel {

namespace {
QColor Farbe(std::uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}  // namespace

void PaintAufbau(QPainter& p, const AufbauZeichnung& z) {
    p.save();
    QFont font("Arial");
    font.setPixelSize(16);
    font.setWeight(QFont::ExtraBold);
    p.setFont(font);
    for (const AufbauStrich& s : z.striche) {
        const QColor colour = Farbe(s.farbe);
        switch (s.art) {
            case AufbauStrich::Art::Rechteck: {
                if (s.punkte.size() < 2) break;
                // The second point lies outside the box, and QRect counts both corners in, hence
                // the minus 1: points (10, 10) and (50, 30) give a rectangle 40 wide and 20 high.
                const QRect r(QPoint(s.punkte[0].first, s.punkte[0].second),
                              QPoint(s.punkte[1].first - 1, s.punkte[1].second - 1));
                p.setPen(QPen(colour, s.stift));
                p.setBrush(s.fuellen ? QBrush(colour) : QBrush(Qt::white));
                p.drawRect(r);
                break;
            }
            case AufbauStrich::Art::Linie: {
                QPolygon line;
                for (const auto& [x, y] : s.punkte) line << QPoint(x, y);
                p.setPen(QPen(colour, s.stift));
                p.drawPolyline(line);
                break;
            }
            case AufbauStrich::Art::Text: {
                if (s.punkte.empty()) break;
                p.setPen(colour);
                const QString text = QString::fromStdString(s.text);
                // The place is the top corner of the text, as the labels are laid out.
                const QPoint at(s.punkte[0].first, s.punkte[0].second);
                // Right-aligned text ends at the point: with x = 300 its box runs from 100 to 300.
                const QRect box = s.rechtsbuendig ? QRect(at.x() - 200, at.y(), 200, 20) : QRect(at.x(), at.y(), 200, 20);
                p.drawText(box, (s.rechtsbuendig ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, text);
                break;
            }
        }
    }
    p.restore();
}

}  // namespace kestrel
