#pragma once
// The master's walk through the input masks without its widgets: the tree of
// masks as plain data, the selection, the open object and its current page,
// Weiter and Zurück, the next and previous page, the next component, the
// search for the first page with errors, the child items the pages ask for,
// and the locks around filling and storing. The master dialog
// (KtrMasterDLG.h) shows the tree and the pages and carries out what the walk
// asks of it through IMasterFenster; tests drive the walk directly.
#include <string>
#include <vector>

namespace kestrel::ui {

enum class MaskObjekt {
    kNone, kProjekt, kAufBauE, kGrunddaten, kAufRaum, kAufRaumMF, kWaerme, kVerb, kSchorn, kKopf,
    kNebenLuft, kAbgasAbluft, kWTauscher
};

// A child item: a further page of its object.
struct MaskSeite {
    std::string text;
    int seite = 0;   // index of the page in the object's page list
    int status = 0;  // 0 never checked, 1 without errors, 2 with errors
};

// A top-level item: one object of the project; it stands for its page 0.
struct MaskEintrag {
    std::string text;
    void* objekt = nullptr;
    MaskObjekt art = MaskObjekt::kNone;
    int status = 0;
    std::vector<MaskSeite> kinder;
    bool offen = false;  // expanded
};

// A place in the tree: a top-level item, or one of its children.
struct MaskPos {
    int top = -1;
    int kind = -1;  // -1: the top-level item itself
    bool Gueltig() const noexcept { return top >= 0; }
    bool IstKind() const noexcept { return top >= 0 && kind >= 0; }
    bool operator==(const MaskPos&) const = default;
};

// What the walk asks of the master's window and the objects behind it.
class IMasterFenster {
public:
    virtual ~IMasterFenster() = default;
    // The object of the item makes its pages (children of the page frame);
    // the number of pages made.
    virtual int CreatePages(MaskEintrag& item) = 0;
    // Every page stores its controls and the open object takes them back and
    // updates the item's status; false when that rebuilt the system (the
    // items stand for old objects).
    virtual bool StorePages(MaskEintrag& item) = 0;
    virtual void DestroyPages() = 0;
    // The page stores its controls (leaving it for another page of its object).
    virtual void StorePage(int index) = 0;
    // Shown and enabled, its title the window's title.
    virtual void ShowPage(int index) = 0;
    virtual void HidePage(int index) = 0;
    virtual void DisablePage(int index) = 0;
    // Its first (last) enabled, visible tab stop takes the focus.
    virtual void FocusPage(int index, bool last) = 0;
    // 0 when the page found errors and put the focus on the first.
    virtual int CheckAndShowErrors(int index) = 0;
    virtual void CheckPageAndFocus(int index) = 0;
    // The current page lets the object add its child items.
    virtual void AddTreeEntries(int page, MaskEintrag& item) = 0;
    // 0x421, queued to the master itself.
    virtual void PostCheckPage() = 0;
    // A command queued for the view (40005 calculate, 40001 or 32783 reopen).
    virtual void PostToView(unsigned command) = 0;
    virtual void Hide() = 0;
    // The sketch node of the item's object is marked (entered) or not (left).
    virtual void Mark(const MaskEintrag& item, bool mark) = 0;
    // The tree shows the items anew, or only the selection, the expanded
    // items, the statuses and the state of Zurück.
    virtual void TreeFilled() = 0;
    virtual void TreeChanged() = 0;
    // The walk's button focus before the pages are stored.
    virtual void FocusWeiter() = 0;
    // Once the current selection event is over: the tree is filled anew (the
    // storing rebuilt the system).
    virtual void PostRebuild() = 0;
};

class CMasterLogik {
public:
    explicit CMasterLogik(IMasterFenster& fenster) : m_Fenster(fenster) {}

    // --- The tree ------------------------------------------------------------------------
    // Drops the pages and the selection and takes the items anew (under the fill lock).
    void Fill(std::vector<MaskEintrag> items);
    const std::vector<MaskEintrag>& Items() const noexcept { return m_Items; }
    std::vector<MaskEintrag>& Items() noexcept { return m_Items; }
    int Fillings() const noexcept { return m_nFillings; }
    // The top-level item of an object, -1 none.
    int FindObject(const void* objekt) const;

    // --- Selection ----------------------------------------------------------------------
    // The tree's selection becomes pos (a click, or the walk itself); ignored
    // under the fill lock. A page of another object opens that object first.
    void Select(MaskPos pos);
    MaskPos Selection() const noexcept { return m_Auswahl; }
    int CurrentItem() const noexcept { return m_nCurrentItem; }  // the open object's item, -1 none
    int CurrentPage() const noexcept { return m_nCurrentPage; }
    int PageCount() const noexcept { return m_nPages; }
    bool FillLock() const noexcept { return m_bFillLock; }
    // Zurück is possible while the selected top-level item has one before it.
    bool BackEnabled() const noexcept { return m_bBackEnabled; }

    // --- The walk -----------------------------------------------------------------------
    // Weiter (1) and Zurück (3), as the dialog's result.
    void EndWithResult(int result);
    int ResultCode() const noexcept { return m_nResultCode; }
    void SetResultCode(int code) noexcept { m_nResultCode = code; }
    // 0x41e (1: back to the first page); 0 without pages.
    int NextPage(bool startOver);
    // 0x41f.
    int PreviousPage();
    // 0x424.
    int NextComponent();
    // 0x421.
    int CheckPage();
    // The first page of a newly opened object with errors; -1 none or no check pending.
    int FirstPageWithErrors();
    // 0x422 and 0x423, under the open object's item.
    int SelectSubItem(int data);
    int DeleteSubItem(int data);
    // Every page goes and the selection is cleared.
    void CloseAll();
    void CollapseCurrent();
    // Stores the open object's pages and closes: nothing was open, the pages
    // were stored, or storing rebuilt the system (the tree must be filled anew).
    enum class Gespeichert { kNichts, kSeiten, kNeuesSystem };
    Gespeichert StoreAndClose();

private:
    MaskPos Next(MaskPos p) const;      // the next sibling
    MaskPos Previous(MaskPos p) const;  // the previous sibling
    MaskPos FirstChild(MaskPos p) const;
    MaskPos LastChild(MaskPos p) const;
    MaskPos ChildWithData(int data) const;
    // Selected by the walk: the tree shows it, and unless quiet the selection
    // takes effect (the walk that moves quietly shows the page itself).
    void MoveTo(MaskPos pos, bool quiet = false);
    void Open(int item);
    void ResetPages();

    IMasterFenster& m_Fenster;
    std::vector<MaskEintrag> m_Items;
    MaskPos m_Auswahl;
    int m_nCurrentItem = -1;
    int m_nCurrentPage = 0;
    int m_nPages = 0;
    int m_nResultCode = 1;
    int m_nFillings = 0;
    bool m_bCheckPending = false;
    bool m_bNoCheck = false;
    bool m_bFillLock = false;
    bool m_bBackEnabled = false;
};

}  // namespace kestrel::ui
