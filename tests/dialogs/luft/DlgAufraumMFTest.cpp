// The rooms of multiple occupancy: one row per room, sorted by number; each
// row edits and commands its own room entry; the kind brings its exponent
// and, unless the user entered the pressure, its pressure.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include "components/heat/aufraum/AufRaum.h"
#include "dialogs/luft/DlgAufraumMF.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/PageFactory.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>

namespace kestrel::test {
namespace {

using ui::CDlgAufraumMF_V2;

class DlgAufraumMFTest : public AnlageTest {
protected:
    // Entries of the given room groups (0: none), occupancies 1, 2, 3 ...
    void Raeume(std::initializer_list<int> gruppen) {
        ResizeAufRaumMF(raeume, static_cast<int>(gruppen.size()), false);
        int i = 0;
        for (int gruppe : gruppen) {
            CAufRaum_MF& r = *raeume[static_cast<std::size_t>(i)];
            r.m_nRaumNr = gruppe;
            r.m_nBelegung = ++i;
            r.m_Art.SetValue(0);
            r.m_Pl.SetValue(3.0);
            r.m_Pl.SetState(kStatePreset);
        }
    }
    std::unique_ptr<CDlgAufraumMF_V2> Page() {
        PageRequest r("CDlgAufraumMF_V2", 1546, raeume.front().get(), AufRaumMFSeite{.kopien = &raeume});
        r.title = "AufRaum";
        std::unique_ptr<ui::CKtrDialog> page = CDlgAufraumMF_V2::Make(r, nullptr);
        page->resize(480, 360);
        return std::unique_ptr<CDlgAufraumMF_V2>(static_cast<CDlgAufraumMF_V2*>(page.release()));
    }
    static void Art(ui::CDlgAufraumLine& zeile, int art) {
        zeile.ArtCombo()->setCurrentIndex(art);
        emit zeile.ArtCombo()->activated(art);
    }
    AufRaumMFListe raeume;
};

// Rooms grouped 1, 1, 2: rows "1" and "2"; row 1 is the first entry (the
// shared room), row 2 the third; F3 on row 2 proposes the third entry's pressure.
TEST_F(DlgAufraumMFTest, GroupedRoomsShareARowAndEachRowCommandsItsOwnEntry) {
    Raeume({1, 1, 2});
    raeume[2]->m_Art.SetValue(1);
    raeume[2]->m_Pl.SetValue(9.0);
    raeume[2]->m_Pl.SetState(kStateUser);
    auto page = Page();
    ShowActive(*page);
    ASSERT_EQ(page->Liste()->RowCount(), 2);
    EXPECT_EQ(page->Zeile(0)->Nummer(), "1");
    EXPECT_EQ(page->Zeile(1)->Nummer(), "2");
    EXPECT_EQ(page->Zeile(0)->Raum(), raeume[0].get());
    EXPECT_EQ(page->Zeile(1)->Raum(), raeume[2].get());
    EXPECT_EQ(page->Aktuell(), raeume[0].get());

    ui::CParsedEdit* druck = page->Zeile(1)->DruckEdit();
    QTest::mouseClick(druck, Qt::LeftButton);
    druck->setFocus();
    EXPECT_EQ(page->Aktuell(), raeume[2].get());
    QTest::keyClick(druck, Qt::Key_F3);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(raeume[2]->m_Pl.GetValue(), 4.0);  // the proposal of connected rooms
    EXPECT_EQ(raeume[2]->m_Pl.GetState(), kStatePreset);
    EXPECT_DOUBLE_EQ(raeume[1]->m_Pl.GetValue(), 3.0);
    EXPECT_EQ(druck->text().toStdString(), "4*");
}

// Rows sort by their number: room 10 after room 9, room 2 before both.
TEST_F(DlgAufraumMFTest, RowsSortByNumber) {
    Raeume({10, 9, 0});  // the third has no group: its occupancy 3
    auto page = Page();
    ShowActive(*page);
    ASSERT_EQ(page->Liste()->RowCount(), 3);
    EXPECT_EQ(page->Zeile(0)->Nummer(), "3");
    EXPECT_EQ(page->Zeile(1)->Nummer(), "9");
    EXPECT_EQ(page->Zeile(2)->Nummer(), "10");
    EXPECT_EQ(page->Zeile(2)->GetRowText(), "010");
}

// "Heizraum" to "Lüftungsverbund": a proposed 3.0 Pa becomes 4.0 Pa, an
// entered pressure stays; the exponent follows the kind either way.
TEST_F(DlgAufraumMFTest, KindBringsExponentAndProposedPressure) {
    for (short state : {kStatePreset, kStateUser}) {
        Raeume({0});
        raeume[0]->m_Pl.SetState(state);
        raeume[0]->m_dExponent.SetValue(2.0);
        auto page = Page();
        ShowActive(*page);
        Art(*page->Zeile(0), 1);
        EXPECT_EQ(raeume[0]->m_Art.GetValue(), 1);
        EXPECT_DOUBLE_EQ(raeume[0]->m_dExponent.GetValue(), 1.5);
        EXPECT_DOUBLE_EQ(raeume[0]->m_Pl.GetValue(), state == kStateUser ? 3.0 : 4.0) << state;
        Art(*page->Zeile(0), 0);
        EXPECT_DOUBLE_EQ(raeume[0]->m_dExponent.GetValue(), 2.0);
        EXPECT_DOUBLE_EQ(raeume[0]->m_Pl.GetValue(), 3.0);
    }
}

// Without a language code the row's combo keeps its own two items.
TEST_F(DlgAufraumMFTest, ComboKeepsTheTemplatesItemsWithoutLanguage) {
    CKestrelApp::WriteProfileString("Global", "SprachKZ", "");
    Raeume({0});
    auto page = Page();
    ShowActive(*page);
    QComboBox* combo = page->Zeile(0)->ArtCombo();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0).toStdString(), "Heizraum");
    EXPECT_EQ(combo->itemText(1).toStdString(), "Lüftungsverbund");
}

}  // namespace
}  // namespace kestrel::test
