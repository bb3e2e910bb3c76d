// The program's page factory against the page classes the model asks for:
// each is registered in the way it is asked for, or listed as still to come.
// A request names its class by a SeitenName, so a class the model asks for
// stands in kSeitenKlassen or the program does not compile.
#include "tests/ui/GuiTestSupport.h"

#include "calc/zeta/Zeta.h"
#include "components/flue/ModulSeiten.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/base/KtrDialog.h"
#include "dialogs/waerme/DlgWaerme.h"
#include "dialogs/zeta/DlgZeta.h"
#include "gui/GuiPages.h"
#include "output/print/DruckDialoge.h"
#include "ui/controls/QMTMessages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::test {
namespace {

bool Listed(const std::vector<SeitenKlasse>& list, const SeitenKlasse& k) {
    return std::any_of(list.begin(), list.end(), [&](const SeitenKlasse& l) { return l.name == k.name && l.art == k.art; });
}

// The classes of kSeitenKlassen that are neither registered nor still to come,
// and those registered while still listed.
struct Befund {
    std::vector<std::string> fehlend, doppelt;
};
Befund Pruefe(const CGuiPageFactory& factory, const std::vector<SeitenKlasse>& spaeter) {
    Befund b;
    for (const SeitenKlasse& k : kSeitenKlassen) {
        const bool registered = factory.Registered(k.name, k.art);
        const bool listed = Listed(spaeter, k);
        const std::string name = std::string(k.name) + (k.art == SeitenArt::kModal ? " (modal)" : "");
        if (!registered && !listed) b.fehlend.push_back(name);
        if (registered && listed) b.doppelt.push_back(name);
    }
    return b;
}

TEST(GuiPagesTest, EveryPageClassTheModelAsksForIsRegisteredOrStillToCome) {
    GuiApp();
    CGuiPageFactory factory;
    const Befund b = Pruefe(factory, CGuiPageFactory::NotYetAvailable());
    EXPECT_EQ(b.fehlend, std::vector<std::string>{}) << "registered nowhere and not listed as still to come";
    EXPECT_EQ(b.doppelt, std::vector<std::string>{}) << "built, but still listed as to come";
    // The list names only classes the model asks for, each once.
    const auto& spaeter = CGuiPageFactory::NotYetAvailable();
    for (std::size_t i = 0; i < spaeter.size(); ++i) {
        EXPECT_TRUE(IstSeitenKlasse(spaeter[i].name)) << spaeter[i].name;
        for (std::size_t j = i + 1; j < spaeter.size(); ++j)
            EXPECT_FALSE(spaeter[i].name == spaeter[j].name && spaeter[i].art == spaeter[j].art) << spaeter[i].name;
    }
    // The check has teeth: without the list every page still to come is missing.
    const Befund ohneListe = Pruefe(factory, {});
    EXPECT_EQ(ohneListe.fehlend.size(), spaeter.size());
    // and a built page still listed is found out.
    EXPECT_EQ(Pruefe(factory, {{"CDlgZeta", SeitenArt::kModeless}}).doppelt, std::vector<std::string>{"CDlgZeta"});
    // The built ones are registered in their way, not in the other.
    EXPECT_TRUE(factory.Registered("CDlgZeta", SeitenArt::kModeless));
    EXPECT_FALSE(factory.Registered("CDlgZeta", SeitenArt::kModal));
    EXPECT_TRUE(factory.Registered("CDlgVoreinstellung", SeitenArt::kModal));
    EXPECT_TRUE(factory.Registered("CDlgFormularKonf", SeitenArt::kModal));
}

// The application's "F&ormular..." without an open document asks for the form
// set-up; it opens as for a single-occupancy document, with both forms offered.
TEST(GuiPagesTest, TheFormSetUpOpensWithoutADocument) {
    GuiApp();
    CGuiPageFactory factory;
    bool offen = false;
    ImModalen<CDlgFormularKonf>([&](CDlgFormularKonf& d) {
        offen = true;
        EXPECT_EQ(d.windowTitle().toStdString(), "Ausdruck konfigurieren");
        EXPECT_TRUE(ui::FindControl(&d, 1292)->isVisibleTo(&d));
        EXPECT_TRUE(ui::FindControl(&d, 1293)->isVisibleTo(&d));
        SaveScreenshot(d, "GuiPagesTest_FormularKonf");
        d.reject();
    });
    factory.RunModal(PageRequest("CDlgFormularKonf"));
    EXPECT_TRUE(offen);
}

// The typed request reaches the page it names; a request with other settings
// gets the stand-in that keeps the page's place.
TEST(GuiPagesTest, TheResistancesPageTakesItsTypedRequest) {
    GuiApp();
    CGuiPageFactory factory;
    CZeta zeta;
    const PageRequest request("CDlgZeta", 445, &zeta,
                              ZetaSeite{.zeta = &zeta, .katalogart = 9, .titelId = 176, .eintritt = true, .klappe = true});
    std::unique_ptr<IPage> page = factory.CreatePage(request);
    auto* window = dynamic_cast<ui::CDlgZeta*>(ui::PageWindow(page.get()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(&window->Zeta(), &zeta);
    EXPECT_EQ(window->m_nKatalogart, 9);
    EXPECT_EQ(window->m_nTitelId, 176);
    EXPECT_EQ(window->m_bEintritt, 1);
    EXPECT_EQ(window->m_bKlappe, 1);
    EXPECT_EQ(window->m_nTemplateId, 445);

    std::unique_ptr<IPage> fremd = factory.CreatePage(PageRequest("CDlgZeta", 442, &zeta, SeiteVon<CZeta>{&zeta}));
    ui::CKtrDialog* standIn = ui::PageWindow(fremd.get());
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(dynamic_cast<ui::CDlgZeta*>(standIn), nullptr);
    EXPECT_EQ(standIn->m_strPageClass, "CDlgZeta");
}

// The heat generator asks for its page on its working copy; the page edits
// that copy and answers to the menu command of the heat generator.
TEST(GuiPagesTest, TheHeatGeneratorPageTakesItsCopy) {
    GuiApp();
    CGuiPageFactory factory;
    EXPECT_TRUE(factory.Registered("CDlgWaerme", SeitenArt::kModeless));
    CWaerme copy;
    std::unique_ptr<IPage> page =
        factory.CreatePage(PageRequest("CDlgWaerme", 102, &copy, SeiteVon<CWaerme>{&copy}));
    auto* window = dynamic_cast<ui::CDlgWaerme*>(ui::PageWindow(page.get()));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(&window->Waerme(), &copy);
    EXPECT_EQ(window->m_strPageClass, "CDlgWaerme");
    EXPECT_EQ(window->m_nTemplateId, 102);
}

}  // namespace
}  // namespace kestrel::test
