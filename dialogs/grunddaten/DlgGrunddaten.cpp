/*
 * Shows and edits a CGrunddaten through bound edits, with three sets of seven ambient temperatures
 * sharing one group of edits. OnInitDialog binds set 0, loads the page and hands over to OnSatz,
 * which swaps in the set named by m_nSatz. m_nSatzVorher names the set bound at the moment, so it
 * must change together with the bindings. ExchangeItems(true) stores the edits in the object and
 * ExchangeItems(false) loads them back; the methods that change values store first, so that their
 * final load does not discard what was typed.
 */
#include "dialogs/grunddaten/DlgGrunddaten.h"

#include "app/aufbau/AufBauE.h"
#include "calc/grunddaten/Grunddaten.h"
#include "foundation/app/DocumentQuery.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/orte/DlgOrte.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr int kHilfeGrunddaten = 117;
constexpr std::intptr_t kCloseParam = 153;
constexpr long kKeineHoehe = -99;

// The groups of template 153, each a small template of its own.
const std::vector<GroupSpec> kVorlage153 = {
    {1274, "Standort", 0, 0, 1, 1,
     {{-1, K::Label, "geodätische &Höhe", 0, 0}, {1064, K::Edit, "", 0, 1}, {1065, K::Label, "m", 0, 2}}},
    {1275, "Konstanten", 1, 0, 1, 1,
     {{-1, K::Label, "&Strömungstechnische Sicherheitzszahl", 0, 0}, {1068, K::Edit, "", 0, 1},
      {-1, K::Label, "&Korrekturfaktor für fehlende Beharrung", 1, 0}, {1069, K::Edit, "", 1, 1}}},
    {1276, "Außenluft", 2, 0, 1, 1,
     {{-1, K::Label, "&Außenlufttemperatur", 0, 0}, {1431, K::Label, "", 0, 1}, {1072, K::Edit, "", 0, 2},
      {1073, K::Label, "°C", 0, 3},
      {1088, K::Label, "Außenlufttemperatur &Nebenluft", 1, 0, 1, 2}, {1074, K::Edit, "", 1, 2},
      {1075, K::Label, "°C", 1, 3}}},
    {1277, "Umgebungstemperaturen", 0, 1, 3, 1,
     {{1685, K::Combo, "", 0, 0, 1, 4},
      {1689, K::Label, "- &Mündung", 1, 0}, {1077, K::Edit, "", 1, 1}, {1081, K::Label, "°C", 1, 2},
      {1690, K::Label, "- Mündung (feucht)", 2, 0}, {1092, K::Edit, "", 2, 1}, {1093, K::Label, "°C", 2, 2},
      {1687, K::Label, "- im &Freien (L<=5m)", 3, 0}, {1078, K::Edit, "", 3, 1}, {1082, K::Label, "°C", 3, 2},
      {1686, K::Label, "(Temperatur entsprechend Mündung)", 3, 1, 1, 3},
      {1688, K::Label, "", 4, 0, 1, 4},
      {1691, K::Label, "- im Ka&ltbereich", 5, 0}, {1079, K::Edit, "", 5, 1}, {1083, K::Label, "°C", 5, 2},
      {1692, K::Label, "- im Kaltbereich (L>5 m)", 6, 0}, {1090, K::Edit, "", 6, 1}, {1091, K::Label, "°C", 6, 2},
      {1693, K::Label, "", 6, 0, 1, 4},
      {-1, K::Label, "- im Wa&rmbereich", 7, 0}, {1080, K::Edit, "", 7, 1}, {1084, K::Label, "°C", 7, 2},
      {-1, K::Label, "- im Aufstell&raum", 8, 0}, {1085, K::Edit, "", 8, 1}, {1086, K::Label, "°C", 8, 2}}},
};

// What the label layout of a set shows: a text, or hidden.
struct Beschriftung {
    int id;
    std::array<unsigned, 3> text;  // 0: hidden in that set
};
// The index into text is the set number: 1688 is hidden in set 0 and shows string 10749 in sets 1
// and 2. 1693 shares its grid row with 1692, 1090 and 1091, so it has a text only in set 2, while
// LayoutSatz shows those three only in set 1.
const Beschriftung kBeschriftungen[] = {
    {1687, {10745, 10748, 10748}}, {1688, {0, 10749, 10749}}, {1689, {10746, 10750, 10746}},
    {1690, {10747, 10751, 10747}}, {1691, {10752, 10753, 10753}}, {1693, {0, 0, 10749}},
};

}  // namespace

CDlgGrunddaten::CDlgGrunddaten(QWidget* parent, CGrunddaten* grunddaten, int promptMode)
    : CKtrDialog(kTemplate, parent, grunddaten, promptMode), m_pGrund(grunddaten) {
    m_nHelpContext = kHilfeGrunddaten;
    for (const int id : {1274, 1275, 1276, 1277}) MarkControl(id);
    BuildGroups(*this, kVorlage153);
    auto* grid = qobject_cast<QGridLayout*>(layout());
    // The groups occupy rows 0 to 2, so the empty row 3 takes the spare height and they stay
    // together at the top.
    grid->setRowStretch(3, 1);
    // activated comes from a choice by the user, not from setting the index in code, so loading
    // the page does not run OnSatz; OnInitDialog calls it itself.
    if (auto* combo = qobject_cast<QComboBox*>(FindControl(this, 1685)))
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { OnSatz(); });
}

CDlgGrunddaten::~CDlgGrunddaten() = default;

std::unique_ptr<CKtrDialog> CDlgGrunddaten::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<GrunddatenSeite>();
    if (!s || !s->grunddaten) return nullptr;
    auto page = std::make_unique<CDlgGrunddaten>(parent, s->grunddaten);
    // Must be set before OnInitDialog runs, which reads it once to hide the controls.
    page->m_bNebenluftAusblenden = s->anordnung2;
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

std::array<CWDouble*, 7> CDlgGrunddaten::SatzWerte(int satz) const {
    CGrunddaten& g = *m_pGrund;
    // The index is used unchecked, so satz must be a valid set number.
    const auto c = static_cast<std::size_t>(satz);
    return {&g.m_dTuo[c], &g.m_dTuoF[c], &g.m_dTul[c], &g.m_dTuu[c], &g.m_dTuuF[c], &g.m_dTuh[c], &g.m_dTub[c]};
}

void CDlgGrunddaten::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_bExchangeLock = true;
    CGrunddaten& g = *m_pGrund;
    CBindung& b = Bindung();
    for (CWDouble* item : {&g.m_dGeoHoehe, &g.m_dTl[0], &g.m_dTl[1], &g.m_dSe, &g.m_dSh}) b.Edit(*item);
    // These are the items OnSatz removes on its first run, which is why m_nSatzVorher is set to 0
    // further down.
    for (CWDouble* item : SatzWerte(0)) {
        CParsedEdit::SubclassItem(*item, this);
        AddItem(item);
    }
    b.ComboIndex(m_nSatz, 1685);
    if (CKestrelApp::QueryActiveDocument(DocKey::kOccupancyMode) != 0) {
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1088))) l->setText(QString::fromStdString(LoadString(1076)));
        if (auto* l = qobject_cast<QLabel*>(FindControl(this, 1431))) l->setText(QString::fromStdString(LoadString(1077)));
    } else if (m_bNebenluftAusblenden) {
        for (const int id : {1074, 1075, 1088})
            if (QWidget* w = FindControl(this, id)) w->hide();
    }
    FillComboFromStrings(1685, 10849, 10851);
    // Unless the profile value is 0, the correction factor and the temperatures can only be read;
    // the altitude 1064 and the constant 1068 stay open to input.
    if (CKestrelApp::GetProfileInt("Velar", "Konst", 1) != 0)
        for (const int id : {1077, 1092, 1072, 1074, 1078, 1069, 1079, 1090, 1080, 1085})
            if (auto* edit = qobject_cast<CParsedEdit*>(FindControl(this, id))) edit->SetReadOnly(true);
    const auto* aufbau = CKestrelApp::QueryActiveDocumentPtr<CAufBauE>(DocKey::kStructure);
    m_nSatz = aufbau ? aufbau->GetHinterlueftungIndex() : 0;
    m_nSatzVorher = 0;
    m_bExchangeLock = false;
    // OnSatz begins by storing, so the combo and the edits must already show the object's values;
    // otherwise it would read back controls that were never filled.
    ExchangeItems(false);
    OnSatz();
}

void CDlgGrunddaten::OnSatz() {
    // Stores while the old set is still bound. When 2 is chosen with set 0 on view, the edits go
    // to the values of set 0 and m_nSatz becomes 2; only then are the items exchanged. Rebinding
    // first would write the temperatures of set 0 into set 2.
    ExchangeItems(true);
    for (CWDouble* item : SatzWerte(m_nSatzVorher)) RemoveItem(item);
    for (CWDouble* item : SatzWerte(m_nSatz)) {
        CParsedEdit::SubclassItem(*item, this);
        AddItem(item);
    }
    m_nSatzVorher = m_nSatz;
    LayoutSatz();
    ExchangeItems(false);
}

void CDlgGrunddaten::LayoutSatz() {
    const auto s = static_cast<std::size_t>(std::clamp(m_nSatz, 0, 2));
    const auto show = [this](int id, bool visible) {
        if (QWidget* w = FindControl(this, id)) w->setVisible(visible);
    };
    for (const Beschriftung& b : kBeschriftungen) {
        const unsigned text = b.text[s];
        show(b.id, text != 0);
        if (auto* label = qobject_cast<QLabel*>(FindControl(this, b.id)); label && text != 0)
            label->setText(QString::fromStdString(LoadString(text)));
    }
    // 1686 lies in the same grid row as this edit and its unit, so set 0 shows the note and the
    // other sets show the input.
    for (const int id : {1078, 1082}) show(id, s != 0);
    show(1686, s == 0);
    for (const int id : {1090, 1091, 1692}) show(id, s == 1);
}

void CDlgGrunddaten::EndWithResult() {
    ExchangeItems(true);
    m_pGrund->SetStatus(CheckItems());
    // With a notify target the close is only announced, from the event loop after this call has
    // returned. The code is copied because the member could change by then, and the page itself
    // may be gone, hence the guarded pointer.
    if (m_pNotify) {
        QPointer<CDlgGrunddaten> self(this);
        const int code = m_nResultCode;
        QTimer::singleShot(0, this, [self, code] {
            if (self) emit self->closeRequested(code, kCloseParam);
        });
        return;
    }
    done(m_nResultCode);
}

std::intptr_t CDlgGrunddaten::OnItemPreset(CWerte* item) {
    ExchangeItems(true);
    CGrunddaten& g = *m_pGrund;
    // Other items report 0 for not handled, though their typed values have been stored by then.
    if (item != &g.m_dGeoHoehe) return 0;
    g.m_dGeoHoeheVorgabe = g.m_dGeoHoehe.GetValue();
    g.SaveDefaults();
    g.SetDefault(g.m_dGeoHoehe);
    ExchangeItems(false);
    return 1;
}

void CDlgGrunddaten::OnChoiceList(CWerte* item) {
    CGrunddaten& g = *m_pGrund;
    if (item != &g.m_dGeoHoehe) return;
    CDatenbank* db = GetDatenbank();
    CPlzOrtTable* orte = db ? db->PlzOrt() : nullptr;
    CDlgOrteSearch suche(this, orte);
    suche.SetHoehePruefen(true);
    if (suche.exec() != 1 || suche.Record() < 1 || !orte || orte->Go(suche.Record()) != dbase::DbStatus::Ok) return;
    const long geoh = orte->GEOH.AsLong();
    // A place without a known altitude changes nothing.
    if (geoh == kKeineHoehe) return;
    // Reached only with a place chosen, its record found and its altitude known; each return above
    // leaves the object untouched. The altitude is then marked as a preset and not dirty, so it
    // does not count as typed by the user.
    ExchangeItems(true);
    g.m_dGeoHoehe.SetValue(static_cast<double>(geoh));
    g.m_dGeoHoehe.SetState(kStatePreset);
    g.m_dGeoHoehe.SetDirty(false);
    if (auto* edit = qobject_cast<CParsedEdit*>(FindControl(this, 1064))) edit->setModified(false);
    if (orte->Table()->hasField("JPG"))
        CKestrelApp::QueryActiveDocument(DocKey::kSetLocationNumber, orte->ID.AsLong());
    ExchangeItems(false);
}

}  // namespace kestrel::ui
