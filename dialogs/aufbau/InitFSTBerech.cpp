/*
 * Lets the user pick one of three states in six columns for each heat generator and writes every
 * choice into the shared structure at once. FillRows walks the floors and their generators, makes
 * one row for each and hands it pointers to its six cells. A row copies the cell values into
 * integers bound to its combos, and back again when a choice is made. The page keeps no row values
 * of its own, so a rebuild reads them from the structure again.
 */
#include "dialogs/aufbau/InitFSTBerech.h"

#include "app/aufbau/AufBauE.h"
#include "app/doc/KestrelDoc.h"
#include "dialogs/aufbau/AufbauRegeln.h"
#include "dialogs/aufbau/AufbauSeite.h"
#include "ui/sketch/QMTStatic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr int kInfoText = 22;
constexpr int kNummerBreite = 44, kSpaltenBreite = 72;
const QColor kInfoFarbe(255, 255, 210);

// Fixes the first seven grid columns from row ersteZeile down: 44 for column 0, 72 for the others.
// Column 7 takes the spare width, so headings and rows, which both pass through here, keep their
// columns in line.
void Breiten(QWidget& w, int ersteZeile) {
    auto* grid = qobject_cast<QGridLayout*>(w.layout());
    if (!grid) return;
    for (int r = ersteZeile; r < grid->rowCount(); ++r)
        for (int c = 0; c < 7; ++c)
            if (QLayoutItem* item = grid->itemAtPosition(r, c); item && item->widget())
                item->widget()->setFixedWidth(c == 0 ? kNummerBreite : kSpaltenBreite);
    grid->setColumnStretch(7, 1);
}

}  // namespace

// --- Row ----------------------------------------------------------------------------------------

CDlfFSTNachweis::CDlfFSTNachweis() : CListDialog(0, 1550) {
    DialogTemplate t{1550, "", {{1218, K::Edit, "", 0, 0}}};
    // Column 0 holds the text, so kSpalten[i] lands in column i + 1; the last, 1787, sits in
    // column 6.
    for (std::size_t i = 0; i < kSpalten.size(); ++i)
        t.controls.push_back({kSpalten[i], K::Combo, "", 0, static_cast<int>(i) + 1});
    BuildFromTemplate(*this, t);
    layout()->setContentsMargins(2, 1, 2, 1);
    Breiten(*this, 0);
    if (auto* edit = qobject_cast<QLineEdit*>(FindControl(this, 1218))) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    Bindung().Edit(m_strText, 1218);
    for (std::size_t i = 0; i < kSpalten.size(); ++i) {
        QComboBox* combo = Combo(kSpalten[i]);
        // The order of the items is the code kept in the cell: 0 for "Norm", 1 for "Aus", 2 for
        // "-".
        for (const char* wert : {"Norm", "Aus", "-"}) combo->addItem(QString::fromUtf8(wert));
        Bindung().ComboIndex(m_nWerte[i], kSpalten[i]);
        // The signal activated comes from a user's choice, not from an index set by code, so
        // loading a row does not write it back.
        connect(combo, qOverload<int>(&QComboBox::activated), this, [this] { OnSelChange(); });
    }
}

QComboBox* CDlfFSTNachweis::Combo(int id) const {
    return qobject_cast<QComboBox*>(FindControl(const_cast<CDlfFSTNachweis*>(this), id));
}

// The row keeps the pointers and does not own the cells; they have to outlive it. They are set
// before the load, which reads through them.
void CDlfFSTNachweis::SetData(const std::string& text, const std::array<CWShort*, 6>& zellen) {
    m_strText = text;
    m_Zellen = zellen;
    ExchangeItems(false);
}

// Works in opposite order for the two directions: loading copies the cells into m_nWerte before
// the base class fills the combos, storing lets the base class read the combos before the cells
// are written. A combo without a selection gives -1, which leaves its cell as it was.
int CDlfFSTNachweis::ExchangeItems(bool store) {
    const bool alle = std::ranges::all_of(m_Zellen, [](const CWShort* z) { return z != nullptr; });
    if (alle && !store)
        for (std::size_t i = 0; i < m_Zellen.size(); ++i) m_nWerte[i] = m_Zellen[i]->GetValue();
    const int answer = CListDialog::ExchangeItems(store);
    if (alle && store)
        for (std::size_t i = 0; i < m_Zellen.size(); ++i)
            if (m_nWerte[i] >= 0) m_Zellen[i]->SetValue(m_nWerte[i]);
    return answer;
}

void CDlfFSTNachweis::OnSelChange() { ExchangeItems(true); }

// --- Page ---------------------------------------------------------------------------------------

PInitFSTBerech::PInitFSTBerech(QWidget* parent, CAufBauE* aufbau) : CAufbauListenSeite(1549, parent, aufbau) {
    DialogTemplate kopf{1549, "", {}};
    const char* oben[] = {"Bel.", "Alle", "Einzel", "Alle", "Einzel", "Temperatur-", "max. zul."};
    const char* unten[] = {"", "Volllast", "Volllast", "Teillast", "Teillast", "bedingung", "Unterdruck"};
    for (int c = 0; c < 7; ++c) {
        kopf.controls.push_back({-1, K::Label, oben[c], 0, c});
        kopf.controls.push_back({-1, K::Label, unten[c], 1, c});
    }
    Build("Wie sollen Feuerstätten bei der Berechnung berücksichtigt werden", kopf, 1764, 6);
    m_pList->m_bFixedHeight = true;
    // Build makes box 1665 and its layout, so it has to run before this lookup.
    auto* box = qobject_cast<QGroupBox*>(FindControl(this, 1665));
    auto* boxLayout = qobject_cast<QVBoxLayout*>(box->layout());
    // The headings over the rows' columns.
    if (QWidget* top = boxLayout->itemAt(0)->widget()) {
        top->layout()->setContentsMargins(3, 0, 3, 0);
        Breiten(*top, 0);
    }
    auto* ohne = new QCheckBox(QStringLiteral("Berechnung OHNE Iterationen durchführen"), box);
    SetControlId(ohne, 1783);
    // Build leaves headings, list and drawing at positions 0, 1 and 2. Inserting at 2 and then at
    // 3 gives headings, list, check box, info text, drawing.
    boxLayout->insertWidget(2, ohne);
    auto* info = new QLabel(box);
    SetControlId(info, 1784);
    info->setWordWrap(true);
    // A plain label fills its background with the palette's Window colour only when this is on;
    // RefreshColours sets that colour.
    info->setAutoFillBackground(true);
    info->setMargin(4);
    boxLayout->insertWidget(3, info);
}

std::unique_ptr<CKtrDialog> PInitFSTBerech::Make(const PageRequest& r, QWidget* parent) {
    return MakeAufbauSeite<PInitFSTBerech>(r, parent, 1549);
}

void PInitFSTBerech::OnInitDialog() {
    // Has to come first: it sets m_pDrawing and asks for a height of 220, which is lowered to 80
    // below.
    CAufbauListenSeite::OnInitDialog();
    // Six rows, the flag and the info text come first; the drawing takes what is left.
    if (m_pDrawing) m_pDrawing->setMinimumSize(320, 80);
    if (QWidget* frame = FindControl(this, 1390)) frame->setMinimumSize(320, 80);
    Bindung().CheckBox(Aufbau().m_OhneIteration);
    if (auto* info = qobject_cast<QLabel*>(FindControl(this, 1784)))
        info->setText(QString::fromStdString(CKestrelDoc::GetInfoText(kInfoText)).replace("\r\n", "\n"));
    // Comes after the binding above, so that the check box shows the stored flag.
    ExchangeItems(false);
}

void PInitFSTBerech::RefreshColours() {
    // The base class goes first, so that its colours do not replace the yellow.
    CAufbauListenSeite::RefreshColours();
    if (QWidget* info = FindControl(this, 1784)) {
        QPalette farbe = info->palette();
        farbe.setColor(QPalette::Window, kInfoFarbe);
        info->setPalette(farbe);
    }
}

int PInitFSTBerech::DrawingMode() const { return AufbauBeschriftung::kWaerme; }

CDlfFSTNachweis* PInitFSTBerech::Zeile(int index) const {
    return dynamic_cast<CDlfFSTNachweis*>(m_pList->Row(index));
}

void PInitFSTBerech::FillRows() {
    CAufBauE& s = Aufbau();
    m_pList->setEnabled(false);
    m_pList->ResetContent();
    // Same order as kSpalten: entry k supplies the cell for combo k of the row.
    CWShortGrid* spalten[] = {&s.m_VolllastAlle,    &s.m_VolllastEinzel,       &s.m_TeillastAlle,
                              &s.m_TeillastEinzel, &s.m_Temperaturbedingung, &s.m_MaxUnterdruck};
    // Rows run floor by floor. With two generators on the first floor and one on the second, the
    // texts are "1.1", "1.2" and "2.1", and the last row reads cell (1, 0).
    for (int i = 0; i < s.m_AnzBelegung.GetValue(); ++i)
        for (int a = 0; a < s.BelegAnzWrz(i); ++a) {
            auto* row = new CDlfFSTNachweis();
            m_pList->AddRow(row);
            std::array<CWShort*, 6> zellen{};
            for (std::size_t k = 0; k < zellen.size(); ++k) zellen[k] = spalten[k]->Cell(i, a);
            row->SetData(std::to_string(i + 1) + "." + std::to_string(a + 1), zellen);
        }
    m_pList->setEnabled(true);
    m_pList->SelectRow(0);
    Repaint();
}

}  // namespace kestrel::ui
