/*
 * Hands out the scripted answers first in, first out, and records each request before it looks for
 * an answer.
 */
#include "foundation/app/ScriptedPrompter.h"

namespace kestrel {

MsgAnswer ScriptedPrompter::Ask(const PromptRequest& request) {
    m_requests.push_back(request);
    if (m_script.empty()) return request.DefaultAnswer();
    const MsgAnswer answer = m_script.front();
    m_script.pop_front();
    return answer;
}

void ScriptedPrompter::Clear() {
    m_script.clear();
    m_requests.clear();
    m_beeps = 0;
}

}  // namespace kestrel
