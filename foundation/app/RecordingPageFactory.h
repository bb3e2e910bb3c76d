#pragma once
// A page factory for tests: records every request and makes pages that hand
// back results set in advance.
//
//     RecordingPageFactory pages;
//     ScopedPageFactory guard(pages);
//     pages.SetResult("EintrittArt", 2);   // every new page answers it
//     component.CreatePages(list);
//     EXPECT_EQ(pages.Created().at(0).pageClass, "CDlgZeta");

#include "foundation/app/PageFactory.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class RecordingPage : public IPage {
public:
    RecordingPage(PageRequest request, std::map<std::string, std::intptr_t, std::less<>> results)
        : m_request(std::move(request)), m_results(std::move(results)) {}

    const PageRequest& Request() const override { return m_request; }
    std::intptr_t Result(std::string_view name, std::intptr_t fallback = 0) const override;
    void SetResult(std::string name, std::intptr_t value) { m_results[std::move(name)] = value; }

private:
    PageRequest m_request;
    std::map<std::string, std::intptr_t, std::less<>> m_results;
};

class RecordingPageFactory : public IPageFactory {
public:
    std::unique_ptr<IPage> CreatePage(const PageRequest& request) override;
    int RunModal(const PageRequest& request) override;

    // Results every page made from now on hands back.
    void SetResult(std::string name, std::intptr_t value) { m_results[std::move(name)] = value; }
    // The next modal dialog answers this; without a scripted answer IDOK (1).
    void AnswerModal(int result) { m_modalAnswers.push_back(result); }
    // CreatePage answers null while refusing (a page that cannot be made).
    void SetRefuse(bool refuse) { m_bRefuse = refuse; }

    const std::vector<PageRequest>& Created() const noexcept { return m_created; }
    const std::vector<PageRequest>& Modal() const noexcept { return m_modal; }
    void Clear();

private:
    std::vector<PageRequest> m_created;
    std::vector<PageRequest> m_modal;
    std::map<std::string, std::intptr_t, std::less<>> m_results;
    std::deque<int> m_modalAnswers;
    bool m_bRefuse = false;
};

// Registers a factory for the lifetime of the guard and restores the previous one.
class ScopedPageFactory {
public:
    explicit ScopedPageFactory(IPageFactory& factory) : m_previous(GetPageFactory()) { SetPageFactory(&factory); }
    ~ScopedPageFactory() { SetPageFactory(m_previous); }
    ScopedPageFactory(const ScopedPageFactory&) = delete;
    ScopedPageFactory& operator=(const ScopedPageFactory&) = delete;

private:
    IPageFactory* m_previous;
};

}  // namespace kestrel
