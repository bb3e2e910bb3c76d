#pragma once
// The geometry page of a chimney section (template 506): the geometry page
// and the offset. Two of angle, displacement, length and rise of the
// inclined part given, "&Ermitteln" finds the others, L or H of the section,
// and enters the offset's bend into the section's resistances.
#include "dialogs/rohr/DlgGeomet.h"

namespace kestrel {
class CSchorn;
class CZeta;
}

namespace kestrel::ui {

// The offset's bend among the first four entries of a resistance list (from
// the second with the entry row of the extended page): the first mitre
// (type 1 or 2); -1 when there is none.
int FindeVersatzKnick(const CZeta& zeta, bool erweitert);

class CDlgGeomet_V : public CDlgGeomet {
    Q_OBJECT
public:
    CDlgGeomet_V(QWidget* parent, CSchorn* schorn, int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // Radio buttons 1693 to 1695.
    void OnModus();
    // Check boxes 1507 to 1510: the value to determine or to give.
    void OnGegeben(int checkId);
    // "&Ermitteln".
    void OnErmitteln();
    // Hint button 1744.
    void OnHinweis();
    void ZeigeHinweis();
    void Aktualisiere();

    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    std::intptr_t OnItemProposal(CWerte* item) override;

protected:
    void OnInitDialog() override;

private:
    void EnableEdits();
    void VerlasseVersatz(int vorher);
    void TrageKnickEin(CZeta& zeta, double alpha);
    int m_nModus = 0;
};

}  // namespace kestrel::ui
