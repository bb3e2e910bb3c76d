// The page base: titles by kind, colours, scaling for small screens, the tab
// keys, F6 and the close protocol; the stand-in pages of the factory.
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "dialogs/base/KtrDialog.h"
#include "foundation/strings/StringTable.h"
#include "foundation/values/QMTBase.h"
#include "foundation/values/WDouble.h"
#include "ui/controls/ParsedEdit.h"

#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrel::test {
namespace {

using ui::CKtrDialog;
using ui::SeitenTitelDaten;

class KeyOwner : public CQMTBase {
public:
    explicit KeyOwner(std::string key) : m_key(std::move(key)) {}
    void SetDefault(CWerte&) override {}
    void SaveDefaults() override {}
    void OnUnitChanged(CWerte&) override {}
    bool OnValueChanged(CWerte&) override { return false; }
    void SetProposal() override {}
    // The view points into m_key and is valid only while the owner lives, so the tests declare an
    // owner ahead of the page that refers to it.
    std::string_view GetClassKey() const override { return m_key; }
    bool Validate(std::string*, std::vector<int>*) override { return false; }

private:
    std::string m_key;
};

TEST(KtrDialogTest, TitlesByKind) {
    struct Fall {
        SeitenTitelDaten d;
        std::string title;
    };
    const auto d = [](std::string key) {
        SeitenTitelDaten t;
        t.key = std::move(key);
        return t;
    };
    std::vector<Fall> faelle;
    faelle.push_back({d("WRZ"), "Feuerstätte"});
    {
        auto t = d("WRZ");
        t.mehrfach = true;
        t.nummer = 2;
        t.subNummer = 1;
        faelle.push_back({t, "Feuerstätte (2.1)"});
    }
    // With the trouser piece the sub-number picks the wording, 1 for VOR and 2 for NACH. absVerb
    // is set too, so that the section count also gets its chance to add a number.
    for (int sub : {1, 2}) {
        auto t = d("VERB");
        t.hosenstueck = 1;
        t.nummer = 1;
        t.subNummer = sub;
        t.mehrfach = true;  // never a number with the trouser piece
        t.absVerb = 3;
        faelle.push_back({t, sub == 1 ? "Verbindungsstück, VOR Hosenstück" : "Verbindungsstück, NACH Hosenstück"});
    }
    {
        // Without mehrfach the sub-number stands alone: nummer 1 and subNummer 2 give "(2)", not
        // "(1.2)".
        auto t = d("VERB");
        t.absVerb = 1;
        t.nummer = 1;
        t.subNummer = 2;
        faelle.push_back({t, "Verbindungsstück (2)"});
    }
    // Only absSchorn differs between the two rounds: 0 leaves the title bare although there are
    // two sections, 1 adds the sub-number 3.
    for (int abs : {0, 1}) {
        // The lower of two sections under an attachment.
        auto t = d("SCHORN");
        t.schornAnzahl = 2;
        t.aufsatz = true;
        t.nummer = 1;
        t.subNummer = 3;
        t.absSchorn = abs;
        faelle.push_back({t, abs ? "Abgasanlage senkrecht (3)" : "Abgasanlage senkrecht"});
    }
    {
        // No attachment here, and the number shown is nummer, not the sub-number as in the case
        // before.
        auto t = d("SCHORN");
        t.schornAnzahl = 3;
        t.nummer = 2;
        faelle.push_back({t, "Abgasanlage senkrecht (2)"});
    }
    {
        // The opening's text takes the place of a number, even with three sections.
        auto t = d("SCHORN");
        t.ueberstroem = true;
        t.schornAnzahl = 3;
        faelle.push_back({t, "Abgasanlage senkrecht (Überströmöffnung)"});
    }
    {
        auto t = d("SCHORN");
        t.sonderabschnitt = true;
        faelle.push_back({t, "Aufsatz"});
    }
    faelle.push_back({d("Grunddaten"), "Grunddaten der Berechnung"});
    // An unknown key gives an empty title, not an error.
    faelle.push_back({d("XYZ"), ""});
    for (const Fall& f : faelle) EXPECT_EQ(ui::SeitenTitel(f.d), f.title) << f.d.key << " " << f.d.subNummer;
}

// 300 is 256 + 44, so its low 8 bits give red 44, while green 2 and blue 3 come from the colour
// passed in.
TEST(KtrDialogTest, ColourTextsAndScaleFactors) {
    EXPECT_EQ(ui::ParseFarbe("0 0 255", QColor(0, 0, 0)), QColor(0, 0, 255));
    // Missing components keep what they had; only the low 8 bits count.
    EXPECT_EQ(ui::ParseFarbe("300", QColor(1, 2, 3)), QColor(44, 2, 3));
    // 1024 x 768 is the reference size and yields no factors at all, so a caller must test the
    // result before using it. Smaller screens get one factor per axis.
    EXPECT_FALSE(ui::ScaleFactors(1024, 768));
    const auto f = ui::ScaleFactors(800, 600);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->first, 800.0 / 1024.0);
    EXPECT_DOUBLE_EQ(f->second, 600.0 / 768.0);
}

// A page with its own tab control 1603 of two tabs and control 110.
class TabPage : public CKtrDialog {
public:
    TabPage() : CKtrDialog(900, nullptr, nullptr, 0) {
        auto* layout = new QVBoxLayout(this);
        auto* keep = new QLabel("110", this);
        ui::SetControlId(keep, 110);
        layout->addWidget(keep);
        auto* own = new QLineEdit(this);
        layout->addWidget(own);
        tabs = new QTabWidget(this);
        ui::SetControlId(tabs, 1603);
        tabs->addTab(new QLineEdit, "a");
        tabs->addTab(new QLineEdit, "b");
        layout->addWidget(tabs);
    }
    // Belongs to the page as its Qt parent; the pointer is only for the tests' access.
    QTabWidget* tabs;
};

TEST(KtrDialogTest, SmallScreenScalesTheFontButControl110) {
    TabPage page;
    QFont f("Arial");
    f.setPixelSize(16);
    page.setFont(f);
    QWidget* keep = ui::FindControl(&page, 110);
    // At the reference size there are no factors, so the font must stay at 16.
    page.ScaleToScreen(1024, 768);
    EXPECT_EQ(page.font().pixelSize(), 16);
    page.ScaleToScreen(800, 600);
    EXPECT_EQ(page.font().pixelSize(), 13);  // 16 * 600 / 768 = 12.5
    // Qt hands a parent's font down to children without one of their own, so the page has to
    // exempt this control explicitly or it would shrink to 13 as well.
    EXPECT_EQ(keep->font().pixelSize(), 16);
    // The flag must stop the next call: scaling the 13 again by 600 / 768 would give about 10.
    page.m_bNoScaling = true;
    page.ScaleToScreen(800, 600);
    EXPECT_EQ(page.font().pixelSize(), 13);
}

TEST(KtrDialogTest, CtrlTabWalksTheOwnTabsWithoutWrapping) {
    TabPage page;
    ShowActive(page);
    page.m_nCurrentTab = 0;
    // Each step begins with the focus inside the visible tab, as it would be when the keys are
    // pressed there.
    page.tabs->widget(0)->setFocus();
    page.OnCommand(ui::PageMsg::kCmdNextTab);
    EXPECT_EQ(page.tabs->currentIndex(), 1);
    EXPECT_EQ(page.m_nCurrentTab, 1);
    page.tabs->widget(1)->setFocus();
    page.OnCommand(ui::PageMsg::kCmdNextTab);  // the last tab: the page is checked, no wrap
    EXPECT_EQ(page.tabs->currentIndex(), 1);
    page.tabs->widget(1)->setFocus();
    page.OnCommand(ui::PageMsg::kCmdPreviousTab);
    EXPECT_EQ(page.tabs->currentIndex(), 0);

    CKtrDialog plain(901, nullptr, nullptr, 0);
    plain.OnCommand(ui::PageMsg::kCmdNextTab);  // no tabs: nothing
    // -1 marks a page without a current tab, and the command must not turn it into a tab index.
    EXPECT_EQ(plain.m_nCurrentTab, -1);
}

class CountingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int f6 = 0;

protected:
    // Counts ahead of the base class, so a count of 0 means the key never reached the edit, not
    // that the edit ignored it.
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_F6) ++f6;
        QLineEdit::keyPressEvent(e);
    }
};

TEST(KtrDialogTest, F6IsDroppedAndEscapeOverTheViewIsPosted) {
    QWidget view;
    view.resize(400, 300);
    KeyOwner owner("VERB");
    auto* page = new CKtrDialog(900, nullptr, &owner, 0);
    auto* layout = new QVBoxLayout(page);
    auto* edit = new CountingEdit(page);
    layout->addWidget(edit);
    ASSERT_TRUE(page->CreateModeless(900, &view, ""));
    // A plain widget, not a page host, so the close request has to come back as a signal.
    page->m_pNotify = &view;
    // The title passed to CreateModeless is empty; this one follows from the owner's key "VERB".
    EXPECT_EQ(page->m_strTitle, "Verbindungsstück");
    EXPECT_EQ(page->m_HeaderColour, QColor(255, 255, 128));
    QSignalSpy closed(page, &CKtrDialog::closeRequested);
    page->show();
    ShowActive(view);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F6);
    EXPECT_EQ(edit->f6, 0);
    // Outside the pages F6 arrives; every page shares the application's one filter.
    auto* outside = new CountingEdit(&view);
    outside->show();
    outside->setFocus();
    QTest::keyClick(outside, Qt::Key_F6);
    EXPECT_EQ(outside->f6, 1);
    QObject* filter = ui::PageKeyFilter();
    ASSERT_NE(filter, nullptr);
    {
        // Building and destroying a second page must neither install another filter nor take the
        // shared one away, which is why the filter hangs on the application and not on a page.
        CKtrDialog second(900, nullptr, &owner, 0);
        EXPECT_EQ(ui::PageKeyFilter(), filter);
        EXPECT_EQ(filter->parent(), qApp);
    }
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 0);  // posted, not sent
    QApplication::processEvents();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 2);
    // This close request carries 0, unlike the shared Cancel, which carries the page itself.
    EXPECT_EQ(closed[0][1].value<std::intptr_t>(), 0);
    EXPECT_TRUE(page->isVisible());  // the receiver decides
    delete page;
}

// The shared Cancel: 0x412 (2, page) goes to the notify window after the
// current event; a host drops its pages, any other window hears the signal;
// the page stays open, and without a notify window nothing is posted.
TEST(KtrDialogTest, SharedCancelPostsClosePagesAndKeepsThePage) {
    // Widget and page host in one, so it can serve as the notify window and still be recognised as
    // a host. Only the close code is recorded; the other calls are inert.
    struct Host : QWidget, ui::CKtrPageHost {
        std::vector<int> codes;
        void OnClosePages(int code) override { codes.push_back(code); }
        std::intptr_t OnNextPage(std::intptr_t) override { return 0; }
        std::intptr_t OnPreviousPage() override { return 0; }
        std::intptr_t OnSelectSubItem(int) override { return 0; }
        std::intptr_t OnDeleteSubItem(int) override { return 0; }
        std::intptr_t OnNextComponent() override { return 0; }
        std::intptr_t OnExchangeZetaPages(int, int) override { return 0; }
    } host;
    struct Seite : CKtrDialog {
        using CKtrDialog::CKtrDialog;
        // Escape ends in reject, and this override sends it to the shared Cancel. Without it the
        // key would raise closeRequested, as in the test before.
        void reject() override { OnSharedCancel(); }
    };
    KeyOwner owner("VERB");
    auto* page = new Seite(900, nullptr, &owner, 0);
    page->setLayout(new QVBoxLayout);
    page->layout()->addWidget(new QLineEdit(page));
    ASSERT_TRUE(page->CreateModeless(900, &host, ""));
    page->m_pNotify = &host;
    QSignalSpy pages(page, &CKtrDialog::closePagesRequested);
    QSignalSpy closed(page, &CKtrDialog::closeRequested);
    host.resize(300, 200);
    page->show();
    ShowActive(host);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_TRUE(host.codes.empty());  // posted, not sent
    QApplication::processEvents();
    EXPECT_EQ(host.codes, std::vector<int>{2});
    // A host is called directly, so neither signal may fire in addition.
    EXPECT_EQ(pages.count(), 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(page->isVisible());

    // Over the view: the signal carries the page (or the template a page names).
    QWidget view;
    // Changing the notify window redirects later requests. Two are queued before the events run
    // and must arrive in the order they were posted.
    page->m_pNotify = &view;
    page->OnSharedCancel();
    page->PostClosePages(490);
    QApplication::processEvents();
    ASSERT_EQ(pages.count(), 2);
    EXPECT_EQ(pages[0][0].toInt(), 2);
    EXPECT_EQ(pages[0][1].value<std::intptr_t>(), reinterpret_cast<std::intptr_t>(page));
    // 490 travels in place of the page's address, so a receiver has to be ready for either in this
    // argument.
    EXPECT_EQ(pages[1][1].value<std::intptr_t>(), 490);
    // Still the one call from the first Escape: the former host hears nothing of the two later
    // requests.
    EXPECT_EQ(host.codes.size(), 1u);

    // Modal use without a notify window: Cancel does nothing.
    page->m_pNotify = nullptr;
    QTest::keyClick(page, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(pages.count(), 2);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(page->isVisible());
    delete page;
}

// An edit whose value the program set is green until it takes the focus.
TEST(KtrDialogTest, ProgramValuesAreGreen) {
    // The two values differ only in their ids and their state, preset against user, so the state
    // alone must account for the green.
    CWDouble value;
    value.SetAttributes(1001, 1001, 0, 8, 4, 0, 0, 0, kStatePreset, 0, 0.0, 10.0, 0);
    CWDouble typed;
    typed.SetAttributes(1002, 1002, 0, 8, 4, 0, 0, 0, kStateUser, 0, 0.0, 10.0, 0);
    // Declared after the values, so the page is destroyed first and never holds a value that is
    // already gone.
    CKtrDialog page(900, nullptr, nullptr, 0);
    auto* layout = new QVBoxLayout(&page);
    for (int id : {1001, 1002}) {
        auto* edit = new ui::CParsedEdit(&page);
        ui::SetControlId(edit, id);
        layout->addWidget(edit);
    }
    // The edit is looked up by the value's id, so the edits with ids 1001 and 1002 must already
    // exist on the page.
    ui::CParsedEdit::SubclassItem(value, &page);
    ui::CParsedEdit::SubclassItem(typed, &page);
    page.AddItem(&value);
    page.AddItem(&typed);
    ShowActive(page);
    auto* green = qobject_cast<ui::CParsedEdit*>(ui::FindControl(&page, 1001));
    auto* plain = qobject_cast<ui::CParsedEdit*>(ui::FindControl(&page, 1002));
    // Showing the page may have put the focus on the first edit, which would suppress its green;
    // it is moved away before the colours are refreshed.
    plain->setFocus();
    page.RefreshColours();
    EXPECT_EQ(green->palette().color(QPalette::Base), QColor(0, 255, 0));
    EXPECT_NE(plain->palette().color(QPalette::Base), QColor(0, 255, 0));
    // The value's state is unchanged here; the focus alone takes the green away.
    green->setFocus();
    page.RefreshColours();
    EXPECT_NE(green->palette().color(QPalette::Base), QColor(0, 255, 0));
}

TEST(KtrDialogTest, StandInKeepsThePlaceOfAPageNotBuiltYet) {
    TestSeitenFabrik factory;
    KeyOwner owner("Grunddaten");
    auto page = factory.CreatePage(PageRequest("CDlgGrunddaten", 153, &owner));
    ASSERT_TRUE(page);
    // The wrapper takes over the page together with an owner of another key, "X". The title
    // checked below still comes from the owner in the request.
    PageWithCopy<KeyOwner> wrapped(std::make_unique<KeyOwner>("X"), std::move(page));
    CKtrDialog* window = ui::PageWindow(&wrapped);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->m_strPageClass, "CDlgGrunddaten");
    EXPECT_EQ(window->m_strTitle, "Grunddaten der Berechnung");
    EXPECT_EQ(wrapped.Result("anything", 7), 7);
}

}  // namespace
}  // namespace kestrel::test
