#pragma once
// The info panel of the heat-generator database (template 131): the
// characteristic values of one record of WAERMEDB on a yellow ground, beside
// the search dialog's list and beside the open type list of the
// heat-generator page.

#include "ui/controls/CustComboBox.h"

#include <QFrame>

#include <array>
#include <memory>
#include <string>

class QLabel;

namespace kestrel {

class CWaermeDBTable;

// What the panel shows of the table's current record.
struct WrzInfoTexte {
    // Full load / part load: output, efficiency, CO2, mass flow (g/s), Tw, draught.
    std::array<std::string, 6> voll, teil;
    std::string druckName = "Pw";  // "Pwo" for a record in overpressure mode
    std::string durchmesser;       // DHW, " / " DHA when there is one
    std::string baujahr;
    bool vonHand = false;          // entered by a user
};
// The texts of the current record, read through a scratch heat generator as
// the page would show it; part-load texts empty without part load.
WrzInfoTexte LiesWrzInfo(const CWaermeDBTable& table);

class CDlgWrzInfo : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTemplate = 131;
    explicit CDlgWrzInfo(QWidget* parent = nullptr);

    // Shows the current record of the database's heat-generator table.
    void ShowWrzRecord();
    void Zeige(const WrzInfoTexte& texte);
    const WrzInfoTexte& Texte() const noexcept { return m_Texte; }

private:
    WrzInfoTexte m_Texte;
};

// The panel of the page's type list, made by CComboWrzTyp's factory.
class CWrzInfoPanel : public ui::IWrzInfoPanel {
public:
    ~CWrzInfoPanel() override;
    void Reset() override;
    bool HasWindow() const override { return m_pFenster != nullptr; }
    bool CreateWindow(QWidget* parent) override;
    void MoveTo(const QPoint& screenTopLeft) override;
    void ShowRecord(int recordNumber) override;
    CDlgWrzInfo* Fenster() const { return m_pFenster.get(); }

private:
    std::unique_ptr<CDlgWrzInfo> m_pFenster;
};

// Registers the panel with the type lists of the heat-generator pages.
void RegisterWrzInfoPanel();

}  // namespace kestrel
