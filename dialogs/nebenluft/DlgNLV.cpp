/*
 * Edits a CNebenLuft copy through bound controls and keeps the dependent ones in step. A
 * manufacturer decides whether the type is typed or listed, a type sets the permitted group range,
 * and a group decides whether the two factors can be entered and redraws the characteristic. The
 * position prepares the split of the pipe through WaehleGeraetLage. Handlers store the controls
 * first and load them again after changing the copy, so text typed elsewhere on the page survives.
 * OnInitDialog binds and fills first and then runs the handlers itself.
 */
#include "dialogs/nebenluft/DlgNLV.h"

#include "app/aufbau/AufBauE.h"
#include "components/flue/ModulSeiten.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "dialogs/nebenluft/GeraetLage.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "foundation/tables/ProductTables.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/diagram/Diagramme.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTimer>

namespace kestrel::ui {

namespace {

using K = CtlKind;
constexpr int kArtNLV = 3;  // the secondary-air devices among the flaps and devices

const DialogTemplate& Vorlage() {
    static const DialogTemplate t{
        157,
        "",
        {{-1, K::Label, "&Hersteller", 0, 0},
         {1215, K::Combo, "", 0, 1, 1, 2},
         {-1, K::Label, "&Typ", 1, 0},
         {1216, K::Combo, "", 1, 1, 1, 2},
         {1291, K::Label, "", 2, 0, 1, 3},
         {-1, K::Label, "&Gruppe", 3, 0},
         {1100, K::Combo, "", 3, 1},
         {1290, K::Label, "", 4, 0, 1, 3},
         {-1, K::Label, "min. &Einstelldruck", 5, 0},
         {1101, K::Edit, "", 5, 1},
         {1106, K::Label, "Pa", 5, 2},
         {-1, K::Label, "Faktor - a&1", 6, 0},
         {1102, K::Edit, "", 6, 1},
         {-1, K::Label, "Pa*(s/kg)", 6, 2},
         {-1, K::Label, "- a&2", 7, 0},
         {1103, K::Edit, "", 7, 1},
         {-1, K::Label, "Pa*(s/kg)²", 7, 2},
         {-1, K::Label, "Eintritts&temperatur Nebenluft", 8, 0},
         {1104, K::Edit, "", 8, 1},
         {1107, K::Label, "°C", 8, 2},
         {-1, K::Label, "relative &Feuchte Nebenluft", 9, 0},
         {1105, K::Edit, "", 9, 1},
         {-1, K::Label, "%", 9, 2},
         {1519, K::Group, "Einbauort", 10, 0, 1, 3},
         {1217, K::Combo, "", 10, 0, 1, 3}}};
    return t;
}

// Null when there is no database, no table or the table is not open. The page still works then:
// the manufacturer list holds the single row of string 10689, and the type list and the group
// range are not read from the table.
CZetaZubTable* Tabelle() {
    CDatenbank* db = GetDatenbank();
    CZetaZubTable* t = db ? db->ZetaZub() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

}  // namespace

CDlgNLV::CDlgNLV(QWidget* parent, CNebenLuft* kopie, SplitLage* lage)
    : CKtrDialog(157, parent, kopie, 0), m_pKopie(kopie), m_pLage(lage) {
    m_nHelpContext = 188;
    for (int id : {1469, 1470, 1519}) MarkControl(id);
    auto* grid = new QGridLayout(this);
    auto* felder = new QWidget(this);
    BuildFromTemplate(*felder, Vorlage());
    FillGroupBox(*felder, Vorlage(), 1519);
    SetLabelBuddies(*felder, Vorlage());
    grid->addWidget(felder, 0, 0);
    m_pDiagramm = new CWndDiagKennlinie_NLV(this);
    SetControlId(m_pDiagramm, 1544);
    m_pDiagramm->setMinimumSize(300, 240);
    grid->addWidget(m_pDiagramm, 0, 1);
    grid->setColumnStretch(1, 1);
    for (auto* e : findChildren<CParsedEdit*>()) e->setMaximumWidth(90);
    // The row index is what m_Gruppe stores: rows 0 to 5 stand for the groups 1 to 6, row 6 for
    // factors entered by hand. OnGruppe and PruefeGruppe rely on this order.
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1100)))
        for (const char* row : {"1", "2", "3", "4", "5", "6", "Eingabe"}) c->addItem(QString::fromUtf8(row));
    // QComboBox::activated comes from the user's choice, not from setCurrentIndex or addItem.
    // Filling the lists therefore starts no handler, and OnInitDialog has to call them itself.
    const auto wahl = [this](int id, void (CDlgNLV::*handler)()) {
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id)))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, handler] { (this->*handler)(); });
    };
    wahl(1215, &CDlgNLV::OnHersteller);
    wahl(1216, &CDlgNLV::OnTyp);
    wahl(1100, &CDlgNLV::OnGruppe);
    wahl(1217, &CDlgNLV::OnPosition);
}

CDlgNLV::~CDlgNLV() = default;

// Answers null without settings or without an object. The constructor takes the split as a raw
// pointer, so the shared pointer is stored in the page right after it; without that the split
// could go away with the request.
std::unique_ptr<CKtrDialog> CDlgNLV::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<GeraeteSeite<CNebenLuft>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgNLV>(parent, s->objekt, s->lage.get());
    page->m_pGeteilt = s->lage;
    page->CreateModeless(157, parent, r.title);
    return page;
}

// The structure set as the copy's settings goes before the one of the active document. The result
// can be null, and callers then use position 0 or no position.
const CAufBauE* CDlgNLV::Aufbau() const {
    if (const auto* a = dynamic_cast<const CAufBauE*>(Kopie().GetSettings())) return a;
    return CKestrelApp::QueryActiveDocumentPtr<CAufBauE>(DocKey::kStructure);
}

void CDlgNLV::OnInitDialog() {
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    // Set again after the base call so that the lock holds for the binding and filling below,
    // whatever state that call left. OnHersteller already runs under it; the first load without
    // the lock follows once the lists are complete.
    m_bExchangeLock = true;
    CNebenLuft& n = Kopie();
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty())
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1100))) {
            c->clear();
            // Just the last row's text differs. The number and order of the rows stay the same, so
            // a stored group index still selects the same group.
            for (const char* row : {"1", "2", "3", "4", "5", "6", "---"}) c->addItem(QString::fromUtf8(row));
        }
    CBindung& b = Bindung();
    b.ComboText(n.m_Hersteller);
    b.ComboText(n.m_Typ, {.mode = 2, .editablePartner = true});
    b.ComboIndex(n.m_Gruppe);
    for (CWDouble* item : {&n.m_dEinstelldruck, &n.m_dA1, &n.m_dA2, &n.m_dTL, &n.m_dFeuchte}) b.Edit(*item);
    const CAufBauE* aufbau = Aufbau();
    // The class counts from 0 like the group's rows, and -1 means none. A class of 2 is shown as 3
    // and, if no group was stored yet, selects row 2, the group "3". A group already chosen is
    // kept.
    const int klasse = n.CalcGroessenklasse(aufbau ? aufbau->m_NebenluftOrt.GetValue() : 0);
    if (klasse != -1)
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1290)))
            l->setText(QString::fromStdString(FormatString(261, klasse + 1)));
    if (n.m_Gruppe.GetValue() == -1) n.m_Gruppe.SetValue(klasse);
    if (auto* hersteller = qobject_cast<QComboBox*>(FindControl(this, 1215))) {
        hersteller->clear();
        if (CZetaZubTable* t = Tabelle()) {
            CListModel list;
            t->FillTypCombo(list, n.m_Hersteller.GetValue(), kArtNLV);
            InsCombo(hersteller, list);
        } else {
            hersteller->addItem(QString::fromStdString(LoadString(10689)));
        }
        // OnHersteller returns at once when no row is selected, so a row is needed before the call
        // below.
        if (hersteller->currentIndex() < 0) hersteller->setCurrentIndex(0);
    }
    OnHersteller();
    FillPositionen();
    m_bExchangeLock = false;
    ExchangeItems(false);
    OnGruppe();
    QPointer<CDlgNLV> self(this);
    // Runs once control is back in the event loop, after this method has finished, because
    // OnPosition asks the host to add or remove a mask. The QPointer covers a page destroyed
    // before then.
    QTimer::singleShot(0, this, [self] {
        if (self) self->OnPosition();
    });
    CheckAndShowErrors();
}

void CDlgNLV::FillPositionen() {
    auto* combo = qobject_cast<QComboBox*>(FindControl(this, 1217));
    if (!combo) return;
    combo->clear();
    const CAufBauE* a = Aufbau();
    const int verb = a ? a->m_AbsVerb.GetValue() : 0;
    const int schorn = a ? a->m_AbsSchorn.GetValue() : 0;
    const int gespeichert = a ? a->m_NebenluftOrt.GetValue() : -1;
    m_nPositionIndex = -1;
    // Position 2 needs at least two of m_AbsVerb, position 6 at least two of m_AbsSchorn, so row
    // and position can differ and the position travels as item data. With one of both the rows are
    // 0, 1, 3, 4, 5, and a stored 3 selects row 2. A stored position that is left out selects no
    // row and leaves m_nPosition as it was.
    for (int pos = 0; pos <= 6; ++pos) {
        if (pos == 2 && verb < 2) continue;
        if (pos == 6 && schorn < 2) continue;
        combo->addItem(QString::fromStdString(LoadString(10756 + static_cast<unsigned>(pos))), pos);
        if (pos == gespeichert) m_nPositionIndex = combo->count() - 1;
    }
    combo->setCurrentIndex(m_nPositionIndex);
    if (m_nPositionIndex >= 0) m_nPosition = gespeichert;
}

void CDlgNLV::OnHersteller() {
    ExchangeItems(true);
    auto* hersteller = qobject_cast<QComboBox*>(FindControl(this, 1215));
    auto* typ = qobject_cast<CMyComboBox*>(FindControl(this, 1216));
    if (!hersteller || hersteller->currentIndex() < 0) return;
    CNebenLuft& n = Kopie();
    // Row 0 is the device typed in by hand: the type becomes an edit, all six groups are permitted
    // and the range label is empty. Any later row names a manufacturer whose types are listed.
    if (hersteller->currentIndex() == 0) {
        if (typ) typ->ShowEdit(false);
        n.m_nGruppeMin = 1;
        n.m_nGruppeMax = 6;
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1291))) l->clear();
        ExchangeItems(false);
        return;
    }
    if (typ) {
        typ->ShowCombo(false);
        if (CZetaZubTable* t = Tabelle()) {
            CListModel list;
            t->FillBezCombo(list, hersteller->currentText().toStdString(), n.m_Typ.GetValue(), kArtNLV);
            InsCombo(typ, list);
        }
        if (typ->currentIndex() < 0) {
            n.m_nGruppeMin = 1;
            n.m_nGruppeMax = 6;
        }
    }
    ZeigeBereich();
    ExchangeItems(false);
}

void CDlgNLV::OnTyp() {
    ExchangeItems(true);
    CNebenLuft& n = Kopie();
    // The full range is set before the lookup, so it stands when no type is selected or the table
    // is not open, instead of the range of the type chosen before.
    n.m_nGruppeMin = 1;
    n.m_nGruppeMax = 6;
    auto* typ = qobject_cast<QComboBox*>(FindControl(this, 1216));
    if (!typ || typ->currentIndex() < 0) {
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1291))) l->clear();
    } else {
        if (CZetaZubTable* t = Tabelle())
            t->GetOffenZuAsInt(n.m_nGruppeMin, n.m_nGruppeMax, static_cast<std::uint32_t>(typ->currentData().toLongLong()));
        ZeigeBereich();
        PruefeGruppe();
    }
    ExchangeItems(false);
}

void CDlgNLV::ZeigeBereich() {
    auto* l = qobject_cast<QLabel*>(FindControl(this, 1291));
    auto* hersteller = qobject_cast<QComboBox*>(FindControl(this, 1215));
    if (!l) return;
    if (hersteller && hersteller->currentIndex() > 0)
        l->setText(QString::fromStdString(FormatString(10694, Kopie().m_nGruppeMin, Kopie().m_nGruppeMax)));
    else
        l->clear();
}

void CDlgNLV::PruefeGruppe() {
    auto* hersteller = qobject_cast<QComboBox*>(FindControl(this, 1215));
    auto* typ = qobject_cast<CMyComboBox*>(FindControl(this, 1216));
    // The check applies to a type picked from the list; a typed-in device has no range to keep.
    if (!hersteller || hersteller->currentIndex() <= 0 || !typ || !typ->ListShown() || typ->currentIndex() < 0) return;
    const CNebenLuft& n = Kopie();
    const int g = n.m_Gruppe.GetValue();
    // The range counts from 1, the stored index from 0. A range of 2 to 4 permits the indices 1 to
    // 3, so row 4, the group "5", brings the message. The group itself is not changed.
    if (g < n.m_nGruppeMin - 1 || g > n.m_nGruppeMax - 1) MessageBox(10695);
}

void CDlgNLV::OnGruppe() {
    ExchangeItems(true);
    CNebenLuft& n = Kopie();
    // Called between store and load, so that whatever it changes in the copy reaches the controls
    // and the diagram drawn below.
    n.OnValueChanged(n.m_Gruppe);
    const bool eingabe = n.m_Gruppe.GetValue() > 5;
    for (int id : {1102, 1103})
        if (QWidget* w = FindControl(this, id)) w->setEnabled(eingabe);
    ExchangeItems(false);
    Diagramm();
    PruefeGruppe();
}

void CDlgNLV::Diagramm() {
    if (!m_pDiagramm) return;
    m_pDiagramm->SetCoefficients(Kopie().m_dA1.GetValue(), Kopie().m_dA2.GetValue());
    m_pDiagramm->update();
}

std::intptr_t CDlgNLV::OnItemEdited(int controlId, CWerte* item) {
    const std::intptr_t answer = CKtrDialog::OnItemEdited(controlId, item);
    if (item == &Kopie().m_dA1 || item == &Kopie().m_dA2) Diagramm();
    return answer;
}

void CDlgNLV::OnPosition() {
    ExchangeItems(true);
    auto* combo = qobject_cast<QComboBox*>(FindControl(this, 1217));
    if (!combo || combo->currentIndex() < 0) return;
    m_nPositionIndex = combo->currentIndex();
    m_nPosition = combo->currentData().toInt();
    // At these positions the device sits between two sections and splits the pipe. The others pass
    // false, which makes WaehleGeraetLage clear the split and remove the mask "Lage".
    const bool zwischen = m_nPosition == 1 || m_nPosition == 2 || m_nPosition == 5 || m_nPosition == 6;
    m_bGeteilt = WaehleGeraetLage(*this, m_pLage, zwischen, DocKey::kSectionBeforeNebenluft,
                                  DocKey::kSectionAfterNebenluft, m_nPosition);
}

void CDlgNLV::AddTreeEntries(MaskEintrag& item) { AddLageEntry(item); }

std::intptr_t CDlgNLV::Result(std::string_view name, std::intptr_t fallback) const {
    if (name == "Position") return m_nPosition >= 0 ? m_nPosition : fallback;
    return fallback;
}

void CDlgNLV::EndWithResult() {
    ExchangeItems(true);
    // CheckItems has to see the values just stored, and its status must be in the copy before the
    // base class ends the page.
    Kopie().SetStatus(CheckItems());
    CKtrDialog::EndWithResult();
}

}  // namespace kestrel::ui
