// The installation room: Pl with and without a duct, the import from the
// text interface file, the proposed duct, the output lines, copy and storage;
// the room entries of multiple occupancy and the sizing of their list.

#include "calc/zeta/ZetaKatalog.h"
#include "components/flue/Querschnitt.h"
#include "components/heat/aufraum/AufRaum.h"
#include "foundation/app/RecordingPageFactory.h"
#include "platform/text/Cp1252.h"
#include "tests/components/heat/HeatTestEnv.h"

#include <gmock/gmock.h>

#include <cmath>
#include <optional>

namespace kestrel::test {
namespace {

// Rounded to nine decimals. The error stays far below the tolerances used here: in the area check
// at 1e-9 it shifts the expected value by about 1e-12.
constexpr double kPi = 3.141592654;

// Compact texts keep their width with trailing blanks.
std::string trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The keys the room reads beyond those of the heat-generator tests.
class RaumDokument : public FakeHeatDocument {
public:
    // Pointer-like keys answer with the address of the value inside the optional, so a caller
    // reads the member itself, and the address holds only while this document lives and the
    // optional stays set. An empty optional answers 0. Keys not listed go to the base, so the
    // heat-generator answers still work.
    std::intptr_t DocValue(int key, std::intptr_t a, std::intptr_t b) override {
        switch (key) {
            case 10: return exponent ? reinterpret_cast<std::intptr_t>(&*exponent) : 0;
            case 15: return zuluft ? 1 : 0;
            case 17: return plVoll ? reinterpret_cast<std::intptr_t>(&*plVoll) : 0;
            case 42: return massenstrom ? reinterpret_cast<std::intptr_t>(&*massenstrom) : 0;
            case 61: return plTeil ? reinterpret_cast<std::intptr_t>(&*plTeil) : 0;
            default: return FakeHeatDocument::DocValue(key, a, b);
        }
    }
    // Empty by default, so a test that sets none of them sees 0 for keys 10, 17, 42 and 61.
    std::optional<double> exponent, plVoll, plTeil, massenstrom;
    bool zuluft = false;
};

// Gives every test the same surroundings: the document above in place of the usual one, forgotten
// limits and a small fixed zeta catalogue. The catalogue and the limits are static state shared
// across tests, which is why both are reset before and after each one.
class AufRaumTest : public HeatTest {
protected:
    // The base goes first because it provides the structure that is handed to the document here.
    void SetUp() override {
        HeatTest::SetUp();
        CAufRaum::ForgetLimits();
        raumDoc.structure = structure.get();
        CZetaKatalog::SetLoader(nullptr);
        // The third field is the type that Typen() returns. The import tests expect types 2, 28
        // and 26 from the first three lines, the proposed duct types 1 and 24 from the last two,
        // so a changed number here breaks those expectations.
        CZetaKatalog::Instance().SetLines({
            "Knick (Ld/Dh <30);193;2;1;0;90",
            "Eintritt Verbrennungsluft;192;28;0;0.50;0",
            "Austritt Verbrennungsluft;192;26;0;1.00;0",
            "Knick (Ld/Dh >=30);1;1;1;0;90",
            "Überströmöffnung (Ein- und Austritt);1;24;0;1.50;0",
        });
    }
    // The shared state is dropped before the base cleans up, so neither the catalogue lines nor
    // limits taken from this test's profile reach the next test.
    void TearDown() override {
        CZetaKatalog::Instance().Forget();
        CAufRaum::ForgetLimits();
        HeatTest::TearDown();
    }

    // A text interface file with the section of the room (UTF-8 unless cp1252 is set).
    std::string Schnittstelle(const std::string& body, bool cp1252 = false) {
        // The name is fixed, so a second call within a test overwrites the first file. Each
        // returned path has to be read before the next call.
        const std::filesystem::path file = dir() / "schnittstelle.ini";
        const std::string text = "[Verbrennunsgluftzufuhr-1]\r\n" + body;
        // Bodies with umlauts are passed with cp1252 set; the plain ASCII bodies have the same
        // bytes in both encodings.
        WriteFile(file, cp1252 ? text::Utf8ToCp1252(text) : text);
        return file.string();
    }

    // Lists the types in entry order and skips empty slots, so a test can compare the sequence
    // without knowing how many slots the list keeps.
    static std::vector<int> Typen(const CZeta& zeta) {
        std::vector<int> types;
        for (const ZetaEntry& e : zeta.m_Entries)
            if (e.m_nType != ZetaTyp::kLeer) types.push_back(e.m_nType);
        return types;
    }

    // Must be declared before the guard, which refers to it: members are destroyed in reverse
    // order, so the guard goes while the document still exists.
    RaumDokument raumDoc;
    ScopedDocumentQuery raumGuard{raumDoc};
};

TEST_F(AufRaumTest, ImportTakesTheKindAndItsPressure) {
    struct Case {
        std::string element;
        int kind;
        double pl;
    };
    // An empty element stands for a missing key, since the body is then left empty. An unknown
    // word such as "Fenster" ends at the same kind and pressure as a missing one.
    for (const Case& c : {Case{"Öffnung ins Freie", ZuluftArt::kHeizraum, 3.0},
                          Case{"", ZuluftArt::kLueftungsverbund, 4.0},
                          Case{"Fenster", ZuluftArt::kLueftungsverbund, 4.0}}) {
        CAufRaum room;
        // Starts from a kind that none of the cases expects, so a match shows that the import
        // wrote it and did not just leave the old one.
        room.m_Art.SetValue(ZuluftArt::kManuell);
        room.ReadSchnittstelle(Schnittstelle(c.element.empty() ? "" : "Element=" + c.element + "\r\n", true));
        EXPECT_EQ(room.m_Art.GetValue(), c.kind) << c.element;
        EXPECT_EQ(room.m_Pl.GetValue(), c.pl) << c.element;
        EXPECT_EQ(room.GetStatus(), kStatusValid) << c.element;
    }
    // A file that is not there reads as empty.
    CAufRaum missing;
    missing.ReadSchnittstelle((dir() / "fehlt.ini").string());
    EXPECT_EQ(missing.m_Art.GetValue(), ZuluftArt::kLueftungsverbund);
    EXPECT_EQ(missing.m_Pl.GetValue(), 4.0);
}

TEST_F(AufRaumTest, ImportOfADuctSizesItsCrossSection) {
    CAufRaum room;
    // The area is given in square centimetres and the duct works in metres: 200 becomes 0.02, and
    // a round duct gets the diameter sqrt(4 * 0.02 / pi) = 0.1596.
    room.ReadSchnittstelle(Schnittstelle("Element=Verbrennungsluftzuleitung\r\nLänge=2.5\r\nQuerschnitt=200\r\n"
                                         "Querschnittsform=Rund\r\nAnzahlRichtungsänderungen=2\r\n",
                                         true));
    const CVerbLuft& duct = room.m_VerbLuft;
    EXPECT_EQ(room.m_Art.GetValue(), ZuluftArt::kVerbrennungsluftleitung);
    EXPECT_EQ(duct.m_QForm.GetValue(), QForm::kRund);
    EXPECT_NEAR(duct.m_Durchmesser.GetValue(), 0.1596, 5e-5);
    // The validation keeps values as "%f" shows them.
    EXPECT_NEAR(duct.m_Durchmesser.GetValue(), std::sqrt(4.0 * 0.02 / kPi), 1e-6);
    EXPECT_DOUBLE_EQ(duct.m_Laenge.GetValue(), 2.5);
    // Valid, so its geometry follows the dimensions.
    EXPECT_EQ(duct.GetStatus(), kStatusValid);
    // The diameter is kept to six decimals, which moves the area by roughly 1e-7 at most, so 1e-6
    // is wide enough.
    EXPECT_NEAR(duct.m_Flaeche.GetValue(), 0.02, 1e-6);
    EXPECT_EQ(room.GetStatus(), kStatusValid);
    // The bends, then the entry and the exit of the air.
    EXPECT_THAT(Typen(duct.m_Zeta), ::testing::ElementsAre(2, 28, 26));
    // Two changes of direction make one entry with count 2, not two entries; the angle of 90
    // applies to each bend.
    EXPECT_EQ(duct.m_Zeta.m_Entries[0].m_Count.GetValue(), 2);
    EXPECT_EQ(duct.m_Zeta.m_Entries[0].m_Angle.GetValue(), 90.0);
}

TEST_F(AufRaumTest, ImportShapesAndMissingValues) {
    CAufRaum rect;
    rect.ReadSchnittstelle(Schnittstelle("Element=Verbrennungsluftzuleitung\n"
                                         "Querschnitt=200\nQuerschnittsform=Rechteckig\n"));
    // The rectangle gets sides in the ratio 1 to 1.5, so area = 1.5 * a * a. With 0.02 that gives
    // a = 0.1155 and 1.5 * a = 0.1732, whose product is 0.02 again.
    const double a = std::sqrt(0.02 / 1.5);
    EXPECT_NEAR(a, 0.1155, 5e-5);
    EXPECT_EQ(rect.m_VerbLuft.m_QForm.GetValue(), QForm::kRechteck);
    EXPECT_NEAR(rect.m_VerbLuft.m_Weite1.GetValue(), a, 1e-6);
    EXPECT_NEAR(rect.m_VerbLuft.m_Weite2.GetValue(), 1.5 * a, 1e-6);
    // No bends given: only the entry and the exit.
    EXPECT_THAT(Typen(rect.m_VerbLuft.m_Zeta), ::testing::ElementsAre(28, 26));
    // Without a length the duct is faulty, and with it the room.
    EXPECT_EQ(rect.m_VerbLuft.GetStatus(), kStatusFaulty);
    EXPECT_EQ(rect.GetStatus(), kStatusFaulty);

    CAufRaum oval;
    oval.ReadSchnittstelle(Schnittstelle("Element=Verbrennungsluftzuleitung\n"
                                         "Querschnitt=200\nQuerschnittsform=Oval\n"));
    // Same ratio of the axes as for the rectangle, but with the area of an ellipse, pi / 4 * a *
    // 1.5 * a. Solved for 0.02 this gives a = 0.1303.
    EXPECT_NEAR(oval.m_VerbLuft.m_Weite1.GetValue(), std::sqrt(4.0 * 0.02 / (1.5 * kPi)), 1e-6);

    // An unknown shape and a missing area leave the dimensions as they were.
    CAufRaum keep;
    // A diameter the import would not compute from 200 (that would be 0.1596), so an overwritten
    // value shows up.
    keep.m_VerbLuft.m_Durchmesser.SetValue(0.2);
    keep.ReadSchnittstelle(Schnittstelle("Element=Verbrennungsluftzuleitung\n"
                                         "Querschnitt=200\nQuerschnittsform=Sechseck\n"));
    EXPECT_EQ(keep.m_VerbLuft.m_QForm.GetValue(), QForm::kRund);
    EXPECT_EQ(keep.m_VerbLuft.m_Durchmesser.GetValue(), 0.2);
    // Here the shape is known but the area is missing. The shape stays round as well: it is taken
    // over only together with dimensions that can be computed.
    keep.ReadSchnittstelle(Schnittstelle("Element=Verbrennungsluftzuleitung\nQuerschnittsform=Quadratisch\n"));
    EXPECT_EQ(keep.m_VerbLuft.m_QForm.GetValue(), QForm::kRund);
    EXPECT_EQ(keep.m_VerbLuft.m_Durchmesser.GetValue(), 0.2);
}

TEST_F(AufRaumTest, CalcPlReturnsTheEnteredValueOrTheDuctLoss) {
    // For these kinds the pressure is an input. The air flow is set to a real value so that a duct
    // calculation run by mistake would have something to work on.
    for (int kind : {ZuluftArt::kHeizraum, ZuluftArt::kLueftungsverbund, ZuluftArt::kManuell}) {
        CAufRaum room;
        room.m_Art.SetValue(kind);
        room.m_Pl.SetValue(7.5);
        AbgasZustand state;
        state.m_dMassenstromLuft = 0.05;
        EXPECT_EQ(room.CalcPl(state, structure.get()), 7.5);
        EXPECT_TRUE(room.m_VerbLuft.Werte().empty()) << "the duct is not touched";
    }

    structure->grunddaten->CalcLuftdruck();
    CAufRaum room;
    room.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    // A value the duct calculation must replace. CalcPl not only returns the loss but also stores
    // it in m_Pl, as checked below.
    room.m_Pl.SetValue(99.0);
    CVerbLuft& duct = room.m_VerbLuft;
    duct.m_Laenge.SetValue(3.0);
    duct.m_Durchmesser.SetValue(0.1);
    // The dimensions are set directly and no validation runs here, so the geometry has to be
    // brought up to date by hand before the loss is calculated.
    duct.UpdateGeometrie();
    AbgasZustand state;
    state.m_dMassenstromLuft = 0.03;
    const double first = room.CalcPl(state, structure.get());
    EXPECT_GT(first, 0.0);
    EXPECT_EQ(room.m_Pl.GetValue(), first);
    state.m_dMassenstromLuft = 0.06;
    const double second = room.CalcPl(state, structure.get());
    // A pure square law would give a factor of 4 for the doubled flow. The bound of 3 leaves room
    // for a friction factor that falls as the flow rises.
    EXPECT_GT(second, 3.0 * first) << "the loss grows with the square of the flow";
    EXPECT_EQ(duct.Werte().size(), 1u) << "every call starts a fresh list of records";
    // CalcPl also hands the structure on to the duct, which was created without it.
    EXPECT_EQ(duct.GetSettings(), structure.get());
}

TEST_F(AufRaumTest, ProposedDuct) {
    // The sizing formula below works with 0.009, that is 0.9 times this flow.
    raumDoc.massenstrom = 0.01;
    CAufRaum room;
    room.m_VerbLuft.m_Zeta.AddCatalogueEntries(2, 90.0, 0, 193, 3, 0, 0.0, {});
    room.ProposeVerbLuft();
    const CVerbLuft& duct = room.m_VerbLuft;
    // Checks the sizing by hand: 0.24 * 0.009^0.7 is an area of about 0.00888, which as a circle
    // has a diameter of 0.1063. The proposal ends at the whole centimetre, 0.11.
    EXPECT_NEAR(std::sqrt(0.24 * std::pow(0.009, 0.7) * 4.0 / kPi), 0.106, 5e-4);
    EXPECT_DOUBLE_EQ(duct.m_Durchmesser.GetValue(), 0.11);
    EXPECT_EQ(duct.m_QForm.GetValue(), QForm::kRund);
    // The area follows the rounded diameter of 0.11, not the 0.00888 that led to it.
    EXPECT_NEAR(duct.m_Flaeche.GetValue(), kPi / 4.0 * 0.11 * 0.11, 1e-9);
    EXPECT_EQ(room.m_Art.GetValue(), ZuluftArt::kVerbrennungsluftleitung);
    EXPECT_EQ(duct.m_Laenge.GetValue(), 1.0);
    EXPECT_EQ(duct.m_Rauigkeit.GetValue(), 0.001);
    EXPECT_EQ(duct.m_Temperatur.GetValue(), 15.0);
    EXPECT_THAT(Typen(duct.m_Zeta), ::testing::ElementsAre(1, 24)) << "the old entries are cleared";

    // The presets come from the profile.
    WriteMainProfile("[AufRaum]\r\nLdef=2.5\r\nrdef=0.002\r\nTldef=10\r\n");
    // The same room is proposed again without ForgetLimits in between: the presets are read from
    // the profile at each proposal, unlike the limits.
    room.ProposeVerbLuft();
    EXPECT_EQ(duct.m_Laenge.GetValue(), 2.5);
    EXPECT_EQ(duct.m_Rauigkeit.GetValue(), 0.002);
    EXPECT_EQ(duct.m_Temperatur.GetValue(), 10.0);
}

TEST_F(AufRaumTest, ValidationAndLimits) {
    WriteMainProfile("[AufRaum]\r\nPlmax=20\r\n");
    // SetUp has already forgotten the limits, but the profile is written after that, so they are
    // dropped again to make sure Plmax=20 is the one in force.
    CAufRaum::ForgetLimits();
    CAufRaum room;
    room.m_Pl.SetValue(25.0);
    std::string message;
    std::vector<int> failed;
    // Validate returns true when something is wrong. It adds the text for the user to the message
    // and the id of the field to the list; either pointer may be null, as the next call shows.
    EXPECT_TRUE(room.Validate(&message, &failed));
    EXPECT_EQ(room.GetStatus(), kStatusFaulty);
    EXPECT_THAT(message, ::testing::HasSubstr("notwendiger Förderdruck Zuluft: Wert von 0.0 bis 20.0"));
    EXPECT_THAT(failed, ::testing::ElementsAre(CAufRaum::kIdPl));

    room.m_Pl.SetValue(5.0);
    EXPECT_FALSE(room.Validate(nullptr, nullptr));
    EXPECT_EQ(room.GetStatus(), kStatusValid);
    // With a duct its checks count too (a new duct has no length).
    room.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    // Pl is still 5.0 and within its limits, so the failure can come only from the duct.
    EXPECT_TRUE(room.Validate(&message, nullptr));
    EXPECT_FALSE(message.empty());
}

TEST_F(AufRaumTest, OutputLines) {
    CAufRaum room;
    room.m_Art.SetValue(ZuluftArt::kHeizraum);
    room.m_Pl.SetValue(3.0);
    AusgabeZeilen lines;
    int counter = 4;
    room.AddAusgabe(lines, counter);
    // The counter is raised before it is used: 4 becomes 5, and the heading carries "05.0.0".
    EXPECT_EQ(counter, 5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kBezeichnung], "Aufstellraum");
    EXPECT_EQ(lines[0]->m_Spalte[CAusgabeZeile::kNummer], "05.0.0");
    EXPECT_EQ(lines[1]->m_nArt, CAusgabeZeile::kInfoZeile);
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kBezeichnung], "AUFSTELLRAUM");
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kWert1], "Heizraum");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kBezeichnung], "notwendiger Förderdruck Zuluft");
    EXPECT_EQ(trim(lines[2]->m_Spalte[CAusgabeZeile::kWert1]), "3");
    EXPECT_EQ(lines[2]->m_Spalte[CAusgabeZeile::kEinheit], "Pa");

    // An air-flue system shows the results' pressures; multiple occupancy the exponent.
    raumDoc.zuluft = true;
    // These two replace the room's own Pl of 3.0 in the pressure line, full load in the first
    // value column and part load in the next.
    raumDoc.plVoll = 4.25;
    raumDoc.plTeil = 1.5;
    raumDoc.exponent = 2.0;
    raumDoc.multiple = true;
    lines.clear();
    room.AddAusgabe(lines, counter);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]->m_Spalte[CAusgabeZeile::kBezeichnung],
              "Verbrennungsluft über Ringspalt/Verbrennungsluftleitung");
    EXPECT_EQ(trim(lines[2]->m_Spalte[CAusgabeZeile::kWert1]), "4.25");
    EXPECT_EQ(trim(lines[2]->m_Spalte[CAusgabeZeile::kWert1 + 1]), "1.5");
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kBezeichnung], "Exponent");
    EXPECT_EQ(lines[3]->m_Spalte[CAusgabeZeile::kWert1], "2.0");

    // Under positive pressure a room without a duct has nothing to show.
    structure->ueberdruck = true;
    lines.clear();
    room.AddAusgabe(lines, counter);
    EXPECT_TRUE(lines.empty());
    // The second call raised the counter from 5 to 6. The third writes no line and uses up no
    // number, so the numbering of later sections has no gap.
    EXPECT_EQ(counter, 6);
}

TEST_F(AufRaumTest, CopyCompareAndStore) {
    CAufRaum room;
    room.m_Art.SetValue(ZuluftArt::kVerbrennungsluftleitung);
    room.m_Pl.SetValue(6.5);
    room.m_VerbLuft.m_Laenge.SetValue(4.0);
    // Set by hand, without validation, so that the status read back below can come only from the
    // archive.
    room.SetStatus(kStatusValid);
    CAufRaum copy;
    EXPECT_TRUE(copy.IsDifferent(room));
    copy.CopyFrom(room);
    EXPECT_TRUE(copy.IsEqual(room));
    copy.m_VerbLuft.m_Laenge.SetValue(5.0);
    EXPECT_TRUE(copy.IsDifferent(room)) << "the duct counts";

    // The archive's name selects the stored form. With "anlage.spd" the duct is left out and the
    // loaded length stays at the 0.0 of a new duct; kind, pressure and status are stored in both
    // forms.
    for (const std::string name : {"anlage.qv1", "anlage.spd"}) {
        auto out = archive::CArchive::ForStoring(name);
        room.Serialize(out);
        std::vector<std::uint8_t> bytes = out.TakeBytes();
        auto in = archive::CArchive::ForLoading(bytes, name);
        CAufRaum loaded;
        loaded.Serialize(in);
        // Reading has to consume exactly what was written; a field handled on one side only would
        // leave bytes over or run past the end.
        EXPECT_TRUE(in.AtEnd()) << name;
        EXPECT_EQ(loaded.m_Pl.GetValue(), 6.5);
        EXPECT_EQ(loaded.m_Art.GetValue(), ZuluftArt::kVerbrennungsluftleitung);
        EXPECT_EQ(loaded.GetStatus(), kStatusValid);
        EXPECT_EQ(loaded.m_VerbLuft.m_Laenge.GetValue(), name == "anlage.spd" ? 0.0 : 4.0) << name;
    }
    auto truncated = archive::CArchive::ForLoading({1, 2, 3});
    CAufRaum broken;
    // Three bytes are too few for a room, and the load reports this by throwing.
    EXPECT_THROW(broken.Serialize(truncated), archive::ArchiveError);
}

TEST_F(AufRaumTest, PagesAndTheirCopy) {
    RecordingPageFactory factory;
    ScopedPageFactory guard(factory);
    CAufRaum room;
    room.m_Art.SetValue(ZuluftArt::kManuell);
    room.m_Pl.SetValue(2.0);
    PageList pages;
    room.CreatePages(pages);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(factory.Created()[0].templateId, 168);
    EXPECT_EQ(factory.Created()[1].templateId, 507);
    // The pages work on a copy of the room, and the second page on the duct inside that same copy.
    // Edits reach the room only through UpdateTreeStatus.
    auto* copy = dynamic_cast<CAufRaum*>(pages[0]->Request().owner);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &room);
    EXPECT_EQ(factory.Created()[1].owner, &copy->m_VerbLuft);

    copy->m_Pl.SetValue(250.0);  // out of range
    int child = -1;
    // The copy's values are taken over even when they are faulty, so the user's entry is kept and
    // the tree shows the error. The child status is that of the duct's zeta list.
    EXPECT_EQ(room.UpdateTreeStatus(pages, &child), kStatusFaulty);
    EXPECT_EQ(room.m_Pl.GetValue(), 250.0);
    copy->m_Pl.SetValue(3.5);
    EXPECT_EQ(room.UpdateTreeStatus(pages, &child), kStatusValid);
    EXPECT_EQ(child, room.m_VerbLuft.m_Zeta.GetStatus());
    EXPECT_EQ(room.GetTreeEntry().textId, 10356u);

    pages.pop_back();
    // The list must hold both pages that CreatePages made; a shorter one is refused.
    EXPECT_THROW(room.UpdateTreeStatus(pages), std::invalid_argument);
}

// --- Room entries of multiple occupancy -----------------------------------------------------

TEST_F(AufRaumTest, RoomPressureScalesWithTheFlow) {
    CAufRaum_MF entry;
    EXPECT_EQ(entry.m_Art.GetValue(), ZuluftArt::kLueftungsverbund);
    EXPECT_EQ(entry.m_Pl.GetValue(), 4.0);
    EXPECT_EQ(entry.m_Pl.GetState(), kStatePreset);
    EXPECT_EQ(entry.m_dExponent.GetValue(), 1.5);

    entry.m_dExponent.SetValue(2.0);
    entry.m_dRefMassenstrom = 0.04;
    entry.m_dAktMassenstrom = 0.02;
    // Pl is scaled by the ratio of the flows to the power of the exponent: 4.0 * (0.02 / 0.04)^2 =
    // 1.0. The result is returned and also kept in m_dRaumDruck.
    EXPECT_DOUBLE_EQ(entry.CalcDruck(), 1.0);
    EXPECT_DOUBLE_EQ(entry.m_dRaumDruck, 1.0);
    entry.m_dExponent.SetValue(1.5);
    entry.m_dAktMassenstrom = 0.04;
    // At the reference flow the ratio is 1, so the exponent has no effect and Pl comes out
    // unchanged.
    EXPECT_DOUBLE_EQ(entry.CalcDruck(), 4.0);

    // No heat generator with a reference flow in the room: Pl stands.
    entry.m_dRefMassenstrom = 0.0;
    entry.m_dAktMassenstrom = 0.03;
    EXPECT_EQ(entry.CalcDruck(), 4.0);
    // Dividing by the zero reference flow would give infinity here, so the stored pressure is
    // checked besides the returned one.
    EXPECT_TRUE(std::isfinite(entry.m_dRaumDruck));
}

TEST_F(AufRaumTest, PresetOfAnEntryFollowsItsKind) {
    CAufRaum_MF entry;
    entry.m_Art.SetValue(ZuluftArt::kHeizraum);
    // The preset is chosen by the kind set at this moment, 3.0 or 4.0, so m_Art has to be set
    // before SetDefault is called.
    entry.SetDefault(entry.m_Pl);
    EXPECT_EQ(entry.m_Pl.GetValue(), 3.0);
    EXPECT_EQ(entry.m_Pl.GetState(), kStatePreset);
    entry.m_Art.SetValue(ZuluftArt::kLueftungsverbund);
    entry.SetDefault(entry.m_Pl);
    EXPECT_EQ(entry.m_Pl.GetValue(), 4.0);

    // An entered value equal to the preset stays a preset; another counts as entered.
    entry.m_Pl.SetValue(4.0);
    // Called after the new value is in the field; it compares that value with the preset to settle
    // the state. The result is true for Pl and false for a field it does not handle, such as the
    // exponent below.
    EXPECT_TRUE(entry.OnValueChanged(entry.m_Pl));
    EXPECT_EQ(entry.m_Pl.GetState(), kStatePreset);
    entry.m_Pl.SetValue(6.0);
    EXPECT_TRUE(entry.OnValueChanged(entry.m_Pl));
    EXPECT_EQ(entry.m_Pl.GetValue(), 6.0);
    EXPECT_EQ(entry.m_Pl.GetState(), kStateUser);
    EXPECT_FALSE(entry.OnValueChanged(entry.m_dExponent));
}

TEST_F(AufRaumTest, EntriesCopyCompareAndStore) {
    CAufRaum_MF entry;
    entry.m_Art.SetValue(ZuluftArt::kHeizraum);
    entry.m_Pl.SetValue(3.0);
    entry.m_dExponent.SetValue(2.0);
    entry.m_nBelegung = 3;
    entry.m_nPosition = 2;
    entry.m_nRaumNr = 7;
    entry.m_nEinRaum = 1;
    entry.SetStatus(kStatusValid);
    CAufRaum_MF copy;
    copy.CopyFrom(entry);
    EXPECT_TRUE(copy.IsEqual(entry));
    // The room number counts in the comparison although it is not stored, so a freshly loaded
    // entry differs from its source until the number is set again.
    copy.m_nRaumNr = 8;
    EXPECT_TRUE(copy.IsDifferent(entry));

    auto out = archive::CArchive::ForStoring();
    entry.Serialize(out);
    auto in = archive::CArchive::ForLoading(out.TakeBytes());
    CAufRaum_MF loaded;
    loaded.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.m_Art.GetValue(), ZuluftArt::kHeizraum);
    EXPECT_EQ(loaded.m_dExponent.GetValue(), 2.0);
    EXPECT_EQ(loaded.m_nBelegung, 3);
    EXPECT_EQ(loaded.m_nPosition, 2);
    EXPECT_EQ(loaded.m_nEinRaum, 1);
    EXPECT_EQ(loaded.GetStatus(), kStatusValid);
    EXPECT_EQ(loaded.m_nRaumNr, 0) << "the room number is set again when the system is rebuilt";
}

TEST_F(AufRaumTest, ResizingTheEntries) {
    AufRaumMFListe entries;
    ResizeAufRaumMF(entries, 3, false);
    ASSERT_EQ(entries.size(), 3u);
    // Marks each entry with its original place, so the checks below can tell which ones survived a
    // removal.
    for (int i = 0; i < 3; ++i) entries[static_cast<std::size_t>(i)]->m_nPosition = i;

    ResizeAufRaumMF(entries, 1, true);
    EXPECT_EQ(entries.size(), 3u) << "keep never shrinks";
    ResizeAufRaumMF(entries, 5, true);
    ASSERT_EQ(entries.size(), 5u) << "keep still grows";
    // Without an index the surplus goes from the end: the two entries added last are dropped and
    // the marks 0, 1 and 2 remain.
    ResizeAufRaumMF(entries, 3, false);  // the tail
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2]->m_nPosition, 2);
    // With an index the surplus is removed from that place on: one entry at 0 goes, and those
    // marked 1 and 2 move up.
    ResizeAufRaumMF(entries, 2, false, 0);  // from the front
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->m_nPosition, 1);
    EXPECT_EQ(entries[1]->m_nPosition, 2);
    // Index 5 lies beyond the two entries. It is checked before anything is removed, so the list
    // is unchanged after the exception.
    EXPECT_THROW(ResizeAufRaumMF(entries, 1, false, 5), std::invalid_argument);
    EXPECT_EQ(entries.size(), 2u) << "nothing removed on a bad index";
}

TEST_F(AufRaumTest, EntryPageTakesItsCopiesBack) {
    RecordingPageFactory factory;
    ScopedPageFactory guard(factory);
    AufRaumMFListe entries;
    ResizeAufRaumMF(entries, 2, false);
    // Not part of the list; it only creates the page and takes it back, while the list is passed
    // to both calls.
    CAufRaum_MF owner;
    PageList pages;
    owner.CreatePages(pages, entries);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(factory.Created()[0].templateId, 1546);
    EXPECT_EQ(factory.Created()[0].title, "AufRaum");
    // One page serves the whole list and carries a copy of each entry, in the same order.
    auto* copies = pages[0]->Request().Settings<AufRaumMFSeite>()->kopien;
    ASSERT_EQ(copies->size(), 2u);
    (*copies)[1]->m_Pl.SetValue(500.0);
    // All copies are written back and each entry gets its own status. One faulty entry makes the
    // returned status faulty, while entry 0 stays valid.
    EXPECT_EQ(owner.UpdateTreeStatus(pages, entries), kStatusFaulty);
    EXPECT_EQ(entries[1]->m_Pl.GetValue(), 500.0);
    EXPECT_EQ(entries[1]->GetStatus(), kStatusFaulty);
    EXPECT_EQ(entries[0]->GetStatus(), kStatusValid);
}

}  // namespace
}  // namespace kestrel::test
