/*
 * Builds four result windows from control tables and fills them with finished results. The
 * pressure window sees the system only through IDruckVerhQuelle, whose document-backed version is
 * made here: choosing a state reloads the rows, and the shut-off button changes the system and
 * closes the window. The advice window posts messages to its host if it has one and otherwise ends
 * itself. The two remaining windows show the text handed to their constructors, one as RTF with a
 * copy button, the other as plain text.
 */
#include "output/print/ErgebnisDialoge.h"

#include "ui/controls/Schriften.h"

#include "app/doc/DocKomponenten.h"
#include "app/doc/KestrelDoc.h"
#include "calc/rechnen/Rechnen.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "output/print/DialogHilfe.h"
#include "platform/report/Rtf.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/QMTMessages.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

namespace kestrel {

using ui::CtlKind;

namespace {

// Frame 1707 only holds the place for the table that the constructor puts there.
const ui::DialogTemplate kTemplate512 = {
    512, "Druckverhältnisse in der Abgasanlage",
    {{1706, CtlKind::Label, "", 0, 0, 1, 3},
     {-1, CtlKind::Label, "&Betriebszustand", 1, 0},
     {1215, CtlKind::Combo, "", 1, 1, 1, 2},
     {1707, CtlKind::Frame, "", 2, 0, 1, 3},
     {1708, CtlKind::Button,
      "Um bei allen Feuerstätten eine Absperrvorrichtung zu berücksichtigen, hier klicken", 3, 0, 1, 3},
     {1, CtlKind::DefaultButton, "OK", 4, 1},
     {32773, CtlKind::Button, "Hilfe", 4, 2}}};

const ui::DialogTemplate kTemplate294 = {
    294, "Ergebnisinfo",
    {{1218, CtlKind::TextView, "", 0, 0, 1, 3},
     {-1, CtlKind::Label,
      "Befolgen Sie die hier gemachten Angaben, ist es möglich, daß Sie die Anlage funktionsgerecht bemessen können.",
      1, 0, 1, 3},
     {1, CtlKind::DefaultButton, "Schließen", 2, 0},
     {1329, CtlKind::Button, "&Maßnahme", 2, 1},
     {32773, CtlKind::Button, "Hilfe", 2, 2}}};

const ui::DialogTemplate kTemplate519 = {519, "Interne Werte",
                                         {{1429, CtlKind::Frame, "", 0, 0, 1, 2},
                                          {1720, CtlKind::Button, "In Zwischenablage kopieren", 1, 0},
                                          {1, CtlKind::DefaultButton, "OK", 1, 1}}};

const ui::DialogTemplate kTemplate398 = {398, "Legende Funktionsnachweis",
                                         {{1218, CtlKind::TextView, "", 0, 0, 1, 2},
                                          {1, CtlKind::DefaultButton, "OK", 1, 0},
                                          {32773, CtlKind::Button, "&Hilfe", 1, 1}}};

// A control of the template replaced by the widget the dialog needs there.
template <class T>
T* ersetze(QWidget* dialog, int id) {
    // The new widget takes over the id, so a later FindControl with the same number returns it and
    // the cast to T succeeds.
    auto* w = new T(dialog);
    ui::ReplaceControl(*dialog, id, w);
    return w;
}

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Keeps a reference to the document and reads the results anew on each call, so the document has
// to outlive it.
class CDokDruckVerh : public IDruckVerhQuelle {
public:
    explicit CDokDruckVerh(CKestrelDoc& doc) : m_Doc(doc) {}
    std::vector<Zustand> Zustaende() override {
        // Pressure and temperature states are left out, so a position in this list is not the
        // state's number; each entry carries its step for Zeilen().
        std::vector<Zustand> out;
        for (const auto& z : m_Doc.GetBetriebszustaendeMF())
            if (z.art != CKestrelDoc::BetriebszustandMF::kDruck && z.art != CKestrelDoc::BetriebszustandMF::kTemperatur)
                out.push_back({z.text, z.schritt});
        return out;
    }
    // zustand is the nummer of an entry from Zustaende(), not its position. Empty places in the
    // generator array are skipped.
    std::vector<Waerme> Zeilen(int zustand) override {
        std::vector<Waerme> out;
        for (int i = 0; i < m_Doc.GetWaermeAnzahl(); ++i) {
            CWaerme* w = m_Doc.GetWaermeAt(i);
            if (!w) continue;
            // Without a record for this state the generator counts as not in operation with
            // pressure 0.
            const CRechnen* r = w->Schritt(0, zustand);
            // The pointer travels as an integer, so it is converted to CModul* first:
            // reinterpret_cast alone would skip the address adjustment a base class may need.
            out.push_back({w->m_nNummer, w->m_nSubNummer, m_Doc.DocValue(63, reinterpret_cast<std::intptr_t>(static_cast<const CModul*>(w)), 0) != 0,
                           r && r->m_nWrzWert != 0, r ? r->m_dPz : 0.0});
        }
        return out;
    }
    void AbsperrungenEinbauen() override {
        for (int i = 0; i < m_Doc.GetWaermeAnzahl(); ++i)
            m_Doc.DocValue(71, reinterpret_cast<std::intptr_t>(static_cast<CModul*>(m_Doc.GetWaermeAt(i))), 0);
    }

private:
    CKestrelDoc& m_Doc;
};

}  // namespace

std::unique_ptr<IDruckVerhQuelle> DruckVerhQuelle(CKestrelDoc& doc) { return std::make_unique<CDokDruckVerh>(doc); }

// The source is held by reference and has to outlive the dialog.
CDlgDruckVerH::CDlgDruckVerH(QWidget* parent, IDruckVerhQuelle& quelle)
    : CQMTDialog(512, parent, nullptr, 0), m_Quelle(quelle) {
    ui::BuildFromTemplate(*this, kTemplate512);
    LabelsVerbinden(*this);
    m_nHelpContext = 254;
    // Has to happen before the first use of Liste(), which would get null from the cast while the
    // frame is still in place.
    ersetze<QTableWidget>(this, 1707);
    connect(Combo(), qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { OnSelChange(); });
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1708)), &QPushButton::clicked, this,
            [this] { OnAbsperrung(); });
    resize(560, 420);
}

QComboBox* CDlgDruckVerH::Combo() const {
    return qobject_cast<QComboBox*>(ui::FindControl(const_cast<CDlgDruckVerH*>(this), 1215));
}
QTableWidget* CDlgDruckVerH::Liste() const {
    return qobject_cast<QTableWidget*>(ui::FindControl(const_cast<CDlgDruckVerH*>(this), 1707));
}

void CDlgDruckVerH::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    auto* text = qobject_cast<QLabel*>(ui::FindControl(this, 1706));
    text->setText(qs(LoadString(10826) + LoadString(10827) + LoadString(10828)));
    text->setStyleSheet("color: rgb(0,0,255)");
    QTableWidget* liste = Liste();
    liste->setColumnCount(4);
    liste->setHorizontalHeaderLabels({"Feuerstätte", "Druck", "In Betrieb", "Absperrvorrichtung"});
    const int breiten[] = {75, 75, 75, 115};
    // Integer arithmetic widens the columns by half: 75 becomes 112 and 115 becomes 172.
    for (int i = 0; i < 4; ++i) liste->setColumnWidth(i, breiten[i] * 3 / 2);
    liste->setSelectionBehavior(QAbstractItemView::SelectRows);
    liste->verticalHeader()->hide();
    liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QComboBox* combo = Combo();
    // Without the blocker, clear() and the first addItem() would already send currentIndexChanged
    // and load the list; the direct call at the end fills it once.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const auto& z : m_Quelle.Zustaende()) combo->addItem(qs(z.text), z.nummer);
    // Without any state the index is -1, and OnSelChange returns before it touches the list.
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    OnSelChange();
}

// Reloads the list for the chosen state. With no selection or a negative state number it returns
// early and the rows shown stay.
void CDlgDruckVerH::OnSelChange() {
    QComboBox* combo = Combo();
    if (combo->currentIndex() < 0) return;
    const int zustand = combo->currentData().toInt();
    if (zustand < 0) return;
    QTableWidget* liste = Liste();
    const std::vector<IDruckVerhQuelle::Waerme> zeilen = m_Quelle.Zeilen(zustand);
    liste->setRowCount(0);
    const auto zelle = [](const std::string& text) {
        auto* item = new QTableWidgetItem(qs(text));
        item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    // Runs backwards through the array: generators 1.1, 2.1 and 3.1 appear with 3.1 on top.
    for (auto it = zeilen.rbegin(); it != zeilen.rend(); ++it) {
        const int r = liste->rowCount();
        liste->insertRow(r);
        // The dash comes first: a generator that is shut off and not in operation shows no
        // pressure, whatever its value. Otherwise the sign decides: 0 or 4.2 gives string 10829,
        // -0.5 gives string 10349.
        const std::string druck = it->absperrung && !it->inBetrieb ? "-"
                                  : it->druck >= 0                 ? LoadString(10829)
                                                                   : LoadString(10349);
        liste->setItem(r, 0, zelle(std::to_string(it->nr1) + "." + std::to_string(it->nr2)));
        liste->setItem(r, 1, zelle(druck));
        // Strings 252 and 253 stand for true and false in both this column and the next.
        liste->setItem(r, 2, zelle(LoadString(it->inBetrieb ? 252 : 253)));
        liste->setItem(r, 3, zelle(LoadString(it->absperrung ? 252 : 253)));
    }
}

// The dialog ends with the same result 1 that an accepted dialog reports, so m_nGeaendert is what
// tells the caller that the system changed. The list is not reloaded, because the window closes at
// once.
void CDlgDruckVerH::OnAbsperrung() {
    m_Quelle.AbsperrungenEinbauen();
    m_nGeaendert = 1;
    done(1);
}

CDlgInfo::CDlgInfo(QWidget* parent, Poster host) : CQMTDialog(294, parent, nullptr, 1), m_fnHost(std::move(host)) {
    ui::BuildFromTemplate(*this, kTemplate294);
    m_nHelpContext = 237;
    // The text keeps the dialog's font but in normal weight, even where the dialog itself uses a
    // bold one.
    QFont f = font();
    f.setWeight(QFont::Normal);
    Edit()->setFont(f);
    Edit()->setStyleSheet("background: rgb(255,255,255)");
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1329)), &QPushButton::clicked, this,
            [this] { OnMassnahme(); });
    resize(460, 360);
}

QPlainTextEdit* CDlgInfo::Edit() const {
    return qobject_cast<QPlainTextEdit*>(ui::FindControl(const_cast<CDlgInfo*>(this), 1218));
}

void CDlgInfo::SetText(const std::string& text) { Edit()->setPlainText(qs(text)); }

// OnOK and reject both lead here, so Escape takes the same way as the button. With a host, done()
// is not called and the window stays until the host acts on the message.
void CDlgInfo::OnSchliessen() {
    if (m_fnHost) m_fnHost(0x412, 294, 0);  // the view destroys the page
    else done(1);
}

// Run modally, without a host, the button has no effect.
void CDlgInfo::OnMassnahme() {
    if (m_fnHost) m_fnHost(0x417, 0, 0);
}

// An absent rtf is allowed and leaves the window empty, though the copy button still works on the
// empty text.
CDlgInternaRTF::CDlgInternaRTF(QWidget* parent, std::optional<std::string> rtf)
    : CQMTDialog(519, parent, nullptr, 0), m_Rtf(std::move(rtf)) {
    ui::BuildFromTemplate(*this, kTemplate519);
    ersetze<QTextEdit>(this, 1429)->setReadOnly(true);
    connect(qobject_cast<QPushButton*>(ui::FindControl(this, 1720)), &QPushButton::clicked, this,
            [this] { OnKopieren(); });
    resize(720, 560);
}

QTextEdit* CDlgInternaRTF::Edit() const {
    return qobject_cast<QTextEdit*>(ui::FindControl(const_cast<CDlgInternaRTF*>(this), 1429));
}

// The scale turns points into screen pixels: at 96 dpi it is 96 / 72 = 1.33, so 9 points become 12
// pixels. A font defined in pixels reports a point size of -1, and 9 points take its place.
void CDlgInternaRTF::OnInitDialog() {
    CQMTDialog::OnInitDialog();
    if (!m_Rtf) return;
    // Font sizes in points on the screen: the edit's own resolution.
    report::LeseRtf(QByteArray::fromStdString(*m_Rtf), *Edit()->document(), logicalDpiY() / 72.0, font().family(),
                    font().pointSizeF() > 0 ? font().pointSizeF() : 9.0);
    // Puts the cursor at the start, so that the window opens at the top of the text.
    QTextCursor c = Edit()->textCursor();
    c.setPosition(0);
    Edit()->setTextCursor(c);
}

// copy() takes only what is selected, so the whole text is selected first. Setting the cursor back
// to the start afterwards removes that selection; one the user had made before is lost too.
void CDlgInternaRTF::OnKopieren() {
    Edit()->selectAll();
    Edit()->copy();
    QTextCursor c = Edit()->textCursor();
    c.setPosition(0);
    Edit()->setTextCursor(c);
}

// The text is complete at construction, so this window needs no OnInitDialog. setPlainText shows
// markup in it as ordinary characters.
CDlgLegende::CDlgLegende(QWidget* parent, const std::string& text) : CQMTDialog(398, parent, nullptr, 0) {
    ui::BuildFromTemplate(*this, kTemplate398);
    m_nHelpContext = 55;
    Edit()->setFont(ui::FesteSchrift(10));
    Edit()->setPlainText(qs(text));
    resize(560, 480);
}

QPlainTextEdit* CDlgLegende::Edit() const {
    return qobject_cast<QPlainTextEdit*>(ui::FindControl(const_cast<CDlgLegende*>(this), 1218));
}

}  // namespace kestrel
