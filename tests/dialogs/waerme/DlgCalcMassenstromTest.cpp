// The steam-boiler mass-flow dialog: a committed value recomputes the
// results, and the clipboard gets the table as text in the dialog's order.
#include "tests/dialogs/waerme/WaermeSeite.h"

#include "dialogs/waerme/DlgCalcMassenstrom.h"

#include <QClipboard>
#include <QStringList>

namespace kestrel::test {
namespace {

using ui::CDlgCalcMassenstrom;

class DlgCalcMassenstromTest : public WaermeSeiteTest {
protected:
    static void Fuelle(CCalcMassenstrom& r) {
        r.m_dDampfmenge.SetValue(2000.0);
        r.m_dWirkungsgrad.SetValue(90.0);
        r.m_dTAbgasKessel.SetValue(180.0);
        r.m_dTDampf.SetValue(180.0);
        r.m_dTSpeisewasser.SetValue(102.0);
        r.m_dLuftmenge.SetValue(10.5);
        r.m_dHeizwert.SetValue(42.7);
    }
    static ui::CParsedEdit* Feld(QWidget* d, int id) { return Edit(d, id); }
};

TEST_F(DlgCalcMassenstromTest, ACommittedValueRecomputesTheResults) {
    CDlgCalcMassenstrom dialog(nullptr);
    Fuelle(dialog.Rechner());
    ShowActive(dialog);
    CCalcMassenstrom erwartet;
    Fuelle(erwartet);
    erwartet.Berechne();
    EXPECT_EQ(Feld(&dialog, 1232)->text().toStdString(), erwartet.m_dNennleistung.GetText(false));
    EXPECT_TRUE(Feld(&dialog, 1232)->isReadOnly());
    EXPECT_FALSE(Feld(&dialog, 1749)->isReadOnly());
    Tippe(&dialog, 1749, "4000");
    erwartet.m_dDampfmenge.SetValue(4000.0);
    erwartet.Berechne();
    EXPECT_EQ(dialog.Rechner().m_dNennleistung.GetValue(), erwartet.m_dNennleistung.GetValue());
    EXPECT_EQ(Feld(&dialog, 1232)->text().toStdString(), erwartet.m_dNennleistung.GetText(false));
    EXPECT_EQ(Feld(&dialog, 1234)->text().toStdString(), erwartet.m_dNormvolumenstrom.GetText(false));
}

// "Parameter" CR LF first; "Dampfmenge" padded to 30, ":", the value
// right-aligned in 10, a blank, the unit; a blank line before "Ergebnis",
// "Speisewasser" and "Dampf"; "Luftüberschusss" ends after the value field;
// fuel mode 4 shows "m³n/h".
TEST_F(DlgCalcMassenstromTest, ClipboardText) {
    for (int modus : {0, 4}) {
        CDlgCalcMassenstrom dialog(nullptr);
        Fuelle(dialog.Rechner());
        dialog.Rechner().m_nModusMassenstrom = modus;
        ShowActive(dialog);
        const QString text = dialog.ClipboardText();
        const QStringList zeilen = text.split("\r\n");
        ASSERT_GE(zeilen.size(), 26);
        EXPECT_TRUE(text.startsWith("Parameter\r\n"));
        const QString dampf = Feld(&dialog, 1749)->text();
        EXPECT_EQ(zeilen[1], QString("Dampfmenge").leftJustified(30) + ":" + dampf.rightJustified(10) + " kg/h");
        EXPECT_EQ(zeilen[1].indexOf(':'), 30);
        const QString luft = Feld(&dialog, 1225)->text();
        EXPECT_EQ(zeilen[7], QString::fromUtf8("Luftüberschusss").leftJustified(30) + ":" + luft.rightJustified(10) + " ");
        for (const char* gruppe : {"Ergebnis", "Speisewasser", "Dampf"}) {
            const int at = static_cast<int>(zeilen.indexOf(gruppe));
            ASSERT_GT(at, 0) << gruppe;
            EXPECT_EQ(zeilen[at - 1], "") << gruppe;
        }
        const int ergebnis = static_cast<int>(zeilen.indexOf("Ergebnis"));
        EXPECT_TRUE(zeilen[ergebnis + 1].startsWith("Brennstoffmenge"));
        EXPECT_TRUE(zeilen[ergebnis + 1].endsWith(modus > 3 ? QString::fromUtf8(" m³n/h") : QString(" kg/h")));
        EXPECT_TRUE(text.endsWith("\r\n\r\n"));  // the last line and the final CR LF
        // The button puts it on the clipboard; the focus goes back to the steam quantity.
        Klick(&dialog, 1752);
        EXPECT_TRUE(Feld(&dialog, 1749)->hasFocus());
        if (QClipboard* clipboard = QApplication::clipboard(); clipboard && !clipboard->text().isEmpty()) {
            EXPECT_EQ(clipboard->text(), text);
        }
        if (modus == 4) SaveScreenshot(dialog, "DlgCalcMassenstromTest_535_m3n");
    }
}

}  // namespace
}  // namespace kestrel::test
