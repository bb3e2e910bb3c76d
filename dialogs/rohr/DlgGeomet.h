#pragma once
// The geometry page of a pipe section (template 485): stretched length and
// effective height, the height of a top extension, the outer surface in four
// zones (as shares or as lengths), the cross-section of the inner pipe and,
// with an air duct or a shaft, of the shaft; sizes chosen from the system or
// the standard list (F4) and stepped with the spinners.
#include "dialogs/base/KtrDialog.h"

#include <memory>

class QGridLayout;
class QGroupBox;

namespace kestrel {
class CRohr;
class CWerte;
struct PageRequest;
}

namespace kestrel::ui {

class CParsedEdit;

// The shape a manufacturer system lists for a section: the current one when
// listed, else the highest listed, else -1 (also without QUERSCHN).
int GelisteteForm(int system, int current);

class CDlgGeomet : public CKtrDialog {
    Q_OBJECT
public:
    CDlgGeomet(QWidget* parent, CRohr* rohr, int promptMode, int templateId = 485);
    ~CDlgGeomet() override;
    // The page of a connecting piece (SeiteVon<CVerb>) or a chimney section (SeiteVon<CSchorn>).
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CRohr& Rohr() const { return *m_pRohr; }
    CParsedEdit* Edit(int id) const;

    // The page's operations.
    // The inner pipe by its shape: labels, second side, the value edit 1039 shows.
    void LayoutInnen();
    // Selection change of 1073: the layout, then the system shape check.
    void OnInnenForm();
    // Selection change of 1074: the shaft by its shape.
    void LayoutSchacht();
    // The shape the manufacturer system lists (question 10258 unless silent).
    void PruefeSystemForm();
    // Check box 1743.
    void OnSchachtEingabe();
    // The surface zones as shares (mode 0) or lengths (mode 1).
    void LayoutMantel();
    void ZeigeSchacht(bool show);
    // What the page does each time it is shown.
    void OnShow();

    std::intptr_t OnFreeInput(int controlId, CWerte* item) override;
    void OnChoiceList(CWerte* item) override;
    std::intptr_t OnSpinQuery(int code, CWerte* item) override;
    std::intptr_t OnItemPreset(CWerte* item) override;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void reject() override;
    // The shape combo that takes the focus: the shaft's with an air duct, else the inner pipe's.
    void FocusShapeCombo();
    // The page's layout, where the page of the offset adds its group.
    QGridLayout* Raster() const { return m_pRaster; }
    bool m_bInit = false;

private:
    // The controls of one pipe's cross-section: size, its label, spinner, and the second side's label, edit and unit.
    struct FormControls {
        int edit, label, spinner, label2, edit2, unit2;
    };
    void LayoutForm(const FormControls& c, const CWShort& form, CWerte& durchmesser, CWerte& weite1, CWerte& weite2);
    void Binde(CWerte& item);
    void Loese(CWerte& item);
    void SetLabel(int id, unsigned stringId);
    void Show(int id, bool show);
    bool HatLuftfuehrung() const;
    CRohr* m_pRohr;
    QGridLayout* m_pRaster = nullptr;
    QGroupBox* m_pSchacht = nullptr;
    QGroupBox* m_pInnen = nullptr;
    bool m_bZone4 = true;
};

}  // namespace kestrel::ui
