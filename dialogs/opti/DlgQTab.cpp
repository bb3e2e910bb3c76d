/*
 * Shows a table of cross-sections in a modeless window under a title naming the old cross-section.
 * The constructor builds the controls and moves the list into a scroll area; rows and heading are
 * then supplied from outside. Selection changes and the wish to close go to m_fnOwner as view
 * messages. With an owner set the window does not close itself, without one it ends through done.
 * Controls are looked up by number on each use, so the numbers in the template and in the methods
 * must agree.
 */
#include "dialogs/opti/DlgQTab.h"

#include "foundation/app/ViewChannel.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "platform/text/Format.h"
#include "ui/controls/PropertySheet.h"
#include "ui/controls/QMTMessages.h"
#include "ui/controls/SmallControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

namespace kestrel {

using ui::CtlKind;

namespace {

// The legend in 1536 is only the starting text, which SetHeading replaces.
const ui::DialogTemplate kTemplate200 = {
    CDlgQTab::kTemplate, "Querschnittstabelle",
    {{2024, CtlKind::TextControl, "", 0, 0, 1, 2},
     {1286, CtlKind::QTabList, "", 1, 0, 1, 2},
     {1536, CtlKind::Label,
      "'+' : Funktionsnachweis erfüllt 'VL' : Vollast, 'TL' : Teillast\n"
      "'-' : Funktionsnachweis NICHT erfüllt, 'NLV' : Nebenluftvorrichtung",
      2, 0, 1, 2},
     {1, CtlKind::DefaultButton, "Schließen", 3, 0},
     {32773, CtlKind::Button, "Hilfe", 3, 1}}};


}  // namespace

CDlgQTab::CDlgQTab(QWidget* parent) : CQMTDialog(kTemplate, parent, nullptr, 1) {
    ui::BuildFromTemplate(*this, kTemplate200);
    setWindowTitle(QString::fromUtf8(kTemplate200.title));
    setModal(false);
    m_nHelpContext = 240;
    QFont normal = font();
    normal.setWeight(QFont::Normal);
    Liste()->setFont(normal);
    Liste()->onSelChange = [this](int row) { OnSelChange(row); };
    if (auto* title = dynamic_cast<ui::CTextControl*>(ui::FindControl(this, 2024))) {
        title->m_TextColour = QColor(0, 0, 255);
        title->m_Background = QColor(192, 192, 192);
        title->setMinimumHeight(title->fontMetrics().height() + 2);
    }
    // Room for ten sizes; more scroll.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        int row = 0, column = 0, rows = 1, columns = 1;
        // The cell has to be read while the list is still in the grid, as the scroll area takes
        // over the same place and span. After setWidget the list belongs to the scroll area and is
        // no longer a direct child of the dialog.
        grid->getItemPosition(grid->indexOf(Liste()), &row, &column, &rows, &columns);
        grid->removeWidget(Liste());
        m_pScroll = new QScrollArea(this);
        m_pScroll->setWidgetResizable(true);
        m_pScroll->setWidget(Liste());
        // Ten rows plus 4 pixels: at a row height of 20 the minimum is 204.
        m_pScroll->setMinimumSize(460, 10 * std::max(ui::CLBQtabStd::kRowHeight, Liste()->fontMetrics().height()) + 4);
        grid->addWidget(m_pScroll, row, column, rows, columns);
    }
}

std::string CDlgQTab::TitelText(int shape, double d, double w1, double w2) {
    // Three zeros stand for no old cross-section and give an empty title. Otherwise shapes 0 and 1
    // use only d, shapes 2 and 3 only w1 and w2: shape 2 with 140 and 200 fills text 1320 with
    // these two. An unknown shape also gives an empty title.
    if (d == 0 && w1 == 0 && w2 == 0) return {};
    switch (shape) {
        case 0: return FormatString(1300, d);
        case 1: return FormatString(1310, d);
        case 2: return FormatString(1320, w1, w2);
        case 3: return FormatString(1330, w1, w2);
        default: return {};
    }
}

// The values are stored before the label is looked up, so they are kept even if it is not found.
void CDlgQTab::SetAlterQuerschnitt(int shape, double d, double w1, double w2) {
    m_nForm = shape;
    m_dAlt[0] = d;
    m_dAlt[1] = w1;
    m_dAlt[2] = w2;
    if (auto* title = qobject_cast<QLabel*>(ui::FindControl(this, 2024)))
        title->setText(QString::fromStdString(TitelText(shape, d, w1, w2)));
}

void CDlgQTab::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    // Passes the stored values through the setter again; they stay the same and only the title is
    // rewritten after the base class has initialised.
    SetAlterQuerschnitt(m_nForm, m_dAlt[0], m_dAlt[1], m_dAlt[2]);
}

ui::CLBQtabStd* CDlgQTab::Liste() const {
    return dynamic_cast<ui::CLBQtabStd*>(ui::FindControl(const_cast<CDlgQTab*>(this), 1286));
}

void CDlgQTab::SetHeading(const std::string& text) {
    if (auto* label = qobject_cast<QLabel*>(ui::FindControl(this, 1536))) label->setText(QString::fromStdString(text));
}

std::string CDlgQTab::Heading() const {
    auto* label = qobject_cast<QLabel*>(ui::FindControl(const_cast<CDlgQTab*>(this), 1536));
    return label ? label->text().toStdString() : std::string();
}

void CDlgQTab::ResetRows() {
    Liste()->ResetRows();
    // Drops the height AddRow has built up; otherwise the emptied list would keep its old scroll
    // range.
    Liste()->setMinimumHeight(0);
}

int CDlgQTab::AddRow(const std::string& text) {
    const int index = Liste()->AddRow(text);
    // The rows' height, so that the scroll area scrolls instead of squeezing them.
    Liste()->setMinimumHeight(Liste()->RowCount() * std::max(ui::CLBQtabStd::kRowHeight, Liste()->fontMetrics().height()));
    return index;
}
void CDlgQTab::SelectRow(int row) {
    Liste()->SetSelected(row);
    if (m_pScroll) {
        // The same row height as in the constructor and AddRow; if one of them changes alone, the
        // wrong place is scrolled to.
        const int h = std::max(ui::CLBQtabStd::kRowHeight, Liste()->fontMetrics().height());
        // Aims at the middle of the row with a margin of one row height: row 12 at height 20 gives
        // 250, so 230 to 270 comes into view, the row and half of each neighbour.
        m_pScroll->ensureVisible(0, row * h + h / 2, 0, h);
    }
}

void CDlgQTab::OnSelChange(int row) {
    if (m_fnOwner) m_fnOwner(ViewMsg::kQTabLine, row, 0);
}

// The cancel flag is set before the owner is called, so the owner can already read it. It is not
// cleared here on a normal close. Nothing of the dialog is used after the call, which leaves the
// owner free to dispose of it.
void CDlgQTab::OnSchliessen(bool cancel) {
    if (cancel) m_bCancelled = true;
    if (m_fnOwner)
        m_fnOwner(ViewMsg::kDialogClosed, kTemplate, 0);
    else
        done(cancel ? 2 : 1);
}

}  // namespace kestrel
