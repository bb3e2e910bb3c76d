/*
 * Edits the flow resistances of a section: four rows of fittings, a silencer, the transition at
 * the inlet and a damper. Rows take their values from catalogue lines or from free input, and
 * silencer and damper can take theirs from the product table. Handlers store the controls into the
 * items, change the items and load them again, and ExchangeItems adds the designations and the row
 * locks to that exchange. During OnInitDialog two flags hold this back: m_bExchangeLock stops the
 * page's own part of the exchange, m_bInit keeps stored values from being replaced by defaults. A
 * page with a pipe rebuilds its catalogue each time it is shown.
 */
#include "dialogs/zeta/DlgZeta.h"

#include "calc/zeta/Zeta.h"
#include "calc/zeta/ZetaKatalog.h"
#include "components/flue/ModulSeiten.h"
#include "components/flue/rohr/Rohr.h"
#include "foundation/app/PageFactory.h"
#include "foundation/tables/Datenbank.h"
#include "foundation/tables/ListModel.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/DialogTemplate.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace kestrel::ui {

namespace {

using K = CtlKind;

// The groups of templates 442 and 445, each a small template of its own.
struct Gruppe {
    // Becomes the control id of the group box, so a whole group can be found, hidden or retitled
    // like a single control.
    int id;
    const char* text;
    std::vector<ControlSpec> controls;
};

// The column heads, then rows first to last.
std::vector<ControlSpec> Zeilen(int first, int last) {
    std::vector<ControlSpec> c = {{-1, K::Label, "Anz.", 0, 0, 1, 2},
                                  {-1, K::Label, "Bezeichnung", 0, 2},
                                  {-1, K::Label, "Winkel", 0, 3},
                                  {-1, K::Label, "Zeta", 0, 4}};
    for (int r = first; r <= last; ++r) {
        const int row = 1 + r - first;
        c.push_back({1141 + r, K::Edit, "", row, 0});
        c.push_back({1171 + r, K::Frame, "", row, 1});
        c.push_back({1145 + r, K::CustCombo, "", row, 2});
        c.push_back({1149 + r, K::Edit, "", row, 3});
        c.push_back({1153 + r, K::Edit, "", row, 4});
    }
    return c;
}

// The edits 1108 and 1109 share one grid cell because ShowSilencerValue shows just one of them,
// the pressure loss or the zeta.
const std::vector<ControlSpec> kSchalldaempfer = {{1215, K::Combo, "", 0, 0},
                                                 {1106, K::Combo, "", 0, 1},
                                                 {1108, K::Edit, "", 0, 2},
                                                 {1109, K::Edit, "", 0, 2},
                                                 {1140, K::Label, "Pa", 0, 3}};
const std::vector<ControlSpec> kUebergang = {{1157, K::CustCombo, "", 0, 0},
                                            {1780, K::Label, "Winkel", 0, 1},
                                            {1104, K::Edit, "", 0, 2},
                                            {1105, K::Edit, "", 0, 3}};
const std::vector<ControlSpec> kKlappe = {{1216, K::Combo, "", 0, 0},
                                         {1217, K::Combo, "", 0, 1},
                                         {1391, K::Label, "Zeta-Wert, auf/zu", 0, 2},
                                         {1218, K::Edit, "", 0, 3},
                                         {1220, K::Edit, "", 0, 4}};

// The id 1136 has two meanings: in 445 it is the inlet group with row 0, otherwise the damper
// group. Code that touches 1136 must know which page it has. The rows 0 to 3 exist in both.
std::vector<Gruppe> Vorlage(int templateId) {
    if (templateId == 445)
        return {{1136, "Eintritt", Zeilen(0, 0)},
                {1264, "Wi&derstände", Zeilen(1, 3)},
                {1263, "&Schalldämpfer ", kSchalldaempfer},
                {1133, "Über&gang am Abschnittseintritt", kUebergang}};
    return {{1264, "Wi&derstände", Zeilen(0, 3)},
            {1263, "&Schalldämpfer ", kSchalldaempfer},
            {1133, "Über&gang am Abschnittseintritt", kUebergang},
            {1136, "Abgasklap&pe", kKlappe}};
}

// Reads the number in a field of a line split by semicolons, counted from 0. In "Bogen;3;5" index
// 1 gives 3 and index 2 gives 5, as atoi stops at the semicolon; index 3 is missing and gives 0,
// as does text that is no number.
int Field(const std::string& line, int index) {
    std::size_t pos = 0;
    for (int i = 0; i < index; ++i) {
        pos = line.find(';', pos);
        if (pos == std::string::npos) return 0;
        ++pos;
    }
    return std::atoi(line.c_str() + pos);
}

// The silencers and dampers of the master table, null without one.
CZetaZubTable* ZubTabelle() {
    CDatenbank* db = GetDatenbank();
    return db ? db->ZetaZub() : nullptr;
}

// The record number kept as item data; 0 stands for no combo box or no selection.
std::uint32_t Satz(QComboBox* combo) {
    return combo && combo->currentIndex() >= 0 ? static_cast<std::uint32_t>(combo->currentData().toLongLong()) : 0;
}

// Stands in when there is no product table. The position is the stored damper kind, 0 to 4, which
// OnDamperKindChanged compares with, so the order is fixed.
constexpr const char* kDamperKinds[] = {"nicht vorhanden", "vorhanden, Typ unbekannt", "nach DIN3388-2 (mechanisch)",
                                        "nach DIN3388-4 (thermisch)", "Rückströmsicherung"};

}  // namespace

CDlgZeta::CDlgZeta(QWidget* parent, CZeta* zeta, int promptMode, int templateId)
    : CKtrDialog(templateId, parent, zeta, promptMode), m_pZeta(zeta) {
    // One flag each for designation, angle and zeta, true while the control is locked. UpdateRow
    // acts only where a flag has to change, so the flags must match the disabled state set further
    // down.
    for (auto& row : m_Locks) row = {true, true, true};
    m_nHelpContext = 174;
    for (int id : {1264, 1263, 1133, 1136}) MarkControl(id);
    auto* layout = new QVBoxLayout(this);
    for (const Gruppe& g : Vorlage(templateId)) {
        auto* box = new QGroupBox(QString::fromUtf8(g.text), this);
        SetControlId(box, g.id);
        BuildFromTemplate(*box, {0, "", g.controls});
        // The designations take the width the numbers leave.
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout()); grid && (g.id == 1264 || g.id == 1136)) {
            grid->setColumnStretch(0, 1);
            grid->setColumnStretch(2, 4);
            grid->setColumnStretch(3, 1);
            grid->setColumnStretch(4, 1);
        }
        layout->addWidget(box);
    }
    layout->addStretch();
    for (int id : {1215, 1106, 1157, 1216, 1217})
        if (auto* combo = qobject_cast<QComboBox*>(FindControl(this, id)))
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int r = 0; r < 4; ++r) {
        // The frame is only a holder for the two small buttons that raise and lower the row's
        // count.
        QWidget* pair = FindControl(this, 1171 + r);
        if (!pair) continue;
        auto* column = new QVBoxLayout(pair);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // The up button is created first so that it lies on top.
        for (int step : {1, -1}) {
            auto* b = new QToolButton(pair);
            b->setArrowType(step > 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setFixedSize(14, 10);
            // A click leaves the focus in the field being typed in, so that field is not left
            // first; StepCount stores the controls itself.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, [this, r, step] { StepCount(r, step); });
            column->addWidget(b);
        }
        static_cast<QFrame*>(pair)->setFrameShape(QFrame::NoFrame);
    }
    // Every row starts switched off; its count switches it on.
    for (int r = 0; r < 4; ++r)
        for (int id : {1145 + r, 1149 + r, 1153 + r}) Enable(id, false);
    // The activated signal answers the user only, so selections set by the program do not run
    // these handlers. Where one is needed after such a change, it is called directly.
    for (int r = 0; r < 4; ++r)
        if (CCustComboBox* combo = NameCombo(r))
            connect(combo, qOverload<int>(&QComboBox::activated), this, [this, r] { OnNameSelected(r); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1157)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnTransitionChanged(); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1216)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnDamperKindChanged(); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1217)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnDamperDeviceChanged(); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1215)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnSilencerMakerChanged(); });
    if (auto* c = qobject_cast<QComboBox*>(FindControl(this, 1106)))
        connect(c, qOverload<int>(&QComboBox::activated), this, [this] { OnSilencerDeviceChanged(); });
}

CDlgZeta::~CDlgZeta() = default;

// Gives null without fitting settings or without an object to edit. The members are filled before
// CreateModeless because OnInitDialog reads them to choose lists and groups.
std::unique_ptr<CKtrDialog> CDlgZeta::Make(const PageRequest& r, QWidget* parent) {
    const ZetaSeite* s = r.Settings<ZetaSeite>();
    if (!s || !s->zeta) return nullptr;
    // Whatever else the request names, the page is built as 442, so Vorlage meets one of two
    // numbers.
    const int templateId = r.templateId == 445 ? 445 : 442;
    auto page = std::make_unique<CDlgZeta>(parent, s->zeta, 1, templateId);
    page->m_nKatalogart = s->katalogart;
    page->m_nTitelId = s->titelId;
    page->m_bEintritt = s->eintritt ? 1 : 0;
    page->m_bOffenerEintritt = s->offenerEintritt ? 1 : 0;
    page->m_bKlappe = s->klappe ? 1 : 0;
    page->m_pRohr = s->rohr;
    page->m_nBauartCode = s->bauart;
    page->m_dBauartWert = s->durchmesser;
    page->m_dKennwert = s->kennwert;
    page->CreateModeless(templateId, parent, r.title);
    // A title id takes precedence over the title passed with the request.
    if (page->m_nTitelId != 0) page->m_strTitle = LoadString(static_cast<unsigned>(page->m_nTitelId));
    return page;
}

// Null when the control is missing or of another class, as with the three getters below; callers
// test for it.
CCustComboBox* CDlgZeta::NameCombo(int r) const {
    return qobject_cast<CCustComboBox*>(FindControl(const_cast<CDlgZeta*>(this), 1145 + r));
}
CParsedEdit* CDlgZeta::CountEdit(int r) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgZeta*>(this), 1141 + r));
}
CParsedEdit* CDlgZeta::AngleEdit(int r) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgZeta*>(this), 1149 + r));
}
CParsedEdit* CDlgZeta::ZetaEdit(int r) const {
    return qobject_cast<CParsedEdit*>(FindControl(const_cast<CDlgZeta*>(this), 1153 + r));
}

void CDlgZeta::Show(int id, bool show) {
    if (QWidget* w = FindControl(this, id)) w->setVisible(show);
}
void CDlgZeta::Enable(int id, bool enable) {
    if (QWidget* w = FindControl(this, id)) w->setEnabled(enable);
}

// Rebuilds both the combo boxes and the lists behind them. The two must keep the same order, since
// OnNameSelected uses the combo box's index to pick the line.
void CDlgZeta::FillCatalogue() {
    m_RowList.clear();
    m_EntryList.clear();
    for (int r = 0; r < 4; ++r)
        if (CCustComboBox* c = NameCombo(r)) c->ResetContent();
    for (const std::string& line : CZetaKatalog::Instance().Lines()) {
        // Field 1 is a set of bits. With m_nKatalogart 2, a line with 6 goes to the ordinary rows
        // if its condition holds. One with 4 does not match and reaches only the inlet row, and
        // there only as a branch or with an open inlet. No line enters both lists.
        const int kinds = Field(line, 1);
        if ((kinds & m_nKatalogart) != 0 && CZeta::MatchesCondition(line, m_nBauartCode, m_dBauartWert)) {
            m_RowList.push_back(line);
        } else if (m_bEintritt && (kinds & 4) != 0 && (Field(line, 2) == ZetaTyp::kAbzweig || m_bOffenerEintritt)) {
            if (CCustComboBox* c = NameCombo(0)) c->AddItem(line);
            m_EntryList.push_back(line);
        }
    }
    // A combo box of this port is never full: every line finds its place.
    for (int r = m_bEintritt ? 1 : 0; r < 4; ++r)
        if (CCustComboBox* c = NameCombo(r))
            for (const std::string& line : m_RowList) c->AddItem(line);
}

// Filling empties the combo boxes, so each row's selection is found again from the stored name.
void CDlgZeta::ReloadCatalogue(int code, double value) {
    m_nBauartCode = code;
    m_dBauartWert = value;
    FillCatalogue();
    for (int r = 0; r < 4; ++r) {
        CCustComboBox* c = NameCombo(r);
        const std::string& name = Zeta().m_Entries[static_cast<std::size_t>(r)].m_Name.GetValue();
        if (c && !name.empty()) c->SetCurSel(c->FindItemPrefix(-1, name));
    }
}

// Opens or closes a row by its count. It acts only where a lock flag has to change, so repeated
// calls do not undo what other methods have since set, such as an angle hidden by
// UpdateAngleVisibility.
void CDlgZeta::UpdateRow(int r) {
    // A row the program inserted stays locked whatever its count.
    if (m_RowLocked[static_cast<std::size_t>(r)]) return;
    const ZetaEntry& e = Zeta().m_Entries[static_cast<std::size_t>(r)];
    // Nonzero means the row takes its values from the catalogue: the angle is shown and the zeta
    // is read-only. Zero means free input, with the angle hidden and the zeta open.
    const bool katalog = e.m_nReserved != 0;
    auto& lock = m_Locks[static_cast<std::size_t>(r)];
    CCustComboBox* name = NameCombo(r);
    CParsedEdit* angle = AngleEdit(r);
    CParsedEdit* zeta = ZetaEdit(r);
    if (e.m_Count.GetValue() != 0) {
        if (lock[0] && name) {
            lock[0] = false;
            name->EnableItem(true);
            if (name->Partner()) name->Partner()->setEnabled(true);
            // A user who has just given a count goes straight on to the designation.
            // OnCharAccepted takes the focus back while the count is still being typed.
            if (CParsedEdit* count = CountEdit(r); count && count->hasFocus()) name->setFocus();
        }
        if (lock[1] && angle) {
            lock[1] = false;
            angle->setVisible(katalog);
            angle->setEnabled(katalog);
        }
        if (lock[2] && zeta) {
            lock[2] = false;
            zeta->setEnabled(true);
            zeta->SetReadOnly(katalog);
        }
        return;
    }
    // The order must match the three lock flags: designation, angle, zeta.
    QWidget* controls[3] = {name, angle, zeta};
    for (std::size_t i = 0; i < 3; ++i) {
        if (lock[i] || !controls[i]) continue;
        lock[i] = true;
        controls[i]->setEnabled(false);
    }
    // The partner edit for free text has no flag of its own and is closed each time.
    if (name && name->Partner()) name->Partner()->setEnabled(false);
}

// Goes by the entry's own flag, whatever the count or the locks say, so a fitting with a fixed
// angle shows no angle field.
void CDlgZeta::UpdateAngleVisibility() {
    for (int r = 0; r < 4; ++r) {
        CParsedEdit* angle = AngleEdit(r);
        if (!angle) continue;
        const bool shown = Zeta().m_Entries[static_cast<std::size_t>(r)].m_nAngleAdjustable != 0;
        angle->setVisible(shown);
        angle->setEnabled(shown);
    }
}

// Closes the row for good: m_RowLocked makes UpdateRow return at once, so neither a count nor a
// later load opens it.
void CDlgZeta::DisableRow(int r) {
    for (int id : {1171 + r, 1141 + r, 1145 + r, 1149 + r, 1153 + r}) Enable(id, false);
    m_Locks[static_cast<std::size_t>(r)] = {true, true, true};
    m_RowLocked[static_cast<std::size_t>(r)] = true;
}

void CDlgZeta::OnNameSelected(int r) {
    CCustComboBox* combo = NameCombo(r);
    if (!combo || combo->currentIndex() < 0) return;
    // Stores the other fields first, because the load at the end rewrites the whole page.
    ExchangeItems(true);
    ZetaEntry& e = Zeta().m_Entries[static_cast<std::size_t>(r)];
    // Clears what the previous fitting left, so the new line does not start from old values.
    e.m_Angle.SetValue(0.0);
    e.m_Zeta.SetValue(0.0);
    e.m_Zeta.SetState(kStatePreset);
    e.m_dValue1 = e.m_dValue2 = 0.0;
    const auto index = static_cast<std::size_t>(combo->currentIndex());
    std::string line;
    // The inlet row has a list of its own, so the same index means another line there. An index
    // past the end leaves the row with its cleared values.
    if (r == 0 && m_bEintritt) {
        if (index >= m_EntryList.size()) return;
        line = m_EntryList[index];
        m_nEintrittIndex = static_cast<int>(index);
    } else {
        if (index >= m_RowList.size()) return;
        line = m_RowList[index];
    }
    // Asked of the pipe at each choice, replacing the value given by Make; -1 stands for no pipe.
    m_dKennwert = m_pRohr ? m_pRohr->GetBauartKennwert() : -1.0;
    Zeta().ParseEntry(line, m_nKatalogart, r, m_dKennwert);
    UpdateAngleVisibility();
    ExchangeItems(false);
    // Reports a change without naming an item. RowOfCount finds no row for null, so only the base
    // class acts on it.
    OnItemEdited(0, nullptr);
}

// Switches between list and free input for a row, or between pressure loss and zeta for the
// silencer.
std::intptr_t CDlgZeta::OnFreeInput(int controlId, CWerte* item) {
    CZeta& z = Zeta();
    if (item == &z.m_AbsorberLoss || item == &z.m_AbsorberZeta) {
        // The command on one value switches to the other: from the pressure loss the mode becomes
        // 0, which shows the zeta, and the focus follows to 1109.
        z.m_nAbsorberMode = item == &z.m_AbsorberLoss ? 0 : 1;
        ShowSilencerValue();
        if (QWidget* w = FindControl(this, item == &z.m_AbsorberLoss ? 1109 : 1108)) w->setFocus();
        return 1;
    }
    for (int r = 0; r < 4; ++r) {
        ZetaEntry& e = z.m_Entries[static_cast<std::size_t>(r)];
        CCustComboBox* combo = NameCombo(r);
        // The command may come from the combo box or from its partner edit, by item or by control
        // id, so all four are compared.
        const bool match = item == &e.m_Name || controlId == 1145 + r ||
                           (combo && (item == &combo->m_PartnerValue || controlId == combo->PartnerId()));
        if (!match) continue;
        e.m_nReserved = e.m_nReserved ? 0 : 1;
        ExchangeItems(true);
        SetRowFreeInput(r);
        ExchangeItems(false);
        break;
    }
    return 1;
}

// Sets a row up for the mode that OnFreeInput has just chosen in m_nReserved. Angle and zeta start
// again at 0 in both directions.
void CDlgZeta::SetRowFreeInput(int r) {
    ZetaEntry& e = Zeta().m_Entries[static_cast<std::size_t>(r)];
    const bool katalog = e.m_nReserved != 0;
    auto& lock = m_Locks[static_cast<std::size_t>(r)];
    if (CParsedEdit* zeta = ZetaEdit(r)) {
        zeta->setEnabled(true);
        zeta->SetReadOnly(katalog);
    }
    if (CParsedEdit* angle = AngleEdit(r)) angle->hide();
    // The flags are set so that the load after this call finishes the work: with a count,
    // UpdateRow finds the angle locked and shows it for the catalogue or hides it for free input.
    // The zeta is already open for free input and is left alone.
    lock[1] = true;
    lock[2] = katalog;
    e.m_Angle.SetValue(0.0);
    e.m_Zeta.SetValue(0.0);
    CCustComboBox* combo = NameCombo(r);
    if (katalog) {
        if (combo) {
            // No list entry is selected on the way back to the catalogue, and name and zeta are
            // emptied to match until the user picks one.
            combo->SetCurSel(-1);
            combo->ShowCombo(false);
        }
        e.m_Zeta.SetState(kStatePreset);
        e.m_Name.SetValue({});
        e.m_dValue1 = e.m_dValue2 = 0.0;
    } else {
        if (combo && combo->isVisible()) combo->ShowEdit(false);
        e.m_Zeta.SetState(kStateUser);
        // Free input sets the pair to -10 and 10, while the catalogue branch resets it to 0.
        e.m_dValue1 = -10.0;
        e.m_dValue2 = 10.0;
    }
    e.m_nAngleAdjustable = 0;
    e.m_nType = 0;
}

void CDlgZeta::StepCount(int r, int step) {
    CWShort& count = Zeta().m_Entries[static_cast<std::size_t>(r)].m_Count;
    // Brings in a count that was typed but not yet stored, so the step starts from what the user
    // sees.
    ExchangeItems(true);
    const int next = count.GetValue() + step;
    // A step beyond the item's own limits is dropped: with a maximum of 9, the up button does
    // nothing at 9.
    if (next < static_cast<int>(count.GetMin()) || next > static_cast<int>(count.GetMax())) return;
    count.SetValue(next);
    // Runs the same path as typed input, so a step from 0 to 1 opens the row and one back to 0
    // closes it.
    OnItemEdited(1141 + r, &count);
    ExchangeItems(false);
}

// The conical transition shows the angle, the manual one the zeta, any other neither. Each has its
// own edit here, so showing and hiding is enough and the bindings stay.
void CDlgZeta::OnTransitionChanged() {
    ExchangeItems(true);
    CZeta& z = Zeta();
    const int kind = z.m_InletKind.GetValue();
    Show(1104, kind == ZetaUebergang::kKonisch);
    Show(1780, kind == ZetaUebergang::kKonisch);
    if (kind == ZetaUebergang::kManuell) {
        Show(1105, true);
        if (!m_bInit) z.m_InletZeta.SetState(kStateUser);
    } else {
        Show(1105, false);
        if (!m_bInit) {
            // A manual value must not stay behind once another transition is chosen; during
            // initialisation the stored value is kept.
            z.m_InletZeta.SetValue(0.0);
            z.m_InletZeta.SetState(kStateResult);
        }
    }
    ExchangeItems(false);
}

// Kind 0 is no damper, 1 to 4 are the general kinds and 5 upwards are manufacturers. Kind 1 shows
// the closed value but not the open one. From 5 on both are shown but locked, since the table
// supplies them.
void CDlgZeta::OnDamperKindChanged() {
    ExchangeItems(true);
    CZeta& z = Zeta();
    const int kind = z.m_DamperKind.GetValue();
    const bool open = kind >= 2, closed = kind >= 1;
    Show(1218, open);
    Show(1220, closed);
    Show(1391, kind >= 1);
    Show(1217, kind >= 1);
    Enable(1218, kind <= 4);
    Enable(1220, kind <= 4);
    // Only a choice by the user brings defaults; while the page is set up, the stored values stay.
    if (!m_bInit) {
        if (kind == 1) {
            z.SetDefault(z.m_DamperZetaOpen);
        } else if (kind == 2 || kind == 3) {
            z.SetDefault(z.m_DamperZetaOpen);
            z.SetDefault(z.m_DamperZetaClosed);
        } else if (kind == 4) {
            z.m_DamperZetaOpen.SetValue(1.2);
            z.m_DamperZetaClosed.SetValue(1000.0);
            z.m_DamperZetaOpen.SetState(kStatePreset);
            z.m_DamperZetaClosed.SetState(kStatePreset);
        }
    }
    if (kind >= 5) {
        // A manufacturer: its dampers, with their values.
        auto* kinds = qobject_cast<QComboBox*>(FindControl(this, 1216));
        if (CZetaZubTable* table = ZubTabelle(); table && kinds) {
            CListModel list;
            // The manufacturer's name is the text of the kind list itself. The last argument is 2
            // for dampers and 1 for silencers.
            table->FillBezCombo(list, kinds->currentText().toStdString(), z.m_DamperText2.GetValue(), 2);
            InsCombo(qobject_cast<QComboBox*>(FindControl(this, 1217)), list);
        }
        ExchangeItems(false);
        // Called after the load, because it begins by storing the controls and would otherwise
        // take over outdated ones.
        OnDamperDeviceChanged();
        return;
    }
    ExchangeItems(false);
}

void CDlgZeta::OnDamperDeviceChanged() {
    ExchangeItems(true);
    CZeta& z = Zeta();
    z.m_DamperZetaOpen.SetState(kStateUser);
    z.m_DamperZetaClosed.SetState(kStateUser);
    auto* device = qobject_cast<QComboBox*>(FindControl(this, 1217));
    // Without a device both values fall to 0, so nothing remains of an earlier one. With a device
    // but no table they keep what they had.
    if (!device || device->currentIndex() < 0) {
        z.m_DamperZetaOpen.SetValue(0.0);
        z.m_DamperZetaClosed.SetValue(0.0);
    } else if (CZetaZubTable* table = ZubTabelle()) {
        double open = 0.0, closed = 0.0;
        table->GetZetaOffenZu(open, closed, Satz(device));
        z.m_DamperZetaOpen.SetValue(open);
        z.m_DamperZetaClosed.SetValue(closed);
    }
    ExchangeItems(false);
}

void CDlgZeta::OnSilencerMakerChanged() {
    auto* maker = qobject_cast<CMyComboBox*>(FindControl(this, 1215));
    if (!maker || maker->currentIndex() < 0) return;
    ExchangeItems(true);
    auto* device = qobject_cast<CMyComboBox*>(FindControl(this, 1106));
    // Entry 0 is free input, where the value fields are open. With a manufacturer they are closed
    // and the device list supplies the values.
    const bool frei = maker->currentIndex() == 0;
    Enable(1108, frei);
    Enable(1109, frei);
    if (device) {
        if (frei) {
            device->ShowEdit(false);
        } else {
            device->ShowCombo(false);
            if (CZetaZubTable* table = ZubTabelle()) {
                CListModel list;
                table->FillBezCombo(list, maker->currentText().toStdString(), Zeta().m_AbsorberName.GetValue(), 1);
                InsCombo(device, list);
            }
        }
    }
    // A new manufacturer without a selected device must not keep the values of the previous one.
    if (!frei && device && device->currentIndex() < 0) {
        Zeta().m_AbsorberLoss.SetValue(0.0);
        Zeta().m_AbsorberZeta.SetValue(0.0);
    }
    ExchangeItems(false);
}

void CDlgZeta::OnSilencerDeviceChanged() {
    auto* device = qobject_cast<QComboBox*>(FindControl(this, 1106));
    if (!device || device->currentIndex() < 0) return;
    ExchangeItems(true);
    CZeta& z = Zeta();
    if (CZetaZubTable* table = ZubTabelle()) {
        double loss = 0.0, zeta = 0.0;
        // The table decides through this flag whether the device is given by pressure loss or by
        // zeta. Only the value that applies is replaced.
        int byLoss = 1;
        table->GetOffenValue(loss, zeta, byLoss, Satz(device));
        z.m_nAbsorberMode = byLoss;
        if (byLoss)
            z.m_AbsorberLoss.SetValue(loss);
        else
            z.m_AbsorberZeta.SetValue(zeta);
    }
    // The new value has to be on screen before ShowSilencerValue, which begins by storing the
    // controls and would write the old text back.
    ExchangeItems(false);
    ShowSilencerValue();
}

void CDlgZeta::ShowSilencerValue() {
    ExchangeItems(true);
    CZeta& z = Zeta();
    const bool loss = z.m_nAbsorberMode != 0;
    // Only the value in use stays bound, so the hidden field takes no part in the exchange.
    RemoveItem(loss ? static_cast<CWerte*>(&z.m_AbsorberZeta) : &z.m_AbsorberLoss);
    AddItem(loss ? static_cast<CWerte*>(&z.m_AbsorberLoss) : &z.m_AbsorberZeta);
    Show(1108, loss);
    Show(1140, loss);
    Show(1109, !loss);
    ExchangeItems(false);
}

int CDlgZeta::ExchangeItems(bool store) {
    const int result = CKtrDialog::ExchangeItems(store);
    // With the lock set, only the base class's exchange runs; designations and row locks wait
    // until the lists are filled.
    if (m_bExchangeLock) return result;
    CZeta& z = Zeta();
    // The designations: the list entry, or the typed text of free input.
    for (int r = 0; r < 4; ++r) {
        CCustComboBox* combo = NameCombo(r);
        if (!combo) continue;
        CWString& name = z.m_Entries[static_cast<std::size_t>(r)].m_Name;
        if (store) {
            name.SetValue(combo->GetItemText());
        } else {
            // An empty name is a prefix of every entry, so it is turned into no selection instead
            // of being searched.
            const int at = name.GetValue().empty() ? -1 : combo->FindItemPrefix(-1, name.GetValue());
            combo->SetCurSel(at);
            // The partner gets the name even if the list has no such entry, so a freely typed
            // designation is still shown.
            if (combo->Partner()) combo->Partner()->setText(QString::fromStdString(name.GetValue()));
        }
    }
    if (!store)
        for (int r = 0; r < 4; ++r) UpdateRow(r);
    return result;
}

void CDlgZeta::EndWithResult() {
    // When storing fails with 0, the check is skipped and the object keeps its previous status.
    if (ExchangeItems(true) != 0) Zeta().SetStatus(CheckItems());
}

std::intptr_t CDlgZeta::Result(std::string_view name, std::intptr_t fallback) const {
    if (name == "EintrittIndex") return m_nEintrittIndex;
    return fallback;
}

// Compares addresses, so a count is recognised whatever its value. Null and all other items give
// -1.
int CDlgZeta::RowOfCount(const CWerte* item) const {
    for (int r = 0; r < 4; ++r)
        if (item == &Zeta().m_Entries[static_cast<std::size_t>(r)].m_Count) return r;
    return -1;
}

std::intptr_t CDlgZeta::OnItemEdited(int controlId, CWerte* item) {
    // The base class goes first, so UpdateRow sees the count as it stands after the edit.
    const std::intptr_t answer = CKtrDialog::OnItemEdited(controlId, item);
    if (const int r = RowOfCount(item); r >= 0) UpdateRow(r);
    return answer;
}

std::intptr_t CDlgZeta::OnCharAccepted(int, CWerte* item) {
    const int r = RowOfCount(item);
    if (r < 0) return 0;
    // The count as typed so far: the row follows before the edit is left.
    if (CParsedEdit* count = CountEdit(r)) {
        bool ok = false;
        const int typed = count->text().toInt(&ok);
        // Empty or unreadable text counts as 0 and closes the row. Typing 1 into an empty field
        // opens the row at once, before a second digit follows.
        Zeta().m_Entries[static_cast<std::size_t>(r)].m_Count.SetValue(ok ? typed : 0);
        UpdateRow(r);
        // UpdateRow may have moved the focus to the designation; taking it back lets the user
        // finish the number.
        count->setFocus();
    }
    return 1;
}

void CDlgZeta::OnInitDialog() {
    CZeta& z = Zeta();
    // The reduced page keeps its hidden groups, so their controls can still be found below, but
    // the silencer is neither filled nor bound.
    if (Reduced()) {
        // Only the four rows: the other groups go, the rows' group loses its frame text.
        for (int id : {1263, 1133, 1136}) Show(id, false);
        if (auto* rows = qobject_cast<QGroupBox*>(FindControl(this, 1264))) rows->setTitle({});
    }
    // The designations must not be exchanged before their lists are filled: a store from an empty
    // combo box would wipe the names.
    m_bExchangeLock = true;
    m_bInit = true;
    CKtrDialog::OnInitDialog();
    CBindung& b = Bindung();
    for (int r = 0; r < 4; ++r) {
        ZetaEntry& e = z.m_Entries[static_cast<std::size_t>(r)];
        b.Edit(e.m_Count);
        b.ComboText(e.m_Name, {.mode = 2, .listShown = e.m_nReserved != 0, .partnerHint = 225, .partnerCaps = 0x10,
                               .editablePartner = true, .selectionHeight = 20});
        b.Edit(e.m_Angle);
        b.Edit(e.m_Zeta);
    }
    FillCatalogue();
    if (!Reduced()) {
        b.ComboText(z.m_AbsorberName, {.mode = 2, .partnerHint = 225, .editablePartner = true});
        // The manufacturer list carries its item's commands; the page fills it from the stored choice.
        CMyComboBox::SubclassItem(z.m_AbsorberChoice, this, 0, true, 0, 0, false);
        // Pressure loss or zeta: one of the two is bound at a time (ShowSilencerValue).
        CParsedEdit::SubclassItem(z.m_AbsorberLoss, this);
        CParsedEdit::SubclassItem(z.m_AbsorberZeta, this);
        if (auto* maker = qobject_cast<CMyComboBox*>(FindControl(this, 1215))) {
            if (CZetaZubTable* table = ZubTabelle()) {
                CListModel list;
                table->FillTypCombo(list, z.m_AbsorberChoice.GetValue(), 1);
                InsCombo(maker, list);
            } else {
                maker->ResetContent();
                // The only entry has index 0, which OnSilencerMakerChanged takes as free input, so
                // the page stays usable without a table.
                maker->addItem(QString::fromUtf8("freie Eingabe"));
                maker->SetCurSel(0);
            }
        }
        OnSilencerMakerChanged();
    }
    if (auto* transition = qobject_cast<CCustComboBox*>(FindControl(this, 1157))) {
        transition->ResetContent();
        // Each line joins the text and its picture number: text 10649 is followed by ";@453". The
        // position is the stored kind of transition.
        for (const auto& [text, bitmap] : {std::pair{10649u, 453}, {10650u, 424}, {10651u, 464}, {10652u, 409}})
            transition->AddItem(LoadString(text) + ";@" + std::to_string(bitmap));
    }
    b.ComboIndex(z.m_InletKind);
    b.Edit(z.m_InletAngle);
    b.Edit(z.m_InletZeta);
    if (m_bKlappe) b.ComboIndex(z.m_DamperKind);
    // The lock is lifted for this one load, as rows and transition are now bound and filled. It
    // also opens the rows that have a count, which the row settings further down rely on.
    m_bExchangeLock = false;
    ExchangeItems(false);
    m_bExchangeLock = true;
    OnTransitionChanged();
    if (!m_bEintritt) {
        if (auto* kind = qobject_cast<CMyComboBox*>(FindControl(this, 1216))) {
            if (CZetaZubTable* table = ZubTabelle()) {
                CListModel list;
                table->FillTypCombo(list, z.m_DamperText1.GetValue(), 2);
                InsCombo(kind, list);
            } else {
                kind->ResetContent();
                for (const char* text : kDamperKinds) kind->addItem(QString::fromUtf8(text));
            }
        }
        b.Edit(z.m_DamperZetaOpen);
        b.Edit(z.m_DamperZetaClosed);
    }
    if (m_bKlappe) {
        // The damper handler needs the full exchange to bring in the stored kind; m_bInit still
        // protects the stored values.
        m_bExchangeLock = false;
        OnDamperKindChanged();
        m_bExchangeLock = true;
    } else if (!m_bEintritt) {
        // Not done for an inlet page, where 1136 would be the group of the inlet row.
        for (int id : {1136, 1216, 1218, 1220, 1391}) Show(id, false);
    }
    UpdateAngleVisibility();
    for (int r = 0; r < 4; ++r) {
        const ZetaEntry& e = z.m_Entries[static_cast<std::size_t>(r)];
        // A row without a count stays closed, as the load above left it.
        if (e.m_Count.GetValue() == 0) continue;
        // The inlet row is fixed for a branch, and with an open inlet for the listed types as
        // well. Its count and zeta are closed, but another designation can be chosen, and an angle
        // if the entry allows it.
        const bool entryLocked =
            r == 0 && m_bEintritt &&
            (e.m_nType == ZetaTyp::kAbzweig ||
             (m_bOffenerEintritt && (e.m_nType == 1 || e.m_nType == 3 || e.m_nType == 5 || e.m_nType == 6 ||
                                     e.m_nType == 23)));
        if (entryLocked) {
            Enable(1141, false);
            Enable(1171, false);
            Enable(1145, true);
            Enable(1149, e.m_nAngleAdjustable != 0);
            Enable(1153, false);
        } else if (e.m_nAutoInserted) {
            DisableRow(r);
            // An inserted row is closed except for its angle, which has to be opened after
            // DisableRow.
            Enable(1149 + r, true);
        } else {
            Enable(1145 + r, true);
            Enable(1149 + r, true);
            // The zeta can be typed only in free input; from the catalogue it is given.
            Enable(1153 + r, e.m_nReserved == 0);
        }
    }
    if (m_bEintritt && !m_bOffenerEintritt)
        if (auto* group = qobject_cast<QGroupBox*>(FindControl(this, 1136)))
            group->setTitle(QString::fromStdString(LoadString(282)));
    m_bExchangeLock = false;
    m_bInit = false;
    if (!Reduced()) ShowSilencerValue();
    // The rows were unlocked by the earlier load, so UpdateRow finds nothing to change and the
    // settings just made for each row remain.
    ExchangeItems(false);
}

void CDlgZeta::showEvent(QShowEvent* event) {
    CKtrDialog::showEvent(event);
    if (!m_pRohr) return;
    // The pipe's type is asked again at each show, because it may have changed while the page was
    // hidden. Without a pipe the catalogue from OnInitDialog stays.
    ReloadCatalogue(m_pRohr->GetBauartNr(), m_dBauartWert);
    ExchangeItems(false);
    UpdateAngleVisibility();
}

void CDlgZeta::reject() {
    // Esc asks the page set that holds the page to cancel.
    QWidget* holder = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(holder)) {
        QPointer<QDialog> target(dialog);
        QTimer::singleShot(0, dialog, [target] {
            if (target) target->reject();
        });
        return;
    }
    CKtrDialog::reject();
}

}  // namespace kestrel::ui
