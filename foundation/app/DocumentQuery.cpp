/*
 * Holds the one registered document query and forwards keyed calls to it.
 */
#include "foundation/app/DocumentQuery.h"

#include "foundation/app/KestrelApp.h"

namespace kestrel {
namespace {

// A plain pointer that nothing here deletes: whoever registers the object keeps ownership and must
// register null or another one before destroying it.
IDocumentQuery*& registeredQuery() {
    static IDocumentQuery* query = nullptr;
    return query;
}

}  // namespace

void CKestrelApp::SetDocumentQuery(IDocumentQuery* query) { registeredQuery() = query; }

IDocumentQuery* CKestrelApp::GetDocumentQuery() { return registeredQuery(); }

std::intptr_t CKestrelApp::QueryActiveDocument(int key, std::intptr_t a, std::intptr_t b) {
    IDocumentQuery* query = registeredQuery();
    return query ? query->DocValue(key, a, b) : 0;
}

bool MehrfachbelegungAbfragen() { return CKestrelApp::QueryActiveDocument(DocKey::kOccupancyMode) != 0; }

}  // namespace kestrel
