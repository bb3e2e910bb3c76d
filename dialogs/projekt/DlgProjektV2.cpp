/*
 * Edits the page's project through items bound to controls: ExchangeItems(true) stores the
 * controls into the project and ExchangeItems(false) loads them back. Everything that changes the
 * project from code, such as a button, a place search or a postcode lookup, stores first and loads
 * afterwards, so typed text survives. CDlgProjekt binds the common fields and looks after the
 * editor list, CDlgProjektV2 adds places, address database and sweep search. m_bExchangeLock is
 * held during set-up, and the final load follows once it is released.
 */
#include "dialogs/projekt/DlgProjektV2.h"

#include "app/projekt/ProjektAdressen.h"
#include "foundation/app/PageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/orte/DlgOrte.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/SmallControls.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QPlainTextEdit>

#include <utility>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The groups of template 388, each a small template of its own; the
// recipient's stands beside the site's over the district sweep's.
const std::vector<GroupSpec> kVorlage388 = {
    {-1, "", 0, 0, 1, 2,
     {{-1, K::Label, "Projekt-&Nr.", 0, 0}, {1203, K::Edit, "", 0, 1},
      {-1, K::Label, "&Bearbeiter", 0, 2}, {1215, K::Combo, "", 0, 3},
      {-1, K::Label, "&Datum", 0, 4}, {1205, K::Edit, "", 0, 5}}},
    {-1, "Berechnungsempfänger", 1, 0, 2, 1,
     {{-1, K::Label, "Name &1", 0, 0}, {1207, K::Edit, "", 0, 1, 1, 3},
      {-1, K::Label, "Name &2", 1, 0}, {1208, K::Edit, "", 1, 1, 1, 3},
      {-1, K::Label, "&Straße", 2, 0}, {1209, K::Edit, "", 2, 1, 1, 3},
      {-1, K::Label, "&PLZ Ort", 3, 0}, {1544, K::Edit, "", 3, 1}, {1210, K::Combo, "", 3, 2, 1, 2},
      {-1, K::Label, "Ansp&rech.", 4, 0}, {1211, K::Edit, "", 4, 1, 1, 3},
      {-1, K::Label, "Te&l.", 5, 0}, {1212, K::Edit, "", 5, 1}, {-1, K::Label, "&Fax", 5, 2}, {1213, K::Edit, "", 5, 3},
      {-1, K::Label, "Hand&y", 6, 0}, {1225, K::Edit, "", 6, 1, 1, 3},
      {-1, K::Label, "&E-mail", 7, 0}, {1558, K::Edit, "", 7, 1, 1, 3},
      {1170, K::Button, "Datenban&k", 8, 0, 1, 2}, {1441, K::Button, "In Datenb.", 8, 2, 1, 2},
      {1553, K::Button, "Standort", 9, 2, 1, 2}}},
    {-1, "Standort der Anlage", 1, 1, 1, 1,
     {{-1, K::Label, "N&ame 1", 0, 0}, {1217, K::Edit, "", 0, 1, 1, 3},
      {-1, K::Label, "Na&me 2", 1, 0}, {1218, K::Edit, "", 1, 1, 1, 3},
      {-1, K::Label, "S&traße", 2, 0}, {1219, K::Edit, "", 2, 1, 1, 3},
      {-1, K::Label, "PLZ &Ort", 3, 0}, {1545, K::Edit, "", 3, 1}, {1220, K::Combo, "", 3, 2, 1, 2},
      {1442, K::Button, "In Datenb.", 4, 2}, {1554, K::Button, "Empfänger", 4, 3}}},
    {1561, "Zuständiger BSM/BKM", 2, 1, 1, 1, {{1560, K::TextView, "", 0, 0}, {1443, K::Button, "Suchen", 1, 0}}},
};

// Relies on BuildGroups giving the page a grid layout, which is used here without a check.
void Baue(QWidget& page) {
    BuildGroups(page, kVorlage388);
    auto* grid = qobject_cast<QGridLayout*>(page.layout());
    // The groups occupy rows 0 to 2, so the empty row 3 takes the spare height.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    // Room for a postcode and a place name such as "Sylt (Westerland)".
    for (const auto& [id, breite] : {std::pair{1544, 60}, {1545, 60}, {1210, 110}, {1220, 110}})
        if (QWidget* w = FindControl(&page, id)) w->setMinimumWidth(breite);
    // Names and places outside the lists may be typed. NoInsert keeps the combo from adding such
    // text to its list by itself.
    for (const int id : {1215, 1210, 1220}) {
        auto* combo = qobject_cast<QComboBox*>(FindControl(&page, id));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(FindControl(&page, 1560))) text->setMaximumHeight(80);
}

}  // namespace

// --- CDlgProjekt ---------------------------------------------------------------------------

CDlgProjekt::CDlgProjekt(int templateId, QWidget* parent, CProjekt* projekt, int promptMode)
    : CKtrDialog(templateId, parent, projekt, promptMode), m_pProjekt(projekt), m_Logik(*projekt) {}

// Null when the control is absent or is no combo box.
QComboBox* CDlgProjekt::Combo(int id) const {
    return qobject_cast<QComboBox*>(FindControl(const_cast<CDlgProjekt*>(this), id));
}

// Clearing and refilling an editable combo changes its text, so the shown name is remembered and
// put back. It stays even if the list does not contain it.
void CDlgProjekt::FillEditors() {
    QComboBox* combo = Combo(1215);
    if (!combo) return;
    const QString shown = combo->currentText();
    combo->clear();
    for (const std::string& name : m_Logik.Bearbeiter()) combo->addItem(QString::fromStdString(name));
    combo->setCurrentText(shown);
}

void CDlgProjekt::OnInitDialog() {
    // Held until the items are bound and the editors listed. The derived page tests the same lock
    // before it shows the sweep's text.
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    CProjekt& p = *m_pProjekt;
    CBindung& b = Bindung();
    b.Edit(p.m_Nummer);
    b.ComboText(p.m_Bearbeiter);
    b.Edit(p.m_Datum);
    for (CWString* item : {&p.m_EName1, &p.m_EName2, &p.m_EStrasse, &p.m_SName1, &p.m_SName2, &p.m_SStrasse})
        b.Edit(*item);
    m_Logik.Init();
    FillEditors();
    // The address database is the outside library: the site is never stored into it.
    const CDatenbank* db = GetDatenbank();
    // Without any database the button is hidden as well.
    if (QWidget* site = FindControl(this, 1442); site && (!db || db->ExternalAddressDb())) site->hide();
    m_bExchangeLock = false;
}

// The controls are stored first so that the logic sees the name just typed. The list is filled
// again afterwards because that name may be new in it.
void CDlgProjekt::EndWithResult() {
    ExchangeItems(true);
    m_Logik.EndWithResult();
    FillEditors();
}

// --- CDlgProjektV2 -------------------------------------------------------------------------

CDlgProjektV2::CDlgProjektV2(QWidget* parent, CProjekt* projekt, int promptMode, std::filesystem::path programFolder)
    : CDlgProjekt(kTemplate, parent, projekt, promptMode), m_ProgramFolder(std::move(programFolder)) {
    // The controls must exist before the handlers below can be attached to their numbers.
    Baue(*this);
    OnButton(*this, 1553, [this] { OnStandort(); });
    OnButton(*this, 1554, [this] { OnEmpfaenger(); });
    OnButton(*this, 1170, [this] { OnDatenbank(); });
    OnButton(*this, 1441, [this] { OnInDatenbank(); });
    OnButton(*this, 1443, [this] { OnBsmSuchen(); });
}

CDlgProjektV2::~CDlgProjektV2() = default;

// Gives null when the request carries no project. The page works directly on the object passed in,
// which must outlive it.
std::unique_ptr<CKtrDialog> CDlgProjektV2::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CProjekt>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgProjektV2>(parent, s->objekt, 1);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

QPlainTextEdit* CDlgProjektV2::BsmText() const {
    return qobject_cast<QPlainTextEdit*>(FindControl(const_cast<CDlgProjektV2*>(this), 1560));
}

CPlzOrtTable* CDlgProjektV2::Orte() const {
    CDatenbank* db = GetDatenbank();
    return db ? db->PlzOrt() : nullptr;
}

void CDlgProjektV2::OnInitDialog() {
    m_bExchangeLock = true;
    CDlgProjekt::OnInitDialog();
    // The base released the lock at the end of its own set-up, so it is taken again for the
    // bindings that follow.
    m_bExchangeLock = true;
    CProjekt& p = *m_pProjekt;
    CBindung& b = Bindung();
    for (CWString* item : {&p.m_EPlz, &p.m_SPlz, &p.m_ETelefon, &p.m_EFax, &p.m_EEmail, &p.m_EAnsprech, &p.m_EHandy})
        b.Edit(*item);
    b.ComboText(p.m_EOrt);
    b.ComboText(p.m_SOrt);
    SetTooltips(*this, {{1170, 10425}, {1441, 10426}, {1442, 10427}, {1553, 10873}, {1554, 10874}});
    // Without the library of the sweep search, its whole group is hidden: box, text and button.
    const bool bsm = CProjektAdressen(p, m_ProgramFolder).BsmVorhanden();
    for (const int id : {1561, 1560, 1443})
        if (QWidget* w = FindControl(this, id)) w->setVisible(bsm);
    m_bExchangeLock = false;
    // Comes after the lock is released, because under the lock the sweep's text would not be
    // shown.
    ExchangeItems(false);
}

int CDlgProjektV2::ExchangeItems(bool store) {
    // The base handles the bound items and its result is passed on. The sweep's text has no
    // binding and is loaded separately here.
    const int result = CDlgProjekt::ExchangeItems(store);
    // The district sweep's text comes only from its search: shown, never typed.
    if (!m_bExchangeLock && !store)
        if (QPlainTextEdit* text = BsmText())
            text->setPlainText(QString::fromStdString(m_pProjekt->m_strBezirksSchornsteinfeger));
    return result;
}

// The altitude lookup needs the typed places, so the controls are stored before it. CDlgProjekt's
// version does not close the page, hence the separate call to CKtrDialog at the end.
void CDlgProjektV2::EndWithResult() {
    ExchangeItems(true);
    m_Logik.HoehenNachschlagen(Orte());
    CDlgProjekt::EndWithResult();
    CKtrDialog::EndWithResult();
}

// Fills the list with the places of the postcode. Only when the lookup reports a place as taken is
// it written into the item and the list opened. Otherwise item and text stay as they were.
void CDlgProjektV2::FillOrte(CWString& plz, CWString& ort, int comboId) {
    QComboBox* combo = Combo(comboId);
    CPlzOrtTable* orte = Orte();
    if (!combo || !orte) return;
    CListModel list;
    std::string place = ort.GetValue();
    const bool taken = orte->FillOrtCombo(plz.GetValue(), place, list);
    // Filling the list would replace the typed text, so it is saved here and restored below.
    const QString typed = combo->currentText();
    combo->clear();
    for (int i = 0; i < list.GetCount(); ++i) combo->addItem(QString::fromStdString(list.GetLBText(i)));
    combo->setCurrentText(typed);
    if (!taken) return;
    ort.SetValue(place);
    combo->showPopup();
}

// Only the two postcodes are handled here. The store puts the typed postcode into its item before
// the lookup, and the load afterwards shows the place that was taken.
std::intptr_t CDlgProjektV2::OnItemEdited(int controlId, CWerte* item) {
    CProjekt& p = *m_pProjekt;
    if (item != &p.m_EPlz && item != &p.m_SPlz) return CDlgProjekt::OnItemEdited(controlId, item);
    ExchangeItems(true);
    if (item == &p.m_EPlz)
        FillOrte(p.m_EPlz, p.m_EOrt, 1210);
    else
        FillOrte(p.m_SPlz, p.m_SOrt, 1220);
    ExchangeItems(false);
    return 1;
}

void CDlgProjektV2::OnChoiceList(CWerte* item) {
    CProjekt& p = *m_pProjekt;
    if (item != &p.m_EPlz && item != &p.m_SPlz) return;
    CPlzOrtTable* orte = Orte();
    CDlgOrteSearch suche(this, orte);
    // Goes on only after a confirmed choice with a record number from 1 up to which the table
    // could be moved.
    if (suche.exec() != 1 || suche.Record() < 1 || !orte || orte->Go(suche.Record()) != dbase::DbStatus::Ok) return;
    // Both texts are copied out of the record first, so the change below no longer depends on
    // where the table stands.
    const std::string plz = FieldText(orte->PLZ), ort = FieldText(orte->ORT);
    Aendern([&] {
        (item == &p.m_EPlz ? p.m_EPlz : p.m_SPlz).SetValue(plz);
        (item == &p.m_EPlz ? p.m_EOrt : p.m_SOrt).SetValue(ort);
    });
}

// Without the first exchange, the closing load would overwrite what was typed but not yet stored.
// Without the last one, the controls would keep the old values and the next store would write them
// back.
void CDlgProjektV2::Aendern(const std::function<void()>& change) {
    ExchangeItems(true);
    change();
    ExchangeItems(false);
}

// OnStandort and OnEmpfaenger pass the same two addresses in opposite order.
void CDlgProjektV2::OnStandort() {
    Aendern([p = m_pProjekt] { KopiereAdresse(*p, kEmpfaengerAdresse, kStandortAdresse); });
}

void CDlgProjektV2::OnEmpfaenger() {
    Aendern([p = m_pProjekt] { KopiereAdresse(*p, kStandortAdresse, kEmpfaengerAdresse); });
}

void CDlgProjektV2::OnDatenbank() {
    Aendern([this] { CProjektAdressen(*m_pProjekt, m_ProgramFolder).Holen(Orte()); });
    // The library's own window had the focus.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// Saving also goes through Aendern, so the library receives what stands in the controls at that
// moment.
void CDlgProjektV2::OnInDatenbank() {
    Aendern([this] { CProjektAdressen(*m_pProjekt, m_ProgramFolder).Speichern(); });
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// The text found reaches the view through the load at the end of Aendern.
void CDlgProjektV2::OnBsmSuchen() {
    Aendern([this] { CProjektAdressen(*m_pProjekt, m_ProgramFolder).BsmSuchen(); });
}

}  // namespace kestrel::ui
