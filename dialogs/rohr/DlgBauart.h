#pragma once
// The construction page "Aufbau" of a chimney section or a connecting piece:
// the wall in five rows (inner pipe, two insulation layers, air gap, shaft),
// each from the construction types and materials of the master tables or
// typed, with the manufacturers of the inner pipe and of the shaft, and the
// resulting resistance, wall thickness, roughness values and designations.
// Template 484 for a section with air routing, 489 without (no group boxes,
// no shaft manufacturer).
#include "dialogs/rohr/SchichtSeite.h"

#include "foundation/values/WString.h"

#include <memory>
#include <string>

namespace kestrel {
class CRohr;
struct PageRequest;
}

namespace kestrel::ui {

class CDlgBauart : public CSchichtSeite {
    Q_OBJECT
public:
    CDlgBauart(QWidget* parent, CRohr* rohr, int promptMode, int templateId = 484);
    ~CDlgBauart() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // The kind code of the section's default construction types (DefBauArt).
    static int Kennziffer(CRohr& rohr);

    CRohr& Rohr() const noexcept { return *m_pRohr; }
    bool MitLuft() const noexcept { return m_nTemplateId == 484; }

    // The manufacturer lists of row 1 (row 0) and row 5 (row 4), and what a
    // chosen manufacturer puts into the row's list of types.
    void FillHerstellerListe(int row);
    void OnHerstellerSelected(int row);
    void OnRowSelected(int row) override;
    // The page follows the section's binding to a manufacturer system.
    void UpdateSystemModus();
    // The section's default types where it has none yet.
    void ApplyDefaults();
    // The notice on insulation shells (button 1711, hidden on the page).
    void ZeigeDaemmInfo();

    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    std::intptr_t OnItemPreset(CWerte* item) override;
    const std::string* OnComboDisplayText(int index, QWidget* combo) override;
    int ExchangeItems(bool store) override;

    // The page's manufacturer texts (lists 1215 and 1651).
    CWString m_Hersteller;
    CWString m_HerstellerSchacht;
    bool m_bSystemModus = false;

protected:
    void OnInitDialog() override;

private:
    // The wall is now built from this page's layers.
    void WandAusSchichten();
    // The designations of the chosen construction type of row 1.
    void UebernimmKennzeichnung(int row);
    CRohr* m_pRohr;
    int m_nStatusBeiStart = 0;
    std::string m_strListText;
};

}  // namespace kestrel::ui
