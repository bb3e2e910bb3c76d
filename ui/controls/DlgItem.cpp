/*
 * Routes the item commands of a bound control to the dialog around it. A menu choice or function
 * key passes through OnItemCommand, which a control may override, to DoItemCommand, which calls
 * the dialog's message target or handles help and history itself. The link to the value may be
 * null, so the methods check it or pass the null on. The Shift state and the history chooser are
 * shared by all controls of the process.
 */
#include "ui/controls/DlgItem.h"

#include "foundation/app/Prompter.h"
#include "foundation/values/Werte.h"
#include "ui/controls/QMTDialog.h"
#include "ui/controls/QMTMessages.h"
#include "ui/controls/SmallWindows.h"

#include <QLineEdit>
#include <QMenu>

namespace kestrel::ui {

namespace {
bool g_shiftHeld = false;

CDlgItem::HistoryChooser& Chooser() {
    // The default chooser runs the modal history dialog; a result other than 1 (accepted) counts
    // as no choice. SetHistoryChooser overwrites this one function for all controls.
    static CDlgItem::HistoryChooser chooser = [](CWerte& item, QWidget* parent) -> std::optional<std::string> {
        CDlgHistorie dialog(parent);
        dialog.SetWerte(&item);
        if (dialog.exec() != 1) return std::nullopt;
        return dialog.ChosenText();
    };
    return chooser;
}
}  // namespace

bool CDlgItem::ShiftHeld() noexcept { return g_shiftHeld; }
void CDlgItem::SetShiftHeld(bool held) noexcept { g_shiftHeld = held; }
void CDlgItem::SetHistoryChooser(HistoryChooser chooser) { Chooser() = std::move(chooser); }

FnKey ToFnKey(int qtKey) {
    switch (qtKey) {
        case Qt::Key_F1: return FnKey::F1;
        case Qt::Key_F2: return FnKey::F2;
        case Qt::Key_F3: return FnKey::F3;
        case Qt::Key_F4: return FnKey::F4;
        case Qt::Key_F5: return FnKey::F5;
        case Qt::Key_F6: return FnKey::F6;
        case Qt::Key_F7: return FnKey::F7;
        case Qt::Key_F8: return FnKey::F8;
        case Qt::Key_Shift: return FnKey::Shift;
        default: return FnKey::Other;
    }
}

QWidget* CDlgItem::Dialog() const { return m_pControl ? m_pControl->parentWidget() : nullptr; }

void CDlgItem::ShowSubstitute() {
    // A locked control keeps its own window, even when a substitute is present.
    if (!m_pSubstitute || m_bInputLock) return;
    m_pSubstitute->show();
    if (m_pControl) m_pControl->hide();
    // Focus comes last: hiding a control that has the focus makes Qt pass it on, which would undo
    // an earlier setFocus.
    m_pSubstitute->setFocus();
}

std::vector<MenuEntry> CDlgItem::ContextMenuEntries(const std::optional<EditMenuState>& edit) const {
    if (!m_pWerte) return {};
    return BuildItemMenu(m_pWerte->GetCapabilities(), m_pWerte->CanUndo(), edit);
}

void CDlgItem::ShowContextMenu(const std::optional<EditMenuState>& edit) {
    if (!m_pControl) return;
    m_pControl->setFocus();
    const auto entries = ContextMenuEntries(edit);
    // A control without a value has no entries, so it takes the focus but opens no menu.
    if (entries.empty()) return;
    QMenu menu(m_pControl);
    for (const auto& e : entries) {
        // Command 0 marks a separator; the other entries carry their command in the action's data,
        // where it is read after the choice.
        if (e.command == 0) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(e.text));
        action->setEnabled(e.enabled);
        action->setData(e.command);
    }
    // At the control's top-right corner, wherever the click was.
    QAction* chosen = menu.exec(m_pControl->mapToGlobal(QPoint(m_pControl->width(), 0)));
    // A menu closed without a choice returns null. The call is virtual, so a control's own
    // handling comes first.
    if (chosen) OnItemCommand(chosen->data().toInt());
}

int CDlgItem::HelpId() const { return m_pWerte ? m_pWerte->GetHelpID() : 0; }

int CDlgItem::DoItemCommand(int bit, QWidget* dialog) {
    CQMTMessageTarget* target = MessageTargetOf(dialog);
    // Without a message target nothing is called and the answer is 0.
    auto send = [&](auto call) -> int { return target ? static_cast<int>(call(*target)) : 0; };
    switch (bit) {
        case ItemBit::kProposal: return send([&](CQMTMessageTarget& t) { return t.OnItemProposal(m_pWerte); });
        case ItemBit::kPreset: return send([&](CQMTMessageTarget& t) { return t.OnItemPreset(m_pWerte); });
        case ItemBit::kUnit: return send([&](CQMTMessageTarget& t) { return t.OnItemUnit(m_pWerte); });
        case ItemBit::kHelp: ShowHelp(HelpId()); return 1;
        case ItemBit::kFreeInput:
            // With the input locked the user gets a message and the dialog is not told; the answer
            // 1 marks the command as handled.
            if (m_bInputLock) {
                MessageBox(269u);
                return 1;
            }
            // The substitute is already visible and focused when the dialog receives OnFreeInput.
            ShowSubstitute();
            return send([&](CQMTMessageTarget& t) {
                return t.OnFreeInput(m_pWerte ? m_pWerte->GetID() : 0, m_pWerte);
            });
        case ItemBit::kChoice:
            // The list is posted, so the answer tells whether there was a target, not what was
            // chosen.
            if (target) target->PostChoiceList(m_pWerte);
            return target ? 1 : 0;
        case ItemBit::kUndoHistory:
            if (m_pWerte) {
                // A cancelled choice gives no text and leaves the control as it was; the answer is
                // 1 either way.
                if (auto text = Chooser()(*m_pWerte, m_pControl)) PutHistoryText(*text);
            }
            return 1;
        default: return 1;
    }
}

void CDlgItem::PutHistoryText(const std::string& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(m_pControl.data())) {
        // Taken like typed text: committed when the field is left.
        edit->setText(QString::fromStdString(text));
        // Must follow setText, which clears the modified flag in Qt; without the flag the text
        // would not look typed.
        edit->setModified(true);
        return;
    }
    if (!m_pWerte) return;
    // A list or a button: the value takes the text, its control shows it, and
    // the owner hears of the change at once.
    m_pWerte->SetText(text);
    if (auto* dialog = dynamic_cast<CQMTDialog*>(MessageTargetOf(Dialog()))) {
        // The control is refreshed before the owner is told, so OnItemEdited already finds the new
        // text on display.
        dialog->ShowItem(*m_pWerte);
        dialog->OnItemEdited(m_pWerte->GetID(), m_pWerte);
    }
}

void CDlgItem::OnFunctionKey(int qtKey) {
    if (!m_pWerte) {
        // A Shift release must count even without a value: the flag is shared, and left set it
        // would alter the next function key in another control.
        if (qtKey == Qt::Key_Shift) SetShiftHeld(false);
        return;
    }
    const FnKeyAction action = FunctionKeyAction(ToFnKey(qtKey), ShiftHeld(), m_pWerte->GetCapabilities(),
                                                 m_bInputLock, m_pWerte->CanUndo());
    switch (action.kind) {
        case FnKeyAction::ClearShift: SetShiftHeld(false); break;
        case FnKeyAction::Help: ShowHelp(HelpId()); break;
        case FnKeyAction::Command: OnItemCommand(action.command); break;
        // Goes straight to DoItemCommand, since OnItemCommand has no case for the history.
        case FnKeyAction::UndoHistory: DoItemCommand(ItemBit::kUndoHistory, Dialog()); break;
        case FnKeyAction::NextError:
            if (auto* target = MessageTargetOf(Dialog())) target->OnNextError(m_pWerte->GetID(), m_pWerte);
            break;
        case FnKeyAction::None: break;
    }
}

void CDlgItem::ShowHint(QWidget* dialog) {
    // While an error is shown, the hint must not replace it in the prompt.
    if (m_bErrorShown || !m_pWerte) return;
    // One text for all controls, as the prompt keeps a pointer to it.
    static std::string hint;
    // Each call overwrites the shared text, so a pointer kept from an earlier hint shows the
    // newest one.
    hint = m_pWerte->GetHintText();
    if (auto* target = MessageTargetOf(dialog)) target->OnShowPrompt(Msg::kPromptHint, &hint);
}

// Translates menu commands into item bits. Other numbers are ignored here, so an override can
// handle its own and pass the rest on.
void CDlgItem::OnItemCommand(int command) {
    switch (command) {
        case ItemCmd::kHelp: DoItemCommand(ItemBit::kHelp, Dialog()); break;
        case ItemCmd::kPreset: DoItemCommand(ItemBit::kPreset, Dialog()); break;
        case ItemCmd::kProposal: DoItemCommand(ItemBit::kProposal, Dialog()); break;
        case ItemCmd::kUnit: DoItemCommand(ItemBit::kUnit, Dialog()); break;
        case ItemCmd::kFreeInput: DoItemCommand(ItemBit::kFreeInput, Dialog()); break;
        default: break;
    }
}

}  // namespace kestrel::ui
