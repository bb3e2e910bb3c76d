#pragma once
// "Suche nach Feuerstätten" (487): the search of the heat-generator database
// by fuel, manufacturer, output range, year and type; the list of matches
// with the info panel of the selected one; deleting records users entered;
// the maintenance runs export, duplicates and check (hidden buttons).

#include "masterdata/waermedb/WrzSuche.h"
#include "ui/controls/QMTDialog.h"

#include <cstdint>
#include <string>

class QTreeWidget;
class QComboBox;
class QLineEdit;

namespace kestrel {

class CDlgWrzInfo;
class CWaermeDBTable;

class CdlgWrzSuche : public ui::CQMTDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 487;
    explicit CdlgWrzSuche(QWidget* parent = nullptr);
    ~CdlgWrzSuche() override;

    // Set by the caller before the run.
    int m_nPresetBrst = -1;
    std::string m_strPresetHersteller;
    // After 1: the chosen record (0 for none).
    int m_nResult = 0;

    void OnSuchen();
    void OnSelchangeBrennstoff();
    void OnItemchangedListe();
    void OnLoeschen();
    void OnExport();
    void OnDuplikate();
    void OnCheck();
    void EndWithResult() override;
    std::intptr_t OnEndWithCode(int code) override;

    QTreeWidget* Liste() const;
    QComboBox* Brennstoffe() const;
    QComboBox* Hersteller() const;
    QLineEdit* Feld(int id) const;
    CDlgWrzInfo* Panel() const { return m_pPanel; }
    bool Geloescht() const noexcept { return m_bGeloescht; }

protected:
    void OnInitDialog() override;
    void reject() override { done(2); }

private:
    CWaermeDBTable* Tabelle() const;
    CDlgWrzInfo* m_pPanel = nullptr;
    bool m_bGeloescht = false;
};

}  // namespace kestrel
