/*
 * Builds the list pages that edit the occupancy structure, and the rows they consist of. A page's
 * constructor calls Build for the common layout, OnInitDialog attaches the drawing and the
 * bindings, and each showing refills the list through the page's FillRows. Rows hold pointers into
 * the structure: an occupancy row writes its cell on each choice, while a group row writes when it
 * is told to store. A changed count of floors or heat generators also goes to the document and the
 * master's tree. The drawing is made from the same structure, in the mode the page returns.
 */
#include "dialogs/aufbau/InitSeiten.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/aufbau/AufbauRegeln.h"
#include "dialogs/aufbau/AufbauSeite.h"
#include "dialogs/base/MasterLogik.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/QMTMessages.h"
#include "dialogs/base/AufbauBild.h"
#include "ui/sketch/QMTStatic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr int kKeyEinzelbelegung = 84;
constexpr int kKeyMehrfachbelegung = 85;

// Besides blocking input this takes the field out of the tab order, so the keyboard goes straight
// to the combos.
void ReadOnly(QWidget* dialog, int id) {
    if (auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, id))) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
}

QComboBox* ComboOf(const QWidget* dialog, int id) {
    return qobject_cast<QComboBox*>(FindControl(const_cast<QWidget*>(dialog), id));
}

// The widths of a row's columns (0: as wide as it needs), the same in the
// column headings above the list; the room left over stays at the end.
constexpr int kNummerBreite = 44, kListenBreite = 130;

void Spalten(QWidget& zeile, std::initializer_list<int> breiten) {
    auto* grid = qobject_cast<QGridLayout*>(zeile.layout());
    if (!grid) return;
    grid->setContentsMargins(2, 1, 2, 1);
    int spalte = 0;
    for (int breite : breiten) {
        // Only grid row 0 is touched. A width of 0 or an empty position is skipped but still
        // counts as a column.
        if (QLayoutItem* item = grid->itemAtPosition(0, spalte); item && item->widget() && breite > 0)
            item->widget()->setFixedWidth(breite);
        ++spalte;
    }
    grid->setColumnStretch(spalte, 1);
}

// The host of the page (the master) for its tree requests.
CKtrPageHost* HostOf(const CKtrDialog& page) {
    if (auto* host = dynamic_cast<CKtrPageHost*>(page.m_pNotify.data())) return host;
    return page.Host();
}

}  // namespace

// --- Rows ---------------------------------------------------------------------------------------

CDlgBelegung::CDlgBelegung(int maxWaermeerzeuger) : CListDialog(0, 543), m_nMax(maxWaermeerzeuger) {
    BuildFromTemplate(*this, {543,
                              "",
                              {{1763, K::Edit, "", 0, 0},
                               {1216, K::Combo, "", 0, 1},
                               {1217, K::Combo, "", 0, 2},
                               {1218, K::Combo, "", 0, 3}}});
    Spalten(*this, {kNummerBreite, kListenBreite, kListenBreite, kListenBreite});
    ReadOnly(this, 1763);
    // The items start at 1, so the index is the count less one; SetData and OnCountChanged convert
    // between them.
    for (int i = 1; i <= m_nMax; ++i) Combo(1216)->addItem(QString::number(i));
    // For this list and the next the index itself is stored: 0 "Kaskade", 1 "Sammler"; 0 "nein", 1
    // "ja".
    for (const char* art : {"Kaskade", "Sammler"}) Combo(1217)->addItem(QString::fromUtf8(art));
    for (const char* abluft : {"nein", "ja"}) Combo(1218)->addItem(QString::fromUtf8(abluft));
    Bindung().Edit(m_strNummer, 1763);
    Bindung().ComboIndex(m_nAnzahl, 1216);
    Bindung().ComboIndex(m_nArt, 1217);
    Bindung().ComboIndex(m_nAbluft, 1218);
    connect(Combo(1216), qOverload<int>(&QComboBox::activated), this, [this] { OnCountChanged(); });
    connect(Combo(1217), qOverload<int>(&QComboBox::activated), this, [this] { OnKindChanged(); });
    connect(Combo(1218), qOverload<int>(&QComboBox::activated), this, [this] { OnAbluftChanged(); });
}

QComboBox* CDlgBelegung::Combo(int id) const { return ComboOf(this, id); }

// Keeps the cell pointers for the change handlers and turns the values into combo indices: three
// heat generators become index 2. A missing cell gives -1, no selection.
void CDlgBelegung::SetData(int index, CWShort* anzahl, CWShort* art, CWShort* abluft, bool abluftMoeglich) {
    m_strNummer = std::to_string(index + 1);
    m_pAnzahl = anzahl;
    m_pArt = art;
    m_pAbluft = abluft;
    m_nAnzahl = anzahl ? anzahl->GetValue() - 1 : -1;
    m_nArt = art ? art->GetValue() : -1;
    m_nAbluft = abluft ? abluft->GetValue() : -1;
    // An index above 0 means at least two heat generators.
    Combo(1217)->setEnabled(m_nAnzahl > 0);
    Combo(1218)->setEnabled(abluftMoeglich);
    ExchangeItems(false);
}

// The exchange has to come first, since it brings the new index into m_nAnzahl, from which the
// cell and the state of combo 1217 follow. The cell is written before the page is told, because
// the page reads the structure when it updates the tree.
void CDlgBelegung::OnCountChanged() {
    ExchangeItems(true);
    if (m_pAnzahl) m_pAnzahl->SetValue(m_nAnzahl + 1);
    Combo(1217)->setEnabled(m_nAnzahl != 0);
    // A row without a parent has no list and sends nothing. Otherwise the target is sought from
    // the list's parent, and the values 1 and 0 are what CPInitBeleg::OnItemEdited tests for.
    QWidget* list = parentWidget() ? List() : nullptr;
    if (CQMTMessageTarget* page = MessageTargetOf(list ? list->parentWidget() : nullptr))
        page->SendMessage(Msg::kItemEdited, 1, 0);
}

void CDlgBelegung::OnKindChanged() {
    ExchangeItems(true);
    if (m_pArt) m_pArt->SetValue(m_nArt);
}

void CDlgBelegung::OnAbluftChanged() {
    ExchangeItems(true);
    if (m_pAbluft) m_pAbluft->SetValue(m_nAbluft);
}

CDlgGruppe::CDlgGruppe(bool anzahl) : CListDialog(0, 547), m_bAnzahl(anzahl) {
    BuildFromTemplate(*this, {547,
                              "",
                              {{-1, K::Label, "Position :", 0, 0},
                               {1218, K::Edit, "", 0, 1},
                               {1765, K::Label, "Gruppe :", 0, 2},
                               {1215, K::Combo, "", 0, 3}}});
    Spalten(*this, {0, kNummerBreite, 0, kListenBreite});
    ReadOnly(this, 1218);
    QComboBox* combo = Combo();
    // The mode decides what an index means. For counts, index 0 is 1 and index 2 is 3; for groups,
    // "-" takes index 0, so every group number equals its index.
    if (m_bAnzahl) {
        qobject_cast<QLabel*>(FindControl(this, 1765))->setText(QString::fromStdString(LoadString(10169) + ":"));
        for (int i = 1; i <= 3; ++i) combo->addItem(QString::number(i));
    } else {
        combo->addItem(QStringLiteral("-"));
        for (int i = 1; i <= 98; ++i) combo->addItem(QString::number(i));
    }
    // Only the text is bound; ExchangeItems moves the combo's value by hand because of the shift
    // between index and value.
    Bindung().Edit(m_strText, 1218);
}

QComboBox* CDlgGruppe::Combo() const { return ComboOf(this, 1215); }

void CDlgGruppe::SetData(const std::string& text, CWShort* zelle) {
    m_strText = text;
    m_pZelle = zelle;
    ExchangeItems(false);
}

// In count mode a cell value of 3 shows index 2 and is stored as 3 again; in group mode value and
// index are equal. A count of 0 gives index -1, no selection, and storing then leaves the cell
// alone. Without a cell only the bound text is exchanged.
int CDlgGruppe::ExchangeItems(bool store) {
    const int answer = CListDialog::ExchangeItems(store);
    if (!m_pZelle) return answer;
    const int verschiebung = m_bAnzahl ? 1 : 0;
    if (store) {
        if (Combo()->currentIndex() >= 0) m_pZelle->SetValue(Combo()->currentIndex() + verschiebung);
    } else {
        Combo()->setCurrentIndex(m_pZelle->GetValue() - verschiebung);
    }
    return answer;
}

// --- The pages' common part ---------------------------------------------------------------------

CAufbauListenSeite::CAufbauListenSeite(int templateId, QWidget* parent, CAufBauE* aufbau)
    : CKtrDialog(templateId, parent, aufbau, 1), m_pAufbau(aufbau) {
    MarkControl(1665);
}

// Called from the constructors of the derived pages, since OnInitDialog looks for control 1390 and
// FillRows needs m_pList. The box's layout holds headings, list and drawing in that order, and
// code that inserts further widgets counts on it.
void CAufbauListenSeite::Build(const char* title, const DialogTemplate& kopf, int listId, int limit) {
    m_nListId = listId;
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    SetControlId(box, 1665);
    auto* boxLayout = new QVBoxLayout(box);
    auto* top = new QWidget(box);
    BuildFromTemplate(*top, kopf);
    top->layout()->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(top);
    m_pList = new CListDlg(box);
    SetControlId(m_pList, listId);
    m_pList->m_nLimit = limit;
    boxLayout->addWidget(m_pList);
    auto* zeichnung = new QFrame(box);
    SetControlId(zeichnung, 1390);
    zeichnung->setMinimumSize(320, 220);
    // The stretch of 1 gives spare height to the drawing instead of the list.
    boxLayout->addWidget(zeichnung, 1);
    layout->addWidget(box);
}

// Derived pages call this before their own set-up. m_bInit is set last, so that a show event
// arriving earlier does not fill rows on a half-built page.
void CAufbauListenSeite::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    m_pDrawing = CMehrStatic::SubclassItem(1390, this);
    if (m_pDrawing) m_pDrawing->setMinimumSize(320, 220);
    m_bInit = true;
}

void CAufbauListenSeite::showEvent(QShowEvent* event) {
    CKtrDialog::showEvent(event);
    // The pages share one structure, and the occupancy page can change how many floors and heat
    // generators there are, so rows from an earlier showing may no longer fit.
    if (m_bInit && m_pOwner) FillRows();
}

int CAufbauListenSeite::ExchangeItems(bool store) {
    const int answer = CKtrDialog::ExchangeItems(store);
    // The rows write their cells when the page stores.
    if (store && m_pList && m_pOwner)
        for (int i = 0; i < m_pList->RowCount(); ++i) m_pList->Row(i)->ExchangeItems(true);
    return answer;
}

void CAufbauListenSeite::Repaint() {
    if (m_pDrawing) m_pDrawing->update();
}

// Returns 1 when it has painted and 0 when it had nothing to draw on or no owner. The layout is
// computed for the control's present size on every call, in the mode of the derived page.
std::intptr_t CAufbauListenSeite::OnDrawStatic(QWidget* control, QPainter* painter) {
    if (!painter || !control || !m_pOwner) return 0;
    painter->fillRect(control->rect(), Qt::white);
    PaintAufbau(*painter, Aufbau().DrawAlternateHighlight(control->width(), control->height(), DrawingMode()));
    return 1;
}

// --- Occupancy table ----------------------------------------------------------------------------

CPInitBeleg::CPInitBeleg(QWidget* parent, CAufBauE* aufbau) : CAufbauListenSeite(542, parent, aufbau) {
    Build("Belegungstabelle",
          {542,
           "",
           {{-1, K::Label, "Anzahl Belegungen", 0, 0, 1, 2},
            {1215, K::Combo, "", 0, 2},
            {-1, K::Label, "Bel.", 1, 0},
            {-1, K::Label, "Anz.Fst.", 1, 1},
            {-1, K::Label, "Verb.stück", 1, 2},
            {-1, K::Label, "Abluft", 1, 3}}},
          1762, 6);
    // The headings over their columns; the count of occupancies keeps its own width.
    if (auto* kopf = qobject_cast<QGridLayout*>(FindControl(this, 1215)->parentWidget()->layout())) {
        // Only grid row 1 holds the column headings. They get the widths that CDlgBelegung gives
        // its own columns.
        for (int c = 0; c < 4; ++c)
            if (QLayoutItem* item = kopf->itemAtPosition(1, c); item && item->widget())
                item->widget()->setFixedWidth(c == 0 ? kNummerBreite : kListenBreite);
        kopf->setContentsMargins(3, 0, 3, 0);
        kopf->setColumnStretch(4, 1);
    }
    connect(ComboOf(this, 1215), qOverload<int>(&QComboBox::activated), this, [this] { OnCountChanged(); });
}

std::unique_ptr<CKtrDialog> CPInitBeleg::Make(const PageRequest& r, QWidget* parent) {
    return MakeAufbauSeite<CPInitBeleg>(r, parent, 542);
}

void CPInitBeleg::OnInitDialog() {
    CAufbauListenSeite::OnInitDialog();
    CAufBauE& s = Aufbau();
    QComboBox* combo = ComboOf(this, 1215);
    combo->clear();
    // The combo is filled before the exchange, so that the stored count can be found among its
    // items.
    for (int i = 1; i <= s.BelegungCount(); ++i) combo->addItem(QString::number(i));
    Bindung().ComboText(s.m_AnzBelegung);
    ExchangeItems(false);
    // Items start at 1, so a count of 4 selects index 3.
    combo->setCurrentIndex(s.m_AnzBelegung.GetValue() - 1);
}

// The index must lie within the three arrays; both callers limit it by the size of m_BelegAnzWrz.
// The row keeps the addresses of these elements, so they must stay in place while the row exists.
void CPInitBeleg::AddRow(int index) {
    CAufBauE& s = Aufbau();
    auto* row = new CDlgBelegung(s.BelegFstCount());
    m_pList->AddRow(row);
    const auto i = static_cast<std::size_t>(index);
    row->SetData(index, &s.m_BelegAnzWrz[i], &s.m_BelegVerbArt[i], &s.m_BelegAbluft[i], s.m_AbgasAbluft.GetValue() != 0);
}

void CPInitBeleg::FillRows() {
    CAufBauE& s = Aufbau();
    m_pList->hide();
    m_pList->ResetContent();
    // The stored count is cut to the number of cells, so that AddRow does not index past them.
    const int n = std::min<int>(s.m_AnzBelegung.GetValue(), static_cast<int>(s.m_BelegAnzWrz.size()));
    for (int i = 0; i < n; ++i) AddRow(i);
    m_pList->SelectRow(0);
    m_pList->show();
}

// Brings the rows to the chosen count by working at the end of the list only, so the remaining
// floors keep their values. Going from 2 to 4 adds rows 2 and 3; going back clears the cells of
// row 3 and then of row 2. Choosing the same count again changes no row.
void CPInitBeleg::OnCountChanged() {
    if (!m_pOwner) return;
    QComboBox* combo = ComboOf(this, 1215);
    if (combo->currentIndex() < 0) return;
    CAufBauE& s = Aufbau();
    const int n = std::min<int>(combo->currentIndex() + 1, static_cast<int>(s.m_BelegAnzWrz.size()));
    s.m_AnzBelegung.SetValue(n);
    m_pList->setEnabled(false);
    while (m_pList->RowCount() < n) {
        const auto next = static_cast<std::size_t>(m_pList->RowCount());
        // Set before AddRow, because the new row reads its cell at once. Kind and exhaust air are
        // not touched here; after an earlier removal they are 0, "Kaskade" and "nein".
        s.m_BelegAnzWrz[next].SetValue(1);
        AddRow(m_pList->RowCount());
    }
    while (m_pList->RowCount() > n) {
        const auto last = static_cast<std::size_t>(m_pList->RowCount() - 1);
        // All three cells are cleared while the row count still gives their index; DeleteRow
        // changes it.
        for (auto* items : {&s.m_BelegAnzWrz, &s.m_BelegVerbArt, &s.m_BelegAbluft}) (*items)[last].SetValue(0);
        m_pList->DeleteRow(m_pList->RowCount() - 1);
    }
    m_pList->setEnabled(true);
    UpdateMaskTree();
}

// Runs after the structure has been written, since mode, count and drawing are all taken from it.
// Without a host the tree is left out, but the document is still told.
void CPInitBeleg::UpdateMaskTree() {
    if (!m_pOwner) return;
    CAufBauE& s = Aufbau();
    CKtrPageHost* host = HostOf(*this);
    if (IstMehrfach(s)) {
        // Passes the count and the address of the first cell as plain integers; the receiver gets
        // no length besides that count.
        CKestrelApp::QueryActiveDocument(kKeyMehrfachbelegung, s.m_AnzBelegung.GetValue(),
                                         reinterpret_cast<std::intptr_t>(s.m_BelegAnzWrz.data()));
        if (host) {
            // The two modes mirror each other: item 4 belongs to single occupancy, items 2, 3 and
            // 5 to multiple occupancy.
            host->OnDeleteSubItem(4);
            for (int data : {2, 3, 5}) host->OnSelectSubItem(data);
        }
    } else {
        CKestrelApp::QueryActiveDocument(kKeyEinzelbelegung);
        if (host) {
            for (int data : {2, 3, 5}) host->OnDeleteSubItem(data);
            host->OnSelectSubItem(4);
        }
    }
    Repaint();
}

std::intptr_t CPInitBeleg::OnItemEdited(int controlId, CWerte* item) {
    // Answers only the message a row sends after a change of its heat generator count.
    if (controlId == 1 && !item) UpdateMaskTree();
    return 0;
}

void CPInitBeleg::AddTreeEntries(MaskEintrag& item) {
    if (!m_pOwner) return;
    // The pages already in the tree are collected before the loop appends to the same list, and
    // GetTreeEntries is given them.
    std::vector<int> vorhanden;
    for (const MaskSeite& k : item.kinder) vorhanden.push_back(k.seite);
    for (const MaskTreeEntry& e : Aufbau().GetTreeEntries(vorhanden)) item.kinder.push_back({LoadString(e.textId), e.data, 0});
}

// --- Grouping -----------------------------------------------------------------------------------

PInitGruppe::PInitGruppe(QWidget* parent, CAufBauE* aufbau) : CAufbauListenSeite(362, parent, aufbau) {
    m_Art.SetAttributes(1215, 0, 0, 8, WerteKind::kAny, 0, 0, 0, 0, 0, 0.0, 0.0, 0);
    Build("Gruppierungen", {362, "", {{-1, K::Label, "Zu gruppieren", 0, 0}, {1215, K::Combo, "", 0, 1}}}, 1764, 8);
    for (const char* art : {"Feuerstätten", "Verbindungsstücke", "Schornsteinabschnitte", "Aufstellräume"})
        ComboOf(this, 1215)->addItem(QString::fromUtf8(art));
    connect(ComboOf(this, 1215), qOverload<int>(&QComboBox::activated), this, [this] { OnKindChanged(); });
}

std::unique_ptr<CKtrDialog> PInitGruppe::Make(const PageRequest& r, QWidget* parent) {
    return MakeAufbauSeite<PInitGruppe>(r, parent, 362);
}

void PInitGruppe::OnInitDialog() {
    CAufbauListenSeite::OnInitDialog();
    Bindung().ComboIndex(m_Art);
    // With a language set, the four German texts are replaced by strings 10951 to 10954, one for
    // each kind. This happens before the exchange, so the selection is set on the final items.
    if (!CKestrelApp::GetProfileString("Global", "SprachKZ", "").empty()) FillComboFromStrings(1215, 10951, 10954);
    ExchangeItems(false);
}

void PInitGruppe::OnKindChanged() {
    if (!m_pOwner) return;
    // Stores the old rows as well, through the page's ExchangeItems. Without it their group
    // numbers would be lost when FillRows clears the list. Each row writes through its own
    // pointer, so the new kind does not misdirect them.
    ExchangeItems(true);
    FillRows();
}

void PInitGruppe::FillRows() {
    const int art = m_Art.GetValue();
    // A kind without a drawing mode leaves the rows and the last mode as they are.
    if (const int modus = ZeichenModus(art); modus >= 0) {
        m_pList->setEnabled(false);
        m_pList->ResetContent();
        for (const GruppenZeile& z : GruppenZeilen(Aufbau(), art)) {
            auto* row = new CDlgGruppe(false);
            m_pList->AddRow(row);
            row->SetData(z.text, z.zelle);
        }
        m_pList->setEnabled(true);
        m_pList->SelectRow(0);
        // Has to be set before Repaint, because the drawing asks DrawingMode for it.
        m_nModus = modus;
    }
    Repaint();
}

// --- Connecting pieces --------------------------------------------------------------------------

PInitAnzVerb::PInitAnzVerb(QWidget* parent, CAufBauE* aufbau) : CAufbauListenSeite(1545, parent, aufbau) {
    Build("Anzahl Abschnitte Verbindungssück", {1545, "", {}}, 1764, 6);
}

std::unique_ptr<CKtrDialog> PInitAnzVerb::Make(const PageRequest& r, QWidget* parent) {
    return MakeAufbauSeite<PInitAnzVerb>(r, parent, 1545);
}

void PInitAnzVerb::FillRows() {
    m_pList->setEnabled(false);
    m_pList->ResetContent();
    for (const GruppenZeile& z : AbschnittZeilen(Aufbau())) {
        // Count mode: the rows offer 1 to 3, and a choice reaches its cell when the page stores.
        auto* row = new CDlgGruppe(true);
        m_pList->AddRow(row);
        row->SetData(z.text, z.zelle);
    }
    m_pList->setEnabled(true);
    m_pList->SelectRow(0);
    Repaint();
}

}  // namespace kestrel::ui
