// The command line: tags and attributes into the start request, "AUTO", the
// opening character, and the framework's words (shell open and print,
// "/CDSTART").

#include "app/modus/Befehlszeile.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

CStartAuftrag Lies(std::string_view text) {
    CStartAuftrag a;
    ParseCommandLineText(text, a);
    return a;
}

TEST(Befehlszeile, TagsUndAttribute) {
    const CStartAuftrag print = Lies("\"<PRINT PROJEKT=Haus DATEI=\"/tmp/a b.pdf\" FORMAT=PDF>\"");
    EXPECT_TRUE(print.m_bAutoMode && print.m_bPrintJob);
    EXPECT_EQ(print.m_strProjekt, "Haus");
    EXPECT_EQ(print.m_strDatei, "/tmp/a b.pdf");
    EXPECT_EQ(print.m_strFormat, "PDF");
    EXPECT_EQ(print.m_nAnzeige, FensterAnzeige::Verborgen);

    const CStartAuftrag berechnung = Lies("\"<berechnung datei=x.ini>");  // tag and attribute names in any case
    EXPECT_TRUE(berechnung.m_bAutoMode && berechnung.m_bBerechnungJob);
    EXPECT_EQ(berechnung.m_strDatei, "x.ini");

    const CStartAuftrag vostrane = Lies("\"<VOSTRANE DATENPFAD=C:\\Daten ABGASANLAGENID=0x1F BERECHNUNGID=42>");
    EXPECT_TRUE(vostrane.m_bVostraneJob);
    EXPECT_EQ(vostrane.m_strDatenPfad, "C:\\Daten\\");
    EXPECT_EQ(vostrane.m_nAbgasanlagenId, 31);
    EXPECT_EQ(vostrane.m_nBerechnungId, 42);
    EXPECT_EQ(Lies("\"<VOSTRANE DATENPFAD=C:\\Daten\\>").m_strDatenPfad, "C:\\Daten\\");
    EXPECT_EQ(Lies("\"<VOSTRANE DATENPFAD=\"/daten/\">").m_strDatenPfad, "/daten/");

    const CStartAuftrag web = Lies("\"<PELVANET FORMAT=1 PROJEKTID=\"P-17\"></PELVANET>\"");
    EXPECT_TRUE(web.m_bAutoMode && web.m_bPelvanetJob);
    EXPECT_EQ(web.m_strProjekt, "P-17");
    EXPECT_EQ(web.m_nAnzeige, FensterAnzeige::Sichtbar);

    const CStartAuftrag harkemo = Lies("\"<HARKEMO IN=\"/x/a.in\" OUT=\"/x/a.out\" DEBUG=1>");
    EXPECT_EQ(harkemo.m_nHarkemoJob, 1);
    EXPECT_EQ(harkemo.m_strIn, "/x/a.in");
    EXPECT_EQ(harkemo.m_strOut, "/x/a.out");
    EXPECT_EQ(harkemo.m_nDebug, 1);
    EXPECT_EQ(harkemo.m_nAnzeige, FensterAnzeige::Sichtbar);
    EXPECT_TRUE(harkemo.m_bProgrammordnerAlsArbeitsordner);
    EXPECT_EQ(Lies("\"<HARKEMO IN=a>").m_nAnzeige, FensterAnzeige::Verborgen);

    // KESTREL alone selects nothing; unknown tags are skipped; reading stops at the first end tag.
    const CStartAuftrag kestrel = Lies("\"<KESTREL FORMAT=1 ERZEUGER=x><UNBEKANNT A=1>");
    EXPECT_FALSE(kestrel.m_bAutoMode);
    const CStartAuftrag ende = Lies("\"<KESTREL></KESTREL><PRINT PROJEKT=x>");
    EXPECT_FALSE(ende.m_bAutoMode || ende.m_bPrintJob);
    // Several tags fill their own members; an absent attribute leaves its member.
    const CStartAuftrag zwei = Lies("\"<PRINT DATEI=a.pdf><PELVANET PROJEKTID=P1>");
    EXPECT_TRUE(zwei.m_bPrintJob && zwei.m_bPelvanetJob);
    EXPECT_EQ(zwei.m_strDatei, "a.pdf");
    EXPECT_EQ(zwei.m_strProjekt, "P1");
    EXPECT_FALSE(Lies("kein Tag").m_bAutoMode);
}

TEST(Befehlszeile, AutoUndErstesZeichen) {
    // "AUTO" at the first character: automatic, no job, whatever follows.
    const CStartAuftrag autoModus = Lies("AUTO <PELVANET PROJEKTID=P1>");
    EXPECT_TRUE(autoModus.m_bAutoMode);
    EXPECT_FALSE(autoModus.m_bPelvanetJob);
    EXPECT_TRUE(autoModus.m_strProjekt.empty());
    EXPECT_FALSE(Lies("auto").m_bAutoMode);
    EXPECT_FALSE(Lies(" AUTO").m_bAutoMode);
    // The opening quote is dropped; a text that begins with the tag keeps its first tag.
    EXPECT_TRUE(Lies("<PRINT PROJEKT=x>").m_bPrintJob);
    EXPECT_TRUE(Lies("'<PRINT PROJEKT=x>").m_bPrintJob);
    EXPECT_TRUE(Lies("x<PRINT PROJEKT=x>").m_bPrintJob);
    EXPECT_EQ(Lies("\"<HARKEMO IN=a>").m_strBefehlszeile, "\"<HARKEMO IN=a>");
}

TEST(Befehlszeile, ShellBefehleUndCdStart) {
    struct Fall {
        std::vector<std::string> worte;
        CCmdLineInfo::ShellCommand befehl;
        const char* datei;
        int cdStart;
    };
    using S = CCmdLineInfo::ShellCommand;
    const Fall faelle[] = {
        {{}, S::FileNew, "", -1},
        {{"/home/u/Haus.qv1"}, S::FileOpen, "/home/u/Haus.qv1", -1},  // an absolute path is no switch
        {{"/p", "/home/u/Haus.qv1"}, S::FilePrint, "/home/u/Haus.qv1", -1},
        {{"-P", "Haus.qv1"}, S::FilePrint, "Haus.qv1", -1},
        {{"/cdstart"}, S::FileNew, "", 0},
        {{"-CdStart", "a.qv1"}, S::FileOpen, "a.qv1", 0},
        {{"cdstart"}, S::FileOpen, "cdstart", -1},  // without switch character: a file name
        {{"/dde"}, S::FileNew, "", -1},
    };
    for (const Fall& f : faelle) {
        CCmdLineInfo info;
        info.ParseWords(f.worte);
        const std::string worte = JoinCommandLine(f.worte);
        EXPECT_EQ(info.m_nShellCommand, f.befehl) << worte;
        EXPECT_EQ(info.m_strFileName, f.datei) << worte;
        EXPECT_EQ(info.m_nCdStart, f.cdStart) << worte;
    }
    CCmdLineInfo printTo;
    printTo.ParseWords({"/pt", "a.qv1", "Drucker", "Treiber", "Port"});
    EXPECT_EQ(printTo.m_nShellCommand, S::FilePrintTo);
    EXPECT_EQ(printTo.m_strPrinterName, "Drucker");
    EXPECT_EQ(printTo.m_strDriverName, "Treiber");
    EXPECT_EQ(printTo.m_strPortName, "Port");
}

}  // namespace
}  // namespace kestrel
