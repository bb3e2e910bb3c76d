/*
 * Provides small widgets and helpers for dialogs: tooltips, Greek symbol text, keyboard focus
 * across tab pages, coloured labels, hint buttons, a clickable link and a folder choice. TabStops
 * underlies the focus handling: the tab control uses it to enter a page at its first or last stop,
 * and LeavePage uses it to see whether the focus stands at an end. Hints and mask changes go to
 * the nearest message target above the widget. The link opener and folder chooser are process-wide
 * functions that can be replaced.
 */
#include "ui/controls/SmallControls.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/QMTMessages.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFocusEvent>
#include <QPainter>
#include <QTabBar>
#include <QUrl>

namespace kestrel::ui {

// A profile value of 0 leaves every tip unset. Ids that have no control in the dialog are skipped.
void SetTooltips(QWidget& dialog, std::initializer_list<std::pair<int, unsigned>> tips) {
    if (CKestrelApp::GetProfileInt("Global", "ToolTip", 1) == 0) return;
    for (const auto& [id, text] : tips)
        if (QWidget* w = FindControl(&dialog, id)) w->setToolTip(QString::fromStdString(LoadString(text)));
}

// Five letters stand for Greek ones, so "Dl1" becomes delta, lambda, 1. Other bytes are taken as
// Latin-1, one character each, so UTF-8 input would be split into separate characters.
QString SymbolText(std::string_view latin) {
    QString out;
    for (const char c : latin) {
        switch (c) {
            case 'l': out += QChar(0x03BB); break;
            case 'D': out += QChar(0x0394); break;
            case 'a': out += QChar(0x03B1); break;
            case 'b': out += QChar(0x03B2); break;
            case 'z': out += QChar(0x03B6); break;
            default: out += QChar::fromLatin1(c); break;
        }
    }
    return out;
}

// Lists the page's tab stops in focus order, so front and back are the two ends at which the focus
// enters or leaves.
std::vector<QWidget*> TabStops(QWidget* page) {
    std::vector<QWidget*> stops;
    if (!page) return stops;
    // The focus chain of the window, restricted to the page.
    QWidget* w = page->nextInFocusChain();
    // The focus chain is a ring, so the walk ends on coming back to the page; the counter bounds
    // it in case that never happens.
    for (int guard = 0; w && w != page && guard < 10000; ++guard, w = w->nextInFocusChain()) {
        // Visibility is asked relative to the page, so a page whose window is not yet shown still
        // reports its stops. Widgets that take focus only by click are left out.
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(page) && w->isEnabled() &&
            !qobject_cast<QTabBar*>(w)) {
            stops.push_back(w);
        }
    }
    return stops;
}

CQMTCtrlTab::CQMTCtrlTab(QWidget* parent) : QTabWidget(parent) {
    // The tab control takes the focus itself (not through its bar) and passes it on.
    setFocusProxy(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
}

void CQMTCtrlTab::focusInEvent(QFocusEvent* event) {
    QTabWidget::focusInEvent(event);
    QWidget* page = currentWidget();
    if (!page) return;
    const auto stops = TabStops(page);
    if (stops.empty()) return;
    // Only Shift+Tab enters at the last stop; a click or other reason enters at the first. The
    // reason is passed on so that the receiving widget can tell the direction too. On a page
    // without stops the tab control keeps the focus.
    const bool backward = event->reason() == Qt::BacktabFocusReason;
    (backward ? stops.back() : stops.front())->setFocus(event->reason());
}

namespace {

// The first focusable widget after (or before) `from` in the window's focus
// chain that lies outside `container`.
QWidget* OutsideNeighbour(QWidget* container, bool forward) {
    // Starts at the container and steps over its own descendants. Unlike TabStops it asks for real
    // visibility, since the result receives the focus at once. Null means the ring holds no such
    // widget.
    QWidget* w = forward ? container->nextInFocusChain() : container->previousInFocusChain();
    for (int guard = 0; w && w != container && guard < 10000; ++guard) {
        if (!container->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    }
    return nullptr;
}

}  // namespace

// Returns true when the move has been dealt with here, and false when the focus is not at the end
// in question, or when there is nowhere to go, so that normal tabbing can follow.
bool CSteuerTabControl::LeavePage(QWidget* page, bool forward, bool staticFrame) {
    const auto stops = TabStops(page);
    QWidget* focus = QApplication::focusWidget();
    if (stops.empty() || !focus) return false;
    // With stops A, B and C, going forward leaves only from C and going backward only from A. A
    // single stop is both ends.
    const bool atEnd = forward ? focus == stops.back() : focus == stops.front();
    if (!atEnd) return false;
    // The dialog two levels above the page: past the frame or the tab control.
    QWidget* container = page->parentWidget();
    // QTabWidget keeps its pages in an inner stack, so the tab control is the parent of the page's
    // parent. For a page in a plain frame this gives null and the frame stays the container.
    auto* tabs = container ? qobject_cast<QTabWidget*>(container->parentWidget()) : nullptr;
    if (tabs) container = tabs;
    CQMTMessageTarget* top = MessageTargetOf(container ? container->parentWidget() : nullptr);
    auto post = [&](bool next) {
        if (!top) return;
        // The page may be destroyed before the posted call runs; the marker is then null and the
        // handler receives null.
        QPointer<QWidget> marker(page);
        top->Post([marker, next](CQMTMessageTarget& t) {
            if (next) {
                t.OnNextMask(marker);
            } else {
                t.OnPreviousMask(marker);
            }
        });
    };
    // A single-stop page, a static frame or a page outside a tab control changes the mask. Other
    // pages hand the focus to the control beside the tab control.
    if (stops.size() == 1 || staticFrame || !tabs) {
        post(forward);
        return true;
    }
    if (QWidget* neighbour = OutsideNeighbour(tabs, forward)) {
        neighbour->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// Gives null when the id is absent or names a control of another class, and changes nothing then.
CTextControl* CTextControl::SubclassItem(int controlId, QWidget* dialog, const QColor& text, const QColor& background) {
    auto* control = qobject_cast<CTextControl*>(FindControl(dialog, controlId));
    if (!control) return nullptr;
    control->m_TextColour = text;
    control->m_Background = background;
    control->update();
    return control;
}

// Paints everything itself without calling QLabel, so the label's own alignment and palette have
// no effect.
void CTextControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_Background);
    painter.setPen(m_TextColour);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text());
}

namespace {
void SendHint(QWidget* button, int hintId, bool inside) {
    CQMTMessageTarget* target = MessageTargetOf(button->parentWidget());
    if (!target) return;
    // A button with hint id 0 sends nothing on entry, but leaving it still empties the prompt.
    if (inside && hintId != 0) {
        // Static, so the pointer passed on stays valid after this call; the next hint overwrites
        // the text.
        static std::string hint;
        hint = LoadString(static_cast<unsigned>(hintId));
        target->OnShowPrompt(3, &hint);
    } else if (!inside) {
        target->OnShowPrompt(0, nullptr);
    }
}
}  // namespace

CTibButton* CTibButton::SubclassItem(int controlId, int hintId, QWidget* dialog) {
    auto* button = qobject_cast<CTibButton*>(FindControl(dialog, controlId));
    if (button) button->m_nHintId = hintId;
    return button;
}

void CTibButton::enterEvent(QEnterEvent* event) {
    SendHint(this, m_nHintId, true);
    QPushButton::enterEvent(event);
}
void CTibButton::leaveEvent(QEvent* event) {
    SendHint(this, m_nHintId, false);
    QPushButton::leaveEvent(event);
}
void CTibBitButton::enterEvent(QEnterEvent* event) {
    SendHint(this, m_nHintId, true);
    QPushButton::enterEvent(event);
}
void CTibBitButton::leaveEvent(QEvent* event) {
    SendHint(this, m_nHintId, false);
    QPushButton::leaveEvent(event);
}

// Returns the address to open, or nothing for a scheme other than http and https. A host followed
// by a port parses as if the host were the scheme, so the separator is searched for as well, and
// such an address gets the prefix.
std::optional<std::string> LinkAddress(const std::string& address) {
    const QUrl given(QString::fromStdString(address));
    const QString scheme = given.scheme().toLower();
    if (scheme.isEmpty() || address.find("://") == std::string::npos) return "http://" + address;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return address;
    return std::nullopt;
}

namespace {
std::function<void(const QString&)>& Opener() {
    static std::function<void(const QString&)> opener = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    return opener;
}
std::function<std::optional<std::string>(QWidget*, const std::string&)>& FolderChooser() {
    static std::function<std::optional<std::string>(QWidget*, const std::string&)> chooser =
        [](QWidget* owner, const std::string& title) -> std::optional<std::string> {
        const QString folder = QFileDialog::getExistingDirectory(owner, QString::fromStdString(title));
        // The Qt dialog reports Cancel as an empty string, which is turned into no value here.
        if (folder.isEmpty()) return std::nullopt;
        return folder.toStdString();
    };
    return chooser;
}
}  // namespace

CHomePage::CHomePage(const QString& address, QWidget* parent) : QLabel(address, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    // Sized after the font is set, so that the label fits its text in that font.
    adjustSize();
}

void CHomePage::SetOpener(std::function<void(const QString&)> opener) { Opener() = std::move(opener); }

void CHomePage::MoveTo(int x, int y) {
    move(x, y);
    adjustSize();
    update();
}

// The label's text is itself the address. If LinkAddress gives nothing, nothing is opened, but the
// press still goes on to QLabel.
void CHomePage::mousePressEvent(QMouseEvent* event) {
    if (const auto address = LinkAddress(text().toStdString())) Opener()(QString::fromStdString(*address));
    QLabel::mousePressEvent(event);
}

void CFolderBrowse::SetChooser(std::function<std::optional<std::string>(QWidget*, const std::string&)> chooser) {
    FolderChooser() = std::move(chooser);
}

// The path is cleared first, so after a cancel the caller finds it empty and its former value is
// lost; callers wanting to keep it must pass a separate string.
bool CFolderBrowse::BrowseForFolder(QWidget* owner, const std::string& title, std::string& path) {
    path.clear();
    const auto chosen = FolderChooser()(owner, title);
    if (!chosen) return false;
    path = *chosen;
    return true;
}

}  // namespace kestrel::ui
