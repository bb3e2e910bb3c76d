/*
 * Shows one document's sketch and passes mouse, key, timer and message events to m_Logik, which is
 * given this view at construction. Mouse positions are mapped back to sketch coordinates first,
 * the system in which FindAt searches the navigation tree. Posted messages wait in the Qt event
 * queue and end in Handle, where sent ones arrive directly; ids it does not know become commands.
 * UpdateSkizzeBar then brings the frame's combo box in line with the document's results. Document
 * and sketch are held by reference and must outlive the view.
 */
#include "app/gui/KestrelView.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/gui/MainFrame.h"
#include "calc/ergebnis/Ergebnis.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "ui/sketch/Skizze.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace kestrel {

namespace {

// Depth first, next before branch: the first node whose area holds the point.
const CNavigate* NodeAt(const CNavigate* node, int x, int y) {
    // A node's own area is tested before its branch, and the branch before the next sibling, so a
    // parent that is hit hides its children.
    for (; node; node = node->m_pNext.get()) {
        const NavRect& r = node->m_Rect;
        // Kind 0 is never hit itself, though its branch is still searched. The corners may be
        // swapped: left 50 and right 10 cover x from 10 to 50, both edges included.
        if (node->m_nKind != 0 && x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) &&
            y >= std::min(r.top, r.bottom) && y <= std::max(r.top, r.bottom))
            return node;
        if (const CNavigate* hit = NodeAt(node->m_pBranch.get(), x, y)) return hit;
    }
    return nullptr;
}

}  // namespace

CKestrelView::CKestrelView(CKestrelDoc& doc, CSkizze& skizze, CMainFrame* frame, int hoverTick)
    : CSkizzenAnsicht(skizze, true), m_Doc(doc), m_SkizzeRef(skizze), m_pFrame(frame), m_Logik(doc, *this, *this),
      m_pWerteInfo(new QLabel(this)) {
    // Without tracking, Qt reports moves only while a button is down, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 210));
    setPalette(pal);
    m_pWerteInfo->setFrameShape(QFrame::Box);
    m_pWerteInfo->setAutoFillBackground(true);
    m_pWerteInfo->hide();
    m_Logik.SetSaugerAktiv([this] { return LiesSkizzenDaten(m_Doc).sauger.gezeigt; });
    m_Timer.setInterval(hoverTick);
    connect(&m_Timer, &QTimer::timeout, this, [this] { m_Logik.OnTimer(); });
    m_Timer.start();
    // The result window's messages go through Post and so are handled only after its own event
    // handler has returned.
    m_pErgebnisFenster = std::make_unique<CErgebnisFenster>(
        *this, m_Doc, [this](unsigned id, std::intptr_t w, std::intptr_t l) { Post(id, w, l); });
    m_Logik.SetErgebnisFenster(m_pErgebnisFenster.get());
    // Comes last, so the document does not get a view that is still half built; the destructor
    // detaches it before the members go.
    m_Doc.AttachView(this);
}

CKestrelView::~CKestrelView() {
    m_Timer.stop();
    m_Doc.AttachView(nullptr);
}

QPoint CKestrelView::SketchPoint(QPoint p) const {
    // Inverts the transform of the last drawing. If that doubles and then shifts by 10, widget x
    // 50 becomes sketch x 20. A transform without an inverse leaves the point as it is.
    bool invertible = false;
    const QTransform back = m_SkizzeRef.Letzte().frame.inverted(&invertible);
    return invertible ? back.map(p) : p;
}

void CKestrelView::paintEvent(QPaintEvent* event) {
    // Single occupancy: the drawing flags carry the chosen record's case
    // flags above the labelling index.
    m_nMode = 0;
    if (CSKopf* kopf = m_Doc.GetKopf(); kopf && m_Doc.m_nBelegungsModus == 0) {
        const auto& records = kopf->GetErgebnisse().m_Ergebnisse;
        // An index of -1, not chosen yet, uses record 0.
        const int sel = m_Doc.m_nBeschriftung < 1 ? 0 : m_Doc.m_nBeschriftung;
        // An index past the records or an empty slot leaves the mode 0. Otherwise the case flags
        // go into the upper half: flags 9 with index 2 give 9 * 65536 + 2 = 589826.
        if (sel < static_cast<int>(records.size()) && records[static_cast<std::size_t>(sel)])
            m_nMode = records[static_cast<std::size_t>(sel)]->m_nBetriebsfall * 65536 + (m_Doc.m_nBeschriftung & 0xFFFF);
    }
    CSkizzenAnsicht::paintEvent(event);
}

std::optional<SkizzenTreffer> CKestrelView::FindAt(int x, int y) {
    const CNavigate* node = NodeAt(m_SkizzeRef.Root(), x, y);
    if (!node) return std::nullopt;
    SkizzenTreffer t;
    t.kind = node->m_nKind;
    t.number = node->m_nNumber;
    t.left = node->m_Rect.left;
    t.top = node->m_Rect.top;
    t.right = node->m_Rect.right;
    t.bottom = node->m_Rect.bottom;
    std::string number;
    node->FormatNumber(number);
    // A node without a hint id shows its formatted number alone.
    t.hint = (node->m_nHintId ? LoadString(static_cast<unsigned>(node->m_nHintId)) : std::string()) + number;
    t.kopfStil2 = dynamic_cast<const CNavKopfNeu*>(node) != nullptr;
    return t;
}

void CKestrelView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = SketchPoint(event->position().toPoint());
    // The base class does not get moves, unlike presses and releases.
    m_Logik.OnMouseMove(p.x(), p.y());
}

void CKestrelView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint p = SketchPoint(event->position().toPoint());
        m_Logik.OnLButtonDown(p.x(), p.y());
    }
    CSkizzenAnsicht::mousePressEvent(event);
}

void CKestrelView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        const QPoint p = SketchPoint(event->position().toPoint());
        m_Logik.OnRButtonUp(p.x(), p.y());
    }
    CSkizzenAnsicht::mouseReleaseEvent(event);
}

void CKestrelView::SetAktiv(bool aktiv) {
    m_pErgebnisFenster->SetVisible(aktiv);
    if (aktiv) {
        CDocumentRegistry::Instance().SetActiveDocument(&m_Doc);
        UpdateSkizzeBar();
    } else {
        // Deactivation is treated like a loss of focus, so the logic ends up in the same state
        // either way.
        m_Logik.OnKillFocus();
    }
}

void CKestrelView::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // Keys without exactly one character, such as the arrows, and Ctrl combinations go to the base
    // class, as do characters the logic declines. The size test must stand before text[0].
    if (event->modifiers() & Qt::ControlModifier || text.size() != 1 || !m_Logik.OnKeyDown(text[0].toLatin1()))
        CSkizzenAnsicht::keyPressEvent(event);
}

void CKestrelView::focusOutEvent(QFocusEvent* event) {
    CSkizzenAnsicht::focusOutEvent(event);
    m_Logik.OnKillFocus();
}

void CKestrelView::Post(unsigned id, std::intptr_t wParam, std::intptr_t lParam) {
    PostToView({ViewMessage::Kind::PostMessage, id, wParam, lParam, 0});
}

void CKestrelView::PostToParent(unsigned command) {
    if (!m_fnParent) return;
    // The callback is copied, so a queued command keeps its target even if m_fnParent changes
    // meanwhile. With this as context, Qt drops the call when the view is destroyed first.
    QMetaObject::invokeMethod(
        this, [ziel = m_fnParent, command] { ziel(command); }, Qt::QueuedConnection);
}

void CKestrelView::SetStatusText(const std::string& text) {
    if (m_pFrame) m_pFrame->SetStatusText(QString::fromStdString(text));
}

void CKestrelView::SetHandCursor(bool hand) {
    if (hand)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void CKestrelView::CaptureMouse(bool capture) {
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

void CKestrelView::PrepareWerteInfo(const SkizzenTreffer& element) {
    m_pWerteInfo->setText(QString::fromStdString(element.hint));
    m_pWerteInfo->adjustSize();
    // The label is a child of the view, so the global cursor position is mapped to the view; the
    // offset of 16 pixels keeps the label clear of the pointer. It stays hidden until
    // SetWerteInfoVisible.
    m_pWerteInfo->move(mapFromGlobal(QCursor::pos()) + QPoint(16, 16));
    m_pWerteInfo->hide();
}

void CKestrelView::SetWerteInfoVisible(bool visible) { m_pWerteInfo->setVisible(visible); }

void CKestrelView::PostToView(const ViewMessage& message) {
    QPointer<CKestrelView> self(this);
    // Queued even within the same thread, so the caller finishes first and gets no result;
    // SendToView is the way to get one.
    QMetaObject::invokeMethod(
        this, [self, message] {
            if (self) self->Handle(message);
        },
        Qt::QueuedConnection);
}

std::intptr_t CKestrelView::SendToView(const ViewMessage& message) { return Handle(message); }

std::intptr_t CKestrelView::Handle(const ViewMessage& m) {
    switch (m.kind) {
        case ViewMessage::Kind::UpdateAllViews:
            // The bar is refreshed first because this may settle m_nBeschriftung, which the logic
            // and the listeners can then rely on.
            UpdateSkizzeBar();
            m_Logik.OnUpdate(m.hint);
            if (onViewsUpdated) onViewsUpdated();
            return 0;
        case ViewMessage::Kind::PostCommand: OnCommand(m.id); return 0;
        case ViewMessage::Kind::PostMessage:
        case ViewMessage::Kind::SendMessage: break;
    }
    switch (m.id) {
        case ViewMsg::kSelectComponent: m_Logik.OnSelectComponent(static_cast<int>(m.wParam), m.lParam); return 1;
        case ViewMsg::kQTabLine: m_Logik.OnQTabLine(static_cast<int>(m.wParam), m.lParam); return 1;
        case ViewMsg::kDialogClosed:
            m_Logik.OnDialogClosed(static_cast<int>(m.wParam));
            // Takes the keyboard back from the closed dialog, so that key presses reach the view
            // again.
            setFocus();
            return 1;
        case ViewMsg::kOpenMassnahmen: setFocus(); return m_Logik.OnMassnahmen();
        case ViewMsg::kStopOptimierung: m_Doc.m_nStopOptimierung = 1; return 1;
        case ViewMsg::kDlgCloseMessage:
            return m_Logik.OnCloseMessage(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
        // Ids that are no view message are taken as command numbers.
        default: OnCommand(m.id); return 0;
    }
}

void CKestrelView::OnCommand(unsigned command) {
    // Has to precede the command, so that code asking the registry for the active document finds
    // this one.
    CDocumentRegistry::Instance().SetActiveDocument(&m_Doc);
    switch (command) {
        case ViewBefehl::kBerechnen: m_Doc.OnBerechnungDurchfuehren(); break;
        case ViewBefehl::kOptimieren: m_Doc.OnQuerschnittOptimieren(); break;
        case ViewBefehl::kUndo: m_Doc.OnUndo(); break;
        case ViewBefehl::kRedo: m_Doc.OnRedo(); break;
        // Commands that return here skip the refresh at the end, which the calculating,
        // optimising, undo and redo commands need.
        case ViewBefehl::kInfo: m_Logik.OnInfo(); return;
        case ViewBefehl::kInfoAutomatik: m_Logik.OnInfoAutomatik(); return;
        case ViewBefehl::kMassnahmen: m_Logik.OnMassnahmen(); return;
        // The pages of the components, print and preview come with their windows.
        default: return;
    }
    UpdateSkizzeBar();
    update();
}

void CKestrelView::UpdateSkizzeBar() {
    // Set before the test for a bar, so a view without a frame gets it too.
    SetCalculatedFlag(m_Doc.m_nBerechnet);
    CdlgSkizzeBar* bar = m_pFrame ? m_pFrame->SkizzeBar() : nullptr;
    if (!bar) return;
    bar->ResetCombo();
    CSKopf* kopf = m_Doc.GetKopf();
    if (m_Doc.m_nBerechnet && kopf) {
        const bool nebenluft = m_Doc.m_AufBau.m_Nebenluft.GetValue() != 0;
        int remembered = -1;
        for (const auto& r : kopf->GetErgebnisse().m_Ergebnisse) {
            if (!r) continue;
            // The order of the tests decides. With m_Nebenluft on, bits 1 and 8 give 242, and its
            // row is remembered, the last one winning. A record with bits 2 and 8 but not 1 gets
            // 241, or 240 when m_Nebenluft is off; one without bit 2 otherwise gets 239.
            if (r->HatBit(1) && r->HatBit(8) && nebenluft)
                remembered = bar->AddComboString(242);
            else if (!r->HatBit(2))
                bar->AddComboString(239);
            else if (r->HatBit(8) && nebenluft)
                bar->AddComboString(241);
            else
                bar->AddComboString(240);
        }
        // Only -1 is replaced, by the remembered row or else row 0, so an existing choice survives
        // later updates.
        if (m_Doc.m_nBeschriftung == -1) m_Doc.m_nBeschriftung = remembered < 0 ? 0 : remembered;
        bar->EnableControls(true);
        bar->SetComboSel(m_Doc.m_nBeschriftung);
    } else {
        bar->EnableControls(false);
        update();
    }
    bar->SetAnlagenText(m_Doc.FormatAnlagenText(3));
}

}  // namespace kestrel
