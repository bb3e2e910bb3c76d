// The result pane beside the sketch: the template's frame holds exactly the
// head's current fragment, repaints are stable, a changed verdict replaces
// the old page, and a mouse move over the focused pane hands the turn to the
// sketch. The pictures are for review.

#include "output/pane/FunkView.h"

#include "platform/profile/ProgramFolder.h"

#include "app/doc/DocumentRegistry.h"
#include "foundation/app/ProcessValues.h"
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"
#include "ui/sketch/Skizze.h"
#include "ui/sketch/SkizzenAnsicht.h"

#include <QMouseEvent>
#include <QSplitter>

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

const std::filesystem::path kVorlagePfad = std::filesystem::path(KESTREL_SOURCE_DIR) / "data" / CFunkView::kVorlage;

std::size_t Anzahl(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++n;
    return n;
}

// A pane of the splitter, which owns it.
template <class T, class... Args>
T* Pane(QSplitter& splitter, Args&&... args) {
    auto widget = std::make_unique<T>(std::forward<Args>(args)...);
    T* pane = widget.get();
    splitter.addWidget(widget.release());
    return pane;
}

class FunkViewTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        SetDecimalSeparator(",");
        BaueStandardAnlage(doc);
        CDocumentRegistry::Instance().SetActiveDocument(&doc);
    }
    void TearDown() override {
        CDocumentRegistry::Instance().SetActiveDocument(nullptr);
        AnlageTest::TearDown();
    }
    std::string Fragment() {
        std::string html;
        doc.GetKopf()->GetErgebnisHtml(html);
        return html;
    }
    CKestrelDoc doc;
};

TEST_F(FunkViewTest, StandardSystemBesideTheSketch) {
    CSkizze skizze;
    skizze.Anmelden(doc);
    doc.BuildAnlage();
    QSplitter fenster;
    CFunkView* pane = Pane<CFunkView>(fenster, doc);
    CSkizzenAnsicht* ansicht = Pane<CSkizzenAnsicht>(fenster, skizze, true);
    pane->SetNachbar(ansicht);
    fenster.resize(1000, 640);
    fenster.setSizes({250, 750});  // the result pane takes a quarter
    pane->OnInitialUpdate(kVorlagePfad);
    ShowActive(fenster);
    // Before the calculation: the summary with two empty green cells.
    EXPECT_EQ(Anzahl(pane->GetFragment(), "class=\"erfuellt\"></td>"), 2u);
    SaveScreenshot(fenster, "result_pane_before");

    doc.OnBerechnungDurchfuehren();
    ASSERT_NE(CalculatedFlag(), 0);
    pane->OnUpdate();
    QTest::qWait(20);  // the repaint puts the fragment in
    const std::string fragment = Fragment();
    EXPECT_EQ(pane->GetFragment(), fragment);
    EXPECT_NE(fragment.find(">Volllast<"), std::string::npos);
    EXPECT_NE(fragment.find(">Teillast<"), std::string::npos);
    const std::string& seite = pane->GetSeite();
    const std::size_t rahmen = seite.find(CFunkView::kRahmen);
    ASSERT_NE(rahmen, std::string::npos);
    EXPECT_EQ(seite.substr(rahmen + std::string(CFunkView::kRahmen).size(), fragment.size() + 6), fragment + "</div>");
    EXPECT_NE(seite.find("<title>TITEL HIER</title>"), std::string::npos);
    SaveScreenshot(fenster, "result_pane");

    // Two paints give the same page.
    const std::string vorher = seite;
    pane->OnPaint();
    pane->OnPaint();
    EXPECT_EQ(pane->GetSeite(), vorher);
}

TEST_F(FunkViewTest, AFulfilledProofLeavesNothingRed) {
    doc.BuildAnlage();
    doc.OnBerechnungDurchfuehren();
    CErgebnisListe& ergebnisse = doc.GetKopf()->GetErgebnisse();
    ASSERT_GT(ergebnisse.GetSize(), 0);
    for (int i = 0; i < ergebnisse.GetSize(); ++i)
        if (CErgebnis* r = ergebnisse.GetAt(i)) r->ResetFlags();
    CErgebnis& r = *ergebnisse.GetAt(0);
    r.m_bBedingung[CErgebnis::kBedingungDruck] = 0;

    CFunkView pane(doc);
    pane.resize(300, 500);
    pane.OnInitialUpdate(kVorlagePfad);
    EXPECT_EQ(Anzahl(pane.GetSeite(), "class=\"nichterfuellt\""), 1u);
    const std::size_t rot = Anzahl(pane.GetSeite(), "class=\"NOK\"");
    EXPECT_GE(rot, 1u);
    ShowActive(pane);
    SaveScreenshot(pane, "result_pane_failed");

    r.m_bBedingung[CErgebnis::kBedingungDruck] = 1;
    pane.OnUpdate();
    pane.OnPaint();
    EXPECT_EQ(Anzahl(pane.GetSeite(), "class=\"nichterfuellt\""), 0u);
    EXPECT_EQ(Anzahl(pane.GetSeite(), "class=\"NOK\""), rot - 1);
    EXPECT_EQ(Anzahl(pane.GetSeite(), "Funktionsnachweis"), 1u);  // nothing of the old fragment stays
    SaveScreenshot(pane, "result_pane_fulfilled");

    // No template: an empty page, nothing reported.
    CFunkView leer(doc);
    leer.OnInitialUpdate(std::filesystem::path(KESTREL_SOURCE_DIR) / "missing.htm");
    EXPECT_EQ(leer.GetSeite(), "");
    ShowActive(leer);
    SaveScreenshot(leer, "result_pane_no_template");
}

TEST_F(FunkViewTest, MouseMoveHandsTheTurnToTheSketch) {
    CSkizze skizze;
    skizze.Anmelden(doc);
    QSplitter fenster;
    CFunkView* pane = Pane<CFunkView>(fenster, doc);
    CSkizzenAnsicht* ansicht = Pane<CSkizzenAnsicht>(fenster, skizze, true);
    pane->SetNachbar(ansicht);
    fenster.resize(800, 500);
    pane->OnInitialUpdate(kVorlagePfad);
    ShowActive(fenster);
    SaveScreenshot(fenster, "result_pane_mouse");
    const auto bewege = [&] {
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 20), QPointF(20, 20), QPointF(20, 20), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &move);
        QCoreApplication::processEvents();
    };
    // Over the pane that has not the turn nothing happens.
    ansicht->setFocus();
    bewege();
    EXPECT_TRUE(ansicht->hasFocus());
    pane->setFocus();
    ASSERT_TRUE(pane->hasFocus());
    bewege();
    EXPECT_TRUE(ansicht->hasFocus());
    EXPECT_FALSE(pane->hasFocus());
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// Without a path the pane takes the template from the program folder (as the
// program does), found in any letter case.
TEST_F(FunkViewTest, TheTemplateComesFromTheProgramFolder) {
    // Only a lower-case copy is there: the look-up must not depend on the case.
    const std::filesystem::path folder = profile::ProgramFolder();
    std::filesystem::remove(folder / "ERGEBNIS536.HTM");
    std::filesystem::copy_file(kVorlagePfad, folder / "ergebnis536.htm", std::filesystem::copy_options::overwrite_existing);
    profile::ForgetCachedFiles();
    CFunkView pane(doc);
    pane.OnInitialUpdate();
    EXPECT_NE(pane.GetSeite().find(CFunkView::kRahmen), std::string::npos);
    EXPECT_EQ(pane.GetFragment(), Fragment());
}

}  // namespace
}  // namespace kestrel::test
