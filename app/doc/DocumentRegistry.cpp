/*
 * Keeps plain pointers to the live documents in two lists and passes each keyed query on to one of
 * them. Nothing here owns a document, so it has to be unregistered before it is destroyed.
 * ScopedActiveDocument sets the designation when it is built and puts the earlier one back when it
 * goes, so nested uses have to end in reverse order.
 */
#include "app/doc/DocumentRegistry.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"

#include <algorithm>

namespace kestrel {

CDocumentRegistry& CDocumentRegistry::Instance() {
    static CDocumentRegistry registry;
    return registry;
}

void CDocumentRegistry::Register(CKestrelDoc* doc, bool userDocument) {
    // A repeated registration is ignored, so a document first registered as a copy does not become
    // a user document by a second call.
    if (!doc || IsAlive(doc)) return;
    m_alive.push_back(doc);
    if (!userDocument) return;
    m_documents.push_back(doc);
    if (!CKestrelApp::GetDocumentQuery()) CKestrelApp::SetDocumentQuery(this);
}

bool CDocumentRegistry::IsAlive(const CKestrelDoc* doc) const noexcept {
    return std::find(m_alive.begin(), m_alive.end(), doc) != m_alive.end();
}

void CDocumentRegistry::Unregister(CKestrelDoc* doc) {
    // Erasing a pointer that is not in the list does nothing, so copies take the same path.
    std::erase(m_documents, doc);
    std::erase(m_alive, doc);
    if (m_pActiveDocument == doc) m_pActiveDocument = nullptr;
    if (m_pFrameDocument == doc) m_pFrameDocument = nullptr;
}

CKestrelDoc* CDocumentRegistry::FindTarget() const noexcept {
    if (m_pActiveDocument) return m_pActiveDocument;
    if (m_pFrameDocument) return m_pFrameDocument;
    return m_documents.empty() ? nullptr : m_documents.back();
}

std::intptr_t CDocumentRegistry::DocValue(int key, std::intptr_t a, std::intptr_t b) {
    CKestrelDoc* doc = FindTarget();
    return doc ? doc->DocValue(key, a, b) : 0;
}

ScopedActiveDocument::ScopedActiveDocument(CKestrelDoc& doc)
    : m_pPrevious(CDocumentRegistry::Instance().GetActiveDocument()) {
    CDocumentRegistry::Instance().SetActiveDocument(&doc);
}

ScopedActiveDocument::~ScopedActiveDocument() {
    // The previous designation comes back only while that document still exists.
    CDocumentRegistry& registry = CDocumentRegistry::Instance();
    registry.SetActiveDocument(registry.IsAlive(m_pPrevious) ? m_pPrevious : nullptr);
}

}  // namespace kestrel
