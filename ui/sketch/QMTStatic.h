#pragma once
// The navigation strip of the input pages: the sketch in small over a
// placeholder of the page, the hint of the component under the mouse in the
// page's prompt line, and a click on a component sends its selection to the
// page. And a static whose painting and clicks its dialog does.
#include "ui/sketch/Navigate.h"

#include <QFrame>
#include <QWidget>

namespace kestrel {

class CSkizze;
namespace ui {
class CQMTMessageTarget;
}

class CQMTStatic : public QFrame {
public:
    // Over the parent's control placeholderId, with control id 4711; without
    // that control it stays hidden and sends nothing.
    CQMTStatic(CSkizze& sketch, QWidget* parent, int placeholderId, int extra = 0);

    // What an input page does: the strip over its control 1067, owned by the
    // page; null when "Global"/"Navigate" is 0 or the page has no such control.
    static CQMTStatic* AttachToPage(CSkizze& sketch, QWidget* page);

    bool Created() const noexcept { return m_pTarget != nullptr; }
    CSkizze* m_pSketchRoot = nullptr;
    ui::CQMTMessageTarget* m_pTarget = nullptr;

    // Shared by all strips: the area of the last node or region under the
    // mouse (sketch units of the point), and whether the cursor was replaced.
    static NavRect s_HoverRect;
    static bool s_bCursorReplaced;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool MultiMode() const;
    // The hint for the point; empty while it stays in the last area.
    bool HitTest(QPoint point, std::string& hint);
};

class CMehrStatic : public QFrame {
public:
    explicit CMehrStatic(QWidget* parent = nullptr);
    // Takes the place of the dialog's static control.
    static CMehrStatic* SubclassItem(int controlId, QWidget* dialog);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace kestrel
