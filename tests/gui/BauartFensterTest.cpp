// The construction and outlet pages in the main window, as a user works
// them on the standard system: the chimney sections' walls built from layers
// of the shipped materials, calculated and checked against the reference
// chain; a rain cap on the outlet; and the calculation's notice on air-flue
// systems in the outlet's notice dialog.
#include "tests/app/AnlageFixture.h"
#include "tests/app/LasAnlage.h"
#include "tests/ui/GuiTestSupport.h"

#include "calc/ergebnis/ErgebnisListe.h"
#include "dialogs/base/KtrMasterDLG.h"
#include "dialogs/base/MaskTree.h"
#include "dialogs/kopf/DlgInfoMuendung.h"
#include "dialogs/kopf/DlgMuendung.h"
#include "dialogs/kopf/DlgSKopf.h"
#include "dialogs/rohr/DlgBauart.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/Prompter.h"
#include "foundation/app/RecordingPageFactory.h"
#include "gui/AppFenster.h"
#include "gui/GuiPages.h"
#include "gui/KestrelView.h"
#include "gui/MainFrame.h"
#include "gui/MasterAnbindung.h"
#include "ui/controls/CustComboBox.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/controls/QtSeams.h"
#include "ui/controls/SmallWindows.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

// The reference rows of Referenzkette.WandAusSchichtenDerMitgeliefertenStoffe
// (tests/app/reference/referenz.py): case, Pz, Pze, Tiob, Tob, wm, verdict.
struct Zeile {
    int fall;
    double pz, pze, tiob, tob, wm;
    bool erfuellt;
};
constexpr Zeile kWandAusSchichten[] = {
    {1, 20.9798, 18.0114, 74.4307, 99.4823, 0.93375, true},
    {129, 29.5184, 47.8737, 74.4307, 99.4823, 0.90864, true},
    {2, 12.3382, 10.4294, 29.4798, 45.9616, 0.25561, false},
    {130, 18.2803, 48.1672, 29.4697, 46.0223, 0.23957, true},
};

// Answers every question box with "Nein", as the user who enters each section himself.
class NeinSager {
public:
    NeinSager() {
        QObject::connect(&m_Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texte.push_back(box->text().toStdString());
            if (QAbstractButton* nein = box->button(QMessageBox::No))
                nein->click();
            else if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
        });
        m_Timer.start(20);
    }
    std::vector<std::string> texte;

private:
    QTimer m_Timer;
};

class BauartFensterTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        DatenbankAnmelden();
    }
    CKestrelView* Zeige(CAppFenster& fenster) {
        if (!fenster.CreateMainFrame()) return nullptr;
        auto neu = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*neu);
        CKestrelView* view = fenster.AddDocument(std::move(neu));
        fenster.MainFrame()->resize(1180, 860);
        ShowActive(*fenster.MainFrame());
        return view;
    }
    // A click on the sketch element of that kind and number.
    static bool Klick(CKestrelView& view, int kind, int number) {
        view.repaint();
        for (int y = 0; y < view.height(); y += 3)
            for (int x = 0; x < view.width(); x += 3) {
                const QPoint s = view.SketchPoint({x, y});
                if (const auto f = view.FindAt(s.x(), s.y());
                    f && f->kind == kind && f->number == number) {
                    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, y));
                    for (int i = 0; i < 4; ++i) QApplication::processEvents();
                    return true;
                }
            }
        return false;
    }
    // Chooses an entry of a list with the mouse: open it, click the entry.
    static void Waehle(QComboBox* combo, const QString& text) {
        const int at = combo->findText(text, Qt::MatchExactly);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setFocus();
        combo->showPopup();
        QAbstractItemView* liste = combo->view();
        const QModelIndex index = combo->model()->index(at, 0);
        liste->scrollTo(index);
        QApplication::processEvents();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualRect(index).center());
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        ASSERT_EQ(combo->currentText(), text);
    }
    static void Tippe(ui::CParsedEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static void Weiter(ui::CKtrMasterDLG& master) {
        qobject_cast<QPushButton*>(ui::FindControl(&master, 1))->click();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    static const CErgebnis* Fall(CKestrelDoc& d, int code) {
        const CErgebnisListe& e = d.GetKopf()->GetErgebnisse();
        const int i = e.FindErgebnis(code);
        return i < 0 ? nullptr : e.GetAt(i);
    }
};

// In rows 1 to 3 of both chimney sections: stainless steel 0.6 mm, a
// mineral-wool shell of 30 mm, stainless steel 0.6 mm; Weiter to the end
// stores and calculates, and every case is the reference chain's.
TEST_F(BauartFensterTest, ChimneyWallsFromLayersOfTheShippedMaterials) {
    ui::CQtPrompter boxen;
    ScopedPrompter fragen(boxen);
    NeinSager nein;
    CGuiPageFactory seiten;
    ScopedPageFactory guard(seiten);
    CAppFenster fenster;
    CKestrelView* view = Zeige(fenster);
    ASSERT_NE(view, nullptr);
    CKestrelDoc& d = view->Dokument();

    ASSERT_TRUE(Klick(*view, 4, 1));
    ui::CKtrMasterDLG* master = view->Master().Dialog();
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(master->isVisible());
    const auto schichten = [&](int abschnitt) {
        SCOPED_TRACE(abschnitt);
        auto* page = dynamic_cast<ui::CDlgBauart*>(master->Page(0));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        EXPECT_EQ(page->m_nTemplateId, 489);
        EXPECT_EQ(&page->Rohr() != d.GetSchornAt(abschnitt), true);  // a working copy
        Waehle(page->NameCombo(0), "Edelstahl (austenitisch)");
        Tippe(page->DickeEdit(0), "0.0006");
        Waehle(page->NameCombo(1), "Mineralwolle-Schale");
        // Out of range: the range text, and the field keeps the focus.
        Tippe(page->DickeEdit(1), "0.9");
        EXPECT_EQ(QApplication::focusWidget(), page->DickeEdit(1));
        ASSERT_NE(page->m_pPrompt, nullptr);
        EXPECT_NE(page->m_pPrompt->Text().find("Wangendicke"), std::string::npos) << page->m_pPrompt->Text();
        if (abschnitt == 0) SaveScreenshot(*master, "BauartFensterTest_Bereich");
        Tippe(page->DickeEdit(1), "0.03");
        EXPECT_NE(QApplication::focusWidget(), page->DickeEdit(1));
        Waehle(page->NameCombo(2), "Edelstahl (austenitisch)");
        Tippe(page->DickeEdit(2), "0.0006");
        EXPECT_EQ(qobject_cast<QLineEdit*>(ui::FindControl(page, 1196))->text(), "0.0312");
        SaveScreenshot(*master, "BauartFensterTest_Abschnitt" + std::to_string(abschnitt + 1));
    };
    schichten(0);

    // The second section from the tree.
    QTreeWidget* tree = master->Tree();
    QTreeWidgetItem* zweiter = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (ui::ItemObject(tree->topLevelItem(i)) == static_cast<CModul*>(d.GetSchornAt(1)))
            zweiter = tree->topLevelItem(i);
    ASSERT_NE(zweiter, nullptr);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(zweiter).center());
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
    EXPECT_EQ(d.GetSchornAt(0)->m_Wdw.Schicht(1).m_strName.GetValue(), "Mineralwolle-Schale");
    // The question whether all sections are built alike took the window's activation.
    master->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(master));
    schichten(1);

    for (int i = 0; i < 80 && d.m_nBerechnet != 1; ++i) Weiter(*master);
    ASSERT_EQ(d.m_nBerechnet, 1);
    EXPECT_FALSE(nein.texte.empty());  // "Haben alle andere Schornsteinabschnitte die gleiche Bauart ?"
    for (int s = 0; s < 2; ++s) {
        const CSchorn& schorn = *d.GetSchornAt(s);
        EXPECT_EQ(schorn.m_nWdwGruppe.GetValue(), 6) << s;
        EXPECT_DOUBLE_EQ(schorn.m_Wdw.Schicht(2).m_dDicke.GetValue(), 0.0006) << s;
    }
    for (const Zeile& z : kWandAusSchichten) {
        SCOPED_TRACE(z.fall);
        const CErgebnis* e = Fall(d, z.fall);
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->m_dPz, z.pz, 0.005);
        EXPECT_NEAR(e->m_dPze, z.pze, 0.005);
        EXPECT_NEAR(e->m_dTiob, z.tiob, 0.005);
        EXPECT_NEAR(e->m_dTob, z.tob, 0.005);
        EXPECT_NEAR(e->m_dWm, z.wm, 5e-5);
        if (z.fall & 128)
            EXPECT_EQ(e->m_bBedingung[CErgebnis::kBedingungKalt] != 0, z.erfuellt);
        else
            EXPECT_EQ(e->m_bGesamt != 0, z.erfuellt);
    }
    SaveScreenshot(*fenster.MainFrame(), "BauartFensterTest_Berechnet");

    // A rain cap on the outlet: every draught lower, the required draughts as they were.
    std::map<int, std::pair<double, double>> vorher;
    for (const Zeile& z : kWandAusSchichten) vorher[z.fall] = {Fall(d, z.fall)->m_dPz, Fall(d, z.fall)->m_dPze};
    // The head from the menu (a click on the head of this sketch opens the fan).
    QAction* kopf = nullptr;
    for (QAction* a : fenster.MainFrame()->findChildren<QAction*>())
        if (a->text().startsWith("Schornstein&kopf")) kopf = a;
    ASSERT_NE(kopf, nullptr);
    kopf->trigger();
    master = view->Master().Dialog();
    for (int i = 0; i < 50 && !master->isVisible(); ++i) QTest::qWait(10);
    ASSERT_TRUE(master->isVisible());
    auto* muendung = dynamic_cast<ui::CDlgMuendung*>(master->Page(master->CurrentPage()));
    ASSERT_NE(muendung, nullptr);
    Waehle(muendung->Gestaltung(), QString::fromUtf8("Mündung mit Regenhaube"));
    EXPECT_DOUBLE_EQ(muendung->Muendung().m_dZetaAustritt.GetValue(), 1.5);
    SaveScreenshot(*master, "BauartFensterTest_Muendung");
    // Weiter past the last mask stores the outlet and calculates; on the way the head's page.
    bool kopfSeite = false;
    for (int i = 0; i < 80 && master->isVisible(); ++i) {
        Weiter(*master);
        if (!kopfSeite && master->isVisible() && dynamic_cast<ui::CDlgSKopf*>(master->Page(master->CurrentPage()))) {
            kopfSeite = true;
            SaveScreenshot(*master, "BauartFensterTest_Kopf");
        }
    }
    EXPECT_TRUE(kopfSeite);
    EXPECT_FALSE(master->isVisible());
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_EQ(d.m_nBerechnet, 1);
    EXPECT_EQ(d.GetKopf()->m_Muendung.m_strGestaltung.GetValue(), "Mündung mit Regenhaube");
    for (const auto& [fall, werte] : vorher) {
        SCOPED_TRACE(fall);
        const CErgebnis* e = Fall(d, fall);
        ASSERT_NE(e, nullptr);
        EXPECT_LT(e->m_dPz, werte.first - 0.01);
        EXPECT_NEAR(e->m_dPze, werte.second, 0.005);
    }
}

// The calculation of an air-flue system shows its notice in the outlet's
// notice dialog, with the check box on "GLOBAL"/"LASInfo".
TEST_F(BauartFensterTest, AirFlueNoticeOfTheCalculation) {
    CKestrelDoc las;
    BaueLasAnlage(las);
    ScopedActiveDocument aktiv(las);
    CGuiPageFactory seiten;
    ScopedPageFactory guard(seiten);
    bool gezeigt = false;
    ImModalen<ui::DlgInfoMuendung>([&gezeigt](ui::DlgInfoMuendung& d) {
        gezeigt = true;
        EXPECT_EQ(d.windowTitle().toStdString(), "LAS - Berechnung");
        EXPECT_EQ(d.Text()->text().left(30).toStdString(), "Die Berechnungsmethode für LAS");
        SaveScreenshot(d, "BauartFensterTest_509_LAS");
        d.NichtMehr()->click();
        qobject_cast<QPushButton*>(ui::FindControl(&d, 1))->click();
    });
    las.m_nBerechnet = 0;
    las.OnBerechnungDurchfuehren();
    EXPECT_TRUE(gezeigt);
    EXPECT_EQ(CKestrelApp::GetProfileInt("GLOBAL", "LASInfo", 0), 1);
    EXPECT_EQ(CKestrelApp::GetProfileInt("MUENDUNG", "InfoMuendung", 0), 0);
}

}  // namespace
}  // namespace kestrel::test
