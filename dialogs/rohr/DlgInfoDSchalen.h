#pragma once
// The notice "Info Dämmschalen" (dialog 516): the thickness of the
// insulation shells of a system by the diameter, with a check box against
// showing it again, kept under the section's class key in the profile.
#include "ui/controls/QMTDialog.h"

#include <string>

class QCheckBox;

namespace kestrel::ui {

class CDlgInfoDSchalen : public CQMTDialog {
    Q_OBJECT
public:
    // section: the profile section of the check box ("SCHORN", "VERB").
    CDlgInfoDSchalen(QWidget* parent, std::string section);
    QCheckBox* NichtMehr() const;
    void EndWithResult() override;

protected:
    void OnInitDialog() override;

private:
    std::string m_strAbschnitt;
};

}  // namespace kestrel::ui
