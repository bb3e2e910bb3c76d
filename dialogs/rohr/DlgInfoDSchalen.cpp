/*
 * Shows a fixed table of insulating shell thicknesses by inner pipe diameter, with a check box
 * whose state is loaded from the profile when the dialog opens and stored when it ends with a
 * result.
 */
#include "dialogs/rohr/DlgInfoDSchalen.h"

#include "foundation/app/KestrelApp.h"
#include "ui/controls/DialogTemplate.h"

#include <QCheckBox>

namespace kestrel::ui {

namespace {

using K = CtlKind;

const DialogTemplate kVorlage = {
    516,
    "Info Dämmschalen",
    {{-1, K::Label,
      "Für das System KX-DOLMIR werden die Dämmschalen je nach Durchmesser des Innenrohres in folgenden Dicken "
      "geliefert:",
      0, 0, 1, 2},
     {-1, K::Label, "Durchmesser", 1, 0},
     {-1, K::Label, "Dicke der Dämmschale", 1, 1},
     {-1, K::Label, "0,08 bis 0,20 m", 2, 0},
     {-1, K::Label, "0,02 m", 2, 1},
     {-1, K::Label, "0,25 und 0,30 m", 3, 0},
     {-1, K::Label, "0,025 m", 3, 1},
     {-1, K::Label, "0,35 m", 4, 0},
     {-1, K::Label, "0,03 m", 4, 1},
     {-1, K::Label, "0,40 bis 0,60 m", 5, 0},
     {-1, K::Label, "0,04 m", 5, 1},
     {1712, K::Check, "Info nicht mehr automatisch anzeigen", 6, 0, 1, 2},
     {1, K::DefaultButton, "OK", 7, 1}}};

}  // namespace

// The caller's section name decides where DaemmInfo is read and written.
CDlgInfoDSchalen::CDlgInfoDSchalen(QWidget* parent, std::string section)
    : CQMTDialog(516, parent, nullptr, 0), m_strAbschnitt(std::move(section)) {
    BuildFromTemplate(*this, kVorlage);
}

// Gives nullptr when control 1712 is missing or no check box, so both callers test it.
QCheckBox* CDlgInfoDSchalen::NichtMehr() const {
    return qobject_cast<QCheckBox*>(FindControl(const_cast<CDlgInfoDSchalen*>(this), 1712));
}

void CDlgInfoDSchalen::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    // Without a stored entry the default 0 leaves the box unticked.
    if (QCheckBox* box = NichtMehr()) box->setChecked(CKestrelApp::GetProfileInt(m_strAbschnitt, "DaemmInfo", 0) != 0);
}

void CDlgInfoDSchalen::EndWithResult() {
    // Stored before the base class ends the dialog; an unticked box writes 0 and so cancels an
    // earlier 1.
    if (QCheckBox* box = NichtMehr()) CKestrelApp::WriteProfileInt(m_strAbschnitt, "DaemmInfo", box->isChecked() ? 1 : 0);
    CQMTDialog::EndWithResult();
}

}  // namespace kestrel::ui
