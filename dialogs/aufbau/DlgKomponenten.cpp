/*
 * Edits the components of the installation on the shared structure copy. Three combos offer
 * position lists whose rows depend on the section choices, so their row number differs from the
 * position the structure stores. The bindings therefore work on row indexes held by the page,
 * while the position travels as item data and is written to the structure by the handlers.
 * BuildList brings both into step again whenever a list may have changed, and showEvent does so
 * for what other pages have altered.
 */
#include "dialogs/aufbau/DlgKomponenten.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/aufbau/AufbauRegeln.h"
#include "dialogs/aufbau/AufbauSeite.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/DialogTemplate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// Template 505 inside its group box 1665; the variant row stays hidden.
const DialogTemplate kVorlage505 = {
    505,
    "",
    {
        {-1, K::Label, "Feuerstätte", 0, 0},
        {1677, K::Combo, "", 0, 1},
        {-1, K::Label, "Verbindungsstück", 1, 0},
        {1678, K::Combo, "", 1, 1},
        {-1, K::Label, "Wärmetauscher", 2, 0},
        {1679, K::Combo, "", 2, 1},
        {-1, K::Label, "Hosenstück", 3, 0},
        {1680, K::Combo, "", 3, 1},
        {1681, K::Combo, "", 4, 1},
        {1684, K::Label, "Nebenluftvorrichtung", 5, 0},
        {1682, K::Combo, "", 5, 1},
        {1683, K::Combo, "", 6, 1},
        {1670, K::Combo, "", 7, 1},
        {1672, K::BitmapButton, "WRZSAVE_", 8, 0},
        {1537, K::BitmapButton, "CUT_", 8, 1},
    },
};

// Every id other than 1683 and 1679 counts as the Hosenstück; Index and BuildList choose in the
// same way, so a further list needs a case in all three.
PositionsListe ListeVon(int id) {
    return id == 1683 ? PositionsListe::kNebenluft
                      : id == 1679 ? PositionsListe::kWaermetauscher : PositionsListe::kHosenstueck;
}

}  // namespace

CDlgKomponenten::CDlgKomponenten(QWidget* parent, CAufBauE* aufbau, int promptMode)
    : CKtrDialog(505, parent, aufbau, promptMode), m_pAufbau(aufbau) {
    m_nHelpContext = 109;
    MarkControl(1665);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("Komponenten Feuerungsanlage"), this);
    SetControlId(box, 1665);
    BuildFromTemplate(*box, kVorlage505);
    layout->addWidget(box);
    layout->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) grid->setColumnStretch(1, 1);
    // Hidden in the template, never used here.
    for (int id : {1670, 1672, 1537}) FindControl(this, id)->hide();

    connect(Combo(1678), qOverload<int>(&QComboBox::activated), this, [this] { OnVerbChanged(); });
    for (int id : {1679, 1683})
        connect(Combo(id), qOverload<int>(&QComboBox::activated), this, [this, id] { OnPositionChanged(id); });
    connect(Combo(1680), qOverload<int>(&QComboBox::activated), this, [this] { OnHosenstueckChanged(); });
    connect(Combo(1682), qOverload<int>(&QComboBox::activated), this, [this] { OnNebenluftChanged(); });
}

std::unique_ptr<CKtrDialog> CDlgKomponenten::Make(const PageRequest& r, QWidget* parent) {
    return MakeAufbauSeite<CDlgKomponenten>(r, parent, 505);
}

QComboBox* CDlgKomponenten::Combo(int id) const {
    return qobject_cast<QComboBox*>(FindControl(const_cast<CDlgKomponenten*>(this), id));
}

// Returns a reference to the row index that is bound to the combo, so that BuildList can set it
// directly.
int& CDlgKomponenten::Index(int id) {
    return id == 1683 ? m_nNebenluftIndex : id == 1679 ? m_nWaermetauscherIndex : m_nHosenIndex;
}

void CDlgKomponenten::BuildList(int id) {
    CAufBauE& s = Aufbau();
    CWShort& gespeichert = id == 1683 ? s.m_NebenluftOrt : id == 1679 ? s.m_Waermetauscher : s.m_Hosenstueck;
    QComboBox* combo = Combo(id);
    combo->clear();
    const auto zeilen = Positionen(ListeVon(id), s.m_AbsVerb.GetValue(), s.m_AbsSchorn.GetValue());
    for (const PositionsZeile& z : zeilen) combo->addItem(QString::fromStdString(LoadString(z.textId)), z.position);
    // PositionsIndex may replace a position that is no longer offered, so the result goes back
    // into the structure. With absVerb 3 a stored Hosenstück 1 finds the rows 0, 2, 3 and becomes
    // position 2 at row 1.
    int position = gespeichert.GetValue();
    const int index = PositionsIndex(ListeVon(id), zeilen, position);
    gespeichert.SetValue(position);
    // An empty list returns -1 and keeps the previous index.
    if (index >= 0) Index(id) = index;
}

void CDlgKomponenten::BuildLists() {
    for (int id : {1683, 1679, 1680}) BuildList(id);
}

void CDlgKomponenten::OnInitDialog() {
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    CAufBauE& s = Aufbau();
    // Fills the position combos and sets their row indexes before the bindings are made and the
    // exchange below shows them.
    BuildLists();
    FillComboFromStrings(1677, 10833, 10836);
    FillComboFromStrings(1678, 10837, 10840);
    FillComboFromStrings(1681, 10845, 10846);
    FillComboFromStrings(1682, 10847, 10848);
    Bindung().ComboIndex(s.m_ArtWrz, 1677);
    Bindung().ComboIndex(s.m_AbsVerb, 1678);
    Bindung().ComboIndex(s.m_EinsatzrohrSchacht, 1681);
    Bindung().ComboIndex(s.m_Nebenluft, 1682);
    Bindung().ComboIndex(m_nNebenluftIndex, 1683);
    Bindung().ComboIndex(m_nWaermetauscherIndex, 1679);
    Bindung().ComboIndex(m_nHosenIndex, 1680);
    m_bInit = true;
    m_bExchangeLock = false;
    ExchangeItems(false);
    // Called here for the visibility of 1681 and 1683, which depends on the values just shown.
    OnHosenstueckChanged();
    OnNebenluftChanged();
}

void CDlgKomponenten::OnVerbChanged() {
    if (!m_pOwner) return;
    // Positionen reads the connecting-piece choice from the structure, so it is stored before the
    // lists are rebuilt. Rebuilding can move the row indexes, and the second exchange shows them.
    ExchangeItems(true);
    BuildLists();
    ExchangeItems(false);
}

void CDlgKomponenten::OnPositionChanged(int id) {
    if (!m_pOwner) return;
    // The exchange stores just the row index of this combo; the position is taken from the item
    // data below.
    ExchangeItems(true);
    QComboBox* combo = Combo(id);
    if (combo->currentIndex() < 0) return;
    (id == 1683 ? Aufbau().m_NebenluftOrt : Aufbau().m_Waermetauscher).SetValue(combo->currentData().toInt());
}

void CDlgKomponenten::OnHosenstueckChanged() {
    if (!m_pOwner) return;
    ExchangeItems(true);
    QComboBox* combo = Combo(1680);
    if (combo->currentIndex() >= 0) Aufbau().m_Hosenstueck.SetValue(combo->currentData().toInt());
    // Position 0 hides combo 1681; its stored value stays untouched.
    FindControl(this, 1681)->setVisible(Aufbau().m_Hosenstueck.GetValue() != 0);
}

void CDlgKomponenten::OnNebenluftChanged() {
    if (!m_pOwner) return;
    // Stores the choice first, because the visibility is decided from the structure and not from
    // the combo.
    ExchangeItems(true);
    FindControl(this, 1683)->setVisible(Aufbau().m_Nebenluft.GetValue() != 0);
}

void CDlgKomponenten::showEvent(QShowEvent* event) {
    CKtrDialog::showEvent(event);
    // The event can come before OnInitDialog has filled the lists.
    if (!m_bInit || !m_pOwner) return;
    // The structure page edits the same copy, so pressure mode and chimney sections may have
    // changed since this page was last visible.
    CAufBauE& s = Aufbau();
    // Under positive pressure the installation has no secondary air.
    const bool ueberdruck = s.m_Ueberdruck.GetValue() != 0;
    for (int id : {1684, 1682}) FindControl(this, id)->setVisible(!ueberdruck);
    if (ueberdruck) {
        FindControl(this, 1683)->hide();
    } else {
        // Of the three lists only this one depends on the chimney sections: position 6 is offered
        // from m_AbsSchorn 2 on and has to go again below that.
        BuildList(1683);
        FindControl(this, 1683)->setVisible(s.m_Nebenluft.GetValue() != 0);
    }
    // Shows the row index that BuildList may have moved.
    ExchangeItems(false);
}

// Passes Escape on to PostClosePages for template 505 instead of hiding this page alone.
void CDlgKomponenten::reject() { PostClosePages(505); }

}  // namespace kestrel::ui
