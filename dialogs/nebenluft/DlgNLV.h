#pragma once
// The secondary-air device's page (template 157): the product from the table
// of flaps and devices or typed in, the group after DIN 4795 or the factors of
// its characteristic, the setting pressure, the secondary air's temperature
// and humidity and the installation position, with the characteristic drawn
// beside. Between two sections the page keeps the companion mask "Lage".
#include "dialogs/base/KtrDialog.h"

#include <memory>

namespace kestrel {
class CAufBauE;
class CNebenLuft;
struct PageRequest;
struct SplitLage;
}

namespace kestrel::ui {

class CWndDiagKennlinie_NLV;

class CDlgNLV : public CKtrDialog {
    Q_OBJECT
public:
    CDlgNLV(QWidget* parent, CNebenLuft* kopie, SplitLage* lage);
    ~CDlgNLV() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CNebenLuft& Kopie() const noexcept { return *m_pKopie; }
    const CAufBauE* Aufbau() const;

    void OnHersteller();
    void OnTyp();
    void OnGruppe();
    void OnPosition();
    void ZeigeBereich();
    void PruefeGruppe();
    void FillPositionen();
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;
    void AddTreeEntries(MaskEintrag& item) override;
    // "Position": the chosen position number, the fallback before one was chosen.
    std::intptr_t Result(std::string_view name, std::intptr_t fallback) const override;
    void EndWithResult() override;

    int m_nPositionIndex = -1;
    int m_nPosition = -1;
    bool m_bGeteilt = false;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    void Diagramm();
    CNebenLuft* m_pKopie;
    SplitLage* m_pLage;
    std::shared_ptr<SplitLage> m_pGeteilt;  // keeps the split of the request alive with the page
    CWndDiagKennlinie_NLV* m_pDiagramm = nullptr;
};

}  // namespace kestrel::ui
