/*
 * Filters typing, checks the text when the focus leaves, and steps values for an edit bound to a
 * value item. A key press is filtered first and then marks both the edit and the item as changed;
 * leaving a modified edit checks the format, writes the text to the item, checks the range and
 * reports the result to the dialog. A refused leave brings the focus back through a timer, and a
 * marker shared by all these edits keeps the fields passed on the way quiet. The modified flag
 * decides whether leaving checks anything, so each programmatic setText has to be followed by the
 * flag state that is wanted.
 */
#include "ui/controls/ParsedEdit.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/Werte.h"
#include "ui/controls/QMTMessages.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimer>

namespace kestrel::ui {

namespace {

// Windows' virtual-key codes of the navigation keys 0x20…0x2F.
int NavigationKey(int qtKey) {
    // Zero means that the key is not reported. Space gets this far only with Ctrl or Alt held,
    // because a plain space is handled as a character before.
    switch (qtKey) {
        case Qt::Key_Space: return 0x20;
        case Qt::Key_PageUp: return 0x21;
        case Qt::Key_PageDown: return 0x22;
        case Qt::Key_End: return 0x23;
        case Qt::Key_Home: return 0x24;
        case Qt::Key_Left: return 0x25;
        case Qt::Key_Up: return 0x26;
        case Qt::Key_Right: return 0x27;
        case Qt::Key_Down: return 0x28;
        case Qt::Key_Select: return 0x29;
        case Qt::Key_Print: return 0x2A;
        case Qt::Key_Execute: return 0x2B;
        case Qt::Key_Insert: return 0x2D;
        case Qt::Key_Delete: return 0x2E;
        case Qt::Key_Help: return 0x2F;
        default: return 0;
    }
}

// The edit that is taking the focus back after a refused leave. The focus
// passes through the next field on its way back, which must not show its hint
// over the warning.
QPointer<QWidget>& TakingBack() {
    // One marker for the whole application; the guarded pointer turns null by itself if the edit
    // is destroyed before the focus is back.
    static QPointer<QWidget> edit;
    return edit;
}

bool IsOwnWindow(const QWidget* self, const QWidget* other) {
    return other && self->window() == other->window();
}

}  // namespace

CParsedEdit::CParsedEdit(QWidget* parent) : QLineEdit(parent) { m_pControl = this; }

CParsedEdit* CParsedEdit::SubclassItem(CWerte& item, QWidget* dialog) {
    auto* edit = qobject_cast<CParsedEdit*>(FindControl(dialog, item.GetID()));
    if (!edit) return nullptr;
    edit->SetWerte(&item);
    // What was in the field before binding does not count as user input, so leaving it untouched
    // triggers no check.
    edit->setModified(false);
    edit->m_pControl = edit;
    return edit;
}

QWidget* CParsedEdit::ParentDialog() const { return parentWidget(); }
CQMTMessageTarget* CParsedEdit::Target() const { return MessageTargetOf(parentWidget()); }

void CParsedEdit::EnableItem(bool enable) { setEnabled(enable); }

int CParsedEdit::SetReadOnly(bool readOnly) {
    if (readOnly) {
        // A second call must stop here: the tab focus is already gone, so the next line would
        // record false and the tab stop would not come back later.
        if (isReadOnly()) return 1;
        m_bTabStopRemoved = (focusPolicy() & Qt::TabFocus) != 0;
        if (m_bTabStopRemoved) setFocusPolicy(Qt::ClickFocus);
        setReadOnly(true);
        return 1;
    }
    if (m_bTabStopRemoved) setFocusPolicy(Qt::StrongFocus);
    m_bTabStopRemoved = false;
    setReadOnly(false);
    return 1;
}

bool CParsedEdit::ValidateText() {
    // 0xFFFF stands for an edit without an item, here and in the key filter.
    const unsigned kind = m_pWerte ? m_pWerte->GetValueKind() : 0xFFFF;
    if (ValidateNumberText(kind, text().toStdString(), DecimalSeparatorChar())) return true;
    MessageBeep();  // the stop sound; no message
    return false;
}

std::string CParsedEdit::GetCheckText() {
    if (!m_pWerte) return {};
    // The text is stored before the check, so the item holds it even when a message comes back.
    m_pWerte->SetText(text().toStdString());
    std::string message = m_pWerte->Check(nullptr, nullptr);
    // Counts as the warning already given, so the next leave of a modified field accepts the value
    // without a second one.
    if (!message.empty()) m_bErrorShown = true;
    return message;
}

int CParsedEdit::IsProgramValue() const { return m_pWerte && m_pWerte->GetState() != 0 ? 4711 : 0; }

void CParsedEdit::SignalBadInput() { MessageBeep(); }

int CParsedEdit::HelpId() const {
    const int id = CDlgItem::HelpId();
    return id != 0 ? id : 0;
}

void CParsedEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Shift) SetShiftHeld(true);
    // Alt+Backspace: the previous entry of the item's history.
    if (key == Qt::Key_Backspace && (event->modifiers() & Qt::AltModifier)) {
        if (m_pWerte && m_pWerte->CanUndo()) {
            if (auto previous = m_pWerte->Undo()) {
                // setText clears the modified flag, so it has to be set again for the restored
                // entry to be checked on leaving.
                setText(QString::fromStdString(*previous));
                setModified(true);
            }
        } else {
            MessageBeep();
        }
        return;
    }
    const QString typed = event->text();
    // Backspace is filtered like a character, since it changes the text too. Combinations with
    // Ctrl or Alt skip the filter and are left to the handling below.
    const bool character = !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == QChar('\b')) &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (character) {
        // Decoded as a full code point, so a character made of two UTF-16 units is tested as one.
        const char32_t ch = typed.toUcs4().value(0);
        const unsigned kind = m_pWerte ? m_pWerte->GetValueKind() : 0xFFFF;
        if (!AcceptsCharacter(kind, ch, DecimalSeparatorChar())) {
            SignalBadInput();
            return;
        }
        if (m_pWerte) m_pWerte->SetDirty(true);
        QLineEdit::keyPressEvent(event);
        setModified(true);
        // Sent after the base class has inserted the character, so the dialog finds the new text
        // in the edit.
        if (auto* target = Target()) target->OnCharAccepted(static_cast<int>(ch), m_pWerte);
        return;
    }
    // Inside a combo box Up and Down belong to the list, so they do not move between fields there.
    const bool inCombo = parentWidget() && parentWidget()->inherits("QComboBox");
    if (EnterMovesOnOption() && !inCombo) {
        if (key == Qt::Key_Up) {
            focusPreviousChild();
            return;
        }
        if (key == Qt::Key_Down) {
            focusNextChild();
            return;
        }
    }
    if (const int vk = NavigationKey(key); vk != 0 && m_bNotifyKeys) {
        // A zero answer stops further reports, but the key still reaches the line edit below.
        if (auto* target = Target()) m_bNotifyKeys = target->OnNavigationKey(vk, m_pWerte) != 0;
    }
    QLineEdit::keyPressEvent(event);
}

void CParsedEdit::keyReleaseEvent(QKeyEvent* event) {
    OnFunctionKey(event->key());
    QLineEdit::keyReleaseEvent(event);
}

void CParsedEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // This field is just being passed while another edit takes the focus back, so it neither
    // selects its text nor shows its hint.
    if (TakingBack() && TakingBack() != this) return;
    selectAll();
    if (m_bResetModified) {
        setModified(false);
        m_bResetModified = false;
    }
    ShowHint(ParentDialog());
    // From here on the dirty mark tells whether something was typed since this arrival.
    if (m_pWerte) m_pWerte->SetDirty(false);
}

void CParsedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    update();
    // A passed field must not run its own leave check, or it could start a second fight for the
    // focus.
    if (TakingBack() && TakingBack() != this) return;
    // The widget that gets the focus is already the application's focus widget.
    OnKillFocus(QApplication::focusWidget());
}

bool CParsedEdit::FocusTakenBack() { return TakingBack() != nullptr; }

void CParsedEdit::TakeFocusBack() {
    QPointer<CParsedEdit> self(this);
    TakingBack() = this;
    // The refusal happens inside a focus change that is still under way, so the focus is moved
    // from the event loop afterwards. The marker is cleared after setFocus, because the focus
    // events that call sends have to see it.
    QTimer::singleShot(0, this, [self] {
        if (self) self->setFocus(Qt::OtherFocusReason);
        TakingBack() = nullptr;
    });
}

void CParsedEdit::OnKillFocus(QWidget* next) {
    // Nothing is checked without an item, when the edit's control id differs from the item's, or
    // when no widget of the application receives the focus.
    if (!m_pWerte || m_pWerte->GetID() == 0 || ControlId(this) != m_pWerte->GetID() || !next) return;
    CQMTMessageTarget* target = Target();
    const bool otherOwner = !IsOwnWindow(this, next);
    // Leaving for another window, for control 2, or with the dialog's consent skips the checks and
    // forgets an earlier warning.
    if (otherOwner || ControlId(next) == 2 || (target && target->OnMayLeaveUnchecked(next) != 0)) {
        m_bErrorShown = false;
        return;
    }
    if (isModified()) {
        if (!ValidateText()) {
            // A format error has no second chance: the focus comes back on each attempt until the
            // text is valid.
            TakeFocusBack();
        } else {
            // Keeps the modified flag alive when the focus returns after a range warning. If it
            // were cleared, the second leave would skip this block, the warning mark would stay
            // set and the value would not be reported.
            m_bResetModified = false;
            // Static, because the dialog receives the string's address and it must still exist
            // after this function returns.
            static std::string message;
            message = LoadString(40);
            if (target) target->OnShowPrompt(Msg::kPromptHint, &message);
            m_pWerte->SetText(text().toStdString());
            // Equal limits, such as 0 and 0, with no check flag mean that there is no range to
            // test.
            const bool noRange = m_pWerte->GetMin() == m_pWerte->GetMax() && m_pWerte->GetCheckFlag() == 0;
            if (noRange) {
                m_bErrorShown = false;
            } else if (m_bErrorShown) {
                // A range warning is given once: leaving again keeps the value.
                m_bErrorShown = false;
            } else {
                // If Check objects to 12, the first leave warns and returns the focus; leaving
                // again finds the mark set, clears it and reports 12 as committed.
                message = m_pWerte->Check(nullptr, nullptr);
                if (!message.empty()) {
                    m_bErrorShown = true;
                    if (target) target->OnShowPrompt(Msg::kPromptWarning, &message);
                    TakeFocusBack();
                }
            }
            // Held back while a warning is open, so the dialog hears of the value after it has
            // been accepted.
            if (m_bNotifyCommit && !m_bErrorShown && target) {
                m_bNotifyCommit = target->OnItemEdited(m_pWerte->GetID(), m_pWerte) != 0;
            }
        }
    }
    if (m_bNotifyLeave && !m_bErrorShown && target) {
        m_bNotifyLeave = target->OnItemLeft(m_pWerte->GetID(), next) != 0;
    }
}

void CParsedEdit::SpinStep(int code) {
    if (code != 0 && code != 1) return;
    // Focus first, so that the field left behind runs its leave check before this value changes.
    setFocus(Qt::OtherFocusReason);
    CQMTMessageTarget* target = Target();
    bool stepped = false;
    // A nonzero answer means that the dialog has set the item itself, and its text is fetched.
    // Otherwise the displayed text is stepped within the item's limits, with 0 for both when there
    // is no item.
    if (target && m_pWerte && target->OnSpinQuery(code, m_pWerte) != 0) {
        setText(QString::fromStdString(m_pWerte->GetText(false)));
        stepped = true;
    } else {
        const auto next = SpinStepText(text().toStdString(), code, m_pWerte ? m_pWerte->GetMin() : 0,
                                       m_pWerte ? m_pWerte->GetMax() : 0);
        // No result means that the step is not possible; the text stays as it was.
        if (!next) {
            SignalBadInput();
            selectAll();
            return;
        }
        setText(QString::fromStdString(*next));
        setModified(true);
        stepped = true;
    }
    if (stepped && target && m_pWerte) {
        // A step is reported like typing followed by a commit, with 0 in place of a character.
        target->OnCharAccepted(0, m_pWerte);
        target->OnItemEdited(m_pWerte->GetID(), m_pWerte);
    }
    selectAll();
}

void CParsedEdit::OnInputCommand() {
    if (DoItemCommand(ItemBit::kFreeInput, ParentDialog()) != 0) {
        setModified(true);
        selectAll();
        // The hint is refreshed only while the field is visible.
        if (isVisible()) ShowHint(ParentDialog());
    }
}

void CParsedEdit::OnItemCommand(int command) {
    switch (command) {
        case ItemCmd::kProposal:
            // A proposal counts as unmodified, so leaving does not check it; a unit or choice
            // marks the field modified and goes through the checks.
            if (DoItemCommand(ItemBit::kProposal, ParentDialog()) != 0) setModified(false);
            break;
        case ItemCmd::kUnit:
            if (DoItemCommand(ItemBit::kUnit, ParentDialog()) != 0) setModified(true);
            break;
        case ItemCmd::kChoice:
            if (DoItemCommand(ItemBit::kChoice, ParentDialog()) != 0) setModified(true);
            break;
        case ItemCmd::kFreeInput: OnInputCommand(); break;
        case ItemCmd::kUndoHistory: DoItemCommand(ItemBit::kUndoHistory, ParentDialog()); break;
        case ItemCmd::kEditUndo: undo(); break;
        case ItemCmd::kCut: cut(); break;
        case ItemCmd::kCopy: copy(); break;
        case ItemCmd::kPaste: paste(); break;
        case ItemCmd::kClear: del(); break;
        case ItemCmd::kSelectAll: selectAll(); break;
        default: CDlgItem::OnItemCommand(command); break;
    }
}

void CParsedEdit::contextMenuEvent(QContextMenuEvent*) {
    if (!m_pWerte || (m_pWerte->GetCapabilities() & 0x3F) == 0) return;
    // Unlike the combo and the button, an edit also passes its undo, selection and text state for
    // the menu.
    ShowContextMenu(EditMenuState{isUndoAvailable(), hasSelectedText(), !text().isEmpty()});
}

}  // namespace kestrel::ui
