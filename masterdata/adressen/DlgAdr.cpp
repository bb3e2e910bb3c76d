/*
 * Shows one address at a time in a dialog and lets the user browse, add, delete, save and search.
 * Texts pass through three stages: the controls, the bound items (m_Items and the variant's own)
 * and m_Logik.m_Felder, which CAdressen reads from and writes to the table. ExchangeItems(true)
 * takes the controls into the items and ExchangeItems(false) puts the items into the controls, so
 * whoever changes an item must first fetch what has been typed. CDlgAdrV2 adds a match code,
 * further fields and a combo of places that is filled from the postcode. Both dialogs end their
 * construction with Starten, which needs the controls and bindings in place.
 */
#include "masterdata/adressen/DlgAdr.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/adressen/DlgAdrSuche.h"
#include "masterdata/orte/DlgOrte.h"
#include "ui/controls/QMTMessages.h"
#include "ui/controls/SmallControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace kestrel {

using ui::CtlKind;

namespace {

constexpr unsigned kOeffnenFehler = 193;
constexpr int kVkPageUp = 0x21;
constexpr int kVkPageDown = 0x22;

// The controls both templates share; the variant's own follow.
std::vector<ui::ControlSpec> Felder(bool v2) {
    // The fields leave rows 0, 9 and 10 of the group free; the variant puts its match code, mail,
    // internet and further fields there.
    std::vector<ui::ControlSpec> c = {
        {1282, CtlKind::Group, "Adressen", 0, 0, 11, 6},
        {-1, CtlKind::Label, "Name &1 :", 1, 0}, {1042, CtlKind::Edit, "", 1, 1, 1, 5},
        {-1, CtlKind::Label, "Name &2 :", 2, 0}, {1043, CtlKind::Edit, "", 2, 1, 1, 5},
        {-1, CtlKind::Label, "St&raße :", 3, 0}, {1044, CtlKind::Edit, "", 3, 1, 1, 5},
        {-1, CtlKind::Label, "&PLZ :", 4, 0}, {1045, CtlKind::Edit, "", 4, 1},
        {-1, CtlKind::Label, "&Ort :", 4, 3}, {1046, CtlKind::Edit, "", 4, 4, 1, 2},
        {-1, CtlKind::Label, "L&and/Bezirk :", 5, 0}, {1047, CtlKind::Edit, "", 5, 1, 1, 5},
        {-1, CtlKind::Label, "&Telefon :", 6, 0}, {1048, CtlKind::Edit, "", 6, 1},
        {-1, CtlKind::Label, "&Fax :", 6, 3}, {1049, CtlKind::Edit, "", 6, 4, 1, 2},
        {-1, CtlKind::Label, "&Ansprechpartner :", 7, 0}, {1050, CtlKind::Edit, "", 7, 1, 1, 5},
        {-1, CtlKind::Label, "&Bemerkung :", 8, 0}, {1051, CtlKind::Edit, "", 8, 1, 1, 5}};
    if (v2) {
        // The combo 1543 takes the same cell as the edit 1046 of the shared list, so one of the
        // two has to be hidden; the constructor of CDlgAdrV2 does that.
        const std::vector<ui::ControlSpec> mehr = {
            {-1, CtlKind::Label, "Match&code :", 0, 0}, {1061, CtlKind::Edit, "", 0, 1},
            {1539, CtlKind::Button, "...", 0, 2},
            {1538, CtlKind::Button, "...", 4, 2}, {1543, CtlKind::Combo, "", 4, 4, 1, 2},
            {-1, CtlKind::Label, "e&Mail :", 9, 0}, {1059, CtlKind::Edit, "", 9, 1},
            {-1, CtlKind::Label, "&Internet :", 9, 3}, {1060, CtlKind::Edit, "", 9, 4, 1, 2},
            {-1, CtlKind::Label, "&Handy :", 10, 0}, {1063, CtlKind::Edit, "", 10, 1},
            {1549, CtlKind::Label, "Rabatt&gruppe :", 10, 3}, {1062, CtlKind::Edit, "", 10, 4}};
        c.insert(c.end(), mehr.begin(), mehr.end());
    }
    const std::vector<ui::ControlSpec> knoepfe = {
        {1052, CtlKind::Button, "&Neu", 11, 0}, {1053, CtlKind::Button, "&Lösch", 11, 1},
        {1057, CtlKind::Button, v2 ? "S&peich" : "Akt&uall", 11, 2}, {1056, CtlKind::Button, "Su&che", 11, 3},
        {1054, CtlKind::Button, "&<", 11, 4}, {1055, CtlKind::Button, "&>", 11, 5},
        {1058, CtlKind::Button, "&Empfänger", 12, 0}, {4, CtlKind::Button, "&Standort", 12, 1},
        {32773, CtlKind::Button, "Hilfe", 12, 3}, {2, CtlKind::Button, v2 ? "Schließen" : "Abbruch", 12, 5}};
    c.insert(c.end(), knoepfe.begin(), knoepfe.end());
    return c;
}

const ui::DialogTemplate kTemplate176 = {CDlgAdr::kTemplate, "Adressdatenbank", Felder(false)};
const ui::DialogTemplate kTemplate387 = {CDlgAdrV2::kTemplate, "Adressdatenbank", Felder(true)};

// The commands that need the table.
constexpr int kBefehle[] = {1052, 1053, 1057, 1056, 1054, 1055, 1539, 1538};


// An entry's position in kFelder is also its index in m_Items and in the texte arrays of
// ItemsAusFeldern and FelderAusItems: 1045 is entry 3 and so belongs to plz in all of them. A
// change of order has to be made in all these places together.
struct Feld {
    int id;
    unsigned short help;
    int limit;
};
// The fields of 176 with their help contexts and text limits.
constexpr Feld kFelder[10] = {{1042, 83, 50}, {1043, 83, 50}, {1044, 0, 50}, {1045, 82, 5}, {1046, 0, 50},
                              {1047, 0, 50},  {1048, 0, 20},  {1049, 0, 20}, {1050, 0, 50}, {1051, 0, 250}};

void Attribute(CWString& item, int id, unsigned short help, unsigned short hint, unsigned short caps) {
    item.SetAttributes(static_cast<unsigned short>(id), help, hint, caps, WerteKind::kAny, 0, 0, 0, 0, 0, 0, 0, 0);
}

std::string Text(const CWString& item) { return item.GetValue(); }

}  // namespace

// --- CDlgAdr ---------------------------------------------------------------------

CDlgAdr::CDlgAdr(QWidget* parent, CAdresseTable* table) : CDlgAdr(kTemplate, parent, table, false) { Starten(); }

// Shared by both dialogs and does not call Starten itself: a call from here would reach CDlgAdr's
// own ItemsAusFeldern, and the variant's extra items are not bound yet. Each public constructor
// calls it at its end instead.
CDlgAdr::CDlgAdr(int templateId, QWidget* parent, CAdresseTable* table, bool mitMatchcode)
    : CQMTDialog(templateId, parent, nullptr, 1), m_Logik(AdressTabelle(table), mitMatchcode) {
    const ui::DialogTemplate& t = mitMatchcode ? kTemplate387 : kTemplate176;
    // Has to come before everything that looks up a control by its number, such as the text limits
    // and button handlers below.
    ui::BuildFromTemplate(*this, t);
    ui::FillGroupBox(*this, t, 1282);
    ui::SetLabelBuddies(*this, t);
    m_nHelpContext = 80;
    setMinimumWidth(620);
    for (std::size_t i = 0; i < std::size(kFelder); ++i) {
        Attribute(m_Items[i], kFelder[i].id, kFelder[i].help, kHintHilfe, WerteCaps::kHelp);
        Bindung().Edit(m_Items[i]);
        Edit(kFelder[i].id)->setMaxLength(kFelder[i].limit);
    }
    ui::OnButton(*this, 1052, [this] { Befehl([this] { m_Logik.Neu(); }); });
    ui::OnButton(*this, 1053, [this] { Befehl([this] { m_Logik.Loeschen(); }); });
    ui::OnButton(*this, 1057, [this] { SaveRecord(); });
    ui::OnButton(*this, 1054, [this] { Befehl([this] { m_Logik.Vorheriger(); }); });
    ui::OnButton(*this, 1055, [this] { Befehl([this] { m_Logik.Naechster(); }); });
    ui::OnButton(*this, 1056, [this] { OnSuche(); });
    // Closes the dialog with the button's own number as the result, so that the caller can tell
    // the two buttons apart. Nothing is saved on this way out.
    ui::OnButton(*this, kEmpfaenger, [this] { done(kEmpfaenger); });
    ui::OnButton(*this, kStandort, [this] { done(kStandort); });
}

// Goes on after a message: without a table Init does nothing, ShowRecord shows empty fields and
// Freigaben shuts the buttons that need the table.
void CDlgAdr::Starten() {
    if (!m_Logik.Verfuegbar()) {
        MessageBox(kOeffnenFehler);
    } else if (m_Logik.Tabelle()->Datenbank().OpenFailed()) {
        MessageBox(kOeffnenFehler);
    }
    m_Logik.Init();
    ShowRecord();
}

QWidget* CDlgAdr::Control(int id) const { return ui::FindControl(const_cast<CDlgAdr*>(this), id); }
// Null when the control is missing or is no line edit. The callers use the result unchecked, so
// they may pass only numbers of edits in their template.
QLineEdit* CDlgAdr::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }

void CDlgAdr::ItemsAusFeldern() {
    const AdressFelder& f = m_Logik.m_Felder;
    const std::string* texte[10] = {&f.name1, &f.name2, &f.strasse,  &f.plz,      &f.ort,
                                    &f.land,  &f.telefon, &f.telefax, &f.ansprech, &f.bemerkung};
    for (std::size_t i = 0; i < 10; ++i) m_Items[i].SetValue(*texte[i]);
}

void CDlgAdr::FelderAusItems() {
    AdressFelder& f = m_Logik.m_Felder;
    std::string* texte[10] = {&f.name1, &f.name2, &f.strasse,  &f.plz,      &f.ort,
                              &f.land,  &f.telefon, &f.telefax, &f.ansprech, &f.bemerkung};
    for (std::size_t i = 0; i < 10; ++i) *texte[i] = Text(m_Items[i]);
}

// The order matters: the items must hold the record's texts before ExchangeItems(false) carries
// them to the controls.
void CDlgAdr::ShowRecord() {
    ItemsAusFeldern();
    ExchangeItems(false);
    Freigaben();
}

// The way back from the controls to the record. The result of Speichern is not needed here, since
// it reports a failure itself; the typed texts stay on the screen in either case.
void CDlgAdr::SaveRecord() {
    ExchangeItems(true);
    FelderAusItems();
    m_Logik.Speichern();
    Freigaben();
}

// Runs a step on the table and shows the outcome. Typed text that has not been saved is replaced
// by m_Felder, even when the step changed nothing.
void CDlgAdr::Befehl(const std::function<void()>& schritt) {
    schritt();
    ShowRecord();
}

void CDlgAdr::Freigaben() {
    const bool offen = m_Logik.Verfuegbar();
    for (const int id : kBefehle)
        if (QWidget* w = Control(id)) w->setEnabled(offen);
    // Comes after the loop, which has just enabled 1052 along with the others; after "&Neu" the
    // button must stay shut until a save.
    Control(1052)->setEnabled(offen && m_Logik.m_bNeuAktiv);
}

// Page Up and Page Down browse like the buttons "&<" and "&>". Other keys change nothing here, and
// the result is 1 for them too.
std::intptr_t CDlgAdr::OnNavigationKey(int virtualKey, CWerte*) {
    if (virtualKey == kVkPageUp) Befehl([this] { m_Logik.Vorheriger(); });
    if (virtualKey == kVkPageDown) Befehl([this] { m_Logik.Naechster(); });
    return 1;
}

void CDlgAdr::OnSuche() {
    if (!m_Logik.Verfuegbar()) return;
    CDlgAdrSuche suche(this, m_Logik.Tabelle());
    // -1 means that no record was chosen; it has to be ruled out before the cast below makes a
    // large unsigned number of it.
    if (suche.exec() != 1 || suche.m_nRecord == -1) return;
    if (!m_Logik.Gehe(static_cast<std::uint32_t>(suche.m_nRecord))) return;
    Edit(1042)->setFocus();
    ShowRecord();
}

// --- CDlgAdrV2 -------------------------------------------------------------------

CDlgAdrV2::CDlgAdrV2(QWidget* parent, CAdresseTable* table) : CDlgAdr(kTemplate, parent, table, true) {
    ui::SetTooltips(*this, {{1539, 10438}, {1538, 10439}, {1058, 10440}, {4, 10441}, {1052, 10442}, {1057, 10443},
                            {1053, 10444}, {1056, 10445}, {1054, 10446}, {1055, 10447}, {32773, 10423}, {2, 10424}});
    Attribute(m_Match, 1061, 81, kHintAuswahl, WerteCaps::kHelp | WerteCaps::kChoice);
    // The postcode item is already bound by the base constructor; this only adds the choice list
    // to its help.
    Attribute(m_Items[3], 1045, 82, kHintAuswahl, WerteCaps::kHelp | WerteCaps::kChoice);
    Attribute(m_Email, 1059, 0, kHintHilfe, WerteCaps::kHelp);
    Attribute(m_Url, 1060, 0, kHintHilfe, WerteCaps::kHelp);
    Attribute(m_Dummy, 1062, 0, kHintHilfe, WerteCaps::kHelp);
    Attribute(m_Handy, 1063, 0, kHintHilfe, WerteCaps::kHelp);
    for (CWString* item : {&m_Match, &m_Email, &m_Url, &m_Dummy, &m_Handy}) Bindung().Edit(*item);
    Edit(1061)->setMaxLength(10);
    Edit(1063)->setMaxLength(15);
    // The match code is kept in lower case, as typed letters become.
    connect(Edit(1061), &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText puts the cursor at the end, so its position is kept and set again for typing in
        // the middle of the text. It does not emit textEdited, so this handler does not call
        // itself.
        if (text != text.toLower()) {
            const int cursor = Edit(1061)->cursorPosition();
            Edit(1061)->setText(text.toLower());
            Edit(1061)->setCursorPosition(cursor);
        }
    });
    // Hidden but still in use: m_Dummy stays bound to 1062, so a stored value goes through the
    // dialog and is written back unchanged on saving.
    for (const int id : {1062, 1549}) Control(id)->hide();
    // The place is chosen in the combo 1543 in place of the edit 1046.
    Control(1046)->hide();
    // The item is released from the edit 1046 before it gets the number of the combo and is bound
    // anew. It stays at index 4, so the base class goes on moving the place through it without
    // knowing of the combo.
    RemoveItem(&m_Items[4]);
    Attribute(m_Items[4], 1543, 82, kHintAuswahl, WerteCaps::kHelp | WerteCaps::kChoice);
    OrtCombo()->setEditable(true);
    // A typed place is kept as text and does not become an entry of the list.
    OrtCombo()->setInsertPolicy(QComboBox::NoInsert);
    Bindung().ComboText(m_Items[4]);
    ui::FindControl(this, 1282)->setStyleSheet("QGroupBox { color: rgb(0,0,255); }");
    ui::OnButton(*this, 1539, [this] { OnMatchListe(); });
    ui::OnButton(*this, 1538, [this] { OnOrte(); });
    // activated comes from a choice by the user, not from setCurrentIndex, which is why
    // OnItemEdited calls OnOrtGewaehlt itself.
    connect(OrtCombo(), &QComboBox::activated, this, [this] { OnOrtGewaehlt(); });
    // Must stay last, when the variant's items are bound and the combo has taken the place of the
    // edit.
    Starten();
}

// Prefers the database the address table belongs to, so that places and addresses come from the
// same one; may return null.
CPlzOrtTable* CDlgAdrV2::Orte() const {
    CDatenbank* db = m_Logik.Tabelle() ? &m_Logik.Tabelle()->Datenbank() : GetDatenbank();
    return db ? db->PlzOrt() : nullptr;
}

QComboBox* CDlgAdrV2::OrtCombo() const { return qobject_cast<QComboBox*>(Control(1543)); }

// Adds the variant's five items to the ten of the base class. FelderAusItems must cover the same
// five, or a save would write back old texts for those left out.
void CDlgAdrV2::ItemsAusFeldern() {
    CDlgAdr::ItemsAusFeldern();
    const AdressFelder& f = m_Logik.m_Felder;
    m_Match.SetValue(f.match);
    m_Email.SetValue(f.email);
    m_Url.SetValue(f.url);
    m_Dummy.SetValue(f.dummy);
    m_Handy.SetValue(f.handy);
}

void CDlgAdrV2::FelderAusItems() {
    CDlgAdr::FelderAusItems();
    AdressFelder& f = m_Logik.m_Felder;
    f.match = Text(m_Match);
    f.email = Text(m_Email);
    f.url = Text(m_Url);
    f.dummy = Text(m_Dummy);
    f.handy = Text(m_Handy);
}

void CDlgAdrV2::OnMatchListe() {
    if (m_Logik.Leer()) return;
    // Remembered before the list opens, because the list works on the same table and may move its
    // current record. Without a choice the dialog returns to this one.
    std::uint32_t record = m_Logik.RecordNumber();
    CDlgAdrSucheV2 liste(this, m_Logik.Tabelle());
    if (liste.exec() == 1 && liste.m_nRecord != 0) record = liste.m_nRecord;
    if (m_Logik.Gehe(record)) ShowRecord();
}

void CDlgAdrV2::OnOrte() {
    CDlgOrte orte(this, Orte());
    if (orte.exec() != 1) return;
    // Fetches what has been typed in the other fields; without it the closing ExchangeItems(false)
    // would overwrite them with older item values. The place reaches the record only when the user
    // saves.
    ExchangeItems(true);
    m_Items[4].SetValue(orte.m_Felder.ort);
    m_Items[3].SetValue(orte.m_Felder.plz);
    m_Items[5].SetValue(orte.m_Felder.land);
    ExchangeItems(false);
}

void CDlgAdrV2::OnOrtSuche() {
    CPlzOrtTable* orte = Orte();
    CDlgOrteSearch suche(this, orte);
    suche.SetSortierung(COrteSuche::kOrtsnamen);
    // The checks build on each other: a confirmed dialog, a chosen record, a table, and last the
    // move to that record, from which the columns below are read.
    if (suche.exec() != 1 || suche.Record() == 0 || !orte || orte->Go(suche.Record()) != dbase::DbStatus::Ok) return;
    ExchangeItems(true);
    m_Items[3].SetValue(FieldText(orte->PLZ));
    m_Items[4].SetValue(FieldText(orte->ORT));
    m_Items[5].SetValue(FieldText(orte->LAND));
    ExchangeItems(false);
}

void CDlgAdrV2::OnChoiceList(CWerte* item) {
    if (item == &m_Match) OnMatchListe();
    else if (item == &m_Items[3] || item == &m_Items[4]) OnOrtSuche();
}

// After a change of the postcode, refills the combo with the matching places. If one is taken,
// OnOrtGewaehlt also looks up its land; if none is, the combo has no selected entry and shows ort
// as free text. Other items go to the base class.
std::intptr_t CDlgAdrV2::OnItemEdited(int controlId, CWerte* item) {
    if (item != &m_Items[3]) return CQMTDialog::OnItemEdited(controlId, item);
    ExchangeItems(true);
    if (CPlzOrtTable* orte = Orte()) {
        CListModel liste;
        std::string ort = m_Items[4].GetValue();
        const bool genommen = orte->FillOrtCombo(m_Items[3].GetValue(), ort, liste);
        // The combo is sorted: the place taken is the first in its order.
        std::vector<std::string> namen;
        for (int i = 0; i < liste.GetCount(); ++i) namen.push_back(liste.GetLBText(i));
        std::stable_sort(namen.begin(), namen.end(), SortedListLess);
        // Relies on the list having at least one entry whenever FillOrtCombo reports a place as
        // taken.
        if (genommen) ort = namen.front();
        QComboBox* combo = OrtCombo();
        {
            // Keeps the combo's signals quiet while it is emptied and refilled, so that no handler
            // sees a half-built list.
            const QSignalBlocker block(combo);
            combo->clear();
            for (const std::string& n : namen) combo->addItem(QString::fromStdString(n));
            combo->setCurrentIndex(genommen ? 0 : -1);
            // Set after the index, because selecting an entry, or none with -1, replaces the text
            // of an editable combo.
            combo->setEditText(QString::fromStdString(ort));
        }
        m_Items[4].SetValue(ort);
        // Runs outside the blocked section and after the combo is filled, since it reads the place
        // from the combo's current text.
        if (genommen) OnOrtGewaehlt();
    }
    ExchangeItems(false);
    return 1;
}

// Serves both a choice in the combo and a new postcode. It takes the text as shown, so a typed
// place is looked up in the same way.
void CDlgAdrV2::OnOrtGewaehlt() {
    CPlzOrtTable* orte = Orte();
    if (!orte) return;
    ExchangeItems(true);
    const std::string ort = OrtCombo()->currentText().toStdString();
    m_Items[4].SetValue(ort);
    std::string land;
    // Only a result above -99.0 counts as a hit: 0.0 takes over land, while -99.0 leaves the entry
    // in m_Items[5] as it was.
    if (orte->GetGeoH(m_Items[3].GetValue(), ort, &land) > -99.0) m_Items[5].SetValue(land);
    ExchangeItems(false);
}

}  // namespace kestrel
