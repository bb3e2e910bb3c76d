/*
 * Feeds tab-separated text through UebernehmeSchnittstelle into a SchnittstellenDaten and checks
 * what arrives in its members. From those members SetWaerme1 and SetWaerme2 then fill two heat
 * generators, read back through Waerme1() and Waerme2(). Both setters return a message that is
 * empty on success, and the generator's status goes with it. The import must therefore run before
 * a setter, and a later import on the same object overwrites just the keys it names.
 */
#include "components/uebergabe/SchnittstellenDaten.h"

#include "platform/text/Cp1252.h"
#include "tests/components/uebergabe/UebergabeTestEnv.h"

namespace kestrel::test {
namespace {

using SchnittstelleTest = UebergabeTest;

TEST_F(SchnittstelleTest, FelderZeilenUndSchluessel) {
    SchnittstellenDaten d;
    // A line is split at tabs and empty fields are dropped; the second remaining field is the key,
    // the third the value, and the rest is ignored. So "x\t\tORT_TUMG_MIN\t\t-14\tKommentar" gives
    // the key ORT_TUMG_MIN with -14. CR LF, a lone LF and a lone CR all end a line, and the last
    // line needs no line end.
    UebernehmeSchnittstelle(d,
                            "1\tORT_HOEHE\t350.5\r\n"
                            "\r\n"
                            "x\t\tORT_TUMG_MIN\t\t-14\tKommentar\r\n"  // empty fields do not count
                            "x\tdabgas\t0.13\r\n"                     // DABGAS in any case
                            "x\tbrst1_typnr\t6\r\n"                   // other keys exactly
                            "x\tBRST1_TYPNR\t2\n"
                            "x\tVERB_Bogen\t3.9\r"                    // ints as integers
                            "x\tORT_HOEHE\t410\r\n"                   // later lines win
                            "x\tVERB_Laenge\r\n"                      // no value: nothing
                            "VERB_Bogen45\t2\r\n"                     // too few fields
                            "x\tUNBEKANNT\t5\r\n"
                            "x\tdHw\t1e999\r\n"                       // no finite number: 0
                            "x\tdHges\tzwölf\r\n"
                            "x\tBRST1_MassVL\t 0.0123kg/s");
    EXPECT_DOUBLE_EQ(d.m_dOrtHoehe, 410.0);
    EXPECT_DOUBLE_EQ(d.m_dOrtTumgMin, -14.0);
    EXPECT_DOUBLE_EQ(d.m_dDAbgas, 0.13);
    EXPECT_EQ(d.m_nBrst1Typ, 2);
    // 3.9 is cut to 3, not rounded to 4.
    EXPECT_EQ(d.m_nVerbBogen, 3);
    EXPECT_DOUBLE_EQ(d.m_dVerbLaenge, 0.0);
    EXPECT_EQ(d.m_nVerbBogen45, 0);
    // 1e999 exceeds the range of a double, and "zwölf" has no digits; both are stored as 0 instead
    // of infinity or an error.
    EXPECT_DOUBLE_EQ(d.m_ddHw, 0.0);
    EXPECT_DOUBLE_EQ(d.m_ddHges, 0.0);
    // The leading blank is skipped and reading stops at the unit, so " 0.0123kg/s" still gives
    // 0.0123.
    EXPECT_DOUBLE_EQ(d.m_dBrst1MassVL, 0.0123);

    SchnittstellenDaten gross;
    UebernehmeSchnittstelle(gross, "a\tDaBgAs\t0.2\r\n");
    EXPECT_DOUBLE_EQ(gross.m_dDAbgas, 0.2);
}

TEST_F(SchnittstelleTest, TexteInWindows1252UndDebugAnzeige) {
    SchnittstellenDaten d;
    // The import expects Windows-1252 bytes and stores UTF-8, hence the conversion here and the
    // plain literal in the comparison. The third argument turns on the display of each line, so
    // two lines give two requests.
    UebernehmeSchnittstelle(d, text::Utf8ToCp1252("1\tBRE_LAND\tÖsterreich\r\n2\tORT_KUESTE\t1\r\n"), true);
    EXPECT_EQ(d.m_strLand, "Österreich");
    EXPECT_EQ(d.m_nOrtKueste, 1);
    ASSERT_EQ(prompter.Requests().size(), 2u);
    EXPECT_EQ(prompter.Requests()[0].text, "1\tBRE_LAND\tÖsterreich");
    // A value is shown as it is, never as a format.
    prompter.Clear();
    // Taken as a format, %s and %n would read and write through arguments that do not exist.
    UebernehmeSchnittstelle(d, "1\tBRE_LAND\t%s%n\r\n", true);
    EXPECT_EQ(d.m_strLand, "%s%n");
    ASSERT_EQ(prompter.Requests().size(), 1u);
    EXPECT_EQ(prompter.Requests()[0].text, "1\tBRE_LAND\t%s%n");
}

TEST_F(SchnittstelleTest, BrennstoffDesZweitenNachSchwefelgehalt) {
    // For type 4 the sulphur content decides, with each upper bound excluded: below 1 gives 10,
    // below 2 gives 9, below 4 gives 8, and from 4 on there is no code (-1). The pairs sit on both
    // sides of each bound. Types 3 and 0 give 6 whatever the sulphur.
    const struct {
        int typ;
        double sg;
        int code;
    } faelle[] = {{4, 0.0, 10}, {4, 0.99, 10}, {4, 1.0, 9}, {4, 1.99, 9}, {4, 2.0, 8},
                  {4, 3.99, 8}, {4, 4.0, -1}, {4, 7.0, -1}, {3, 9.0, 6},  {0, 0.0, 6}};
    for (const auto& f : faelle) EXPECT_EQ(BrennstoffCodeWaerme2(f.typ, f.sg), f.code) << f.typ << " " << f.sg;
}

// Values a heat generator of the transfer checks without complaint.
void Gueltig(SchnittstellenDaten& d) {
    // BRST1_MassTL is left out on purpose of the part-load check: it stays 0, while generator 2
    // gets a part-load mass flow.
    UebernehmeSchnittstelle(d,
                            "1\tBRST1_TYPNR\t2\r\n1\tBRST1_MassVL\t0.012\r\n1\tBRST1_TWVL\t160\r\n"
                            "1\tBRST1_dPwVL\t-5\r\n1\tDABGAS\t0.13\r\n"
                            "1\tBRST2_TYPNR\t4\r\n1\tBRST2_SG\t1\r\n1\tBRST2_MassVL\t0.02\r\n"
                            "1\tBRST2_MassTL\t0.01\r\n1\tBRST2_TWVL\t180\r\n1\tBRST2_TWTL\t120\r\n"
                            "1\tBRST2_dPwVL\t20\r\n1\tBRST2_dPwTL\t8\r\n");
}

TEST_F(SchnittstelleTest, SetWaerme1UndSetWaerme2) {
    SchnittstellenDaten d;
    Gueltig(d);
    const std::string text1 = d.SetWaerme1(structure.get());
    EXPECT_EQ(text1, "");
    CWaerme& w1 = d.Waerme1();
    EXPECT_EQ(w1.GetStatus(), kStatusValid);
    EXPECT_EQ(w1.GetSettings(), structure.get());
    EXPECT_EQ(w1.m_Brennstoff.GetValue(), 2);
    // None of the next four values has a key in the lines of Gueltig; they are there without any
    // input.
    EXPECT_DOUBLE_EQ(w1.m_dQnVL.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(w1.m_dEtaVL.GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(w1.m_dQfVL.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(w1.m_dCO2VL.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(w1.m_dMVL.GetValue(), 0.012);
    EXPECT_DOUBLE_EQ(w1.m_dTwVL.GetValue(), 160.0);
    // The pressure changes its sign on the way: an input of -5 gives m_dPwVL 5, while m_dPwoVL
    // keeps -5. Generator 2 has the opposite case, where 20 gives -20 and 20 and also sets the
    // overpressure flag.
    EXPECT_DOUBLE_EQ(w1.m_dPwVL.GetValue(), 5.0);
    EXPECT_DOUBLE_EQ(w1.m_dPwoVL.GetValue(), -5.0);
    EXPECT_EQ(w1.m_nUeberdruckEingabe, 0);
    EXPECT_EQ(w1.m_TeillastErlaubt.GetValue(), 0);  // BRST1_MassTL 0: no part load
    EXPECT_DOUBLE_EQ(w1.m_dDHW.GetValue(), 0.13);
    EXPECT_DOUBLE_EQ(w1.m_dLuftVerhaeltnis.GetValue(), 0.9);

    const std::string text2 = d.SetWaerme2(structure.get());
    CWaerme& w2 = d.Waerme2();
    EXPECT_EQ(w2.m_Brennstoff.GetValue(), 9);  // sulphur 1 is not below 1
    EXPECT_EQ(w2.m_nUeberdruckEingabe, 1);
    EXPECT_DOUBLE_EQ(w2.m_dPwVL.GetValue(), -20.0);
    EXPECT_DOUBLE_EQ(w2.m_dPwoVL.GetValue(), 20.0);
    EXPECT_EQ(w2.m_TeillastErlaubt.GetValue(), 1);
    EXPECT_DOUBLE_EQ(w2.m_dMTL.GetValue(), 0.01);
    EXPECT_DOUBLE_EQ(w2.m_dTwTL.GetValue(), 120.0);
    EXPECT_DOUBLE_EQ(w2.m_dPwTL.GetValue(), -8.0);
    EXPECT_DOUBLE_EQ(w2.m_dPwoTL.GetValue(), 8.0);
    EXPECT_DOUBLE_EQ(w2.m_dQnTL.GetValue(), 10.0);
    EXPECT_DOUBLE_EQ(w2.m_dEtaTL.GetValue(), 100.0);
    EXPECT_DOUBLE_EQ(w2.m_dDHW.GetValue(), 0.13);
    EXPECT_EQ(text2, "");
    EXPECT_EQ(w2.GetStatus(), kStatusValid);
    EXPECT_EQ(w2.GetSettings(), structure.get());
}

TEST_F(SchnittstelleTest, FehlerTexte) {
    // Sulphur 4.0 leaves the fuel undefined: the message, status 2, no check.
    SchnittstellenDaten d;
    Gueltig(d);
    // Only the sulphur content is replaced; the other values of Gueltig remain, so nothing else
    // can cause the message.
    UebernehmeSchnittstelle(d, "1\tBRST2_SG\t4.0\r\n");
    EXPECT_EQ(d.SetWaerme2(structure.get()), "Brennstoffart nicht definiert (Schwefelgehalt)");
    EXPECT_EQ(d.Waerme2().GetStatus(), kStatusFaulty);

    // A heat generator without mass flow and temperature fails its check.
    SchnittstellenDaten leer;
    const std::string text = leer.SetWaerme1(structure.get());
    EXPECT_FALSE(text.empty());
    // The status is read from the transfer object itself, which also acts as heat generator 1.
    EXPECT_EQ(leer.GetStatus(), kStatusFaulty);

    // The fuel types of heat generator 1.
    const std::pair<int, int> faelle[] = {{2, 2}, {6, 4}, {7, 4}, {8, 4}, {4, 0}, {5, 0}, {9, 0}, {0, 0}};
    for (const auto& [typ, code] : faelle) {
        SchnittstellenDaten f;
        f.m_nBrst1Typ = typ;
        // The returned message is ignored, since these objects carry no mass flow or temperature;
        // only the fuel code counts.
        f.SetWaerme1(structure.get());
        EXPECT_EQ(f.m_Brennstoff.GetValue(), code) << typ;
    }
}

}  // namespace
}  // namespace kestrel::test
