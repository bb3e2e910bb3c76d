// The heat-generator page's choice from the heat-generator database, on small
// tables written here: manufacturers by the fuels of their BRST text, types
// by nominal output or fire opening, a manufacturer and a type chosen, F6
// between the lists and typed input, and the page without the table.
#include "tests/dialogs/waerme/WaermeTabellen.h"

#include "foundation/app/KestrelApp.h"
#include "foundation/tables/BrennstoffDaten.h"
#include "foundation/tables/ProductTables.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/dbase/DbTable.h"
#include "platform/text/Format.h"

#include <QAbstractItemView>

#include <filesystem>
#include <map>

namespace kestrel::test {
namespace {

// A manufacturer whose BRST text is "01;05;" is listed for the fuels 1 and 5,
// not for 15; makers of fans never; the list is sorted.
TEST_F(WaermeDatenbankTest, ManufacturersByTheFuelsOfTheirBrstText) {
    struct Fall {
        int brst;
        std::vector<std::string> hersteller;
    };
    auto page = Seite();
    ShowActive(*page);
    for (const Fall& f : {Fall{1, {"Abc Therm", "Brennwert AG"}}, Fall{5, {"Brennwert AG"}}, Fall{15, {"Kohle KG"}},
                          Fall{6, {}}}) {
        SCOPED_TRACE(f.brst);
        const int index = CBrstTable::FindBrennstoffIndex(f.brst);
        ASSERT_GE(index, 0);
        Waehle(page.get(), 123, index);
        EXPECT_EQ(copy->GetBrennstoffNummer(), f.brst);
        EXPECT_EQ(Eintraege(page->HerstellerCombo()), f.hersteller);
    }
}

// The types of the chosen manufacturer and fuel: those with a nominal output,
// for an open fireplace those with a fire opening.
TEST_F(WaermeDatenbankTest, TypesByOutputOrFireOpening) {
    copy->m_Hersteller.SetValue("Brennwert AG");
    copy->m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(1));
    {
        auto page = Seite();
        ShowActive(*page);
        EXPECT_EQ(page->HerstellerCombo()->currentText(), "Brennwert AG");
        EXPECT_EQ(Eintraege(page->TypCombo()), (std::vector<std::string>{"Alpha 12", "Kessel 24", "Turbo 30"}));
    }
    Art(ArtWrz::kOffenerKamin);
    Kopie(true);
    CKestrelApp::WriteProfileString("WRZ", "Default", "Kamin GmbH");
    auto page = Seite();
    ShowActive(*page);
    ASSERT_EQ(copy->GetBrennstoffNummer(), kaminBrst);
    EXPECT_EQ(page->HerstellerCombo()->currentText(), "Kamin GmbH");
    EXPECT_EQ(Eintraege(page->TypCombo()), std::vector<std::string>{"Kamin 80"});
}

// A manufacturer chosen makes the heat generator new and fills the types;
// leaving the type list empty opens it again.
TEST_F(WaermeDatenbankTest, ManufacturerChosenThenTheEmptyTypeListOpens) {
    copy->m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(1));
    auto page = Seite();
    ShowActive(*page);
    ASSERT_EQ(copy->GetStatus(), kStatusValid);
    const int at = page->HerstellerCombo()->findText("Brennwert AG");
    ASSERT_GE(at, 0);
    Waehle(page.get(), 107, at);
    EXPECT_EQ(copy->m_Hersteller.GetValue(), "Brennwert AG");
    EXPECT_EQ(copy->GetStatus(), kStatusNotValidated);
    ui::CComboWrzTyp* typ = page->TypCombo();
    EXPECT_EQ(typ->count(), 3);
    EXPECT_EQ(typ->currentIndex(), -1);
    typ->setFocus();
    Edit(page.get(), 109)->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(typ->view()->isVisible(), 1000);
    SaveScreenshot(*page, "WaermeDatenbankTest_TypListe");
    typ->hidePopup();
    // Beside the open list each type shows its output.
    EXPECT_EQ(typ->OutputText(typ->findText("Kessel 24")), "8.0 - 24.0 kW");
}

// A type chosen: its record is read, the set value cleared, the values shown
// and the status checked; in multiple occupancy an overpressure appliance
// asks whether its overpressure counts as 0 Pa.
TEST_F(WaermeDatenbankTest, TypeChosenLoadsItsRecord) {
    copy->m_Hersteller.SetValue("Brennwert AG");
    copy->m_Brennstoff.SetValue(CBrstTable::FindBrennstoffIndex(1));
    copy->m_EinstellwertAktiv.SetValue(1);
    copy->m_dQnE.SetValue(15.0);
    auto page = Seite();
    ShowActive(*page);
    ui::CComboWrzTyp* typ = page->TypCombo();
    Waehle(page.get(), 108, typ->findText("Kessel 24"));
    EXPECT_EQ(copy->m_Typ.GetValue(), "Kessel 24");
    EXPECT_EQ(copy->m_dQnVL.GetValue(), 24.0);
    EXPECT_EQ(copy->m_dQnTL.GetValue(), 8.0);
    EXPECT_EQ(copy->m_dTwVL.GetValue(), 120.0);
    EXPECT_EQ(copy->m_EinstellwertAktiv.GetValue(), 0);
    EXPECT_EQ(copy->m_dQnE.GetValue(), 0.0);
    EXPECT_EQ(Edit(page.get(), 1035)->text(), "24");
    EXPECT_EQ(Edit(page.get(), 112)->text(), "120");
    EXPECT_EQ(page->m_nChosenTypeData, page->m_nCurrentRecord);
    EXPECT_GT(page->m_nCurrentRecord, 0);
    EXPECT_EQ(copy->GetStatus(), kStatusValid) << page->m_strError;
    EXPECT_TRUE(prompter.Requests().empty());

    doc.m_nBelegungsModus = 1;
    prompter.Answer(MsgAnswer::Yes);
    Waehle(page.get(), 108, typ->findText("Turbo 30"));
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10579u);
    for (const CWDouble* d : {&copy->m_dPwVL, &copy->m_dPwoVL, &copy->m_dPwTL, &copy->m_dPwoTL})
        EXPECT_EQ(d->GetValue(), 0.0);
    doc.m_nBelegungsModus = 0;
}

// F6 on the manufacturer swaps both lists for typed input and back; a typed
// manufacturer is kept. Without the table F6 does nothing and the lists stay empty.
TEST_F(WaermeDatenbankTest, F6BetweenListAndTypedInput) {
    {
        auto page = Seite();
        ShowActive(*page);
        ui::CMyComboBox* hersteller = page->HerstellerCombo();
        Taste(page.get(), 107, Qt::Key_F6);
        EXPECT_EQ(copy->m_nInDatenbank, 0);
        ASSERT_NE(hersteller->Partner(), nullptr);
        EXPECT_TRUE(hersteller->Partner()->isVisible());
        EXPECT_FALSE(page->TypCombo()->isVisible());
        EXPECT_TRUE(page->TypCombo()->Partner()->isVisible());
        hersteller->Partner()->setFocus();
        QTest::keyClicks(hersteller->Partner(), "Neuer Hersteller");
        page->ApplyPage();
        EXPECT_EQ(copy->m_Hersteller.GetValue(), "Neuer Hersteller");
        Taste(page.get(), page->TypCombo()->Partner()->objectName().toInt(), Qt::Key_F6);
        EXPECT_EQ(copy->m_nInDatenbank, 1);
        EXPECT_TRUE(hersteller->isVisible());
        EXPECT_TRUE(page->TypCombo()->isVisible());
        page->ApplyPage();
        EXPECT_EQ(copy->m_Hersteller.GetValue(), "Neuer Hersteller");
    }
    SetDatenbank(nullptr);
    tabellen->WaermeDB()->Close();
    SetDatenbank(tabellen.get());
    copy->m_Hersteller.SetValue("Brennwert AG");
    auto page = Seite();
    ShowActive(*page);
    EXPECT_EQ(page->TypCombo()->count(), 0);
    Taste(page.get(), 107, Qt::Key_F6);
    EXPECT_EQ(copy->m_nInDatenbank, 1);
    EXPECT_TRUE(page->HerstellerCombo()->isVisible());
    EXPECT_TRUE(prompter.Requests().empty());
    page->ApplyPage();
    EXPECT_EQ(copy->m_Hersteller.GetValue(), "Brennwert AG");
}


// Records the page deleted leave the table when it closes; a page that
// deleted none leaves a deleted record where it is.
TEST_F(WaermeDatenbankTest, DeletedRecordsLeaveTheTableWhenThePageCloses) {
    dbase::DbTable* t = tabellen->WaermeDB()->Table();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->recordCount(), 7u);
    const auto loesche = [t](std::uint32_t satz) {
        ASSERT_EQ(t->go(satz), dbase::DbStatus::Ok);
        ASSERT_EQ(t->deleteRecord(), 0);
        ASSERT_EQ(t->flush(), 0);
    };
    loesche(2);
    Seite().reset();
    EXPECT_EQ(t->recordCount(), 7u);
    {
        auto page = Seite();
        page->m_bPackOnClose = true;
    }
    ASSERT_EQ(t, tabellen->WaermeDB()->Table());
    EXPECT_EQ(t->recordCount(), 6u);
    ASSERT_EQ(t->go(2), dbase::DbStatus::Ok);
    EXPECT_FALSE(t->deleted());
    EXPECT_EQ(tabellen->WaermeDB()->TYP.Text().substr(0, 8), "Gas L 18");
}

}  // namespace
}  // namespace kestrel::test
