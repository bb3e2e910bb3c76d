#pragma once
// The binding table of a dialog: which value item or plain member a control
// shows, and how (edit, combo text, combo index, combo item data, check box,
// radio group, read-only text). A page declares its table once; the dialog's
// exchange then loads the controls from it and stores them back.
//
// Edits and combo texts of value items join the dialog's item list (they are
// exchanged as text, checked with the owner and walked with F8); the other
// kinds and every plain member are exchanged by the table itself, before the
// items on store and after them on load. With commit set, a user's change of
// a check box, a radio button or a combo selection is committed at once
// (0x405 with the item: the owner recomputes, the page reloads).
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace kestrel {
class CWerte;
class CWShort;
}

namespace kestrel::ui {

class CMyButton;
class CMyComboBox;
class CParsedEdit;
class CQMTDialog;

enum class BindArt { kEdit, kComboText, kComboIndex, kComboData, kCheckBox, kRadioGroup, kText };

// How a bound combo box of a text item is subclassed (CMyComboBox::SubclassItem).
struct ComboArt {
    int mode = 0;  // 0 plain list, 2 with a partner edit for free input, else the id of a display edit
    bool listShown = true;
    int partnerHint = 0;
    unsigned partnerCaps = 0;
    bool editablePartner = false;
    int selectionHeight = -1;
};

class CBindung {
public:
    explicit CBindung(CQMTDialog& dialog);
    ~CBindung();
    CBindung(const CBindung&) = delete;
    CBindung& operator=(const CBindung&) = delete;

    // --- Value items, on the control of their own id ------------------------------------
    // Subclassed and added to the dialog's items; null without the control.
    CParsedEdit* Edit(CWerte& item);
    CMyComboBox* ComboText(CWerte& item, const ComboArt& art = {});
    // The number is the selected index, the selected entry's item data, the
    // check box's state (0 or 1) or the index of the checked radio button.
    void ComboIndex(CWShort& item, bool commit = false);
    // By index on a plain combo box of another id (an option item whose own
    // id names no control of the page).
    void ComboIndex(CWShort& item, int controlId);
    void ComboData(CWShort& item, bool commit = false);
    void CheckBox(CWShort& item, bool commit = false);
    void RadioGroup(CWShort& item, std::vector<int> buttonIds, bool commit = false);
    // Shown (with its unit label), never stored.
    void Text(CWerte& item);

    // --- Plain members of the page ------------------------------------------------------
    void Edit(std::string& member, int controlId);
    void Edit(int& member, int controlId);
    void ComboText(std::string& member, int controlId);
    void ComboIndex(int& member, int controlId);
    void ComboData(int& member, int controlId);
    void CheckBox(int& member, int controlId);
    void RadioGroup(int& member, std::vector<int> buttonIds);
    void Text(std::string& member, int controlId);

    // Controls into the table's values; edits of plain members that do not
    // hold a number leave their member as it was.
    void Store();
    // The table's values into the controls.
    void Load();
    // Only the control of this item (after a history choice, say); false when
    // the table does not exchange the item itself.
    bool LoadItem(const CWerte& item);
    // The table exchanges the item itself (not through the dialog's item list).
    bool Exchanges(const CWerte* item) const;
    BindArt KindOf(const CWerte* item) const;
    std::size_t Size() const noexcept { return m_Eintraege.size(); }

private:
    using Ziel = std::variant<CWerte*, CWShort*, int*, std::string*>;
    struct Eintrag {
        BindArt art;
        Ziel ziel;
        std::vector<int> ids;  // the control, or the radio buttons in their order
        std::vector<std::unique_ptr<CMyButton>> knoepfe;
    };
    static const CWerte* ItemOf(const Ziel& ziel);
    void Add(BindArt art, Ziel ziel, std::vector<int> ids, bool commit);
    void StoreEntry(const Eintrag& e);
    void LoadEntry(const Eintrag& e);
    void Commit(const Eintrag& e);
    QWidget* Control(int id) const;

    CQMTDialog& m_Dialog;
    std::vector<std::unique_ptr<Eintrag>> m_Eintraege;
};

}  // namespace kestrel::ui
