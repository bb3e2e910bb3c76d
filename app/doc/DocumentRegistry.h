#pragma once
// The application's list of user documents and the target of the keyed query.
//
// The registry answers CKestrelApp::QueryActiveDocument: it asks (1) the
// designated document (m_pActiveDocument: the view sets it while it is
// active, the project-file reader and writer while they work), else (2) the
// document of the active child window, else (3) the newest registered
// document; 0 without a document. Only user documents register: an undo or
// comparison copy never becomes the target by the fallback. A document that
// goes away is also dropped as the designated and the window document.
//
// The first registration installs the registry as the query of the
// application when no other query is registered (tests register fakes).

#include "foundation/app/DocumentQuery.h"

#include <cstdint>
#include <vector>

namespace kestrel {

class CKestrelDoc;

class CDocumentRegistry : public IDocumentQuery {
public:
    static CDocumentRegistry& Instance();

    // Every document registers; only user documents join the list the fallback takes.
    void Register(CKestrelDoc* doc, bool userDocument);
    void Unregister(CKestrelDoc* doc);
    // The user documents, newest last.
    const std::vector<CKestrelDoc*>& Documents() const noexcept { return m_documents; }
    bool IsAlive(const CKestrelDoc* doc) const noexcept;

    void SetActiveDocument(CKestrelDoc* doc) noexcept { m_pActiveDocument = doc; }
    CKestrelDoc* GetActiveDocument() const noexcept { return m_pActiveDocument; }
    // The document of the view in the active child window (the user interface sets it).
    void SetFrameDocument(CKestrelDoc* doc) noexcept { m_pFrameDocument = doc; }
    CKestrelDoc* GetFrameDocument() const noexcept { return m_pFrameDocument; }

    // The document a query is meant for, or null.
    CKestrelDoc* FindTarget() const noexcept;
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b) override;

private:
    std::vector<CKestrelDoc*> m_documents;  // user documents, newest last
    std::vector<CKestrelDoc*> m_alive;      // every live document, copies too
    CKestrelDoc* m_pActiveDocument = nullptr;
    CKestrelDoc* m_pFrameDocument = nullptr;
};

// Designates a document for the time of an operation (loading, storing) and
// restores the previous designation afterwards.
class ScopedActiveDocument {
public:
    explicit ScopedActiveDocument(CKestrelDoc& doc);
    ~ScopedActiveDocument();
    ScopedActiveDocument(const ScopedActiveDocument&) = delete;
    ScopedActiveDocument& operator=(const ScopedActiveDocument&) = delete;

private:
    CKestrelDoc* m_pPrevious;
};

}  // namespace kestrel
