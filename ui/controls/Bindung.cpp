/*
 * Ties dialog controls to value items or plain members and moves values both ways. The public
 * binding methods each describe a control as an entry with a kind, a target and control ids, which
 * Add keeps; Store then reads the controls into the targets and Load writes the targets into the
 * controls. Edit fields and combo texts bound to a CWerte are the exception: they are handed to
 * the dialog's own item list, and Store and Load pass over them. Targets are kept as addresses, so
 * items and members must outlive the binding.
 */
#include "ui/controls/Bindung.h"

#include "foundation/values/WShort.h"
#include "foundation/values/Werte.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kestrel::ui {

namespace {

// The text kinds of value items go through the dialog's item list.
bool ThroughItems(BindArt art) { return art == BindArt::kEdit || art == BindArt::kComboText; }

int IdOf(const CWerte& item) { return item.GetID(); }

}  // namespace

// The value item an entry stands for, null for a plain member.
const CWerte* CBindung::ItemOf(const Ziel& ziel) {
    // get_if matches the exact alternative, so both pointer types are asked; a CWShort pointer
    // converts to its base.
    if (auto* const* p = std::get_if<CWerte*>(&ziel)) return *p;
    if (auto* const* p = std::get_if<CWShort*>(&ziel)) return *p;
    return nullptr;
}

namespace {

}  // namespace

CBindung::CBindung(CQMTDialog& dialog) : m_Dialog(dialog) {}
CBindung::~CBindung() = default;

// Callers pass the result through qobject_cast, which turns null into null, so an entry without
// its control is skipped rather than failing.
QWidget* CBindung::Control(int id) const { return FindControl(&m_Dialog, id); }

// Without a fitting control nothing is registered. The entry is added besides the dialog's item
// list so that KindOf can find the item. It holds a CWerte pointer even if the caller passes a
// CWShort, and Store and Load go by that type.
CParsedEdit* CBindung::Edit(CWerte& item) {
    CParsedEdit* edit = CParsedEdit::SubclassItem(item, &m_Dialog);
    if (!edit) return nullptr;
    m_Dialog.AddItem(&item);
    Add(BindArt::kEdit, &item, {IdOf(item)}, false);
    return edit;
}

CMyComboBox* CBindung::ComboText(CWerte& item, const ComboArt& art) {
    // A height of -1 leaves the combo box as it is. Any other is set before SubclassItem, so the
    // box already has it when it is attached to the item.
    if (art.selectionHeight != -1)
        if (auto* combo = qobject_cast<CMyComboBox*>(Control(IdOf(item)))) combo->m_nSelectionHeight = art.selectionHeight;
    CMyComboBox* combo = CMyComboBox::SubclassItem(item, &m_Dialog, art.mode, art.listShown, art.partnerHint,
                                                   art.partnerCaps, art.editablePartner);
    if (!combo) return nullptr;
    m_Dialog.AddItem(&item);
    Add(BindArt::kComboText, &item, {IdOf(item)}, false);
    return combo;
}

void CBindung::ComboIndex(CWShort& item, bool commit) {
    // A bound combo box offers the item's commands (help, history) without free input.
    CMyComboBox::SubclassItem(item, &m_Dialog, 0, true, 0, 0, false);
    // Added whatever SubclassItem returned: the exchange needs only a QComboBox.
    Add(BindArt::kComboIndex, &item, {IdOf(item)}, commit);
}

// For a control whose id differs from the item's own; it gets neither item commands nor a commit.
void CBindung::ComboIndex(CWShort& item, int controlId) { Add(BindArt::kComboIndex, &item, {controlId}, false); }

// The value is the data attached to the chosen line, not its position as in ComboIndex.
void CBindung::ComboData(CWShort& item, bool commit) {
    CMyComboBox::SubclassItem(item, &m_Dialog, 0, true, 0, 0, false);
    Add(BindArt::kComboData, &item, {IdOf(item)}, commit);
}

void CBindung::CheckBox(CWShort& item, bool commit) { Add(BindArt::kCheckBox, &item, {IdOf(item)}, commit); }

// The value is a position in buttonIds, so their order defines its meaning: with {101, 102, 103} a
// checked 102 stands for 1. The list must not be empty, because loading, storing and committing
// all take its front.
void CBindung::RadioGroup(CWShort& item, std::vector<int> buttonIds, bool commit) {
    Add(BindArt::kRadioGroup, &item, std::move(buttonIds), commit);
}

// Display only: Load writes the text, Store ignores the entry.
void CBindung::Text(CWerte& item) { Add(BindArt::kText, &item, {IdOf(item)}, false); }

// Members have no place in the dialog's item list, so these entries are exchanged by Store and
// Load even for edit fields and combo texts.
void CBindung::Edit(std::string& member, int controlId) { Add(BindArt::kEdit, &member, {controlId}, false); }
void CBindung::Edit(int& member, int controlId) { Add(BindArt::kEdit, &member, {controlId}, false); }
void CBindung::ComboText(std::string& member, int controlId) { Add(BindArt::kComboText, &member, {controlId}, false); }
void CBindung::ComboIndex(int& member, int controlId) { Add(BindArt::kComboIndex, &member, {controlId}, false); }
void CBindung::ComboData(int& member, int controlId) { Add(BindArt::kComboData, &member, {controlId}, false); }
void CBindung::CheckBox(int& member, int controlId) { Add(BindArt::kCheckBox, &member, {controlId}, false); }
void CBindung::RadioGroup(int& member, std::vector<int> buttonIds) {
    Add(BindArt::kRadioGroup, &member, std::move(buttonIds), false);
}
void CBindung::Text(std::string& member, int controlId) { Add(BindArt::kText, &member, {controlId}, false); }

void CBindung::Add(BindArt art, Ziel ziel, std::vector<int> ids, bool commit) {
    // Each entry lives on the heap because the handlers below keep its address, which must hold
    // while m_Eintraege grows.
    auto e = std::make_unique<Eintrag>(Eintrag{art, ziel, std::move(ids), {}});
    // Only CWShort targets get item commands and a commit; for other targets item stays null and
    // the commit flag has no effect.
    CWerte* item = std::holds_alternative<CWShort*>(ziel) ? std::get<CWShort*>(ziel) : nullptr;
    if (item && (art == BindArt::kCheckBox || art == BindArt::kRadioGroup)) {
        // Every button of the value carries its item commands.
        for (int id : e->ids) {
            // The entry owns the button objects, so they live as long as the binding; one that
            // could not be attached is discarded here.
            auto button = std::make_unique<CMyButton>();
            if (button->SubclassItem(id, *item, &m_Dialog)) e->knoepfe.push_back(std::move(button));
        }
    }
    // clicked and activated come from the user, not from setChecked or setCurrentIndex, so loading
    // a value does not commit it. The handlers capture this binding while their context is the
    // dialog, so the binding must exist as long as the controls can emit.
    if (commit && item) {
        const Eintrag* entry = e.get();
        for (int id : e->ids) {
            QWidget* control = Control(id);
            if (auto* button = qobject_cast<QAbstractButton*>(control))
                QObject::connect(button, &QAbstractButton::clicked, &m_Dialog, [this, entry] { Commit(*entry); });
            else if (auto* combo = qobject_cast<QComboBox*>(control))
                QObject::connect(combo, qOverload<int>(&QComboBox::activated), &m_Dialog, [this, entry] { Commit(*entry); });
        }
    }
    m_Eintraege.push_back(std::move(e));
}

// Stores nothing itself, but tells the dialog that the item was edited. A radio group reports its
// first id whichever button was clicked: 101 for a click on 103 in {101, 102, 103}. The get relies
// on Add connecting only CWShort targets.
void CBindung::Commit(const Eintrag& e) {
    CWerte* item = std::get<CWShort*>(e.ziel);
    m_Dialog.OnItemEdited(e.ids.front(), item);
}

// Tells whether an item has at least one entry outside the edit and combo text kinds, which belong
// to the dialog's item list.
bool CBindung::Exchanges(const CWerte* item) const {
    if (!item) return false;
    for (const auto& e : m_Eintraege) {
        if (ThroughItems(e->art)) continue;
        if (ItemOf(e->ziel) == item) return true;
    }
    return false;
}

// The first entry added for an item decides; a null or unbound item yields kEdit.
BindArt CBindung::KindOf(const CWerte* item) const {
    for (const auto& e : m_Eintraege)
        if (item && ItemOf(e->ziel) == item) return e->art;
    return BindArt::kEdit;
}

// Runs in the order of binding, so if two entries share a target, the later one wins.
void CBindung::Store() {
    for (const auto& e : m_Eintraege)
        if (!(ThroughItems(e->art) && std::holds_alternative<CWerte*>(e->ziel))) StoreEntry(*e);
}

void CBindung::Load() {
    for (const auto& e : m_Eintraege)
        if (!(ThroughItems(e->art) && std::holds_alternative<CWerte*>(e->ziel))) LoadEntry(*e);
}

// False means that no control was touched and the item is left to the dialog's list. Otherwise
// every entry of the item is reloaded, including an edit field if it has one besides, say, a check
// box.
bool CBindung::LoadItem(const CWerte& item) {
    if (!Exchanges(&item)) return false;
    for (const auto& e : m_Eintraege)
        if (ItemOf(e->ziel) == &item) LoadEntry(*e);
    return true;
}

namespace {

// The number of an entry, from a value item or a member.
struct Zahl {
    CWShort* item = nullptr;
    int* member = nullptr;
    // With neither pointer set, as for a text target, Get gives 0 and Set does nothing.
    int Get() const { return item ? item->GetValue() : member ? *member : 0; }
    void Set(int v) const {
        if (item) item->SetValue(v);
        if (member) *member = v;
    }
};

QString ComboTextOf(QComboBox* combo) {
    // The counterpart of SetItemText in LoadEntry, so a CMyComboBox is read and written by the
    // same pair.
    if (auto* my = qobject_cast<CMyComboBox*>(combo)) return QString::fromStdString(my->GetItemText());
    return combo->currentText();
}

}  // namespace

// Reads one control into its target. Where the control gives no usable value, the target keeps
// what it had.
void CBindung::StoreEntry(const Eintrag& e) {
    QWidget* control = Control(e.ids.front());
    Zahl zahl;
    if (auto* const* p = std::get_if<CWShort*>(&e.ziel)) zahl.item = *p;
    if (auto* const* p = std::get_if<int*>(&e.ziel)) zahl.member = *p;
    std::string* text = std::holds_alternative<std::string*>(e.ziel) ? std::get<std::string*>(e.ziel) : nullptr;
    switch (e.art) {
        case BindArt::kEdit:
            if (auto* line = qobject_cast<QLineEdit*>(control)) {
                if (text) {
                    *text = line->text().toStdString();
                } else {
                    bool ok = false;
                    const int v = line->text().trimmed().toInt(&ok);
                    // " 42 " stores 42, while an empty text or "12a" fails to convert and leaves
                    // the old number.
                    if (ok) zahl.Set(v);
                }
            }
            break;
        case BindArt::kComboText:
            if (auto* combo = qobject_cast<QComboBox*>(control); combo && text) *text = ComboTextOf(combo).toStdString();
            break;
        case BindArt::kComboIndex:
            // Nothing chosen keeps the value.
            if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->currentIndex() >= 0)
                zahl.Set(combo->currentIndex());
            break;
        case BindArt::kComboData:
            // An index of -1 means that no line is chosen. Data that does not convert to a number
            // is stored as 0.
            if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->currentIndex() >= 0)
                zahl.Set(combo->currentData().toInt());
            break;
        case BindArt::kCheckBox:
            if (auto* button = qobject_cast<QAbstractButton*>(control)) zahl.Set(button->isChecked() ? 1 : 0);
            break;
        case BindArt::kRadioGroup:
            // The first checked button in list order gives the value; with none checked the value
            // is kept.
            for (std::size_t i = 0; i < e.ids.size(); ++i)
                if (auto* button = qobject_cast<QAbstractButton*>(Control(e.ids[i])); button && button->isChecked()) {
                    zahl.Set(static_cast<int>(i));
                    break;
                }
            break;
        case BindArt::kText: break;
    }
}

// Writes one target into its control, and for items also the unit beside it.
void CBindung::LoadEntry(const Eintrag& e) {
    QWidget* control = Control(e.ids.front());
    Zahl zahl;
    if (auto* const* p = std::get_if<CWShort*>(&e.ziel)) zahl.item = *p;
    if (auto* const* p = std::get_if<int*>(&e.ziel)) zahl.member = *p;
    const CWerte* item = std::holds_alternative<CWerte*>(e.ziel) ? std::get<CWerte*>(e.ziel) : zahl.item;
    const std::string* text = std::holds_alternative<std::string*>(e.ziel) ? std::get<std::string*>(e.ziel) : nullptr;
    switch (e.art) {
        case BindArt::kEdit:
        case BindArt::kComboText:
        case BindArt::kText: {
            // An item formats its own text, a string is shown as it is, and what remains is an int
            // member shown as a decimal number.
            const QString shown = item   ? QString::fromStdString(item->GetText(false))
                                  : text ? QString::fromStdString(*text)
                                         : QString::number(zahl.Get());
            // CMyComboBox has to be tested before QComboBox, since it is one too and would be
            // caught by the general case.
            if (auto* my = qobject_cast<CMyComboBox*>(control))
                my->SetItemText(shown.toStdString());
            else if (auto* combo = qobject_cast<QComboBox*>(control))
                combo->setCurrentText(shown);
            else if (auto* line = qobject_cast<QLineEdit*>(control)) {
                line->setText(shown);
                line->setModified(false);
            } else if (auto* label = qobject_cast<QLabel*>(control))
                label->setText(shown);
            // A unit label id of 0 means that the item has none.
            if (item && item->GetUnitLabelID() != 0)
                if (auto* unit = qobject_cast<QLabel*>(Control(item->GetUnitLabelID())))
                    unit->setText(QString::fromStdString(std::string(item->GetUnitName())));
            break;
        }
        case BindArt::kComboIndex:
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                const int v = zahl.Get();
                // A value outside the list clears the selection: with three lines, 5 gives -1.
                // StoreEntry then finds nothing chosen and the 5 survives.
                combo->setCurrentIndex(v >= 0 && v < combo->count() ? v : -1);
            }
            break;
        case BindArt::kComboData:
            // findData gives -1 for a number that no line carries, which clears the selection and
            // likewise leaves the value alone on the next Store.
            if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setCurrentIndex(combo->findData(zahl.Get()));
            break;
        case BindArt::kCheckBox:
            if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setChecked(zahl.Get() != 0);
            break;
        case BindArt::kRadioGroup: {
            const int v = zahl.Get();
            for (std::size_t i = 0; i < e.ids.size(); ++i)
                if (auto* button = qobject_cast<QAbstractButton*>(Control(e.ids[i]))) {
                    // Radio buttons of one parent exclude each other: the checked one is set last.
                    if (static_cast<int>(i) != v && button->isChecked()) {
                        // Qt refuses to uncheck the checked button of an auto-exclusive group, so
                        // exclusivity is lifted for the moment and then restored. With 103 checked
                        // and v = 1, 103 is cleared here and 102 is checked below.
                        const bool exclusive = button->autoExclusive();
                        button->setAutoExclusive(false);
                        button->setChecked(false);
                        button->setAutoExclusive(exclusive);
                    }
                }
            // A value outside the group, such as -1, leaves all its buttons unchecked.
            if (v >= 0 && v < static_cast<int>(e.ids.size()))
                if (auto* button = qobject_cast<QAbstractButton*>(Control(e.ids[static_cast<std::size_t>(v)])))
                    button->setChecked(true);
            break;
        }
    }
}

}  // namespace kestrel::ui
