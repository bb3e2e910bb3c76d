/*
 * Builds the main window and routes its input: toolbar buttons, most menu entries and the
 * shortcuts carry a command number that goes to one callback, ziel. The enable states flow the
 * other way: befehlAktiv is asked as a menu opens and, for the toolbar, by a timer. The view and
 * window menus act on the frame itself instead. Each document frame sets a result pane beside the
 * sketch view and refreshes it when the view reports an update. AdjustMenuOnce finds its menus by
 * position, so the order in which the constructor adds them matters.
 */
#include "gui/MainFrame.h"

#include "gui/KestrelView.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "app/doc/Lebenslauf.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/QMTDialog.h"

#include <QCloseEvent>

#include <QFontInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMenu>
#include <QResizeEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

namespace kestrel {

namespace {
constexpr int kSkizzeBarCombo = 1215;
// In points. The toolbar stops shrinking its font here, even when a text is still too wide for its
// button.
constexpr double kKleinsteSchrift = 6.0;

// A button text on two lines: the long words of the bar at their syllables,
// any other in its middle.
QString Getrennt(const QString& text) {
    // Compared with the whole text, case included; a text that merely contains one of these words
    // takes the cut in the middle below.
    static const std::pair<const char*, const char*> kTrennung[] = {
        {"Aufstellraum", "Aufstell-\nraum"}, {"Wiederherstellen", "Wieder-\nherstellen"},
        {"Rückgängig", "Rück-\ngängig"},     {"Grunddaten", "Grund-\ndaten"},
        {"Optimieren", "Opti-\nmieren"},     {"Bemerkung", "Bemer-\nkung"},
        {"Nebenluft", "Neben-\nluft"},       {"Speichern", "Spei-\nchern"}};
    for (const auto& [wort, getrennt] : kTrennung)
        if (text == QString::fromUtf8(wort)) return QString::fromUtf8(getrennt);
    // For "Drucken" with its 7 characters mitte is 3, which gives "Dru-" above "cken".
    const auto mitte = text.size() / 2;
    return text.left(mitte) + "-\n" + text.mid(mitte);
}
}  // namespace

// Works in two passes over the entries: the first finds one font size that suits every text, the
// second makes the buttons with it. ziel is copied into each button's handler, so the caller's own
// object need not outlive the bar.
CStandardToolBar::CStandardToolBar(bool angebot, int screenWidth, BefehlsZiel ziel, QWidget* parent)
    : QToolBar(parent) {
    setObjectName("Standard");
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(22, 20));
    const auto eintraege = StandardToolbarEintraege(angebot);
    // Separators are left out of the button count but stay in the entry count; ToolbarButtonBreite
    // needs both to work out the room per button.
    m_nButtons = static_cast<int>(std::count_if(eintraege.begin(), eintraege.end(),
                                                [](const ToolEintrag& e) { return e.command != kToolSeparator; }));
    m_Breite = ToolbarButtonBreite(screenWidth, m_nButtons, static_cast<int>(eintraege.size()));
    // The bar's font: the texts fit the button width of the screen's share,
    // down to a size still readable; a word still too long is hyphenated
    // onto two lines.
    QFont klein = font();
    // QFontInfo gives the size in points even for a font set in pixels, where QFont itself would
    // answer -1.
    klein.setPointSizeF(std::max(kKleinsteSchrift, QFontInfo(klein).pointSizeF() - 1.5));
    const int platz = m_Breite.max - 6;  // the button's own margins
    // Takes klein by reference, so each call measures with the size the loop below has reached.
    // Each line of the text is measured alone, which lets a hyphenated text pass with its longer
    // half.
    const auto passt = [&](const QString& text) {
        const QFontMetrics m(klein);
        for (const QString& zeile : text.split('\n'))
            if (m.horizontalAdvance(zeile) > platz) return false;
        return true;
    };
    for (const auto& e : eintraege) {
        const QString text = QString::fromStdString(e.text);
        // The size only goes down, in quarter points, and is carried over to the next entry, so
        // the most demanding text settles it for the whole bar. Shrinking ends as soon as the text
        // fits either whole or hyphenated.
        while (klein.pointSizeF() > kKleinsteSchrift && !passt(text) && !passt(Getrennt(text)))
            klein.setPointSizeF(klein.pointSizeF() - 0.25);
    }
    setFont(klein);
    for (const auto& e : eintraege) {
        if (e.command == kToolSeparator) {
            addSeparator();
            continue;
        }
        auto* button = new QToolButton(this);
        QString text = QString::fromStdString(e.text);
        // The whole word is preferred; the two-line form is used where the final font still leaves
        // the word wider than platz.
        if (!passt(text)) text = Getrennt(text);
        button->setText(text);
        button->setIcon(QIcon(ui::LoadPicture(QString::fromStdString(ToolbarBild(e.command)), QSize(22, 20))));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setMinimumWidth(m_Breite.min);
        button->setMaximumWidth(m_Breite.max);
        const unsigned command = e.command;
        connect(button, &QToolButton::clicked, this, [ziel, command] { ziel(command); });
        if (e.dropDown) {
            // Parented to its button and so deleted with it. The two entries are made once, in the
            // order of DruckerMenuTexte, and afterwards just get new texts and states.
            m_pDrucker = new QMenu(button);
            for (unsigned item : {kCmdDrucker1, kCmdDrucker2})
                m_pDrucker->addAction("undefiniert", this, [ziel, item] { ziel(item); });
            // Filled again at each opening, so that printers changed in the profile since then
            // show up.
            connect(m_pDrucker, &QMenu::aboutToShow, this, [this] { FillDruckerMenu(); });
            button->setMenu(m_pDrucker);
            // With this mode the arrow opens the menu while a click on the button itself still
            // sends the print command.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
        addWidget(button);
        // Plain pointers for look-up; the widgets belong to the toolbar.
        m_Buttons.emplace_back(command, button);
    }
    // Gives the entries their real texts before the menu is first opened; does nothing if no entry
    // had a drop-down.
    FillDruckerMenu();
}

// Null for a command that has no button on this bar, such as the offer command when the bar was
// built without it.
QToolButton* CStandardToolBar::Button(unsigned command) const {
    for (const auto& [c, b] : m_Buttons)
        if (c == command) return b;
    return nullptr;
}

void CStandardToolBar::FillDruckerMenu() {
    if (!m_pDrucker) return;
    const auto texte = DruckerMenuTexte();
    const auto actions = m_pDrucker->actions();
    const auto aktiv = DruckerMenuAktiv();
    // The bound of 2 is the size of both arrays from the profile; position i in the menu stands
    // for printer i + 1. A printer without a name is shown disabled.
    for (int i = 0; i < 2 && i < actions.size(); ++i) {
        actions[i]->setText(QString::fromStdString(texte[static_cast<std::size_t>(i)]));
        actions[i]->setEnabled(aktiv[static_cast<std::size_t>(i)]);
    }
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
    // The tool tip is on unless the profile sets the value to 0; it is read once, as the bar is
    // made.
    if (CKestrelApp::GetProfileInt("Global", "ToolTip", 1) != 0)
        m_pCombo->setToolTip(QString::fromStdString(LoadString(10460)));
    // The bar starts disabled; whoever fills it has to switch it on through EnableControls.
    EnableControls(false);
}

void CdlgSkizzeBar::ResetCombo() { m_pCombo->clear(); }

int CdlgSkizzeBar::AddComboString(unsigned id) {
    const std::string text = LoadString(id);
    // A missing string adds no row, so the indices after it move up; callers should keep the
    // returned index rather than count their calls.
    if (text.empty()) return -1;
    m_pCombo->addItem(QString::fromStdString(text));
    return m_pCombo->count() - 1;
}

int CdlgSkizzeBar::GetComboSel() const { return m_pCombo->currentIndex(); }
// An index of -1 clears the selection. A real change makes QComboBox emit its change signal just
// as a choice by the user does.
void CdlgSkizzeBar::SetComboSel(int index) { m_pCombo->setCurrentIndex(index); }

void CdlgSkizzeBar::EnableControls(bool enable) {
    m_pCombo->setEnabled(enable);
    m_pText->setEnabled(enable);
}

void CdlgSkizzeBar::SetAnlagenText(const std::string& text) { m_pText->setText(QString::fromStdString(text)); }

// view must not be null: its document is needed at once for the result pane. Both panes become
// children of the splitter when added, so they are deleted with the frame.
CSplitterFrame::CSplitterFrame(CKestrelView* view, QWidget* parent)
    : QWidget(parent), m_pSplitter(new QSplitter(Qt::Horizontal, this)), m_pErgebnis(new CFunkView(view->Dokument())),
      m_pView(view) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pSplitter);
    m_pSplitter->addWidget(m_pErgebnis);
    m_pSplitter->addWidget(m_pView);
    // The sketch view at index 1 takes the extra width by itself; the result pane gets its share
    // from resizeEvent.
    m_pSplitter->setStretchFactor(1, 1);
    // The result pane shows the head's proof beside the sketch and follows every update.
    m_pErgebnis->OnInitialUpdate();
    m_pErgebnis->SetNachbar(m_pView);
    // Takes the view's single callback; assigning another one later would stop the result pane
    // from following the updates.
    m_pView->onViewsUpdated = [pane = m_pErgebnis] {
        pane->OnUpdate();
        pane->update();
    };
    m_pView->setFocus();
    // Set last, so that resizeEvent leaves the splitter alone until both panes are in it.
    m_bReady = true;
}

void CSplitterFrame::closeEvent(QCloseEvent* event) {
    // Without a callback the frame closes. QMdiSubWindow closes its inner widget first, so
    // ignoring the event here keeps the subwindow open too.
    if (darfSchliessen && !darfSchliessen()) event->ignore();
    else event->accept();
}

void CSplitterFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!m_bReady) return;
    // The result pane takes a quarter of the main window's client area.
    const QWidget* outer = window();
    const int width = outer ? outer->width() : event->size().width();
    // With a main window 1200 wide and a frame 1190 wide the panes get 300 and 890. This runs at
    // each resize and so replaces a division the user has dragged; the lower bound of 10 keeps
    // either pane from being given no width.
    const int links = std::max(width / 4, 10);
    m_pSplitter->setSizes({links, std::max(event->size().width() - links, 10)});
}

// The offer setting is read once for the toolbar; a later change in the profile does not alter the
// buttons of this window.
CMainFrame::CMainFrame(int screenWidth, BefehlsZiel ziel)
    : m_pToolBar(new CStandardToolBar(AngebotAktiv(), screenWidth, ziel, this)),
      m_pSkizzeBar(new CdlgSkizzeBar(this)), m_pArea(new QMdiArea(this)), m_pMessage(new QLabel(this)), m_fnZiel(ziel),
      m_pLeerlauf(new QTimer(this)) {
    setWindowTitle(QString::fromStdString(ProgrammTitel()));
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // Puts the sketch bar on a row of its own below the buttons.
    addToolBarBreak(Qt::TopToolBarArea);
    auto* band = new QToolBar(this);
    band->setObjectName("SkizzeBar");
    band->setMovable(false);
    band->addWidget(m_pSkizzeBar);
    addToolBar(Qt::TopToolBarArea, band);
    // The document menu; the pages' commands reach the active view.
    struct Eintrag {
        const char* text;
        unsigned command;
    };
    // Makes one menu and wires its entries to ziel. The part of a text after the tab is just the
    // label in the key column; the keys themselves are the shortcuts made further down.
    auto menu = [this, ziel](const char* title, std::initializer_list<Eintrag> items) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(title));
        for (const Eintrag& e : items) {
            const unsigned c = e.command;
            if (c == kToolSeparator) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(QString::fromUtf8(e.text), this, [ziel, c] { ziel(c); });
            // The number is read back by UpdateMenu, by AdjustMenuOnce and by the loops over the
            // view and window menus. Separators carry none and read as 0.
            a->setData(c);
        }
        return m;
    };
    QMenu* datei = menu("&Datei", {{"&Neu\tStrg+N", 57600}, {"Ö&ffnen...\tStrg+O", 57601},
                                   {"S&peichern\tStrg+S", kCmdSpeichern}, {"Speichern &unter...", kCmdSpeichernUnter},
                                   {"", kToolSeparator}, {"&Drucken...\tStrg+P", 40009}, {"Sei&tenansicht", 40010},
                                   {"Speichern &als PDF...", 41541}, {"&Email senden...", 57612},
                                   {"F&ormular...", 40011}, {"D&rucker definieren...", 41036}, {"", kToolSeparator},
                                   {"&Beenden", kCmdBeenden}});
    // The recent files stand before "&Beenden", behind a separator of their own.
    m_pZuletzt = datei->insertSeparator(datei->actions().back());
    // Connected before the UpdateMenu handler below, so the file entries are already in place when
    // their enable states are asked.
    connect(datei, &QMenu::aboutToShow, this, [this, datei] { FillZuletzt(*datei); });
    menu("E&ingabe", {{"P&rojektdaten...\tStrg+R", 32783}, {"&Grunddaten...\tStrg+G", 40001},
                      {"&Aufbau...\tStrg+A", 32777}, {"", kToolSeparator}, {"&Wärmeerzeuger...\tStrg+W", 32771},
                      {"&Verbindungsstück...\tStrg+I", 32780}, {"&Schornstein...\tStrg+T", 32785},
                      {"Schornstein&kopf...\tStrg+K", 40003}, {"Aufstell&raum...\tStrg+M", 40006},
                      {"&Nebenluftvorrichtung\tStrg+L", 40004}, {"Wärmetauscher...", 41538},
                      {"Rauchsauger...", 41033}, {"&Oberflächentemperatur...", 41037}, {"", kToolSeparator},
                      {"&Bemerkungen...\tStrg+B", 40007}});
    menu("&Bearbeiten", {{"&Rückgängig\tStrg+Z", 40018}, {"Wieder&herstellen\tStrg+Y", 40019},
                         {"", kToolSeparator}, {"Lage Hosenstück...", kCmdLageHosenstueck}, {"", kToolSeparator},
                         {"A&nwender...", kCmdAnwender}});
    QMenu* berechnung = menu("B&erechnung", {{"&Berechnung durchführen\tStrg+E", 40005},
                                             {"Querschnitt &optimieren\tStrg+Q", 40014}, {"", kToolSeparator},
                                             {"&Info", 40016}, {"I&nfo Automatik", 41024}, {"&Maßnahmen...", 41028},
                                             {"", kToolSeparator}, {"&Druckverhältnisse...", kCmdDruckverhaeltnisse},
                                             {"&Legende", kCmdLegende}});
    menu("&Voreinstellung", {{"&Allgemeine Voreinstellungen...", kCmdVoreinstellung},
                             {"Ortsnamen, PLZ...", kCmdOrte}});
    QMenu* ansicht = menu("&Ansicht", {{"&Symbolleiste", 59392}, {"S&tatusleiste", 59393}});
    for (QAction* a : ansicht->actions()) {
        const bool leiste = a->data().toUInt() == 59392;
        // Drops the connection to ziel made by the helper; these two entries are handled here in
        // the frame.
        disconnect(a, nullptr, nullptr, nullptr);
        a->setCheckable(true);
        // Done before the connect, so the initial check mark does not run the handler.
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this, leiste](bool on) {
            if (leiste) m_pToolBar->setVisible(on);
            else statusBar()->setVisible(on);
        });
    }
    QMenu* fenster = menu("&Fenster", {{"Über&lappend", 57650}, {"Ne&beneinander", 57651}, {"&Symbole anordnen", 57649}});
    menu("&?", {{"&Inhalt", 57666}, {"&Hilfe verwenden", 57668}, {"", kToolSeparator},
                {"Inf&o über BRX6130...", kCmdInfoUeber}});
    // The window commands are the document area's own.
    for (QAction* a : fenster->actions()) {
        const unsigned c = a->data().toUInt();
        // As in the view menu, the helper's connection has to go, or the command would reach ziel
        // as well.
        disconnect(a, nullptr, nullptr, nullptr);
        connect(a, &QAction::triggered, this, [this, c] {
            if (c == 57651) m_pArea->tileSubWindows();
            else m_pArea->cascadeSubWindows();
        });
    }
    // Enable and check states, asked of the active view as a menu opens.
    for (QAction* popup : menuBar()->actions())
        if (QMenu* m = popup->menu(); m && m != fenster && m != ansicht)
            connect(m, &QMenu::aboutToShow, this, [this, m] { UpdateMenu(*m); });
    // This handler is connected after the UpdateMenu one and Qt calls them in that order, so
    // onUpdateCommand has the last word on these entries.
    connect(berechnung, &QMenu::aboutToShow, this, [this, berechnung] {
        for (QAction* a : berechnung->actions())
            if (onUpdateCommand && !a->isSeparator()) onUpdateCommand(a);
    });
    // The toolbar follows at idle, as the framework's update handlers do.
    connect(m_pLeerlauf, &QTimer::timeout, this, [this] { UpdateBefehle(); });
    // A button can trail the true state by up to about 300 ms.
    m_pLeerlauf->start(300);
    // The list holds each key once: with two QShortcuts on the same key in one window Qt reports
    // an ambiguous key and does not emit activated.
    for (const Tastenkuerzel& k : WirksameTastenkuerzel()) {
        auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(k.taste)), this);
        const unsigned c = k.command;
        connect(shortcut, &QShortcut::activated, this, [ziel, c] { ziel(c); });
        m_Kuerzel.emplace_back(k.taste, shortcut);
    }
    setCentralWidget(m_pArea);
    m_pArea->setViewMode(QMdiArea::SubWindowView);
    // QStatusBar covers this label while a temporary message is shown; the permanent labels added
    // below stay visible.
    statusBar()->addWidget(m_pMessage, 1);
    for (unsigned id : {59137u, 59138u, 59139u}) {
        const std::string text = LoadString(id);
        static constexpr const char* kFallback[] = {"UF", "NUM", "RF"};
        // The ids run on from 59137, so id - 59137 picks the matching fallback, 0 to 2.
        statusBar()->addPermanentWidget(new QLabel(text.empty() ? kFallback[id - 59137] : QString::fromStdString(text)));
    }
    SetStatusText(QString::fromUtf8(CKestrelViewLogik::kStatusLeer));
    // Pages of prompt mode 2 show their hints in pane 0.
    ui::CQMTDialog::SetMainStatusBar(statusBar());
}

// Rebuilds the entries from scratch at each opening; m_Zuletzt remembers which actions of the menu
// are its own.
void CMainFrame::FillZuletzt(QMenu& datei) {
    for (QAction* a : m_Zuletzt) {
        datei.removeAction(a);
        a->deleteLater();
    }
    m_Zuletzt.clear();
    const std::vector<std::string> files = ZuletztGeoeffnet();
    for (std::size_t i = 0; i < files.size(); ++i) {
        // The command is the position in the list: the first file gets kCmdZuletzt, the third
        // kCmdZuletzt + 2. Its receiver must look it up in a list of the same order.
        const unsigned c = kCmdZuletzt + static_cast<unsigned>(i);
        const QString name = QString::fromStdString(std::filesystem::path(files[i]).filename().string());
        // The name is put in last, so a "%1" within a file name is not replaced.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), &datei);
        a->setData(c);
        a->setToolTip(QString::fromStdString(files[i]));
        connect(a, &QAction::triggered, this, [this, c] { m_fnZiel(c); });
        datei.insertAction(m_pZuletzt, a);
        m_Zuletzt.push_back(a);
    }
    m_pZuletzt->setVisible(!files.empty());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // The question comes first and a refusal leaves everything as it was. geschlossen is called
    // while the close event is still being handled.
    if (darfSchliessen && !darfSchliessen()) {
        event->ignore();
        return;
    }
    event->accept();
    if (geschlossen) geschlossen();
}

void CMainFrame::AddFrame(CSplitterFrame* frame, const QString& title) {
    // addSubWindow wraps the frame in a subwindow that Qt deletes on closing, and the frame and
    // its view go with it; pointers to them must not be kept beyond that.
    QMdiSubWindow* sub = m_pArea->addSubWindow(frame);
    sub->setWindowTitle(title);
    sub->showMaximized();
}

void CMainFrame::UpdateBefehle() {
    // Until the callback is set the buttons stay enabled. Once set, it is called for every button
    // at each tick of the timer and should therefore be quick.
    if (!befehlAktiv) return;
    for (const auto& [command, button] : m_pToolBar->Buttons()) button->setEnabled(befehlAktiv(command));
}

void CMainFrame::UpdateMenu(QMenu& menu) {
    if (!befehlAktiv) return;
    // Entries without a command number, such as separators, and checkable ones keep the state they
    // have.
    for (QAction* a : menu.actions())
        if (const unsigned c = a->data().toUInt(); c != 0 && !a->isCheckable()) a->setEnabled(befehlAktiv(c));
}

// Counts in the order the constructor added the menus: 0 is "&Datei", 3 is "B&erechnung".
QMenu* CMainFrame::Popup(int index) const {
    const auto actions = menuBar()->actions();
    return index >= 0 && index < actions.size() ? actions[index]->menu() : nullptr;
}

// The key must be spelled as in the table. "Ctrl+Tab" gives null, as WirksameTastenkuerzel leaves
// it out.
QShortcut* CMainFrame::Kuerzel(const std::string& taste) const {
    for (const auto& [t, s] : m_Kuerzel)
        if (t == taste) return s;
    return nullptr;
}

namespace {
// Shared by all main windows of the process, so a second one is not adjusted unless
// ResetMenuAdjusted is called first.
bool g_bMenuAdjusted = false;
}

bool CMainFrame::MenuAdjusted() { return g_bMenuAdjusted; }
void CMainFrame::ResetMenuAdjusted() { g_bMenuAdjusted = false; }

void CMainFrame::AdjustMenuOnce() {
    QMenu* berechnung = Popup(3);
    // Checks that the menu at index 3 really is the calculation menu, whose first entry is 40005.
    // If not, the flag stays unset and a later call tries again.
    if (g_bMenuAdjusted || !berechnung || berechnung->actions().isEmpty() ||
        berechnung->actions().front()->data().toUInt() != 40005)
        return;
    if (CKestrelApp::GetProfileInt("Global", "Quorvel", 0) != 0) {
        if (QMenu* bearbeiten = Popup(2)) {
            bearbeiten->addSeparator();
            QAction* a = bearbeiten->addAction(QStringLiteral("Angebo&t erstellen"), this, [this] {
                if (m_fnZiel) m_fnZiel(kCmdAngebot);
            });
            a->setData(kCmdAngebot);
        }
    }
    if (QMenu* voreinstellung = Popup(4))
        for (QAction* a : voreinstellung->actions())
            if (a->data().toUInt() == 41542) voreinstellung->removeAction(a);
    g_bMenuAdjusted = true;
}

void CMainFrame::SetStatusText(const QString& text) { m_pMessage->setText(text); }
QString CMainFrame::StatusText() const { return m_pMessage->text(); }

}  // namespace kestrel
