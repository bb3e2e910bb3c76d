#pragma once
// The value-owner interface of every model object that owns value items.
//
// The input pages talk to the object through it (proposal, presets, unit
// change, committed value, refresh before showing), the document validates
// through it, and the value balloon and printouts list its values with it.
// The operations stand in the order of old: the first seven have no body
// here. The class key names the object's profile section, where its limits,
// presets and the units the user chose for its items are kept.

#include "foundation/values/Werte.h"

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Input status of a value owner.
inline constexpr int kStatusNotValidated = 0;
inline constexpr int kStatusValid = 1;
inline constexpr int kStatusFaulty = 2;

// One line of an object's value listing.
struct ValueLine {
    // What the data-access hand-over reads a line as.
    enum Art : int { kSonstige = -1, kDruckbedingung = 0, kTemperaturbedingung = 3 };
    std::string label;
    std::string value;
    std::string unit;
    int art = kSonstige;
    // The line's number in a listing whose cursor is no line counter (the
    // head's encodes the chosen result too); -1: the cursor counts the lines.
    int nummer = -1;
};

class CQMTBase {
public:
    virtual ~CQMTBase() = default;

    // F3 "Vorschlag": give this item its proposal or default.
    virtual void SetDefault(CWerte& item) = 0;
    // F2 without a preset command of the page: store the current values as presets.
    virtual void SaveDefaults() = 0;
    // The user chose another shown unit for the item: give related items the
    // same unit and store it with SaveUnitSetting.
    virtual void OnUnitChanged(CWerte& item) = 0;
    // A control committed a value: set states, recompute what depends on it;
    // true when the object handled the item.
    virtual bool OnValueChanged(CWerte& item) = 0;
    // Refresh the proposed values before a page shows them.
    virtual void SetProposal() = 0;
    // The class's fixed key, also its profile section.
    virtual std::string_view GetClassKey() const = 0;
    // Checks every item in use: the message lines joined into *message, the
    // failed control ids into *failedIds (each when given); sets the status;
    // true when any item failed.
    virtual bool Validate(std::string* message, std::vector<int>* failedIds) = 0;
    // The next line of the value listing; the caller starts with cursor 0 and
    // calls until the result is 0. The base has no line.
    virtual int GetValueLine(int& cursor, ValueLine& line, int step, int flag);
    // The same line as the sketch and the value balloon show it: a value that
    // is just a number is written as the result pane writes numbers. The
    // texts of GetValueLine stay as they are for files and exchanges.
    int GetShownValueLine(int& cursor, ValueLine& line, int step, int flag);
    // An additional text of the object; the base has none.
    virtual std::string GetExtraText(int what) const;

    int GetStatus() const noexcept { return m_nStatus; }
    void SetStatus(int status) noexcept { m_nStatus = status; }

    // The item's shown unit into the main profile: section GetClassKey(),
    // entry "0x%04X" of the control id, value "%d # 0x%04X" of the unit key.
    bool SaveUnitSetting(const CWerte& item) const;
    // The unit stored for a control id (the leading decimal number of the
    // entry; only that counts), from defaultText when there is no entry.
    unsigned short LoadUnitSetting(unsigned short controlId, std::string_view defaultText) const;
    // The same for a class key, for class-wide unit choices read before any object exists.
    static unsigned short LoadUnitSetting(std::string_view classKey, unsigned short controlId,
                                          std::string_view defaultText);
    static bool SaveUnitSetting(std::string_view classKey, const CWerte& item);

protected:
    CQMTBase() = default;
    CQMTBase(const CQMTBase&) = default;
    CQMTBase& operator=(const CQMTBase&) = default;

    // Validation as every owner does it: empties the message, checks the
    // items in order (null entries are items not in use), joins their lines,
    // collects the failed ids, sets the status and returns whether any failed.
    bool ValidateItems(std::initializer_list<CWerte*> items, std::string* message, std::vector<int>* failedIds);
    bool ValidateItems(std::span<CWerte* const> items, std::string* message, std::vector<int>* failedIds);

    int m_nStatus = kStatusNotValidated;
};

}  // namespace kestrel
