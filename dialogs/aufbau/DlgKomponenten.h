#pragma once
// "Komponenten Feuerungsanlage": the kind of fireplace, the connecting
// piece's sections, where a heat exchanger, a trouser piece and a
// secondary-air device sit, on the copy of the structure that all six
// set-up pages share (Abbruch drops its changes with the others').
#include "dialogs/base/KtrDialog.h"

#include <memory>

class QComboBox;

namespace kestrel {
class CAufBauE;
struct PageRequest;
}  // namespace kestrel

namespace kestrel::ui {

enum class PositionsListe;

class CDlgKomponenten : public CKtrDialog {
    Q_OBJECT
public:
    CDlgKomponenten(QWidget* parent, CAufBauE* aufbau, int promptMode = 1);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // Empties the list and fills it by the connecting piece and the chimney
    // sections; its row is the stored position's (a position it no longer
    // offers gives way to its start row).
    void BuildList(int id);
    void BuildLists();
    void OnVerbChanged();
    void OnPositionChanged(int id);
    void OnHosenstueckChanged();
    void OnNebenluftChanged();

    QComboBox* Combo(int id) const;
    CAufBauE& Aufbau() const { return *m_pAufbau; }

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    int& Index(int id);
    CAufBauE* m_pAufbau;
    // The selected rows of the lists of positions 1683, 1679, 1680.
    int m_nNebenluftIndex = -1;
    int m_nWaermetauscherIndex = -1;
    int m_nHosenIndex = -1;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
