#pragma once
// The guided input window of a project: one page at a time in its page frame,
// the tree of input masks beside it, Weiter and Zurück through all masks and,
// past the last one, the calculation asked of the view. The pages of the
// selected object are made by the object and handed back to it when the user
// leaves it; the master never edits values itself.
#include "dialogs/base/KtrDialog.h"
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

class CKtrMasterDLG : public CQMTDialog, public CKtrPageHost {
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
    void DestroyPages();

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
    void OnClosePages(int code);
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
    int CurrentPage() const { return m_nCurrentPage; }
    QTreeWidgetItem* CurrentComponentItem() const { return m_pCurrentItem; }

protected:
    void OnInitDialog() override;
    void reject() override;

private:
    void OnTreeSelChanged(QTreeWidgetItem* item);
    void StoreAllPages();
    void Select(QTreeWidgetItem* item);
    void ShowPage(int index);
    void HidePage(int index);
    void PostSelf(std::function<void(CKtrMasterDLG&)> call);
    void Post(unsigned id, std::intptr_t wParam = 0, std::intptr_t lParam = 0);
    void Mark(void* object, int mark);
    void FocusFirst(CKtrDialog& page, bool last);
    void UpdateTitleBar();
    bool ValidPage(int index) const { return index >= 0 && index < static_cast<int>(m_Pages.size()); }

    CKestrelDoc& m_Doc;
    CSkizze* m_pSkizze;
    ViewPost m_fnPost;
    PageList m_Pages;
    int m_nCurrentPage = 0;
    QTreeWidgetItem* m_pCurrentItem = nullptr;
    bool m_bCheckPending = false;
    bool m_bSuppress = false;
    bool m_bNoCheck = false;
    bool m_bFillLock = false;
    QTreeWidget* m_pTree = nullptr;
    QFrame* m_pFrame = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pWeiter = nullptr;
    QPushButton* m_pZurueck = nullptr;
    QWidget* m_pStrip = nullptr;
};

}  // namespace kestrel::ui
