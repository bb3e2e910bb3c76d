#pragma once
// The chimney-head page (template 156): the kind of additional insulation
// or cladding of the head and its thermal resistance, entered directly or
// determined from up to three layers.
#include "dialogs/rohr/SchichtSeite.h"

#include <memory>

namespace kestrel {
class CSKopf;
struct PageRequest;
}

namespace kestrel::ui {

class CDlgSKopf : public CSchichtSeite {
    Q_OBJECT
public:
    CDlgSKopf(QWidget* parent, CSKopf* kopf, int promptMode = 1);
    ~CDlgSKopf() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CSKopf& Kopf() const noexcept { return *m_pKopf; }

    // The kind chosen (radio buttons 4711, 1091, 1092, 1097).
    void OnKeineDaemmung();
    void OnDaemmung();
    void OnVerkleidung();
    // Check box 1664: the resistance from the layers.
    void OnSchichten();
    void EnableDaemmung(bool enable);
    void OnRowSelected(int row) override;

    std::intptr_t OnItemLeft(int controlId, QWidget* next) override;
    // F2 does nothing on this page.
    std::intptr_t OnItemPreset(CWerte* item) override;

protected:
    void OnInitDialog() override;

private:
    void ZeigeBild();
    CSKopf* m_pKopf;
};

}  // namespace kestrel::ui
