#pragma once
// The flue-gas/exhaust-air unit: the cross-section of its opening, the
// exhaust air's temperature and humidity, the sum of the opening's
// resistances and, once calculated, the exhaust-air volume flow.
#include "dialogs/base/KtrDialog.h"

#include <memory>
#include <string>

namespace kestrel {
class CAbgasAbluft;
struct PageRequest;
}

namespace kestrel::ui {

class CDlgAbgasABL : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 434;

    CDlgAbgasABL(QWidget* parent, CAbgasAbluft* einheit, int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CAbgasAbluft& Einheit() const { return *m_pEinheit; }
    // Combo 1589: edit 1590 shows the diameter or the first width, each its own value.
    void OnShapeChanged();
    // Stores and checks; faulty resistances make the unit faulty.
    void ApplyPage() override;
    void EndWithResult() override;

    std::string m_strVolumen = "*";  // the exhaust-air volume flow shown in 1262

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    CAbgasAbluft* m_pEinheit;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
