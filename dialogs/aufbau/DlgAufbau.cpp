/*
 * Shows and edits the structure page on the shared structure copy. Simple values travel through
 * the bindings, while the structure code passes between the tree and m_SchachtCode in
 * ExchangeItems and OnTreeSelChanged. Variants come from the database table: choosing one
 * overwrites the structure's configuration, and a change by hand detaches the structure from its
 * variant again. Because filling the tree and loading a variant also move the tree's selection,
 * the flags m_bBaueBaum and m_bLadeVariante tell these moves from the user's. Handlers store the
 * controls first, then change the structure, then show it again.
 */
#include "dialogs/aufbau/DlgAufbau.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/aufbau/AufbauRegeln.h"
#include "dialogs/aufbau/AufbauSeite.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/tables/Columns.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/TextTables.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/Pictures.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

// Q_INIT_RESOURCE must be used outside any namespace, so this function stands before the namespace
// opens.
static void InitAufbauBilder() { Q_INIT_RESOURCE(aufbau); }

namespace kestrel::ui {

namespace {

using K = CtlKind;

// Role under which a tree item keeps its structure code; a group item keeps 0.
constexpr int kRoleCode = Qt::UserRole;
constexpr int kVarianteMax = 50;

// Template 490 inside its group box 1665.
const DialogTemplate kVorlage490 = {
    490,
    "",
    {
        {-1, K::Label, "Variante", 0, 0},
        {1670, K::Combo, "", 0, 1},
        {1672, K::BitmapButton, "WRZSAVE_", 0, 2},
        {1537, K::BitmapButton, "CUT_", 0, 3},
        {-1, K::Label, "Betriebsweise", 1, 0},
        {1666, K::CustCombo, "", 1, 1},
        {1667, K::CustCombo, "", 1, 2, 1, 2},
        {-1, K::Label, "Verbrennungsluft", 2, 0},
        {1668, K::CustCombo, "", 2, 1},
        {-1, K::Label, "Lage", 2, 2},
        {1669, K::CustCombo, "", 2, 3},
        {-1, K::Label, "Anordnung", 3, 0},
        {1671, K::Frame, "", 3, 1, 1, 3},
        {-1, K::Label, "Abschnitte", 4, 0},
        {1674, K::Combo, "", 4, 1},
        {-1, K::Label, "Aufsatz", 4, 2},
        {1675, K::Combo, "", 4, 3},
        {-1, K::Label, "Abgas/Abluft Anlage", 5, 0},
        {1320, K::Combo, "", 5, 1},
        {1677, K::Label, "Überströmöffnung", 6, 0},
        {1321, K::Combo, "", 6, 1},
    },
};

// The picture combos: control, first string of their item formats, first picture.
struct BildListe {
    int id;
    unsigned ersterText;
    int anzahl;
    int erstesBild;
};
// Strings and pictures run in parallel: entry i of a combo uses ersterText + i and erstesBild + i,
// so 1669 takes strings 10737 to 10739 and pictures 491 to 493.
constexpr BildListe kBildListen[] = {{1666, 10731, 2, 485}, {1667, 10733, 2, 487}, {1668, 10735, 2, 489}, {1669, 10737, 3, 491}};

// The code an item stands for: its own, or its first child's for a group.
std::uint32_t BildCode(const std::vector<CodeBaumEintrag>& baum, std::size_t index) {
    // In the air-flue tree the group at index 5 has no code and is drawn with 0x20010130, the code
    // of its first child.
    if (baum[index].code != 0) return baum[index].code;
    for (const CodeBaumEintrag& e : baum)
        if (e.parent == static_cast<int>(index)) return e.code;
    return 0;
}

// Hexadecimal digit of the code, counted from 0 at the right: for 0x20010130 digit 1 is 3, digit 2
// is 1 and digit 4 is 1.
int Ziffer(std::uint32_t code, int stelle) { return static_cast<int>((code >> (4 * stelle)) & 0xF); }

}  // namespace

QIcon AnordnungsBild(std::uint32_t code) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor abgas(90, 90, 90), luft(40, 110, 220), schacht(150, 110, 70);
    // The picture depends on digits 1 to 4 alone. 0x20012120 gives luftweg 2, schachtart 1,
    // separat 2 and a concentric connecting piece.
    const int luftweg = Ziffer(code, 1), schachtart = Ziffer(code, 2), separat = Ziffer(code, 3);
    const bool konzentrischesVerb = Ziffer(code, 4) == 1;
    // The heat generator below left, its connecting piece, the chimney on the right.
    p.setPen(QPen(abgas, 1));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(2, 21, 9, 9));
    p.setBrush(Qt::NoBrush);
    // A concentric piece is drawn twice on the same line, first 4 wide in the air colour and then
    // 1.5 wide in the flue-gas colour, so that air shows on both sides.
    p.setPen(QPen(konzentrischesVerb ? luft : abgas, konzentrischesVerb ? 4 : 2));
    p.drawLine(QPointF(11, 24), QPointF(20, 24));
    if (konzentrischesVerb) {
        p.setPen(QPen(abgas, 1.5));
        p.drawLine(QPointF(11, 24), QPointF(20, 24));
    }
    if (schachtart != 0) {
        p.setPen(QPen(schacht, 1.5));
        // Both shaft forms end at the same height: 14.5 + 15 and 2.5 + 27 are both 29.5, so
        // schachtart 2 merely starts lower.
        p.drawRect(QRectF(16.5, schachtart == 2 ? 14.5 : 2.5, 10, schachtart == 2 ? 15 : 27));
    }
    // Drawn before the flue line, which then covers the middle of the wide air line and leaves an
    // edge of air on either side.
    if (luftweg == 3) {
        p.setPen(QPen(luft, 5));
        p.drawLine(QPointF(21.5, 2), QPointF(21.5, 27));
    }
    p.setPen(QPen(abgas, 2));
    p.drawLine(QPointF(21.5, 1), QPointF(21.5, 27));
    if (luftweg == 2) {
        // Rear ventilation: air rises in the gap.
        p.setPen(QPen(luft, 1));
        for (double y : {8.0, 18.0}) {
            p.drawLine(QPointF(18.5, y + 4), QPointF(18.5, y));
            p.drawLine(QPointF(18.5, y), QPointF(17.5, y + 1.5));
            p.drawLine(QPointF(18.5, y), QPointF(19.5, y + 1.5));
        }
    }
    if (separat != 0) {
        // A separate combustion-air line down to the heat generator.
        p.setPen(QPen(luft, 1.5));
        // With 3 the air line starts at the top right, beyond the chimney, and crosses over to the
        // heat generator; other values run straight down on the left.
        if (separat == 3)
            p.drawPolyline(QPolygonF({QPointF(29, 4), QPointF(29, 16), QPointF(6, 16), QPointF(6, 21)}));
        else
            p.drawPolyline(QPolygonF({QPointF(6, 4), QPointF(6, 21)}));
    }
    // Painting has to be finished before the icon takes the pixmap over.
    p.end();
    return QIcon(pixmap);
}

CDlgVariante::CDlgVariante(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8("Variante definieren"));
    auto* layout = new QVBoxLayout(this);
    auto* erklaerung = new QLabel(QString::fromUtf8("Unter welcher Bezeichnung sollen die Einstellungen des Aufbaus "
                                                    "als Variante gespeichert werden?"),
                                  this);
    erklaerung->setWordWrap(true);
    SetControlId(erklaerung, 1673);
    QPalette blau = erklaerung->palette();
    blau.setColor(QPalette::WindowText, QColor(0, 0, 255));
    erklaerung->setPalette(blau);
    layout->addWidget(erklaerung);
    layout->addWidget(new QLabel(QString::fromUtf8("Bezeichnung"), this));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setMaxLength(kVarianteMax);
    SetControlId(m_pEdit, 1218);
    layout->addWidget(m_pEdit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), 1);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// The name is taken over before the dialog closes, so the caller can read m_strName once exec
// returns; after a cancel it stays as it was. The limit counts QString characters, and in UTF-8
// the name can be longer in bytes, since an umlaut takes two.
void CDlgVariante::accept() {
    m_strName = m_pEdit->text().left(kVarianteMax).toStdString();
    QDialog::accept();
}

CDlgAufbau::CDlgAufbau(QWidget* parent, CAufBauE* aufbau) : CKtrDialog(490, parent, aufbau, 1), m_pAufbau(aufbau) {
    // Registers the compiled-in pictures before anything on the page can load one.
    InitAufbauBilder();
    m_nHelpContext = 99;
    MarkControl(1665);
    auto* layout = new QVBoxLayout(this);
    auto* box = new QGroupBox(QString::fromUtf8("Aufbau Abgasanlage"), this);
    SetControlId(box, 1665);
    BuildFromTemplate(*box, kVorlage490);
    layout->addWidget(box);
    m_pTree = new QTreeWidget(box);
    m_pTree->setHeaderHidden(true);
    m_pTree->setIconSize(QSize(32, 32));
    m_pTree->setMinimumHeight(230);
    // The template only reserves the place with a frame; the tree takes over its grid cell here.
    ReplaceControl(*box, 1671, m_pTree);
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        grid->setColumnMinimumWidth(3, 170);  // "freistehend", "raumluftunabhängig" with their pictures
        grid->setRowStretch(3, 1);
    }
    for (const char* item : {"1", "2", "3"}) Combo(1674)->addItem(QString::fromUtf8(item));
    for (int id : {1666, 1667, 1668, 1669}) Combo(id)->setIconSize(QSize(20, 18));
    for (int id : {1672, 1537}) FindControl(this, id)->setFixedSize(28, 24);

    // Qt emits activated for a choice by the user but not for setCurrentIndex, so filling the
    // combos from the structure does not clear the variant.
    for (int id : {1666, 1667, 1669, 1675})
        connect(Combo(id), qOverload<int>(&QComboBox::activated), this, [this, id] {
            ClearVariant();
            if (id == 1666) UpdateUeberstroem();
        });
    connect(Combo(1668), qOverload<int>(&QComboBox::activated), this, [this] { OnZuluftChanged(); });
    connect(Combo(1670), qOverload<int>(&QComboBox::activated), this, [this] { ApplySelectedVariant(); });
    // Unlike activated, this signal also comes when the program moves the selection, which is why
    // OnTreeSelChanged and ClearVariant check the flags.
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnTreeSelChanged(); });
    // Space on a picture button clicks it; a mouse press arrives as 0x415.
    for (int id : {1672, 1537})
        connect(qobject_cast<QAbstractButton*>(FindControl(this, id)), &QAbstractButton::clicked, this,
                [this, id] { OnVariantButton(id); });
}

CDlgAufbau::~CDlgAufbau() {
    // Deleted records leave the file only now.
    if (!m_bGeloescht) return;
    // Packing renumbers the records behind a deleted one. The variant list keeps record numbers as
    // item data, so packing while the page is in use would make them point at other variants.
    if (CVarianteTable* table = Table()) {
        table->Flush();
        if (dbase::DbTable* t = table->Table()) t->pack();
    }
}

std::unique_ptr<CKtrDialog> CDlgAufbau::Make(const PageRequest& r, QWidget* parent) {
    return MakeAufbauSeite<CDlgAufbau>(r, parent, 490);
}

QComboBox* CDlgAufbau::Combo(int id) const {
    return qobject_cast<QComboBox*>(FindControl(const_cast<CDlgAufbau*>(this), id));
}

// Null when there is no database or the table is not open; the callers then leave the variants
// alone.
CVarianteTable* CDlgAufbau::Table() const {
    CDatenbank* db = GetDatenbank();
    CVarianteTable* table = db ? db->Variante() : nullptr;
    return table && table->IsOpen() ? table : nullptr;
}

void CDlgAufbau::OnInitDialog() {
    // While the lock is set, ExchangeItems leaves the tree out. The steps below call it several
    // times before tree and lists are complete.
    m_bExchangeLock = true;
    CKtrDialog::OnInitDialog();
    CAufBauE& s = Aufbau();
    Bindung().ComboText(s.m_Variante);
    Bindung().ComboIndex(s.m_Ueberdruck);
    Bindung().ComboIndex(s.m_Feucht);
    Bindung().ComboIndex(s.m_Zuluft);
    Bindung().ComboIndex(s.m_Lage);
    Bindung().ComboIndex(s.m_AbsSchorn, 1674);
    Bindung().ComboIndex(s.m_Aufsatz, 1675);
    Bindung().ComboIndex(s.m_AbgasAbluft, 1320);
    Bindung().ComboIndex(s.m_Ueberstroem, 1321);
    for (const BildListe& b : kBildListen) {
        auto* combo = qobject_cast<CCustComboBox*>(Combo(b.id));
        for (int i = 0; i < b.anzahl; ++i) {
            const int at = combo->AddItem(FormatString(b.ersterText + static_cast<unsigned>(i), b.erstesBild + i));
            // The closed box shows the chosen item's picture too.
            combo->setItemIcon(at, QIcon(LoadPicture(QString::number(b.erstesBild + i), QSize(20, 18))));
        }
    }
    m_bInit = true;
    // The tree comes before the variants, because FillVariants may apply one at once, and that
    // rebuilds the tree for the variant's combustion air.
    FillTree();
    FillVariants();
    for (int id : {1675, 1320, 1321}) FillComboFromStrings(id, 253, 252);
    UpdateUeberstroem();
    m_bExchangeLock = false;
    // The first exchange without the lock: now the tree too shows the structure's code.
    ExchangeItems(false);
}

int CDlgAufbau::ExchangeItems(bool store) {
    const int answer = CKtrDialog::ExchangeItems(store);
    if (m_bExchangeLock || !m_bInit) return answer;
    CAufBauE& s = Aufbau();
    if (store) {
        if (QTreeWidgetItem* item = m_pTree->currentItem()) {
            const auto code = item->data(0, kRoleCode).toUInt();
            // A group's 0 never replaces a stored code.
            if (code != 0) s.m_SchachtCode.SetValue(static_cast<int>(code));
        }
    } else {
        // Selecting the item fires OnTreeSelChanged, which would clear the variant's name. The old
        // flag value is put back rather than false, because ApplySelectedVariant calls this with
        // the flag already set and still needs it afterwards.
        const bool before = m_bLadeVariante;
        m_bLadeVariante = true;
        SelectCode(static_cast<std::uint32_t>(s.m_SchachtCode.GetValue()));
        m_bLadeVariante = before;
    }
    return answer;
}

void CDlgAufbau::FillTree() {
    // Clearing and filling can change the current item; with the flag set OnTreeSelChanged ignores
    // that and the stored code survives.
    m_bBaueBaum = true;
    m_pTree->clear();
    // The item it pointed to has just been deleted by clear.
    m_pLetztes = nullptr;
    const auto& baum = CodeBaum(Aufbau().m_Zuluft.GetValue() == 1);
    std::vector<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < baum.size(); ++i) {
        const CodeBaumEintrag& e = baum[i];
        const QStringList text(QString::fromStdString(LoadString(e.textId)));
        // items has the same indexes as the table, and a parent stands before its children, so
        // items[e.parent] already exists.
        QTreeWidgetItem* item = e.parent < 0 ? new QTreeWidgetItem(m_pTree, text)
                                             : new QTreeWidgetItem(items[static_cast<std::size_t>(e.parent)], text);
        item->setData(0, kRoleCode, e.code);
        item->setIcon(0, AnordnungsBild(BildCode(baum, i)));
        items.push_back(item);
    }
    m_pTree->expandAll();
    m_bBaueBaum = false;
}

// Looks through both levels, which is as deep as the trees go. A code that the current tree lacks
// leaves the selection unchanged, so the tree must fit the combustion air before this is called.
void CDlgAufbau::SelectCode(std::uint32_t code) {
    for (int r = 0; r < m_pTree->topLevelItemCount(); ++r) {
        QTreeWidgetItem* root = m_pTree->topLevelItem(r);
        if (root->data(0, kRoleCode).toUInt() == code) {
            m_pTree->setCurrentItem(root);
            return;
        }
        for (int c = 0; c < root->childCount(); ++c)
            if (root->child(c)->data(0, kRoleCode).toUInt() == code) {
                m_pTree->setCurrentItem(root->child(c));
                return;
            }
    }
}

void CDlgAufbau::OnTreeSelChanged() {
    if (m_bBaueBaum || !m_pOwner) return;
    QTreeWidgetItem* item = m_pTree->currentItem();
    if (!item) return;
    // A group stands for its first choice.
    if (!item->parent() && item->childCount() > 0) {
        // This calls the handler again for the child, and that inner call stores the code and
        // clears the variant; hence the return straight after.
        m_pTree->setCurrentItem(item->child(0));
        return;
    }
    m_pLetztes = item;
    // The codes in the tables begin with digit 1 or 2, so they fit a signed int without changing
    // sign.
    if (const auto code = item->data(0, kRoleCode).toUInt(); code != 0)
        Aufbau().m_SchachtCode.SetValue(static_cast<int>(code));
    ClearVariant();
}

// Does nothing while a variant is being applied, as its name would otherwise vanish during
// loading. Setting the index to -1 emits no activated, so no variant is applied in turn.
void CDlgAufbau::ClearVariant() {
    if (m_bLadeVariante || !m_pOwner) return;
    Aufbau().m_Variante.SetValue(std::string());
    Aufbau().m_nVarianteRecNo = -1;
    Combo(1670)->setCurrentIndex(-1);
}

void CDlgAufbau::UpdateUeberstroem() {
    // The decision below reads the structure, so the choice just made has to be stored first.
    ExchangeItems(true);
    CAufBauE& s = Aufbau();
    const bool zeigen = UeberstroemMoeglich(s.m_Zuluft.GetValue(), s.m_Ueberdruck.GetValue());
    for (int id : {1321, 1677}) FindControl(this, id)->setVisible(zeigen);
    // A hidden opening must not keep an earlier choice, so its value goes back to 0 before the
    // controls are shown again.
    if (!zeigen) s.m_Ueberstroem.SetValue(0);
    ExchangeItems(false);
}

void CDlgAufbau::OnZuluftChanged() {
    if (!m_pOwner) return;
    // Stores the new combustion air, which FillTree reads to pick the tree, but also the code of
    // the item still selected in the old tree. The start code is therefore set only afterwards.
    ExchangeItems(true);
    CAufBauE& s = Aufbau();
    FillTree();
    // The two trees share no code, so the old one could not be selected in the new tree.
    s.m_SchachtCode.SetValue(static_cast<int>(StartCode(s.m_Zuluft.GetValue() == 1)));
    m_pLetztes = nullptr;
    UpdateUeberstroem();
    ExchangeItems(false);
    ClearVariant();
}

void CDlgAufbau::FillVariants() {
    auto* combo = qobject_cast<CMyComboBox*>(Combo(1670));
    combo->clear();
    CVarianteTable* table = Table();
    if (!table) return;
    // The list is sorted as the names read, whatever their case.
    struct Eintrag {
        QString name;
        std::uint32_t satz;
    };
    std::vector<Eintrag> eintraege;
    const std::uint32_t count = table->RecordCount();
    // Record numbers start at 1. Records marked as deleted stay in the table until it is packed
    // and are skipped here.
    for (std::uint32_t rec = 1; rec <= count; ++rec) {
        if (table->Go(rec) != dbase::DbStatus::Ok || table->Table()->deleted()) continue;
        eintraege.push_back({QString::fromStdString(FieldText(table->VARIANTE)), rec});
    }
    // Names that differ only in case keep the order of their records.
    std::stable_sort(eintraege.begin(), eintraege.end(), [](const Eintrag& a, const Eintrag& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    for (const Eintrag& e : eintraege) combo->addItem(e.name, QVariant::fromValue<qulonglong>(e.satz));
    const QString name = QString::fromStdString(Aufbau().m_Variante.GetValue());
    int index = -1;
    for (int i = 0; i < combo->count() && index < 0; ++i)
        if (QString::compare(combo->itemText(i), name, Qt::CaseInsensitive) == 0) index = i;
    // A structure not yet validated starts with the first variant of the list; otherwise an
    // unknown name leaves the list without a choice.
    if (index < 0 && Aufbau().GetStatus() == kStatusNotValidated && combo->count() > 0) index = 0;
    combo->setCurrentIndex(index);
    // Filling the list also loads the chosen variant over the structure's current settings; with
    // index -1 nothing is loaded.
    ApplySelectedVariant();
}

void CDlgAufbau::ApplySelectedVariant() {
    QComboBox* combo = Combo(1670);
    const int index = combo->currentIndex();
    CVarianteTable* table = Table();
    if (index < 0 || !table || !m_pOwner) return;
    CAufBauE& s = Aufbau();
    s.m_Variante.SetValue(combo->itemText(index).toStdString());
    const auto satz = static_cast<std::uint32_t>(combo->itemData(index).toULongLong());
    if (table->Go(satz) != dbase::DbStatus::Ok) return;
    // Set until the controls are up to date, because SelectCode and ExchangeItems move the tree's
    // selection and would clear the name set above.
    m_bLadeVariante = true;
    s.SetVarianteConfig(FieldText(table->CONFIG));
    // The configuration can bring another combustion air, so the tree is rebuilt before its code
    // is looked up.
    FillTree();
    SelectCode(static_cast<std::uint32_t>(s.m_SchachtCode.GetValue()));
    ExchangeItems(false);
    m_bLadeVariante = false;
    // Despite its name the member receives the field BART, not the record number kept in the list.
    // The table must still stand on the record that Go reached.
    s.m_nVarianteRecNo = table->BART.AsInt();
}

void CDlgAufbau::SaveVariant() {
    CVarianteTable* table = Table();
    if (!table || !m_pOwner) return;
    // Brings the controls into the structure first, so that the variant is saved with what the
    // page shows.
    ExchangeItems(true);
    CDlgVariante dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!Aufbau().SaveVariante(*table, dialog.m_strName)) return;
    // Taken as the number of the record just saved, so nothing may move the table between the save
    // and this line.
    const std::uint32_t satz = table->RecordNumber();
    auto* combo = Combo(1670);
    const QString name = QString::fromStdString(dialog.m_strName);
    // Keeps the order of FillVariants and goes behind names equal but for case: "b" into a, B, c
    // lands at index 2.
    int at = 0;
    while (at < combo->count() && QString::compare(combo->itemText(at), name, Qt::CaseInsensitive) <= 0) ++at;
    combo->insertItem(at, name, QVariant::fromValue<qulonglong>(satz));
    combo->setCurrentIndex(at);
    Aufbau().m_Variante.SetValue(dialog.m_strName);
}

void CDlgAufbau::DeleteVariant() {
    QComboBox* combo = Combo(1670);
    const int index = combo->currentIndex();
    CVarianteTable* table = Table();
    if (index < 0 || !table || !m_pOwner) return;
    PromptRequest frage;
    frage.textId = 10869;
    frage.text = FormatString(10869, combo->itemText(index).toStdString());
    frage.buttons = MsgButtons::YesNo;
    frage.icon = MsgIcon::Question;
    if (Prompt(frage) != MsgAnswer::Yes) return;
    const auto satz = static_cast<std::uint32_t>(combo->itemData(index).toULongLong());
    if (table->Go(satz) != dbase::DbStatus::Ok) return;
    // Only marks the record; the destructor packs the table when m_bGeloescht is set.
    table->Table()->deleteRecord();
    m_bGeloescht = true;
    combo->removeItem(index);
    // Moves to the entry above: deleting index 2 selects 1, deleting index 0 selects the one that
    // moved up to 0, and an emptied list gets -1.
    combo->setCurrentIndex(combo->count() == 0 ? -1 : std::max(0, index - 1));
    // The neighbour's configuration now replaces the structure's settings; with an emptied list
    // the call returns at once.
    ApplySelectedVariant();
}

std::intptr_t CDlgAufbau::OnItemPreset(CWerte* item) {
    if (m_pOwner && item == &Aufbau().m_Variante) {
        // Fetches the name from the combo first, so the default is what the page shows. An empty
        // name does not overwrite the saved default, and the base class handles the item in either
        // case.
        ExchangeItems(true);
        if (const std::string name = Aufbau().m_Variante.GetValue(); !name.empty())
            CKestrelApp::WriteProfileString(CAufBauE::kClassKey, "Variante", name);
    }
    return CKtrDialog::OnItemPreset(item);
}

void CDlgAufbau::OnBitmapButton(int, QWidget* button) {
    // Released first, since the action that follows can open a dialog and return only after it is
    // closed.
    if (auto* b = qobject_cast<CQMTBitmapButton*>(button)) b->SetPressed(false);
    OnVariantButton(ControlId(button));
}

void CDlgAufbau::OnVariantButton(int id) {
    if (id == 1672) SaveVariant();
    if (id == 1537) DeleteVariant();
}

// QDialog calls this on Escape. The base version is not called, so the page does not hide itself
// alone; the request goes to PostClosePages.
void CDlgAufbau::reject() { PostClosePages(490); }

}  // namespace kestrel::ui
