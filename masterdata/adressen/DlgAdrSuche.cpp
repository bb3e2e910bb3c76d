/*
 * Fills the two address search windows and turns the chosen row into a record number. CDlgAdrSuche
 * fills its list on demand from AdressenSuchen and keeps each hit's number in the list item, where
 * EndWithResult picks it up. CDlgAdrSucheV2 fills its list while it is being built and recovers
 * the number from the row's own text with RecordNachTab. Both look their controls up by id, so the
 * template has to be built before any accessor is used, and both check the table before they read
 * it.
 */
#include "masterdata/adressen/DlgAdrSuche.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/adressen/Adressen.h"
#include "ui/controls/QMTMessages.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel {

using ui::CtlKind;

namespace {

const ui::DialogTemplate kTemplate177 = {
    CDlgAdrSuche::kTemplate, "Suche nach Adressen",
    {{-1, CtlKind::Label, "Hier können Sie einen Namen eingeben. Dieser Name\nwird dann in dem Feld Name1 gesucht.", 0,
      0, 1, 4},
     {-1, CtlKind::Label, "Such&begriff :", 1, 0}, {1054, CtlKind::Edit, "", 1, 1, 1, 2},
     {4, CtlKind::Button, "&Suchen", 1, 3},
     {-1, CtlKind::Label, "&Gefunden :", 2, 0}, {1055, CtlKind::List, "", 2, 1, 1, 3},
     {-1, CtlKind::Label,
      "Das Programm verwendet dabei eine Ähnlichkeitssuche, so\ndaß der Name nicht eindeutig eingegeben werden muß !",
      3, 0, 1, 4},
     {1, CtlKind::DefaultButton, "&Weiter", 4, 0}, {32773, CtlKind::Button, "Hilfe", 4, 1},
     {2, CtlKind::Button, "Abbruch", 4, 3}}};

// The group 1310 spans rows 2 to 5, the same cells as the four preview edits. On screen the street
// (1044) stands above postcode and place (1223).
const ui::DialogTemplate kTemplate1540 = {
    CDlgAdrSucheV2::kTemplate, "Adresse suchen ",
    {{-1, CtlKind::Label, "Match&code :", 0, 0}, {1061, CtlKind::List, "", 1, 0, 1, 4},
     {1310, CtlKind::Group, "Adresse", 2, 0, 4, 4},
     {1042, CtlKind::Edit, "", 2, 0, 1, 4}, {1043, CtlKind::Edit, "", 3, 0, 1, 4},
     {1044, CtlKind::Edit, "", 4, 0, 1, 4}, {1223, CtlKind::Edit, "", 5, 0, 1, 4},
     {1, CtlKind::DefaultButton, "&Weiter", 6, 0}, {3, CtlKind::Button, "&Löschen", 6, 1},
     {32773, CtlKind::Button, "Hilfe", 6, 2}, {2, CtlKind::Button, "Schließen", 6, 3}}};


// The entry the user selected; a list gives its first row the focus
// frame without selecting it, as a combo list does not either.
QListWidgetItem* Gewaehlt(QListWidget* liste) {
    const QList<QListWidgetItem*> items = liste->selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}


}  // namespace

// --- CDlgAdrSuche ----------------------------------------------------------------

CDlgAdrSuche::CDlgAdrSuche(QWidget* parent, CAdresseTable* table)
    : CQMTDialog(kTemplate, parent, nullptr, 1), m_pTable(AdressTabelle(table)) {
    ui::BuildFromTemplate(*this, kTemplate177);
    ui::SetLabelBuddies(*this, kTemplate177);
    m_nHelpContext = CKestrelApp::GetProfileInt("DLLHelpID", "AdrDB_Suche", 1);
    setMinimumWidth(460);
    ui::OnButton(*this, 4, [this] { OnSuchen(); });
    connect(Liste(), &QListWidget::itemDoubleClicked, this, [this] { EndWithResult(); });
    ui::FindControl(this, 4)->setEnabled(m_pTable && m_pTable->IsOpen());
}

// The control is looked up by id at each call; the const_cast is there because FindControl gets a
// non-const dialog. A control of another type would come back as null.
QLineEdit* CDlgAdrSuche::SuchFeld() const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgAdrSuche*>(this), 1054));
}
QListWidget* CDlgAdrSuche::Liste() const {
    return qobject_cast<QListWidget*>(ui::FindControl(const_cast<CDlgAdrSuche*>(this), 1055));
}

void CDlgAdrSuche::OnSuchen() {
    QListWidget* liste = Liste();
    // Emptied before the table is checked, so a search without an open table leaves no earlier
    // hits behind.
    liste->clear();
    if (!m_pTable || !m_pTable->IsOpen()) return;
    for (const AdressTreffer& t : AdressenSuchen(*m_pTable, SuchFeld()->text().toStdString())) {
        // Passing the list as parent appends the item and hands it over; the next clear() deletes
        // it.
        auto* item = new QListWidgetItem(QString::fromStdString(t.name1), liste);
        // The row says nothing about the record, so the number travels with the item for
        // EndWithResult.
        item->setData(Qt::UserRole, t.record);
    }
    if (liste->count() > 0) liste->setCurrentRow(0);
}

void CDlgAdrSuche::EndWithResult() {
    QListWidgetItem* item = Gewaehlt(Liste());
    // The dialog ends with 1 even when nothing is selected, so the caller has to test for -1
    // before using the number.
    m_nRecord = item ? item->data(Qt::UserRole).toInt() : -1;
    done(1);
}

// --- CDlgAdrSucheV2 --------------------------------------------------------------

CDlgAdrSucheV2::CDlgAdrSucheV2(QWidget* parent, CAdresseTable* table)
    : CQMTDialog(kTemplate, parent, nullptr, 1), m_pTable(AdressTabelle(table)) {
    ui::BuildFromTemplate(*this, kTemplate1540);
    ui::FillGroupBox(*this, kTemplate1540, 1310);
    ui::SetLabelBuddies(*this, kTemplate1540);
    m_nHelpContext = 81;
    ui::FindControl(this, 1310)->setStyleSheet("QGroupBox { color: rgb(0,0,255); }");
    for (const int id : {1042, 1043, 1044, 1223}) Vorschau(id)->setReadOnly(true);
    ui::SetFixedPitch(*Liste(), 76);
    connect(Liste(), &QListWidget::itemSelectionChanged, this, [this] { OnAuswahl(); });
    connect(Liste(), &QListWidget::itemDoubleClicked, this, [this] {
        // A double click on the row already selected brings no selection change, so number and
        // preview are taken again here before the dialog ends.
        if (Gewaehlt(Liste())) OnAuswahl();
        EndWithResult();
    });
    ui::OnButton(*this, 3, [this] { OnLoeschen(); });
    FillList();
}

QListWidget* CDlgAdrSucheV2::Liste() const {
    return qobject_cast<QListWidget*>(ui::FindControl(const_cast<CDlgAdrSucheV2*>(this), 1061));
}
QLineEdit* CDlgAdrSucheV2::Vorschau(int id) const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgAdrSucheV2*>(this), id));
}

void CDlgAdrSucheV2::FillList() {
    QListWidget* liste = Liste();
    // Clearing a list with a selected row would signal a selection change and run OnAuswahl in the
    // middle of the refill.
    const QSignalBlocker block(liste);
    liste->clear();
    if (!m_pTable || !m_pTable->IsOpen()) return;
    std::vector<std::string> eintraege = MatchListe(*m_pTable, m_nRecord);
    // The combo sorts its entries.
    std::stable_sort(eintraege.begin(), eintraege.end(), SortedListLess);
    // Sorting can move the rows freely because the record number is part of each text and is read
    // back from there.
    for (const std::string& e : eintraege) liste->addItem(QString::fromStdString(e));
}

void CDlgAdrSucheV2::OnAuswahl() {
    // Cleared first, so that no selection or a failed Go leaves an empty preview instead of the
    // previous address. Without a selection m_nRecord keeps its last value.
    for (const int id : {1042, 1043, 1044, 1223}) Vorschau(id)->clear();
    QListWidgetItem* item = Gewaehlt(Liste());
    if (!item) return;
    m_nRecord = RecordNachTab(item->text().toStdString());
    if (!m_pTable || m_pTable->Go(m_nRecord) != dbase::DbStatus::Ok) return;
    Vorschau(1042)->setText(QString::fromStdString(FieldText(m_pTable->NAME1)));
    Vorschau(1043)->setText(QString::fromStdString(FieldText(m_pTable->NAME2)));
    Vorschau(1223)->setText(QString::fromStdString(FieldText(m_pTable->PLZ) + " " + FieldText(m_pTable->ORT)));
    Vorschau(1044)->setText(QString::fromStdString(FieldText(m_pTable->STRASSE)));
}

void CDlgAdrSucheV2::OnLoeschen() {
    QListWidgetItem* item = Gewaehlt(Liste());
    if (!item || !m_pTable || !m_pTable->IsOpen()) return;
    const std::uint32_t record = RecordNachTab(item->text().toStdString());
    // Go comes first because deleteRecord works on the current record. Pack runs only after
    // deleteRecord returned 0, and a non-zero result of either shows 187; a failed Go shows no
    // message.
    if (m_pTable->Go(record) == dbase::DbStatus::Ok &&
        (m_pTable->Table()->deleteRecord() != 0 || m_pTable->Pack() != 0))
        MessageBox(187);
    if (record == m_nRecord) m_nRecord = 0;
    // Packing moves later records up, so the numbers in the old row texts no longer fit and the
    // list is built anew.
    FillList();
    Liste()->setFocus();
}

}  // namespace kestrel
