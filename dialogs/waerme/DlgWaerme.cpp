/*
 * Runs the heat-generator page: it edits one CWaerme in place, which the caller owns and must keep
 * alive. Aufbauen creates the controls, OnInitDialog binds the items and brings the page into the
 * state the object describes, and the handlers follow one pattern: ExchangeItems(true) stores the
 * controls, the object is changed, ExchangeItems(false) shows it. Several rows serve two or more
 * quantities, and SwitchAlternative binds the one that the object's mode flags select. Records
 * from the database, the search and captured data sheets all end in OnDatabaseRecordLoaded, and
 * OnSaveToDb writes back to the tables.
 */
#include "dialogs/waerme/DlgWaerme.h"

#include "app/aufbau/AufBauE.h"
#include "app/doc/Lebenslauf.h"
#include "app/start/StartValues.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DatenErfassung.h"
#include "dialogs/waerme/DlgCalcMassenstrom.h"
#include "dialogs/waerme/LuftAnschluss.h"
#include "dialogs/waerme/WaermeAnfrage.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/units/UnitTable.h"
#include "masterdata/waermedb/DlgHrstInfo.h"
#include "masterdata/waermedb/DlgWrzDbInfo.h"
#include "masterdata/waermedb/DlgWrzSuche.h"
#include "platform/dbase/DbExpression.h"
#include "output/print/KtrPrint.h"
#include "platform/shell/Mail.h"
#include "platform/text/Format.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/Pictures.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include <algorithm>

// Q_INIT_RESOURCE declares a function and so has to be used outside any namespace; Aufbauen calls
// this wrapper.
static void InitWaermeBilder() { Q_INIT_RESOURCE(waerme); }

namespace kestrel::ui {

namespace {

using K = CtlKind;

// Some controls share a cell, such as the edit 1594 and the list 1215, or 1453 and 110; visibility
// decides which one is seen. Button texts ending in an underscore are picture names, which
// Aufbauen completes and then removes from the button.
const std::vector<ControlSpec> kHerstellerTyp = {
    {1449, K::Label, "B&rennstoffart", 0, 0},      {123, K::Combo, "", 0, 1, 1, 2},
    {1238, K::Button, "WRZSAVE_", 0, 3},
    {1446, K::Label, "&Hersteller", 1, 0},         {107, K::Combo, "", 1, 1, 1, 2},
    {1645, K::Button, "WRZINFO_", 1, 3},
    {1447, K::Label, "T&ype", 2, 0},               {108, K::WrzCombo, "", 2, 1, 1, 2},
    {1239, K::Button, "WRZSEARCH_", 2, 3},
    {1448, K::Label, "B&au-/Erfassungsjahr", 3, 0}, {109, K::Edit, "", 3, 1},
    {1453, K::Label, "CENR", 3, 2},                {110, K::Edit, "", 3, 2},
    {1757, K::Button, "ASK_", 3, 3},
    {1610, K::Label, "Beschreibung", 4, 0},        {1594, K::Edit, "", 4, 1, 1, 2},
    {1215, K::Combo, "", 4, 1, 1, 2},              {1494, K::Button, "VONTOR_", 4, 3},
    // Hidden: data capture, the variant's buttons, a pair without function.
    {1734, K::Check, "Viewer", 5, 0},              {1735, K::Button, "L", 5, 1},
    {1240, K::Button, "", 4, 3},                   {1583, K::Button, "", 5, 2},
    {1759, K::Edit, "", 5, 3},                     {1760, K::Button, "x", 5, 3}};

// Columns: label, full load, part load, set value, unit.
const std::vector<ControlSpec> kFeuerung = {
    {128, K::Check, "Tei&llast", 0, 2},                 {1324, K::Check, "Einstellwert", 0, 3},
    {1036, K::Label, "&Nennwärmeleistung", 1, 0},       {1035, K::Edit, "", 1, 1},
    {1044, K::Edit, "", 1, 1},                          {124, K::Edit, "", 1, 2},
    {130, K::Edit, "", 1, 3},                           {129, K::Label, "kW", 1, 4},
    {1750, K::Button, "m", 1, 5},
    {1037, K::Label, "Wirkungs&grad", 2, 0},            {103, K::Edit, "", 2, 1},
    {104, K::Edit, "", 2, 1},                           {106, K::Edit, "", 2, 2},
    {131, K::Edit, "", 2, 3},                           {1042, K::Label, "%", 2, 4},
    {1038, K::Label, "&Volumenkonzentration CO2", 3, 0}, {101, K::Edit, "", 3, 1},
    {114, K::Edit, "", 3, 2},                           {132, K::Edit, "", 3, 3},
    {1570, K::Label, "%", 3, 4},
    {1451, K::Label, "Abgas&massenstrom", 4, 0},        {111, K::Edit, "", 4, 1},
    {115, K::Edit, "", 4, 2},                           {133, K::Edit, "", 4, 3},
    {1039, K::Label, "", 4, 4},
    {1452, K::Label, "Abgas&temperatur", 5, 0},         {112, K::Edit, "", 5, 1},
    {116, K::Edit, "", 5, 2},                           {134, K::Edit, "", 5, 3},
    {1040, K::Label, "°C", 5, 4},
    {1046, K::Label, "&Förderdruck", 6, 0},             {113, K::Edit, "", 6, 1},
    {117, K::Edit, "", 6, 2},                           {135, K::Edit, "", 6, 3},
    {1041, K::Label, "Pa", 6, 4},
    {1048, K::Label, "tatsächlicher Überdruck", 7, 0},  {118, K::Edit, "", 7, 1},
    {138, K::Edit, "", 7, 2},                           {139, K::Edit, "", 7, 3},
    {1045, K::Label, "Pa", 7, 4},
    {1772, K::Check, "max. zulässiger Unterdruck", 8, 0}, {1071, K::Edit, "", 8, 1},
    {1072, K::Edit, "", 8, 2},                          {1047, K::Label, "Pa", 8, 4},
    {-1, K::Label, "Verhältnis Luft-/Abgasm&enge", 9, 0}, {1070, K::Edit, "", 9, 1}};

// Field 120 holds the diameter or the first side, depending on the shape; 122 with its labels 126
// and 127 is for the second side of a rectangle. Frame 1641 just marks the place of the picture.
const std::vector<ControlSpec> kStutzen = {
    {121, K::Combo, "", 0, 0, 1, 3},
    {125, K::Label, "&Durchmesser", 1, 0},                {120, K::Edit, "", 1, 1},
    {1043, K::Label, "m", 1, 2},
    {126, K::Label, "lichte Weite &2", 2, 0},             {122, K::Edit, "", 2, 1},
    {127, K::Label, "m", 2, 2},
    {1216, K::Combo, "", 3, 0, 1, 3},
    {1584, K::Label, "Durchm. Verbrennungsluft. (2)", 4, 0}, {136, K::Edit, "", 4, 1},
    {137, K::Label, "m", 4, 2},
    {1641, K::Frame, "", 5, 0, 1, 3}};

// Labels and the field their mnemonic reaches.
constexpr std::pair<int, int> kBuddies[] = {{1449, 123}, {1446, 107}, {1447, 108}, {1448, 109}, {1610, 1594},
                                            {1036, 1035}, {1037, 103}, {1038, 101}, {1451, 111}, {1452, 112},
                                            {1046, 113}, {125, 120},  {126, 122},  {1584, 136}};

// These are hidden at the end of OnInitDialog when the stored answer to the terms is 2.
constexpr int kKnoepfe[] = {1645, 1238, 1239, 1757};

// The frame of the outlet's picture: picture 11 for a structure with the
// combustion air around the flue gas, else 10.
class CStutzenBild : public QWidget {
public:
    // Keeps a reference, so the heat generator must outlive the widget. The structure is read anew
    // at each painting.
    CStutzenBild(QWidget* parent, const CWaerme& waerme) : QWidget(parent), m_Waerme(waerme) {
        setMinimumSize(120, 90);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const IAufBauEWerte* s = m_Waerme.Struktur();
        // Without a structure the test is skipped and the plain picture is drawn.
        const bool konzentrisch = s && CAufBauE::MatchSchachtCode(s->GetSchachtCode(), 0x00010000);
        QPainter p(this);
        DrawPicture(p, konzentrisch ? "KTRPICT11" : "KTRPICT10", QRectF(rect()));
    }

private:
    const CWaerme& m_Waerme;
};

// The page owns the box through Qt's parent relation; the pointer is for placing it in the layout.
QGroupBox* Gruppe(QWidget* page, int id, const char* title, const std::vector<ControlSpec>& controls) {
    auto* box = new QGroupBox(QString::fromUtf8(title), page);
    SetControlId(box, id);
    BuildFromTemplate(*box, {0, "", controls});
    return box;
}

// Table fields are filled up with blanks to their fixed width. They have to go before a text is
// shown or compared with an item's value; leading blanks stay.
std::string trimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------------

CDlgWaerme::CDlgWaerme(QWidget* parent, CWaerme* waerme) : CDlgWaerme(kTemplate, parent, waerme, nullptr) {}

// The heat generator must not be null: Aufbauen already dereferences it for the picture. The
// database is told that the page is in use here and released again in the destructor, so the two
// calls have to stay paired.
CDlgWaerme::CDlgWaerme(int templateId, QWidget* parent, CWaerme* waerme, CKtrDialog* kontext)
    : CKtrDialog(templateId, parent, waerme, 2), m_pWaerme(waerme), m_pKontext(kontext) {
    m_nHelpContext = 130;
    m_strPageClass = "CDlgWaerme";
    for (int id : {1310, 1311, 1312}) MarkControl(id);
    Aufbauen();
    if (CDatenbank* db = GetDatenbank()) db->SetWaermeDbOpen(true);
}

// Packing renumbers the records, while the lists hold record numbers as item data and
// m_nCurrentRecord holds one too. So it waits until the page closes, and it runs before the
// database is released.
CDlgWaerme::~CDlgWaerme() {
    // Records the page deleted leave the table now.
    if (CWaermeDBTable* t = m_bPackOnClose ? WaermeDb() : nullptr) {
        CWarteCursor warten;
        // Through the table object, whose tag handles follow the new index.
        t->Pack();
    }
    if (CDatenbank* db = GetDatenbank()) db->SetWaermeDbOpen(false);
}

// The groups have to exist first, since everything after them looks controls up by id. The
// handlers are connected last, when the lists are filled.
void CDlgWaerme::Aufbauen() {
    // A static local runs the registration once per process, before the first picture is loaded.
    static const bool bilder = (InitWaermeBilder(), true);
    (void)bilder;
    auto* grid = new QGridLayout(this);
    grid->addWidget(Gruppe(this, 1310, "Hersteller/Typ", kHerstellerTyp), 0, 0);
    grid->addWidget(Gruppe(this, 1312, "Abgasstutzen", kStutzen), 0, 1);
    grid->addWidget(Gruppe(this, 1311, "Feuerungstechnische Daten", kFeuerung), 1, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // The empty third row takes the spare height, so the groups stay together at the top.
    grid->setRowStretch(2, 1);
    // The numbers take the width they need; names and lists the rest.
    if (QWidget* daten = FindControl(this, 1311))
        for (CParsedEdit* e : daten->findChildren<CParsedEdit*>()) e->setMaximumWidth(96);
    for (int id : {120, 122, 136}) {
        FindControl(this, id)->setMaximumWidth(96);
        FindControl(this, id)->setMinimumWidth(64);
    }
    for (QLabel* l : findChildren<QLabel*>()) l->setWordWrap(false);
    // A long name in one of these lists would otherwise widen the whole page; the width now
    // follows 22 characters.
    for (int id : {123, 107, 108})
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id))) {
            c->setMinimumContentsLength(22);
            c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        }
    FindControl(this, 1312)->setMaximumWidth(240);
    // The outlet's label takes the width of its longest text, so that a
    // change of shape does not move the page's groups.
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 125))) {
        // OnShapeChanged appends " (1)" for the round shape, so it is measured with every text.
        // The ampersand marks the mnemonic and takes no width of its own.
        int breite = 0;
        for (unsigned id : {8u, 9u, 10u})
            breite = std::max(breite, l->fontMetrics().horizontalAdvance(
                                          QString::fromStdString(LoadString(id) + " (1)").remove('&')));
        l->setMinimumWidth(breite);
    }
    for (const auto& [label, field] : kBuddies)
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, label))) l->setBuddy(FindControl(this, field));
    // The ratio's label has no id of its own.
    for (QLabel* l : findChildren<QLabel*>())
        if (l->text() == QString::fromUtf8("Verhältnis Luft-/Abgasm&enge")) l->setBuddy(FindControl(this, 1070));
    if (QWidget* frame = FindControl(this, 1641)) {
        auto* bild = new CStutzenBild(frame->parentWidget(), *m_pWaerme);
        TakePlaceOf(*frame, *bild);
    }
    // Hidden by the template.
    for (int id : {110, 1453, 1044, 104, 118, 138, 139, 1048, 1045, 122, 126, 127, 136, 1584, 137, 1215, 1494,
                   1734, 1735, 1750, 1240, 1583, 1759, 1760})
        Show(id, false);
    // The set-value column is shown but not typed in, apart from the output 130, whose lock
    // follows the check box; 118, 138 and 139 display a result.
    for (int id : {131, 132, 133, 134, 135, 118, 138, 139}) SetReadOnly(id, true);
    // The item stores the index, so the order is fixed: 0 round, 1 square, 2 rectangular, the same
    // numbers the data-sheet parser sets.
    if (auto* shape = qobject_cast<QComboBox*>(FindControl(this, 121)))
        for (const char* t : {"rund", "quadratisch", "rechteckig"}) shape->addItem(QString::fromUtf8(t));
    // Index 0 must stay the entry for no connection, because OnLuftAnschluss tests for nonzero.
    if (auto* air = qobject_cast<QComboBox*>(FindControl(this, 1216)))
        for (const char* t : {"-", "konzentrisch", "separat"}) air->addItem(QString::fromUtf8(t));
    // The pictures of the database buttons by their captions.
    for (int id : {1645, 1238, 1239, 1757, 1494})
        if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, id))) {
            // The caption is the stem of the picture names: "WRZSAVE_" gives "WRZSAVE_U" and,
            // where there is one, "WRZSAVE_X" for the disabled button. It has to be read before
            // the text is cleared.
            const QString name = b->text();
            QIcon icon(LoadPicture(name + "U", {24, 24}));
            if (HasPicture(name + "X")) icon.addPixmap(LoadPicture(name + "X", {24, 24}), QIcon::Disabled);
            b->setText({});
            b->setIcon(icon);
            b->setIconSize({24, 24});
        }

    // An id without a button is passed over silently, so a mistyped id shows up as a button that
    // does nothing.
    const auto klick = [this](int id, void (CDlgWaerme::*handler)()) {
        if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, id)))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    klick(128, &CDlgWaerme::OnTeillast);
    klick(1324, &CDlgWaerme::OnSetValue);
    klick(1772, &CDlgWaerme::OnUnterdruckAngabe);
    klick(1750, &CDlgWaerme::OnCalcMassenstrom);
    klick(1757, &CDlgWaerme::OnMailRequest);
    klick(1494, &CDlgWaerme::OnVonTor);
    klick(1238, &CDlgWaerme::OnSaveToDb);
    klick(1239, &CDlgWaerme::OnSuchen);
    klick(1645, &CDlgWaerme::OnHerstellerInfo);
    klick(1734, &CDlgWaerme::OnViewer);
    klick(1735, &CDlgWaerme::OnTextImport);
    // The signal activated comes from a choice by the user and not from setCurrentIndex, so
    // refilling a list in code does not start its handler again.
    const auto wahl = [this](int id, void (CDlgWaerme::*handler)()) {
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id)))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, handler] { (this->*handler)(); });
    };
    wahl(121, &CDlgWaerme::OnShapeChanged);
    wahl(1216, &CDlgWaerme::OnLuftAnschluss);
    wahl(123, &CDlgWaerme::OnFuelChanged);
    wahl(107, &CDlgWaerme::OnHerstellerChosen);
    wahl(108, &CDlgWaerme::OnTypChosen);
    // This signal reports every change of focus in the application, so the handler has to sort out
    // the ones that concern its two lists.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) { OnComboVerlassen(old, now); });
}

// Gives null when the request carries no heat generator. The page class of the request replaces
// the one set by the constructor, and this must happen before CreateModeless.
std::unique_ptr<CKtrDialog> CDlgWaerme::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CWaerme>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgWaerme>(parent, s->objekt);
    page->m_strPageClass = std::string(r.pageClass);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

CMyComboBox* CDlgWaerme::HerstellerCombo() const {
    return qobject_cast<CMyComboBox*>(FindControl(const_cast<CDlgWaerme*>(this), 107));
}
CComboWrzTyp* CDlgWaerme::TypCombo() const {
    return qobject_cast<CComboWrzTyp*>(FindControl(const_cast<CDlgWaerme*>(this), 108));
}

// Null when there is no database, no table or the table is not open. It is asked for again on each
// use rather than kept, since CheckHaftung can drop the table while the page is running.
CWaermeDBTable* CDlgWaerme::WaermeDb() {
    CDatenbank* db = GetDatenbank();
    CWaermeDBTable* table = db ? db->WaermeDB() : nullptr;
    return table && table->IsOpen() ? table : nullptr;
}

// --- Small helpers ---------------------------------------------------------------------------

void CDlgWaerme::Binde(CWerte& item) {
    CParsedEdit::SubclassItem(item, this);
    AddItem(&item);
}
// Takes the item out of the exchange but leaves the control. When two items share a field, the old
// one must be released before Binde attaches the new one.
void CDlgWaerme::Loese(CWerte& item) { RemoveItem(&item); }
void CDlgWaerme::Show(int id, bool show) {
    if (QWidget* w = FindControl(this, id)) w->setVisible(show);
}
void CDlgWaerme::Enable(int id, bool enable) {
    if (QWidget* w = FindControl(this, id)) w->setEnabled(enable);
}
// Both casts are needed: most ids are labels, but 1772, whose text changes with the kind of
// draught, is a check box.
void CDlgWaerme::SetLabel(int id, unsigned stringId, const char* suffix) {
    if (auto* w = FindControl(this, id)) {
        const QString text = QString::fromStdString(LoadString(stringId) + suffix);
        if (auto* l = qobject_cast<QLabel*>(w)) l->setText(text);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setText(text);
    }
}
void CDlgWaerme::SetUnitLabel(int id, const CWerte& item) {
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, id))) l->setText(QString::fromStdString(std::string(item.GetUnitName())));
}
void CDlgWaerme::SetReadOnly(int id, bool readOnly) {
    if (auto* e = qobject_cast<CParsedEdit*>(FindControl(this, id))) e->SetReadOnly(readOnly);
}
bool CDlgWaerme::Datenbankmodus() const { return m_pWaerme->m_nInDatenbank != 0; }
int CDlgWaerme::ArtWrz() const { return m_pWaerme->GetArtWrz(); }

// --- Initialisation ----------------------------------------------------------------------------

void CDlgWaerme::OnInitDialog() {
    CWaerme& w = Waerme();
    // While the lock is set, ExchangeItems goes straight to the base class and skips the matching
    // of the two name lists, which are not filled yet. The handlers called below for the initial
    // state also exchange, so it is released only after them.
    m_bExchangeLock = true;
    m_bInit = true;
    CKtrDialog::OnInitDialog();
    // Must come before the table is asked for below: a refusal drops it, and the page then starts
    // as one without a database.
    CheckHaftung();
    // These three items belong to the page, not to the heat generator. They need their control ids
    // and the unit of the draught before AnzeigeUeberdruck can bind them.
    for (CWDouble* d : {&m_dUeberdruckVL, &m_dUeberdruckTL, &m_dUeberdruckE}) {
        const unsigned short id = d == &m_dUeberdruckVL ? 118 : d == &m_dUeberdruckTL ? 138 : 139;
        d->SetAttributes(id, 0, kHintHilfe, 0, WerteKind::kDecimal, w.m_dPwVL.GetUnit(), Unit::Pa, 0, kStateUser,
                         0, 0.0, 0.0, 0);
    }
    CBindung& b = Bindung();
    // With several appliances on one system the title carries the appliance's numbers, and neither
    // the description nor the overpressure is bound.
    const bool mehrfach = CWaerme::IsMehrfachbelegung();
    if (mehrfach) {
        m_strTitle += text::Format(LoadString(1063), w.m_nNummer, w.m_nSubNummer);
        setWindowTitle(QString::fromStdString(m_strTitle));
    } else {
        b.Edit(w.m_Beschreibung);
        AnzeigeUeberdruck();
    }
    const bool datenbank = WaermeDb() != nullptr;
    CMyComboBox* hersteller = b.ComboText(w.m_Hersteller, {.mode = 2, .listShown = Datenbankmodus(),
                                                           .partnerHint = 10711, .partnerCaps = 0x18,
                                                           .editablePartner = true});
    // Passed on so that the type list gets the same height as the manufacturer list; -1 if there
    // is none.
    const int hoehe = hersteller ? hersteller->sizeHint().height() : -1;
    CMyComboBox* typ = b.ComboText(w.m_Typ, {.mode = 2, .listShown = Datenbankmodus(), .partnerHint = 10713,
                                             .partnerCaps = 0x18, .editablePartner = true, .selectionHeight = hoehe});
    b.ComboIndex(w.m_Brennstoff);
    b.ComboIndex(w.m_QForm);
    b.ComboIndex(w.m_LuftAnschluss);
    b.CheckBox(w.m_TeillastErlaubt);
    b.CheckBox(w.m_EinstellwertAktiv);
    b.CheckBox(w.m_MaxUnterdruckAngabe);
    // Just the items whose field has a single meaning. Those that share a field are bound later:
    // the alternatives by SwitchAlternative, the outlet's dimensions by OnShapeChanged.
    for (CWerte* item : std::initializer_list<CWerte*>{&w.m_Baujahr, &w.m_CENR, &w.m_dMVL, &w.m_dMTL, &w.m_dME,
                                                       &w.m_dTwVL, &w.m_dTwTL, &w.m_dTwE, &w.m_dLuftVerhaeltnis,
                                                       &w.m_dMaxUnterdruckVL, &w.m_dMaxUnterdruckTL, &w.m_dDHA})
        b.Edit(*item);
    // Without the table there is nothing to choose from, so both lists are locked against input.
    if (!datenbank) {
        if (hersteller) hersteller->SetInputLock(true);
        if (typ) typ->SetInputLock(true);
    }
    if (auto* wrz = TypCombo())
        wrz->recordSource = [](int record) -> std::optional<WrzRecord> {
            CWaermeDBTable* t = WaermeDb();
            // Moves the current record of the shared table. Code that needs its own record after
            // the type list has been at work must go to it again, as OnSuchen does.
            if (!t || record <= 0 || t->Go(static_cast<std::uint32_t>(record)) != dbase::DbStatus::Ok) return std::nullopt;
            return WrzRecord{t->TLFLAG.AsInt(), t->QN_TL.AsDouble(), t->QN.AsDouble()};
        };

    const bool neu = w.GetStatus() == kStatusNotValidated;
    // A new heat generator starts from the defaults that OnItemPreset writes. The calculator's
    // heating value is taken after the fuel is set, since it belongs to that fuel.
    if (neu) {
        w.m_Brennstoff.SetValue(CKestrelApp::GetProfileInt("WRZ", "Brst", 1));
        w.m_Hersteller.SetValue(CKestrelApp::GetProfileString("WRZ", "Default", ""));
        w.m_CalcMassenstrom.m_nModusMassenstrom = w.m_Brennstoff.GetValue();
        w.m_CalcMassenstrom.m_dHeizwert.SetValue(w.Brennstoff().HU);
    }
    const int art = ArtWrz();
    // Overrides the fuel from the profile, so it has to follow the block above.
    if (art == ArtWrz::kOffenerKamin && neu) w.m_Brennstoff.SetValue(3);
    // A fuel index beyond the fuels of the installation's group is calculated
    // as its first fuel: the list shows that one instead of nothing.
    if (neu && w.m_Brennstoff.GetValue() >= BrennstoffDaten().Count()) w.m_Brennstoff.SetValue(0);
    // An open fireplace has no part load and no set value, and its first two rows hold the fire
    // opening. Just the CO2 and draught rows are left to switch.
    if (art == ArtWrz::kOffenerKamin) {
        Enable(128, false);
        Enable(1324, false);
        BindeFeueroeffnung();
        SwitchAlternative(101);
        SwitchAlternative(113);
    } else {
        if (art == ArtWrz::kSonstige) {
            Enable(1324, false);
            // Marks the values as the user's own and starts in norm volume. The mode has to be set
            // before the rows are switched below, because the switching reads it.
            if (neu) {
                for (CWDouble* d : {&w.m_dCO2VL, &w.m_dCO2TL, &w.m_dEtaVL, &w.m_dEtaTL, &w.m_dQfVL, &w.m_dQfTL,
                                    &w.m_dPwVL, &w.m_dPwTL})
                    d->SetState(kStateUser);
                w.m_nVolumenEingabe = VolumenEingabe::kNormvolumen;
            }
        }
        SwitchAllAlternatives();
    }
    // The list is filtered by fuel, so the fuel must be settled by now.
    FillHerstellerList();
    if (auto* fuel = qobject_cast<CMyComboBox*>(FindControl(this, 123))) {
        fuel->ResetContent();
        const BrennstoffCache& cache = BrennstoffDaten();
        // Entry i of the list is row i of the cache. The item stores the index, so leaving out a
        // row would shift every fuel after it.
        for (int i = 0; i < cache.Count(); ++i) fuel->AddStringId(static_cast<unsigned>(cache.Row(i).nResId));
    }
    // With a language set, the built-in German entries give way to the string table. The air list
    // keeps its order, as the index is what is stored.
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty()) {
        FillComboFromStrings(121, 196, 199);
        if (auto* air = qobject_cast<QComboBox*>(FindControl(this, 1216))) {
            air->clear();
            air->addItem("-");
            air->addItem(QString::fromStdString(LoadString(10958)));
            air->addItem(QString::fromStdString(LoadString(10907)));
        }
    }
    SetReadOnly(130, w.m_EinstellwertAktiv.GetValue() == 0);
    EnableTeillast(w.m_TeillastErlaubt.GetValue() != 0);
    // The handlers are called once to bring fields, labels and locks into line with the values the
    // object came with.
    OnShapeChanged();
    OnLuftAnschluss();
    OnUnterdruckAngabe();
    Show(1645, Datenbankmodus());
    Show(1750, CKestrelApp::GetProfileInt("WRZ", "CalcM", 0) != 0);
    for (const auto& [id, text] : {std::pair{1238, 10430u}, {1239, 10717u}, {1757, 10909u}, {1645, 10716u},
                                   {128, 10432u}, {1324, 10433u}})
        if (QWidget* c = FindControl(this, id)) c->setToolTip(QString::fromStdString(LoadString(text)));
    if (CComboWrzTyp* wrz = TypCombo()) wrz->ShowWrzInfo();
    // The outlet's resistances have a page of their own, which shows their
    // errors: this page does nothing about them here.
    if (art == ArtWrz::kAbluftanlage) {
        // SwitchAlternative leaves the CO2 row alone for this installation, so the items are
        // released and the row hidden here. The temperatures may go down to 0 while their upper
        // limit stays.
        for (CWerte* item : std::initializer_list<CWerte*>{&w.m_dCO2VL, &w.m_dCO2TL, &w.m_dCO2E, &w.m_dO2VL,
                                                           &w.m_dO2TL, &w.m_dO2E})
            Loese(*item);
        for (int id : {101, 114, 132, 1038, 1570}) Show(id, false);
        for (CWDouble* d : {&w.m_dTwVL, &w.m_dTwTL, &w.m_dTwE}) d->SetLimits(0.0, d->GetMax());
    }
    Enable(1238, datenbank);
    // The lists are filled and the items bound, so the first full display can follow, now with the
    // names matched to the lists.
    m_bExchangeLock = false;
    m_bInit = false;
    ExchangeItems(false);
    if (CheckAndShowErrors() == 1)
        if (QWidget* fuel = FindControl(this, 123)) fuel->setFocus();
    CheckDatenbankStand();
    // Has to come last, because the manufacturer button was shown or hidden further up and would
    // appear again.
    if (CKestrelApp::GetProfileInt("WRZ", "Haftung", 0) == 2)
        for (int id : kKnoepfe) Show(id, false);
}

// Shows the calculated overpressure beside the input. It needs a finished calculation, an
// installation that is not itself an overpressure one, and overpressure input; otherwise the row
// stays hidden as Aufbauen left it.
void CDlgWaerme::AnzeigeUeberdruck() {
    CWaerme& w = Waerme();
    if (CalculatedFlag() == 0 || w.IsUeberdruckAnlage() || w.m_nUeberdruckEingabe == 0) return;
    Show(1048, true);
    Show(1045, true);
    CBindung& b = Bindung();
    b.Text(m_dUeberdruckVL);
    b.Text(m_dUeberdruckTL);
    b.Text(m_dUeberdruckE);
    const double vl = w.FindFallWert(1);
    // With an active set value one figure appears in that column. Otherwise case 1 goes to full
    // load and, if part load is allowed, case 2 to part load.
    if (w.m_EinstellwertAktiv.GetValue() != 0) {
        m_dUeberdruckE.SetValue(vl);
        Show(139, true);
    } else {
        m_dUeberdruckVL.SetValue(vl);
        Show(118, true);
        if (w.m_TeillastErlaubt.GetValue() != 0) {
            m_dUeberdruckTL.SetValue(w.FindFallWert(2));
            Show(138, true);
        }
    }
}

// --- Rows with alternatives ------------------------------------------------------------------

void CDlgWaerme::BindeFeueroeffnung() {
    // The output and efficiency rows turn into width and height of the fire opening. The items of
    // both rows are released first, then the fields 1044 and 104 replace 1035 and 103 in the same
    // cells; the mnemonics have to move along, or they would lead to hidden fields.
    CWaerme& w = Waerme();
    for (CWerte* item : std::initializer_list<CWerte*>{&w.m_dQnVL, &w.m_dQnTL, &w.m_dQnE, &w.m_dVolVL, &w.m_dVolTL,
                                                       &w.m_dVolE, &w.m_dQfVL, &w.m_dQfTL, &w.m_dQfE, &w.m_dEtaVL,
                                                       &w.m_dEtaTL, &w.m_dEtaE})
        Loese(*item);
    SetLabel(1036, 21);
    SetLabel(1037, 22);
    Show(1035, false);
    Show(103, false);
    Binde(w.m_dFeuBr);
    Binde(w.m_dFeuH);
    Show(1044, true);
    Show(104, true);
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1036))) l->setBuddy(FindControl(this, 1044));
    if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1037))) l->setBuddy(FindControl(this, 104));
}

// The id is that of the row's full-load field. The method reads the mode flags of the heat
// generator and does not change them, so callers set the flag first. The values of the released
// items are kept in the object.
void CDlgWaerme::SwitchAlternative(int id) {
    CWaerme& w = Waerme();
    // Releasing comes first because both lists address the same controls.
    const auto tausche = [this](std::initializer_list<CWerte*> weg, std::initializer_list<CWerte*> hin) {
        for (CWerte* item : weg) Loese(*item);
        for (CWerte* item : hin) Binde(*item);
    };
    const int art = ArtWrz();
    switch (id) {
        case 1035: {
            // An open fireplace shows its fire opening in these rows.
            if (art == ArtWrz::kOffenerKamin) return;
            const int mode = w.m_nVolumenEingabe;
            // With a volume as input there is no efficiency row: its controls are hidden, and both
            // efficiency and heat input are released so that neither is exchanged with a hidden
            // field.
            if (mode != VolumenEingabe::kLeistung) {
                tausche({&w.m_dQnVL, &w.m_dQnTL, &w.m_dQnE}, {&w.m_dVolVL, &w.m_dVolTL, &w.m_dVolE});
                for (int c : {103, 106, 131, 1037, 1042}) Show(c, false);
                tausche({&w.m_dEtaVL, &w.m_dEtaTL, &w.m_dEtaE, &w.m_dQfVL, &w.m_dQfTL, &w.m_dQfE}, {});
                SetLabel(1036, mode == VolumenEingabe::kBetriebsvolumen ? 1080 : 12);
                SetUnitLabel(129, w.m_dVolVL);
            } else {
                tausche({&w.m_dVolVL, &w.m_dVolTL, &w.m_dVolE}, {&w.m_dQnVL, &w.m_dQnTL, &w.m_dQnE});
                for (int c : {103, 106, 131, 1037, 1042}) Show(c, true);
                // Binds the efficiency as a starting point; case 103 then chooses by
                // m_nFeuerungEingabe when the rows are switched together.
                tausche({&w.m_dQfVL, &w.m_dQfTL, &w.m_dQfE}, {&w.m_dEtaVL, &w.m_dEtaTL, &w.m_dEtaE});
                SetLabel(1036, 13);
                SetUnitLabel(129, w.m_dQnVL);
            }
            break;
        }
        case 103:
            // Without the nominal output the row is not shown and nothing is bound to it.
            if (art == ArtWrz::kOffenerKamin || w.m_nVolumenEingabe != VolumenEingabe::kLeistung) return;
            if (w.m_nFeuerungEingabe != 0) {
                tausche({&w.m_dEtaVL, &w.m_dEtaTL, &w.m_dEtaE}, {&w.m_dQfVL, &w.m_dQfTL, &w.m_dQfE});
                SetLabel(1037, 14);
                SetUnitLabel(1042, w.m_dQfVL);
            } else {
                tausche({&w.m_dQfVL, &w.m_dQfTL, &w.m_dQfE}, {&w.m_dEtaVL, &w.m_dEtaTL, &w.m_dEtaE});
                SetLabel(1037, 15);
                SetUnitLabel(1042, w.m_dEtaVL);
            }
            break;
        case 101:
            // An exhaust-air installation has no CO2 row.
            if (art == ArtWrz::kAbluftanlage) return;
            if (w.m_nO2Eingabe != 0) {
                tausche({&w.m_dCO2VL, &w.m_dCO2TL, &w.m_dCO2E}, {&w.m_dO2VL, &w.m_dO2TL, &w.m_dO2E});
                SetLabel(1038, 16);
                SetUnitLabel(1570, w.m_dO2VL);
            } else {
                tausche({&w.m_dO2VL, &w.m_dO2TL, &w.m_dO2E}, {&w.m_dCO2VL, &w.m_dCO2TL, &w.m_dCO2E});
                SetLabel(1038, 17);
                SetUnitLabel(1570, w.m_dCO2VL);
            }
            break;
        case 113:
            // The flag decides between the minimum draught and the overpressure items. The text of
            // check box 1772 has to change with them, since it names the matching limit.
            if (w.m_nUeberdruckEingabe != 0) {
                tausche({&w.m_dPwVL, &w.m_dPwTL, &w.m_dPwE}, {&w.m_dPwoVL, &w.m_dPwoTL, &w.m_dPwoE});
                SetLabel(1046, 18);
                SetLabel(1772, 10934);
                SetUnitLabel(1041, w.m_dPwoVL);
            } else {
                tausche({&w.m_dPwoVL, &w.m_dPwoTL, &w.m_dPwoE}, {&w.m_dPwVL, &w.m_dPwTL, &w.m_dPwE});
                SetLabel(1046, 19);
                SetLabel(1772, 10933);
                SetUnitLabel(1041, w.m_dPwVL);
            }
            break;
        default: break;
    }
}

void CDlgWaerme::SwitchAllAlternatives() {
    // The order counts: 1035 decides whether there is an efficiency row and binds it, and 103 then
    // picks the quantity in it.
    for (int id : {1035, 103, 101, 113}) SwitchAlternative(id);
}

// Enables the part-load column and decides whether a set value is possible. It works for both
// directions and can be called repeatedly.
void CDlgWaerme::EnableTeillast(bool enable) {
    CWaerme& w = Waerme();
    for (int id : {124, 116, 117, 106, 114, 115, 1072}) Enable(id, enable);
    // The set value needs the nominal output between part and full load; an
    // open fireplace and the other appliances have none.
    const int art = ArtWrz();
    const bool einstell = enable && w.m_nVolumenEingabe == VolumenEingabe::kLeistung &&
                          art != ArtWrz::kOffenerKamin && art != ArtWrz::kSonstige;
    Enable(1324, einstell);
    // A set value that is no longer possible is switched off in the object as well, so it does not
    // stay active behind a disabled box. The display follows with the caller's next exchange.
    if (!einstell && w.m_EinstellwertAktiv.GetValue() != 0) {
        w.m_EinstellwertAktiv.SetValue(0);
        SetReadOnly(130, true);
    }
}

// --- Check boxes and lists -----------------------------------------------------------------------

void CDlgWaerme::OnTeillast() {
    CWaerme& w = Waerme();
    ExchangeItems(true);
    const bool an = w.m_TeillastErlaubt.GetValue() != 0;
    if (!an) {
        w.m_EinstellwertAktiv.SetValue(0);
        SetReadOnly(130, true);
    }
    EnableTeillast(an);
    // Which part-load value counts depends on the input mode. If it is still 0 when part load is
    // switched on, the flue-gas values are updated; a value already there does not trigger that.
    const CWDouble& teillast = w.m_nVolumenEingabe == VolumenEingabe::kLeistung ? w.m_dQnTL : w.m_dVolTL;
    if (an && teillast.GetValue() == 0.0) w.UpdateAbgaswerte();
    w.SetProposal();
    ExchangeItems(false);
}

// The output in the set-value column can be typed in just while the box is ticked.
void CDlgWaerme::OnSetValue() {
    ExchangeItems(true);
    SetReadOnly(130, Waerme().m_EinstellwertAktiv.GetValue() == 0);
    ExchangeItems(false);
}

// The two limits are locked rather than hidden, so their values stay visible without the tick.
void CDlgWaerme::OnUnterdruckAngabe() {
    ExchangeItems(true);
    const bool an = Waerme().m_MaxUnterdruckAngabe.GetValue() != 0;
    SetReadOnly(1071, !an);
    SetReadOnly(1072, !an);
    ExchangeItems(false);
}

// The diameter of the combustion air is shown for any entry but the first. The proposal is made
// before the display so that its values appear at once.
void CDlgWaerme::OnLuftAnschluss() {
    ExchangeItems(true);
    const bool an = Waerme().m_LuftAnschluss.GetValue() != 0;
    for (int id : {136, 1584, 137}) Show(id, an);
    if (an) Waerme().SetProposal();
    ExchangeItems(false);
}

void CDlgWaerme::OnShapeChanged() {
    CWaerme& w = Waerme();
    // Stores while the fields are still bound to the old shape, so a dimension just typed is kept,
    // and also brings the new shape into the object for the switch.
    ExchangeItems(true);
    switch (w.m_QForm.GetValue()) {
        case QForm::kRund:
            // The three cases share field 120: round binds m_dDHW to it, square and rectangular
            // bind m_dL1. The items that lose their field are released before the new ones are
            // attached.
            SetLabel(125, 8, " (1)");
            for (int id : {126, 127, 122}) Show(id, false);
            Loese(w.m_dL2);
            Loese(w.m_dL1);
            Binde(w.m_dDHW);
            break;
        case QForm::kQuadrat:
            SetLabel(125, 9);
            for (int id : {126, 127, 122}) Show(id, false);
            Loese(w.m_dL2);
            Loese(w.m_dDHW);
            Binde(w.m_dL1);
            break;
        case QForm::kRechteck:
            SetLabel(125, 10);
            SetLabel(126, 11);
            for (int id : {126, 127, 122}) Show(id, true);
            Loese(w.m_dDHW);
            Binde(w.m_dL2);
            Binde(w.m_dL1);
            break;
        default: break;
    }
    ExchangeItems(false);
}

// An open fireplace loses its part load and gets its fire-opening fields bound again; for the
// others the values that depend on the fuel are recalculated.
void CDlgWaerme::OnFuelChanged() {
    CWaerme& w = Waerme();
    ExchangeItems(true);
    if (ArtWrz() == ArtWrz::kOffenerKamin) {
        if (w.m_TeillastErlaubt.GetValue() != 0) {
            w.m_TeillastErlaubt.SetValue(0);
            EnableTeillast(false);
        }
        Enable(128, false);
        BindeFeueroeffnung();
    } else {
        w.CalcBrennstoffWerte();
    }
    ExchangeItems(false);
    // The manufacturers offered are those with this fuel. If the current one is among them, the
    // call also refills the types.
    FillHerstellerList();
}

// --- Function keys ----------------------------------------------------------------------------

bool CDlgWaerme::IstHersteller(int controlId, const CWerte* item) const {
    const CMyComboBox* c = HerstellerCombo();
    return item == &m_pWaerme->m_Hersteller || controlId == 107 ||
           (c && (item == &c->m_PartnerValue || controlId == c->PartnerId()));
}

bool CDlgWaerme::IstTyp(int controlId, const CWerte* item) const {
    const CMyComboBox* c = TypCombo();
    return item == &m_pWaerme->m_Typ || controlId == 108 ||
           (c && (item == &c->m_PartnerValue || controlId == c->PartnerId()));
}

// The argument is the other list: OnFreeInput passes the type's for the manufacturer and the
// reverse. The flag is flipped even without it, since both names share one mode.
void CDlgWaerme::ToggleDatenbankmodus(CMyComboBox* partner) {
    CWaerme& w = Waerme();
    w.m_nInDatenbank = w.m_nInDatenbank != 0 ? 0 : 1;
    Show(1645, w.m_nInDatenbank != 0);
    if (!partner) return;
    if (w.m_nInDatenbank != 0)
        partner->ShowCombo(false);
    else
        partner->ShowEdit(false);
}

// Switches the current field to its other quantity. The result is 1 when the key was used, also if
// it just led to a message, and 0 when the field has no alternative or the names have no table to
// choose from.
std::intptr_t CDlgWaerme::OnFreeInput(int controlId, CWerte* item) {
    CWaerme& w = Waerme();
    const bool hersteller = IstHersteller(controlId, item);
    const bool typ = !hersteller && IstTyp(controlId, item);
    if ((hersteller || typ) && !WaermeDb()) return 0;
    // A null item matches nothing, so the branches below may dereference it after a hit.
    const auto ist = [item](std::initializer_list<const CWerte*> items) {
        return item && std::find(items.begin(), items.end(), item) != items.end();
    };
    const bool druck = ist({&w.m_dPwVL, &w.m_dPwTL});
    // With several appliances on one system the minimum draught cannot be exchanged for the
    // overpressure: the user gets a message and nothing is stored.
    if (druck && CWaerme::IsMehrfachbelegung()) {
        MessageBox(10008);
        return 1;
    }
    ExchangeItems(true);
    if (ist({&w.m_dQnVL, &w.m_dQnTL})) {
        w.m_nVolumenEingabe = VolumenEingabe::kNormvolumen;
        SwitchAlternative(1035);
    } else if (ist({&w.m_dVolVL, &w.m_dVolTL})) {
        // The key runs in a circle: output, norm volume, operating volume and back to the output.
        // An exhaust-air installation leaves out the output and alternates between the two
        // volumes.
        const int mode = w.m_nVolumenEingabe;
        if (ArtWrz() == ArtWrz::kAbluftanlage)
            w.m_nVolumenEingabe = mode == VolumenEingabe::kNormvolumen ? VolumenEingabe::kBetriebsvolumen
                                                                        : VolumenEingabe::kNormvolumen;
        else
            w.m_nVolumenEingabe = mode == VolumenEingabe::kNormvolumen ? VolumenEingabe::kBetriebsvolumen
                                                                        : VolumenEingabe::kLeistung;
        SwitchAlternative(1035);
    } else if (ist({&w.m_dEtaVL, &w.m_dEtaTL})) {
        // The flags in these branches name the quantity shown next: 1 brings the heat input in
        // place of the efficiency, 0 the efficiency again; the oxygen branches work likewise.
        w.m_nFeuerungEingabe = 1;
        SwitchAlternative(103);
    } else if (ist({&w.m_dQfVL, &w.m_dQfTL})) {
        w.m_nFeuerungEingabe = 0;
        SwitchAlternative(103);
    } else if (ist({&w.m_dCO2VL, &w.m_dCO2TL})) {
        w.m_nO2Eingabe = 1;
        SwitchAlternative(101);
    } else if (ist({&w.m_dO2VL, &w.m_dO2TL})) {
        w.m_nO2Eingabe = 0;
        SwitchAlternative(101);
    } else if (druck || ist({&w.m_dPwoVL, &w.m_dPwoTL})) {
        // The value just stored is announced before the signs are turned, so that anything derived
        // from it is up to date.
        w.OnValueChanged(*item);
        for (CWDouble* d : {&w.m_dPwVL, &w.m_dPwoVL, &w.m_dPwTL, &w.m_dPwoTL}) d->SetState(kStateUser);
        // Both quantities describe one pressure with opposite signs: a draught of 12 becomes an
        // overpressure of -12, and back. The flag still has its old value here and tells which
        // side is the source; it must be flipped after the copy and before the row is switched.
        if (w.m_nUeberdruckEingabe == 0) {
            w.m_dPwoVL.SetValue(-w.m_dPwVL.GetValue());
            w.m_dPwoTL.SetValue(-w.m_dPwTL.GetValue());
        } else {
            w.m_dPwVL.SetValue(-w.m_dPwoVL.GetValue());
            w.m_dPwTL.SetValue(-w.m_dPwoTL.GetValue());
        }
        w.m_nUeberdruckEingabe = w.m_nUeberdruckEingabe != 0 ? 0 : 1;
        SwitchAlternative(113);
    } else if (hersteller) {
        ToggleDatenbankmodus(TypCombo());
    } else if (typ) {
        ToggleDatenbankmodus(HerstellerCombo());
    } else {
        return 0;
    }
    ExchangeItems(false);
    return 1;
}

// Keeps the current value as the default for new heat generators. Manufacturer and fuel are read
// back in OnInitDialog; the shape is kept per class, under the class key. The store first makes
// sure that the value on the screen is the one written.
std::intptr_t CDlgWaerme::OnItemPreset(CWerte* item) {
    CWaerme& w = Waerme();
    ExchangeItems(true);
    if (item == &w.m_Hersteller)
        CKestrelApp::WriteProfileString("WRZ", "Default", w.m_Hersteller.GetValue());
    else if (item == &w.m_Brennstoff)
        CKestrelApp::WriteProfileInt("WRZ", "Brst", w.m_Brennstoff.GetValue());
    else if (item == &w.m_QForm)
        CKestrelApp::WriteProfileInt(w.GetClassKey(), "QFORM", w.m_QForm.GetValue());
    return CKtrDialog::OnItemPreset(item);
}

void CDlgWaerme::OnChoiceList(CWerte*) {}

// --- Exchange -------------------------------------------------------------------------------

int CDlgWaerme::ExchangeItems(bool store) {
    CWaerme& w = Waerme();
    // During initialisation the lists are incomplete, and matching against them would find
    // nothing.
    if (m_bExchangeLock) return CKtrDialog::ExchangeItems(store);
    CMyComboBox* combos[] = {HerstellerCombo(), TypCombo()};
    CWString* texts[] = {&w.m_Hersteller, &w.m_Typ};
    if (store) {
        // Saved before the base class overwrites them, because a list with no selection would
        // deliver a text that is not the heat generator's.
        const std::string before[] = {texts[0]->GetValue(), texts[1]->GetValue()};
        const int result = CKtrDialog::ExchangeItems(true);
        // A list without the text (a name the tables do not have, a table that
        // is not there) chooses nothing: the text stays.
        for (int i = 0; i < 2; ++i)
            if (combos[i] && combos[i]->ListShown() && combos[i]->currentIndex() < 0) texts[i]->SetValue(before[i]);
        return result;
    }
    const int result = CKtrDialog::ExchangeItems(false);
    for (int i = 0; i < 2; ++i) {
        CMyComboBox* c = combos[i];
        if (!c) continue;
        const QString text = QString::fromStdString(texts[i]->GetValue());
        // The search needs an exact match, so one name cannot select a longer one. If the list
        // lacks the text, no entry is selected and the text appears as placeholder, which keeps it
        // visible without adding it to the list.
        const int at = text.isEmpty() ? -1 : c->findText(text, Qt::MatchExactly);
        c->setCurrentIndex(at);
        c->setPlaceholderText(at < 0 ? text : QString());
    }
    return result;
}

// --- Check and take-back -------------------------------------------------------------------

void CDlgWaerme::StoreAndCheck() {
    CWaerme& w = Waerme();
    ExchangeItems(true);
    CheckDatenbankStand();
    int status = CheckItems();
    // The resistance is edited on another page, so CheckItems cannot report it here; the page
    // still must not count as valid with it.
    if (status == kStatusValid && w.m_Zeta.GetStatus() == kStatusFaulty) status = kStatusFaulty;
    w.SetStatus(status);
    if (status != kStatusValid) return;
    // The variables start with the present values because CalcQuerschnitt gets them for its
    // results; whatever it leaves alone is written back unchanged.
    double area = w.m_dStutzenFlaeche.GetValue(), umfang = w.m_dStutzenUmfang.GetValue(), dh = w.m_dDHW.GetValue();
    CalcQuerschnitt(w.m_dDHW.GetValue(), w.m_dL1.GetValue(), w.m_dL2.GetValue(), w.m_QForm.GetValue(), area, umfang, dh);
    w.m_dStutzenFlaeche.SetValue(area);
    w.m_dStutzenUmfang.SetValue(umfang);
    w.m_dDHW.SetValue(dh);
}

// --- The heat-generator database -------------------------------------------------------------

void CDlgWaerme::FillHerstellerList() {
    CMyComboBox* combo = HerstellerCombo();
    if (!combo) return;
    combo->ResetContent();
    CDatenbank* db = GetDatenbank();
    CHerstellTable* h = db ? db->Herstell() : nullptr;
    if (h && h->IsOpen()) {
        // The fuels stand in one text, each as two digits and a semicolon. Fuel 1 is searched as
        // "01;", which is found in "01;11;" but not in "11;", so a one-digit number does not match
        // a part of another.
        const std::string brst = text::Format("%02d;", Waerme().GetBrennstoffNummer());
        h->SelectTag(h->m_pTagKeyV);
        for (dbase::DbStatus st = h->Seek(1.0); st == dbase::DbStatus::Ok; st = h->SeekNext(1.0))
            if (h->BRST.Text().find(brst) != std::string::npos)
                combo->addItem(QString::fromStdString(trimRight(h->HERSTELLER.Text())),
                               QVariant::fromValue<qlonglong>(h->RecordNumber()));
        // The table is shared, so the primary order is restored after the walk in the other index.
        h->SelectTag(h->m_pTagPrimary);
        combo->model()->sort(0);
    }
    const QString text = QString::fromStdString(Waerme().m_Hersteller.GetValue());
    const int at = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(at);
    combo->setPlaceholderText(at < 0 ? text : QString());
    // Types are loaded only for a manufacturer that is in the list.
    if (at >= 0) FillTypList();
}

void CDlgWaerme::FillTypList() {
    CComboWrzTyp* combo = TypCombo();
    if (!combo) return;
    combo->ResetContent();
    // The number belonged to an entry that has just been removed.
    m_nChosenTypeData = 0;
    CWaerme& w = Waerme();
    if (CWaermeDBTable* t = WaermeDb()) {
        const bool kamin = ArtWrz() == ArtWrz::kOffenerKamin;
        // The seek key has fixed columns: the name filled up to 50 characters, then the fuel
        // number right-aligned in 10, so fuel 3 is nine blanks and "3". Other widths would not
        // find a record.
        const std::string key = PadToWidth(w.m_Hersteller.GetValue(), 50) + text::Format("%10d", w.GetBrennstoffNummer());
        t->SelectTag(t->m_pTagKeyHBE);
        for (dbase::DbStatus st = t->Seek(key); st == dbase::DbStatus::Ok; st = t->SeekNext(key)) {
            // A record without the governing size is left out: the fire opening's width for an
            // open fireplace, the nominal output for the other appliances.
            if ((kamin ? t->FEU_BR.AsDouble() : t->QN.AsDouble()) == 0.0) continue;
            combo->addItem(QString::fromStdString(trimRight(t->TYP.Text())),
                           QVariant::fromValue<qlonglong>(t->RecordNumber()));
        }
        t->SelectTag(t->m_pTagKeyH);
        combo->model()->sort(0);
    }
    const QString text = QString::fromStdString(w.m_Typ.GetValue());
    const int at = text.isEmpty() ? -1 : combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(at);
    // A type the list lacks is shown in the combo's display.
    combo->setPlaceholderText(at < 0 ? text : QString());
}

void CDlgWaerme::OnHerstellerChosen() {
    CMyComboBox* combo = HerstellerCombo();
    if (!combo) return;
    // Without a selected manufacturer the old types would no longer belong to anything, so they
    // are removed.
    if (combo->currentIndex() < 0) {
        if (CComboWrzTyp* typ = TypCombo()) typ->ResetContent();
        return;
    }
    // Keeps what was typed in the other fields before the page is shown again. The status is reset
    // because the values still belong to the earlier appliance.
    ExchangeItems(true);
    Waerme().m_Hersteller.SetValue(combo->currentText().toStdString());
    ExchangeItems(false);
    Waerme().SetStatus(kStatusNotValidated);
    FillTypList();
}

void CDlgWaerme::OnTypChosen() {
    CComboWrzTyp* combo = TypCombo();
    CWaermeDBTable* t = WaermeDb();
    if (!combo || combo->currentIndex() < 0 || !t) return;
    // The item data is the record number stored by FillTypList, which stays correct as long as the
    // table is not packed.
    m_nChosenTypeData = combo->currentData().toInt();
    if (t->Go(static_cast<std::uint32_t>(m_nChosenTypeData)) != dbase::DbStatus::Ok) return;
    Waerme().ReadWaermeDb(*t);
    Waerme().SetStatus(kStatusNotValidated);
    OnDatabaseRecordLoaded();
}

// The common last step after a record or a data sheet has been read into the object. It expects
// the new values to be in place and brings rows, fields and status into line with them.
void CDlgWaerme::OnDatabaseRecordLoaded() {
    CWaerme& w = Waerme();
    // The set-value column would otherwise keep figures calculated for the previous appliance.
    w.m_EinstellwertAktiv.SetValue(0);
    for (CWDouble* d : {&w.m_dQnE, &w.m_dVolE, &w.m_dQfE, &w.m_dEtaE, &w.m_dCO2E, &w.m_dO2E, &w.m_dME, &w.m_dTwE,
                        &w.m_dPwE, &w.m_dPwoE})
        d->SetValue(0.0);
    // The record may have changed part load and input modes, so the rows are bound again before
    // they are shown.
    if (ArtWrz() == ArtWrz::kHerkoemmlich) {
        EnableTeillast(w.m_TeillastErlaubt.GetValue() != 0);
        SwitchAllAlternatives();
    }
    CComboWrzTyp* typ = TypCombo();
    // While the type list is open the user is still choosing, and the question below would
    // interrupt that.
    const bool offen = typ && typ->view()->isVisible();
    if (CKestrelApp::GetProfileInt("WRZ", "PwuModus", 0) == 0 && CWaerme::IsMehrfachbelegung() && !w.IsUnterdruck() &&
        !offen) {
        // A guarded pointer, because the message runs its own event loop and the widget may be
        // gone afterwards.
        QPointer<QWidget> focus = QApplication::focusWidget();
        if (MessageBox(10579, MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes)
            for (CWDouble* d : {&w.m_dPwVL, &w.m_dPwoVL, &w.m_dPwTL, &w.m_dPwoTL}) d->SetValue(0.0);
        if (focus) focus->setFocus();
    }
    ExchangeItems(false);
    OnShapeChanged();
    OnLuftAnschluss();
    AfterRecordLoaded();
    if (CWaermeDBTable* t = WaermeDb()) m_nCurrentRecord = static_cast<int>(t->RecordNumber());
    w.SetStatus(CheckItems());
}

void CDlgWaerme::OnComboVerlassen(QWidget* old, QWidget* now) {
    CMyComboBox* combos[] = {HerstellerCombo(), TypCombo()};
    const CWString* texts[] = {&m_pWaerme->m_Hersteller, &m_pWaerme->m_Typ};
    for (int i = 0; i < 2; ++i) {
        CMyComboBox* c = combos[i];
        // Continues just when the focus really left this list. An open popup also takes the focus,
        // but the user is still in the list then.
        if (!c || old != c || now == c || c->view()->isVisible()) continue;
        if (m_pWaerme->GetStatus() != kStatusNotValidated || !texts[i]->GetValue().empty()) continue;
        // An empty list of a new heat generator opens again: the user picks from it.
        QPointer<CMyComboBox> combo(c);
        // The popup waits for the event loop, so the current change of focus is completed first.
        // By then the list may have been destroyed, hidden or emptied, hence the renewed test.
        QTimer::singleShot(0, this, [combo] {
            if (combo && combo->isVisible() && combo->count() > 0) combo->showPopup();
        });
    }
}

// --- The mass-flow calculator ------------------------------------------------------------------

void CDlgWaerme::OnCalcMassenstrom() {
    CWaerme& w = Waerme();
    CDlgCalcMassenstrom dialog(this);
    dialog.Rechner().CopyFrom(w.m_CalcMassenstrom);
    if (dialog.exec() == 1) {
        ExchangeItems(true);
        const CCalcMassenstrom& r = dialog.Rechner();
        w.m_CalcMassenstrom.CopyFrom(r);
        // The calculator delivers a norm volume flow, so the page changes to that input. The rows
        // are switched before the values arrive, and the display follows at the end.
        w.m_nVolumenEingabe = VolumenEingabe::kNormvolumen;
        SwitchAllAlternatives();
        w.m_dQnVL.SetValue(r.m_dNennleistung.GetValue());
        w.m_dQfVL.SetValue(r.m_dFeuerungsleistung.GetValue());
        w.m_dEtaVL.SetValue(r.m_dWirkungsgrad.GetValue());
        w.m_dVolVL.SetValue(r.m_dNormvolumenstrom.GetValue());
        w.m_dTwVL.SetValue(r.m_dTAbgasKessel.GetValue());
        for (CWDouble* d : {&w.m_dPwVL, &w.m_dPwoVL, &w.m_dCO2VL, &w.m_dTwVL, &w.m_dLuftVerhaeltnis})
            d->SetState(kStateUser);
        w.m_dLuftVerhaeltnis.SetValue(0.9);
        w.m_dMVL.SetState(1);
        // Comes after the results are stored, so that the values depending on the fuel are worked
        // out from the new figures.
        w.CalcBrennstoffWerte();
        ExchangeItems(false);
    }
    if (QWidget* output = FindControl(this, 1035)) output->setFocus();
}

// --- The mail request ---------------------------------------------------------------------------

void CDlgWaerme::OnMailRequest() {
    CWarteCursor warten;
    CDatenbank* db = GetDatenbank();
    const std::string programm = QFileInfo(QApplication::applicationFilePath()).completeBaseName().toStdString();
    const WaermeAnfrage anfrage =
        MailAnfrage(Waerme(),
                    {.anwender = Anwender(), .programm = programm, .version = kProgramVersion,
                     .datenbankVersion = db ? db->ReadHeatGenDbVersion() : 0},
                    CWaerme::IsMehrfachbelegung());
    // Without an address of the supplier the user fills in the recipient.
    const shell::MailMessage mail{.subject = anfrage.betreff,
                                  .body = anfrage.text,
                                  .to = CKestrelApp::GetProfileString(Waerme().GetClassKey(), "Email", "")};
    const std::optional<std::filesystem::path> programmPfad = shell::FindMailProgram();
    if (!programmPfad) {
        warten.Aus();
        // No mail program was found. The other message covers both a program that could not be
        // started, which gives no status, and one that ended with a status other than 0.
        MessageBox(61840);
    } else if (const std::optional<int> status = shell::SendMail(*programmPfad, mail); !status || *status != 0) {
        warten.Aus();
        MessageBox(61842);
    }
    if (CMyComboBox* c = HerstellerCombo()) c->SetFocusItem();
}

// --- Terms, reminder, save, search, manufacturer info -------------------------------------------

void CDlgWaerme::CheckHaftung() {
    int haftung = CKestrelApp::GetProfileInt(kHaftungSection, kHaftungKey, 0);
    if (haftung == 0) {
        CDlgWrzDbInfo dialog(this);
        haftung = dialog.exec();
        CKestrelApp::WriteProfileInt(kHaftungSection, kHaftungKey, haftung);
    }
    if (haftung != 2) return;
    if (CDatenbank* db = GetDatenbank()) db->DropWaermeDb();
    Waerme().m_nInDatenbank = 0;
}

void CDlgWaerme::CheckDatenbankStand() {
    if (!WdbErinnerungFaellig()) return;
    CDlgWdbBestell dialog(this);
    dialog.exec();
}

// Saves the appliance in two steps: first its record in the heat-generator table, then the
// manufacturer with this fuel. The second step is reached after the first has been written.
void CDlgWaerme::OnSaveToDb() {
    CWaerme& w = Waerme();
    ExchangeItems(true);
    int status = CheckItems();
    if (status == kStatusValid && w.m_Zeta.GetStatus() == kStatusFaulty) status = kStatusFaulty;
    // Manufacturer, type and year identify a record, so an empty one makes the save fail even if
    // the page itself is valid.
    if (w.m_Hersteller.GetValue().empty() || w.m_Typ.GetValue().empty() || w.m_Baujahr.GetValue().empty())
        status = kStatusFaulty;
    w.SetStatus(status);
    if (status != kStatusValid) {
        MessageBox(32773, MsgButtons::Ok, MsgIcon::Error);
        CheckAndShowErrors();
        return;
    }
    // The flag is off while a text file is imported: neither this question nor the search for an
    // equal record takes place, and each block is appended.
    if (m_bAskOnSave && MessageBox(10009, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
    CWaermeDBTable* t = WaermeDb();
    if (!t) return;
    CWarteCursor warten;
    const int brst = w.GetBrennstoffNummer();
    // The record this one replaces; it is marked deleted only once the new
    // one is written, so that a failed write loses neither.
    std::uint32_t ersetzt = 0;
    if (m_bAskOnSave) {
        // The names are filled to 50 characters like the key in FillTypList, and quoted so that a
        // quotation mark in a name does not end the expression.
        const std::string filter = "Hersteller = " + dbase::QuoteText(PadToWidth(w.m_Hersteller.GetValue(), 50)) +
                                   " .and. Typ = " + dbase::QuoteText(PadToWidth(w.m_Typ.GetValue(), 50)) +
                                   text::Format(" .and. Brst = %ld", static_cast<long>(brst));
        if (t->SetQuery(filter) == 0 && t->QueryTop() == dbase::DbStatus::Ok && !t->Eof()) {
            warten.Aus();
            const std::string frage = text::Format(LoadString(217), trimRight(t->TYP.Text()));
            if (MessageBox(frage, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return;
            // Remembered for later: the append below moves the table to another record.
            ersetzt = t->RecordNumber();
        }
    }
    // The number first: finding it walks the table.
    const int wrzNr = t->NextWrzNr();
    // If the append fails, nothing has been written and the old record is untouched.
    if (t->Table()->appendBlank() != dbase::DbStatus::Ok) {
        warten.Aus();
        MessageBox(218);
        return;
    }
    const std::uint32_t neu = t->RecordNumber();
    const int fehler = w.WriteWaermeDb(*t, wrzNr);
    // A nonzero result of either call counts as failure and ends the save before the replaced
    // record is marked.
    if (fehler != 0 || t->Flush() != 0) {
        warten.Aus();
        MessageBox(219);
        return;
    }
    m_nCurrentRecord = static_cast<int>(neu);
    // If record 40 is replaced by the new record 41, the table goes to 40, marks it and returns to
    // 41. The mark is all that happens now; the flag makes the destructor pack the table.
    if (ersetzt != 0 && t->Go(ersetzt) == dbase::DbStatus::Ok) {
        t->Table()->deleteRecord();
        t->Flush();
        m_bPackOnClose = true;
        t->Go(neu);
    }
    // The manufacturer is known to the manufacturers' table with this fuel.
    CDatenbank* db = GetDatenbank();
    CHerstellTable* h = db ? db->Herstell() : nullptr;
    if (h && h->IsOpen()) {
        // The same form that FillHerstellerList searches for; with another one the manufacturer
        // would not appear for this fuel.
        const std::string nummer = text::Format("%02d;", brst);
        const std::string filter = "VONWAS = 1 .and. HERSTELLER = " +
                                   dbase::QuoteText(PadToWidth(w.m_Hersteller.GetValue(), 50));
        if (h->SetQuery(filter) == 0 && h->QueryTop() == dbase::DbStatus::Ok && !h->Eof()) {
            // The field's trailing blanks must go before the number is added: "01;" followed by
            // blanks and fuel 3 becomes "01;03;". A fuel already listed is not added again.
            const std::string brstText = trimRight(h->BRST.Text());
            if (brstText.find(nummer) == std::string::npos) {
                h->BRST.Assign(brstText + nummer);
                h->Flush();
            }
        } else {
            // The highest number is found by visiting the records directly, so no index order or
            // filter has a part in it.
            int hnr = 0;
            for (std::uint32_t r = 1; r <= h->RecordCount(); ++r)
                if (h->Go(r) == dbase::DbStatus::Ok) hnr = std::max(hnr, h->HNR.AsInt());
            if (h->Table()->appendBlank() == dbase::DbStatus::Ok) {
                h->VONWAS.AssignLong(1);
                // New manufacturers get numbers from 2000 on: a highest number of 150 gives 2000,
                // one of 2004 gives 2005.
                h->HNR.AssignLong(std::max(hnr + 1, 2000));
                h->HERSTELLER.Assign(w.m_Hersteller.GetValue());
                h->BRST.Assign(nummer);
                h->Flush();
            }
        }
    }
    warten.Aus();
    if (QWidget* fuel = FindControl(this, 123)) fuel->setFocus();
}

// The search starts with the present fuel and manufacturer and returns a record number. Anything
// but result 1 with a readable, undeleted record leaves the heat generator as it is.
void CDlgWaerme::OnSuchen() {
    CWaerme& w = Waerme();
    ExchangeItems(true);
    CdlgWrzSuche suche(this);
    suche.m_nPresetBrst = w.GetBrennstoffNummer();
    suche.m_strPresetHersteller = w.m_Hersteller.GetValue();
    CWaermeDBTable* t = nullptr;
    if (suche.exec() == 1 && suche.m_nResult > 0 && (t = WaermeDb()) &&
        t->Go(static_cast<std::uint32_t>(suche.m_nResult)) == dbase::DbStatus::Ok && !t->Table()->deleted()) {
        w.ReadWaermeDb(*t);
        // OnFuelChanged stores the controls into the heat generator, the type among them, so the
        // type just read is set aside and put back afterwards.
        const std::string typ = w.m_Typ.GetValue();
        FillHerstellerList();
        ExchangeItems(false);
        OnFuelChanged();
        w.m_Typ.SetValue(typ);
        ExchangeItems(false);
        // Refills the type list for the manufacturer found, or empties it if the manufacturer list
        // does not hold the name.
        OnHerstellerChosen();
        // Filling the lists moved the table to other records, and OnDatabaseRecordLoaded takes its
        // current record as the page's, so the hit is looked up again.
        if (t->Go(static_cast<std::uint32_t>(suche.m_nResult)) == dbase::DbStatus::Ok) OnDatabaseRecordLoaded();
    }
    if (QWidget* fuel = FindControl(this, 123)) fuel->setFocus();
}

// The entry's data is its record number in the manufacturers' table, put there by
// FillHerstellerList. A name that is just shown as placeholder has no entry and therefore no
// information.
void CDlgWaerme::OnHerstellerInfo() {
    CMyComboBox* combo = HerstellerCombo();
    if (!combo || combo->currentIndex() < 0) return;
    CDlgHrstInfo info(this);
    info.m_nRecord = static_cast<std::uint32_t>(combo->currentData().toLongLong());
    info.exec();
    combo->setFocus();
}

// --- Data capture ---------------------------------------------------------------------------------

bool CDlgWaerme::ParseDataSheet(const std::string& utf8, bool fromClipboard) {
    CWaerme& w = Waerme();
    // The sheet is read into a separate heat generator with the same structure. A text that is no
    // data sheet is refused before the page's own object is touched.
    CWaerme neu(w.Struktur());
    if (!ParseDatenblatt(utf8, neu)) return false;
    // The air-connection dialog exists while the capture box is ticked, and it is then asked for
    // every sheet recognised.
    if (m_pLuftAnschluss && m_pLuftAnschluss->exec() == 1) {
        neu.m_LuftAnschluss.SetValue(static_cast<short>(std::max(0, m_pLuftAnschluss->m_nArt)));
        if (m_pLuftAnschluss->m_nArt > 0) {
            std::string d = m_pLuftAnschluss->m_strDurchmesser;
            // A decimal comma becomes a point for atof: "80,5" is read as 80.5. The size is
            // appended to the type, so the variants of one appliance get different names.
            std::replace(d.begin(), d.end(), ',', '.');
            neu.m_dDHA.SetValue(std::atof(d.c_str()));
            neu.m_Typ.SetValue(neu.m_Typ.GetValue() + " " + m_pLuftAnschluss->m_strGroesse);
        }
    }
    // The heat generator keeps its place in the system.
    const int nummer = w.m_nNummer, subNummer = w.m_nSubNummer;
    w.CopyFrom(neu);
    w.m_nNummer = nummer;
    w.m_nSubNummer = subNummer;
    // Kept for the same reason as in OnSuchen: the store in OnFuelChanged passes over the type.
    const std::string typ = w.m_Typ.GetValue();
    ExchangeItems(false);
    OnFuelChanged();
    w.m_Typ.SetValue(typ);
    ExchangeItems(false);
    OnDatabaseRecordLoaded();
    // OnDatabaseRecordLoaded has just noted the table's current record, but these values come from
    // a text and belong to none.
    m_nCurrentRecord = 0;
    m_nChosenTypeData = 0;
    if (CMyComboBox* c = HerstellerCombo()) c->setFocus();
    // A block from the clipboard may come from any program: it is saved
    // only after the save question.
    m_bAskOnSave = fromClipboard;
    OnSaveToDb();
    // Restored after each sheet, so a later save by the user asks again.
    m_bAskOnSave = true;
    return true;
}

// False means that the file could not be opened. The blocks are parsed and saved one after the
// other through the page's own object, so the page shows the last one at the end.
bool CDlgWaerme::ImportTextFile(const std::string& path) {
    QFile datei(QString::fromStdString(path));
    if (!datei.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = datei.readAll();
    for (const std::string& block : SplitDatenblaetter(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))))
        ParseDataSheet(block, false);
    return true;
}

void CDlgWaerme::OnTextImport() {
    // The program's file dialog: the window answers it, tests and automatic runs script it.
    const DateiWahlAnfrage anfrage{
        .speichern = false, .filterName = "Text Dateien (*.txt)", .extension = ".txt", .vorschlag = {}};
    const std::optional<std::filesystem::path> datei = GetDateiWahl().Waehle(anfrage);
    if (!datei) return;
    // Each block passes through the controls, so the page is hidden meanwhile. It is shown again
    // whether or not the file could be read.
    hide();
    ImportTextFile(datei->string());
    show();
}

void CDlgWaerme::OnViewer() {
    auto* box = qobject_cast<QCheckBox*>(FindControl(this, 1734));
    // Disconnecting first keeps repeated clicks from adding a second connection, which would
    // capture each text twice. With the box cleared, this and the reset below end the capture.
    QObject::disconnect(m_Viewer);
    // The clipboard is only read: never emptied, and the page does not take the foreground.
    m_pLuftAnschluss.reset();
    if (box && box->isChecked()) {
        m_Viewer = connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { OnClipboardChanged(); });
        m_pLuftAnschluss = std::make_unique<CLuftAnschluss>(this);
    }
}

void CDlgWaerme::OnClipboardChanged() {
    const QString text = QApplication::clipboard()->text();
    // Any program's text arrives here; ParseDataSheet turns away what does not start with the
    // heading.
    if (!text.isEmpty()) ParseDataSheet(text.toStdString(), true);
}

void CDlgWaerme::OnVonTor() {
    if (QWidget* fuel = FindControl(this, 123)) fuel->setFocus();
}

}  // namespace kestrel::ui
