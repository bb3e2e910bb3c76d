// The fan page on small fan tables: one fan manufacturer "Zugfix" with four
// fans of a constant curve, against the operating point 200 m3/h and 90 Pa
// at 0.9 kg/m3, where a fan of d Pa delivers d * 0.9 / 1.2 = 0.75 d.
#include "tests/app/AnlageFixture.h"
#include "tests/dialogs/sauger/SaugerTabellen.h"
#include "tests/ui/GuiTestSupport.h"

#include "app/doc/DocumentRegistry.h"
#include "app/doc/KestrelDoc.h"
#include "components/heat/sauger/Sauger.h"
#include "dialogs/sauger/DlgSauger.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/tables/Datenbank.h"
#include "ui/controls/MyComboBox.h"
#include "ui/controls/ParsedEdit.h"
#include "ui/diagram/Diagramme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>

#include <algorithm>

namespace kestrel::test {
namespace {

using ui::CDlgSauger;

class DlgSaugerTest : public AnlageTest {
protected:
    void SetUp() override {
        AnlageTest::SetUp();
        Tabellen({{"VELAR", 517, 2}, {"Zugfix", 7, 3}});
        CSauger& s = kopie;
        s.m_dV.SetValue(200.0);
        s.m_dV.SetState(kStateUser);
        s.m_dPF.SetValue(90.0);
        s.m_dPF.SetState(kStateUser);
        s.m_dT.SetValue(200.0);
        s.m_dRho.SetValue(0.9);
        s.m_Drossel.SetValue(CSauger::kDrosselNein);
        s.m_nSaugerArt = 2;
    }
    void TearDown() override {
        page.reset();
        SetDatenbank(nullptr);
        m_db.reset();
        AnlageTest::TearDown();
    }
    void Tabellen(const std::vector<Hersteller>& hersteller) {
        SetDatenbank(nullptr);
        m_db.reset();
        SaugerTabellen(dir(), hersteller,
                       {{"SZ 200", 7, 200, 120}, {"SZ 150", 7, 150, 200}, {"SZ 80", 7, 900, 100},
                        {"SZ 900", 7, 900, 300}});
        m_db = std::make_unique<CDatenbank>(CDatenbank::Options{.externalAddressDb = false});
        m_db->OpenDatabases();
        SetDatenbank(m_db.get());
    }
    CDlgSauger& Seite() {
        page = std::make_unique<CDlgSauger>(nullptr, kopie);
        page->resize(820, 560);
        ShowActive(*page);
        QApplication::processEvents();
        return *page;
    }
    QWidget* Control(int id) const { return ui::FindControl(page.get(), id); }
    std::string Text(int id) const { return page->Label(id)->text().toStdString(); }
    QColor Farbe(int id) const { return page->Label(id)->palette().color(QPalette::WindowText); }
    void Waehle(const char* typ) {
        ui::CMyComboBox* c = page->Typ();
        const int at = c->findText(QString::fromUtf8(typ));
        ASSERT_GE(at, 0) << typ;
        c->setCurrentIndex(at);
        emit c->activated(at);
    }
    long Meldungen() const {
        const auto& r = prompter.Requests();
        return std::count_if(r.begin(), r.end(), [](const auto& q) { return q.textId == 10533u; });
    }

    CSauger kopie;
    std::unique_ptr<CDlgSauger> page;

private:
    std::unique_ptr<CDatenbank> m_db;
};

const QColor kRot(255, 0, 0), kGruen(0, 128, 0);

// Without a fan manufacturer both are typed in and there is no diagram.
TEST_F(DlgSaugerTest, NoFanManufacturerGivesTypedInputWithoutDetails) {
    Tabellen({{"VELAR", 517, 2}});
    CDlgSauger& p = Seite();
    EXPECT_FALSE(p.Hersteller()->ListShown());
    EXPECT_FALSE(p.Typ()->ListShown());
    EXPECT_TRUE(p.Hersteller()->Partner()->isVisible());
    EXPECT_EQ(kopie.m_nHerstellerAusListe, 0);
    EXPECT_EQ(kopie.m_nTypAusListe, 0);
    EXPECT_EQ(kopie.m_nHnr, -1);
    ASSERT_NE(p.Detail(), nullptr);
    EXPECT_FALSE(p.Detail()->isVisible());
    // The fan cannot work out its density without the operating data: it keeps the one it had.
    EXPECT_DOUBLE_EQ(kopie.m_dRho.GetValue(), 0.9);
}

// The type at the opening and chosen again: the limits, their colours and
// the warning, which the opening never shows.
TEST_F(DlgSaugerTest, TheTypeAgainstTheOperatingPoint) {
    struct Fall {
        const char* typ;
        const char* volmax;
        const char* druck;
        bool volumenReicht, druckReicht;
    };
    for (const Fall f : {Fall{"SZ 200", "200 m³/h", "90 Pa", true, true},  // both exactly at their limit
                         Fall{"SZ 150", "150 m³/h", "150 Pa", false, true},
                         Fall{"SZ 80", "900 m³/h", "75 Pa", true, false}}) {
        SCOPED_TRACE(f.typ);
        prompter.Clear();
        kopie.m_Typ.SetValue(f.typ);
        CDlgSauger& p = Seite();
        EXPECT_EQ(p.Typ()->currentText().toStdString(), f.typ);
        EXPECT_EQ(Text(1543), f.volmax);
        EXPECT_EQ(Text(1544), f.druck);
        EXPECT_EQ(Farbe(1543), f.volumenReicht ? kGruen : kRot);
        EXPECT_EQ(Farbe(1544), f.druckReicht ? kGruen : kRot);
        EXPECT_EQ(Meldungen(), 0);
        Waehle(f.typ);
        EXPECT_EQ(Meldungen(), f.volumenReicht && f.druckReicht ? 0 : 1);
    }
    // Without a type the table's recommendation: the fan of least pressure above both limits.
    kopie.m_Typ.SetValue("");
    CDlgSauger& p = Seite();
    EXPECT_EQ(Text(1541), "SZ 900");
    EXPECT_EQ(p.Typ()->currentText().toStdString(), "SZ 900");
    EXPECT_DOUBLE_EQ(kopie.m_dFoerderdruck.GetValue(), 225.0);
    EXPECT_TRUE(p.Detail()->isVisible());
    const ui::CWndDiagSauger& d = *p.Detail()->Diagramm();
    EXPECT_EQ(d.m_nHersteller, 7);
    EXPECT_DOUBLE_EQ(d.m_dD, 300.0);
    EXPECT_DOUBLE_EQ(d.m_dDichte, 0.9);
    SaveScreenshot(*page, "DlgSaugerTest_101");
    SaveScreenshot(*p.Detail(), "DlgSaugerTest_399");
}

// In multiple occupancy the fan offers no damper choice, and a
// flue-gas/exhaust-air system cannot switch it off; otherwise the loss is
// entered only with a damper.
TEST_F(DlgSaugerTest, TheDamperChoice) {
    CKestrelDoc doc;
    doc.m_nBelegungsModus = 1;
    doc.m_AufBau.m_AbgasAbluft.SetValue(1);
    {
        ScopedActiveDocument aktiv(doc);
        kopie.m_Drossel.SetValue(CSauger::kDrosselEntfaellt);
        Seite();
        for (int id : {1001, 1002, 1003}) EXPECT_FALSE(Control(id)->isEnabled()) << id;
        for (int id : {1627, 1313}) EXPECT_FALSE(Control(id)->isVisible()) << id;
    }
    kopie.m_Drossel.SetValue(CSauger::kDrosselNein);
    Seite();
    EXPECT_TRUE(Control(1001)->isEnabled());
    EXPECT_FALSE(Control(1003)->isEnabled());
    qobject_cast<QAbstractButton*>(Control(1002))->click();
    EXPECT_TRUE(Control(1003)->isEnabled());
    EXPECT_EQ(kopie.m_Drossel.GetValue(), CSauger::kDrosselJa);
}

// Combining the passes doubles mass flow and area, separating them halves them again.
TEST_F(DlgSaugerTest, CombinedPassesAndBack) {
    kopie.m_dMassenstrom = 0.05;
    kopie.m_dFlaeche = 0.03;
    page = std::make_unique<CDlgSauger>(nullptr, kopie);
    page->m_nHosenstueck = 1;
    ShowActive(*page);
    auto* box = qobject_cast<QAbstractButton*>(Control(1553));
    ASSERT_TRUE(box->isVisible());
    box->click();
    EXPECT_DOUBLE_EQ(kopie.m_dMassenstrom, 0.1);
    EXPECT_DOUBLE_EQ(kopie.m_dFlaeche, 0.06);
    box->click();
    EXPECT_DOUBLE_EQ(kopie.m_dMassenstrom, 0.05);
    EXPECT_DOUBLE_EQ(kopie.m_dFlaeche, 0.03);
    Seite();  // without a trouser piece there is nothing to combine
    EXPECT_FALSE(Control(1553)->isVisible());
}

// OK with a temperature beyond 400 degC keeps the page open; "&Deaktivieren" closes it.
TEST_F(DlgSaugerTest, SwitchingOffClosesDespiteErrors) {
    kopie.m_dT.SetValue(450.0);
    CDlgSauger& p = Seite();
    QWidget ansicht;
    p.m_pNotify = &ansicht;
    QSignalSpy closed(&p, &ui::CKtrDialog::closeRequested);
    qobject_cast<QAbstractButton*>(Control(1))->click();
    QApplication::processEvents();
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(kopie.GetStatus(), 2);
    EXPECT_EQ(kopie.m_nAus, 0);
    qobject_cast<QAbstractButton*>(Control(1627))->click();
    QApplication::processEvents();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed[0][0].toInt(), 1);
    EXPECT_EQ(closed[0][1].value<std::intptr_t>(), 101);
    EXPECT_EQ(kopie.m_nAus, 1);
}

// F6 on the manufacturer types both in; F6 on the type brings both lists back.
TEST_F(DlgSaugerTest, FreeInputOfManufacturerAndType) {
    CDlgSauger& p = Seite();
    ASSERT_TRUE(p.Hersteller()->ListShown());
    ASSERT_EQ(p.Typ()->count(), 4);
    p.Hersteller()->setFocus();
    QTest::keyClick(p.Hersteller(), Qt::Key_F6);
    EXPECT_FALSE(p.Hersteller()->ListShown());
    EXPECT_FALSE(p.Typ()->ListShown());
    EXPECT_EQ(kopie.m_nHnr, -1);
    EXPECT_FALSE(p.Detail()->isVisible());
    p.Typ()->ResetContent();
    p.Typ()->Partner()->setFocus();
    QTest::keyClick(p.Typ()->Partner(), Qt::Key_F6);
    EXPECT_TRUE(p.Hersteller()->ListShown());
    EXPECT_TRUE(p.Typ()->ListShown());
    EXPECT_EQ(kopie.m_nHerstellerAusListe, 1);
    EXPECT_EQ(kopie.m_nTypAusListe, 1);
    EXPECT_EQ(kopie.m_nHnr, 7);
    EXPECT_EQ(p.Typ()->count(), 4);
    EXPECT_TRUE(p.Detail()->isVisible());
}

}  // namespace
}  // namespace kestrel::test
