// Hit test and hover of the sketch: answered from the areas and regions the
// last drawing (or layout) left, nothing is painted.
#include "ui/sketch/Navigate.h"
#include "ui/sketch/WerteInfo.h"

#include <QWidget>

#include <cmath>

namespace kestrel {

namespace {
int Rund(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Scales a window point to the sketch's 1250 by 1250 units and turns y upwards. In a 500 by 250
// client, (100, 50) becomes x = 100 * 1250 / 500 = 250 and y = (250 - 50) * 1250 / 250 = 1000. An
// empty client would divide by zero, so the point then comes back unscaled.
QPoint CNavigate::SketchPointFromView(QSize client, QPoint point) {
    if (client.width() <= 0 || client.height() <= 0) return point;
    return {Rund(point.x() * 1250.0 / client.width()), Rund((client.height() - point.y()) * 1250.0 / client.height())};
}

// Unlike SketchPointFromView, y keeps running downwards here, and the extent grows with the plan:
// 8 occupancies give 2000 units, so x = 100 in a 500 wide client becomes 400.
QPoint CNavigate::SketchPointFromViewMF(QSize client, QPoint point, int occupancies) {
    const int e = PlanExtent(occupancies);
    if (client.width() <= 0 || client.height() <= 0) return point;
    return {Rund(point.x() * static_cast<double>(e) / client.width()),
            Rund(point.y() * static_cast<double>(e) / client.height())};
}

// Depth first: the node itself, then the rest of its chain, then its branch. Where areas overlap,
// the first one met in that order wins.
CNavigate* CNavigate::FindNodeAt(int x, int y) {
    if (m_Rect.Contains(x, y)) return this;
    if (m_pNext)
        if (CNavigate* hit = m_pNext->FindNodeAt(x, y)) return hit;
    if (m_pBranch)
        if (CNavigate* hit = m_pBranch->FindNodeAt(x, y)) return hit;
    return nullptr;
}

// The offset goes in and out: the shift really used is written back, even without a hit. On a wide
// plan -200 becomes 0 and -1 becomes 300; other values pass unchanged. A null offset means no
// shift.
const CNavPosM* CNavigate::FindHotSpot(int x, int y, int* offset) const {
    int shift = offset ? *offset : 0;
    if (m_bWide == 1) {
        if (shift == -200) shift = 0;
        else if (shift == -1) shift = 300;
    }
    if (offset) *offset = shift;
    for (const CNavPosM& r : m_HotSpots)
        if (r.m_Rect.Contains(x + shift, y)) return &r;
    return nullptr;
}

namespace {
CWndWerteInfo& Fenster(QWidget* view, CWndWerteInfo*& window) {
    if (!window) window = new CWndWerteInfo(view);  // a child: the view owns it
    return *window;
}
}  // namespace

void CNavigate::ShowWerteInfo(QWidget* view, CWndWerteInfo*& window, int kind, const CSkizzenKontext& last,
                              CQMTBase* fan) {
    // A kind of -1 falls back to the node's own kind; kind 10 shows the fan's lines instead of the
    // node's component.
    const int used = kind != -1 ? kind : m_nKind;
    CQMTBase* component = used == 10 ? fan : m_pComponent;
    CWndWerteInfo& w = Fenster(view, window);
    w.hide();
    w.LoadAndPlace(component, 200, last.boxWidth, last.mode, m_Rect, used, 1250, 1250);
}

void CNavigate::ShowWerteInfoMF(QWidget* view, CWndWerteInfo*& window, CQMTBase* component, int kind,
                                const NavRect& region, int offset, int extent, const CSkizzenKontext& last) {
    if (!component) return;
    // Into the drawn position and the balloon's y-up orientation.
    const NavRect r =
        NavRect{region.left - offset, extent - region.top, region.right - offset, extent - region.bottom}.Normalised();
    // While the pointer stays in one region the balloon is neither hidden nor reloaded.
    if (r == m_HoverRect) return;
    m_HoverRect = r;
    CWndWerteInfo& w = Fenster(view, window);
    w.hide();
    w.LoadAndPlace(component, 200, last.boxWidth, last.mode, r, kind, extent, extent);
}

bool CNavigate::HideHover(CWndWerteInfo* window) {
    bool visible = false;
    if (window) {
        visible = window->isVisible();
        window->hide();
    }
    // Forgetting the region lets the next hover over the same one get past the comparison in
    // ShowWerteInfoMF and load again.
    m_HoverRect = {};
    return visible;
}

}  // namespace kestrel
