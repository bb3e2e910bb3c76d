/*
 * Converts a number between its stored base unit, its shown unit and its text. GetText converts
 * and formats, and notes the number in m_dShown; SetText compares an entry with that note to
 * decide whether the calculated results still hold. Check works on the stored value and converts
 * the limits only for the message. The ZahlText functions use the same formatting for plain
 * numbers.
 */
#include "foundation/values/WDouble.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/strings/FormatText.h"
#include "foundation/units/UnitTable.h"
#include "foundation/util/Numeric.h"
#include "platform/archive/Archive.h"
#include "platform/text/NumberText.h"

#include <optional>

namespace kestrel {

KESTREL_IMPLEMENT_DYNCREATE(CWDouble, CWerte, 1)

namespace {

// Decimals shown per unit key.
int decimalsOf(unsigned short unit) {
    switch (unit) {
    case 256: case 257: case 513: case 768: case 1025: case 1026: case 1282:
        return 2;
    case 258: case 259: case 512: case 514: case 515: case 771: case 773: case 1027: case 1283: case 1536:
    case 1792:
        return 1;
    case 769: case 1281: case 1284:
        return 3;
    case 770: case 772: case 1280: case 2048:
        return 4;
    case 1024:
        return 5;
    default:
        return 6;  // "%f": the areas, 2304, 49152 and 0
    }
}

void replaceFirst(std::string& s, char from, char to) {
    if (const auto p = s.find(from); p != std::string::npos) s[p] = to;
}

// shown with the decimals, the separator, no trailing zeros and no "-0".
std::string trimmedFixed(double shown, int decimals) {
    // The separator is fetched once, so that formatting and trimming agree on it.
    const char separator = DecimalSeparatorChar();
    std::string text = text::FormatFixed(shown, decimals, separator);
    // Only a text with a separator may lose zeros; otherwise "100" would shrink to "1". "12.50"
    // becomes "12.5", and "3.00" becomes "3." and then "3".
    if (text.find(separator) != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == separator) text.pop_back();
    }
    // A small negative value shows as 0, not as "-0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace

// The number of decimals follows the unit actually shown, not the stored one. m_dShown is mutable
// because this const method notes the converted number, before rounding to the decimals.
std::string CWDouble::GetText(bool baseUnit) const {
    unsigned short unit = m_nBaseUnit;
    double shown = m_dValue;
    if (!baseUnit && m_nUnit != m_nBaseUnit) {
        unit = m_nUnit;
        shown = ConvertUnit(m_dValue, m_nBaseUnit, m_nUnit);
    }
    m_dShown = shown;
    // This comes after m_dShown is set, so the number is noted even when only "*" is shown.
    if (m_nState == kStateResult && CalculatedFlag() == 0) return "*";

    std::string text = trimmedFixed(shown, decimalsOf(unit));
    if (m_nState != kStateUser) text.push_back('*');
    return text;
}

void CWDouble::SetText(std::string_view input) {
    // Must come first: it takes the old text through GetText, which needs the old value and also
    // renews m_dShown for the comparison below.
    RememberBeforeEdit();
    std::string text(input);
    const char separator = DecimalSeparatorChar();
    if (separator != '.') replaceFirst(text, separator, '.');
    double x = StringToDouble(text);
    // Compared in the shown unit, before the conversion to the base unit, as m_dShown is held in
    // the shown unit.
    if (x != m_dShown) SetCalculatedFlag(0);
    m_dShown = x;
    if (m_nUnit != m_nBaseUnit) x = ConvertUnit(x, m_nUnit, m_nBaseUnit);
    m_dValue = x;
}

// Equal limits with the check flag off mean that no range is set. The rounding is written back, so
// a check can change the stored value and limits in the digits beyond "%f".
std::string CWDouble::Check(std::vector<int>* failedIds, int* failed) {
    if ((m_dMin == m_dMax && m_bCheck == 0) || m_nState == kStateResult || InputLimitMode() == kInputLimitKeine)
        return {};
    // The limits and the value are compared as "%f" shows them.
    m_dValue = RoundAsPrinted(m_dValue);
    m_dMin = RoundAsPrinted(m_dMin);
    m_dMax = RoundAsPrinted(m_dMax);

    // With factor 10 the limits 2 and 50 widen to 0.2 and 500, and -20 and -5 widen to -200 and
    // -0.5. A limit of 0 stays 0.
    const double factor = InputLimitMode() == kInputLimitErweitert ? 10.0 : 1.0;
    const double lower = m_dMin < 0.0 ? m_dMin * factor : m_dMin / factor;
    const double upper = m_dMax < 0.0 ? m_dMax / factor : m_dMax * factor;
    if (lower <= m_dValue && m_dValue <= upper) return {};
    // Without a range text there is nothing to report, so the item does not count as failed.
    if (m_nRangeTextID == 0) return {};

    double shownMin = m_dMin;
    double shownMax = m_dMax;
    if (m_nUnit != m_nBaseUnit) {
        shownMin = ConvertUnit(m_dMin, m_nBaseUnit, m_nUnit);
        shownMax = ConvertUnit(m_dMax, m_nBaseUnit, m_nUnit);
    }
    std::string message = m_dMin <= m_dMax ? FormatString(m_nRangeTextID, shownMin, shownMax)
                                           : FormatString(m_nRangeTextID, shownMin);
    message += ' ';
    message += GetUnitName();
    if (failedIds) failedIds->push_back(m_nID);
    message += "\r\n";
    if (failed) *failed = 1;
    return message;
}

void CWDouble::Serialize(archive::CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dValue;
        SerializeTail(ar);
    } else {
        double value = 0.0;
        ar >> value;
        // Value and tail are both read before anything is assigned, so a read that throws leaves
        // the item as it was. The order must match the storing branch.
        const Tail tail = LoadTail(ar);
        m_dValue = value;
        ApplyTail(tail);
    }
}

// Starts from the text of GetText, so the decimals of the unit apply before the four here. The
// zero test looks at the base unit value.
std::string CWDouble::GetCompactText(bool skipZero) const {
    if (skipZero && m_dValue == 0.0) return {};
    std::string text = GetText(false);
    const char separator = DecimalSeparatorChar();
    if (separator != '.') replaceFirst(text, separator, '.');
    double v = StringToDouble(text);
    // Pushes the number away from zero before it is cut to four decimals: 1.23462 becomes 1.23466
    // and is written as 1.2347.
    v += v < 0.0 ? -0.00004 : 0.00004;
    text = text::FormatFixed(v, 4);
    // Blank the trailing zeros (and a point left last) so the text keeps its width.
    std::size_t i = text.size();
    while (i > 0 && text[i - 1] == '0') text[--i] = ' ';
    // For 10 the text "10.0000" loses its four zeros and then the point; the zero of the 10 stays,
    // because the loop stopped at the point.
    if (i > 0 && text[i - 1] == '.') text[i - 1] = ' ';
    if (separator != '.') replaceFirst(text, '.', separator);
    return text;
}

void CWDouble::CopyFrom(const CWDouble& other) {
    CopyBaseFrom(other);
    m_dValue = other.m_dValue;
    m_dShown = other.m_dShown;
}

std::string ZahlText(double value, double factor) {
    return trimmedFixed(factor > 0.0 ? RoundTo(value, factor) : value, decimalsOf(0));
}

std::string ZahlText(std::string_view text) {
    std::string zahl(text);
    while (!zahl.empty() && zahl.front() == ' ') zahl.erase(zahl.begin());
    while (!zahl.empty() && zahl.back() == ' ') zahl.pop_back();
    // Either separator, once.
    const auto komma = zahl.find(',');
    // A comma is turned only when the text has no point, so "1,5" is read as 1.5 and a text with
    // both keeps its comma.
    if (komma != std::string::npos && zahl.find('.') == std::string::npos) zahl[komma] = '.';
    const std::optional<double> x = text::ParseNumber(zahl);
    // A text that is no number goes back with its blanks, not as the trimmed copy.
    return x ? ZahlText(*x) : std::string(text);
}

}  // namespace kestrel
