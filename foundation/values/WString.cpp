/*
 * Keeps a text as a value item: it is shown, stored and archived unchanged, without units or
 * limits.
 */
#include "foundation/values/WString.h"

#include "platform/archive/Archive.h"

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CWString, CWerte, 1)

std::string CWString::GetText(bool) const { return m_strValue; }

void CWString::SetText(std::string_view text) {
    // Before the assignment, or the history would receive the new text.
    RememberBeforeEdit();
    m_strValue = std::string(text);
}

// Leaves the id list and the failure flag untouched.
std::string CWString::Check(std::vector<int>*, int*) { return {}; }

void CWString::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strValue;
        SerializeTail(ar);
    } else {
        std::string value;
        ar >> value;
        // Read before assigning, so a read that throws keeps the old text.
        const Tail tail = LoadTail(ar);
        m_strValue = std::move(value);
        ApplyTail(tail);
    }
}

void CWString::CopyFrom(const CWString& other) {
    CopyBaseFrom(other);
    m_strValue = other.m_strValue;
}

}  // namespace kestrel
