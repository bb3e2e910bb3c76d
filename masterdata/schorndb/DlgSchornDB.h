#pragma once
// Dialog 1024 "Erfassen/pflegen Schornsteindatenbank.": the manufacturer
// systems of chimneys and connecting pieces, their classification and their
// cross-sections. The rules are CSchornDB's; the dialog moves the values
// between its controls and the controller around every command.

#include "masterdata/schorndb/SchornDB.h"
#include "ui/controls/QMTDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace kestrel {

class CDatenbank;

class CDlgSchornDB : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 1024;

    // The open database when none is given; without its tables the commands stay shut.
    explicit CDlgSchornDB(QWidget* parent = nullptr, CDatenbank* db = nullptr);

    CSchornDB& Logik() noexcept { return *m_pLogik; }
    QComboBox* Combo(int id) const;
    QLineEdit* Edit(int id) const;
    QCheckBox* Check(int id) const;
    QListWidget* Liste() const;

    // Button 3 deletes the system; it does not end the dialog.
    std::intptr_t OnEndWithCode(int code) override { return code == 3 ? 1 : CQMTDialog::OnEndWithCode(code); }

    // Controls into the controller's values, and back.
    void LeseWerte();
    void ZeigeWerte();

private:
    // Reads the controls, runs the step, shows the values again.
    void Befehl(const std::function<void()>& schritt);
    void Verbinden();
    void FuelleHersteller();
    void ZeigeMaterialien();
    void Freigaben();

    std::unique_ptr<CSchornDB> m_pLogik;
};

}  // namespace kestrel
