/*
 * Hosts dialog pages in a tabbed sheet, stacks small row dialogs into a scrolling list and paints
 * a selectable table of tab-separated text. Leaving a page, by a tab change or by OK, runs its
 * OnKillActive, which stores the controls and may refuse. Rows find their list by climbing the
 * parent chain, and hand page commands, and edits they have no owner for, to the list's parent.
 * The list keeps the row order and the selected index, on which Tab movement between rows depends.
 * The table reports choices made by mouse or arrow keys through a callback.
 */
#include "ui/controls/PropertySheet.h"

#include "foundation/strings/StringTable.h"
#include "foundation/values/QMTBase.h"
#include "ui/controls/SmallControls.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrel::ui {

CQMTPropertyPage::CQMTPropertyPage(int templateId, CQMTBase* owner, int promptMode, unsigned captionId)
    : CQMTDialog(templateId, nullptr, owner, promptMode), m_Caption(QString::fromStdString(LoadString(captionId))) {
    // A QDialog is a window of its own by default; as a plain widget the page can sit inside the
    // tab control.
    setWindowFlags(Qt::Widget);
}

void CQMTPropertyPage::OnInitDialog() { CQMTDialog::OnInitDialog(); }

// Climbs the parents because QTabWidget keeps its pages in an inner stacked widget, so the sheet
// is not the direct parent. Null while the page is in no sheet.
CQMTPropSheet* CQMTPropertyPage::Sheet() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* sheet = dynamic_cast<CQMTPropSheet*>(w)) return sheet;
    }
    return nullptr;
}

// Only a failed store holds the page. CheckItems validates and recolours, but its result is not
// used, so a page with faulty values can still be left.
bool CQMTPropertyPage::OnKillActive() {
    if (ExchangeItems(true) == 0) return false;
    if (m_pOwner) CheckItems();
    return true;
}

// The result of this store is not used: the sheet's OnOK calls OnKillActive, which stores again
// and keeps the sheet open on failure. OnOK runs from the event loop, so the handler that asked
// for the close has returned by then.
void CQMTPropertyPage::CloseSheet() {
    ExchangeItems(true);
    if (CQMTPropSheet* sheet = Sheet()) {
        QPointer<CQMTPropSheet> guard(sheet);
        QTimer::singleShot(0, sheet, [guard] {
            if (guard) guard->OnOK();
        });
    }
}

// The code is kept in m_SelectRequest as well, with -1 as its kind, because the deferred OnOK sets
// m_nResultCode to 1. Unless EnterMovesOn turns it into a focus move, OnOK reaches CloseSheet
// through EndWithResult.
std::intptr_t CQMTPropertyPage::OnEndWithCode(int code) {
    m_nResultCode = code;
    m_SelectRequest[0] = -1;
    m_SelectRequest[1] = code;
    QTimer::singleShot(0, this, [this] { OnOK(); });
    return 1;
}

CQMTPropSheet::CQMTPropSheet(unsigned captionId, QWidget* parent, int) : QDialog(parent) {
    setWindowTitle(QString::fromStdString(LoadString(captionId)));
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    layout->addWidget(m_pTabs);
    auto* buttons = new QDialogButtonBox(this);
    // No Apply button; the texts of the program's own.
    auto* ok = buttons->addButton(QString::fromStdString(LoadString(106)), QDialogButtonBox::AcceptRole);
    auto* cancel = buttons->addButton(QString::fromStdString(LoadString(10371)), QDialogButtonBox::RejectRole);
    auto* help = buttons->addButton(QString::fromStdString(LoadString(10372)), QDialogButtonBox::HelpRole);
    SetControlId(ok, 1);
    // CListDialog::reject looks up id 2 in the outermost dialog and clicks that button, so Cancel
    // has to keep this id.
    SetControlId(cancel, 2);
    SetControlId(help, 57670);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(m_nHelpContext); });
    layout->addWidget(buttons);
    // The signal comes after the switch, so the page being left is the one at m_nLastIndex. Going
    // from tab 0 to tab 2 asks page 0; if it refuses, tab 0 is set again and m_nLastIndex stays 0.
    // m_bReverting lets the signal of that second switch pass without asking a page again.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_bReverting) return;
        auto* left = dynamic_cast<CQMTPropertyPage*>(m_pTabs->widget(m_nLastIndex));
        if (left && index != m_nLastIndex && !left->OnKillActive()) {
            // A page whose store fails cannot be left.
            m_bReverting = true;
            m_pTabs->setCurrentIndex(m_nLastIndex);
            m_bReverting = false;
            return;
        }
        m_nLastIndex = index;
    });
}

void CQMTPropSheet::AddPage(CQMTPropertyPage* page) { m_pTabs->addTab(page, page->Caption()); }

int CQMTPropSheet::ActiveIndex() const { return m_pTabs->currentIndex(); }

void CQMTPropSheet::Open() {
    // The flag keeps the jump to the start page from counting as leaving a page, which would store
    // that page. The index is read back afterwards because QTabWidget ignores one that is out of
    // range.
    m_bReverting = true;
    m_pTabs->setCurrentIndex(m_nStartPage);
    m_bReverting = false;
    m_nLastIndex = m_pTabs->currentIndex();
    show();
}

int CQMTPropSheet::DoModal() {
    m_bReverting = true;
    m_pTabs->setCurrentIndex(m_nStartPage);
    m_bReverting = false;
    m_nLastIndex = m_pTabs->currentIndex();
    return exec();
}

// OK leaves the active page as a tab change does, and a refusal keeps the sheet open. Without
// pages the current index is -1, hence the lower bound of 0. The 1 given to done is what DoModal
// returns.
void CQMTPropSheet::OnOK() {
    auto* page = dynamic_cast<CQMTPropertyPage*>(m_pTabs->currentWidget());
    if (page && !page->OnKillActive()) return;
    m_nStartPage = std::max(0, m_pTabs->currentIndex());
    done(1);
}

// With rows 20 high and a limit of 10, 3 rows give 62, 10 rows give 204 without a scroll bar and
// 11 rows give 204 with one. A fixed height gives 202 with a bar, whatever the row count.
ListSize RowListSize(int rows, int rowHeight, int limit, bool fixedHeight) {
    if (fixedHeight) return {limit * rowHeight + 2, true};
    if (rows < limit) return {rows * rowHeight + 2, false};
    return {limit * rowHeight + 4, rows > limit};
}

CListDialog::CListDialog(int rowValue, int templateId) : CQMTDialog(templateId, nullptr, nullptr, 0), m_nRowValue(rowValue) {
    setWindowFlags(Qt::Widget);
    // Faerbe sets the row colour as the palette's Window colour, which shows only if the widget
    // fills its own background.
    setAutoFillBackground(true);
}

CListDlg* CListDialog::List() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* list = dynamic_cast<CListDlg*>(w)) return list;
    }
    return nullptr;
}

// Does not stop at the first match: the last QDialog on the way up wins, so a sheet is preferred
// to the page inside it. Null if no parent is a dialog.
QWidget* CListDialog::GetOuterDialog() const {
    QWidget* outer = nullptr;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QDialog*>(w)) outer = w;
    }
    return outer;
}

void CListDialog::OnInitDialog() {
    CQMTDialog::OnInitDialog();
}

// Steps in only at the first or last tab stop of the row; in between, the base class moves the
// focus. The position comes from the list's selection, not from this row. With 3 rows and row 1
// selected, Tab on the last stop selects row 2 and enters its first stop; from row 2 it leaves the
// list. Returning true tells Qt that the focus has been dealt with.
bool CListDialog::focusNextPrevChild(bool next) {
    const auto stops = TabStops(this);
    QWidget* focus = QApplication::focusWidget();
    CListDlg* list = List();
    if (!list || stops.empty() || !focus) return CQMTDialog::focusNextPrevChild(next);
    const int at = list->Selected();
    if (next && focus == stops.back()) {
        if (at + 1 >= list->RowCount()) {
            list->LeaveList(true);
        } else {
            list->SelectRow(at + 1);
            if (CListDialog* row = list->Row(at + 1); row && !TabStops(row).empty()) TabStops(row).front()->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    if (!next && focus == stops.front()) {
        if (at <= 0) {
            list->LeaveList(false);
        } else {
            list->SelectRow(at - 1);
            if (CListDialog* row = list->Row(at - 1); row && !TabStops(row).empty()) TabStops(row).back()->setFocus(Qt::BacktabFocusReason);
        }
        return true;
    }
    return CQMTDialog::focusNextPrevChild(next);
}

void CListDialog::keyPressEvent(QKeyEvent* event) {
    // The row's accelerators act for the page.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    int command = 0;
    // Ctrl+Tab becomes 1054 and Ctrl+Shift+Tab 1055. Qt can report Tab with Shift as Key_Backtab,
    // so both forms are tested.
    if (ctrl && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) command = shift || event->key() == Qt::Key_Backtab ? 1055 : 1054;
    if (ctrl && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) command = 1060;
    if (command != 0) {
        if (CQMTMessageTarget* page = MessageTargetOf(List() ? List()->parentWidget() : nullptr)) page->OnPageCommand(command);
        // The key is consumed even if no page was found; passed on, Ctrl+Enter would act as OK in
        // the base class.
        return;
    }
    CQMTDialog::keyPressEvent(event);
}

void CListDialog::mousePressEvent(QMouseEvent* event) {
    // The selection must follow the click, because focusNextPrevChild works out the neighbouring
    // row from it.
    if (CListDlg* list = List()) list->SelectRowOf(this);
    if (!isAncestorOf(QApplication::focusWidget())) {
        const auto stops = TabStops(this);
        if (!stops.empty()) stops.front()->setFocus(Qt::MouseFocusReason);
    }
    CQMTDialog::mousePressEvent(event);
}

// Escape in a row reaches QDialog's reject, which would hide just the row. Instead the outer
// dialog's Cancel button is clicked, after the current event is finished.
void CListDialog::reject() {
    QWidget* outer = GetOuterDialog();
    if (auto* cancel = qobject_cast<QPushButton*>(FindControl(outer, 2))) QTimer::singleShot(0, cancel, &QPushButton::click);
}

std::intptr_t CListDialog::OnItemEdited(int controlId, CWerte* item) {
    if (m_pOwner) return CQMTDialog::OnItemEdited(controlId, item);
    // Without an owner the page owns the values.
    CQMTMessageTarget* page = MessageTargetOf(List() ? List()->parentWidget() : nullptr);
    return page ? page->OnItemEdited(controlId, item) : 0;
}

CListDlg::CListDlg(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    // One pixel above and one below: the 2 that RowListSize adds to the row heights.
    outer->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_pContent = new QWidget(scroll);
    m_pLayout = new QVBoxLayout(m_pContent);
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    // The stretch stays the last layout entry and pushes the rows to the top; AddRow inserts at
    // the row count, which is just before it.
    m_pLayout->addStretch(1);
    scroll->setWidget(m_pContent);
    outer->addWidget(scroll);
}

CListDialog* CListDlg::Row(int index) const {
    return index >= 0 && index < RowCount() ? m_Rows[static_cast<std::size_t>(index)] : nullptr;
}

int CListDlg::AddRow(CListDialog* row) {
    const int index = RowCount();
    row->setParent(m_pContent);
    row->setWindowFlags(Qt::Widget);
    Faerbe(*row, index);
    // Every row keeps its template's height, so the list's height rule holds.
    row->setFixedHeight(row->sizeHint().height());
    m_pLayout->insertWidget(index, row);
    m_Rows.push_back(row);
    // Changing the parent hides a widget, so the row has to be shown explicitly.
    row->show();
    Resize();
    return index;
}

void CListDlg::Faerbe(CListDialog& row, int index) {
    // Rows alternate light yellow and white.
    row.m_Background = index % 2 == 0 ? QColor(255, 255, 192) : QColor(255, 255, 255);
    QPalette p = row.palette();
    p.setColor(QPalette::Window, row.m_Background);
    row.setPalette(p);
}

void CListDlg::DeleteRow(int index) {
    CListDialog* row = Row(index);
    if (!row) return;
    m_Rows.erase(m_Rows.begin() + index);
    m_pLayout->removeWidget(row);
    row->hide();
    row->deleteLater();  // it may be inside its own handler
    // Deleting the last of 3 rows while it is selected moves the selection from 2 to 1; deleting
    // the only row leaves -1.
    if (m_nSelected >= RowCount()) m_nSelected = RowCount() - 1;
    // The colours follow the positions.
    for (int i = index; i < RowCount(); ++i) Faerbe(*m_Rows[static_cast<std::size_t>(i)], i);
    Resize();
}

// Deletes from the end, so no remaining row changes position or needs a new colour.
void CListDlg::ResetContent() {
    while (RowCount() > 0) DeleteRow(RowCount() - 1);
    m_nSelected = -1;
}

// The first row stands for all of them in height and width. An empty list keeps the size it had.
void CListDlg::Resize() {
    if (m_Rows.empty()) return;
    const int rowHeight = m_Rows.front()->height();
    const ListSize size = RowListSize(RowCount(), rowHeight, m_nLimit, m_bFixedHeight);
    const int scroll = size.scrollBar ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    setFixedHeight(size.height);
    setMinimumWidth(m_Rows.front()->sizeHint().width() + scroll);
}

void CListDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Resize();  // the rows know their height once they are polished
}

void CListDlg::SelectRow(int index) { m_nSelected = index; }

void CListDlg::SelectRowOf(const CListDialog* row) {
    for (int i = 0; i < RowCount(); ++i) {
        if (m_Rows[static_cast<std::size_t>(i)] == row) SelectRow(i);
    }
}

// Follows Qt's circular focus chain to the first visible, enabled widget outside the list that
// accepts Tab. Coming back to the list, or 10000 steps, ends the search and leaves the focus where
// it is.
void CListDlg::LeaveList(bool forward) {
    QWidget* w = forward ? nextInFocusChain() : previousInFocusChain();
    for (int guard = 0; w && w != this && guard < 10000; ++guard) {
        if (!isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    }
}

CLBQtabStd::CLBQtabStd(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

int CLBQtabStd::AddRow(const std::string& text) {
    m_Rows.push_back(text);
    updateGeometry();
    update();
    return static_cast<int>(m_Rows.size()) - 1;
}

void CLBQtabStd::ResetRows() {
    m_Rows.clear();
    m_nSelected = -1;
    update();
}

// Neither checks the range nor calls onSelChange; Choose does both for user input.
void CLBQtabStd::SetSelected(int index) {
    m_nSelected = index;
    update();
}

std::pair<QColor, QColor> CLBQtabStd::RowColours(const std::string& text, bool selected) {
    const bool minus = text.find('-') != std::string::npos;
    if (selected) return {minus ? QColor(255, 0, 0) : QColor(0, 128, 0), QColor(255, 255, 255)};
    return minus ? std::pair{QColor(255, 255, 255), QColor(255, 0, 0)} : std::pair{QColor(0, 0, 0), QColor(0, 255, 0)};
}

// Key handling relies on the range check: Up on row 0 asks for -1 and is ignored, while Down with
// nothing selected asks for 0. The callback runs after the change, so Selected() already gives the
// new row.
void CLBQtabStd::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(m_Rows.size()) || index == m_nSelected) return;
    SetSelected(index);
    if (onSelChange) onSelChange(index);
}

void CLBQtabStd::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // This height must be computed as in paintEvent, or clicks hit the wrong row. With a font
    // height of 16, a click at y = 40 chooses row 2.
    const int h = std::max(kRowHeight, fontMetrics().height());
    Choose(static_cast<int>(event->position().y()) / h);
}

void CLBQtabStd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down) Choose(m_nSelected + 1);
    else if (event->key() == Qt::Key_Up) Choose(m_nSelected - 1);
    else QWidget::keyPressEvent(event);
}

QSize CLBQtabStd::sizeHint() const {
    const int h = std::max(kRowHeight, fontMetrics().height());
    return {420, h * static_cast<int>(std::max<std::size_t>(m_Rows.size(), 1))};
}

void CLBQtabStd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Rows are at least as high as the text needs (the list's own 8 pixels would clip it).
    const int h = std::max(kRowHeight, fontMetrics().height());
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const bool selected = static_cast<int>(i) == m_nSelected;
        const QRect r(0, static_cast<int>(i) * h, width(), h);
        const auto [text, background] = RowColours(m_Rows[i], selected);
        painter.fillRect(r, background);
        painter.setPen(text);
        const QStringList columns = QString::fromStdString(m_Rows[i]).split(QLatin1Char('\t'));
        // The size takes the first column, each case a narrower one after it.
        const int first = fontMetrics().horizontalAdvance(QStringLiteral("0.000 x 0.000 m ")) + 4;
        const int next = fontMetrics().horizontalAdvance(QStringLiteral("VL NLV + ")) + 4;
        // If first is 100 and next is 60, the columns start at x = 4, 104 and 164.
        for (int c = 0; c < columns.size(); ++c)
            painter.drawText(r.adjusted(4 + (c == 0 ? 0 : first + (c - 1) * next), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             columns[c]);
        if (selected) {
            painter.setPen(Qt::black);
            // A one-pixel outline is drawn one pixel past the rectangle's width and height, so it
            // is shrunk to stay inside the row.
            painter.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

}  // namespace kestrel::ui
