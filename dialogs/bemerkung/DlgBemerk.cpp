/*
 * Edits a remark as formatted text and hands it back both as RTF and as plain text. The
 * constructor builds the controls from a template and swaps the placeholders for the real editor,
 * lists and buttons; the first show loads m_strText, and OnWeiter writes the results. Cursor and
 * selection signals run OnSelChange, which brings the format controls in line with the text, while
 * the controls' own handlers apply formats through Anwenden. m_bInAuswahl keeps the first path
 * from re-entering itself, and m_bGeaendert decides whether the stored text is kept or written
 * anew.
 */
#include "dialogs/bemerkung/DlgBemerk.h"

#include "foundation/app/Prompter.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "masterdata/bemerkung/BemerkungTexte.h"
#include "masterdata/bemerkung/DlgBemDBV2.h"
#include "platform/report/Rtf.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/QMTMessages.h"
#include "ui/controls/SmallControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// Stands outside the namespace because Q_INIT_RESOURCE declares an external function and fails to
// link from inside one.
static void InitBemerkungBilder() { Q_INIT_RESOURCE(bemerkung); }

namespace kestrel {

using ui::CtlKind;

namespace {

// The Frame entries are placeholders that the constructor replaces by id with the editor, the two
// lists and the three format buttons; the ids must match those used there and in the accessors.
const ui::DialogTemplate kTemplate147 = {CDlgBemerk::kTemplate, "Bemerkungen",
                                         {{9000, CtlKind::Frame, "", 0, 0, 1, 3},
                                          {9005, CtlKind::Frame, "", 0, 3},
                                          {9011, CtlKind::Frame, "F", 0, 4},
                                          {9017, CtlKind::Frame, "K", 0, 5},
                                          {9013, CtlKind::Frame, "U", 0, 6},
                                          {1031, CtlKind::Frame, "", 1, 0, 1, 7},
                                          {1, CtlKind::DefaultButton, "&Weiter", 2, 0},
                                          {5, CtlKind::Button, "&Aus Datenb.", 2, 1},
                                          {6, CtlKind::Button, "&In Datenb.", 2, 2},
                                          {1718, CtlKind::Button, "&Löschen", 2, 3},
                                          {32773, CtlKind::Button, "Hilfe", 2, 4},
                                          {2, CtlKind::Button, "Abbruch", 2, 5, 1, 2}}};

// Offered for scalable faces, which can be drawn at any size and so have no fixed list of their
// own.
constexpr int kStandardGroessen[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The first type found wins when pasting, and the first entry is the one written when copying.
constexpr const char* kRtfTypen[] = {"text/rtf", "application/rtf"};

// Text without a face of its own is shown in the document's default font, so that face is reported
// instead of an empty name.
QString Familie(const QTextCharFormat& f, const QTextDocument& doc) {
    QString name = f.fontFamilies().toStringList().value(0);
    return name.isEmpty() ? doc.defaultFont().family() : name;
}

double Punkte(const QTextCharFormat& f, const QTextDocument& doc) {
    // Qt answers 0 for a format without a point size; the default font's size stands in for it.
    const double p = f.fontPointSize();
    return p > 0 ? p : doc.defaultFont().pointSizeF();
}

// The format of the selection as the rich edit reports it: a face or size
// that differs within the selection is not reported (empty, 0); an effect
// counts when the whole selection has it.
struct Auswahl {
    QString face;
    double punkte = 0;
    bool fett = false, kursiv = false, unterstrichen = false;
};

Auswahl AuswahlFormat(const QTextEdit& edit) {
    const QTextCursor cursor = edit.textCursor();
    const QTextDocument& doc = *edit.document();
    Auswahl a;
    if (!cursor.hasSelection()) {
        // With nothing selected, the format that the next typed character would get is reported.
        const QTextCharFormat f = edit.currentCharFormat();
        return {Familie(f, doc), Punkte(f, doc), f.fontWeight() >= QFont::Bold, f.fontItalic(), f.fontUnderline()};
    }
    bool erstes = true;
    QTextCursor c(edit.document());
    // A cursor's charFormat describes the character before it, so the loop starts one past the
    // selection's start: a selection from 3 to 6 reads positions 4, 5 and 6, which are characters
    // 3, 4 and 5.
    for (int pos = cursor.selectionStart() + 1; pos <= cursor.selectionEnd(); ++pos) {
        c.setPosition(pos);
        const QTextCharFormat f = c.charFormat();
        const QString face = Familie(f, doc);
        const double punkte = Punkte(f, doc);
        const bool fett = f.fontWeight() >= QFont::Bold;
        // The first character supplies the starting values and the rest can merely take away from
        // them. Sizes 10, 12, 10 end as 0: the 12 clears the value, and the last 10 differs from 0
        // and leaves it cleared.
        if (erstes) {
            a = {face, punkte, fett, f.fontItalic(), f.fontUnderline()};
            erstes = false;
            continue;
        }
        if (face != a.face) a.face.clear();
        if (punkte != a.punkte) a.punkte = 0;
        a.fett = a.fett && fett;
        a.kursiv = a.kursiv && f.fontItalic();
        a.unterstrichen = a.unterstrichen && f.fontUnderline();
    }
    return a;
}

// A stored remark in a document of its own, sizes in points.
void LeseBemerkung(const std::string& text, QTextDocument& doc) {
    const QString plain = QString::fromStdString(text);
    // A stored remark may be RTF or plain text; the opening mark decides, with leading white space
    // ignored. Plain text has its CR LF reduced to LF first, while RTF is passed on byte for byte.
    // Both get the same default face and size.
    if (!plain.trimmed().startsWith(QStringLiteral("{\\rtf"))) {
        report::LeseRtf(QString(plain).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toUtf8(), doc, 0,
                        CDlgBemerk::kSchrift, CDlgBemerk::kPunkte);
        return;
    }
    report::LeseRtf(QByteArray::fromStdString(text), doc, 0, CDlgBemerk::kSchrift, CDlgBemerk::kPunkte);
}

// The plain text as the table keeps it: lines end in CR LF.
std::string PlainText(const QTextDocument& doc) {
    QString text = doc.toPlainText();
    // A soft line break becomes an ordinary line end, and then each LF becomes CR LF, so "a" and
    // "b" on two lines give "a\r\nb".
    text.replace(QChar::LineSeparator, QChar('\n'));
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString();
}

}  // namespace

// --- The rich edit --------------------------------------------------------------

void CBemerkungEdit::InsertRemark(const std::string& text) {
    // Read into a separate document first, so that the remark is inserted at the cursor instead of
    // replacing what the editor holds.
    QTextDocument stored;
    LeseBemerkung(text, stored);
    textCursor().insertFragment(QTextDocumentFragment(&stored));
}

bool CBemerkungEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source && (source->hasText() || std::any_of(std::begin(kRtfTypen), std::end(kRtfTypen),
                                                       [source](const char* t) { return source->hasFormat(t); }));
}

void CBemerkungEdit::insertFromMimeData(const QMimeData* source) {
    if (!source) return;
    // RTF is preferred to plain text when both are offered, because it keeps the formatting.
    for (const char* typ : kRtfTypen) {
        if (!source->hasFormat(typ)) continue;
        InsertRemark(source->data(typ).toStdString());
        return;
    }
    // Markup of other programs (HTML with its pictures and links) is not taken: its text only.
    if (source->hasText()) textCursor().insertText(source->text());
}

QMimeData* CBemerkungEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    // SchreibeRtf works on a whole document, so the selection is copied into a temporary one.
    // Plain text is added for targets that do not take RTF. The caller owns the returned object.
    QTextDocument auswahl;
    QTextCursor(&auswahl).insertFragment(textCursor().selection());
    data->setData(kRtfTypen[0], QByteArray::fromStdString(report::SchreibeRtf(auswahl)));
    data->setText(textCursor().selection().toPlainText());
    return data;
}

void CBemerkungEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (onContextMenu) onContextMenu(event->globalPos());
    // The base class is not called, so the editor's standard menu does not appear beside the
    // dialog's own.
    event->accept();
}

// --- The dialog --------------------------------------------------------------------

CDlgBemerk::CDlgBemerk(QWidget* parent, CDatenbank* db) : QDialog(parent), m_pDb(db ? db : GetDatenbank()) {
    InitBemerkungBilder();
    // Marks the remark table as in use for the lifetime of the dialog; the destructor takes the
    // mark back.
    if (m_pDb) m_pDb->SetBemerkungDbOpen(true);
    // The template must be built before the ReplaceControl calls, which find their placeholders by
    // id.
    ui::BuildFromTemplate(*this, kTemplate147);
    auto* edit = new CBemerkungEdit(this);
    edit->setAcceptRichText(true);
    ui::ReplaceControl(*this, 1031, edit);
    auto* schrift = new QComboBox(this);
    schrift->setEditable(true);
    // A face typed by hand can be applied without becoming an entry of the list.
    schrift->setInsertPolicy(QComboBox::NoInsert);
    ui::ReplaceControl(*this, 9000, schrift);
    ui::ReplaceControl(*this, 9005, new QComboBox(this));
    for (const auto& [id, bild, text] : {std::tuple{9011, "532", "F"}, {9017, "533", "K"}, {9013, "534", "U"}}) {
        auto* knopf = new QToolButton(this);
        knopf->setCheckable(true);
        knopf->setText(QString::fromUtf8(text));
        knopf->setIcon(QIcon(ui::LoadPicture(bild, {16, 16})));
        ui::ReplaceControl(*this, id, knopf);
        // clicked fires on user action but not on setChecked, so OnSelChange can set the buttons
        // without applying a format to the text.
        connect(knopf, &QToolButton::clicked, this, [this, id = id] { OnSchalter(id); });
    }
    // activated likewise reports a choice of the user, not an index set by the program.
    connect(schrift, qOverload<int>(&QComboBox::activated), this, [this] { OnSchrift(); });
    connect(Groessen(), qOverload<int>(&QComboBox::activated), this, [this] { OnGroesse(); });
    // Both signals are needed: the cursor can move without a selection, and a selection can change
    // without the cursor position doing so, as when it is dropped.
    connect(edit, &QTextEdit::cursorPositionChanged, this, [this] { OnSelChange(); });
    connect(edit, &QTextEdit::selectionChanged, this, [this] { OnSelChange(); });
    edit->onContextMenu = [this](QPoint at) {
        const std::unique_ptr<QMenu> menu = KontextMenue();
        QAction* gewaehlt = menu->exec(at);
        if (!gewaehlt) return;
        // Carried out after the menu has gone, as the posted clipboard messages were.
        const int befehl = gewaehlt->data().toInt();
        // The command number is copied because the menu and its actions are gone by then. With the
        // editor as context, the timer does nothing if the editor is destroyed first.
        QTimer::singleShot(0, Edit(), [e = Edit(), befehl] {
            if (befehl == 40047) e->cut();
            if (befehl == 40048) e->copy();
            if (befehl == 40049) e->paste();
        });
    };
    const auto knopf = [this](int id, auto slot) {
        connect(qobject_cast<QPushButton*>(ui::FindControl(this, id)), &QPushButton::clicked, this, slot);
    };
    knopf(1, [this] { OnWeiter(); });
    knopf(5, [this] { OnAusDatenbank(); });
    knopf(6, [this] { OnInDatenbank(); });
    knopf(1718, [this] { OnLoeschen(); });
    knopf(32773, [] { ui::ShowHelp(29); });
    // Cancelling closes without passing through OnWeiter, so m_strRtf is not written.
    knopf(2, [this] { done(2); });
    ui::SetTooltips(*this, {{1, 10455}, {32773, 10423}, {2, 10424}, {5, 10456}, {6, 10457}, {1718, 10871}});
    // Without its table the stored texts are not offered.
    const bool tabelle = Tabelle() != nullptr;
    for (int id : {5, 6}) ui::FindControl(this, id)->setEnabled(tabelle);
    resize(620, 400);
}

CDlgBemerk::~CDlgBemerk() {
    if (m_pDb) m_pDb->SetBemerkungDbOpen(false);
}

// This and the next accessors look the control up by id on each call, so they work once the
// constructor has put the real control in place of the frame.
CBemerkungEdit* CDlgBemerk::Edit() const {
    return qobject_cast<CBemerkungEdit*>(ui::FindControl(const_cast<CDlgBemerk*>(this), 1031));
}
QComboBox* CDlgBemerk::Schriften() const {
    return qobject_cast<QComboBox*>(ui::FindControl(const_cast<CDlgBemerk*>(this), 9000));
}
QComboBox* CDlgBemerk::Groessen() const {
    return qobject_cast<QComboBox*>(ui::FindControl(const_cast<CDlgBemerk*>(this), 9005));
}
QAbstractButton* CDlgBemerk::Schalter(int id) const {
    return qobject_cast<QAbstractButton*>(ui::FindControl(const_cast<CDlgBemerk*>(this), id));
}

// Null without a database or while its table is closed; the database handlers ask again on each
// click and do nothing then.
CBemerkunTable* CDlgBemerk::Tabelle() const {
    CBemerkunTable* t = m_pDb ? m_pDb->Bemerkun() : nullptr;
    return t && t->IsOpen() ? t : nullptr;
}

void CDlgBemerk::showEvent(QShowEvent* event) {
    // Loading waits for the first show, so title and text can be set after construction. Showing
    // the dialog again must not reload the text over the user's edits.
    if (!m_bInit) {
        m_bInit = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CDlgBemerk::OnInitDialog() {
    setWindowTitle(m_strTitel.empty() ? QString::fromUtf8(kTemplate147.title) : QString::fromStdString(m_strTitel));
    QTextDocument* doc = Edit()->document();
    QFont grund(kSchrift);
    grund.setPointSize(kPunkte);
    // The default font is set before the text is read, since Familie and Punkte fall back on it
    // for unformatted text.
    doc->setDefaultFont(grund);
    // Loading and moving the cursor raise selection signals. With the face list still empty,
    // OnSelChange would find no face and apply Arial to the text.
    m_bInAuswahl = true;
    LeseBemerkung(m_strText, *doc);
    doc->setDocumentMargin(4);
    // Every face of the screen, and those the remark names (Arial above all)
    // whatever the screen has: moving through a text never changes its faces.
    QStringList faces = QFontDatabase::families();
    if (!faces.contains(kSchrift)) faces << kSchrift;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (const QString f = Familie(it.fragment().charFormat(), *doc); !f.isEmpty() && !faces.contains(f))
                faces << f;
    std::sort(faces.begin(), faces.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    Schriften()->addItems(faces);
    // The default format on the selection: Arial 10.
    Edit()->moveCursor(QTextCursor::Start);
    // Nothing is selected at this point, so the merged format applies to text typed here and
    // leaves the loaded remark as it is.
    QTextCharFormat standard;
    standard.setFontFamilies({kSchrift});
    standard.setFontPointSize(kPunkte);
    Edit()->mergeCurrentCharFormat(standard);
    Schriften()->setCurrentIndex(Schriften()->findText(kSchrift));
    FillGroessen(kSchrift);
    ZeigeGroesse(kPunkte);
    m_bInAuswahl = false;
    // Connected after the text is loaded, so that loading does not count as an edit; OnWeiter
    // relies on this.
    connect(doc, &QTextDocument::contentsChanged, this, [this] { m_bGeaendert = true; });
    Edit()->setFocus();
}

void CDlgBemerk::FillGroessen(const QString& face) {
    QComboBox* liste = Groessen();
    // Clearing also drops the shown size, so callers follow with ZeigeGroesse.
    liste->clear();
    QStringList groessen;
    const QString family = face.isEmpty() ? QString(kSchrift) : face;
    // A face the screen does not have (Arial on most desktops) is shown by a scalable substitute.
    const bool skalierbar = !QFontDatabase::hasFamily(family) || QFontDatabase::isScalable(family);
    if (!skalierbar)
        for (const int p : QFontDatabase::pointSizes(family)) groessen << QString::number(p);
    else
        for (const int p : kStandardGroessen) groessen << QString::number(p);
    liste->addItems(groessen);
}

void CDlgBemerk::ZeigeGroesse(double punkte) {
    // A size missing from the list gives index -1 and an empty field: 0 for a mixed selection, or
    // 13 with the standard sizes.
    Groessen()->setCurrentIndex(Groessen()->findText(QString::number(static_cast<int>(punkte))));
}

void CDlgBemerk::Anwenden(const QTextCharFormat& format) {
    // Merging changes just the properties set in the format, so a new size keeps face, weight and
    // slant.
    Edit()->mergeCurrentCharFormat(format);
}

void CDlgBemerk::OnSchrift() {
    const QString face = Schriften()->currentText();
    if (face.isEmpty()) return;
    QTextCharFormat f;
    f.setFontFamilies({face});
    Anwenden(f);
    FillGroessen(face);
    // The size list was rebuilt for the new face, so the selection's size is read back and picked
    // again.
    ZeigeGroesse(AuswahlFormat(*Edit()).punkte);
    Edit()->setFocus();
}

void CDlgBemerk::OnGroesse() {
    bool ok = false;
    const int punkte = Groessen()->currentText().toInt(&ok);
    // An empty or non-numeric entry leaves the text unchanged.
    if (!ok || punkte <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(punkte);
    Anwenden(f);
    Edit()->setFocus();
}

void CDlgBemerk::OnSchalter(int id) {
    // The button has already switched when clicked arrives, so isChecked is the wanted new state.
    const bool an = Schalter(id)->isChecked();
    QTextCharFormat f;
    if (id == 9011) f.setFontWeight(an ? QFont::Bold : QFont::Normal);
    if (id == 9017) f.setFontItalic(an);
    if (id == 9013) f.setFontUnderline(an);
    Anwenden(f);
    Edit()->setFocus();
}

void CDlgBemerk::OnSelChange() {
    // Applying a format or setting controls below may raise the signals that led here; the flag
    // ends such a nested call at once.
    if (m_bInAuswahl) return;
    m_bInAuswahl = true;
    const Auswahl a = AuswahlFormat(*Edit());
    Schalter(9011)->setChecked(a.fett);
    Schalter(9017)->setChecked(a.kursiv);
    Schalter(9013)->setChecked(a.unterstrichen);
    QString face = a.face;
    // An empty face stands for a selection with several faces and is treated like one missing from
    // the list.
    int at = face.isEmpty() ? -1 : Schriften()->findText(face);
    if (at < 0) {
        // A face not in the list (a selection of several faces among them) becomes Arial.
        face = kSchrift;
        QTextCharFormat f;
        f.setFontFamilies({face});
        Anwenden(f);
        at = Schriften()->findText(face);
    }
    Schriften()->setCurrentIndex(at);
    // The sizes depend on the face, so the list is filled before the size is picked in it.
    FillGroessen(face);
    ZeigeGroesse(a.punkte);
    m_bInAuswahl = false;
}

std::unique_ptr<QMenu> CDlgBemerk::KontextMenue() {
    auto menu = std::make_unique<QMenu>(QStringLiteral("RMT"));
    const bool auswahl = Edit()->textCursor().hasSelection();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // Cut and copy need a selection, paste needs text on the clipboard, which may also have no
    // data object.
    const bool text = clip && clip->hasText();
    for (const auto& [id, name, an] : {std::tuple{40047, "Ausschneiden\tStrg+X", auswahl},
                                       {40048, "Kopieren\tStrg+C", auswahl},
                                       {40049, "Einfügen\tStrg+V", text}}) {
        // The part after the tab is shown as the shortcut but does not set one.
        QAction* a = menu->addAction(QString::fromUtf8(name));
        a->setData(id);
        a->setEnabled(an);
    }
    return menu;
}

void CDlgBemerk::OnLoeschen() {
    // Cleared along with the editor, so OnWeiter yields an empty m_strRtf also on its branch for
    // an unedited text.
    m_strText.clear();
    Edit()->clear();
    Edit()->setFocus();
}

void CDlgBemerk::OnAusDatenbank() {
    CBemerkunTable* table = Tabelle();
    if (!table) return;
    std::string text;
    {
        CDlgBemDBV2 dialog(this, *table);
        if (dialog.exec() != 1) return;
        // The text is copied out before the block ends and the selection dialog is destroyed.
        text = dialog.m_strText;
    }
    // The stored remark is added at the cursor; the rest of the text stays.
    Edit()->InsertRemark(text);
    Edit()->setFocus();
}

void CDlgBemerk::OnInDatenbank() {
    CBemerkunTable* table = Tabelle();
    if (!table) return;
    const std::string plain = PlainText(*Edit()->document());
    CDlgMatchCode dialog(this, *table);
    if (dialog.exec() != 1) return;
    // The table gets the plain text and the RTF under the chosen match code. If saving fails,
    // message 194 is shown, and the remark stays open for editing either way.
    if (!SpeichereBemerkung(*table, dialog.m_strMatchCode, plain, report::SchreibeRtf(*Edit()->document())))
        MessageBox(194);
}

void CDlgBemerk::OnWeiter() {
    const QTextDocument& doc = *Edit()->document();
    if (!m_bGeaendert)
        m_strRtf = m_strText;  // not edited: the stored text stays as it was, with what the editor cannot show
    else if (doc.isEmpty())
        m_strRtf.clear();
    else
        m_strRtf = report::SchreibeRtf(doc);
    // m_strText comes in as RTF or plain text but goes out as plain text; the formatted version is
    // in m_strRtf.
    m_strText = PlainText(doc);
    done(1);
}

}  // namespace kestrel
