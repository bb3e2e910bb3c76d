#include "calc/grunddaten/AnlagenZugriff.h"

#include "foundation/app/KestrelApp.h"

namespace kestrel {

const IAufBauEWerte* AktiveAufBauE() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kStructure);
    return dynamic_cast<const IAufBauEWerte*>(object);
}

IKestrelDocWerte* AktivesDokument() {
    auto* object = CKestrelApp::QueryActiveDocumentPtr<archive::CObject>(DocKey::kDocument);
    return dynamic_cast<IKestrelDocWerte*>(object);
}

}  // namespace kestrel
