#pragma once
// An axis of a diagram: value range, tick step, title, grid switch and label
// format of one direction; maps values to device coordinates and draws the
// axis line, ticks, grid lines, labels and title.
//
// Three coordinate spaces: values; logical units of the diagram area
// (`Bereich`, 800 × 800 by default) holding the plot rectangle (`Diag`); and
// device units of the rectangle the area is drawn into.
#include <QPainter>
#include <QRect>
#include <QString>

#include <string>
#include <vector>

namespace kestrel::ui {

// Rectangles by their four edges, as the drawing rules give them.
struct Kanten {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};
Kanten KantenOf(const QRect& r);
QRect RectOf(const Kanten& k);

class CQMTAchse {
public:
    virtual ~CQMTAchse() = default;

    virtual void Draw(QPainter& painter) const = 0;
    virtual int ValueToPixel(double value) const;
    virtual double PixelToValue(int coordinate) const;
    virtual int GetLength() const = 0;
    void CalcDecades();
    // The tick values in drawing order.
    std::vector<double> TickValues() const;
    // The label of a tick value.
    std::string TickText(double value) const;

    bool Logarit = false;
    double Startwert = 0.0;
    double Endwert = 10.0;
    double Step = 1.0;
    std::vector<double> Achsmasse;
    QString Beschriftung;
    bool Grid = true;
    int Laenge = 0;
    int Nachkomma = 0;
    Kanten Diag;     // plot rectangle, logical units
    Kanten Bereich;  // the whole area
    Kanten Device;   // where the area is drawn, device units
    int LeftOffset = 0;
    int BottomOffset = 0;
    int LabelFontHeight = 100;  // tenths of a point
    bool XAchse = false;
    int Startdekade = 0;
    int Enddekade = 0;

protected:
    // Device width and height as right − left and bottom − top.
    double ScaleX() const;
    double ScaleY() const;
};

class CQMT_X_Achse : public CQMTAchse {
public:
    CQMT_X_Achse() { XAchse = true; }
    void Draw(QPainter& painter) const override;
    int GetLength() const override;
};

class CQMT_Y_Achse : public CQMTAchse {
public:
    void Draw(QPainter& painter) const override;
    int GetLength() const override;
};


}  // namespace kestrel::ui
