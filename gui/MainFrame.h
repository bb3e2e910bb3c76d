#pragma once
// The main window: the flat text toolbar and the sketch bar as two bands at
// the top, the status bar, and the document frames, each split into the
// result pane and the sketch view.

#include "gui/MainFrameLogik.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QSplitter>
#include <QTextBrowser>

#include "output/pane/FunkView.h"
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <vector>

class QShortcut;
class QToolButton;

namespace kestrel {

class CKestrelView;

// Every command of the bars and menus goes here (the active view, then the application).
using BefehlsZiel = std::function<void(unsigned)>;

class CStandardToolBar : public QToolBar {
public:
    CStandardToolBar(bool angebot, int screenWidth, BefehlsZiel ziel, QWidget* parent = nullptr);
    int ButtonCount() const noexcept { return m_nButtons; }
    QToolButton* Button(unsigned command) const;
    const std::vector<std::pair<unsigned, QToolButton*>>& Buttons() const noexcept { return m_Buttons; }
    const ButtonBreite& Breite() const noexcept { return m_Breite; }
    // The drop-down of the print button, filled as it opens.
    QMenu* DruckerMenu() const noexcept { return m_pDrucker; }
    void FillDruckerMenu();

private:
    int m_nButtons = 0;
    ButtonBreite m_Breite;
    QMenu* m_pDrucker = nullptr;
    std::vector<std::pair<unsigned, QToolButton*>> m_Buttons;
};

class CdlgSkizzeBar : public QWidget {
public:
    explicit CdlgSkizzeBar(QWidget* parent = nullptr);
    void ResetCombo();
    // The string appended; its index, -1 when the string does not exist.
    int AddComboString(unsigned id);
    int GetComboSel() const;
    void SetComboSel(int index);
    void EnableControls(bool enable);
    void SetAnlagenText(const std::string& text);
    QComboBox* Combo() const noexcept { return m_pCombo; }
    QLabel* Text() const noexcept { return m_pText; }

private:
    QComboBox* m_pCombo;
    QLabel* m_pText;
};

class CSplitterFrame : public QWidget {
public:
    // view: the sketch view, which the frame takes over.
    CSplitterFrame(CKestrelView* view, QWidget* parent = nullptr);
    CKestrelView* View() const noexcept { return m_pView; }
    CFunkView* ErgebnisPane() const noexcept { return m_pErgebnis; }
    QSplitter* Splitter() const noexcept { return m_pSplitter; }
    // Asked when the user closes the frame (the document's question); false keeps it.
    std::function<bool()> darfSchliessen;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QSplitter* m_pSplitter;
    CFunkView* m_pErgebnis;
    CKestrelView* m_pView;
    bool m_bReady = false;
};

class CMainFrame : public QMainWindow {
public:
    CMainFrame(int screenWidth, BefehlsZiel ziel);
    CStandardToolBar* ToolBar() const noexcept { return m_pToolBar; }
    CdlgSkizzeBar* SkizzeBar() const noexcept { return m_pSkizzeBar; }
    QMdiArea* Area() const noexcept { return m_pArea; }
    // A document frame, opened maximised.
    void AddFrame(CSplitterFrame* frame, const QString& title);
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // The popup of the menu bar at that index, or null.
    QMenu* Popup(int index) const;
    // The shortcut of an accelerator key ("Ctrl+E"), or null.
    QShortcut* Kuerzel(const std::string& taste) const;
    // At the first activation of a view in the run: the offer entry into
    // "&Bearbeiten" when the offer program is on, and entry 41542 out of
    // "&Voreinstellung"; once only.
    void AdjustMenuOnce();
    static bool MenuAdjusted();
    static void ResetMenuAdjusted();
    // Asked for each result command as its menu opens (enable, check).
    std::function<void(QAction*)> onUpdateCommand;
    // Whether a command can be given now; the menus ask as they open, the toolbar at idle.
    std::function<bool(unsigned)> befehlAktiv;
    // The enable states: the toolbar's at idle, a menu's as it opens.
    void UpdateBefehle();
    void UpdateMenu(QMenu& menu);
    // Asked before the window closes (the documents' questions); false keeps it open.
    std::function<bool()> darfSchliessen;
    // After it closed: the program ends with it.
    std::function<void()> geschlossen;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The recent files of the profile into the file menu, as it opens.
    void FillZuletzt(QMenu& datei);
    QAction* m_pZuletzt = nullptr;
    std::vector<QAction*> m_Zuletzt;
    CStandardToolBar* m_pToolBar;
    CdlgSkizzeBar* m_pSkizzeBar;
    QMdiArea* m_pArea;
    QLabel* m_pMessage;
    BefehlsZiel m_fnZiel;
    std::vector<std::pair<std::string, QShortcut*>> m_Kuerzel;
    QTimer* m_pLeerlauf;
};

}  // namespace kestrel
