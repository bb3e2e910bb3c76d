#pragma once
// The address database dialog "Adressdatenbank": 176 with name, street,
// place, phone, contact and remark; 387 (CDlgAdrV2) adds the match code, the
// mobile phone, e-mail and internet, the place from the locations table and
// the match-code list. Both work on the current record of the one address
// table; after "&Empfänger" (1058) or "&Standort" (4) the opener reads the
// address from that record, so edits that were not saved are not taken over.

#include "foundation/values/WString.h"
#include "masterdata/adressen/Adressen.h"
#include "ui/controls/QMTDialog.h"

#include <array>

class QComboBox;
class QLineEdit;

namespace kestrel {

class CAdresseTable;

class CDlgAdr : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 176;
    // End codes besides 1 and 2.
    static constexpr int kEmpfaenger = 1058;
    static constexpr int kStandort = 4;

    // The address table of the open database when none is given. Without an
    // open table the dialog shows 193 and keeps its commands shut.
    explicit CDlgAdr(QWidget* parent = nullptr, CAdresseTable* table = nullptr);

    CAdressen& Logik() noexcept { return m_Logik; }
    QLineEdit* Edit(int id) const;
    QWidget* Control(int id) const;

    // The current record into the items and the controls.
    virtual void ShowRecord();
    // The save button: the controls into the items and the record.
    virtual void SaveRecord();
    // Enter ends with 1 as the buttons do, without reading the controls.
    void EndWithResult() override { done(1); }
    // Page Up and Page Down in an edit browse.
    std::intptr_t OnNavigationKey(int virtualKey, CWerte* item) override;

protected:
    CDlgAdr(int templateId, QWidget* parent, CAdresseTable* table, bool mitMatchcode);
    // The first record shown, the enable states; run once the dialog is built.
    void Starten();
    void reject() override { done(2); }
    // The items of the fields and the texts of the controller.
    virtual void FelderAusItems();
    virtual void ItemsAusFeldern();
    void Befehl(const std::function<void()>& schritt);
    virtual void OnSuche();

    // Name 1, Name 2, street, postcode, place, country, phone, fax, contact,
    // remark (1042 to 1051).
    std::array<CWString, 10> m_Items;
    CAdressen m_Logik;

private:
    void Freigaben();
};

class CDlgAdrV2 : public CDlgAdr {
public:
    static constexpr int kTemplate = 387;

    explicit CDlgAdrV2(QWidget* parent = nullptr, CAdresseTable* table = nullptr);

    QComboBox* OrtCombo() const;
    // The items F4 is pressed on (message 0x409).
    CWString& MatchItem() noexcept { return m_Match; }
    CWString& PlzItem() noexcept { return m_Items[3]; }
    CWString& OrtItem() noexcept { return m_Items[4]; }

    // The list of every address by match code (button 1539, F4 on the match code).
    void OnMatchListe();
    // The locations dialog (button 1538).
    void OnOrte();
    // F4 on the postcode or the place: the location search.
    void OnOrtSuche();
    // A place chosen in 1543: its country from the locations table.
    void OnOrtGewaehlt();

    void OnChoiceList(CWerte* item) override;
    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;

protected:
    void FelderAusItems() override;
    void ItemsAusFeldern() override;

private:
    // The locations table of the addresses' database.
    CPlzOrtTable* Orte() const;
    // Match code, e-mail, internet, the hidden DUMMY memo, mobile phone.
    CWString m_Match, m_Email, m_Url, m_Dummy, m_Handy;
};

}  // namespace kestrel
