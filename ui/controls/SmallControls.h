#pragma once
// Small controls: the tab control that passes the focus into its page, the
// page's way out at its ends, a text in two colours, buttons that show a hint
// while the mouse is over them, the link and the folder chooser.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrel::ui {

// Passes the focus on into the current page: its first control when reached
// forward or by a click, its last control when reached backward.
class CQMTCtrlTab : public QTabWidget {
    Q_OBJECT
public:
    explicit CQMTCtrlTab(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// What an embedded page does when Tab or Shift+Tab would leave its last or
// first control: true when it handled the move. In a static frame it posts
// 0x41E or 0x41F to the dialog above; in a tab control the focus goes to the
// control after or before the tab control; a page with one control posts by
// the direction.
class CSteuerTabControl {
public:
    // staticFrame: leaving moves to the next or previous input mask.
    static bool LeavePage(QWidget* page, bool forward, bool staticFrame);
};

// The page's controls that Tab reaches, in order.
std::vector<QWidget*> TabStops(QWidget* page);

// Tooltips from the string table on the dialog's controls (id, text id),
// when profile "Global"/"ToolTip" (default 1) is on.
void SetTooltips(QWidget& dialog, std::initializer_list<std::pair<int, unsigned>> tips);
// A label meant for the "Symbol" face, in Unicode: the Latin letters that
// face draws as Greek ones become those ("l" lambda, "D" Delta, "a" alpha ...).
QString SymbolText(std::string_view latin);

class CTextControl : public QLabel {
    Q_OBJECT
public:
    explicit CTextControl(QWidget* parent = nullptr) : QLabel(parent) {}
    static CTextControl* SubclassItem(int controlId, QWidget* dialog, const QColor& text, const QColor& background);
    QColor m_TextColour, m_Background;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows string `hintId` in the dialog's prompt (0x406 with kind 3) while the
// mouse is over it, and empties it when the mouse leaves.
class CTibButton : public QPushButton {
    Q_OBJECT
public:
    explicit CTibButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    static CTibButton* SubclassItem(int controlId, int hintId, QWidget* dialog);
    int m_nHintId = 0;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class CTibBitButton : public QPushButton {
    Q_OBJECT
public:
    explicit CTibBitButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    int m_nHintId = 0;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The address a link opens: one without a scheme gets "http://"; only http
// and https addresses are opened at all.
std::optional<std::string> LinkAddress(const std::string& address);

class CHomePage : public QLabel {
    Q_OBJECT
public:
    explicit CHomePage(const QString& address, QWidget* parent = nullptr);
    void MoveTo(int x, int y);
    // Who opens the address; the desktop unless a test sets its own.
    static void SetOpener(std::function<void(const QString&)> opener);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

class CFolderBrowse {
public:
    // False when the user cancels.
    bool BrowseForFolder(QWidget* owner, const std::string& title, std::string& path);
    // A test may stand in for the folder dialog.
    static void SetChooser(std::function<std::optional<std::string>(QWidget*, const std::string&)> chooser);
};

}  // namespace kestrel::ui
