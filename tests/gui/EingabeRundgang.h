#pragma once
// The fixture of the entry walks (EingabeRundgangTest.cpp, single occupancy;
// EingabeRundgangMFTest.cpp, two floors): the main window with the program's
// pages, the start dialog's new system, typing into and choosing in the
// masks as a user does, the checks of the way (values shown again after
// Zurück and Weiter, wrong values refused, no stand-in page), the results of
// a calculation per case, the save dialog and the message boxes answered.
// The standard system's walk itself (GebeEin) is here too, so that its
// tests and the two-floor walk share its steps.

#include "tests/app/AnlageFixture.h"
#include "tests/app/BeispielProjekte.h"
#include "tests/app/EingabeZwilling.h"
#include "tests/output/print/PrintTestHilfe.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "app/modus/StartModi.h"
#include "app/start/KestrelAppInstance.h"
#include "calc/ergebnis/ErgebnisListe.h"
#include "components/flue/schorn/Schorn.h"
#include "components/flue/skopf/SKopf.h"
#include "components/flue/verb/Verb.h"
#include "components/heat/aufraum/AufRaum.h"
#include "components/heat/waerme/Waerme.h"
#include "dialogs/aufbau/DlgAufbau.h"
#include "dialogs/aufbau/DlgKomponenten.h"
#include "dialogs/aufbau/InitSeiten.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "dialogs/grunddaten/DlgGrunddaten.h"
#include "dialogs/kopf/DlgMuendung.h"
#include "dialogs/kopf/DlgSKopf.h"
#include "dialogs/luft/DlgAufRaum.h"
#include "dialogs/projekt/DlgProjektV2.h"
#include "dialogs/rohr/DlgBauart.h"
#include "dialogs/rohr/DlgGeomet.h"
#include "dialogs/rohr/DlgGeometV.h"
#include "dialogs/start/DlgOpen.h"
#include "dialogs/waerme/DlgWaerme.h"
#include "dialogs/zeta/DlgZeta.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/RecordingPageFactory.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MainFrameLogik.h"
#include "gui/MasterAnbindung.h"
#include "output/pane/FunkView.h"
#include "output/print/DruckBefehle.h"
#include "platform/report/ReportEngine.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QtSeams.h"
#include "ui/controls/SmallWindows.h"
#include "ui/sketch/WerteInfo.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

// What a calculation gave per case: Pz, Pze, Tob, Tiob and the verdicts.
struct Fall {
    double pz, pze, tob, tiob, tg;
    bool druck, temperatur;
};
inline std::map<int, Fall> Faelle(const CKestrelDoc& doc) {
    std::map<int, Fall> out;
    const CErgebnisListe& liste = const_cast<CKestrelDoc&>(doc).GetKopf()->GetErgebnisse();
    for (int i = 0; i < liste.GetSize(); ++i) {
        const CErgebnis* r = liste.GetAt(i);
        if (!r) continue;
        const auto& b = r->m_bBedingung;
        out[r->m_nBetriebsfall] = {r->m_dPz,
                                   r->m_dPze,
                                   r->m_dTob,
                                   r->m_dTiob,
                                   r->m_dTg,
                                   b[CErgebnis::kBedingungDruck] && b[CErgebnis::kBedingungAufstellraum] &&
                                       b[CErgebnis::kBedingungKalt],
                                   b[CErgebnis::kBedingungTemperatur] != 0};
    }
    return out;
}

// The twin calculated without a window.
inline std::map<int, Fall> Zwilling() {
    CKestrelDoc doc;
    ScopedActiveDocument aktiv(doc);
    BaueEingabeZwilling(doc);
    doc.m_nBerechnet = 0;
    doc.OnBerechnungDurchfuehren();
    EXPECT_EQ(doc.m_nBerechnet, 1);
    std::map<int, Fall> f = Faelle(doc);
    doc.m_pKopf->CutLinks();
    return f;
}

// Pz and Pze to 0.01 Pa, Tob and Tiob to 0.01 K, the verdicts alike.
inline void GleicheFaelle(const std::map<int, Fall>& ist, const std::map<int, Fall>& soll) {
    for (int code : {1, 129, 2, 130}) {
        SCOPED_TRACE(code);
        ASSERT_EQ(ist.count(code), 1u);
        ASSERT_EQ(soll.count(code), 1u);
        const Fall& a = ist.at(code);
        const Fall& b = soll.at(code);
        EXPECT_NEAR(a.pz, b.pz, 0.01);
        EXPECT_NEAR(a.pze, b.pze, 0.01);
        EXPECT_NEAR(a.tob, b.tob, 0.01);
        EXPECT_NEAR(a.tiob, b.tiob, 0.01);
        EXPECT_EQ(a.druck, b.druck);
        EXPECT_EQ(a.temperatur, b.temperatur);
    }
}

// The numbers after a label in a text, in their order ("Pz = 20.26 Pa").
inline std::vector<double> Zahlen(const QString& text, const QString& muster) {
    std::vector<double> out;
    const QRegularExpression re(muster);
    for (auto it = re.globalMatch(text); it.hasNext();) out.push_back(it.next().captured(1).toDouble());
    return out;
}

inline std::vector<std::uint8_t> Bytes(const fs::path& datei) {
    std::ifstream in(datei, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The save dialog: the file name typed into its name field, then its "Speichern".
inline void SpeichernAls(QWidget& modal, const fs::path& datei) {
    auto* dialog = qobject_cast<QFileDialog*>(&modal);
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    for (auto* v : dialog->findChildren<QAbstractItemView*>())
        if (v->selectionModel()) v->selectionModel()->clear();
    name->setText(QString::fromStdString(datei.string()));
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    if (dialog->isVisible()) dialog->reject();
}

// Answers every message box as the user who enters each section himself:
// "Nein" to a question, OK to a notice; the texts are kept.
class Antworten {
public:
    Antworten() {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texte.push_back(box->text().toStdString());
            if (QAbstractButton* nein = box->button(QMessageBox::No)) nein->click();
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) ok->click();
        });
        m_Timer.start(20);
    }
    std::vector<std::string> texte;

private:
    QTimer m_Timer;
};

class EingabeRundgang : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        if (HasFatalFailure()) return;
        DatenbankAnmelden();
        engine = &report::CReportEngine::Instance();
        engine->SetDruckerImSpeicher(true);
    }
    void TearDown() override {
        engine->SetDruckerImSpeicher(false);
        SetDecimalSeparator(".");
        AnlageTest::TearDown();
    }

    static void Warte() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    ui::CKtrMasterDLG* Master() const { return view ? view->Master().Dialog() : nullptr; }
    ui::CKtrDialog* Offen() const { return Master()->Page(Master()->CurrentPage()); }
    template <class P>
    P* Seite() const {
        return dynamic_cast<P*>(Offen());
    }
    std::string Maske() const {
        QTreeWidgetItem* s = Master()->Tree()->currentItem();
        return s ? s->text(0).toStdString() : "";
    }
    void Weiter() {
        qobject_cast<QPushButton*>(ui::FindControl(Master(), 1))->click();
        Warte();
    }
    void Zurueck() {
        qobject_cast<QPushButton*>(ui::FindControl(Master(), 3))->click();
        Warte();
    }
    // A picture of the mask as filled in, numbered in the order of the walk.
    void Bild(const std::string& name) { SaveScreenshot(*Master(), Stamm() + FormatNr() + "_" + name); }
    std::string Stamm() const { return "EingabeRundgang_" + m_strLauf; }
    std::string FormatNr() {
        ++m_nBild;
        return (m_nBild < 10 ? "_0" : "_") + std::to_string(m_nBild);
    }
    static QLineEdit* Edit(QWidget* page, int id) { return qobject_cast<QLineEdit*>(ui::FindControl(page, id)); }
    // Where in the tree the master stands: the component's item and the child mask.
    std::string Ort() const {
        QTreeWidgetItem* k = Master()->CurrentComponentItem();
        QTreeWidgetItem* s = Master()->Tree()->currentItem();
        std::string ort = k ? k->text(0).toStdString() : "";
        if (s && s != k) ort += "/" + s->text(0).toStdString();
        return ort;
    }
    // What the user put into a control, and where.
    struct Getippt {
        std::string ort;
        int id;
        QString text;  // an edit's text, a list's entry, or "x" for a checked button
    };
    void Merke(int id, const QString& text) { getippt.push_back({Ort(), id, text}); }
    // Every control of the open mask shows what was put into it there.
    void PruefeGezeigt(const char* wann) {
        const std::string ort = Ort();
        int gesehen = 0;
        for (const Getippt& g : getippt) {
            if (g.ort != ort) continue;
            ++gesehen;
            SCOPED_TRACE(ort + " " + std::to_string(g.id) + " " + wann);
            QWidget* c = ui::FindControl(Offen(), g.id);
            ASSERT_NE(c, nullptr);
            if (auto* e = qobject_cast<QLineEdit*>(c)) {
                EXPECT_EQ(e->text().toStdString(), g.text.toStdString());
            } else if (auto* b = qobject_cast<QComboBox*>(c)) {
                EXPECT_EQ(b->currentText().toStdString(), g.text.toStdString());
            } else if (auto* k = qobject_cast<QAbstractButton*>(c)) {
                EXPECT_TRUE(k->isChecked());
            }
        }
        ++gezeigt[ort];
        (void)gesehen;
    }
    // The page is one of the program's, not a stand-in, and names no class.
    void PruefeSeite() {
        ui::CKtrDialog* page = Offen();
        ASSERT_NE(page, nullptr) << Ort();
        EXPECT_NE(typeid(*page), typeid(ui::CKtrDialog)) << Ort();
        for (QLabel* l : page->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains("CDlg") || l->text().contains("nicht verfügbar")) << l->text().toStdString();
        EXPECT_FALSE(page->windowTitle().contains("CDlg")) << Ort();
    }
    // The text the page shows in its prompt line.
    std::string Hinweis() const {
        ui::CKtrDialog* page = Offen();
        if (page->m_pPrompt) return page->m_pPrompt->Text();
        if (page->m_pPromptLine) return page->m_pPromptLine->currentMessage().toStdString();
        return fenster->MainFrame()->statusBar()->currentMessage().toStdString();
    }
    // Zurück and Weiter again: the mask comes back with what was put into it.
    void ZurueckUndWeiter() {
        if (!m_bPruefen) return;
        const std::string ort = Ort();
        Zurueck();
        EXPECT_NE(Ort(), ort);
        Weiter();
        // Coming back into a component, the master shows its first mask with
        // errors (what is not yet entered): Zurück from there.
        for (int i = 0; i < 3 && Ort() != ort && Ort().starts_with(ort + "/"); ++i) Zurueck();
        ASSERT_EQ(Ort(), ort);
        PruefeGezeigt("nach Zurück und Weiter");
    }
    // A wrong value in the field: the page's message with the range, the
    // focus stays there, and the document stays as it was; the right value
    // then leaves the field.
    void FalscherWert(int id, const char* text, const char* meldung) {
        if (!m_bPruefen) return;
        SCOPED_TRACE(std::string(text) + " in " + std::to_string(id));
        const auto vorher = ProjektBytes(view->Dokument(), "Probe.qv1");
        QLineEdit* edit = Edit(Offen(), id);
        ASSERT_NE(edit, nullptr);
        const QString alt = edit->text();
        Tippe(edit, Zahl(text), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), edit);
        EXPECT_NE(Hinweis().find(meldung), std::string::npos) << Hinweis();
        Bild("Falsch_" + std::to_string(id));
        EXPECT_TRUE(ProjektBytes(view->Dokument(), "Probe.qv1") == vorher);
        Tippe(edit, alt, Qt::Key_Backtab);
        EXPECT_NE(QApplication::focusWidget(), edit);
        EXPECT_TRUE(ProjektBytes(view->Dokument(), "Probe.qv1") == vorher);
    }
    // Letters in a number field: refused as they are typed (the stop sound),
    // the field keeps its number.
    void Buchstaben(int id) {
        if (!m_bPruefen) return;
        QLineEdit* edit = Edit(Offen(), id);
        ASSERT_NE(edit, nullptr);
        const QString alt = edit->text();
        edit->setFocus();
        edit->end(false);
        QTest::keyClicks(edit, "abc");
        EXPECT_EQ(edit->text(), alt);
        EXPECT_EQ(QApplication::focusWidget(), edit);
    }

    // A number in the user's notation: the point of the text becomes the separator of the locale.
    static QString Zahl(const char* text) {
        return QString::fromUtf8(text).replace('.', QString::fromStdString(DecimalSeparator()));
    }
    // Typed into the field and left with Tab, as a user moves on.
    static void Tippe(QLineEdit* edit, const QString& text, Qt::Key weg = Qt::Key_Tab) {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, weg, weg == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        Warte();
    }
    void Tippe(int id, const char* zahl, Qt::Key weg = Qt::Key_Tab) {
        Tippe(Edit(Offen(), id), Zahl(zahl), weg);
        Merke(id, Zahl(zahl));
    }
    // An entry of a list chosen with the mouse: open it, click the entry.
    static void Waehle(QComboBox* combo, const QString& text) {
        ASSERT_NE(combo, nullptr);
        const int at = combo->findText(text, Qt::MatchExactly);
        if (at < 0) {
            QStringList eintraege;
            for (int i = 0; i < combo->count(); ++i) eintraege << combo->itemText(i);
            FAIL() << text.toStdString() << " not in " << eintraege.join(" | ").toStdString();
        }
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* liste = combo->view();
        const QModelIndex index = combo->model()->index(at, 0);
        liste->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(index).center());
        Warte();
        ASSERT_EQ(combo->currentText(), text);
    }
    void Waehle(int id, const char* text) {
        Waehle(qobject_cast<QComboBox*>(ui::FindControl(Offen(), id)), QString::fromUtf8(text));
        Merke(id, QString::fromUtf8(text));
    }
    void Klicke(int id) {
        auto* b = qobject_cast<QAbstractButton*>(ui::FindControl(Offen(), id));
        ASSERT_NE(b, nullptr) << id;
        b->click();
        Warte();
        if (b->isCheckable()) Merke(id, "x");
    }
    // The layers of a wall, row by row, on the open construction page.
    void Wand(const std::vector<Schicht>& wand) {
        auto* page = Seite<ui::CDlgBauart>();
        ASSERT_NE(page, nullptr);
        for (std::size_t r = 0; r < wand.size(); ++r) {
            const int row = static_cast<int>(r);
            Waehle(page->NameCombo(row), QString::fromUtf8(wand[r].material));
            Merke(ui::ControlId(page->NameCombo(row)), QString::fromUtf8(wand[r].material));
            const QString dicke = Zahl(QString::number(wand[r].dicke).toUtf8().constData());
            Tippe(page->DickeEdit(row), dicke);
            Merke(ui::ControlId(page->DickeEdit(row)), dicke);
        }
    }

    // The main window with the application behind it, the program's pages
    // and message boxes.
    void Oeffne() {
        fenster = std::make_unique<CAppFenster>();
        ASSERT_TRUE(fenster->CreateMainFrame());
        modes = std::make_unique<CStartModi>();
        app = std::make_unique<CKestrelAppInstance>(*fenster, *modes, Db());
        pages = std::make_unique<CGuiPageFactory>(fenster->MainFrame());
        guard = std::make_unique<ScopedPageFactory>(*pages);
        fenster->SetAppZiel([this](unsigned c) {
            if (c == 57600) app->OnFileNew();
        });
        fenster->MainFrame()->resize(1200, 860);
        ShowActive(*fenster->MainFrame());
    }
    void Schliesse() {
        view = nullptr;
        guard.reset();
        pages.reset();
        app.reset();
        modes.reset();
        fenster.reset();
        Warte();
    }

    // After the calculation every mask shows what was put into it, walked
    // with Weiter from the project data; walking changes nothing. jeSeite
    // runs on each page before its Weiter.
    void MaskenNachDerRechnung(int hoechstens, const std::function<void()>& jeSeite = {}) {
        CKestrelDoc& doc = view->Dokument();
        const auto vorDemGang = ProjektBytes(doc, "Probe.qv1");
        view->OnCommand(ViewBefehl::kProjekt);
        Warte();
        ASSERT_TRUE(Master()->isVisible());
        gezeigt.clear();
        for (int i = 0; i < hoechstens && Master()->isVisible(); ++i) {
            PruefeSeite();
            PruefeGezeigt("nach der Rechnung");
            if (jeSeite) jeSeite();
            Weiter();
        }
        EXPECT_FALSE(Master()->isVisible());
        Warte();
        // Every mask of the tree had its page.
        for (const Getippt& g : getippt) EXPECT_EQ(gezeigt.count(g.ort), 1u) << g.ort;
        EXPECT_EQ(doc.m_nBerechnet, 1);
        EXPECT_TRUE(ProjektBytes(doc, "Probe.qv1") == vorDemGang);
    }

    // The document printed into a PDF, its first two pages kept as pictures;
    // the PDF's text, empty when pdftotext is missing.
    QString DruckeUndLies(const fs::path& pdf) {
        EXPECT_TRUE(DruckeInDatei(view->Dokument(), pdf.string(), "PDF"));
        const QString text = PdfText(QString::fromStdString(pdf.string()));
        if (text.isEmpty()) return text;
        QDir().mkpath(KESTREL_SCREENSHOTS);
        QProcess::execute("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "2", QString::fromStdString(pdf.string()),
                                       QString(KESTREL_SCREENSHOTS) + "/" + QString::fromStdString(Stamm()) + "_Druck"});
        return text;
    }

    // Speichern unter through the file dialog; bytes takes the file as written.
    void SpeichereUnter(const fs::path& datei, std::vector<std::uint8_t>& bytes) {
        bool gefragt = false;
        ImModalen<QWidget>([&](QWidget& modal) {
            gefragt = true;
            SaveScreenshot(modal, Stamm() + "_SpeichernUnter");
            SpeichernAls(modal, datei);
        });
        for (QAction* a : fenster->MainFrame()->findChildren<QAction*>())
            if (a->text() == "Speichern &unter...") a->trigger();
        Warte();
        ASSERT_TRUE(gefragt);
        ASSERT_TRUE(fs::exists(datei));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Dokument().GetPathName(), datei.string());
        EXPECT_FALSE(view->Dokument().IsModified());
        bytes = Bytes(datei);
    }
    // The document's window closed.
    void SchliesseDokument() {
        QMdiSubWindow* fensterDesDokuments = fenster->MainFrame()->Area()->activeSubWindow();
        ASSERT_NE(fensterDesDokuments, nullptr);
        fensterDesDokuments->close();
        view = nullptr;
        Warte();
        ASSERT_EQ(fenster->ActiveView(), nullptr);
    }
    // Opened again from the file menu's list of recent files, where it is first.
    void OeffneZuletzt(const fs::path& datei) {
        QMenu* dateiMenue = fenster->MainFrame()->Popup(0);
        ASSERT_NE(dateiMenue, nullptr);
        emit dateiMenue->aboutToShow();
        QAction* zuletzt = nullptr;
        for (QAction* a : dateiMenue->actions())
            if (a->data().toUInt() == kCmdZuletzt) zuletzt = a;
        ASSERT_NE(zuletzt, nullptr);
        EXPECT_EQ(zuletzt->text().toStdString(), "&1 " + datei.filename().string());
        zuletzt->trigger();
        Warte();
        view = fenster->ActiveView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Dokument().GetPathName(), datei.string());
    }

    // The start dialog's new system; the new document's master opens on the project data.
    void NeueAnlage() {
        bool gesehen = false;
        ImModalen<CDlgOpen>([this, &gesehen](CDlgOpen& d) {
            gesehen = true;
            d.Radio(1015)->click();
            SaveScreenshot(d, Stamm() + "_00_Start");
            qobject_cast<QPushButton*>(d.findChildren<QPushButton*>().front())->click();
        });
        app->StartDialog();
        ASSERT_TRUE(gesehen);
        Warte();
        view = fenster->ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(Master(), nullptr);
        ASSERT_TRUE(Master()->isVisible());
    }

    // The standard system typed into the masks, from the project data to
    // the head; the last Weiter calculates.
    void GebeEin() {
        ASSERT_NE(Seite<ui::CDlgProjektV2>(), nullptr) << Maske();
        PruefeSeite();
        Bild("Projekt");
        Weiter();

        // Structure: two chimney sections; occupancy 1 x 1; the components as proposed.
        ASSERT_NE(Seite<ui::CDlgAufbau>(), nullptr) << Maske();
        Waehle(1674, "2");
        Bild("Aufbau_490");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        ASSERT_NE(Seite<ui::CPInitBeleg>(), nullptr) << Maske();
        Bild("Belegung_542");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgKomponenten>(), nullptr) << Maske();
        Bild("Komponenten_505");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        // Taken back, the structure rebuilt the system: two chimney sections.
        ASSERT_EQ(view->Dokument().GetSchornAnzahl(), 2);

        ASSERT_NE(Seite<ui::CDlgGrunddaten>(), nullptr) << Maske();
        Tippe(1064, "325");
        Bild("Grunddaten_153");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();

        // The room: the supply pressure given by hand, 0 Pa.
        auto* raum = Seite<ui::CDlgAufRaum>();
        ASSERT_NE(raum, nullptr) << Maske();
        Klicke(1123);
        Tippe(raum->DruckEdit(), Zahl("0"), Qt::Key_Backtab);
        Merke(ui::ControlId(raum->DruckEdit()), Zahl("0"));
        Bild("Aufstellraum_168");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();

        // The heat generator.
        ASSERT_NE(Seite<ui::CDlgWaerme>(), nullptr) << Maske();
        Waehle(123, "Erdgas H - Gebläsebrenner");
        Klicke(128);
        Buchstaben(1035);
        Tippe(1035, "20");
        Tippe(124, "6");
        Tippe(112, "140");
        Tippe(116, "100");
        Klicke(1772);
        Tippe(1071, "50");
        Tippe(1072, "50");
        Tippe(120, "0.13");
        Bild("Feuerstaette_102");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();

        // The connecting piece: wall, geometry, its resistances as proposed.
        ASSERT_NE(Seite<ui::CDlgBauart>(), nullptr) << Maske();
        Wand(kWandVerb);
        Bild("Verbindungsstueck_Aufbau");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgGeomet>(), nullptr) << Maske();
        Tippe(1036, "1");
        Tippe(1037, "0.5");
        Tippe(1039, "0.13", Qt::Key_Backtab);
        FalscherWert(1039, "0", "Durchmesser:   Wert von ");
        Bild("Verbindungsstueck_Geometrie");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgZeta>(), nullptr) << Maske();
        Bild("Verbindungsstueck_Widerstaende");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();

        // The chimney sections, the upper one 20 % in the open.
        for (int a = 0; a < 2; ++a) {
            SCOPED_TRACE(a);
            const std::string n = std::to_string(a + 1);
            ASSERT_NE(Seite<ui::CDlgBauart>(), nullptr) << Maske();
            Wand(kWandSchorn);
            Bild("Abschnitt" + n + "_Aufbau");
            PruefeSeite();
            ZurueckUndWeiter();
            Weiter();
            ASSERT_NE(Seite<ui::CDlgGeomet_V>(), nullptr) << Maske();
            Tippe(1036, "4");
            Tippe(1037, "4");
            if (a == 0) FalscherWert(1037, "-4", "wirksame Höhe:");
            if (a == 1) Tippe(1045, "20");
            Tippe(1039, "0.13", Qt::Key_Backtab);
            Bild("Abschnitt" + n + "_Geometrie");
            PruefeSeite();
            ZurueckUndWeiter();
            Weiter();
            ASSERT_NE(Seite<ui::CDlgZeta>(), nullptr) << Maske();
            Bild("Abschnitt" + n + "_Widerstaende");
            PruefeSeite();
            ZurueckUndWeiter();
            Weiter();
        }

        // The head: the outlet as proposed, no added insulation.
        ASSERT_NE(Seite<ui::CDlgMuendung>(), nullptr) << Maske();
        Bild("Muendung_488");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        ASSERT_NE(Seite<ui::CDlgSKopf>(), nullptr) << Maske();
        Bild("Kopf_156");
        PruefeSeite();
        ZurueckUndWeiter();
        Weiter();
        Warte();
        EXPECT_FALSE(Master()->isVisible()) << Maske();
    }

    // Abbruch at every mask of the entered system, chosen there and changed
    // (a number typed, else another entry of a list): the document byte for
    // byte as it was before the master opened, the same modified flag, still
    // calculated. How many masks were chosen.
    void AbbruchAnJederMaske(int& masken) {
        CKestrelDoc& doc = view->Dokument();
        ASSERT_EQ(doc.m_nBerechnet, 1);
        const auto vorher = ProjektBytes(doc, "Probe.qv1");
        const bool geaendert = doc.IsModified();
        // Every mask of the tree, chosen there.
        std::vector<std::pair<int, int>> alle;
        {
            view->OnCommand(ViewBefehl::kProjekt);
            Warte();
            QTreeWidget* baum = Master()->Tree();
            for (int i = 0; i < baum->topLevelItemCount(); ++i) {
                alle.emplace_back(i, -1);
                for (int j = 0; j < baum->topLevelItem(i)->childCount(); ++j) alle.emplace_back(i, j);
            }
            qobject_cast<QPushButton*>(ui::FindControl(Master(), 2))->click();
            Warte();
        }
        masken = 0;
        for (const auto& [oben, unten] : alle) {
            view->OnCommand(ViewBefehl::kProjekt);
            Warte();
            ASSERT_TRUE(Master()->isVisible());
            QTreeWidgetItem* k = Master()->Tree()->topLevelItem(oben);
            QTreeWidgetItem* ziel = unten < 0 ? k : k->child(unten);
            ASSERT_NE(ziel, nullptr);
            Master()->Tree()->setCurrentItem(ziel);
            Warte();
            const std::string ort = Ort();
            SCOPED_TRACE(ort);
            EXPECT_EQ(Master()->Tree()->currentItem(), ziel);
            // Changed: the first field that takes a number gets another, else
            // the first list another entry.
            QPointer<ui::CKtrDialog> page = Offen();
            ASSERT_NE(page, nullptr);
            bool anders = false;
            for (QLineEdit* e : page->findChildren<QLineEdit*>()) {
                if (!e->isVisible() || !e->isEnabled() || e->isReadOnly() || !qobject_cast<ui::CParsedEdit*>(e)) continue;
                // Typed, then another field clicked: the page stays.
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, Zahl(e->text().startsWith("3") ? "2" : "3"));
                for (QLineEdit* anderes : page->findChildren<QLineEdit*>())
                    if (anderes != e && anderes->isVisible() && anderes->isEnabled()) {
                        QTest::mouseClick(anderes, Qt::LeftButton);
                        break;
                    }
                Warte();
                anders = true;
                break;
            }
            ASSERT_FALSE(page.isNull()) << "the page went while its field was typed into";
            for (QComboBox* b : page->findChildren<QComboBox*>()) {
                if (anders || !b->isVisible() || !b->isEnabled() || b->count() < 2) continue;
                for (int i = 0; i < b->count() && !anders; ++i)
                    if (i != b->currentIndex() && !b->itemText(i).startsWith("@") && b->itemText(i) != "-") {
                        Waehle(b, b->itemText(i));
                        anders = true;
                    }
            }
            Bild("Geaendert");
            qobject_cast<QPushButton*>(ui::FindControl(Master(), 2))->click();
            Warte();
            EXPECT_FALSE(Master()->isVisible());
            EXPECT_TRUE(ProjektBytes(doc, "Probe.qv1") == vorher) << "changed " << anders;
            EXPECT_EQ(doc.IsModified(), geaendert);
            EXPECT_EQ(doc.m_nBerechnet, 1);
            ++masken;
        }
    }

    // What a whole entry gave: the saved bytes, the head's cases (single
    // occupancy) and each heat generator's balance (multiple occupancy).
    struct Eingabe {
        std::vector<std::uint8_t> bytes;
        std::map<int, Fall> faelle;
        std::vector<WaermeFall> waerme;
    };
    // The whole entry (eingeben: a walk through the masks) in a window of its
    // own, the separator taken from the user's locale as the start-up does.
    template <class F>
    Eingabe GanzeEingabe(const std::string& lauf, F eingeben) {
        m_strLauf = lauf;
        m_nBild = 0;
        getippt.clear();
        SetDecimalSeparator(SystemDecimalSeparator());
        Oeffne();
        NeueAnlage();
        Eingabe out;
        if (view) {
            eingeben();
            EXPECT_EQ(view->Dokument().m_nBerechnet, 1);
            out = {ProjektBytes(view->Dokument(), "Probe.qv1"), Faelle(view->Dokument()), WaermeFaelle(view->Dokument())};
            view->Dokument().SetModifiedFlag(false);
        }
        Schliesse();
        return out;
    }
    // The same entry under the C locale with the point and under a German
    // one with the comma (made here with localedef, the environment put back
    // after): the same bytes and the same cases. Skipped where no German
    // locale can be made.
    template <class F>
    void KommaWiePunkt(const std::string& vorsilbe, F eingeben) {
        const Eingabe punkt = GanzeEingabe(vorsilbe + "C", eingeben);
        ASSERT_EQ(DecimalSeparator(), ".");
        ASSERT_FALSE(punkt.faelle.empty() && punkt.waerme.empty());

        const fs::path loc = dir() / "loc";
        fs::create_directories(loc);
        if (std::system(("localedef -i de_DE -f UTF-8 " + (loc / "de_DE.UTF-8").string() + " >/dev/null 2>&1").c_str()) != 0)
            GTEST_SKIP() << "no German locale can be made here (localedef and its sources)";
        const QByteArray lang = qgetenv("LANG"), lcAll = qgetenv("LC_ALL"), locpath = qgetenv("LOCPATH");
        qputenv("LOCPATH", QByteArray::fromStdString(loc.string()));
        qputenv("LANG", "de_DE.UTF-8");
        qunsetenv("LC_ALL");
        const Eingabe komma = GanzeEingabe(vorsilbe + "de_DE", eingeben);
        EXPECT_EQ(DecimalSeparator(), ",");
        qputenv("LANG", lang);
        if (!lcAll.isNull()) qputenv("LC_ALL", lcAll);
        if (locpath.isNull()) qunsetenv("LOCPATH");
        else qputenv("LOCPATH", locpath);

        EXPECT_TRUE(komma.bytes == punkt.bytes) << "the comma entered other numbers than the point";
        ASSERT_EQ(komma.faelle.size(), punkt.faelle.size());
        for (const auto& [code, f] : punkt.faelle) {
            SCOPED_TRACE(code);
            ASSERT_EQ(komma.faelle.count(code), 1u);
            const Fall& k = komma.faelle.at(code);
            EXPECT_EQ(k.pz, f.pz);
            EXPECT_EQ(k.pze, f.pze);
            EXPECT_EQ(k.tob, f.tob);
            EXPECT_EQ(k.tiob, f.tiob);
            EXPECT_EQ(k.druck, f.druck);
            EXPECT_EQ(k.temperatur, f.temperatur);
        }
        ASSERT_EQ(komma.waerme.size(), punkt.waerme.size());
        for (std::size_t i = 0; i < punkt.waerme.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(komma.waerme[i].fall, punkt.waerme[i].fall);
            EXPECT_EQ(komma.waerme[i].nummer, punkt.waerme[i].nummer);
            EXPECT_EQ(komma.waerme[i].m, punkt.waerme[i].m);
            EXPECT_EQ(komma.waerme[i].pz, punkt.waerme[i].pz);
            EXPECT_EQ(komma.waerme[i].pze, punkt.waerme[i].pze);
        }
    }

    report::CReportEngine* engine = nullptr;
    std::unique_ptr<CAppFenster> fenster;
    std::unique_ptr<CStartModi> modes;
    std::unique_ptr<CKestrelAppInstance> app;
    std::unique_ptr<CGuiPageFactory> pages;
    std::unique_ptr<ScopedPageFactory> guard;
    CKestrelView* view = nullptr;
    std::string m_strLauf = "C";
    int m_nBild = 0;
    bool m_bPruefen = false;  // the checks of the way besides the entry
    std::vector<Getippt> getippt;
    std::map<std::string, int> gezeigt;  // how often each mask was checked
};
}  // namespace
}  // namespace kestrel::test
