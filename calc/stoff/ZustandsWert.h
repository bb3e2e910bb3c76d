#pragma once
// One property of a calculation state (CStoff, CRechnen): the number and the
// three fields a value item stores with it (state, shown unit, stored flag),
// kept, copied and stored like a CWDouble whose other attributes were never
// set, in 16 bytes instead of a value item's 112. Every section, heat
// generator and heat exchanger keeps two states per step, and a system of
// many floors has hundreds of steps: as value items they took gigabytes and
// most of the time a step's states were built and torn down.
//
// Where a listing shows such a property like an input value, it takes the
// value item the four fields make (AlsWert).

#include "foundation/values/WDouble.h"
#include "platform/archive/Archive.h"

#include <cstdint>
#include <string>

namespace kestrel {

class CZustandsWert {
public:
    double GetValue() const noexcept { return m_dValue; }
    void SetValue(double value) noexcept { m_dValue = value; }
    short GetState() const noexcept { return m_nState; }
    void SetState(short state) noexcept { m_nState = state; }
    unsigned short GetUnit() const noexcept { return m_nUnit; }
    int GetStoredFlag() const noexcept { return m_nStored; }

    // All four fields, as CWDouble::CopyFrom copies them.
    void CopyFrom(const CZustandsWert& other) noexcept { *this = other; }
    // The bytes of CWDouble::Serialize: the value, the state, the unit and the stored flag.
    void Serialize(archive::CArchive& ar);

    // The value item of these fields (base unit 0, no limits, no history).
    CWDouble AlsWert() const;
    std::string GetText(bool baseUnit) const { return AlsWert().GetText(baseUnit); }
    std::string GetCompactText(bool skipZero) const { return AlsWert().GetCompactText(skipZero); }

private:
    double m_dValue = 0.0;
    std::int32_t m_nStored = 1;
    std::int16_t m_nState = 0;
    std::uint16_t m_nUnit = 0;
};

}  // namespace kestrel
