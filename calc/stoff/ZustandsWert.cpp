/*
 * Writes and reads the four fields of a state value in one fixed order, and expands them into a
 * full value item for listings.
 */
#include "calc/stoff/ZustandsWert.h"

namespace kestrel {

void CZustandsWert::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dValue << m_nState << m_nUnit << m_nStored;
    } else {
        double value = 0.0;
        std::int16_t state = 0;
        std::uint16_t unit = 0;
        std::int32_t stored = 0;
        // Must read in the order of the storing branch.
        ar >> value >> state >> unit >> stored;
        m_dValue = value;
        m_nState = state;
        m_nUnit = unit;
        m_nStored = stored;
    }
}

CWDouble CZustandsWert::AlsWert() const {
    CWDouble item;
    item.SetValue(m_dValue);
    item.SetState(m_nState);
    item.SetUnit(m_nUnit);
    item.SetStoredFlag(m_nStored);
    return item;
}

}  // namespace kestrel
