#pragma once
// The measures catalogue of single occupancy: twelve picture buttons in a
// pressure and a temperature group, each switching one measure of its own
// copy of the measures on and off; a measure that does not apply stays
// disabled. "&Lösung" accepts the choice, which the caller then applies.

#include "app/opti/Opti.h"
#include "ui/controls/QMTDialog.h"

#include <array>
#include <memory>

namespace kestrel {

// The measures' button pictures into the resources (once).
void MassnahmenBilderLaden();

namespace ui {
class CQMTBitmapButtonGroup;
class CQMTBitmapButton;
}

class CDlgMassnahmeE : public ui::CQMTDialog {
public:
    static constexpr int kTemplate = 375;
    struct Knopf {
        int control;
        const char* bilder;   // the button's caption: the name of its pictures
        const char* text;
        COpti_E::Massnahme massnahme;
    };
    // The twelve buttons in the order they are attached.
    static const std::array<Knopf, COpti_E::kAnzahl>& Knoepfe();

    explicit CDlgMassnahmeE(QWidget* parent = nullptr);
    ~CDlgMassnahmeE() override;

    // The copy the buttons edit; the caller fills it before the run and reads it after.
    COpti_E& Massnahmen() noexcept { return m_Opti; }
    ui::CQMTBitmapButton* Button(int control) const;

protected:
    void OnInitDialog() override;
    void reject() override { done(2); }

private:
    COpti_E m_Opti;
    std::array<std::unique_ptr<ui::CQMTBitmapButtonGroup>, COpti_E::kAnzahl> m_Gruppen;
};

}  // namespace kestrel
