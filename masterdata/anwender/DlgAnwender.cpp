/*
 * Moves ten address texts between the edits, m_Daten, the user data file and the user table. One
 * index ties them together: kControls, the keys and Spalte follow the same order, so a new text
 * needs its place in each. The opener fills m_Daten before OnInitDialog shows it, and LeseFelder
 * brings the edits back into it before the file or the table is written. Adding a record leaves
 * the file alone, and a fetched record reaches the file only through EndWithResult.
 */
#include "masterdata/anwender/DlgAnwender.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/anwender/DlgMandanten.h"
#include "platform/profile/Profile.h"
#include "ui/controls/QMTMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrel {

using ui::CtlKind;

namespace {

// The constructor relies on this order: two leading labels, then label and edit in turn, in the
// order of kControls. A control inserted among the first 22 shifts the labels it looks up.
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
     {1731, CtlKind::Button, "Anwender hinzufügen", 13, 0},
     {1733, CtlKind::Button, "Anwender Übersicht...", 13, 1},
     {1, CtlKind::DefaultButton, "&Weiter", 14, 0},
     {2, CtlKind::Button, "Abbruch", 14, 1}}};

// The writer's key order differs from the reader's in FAX before TEL.
constexpr std::array<std::size_t, 10> kSchreibfolge = {0, 1, 2, 3, 4, 6, 5, 7, 8, 9};

}  // namespace

CDlgAnwender::CDlgAnwender(QWidget* parent) : CQMTDialog(kTemplate, parent, nullptr, 1) {
    ui::BuildFromTemplate(*this, kTemplate178);
    setWindowTitle(QString::fromUtf8(kTemplate178.title));
    m_nHelpContext = 23;
    // The hint is one long line without breaks; unwrapped it would set the width of the dialog.
    if (auto* hint = qobject_cast<QLabel*>(ui::FindControl(this, 1601))) hint->setWordWrap(true);
    // Each label names its edit: its mnemonic moves there.
    const auto labels = findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // The label of text i is entry 2 + 2 * i of the template: for i = 3 that is entry 8, "&Straße
    // :", whose edit is 1040.
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        QLineEdit* e = Edit(i);
        if (!e) continue;
        // Phone, fax and mobile phone (5, 6, 7) take 20 characters, the other texts 50.
        e->setMaxLength(i == 5 || i == 6 || i == 7 ? 20 : 50);
        for (QLabel* l : labels)
            if (l->text().startsWith(QString::fromUtf8(kTemplate178.controls[2 + 2 * i].text))) l->setBuddy(e);
    }
    setMinimumWidth(600);
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1731)), &QPushButton::clicked, this,
            [this] { OnHinzufuegen(); });
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1733)), &QPushButton::clicked, this,
            [this] { OnUebersicht(); });
}

QLineEdit* CDlgAnwender::Edit(std::size_t index) const {
    // An index of 10 or more throws from at(); a missing edit gives null, which the loops over the
    // texts skip.
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgAnwender*>(this), kControls.at(index)));
}

void CDlgAnwender::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (QLineEdit* e = Edit(i)) e->setText(QString::fromStdString(m_Daten.At(i)));
}

std::filesystem::path CDlgAnwender::Datei() { return AnwenderDatei(); }

bool CDlgAnwender::Schreiben(const std::filesystem::path& file, const AnwenderDaten& daten) {
    bool ok = true;
    // The write stands before "&& ok", so a failed key does not keep the remaining ones from being
    // written; the result is false as soon as one failed.
    for (const std::size_t i : kSchreibfolge)
        ok = profile::WriteString(file.string(), "Anwender", AnwenderDaten::kKeys[i], daten.At(i)) && ok;
    return ok;
}

void CDlgAnwender::LeseFelder() {
    // A text whose edit is missing keeps its value in m_Daten.
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (QLineEdit* e = Edit(i)) m_Daten.At(i) = e->text().toStdString();
}

void CDlgAnwender::EndWithResult() {
    LeseFelder();
    // A file that could not be written is no user data taken over: the dialog stays.
    if (!Schreiben(Datei(), m_Daten)) {
        MessageBox(10888, MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    done(1);
}

CKtrAnwenderTable* CDlgAnwender::Tabelle() const {
    // A table set with SetTabelle goes before the one of the open database; null is returned when
    // there is neither.
    if (m_pTable) return m_pTable;
    CDatenbank* db = GetDatenbank();
    return db ? db->KtrAnwender() : nullptr;
}

void CDlgAnwender::OnHinzufuegen() {
    LeseFelder();
    CKtrAnwenderTable* t = Tabelle();
    // The blank record is appended first because the columns assigned below write into the current
    // record. Without an open table, or when appending fails, nothing is stored and no message
    // appears.
    if (!t || !t->IsOpen() || t->Table()->appendBlank() != dbase::DbStatus::Ok) return;
    // A table of an older layout has no NAME3: that text is not stored.
    for (std::size_t i = 0; i < kControls.size(); ++i) Spalte(*t, i).Assign(m_Daten.At(i));
    if (t->Flush() != 0)
        MessageBox(10888, MsgButtons::Ok, MsgIcon::Warning);
    else
        MessageBox(10887);
}

void CDlgAnwender::OnUebersicht() {
    CKtrAnwenderTable* t = Tabelle();
    CDlgMandanten uebersicht(this, t);
    // Filling the overview moves this same table from record to record, so the chosen one has to
    // be made current again before its columns are read.
    if (uebersicht.exec() != 1 || !t || t->Go(uebersicht.m_nRecord) != dbase::DbStatus::Ok) return;
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        std::string text = Spalte(*t, i).Text();
        // Cuts the trailing blanks: "Abc  " has its last other character at 2 and is erased from
        // 3. In an all-blank text find_last_not_of gives npos, npos + 1 wraps to 0, and the text
        // becomes empty.
        text.erase(text.find_last_not_of(' ') + 1);
        m_Daten.At(i) = std::move(text);
        if (QLineEdit* e = Edit(i)) e->setText(QString::fromStdString(m_Daten.At(i)));
    }
}

CColumn& CDlgAnwender::Spalte(CKtrAnwenderTable& t, std::size_t index) {
    // The order has to match kControls and the keys, otherwise texts land in the wrong columns.
    // The index is not checked here; callers stay below 10.
    CCharCol* spalten[] = {&t.NAME1, &t.NAME2, &t.NAME3, &t.STRASSE, &t.PLZORT,
                           &t.TEL,   &t.FAX,   &t.HANDY, &t.EMAIL,   &t.WWW};
    return *spalten[index];
}

}  // namespace kestrel
