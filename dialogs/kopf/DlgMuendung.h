#pragma once
// The outlet page "Mündung" (template 488): the designs of the outlet and of
// the combustion-air inlet from the catalogue with their resistance
// coefficients, and the position on the roof and the surroundings from which
// the outlet's wind pressure and its advice follow.
#include "dialogs/base/KtrDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel {
class CModul;
class CMuendung;
struct PageRequest;
}

namespace kestrel::ui {

class CCustComboBox;

class CDlgMuendung : public CKtrDialog {
    Q_OBJECT
public:
    CDlgMuendung(QWidget* parent, CMuendung* muendung, int promptMode = 1);
    ~CDlgMuendung() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CMuendung& Muendung() const noexcept { return *m_pMuendung; }
    CCustComboBox* Gestaltung() const;
    CCustComboBox* Eintritt() const;

    void OnGestaltung();
    void OnEintritt();
    void OnHindernisse();
    void OnLageOderRegion();
    // The enabling rules of the wind-pressure inputs and the inlet row.
    void ApplyEnabling();
    // Button 1645: the notice on the outlet.
    void OnInfo();
    // The system is an air-flue system: the inlet row is shown.
    bool IstLas() const;

    void AddTreeEntries(MaskEintrag& item) override;
    // The advice below the wind pressure in dark green.
    void RefreshColours() override;

    // The section below the head (the topmost chimney section).
    CModul* m_pVorModul = nullptr;
    // What the chosen outlet design fixes: its type and the inlet coefficient (-1 none).
    int m_nGestaltungsTyp = 0;
    double m_dEintrittFest = -1.0;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    // Cancel: the shared one of the input pages.
    void reject() override { OnSharedCancel(); }

private:
    CMuendung* m_pMuendung;
};

// The ";"-separated tokens of a catalogue entry ("text;flags;a;b;c;d").
std::vector<std::string> Tokens(const std::string& entry);

}  // namespace kestrel::ui
