#include "calc/grunddaten/AnlagenZugriff.h"

#include "foundation/app/KestrelApp.h"

#include <typeinfo>

namespace kestrel {

namespace {

// The cast of the object last asked for: the same object of the same type
// casts to the same place (a calculation asks for the structure in every
// walk, and the cross cast costs as much as a formula).
template <class To, class From>
To* gecastet(From* object) {
    struct Letzter {
        From* object = nullptr;
        const std::type_info* type = nullptr;
        To* result = nullptr;
    };
    thread_local Letzter letzter;
    if (!object) return nullptr;
    const std::type_info& type = typeid(*object);
    if (object == letzter.object && &type == letzter.type) return letzter.result;
    To* result = dynamic_cast<To*>(object);
    letzter = {object, &type, result};
    return result;
}

}  // namespace

const IAufBauEWerte* AktiveAufBauE() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kStructure);
    return gecastet<const IAufBauEWerte>(object);
}

IKestrelDocWerte* AktivesDokument() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kDocument);
    return dynamic_cast<IKestrelDocWerte*>(object);
}

}  // namespace kestrel
