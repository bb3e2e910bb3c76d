/*
 * Binds value items to combo boxes and buttons, fills and paints the lists, and lets a combo trade
 * places with a second widget. SubclassItem sets this up: the mode decides whether the combo
 * stands alone, shares its place with a partner edit, or hides behind a display edit until it gets
 * the focus. The hidden flags of the two widgets are the state that the text, focus and read-only
 * calls go by, so a swap has to change both. Focus changes arrive through the application's signal
 * and drive the display swap, the hint, the width measurement and the messages to the dialog.
 */
#include "ui/controls/MyComboBox.h"

#include "foundation/tables/ListModel.h"

#include "foundation/strings/StringTable.h"
#include "foundation/values/Werte.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTMessages.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

namespace kestrel::ui {

void InsCombo(QComboBox* combo, const CListModel& list) {
    if (!combo) return;
    combo->clear();
    // Qt selects row 0 by itself when the first row enters an empty combo, so the list's own
    // selection has to be set after the loop, when its row exists.
    for (int i = 0; i < list.GetCount(); ++i)
        combo->addItem(QString::fromStdString(list.GetLBText(i)), QVariant::fromValue<qlonglong>(list.GetItemData(i)));
    combo->setCurrentIndex(list.GetCurSel());
}

// One counter serves the combos of all dialogs: the first partner gets 65534, the second 65533.
int NextPartnerId() {
    static int next = 65534;
    return next--;
}

ComboRow ComboRowOf(const QString& text) {
    // "@Gas" becomes a heading "Gas", while "Gas@" stays an ordinary row, since just the first
    // character counts.
    if (text.startsWith(QLatin1Char('@'))) return {true, text.mid(1)};
    return {false, text};
}

void CComboDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QString text = index.data(Qt::DisplayRole).toString();
    // The constructor makes the combo the delegate's parent; under another kind of parent the cast
    // gives null and the model's text is drawn.
    auto* combo = qobject_cast<CMyComboBox*>(parent());
    if (combo && combo->view()->isVisible()) {
        if (CQMTMessageTarget* target = MessageTargetOf(combo->parentWidget())) {
            if (const std::string* answer = target->OnComboDisplayText(index.row(), combo)) text = QString::fromStdString(*answer);
        }
    }
    painter->save();
    // The test runs on the text after the dialog's answer, so an answer can turn a row into a
    // heading. Headings ignore the selected state.
    if (const ComboRow row = ComboRowOf(text); row.heading) {
        painter->fillRect(option.rect, QColor(0, 255, 0));
        painter->setPen(QColor(0, 0, 255));
        painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, row.text);
    } else {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    painter->restore();
}

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent) {
    m_pControl = this;
    setItemDelegate(new CComboDelegate(this));
    // The signal reports focus changes of the whole application, so both ends are compared with
    // this combo. It also names the other widget, which the two handlers need.
    m_FocusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this && old != this) OnSetFocus(old);
        if (old == this && now != this) OnKillFocus(now);
    });
}

CMyComboBox::~CMyComboBox() { disconnect(m_FocusConnection); }

// Null means that no display edit was bound or that it has been destroyed; callers use this as
// their test for that mode.
QLineEdit* CMyComboBox::DisplayWindow() const { return m_pDisplay ? m_pDisplay->Edit() : nullptr; }

CMyComboBox* CMyComboBox::SubclassItem(CWerte& item, QWidget* dialog, int mode, bool listShown, int partnerHintId,
                                       unsigned partnerCaps, bool editablePartner) {
    auto* combo = qobject_cast<CMyComboBox*>(FindControl(dialog, item.GetID()));
    if (!combo) return nullptr;
    combo->m_nMode = mode;
    if (mode == 0) combo->m_bInputLock = true;
    combo->SetWerte(&item);
    if (combo->m_nSelectionHeight != -1) combo->setMinimumHeight(combo->m_nSelectionHeight);
    // No partner or display edit exists yet, so this reaches the combo alone; the branches below
    // copy its enabled state to the second widget.
    combo->EnableItem(combo->isEnabled());
    QWidget* host = combo->parentWidget();
    if (mode == 2 && host) {
        auto* partner = new CParsedEdit(host);  // a sibling at the combo's place; the dialog owns it
        combo->m_nPartnerId = NextPartnerId();
        SetControlId(partner, combo->m_nPartnerId);
        partner->setReadOnly(!editablePartner);
        // In a grid the partner takes the same cell and spans as the combo, so whichever is
        // visible fills the place. Without a grid layout the combo's current geometry is copied
        // once.
        if (auto* grid = qobject_cast<QGridLayout*>(host->layout())) {
            const int at = grid->indexOf(combo);
            if (at >= 0) {
                int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                grid->addWidget(partner, row, column, rowSpan, columnSpan);
            }
        } else {
            partner->setGeometry(combo->geometry());
        }
        combo->m_pSubstitute = partner;
        partner->m_pSubstitute = combo;
        // The partner has a value of its own, with the item's ids but the caller's hint and
        // capabilities. The casts keep the low 16 bits, so 65537 would arrive as 1.
        combo->m_PartnerValue.SetAttributes(item.GetID(), item.GetHelpID(), static_cast<unsigned short>(partnerHintId),
                                            static_cast<unsigned short>(partnerCaps), 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0);
        // The partner works on a member of the combo, so the combo has to stay alive as long as
        // the partner uses its value.
        partner->SetWerte(&combo->m_PartnerValue);
        partner->m_pControl = partner;
        partner->setEnabled(combo->isEnabled());
        combo->m_pPartner = partner;
        // One of the two is hidden explicitly here; ListShown, ShowEdit and ShowCombo later read
        // these flags to know which one is in use.
        if (listShown) {
            partner->hide();
        } else {
            combo->hide();
            partner->show();
        }
    } else if (mode != 0) {
        // Other modes are the control id of a line edit. If the dialog has no such edit, the combo
        // stays visible and works without a display window.
        if (auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, mode))) {
            combo->m_pDisplay = std::make_unique<CComboEdit>(edit, combo, &item);
            combo->hide();
            edit->show();
            edit->setEnabled(combo->isEnabled());
        }
    }
    combo->m_pControl = combo;
    return combo;
}

// isHidden reports the explicit hide, not whether the dialog is on screen, so the answer also
// holds before the dialog is shown.
bool CMyComboBox::ListShown() const { return m_nMode != 2 || !m_pPartner || m_pPartner->isHidden(); }

std::string CMyComboBox::GetItemText() const {
    if (isHidden()) {
        if (m_nMode == 2 && m_pPartner) return m_pPartner->text().toStdString();
        if (m_pDisplay && m_pDisplay->Edit()) return m_pDisplay->Edit()->text().toStdString();
    }
    return currentText().toStdString();
}

// A matching row is selected first, then the text goes to the partner or display edit even without
// a match. With rows "A" and "B" and the text "C", the partner shows "C" and the selection stays
// where it was.
void CMyComboBox::SetItemText(const std::string& text) {
    const QString t = QString::fromStdString(text);
    const int found = findText(t, Qt::MatchExactly);
    if (found >= 0) SetCurSel(found);
    if (m_pPartner) {
        m_pPartner->setText(t);
    } else if (QLineEdit* display = DisplayWindow()) {
        display->setText(t);
    } else if (found < 0 && isEditable()) {
        setEditText(t);
    }
}

std::string CMyComboBox::GetLBText(int index) const { return itemText(index).toStdString(); }

int CMyComboBox::AddStringId(unsigned stringId) {
    addItem(QString::fromStdString(LoadString(stringId)));
    return count() - 1;
}

void CMyComboBox::ResetContent() {
    // Makes the next arrival of the focus measure the list width again.
    m_bListRefilled = true;
    clear();
}

void CMyComboBox::SetCurSel(int index) {
    setCurrentIndex(index);
    // The display edit does not follow the combo by itself. Index -1, or one past the end, empties
    // it.
    if (QLineEdit* display = DisplayWindow()) display->setText(index >= 0 ? itemText(index) : QString());
}

// Searches the rows after start, without wrapping round, for a prefix in either case. With
// "Alpha", "Beta", "Bern" and "be", start -1 finds 1 and start 1 finds 2. A miss returns -1 and
// keeps the selection.
int CMyComboBox::SelectString(int start, const std::string& text) {
    const QString prefix = QString::fromStdString(text);
    int found = -1;
    for (int i = start + 1; i < count() && found < 0; ++i) {
        if (itemText(i).startsWith(prefix, Qt::CaseInsensitive)) found = i;
    }
    if (found >= 0) setCurrentIndex(found);
    if (QLineEdit* display = DisplayWindow()) display->setText(found >= 0 ? prefix : QString());
    return found;
}

void CMyComboBox::SetFocusItem() {
    if (isHidden()) {
        if (m_nMode == 2 && m_pPartner) {
            m_pPartner->setFocus();
            return;
        }
        if (QLineEdit* display = DisplayWindow()) {
            // The display edit does not keep the focus: its event filter shows the combo and
            // passes the focus on.
            display->setFocus();
            return;
        }
    }
    setFocus();
}

void CMyComboBox::EnableItem(bool enable) {
    if (m_nPartnerId != 0 && m_pPartner) {
        m_pPartner->setEnabled(enable);
    } else if (QLineEdit* display = DisplayWindow()) {
        display->setEnabled(enable);
    }
    // The combo gets the state even while hidden, because it can come back into view at the next
    // swap.
    setEnabled(enable);
}

void CMyComboBox::SetInputLock(bool lock) {
    m_bInputLock = lock;
    if (m_pPartner) m_pPartner->m_bInputLock = lock;
}

void CMyComboBox::ShowEdit(bool lock) {
    // The lock applies to both widgets even when the edit is already showing and nothing is
    // swapped.
    SetInputLock(lock);
    if (!isHidden() && m_pPartner) {
        m_pPartner->show();
        hide();
    }
}

void CMyComboBox::ShowCombo(bool lock) {
    SetInputLock(lock);
    if (m_pPartner && !m_pPartner->isHidden()) {
        show();
        m_pPartner->hide();
    }
}

int CMyComboBox::SetReadOnly(bool readOnly) {
    // Returns 0 without effect while the list is showing; otherwise the partner's own result is
    // passed on.
    if (ListShown() || !m_pPartner) return 0;
    return m_pPartner->SetReadOnly(readOnly);
}

void CMyComboBox::MeasureDropDown() {
    const QFontMetrics metrics(font());
    CQMTMessageTarget* target = MessageTargetOf(parentWidget());
    int widest = 0;
    for (int i = 0; i < count(); ++i) {
        QString text = QString::fromStdString(GetLBText(i));
        if (target) {
            // The same question as in paint, so the width fits the text that is drawn and not just
            // the stored text.
            if (const std::string* answer = target->OnComboDisplayText(i, this)) text = QString::fromStdString(*answer);
        }
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // With a widest text of 120, a frame of 2 and a scroll bar of 16 this gives 120 + 4 + 16 =
    // 140.
    m_nDropDownWidth = widest + 2 * edge + scroll;
    view()->setMinimumWidth(m_nDropDownWidth);
}

void CMyComboBox::OnSetFocus(QWidget* previous) {
    if (!CParsedEdit::FocusTakenBack()) ShowHint(parentWidget());
    if (QLineEdit* display = DisplayWindow()) {
        display->hide();
        show();
    }
    const bool sameOwner = previous && previous->window() == window() && ControlId(previous) != 2;
    // A zero answer switches the message off for later arrivals too, since the flag is tested
    // before the dialog is asked.
    if (sameOwner && m_bNotifyArrive) {
        if (CQMTMessageTarget* target = MessageTargetOf(parentWidget())) m_bNotifyArrive = target->OnFocusFromSibling(previous) != 0;
    }
    // An empty list keeps the flag set and is measured at a later arrival, once it has rows.
    if (m_bListRefilled && count() > 0) {
        m_bListRefilled = false;
        MeasureDropDown();
    }
}

void CMyComboBox::OnKillFocus(QWidget* next) {
    if (QLineEdit* display = DisplayWindow()) {
        // The selection may have changed while the combo was open to input, so the text is copied
        // before the edit takes its place again.
        display->setText(currentText());
        hide();
        display->show();
    }
    const bool sameOwner = next && next->window() == window() && ControlId(next) != 2;
    if (sameOwner && m_bNotifyLeave && m_pWerte) {
        if (CQMTMessageTarget* target = MessageTargetOf(parentWidget())) {
            m_bNotifyLeave = target->OnFocusToSibling(m_pWerte->GetID(), next) != 0;
        }
    }
}

void CMyComboBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift) SetShiftHeld(true);
    if (event->key() == Qt::Key_Delete && m_bClearable) {
        SetCurSel(-1);
        // Emitted from the event loop, after this key event is finished; with the combo as context
        // the call is dropped if the combo is destroyed first.
        QTimer::singleShot(0, this, [this] { emit selectionChanged(-1); });
    }
    QComboBox::keyPressEvent(event);
}

void CMyComboBox::keyReleaseEvent(QKeyEvent* event) {
    OnFunctionKey(event->key());
    QComboBox::keyReleaseEvent(event);
}

void CMyComboBox::contextMenuEvent(QContextMenuEvent*) {
    // The menu needs one of the six low capability bits: 0x41 opens it, 0x40 does not.
    if (m_pWerte && (m_pWerte->GetCapabilities() & 0x3F) != 0) ShowContextMenu(std::nullopt);
}

// Edit and combo are held by guarded pointers and may be destroyed in either order; the item is a
// plain pointer.
CComboEdit::CComboEdit(QLineEdit* edit, QWidget* focusTarget, CWerte* item)
    : m_pEdit(edit), m_pTarget(focusTarget), m_pWerte(item) {
    if (edit) edit->installEventFilter(this);
}

int CComboEdit::HelpId() const { return m_pWerte ? m_pWerte->GetHelpID() : 0; }

// Swaps the edit for the combo as soon as it gets the focus. The combo must be shown before
// setFocus, as a hidden widget cannot take the focus, and returning true keeps the event from the
// edit.
bool CComboEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pEdit && event->type() == QEvent::FocusIn && m_pTarget) {
        m_pEdit->hide();
        m_pTarget->show();
        m_pTarget->setFocus();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QAbstractButton* CMyButton::Button() const { return qobject_cast<QAbstractButton*>(m_pControl.data()); }

// Binds an existing button through an event filter, so the button needs no class of its own. False
// leaves this object unbound.
bool CMyButton::SubclassItem(int controlId, CWerte& item, QWidget* dialog) {
    auto* button = qobject_cast<QAbstractButton*>(FindControl(dialog, controlId));
    if (!button) return false;
    SetWerte(&item);
    m_pControl = button;
    button->installEventFilter(this);
    return true;
}

bool CMyButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_pControl) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Shift) SetShiftHeld(true);
            break;
        case QEvent::KeyRelease: OnFunctionKey(static_cast<QKeyEvent*>(event)->key()); break;
        case QEvent::FocusIn:
            // Passed on the way back to an edit that refused its leave: the warning stays.
            if (!CParsedEdit::FocusTakenBack()) ShowHint(m_pControl->parentWidget());
            break;
        case QEvent::FocusOut:
            if (m_bNotifyLeave && m_pWerte) {
                if (CQMTMessageTarget* target = MessageTargetOf(m_pControl->parentWidget())) {
                    // The event does not name the next widget, so the application is asked; the
                    // result can be null. As with the combo, a zero answer ends these messages.
                    m_bNotifyLeave = target->OnItemLeft(m_pWerte->GetID(), QApplication::focusWidget()) != 0;
                }
            }
            break;
        case QEvent::ContextMenu:
            if (m_pWerte && (m_pWerte->GetCapabilities() & 0x3F) != 0) ShowContextMenu(std::nullopt);
            // Consumed even when no menu opens, while the other events go on to the button.
            return true;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kestrel::ui
