#pragma once
// Picture buttons: a group that behaves like a row of radio buttons drawn as
// pictures (or holds one toggle button) with a shared int of the page, and
// the flat picture button that lights up under the mouse. A button's pictures
// are its caption followed by "U" (up), "D" (down), "F" (focused) and "X"
// (disabled); presses reach the parent as 0x415.
#include <QAbstractButton>
#include <QPointer>
#include <QTimer>

#include <vector>

namespace kestrel::ui {

class CQMTBitmapButtonGroup;

// The picture of a button in its state, by the caption's naming rule.
QString ButtonPictureName(const QString& caption, bool enabled, bool down, bool focusedOrHover);

class CQMTBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CQMTBitmapButton(QWidget* parent = nullptr);
    // The single path of every state change.
    void Press();
    void SetPressed(bool pressed);
    bool Pressed() const noexcept { return m_bPressed; }
    int Index() const noexcept { return m_nIndex; }
    bool IsToggle() const noexcept { return m_bToggle; }

    bool m_bSuppressNotify = false;

protected:
    friend class CQMTBitmapButtonGroup;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QSize sizeHint() const override;

private:
    CQMTBitmapButtonGroup* m_pGroup = nullptr;
    int m_nIndex = -1;
    bool m_bPressed = false;
    bool m_bToggle = false;
    bool m_bSpaceDown = false;
    bool m_bFrameOn = false;
    QTimer m_FocusTimer;
};

class CQMTBitmapButtonGroup {
public:
    CQMTBitmapButtonGroup() = default;
    CQMTBitmapButtonGroup(const CQMTBitmapButtonGroup&) = delete;
    CQMTBitmapButtonGroup& operator=(const CQMTBitmapButtonGroup&) = delete;

    // Joins the dialog's picture button with that id; false when there is none.
    bool AddButton(QWidget* dialog, int controlId, bool toggle, int* shared);
    // A new button in the rectangle with the four pictures; false when it
    // cannot be made.
    bool LoadButtonBitmaps(QWidget* parent, const QRect& rect, const QString& up, const QString& down,
                           const QString& focused, const QString& disabled);
    int CreateButton(QWidget* parent, const QRect& rect);
    int GetPressedIndex() const;
    bool Contains(const QWidget* w) const;
    int Select(int index, bool setFocus);
    void RefreshToggle();
    bool ShowButton(int index, bool show);
    bool EnableButton(int index, bool enable);
    void OnButtonPressed(CQMTBitmapButton* button);
    // Arrow keys of a radio group: the next or previous enabled button.
    bool MoveSelection(CQMTBitmapButton* from, bool forward);

    CQMTBitmapButton* Button(int index) const;
    int Size() const { return static_cast<int>(m_Buttons.size()); }
    bool IsRadio() const noexcept { return m_bRadio; }

private:
    void Join(CQMTBitmapButton* button, bool toggle);
    std::vector<QPointer<CQMTBitmapButton>> m_Buttons;
    int* m_pShared = nullptr;
    bool m_bRadio = false;
};

// The label of a button: the next sibling when it is a label.
QWidget* LabelOf(QWidget* button);

class CQMTFlatButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CQMTFlatButton(QWidget* parent = nullptr);
    void RestoreFocus();
    bool Hover() const noexcept { return m_bHover; }
    // The picture it shows now.
    QString CurrentPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    QSize sizeHint() const override;

private:
    QPointer<QWidget> m_pFocusWindow;
    bool m_bHover = false;
};

}  // namespace kestrel::ui
