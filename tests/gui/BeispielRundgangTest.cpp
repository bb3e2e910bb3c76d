// The shipped examples in the window as a user meets them: opened, the
// master walked through every page of every component with Weiter, then
// every component opened, paged through and left with Abbruch, calculated;
// the pane, the printout's text (read back from its PDF) and a calculation
// of the same file without a window agree number by number. A click on
// each heat generator of the two-floor example opens its master page, and
// the balloon of a chimney section lists its state. Pictures of the
// windows, the master and the printout's pages under <build>/screenshots.

#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/output/print/PrintTestHilfe.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/KestrelDoc.h"
#include "components/flue/schorn/Schorn.h"
#include "components/heat/waerme/Waerme.h"
#include "calc/ergebnis/ErgebnisMF.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "dialogs/rohr/DlgGeometV.h"
#include "dialogs/rohr/DlgInnenmasse.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/RecordingPageFactory.h"
#include "foundation/app/Seitenbefehle.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "foundation/util/Numeric.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"
#include "output/pane/FunkView.h"
#include "output/print/DruckBefehle.h"
#include "platform/archive/Archive.h"
#include "ui/controls/SmallWindows.h"
#include "ui/sketch/WerteInfo.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// What a calculation of a file gave: the records of single occupancy by case
// code and, in multiple occupancy, the full-load table's differences per
// heat generator and both verdicts.
struct Ergebnisse {
    struct Fall {
        double pz, pze, tiob, tob, tg, wm;
        bool druck, temperatur;
    };
    std::map<int, Fall> faelle;
    std::vector<double> massenstrom;  // (mWc - mW) * 1000 of the full-load table, floor by floor
    std::vector<double> druck;        // Pz - PB of the same table
    bool druckMF = false, temperaturMF = false;
};

Ergebnisse Lies(const CKestrelDoc& doc) {
    Ergebnisse e;
    const CErgebnisListe& liste = doc.GetKopf()->GetErgebnisse();
    if (doc.m_nBelegungsModus == 0) {
        for (int i = 0; i < liste.GetSize(); ++i) {
            const CErgebnis* r = liste.GetAt(i);
            if (!r) continue;
            const auto& b = r->m_bBedingung;
            e.faelle[r->m_nBetriebsfall] = {r->m_dPz,
                                            r->m_dPze,
                                            r->m_dTiob,
                                            r->m_dTob,
                                            r->m_dTg,
                                            r->m_dWm,
                                            b[CErgebnis::kBedingungDruck] && b[CErgebnis::kBedingungAufstellraum] &&
                                                b[CErgebnis::kBedingungKalt],
                                            b[CErgebnis::kBedingungTemperatur] != 0};
        }
        return e;
    }
    const CErgebnis_MF* mf = liste.GetErgebnisMF();
    if (!mf) return e;
    const CErgebnisTabelle& t = mf->Tabelle(0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            const auto& w = t.At(i, j).m_dWert;
            e.massenstrom.push_back((w[1] - w[0]) * 1000.0);
            e.druck.push_back(w[2] - w[4]);
        }
    for (int type : {0, 1, 2, 3, 4, 16, 17, 18}) e.druckMF = (type == 0 || e.druckMF) && mf->CheckBedingung(type);
    e.temperaturMF = mf->CheckBedingung(CErgebnis_MF::kTemperatur);
    return e;
}

// The numbers after a label in a text, in their order ("Pz = 20.26 Pa").
std::vector<double> Zahlen(const QString& text, const QString& muster) {
    std::vector<double> out;
    const QRegularExpression re(muster);
    for (auto it = re.globalMatch(text); it.hasNext();) out.push_back(it.next().captured(1).toDouble());
    return out;
}

class BeispielRundgang : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        if (HasFatalFailure()) return;
        engine = &report::CReportEngine::Instance();
        engine->SetDruckerImSpeicher(true);
    }
    void TearDown() override {
        engine->SetDruckerImSpeicher(false);
        AnlageTest::TearDown();
    }

    // The file calculated without any window.
    Ergebnisse OhneFenster(const fs::path& datei) {
        CKestrelDoc doc;
        EXPECT_TRUE(doc.OnOpenDocument(datei));
        doc.m_nBerechnet = 0;
        doc.OnBerechnungDurchfuehren();
        EXPECT_EQ(doc.m_nBerechnet, 1);
        Ergebnisse e = Lies(doc);
        doc.m_pKopf->CutLinks();
        return e;
    }

    // The example of the program folder opened into the shown main window.
    CKestrelView* Oeffne(CAppFenster& fenster, const char* name) {
        if (!fenster.CreateMainFrame()) return nullptr;
        if (!fenster.OpenDocumentFile((dir() / name).string())) return nullptr;
        fenster.MainFrame()->resize(1200, 860);
        ShowActive(*fenster.MainFrame());
        CKestrelView* view = fenster.ActiveView();
        if (view) view->repaint();
        Warte();
        return view;
    }
    ui::CKtrMasterDLG* Master(CKestrelView& view) { return view.Master().Dialog(); }
    static void Warte() {
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
    }
    static void Klick(ui::CKtrMasterDLG& m, int id) {
        qobject_cast<QPushButton*>(ui::FindControl(&m, id))->click();
        Warte();
    }

    report::CReportEngine* engine = nullptr;
};

TEST_F(BeispielRundgang, WeiterUndAbbruchDurchAlleSeitenUndFensterDruckUndRechnungStimmenUeberein) {
    for (const char* name : {kBeispielEinfach, kBeispielMehrfach}) {
        SCOPED_TRACE(name);
        const bool mehrfach = std::string(name) == kBeispielMehrfach;
        const std::string stamm = std::string("BeispielRundgang_") + (mehrfach ? "Mehrfach" : "Einfach");
        const fs::path datei = dir() / name;  // the program folder holds the examples
        ASSERT_TRUE(fs::exists(datei));
        const Ergebnisse ohneFenster = OhneFenster(datei);

        CGuiPageFactory seiten;
        ScopedPageFactory guard(seiten);
        CAppFenster fenster;
        CKestrelView* view = Oeffne(fenster, name);
        ASSERT_NE(view, nullptr);
        CKestrelDoc* doc = &view->Dokument();
        CMainFrame& frame = *fenster.MainFrame();
        seiten.SetParent(view);
        auto* pane = frame.findChild<CFunkView*>();
        ASSERT_NE(pane, nullptr);
        const std::string datei2 = mehrfach ? "Anlage.qv3" : "Anlage.qv1";
        const auto gespeichert = ProjektBytes(*doc, datei2);

        // What the pane shows after opening is the stored results' verdict,
        // which is the calculation's.
        pane->OnPaint();
        const QString geoeffnet = QString::fromStdString(pane->GetFragment());
        SaveScreenshot(frame, stamm + "_geoeffnet");

        // 1. Weiter from the project data through every page of every
        // component; after the last the master asks for the calculation.
        view->OnCommand(ViewBefehl::kProjekt);
        Warte();
        ui::CKtrMasterDLG* master = Master(*view);
        ASSERT_NE(master, nullptr);
        ASSERT_TRUE(master->isVisible());
        std::set<const void*> besucht;
        int schritte = 0;
        bool bild = false;
        while (master->isVisible() && schritte < 400) {
            if (QTreeWidgetItem* item = master->CurrentComponentItem()) besucht.insert(item);
            if (!bild && master->CurrentComponentItem() &&
                ui::ItemKind(master->CurrentComponentItem()) == ui::MaskObjekt::kSchorn) {
                SaveScreenshot(*master, stamm + "_Master_Schornstein");
                bild = true;
            }
            Klick(*master, 1);
            ++schritte;
        }
        EXPECT_FALSE(master->isVisible());
        EXPECT_EQ(static_cast<int>(besucht.size()), master->Tree()->topLevelItemCount());
        Warte();
        ASSERT_EQ(doc->m_nBerechnet, 1) << "the master's last Weiter calculates";
        EXPECT_TRUE(ProjektBytes(*doc, datei2) == gespeichert) << "pages taken back unchanged changed the system";

        // 2. Every component opened, paged through with Weiter past its last
        // page (which takes it back and opens the next one) and left there
        // with Abbruch: nothing changes; then calculated.
        const int komponenten = master->Tree()->topLevelItemCount();
        for (int k = 0; k + 1 < komponenten; ++k) {
            view->OnCommand(ViewBefehl::kProjekt);
            Warte();
            QTreeWidgetItem* item = master->Tree()->topLevelItem(k);
            const QString diese = item->text(0);
            const QString naechste = master->Tree()->topLevelItem(k + 1)->text(0);
            master->Tree()->setCurrentItem(item);
            Warte();
            for (int c = 0; c < 10 && master->isVisible() && master->CurrentComponentItem() &&
                            master->CurrentComponentItem()->text(0) == diese;
                 ++c)
                Klick(*master, 1);
            ASSERT_NE(master->CurrentComponentItem(), nullptr) << k;
            EXPECT_EQ(master->CurrentComponentItem()->text(0).toStdString(), naechste.toStdString()) << k;
            if (k == 0) SaveScreenshot(*master, stamm + "_Master_Abbruch");
            Klick(*master, 2);
            EXPECT_FALSE(master->isVisible()) << k;
            EXPECT_TRUE(ProjektBytes(*doc, datei2) == gespeichert) << "Abbruch after Weiter left component " << k << " changed";
        }
        EXPECT_TRUE(ProjektBytes(*doc, datei2) == gespeichert) << "Abbruch left a component changed";
        doc->m_nBerechnet = 0;
        view->OnCommand(ViewBefehl::kBerechnen);
        Warte();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        EXPECT_TRUE(ProjektBytes(*doc, datei2) == gespeichert) << "the calculation gives other results than stored";

        // 3. The window's results are the calculation without a window's.
        const Ergebnisse imFenster = Lies(*doc);
        ASSERT_EQ(imFenster.faelle.size(), ohneFenster.faelle.size());
        for (const auto& [code, f] : ohneFenster.faelle) {
            SCOPED_TRACE(code);
            const auto& g = imFenster.faelle.at(code);
            EXPECT_EQ(g.pz, f.pz);
            EXPECT_EQ(g.pze, f.pze);
            EXPECT_EQ(g.tiob, f.tiob);
            EXPECT_EQ(g.druck, f.druck);
            EXPECT_EQ(g.temperatur, f.temperatur);
        }
        EXPECT_EQ(imFenster.massenstrom, ohneFenster.massenstrom);
        EXPECT_EQ(imFenster.druckMF, ohneFenster.druckMF);
        EXPECT_EQ(imFenster.temperaturMF, ohneFenster.temperaturMF);

        // 4. The pane: the same numbers and verdicts as after opening.
        pane->OnPaint();
        const QString fragment = QString::fromStdString(pane->GetFragment());
        EXPECT_EQ(fragment, geoeffnet);
        SaveScreenshot(frame, stamm + "_berechnet");
        const auto verdikt = [](const QString& html, const char* bedingung) {
            const QRegularExpression re(QString(bedingung) + "</td><td class=\"(erfuellt|nichterfuellt)\">");
            const auto m = re.match(html);
            return m.hasMatch() ? std::optional<bool>(m.captured(1) == "erfuellt") : std::nullopt;
        };

        // 5. The printout, read back from its PDF.
        const fs::path pdf = dir() / (stamm + ".pdf");
        ASSERT_TRUE(DruckeInDatei(*doc, pdf.string(), "PDF"));
        const QString text = PdfText(QString::fromStdString(pdf.string()));
        if (text.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
        QDir().mkpath(KESTREL_SCREENSHOTS);
        QProcess::execute("pdftoppm", {"-png", "-r", "80", QString::fromStdString(pdf.string()),
                                       QString(KESTREL_SCREENSHOTS) + "/" + QString::fromStdString(stamm) + "_Druck"});

        if (!mehrfach) {
            // Full load (code 1) and part load (code 2): pane, printout and
            // the calculation without a window, each to the pane's digits.
            const Ergebnisse::Fall& voll = ohneFenster.faelle.at(1);
            const Ergebnisse::Fall& teil = ohneFenster.faelle.at(2);
            const auto gleich = [](const std::vector<double>& gelesen, std::vector<double> erwartet, double raster) {
                ASSERT_EQ(gelesen.size(), erwartet.size()) << erwartet.front();
                for (std::size_t i = 0; i < erwartet.size(); ++i)
                    EXPECT_NEAR(gelesen[i], RoundTo(erwartet[i], raster), 0.5 / raster + 1e-9) << i;
            };
            gleich(Zahlen(text, "\\bPz = (-?[0-9.]+) Pa"), {voll.pz, teil.pz}, 100.0);
            gleich(Zahlen(text, "(?<!- )\\bPze = (-?[0-9.]+) Pa"), {voll.pze, teil.pze}, 100.0);
            gleich(Zahlen(text, "\\bTiob = (-?[0-9.]+) °C"), {voll.tiob, teil.tiob}, 10.0);
            gleich(Zahlen(text, "\\bTob = (-?[0-9.]+) °C"), {voll.tob, teil.tob}, 10.0);
            gleich(Zahlen(text, "(?<!- )\\bTg = (-?[0-9.]+) °C"), {voll.tg, teil.tg}, 10.0);
            gleich(Zahlen(text, "Tiob - Tg = (-?[0-9.]+) °C"),
                   {RoundTo(voll.tiob, 10.0) - RoundTo(voll.tg, 10.0), RoundTo(teil.tiob, 10.0) - RoundTo(teil.tg, 10.0)},
                   10.0);
            // The pane's rows of the cases: P_Z and P_Ze per warm case.
            gleich(Zahlen(fragment, "P<sub>Z</sub></td><td class=\"std\">(-?[0-9.]+) Pa"), {voll.pz, teil.pz}, 100.0);
            gleich(Zahlen(fragment, "P<sub>Ze</sub></td><td class=\"std\">(-?[0-9.]+) Pa"), {voll.pze, teil.pze},
                   100.0);
            gleich(Zahlen(fragment, "T<sub>ob</sub></td><td class=\"std\">(-?[0-9.]+) °C"), {voll.tob, teil.tob}, 10.0);
            // The verdicts: part load fails on its temperature everywhere.
            const QRegularExpression urteile("(Druck|Temperatur)bedingung: (ja|nein)");
            std::vector<QString> gelesen;
            for (auto it = urteile.globalMatch(text); it.hasNext();) gelesen.push_back(it.next().captured(2));
            const auto ja = [](bool b) { return QString(b ? "ja" : "nein"); };
            EXPECT_EQ(gelesen, (std::vector<QString>{ja(voll.druck), ja(voll.temperatur), ja(teil.druck),
                                                     ja(teil.temperatur)}));
            EXPECT_EQ(gelesen[3], "nein");
            EXPECT_EQ(verdikt(fragment, "Temperaturbedingung"), std::optional<bool>(voll.temperatur && teil.temperatur));
            EXPECT_TRUE(text.contains("Funktionsnachweis nicht erfüllt"));
            // Every line of the head's boxes in the printed sketch: the
            // conditions of full and of part load, the results of full load.
            const QString seite = text.section("Funktionsnachweis nach EN 13384-1", 1).section("Eingabedaten", 0, 0);
            for (const char* zeile : {"Pz - Pze=", "Pz - PB =", "Tiob - Tg=", "Tirb - Tg="})
                EXPECT_EQ(seite.count(zeile), 2) << zeile;
            for (const char* zeile : {"Tiob=", "Tob=", "Tg=", "Pz=", "Pze=", "PB="})
                EXPECT_TRUE(QRegularExpression(QString("(^|\\s)") + zeile).match(seite).hasMatch()) << zeile;
        } else {
            // Full load of all heat generators: (mWc - mW) per heat generator
            // in the pane and in the printout's table, and both verdicts.
            std::vector<double> imFensterMF = Zahlen(fragment, "m<sub>W</sub></td><td class=\"[A-Z]+\">(-?[0-9.]+) g/s");
            imFensterMF.resize(std::min<std::size_t>(imFensterMF.size(), 4));
            ASSERT_EQ(imFensterMF.size(), 4u);
            std::vector<double> druck;
            const QRegularExpression zeile("Feuerstätte (\\d)\\.(\\d)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)\\s+(-?[0-9.]+)");
            for (auto it = zeile.globalMatch(text); it.hasNext() && druck.size() < 4;) druck.push_back(it.next().captured(5).toDouble());
            ASSERT_EQ(druck.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) {
                EXPECT_NEAR(imFensterMF[i], RoundTo(ohneFenster.massenstrom[i], 100.0), 0.0051) << i;
                EXPECT_NEAR(druck[i], RoundTo(ohneFenster.massenstrom[i], 100.0), 0.0051) << i;
            }
            EXPECT_EQ(verdikt(fragment, "Druckbedingung"), std::optional<bool>(ohneFenster.druckMF));
            EXPECT_EQ(verdikt(fragment, "Temperaturbedingung"), std::optional<bool>(ohneFenster.temperaturMF));
            EXPECT_FALSE(ohneFenster.temperaturMF);
            const QRegularExpression bewertung("Temperaturbedingung\\s+(ja|nein|entfällt)\\s+erfüllt");
            const auto m = bewertung.match(text);
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            EXPECT_EQ(m.captured(1), ohneFenster.temperaturMF ? "ja" : "nein");
        }
        frame.close();
        Warte();
    }
}

// The points of the view over elements of a kind, one per element (by
// its number), in widget coordinates.
std::map<int, QPoint> Elemente(CKestrelView& view, int kind) {
    std::map<int, QPoint> out;
    for (int y = 0; y < view.height(); y += 3)
        for (int x = 0; x < view.width(); x += 3) {
            const QPoint s = view.SketchPoint({x, y});
            if (const auto t = view.FindAt(s.x(), s.y()); t && t->kind == kind && !out.count(t->number))
                out[t->number] = QPoint(x, y);
        }
    return out;
}

// A click on each heat generator of the two-floor example opens the master
// on that heat generator, whatever its place in the array.
TEST_F(BeispielRundgang, KlickAufJedeFeuerstaetteOeffnetIhreSeite) {
    CGuiPageFactory seiten;
    ScopedPageFactory guard(seiten);
    CAppFenster fenster;
    CKestrelView* view = Oeffne(fenster, kBeispielMehrfach);
    ASSERT_NE(view, nullptr);
    CKestrelDoc* doc = &view->Dokument();
    CMainFrame& frame = *fenster.MainFrame();
    seiten.SetParent(view);
    const std::map<int, QPoint> punkte = Elemente(*view, 2);
    ASSERT_EQ(punkte.size(), 4u);
    std::set<std::pair<int, int>> geoeffnet;
    for (const auto& [nummer, punkt] : punkte) {
        const int belegung = (nummer - 1) & 0xFFFF, platz = (nummer - 1) >> 16;
        SCOPED_TRACE(testing::Message() << belegung << "." << platz);
        QTest::mouseClick(view, Qt::LeftButton, {}, punkt);
        Warte();
        ui::CKtrMasterDLG* master = Master(*view);
        ASSERT_NE(master, nullptr);
        ASSERT_TRUE(master->isVisible());
        QTreeWidgetItem* item = master->CurrentComponentItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(ui::ItemKind(item), ui::MaskObjekt::kWaerme);
        const CWaerme* w = doc->GetWaermeAt(doc->m_nAktWaerme);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->m_nNummer, belegung);
        EXPECT_EQ(w->m_nSubNummer, platz);
        EXPECT_EQ(item->text(0).toStdString(), LoadString(10216) + FormatText(" (%d.%d)", belegung, platz));
        geoeffnet.insert({w->m_nNummer, w->m_nSubNummer});
        SaveScreenshot(*master, FormatText("BeispielRundgang_Feuerstaette_%d_%d", belegung, platz));
        Klick(*master, 2);
    }
    EXPECT_EQ(geoeffnet, (std::set<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    frame.close();
    Warte();
}

// The balloon of a chimney section of the single example lists its state
// of the case chosen in the bar.
TEST_F(BeispielRundgang, BallonEinesSchornsteinabschnitts) {
    CAppFenster fenster;
    CKestrelView* view = Oeffne(fenster, kBeispielEinfach);
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = *fenster.MainFrame();
    const std::map<int, QPoint> abschnitte = Elemente(*view, 4);
    ASSERT_FALSE(abschnitte.empty());
    const QPoint p = abschnitte.begin()->second;
    view->Logik().OnMouseMove(view->SketchPoint(p).x(), view->SketchPoint(p).y());
    for (int i = 0; i < 4; ++i) view->Logik().OnTimer();
    ASSERT_NE(view->WerteInfo(), nullptr);
    EXPECT_TRUE(view->WerteInfo()->isVisible());
    const auto& labels = view->WerteInfo()->m_Labels;
    for (const char* label : {"Tmb", "Teb", "Tob", "Tiob", "Wm", "Rho", "PH", "PR"})
        EXPECT_NE(std::find(labels.begin(), labels.end(), QString(label)), labels.end()) << label;
    SaveScreenshot(frame, "BeispielRundgang_Ballon");
    frame.close();
    Warte();
}

// The geometry of the single example in the window: a click on a chimney
// section opens the master with it, Weiter leads to its geometry page; a
// length beyond its limits shows the range and keeps the focus; the lower
// section made 6 m long and high, or the upper one's diameter chosen with F4
// as 0.11 m, give after the calculation what the reference chain gives for
// those sections (tests/app/reference/referenz.py, the standard system with
// the lower section's l and h 6 m and the heat-transfer length 10 m, or with
// the upper section's d 0.11 m for its velocity).
TEST_F(BeispielRundgang, GeometrieEinesSchornsteinabschnittsAendertDieRechnung) {
    struct Fall {
        int abschnitt;  // 0 the lower, 1 the upper chimney section
        std::map<int, double> pz;
        double wm;  // case 1
    };
    const Fall vorher{-1, {{1, 20.2558}, {129, 28.5677}, {2, 11.6178}, {130, 17.1391}}, 0.9188};
    const Fall faelle[] = {
        {0, {{1, 24.1706}, {129, 34.1904}, {2, 13.2025}, {130, 19.3703}}, 0.8946},
        // Pz not: the chain has no contraction at the narrower section's inlet.
        {1, {}, 1.2837},
    };
    const auto stimmt = [](const CKestrelDoc& doc, const Fall& f) {
        const Ergebnisse e = Lies(doc);
        for (const auto& [code, pz] : f.pz) {
            ASSERT_EQ(e.faelle.count(code), 1u) << code;
            EXPECT_NEAR(e.faelle.at(code).pz, pz, 0.005) << code;
        }
        EXPECT_NEAR(e.faelle.at(1).wm, f.wm, 0.005);
    };
    const auto tippe = [](QWidget& seite, int id, const char* text) {
        auto* edit = qobject_cast<QLineEdit*>(ui::FindControl(&seite, id));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        Warte();
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.abschnitt);
        CGuiPageFactory seiten;
        ScopedPageFactory guard(seiten);
        CAppFenster fenster;
        CKestrelView* view = Oeffne(fenster, kBeispielEinfach);
        ASSERT_NE(view, nullptr);
        CKestrelDoc* doc = &view->Dokument();
        seiten.SetParent(view);
        stimmt(*doc, vorher);

        // The click on the section; Weiter past its construction page.
        const std::map<int, QPoint> abschnitte = Elemente(*view, 4);
        ASSERT_EQ(abschnitte.size(), 2u);
        QTest::mouseClick(view, Qt::LeftButton, {}, std::next(abschnitte.begin(), f.abschnitt)->second);
        Warte();
        ui::CKtrMasterDLG* master = Master(*view);
        ASSERT_NE(master, nullptr);
        ASSERT_TRUE(master->isVisible());
        ASSERT_EQ(doc->m_nAktSchorn, f.abschnitt);
        ASSERT_NE(master->CurrentComponentItem(), nullptr);
        EXPECT_EQ(ui::ItemKind(master->CurrentComponentItem()), ui::MaskObjekt::kSchorn);
        ui::CDlgGeomet_V* seite = nullptr;
        for (int i = 0; i < 3 && !seite; ++i) {
            seite = dynamic_cast<ui::CDlgGeomet_V*>(master->Page(master->CurrentPage()));
            if (!seite) Klick(*master, 1);
        }
        ASSERT_NE(seite, nullptr);
        ASSERT_TRUE(seite->isVisible());

        if (f.abschnitt == 0) {
            tippe(*seite, 1036, "1000");
            const std::string hinweis = seite->m_pPrompt ? seite->m_pPrompt->Text()
                                        : seite->m_pPromptLine ? seite->m_pPromptLine->currentMessage().toStdString()
                                                               : std::string();
            // The range of L (string 59 with the section's limits).
            EXPECT_NE(hinweis.find("gestreckte Länge:"), std::string::npos) << hinweis;
            EXPECT_NE(hinweis.find("<= Lv <= 999.0"), std::string::npos) << hinweis;
            EXPECT_EQ(ui::ControlId(QApplication::focusWidget()), 1036);
            SaveScreenshot(*master, "BeispielRundgang_Geometrie_Grenzen");
            tippe(*seite, 1036, "6");
            tippe(*seite, 1037, "6");
            SaveScreenshot(*master, "BeispielRundgang_Geometrie_unten");
        } else {
            bool gewaehlt = false;
            ImModalen<ui::CDlgInnenAus>([&gewaehlt](ui::CDlgInnenAus& auswahl) {
                const std::vector<std::string> e = auswahl.Eintraege();
                const auto at = std::find(e.begin(), e.end(), "0,11");
                ASSERT_NE(at, e.end());
                auswahl.Liste()->setCurrentRow(static_cast<int>(at - e.begin()));
                SaveScreenshot(auswahl, "BeispielRundgang_Geometrie_141");
                gewaehlt = true;
                qobject_cast<QPushButton*>(ui::FindControl(&auswahl, 1))->click();
            });
            QWidget* d = ui::FindControl(seite, 1039);
            d->setFocus();
            QTest::keyClick(d, Qt::Key_F4);
            QTRY_VERIFY_WITH_TIMEOUT(gewaehlt, 2000);
            Warte();
            EXPECT_EQ(qobject_cast<QLineEdit*>(d)->text().replace(',', '.').toStdString(), "0.11");
            SaveScreenshot(*master, "BeispielRundgang_Geometrie_oben");
        }

        // Weiter to the end takes the pages back; then the calculation.
        for (int i = 0; i < 100 && master->isVisible(); ++i) Klick(*master, 1);
        ASSERT_FALSE(master->isVisible());
        const CSchorn& s = *doc->GetSchornAt(f.abschnitt);
        if (f.abschnitt == 0) {
            EXPECT_DOUBLE_EQ(s.m_dLaenge.GetValue(), 6.0);
            EXPECT_DOUBLE_EQ(s.m_dWirksameHoehe.GetValue(), 6.0);
        } else {
            EXPECT_DOUBLE_EQ(s.m_dDurchmesser.GetValue(), 0.11);
        }
        doc->m_nBerechnet = 0;
        view->OnCommand(ViewBefehl::kBerechnen);
        Warte();
        ASSERT_EQ(doc->m_nBerechnet, 1);
        stimmt(*doc, f);
        // The next round starts from the shipped file again.
        doc->SetModifiedFlag(false);
        fenster.MainFrame()->close();
        Warte();
    }
}

// A wall made not a number on purpose: the calculation gives up with 57350
// naming the section, the document stays not calculated, and no "erfüllt"
// appears anywhere: in the pane, in a printout (there is none), in the
// file-transfer result, in the DDE answer.
TEST_F(BeispielRundgang, KeineZahlErfuelltNirgends) {
    CAppFenster fenster;
    CKestrelView* view = Oeffne(fenster, kBeispielEinfach);
    ASSERT_NE(view, nullptr);
    CKestrelDoc* doc = &view->Dokument();
    CMainFrame& frame = *fenster.MainFrame();
    CSchorn& s = *doc->GetSchornAt(1);
    s.m_dWdw.SetValue(std::nan(""));
    doc->m_nBerechnet = 0;
    prompter.Clear();
    view->OnCommand(ViewBefehl::kBerechnen);
    Warte();
    ASSERT_FALSE(prompter.Requests().empty());
    EXPECT_EQ(prompter.Requests().front().textId, 57350u);
    EXPECT_NE(prompter.Requests().front().text.find(s.GetBezeichnung()), std::string::npos);
    EXPECT_EQ(doc->m_nBerechnet, 0);
    EXPECT_EQ(CalculatedFlag(), 0);
    auto* pane = frame.findChild<CFunkView*>();
    ASSERT_NE(pane, nullptr);
    pane->OnPaint();
    EXPECT_FALSE(QString::fromStdString(pane->GetFragment()).contains("erfüllt")) << pane->GetFragment();
    SaveScreenshot(frame, "BeispielRundgang_KeineZahl");
    EXPECT_FALSE(DruckeInDatei(*doc, (dir() / "KeineZahl.pdf").string(), "PDF"));
    EXPECT_FALSE(fs::exists(dir() / "KeineZahl.pdf"));
    EXPECT_FALSE(doc->GetKopf()->GetErgebnisse().IsNachweisErfuellt());  // what the file transfer reads
    std::string tags;
    doc->WriteSystemTags(tags);
    EXPECT_EQ(tags.find("erfüllt"), std::string::npos);
    ValueLine line;
    int cursor = 0;
    EXPECT_EQ(doc->GetKopf()->GetValueLine(cursor, line, 0, 0), 0);  // the result lines of the export
    frame.close();
    Warte();
}

// Optimised in the window, the single example takes a size whose pressure
// conditions hold (no size holds in every case: part load is too cold), and
// the cross-section table marks that size.
TEST_F(BeispielRundgang, OptimierungNimmtEineBestehendeGroesse) {
    CAppFenster fenster;
    CKestrelView* view = Oeffne(fenster, kBeispielEinfach);
    ASSERT_NE(view, nullptr);
    CKestrelDoc* doc = &view->Dokument();
    CMainFrame& frame = *fenster.MainFrame();
    doc->m_nBerechnet = 0;
    SetCalculatedFlag(0);
    view->OnCommand(ViewBefehl::kOptimieren);
    Warte();
    ASSERT_EQ(doc->m_nBerechnet, 1);
    const int wahl = doc->OptiAuswahl();
    ASSERT_GE(wahl, 0);
    const auto& kandidat = doc->m_arrOptiErgebnisse[static_cast<std::size_t>(wahl)];
    const double d = kandidat.front()->m_dAbschnitt[0];
    for (int i = 0; i < doc->GetSchornAnzahl(); ++i) EXPECT_DOUBLE_EQ(doc->GetSchornAt(i)->m_dDurchmesser.GetValue(), d);
    for (const auto& r : doc->GetKopf()->GetErgebnisse().m_Ergebnisse) {
        SCOPED_TRACE(r->m_nBetriebsfall);
        EXPECT_NE(r->m_bBedingung[CErgebnis::kBedingungDruck], 0);
        EXPECT_NE(r->m_bBedingung[CErgebnis::kBedingungKalt], 0);
    }
    // The pane shows the chosen size's results.
    auto* pane = frame.findChild<CFunkView*>();
    ASSERT_NE(pane, nullptr);
    pane->OnPaint();
    const CErgebnis& voll = *kandidat.front();
    EXPECT_TRUE(QString::fromStdString(pane->GetFragment())
                    .contains(QString::number(RoundTo(voll.m_dPz, 100.0), 'f', 2) + " Pa"));
    QWidget* tabelle = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == "200") tabelle = w;
    if (tabelle) SaveScreenshot(*tabelle, "BeispielRundgang_Querschnittstabelle");
    SaveScreenshot(frame, "BeispielRundgang_Optimiert");
    frame.close();
    Warte();
}

}  // namespace
}  // namespace kestrel::test
