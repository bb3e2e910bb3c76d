#pragma once
// The dialog base of the control library: a list of bound value items whose
// control ids name the controls that show them, the exchange between items
// and controls, the item commands routed to the owner of the values, the
// owner's input errors walked with F8, the colours of marked labels, wrong
// fields and the focused edit, the prompt line, help by topic, and Enter
// moving on to the next field when the option is on.
#include "ui/controls/Bindung.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QDialog>
#include <QPointer>

#include <optional>
#include <string>
#include <vector>

class QStatusBar;

namespace kestrel {
class CQMTBase;
class CWerte;
}

namespace kestrel::ui {

class CPromptMessage;
class CParsedEdit;

class CQMTDialog : public QDialog, public CQMTMessageTarget {
public:
    CQMTDialog(int templateId, QWidget* parent, CQMTBase* owner, int promptMode);
    ~CQMTDialog() override;

    void AddItem(CWerte* item);
    void RemoveItem(CWerte* item);
    void MarkControl(int controlId);
    // store: controls into items; false: items into controls. The binding
    // table runs first on store and last on load.
    virtual int ExchangeItems(bool store);
    // The page's binding table: what its controls show and how.
    CBindung& Bindung() noexcept { return m_Bindung; }
    // Only the control of this item shows its value again.
    void ShowItem(const CWerte& item);
    void CommitModifiedEdits();
    void ClearErrors();
    int CheckItems();
    int CheckAndShowErrors();
    void FitIntoTabControl(int tabIndex);
    virtual void PlaceWindow();
    virtual void EndWithResult();
    virtual void OnProposalApplied(CWerte* item);

    // The message handlers of the base.
    QWidget* TargetWidget() override { return this; }
    std::intptr_t OnItemProposal(CWerte* item) override;
    std::intptr_t OnItemPreset(CWerte* item) override;
    std::intptr_t OnItemUnit(CWerte* item) override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    std::intptr_t OnShowPrompt(int kind, const std::string* text) override;
    std::intptr_t OnSelectAndClose(std::intptr_t kind, std::intptr_t index) override;
    std::intptr_t OnShowErrors() override;
    std::intptr_t OnNextError(int controlId, CWerte* item) override;
    std::intptr_t OnEndWithCode(int code) override;
    void OnHelp();
    // OK: the default button, Enter and button 1.
    virtual void OnOK();

    // The colours of every control after a change of focus, errors or values.
    virtual void RefreshColours();

    // Fields as the derived dialogs use them.
    bool m_bActive = true;
    int m_nCornerBitmap = 0;
    std::string m_strTitle;
    int m_nPresetCommand = 0;
    int m_nHelpContext = 0;
    CQMTBase* m_pOwner = nullptr;
    std::vector<CWerte*> m_Items;
    std::vector<int> m_MarkedIds;
    std::vector<int> m_ErrorList;
    std::optional<std::size_t> m_ErrorCursor;
    std::string m_strError;
    int m_nPromptMode = 0;
    CPromptMessage* m_pPrompt = nullptr;
    QPointer<QStatusBar> m_pPromptLine;  // the main frame's, which may go before the dialog
    int m_nResultCode = 1;
    bool m_bExchangeLock = false;
    std::intptr_t m_SelectRequest[2] = {0, 0};
    int m_nTemplateId = 0;

    // The main frame's status bar for prompt mode 2; the application sets it.
    static void SetMainStatusBar(QStatusBar* bar);
    // The unit choice: a test may replace the modal dialog (answers the
    // chosen key, or nothing for Cancel).
    using UnitChooser = std::function<std::optional<unsigned short>(unsigned short key, QWidget* parent)>;
    static void SetUnitChooser(UnitChooser chooser);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void accept() override;
    // An embedded page leaves at its ends for the next mask or the control
    // beside its tab control.
    bool focusNextPrevChild(bool next) override;
    // Called once before the dialog is first shown.
    virtual void OnInitDialog();

private:
    CParsedEdit* EditOf(int controlId);
    // One item of the item list as text: false when an edit fails its format check.
    bool StoreText(CWerte& item);
    void LoadText(const CWerte& item);
    void WarnWithF8(const std::string& text);
    bool m_bInitialised = false;
    CBindung m_Bindung{*this};
    QMetaObject::Connection m_FocusConnection;
};

}  // namespace kestrel::ui
