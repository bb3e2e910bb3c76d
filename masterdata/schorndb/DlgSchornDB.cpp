/*
 * Builds the entry form for the chimney systems and carries values between its widgets and the
 * controller CSchornDB, which holds the data and the rules. Most user actions enter through a slot
 * set in Verbinden and pass through Befehl: LeseWerte copies the widgets into m_Werte, one
 * controller step changes them or moves to another record, and ZeigeWerte copies the result back.
 * The three material combos stand outside that round trip: a choice is written straight to
 * m_Werte, and ZeigeMaterialien must be called where a step may have changed it.
 */
#include "masterdata/schorndb/DlgSchornDB.h"

#include "foundation/app/ProcessValues.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/util/Numeric.h"
#include "platform/text/NumberText.h"
#include "ui/controls/QMTMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <utility>

namespace kestrel {

using ui::CtlKind;

namespace {

// The check boxes and the values they show, in the order of the table.
constexpr int kChecks[] = {2033, 2046, 2043, 2044, 2040, 2041, 2034, 2042, 2045};
// Paired with kChecks by position: entry i belongs to control kChecks[i], so 2043 at index 2 is
// las and 2044 at index 3 is lasNhl. A new check box needs an entry at the same place in both
// arrays, because the loop takes its bound from kChecks alone.
int SchornDBWerte::*const kCheckWerte[] = {&SchornDBWerte::verb, &SchornDBWerte::schorn, &SchornDBWerte::las,
                                            &SchornDBWerte::lasNhl, &SchornDBWerte::schacht, &SchornDBWerte::erohr,
                                            &SchornDBWerte::fu, &SchornDBWerte::pue, &SchornDBWerte::aufsatz};
// The decimal edits.
constexpr int kZahlen[] = {2030, 1222, 2047, 2048, 1223, 1221, 2049, 2052};
double SchornDBWerte::*const kZahlWerte[] = {&SchornDBWerte::wangendicke, &SchornDBWerte::rauhigkeit,
                                             &SchornDBWerte::w2, &SchornDBWerte::w3, &SchornDBWerte::rauSen,
                                             &SchornDBWerte::wdw, &SchornDBWerte::tmax, &SchornDBWerte::maxWinkel};
constexpr int kMaterialien[] = {1218, 1219, 1224};
int SchornDBWerte::*const kMaterialWerte[] = {&SchornDBWerte::s1, &SchornDBWerte::s2, &SchornDBWerte::s3};
// The classification combos 2060 to 2067 and their tokens.
std::string KlassTokens::*const kTokens[] = {&KlassTokens::temperatur, &KlassTokens::druck, &KlassTokens::kondensat,
                                             &KlassTokens::korrosion,  &KlassTokens::russbrand, &KlassTokens::abstand,
                                             &KlassTokens::rcode,      &KlassTokens::zusatz};
const std::vector<std::vector<const char*>> kTokenEintraege = {
    {"T080", "T100", "T120", "T200", "T400", "T600"}, {"N1", "N2", "P1", "P2", "H1", "H2"}, {"D", "W"},
    {"1", "2", "3", "1/2"}, {"G", "O"}, {"00", "50", "100", "200"}, {"R00", "R48", "R44", "R41", "R40", "R12"}, {}};
// True lets the user type a token that is not in the list. Entries 0 and 6 must stay true:
// Verbinden connects to lineEdit() of 2060 and 2066, and a combo that is not editable has none.
constexpr bool kTokenFrei[] = {true, false, false, true, false, true, true, true};

const ui::DialogTemplate kTemplate1024 = {
    CDlgSchornDB::kTemplate, "Erfassen/pflegen Schornsteindatenbank.",
    {{-1, CtlKind::Label, "&Hersteller", 0, 0}, {2028, CtlKind::Combo, "", 0, 1, 1, 3},
     {-1, CtlKind::Label, "&Bezeichnung", 0, 4}, {1331, CtlKind::Edit, "", 0, 5, 1, 3},
     {2050, CtlKind::Edit, "", 1, 5}, {2051, CtlKind::Button, "G&o", 1, 6},
     {2033, CtlKind::Check, "Verbindungsstück", 2, 0, 1, 2}, {2046, CtlKind::Check, "Schorstein", 2, 2},
     {2043, CtlKind::Check, "LAS", 2, 3}, {2044, CtlKind::Check, "als LAS-geschlossen", 2, 4, 1, 2},
     {2040, CtlKind::Check, "als Schacht", 3, 0, 1, 2}, {2041, CtlKind::Check, "als E-Rohr", 3, 2},
     {2034, CtlKind::Check, "als FU", 3, 3}, {2042, CtlKind::Check, "als Überdruck", 3, 4},
     {2045, CtlKind::Check, "als Aufsatz", 3, 5},
     {-1, CtlKind::Label, "&Innenschale", 4, 0}, {1218, CtlKind::Combo, "", 4, 1, 1, 2},
     {-1, CtlKind::Label, "&Wangendicke", 4, 3}, {2030, CtlKind::Edit, "", 4, 4}, {-1, CtlKind::Label, "m", 4, 5},
     {-1, CtlKind::Label, "&Rauhigkeit", 4, 6}, {1222, CtlKind::Edit, "", 4, 7}, {-1, CtlKind::Label, "m", 4, 8},
     {-1, CtlKind::Label, "&2te Schicht", 5, 0}, {1219, CtlKind::Combo, "", 5, 1, 1, 2},
     {-1, CtlKind::Label, "Wangendicke", 5, 3}, {2047, CtlKind::Edit, "", 5, 4}, {-1, CtlKind::Label, "m", 5, 5},
     {-1, CtlKind::Label, "&3te Schicht", 6, 0}, {1224, CtlKind::Combo, "", 6, 1, 1, 2},
     {-1, CtlKind::Label, "Wangendicke", 6, 3}, {2048, CtlKind::Edit, "", 6, 4}, {-1, CtlKind::Label, "m", 6, 5},
     {-1, CtlKind::Label, "Rauhigkeit", 6, 6}, {1223, CtlKind::Edit, "", 6, 7}, {-1, CtlKind::Label, "m", 6, 8},
     {-1, CtlKind::Label, "WDW-&Gruppe", 7, 0}, {1220, CtlKind::Combo, "", 7, 1, 1, 2},
     {-1, CtlKind::Label, "-Wert", 7, 3}, {1221, CtlKind::Edit, "", 7, 4}, {-1, CtlKind::Label, "W/(m²K)", 7, 5},
     {-1, CtlKind::Label, "max. Temperatur", 7, 6}, {2049, CtlKind::Edit, "", 7, 7}, {-1, CtlKind::Label, "°C", 7, 8},
     {-1, CtlKind::Label, "Z-Nr.", 8, 0}, {1225, CtlKind::Edit, "", 8, 1, 1, 2},
     {-1, CtlKind::Label, "&max. Verschleifung", 8, 3}, {2052, CtlKind::Edit, "", 8, 4},
     {-1, CtlKind::Label, "°", 8, 5}, {-1, CtlKind::Label, "Gültig bis", 8, 6}, {2059, CtlKind::Edit, "", 8, 7},
     {2056, CtlKind::Label, "Klassifizierung nach EN 1443", 9, 0, 1, 4},
     {2060, CtlKind::Combo, "", 10, 0}, {2061, CtlKind::Combo, "", 10, 1}, {2062, CtlKind::Combo, "", 10, 2},
     {2063, CtlKind::Combo, "", 10, 3}, {2064, CtlKind::Combo, "", 10, 4}, {2065, CtlKind::Combo, "", 10, 5},
     {2066, CtlKind::Combo, "", 10, 6}, {2067, CtlKind::Combo, "", 10, 7},
     {-1, CtlKind::Label, "&Klassifizierung", 11, 0}, {2053, CtlKind::Edit, "", 11, 1, 1, 7},
     {2055, CtlKind::Label, "&CE-Nr.", 12, 0}, {2054, CtlKind::Edit, "", 12, 1, 1, 2},
     {2058, CtlKind::Label, "Klass.Norm", 12, 3}, {2057, CtlKind::Edit, "", 12, 4, 1, 2},
     {-1, CtlKind::Label, "Form :", 13, 0}, {2025, CtlKind::Combo, "", 13, 1, 1, 2},
     {-1, CtlKind::Label, "Form Schacht :", 13, 3}, {2029, CtlKind::Combo, "", 13, 4, 1, 2},
     {2026, CtlKind::List, "", 14, 0, 3, 6}, {2027, CtlKind::Button, "Hin&zu", 14, 6},
     {1376, CtlKind::Button, "L&öschen", 15, 6}, {2039, CtlKind::Button, "Leeren", 16, 6},
     {2035, CtlKind::Button, "|<", 17, 0}, {2038, CtlKind::Button, "&<", 17, 1}, {2037, CtlKind::Button, "&>", 17, 2},
     {2036, CtlKind::Button, ">|", 17, 3}, {2031, CtlKind::Button, "&Neu", 18, 0},
     {2032, CtlKind::Button, "&Speichern", 18, 1}, {3, CtlKind::Button, "&Löschen", 18, 2},
     {4, CtlKind::Button, "C&opy", 18, 3}, {1, CtlKind::DefaultButton, "Fertig", 18, 7}}};

// Text of a number for its edit, with the dot replaced by the locale's separator: under a comma
// locale 0.5 appears as 0,5. Zahl accepts that text again because it turns commas into dots.
std::string ZahlFeldText(double x) {
    std::string text = FormatTrimmedDecimals(x, 0, 4);
    if (const char sep = DecimalSeparatorChar(); sep != '.')
        for (char& c : text)
            if (c == '.') c = sep;
    return text;
}

// Either separator is taken, as the entry dialog's texts carry the locale's.
double Zahl(QString text) { return text::ParseNumber(text.replace(',', '.').toStdString()).value_or(0.0); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Leaves an unchanged text alone. Setting it would move the cursor to the end, and ZeigeWerte
// comes through here after each keystroke in 2060 and 2066.
void SetzeText(QComboBox* combo, const std::string& text) {
    if (combo->currentText() != Q(text)) combo->setCurrentText(Q(text));
}

}  // namespace

// The order matters: controls first, then the fixed pick lists, then Init with its lists and a
// first record, then the bindings, and only after that the first display. Verbinden comes last,
// when the widgets already show m_Werte.
CDlgSchornDB::CDlgSchornDB(QWidget* parent, CDatenbank* db) : CQMTDialog(kTemplate, parent, nullptr, 1) {
    ui::BuildFromTemplate(*this, kTemplate1024);
    setWindowTitle(QString::fromUtf8(kTemplate1024.title));
    ui::SetLabelBuddies(*this, kTemplate1024);
    m_pLogik = std::make_unique<CSchornDB>(db ? db : GetDatenbank());

    // Digits with at most one comma or dot, so neither a sign nor an exponent can be typed. An
    // empty edit passes too and is read as 0.
    auto* zahl = new QRegularExpressionValidator(QRegularExpression("[0-9]*[.,]?[0-9]*"), this);
    for (const int id : kZahlen) Edit(id)->setValidator(zahl);
    Edit(2050)->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,5}"), this));
    Edit(1331)->setMaxLength(60);
    Edit(1225)->setMaxLength(50);
    Edit(2059)->setMaxLength(4);
    Edit(2053)->setMaxLength(100);
    Edit(2054)->setMaxLength(20);
    Edit(2057)->setMaxLength(20);
    Combo(2028)->setEditable(true);
    // A typed name must not enter the list by itself: ResolveHersteller adds it, together with its
    // record, when the system is saved.
    Combo(2028)->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i < 8; ++i) {
        QComboBox* c = Combo(2060 + i);
        c->setEditable(kTokenFrei[i]);
        for (const char* e : kTokenEintraege[static_cast<std::size_t>(i)]) c->addItem(e);
        c->setCurrentIndex(-1);
    }
    for (const char* g : kWdwGruppen) Combo(1220)->addItem(g);
    // The item index is itself the shape code that LeseWerte stores, so the order of the four
    // texts must match the codes 0 to 3 that HatZweiteWeite and FormCode test.
    for (const int id : {2025, 2029})
        for (const unsigned s : {196u, 197u, 198u, 199u}) Combo(id)->addItem(Q(LoadString(s)));
    Liste()->setSortingEnabled(false);  // the controller keeps the order
    Liste()->setFont(QFont("Courier New"));
    Liste()->setMinimumHeight(90);

    CSchornDB& s = *m_pLogik;
    if (s.Verfuegbar()) {
        s.Init();
        for (int i = 0; i < s.m_Materialien.GetCount(); ++i)
            for (const int id : kMaterialien)
                Combo(id)->addItem(Q(s.m_Materialien.GetLBText(i)),
                                   QVariant::fromValue(static_cast<qlonglong>(s.m_Materialien.GetItemData(i))));
    } else {
        for (QPushButton* b : findChildren<QPushButton*>())
            if (ui::ControlId(b) != 1) b->setEnabled(false);
    }
    if (!s.HatKlassifizierung())
        for (const int id : {2055, 2056, 2058, 2054, 2057}) ui::FindControl(this, id)->hide();
    // Texts, whole numbers, check boxes and combo indices through the binding
    // table; the decimals, the materials and the classification tokens below.
    ui::CBindung& b = Bindung();
    // The bindings are set up once and refer to these members, while Load and Store are called
    // later without arguments. The values must therefore be changed in place, in this one
    // controller.
    SchornDBWerte& w = s.m_Werte;
    b.ComboText(w.hersteller, 2028);
    const std::pair<std::string SchornDBWerte::*, int> texte[] = {
        {&SchornDBWerte::bezeichnung, 1331}, {&SchornDBWerte::znr, 1225},   {&SchornDBWerte::gueltig, 2059},
        {&SchornDBWerte::klassi, 2053},      {&SchornDBWerte::cenr, 2054}, {&SchornDBWerte::klnorm, 2057}};
    for (const auto& [text, id] : texte) b.Edit(w.*text, id);
    b.Edit(w.sysnrGo, 2050);
    for (std::size_t i = 0; i < std::size(kChecks); ++i) b.CheckBox(w.*kCheckWerte[i], kChecks[i]);
    b.ComboIndex(w.wdwGruppe, 1220);
    b.ComboIndex(w.form, 2025);
    b.ComboIndex(w.formSchacht, 2029);
    FuelleHersteller();
    ZeigeWerte();
    ZeigeMaterialien();
    Verbinden();
}

// Null when the id is missing or belongs to another kind of control, which holds for Edit, Check
// and Liste as well. The callers here use the result directly, so the id must fit the accessor.
QComboBox* CDlgSchornDB::Combo(int id) const {
    return qobject_cast<QComboBox*>(ui::FindControl(const_cast<CDlgSchornDB*>(this), id));
}
QLineEdit* CDlgSchornDB::Edit(int id) const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgSchornDB*>(this), id));
}
QCheckBox* CDlgSchornDB::Check(int id) const {
    return qobject_cast<QCheckBox*>(ui::FindControl(const_cast<CDlgSchornDB*>(this), id));
}
QListWidget* CDlgSchornDB::Liste() const {
    return qobject_cast<QListWidget*>(ui::FindControl(const_cast<CDlgSchornDB*>(this), 2026));
}

// Refills the list while keeping what is typed. clear() and the index -1 both empty the combo's
// edit line, so the text is saved first and put back last.
void CDlgSchornDB::FuelleHersteller() {
    QComboBox* c = Combo(2028);
    const QSignalBlocker block(c);
    const QString text = c->currentText();
    c->clear();
    for (const std::string& h : m_pLogik->m_Hersteller) c->addItem(Q(h));
    c->setCurrentIndex(-1);
    c->setEditText(text);
}

// Materials are not read here, as the activated handlers in Verbinden have already written them. A
// number that cannot be parsed becomes 0.
void CDlgSchornDB::LeseWerte() {
    SchornDBWerte& w = m_pLogik->m_Werte;
    Bindung().Store();
    // Nothing chosen is none.
    w.form = Combo(2025)->currentIndex();
    w.formSchacht = Combo(2029)->currentIndex();
    for (std::size_t i = 0; i < std::size(kZahlen); ++i) w.*kZahlWerte[i] = Zahl(Edit(kZahlen[i])->text());
    for (std::size_t i = 0; i < 8; ++i) w.klass.*kTokens[i] = Combo(2060 + static_cast<int>(i))->currentText().toStdString();
}

// Shows m_Werte and the cross-section lines, but not the materials. It also runs in reaction to
// typing, so decimals and editable tokens are rewritten only when they differ. Every child is
// blocked meanwhile, or the values set here could come back as input and start another coupling.
void CDlgSchornDB::ZeigeWerte() {
    const SchornDBWerte& w = m_pLogik->m_Werte;
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QWidget* c : findChildren<QWidget*>()) blocks.push_back(std::make_unique<QSignalBlocker>(c));
    Bindung().Load();
    for (std::size_t i = 0; i < std::size(kZahlen); ++i) {
        QLineEdit* e = Edit(kZahlen[i]);
        // An edit holding the shown number keeps what was typed ("0,50" stays).
        if (Zahl(e->text()) != w.*kZahlWerte[i] || e->text().isEmpty()) e->setText(Q(ZahlFeldText(w.*kZahlWerte[i])));
    }
    for (std::size_t i = 0; i < 8; ++i) {
        QComboBox* c = Combo(2060 + static_cast<int>(i));
        if (c->isEditable()) {
            SetzeText(c, w.klass.*kTokens[i]);
        } else {
            c->setCurrentIndex(c->findText(Q(w.klass.*kTokens[i])));
        }
    }
    QListWidget* liste = Liste();
    // Rebuilt in the controller's order, so that a row number is also the index in m_Querschnitte.
    liste->clear();
    for (const std::string& z : m_pLogik->m_Querschnitte) liste->addItem(Q(z));
    blocks.clear();
    Freigaben();
}

void CDlgSchornDB::ZeigeMaterialien() {
    const SchornDBWerte& w = m_pLogik->m_Werte;
    for (std::size_t i = 0; i < std::size(kMaterialien); ++i) {
        QComboBox* c = Combo(kMaterialien[i]);
        const QSignalBlocker block(c);
        // The item data is the negated material number: value 7 is looked up as -7, and the
        // activated handler in Verbinden negates it back. A value without a matching item gives
        // index -1 and an empty combo.
        c->setCurrentIndex(c->findData(QVariant::fromValue(static_cast<qlonglong>(-(w.*kMaterialWerte[i])))));
    }
}

// Derives the enabled states from the controller after each display. Button 2031 is shut while
// m_bNeu is set, that is from Neu until Speichern clears it.
void CDlgSchornDB::Freigaben() {
    const CSchornDB& s = *m_pLogik;
    Check(2044)->setEnabled(s.LasGeschlossenAktiv());
    for (const int id : {1219, 1224, 2047, 2048, 1223, 2029}) ui::FindControl(this, id)->setEnabled(s.SchichtenAktiv());
    Edit(2053)->setEnabled(!s.HatKlassifizierung() || s.KlassifizierungFrei());
    if (QWidget* neu = ui::FindControl(this, 2031)) neu->setEnabled(s.Verfuegbar() && !s.m_bNeu);
}

// Reading comes first so that the step works on what the user has just entered; a step that loads
// a record then replaces those entries unsaved. Showing comes last and runs even when a step
// reports failure, so widgets and values agree again.
void CDlgSchornDB::Befehl(const std::function<void()>& schritt) {
    LeseWerte();
    schritt();
    ZeigeWerte();
}

// The combos and check boxes use activated and clicked, which are raised by the user and not by
// values set in code. The lambdas hold f by value because it has to outlive this method, while &s
// refers to the controller itself and not to the local name.
void CDlgSchornDB::Verbinden() {
    CSchornDB& s = *m_pLogik;
    const auto knopf = [this](int id, std::function<void()> f) {
        connect(qobject_cast<QPushButton*>(ui::FindControl(this, id)), &QPushButton::clicked, this,
                [this, f] { Befehl(f); });
    };
    // Loading a record shows its materials as well.
    const auto laden = [this](std::function<bool()> f) {
        return [this, f] {
            if (f()) ZeigeMaterialien();
        };
    };
    knopf(2031, [this, &s] {
        s.Neu();
        for (const int id : kMaterialien) Combo(id)->setCurrentIndex(-1);
    });
    // The save may have added a manufacturer, so the list is filled again before ZeigeWerte runs.
    knopf(2032, [this, &s] {
        s.Speichern();
        FuelleHersteller();
    });
    knopf(3, laden([&s] {
              s.Loeschen();
              return true;
          }));
    knopf(4, [&s] { s.Kopieren(); });
    knopf(2035, laden([&s] { return s.Erster(); }));
    knopf(2038, laden([&s] { return s.Vorheriger(); }));
    knopf(2037, laden([&s] { return s.Naechster(); }));
    knopf(2036, laden([&s] { return s.Letzter(); }));
    knopf(2051, laden([&s] { return s.Gehe(); }));
    knopf(2027, [&s] { s.QuerschnittHinzu(); });
    // currentRow is -1 with nothing selected, which QuerschnittLoeschen ignores.
    knopf(1376, [this, &s] { s.QuerschnittLoeschen(Liste()->currentRow()); });
    knopf(2039, [&s] { s.QuerschnitteLeeren(); });

    connect(Combo(2028), &QComboBox::activated, this, [this, &s, laden](int index) {
        const std::string name = Combo(2028)->itemText(index).toStdString();
        Befehl(laden([&s, name] { return s.HerstellerGewaehlt(name); }));
    });
    for (std::size_t i = 0; i < std::size(kMaterialien); ++i) {
        QComboBox* c = Combo(kMaterialien[i]);
        // Written at once, because LeseWerte passes the materials over and the choice would
        // otherwise be lost.
        connect(c, &QComboBox::activated, this, [this, c, i](int index) {
            m_pLogik->m_Werte.*kMaterialWerte[i] = static_cast<int>(-c->itemData(index).toLongLong());
        });
    }
    // Wraps a controller rule as a slot. The lambda takes no parameters, so it fits signals with
    // an index, a text or a flag alike; Qt drops arguments that a functor does not take.
    const auto kopplung = [this](void (CSchornDB::*f)()) { return [this, f] { Befehl([this, f] { (*m_pLogik.*f)(); }); }; };
    connect(Combo(1220), &QComboBox::activated, this, kopplung(&CSchornDB::WdwGruppeGewaehlt));
    connect(Edit(1221), &QLineEdit::editingFinished, this, kopplung(&CSchornDB::WdwVerlassen));
    connect(Edit(2049), &QLineEdit::editingFinished, this, kopplung(&CSchornDB::TmaxVerlassen));
    connect(Combo(2066)->lineEdit(), &QLineEdit::textEdited, this, kopplung(&CSchornDB::RCodeGetippt));
    connect(Combo(2060)->lineEdit(), &QLineEdit::textEdited, this, kopplung(&CSchornDB::TemperaturklasseGeaendert));
    connect(Combo(2060), &QComboBox::activated, this, kopplung(&CSchornDB::TemperaturklasseGeaendert));
    connect(Combo(2061), &QComboBox::activated, this, kopplung(&CSchornDB::DruckklasseGewaehlt));
    connect(Combo(2062), &QComboBox::activated, this, kopplung(&CSchornDB::KondensatGewaehlt));
    connect(Check(2034), &QCheckBox::clicked, this, kopplung(&CSchornDB::FuGeklickt));
    connect(Check(2042), &QCheckBox::clicked, this, kopplung(&CSchornDB::UeberdruckGeklickt));
    connect(Check(2043), &QCheckBox::clicked, this, kopplung(&CSchornDB::LasRegel));
    connect(Check(2044), &QCheckBox::clicked, this, kopplung(&CSchornDB::LasRegel));
    // The LAS rule clears the materials of the outer layers.
    for (const int id : {2043, 2044})
        connect(Check(id), &QCheckBox::clicked, this, [this] { ZeigeMaterialien(); });
}

}  // namespace kestrel
