#pragma once
// A prompter for tests: answers from a script, records every request.
// When the script is used up it takes the default answer, so a test never hangs.

#include "foundation/app/Prompter.h"

#include <deque>
#include <vector>

namespace kestrel {

class ScriptedPrompter : public IPrompter {
public:
    // The next question gets this answer.
    void Answer(MsgAnswer answer) { m_script.push_back(answer); }

    MsgAnswer Ask(const PromptRequest& request) override;
    void Beep() override { ++m_beeps; }

    const std::vector<PromptRequest>& Requests() const noexcept { return m_requests; }
    std::size_t PendingAnswers() const noexcept { return m_script.size(); }
    int Beeps() const noexcept { return m_beeps; }
    void Clear();

private:
    std::deque<MsgAnswer> m_script;
    std::vector<PromptRequest> m_requests;
    int m_beeps = 0;
};

}  // namespace kestrel
