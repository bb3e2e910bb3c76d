#pragma once
// The measures catalogue of multiple occupancy: a sheet of three pages, one
// per failed condition. The pressure page shows the occupancy diagram; a
// click on a heat generator shows and sets that heat generator's four
// measures. The sheet edits its own copy of the measures.

#include "app/opti/Opti.h"
#include "ui/controls/PropertySheet.h"

#include <array>
#include <memory>
#include <vector>

namespace kestrel {

class CAufBauE;
namespace ui {
class CQMTBitmapButtonGroup;
class CQMTBitmapButton;
}

// A page of single toggle buttons, each bound to an int.
class CPgeMsn : public ui::CQMTPropPage {
public:
    struct Knopf {
        int control;
        const char* bilder;
        const char* text;
    };
    CPgeMsn(int templateId, const char* caption, const std::vector<Knopf>& knoepfe, int zeilen);
    ~CPgeMsn() override;
    const char* Titel() const noexcept { return m_pTitel; }
    ui::CQMTBitmapButton* Button(int control) const;

protected:
    void OnInitDialog() override;
    // The int each button is bound to, in the order of the buttons.
    virtual std::vector<int*> Werte() = 0;
    std::vector<std::unique_ptr<ui::CQMTBitmapButtonGroup>> m_Gruppen;
    std::vector<Knopf> m_Knoepfe;

private:
    const char* m_pTitel;
};

class CPgeMsn_P : public CPgeMsn {
public:
    explicit CPgeMsn_P(COpti_M& opti);
    void SetAufbau(CAufBauE* aufbau) noexcept { m_pAufbau = aufbau; }
    // A click in the diagram (its own pixels): another heat generator's cell becomes current.
    void OnKlick(int x, int y);
    // The current cell's four choices back into the matrices.
    void Zurueckschreiben();
    int Belegung() const noexcept { return m_nZeile; }
    int Position() const noexcept { return m_nSpalte; }
    QWidget* Bild() const noexcept { return m_pBild; }
    CAufBauE* Aufbau() const noexcept { return m_pAufbau; }

protected:
    std::vector<int*> Werte() override;
    void OnInitDialog() override;

private:
    void Laden();
    void Titel1311();
    COpti_M& m_Opti;
    CAufBauE* m_pAufbau = nullptr;
    std::array<int, COpti_M::kMatrizen> m_nZelle{-1, -1, -1, -1};
    int m_nZeile = 1, m_nSpalte = 1;  // the current cell, from 1
    QWidget* m_pBild = nullptr;
};

class CShtMassnahme_MF : public ui::CQMTPropSheet {
public:
    CShtMassnahme_MF(QWidget* parent = nullptr);
    ~CShtMassnahme_MF() override;
    COpti_M& Massnahmen() noexcept { return m_Opti; }
    CPgeMsn_P& Druck() noexcept { return *m_pDruck; }
    CPgeMsn& Temperatur() noexcept { return *m_pTemperatur; }
    // Runs the sheet; on 1 the copy holds the pressure page's current cell too.
    int Ausfuehren();

protected:
    void showEvent(QShowEvent* event) override;

private:
    COpti_M m_Opti;
    CPgeMsn_P* m_pDruck;
    CPgeMsn* m_pTemperatur;
    CPgeMsn* m_pGeschwindigkeit;
};

}  // namespace kestrel
