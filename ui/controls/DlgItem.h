#pragma once
// The companion of every bound control: links it to its value item and gives
// all such controls one set of item commands (context menu, F2 to F8,
// Shift+F1, the hint on focus). The commands go to the dialog as messages;
// the dialog asks the owner of the values.
#include "ui/controls/ControlRules.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace kestrel {
class CWerte;
}

namespace kestrel::ui {

class CDlgItem {
public:
    CDlgItem() = default;
    virtual ~CDlgItem() = default;
    CDlgItem(const CDlgItem&) = delete;
    CDlgItem& operator=(const CDlgItem&) = delete;

    // Shows the substitute window in the control's place for free input,
    // unless the input is locked.
    virtual void ShowSubstitute();
    void SetWerte(CWerte* item) noexcept { m_pWerte = item; }
    CWerte* GetWerte() const noexcept { return m_pWerte; }

    // The entries of the context menu (edit commands for the parsed edit).
    std::vector<MenuEntry> ContextMenuEntries(const std::optional<EditMenuState>& edit) const;
    // Builds and runs it at the control's top-right corner; the chosen command
    // goes to OnItemCommand.
    void ShowContextMenu(const std::optional<EditMenuState>& edit);
    // One item command by bit (ItemBit); the answer of the dialog, or 1.
    int DoItemCommand(int bit, QWidget* dialog);
    // Key-up of a bound control.
    void OnFunctionKey(int qtKey);
    // Sends the item's hint to the dialog's prompt.
    void ShowHint(QWidget* dialog);

    // A menu command arriving at the control; the shared handling of help,
    // preset, proposal, unit and free input. The parsed edit overrides it.
    virtual void OnItemCommand(int command);
    // The help id the control answers to a help question.
    virtual int HelpId() const;

    // Shared by all bound controls of the process.
    static bool ShiftHeld() noexcept;
    static void SetShiftHeld(bool held) noexcept;

    // The history dialog's choice: a test may replace the modal dialog.
    using HistoryChooser = std::function<std::optional<std::string>(CWerte&, QWidget* parent)>;
    static void SetHistoryChooser(HistoryChooser chooser);

    QPointer<QWidget> m_pSubstitute;
    bool m_bInputLock = false;
    CWerte* m_pWerte = nullptr;
    QPointer<QWidget> m_pControl;
    bool m_bErrorShown = false;
    bool m_bResetModified = true;
    bool m_bNotifyLeave = true;
    bool m_bNotifyCommit = true;
    bool m_bNotifyKeys = true;
    bool m_bTabStopRemoved = false;

protected:
    // The chosen history text goes into the control.
    virtual void PutHistoryText(const std::string& text);
    QWidget* Dialog() const;
};

FnKey ToFnKey(int qtKey);

}  // namespace kestrel::ui
