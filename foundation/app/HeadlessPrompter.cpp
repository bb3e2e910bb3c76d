#include "foundation/app/HeadlessPrompter.h"

#include <ostream>

namespace kestrel {

MsgAnswer HeadlessPrompter::Ask(const PromptRequest& request) {
    const MsgAnswer answer = request.DefaultAnswer();
    m_log << "[" << (request.caption.empty() ? std::string_view("Meldung") : std::string_view(request.caption))
          << "] ";
    // One log line per message: line breaks of the text become " | ".
    for (std::size_t i = 0; i < request.text.size(); ++i) {
        const char c = request.text[i];
        if (c == '\r') continue;
        if (c == '\n') m_log << " | ";
        else m_log << c;
    }
    m_log << " -> " << ToString(answer) << '\n';
    return answer;
}

}  // namespace kestrel
