/*
 * Lists the records of the user table and lets one be taken over or deleted. FillList stores the
 * record number in the cells, GetSelectedRecord reads it from the selection, and both commands
 * start from that number. Taking over only sets m_nRecord and ends the dialog; the opener reads
 * the record itself. Filling and deleting move the table's current record, so the opener cannot
 * rely on its position afterwards.
 */
#include "masterdata/anwender/DlgMandanten.h"

#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QHeaderView>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>

namespace kestrel {

using ui::CtlKind;

namespace {

const ui::DialogTemplate kTemplate529 = {CDlgMandanten::kTemplate, "Übersicht Anwender",
                                         {{1733, CtlKind::Frame, "", 0, 0, 1, 3},
                                          {1, CtlKind::DefaultButton, "Übernehmen", 1, 0},
                                          {2, CtlKind::Button, "Abbrechen", 1, 1},
                                          {1732, CtlKind::Button, "Löschen", 1, 2}}};

}  // namespace

CDlgMandanten::CDlgMandanten(QWidget* parent, CKtrAnwenderTable* table)
    : QDialog(parent), m_pTable(table ? table : GetDatenbank() ? GetDatenbank()->KtrAnwender() : nullptr) {
    ui::BuildFromTemplate(*this, kTemplate529);
    setWindowTitle(QString::fromUtf8(kTemplate529.title));
    auto* liste = new QTableWidget(this);
    // The list takes the place of the frame under id 1733, where Liste() finds it. This has to
    // happen before FillList runs.
    ui::ReplaceControl(*this, 1733, liste);
    liste->setColumnCount(4);
    liste->setHorizontalHeaderLabels({"Name 1", "Name 2", "Straße", "Ort"});
    liste->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);  // a quarter each
    liste->verticalHeader()->hide();
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(liste, &QTableWidget::cellDoubleClicked, this, [this] { OnUebernehmen(); });
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1)), &QPushButton::clicked, this,
            [this] { OnUebernehmen(); });
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 2)), &QPushButton::clicked, this, [this] { done(2); });
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1732)), &QPushButton::clicked, this,
            [this] { OnLoeschen(); });
    resize(620, 320);
    FillList();
}

QTableWidget* CDlgMandanten::Liste() const {
    return qobject_cast<QTableWidget*>(ui::FindControl(const_cast<CDlgMandanten*>(this), 1733));
}

void CDlgMandanten::FillList() {
    QTableWidget* liste = Liste();
    liste->setRowCount(0);
    if (!m_pTable || !m_pTable->IsOpen()) return;
    const std::uint32_t n = m_pTable->RecordCount();
    // Records count from 1, so 0 is free to mean "none". A record that Go cannot reach gets no
    // row: if 2 fails, the second row holds record 3, and the row number cannot stand for the
    // record.
    for (std::uint32_t r = 1; r <= n; ++r) {
        if (m_pTable->Go(r) != dbase::DbStatus::Ok) continue;
        const int row = liste->rowCount();
        liste->insertRow(row);
        // The order follows the column headings; the last one, "Ort", shows postcode and place
        // together.
        const CColumn* spalten[] = {&m_pTable->NAME1, &m_pTable->NAME2, &m_pTable->STRASSE, &m_pTable->PLZORT};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(spalten[c]->Text()).trimmed());
            // Stored in each cell of the row, so it does not matter which selected cell is asked
            // for it.
            item->setData(Qt::UserRole, r);
            liste->setItem(row, c, item);
        }
    }
}

std::uint32_t CDlgMandanten::GetSelectedRecord() const {
    const QList<QTableWidgetItem*> items = Liste()->selectedItems();
    return items.isEmpty() ? 0 : items.front()->data(Qt::UserRole).toUInt();
}

void CDlgMandanten::OnUebernehmen() {
    m_nRecord = GetSelectedRecord();
    // Without a selection the dialog ends with 2, just as "Abbrechen" does, so an end with 1
    // guarantees a record number other than 0.
    done(m_nRecord != 0 ? 1 : 2);
}

void CDlgMandanten::OnLoeschen() {
    const std::uint32_t r = GetSelectedRecord();
    // Go makes the selected record current, which is the one deleteRecord marks.
    if (r == 0 || !m_pTable || m_pTable->Go(r) != dbase::DbStatus::Ok) return;
    // No question is asked: the overview deletes at once.
    if (m_pTable->Table()->deleteRecord() == 0) m_pTable->Table()->pack();
    // Packing renumbers the records behind the deleted one: with 2 of 3 gone, record 3 becomes 2.
    // The numbers held in the cells are then stale, so the rows are read again.
    FillList();
}

}  // namespace kestrel
