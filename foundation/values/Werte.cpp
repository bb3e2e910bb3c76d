/*
 * Carries what all value items share: their metadata, the undo history and the archived tail
 * behind the value. The derived SetText methods call RememberBeforeEdit before they change the
 * value, which pushes the old text when the user typed. Their Serialize methods write the value
 * and then the tail, and load in the same order. The history length and the cursor of the history
 * list are static and shared by all items.
 */
#include "foundation/values/Werte.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

using archive::CObject;
KESTREL_IMPLEMENT_DYNAMIC(CWerte, CObject, 1)

namespace {

constexpr unsigned kDefaultHintText = 40;  // "F1 = Hilfe"
constexpr unsigned kProgramSetText = 90;   // "(Wert wird vom Programm gesetzt)"
// A history longer than this is a damaged profile, not a wish.
constexpr int kMaxUndoSize = 1000;

int& undoSize() {
    static int size = -1;  // -1: not read yet
    return size;
}

int readUndoSize() {
    const double v = StringToDouble(CKestrelApp::GetProfileString("Global", "UndoSize", "0"));
    // Written as a negation so that NaN ends here too, along with 0 and negative numbers.
    if (!(v > 0.0)) return 0;
    // The limit is applied before the cast, so a huge entry cannot overflow the int.
    return v >= kMaxUndoSize ? kMaxUndoSize : static_cast<int>(v);
}

// The history list's cursor, shared by all items.
int& undoTextCursor() {
    static int cursor = -1;
    return cursor;
}

}  // namespace

// The history gets its full length at once, filled with empty texts; PushUndo replaces entries and
// never adds any.
CWerte::CWerte() {
    int& size = undoSize();
    if (size < 0) size = readUndoSize();
    if (size > 0) m_History.resize(static_cast<std::size_t>(size));
}

int CWerte::GetUndoSize() {
    int& size = undoSize();
    if (size < 0) size = readUndoSize();
    return size;
}

void CWerte::ForgetUndoSize() { undoSize() = -1; }

// Limits are given in the base unit, in which CWDouble checks them. Most parameters share one
// type, so the compiler accepts swapped arguments. The dirty and stored flags and the history stay
// as they are.
void CWerte::SetAttributes(unsigned short controlId, unsigned short helpId, unsigned short hintId,
                           unsigned short capabilities, unsigned short valueKind, unsigned short shownUnit,
                           unsigned short baseUnit, unsigned short unitLabelId, short state,
                           unsigned short rangeTextId, double minimum, double maximum, int checkFlag) {
    m_nID = controlId;
    m_nHelpID = helpId;
    m_nHintID = hintId;
    m_nCapabilities = capabilities;
    m_nValueKind = valueKind;
    m_nUnit = shownUnit;
    m_nBaseUnit = baseUnit;
    m_nUnitLabelID = unitLabelId;
    m_nState = state;
    m_nRangeTextID = rangeTextId;
    m_dMin = minimum;
    m_dMax = maximum;
    m_bCheck = checkFlag;
}

std::string_view CWerte::GetUnitName() const { return CMEinheitListe::Instance().GetUnitName(m_nUnit); }

std::string CWerte::GetHintText() const {
    std::string hint = LoadString(m_nHintID != 0 ? m_nHintID : kDefaultHintText);
    if (m_nState != kStateUser) hint += ", " + LoadString(kProgramSetText);
    return hint;
}

void CWerte::PushUndo(std::string_view text) {
    const std::size_t n = m_History.size();
    if (n == 0) return;
    // A text equal to the newest entry is not stored twice, and the undo position stays where it
    // is.
    if (m_History.back().m_strText == text) return;
    // Moves the oldest entry to the end, where the new text overwrites it: pushing "c" turns "",
    // "a", "b" into "a", "b", "c".
    std::rotate(m_History.begin(), m_History.begin() + 1, m_History.end());
    m_History.back().m_strText = std::string(text);
    m_nUndoIndex = static_cast<int>(n) - 1;
}

std::optional<std::string> CWerte::Undo() {
    if (m_nUndoIndex < 0 || static_cast<std::size_t>(m_nUndoIndex) >= m_History.size()) {
        MessageBeep();
        return std::nullopt;
    }
    // Hands out the text and steps back, without setting the value. With three entries the
    // position runs 2, 1, 0 and then -1, where the next call beeps.
    return m_History[static_cast<std::size_t>(m_nUndoIndex--)].m_strText;
}

bool CWerte::CanUndo() const { return !m_History.empty() && m_nUndoIndex >= 0; }

std::optional<std::string> CWerte::GetUndoText(bool restart) const {
    int& cursor = undoTextCursor();
    // Starts from the global length, not from this item's own; positions beyond a shorter history
    // give an empty text.
    if (restart) cursor = GetUndoSize() - 1;
    if (cursor < 0) return std::nullopt;
    const auto index = static_cast<std::size_t>(cursor--);
    return index < m_History.size() ? m_History[index].m_strText : std::string();
}

// Unlike plain assignment, this leaves the dirty flag alone and keeps the length of this item's
// history.
void CWerte::CopyBaseFrom(const CWerte& other) {
    m_nID = other.m_nID;
    m_nHelpID = other.m_nHelpID;
    m_nHintID = other.m_nHintID;
    m_nCapabilities = other.m_nCapabilities;
    m_nValueKind = other.m_nValueKind;
    m_nState = other.m_nState;
    m_nUnitLabelID = other.m_nUnitLabelID;
    m_nUnit = other.m_nUnit;
    m_nBaseUnit = other.m_nBaseUnit;
    m_nRangeTextID = other.m_nRangeTextID;
    m_dMin = other.m_dMin;
    m_dMax = other.m_dMax;
    m_bCheck = other.m_bCheck;
    m_nStored = other.m_nStored;
    m_nUndoIndex = other.m_nUndoIndex;
    // The lengths can differ when UndoSize was read again between the two constructions, so only
    // the common part is copied.
    const std::size_t n = std::min(m_History.size(), other.m_History.size());
    for (std::size_t i = 0; i < n; ++i) m_History[i].m_strText = other.m_History[i].m_strText;
}

void CWerte::RememberBeforeEdit() {
    if (!m_bDirty) return;
    PushUndo(GetText(false));
    // Cleared so that one edit is remembered once; a SetText by the program without a new edit
    // pushes nothing.
    m_bDirty = 0;
}

// The casts fix the widths in the archive at 16, 16 and 32 bits, matching the fields of Tail. Base
// unit, limits and ids are not written, so loading keeps those the item already has.
void CWerte::SerializeTail(archive::CArchive& ar) {
    ar << static_cast<std::int16_t>(m_nState) << static_cast<std::uint16_t>(m_nUnit)
       << static_cast<std::int32_t>(m_nStored);
}

// Static, so it cannot touch the item; the caller applies the tail once everything has been read.
CWerte::Tail CWerte::LoadTail(archive::CArchive& ar) {
    Tail tail{};
    ar >> tail.state >> tail.unit >> tail.stored;
    return tail;
}

void CWerte::ApplyTail(const Tail& tail) {
    m_nState = tail.state;
    m_nUnit = tail.unit;
    m_nStored = tail.stored;
}

}  // namespace kestrel
