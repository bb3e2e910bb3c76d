#pragma once
// The basic-data page (template 153): altitude of the site, the two
// constants, the outside air temperatures, and the ambient temperatures of
// the zones in three sets by the rear ventilation of the sections; one set
// at a time is shown in the same seven edits. F4 on the altitude takes it
// from the location table, F2 makes it the preset.
#include "dialogs/base/KtrDialog.h"

#include <array>
#include <memory>

namespace kestrel {
class CGrunddaten;
class CWDouble;
struct PageRequest;
}

namespace kestrel::ui {

class CDlgGrunddaten : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 153;

    CDlgGrunddaten(QWidget* parent, CGrunddaten* grunddaten, int promptMode = 1);
    ~CDlgGrunddaten() override;
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    // Set by the creator: the structure's arrangement hides the outside air
    // temperature of the secondary air in single occupancy.
    bool m_bNebenluftAusblenden = false;

    CGrunddaten& Grunddaten() const { return *m_pGrund; }
    int Satz() const noexcept { return m_nSatz; }
    // The seven values of a set, in the order of their edits.
    std::array<CWDouble*, 7> SatzWerte(int satz) const;

    // The set chosen in 1685: store, rebind the seven edits, lay out, load.
    void OnSatz();
    // Check, the result as the copy's status, then the close with lParam 153.
    void EndWithResult() override;
    // F2 on the altitude: it becomes the preset and is saved.
    std::intptr_t OnItemPreset(CWerte* item) override;
    // F4 on the altitude: the place search.
    void OnChoiceList(CWerte* item) override;

protected:
    void OnInitDialog() override;
    // The shared Cancel of the input pages.
    void reject() override { OnSharedCancel(); }

private:
    void LayoutSatz();
    CGrunddaten* m_pGrund;
    int m_nSatz = 0;
    int m_nSatzVorher = 0;
};

}  // namespace kestrel::ui
