#pragma once
// The guided input window of a project: one page at a time in its page frame,
// the tree of input masks beside it, Weiter and Zurück through all masks and,
// past the last one, the calculation asked of the view. The pages of the
// selected object are made by the object and handed back to it when the user
// leaves it; the master never edits values itself.
#include "dialogs/base/KtrDialog.h"
#include "dialogs/base/MasterLogik.h"
#include "foundation/app/PageFactory.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrel {
class CKestrelDoc;
class CSkizze;
}

namespace kestrel::ui {

// The walk's decisions are CMasterLogik's; the dialog shows its tree and pages.
class CKtrMasterDLG : public CQMTDialog, public CKtrPageHost, private IMasterFenster {
    Q_OBJECT
public:
    // Posted to the view: a command (40005, 40001, 32783) with no parameters,
    // or message 0x412 with (2, 0).
    using ViewPost = std::function<void(unsigned id, std::intptr_t wParam, std::intptr_t lParam)>;

    CKtrMasterDLG(CKestrelDoc& doc, CSkizze* skizze, QWidget* parent, ViewPost post);
    ~CKtrMasterDLG() override;

    void RebuildTree();
    // Selects the object's item and shows the master; nothing without an item.
    void SelectComponent(const void* object);
    // Stores the open pages into their object and closes; the page command of
    // the page that was open (0 none).
    int StorePages();
    int GetOpenPageCommand() const;
    // The first page of a newly opened object that reports errors; -1 none or
    // no check pending.
    int FirstPageWithErrors();
    void DestroyPages() override;

    // --- The pages' requests ------------------------------------------------------------
    std::intptr_t OnNextPage(std::intptr_t startOver) override;
    std::intptr_t OnPreviousPage() override;
    std::intptr_t OnSelectSubItem(int data) override;
    std::intptr_t OnDeleteSubItem(int data) override;
    std::intptr_t OnNextComponent() override;
    std::intptr_t OnExchangeZetaPages(int store, int templateId) override;
    std::intptr_t OnCheckPage();
    // 0x407: select the component of that kind (the master is not shown).
    std::intptr_t OnSelectAndClose(std::intptr_t kind, std::intptr_t lParam) override;
    // 0x412: with 2 every page is dropped and the master hides.
    void OnClosePages(int code) override;
    void OnNextMask(QWidget* marker) override;
    void OnPreviousMask(QWidget* marker) override;

    // Weiter (result 1) and Zurück (result 3).
    void EndWithResult() override;
    void PlaceWindow() override;

    // --- State (for tests) ---------------------------------------------------------------
    QTreeWidget* Tree() const { return m_pTree; }
    QFrame* PageFrame() const { return m_pFrame; }
    QLabel* TitleBar() const { return m_pTitle; }
    const PageList& Pages() const { return m_Pages; }
    CKtrDialog* Page(int index) const;
    int CurrentPage() const { return m_Logik.CurrentPage(); }
    QTreeWidgetItem* CurrentComponentItem() const;
    const CMasterLogik& Logik() const { return m_Logik; }

protected:
    void OnInitDialog() override;
    void reject() override;

private:
    // What the walk asks of the window.
    int CreatePages(MaskEintrag& item) override;
    bool StorePages(MaskEintrag& item) override;
    void StorePage(int index) override;
    void ShowPage(int index) override;
    void HidePage(int index) override;
    void DisablePage(int index) override;
    void FocusPage(int index, bool last) override;
    int CheckAndShowErrors(int index) override;
    void CheckPageAndFocus(int index) override;
    void AddTreeEntries(int page, MaskEintrag& item) override;
    void PostCheckPage() override;
    void PostToView(unsigned command) override { Post(command); }
    void Hide() override { hide(); }
    void Mark(const MaskEintrag& item, bool mark) override;
    void TreeFilled() override;
    void TreeChanged() override;
    void FocusWeiter() override;
    void PostRebuild() override;

    void StoreAllPages();
    void PostSelf(std::function<void(CKtrMasterDLG&)> call);
    void Post(unsigned id, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    void FocusFirst(CKtrDialog& page, bool last);
    void UpdateTitleBar();
    // The page frame and the sketch after the master closed.
    void AfterClose();

    CKestrelDoc& m_Doc;
    CSkizze* m_pSkizze;
    ViewPost m_fnPost;
    PageList m_Pages;
    CMasterLogik m_Logik{*this};
    bool m_bMirror = false;  // the tree control shows the walk's selection: no selection of its own
    QTreeWidget* m_pTree = nullptr;
    QFrame* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pWeiter = nullptr;
    QPushButton* m_pZurueck = nullptr;
    QWidget* m_pStrip = nullptr;
};

}  // namespace kestrel::ui
