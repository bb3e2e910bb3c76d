/*
 * Lets the user pick an inner size from a list and returns it as one or two numbers; a second
 * dialog takes a new size as text. CDlgInnenAus::OnInitDialog fills the list from the QUERSCHN
 * rows of the system if there are some, otherwise from the table file. Adding and deleting change
 * the widget list and set m_bGeaendert; OnOK writes the file, so a run left without it drops the
 * changes. Sizes have two text forms, TAB x TAB in the list and a bare x in the file. m_nForm,
 * m_nSystem and m_bZweiterSatz must be set before exec.
 */
#include "dialogs/rohr/DlgInnenmasse.h"

#include "components/flue/ModulSeiten.h"
#include "components/flue/bauart/Bauart.h"
#include "dialogs/rohr/Beschriftung.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/units/UnitTable.h"
#include "platform/profile/Profile.h"
#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr const char* kSection = "INNENTAB";
// Three characters long: InnenDateiText replaces that many, and CDlgInnenAus::OnOK steps over the
// x and one TAB. Another separator needs changes in both places.
constexpr const char* kPaar = "\tx\t";
constexpr std::size_t kMaxMeldung = 127;

// Dialog 141: the list with its heading beside the buttons.
const DialogTemplate kVorlage141 = {141,
                                    "Auswahl Innenmaße",
                                    {{1168, K::Label, "Durchmesser [m]", 0, 0},
                                     {1167, K::List, "", 1, 0, 5, 1},
                                     {1, K::DefaultButton, "&Weiter", 1, 1},
                                     {2, K::Button, "Abbrechen", 2, 1},
                                     {1166, K::Button, "&Hinzufügen...", 3, 1},
                                     {1169, K::Button, "&Löschen", 4, 1},
                                     {32773, K::Button, "Hilfe", 5, 1}}};

// The rows of the second side (1177, 1178, 1180) and of the wall thickness (1181 to 1183) start
// hidden; OnInitDialog shows those the form asks for.
const DialogTemplate kVorlage142 = {142,
                                    "Ergänzen Querschnittstabelle",
                                    {{1176, K::Label, "&Durchmesser :", 0, 0},
                                     {1175, K::Edit, "", 0, 1},
                                     {1179, K::Label, "m", 0, 2},
                                     {1177, K::Label, "&Breite :", 1, 0},
                                     {1178, K::Edit, "", 1, 1},
                                     {1180, K::Label, "m", 1, 2},
                                     {1181, K::Label, "&Wangendicke :", 2, 0},
                                     {1182, K::Edit, "", 2, 1},
                                     {1183, K::Label, "m", 2, 2},
                                     {1, K::DefaultButton, "&Weiter", 0, 3},
                                     {2, K::Button, "Abbrechen", 1, 3},
                                     {32773, K::Button, "Hilfe", 2, 3}}};

// The list shows a TAB as blanks; the entry's text stays in the item.
QString Anzeige(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\t'), QStringLiteral("  "));
    return shown;
}

// Reads UserRole, because the visible text has lost its TABs and could no longer be split or
// written back. A null item gives an empty text.
std::string TextOf(const QListWidgetItem* item) { return item ? item->data(Qt::UserRole).toString().toStdString() : ""; }

void Show(QWidget* dialog, int id, bool show) {
    if (QWidget* w = FindControl(dialog, id)) w->setVisible(show);
}

// The range text of a value, formatted with its limits and cut as the message buffer cuts it.
std::string Bereich(const CWDouble& item) {
    std::string text = FormatString(item.GetRangeTextID(), item.GetMin(), item.GetMax());
    if (text.size() > kMaxMeldung) text.resize(kMaxMeldung);
    return text;
}

// Both ends belong to the range: with 0.05 to 2.0 the value 0.05 passes and 0.049 fails. The
// number is passed separately, so one side can be checked against the limits of the other.
bool InGrenzen(const CWDouble& limits, double value) { return value >= limits.GetMin() && value <= limits.GetMax(); }

}  // namespace

// --- The lists ----------------------------------------------------------------------

char InnenBuchstabe(int shape) {
    if (shape == 0) return 'R';
    if (shape == 1) return 'Q';
    // Shapes 2 and 3 share the list of this letter, and a number outside 0 to 3 lands here too.
    return 'O';
}

// Splits at the first x: "0.2x0.3" becomes "0.2", TAB, "x", TAB, "0.3". A value without an x is a
// single dimension and passes unchanged.
std::string InnenListenText(std::string_view fileValue) {
    const auto x = fileValue.find('x');
    if (x == std::string_view::npos) return std::string(fileValue);
    return std::string(fileValue.substr(0, x)) + kPaar + std::string(fileValue.substr(x + 1));
}

std::string InnenDateiText(std::string_view listText) {
    std::string text(listText);
    // The search is for the x with both TABs, so a single dimension stays as it is.
    if (const auto at = text.find(kPaar); at != std::string::npos) text.replace(at, 3, "x");
    return text;
}

std::vector<std::string> LeseInnenListe(char letter, std::string_view file) {
    std::vector<std::string> liste;
    for (const std::string& value : ReadInnenTexte(letter, file)) liste.push_back(InnenListenText(value));
    return liste;
}

bool SchreibeInnenListe(char letter, std::string_view file, int gelesen, const std::vector<std::string>& liste) {
    const auto key = [letter](std::size_t n) { return std::string(1, letter) + std::to_string(n); };
    std::vector<profile::ProfileEntry> entries;
    // The old keys are emptied first and the values follow, so where a key occurs twice the value
    // is the later entry. With 5 read and 3 left, R1 to R5 are emptied, R1 to R3 are filled again,
    // and R4 and R5 stay empty, which ends the list there on the next reading.
    for (int n = 1; n <= gelesen; ++n) entries.push_back({key(static_cast<std::size_t>(n)), std::string()});
    for (std::size_t j = 0; j < liste.size(); ++j) entries.push_back({key(j + 1), InnenDateiText(liste[j])});
    return profile::WriteStrings(file, kSection, entries);
}

// Appends to liste without clearing it. The result tells whether the system has rows for the
// shape, and the dialog uses it to choose between the fixed sizes and the editable list.
bool SystemInnenListe(int system, int shape, bool zweiterSatz, std::vector<std::string>& liste) {
    CDatenbank* db = GetDatenbank();
    CQuerschnTable* t = db ? db->Querschn() : nullptr;
    if (!t || !t->IsOpen()) return false;
    t->SelectTag(t->m_pTagPrimary);
    // The key is two right-aligned columns of 5 and 2 characters, so system 12 with shape 2 is
    // sought as "   12 2". The primary tag must be selected before, since the seek runs on the
    // current tag.
    if (t->Seek(text::Format("%5d%2d", system, shape)) != dbase::DbStatus::Ok) return false;
    const bool paar = shape == 2 || shape == 3;
    // The rows of one system and shape are taken as neighbours in the index; the first row with
    // another number or shape ends the walk.
    for (dbase::DbStatus st = dbase::DbStatus::Ok;
         st == dbase::DbStatus::Ok && !t->Eof() && t->SYSNR.AsInt() == system && t->QFORM.AsInt() == shape;
         st = t->Skip()) {
        const double w1s = t->W1_S.AsDouble(), w2s = t->W2_S.AsDouble();
        std::string text;
        // A row whose W1_S is 0 falls back to its ordinary widths, so one list can mix both sets.
        if (zweiterSatz && w1s != 0.0) {
            if (shape == 0) text = text::Format("%0.3f", w1s);
            else if (shape == 1) text = text::Format("%0.3f", w2s);
            else text = text::Format("%0.3f\tx\t%0.3f", w1s, w2s);
        } else if (paar) {
            text = text::Format("%0.3f\tx\t%0.3f", t->WEITE1.AsDouble(), t->WEITE2.AsDouble());
        } else {
            text = text::Format("%0.3f", t->WEITE1.AsDouble());
        }
        // Compared as text after rounding: 0.1801 and 0.1804 both read "0.180" and appear once.
        // The order of the rows is kept.
        if (std::find(liste.begin(), liste.end(), text) == liste.end()) liste.push_back(text);
    }
    return true;
}

// --- Dialog 142 ----------------------------------------------------------------------

CDlgInnTHin::CDlgInnTHin(QWidget* parent) : CKtrDialog(142, parent, nullptr, 1) {
    BuildFromTemplate(*this, kVorlage142);
    VerbindeBeschriftungen(*this);
    m_nHelpContext = 204;
    using namespace WerteKind;
    using namespace WerteCaps;
    m_Weite1.SetAttributes(1175, 0, kHintHilfe, kHelp, kUnsignedDecimal, Unit::m, Unit::m, 1179, kStateUser, 63, 0.05,
                           2.0, 0);
    m_Weite2.SetAttributes(1178, 0, kHintHilfe, kHelp, kUnsignedDecimal, Unit::m, Unit::m, 1180, kStateUser, 63, 0.05,
                           2.0, 0);
    m_Wange.SetAttributes(1182, 0, kHintHilfe, kHelp, kUnsignedDecimal, Unit::m, Unit::m, 1183, kStateUser, 69, 0.0001,
                          1.0, 0);
    for (int id : {1177, 1178, 1180, 1181, 1182, 1183}) Show(this, id, false);
}

int CDlgInnTHin::RunRequest(const PageRequest& request, QWidget* parent) {
    const auto* seite = request.Settings<SeiteVon<InnTHinAnfrage>>();
    // Without the expected settings object there is nowhere to put the text, so the request ends
    // like a cancelled one, before a dialog is built.
    if (!seite || !seite->objekt) return 2;
    InnTHinAnfrage& anfrage = *seite->objekt;
    CDlgInnTHin dialog(parent);
    dialog.m_strForm = anfrage.formCode;
    dialog.m_bTrenner = anfrage.flag != 0;
    if (dialog.exec() != 1) return 2;
    anfrage.text = dialog.m_strText;
    return 1;
}

void CDlgInnTHin::OnInitDialog() {
    // The lock is held until the three values are bound and the form is laid out; the exchange at
    // the end then fills the fields once.
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    CBindung& b = Bindung();
    b.Edit(m_Weite1);
    b.Edit(m_Weite2);
    b.Edit(m_Wange);
    // The star is taken out after it has switched on the wall thickness, because the comparisons
    // here and in OnOK expect the bare letter: "O*" becomes "O".
    if (const auto star = m_strForm.find('*'); star != std::string::npos) {
        m_bWange = true;
        m_strForm.erase(star, 1);
        for (int id : {1181, 1182, 1183}) Show(this, id, true);
    }
    auto* label = qobject_cast<QLabel*>(FindControl(this, 1176));
    if (m_strForm == "O") {
        for (int id : {1177, 1178, 1180}) Show(this, id, true);
        if (label) label->setText(QString::fromStdString(LoadString(10)));
    } else if (m_strForm == "Q") {
        if (label) label->setText(QString::fromStdString(LoadString(9)));
    }
    m_bExchangeLock = false;
    ExchangeItems(false);
}

void CDlgInnTHin::OnOK() {
    if (ExchangeItems(true) == 0) return;
    const bool paar = m_strForm == "O";
    // Both sides have the same limits, so those of the first serve for both and one message is
    // enough. The hidden second side is not checked for a single dimension.
    const bool ok = InGrenzen(m_Weite1, m_Weite1.GetValue()) && (!paar || InGrenzen(m_Weite1, m_Weite2.GetValue()));
    if (!ok) {
        MessageBox(Bereich(m_Weite1));
        if (QWidget* w = FindControl(this, 1175)) w->setFocus();
        return;
    }
    const double wange = m_Wange.GetValue();
    // The wall thickness is optional: 0 passes the check and is left out of the text below.
    if (m_bWange && wange != 0.0 && !InGrenzen(m_Wange, wange)) {
        MessageBox(Bereich(m_Wange));
        if (QWidget* w = FindControl(this, 1182)) w->setFocus();
        return;
    }
    m_strText = m_Weite1.GetText(false);
    // The list of dialog 141 needs the TABs to recognise a pair; a request with its flag set gets
    // blanks instead.
    if (paar) m_strText += (m_bTrenner ? " x " : kPaar) + m_Weite2.GetText(false);
    if (m_bWange && wange != 0.0) m_strText += " * " + m_Wange.GetText(false);
    m_nResultCode = 1;
    done(1);
}

// --- Dialog 141 ----------------------------------------------------------------------

CDlgInnenAus::CDlgInnenAus(QWidget* parent) : CKtrDialog(141, parent, nullptr, 1) {
    BuildFromTemplate(*this, kVorlage141);
    VerbindeBeschriftungen(*this);
    m_nHelpContext = 204;
    // Hidden until OnInitDialog knows where the sizes come from; only the list from the file
    // brings both buttons back.
    Show(this, 1166, false);
    Show(this, 1169, false);
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 1166)))
        connect(b, &QPushButton::clicked, this, [this] { OnHinzufuegen(); });
    if (auto* b = qobject_cast<QPushButton*>(FindControl(this, 1169)))
        connect(b, &QPushButton::clicked, this, [this] { OnLoeschen(); });
    if (QListWidget* liste = Liste()) {
        // New entries go to their sorted place, so Eintraege and the numbered keys written from it
        // follow the sorted order, not the order of entry.
        liste->setSortingEnabled(true);
        connect(liste, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    }
}

QListWidget* CDlgInnenAus::Liste() const {
    return qobject_cast<QListWidget*>(FindControl(const_cast<CDlgInnenAus*>(this), 1167));
}

std::vector<std::string> CDlgInnenAus::Eintraege() const {
    std::vector<std::string> texte;
    if (QListWidget* liste = Liste())
        for (int i = 0; i < liste->count(); ++i) texte.push_back(TextOf(liste->item(i)));
    return texte;
}

// The list takes ownership of the item. The unchanged text goes into UserRole beside the text
// shown.
void CDlgInnenAus::AddEntry(const std::string& text) {
    auto* item = new QListWidgetItem(Anzeige(text));
    item->setData(Qt::UserRole, QString::fromStdString(text));
    Liste()->addItem(item);
}

void CDlgInnenAus::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_cBuchstabe = InnenBuchstabe(m_nForm);
    auto* heading = qobject_cast<QLabel*>(FindControl(this, 1168));
    if (heading && m_nForm == 1) heading->setText(QString::fromStdString(LoadString(100)));
    if (heading && (m_nForm == 2 || m_nForm == 3)) heading->setText(QString::fromStdString(LoadString(101)));

    std::vector<std::string> system;
    if (SystemInnenListe(m_nSystem, m_nForm, m_bZweiterSatz, system)) {
        // The system's sizes only: nothing to add or delete.
        for (const std::string& text : system) AddEntry(text);
        for (int id : {1166, 1169})
            if (QWidget* w = FindControl(this, id)) w->setEnabled(false);
    } else {
        Show(this, 1166, true);
        Show(this, 1169, true);
        for (const std::string& text : LeseInnenListe(m_cBuchstabe, InnenTabDatei())) AddEntry(text);
    }
    // Counts the entries before any change. OnOK passes this number on so that keys left over from
    // a longer list are emptied.
    m_nGelesen = Liste()->count();
    if (m_nGelesen > 0) Liste()->setCurrentRow(0);
}

void CDlgInnenAus::OnLoeschen() {
    QListWidget* liste = Liste();
    const int row = liste->currentRow();
    if (row < 0) return;
    delete liste->takeItem(row);
    // Selects the entry that moved up into the gap, or the new last one: deleting row 4 of 5 rows
    // selects row 3.
    if (liste->count() > 0) liste->setCurrentRow(std::min(row, liste->count() - 1));
    m_bGeaendert = true;
}

void CDlgInnenAus::OnHinzufuegen() {
    CDlgInnTHin entry(this);
    // The bare letter carries no star, so an entry for this list is never asked for a wall
    // thickness.
    entry.m_strForm = std::string(1, m_cBuchstabe);
    if (entry.exec() != 1) return;
    AddEntry(entry.m_strText);
    m_bGeaendert = true;
}

void CDlgInnenAus::OnOK() {
    ExchangeItems(true);
    // Written before the selection is looked at, so changes are kept even if the list is now empty
    // and the run ends with 2. A failed write gives the message, and the chosen size is still
    // returned.
    if (m_bGeaendert && !SchreibeInnenListe(m_cBuchstabe, InnenTabDatei(), m_nGelesen, Eintraege()))
        MessageBox(103u);
    QListWidgetItem* item = Liste()->currentItem();
    if (!item) {
        done(2);
        return;
    }
    const std::string text = TextOf(item);
    m_dWeite1 = ReadInnenZahl(text);
    // Skips the x and the TAB after it. In "0.300", TAB, "x", TAB, "0.400" the x is at 6 and the
    // second number starts at 8. The length test keeps substr within the text. For a single
    // dimension m_dWeite2 keeps its value.
    if (const auto x = text.find('x'); x != std::string::npos && x + 2 <= text.size())
        m_dWeite2 = ReadInnenZahl(text.substr(x + 2));
    m_nResultCode = 1;
    done(1);
}

}  // namespace kestrel::ui
