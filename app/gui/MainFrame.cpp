/*
 * Builds the main window with its tool bar, menus, sketch bar, document area and status bar, and
 * the split frame that holds one document. Buttons and menu entries carry just a command number,
 * which they hand to the BefehlsZiel callback; no command is carried out here. In the split frame
 * the result pane hooks into the view's onViewsUpdated and so redraws after each view update. The
 * view in turn fills the sketch bar and the status text through the main frame.
 */
#include "app/gui/MainFrame.h"

#include "app/gui/KestrelView.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"

#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>

namespace kestrel {

namespace {
constexpr int kSkizzeBarCombo = 1215;
}

CStandardToolBar::CStandardToolBar(bool angebot, int screenWidth, BefehlsZiel ziel, QWidget* parent)
    : QToolBar(parent) {
    setObjectName("Standard");
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    const auto eintraege = StandardToolbarEintraege(angebot);
    // Separators take part in the width calculation only through the total number of entries, not
    // as buttons.
    m_nButtons = static_cast<int>(std::count_if(eintraege.begin(), eintraege.end(),
                                                [](const ToolEintrag& e) { return e.command != kToolSeparator; }));
    m_Breite = ToolbarButtonBreite(screenWidth, m_nButtons, static_cast<int>(eintraege.size()));
    for (const auto& e : eintraege) {
        if (e.command == kToolSeparator) {
            addSeparator();
            continue;
        }
        auto* button = new QToolButton(this);
        button->setText(QString::fromStdString(e.text));
        button->setAutoRaise(true);
        button->setMinimumWidth(m_Breite.min);
        button->setMaximumWidth(m_Breite.max);
        // Copied for the click handler, because the list of entries is gone once the constructor
        // returns.
        const unsigned command = e.command;
        connect(button, &QToolButton::clicked, this, [ziel, command] { ziel(command); });
        if (e.dropDown) {
            m_pDrucker = new QMenu(button);
            // The text is a placeholder. FillDruckerMenu assigns the names by position, so this
            // order must match that of DruckerMenuTexte.
            for (unsigned item : {kCmdDrucker1, kCmdDrucker2})
                m_pDrucker->addAction("undefiniert", this, [ziel, item] { ziel(item); });
            // Refilled at each opening, so changed printer names show without rebuilding the bar.
            connect(m_pDrucker, &QMenu::aboutToShow, this, [this] { FillDruckerMenu(); });
            button->setMenu(m_pDrucker);
            // Only the arrow opens the menu; a click on the button itself still sends its own
            // command.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        addWidget(button);
        m_Buttons.emplace_back(command, button);
    }
    FillDruckerMenu();
}

QToolButton* CStandardToolBar::Button(unsigned command) const {
    for (const auto& [c, b] : m_Buttons)
        if (c == command) return b;
    // A command without a button in this bar gives null, so callers must check.
    return nullptr;
}

void CStandardToolBar::FillDruckerMenu() {
    // Without a drop-down entry in the list there is no menu to fill.
    if (!m_pDrucker) return;
    const auto texte = DruckerMenuTexte();
    const auto actions = m_pDrucker->actions();
    for (int i = 0; i < 2 && i < actions.size(); ++i) actions[i]->setText(QString::fromStdString(texte[static_cast<std::size_t>(i)]));
}

CdlgSkizzeBar::CdlgSkizzeBar(QWidget* parent)
    : QWidget(parent), m_pCombo(new QComboBox(this)), m_pText(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    m_pCombo->setObjectName(QString::number(kSkizzeBarCombo));
    m_pCombo->setMinimumWidth(260);
    m_pText->setObjectName("1294");
    layout->addWidget(m_pCombo);
    layout->addWidget(m_pText, 1);
    // With no entry in the profile the default 1 applies and the tool tip is shown.
    if (CKestrelApp::GetProfileInt("Global", "ToolTip", 1) != 0)
        m_pCombo->setToolTip(QString::fromStdString(LoadString(10460)));
    // Stays disabled until UpdateSkizzeBar finds a calculated document.
    EnableControls(false);
}

void CdlgSkizzeBar::ResetCombo() { m_pCombo->clear(); }

int CdlgSkizzeBar::AddComboString(unsigned id) {
    const std::string text = LoadString(id);
    // A missing text adds no row and gives -1, so UpdateSkizzeBar does not remember it. Otherwise
    // the result is the new row's index: the third text gives 2.
    if (text.empty()) return -1;
    m_pCombo->addItem(QString::fromStdString(text));
    return m_pCombo->count() - 1;
}

int CdlgSkizzeBar::GetComboSel() const { return m_pCombo->currentIndex(); }
void CdlgSkizzeBar::SetComboSel(int index) { m_pCombo->setCurrentIndex(index); }

void CdlgSkizzeBar::EnableControls(bool enable) {
    m_pCombo->setEnabled(enable);
    m_pText->setEnabled(enable);
}

void CdlgSkizzeBar::SetAnlagenText(const std::string& text) { m_pText->setText(QString::fromStdString(text)); }

CSplitterFrame::CSplitterFrame(CKestrelView* view, QWidget* parent)
    : QWidget(parent), m_pSplitter(new QSplitter(Qt::Horizontal, this)), m_pErgebnis(new CFunkView(view->Dokument())),
      m_pView(view) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pErgebnis);
    m_pSplitter->addWidget(m_pView);
    // Index 1 is the sketch, which takes the extra width when the splitter grows.
    m_pSplitter->setStretchFactor(1, 1);
    // The result pane shows the head's proof beside the sketch and follows every update.
    m_pErgebnis->OnInitialUpdate();
    m_pErgebnis->SetNachbar(m_pView);
    // The pane is captured as a bare pointer. That holds because pane and view belong to the same
    // splitter; moving one of them elsewhere would need the callback cleared.
    m_pView->onViewsUpdated = [pane = m_pErgebnis] {
        pane->OnUpdate();
        pane->update();
    };
    m_pView->setFocus();
    // From here on resizeEvent may divide the splitter; earlier resize events are ignored.
    m_bReady = true;
}

void CSplitterFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_bReady) return;
    // The result pane takes a quarter of the main window's client area.
    const QWidget* outer = window();
    const int width = outer ? outer->width() : event->size().width();
    // Measured on the whole window, not on this frame: a window 1600 wide gives the pane 400, and
    // a frame of 1000 leaves 600 for the sketch. The floor of 10 keeps both panes from vanishing.
    // Since this runs at every resize, a divider moved by hand jumps back.
    const int links = std::max(width / 4, 10);
    m_pSplitter->setSizes({links, std::max(event->size().width() - links, 10)});
}

CMainFrame::CMainFrame(int screenWidth, BefehlsZiel ziel)
    : m_pToolBar(new CStandardToolBar(AngebotAktiv(), screenWidth, ziel, this)),
      m_pSkizzeBar(new CdlgSkizzeBar(this)), m_pArea(new QMdiArea(this)), m_pMessage(new QLabel(this)) {
    setWindowTitle("Kestrel");
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // Puts the sketch bar on a row of its own below the buttons.
    addToolBarBreak(Qt::TopToolBarArea);
    auto* band = new QToolBar(this);
    band->setObjectName("SkizzeBar");
    band->setMovable(false);
    // A tool bar area takes only QToolBar objects, so the plain widget is wrapped in one.
    band->addWidget(m_pSkizzeBar);
    addToolBar(Qt::TopToolBarArea, band);
    // The menu of the commands that exist so far; the others come with their pages.
    struct Eintrag {
        const char* text;
        unsigned command;
    };
    // The callback is captured by value and copied into each action, as the constructor's
    // parameter does not outlive the call.
    auto menu = [this, ziel](const char* title, std::initializer_list<Eintrag> items) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
        for (const Eintrag& e : items) {
            const unsigned c = e.command;
            if (c == kToolSeparator)
                m->addSeparator();
            else
                m->addAction(QString::fromUtf8(e.text), this, [ziel, c] { ziel(c); });
        }
    };
    // Qt shows the part after the tab in the shortcut column; it is text only and binds no key
    // here.
    menu("&Datei", {{"&Neu\tStrg+N", 57600},
                    {"Ö&ffnen...\tStrg+O", 57601},
                    {"", kToolSeparator},
                    {"&Drucken...\tStrg+P", 40009},
                    {"Sei&tenansicht", 40010},
                    {"Speichern &als PDF...", 41541},
                    {"&Email senden...", 57612},
                    {"F&ormular...", 40011},
                    {"D&rucker definieren...", 41036},
                    {"", kToolSeparator},
                    {"&Beenden", kCmdBeenden}});
    menu("&Bearbeiten", {{"&Rückgängig\tStrg+Z", 40018}, {"&Wiederherstellen\tStrg+Y", 40019}});
    menu("B&erechnung", {{"&Berechnung durchführen\tStrg+E", 40005}, {"Querschnitt &optimieren\tStrg+Q", 40014}});
    menu("&Voreinstellung", {{"&Allgemeine Voreinstellungen...", kCmdVoreinstellung}});
    setCentralWidget(m_pArea);
    m_pArea->setViewMode(QMdiArea::SubWindowView);
    // The stretch of 1 gives the message all the room that the permanent fields on the right
    // leave.
    statusBar()->addWidget(m_pMessage, 1);
    for (unsigned id : {59137u, 59138u, 59139u}) {
        const std::string text = LoadString(id);
        static constexpr const char* kFallback[] = {"UF", "NUM", "RF"};
        // The fallback is found by distance from the first id: 59138 gives index 1, "NUM". The ids
        // must stay consecutive and the table as long as the list.
        statusBar()->addPermanentWidget(new QLabel(text.empty() ? kFallback[id - 59137] : QString::fromStdString(text)));
    }
    SetStatusText(QString::fromUtf8(CKestrelViewLogik::kStatusLeer));
}

void CMainFrame::AddFrame(CSplitterFrame* frame, const QString& title) {
    // The area wraps the frame in a sub-window and owns it from then on; title and maximising
    // therefore apply to the wrapper.
    QMdiSubWindow* sub = m_pArea->addSubWindow(frame);
    sub->setWindowTitle(title);
    sub->showMaximized();
}

void CMainFrame::SetStatusText(const QString& text) { m_pMessage->setText(text); }
QString CMainFrame::StatusText() const { return m_pMessage->text(); }

}  // namespace kestrel
