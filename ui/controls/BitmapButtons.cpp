/*
 * Draws buttons from pictures chosen by caption and state, and keeps a group of them in step with
 * one int owned by the page. Mouse and keys lead to Press, which sets the button's state, lets the
 * group release the others and write the shared int, and only then posts 0x415 to the parent.
 * Select takes the same path but suppresses the message. The group holds the int by plain pointer,
 * so the page must keep it alive, while the buttons are held by QPointer and may vanish earlier.
 * The flat button stands apart: it has no group and only tracks the mouse and the previous focus.
 */
#include "ui/controls/BitmapButtons.h"

#include "ui/controls/Pictures.h"
#include "ui/controls/QMTMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace kestrel::ui {

// The order of the tests is the priority: down, then focused or hovered, then disabled. A state
// whose picture does not exist falls through to the next test, so a pressed, focused button
// without a "D" picture shows "F". "U" is returned unchecked, and the callers must cope with a
// null pixmap.
QString ButtonPictureName(const QString& caption, bool enabled, bool down, bool focusedOrHover) {
    const auto pick = [&](const char* suffix) { return caption + QLatin1String(suffix); };
    if (down && HasPicture(pick("D"))) return pick("D");
    if (focusedOrHover && HasPicture(pick("F"))) return pick("F");
    if (!enabled && HasPicture(pick("X"))) return pick("X");
    return pick("U");
}

// Relies on the order of the parent's children: the label has to come directly after its button.
// Any other widget in between gives null, and callers then leave the label alone.
QWidget* LabelOf(QWidget* button) {
    QWidget* parent = button ? button->parentWidget() : nullptr;
    if (!parent) return nullptr;
    const auto siblings = parent->children();
    const auto at = siblings.indexOf(button);
    if (at < 0 || at + 1 >= siblings.size()) return nullptr;
    return qobject_cast<QLabel*>(siblings[at + 1]);
}

CQMTBitmapButton::CQMTBitmapButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    m_FocusTimer.setInterval(500);
    // Blinks the focus frame. The timer runs only between focusInEvent and focusOutEvent.
    QObject::connect(&m_FocusTimer, &QTimer::timeout, this, [this] {
        m_bFrameOn = !m_bFrameOn;
        update();
    });
}

QSize CQMTBitmapButton::sizeHint() const {
    const QPixmap p = LoadPicture(text() + QStringLiteral("U"));
    return p.isNull() ? QSize(40, 32) : p.size();
}

// Changes the look only: neither the shared int nor the parent hears of it. The base class's down
// state is kept equal to m_bPressed.
void CQMTBitmapButton::SetPressed(bool pressed) {
    m_bPressed = pressed;
    setDown(pressed);
    update();
}

void CQMTBitmapButton::Press() {
    // A toggle inverts, while any other button can only go down here; it comes up again when the
    // group presses another one.
    SetPressed(m_bToggle ? !m_bPressed : true);
    // The group goes first, so the shared int already holds the new value when the parent handles
    // the message.
    if (m_pGroup) m_pGroup->OnButtonPressed(this);
    // The flag is good for one press and clears itself, so it must be set anew before each silent
    // Press.
    if (m_bSuppressNotify) {
        m_bSuppressNotify = false;
        return;
    }
    if (CQMTMessageTarget* target = MessageTargetOf(parentWidget())) {
        // The button may be destroyed before the message is handled; the QPointer is then null,
        // while the copied index stays usable.
        QPointer<CQMTBitmapButton> self(this);
        const int index = m_nIndex;
        target->Post([self, index](CQMTMessageTarget& t) { t.OnBitmapButton(index, self); });
    }
}

void CQMTBitmapButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap picture = LoadPicture(ButtonPictureName(text(), isEnabled(), m_bPressed, hasFocus()), size());
    if (!picture.isNull()) painter.drawPixmap(0, 0, picture);
    if (hasFocus() && m_bFrameOn) {
        QPen pen(Qt::black, m_bToggle ? 2 : 1, m_bToggle ? Qt::SolidLine : Qt::DotLine);
        painter.setPen(pen);
        // Leaves one pixel free on each side: on a button 40 wide, the thin frame runs from column
        // 1 to column 38.
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void CQMTBitmapButton::mousePressEvent(QMouseEvent*) {
    // The press alone acts; the parent learns of it only through 0x415.
    Press();
    setFocus(Qt::MouseFocusReason);
}

// Left empty on purpose of state: the base class would end the down state on release and emit
// clicked, but a picture button stays down after the mouse lets go.
void CQMTBitmapButton::mouseReleaseEvent(QMouseEvent*) {}

void CQMTBitmapButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_bToggle && key == Qt::Key_Space) {
        // Further key presses before a release do nothing, so they cannot flip the toggle back.
        if (!m_bSpaceDown) Press();
        m_bSpaceDown = true;
        return;
    }
    if (!m_bToggle && m_pGroup) {
        const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
        const bool backward = key == Qt::Key_Left || key == Qt::Key_Up;
        // At the end of the row MoveSelection returns false and the key goes on to the base class.
        if ((forward || backward) && m_pGroup->MoveSelection(this, forward)) return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CQMTBitmapButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        m_bSpaceDown = false;
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void CQMTBitmapButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    m_bFrameOn = true;
    m_FocusTimer.start();
}

void CQMTBitmapButton::focusOutEvent(QFocusEvent* event) {
    m_FocusTimer.stop();
    m_bFrameOn = false;
    QAbstractButton::focusOutEvent(event);
    // The base class drops the down state when focus leaves, so it is restored from m_bPressed.
    setDown(m_bPressed);
}

// The index is the size before the append, hence the position in m_Buttons. Entries are not
// removed, so indices stay valid even when a button is destroyed and its slot turns null.
void CQMTBitmapButtonGroup::Join(CQMTBitmapButton* button, bool toggle) {
    button->m_pGroup = this;
    button->m_nIndex = Size();
    button->m_bToggle = toggle;
    m_Buttons.emplace_back(button);
}

CQMTBitmapButton* CQMTBitmapButtonGroup::Button(int index) const {
    return index >= 0 && index < Size() ? m_Buttons[static_cast<std::size_t>(index)].data() : nullptr;
}

bool CQMTBitmapButtonGroup::AddButton(QWidget* dialog, int controlId, bool toggle, int* shared) {
    auto* button = qobject_cast<CQMTBitmapButton*>(FindControl(dialog, controlId));
    if (!button) return false;
    Join(button, toggle);
    // The first non-null int given serves the whole group; later ones are used only for the
    // initial state of their own button.
    if (!m_pShared) m_pShared = shared;
    if (toggle) {
        if (shared) {
            // For a toggle, a negative value means disabled, 0 up and anything else pressed. This
            // is set without Press, so nothing is posted while the page is being built.
            const bool disabled = *shared < 0;
            button->setEnabled(!disabled);
            if (QWidget* label = LabelOf(button)) label->setEnabled(!disabled);
            if (!disabled) button->SetPressed(*shared != 0);
        }
        return true;
    }
    // One button that accepts Tab makes the group a radio group, whose tab stop Select then
    // manages.
    if (button->focusPolicy() & Qt::TabFocus) m_bRadio = true;
    // With a shared value of 2, the first two buttons join untouched and the third is selected as
    // it joins.
    if (shared && *shared == button->Index()) Select(button->Index(), false);
    return true;
}

int CQMTBitmapButtonGroup::CreateButton(QWidget* parent, const QRect& rect) {
    // The counter is shared by all groups, so every created button gets its own id from 5000
    // upward.
    static int nextId = 5000;
    auto* button = new CQMTBitmapButton(parent);  // the parent owns it
    SetControlId(button, nextId++);
    button->setGeometry(rect);
    button->show();
    Join(button, false);
    return button->Index();
}

// Only the up name is used: "PfeilU" gives the caption "Pfeil", from which the names of all four
// pictures are built.
bool CQMTBitmapButtonGroup::LoadButtonBitmaps(QWidget* parent, const QRect& rect, const QString& up, const QString&,
                                              const QString&, const QString&) {
    if (!parent) return false;
    const int index = CreateButton(parent, rect);
    // The four pictures follow the naming rule of the up picture's base.
    Button(index)->setText(up.endsWith(QLatin1Char('U')) ? up.left(up.size() - 1) : up);
    return true;
}

int CQMTBitmapButtonGroup::GetPressedIndex() const {
    for (int i = 0; i < Size(); ++i) {
        if (Button(i) && Button(i)->Pressed()) return i;
    }
    return -1;
}

bool CQMTBitmapButtonGroup::Contains(const QWidget* w) const {
    for (const auto& b : m_Buttons) {
        if (b == w) return true;
    }
    return false;
}

// Goes through Press, so the others are released and the shared int is written, but the parent is
// not told. Callers that want the message post it themselves, as MoveSelection does. On a toggle
// this inverts the state rather than setting it.
int CQMTBitmapButtonGroup::Select(int index, bool setFocus) {
    CQMTBitmapButton* button = Button(index);
    if (!button) return -1;
    button->m_bSuppressNotify = true;
    button->Press();
    if (m_bRadio) {
        for (const auto& b : m_Buttons) {
            // Leaves the selected button as the only one Tab can reach; the others still take
            // focus by click.
            if (b) b->setFocusPolicy(b == button ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
    if (setFocus) button->setFocus(Qt::TabFocusReason);
    return index;
}

// Runs after the pressed button has its new state. The int is cleared first, so a toggle that was
// just released leaves 0; a pressed toggle writes 1, any other button its index.
void CQMTBitmapButtonGroup::OnButtonPressed(CQMTBitmapButton* pressed) {
    if (m_pShared) *m_pShared = 0;
    for (const auto& b : m_Buttons) {
        if (b && b != pressed) b->SetPressed(false);
    }
    if (m_pShared && pressed->Pressed()) *m_pShared = pressed->IsToggle() ? 1 : pressed->Index();
}

bool CQMTBitmapButtonGroup::MoveSelection(CQMTBitmapButton* from, bool forward) {
    (void)from;
    // The search starts at the pressed button, not at the focused one, skips disabled buttons and
    // does not wrap. With 1 pressed and 2 disabled, forward selects 3. With none pressed the start
    // is -1, so forward begins at 0 and backward finds nothing.
    const int start = GetPressedIndex();
    int found = -1;
    if (forward) {
        for (int i = start + 1; i < Size() && found < 0; ++i) {
            if (Button(i) && Button(i)->isEnabled()) found = i;
        }
    } else {
        for (int i = start - 1; i >= 0 && found < 0; --i) {
            if (Button(i) && Button(i)->isEnabled()) found = i;
        }
    }
    if (found < 0) return false;
    Select(found, true);
    CQMTBitmapButton* button = Button(found);
    if (CQMTMessageTarget* target = MessageTargetOf(button->parentWidget())) {
        QPointer<CQMTBitmapButton> self(button);
        target->Post([self, found](CQMTMessageTarget& t) { t.OnBitmapButton(found, self); });
    }
    return true;
}

void CQMTBitmapButtonGroup::RefreshToggle() {
    CQMTBitmapButton* button = Button(0);
    if (!button || !button->IsToggle() || !m_pShared) return;
    QWidget* label = LabelOf(button);
    // Press is avoided here because it would overwrite the negative value that marks the toggle as
    // disabled.
    if (*m_pShared < 0) {
        *m_pShared = -1;
        button->SetPressed(false);
        button->setEnabled(false);
        if (label) label->setEnabled(false);
        return;
    }
    if (label) label->setEnabled(true);
    button->setEnabled(true);
    // Through Press, so the shared value and the parent follow: a toggle
    // inverts, so start from the opposite state.
    button->SetPressed(*m_pShared == 0);
    // With a shared value of 1 the button is first set up, then Press turns it down, writes 1
    // again and posts the message.
    button->Press();
}

bool CQMTBitmapButtonGroup::ShowButton(int index, bool show) {
    CQMTBitmapButton* button = Button(index);
    if (!button) return false;
    // isHidden looks at the button's own flag, so a button on a page not yet shown still counts as
    // visible.
    const bool was = !button->isHidden();
    button->setVisible(show);
    if (QWidget* label = LabelOf(button)) label->setVisible(show);
    return was;
}

bool CQMTBitmapButtonGroup::EnableButton(int index, bool enable) {
    CQMTBitmapButton* button = Button(index);
    if (!button) return false;
    // Disabling also releases the button. A toggle's int becomes 0, not -1, so a later
    // RefreshToggle enables it again.
    if (!enable) {
        button->SetPressed(false);
        if (button->IsToggle() && m_pShared) *m_pShared = 0;
    }
    button->setEnabled(enable);
    if (QWidget* label = LabelOf(button)) label->setEnabled(enable);
    return true;
}

CQMTFlatButton::CQMTFlatButton(QWidget* parent) : QAbstractButton(parent) { setMouseTracking(true); }

QSize CQMTFlatButton::sizeHint() const {
    const QPixmap p = LoadPicture(text() + QStringLiteral("U"));
    return p.isNull() ? QSize(40, 32) : p.size();
}

QString CQMTFlatButton::CurrentPicture() const {
    return ButtonPictureName(text(), isEnabled(), isDown(), hasFocus() || m_bHover);
}

void CQMTFlatButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPixmap picture = LoadPicture(CurrentPicture(), size());
    if (!picture.isNull()) painter.drawPixmap(0, 0, picture);
}

void CQMTFlatButton::enterEvent(QEnterEvent* event) {
    m_bHover = true;
    // Remembered on entering, before a click can move the focus; RestoreFocus later hands it back.
    // Leaving keeps it.
    m_pFocusWindow = QApplication::focusWidget();
    update();
    QAbstractButton::enterEvent(event);
}

void CQMTFlatButton::leaveEvent(QEvent* event) {
    m_bHover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CQMTFlatButton::RestoreFocus() {
    if (m_pFocusWindow) m_pFocusWindow->setFocus();
    m_pFocusWindow = nullptr;
    m_bHover = false;
    update();
}

}  // namespace kestrel::ui
