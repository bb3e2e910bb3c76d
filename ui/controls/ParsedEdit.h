#pragma once
// The edit of every input field that shows a value item: filters the typed
// characters by the item's kind, checks format and range when the field is
// left, reports committed values to its dialog (0x405), steps integers, brings
// back earlier entries with Alt+Backspace and keeps its tab stop when made
// read-only.
#include "ui/controls/DlgItem.h"

#include <QLineEdit>

namespace kestrel::ui {

class CQMTMessageTarget;

class CParsedEdit : public QLineEdit, public CDlgItem {
    Q_OBJECT
public:
    explicit CParsedEdit(QWidget* parent = nullptr);

    // Binds the item to the parsed edit of the dialog whose id is the item's
    // control id; null when the dialog has none.
    static CParsedEdit* SubclassItem(CWerte& item, QWidget* dialog);
    void EnableItem(bool enable);
    int SetReadOnly(bool readOnly);
    bool ValidateText();
    std::string GetCheckText();
    void SpinStep(int code);
    // 0x414: 4711 when the bound value was set by the program.
    int IsProgramValue() const;
    // An edit is taking the focus back after a refused leave: a control the
    // focus passes on the way shows no hint over the warning.
    static bool FocusTakenBack();

    // A refused character or step (the simple beep).
    virtual void SignalBadInput();

    void OnItemCommand(int command) override;
    int HelpId() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void OnKillFocus(QWidget* next);
    void TakeFocusBack();
    void OnInputCommand();
    QWidget* ParentDialog() const;
    CQMTMessageTarget* Target() const;
    bool m_bReadOnlyByCall = false;
};

}  // namespace kestrel::ui
