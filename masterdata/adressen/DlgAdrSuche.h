#pragma once
// The two searches of the address dialogs: "Suche nach Adressen" (177) lists
// the addresses whose Name 1 sounds like the typed name or whose record
// contains it; "Adresse suchen " (1540) lists every address by match code
// with a preview and a delete button. Both move the address table and hand
// back a record number; the caller makes the record current.

#include "ui/controls/QMTDialog.h"

#include <cstdint>

class QLineEdit;
class QListWidget;

namespace kestrel {

class CAdresseTable;

class CDlgAdrSuche : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 177;

    explicit CDlgAdrSuche(QWidget* parent = nullptr, CAdresseTable* table = nullptr);

    QLineEdit* SuchFeld() const;
    QListWidget* Liste() const;
    // "&Suchen": the list anew, the first entry selected.
    void OnSuchen();
    // "&Weiter", Enter, a double click: the selected entry's record (-1 for none), end 1.
    void EndWithResult() override;

    int m_nRecord = 0;

protected:
    void reject() override { done(2); }

private:
    CAdresseTable* m_pTable;
};

class CDlgAdrSucheV2 : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 1540;

    explicit CDlgAdrSucheV2(QWidget* parent = nullptr, CAdresseTable* table = nullptr);

    QListWidget* Liste() const;
    QLineEdit* Vorschau(int id) const;
    void FillList();
    // A selection: its record number, and the preview of Name 1, Name 2,
    // postcode and place, street.
    void OnAuswahl();
    // "&Löschen": the selected address, without a question.
    void OnLoeschen();
    // "&Weiter": ends with the record selected last (the first one preselected).
    void EndWithResult() override { done(1); }
    // Button 3 deletes here; it does not end the dialog.
    std::intptr_t OnEndWithCode(int code) override { return code == 3 ? 1 : CQMTDialog::OnEndWithCode(code); }

    std::uint32_t m_nRecord = 0;

protected:
    void reject() override { done(2); }

private:
    CAdresseTable* m_pTable;
};

}  // namespace kestrel
