// The binding table on a test page: a check box, a radio group, a combo index
// and a combo's item data, each bound once to a value item of the owner and
// once to a plain member of the page; the way there and back as the user
// changes them, the commit to the owner and the F7 history choice.
#include "tests/foundation/FoundationTestEnv.h"
#include "tests/ui/GuiTestSupport.h"

#include "foundation/values/QMTBase.h"
#include "foundation/values/WShort.h"
#include "foundation/values/WString.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/QMTDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrel::ui {
namespace {

// Items: check box 3001, radio buttons 3011-3013, combo 3021, combo 3031, text 3041.
// Members: check box 3002, radio buttons 3014-3016, combo 3022, combo 3032, text 3042.
class Besitzer : public CQMTBase {
public:
    Besitzer() {
        // id, help, hint, caps (help), kind, units, label, state, range, min, max, check
        haken.SetAttributes(3001, 0, 0, 0x08, 1, 0, 0, 0, 0, 0, 0, 1, 0);
        art.SetAttributes(3011, 0, 0, 0x08, 1, 0, 0, 0, 0, 0, 0, 2, 0);
        wahl.SetAttributes(3021, 0, 0, 0x08, 1, 0, 0, 0, 0, 0, 0, 2, 0);
        satz.SetAttributes(3031, 0, 0, 0x08, 1, 0, 0, 0, 0, 0, 0, 0, 0);
        name.SetAttributes(3041, 0, 0, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0);
    }
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte& item) override {
        geaendert.push_back(&item);
        return true;
    }
    void SetProposal() override {}
    std::string_view GetClassKey() const override { return "BINDUNG"; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }
    CWShort haken, art, wahl, satz;
    CWString name;
    std::vector<CWerte*> geaendert;
};

const DialogTemplate kSeite = {1, "Bindung",
                               {{3001, CtlKind::Check, "Haken", 0, 0},
                                {3002, CtlKind::Check, "Haken", 0, 1},
                                {3011, CtlKind::Radio, "eins", 1, 0},
                                {3012, CtlKind::Radio, "zwei", 2, 0},
                                {3013, CtlKind::Radio, "drei", 3, 0},
                                {3021, CtlKind::Combo, "", 4, 0},
                                {3022, CtlKind::Combo, "", 4, 1},
                                {3031, CtlKind::Combo, "", 5, 0},
                                {3032, CtlKind::Combo, "", 5, 1},
                                {3041, CtlKind::Label, "", 6, 0},
                                {3042, CtlKind::Label, "", 6, 1}}};

class Seite : public CQMTDialog {
public:
    explicit Seite(Besitzer& b, bool commit = false) : CQMTDialog(1, nullptr, &b, 0) {
        BuildFromTemplate(*this, kSeite);
        // The member radio group sits in a box of its own: the two groups must not exclude each other.
        auto* box = new QWidget(this);
        auto* column = new QVBoxLayout(box);
        for (int id : {3014, 3015, 3016}) {
            auto* radio = new QRadioButton(QString::number(id), box);
            SetControlId(radio, id);
            column->addWidget(radio);
        }
        static_cast<QGridLayout*>(layout())->addWidget(box, 1, 1, 3, 1);
        for (int id : {3021, 3022, 3031, 3032}) {
            auto* combo = qobject_cast<QComboBox*>(FindControl(this, id));
            combo->addItems({"null", "eins", "zwei"});
            for (int i = 0; i < 3; ++i) combo->setItemData(i, 10 * (i + 1));
        }
        CBindung& t = Bindung();
        t.CheckBox(b.haken, commit);
        t.RadioGroup(b.art, {3011, 3012, 3013}, commit);
        t.ComboIndex(b.wahl, commit);
        t.ComboData(b.satz, commit);
        t.Text(b.name);
        t.CheckBox(m_nHaken, 3002);
        t.RadioGroup(m_nArt, {3014, 3015, 3016});
        t.ComboIndex(m_nWahl, 3022);
        t.ComboData(m_nSatz, 3032);
        t.Text(m_strName, 3042);
    }
    template <class T>
    T* Ctl(int id) {
        return qobject_cast<T*>(FindControl(this, id));
    }
    int m_nHaken = 0, m_nArt = 0, m_nWahl = 0, m_nSatz = 0;
    std::string m_strName;
};

class BindungTest : public test::FoundationTest {
protected:
    void SetUp() override {
        test::FoundationTest::SetUp();
        test::GuiApp();
        CDlgItem::SetShiftHeld(false);
    }
    void TearDown() override {
        CDlgItem::SetHistoryChooser(nullptr);
        test::FoundationTest::TearDown();
    }
};

TEST_F(BindungTest, LoadEditStoreRoundTrip) {
    Besitzer b;
    b.haken.SetValue(1);
    b.art.SetValue(2);
    b.wahl.SetValue(1);
    b.satz.SetValue(30);
    b.name.SetValue("Anlage");
    Seite s(b);
    s.m_nHaken = 0;
    s.m_nArt = 1;
    s.m_nWahl = 2;
    s.m_nSatz = 10;
    s.m_strName = "Mitglied";
    ASSERT_EQ(s.ExchangeItems(false), 1);
    test::ShowActive(s);

    // Load: items and members into their controls.
    EXPECT_TRUE(s.Ctl<QCheckBox>(3001)->isChecked());
    EXPECT_FALSE(s.Ctl<QCheckBox>(3002)->isChecked());
    EXPECT_TRUE(s.Ctl<QRadioButton>(3013)->isChecked());
    EXPECT_TRUE(s.Ctl<QRadioButton>(3015)->isChecked());
    EXPECT_EQ(s.Ctl<QComboBox>(3021)->currentIndex(), 1);
    EXPECT_EQ(s.Ctl<QComboBox>(3022)->currentIndex(), 2);
    EXPECT_EQ(s.Ctl<QComboBox>(3031)->currentIndex(), 2);  // item data 30
    EXPECT_EQ(s.Ctl<QComboBox>(3032)->currentIndex(), 0);  // item data 10
    EXPECT_EQ(s.Ctl<QLabel>(3041)->text(), QStringLiteral("Anlage"));
    EXPECT_EQ(s.Ctl<QLabel>(3042)->text(), QStringLiteral("Mitglied"));

    // The user changes every control.
    QTest::mouseClick(s.Ctl<QCheckBox>(3001), Qt::LeftButton);
    QTest::mouseClick(s.Ctl<QCheckBox>(3002), Qt::LeftButton);
    QTest::mouseClick(s.Ctl<QRadioButton>(3011), Qt::LeftButton);
    QTest::mouseClick(s.Ctl<QRadioButton>(3016), Qt::LeftButton);
    for (int id : {3021, 3022, 3031, 3032}) {
        QComboBox* combo = s.Ctl<QComboBox>(id);
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        QTest::keyClick(combo, Qt::Key_Down);  // entry 1
    }
    // Both radio groups keep one choice each.
    EXPECT_TRUE(s.Ctl<QRadioButton>(3011)->isChecked());
    EXPECT_TRUE(s.Ctl<QRadioButton>(3016)->isChecked());

    // Store: the controls into the items and members; the read-only texts stay.
    s.Ctl<QLabel>(3041)->setText("anders");
    s.Ctl<QLabel>(3042)->setText("anders");
    ASSERT_EQ(s.ExchangeItems(true), 1);
    EXPECT_EQ(b.haken.GetValue(), 0);
    EXPECT_EQ(s.m_nHaken, 1);
    EXPECT_EQ(b.art.GetValue(), 0);
    EXPECT_EQ(s.m_nArt, 2);
    EXPECT_EQ(b.wahl.GetValue(), 1);
    EXPECT_EQ(s.m_nWahl, 1);
    EXPECT_EQ(b.satz.GetValue(), 20);
    EXPECT_EQ(s.m_nSatz, 20);
    EXPECT_EQ(b.name.GetValue(), "Anlage");
    EXPECT_EQ(s.m_strName, "Mitglied");
    EXPECT_TRUE(b.geaendert.empty());  // nothing committed without the flag

    // A value the list does not hold selects nothing, and storing keeps it.
    b.wahl.SetValue(7);
    s.ExchangeItems(false);
    EXPECT_EQ(s.Ctl<QComboBox>(3021)->currentIndex(), -1);
    s.ExchangeItems(true);
    EXPECT_EQ(b.wahl.GetValue(), 7);
}

// With commit, a click or a choice reaches the owner at once (0x405 with the item).
TEST_F(BindungTest, CommitTellsTheOwnerAtOnce) {
    Besitzer b;
    Seite s(b, true);
    s.ExchangeItems(false);
    test::ShowActive(s);
    QTest::mouseClick(s.Ctl<QCheckBox>(3001), Qt::LeftButton);
    QTest::mouseClick(s.Ctl<QRadioButton>(3012), Qt::LeftButton);
    QComboBox* combo = s.Ctl<QComboBox>(3021);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_End);
    EXPECT_EQ(b.haken.GetValue(), 1);
    EXPECT_EQ(b.art.GetValue(), 1);
    EXPECT_EQ(b.wahl.GetValue(), 2);
    EXPECT_EQ(b.geaendert, (std::vector<CWerte*>{&b.haken, &b.art, &b.wahl}));
    // Changing a member's control commits nothing.
    QTest::mouseClick(s.Ctl<QCheckBox>(3002), Qt::LeftButton);
    EXPECT_EQ(b.geaendert.size(), 3u);
}

// F7 on a bound combo box and on a bound check box: the chosen earlier text
// becomes the value, the control shows it and the next store keeps it.
TEST_F(BindungTest, HistoryChoiceIsKept) {
    WriteMainProfile("[Global]\nUndoSize=5\n");
    CWerte::ForgetUndoSize();
    Besitzer b;
    for (CWShort* item : {&b.wahl, &b.haken}) {
        item->PushUndo("2");
        item->PushUndo("1");
    }
    b.wahl.SetValue(0);
    b.haken.SetValue(0);
    Seite s(b);
    s.ExchangeItems(false);
    test::ShowActive(s);
    std::vector<CWerte*> gefragt;
    CDlgItem::SetHistoryChooser([&gefragt](CWerte& item, QWidget*) -> std::optional<std::string> {
        gefragt.push_back(&item);
        return std::string(item.GetID() == 3021 ? "2" : "1");
    });

    QComboBox* combo = s.Ctl<QComboBox>(3021);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F7);
    QCheckBox* haken = s.Ctl<QCheckBox>(3001);
    haken->setFocus();
    QTest::keyClick(haken, Qt::Key_F7);
    EXPECT_EQ(gefragt, (std::vector<CWerte*>{&b.wahl, &b.haken}));
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_TRUE(haken->isChecked());

    s.ExchangeItems(true);
    EXPECT_EQ(b.wahl.GetValue(), 2);
    EXPECT_EQ(b.haken.GetValue(), 1);
    // A history choice is an edit: the owner heard of both.
    EXPECT_EQ(b.geaendert, (std::vector<CWerte*>{&b.wahl, &b.haken}));
}

// A text item on a bound combo box of the item list: the F7 choice is kept
// through the combo's own text.
TEST_F(BindungTest, HistoryChoiceOnAComboText) {
    WriteMainProfile("[Global]\nUndoSize=5\n");
    CWerte::ForgetUndoSize();
    class TextSeite : public CQMTDialog {
    public:
        explicit TextSeite(CQMTBase* owner) : CQMTDialog(1, nullptr, owner, 0) {
            BuildFromTemplate(*this, {1, "", {{3051, CtlKind::Combo, "", 0, 0}}});
            qobject_cast<QComboBox*>(FindControl(this, 3051))->addItems({"Stahl", "Schamotte", "Edelstahl"});
        }
    };
    Besitzer b;
    CWString werkstoff;
    werkstoff.SetAttributes(3051, 0, 0, 0x08, 0xFFFF, 0, 0, 0, 0, 0, 0, 0, 0);
    werkstoff.SetValue("Stahl");
    werkstoff.PushUndo("Edelstahl");
    TextSeite s(&b);
    ASSERT_NE(s.Bindung().ComboText(werkstoff), nullptr);
    s.ExchangeItems(false);
    test::ShowActive(s);
    CDlgItem::SetHistoryChooser([](CWerte&, QWidget*) -> std::optional<std::string> { return "Edelstahl"; });
    auto* combo = qobject_cast<CMyComboBox*>(FindControl(&s, 3051));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F7);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Edelstahl"));
    s.ExchangeItems(true);
    EXPECT_EQ(werkstoff.GetValue(), "Edelstahl");
}

}  // namespace
}  // namespace kestrel::ui

namespace kestrel::ui {
namespace {

// Items of the item list on a label or a button hold no text there: storing
// leaves them as they are (once, the control's empty window title replaced them).
TEST_F(BindungTest, StoringLeavesItemsOnLabelsAndButtons) {
    Besitzer b;
    class ListenSeite : public CQMTDialog {
    public:
        explicit ListenSeite(CQMTBase* owner) : CQMTDialog(1, nullptr, owner, 0) {
            BuildFromTemplate(*this, {1, "", {{3041, CtlKind::Label, "", 0, 0}, {3001, CtlKind::Check, "", 1, 0}}});
        }
    } s(&b);
    b.name.SetValue("Anlage");
    b.haken.SetValue(1);
    s.AddItem(&b.name);
    s.AddItem(&b.haken);
    s.ExchangeItems(false);
    EXPECT_EQ(qobject_cast<QLabel*>(FindControl(&s, 3041))->text(), QStringLiteral("Anlage"));
    ASSERT_EQ(s.ExchangeItems(true), 1);
    EXPECT_EQ(b.name.GetValue(), "Anlage");
    EXPECT_EQ(b.haken.GetValue(), 1);
}

}  // namespace
}  // namespace kestrel::ui
