#include "masterdata/anwender/DlgAnwender.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Paths.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ProgramFolder.h"
#include "ui/controls/QMTMessages.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrel {

using ui::CtlKind;

namespace {

const ui::DialogTemplate kTemplate178 = {
    CDlgAnwender::kTemplate, "Anwenderdaten",
    {{-1, CtlKind::Label, "Sehr geehrter Anwender,", 0, 0, 1, 2},
     {-1, CtlKind::Label,
      "ergänzen Sie hier bitte Ihre Adresse ! Wollen Sie später erneut Ihre Adresse ändern,\n"
      "so können Sie diesen Dialog über das Menü Bearbeiten, Anwender wieder aufrufen.\n"
      "Die Daten werden nur übernommen, wenn Sie den Dialog mit WEITER verlassen.",
      1, 0, 1, 2},
     {-1, CtlKind::Label, "Name &1 :", 2, 0}, {1038, CtlKind::Edit, "", 2, 1},
     {-1, CtlKind::Label, "Name &2 :", 3, 0}, {1039, CtlKind::Edit, "", 3, 1},
     {-1, CtlKind::Label, "Name &3 :", 4, 0}, {1050, CtlKind::Edit, "", 4, 1},
     {-1, CtlKind::Label, "&Straße :", 5, 0}, {1040, CtlKind::Edit, "", 5, 1},
     {-1, CtlKind::Label, "&PLZ Ort :", 6, 0}, {1041, CtlKind::Edit, "", 6, 1},
     {-1, CtlKind::Label, "&Tel.:", 7, 0}, {1042, CtlKind::Edit, "", 7, 1},
     {-1, CtlKind::Label, "&FAX :", 8, 0}, {1043, CtlKind::Edit, "", 8, 1},
     {-1, CtlKind::Label, "&Handy :", 9, 0}, {1049, CtlKind::Edit, "", 9, 1},
     {-1, CtlKind::Label, "&eMail :", 10, 0}, {1047, CtlKind::Edit, "", 10, 1},
     {-1, CtlKind::Label, "&Internet :", 11, 0}, {1048, CtlKind::Edit, "", 11, 1},
     {1601, CtlKind::Label,
      "Bitte beachten Sie, dass Name 1 im Briefsichtfenster erscheint. Hierbei ist die Gesamtlänge aus Name 1, "
      "Straße und Ort maßgebend.",
      12, 0, 1, 2},
     {1, CtlKind::DefaultButton, "&Weiter", 13, 0},
     {2, CtlKind::Button, "Abbruch", 13, 1}}};

// The writer's key order differs from the reader's in FAX before TEL.
constexpr std::array<std::size_t, 10> kSchreibfolge = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9};

}  // namespace

CDlgAnwender::CDlgAnwender(QWidget* parent) : CQMTDialog(kTemplate, parent, nullptr, 1) {
    ui::BuildFromTemplate(*this, kTemplate178);
    setWindowTitle(QString::fromUtf8(kTemplate178.title));
    m_nHelpContext = 23;
    if (auto* hint = qobject_cast<QLabel*>(ui::FindControl(this, 1601))) hint->setWordWrap(true);
    // Each label names its edit: its mnemonic moves there.
    const auto labels = findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        QLineEdit* e = Edit(i);
        if (!e) continue;
        e->setMaxLength(i == 5 || i == 6 || i == 7 ? 20 : 50);
        for (QLabel* l : labels)
            if (l->text().startsWith(QString::fromUtf8(kTemplate178.controls[2 + 2 * i].text))) l->setBuddy(e);
    }
    setMinimumWidth(600);
}

QLineEdit* CDlgAnwender::Edit(std::size_t index) const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgAnwender*>(this), kControls.at(index)));
}

void CDlgAnwender::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (QLineEdit* e = Edit(i)) e->setText(QString::fromStdString(m_Daten.At(i)));
}

std::filesystem::path CDlgAnwender::Datei() {
    if (ProgramFolderMode()) return profile::FindNoCase(GetProgramDir(), "Anwender.dat");
    return CKestrelApp::GetProfileString("Global", "AnwenderDAT", "Anwender.dat");
}

void CDlgAnwender::Schreiben(const std::filesystem::path& file, const AnwenderDaten& daten) {
    for (const std::size_t i : kSchreibfolge)
        profile::WriteString(file.string(), "Anwender", AnwenderDaten::kKeys[i], daten.At(i));
}

void CDlgAnwender::EndWithResult() {
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (QLineEdit* e = Edit(i)) m_Daten.At(i) = e->text().toStdString();
    Schreiben(Datei(), m_Daten);
    done(1);
}

}  // namespace kestrel
