#pragma once
// Input pages as the model asks for them.
//
// Components and value owners create their input pages (modeless pages of the
// master dialog, small modal dialogs) and later take their results back, but
// the pages themselves belong to the user interface. The model describes the
// page it wants in a PageRequest; the registered factory makes it. Tests use
// a recording factory; without a registered factory no page is made (the
// headless program shows none) and requests answer null.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CQMTBase;

struct PageRequest {
    std::string pageClass;        // the page kind, as the pages are named ("CDlgZeta", "CDlgGrunddaten" ...)
    int templateId = 0;           // dialog template number
    CQMTBase* owner = nullptr;    // the value owner the page edits (often a working copy)
    void* object = nullptr;       // the edited object itself when the page needs more than its values
    std::string title;            // empty: the page's own title
    // Further settings the creator hands over, by name ("Katalogart", "HeaderId", ...).
    std::map<std::string, std::intptr_t, std::less<>> settings;

    std::intptr_t Setting(std::string_view name, std::intptr_t fallback = 0) const {
        const auto it = settings.find(name);
        return it == settings.end() ? fallback : it->second;
    }
};

// A page made by the factory. Its owner (a component's page list) keeps it
// until the component takes the results back.
class IPage {
public:
    virtual ~IPage() = default;
    virtual const PageRequest& Request() const = 0;
    // A value the page hands back after editing (for example the entry kind
    // chosen on a resistance page); fallback when the page has none.
    virtual std::intptr_t Result(std::string_view name, std::intptr_t fallback = 0) const = 0;
};

using PageList = std::vector<std::unique_ptr<IPage>>;

// A page together with the working copy it edits: the copy lives exactly as
// long as the page, and is destroyed after it.
template <class T>
class PageWithCopy : public IPage {
public:
    PageWithCopy(std::unique_ptr<T> copy, std::unique_ptr<IPage> page)
        : m_copy(std::move(copy)), m_page(std::move(page)) {}
    const PageRequest& Request() const override { return m_page->Request(); }
    std::intptr_t Result(std::string_view name, std::intptr_t fallback) const override {
        return m_page->Result(name, fallback);
    }
    T& Copy() const noexcept { return *m_copy; }

private:
    std::unique_ptr<T> m_copy;  // declared first: destroyed after the page
    std::unique_ptr<IPage> m_page;
};

class IPageFactory {
public:
    virtual ~IPageFactory() = default;
    // A modeless page; null when none can be made.
    virtual std::unique_ptr<IPage> CreatePage(const PageRequest& request) = 0;
    // A modal dialog; returns its result (IDOK 1, IDCANCEL 2).
    virtual int RunModal(const PageRequest& request) = 0;
};

// The registered factory, or null when the program runs without pages.
IPageFactory* GetPageFactory();
// Registers a factory (not owned); null removes it.
void SetPageFactory(IPageFactory* factory);

// Creates a page through the registered factory; null without one.
std::unique_ptr<IPage> CreatePage(const PageRequest& request);
// Runs a modal dialog through the registered factory; IDCANCEL (2) without one.
int RunModalPage(const PageRequest& request);

}  // namespace kestrel
