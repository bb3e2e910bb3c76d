/*
 * Builds the chimney-head page from control tables, binds it to the CSKopf object and keeps the
 * insulation inputs in step with the chosen kind. A click first stores the controls with
 * ExchangeItems(true), then enables or locks inputs according to the stored values; where a
 * handler changes the object itself, ExchangeItems(false) shows the result. The resistance has two
 * sources, the number typed in 1105 or the layers, and m_bSchichten decides which one applies.
 * Typing a resistance switches the layers off again. The layer rows rely on CSchichtSeite for
 * their binding and catalogue entries.
 */
#include "dialogs/kopf/DlgSKopf.h"

#include "calc/wdw/Wdw.h"
#include "components/flue/skopf/SKopf.h"
#include "foundation/app/PageFactory.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The row count is tied to the control numbers, which are a base plus the row: edits 1088 to 1090
// and 1093 to 1095. A fourth row would produce 1091 and 1096, which already belong to a radio
// button and to an insulation edit.
constexpr int kZeilen = 3;

// The same four ids appear in the RadioGroup call of OnInitDialog and in the click connections of
// the constructor, so a new kind has to be added in all three places.
const std::vector<ControlSpec> kArt = {
    {4711, K::Radio, "keine zusätzliche Wärmedämmung", 0, 0},
    {1091, K::Radio, "zusätzliche Wärmedämmung im Freien (a)", 1, 0},
    {1092, K::Radio, "zusätzliche Wärmedämmung im Freien und Kaltbereich (b)", 2, 0},
    {1097, K::Radio, "Verkleidung im Freien, Verkleidung hinterlüftet, Luftschichtdicke 1 bis 5 cm", 3, 0}};

const std::vector<ControlSpec> kDaemmung = {
    {1664, K::Check, "Wärmedurchlaßwiderstand über &Schichtenabufbau ermitteln", 0, 0, 1, 3},
    {-1, K::Label, "W&ärmedurchlaßwiderstand", 1, 0},
    {1105, K::Edit, "", 1, 1},
    {-1, K::Label, "m²K/W", 1, 2},
    {-1, K::Label, "&Dicke Dämmschicht", 2, 0},
    {1102, K::Edit, "", 2, 1},
    {-1, K::Label, "m", 2, 2},
    {1098, K::Label, "WDW anrechenbar", 3, 0},
    {1096, K::Edit, "", 3, 1}};

// Builds the specs at run time because the layer rows repeat; the heading takes grid row 0 and
// layer r takes grid row 1 + r.
std::vector<ControlSpec> Schichtenaufbau() {
    std::vector<ControlSpec> c = {{-1, K::Label, "Material", 0, 0},
                                  {-1, K::Label, "Dicke", 0, 1},
                                  {1103, K::Label, "m", 0, 2}};
    for (int r = 0; r < kZeilen; ++r) {
        c.push_back({1083 + r, K::Combo, "", 1 + r, 0});
        c.push_back({1088 + r, K::Edit, "", 1 + r, 1});
        c.push_back({1243 + r, K::Label, "l", 1 + r, 2});
        c.push_back({1093 + r, K::Edit, "", 1 + r, 3});
    }
    // The summary rows start at the fixed grid row 4, directly below the three layers in rows 1 to
    // 3, so they must move if kZeilen grows.
    c.push_back({1650, K::Label, "l:", 4, 0});
    c.push_back({-1, K::Label, "Wärmeleitzahl", 4, 1, 1, 3});
    c.push_back({1648, K::Label, "(1/D):", 5, 0});
    c.push_back({-1, K::Label, "Wärmedurchlaßwiderstand", 5, 1, 1, 3});
    c.push_back({1248, K::Label, "Dicke in m", 6, 0});
    c.push_back({1649, K::Label, "λ in W/(m K), 1/Δ in m²K/W", 6, 1, 1, 3});
    return c;
}

}  // namespace

// The base class receives the wall kopf->m_Wdw, so kopf is dereferenced before the body runs and
// must not be null; Make checks this.
CDlgSKopf::CDlgSKopf(QWidget* parent, CSKopf* kopf, int promptMode)
    : CSchichtSeite(156, parent, kopf, promptMode, kopf->m_Wdw, kZeilen, true), m_pKopf(kopf) {
    m_nHelpContext = 184;
    for (int id : {1280, 1281, 1282}) MarkControl(id);
    auto* grid = new QGridLayout(this);
    struct Gruppe {
        int id;
        const char* text;
        std::vector<ControlSpec> controls;
        int row, columnSpan;
    };
    // The kinds and the layers take the page's width, the picture stands beside the insulation.
    const Gruppe gruppen[] = {{1280, "Art Wärmedämmung/Kopfverkleidung", kArt, 0, 2},
                              {1282, "Wärmedämmung", kDaemmung, 1, 1},
                              {1281, "Schichtenaufbau", Schichtenaufbau(), 2, 2}};
    for (const Gruppe& g : gruppen) {
        auto* box = new QGroupBox(QString::fromUtf8(g.text), this);
        SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", g.controls});
        SetLabelBuddies(*box, {0, "", g.controls});
        auto* inner = qobject_cast<QGridLayout*>(box->layout());
        // Close rows, so that the layers keep their height in the master's page frame.
        if (inner) inner->setVerticalSpacing(2);
        if (inner && g.id == 1281) {
            inner->setColumnStretch(0, 4);
            inner->setColumnStretch(1, 1);
            inner->setColumnStretch(3, 1);
            inner->setColumnMinimumWidth(2, 28);
        }
        grid->addWidget(box, g.row, 0, 1, g.columnSpan);
    }
    auto* bild = new CBildFeld(this, 0);
    SetControlId(bild, 1641);
    bild->setFixedSize(125, 110);
    grid->addWidget(bild, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);
    // The creditable resistance stays hidden, yet its edit exists because OnInitDialog binds
    // m_dWdwAnrechenbar and EnableDaemmung addresses it.
    Show(1096, false);
    Show(1098, false);

    // Uses clicked, which Qt does not emit for setChecked, so setting a button or the check box
    // from code does not run these handlers.
    const auto klick = [this](int id, void (CDlgSKopf::*handler)()) {
        if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, id)))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    klick(4711, &CDlgSKopf::OnKeineDaemmung);
    klick(1091, &CDlgSKopf::OnDaemmung);
    klick(1092, &CDlgSKopf::OnDaemmung);
    klick(1097, &CDlgSKopf::OnVerkleidung);
    klick(1664, &CDlgSKopf::OnSchichten);
    for (int r = 0; r < kZeilen; ++r)
        if (CMyComboBox* c = NameCombo(r))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, r] { OnRowSelected(r); });
}

CDlgSKopf::~CDlgSKopf() = default;

// Returns null when the request carries no settings or no object, so no page is built without a
// chimney head behind it.
std::unique_ptr<CKtrDialog> CDlgSKopf::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<SeiteVon<CSKopf>>();
    if (!s || !s->objekt) return nullptr;
    auto page = std::make_unique<CDlgSKopf>(parent, s->objekt);
    page->CreateModeless(156, parent, r.title);
    return page;
}

// Takes the kind from the object and not from the radio buttons, so a handler has to store the
// controls before it gets here. Kinds other than the two insulated ones give picture number 0.
void CDlgSKopf::ZeigeBild() {
    const int art = Kopf().m_nDaemmungsArt.GetValue();
    if (auto* bild = dynamic_cast<CBildFeld*>(FindControl(this, 1641)))
        bild->SetNummer(art == KopfDaemmung::kImFreien ? 70 : art == KopfDaemmung::kFreienKalt ? 71 : 0);
}

// When enabling, the layer rows are left to OnSchichten, because they also depend on check box
// 1664. When disabling, they are locked whatever the check box says.
void CDlgSKopf::EnableDaemmung(bool enable) {
    for (int id : {1105, 1096, 1102, 1664}) Enable(id, enable);
    if (enable) {
        OnSchichten();
    } else {
        for (int r = 0; r < kZeilen; ++r) {
            if (CMyComboBox* c = NameCombo(r)) c->EnableItem(false);
            for (int id : {1088 + r, 1093 + r}) Enable(id, false);
        }
    }
    ZeigeBild();
}

// Locks the inputs but leaves the entered resistance, thickness and layers in the object, unlike
// the cladding kind, which sets its values to zero.
void CDlgSKopf::OnKeineDaemmung() {
    ExchangeItems(true);
    EnableDaemmung(false);
}

void CDlgSKopf::OnDaemmung() {
    ExchangeItems(true);
    EnableDaemmung(true);
}

// The zeros are written after the controls have been stored; in the opposite order the old numbers
// in the edits would be stored over them. The closing exchange then brings the zeros into the
// edits.
void CDlgSKopf::OnVerkleidung() {
    ExchangeItems(true);
    EnableDaemmung(false);
    CSKopf& k = Kopf();
    k.m_dWdw.SetValue(0.0);
    k.m_dDicke.SetValue(0.0);
    k.m_dWdwAnrechenbar.SetValue(0.0);
    k.m_dReserve = 0.0;
    ExchangeItems(false);
}

void CDlgSKopf::OnSchichten() {
    ExchangeItems(true);
    const bool schichten = Kopf().m_bSchichten != 0;
    for (int r = 0; r < kZeilen; ++r) {
        LayoutKatalog(r);
        if (CMyComboBox* c = NameCombo(r)) c->EnableItem(schichten);
        for (int id : {1088 + r, 1093 + r}) Enable(id, schichten);
    }
    // Resistance and thickness become read-only while the layers are in use and can be typed again
    // once the check box is cleared.
    for (int id : {1105, 1102})
        if (auto* e = qobject_cast<CParsedEdit*>(FindControl(this, id))) e->SetReadOnly(schichten);
}

void CDlgSKopf::OnRowSelected(int row) {
    SCHICHT& s = Schicht(row);
    CMyComboBox* combo = NameCombo(row);
    // The layers stay as stored while the page sets itself up.
    if (!combo || !s.m_bNeuBerechnen || m_bInit) return;
    // A negative result means there is no entry to take over, and the layer stays as it is.
    const int at = TakeChosenEntry(row);
    if (at < 0) return;
    // The entry "-" stands for no layer: the name is emptied, thickness, conductivity and
    // resistance become zero as user values, and the two edits of the row are disabled below.
    const bool strich = combo->itemText(at) == QLatin1String("-");
    if (strich) {
        s.m_strName.SetValue({});
        for (CWDouble* v : {&s.m_dDicke, &s.m_dLambda, &s.m_dWdw}) {
            v->SetValue(0.0);
            v->SetState(kStateUser);
        }
    } else {
        // The sign of the item data tells the two sources apart. An entry with -12 loads material
        // 12 and passes on the thickness the layer already has, while 12 goes to LoadFromBauart as
        // a construction number.
        const qlonglong data = combo->itemData(at).toLongLong();
        if (data < 0) {
            Wand().SetLayerMaterial(row, static_cast<int>(-data), s.m_dDicke.GetValue());
        } else {
            // LoadFromBauart needs these three as arguments; their values are not used afterwards.
            double k = 0.0, kAussen = 0.0, kSchacht = 0.0;
            Wand().LoadFromBauart(row, static_cast<long>(data), k, kAussen, kSchacht, 0);
        }
        s.m_bAktiv = 1;
    }
    for (int id : {1088 + row, 1093 + row}) Enable(id, !strich);
    LayoutLambda(row);
    ExchangeItems(false);
    // The edit handler is called as if the thickness had been typed. Its state is kept and put
    // back, so that choosing a material does not alter whether the thickness counts as a user
    // entry.
    const short zustand = s.m_dDicke.GetState();
    OnItemEdited(s.m_dDicke.GetID(), &s.m_dDicke);
    s.m_dDicke.SetState(zustand);
}

// Reacts only when the resistance edit is left. Unless its value is in the user state, the check
// box and the layers stay untouched.
std::intptr_t CDlgSKopf::OnItemLeft(int controlId, QWidget* next) {
    if (controlId != CSKopf::kIdWdw) return 0;
    CSKopf& k = Kopf();
    if (k.m_dWdw.GetState() != kStateUser) return 1;
    // A resistance entered by hand: the layers no longer give it.
    k.m_bSchichten = 0;
    if (auto* box = qobject_cast<QCheckBox*>(FindControl(this, 1664))) box->setChecked(false);
    for (int id : {1105, 1102})
        if (auto* e = qobject_cast<CParsedEdit*>(FindControl(this, id))) e->SetReadOnly(false);
    Enable(1102, true);
    if (next && ControlId(next) == 1)
        if (QWidget* dicke = FindControl(this, CSKopf::kIdDicke)) {
            // The focus is set from a zero timer, that is after the current focus change has been
            // processed. The guarded pointer becomes null if the edit is destroyed in the
            // meantime.
            QPointer<QWidget> ziel(dicke);
            QTimer::singleShot(0, dicke, [ziel] {
                if (ziel) ziel->setFocus(Qt::OtherFocusReason);
            });
        }
    return 1;
}

std::intptr_t CDlgSKopf::OnItemPreset(CWerte*) { return 0; }

void CDlgSKopf::OnInitDialog() {
    CSchichtSeite::OnInitDialog();
    // Both flags cover the whole setup. EnableDaemmung below can reach OnSchichten, which asks for
    // an exchange from controls that do not show the stored values yet, and OnRowSelected returns
    // early while m_bInit is set. The lock is released before the final exchange fills the
    // controls.
    m_bExchangeLock = true;
    m_bInit = true;
    SetzeSymbolTexte();
    CSKopf& k = Kopf();
    CBindung& b = Bindung();
    b.RadioGroup(k.m_nDaemmungsArt, {4711, 1091, 1092, 1097});
    b.CheckBox(k.m_bSchichten, 1664);
    CDatenbank* db = GetDatenbank();
    // Without an open material table the page still works; each row then offers just the entry
    // "-".
    CMaterialTable* material = db && db->Material() && db->Material()->IsOpen() ? db->Material() : nullptr;
    for (int r = 0; r < kZeilen; ++r) {
        if (CMyComboBox* c = NameCombo(r)) {
            CListModel list;
            if (material)
                material->FillCombo(list, 0xFFFF, false, true);
            else
                list.AddString("-");
            for (int i = 0; i < list.GetCount(); ++i)
                c->addItem(QString::fromStdString(list.GetLBText(i)), QVariant::fromValue<qlonglong>(list.GetItemData(i)));
        }
        BindRow(r, true);
    }
    b.Edit(k.m_dWdw);
    b.Edit(k.m_dDicke);
    b.Edit(k.m_dWdwAnrechenbar);
    const int art = k.m_nDaemmungsArt.GetValue();
    EnableDaemmung(art == KopfDaemmung::kImFreien || art == KopfDaemmung::kFreienKalt);
    m_bExchangeLock = false;
    m_bInit = false;
    ExchangeItems(false);
}

}  // namespace kestrel::ui
