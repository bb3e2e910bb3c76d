#pragma once
// The framework's root object with run-time class information and creation by
// class name.
//
// A class declares itself with KESTREL_DECLARE_DYNCREATE(Class) in its body and
// KESTREL_IMPLEMENT_DYNCREATE(Class, Base, schema) in one source file (use
// KESTREL_DECLARE_DYNAMIC / KESTREL_IMPLEMENT_DYNAMIC for abstract classes).
// Registration happens at static initialisation; lookups by name are
// case-sensitive, like the framework's.

#include <memory>
#include <string_view>

namespace kestrel::archive {

class CArchive;
class CObject;

struct CRuntimeClass {
    const char* m_lpszClassName;
    unsigned m_wSchema;
    std::unique_ptr<CObject> (*m_pfnCreateObject)();  // null for abstract classes
    const CRuntimeClass* m_pBaseClass;

    std::unique_ptr<CObject> CreateObject() const;  // null when not creatable
    bool IsDerivedFrom(const CRuntimeClass* base) const noexcept;

    static const CRuntimeClass* FromName(std::string_view className) noexcept;
    static std::unique_ptr<CObject> CreateObject(std::string_view className);
};

// Adds a class to the registry of FromName; used by the macros.
struct CRuntimeClassRegistration {
    explicit CRuntimeClassRegistration(const CRuntimeClass* cls) noexcept;
};

class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject() = default;

    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    bool IsKindOf(const CRuntimeClass* cls) const noexcept { return GetRuntimeClass()->IsDerivedFrom(cls); }
    virtual void Serialize(CArchive&) {}
};

}  // namespace kestrel::archive

#define KESTREL_RUNTIME_CLASS(Class) (&Class::class##Class)

#define KESTREL_DECLARE_DYNAMIC(Class)                                          \
public:                                                                         \
    static const ::kestrel::archive::CRuntimeClass class##Class;                \
    const ::kestrel::archive::CRuntimeClass* GetRuntimeClass() const override { \
        return &class##Class;                                                   \
    }

// Ends with a function body, so that a trailing ";" after the macro is allowed.
#define KESTREL_DECLARE_DYNCREATE(Class)                                \
public:                                                                 \
    static std::unique_ptr<::kestrel::archive::CObject> CreateObject(); \
    KESTREL_DECLARE_DYNAMIC(Class)

#define KESTREL_IMPLEMENT_DYNAMIC(Class, Base, schema)                                   \
    const ::kestrel::archive::CRuntimeClass Class::class##Class = {#Class, schema, nullptr, \
                                                                    &Base::class##Base};  \
    static const ::kestrel::archive::CRuntimeClassRegistration kRegister##Class{&Class::class##Class};

#define KESTREL_IMPLEMENT_DYNCREATE(Class, Base, schema)                                          \
    std::unique_ptr<::kestrel::archive::CObject> Class::CreateObject() {                           \
        return std::make_unique<Class>();                                                         \
    }                                                                                             \
    const ::kestrel::archive::CRuntimeClass Class::class##Class = {#Class, schema, &Class::CreateObject, \
                                                                    &Base::class##Base};           \
    static const ::kestrel::archive::CRuntimeClassRegistration kRegister##Class{&Class::class##Class};
