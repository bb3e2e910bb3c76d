#pragma once
// The heat exchanger's page (template 428): maker, type and year, outlet
// temperature, delivery pressure and volume flow at full and part load, the
// inlet and outlet spigots, the transition at the section inlet and the
// installation position, which keeps the companion mask "Lage".
#include "dialogs/base/KtrDialog.h"

#include <memory>

namespace kestrel {
class CAnschluss;
class CAufBauE;
class CWTauscher;
struct PageRequest;
struct SplitLage;
}

namespace kestrel::ui {

class CDlgWTauscher : public CKtrDialog {
    Q_OBJECT
public:
    CDlgWTauscher(QWidget* parent, CWTauscher* kopie, SplitLage* lage);
    ~CDlgWTauscher() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CWTauscher& Kopie() const noexcept { return *m_pKopie; }
    const CAufBauE* Aufbau() const;

    // The spigot's fields by its shape (inlet or outlet).
    void ShowSpigotFields(bool eintritt);
    void OnTransitionChanged();
    void OnPositionChanged();
    void AddTreeEntries(MaskEintrag& item) override;
    std::intptr_t Result(std::string_view name, std::intptr_t fallback) const override;
    void ApplyPage() override;
    void EndWithResult() override;
    // Stores and checks; complete, both spigots get area, circumference and
    // hydraulic diameter. The status (1 complete, 2 erroneous).
    int Pruefe();

    int m_nPositionIndex = -1;
    int m_nPosition = -1;  // 1 in the connecting piece, 2 in the vertical section
    bool m_bGewaehlt = false;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    CWTauscher* m_pKopie;
    SplitLage* m_pLage;
    std::shared_ptr<SplitLage> m_pGeteilt;  // keeps the split of the request alive with the page
};

}  // namespace kestrel::ui
