#pragma once
// The control library's messages between bound controls and their dialog.
//
// A sent message is a virtual call on the nearest dialog above the control
// that takes the library's messages, answering as the message table says; a
// window that does not handle one answers 0. Posted messages arrive later as
// queued calls. SendMessage dispatches by number for callers that speak them.
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace kestrel {
class CWerte;
}

namespace kestrel::ui {

namespace Msg {
inline constexpr unsigned kItemProposal = 0x401;
inline constexpr unsigned kItemPreset = 0x402;
inline constexpr unsigned kItemUnit = 0x403;
inline constexpr unsigned kFreeInput = 0x404;
inline constexpr unsigned kItemEdited = 0x405;
inline constexpr unsigned kShowPrompt = 0x406;
inline constexpr unsigned kSelectComponent = 0x407;
inline constexpr unsigned kFocusToSibling = 0x408;
inline constexpr unsigned kChoiceList = 0x409;   // posted
inline constexpr unsigned kFocusFromSibling = 0x40A;
inline constexpr unsigned kItemLeft = 0x40B;
inline constexpr unsigned kMayLeaveUnchecked = 0x40C;
inline constexpr unsigned kSpinQuery = 0x40D;
inline constexpr unsigned kNavigationKey = 0x40E;
inline constexpr unsigned kShowErrors = 0x40F;
inline constexpr unsigned kNextError = 0x410;
inline constexpr unsigned kEndWithCode = 0x411;
inline constexpr unsigned kCharAccepted = 0x41B;
inline constexpr unsigned kIsProgramValue = 0x414;
inline constexpr unsigned kBitmapButton = 0x415;   // posted
inline constexpr unsigned kDrawStatic = 0x416;
inline constexpr unsigned kStaticClick = 0x419;
inline constexpr unsigned kNextMask = 0x41E;       // posted
inline constexpr unsigned kPreviousMask = 0x41F;   // posted
inline constexpr unsigned kComboDisplayText = 0x428;
inline constexpr unsigned kRowFocus = 0x42A;       // posted
// Prompt kinds of 0x406.
inline constexpr int kPromptHint = 0;
inline constexpr int kPromptWarning = 1;
}  // namespace Msg

class CQMTMessageTarget {
public:
    virtual ~CQMTMessageTarget() = default;
    // The window behind the target (posted calls are queued on it).
    virtual QWidget* TargetWidget() = 0;

    virtual std::intptr_t OnItemProposal(CWerte*) { return 0; }
    virtual std::intptr_t OnItemPreset(CWerte*) { return 0; }
    virtual std::intptr_t OnItemUnit(CWerte*) { return 0; }
    virtual std::intptr_t OnFreeInput(int /*controlId*/, CWerte*) { return 0; }
    virtual std::intptr_t OnItemEdited(int /*controlId*/, CWerte*) { return 0; }
    // kind 1 a warning, else a hint; null text empties the prompt.
    virtual std::intptr_t OnShowPrompt(int /*kind*/, const std::string* /*text*/) { return 0; }
    virtual std::intptr_t OnSelectAndClose(std::intptr_t /*kind*/, std::intptr_t /*index*/) { return 0; }
    virtual std::intptr_t OnFocusToSibling(int /*controlId*/, QWidget* /*next*/) { return 0; }
    virtual void OnChoiceList(CWerte*) {}
    virtual std::intptr_t OnFocusFromSibling(QWidget* /*previous*/) { return 0; }
    virtual std::intptr_t OnItemLeft(int /*controlId*/, QWidget* /*next*/) { return 0; }
    virtual std::intptr_t OnMayLeaveUnchecked(QWidget* /*next*/) { return 0; }
    virtual std::intptr_t OnSpinQuery(int /*code*/, CWerte*) { return 0; }
    virtual std::intptr_t OnNavigationKey(int /*virtualKey*/, CWerte*) { return 0; }
    virtual std::intptr_t OnShowErrors() { return 0; }
    virtual std::intptr_t OnNextError(int /*controlId*/, CWerte*) { return 0; }
    virtual std::intptr_t OnEndWithCode(int /*code*/) { return 0; }
    virtual std::intptr_t OnCharAccepted(int /*character*/, CWerte*) { return 0; }
    // 0x428: the text a combo box draws for a list entry, or null for its own.
    virtual const std::string* OnComboDisplayText(int /*index*/, QWidget* /*combo*/) { return nullptr; }
    // 0x416: draw into the static control whose painting the dialog does
    // (the painter is open on it; null when sent by number).
    virtual std::intptr_t OnDrawStatic(QWidget* /*control*/, QPainter* /*painter*/) { return 0; }
    // 0x419: a left click into that control, client coordinates.
    virtual std::intptr_t OnStaticClick(QWidget* /*control*/, const QPoint* /*point*/) { return 0; }
    // 0x415, posted: a button of a picture-button group was pressed.
    virtual void OnBitmapButton(int /*index*/, QWidget* /*button*/) {}
    // 0x41E and 0x41F, posted: go to the next or previous input mask.
    virtual void OnNextMask(QWidget* /*marker*/) {}
    virtual void OnPreviousMask(QWidget* /*marker*/) {}
    // Commands of the page: 1054 Ctrl+Tab, 1055 Ctrl+Shift+Tab, 1060 Ctrl+Enter.
    virtual void OnPageCommand(int /*command*/) {}

    // By number: wParam and lParam as the message table gives them.
    std::intptr_t SendMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam);
    // 0x409 and the like: handled after the current event.
    void PostChoiceList(CWerte* item);
    // Posts a call to this target after the current event.
    void Post(std::function<void(CQMTMessageTarget&)> call);
};

// The nearest window from w upwards that takes the library's messages.
CQMTMessageTarget* MessageTargetOf(QWidget* w);

// The template id a control carries: its object name is the number.
int ControlId(const QWidget* w);
void SetControlId(QWidget* w, int id);
// The control with that id below root, or null.
QWidget* FindControl(QWidget* root, int id);

// Context help by topic number; the application registers who opens it.
void SetHelpHandler(std::function<void(int topic)> handler);
void ShowHelp(int topic);

}  // namespace kestrel::ui
