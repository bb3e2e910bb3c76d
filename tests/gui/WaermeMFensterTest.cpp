// The multiple-occupancy example in the main window: a click on heat
// generator 2.1 in the plan opens the master on "Feuerstätte (2.1)" with the
// heat-generator page of multiple occupancy (the kind of fireplace in place
// of the description, the exchange button), and "Weiter" leads to its
// curves; walking there without an edit leaves the document as it was.
// Picture under <build>/screenshots.
#include "tests/gui/BeispielFenster.h"
#include "tests/gui/SkizzenPunkt.h"

#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWaermeM.h"

#include <QComboBox>

#include <set>

namespace kestrel::test {
namespace {

class WaermeMFenster : public BeispielFensterTest {
protected:
    CKestrelView* OeffneDokument(CAppFenster& fenster) override {
        if (!fenster.OpenDocumentFile(std::string(KESTREL_SOURCE_DIR) + "/data/examples/" + kBeispielMehrfach))
            return nullptr;
        return fenster.ActiveView();
    }
    // A click on every heat generator of the plan until the master stands on that one.
    bool KlickAufFeuerstaette(const std::string& titel) {
        std::set<int> versucht;
        for (int y = 0; y < view->height(); y += 3)
            for (int x = 0; x < view->width(); x += 3) {
                const QPoint s = view->SketchPoint({x, y});
                const auto found = view->FindAt(s.x(), s.y());
                if (!found || found->kind != 2 || !versucht.insert(found->number).second) continue;
                QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(x, y));
                Warte();
                if (Master() && Gewaehlt() == titel) return true;
            }
        return false;
    }
};

TEST_F(WaermeMFenster, HeatGenerator21OpensTheMultipleOccupancyPage) {
    ASSERT_NE(doc->m_nBelegungsModus, 0);
    ASSERT_TRUE(KlickAufFeuerstaette("Feuerstätte (2.1)"));
    auto* page = Offen<ui::CDlgWaermeM>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->Waerme().m_nNummer, 2);
    EXPECT_EQ(page->Waerme().m_nSubNummer, 1);
    auto* art = qobject_cast<QComboBox*>(ui::FindControl(page, 1215));
    ASSERT_NE(art, nullptr);
    EXPECT_TRUE(art->isVisible());
    EXPECT_GT(art->count(), 0);
    EXPECT_EQ(art->itemText(art->count() - 1), "unbekannt");
    EXPECT_FALSE(ui::FindControl(page, 1594)->isVisible());
    EXPECT_TRUE(ui::FindControl(page, 1240)->isVisible());
    EXPECT_FALSE(ui::FindControl(page, 1583)->isVisible());
    SaveScreenshot(*Master(), "WaermeMFenster_102_Mehrfach");
    EXPECT_EQ(Master()->GetOpenPageCommand(), 32771);
    Klick(1);
    EXPECT_EQ(Gewaehlt(), "Kennlinien");
    // Walking over the heat generators without an edit changes nothing.
    EXPECT_FALSE(doc->IsModified());
}

}  // namespace
}  // namespace kestrel::test
