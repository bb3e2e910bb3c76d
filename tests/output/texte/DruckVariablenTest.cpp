// The printout's rule-bound variable texts: placeholders, greeting and
// recipient lines, the secondary-air value and the logo's path.

#include "output/texte/DruckVariablen.h"

#include <gtest/gtest.h>

namespace kestrel::test {
namespace {

TEST(DruckVariablenTest, Placeholders) {
    const DruckProjekt p{"P-17", "Herr", "Maier", "Schulz"};
    // Names match in any case, but a second occurrence of the same placeholder stays in the text.
    // A carriage return turns into a blank and the line feed is kept, so ",\r\n" ends up as ",
    // \n".
    struct Fall {
        std::string text;
        std::string expected;
    } const faelle[] = {
        {"Nr. @prjnr@ und @PRJNR@", "Nr. P-17 und @PRJNR@"},  // the first only, in any case
        {"@Anrede@ @ANREDENAME@,\r\n@BEGRUESSUNG@ (@bearbeiter@)", "Herr Maier, \nSehr geehrter Herr Maier (Schulz)"},
        {"Zeile\rZeile", "Zeile Zeile"},
        {"ohne", "ohne"},
    };
    for (const Fall& f : faelle) {
        std::string text = f.text;
        ReplacePlatzhalter(text, p);
        EXPECT_EQ(text, f.expected) << f.text;
    }
    // A salutation of "-" counts as none and leaves nothing between the brackets.
    std::string ohneAnrede = "[@ANREDE@]";
    ReplacePlatzhalter(ohneAnrede, DruckProjekt{"", "-", "Maier", ""});
    EXPECT_EQ(ohneAnrede, "[]");
}

// Only Herr and Frau with a contact name give a personal greeting, and Firma gives an empty one.
// The recipient line drops "-" and an empty salutation, yet keeps the blank after "Herr" when the
// name is empty.
TEST(DruckVariablenTest, GreetingAndRecipient) {
    struct Fall {
        std::string anrede;
        std::string ansprech;
        std::string gruss;
        std::string zeile;
    } const faelle[] = {
        {"Herr", "Maier", "Sehr geehrter Herr Maier", "Herr Maier"},
        {"Frau", "Maier", "Sehr geehrte Frau Maier", "Frau Maier"},
        {"Firma", "Maier", "", "Firma Maier"},
        {"Herr", "", "Sehr geehrter Damen und Herren", "Herr "},
        {"-", "Maier", "Sehr geehrter Damen und Herren", "Maier"},
        {"", "Maier", "Sehr geehrter Damen und Herren", "Maier"},
    };
    for (const Fall& f : faelle) {
        const DruckProjekt p{"", f.anrede, f.ansprech, ""};
        EXPECT_EQ(Begruessung(p), f.gruss) << f.anrede << "/" << f.ansprech;
        EXPECT_EQ(EmpAnsprech(p), f.zeile) << f.anrede << "/" << f.ansprech;
    }
    // The separating blank appears only when both numbers are present.
    EXPECT_EQ(EmpTelFaxf("", "0711 2"), "Kundenfax : 0711 2");
    EXPECT_EQ(EmpTelFaxf("0711 1", "0711 2"), "Kundentelefon : 0711 1 Kundenfax : 0711 2");
    EXPECT_EQ(EmpTelFaxf("0711 1", ""), "Kundentelefon : 0711 1");
    EXPECT_EQ(EmpTelFaxf("", ""), "");
}

TEST(DruckVariablenTest, ShapeNamesAndDeviceValues) {
    EXPECT_EQ(FormName(0), "rund");
    EXPECT_EQ(FormName(3), "oval");
    // Zero prints as a dash padded with five blanks; for other values only the difference from
    // that is checked.
    EXPECT_EQ(NlvWertText(0.0), "-     ");
    EXPECT_NE(NlvWertText(0.5), "-     ");
}

TEST(DruckVariablenTest, LogoPathStaysInTheJpgFolder) {
    const std::filesystem::path daten = "/daten";
    EXPECT_EQ(GasLogoPfad(daten, "logo.jpg"), std::filesystem::path("/daten/JPG/logo.jpg"));
    // Refused are the empty name, either kind of slash and two dots in a row, even inside a name
    // as in "x..jpg".
    for (const char* name : {"", "../geheim.jpg", "..", "a/b.jpg", "a\\b.jpg", "/etc/passwd", "x..jpg"})
        EXPECT_EQ(GasLogoPfad(daten, name), std::nullopt) << name;
}

}  // namespace
}  // namespace kestrel::test
