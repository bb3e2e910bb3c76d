/*
 * Records posted and sent messages in one deque in arrival order, from which a driver takes them
 * all at once or one by one.
 */
#include "foundation/app/ViewChannel.h"

#include "platform/text/Format.h"

namespace kestrel {

std::string ToString(const ViewMessage& m) {
    switch (m.kind) {
    case ViewMessage::Kind::PostCommand: return text::Format("post command %u", m.id);
    case ViewMessage::Kind::PostMessage:
        return text::Format("post 0x%X (%lld, %lld)", m.id, static_cast<long long>(m.wParam),
                            static_cast<long long>(m.lParam));
    case ViewMessage::Kind::SendMessage:
        return text::Format("send 0x%X (%lld, %lld)", m.id, static_cast<long long>(m.wParam),
                            static_cast<long long>(m.lParam));
    case ViewMessage::Kind::UpdateAllViews: return text::Format("update all views, hint %d", m.hint);
    }
    return {};
}

void ViewQueue::PostToView(const ViewMessage& message) { m_queue.push_back(message); }

std::intptr_t ViewQueue::SendToView(const ViewMessage& message) {
    // Recorded before the handler runs, so messages that the handler itself posts stand behind
    // this one.
    m_queue.push_back(message);
    return m_sendHandler ? m_sendHandler(message) : 0;
}

std::deque<ViewMessage> ViewQueue::Take() {
    std::deque<ViewMessage> out;
    // The swap leaves the member empty, so messages posted while the caller works through the
    // result wait for the next call.
    out.swap(m_queue);
    return out;
}

std::size_t ViewQueue::Drain(const std::function<void(const ViewMessage&)>& fn) {
    std::size_t count = 0;
    while (!m_queue.empty()) {
        // Copied and removed before the call, because fn may add to the queue or clear it.
        const ViewMessage message = m_queue.front();
        m_queue.pop_front();
        ++count;
        if (fn) fn(message);
    }
    return count;
}

}  // namespace kestrel
