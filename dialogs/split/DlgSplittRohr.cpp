/*
 * Divides a flue pipe or a similar section into the part before and the part after a point, with
 * length, height and individual resistances for each. The state lies in a SplitLage, which belongs
 * to the caller, is shared with a page or is the dialog's own; CSplittWerte holds the values
 * behind the edits, and ExchangeItems carries lengths and heights between the two. Editing one
 * half sets the other to the remainder of the sum, and Verschiebe moves resistances between the
 * lists. The same class serves as a page with a parent and, through RunModal, as a dialog with its
 * own buttons.
 */
#include "dialogs/split/DlgSplittRohr.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/ModulSeiten.h"
#include "dialogs/split/SplitBild.h"
#include "foundation/app/Prompter.h"
#include "foundation/strings/StringTable.h"
#include "foundation/units/UnitTable.h"
#include "platform/text/Format.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <cstdlib>

namespace kestrel::ui {

namespace {

using K = CtlKind;

constexpr unsigned kRangeLaenge = 59, kRangeHoehe = 60, kRangeDurchmesser = 63, kRangeWeite2 = 64, kRangeWeite = 65;

struct Gruppe {
    int id;
    const char* text;
    std::vector<ControlSpec> controls;
};

std::vector<Gruppe> Vorlage() {
    return {{1469, "Bis Nebenluftvorrichtung",
             {{-1, K::Label, "&gestr. Länge (l1)", 0, 0},
              {1218, K::Edit, "", 0, 1},
              {-1, K::Label, "m", 0, 2},
              {-1, K::Label, "wirks. &Höhe (h1)", 1, 0},
              {1219, K::Edit, "", 1, 1},
              {-1, K::Label, "m", 1, 2},
              {1473, K::List, "", 2, 0, 1, 3}}},
            {-1, "", {{1474, K::Button, "-->", 0, 0}, {1476, K::Button, "<--", 1, 0}}},
            {1470, "Ab Nebenluftvorrichtung",
             {{-1, K::Label, "gestr. &Länge (l2)", 0, 0},
              {1220, K::Edit, "", 0, 1},
              {-1, K::Label, "m", 0, 2},
              {-1, K::Label, "wirks. H&öhe (h2)", 1, 0},
              {1221, K::Edit, "", 1, 1},
              {-1, K::Label, "m", 1, 2},
              {1475, K::List, "", 2, 0, 1, 3},
              {1512, K::Label, "&Querschnitt", 3, 0},
              {1216, K::Combo, "", 3, 1, 1, 2},
              {1478, K::Label, "&Durchmesser", 4, 0},
              {1222, K::Edit, "", 4, 1},
              {1193, K::Label, "m", 4, 2},
              {1472, K::Label, "lichte Weite &2", 5, 0},
              {1223, K::Edit, "", 5, 1},
              {1194, K::Label, "m", 5, 2}}}};
}

// The entry index after the row's first tab.
int EintragAusZeile(const QString& text) {
    // The lists are sorted by text, so a row number says nothing about the entry; FillLists
    // therefore appends the index after tabs. A row ending in tabs and "5" gives 5, a text without
    // a tab gives -1.
    const int tab = text.indexOf('\t');
    if (tab < 0) return -1;
    return std::atoi(text.mid(tab + 1).trimmed().toUtf8().constData());
}

}  // namespace

void BindeQuerschnitt(CQMTDialog& page, int form, CWDouble& d, CWDouble& w1, CWDouble& w2) {
    // The diameter and the first width share the edit 1222, so only one of them may be bound at a
    // time. Removing all three first also keeps repeated calls from adding an item twice. Form 0
    // binds d, form 1 binds w1, and forms from 2 on bind w1 and w2.
    for (CWerte* item : {&d, &w1, &w2}) page.RemoveItem(item);
    CWDouble& erstes = form == 0 ? d : w1;
    page.AddItem(&erstes);
    CParsedEdit::SubclassItem(erstes, &page);
    if (form >= 2) {
        page.AddItem(&w2);
        CParsedEdit::SubclassItem(w2, &page);
    }
}

// --- The values ------------------------------------------------------------------------

CSplittWerte::CSplittWerte() {
    constexpr unsigned short kAny = WerteKind::kAny;
    // Heights take a signed number because a section can also lead downwards. The limits given
    // here are only a start; CDlgSplittRohr::SetLimits replaces them with ones that follow from
    // the sums.
    for (auto [item, id, art, range] :
         {std::tuple{&m_dL1, 1218, WerteKind::kUnsignedDecimal, kRangeLaenge},
          {&m_dH1, 1219, WerteKind::kDecimal, kRangeHoehe},
          {&m_dL2, 1220, WerteKind::kUnsignedDecimal, kRangeLaenge},
          {&m_dH2, 1221, WerteKind::kDecimal, kRangeHoehe}})
        item->SetAttributes(static_cast<unsigned short>(id), 0, kHintHilfe, 8, art, Unit::m, Unit::m, 0, kStateUser,
                            static_cast<unsigned short>(range), 0.1, 99999.0, 0);
    m_nForm.SetAttributes(1216, 0, 0, 0, kAny, 0, 0, 0, kStateUser, 0, 0.0, 0.0, 0);
    m_dD.SetAttributes(1222, 0, kHintHilfe, 8, WerteKind::kDecimal, Unit::m, Unit::m, 1193, kStateUser,
                       kRangeDurchmesser, 0.05, 2.0, 0);
    // Same edit and same unit label as the diameter above; BindeQuerschnitt decides which of the
    // two is in force.
    m_dW1.SetAttributes(1222, 0, kHintHilfe, 8, WerteKind::kDecimal, Unit::m, Unit::m, 1193, kStateUser, kRangeWeite,
                        0.05, 2.0, 0);
    m_dW2.SetAttributes(1223, 0, kHintHilfe, 8, WerteKind::kDecimal, Unit::m, Unit::m, 1194, kStateUser,
                        kRangeWeite2, 0.05, 2.0, 0);
}

// True means that an item failed.
bool CSplittWerte::Validate(std::string* message, std::vector<int>* failedIds) {
    std::vector<CWerte*> items{&m_dL1, &m_dL2};
    // Equal limits mean a total height of 0. There is nothing to divide then, and SetLimits has
    // disabled both height edits.
    if (m_dH1.GetMin() != m_dH1.GetMax()) items.insert(items.end(), {&m_dH1, &m_dH2});
    if (m_bQuerschnitt) {
        // The same choice by form as in BindeQuerschnitt, so that a value not on show cannot block
        // the input.
        switch (m_nForm.GetValue()) {
            case 0: items.push_back(&m_dD); break;
            case 1: items.push_back(&m_dW1); break;
            default: items.insert(items.end(), {&m_dW1, &m_dW2}); break;
        }
    }
    // The status is put back afterwards, so that a mere check does not change it.
    const int status = m_nStatus;
    const bool failed = ValidateItems(std::span<CWerte* const>(items), message, failedIds);
    m_nStatus = status;
    return failed;
}

// --- The dialog -------------------------------------------------------------------------

CDlgSplittRohr::CDlgSplittRohr(QWidget* parent, SplitLage* lage)
    : CKtrDialog(parent ? 450 : 366, parent, nullptr, 0), m_bModal(parent == nullptr), m_pLage(lage) {
    // Set here and not handed to the base constructor, because m_Werte is a member and does not
    // exist yet while the base is being constructed.
    m_pOwner = &m_Werte;
    // Without a state from the caller the dialog owns one, so the other methods need not ask
    // whether there is one.
    if (!m_pLage) {
        m_pEigene = std::make_unique<SplitLage>();
        m_pLage = m_pEigene.get();
    }
    for (int id : {1469, 1470, 1310}) MarkControl(id);
    auto* grid = new QGridLayout(this);
    int spalte = 0;
    // The three groups take columns 0 to 2: first half, move buttons, second half. After the loop
    // spalte is 3, the column of the picture. A group without a number gets a plain widget with no
    // frame.
    for (const Gruppe& g : Vorlage()) {
        QWidget* box = g.id > 0 ? new QGroupBox(QString::fromUtf8(g.text), this) : new QWidget(this);
        if (g.id > 0) SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", g.controls});
        SetLabelBuddies(*box, {0, "", g.controls});
        grid->addWidget(box, 0, spalte++, g.id > 0 ? Qt::Alignment() : Qt::AlignVCenter);
    }
    auto* lageBox = new QGroupBox(QStringLiteral("Lage"), this);
    SetControlId(lageBox, 1310);
    auto* lageGrid = new QGridLayout(lageBox);
    // The picture is given a function instead of a fixed name, since the name depends on the state
    // in SplitLage.
    auto* bild = new CSplitBild(lageBox, [this] { return BildName(); });
    SetControlId(bild, 1477);
    bild->setMinimumSize(120, 80);
    lageGrid->addWidget(bild, 0, 0);
    // The halves get the room, the picture what is left of it.
    lageBox->setMaximumWidth(220);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(spalte, 1);
    grid->addWidget(lageBox, 0, spalte);
    // Only the modal form has buttons of its own.
    if (m_bModal) {
        auto* knoepfe = new QWidget(this);
        BuildFromTemplate(*knoepfe, {0, "", {{1, K::DefaultButton, "&Weiter", 0, 0}, {2, K::Button, "Abbruch", 0, 1}}});
        grid->addWidget(knoepfe, 1, 0, 1, spalte + 1, Qt::AlignRight);
        OnButton(*this, 1, [this] { EndWithResult(); });
        OnButton(*this, 2, [this] { OnCancel(); });
    }
    for (auto* e : findChildren<CParsedEdit*>()) {
        e->setMinimumWidth(56);
        e->setMaximumWidth(70);
    }
    for (bool vor : {true, false})
        if (QListWidget* l = Liste(vor)) {
            l->setSortingEnabled(true);
            l->setMinimumWidth(100);
            connect(l, &QListWidget::itemDoubleClicked, this, [this, vor] { Verschiebe(vor); });
        }
    OnButton(*this, 1474, [this] { Verschiebe(true); });
    OnButton(*this, 1476, [this] { Verschiebe(false); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1216)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnForm(); });
    // Whoever changes the shared state can have the dialog show it through this callback. It
    // captures the dialog, so the destructor has to clear it.
    if (m_pLage) m_pLage->refresh = [this] { Refresh(); };
}

CDlgSplittRohr::~CDlgSplittRohr() {
    if (m_pLage) m_pLage->refresh = nullptr;
}

std::unique_ptr<CKtrDialog> CDlgSplittRohr::Make(const PageRequest& r, QWidget* parent) {
    const auto* s = r.Settings<PositionsSeite>();
    if (!s || !s->lage) return nullptr;
    auto page = std::make_unique<CDlgSplittRohr>(parent, s->lage.get());
    // The page works through a raw pointer to the state right into its destructor, so it also
    // keeps a share of it.
    page->m_pGeteilt = s->lage;
    page->CreateModeless(450, parent, r.title);
    return page;
}

int CDlgSplittRohr::RunModal(QWidget* parent, SplitRohrWerte& w) {
    // Declared before the dialog and therefore destroyed after it; the destructor of the dialog
    // still writes to it.
    SplitLage lage;
    lage.kind = w.kind;
    lage.nichtVerb = w.imSchornstein ? 1 : 0;
    lage.laengeSumme = w.laengeSumme;
    lage.hoeheSumme = w.hoeheSumme;
    lage.laenge1 = w.laenge1;
    lage.hoehe1 = w.hoehe1;
    lage.laenge2 = w.laenge2;
    lage.hoehe2 = w.hoehe2;
    lage.zeta1 = w.zeta1;
    lage.zeta2 = w.zeta2;
    lage.geteilt = true;
    // The null parent is what selects the modal form with its template 366 and the two buttons.
    // The real parent is attached only afterwards.
    CDlgSplittRohr dialog(nullptr, &lage);
    if (parent) dialog.setParent(parent, Qt::Dialog);
    CSplittWerte& v = dialog.Werte();
    // Shape and widths are not part of SplitLage, so they go directly into the dialog's values,
    // before exec starts the set-up.
    v.m_nForm.SetValue(w.form);
    v.m_dD.SetValue(w.durchmesser);
    v.m_dW1.SetValue(w.weite1);
    v.m_dW2.SetValue(w.weite2);
    const int result = dialog.exec();
    // On any other result w stays untouched, because the dialog worked on copies.
    if (result != 1) return 2;
    w.laenge1 = lage.laenge1;
    w.hoehe1 = lage.hoehe1;
    w.laenge2 = lage.laenge2;
    w.hoehe2 = lage.hoehe2;
    w.zeta1 = lage.zeta1;
    w.zeta2 = lage.zeta2;
    w.form = v.m_nForm.GetValue();
    w.durchmesser = v.m_dD.GetValue();
    w.weite1 = v.m_dW1.GetValue();
    w.weite2 = v.m_dW2.GetValue();
    return 1;
}

QListWidget* CDlgSplittRohr::Liste(bool vor) const {
    return qobject_cast<QListWidget*>(FindControl(const_cast<CDlgSplittRohr*>(this), vor ? 1473 : 1475));
}

QString CDlgSplittRohr::BildName() const {
    const bool kein = m_pLage && m_pLage->nichtVerb != 0;
    if (m_pLage && m_pLage->kind == 1) return kein ? "IDB_ROHR_SPLITT_4" : "IDB_ROHR_SPLITT_3";
    return kein ? "IDB_ROHR_SPLITT_2" : "IDB_ROHR_SPLITT";
}

void CDlgSplittRohr::OnInitDialog() {
    CKtrDialog::OnInitDialog();
    SplitLage& L = Lage();
    m_Werte.m_bQuerschnitt = L.kind == 1;
    // The four names take the indices 0 to 3, which are the values of m_nForm: 0 has a diameter, 1
    // a single width, 2 and 3 have two widths.
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1216)))
        for (unsigned id = 196; id <= 199; ++id) c->addItem(QString::fromStdString(LoadString(id)));
    CBindung& b = Bindung();
    b.Edit(m_Werte.m_dL1);
    b.Edit(m_Werte.m_dH1);
    b.Edit(m_Werte.m_dL2);
    b.Edit(m_Werte.m_dH2);
    b.ComboIndex(m_Werte.m_nForm);
    // The first width is left out here, as it shares the edit of the diameter; OnForm binds
    // whichever applies.
    b.Edit(m_Werte.m_dD);
    b.Edit(m_Werte.m_dW2);
    SetLimits();
    FillLists();
    if (L.kind == 1 || L.kind == 2) {
        // The title of the second half is the string after that of the first, for example 10363
        // and 10364.
        const unsigned vor = L.kind == 1 ? 10363 : 10597;
        if (auto* g = qobject_cast<QGroupBox*>(FindControl(this, 1469))) g->setTitle(QString::fromStdString(LoadString(vor)));
        if (auto* g = qobject_cast<QGroupBox*>(FindControl(this, 1470)))
            g->setTitle(QString::fromStdString(LoadString(vor + 1)));
    }
    // Has to come before OnForm, which begins by storing the controls; still empty, they would
    // overwrite the values.
    ExchangeItems(false);
    OnForm();
    // Only kind 1 has a cross-section to choose. OnForm does not show these controls again for the
    // other kinds.
    if (L.kind != 1)
        for (int id : {1216, 1222, 1512, 1478, 1193, 1472, 1223, 1194})
            if (QWidget* w = FindControl(this, id)) w->hide();
    if (L.kind == 1 || L.kind == 2) {
        m_strTitle = LoadString(L.kind == 1 ? 10373 : 10599);
        setWindowTitle(QString::fromStdString(m_strTitle));
    }
}

void CDlgSplittRohr::Refresh() {
    FillLists();
    SetLimits();
    ExchangeItems(false);
    if (QWidget* b = FindControl(this, 1477)) b->update();
}

void CDlgSplittRohr::SetLimits() {
    const SplitLage& L = Lage();
    // Neither half may be longer than the whole: a sum of 3 m allows 0.05 to 3 m for each.
    m_Werte.m_dL1.SetLimits(0.05, L.laengeSumme);
    m_Werte.m_dL2.SetLimits(0.05, L.laengeSumme);
    const double h = L.hoeheSumme;
    for (CWDouble* item : {&m_Werte.m_dH1, &m_Werte.m_dH2}) {
        // The lower limit must be the smaller number, so a negative sum changes sides: -2 m allows
        // -2 to 0, and 2 m allows 0 to 2.
        if (h < 0.0)
            item->SetLimits(h, 0.0);
        else
            item->SetLimits(0.0, h);
    }
    for (int id : {1219, 1221})
        if (QWidget* w = FindControl(this, id)) w->setEnabled(h != 0.0);
}

void CDlgSplittRohr::FillLists() {
    const SplitLage& L = Lage();
    for (bool vor : {true, false}) {
        QListWidget* list = Liste(vor);
        if (!list) continue;
        list->clear();
        const CZeta& z = vor ? L.zeta1 : L.zeta2;
        // With nichtVerb set, entry 0 is left out of both lists and so cannot be moved.
        for (int i = L.nichtVerb != 0 ? 1 : 0; i < CZeta::kUserEntries; ++i) {
            const ZetaEntry& e = z.m_Entries[static_cast<std::size_t>(i)];
            if (e.m_Count.GetValue() == 0) continue;
            // Count 2, name "Bogen", angle 45 and index 3 give " 2 x Bogen 45.0°", ten tabs and
            // "3". EintragAusZeile relies on the first tab coming after the name.
            const std::string tabs(10, '\t');
            std::string text = e.m_Angle.GetValue() != 0.0
                                   ? text::Format("%2d x %s %.1f", e.m_Count.GetValue(), e.m_Name.GetValue(),
                                                  e.m_Angle.GetValue()) + "°"
                                   : text::Format("%2d x %s", e.m_Count.GetValue(), e.m_Name.GetValue());
            text += tabs + std::to_string(i);
            list->addItem(QString::fromStdString(text));
        }
    }
}

void CDlgSplittRohr::Verschiebe(bool nachHinten) {
    QListWidget* quelle = Liste(nachHinten);
    if (!quelle || quelle->currentRow() < 0 || !quelle->currentItem()) return;
    // Row and index are taken before the move, because FillLists clears both lists.
    const int row = quelle->currentRow();
    const int index = EintragAusZeile(quelle->currentItem()->text());
    SplitLage& L = Lage();
    CZeta& von = nachHinten ? L.zeta1 : L.zeta2;
    CZeta& nach = nachHinten ? L.zeta2 : L.zeta1;
    // A different resistance at the same index of the other side stays; with
    // no entry free there nothing moves.
    if (von.VerschiebeStueck(index, nach) < 0) {
        MessageBeep();
        return;
    }
    FillLists();
    // The selection stays on the same row, so that repeated clicks go on moving. If the last row
    // has gone, for example row 2 with only two rows left, it returns to row 0.
    quelle->setCurrentRow(row < quelle->count() ? row : 0);
}

void CDlgSplittRohr::OnForm() {
    // Takes over the chosen shape, and saves the widths still bound to the edits before the
    // binding changes.
    ExchangeItems(true);
    auto* label1 = qobject_cast<QLabel*>(FindControl(this, 1478));
    auto* label2 = qobject_cast<QLabel*>(FindControl(this, 1472));
    const int form = m_Werte.m_nForm.GetValue();
    const bool zwei = form >= 2;
    if (label1) label1->setText(QString::fromStdString(LoadString(form == 0 ? 8 : form == 1 ? 9 : 10)));
    if (label2) label2->setText(QString::fromStdString(LoadString(11)));
    // For the other kinds OnInitDialog hides the cross-section, so nothing is shown here.
    if (Lage().kind == 1) {
        for (int id : {1478, 1222}) if (QWidget* w = FindControl(this, id)) w->show();
        for (int id : {1472, 1194, 1223}) if (QWidget* w = FindControl(this, id)) w->setVisible(zwei);
    }
    BindeQuerschnitt(*this, form, m_Werte.m_dD, m_Werte.m_dW1, m_Werte.m_dW2);
    // Fills the shared edit with the value that is bound to it now.
    ExchangeItems(false);
}

int CDlgSplittRohr::ExchangeItems(bool store) {
    SplitLage& L = Lage();
    CSplittWerte& v = m_Werte;
    // The order depends on the direction: for loading, the state goes into the values before the
    // base fills the edits; for storing, it is fetched only after the base has read them.
    if (!store) {
        v.m_dL1.SetValue(L.laenge1);
        v.m_dH1.SetValue(L.hoehe1);
        v.m_dL2.SetValue(L.laenge2);
        v.m_dH2.SetValue(L.hoehe2);
    }
    const int result = CKtrDialog::ExchangeItems(store);
    if (store) {
        L.laenge1 = v.m_dL1.GetValue();
        L.hoehe1 = v.m_dH1.GetValue();
        L.laenge2 = v.m_dL2.GetValue();
        L.hoehe2 = v.m_dH2.GetValue();
    }
    return result;
}

std::intptr_t CDlgSplittRohr::OnItemEdited(int, CWerte* item) {
    // Brings the edited value into the state, from which the remainder is worked out. With a
    // length sum of 3.0 an l1 of 1.2 gives an l2 of 1.8; with a height sum of -2.0 an h1 of -0.5
    // gives an h2 of -1.5.
    ExchangeItems(true);
    SplitLage& L = Lage();
    bool betroffen = true;
    if (item == &m_Werte.m_dL1)
        L.laenge2 = L.laengeSumme - L.laenge1;
    else if (item == &m_Werte.m_dL2)
        L.laenge1 = L.laengeSumme - L.laenge2;
    else if (item == &m_Werte.m_dH1)
        L.hoehe2 = L.hoeheSumme - L.hoehe1;
    else if (item == &m_Werte.m_dH2)
        L.hoehe1 = L.hoeheSumme - L.hoehe2;
    else
        betroffen = false;
    ExchangeItems(false);
    // Zero for items that have no counterpart in the other half, such as the widths.
    return betroffen ? 1 : 0;
}

void CDlgSplittRohr::ApplyPage() {
    if (!ExchangeItems(true)) return;
    SplitLage& L = Lage();
    // The second half is derived once more from the first, so that the parts add up to the sums
    // whatever the edits of the second half held.
    L.laenge2 = L.laengeSumme - L.laenge1;
    L.hoehe2 = L.hoeheSumme - L.hoehe1;
}

void CDlgSplittRohr::OnCancel() {
    // The modal form ends with 2, on which RunModal leaves the caller's values alone; the page
    // uses the shared cancel of the input pages.
    if (m_bModal) {
        done(2);
        return;
    }
    OnSharedCancel();
}

}  // namespace kestrel::ui
