/*
 * Lets the user choose or type a fan and checks it against the flow and draught it has to deliver,
 * working directly on the CSauger passed in. A change runs down one chain: OnHersteller rebuilds
 * the list of types, then OnTyp reads the curve of the chosen type, works out its pressure and
 * colours the results. The damper, the combining of passes and edited values enter that chain at
 * OnHersteller. The tab with the diagram draws a copy of the fan, so the copy has to be renewed
 * after a change. Handlers store the controls into the fan before they calculate and load them
 * again afterwards.
 */
#include "dialogs/sauger/DlgSauger.h"

#include "app/aufbau/AufBauE.h"
#include "app/doc/KestrelDoc.h"
#include "components/heat/sauger/Sauger.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/util/Numeric.h"
#include "foundation/values/WDouble.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/diagram/Diagramme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr int kHerstellerArtSauger = 3;  // the fan manufacturers in HERSTELL
constexpr unsigned kTextDetails = 10676;
constexpr unsigned kTextNichtEinsetzbar = 10533;
constexpr unsigned kTextRauchsauger = 10544;
const QColor kRot(255, 0, 0);
const QColor kGruen(0, 128, 0);

std::vector<GroupSpec> Vorlage() {
    return {
        {1310, "Drosselklappe", 0, 0, 1, 1,
         {{1001, K::Radio, "&Ohne Drosselklappe", 0, 0, 1, 3},
          {1002, K::Radio, "Mit &Drosselklappe (EKG)", 1, 0, 1, 3},
          {-1, K::Label, "Zug&verlust", 2, 0},
          {1003, K::Edit, "", 2, 1},
          {1041, K::Label, "Pa", 2, 2}}},
        {1311, "Auslegung", 1, 0, 1, 1,
         {{-1, K::Label, "&Abgastemperatur", 0, 0},
          {1005, K::Edit, "", 0, 1},
          {-1, K::Label, "°C", 0, 2},
          {-1, K::Label, "Abgas&menge", 1, 0},
          {1006, K::Edit, "", 1, 1},
          {-1, K::Label, "m³/h", 1, 2},
          {-1, K::Label, "&Zugbedarf", 2, 0},
          {1007, K::Edit, "", 2, 1},
          {-1, K::Label, "Pa", 2, 2},
          {1553, K::Check, "Züge zusammen&fassen", 3, 0, 1, 3}}},
        {1312, "Produkt", 2, 0, 1, 1,
         {{-1, K::Label, "&Hersteller", 0, 0},
          {1215, K::Combo, "", 0, 1, 1, 2},
          {-1, K::Label, "&Typ", 1, 0},
          {1216, K::Combo, "", 1, 1, 1, 2},
          {1541, K::Label, "empfohlen", 2, 0, 1, 3},
          {-1, K::Label, "max. Volumenstrom :", 3, 0},
          {1543, K::Label, "", 3, 1, 1, 2},
          {-1, K::Label, "Förderdruck :", 4, 0},
          {1544, K::Label, "", 4, 1, 1, 2}}},
        {1313, "Rauchsauger", 3, 0, 1, 1, {{1627, K::Button, "&Deaktivieren", 0, 0}}},
        {-1, "", 0, 1, 4, 1, {{1603, K::TabControl, "", 0, 0}}},
        {-1, "", 4, 0, 1, 2,
         {{-1, K::Label, "", 0, 0},
          {1, K::DefaultButton, "Über&nahme", 0, 1},
          {2, K::Button, "Abbruch", 0, 2}}},
    };
}

// The frame only keeps the place; the constructor of the tab puts the diagram there.
const DialogTemplate kTemplate399 = {CDlgSaugerDetail::kTemplate, "", {{1544, K::Frame, "", 0, 0}}};

// Null stands for no database, no table and a table that is not open alike, so callers need a
// single test.
CSaugerTable* SaugerTabelle() {
    CDatenbank* db = GetDatenbank();
    CSaugerTable* t = db ? db->Sauger() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

CHerstellTable* HerstellTabelle() {
    CDatenbank* db = GetDatenbank();
    CHerstellTable* t = db ? db->Herstell() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

void Faerbe(QLabel* label, bool reicht) {
    if (!label) return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, reicht ? kGruen : kRot);
    label->setPalette(p);
}

}  // namespace

// --- The tab "Details" ----------------------------------------------------------------------

CDlgSaugerDetail::CDlgSaugerDetail(QWidget* parent)
    : CKtrDialog(kTemplate, parent, nullptr, 0),
      m_pSauger(std::make_unique<CSauger>()),
      m_pDiagramm(new CWndDiagSauger(this)) {
    BuildFromTemplate(*this, kTemplate399);
    ReplaceControl(*this, 1544, m_pDiagramm);
    m_pDiagramm->setMinimumSize(460, 380);
    m_pDiagramm->setFocusPolicy(Qt::TabFocus);
    // A dialog is a window of its own by default; the widget flag makes it an embedded child that
    // the tab control can hold.
    setParent(parent, Qt::Widget);
}

CDlgSaugerDetail::~CDlgSaugerDetail() = default;

void CDlgSaugerDetail::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    FitIntoTabControl(0);
    Refresh();
}

// Copies only the values. The diagram shows them after the next Refresh, so the two calls belong
// together in this order.
void CDlgSaugerDetail::SetSauger(const CSauger& sauger) { m_pSauger->CopyFrom(sauger); }

void CDlgSaugerDetail::Refresh() {
    const CSauger& s = *m_pSauger;
    CWndDiagSauger& d = *m_pDiagramm;
    d.SetzeSauger(s);
    // Fetched again at each refresh, and null while the fan table is not open.
    d.m_pTable = SaugerTabelle();
    d.update();
    // A typed fan has no curve to draw.
    setVisible(s.m_nHerstellerAusListe != 0 && s.m_nTypAusListe != 0 && s.m_nHnr != -1);
}

// --- The page ------------------------------------------------------------------------------

CDlgSauger::CDlgSauger(QWidget* parent, CSauger& sauger)
    : CDLGKtrAlternate(kTemplate, parent, &sauger, 1), m_Sauger(sauger) {
    // The page keeps a reference to the fan, not a copy, so the fan has to outlive the page and
    // changes reach it at once.
    m_nHelpContext = 216;
    m_strTitle = LoadString(kTextRauchsauger);
    setWindowTitle(QString::fromStdString(m_strTitle));
    for (int id : {1310, 1311, 1312, 1313}) MarkControl(id);
    BuildGroups(*this, Vorlage());
    for (auto* e : findChildren<CParsedEdit*>()) e->setMaximumWidth(90);
    for (auto* l : findChildren<QLabel*>()) l->setWordWrap(false);
    for (int id : {1215, 1216})
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id))) c->setMinimumWidth(220);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) grid->setColumnStretch(1, 1);

    if (auto* c = Hersteller()) connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnHersteller(); });
    if (auto* c = Typ()) connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnTyp(); });
    for (int id : {1001, 1002})
        OnButton(*this, id, [this] { OnDrossel(); });
    OnButton(*this, 1553, [this] { OnZuege(); });
    OnButton(*this, 1627, [this] { OnDeaktivieren(); });
}

CDlgSauger::~CDlgSauger() = default;

std::unique_ptr<CKtrDialog> CDlgSauger::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SaugerSeite>();
    // Without a fan to work on there is no page, and the caller gets null.
    if (!s || !s->sauger) return nullptr;
    auto page = std::make_unique<CDlgSauger>(parent, *s->sauger);
    // Has to be set before the page initialises itself, because OnInitDialog hides the check box
    // 1553 by it and OnHersteller uses it to choose the kinds of fan.
    page->m_nHosenstueck = s->hosenstueck ? 1 : 0;
    // A window of its own over the view, not a child of a page frame.
    page->setParent(parent, Qt::Dialog);
    page->m_nTemplateId = kTemplate;
    return page;
}

CMyComboBox* CDlgSauger::Hersteller() const {
    return qobject_cast<CMyComboBox*>(FindControl(const_cast<CDlgSauger*>(this), 1215));
}
CMyComboBox* CDlgSauger::Typ() const {
    return qobject_cast<CMyComboBox*>(FindControl(const_cast<CDlgSauger*>(this), 1216));
}
QLabel* CDlgSauger::Label(int id) const {
    return qobject_cast<QLabel*>(FindControl(const_cast<CDlgSauger*>(this), id));
}

void CDlgSauger::OnInitDialog() {
    const auto* aufbau = CKestrelApp::QueryActiveDocumentPtr<CAufBauE>(DocKey::kStructure);
    m_bExchangeLock = true;
    CDLGKtrAlternate::OnInitDialog();
    // Set again after the base call, so that the lock holds for the rest of the set-up whatever
    // the base did with it.
    m_bExchangeLock = true;
    CSauger& s = m_Sauger;
    CBindung& b = Bindung();
    for (CWDouble* item : {&s.m_dPD, &s.m_dT, &s.m_dV, &s.m_dPF}) b.Edit(*item);
    b.ComboText(s.m_Hersteller, {.mode = 2, .listShown = s.m_nHerstellerAusListe != 0, .partnerHint = 10530,
                                 .partnerCaps = 24, .editablePartner = true, .selectionHeight = 24});
    b.ComboText(s.m_Typ, {.mode = 2, .listShown = s.m_nTypAusListe != 0, .partnerHint = 10532, .partnerCaps = 24,
                          .editablePartner = true, .selectionHeight = 24});
    b.RadioGroup(s.m_Drossel, {1001, 1002});
    b.CheckBox(s.m_nZuegeZusammen, 1553);
    b.Text(m_strEmpfehlung, 1541);

    // The operating point comes before OnHersteller, which picks the fans by m_dV and m_dPF;
    // OnDrossel and OnZuege keep the same order.
    s.CalcBetriebspunkt();
    FillHersteller();
    OnHersteller();
    // Where a damper does not apply, its three controls are disabled. Otherwise OnDrossel decides
    // about the edit 1003 and runs the chain from OnHersteller once more.
    if (s.m_Drossel.GetValue() == CSauger::kDrosselEntfaellt) {
        for (int id : {1001, 1002, 1003})
            if (QWidget* w = FindControl(this, id)) w->setEnabled(false);
    } else {
        OnDrossel();
    }
    if (m_nHosenstueck == 0)
        if (QWidget* w = FindControl(this, 1553)) w->hide();

    // The tab is created only now, so during the calls above m_pDetail was null and
    // DetailAktualisieren did nothing. The copy taken here already holds the curve that OnTyp
    // read.
    if (auto* tabs = qobject_cast<QTabWidget*>(FindControl(this, 1603))) {
        m_pDetail = new CDlgSaugerDetail(tabs);
        m_pDetail->SetSauger(s);
        tabs->addTab(m_pDetail, QString::fromStdString(LoadString(kTextDetails)));
        tabs->setCurrentIndex(0);
        m_pDetail->Refresh();
    }
    // A flue-gas/exhaust-air system of multiple occupancy cannot do without its fan.
    if (CKestrelApp::QueryActiveDocument(DocKey::kOccupancyMode) != 0 && aufbau &&
        aufbau->m_AbgasAbluft.GetValue() != 0)
        for (int id : {1627, 1313})
            if (QWidget* w = FindControl(this, id)) w->hide();

    // Opening the page clears the mark of a fan switched off earlier; only OnDeaktivieren sets it
    // again.
    s.m_nAus = 0;
    // From here on OnTyp may show its message about a fan that does not suffice.
    m_bExchangeLock = false;
    ExchangeItems(false);
    Faerben();
}

void CDlgSauger::FillHersteller() {
    CMyComboBox* combo = Hersteller();
    if (!combo) return;
    combo->ResetContent();
    CSauger& s = m_Sauger;
    if (CHerstellTable* t = HerstellTabelle()) {
        // The walk follows the order of m_pTagKeyV, which is also the order of the combo. The
        // primary tag is selected again afterwards, so that the table is not left in the order of
        // this walk.
        t->SelectTag(t->m_pTagKeyV);
        for (dbase::DbStatus st = t->Top(); st == dbase::DbStatus::Ok && !t->Eof(); st = t->Skip())
            if (t->VONWAS.AsInt() == kHerstellerArtSauger)
                combo->addItem(QString::fromStdString(FieldText(t->HERSTELLER)), t->HNR.AsInt());
        t->SelectTag(t->m_pTagPrimary);
    }
    // The manufacturer that OnHersteller last wrote to the profile is preselected, or the first
    // row when that name is not in the list. Name and number are set in the fan together, since
    // the number selects the types.
    if (combo->count() > 0) {
        const QString gespeichert = QString::fromStdString(CKestrelApp::GetProfileString("Sauger", "Hersteller", ""));
        const int row = combo->findText(gespeichert, Qt::MatchExactly);
        combo->SetCurSel(row >= 0 ? row : 0);
        s.m_Hersteller.SetValue(combo->currentText().toStdString());
        s.m_nHnr = combo->currentData().toInt();
        return;
    }
    // No fan manufacturer known: both are typed in, the type only after the manufacturer.
    s.m_nHerstellerAusListe = 0;
    s.m_nTypAusListe = 0;
    combo->ShowEdit(false);
    if (CMyComboBox* typ = Typ()) typ->ShowEdit(true);
}

void CDlgSauger::OnHersteller() {
    ExchangeItems(true);
    CSauger& s = m_Sauger;
    CMyComboBox* combo = Hersteller();
    const int row = combo ? combo->currentIndex() : -1;
    s.m_nHnr = row >= 0 ? combo->itemData(row).toInt() : -1;
    CSaugerTable* t = SaugerTabelle();
    // A typed type has no list to fill. The number -1 also makes the tab "Details" hide itself, as
    // there is no curve to draw.
    if (s.m_nHnr == 0 || s.m_nTypAusListe == 0 || !t) {
        s.m_nHnr = -1;
        return;
    }
    // A bit mask of the kinds of fan on offer. For separate passes the whole mask is replaced, not
    // extended: 3 becomes 8, while 2, which lacks the lowest bit, stays 2.
    int maske = s.m_nSaugerArt;
    // Passes kept apart behind a trouser piece: the fans for two flues.
    if (m_nHosenstueck == 1 && s.m_nZuegeZusammen == 0 && (maske & 1) != 0) maske = 8;
    CListModel list;
    std::string auswahl = s.m_Typ.GetValue();
    t->FillSaugerList(list, s.m_dV.GetValue(), s.m_dPF.GetValue(), m_strEmpfehlung, s.m_nHnr, auswahl, maske,
                      s.m_dRho.GetValue());
    if (CMyComboBox* typ = Typ()) {
        typ->ResetContent();
        InsCombo(typ, list);
    }
    if (QLabel* l = Label(1541)) l->setText(QString::fromStdString(m_strEmpfehlung));
    // FillHersteller reads this entry when the page is opened the next time.
    CKestrelApp::WriteProfileString("Sauger", "Hersteller", s.m_Hersteller.GetValue());
    // The controls must show the fan's state before OnTyp runs, because OnTyp begins by storing
    // the controls back into the fan.
    ExchangeItems(false);
    OnTyp();
}

void CDlgSauger::OnTyp() {
    ExchangeItems(true);
    CMyComboBox* typ = Typ();
    const int row = typ ? typ->currentIndex() : -1;
    // With no row chosen the curve and the shown results stay as they are.
    if (row < 0) return;
    CSauger& s = m_Sauger;
    CSaugerTable* t = SaugerTabelle();
    SaugerKennlinie k;
    // The data of the row is the key under which the table finds the curve. When nothing is read,
    // the coefficients already in the fan remain in use.
    if (t && t->ReadKennlinie(static_cast<std::uint32_t>(typ->itemData(row).toLongLong()), k)) {
        s.m_dA.SetValue(k.a);
        s.m_dB.SetValue(k.b);
        s.m_dC.SetValue(k.c);
        s.m_dD.SetValue(k.d);
        s.m_dVolMin.SetValue(k.volMin);
        s.m_dVolMax.SetValue(k.volMax);
        s.m_strBild = k.bmp;
        s.m_dOmega.SetValue(k.omega);
    }
    const double v = s.m_dV.GetValue();
    // A polynomial of the third degree in the volume flow, evaluated from the highest coefficient
    // down. Its pressure holds for a density of 1.2 and is scaled to that of the flue gas.
    // Example: a = 0, b = -0.001, c = 0, d = 100 and v = 200 give 60; with a density of 0.9 that
    // is 60 * 0.9 / 1.2 = 45 Pa.
    const double kurve = ((s.m_dA.GetValue() * v + s.m_dB.GetValue()) * v + s.m_dC.GetValue()) * v + s.m_dD.GetValue();
    const double p = RoundTo(kurve * s.m_dRho.GetValue() / 1.2, 10.0);
    s.m_dFoerderdruck.SetValue(p);
    // While the page is set up the user has chosen nothing yet.
    if ((p < s.m_dPF.GetValue() || v > s.m_dVolMax.GetValue()) && !m_bExchangeLock)
        MessageBox(kTextNichtEinsetzbar, MsgButtons::Ok);
    if (QLabel* l = Label(1543)) l->setText(QString::fromStdString(ZahlText(s.m_dVolMax.GetValue()) + " m³/h"));
    if (QLabel* l = Label(1544)) l->setText(QString::fromStdString(ZahlText(p) + " Pa"));
    ExchangeItems(false);
    Faerben();
    DetailAktualisieren();
}

void CDlgSauger::OnDrossel() {
    // Stored first, so that m_Drossel holds the button just clicked. The draught loss can be
    // entered only with a damper fitted.
    ExchangeItems(true);
    if (QWidget* w = FindControl(this, 1003)) w->setEnabled(m_Sauger.m_Drossel.GetValue() == CSauger::kDrosselJa);
    m_Sauger.CalcBetriebspunkt();
    OnHersteller();
    ExchangeItems(false);
}

void CDlgSauger::OnZuege() {
    ExchangeItems(true);
    CSauger& s = m_Sauger;
    // The check box has already changed when this runs. Combining two passes doubles mass flow and
    // area, separating them halves both, so 0.02 becomes 0.04 and then 0.02 again. This works only
    // with exactly one call per change of the box; a second call in the same state would scale
    // again.
    const double f = s.m_nZuegeZusammen != 0 ? 2.0 : 0.5;
    s.m_dMassenstrom *= f;
    s.m_dFlaeche *= f;
    s.CalcBetriebspunkt();
    OnHersteller();
    ExchangeItems(false);
}

std::intptr_t CDlgSauger::OnItemEdited(int controlId, CWerte* item) {
    // The base deals with the edit first. Then the types are listed anew, because the choice
    // depends on the flow and the draught that may just have changed.
    const std::intptr_t answer = CDLGKtrAlternate::OnItemEdited(controlId, item);
    OnHersteller();
    return answer;
}

std::intptr_t CDlgSauger::OnFreeInput(int controlId, CWerte* item) {
    CMyComboBox* hersteller = Hersteller();
    CMyComboBox* typ = Typ();
    // The request can come from the combo or from the edit that takes its place for typed text, so
    // item and control number of both are compared.
    const auto gehoert = [&](CMyComboBox* c, int id, const CWerte& wert) {
        return item == &wert || controlId == id ||
               (c && (item == &c->m_PartnerValue || (c->PartnerId() != 0 && controlId == c->PartnerId())));
    };
    CSauger& s = m_Sauger;
    const bool anHersteller = gehoert(hersteller, 1215, s.m_Hersteller);
    const bool anTyp = !anHersteller && gehoert(typ, 1216, s.m_Typ);
    // Zero leaves the key to others; 1 at the end reports it as handled.
    if (!anHersteller && !anTyp) return 0;
    ExchangeItems(true);
    // A type from the list requires a manufacturer from the list. With both from the list,
    // switching the manufacturer therefore makes both typed, and with both typed, switching the
    // type brings both lists back. Switching only the manufacturer back to its list leaves the
    // type typed.
    if (anHersteller) {
        const bool warAusListe = s.m_nHerstellerAusListe != 0;
        s.m_nHerstellerAusListe = warAusListe ? 0 : 1;
        if (warAusListe) {
            // A manufacturer typed in has no types in the table either.
            if (hersteller) hersteller->ShowEdit(false);
            s.m_nTypAusListe = 0;
            if (typ) typ->ShowEdit(false);
            s.m_nHnr = -1;
        } else if (hersteller) {
            hersteller->ShowCombo(false);
        }
        ExchangeItems(false);
    } else {
        const bool warAusListe = s.m_nTypAusListe != 0;
        s.m_nTypAusListe = warAusListe ? 0 : 1;
        if (warAusListe) {
            if (typ) typ->ShowEdit(false);
        } else {
            // A type of the list belongs to a manufacturer of the list.
            if (typ) typ->ShowCombo(false);
            s.m_nHerstellerAusListe = 1;
            if (hersteller) hersteller->ShowCombo(false);
            // Called after both flags are set, because OnHersteller returns early while the type
            // counts as typed. It also fetches the manufacturer's number again, which was -1 until
            // now.
            OnHersteller();
        }
        ExchangeItems(false);
    }
    DetailAktualisieren();
    return 1;
}

void CDlgSauger::OnDeaktivieren() {
    // Set before EndWithResult, which otherwise would keep the page open on faulty inputs.
    m_Sauger.m_nAus = 1;
    EndWithResult();
}

void CDlgSauger::EndWithResult() {
    ExchangeItems(true);
    const int status = CheckItems();
    // The fan keeps the status even when the page stays open because of errors.
    m_Sauger.SetStatus(status);
    // Switched off, the fan's inputs no longer matter.
    if (status == 2 && m_Sauger.m_nAus == 0) {
        CheckAndShowErrors();
        return;
    }
    // With someone to notify, closing is announced from the event loop, after the running handler
    // has returned. The result code is copied now, and the QPointer covers a page that is gone by
    // then.
    if (m_pNotify) {
        QPointer<CDlgSauger> self(this);
        const int code = m_nResultCode;
        QTimer::singleShot(0, this, [self, code] {
            if (self) emit self->closeRequested(code, kTemplate);
        });
        return;
    }
    done(1);
}

void CDlgSauger::DetailAktualisieren() {
    if (!m_pDetail) return;
    m_pDetail->SetSauger(m_Sauger);
    m_pDetail->Refresh();
}

void CDlgSauger::Faerben() {
    const CSauger& s = m_Sauger;
    // Equality counts as sufficient, as in the message of OnTyp: 45 Pa delivered for 45 Pa
    // required is green.
    Faerbe(Label(1544), !(s.m_dPF.GetValue() > s.m_dFoerderdruck.GetValue()));
    Faerbe(Label(1543), !(s.m_dV.GetValue() > s.m_dVolMax.GetValue()));
}

void CDlgSauger::RefreshColours() {
    CDLGKtrAlternate::RefreshColours();
    // Comes after the base, so that red and green are applied last.
    Faerben();
}

}  // namespace kestrel::ui
