/*
 * Keeps one page factory and one progress receiver for the whole program, each as a raw pointer
 * that starts as null and can be replaced at run time. The pointers are not owned here, so a
 * registered object must live until another pointer or null takes its place.
 */
#include "foundation/app/PageFactory.h"
#include "foundation/app/Progress.h"

#include <ostream>

namespace kestrel {
namespace {

IPageFactory*& factorySlot() {
    static IPageFactory* factory = nullptr;
    return factory;
}

IProgress*& progressSlot() {
    static IProgress* progress = nullptr;
    return progress;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, SeitenName name) { return out << name.str(); }

IPageFactory* GetPageFactory() { return factorySlot(); }
void SetPageFactory(IPageFactory* factory) { factorySlot() = factory; }

std::unique_ptr<IPage> CreatePage(const PageRequest& request) {
    IPageFactory* factory = factorySlot();
    return factory ? factory->CreatePage(request) : nullptr;
}

int RunModalPage(const PageRequest& request) {
    IPageFactory* factory = factorySlot();
    return factory ? factory->RunModal(request) : 2;
}

IProgress& GetProgress() {
    // One shared fallback object, so callers always get a valid reference and need no null test.
    static IProgress silent;
    IProgress* progress = progressSlot();
    return progress ? *progress : silent;
}

void SetProgress(IProgress* progress) { progressSlot() = progress; }

}  // namespace kestrel
