/*
 * Edits a combustion-air line by placing its dimensions, roughness, temperature and picture above
 * the resistance rows inherited from CDlgZeta. The base class works on the line's m_Zeta, while
 * the line itself is the owner. OnInitDialog lets the base set up first, then binds the line's
 * items and sets m_bBereit, without which nothing is stored or reloaded here. Hiding the page
 * stores the fields and showing it loads them again, so the line object stays the common state
 * between page changes.
 */
#include "dialogs/luft/DlgVLuftLeitung.h"

#include "components/flue/ModulSeiten.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "dialogs/luft/LuftBild.h"
#include "dialogs/rohr/SchichtSeite.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The line's own part of template 507, above the resistances.
const std::vector<ControlSpec> kLeitung = {{-1, K::Label, "&gestrecke Länge", 0, 0},
                                           {1127, K::Edit, "", 0, 1},
                                           {1262, K::Label, "m", 0, 2},
                                           {-1, K::Label, "&Querschnittsform", 1, 0},
                                           {1249, K::Combo, "", 1, 1},
                                           {1250, K::Label, "&Durchmesser", 2, 0},
                                           {1251, K::Edit, "", 2, 1},
                                           {1252, K::Label, "m", 2, 2},
                                           {1253, K::Label, "lichte Weite &2", 3, 0},
                                           {1254, K::Edit, "", 3, 1},
                                           {1255, K::Label, "m", 3, 2},
                                           {-1, K::Label, "&mittlere Rauhigkeit", 4, 0},
                                           {1256, K::Edit, "", 4, 1},
                                           {1257, K::Label, "m", 4, 2},
                                           {-1, K::Label, "Summe Zeta", 5, 0},
                                           {1260, K::Edit, "", 5, 1}};
const std::vector<ControlSpec> kZuluft = {{-1, K::Label, "Zu&lufttemperatur", 0, 0},
                                          {1258, K::Edit, "", 0, 1},
                                          {1259, K::Label, "°C", 0, 2}};

QGroupBox* Gruppe(QWidget& page, int id, const char* text, const std::vector<ControlSpec>& controls) {
    auto* box = new QGroupBox(QString::fromUtf8(text), &page);
    SetControlId(box, id);
    const DialogTemplate t{0, "", controls};
    BuildFromTemplate(*box, t);
    SetLabelBuddies(*box, t);
    return box;
}

}  // namespace

// leitung must not be null, since its m_Zeta is already needed for the base class.
CDlgVLuftLeitung::CDlgVLuftLeitung(QWidget* parent, CVerbLuft* leitung, int promptMode)
    : CDlgZeta(parent, &leitung->m_Zeta, promptMode, kTemplate), m_pLeitung(leitung) {
    // The line owns its resistances: its check covers both, its proposals are its own.
    m_pOwner = leitung;
    m_nHelpContext = 181;
    MarkControl(1272);
    MarkControl(1273);
    auto* oben = new QWidget(this);
    auto* reihe = new QHBoxLayout(oben);
    reihe->setContentsMargins(0, 0, 0, 0);
    auto* links = new QVBoxLayout;
    links->addWidget(Gruppe(*this, 1272, "Verbrennungsluftleitung", kLeitung));
    links->addWidget(Gruppe(*this, 1273, "Zuluft", kZuluft));
    // Adding the column to the layout of oben also makes oben the parent of both groups, which
    // Gruppe had created as children of the page.
    reihe->addLayout(links, 3);
    LadeLuftBilder();
    m_pBild = new CBildFeld(oben, 0);
    SetControlId(m_pBild, 1641);
    reihe->addWidget(m_pBild, 2);
    // Position 0 puts the line's part above what the base class has already laid out.
    if (auto* column = qobject_cast<QVBoxLayout*>(layout())) column->insertWidget(0, oben);
    if (auto* combo = qobject_cast<QComboBox*>(FindControl(this, CVerbLuft::kIdQForm)))
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { OnShapeChanged(); });
}

std::unique_ptr<CKtrDialog> CDlgVLuftLeitung::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<LuftLeitungSeite>();
    if (!s || !s->leitung) return nullptr;
    // A mode of 0 keeps the line's picture number; another value is written into the line itself
    // and so remains after the page is gone.
    if (s->seitenmodus != 0) s->leitung->m_nBildNummer = s->seitenmodus;
    auto page = std::make_unique<CDlgVLuftLeitung>(parent, s->leitung, 1);
    // Catalogue kind and title id are set before CreateModeless, so they are in place whenever the
    // page's set-up reads them.
    page->m_nKatalogart = s->katalogart;
    page->m_nTitelId = s->titelId;
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

void CDlgVLuftLeitung::OnInitDialog() {
    CDlgZeta::OnInitDialog();
    m_bExchangeLock = true;
    CVerbLuft& l = Leitung();
    CBindung& b = Bindung();
    b.Edit(l.m_Laenge);
    b.ComboIndex(l.m_QForm);
    // The template has one edit for the diameter or the first side. Only m_Durchmesser is bound to
    // start with; m_Weite1 comes in through OnShapeChanged.
    BindeEdit(*this, l.m_Durchmesser, true);
    CParsedEdit::SubclassItem(l.m_Weite2, this);
    b.Edit(l.m_Rauigkeit);
    b.Edit(l.m_Temperatur);
    // The sum is for display and cannot be typed over.
    if (CParsedEdit* summe = b.Edit(l.m_ZetaSumme)) summe->SetReadOnly(true);
    // From the string table whatever the language: "oval" (199) is not offered.
    FillComboFromStrings(CVerbLuft::kIdQForm, 196, 198);
    if (auto* rows = qobject_cast<QGroupBox*>(FindControl(this, 1264))) {
        rows->setTitle(QString::fromUtf8("Wi&derstände"));
        rows->show();
    }
    m_pBild->SetNummer(l.m_nBildNummer);
    // Needs the bindings and the filled shape combo from above, and comes before the final load,
    // which shows the values in the fields arranged for the shape.
    OnShapeChanged();
    m_bExchangeLock = false;
    m_bBereit = true;
    ExchangeItems(false);
}

void CDlgVLuftLeitung::OnShapeChanged() {
    CVerbLuft& l = Leitung();
    // Diameter and first side are two separate items here, so a round line's diameter and a
    // rectangular line's first side are stored apart.
    LegeFormAus(*this, l.m_QForm,
                {.label1 = 1250, .label2 = 1253, .zweite = {1253, 1254, 1255}, .durchmesser = &l.m_Durchmesser,
                 .weite1 = &l.m_Weite1, .weite2 = &l.m_Weite2});
}

// The check runs only if the exchange answers with something other than 0; otherwise the line
// keeps its previous status.
void CDlgVLuftLeitung::EndWithResult() {
    if (!m_bBereit) return;
    if (ExchangeItems(true) != 0) Leitung().SetStatus(CheckItems());
}

void CDlgVLuftLeitung::OnChoiceList(CWerte* item) {
    // Compared by address: the roughness is the one item of this page with a choice list here.
    if (item == &Leitung().m_Rauigkeit) WaehleRauigkeit(*this, Leitung().m_Rauigkeit);
}

void CDlgVLuftLeitung::showEvent(QShowEvent* event) {
    CDlgZeta::showEvent(event);
    // The line may have changed while the page was hidden, so its values are loaded anew. Before
    // OnInitDialog is done there is nothing bound to load.
    if (m_bBereit) ExchangeItems(false);
}

void CDlgVLuftLeitung::hideEvent(QHideEvent* event) {
    // What was typed counts even without leaving the field.
    if (m_bBereit) ExchangeItems(true);
    // Comes after the storing, so the line already holds the typed values when the base class
    // handles the hiding.
    CDlgZeta::hideEvent(event);
}

}  // namespace kestrel::ui
