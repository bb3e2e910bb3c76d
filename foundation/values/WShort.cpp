/*
 * Keeps a whole number as a value item, with entry, range check and archive. Entered text passes
 * through a double and is then fitted to the int range. The range check uses the same skip
 * conditions and widening as CWDouble, and the compact text is borrowed from a temporary CWDouble.
 */
#include "foundation/values/WShort.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/util/Numeric.h"
#include "foundation/values/WDouble.h"
#include "platform/archive/Archive.h"

#include <climits>
#include <cmath>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CWShort, CWerte, 1)

std::string CWShort::GetText(bool) const { return std::to_string(m_nValue); }

void CWShort::SetText(std::string_view text) {
    RememberBeforeEdit();
    // "3.9" gives 3 and "-3.9" gives -3. The tests below come before the cast because casting NaN
    // or a number outside the int range is undefined.
    const double v = std::trunc(StringToDouble(text));
    if (!(v == v)) m_nValue = 0;  // NaN
    else if (v >= static_cast<double>(INT_MAX)) m_nValue = INT_MAX;
    else if (v <= static_cast<double>(INT_MIN)) m_nValue = INT_MIN;
    else m_nValue = static_cast<std::int32_t>(v);
}

std::string CWShort::Check(std::vector<int>* failedIds, int* failed) {
    if ((m_dMin == m_dMax && m_bCheck == 0) || m_nState == kStateResult || InputLimitMode() == kInputLimitKeine)
        return {};
    // Widened as the number check widens: a negative minimum is multiplied
    // and a negative maximum divided, so "Erweitert" never narrows the range.
    const double factor = InputLimitMode() == kInputLimitErweitert ? 10.0 : 1.0;
    // Widened first, then truncated: limits 5 and 20 become 0.5 and 200, and so 0 and 200.
    const double lower = std::trunc(m_dMin < 0.0 ? m_dMin * factor : m_dMin / factor);
    const double upper = std::trunc(m_dMax < 0.0 ? m_dMax / factor : m_dMax * factor);
    const double value = m_nValue;
    if (lower <= value && value <= upper) return {};

    // The message names the limits as set, not the widened ones.
    std::string message = FormatString(m_nRangeTextID, m_dMin, m_dMax);
    message += ' ';
    message += GetUnitName();
    if (failedIds) {
        failedIds->push_back(m_nID);
        message += "\r\n";
    }
    if (failed) *failed = 1;
    return message;
}

void CWShort::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_nValue;
        SerializeTail(ar);
    } else {
        std::int32_t value = 0;
        ar >> value;
        // The tail is read before the value is assigned, so a read that throws changes nothing.
        const Tail tail = LoadTail(ar);
        m_nValue = value;
        ApplyTail(tail);
    }
}

std::string CWShort::GetCompactText(bool skipZero) const {
    // A fresh CWDouble has state user and no units, so nothing is converted and no "*" is added:
    // 12 gives "12" and five blanks.
    CWDouble number;
    number.SetValue(m_nValue);
    return number.GetCompactText(skipZero);
}

void CWShort::CopyFrom(const CWShort& other) {
    CopyBaseFrom(other);
    m_nValue = other.m_nValue;
}

}  // namespace kestrel
