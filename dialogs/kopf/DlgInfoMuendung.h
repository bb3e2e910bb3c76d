#pragma once
// The notice "Information Mündung" (dialog 509): a text in blue and a check
// box against showing it again, which stands for a profile key (by default
// "MUENDUNG"/"InfoMuendung") and is written as soon as it is clicked. The
// calculation shows its notice on air-flue systems in it too.
#include "ui/controls/QMTDialog.h"

#include <string>

class QCheckBox;
class QLabel;

namespace kestrel::ui {

class DlgInfoMuendung : public CQMTDialog {
    Q_OBJECT
public:
    explicit DlgInfoMuendung(QWidget* parent);
    QCheckBox* NichtMehr() const;
    QLabel* Text() const;
    // The text in blue.
    void RefreshColours() override;

    // Set before the dialog is shown: empty keeps the template's text and caption.
    std::string m_strText;
    std::string m_strTitel;
    std::string m_strAbschnitt = "MUENDUNG";
    std::string m_strSchluessel = "InfoMuendung";

protected:
    void OnInitDialog() override;
};

}  // namespace kestrel::ui
