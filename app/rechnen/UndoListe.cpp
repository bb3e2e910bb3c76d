/*
 * Moves complete document copies between two stacks whose last element is the newest state. Undo
 * and Redo are one step with the stacks swapped, done by Restore, while PushCopy keeps the growing
 * stack within the depth.
 */
#include "app/rechnen/UndoListe.h"

#include "app/doc/KestrelDoc.h"
#include "foundation/app/KestrelApp.h"

#include <algorithm>

namespace kestrel {

CUndoListe::CUndoListe() : CUndoListe(CKestrelApp::GetProfileInt("Global", "UndoBuffer", 10)) {}

CUndoListe::CUndoListe(int depth) : m_nDepth(std::max(depth, 0)) {}

CUndoListe::~CUndoListe() { Clear(); }

void CUndoListe::Trim(Kopien& array) const {
    if (!array.empty() && array.size() >= static_cast<std::size_t>(m_nDepth)) array.erase(array.begin());
}

void CUndoListe::PushCopy(Kopien& array, const CKestrelDoc& document) const {
    // Without this return a depth of 0 would still keep one copy, since Trim finds nothing to drop
    // in an empty array.
    if (m_nDepth == 0) return;
    Trim(array);
    auto copy = std::make_unique<CKestrelDoc>(DocRole::Kopie);
    copy->CopyDocument(document);
    array.push_back(std::move(copy));
}

bool CUndoListe::Restore(Kopien& from, Kopien& to, CKestrelDoc& document) {
    if (from.empty()) return false;
    // The current state is saved before CopyDocument overwrites it, and the source copy is popped
    // only after it has been read.
    PushCopy(to, document);
    document.CopyDocument(*from.back());
    from.pop_back();
    return true;
}

bool CUndoListe::Undo(CKestrelDoc& document) { return Restore(m_arrUndo, m_arrRedo, document); }

bool CUndoListe::Redo(CKestrelDoc& document) { return Restore(m_arrRedo, m_arrUndo, document); }

void CUndoListe::Clear() {
    // Newest first, so that no copy outlives one made after it.
    while (!m_arrUndo.empty()) m_arrUndo.pop_back();
    while (!m_arrRedo.empty()) m_arrRedo.pop_back();
}

}  // namespace kestrel
