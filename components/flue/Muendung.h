#pragma once
// The chimney outlet and its position on the roof.
//
// The design of the outlet and of the combustion-air inlet with their
// resistance coefficients, the position against ridge and roof skin, the
// roof pitch, the region and nearby obstacles. From them the outlet-zone
// rule decides whether wind can act on the outlet and sets the wind velocity
// pressure P_L that the chimney head subtracts from the draught; the advice
// text tells by how much the chimney would have to be raised or shortened to
// leave that zone. The head owns one; the outlet page edits a copy.
//
// Lengths in m, angles in degrees, P_L in Pa. Presets and the unit choices
// of the lengths live in profile section "MUENDUNG" (the class key), the
// wind pressures in "Muendung" ("PL_INLAND", "PL_KUESTE").

#include "calc/ausgabe/AusgabeZeile.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "platform/archive/Archive.h"
#include "platform/archive/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

class CMuendung : public CQMTBase, public archive::CObject {
    KESTREL_DECLARE_DYNCREATE(CMuendung);

public:
    // Choices of the air-supply side, the region and the obstacles.
    static constexpr int kGleicheSeite = 0;
    static constexpr int kGegenueber = 1;
    static constexpr int kInland = 0;
    static constexpr int kKueste = 1;
    static constexpr int kKeineHindernisse = 0;
    static constexpr int kHindernisse = 1;

    CMuendung();
    CMuendung(const CMuendung& other);
    CMuendung& operator=(const CMuendung& other);
    ~CMuendung() override = default;

    // The outlet-zone rule: sets P_L and the advice text and returns P_L.
    double CalcGeschwindigkeitsdruck();
    // The angles alpha and beta under which the obstacle is seen, from L,
    // s1, s2 and h_H.
    void BerechneWinkel();
    // The number in the last two characters of the inlet design (-1 when it is empty).
    int GetNummer() const;
    // Back to a fresh object with the design "Offene Mündung".
    void ResetDefaults();

    void CopyFrom(const CMuendung& other);
    bool IsEqual(const CMuendung& other) const;
    bool IsDifferent(const CMuendung& other) const { return !IsEqual(other); }
    void Serialize(archive::CArchive& ar) override;
    // The value listing: raises the counter once and appends the lines.
    void AddAusgabe(AusgabeZeilen& lines, int& counter) const;

    // CQMTBase.
    void SetDefault(CWerte& item) override;
    void SaveDefaults() override;
    void OnUnitChanged(CWerte& item) override;
    bool OnValueChanged(CWerte& item) override;
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "MUENDUNG"; }
    bool Validate(std::string* message, std::vector<int>* failedIds) override;

    const std::string& GetHinweis() const noexcept { return m_strHinweis; }
    double GetPL() const noexcept { return m_dPL.GetValue(); }

    CWString m_strGestaltung;      // design of the outlet
    CWShort m_nFrei;               // stored and copied only
    CWString m_strEintritt;        // design of the combustion-air inlet
    std::int32_t m_bVergittert = 0;
    std::int32_t m_bZonenregelAus = 0;  // no wind pressure, no checks of the position
    CWDouble m_dZetaAustritt;
    CWDouble m_dZetaEintritt;
    CWDouble m_dA;                 // horizontal distance from the roof skin
    CWDouble m_dH;                 // height above the ridge (negative: below)
    CWDouble m_dDachneigung;
    CWShort m_nLuftSeite;          // kGleicheSeite, kGegenueber
    CWShort m_nRegion;             // kInland, kKueste
    CWShort m_nHindernisse;        // kKeineHindernisse, kHindernisse
    CWDouble m_dL;                 // distance to the obstacle
    CWDouble m_dAlpha;             // horizontal angle of the obstacle (computed)
    CWDouble m_dBeta;              // elevation angle of the obstacle (computed)
    CWDouble m_dPL;                // wind velocity pressure (computed)
    CWDouble m_dS1;
    CWDouble m_dS2;
    CWDouble m_dHH;                // height of the obstacle
    // Proposals of the outlet page for the two coefficients.
    double m_dZetaEintrittVorschlag = 0.0;
    double m_dZetaAustrittVorschlag = 0.0;
    std::string m_strHinweis;      // raise or shorten advice; empty when none

private:
    void SetItemAttributes();
    void SerializeMembers(archive::CArchive& ar, int v);
};

}  // namespace kestrel
