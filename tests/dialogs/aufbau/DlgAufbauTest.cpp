// The structure page on a structure copy: its variants from table VARIANTE
// (chosen, applied, cleared by a change, saved, deleted, set as the
// default with F2), the tree of structure codes by the combustion air, and
// the air-transfer opening. Pictures under <build>/screenshots.
#include "tests/dialogs/aufbau/AufbauTestHilfe.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/aufbau/DlgAufbau.h"
#include "foundation/app/KestrelApp.h"
#include "foundation/strings/FormatText.h"
#include "foundation/tables/Columns.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace kestrel::test {
namespace {

using ui::CDlgAufbau;

class DlgAufbauTest : public AufbauSeitenTest {
protected:
    std::unique_ptr<CDlgAufbau> Seite(CAufBauE& s) { return AufbauSeitenTest::Seite<CDlgAufbau>(s, "CDlgAufbau", 490); }
    static QString Gewaehlt(CDlgAufbau& page) {
        QTreeWidgetItem* item = page.Tree()->currentItem();
        return item ? item->text(0) : QString();
    }
    static QStringList Wurzeln(CDlgAufbau& page) {
        QStringList roots;
        for (int i = 0; i < page.Tree()->topLevelItemCount(); ++i) roots << page.Tree()->topLevelItem(i)->text(0);
        return roots;
    }
    static void Druecke(CDlgAufbau& page, int id) {
        QTest::mousePress(ui::FindControl(&page, id), Qt::LeftButton);
        QApplication::processEvents();
    }
};

// An empty table leaves the list empty and the options as they are; a new
// structure whose name matches no record takes the first variant in
// alphabetical order at once; a validated one takes only its own, whatever
// the case of its name.
TEST_F(DlgAufbauTest, VariantsListedAndTheFirstAppliedToANewStructure) {
    {
        CAufBauE s;
        auto page = Seite(s);
        EXPECT_EQ(page->Combo(1670)->count(), 0);
        EXPECT_EQ(page->Combo(1670)->currentIndex(), -1);
        EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000000);
        EXPECT_EQ(s.m_Variante.GetValue(), "");
        EXPECT_EQ(Gewaehlt(*page), "ohne Schacht (oder Komplettsysteme)");
        EXPECT_EQ(page->Combo(1666)->currentText(), "Unterdruck");
        EXPECT_EQ(page->Combo(1668)->currentText(), QString::fromUtf8("raumluftabhängig"));
    }
    Variante("Zeta-Anlage", "1 0 1 2 536936752 1");
    const std::uint32_t alpha = Variante("alpha", "0 1 0 1 268435744 0");
    Variante("Mitte", "0 0 0 0 268435712 0");
    {
        CAufBauE s;
        ASSERT_EQ(s.GetStatus(), kStatusNotValidated);
        auto page = Seite(s);
        EXPECT_EQ(Zeilen(page.get(), 1670), (QStringList{"alpha", "Mitte", "Zeta-Anlage"}));
        EXPECT_EQ(page->Combo(1670)->currentText(), "alpha");
        EXPECT_EQ(page->Combo(1670)->currentData().toUInt(), alpha);
        EXPECT_EQ(s.m_Variante.GetValue(), "alpha");
        EXPECT_EQ(s.m_Feucht.GetValue(), 1);
        EXPECT_EQ(s.m_Lage.GetValue(), 1);
        EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000120);
        EXPECT_EQ(s.m_nVarianteRecNo, 0);  // the page writes no BART
        EXPECT_EQ(page->Combo(1667)->currentText(), "feucht");
        EXPECT_EQ(page->Combo(1669)->currentText(), QString::fromUtf8("am Gebäude"));
        EXPECT_EQ(Gewaehlt(*page), QString::fromUtf8("hinterlüftet"));
        SaveScreenshot(*page, "DlgAufbauTest_490");
    }
    {
        CAufBauE s;
        s.SetStatus(kStatusValid);
        s.m_Variante.SetValue("zeta-anlage");
        auto page = Seite(s);
        EXPECT_EQ(page->Combo(1670)->currentText(), "Zeta-Anlage");
        EXPECT_EQ(s.m_Zuluft.GetValue(), 1);
        EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x20010130);
        EXPECT_EQ(s.m_Aufsatz.GetValue(), 1);
        EXPECT_EQ(Gewaehlt(*page), "komplett konzentrisch");
    }
    {
        CAufBauE s;
        s.SetStatus(kStatusValid);
        s.m_Variante.SetValue("Fehlt");
        auto page = Seite(s);
        EXPECT_EQ(page->Combo(1670)->currentIndex(), -1);
        EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000000);
    }
}

// "raumluftunabhängig" shows the air-flue tree with "komplett konzentrisch";
// back gives "ohne Schacht (oder Komplettsysteme)". A group item clicked
// stands for its first child. The air-transfer opening is offered only
// room-sealed under negative pressure; hidden, it is "nein".
TEST_F(DlgAufbauTest, CombustionAirSwitchesTheTreeAndTheAirTransferOpening) {
    CAufBauE s;
    s.SetStatus(kStatusValid);
    auto page = Seite(s);
    EXPECT_EQ(Wurzeln(*page), (QStringList{"ohne Schacht (oder Komplettsysteme)", "im Schacht", "teilweise im Schacht"}));
    EXPECT_FALSE(ui::FindControl(page.get(), 1321)->isVisible());
    EXPECT_FALSE(ui::FindControl(page.get(), 1677)->isVisible());

    // "im Schacht" clicked.
    QTreeWidgetItem* schacht = page->Tree()->topLevelItem(1);
    QTest::mouseClick(page->Tree()->viewport(), Qt::LeftButton, {}, page->Tree()->visualItemRect(schacht).center());
    EXPECT_EQ(page->Tree()->currentItem(), schacht->child(0));
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000120);

    Waehle(page.get(), 1668, 1);
    EXPECT_EQ(s.m_Zuluft.GetValue(), 1);
    EXPECT_EQ(Wurzeln(*page).size(), 6);
    EXPECT_EQ(Wurzeln(*page).front(), "ohne Schacht");
    EXPECT_EQ(Gewaehlt(*page), "komplett konzentrisch");
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x20010130);
    EXPECT_TRUE(ui::FindControl(page.get(), 1321)->isVisible());
    EXPECT_TRUE(ui::FindControl(page.get(), 1677)->isVisible());
    SaveScreenshot(*page, "DlgAufbauTest_490_LAS");

    Waehle(page.get(), 1321, 1);
    page->ExchangeItems(true);
    EXPECT_EQ(s.m_Ueberstroem.GetValue(), 1);
    Waehle(page.get(), 1666, 1);  // "Überdruck"
    EXPECT_FALSE(ui::FindControl(page.get(), 1321)->isVisible());
    EXPECT_EQ(s.m_Ueberstroem.GetValue(), 0);
    EXPECT_EQ(page->Combo(1321)->currentText(), "nein");
    Waehle(page.get(), 1666, 0);
    EXPECT_TRUE(ui::FindControl(page.get(), 1321)->isVisible());

    Waehle(page.get(), 1668, 0);
    EXPECT_EQ(Wurzeln(*page).size(), 3);
    EXPECT_EQ(Gewaehlt(*page), "ohne Schacht (oder Komplettsysteme)");
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000000);
    EXPECT_FALSE(ui::FindControl(page.get(), 1321)->isVisible());
}

// Any change by hand after a variant was applied empties its name and id;
// the list shows none.
TEST_F(DlgAufbauTest, ChangeAfterAVariantClearsIt) {
    Variante("Kessel", "0 0 0 0 268435456 0");
    struct Aenderung {
        const char* was;
        std::function<void(CDlgAufbau&)> tun;
    };
    const Aenderung faelle[] = {
        {"Betriebsweise", [](CDlgAufbau& p) { Waehle(&p, 1666, 1); }},
        {"feucht", [](CDlgAufbau& p) { Waehle(&p, 1667, 1); }},
        {"Lage", [](CDlgAufbau& p) { Waehle(&p, 1669, 2); }},
        {"Aufsatz", [](CDlgAufbau& p) { Waehle(&p, 1675, 1); }},
        {"Verbrennungsluft", [](CDlgAufbau& p) { Waehle(&p, 1668, 1); }},
        {"Anordnung", [](CDlgAufbau& p) { p.Tree()->setCurrentItem(p.Tree()->topLevelItem(2)->child(1)); }},
    };
    for (const Aenderung& f : faelle) {
        SCOPED_TRACE(f.was);
        CAufBauE s;
        auto page = Seite(s);
        ASSERT_EQ(s.m_Variante.GetValue(), "Kessel");
        s.m_nVarianteRecNo = 7;
        f.tun(*page);
        EXPECT_EQ(s.m_Variante.GetValue(), "");
        EXPECT_EQ(s.m_nVarianteRecNo, -1);
        EXPECT_EQ(page->Combo(1670)->currentIndex(), -1);
        page->ExchangeItems(true);
        EXPECT_EQ(s.m_Variante.GetValue(), "");
    }
}

// Deleting the first of several asks 10869, applies the new first and
// leaves the record in the file, marked, until the page goes.
TEST_F(DlgAufbauTest, DeletingTheFirstVariantAppliesTheNextAndPacksLater) {
    const std::uint32_t a = Variante("Anlage A", "0 0 0 0 268435456 0");
    Variante("Anlage B", "1 1 0 2 268435728 0");
    Variante("Anlage C", "0 1 0 0 268435744 0");
    CAufBauE s;
    auto page = Seite(s);
    ASSERT_EQ(page->Combo(1670)->currentText(), "Anlage A");
    prompter.Answer(MsgAnswer::Yes);
    Druecke(*page, 1537);
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].textId, 10869u);
    EXPECT_EQ(prompter.Requests()[0].text, "Soll die ausgewählte Variante \"Anlage A\" gelöscht werden ?");
    EXPECT_EQ(prompter.Requests()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(Zeilen(page.get(), 1670), (QStringList{"Anlage B", "Anlage C"}));
    EXPECT_EQ(page->Combo(1670)->currentText(), "Anlage B");
    EXPECT_EQ(s.m_Variante.GetValue(), "Anlage B");
    EXPECT_EQ(s.m_Ueberdruck.GetValue(), 1);
    EXPECT_EQ(s.m_Lage.GetValue(), 2);
    EXPECT_EQ(s.m_SchachtCode.GetValue(), 0x10000110);
    ASSERT_EQ(Varianten().Go(a), dbase::DbStatus::Ok);
    EXPECT_TRUE(Varianten().Table()->deleted());
    EXPECT_EQ(Varianten().RecordCount(), 3u);

    // No keeps the variant.
    prompter.Answer(MsgAnswer::No);
    Druecke(*page, 1537);
    EXPECT_EQ(page->Combo(1670)->count(), 2);

    page.reset();
    EXPECT_EQ(Varianten().RecordCount(), 2u);
    ASSERT_EQ(Varianten().Go(1), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Varianten().VARIANTE), "Anlage B");
}

// "O'Neill" saved through "Variante definieren" holds the six options; F2
// on it makes it the structure's default, which the next structure applies.
TEST_F(DlgAufbauTest, SavedVariantBecomesTheDefaultWithF2) {
    CAufBauE s;
    s.SetStatus(kStatusValid);
    auto page = Seite(s);
    Waehle(page.get(), 1667, 1);
    Waehle(page.get(), 1669, 2);
    page->Tree()->setCurrentItem(page->Tree()->topLevelItem(1)->child(1));  // im Schacht, nicht hinterlüftet
    bool gesehen = false;
    ImModalen<ui::CDlgVariante>([&gesehen](ui::CDlgVariante& d) {
        gesehen = true;
        EXPECT_EQ(d.windowTitle(), "Variante definieren");
        EXPECT_EQ(d.Edit()->maxLength(), 50);
        QTest::keyClicks(d.Edit(), "O'Neill");
        SaveScreenshot(d, "DlgAufbauTest_504");
        qobject_cast<QPushButton*>(ui::FindControl(&d, 1))->click();
    });
    Druecke(*page, 1672);
    ASSERT_TRUE(gesehen);
    EXPECT_EQ(page->Combo(1670)->currentText(), "O'Neill");
    ASSERT_EQ(Varianten().Go(page->Combo(1670)->currentData().toUInt()), dbase::DbStatus::Ok);
    EXPECT_EQ(FieldText(Varianten().VARIANTE), "O'Neill");
    EXPECT_EQ(FieldText(Varianten().CONFIG), "0 1 0 2 268435728 0");

    // Cancel in the naming dialog writes nothing.
    ImModalen<ui::CDlgVariante>([](ui::CDlgVariante& d) { qobject_cast<QPushButton*>(ui::FindControl(&d, 2))->click(); });
    Druecke(*page, 1672);
    EXPECT_EQ(Varianten().RecordCount(), 1u);

    QWidget* combo = page->Combo(1670);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F2);
    EXPECT_EQ(CKestrelApp::GetProfileString("INIT-EINFACH", "Variante", ""), "O'Neill");
    CAufBauE next;
    EXPECT_EQ(next.m_Variante.GetValue(), "O'Neill");
    EXPECT_EQ(next.m_Feucht.GetValue(), 1);
    EXPECT_EQ(next.m_Lage.GetValue(), 2);
    EXPECT_EQ(next.m_SchachtCode.GetValue(), 0x10000110);
}

}  // namespace
}  // namespace kestrel::test
