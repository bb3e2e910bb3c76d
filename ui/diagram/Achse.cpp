/*
 * Converts between values and device coordinates for a diagram's axes and draws the axes through
 * the same conversion. A value becomes a position along the plot rectangle in logical units, then
 * gets the margin added and is scaled to the device rectangle. The three rectangles and the two
 * offsets must be set before that. A logarithmic axis also needs a positive range, and
 * CalcDecades() before its ticks are asked for.
 */
#include "ui/diagram/Achse.h"

#include "foundation/util/Numeric.h"

#include <QFontMetrics>

#include <cmath>

namespace kestrel::ui {

namespace {
int Trunc(double x) { return static_cast<int>(x); }
}  // namespace

// QRect::right() is the last pixel inside, while Kanten holds the edge after it: a rectangle at 10
// with width 100 gives right 110.
Kanten KantenOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect RectOf(const Kanten& k) { return QRect(k.left, k.top, k.Width(), k.Height()); }

// Device units per logical unit, 0.5 for 400 on 800; an empty area gives 0 instead of a division
// by zero.
double CQMTAchse::ScaleX() const { return Bereich.Width() != 0 ? static_cast<double>(Device.Width()) / Bereich.Width() : 0.0; }
double CQMTAchse::ScaleY() const { return Bereich.Height() != 0 ? static_cast<double>(Device.Height()) / Bereich.Height() : 0.0; }

// Values outside the range land on its ends; with a positive start this also keeps zero and
// negatives away from log10. On an X axis from 0 to 10 with length 650, offset 125 and scale 0.5,
// the value 5 becomes position 325, then 450, then 225 device units from the left edge. The Y axis
// counts up from the bottom edge.
int CQMTAchse::ValueToPixel(double value) const {
    const double length = GetLength();
    if (value > Endwert) value = Endwert;
    if (value < Startwert) value = Startwert;
    const int pos = Logarit ? Trunc((std::log10(value) - std::log10(Startwert)) *
                                    (length / (std::log10(Endwert) - std::log10(Startwert))))
                            : Trunc(length / (Endwert - Startwert) * (value - Startwert));
    if (XAchse) return Device.left + Trunc(ScaleX() * (pos + LeftOffset));
    return Device.bottom - Trunc(ScaleY() * (pos + BottomOffset));
}

// Undoes ValueToPixel for a device rectangle that starts at 0, but without clamping: pixel 225 of
// 400 gives 450, less the offset 325, and divided by 65 the value 5. The device rectangle must not
// be empty, as its size is a divisor.
double CQMTAchse::PixelToValue(int coordinate) const {
    const double length = GetLength();
    const double pos = XAchse ? std::ceil(static_cast<double>(Bereich.Width()) / Device.Width() * coordinate) - LeftOffset
                              : std::ceil(static_cast<double>(Bereich.Height()) / Device.Height() *
                                          (Device.Height() - coordinate)) - BottomOffset;
    if (Logarit) {
        return std::pow(10.0, std::log10(Startwert) + pos / (length / (std::log10(Endwert) - std::log10(Startwert))));
    }
    return Startwert + pos / (length / (Endwert - Startwert));
}

// Rounds outward so that the decades cover the range: 2 to 500 gives 0 and 3. A changed range
// needs a new call.
void CQMTAchse::CalcDecades() {
    Startdekade = static_cast<int>(std::floor(std::log10(Startwert)));
    Enddekade = static_cast<int>(std::ceil(std::log10(Endwert)));
}

std::vector<double> CQMTAchse::TickValues() const {
    std::vector<double> ticks;
    if (!Logarit) {
        if (!Achsmasse.empty()) return Achsmasse;
        // A step of zero or less would keep the loop from ending.
        if (Step <= 0) return ticks;
        for (double t = Startwert; t <= Endwert; t += Step) ticks.push_back(t);
        return ticks;
    }
    for (int d = Startdekade; d <= Enddekade; ++d) {
        const double power = std::pow(10.0, d);
        // Marks 1, 2, 5 over a range of 2 to 500 give 2, 5, 10, 20, 50, 100, 200, 500. Leaving the
        // loop at the end value relies on marks in ascending order.
        if (!Achsmasse.empty()) {
            for (const double m : Achsmasse) {
                const double t = m * power;
                if (t < Startwert) continue;
                if (t > Endwert) break;
                ticks.push_back(t);
                if (d == Enddekade) break;  // the last decade draws its first value only
            }
            continue;
        }
        if (Step <= 0) break;
        // With Step 1 the value 10 ends one decade and starts the next, so it is listed twice.
        for (double t = power; t <= 10.0 * power; t += Step * power) {
            if (t < Startwert) continue;
            if (t > Endwert) break;
            ticks.push_back(t);
        }
    }
    return ticks;
}

std::string CQMTAchse::TickText(double value) const { return FormatTrimmedDecimals(value, Laenge, Nachkomma); }

int CQMT_X_Achse::GetLength() const { return Diag.right - Diag.left; }
int CQMT_Y_Achse::GetLength() const { return Diag.bottom - Diag.top; }

void CQMT_X_Achse::Draw(QPainter& painter) const {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    const double sy = ScaleY();
    const int axisY = Device.bottom - Trunc(sy * BottomOffset);
    const int topY = Device.bottom - Trunc(sy * ((Diag.bottom - Diag.top) + BottomOffset));
    painter.drawLine(ValueToPixel(Startwert), axisY, ValueToPixel(Endwert), axisY);
    const QFontMetrics metrics(painter.font());
    if (Grid) {
        for (const double t : TickValues()) {
            const int x = ValueToPixel(t);
            painter.drawLine(x, axisY, x, topY);
            const QString text = QString::fromStdString(TickText(t));
            const int cx = metrics.horizontalAdvance(text);
            const int cy = metrics.height();
            painter.drawLine(x, axisY - 5, x, axisY + 5);
            const int top = axisY + cy / 2;
            // The box is 20 units wider than the text but stays centred on the tick.
            painter.drawText(QRect(x - cx / 2 - 10, top, cx + 20, cy), Qt::AlignHCenter, text);
        }
    }
    const int cx = metrics.horizontalAdvance(Beschriftung);
    const int cy = metrics.height();
    // Centres the title: a device width of 400 and a text of 60 put it 170 from the left edge. Its
    // top lies halfway down the bottom margin.
    const int left = Device.left - Trunc(cx / 2 - Device.Width() * 0.5);
    const int top = Device.bottom - Trunc(Trunc((Bereich.bottom - Diag.bottom) * 0.5) * sy);
    painter.drawText(QRect(left, top, cx, cy), Qt::AlignHCenter, Beschriftung);
    painter.restore();
}

void CQMT_Y_Achse::Draw(QPainter& painter) const {
    painter.save();
    painter.setPen(QPen(Qt::black, 1));
    const double sx = ScaleX();
    const int axisX = Device.left + Trunc(sx * LeftOffset);
    const int rightX = Device.left + Trunc(sx * ((Diag.right - Diag.left) + LeftOffset));
    painter.drawLine(axisX, ValueToPixel(Startwert), axisX, ValueToPixel(Endwert));
    const QFontMetrics metrics(painter.font());
    if (Grid) {
        for (const double t : TickValues()) {
            const int y = ValueToPixel(t);
            painter.drawLine(axisX, y, rightX, y);
            const QString text = QString::fromStdString(TickText(t));
            const int cx = metrics.horizontalAdvance(text);
            const int cy = metrics.height();
            painter.drawLine(axisX - 5, y, axisX + 5, y);
            // Right-aligned, ending 5 units left of the axis, centred on the tick.
            painter.drawText(QRect(axisX - cx - 5, Trunc(y - cy * 0.5), cx, cy), Qt::AlignRight | Qt::TextDontClip, text);
        }
    }
    // The title runs upward along the left edge, centred on the height.
    const QFontMetrics title(painter.font());
    const int cx = title.horizontalAdvance(Beschriftung);
    const int cy = title.height();
    const int bottom = Device.bottom - Trunc(Device.Height() * 0.5 - cx * 0.5);
    painter.translate(Device.left, bottom + cx);  // the text rises from its lower end
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, cx, cy), Qt::TextDontClip, Beschriftung);
    painter.restore();
}

}  // namespace kestrel::ui
