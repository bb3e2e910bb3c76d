// Combo boxes, picture buttons, tab order, sheets and row lists on test pages.
#include "tests/foundation/FoundationTestEnv.h"
#include "tests/ui/GuiTestSupport.h"

#include "foundation/strings/FormatText.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "ui/controls/BitmapButtons.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/PropertySheet.h"
#include "ui/controls/QMTDialog.h"
#include "ui/controls/SmallControls.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

namespace kestrel::ui {
namespace {

// A page that records what reaches it.
class RecordingPage : public CQMTDialog {
public:
    // Has no owner object (the third argument is null), so the tests bind their items to the
    // controls themselves.
    explicit RecordingPage(const DialogTemplate& layout, QWidget* parent = nullptr) : CQMTDialog(1, parent, nullptr, 0) {
        BuildFromTemplate(*this, layout);
    }
    std::intptr_t OnFreeInput(int id, CWerte* item) override {
        freeInputs.emplace_back(id, item);
        return 1;
    }
    void OnBitmapButton(int index, QWidget*) override { buttons.push_back(index); }
    // Next and previous go into one vector as +1 and -1, so a test can check their order as well
    // as their number.
    void OnNextMask(QWidget*) override { masks.push_back(+1); }
    void OnPreviousMask(QWidget*) override { masks.push_back(-1); }
    void OnPageCommand(int command) override { commands.push_back(command); }
    std::vector<std::pair<int, CWerte*>> freeInputs;
    std::vector<int> buttons, masks, commands;
};

// The Enter option is not held by a page, so it is reset before each test; otherwise a value set
// elsewhere could change how the keys act here.
class ControlsTwoTest : public test::FoundationTest {
protected:
    void SetUp() override {
        test::FoundationTest::SetUp();
        SetEnterMovesOnOption(false);
    }
    // Handling one event can post the next, for example when the focus is handed on. Several
    // passes let such chains run out before a test looks at the result.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
};

// The id must equal that of the control, since binding finds the control by it. The default 0x18
// allows help (0x08) and free input (0x10), and without the latter F6 would do nothing. Kind
// 0xFFFF is plain text.
CWString TextItem(int id, unsigned short caps = 0x18) {
    CWString item;
    item.SetAttributes(static_cast<unsigned short>(id), 0, 0, caps, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0);
    return item;
}

TEST_F(ControlsTwoTest, ComboPartnerEditDisplayWindowAndHeadings) {
    RecordingPage page({1, "Kombis",
                        {{200, CtlKind::Combo, "", 0, 0}, {210, CtlKind::Combo, "", 1, 0}, {211, CtlKind::Edit, "", 1, 1},
                         {220, CtlKind::Edit, "", 2, 0}, {1, CtlKind::DefaultButton, "&Weiter", 3, 0}}});
    CWString free = TextItem(200);
    CWString shown = TextItem(210);
    auto* combo = qobject_cast<CMyComboBox*>(FindControl(&page, 200));
    combo->addItems({QStringLiteral("@Gase"), QStringLiteral("Erdgas"), QStringLiteral("Flüssiggas")});
    // Binding returns the combo that already stands on the page instead of making a new one. The
    // third argument is mode 2 here, while the second combo passes 211, the id of the edit beside
    // it.
    ASSERT_EQ(CMyComboBox::SubclassItem(free, &page, 2, false, 10530, 24, true), combo);
    auto* withDisplay = qobject_cast<CMyComboBox*>(FindControl(&page, 210));
    withDisplay->addItems({QStringLiteral("rund"), QStringLiteral("eckig")});
    ASSERT_EQ(CMyComboBox::SubclassItem(shown, &page, 211, true, 0, 0, true), withDisplay);
    test::ShowActive(page);

    // Mode 2, list shown 0: the partner edit in the combo's place.
    EXPECT_FALSE(combo->ListShown());
    EXPECT_TRUE(combo->isHidden());
    ASSERT_NE(combo->Partner(), nullptr);
    EXPECT_FALSE(combo->Partner()->isHidden());
    // The partner edit is created at run time, so its id lies far above those of the layout and
    // can't collide with them.
    EXPECT_GE(combo->PartnerId(), 60000);
    // The partner works on a value of its own but under the item's id 200, so the page still sees
    // the same item number.
    EXPECT_EQ(combo->Partner()->GetWerte()->GetID(), 200);
    combo->SetItemText("Biogas");  // not in the list: into the partner edit
    EXPECT_EQ(combo->Partner()->text(), QStringLiteral("Biogas"));
    EXPECT_EQ(combo->GetItemText(), "Biogas");
    // F6 brings the list back and tells the page with the partner value.
    combo->Partner()->setFocus();
    QTest::keyClick(combo->Partner(), Qt::Key_F6);
    EXPECT_TRUE(combo->ListShown());
    EXPECT_FALSE(combo->isHidden());
    // The page is told the combo's id 200 together with the partner's value, not with the bound
    // item itself.
    ASSERT_EQ(page.freeInputs.size(), 1u);
    EXPECT_EQ(page.freeInputs[0].first, 200);
    EXPECT_EQ(page.freeInputs[0].second, &combo->m_PartnerValue);

    // The display window stands in until the focus comes and shows the text again after.
    QLineEdit* display = withDisplay->DisplayWindow();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(withDisplay->isHidden());
    EXPECT_FALSE(display->isHidden());
    // Focusing the display window is how the user enters the combo: the window gives way, the
    // combo appears and takes the focus. When the focus moves on to edit 220, the combo hides
    // again and the display shows the new selection.
    display->setFocus();
    Settle();
    EXPECT_FALSE(withDisplay->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), withDisplay);
    withDisplay->setCurrentIndex(1);
    qobject_cast<QWidget*>(FindControl(&page, 220))->setFocus();
    Settle();
    EXPECT_TRUE(withDisplay->isHidden());
    EXPECT_EQ(display->text(), QStringLiteral("eckig"));

    // Headings and the drop-down width after a refill.
    EXPECT_TRUE(ComboRowOf(QStringLiteral("@Gase")).heading);
    EXPECT_EQ(ComboRowOf(QStringLiteral("@Gase")).text, QStringLiteral("Gase"));
    EXPECT_FALSE(ComboRowOf(QStringLiteral("Erdgas")).heading);
    withDisplay->ResetContent();
    const QString widest = QStringLiteral("ein sehr langer Eintrag der Liste");
    withDisplay->addItems({QStringLiteral("kurz"), widest});
    display->setFocus();  // the display window hands the focus on
    Settle();
    // The width must follow the new entries. Only a lower bound is checked, as margins and a
    // scroll bar may add to the text width.
    EXPECT_GE(withDisplay->DropDownWidth(), QFontMetrics(withDisplay->font()).horizontalAdvance(widest));
    test::SaveScreenshot(page, "Controls_Combos");
}

TEST_F(ControlsTwoTest, CustomItemsPicturesTypeAheadAndTheTypeList) {
    RecordingPage page({1, "Bilder", {{300, CtlKind::CustCombo, "", 0, 0}, {301, CtlKind::WrzCombo, "", 1, 0}}});
    auto* combo = qobject_cast<CCustComboBox*>(FindControl(&page, 300));
    const std::string stored = FormatString(10587, 424);
    // The part before the semicolon is the text. The part after it names the picture, and @ there
    // stands for a bitmap, unlike the @ at the start of an entry, which makes a heading.
    EXPECT_EQ(stored, "Übergang konisch;@424");
    combo->AddItem(FormatString(10586, 453));
    combo->AddItem(stored);
    combo->AddItem("@Sonstige");
    combo->AddItem("Uhr;|3");
    combo->AddItem("Ufer");
    combo->SetCurSel(1);
    // GetItemText gives the text alone, GetLBText the entry as stored, with its picture part. An
    // index past the five entries gives an empty string rather than an error.
    EXPECT_EQ(combo->GetItemText(), "Übergang konisch");
    EXPECT_EQ(combo->GetLBText(1), stored);
    EXPECT_EQ(combo->GetLBText(9), "");
    const CustItemParts parts = ParseCustItem(stored);
    EXPECT_EQ(parts.picture, CustItemParts::Bitmap);
    EXPECT_EQ(parts.pictureName, "424");
    EXPECT_EQ(ParseCustItem("Uhr;|3").pictureName, "150");
    EXPECT_EQ(ParseCustItem("@Sonstige").picture, CustItemParts::Heading);
    // The text stands 25 pixels right of the picture; a heading keeps the offset.
    QImage image(200, 32, QImage::Format_ARGB32);
    QPainter painter(&image);
    // The return value is the text offset, and the offset reached so far is passed in as the fifth
    // argument. The bitmap item turns 0 into 25, the heading passes 25 through, and the "|3" item
    // widens it to 40.
    EXPECT_EQ(DrawCustItem(painter, QRect(0, 0, 200, 32), stored, false, 0, page.palette()), 25);
    EXPECT_EQ(DrawCustItem(painter, QRect(0, 0, 200, 32), "@Sonstige", false, 25, page.palette()), 25);
    EXPECT_EQ(DrawCustItem(painter, QRect(0, 0, 200, 32), "Uhr;|3", false, 25, page.palette()), 40);
    painter.end();
    // An empty prefix finds nothing instead of matching the first entry.
    EXPECT_EQ(combo->FindItemPrefix(-1, ""), -1);
    EXPECT_EQ(combo->currentIndex(), 1);

    // Type-ahead: the next item after the selection with that first letter, wrapping.
    test::ShowActive(page);
    combo->setFocus();
    std::vector<int> changes;
    // Connected before SetCurSel, so the count of one below also shows that a selection made by
    // code is not reported, only the one made by the key.
    QObject::connect(combo, &CMyComboBox::selectionChanged, [&](int i) { changes.push_back(i); });
    combo->SetCurSel(4);  // "Ufer"
    QTest::keyClick(combo, Qt::Key_U);
    Settle();
    EXPECT_EQ(combo->currentIndex(), 3);  // wrapped: "Uhr" ("Ü" is no "U")
    EXPECT_EQ(changes.size(), 1u);

    auto* types = qobject_cast<CComboWrzTyp*>(FindControl(&page, 301));
    // The number stored with each entry is the record to look up. With 1 in the first field both
    // limits are shown, "11.0 - 24.0 kW"; with 0 only the upper one.
    types->recordSource = [](int recno) -> std::optional<WrzRecord> {
        if (recno == 7) return WrzRecord{1, 11, 24};
        if (recno == 8) return WrzRecord{0, 11, 24};
        return std::nullopt;
    };
    types->addItem(QStringLiteral("Brennwert"), 7);
    types->addItem(QStringLiteral("Niedertemperatur"), 8);
    EXPECT_EQ(types->OutputText(0), "11.0 - 24.0 kW");
    EXPECT_EQ(types->OutputText(1), "24.0 kW");
    EXPECT_FALSE(types->ShowWrzInfo());  // no panel factory: no panel
    // The least a panel must do: it counts each window it creates and then reports that it has
    // one. The counter belongs to the test, so it can be read after the factory has handed the
    // panel over.
    struct Panel : IWrzInfoPanel {
        explicit Panel(int* made) : made(made) {}
        void Reset() override {}
        bool HasWindow() const override { return window; }
        bool CreateWindow(QWidget*) override {
            ++*made;
            return window = true;
        }
        void MoveTo(const QPoint&) override {}
        void ShowRecord(int) override {}
        int* made;
        bool window = false;
    };
    int made = 0;
    CComboWrzTyp::SetPanelFactory([&made] { return std::make_unique<Panel>(&made); });
    CComboWrzTyp second;
    // The first call creates the window. The second finds it already there, returns false and
    // creates no other, so made stays at 1.
    EXPECT_TRUE(second.ShowWrzInfo());
    EXPECT_FALSE(second.ShowWrzInfo());
    EXPECT_EQ(made, 1);
    // The factory is shared by all combos and refers to the local made, so it must be taken back
    // before the test ends.
    CComboWrzTyp::SetPanelFactory(nullptr);
    test::SaveScreenshot(page, "Controls_CustomCombos");
}

TEST_F(ControlsTwoTest, PictureButtonGroupsToggleAndFlatButton) {
    RecordingPage page({1, "Knöpfe",
                        {{400, CtlKind::BitmapButton, "KNOPF", 0, 0}, {-1, CtlKind::Label, "eins", 0, 1},
                         {401, CtlKind::BitmapButton, "KNOPF", 0, 2}, {-1, CtlKind::Label, "zwei", 0, 3},
                         {402, CtlKind::BitmapButton, "KNOPF", 0, 4}, {-1, CtlKind::Label, "drei", 0, 5},
                         {410, CtlKind::BitmapButton, "KNOPF", 1, 0}, {-1, CtlKind::Label, "Klappe", 1, 1},
                         {420, CtlKind::FlatButton, "KNOPF", 1, 2}}});
    // All three buttons share this variable, which holds the index of the pressed one. Its value 1
    // presses the middle button as the group is built.
    int shared = 1;
    CQMTBitmapButtonGroup radios;
    for (int id : {400, 401, 402}) ASSERT_TRUE(radios.AddButton(&page, id, false, &shared));
    test::ShowActive(page);
    Settle();
    EXPECT_EQ(radios.GetPressedIndex(), 1);
    EXPECT_TRUE(radios.IsRadio());
    // Only the pressed button of a radio group is a tab stop, so Tab passes the group in one step
    // and the arrow keys move within it.
    EXPECT_TRUE(radios.Button(1)->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(radios.Button(0)->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(page.buttons.empty());  // selecting while adding is not reported
    // Right arrow skips a disabled button.
    radios.Select(0, true);
    radios.EnableButton(1, false);
    // The caption belongs to its button and is grayed along with it.
    EXPECT_FALSE(LabelOf(radios.Button(1))->isEnabled());
    QTest::keyClick(radios.Button(0), Qt::Key_Right);
    Settle();
    EXPECT_EQ(radios.GetPressedIndex(), 2);
    EXPECT_EQ(shared, 2);
    EXPECT_EQ(page.buttons, std::vector<int>{2});
    QTest::keyClick(radios.Button(2), Qt::Key_Right);  // nothing after the last
    EXPECT_EQ(radios.GetPressedIndex(), 2);
    // Disabling the pressed one leaves none pressed.
    radios.EnableButton(2, false);
    EXPECT_EQ(radios.GetPressedIndex(), -1);

    // A toggle whose variable is -1 is disabled, and so is its caption. The group does not watch
    // the variable, so after setting it to 0 the test must call RefreshToggle, which enables the
    // button unpressed and reports index 0 to the page.
    int flap = -1;
    CQMTBitmapButtonGroup toggle;
    ASSERT_TRUE(toggle.AddButton(&page, 410, true, &flap));
    EXPECT_FALSE(toggle.Button(0)->isEnabled());
    EXPECT_FALSE(LabelOf(toggle.Button(0))->isEnabled());
    flap = 0;
    page.buttons.clear();
    toggle.RefreshToggle();
    Settle();
    EXPECT_TRUE(toggle.Button(0)->isEnabled());
    EXPECT_FALSE(toggle.Button(0)->Pressed());
    EXPECT_EQ(flap, 0);
    EXPECT_EQ(page.buttons, std::vector<int>{0});
    // Space held toggles once.
    toggle.Button(0)->setFocus();
    // Two presses without a release imitate a key held down and repeating. Only the first may act,
    // so flap goes from 0 to 1 and not back again.
    QTest::keyPress(toggle.Button(0), Qt::Key_Space);
    QTest::keyPress(toggle.Button(0), Qt::Key_Space);
    QTest::keyRelease(toggle.Button(0), Qt::Key_Space);
    EXPECT_EQ(flap, 1);

    auto* flat = qobject_cast<CQMTFlatButton*>(FindControl(&page, 420));
    // The picture name is the button's text plus a letter for the state: U at rest and F under the
    // mouse.
    EXPECT_EQ(flat->CurrentPicture(), QStringLiteral("KNOPFU"));
    // The event is built and sent by hand, so the test does not depend on where a real pointer
    // stands.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(flat, &enter);
    EXPECT_EQ(flat->CurrentPicture(), QStringLiteral("KNOPFF"));
    test::SaveScreenshot(page, "Controls_PictureButtons");
}

// An embedded page must not trap the focus: Tab on its last control and Shift+Tab on its first go
// on to the neighbours of the container.
TEST_F(ControlsTwoTest, EmbeddedPagesLeaveAtTheirEnds) {
    // A host with a tab control between two edits; the page inside has two edits.
    RecordingPage host({1, "Reiter",
                        {{500, CtlKind::Edit, "", 0, 0}, {501, CtlKind::TabControl, "", 1, 0}, {502, CtlKind::Edit, "", 2, 0}}});
    auto* tabs = qobject_cast<CQMTCtrlTab*>(FindControl(&host, 501));
    auto* page = new RecordingPage({2, "Seite", {{510, CtlKind::Edit, "", 0, 0}, {511, CtlKind::Edit, "", 1, 0}}});
    tabs->addTab(page, QStringLiteral("Seite"));
    test::ShowActive(host);
    FindControl(page, 511)->setFocus();
    QTest::keyClick(FindControl(page, 511), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(&host, 502));
    FindControl(page, 510)->setFocus();
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are needed to imitate
    // it.
    QTest::keyClick(FindControl(page, 510), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(&host, 500));
    // Shift+Tab onto the tab control lands on the page's last control.
    FindControl(&host, 502)->setFocus();
    QTest::keyClick(FindControl(&host, 502), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(page, 511));

    // A page with one control in a tab control, and a page in a static frame.
    RecordingPage master({1, "Master", {{600, CtlKind::TabControl, "", 0, 0}, {601, CtlKind::Frame, "", 1, 0}}});
    auto* single = new RecordingPage({3, "Einzeln", {{610, CtlKind::Edit, "", 0, 0}}});
    qobject_cast<CQMTCtrlTab*>(FindControl(&master, 600))->addTab(single, QStringLiteral("1"));
    auto* framed = new RecordingPage({4, "Rahmen", {{620, CtlKind::Edit, "", 0, 0}, {621, CtlKind::Edit, "", 1, 0}}},
                                     FindControl(&master, 601));
    // In Qt a dialog with a parent is still a window of its own. These flags turn it into an
    // ordinary child of the frame. Setting them hides the widget, which is why it is shown
    // explicitly below.
    framed->setWindowFlags(Qt::Widget);
    test::ShowActive(master);
    framed->show();
    // The only control of this page is both its first and its last, so Tab and Shift+Tab each
    // leave the page from it.
    FindControl(single, 610)->setFocus();
    QTest::keyClick(FindControl(single, 610), Qt::Key_Tab);
    QTest::keyClick(FindControl(single, 610), Qt::Key_Backtab, Qt::ShiftModifier);
    FindControl(framed, 621)->setFocus();
    QTest::keyClick(FindControl(framed, 621), Qt::Key_Tab);
    FindControl(framed, 620)->setFocus();
    QTest::keyClick(FindControl(framed, 620), Qt::Key_Backtab, Qt::ShiftModifier);
    Settle();
    // The master's own layout holds only the two containers, so all four keys reach it as a change
    // of mask: +1 and -1 from the tab page, then the same from the framed one.
    EXPECT_EQ(master.masks, (std::vector<int>{+1, -1, +1, -1}));

    EXPECT_EQ(LinkAddress("http://a.de"), "http://a.de");
    EXPECT_EQ(LinkAddress("https://a.de"), "https://a.de");
    EXPECT_EQ(LinkAddress("a.de"), "http://a.de");
    EXPECT_EQ(LinkAddress("file:///etc/passwd"), std::nullopt);
    QString opened;
    CHomePage::SetOpener([&](const QString& url) { opened = url; });
    CHomePage link(QStringLiteral("https://a.de"), &host);
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("https://a.de"));
    // The chooser answers as if the user had cancelled. BrowseForFolder then returns false and
    // also empties the string, so a caller that wants to keep its old folder must save it first.
    CFolderBrowse::SetChooser([](QWidget*, const std::string&) -> std::optional<std::string> { return std::nullopt; });
    std::string folder = "x";
    EXPECT_FALSE(CFolderBrowse().BrowseForFolder(nullptr, "Datenordner", folder));
    EXPECT_TRUE(folder.empty());
}

// The page id is derived from the caption number, which keeps the pages of a sheet apart. Both
// pages hold an edit 700, so that control must be looked up through its page, not through the
// sheet.
class CheckedPage : public CQMTPropPage {
public:
    CheckedPage(unsigned caption) : CQMTPropPage(20 + static_cast<int>(caption), caption, nullptr) {
        BuildFromTemplate(*this, {1, "", {{700, CtlKind::Edit, "", 0, 0}}});
    }
};

TEST_F(ControlsTwoTest, SheetButtonsStartPageAndPagesThatCannotBeLeft) {
    CQMTPropSheet sheet(106, nullptr);
    auto* first = new CheckedPage(10371);
    auto* second = new CheckedPage(10372);
    sheet.AddPage(first);
    sheet.AddPage(second);
    CWDouble number;
    // Kind 8 is a number that may have a decimal separator. The id 700 ties it to the edit of the
    // second page; the first page stays without an item.
    number.SetAttributes(700, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0);
    second->AddItem(&number);
    CParsedEdit::SubclassItem(number, second);
    sheet.Open();
    EXPECT_EQ(qobject_cast<QPushButton*>(FindControl(&sheet, 1))->text(), QStringLiteral("&Weiter"));
    EXPECT_EQ(qobject_cast<QPushButton*>(FindControl(&sheet, 2))->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(qobject_cast<QPushButton*>(FindControl(&sheet, 57670))->text(), QStringLiteral("&Hilfe"));
    // The three buttons checked above are all there are.
    EXPECT_EQ(sheet.findChildren<QPushButton*>().size(), 3);  // no Apply
    test::SaveScreenshot(sheet, "Controls_Sheet");
    sheet.Tabs()->setCurrentIndex(1);
    // A malformed number keeps the page.
    auto* edit = qobject_cast<CParsedEdit*>(FindControl(second, 700));
    SetDecimalSeparator(",");
    // The second comma makes the text invalid for a number. QLineEdit clears its modified flag in
    // setText, so the flag is set by hand to make the text look typed.
    edit->setText("1,5,");
    edit->setModified(true);
    sheet.Tabs()->setCurrentIndex(0);
    // The page change is refused and the sheet stays on the second page. Once the text is valid,
    // OnOK goes through and stores index 1 as the next start page.
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    edit->setText("1,5");
    sheet.OnOK();
    EXPECT_EQ(sheet.result(), 1);
    EXPECT_EQ(sheet.m_nStartPage, 1);  // opened again, it starts on the second page
    sheet.Open();
    EXPECT_EQ(sheet.ActiveIndex(), 1);
    sheet.reject();
    sheet.Open();
    EXPECT_EQ(sheet.ActiveIndex(), 1);  // Cancel leaves the remembered page
    // 0x411 with 5 ends through OK with the select request (-1, 5).
    EXPECT_EQ(second->SendMessage(0x411, 5, 0), 1);
    Settle();
    EXPECT_EQ(second->m_SelectRequest[0], -1);
    EXPECT_EQ(second->m_SelectRequest[1], 5);
    EXPECT_FALSE(sheet.isVisible());
}

// Every row carries the same two control ids, so a control is found only through its own row.
class Row : public CListDialog {
public:
    explicit Row(int n) : CListDialog(n) {
        BuildFromTemplate(*this, {543, "", {{800, CtlKind::Edit, "", 0, 0}, {801, CtlKind::Edit, "", 0, 1}}});
    }
};

TEST_F(ControlsTwoTest, RowListsColoursTabsAndSizes) {
    RecordingPage page({1, "Zeilen",
                        {{900, CtlKind::Edit, "", 0, 0}, {901, CtlKind::RowList, "", 1, 0}, {902, CtlKind::Edit, "", 2, 0},
                         {903, CtlKind::QTabList, "", 3, 0}}});
    auto* list = dynamic_cast<CListDlg*>(FindControl(&page, 901));
    std::vector<Row*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(new Row(i));
        list->AddRow(rows.back());
    }
    // The background goes by place: even rows are pale yellow, odd rows white.
    EXPECT_EQ(rows[0]->Background(), QColor(255, 255, 192));
    EXPECT_EQ(rows[1]->Background(), QColor(255, 255, 255));
    EXPECT_EQ(rows[2]->Background(), QColor(255, 255, 192));
    auto* table = dynamic_cast<CLBQtabStd*>(FindControl(&page, 903));
    table->AddRow("0.130\t0.130\t-");
    table->AddRow("0.140\t0.140\tja");
    table->SetSelected(1);
    test::ShowActive(page);
    // Tab through the rows, out at the end; Shift+Tab out at the start.
    list->SelectRow(0);
    FindControl(rows[0], 801)->setFocus();
    // Leaving the last edit of a row enters the first edit of the next one, and the selection
    // follows the focus. From the last row the focus goes on to edit 902, and backwards from the
    // first row to edit 900.
    QTest::keyClick(FindControl(rows[0], 801), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(rows[1], 800));
    EXPECT_EQ(list->Selected(), 1);
    list->SelectRow(2);
    FindControl(rows[2], 801)->setFocus();
    QTest::keyClick(FindControl(rows[2], 801), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(&page, 902));
    list->SelectRow(0);
    FindControl(rows[0], 800)->setFocus();
    QTest::keyClick(FindControl(rows[0], 800), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), FindControl(&page, 900));
    // Ctrl+Tab in a row acts on the page.
    QTest::keyClick(FindControl(rows[1], 800), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(page.commands, std::vector<int>{1054});

    // The third argument limits the rows shown at once. Ten rows still fit without a scroll bar,
    // while eleven keep the height of 204 and get one.
    EXPECT_EQ(RowListSize(3, 20, 10, false).height, 62);
    EXPECT_EQ(RowListSize(10, 20, 10, false).height, 204);
    EXPECT_FALSE(RowListSize(10, 20, 10, false).scrollBar);
    EXPECT_EQ(RowListSize(11, 20, 10, false).height, 204);
    EXPECT_TRUE(RowListSize(11, 20, 10, false).scrollBar);
    // The mark in the last column picks the colours and the flag says whether the row is selected.
    // For "-" selection swaps white and red. For "ja" it is no plain swap: black with bright green
    // becomes dark green with white.
    EXPECT_EQ(CLBQtabStd::RowColours("0.13\t-", false), std::pair(QColor(255, 255, 255), QColor(255, 0, 0)));
    EXPECT_EQ(CLBQtabStd::RowColours("0.14\tja", false), std::pair(QColor(0, 0, 0), QColor(0, 255, 0)));
    EXPECT_EQ(CLBQtabStd::RowColours("0.13\t-", true), std::pair(QColor(255, 0, 0), QColor(255, 255, 255)));
    EXPECT_EQ(CLBQtabStd::RowColours("0.14\tja", true), std::pair(QColor(0, 128, 0), QColor(255, 255, 255)));
    EXPECT_EQ(rows[2]->y() - rows[0]->y(), 2 * rows[0]->height());  // stacked, not placed like windows
    test::SaveScreenshot(page, "Controls_Rows");

    // A row removed: the ones after it move up and take the colours of their places.
    list->SelectRow(2);
    // A QPointer turns null when its object is destroyed, so it can be checked after the deletion,
    // whereas rows[1] must not be used any more.
    QPointer<Row> weg = rows[1];
    list->DeleteRow(1);
    ASSERT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->Row(1), rows[2]);
    EXPECT_EQ(rows[2]->Background(), QColor(255, 255, 255));
    EXPECT_EQ(list->Selected(), 1);
    QApplication::processEvents();
    // The row is deleted later, not at once. Outside a running event loop processEvents leaves
    // such deletions pending, so they are sent explicitly here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(weg.isNull());
    // An index outside the list is ignored. Emptying the list also clears the selection to -1.
    list->DeleteRow(5);  // none there
    list->ResetContent();
    EXPECT_EQ(list->RowCount(), 0);
    EXPECT_EQ(list->Selected(), -1);
}

}  // namespace
}  // namespace kestrel::ui
