// The file-in/file-out run end to end: the shipped example, a system without
// a solution, faulty and missing input, and the offer program afterwards.

#include "tests/app/modus/ModusTestEnv.h"

#include "components/flue/verb/Verb.h"

#include <algorithm>

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;

const std::string kBeispiel = Lies(fs::path(KESTREL_SOURCE_DIR) / "data/examples/Brennwert.IN");

class Harkemo : public ModusTest {
protected:
    int Lauf(std::string_view inhalt) {
        Schreibe(in(), inhalt);
        return Starte("\"<HARKEMO IN=\"" + in().string() + "\" OUT=\"" + out().string() + "\">\"");
    }
    // The example with some of its lines replaced (key -> value).
    static std::string Beispiel(std::initializer_list<std::pair<std::string, std::string>> aenderungen) {
        std::string text = kBeispiel;
        for (const auto& [key, value] : aenderungen) {
            const auto at = text.find("\t" + key + "\t");
            const auto end = text.find("\r\n", at);
            text.replace(at, end - at, "\t" + key + "\t" + value);
        }
        return text;
    }
    fs::path in() const { return dir() / "job.IN"; }
    fs::path out() const { return dir() / "job.OUT"; }
};

TEST_F(Harkemo, BeispielHaengtDieFuenfErgebniszeilenAn) {
    ASSERT_FALSE(kBeispiel.empty());
    CKestrelApp::WriteProfileInt("Quorvel", "Quorvel", 1);
    StubProgramm(dir(), "quorvel");
    EXPECT_EQ(Lauf(kBeispiel), 0);
    // By hand from the example and the shipped tables: the hottest of the four
    // flue-gas temperatures; the smallest width of construction type 51744 in
    // QUERSCHN (the example leaves the size to the program); its wall 0.0261 m
    // from BAUART; outer diameter 0.080 + 2 x 0.0261; the chimney's length dHw.
    EXPECT_EQ(Lies(in()), kBeispiel +
                              "R\tVERB_Temp\t65.000\r\nR\tdDhcalc\t0.080\r\nR\tdDicke\t0.026\r\n"
                              "R\tsDha\t0.132\r\nR\tsH\t8.000\r\n");
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_TRUE(prompter.Requests().empty());  // nothing waited for a click
    // The offer program got this program's command line, word by word.
    EXPECT_EQ(Lies(dir() / "quorvel.args"), auftrag.m_strBefehlszeile + "\n");
}

// The offer program's warning only where one is set up: without it the
// run is quiet and writes no OUT file.
TEST_F(Harkemo, OhneAngebotsprogrammEineWarnung) {
    EXPECT_EQ(Lauf(kBeispiel), 0);
    EXPECT_FALSE(fs::exists(out()));
    CKestrelApp::WriteProfileInt("Quorvel", "Quorvel", 1);
    EXPECT_EQ(Lauf(kBeispiel), 0);
    EXPECT_EQ(Lies(out()), "*\tWARNING\tStarten Angebotsmodul fehlgeschlagen.\r\ni\tlieferbar\t0");
}

TEST_F(Harkemo, OhneLoesungZweiWarnzeilen) {
    // Far too little pressure for a long, bent connecting piece, even in the largest size.
    const std::string text = Beispiel({{"BRST1_MassVL", "0.08"}, {"BRST1_dPwVL", "0"}, {"BRST1_dPwTL", "0"},
                                       {"VERB_Laenge", "30"}, {"VERB_Bogen", "10"}, {"dHw", "1.0"}});
    EXPECT_NE(Lauf(text), 0);
    EXPECT_EQ(Lies(in()), text);
    // The OUT file is Windows-1252, as the calling program reads it.
    EXPECT_EQ(Lies(out()), "*\tWARNING\tEs wurde keine rechnerische L\xF6sung gefunden.\r\ni\tlieferbar\t0");
}

TEST_F(Harkemo, FehlerhafteUndFehlendeEingabe) {
    // A faulty value: its message becomes WARNING lines, tabs as blanks.
    EXPECT_NE(Lauf(Beispiel({{"BRST1_TWVL", "5"}})), 0);
    const std::string warnungen = Lies(out());
    EXPECT_TRUE(warnungen.starts_with("*\tWARNING\t")) << warnungen;
    EXPECT_TRUE(warnungen.ends_with("\r\ni\tlieferbar\t0")) << warnungen;
    std::size_t zeilen = 0;
    for (std::size_t at = 0; (at = warnungen.find("*\tWARNING\t", at)) != std::string::npos; ++at) {
        const std::string zeile = warnungen.substr(at, warnungen.find("\r\n", at) - at);
        EXPECT_EQ(std::count(zeile.begin(), zeile.end(), '\t'), 2) << zeile;  // the text's own tabs are blanks
        ++zeilen;
    }
    EXPECT_GE(zeilen, 1u);
    EXPECT_EQ(Lies(in()), Beispiel({{"BRST1_TWVL", "5"}}));

    // Missing or empty IN: no OUT, a failed run.
    fs::remove(out());
    EXPECT_NE(Starte("\"<HARKEMO IN=\"" + (dir() / "fehlt.IN").string() + "\" OUT=\"" + out().string() + "\">"), 0);
    EXPECT_TRUE(auftrag.m_bBeenden);
    EXPECT_NE(Lauf(std::string("\0abc", 4)), 0);
    EXPECT_FALSE(fs::exists(out()));
}

TEST_F(Harkemo, OhneVerbindungsstueck) {
    StubProgramm(dir(), "quorvel");
    EXPECT_EQ(Lauf(Beispiel({{"VERB_Laenge", "0"}})), 0);
    EXPECT_EQ(doc->m_AufBau.m_AbsVerb.GetValue(), -1);
    EXPECT_EQ(doc->GetVerbAt(0), nullptr);
}

TEST_F(Harkemo, DebugZeigtPfadInhaltUndZeilenUndBleibtOffen) {
    const std::string text = "1\tORT_HOEHE\t300\r\n1\tdHw\t5\r\n";
    Schreibe(in(), text);
    Starte("\"<HARKEMO IN=\"" + in().string() + "\" OUT=\"" + out().string() + "\" DEBUG=1>");
    ASSERT_GE(prompter.Requests().size(), 4u);
    EXPECT_EQ(prompter.Requests()[0].text, in().string());
    EXPECT_EQ(prompter.Requests()[1].text, text);
    EXPECT_EQ(prompter.Requests()[2].text, "1\tORT_HOEHE\t300");
    EXPECT_EQ(prompter.Requests()[3].text, "1\tdHw\t5");
    EXPECT_FALSE(auftrag.m_bBeenden);  // the faulty input does not end a debug run
    EXPECT_TRUE(fs::exists(out()));
}

}  // namespace
}  // namespace kestrel::test
