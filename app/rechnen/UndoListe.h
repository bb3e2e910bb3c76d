#pragma once
// The document's undo and redo stacks: complete copies of earlier calculated
// states, oldest first.
//
// Each copy is a document of its own (DocRole::Kopie, so it answers no keyed
// query) filled by CKestrelDoc::CopyDocument. The depth, profile
// "Global"/"UndoBuffer" (default 10), is the most copies one array keeps; a
// depth of 0 means no undo at all (nothing is pushed) and a negative one
// counts as 0.

#include <memory>
#include <vector>

namespace kestrel {

class CKestrelDoc;

class CUndoListe {
public:
    using Kopien = std::vector<std::unique_ptr<CKestrelDoc>>;

    // Reads the depth from the profile.
    CUndoListe();
    explicit CUndoListe(int depth);
    ~CUndoListe();
    CUndoListe(const CUndoListe&) = delete;
    CUndoListe& operator=(const CUndoListe&) = delete;

    // Drops the oldest copy when the array holds depth or more copies (at
    // most one per call).
    void Trim(Kopien& array) const;
    // Trim, then a new copy of the document is appended; nothing with depth 0.
    void PushCopy(Kopien& array, const CKestrelDoc& document) const;
    // PushCopy onto the undo array; the redo array is not touched.
    void PushUndo(const CKestrelDoc& document) { PushCopy(m_arrUndo, document); }
    // The current state goes onto the redo (undo) array and the newest undo
    // (redo) copy into the document, which then loses that copy. False, and
    // nothing changed, when there is no copy to go back to.
    bool Undo(CKestrelDoc& document);
    bool Redo(CKestrelDoc& document);
    // Deletes every copy of both arrays.
    void Clear();

    int GetDepth() const noexcept { return m_nDepth; }
    const Kopien& UndoKopien() const noexcept { return m_arrUndo; }
    const Kopien& RedoKopien() const noexcept { return m_arrRedo; }

private:
    bool Restore(Kopien& from, Kopien& to, CKestrelDoc& document);

    int m_nDepth = 10;
    Kopien m_arrUndo;
    Kopien m_arrRedo;
};

}  // namespace kestrel
