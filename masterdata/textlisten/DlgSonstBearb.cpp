/*
 * Edits one text column of five tables through a single list, one mode at a time. SetModus fills
 * the list with a row for each record of the chosen table and keeps the record number in the row's
 * Qt::UserRole; selecting, storing and deleting go back to the table through that number. A row
 * change runs OnSelChange, and the two editing buttons finish in Waehle, which moves the selection
 * and shows the next text. A stored text is flushed at once, while deletions stay marks until OnOK
 * packs, because packing renumbers the records the rows point to.
 */
#include "masterdata/textlisten/DlgSonstBearb.h"

#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TextTables.h"
#include "platform/dbase/DbTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QKeyEvent>
#include <QLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kestrel {

using ui::CtlKind;

namespace {

// The radio ids follow the order of Modus, since the constructor computes them as 1615 + m. The
// frame 1539 only holds the place that the constructor gives to the edit.
const ui::DialogTemplate kTemplate1537 = {CDlgSonstBearb::kTemplate, "Dialog",
                                          {{1615, CtlKind::Radio, "Sonstiges", 0, 0},
                                           {1616, CtlKind::Radio, "Material", 0, 1},
                                           {1617, CtlKind::Radio, "Bauart", 0, 2},
                                           {1618, CtlKind::Radio, "Info-Texte", 0, 3},
                                           {1619, CtlKind::Radio, "Zusätze", 0, 4},
                                           {1537, CtlKind::List, "", 1, 0, 1, 5},
                                           {1539, CtlKind::Frame, "", 2, 0, 1, 5},
                                           {1538, CtlKind::Button, "Übernahme", 3, 0},
                                           {3, CtlKind::Button, "Löschen", 3, 1},
                                           {1, CtlKind::DefaultButton, "OK", 3, 4}}};

// The edit: Return is a line break only for the info texts; elsewhere it
// goes to the dialog (its default button), as a one-line edit's would.
class CTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Switched by SetModus; true only in the mode kInfo.
    bool m_bMehrzeilig = false;

protected:
    // Ignoring the event makes Qt offer it to the parent widget, which is how it reaches the
    // dialog's default button. Key_Enter is the key of the numeric pad.
    void keyPressEvent(QKeyEvent* e) override {
        if (!m_bMehrzeilig && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            e->ignore();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
};

}  // namespace

CDlgSonstBearb::CDlgSonstBearb(QWidget* parent, CDatenbank* db)
    : QDialog(parent), m_pDb(db ? db : GetDatenbank()) {
    ui::BuildFromTemplate(*this, kTemplate1537);
    setWindowTitle(QString::fromUtf8(kTemplate1537.title));
    auto* edit = new CTextEdit(this);
    // The edit takes over the id 1539, by which Edit() finds it. This has to come before the
    // SetModus call at the end, which already uses Edit().
    ui::ReplaceControl(*this, 1539, edit);
    edit->setMaximumHeight(120);
    for (int m = 0; m < kModi; ++m) {
        auto* radio = qobject_cast<QRadioButton*>(ui::FindControl(this, 1615 + m));
        // setChecked does not emit clicked, so preselecting the first mode does not fill the list
        // here. The captured m is the mode itself: 1618 belongs to m = 3, kInfo.
        radio->setChecked(m == kSonst);
        connect(radio, &QRadioButton::clicked, this, [this, m] { SetModus(m); });
    }
    connect(Liste(), &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
    const auto knopf = [this](int id, auto slot) {
        connect(qobject_cast<QPushButton*>(ui::FindControl(this, id)), &QPushButton::clicked, this, slot);
    };
    knopf(1538, [this] { OnUebernahme(); });
    knopf(3, [this] { OnLoeschen(); });
    knopf(1, [this] { OnOK(); });
    resize(560, 480);
    SetModus(kSonst);
}

QListWidget* CDlgSonstBearb::Liste() const {
    return qobject_cast<QListWidget*>(ui::FindControl(const_cast<CDlgSonstBearb*>(this), 1537));
}
QPlainTextEdit* CDlgSonstBearb::Edit() const {
    return qobject_cast<QPlainTextEdit*>(ui::FindControl(const_cast<CDlgSonstBearb*>(this), 1539));
}

// Null stands for no database, an unknown mode or a table that is not open. Callers test the
// result before they use Spalte or ListText.
CTableObject* CDlgSonstBearb::Tabelle(int modus) const {
    if (!m_pDb) return nullptr;
    CTableObject* t = nullptr;
    switch (modus) {
        case kSonst: t = m_pDb->Sonst(); break;
        case kMaterial: t = m_pDb->Material(); break;
        case kBauart: t = m_pDb->Bauart(); break;
        case kInfo: t = m_pDb->InfoDb(); break;
        case kZusaetze: t = m_pDb->ZetaZub(); break;
        default: break;
    }
    return t && t->IsOpen() ? t : nullptr;
}

// Dereferences the database and the table without a test, so call it only for a mode whose Tabelle
// is not null. The result is a column of the table's current record, which makes a Go necessary
// beforehand.
CColumn* CDlgSonstBearb::Spalte(int modus) const {
    switch (modus) {
        case kSonst: return &m_pDb->Sonst()->BEZ;
        case kMaterial: return &m_pDb->Material()->BEZ;
        case kBauart: return &m_pDb->Bauart()->BEZEICHNUN;
        case kInfo: return &m_pDb->InfoDb()->INFO;
        case kZusaetze: return &m_pDb->ZetaZub()->BEZ;
        default: return nullptr;
    }
}

// The current record's entry: the info texts by their number.
std::string CDlgSonstBearb::ListText(int modus) const {
    if (modus == kInfo) return std::to_string(m_pDb->InfoDb()->INFOID.AsInt());
    return FieldText(*Spalte(modus));
}

void CDlgSonstBearb::SetModus(int modus) {
    m_nModus = modus;
    QListWidget* liste = Liste();
    // Without the block, clearing and refilling could emit currentRowChanged and run OnSelChange
    // while the list is half built.
    const QSignalBlocker block(liste);
    liste->clear();
    // The cast holds because the constructor puts a CTextEdit under 1539, and nothing here
    // replaces it.
    static_cast<CTextEdit*>(Edit())->m_bMehrzeilig = modus == kInfo;
    CTableObject* t = Tabelle(modus);
    if (!t) return;
    // Records marked deleted are listed too: the marks go only with "OK".
    for (std::uint32_t r = 1; r <= t->RecordCount(); ++r) {
        t->Go(r);
        auto* item = new QListWidgetItem(QString::fromStdString(ListText(modus)));
        // The row keeps the record number because positions drift apart from it: after row 1
        // (record 2) is deleted, row 1 stands for record 3.
        item->setData(Qt::UserRole, r);
        liste->addItem(item);
    }
}

void CDlgSonstBearb::OnSelChange() {
    QListWidgetItem* item = Liste()->currentItem();
    if (!item) return;
    QString text = item->text();
    // In the other modes the row's text is the entry itself. An info row shows only its number, so
    // the text is fetched from the record, and a record that can't be reached gives an empty edit.
    if (m_nModus == kInfo) {
        CTableObject* t = Tabelle(kInfo);
        text = t && t->Go(item->data(Qt::UserRole).toUInt()) == dbase::DbStatus::Ok
                   ? QString::fromStdString(FieldText(*Spalte(kInfo)))
                   : QString();
    }
    Edit()->setPlainText(text);
    Edit()->setFocus();
}

void CDlgSonstBearb::OnUebernahme() {
    QListWidget* liste = Liste();
    // currentRow is -1 when nothing is selected; there is nothing to store then.
    const int pos = liste->currentRow();
    CTableObject* t = Tabelle(m_nModus);
    if (pos < 0 || !t) return;
    const std::uint32_t r = liste->item(pos)->data(Qt::UserRole).toUInt();
    const std::string text = Edit()->toPlainText().toStdString();
    // The text is cut to the column's width. A text that did not reach the
    // file leaves the entry as it was, and the table is named.
    if (t->Go(r) != dbase::DbStatus::Ok || Spalte(m_nModus)->Assign(text) != 0 || t->Flush() != 0) {
        MessageBox(FormatString(10992, t->Table()->path()), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // An info row shows the number, which the edit does not change, so it stays. Any other row is
    // replaced by one with the new text and the same record number. The block keeps OnSelChange
    // from loading another entry into the edit during the exchange.
    if (m_nModus != kInfo) {
        const QSignalBlocker block(liste);
        delete liste->takeItem(pos);
        auto* item = new QListWidgetItem(QString::fromStdString(text));
        item->setData(Qt::UserRole, r);
        liste->insertItem(pos, item);
    }
    // The next entry is ready for editing.
    Waehle(pos + 1);
}

void CDlgSonstBearb::Waehle(int pos) {
    QListWidget* liste = Liste();
    {
        const QSignalBlocker block(liste);
        // After a deletion the next entry has moved up to the same position, so a row signal can't
        // be relied on. The signal is therefore blocked and OnSelChange called directly. In a list
        // of 3, a pos of 3 selects nothing.
        liste->setCurrentRow(pos < liste->count() ? pos : -1);
    }
    OnSelChange();
}

void CDlgSonstBearb::OnLoeschen() {
    QListWidget* liste = Liste();
    const int pos = liste->currentRow();
    CTableObject* t = Tabelle(m_nModus);
    if (pos < 0 || !t) return;
    // The record is only marked, so it keeps its number and the numbers in the remaining rows stay
    // valid. Choosing the mode again lists it once more until the pack.
    if (t->Go(liste->item(pos)->data(Qt::UserRole).toUInt()) == dbase::DbStatus::Ok) t->Table()->deleteRecord();
    {
        const QSignalBlocker block(liste);
        delete liste->takeItem(pos);
    }
    Waehle(pos);
}

void CDlgSonstBearb::OnOK() {
    // All five tables are packed, not just the current one, since records may have been marked in
    // several modes. Reindexing follows because the pack changes the record numbers that index
    // entries refer to. The rows' own numbers are out of date from here on, and the dialog ends
    // right after.
    for (int m : {kSonst, kMaterial, kBauart, kInfo, kZusaetze})
        if (CTableObject* t = Tabelle(m)) t->Pack();
    for (int m : {kSonst, kMaterial, kBauart, kInfo, kZusaetze})
        if (CTableObject* t = Tabelle(m)) t->Reindex();
    done(1);
}

}  // namespace kestrel
