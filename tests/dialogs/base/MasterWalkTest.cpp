// The master on real documents: walking every mask of the shipped examples
// without an edit leaves them as they were, and the secondary-air device, the
// flue-gas/exhaust-air unit and the heat exchanger take their pages back.
#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/StandardAnlage.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "components/heat/abgasabluft/AbgasAbluft.h"
#include "components/heat/nebenluft/NebenLuft.h"
#include "components/heat/wtauscher/WTauscher.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "dialogs/zeta/DlgZeta.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"

#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace kestrel::test {
namespace {

using ui::CKtrMasterDLG;

class MasterWalkTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        factory.fabrik.Register("CDlgZeta", &ui::CDlgZeta::Make);
    }
    TestSeitenFabrik factory;
    ScopedPageFactory guard{factory};
};

// Weiter through every page of every mask, from the project to the calculation.
int WalkAll(CKtrMasterDLG& master, CKestrelDoc& doc, std::vector<Gepostet>& posted) {
    // Starts at the project and clicks control 1 once per round. The 100 rounds are a stop for a
    // walk that never posts; it then returns 100 with nothing posted, which the caller's check for
    // an empty list reports.
    master.SelectComponent(&doc.m_Projekt);
    auto* weiter = qobject_cast<QPushButton*>(ui::FindControl(&master, 1));
    int steps = 0;
    for (; steps < 100; ++steps) {
        // Events run before the check, so a message still queued by the last click is seen. The
        // click that led to the message is counted: posted by click 12, the loop returns 12.
        QApplication::processEvents();
        if (!posted.empty()) break;
        weiter->click();
    }
    return steps;
}

TEST_F(MasterWalkTest, WalkingTheExamplesWithoutAnEditChangesNothing) {
    for (const char* name : {kBeispielEinfach, kBeispielMehrfach}) {
        CKestrelDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(dir() / name)) << name;
        ScopedActiveDocument active(doc);
        // Both starting states are asserted because the comparisons after the walk prove nothing
        // unless the document begins calculated and unmodified.
        ASSERT_EQ(doc.m_nBerechnet, 1) << name;
        ASSERT_FALSE(doc.IsModified()) << name;
        std::vector<Gepostet> posted;
        // The callback keeps a reference to the list, so the list must be declared before the
        // master and outlive it.
        CKtrMasterDLG master(doc, nullptr, nullptr, [&posted](unsigned id, std::intptr_t w, std::intptr_t l) {
            posted.push_back({id, w, l});
        });
        ShowActive(master);
        const int steps = WalkAll(master, doc, posted);
        // Fatal, because front() on an empty vector is undefined.
        ASSERT_FALSE(posted.empty()) << name;
        EXPECT_EQ(posted.front().id, 40005u) << name << " after " << steps << " masks";
        // Guards against a walk that ends after a few masks and so leaves the document unchanged
        // without having visited much.
        EXPECT_GT(steps, 8) << name;
        EXPECT_FALSE(doc.IsModified()) << name;
        EXPECT_EQ(doc.m_nBerechnet, 1) << name;
        EXPECT_EQ(CalculatedFlag(), 1) << name;
    }
}

// A page that edits one value of its owner when the master applies it.
class EditPage : public ui::CKtrDialog {
public:
    EditPage(const PageRequest& r, QWidget* parent, std::function<void(CQMTBase&)> edit)
        : CKtrDialog(r.templateId, parent, r.owner, 1), m_fnEdit(std::move(edit)) {
        m_strPageClass = std::string(r.pageClass);
        CreateModeless(r.templateId, parent, r.title);
    }
    // Runs on every apply, so an edit should set a fixed value; applying twice then gives the same
    // result. Without an owner nothing is edited.
    void ApplyPage() override {
        if (m_pOwner) m_fnEdit(*m_pOwner);
    }

private:
    std::function<void(CQMTBase&)> m_fnEdit;
};

// T has to be named by the caller, since it cannot be deduced from a lambda passed as
// std::function. The edit is captured by value because the registered maker outlives this call. An
// owner of another type fails the cast and stays as it was, which shows up later as a missing
// expected value.
template <class T>
void Edits(TestSeitenFabrik& factory, const char* pageClass, std::function<void(T&)> edit) {
    factory.fabrik.Register(pageClass, [edit](const PageRequest& r, QWidget* parent) -> std::unique_ptr<ui::CKtrDialog> {
        return std::make_unique<EditPage>(r, parent, [edit](CQMTBase& owner) {
            if (auto* t = dynamic_cast<T*>(&owner)) edit(*t);
        });
    });
}

// Each device edited on its page through the master: leaving it hands the
// copy back into the document's device and marks the document modified.
TEST_F(MasterWalkTest, DevicesTakeTheirPagesBack) {
    Edits<CNebenLuft>(factory, "CDlgNLV", [](CNebenLuft& n) { n.m_dEinstelldruck.SetValue(7.5); });
    Edits<CAbgasAbluft>(factory, "CDlgAbgasABL", [](CAbgasAbluft& a) { a.m_dEinstelldruck.SetValue(8.5); });
    Edits<CWTauscher>(factory, "CDlgWTauscher", [](CWTauscher& t) { t.m_dTaVL.SetValue(77.0); });
    struct Fall {
        StandardAnlageWerte werte;
        bool nebenluft;
        ui::MaskObjekt art;
        std::function<double(CKestrelDoc&)> wert;
        double erwartet;
    };
    const std::vector<Fall> faelle = {
        {{}, true, ui::MaskObjekt::kNebenLuft, [](CKestrelDoc& d) { return d.m_NebenLuft.m_dEinstelldruck.GetValue(); }, 7.5},
        {{.abgasAbluft = true}, false, ui::MaskObjekt::kAbgasAbluft,
         [](CKestrelDoc& d) { return d.GetAbgasAbluft()->m_dEinstelldruck.GetValue(); }, 8.5},
        {{.waermetauscher = 1}, false, ui::MaskObjekt::kWTauscher, [](CKestrelDoc& d) { return d.GetWTauscher()->m_dTaVL.GetValue(); }, 77.0},
    };
    for (const Fall& f : faelle) {
        CKestrelDoc doc;
        BaueStandardAnlage(doc, f.werte);
        // Secondary air is switched on in the document itself, so the plant has to be built a
        // second time to take it in.
        if (f.nebenluft) {
            doc.m_AufBau.m_Nebenluft.SetValue(1);
            doc.BuildAnlage();
        }
        ScopedActiveDocument active(doc);
        // Cleared after building, so that the flag checked at the end comes from the page being
        // left.
        doc.SetModifiedFlag(false);
        CKtrMasterDLG master(doc, nullptr, nullptr, {});
        int item = -1;
        // The index found here is used for the logic's items and for the tree's top-level rows, so
        // both must keep the same order. Without a match it stays at -1 and the assertion stops
        // the test.
        for (std::size_t i = 0; i < master.Logik().Items().size(); ++i)
            if (master.Logik().Items()[i].art == f.art) item = static_cast<int>(i);
        ASSERT_GE(item, 0) << static_cast<int>(f.art);
        master.SelectComponent(master.Logik().Items()[static_cast<std::size_t>(item)].objekt);
        ASSERT_FALSE(master.Pages().empty());
        // With the page still open the document must show its old value. This also rules out a
        // standard plant that already has the expected number.
        EXPECT_NE(f.wert(doc), f.erwartet);
        master.Tree()->setCurrentItem(master.Tree()->topLevelItem(0));  // leaving it
        EXPECT_EQ(f.wert(doc), f.erwartet) << static_cast<int>(f.art);
        EXPECT_TRUE(doc.IsModified());
        EXPECT_NE(master.Tree()->topLevelItem(item)->data(0, ui::kRoleStatus).toInt(), 0);
    }
}

// The menu command of the open page, also for the pages of multiple occupancy.
TEST_F(MasterWalkTest, OpenPageCommandOfMultipleOccupancy) {
    CKestrelDoc doc;
    BaueStandardAnlageMF(doc);
    ScopedActiveDocument active(doc);
    CKtrMasterDLG master(doc, nullptr, nullptr, {});
    // The cast to CModul comes before the conversion to const void*, because the address can
    // depend on which base the pointer passes through and the type is lost afterwards.
    const std::vector<std::pair<const void*, int>> faelle = {
        {static_cast<CModul*>(doc.GetWaermeAt(0)), 32771},
        {doc.m_arrAufRaumMF.front().get(), 40006},
        {static_cast<CModul*>(doc.GetVerbAt(0)), 32780},
        {doc.m_AufBau.GetGrunddaten(), 40001}};
    for (const auto& [objekt, befehl] : faelle) {
        master.SelectComponent(objekt);
        // The failure text below dereferences this page, so a missing one must end the test.
        ASSERT_NE(master.Page(0), nullptr);
        EXPECT_EQ(master.GetOpenPageCommand(), befehl) << master.Page(0)->m_strPageClass;
    }
}

}  // namespace
}  // namespace kestrel::test
