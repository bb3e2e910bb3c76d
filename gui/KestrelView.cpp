/*
 * Shows the sketch of a document and joins it to the view logic, the result windows and the master
 * dialog. Mouse points are mapped back into sketch coordinates and given to m_Logik, and FindAt
 * finds the element there and remembers it for the value window. Messages and commands meet in
 * Handle, either queued through PostToView or at once through SendToView, and go on to the logic
 * or to OnCommand. The master is made at its first use, because many commands do without it. The
 * view attaches itself to the document when built and detaches when destroyed.
 */
#include "gui/KestrelView.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"
#include "calc/ergebnis/Ergebnis.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/KtrPages.h"
#include "foundation/strings/FormatText.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "output/print/DruckBefehle.h"
#include "ui/sketch/Skizze.h"
#include "ui/sketch/WerteInfo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>


namespace kestrel {

namespace {

// A stand-alone page as the view holds it: the document's page (with its copy) and its window.
class CStandAloneSeite : public IStandAlonePage {
public:
    // Takes over the page, which then lives as long as the logic holds this wrapper.
    explicit CStandAloneSeite(std::unique_ptr<IPage> page) : m_pSeite(std::move(page)) {}
    void EndWithoutNotify() override {
        // A page without a window has nothing to end.
        if (ui::CKtrDialog* w = ui::PageWindow(m_pSeite.get())) w->EndWithoutNotify();
    }
    IPage* Page() override { return m_pSeite.get(); }

private:
    std::unique_ptr<IPage> m_pSeite;
};

// The component behind a region of the occupancy plan; a chimney region names its floor only.
CQMTBase* PlanKomponente(CKestrelDoc& doc, const CNavPosM& r) {
    return doc.FindQMTBase(r.m_nKind, r.m_nOccupancy, r.m_nKind == ModulKind::kSchorn ? 0 : r.m_nNumber);
}

}  // namespace

// The frame may be null; the status text and the sketch bar are then left out. AttachView comes
// last, so that the document gets the view only when its members are set up.
CKestrelView::CKestrelView(CKestrelDoc& doc, CSkizze& skizze, CMainFrame* frame, int hoverTick)
    : CSkizzenAnsicht(skizze, true), m_Doc(doc), m_SkizzeRef(skizze), m_pFrame(frame), m_Logik(doc, *this, *this),
      m_pWerteInfo(nullptr) {
    // Without tracking, Qt reports moves only while a button is held, and hovering over elements
    // would go unnoticed.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 210));
    setPalette(pal);
    // The flag is read from the document at each question, so it cannot grow stale.
    m_Logik.SetSaugerAktiv([this] { return LiesSkizzenDaten(m_Doc).sauger.gezeigt; });
    m_Timer.setInterval(hoverTick);
    connect(&m_Timer, &QTimer::timeout, this, [this] { m_Logik.OnTimer(); });
    m_Timer.start();
    // The result windows reach the view through Post alone, so their messages arrive after their
    // own handler has returned.
    m_pErgebnisFenster = std::make_unique<CErgebnisFenster>(
        *this, m_Doc, [this](unsigned id, std::intptr_t w, std::intptr_t l) { Post(id, w, l); });
    m_Logik.SetErgebnisFenster(m_pErgebnisFenster.get());
    m_Doc.AttachView(this);
}

CKestrelView::~CKestrelView() {
    m_Timer.stop();
    // The logic holds a plain pointer to the master, so it has to let go before the master is
    // destroyed.
    m_Logik.SetMaster(nullptr);
    m_pMaster.reset();
    m_Doc.AttachView(nullptr);
}

// Undoes the transform of the last drawing. With a pure scaling by 2, the widget point (200, 100)
// becomes (100, 50). If the transform cannot be inverted, the point comes back unchanged.
QPoint CKestrelView::SketchPoint(QPoint p) const {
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
        // An index below 1 uses record 0, but the low word of the mode keeps the index itself.
        // Case 3 with index 2 gives 3 * 65536 + 2 = 196610; with index -1 the low word is 65535. A
        // missing record leaves the mode at 0.
        const int sel = m_Doc.m_nBeschriftung < 1 ? 0 : m_Doc.m_nBeschriftung;
        if (sel < static_cast<int>(records.size()) && records[static_cast<std::size_t>(sel)])
            m_nMode = records[static_cast<std::size_t>(sel)]->m_nBetriebsfall * 65536 + (m_Doc.m_nBeschriftung & 0xFFFF);
    }
    CSkizzenAnsicht::paintEvent(event);
}

// Finds the element under a sketch point. Both remembered targets are dropped first, so a miss
// leaves none behind; a hit sets m_HotSpot with multiple occupancy and m_pHotNode otherwise, and
// PrepareWerteInfo relies on that.
std::optional<SkizzenTreffer> CKestrelView::FindAt(int x, int y) {
    m_pHotNode = nullptr;
    m_HotSpot.reset();
    CNavigate* root = m_SkizzeRef.Root();
    if (!root) return std::nullopt;
    SkizzenTreffer t;
    if (m_Doc.m_nBelegungsModus != 0) {
        int offset = -200;
        const CNavPosM* r = root->FindHotSpot(x, y, &offset);
        if (!r) return std::nullopt;
        m_HotSpot = *r;
        // The offset as FindHotSpot left it is kept, because the value window needs the same shift
        // later.
        m_nHotOffset = offset;
        // Kind and number together name the element: occupancy 3 and number 2 give 3 + 131072 + 1
        // = 131076.
        t.kind = r->m_nKind;
        // The click carries the occupancy in the low word, the number in the high word.
        t.number = ((r->m_nOccupancy & 0xFFFF) | (r->m_nNumber << 16)) + 1;
        // In the point's units, right and bottom edges outside.
        t.left = r->m_Rect.left - offset;
        t.top = r->m_Rect.top;
        // With offset 20, a region from 100 to 150 is reported as 80 to 129.
        t.right = r->m_Rect.right - offset - 1;
        t.bottom = r->m_Rect.bottom - 1;
        t.hint = LoadString(static_cast<unsigned>(r->m_nHintId)) + FormatString(10020, r->m_nOccupancy, r->m_nNumber);
        return t;
    }
    CNavigate* node = root->FindNodeAt(x, y);
    // A node of kind 0 counts as no hit.
    if (!node || node->m_nKind == 0) return std::nullopt;
    m_pHotNode = node;
    t.kind = node->m_nKind;
    t.number = node->m_nNumber;
    // A node's rectangle may have its edges in either order, so they are sorted here: left 90 and
    // right 40 become 40 to 89.
    t.left = std::min(node->m_Rect.left, node->m_Rect.right);
    t.top = std::min(node->m_Rect.top, node->m_Rect.bottom);
    t.right = std::max(node->m_Rect.left, node->m_Rect.right) - 1;
    t.bottom = std::max(node->m_Rect.top, node->m_Rect.bottom) - 1;
    std::string number;
    node->FormatNumber(number);
    // With hint id 0 the hint consists of the formatted number alone.
    t.hint = (node->m_nHintId ? LoadString(static_cast<unsigned>(node->m_nHintId)) : std::string()) + number;
    t.kopfStil2 = dynamic_cast<const CNavKopfNeu*>(node) != nullptr;
    return t;
}

void CKestrelView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = SketchPoint(event->position().toPoint());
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
    // The right button acts on release, the left one on press; the base class gets the event for
    // every button.
    if (event->button() == Qt::RightButton) {
        const QPoint p = SketchPoint(event->position().toPoint());
        m_Logik.OnRButtonUp(p.x(), p.y());
    }
    CSkizzenAnsicht::mouseReleaseEvent(event);
}

void CKestrelView::OnSkizzenWahl(int index) {
    // A negative index means that no entry is chosen, and the stored choice is kept.
    if (index < 0) return;
    m_Doc.m_nBeschriftung = index;
    m_Doc.View().UpdateAllViews(ViewHint::kRefresh);
}

void CKestrelView::SetAktiv(bool aktiv) {
    m_pErgebnisFenster->SetVisible(aktiv);
    // The master dialog of another document goes; this one's comes back when it holds pages.
    if (ui::CKtrMasterDLG* master = m_pMaster ? m_pMaster->Dialog() : nullptr) {
        // The flag is set only if the master was visible, so a master that was already closed does
        // not reappear with the document.
        if (!aktiv && master->isVisible()) {
            m_bMasterVersteckt = true;
            master->hide();
        } else if (aktiv && m_bMasterVersteckt) {
            m_bMasterVersteckt = false;
            master->show();
        }
    }
    if (aktiv) {
        CDocumentRegistry::Instance().SetActiveDocument(&m_Doc);
        UpdateSkizzeBar();
    } else {
        // Losing activation is handled like losing the keyboard focus.
        m_Logik.OnKillFocus();
    }
}

void CKestrelView::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    // The logic gets single characters without Ctrl. An arrow key, whose text is empty, goes to
    // the base class, and so does a character the logic does not use.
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
    // The target is copied into the queued call, so replacing m_fnParent in the meantime does no
    // harm. With the view as context, Qt drops the call if the view is destroyed first.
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

// While captured, the mouse keeps reporting to this view even outside its area; each capture needs
// its release.
void CKestrelView::CaptureMouse(bool capture) {
    if (capture)
        grabMouse();
    else
        releaseMouse();
}

// Works on the target remembered by the last FindAt, so that call has to come first. The element
// passed in merely decides whether the fan's values are asked for; without a target nothing is
// prepared.
void CKestrelView::PrepareWerteInfo(const SkizzenTreffer& element) {
    CNavigate* root = m_SkizzeRef.Root();
    if (m_HotSpot && root) {
        root->ShowWerteInfoMF(this, m_pWerteInfo, PlanKomponente(m_Doc, *m_HotSpot), m_HotSpot->m_nKind,
                              m_HotSpot->m_Rect, m_nHotOffset, LiesBelegungsDaten(m_Doc).Extent(), m_SkizzeRef.Letzte());
    } else if (m_pHotNode) {
        const int kind = element.kind == kWerteInfoSauger ? kWerteInfoSauger : -1;
        m_pHotNode->ShowWerteInfo(this, m_pWerteInfo, kind, m_SkizzeRef.Letzte(), LiesSkizzenDaten(m_Doc).sauger.werte);
    }
}

void CKestrelView::SetWerteInfoVisible(bool visible) {
    if (visible && m_pWerteInfo) m_pWerteInfo->show();
    // Hiding goes through the sketch's root, so without a sketch it does nothing.
    if (!visible && m_SkizzeRef.Root()) m_SkizzeRef.Root()->HideHover(m_pWerteInfo);
}

void CKestrelView::PostToView(const ViewMessage& message) {
    // The message is captured by value because the caller's object may be gone when the event loop
    // delivers it.
    QPointer<CKestrelView> self(this);
    QMetaObject::invokeMethod(
        this, [self, message] {
            if (self) self->Handle(message);
        },
        Qt::QueuedConnection);
}

// Runs within the caller's own call and returns the answer, which a queued message cannot do.
std::intptr_t CKestrelView::SendToView(const ViewMessage& message) { return Handle(message); }

// The kind is sorted out first. Posted and sent messages share the second switch, where an id that
// is no view message is tried as a command.
std::intptr_t CKestrelView::Handle(const ViewMessage& m) {
    switch (m.kind) {
        case ViewMessage::Kind::UpdateAllViews:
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
            // The focus returns to the sketch so that its keys work again after the dialog.
            setFocus();
            return 1;
        case ViewMsg::kOpenMassnahmen: setFocus(); return m_Logik.OnMassnahmen();
        // This merely raises a flag; the optimisation ends when it looks at it.
        case ViewMsg::kStopOptimierung: m_Doc.m_nStopOptimierung = 1; return 1;
        case ViewMsg::kDlgCloseMessage: {
            const int answer = m_Logik.OnCloseMessage(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
            // Answer 0 leaves the focus alone, and so does a stand-alone page that is still open.
            if (answer != 0 && !m_Logik.HasStandAlone()) setFocus();  // a stand-alone page went
            update();
            return answer;
        }
        default: OnCommand(m.id); return 0;
    }
}

// Every use goes through here, so the logic learns of the master as soon as it exists.
CMasterAnbindung& CKestrelView::Master() {
    if (!m_pMaster) {
        m_pMaster = std::make_unique<CMasterAnbindung>(m_Doc, m_SkizzeRef, this,
                                                       [this](unsigned id, std::intptr_t w, std::intptr_t l) {
                                                           Post(id, w, l);
                                                       });
        m_Logik.SetMaster(m_pMaster.get());
    }
    return *m_pMaster;
}

void CKestrelView::OnCommand(unsigned command) {
    // A command makes its document the active one first, since dialogs such as the form set-up ask
    // the registry for it.
    CDocumentRegistry::Instance().SetActiveDocument(&m_Doc);
    // Cases that end in break refresh the sketch bar and repaint below; those that return skip
    // this.
    switch (command) {
        case ViewBefehl::kProjekt:
        case ViewBefehl::kAufbau:
        case ViewBefehl::kGrunddaten:
        case ViewBefehl::kAufstellraum:
        case ViewBefehl::kWaerme:
        case ViewBefehl::kVerb:
        case ViewBefehl::kSchorn:
        case ViewBefehl::kKopf:
        case ViewBefehl::kNebenluft:
        case ViewBefehl::kWTauscher: Master().SelectComponent(command); return;
        case ViewBefehl::kBerechnen: m_Doc.OnBerechnungDurchfuehren(); break;
        case ViewBefehl::kOptimieren: m_Doc.OnQuerschnittOptimieren(); break;
        case ViewBefehl::kUndo: m_Doc.OnUndo(); break;
        case ViewBefehl::kRedo: m_Doc.OnRedo(); break;
        case DocBefehl::kLageHosenstueck: m_Doc.OnLageHosenstueck(); break;
        case DocBefehl::kDruckverhaeltnisse:
            if (m_Doc.IsBefehlAktiv(command)) m_Doc.OnDruckverhaeltnisse();
            break;
        case DocBefehl::kLegende: m_Doc.OnLegende(); return;
        case ViewBefehl::kInfo: m_Logik.OnInfo(); return;
        case ViewBefehl::kInfoAutomatik: m_Logik.OnInfoAutomatik(); return;
        case ViewBefehl::kMassnahmen: m_Logik.OnMassnahmen(); return;
        case ViewBefehl::kBemerkung: m_Doc.OnBemerkungen(); break;
        case ViewBefehl::kOberflTemp: OpenOberflTemp(); return;
        case ViewBefehl::kSauger: OpenSauger(); return;
        default:
            // What is not a print command either is ignored without a repaint.
            if (!OnDruckBefehl(command, m_Doc, window())) return;
            break;
    }
    UpdateSkizzeBar();
    update();
}

void CKestrelView::OpenOberflTemp() {
    // The menu state is tested here, so a command that arrives by another way is held back as
    // well.
    if (!m_Logik.BefehlAktiv(ViewBefehl::kOberflTemp)) return;
    OpenStandAlone(ViewBefehl::kOberflTemp, [this] {
        int templateId = 0;
        return m_Doc.OpenOberflTemp(templateId);
    });
}

// Also the head's click and the calculation after a fan measure ask for it,
// whatever the menu entry's state.
void CKestrelView::OpenSauger() {
    OpenStandAlone(ViewBefehl::kSauger, [this] {
        int templateId = 0;
        return m_Doc.OpenSauger(templateId);
    });
}

// Opens a page beside the sketch through the logic, which keeps it. The function open is captured
// by reference, so the logic has to call it before this method returns.
void CKestrelView::OpenStandAlone(unsigned command, const std::function<std::unique_ptr<IPage>()>& open) {
    Master();  // the close message of every page goes through the view's master
    m_Logik.OpenStandAlone(command, [this, &open]() -> std::unique_ptr<IStandAlonePage> {
        std::unique_ptr<IPage> page = open();
        ui::CKtrDialog* w = ui::PageWindow(page.get());
        // Null tells the logic that no page came about; a page without a window is destroyed on
        // return.
        if (!w) return nullptr;
        w->m_pNotify = this;
        // Closing is posted, not handled on the spot, so the page's own handler has returned
        // before the view acts on it.
        connect(w, &ui::CKtrDialog::closeRequested, this,
                [this](int code, std::intptr_t lParam) { Post(ViewMsg::kDlgCloseMessage, code, lParam); });
        // The shared Cancel of a page over the view reaches the view's 0x412.
        connect(w, &ui::CKtrDialog::closePagesRequested, this,
                [this](int code, std::intptr_t lParam) { Post(ViewMsg::kDialogClosed, code, lParam); });
        w->show();
        w->activateWindow();
        return std::make_unique<CStandAloneSeite>(std::move(page));
    });
}

void CKestrelView::UpdateSkizzeBar() {
    // Set before the test for the bar, so that a view without a frame gets it too.
    SetCalculatedFlag(m_Doc.m_nBerechnet);
    CdlgSkizzeBar* bar = m_pFrame ? m_pFrame->SkizzeBar() : nullptr;
    if (!bar) return;
    bar->ResetCombo();
    CSKopf* kopf = m_Doc.GetKopf();
    if (m_Doc.m_nBerechnet && kopf) {
        const bool nebenluft = m_Doc.m_AufBau.m_Nebenluft.GetValue() != 0;
        // Holds the position of the last entry with text 242, or -1 if there is none.
        int remembered = -1;
        for (const auto& r : kopf->GetErgebnisse().m_Ergebnisse) {
            if (!r) continue;
            // The order of the tests decides the text. With secondary air, bits 1 and 8 give 242,
            // bits 2 and 8 give 241; bit 2 alone gives 240, and a record without bit 2 that missed
            // the first test gives 239.
            if (r->HatBit(1) && r->HatBit(8) && nebenluft)
                remembered = bar->AddComboString(242);
            else if (!r->HatBit(2))
                bar->AddComboString(239);
            else if (r->HatBit(8) && nebenluft)
                bar->AddComboString(241);
            else
                bar->AddComboString(240);
        }
        // An index of -1 means nothing has been chosen yet. Entries 239, 240 and 242 then preset
        // index 2, and without a 242 the first entry is taken; a choice already made stays.
        if (m_Doc.m_nBeschriftung == -1) m_Doc.m_nBeschriftung = remembered < 0 ? 0 : remembered;
        bar->EnableControls(true);
        bar->SetComboSel(m_Doc.m_nBeschriftung);
    } else {
        // Without a calculation or a head there is nothing to choose from, and the sketch is
        // repainted without results to pick.
        bar->EnableControls(false);
        update();
    }
    bar->SetAnlagenText(m_Doc.FormatAnlagenText(3));
}

}  // namespace kestrel
