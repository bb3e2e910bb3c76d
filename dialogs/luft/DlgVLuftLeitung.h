#pragma once
// The combustion-air line of an installation room or of a section: its
// length, cross-section and roughness, the supply-air temperature, and the
// single resistances of the line below them.
#include "dialogs/zeta/DlgZeta.h"

namespace kestrel {
class CVerbLuft;
}

namespace kestrel::ui {

class CBildFeld;

class CDlgVLuftLeitung : public CDlgZeta {
    Q_OBJECT
public:
    static constexpr int kTemplate = 507;

    CDlgVLuftLeitung(QWidget* parent, CVerbLuft* leitung, int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CVerbLuft& Leitung() const { return *m_pLeitung; }
    CBildFeld* Bild() const { return m_pBild; }

    // Combo 1249: one edit shows the diameter or the first side, each its own value.
    void OnShapeChanged();
    void EndWithResult() override;
    void ApplyPage() override { EndWithResult(); }
    void OnChoiceList(CWerte* item) override;

protected:
    void OnInitDialog() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override { OnSharedCancel(); }

private:
    CVerbLuft* m_pLeitung;
    CBildFeld* m_pBild = nullptr;
    bool m_bBereit = false;
};

}  // namespace kestrel::ui
