#pragma once
// The page of the single resistances of one flue-gas path component: four
// rows (count, designation from the catalogue or typed, angle, zeta), the
// silencer, the transition at the section's inlet and the flue-gas damper.
#include "dialogs/base/KtrDialog.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
class CZeta;
class CRohr;
struct PageRequest;
}

namespace kestrel::ui {

class CCustComboBox;
class CParsedEdit;

class CDlgZeta : public CKtrDialog {
    Q_OBJECT
public:
    CDlgZeta(QWidget* parent, CZeta* zeta, int promptMode, int templateId = 442);
    ~CDlgZeta() override;
    // The page a component asks for, with its settings taken over.
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // Settings the creator assigns after construction.
    int m_nKatalogart = 1;
    int m_nTitelId = 0;
    int m_bEintritt = 0;
    int m_bOffenerEintritt = 0;
    int m_bKlappe = 0;
    CRohr* m_pRohr = nullptr;
    int m_nBauartCode = 0;
    double m_dBauartWert = 0.0;
    double m_dKennwert = -1.0;
    int m_nEintrittIndex = -1;

    std::vector<std::string> m_RowList;
    std::vector<std::string> m_EntryList;
    // Per row: name combo, angle edit, zeta edit switched off because the count is 0.
    std::array<std::array<bool, 3>, 4> m_Locks{};
    // Rows locked as a whole (an inserted entry): the count does not switch them on.
    std::array<bool, 4> m_RowLocked{};

    CZeta& Zeta() const { return *m_pZeta; }
    CCustComboBox* NameCombo(int row) const;
    CParsedEdit* CountEdit(int row) const;
    CParsedEdit* AngleEdit(int row) const;
    CParsedEdit* ZetaEdit(int row) const;

    void FillCatalogue();
    void ReloadCatalogue(int code, double value);
    void UpdateRow(int row);
    void UpdateAngleVisibility();
    void DisableRow(int row);
    void OnNameSelected(int row);
    void SetRowFreeInput(int row);
    void OnTransitionChanged();
    void OnDamperKindChanged();
    void OnDamperDeviceChanged();
    void OnSilencerMakerChanged();
    void OnSilencerDeviceChanged();
    void ShowSilencerValue();
    // The up/down pair beside a count edit.
    void StepCount(int row, int step);

    int ExchangeItems(bool store) override;
    void EndWithResult() override;
    void ApplyPage() override { EndWithResult(); }
    bool IsZetaPage() const override { return true; }
    std::intptr_t Result(std::string_view name, std::intptr_t fallback) const override;

    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    std::intptr_t OnCharAccepted(int character, CWerte* item) override;
    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    bool Reduced() const { return m_nTitelId == 233 || m_nTitelId == 10611; }
    int RowOfCount(const CWerte* item) const;
    void Show(int id, bool show);
    void Enable(int id, bool enable);
    CZeta* m_pZeta;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
