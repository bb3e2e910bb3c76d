/*
 * Shows a notice with a check box whose state lives in a profile key. The constructor builds the
 * controls and connects the box; OnInitDialog then applies the caller's caption and text, reads
 * the key and colours the text. The caller therefore sets the public strings after construction
 * and before showing the dialog.
 */
#include "dialogs/kopf/DlgInfoMuendung.h"

#include "foundation/app/KestrelApp.h"
#include "ui/controls/DialogTemplate.h"

#include <QCheckBox>
#include <QLabel>

namespace kestrel::ui {

namespace {

using K = CtlKind;

const DialogTemplate kVorlage = {
    509,
    "Information Mündung",
    {{1600, K::Label,
      "Ob Wind auf die Mündung wirkt, hängt von ihrer Lage zum Dach und von Hindernissen in der Umgebung ab.\n\n"
      "Geben Sie den Abstand zum First, den Abstand zur Dachhaut, die Dachneigung und, wo vorhanden, die "
      "Hindernisse an: daraus ermittelt das Programm den Winddruck und nennt, um wieviel die Abgasanlage erhöht "
      "oder gekürzt werden müßte, damit kein Winddruck anzusetzen ist.",
      0, 0, 1, 2},
     {1705, K::Check, "Information zukünftig nicht mehr automatisch anzeigen.", 1, 0},
     {1, K::DefaultButton, "OK", 1, 1}}};

}  // namespace

DlgInfoMuendung::DlgInfoMuendung(QWidget* parent) : CQMTDialog(509, parent, nullptr, 0) {
    BuildFromTemplate(*this, kVorlage);
    if (QLabel* text = Text()) text->setMinimumWidth(420);
    // clicked is raised by the user and not by setChecked, so reading the key in OnInitDialog does
    // not write it back. Section and key are looked up at the click, so the caller's values apply.
    if (QCheckBox* box = NichtMehr())
        connect(box, &QCheckBox::clicked, this, [this](bool checked) {
            CKestrelApp::WriteProfileInt(m_strAbschnitt, m_strSchluessel, checked ? 1 : 0);
        });
}

QCheckBox* DlgInfoMuendung::NichtMehr() const {
    return qobject_cast<QCheckBox*>(FindControl(const_cast<DlgInfoMuendung*>(this), 1705));
}

QLabel* DlgInfoMuendung::Text() const {
    return qobject_cast<QLabel*>(FindControl(const_cast<DlgInfoMuendung*>(this), 1600));
}

void DlgInfoMuendung::RefreshColours() {
    // The base class goes first, so that the blue set here is the last word on the label's
    // palette.
    CQMTDialog::RefreshColours();
    if (QLabel* text = Text()) {
        QPalette p = text->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        text->setPalette(p);
    }
}

void DlgInfoMuendung::OnInitDialog() {
    // Handed over before the base class initialises the dialog.
    if (!m_strTitel.empty()) m_strTitle = m_strTitel;
    CQMTDialog::OnInitDialog();
    if (QCheckBox* box = NichtMehr())
        box->setChecked(CKestrelApp::GetProfileInt(m_strAbschnitt, m_strSchluessel, 0) != 0);
    if (QLabel* text = Text(); text && !m_strText.empty()) text->setText(QString::fromStdString(m_strText));
    RefreshColours();
}

}  // namespace kestrel::ui
