/*
 * Shows the sketch as a small navigation strip and turns mouse positions into hints and selection
 * messages for the page it sits on. Painting, hover and click take the same branch: the node graph
 * for a single occupancy, the region list of the plan for several. Hover and click convert the
 * widget point to sketch or plan units before searching the root, so the search does not depend on
 * the strip's size. A second, plain control leaves its painting and clicks to the message target
 * of its parent.
 */
#include "ui/sketch/QMTStatic.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"
#include "ui/sketch/Skizze.h"

#include <QMouseEvent>
#include <QPainter>


namespace kestrel {

NavRect CQMTStatic::s_HoverRect;
bool CQMTStatic::s_bCursorReplaced = false;

// Both pointers are set last, so without the placeholder they stay null, Created() answers false
// and the mouse handlers find no root to search.
CQMTStatic::CQMTStatic(CSkizze& sketch, QWidget* parent, int placeholderId, int) : QFrame(parent) {
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    ui::SetControlId(this, 4711);
    // Qt otherwise delivers move events only while a button is held, and the hover hints would not
    // appear.
    setMouseTracking(true);
    hide();
    QWidget* placeholder = parent ? ui::FindControl(parent, placeholderId) : nullptr;
    if (!placeholder) return;
    // In a laid-out page the strip follows the page's size.
    ui::TakePlaceOf(*placeholder, *this);
    setMinimumSize(placeholder->minimumSize());
    show();
    raise();
    m_pSketchRoot = &sketch;
    m_pTarget = ui::MessageTargetOf(parent);
}

CQMTStatic* CQMTStatic::AttachToPage(CSkizze& sketch, QWidget* page) {
    // Testing for control 1067 here keeps a strip that would stay hidden from being made at all.
    if (!page || CKestrelApp::GetProfileInt("Global", "Navigate", 1) == 0 || !ui::FindControl(page, 1067))
        return nullptr;
    return new CQMTStatic(sketch, page, 1067);  // a child: the page owns it
}

bool CQMTStatic::MultiMode() const {
    return m_pSketchRoot && m_pSketchRoot->BelegungsModus() != 0;
}

void CQMTStatic::paintEvent(QPaintEvent* event) {
    {
        // The inner block ends this painter before QFrame::paintEvent paints the frame; Qt allows
        // one active painter per widget at a time.
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(rect());
        if (m_pSketchRoot) {
            // The plan is drawn with shift -1, the value the mouse handlers also start FindHotSpot
            // with; the two have to agree or clicks miss the drawn regions.
            if (!MultiMode())
                m_pSketchRoot->DrawSketch(painter, size(), 0, false);
            else
                m_pSketchRoot->DrawSketchMF(painter, size(), this, -1);
        }
    }
    QFrame::paintEvent(event);
}

// True with an empty hint means the point is still in the last area, true with a text means a new
// one, false means nothing was hit.
bool CQMTStatic::HitTest(QPoint point, std::string& hint) {
    hint.clear();
    CNavigate* root = m_pSketchRoot ? m_pSketchRoot->Root() : nullptr;
    if (!root) return false;
    const bool multi = MultiMode();
    const QPoint p = multi ? CNavigate::SketchPointFromViewMF(size(), point, m_pSketchRoot->Belegungen())
                           : CNavigate::SketchPointFromView(size(), point);
    if (s_HoverRect.Contains(p.x(), p.y())) return true;
    if (!multi) {
        if (CNavigate* node = root->FindNodeAt(p.x(), p.y())) {
            s_HoverRect = node->m_Rect.Normalised();
            std::string number;
            node->FormatNumber(number);
            hint = LoadString(static_cast<unsigned>(node->m_nHintId)) + number;
            return true;
        }
    } else {
        // FindHotSpot tests x + offset and may change the offset, so the stored area is moved back
        // by the value it returns. With offset 300, a region from 500 to 600 is kept as 200 to
        // 300.
        int offset = -1;
        if (const CNavPosM* r = root->FindHotSpot(p.x(), p.y(), &offset)) {
            // In the point's units: the strip may draw the plan shifted.
            s_HoverRect = {r->m_Rect.left - offset, r->m_Rect.top, r->m_Rect.right - offset, r->m_Rect.bottom};
            hint = LoadString(static_cast<unsigned>(r->m_nHintId)) + FormatString(10020, r->m_nOccupancy, r->m_nNumber);
            return true;
        }
    }
    // An empty rectangle contains no point, so the next move searches again.
    s_HoverRect = {};
    hint = LoadString(40);
    return false;
}

void CQMTStatic::mouseMoveEvent(QMouseEvent* event) {
    std::string hint;
    const bool hit = HitTest(event->position().toPoint(), hint);
    // The target gets the address of a local string, valid only during this call.
    if (!hint.empty() && m_pTarget) m_pTarget->SendMessage(ui::Msg::kShowPrompt, ui::Msg::kPromptHint,
                                                           reinterpret_cast<std::intptr_t>(&hint));
    if (hit) {
        setCursor(Qt::PointingHandCursor);
        s_bCursorReplaced = true;
    } else if (s_bCursorReplaced) {
        unsetCursor();
        s_bCursorReplaced = false;
    }
    QFrame::mouseMoveEvent(event);
}

void CQMTStatic::mousePressEvent(QMouseEvent* event) {
    CNavigate* root = m_pSketchRoot ? m_pSketchRoot->Root() : nullptr;
    if (root && m_pTarget && event->button() == Qt::LeftButton) {
        const QPoint point = event->position().toPoint();
        if (!MultiMode()) {
            const QPoint p = CNavigate::SketchPointFromView(size(), point);
            // A marked node sends nothing. The number goes out zero-based: node 1 sends 0.
            if (CNavigate* node = root->FindNodeAt(p.x(), p.y()); node && !node->m_bMarked)
                m_pTarget->SendMessage(static_cast<unsigned>(node->m_nClickMessage), node->m_nKind, node->m_nNumber - 1);
        } else {
            const QPoint p = CNavigate::SketchPointFromViewMF(size(), point, m_pSketchRoot->Belegungen());
            int offset = -1;
            // Occupancy goes in the low 16 bits, the number above them and not reduced by one:
            // occupancy 2, number 3 gives 0x30002.
            if (const CNavPosM* r = root->FindHotSpot(p.x(), p.y(), &offset);
                r && root->IsSelectedSpot(r->m_nKind, r->m_nOccupancy, r->m_nNumber) == 0)
                m_pTarget->SendMessage(static_cast<unsigned>(r->m_nClickMessage), r->m_nKind,
                                       (r->m_nOccupancy & 0xFFFF) | (static_cast<std::intptr_t>(r->m_nNumber) << 16));
        }
    }
    QFrame::mousePressEvent(event);
}

CMehrStatic::CMehrStatic(QWidget* parent) : QFrame(parent) {}

CMehrStatic* CMehrStatic::SubclassItem(int controlId, QWidget* dialog) {
    QWidget* placeholder = dialog ? ui::FindControl(dialog, controlId) : nullptr;
    if (!placeholder) return nullptr;
    auto* control = new CMehrStatic(placeholder->parentWidget());  // the host owns it
    ui::TakePlaceOf(*placeholder, *control);
    placeholder->setObjectName(QString());
    ui::SetControlId(control, controlId);
    control->show();
    return control;
}

// The target is looked up at each paint, so no pointer to it is kept; without one, nothing is
// drawn.
void CMehrStatic::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (ui::CQMTMessageTarget* target = ui::MessageTargetOf(parentWidget())) target->OnDrawStatic(this, &painter);
}

void CMehrStatic::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        if (ui::CQMTMessageTarget* target = ui::MessageTargetOf(parentWidget())) {
            // The point is in this control's own coordinates and lives only until the handler
            // returns.
            const QPoint point = event->position().toPoint();
            target->OnStaticClick(this, &point);
        }
    QFrame::mousePressEvent(event);
}

}  // namespace kestrel
