// The structure's set-up pages on the standard system when the occupancy
// page switches the document's occupancy mode at once ("Anzahl Belegungen"
// 1 -> 2): taking the pages back rebuilds the system for multiple occupancy,
// dropping them unstored leaves the single-occupancy system as it was; either
// way the next calculation runs.

#include "tests/app/AnlageFixture.h"

#include "app/doc/DocumentRegistry.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"

namespace kestrel::test {
namespace {

class AufbauSeiten : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        doc = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*doc);
        aktiv = std::make_unique<ScopedActiveDocument>(*doc);
        doc->m_AufBau.CreatePages(pages);
        ASSERT_EQ(pages.size(), 6u);
        copy = dynamic_cast<CAufBauE*>(pages[0]->Request().owner);
        ASSERT_NE(copy, nullptr);
    }
    void TearDown() override {
        pages.clear();
        aktiv.reset();
        doc.reset();
        AnlageTest::TearDown();
    }
    // What the occupancy page does on "Anzahl Belegungen" 1 -> 2: a second
    // floor with one heat generator in the copy, the document switched at once.
    void ZweiteBelegung() {
        copy->m_AnzBelegung.SetValue(2);
        copy->m_BelegAnzWrz[1].SetValue(1);
        CKestrelApp::QueryActiveDocument(85, 2, reinterpret_cast<std::intptr_t>(copy->m_BelegAnzWrz.data()));
        ASSERT_EQ(doc->m_nBelegungsModus, 1);
    }
    void Rechne() {
        doc->m_nBerechnet = 0;
        SetCalculatedFlag(0);
        EXPECT_NO_THROW(doc->OnBerechnungDurchfuehren());
    }

    RecordingPageFactory factory;
    ScopedPageFactory guard{factory};
    std::unique_ptr<CKestrelDoc> doc;
    std::unique_ptr<ScopedActiveDocument> aktiv;
    PageList pages;
    CAufBauE* copy = nullptr;
};

TEST_F(AufbauSeiten, SwitchOfThePagesRebuildsForMultipleOccupancy) {
    ZweiteBelegung();
    doc->m_AufBau.UpdateTreeStatus(pages);
    pages.clear();
    EXPECT_EQ(doc->m_nBelegungsModus, 1);
    EXPECT_EQ(doc->m_AufBau.m_bUnveraendert, 0);
    EXPECT_EQ(doc->m_AufBau.m_AnzBelegung.GetValue(), 2);
    ASSERT_EQ(doc->GetWaermeAnzahl(), 2);
    // One heat generator on each floor (the upper floor stands first).
    EXPECT_EQ(doc->GetWaermeAt(0)->m_nNummer + doc->GetWaermeAt(1)->m_nNummer, 3);
    EXPECT_EQ(doc->GetWaermeAt(0)->m_nSubNummer, 1);
    EXPECT_EQ(doc->GetWaermeAt(1)->m_nSubNummer, 1);
    EXPECT_EQ(doc->m_arrAufRaumMF.size(), 2u);
    // The new floor's heat generator is not entered yet: the calculation says so.
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 0);
    // Entered like the first one, the system of two floors calculates.
    for (int i = 0; i < doc->GetWaermeAnzahl(); ++i) {
        CWaerme& w = *doc->GetWaermeAt(i);
        SetzeWaermeWerte(w, StandardAnlageWerte{});
        w.SetStatus(kStatusValid);
    }
    // The rebuilt pieces and sections get the standard system's walls as
    // entered: a wall computed from layers that have none is incomplete.
    const StandardAnlageWerte w{};
    for (int i = 0; i < doc->GetVerbAnzahl(); ++i) {
        CVerb& verb = *doc->GetVerbAt(i);
        Rund(verb, w.durchmesser, 0.001, w.verbLaenge, w.verbHoehe, w.wdwVerb, w.rauigkeit);
        verb.SetStatus(kStatusValid);
    }
    for (int i = 0; i < doc->GetSchornAnzahl(); ++i) {
        CSchorn& schorn = *doc->GetSchornAt(i);
        Rund(schorn, w.durchmesser, 0.005, w.hoehe / 2.0, w.hoehe / 2.0, w.wdwSchorn, w.rauigkeit);
        schorn.SetStatus(kStatusValid);
    }
    for (const auto& raum : doc->m_arrAufRaumMF) raum->SetStatus(kStatusValid);
    if (CSKopf* kopf = doc->GetKopf()) kopf->SetStatus(kStatusValid);
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 1);
}

TEST_F(AufbauSeiten, PagesDroppedUnstoredPutModeAndCountsBack) {
    const int verb = doc->GetVerbAnzahl(), schorn = doc->GetSchornAnzahl();
    ZweiteBelegung();
    EXPECT_EQ(doc->m_AufBau.m_AnzBelegung.GetValue(), 2);
    pages.clear();  // Abbruch
    EXPECT_EQ(doc->m_nBelegungsModus, 0);
    EXPECT_EQ(doc->m_AufBau.m_AnzBelegung.GetValue(), 1);
    EXPECT_EQ(doc->m_AufBau.BelegAnzWrz(0), 1);
    EXPECT_EQ(doc->m_AufBau.BelegAnzWrz(1), 0);
    EXPECT_EQ(doc->GetWaermeAnzahl(), 1);
    EXPECT_EQ(doc->GetVerbAnzahl(), verb);
    EXPECT_EQ(doc->GetSchornAnzahl(), schorn);
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 1);

    // Pages taken back after switching there and back again rebuild nothing new.
    PageList again;
    doc->m_AufBau.CreatePages(again);
    copy = dynamic_cast<CAufBauE*>(again[0]->Request().owner);
    ZweiteBelegung();
    copy->m_AnzBelegung.SetValue(1);
    copy->m_BelegAnzWrz[1].SetValue(0);
    CKestrelApp::QueryActiveDocument(84);
    doc->m_AufBau.UpdateTreeStatus(again);
    again.clear();
    EXPECT_EQ(doc->m_nBelegungsModus, 0);
    EXPECT_EQ(doc->GetWaermeAnzahl(), 1);
    EXPECT_EQ(doc->m_AufBau.BelegAnzWrz(1), 0);
    Rechne();
    EXPECT_EQ(doc->m_nBerechnet, 1);
}

}  // namespace
}  // namespace kestrel::test
