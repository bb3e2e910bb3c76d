#pragma once
// The base of every diagram: a window with an X and a Y axis over a logical
// area with label margins, drawn into its own client rectangle on screen or
// into a given rectangle on a print page. And the font of a point size on any
// device.
#include "ui/diagram/Achse.h"

#include <QFont>
#include <QPaintDevice>
#include <QWidget>

#include <optional>
#include <vector>

namespace kestrel::ui {

struct AxisSettings {
    bool Logarit = false;
    double Startwert = 0.0;
    double Endwert = 10.0;
    double Step = 1.0;
    std::vector<double>* Achsmasse = nullptr;  // moved into the axis when given
    QString Beschriftung;
    bool Grid = true;
    int Laenge = 0;
    int Nachkomma = 0;
};

class CQMTFont {
public:
    // A font of `height` tenths of a point (width in tenths or 0; escapement
    // in tenths of a degree; style bits 1 bold, 2 italic, 4 underline, 8
    // strike-out), scaled by the device's logical resolution or, without
    // `logicalPixels`, by its physical size.
    static QFont CreateScaledFont(const QPaintDevice& device, const QString& face, int height, int width,
                                  int escapement, int style, bool logicalPixels);
    // The pixel height such a font gets (the magnitude of its character height).
    static int ScaledPixelHeight(double dotsPerInch, int heightTenths);
};

class CQMTDiagramm : public QWidget {
public:
    explicit CQMTDiagramm(QWidget* parent = nullptr);

    // Takes the place of the dialog's placeholder control; false (and nothing
    // made) when the dialog has no such control.
    bool CreateInPlaceOf(QWidget* dialog, int placeholderId);
    void SetXAxis(const AxisSettings& settings);
    void SetYAxis(const AxisSettings& settings);
    void SetClientDeviceRect();
    void SetDeviceRect(const QRect& rect);
    virtual void DrawAxes(QPainter& painter);
    // The whole diagram: on screen (no rectangle) into the window, erased
    // first; for the print into the rectangle.
    virtual void DrawDiagram(QPainter& painter, const QRect* print);
    // Draws the whole diagram into a print rectangle (the printout's callbacks).
    void Print(QPainter& painter, const QRect& rect) { DrawDiagram(painter, &rect); }
    // A value pair through the axes, device units.
    QPoint Map(double x, double y) const { return {m_XAchse.ValueToPixel(x), m_YAchse.ValueToPixel(y)}; }
    // The plot's rectangle through the axes.
    QRect PlotRect() const;

    CQMT_X_Achse& XAxis() noexcept { return m_XAchse; }
    CQMT_Y_Achse& YAxis() noexcept { return m_YAchse; }
    const Kanten& Diag() const noexcept { return m_Diag; }
    const Kanten& Bereich() const noexcept { return m_Bereich; }
    // The labels' font in tenths of a point, for both axes.
    void SetLabelFontHeight(int tenths) {
        m_nLabelFontHeight = tenths;
        m_XAchse.LabelFontHeight = tenths;
        m_YAchse.LabelFontHeight = tenths;
    }
    int m_nLabelFontHeight = 100;

protected:
    void paintEvent(QPaintEvent* event) override;
    // What a concrete diagram draws over its axes.
    virtual void DrawContent(QPainter& painter);

    CQMT_X_Achse m_XAchse;
    CQMT_Y_Achse m_YAchse;
    Kanten m_Diag;
    Kanten m_Bereich;

    // The drawing frame's first step: erase and take the client, or the print rectangle.
    void BeginDrawing(QPainter& painter, const QRect* print);

private:
    void ApplyDevice(const Kanten& device);
    static void SetAxis(CQMTAchse& axis, const AxisSettings& settings, int fontHeight);
};

}  // namespace kestrel::ui
