#pragma once
// A text value item (names, designations, remarks).

#include "foundation/values/Werte.h"

namespace kestrel {

class CWString : public CWerte {
    KESTREL_DECLARE_DYNCREATE(CWString);

public:
    CWString() = default;

    std::string GetText(bool baseUnit) const override;
    void SetText(std::string_view text) override;
    // Texts have no range: always "".
    std::string Check(std::vector<int>* failedIds, int* failed) override;
    void Serialize(archive::CArchive& ar) override;

    void CopyFrom(const CWString& other);

    const std::string& GetValue() const noexcept { return m_strValue; }
    void SetValue(std::string value) { m_strValue = std::move(value); }

private:
    std::string m_strValue;
};

}  // namespace kestrel
