#pragma once
// The sketch view of a document frame: draws and hit-tests through the
// sketch, hands pointer, key and timer events to its controller, carries out
// the document's posted commands and keeps the sketch bar in step.

#include "gui/ErgebnisFenster.h"
#include "gui/KestrelViewLogik.h"
#include "foundation/app/ViewChannel.h"
#include "ui/sketch/Navigate.h"
#include "ui/sketch/SkizzenAnsicht.h"

#include <QTimer>

#include <functional>
#include <memory>

namespace kestrel {

class CKestrelDoc;
class CMainFrame;
class CSkizze;
class CNavigate;
class CMasterAnbindung;
class CWndWerteInfo;

class CKestrelView : public CSkizzenAnsicht, public IViewFenster, public ISkizzenSuche, public IViewChannel {
public:
    // hoverTick: the timer interval (500 ms); the frame gets the status texts
    // and holds the sketch bar (may be null).
    CKestrelView(CKestrelDoc& doc, CSkizze& skizze, CMainFrame* frame, int hoverTick = 500);
    ~CKestrelView() override;

    CKestrelViewLogik& Logik() noexcept { return m_Logik; }
    CKestrelDoc& Dokument() noexcept { return m_Doc; }
    // Called after "update all views" (the frame refreshes its result pane).
    std::function<void()> onViewsUpdated;
    // The sketch bar after a change or on activation.
    void UpdateSkizzeBar();
    // The document's commands that the view carries out (posted or from the bars).
    void OnCommand(unsigned command);
    // The frame's file commands (new, open, save) go here.
    void SetParentZiel(std::function<void(unsigned)> ziel) { m_fnParent = std::move(ziel); }
    CWndWerteInfo* WerteInfo() const noexcept { return m_pWerteInfo; }
    CErgebnisFenster& ErgebnisFenster() noexcept { return *m_pErgebnisFenster; }
    // Activation of the document frame: only the active view's windows show.
    void SetAktiv(bool aktiv);
    // The sketch bar's labelling chosen: the document shows that record, every view follows.
    void OnSkizzenWahl(int index);
    // Sketch coordinates of a point of the widget, by the last drawing.
    QPoint SketchPoint(QPoint widgetPoint) const;
    // The master dialog of input masks, made on the first page command.
    CMasterAnbindung& Master();

    // --- IViewFenster ------------------------------------------------------------------
    void Post(unsigned id, std::intptr_t wParam, std::intptr_t lParam) override;
    void PostToParent(unsigned command) override;
    void SetStatusText(const std::string& text) override;
    void SetHandCursor(bool hand) override;
    void CaptureMouse(bool capture) override;
    void PrepareWerteInfo(const SkizzenTreffer& element) override;
    void SetWerteInfoVisible(bool visible) override;
    void Repaint() override { update(); }

    // --- ISkizzenSuche -------------------------------------------------------------------
    std::optional<SkizzenTreffer> FindAt(int x, int y) override;

    // --- IViewChannel --------------------------------------------------------------------
    void PostToView(const ViewMessage& message) override;
    std::intptr_t SendToView(const ViewMessage& message) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::intptr_t Handle(const ViewMessage& message);
    // 41037: the surface-temperature page of the document, over the view.
    void OpenOberflTemp();
    void OpenSauger();
    // The document's page over the view, its close messages to the view; the page open before goes.
    void OpenStandAlone(unsigned command, const std::function<std::unique_ptr<IPage>()>& open);

    CKestrelDoc& m_Doc;
    CSkizze& m_SkizzeRef;
    CMainFrame* m_pFrame;
    CKestrelViewLogik m_Logik;
    QTimer m_Timer;
    CWndWerteInfo* m_pWerteInfo = nullptr;  // made on the first hover, a child
    // What the last FindAt found, for the balloon that follows it.
    CNavigate* m_pHotNode = nullptr;
    std::optional<CNavPosM> m_HotSpot;
    int m_nHotOffset = 0;
    std::function<void(unsigned)> m_fnParent;
    std::unique_ptr<CErgebnisFenster> m_pErgebnisFenster;
    bool m_bMasterVersteckt = false;  // hidden by the activation of another document
    std::unique_ptr<CMasterAnbindung> m_pMaster;
};

}  // namespace kestrel
