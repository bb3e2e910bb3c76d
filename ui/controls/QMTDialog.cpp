/*
 * Moves values between a dialog's controls and its CWerte items, validates them through the owner
 * and leads the user from one faulty field to the next. ExchangeItems is the centre: handlers
 * store the controls, let the owner change or check values, then load the controls again.
 * CheckItems fills the error list, which RefreshColours paints and OnNextError works through with
 * its cursor. OnInitDialog runs on the first show and connects the buttons by control id. Closing
 * goes through the virtual EndWithResult, so embedded pages and rows can end differently from a
 * window.
 */
#include "ui/controls/QMTDialog.h"

#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/Werte.h"
#include "ui/controls/ControlRules.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/SmallControls.h"
#include "ui/controls/SmallWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace kestrel::ui {

namespace {

constexpr unsigned kF8Suffix = 147;  // " (F8 = nächste Falscheingabe)"
constexpr std::size_t kMaxExchangeText = 253;

// Shared by all dialogs and null again once the bar is destroyed. A dialog reads it in
// OnInitDialog, so the bar has to be set before that dialog is first shown.
QPointer<QStatusBar>& MainStatusBar() {
    static QPointer<QStatusBar> bar;
    return bar;
}

// The default asks with a CDlgEinheit that starts at the item's present unit; an empty result
// means the user cancelled. SetUnitChooser replaces it for all dialogs.
CQMTDialog::UnitChooser& Chooser() {
    static CQMTDialog::UnitChooser chooser = [](unsigned short key, QWidget* parent) -> std::optional<unsigned short> {
        CDlgEinheit dialog(parent);
        dialog.m_nUnitKey = key;
        if (dialog.exec() != 1) return std::nullopt;
        return dialog.m_nUnitKey;
    };
    return chooser;
}

}  // namespace

void CQMTDialog::SetMainStatusBar(QStatusBar* bar) { MainStatusBar() = bar; }
void CQMTDialog::SetUnitChooser(UnitChooser chooser) { Chooser() = std::move(chooser); }

CQMTDialog::CQMTDialog(int templateId, QWidget* parent, CQMTBase* owner, int promptMode)
    : QDialog(parent), m_pOwner(owner), m_nPromptMode(promptMode), m_nTemplateId(templateId) {
    // Recolours only when the focus enters, leaves or moves within this dialog, since the
    // application signal reports focus changes everywhere.
    m_FocusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now))) RefreshColours();
    });
}

// The children go after this part of the dialog: their focus changes must
// not reach it any more.
CQMTDialog::~CQMTDialog() { disconnect(m_FocusConnection); }

// Null and duplicates are ignored. The list holds plain pointers, so an item has to be removed
// before it is destroyed while the dialog is still in use. The order of adding is the order of
// storing and loading.
void CQMTDialog::AddItem(CWerte* item) {
    if (item && std::find(m_Items.begin(), m_Items.end(), item) == m_Items.end()) m_Items.push_back(item);
}

void CQMTDialog::RemoveItem(CWerte* item) { std::erase(m_Items, item); }

void CQMTDialog::MarkControl(int controlId) { m_MarkedIds.push_back(controlId); }

CParsedEdit* CQMTDialog::EditOf(int controlId) { return qobject_cast<CParsedEdit*>(FindControl(this, controlId)); }

// False means just one thing: a modified CParsedEdit failed its validation. A missing control, or
// one without text, counts as success. More specific classes are tried first, so that a control
// derived from QComboBox or QLineEdit does not end in the general branch.
bool CQMTDialog::StoreText(CWerte& item) {
    QWidget* control = FindControl(this, item.GetID());
    if (!control) return true;
    QString text;
    if (auto* edit = qobject_cast<CParsedEdit*>(control)) {
        // An untouched edit is skipped, so its value is not read back from the displayed text.
        if (!edit->isModified()) return true;
        if (!edit->ValidateText()) return false;
        text = edit->text();
    } else if (auto* my = qobject_cast<CMyComboBox*>(control)) {
        text = QString::fromStdString(my->GetItemText());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        text = combo->currentText();
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        text = line->text();
    } else {
        // Buttons and the like hold no text of the item: the binding table exchanges them.
        return true;
    }
    item.SetText(text.left(static_cast<int>(kMaxExchangeText)).toStdString());
    return true;
}

void CQMTDialog::LoadText(const CWerte& item) {
    QWidget* control = FindControl(this, item.GetID());
    if (!control) return;
    const QString text = QString::fromStdString(item.GetText(false));
    if (auto* my = qobject_cast<CMyComboBox*>(control)) {
        my->SetItemText(text.toStdString());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCurrentText(text);
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
        // StoreText and CommitModifiedEdits take the modified flag as a sign of user input, so
        // loaded text must not carry it.
        line->setModified(false);
        // Setting the text drops the selection; selecting again lets the next keystroke replace
        // the whole value.
        if (line->hasFocus()) line->selectAll();
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    }
    if (item.GetUnitLabelID() != 0) {
        if (auto* unit = qobject_cast<QLabel*>(FindControl(this, item.GetUnitLabelID()))) {
            unit->setText(QString::fromStdString(std::string(item.GetUnitName())));
        }
    }
}

// Returns 0 only if a store fails, and then the items before the failing one are already stored.
// While the lock is set nothing is moved and the answer is 1. Items handled by the binding table
// are left out of the text loops, so each value has one route.
int CQMTDialog::ExchangeItems(bool store) {
    if (m_bExchangeLock) return 1;
    if (store) {
        m_Bindung.Store();
        for (CWerte* item : m_Items)
            if (!m_Bindung.Exchanges(item) && !StoreText(*item)) return 0;
        return 1;
    }
    // The owner sets its proposals before the loop, so that the controls show them.
    if (m_pOwner) m_pOwner->SetProposal();
    for (CWerte* item : m_Items)
        if (!m_Bindung.Exchanges(item)) LoadText(*item);
    m_Bindung.Load();
    RefreshColours();
    return 1;
}

void CQMTDialog::ShowItem(const CWerte& item) {
    if (!m_Bindung.LoadItem(item)) LoadText(item);
}

void CQMTDialog::CommitModifiedEdits() {
    // OnItemEdited may run owner code; that code must not add or remove items of this dialog while
    // the loop is walking the list.
    for (CWerte* item : m_Items) {
        if (auto* edit = EditOf(item->GetID()); edit && edit->isModified()) OnItemEdited(0, item);
    }
}

void CQMTDialog::ClearErrors() {
    m_strError.clear();
    m_ErrorList.clear();
    m_ErrorCursor.reset();
}

// Returns 2 for faults and 1 for none, also 1 without an owner. Pending edits are committed first
// so that validation sees what was typed, and old errors are cleared before Validate fills the
// list anew.
int CQMTDialog::CheckItems() {
    CommitModifiedEdits();
    ClearErrors();
    const bool failed = m_pOwner && m_pOwner->Validate(&m_strError, &m_ErrorList);
    RefreshColours();
    return failed ? 2 : 1;
}

void CQMTDialog::WarnWithF8(const std::string& text) {
    const std::string warning = text + LoadString(kF8Suffix);
    OnShowPrompt(Msg::kPromptWarning, &warning);
}

// Returns 1 if there is nothing to show here, which includes a first fault whose control is not in
// this dialog, and 0 if faults remain. The owner's status saves a full check when it is not
// faulty.
int CQMTDialog::CheckAndShowErrors() {
    if (!m_pOwner || m_pOwner->GetStatus() != kStatusFaulty) return 1;
    if (CheckItems() == 1) return 1;
    m_ErrorCursor.reset();
    if (m_ErrorList.empty()) return 0;
    QWidget* control = FindControl(this, m_ErrorList.front());
    if (!control) return 1;
    QCursor::setPos(control->mapToGlobal(QPoint(control->width(), 0)));
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<CParsedEdit*>(control)) {
        std::string text = edit->GetCheckText();
        if (text.empty()) text = m_pOwner->GetExtraText(m_ErrorList.front());
        WarnWithF8(text);
    }
    // The cursor stays on the first entry, so OnNextError tests that field before moving on.
    m_ErrorCursor = 0;
    return 0;
}

void CQMTDialog::FitIntoTabControl(int tabIndex) {
    if (tabIndex == -1) return;
    QTabWidget* tabs = nullptr;
    for (QWidget* w = parentWidget(); w && !tabs; w = w->parentWidget()) tabs = qobject_cast<QTabWidget*>(w);
    if (!tabs) return;
    const QRect item = tabs->tabBar()->tabRect(tabIndex);
    const auto pos = tabs->tabPosition();
    // The two flags together name the side: tabs at the bottom give vertical false and far true,
    // tabs at the left vertical true and far false.
    const bool vertical = pos == QTabWidget::West || pos == QTabWidget::East;
    const bool far = pos == QTabWidget::East || pos == QTabWidget::South;
    const Rect r = FitIntoTab({0, 0, tabs->width(), tabs->height()}, item.width(), item.height(), 1, vertical, far);
    setGeometry(r.x, r.y, r.width, r.height);
}

void CQMTDialog::PlaceWindow() {
    // An embedded page or row stays where its container puts it.
    if (!isWindow()) return;
    // With the parent window centred at (500, 400), a 300 x 200 dialog has its own centre at (149,
    // 99) and moves to (351, 301).
    if (QWidget* p = parentWidget()) move(p->window()->geometry().center() - rect().center());
}

void CQMTDialog::EndWithResult() {
    ExchangeItems(true);
    done(m_nResultCode);
}

void CQMTDialog::OnProposalApplied(CWerte*) {}

// The controls are stored first, because the reload after SetDefault would otherwise overwrite
// what was typed in other fields. The hook runs last, when the proposal is already displayed.
std::intptr_t CQMTDialog::OnItemProposal(CWerte* item) {
    if (!m_pOwner || !m_bActive || !item) return 0;
    ExchangeItems(true);
    m_pOwner->SetDefault(*item);
    ExchangeItems(false);
    OnProposalApplied(item);
    return 1;
}

// The controls are stored even when the dialog is inactive or has no owner; only saving the
// defaults depends on those.
std::intptr_t CQMTDialog::OnItemPreset(CWerte*) {
    ExchangeItems(true);
    if (!m_pOwner || !m_bActive) return 0;
    m_pOwner->SaveDefaults();
    return 1;
}

// Cancelling the chooser leaves everything untouched. After a choice the text is stored while the
// old unit still applies, then the unit changes, the owner reacts and the controls are reloaded.
// Items that do not belong to this dialog are refused.
std::intptr_t CQMTDialog::OnItemUnit(CWerte* item) {
    if (!item || std::find(m_Items.begin(), m_Items.end(), item) == m_Items.end()) return 0;
    const auto chosen = Chooser()(item->GetUnit(), this);
    if (!chosen) return 0;
    ExchangeItems(true);
    item->SetUnit(*chosen);
    if (m_pOwner) m_pOwner->OnUnitChanged(*item);
    ExchangeItems(false);
    if (m_pOwner) m_pOwner->SaveUnitSetting(*item);
    return 1;
}

// The reload shows values the owner may have changed in response to this one. The answer is the
// owner's, or 0 without an owner or item.
std::intptr_t CQMTDialog::OnItemEdited(int, CWerte* item) {
    ExchangeItems(true);
    const std::intptr_t answer = (m_pOwner && item) ? m_pOwner->OnValueChanged(*item) : 0;
    ExchangeItems(false);
    return answer;
}

// Mode 1 uses the dialog's own prompt, otherwise the status bar is used if there is one. A null
// text clears the status bar, and tabs become spaces there. The answer is 0 if there is nowhere to
// show the prompt.
std::intptr_t CQMTDialog::OnShowPrompt(int kind, const std::string* text) {
    if (!m_pPrompt && !m_pPromptLine) return 0;
    if (m_nPromptMode == 1 && m_pPrompt) {
        m_pPrompt->Show(kind, text ? std::optional<std::string>(*text) : std::nullopt);
    } else if (m_pPromptLine) {
        if (kind == Msg::kPromptWarning && m_pPromptLine->isVisible()) MessageBeep();
        QString line = text ? QString::fromStdString(*text) : QString();
        line.replace(QLatin1Char('\t'), QLatin1Char(' '));
        m_pPromptLine->showMessage(line);
    }
    return 1;
}

// The request is recorded before OnOK is queued, so it can be read after the dialog closes; the
// calling handler returns first.
std::intptr_t CQMTDialog::OnSelectAndClose(std::intptr_t kind, std::intptr_t index) {
    m_SelectRequest[0] = kind;
    m_SelectRequest[1] = index;
    QTimer::singleShot(0, this, [this] { OnOK(); });
    return 1;
}

std::intptr_t CQMTDialog::OnShowErrors() {
    if (m_ErrorList.empty() && m_strError.empty()) return 0;
    CZeigFehler dialog(this);
    dialog.SetErrorText(m_strError);
    dialog.exec();
    if (!m_ErrorList.empty()) {
        if (QWidget* c = FindControl(this, m_ErrorList.front())) c->setFocus(Qt::OtherFocusReason);
        // Points at the second entry. With a single entry this is already past the end, and
        // OnNextError then closes the dialog.
        m_ErrorCursor = 1;
    }
    return 1;
}

// An edit that is still wrong keeps the cursor and repeats its warning. With errors 10, 11 and 12,
// once 10 and 12 are corrected the list shrinks to 11 and the cursor returns to 0, so field 11
// gets the focus. An entry that is no CParsedEdit cannot be tested and is stepped over. Running
// past the end, or emptying the list, ends the dialog.
std::intptr_t CQMTDialog::OnNextError(int, CWerte* item) {
    if (m_ErrorList.empty()) return 0;
    if (!m_ErrorCursor || *m_ErrorCursor >= m_ErrorList.size()) {
        EndWithResult();
        return 1;
    }
    if (auto* edit = EditOf(m_ErrorList[*m_ErrorCursor])) {
        const std::string text = edit->GetCheckText();
        if (!text.empty()) {
            WarnWithF8(text);
            return 1;
        }
        // Right now: drop every corrected entry and start again at the head.
        OnItemEdited(0, item);
        std::erase_if(m_ErrorList, [this](int id) {
            auto* e = EditOf(id);
            // Entries without a CParsedEdit stay in the list, as nothing here can tell whether
            // they were corrected.
            return e && e->GetCheckText().empty();
        });
        m_ErrorCursor = 0;
        RefreshColours();
        if (m_ErrorList.empty()) {
            EndWithResult();
            return 1;
        }
    } else {
        ++*m_ErrorCursor;
    }
    if (*m_ErrorCursor >= m_ErrorList.size()) {
        EndWithResult();
        return 1;
    }
    QWidget* control = FindControl(this, m_ErrorList[*m_ErrorCursor]);
    if (control) control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<CParsedEdit*>(control)) WarnWithF8(edit->GetCheckText());
    return 1;
}

std::intptr_t CQMTDialog::OnEndWithCode(int code) {
    m_nResultCode = code;
    EndWithResult();
    return 1;
}

void CQMTDialog::OnHelp() { ShowHelp(m_nHelpContext); }

// Enter can mean "next field" instead of OK. In that case the dialog stays open, and the focus
// moves on after the current event, provided it was inside the dialog.
void CQMTDialog::OnOK() {
    m_nResultCode = 1;
    QWidget* focus = QApplication::focusWidget();
    const bool alt = QApplication::keyboardModifiers() & Qt::AltModifier;
    const bool mouse = QApplication::mouseButtons() & Qt::LeftButton;
    if (EnterMovesOn(EnterMovesOnOption(), alt, mouse, ControlId(focus))) {
        if (focus && isAncestorOf(focus)) QTimer::singleShot(0, this, [this] { focusNextChild(); });
        return;
    }
    EndWithResult();
}

// Sends QDialog's own accept through the same Enter rule and store.
void CQMTDialog::accept() { OnOK(); }

bool CQMTDialog::focusNextPrevChild(bool next) {
    // A page being hidden with the focus inside hands the focus on: no Tab of the user's, no next mask.
    if (!isWindow() && isVisible()) {
        QWidget* p = parentWidget();
        const bool inTabs = qobject_cast<QStackedWidget*>(p) && qobject_cast<QTabWidget*>(p->parentWidget());
        // QStackedWidget is itself a QFrame, so the tab case has to be excluded here. If neither
        // case applies, or LeavePage declines, Qt's usual focus order is used.
        const bool inFrame = !inTabs && (qobject_cast<QFrame*>(p) || qobject_cast<QLabel*>(p));
        if ((inTabs || inFrame) && CSteuerTabControl::LeavePage(this, next, inFrame)) return true;
    }
    return QDialog::focusNextPrevChild(next);
}

void CQMTDialog::RefreshColours() {
    const QPalette base = palette();
    QWidget* focus = QApplication::focusWidget();
    for (QWidget* w : findChildren<QWidget*>()) {
        const int id = ControlId(w);
        if (id == 0) continue;
        const bool label = qobject_cast<QLabel*>(w) != nullptr;
        const bool edit = qobject_cast<QLineEdit*>(w) != nullptr;
        const bool marked = std::find(m_MarkedIds.begin(), m_MarkedIds.end(), id) != m_MarkedIds.end();
        const bool wrong = std::find(m_ErrorList.begin(), m_ErrorList.end(), id) != m_ErrorList.end();
        // Starting from the dialog's palette removes the colour of the previous round; without it
        // a corrected field would stay red. Widgets without a control id are left alone.
        QPalette p = base;
        switch (ChooseControlColour(label, marked, wrong, edit, w == focus)) {
            case ControlColour::MarkedBlue: p.setColor(QPalette::WindowText, QColor(0, 0, 255)); break;
            case ControlColour::ErrorRed: p.setColor(QPalette::Base, QColor(255, 0, 0)); break;
            case ControlColour::FocusCyan: p.setColor(QPalette::Base, QColor(0, 255, 255)); break;
            case ControlColour::Default: break;
        }
        w->setPalette(p);
    }
}

// Does not load the items. Buttons are looked up by id and missing ones are skipped, so a template
// needs only those it uses.
void CQMTDialog::OnInitDialog() {
    PlaceWindow();
    if (!m_strTitle.empty()) setWindowTitle(QString::fromStdString(m_strTitle));
    if (m_nPromptMode == 1) {
        m_pPrompt = new CPromptMessage(this);  // a child: the dialog owns it
        // The prompt line lies under the controls, never over them.
        if (QLayout* l = layout()) {
            QMargins margins = l->contentsMargins();
            // A bottom margin of 9 and a prompt 20 high give 29, which keeps the controls clear of
            // the prompt.
            margins.setBottom(margins.bottom() + m_pPrompt->height());
            l->setContentsMargins(margins);
            l->activate();
        }
    } else if (m_nPromptMode == 2) {
        m_pPromptLine = MainStatusBar();
    }
    if (auto* ok = qobject_cast<QPushButton*>(FindControl(this, 1))) connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QPushButton*>(FindControl(this, 2))) connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    if (auto* three = qobject_cast<QPushButton*>(FindControl(this, 3))) connect(three, &QPushButton::clicked, this, [this] { OnEndWithCode(3); });
    if (auto* help = qobject_cast<QPushButton*>(FindControl(this, 32773))) connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
}

void CQMTDialog::showEvent(QShowEvent* event) {
    if (!m_bInitialised) {
        // Set before the call, so that a show event raised during initialisation does not start it
        // again.
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CQMTDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && !(event->modifiers() & Qt::ShiftModifier)) {
        const auto* item = dynamic_cast<CDlgItem*>(QApplication::focusWidget());
        const int id = item ? item->HelpId() : 0;
        // The focused control's help id comes first; 0 means it has none, and the dialog's own
        // context is used.
        ShowHelp(id != 0 ? id : m_nHelpContext);
        return;
    }
    // Handled here, before QDialog can click its default button, so that Enter follows the rule in
    // OnOK. Escape still goes to QDialog and ends in reject.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace kestrel::ui
