#include "platform/archive/Object.h"

#include <map>
#include <string>

namespace kestrel::archive {
namespace {

// Built on first use, so registrations from other translation units' static
// initialisation find it ready whatever their order.
std::map<std::string, const CRuntimeClass*, std::less<>>& registry() {
    static std::map<std::string, const CRuntimeClass*, std::less<>> classes;
    return classes;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};
static const CRuntimeClassRegistration kRegisterCObject{&CObject::classCObject};

CRuntimeClassRegistration::CRuntimeClassRegistration(const CRuntimeClass* cls) noexcept {
    // The first class of a name stays; a second one would be a programming error
    // that must not make creation by name depend on link order.
    try {
        registry().try_emplace(cls->m_lpszClassName, cls);
    } catch (...) {
        // Out of memory during static initialisation: the class just cannot be created by name.
    }
}

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const noexcept {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
        if (c == base) return true;
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) noexcept {
    const auto& classes = registry();
    const auto it = classes.find(className);
    return it == classes.end() ? nullptr : it->second;
}

std::unique_ptr<CObject> CRuntimeClass::CreateObject(std::string_view className) {
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

}  // namespace kestrel::archive
