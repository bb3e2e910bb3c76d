// The view's controller on a stand-in graph and window: hovering with its
// tick count, clicks, single keys, the close protocol and the cross-section
// table on the standard system.
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"

#include "gui/KestrelViewLogik.h"
#include "app/opti/Opti.h"
#include "calc/ergebnis/Ergebnis.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "components/flue/skopf/SKopf.h"
#include "components/heat/waerme/Waerme.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrel::test {
namespace {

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
    void PrepareWerteInfo(const SkizzenTreffer& e) override {
        ++prepared;
        preparedKind = e.kind;
    }
    int preparedKind = 0;
    void SetWerteInfoVisible(bool v) override { infoVisible = v; }
    void Repaint() override {}
    std::vector<unsigned> Ids() const {
        std::vector<unsigned> out;
        for (const auto& p : posts) out.push_back(std::get<0>(p));
        return out;
    }
};

struct FakeMaster : IMasterDialog {
    unsigned open = 0;
    int closed = 0, stored = 0;
    unsigned StorePages() override {
        ++stored;
        return open;
    }
    void CloseAll() override { ++closed; }
    void SelectComponent(unsigned) override {}
    int rebuilt = 0;
    void RebuildTree() override { ++rebuilt; }
};

// The result windows as the controller sees them.
struct FakeErgebnis : IErgebnisFenster {
    bool qtab = false, cancelled = false;
    int qtabForm = -1;
    std::string heading, info;
    std::vector<std::string> rows;
    int selected = -1;
    bool infoOpen = false;
    std::vector<int> werte;
    std::function<int(COpti_E&)> massnahmen;
    bool QTabOffen() const override { return qtab; }
    void QTabOeffnen(int shape, double, double, double) override {
        qtab = true;
        qtabForm = shape;
    }
    void QTabFuellen(const std::string& h, const std::vector<std::string>& r, int s) override {
        heading = h;
        rows = r;
        selected = s;
    }
    bool QTabAbgebrochen() const override { return cancelled; }
    void QTabSchliessen() override { qtab = false; }
    bool InfoOffen() const override { return infoOpen; }
    void InfoZeigen(const std::string& t) override {
        infoOpen = true;
        info = t;
    }
    void InfoSchliessen() override { infoOpen = false; }
    void WerteTabelle(const SkizzenTreffer& e) override { werte.push_back(e.number); }
    void TextListen() override { werte.push_back(-1); }
    int MassnahmenE(COpti_E& copy) override { return massnahmen ? massnahmen(copy) : 2; }
    int MassnahmenM(COpti_M&) override { return 2; }
};

// A tried size of single occupancy: one record per case (flags, fulfilled).
std::vector<std::unique_ptr<CErgebnis>> Kandidat(int form, double d, double w1, double w2,
                                                 std::initializer_list<std::pair<int, bool>> faelle) {
    std::vector<std::unique_ptr<CErgebnis>> out;
    for (const auto& [flags, ok] : faelle) {
        auto e = std::make_unique<CErgebnis>();
        e->m_nForm = static_cast<std::int16_t>(form);
        e->m_dAbschnitt = {d, w1, w2, 0.0, 0.0};
        e->m_nBetriebsfall = flags;
        e->m_bGesamt = ok ? 1 : 0;
        out.push_back(std::move(e));
    }
    return out;
}

struct FakePage : IStandAlonePage {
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
        suche.elemente = {Element(4, 1, 100, 500), Element(7, 1, 100, 900, true), Element(2, 1, 400, 300)};
        SetCalculatedFlag(0);
    }
    CKestrelDoc doc;
    FakeSuche suche;
    FakeFenster fenster;
    CKestrelViewLogik logik{doc, fenster, suche};
};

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
    EXPECT_EQ(logik.Ticks(), 0);

    logik.OnMouseMove(900, 900);  // off every element
    EXPECT_FALSE(fenster.infoVisible);
    EXPECT_FALSE(fenster.hand);
    EXPECT_FALSE(fenster.capture);
    EXPECT_EQ(fenster.status, "Drücken Sie F1, um Hilfe zu erhalten.");
    for (int i = 0; i < 5; ++i) logik.OnTimer();
    EXPECT_FALSE(fenster.infoVisible);

    // The head of the second style points to the fan page while the fan is in use, else it is the head.
    logik.OnMouseMove(150, 850);
    EXPECT_EQ(fenster.status, "Element 1");
    EXPECT_EQ(fenster.preparedKind, 7);
    logik.SetSaugerAktiv([] { return true; });
    logik.OnMouseMove(900, 900);
    logik.OnMouseMove(150, 850);
    EXPECT_EQ(fenster.status, "linke Maustaste -> Eingabe Rauchsauger");
    EXPECT_EQ(fenster.preparedKind, 10);  // the fan's values
}

TEST_F(ViewLogikTest, ClickOnTheHeadOpensTheFanPageWhileTheFanIsInUse) {
    struct Fall {
        bool saugerAktiv;
        unsigned posted;
    };
    for (const Fall f : {Fall{true, ViewBefehl::kSauger}, Fall{false, 0x407}}) {
        fenster.posts.clear();
        logik.SetSaugerAktiv([&] { return f.saugerAktiv; });
        logik.OnLButtonDown(150, 850);
        ASSERT_EQ(fenster.posts.size(), 1u);
        EXPECT_EQ(std::get<0>(fenster.posts[0]), f.posted);
        if (f.posted == 0x407) {
            EXPECT_EQ(std::get<1>(fenster.posts[0]), 7);
            logik.OnSelectComponent(7, 0);
            EXPECT_EQ(std::get<0>(fenster.posts.back()), ViewBefehl::kKopf);
        }
    }
    fenster.posts.clear();
    logik.OnLButtonDown(900, 900);  // nothing under the point
    EXPECT_TRUE(fenster.posts.empty());
    // A click on a section selects it by its number.
    logik.OnLButtonDown(150, 450);
    logik.OnSelectComponent(4, std::get<2>(fenster.posts.back()));
    EXPECT_EQ(doc.m_nAktSchorn, 0);
    EXPECT_EQ(std::get<0>(fenster.posts.back()), ViewBefehl::kSchorn);
}

// Multiple occupancy names a component by its numbers (first + 65536 x
// second): the component with them is the current one, whatever its place
// in the array; a chimney section by its first number.
TEST_F(ViewLogikTest, MehrfachbelegungWaehltNachNummern) {
    CKestrelDoc mf;
    BaueStandardAnlageMF(mf);
    CKestrelViewLogik mfLogik{mf, fenster, suche};
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            SCOPED_TRACE(testing::Message() << i << "." << j);
            mfLogik.OnSelectComponent(2, i + 65536 * j);
            const CWaerme* w = mf.GetWaermeAt(mf.m_nAktWaerme);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->m_nNummer, i);
            EXPECT_EQ(w->m_nSubNummer, j);
            mfLogik.OnSelectComponent(5, i + 65536 * j);
            const CModul* v = mf.GetVerbAt(mf.m_nAktVerb);
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->m_nNummer, i);
            EXPECT_EQ(v->m_nSubNummer, j);
            EXPECT_EQ(std::get<0>(fenster.posts.back()), ViewBefehl::kVerb);
        }
    for (int n = 1; n <= mf.GetSchornAnzahl(); ++n) {
        mfLogik.OnSelectComponent(4, n + 65536);
        EXPECT_EQ(mf.GetSchornAt(mf.m_nAktSchorn)->m_nNummer, n);
    }
    mfLogik.OnSelectComponent(2, 9 + 65536 * 9);  // no such heat generator: the first
    EXPECT_EQ(mf.m_nAktWaerme, 0);
    mf.m_pKopf->CutLinks();
}

TEST_F(ViewLogikTest, SingleKeys) {
    struct Fall {
        char key;
        int berechnet;
        std::uint32_t code;
        std::optional<unsigned> posted;
    };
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
        EXPECT_EQ(logik.OnKeyDown(f.key), f.posted.has_value());
        EXPECT_EQ(fenster.Ids(), f.posted ? std::vector<unsigned>{*f.posted} : std::vector<unsigned>{});
    }
    EXPECT_TRUE(logik.OnKeyDown('N'));
    EXPECT_EQ(fenster.parent, std::vector<unsigned>{ViewBefehl::kNeu});
}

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

TEST_F(ViewLogikTest, CrossSectionTableCancelGivesTheStoredSizeBack) {
    doc.m_nQForm = 0;
    doc.m_dDurchmesser = 0.13;
    for (double d : {0.16, 0.18}) {
        std::vector<std::unique_ptr<CErgebnis>> kandidat;
        auto e = std::make_unique<CErgebnis>();
        e->m_nForm = 0;
        e->m_dAbschnitt = {d, 0.0, 0.0, 0.0, 0.0};
        kandidat.push_back(std::move(e));
        doc.m_arrOptiErgebnisse.push_back(std::move(kandidat));
    }
    struct Fall {
        bool cancelled;
        double durchmesser;
    };
    for (const Fall f : {Fall{true, 0.13}, Fall{false, 0.18}}) {
        fenster.posts.clear();
        logik.OnQTabLine(0, 0);
        logik.OnQTabLine(1, 0);  // the last line browsed
        EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.18);
        logik.OnQTabClosed(f.cancelled);
        for (int i = 0; i < doc.GetSchornAnzahl(); ++i)
            EXPECT_DOUBLE_EQ(doc.GetSchorn(i)->m_dDurchmesser.GetValue(), f.durchmesser);
        EXPECT_EQ(fenster.Ids(), std::vector<unsigned>{ViewBefehl::kBerechnen});  // recalculated both times
        EXPECT_EQ(doc.m_nOptimierung, 0);
    }
    logik.OnQTabLine(5, 0);  // no such candidate: nothing
    EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.18);
}

// Lines written out by hand from the table's rule: the size by shape, then
// per case "\tVL" or "\tTL", " NLV" for an active secondary-air device, " +" or " -".
TEST_F(ViewLogikTest, CrossSectionTableLines) {
    struct Fall {
        int form;
        double d, w1, w2;
        std::initializer_list<std::pair<int, bool>> faelle;
        bool nebenluft;
        const char* zeile;
    };
    const Fall faelle[] = {
        {0, 0.16, 0, 0, {{1, false}, {2, true}}, false, "Dh = 0.160 m\tVL -\tTL +"},
        {1, 0.2, 0.18, 0.18, {{1 | 8, true}}, true, "Lw = 0.180 m\tVL NLV +"},
        {2, 0.2, 0.14, 0.2, {{1 | 8, true}}, false, "0.140 x 0.200 m\tVL +"},
        {3, 0.2, 0.15, 0.25, {{3, true}, {0, false}}, false, "0.150 x 0.250 m\tTL + -"},
        {7, 0.2, 0.15, 0.25, {{1, true}}, false, "\tVL +"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(CKestrelViewLogik::QTabZeile(Kandidat(f.form, f.d, f.w1, f.w2, f.faelle), f.nebenluft), f.zeile);
}

TEST_F(ViewLogikTest, CrossSectionTableAfterAnOptimisation) {
    FakeErgebnis ergebnis;
    logik.SetErgebnisFenster(&ergebnis);
    doc.m_arrOptiErgebnisse.push_back(Kandidat(0, 0.14, 0, 0, {{1, false}}));
    doc.m_arrOptiErgebnisse.push_back(Kandidat(0, 0.16, 0, 0, {{1, true}, {2, false}}));
    doc.m_arrOptiErgebnisse.push_back(Kandidat(0, 0.18, 0, 0, {{1, true}, {2, true}}));
    doc.m_arrOptiErgebnisse.push_back(Kandidat(0, 0.20, 0, 0, {{1, true}}));
    doc.m_nOptimierung = 1;
    doc.m_nQForm = 0;

    logik.ShowErgebnisTabelle(0);  // a plain repaint opens nothing
    EXPECT_FALSE(ergebnis.qtab);
    logik.ShowErgebnisTabelle(1);
    ASSERT_TRUE(ergebnis.qtab);
    EXPECT_EQ(ergebnis.rows.size(), 4u);
    EXPECT_EQ(ergebnis.selected, 2);  // the first line whose cases all hold
    EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.18);
    ASSERT_NE(doc.GetKopf(), nullptr);
    EXPECT_EQ(doc.GetKopf()->GetErgebnisse().m_Ergebnisse.size(), 2u);  // the candidate's records

    // No line holds in every case: the first whose pressure conditions hold
    // (here the others fail on the temperature only), else line 0.
    for (auto& k : doc.m_arrOptiErgebnisse) k.back()->m_bGesamt = 0;
    for (std::size_t i : {0u, 1u}) doc.m_arrOptiErgebnisse[i].front()->m_bBedingung[CErgebnis::kBedingungDruck] = 0;
    logik.ShowErgebnisTabelle(1);
    EXPECT_EQ(ergebnis.selected, 2);
    EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.18);
    for (auto& k : doc.m_arrOptiErgebnisse) k.front()->m_bBedingung[CErgebnis::kBedingungKalt] = 0;
    logik.ShowErgebnisTabelle(1);
    EXPECT_EQ(ergebnis.selected, 0);
    // Without the optimisation flag the table closes.
    doc.m_nOptimierung = 0;
    logik.ShowErgebnisTabelle(1);
    EXPECT_FALSE(ergebnis.qtab);

    // Closed with cancel through 0x412: the stored size comes back and the table goes.
    doc.m_dDurchmesser = 0.13;
    doc.m_nOptimierung = 1;
    logik.ShowErgebnisTabelle(1);
    ergebnis.cancelled = true;
    fenster.posts.clear();
    logik.OnDialogClosed(200);
    EXPECT_FALSE(ergebnis.qtab);
    EXPECT_DOUBLE_EQ(doc.GetSchorn(0)->m_dDurchmesser.GetValue(), 0.13);
    EXPECT_EQ(fenster.Ids(), std::vector<unsigned>{ViewBefehl::kBerechnen});
}

// Multiple occupancy: a browsed line gives the head that candidate's result
// and the sections that candidate's size (not the size applied last).
TEST_F(ViewLogikTest, CrossSectionTableOfMultipleOccupancyAppliesTheLineBrowsed) {
    FakeErgebnis ergebnis;
    logik.SetErgebnisFenster(&ergebnis);
    doc.m_nBelegungsModus = 1;
    for (double d : {0.20, 0.25}) {
        auto mf = std::make_unique<CErgebnis_MF>();
        mf->Aufbauen();
        mf->m_nForm = 0;
        mf->m_dMasse = {d, 0.0, 0.0};
        mf->m_dPZO = d * 100;
        doc.m_arrOptiErgebnisseMF.push_back(std::move(mf));
    }
    doc.m_nOptiForm = 0;
    doc.m_dOptiDurchmesser = 0.25;  // the last size the driver applied
    logik.OnQTabLine(0, 0);
    for (int i = 0; i < doc.GetSchornAnzahl(); ++i) EXPECT_DOUBLE_EQ(doc.GetSchorn(i)->m_dDurchmesser.GetValue(), 0.20);
    const CErgebnis_MF* head = doc.GetKopf()->GetErgebnisse().GetErgebnisMF();
    ASSERT_NE(head, nullptr);
    EXPECT_DOUBLE_EQ(head->m_dPZO, 20.0);

    // The table shows after the driver has finished (its flag cleared), with its heading.
    doc.m_nOptimierung = 0;
    logik.ShowErgebnisTabelleMF(1);
    ASSERT_TRUE(ergebnis.qtab);
    EXPECT_EQ(ergebnis.rows.size(), 2u);
    EXPECT_EQ(ergebnis.heading.rfind("\"+\" erfüllt", 0), 0u);
    doc.m_nOptimierung = 1;  // still optimising: closed
    logik.ShowErgebnisTabelleMF(1);
    EXPECT_FALSE(ergebnis.qtab);
}

// Undo and redo are offered only while their stack holds a copy; the
// document's other entries follow its own rules.
TEST_F(ViewLogikTest, UndoAndRedoOnlyWithACopy) {
    EXPECT_FALSE(logik.BefehlAktiv(ViewBefehl::kUndo));
    EXPECT_FALSE(logik.BefehlAktiv(ViewBefehl::kRedo));
    EXPECT_FALSE(logik.BefehlAktiv(41043));  // pressure ratios: calculated multiple occupancy only
    EXPECT_TRUE(logik.BefehlAktiv(41536));   // the legend always
    doc.OnBerechnungDurchfuehren();
    doc.SetModifiedFlag(true);
    doc.OnBerechnungDurchfuehren();
    ASSERT_FALSE(doc.m_UndoListe.UndoKopien().empty());
    EXPECT_TRUE(logik.BefehlAktiv(ViewBefehl::kUndo));
    EXPECT_FALSE(logik.BefehlAktiv(ViewBefehl::kRedo));
    doc.OnUndo();
    EXPECT_TRUE(logik.BefehlAktiv(ViewBefehl::kRedo));
}

TEST_F(ViewLogikTest, InformationPageFollowsTheCalculation) {
    DatenbankAnmelden();  // the advice texts come from the info table
    FakeErgebnis ergebnis;
    logik.SetErgebnisFenster(&ergebnis);
    EXPECT_TRUE(logik.InfoAuto());
    logik.OnUpdate(1);  // not calculated: no text, no page
    EXPECT_FALSE(ergebnis.infoOpen);
    EXPECT_FALSE(logik.InfoEnabled());

    doc.OnBerechnungDurchfuehren();
    ASSERT_EQ(doc.m_nBerechnet, 1);
    // A failed temperature condition gives the advice of info entry 8.
    for (auto& e : doc.GetKopf()->GetErgebnisse().m_Ergebnisse) e->m_bBedingung[CErgebnis::kBedingungTemperatur] = 0;
    const std::string text = logik.InfoText();
    ASSERT_FALSE(text.empty());
    doc.m_nOptimierung = 1;  // after an optimisation the table speaks instead
    EXPECT_TRUE(logik.InfoText().empty());
    doc.m_nOptimierung = 0;
    logik.OnUpdate(1);
    EXPECT_TRUE(ergebnis.infoOpen);
    EXPECT_EQ(ergebnis.info, text);
    EXPECT_TRUE(logik.InfoEnabled());
    logik.OnDialogClosed(294);
    EXPECT_FALSE(ergebnis.infoOpen);
    logik.OnInfo();  // 40016 shows it, and again closes it
    EXPECT_TRUE(ergebnis.infoOpen);
    logik.OnInfo();
    EXPECT_FALSE(ergebnis.infoOpen);
    // While the cross-section table is open the page stays shut.
    ergebnis.qtab = true;
    logik.ShowInfo();
    EXPECT_FALSE(ergebnis.infoOpen);
    ergebnis.qtab = false;
    // Automatic off: stored, and an update no longer opens it.
    logik.OnInfoAutomatik();
    EXPECT_EQ(CKestrelApp::GetProfileInt("Global", "Info", 1), 0);
    logik.OnUpdate(1);
    EXPECT_FALSE(ergebnis.infoOpen);
}

TEST_F(ViewLogikTest, MeasuresAreTakenOnlyWhenTheyChanged) {
    FakeErgebnis ergebnis;
    FakeMaster master;
    logik.SetErgebnisFenster(&ergebnis);
    logik.SetMaster(&master);
    auto own = std::make_unique<COpti_E>();
    own->Wert(COpti_E::kQuerschnitt) = COpti::kAnwendbar;
    own->SetDocument(&doc);
    doc.m_pOpti = std::move(own);
    auto& queue = dynamic_cast<ViewQueue&>(doc.View());
    queue.Clear();

    struct Fall {
        int antwort;       // the dialog's result
        int querschnitt;   // the measure as the dialog leaves it
        std::vector<unsigned> posted;
        int rebuilt;
    };
    const Fall faelle[] = {
        {2, 1, {}, 0},                                  // cancelled
        {1, 0, {}, 0},                                  // OK, nothing changed
        {1, 1, {ViewMsg::kCmdOptimieren}, 1},           // the optimisation chosen
    };
    for (const auto& f : faelle) {
        ergebnis.massnahmen = [&](COpti_E& copy) {
            EXPECT_EQ(copy.Wert(COpti_E::kQuerschnitt), COpti::kAnwendbar);  // a copy of the document's
            copy.Wert(COpti_E::kQuerschnitt) = f.querschnitt;
            return f.antwort;
        };
        EXPECT_EQ(logik.OnMassnahmen(), 1);
        std::vector<unsigned> posted;
        for (const auto& m : queue.Take()) posted.push_back(m.id);
        EXPECT_EQ(posted, f.posted);
        EXPECT_EQ(master.rebuilt, f.rebuilt);
        if (f.rebuilt) {
            EXPECT_EQ(doc.m_nBerechnet, 0);
        }
    }
}

TEST_F(ViewLogikTest, CommandsEnabledByTheDocument) {
    using namespace ViewBefehl;
    EXPECT_TRUE(logik.BefehlAktiv(kBerechnen));
    EXPECT_FALSE(logik.BefehlAktiv(kDrucken));  // nothing calculated yet
    EXPECT_FALSE(logik.BefehlAktiv(kOberflTemp));  // its proof needs the calculated sections
    EXPECT_TRUE(logik.BefehlAktiv(kBemerkung));
    SetCalculatedFlag(1);
    EXPECT_TRUE(logik.BefehlAktiv(kDrucken));
    EXPECT_TRUE(logik.BefehlAktiv(kOberflTemp));
    EXPECT_TRUE(logik.BefehlAktiv(kVorschau));
    EXPECT_TRUE(logik.BefehlAktiv(kVerb));  // the standard system has its connecting piece
    doc.m_AufBau.m_Zuluft.SetValue(1);  // supply air from outside: no installation room
    EXPECT_FALSE(logik.BefehlAktiv(kAufstellraum));
    doc.m_AufBau.m_Nebenluft.SetValue(1);
    EXPECT_TRUE(logik.BefehlAktiv(kNebenluft));
    doc.m_nBelegungsModus = 1;  // not in multiple occupancy
    EXPECT_FALSE(logik.BefehlAktiv(kNebenluft));
    EXPECT_FALSE(logik.BefehlAktiv(kWTauscher));  // no heat exchanger in the structure
    doc.m_AufBau.m_Waermetauscher.SetValue(1);
    EXPECT_TRUE(logik.BefehlAktiv(kWTauscher));
    EXPECT_TRUE(logik.BefehlAktiv(kAufbau));
    // A new fan once the system is calculated and the profile offers one; a fan in use always.
    EXPECT_FALSE(logik.BefehlAktiv(kSauger));
    WriteMainProfile("[Sauger]\nAktiv=1\n");
    EXPECT_FALSE(logik.BefehlAktiv(kSauger));
    doc.m_nBerechnet = 1;
    EXPECT_TRUE(logik.BefehlAktiv(kSauger));
    WriteMainProfile("[Sauger]\nAktiv=0\n");
    doc.m_nBerechnet = 0;
    doc.m_Sauger.m_nAus = 0;
    EXPECT_TRUE(logik.BefehlAktiv(kSauger));
}

// The fan page goes back to the document as its template: cancelled before
// the fan was ever entered, the system is without a fan and calculated anew.
TEST_F(ViewLogikTest, TheFanPageIsTakenBackByTheDocument) {
    FakeMaster master;
    logik.SetMaster(&master);
    int ended = 0;
    logik.OpenStandAlone(ViewBefehl::kSauger, std::make_unique<FakePage>(&ended));
    auto& queue = dynamic_cast<ViewQueue&>(doc.View());
    queue.Clear();
    doc.m_nBerechnet = 1;
    EXPECT_EQ(logik.OnCloseMessage(2, 0), 1);
    EXPECT_FALSE(logik.HasStandAlone());
    EXPECT_EQ(doc.m_nBerechnet, 0);
    std::vector<unsigned> posted;
    for (const auto& m : queue.Take()) posted.push_back(m.id);
    EXPECT_NE(std::find(posted.begin(), posted.end(), ViewBefehl::kBerechnen), posted.end());
}

TEST_F(ViewLogikTest, RightClickShowsTheValueTableOfTheElement) {
    FakeErgebnis ergebnis;
    logik.SetErgebnisFenster(&ergebnis);
    logik.OnRButtonUp(450, 250);
    logik.OnRButtonUp(-50, -50);  // off every element: nothing
    EXPECT_EQ(ergebnis.werte, std::vector<int>{1});
    // In the translation mode the text-list editor comes first, on every right click.
    CKestrelApp::WriteProfileInt("Global", "Translate", 1);
    ergebnis.werte.clear();
    logik.OnRButtonUp(450, 250);
    logik.OnRButtonUp(-50, -50);
    EXPECT_EQ(ergebnis.werte, (std::vector<int>{-1, 1, -1}));
}

}  // namespace
}  // namespace kestrel::test
