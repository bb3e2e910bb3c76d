// The cross-section table and the measures catalogue of single occupancy as
// windows; pictures for review under <build>/screenshots.
#include "tests/ui/GuiTestSupport.h"
#include "tests/foundation/tables/TablesTestEnv.h"

#include "dialogs/opti/DlgMassnahmeE.h"
#include "dialogs/opti/DlgOptiQuerschnitt.h"
#include "dialogs/opti/DlgQTab.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/PropertySheet.h"
#include "ui/controls/QMTMessages.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/tables/TableSchemas.h"
#include "platform/profile/ProgramFolder.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <tuple>
#include <vector>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using Posted = std::vector<std::tuple<unsigned, std::intptr_t, std::intptr_t>>;

// The first argument is the shape: 0 round, 1 square, 2 rectangular, 3 oval. The second is the
// size shown for round and square, the last two are the sides shown for the others. In the
// rectangular case 0.16 is passed, but the title reads 0.140 x 0.200.
TEST(DlgQTabTest, TitleOfTheOldSize) {
    EXPECT_EQ(CDlgQTab::TitelText(0, 0.2, 0, 0), "Alter Querschnitt : rund 0.200 m");
    EXPECT_EQ(CDlgQTab::TitelText(1, 0.18, 0, 0), "Alter Querschnitt : quadratisch 0.180 m");
    EXPECT_EQ(CDlgQTab::TitelText(2, 0.16, 0.14, 0.2), "Alter Querschnitt : rechteckig 0.140 x 0.200 m");
    EXPECT_EQ(CDlgQTab::TitelText(3, 0.16, 0.15, 0.25), "Alter Querschnitt : oval 0.150 x 0.250 m");
    EXPECT_EQ(CDlgQTab::TitelText(2, 0, 0, 0), "");  // all zeros: no title
}

TEST(DlgQTabTest, RowsTellTheOwnerAndClosingToo) {
    CDlgQTab dialog(nullptr);
    Posted posted;
    dialog.SetOwner([&](unsigned m, std::intptr_t w, std::intptr_t l) { posted.emplace_back(m, w, l); });
    dialog.SetAlterQuerschnitt(0, 0.2, 0, 0);
    for (const char* row : {"Dh = 0.160 m\tVL -\tTL -", "Dh = 0.180 m\tVL +\tTL -", "Dh = 0.200 m\tVL +\tTL +"})
        dialog.AddRow(row);
    dialog.SelectRow(2);  // the view's choice tells nobody
    ShowActive(dialog);
    EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(&dialog, 2024))->text(), "Alter Querschnitt : rund 0.200 m");
    EXPECT_TRUE(posted.empty());

    ui::CLBQtabStd* list = dialog.Liste();
    // A row is as high as the larger of the list's constant and the font, and the click has to
    // reckon the same way: with h = 20 the y of 30 falls in the middle of the second row, index 1.
    const int h = std::max(ui::CLBQtabStd::kRowHeight, list->fontMetrics().height());
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(10, h + h / 2));
    QTest::keyClick(list, Qt::Key_Up);
    // The first value of 0x413 is the index of the row now chosen: 1 from the click, 0 after Up
    // has moved one row higher.
    EXPECT_EQ(posted, (Posted{{0x413, 1, 0}, {0x413, 0, 0}}));
    EXPECT_EQ(list->Selected(), 0);

    posted.clear();
    qobject_cast<QPushButton*>(ui::FindControl(&dialog, 1))->click();
    EXPECT_FALSE(dialog.Cancelled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.Cancelled());
    // Button 1 and Esc send the same message with the same values, so it is Cancelled() that tells
    // the two apart.
    EXPECT_EQ(posted, (Posted{{0x412, 200, 0}, {0x412, 200, 0}}));
    EXPECT_TRUE(dialog.isVisible());  // the owner closes it
}

TEST(DlgMassnahmeETest, ButtonsFollowTheirMeasures) {
    CDlgMassnahmeE dialog;
    COpti_E& m = dialog.Massnahmen();
    // The states are set before the dialog is shown, since the buttons are checked against them
    // right after: kAnwendbar gives an enabled button that is up, kGewaehlt one that is pressed.
    // kBauart is left at its initial value.
    m.Wert(COpti_E::kQuerschnitt) = COpti::kAnwendbar;
    m.Wert(COpti_E::kSauger) = COpti::kGewaehlt;
    m.Wert(COpti_E::kKondensation) = COpti::kAnwendbar;
    ShowActive(dialog);
    auto* optim = dialog.Button(1482);
    auto* bauart = dialog.Button(1489);
    ASSERT_NE(optim, nullptr);
    ASSERT_NE(bauart, nullptr);
    EXPECT_TRUE(optim->isEnabled());
    EXPECT_FALSE(optim->Pressed());
    EXPECT_TRUE(dialog.Button(1496)->Pressed());
    EXPECT_FALSE(bauart->isEnabled());  // -1: cannot be switched on
    EXPECT_FALSE(ui::LabelOf(bauart)->isEnabled());

    QTest::mouseClick(optim, Qt::LeftButton);
    QTest::mouseClick(dialog.Button(1496), Qt::LeftButton);
    // m refers to the dialog's own measures, and the clicks have changed them before button 1 is
    // pressed. A click swaps kAnwendbar and kGewaehlt in either direction; kBauart was not clicked
    // and keeps its value.
    EXPECT_EQ(m.Wert(COpti_E::kQuerschnitt), COpti::kGewaehlt);
    EXPECT_EQ(m.Wert(COpti_E::kSauger), COpti::kAnwendbar);
    EXPECT_EQ(m.Wert(COpti_E::kBauart), COpti::kNichtAnwendbar);
    SaveScreenshot(dialog, "measures_dialog_chosen");

    qobject_cast<QPushButton*>(ui::FindControl(&dialog, 1))->click();
    EXPECT_EQ(dialog.result(), 1);
}

TEST(DlgMassnahmeETest, CancelAnswersTwo) {
    CDlgMassnahmeE dialog;
    ShowActive(dialog);
    qobject_cast<QPushButton*>(ui::FindControl(&dialog, 2))->click();
    EXPECT_EQ(dialog.result(), 2);
}

// Entries read by the shape: a rectangle gives dh = 2ab / (a + b) and its two sides.
TEST(DlgOptiQuerschnittTest, EntriesByShape) {
    struct Fall {
        const char* entry;
        int shape;
        double dh, w1, w2, area;
    };
    // The entries carry both decimal signs and, for two sides, tabs around the x. The oval counts
    // as an ellipse with the perimeter pi (a + b) / 2: area 0.02945, perimeter 0.62832, so dh = 4
    // * 0.02945 / 0.62832 = 0.1875. The rectangle gives 0.056 / 0.34 = 0.1647.
    const Fall faelle[] = {
        {"0,200", 0, 0.2, 0.2, 0.0, 0.031415926535897934},
        {"0.180", 1, 0.18, 0.18, 0.0, 0.0324},
        {"0.140\tx\t0.200", 2, 2 * 0.14 * 0.2 / 0.34, 0.14, 0.2, 0.028},
        {"0.150\tx\t0.250", 3, 4 * (3.141592653589793 * 0.15 * 0.25 / 4) / (3.141592653589793 * 0.4 / 2), 0.15, 0.25,
         3.141592653589793 * 0.15 * 0.25 / 4},
    };
    for (const auto& f : faelle) {
        const auto e = CDlgOptiQuerschnitt::Auswerten(f.entry, f.shape);
        EXPECT_NEAR(e.dh, f.dh, 1e-12) << f.entry;
        EXPECT_DOUBLE_EQ(e.weite1, f.w1);
        EXPECT_DOUBLE_EQ(e.weite2, f.w2);
        EXPECT_NEAR(e.flaeche, f.area, 1e-9);  // the program's pi has ten places
    }
}

TEST(DlgOptiQuerschnittTest, AnEntryTooSmallIsNotProposedAndWeiterWithoutChoiceCancels) {
    // An empty program folder: no INNENTAB sizes join the two of the test.
    const fs::path leer = fs::temp_directory_path() / ("kestrel-opti-" + std::to_string(::getpid()));
    fs::create_directories(leer);
    profile::SetProgramFolder(leer);
    // The destructor puts the program folder back and then deletes the temporary one, also when
    // the test ends early. The object is declared before the dialog, so it runs after the dialog
    // is gone; the error_code form of remove_all reports a failure without throwing.
    struct Zurueck {
        fs::path folder;
        ~Zurueck() {
            profile::ResetProgramFolder();
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } zurueck{leer};
    // The last argument is the area needed in square metres. With 10.0 neither size is enough, the
    // larger having only 0.0314, so nothing is selected.
    CDlgOptiQuerschnitt dialog(nullptr, 0, 99999, 10.0);
    for (const char* e : {"0.200", "0.160"}) dialog.Liste()->addItem(e);
    ShowActive(dialog);
    EXPECT_EQ(dialog.Liste()->selectedItems().size(), 0);
    dialog.OnWeiter();
    EXPECT_EQ(dialog.result(), 2);
    dialog.Liste()->setCurrentRow(1);  // sorted: 0.160, 0.200
    dialog.OnWeiter();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_DOUBLE_EQ(dialog.Gewaehlt().dh, 0.2);
}

// The start list writes its sizes as the rest of the window writes numbers:
// the master table's to the millimetre, the file's as they are, both with the
// user's separator and without trailing zeros; either form reads back alike.
class StartQuerschnittTest : public TablesTest {
protected:
    // The database the test registers comes from StartDb(), so the registration is dropped before
    // the base class clears up; otherwise the global pointer could outlive its object.
    void TearDown() override {
        SetDatenbank(nullptr);
        TablesTest::TearDown();
    }
};

TEST_F(StartQuerschnittTest, SizesAreWrittenAsEveryNumberOfTheWindow) {
    const auto groesse = [](const char* system, const char* form, const char* w1, const char* w2) {
        return std::map<std::string, std::string>{{"SYSNR", system}, {"QFORM", form}, {"WEITE1", w1}, {"WEITE2", w2}};
    };
    WriteSchemaTable(Path(std::string(GetTableSchema(TableId::Querschn).fileName)), TableId::Querschn,
                     [&](dbase::DbTable& t) {
                         Add(t, groesse("62", "0", "0.150", "0"));
                         Add(t, groesse("62", "0", "0.113", "0"));
                         Add(t, groesse("62", "2", "0.140", "0.200"));
                         Add(t, groesse("62", "3", "0.200", "0.350"));
                     });
    // Both 0.060 and 0,125 have to be read, whichever separator the user has set. The R entries
    // come out as shape 0, the O entry as shape 2.
    WriteFile(dir() / "INNENTAB.INI", "[INNENTAB]\nR1=0.060\nR2=0,125\nO1=0.135x0.200\n");
    SetProgramFolderMode(true);  // the file beside the program
    SetDatenbank(&StartDb());
    // System 62 gets its sizes from the table rows and 99, which has no rows, from the file. The
    // order of the source is kept: 0.150 stays before 0.113.
    const struct {
        const char* separator;
        int shape, system;
        std::vector<std::string> expected;
    } faelle[] = {
        {",", 0, 62, {"0,15", "0,113"}},      {",", 2, 62, {"0,14\tx\t0,2"}}, {",", 3, 62, {"0,2\tx\t0,35"}},
        {",", 0, 99, {"0,06", "0,125"}},      {",", 2, 99, {"0,135\tx\t0,2"}}, {".", 0, 62, {"0.15", "0.113"}},
        {".", 2, 99, {"0.135\tx\t0.2"}},
    };
    for (const auto& f : faelle) {
        SetDecimalSeparator(f.separator);
        EXPECT_EQ(CDlgOptiQuerschnitt::Eintraege(f.shape, f.system), f.expected) << f.shape << " " << f.system;
    }

    SetDecimalSeparator(",");
    // 0.0141 m² needs more than the 0,113 (0.01003 m²): the 0,15 is proposed and read back.
    CDlgOptiQuerschnitt dialog(nullptr, 0, 62, 0.0141);
    ShowActive(dialog);
    SaveScreenshot(dialog, "start_cross_section_list");
    // A round 0.15 has pi / 4 * 0.0225 = 0.01767 m², the smallest size here that covers the area,
    // and it is current without a click.
    ASSERT_NE(dialog.Liste()->currentItem(), nullptr);
    EXPECT_EQ(dialog.Liste()->currentItem()->text(), QStringLiteral("0,15"));
    dialog.OnWeiter();
    EXPECT_EQ(dialog.result(), 1);
    EXPECT_DOUBLE_EQ(dialog.Gewaehlt().weite1, 0.15);
    EXPECT_DOUBLE_EQ(dialog.Gewaehlt().dh, 0.15);
}

}  // namespace
}  // namespace kestrel::test
