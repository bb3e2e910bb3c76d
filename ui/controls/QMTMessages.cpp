/*
 * Dispatches numbered messages to virtual handlers, finds the target that should receive them, and
 * delays calls until the running event is over. A sender looks up its target with MessageTargetOf,
 * then either calls a handler directly, goes through SendMessage, or queues the call with Post.
 * Control ids are kept as decimal object names, so ControlId, SetControlId and FindControl must
 * agree on that form.
 */
#include "ui/controls/QMTMessages.h"

#include <QTimer>

namespace kestrel::ui {

// The second integer is viewed both as an item and as a window before the switch; only the view
// its case picks has meaning, so a sender must pass the pointer type that message expects.
std::intptr_t CQMTMessageTarget::SendMessage(unsigned message, std::intptr_t w, std::intptr_t l) {
    auto* item = reinterpret_cast<CWerte*>(l);
    auto* window = reinterpret_cast<QWidget*>(l);
    const int id = static_cast<int>(w);
    switch (message) {
        case Msg::kItemProposal: return OnItemProposal(item);
        case Msg::kItemPreset: return OnItemPreset(item);
        case Msg::kItemUnit: return OnItemUnit(item);
        case Msg::kFreeInput: return OnFreeInput(id, item);
        case Msg::kItemEdited: return OnItemEdited(id, item);
        case Msg::kShowPrompt: return OnShowPrompt(id, reinterpret_cast<const std::string*>(l));
        case Msg::kSelectComponent: return OnSelectAndClose(w, l);
        case Msg::kDrawStatic: return OnDrawStatic(nullptr, nullptr);
        case Msg::kStaticClick: return OnStaticClick(nullptr, reinterpret_cast<const QPoint*>(l));
        case Msg::kFocusToSibling: return OnFocusToSibling(id, window);
        // Answers 1 at once, before OnChoiceList has run, because the call is only queued here.
        case Msg::kChoiceList: PostChoiceList(item); return 1;
        case Msg::kFocusFromSibling: return OnFocusFromSibling(window);
        case Msg::kItemLeft: return OnItemLeft(id, window);
        case Msg::kMayLeaveUnchecked: return OnMayLeaveUnchecked(window);
        case Msg::kSpinQuery: return OnSpinQuery(id, item);
        case Msg::kNavigationKey: return OnNavigationKey(id, item);
        case Msg::kShowErrors: return OnShowErrors();
        case Msg::kNextError: return OnNextError(id, item);
        case Msg::kEndWithCode: return OnEndWithCode(id);
        case Msg::kCharAccepted: return OnCharAccepted(id, item);
        case Msg::kComboDisplayText: return reinterpret_cast<std::intptr_t>(OnComboDisplayText(id, window));
        // Numbers without a case, such as kNextMask, end here with 0; OnNextMask is reached
        // through Post instead.
        default: return 0;
    }
}

// The item is captured as a bare pointer, so it must still exist when the queued call runs.
void CQMTMessageTarget::PostChoiceList(CWerte* item) {
    Post([item](CQMTMessageTarget& t) { t.OnChoiceList(item); });
}

void CQMTMessageTarget::Post(std::function<void(CQMTMessageTarget&)> call) {
    QWidget* w = TargetWidget();
    if (!w) return;
    QPointer<QWidget> guard(w);
    // A zero timer fires once control is back in the event loop. With w as its context, Qt drops
    // the call if the widget is destroyed first.
    QTimer::singleShot(0, w, [this, guard, call = std::move(call)] {
        if (guard) call(*this);
    });
}

CQMTMessageTarget* MessageTargetOf(QWidget* w) {
    // The search begins with w itself. The cast crosses from QWidget to an unrelated base, so it
    // finds classes that inherit from both.
    for (; w; w = w->parentWidget()) {
        if (auto* target = dynamic_cast<CQMTMessageTarget*>(w)) return target;
    }
    return nullptr;
}

int ControlId(const QWidget* w) {
    bool ok = false;
    // The name "12" gives 12, while a name that is no number gives 0, which is why FindControl
    // refuses 0 as an id.
    const int id = w ? w->objectName().toInt(&ok) : 0;
    return ok ? id : 0;
}

void SetControlId(QWidget* w, int id) { w->setObjectName(QString::number(id)); }

QWidget* FindControl(QWidget* root, int id) {
    if (!root || id == 0) return nullptr;
    return root->findChild<QWidget*>(QString::number(id));
}

namespace {
std::function<void(int)>& HelpHandler() {
    static std::function<void(int)> handler;
    return handler;
}
}  // namespace

void SetHelpHandler(std::function<void(int)> handler) { HelpHandler() = std::move(handler); }

void ShowHelp(int topic) {
    if (HelpHandler()) HelpHandler()(topic);
}

}  // namespace kestrel::ui
