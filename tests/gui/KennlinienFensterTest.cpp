// What a user does with the curves of heat generator 2.1 of the shipped
// two-floor example in the main window: a click on it in the plan opens the
// master on "Feuerstätte (2.1)", Weiter leads to "Kennlinien", whose derived
// coefficients are only shown; on "frei eingebbar" the user types a flat
// full-load curve (135.5 °C, 17.5 Pa; a temperature beyond its range is
// refused first with the range text), Weiter takes it into the document,
// and the calculation's full-load steps of 2.1 find 17.5 Pa on the curve
// whatever their mass flow. The program's own heat-generator page stands
// beside the curves. Pictures under <build>/screenshots.
#include "tests/gui/BeispielFenster.h"
#include "tests/ui/Tippen.h"

#include "dialogs/waerme/DlgWrzKennlinien.h"
#include "foundation/strings/FormatText.h"
#include "foundation/strings/StringTable.h"
#include "ui/controls/ParsedEdit.h"

#include <QRadioButton>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrel::test {
namespace {

class KennlinienFensterTest : public BeispielFensterTest {
protected:
    CKestrelView* OeffneDokument(CAppFenster& fenster) override {
        if (!fenster.OpenDocumentFile(std::string(KESTREL_SOURCE_DIR) + "/data/examples/" + kBeispielMehrfach))
            return nullptr;
        return fenster.ActiveView();
    }
    // The point of the plan over heat generator occupancy.position.
    std::optional<QPoint> Punkt(int belegung, int platz) const {
        const int nummer = ((platz << 16) | belegung) + 1;
        for (int y = 0; y < view->height(); y += 3)
            for (int x = 0; x < view->width(); x += 3) {
                const QPoint s = view->SketchPoint({x, y});
                if (const auto t = view->FindAt(s.x(), s.y()); t && t->kind == 2 && t->number == nummer)
                    return QPoint(x, y);
            }
        return std::nullopt;
    }
    CWaerme* Position(int belegung, int platz) const {
        for (int i = 0; i < doc->GetWaermeAnzahl(); ++i)
            if (CWaerme* w = doc->GetWaermeAt(i); w && w->m_nNummer == belegung && w->m_nSubNummer == platz) return w;
        return nullptr;
    }
    void Tippe(QWidget* page, int id, const char* text) {
        TippeInFeld(page, id, text);
        Warte();
    }
};

TEST_F(KennlinienFensterTest, FreeFullLoadCurveTypedAndCalculated) {
    const std::optional<QPoint> punkt = Punkt(2, 1);
    ASSERT_TRUE(punkt);
    QTest::mouseClick(view, Qt::LeftButton, {}, *punkt);
    Warte();
    ASSERT_NE(Master(), nullptr);
    ASSERT_TRUE(Master()->isVisible());
    EXPECT_EQ(Gewaehlt(), LoadString(10216) + " (2.1)");
    Klick(1);
    EXPECT_EQ(Gewaehlt(), "Kennlinien");
    auto* page = Offen<ui::CDlgWrzKennlinien>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    const auto edit = [page](int id) { return qobject_cast<ui::CParsedEdit*>(ui::FindControl(page, id)); };
    EXPECT_TRUE(edit(1221)->isReadOnly());
    // The example's 140 °C at full load, derived by the program.
    EXPECT_EQ(edit(1221)->text(), "140*");
    SaveScreenshot(*Master(), "KennlinienFenster_346_Norm");

    qobject_cast<QRadioButton*>(ui::FindControl(page, 1610))->click();
    Warte();
    EXPECT_TRUE(edit(1218)->hasFocus());
    EXPECT_FALSE(edit(1221)->isReadOnly());

    // Beyond its limit of 1000 °C the temperature is refused once, with the
    // range text, and keeps the focus.
    Tippe(page, 1221, "1500");
    EXPECT_TRUE(edit(1221)->hasFocus());
    const QString meldung = Fenster().MainFrame()->statusBar()->currentMessage();
    // The coefficients' range text is the program's title with the unit.
    EXPECT_TRUE(meldung.startsWith(QString::fromStdString(LoadString(128) + " °C"))) << meldung.toStdString();
    SaveScreenshot(*Fenster().MainFrame(), "KennlinienFenster_Grenze");

    Tippe(page, 1221, "135.5");
    EXPECT_FALSE(edit(1221)->hasFocus());
    Tippe(page, 1227, "17.5");
    for (int id : {1222, 1223, 1228, 1229, 1231, 1282}) Tippe(page, id, "0");
    EXPECT_DOUBLE_EQ(page->Waerme()->m_dTwVL.GetValue(), 135.5);
    EXPECT_DOUBLE_EQ(page->Waerme()->m_dPwVL.GetValue(), 17.5);
    SaveScreenshot(*Master(), "KennlinienFenster_346_Frei");

    Klick(1);
    const CWaerme* w = Position(2, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->m_KennlinienEingabe.GetValue(), 1);
    EXPECT_DOUBLE_EQ(w->m_dTwVL.GetValue(), 135.5);
    EXPECT_DOUBLE_EQ(w->m_dPwVL.GetValue(), 17.5);
    Klick(2);
    EXPECT_FALSE(Master()->isVisible());

    view->OnCommand(40005);
    Warte();
    EXPECT_EQ(doc->m_nBerechnet, 1);
    w = Position(2, 1);
    ASSERT_NE(w, nullptr);
    // The steps in which 2.1 ran on its full-load curve: 17.5 Pa at mass
    // flows that differ by more than a tenth (the flat curve ignores the load).
    std::vector<double> massenstroeme;
    WaermeSchrittWerte werte;
    for (int position = 0; w->NextSchrittWerte(position, 0x81, 1000, werte) != 0; ++position)
        if (std::abs(werte.wert1 - 17.5) < 1e-9) massenstroeme.push_back(werte.mIst);
    ASSERT_GE(massenstroeme.size(), 2u);
    const auto [kleinster, groesster] = std::minmax_element(massenstroeme.begin(), massenstroeme.end());
    EXPECT_GT(*kleinster, 0.0);
    EXPECT_GT(*groesster, 1.1 * *kleinster);
    SaveScreenshot(*Fenster().MainFrame(), "KennlinienFenster_Berechnet");
}

}  // namespace
}  // namespace kestrel::test
