/*
 * Edits a CMuendung: outlet and inlet design, position at the building, obstacles and the
 * resulting wind pressure. OnInitDialog binds the values, fills the two design lists from the ZETA
 * entries of the database, loads the page and runs the choice handlers once. A handler stores the
 * controls, changes or recalculates the object, and loads the result back. Design entries are
 * texts separated by semicolons, which Tokens splits and Zahl reads by position. m_dEintrittFest
 * carries the inlet coefficient fixed by the outlet design from OnGestaltung to ApplyEnabling,
 * with -1 for none.
 */
#include "dialogs/kopf/DlgMuendung.h"

#include "app/aufbau/AufBauE.h"
#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/Muendung.h"
#include "components/flue/rohr/Rohr.h"
#include "components/flue/skopf/SKopf.h"
#include "dialogs/base/MasterLogik.h"
#include "dialogs/kopf/DlgInfoMuendung.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "foundation/util/Numeric.h"
#include "dialogs/rohr/SchichtSeite.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/SmallControls.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdlib>

// Stands at global scope because Q_INIT_RESOURCE cannot be used inside a namespace.
static void InitMuendungBilder() { Q_INIT_RESOURCE(kopf); }

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr int kAuslass = 0x20;   // outlet designs of the catalogue
constexpr int kEinlass = 0x100;  // inlet designs

struct Gruppe {
    int id;
    const char* text;
    std::vector<ControlSpec> controls;
    int column;
};

// The rows and columns count within each group, and the last number picks the left (0) or right
// (1) column. Row 2 of group 1454 is left free for the pictures that the constructor adds.
std::vector<Gruppe> Vorlage() {
    return {
        {1312, "Mündung",
         {{-1, K::Label, "&Gestaltung", 0, 0, 1, 3},
          {1654, K::CustCombo, "", 1, 0, 1, 3},
          {1661, K::Label, "z", 2, 0},
          {-1, K::Label, "-Austritt", 2, 1},
          {1225, K::Edit, "", 2, 2}},
         0},
        {1313, "Eintritt Verbrennungsluft",
         {{1667, K::CustCombo, "", 0, 0, 1, 3},
          {1662, K::Label, "z", 1, 0},
          {1663, K::Label, "-Eintritt", 1, 1},
          {1226, K::Edit, "", 1, 2},
          {1722, K::Check, "Eintritt vergittert", 2, 0, 1, 3}},
         0},
        {1310, "Lage am Gebäude",
         {{-1, K::Label, "Abstand First - &vertikal (+/-h)", 0, 0},
          {1219, K::Edit, "", 0, 1},
          {-1, K::Label, "m", 0, 2},
          {-1, K::Label, "&Abstand Dachhaut - horizontal (a)", 1, 0},
          {1218, K::Edit, "", 1, 1},
          {-1, K::Label, "m", 1, 2},
          {-1, K::Label, "&Dachneigung", 2, 0},
          {1220, K::Edit, "", 2, 1},
          {1652, K::Label, "(a)", 2, 2},
          // The two lists under their labels, so that their texts are read whole.
          {-1, K::Label, "&Lage Verbrennungsluftzufuhr", 3, 0, 1, 3},
          {1657, K::Combo, "", 4, 0, 1, 3},
          {-1, K::Label, "&Region", 5, 0, 1, 3},
          {1658, K::Combo, "", 6, 0, 1, 3}},
         0},
        {1311, "Umgebung",
         {{-1, K::Label, "Hindernisse", 0, 0},
          {1659, K::Combo, "", 0, 1, 1, 2},
          {-1, K::Label, "A&bstand (L)", 1, 0},
          {1221, K::Edit, "", 1, 1},
          {-1, K::Label, "m", 1, 2},
          {-1, K::Label, "Länge s1", 2, 0},
          {1227, K::Edit, "", 2, 1},
          {-1, K::Label, "m", 2, 2},
          {-1, K::Label, "Länge s2", 3, 0},
          {1228, K::Edit, "", 3, 1},
          {-1, K::Label, "m", 3, 2},
          {-1, K::Label, "Länge h", 4, 0},
          {1229, K::Edit, "", 4, 1},
          {-1, K::Label, "m", 4, 2},
          {-1, K::Label, "Win&kel", 5, 0},
          {1222, K::Edit, "", 5, 1},
          {1651, K::Label, "(a)", 5, 2},
          {-1, K::Label, "&Höhenwinkel", 6, 0},
          {1223, K::Edit, "", 6, 1},
          {1650, K::Label, "(b)", 6, 2}},
         1},
        {1454, "Winddruck",
         {{-1, K::Label, "Winddruck", 0, 0},
          {1224, K::Edit, "", 0, 1},
          {-1, K::Label, "Pa", 0, 2},
          {1645, K::BitmapButton, "WRZINFO_", 0, 3},
          {1600, K::Label, "", 1, 0, 1, 4}},
         1},
    };
}

// A field that is absent and one that is empty both give the fallback, so short catalogue entries
// are allowed.
double Zahl(const std::vector<std::string>& t, std::size_t i, double fallback) {
    return i < t.size() && !t[i].empty() ? StringToDouble(t[i]) : fallback;
}

}  // namespace

// Empty fields are kept, so that positions stay fixed: "A;32;;0.5" gives "A", "32", "" and "0.5".
// A semicolon at the end adds one more empty field, and an empty entry gives a single empty
// string, so the result has at least one element.
std::vector<std::string> Tokens(const std::string& entry) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = entry.find(';', start);
        out.push_back(entry.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

CDlgMuendung::CDlgMuendung(QWidget* parent, CMuendung* muendung, int promptMode)
    : CKtrDialog(488, parent, muendung, promptMode), m_pMuendung(muendung) {
    // The static makes the resource registration run once, with the first page built.
    static const bool geladen = (InitMuendungBilder(), true);
    (void)geladen;
    m_nHelpContext = 259;
    for (int id : {1310, 1311, 1312, 1454}) MarkControl(id);
    // Two columns that stack their groups each on its own, so that the
    // inlet group shown or hidden moves nothing in the other column.
    auto* spalten = new QHBoxLayout(this);
    QVBoxLayout* spalte[2] = {new QVBoxLayout, new QVBoxLayout};
    for (QVBoxLayout* s : spalte) spalten->addLayout(s, 1);
    for (const Gruppe& g : Vorlage()) {
        auto* box = new QGroupBox(QString::fromUtf8(g.text), this);
        SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", g.controls});
        SetLabelBuddies(*box, {0, "", g.controls});
        if (auto* inner = qobject_cast<QGridLayout*>(box->layout())) inner->setColumnStretch(1, 1);
        spalte[g.column]->addWidget(box);
    }
    // The two pictures below the wind pressure, where the column has room.
    auto* wind = qobject_cast<QGroupBox*>(FindControl(this, 1454));
    auto* windGrid = wind ? qobject_cast<QGridLayout*>(wind->layout()) : nullptr;
    auto* bilder = new QHBoxLayout;
    for (const auto& [id, nummer] : {std::pair{1641, 30}, std::pair{1642, 31}}) {
        auto* bild = new CBildFeld(wind ? static_cast<QWidget*>(wind) : this, nummer);
        bild->setFixedSize(120, 90);
        SetControlId(bild, id);
        bilder->addWidget(bild);
    }
    bilder->addStretch();
    // Spans the four columns of the group; without that grid the pictures go straight into the
    // right column.
    if (windGrid)
        windGrid->addLayout(bilder, 2, 0, 1, 4);
    else
        spalte[1]->addLayout(bilder);
    for (QVBoxLayout* s : spalte) s->addStretch(1);
    // The values are short: the labels get the room.
    for (auto* e : findChildren<CParsedEdit*>()) e->setMaximumWidth(80);
    if (auto* hinweis = qobject_cast<QLabel*>(FindControl(this, 1600))) hinweis->setWordWrap(true);
    for (int id : {1654, 1667})
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id))) c->setMinimumWidth(200);

    // Connects to activated, which follows a choice by the user and not an index set in code, so
    // the loads inside the handlers do not call them again.
    const auto wahl = [this](int id, void (CDlgMuendung::*handler)()) {
        if (auto* c = qobject_cast<QComboBox*>(FindControl(this, id)))
            connect(c, qOverload<int>(&QComboBox::activated), this, [this, handler] { (this->*handler)(); });
    };
    wahl(1654, &CDlgMuendung::OnGestaltung);
    wahl(1667, &CDlgMuendung::OnEintritt);
    wahl(1659, &CDlgMuendung::OnHindernisse);
    wahl(1657, &CDlgMuendung::OnLageOderRegion);
    wahl(1658, &CDlgMuendung::OnLageOderRegion);
    if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, 1645)))
        connect(b, &QAbstractButton::clicked, this, [this] { OnInfo(); });
}

CDlgMuendung::~CDlgMuendung() = default;

std::unique_ptr<CKtrDialog> CDlgMuendung::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<MuendungSeite>();
    if (!s || !s->muendung) return nullptr;
    auto page = std::make_unique<CDlgMuendung>(parent, s->muendung);
    // Set before CreateModeless, because OnInitDialog reaches IstLas through ApplyEnabling and
    // that looks at this module first.
    page->m_pVorModul = s->vorModul;
    page->CreateModeless(488, parent, r.title);
    return page;
}

CCustComboBox* CDlgMuendung::Gestaltung() const {
    return qobject_cast<CCustComboBox*>(FindControl(const_cast<CDlgMuendung*>(this), 1654));
}
CCustComboBox* CDlgMuendung::Eintritt() const {
    return qobject_cast<CCustComboBox*>(FindControl(const_cast<CDlgMuendung*>(this), 1667));
}

bool CDlgMuendung::IstLas() const {
    const CAufBauE* aufbau = nullptr;
    // The settings of the preceding pipe take precedence; the structure of the target document
    // stands in when there is no pipe or its settings are of another type. With neither, the
    // answer is false and the inlet group stays hidden.
    if (const auto* rohr = dynamic_cast<const CRohr*>(m_pVorModul))
        aufbau = dynamic_cast<const CAufBauE*>(rohr->GetSettings());
    if (!aufbau)
        if (const CKestrelDoc* doc = CDocumentRegistry::Instance().FindTarget()) aufbau = &doc->m_AufBau;
    return aufbau && aufbau->IsLas();
}

void CDlgMuendung::OnGestaltung() {
    CCustComboBox* combo = Gestaltung();
    if (!combo || combo->currentIndex() < 0) return;
    ExchangeItems(true);
    CMuendung& m = Muendung();
    // Fields used here: 2 the type, 3 a fixed inlet coefficient, 4 the outlet coefficient, 5 the
    // switch that turns the zone rule off. With "X;32;1;;0.6;1" field 3 is empty, so
    // m_dEintrittFest is -1 and the inlet stays as it is; the outlet suggestion becomes 0.6 and
    // ApplyEnabling greys out the wind inputs.
    const std::vector<std::string> t = Tokens(combo->GetLBText(combo->currentIndex()));
    m_nGestaltungsTyp = static_cast<int>(Zahl(t, 2, 0.0));
    m_dEintrittFest = Zahl(t, 3, -1.0);
    if (m_dEintrittFest != -1.0) {
        m.m_dZetaEintrittVorschlag = m_dEintrittFest;
        // The suggestion is renewed in any case, but a coefficient entered by the user is not
        // overwritten. The outlet below follows the same rule.
        if (m.m_dZetaEintritt.GetState() != kStateUser) m.m_dZetaEintritt.SetValue(m_dEintrittFest);
    }
    m.m_dZetaAustrittVorschlag = Zahl(t, 4, 0.0);
    if (m.m_dZetaAustritt.GetState() != kStateUser) m.m_dZetaAustritt.SetValue(m.m_dZetaAustrittVorschlag);
    m.m_bZonenregelAus = static_cast<int>(Zahl(t, 5, 0.0)) != 0 ? 1 : 0;
    m.CalcGeschwindigkeitsdruck();
    ExchangeItems(false);
    ApplyEnabling();
}

void CDlgMuendung::OnEintritt() {
    CCustComboBox* combo = Eintritt();
    // Without a selection nothing happens, so an inlet coefficient fixed by the outlet design
    // survives once ApplyEnabling has cleared this list.
    if (!combo || combo->currentIndex() < 0) return;
    ExchangeItems(true);
    CMuendung& m = Muendung();
    // An inlet entry carries its coefficient in field 4; without one the present value stays.
    const double fest = Zahl(Tokens(combo->GetLBText(combo->currentIndex())), 4, -1.0);
    if (fest != -1.0) {
        m.m_dZetaEintrittVorschlag = fest;
        if (m.m_dZetaEintritt.GetState() != kStateUser) m.m_dZetaEintritt.SetValue(fest);
    }
    ExchangeItems(false);
}

void CDlgMuendung::OnHindernisse() {
    // The store must come first: ApplyEnabling and the calculation read the obstacle choice from
    // the object, not from the list.
    ExchangeItems(true);
    ApplyEnabling();
    Muendung().CalcGeschwindigkeitsdruck();
    ExchangeItems(false);
}

void CDlgMuendung::OnLageOderRegion() {
    // Neither list affects which controls are enabled, so recalculating is enough.
    ExchangeItems(true);
    Muendung().CalcGeschwindigkeitsdruck();
    ExchangeItems(false);
}

void CDlgMuendung::ApplyEnabling() {
    const CMuendung& m = Muendung();
    const bool wind = m.m_bZonenregelAus == 0;
    for (int id : {1218, 1219, 1220, 1657, 1658, 1659})
        if (QWidget* w = FindControl(this, id)) w->setEnabled(wind);
    // The obstacle's measures need both the zone rule and a chosen obstacle; with the rule off
    // they are locked whatever the list says.
    const bool hindernis = wind && m.m_nHindernisse.GetValue() != CMuendung::kKeineHindernisse;
    for (int id : {1221, 1227, 1228, 1229})
        if (QWidget* w = FindControl(this, id)) w->setEnabled(hindernis);
    const bool las = IstLas();
    for (int id : {1313, 1226, 1667, 1662, 1663, 1722})
        if (QWidget* w = FindControl(this, id)) w->setVisible(las);
    if (!las) return;
    if (CCustComboBox* eintritt = Eintritt()) {
        // An outlet design that fixes the inlet coefficient leaves no inlet to choose.
        const bool frei = m_dEintrittFest == -1.0;
        // Comes after the load in OnGestaltung, which could otherwise bring the stored inlet back
        // into the list.
        if (!frei) eintritt->SetCurSel(-1);
        eintritt->setEnabled(frei);
    }
}

void CDlgMuendung::RefreshColours() {
    CKtrDialog::RefreshColours();
    if (auto* hinweis = qobject_cast<QLabel*>(FindControl(this, 1600))) {
        QPalette p = hinweis->palette();
        p.setColor(QPalette::WindowText, QColor(0, 127, 0));
        hinweis->setPalette(p);
    }
}

void CDlgMuendung::OnInfo() {
    // Keeps the default section and key, the same "MUENDUNG"/"InfoMuendung" that OnInitDialog asks
    // before opening the notice by itself.
    DlgInfoMuendung info(this);
    info.exec();
}

void CDlgMuendung::AddTreeEntries(MaskEintrag& item) {
    // The head's entries, as the head fills its item.
    const CKestrelDoc* doc = CDocumentRegistry::Instance().FindTarget();
    const CSKopf* kopf = doc ? doc->GetKopf() : nullptr;
    if (!kopf) return;
    // The head is told whether the item already has children, and may return no entry at all.
    if (const auto e = kopf->GetTreeEntry(!item.kinder.empty()))
        item.kinder.push_back({LoadString(e->textId), e->data, e->image});
}

void CDlgMuendung::showEvent(QShowEvent* event) {
    CKtrDialog::showEvent(event);
    CKtrPageHost* host = Host();
    const auto* oben = dynamic_cast<const CRohr*>(m_pVorModul);
    // Without a host, or with something other than a pipe before the outlet, the tree is left
    // alone.
    if (!host || !oben) return;
    // The head's insulation is a mask only where the chimney stands in the open.
    const bool keinKopf = oben->m_bSonderabschnitt != 0 || oben->m_dAnteilFreien.GetValue() == 0.0;
    // A pipe that is no special section and has a share of 0.5 in the open selects sub-item 0; a
    // share of 0 removes sub-item 1.
    if (keinKopf)
        host->OnDeleteSubItem(1);
    else
        host->OnSelectSubItem(0);
}

void CDlgMuendung::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_bExchangeLock = true;
    CMuendung& m = Muendung();
    if (QWidget* info = FindControl(this, 1645)) {
        // "Info" at 0 hides the button and also keeps the notice from opening. Otherwise the
        // notice opens by itself while "InfoMuendung" is 0, through the event loop, so that its
        // modal loop does not hold up the rest of this method.
        if (CKestrelApp::GetProfileInt("MUENDUNG", "Info", 0) == 0) {
            info->hide();
        } else if (CKestrelApp::GetProfileInt("MUENDUNG", "InfoMuendung", 0) == 0) {
            // The notice opens with the page until its check box was ticked.
            QPointer<CDlgMuendung> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self) self->OnInfo();
            });
        }
    }
    for (const auto& [id, text] : {std::pair{1652, "(a)"}, std::pair{1651, "(a)"}, std::pair{1650, "(b)"},
                                   std::pair{1661, "z"}, std::pair{1662, "z"}})
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, id))) l->setText(SymbolText(text));

    CBindung& b = Bindung();
    b.ComboText(m.m_strGestaltung);
    b.ComboText(m.m_strEintritt);
    for (CWerte* item : std::initializer_list<CWerte*>{&m.m_dZetaAustritt, &m.m_dZetaEintritt, &m.m_dH, &m.m_dA,
                                                       &m.m_dDachneigung, &m.m_dL, &m.m_dS1, &m.m_dS2, &m.m_dHH,
                                                       &m.m_dAlpha, &m.m_dBeta, &m.m_dPL})
        if (CParsedEdit* e = b.Edit(*item); e && (item == &m.m_dAlpha || item == &m.m_dBeta || item == &m.m_dPL))
            e->SetReadOnly(true);
    b.ComboIndex(m.m_nLuftSeite);
    b.ComboIndex(m.m_nRegion);
    b.ComboIndex(m.m_nHindernisse);
    b.CheckBox(m.m_bVergittert, 1722);
    b.Text(m.m_strHinweis, 1600);

    FillComboFromStrings(1657, 10852, 10853);
    FillComboFromStrings(1658, 10854, 10855);
    FillComboFromStrings(1659, 10856, 10857);

    CDatenbank* db = GetDatenbank();
    if (CSonstTable* sonst = db ? db->Sonst() : nullptr; sonst && sonst->IsOpen())
        for (const SonstEintrag& e : sonst->Entries("ZETA")) {
            // The joined text is what the handlers later split, so the whole entry goes into the
            // list. Field 1 holds the flags: 32 has the bit 0x20 and goes to the outlets, 256 has
            // 0x100 and goes to the inlets. An entry with both bits appears only among the
            // outlets, and one with neither is skipped.
            const std::string text = e.bez + e.werte;
            const int flags = static_cast<int>(Zahl(Tokens(text), 1, 0.0));
            if (flags & kAuslass) {
                if (CCustComboBox* c = Gestaltung()) c->AddItem(text);
            } else if (flags & kEinlass) {
                if (CCustComboBox* c = Eintritt()) c->AddItem(text);
            }
        }
    m_bExchangeLock = false;
    // The lists must be full by now, so that the stored designs can be found in them. The two
    // handlers then derive coefficients and the zone rule from the selected entries, the outlet
    // first because it can fix the inlet.
    ExchangeItems(false);
    OnGestaltung();
    OnEintritt();
    // Needed again because OnGestaltung returns before its own call when no outlet design is
    // selected.
    ApplyEnabling();
}

}  // namespace kestrel::ui
