// The two companion windows at work, on the offscreen platform; each test
// saves a picture of its window for review.
#include "tests/platform/dbase/TempDir.h"
#include "tests/tools/converter/ConverterFixture.h"
#include "tests/ui/GuiTestSupport.h"
#include "tools/converter/gui/PramtolinWindow.h"
#include "tools/remarks/gui/RemarksWindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kestrel {
namespace {

using dbase::testing::TempDir;

using test::SaveScreenshot;

// Finds a control by its object name, which is the number of the control as text. findChild
// returns null if the name or the type does not fit, and the tests use the result without a check.
template <typename T>
T* Control(QWidget& window, const char* id) {
    return window.findChild<T*>(QString::fromLatin1(id));
}

TEST(ToolWindows, ConverterWindowConverts) {
    TempDir db;
    pramtolin::testing::WriteOldTable(db.path(), {{"1", "Eins", "Herr\xC2\xB5 Meier~0123", "", 0},
                                                  {"2", "Zwei", "", "", 0}});
    pramtolin::CPramtolinWindow window(db.path());
    QStringList errors;
    // Collects the errors in a list; it has to be set before the click that may report one.
    window.errorSink = [&](const QString& text) { errors << text; };
    window.show();
    // The verdict and the counter 0/0 are there before the button is used.
    EXPECT_EQ(Control<QLabel>(window, "1006")->text().toStdString(), pramtolin::CPramtolinView::kNeedsConversion);
    EXPECT_EQ(Control<QLabel>(window, "1004")->text(), QStringLiteral("0/0"));
    SaveScreenshot(window, "ToolWindows_ConverterBefore");
    // click() runs the connected code before it returns, so the result can be checked at once
    // without an event loop.
    Control<QPushButton>(window, "1001")->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Control<QLabel>(window, "1004")->text(), QStringLiteral("2/2"));
    // The button stays off after the run, so the same window cannot start a second conversion.
    EXPECT_FALSE(Control<QPushButton>(window, "1001")->isEnabled());
    SaveScreenshot(window, "ToolWindows_ConverterDone");
    EXPECT_TRUE(window.View().Succeeded());
}

TEST(ToolWindows, RemarksWindowInstalls) {
    TempDir dir;
    {
        // The block releases the table and its environment before the window reads the source.
        dbase::DbEnvironment env;
        auto table = dbase::DbTable::Create(env, dir / "QUELLE", ramsovik::RemarksLayout());
        ASSERT_TRUE(table);
        table->startAppend();
        table->field("MATCH")->assign("Rohr");
        table->field("BEMERKUNG")->assign("Edelstahl");
        table->append();
    }
    // The source is given in the form of the command line; QUELLE is looked up in the folder
    // passed beside it.
    ramsovik::CRemarksWindow window(ramsovik::ParseRamsovikCommandLine(">S\"QUELLE\""), dir.path());
    QStringList messages;
    // Set before Initialise, so that a message from there is collected too.
    window.messageSink = [&](const QString& text, bool) { messages << text; };
    ASSERT_TRUE(window.Initialise());
    window.show();
    Control<QPushButton>(window, "1003")->click();
    // Comparing the whole list also shows that no other message came before or after.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Datenbank wurde erfolgreich eingespielt !")});
    EXPECT_EQ(Control<QListWidget>(window, "1000")->count(), 4);
    // The button that started the installation carries a new text afterwards.
    EXPECT_EQ(Control<QPushButton>(window, "1003")->text(), QStringLiteral("Abbrechen"));
    SaveScreenshot(window, "ToolWindows_RemarksDone");
}

}  // namespace
}  // namespace kestrel
