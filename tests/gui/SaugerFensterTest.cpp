// What a user does with the fan of the calculated standard system in the
// main window, on a fan table of one manufacturer with one fan:
// "Rauchsauger...", once the profile offers a fan, opens the fan page with
// the operating point of the calculation; Abbruch leaves the system without
// a fan, Übernahme puts it in; then a click on the head, where the fan
// sits, opens its page.
// Pictures for review under <build>/screenshots.
#include "tests/dialogs/sauger/SaugerTabellen.h"
#include "tests/gui/BeispielFenster.h"
#include "tests/gui/SkizzenPunkt.h"

#include "components/heat/sauger/Sauger.h"
#include "dialogs/sauger/DlgSauger.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/app/ProcessValues.h"
#include "foundation/util/Numeric.h"
#include "gui/KestrelViewLogik.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"

#include <QAbstractButton>
#include <QLabel>

namespace kestrel::test {
namespace {

class SaugerFensterTest : public BeispielFensterTest {
protected:
    void SetUp() override {
        BeispielFensterTest::SetUp();
        SaugerTabellen(dir(), {{"VELAR", 517, 2}, {"Zugfix", 7, 3}}, {{"RS 5000", 7, 5000, 400}});
        m_pTabellen = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        m_pTabellen->OpenDatabases();
        SetDatenbank(m_pTabellen.get());
        Menue("&Berechnung durchführen");
        ASSERT_EQ(doc->m_nBerechnet, 1);
    }
    void TearDown() override {
        BeispielFensterTest::TearDown();
        m_pTabellen.reset();
    }
    CKestrelView* OeffneDokument(CAppFenster& fenster) override {
        auto standard = std::make_unique<CKestrelDoc>();
        BaueStandardAnlage(*standard);
        return fenster.AddDocument(std::move(standard));
    }
    ui::CDlgSauger* Seite() const {
        for (ui::CDlgSauger* s : Fenster().MainFrame()->findChildren<ui::CDlgSauger*>())
            if (s->isVisible()) return s;
        return nullptr;
    }
    static void Druecke(QWidget* seite, int id) {
        qobject_cast<QAbstractButton*>(ui::FindControl(seite, id))->click();
        Warte();
    }

private:
    std::unique_ptr<CDatenbank> m_pTabellen;
};

TEST_F(SaugerFensterTest, TheMenuAndTheHeadOpenTheFanPage) {
    ASSERT_EQ(doc->m_Sauger.m_nAus, 1);
    // Without a fan the head is the head, and the menu offers a fan only when the profile does.
    const auto kopf = SkizzenPunkt(*view, 7);
    ASSERT_TRUE(kopf);
    QTest::mouseClick(view, Qt::LeftButton, {}, *kopf);
    Warte();
    EXPECT_EQ(Seite(), nullptr);
    EXPECT_FALSE(view->Logik().BefehlAktiv(ViewBefehl::kSauger));
    CKestrelApp::WriteProfileInt("Sauger", "Aktiv", 1);
    ASSERT_TRUE(view->Logik().BefehlAktiv(ViewBefehl::kSauger));

    Menue("Rauchsauger...");
    ui::CDlgSauger* seite = Seite();
    ASSERT_NE(seite, nullptr);
    // The operating point of the calculation: the density from the gas at the fan.
    const CSauger& s = seite->Sauger();
    ASSERT_GT(s.m_dR, 0.0);
    EXPECT_NEAR(s.m_dRho.GetValue(), s.m_dPL / s.m_dR / (RoundTo(s.m_dT.GetValue(), 10.0) + 273.15), 1e-12);
    EXPECT_GT(s.m_dV.GetValue(), 0.0);
    // The only fan, 400 Pa at 1.2 kg/m3, at the fan's density.
    EXPECT_EQ(seite->Typ()->currentText().toStdString(), "RS 5000");
    EXPECT_DOUBLE_EQ(s.m_dFoerderdruck.GetValue(), RoundTo(400.0 * s.m_dRho.GetValue() / 1.2, 10.0));
    EXPECT_EQ(seite->Label(1543)->text().toStdString(), "5000 m³/h");
    EXPECT_TRUE(seite->Detail()->isVisible());
    SaveScreenshot(*seite, "SaugerFensterTest_101");
    SaveScreenshot(*seite->Detail(), "SaugerFensterTest_399");
    // Cancelled before the fan was ever entered: still no fan, calculated again.
    Druecke(seite, 2);
    Warte();
    EXPECT_EQ(Seite(), nullptr);
    EXPECT_FALSE(view->Logik().HasStandAlone());
    EXPECT_EQ(doc->m_Sauger.m_nAus, 1);
    EXPECT_EQ(doc->m_nBerechnet, 1);

    Menue("Rauchsauger...");
    seite = Seite();
    ASSERT_NE(seite, nullptr);
    // The system has draught to spare: the fan is asked for 20 Pa, at the
    // temperature of the calculation (F3).
    EXPECT_LT(seite->Sauger().m_dPF.GetValue(), 0.0);
    auto* temperatur = qobject_cast<ui::CParsedEdit*>(ui::FindControl(seite, 1005));
    temperatur->setFocus();
    QTest::keyClick(temperatur, Qt::Key_F3);
    Warte();
    const CSauger& t = seite->Sauger();
    ASSERT_GT(t.m_dTRef, 0.0);
    EXPECT_DOUBLE_EQ(t.m_dT.GetValue(), RoundTo(t.m_dTRef, 10.0));
    EXPECT_NEAR(t.m_dRho.GetValue(), t.m_dPL / t.m_dR / (t.m_dT.GetValue() + 273.15), 1e-12);
    auto* zug = qobject_cast<ui::CParsedEdit*>(ui::FindControl(seite, 1007));
    zug->setFocus();
    zug->selectAll();
    QTest::keyClicks(zug, "20");
    QTest::keyClick(zug, Qt::Key_Tab);
    Warte();
    EXPECT_DOUBLE_EQ(t.m_dPF.GetValue(), 20.0);
    SaveScreenshot(*seite, "SaugerFensterTest_101_Zugbedarf");
    Druecke(seite, 1);
    EXPECT_EQ(Seite(), nullptr);
    EXPECT_EQ(doc->m_Sauger.m_nAus, 0);
    EXPECT_EQ(doc->m_Sauger.m_Typ.GetValue(), "RS 5000");
    EXPECT_DOUBLE_EQ(doc->m_Sauger.m_dPF.GetValue(), 20.0);
    EXPECT_TRUE(doc->IsModified());

    // The fan in use sits on the head: a click there opens its page, and the
    // command stays open without the profile.
    view->update();
    Warte();
    SaveScreenshot(*Fenster().MainFrame(), "SaugerFensterTest_MitSauger");
    const auto sauger = SkizzenPunkt(*view, 7);
    ASSERT_TRUE(sauger);
    QTest::mouseClick(view, Qt::LeftButton, {}, *sauger);
    Warte();
    seite = Seite();
    ASSERT_NE(seite, nullptr);
    EXPECT_EQ(seite->Typ()->currentText().toStdString(), "RS 5000");
    Druecke(seite, 2);
    EXPECT_EQ(doc->m_Sauger.m_nAus, 0);  // entered before: cancel keeps it
    CKestrelApp::WriteProfileInt("Sauger", "Aktiv", 0);
    EXPECT_TRUE(view->Logik().BefehlAktiv(ViewBefehl::kSauger));
}

}  // namespace
}  // namespace kestrel::test
