// The combustion-air composite's air balance: air need and joint air of a
// room, the two protection goals of an occupancy, the edits that discard a
// room's dimensions or duct, the ducts of the tree and the output lines.
// The expected figures come from luftverbund_werte.py beside this file.

#include "components/flue/verbluft/VerbLuft.h"
#include "components/heat/luftverbund/LuftVerbund.h"
#include "tests/components/heat/LuftVerbundTestEnv.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class LuftVerbundTest : public HeatTest {
protected:
    // Relies on the chain of project, first occupancy and installation room that a new composite
    // has. The result is a reference into lv, so edits through it count in the next CalcBilanz.
    CLVRaum& aufstellraum() { return *lv.m_pRoot->m_pChild->m_pChild; }
    CLuftVerbund lv;
};

TEST_F(LuftVerbundTest, JointAirOfARoomByWindowDoorAndVolume) {
    struct Case {
        int kind, window, door;
        double volume, expected;
    };
    // Without a window the result is 0. The installation room and a room behind door kind 9 give
    // 0.4 per unit of volume: 70 gives 28 and 150 gives 60. Behind door kind 3 the air levels off
    // instead, from 6.5 at 30 to 9.0 at 150. A connected room with door kind 0 gives nothing.
    const Case cases[] = {
        {LVKnoten::kRaum, 0, 1, 150.0, 0.0},  {LVKnoten::kRaum, 0, 3, 150.0, 0.0},
        {LVKnoten::kRaum, 0, 9, 150.0, 0.0},  {LVKnoten::kAufstellraum, 0, 0, 150.0, 0.0},
        {LVKnoten::kRaum, 1, 3, 150.0, 9.0},  {LVKnoten::kRaum, 2, 3, 30.0, 6.5},
        {LVKnoten::kRaum, 1, 3, 70.0, 8.3},   {LVKnoten::kRaum, 1, 3, 90.0, 8.6},
        {LVKnoten::kRaum, 1, 3, 110.0, 8.9},  {LVKnoten::kRaum, 1, 1, 30.0, 10.6},
        {LVKnoten::kRaum, 1, 4, 150.0, 31.1}, {LVKnoten::kRaum, 1, 2, 30.0, 11.3},
        {LVKnoten::kRaum, 1, 5, 70.0, 24.5},  {LVKnoten::kRaum, 1, 6, 30.0, 12.0},
        {LVKnoten::kRaum, 1, 9, 150.0, 60.0}, {LVKnoten::kRaum, 1, 0, 150.0, 0.0},
        {LVKnoten::kAufstellraum, 1, 0, 70.0, 28.0},
    };
    for (const Case& c : cases) {
        CLVRaum room(c.kind, 1, "Raum");
        room.m_FensterArt.SetValue(c.window);
        room.m_TuerArt.SetValue(c.door);
        room.m_Volumen.SetValue(c.volume);
        EXPECT_DOUBLE_EQ(room.GetLuftVorhanden(false), c.expected)
            << "kind " << c.kind << " window " << c.window << " door " << c.door << " V " << c.volume;
    }
}

TEST_F(LuftVerbundTest, AirNeedOfFireplacesAndExhaustAndTheSupplyPart) {
    // One room serves for the whole test, and values set earlier stay in it, so the fireplace kind
    // alone must decide which one counts. Kind 10 takes 540 times the opening, 0.1 giving 54; kind
    // 3 takes 1.6 per kW, 10 giving 16; kind 9 takes 1.6 times the surface, 2.5 giving 4. Exhaust
    // of 40 is added on top.
    CLVRaum room(LVKnoten::kRaum, 1, "Raum");
    room.m_FeuerArt.SetValue(10);
    room.m_FeuerOeffnung.SetValue(0.1);
    EXPECT_DOUBLE_EQ(room.GetLuftBedarf(), 54.0);
    room.m_FeuerArt.SetValue(3);
    room.m_FeuerLeistung.SetValue(10.0);
    EXPECT_DOUBLE_EQ(room.GetLuftBedarf(), 16.0);
    room.m_FeuerArt.SetValue(9);
    room.m_Oberflaeche.SetValue(2.5);
    EXPECT_DOUBLE_EQ(room.GetLuftBedarf(), 4.0);
    room.m_AbluftArt.SetValue(1);
    room.m_Abluft.SetValue(40.0);
    EXPECT_DOUBLE_EQ(room.GetLuftBedarf(), 44.0);

    room.m_ZuluftArt.SetValue(2);
    room.m_Zuluft.SetValue(30.0);
    EXPECT_DOUBLE_EQ(room.GetLuftVorhanden(false), 30.0);
    // With true the supply part is left out, so the 30 drops to 0.
    EXPECT_DOUBLE_EQ(room.GetLuftVorhanden(true), 0.0);
}

TEST_F(LuftVerbundTest, FireChamberOpeningNeedsMoreWithAnAdditionalFireplace) {
    LVBelegung& rec = lv.m_Belegungen[0];
    rec.m_nGruppe = LVGruppe::kFeuerraumoeffnung;
    rec.m_Oeffnung.SetValue(0.5);
    LVBilanz b = lv.CalcBilanz();
    // The opening of 0.5 needs 360 times its area, which is 180. Once another fireplace stands in
    // a connected room the factor is 540, giving 270, even though that stove adds no need of its
    // own.
    EXPECT_DOUBLE_EQ(b.luftBenoetigt, 180.0);
    EXPECT_EQ(b.volumenBilanzText, "entfällt");
    EXPECT_EQ(b.volumenVorhandenText, "");
    EXPECT_EQ(b.leistungLabel, "Feuerraumöffnung :");
    EXPECT_EQ(b.leistungText, "0.5000 m²");
    // A stove without output in a connected room needs no air itself.
    CLVRaum& kueche = AddRoom(aufstellraum(), "Küche", 20.0, 0, 9);
    kueche.m_FeuerArt.SetValue(2);
    b = lv.CalcBilanz();
    EXPECT_DOUBLE_EQ(b.luftBenoetigt, 270.0);
    EXPECT_EQ(b.luftBilanzText, "-270.0 m³/h >> nicht erfüllt");
    // CalcBilanz also writes its figures into the occupancy's record, besides returning them.
    EXPECT_DOUBLE_EQ(rec.m_dLuftBenoetigt, 270.0);
}

TEST_F(LuftVerbundTest, RoomVolumeCountsConnectedRoomsOnlyThroughDoorKinds7And9) {
    LVBelegung& rec = lv.m_Belegungen[0];
    rec.m_nGruppe = LVGruppe::kRaumvolumen;
    rec.m_Leistung.SetValue(20.0);
    CLVRaum& r = aufstellraum();
    r.m_Volumen.SetValue(10.0);
    // Rooms behind the door kinds that must not count have a volume of 100, so a single wrong one
    // would stand out. The expected sum is 10 + 5 + 3 = 18, against a need of 20 for 20 kW.
    for (int door = 1; door <= 9; ++door) AddRoom(r, "Raum", door == 7 ? 5.0 : door == 9 ? 3.0 : 100.0, 1, door);
    LVBilanz b = lv.CalcBilanz();
    EXPECT_DOUBLE_EQ(b.volumenVorhanden, 18.0);
    EXPECT_DOUBLE_EQ(b.volumenBenoetigt, 20.0);
    EXPECT_EQ(b.volumenBilanzText, "-2.0 m³ >> nicht erfüllt");
    EXPECT_EQ(b.volumenVorhandenText, "18.0");
    EXPECT_EQ(b.leistungText, "20.0 kW");
    // An appliance of kinds 1 to 5 in the installation room adds its output.
    r.m_FeuerArt.SetValue(5);
    r.m_FeuerLeistung.SetValue(4.0);
    EXPECT_DOUBLE_EQ(lv.CalcBilanz().volumenBenoetigt, 24.0);
    // The output of 4 kW stays set, but kind 6 lies outside kinds 1 to 5, so the need falls from
    // 24 back to 20.
    r.m_FeuerArt.SetValue(6);
    EXPECT_DOUBLE_EQ(lv.CalcBilanz().volumenBenoetigt, 20.0);
    rec.m_Leistung.SetValue(10.0);
    EXPECT_EQ(lv.CalcBilanz().volumenBilanzText, "8.0 m³ >> erfüllt");
}

// The tree of luftverbund_werte.py.
void fillTree(CLuftVerbund& lv) {
    // The need is 11 kW * 1.6 = 17.6, plus 20 of exhaust in the installation room, plus 0.05 * 540
    // = 27 for the fireplace in Bad, together 64.6. The supply is 40 * 0.4 = 16 of joint air, 30
    // of supply air and 9 from Flur, together 55.
    LVBelegung& rec = lv.m_Belegungen[0];
    rec.m_Leistung.SetValue(11.0);
    rec.m_strBrennstoff = "Erdgas";
    rec.m_Zuluftdruck.SetValue(4.0);
    CLVRaum& r = *lv.m_pRoot->m_pChild->m_pChild;
    r.m_Volumen.SetValue(40.0);
    r.m_FensterArt.SetValue(1);
    r.m_ZuluftArt.SetValue(2);
    r.m_Zuluft.SetValue(30.0);
    r.m_AbluftArt.SetValue(1);
    r.m_Abluft.SetValue(20.0);
    CLVRaum& flur = AddRoom(r, "Flur", 150.0, 1, 3);
    CLVRaum& bad = AddRoom(flur, "Bad", 20.0, 0, 6);
    bad.m_FeuerArt.SetValue(10);
    bad.m_FeuerOeffnung.SetValue(0.05);
    // Behind a sealed door and without windows: its air does not reach the fire.
    CLVRaum& keller = AddRoom(bad, "Keller", 60.0, 0, 1);
    keller.m_AbluftArt.SetValue(1);
    keller.m_Abluft.SetValue(100.0);
}

TEST_F(LuftVerbundTest, CombustionAirBalanceOverTheRoomTree) {
    fillTree(lv);
    const LVBilanz b = lv.CalcBilanz();
    EXPECT_NEAR(b.luftBenoetigt, 64.6, 1e-9);
    EXPECT_NEAR(b.luftVorhanden, 55.0, 1e-9);
    EXPECT_EQ(b.luftBilanzText, "-9.6 m³/h >> nicht erfüllt");
    EXPECT_EQ(b.luftBenoetigtText, "64.6");
    EXPECT_EQ(b.luftVorhandenText, "55.0");
    EXPECT_EQ(b.brennstoffText, "Erdgas");
    EXPECT_EQ(b.zuluftdruckText, "4.0 Pa");
    EXPECT_EQ(b.leistungLabel, "Nennwärmeleistung :");
    EXPECT_NEAR(lv.m_Belegungen[0].m_dLuftVorhanden, 55.0, 1e-9);
    // An occupancy without its node gives nothing.
    lv.m_nAktBelegung = 2;
    EXPECT_EQ(lv.CalcBilanz().luftBenoetigt, 0.0);
}

TEST_F(LuftVerbundTest, EditsDiscardDimensionsAndDuct) {
    CLVRaum& r = aufstellraum();
    r.m_pRaum = std::make_unique<CRaum>();
    r.m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
    // The preset state stands for a volume taken from the dimensions and a supply flow taken from
    // the duct. An edit by hand turns that one value into a user value and drops its source, while
    // the other source stays. Editing the exhaust touches neither.
    r.m_Volumen.SetState(kStatePreset);
    r.m_Zuluft.SetState(kStatePreset);
    lv.m_pAktuell = &r;
    EXPECT_FALSE(lv.OnValueChanged(r.m_Abluft));
    EXPECT_TRUE(r.m_pRaum && r.m_pVerbLuft);
    EXPECT_TRUE(lv.OnValueChanged(r.m_Volumen));
    EXPECT_FALSE(r.m_pRaum);
    EXPECT_EQ(r.m_Volumen.GetState(), kStateUser);
    EXPECT_TRUE(r.m_pVerbLuft);
    EXPECT_TRUE(lv.OnValueChanged(r.m_Zuluft));
    EXPECT_FALSE(r.m_pVerbLuft);
    EXPECT_EQ(r.m_Zuluft.GetState(), kStateUser);

    // The dimensions give the volume.
    CRaum raum;
    raum.m_Laenge.SetValue(4.0);
    raum.m_Breite.SetValue(2.5);
    raum.m_Hoehe.SetValue(2.4);
    // Length and width give the area, 4 * 2.5 = 10, and the height gives the volume, 10 * 2.4 =
    // 24.
    EXPECT_TRUE(raum.OnValueChanged(raum.m_Laenge));
    EXPECT_DOUBLE_EQ(raum.m_Grundflaeche.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(raum.m_Volumen.GetValue(), 24.0);
    // With the area entered directly, the length no longer belongs to it and is set to 0. The
    // volume follows the area: 12 * 2.4 = 28.8.
    raum.m_nFlaecheEingegeben = 1;
    raum.m_Grundflaeche.SetValue(12.0);
    raum.OnValueChanged(raum.m_Grundflaeche);
    EXPECT_EQ(raum.m_Laenge.GetValue(), 0.0);
    EXPECT_DOUBLE_EQ(raum.m_Volumen.GetValue(), 28.8);
    EXPECT_FALSE(raum.Validate(nullptr, nullptr));
}

TEST_F(LuftVerbundTest, DuctsOfTheTreeGiveTheSupplyAir) {
    CLVRaum& r = aufstellraum();
    CLVRaum& flur = AddRoom(r, "Flur", 50.0, 1, 3);
    auto duct = std::make_unique<CVerbLuftTRGI>();
    duct->m_QForm.SetValue(0);
    duct->m_Durchmesser.SetValue(0.15);
    duct->m_Laenge.SetValue(5.0);
    duct->m_Rauigkeit.SetValue(0.001);
    duct->m_DeltaP.SetValue(3.0);
    duct->UpdateGeometrie();
    // The same duct calculated by itself gives the expected flow. The copy has to be taken before
    // duct is moved into the tree.
    CVerbLuftTRGI alone;
    alone.CopyFrom(*duct);
    alone.CalcMaxVolumenstrom();
    // Guards the comparison below, which would also pass if both flows were 0.
    ASSERT_GT(alone.m_MaxVolumenstrom.GetValue(), 0.0);
    flur.m_pVerbLuft = std::move(duct);
    flur.m_ZuluftArt.SetValue(3);
    lv.m_pRoot->CalcVerbLuftAll();
    EXPECT_EQ(flur.m_Zuluft.GetValue(), alone.m_MaxVolumenstrom.GetValue());

    // The installation room hands its duct to the project's room only with a supply kind.
    r.m_pVerbLuft = std::make_unique<CVerbLuftTRGI>();
    r.m_pVerbLuft->m_Laenge.SetValue(7.0);
    r.m_Zuluft.SetValue(40.0);
    CVerbLuft target;
    EXPECT_FALSE(lv.GetAufstellraumVerbLuft(target));
    EXPECT_EQ(lv.GetAufstellraumDruck(), 0.0);
    r.m_ZuluftArt.SetValue(3);
    EXPECT_TRUE(lv.GetAufstellraumVerbLuft(target));
    EXPECT_EQ(target.m_Laenge.GetValue(), 7.0);
    EXPECT_EQ(lv.GetAufstellraumDruck(), 0.0);  // entered by hand
    // The pressure is read from the supply value, and only while that value is a preset. The same
    // 40 entered by hand gave 0 above.
    r.m_Zuluft.SetState(kStatePreset);
    EXPECT_EQ(lv.GetAufstellraumDruck(), 40.0);
}

TEST_F(LuftVerbundTest, OutputLinesOfTheProofAndTheRooms) {
    fillTree(lv);
    AusgabeZeilen lines;
    // AddAusgabe raises the counter before it uses it, so 6 gives the section number "07".
    int counter = 6;
    lv.AddAusgabe(lines, counter);
    EXPECT_EQ(counter, 7);
    // Returns the first line with the label, or null, hence the assertions before each use. Labels
    // that repeat from room to room give the first room in output order. The lines stay owned by
    // the list.
    auto find = [&](const std::string& label) -> const CAusgabeZeile* {
        for (const auto& l : lines)
            if (l->m_Spalte[CAusgabeZeile::kBezeichnung] == label) return l.get();
        return nullptr;
    };
    ASSERT_NE(find("Nachweis Verbrennungsluft (Belegung 1)"), nullptr);
    EXPECT_EQ(lines.front()->m_Spalte[CAusgabeZeile::kNummer], "07.0.0");
    const CAusgabeZeile* sz1 = find("(Verdünnungsraum)");
    ASSERT_NE(sz1, nullptr);
    EXPECT_EQ(sz1->m_Spalte[CAusgabeZeile::kWert1], "entfällt");
    const CAusgabeZeile* luft = find("Verbrennungsluft");
    ASSERT_NE(luft, nullptr);
    EXPECT_EQ(luft->m_Spalte[CAusgabeZeile::kWert1], "55.0");
    EXPECT_EQ(luft->m_Spalte[CAusgabeZeile::kWert1 + 1], "64.6");
    EXPECT_EQ(luft->m_Spalte[CAusgabeZeile::kWert1 + 2], "-9.6");
    // Rooms are numbered in pre-order as the sketch shows them.
    const CAusgabeZeile* flur = find("Flur (4)");
    ASSERT_NE(flur, nullptr);
    EXPECT_EQ(flur->m_nArt, 4);
    ASSERT_NE(find("Aufstellraum (3)"), nullptr);
    ASSERT_NE(find("Keller (6)"), nullptr);
    const CAusgabeZeile* tuer = find("Tür/Öffnung");
    ASSERT_NE(tuer, nullptr);
    EXPECT_EQ(tuer->m_Spalte[CAusgabeZeile::kWert1], "Innentür mit Dichtung");
    // The installation room's creditable flow: 30 + 16 supplied, 20 drawn off.
    const CAusgabeZeile* anrechenbar = find("anrechenbarer Volumenstrom");
    ASSERT_NE(anrechenbar, nullptr);
    EXPECT_EQ(anrechenbar->m_Spalte[CAusgabeZeile::kWert1], "26.0");
    EXPECT_DOUBLE_EQ(aufstellraum().m_Anrechenbar.GetValue(), 26.0);
    // Several lines can carry this label, so find would stop at the first. The loop looks for one
    // whose second value column is filled, which is Bad with its opening of 0.05.
    const CAusgabeZeile* feuer = nullptr;
    for (const auto& l : lines)
        if (l->m_Spalte[CAusgabeZeile::kBezeichnung] == "zusätzliche Feuerstätte" &&
            !l->m_Spalte[CAusgabeZeile::kWert1 + 1].empty())
            feuer = l.get();
    ASSERT_NE(feuer, nullptr);
    EXPECT_EQ(feuer->m_Spalte[CAusgabeZeile::kWert1 + 1], "0.0500");
    EXPECT_EQ(feuer->m_Spalte[CAusgabeZeile::kEinheit], "m²");
}

TEST_F(LuftVerbundTest, PicturesByKind) {
    EXPECT_EQ(CLVRaum::GetBildNr(CLVRaum::Bild::Tuer, 9), 400);
    EXPECT_EQ(CLVRaum::GetBildNr(CLVRaum::Bild::Feuerstaette, 4), 418);
    // Kinds past the end of a table give 0 instead of reading beyond it: fireplace kind 11 here
    // and window kind 3 below.
    EXPECT_EQ(CLVRaum::GetBildNr(CLVRaum::Bild::Feuerstaette, 11), 0);
    EXPECT_EQ(CLVRaum::GetBildNr(CLVRaum::Bild::Abluft, 3), 411);
    EXPECT_EQ(CLVRaum::GetBildNr(CLVRaum::Bild::Fenster, 3), 0);
}

}  // namespace
}  // namespace kestrel::test
