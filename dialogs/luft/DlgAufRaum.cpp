/*
 * Lets the user choose one of four ways in which a room gets its combustion air, and keeps the
 * supply pressure, the picture and the tree's sub-page in step with that choice. The constructor
 * builds the controls and OnInitDialog binds them to the room's items. From then on a radio click
 * runs OnArt, which stores the fields, changes the room and loads the fields again. The page
 * writes straight into the CAufRaum it was given, whose m_VerbLuft is the line shown on the
 * sub-page. Until OnInitDialog has set m_bInit, ApplyPage does nothing.
 */
#include "dialogs/luft/DlgAufRaum.h"

#include "components/heat/aufraum/AufRaum.h"
#include "dialogs/base/MasterLogik.h"
#include "dialogs/luft/LuftBild.h"
#include "dialogs/rohr/SchichtSeite.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr unsigned kTextLeitung = 10356;  // "Verbrennungsluftleitung"
// A button's position here is the kind it stands for, and kBilder is read with the same index, so
// the two arrays must change together: 1126 stands at 3 and brings picture 62.
constexpr int kArtIds[] = {1121, 1122, 1123, 1126};
// The picture of each kind; the manual pressure has none.
constexpr int kBilder[] = {60, 61, 0, 62};

QGroupBox* Gruppe(QWidget& page, int id, const char* text, const std::vector<ControlSpec>& controls) {
    auto* box = new QGroupBox(QString::fromUtf8(text), &page);
    SetControlId(box, id);
    BuildFromTemplate(*box, {0, "", controls});
    return box;
}

}  // namespace

CDlgAufRaum::CDlgAufRaum(QWidget* parent, CAufRaum* raum, int promptMode)
    : CKtrDialog(kTemplate, parent, raum, promptMode), m_pRaum(raum) {
    m_nHelpContext = 125;
    MarkControl(1271);
    MarkControl(1272);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Gruppe(*this, 1271, "&Heizraum",
                             {{1121, K::Radio, "Heizraum mit Zuluftöffnung", 0, 0},
                              {1122, K::Radio, "Lüftungsverbund", 1, 0},
                              {1123, K::Radio, "manuelle Vorgabe Förderdruck Zuluft", 2, 0},
                              {1126, K::Radio, "Verbrennungsluftleitung", 3, 0}}));
    QGroupBox* zuluft = Gruppe(*this, 1272, "Zuluft",
                               {{1128, K::Label, "&Förderdruck Zuluft", 0, 0},
                                {1124, K::Edit, "", 0, 1},
                                {1125, K::Label, "Pa", 0, 2}});
    SetLabelBuddies(*zuluft, {0, "", {{1128, K::Label, "&Förderdruck Zuluft", 0, 0}, {1124, K::Edit, "", 0, 1}}});
    layout->addWidget(zuluft);
    LadeLuftBilder();
    m_pBild = new CBildFeld(this, 0);
    SetControlId(m_pBild, 1641);
    layout->addWidget(m_pBild, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    // Qt sends clicked for a user's click but not for setChecked, so loading the stored kind into
    // the buttons does not run OnArt.
    for (int art = 0; art < 4; ++art)
        if (auto* b = qobject_cast<QAbstractButton*>(FindControl(this, kArtIds[art])))
            connect(b, &QAbstractButton::clicked, this, [this, art] { OnArt(art); });
}

std::unique_ptr<CKtrDialog> CDlgAufRaum::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<AufRaumSeite>();
    // Without settings or without a room there is no page, and the caller gets null.
    if (!s || !s->raum) return nullptr;
    // The copy's line computes with the document's structure.
    if (s->struktur) s->raum->m_VerbLuft.SetSettings(s->struktur);
    auto page = std::make_unique<CDlgAufRaum>(parent, s->raum, s->modus);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

CParsedEdit* CDlgAufRaum::DruckEdit() const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgAufRaum*>(this), CAufRaum::kIdPl));
}

void CDlgAufRaum::OnInitDialog() {
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    CAufRaum& raum = Raum();
    Bindung().RadioGroup(raum.m_Art, {std::begin(kArtIds), std::end(kArtIds)});
    Bindung().Edit(raum.m_Pl);
    // Opening the page already applies the pressure rule: a stored kind 0 puts 3.0 into the room,
    // kind 1 puts 4.0. It has to come before the closing ExchangeItems(false), which brings these
    // values into the fields.
    ApplyArt(raum.m_Art.GetValue());
    UpdateBildUndBaum();
    m_bExchangeLock = false;
    m_bInit = true;
    ExchangeItems(false);
}

// Sets the edit's access together with the value and state of m_Pl, but leaves showing the result
// to the caller's ExchangeItems(false). If the edit is not found, the room stays unchanged too.
void CDlgAufRaum::ApplyArt(int art) {
    CAufRaum& raum = Raum();
    CParsedEdit* edit = DruckEdit();
    if (!edit) return;
    switch (art) {
        case ZuluftArt::kHeizraum:
        case ZuluftArt::kLueftungsverbund:
            edit->EnableItem(true);
            edit->SetReadOnly(true);
            raum.m_Pl.SetValue(art == ZuluftArt::kHeizraum ? 3.0 : 4.0);
            raum.m_Pl.SetState(kStatePreset);
            break;
        case ZuluftArt::kManuell:
            edit->EnableItem(true);
            edit->SetReadOnly(false);
            // The value is kept and becomes the user's own: coming from kind 1, the manual entry
            // starts at 4.0.
            raum.m_Pl.SetState(kStateUser);
            edit->setFocus();
            break;
        default:
            edit->EnableItem(false);
            // The other cases do not show the edit again; UpdateBildUndBaum does that.
            edit->hide();
            break;
    }
}

void CDlgAufRaum::OnArt(int art) {
    // Store first, so that a pressure just typed is in the room before the kind and its rule
    // change.
    ExchangeItems(true);
    CAufRaum& raum = Raum();
    raum.m_Art.SetValue(art);
    // Runs before ApplyArt, so the edit is visible again when the manual kind gives it the focus.
    UpdateBildUndBaum();
    if (art == ZuluftArt::kVerbrennungsluftleitung) {
        if (CParsedEdit* edit = DruckEdit()) edit->SetReadOnly(true);
        // A line has no preset pressure: the value goes to 0.0 and is marked as a result, which
        // ApplyArt's default case does not do.
        raum.m_Pl.SetValue(0.0);
        raum.m_Pl.SetState(kStateResult);
    } else {
        ApplyArt(art);
    }
    ExchangeItems(false);
}

void CDlgAufRaum::UpdateBildUndBaum() {
    // The kind is used as an index into kBilder, so a stored value outside 0 to 3 is pulled to the
    // nearer end.
    const int art = std::clamp(Raum().m_Art.GetValue(), 0, 3);
    const bool leitung = art == ZuluftArt::kVerbrennungsluftleitung;
    for (int id : {1128, 1124, 1125})
        if (QWidget* w = FindControl(this, id)) w->setVisible(!leitung);
    if (CKtrPageHost* host = HostOf(*this)) {
        if (leitung)
            host->OnSelectSubItem(0);
        else
            host->OnDeleteSubItem(1);
    }
    m_pBild->SetNummer(kBilder[art]);
}

void CDlgAufRaum::showEvent(QShowEvent* event) {
    // Read before the base call: should OnInitDialog run inside it, the update made there is not
    // repeated.
    const bool first = !m_bInit;
    CKtrDialog::showEvent(event);
    if (!first) UpdateBildUndBaum();
}

void CDlgAufRaum::AddTreeEntries(MaskEintrag& item) {
    // The child is added only while no entry with seite 1 exists, so repeated calls do not double
    // it.
    const bool vorhanden =
        std::any_of(item.kinder.begin(), item.kinder.end(), [](const MaskSeite& k) { return k.seite == 1; });
    if (!vorhanden) item.kinder.push_back({LoadString(kTextLeitung), 1, Raum().m_VerbLuft.GetStatus()});
}

void CDlgAufRaum::ApplyPage() {
    if (!m_bInit) return;
    ExchangeItems(true);
    CAufRaum& raum = Raum();
    int status = CheckItems();
    // Set here because a room without a line returns below; with a line the status is set again
    // after the resistances have been looked at.
    raum.SetStatus(status);
    // A room without a line leaves the line's status alone: walking the pages changes no stored status.
    if (raum.m_Art.GetValue() != ZuluftArt::kVerbrennungsluftleitung) return;
    // Faulty resistances outweigh a valid check: room and line both become faulty, and
    // UpdateGeometrie is skipped.
    if (raum.m_VerbLuft.m_Zeta.GetStatus() == kStatusFaulty) status = kStatusFaulty;
    if (status == kStatusValid) raum.m_VerbLuft.UpdateGeometrie();
    raum.SetStatus(status);
    raum.m_VerbLuft.SetStatus(status);
}

void CDlgAufRaum::EndWithResult() {
    ApplyPage();
    CKtrDialog::EndWithResult();
}

void CDlgAufRaum::OnChoiceList(CWerte* item) {
    // Items are told apart by address, so a request from another item opens no list.
    if (item == &Raum().m_VerbLuft.m_Rauigkeit) WaehleRauigkeit(*this, Raum().m_VerbLuft.m_Rauigkeit);
}

}  // namespace kestrel::ui
