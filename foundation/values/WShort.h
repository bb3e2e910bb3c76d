#pragma once
// An integer value item (choices, counts, flags).

#include "foundation/values/Werte.h"

namespace kestrel {

class CWShort : public CWerte {
    KESTREL_DECLARE_DYNCREATE(CWShort);

public:
    CWShort() = default;

    // "%d"; the state and baseUnit do not matter.
    std::string GetText(bool baseUnit) const override;
    // The number at the start of the text, truncated toward zero (and held
    // to the int range).
    void SetText(std::string_view text) override;
    // Range check with integer bounds; see Werte.h.
    std::string Check(std::vector<int>* failedIds, int* failed) override;
    void Serialize(archive::CArchive& ar) override;

    // The compact text of the number as a CWDouble without units gives it.
    std::string GetCompactText(bool skipZero) const;

    void CopyFrom(const CWShort& other);

    int GetValue() const noexcept { return m_nValue; }
    void SetValue(int value) noexcept { m_nValue = value; }

private:
    std::int32_t m_nValue = 0;
};

}  // namespace kestrel
