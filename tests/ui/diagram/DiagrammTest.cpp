// Diagram axes and the diagram base: ticks and labels, the mapping to the
// device, the margins from the profile, the scaled font and the drawing.
#include "tests/foundation/FoundationTestEnv.h"
#include "tests/ui/GuiTestSupport.h"
#include "tests/ui/sketch/AufzeichnungsGeraet.h"

#include "ui/diagram/Diagramm.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kestrel::ui {
namespace {

class DiagrammTest : public test::FoundationTest {};

// Reads positions and texts off the axis in tick order, so one comparison checks both. A tick left
// out or doubled shows up as a wrong list length.
std::vector<std::string> Labels(const CQMTAchse& axis) {
    std::vector<std::string> out;
    for (const double t : axis.TickValues()) out.push_back(axis.TickText(t));
    return out;
}

TEST_F(DiagrammTest, TicksByRepeatedAdditionAndByDecades) {
    CQMT_X_Achse x;
    x.Startwert = 0;
    x.Endwert = 2;
    // 0.2 has no exact binary form, so adding it up drifts: three steps give 0.6000000000000001.
    // The labels must still read "0.6", and the last tick must not be lost when the sum misses 2
    // by a hair.
    x.Step = 0.2;
    EXPECT_EQ(Labels(x), (std::vector<std::string>{"0", "0.2", "0.4", "0.6", "0.8", "1", "1.2", "1.4", "1.6", "1.8", "2"}));
    CQMT_Y_Achse y;
    y.Logarit = true;
    y.Startwert = 2;
    y.Endwert = 500;
    y.Step = 1;
    y.CalcDecades();
    // 2 lies between 10^0 and 10^1, which gives 0; 500 lies below 10^3, which gives 3.
    EXPECT_EQ(y.Startdekade, 0);
    EXPECT_EQ(y.Enddekade, 3);
    // 10 and 100 stand twice, once as the end of a decade and once as the start of the next. The
    // ticks of the outer decades below 2 and above 500 are left out.
    const std::vector<double> expected = {2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 200, 300, 400, 500};
    const auto ticks = y.TickValues();
    // Must stop the test on a difference, because the loop below indexes expected by the number of
    // ticks.
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-9) << i;
    // Explicit ticks replace the regular ones.
    x.Achsmasse = {0.5, 1.5};
    EXPECT_EQ(Labels(x), (std::vector<std::string>{"0.5", "1.5"}));
}

TEST_F(DiagrammTest, ValuesMapToTheDeviceAndOutsideValuesToTheNearerEnd) {
    CQMTDiagramm diagram;  // default margins: plot (125, 50, 775, 675) of (0, 0, 800, 800)
    EXPECT_EQ(diagram.Diag().left, 125);
    EXPECT_EQ(diagram.Diag().top, 50);
    EXPECT_EQ(diagram.Diag().right, 775);
    EXPECT_EQ(diagram.Diag().bottom, 675);
    diagram.SetXAxis({false, 0, 10, 1, nullptr, "V", true, 0, 0});
    diagram.SetYAxis({false, 0, 100, 10, nullptr, "P", true, 0, 0});
    diagram.SetDeviceRect(QRect(0, 0, 400, 200));  // any aspect ratio: stretched in x and y
    // x: 0 + trunc(0.5 * (trunc(650 / 10 * 5) + 125)) = trunc(0.5 * 450) = 225
    EXPECT_EQ(diagram.XAxis().ValueToPixel(5), 225);
    // By the formula above, 10 lands on trunc(0.5 * 775) = 387 and 0 on trunc(0.5 * 125) = 62; 12
    // and -3 must give the same pixels.
    EXPECT_EQ(diagram.XAxis().ValueToPixel(12), diagram.XAxis().ValueToPixel(10));
    EXPECT_EQ(diagram.XAxis().ValueToPixel(-3), diagram.XAxis().ValueToPixel(0));
    // y: 200 − trunc(0.25 * (trunc(625 / 100 * 40) + 125)) = 200 − trunc(0.25 * 375) = 107
    EXPECT_EQ(diagram.YAxis().ValueToPixel(40), 107);
    // The way back is not exact: 10 units span 325 pixels, so one pixel covers about 0.03 units.
    // The tolerance allows for a little more than that.
    EXPECT_NEAR(diagram.XAxis().PixelToValue(225), 5.0, 0.05);
}

TEST_F(DiagrammTest, MarginsFromTheProfile) {
    // Written before the diagram is constructed, since nothing after that asks it to load its
    // margins again. 800 - 200 puts the bottom at 600 instead of 675.
    WriteMainProfile("[Diagramm]\nBeschriftU=200\n");
    CQMTDiagramm diagram;
    EXPECT_EQ(diagram.Diag().bottom, 600);
    // The axis maps values with its own Diag, so the margin has to arrive there as well.
    EXPECT_EQ(diagram.XAxis().Diag.bottom, 600);
}

TEST_F(DiagrammTest, ScaledFontAndWhatTheAxesDraw) {
    // The size is in tenths of a point: 10 * 96 / 72 = 13.3 gives 13, and 10 * 600 / 72 = 83.3
    // gives 83. The recording device reports 96 dpi, hence 13 again below.
    EXPECT_EQ(CQMTFont::ScaledPixelHeight(96, 100), 13);  // 10 pt on 96 dpi
    EXPECT_EQ(CQMTFont::ScaledPixelHeight(600, 100), 83);
    test::CAufzeichnungsGeraet device(800, 800);
    const QFont font = CQMTFont::CreateScaledFont(device, QStringLiteral("Sans"), 100, 0, 0, 1, true);
    EXPECT_EQ(font.pixelSize(), 13);
    EXPECT_TRUE(font.bold());

    CQMTDiagramm diagram;
    diagram.SetXAxis({false, 0, 2, 0.2, nullptr, "Volumenstrom", false, 0, 0});
    diagram.SetYAxis({false, 0, 50, 10, nullptr, "Druck", true, 0, 0});
    diagram.SetDeviceRect(QRect(0, 0, 800, 800));
    {
        // The block ends the painter before the log is counted and before a second painter opens
        // on the same device.
        QPainter painter(&device);
        diagram.XAxis().Draw(painter);
    }
    // Without grid: the axis line and the title only.
    int lines = 0, texts = 0;
    for (const auto& p : device.Log()) {
        lines += p.art == test::Primitiv::Linie;
        texts += p.art == test::Primitiv::Text;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_GE(texts, 1);
    // Without this the X axis line would be counted among the Y axis lines.
    device.Clear();
    {
        QPainter painter(&device);
        diagram.YAxis().Draw(painter);
    }
    // Six ticks of 0…50: axis line, then per tick a grid line and a tick mark.
    lines = 0;
    for (const auto& p : device.Log()) lines += p.art == test::Primitiv::Linie;
    EXPECT_EQ(lines, 1 + 6 * 2);
}

TEST_F(DiagrammTest, TakesThePlaceOfItsPlaceholder) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* placeholder = new QLabel(QStringLiteral("Platzhalter"), &page);
    placeholder->setObjectName(QStringLiteral("1544"));
    layout->addWidget(placeholder);
    CQMTDiagramm missing;
    // No child of the page is named 1545, so the call fails and the diagram must stay without a
    // parent.
    EXPECT_FALSE(missing.CreateInPlaceOf(&page, 1545));
    EXPECT_EQ(missing.parentWidget(), nullptr);
    // Created with new because the page becomes its parent and deletes it.
    auto* diagram = new CQMTDiagramm;
    ASSERT_TRUE(diagram->CreateInPlaceOf(&page, 1544));
    EXPECT_EQ(diagram->parentWidget(), &page);
    diagram->SetXAxis({false, 0, 4.5, 0.5, nullptr, "Volumenstrom [1000 m³/h]", true, 0, 0});
    diagram->SetYAxis({false, 0, 550, 50, nullptr, "Druck [Pa]", true, 0, 0});
    page.resize(500, 400);
    test::ShowActive(page);
    test::SaveScreenshot(page, "Diagram_Axes");
}

}  // namespace
}  // namespace kestrel::ui
