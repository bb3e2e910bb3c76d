#pragma once
// The value balloon over the sketch: a cyan rounded body with a tip towards
// the component, listing its value lines in three columns. A hidden child of
// the view, masked to its shape; the view's timer shows it.
#include "ui/sketch/Navigate.h"

#include <QFont>
#include <QRegion>
#include <QString>
#include <QWidget>

#include <vector>

namespace kestrel {

class CQMTBase;

class CWndWerteInfo : public QWidget {
public:
    // Hidden, (0, 0, 200, 200), control id 0xFFFE; the font and its line height.
    explicit CWndWerteInfo(QWidget* parent);

    // Loads the component's lines and moves the window beside the node
    // (sketch units, y up, of the given extents); the visibility stays.
    void LoadAndPlace(CQMTBase* component, int width, int referenceWidth, int drawMode, const NavRect& node, int kind,
                      int extentX, int extentY);
    // Body and tip in window coordinates: all that is painted.
    QRegion Shape() const;

    int m_nLineHeight = 0;
    QRect m_Rect;  // in the parent's client coordinates
    std::vector<QString> m_Labels, m_Values, m_Units;
    CQMTBase* m_pComponent = nullptr;
    int m_nDrawMode = 0;
    int m_nReferenceWidth = 222;
    int m_nPointerSide = 0;  // 0 tip below, 1 tip at the right
    int m_nKind = 0;
    int m_nPointerShift = 0;
    QFont m_Font;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawLines(QPainter& painter, int bodyWidth) const;
};

}  // namespace kestrel
