/*
 * Paints a coloured prompt strip along a dialog's bottom edge and runs three small dialogs: an
 * error text, a unit choice and a list of earlier inputs. The dialogs are built from the tables
 * below, and the methods look their controls up again by id, so an id must change in both places.
 * The two choosers end with 1 when an entry was taken and with 2 when there was none to take; the
 * caller then reads the result from the object.
 */
#include "ui/controls/SmallWindows.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "foundation/values/Werte.h"
#include "ui/controls/ControlRules.h"
#include "ui/controls/DialogTemplate.h"

#include <QEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace kestrel::ui {

namespace {

const DialogTemplate kTemplate121 = {121, "Eingabefehler",
                                     {{1050, CtlKind::TextView, "", 0, 0, 1, 3},
                                      {1, CtlKind::DefaultButton, "&Weiter", 1, 1},
                                      {32773, CtlKind::Button, "Hilfe", 1, 2}}};

const DialogTemplate kTemplate109 = {109, "Auswahl Maßeinheit",
                                     {{1045, CtlKind::List, "", 0, 0, 1, 2},
                                      {1, CtlKind::DefaultButton, "&Weiter", 1, 0},
                                      {2, CtlKind::Button, "Abbruch", 1, 1}}};

const DialogTemplate kTemplate155 = {
    155, "Historie",
    {{-1, CtlKind::Label,
      "Hier sehen Sie die letzten Werte, die Sie bereits eingegeben hatten. Den Wert, den Sie hier "
      "auswählen, wird in das Eingabefeld übernommen.",
      0, 0, 1, 2},
     {1089, CtlKind::List, "", 1, 0, 1, 2},
     {1, CtlKind::DefaultButton, "&Weiter", 2, 0},
     {2, CtlKind::Button, "Abbruch", 2, 1}}};

constexpr int kPromptHeight = 20;  // 12 dialog units of the template

}  // namespace

// The owner must not be null. Filtering its events lets the strip follow its size without the
// owner's help.
CPromptMessage::CPromptMessage(QWidget* owner) : QWidget(owner) {
    setFixedHeight(kPromptHeight);
    owner->installEventFilter(this);
    PlaceAtBottom();
    show();
}

void CPromptMessage::PlaceAtBottom() {
    if (QWidget* owner = parentWidget()) setGeometry(0, owner->height() - kPromptHeight, owner->width(), kPromptHeight);
}

bool CPromptMessage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) PlaceAtBottom();
    return QWidget::eventFilter(watched, event);
}

// After "A" and "B" the previous text is "A"; a call without text makes it current again and asks
// for one bare repaint. Showing the same line twice leaves the previous text alone, so a repeat
// cannot push it out.
void CPromptMessage::Show(int kind, const std::optional<std::string>& text) {
    if (text) {
        const std::string line = PromptLineText(*text);
        if (line != m_strText) m_strPrevious = m_strText;
        m_strText = line;
        m_bBackgroundOnly = false;
    } else {
        m_strText = m_strPrevious;
        m_bBackgroundOnly = true;
    }
    if (kind == 1) MessageBeep();
    m_nKind = kind;
    update();
}

int CPromptMessage::FontHeight() const {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // Without a screen 768 pixels are assumed. The sign is turned because the font is set by a
    // positive pixel size.
    return -PromptFontHeight(screen ? screen->geometry().height() : 768);
}

void CPromptMessage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor background(0, 0, 255);
    QColor foreground(255, 255, 255);
    // Kind 1 is white on red, 0 and 3 are white on blue; other kinds paint black on black, which
    // hides the text.
    if (m_nKind == 1) {
        background = QColor(255, 0, 0);
    } else if (m_nKind != 0 && m_nKind != 3) {
        background = Qt::black;
        foreground = Qt::black;
    }
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(inner, background);
    // Painting uses up the flag: this pass shows the bare background, the next one the text that
    // Show brought back.
    if (m_bBackgroundOnly) {
        m_bBackgroundOnly = false;
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(FontHeight());
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(foreground);
    const std::string shown = m_strText.empty() ? LoadString(40) : m_strText;
    painter.drawText(inner.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(shown));
}

CZeigFehler::CZeigFehler(QWidget* parent) : QDialog(parent) {
    BuildFromTemplate(*this, kTemplate121);
    if (auto* ok = qobject_cast<QPushButton*>(FindControl(this, 1))) connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CZeigFehler::SetErrorText(const std::string& text) {
    if (auto* view = qobject_cast<QPlainTextEdit*>(FindControl(this, 1050))) view->setPlainText(QString::fromStdString(text));
}

CDlgEinheit::CDlgEinheit(QWidget* parent) : CQMTDialog(109, parent, nullptr, 1) {
    BuildFromTemplate(*this, kTemplate109);
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
}

QListWidget* CDlgEinheit::List() const { return qobject_cast<QListWidget*>(FindControl(const_cast<CDlgEinheit*>(this), 1045)); }

void CDlgEinheit::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    List()->clear();
    for (const std::string& name : CMEinheitListe::Instance().FillUnitList(m_nUnitKey)) {
        List()->addItem(QString::fromStdString(name));
    }
    // The key's low byte is the row: key 0x0203 selects row 3. The key must be set before the
    // dialog opens.
    List()->setCurrentRow(m_nUnitKey & 0xFF);
}

void CDlgEinheit::Choose() {
    // Without a chosen entry there is no index for the key: that ends as Cancel.
    const auto key = UnitKeyAfterChoice(m_nUnitKey, List()->currentRow());
    if (!key) {
        done(2);
        return;
    }
    m_nUnitKey = *key;
    done(1);
}

void CDlgEinheit::OnOK() {
    QWidget* focus = QApplication::focusWidget();
    // With the option on, Enter outside the button with id 1 goes to the base dialog, and no unit
    // is taken here.
    if (EnterMovesOnOption() && ControlId(focus) != 1) {
        CQMTDialog::OnOK();
        return;
    }
    Choose();
}

CDlgHistorie::CDlgHistorie(QWidget* parent) : QDialog(parent) {
    BuildFromTemplate(*this, kTemplate155);
    if (auto* ok = qobject_cast<QPushButton*>(FindControl(this, 1))) connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    if (auto* cancel = qobject_cast<QPushButton*>(FindControl(this, 2))) connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(List(), &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

QListWidget* CDlgHistorie::List() const { return qobject_cast<QListWidget*>(FindControl(const_cast<CDlgHistorie*>(this), 1089)); }

bool CDlgHistorie::Fill() {
    List()->clear();
    if (!m_pWerte) return false;
    // True fetches the first undo text and false the following one, until none comes back. Empty
    // texts are left out of the list but do not end the walk.
    for (auto text = m_pWerte->GetUndoText(true); text; text = m_pWerte->GetUndoText(false)) {
        if (!text->empty()) List()->addItem(QString::fromStdString(*text));
    }
    if (List()->count() > 0) List()->setCurrentRow(0);
    return true;
}

// Without a current row m_strChosen keeps its old value, so ChosenText() belongs to this run only
// if the result is 1.
void CDlgHistorie::OnOK() {
    if (!List()->currentItem()) {
        done(2);
        return;
    }
    m_strChosen = List()->currentItem()->text().toStdString();
    done(1);
}

// Without an item the dialog does not appear and the result is 2. The cancel button ends through
// reject, which gives 0, so callers should test for 1.
int CDlgHistorie::exec() {
    if (!Fill()) return 2;
    return QDialog::exec();
}

}  // namespace kestrel::ui
