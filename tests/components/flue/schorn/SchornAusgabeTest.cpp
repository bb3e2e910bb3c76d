// The chimney section's output: the element ABSCHNITT, the dimension element
// "Masse" and the value lines.

#include "components/flue/schorn/Schorn.h"
#include "tests/components/flue/schorn/AbschnittTestEnv.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

class SchornAusgabeTest : public AbschnittTest {
protected:
    // A section of 6 m, D 0.25 m, wall 5 mm, as a user enters it.
    std::unique_ptr<CSchorn> Abschnitt(int nummer) {
        // Lengths are entered in metres. Fields not set here keep their defaults, which the
        // expected texts show as well, such as SYSTEM=-1.
        auto s = NeuerSchorn(nummer);
        s->m_dLaenge.SetValue(6.0);
        s->m_dWirksameHoehe.SetValue(6.0);
        s->m_dDurchmesser.SetValue(0.25);
        s->m_dWandstaerke.SetValue(0.005);
        return s;
    }
    std::unique_ptr<CVerb> Verbindung() {
        auto v = NeuesVerb(0, 1);
        v->m_dLaenge.SetValue(2.0);
        v->m_dWirksameHoehe.SetValue(1.0);
        v->m_dDurchmesser.SetValue(0.15);
        v->m_dWandstaerke.SetValue(0.002);
        v->m_dWdw.SetValue(0.12);
        return v;
    }
};

// Ends without the closing tag, because the connecting piece is written inside the element; the
// tests add the tag after it.
constexpr const char* kAbschnitt1 =
    "<ABSCHNITT POS=1 KASKADE=0 SYSTEM=-1 SYSTEM_S=-1 HGES=0.00 GESTRECKT=6.00 WIRKSAM=6.00 LUES=0.00 "
    "QFORM=\"RUND\" DURCHM=0.250 DURCHM2=0.000 ISOLIERUNG=\"NEIN\" WI=0.000 WA=0.005000 W1=0.000 W2=0.000>";
constexpr const char* kVerbstueck =
    "<VERBSTUECK BELEGUNG=1 POS=1 SYSTEM=-1 GESTRECKT=2.00 WIRKSAM=1.00 QFORM=\"RUND\" DURCHM=0.150 "
    "DURCHM2=0.000 ISOLIERUNG=\"JA\" PWU=\"NEIN\" WA=0.002000 KOND=\"NEIN\"></VERBSTUECK>";

// m_pVor leads from a section to the one before it in the flue. A connecting piece found there is
// written before the closing tag, so it is nested and not a sibling.
TEST_F(SchornAusgabeTest, VerbindungsstueckLiegtImAbschnitt) {
    auto s = Abschnitt(1);
    auto v = Verbindung();
    s->m_pVor = v.get();
    std::string text;
    s->WriteXml(text, 0);
    EXPECT_EQ(text, std::string(kAbschnitt1) + kVerbstueck + "</ABSCHNITT>");
    // v is declared after s and is destroyed first, so without this the section would hold a
    // pointer to a destroyed object.
    s->m_pVor = nullptr;
}

// Writing starts at the top section and follows m_pVor downwards. Each chimney section is closed
// before the next one begins, and the connecting piece ends up in the lowest.
TEST_F(SchornAusgabeTest, AbschnitteUebereinanderSindGeschwister) {
    auto unten = Abschnitt(1);
    auto oben = Abschnitt(2);
    auto v = Verbindung();
    oben->m_pVor = unten.get();
    unten->m_pVor = v.get();
    oben->m_dLaengeUeberSchacht.SetValue(0.5);
    // Appears twice in the output: HGES and GESTRECKT are both 7.25, although the length is 6. In
    // the lower section, where this height is not set, GESTRECKT is the length 6.00.
    oben->m_dAufbauHoehe.SetValue(7.25);
    // Shape 2 is the rectangle: DURCHM and DURCHM2 then carry the widths 0.2 and 0.3, and the
    // diameter 0.25 is not written.
    oben->m_nQForm.SetValue(2);
    oben->m_dWeite1.SetValue(0.2);
    oben->m_dWeite2.SetValue(0.3);
    oben->m_nLuftFuehrung = 1;
    // Shows up as WA=0.004000 in place of the wall of 0.005, and the second thickness as WI=0.030.
    oben->m_dDicke1.SetValue(0.004);
    oben->m_dDicke2.SetValue(0.03);
    oben->m_nQFormAussen.SetValue(0);
    oben->m_dDurchmesserAussen.SetValue(0.4);
    struktur.waermeAnzahl = 2;
    struktur.kaskade = true;
    std::string text;
    oben->WriteXml(text, 0);
    const std::string erwartet =
        "<ABSCHNITT POS=2 KASKADE=1 SYSTEM=-1 SYSTEM_S=-1 HGES=7.25 GESTRECKT=7.25 WIRKSAM=6.00 LUES=0.50 "
        "QFORM=\"RECHTECK\" DURCHM=0.200 DURCHM2=0.300 ISOLIERUNG=\"JA\" WI=0.030 WA=0.004000 W1=0.400 W2=0.000>"
        "</ABSCHNITT>"
        "<ABSCHNITT POS=1 KASKADE=1 SYSTEM=-1 SYSTEM_S=-1 HGES=0.00 GESTRECKT=6.00 WIRKSAM=6.00 LUES=0.00 "
        "QFORM=\"RUND\" DURCHM=0.250 DURCHM2=0.000 ISOLIERUNG=\"NEIN\" WI=0.000 WA=0.005000 W1=0.000 W2=0.000>" +
        std::string(kVerbstueck) + "</ABSCHNITT>";
    EXPECT_EQ(text, erwartet);
    // Without a cascade flag several heat generators give 2.
    struktur.kaskade = false;
    text.clear();
    // Cuts off the connecting piece, so that the text holds the one element; it also drops the
    // pointer to v, which is destroyed before unten.
    unten->m_pVor = nullptr;
    unten->WriteXml(text, 0);
    EXPECT_NE(text.find("KASKADE=2 "), std::string::npos);
    // In multiple occupancy the junction closes the element.
    SetMultipleOccupancy(true);
    text.clear();
    unten->WriteXml(text, 0);
    EXPECT_EQ(text.find("</ABSCHNITT>"), std::string::npos);
    oben->m_pVor = nullptr;
}

// Lengths are written in whole millimetres: 6 m become 6000 and the diameter 0.25 becomes 250. The
// type chooses which elements appear, and the section number changes L2 and the order within type
// 1.
TEST_F(SchornAusgabeTest, MasseNachTypUndStatus) {
    auto s = Abschnitt(1);
    s->m_Zeta.m_Entries[0].m_Angle.SetValue(45.0);
    // Old content shows that GetMasseXml replaces the text. It is emptied even when the status
    // allows no output.
    std::string text = "alt";
    s->GetMasseXml(text);
    EXPECT_EQ(text, "");  // status 0
    s->SetStatus(kStatusFaulty);
    s->GetMasseXml(text);
    EXPECT_EQ(text, "");
    s->SetStatus(kStatusValid);
    EXPECT_EQ(s->GetMasseTyp(), 1);
    s->GetMasseXml(text);
    EXPECT_EQ(
        text,
        "<Masse><L2>100</L2><L3>6000</L3><BODEN>1</BODEN><WINKEL>45</WINKEL><DH>250</DH><DAEMM>5</DAEMM></Masse>");
    s->m_nNummer = 2;
    s->GetMasseXml(text);
    EXPECT_EQ(text, "<Masse><L3>6000</L3><L2>0</L2><DH>250</DH><DAEMM>5</DAEMM><WINKEL>45</WINKEL></Masse>");
    s->m_nLuftFuehrung = 2;
    s->m_dDurchmesserAussen.SetValue(0.5);
    // Layer 4 gives DS: 0.125 m become 125. DAEMM now adds up layers 1 and 2, 0.03 + 0.02 = 0.05
    // m, so it reads 50 instead of the 5 from the wall.
    s->m_Wdw.Schicht(4).m_dDicke.SetValue(0.125);
    s->m_Wdw.Schicht(1).m_dDicke.SetValue(0.03);
    s->m_Wdw.Schicht(2).m_dDicke.SetValue(0.02);
    EXPECT_EQ(s->GetMasseTyp(), 9);
    s->GetMasseXml(text);
    EXPECT_EQ(text,
              "<Masse><DHS>500</DHS><DS>125</DS><DAEMM>50</DAEMM><L>6000</L><DHE>250</DHE><DH>250</DH>"
              "<WINKEL>45</WINKEL></Masse>");
    // Value 3 goes back to type 1, so it is the value 2 that leads to type 9 and not just any air
    // routing.
    s->m_nLuftFuehrung = 3;
    EXPECT_EQ(s->GetMasseTyp(), 1);
}

class SchornWertzeilenTest : public SchornAusgabeTest {
protected:
    // A calculated section: one step with both states.
    std::unique_ptr<CSchorn> Berechnet() {
        auto s = Abschnitt(1);
        s->SetStatus(kStatusValid);
        // Each call adds one step to its set. Both sets need an entry at index 0, because a step
        // is looked up by the same index in each.
        CRohr::AddRechnen(s->Zustaende1());
        CRohr::AddRechnen(s->Zustaende0());
        s->m_nLetzterSchritt = 0;
        CRechnen& s1 = *s->Zustaende1()[0];
        CRechnen& s0 = *s->Zustaende0()[0];
        // The values carry more decimals than are shown, so the expected lines prove the rounding.
        // Temperatures and the limit length go into set 1, flow and pressures into set 0.
        s1.m_dGrenzLaenge.SetValue(3.26);
        s1.m_dTm.SetValue(123.456);
        s1.m_dTe.SetValue(140.04);
        s1.m_dTo.SetValue(110.0);
        s1.m_dTiob.SetValue(95.55);
        // Three different layer values show which one is picked: "Taeb" must read 60, the value at
        // index 1.
        s1.m_dTSchichtEin[0].SetValue(80.0);
        s1.m_dTSchichtEin[1].SetValue(60.0);
        s1.m_dTSchichtEin[3].SetValue(40.0);
        s0.m_dW.SetValue(2.3456);
        s0.m_dRho.SetValue(0.8);
        s0.m_dPH.SetValue(30.0);
        s0.m_dPRges.SetValue(12.345678);
        s->m_dZetaSumme.SetValue(1.234);
        s->m_dAlphaAussen.SetValue(9.2);
        s->m_dUmgebungstemperatur.SetValue(12.34);
        // Counts towards both lengths: 6 + 0.5 gives the 6.5 of lines "L" and "H".
        s->m_dLaengeUeberSchacht.SetValue(0.5);
        return s;
    }
    // GetValueLine moves the cursor on by itself and returns something other than 1 when no line
    // is left; the loop relies on both.
    static std::vector<ValueLine> Zeilen(CQMTBase& owner, int step, int flag) {
        std::vector<ValueLine> lines;
        int cursor = 0;
        ValueLine line;
        while (owner.GetValueLine(cursor, line, step, flag) == 1) lines.push_back(line);
        return lines;
    }
};

TEST_F(SchornWertzeilenTest, AchtzehnZeilen) {
    auto s = Berechnet();
    s->m_Wdw.Schicht(0).m_strName.SetValue("Edelstahlrohr");
    const std::vector<ValueLine> z = Zeilen(*s, 0, 0);
    ASSERT_EQ(z.size(), 18u);
    const auto pruefe = [&z](std::size_t i, const char* label, const char* value, const char* unit) {
        EXPECT_EQ(z[i].label, label) << i;
        EXPECT_EQ(z[i].value, value) << i;
        EXPECT_EQ(z[i].unit, unit) << i;
    };
    pruefe(0, "Edelstahlrohr", "", "");
    pruefe(1, "L", "6.5", "m");
    pruefe(2, "H", "6.5", "m");
    pruefe(3, "Dh", "0.25", "m");
    pruefe(4, "", "", "");
    pruefe(5, "Lpb", "3.3", "m");
    pruefe(6, "Zeta", "1.23", "");
    pruefe(7, "Alpha(a)", "9.20", "");
    // Temperatures are rounded to one decimal and then printed with two: 123.456 becomes 123.5 and
    // reads "123.50". The flow values below are rounded to two, so 2.3456 gives "2.35".
    pruefe(8, "Tmb", "123.50", "°C");
    pruefe(9, "Teb", "140.00", "°C");
    pruefe(10, "Tob", "110.00", "°C");
    pruefe(11, "Tiob", "95.60", "°C");
    pruefe(12, "Taeb", "60.00", "°C");
    pruefe(13, "Tu", "12.30", "°C");
    pruefe(14, "Wm", "2.35", "m/s");
    pruefe(15, "Rho", "0.80", "kg/m³");
    pruefe(16, "PH", "30.00", "Pa");
    pruefe(17, "PR", "12.35", "Pa");

    // Masked, with a comma as separator; another section has no "Lpb".
    SetDecimalSeparator(",");
    const std::vector<ValueLine> m = Zeilen(*s, 0, 1);
    EXPECT_EQ(m[5].value, "*.**");
    EXPECT_EQ(m[12].value, "*.**");
    EXPECT_EQ(m[8].value, "123,50");
    EXPECT_EQ(m[1].value, "6,5");
    // The line stays in place with an empty label, so the numbers of the lines after it do not
    // shift.
    s->m_nNummer = 2;
    EXPECT_EQ(Zeilen(*s, 0, 0)[5].label, "");
    s->m_nQForm.SetValue(2);
    s->m_dWeite1.SetValue(0.2);
    s->m_dWeite2.SetValue(0.3);
    const std::vector<ValueLine> r = Zeilen(*s, 0, 0);
    EXPECT_EQ(r[3].label, "lw1");
    EXPECT_EQ(r[4].label, "lw2");
    EXPECT_EQ(r[4].value, "0,3");
}

TEST_F(SchornWertzeilenTest, OhneZustandOderStatusKeineZeilen) {
    auto s = Berechnet();
    EXPECT_TRUE(Zeilen(*s, 1, 0).empty());  // no states of that step
    s->Zustaende1()[0].reset();
    EXPECT_EQ(Zeilen(*s, 0, 0).size(), 5u);  // without set 1 only lines 0 to 4
    s->SetStatus(kStatusFaulty);
    EXPECT_TRUE(Zeilen(*s, 0, 0).empty());
    // A fresh section, because the first one has lost its set 1 and its valid status.
    auto mf = Berechnet();
    SetMultipleOccupancy(true);
    EXPECT_EQ(Zeilen(*mf, 0, 0).size(), 8u);  // line 7 is the last
}

}  // namespace
}  // namespace kestrel::test
