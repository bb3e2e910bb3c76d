/*
 * Edits a copy of a heat exchanger on one page and checks it when the page is applied or ended.
 * OnInitDialog binds the copy's items to the controls, loads them and then runs the change
 * handlers once, so that visibility fits the stored values. Each handler first stores the controls
 * into the items, then changes what is bound or shown, and apart from the position's handler loads
 * the items again. Keep that order, or typed input is lost. The installation position is kept
 * beside the copy and handed out through Result.
 */
#include "dialogs/wtauscher/DlgWTauscher.h"

#include "app/aufbau/AufBauE.h"
#include "components/flue/ModulSeiten.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "dialogs/nebenluft/GeraetLage.h"
#include "dialogs/split/DlgSplittRohr.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QLabel>
#include <QTimer>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// A group entry gives id, title and grid cell, a control entry its id, kind, text and cell within
// the group. The id -1 marks labels that are not looked up later.
std::vector<GroupSpec> Vorlage() {
    return {
        {1310, "Kennwerte", 0, 0, 1, 1,
         {{-1, K::Label, "&Hersteller", 0, 0},
          {1571, K::Edit, "", 0, 1, 1, 3},
          {-1, K::Label, "T&yp", 1, 0},
          {1109, K::Edit, "", 1, 1, 1, 3},
          {-1, K::Label, "&Baujahr", 2, 0},
          {1110, K::Edit, "", 2, 1, 1, 3},
          {-1, K::Label, "Volllast", 3, 1},
          {-1, K::Label, "Teillast", 3, 2},
          {-1, K::Label, "Austritts&temperatur", 4, 0},
          {1572, K::Edit, "", 4, 1},
          {1036, K::Edit, "", 4, 2},
          {1573, K::Label, "°C", 4, 3},
          {-1, K::Label, "&Förderdruck", 5, 0},
          {1038, K::Edit, "", 5, 1},
          {1039, K::Edit, "", 5, 2},
          {1042, K::Label, "Pa", 5, 3},
          {-1, K::Label, "Volumenstrom", 6, 0},
          {1043, K::Edit, "", 6, 1},
          {1044, K::Edit, "", 6, 2},
          {1046, K::Label, "m³/h", 6, 3}}},
        {1311, "Stutzen &Eintritt", 0, 1, 1, 1,
         {{-1, K::Label, "Form", 0, 0},
          {1574, K::Combo, "", 0, 1, 1, 2},
          {1575, K::Label, "&Durchmesser", 1, 0},
          {1047, K::Edit, "", 1, 1},
          {1049, K::Label, "m", 1, 2},
          {1577, K::Label, "lichte Weite &2", 2, 0},
          {1048, K::Edit, "", 2, 1},
          {1050, K::Label, "m", 2, 2}}},
        {1312, "Stutzen &Austritt", 1, 1, 1, 1,
         {{-1, K::Label, "Form", 0, 0},
          {122, K::Combo, "", 0, 1, 1, 2},
          {1576, K::Label, "&Durchmesser", 1, 0},
          {1051, K::Edit, "", 1, 1},
          {1053, K::Label, "m", 1, 2},
          {128, K::Label, "lichte Weite &2", 2, 0},
          {1052, K::Edit, "", 2, 1},
          {1054, K::Label, "m", 2, 2}}},
        {1454, "Über&gang am Abschnittseintritt", 1, 0, 1, 1,
         {{1157, K::CustCombo, "", 0, 0, 1, 3},
          {1578, K::Label, "Wert", 1, 0},
          {1104, K::Edit, "", 1, 1},
          {1579, K::Label, "°", 1, 2}}},
        {1519, "Einbauort", 2, 0, 1, 1, {{1217, K::Combo, "", 0, 0}}},
    };
}

// The control ids of one spigot, so that ShowSpigotFields serves inlet and outlet with the same
// code. The two constants below fill the members by position, so their order counts.
struct Stutzen {
    int form, erstes, zweites, label1, label2, einheit2;
};
constexpr Stutzen kEintritt{1574, 1047, 1048, 1575, 1577, 1050};
constexpr Stutzen kAustritt{122, 1051, 1052, 1576, 128, 1054};

}  // namespace

CDlgWTauscher::CDlgWTauscher(QWidget* parent, CWTauscher* kopie, SplitLage* lage)
    // The master's prompt: range texts and hints go to the main window's status bar.
    : CKtrDialog(428, parent, kopie, 2), m_pKopie(kopie), m_pLage(lage) {
    m_nHelpContext = 202;
    for (int id : {1310, 1311, 1312, 1454, 1519}) MarkControl(id);
    BuildGroups(*this, Vorlage());
    // The narrow limit suits numbers; the next loop lifts it again for maker, type and year and
    // therefore has to come second.
    for (auto* e : findChildren<CParsedEdit*>()) e->setMaximumWidth(90);
    for (int id : {1571, 1109, 1110})
        if (auto* e = qobject_cast<CParsedEdit*>(FindControl(this, id))) e->setMaximumWidth(QWIDGETSIZE_MAX);
    for (int id : {1574, 122})
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id))) {
            // The list position is the stored shape value 0 to 3, so the four texts must be added
            // in this order.
            for (unsigned s = 196; s <= 199; ++s) c->addItem(QString::fromStdString(LoadString(s)));
            const bool eintritt = id == 1574;
            // The activated signal comes from a user's choice only, not from setCurrentIndex,
            // which is why OnInitDialog calls the handlers itself.
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, eintritt] { ShowSpigotFields(eintritt); });
        }
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1157))) {
        c->setMinimumWidth(240);
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnTransitionChanged(); });
    }
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1217)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnPositionChanged(); });
}

CDlgWTauscher::~CDlgWTauscher() = default;

// Gives null when the request carries settings of another kind or no object to edit.
std::unique_ptr<CKtrDialog> CDlgWTauscher::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<GeraeteSeite<CWTauscher>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgWTauscher>(parent, s->objekt, s->lage.get());
    page->m_pGeteilt = s->lage;
    page->CreateModeless(428, parent, r.title);
    return page;
}

// The structure the copy belongs to goes before that of the active document. Callers must be ready
// for null.
const CAufBauE* CDlgWTauscher::Aufbau() const {
    if (const auto* a = dynamic_cast<const CAufBauE*>(Kopie().GetAufBau())) return a;
    return CKestrelApp::QueryActiveDocumentPtr<CAufBauE>(DocKey::kStructure);
}

void CDlgWTauscher::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    CWTauscher& w = Kopie();
    CBindung& b = Bindung();
    for (CWerte* item : std::initializer_list<CWerte*>{&w.m_Hersteller, &w.m_Typ, &w.m_Baujahr, &w.m_dTaVL,
                                                      &w.m_dTaTL, &w.m_dPfVL, &w.m_dPfTL})
        b.Edit(*item);
    b.Text(w.m_dVolVL);
    b.Text(w.m_dVolTL);
    b.ComboIndex(w.m_Eintritt.m_Form);
    b.ComboIndex(w.m_Austritt.m_Form);
    b.ComboIndex(w.m_Zeta.m_InletKind);
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty())
        for (int id : {1574, 122})
            if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id))) {
                // Clearing drops the selection along with the texts; ExchangeItems(false) further
                // down sets the stored shape again.
                c->clear();
                for (unsigned s = 196; s <= 199; ++s) c->addItem(QString::fromStdString(LoadString(s)));
            }
    if (auto* c = qobject_cast<CCustComboBox*>(FindControl(this, 1157))) {
        constexpr std::pair<unsigned, int> rows[] = {{10586, 453}, {10587, 424}, {10588, 425}, {10589, 409}};
        for (auto [text, bild] : rows) c->AddItem(FormatString(text, bild));
    }
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1217))) {
        const CAufBauE* a = Aufbau();
        // The connecting piece is offered unless the structure has -1 in m_AbsVerb. The position
        // therefore travels as item data, not as the row: with only the vertical section listed,
        // row 0 means 2. A stored value that is not listed gives index -1, nothing is selected and
        // m_nPosition stays -1.
        if (!a || a->m_AbsVerb.GetValue() != -1) c->addItem(QString::fromStdString(LoadString(10764)), 1);
        c->addItem(QString::fromStdString(LoadString(10765)), 2);
        m_nPositionIndex = c->findData(a ? a->m_Waermetauscher.GetValue() : 0);
        c->setCurrentIndex(m_nPositionIndex);
        if (m_nPositionIndex >= 0) m_nPosition = c->currentData().toInt();
    }
    ExchangeItems(false);
    if (w.m_nTeillast == 0)
        for (int id : {1036, 1039, 1044})
            if (QWidget* e = FindControl(this, id)) e->setEnabled(false);
    // Angle and coefficient take turns in the one edit 1104 on this page; ApplyPage gives the item
    // its id 1105 back.
    w.m_Zeta.m_InletZeta.SetID(1104);
    // These handlers begin by storing the controls, so they may run only after the load above;
    // before it, empty controls would overwrite the copy.
    OnTransitionChanged();
    ShowSpigotFields(true);
    ShowSpigotFields(false);
    QPointer<CDlgWTauscher> self(this);
    // Waits for the event loop, so the position is handled once the initialisation has returned.
    // Without a selected position the handler does nothing.
    QTimer::singleShot(0, this, [self] {
        if (self) self->OnPositionChanged();
    });
    if (QWidget* hersteller = FindControl(this, 1571)) hersteller->setFocus();
}

void CDlgWTauscher::ShowSpigotFields(bool eintritt) {
    // Stores what was typed while the fields are still bound for the previous shape.
    ExchangeItems(true);
    CAnschluss& a = eintritt ? Kopie().m_Eintritt : Kopie().m_Austritt;
    const Stutzen& s = eintritt ? kEintritt : kAustritt;
    const int form = a.m_Form.GetValue();
    // A shape outside 0 to 3, such as -1 for no selection, leaves the fields as they are.
    if (form >= 0 && form <= 3) {
        // Shape 0 takes text 8, shape 1 text 9, shapes 2 and 3 text 10. Only the last two have a
        // second width, so for shape 1 the second field, its label and its unit are hidden.
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, s.label1)))
            l->setText(QString::fromStdString(LoadString(form == 0 ? 8 : form == 1 ? 9 : 10)));
        const bool zwei = form >= 2;
        for (int id : {s.zweites, s.label2, s.einheit2})
            if (QWidget* w = FindControl(this, id)) w->setVisible(zwei);
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, s.label2))) l->setText(QString::fromStdString(LoadString(11)));
        BindeQuerschnitt(*this, form, a.m_dD, a.m_dW1, a.m_dW2);
    }
    ExchangeItems(false);
}

void CDlgWTauscher::OnTransitionChanged() {
    ExchangeItems(true);
    CZeta& z = Kopie().m_Zeta;
    const int kind = z.m_InletKind.GetValue();
    auto* label = qobject_cast<QLabel*>(FindControl(this, 1578));
    QWidget* einheit = FindControl(this, 1579);
    QWidget* edit = FindControl(this, 1104);
    // Both items leave the page before one is added, so that the shared edit serves a single item.
    // They must not go before the store above, or the text just typed would reach neither.
    RemoveItem(&z.m_InletAngle);
    RemoveItem(&z.m_InletZeta);
    const bool wert = kind == 1 || kind == 2;
    for (QWidget* w : {static_cast<QWidget*>(label), edit}) if (w) w->setVisible(wert);
    if (einheit) einheit->setVisible(kind == 1);
    if (kind == 2) {
        if (label) label->setText(QString::fromStdString(LoadString(10171)));
        AddItem(&z.m_InletZeta);
        CParsedEdit::SubclassItem(z.m_InletZeta, this);
        // Marks the coefficient as the user's own. While m_bExchangeLock is set, value and state
        // stay as stored, here and in the other branch.
        if (!m_bExchangeLock) z.m_InletZeta.SetState(kStateUser);
    } else {
        if (kind == 1) {
            if (label) label->setText(QString::fromStdString(LoadString(10170)));
            AddItem(&z.m_InletAngle);
            CParsedEdit::SubclassItem(z.m_InletAngle, this);
        }
        if (!m_bExchangeLock) {
            // A coefficient typed earlier must not outlive the change to a transition without
            // manual input.
            z.m_InletZeta.SetValue(0.0);
            z.m_InletZeta.SetState(kStateResult);
        }
    }
    ExchangeItems(false);
}

void CDlgWTauscher::OnPositionChanged() {
    ExchangeItems(true);
    auto* c = qobject_cast<QComboBox*>(FindControl(this, 1217));
    if (!c || c->currentIndex() < 0) return;
    m_nPositionIndex = c->currentIndex();
    m_nPosition = c->currentData().toInt();
    m_bGewaehlt = WaehleGeraetLage(*this, m_pLage, true, DocKey::kSectionBeforeWTauscher,
                                   DocKey::kSectionAfterWTauscher, m_nPosition);
}

void CDlgWTauscher::AddTreeEntries(MaskEintrag& item) { AddLageEntry(item); }

std::intptr_t CDlgWTauscher::Result(std::string_view name, std::intptr_t fallback) const {
    // The fallback also answers while no position is selected, as m_nPosition is then -1.
    if (name == "Position") return m_nPosition >= 0 ? m_nPosition : fallback;
    return fallback;
}

void CDlgWTauscher::ApplyPage() {
    // The field's own id again: the zeta item leaves the page as it came.
    Kopie().m_Zeta.m_InletZeta.SetID(1105);
    Pruefe();
}

int CDlgWTauscher::Pruefe() {
    ExchangeItems(true);
    CWTauscher& w = Kopie();
    int status = CheckItems();
    // The transition carries a status of its own, so a page whose fields all pass can still end as
    // erroneous.
    if (status == 1 && w.m_Zeta.GetStatus() == kStatusFaulty) status = 2;
    w.SetStatus(status);
    if (status == 1) {
        // A square's side is the clear width the page shows: the diameter
        // item takes it as the hydraulic diameter.
        w.m_Eintritt.Berechne(false);
        w.m_Austritt.Berechne(false);
    }
    return status;
}

void CDlgWTauscher::EndWithResult() {
    Pruefe();
    // Without someone to notify, the check is all that happens. The close request is deferred so
    // that the page is not closed inside its own call, and the code is copied because the member
    // may have changed by then.
    if (m_pNotify) {
        QPointer<CDlgWTauscher> self(this);
        const int code = m_nResultCode;
        QTimer::singleShot(0, this, [self, code] {
            if (self) emit self->closeRequested(code, 428);
        });
    }
}

}  // namespace kestrel::ui
