// The construction page of a section on the shipped tables: the two
// templates, the lists of the manufacturers, types and materials, a row
// emptied with "-", lambda or 1/Delta by F6, a type that computes its own
// resistance, the presets of F2, a system of the chimney-system database,
// and sections taken back unchanged through the master.
#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/LasAnlage.h"
#include "tests/dialogs/base/PageTestSupport.h"
#include "tests/ui/GuiTestSupport.h"

#include "calc/ergebnis/ErgebnisListe.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/kopf/DlgMuendung.h"
#include "dialogs/kopf/DlgSKopf.h"
#include "dialogs/rohr/DlgBauart.h"
#include "dialogs/rohr/DlgInfoDSchalen.h"
#include "dialogs/zeta/DlgZeta.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/tables/Columns.h"
#include "foundation/tables/ConstructionTables.h"
#include "foundation/tables/ProductTables.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace kestrel::test {
namespace {

using ui::CDlgBauart;

class DlgBauartTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
        BaueStandardAnlage(doc);
        active = std::make_unique<ScopedActiveDocument>(doc);
    }
    void TearDown() override {
        page.reset();
        kopie.reset();
        active.reset();
        AnlageTest::TearDown();
    }
    // The page on a copy of the section, as its page factory makes it.
    CDlgBauart& Seite(CRohr& rohr, int templateId) {
        if (rohr.IstVerbindungsstueck())
            kopie = std::make_unique<CVerb>();
        else
            kopie = std::make_unique<CSchorn>();
        kopie->CopyFrom(rohr);
        kopie->SetSettings(rohr.GetSettings());
        page = std::make_unique<CDlgBauart>(nullptr, kopie.get(), 1, templateId);
        page->resize(760, 560);
        return *page;
    }
    static QStringList Eintraege(QComboBox* combo) {
        QStringList out;
        for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
        return out;
    }
    // The materials of MATERIAL whose flag of that column is set (all with an empty column).
    QStringList Materialien(const char* spalte = nullptr) {
        QStringList out;
        CMaterialTable& m = *Db().Material();
        for (auto st = m.Top(); st == dbase::DbStatus::Ok; st = m.Skip()) {
            const CColumn* c = spalte ? m.Column(spalte) : nullptr;
            if (!spalte || (c && dynamic_cast<const CBoolCol*>(c)->IsTrue()))
                out << QString::fromStdString(FieldText(m.BEZ));
        }
        return out;
    }
    static void Waehle(QComboBox* combo, const QString& text) {
        const int at = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
    }
    CKestrelDoc doc;
    std::unique_ptr<ScopedActiveDocument> active;
    std::unique_ptr<CRohr> kopie;
    std::unique_ptr<CDlgBauart> page;
};

// The chimney section of the standard system has no air routing: template
// 489 without the shaft's manufacturer; rows 4 and 5 offer every material.
TEST_F(DlgBauartTest, SectionWithoutAirRoutingShowsEveryMaterialInRowsFourAndFive) {
    RecordingPageFactory seiten;
    {
        ScopedPageFactory guard(seiten);
        PageList pages;
        doc.GetSchornAt(0)->CreatePages(pages);
    }
    ASSERT_FALSE(seiten.Created().empty());
    EXPECT_EQ(seiten.Created()[0].pageClass, "CDlgBauart");
    EXPECT_EQ(seiten.Created()[0].templateId, 489);

    CDlgBauart& p = Seite(*doc.GetSchornAt(0), 489);
    ShowActive(p);
    EXPECT_FALSE(ui::FindControl(&p, 1651)->isVisible());
    EXPECT_EQ(ui::FindControl(&p, 1312), nullptr);  // no group boxes in 489
    const QStringList alle = QStringList{"-"} + Materialien();
    EXPECT_EQ(Eintraege(p.NameCombo(3)), alle);
    EXPECT_EQ(Eintraege(p.NameCombo(4)), alle);
    EXPECT_EQ(Eintraege(p.NameCombo(1)), alle);
    // The empty layers show "-", the section is not changed by looking.
    EXPECT_EQ(p.NameCombo(1)->currentText(), "-");
    p.ExchangeItems(true);
    EXPECT_FALSE(kopie->IstUngleich(*doc.GetSchornAt(0)));
}

// The designation by calculation is shown while the results hold, and only then.
TEST_F(DlgBauartTest, DesignationByCalculationOnlyWithValidResults) {
    for (const int berechnet : {1, 0}) {
        SCOPED_TRACE(berechnet);
        SetCalculatedFlag(berechnet);
        doc.GetSchornAt(0)->m_Klassifizierung.m_Bezeichnung.SetValue("T400-N1-D3-G50");
        CDlgBauart& p = Seite(*doc.GetSchornAt(0), 489);
        ShowActive(p);
        EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(&p, 1046))->text(), berechnet ? "T400-N1-D3-G50" : "");
        EXPECT_TRUE(qobject_cast<QLineEdit*>(ui::FindControl(&p, 1046))->isReadOnly());
        page.reset();
    }
    SetCalculatedFlag(0);
}

// "-" in row 2 empties its layer and shuts its edits; F6 on its lambda
// gives 1/Delta to enter and back.
TEST_F(DlgBauartTest, DashEmptiesARowAndF6SwitchesLambdaAndResistance) {
    CSchorn& s = *doc.GetSchornAt(0);
    ASSERT_EQ(s.m_Wdw.SetLayerMaterial(1, 43, 0.03), 0);
    CDlgBauart& p = Seite(s, 489);
    ShowActive(p);
    ASSERT_EQ(p.NameCombo(1)->currentText(), "Mineralwolle-Schale");
    EXPECT_TRUE(p.LambdaEdit(1)->isEnabled());

    QLabel* label = p.LambdaLabel(1);
    EXPECT_EQ(label->text(), QString::fromUtf8("λ"));
    p.LambdaEdit(1)->setFocus();
    QTest::keyClick(p.LambdaEdit(1), Qt::Key_F6);
    EXPECT_EQ(label->text(), QString::fromUtf8("(1/Δ)"));
    EXPECT_EQ(p.LambdaEdit(1)->GetWerte(), &p.Schicht(1).m_dWdw);
    EXPECT_EQ(p.Schicht(1).m_bLambda, 0);
    EXPECT_NE(std::find(p.m_Items.begin(), p.m_Items.end(), &p.Schicht(1).m_dWdw), p.m_Items.end());
    EXPECT_EQ(std::find(p.m_Items.begin(), p.m_Items.end(), &p.Schicht(1).m_dLambda), p.m_Items.end());
    QTest::keyClick(p.LambdaEdit(1), Qt::Key_F6);
    EXPECT_EQ(label->text(), QString::fromUtf8("λ"));
    EXPECT_EQ(p.LambdaEdit(1)->GetWerte(), &p.Schicht(1).m_dLambda);

    Waehle(p.NameCombo(1), "-");
    const SCHICHT& l = p.Schicht(1);
    EXPECT_FALSE(p.LambdaEdit(1)->isEnabled());
    EXPECT_FALSE(p.DickeEdit(1)->isEnabled());
    EXPECT_EQ(l.m_strName.GetValue(), "");
    EXPECT_EQ(l.m_dDicke.GetValue(), 0.0);
    EXPECT_EQ(l.m_dLambda.GetValue(), 0.0);
    EXPECT_EQ(l.m_nBauartNr, 0);
    EXPECT_EQ(l.m_bNeuBerechnen, 1);
    EXPECT_EQ(l.m_bLambda, 1);
    // Choosing on the page builds the wall from its layers.
    EXPECT_EQ(kopie->m_nWdwGruppe.GetValue(), 6);
    EXPECT_EQ(kopie->m_nWandModus.GetValue(), 1);
}

// Without a manufacturer, row 1 lists the generic systems the section
// accepts and the inner-pipe materials under their headings; a heading
// cannot stay chosen.
TEST_F(DlgBauartTest, ManufacturerZeroListsSystemsAndMaterialsUnderHeadings) {
    CDlgBauart& p = Seite(*doc.GetSchornAt(0), 489);
    ShowActive(p);
    auto* hersteller = qobject_cast<QComboBox*>(ui::FindControl(&p, 1215));
    EXPECT_EQ(Eintraege(hersteller), (QStringList{"-", "VELAR"}));
    EXPECT_EQ(hersteller->currentText(), "-");
    EXPECT_EQ(kopie->m_nHerstellerSystem, 0);

    // The generic chimney types (SCHORN) of BAUART, by name.
    QStringList typen;
    CBauartTable& b = *Db().Bauart();
    for (auto st = b.Top(); st == dbase::DbStatus::Ok; st = b.Skip())
        if (b.HERSTELLER.AsInt() == 0 && b.SCHORN.IsTrue()) typen << QString::fromStdString(FieldText(b.BEZEICHNUN));
    typen.sort();
    ASSERT_FALSE(typen.isEmpty());
    const QStringList erwartet = QStringList{"@Systeme"} + typen + QStringList{"@Schichtmaterialien"} + Materialien("EROHR");
    EXPECT_EQ(Eintraege(p.NameCombo(0)), erwartet);

    p.NameCombo(0)->setCurrentIndex(0);
    emit p.NameCombo(0)->activated(0);
    EXPECT_EQ(p.NameCombo(0)->currentIndex(), 1);
    EXPECT_EQ(p.Schicht(0).m_strName.GetValue(), typen.front().toStdString());

    // The shipped manufacturer lists his chimney system alone.
    Waehle(hersteller, "VELAR");
    EXPECT_EQ(kopie->m_nHerstellerSystem, 517);
    EXPECT_EQ(Eintraege(p.NameCombo(0)), QStringList{QString::fromUtf8("VELAR Orvanth ® DW (0,6)")});
}

// A type whose resistance comes from its layers (WDWCALC): its designation
// and classification, no lambda to enter, the wall thickness of the type.
TEST_F(DlgBauartTest, TypeWithComputedResistanceShowsItsClassification) {
    CDlgBauart& p = Seite(*doc.GetSchornAt(0), 489);
    ShowActive(p);
    const QString name = QString::fromUtf8("Edelstahl doppelwandig, 25 mm Dämmung");
    Waehle(p.NameCombo(0), name);
    for (int r = 1; r < 5; ++r) EXPECT_EQ(p.NameCombo(r)->currentText(), "-") << r;
    EXPECT_EQ(p.Schicht(0).m_nBauartNr, 9);
    EXPECT_EQ(kopie->m_strHerstellerKennzeichnung.GetValue(), "EN 1856-1 - T600-P1-W2-G50-R44-");
    EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(&p, 1743))->text(), "EN 1856-1 - T600-P1-W2-G50-R44-");
    EXPECT_FALSE(p.LambdaEdit(0)->isVisible());
    EXPECT_FALSE(p.LambdaLabel(0)->isVisible());
    EXPECT_DOUBLE_EQ(kopie->m_dWandstaerke.GetValue(), 0.0261);
    EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(&p, 1196))->text(), "0.0261");
    const int at = p.NameCombo(0)->findText(name, Qt::MatchExactly);
    const std::string* text = p.OnComboDisplayText(at, p.NameCombo(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, name.toStdString() + " { EN 1856-1 - T600-P1-W2-G50-R44- }");
    // A material has no classification behind it.
    const int edelstahl = p.NameCombo(0)->findText("Edelstahl (austenitisch)", Qt::MatchExactly);
    EXPECT_EQ(*p.OnComboDisplayText(edelstahl, p.NameCombo(0)), "Edelstahl (austenitisch)");
    SaveScreenshot(p, "DlgBauartTest_489");
}

// With air routing the page is template 484 with the shaft's manufacturer;
// F2 there keeps the shaft's manufacturer in "Global"; the wall of this
// concentric section leaves out the air gap and the shaft.
TEST_F(DlgBauartTest, F2OnTheShaftManufacturerKeepsItInGlobal) {
    CKestrelDoc las;
    BaueLasAnlage(las);
    ScopedActiveDocument aktiv(las);
    CSchorn& s = *las.GetSchornAt(0);
    ASSERT_NE(s.GetLuftFuehrung(), 0);
    CDlgBauart& p = Seite(s, 484);
    ShowActive(p);
    for (int id : {1312, 1454, 1480, 1311, 1651, 1159, 1058}) EXPECT_TRUE(ui::FindControl(&p, id)->isVisible()) << id;
    auto* schacht = qobject_cast<ui::CMyComboBox*>(ui::FindControl(&p, 1651));
    ASSERT_GT(schacht->count(), 0);
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "HerstellerSysS_S", "keiner"), "keiner");
    schacht->setFocus();
    QTest::keyClick(schacht, Qt::Key_F2);
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "HerstellerSysS_S", "keiner"),
              std::to_string(kopie->m_nHerstellerSystemAussen));
    EXPECT_EQ(CKestrelApp::GetProfileString("Global", "HerstellerSysS", "keiner"), "keiner");
    SaveScreenshot(p, "DlgBauartTest_484");

    // The wall of a concentric section is the inner pipe with its insulation
    // (rows 1 to 3): 0.001 + 0.03; the shaft's 0.115 m is not part of it.
    ASSERT_EQ(s.GetLuftFuehrung(), 3);
    Waehle(p.NameCombo(1), "Mineralwolle-Schale");
    const auto tippe = [](QLineEdit* e, const char* text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    };
    tippe(p.DickeEdit(4), "0.115");
    tippe(p.DickeEdit(1), "0.03");
    EXPECT_DOUBLE_EQ(p.Schicht(4).m_dDicke.GetValue(), 0.115);
    EXPECT_DOUBLE_EQ(p.Schicht(0).m_dDicke.GetValue(), 0.001);
    EXPECT_NEAR(kopie->m_dWandstaerke.GetValue(), 0.031, 1e-12);
    EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(&p, 1196))->text(), "0.031");
}

// A type of a manufacturer's system binds the section to it: the shaft's
// manufacturer goes, the shaft is the system's (read-only), the roughness
// values are the system's; a generic type again gives the shaft back.
TEST_F(DlgBauartTest, AManufacturersSystemTakesTheShaftWithIt) {
    CKestrelDoc las;
    BaueLasAnlage(las);
    ScopedActiveDocument aktiv(las);
    // The inner pipe from the lists (the builder enters it freely).
    las.GetSchornAt(0)->m_Wdw.Schicht(0).m_bNeuBerechnen = 1;
    CDlgBauart& p = Seite(*las.GetSchornAt(0), 484);
    ShowActive(p);
    auto* hersteller = qobject_cast<QComboBox*>(ui::FindControl(&p, 1215));
    ASSERT_TRUE(ui::FindControl(&p, 1651)->isVisible());
    Waehle(hersteller, "VELAR");
    const QString system = QString::fromUtf8("VELAR Orvanth ® EW (0,6)");
    ASSERT_EQ(Eintraege(p.NameCombo(0)), QStringList{system});
    Waehle(p.NameCombo(0), system);
    EXPECT_TRUE(kopie->IsHerstellerSystem());
    EXPECT_FALSE(ui::FindControl(&p, 1651)->isVisible());
    EXPECT_EQ(kopie->m_nHerstellerSystemAussen, 0);
    ASSERT_NE(p.NameCombo(4)->Partner(), nullptr);
    EXPECT_TRUE(p.NameCombo(4)->Partner()->isVisible());
    EXPECT_TRUE(p.NameCombo(4)->Partner()->isReadOnly());
    for (const CWDouble* k : {&kopie->m_dRauigkeit, &kopie->m_dRauigkeitAussen, &kopie->m_dRauigkeitSchacht})
        EXPECT_EQ(k->GetState(), kStatePreset);
    SaveScreenshot(p, "DlgBauartTest_System");

    // The generic lists again: the system's type is not among them, so row 1
    // is to be chosen anew, and no heading stands in it as its name.
    Waehle(hersteller, "-");
    EXPECT_EQ(p.NameCombo(0)->currentIndex(), -1);
    p.ExchangeItems(true);
    EXPECT_EQ(p.Schicht(0).m_strName.GetValue(), "");
    Waehle(p.NameCombo(0), "Edelstahlrohr");
    EXPECT_FALSE(kopie->IsHerstellerSystem());
    EXPECT_TRUE(ui::FindControl(&p, 1651)->isVisible());
    EXPECT_FALSE(p.NameCombo(4)->Partner()->isReadOnly());
}

// The notice on insulation shells keeps its check box under the section's class key.
TEST_F(DlgBauartTest, InsulationShellNoticeKeepsItsCheckBox) {
    ui::CDlgInfoDSchalen info(nullptr, "SCHORN");
    ShowActive(info);
    SaveScreenshot(info, "DlgBauartTest_516");
    ASSERT_NE(info.NichtMehr(), nullptr);
    EXPECT_FALSE(info.NichtMehr()->isChecked());
    info.NichtMehr()->click();
    qobject_cast<QPushButton*>(ui::FindControl(&info, 1))->click();
    EXPECT_EQ(info.result(), 1);
    EXPECT_EQ(CKestrelApp::GetProfileInt("SCHORN", "DaemmInfo", 0), 1);
    ui::CDlgInfoDSchalen wieder(nullptr, "SCHORN");
    wieder.show();
    EXPECT_TRUE(wieder.NichtMehr()->isChecked());
}

// Esc on the construction page is the shared Cancel of the input pages.
TEST_F(DlgBauartTest, EscapeIsTheSharedCancel) {
    CDlgBauart& p = Seite(*doc.GetSchornAt(0), 489);
    QWidget view;
    p.m_pNotify = &view;
    QSignalSpy schliessen(&p, &ui::CKtrDialog::closePagesRequested);
    ShowActive(p);
    QTest::keyClick(&p, Qt::Key_Escape);
    QApplication::processEvents();
    ASSERT_EQ(schliessen.count(), 1);
    EXPECT_EQ(schliessen[0][0].toInt(), 2);
    EXPECT_EQ(schliessen[0][1].value<std::intptr_t>(), reinterpret_cast<std::intptr_t>(&p));
    EXPECT_TRUE(p.isVisible());
}

// A system saved in the chimney-system database is offered on the
// connecting piece's page under its manufacturer, with its classification.
TEST_F(DlgBauartTest, ConnectingPieceListsASystemOfTheDatabase) {
    CHerstellTable& h = *Db().Herstell();
    ASSERT_EQ(h.Table()->appendBlank(), dbase::DbStatus::Ok);
    h.HNR.AssignLong(518);
    h.VONWAS.AssignLong(2);
    FieldAssign(h.HERSTELLER, "Testbau");
    h.Flush();
    CBauartTable& b = *Db().Bauart();
    ASSERT_EQ(b.Table()->appendBlank(), dbase::DbStatus::Ok);
    b.SYSNR.AssignLong(51745);
    b.HERSTELLER.AssignLong(518);
    FieldAssign(b.BEZEICHNUN, "Testrohr");
    FieldAssign(b.KLNORM, "EN 1443");
    FieldAssign(b.KLASSI, "T200-N1-D3-G50-R00-");
    b.VERB.AssignBool(true);
    b.WA.AssignDouble(0.001);
    b.Flush();

    CDlgBauart& p = Seite(*doc.GetVerbAt(0), 489);
    ShowActive(p);
    auto* hersteller = qobject_cast<QComboBox*>(ui::FindControl(&p, 1215));
    EXPECT_TRUE(Eintraege(hersteller).contains("Testbau"));
    Waehle(hersteller, "Testbau");
    EXPECT_EQ(kopie->m_nHerstellerSystem, 518);
    ASSERT_EQ(Eintraege(p.NameCombo(0)), QStringList{"Testrohr"});
    EXPECT_EQ(*p.OnComboDisplayText(0, p.NameCombo(0)), "Testrohr { EN 1443 - T200-N1-D3-G50-R00- }");
}

// The results of every case of a calculated document, by case code.
struct Fall {
    int code;
    double pz, pze;
    bool erfuellt;
};
std::vector<Fall> Ergebnisse(CKestrelDoc& d) {
    std::vector<Fall> out;
    const CErgebnisListe& list = d.GetKopf()->GetErgebnisse();
    for (int i = 0; i < list.GetSize(); ++i)
        if (const CErgebnis* e = list.GetAt(i))
            out.push_back({e->m_nBetriebsfall, e->m_dPz, e->m_dPze, e->m_bGesamt != 0});
    return out;
}

// The sections, the head and its outlet taken back unchanged through the
// master leave the standard system and the single-occupancy example as they
// were: the same numbers, the same verdicts.
TEST_F(DlgBauartTest, SectionsTakenBackUnchangedLeaveTheResults) {
    TestSeitenFabrik factory;
    factory.fabrik.Register("CDlgBauart", &CDlgBauart::Make);
    factory.fabrik.Register("CDlgMuendung", &ui::CDlgMuendung::Make);
    factory.fabrik.Register("CDlgSKopf", &ui::CDlgSKopf::Make);
    factory.fabrik.Register("CDlgZeta", &ui::CDlgZeta::Make);
    ScopedPageFactory guard(factory);
    const auto pruefe = [](CKestrelDoc& d, const std::string& name) {
        SCOPED_TRACE(name);
        d.m_nBerechnet = 0;
        d.OnBerechnungDurchfuehren();
        ASSERT_EQ(d.m_nBerechnet, 1);
        const auto vorher = Ergebnisse(d);
        ASSERT_FALSE(vorher.empty());
        d.SetModifiedFlag(false);
        ui::CKtrMasterDLG master(d, nullptr, nullptr, {});
        ShowActive(master);
        std::vector<CModul*> module;
        d.TreeRoot()->CollectByClass(module);
        int seiten = 0;
        for (CModul* m : module) {
            if (!dynamic_cast<CRohr*>(m) && !dynamic_cast<CSKopf*>(m)) continue;
            master.SelectComponent(m);
            for (int i = 0; i < static_cast<int>(master.Pages().size()); ++i, ++seiten) {
                // Every page of the component shown once, as Weiter shows them.
                if (ui::CKtrDialog* page = master.Page(i)) page->show();
                QApplication::processEvents();
            }
            master.StorePages();
        }
        EXPECT_GT(seiten, 4);
        EXPECT_FALSE(d.IsModified());
        d.m_nBerechnet = 0;
        d.OnBerechnungDurchfuehren();
        ASSERT_EQ(d.m_nBerechnet, 1);
        const auto nachher = Ergebnisse(d);
        ASSERT_EQ(nachher.size(), vorher.size());
        for (std::size_t i = 0; i < vorher.size(); ++i) {
            SCOPED_TRACE(vorher[i].code);
            EXPECT_EQ(nachher[i].code, vorher[i].code);
            EXPECT_NEAR(nachher[i].pz, vorher[i].pz, 1e-9);
            EXPECT_NEAR(nachher[i].pze, vorher[i].pze, 1e-9);
            EXPECT_EQ(nachher[i].erfuellt, vorher[i].erfuellt);
        }
    };
    pruefe(doc, "Standardanlage");
    // Referenzkette.Standardanlage: full load and part load, the latter failing.
    const CErgebnisListe& e = doc.GetKopf()->GetErgebnisse();
    const CErgebnis* voll = e.GetAt(e.FindErgebnis(1));
    const CErgebnis* teil = e.GetAt(e.FindErgebnis(2));
    EXPECT_NEAR(voll->m_dPz, 20.2558, 0.005);
    EXPECT_NEAR(voll->m_dPze, 18.0114, 0.005);
    EXPECT_NEAR(teil->m_dPz, 11.6178, 0.005);
    EXPECT_NEAR(teil->m_dPze, 10.4294, 0.005);
    EXPECT_EQ(teil->m_bGesamt, 0);
    // (The multiple-occupancy example is walked through every page in the window test of the examples.)
    CKestrelDoc beispiel;
    ASSERT_TRUE(beispiel.OnOpenDocument(dir() / kBeispielEinfach));
    ScopedActiveDocument aktiv(beispiel);
    pruefe(beispiel, kBeispielEinfach);
}

}  // namespace
}  // namespace kestrel::test
