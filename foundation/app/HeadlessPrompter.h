#pragma once
// The prompter of automatic runs: writes every message to a log stream and
// takes the default answer at once.

#include "foundation/app/Prompter.h"

#include <iosfwd>

namespace kestrel {

class HeadlessPrompter : public IPrompter {
public:
    explicit HeadlessPrompter(std::ostream& log) : m_log(log) {}
    MsgAnswer Ask(const PromptRequest& request) override;
    void Beep() override {}

private:
    std::ostream& m_log;
};

}  // namespace kestrel
