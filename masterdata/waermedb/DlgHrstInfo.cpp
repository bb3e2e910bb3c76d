/*
 * Shows the address and remark of one manufacturer record and writes the remark back. The record
 * number has to be set between construction and the first show, because showEvent loads the texts
 * once. OnOK stores the remark only while the shared table object still stands on that record.
 */
#include "masterdata/waermedb/DlgHrstInfo.h"

#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kestrel {

using ui::CtlKind;

namespace {
// The post code is a number in the file: its digits without blanks and
// without the zero decimals.
std::string plzText(const CColumn& plz) {
    std::string text = FieldText(plz);
    // For a text of blanks only, find_first_not_of gives npos and the erase empties it.
    text.erase(0, text.find_first_not_of(' '));
    // "70173.00" becomes "70173", and a bare trailing point goes too; "70173.50" stays as it is,
    // because a digit other than 0 follows the point.
    if (const auto punkt = text.find('.');
        punkt != std::string::npos && text.find_first_not_of('0', punkt + 1) == std::string::npos)
        text.erase(punkt);
    return text;
}
}  // namespace

std::string HerstellerAdresse(const CHerstellTable& t) {
    const std::string name = FieldText(t.NAME);
    std::string text = name.empty() ? FieldText(t.HERSTELLER) : name;
    if (const std::string s = FieldText(t.STRASSE); !s.empty()) text += "\n" + s;
    // Added without a test, so a record with no entries at all gives "\n ", the same text
    // showEvent sets when no record is found.
    text += "\n" + plzText(t.PLZ) + " " + FieldText(t.ORT);
    if (const std::string s = FieldText(t.TEL); !s.empty()) text += "\n" + LoadString(10714) + " " + s;
    if (const std::string s = FieldText(t.FAX); !s.empty()) text += "\n" + LoadString(10715) + " " + s;
    if (const std::string s = FieldText(t.EMAIL); !s.empty()) text += "\nEmail " + s;
    if (const std::string s = FieldText(t.WWW); !s.empty()) text += "\n" + s;
    return text;
}

namespace {
const ui::DialogTemplate kTemplate486 = {CDlgHrstInfo::kTemplate, "Info über Hersteller",
                                         {{1644, CtlKind::Label, "", 0, 0},
                                          {1310, CtlKind::Group, "Bemerkung", 1, 0},
                                          {1, CtlKind::DefaultButton, "OK", 2, 0}}};
}  // namespace

CDlgHrstInfo::CDlgHrstInfo(QWidget* parent) : QDialog(parent) {
    ui::BuildFromTemplate(*this, kTemplate486);
    Adresse()->setAlignment(Qt::AlignCenter);
    Adresse()->setWordWrap(false);
    auto* box = qobject_cast<QGroupBox*>(ui::FindControl(this, 1310));
    // The template can only supply the empty group box; the edit is placed inside it here and gets
    // the id 1600, by which Bemerkung() finds it.
    auto* layout = new QVBoxLayout(box);
    auto* edit = new QPlainTextEdit(box);
    ui::SetControlId(edit, 1600);
    layout->addWidget(edit);
    resize(380, 360);
    ui::OnButton(*this, 1, [this] { OnOK(); });
}

QLabel* CDlgHrstInfo::Adresse() const {
    return qobject_cast<QLabel*>(ui::FindControl(const_cast<CDlgHrstInfo*>(this), 1644));
}
QPlainTextEdit* CDlgHrstInfo::Bemerkung() const {
    return qobject_cast<QPlainTextEdit*>(ui::FindControl(const_cast<CDlgHrstInfo*>(this), 1600));
}

// Null when there is no database or HERSTELL is not open; showEvent then shows the two strings as
// they stand, and OnOK skips the saving.
CHerstellTable* CDlgHrstInfo::Tabelle() const {
    CDatenbank* db = GetDatenbank();
    CHerstellTable* t = db ? db->Herstell() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

void CDlgHrstInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A second show must not load again, or it would overwrite a remark being edited.
    if (m_bGeladen) return;
    m_bGeladen = true;
    if (CHerstellTable* t = Tabelle()) {
        // A number that names no record shows the empty record's text.
        if (m_nRecord > 0 && t->Go(m_nRecord) == dbase::DbStatus::Ok) {
            m_strAdresse = HerstellerAdresse(*t);
            m_strBemerkung = FieldText(t->INFO);
        } else {
            m_strAdresse = "\n ";
        }
    }
    Adresse()->setText(QString::fromStdString(m_strAdresse));
    Bemerkung()->setPlainText(QString::fromStdString(m_strBemerkung));
}

void CDlgHrstInfo::OnOK() {
    m_strBemerkung = Bemerkung()->toPlainText().toStdString();
    // The table object is shared, so other code may have moved it while the dialog was open.
    // Comparing the record number keeps the remark from landing in another manufacturer's record;
    // m_nRecord 0 means none was chosen.
    if (CHerstellTable* t = Tabelle(); t && t->RecordNumber() == m_nRecord && m_nRecord > 0) {
        t->INFO.AssignText(m_strBemerkung);
        t->Flush();
    }
    done(1);
}

}  // namespace kestrel
