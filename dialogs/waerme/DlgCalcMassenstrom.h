#pragma once
// "Ermitteln Abgasmassenstrom" (dialog 535): a steam boiler's data in, the
// fuel quantity, heat outputs, volume flows and the steam-table values of
// feed water and steam out, recomputed on every committed value; the whole
// table can go to the clipboard as text.
#include "calc/massenstrom/CalcMassenstrom.h"
#include "ui/controls/QMTDialog.h"

#include <QString>

#include <string>
#include <vector>

namespace kestrel::ui {

class CDlgCalcMassenstrom : public CQMTDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 535;
    explicit CDlgCalcMassenstrom(QWidget* parent);
    ~CDlgCalcMassenstrom() override;

    // The calculator the dialog edits: the creator copies its own in before
    // the run and takes it back after "Übernahme".
    CCalcMassenstrom& Rechner() noexcept { return m_Rechner; }

    // The table as the clipboard gets it: a group's title on a line of its
    // own (a blank line before every group but the first), then one line per
    // value, "%-30s:" label, "%10s " value, the unit; CR LF line ends.
    QString ClipboardText() const;
    void OnZwischenablage();

    std::intptr_t OnItemEdited(int controlId, CWerte* item) override;

protected:
    void OnInitDialog() override;
    // "Abbrechen" and Esc end with 2.
    void reject() override { done(2); }

private:
    CCalcMassenstrom m_Rechner;
};

}  // namespace kestrel::ui
