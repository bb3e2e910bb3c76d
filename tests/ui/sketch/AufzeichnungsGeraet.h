/*
 * Turns painting into a list of records, so a test can count and measure strokes instead of
 * comparing pixels. A QPainter opened on the device gets the device's engine, which remembers the
 * pen, brush, transform, composition mode and clip passed to updateState. A draw call then appends
 * records that combine this state with the mapped points. The device owns the list and the engine
 * only refers to it. Records pile up over several painters until Clear is called.
 */
#pragma once
// A paint device that draws nothing and logs what is drawn: the kind of
// primitive, its points in device units, pen, brush, composition and text.
// A device 1250 units square under a sketch frame gives the sketch's own
// coordinates back through Skizze() (y up).
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPolygonF>
#include <QTextItem>

#include <vector>

namespace kestrel::test {

// One logged drawing step. The text and font size are filled in for Text only; an image keeps just
// its target rectangle.
struct Primitiv {
    enum Art { Rechteck, Polygon, Linienzug, Linie, Pfad, Text, Bild } art = Rechteck;
    QPolygonF punkte;  // device units
    QColor brush;
    Qt::BrushStyle brushStyle = Qt::NoBrush;
    QColor pen;
    Qt::PenStyle penStyle = Qt::SolidLine;
    qreal penWidth = 0;
    QPainter::CompositionMode composition = QPainter::CompositionMode_SourceOver;
    QString text;
    bool clip = false;  // a clip was set
    int fontPixels = 0; // a text's font size, pixels of the painter's units

    // Sketch coordinates on a 1250 x 1250 device.
    QPolygonF Skizze() const {
        QPolygonF out;
        // Only y is mirrored: the device point (100, 1200) becomes (100, 50).
        for (const QPointF& p : punkte) out << QPointF(p.x(), 1250.0 - p.y());
        return out;
    }
    // With y pointing up, the rectangle's top() is the smallest y and so the lower edge in the
    // sketch.
    QRectF Box() const { return Skizze().boundingRect(); }
    // The style has to be checked too, since an empty brush still carries a colour, black by
    // default.
    bool Gefuellt(const QColor& c) const { return brushStyle == Qt::SolidPattern && brush == c; }
};

class CAufzeichnungsEngine : public QPaintEngine {
public:
    // AllFeatures makes QPainter hand over transforms, clips and brushes as they are instead of
    // emulating them by simpler calls, which would change the log.
    explicit CAufzeichnungsEngine(std::vector<Primitiv>& log) : QPaintEngine(AllFeatures), m_Log(log) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState& s) override {
        // Only what is flagged has changed; the other members keep their values, which still hold.
        const auto flags = s.state();
        if (flags & DirtyPen) m_Pen = s.pen();
        if (flags & DirtyBrush) m_Brush = s.brush();
        if (flags & DirtyTransform) m_Transform = s.transform();
        if (flags & DirtyCompositionMode) m_Composition = s.compositionMode();
        // Any of the three flags can switch the clip on or off. Its shape is not kept, only
        // whether one is active.
        if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath))
            m_bClip = s.isClipEnabled() && s.clipOperation() != Qt::NoClip;
    }
    void drawRects(const QRectF* rects, int count) override {
        // The polygon made from a rectangle is closed: five points, the first repeated at the end.
        for (int i = 0; i < count; ++i) Log(Primitiv::Rechteck, QPolygonF(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override {
        // Going through QRectF puts the right edge at x + width, where QRect::right() is one less.
        for (int i = 0; i < count; ++i) Log(Primitiv::Rechteck, QPolygonF(QRectF(rects[i])));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << points[i];
        // Only a polyline stays open; the other modes differ in their fill rule, which the log
        // drops.
        Log(mode == PolylineMode ? Primitiv::Linienzug : Primitiv::Polygon, polygon);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        QPolygonF polygon;
        for (int i = 0; i < count; ++i) polygon << QPointF(points[i]);
        Log(mode == PolylineMode ? Primitiv::Linienzug : Primitiv::Polygon, polygon);
    }
    void drawLines(const QLineF* lines, int count) override {
        // One record per segment, even when several come in one call, so tests can count lines.
        for (int i = 0; i < count; ++i) Log(Primitiv::Linie, QPolygonF({lines[i].p1(), lines[i].p2()}));
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i) Log(Primitiv::Linie, QPolygonF({QPointF(lines[i].p1()), QPointF(lines[i].p2())}));
    }
    // The subpaths are joined into a single polygon, so a path with several parts is still one
    // record.
    void drawPath(const QPainterPath& path) override { Log(Primitiv::Pfad, path.toFillPolygon()); }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { Log(Primitiv::Bild, QPolygonF(r)); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        Log(Primitiv::Bild, QPolygonF(r));
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Log has to run first, because the next two lines complete the record it appended. The
        // point is the start of the text's baseline.
        Log(Primitiv::Text, QPolygonF({p}));
        m_Log.back().text = item.text();
        // -1 if the font was sized in points instead of pixels.
        m_Log.back().fontPixels = item.font().pixelSize();
    }

private:
    void Log(Primitiv::Art art, const QPolygonF& points) {
        Primitiv e;
        e.art = art;
        // Mapped at the time of drawing, so a later change of the transform leaves earlier records
        // alone.
        e.punkte = m_Transform.map(points);
        e.brush = m_Brush.color();
        e.brushStyle = m_Brush.style();
        e.pen = m_Pen.color();
        e.penStyle = m_Pen.style();
        // Not mapped: the width stays as the pen was set, whatever the painter's scale.
        e.penWidth = m_Pen.widthF();
        e.composition = m_Composition;
        e.clip = m_bClip;
        m_Log.push_back(e);
    }
    std::vector<Primitiv>& m_Log;
    QPen m_Pen;
    QBrush m_Brush;
    QTransform m_Transform;
    QPainter::CompositionMode m_Composition = QPainter::CompositionMode_SourceOver;
    bool m_bClip = false;
};

class CAufzeichnungsGeraet : public QPaintDevice {
public:
    explicit CAufzeichnungsGeraet(int width = 1250, int height = 1250)
        : m_nWidth(width), m_nHeight(height), m_Engine(m_Log) {}
    ~CAufzeichnungsGeraet() override = default;
    // Qt declares this method const but expects an engine it can change, hence the cast.
    QPaintEngine* paintEngine() const override { return const_cast<CAufzeichnungsEngine*>(&m_Engine); }
    const std::vector<Primitiv>& Log() const noexcept { return m_Log; }
    // Empties the list only; the engine keeps its last pen, brush and transform.
    void Clear() { m_Log.clear(); }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return m_nWidth;
        case PdmHeight: return m_nHeight;
        // 25.4 mm per inch at 96 dpi, kept in integers: 1250 units give 330 mm. It has to agree
        // with the dpi answered below.
        case PdmWidthMM: return m_nWidth * 254 / 960;
        case PdmHeightMM: return m_nHeight * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int m_nWidth, m_nHeight;
    // Declared before the engine that refers to it, so it is built first and destroyed last.
    std::vector<Primitiv> m_Log;
    CAufzeichnungsEngine m_Engine;
};

}  // namespace kestrel::test
