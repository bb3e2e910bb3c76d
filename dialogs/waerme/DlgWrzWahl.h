#pragma once
// "Feuerstätte tauschen": in multiple occupancy the heat-generator page takes
// over another position's data, or exchanges its data with another position.
#include "dialogs/base/KtrDialog.h"

#include <memory>
#include <vector>

class QListWidget;

namespace kestrel {
class CModul;
class CWaerme;
}  // namespace kestrel

namespace kestrel::ui {

class CDlgWrzWahl : public CKtrDialog {
    Q_OBJECT
public:
    explicit CDlgWrzWahl(QWidget* parent);
    // Set before exec; afterwards the chosen generator ("Über&nahme") or the
    // current one with exchanged data ("&Vertauschen"). exec: 1 for both, 2 "Abbruch".
    CWaerme* m_pWaerme = nullptr;
    QListWidget* List() const { return m_pList; }
    void FillList();
    void OnTakeOver();
    void OnSwap();
    // The hint in dark red, the rest as every page.
    void RefreshColours() override;

protected:
    void OnInitDialog() override;

private:
    CWaerme* At(int index) const;
    QListWidget* m_pList = nullptr;
    std::vector<std::unique_ptr<CModul>>* m_pArray = nullptr;
    // Of the current heat generator in the array; -1 while its number pair is not there.
    int m_nCurrent = -1;
};

}  // namespace kestrel::ui
