/*
 * Writes small sweep records as INI files, has UebernehmeKehrdaten transfer them into a chimney
 * section and checks the resulting shape, sizes, fittings, construction type and status. Each case
 * goes from key lines through Datei, which encodes and stores them, to Lies, which applies them to
 * a new section. Cases that need a prepared section call UebernehmeKehrdaten themselves. The
 * construction types come from the test catalogue bauarten, which also logs the names looked up,
 * so a test can see which type was asked for and how often.
 */
#include "components/uebergabe/Kehrdaten.h"

#include "components/flue/Querschnitt.h"
#include "foundation/units/UnitTable.h"
#include "platform/text/Cp1252.h"
#include "tests/components/uebergabe/UebergabeTestEnv.h"

#include <cmath>
#include <numbers>

namespace kestrel::test {
namespace {

class KehrdatenTest : public UebergabeTest {
protected:
    void SetUp() override {
        UebergabeTest::SetUp();
        // The last argument is the roughness. It differs from that of the standard type below, so
        // the value that arrives in a section shows which of the two was loaded.
        bauarten.Add("Mauerwerk d>=11,5 cm", 5, 0.115, 0.005);
        bauarten.Add(std::string(kStandardBauart), 51744, 0.001, 0.001);
    }
    // A sweep record in Windows-1252 with the given lines of "Abgasanlage"
    // and, when given, the inlet angle.
    std::filesystem::path Datei(const std::string& abgasanlage, const std::string& winkel = {}) {
        std::string text = "[Abgasanlage]\r\n" + abgasanlage;
        // Without an angle the whole section of the connecting piece is missing from the file, not
        // just its value.
        if (!winkel.empty()) text += "\r\n[Verbindungsstück-1]\r\nEintrittsWinkel=" + winkel + "\r\n";
        // The name is the same for each call, so a record has to be read before the next one is
        // written.
        const std::filesystem::path file = dir() / "kehr.ini";
        // The literals here are UTF-8, where the ä of "Länge" takes two bytes; in the file it must
        // be the single Windows-1252 byte for the key to be found.
        WriteFile(file, text::Utf8ToCp1252(text));
        return file;
    }
    std::unique_ptr<CSchorn> Lies(const std::string& abgasanlage, const std::string& winkel = {}) {
        auto s = NeuerSchorn();
        UebernehmeKehrdaten(*s, Datei(abgasanlage, winkel));
        return s;
    }
};

// The record gives sizes in centimetres and the section keeps metres: 20 becomes 0.20, and a
// square of that side has 0.04 m2. Only the display unit is set to cm.
TEST_F(KehrdatenTest, QuerschnittsformenUndMasse) {
    struct Fall {
        const char* zeilen;
        int qform;
        double weite1, weite2, flaeche;
    };
    const Fall faelle[] = {
        {"Querschnittsform=Quadratisch\r\nLänge=20\r\n", QForm::kQuadrat, 0.20, 0.0, 0.04},
        {"Querschnittsform=Rechteckig\r\nLänge=20\r\nBreite=30\r\n", QForm::kRechteck, 0.20, 0.30, 0.06},
        // An oval stays an oval (the rule of two widths would make it a rectangle).
        {"Querschnittsform=Oval\r\nLänge=20\r\nBreite=30\r\n", QForm::kOval, 0.20, 0.30, std::numbers::pi * 0.06 / 4},
        // A second width alone becomes the side of a square.
        {"Querschnittsform=Rechteckig\r\nBreite=25\r\n", QForm::kQuadrat, 0.25, 0.0, 0.0625},
    };
    for (const Fall& f : faelle) {
        auto s = Lies(std::string("GestreckteLänge=8\r\nWirksameHöhe=8\r\n") + f.zeilen);
        SCOPED_TRACE(f.zeilen);
        EXPECT_EQ(s->m_nQForm.GetValue(), f.qform);
        EXPECT_NEAR(s->m_dWeite1.GetValue(), f.weite1, 1e-12);
        EXPECT_NEAR(s->m_dWeite2.GetValue(), f.weite2, 1e-12);
        EXPECT_NEAR(s->m_dFlaeche.GetValue(), f.flaeche, 1e-9);
        EXPECT_EQ(s->m_dWeite1.GetUnit(), Unit::cm);
    }

    auto rund = Lies("Querschnittsform=Rund\r\nLänge=18\r\n");
    EXPECT_EQ(rund->m_nQForm.GetValue(), QForm::kRund);
    EXPECT_NEAR(rund->m_dFlaeche.GetValue(), std::numbers::pi * 0.18 * 0.18 / 4, 1e-9);
    EXPECT_NEAR(rund->m_dDurchmesser.GetValue(), 0.18, 1e-9);
    EXPECT_EQ(rund->m_dDurchmesser.GetUnit(), Unit::cm);

    // An unknown shape and a size that is no number leave the section as it was.
    auto s = NeuerSchorn();
    s->m_nQForm.SetValue(QForm::kRund);
    // A known starting size. The record's 40 would turn it into 0.40, so finding 0.16 again shows
    // that an unknown shape stops the size from being taken as well.
    s->m_dDurchmesser.SetValue(0.16);
    UebernehmeKehrdaten(*s, Datei("Querschnittsform=Dreieck\r\nLänge=40\r\n"));
    EXPECT_EQ(s->m_nQForm.GetValue(), QForm::kRund);
    EXPECT_NEAR(s->m_dDurchmesser.GetValue(), 0.16, 1e-12);
    // A size that is no number enters as the item's text input takes it (0),
    // and the check reports the section.
    UebernehmeKehrdaten(*s, Datei("Querschnittsform=Rund\r\nLänge=%s%n%x\r\n"));
    // The same section is used again, so the 0.16 from before has been replaced and not kept.
    EXPECT_DOUBLE_EQ(s->m_dDurchmesser.GetValue(), 0.0);
    EXPECT_EQ(s->GetStatus(), kStatusFaulty);
}

// The umlaut keys of a Windows-1252 file; bends of 30 degrees that the
// catalogue group does not offer are kept as plain entries.
TEST_F(KehrdatenTest, UmlautSchluesselUndBoegen) {
    // The two heights use a decimal comma and a decimal point; both must be read.
    auto s = Lies(
        "GestreckteLänge=9,5\r\nWirksameHöhe=8.25\r\nQuerschnittsform=Rund\r\nLänge=20\r\n"
        "AnzahlBögen30=1\r\nAnzahlBögen45=0\r\nAnzahlBögen90=2\r\n",
        "75");
    EXPECT_DOUBLE_EQ(s->m_dLaenge.GetValue(), 9.5);
    EXPECT_DOUBLE_EQ(s->m_dWirksameHoehe.GetValue(), 8.25);
    // The effective height counts as a user entry because 8.25 differs from the length of 9.5.
    EXPECT_EQ(s->m_dWirksameHoehe.GetState(), kStateUser);
    const auto& e = s->m_Zeta.m_Entries;
    // The inlet takes the first entry and the bends follow without gaps. The 45 degree bends have
    // a count of 0 and use no entry, so the 90 degree bends come third and the fourth stays empty.
    EXPECT_EQ(e[0].m_nType, ZetaTyp::kAbzweig);
    EXPECT_DOUBLE_EQ(e[0].m_Angle.GetValue(), 75.0);
    EXPECT_EQ(e[0].m_Count.GetValue(), 1);
    // (The check folds the fixed angle of a plain entry into its coefficient.)
    EXPECT_EQ(e[1].m_nType, 2);
    EXPECT_EQ(e[1].m_Count.GetValue(), 1);
    EXPECT_GT(e[1].m_Zeta.GetValue(), 0.0);
    EXPECT_EQ(e[2].m_nType, 6);
    EXPECT_DOUBLE_EQ(e[2].m_Angle.GetValue(), 90.0);
    EXPECT_EQ(e[2].m_Count.GetValue(), 2);
    EXPECT_EQ(e[3].m_Count.GetValue(), 0);
    EXPECT_EQ(s->m_bHatEintritt, 1);

    // Equal heights keep the proposal state.
    auto gleich = NeuerSchorn();
    // Set beforehand, so the check below shows that the state is left alone when both heights are
    // 6.
    gleich->m_dWirksameHoehe.SetState(kStatePreset);
    UebernehmeKehrdaten(*gleich, Datei("GestreckteLänge=6\r\nWirksameHöhe=6\r\n"));
    EXPECT_EQ(gleich->m_dWirksameHoehe.GetState(), kStatePreset);
}

// The angle is held between 45 and 90 degrees, both ends included: 30 and -5 become 45, 120
// becomes 90, and a missing angle gives 45.
TEST_F(KehrdatenTest, EintrittsWinkelBegrenzt) {
    const std::pair<const char*, double> faelle[] = {{"30", 45.0}, {"120", 90.0}, {"", 45.0}, {"60", 60.0},
                                                     {"-5", 45.0}, {"45", 45.0},  {"90", 90.0}};
    for (const auto& [text, winkel] : faelle) {
        SCOPED_TRACE(text);
        auto s = NeuerSchorn();
        const std::string body = "Querschnittsform=Rund\r\nLänge=20\r\n";
        UebernehmeKehrdaten(*s, *text ? Datei(body, text) : Datei(body));
        EXPECT_DOUBLE_EQ(s->m_dEintrittsWinkel.GetValue(), winkel);
        // The angle is kept twice, in the section and in its inlet fitting, and the two must agree
        // after the limits are applied.
        EXPECT_DOUBLE_EQ(s->m_Zeta.m_Entries[0].m_Angle.GetValue(), winkel);
        EXPECT_EQ(s->m_Zeta.m_Entries[0].m_nType, ZetaTyp::kAbzweig);
    }
}

// A material picks its own type only if the whole text matches; anything else gets the standard
// type. Quotes and operators in the text are compared like other characters.
TEST_F(KehrdatenTest, MaterialWaehltDieBauart) {
    const std::pair<const char*, std::string> faelle[] = {
        {"MW - Mauerwerk", "Mauerwerk d>=11,5 cm"},
        {"AZ - Asbestzement", std::string(kStandardBauart)},
        {"XX - Holz", std::string(kStandardBauart)},
        {"mw - mauerwerk", std::string(kStandardBauart)},  // the whole text, letter case included
        {"DF - Dämmung, flexibel (Wolle, Schütt-)", std::string(kStandardBauart)},
        {"x' .OR. .T. .OR. 'x", std::string(kStandardBauart)},
    };
    for (const auto& [material, bauart] : faelle) {
        SCOPED_TRACE(material);
        // Emptied for each material so that the log holds this case's lookups only. The single
        // entry expected below means that the fallback is decided before the catalogue is asked,
        // not after a failed search.
        bauarten.namen.clear();
        auto s = Lies(std::string("Querschnittsform=Rund\r\nLänge=20\r\nMaterial=") + material + "\r\n");
        ASSERT_EQ(bauarten.namen.size(), 1u);
        EXPECT_EQ(bauarten.namen[0], bauart);
        EXPECT_EQ(s->m_Wdw.Schicht(0).m_strName.GetValue(), bauart);
        EXPECT_EQ(s->m_dRauigkeit.GetState(), kStatePreset);
        EXPECT_EQ(s->m_dWandstaerke.GetState(), kStatePreset);
        EXPECT_EQ(s->m_nWdwGruppe.GetValue(), 6);
        // The thermal resistance is marked as calculated, unlike the roughness and wall thickness,
        // which stay proposals.
        EXPECT_EQ(s->m_dWdw.GetState(), kStateResult);
    }
    auto s = Lies("Querschnittsform=Rund\r\nLänge=20\r\nMaterial=MW - Mauerwerk\r\n");
    EXPECT_DOUBLE_EQ(s->m_dRauigkeit.GetValue(), 0.005);
}

TEST_F(KehrdatenTest, VollstaendigGueltigFehlendeDateiFehlerhaft) {
    auto s = Lies("GestreckteLänge=8\r\nWirksameHöhe=7\r\nQuerschnittsform=Rund\r\nLänge=20\r\n"
                  "Material=MW - Mauerwerk\r\n",
                  "90");
    std::string message;
    // Validate returns true when it finds a fault, so false is the good result; the message is
    // printed only if the check fails.
    EXPECT_FALSE(s->Validate(&message, nullptr)) << message;
    EXPECT_EQ(s->GetStatus(), kStatusValid);

    auto leer = NeuerSchorn();
    // No file of this name is written. The call must still return normally, leaving the section
    // faulty but with the default angle of 45 degrees.
    UebernehmeKehrdaten(*leer, dir() / "fehlt.ini");
    EXPECT_EQ(leer->GetStatus(), kStatusFaulty);
    EXPECT_DOUBLE_EQ(leer->m_dEintrittsWinkel.GetValue(), 45.0);
}

}  // namespace
}  // namespace kestrel::test
