#pragma once
// A number with units: stored in the base unit, shown and entered in the shown unit.

#include "foundation/values/Werte.h"

namespace kestrel {

class CWDouble : public CWerte {
    KESTREL_DECLARE_DYNCREATE(CWDouble);

public:
    CWDouble() = default;

    // The value in the shown unit, formatted by that unit, with the decimal
    // separator and trailing zeros removed ("12.5", "3"); "*" appended while
    // the program set it; a lone "*" for a result while nothing is calculated.
    std::string GetText(bool baseUnit) const override;
    // Reads the number at the start of the text (the decimal separator or
    // "." accepted) in the shown unit. Clears CalculatedFlag when the number
    // differs from the one shown last.
    void SetText(std::string_view text) override;
    // Range check by the project's input-limit mode; see Werte.h.
    std::string Check(std::vector<int>* failedIds, int* failed) override;
    void Serialize(archive::CArchive& ar) override;

    // A short number for listings and the tag description: at most four
    // decimals, trailing zeros blanked so that the text keeps its length
    // ("12.5   "); "" for 0 when skipZero is set.
    std::string GetCompactText(bool skipZero) const;

    void CopyFrom(const CWDouble& other);

    // The value in the base unit.
    double GetValue() const noexcept { return m_dValue; }
    void SetValue(double value) noexcept { m_dValue = value; }
    // The number last shown or entered, in the shown unit.
    double GetShownValue() const noexcept { return m_dShown; }

private:
    double m_dValue = 0.0;
    mutable double m_dShown = 0.0;
};

// A number as the result pane shows it, for every number a user reads:
// rounded to 1/factor (halves away from zero; not rounded when factor is 0),
// then written as a value item without a unit writes it: six decimals, the
// decimal separator, trailing zeros and a trailing separator dropped, never
// "-0" (3.14159 with 100 -> "3,14", -32.5 -> "-32,5", 5 -> "5").
std::string ZahlText(double value, double factor = 0.0);
// A text that holds just a number (either decimal separator, blanks around
// it) in the same way; any other text as it is ("*.**", "--", "1.1 x 2").
std::string ZahlText(std::string_view text);

}  // namespace kestrel
