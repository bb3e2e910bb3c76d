#include "app/start/Fensterlos.h"

#include "app/doc/KestrelDoc.h"

namespace kestrel {

CFensterlos::CFensterlos() = default;
CFensterlos::~CFensterlos() = default;

bool CFensterlos::ShowMainFrame(ShowCommand) { return AutoModeFlag() != 0; }

CKestrelDoc* CFensterlos::CreateNewDocument() {
    m_documents.push_back(std::make_unique<CKestrelDoc>());
    return m_documents.back().get();
}

}  // namespace kestrel
