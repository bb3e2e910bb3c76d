// The dialog base, the parsed edit and the small windows on a test dialog
// with a decimal, an integer and a text item of a fake owner.
#include "tests/foundation/FoundationTestEnv.h"
#include "tests/ui/GuiTestSupport.h"

#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QMTDialog.h"
#include "ui/controls/SmallWindows.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kestrel::ui {
namespace {

constexpr int kLength = 1001;  // decimal, shown in cm, stored in m
constexpr int kCount = 1002;   // integer
constexpr int kName = 1003;    // text
// The length item carries this id in its attributes. The label starts empty in the template, and
// the dialog writes the shown unit into it, first "cm" and after a unit change "mm".
constexpr int kUnitLabel = 1004;
constexpr int kMarked = 1005;

// Holds the three items by value and counts the calls the dialog makes back to it, so a test can
// tell whether a command reached the owner. Dialogs keep pointers to the items, so an owner must
// outlive the dialogs bound to it.
class TestOwner : public CQMTBase {
public:
    TestOwner() {
        // ids, help, hint, caps, kind, shown unit, base unit, unit label, state, range text, min, max, check
        length.SetAttributes(kLength, 0, 0, 0x0D, 8, 0x0502, 0x0500, kUnitLabel, 2, 36, 0.1, 1.0, 1);
        // Value and limits are in the base unit: 0.2 m lies within 0.1 to 1.0 m and appears as 20
        // in cm.
        length.SetValue(0.2);
        count.SetAttributes(kCount, 0, 0, 0x18, 1, 0, 0, 0, 0, 113, 0, 9, 1);
        count.SetValue(3);
        name.SetAttributes(kName, 0, 0, 0x08, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0);
        name.SetValue("Anlage");
    }
    // Each call is counted, but only length gets a new value, recognised by its address. 0.5 m
    // then appears as 50 in the cm field.
    void SetDefault(CWerte& item) override {
        ++defaults;
        if (&item == &length) length.SetValue(0.5);
    }
    void SaveDefaults() override { ++presets; }
    void OnUnitChanged(CWerte&) override { ++unitChanges; }
    bool OnValueChanged(CWerte&) override {
        ++changes;
        return true;
    }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "TESTDLG"; }
    bool Validate(std::string* message, std::vector<int>* failed) override {
        return ValidateItems({&length, &count, &name}, message, failed);
    }
    CWDouble length;
    CWShort count;
    CWString name;
    int defaults = 0, presets = 0, unitChanges = 0, changes = 0;
};

// The labels with id -1 are never looked up. Ids 1 and 2 belong to the buttons; ending the dialog
// as OK gives result 1, the same number as its button.
const DialogTemplate kTestTemplate = {1, "Testdialog",
                                      {{kMarked, CtlKind::Label, "Länge", 0, 0},
                                       {kLength, CtlKind::Edit, "", 0, 1},
                                       {kUnitLabel, CtlKind::Label, "", 0, 2},
                                       {-1, CtlKind::Label, "Anzahl", 1, 0},
                                       {kCount, CtlKind::Edit, "", 1, 1},
                                       {-1, CtlKind::Label, "Name", 2, 0},
                                       {kName, CtlKind::Edit, "", 2, 1},
                                       {1, CtlKind::DefaultButton, "&Weiter", 3, 1},
                                       {2, CtlKind::Button, "Abbruch", 3, 2},
                                       {-1, CtlKind::Label, "", 4, 0}}};

// The constructor creates the controls from the template but connects no values. Bind must follow
// before a test reads or types anything, because it is what ties the items to the edits.
class TestDialog : public CQMTDialog {
public:
    explicit TestDialog(CQMTBase* owner) : CQMTDialog(1, nullptr, owner, 1) {
        BuildFromTemplate(*this, kTestTemplate);
        resize(420, 200);
    }
    void Bind(TestOwner& o) {
        // The casts are needed because the list in a range-for must have a single element type,
        // and the three addresses have different ones.
        for (CWerte* item : {static_cast<CWerte*>(&o.length), static_cast<CWerte*>(&o.count), static_cast<CWerte*>(&o.name)}) {
            AddItem(item);
            EXPECT_NE(CParsedEdit::SubclassItem(*item, this), nullptr);
        }
        MarkControl(kMarked);
        // Loading comes last, when the items are registered and their edits attached. The argument
        // false means from item to control.
        ExchangeItems(false);
    }
    // Gives null if the control found is not a CParsedEdit, so the ids of labels and buttons are
    // of no use here.
    CParsedEdit* Edit(int id) { return qobject_cast<CParsedEdit*>(FindControl(this, id)); }
    CPromptMessage* Prompt() { return m_pPrompt; }
};

class DialogBaseTest : public test::FoundationTest {
protected:
    void SetUp() override {
        test::FoundationTest::SetUp();
        // Qt needs its application object before the first widget is created.
        test::GuiApp();
        // The tests type "1,5", so the decimal separator is fixed here. Like the Enter option and
        // the shift state below, it is not tied to a dialog and must be set anew for each test.
        SetDecimalSeparator(",");
        SetEnterMovesOnOption(false);
        CDlgItem::SetShiftHeld(false);
    }
    void TearDown() override {
        // The chooser is set on the class and not on one dialog, so it would otherwise still serve
        // the next test.
        CQMTDialog::SetUnitChooser(nullptr);
        SetEnterMovesOnOption(false);
        test::FoundationTest::TearDown();
    }
    void Settle() {
        // Handling one event can post others. Several rounds let focus changes and their follow-up
        // work finish before a test looks at the focus or the prompt.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    std::string PromptText(TestDialog& d) { return d.Prompt()->Text(); }
    // Each test gets a new fixture and so a fresh owner with counters at zero. As a member it
    // outlives the dialogs, which are local to the test bodies.
    TestOwner owner;
};

TEST_F(DialogBaseTest, LoadsItemsShowsHintsAndSavesAPicture) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    // Keyboard focus only takes effect in the active window, so the dialog is shown and activated
    // before setFocus.
    test::ShowActive(dialog);
    // 0.2 m shown in cm, marked as set by the program.
    EXPECT_EQ(dialog.Edit(kLength)->text(), QStringLiteral("20*"));
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&dialog, kUnitLabel))->text(), QStringLiteral("cm"));
    dialog.Edit(kLength)->setFocus();
    Settle();
    // Hint id 0 and a value set by the program.
    EXPECT_EQ(PromptText(dialog), "F1 = Hilfe, (Wert wird vom Programm gesetzt)");
    EXPECT_EQ(dialog.Edit(kLength)->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&dialog, kMarked))->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    test::SaveScreenshot(dialog, "DialogBase_TestDialog");
}

TEST_F(DialogBaseTest, ItemCommandsReachTheOwner) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    // F3 proposal while active, then inactive.
    EXPECT_EQ(dialog.OnItemProposal(&owner.length), 1);
    EXPECT_EQ(dialog.Edit(kLength)->text(), QStringLiteral("50*"));
    dialog.m_bActive = false;
    EXPECT_EQ(dialog.SendMessage(0x401, 0, reinterpret_cast<std::intptr_t>(&owner.length)), 0);
    // The count is still 1 from the first call, which shows that the inactive dialog did not ask
    // the owner.
    EXPECT_EQ(owner.defaults, 1);
    // F6 on a locked control: the key does nothing, the command shows string 269.
    CParsedEdit* count = dialog.Edit(kCount);
    count->m_bInputLock = true;
    count->setFocus();
    QTest::keyClick(count, Qt::Key_F6);
    EXPECT_TRUE(prompter.Requests().empty());
    count->OnItemCommand(ItemCmd::kFreeInput);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 269u);
}

TEST_F(DialogBaseTest, WithoutOwnerACommittedValueIsStoredAndReloaded) {
    TestDialog dialog(nullptr);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    dialog.Edit(kCount)->setText("7");
    // In Qt, setText clears the modified flag. Setting it by hand makes the 7 look typed; that it
    // is clear again at the end shows the field was reloaded.
    dialog.Edit(kCount)->setModified(true);
    EXPECT_EQ(dialog.SendMessage(0x405, kCount, reinterpret_cast<std::intptr_t>(&owner.count)), 0);
    EXPECT_EQ(owner.count.GetValue(), 7);
    EXPECT_EQ(dialog.Edit(kCount)->text(), QStringLiteral("7"));
    EXPECT_FALSE(dialog.Edit(kCount)->isModified());
}

TEST_F(DialogBaseTest, UnitChangedShowsTheSameQuantityCancelledChangesNothing) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    // An empty result from the chooser stands for a cancelled choice: unit and text stay as they
    // were.
    CQMTDialog::SetUnitChooser([](unsigned short, QWidget*) -> std::optional<unsigned short> { return std::nullopt; });
    EXPECT_EQ(dialog.OnItemUnit(&owner.length), 0);
    EXPECT_EQ(dialog.Edit(kLength)->text(), QStringLiteral("20*"));
    CQMTDialog::SetUnitChooser([](unsigned short key, QWidget*) -> std::optional<unsigned short> {
        EXPECT_EQ(key, 0x0502);
        return static_cast<unsigned short>(0x0503);
    });
    EXPECT_EQ(dialog.OnItemUnit(&owner.length), 1);
    EXPECT_EQ(dialog.Edit(kLength)->text(), QStringLiteral("200*"));
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&dialog, kUnitLabel))->text(), QStringLiteral("mm"));
    // Only the display changes. The same 0.2 m is 20 in cm and 200 in mm, while the stored value
    // stays in the base unit.
    EXPECT_DOUBLE_EQ(owner.length.GetValue(), 0.2);
    EXPECT_EQ(owner.unitChanges, 1);
    // The choice is saved under the owner's class key. The entry name is the control id in hex,
    // 0x03E9 = 1001, and the value starts with the unit key in decimal, 0x0503 = 1283.
    EXPECT_EQ(CKestrelApp::GetProfileString("TESTDLG", "0x03E9").substr(0, 4), "1283");
    // A value not bound to this dialog is not served.
    CWDouble stray;
    EXPECT_EQ(dialog.OnItemUnit(&stray), 0);
}

TEST_F(DialogBaseTest, F8WalksTheWrongInputsAndEndsAfterTheLast) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    owner.count.SetValue(12);  // outside 0…9
    // Loads the 12 into the edit as well, so that item and field agree when the check runs.
    dialog.ExchangeItems(false);
    owner.SetStatus(kStatusFaulty);
    EXPECT_EQ(dialog.CheckAndShowErrors(), 0);
    Settle();
    // Only count is listed: length is still 0.2 m and within its limits, and the text item has no
    // range test.
    EXPECT_EQ(dialog.m_ErrorList, std::vector<int>{kCount});
    const std::string warning = PromptText(dialog);
    EXPECT_NE(warning.find("Wert von 0.0 bis 9.00"), std::string::npos) << warning;
    EXPECT_TRUE(warning.ends_with(" (F8 = nächste Falscheingabe)")) << warning;
    EXPECT_EQ(dialog.Prompt()->Kind(), 1);
    // A wrong field is red even with the focus.
    EXPECT_EQ(dialog.Edit(kCount)->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Still wrong: F8 repeats the message.
    QTest::keyClick(dialog.Edit(kCount), Qt::Key_F8);
    EXPECT_TRUE(dialog.isVisible());
    // Corrected: F8 ends the dialog as OK would.
    dialog.Edit(kCount)->setText("4");
    QTest::keyClick(dialog.Edit(kCount), Qt::Key_F8);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
    // The 4 was put into the edit only. Finding it in the item shows that ending with F8 also
    // stores the input.
    EXPECT_EQ(owner.count.GetValue(), 4);
}

TEST_F(DialogBaseTest, EnterMovesOnUnlessOnOkOrWithAlt) {
    SetEnterMovesOnOption(true);
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    dialog.Edit(kCount)->setFocus();
    QTest::keyClick(dialog.Edit(kCount), Qt::Key_Return);
    Settle();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), dialog.Edit(kName));
    // With Alt, Enter ends the dialog from an edit even though the option is on.
    QTest::keyClick(dialog.Edit(kName), Qt::Key_Return, Qt::AltModifier);
    EXPECT_FALSE(dialog.isVisible());

    TestDialog second(&owner);
    second.Bind(owner);
    test::ShowActive(second);
    // A click on the OK button must end the dialog too, whatever the option says about Enter. A
    // second dialog is needed because the first is already closed.
    QTest::mouseClick(qobject_cast<QPushButton*>(FindControl(&second, 1)), Qt::LeftButton);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(second.result(), 1);
}

TEST_F(DialogBaseTest, ParsedEditFiltersChecksFormatAndRange) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    CParsedEdit* length = dialog.Edit(kLength);
    length->setFocus();
    length->clear();
    QTest::keyClicks(length, "1,5-");  // the minus is refused
    EXPECT_EQ(length->text(), QStringLiteral("1,5"));
    // The beep count adds up over the test: one for the refused minus, then one more when "1,5,"
    // cannot be left.
    EXPECT_EQ(prompter.Beeps(), 1);
    QTest::keyClicks(length, ",");
    QTest::keyClick(length, Qt::Key_Tab);  // "1,5," fails on leaving: the focus stays
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), length);
    EXPECT_EQ(prompter.Beeps(), 2);
    length->setText("50");  // 0.5 m: within its limits, so the field can be left

    // Out of range: the first Tab warns and keeps the focus, the second leaves with 0x405.
    CParsedEdit* count = dialog.Edit(kCount);
    count->setFocus();
    Settle();
    // The steps below send keys to count and only mean something if it really has the focus, so
    // the test stops here otherwise.
    ASSERT_EQ(QApplication::focusWidget(), count);
    count->clear();
    QTest::keyClicks(count, "12");
    // Earlier steps may already have reported changes, so the test compares with this count and
    // not with zero.
    const int before = owner.changes;
    QTest::keyClick(count, Qt::Key_Tab);
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), count);
    EXPECT_NE(PromptText(dialog).find("Wert von"), std::string::npos) << PromptText(dialog) << "|" << count->text().toStdString();
    EXPECT_EQ(owner.changes, before);
    count->setModified(true);
    QTest::keyClick(count, Qt::Key_Tab);
    Settle();
    EXPECT_NE(QApplication::focusWidget(), count);
    EXPECT_EQ(owner.changes, before + 1);
    // The range test warns but does not reject: 12 is stored although the limit is 9. The check
    // over the whole dialog is what lists such a value later.
    EXPECT_EQ(owner.count.GetValue(), 12);

    // No range test for min = max = 0 with check flag 0 (the text item).
    CParsedEdit* name = dialog.Edit(kName);
    name->setFocus();
    QTest::keyClicks(name, "x");
    QTest::keyClick(name, Qt::Key_Tab);
    Settle();
    EXPECT_NE(QApplication::focusWidget(), name);
}

TEST_F(DialogBaseTest, SpinUndoAndReadOnly) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    CParsedEdit* count = dialog.Edit(kCount);
    count->setText("9");
    // Step 0 counts up and step 1 down. At the upper limit 9 the text stays and a beep follows;
    // "1,5" is no integer and beeps too.
    count->SpinStep(0);
    EXPECT_EQ(count->text(), QStringLiteral("9"));
    EXPECT_EQ(prompter.Beeps(), 1);
    count->setText("1,5");
    count->SpinStep(0);
    EXPECT_EQ(prompter.Beeps(), 2);
    count->setText("4");
    count->SpinStep(1);
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    // A spin step is stored in the item at once, without leaving the field.
    EXPECT_EQ(owner.count.GetValue(), 3);
    // Alt+Backspace with an empty history beeps.
    QTest::keyClick(count, Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(prompter.Beeps(), 3);
    // Read-only and back: the tab stop returns only where there was one.
    count->SetReadOnly(true);
    EXPECT_FALSE(count->focusPolicy() & Qt::TabFocus);
    count->SetReadOnly(false);
    EXPECT_TRUE(count->focusPolicy() & Qt::TabFocus);
    CParsedEdit* name = dialog.Edit(kName);
    // ClickFocus does not contain the tab bit. Switching read-only on and off must bring back this
    // policy and not add a tab stop.
    name->setFocusPolicy(Qt::ClickFocus);
    name->SetReadOnly(true);
    name->SetReadOnly(false);
    EXPECT_FALSE(name->focusPolicy() & Qt::TabFocus);
}

TEST_F(DialogBaseTest, PromptUnitAndHistoryWindows) {
    TestDialog dialog(&owner);
    dialog.Bind(owner);
    test::ShowActive(dialog);
    CPromptMessage* prompt = dialog.Prompt();
    prompt->Show(0, std::string("eins\r\nzwei"));
    // Carriage return and line feed each become one space, hence the two spaces.
    EXPECT_EQ(prompt->Text(), "eins  zwei");
    prompt->Show(0, std::string("drei"));
    prompt->Show(0, std::string("drei"));
    // Showing "drei" twice does not push it into the previous text. A call without text then goes
    // back to "eins  zwei".
    EXPECT_EQ(prompt->PreviousText(), "eins  zwei");
    prompt->Show(0, std::nullopt);
    EXPECT_EQ(prompt->Text(), "eins  zwei");

    CDlgEinheit unit(&dialog);
    // The key is set before the window is shown, since it decides which row is selected: 0x0502
    // selects row 2, "cm". Choose writes the key of the current row back, here 0x0500 for row 0.
    unit.m_nUnitKey = 0x0502;
    unit.show();
    EXPECT_EQ(unit.List()->count(), 5);
    EXPECT_EQ(unit.List()->currentRow(), 2);
    EXPECT_EQ(unit.List()->currentItem()->text(), QStringLiteral("cm"));
    test::SaveScreenshot(unit, "DialogBase_UnitChoice");
    unit.List()->setCurrentRow(0);
    unit.Choose();
    EXPECT_EQ(unit.m_nUnitKey, 0x0500);
    EXPECT_EQ(unit.result(), 1);

    WriteMainProfile("[Global]\nUndoSize=5\n");
    // Has to come after the profile is written, so that the new UndoSize is used and not a size
    // read earlier.
    CWerte::ForgetUndoSize();
    CWString item;
    item.SetAttributes(1, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0);
    for (const char* text : {"alt", "", "neu"}) item.PushUndo(text);
    CDlgHistorie history(&dialog);
    history.SetWerte(&item);
    EXPECT_TRUE(history.Fill());
    history.show();
    test::SaveScreenshot(history, "DialogBase_History");
    std::vector<std::string> listed;
    for (int i = 0; i < history.List()->count(); ++i) listed.push_back(history.List()->item(i)->text().toStdString());
    // The newest entry comes first, and the empty text is left out: "alt", "", "neu" gives "neu",
    // "alt".
    EXPECT_EQ(listed, (std::vector<std::string>{"neu", "alt"}));
    history.OnOK();
    CDlgHistorie empty(&dialog);
    EXPECT_EQ(empty.exec(), 2);  // without an item it ends as Cancel

    CZeigFehler errors(&dialog);
    // The line break separates the messages. The text is fixed sample input for the picture and
    // does not come from the owner's items.
    errors.SetErrorText("Anzahl: Wert von 0 bis 9\nLänge: Wert von 10 bis 100 cm");
    errors.show();
    test::SaveScreenshot(errors, "DialogBase_InputErrors");
}

}  // namespace
}  // namespace kestrel::ui

namespace kestrel::ui {
namespace {

// A dialog deleted while one of its controls has the focus: the focus leaves
// the control while the dialog part is already gone, and must not reach it.
TEST(DialogBaseLifetimeTest, DeletedWithAFocusedControl) {
    QWidget host;
    auto* dialog = new CQMTDialog(0, nullptr, nullptr, 0);
    auto* edit = new CParsedEdit(dialog);
    SetControlId(edit, 1001);
    // The Qt::Widget flag turns the dialog from a window of its own into a child inside host, so
    // host is the window that must be activated for the edit to get the focus.
    dialog->setParent(&host, Qt::Widget);
    dialog->show();
    test::ShowActive(host);
    edit->setFocus();
    // C++ runs the CQMTDialog destructor first and the QWidget one after it, and only the latter
    // deletes the child edit. The edit therefore loses the focus when its parent is no longer a
    // CQMTDialog. Deleting the dialog also removes it from host, so it is not deleted twice.
    delete dialog;
    // Getting here without a crash is the whole result.
    SUCCEED();
}

}  // namespace
}  // namespace kestrel::ui
