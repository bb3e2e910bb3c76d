/*
 * Records a copy of each request before answering it, gives a new page its own copy of the preset
 * results, so later changes do not reach it, and answers modal dialogs in the order scripted.
 */
#include "foundation/app/RecordingPageFactory.h"

namespace kestrel {

std::intptr_t RecordingPage::Result(std::string_view name, std::intptr_t fallback) const {
    const auto it = m_results.find(name);
    return it == m_results.end() ? fallback : it->second;
}

std::unique_ptr<IPage> RecordingPageFactory::CreatePage(const PageRequest& request) {
    // Recorded before the refusal check, so refused requests show up in Created() too.
    m_created.push_back(request);
    if (m_bRefuse) return nullptr;
    return std::make_unique<RecordingPage>(request, m_results);
}

int RecordingPageFactory::RunModal(const PageRequest& request) {
    m_modal.push_back(request);
    if (m_modalAnswers.empty()) return 1;
    const int answer = m_modalAnswers.front();
    m_modalAnswers.pop_front();
    return answer;
}

void RecordingPageFactory::Clear() {
    m_created.clear();
    m_modal.clear();
    m_results.clear();
    m_modalAnswers.clear();
    m_bRefuse = false;
}

}  // namespace kestrel
