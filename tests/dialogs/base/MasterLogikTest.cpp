// The master's walk without a widget: a tree of five objects with child
// pages, a window that records what the walk asks of it, and Weiter,
// Zurück, the next and previous page, the next component, the first page
// with errors, the rebuild after storing and the locks.
#include "dialogs/base/MasterLogik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrel::ui {
namespace {

// Objects by their index; pages as many as the item's page indices need.
struct Fenster : IMasterFenster {
    CMasterLogik* logik = nullptr;
    std::vector<std::string> log;
    std::map<int, int> pagesOf = {{0, 1}, {1, 6}, {2, 1}, {3, 3}, {4, 2}};
    std::set<int> errorPages;        // pages of the open object that find errors
    bool rebuildOnStore = false;     // storing makes a new system
    bool selectWhileCreating = false;
    int open = -1;
    int shown = -1;
    std::vector<unsigned> posted;
    bool hidden = false;

    int Index(const MaskEintrag& item) const { return static_cast<int>(reinterpret_cast<std::intptr_t>(item.objekt)); }
    int CreatePages(MaskEintrag& item) override {
        open = Index(item);
        log.push_back("create " + std::to_string(open));
        if (selectWhileCreating) logik->Select({0, -1});  // a page that moves the tree while it is made
        return pagesOf[open];
    }
    bool StorePages(MaskEintrag& item) override {
        log.push_back("store " + std::to_string(Index(item)));
        item.status = 1;
        return !rebuildOnStore;
    }
    void DestroyPages() override { shown = -1; }
    void StorePage(int index) override { log.push_back("exchange " + std::to_string(index)); }
    void ShowPage(int index) override { shown = index; }
    void HidePage(int index) override {
        if (shown == index) shown = -1;
    }
    void DisablePage(int index) override { log.push_back("disable " + std::to_string(index)); }
    void FocusPage(int, bool) override {}
    int CheckAndShowErrors(int index) override { return errorPages.count(index) ? 0 : 1; }
    void CheckPageAndFocus(int) override {}
    void AddTreeEntries(int, MaskEintrag& item) override { item.kinder.push_back({"neu", 5, 0}); }
    void PostCheckPage() override { ++checks; }
    void PostToView(unsigned command) override { posted.push_back(command); }
    void Hide() override { hidden = true; }
    void Mark(const MaskEintrag& item, bool mark) override {
        log.push_back((mark ? "mark " : "unmark ") + std::to_string(Index(item)));
    }
    void TreeFilled() override { ++filled; }
    void TreeChanged() override {}
    void FocusWeiter() override {}
    void PostRebuild() override { ++rebuilds; }
    int checks = 0, filled = 0, rebuilds = 0;
};

MaskEintrag Item(int index, MaskObjekt art, std::vector<int> pages) {
    MaskEintrag e;
    e.text = std::to_string(index);
    e.objekt = reinterpret_cast<void*>(static_cast<std::intptr_t>(index));
    e.art = art;
    for (int p : pages) e.kinder.push_back({"Seite " + std::to_string(p), p, 0});
    return e;
}

// Project; structure with occupancy table (1) and components (4); basic
// data; connecting piece with geometry (1) and resistances (2); head with its outlet (1).
std::vector<MaskEintrag> Baum() {
    // The object pointers are the indices: the window only reads them back.
    return {Item(0, MaskObjekt::kProjekt, {}), Item(1, MaskObjekt::kAufBauE, {1, 4}),
            Item(2, MaskObjekt::kGrunddaten, {}), Item(3, MaskObjekt::kVerb, {1, 2}), Item(4, MaskObjekt::kKopf, {1})};
}

class MasterLogikTest : public ::testing::Test {
protected:
    void SetUp() override {
        fenster.logik = &logik;
        logik.Fill(Baum());
    }
    Fenster fenster;
    CMasterLogik logik{fenster};
};

TEST_F(MasterLogikTest, WeiterWalksEveryMaskThenAsksForTheCalculation) {
    logik.Select({0, -1});
    EXPECT_FALSE(logik.BackEnabled());
    std::vector<MaskPos> walk{logik.Selection()};
    std::vector<int> pages{logik.CurrentPage()};
    for (int i = 0; i < 9; ++i) {
        logik.EndWithResult(1);
        walk.push_back(logik.Selection());
        pages.push_back(logik.CurrentPage());
    }
    EXPECT_EQ(walk, (std::vector<MaskPos>{{0, -1}, {1, -1}, {1, 0}, {1, 1}, {2, -1}, {3, -1}, {3, 0}, {3, 1}, {4, -1}, {4, 0}}));
    EXPECT_EQ(pages, (std::vector<int>{0, 0, 1, 4, 0, 0, 1, 2, 0, 1}));
    EXPECT_EQ(fenster.shown, 1);
    EXPECT_TRUE(fenster.posted.empty());
    // Every object is stored before the next one makes its pages; the sections are marked.
    EXPECT_EQ(fenster.log, (std::vector<std::string>{"create 0", "mark 0", "store 0", "unmark 0", "create 1", "mark 1",
                                                    "exchange 0", "exchange 1", "store 1", "unmark 1", "create 2",
                                                    "mark 2", "store 2", "unmark 2", "create 3", "mark 3", "exchange 0",
                                                    "exchange 1", "store 3", "unmark 3", "create 4", "mark 4", "exchange 0"}));
    EXPECT_EQ(logik.Items()[3].status, 1);  // the stored object's status
    EXPECT_TRUE(logik.Items()[4].offen);
    EXPECT_FALSE(logik.Items()[3].offen);
    // Weiter on the last mask asks for the calculation and hides.
    logik.EndWithResult(1);
    EXPECT_EQ(fenster.posted, (std::vector<unsigned>{40005}));
    EXPECT_TRUE(fenster.hidden);
    EXPECT_EQ(logik.Selection(), (MaskPos{4, 0}));
}

TEST_F(MasterLogikTest, ZurueckWalksBackAndStopsAtTheFirstMask) {
    logik.Select({2, -1});
    EXPECT_TRUE(logik.BackEnabled());
    std::vector<MaskPos> walk;
    for (int i = 0; i < 5; ++i) {
        logik.EndWithResult(3);
        walk.push_back(logik.Selection());
    }
    // Into the structure at its last page, up its children, to the project, and there it stays.
    EXPECT_EQ(walk, (std::vector<MaskPos>{{1, 1}, {1, 0}, {1, -1}, {0, -1}, {0, -1}}));
    EXPECT_EQ(logik.CurrentItem(), 0);
    EXPECT_FALSE(logik.BackEnabled());
    EXPECT_EQ(logik.ResultCode(), 3);
    // The previous page at the first page of the first object keeps it shown.
    logik.PreviousPage();
    EXPECT_EQ(logik.CurrentPage(), 0);
    EXPECT_EQ(fenster.shown, 0);
}

TEST_F(MasterLogikTest, NextAndPreviousPageFollowTheChildrenAcrossObjects) {
    logik.Select({3, -1});
    ASSERT_EQ(logik.PageCount(), 3);
    logik.NextPage(false);
    EXPECT_EQ(logik.Selection(), (MaskPos{3, 0}));
    EXPECT_EQ(logik.CurrentPage(), 1);
    logik.NextPage(false);
    EXPECT_EQ(logik.Selection(), (MaskPos{3, 1}));
    EXPECT_EQ(fenster.shown, 2);
    logik.PreviousPage();
    EXPECT_EQ(logik.Selection(), (MaskPos{3, 0}));
    EXPECT_EQ(logik.CurrentPage(), 1);
    logik.PreviousPage();
    EXPECT_EQ(logik.Selection(), (MaskPos{3, -1}));
    EXPECT_EQ(logik.CurrentPage(), 0);
    // Before the first page: the previous object at its last page.
    logik.PreviousPage();
    EXPECT_EQ(logik.CurrentItem(), 2);
    EXPECT_EQ(logik.Selection(), (MaskPos{2, -1}));
    // Past the last page: the page that was current is shut, the next object opens.
    logik.Select({3, -1});
    logik.NextPage(false);
    logik.NextPage(false);
    logik.NextPage(false);
    EXPECT_EQ(logik.CurrentItem(), 4);
    EXPECT_NE(std::find(fenster.log.begin(), fenster.log.end(), "disable 2"), fenster.log.end());
    // No pages: nothing to walk.
    logik.CloseAll();
    EXPECT_EQ(logik.NextPage(false), 0);
}

TEST_F(MasterLogikTest, NextComponentFromAChildAndAfterTheLast) {
    logik.Select({3, -1});
    logik.Select({3, 1});
    logik.SetResultCode(3);
    EXPECT_EQ(logik.NextComponent(), 1);
    EXPECT_EQ(logik.CurrentItem(), 4);
    EXPECT_EQ(logik.Selection(), (MaskPos{4, -1}));
    EXPECT_EQ(logik.CurrentPage(), 0);
    EXPECT_EQ(logik.ResultCode(), 1);
    EXPECT_FALSE(logik.Items()[3].offen);
    logik.NextComponent();
    EXPECT_EQ(fenster.posted, (std::vector<unsigned>{40005}));
    EXPECT_TRUE(fenster.hidden);
}

// A newly opened object checks its pages once: the first with errors
// beyond page 0 is selected; page 0 with errors keeps the object's item.
TEST_F(MasterLogikTest, FirstPageWithErrors) {
    fenster.errorPages = {2};
    logik.Select({3, -1});
    EXPECT_EQ(logik.CheckPage(), 1);
    EXPECT_EQ(logik.Selection(), (MaskPos{3, 1}));
    EXPECT_EQ(logik.CurrentPage(), 2);
    EXPECT_EQ(logik.FirstPageWithErrors(), -1);  // no check pending any more
    fenster.errorPages = {0, 2};
    logik.Select({4, -1});
    logik.Select({3, -1});
    EXPECT_EQ(logik.FirstPageWithErrors(), 0);
    EXPECT_EQ(logik.Selection(), (MaskPos{3, -1}));
    // Past the pages there is nothing to check.
    logik.CloseAll();
    EXPECT_EQ(logik.CheckPage(), 0);
}

// Storing that builds a new system: the pages go, the tree is filled anew
// later, and the view reopens the basic data (Weiter) or the project (Zurück).
TEST_F(MasterLogikTest, StoringANewSystemRebuildsTheTree) {
    for (const auto& [result, command] : {std::pair{1, 40001u}, {3, 32783u}}) {
        Fenster f;
        CMasterLogik l(f);
        f.logik = &l;
        l.Fill(Baum());
        l.Select({1, -1});
        f.rebuildOnStore = true;
        l.SetResultCode(result);
        l.Select({2, -1});
        EXPECT_EQ(l.CurrentItem(), -1) << result;
        EXPECT_EQ(l.PageCount(), 0);
        EXPECT_EQ(f.rebuilds, 1);
        EXPECT_EQ(f.posted, std::vector<unsigned>{command});
        EXPECT_EQ(std::count(f.log.begin(), f.log.end(), "create 2"), 0);
    }
    // Storing and closing tells the caller to fill the tree anew.
    logik.Select({1, -1});
    fenster.rebuildOnStore = true;
    EXPECT_EQ(logik.StoreAndClose(), CMasterLogik::Gespeichert::kNeuesSystem);
    EXPECT_EQ(logik.CurrentItem(), -1);
    EXPECT_EQ(logik.StoreAndClose(), CMasterLogik::Gespeichert::kNichts);
}

TEST_F(MasterLogikTest, LocksChildItemsAndAnotherObjectsPage) {
    // A selection while the pages are made is ignored.
    fenster.selectWhileCreating = true;
    logik.Select({3, -1});
    EXPECT_EQ(logik.CurrentItem(), 3);
    EXPECT_EQ(logik.Selection(), (MaskPos{3, -1}));
    fenster.selectWhileCreating = false;
    // 0x422 with 0 looks for data 1; a new one is added by the page; 0x423 deletes.
    EXPECT_EQ(logik.SelectSubItem(0), 0);
    EXPECT_EQ(logik.SelectSubItem(5), 1);
    EXPECT_EQ(logik.Items()[3].kinder.back().seite, 5);
    logik.Select({3, 2});
    EXPECT_EQ(logik.DeleteSubItem(5), 1);
    EXPECT_EQ(logik.Items()[3].kinder.size(), 2u);
    EXPECT_EQ(logik.Selection(), (MaskPos{3, -1}));
    // A page of another object: that object is stored and opens first.
    logik.Select({1, 1});
    EXPECT_EQ(logik.CurrentItem(), 1);
    EXPECT_EQ(logik.CurrentPage(), 4);
    EXPECT_EQ(fenster.shown, 4);
    // Filling takes the new items and counts.
    const int before = logik.Fillings();
    logik.Fill(Baum());
    EXPECT_EQ(logik.Fillings(), before + 1);
    EXPECT_EQ(logik.CurrentItem(), -1);
    EXPECT_FALSE(logik.Selection().Gueltig());
}

}  // namespace
}  // namespace kestrel::ui
