// The occupancy table, the grouping page and the connecting pieces'
// section counts in the master dialog on the standard system: floors added
// and removed with the mask tree following, the rows of each page, Weiter,
// Abbruch and Esc. Pictures under <build>/screenshots.
#include "tests/dialogs/aufbau/AufbauTestHilfe.h"
#include "tests/app/StandardAnlageMF.h"
#include "tests/dialogs/base/PageTestSupport.h"

#include "app/doc/DocKomponenten.h"
#include "app/doc/DocumentRegistry.h"
#include "components/flue/skopf/SKopf.h"
#include "dialogs/aufbau/DlgAufbau.h"
#include "dialogs/aufbau/DlgKomponenten.h"
#include "dialogs/aufbau/InitFSTBerech.h"
#include "dialogs/aufbau/InitSeiten.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "foundation/app/ProcessValues.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using ui::CKtrMasterDLG;

class InitSeitenTest : public AufbauSeitenTest {
protected:
    void SetUp() override {
        AufbauSeitenTest::SetUp();
        Baue();
        registry = std::make_unique<ScopedActiveDocument>(doc);
        factory.fabrik.Register("CDlgAufbau", &ui::CDlgAufbau::Make);
        factory.fabrik.Register("CPInitBeleg", &ui::CPInitBeleg::Make);
        factory.fabrik.Register("PInitGruppe", &ui::PInitGruppe::Make);
        factory.fabrik.Register("PInitAnzVerb", &ui::PInitAnzVerb::Make);
        factory.fabrik.Register("PInitFSTBerech", &ui::PInitFSTBerech::Make);
        factory.fabrik.Register("CDlgKomponenten", &ui::CDlgKomponenten::Make);
        master = std::make_unique<CKtrMasterDLG>(doc, nullptr, nullptr, [this](unsigned id, std::intptr_t w, std::intptr_t l) {
            posted.push_back({id, w, l});
        });
        master->SelectComponent(&doc.m_AufBau);
        ShowActive(*master);
        ASSERT_EQ(master->Pages().size(), 6u);
        copy = dynamic_cast<CAufBauE*>(master->Pages()[0]->Request().owner);
        ASSERT_NE(copy, nullptr);
    }
    void TearDown() override {
        master.reset();
        registry.reset();
        AufbauSeitenTest::TearDown();
    }
    virtual void Baue() { BaueStandardAnlage(doc); }
    QTreeWidgetItem* Aufbau() const { return master->Tree()->topLevelItem(1); }
    QStringList Kinder() const {
        QStringList out;
        for (int i = 0; i < Aufbau()->childCount(); ++i) out << Aufbau()->child(i)->text(0);
        return out;
    }
    // The structure's child item of that text, clicked.
    template <class Page>
    Page& Oeffne(const char* text) {
        for (int i = 0; i < Aufbau()->childCount(); ++i)
            if (Aufbau()->child(i)->text(0) == QString::fromUtf8(text)) master->Tree()->setCurrentItem(Aufbau()->child(i));
        QApplication::processEvents();
        auto* page = dynamic_cast<Page*>(master->Page(master->CurrentPage()));
        EXPECT_NE(page, nullptr) << text;
        EXPECT_TRUE(page && page->isVisible()) << text;
        return *page;
    }
    void Klick(int id) {
        qobject_cast<QPushButton*>(ui::FindControl(master.get(), id))->click();
        QApplication::processEvents();
    }
    static ui::CDlgBelegung* Zeile(ui::CPInitBeleg& page, int row) {
        return dynamic_cast<ui::CDlgBelegung*>(page.List()->Row(row));
    }
    static QStringList Positionen(ui::CAufbauListenSeite& page) {
        QStringList out;
        for (int i = 0; i < page.List()->RowCount(); ++i)
            out << qobject_cast<QLineEdit*>(ui::FindControl(page.List()->Row(i), 1218))->text();
        return out;
    }
    // "Anzahl Belegungen" 1 -> 2 on the occupancy table.
    ui::CPInitBeleg& ZweiBelegungen() {
        auto& beleg = Oeffne<ui::CPInitBeleg>("Belegungstabelle");
        Waehle(&beleg, 1215, 1);
        return beleg;
    }

    CKestrelDoc doc;
    TestSeitenFabrik factory;
    ScopedPageFactory guard{factory};
    std::unique_ptr<ScopedActiveDocument> registry;
    std::unique_ptr<CKtrMasterDLG> master;
    std::vector<Gepostet> posted;
    CAufBauE* copy = nullptr;
};

// 1 -> 2: a row for the new floor with one heat generator; the tree gains
// "Gruppierungen", "Anzahl Verbindungsstücke", "Berechnungsnachweis" and
// loses "Komponenten". Back to one: the reverse, the removed floor's values 0.
TEST_F(InitSeitenTest, FloorsAddedAndRemovedSwitchTheMaskTree) {
    EXPECT_EQ(Kinder(), (QStringList{"Belegungstabelle", "Komponenten"}));
    auto& beleg = Oeffne<ui::CPInitBeleg>("Belegungstabelle");
    ASSERT_EQ(beleg.List()->RowCount(), 1);
    EXPECT_EQ(Zeilen(&beleg, 1215).size(), copy->BelegungCount());
    EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(Zeile(beleg, 0), 1763))->text(), "1");
    EXPECT_FALSE(Zeile(beleg, 0)->Combo(1218)->isEnabled());  // no flue-gas/exhaust-air unit

    Waehle(&beleg, 1215, 1);
    ASSERT_EQ(beleg.List()->RowCount(), 2);
    EXPECT_EQ(copy->m_AnzBelegung.GetValue(), 2);
    EXPECT_EQ(copy->BelegAnzWrz(1), 1);
    EXPECT_EQ(Zeile(beleg, 1)->Combo(1216)->currentText(), "1");
    EXPECT_FALSE(Zeile(beleg, 1)->Combo(1217)->isEnabled());
    EXPECT_EQ(doc.m_nBelegungsModus, 1);
    EXPECT_EQ(Kinder(), (QStringList{"Belegungstabelle", "Gruppierungen", "Anzahl Verbindungsstücke",
                                     "Berechnungsnachweis"}));
    EXPECT_TRUE(beleg.isVisible());
    SaveScreenshot(*master, "InitSeitenTest_542");

    Waehle(&beleg, 1215, 0);
    EXPECT_EQ(beleg.List()->RowCount(), 1);
    EXPECT_EQ(doc.m_nBelegungsModus, 0);
    EXPECT_EQ(Kinder(), (QStringList{"Belegungstabelle", "Komponenten"}));
    EXPECT_EQ(copy->BelegAnzWrz(1), 0);
    EXPECT_EQ(copy->BelegVerbArt(1), 0);
    EXPECT_EQ(copy->BelegAbluft(1), 0);
}

// Walking every page of the structure without a change changes nothing.
TEST_F(InitSeitenTest, WalkWithoutAChangeLeavesTheDocument) {
    doc.SetModifiedFlag(false);
    const int status = doc.m_AufBau.GetStatus();
    Oeffne<ui::CDlgKomponenten>("Komponenten");
    Oeffne<ui::CPInitBeleg>("Belegungstabelle");
    for (int i = 0; i < 4 && master->CurrentComponentItem() == Aufbau(); ++i) Klick(1);
    EXPECT_EQ(master->Tree()->currentItem()->text(0), "Grunddaten der Berechnung");
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_AufBau.GetStatus(), status);
    EXPECT_EQ(doc.m_nBelegungsModus, 0);
    EXPECT_EQ(doc.GetWaermeAnzahl(), 1);
}

// 1 -> 2 and Weiter out of the structure: the system is rebuilt for two
// floors (the master opens "Grunddaten" again); its next calculation runs.
TEST_F(InitSeitenTest, WeiterRebuildsForMultipleOccupancy) {
    ZweiBelegungen();
    for (int i = 0; i < 6 && master->CurrentComponentItem() == Aufbau(); ++i) Klick(1);
    QApplication::processEvents();
    EXPECT_EQ(doc.m_nBelegungsModus, 1);
    EXPECT_EQ(doc.GetWaermeAnzahl(), 2);
    EXPECT_EQ(doc.m_arrAufRaumMF.size(), 2u);
    EXPECT_NE(std::find(posted.begin(), posted.end(), Gepostet{40001, 0, 0}), posted.end());
    EXPECT_EQ(Kinder(), (QStringList{"Belegungstabelle", "Gruppierungen", "Anzahl Verbindungsstücke",
                                     "Berechnungsnachweis"}));
    master.reset();
    doc.m_nBerechnet = 0;
    EXPECT_NO_THROW(doc.OnBerechnungDurchfuehren());
}

// 1 -> 2 and Abbruch: the single-occupancy system as it was, calculated again.
TEST_F(InitSeitenTest, AbbruchKeepsSingleOccupancy) {
    const int verb = doc.GetVerbAnzahl(), schorn = doc.GetSchornAnzahl();
    ZweiBelegungen();
    posted.clear();
    Klick(2);
    EXPECT_TRUE(master->Pages().empty());
    EXPECT_FALSE(master->isVisible());
    EXPECT_EQ(posted, (std::vector<Gepostet>{{0x412, 2, 0}}));
    EXPECT_EQ(doc.m_nBelegungsModus, 0);
    EXPECT_EQ(doc.m_AufBau.m_AnzBelegung.GetValue(), 1);
    EXPECT_EQ(doc.m_AufBau.BelegAnzWrz(1), 0);
    EXPECT_EQ(doc.GetWaermeAnzahl(), 1);
    EXPECT_EQ(doc.GetVerbAnzahl(), verb);
    EXPECT_EQ(doc.GetSchornAnzahl(), schorn);
    master.reset();
    doc.m_nBerechnet = 0;
    SetCalculatedFlag(0);
    EXPECT_NO_THROW(doc.OnBerechnungDurchfuehren());
    EXPECT_EQ(doc.m_nBerechnet, 1);
}

// Esc on the occupancy table: every page goes unstored, the master hides
// and tells the view (2, 0).
TEST_F(InitSeitenTest, EscOnTheOccupancyTableClosesTheMaster) {
    auto& beleg = ZweiBelegungen();
    posted.clear();
    QTest::keyClick(&beleg, Qt::Key_Escape);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(master->Pages().empty());
    EXPECT_FALSE(master->isVisible());
    EXPECT_EQ(posted, (std::vector<Gepostet>{{0x412, 2, 0}}));
    EXPECT_EQ(doc.m_nBelegungsModus, 0);
    EXPECT_EQ(doc.GetWaermeAnzahl(), 1);
}

// One heat generator: "Kaskade"/"Sammler" shut; "2" opens it and the row
// reports the change (the page switches the tree). Three in "Sammler" give
// the connecting-piece rows 1.1 to 1.6, in "Kaskade" five.
TEST_F(InitSeitenTest, ConnectingPieceRowsByTheArrangement) {
    auto& beleg = Oeffne<ui::CPInitBeleg>("Belegungstabelle");
    ui::CDlgBelegung* zeile = Zeile(beleg, 0);
    EXPECT_FALSE(zeile->Combo(1217)->isEnabled());
    Waehle(zeile, 1216, 1);
    EXPECT_TRUE(zeile->Combo(1217)->isEnabled());
    EXPECT_EQ(copy->BelegAnzWrz(0), 2);
    EXPECT_EQ(doc.m_nBelegungsModus, 1);  // one floor with two: multiple occupancy
    EXPECT_EQ(Kinder().size(), 4);

    Waehle(zeile, 1216, 2);
    Waehle(zeile, 1217, 1);
    EXPECT_EQ(copy->BelegVerbArt(0), 1);
    auto& anzahl = Oeffne<ui::PInitAnzVerb>("Anzahl Verbindungsstücke");
    EXPECT_EQ(Positionen(anzahl), (QStringList{"1.1", "1.2", "1.3", "1.4", "1.5", "1.6"}));
    auto* ersteZeile = anzahl.List()->Row(0);
    EXPECT_EQ(qobject_cast<QLabel*>(ui::FindControl(ersteZeile, 1765))->text(), "Anzahl :");
    EXPECT_EQ(Zeilen(ersteZeile, 1215), (QStringList{"1", "2", "3"}));
    copy->m_AbschnitteVerb.At(0, 2).SetValue(3);
    anzahl.hide();
    anzahl.show();
    EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(anzahl.List()->Row(2), 1215))->currentText(), "3");
    Waehle(anzahl.List()->Row(1), 1215, 1);
    SaveScreenshot(*master, "InitSeitenTest_1545");

    auto& wieder = Oeffne<ui::CPInitBeleg>("Belegungstabelle");
    EXPECT_EQ(copy->m_AbschnitteVerb.At(0, 1).GetValue(), 2);  // stored when the page was left
    Waehle(Zeile(wieder, 0), 1217, 0);
    EXPECT_EQ(Positionen(Oeffne<ui::PInitAnzVerb>("Anzahl Verbindungsstücke")).size(), 5);
}

// "Schornsteinabschnitte" groups the chimney section of each floor, rows
// "1", "2"; the layout is drawn in mode 4. A group cell 0 shows "-".
TEST_F(InitSeitenTest, GroupingOfTheChimneySections) {
    ZweiBelegungen();
    auto& gruppe = Oeffne<ui::PInitGruppe>("Gruppierungen");
    EXPECT_EQ(gruppe.DrawingMode(), 1);
    EXPECT_EQ(Positionen(gruppe), (QStringList{"1.1", "2.1"}));
    Waehle(&gruppe, 1215, 2);
    EXPECT_EQ(gruppe.m_Art.GetValue(), 2);
    EXPECT_EQ(Positionen(gruppe), (QStringList{"1", "2"}));
    EXPECT_EQ(gruppe.DrawingMode(), 4);
    QWidget* zeile = gruppe.List()->Row(1);
    EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(zeile, 1215))->currentText(), "-");
    EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(zeile, 1215))->count(), 99);
    Waehle(zeile, 1215, 3);
    SaveScreenshot(*master, "InitSeitenTest_362");
    gruppe.ExchangeItems(true);
    EXPECT_EQ(copy->m_GruppeSchorn.At(1, 0).GetValue(), 3);
    Waehle(&gruppe, 1215, 1);
    EXPECT_EQ(gruppe.DrawingMode(), 2);
    Waehle(&gruppe, 1215, 2);
    EXPECT_EQ(qobject_cast<QComboBox*>(ui::FindControl(gruppe.List()->Row(1), 1215))->currentText(), "3");
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// The calculation set-up page: one row per heat generator of every floor,
// rebuilt when shown, its cells and the no-iteration flag in the structure
// copy, and what the proof makes of them.
class FSTBerechTest : public InitSeitenTest {
protected:
    static QStringList Texte(ui::PInitFSTBerech& page) {
        QStringList out;
        for (int i = 0; i < page.List()->RowCount(); ++i) out << QString::fromStdString(page.Zeile(i)->Text());
        return out;
    }
    // A user's choice in a row's combo.
    static void Setze(ui::PInitFSTBerech& page, int row, int id, int index) { Waehle(page.Zeile(row), id, index); }
    ui::PInitFSTBerech& Nachweis() { return Oeffne<ui::PInitFSTBerech>("Berechnungsnachweis"); }
    void Anzahl(int floor, int count) {
        auto& beleg = Oeffne<ui::CPInitBeleg>("Belegungstabelle");
        Waehle(Zeile(beleg, floor), 1216, count - 1);
    }
};

TEST_F(FSTBerechTest, OneRowPerHeatGeneratorInFloorOrderValuesKept) {
    // One floor with one heat generator: exactly "1.1".
    auto einzeln = Seite<ui::PInitFSTBerech>(*copy, "PInitFSTBerech", 1549);
    ASSERT_NE(einzeln, nullptr);
    EXPECT_EQ(Texte(*einzeln), (QStringList{"1.1"}));
    einzeln.reset();

    ZweiBelegungen();
    EXPECT_EQ(Texte(Nachweis()), (QStringList{"1.1", "2.1"}));
    Setze(Nachweis(), 1, 1783, 1);
    EXPECT_EQ(copy->m_VolllastEinzel.At(1, 0).GetValue(), 1);
    // The occupancy page changes the counts; shown again, the page has the new rows.
    Anzahl(0, 2);
    Anzahl(1, 3);
    auto& page = Nachweis();
    EXPECT_EQ(Texte(page), (QStringList{"1.1", "1.2", "2.1", "2.2", "2.3"}));
    EXPECT_EQ(page.Zeile(2)->Combo(1783)->currentText(), "Aus");
    for (int r : {0, 1, 3, 4}) EXPECT_EQ(page.Zeile(r)->Combo(1783)->currentText(), "Norm") << r;
    SaveScreenshot(*master, "FSTBerechTest_1549");
}

// Each column writes its own grid at the row's cell; anything but "Norm",
// or the no-iteration flag, means not all operating states are proved.
TEST_F(FSTBerechTest, ColumnsWriteTheirGridsAndTheProofQueryFollows) {
    ZweiBelegungen();
    Anzahl(1, 2);
    auto& page = Nachweis();
    ASSERT_EQ(Texte(page), (QStringList{"1.1", "2.1", "2.2"}));
    const std::pair<int, CWShortGrid*> spalten[] = {
        {1782, &copy->m_VolllastAlle},   {1783, &copy->m_VolllastEinzel},       {1784, &copy->m_TeillastAlle},
        {1785, &copy->m_TeillastEinzel}, {1786, &copy->m_Temperaturbedingung}, {1787, &copy->m_MaxUnterdruck}};
    EXPECT_TRUE(copy->AreAllBetriebszustaendeChecked());
    for (const auto& [id, grid] : spalten)
        for (int wert : {1, 2}) {
            Setze(page, 2, id, wert);
            EXPECT_EQ(grid->At(1, 1).GetValue(), wert) << id;
            EXPECT_EQ(grid->At(1, 0).GetValue(), 0) << id;
            EXPECT_FALSE(copy->AreAllBetriebszustaendeChecked()) << id << " " << wert;
            Setze(page, 2, id, 0);
            EXPECT_TRUE(copy->AreAllBetriebszustaendeChecked()) << id;
        }
    auto* ohne = qobject_cast<QCheckBox*>(ui::FindControl(&page, 1783));
    ASSERT_NE(ohne, nullptr);
    ohne->click();
    page.ExchangeItems(true);
    EXPECT_EQ(copy->m_OhneIteration.GetValue(), 1);
    EXPECT_FALSE(copy->AreAllBetriebszustaendeChecked());

    auto* info = qobject_cast<QLabel*>(ui::FindControl(&page, 1784));
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->text().isEmpty());
    EXPECT_EQ(info->text(), QString::fromStdString(CKestrelDoc::GetInfoText(22)).replace("\r\n", "\n"));
    EXPECT_EQ(info->palette().color(QPalette::Window), QColor(255, 255, 210));
    EXPECT_TRUE(info->autoFillBackground());
}

class FSTBerechMFTest : public FSTBerechTest {
protected:
    void Baue() override { BaueStandardAnlageMF(doc); }
};

// "Aus" for every heat generator at full load with all of them: stored with
// Weiter, the calculation leaves that case out, runs the others, and the
// proof says that not all operating states were checked.
TEST_F(FSTBerechMFTest, AusLeavesTheCaseOutOfTheCalculationAndTheProofSaysSo) {
    for (const bool aus : {false, true}) {
        SCOPED_TRACE(aus ? "Aus" : "Norm");
        if (!master) {
            master = std::make_unique<CKtrMasterDLG>(doc, nullptr, nullptr, [this](unsigned id, std::intptr_t w, std::intptr_t l) {
                posted.push_back({id, w, l});
            });
            master->SelectComponent(&doc.m_AufBau);
            ShowActive(*master);
        }
        auto& page = Nachweis();
        ASSERT_EQ(Texte(page), (QStringList{"1.1", "1.2", "2.1", "2.2"}));
        for (int r = 0; r < page.List()->RowCount(); ++r) Setze(page, r, 1782, aus ? 1 : 0);
        for (int i = 0; i < 8 && master->CurrentComponentItem() == Aufbau(); ++i) Klick(1);
        QApplication::processEvents();
        ASSERT_EQ(doc.GetWaermeAnzahl(), 4);
        for (int floor : {0, 1})
            for (int a : {0, 1}) EXPECT_EQ(doc.m_AufBau.m_VolllastAlle.At(floor, a).GetValue(), aus ? 1 : 0);
        master.reset();
        doc.m_nBerechnet = 0;
        doc.OnBerechnungDurchfuehren();
        EXPECT_EQ(doc.m_nBerechnet, 1);
        CSKopf* kopf = doc.GetKopf();
        ASSERT_NE(kopf, nullptr);
        EXPECT_EQ(kopf->GetAuswahl(KopfFall::kVolllastAlle) == -1, aus);
        EXPECT_GE(kopf->GetAuswahl(KopfFall::kTeillastAlle), 0);
        AusgabeZeilen lines;
        int counter = 0;
        kopf->PrintNachweis(counter, 0, lines);
        const bool warnung = std::ranges::any_of(lines, [](const auto& l) {
            return std::ranges::find(l->m_Spalte, LoadString(10970)) != l->m_Spalte.end();
        });
        EXPECT_EQ(warnung, aus);
    }
}

}  // namespace
}  // namespace kestrel::test
