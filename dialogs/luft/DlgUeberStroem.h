#pragma once
// The air-transfer opening of a chimney section: its shape, its diameter or
// sides and its resistance coefficient.
#include "dialogs/base/KtrDialog.h"

#include <memory>

namespace kestrel {
class CUeberStroem;
struct PageRequest;
}

namespace kestrel::ui {

class CDlgUeberStroem : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 1539;

    CDlgUeberStroem(QWidget* parent, CUeberStroem* oeffnung, int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CUeberStroem& Oeffnung() const { return *m_pOeffnung; }
    // Combo 1724: the second side only with a rectangle; one value for the
    // diameter and the first side.
    void OnShapeChanged();
    void ApplyPage() override;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    CUeberStroem* m_pOeffnung;
    bool m_bInit = false;
};

}  // namespace kestrel::ui
