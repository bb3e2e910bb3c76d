/*
 * Lets the user pick or delete a stored remark, and asks for the match code of a new one. Both
 * dialogs are built from a template and end with 1 for a result or 2 for none; the opener then
 * reads the result from a public string. In the list dialog each action goes through
 * GewaehlterSatz, which turns the selected entry into the table's current record. Both dialogs
 * work on the table passed in, which must outlive them, since the list dialog still uses it in its
 * destructor.
 */
#include "masterdata/bemerkung/DlgBemDBV2.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/bemerkung/BemerkungTexte.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"
#include "ui/controls/SmallControls.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel {

using ui::CtlKind;

namespace {

// The constructor and Liste find the controls by these numbers, so a number changed here must be
// changed there too.
const ui::DialogTemplate kTemplate389 = {CDlgBemDBV2::kTemplate, "Bemerkungstexte",
                                         {{1059, CtlKind::List, "", 0, 0, 1, 3},
                                          {1, CtlKind::DefaultButton, "&Weiter", 1, 0},
                                          {3, CtlKind::Button, "&Löschen", 1, 1},
                                          {2, CtlKind::Button, "Abbruch", 1, 2}}};

// The frame 1547 only holds the place; the constructor puts the line edit there under the same
// number.
const ui::DialogTemplate kTemplate1543 = {
    CDlgMatchCode::kTemplate, "Matchcode",
    {{-1, CtlKind::Label,
      "Geben Sie hier bitte einen Matchcode ein. Dieser Matchcode erleichtert es Ihnen anschließend den "
      "Bemerkungstext leichter zu finden.",
      0, 0, 1, 2},
     {1547, CtlKind::Frame, "", 1, 0},
     {1, CtlKind::DefaultButton, "&Weiter", 1, 1}}};

// Gives null when the control is no push button, and connect needs a real one.
QPushButton* Knopf(QWidget* dialog, int id) { return qobject_cast<QPushButton*>(ui::FindControl(dialog, id)); }

}  // namespace

CDlgBemDBV2::CDlgBemDBV2(QWidget* parent, CBemerkunTable& table) : QDialog(parent), m_Table(table) {
    ui::BuildFromTemplate(*this, kTemplate389);
    ui::SetTooltips(*this, {{1, 10458}, {2, 10424}, {3, 10459}});
    QFont fest = font();
    // The entries are padded with blanks, so their columns line up only in a fixed-pitch font.
    fest.setFamilies({QStringLiteral("Courier New"), QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
    fest.setStyleHint(QFont::TypeWriter);
    fest.setWeight(QFont::Normal);
    Liste()->setFont(fest);
    // The list sorts as the dialog's combo box did: by text, without regard to case.
    QStringList eintraege;
    for (const std::string& e : BemerkungEintraege(m_Table)) eintraege << QString::fromStdString(e);
    std::sort(eintraege.begin(), eintraege.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    Liste()->addItems(eintraege);
    // Code, blank and a full remark take 20 + 1 + 50 = 71 characters; the record number of such an
    // entry starts 30 blanks later, beyond the 72 that this width asks for. The font must be set
    // before, because the width is measured with it.
    Liste()->setMinimumWidth(Liste()->fontMetrics().horizontalAdvance(QString(72, QChar('x'))));
    connect(Liste(), &QListWidget::itemDoubleClicked, this, [this] { OnWeiter(); });
    Liste()->setFocus();
    connect(Knopf(this, 1), &QPushButton::clicked, this, [this] { OnWeiter(); });
    connect(Knopf(this, 3), &QPushButton::clicked, this, [this] { OnLoeschen(); });
    connect(Knopf(this, 2), &QPushButton::clicked, this, [this] { done(2); });
}

CDlgBemDBV2::~CDlgBemDBV2() {
    // Packing renumbers the records, which would make the numbers in the remaining entries wrong,
    // so it waits until the list is no longer used. Without a deletion the file is left alone.
    if (m_bGeloescht) PackeBemerkungen(m_Table);
}

QListWidget* CDlgBemDBV2::Liste() const {
    return qobject_cast<QListWidget*>(ui::FindControl(const_cast<CDlgBemDBV2*>(this), 1059));
}

std::optional<std::uint32_t> CDlgBemDBV2::GewaehlterSatz() {
    const QListWidgetItem* item = Liste()->currentItem();
    // An item can be current, with the focus frame on it, without being selected.
    if (!item || !item->isSelected()) return std::nullopt;
    const std::optional<std::uint32_t> satz = EintragSatz(item->text().toStdString());
    if (!satz || m_Table.Go(*satz) != dbase::DbStatus::Ok) return std::nullopt;
    return satz;
}

void CDlgBemDBV2::OnWeiter() {
    // Only a remark the user chose is handed over.
    const std::optional<std::uint32_t> satz = GewaehlterSatz();
    if (!satz) {
        done(2);
        return;
    }
    m_strText = BemerkungText(m_Table, *satz);
    done(1);
}

void CDlgBemDBV2::OnLoeschen() {
    const std::optional<std::uint32_t> satz = GewaehlterSatz();
    // When nothing is selected or the record cannot be marked, the entry stays in the list.
    if (!satz || !LoescheBemerkung(m_Table, *satz)) return;
    m_bGeloescht = true;
    // takeItem hands the item over to the caller, so it must be deleted here.
    delete Liste()->takeItem(Liste()->currentRow());
    // After the removal a neighbouring entry could become current; clearing it keeps a second
    // click from deleting the next remark unasked.
    Liste()->setCurrentRow(-1);
}

CDlgMatchCode::CDlgMatchCode(QWidget* parent, CBemerkunTable& table) : QDialog(parent), m_Table(table) {
    ui::BuildFromTemplate(*this, kTemplate1543);
    auto* edit = new QLineEdit(this);
    // The same 20 characters that a list entry shows of the code.
    edit->setMaxLength(20);
    ui::ReplaceControl(*this, 1547, edit);
    // The edit turns typed letters into lower case.
    connect(edit, &QLineEdit::textEdited, this, [edit](const QString& text) {
        // setText moves the cursor to the end, so its place is kept: typing B into "ac" after the
        // a gives "abc" with the cursor still behind the b. setText does not emit textEdited, so
        // this handler is not entered again.
        const int at = edit->cursorPosition();
        edit->setText(text.toLower());
        edit->setCursorPosition(at);
    });
    connect(Knopf(this, 1), &QPushButton::clicked, this, [this] { OnWeiter(); });
    // The edit comes first, as in the template: typing goes into it.
    setTabOrder(edit, Knopf(this, 1));
    edit->setFocus();
    setMinimumWidth(360);
}

QLineEdit* CDlgMatchCode::Edit() const {
    return qobject_cast<QLineEdit*>(ui::FindControl(const_cast<CDlgMatchCode*>(this), 1547));
}

void CDlgMatchCode::OnWeiter() {
    m_strMatchCode = Edit()->text().toStdString();
    if (const std::optional<std::uint32_t> satz = FindeMatchcode(m_Table, m_strMatchCode)) {
        // An answer other than Yes counts as No.
        if (MessageBox(10915, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
            Edit()->setFocus();
            return;
        }
        // The old remark is gone before the dialog ends, so the opener can store the new text
        // under a free code.
        LoescheBemerkung(m_Table, *satz);
        PackeBemerkungen(m_Table);
    }
    done(1);
}

}  // namespace kestrel
