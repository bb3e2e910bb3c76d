// "Feuerstätte tauschen" on floors with 1.1, 1.2 and 2.1: the list leaves
// out the current position, "Über&nahme" hands back the chosen one, and
// "&Vertauschen" exchanges the data of two positions in the document at
// once, or nothing when the current number pair is not there.
#include "tests/app/AnlageFixture.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/DocumentRegistry.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/waerme/DlgWrzWahl.h"
#include "ui/controls/QMTMessages.h"

#include <QListWidget>
#include <QPushButton>

#include <array>
#include <utility>

namespace kestrel::test {
namespace {

using ui::CDlgWrzWahl;

class DlgWrzWahlTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        StandardAnlageMFWerte w;
        w.etagen = {2, 1};
        BaueStandardAnlageMF(doc, w);
        registry = std::make_unique<ScopedActiveDocument>(doc);
        ASSERT_EQ(doc.GetWaermeAnzahl(), 3);
        const char* hersteller[] = {"Erster", "Zweiter", "Dritter"};
        for (int i = 0; i < 3; ++i) {
            Pos(i).m_Hersteller.SetValue(hersteller[i]);
            Pos(i).m_dQnVL.SetValue(10.0 * (i + 1));
        }
        doc.SetModifiedFlag(false);
    }
    // 0: 1.1, 1: 1.2, 2: 2.1, wherever the document keeps them.
    CWaerme& Pos(int i) {
        const std::pair<int, int> paar = kPaare[static_cast<std::size_t>(i)];
        for (int k = 0; k < doc.GetWaermeAnzahl(); ++k)
            if (CWaerme* w = doc.GetWaermeAt(k); w && std::make_pair(w->m_nNummer, w->m_nSubNummer) == paar) return *w;
        ADD_FAILURE() << paar.first << "." << paar.second;
        return *doc.GetWaermeAt(0);
    }
    static constexpr std::array<std::pair<int, int>, 3> kPaare{{{1, 1}, {1, 2}, {2, 1}}};
    void TearDown() override {
        registry.reset();
        AnlageTest::TearDown();
    }
    static QStringList Zeilen(const CDlgWrzWahl& d) {
        QStringList out;
        for (int i = 0; i < d.List()->count(); ++i) out << d.List()->item(i)->text();
        return out;
    }
    static void Klick(CDlgWrzWahl& d, int id) {
        qobject_cast<QPushButton*>(ui::FindControl(&d, id))->click();
        QApplication::processEvents();
    }
    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> registry;
};

// The lines come in the document's order, the last one selected.
TEST_F(DlgWrzWahlTest, ListsTheOtherPositionsAndTakesOneOver) {
    CDlgWrzWahl d(nullptr);
    d.m_pWaerme = &Pos(1);
    ShowActive(d);
    QStringList erwartet;
    for (int k = 0; k < doc.GetWaermeAnzahl(); ++k)
        if (const CWaerme* w = doc.GetWaermeAt(k); w != &Pos(1))
            erwartet << (w == &Pos(0) ? "1.1\tErster\t\t10.0" : "2.1\tDritter\t\t30.0");
    EXPECT_EQ(Zeilen(d), erwartet);
    EXPECT_EQ(d.List()->currentRow(), 1);
    EXPECT_EQ(ui::FindControl(&d, 1396)->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    SaveScreenshot(d, "DlgWrzWahlTest_354");
    d.List()->setCurrentRow(erwartet.indexOf("1.1\tErster\t\t10.0"));
    Klick(d, 1614);
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.m_pWaerme, &Pos(0));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(Pos(1).m_Hersteller.GetValue(), "Zweiter");
}

// Both positions keep their number pairs and places with each other's data;
// the document is modified at once. Abbruch ends with 2.
TEST_F(DlgWrzWahlTest, VertauschenExchangesTheDataOfTwoPositions) {
    CDlgWrzWahl d(nullptr);
    CWaerme* orte[] = {&Pos(0), &Pos(1), &Pos(2)};
    d.m_pWaerme = &Pos(1);
    ShowActive(d);
    for (int row = 0; row < d.List()->count(); ++row)
        if (d.List()->item(row)->text().startsWith("2.1")) d.List()->setCurrentRow(row);
    Klick(d, 1437);
    EXPECT_EQ(d.result(), 1);
    EXPECT_EQ(d.m_pWaerme, &Pos(1));
    EXPECT_TRUE(doc.IsModified());
    const char* hersteller[] = {"Erster", "Dritter", "Zweiter"};
    const double leistung[] = {10.0, 30.0, 20.0};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&Pos(i), orte[i]) << i;
        EXPECT_EQ(Pos(i).m_Hersteller.GetValue(), hersteller[i]) << i;
        EXPECT_EQ(Pos(i).m_dQnVL.GetValue(), leistung[i]) << i;
    }

    CDlgWrzWahl abbruch(nullptr);
    abbruch.m_pWaerme = &Pos(0);
    ShowActive(abbruch);
    Klick(abbruch, 2);
    EXPECT_EQ(abbruch.result(), 2);
}

// A current heat generator whose number pair is not in the document: no
// other position's data is exchanged, and the dialog still closes with 1.
TEST_F(DlgWrzWahlTest, WithoutTheCurrentPairVertauschenExchangesNothing) {
    CWaerme fremd;
    fremd.m_nNummer = 3;
    fremd.m_nSubNummer = 1;
    fremd.m_Hersteller.SetValue("Fremd");
    CDlgWrzWahl d(nullptr);
    d.m_pWaerme = &fremd;
    ShowActive(d);
    ASSERT_EQ(d.List()->count(), 3);
    Klick(d, 1437);
    EXPECT_EQ(d.result(), 1);
    EXPECT_FALSE(doc.IsModified());
    const char* hersteller[] = {"Erster", "Zweiter", "Dritter"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Pos(i).m_Hersteller.GetValue(), hersteller[i]) << i;
    EXPECT_EQ(fremd.m_Hersteller.GetValue(), "Fremd");
}

}  // namespace
}  // namespace kestrel::test
