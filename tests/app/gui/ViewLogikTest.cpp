// The view's controller on a stand-in graph and window: hovering with its
// tick count, clicks, single keys, the close protocol and the cross-section
// table on the standard system.
#include "tests/app/AnlageFixture.h"

#include "app/gui/KestrelViewLogik.h"
#include "calc/ergebnis/Ergebnis.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

// Returns the first element in list order that contains the point, and counts the calls, so a test
// can tell a fresh search from a check against the element already found.
struct FakeSuche : ISkizzenSuche {
    std::vector<SkizzenTreffer> elemente;
    int suchen = 0;
    std::optional<SkizzenTreffer> FindAt(int x, int y) override {
        ++suchen;
        for (const auto& e : elemente)
            if (e.Contains(x, y)) return e;
        return std::nullopt;
    }
};

// Records what the controller asks for and carries nothing out. Posted messages are not delivered
// either: a test that needs the follow-up calls the handler itself with the recorded parameters.
struct FakeFenster : IViewFenster {
    std::vector<std::tuple<unsigned, std::intptr_t, std::intptr_t>> posts;
    std::vector<unsigned> parent;
    std::string status;
    bool hand = false, capture = false, infoVisible = false;
    int prepared = 0;
    void Post(unsigned id, std::intptr_t w, std::intptr_t l) override { posts.emplace_back(id, w, l); }
    void PostToParent(unsigned c) override { parent.push_back(c); }
    void SetStatusText(const std::string& t) override { status = t; }
    void SetHandCursor(bool h) override { hand = h; }
    void CaptureMouse(bool c) override { capture = c; }
    void PrepareWerteInfo(const SkizzenTreffer&) override { ++prepared; }
    void SetWerteInfoVisible(bool v) override { infoVisible = v; }
    void Repaint() override {}
    // Drops the parameters and keeps the order, so a whole sequence of commands can be compared at
    // once.
    std::vector<unsigned> Ids() const {
        std::vector<unsigned> out;
        for (const auto& p : posts) out.push_back(std::get<0>(p));
        return out;
    }
};

struct FakeMaster : IMasterDialog {
    // The command of the open page as StorePages reports it; 0 stands for no open page.
    unsigned open = 0;
    int closed = 0, stored = 0;
    unsigned StorePages() override {
        ++stored;
        return open;
    }
    void CloseAll() override { ++closed; }
    void SelectComponent(unsigned) override {}
};

struct FakePage : IStandAlonePage {
    // The counter belongs to the test, because the page is handed over as a unique_ptr and may be
    // destroyed before the test reads the count.
    int* ended;
    explicit FakePage(int* e) : ended(e) {}
    void EndWithoutNotify() override { ++*ended; }
};

SkizzenTreffer Element(int kind, int number, int left, int top, bool kopf = false) {
    SkizzenTreffer t;
    t.kind = kind;
    t.number = number;
    t.left = left;
    t.top = top;
    t.right = left + 100;
    // The vertical axis points upwards, so bottom is the smaller value. Element(4, 1, 100, 500)
    // covers x 100 to 200 and y 400 to 500, and the point (150, 450) lies inside it.
    t.bottom = top - 100;
    t.hint = "Element " + std::to_string(number);
    t.kopfStil2 = kopf;
    return t;
}

class ViewLogikTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        BaueStandardAnlage(doc);
        // The tests aim at these places: (150, 450) hits the section, (150, 850) the head with its
        // y from 800 to 900, and (900, 900) nothing.
        suche.elemente = {Element(4, 1, 100, 500), Element(7, 1, 100, 900, true), Element(2, 1, 400, 300)};
        // The flag is global and may still be set from an earlier test; the keys depend on it.
        SetCalculatedFlag(0);
    }
    CKestrelDoc doc;
    FakeSuche suche;
    FakeFenster fenster;
    // Declared last because it is built from the three members above, which must exist before it
    // and outlive it.
    CKestrelViewLogik logik{doc, fenster, suche};
};

// Four ticks pass before the info appears, but the move after the second starts the count again: 2
// ticks, move, 2 ticks without info, and the next one, the third since the move, shows it.
TEST_F(ViewLogikTest, HoverShowsTheInfoOnTheThirdTickAfterTheLastMove) {
    logik.OnMouseMove(150, 450);
    EXPECT_TRUE(logik.Hover());
    EXPECT_TRUE(fenster.hand);
    EXPECT_EQ(fenster.status, "Element 1");
    logik.OnTimer();
    logik.OnTimer();
    logik.OnMouseMove(160, 440);  // inside the same element: one rectangle test, the count starts again
    EXPECT_EQ(suche.suchen, 1);
    logik.OnTimer();
    logik.OnTimer();
    EXPECT_FALSE(fenster.infoVisible);
    logik.OnTimer();
    EXPECT_TRUE(fenster.infoVisible);
    EXPECT_TRUE(fenster.capture);
    // Showing the info sets the count back to 0.
    EXPECT_EQ(logik.Ticks(), 0);

    logik.OnMouseMove(900, 900);  // off every element
    EXPECT_FALSE(fenster.infoVisible);
    EXPECT_FALSE(fenster.hand);
    EXPECT_FALSE(fenster.capture);
    EXPECT_EQ(fenster.status, "Drücken Sie F1, um Hilfe zu erhalten.");
    // Five ticks are more than the three needed, so it is the missing element under the pointer
    // that keeps the info hidden.
    for (int i = 0; i < 5; ++i) logik.OnTimer();
    EXPECT_FALSE(fenster.infoVisible);

    // The head of the second style without an active fan points to the fan page.
    logik.OnMouseMove(150, 850);
    EXPECT_EQ(fenster.status, "linke Maustaste -> Eingabe Rauchsauger");
}

TEST_F(ViewLogikTest, ClickOnTheHeadOpensTheFanPageUnlessTheFanIsActive) {
    struct Fall {
        bool saugerAktiv;
        unsigned posted;
    };
    // With the fan inactive the click posts the fan command directly. With it active the click
    // posts message 0x407 with the element's kind, 7, and the page command follows only when that
    // selection is handled.
    for (const Fall f : {Fall{false, ViewBefehl::kSauger}, Fall{true, 0x407}}) {
        fenster.posts.clear();
        logik.SetSaugerAktiv([&] { return f.saugerAktiv; });
        logik.OnLButtonDown(150, 850);
        ASSERT_EQ(fenster.posts.size(), 1u);
        EXPECT_EQ(std::get<0>(fenster.posts[0]), f.posted);
        if (f.posted == 0x407) {
            EXPECT_EQ(std::get<1>(fenster.posts[0]), 7);
            // Plays the delivery of the posted selection, which the fake window does not do.
            logik.OnSelectComponent(7, 0);
            EXPECT_EQ(std::get<0>(fenster.posts.back()), ViewBefehl::kKopf);
        }
    }
    fenster.posts.clear();
    logik.OnLButtonDown(900, 900);  // nothing under the point
    EXPECT_TRUE(fenster.posts.empty());
    // A click on a section selects it by its number.
    logik.OnLButtonDown(150, 450);
    // The recorded last parameter is passed on unchanged, so click and selection are tested as a
    // pair: section number 1 must become index 0.
    logik.OnSelectComponent(4, std::get<2>(fenster.posts.back()));
    EXPECT_EQ(doc.m_nAktSchorn, 0);
    EXPECT_EQ(std::get<0>(fenster.posts.back()), ViewBefehl::kSchorn);
}

TEST_F(ViewLogikTest, SingleKeys) {
    struct Fall {
        char key;
        int berechnet;
        std::uint32_t code;
        std::optional<unsigned> posted;
    };
    // Each row sets both the calculated flag and the shaft code, so no row depends on the one
    // before. The same letter E calculates while the flag is 0 and optimises once it is 1, in
    // lower case too.
    const Fall faelle[] = {
        {'E', 0, 0x10000000, ViewBefehl::kBerechnen},
        {'e', 1, 0x10000000, ViewBefehl::kOptimieren},
        {'Q', 1, 0x10000000, ViewBefehl::kOptimieren},
        {'M', 0, 0x10000000, ViewBefehl::kAufstellraum},
        {'M', 0, 0x20010000, std::nullopt},  // air-flue system
        {'M', 0, 0x10000030, std::nullopt},  // air in counterflow
        {'L', 0, 0x10000000, std::nullopt},  // no secondary-air device
        {'X', 0, 0x10000000, std::nullopt},
        {'Z', 0, 0x10000000, ViewBefehl::kUndo},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(1, f.key) + " " + std::to_string(f.code));
        fenster.posts.clear();
        SetCalculatedFlag(f.berechnet);
        doc.m_AufBau.m_SchachtCode.SetValue(static_cast<int>(f.code));
        // The return value says whether the key was used, and it must agree with whether a command
        // was posted.
        EXPECT_EQ(logik.OnKeyDown(f.key), f.posted.has_value());
        EXPECT_EQ(fenster.Ids(), f.posted ? std::vector<unsigned>{*f.posted} : std::vector<unsigned>{});
    }
    // Kept out of the table because this command goes to the parent window, which Ids() does not
    // see.
    EXPECT_TRUE(logik.OnKeyDown('N'));
    EXPECT_EQ(fenster.parent, std::vector<unsigned>{ViewBefehl::kNeu});
}

// The second argument decides: -3 stores the pages and posts the open page's command again, -4
// closes the master dialog, and -2 leaves a stand-alone page open. The return value is 1 where a
// stand-alone page took the message and 0 in the master dialog's case.
TEST_F(ViewLogikTest, CloseMessageWithNavigationRepeatsTheOpenPagesCommand) {
    EXPECT_EQ(logik.OnCloseMessage(1, -3), 0);  // no master dialog: ignored
    FakeMaster master;
    logik.SetMaster(&master);
    master.open = ViewBefehl::kSchorn;
    EXPECT_EQ(logik.OnCloseMessage(1, -3), 0);
    EXPECT_EQ(fenster.Ids(), std::vector<unsigned>{ViewBefehl::kSchorn});
    EXPECT_EQ(logik.LastCommand(), ViewBefehl::kSchorn);
    logik.OnCloseMessage(2, -4);
    EXPECT_EQ(master.closed, 1);

    // A stand-alone page: -3 ends it without a further message and repeats its command.
    int ended = 0;
    logik.OpenStandAlone(ViewBefehl::kSauger, std::make_unique<FakePage>(&ended));
    // Without an open master page, the command posted next can come only from the stand-alone
    // page.
    master.open = 0;
    fenster.posts.clear();
    EXPECT_EQ(logik.OnCloseMessage(1, -3), 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(logik.HasStandAlone());
    EXPECT_EQ(fenster.Ids(), std::vector<unsigned>{ViewBefehl::kSauger});
    // -2 keeps the page.
    logik.OpenStandAlone(ViewBefehl::kSauger, std::make_unique<FakePage>(&ended));
    EXPECT_EQ(logik.OnCloseMessage(1, -2), 1);
    EXPECT_TRUE(logik.HasStandAlone());
}

// Browsing already writes the candidate's size into the sections, so cancelling has to undo it:
// 0.13 goes to 0.16, then 0.18, and back to 0.13, while accepting keeps 0.18.
TEST_F(ViewLogikTest, CrossSectionTableCancelGivesTheStoredSizeBack) {
    doc.m_nQForm = 0;
    doc.m_dDurchmesser = 0.13;
    for (double d : {0.16, 0.18}) {
        std::vector<std::unique_ptr<CErgebnis>> kandidat;
        auto e = std::make_unique<CErgebnis>();
        e->m_nForm = 0;
        // For form 0 the first entry is the one that arrives as the diameter.
        e->m_dAbschnitt = {d, 0.0, 0.0, 0.0, 0.0};
        kandidat.push_back(std::move(e));
        doc.m_arrOptiErgebnisse.push_back(std::move(kandidat));
    }
    struct Fall {
        bool cancelled;
        double durchmesser;
    };
    // The cancelled case comes first and leaves 0.13 in place, so the second round starts from the
    // same size.
    for (const Fall f : {Fall{true, 0.13}, Fall{false, 0.18}}) {
        fenster.posts.clear();
        logik.OnQTabLine(0, 0);
        logik.OnQTabLine(1, 0);  // the last line browsed
        EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.18);
        logik.OnQTabClosed(f.cancelled);
        // Every section is checked, not only the first, because the chosen size applies to the
        // whole chimney.
        for (int i = 0; i < doc.GetSchornAnzahl(); ++i)
            EXPECT_DOUBLE_EQ(doc.GetSchorn(i)->m_dDurchmesser.GetValue(), f.durchmesser);
        EXPECT_EQ(fenster.Ids(), std::vector<unsigned>{ViewBefehl::kBerechnen});  // recalculated both times
        EXPECT_EQ(doc.m_nOptimierung, 0);
    }
    logik.OnQTabLine(5, 0);  // no such candidate: nothing
    EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.18);
}

}  // namespace
}  // namespace kestrel::test
