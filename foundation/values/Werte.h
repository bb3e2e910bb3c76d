#pragma once
// Typed value items: every number or text a model object shows, takes from
// the user or computes.
//
// An item carries its value with what the input pages need around it: the
// control it is shown in, its help and hint, which commands its context menu
// offers and which characters its edit accepts, who set the value (its
// state), the unit it is shown in and the unit it is stored in, its limits and
// range message, and a short history of earlier texts for undo. Values are
// stored in the base unit; the shown unit only changes display and entry.
//
// Kinds: CWDouble (number with units), CWShort (integer), CWString (text).
// Items are plain value objects: cheap to construct and copy (no allocation
// while the history is off, which it is by default).

#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Commands the context menu and function keys may offer for an item.
namespace WerteCaps {
inline constexpr unsigned short kProposal = 0x01;   // "Vorschlag", F3
inline constexpr unsigned short kPresets = 0x02;    // "Voreinstellung...", F2
inline constexpr unsigned short kUnit = 0x04;       // "Maßeinheit...", F5
inline constexpr unsigned short kHelp = 0x08;       // "Hilfe", Shift+F1
inline constexpr unsigned short kFreeInput = 0x10;  // "Eingabe", F6
inline constexpr unsigned short kChoice = 0x20;     // "Auswahl", F4
}  // namespace WerteCaps

// Characters the edit control accepts.
namespace WerteKind {
inline constexpr unsigned short kInteger = 1;          // digits and a leading minus
inline constexpr unsigned short kDigits = 2;           // digits only
inline constexpr unsigned short kDecimal = 4;          // digits, one separator, a leading minus
inline constexpr unsigned short kUnsignedDecimal = 8;  // digits and one separator
inline constexpr unsigned short kAny = 0xFFFF;         // any character (passed as -1 of old)
}  // namespace WerteKind

// Who set the value. Every state but kUser marks the shown text with "*".
inline constexpr short kStateUser = 0;    // entered by the user
inline constexpr short kStatePreset = 2;  // preset or proposed by the program
inline constexpr short kStateResult = 3;  // a calculation result: never range-checked

// Hint texts that many value items share (string ids).
inline constexpr unsigned short kHintHilfe = 40;            // "F1 = Hilfe"
inline constexpr unsigned short kHintAuswahlfenster = 57;   // "F1 = Hilfe, F2 = als Vorschlag, F4 = Auswahlfenster"
inline constexpr unsigned short kHintAuswahl = 266;         // "F1 = Hilfe, F4 = Auswahl"

// One remembered text of an item's undo history.
class CUndoBuffer : public archive::CObject {
public:
    CUndoBuffer() = default;
    explicit CUndoBuffer(std::string text) : m_strText(std::move(text)) {}
    std::string m_strText;
};

class CWerte : public archive::CObject {
    KESTREL_DECLARE_DYNAMIC(CWerte)

public:
    CWerte();
    CWerte(const CWerte&) = default;
    CWerte& operator=(const CWerte&) = default;
    ~CWerte() override = default;

    // All metadata in one call, in this order; the value is not touched.
    void SetAttributes(unsigned short controlId, unsigned short helpId, unsigned short hintId,
                       unsigned short capabilities, unsigned short valueKind, unsigned short shownUnit,
                       unsigned short baseUnit, unsigned short unitLabelId, short state,
                       unsigned short rangeTextId, double minimum, double maximum, int checkFlag);

    // The value as text: in the shown unit, or in the base unit when baseUnit is set.
    virtual std::string GetText(bool baseUnit) const = 0;
    // Takes an entered text; the state is left to the owner.
    virtual void SetText(std::string_view text) = 0;
    // The range message of a value outside its limits, else "". Adds the
    // control id to failedIds and sets *failed (each when given).
    virtual std::string Check(std::vector<int>* failedIds, int* failed) = 0;

    // Name of the shown unit ("" when the units table has no such key).
    std::string_view GetUnitName() const;
    // Status-bar hint: the hint text (string 40 "F1 = Hilfe" without one),
    // with ", (Wert wird vom Programm gesetzt)" while the program set the value.
    std::string GetHintText() const;

    // Undo history. UndoSize ("Global"/"UndoSize", default 0) is read when
    // the first item of the run is constructed; 0 means no history.
    void PushUndo(std::string_view text);
    // The text at the undo position, walking from the newest to the oldest;
    // nothing (and a beep) when there is none.
    std::optional<std::string> Undo();
    bool CanUndo() const;
    // The history newest first for the history list. One cursor serves all
    // items: restart puts it on the newest entry; nothing once it passed the oldest.
    std::optional<std::string> GetUndoText(bool restart) const;

    static int GetUndoSize();
    // Forgets UndoSize, so that the next constructed item reads it again (tests).
    static void ForgetUndoSize();

    // Metadata.
    unsigned short GetID() const noexcept { return m_nID; }
    // Another control shows the item (two items edited in one field).
    void SetID(unsigned short id) noexcept { m_nID = id; }
    unsigned short GetHelpID() const noexcept { return m_nHelpID; }
    unsigned short GetHintID() const noexcept { return m_nHintID; }
    unsigned short GetCapabilities() const noexcept { return m_nCapabilities; }
    unsigned short GetValueKind() const noexcept { return m_nValueKind; }
    short GetState() const noexcept { return m_nState; }
    void SetState(short state) noexcept { m_nState = state; }
    unsigned short GetUnitLabelID() const noexcept { return m_nUnitLabelID; }
    unsigned short GetUnit() const noexcept { return m_nUnit; }
    void SetUnit(unsigned short unit) noexcept { m_nUnit = unit; }
    unsigned short GetBaseUnit() const noexcept { return m_nBaseUnit; }
    unsigned short GetRangeTextID() const noexcept { return m_nRangeTextID; }
    double GetMin() const noexcept { return m_dMin; }
    double GetMax() const noexcept { return m_dMax; }
    void SetLimits(double minimum, double maximum) noexcept {
        m_dMin = minimum;
        m_dMax = maximum;
    }
    int GetCheckFlag() const noexcept { return m_bCheck; }
    // Archived and copied with the item; the item does not interpret it.
    int GetStoredFlag() const noexcept { return m_nStored; }
    void SetStoredFlag(int flag) noexcept { m_nStored = flag; }
    // Set by the edit control when the user types; SetText then remembers the old text.
    bool IsDirty() const noexcept { return m_bDirty != 0; }
    void SetDirty(bool dirty) noexcept { m_bDirty = dirty ? 1 : 0; }
    int GetUndoIndex() const noexcept { return m_nUndoIndex; }
    const std::vector<CUndoBuffer>& GetHistory() const noexcept { return m_History; }

protected:
    // Copies what CopyFrom of every kind copies: the ten 16-bit fields, both
    // limits, the check and stored flags, the undo index and the history texts.
    void CopyBaseFrom(const CWerte& other);
    // Step 1 of every SetText: remember the current text when the user typed.
    void RememberBeforeEdit();
    // The part of the archive that follows the value.
    void SerializeTail(archive::CArchive& ar);
    struct Tail {
        std::int16_t state;
        std::uint16_t unit;
        std::int32_t stored;
    };
    static Tail LoadTail(archive::CArchive& ar);
    void ApplyTail(const Tail& tail);

    unsigned short m_nID = 0;
    unsigned short m_nHelpID = 0;
    unsigned short m_nHintID = 0;
    unsigned short m_nCapabilities = 0;
    unsigned short m_nValueKind = 0;
    short m_nState = 0;
    unsigned short m_nUnitLabelID = 0;
    unsigned short m_nUnit = 0;
    unsigned short m_nBaseUnit = 0;
    unsigned short m_nRangeTextID = 0;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    std::int32_t m_nStored = 1;
    std::int32_t m_bDirty = 0;
    std::int32_t m_bCheck = 0;
    std::vector<CUndoBuffer> m_History;  // oldest first
    std::int32_t m_nUndoIndex = -1;
};

}  // namespace kestrel
