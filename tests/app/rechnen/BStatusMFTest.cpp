// The progress window's logic of a multiple-occupancy run: status texts, the
// bar's range and steps, the lines of the tried cross-sections, the wait for
// "&Weiter" and what cancel does outside and inside an optimisation.

#include "tests/app/AppTestEnv.h"

#include "app/doc/KestrelDoc.h"
#include "app/rechnen/BStatusMF.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "foundation/app/Progress.h"
#include "foundation/app/KestrelApp.h"

#include <string>
#include <vector>

namespace kestrel::test {
namespace {

// Checks how CDlgBStatusMF drives the progress window, without a real window. The fixture installs
// a recording IProgress, and each test opens a CDlgBStatusMF on a document copy, feeds it
// statuses, steps or results, then compares what reached the fake with the window's own state.
// Cancel travels the other way: a test sets the fake's flag, the next step or wait picks it up,
// and the outcome shows in the document's two stop fields.
class FensterFake : public IProgress {
public:
    void SetText(std::string_view text) override { text_ = std::string(text); }
    void SetPos(int pos) override { positions.push_back(pos); }
    bool IsCancelled() const override { return cancelled; }
    void Open(int id) override { templateId = id; }
    void SetRange(int upper) override { range = upper; }
    // The insert index goes in front of the text, so a test can check where a line was put as well
    // as what it says.
    void AddLine(std::string_view line, int index) override { lines.emplace_back(std::to_string(index) + ":" + std::string(line)); }
    void ShowCancel(bool shown) override { cancelShown = shown; }
    bool WaitsAfterEachSize() const override { return waits; }
    // Returns at once, so a test never blocks; cancelDuringWait plays the user who presses cancel
    // instead of continue.
    void WaitForContinue() override {
        ++waited;
        if (cancelDuringWait) cancelled = true;
    }

    std::string text_;
    std::vector<int> positions;
    std::vector<std::string> lines;
    bool cancelled = false, cancelShown = false, waits = false, cancelDuringWait = false;
    int templateId = 0, range = 0, waited = 0;
};

class BStatusMF : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        SetProgress(&fenster);
        // Plays the view: the optimisation's stop arrives as a sent message, and
        // m_nStopOptimierung becomes 1 only through this handler.
        doc.OwnViewQueue().SetSendHandler([this](const ViewMessage& m) -> std::intptr_t {
            if (m.id == ViewMsg::kStopOptimierung) doc.m_nStopOptimierung = 1;
            return 0;
        });
    }
    void TearDown() override {
        // The registered pointer refers to a fixture member, so it must be withdrawn before the
        // fixture is destroyed.
        SetProgress(nullptr);
        AppTest::TearDown();
    }
    // Form 0 is shown with d, form 1 with w1; the measures a form does not use are passed as 0.
    static CErgebnis_MF Ergebnis(int form, double d, double w1, double w2) {
        CErgebnis_MF r;
        r.m_nForm = form;
        r.m_dMasse = {d, w1, w2};
        return r;
    }

    FensterFake fenster;
    CKestrelDoc doc{DocRole::Kopie};
};

TEST_F(BStatusMF, StatustexteNachFallUndQuerschnitt) {
    CDlgBStatusMF w(doc);
    w.Create(CDlgBStatusMF::kVorlageEinfach);
    EXPECT_EQ(fenster.templateId, 355);
    EXPECT_EQ(fenster.range, 500);
    // The last two arguments appear as "2.3"; with -1, -1 the same kind of line reads "alle Wrz."
    // or names none. The cross-section is added only when the second argument is 1.
    w.SetStatus(10071, 0, 0, 0.2, 0.0, 0.0, 2, 3);
    EXPECT_EQ(fenster.text_, "Druckbedingung : Wrz.: 2.3 Volllast");
    w.SetStatus(10034, 1, 0, 0.2, 0.0, 0.0, -1, -1);
    EXPECT_EQ(fenster.text_, "Temperaturbedingung\n(rund : 0.200 m)");
    w.SetStatus(10067, 1, 2, 0.0, 0.16, 0.2, -1, -1);
    EXPECT_EQ(fenster.text_, "Druckbedingung : alle Wrz. Volllast\n(rechteckig : 0.160 x 0.200 m)");
    w.StepIt();
    w.StepIt();
    w.StepBack(1);
    EXPECT_EQ(w.GetPosition(), 1);
    w.SetStatus(10067, 0, 0, 0.0, 0.0, 0.0, -1, -1);
    EXPECT_EQ(w.GetPosition(), 0) << "each status starts the bar anew";
}

TEST_F(BStatusMF, GrosseMaxIterationWirdBegrenzt) {
    CKestrelApp::WriteProfileInt("Global", "MaxIteration", 70000);
    CDlgBStatusMF w(doc);
    w.Create(CDlgBStatusMF::kVorlageOptimierung);
    // 70000 - 65536 = 4464 is what a 16-bit range would keep; the limit is applied before the
    // window gets the value.
    EXPECT_EQ(w.GetRange(), 65535) << "the 16-bit bar does not wrap to 4464";
    EXPECT_EQ(fenster.range, 65535);
}

TEST_F(BStatusMF, AbbruchAusserhalbDesOptimierens) {
    CDlgBStatusMF w(doc);
    w.Create(CDlgBStatusMF::kVorlageEinfach);
    // The second argument 0 marks a run outside an optimisation, so cancel sets m_nStop directly
    // and the button stays.
    w.SetStatus(10067, 0, 0, 0.0, 0.0, 0.0, -1, -1);
    fenster.cancelled = true;
    w.StepIt();
    EXPECT_EQ(doc.m_nStop, 2);
    EXPECT_EQ(doc.m_nStopOptimierung, 0);
    EXPECT_TRUE(fenster.cancelShown);
    EXPECT_FALSE(w.IsAbbruchAngefordert());
}

TEST_F(BStatusMF, AbbruchImOptimierenWartetAufDasEnde) {
    CDlgBStatusMF w(doc);
    w.Create(CDlgBStatusMF::kVorlageOptimierung);
    w.SetStatus(10067, 1, 0, 0.2, 0.0, 0.0, -1, -1);
    fenster.cancelled = true;
    w.StepIt();
    EXPECT_EQ(doc.m_nStop, 0);
    EXPECT_EQ(doc.m_nStopOptimierung, 1) << "through the view's message 0x418";
    EXPECT_FALSE(fenster.cancelShown);
    // Once cancel is pending, a new status no longer shows its own text.
    w.SetStatus(10069, 1, 0, 0.2, 0.0, 0.0, -1, -1);
    EXPECT_EQ(fenster.text_, "Warte auf Abbruch...");
}

TEST_F(BStatusMF, QuerschnitteSortiertUndWartenAufWeiter) {
    CDlgBStatusMF w(doc);
    w.Create(CDlgBStatusMF::kVorlageOptimierung);
    w.SetStatus(10067, 1, 0, 0.2, 0.0, 0.0, -1, -1);
    fenster.waits = true;
    w.AddQuerschnitt(Ergebnis(0, 0.25, 0.0, 0.0));
    // Added second but smaller, so it is inserted at index 0, ahead of 0.250.
    w.AddQuerschnitt(Ergebnis(0, 0.2, 0.0, 0.0));
    EXPECT_EQ(fenster.waited, 2);
    // A fresh result holds every check (no cells without a solution).
    EXPECT_EQ(w.GetZeilen(), (std::vector<std::string>{"rund : 0.200 m    P +     T +     w +     S + ",
                                                      "rund : 0.250 m    P +     T +     w +     S + "}));
    EXPECT_EQ(fenster.lines.back(), "0:rund : 0.200 m    P +     T +     w +     S + ");
    // Cancel while waiting ends the wait and stops the optimisation.
    fenster.cancelDuringWait = true;
    w.AddQuerschnitt(Ergebnis(1, 0.0, 0.18, 0.0));
    EXPECT_EQ(doc.m_nStopOptimierung, 1);
    EXPECT_FALSE(w.IsWartend());
    // The square's area of 0.0324 m² exceeds the 0.0314 m² of the round 0.200, yet it stands
    // first: the lines are not ordered by area.
    EXPECT_EQ(w.GetZeilen().front(), "quadratisch : 0.180 m    P +     T +     w +     S + ");
}

}  // namespace
}  // namespace kestrel::test
