/*
 * Stands in for the window layer by keeping the documents in a list that owns them, so the
 * pointers handed out stay valid while the list grows.
 */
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

CKestrelDoc* CFensterlos::OpenDocumentFile(const std::string& path) {
    auto doc = std::make_unique<CKestrelDoc>();
    // The document joins the list only after loading succeeded; a failed one is destroyed on
    // return.
    if (!doc->OnOpenDocument(path)) return nullptr;
    m_documents.push_back(std::move(doc));
    return m_documents.back().get();
}

bool CFensterlos::PrintDocument(CKestrelDoc& document, const std::string& printer) {
    return m_fnDrucken && m_fnDrucken(document, printer);
}

}  // namespace kestrel
