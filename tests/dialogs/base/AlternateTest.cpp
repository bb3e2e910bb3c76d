// The page with the component button row: no row outside the alternate
// mode, the button sizes, the sub-buttons by count and the requests.
#include "tests/ui/GuiTestSupport.h"

#include "dialogs/base/DLGKtrAlternate.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace kestrel::test {
namespace {

using ui::CDLGKtrAlternate;

// Builds small pages with one edit and checks the row of component buttons that the page adds to
// itself. The mode is set before a page is built, and the section counts and text height go in
// before it is shown, because the buttons, their visibility and the shifted controls are all
// checked after that. Presses are fed straight into the handler, and the request is read from the
// page's result code and selection pair.
class AlternateTest : public ::testing::Test {
protected:
    // The mode is static and outlives any page, so it goes back to 0 after each test; otherwise
    // the next test would start with the row switched on.
    void TearDown() override { CDLGKtrAlternate::SetAlternateMode(0); }
    static std::unique_ptr<CDLGKtrAlternate> Page() {
        auto page = std::make_unique<CDLGKtrAlternate>(900, nullptr, nullptr, 0);
        auto* layout = new QVBoxLayout(page.get());
        auto* edit = new QLineEdit(page.get());
        ui::SetControlId(edit, 1001);
        layout->addWidget(edit);
        page->resize(760, 300);
        return page;
    }
};

TEST_F(AlternateTest, OffModeKeepsThePage) {
    CDLGKtrAlternate::SetAlternateMode(0);
    auto page = Page();
    const QMargins before = page->layout()->contentsMargins();
    ShowActive(*page);
    EXPECT_EQ(page->m_MainButtons.Size(), 0);
    EXPECT_EQ(page->m_SubButtons.Size(), 0);
    EXPECT_EQ(page->layout()->contentsMargins(), before);
}

TEST_F(AlternateTest, ButtonWidthAndPictures) {
    // A second argument of 16 still gives the narrow buttons with the "M_" pictures, 17 the wide
    // ones without a prefix. The last case passes 20 and still gets 84, so a first argument of 799
    // is enough by itself to force the narrow row.
    EXPECT_EQ(ui::KnopfleisteFuer(1024, 16).width, 84);
    EXPECT_EQ(ui::KnopfleisteFuer(1024, 16).prefix, "M_");
    EXPECT_EQ(ui::KnopfleisteFuer(1024, 17).width, 104);
    EXPECT_TRUE(ui::KnopfleisteFuer(1024, 17).prefix.isEmpty());
    EXPECT_EQ(ui::KnopfleisteFuer(799, 20).width, 84);
}

TEST_F(AlternateTest, RowWithCountsAndTheDisabledHead) {
    CDLGKtrAlternate::SetAlternateMode(1);
    struct Fall {
        int verb, schorn;
        std::array<bool, 6> shown;
    };
    // Sub-buttons 0 to 2 follow the first count, 3 to 5 the second. A count of 0 shows none, 1
    // shows two, 2 and 3 show the full three: with {1, 2} only button 2 stays hidden, with {3, 1}
    // only button 5.
    for (const Fall& f : {Fall{0, 0, {false, false, false, false, false, false}},
                          Fall{1, 2, {true, true, false, true, true, true}},
                          Fall{3, 1, {true, true, true, true, true, false}}}) {
        auto page = Page();
        page->m_nVerbAnzahl = f.verb;
        page->m_nSchornAnzahl = f.schorn;
        page->m_nTextHeight = 20;
        ShowActive(*page);
        ASSERT_EQ(page->m_MainButtons.Size(), 7);
        ASSERT_EQ(page->m_SubButtons.Size(), 6);
        EXPECT_EQ(page->m_MainButtons.Button(0)->width(), 104);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(page->m_SubButtons.Button(i)->isVisibleTo(page.get()), f.shown[i]) << i;
        // The head is off by default and shows its disabled picture.
        EXPECT_FALSE(page->m_MainButtons.Button(5)->isEnabled());
        EXPECT_EQ(ui::ButtonPictureName(page->m_MainButtons.Button(5)->text(), false, false, false), "KOPF_B_X");
        EXPECT_TRUE(page->m_MainButtons.Button(6)->isEnabled());
        // The controls moved below the row.
        EXPECT_GE(ui::FindControl(page.get(), 1001)->y(), 48);
    }
}

TEST_F(AlternateTest, PressesCloseWithTheirRequests) {
    CDLGKtrAlternate::SetAlternateMode(1);
    auto page = Page();
    page->m_nVerbAnzahl = 3;
    ShowActive(*page);
    // Both rows count from 0, so the index alone is ambiguous; the button passed with it tells
    // which row was pressed.
    page->OnBitmapButton(0, page->m_MainButtons.Button(0));
    EXPECT_EQ(page->m_nResultCode, 40001);
    page->OnBitmapButton(3, page->m_MainButtons.Button(3));
    EXPECT_EQ(page->m_nResultCode, 1);
    EXPECT_EQ(page->m_SelectRequest[0], 5);
    EXPECT_EQ(page->m_SelectRequest[1], 0);
    page->OnBitmapButton(2, page->m_SubButtons.Button(2));
    EXPECT_EQ(page->m_SelectRequest[0], 5);
    EXPECT_EQ(page->m_SelectRequest[1], 2);
    page->OnBitmapButton(4, page->m_SubButtons.Button(4));
    // Button 4 belongs to the second group, which starts at 3, so the place within the group is 4
    // - 3 = 1.
    EXPECT_EQ(page->m_SelectRequest[0], 4);
    EXPECT_EQ(page->m_SelectRequest[1], 1);
}

}  // namespace
}  // namespace kestrel::test
