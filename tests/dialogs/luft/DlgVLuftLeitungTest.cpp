// The combustion-air line: one edit for the diameter and the first side,
// each keeping its own value; the second side only with a rectangle; what
// was typed reaches the line when the page is hidden; the picture the
// creator asks for.
#include "tests/app/AnlageFixture.h"
#include "tests/ui/GuiTestSupport.h"

#include "components/flue/ModulSeiten.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "dialogs/luft/DlgVLuftLeitung.h"
#include "dialogs/rohr/SchichtSeite.h"
#include "ui/controls/Pictures.h"
#include "foundation/app/PageFactory.h"
#include "ui/controls/ParsedEdit.h"

#include <QComboBox>
#include <QLabel>

namespace kestrel::test {
namespace {

using ui::CDlgVLuftLeitung;

class DlgVLuftLeitungTest : public AnlageTest {
protected:
    std::unique_ptr<CDlgVLuftLeitung> Page(int bild = 64) {
        PageRequest r("CDlgVLuftLeitung", 507, &leitung, LuftLeitungSeite{.leitung = &leitung, .seitenmodus = bild});
        std::unique_ptr<ui::CKtrDialog> page = CDlgVLuftLeitung::Make(r, nullptr);
        page->resize(640, 620);
        return std::unique_ptr<CDlgVLuftLeitung>(static_cast<CDlgVLuftLeitung*>(page.release()));
    }
    template <class T = QWidget>
    static T* Control(QWidget* page, int id) {
        return qobject_cast<T*>(ui::FindControl(page, id));
    }
    static void Form(CDlgVLuftLeitung& page, int form) {
        auto* combo = Control<QComboBox>(&page, CVerbLuft::kIdQForm);
        combo->setCurrentIndex(form);
        emit combo->activated(form);
    }
    static std::string Text(QWidget* page, int id) {
        if (auto* label = Control<QLabel>(page, id)) return label->text().toStdString();
        return Control<QLineEdit>(page, id)->text().toStdString();
    }
    CVerbLuft leitung;
};

// Round, square, rectangle and back: edit 1251 shows the diameter or the
// first side, each its own; the second side shows only with a rectangle.
TEST_F(DlgVLuftLeitungTest, ShapesShareOneEditWithSeparateValues) {
    leitung.m_QForm.SetValue(0);
    leitung.m_Durchmesser.SetValue(0.125);
    leitung.m_Weite1.SetValue(0.2);
    leitung.m_Weite2.SetValue(0.3);
    auto page = Page();
    ShowActive(*page);
    EXPECT_EQ(Text(page.get(), 1250), "&Durchmesser");
    EXPECT_EQ(Text(page.get(), 1251), "0.125");
    EXPECT_FALSE(Control(page.get(), 1254)->isVisible());
    EXPECT_EQ(Control<QComboBox>(page.get(), CVerbLuft::kIdQForm)->count(), 3);

    Form(*page, 1);
    EXPECT_EQ(Text(page.get(), 1250), "lichte We&ite");
    EXPECT_EQ(Text(page.get(), 1251), "0.2");
    ui::CParsedEdit* edit = Control<ui::CParsedEdit>(page.get(), 1251);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "0.25");
    Control(page.get(), CVerbLuft::kIdLaenge)->setFocus();
    EXPECT_DOUBLE_EQ(leitung.m_Weite1.GetValue(), 0.25);

    Form(*page, 2);
    EXPECT_EQ(Text(page.get(), 1250), "lichte Weite &1");
    EXPECT_EQ(Text(page.get(), 1253), "lichte Weite &2");
    EXPECT_TRUE(Control(page.get(), 1254)->isVisible());
    EXPECT_EQ(Text(page.get(), 1254), "0.3");
    ShowActive(*page);

    Form(*page, 0);
    EXPECT_EQ(Text(page.get(), 1251), "0.125");
    EXPECT_FALSE(Control(page.get(), 1254)->isVisible());
    EXPECT_DOUBLE_EQ(leitung.m_Durchmesser.GetValue(), 0.125);
    EXPECT_DOUBLE_EQ(leitung.m_Weite1.GetValue(), 0.25);
}

// Only the values of the shape are checked: a round line with a second side
// out of range passes, a rectangle with it does not.
TEST_F(DlgVLuftLeitungTest, OnlyTheShapesValuesAreChecked) {
    leitung.m_QForm.SetValue(2);
    leitung.m_Laenge.SetValue(2.0);
    leitung.m_Durchmesser.SetValue(0.125);
    leitung.m_Weite1.SetValue(0.2);
    leitung.m_Weite2.SetValue(leitung.m_Weite2.GetMax() * 10.0);
    auto page = Page();
    ShowActive(*page);
    EXPECT_EQ(page->CheckItems(), kStatusFaulty);
    Form(*page, 0);
    EXPECT_EQ(page->CheckItems(), kStatusValid);
}

// Typed and not left: hiding the page stores it.
TEST_F(DlgVLuftLeitungTest, HidingStoresWhatWasTyped) {
    leitung.m_Laenge.SetValue(1.0);
    auto page = Page();
    ShowActive(*page);
    ui::CParsedEdit* edit = Control<ui::CParsedEdit>(page.get(), CVerbLuft::kIdLaenge);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "3.5");
    EXPECT_DOUBLE_EQ(leitung.m_Laenge.GetValue(), 1.0);
    page->hide();
    EXPECT_DOUBLE_EQ(leitung.m_Laenge.GetValue(), 3.5);
}

// The creator's picture number goes to the line and is drawn.
TEST_F(DlgVLuftLeitungTest, ThePictureOfTheCreator) {
    for (int bild : {62, 63, 64}) {
        auto page = Page(bild);
        ShowActive(*page);
        EXPECT_EQ(leitung.m_nBildNummer, bild);
        EXPECT_EQ(page->Bild()->Nummer(), bild);
        EXPECT_TRUE(ui::HasPicture(QStringLiteral("PICT%1").arg(page->Bild()->Nummer())));
    }
}

}  // namespace
}  // namespace kestrel::test
