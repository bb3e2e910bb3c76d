#pragma once
// The installation rooms of multiple occupancy: one row per room (heat
// generators grouped into one room share its row), with the kind of room and
// the supply-air pressure. The page works on copies of all room entries.
#include "dialogs/base/KtrDialog.h"
#include "ui/controls/PropertySheet.h"

#include <memory>
#include <string>
#include <vector>

class QComboBox;

namespace kestrel {
class CAufRaum_MF;
struct PageRequest;
}

namespace kestrel::ui {

class CParsedEdit;

// One room: its number, the kind ("Heizraum", "Lüftungsverbund") and the
// pressure, bound to the room's own entry, which is also the owner of its
// commands (F2, F3, F5 act on this room).
class CDlgAufraumLine : public CListDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 548;

    CDlgAufraumLine();
    void SetData(const std::string& nummer, CAufRaum_MF* raum);
    // The number padded with "0" to three places: the rows sort by number.
    std::string GetRowText() const override;
    // Combo 1768: the kind's exponent and, unless the user entered it, its pressure.
    void OnKindChanged();

    CAufRaum_MF* Raum() const { return m_pRaum; }
    const std::string& Nummer() const { return m_strNummer; }
    QComboBox* ArtCombo() const;
    CParsedEdit* DruckEdit() const;

private:
    std::string m_strNummer;
    CAufRaum_MF* m_pRaum = nullptr;
};

class CDlgAufraumMF_V2 : public CKtrDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 1546;

    CDlgAufraumMF_V2(QWidget* parent, CQMTBase* owner, std::vector<std::unique_ptr<CAufRaum_MF>>* raeume,
                     int promptMode);
    static std::unique_ptr<CKtrDialog> Make(const PageRequest& request, QWidget* parent);

    CListDlg* Liste() const { return m_pList; }
    CDlgAufraumLine* Zeile(int index) const;
    // The entry of the selected row (the row's own), null without rows.
    CAufRaum_MF* Aktuell() const;

    int ExchangeItems(bool store) override;
    void ApplyPage() override;

protected:
    void OnInitDialog() override;
    void reject() override { OnSharedCancel(); }

private:
    std::vector<std::unique_ptr<CAufRaum_MF>>* m_pRaeume;
    CListDlg* m_pList = nullptr;
};

}  // namespace kestrel::ui
