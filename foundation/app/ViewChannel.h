#pragma once
// The document's way to its views.
//
// The document asks its view for the next step by posted commands (calculate,
// optimise, open a page), sends it messages (select a component, a page
// closed) and has all its views updated with a hint after a change. The model
// never holds a window: it talks to an IViewChannel. The user interface
// attaches a channel that hands the messages to the real view; without one
// the document keeps a ViewQueue, which a driver (an automatic run, a test)
// drains in order. Sent messages wait for an answer: a queue answers them
// through its handler when it has one, else with 0 after recording them.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace kestrel {

// Command and message numbers the document and the view exchange.
namespace ViewMsg {
// Posted commands (menu command ids).
inline constexpr unsigned kCmdBerechnen = 40005;        // "&Berechnung durchführen"
inline constexpr unsigned kCmdOptimieren = 40014;       // optimise the cross-section
inline constexpr unsigned kCmdSauger = 41033;           // the fan page
inline constexpr unsigned kCmdDruckverhaeltnis = 41043; // pressure ratios
inline constexpr unsigned kCmdErgebnisExport = 1065;    // result export of an automatic job
// Messages to the view.
inline constexpr unsigned kSelectComponent = 0x407;   // wParam kind, lParam index or the two numbers
inline constexpr unsigned kDialogClosed = 0x412;      // wParam the template: 2, 200, 294
inline constexpr unsigned kQTabLine = 0x413;          // wParam the chosen line of the cross-section table
inline constexpr unsigned kOpenMassnahmen = 0x417;    // open the measures
inline constexpr unsigned kStopOptimierung = 0x418;   // stop the optimisation of multiple occupancy
// The registered page close message "QMTDlgCloseMessage": wParam 1 OK or 2
// cancel, lParam 0 or a navigation code -1 to -4. Registered messages of the
// framework lie in 0xC000 to 0xFFFF; this number stands for it here.
inline constexpr unsigned kDlgCloseMessage = 0xC000;
inline constexpr std::string_view kDlgCloseMessageName = "QMTDlgCloseMessage";
}  // namespace ViewMsg

// Hints of "update all views".
namespace ViewHint {
inline constexpr int kRefresh = 0;        // repaint and refresh
inline constexpr int kBerechnet = 1;      // after a calculation
inline constexpr int kAufbauGeaendert = 2;  // the structure changed: rebuild the mask tree
}  // namespace ViewHint

struct ViewMessage {
    enum class Kind { PostCommand, PostMessage, SendMessage, UpdateAllViews };
    Kind kind = Kind::PostMessage;
    unsigned id = 0;           // command id or message number (0 for UpdateAllViews)
    std::intptr_t wParam = 0;
    std::intptr_t lParam = 0;
    int hint = 0;              // UpdateAllViews only

    bool operator==(const ViewMessage&) const = default;
};

std::string ToString(const ViewMessage& message);

class IViewChannel {
public:
    virtual ~IViewChannel() = default;
    // Queued for the view; returns at once.
    virtual void PostToView(const ViewMessage& message) = 0;
    // Handled by the view before it returns; the view's answer.
    virtual std::intptr_t SendToView(const ViewMessage& message) = 0;

    // The document's forms.
    void PostCommand(unsigned command) { PostToView({ViewMessage::Kind::PostCommand, command, 0, 0, 0}); }
    void PostMessage(unsigned message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
        PostToView({ViewMessage::Kind::PostMessage, message, wParam, lParam, 0});
    }
    std::intptr_t SendMessage(unsigned message, std::intptr_t wParam = 0, std::intptr_t lParam = 0) {
        return SendToView({ViewMessage::Kind::SendMessage, message, wParam, lParam, 0});
    }
    // Every view of the document repaints or rebuilds by the hint (synchronous).
    void UpdateAllViews(int hint) { SendToView({ViewMessage::Kind::UpdateAllViews, 0, 0, 0, hint}); }
};

// The headless channel: everything is recorded in arrival order; a driver
// takes it out with Drain or Take. A handler, when set, answers sent
// messages and view updates as they come (they are recorded as well).
class ViewQueue : public IViewChannel {
public:
    using Handler = std::function<std::intptr_t(const ViewMessage&)>;

    void PostToView(const ViewMessage& message) override;
    std::intptr_t SendToView(const ViewMessage& message) override;

    void SetSendHandler(Handler handler) { m_sendHandler = std::move(handler); }

    bool Empty() const noexcept { return m_queue.empty(); }
    std::size_t Size() const noexcept { return m_queue.size(); }
    // Oldest first; without removing.
    const std::deque<ViewMessage>& Pending() const noexcept { return m_queue; }
    // Removes and returns everything recorded so far.
    std::deque<ViewMessage> Take();
    // Hands each message to fn, oldest first, until the queue is empty;
    // messages that fn itself posts are handled in the same run. Returns how many.
    std::size_t Drain(const std::function<void(const ViewMessage&)>& fn);
    void Clear() { m_queue.clear(); }

private:
    std::deque<ViewMessage> m_queue;
    Handler m_sendHandler;
};

}  // namespace kestrel
