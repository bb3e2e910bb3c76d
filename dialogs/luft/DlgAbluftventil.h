#pragma once
// The exhaust-air valves of a chimney section: the exhaust-air volume flow
// and temperature, the type of the first valve with its resistance and an
// optional second valve. The types come from table SONST (key "ABLV"):
// the name, and "minimum;maximum#x" with x the valve's diameter.
#include "dialogs/base/KtrDialog.h"

#include <memory>
#include <string>
#include <vector>

namespace kestrel {
class CAbluftVentil;
struct PageRequest;
}

namespace kestrel::ui {

class CMyComboBox;

class CDlgAbluftventil : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 400;

    CDlgAbluftventil(QWidget* parent, CAbluftVentil* ventile, int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CAbluftVentil& Ventile() const { return *m_pVentile; }
    CMyComboBox* TypCombo(int ventil) const;
    // The WERTE texts of the types, in the order of the combos (the hidden list 1546).
    const std::vector<std::string>& Werte() const { return m_Werte; }

    // Takes over the limits of the type at index of the list (and x); -1 changes nothing.
    void UebernimmTyp(int ventil, int index);
    void OnTypChanged(int ventil);
    void OnZweitesVentil();
    // Stores and checks; the status goes to the valve data.
    void ApplyPage() override;
    void EndWithResult() override { ApplyPage(); }

    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    void FillTypes();
    CAbluftVentil* m_pVentile;
    std::vector<std::string> m_Werte;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
