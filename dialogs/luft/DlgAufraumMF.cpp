/*
 * Shows a list of rooms in which a row edits the kind and the supply pressure of one CAufRaum_MF
 * from the caller's vector. OnInitDialog makes the rows from that vector. The rows are dialogs
 * with bindings of their own, so the page's ExchangeItems passes loading and storing on to them. A
 * new kind also changes the room's exponent, which has no field in the row. Page and rows keep
 * plain pointers, so the vector and its entries must outlive them.
 */
#include "dialogs/luft/DlgAufraumMF.h"

#include "components/heat/aufraum/AufRaum.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/ParsedEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The kind's exponent of the flow scaling and its proposed pressure (Pa).
struct ArtWerte {
    double exponent;
    double pl;
};
// The index is the value of m_Art and the position in the combo, so kArten, kArtTexte and
// kArtVorlage must keep the same order. Index 1 gives the exponent 1.5 and 4 Pa.
constexpr ArtWerte kArten[] = {{2.0, 3.0}, {1.5, 4.0}};
constexpr unsigned kArtTexte[] = {10955, 10956};
constexpr const char* kArtVorlage[] = {"Heizraum", "Lüftungsverbund"};

}  // namespace

// --- Row ----------------------------------------------------------------------------------

CDlgAufraumLine::CDlgAufraumLine() : CListDialog(0, kTemplate) {
    // Every row is a dialog of its own, so the pressure keeps its own ids 1124 and 1125.
    BuildFromTemplate(*this, {kTemplate,
                              "",
                              {{1771, K::Label, "Nr.:", 0, 0},
                               {1767, K::Edit, "", 0, 1},
                               {1768, K::Combo, "", 0, 2},
                               {-1, K::Label, "Förderdruck Zuluft", 0, 3},
                               {CAufRaum_MF::kIdPl, K::Edit, "", 0, 4},
                               {1125, K::Label, "Pa", 0, 5}}});
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->setContentsMargins(3, 1, 3, 1);
        grid->setColumnStretch(2, 1);
    }
    if (auto* nummer = qobject_cast<QLineEdit*>(FindControl(this, 1767))) {
        nummer->setReadOnly(true);
        nummer->setFocusPolicy(Qt::NoFocus);
        nummer->setFixedWidth(40);
    }
    // The entries must exist before SetData, which binds the combo by index and merely replaces
    // texts with setItemText.
    for (const char* art : kArtVorlage) ArtCombo()->addItem(QString::fromUtf8(art));
    Bindung().Edit(m_strNummer, 1767);
    // Qt sends activated for a choice by the user, not for an index set by code, so loading a room
    // does not overwrite its pressure.
    connect(ArtCombo(), qOverload<int>(&QComboBox::activated), this, [this] { OnKindChanged(); });
}

QComboBox* CDlgAufraumLine::ArtCombo() const {
    return qobject_cast<QComboBox*>(FindControl(const_cast<CDlgAufraumLine*>(this), CAufRaum_MF::kIdArt));
}

CParsedEdit* CDlgAufraumLine::DruckEdit() const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgAufraumLine*>(this), CAufRaum_MF::kIdPl));
}

// Completes the row. The constructor could bind just the number; kind and pressure belong to the
// room and are bound here, then loaded by the closing ExchangeItems. raum must not be null, since
// its items are used at once.
void CDlgAufraumLine::SetData(const std::string& nummer, CAufRaum_MF* raum) {
    m_strNummer = nummer;
    m_pRaum = raum;
    m_pOwner = raum;
    m_nPromptMode = 2;
    Bindung().Edit(raum->m_Pl);
    Bindung().ComboIndex(raum->m_Art);
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty()) {
        // Another language: the kinds from the string table (a missing text keeps the template's).
        for (int i = 0; i < 2; ++i)
            if (const std::string text = LoadString(kArtTexte[i]); !text.empty())
                ArtCombo()->setItemText(i, QString::fromStdString(text));
    }
    ExchangeItems(false);
}

std::string CDlgAufraumLine::GetRowText() const {
    std::string text = m_strNummer;
    // Padding makes the text order match the number order up to 999: "7" becomes "007" and sorts
    // before "012", while the bare "7" would come after "12".
    if (text.size() < 3) text.insert(0, 3 - text.size(), '0');
    return text;
}

// Storing first brings the combo's new choice into m_Art, from which the rest follows. Going from
// kind 0 to 1 changes the exponent from 2.0 to 1.5 and a proposed 3 Pa to 4 Pa, but a pressure the
// user entered, say 3.5 Pa, stays. The second exchange shows the result.
void CDlgAufraumLine::OnKindChanged() {
    if (!m_pRaum) return;
    ExchangeItems(true);
    // Keeps the index inside kArten, which has two entries.
    const int art = std::clamp(m_pRaum->m_Art.GetValue(), 0, 1);
    m_pRaum->m_dExponent.SetValue(kArten[art].exponent);
    if (m_pRaum->m_Pl.GetState() != kStateUser) m_pRaum->m_Pl.SetValue(kArten[art].pl);
    ExchangeItems(false);
}

// --- Page ---------------------------------------------------------------------------------

CDlgAufraumMF_V2::CDlgAufraumMF_V2(QWidget* parent, CQMTBase* owner, std::vector<std::unique_ptr<CAufRaum_MF>>* raeume,
                                   int promptMode)
    : CKtrDialog(kTemplate, parent, owner, promptMode), m_pRaeume(raeume) {
    m_nHelpContext = 125;
    MarkControl(1271);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("&Aufstellraum"), this);
    SetControlId(box, 1271);
    auto* boxLayout = new QVBoxLayout(box);
    m_pList = new CListDlg(box);
    SetControlId(m_pList, 1766);
    m_pList->m_nLimit = 10;
    m_pList->m_bFixedHeight = true;
    boxLayout->addWidget(m_pList);
    boxLayout->addStretch(1);
    layout->addWidget(box, 1);
    // The row the user works in is the selected one, also when a click or Tab went straight into its fields.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // now is null when the focus leaves the application; the selection then stays as it is.
        // isAncestorOf finds the row from a field inside it.
        for (int i = 0; now && i < m_pList->RowCount(); ++i)
            if (m_pList->Row(i)->isAncestorOf(now)) m_pList->SelectRow(i);
    });
}

std::unique_ptr<CKtrDialog> CDlgAufraumMF_V2::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<AufRaumMFSeite>();
    // Without settings or without the vector of copies there is no page, and the caller gets null.
    if (!s || !s->kopien) return nullptr;
    auto page = std::make_unique<CDlgAufraumMF_V2>(parent, r.owner, s->kopien, s->modus);
    page->CreateModeless(kTemplate, parent, r.title);
    return page;
}

void CDlgAufraumMF_V2::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    // One row per room: the room group when the grouping page gave one, else the occupancy.
    std::vector<CDlgAufraumLine*> zeilen;
    std::string vorher;
    for (const auto& raum : *m_pRaeume) {
        if (!raum) continue;
        // A room number of 0 means that no group was given, and the occupancy number takes its
        // place.
        const int nummer = raum->m_nRaumNr != 0 ? raum->m_nRaumNr : raum->m_nBelegung;
        const std::string text = std::to_string(nummer);
        // Compares with the previous number only, so entries of one room must be neighbours; the
        // row is bound to the first of them. Room numbers 2, 2 and 0 with occupancy 3 in the last
        // entry give the rows 2 and 3.
        if (text == vorher) continue;
        vorher = text;
        auto* zeile = new CDlgAufraumLine;
        zeile->SetData(text, raum.get());
        zeilen.push_back(zeile);
    }
    // Sorting has to be done before the rows go into the list; rows with equal text keep the order
    // of the vector.
    std::stable_sort(zeilen.begin(), zeilen.end(),
                     [](const CDlgAufraumLine* a, const CDlgAufraumLine* b) { return a->GetRowText() < b->GetRowText(); });
    for (CDlgAufraumLine* zeile : zeilen) m_pList->AddRow(zeile);
    if (m_pList->RowCount() > 0) m_pList->SelectRow(0);
}

// A null row stays null through the cast, and Aktuell checks for that.
CDlgAufraumLine* CDlgAufraumMF_V2::Zeile(int index) const { return dynamic_cast<CDlgAufraumLine*>(m_pList->Row(index)); }

CAufRaum_MF* CDlgAufraumMF_V2::Aktuell() const {
    const CDlgAufraumLine* zeile = Zeile(m_pList->Selected());
    return zeile ? zeile->Raum() : nullptr;
}

// The return value is that of the page's own exchange; the rows' answers do not enter it. While
// the base class initialises the page there are no rows yet, and they load themselves in SetData.
int CDlgAufraumMF_V2::ExchangeItems(bool store) {
    const int answer = CKtrDialog::ExchangeItems(store);
    for (int i = 0; i < m_pList->RowCount(); ++i) m_pList->Row(i)->ExchangeItems(store);
    return answer;
}

// Goes through the override above, so the rows' fields reach their rooms. No check is run and no
// status set here.
void CDlgAufraumMF_V2::ApplyPage() { ExchangeItems(true); }

}  // namespace kestrel::ui
