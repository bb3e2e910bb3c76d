#pragma once
// A page factory for the window tests: the pages the test registers, a
// stand-in for every other class, children of the master's page frame.
#include "dialogs/base/KtrPages.h"
#include "foundation/app/PageFactory.h"

namespace kestrel::test {

// A message or command the master posted to its view.
struct Gepostet {
    unsigned id;
    std::intptr_t w, l;
    bool operator==(const Gepostet&) const = default;
};

class TestSeitenFabrik : public IPageFactory {
public:
    std::unique_ptr<IPage> CreatePage(const PageRequest& request) override {
        return fabrik.Create(request, ui::ScopedPageParent::Current());
    }
    int RunModal(const PageRequest&) override { return 2; }
    ui::CKtrSeitenFabrik fabrik;
};

}  // namespace kestrel::test
