// The components page on a structure copy: the position lists by the
// connecting piece and the chimney sections, positions it no longer offers,
// and the secondary-air row by its flag and the pressure mode.
#include "tests/dialogs/aufbau/AufbauTestHilfe.h"

#include "app/aufbau/AufBauE.h"
#include "dialogs/aufbau/DlgKomponenten.h"

namespace kestrel::test {
namespace {

using ui::CDlgKomponenten;

class DlgKomponentenTest : public AufbauSeitenTest {
protected:
    std::unique_ptr<CDlgKomponenten> Seite(CAufBauE& s) {
        return AufbauSeitenTest::Seite<CDlgKomponenten>(s, "CDlgKomponenten", 505);
    }
    static bool Sichtbar(QWidget* page, int id) { return ui::FindControl(page, id)->isVisible(); }
};

// "ohne Verbindungsstück": the secondary air behind the fireplace or between
// the chimney's sections (1 and 2, and 2 and 3 with three), no place "Im
// Verbindungsstück" for a heat exchanger or a trouser piece.
TEST_F(DlgKomponentenTest, WithoutConnectingPieceTheListsLoseItsPlaces) {
    for (const int absSchorn : {1, 2}) {
        SCOPED_TRACE(absSchorn);
        CAufBauE s;
        s.m_AbsSchorn.SetValue(absSchorn);
        s.m_Nebenluft.SetValue(1);
        auto page = Seite(s);
        EXPECT_EQ(Zeilen(page.get(), 1682), (QStringList{"nicht vorhanden", "vorhanden"}));
        Waehle(page.get(), 1678, 3);
        EXPECT_EQ(s.m_AbsVerb.GetValue(), 3);
        QStringList nebenluft{QString::fromUtf8("hinter Feuerstätte"), "Abgasanlage, Abschnitt 1 und 2"};
        if (absSchorn == 2) nebenluft << "Abgasanlage, Abschnitt 2 und 3";
        EXPECT_EQ(Zeilen(page.get(), 1683), nebenluft);
        EXPECT_EQ(Zeilen(page.get(), 1679), (QStringList{"nicht vorhanden", "Im senkr. Abschnitt Abgasablage"}));
        EXPECT_EQ(Zeilen(page.get(), 1680), (QStringList{"nicht vorhanden", "Im senkr. Abschnitt Abgasablage",
                                                         "Im senkr. Abschnitt Abgasablage nach EN13384-1"}));
        if (absSchorn == 2) SaveScreenshot(*page, "DlgKomponentenTest_505");
    }
}

// Three sections to one while "Verbindungsstück, Abschnitt 2 und 3" is
// stored: "hinter Feuerstätte"; a heat exchanger "Im Verbindungsstück"
// without a connecting piece: the vertical section.
TEST_F(DlgKomponentenTest, PositionsNoLongerOfferedGiveWay) {
    CAufBauE s;
    s.m_AbsVerb.SetValue(2);
    s.m_Nebenluft.SetValue(1);
    s.m_NebenluftOrt.SetValue(2);
    s.m_Waermetauscher.SetValue(1);
    auto page = Seite(s);
    EXPECT_EQ(page->Combo(1683)->currentText(), QString::fromUtf8("Verbindungsstück, Abschnitt 2 und 3"));
    EXPECT_EQ(page->Combo(1679)->currentText(), QString::fromUtf8("Im Verbindungsstück"));
    Waehle(page.get(), 1678, 0);
    EXPECT_EQ(s.m_NebenluftOrt.GetValue(), 0);
    EXPECT_EQ(page->Combo(1683)->currentText(), QString::fromUtf8("hinter Feuerstätte"));
    EXPECT_EQ(s.m_Waermetauscher.GetValue(), 1);
    Waehle(page.get(), 1678, 3);
    EXPECT_EQ(s.m_Waermetauscher.GetValue(), 2);
    EXPECT_EQ(page->Combo(1679)->currentIndex(), 1);

    // A chosen row's position goes to the structure; the trouser piece shows its arrangement.
    Waehle(page.get(), 1683, 1);
    EXPECT_EQ(s.m_NebenluftOrt.GetValue(), 5);
    EXPECT_FALSE(Sichtbar(page.get(), 1681));
    Waehle(page.get(), 1680, 2);
    EXPECT_EQ(s.m_Hosenstueck.GetValue(), 3);
    EXPECT_TRUE(Sichtbar(page.get(), 1681));
    Waehle(page.get(), 1681, 1);
    page->ExchangeItems(true);
    EXPECT_EQ(s.m_EinsatzrohrSchacht.GetValue(), 1);
}

// "nicht vorhanden" hides the position list; a pressure mode other than
// "Unterdruck" hides the whole secondary-air row when the page is shown.
TEST_F(DlgKomponentenTest, SecondaryAirRowByItsFlagAndThePressureMode) {
    CAufBauE s;
    auto page = Seite(s);
    EXPECT_TRUE(Sichtbar(page.get(), 1682));
    EXPECT_TRUE(Sichtbar(page.get(), 1684));
    EXPECT_FALSE(Sichtbar(page.get(), 1683));
    Waehle(page.get(), 1682, 1);
    EXPECT_EQ(s.m_Nebenluft.GetValue(), 1);
    EXPECT_TRUE(Sichtbar(page.get(), 1683));
    Waehle(page.get(), 1682, 0);
    EXPECT_FALSE(Sichtbar(page.get(), 1683));

    Waehle(page.get(), 1682, 1);
    page->hide();
    s.m_Ueberdruck.SetValue(1);  // "Überdruck" chosen on the structure page meanwhile
    page->show();
    for (int id : {1684, 1682, 1683}) EXPECT_FALSE(Sichtbar(page.get(), id)) << id;
    page->hide();
    s.m_Ueberdruck.SetValue(0);
    page->show();
    for (int id : {1684, 1682, 1683}) EXPECT_TRUE(Sichtbar(page.get(), id)) << id;
}

}  // namespace
}  // namespace kestrel::test
