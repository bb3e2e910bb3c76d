#include "foundation/app/DocumentQuery.h"

#include "foundation/app/KestrelApp.h"

namespace kestrel {
namespace {

IDocumentQuery*& registeredQuery() {
    static IDocumentQuery* query = nullptr;
    return query;
}

const CBelegungsLauf*& laufenderBelegungsLauf() {
    static const CBelegungsLauf* lauf = nullptr;
    return lauf;
}

bool mehrfachbelegungAbfragen() { return CKestrelApp::QueryActiveDocument(DocKey::kOccupancyMode) != 0; }

}  // namespace

void CKestrelApp::SetDocumentQuery(IDocumentQuery* query) { registeredQuery() = query; }

IDocumentQuery* CKestrelApp::GetDocumentQuery() { return registeredQuery(); }

std::intptr_t CKestrelApp::QueryActiveDocument(int key, std::intptr_t a, std::intptr_t b) {
    IDocumentQuery* query = registeredQuery();
    return query ? query->DocValue(key, a, b) : 0;
}

CBelegungsLauf::CBelegungsLauf() : m_pVorher(laufenderBelegungsLauf()), m_bMehrfach(mehrfachbelegungAbfragen()) {
    laufenderBelegungsLauf() = this;
}

CBelegungsLauf::~CBelegungsLauf() { laufenderBelegungsLauf() = m_pVorher; }

bool CBelegungsLauf::Mehrfachbelegung() {
    const CBelegungsLauf* lauf = laufenderBelegungsLauf();
    return lauf ? lauf->m_bMehrfach : mehrfachbelegungAbfragen();
}

}  // namespace kestrel
