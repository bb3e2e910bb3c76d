/*
 * Connects the controls of the two location dialogs with the logic objects COrte and COrteSuche,
 * which do the work on the table. In the maintenance dialog a button press copies the controls
 * into the logic's fields, runs one step there and copies the fields back. The search dialog
 * refills its list when the first typed character changes, and otherwise jumps to the first entry
 * that begins with the typed text. Both share one table object and so its current record, which is
 * why the opener notes its record before a search and returns to it or to the chosen one.
 */
#include "masterdata/orte/DlgOrte.h"

#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "ui/controls/QMTMessages.h"
#include "ui/controls/SmallControls.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace kestrel {

using ui::CtlKind;

namespace {

constexpr int kHilfeOrte = 37;
constexpr const char* kRot = "color: rgb(255,0,0);";

// The group covers rows 0 to 4, which hold the labels and edits; the hint and the buttons follow
// from row 6 on.
const ui::DialogTemplate kTemplate1541 = {
    CDlgOrte::kTemplate, "Orte",
    {{1282, CtlKind::Group, "Orte", 0, 0, 5, 4},
     {-1, CtlKind::Label, "&PLZ :", 1, 0}, {1045, CtlKind::Edit, "", 1, 1, 1, 2},
     {-1, CtlKind::Label, "&Ort :", 2, 0}, {1046, CtlKind::Edit, "", 2, 1, 1, 2},
     {-1, CtlKind::Label, "L&and/Bezirk :", 3, 0}, {1047, CtlKind::Edit, "", 3, 1, 1, 2},
     {-1, CtlKind::Label, "geodätische &Höhe :", 4, 0}, {1062, CtlKind::Edit, "", 4, 1},
     {-1, CtlKind::Label, "m", 4, 2},
     {1556, CtlKind::Label, "Hinweis: -99 bedeuted, dass für diesen Ort keine geodätische Höhe bekannt ist.", 6, 0, 1, 4},
     {1052, CtlKind::Button, "&Neu", 7, 0}, {1053, CtlKind::Button, "&Lösch", 7, 1},
     {1057, CtlKind::Button, "Akt&uall", 7, 2}, {1056, CtlKind::Button, "Su&che", 7, 3},
     {1054, CtlKind::Button, "&<", 8, 0}, {1055, CtlKind::Button, "&>", 8, 1},
     {1, CtlKind::DefaultButton, "&Weiter", 9, 0}, {32773, CtlKind::Button, "Hilfe", 9, 1},
     {2, CtlKind::Button, "Abbrechen", 9, 3}}};

const ui::DialogTemplate kTemplate1542 = {
    CDlgOrteSearch::kTemplate, "Suche nach Orten/Postleitzahlen",
    {{-1, CtlKind::Label, "Such&begriff :", 0, 0}, {1551, CtlKind::Edit, "", 0, 1, 1, 3},
     {1539, CtlKind::List, "", 1, 0, 1, 4},
     {-1, CtlKind::Label, "Liste sortiert nach :", 2, 0},
     {1540, CtlKind::Radio, "&Postleitzahlen", 2, 1}, {1541, CtlKind::Radio, "&Ortsnamen", 2, 2},
     {1552, CtlKind::Label, "Für die ausgewählte Stadt steht noch keine geodätische zur Verfügung !", 3, 0, 1, 4},
     {1, CtlKind::DefaultButton, "&Weiter", 4, 0}, {32773, CtlKind::Button, "Hilfe", 4, 1},
     {2, CtlKind::Button, "Abbrechen", 4, 3}}};


}  // namespace

// --- CDlgOrte --------------------------------------------------------------------

CDlgOrte::CDlgOrte(QWidget* parent, CPlzOrtTable* table)
    : CQMTDialog(kTemplate, parent, nullptr, 1), m_pTable(OrtTabelle(table)), m_Logik(m_pTable) {
    // m_pTable is declared before m_Logik in the class and is therefore already resolved when the
    // logic receives it; that order must stay.
    ui::BuildFromTemplate(*this, kTemplate1541);
    ui::FillGroupBox(*this, kTemplate1541, 1282);
    ui::SetLabelBuddies(*this, kTemplate1541);
    m_nHelpContext = kHilfeOrte;
    ui::FindControl(this, 1282)->setStyleSheet("QGroupBox { color: rgb(0,0,255); }");
    Hinweis()->setStyleSheet(kRot);
    // A reference into the logic: the binding fills and reads the very strings that COrte shows
    // and stores, so no copy has to be kept in step.
    OrtFelder& f = m_Logik.m_Felder;
    const std::tuple<std::string*, int, int> felder[] = {
        {&f.plz, 1045, 10}, {&f.ort, 1046, 50}, {&f.land, 1047, 50}, {&f.hoehe, 1062, 5}};
    for (const auto& [text, id, laenge] : felder) {
        Bindung().Edit(*text, id);
        Edit(id)->setMaxLength(laenge);
    }
    ui::SetTooltips(*this, {{1, 10448}, {32773, 10423}, {2, 10424}, {1052, 10449}, {1057, 10450}, {1053, 10451},
                            {1056, 10452}, {1054, 10453}, {1055, 10454}});
    ui::OnButton(*this, 1057, [this] { Befehl([](COrte& o) { o.Speichern(); }); });
    ui::OnButton(*this, 1052, [this] { Befehl([](COrte& o) { o.Neu(); }); });
    ui::OnButton(*this, 1053, [this] { Befehl([](COrte& o) { o.Loeschen(); }); });
    ui::OnButton(*this, 1054, [this] { Befehl([](COrte& o) { o.Vorheriger(); }); });
    ui::OnButton(*this, 1055, [this] { Befehl([](COrte& o) { o.Naechster(); }); });
    ui::OnButton(*this, 1056, [this] { OnSuche(); });
    // Without an open table the six table commands are switched off; "Weiter" still works and
    // hands over whatever was typed.
    if (!m_Logik.Verfuegbar())
        for (const int id : {1052, 1053, 1057, 1056, 1054, 1055}) ui::FindControl(this, id)->setEnabled(false);
    // Comes after the binding, because ZeigeFelder can load only edits that are bound.
    m_Logik.Init();
    ZeigeFelder();
}

QLineEdit* CDlgOrte::Edit(int id) const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgOrte*>(this), id));
}
QLabel* CDlgOrte::Hinweis() const { return qobject_cast<QLabel*>(ui::FindControl(const_cast<CDlgOrte*>(this), 1556)); }

void CDlgOrte::LeseFelder() { Bindung().Store(); }

void CDlgOrte::ZeigeFelder() {
    Bindung().Load();
    Hinweis()->setVisible(m_Logik.m_bHinweis);
}

// The typed text goes into the fields before the step, since Speichern and Neu take it from there.
// A browsing step fills the fields from the record it reaches, so typed text gets into the table
// only through those two.
void CDlgOrte::Befehl(const std::function<void(COrte&)>& schritt) {
    LeseFelder();
    schritt(m_Logik);
    ZeigeFelder();
}

void CDlgOrte::EndWithResult() {
    LeseFelder();
    m_Felder = m_Logik.m_Felder;
    done(1);
}

void CDlgOrte::OnSuche() {
    // The search moves the current record of the same table, so the number shown is noted first.
    // If record 12 is shown and the search is cancelled, Gehe(12) brings it back.
    const std::uint32_t gezeigt = m_Logik.RecordNumber();
    CDlgOrteSearch suche(this, m_pTable);
    std::uint32_t record = gezeigt;
    // "Weiter" without a selected entry gives record 0, which also keeps the record shown before.
    if (suche.exec() == 1 && suche.Record() > 0) record = suche.Record();
    // Gehe has already read the record into the fields; ZeigeFelder only passes them on to the
    // controls.
    if (m_Logik.Gehe(record)) ZeigeFelder();
}

// --- CDlgOrteSearch --------------------------------------------------------------

CDlgOrteSearch::CDlgOrteSearch(QWidget* parent, CPlzOrtTable* table)
    : CQMTDialog(kTemplate, parent, nullptr, 1), m_Logik(OrtTabelle(table)) {
    ui::BuildFromTemplate(*this, kTemplate1542);
    ui::SetLabelBuddies(*this, kTemplate1542);
    m_nHelpContext = kHilfeOrte;
    Hinweis()->setStyleSheet(kRot);
    Hinweis()->hide();
    // The entries are columns padded with blanks and need a fixed-pitch font to line up.
    ui::SetFixedPitch(*Liste(), 64);
    // The radio buttons in the order of the sort modes: postcodes 0, place names 1.
    Bindung().RadioGroup(m_Logik.m_nSortierung, {1540, 1541});
    SetSortierung(m_Logik.m_nSortierung);
    connect(SuchFeld(), &QLineEdit::textChanged, this, [this](const QString& text) { OnSuchText(text); });
    connect(Liste(), &QListWidget::itemSelectionChanged, this, [this] { OnAuswahl(); });
    connect(Liste(), &QListWidget::itemDoubleClicked, this, [this] { EndWithResult(); });
    // clicked comes from the user and not from a button set by the program, so SetSortierung does
    // not empty the list.
    for (const int id : {1540, 1541})
        connect(qobject_cast<QRadioButton*>(ui::FindControl(this, id)), &QRadioButton::clicked, this, [this] {
            // Takes the new order into the logic; the entries still listed have the columns of the
            // old order and are therefore removed.
            Bindung().Store();
            Liste()->clear();
            // The key letter goes too, so the next keystroke fills the list in the new order.
            m_Logik.m_strKey.clear();
            SuchFeld()->setFocus();
        });
}

QLineEdit* CDlgOrteSearch::SuchFeld() const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgOrteSearch*>(this), 1551));
}
QListWidget* CDlgOrteSearch::Liste() const {
    return qobject_cast<QListWidget*>(ui::FindControl(const_cast<CDlgOrteSearch*>(this), 1539));
}
QLabel* CDlgOrteSearch::Hinweis() const {
    return qobject_cast<QLabel*>(ui::FindControl(const_cast<CDlgOrteSearch*>(this), 1552));
}

void CDlgOrteSearch::SetSortierung(int sortierung) {
    // The value must reach the buttons at once, because the next Store reads them back and would
    // otherwise restore the old order.
    m_Logik.m_nSortierung = sortierung;
    Bindung().Load();
}

void CDlgOrteSearch::Fuellen() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Eintraege reads the sort order from the logic, so the buttons are stored first.
    Bindung().Store();
    QListWidget* liste = Liste();
    // While the list is emptied and filled, OnAuswahl must not run: it sets the chosen record and
    // may move the table. The block ends with the function.
    const QSignalBlocker block(liste);
    liste->clear();
    for (const std::string& e : m_Logik.Eintraege()) liste->addItem(QString::fromStdString(e));
    QApplication::restoreOverrideCursor();
}

void CDlgOrteSearch::OnSuchText(const QString& text) {
    // The first letter only fills the list; the jump starts with the next one. "M" loads the
    // places with M, then "Mü" selects the first entry beginning with it.
    if (m_Logik.NeuerKeyBuchstabe(text.toStdString())) {
        Fuellen();
        return;
    }
    if (text.isEmpty()) return;
    // This match ignores case, so "mü" also finds "München".
    const QList<QListWidgetItem*> treffer = Liste()->findItems(text, Qt::MatchStartsWith);
    if (treffer.isEmpty()) return;
    // The first in the list's order, as a prefix search from the top finds it.
    QListWidgetItem* erster = treffer.front();
    for (QListWidgetItem* t : treffer)
        if (Liste()->row(t) < Liste()->row(erster)) erster = t;
    // Making the item current also selects it, which runs OnAuswahl and so sets the record number.
    Liste()->setCurrentItem(erster);
}

void CDlgOrteSearch::OnAuswahl() {
    // Only a selected entry counts: the list's focus frame alone chooses nothing.
    const QList<QListWidgetItem*> gewaehlt = Liste()->selectedItems();
    QListWidgetItem* item = gewaehlt.isEmpty() ? nullptr : gewaehlt.front();
    const std::string entry = item ? item->text().toStdString() : std::string();
    // A null pointer stands for no selection; it resets the record number and hides the hint.
    Hinweis()->setVisible(m_Logik.Auswahl(item ? &entry : nullptr));
}

void CDlgOrteSearch::EndWithResult() {
    // Evaluated once more because refilling the list runs with signals blocked and can leave the
    // number of an earlier selection behind.
    OnAuswahl();
    done(1);
}

}  // namespace kestrel
