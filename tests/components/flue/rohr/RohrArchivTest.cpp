// The archive of the pipe section: the current layout byte for byte, the
// older layouts with their conversions, ".SPD" files and damaged files.
// The fixtures come from tests/fixtures/rohr/make_rohr_fixtures.py.

#include "components/flue/abluftventil/AbluftVentil.h"
#include "components/flue/ueberstroem/UeberStroem.h"
#include "components/flue/verbluft/VerbLuft.h"
#include "tests/components/flue/rohr/RohrTestEnv.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <variant>

namespace kestrel::test {
namespace {

// The items by their number in the fixture script (the order of the newest layout).
std::vector<std::pair<int, CWerte*>> ItemsNachNummer(CRohr& r) {
    // An item is known by its number, not by its place in this list. The number also yields its
    // expected value, state and unit, so it has to agree with the fixture script.
    return {{1, &r.m_strBezeichnung},       {2, &r.m_dLaenge},
            {3, &r.m_dWirksameHoehe},       {4, &r.m_dAufbauHoehe},
            {5, &r.m_nQForm},               {6, &r.m_dDurchmesser},
            {7, &r.m_dFlaeche},             {8, &r.m_dUmfang},
            {9, &r.m_dWeite1},              {10, &r.m_dWeite2},
            {11, &r.m_nWdwGruppe},          {12, &r.m_dWandstaerke},
            {13, &r.m_dDhAussen},           {14, &r.m_dWdw},
            {15, &r.m_dAnteilFreien},       {16, &r.m_dLaengeFreien},
            {17, &r.m_dAnteilKalt},         {18, &r.m_dLaengeKalt},
            {19, &r.m_dRauigkeit},          {20, &r.m_dZetaSumme},
            {21, &r.m_dAlphaAussen},        {22, &r.m_dUmgebungstemperatur},
            {23, &r.m_dRauigkeitAussen},    {24, &r.m_dLaengeUeberSchacht},
            {25, &r.m_dDicke1},             {26, &r.m_dDicke2},
            {27, &r.m_strBezeichnung2},     {28, &r.m_nWandModus},
            {29, &r.m_dEintrittsWinkel},    {30, &r.m_nEintrittsArt},
            {31, &r.m_strBezeichnungSchacht}, {32, &r.m_nWdwGruppeAussen},
            {33, &r.m_dWdwAussen},          {34, &r.m_nQFormAussen},
            {35, &r.m_dDurchmesserAussen},  {36, &r.m_dFlaecheAussen},
            {37, &r.m_dUmfangAussenrohr},   {38, &r.m_dWeite1Aussen},
            {39, &r.m_dWeite2Aussen},       {40, &r.m_dRauigkeitSchacht},
            {41, &r.m_dWandstaerkeAussen},  {42, &r.m_dZetaSummeLuft},
            {43, &r.m_dReserve},            {44, &r.m_dAnteilWarm},
            {45, &r.m_dLaengeWarm},         {46, &r.m_dVersatzWinkel},
            {47, &r.m_dVersatzV},           {48, &r.m_dVersatzL},
            {49, &r.m_dVersatzH},           {50, &r.m_dLaengeRaum},
            {51, &r.m_dAnteilRaum},         {52, &r.m_strHerstellerKennzeichnung},
            {53, &r.m_dUmfangUeberAussenwand}, {54, &r.m_dDhUeberAussenwand}};
}

using Wert = std::variant<double, int, std::string>;

// What the script wrote into item n.
Wert FixtureWert(int n, int wandModus) {
    // Texts, whole numbers and the zones need values of their own. The zones add up: 2 + 3 + 1 + 4
    // = 10 m is the length, and 20 + 30 + 10 + 40 = 100 percent. Whole numbers are written as int
    // because two variants are equal only when they hold the same alternative.
    static const std::map<int, Wert> besondere = {
        {1, "Schamotte-Rohr"}, {2, 10.0},  {5, 0},   {11, 6}, {15, 20.0}, {16, 2.0},       {17, 30.0},
        {18, 3.0},           {27, "Dämmung 30"}, {30, 1}, {31, "Schacht Ziegel"}, {32, 5}, {34, 0}, {44, 10.0},
        {45, 1.0},           {50, 4.0}, {51, 40.0}, {52, "CE-0432"}};
    // The wall mode differs between the fixtures, so the caller passes it: 1 for versions 10 and
    // 118, 0 for 52 and 53.
    if (n == 28) return wandModus;
    if (const auto it = besondere.find(n); it != besondere.end()) return it->second;
    // The remaining items are doubles that show their own number, such as 112.0 for item 12, so a
    // swapped pair is noticed at once.
    return 100.0 + n;
}

// The result holds the alternative that matches the item's class. An item that is none of the
// three kinds ends in std::bad_cast from the last cast.
Wert WertVon(const CWerte& item) {
    if (const auto* d = dynamic_cast<const CWDouble*>(&item)) return d->GetValue();
    if (const auto* s = dynamic_cast<const CWShort*>(&item)) return s->GetValue();
    return dynamic_cast<const CWString&>(item).GetValue();
}

// Items 1 .. 54 as the script wrote them, except those in skip.
void ErwarteItems(CRohr& r, int wandModus, const std::vector<int>& skip) {
    for (const auto& [n, item] : ItemsNachNummer(r)) {
        // Callers skip the items that the older layout lacks and check those separately, as they
        // get defaults or converted values.
        if (std::find(skip.begin(), skip.end(), n) != skip.end()) continue;
        EXPECT_EQ(WertVon(*item), FixtureWert(n, wandModus)) << "item " << n;
        // States run through 0, 2, 3 with the remainder of the number: item 4 has 4 % 3 = 1 and so
        // state 2. Together with the unit this shows that the whole item was read, not just its
        // value.
        EXPECT_EQ(item->GetState(), (std::array<short, 3>{0, 2, 3})[static_cast<std::size_t>(n % 3)]) << "item " << n;
        EXPECT_EQ(item->GetUnit(), n) << "item " << n;
    }
}

// The fields that are not items. The version matters only for the two identifiers of a
// construction type that came with 14 and 35; before that they must be 0.
void ErwartePlain(const CRohr& r, int v) {
    EXPECT_EQ(r.m_dLaengeGesamt, 12.25);
    EXPECT_EQ(r.m_bZonenAlsLaengen, 1);
    EXPECT_EQ(r.m_nSchichtIndex, (std::array<std::int32_t, 3>{0, 2, 5}));
    EXPECT_EQ(r.m_nLetzterSchritt, -1);
    EXPECT_EQ(r.GetStatus(), 1);
    EXPECT_EQ(r.m_bHatEintritt, 1);
    EXPECT_EQ(r.m_bSchichtSatz, (std::array<std::int32_t, 3>{1, 0, 1}));
    EXPECT_EQ(r.m_nHerstellerSystem, 11);
    EXPECT_EQ(r.m_nSystemTyp, 7);
    EXPECT_EQ(r.m_bSonderabschnitt, 1);
    // The sizes are asserted before the elements are dereferenced below. A failed ASSERT leaves
    // only this helper, and the calling test goes on.
    ASSERT_EQ(r.m_Bauarten[0].size(), 1u);
    EXPECT_TRUE(r.m_Bauarten[1].empty());
    ASSERT_EQ(r.m_Bauarten[2].size(), 1u);
    const CBauart& b1 = *r.m_Bauarten[0][0];
    const CBauart& b2 = *r.m_Bauarten[2][0];
    EXPECT_EQ(b1.m_strName, "Bauart 1");
    EXPECT_EQ(b1.m_dWert3, 13.0);
    EXPECT_EQ(b1.m_nKennung2, 16);
    EXPECT_EQ(b1.m_dGrenzwert, -1.0);
    EXPECT_EQ(b1.m_nKennung4, v >= 14 ? 19 : 0);
    EXPECT_EQ(b1.m_nKennung5, v >= 35 ? 20 : 0);
    EXPECT_EQ(b2.m_dGrenzwert, 28.0);
    EXPECT_EQ(b2.m_Schichten[4], (CBauart::Schicht{4, 20.4, 204}));
    // The fixtures hold neither of these optional parts, so loading must not create them.
    EXPECT_EQ(r.GetVerbLuft(), nullptr);
    EXPECT_EQ(r.GetUeberStroem(), nullptr);
}

class RohrArchivTest : public RohrTest {
protected:
    // Only writes the table; a test has to call OpenTables before it loads, since the conversion
    // looks the names up while loading.
    void WriteMaterial() {
        WriteTable(TableId::Material, {{{"BEZ", "Edelstahl"}, {"MATNR", "1"}},
                                       {{"BEZ", "Mineralwolle"}, {"MATNR", "2"}},
                                       {{"BEZ", "Edelstahl V4A"}, {"MATNR", "3"}}});
    }
};

// Single values are checked as well as the bytes, because a reader and a writer that swap the same
// two fields would still reproduce the file.
TEST_F(RohrArchivTest, CurrentLayoutLoadsAndStoresByteForByte) {
    const auto bytes = Fixture("rohr-v118.bin");
    ASSERT_FALSE(bytes.empty());
    auto r = NewRohr();
    ASSERT_TRUE(Load(*r, bytes, 118));
    ErwarteItems(*r, 1, {});
    ErwartePlain(*r, 118);
    EXPECT_EQ(r->m_bVersatz, 1);
    EXPECT_EQ(r->m_bVersatzHGewaehlt, 1);
    EXPECT_EQ(r->m_bVersatzVGewaehlt, 0);
    EXPECT_EQ(r->m_nHerstellerSystemAussen, 13);
    EXPECT_EQ(r->m_bSchachtEingabe, 1);
    EXPECT_EQ(r->m_Klassifizierung.m_strTemperaturklasse, "T200");
    EXPECT_EQ(r->m_Klassifizierung.m_strWaermeklasse, "TR07");
    EXPECT_EQ(r->AbluftVentil().m_Volumenstrom.GetValue(), 55.0);
    EXPECT_EQ(r->AbluftVentil().m_nZweitesVentil, 1);
    EXPECT_EQ(r->m_Wdw.Schicht(4).m_nBauartNr, 63);
    EXPECT_EQ(r->m_Zeta.m_Entries[6].m_dValue2, 364.0);
    EXPECT_EQ(r->m_ZetaLuft.m_Entries[0].m_Angle.GetValue(), 501.0);
    EXPECT_FALSE(r->m_bRingspaltIsoliert);
    EXPECT_EQ(Store(*r), bytes);
}

// Covers the optional parts, the states and a construction type in the middle list, which the
// fixtures leave out.
TEST_F(RohrArchivTest, EverythingAStoredSectionHoldsComesBack) {
    auto r = NewRohr();
    r->m_strBezeichnung.SetValue("Edelstahl DW");
    r->m_dLaenge.SetValue(7.5);
    r->m_dLaengeRaum.SetValue(1.5);
    r->m_bHatUeberstroem = 1;
    r->CreateUeberStroem().m_Zeta.SetValue(2.75);
    r->CreateVerbLuft(&aufbau);
    r->GetVerbLuft()->m_Laenge.SetValue(7.5);
    // Each list and step gets its own number (80 and 81, 10 and 11), so mixed-up lists or steps
    // cannot pass.
    for (int step = 0; step < 2; ++step) {
        CRohr::AddRechnen(r->Zustaende1());
        CRohr::AddRechnen(r->Zustaende0());
        r->Zustaende1().back()->m_dTiob.SetValue(80.0 + step);
        r->Zustaende0().back()->m_dPH.SetValue(10.0 + step);
    }
    // The index of the last step matches the two states in each list.
    r->m_nLetzterSchritt = 1;
    r->m_Bauarten[1].push_back(std::make_unique<CBauart>());
    r->m_Bauarten[1].back()->m_strName = "Schacht";
    r->m_Klassifizierung.m_strDruckklasse = "P1/P2";

    const auto first = Store(*r);
    auto loaded = NewRohr();
    ASSERT_TRUE(Load(*loaded, first, kCurrentFileVersion));
    // Storing the loaded section again compares everything that is archived; IstGleich then
    // compares the objects themselves.
    EXPECT_EQ(Store(*loaded), first);
    EXPECT_TRUE(loaded->IstGleich(*r));
    ASSERT_NE(loaded->GetVerbLuft(), nullptr);
    EXPECT_EQ(loaded->GetVerbLuft()->m_Laenge.GetValue(), 7.5);
    ASSERT_NE(loaded->GetUeberStroem(), nullptr);
    EXPECT_EQ(loaded->GetUeberStroem()->m_Zeta.GetValue(), 2.75);
    ASSERT_EQ(loaded->Zustaende1().size(), 2u);
    ASSERT_EQ(loaded->Zustaende0().size(), 2u);
    EXPECT_EQ(loaded->Zustaende1()[1]->m_dTiob.GetValue(), 81.0);
    EXPECT_EQ(loaded->Zustaende0()[1]->m_dPH.GetValue(), 11.0);
    // An address cannot come from the file, so loading has to connect each state to the basic data
    // of the current construction again.
    for (const auto* list : {&loaded->Zustaende1(), &loaded->Zustaende0()})
        for (const auto& s : *list) EXPECT_EQ(s->GetGrunddaten(), aufbau.grunddaten.get());
    EXPECT_EQ(loaded->m_Bauarten[1].at(0)->m_strName, "Schacht");
}

TEST_F(RohrArchivTest, Version10HasNoTopPieceHeightNoValveAndConvertsTheLayerNames) {
    WriteMaterial();
    OpenTables();
    auto r = NewRohr();
    // Taken before loading, since this layout has no valve and must leave the default as it was.
    const double valveDefault = r->AbluftVentil().m_Volumenstrom.GetValue();
    ASSERT_TRUE(Load(*r, Fixture("rohr-v10.bin"), 10));
    ErwarteItems(*r, 1, {4, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54});
    ErwartePlain(*r, 10);
    EXPECT_EQ(r->m_dAufbauHoehe.GetValue(), 0.0);
    EXPECT_EQ(r->AbluftVentil().m_Volumenstrom.GetValue(), valveDefault);
    // The warm zone takes what open air and cold area leave (no ventilated room here).
    EXPECT_EQ(r->m_dLaengeWarm.GetValue(), 5.0);
    // From the fixture's zones: 10 - 2 - 3 = 5 m and 100 - 20 - 30 = 50 percent.
    EXPECT_EQ(r->m_dAnteilWarm.GetValue(), 50.0);
    EXPECT_EQ(r->m_dLaengeRaum.GetValue(), 0.0);

    // A name found in the material table counts as chosen from the list and makes the layer
    // active. "Freitext" and "Luft" are not in the table and the last name is empty, so both of
    // their flags are 0.
    const struct {
        const char* name;
        int fromList;
        int active;
    } layers[] = {{"Edelstahl", 1, 1}, {"Mineralwolle", 1, 1}, {"Freitext", 0, 0}, {"Luft", 0, 0}, {"", 0, 0}};
    for (int i = 0; i < 5; ++i) {
        const SCHICHT& s = r->m_Wdw.Schicht(i);
        EXPECT_EQ(s.m_strName.GetValue(), layers[i].name) << i;
        EXPECT_EQ(s.m_bNeuBerechnen, layers[i].fromList) << i;
        EXPECT_EQ(s.m_bAktiv, layers[i].active) << i;
    }
}

// Without the table no name can be looked up, so "Freitext" keeps the flag 1 that becomes 0 when
// the table is open.
TEST_F(RohrArchivTest, Version10WithoutMaterialTableKeepsTheLayerFlags) {
    auto r = NewRohr();
    ASSERT_TRUE(Load(*r, Fixture("rohr-v10.bin"), 10));
    EXPECT_EQ(r->m_Wdw.Schicht(2).m_strName.GetValue(), "Freitext");
    EXPECT_EQ(r->m_Wdw.Schicht(2).m_bNeuBerechnen, 1);
}

TEST_F(RohrArchivTest, Version52TurnsAResistanceWallIntoOneLayerOfTheConstructionType) {
    // Runs once with the section's name in the construction table and once with another name
    // there, so both results of the lookup are seen.
    for (const bool known : {true, false}) {
        WriteTable(TableId::Bauart, {{{"BEZEICHNUN", known ? "Schamotte-Rohr" : "Anderes Rohr"}, {"SYSNR", "62"}}});
        OpenTables();
        auto r = NewRohr();
        ASSERT_TRUE(Load(*r, Fixture("rohr-v52.bin"), 52));
        ErwarteItems(*r, 0, {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54});
        ErwartePlain(*r, 52);
        EXPECT_EQ(r->AbluftVentil().m_Volumenstrom.GetValue(), 55.0);
        EXPECT_EQ(r->AbluftVentil().GetStatus(), 0) << "the valve stores its status from version 59";

        const SCHICHT& s = r->m_Wdw.Schicht(0);
        EXPECT_EQ(s.m_strName.GetValue(), "Schamotte-Rohr");
        EXPECT_EQ(s.m_bNeuBerechnen, known ? 1 : 0) << "the first layer-set flag when the type exists";
        EXPECT_EQ(s.m_nBauartNr, known ? 62 : 0);
        // Items 12 and 14 of the fixture, 100 plus their number, have moved into the first layer.
        EXPECT_EQ(s.m_dDicke.GetValue(), 112.0) << "Wandstaerke";
        EXPECT_EQ(s.m_dWdw.GetValue(), 114.0) << "Wdw";
        EXPECT_EQ(s.m_bLambda, 0);
        EXPECT_EQ(s.m_bAktiv, 1);
        // An unknown type is 0 in the layer, but the section reports it as -1.
        EXPECT_EQ(r->GetBauartNr(), known ? 62 : -1);
        // The single layer replaces the whole old wall, so the other four must be empty.
        for (int i = 1; i < 5; ++i) {
            EXPECT_EQ(r->m_Wdw.Schicht(i).m_strName.GetValue(), "") << i;
            EXPECT_EQ(r->m_Wdw.Schicht(i).m_dDicke.GetValue(), 0.0) << i;
        }
        // The section is released and the tables are closed before the next round writes the table
        // anew.
        r.reset();
        CloseTables();
    }
}

TEST_F(RohrArchivTest, Version52WithAnAirRoutingTakesTheFirstLayerThickness) {
    auto r = NewRohr();
    // Set before loading, because the conversion chooses its way by the routing the section
    // already has.
    r->m_nLuftFuehrung = 3;
    ASSERT_TRUE(Load(*r, Fixture("rohr-v52.bin"), 52));
    const SCHICHT& s = r->m_Wdw.Schicht(0);
    // Now item 25 gives the thickness instead of item 12, and the resistance stays 0 instead of
    // taking the 114 of item 14.
    EXPECT_EQ(s.m_dDicke.GetValue(), 125.0) << "Dicke1";
    EXPECT_EQ(s.m_dWdw.GetValue(), 0.0);
    EXPECT_EQ(r->m_Wdw.Schicht(1).m_strName.GetValue(), "Alt 2") << "the other layers stay";
}

TEST_F(RohrArchivTest, Version53ReadsTheWarmZoneAndKeepsTheWall) {
    // The document decides which zone takes the remainder, so the key has to be set before
    // loading.
    document.values[DocKey::kVentilatedRoomZone] = 1;
    auto r = NewRohr();
    ASSERT_TRUE(Load(*r, Fixture("rohr-v53.bin"), 53));
    // Items 44 and 45, the warm zone, are no longer skipped: from this version they come from the
    // file.
    ErwarteItems(*r, 0, {46, 47, 48, 49, 50, 51, 52, 53, 54});
    ErwartePlain(*r, 53);
    // The ventilated room takes the rest of length and share.
    EXPECT_EQ(r->m_dLaengeRaum.GetValue(), 4.0);
    // With the warm zone read as 1 m and 10 percent, the room gets 10 - 2 - 3 - 1 = 4 m and 100 -
    // 20 - 30 - 10 = 40 percent.
    EXPECT_EQ(r->m_dAnteilRaum.GetValue(), 40.0);
    // The wall mode is 0 as in version 52, but here the layers are kept; the conversion stops at
    // 52.
    EXPECT_EQ(r->m_Wdw.Schicht(0).m_strName.GetValue(), "Alt 1");
    EXPECT_EQ(r->m_Wdw.Schicht(2).m_dWdw.GetValue(), 0.1);
}

TEST_F(RohrArchivTest, SpdFilesSkipTheValveInBothDirections) {
    auto r = NewRohr();
    ASSERT_TRUE(Load(*r, Fixture("rohr-v118.bin"), 118));
    const auto normal = Store(*r, "anlage.qv1");
    const auto spd = Store(*r, "ANLAGE.SPD");
    // The valve stored alone gives the exact bytes by which the two files may differ.
    auto ventilArchiv = archive::CArchive::ForStoring();
    r->AbluftVentil().Serialize(ventilArchiv);
    const auto ventil = ventilArchiv.TakeBytes();
    // An assertion, because the comparisons below stay within the normal file only if the sizes
    // add up.
    ASSERT_EQ(normal.size(), spd.size() + ventil.size());
    // The normal file is the ".SPD" one with the valve put in at one place.
    const auto differ =
        static_cast<std::size_t>(std::mismatch(spd.begin(), spd.end(), normal.begin()).first - spd.begin());
    bool valveInserted = false;
    // The valve may begin with the same bytes that follow it in the ".SPD" file, so the first
    // difference can lie behind the place of insertion. With "ABC" and a valve "BX" the normal
    // file is "ABXBC": the difference is at 2, the insertion at 1. So each place up to the
    // difference is tried.
    for (std::size_t at = 0; at <= differ && !valveInserted; ++at) {
        const auto n = normal.begin() + static_cast<long>(at);
        // Everything before this place is already known to be equal; the valve must stand here and
        // the rest of the ".SPD" file directly after it.
        valveInserted =
            std::equal(ventil.begin(), ventil.end(), n) &&
            std::equal(spd.begin() + static_cast<long>(at), spd.end(), n + static_cast<long>(ventil.size()));
    }
    EXPECT_TRUE(valveInserted);

    auto ausSpd = NewRohr();
    ASSERT_TRUE(Load(*ausSpd, spd, 118, "ANLAGE.SPD"));
    EXPECT_EQ(ausSpd->m_strHerstellerKennzeichnung.GetValue(), "CE-0432");
    // Only the exact upper-case extension counts.
    EXPECT_EQ(Store(*r, "anlage.spd"), normal);
    EXPECT_EQ(Store(*r, "ANLAGE.SPDX"), normal);
}

TEST_F(RohrArchivTest, AShortFileRaisesAnArchiveError) {
    auto bytes = Fixture("rohr-v118.bin");
    // Cut near the start, in the middle and one byte before the end; the last cut shows that even
    // a single missing byte is noticed.
    for (const std::size_t keep : {std::size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        // A new section for each cut, so that nothing from an aborted load reaches the next one.
        auto r = NewRohr();
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(keep));
        EXPECT_THROW(Load(*r, part, 118), archive::ArchiveError) << keep;
    }
}

TEST_F(RohrArchivTest, AStepIndexOutsideTheSixteenBitRangeIsAnArchiveError) {
    auto r = NewRohr();
    constexpr std::int32_t kMark = 0x0BADF00D;  // the last layer index, just before the step index
    // The mark makes the place in the bytes findable without counting through the layout; the step
    // index starts four bytes after it.
    r->m_nSchichtIndex[2] = kMark;
    const std::vector<std::uint8_t> bytes = Store(*r);
    std::uint8_t mark[4];
    std::memcpy(mark, &kMark, 4);
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(mark), std::end(mark));
    ASSERT_NE(at, bytes.end());
    const auto offset = static_cast<std::size_t>(at - bytes.begin()) + 4;
    // -1 means no step and is valid, so -2 is the first bad value below, and 32768 the first
    // above. Cut to 16 bits, 65535 would pass as -1 and INT32_MIN as 0, so the check has to see
    // the full 32 bits.
    for (const std::int32_t last : {-2, 32768, 65535, INT32_MIN}) {
        std::vector<std::uint8_t> damaged(bytes);
        // The low byte is written first, the byte order of the archive.
        for (std::size_t i = 0; i < 4; ++i) damaged[offset + i] = static_cast<std::uint8_t>(last >> (8 * i));
        auto loaded = NewRohr();
        EXPECT_THROW(Load(*loaded, damaged, kCurrentFileVersion), archive::ArchiveError) << last;
    }
}

TEST(BauartArchiv, KennungenFollowTheFileVersion) {
    CBauart b;
    b.m_strName = "Typ";
    b.m_nKennung4 = 4;
    b.m_nKennung5 = 5;
    b.m_Schichten[2] = {7, 0.5, 9};
    SetFileVersion(kCurrentFileVersion);
    auto ar = archive::CArchive::ForStoring();
    b.Serialize(ar);
    const auto full = ar.TakeBytes();
    // Length byte and three letters, four doubles, three integers, the limit value, the two
    // identifiers, and five layers of 4 + 8 + 4 bytes: 144 in all.
    EXPECT_EQ(full.size(), 1u + 3 + 4 * 8 + 3 * 4 + 8 + 2 * 4 + 5 * 16);
    // The expected sizes are 136, 140 and 144 bytes, as each identifier takes four.
    for (const auto& [version, k4, k5, size] :
         {std::tuple{13, 0, 0, full.size() - 8}, {14, 4, 0, full.size() - 4}, {35, 4, 5, full.size()}}) {
        // An older record lacks the fields: drop them from the current form.
        std::vector<std::uint8_t> bytes(full);
        // The first identifier starts at byte 56, after the name, the four doubles, the three
        // integers and the limit value.
        const std::size_t k4At = 1 + 3 + 32 + 12 + 8;
        // Counts from the current beginning on each call, since an erase makes earlier iterators
        // invalid.
        const auto at = [&bytes](std::size_t offset) { return bytes.begin() + static_cast<long>(offset); };
        // The later field goes first; the other way round the second erase would remove bytes of
        // the layers.
        if (version < 35) bytes.erase(at(k4At + 4), at(k4At + 8));
        if (version < 14) bytes.erase(at(k4At), at(k4At + 4));
        ASSERT_EQ(bytes.size(), size);
        SetFileVersion(version);
        auto in = archive::CArchive::ForLoading(bytes);
        CBauart loaded;
        loaded.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(loaded.m_nKennung4, k4) << version;
        EXPECT_EQ(loaded.m_nKennung5, k5) << version;
        // The layers follow the identifiers, so a wrong version check would shift them by four or
        // eight bytes.
        EXPECT_EQ(loaded.m_Schichten[2], b.m_Schichten[2]) << version;
    }
    // The file version is global, so it is put back for the tests that run after this one.
    SetFileVersion(kCurrentFileVersion);
}

}  // namespace
}  // namespace kestrel::test
