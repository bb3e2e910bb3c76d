/*
 * Turns the dialog's fields into search criteria, lists the matching records of the heat-generator
 * table and hands the chosen one back as a record number. Each list row carries that number as
 * item data in column 0, and selecting, deleting, exporting and the result all work from it. A
 * change of fuel refills the manufacturer list, and OnSuchen reads both. Selecting a row moves the
 * table to its record first, because the info panel reads whatever record is current. Deleting
 * only marks a record; the destructor packs the table, so the numbers in the list hold while the
 * dialog is open.
 */
#include "masterdata/waermedb/DlgWrzSuche.h"

#include "calc/grunddaten/AnlagenZugriff.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/util/Paths.h"
#include "masterdata/waermedb/WrzInfo.h"
#include "output/print/KtrPrint.h"
#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/QMTMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTreeWidget>

namespace kestrel {

using ui::CtlKind;

namespace {

// The ids tie the entries to the lookups and button handlers below, so an id changed here must be
// changed there too. The list takes columns 0 to 5 of row 6, which leaves column 6 of that row for
// the info panel.
const ui::DialogTemplate kTemplate487 = {
    CdlgWrzSuche::kTemplate, "Suche nach Feuerstätten",
    {{1310, CtlKind::Group, "Suchkriterien", 0, 0, 6, 6},
     {-1, CtlKind::Label, "Brennstoffart", 1, 0}, {1140, CtlKind::Combo, "", 1, 1, 1, 3},
     {1152, CtlKind::Check, "Brennwertgeräte", 1, 4, 1, 2},
     {-1, CtlKind::Label, "Hersteller", 2, 0}, {1647, CtlKind::Combo, "", 2, 1, 1, 3},
     {-1, CtlKind::Label, "Nennwärmeleistung von", 3, 0}, {1138, CtlKind::Edit, "", 3, 1},
     {-1, CtlKind::Label, "bis", 3, 2}, {1139, CtlKind::Edit, "", 3, 3}, {-1, CtlKind::Label, "kW", 3, 4},
     {-1, CtlKind::Label, "Erfassungsjahr", 4, 0}, {1040, CtlKind::Edit, "", 4, 1},
     {-1, CtlKind::Label, "Typenbezeichnung", 4, 2}, {1220, CtlKind::Edit, "", 4, 3, 1, 2},
     {-1, CtlKind::Label, "Suche in Typenbezeichnung", 5, 0},
     {1745, CtlKind::Radio, "Ähnliche Bezeichnung", 5, 1, 1, 2},
     {1746, CtlKind::Radio, "Teil der Bezeichnung", 5, 3, 1, 2},
     {1239, CtlKind::Button, "WRZSEARCH_", 5, 5},
     {1395, CtlKind::List, "", 6, 0, 1, 6},
     {-1, CtlKind::Label, "Anzahl Feuerstätten", 7, 0, 1, 2}, {1041, CtlKind::Edit, "", 7, 2},
     {1, CtlKind::DefaultButton, "Über&nehmen", 8, 0}, {2, CtlKind::Button, "Abbrechen", 8, 1},
     {32773, CtlKind::Button, "Hilfe", 8, 2}, {3, CtlKind::Button, "&Löschen", 8, 3},
     {1438, CtlKind::Button, "Check...", 8, 4}, {1730, CtlKind::Button, "Export", 8, 5},
     {1778, CtlKind::Button, "Duplikate...", 8, 6}}};

// Accepts comma or point: "12,5" gives 12.5. Empty or unreadable text gives 0, so it can't be told
// from an entered 0; "1.234,5" becomes "1.234.5" and gives 0 as well.
double zahl(const QLineEdit* e) {
    QString t = e->text().trimmed();
    t.replace(',', '.');
    return t.toDouble();
}

QString zahlText(double value) {
    if (value == 0.0) return {};
    QString t = QString::number(value, 'f', 1);
    while (t.endsWith('0')) t.chop(1);
    // The loop above stops at the point, so zeros before it survive: 100 runs from "100.0" over
    // "100." to "100".
    if (t.endsWith('.')) t.chop(1);
    return t.replace('.', QChar(DecimalSeparatorChar()));
}

}  // namespace

CdlgWrzSuche::CdlgWrzSuche(QWidget* parent) : CQMTDialog(kTemplate, parent, nullptr, 1) {
    ui::BuildFromTemplate(*this, kTemplate487);
    ui::FillGroupBox(*this, kTemplate487, 1310);
    m_nHelpContext = 158;
    MarkControl(1310);
    auto* liste = new QTreeWidget(this);
    liste->setRootIsDecorated(false);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->setSelectionMode(QAbstractItemView::SingleSelection);
    liste->setMinimumSize(420, 220);
    // The template only holds a place for the list. Liste() casts to QTreeWidget and would return
    // null before this exchange.
    ui::ReplaceControl(*this, 1395, liste);
    m_pPanel = new CDlgWrzInfo(this);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->addWidget(m_pPanel, 6, 6, 1, 1, Qt::AlignTop);
    // The panel's place stays when it is hidden: the list keeps its width.
    QSizePolicy platz = m_pPanel->sizePolicy();
    platz.setRetainSizeWhenHidden(true);
    m_pPanel->setSizePolicy(platz);
    m_pPanel->hide();
    if (auto* count = Feld(1041)) {
        count->setReadOnly(true);
        count->setMaximumWidth(80);
    }
    for (QLabel* l : findChildren<QLabel*>()) l->setWordWrap(false);
    // "Ähnliche Bezeichnung" is the default, which OnSuchen passes on as typModus 0.
    qobject_cast<QRadioButton*>(ui::FindControl(this, 1745))->setChecked(true);
    if (auto* b = qobject_cast<QPushButton*>(ui::FindControl(this, 1239))) {
        b->setText(QString::fromUtf8("Suchen"));
        b->setToolTip(QString::fromStdString(LoadString(10717)));
    }
    // The delete button (3) comes back when a user-entered record is selected; nothing here shows
    // the other three again.
    for (int id : {3, 1438, 1730, 1778}) ui::FindControl(this, id)->hide();
    ui::OnButton(*this, 1239, [this] { OnSuchen(); });
    ui::OnButton(*this, 1730, [this] { OnExport(); });
    ui::OnButton(*this, 1778, [this] { OnDuplikate(); });
    ui::OnButton(*this, 1438, [this] { OnCheck(); });
    // activated fires for a choice by the user only, not for setCurrentIndex, so OnInitDialog has
    // to call the handler itself after the preset.
    connect(Brennstoffe(), qOverload<int>(&QComboBox::activated), this, [this] { OnSelchangeBrennstoff(); });
    connect(liste, &QTreeWidget::currentItemChanged, this, [this] { OnItemchangedListe(); });
    connect(liste, &QTreeWidget::itemDoubleClicked, this, [this] { EndWithResult(); });
}

CdlgWrzSuche::~CdlgWrzSuche() {
    // Records deleted here leave the table when the dialog goes.
    if (CWaermeDBTable* t = m_bGeloescht ? Tabelle() : nullptr) {
        // Packing moves the remaining records to new numbers, so the indexes are rebuilt after it,
        // not before.
        CWarteCursor warten;
        t->Pack();
        t->Reindex();
    }
}

QTreeWidget* CdlgWrzSuche::Liste() const {
    return qobject_cast<QTreeWidget*>(ui::FindControl(const_cast<CdlgWrzSuche*>(this), 1395));
}
QComboBox* CdlgWrzSuche::Brennstoffe() const {
    return qobject_cast<QComboBox*>(ui::FindControl(const_cast<CdlgWrzSuche*>(this), 1140));
}
QComboBox* CdlgWrzSuche::Hersteller() const {
    return qobject_cast<QComboBox*>(ui::FindControl(const_cast<CdlgWrzSuche*>(this), 1647));
}
// Null when the id is unknown or belongs to a control that is not a line edit; callers use the
// result directly with ids from the template.
QLineEdit* CdlgWrzSuche::Feld(int id) const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CdlgWrzSuche*>(this), id));
}
// Null without a database, without the table or while it is closed, so callers need just this one
// check before they touch records.
CWaermeDBTable* CdlgWrzSuche::Tabelle() const {
    CDatenbank* db = GetDatenbank();
    CWaermeDBTable* t = db ? db->WaermeDB() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

void CdlgWrzSuche::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    QTreeWidget* liste = Liste();
    liste->setHeaderLabels({QString::fromStdString(LoadString(10334)), QString::fromStdString(LoadString(10335)),
                            QString::fromStdString(LoadString(10337)), QString::fromStdString(LoadString(10573))});
    liste->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    const int viertel = liste->viewport()->width() / 4;
    // Three columns get a quarter of the width each; the last one takes what is left, since a tree
    // header stretches its last section by default.
    for (int c = 0; c < 3; ++c) liste->setColumnWidth(c, viertel);
    QComboBox* fuel = Brennstoffe();
    fuel->clear();
    // Entry 0 stands for all fuels. The handlers test for index 0, so it must stay first.
    fuel->addItem(QString::fromStdString(LoadString(10780)), -1);
    const BrennstoffCache& cache = BrennstoffDaten();
    for (int i = 0; i < cache.Count(); ++i) {
        fuel->addItem(QString::fromStdString(LoadString(static_cast<unsigned>(cache.Row(i).nResId))),
                      cache.Row(i).BRSTNR);
        if (cache.Row(i).BRSTNR == m_nPresetBrst) fuel->setCurrentIndex(fuel->count() - 1);
    }
    // Needs the preset fuel selected above, because the manufacturer list is filtered by it.
    OnSelchangeBrennstoff();
}

// Rebuilds the manufacturer list for the chosen fuel and keeps the previous manufacturer where the
// new list still has it.
void CdlgWrzSuche::OnSelchangeBrennstoff() {
    QComboBox* fuel = Brennstoffe();
    QComboBox* combo = Hersteller();
    const int brst = fuel->currentIndex() > 0 ? fuel->currentData().toInt() : -1;
    QString gewaehlt = combo->currentIndex() >= 0 ? combo->currentText() : QString();
    combo->clear();
    combo->addItem("----- " + QString::fromStdString(LoadString(10780)), 0);
    CDatenbank* db = GetDatenbank();
    CHerstellTable* h = db ? db->Herstell() : nullptr;
    QStringList namen;
    std::vector<std::pair<QString, qlonglong>> eintraege;
    if (h && h->IsOpen()) {
        // BRST holds two-digit fuel numbers, each closed by a semicolon. Fuel 3 gives "03;", which
        // is found in "01;03;" but not in "13;".
        const std::string key = text::Format("%02d;", brst);
        h->SelectTag(h->m_pTagKeyV);
        // Visits the entries whose key in this tag is 1, not the whole table; with all fuels
        // chosen the BRST test is skipped.
        for (dbase::DbStatus st = h->Seek(1.0); st == dbase::DbStatus::Ok; st = h->SeekNext(1.0))
            if (brst == -1 || h->BRST.Text().find(key) != std::string::npos) {
                std::string name = h->HERSTELLER.Text();
                while (!name.empty() && name.back() == ' ') name.pop_back();
                eintraege.emplace_back(QString::fromStdString(name), h->RecordNumber());
            }
        // The table is shared through the database object, so the primary tag is selected again
        // once the walk is done.
        h->SelectTag(h->m_pTagPrimary);
    }
    // Sorts by name, then by record number. QString compares character codes, so a name starting
    // with "Ö" comes after one starting with "Z".
    std::sort(eintraege.begin(), eintraege.end());
    for (const auto& [name, record] : eintraege) combo->addItem(name, record);
    if (gewaehlt.isEmpty() || combo->findText(gewaehlt) <= 0) {
        // The preset steps in when nothing or the "all" entry was selected, as on the first call.
        // A real name missing from the new list is kept here, isn't found below and falls back to
        // entry 0.
        if (gewaehlt.isEmpty() || gewaehlt.startsWith("-----")) gewaehlt = QString::fromStdString(m_strPresetHersteller);
    }
    const int at = gewaehlt.isEmpty() ? -1 : combo->findText(gewaehlt, Qt::MatchExactly);
    combo->setCurrentIndex(at >= 0 ? at : 0);
}

void CdlgWrzSuche::OnSuchen() {
    m_pPanel->hide();
    QTreeWidget* liste = Liste();
    liste->hide();
    liste->clear();
    WrzSuchKriterien k;
    // Index 0 means no restriction, so the criteria keep their defaults for fuel and manufacturer.
    if (Brennstoffe()->currentIndex() >= 1) k.brst = Brennstoffe()->currentData().toInt();
    if (Hersteller()->currentIndex() >= 1) k.hersteller = Hersteller()->currentText().toStdString();
    const IAufBauEWerte* s = AktiveAufBauE();
    k.offenerKamin = s && s->GetArtWrz() == ArtWrz::kOffenerKamin;
    k.von = zahl(Feld(1138));
    k.bis = zahl(Feld(1139));
    k.baujahr = Feld(1040)->text().toStdString();
    k.brennwert = qobject_cast<QCheckBox*>(ui::FindControl(this, 1152))->isChecked();
    k.typ = Feld(1220)->text().toStdString();
    k.typModus = qobject_cast<QRadioButton*>(ui::FindControl(this, 1746))->isChecked() ? 1 : 0;
    const std::string filter = WrzSuchFilter(k);
    // Writes the numbers back as they were understood, so unreadable text turns into an empty
    // field. With an open fireplace the fields stay as typed.
    if (!k.offenerKamin) {
        Feld(1138)->setText(zahlText(k.von));
        Feld(1139)->setText(zahlText(k.bis));
    }
    // A search without criteria can list the whole table, so the user has to confirm it first.
    if (OhneKriterien(k) && MessageBox(10824, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
        Brennstoffe()->setFocus();
        return;
    }
    CWaermeDBTable* t = Tabelle();
    std::vector<WrzZeile> zeilen;
    {
        CWarteCursor warten;
        if (!t || !WrzSuchen(*t, filter, k, zeilen)) {
            // The wait cursor goes before the message, or the box would be shown under it.
            warten.Aus();
            MessageBox(158);
            return;
        }
    }
    for (const WrzZeile& z : zeilen) {
        auto* item = new QTreeWidgetItem({QString::fromStdString(z.hersteller), QString::fromStdString(z.typ),
                                          QString::fromStdString(z.brennstoff), QString::fromStdString(z.leistung)});
        // The handlers find the record through this number; the row's texts are display only.
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(z.record));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        liste->addTopLevelItem(item);
    }
    liste->show();
    // Measured again after filling, because a scroll bar or a resized dialog changes the width:
    // 420 pixels give 105 per column.
    const int viertel = liste->viewport()->width() / 4;
    for (int c = 0; c < 3; ++c) liste->setColumnWidth(c, viertel);
    Feld(1041)->setText(QString::number(liste->topLevelItemCount()));
}

void CdlgWrzSuche::OnItemchangedListe() {
    QTreeWidgetItem* item = Liste()->currentItem();
    CWaermeDBTable* t = Tabelle();
    QWidget* loeschen = ui::FindControl(this, 3);
    if (!item || !t) return;
    const auto record = item->data(0, Qt::UserRole).toLongLong();
    // A row deleted in this dialog carries 0 and is turned away here. Go must succeed before the
    // panel is filled, since ShowWrzRecord takes no number and reads the current record.
    if (record > 0 && t->Go(static_cast<std::uint32_t>(record)) == dbase::DbStatus::Ok && !t->Table()->deleted()) {
        m_pPanel->ShowWrzRecord();
        m_pPanel->show();
        // HAND marks records entered by users; only these can be deleted.
        loeschen->setVisible(t->HAND.IsTrue());
    } else {
        loeschen->hide();
    }
}

void CdlgWrzSuche::OnLoeschen() {
    QTreeWidgetItem* item = Liste()->currentItem();
    CWaermeDBTable* t = Tabelle();
    if (!item || !t) return;
    if (MessageBox(10011, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    const auto record = item->data(0, Qt::UserRole).toLongLong();
    if (record > 0 && t->Go(static_cast<std::uint32_t>(record)) == dbase::DbStatus::Ok) {
        t->Table()->deleteRecord();
        t->Flush();
    }
    // The row stays in the list, marked "*", but with number 0 it no longer leads to a record, and
    // taking it over returns 0 for none.
    item->setData(0, Qt::UserRole, 0);
    item->setText(1, "*");
    m_pPanel->hide();
    ui::FindControl(this, 3)->hide();
    m_bGeloescht = true;
}

// Code 3 is the delete button's id. It is handled here and not passed to the base class, which
// gets all other codes.
std::intptr_t CdlgWrzSuche::OnEndWithCode(int code) {
    if (code == 3) {
        OnLoeschen();
        return 1;
    }
    return CQMTDialog::OnEndWithCode(code);
}

void CdlgWrzSuche::EndWithResult() {
    // Without a current row m_nResult keeps its value, 0 unless the caller changed it, and the
    // dialog still ends with 1.
    if (QTreeWidgetItem* item = Liste()->currentItem()) m_nResult = item->data(0, Qt::UserRole).toInt();
    done(1);
}

void CdlgWrzSuche::OnExport() {
    QTreeWidget* liste = Liste();
    CWaermeDBTable* t = Tabelle();
    if (!t || liste->topLevelItemCount() == 0) return;
    std::vector<std::uint32_t> records;
    // Exports what the last search listed, in list order, not the whole table.
    for (int i = 0; i < liste->topLevelItemCount(); ++i)
        records.push_back(static_cast<std::uint32_t>(liste->topLevelItem(i)->data(0, Qt::UserRole).toLongLong()));
    WrzExport(*t, records, GetDatabasePath("W") + "/wdbexport.csv");
}

void CdlgWrzSuche::OnDuplikate() {
    CWaermeDBTable* t = Tabelle();
    if (!t) return;
    const std::optional<long> gesamt = WrzDuplikate(*t, "wdb_duplikate.txt");
    // An empty optional means that the file could not be created. No duplicates is a valid result
    // and is reported as 0.
    if (!gesamt) {
        MessageBox(text::Format("Die Datei %s konnte nicht angelegt werden.", "wdb_duplikate.txt"));
        return;
    }
    MessageBox(text::Format("Anzahl Duplikate: %ld", *gesamt));
}

// Checks the table itself, whatever the list shows, and gives a message only when the report can't
// be created.
void CdlgWrzSuche::OnCheck() {
    CWaermeDBTable* t = Tabelle();
    if (!t) return;
    const std::string datei = GetDatabasePath("W") + "/wdbcheck.txt";
    if (!WrzCheck(*t, datei)) MessageBox(text::Format("Die Datei %s konnte nicht angelegt werden.", datei));
}

}  // namespace kestrel
